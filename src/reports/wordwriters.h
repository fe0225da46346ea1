#pragma once
// The program's Word page writers: each writes its document from the request it is handed (the
// context gathered before the output started) and the design, and reads nothing else. A request
// without the context its document needs fails the output with a message naming it.
#include "reports/wordout.h"

class Design;

namespace reports {

// The writers of the anchor list, the selection conditions, the brief report and the
// installation ranges on the design `d` (which must outlive them).
word::WordPageWriters ProgramWordWriters(const Design& d);

} // namespace reports
