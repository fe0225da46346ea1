#include "engines/reaction/ui/hanscreensui.h"

#include "engines/reaction/hancalc.h"
#include "records/haninputset.h"
#include "engines/reaction/screenfiles.h"
#include "engines/reaction/settingsmodel.h"
#include "engines/reaction/resultview.h"
#include "engines/reaction/ui/resultdialog.h"
#include "engines/reaction/ui/safetyfactordialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/screenkit.h"

#include <algorithm>

namespace Pavek16::ui {

namespace {
// Factors that were never given: every cell of the safety-factor form is empty.
bool noFactors(const GammaKeisuu& g)
{
    const GammaForm f = loadGamma(g);
    return std::none_of(f.value.begin(), f.value.end(), [](const std::optional<double>& v) { return v.has_value(); });
}
} // namespace

HanScreensUi::HanScreensUi(QString dataFolder, QWidget* owner) : folder_(std::move(dataFolder)), owner_(owner) {}

QWidget* HanScreensUi::parent() const
{
    if (owner_)
        return owner_;
    return ownerOf_ ? ownerOf_() : nullptr;
}

QString HanScreensUi::folderOf(const HanCalc& calc) const { return folder_.isEmpty() ? calc.dataFolder() : folder_; }

// Answers -1 after "OK" of an edit screen whose files were written and after a pick; 0 after
// "OK" of a screen that edits and picks (it stored without picking) and otherwise.
int16_t HanScreensUi::runTable(HanCalc& calc, TableScreen& screen, const OwnerRect& owner)
{
    screens::TableScreenSource source(screen, calc, folderOf(calc));
    const tablekit::Outcome outcome = tablekit::show(source, owner, parent());
    takePick(screen, outcome);
    if (!outcome.confirmed)
        return 0;
    if (outcome.picked)
        return -1;
    if (screen.mode == tablekit::Mode::EditPick)
        return 0;
    return outcome.saved ? -1 : 0;
}

int16_t HanScreensUi::SettingsDialog(HanCalc& calc, HanDesignRecord& record, HanAuxRecord& aux, HanInputSet& set,
                                     const OwnerRect& owner, int16_t& state)
{
    // The set's site frame is shown when the caller filled it.
    GenbaFramePtr frame = set.GenbaFrame()->DanmenList()->Count() > 0 ? set.GenbaFrame() : nullptr;
    // Performance coefficients that were never given start from the engine's initial values
    // (the caller adopts the set's objects only after "OK").
    SeinouKeisuu& seinou = *set.SeinouKeisuu();
    if (vb::isUnset(seinou.DesignStrength()) && noFactors(*seinou.GammaKeisuu()))
        seinou.Reset();
    QStringList rebars;
    for (const RebarSize& r : calc.data().rebars())
        rebars << r.name;
    return Pavek16::ui::SettingsDialog::run(record, aux, *set.SeinouKeisuu(), *set.Uragome(), frame, calc.unitSI(), rebars,
                                   owner.left, owner.top, owner.height, owner.width, state, parent());
}

int16_t HanScreensUi::CalculationResult(HanCalc& calc, const HanDesignRecord& result, const HanReportInfo& report)
{
    const QString name = calc.ReportName(result, report);
    return ResultDialog::run(reactionResultView(result, report),
                             [&calc, &result, &report, name] { calc.ShowReport(result, name, report); }, parent());
}

void HanScreensUi::WaleResult(HanCalc& calc, const HanDesignRecord& result, const HanReportInfo& report)
{
    ResultDialog::run(waleResultView(result, report),
                      [&calc, &result, &report] { calc.ShowReport(result, QStringLiteral("鋼製腹起こし"), report); },
                      parent());
}

int16_t HanScreensUi::AllowableStressDialog(HanCalc& calc, int16_t index)
{
    return allowableStressDialog(calc, index);
}

int16_t HanScreensUi::SafetyFactorDialog(HanCalc&, HanInputSet& set)
{
    return safetyFactors(*set.SeinouKeisuu()->GammaKeisuu());
}

int16_t HanScreensUi::RebarDialog(HanCalc& calc)
{
    TableScreen s = rebarScreen(screens::dataFolderReader(folderOf(calc)));
    return runTable(calc, s);
}

int16_t HanScreensUi::SteelDialog(HanCalc& calc, int16_t index)
{
    return steelDialog(calc, index);
}

int16_t HanScreensUi::GraspDialog(HanCalc& calc)
{
    TableScreen s = graspScreen(screens::dataFolderReader(folderOf(calc)));
    return runTable(calc, s);
}

int16_t HanScreensUi::ProductList(HanCalc& calc, int16_t type, int16_t flag)
{
    // The menu's product numbers are the catalogues' type codes (PC 6, resin 7, steel 8 …), the
    // same codes that the conditions and results windows pass from the design record.
    const bool fromMenu = flag != 0;
    TableScreen s = productScreen(type, fromMenu, screens::dataFolderReader(folderOf(calc)));
    if (s.tabs.empty()) {
        msg::MsgBox(QStringLiteral("二次製品の規格（") + productTypeName(type) +
                        QStringLiteral("）のデータは登録されていません。"),
                    msg::vbOKOnly + msg::vbInformation);
        return 0;
    }
    return runTable(calc, s);
}

int16_t HanScreensUi::StandardSection(HanCalc& calc, int16_t typeIndex, bool allTypes, bool editable,
                                      const OwnerRect& owner)
{
    return standardSection(calc, typeIndex, allTypes, editable, owner);
}

int16_t HanScreensUi::BoxOutD1(HanCalc& calc, const std::vector<std::pair<float, QString>>&, float& d1,
                               int16_t flag)
{
    return boxOutD1(calc, d1, flag);
}

bool HanScreensUi::Report(const HanDesignRecord& record, const QString& name, const HanReportInfo& report)
{
    if (!reports_)
        return false;
    reports_(record, name, report);
    return true;
}

int16_t HanScreensUi::allowableStressDialog(HanCalc& calc, int16_t index)
{
    TableScreen s = allowableStressScreen(index, screens::dataFolderReader(folderOf(calc)));
    return runTable(calc, s);
}

int16_t HanScreensUi::steelDialog(HanCalc& calc, int16_t index)
{
    TableScreen s = steelScreen(index, screens::dataFolderReader(folderOf(calc)));
    return runTable(calc, s);
}

int16_t HanScreensUi::standardSection(HanCalc& calc, int16_t typeIndex, bool allTypes, bool editable,
                                      const OwnerRect& owner)
{
    TableScreen s = standardSectionScreen(typeIndex, allTypes, editable, screens::dataFolderReader(folderOf(calc)));
    return runTable(calc, s, owner);
}

int16_t HanScreensUi::boxOutD1(HanCalc& calc, float& d1, int16_t flag)
{
    TableScreen s = boxOutScreen(flag != 0, screens::dataFolderReader(folderOf(calc)));
    const int16_t answer = runTable(calc, s);
    if (answer == -1 && !s.pickedValue.isEmpty())
        d1 = static_cast<float>(vb::Val(s.pickedValue));
    return answer;
}

int16_t HanScreensUi::safetyFactors(GammaKeisuu& factors)
{
    if (!noFactors(factors))
        return Pavek16::ui::SafetyFactorDialog::run(factors, parent());
    // No factors given yet: the screen shows the engine's initial values, kept only on "OK".
    GammaKeisuu initial;
    initial.Reset();
    const int16_t answer = Pavek16::ui::SafetyFactorDialog::run(initial, parent());
    if (answer == -1)
        factors = initial;
    return answer;
}

namespace {
HanScreensUi& windowScreens()
{
    static HanScreensUi screens;
    return screens;
}
} // namespace

void InstallHanScreens(HanReportHandler reports, QWidget* owner)
{
    windowScreens().setReports(std::move(reports));
    windowScreens().setOwner(owner);
    setHanScreens(&windowScreens());
}

void SetHanScreenOwner(std::function<QWidget*()> owner) { windowScreens().setOwnerOf(std::move(owner)); }

void RemoveHanScreens()
{
    if (&hanScreens() == &windowScreens())
        setHanScreens(nullptr);
    windowScreens().setReports({});
}

} // namespace Pavek16::ui
