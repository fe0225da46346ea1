#include "session/session.h"

#include "autodesign/flow.h"
#include "autodesign/laterwindows.h"
#include "drawing/casedraw.h"
#include "model/design.h"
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

Session::Session(Design& d, Windows& windows) : d_(d), windows_(windows)
{
    wordBuilder_.setCancel(&outputCancel_);
    // The wait window of a Word output goes before the notice of the saved document appears.
    wordBuilder_.setBeforeNotice([this] { windows_.closeWait(); });
}

autodesign::LaterWindows Session::AutoDesignWindows()
{
    Windows* w = &windows_;
    autodesign::LaterWindows later;
    later.openResultList = [w](int16_t isCalc) { w->openResultList(isCalc); };
    later.showStatusExplanation = [w] { w->showStatusExplanation(); };
    later.writeResultExchange = [w](int16_t number) { w->writeResultExchange(number); };
    later.briefReport = [w](int index) { w->briefReport(index); };
    later.briefReportWord = [w] { w->briefReportWord(); };
    later.coordinateTables = [w](int index) { w->coordinateTables(index); };
    later.exportCad = [w] { w->exportCad(); };
    return later;
}

void Session::HandOver(NextWindow next)
{
    if (pending_)
        return;
    pending_ = next;
    schedule();
}

void Session::ResultListOpening() { ++resultLists_; }

void Session::ResultListClosed()
{
    if (resultLists_ > 0)
        --resultLists_;
    if (pending_ && resultLists_ == 0)
        schedule();
}

void Session::schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    windows_.post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired())
            return;
        scheduled_ = false;
        continueHandOver();
    });
}

void Session::continueHandOver()
{
    if (!pending_)
        return;
    // The result list goes first; while its loop still runs, ResultListClosed continues.
    windows_.closeResultList();
    if (resultLists_ > 0)
        return;
    const NextWindow next = *pending_;
    pending_.reset();
    windows_.unloadSectionScreen();
    windows_.openFromMainWindow(next);
}


// ---- what the reports read ----

PrintOptions Session::print() const { return printOptions ? printOptions() : PrintOptions{}; }

reports::CostListContext Session::CostList() const
{
    return reports::MakeCostListContext(d_, resultList_ ? resultList_->KekkaGridText : std::vector<std::vector<QString>>{},
                                        print().PrintPageNo);
}

reports::SenteiContext Session::Sentei() const { return reports::MakeSenteiContext(d_, print().PrintPageNo); }

reports::KaniScreenValues Session::BriefValues() const
{
    if (!brief_.pane || !brief_.drawn)
        vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basPreview.PrintKaniReport"),
                  QStringLiteral("簡易報告書に載せる断面入力画面の結果が渡されていません。"));
    const autodesign::KekkaPane& pane = *brief_.pane;
    reports::KaniScreenValues v;
    v.Counter = static_cast<int16_t>(pane.Counter[1]);
    v.BondLength = pane.BondLength;
    v.SummaryAngle = pane.TotalSheet[0][2];
    v.SummaryMethod = pane.TotalSheet[1][2];
    Windows* w = &windows_;
    v.SavePicture = [w](const QString& path) { return w->saveSectionPicture(path, nullptr); };
    v.Stage = reports::KaniStageRowsOf(brief_.drawn->Case.Work);
    const PrintOptions p = print();
    v.PrintPageNo = p.PrintPageNo;
    v.PrinterHasMTExtra = p.PrinterHasMTExtra;
    v.PrinterHasTimes = p.PrinterHasTimes;
    return v;
}

reports::ReportRequest Session::Request(int16_t reportType, int16_t variant, int16_t headerType) const
{
    reports::ReportRequest r;
    r.ReportType = reportType;
    r.Variant = variant;
    r.HeaderType = headerType;
    r.PrintPageNo = print().PrintPageNo;
    switch (reportType) {
    case 0:
        if (brief_.pane && brief_.drawn) {
            r.Brief = BriefValues();
            r.BriefWord = BriefWordInputs();
        }
        break;
    case 1: r.Ranges = rangeTexts_; break;
    case 2: r.Sentei = Sentei(); break;
    case 4: r.CostList = CostList(); break;
    default: break;
    }
    return r;
}

