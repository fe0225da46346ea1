/*
 * Bodies that do nothing for members of the windows interface: each returns at once, and those
 * with a result answer null, zero or an empty string.
 */
#include "session/windows.h"

namespace session {

void Windows::openResultList(int16_t) {}
void Windows::showStatusExplanation() {}
void Windows::writeResultExchange(int16_t) {}
void Windows::briefReport(int) {}
void Windows::briefReportWord() {}
void Windows::coordinateTables(int) {}
void Windows::exportCad() {}

// Null whatever the argument, so a caller must test the pointer before using it.
const layout::CaseWork* Windows::drawResult(int16_t) { return nullptr; }
void Windows::setHourglass(bool) {}
// Answers 0 and leaves the referenced argument as the caller set it.
int16_t Windows::soilClasses(int16_t&) { return 0; }
void Windows::showRangeDetail(int16_t, hanrept::DetailSource&) {}
void Windows::showComparison(results::KekkaForm&) {}
void Windows::showPreview(int16_t, const reports::ReportRequest&) {}
void Windows::printNow(const reports::ReportRequest&) {}
void Windows::enableTopWindow(bool) {}
void Windows::showWait(outputs::Cancel&) {}
void Windows::closeWait() {}
void Windows::raiseTopWindow() {}
void Windows::setWaitMessage(const QString&) {}
void Windows::setWaitProgress(int, int) {}
void Windows::letEventsRun() {}
// The empty path reads as a cancelled dialog.
QString Windows::askSavePath(const QString&, const QString&, const QString&) { return {}; }
void Windows::engineReport(const reports::EngineSheet&, int16_t) {}

} // namespace session
