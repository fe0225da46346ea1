#include "shell/ui/programreports.h"

#include "model/design.h"
#include "platform/vberror.h"
#include "reports/costlist.h"
#include "reports/reportcontexts.h"
#include "reports/sentei.h"
#include "reports/settihani.h"
#include "reports/suuryoureports.h"
#include "reports/wordkani.h"
#include "reports/wordlist.h"
#include "reports/zahyou.h"
#include "shell/program.h"

// The engines' own reports.
#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"
#include "engines/cost/ancdb.h"
#include "engines/reaction/hancalc.h"
#include "reports/enginereports.h"
#include "reports/ui/enginereportsui.h"

namespace shellui {

reports::BuilderTable& ReportBuilders()
{
    static reports::BuilderTable table;
    return table;
}

word::WordOut& ProgramWordOut()
{
    static word::WordOut out(word::objWordBuilder(), {});
    return out;
}

std::vector<std::vector<QString>>& ProgramKekkaGridText()
{
    static std::vector<std::vector<QString>> table;
    return table;
}

std::function<reports::KaniScreenValues()>& KaniScreenSource()
{
    static std::function<reports::KaniScreenValues()> source;
    return source;
}

// ---- the brief design report ----
namespace {
// The section screen's values for the brief design report, with the program's print options.
reports::KaniScreenValues kaniScreen()
{
    if (!KaniScreenSource())
        vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basPreview.PrintKaniReport"),
                  QStringLiteral("簡易報告書に載せる断面入力画面の結果が渡されていません。"));
    reports::KaniScreenValues s = KaniScreenSource()();
    const shell::ProgramState& state = shell::programState();
    s.PrintPageNo = state.PrintPageNo;
    s.PrinterHasMTExtra = state.PrinterHasMTExtra;
    s.PrinterHasTimes = state.PrinterHasTimes;
    return s;
}
} // namespace
// ---- end of the brief design report ----

void InstallReports(Design& d)
{
    // ---- the brief design report (type 0) and its Word page writer ----
    ReportBuilders().setBuilder(0, [&d](Vireolib80::Report& report, const reports::BuildArgs& args) {
        const reports::KaniScreenValues s = kaniScreen();
        int16_t zoom = args.ReportScale;
        return reports::PrintKaniReport(report, zoom, d, s);
    });
    ProgramWordOut().Writers().briefReport = [&d](word::Builder& b, const word::KaniReportInputs& inputs) {
        const reports::KaniScreenValues s = kaniScreen();
        reports::WriteKaniReport(b, d, inputs, s.Stage, s.PrintPageNo);
    };
    // ---- end of the brief design report ----
    // --- The coordinate tables (type 3): basZahyou.PrintZahyouTable with the page-number setting
    // as it is when the report is built. ---
    ReportBuilders().setBuilder(3, [&d](Vireolib80::Report& report, const reports::BuildArgs&) {
        return basZahyou::PrintZahyouTable(report, d, shell::programState().PrintPageNo);
    });
    // --- end of the coordinate tables ---
    // ---- The list and range reports (types 1, 2, 4, 5 and 6) and their Word page writers: each
    // reads a context gathered when it is asked for, with the page-number setting of that moment.
    ReportBuilders().setBuilder(1, [&d](Vireolib80::Report& report, const reports::BuildArgs& args) {
        int16_t kind = args.Rept_Num;
        return reports::PrintSettiHani(report, hanrept::HanReportStr(), d.CostSettings.maintenanceOn(), kind);
    });
    ReportBuilders().setBuilder(2, [&d](Vireolib80::Report& report, const reports::BuildArgs&) {
        return reports::PrintSenteiJyouken(report, reports::MakeSenteiContext(d, shell::programState().PrintPageNo));
    });
    ReportBuilders().setBuilder(4, [&d](Vireolib80::Report& report, const reports::BuildArgs& args) {
        const reports::CostListContext c =
            reports::MakeCostListContext(d, ProgramKekkaGridText(), shell::programState().PrintPageNo);
        int16_t scale = args.ReportScale;
        int16_t withDays = args.Rept_Num;
        return reports::PrintCostList(report, c, scale, withDays);
    });
    ReportBuilders().setBuilder(5, [&d](Vireolib80::Report& report, const reports::BuildArgs&) {
        return reports::PrintSuuryouSheets(report, d.SuuryouReport);
    });
    ReportBuilders().setBuilder(6, [&d](Vireolib80::Report& report, const reports::BuildArgs& args) {
        int16_t header = args.HeaderType;
        return reports::PrintSuuryouIchiran(report, d.SuuryouReport, header);
    });
    ProgramWordOut().Writers().anchorList = [&d](word::Builder& b, int16_t withDays, int32_t listPages,
                                                 const QString& hanName) {
        const reports::CostListContext c =
            reports::MakeCostListContext(d, ProgramKekkaGridText(), shell::programState().PrintPageNo);
        reports::WriteAnchorList(b, c, withDays, listPages, hanName);
    };
    ProgramWordOut().Writers().selectionConditions = [&d](word::Builder& b) {
        reports::WriteSenteiJyouken(b, reports::MakeSenteiContext(d, shell::programState().PrintPageNo));
    };
    ProgramWordOut().Writers().installationRange = [&d](word::Builder& b, int16_t kind) {
        reports::WriteSettiHani(b, hanrept::HanReportStr(), d.CostSettings.maintenanceOn(), kind);
    };
    // ---- end of the list and range reports
    // ---- The engines' own reports: the anchor design calculation (print, preview, Word), the
    // cost sheet of a work kind and the reaction-body report (previewed, with print, PDF and
    // Word), all on the program's Word frame.
    reports::EngineReports().setWordOut(&ProgramWordOut());
    Ostrel16::AncCalc::SetReportHandler([](const Ostrel16::AncCalc& engine, const AncDesignRecord& record,
                                           int16_t spec, const std::vector<double>& lengths, int16_t output) {
        reports::EngineReports().Output(reports::AnchorDesignSheet(engine, record, spec, lengths), output);
    });
    Design* design = &d;
    Ostrel16::AncDB::SetReportHandler(
        [design](const Ostrel16::GaisanTable& table, const Ostrel16::GaisanResult& result, int workKind) {
            // While the single anchor calculation runs, its result screens show what it priced.
            if (design->AncEngine && design->AncEngine->Run().running())
                return;
            reports::EngineReports().Preview(reports::CostDetailSheet(table, result, workKind));
        });
    Pavek16::HanCalc::SetReportHandler(
        [](const HanDesignRecord& record, const QString& name, const Pavek16::HanReportInfo& report) {
            reports::EngineReports().Preview(reports::ReactionBodySheet(record, name, report));
        });
    // ---- end of the engines' own reports
}

} // namespace shellui
