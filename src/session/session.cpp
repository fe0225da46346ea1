/*
 * Ties the program's windows, reports and outputs together around one design. Request gathers what
 * a report reads, and the builders set by InstallReports turn that request into pages. A hand-over
 * to another window is remembered, posted, and carried out only when no result list is open any
 * more. Outputs share one feedback object for their wait window, cancel and outcome. Posted calls
 * and engine report handlers hold a weak pointer to the session's life, so they do nothing once it
 * is gone.
 */
#include "session/session.h"

#include "autodesign/flow.h"
#include "autodesign/laterwindows.h"
#include "drawing/casedraw.h"
#include "model/design.h"
#include "platform/savefolders.h"
#include "platform/vbraise.h"
#include "reports/costlist.h"
#include "reports/sentei.h"
#include "reports/settihani.h"
#include "reports/suuryoureports.h"
#include "reports/wordwriters.h"
#include "reports/zahyou.h"
#include "results/kekkaform.h"
#include "results/proposals.h"

// The engines' own reports.
#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"
#include "engines/cost/ancdb.h"
#include "engines/reaction/hancalc.h"
#include "reports/enginereports.h"

#include <QDir>
#include <QFileInfo>

namespace session {

namespace {

// The brief report's refusal when the section screen shows no result: a run-time error.
[[noreturn]] void RefuseBriefWithoutResult()
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basPreview.PrintKaniReport"),
              QStringLiteral("簡易報告書に載せる断面入力画面の結果が渡されていません。"));
}

} // namespace

Session::Session(Design& d, Windows& windows) : d_(d), windows_(windows)
{
    // The builder and the outputs must share one feedback: a cancel requested in the wait window
    // has to reach the run the builder is working in.
    wordBuilder_.setFeedback(&outputFeedback_);
    wordOut_.setFeedback(&outputFeedback_);
    // The wait window of a Word output goes before the notice of the saved document appears.
    wordBuilder_.setBeforeNotice([this] { outputFeedback_.closeWindow(); });
}

void Session::HandOver(NextWindow next)
{
    // The first hand-over wins; another asked for before it has been carried out is dropped.
    if (pending_)
        return;
    pending_ = next;
    schedule();
}

// Lists are counted, not flagged, so a hand-over waits until the last open one has closed.
void Session::ResultListOpening() { ++resultLists_; }

void Session::ResultListClosed()
{
    // Keeps an unmatched close from taking the count below zero, where the test for 0 would no
    // longer hold.
    if (resultLists_ > 0)
        --resultLists_;
    // continueHandOver gives up while a list is open, so the last close has to post it again.
    if (pending_ && resultLists_ == 0)
        schedule();
}

void Session::schedule()
{
    // HandOver and ResultListClosed can both ask for the continuation; one posted call serves
    // both.
    if (scheduled_)
        return;
    scheduled_ = true;
    // Posted, not called directly, because the request comes from inside a window's own handler,
    // which has to return before its window is closed. The weak copy of alive_ is tested before
    // anything of the session is touched.
    windows_.Post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired())
            return;
        // Cleared before continuing: if closing the list leads to ResultListClosed during the
        // call, its schedule must be able to post again, or the hand-over would be stuck.
        scheduled_ = false;
        continueHandOver();
    });
}

void Session::continueHandOver()
{
    if (!pending_)
        return;
    // The result list goes first; while its loop still runs, ResultListClosed continues.
    windows_.CloseResultList();
    // With one list open, the first pass asks it to close and, if the count is still 1, returns
    // with pending_ kept. The close then brings the count to 0 and posts a second pass, which
    // opens the next window.
    if (resultLists_ > 0)
        return;
    // Copied and cleared before the next window opens. With pending_ still set, a hand-over asked
    // for from that window would be dropped by HandOver.
    const NextWindow next = *pending_;
    pending_.reset();
    windows_.UnloadSectionScreen();
    windows_.OpenFromMainWindow(next);
}


// ---- the wait window of one output ----

void Session::BeginOutputWait() { outputFeedback_.begin(); }

void Session::EndOutputWait()
{
    // An output that ended its own run keeps its outcome; only a run left open, for example by an
    // error, is recorded as Failed.
    if (outputFeedback_.running())
        static_cast<void>(outputFeedback_.end(outputs::Outcome::Failed));
}

// ---- what the reports read ----

PrintOptions Session::print() const { return printOptions ? printOptions() : PrintOptions{}; }

reports::CostListContext Session::CostList() const
{
    // Without a result list the context is built on an empty grid. The list's texts are read at
    // the time of this call, so later changes in the list need a new request.
    return reports::MakeCostListContext(d_, resultList_ ? resultList_->KekkaGridText : std::vector<std::vector<QString>>{},
                                        print().PrintPageNo);
}

reports::SenteiContext Session::Sentei() const { return reports::MakeSenteiContext(d_, print().PrintPageNo); }

