#pragma once
// The program's printed and Word outputs in one place: the session's builders by report type,
// Word page writers and engine report handlers (session::Session::InstallReports), and the
// engines' reports in Word on the session's Word output. InstallReports fills them once at the
// start.
class Design;

namespace session {
class Session;
}

namespace shellui {

// Registers every builder, Word page writer and engine report handler of the program on the
// design and the session. Called once at the start; calling it again replaces the registrations.
void InstallReports(Design& d, session::Session& session);

} // namespace shellui
