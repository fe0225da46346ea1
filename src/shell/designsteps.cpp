// The calculation buttons of the main window (automatic design, anchor calculation,
// reaction-body calculation), their common cost checks, the check of the reaction-body
// inputs and the automatic-design screen with the main window's enabled state.
#include "shell/mainmenu.h"

#include "design/msubanchor.h"
#include "design/singlebody.h"
#include "design/singlerun.h"
#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/hanreportinfo.h"
#include "links/trelinputxml.h"
#include "model/design.h"
#include "model/quantitystep.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "records/haninputset.h"
#include "records/hantype.h"
#include "shell/startup.h"


#include <algorithm>
#include <cmath>

namespace shell {

namespace {

const QString kUnitPriceLabel = QStringLiteral("単価ファイルが見つからないか、");
const QString kProductivityLabel = QStringLiteral("歩掛ファイルが見つからないか、");

// The registered tendon specifications of a record, 0 to 33.
int registeredCount(const AncDesignRecord& r)
{
    return std::clamp<int>(r.tendonCount(), 0, AncDesignRecord::kTendonEntries);
}

bool maintenanceValueMissing(const AncDesignRecord& r)
{
    for (int i = 0; i < registeredCount(r); ++i)
        if (r.tendonMaintenance(i, 0) == -1 || r.tendonMaintenance(i, 1) == -1)
            return true;
    return false;
}

// The first and second line of a reaction-body input message; N is the material's name.
struct HanErrorText {
    int16_t code;
    const char* item;     // the missing value
    bool material;        // the material's name stands in front of the item
};

constexpr HanErrorText kHanErrors[] = {
    {2, "地盤の許容支持力", false},
    {3, "設計基準強度", false},
    {4, "許容圧縮応力度", false},
    {5, "許容せん断応力度", false},
    {6, "許容押抜きせん断応力度", false},
    {7, "許容付着応力度", false},
    {8, "許容引張応力度", false},
    {9, "地盤の限界支持力", false},
    {10, "の設計基準強度（圧縮強度の特性値）", true},
    {11, "のヤング係数", true},
    {12, "主鉄筋の引張降伏強度の特性値", false},
    {13, "主鉄筋のヤング係数", false},
    {14, "スターラップの引張降伏強度の特性値", false},
    {15, "鋼材の表面形状がひび割れに及ぼす影響を表す係数", false},
    {16, "の品質がひび割れ幅に及ぼす影響を表す係数", true},
    {17, "の収縮等によるひび割れ幅の増加を考慮するための数値", true},
    {18, "許容ひび割れ幅の係数タイプ", false},
    {19, "許容ひび割れ幅の係数値", false},
    {20, "せん断補強筋の応力度の制限値", false},
    {21, "安全係数", false},
    {22, "地盤反力係数", false},
    {23, "梁の弾力係数", false},
};

// The allowable-stress check: the six values must be above 0 (the punching shear only for
// flat blocks and continuous plates).
int16_t allowableStressCode(const HanDesignRecord& r)
{
    const int16_t type = r.hanTypeIndex();
    for (int k = 0; k < 6; ++k) {
        if (k == 3 && type != HanTypeCode::FlatBlock && type != HanTypeCode::ContinuousPlate)
            continue;
        if (!(r.allowableStress(k) > 0))
            return static_cast<int16_t>(3 + k);
    }
    return 0;
}

// The limit-state check on the performance coefficients.
int16_t limitStateCode(const Pavek16::SeinouKeisuu* s)
{
    const Pavek16::SeinouKeisuu none;
    if (!s)
        s = &none;
    const Pavek16::GammaKeisuu noGamma;
    const Pavek16::GammaKeisuu& g = s->GammaKeisuu() ? *s->GammaKeisuu() : noGamma;
    const float gammas[] = {g.Gamma2(1), g.Gamma2(2), g.Gamma1(1), g.Gamma6(1), g.Gamma6(2), g.Gamma6(3),
                            g.Gamma6(4), g.Gamma6(5), g.Gamma4(1), g.Gamma4(2), g.Gamma3(1), g.Gamma3(2),
                            g.Gamma5(1), g.Gamma5(2)};
    for (float v : gammas)
        if (vb::isUnset(v))
            return 21;
    const std::pair<float, int16_t> values[] = {
        {s->DesignStrength(), 10},       {s->YoungModulus(), 11},         {s->RebarYieldStrength(), 12},
        {s->RebarYoungModulus(), 13},    {s->StirrupYieldStrength(), 14}, {s->SurfaceShapeFactor(), 15},
        {s->QualityFactor(), 16},        {s->ShrinkageValue(), 17}};
    for (const auto& [v, code] : values)
        if (vb::isUnset(v))
            return code;
    if (s->CrackWidthFactorType() == vb::kUnsetInt)
        return 18;
    if (s->CrackWidthFactorType() == 3 && vb::isUnset(s->CrackWidthFactorValue()))
        return 19;
    if (vb::isUnset(s->ShearRebarStressLimit()))
        return 20;
    return 0;
}

// Copies the values of `from` into the object `to` (a new one when the project has none).
template <class T> void copyInto(ConstShared<T>& to, const T& from)
{
    if (!to)
        to = std::make_shared<T>();
    to->CopyFrom(from);
}

} // namespace

QString CostFileQuestion(const QString& label, const QString& appFolder, const QString& fileName,
                         const QStringList& problems)
{
    // What is wrong with a file that exists, each line with the file, the line and the value
    // (the first few of a long list).
    QString found;
    constexpr int kShown = 8;
    for (int i = 0; i < problems.size() && i < kShown; ++i)
        found += QLatin1Char('\r') + problems[i];
    if (problems.size() > kShown)
        found += QLatin1Char('\r') + QStringLiteral("ほか %1 件").arg(problems.size() - kShown);
    return label + QStringLiteral("H30年度版") + QStringLiteral("対応でないため") + QLatin1Char('\r')
        + QStringLiteral("概算工事費の結果は出ません。") + QLatin1Char('\r') + QStringLiteral("\r\n") + appFolder
        + QStringLiteral("AncEsty/") + fileName + found + QStringLiteral("\r\r") + QStringLiteral("設定しなおしますか？");
}

// ---- common checks ------------------------------------------------------------------------

bool MainMenuLogic::costFilesAccepted()
{
    d_.CostEngine->SetSettings(d_.CostSettings);
    uint8_t valid = 0;
    d_.CostEngine->IsTankaFileValid(valid);
    QString label;
    QString file;
    QStringList problems;
    if (valid == 0) {
        label = kUnitPriceLabel;
        file = d_.CostSettings.unitPriceFile();
        problems = d_.CostEngine->TankaFileProblems();
    } else {
        d_.CostEngine->IsBugakariFileValid(valid);
        if (valid == 0) {
            label = kProductivityLabel;
            file = d_.CostSettings.productivityFile();
            problems = d_.CostEngine->BugakariFileProblems();
        }
    }
    if (label.isEmpty())
        return true;
    if (msg::MsgBox(CostFileQuestion(label, GetAppFolder(s_), file, problems), msg::vbYesNo + msg::vbInformation)
        == msg::vbYes) {
        cmdCommon_Click(commands::SettingsScreen::Cost);
        return false;
    }
    return true;
}

bool MainMenuLogic::costValuesComplete(const AncDesignRecord& record, bool siteValues)
{
    const GaisanSettings& c = d_.CostSettings;
    QString missing;
    if (c.maintenanceOn() == -1 && (c.maintenanceSetting() == -1 || maintenanceValueMissing(record))) {
        missing = QStringLiteral("維持管理工の積算に関する値が未入力です。");
    } else if (siteValues) {
        if (c.relocationOn() == -1 && vb::isUnset(c.relocationLength()))
            missing = QStringLiteral("移設工の施工延長が未入力です。");
        else if (c.scaffoldOn() == -1 && vb::isUnset(c.scaffoldWidth()))
            missing = QStringLiteral("足場工の足場の幅が未入力です。");
        else if (c.scaffoldOn() == -1 && vb::isUnset(c.scaffoldHeight()))
            missing = QStringLiteral("足場工のアンカーとの比高が未入力です。");
    }
    if (missing.isEmpty())
        return true;
    msg::MsgBox(missing + QLatin1Char('\r') + QStringLiteral("設定しなおしてください。"),
                msg::vbOKOnly + msg::vbInformation);
    cmdCommon_Click(commands::SettingsScreen::Cost);
    return false;
}

// ---- the calculation buttons ----------------------------------------------------------------

void MainMenuLogic::cmdAnchor_Click(commands::DesignStep step)
{
    // The single design, the reaction body and its settings change what a save writes.
    ChangeMark mark(*this);
    using commands::DesignStep;
    if (step != DesignStep::AutoDesign && step != DesignStep::AnchorCalculation
        && step != DesignStep::ReactionBodyCalculation)
        return;
    if (!costFilesAccepted())
        return;
    // The reaction-body calculation prices no relocation and no scaffolding.
    if (!costValuesComplete(d_.AncInput, step != DesignStep::ReactionBodyCalculation))
        return;
    switch (step) {
    case DesignStep::AutoDesign: runAutoDesign(); break;
    case DesignStep::AnchorCalculation: runAnchorCalculation(); break;
    case DesignStep::ReactionBodyCalculation: runReactionCalculation(); break;
    }
}

void MainMenuLogic::runAutoDesign()
{
    int16_t refused = 0;
    d_.AncEngine->PreCheck(d_.AncInput, refused);
    if (refused != 0)
        return;
    if (const int16_t code = CheckHanInputs()) {
        ShowHanInputError(code);
        return;
    }
    SectionScreenWindow* screen = later_.coordinate_INPUT;
    if (!screen)
        return;
    d_.HanInput.setHanOption(d_.HanInputOption);
    int16_t changed = 0;
    d_.AncEngine->GetAutoChanged(changed);
    d_.AncEngine->ResetAutoFlag(0);
    d_.AncInput.setDesignKind(AncDesignRecord::kSlopeAnchors);

    const bool showAsItIs =
        d_.AutoCalcModified == -1 && changed != -1 && d_.DesignModified != -1 && screen->IsLoaded();
    bool builtAfresh = false;
    if (!showAsItIs) {
        ConectXML::DeleteTrelInputXml(GetAppFolder(s_));
        s_.Steps.SaiyouFlag = {-1, -1};
        d_.HanDataBackup = d_.HanInput;
        d_.SlopeBodyAnchorBackup = d_.SlopeBodyAnchor;
        d_.AncDataBackup = d_.AncInput;
        int16_t keep = 0;
        d_.AncEngine->CheckAuto(d_.AncInput, keep);
        if (keep != 1) {
            // The screen is built afresh from the design; the search's results stay (only a
            // search, a read or 全削除 changes them) and the screen opens on them.
            ReloadAutoDesignScreen();
            screen->ShowKekkaList();
            builtAfresh = true;
        }
    }
    // A screen that comes back as it was shows the pattern adopted since it was last shown.
    if (!builtAfresh && screen->IsLoaded())
        screen->ShowAdoptedResult();
    showAutoDesignScreen();
}

void MainMenuLogic::showAutoDesignScreen()
{
    SectionScreenWindow* screen = later_.coordinate_INPUT;
    // Made visible; a screen that was not loaded (the engine asked to keep it as it was)
    // loads here, so that the main window is never disabled without it.
    screen->ShowModeless();
    if (screen->WindowState() == 0) {
        WindowRect main = host_.windowRect();
        if (main.top < 0) {
            host_.setWindowTop(0);
            main.top = 0;
        }
        const WindowRect own = screen->Rect();
        const int32_t left = vb::CLng((main.width - own.width) / 2.0 + main.left);
        int32_t top = vb::CLng((main.height - own.height) / 2.0 + main.top);
        if (top < 0)
            top = main.top;
        screen->Move(left, top);
    }
    if (screen->IsVisible())
        HideTaskbar();
}

void MainMenuLogic::ReloadAutoDesignScreen()
{
    d_.GaisanFlags[1] = 0;
    SectionScreenWindow* screen = later_.coordinate_INPUT;
    if (!screen)
        return;
    if (d_.AutoCalcModified == -1 && screen->IsLoaded()) {
        screen->ShowModeless();
        screen->Form_Load();
    } else {
        screen->Unload();
        screen->ShowModeless();
    }
}

void MainMenuLogic::runAnchorCalculation()
{
    int16_t refused = 0;
    d_.AncEngine->PreCheck(d_.AncInput, refused);
    if (refused != 0)
        return;
    d_.AncInput.setDesignKind(AncDesignRecord::kSlopeAnchors);
    using commands::AnchorCalcNext;
    // The window's "数量計算" writes the quantity conditions and the soil classes before their
    // window opens; they take effect once the engineer confirms that window.
    QuantityStep quantities(d_);
    // Conditions that hold a design handed over keep what the engineer typed in them, the moves and
    // scaffolding ticked among it, whatever pattern is handed over next.
    const bool typedBefore = msubAnchor::TypedQuantitiesOf(d_) != nullptr;
    AnchorCalcNext answer = AnchorCalcNext::Closed; // without the window: as if it was closed
    if (later_.frmAnchorCalc)
        answer = later_.frmAnchorCalc->ShowForm();
    else
        WindowMissing();
    if (answer != AnchorCalcNext::QuantityConditions)
        quantities.PutBack(d_);
    switch (answer) {
    case AnchorCalcNext::ToAnchorSettings:
        cmdCommon_Click(commands::SettingsScreen::Anchor);
        break;
    case AnchorCalcNext::Calculated: {
        // The design confirmed is the pattern's tendon: the adoption and the quantity conditions
        // take it (the engineer is told when the conditions are made again).
        const msubAnchor::ConfirmedTendon confirmed =
            msubAnchor::ConfirmSingleDesignTendon(d_, d_.SlopeBodyAnchor.Tendon, true);
        if (confirmed.quantitiesRetaken)
            msg::MsgBox(msubAnchor::QuantitiesRetakenMessage(confirmed.tendonName, confirmed.types),
                        msg::vbOKOnly + msg::vbInformation);
        designBodyOfSingleDesign();
        break;
    }
    case AnchorCalcNext::QuantityConditions: {
        // The moves and scaffolding as the cost settings say, unless the conditions before held a
        // design, whose ticks the engineer's conditions keep whatever the pattern
        // (msubAnchor::MakeConfirmedQuantities).
        if (d_.SuuryouJyouken && !typedBefore) {
            d_.SuuryouJyouken->setIsAshiba(d_.CostSettings.scaffoldOn());
            d_.SuuryouJyouken->setIsIsetu(d_.CostSettings.relocationOn());
        }
        // The design handed over, as OK would have handed it to the reaction body.
        const std::optional<singlerun::ChosenDesign> chosen = singlerun::ChosenDesignOfLastRun(d_);
        if (!OpenfrmSuuryouJyouken(&quantities))
            break;
        // Confirmed, the design handed over is the pattern's tendon (the next 計算 offers it).
        if (const std::optional<std::array<int16_t, 4>> tendon = msubAnchor::QuantityTendonOfLastRun(d_))
            msubAnchor::ConfirmSingleDesignTendon(d_, *tendon, false);
        // A reaction body designed under another anchor, or from another case, spacing or design
        // force, follows the design confirmed, as OK designs it, so that the body, its report and
        // the quantities hold one design (earlier versions left the body under the anchor it was
        // designed for). The engineer is told.
        if (chosen && singlerun::BodyHoldsAnotherAnchor(d_, *chosen)) {
            msg::MsgBox(BodyRedesignedMessage(d_.AncEngine->GetTendonName(chosen->tendon[0], chosen->tendon[1],
                                                                          chosen->tendon[2], chosen->tendon[3])),
                        msg::vbOKOnly + msg::vbInformation);
            d_.HanAuxInput = chosen->aux;
            singlerun::TakeChosenDesign(d_, chosen->values);
            designBodyOfSingleDesign();
        }
        break;
    }
    case AnchorCalcNext::Closed: break;
    }
    // After whatever step the answer started has returned.
    d_.AncDataBackup = d_.AncInput;
}

void MainMenuLogic::designBodyOfSingleDesign()
{
    int16_t count = 0;
    d_.AncEngine->GetCalcCount(count);
    d_.HanInput.setCalcCount(count);
    if (const int16_t code = CheckHanInputs()) {
        ShowHanInputError(code);
        cmdCommon_Click(commands::SettingsScreen::ReactionBody);
    } else {
        cmdAnchor_Click(commands::DesignStep::ReactionBodyCalculation);
    }
}

QString BodyRedesignedMessage(const QString& tendonName)
{
    return QStringLiteral("反力体を、数量計算へ渡したテンドン（") + tendonName
        + QStringLiteral("）の設計で計算し直します。");
}

void MainMenuLogic::runReactionCalculation()
{
    if (const int16_t code = CheckHanInputs()) {
        ShowHanInputError(code);
        return;
    }
    // A calculation that refuses (the engine's "計算できません") designs nothing: the records
    // stay as they were, unclamped.
    const HanDesignRecord given = d_.HanInput;
    const HanAuxRecord givenAux = d_.HanAuxInput;
    ClampHanRecord();
    d_.HanEngine->GetChoiceObject()->SetChoice(d_.CostSettings);
    HanSectionObjectSet& own = d_.HanSectionObjects;
    Pavek16::HanInputSet set;
    if (own.DanmenCommon)
        set.DanmenCommon()->CopyFrom(*own.DanmenCommon);
    if (own.TekkinRange)
        set.TekkinRange()->CopyFrom(*own.TekkinRange);
    if (own.StirrupRange)
        set.StirrupRange()->CopyFrom(*own.StirrupRange);
    if (own.SeinouKeisuu)
        set.SeinouKeisuu()->CopyFrom(*own.SeinouKeisuu);
    if (own.Uragome)
        set.Uragome()->CopyFrom(*own.Uragome);
    // The type's candidate sections, as the search takes them: a body that was handed no section
    // from a range (the single design's) is designed from them.
    const int16_t type = hanEngineType(d_.HanInput.hanTypeIndex());
    if (own.GenbaFrameList && type >= 1 && type <= own.GenbaFrameList->Count() && own.GenbaFrameList->Item(type))
        set.GenbaFrame()->CopyFrom(*own.GenbaFrameList->Item(type));
    // The report's heading names the anchor the body is designed for, also in a project just
    // opened (singlebody::MakeReportHeading).
    singlebody::MakeReportHeading(d_);
    HanDesignRecord result;
    d_.HanEngine->Calculate(d_.HanInput, d_.HanAuxInput, set, *d_.HanReportData, result);
    if (d_.HanReportData->Calculated) {
        d_.HanInput = result;
        // The designed sections back into the project's objects (the backfill stays its own).
        copyInto(own.DanmenCommon, *set.DanmenCommon());
        copyInto(own.TekkinRange, *set.TekkinRange());
        copyInto(own.StirrupRange, *set.StirrupRange());
        copyInto(own.SeinouKeisuu, *set.SeinouKeisuu());
    } else {
        d_.HanInput = given;
        d_.HanAuxInput = givenAux;
    }
    if (d_.HanEngine->State() == 1)
        cmdCommon_Click(commands::SettingsScreen::ReactionBody);
    d_.HanDataBackup = d_.HanInput;
    d_.SlopeBodyAnchorBackup = d_.SlopeBodyAnchor;
}

bool MainMenuLogic::OpenfrmSuuryouJyouken(const QuantityStep* step)
{
    // A hand-over's window is marked over the whole step by the road that began it (the design
    // steps' and the earth-retaining run's mark; the closed section screen's mark for the result
    // list's): a mark from here would take the hand-over's own writes for the design before.
    std::optional<ChangeMark> mark;
    if (!step)
        mark.emplace(*this);
    if (!later_.frmSuuryouJyouken) {
        WindowMissing();
        if (step)
            step->PutBack(d_);
        return false;
    }
    if (!d_.SuuryouJyouken)
        d_.SuuryouJyouken = std::make_shared<CDataSuuryouJyouken>();
    const std::shared_ptr<CDataSuuryouJyouken> shown = d_.SuuryouJyouken.shared();
    later_.frmSuuryouJyouken->ShowForm(d_.SuuryouJyouken.shared());
    // A confirmed window hands its own record over in place of the one it was shown.
    const bool confirmed = d_.SuuryouJyouken.shared() != shown;
    if (!confirmed && step)
        step->PutBack(d_);
    return confirmed;
}

// ---- reaction-body inputs -----------------------------------------------------------------

int16_t MainMenuLogic::CheckHanInputs() const
{
    const HanDesignRecord& r = d_.HanInput;
    if (r.qaFlag() == -1 && !(r.qa() > 0))
        return 2;
    const int16_t type = r.hanTypeIndex();
    if (type <= HanTypeCode::ContinuousPlate) {
        if (r.halfPitchOverhang() == 1) {
            if (!(r.subgradeReaction() > 0))
                return 22;
            if (!(r.beamElasticity() > 0))
                return 23;
        }
        if ((type == HanTypeCode::FrameCastInPlace || type == HanTypeCode::FrameSprayed)
            && r.designMethod() == 0)
            return limitStateCode(d_.HanSectionObjects.SeinouKeisuu.get());
        return allowableStressCode(r);
    }
    if (type == HanTypeCode::RcPlate) {
        if (!(r.ultimateBearing() > 0))
            return 9;
        return allowableStressCode(r);
    }
    return 0;
}

void MainMenuLogic::ShowHanInputError(int16_t code) const
{
    const HanErrorText* e = nullptr;
    for (const HanErrorText& t : kHanErrors)
        if (t.code == code)
            e = &t;
    if (!e)
        return;
    const QString item = QString::fromUtf8(e->item);
    QString name;
    if (e->material && d_.HanEngine)
        name = d_.HanEngine->GetTypeName(d_.HanInput.hanTypeIndex(), d_.HanInput.material());
    const QString first = msg::NotEntered(name + item, msg::StatementOnly);
    // Code 23 has no comma after "より".
    const QString from = code == 23 ? QStringLiteral("[反力体設定]より") : QStringLiteral("[反力体設定]より、");
    const QString second = from + name + item + QStringLiteral("の入力を行って下さい。");
    msg::MsgBox(first + QLatin1Char('\r') + second, msg::vbOKOnly + msg::vbExclamation,
                QStringLiteral("入力条件エラー"));
}

void MainMenuLogic::ClampHanRecord()
{
    HanDesignRecord& r = d_.HanInput;
    for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= 2; ++column)
            if (!(r.rebarTable(row, column) >= 0))
                r.setRebarTable(row, column, 0);
    if (!(r.qa() >= 0))
        r.setQa(0);
}

// ---- the taskbar button and the enabled state -----------------------------------------------

void MainMenuLogic::HideTaskbar()
{
    w_.Enabled = false;
    host_.setEnabledWithTaskbar(false);
}

void MainMenuLogic::ShowTaskbar()
{
    w_.Enabled = true;
    host_.setEnabledWithTaskbar(true);
}

} // namespace shell