reports::KaniScreenValues Session::BriefValues() const
{
    const SectionParts& screen = sectionHost_.Parts();
    // Both parts are needed: the pane gives the figures and the drawn case gives the stage rows.
    if (!screen.pane || !screen.drawn)
        RefuseBriefWithoutResult();
    const autodesign::KekkaPane& pane = *screen.pane;
    reports::KaniScreenValues v;
    v.Counter = static_cast<int16_t>(pane.Counter[1]);
    v.BondLength = pane.BondLength;
    v.SummaryAngle = pane.TotalSheet[0][2];
    v.SummaryMethod = pane.TotalSheet[1][2];
    const SectionScreenHost* host = &sectionHost_;
    // The picture is drawn only when the report calls for it, and a failure gives a null image
    // with its reason dropped. The callback holds a pointer to the section host, which must
    // outlive the request.
    v.Picture = [host] { return host->SectionPicture(nullptr); };
    v.Stage = reports::KaniStageRowsOf(screen.drawn->Case.Work);
    const PrintOptions p = print();
    v.PrintPageNo = p.PrintPageNo;
    v.PrinterHasMTExtra = p.PrinterHasMTExtra;
    v.PrinterHasTimes = p.PrinterHasTimes;
    return v;
}

// Gathers the plain fields for every report, and a context only for the type that needs one.
reports::ReportRequest Session::Request(commands::ReportType type, int16_t variant, int16_t headerType) const
{
    using commands::ReportType;
    reports::ReportRequest r;
    r.ReportType = type;
    r.Variant = variant;
    r.HeaderType = headerType;
    r.PrintPageNo = print().PrintPageNo;
    switch (type) {
    case ReportType::Brief:
        // Tested here so that a brief request without a shown result leaves Brief empty instead of
        // raising an error; the refusal then comes when the builder runs.
        if (sectionHost_.Parts().pane && sectionHost_.Parts().drawn) {
            r.Brief = BriefValues();
            r.BriefWord = BriefWordInputs();
        }
        break;
    case ReportType::RangeList: r.Ranges = rangeTexts_; break;
    case ReportType::SelectionConditions: r.Sentei = Sentei(); break;
    case ReportType::CostList: r.CostList = CostList(); break;
    // These are built from the design itself and need at most the page-number or header setting
    // already stored above.
    case ReportType::CoordinateTables:
    case ReportType::QuantitySheets:
    case ReportType::QuantityList: break;
    }
    return r;
}

word::KaniReportInputs Session::BriefWordInputs() const
{
    word::KaniReportInputs in;
    // Unlike BriefValues, this answers a missing pane with empty inputs and raises nothing.
    if (!sectionHost_.Parts().pane)
        return in;
    const autodesign::KekkaPane& pane = *sectionHost_.Parts().pane;
    in.values[0] = pane.HorizontalSpacing;
    in.values[1] = pane.Rows;
    in.values[2] = pane.Inclination;
    in.values[3] = pane.BondLength;
    in.values[4] = static_cast<double>(pane.Counter[1]);
    in.values[5] = pane.Td;
    in.values[6] = pane.AnchorKind;
    in.values[7] = pane.TendonText;
    in.summaryAngle = pane.TotalSheet[0][2];
    in.summaryMethod = pane.TotalSheet[1][2];
    return in;
}

// Registers one builder for each report type and the writers of the Word documents. The builders
// keep a reference to the design, which must outlive them. Contexts in a request show the state
// when it was gathered, while whatever a builder reads from the design is as it stands when the
// report is built.
void Session::InstallReports()
{
    using commands::Number;
    using commands::ReportType;
    // Capturing this by reference binds the builders to the design itself, so they stay valid
    // after this function returns.
    Design& d = d_;
    // Each builder reads the request it is handed and gathers nothing itself: without one it
    // builds on the type, variant and header alone, with no context.
    auto requestOf = [](commands::ReportType type, const reports::BuildArgs& args) {
        // Returned as a copy, so a builder works on its own request and leaves the caller's
        // unchanged.
        if (args.Request)
            return *args.Request;
        reports::ReportRequest bare;
        bare.ReportType = type;
        bare.Variant = args.Rept_Num;
        bare.HeaderType = args.HeaderType;
        return bare;
    };
    // The brief design report (type 0).
    builders_.setBuilder(Number(ReportType::Brief), [&d, requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        const reports::ReportRequest r = requestOf(ReportType::Brief, args);
        // Without the section screen's result: its refusal.
        if (!r.Brief)
            RefuseBriefWithoutResult();
        const reports::KaniScreenValues& s = *r.Brief;
        int16_t zoom = args.ReportScale;
        return reports::PrintKaniReport(report, zoom, d, s);
    });
    // The coordinate tables (type 3) with the page-number setting of the request.
    builders_.setBuilder(Number(ReportType::CoordinateTables), [&d, requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        return basZahyou::PrintZahyouTable(report, d, requestOf(ReportType::CoordinateTables, args).PrintPageNo);
    });
    // The list and range reports (types 1, 2, 4, 5 and 6), each on the context of its request.
    builders_.setBuilder(Number(ReportType::RangeList), [&d, requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        const reports::ReportRequest r = requestOf(ReportType::RangeList, args);
        // For this report the variant carries the layout code that the range window passed to
        // Request.
        int16_t kind = r.Variant;
        return reports::PrintSettiHani(report, r.Ranges ? *r.Ranges : hanrept::HanReptReportText{},
                                       d.CostSettings.maintenanceOn(), kind);
    });
    builders_.setBuilder(Number(ReportType::SelectionConditions), [requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        const reports::ReportRequest r = requestOf(ReportType::SelectionConditions, args);
        return reports::PrintSenteiJyouken(report, r.Sentei ? *r.Sentei : reports::SenteiContext{});
    });
    builders_.setBuilder(Number(ReportType::CostList), [requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        const reports::ReportRequest r = requestOf(ReportType::CostList, args);
        int16_t scale = args.ReportScale;
        int16_t withDays = r.Variant;
        return reports::PrintCostList(report, r.CostList ? *r.CostList : reports::CostListContext{}, scale,
                                      withDays);
    });
    // The request is not used: the sheets print SuuryouReport as it stands at build time, so it
    // has to be filled before.
    builders_.setBuilder(Number(ReportType::QuantitySheets), [&d](Vireolib80::Report& report, const reports::BuildArgs&) {
        return reports::PrintSuuryouSheets(report, d.SuuryouReport);
    });
    builders_.setBuilder(Number(ReportType::QuantityList), [&d, requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        int16_t header = requestOf(ReportType::QuantityList, args).HeaderType;
        return reports::PrintSuuryouIchiran(report, d.SuuryouReport, header);
    });
    // The Word documents write from the request each output was handed.
    wordOut_.Writers() = reports::ProgramWordWriters(d);
}

