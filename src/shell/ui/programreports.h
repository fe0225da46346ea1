#pragma once
// The program's printed and Word outputs in one place: the session's builders by report type
// and Word page writers (session::Session::InstallReports). InstallReports fills them once at
// the start; the engines' reports reach the session through the engines' screens, which
// ProgramWindows installs with the session's outputs of them (session::Session::EngineReports),
// and go out through the output ProgramWindows owns, on the session's Word output.
class Design;

namespace session {
class Session;
}

namespace shellui {

// Registers every builder and Word page writer of the program on the design and the session. Called once at the start; calling it again replaces the registrations.
void InstallReports(Design& d, session::Session& session);

} // namespace shellui
