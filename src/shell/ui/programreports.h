#pragma once
// The program's printed and Word outputs in one place: the print preview's builders by report
// type, the one Word output frame with its page writers, the engines' report handlers, and the
// values the brief design report reads of the section screen. InstallReports fills them once
// at the start; the windows reach them through the accessors below.
#include "reports/briefreport.h"
#include "reports/previewlogic.h"
#include "reports/wordout.h"

#include <QString>

#include <functional>
#include <vector>

struct Design;

namespace shellui {

// The builders of the print preview (report types 0 to 6).
reports::BuilderTable& ReportBuilders();
// basWordOut: the program's Word output frame on the program's one builder.
word::WordOut& ProgramWordOut();
// Where the brief design report (report type 0) reads the section screen at the moment it is
// built; set by the section screen. Unset: the report refuses with a message.
std::function<reports::KaniScreenValues()>& KaniScreenSource();

// KekkaGridText: the result list's text table (column, row) as the result window last filled
// it for an output; the cost list and the Word anchor list read it.
std::vector<std::vector<QString>>& ProgramKekkaGridText();

// Registers every builder, Word page writer and engine report handler of the program on the
// design. Called once at the start; calling it again replaces the registrations.
void InstallReports(Design& d);

} // namespace shellui