word::KaniReportInputs Session::BriefWordInputs() const
{
    word::KaniReportInputs in;
    if (!brief_.pane)
        return in;
    const autodesign::KekkaPane& pane = *brief_.pane;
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

void Session::InstallReports()
{
    Design& d = d_;
    // Each builder reads the request it is handed, or one gathered now.
    auto requestOf = [this](int16_t type, const reports::BuildArgs& args) {
        return args.Request ? *args.Request : Request(type, args.Rept_Num, args.HeaderType);
    };
    // The brief design report (type 0).
    builders_.setBuilder(0, [this, &d, requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        const reports::ReportRequest r = requestOf(0, args);
        // Without the section screen's result: its refusal.
        const reports::KaniScreenValues s = r.Brief ? *r.Brief : BriefValues();
        int16_t zoom = args.ReportScale;
        return reports::PrintKaniReport(report, zoom, d, s);
    });
    // The coordinate tables (type 3) with the page-number setting of the request.
    builders_.setBuilder(3, [&d, requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        return basZahyou::PrintZahyouTable(report, d, requestOf(3, args).PrintPageNo);
    });
    // The list and range reports (types 1, 2, 4, 5 and 6), each on the context of its request.
    builders_.setBuilder(1, [&d, requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        const reports::ReportRequest r = requestOf(1, args);
        int16_t kind = r.Variant;
        return reports::PrintSettiHani(report, r.Ranges ? *r.Ranges : hanrept::HanReptReportText{},
                                       d.CostSettings.maintenanceOn(), kind);
    });
    builders_.setBuilder(2, [requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        const reports::ReportRequest r = requestOf(2, args);
        return reports::PrintSenteiJyouken(report, r.Sentei ? *r.Sentei : reports::SenteiContext{});
    });
    builders_.setBuilder(4, [requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        const reports::ReportRequest r = requestOf(4, args);
        int16_t scale = args.ReportScale;
        int16_t withDays = r.Variant;
        return reports::PrintCostList(report, r.CostList ? *r.CostList : reports::CostListContext{}, scale,
                                      withDays);
    });
    builders_.setBuilder(5, [&d](Vireolib80::Report& report, const reports::BuildArgs&) {
        return reports::PrintSuuryouSheets(report, d.SuuryouReport);
    });
    builders_.setBuilder(6, [&d, requestOf](Vireolib80::Report& report, const reports::BuildArgs& args) {
        int16_t header = requestOf(6, args).HeaderType;
        return reports::PrintSuuryouIchiran(report, d.SuuryouReport, header);
    });
    // The Word documents write from the request each output was handed.
    wordOut_.Writers() = reports::ProgramWordWriters(d);

    // ---- The engines' own reports: the anchor design calculation (printed, previewed or in
    // Word), the cost sheet of a work kind and the reaction-body report (previewed, with print,
    // PDF and Word), over the window on top.
    Windows* w = &windows_;
    std::weak_ptr<bool> alive = alive_;
    Ostrel16::AncCalc::SetReportHandler([w, alive](const Ostrel16::AncCalc& engine, const AncDesignRecord& record,
                                                   int16_t spec, const std::vector<double>& lengths, int16_t output) {
        if (!alive.expired())
            w->engineReport(reports::AnchorDesignSheet(engine, record, spec, lengths), output);
    });
    Design* design = &d;
    Ostrel16::AncDB::SetReportHandler(
        [w, alive, design](const Ostrel16::GaisanTable& table, const Ostrel16::GaisanResult& result, int workKind) {
            // While the single anchor calculation runs, its result screens show what it priced.
            if (alive.expired() || (design->AncEngine && design->AncEngine->Run().running()))
                return;
            w->engineReport(reports::CostDetailSheet(table, result, workKind), reports::kEngineOutputPreview);
        });
    Pavek16::HanCalc::SetReportHandler(
        [w, alive](const HanDesignRecord& record, const QString& name, const Pavek16::HanReportInfo& report) {
            if (!alive.expired())
                w->engineReport(reports::ReactionBodySheet(record, name, report), reports::kEngineOutputPreview);
        });
}

outputs::Outcome Session::ExportComparison(results::HikakuForm& form, const hikaku::ProposalPicture& picture,
                                           const hikaku::CostTableSource& cost)
{
    outputCancel_.reset();
    hikaku::ExportHooks hooks;
    hooks.chooseFile = [this] {
        const QString start = QDir(QDir::homePath()).filePath(QStringLiteral("比較表.xlsx"));
        QString path = windows_.askSavePath(QStringLiteral("名前を付けて保存"), start,
                                            QStringLiteral("Excelファイル (*.xlsx)"));
        if (!path.isEmpty() && QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0)
            path += QStringLiteral(".xlsx");
        return path;
    };
    hooks.picture = picture;
    hooks.cost = cost;
    hooks.cancelled = [this] {
        windows_.letEventsRun();
        return outputCancel_.requested();
    };
    bool waiting = false;
    hooks.started = [this, &waiting] {
        windows_.setHourglass(true);
        windows_.showWait(outputCancel_);
        windows_.setWaitMessage(QStringLiteral("比較表を作成しています。"));
        waiting = true;
    };
    hooks.progress = [this](int done, int total) { windows_.setWaitProgress(done, total); };
    hooks.finished = [this, &waiting] {
        if (!waiting)
            return;
        waiting = false;
        windows_.closeWait();
        windows_.setHourglass(false);
    };
    outputs::Outcome result = outputs::Outcome::Failed;
    try {
        result = hikaku::ExportComparison(d_, form, hooks);
    } catch (...) {
        hooks.finished();
        outputCancel_.reset();
        throw;
    }
    outputCancel_.reset();
    windows_.raiseTopWindow();
    return result;
}

} // namespace session
