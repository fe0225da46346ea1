#include "shell/ui/programreports.h"

#include "model/design.h"
#include "session/session.h"

// The engines' own reports.
#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"
#include "engines/cost/ancdb.h"
#include "engines/reaction/hancalc.h"
#include "reports/enginereports.h"
#include "reports/ui/enginereportsui.h"

namespace shellui {

void InstallReports(Design& d, session::Session& session)
{
    // The reports of the program's own forms read the contexts the session gathers.
    session.InstallReports();
    // ---- The engines' own reports: the anchor design calculation (print, preview, Word), the
    // cost sheet of a work kind and the reaction-body report (previewed, with print, PDF and
    // Word), all on the program's Word frame.
    reports::EngineReports().setWordOut(&session.WordOut());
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
