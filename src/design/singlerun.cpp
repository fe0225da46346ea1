#include "design/singlerun.h"

#include "data/suuryoujyouken.h"
#include "design/bas_gaisan.h"
#include "design/hanrept.h"
#include "design/msubanchor.h"
#include "design/singlebody.h"
#include "design/singlelengths.h"
#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/vberror.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <exception>

namespace singlerun {

namespace {

const QChar kCR(13);

bool isRequest(int16_t state)
{
    return state == RunState::Price || state == RunState::HandOver || state == RunState::CostList;
}

// The number of anchor rows the cost rows can hold.
int costRows(int16_t m) { return std::clamp<int>(m, 0, Ostrel16::kGaisanRowCount); }

} // namespace

// ---------------------------------------------------------------------------------------------
// The callback object

DataAccessorForDLL& DataAccessorForDLL::instance()
{
    static DataAccessorForDLL accessor;
    return accessor;
}

void DataAccessorForDLL::attach(Design* d, bool ddeServer)
{
    d_ = d;
    ddeServer_ = ddeServer;
}

void DataAccessorForDLL::ClearSakkouTyo()
{
    if (d_)
        bas_Gaisan::ClearSakukouTyo(*d_, d_->GaisanMode.anchorRowCount(), ddeServer_);
}

void DataAccessorForDLL::ClearFreeLength()
{
    if (!d_ || !d_->AncEngine)
        return;
    Ostrel16::CalcRunner runner(d_->AncEngine->Run());
    runner.ClearFreeLength();
}

// ---------------------------------------------------------------------------------------------
// The buttons

AnchorCalcCommands::AnchorCalcCommands(Design& d, anchorcalc::AnchorCalcInputs& inputs, RunContext context)
    : d_(d), inputs_(inputs), context_(std::move(context))
{
}

AnchorCalcCommands::~AnchorCalcCommands() { release(); }

void AnchorCalcCommands::Begin()
{
    result_ = Result::Closed;
    inputs_.Load(d_.AncInput);
}

QString AnchorCalcCommands::interchangePath() const
{
    return interchangePath_.isEmpty() ? appfolder::appPath() + mdlMain::kAncMResFileName : interchangePath_;
}

bool AnchorCalcCommands::cmdButton_Click(int16_t index)
{
    switch (index) {
    case 0:
        result_ = Result::Closed;
        closing();
        return true;
    case 1:
        result_ = Result::Closed;
        storeInputs();
        closing();
        return true;
    case 2:
        if (!calculate())
            return false;
        closing();
        return true;
    case 3:
        storeInputs();
        result_ = Result::AnchorSettings;
        closing();
        return true;
    default:
        return false;
    }
}

void AnchorCalcCommands::storeInputs() { inputs_.StoreInputs(d_.AncInput); }

void AnchorCalcCommands::closing()
{
    // The window closes on another case than the adopted one: the pattern adopted from the result
    // list is no longer this design. A 計算 on another case leaves the adoption while the window
    // stays open (the run offers no tendon for that case), so that a case typed back before
    // キャンセル keeps it (earlier versions forgot it at the first 計算 on another case).
    ForgetChangedAdoption(d_);
}

void AnchorCalcCommands::release()
{
    runner_.reset();
    option_.reset();
    if (DataAccessorForDLL::instance().design() == &d_)
        DataAccessorForDLL::instance().attach(nullptr, false);
}

void AnchorCalcCommands::clearRows()
{
    bas_Gaisan::ClearSakukouTyo(d_, d_.GaisanMode.anchorRowCount(), context_.ddeServer);
}

void AnchorCalcCommands::engineCalculate()
{
    d_.AncEngine->Calculate(d_.AncInput, d_.AncCheckArgs.Second, d_.AncCheckArgs.First, *d_.AncCheckSet,
                            d_.HanReportData.get(), work_);
}

void AnchorCalcCommands::serveCostRequest(int16_t index, bool list)
{
    // Only the records the run filled (1 to the registered specifications) are priced.
    const int filled = std::clamp<int>(d_.AncInput.tendonCount(), 0, ancrecords::kLastRunEntries - 1);
    if (index < 1 || index > filled || static_cast<size_t>(index) >= d_.AncHanRecords.size())
        return;
    // The design's rows on the section: their free lengths and drilling lengths by soil.
    const Design::LastRunRowLengths& lengths = singlelengths::Of(d_, index);
    if (list) {
        bas_Gaisan::SetGaisanData(d_, index, 2, 2, 2, false);
        return;
    }
    bas_Gaisan::SetGaisanData(d_, index, 1, 0, 2, false);
    // Rows that could not be laid out cannot be priced: the run says why in the program's
    // words rather than the cost line's.
    if (!lengths.Valid && !lengths.Why.isEmpty())
        d_.AncEngine->Run().setCostReason(index, lengths.Why);
}

void AnchorCalcCommands::runEngine()
{
    Ostrel16::IAncCalc& anc = *d_.AncEngine;
    if (!d_.AncCheckSet)
        d_.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();

    anc.setState(RunState::Idle);
    anc.setRunIndexA(0);
    anc.setRunIndexB(0);

    DataAccessorForDLL::instance().attach(&d_, context_.ddeServer);
    runner_ = std::make_unique<Ostrel16::CalcRunner>(anc.Run());
    runner_->SetAccessor(&DataAccessorForDLL::instance());
    runner_->SetOwner(context_.owner);
    option_ = std::make_unique<Ostrel16::CalcOption>(anc);
    option_->SetMode(0);
    runner_->ClearFreeLength();

    // Every anchor row gets the cost type of the reaction body.
    const int16_t hanType = bas_Gaisan::ToGaisanHanType(d_.HanEngine ? d_.HanEngine->HanType() : int16_t(0));
    for (int i = 1; i <= costRows(d_.AncInput.rows()); ++i)
        d_.GaisanInput.anc(i).HanCostType = hanType;
    clearRows();
    option_->Apply();
    anc.setMaintenanceFlag(d_.CostSettings.maintenanceOn());
    anc.Run().setPriceBasis(bas_Gaisan::PriceBasisText(d_));
    // A pattern of the result list adopted as this design: its tendon is the design the results
    // offer first (one pattern, one tendon, as its quantity conditions have it); else the tendon
    // the engineer last confirmed on this case.
    anc.Run().setPreferredTendon(PreferredTendonOf(d_));
    engineCalculate();

    if (!isRequest(anc.State()))
        return;
    clearRows();
    option_->SetRsiHoleType(1);
    option_->SetRsiPourCount(1);
    do {
        runner_->Step();
        int16_t stepResult = 0;
        runner_->GetStepResult(stepResult);
        if (stepResult != 0) {
            clearRows();
            option_->Apply();
        }
        const int16_t a = anc.RunIndexA();
        const int16_t b = anc.RunIndexB();
        // The run's own records: the search's records stay as the search left them.
        TakeLastRunRecords(d_);
        bas_Gaisan::CreateGaisanDB(d_);
        const int16_t state = anc.State();
        if (state != RunState::HandOver)
            serveCostRequest(anc.RunIndexA(), state == RunState::CostList);
        bas_Gaisan::ReleaseGaisanDB(d_);
        anc.setRunIndexA(a);
        anc.setRunIndexB(b);
        if (anc.State() == RunState::Price || anc.State() == RunState::CostList || handOver_)
            engineCalculate();
        if (anc.State() == RunState::HandOver) {
            handOver_ = true;
            // The rows of the design handed over, as its price took them. A design that could
            // not be laid out on the section has no lengths to hand over: the window says why
            // and the run goes on as after a declined hand-over.
            const int16_t chosen = anc.Run().chosen();
            bool laidOut = true;
            if (chosen >= 1 && chosen <= d_.AncHanRecordCount) {
                const Design::LastRunRowLengths& lengths = singlelengths::Of(d_, chosen);
                laidOut = lengths.Valid;
                if (laidOut)
                    bas_Gaisan::SetLastRunRows(d_, chosen, false);
                else
                    msg::MsgBox(QStringLiteral("数量計算へ渡せません。") + kCR
                                    + (lengths.Why.isEmpty() ? QStringLiteral("アンカーの設計結果がありません。")
                                                             : lengths.Why),
                                msg::vbOKOnly + msg::vbExclamation);
            }
            int16_t count = d_.GaisanMode.anchorRowCount();
            const QString tendonName = anc.GetTendonName(work_.steelCode(), work_.methodCode(), work_.standardCode(),
                                                         work_.tendonNumber());
            // The earth-retaining run's conditions go only when the engineer says so: いいえ goes on
            // as after a cancelled soil dialog.
            if (laidOut && context_.soilDialog
                && context_.soilDialog(count) == commands::SoilDialogAnswer::ToQuantity
                && (!msubAnchor::RetainingQuantities(d_)
                    || msubAnchor::MayReplaceRetainingQuantities(d_, tendonName, true))) {
                result_ = Result::QuantityMade;
                // The conditions keep what the engineer typed, as every road that confirms a
                // tendon keeps it: the site's values whatever the pattern, the types' counts and
                // remarks by their place while the conditions are of this case, else by their
                // anchor length; what of the anchor types could not be kept, and counts that go to
                // the types of another case, are said before the window shows them.
                const std::shared_ptr<const CDataSuuryouJyouken> typed = msubAnchor::TypedQuantitiesOf(d_);
                const msubAnchor::TypedTypes types =
                    msubAnchor::MakeConfirmedQuantities(d_, work_, d_.GaisanMode.anchorRowCount(), typed.get(), false);
                if (types.told())
                    msg::MsgBox(msubAnchor::QuantitiesRetakenMessage(tendonName, types),
                                msg::vbOKOnly + msg::vbInformation);
                anc.setState(RunState::Idle);
                handedOver_ = true;
                return;
            }
        }
    } while (isRequest(anc.State()));
    anc.setState(RunState::Idle);
}

bool AnchorCalcCommands::calculate()
{
    if (inputs_.CheckInput(d_) != 1)
        return false;
    storeInputs();
    if (!d_.AncEngine)
        return false;

    handOver_ = false;
    handedOver_ = false;
    singlelengths::Forget(d_);
    QString failure;
    bool failed = false;
    try {
        runEngine();
    } catch (const vb::VbError& e) {
        failed = true;
        failure = e.description().isEmpty() ? vb::standardDescription(e.number()) : e.description();
        failure += QStringLiteral("（エラー番号 %1）").arg(e.number());
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromLocal8Bit(e.what());
    }
    if (failed) {
        bas_Gaisan::ReleaseGaisanDB(d_);
        d_.AncEngine->setState(RunState::Idle);
    }
    singlelengths::Forget(d_);
    release();
    if (failed) {
        msg::MsgBox(QStringLiteral("アンカー工計算中にエラーが発生したため、計算を中止しました。") + kCR + failure,
                    msg::vbOKOnly + msg::vbExclamation);
        return false;
    }
    if (handedOver_)
        return true;

    const bool existed = QFile::exists(interchangePath());
    if (SetHanResult() != 0) {
        reportMissingResult(existed);
        return false;
    }
    result_ = Result::Calculated;
    return true;
}

void AnchorCalcCommands::reportMissingResult(bool existed)
{
    const QString unchanged = QStringLiteral("反力体の設計条件は変更していません。");
    if (existed)
        msg::MsgBox(QStringLiteral("計算結果の受け渡しファイル（") + mdlMain::kAncMResFileName
                        + QStringLiteral("）が読み込めませんでした。") + kCR + unchanged,
                    msg::vbOKOnly + msg::vbExclamation);
    else
        msg::MsgBox(QStringLiteral("アンカー工計算の結果が受け渡されませんでした。") + kCR + unchanged,
                    msg::vbOKOnly + msg::vbInformation);
}

uint8_t AnchorCalcCommands::SetHanResult()
{
    mdlMain::AncMResultValues v;
    const uint8_t read =
        mdlMain::ReadAncMResFile(interchangePath(), mdlMain::AncMResKind::SlopeAnchor, v, d_.HanAuxInput);
    if (read != 0)
        return read;
    ancMResult_ = v;
    TakeChosenDesign(d_, v);
    return 0;
}

HanDesignRecord BodyRecordOf(const Design& d, const mdlMain::AncMResultValues& v)
{
    HanDesignRecord h = d.HanInput;
    // The body under the design's anchors: its rows and spacings, the rest from the conditions.
    const double vp = singlebody::VerticalSpacing(d, v.Spacing, v.VerticalGiven == -1, v.VerticalSpacing);
    singlebody::FillGeometry(d, h, v.Rows, v.Spacing, vp);
    h.setTd(v.Td);
    h.setTakenSpans(static_cast<float>(v.DrillDiameter));
    h.setGroupValue(1, static_cast<float>(v.PlateSide)); // the given shape value
    h.setTakenTendonValue(static_cast<float>(v.PlateSide));
    h.setClearedValueB(0.0f);
    h.setClearedValueA(0.0f);
    h.setClearedValueC(0.0f);
    return h;
}

void TakeChosenDesign(Design& d, const mdlMain::AncMResultValues& v)
{
    // The anchor of the body handed over: the design's own inclination and drilling diameter,
    // with or without a given design force, whatever the search ranges.
    singlebody::RecordSingleDesignAnchor(d, v.Alpha, v.DrillDiameter);
    d.HanInput = BodyRecordOf(d, v);
    // The report's heading: the design the engineer chose, at the inclination and drilling
    // diameter it was designed with.
    if (!d.HanReportData)
        d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
    singlebody::SetReportHeading(*d.HanReportData,
                                 singlebody::ChosenHeading(d, QStringLiteral("グラウンドアンカー工"), v.Alpha,
                                                           v.DrillDiameter));
    d.HanReportData->SlopeGradient = hanrept::SlopeGradientText(d, 0);
}

std::optional<ChosenDesign> ChosenDesignOfLastRun(const Design& d)
{
    if (!d.AncEngine)
        return std::nullopt;
    const Ostrel16::SingleRun& run = d.AncEngine->Run();
    const int16_t chosen = run.chosen();
    if (chosen < 1 || chosen > run.count() || !run.row(chosen).usable()
        || run.input().designKind() != AncDesignRecord::kSlopeAnchors)
        return std::nullopt;
    // The values the run writes into the interchange file when the design is accepted, taken
    // as the file's reader takes them.
    const QByteArray text = Ostrel16::interchangeText(Ostrel16::interchangeValues(run.input(), run.row(chosen)));
    ChosenDesign c;
    c.aux = d.HanAuxInput;
    if (mdlMain::ReadAncMResText(text, mdlMain::AncMResKind::SlopeAnchor, c.values, c.aux) != 0)
        return std::nullopt;
    const int32_t g = HanAuxRecord::kSlopeAnchorGroup;
    c.tendon = {c.aux.groupValue(g, 1), c.aux.groupValue(g, 2), c.aux.groupValue(g, 3), c.aux.groupValue(g, 4)};
    return c;
}

bool BodyHoldsAnotherAnchor(const Design& d, const ChosenDesign& c)
{
    const HanAuxRecord& aux = d.HanAuxInput;
    const int32_t g = HanAuxRecord::kSlopeAnchorGroup;
    if (aux.groupValue(g, 2) == 0)
        return false; // no body was designed under a slope anchor
    const std::array<int16_t, 4> body{aux.groupValue(g, 1), aux.groupValue(g, 2), aux.groupValue(g, 3),
                                      aux.groupValue(g, 4)};
    if (body != c.tendon)
        return true;
    const BodyAnchor& a = d.SlopeBodyAnchor;
    if (a.recorded()
        && (std::abs(a.Inclination - c.values.Alpha) > 0.005f || a.DrillDiameter != c.values.DrillDiameter))
        return true;
    // What the body was designed from: the rows, spacings and lengths of its geometry, the design
    // force, the drilling diameter and the plate the design hands over (another case, spacing or
    // design force of the same tendon changes them).
    const HanDesignRecord wanted = BodyRecordOf(d, c.values);
    const HanDesignRecord& h = d.HanInput;
    if (wanted.td() != h.td() || wanted.takenSpans() != h.takenSpans()
        || wanted.takenTendonValue() != h.takenTendonValue())
        return true;
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 2; ++column)
            if (wanted.geometry(row, column) != h.geometry(row, column))
                return true;
    return false;
}

} // namespace singlerun