// The engines' own reports: the anchor design calculation (printed, previewed or in Word), the
// cost sheet of a work kind and the reaction-body report (previewed, with print, PDF and Word),
// over the window on top.
EngineReportHandlers Session::EngineReports()
{
    Windows* w = &windows_;
    // The handlers hold plain pointers to the windows and the design, so each tests this weak
    // pointer before using them.
    std::weak_ptr<bool> alive = alive_;
    Design* design = &d_;
    EngineReportHandlers h;
    h.anchor = [w, alive](const Ostrel16::AncCalc& engine, const AncDesignRecord& record, int16_t spec,
                          const std::vector<double>& lengths, int16_t output) {
        // `output` is the number of an EngineReportOutput and is cast back unchecked, so the
        // engine must pass one of its values.
        if (!alive.expired())
            w->EngineReport(reports::AnchorDesignSheet(engine, record, spec, lengths),
                            static_cast<commands::EngineReportOutput>(output));
    };
    h.cost = [w, alive, design](const Ostrel16::GaisanTable& table, const Ostrel16::GaisanResult& result,
                                int workKind) {
        // While the single anchor calculation runs, its result screens show what it priced.
        if (alive.expired() || (design->AncEngine && design->AncEngine->Run().running()))
            return;
        w->EngineReport(reports::CostDetailSheet(table, result, workKind), commands::EngineReportOutput::Preview);
    };
    h.reaction = [w, alive](const HanDesignRecord& record, const QString& name, const Pavek16::HanReportInfo& report) {
        if (!alive.expired())
            w->EngineReport(reports::ReactionBodySheet(record, name, report), commands::EngineReportOutput::Preview);
    };
    return h;
}

// Fills the export's hooks with the session's file dialog, remembered folder, feedback and
// hourglass, then runs it to its end. The hooks capture the session and serve this one call.
outputs::Outcome Session::ExportComparison(results::HikakuForm& form, const hikaku::ProposalPicture& picture,
                                           const hikaku::CostTableSource& cost)
{
    hikaku::ExportHooks hooks;
    hooks.chooseFile = [this] {
        const QString start = saveFolders_.StartPath(savefolders::Kind::ComparisonWorkbook, QStringLiteral("比較表.xlsx"));
        QString path = windows_.AskSavePath(QStringLiteral("名前を付けて保存"), start,
                                            QStringLiteral("Excelファイル (*.xlsx)"));
        saveFolders_.Remember(savefolders::Kind::ComparisonWorkbook, path);
        // An empty path stays empty. Otherwise only the last suffix counts, in any letter case:
        // 比較表.XLSX stays as it is, while 比較表.v2 becomes 比較表.v2.xlsx.
        if (!path.isEmpty() && QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0)
            path += QStringLiteral(".xlsx");
        return path;
    };
    hooks.picture = picture;
    hooks.cost = cost;
    hooks.feedback = &outputFeedback_;
    hooks.started = [this] { windows_.SetHourglass(true); };
    hooks.finished = [this] { windows_.SetHourglass(false); };
    // The session's feedback shows the wait window and its progress, and holds the outcome.
    const outputs::Outcome result = hikaku::ExportComparison(d_, form, hooks);
    // Brought to the front whatever the outcome, unlike the section screen's Word outputs, which
    // leave a finished document in front.
    windows_.ForceForegroundWindow();
    return result;
}

} // namespace session
