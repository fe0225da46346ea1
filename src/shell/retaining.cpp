// The earth-retaining buttons of the main window: the anchors of an earth-retaining wall,
// designed in a dialogue between the program and the anchor engine's run (the engine's
// settings screen edits the record, the engine steps through its designs, the program
// prices each step and hands over to the quantity conditions on request), the take-over of
// the engine's results from ~AncMRes.tmp, and the steel wale designed by the reaction-body
// engine.
#include "shell/mainmenu.h"

#include "design/bas_gaisan.h"
#include "design/msubanchor.h"
#include "design/singlebody.h"
#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/hanreportinfo.h"
#include "model/design.h"
#include "model/quantitystep.h"
#include "platform/messages.h"
#include "model/ancmres.h"

#include <algorithm>

namespace shell {

namespace AncMResKind = mdlMain::AncMResKind;
using mdlMain::AncMResultValues;
using mdlMain::kAncMResFileName;
using mdlMain::ReadAncMResFile;

namespace {

// The wale's result code of a calculation that could not run (-1 passes, 0 none passes).
constexpr int16_t kWaleNotComputable = 1;

// The run states of the anchor engine.
constexpr int16_t kPrice = 0;
constexpr int16_t kSettings = 1;
constexpr int16_t kIdle = 2;
constexpr int16_t kHandOver = 3;
constexpr int16_t kCostList = 4;

// The program's callback object of the engine's run: it clears the drilling lengths of the
// cost rows and the free lengths of the run.
class RunAccessor : public Ostrel16::IDataAccessor {
public:
    RunAccessor(CostPreparation* gaisan, Ostrel16::SingleRun& run) : gaisan_(gaisan), run_(&run) {}
    void ClearSakkouTyo() override
    {
        if (gaisan_)
            gaisan_->ClearSakukouTyo();
    }
    void ClearFreeLength() override
    {
        Ostrel16::CalcRunner runner(*run_);
        runner.ClearFreeLength();
    }

private:
    CostPreparation* gaisan_;
    Ostrel16::SingleRun* run_;
};

// Whether an anchor cost row in use drills any soil.
bool retainingRowsDrill(const Design& d)
{
    const int rows = std::min<int>(d.GaisanMode.anchorRowCount(), Ostrel16::kGaisanRowCount);
    for (int i = 1; i <= rows; ++i)
        for (int s = 1; s <= 10; ++s)
            if (d.GaisanInput.anc(i).DrillLengths[s] > 0.0f)
                return true;
    return false;
}

QString noRetainingLengths()
{
    return QStringLiteral("削孔長がありません（土留めアンカーの自由長と削孔地盤は、「土留めアンカー工 設計条件」で入力します）");
}

} // namespace

void MainMenuLogic::cmdDodome_Click(commands::RetainingWork work)
{
    using commands::RetainingWork;
    if (work != RetainingWork::Anchors && work != RetainingWork::SteelWales)
        return;
    // The anchors' record, the wale and the quantities handed over change what a save writes.
    ChangeMark mark(*this);
    if (work == RetainingWork::Anchors && !costFilesAccepted())
        return;
    const HanDesignRecord given = d_.HanInput;
    const HanAuxRecord givenAux = d_.HanAuxInput;
    copyRetainingLimits();
    if (work == RetainingWork::SteelWales) {
        int16_t modified = d_.DesignModified;
        HanDesignRecord result;
        // The wale's report names the anchor the project's records hold, also in a project just
        // opened, and never the anchor of a project open before.
        Pavek16::HanReportInfo heading;
        const singlebody::AnchorHeading anchor = singlebody::RetainingHeadingOfDesign(d_);
        if (!anchor.method.isEmpty())
            singlebody::SetReportHeading(heading, anchor);
        d_.HanEngine->CalcDodome(d_.HanInput, d_.HanAuxInput, modified, result, &heading);
        // A wale that cannot be calculated (no spacing or load handed over) designs nothing:
        // the record stays as it was, the anchors' limits not copied in either.
        if (result.waleResult() == kWaleNotComputable) {
            d_.HanInput = given;
            return;
        }
        d_.HanInput = result;
        if (modified == -1)
            d_.DesignModified = -1;
        return;
    }
    // A run that designs no wale (stopped by its checks, its conditions cancelled, a design
    // neither taken nor handed over) leaves the reaction-body records as they were: the limits
    // and the tendon it copied in belong to a wale that was not designed. The conditions typed on
    // its screen stay; without any, the record is as it was, its kind (set for the engine) too.
    const AncDesignRecord givenAnchors = d_.DodomeAncInput;
    if (!retainingChecks() || !runRetainingAnchors()) {
        d_.HanInput = given;
        d_.HanAuxInput = givenAux;
        AncDesignRecord typed = d_.DodomeAncInput;
        typed.setDesignKind(givenAnchors.designKind());
        if (typed == givenAnchors)
            d_.DodomeAncInput = givenAnchors;
    }
}

void MainMenuLogic::copyRetainingLimits()
{
    Ostrel16::AncLimits limits;
    d_.AncEngine->GetLimits(limits);
    d_.HanInput.setAnchorLimit(0, limits.retainingAlphaMin());
    d_.AncEngine->GetLimits(limits);
    d_.HanInput.setAnchorLimit(1, limits.retainingAlphaMax());
}

bool MainMenuLogic::retainingChecks()
{
    GaisanSettings& c = d_.CostSettings;
    if (c.relocationOn() == -1 || c.scaffoldOn() == -1) {
        const QString text = QStringLiteral("土留めアンカー工では、ボーリングマシン移設および足場工の計上はしないため、")
            + QLatin1Char('\n') + QStringLiteral("概算工事費設定のチェックを外しますが、よろしいですか？");
        if (msg::MsgBox(text, msg::vbYesNo + msg::vbInformation) == msg::vbYes) {
            c.setRelocationOn(0);
            c.setScaffoldOn(0);
        }
    }
    return costValuesComplete(d_.DodomeAncInput, true);
}

void MainMenuLogic::retainingSettings(AncTendonResult& work, bool first)
{
    const WindowRect rect = host_.windowRect();
    int16_t oneArg = 1;
    int16_t anchorage = d_.CostSettings.anchorageMethod();
    int16_t value48 = d_.CostSettings.anchorScreenValueA();
    int16_t value50 = d_.CostSettings.anchorScreenValueB();
    int16_t modified = d_.DesignModified;
    AncDesignRecord out = d_.DodomeAncInput;
    d_.AncEngine->SettingsDialog(d_.DodomeAncInput, d_.AncCheckArgs.Second, oneArg, *d_.AncCheckSet, work, rect.left,
                                 rect.top, rect.height, rect.width, anchorage, value48, value50, modified, out);
    d_.CostSettings.setAnchorageMethod(anchorage);
    d_.CostSettings.setAnchorScreenValueA(value48);
    d_.CostSettings.setAnchorScreenValueB(value50);
    d_.DodomeAncInput = out;
    // Only the first answer of the screen marks the design, and never clears a mark.
    if (first && modified == -1)
        d_.DesignModified = -1;
}

void MainMenuLogic::retainingRound(AncTendonResult& work, bool& handedOff, Ostrel16::CalcRunner& runner,
                                   Ostrel16::CalcOption& option)
{
    Ostrel16::IAncCalc& anc = *d_.AncEngine;
    CostPreparation* gaisan = later_.Gaisan;
    runner.Step();
    int16_t stepResult = 0;
    runner.GetStepResult(stepResult);
    if (stepResult != 0) {
        if (gaisan)
            gaisan->ClearSakukouTyo();
        option.Apply();
    }
    // The step is priced (not while the engine waits for the quantity hand-over).
    const int16_t stepIndex = anc.RunIndexA();
    if (gaisan) {
        gaisan->CollectStepRecords();
        gaisan->CreateGaisanDB();
        const GaisanSettings& c = d_.CostSettings;
        const bool ownValue = d_.DodomeAncInput.entryFlag(0) == 0
            || (c.maintenanceOn() == -1 && (c.runOptionA() == 1 || c.runOptionB() == 1));
        gaisan->SetStepRecordValue(stepIndex, ownValue ? d_.DodomeAncInput.stepValue() : 0.0f);
        if (anc.State() != kHandOver) {
            const bool list = anc.State() == kCostList;
            gaisan->SetGaisanData(anc.RunIndexA(), list ? 2 : 1, list ? 2 : 0, 2, 0);
            // The design of an earth-retaining anchor knows no ground: a price without drilling
            // lengths says where the engineer gives them.
            if (!list && anc.Run().cost(stepIndex) < 0 && !retainingRowsDrill(d_))
                anc.Run().setCostReason(stepIndex, noRetainingLengths());
        }
        gaisan->ReleaseGaisanDB();
    }
    anc.setRunIndexA(stepIndex);

    if (anc.State() == kSettings || handedOff) {
        retainingSettings(work, false);
    } else if (anc.State() == kCostList) {
        int16_t oneArg = 1;
        anc.Calculate(d_.DodomeAncInput, d_.AncCheckArgs.Second, oneArg, *d_.AncCheckSet, d_.HanReportData.get(), work);
    }
    if (anc.State() == kPrice) {
        anc.setState(kSettings);
    } else if (anc.State() == kHandOver) {
        handedOff = true;
        int16_t count = 1;
        // The soil classes start from the lengths of the design handed over, as priced.
        if (gaisan)
            gaisan->SetHandOverRows(anc.Run().chosen());
        if (!later_.DlgSuuryouDoshitsu) {
            // Without the soil dialog no hand-over can be answered: the run ends, and says why.
            WindowMissing();
            anc.setState(kIdle);
        } else {
            // The conditions and soil classes the hand-over writes take effect once the
            // engineer confirms the quantity conditions.
            const QuantityStep quantities(d_);
            if (later_.DlgSuuryouDoshitsu->ShowForm(count) == commands::SoilDialogAnswer::ToQuantity
                && mayReplaceQuantities()) {
                if (gaisan)
                    gaisan->SetSuuryouJyouken(work, count);
                if (d_.SuuryouJyouken) {
                    d_.SuuryouJyouken->setIsAshiba(d_.CostSettings.scaffoldOn());
                    d_.SuuryouJyouken->setIsIsetu(d_.CostSettings.relocationOn());
                }
                // The conditions of an earth-retaining anchor are of no slope case, and say whose
                // they are: a road of the slope's anchors that confirms a design makes them again.
                d_.QuantitiesCase = QuantityCase::OfEarthRetainingRun();
                d_.QuantitiesDesign = {};
                // Confirmed, the run ends and the wale is designed from the design handed over.
                // Left without confirming, the window has put back what the hand-over wrote and
                // the run goes on as after a cancelled soil dialog: the hand-off stays asked
                // (State 3) and the next round shows the conditions again on their designs.
                if (OpenfrmSuuryouJyouken(&quantities))
                    anc.setState(kIdle);
            } else {
                quantities.PutBack(d_);
            }
        }
    }
}

bool MainMenuLogic::mayReplaceQuantities()
{
    // The project has one set of quantity conditions: what the engineer typed in them (for the
    // slope's anchors, or for an earlier hand-over) goes only when the engineer says so.
    const QStringList typed = d_.SuuryouJyouken ? msubAnchor::TypedConditionsOf(*d_.SuuryouJyouken) : QStringList();
    if (typed.isEmpty())
        return true;
    return msg::MsgBox(msubAnchor::ReplaceTypedConditionsQuestion(typed),
                       msg::vbYesNo + msg::vbQuestion + msg::vbDefaultButton2)
        == msg::vbYes;
}

bool MainMenuLogic::runRetainingAnchors()
{
    Ostrel16::IAncCalc& anc = *d_.AncEngine;
    CostPreparation* gaisan = later_.Gaisan;
    if (!d_.AncCheckSet)
        d_.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    if (!d_.HanReportData)
        d_.HanReportData = std::make_shared<Pavek16::HanReportInfo>();

    d_.DodomeAncInput.setDesignKind(AncDesignRecord::kEarthRetainingAnchors);
    anc.setState(kIdle);
    anc.setRunIndexA(0);
    RunAccessor accessor(gaisan, anc.Run());
    Ostrel16::CalcRunner runner(anc.Run());
    runner.SetAccessor(&accessor);
    Ostrel16::CalcOption option(anc);
    option.SetMode(2);
    anc.setMaintenanceFlag(d_.CostSettings.maintenanceOn());
    anc.SetRunFlag(d_.CostSettings.runOptionA() == 1 || d_.CostSettings.runOptionB() == 1 ? -1 : 0);
    anc.Run().setPriceBasis(bas_Gaisan::PriceBasisText(d_));

    AncTendonResult work;
    retainingSettings(work, true);
    if (anc.DodomeResultReady() == 1) {
        const int16_t tendon[] = {work.steelCode(), work.methodCode(), work.standardCode(), work.tendonNumber()};
        for (int k = 0; k < 4; ++k)
            d_.HanAuxInput.setGroupValue(HanAuxRecord::kEarthRetainingCopyGroup, k + 1, tendon[k]);
        d_.HanAuxInput.copyGroup(HanAuxRecord::kEarthRetainingCopyGroup, HanAuxRecord::kEarthRetainingGroup);
    }
    runner.ClearFreeLength();
    d_.LastRunLengths.clear(); // no lengths of an earlier run price this one
    if (gaisan) {
        gaisan->SetHanCostType(d_.HanEngine->HanType());
        gaisan->ClearSakukouTyo();
    }
    option.Apply();

    const int16_t start = anc.State();
    if (start == kPrice || start == kHandOver || start == kCostList) {
        if (start == kPrice)
            anc.setState(kSettings);
        option.SetRsiHoleType(1);
        option.SetRsiPourCount(1);
        bool handedOff = false;
        auto going = [&anc] {
            const int16_t s = anc.State();
            return s == kSettings || s == kHandOver || s == kCostList;
        };
        int rounds = 0;
        do {
            if (++rounds > kMaxRunRounds) {
                anc.setState(kIdle);
                msg::MsgBox(QStringLiteral("土留めアンカー工の計算が終わらないため、中断しました。"),
                            msg::vbOKOnly + msg::vbExclamation);
                return false;
            }
            retainingRound(work, handedOff, runner, option);
        } while (going());
    }
    anc.setState(kIdle);
    d_.LastRunLengths.clear();

    if (TakeOverAncMResult() != 0)
        return false;
    int16_t unused = 0;
    HanDesignRecord result;
    // The wale's report names the anchor designed for it.
    Pavek16::HanReportInfo heading;
    singlebody::SetReportHeading(heading, singlebody::ChosenHeading(d_, QStringLiteral("土留めアンカー工"),
                                                                    s_.AncMResult.Alpha,
                                                                    s_.AncMResult.DrillDiameter));
    d_.HanEngine->CalcDodome(d_.HanInput, d_.HanAuxInput, unused, result, &heading);
    d_.HanInput = result;
    return true;
}

uint8_t MainMenuLogic::TakeOverAncMResult()
{
    const uint8_t read = ReadAncMResFile(GetAppFolder(s_) + kAncMResFileName, AncMResKind::EarthRetaining,
                                         s_.AncMResult, d_.HanAuxInput);
    if (read != 0)
        return read;
    const AncMResultValues& v = s_.AncMResult;
    HanDesignRecord& h = d_.HanInput;
    if (d_.DodomeAncInput.entryFlag(0) == 0)
        h.setWaleSpacing(v.Spacing);
    h.setWaleInclination(v.Alpha);
    h.setWaleTd(v.Td);
    h.setTakenSpans(static_cast<float>(v.DrillDiameter));
    h.setWaleDrillDiameter(static_cast<float>(v.DrillDiameter));
    h.setGroupValue(1, static_cast<float>(v.PlateSide)); // +316
    h.setWalePlateSide(static_cast<float>(v.PlateSide));
    h.setWaleTdHorizontal(v.TdHorizontal); // the wale's load comes from this component
    h.setWaleTdVertical(v.TdVertical);
    return 0;
}

} // namespace shell
