#pragma once
// The anchor selection conditions: the printed page (report type 2 of the print preview,
// basPreview.PrintSenteiJyouken, form "選定条件.vfm") and its Word pages
// (basWordOut.WriteSenteiJyouken): which checks of groups 1, 2, 3 and 5 are on, and the list of
// registered tendons.
#include "reports/reportapi.h"
#include "reports/reportcontexts.h"

#include <cstdint>

namespace word {
class Builder;
}

namespace reports {

// Builds the one page from Start to End; returns 1.
int16_t PrintSenteiJyouken(Vireolib80::ReportApi& report, const SenteiContext& c);
// The page writer of Word output mode 1 (the selection conditions).
void WriteSenteiJyouken(word::Builder& b, const SenteiContext& c);

} // namespace reports
