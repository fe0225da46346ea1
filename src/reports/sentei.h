#pragma once
// The anchor selection conditions: the printed page (report type 2 of the print preview,
// basPreview.PrintSenteiJyouken, form "選定条件.vfm") and its Word pages
// (basWordOut.WriteSenteiJyouken): which checks of groups 1, 2, 3 and 5 are on, and the list of
// registered tendons.
//
// Each group's part (and template) carries a fixed number of captioned checks
// (SenteiCheckCount). A flag set beyond them still chooses the group's part, never ticks a
// caption that is not its own, and is named in the part's "CheckOther" field (placeholder
// "#CheckOther#") by its number, so a project file with more flags than the form shows prints
// whole and true.
//
// The tendon list takes the part for its count: up to 17 "一覧17", 18 to 30 "一覧30", 31 and
// more "一覧33" (the record holds 33 entries; no more are ever listed).
#include "reports/reportapi.h"
#include "reports/reportcontexts.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace word {
class Builder;
}

namespace reports {

// The captioned checks that the part and template of group slot `slot` (0 to 3: groups 1, 2,
// 3 and 5) carry.
int SenteiCheckCount(size_t slot);
// The part (and template) name of group slot `slot`: "1", "2", "3", "5".
QString SenteiGroupName(size_t slot);
// The text of a part's CheckOther field for the flags set beyond the first `carried`; empty
// when there are none.
QString SenteiOtherChecks(const std::vector<bool>& flags, int carried);
// The list part for `tendonCount` entries: "一覧17", "一覧30" or "一覧33".
QString SenteiListPart(int tendonCount);
// The tendon entries listed: from the first, while within the count and the record's entries,
// up to the first empty entry (method 0).
int SenteiListedTendons(const SenteiContext& c);
// "・" name " [" second name "]".
QString SenteiTendonText(const SenteiTendon& t);

// Builds the one page from Start to End; returns 1.
int16_t PrintSenteiJyouken(Vireolib80::ReportApi& report, const SenteiContext& c);
// Draws the page: the heading, the four groups and the tendon list; returns 1.
int16_t PrintSenteiJyoukenPage(Vireolib80::ReportApi& report, const SenteiContext& c);

// The page writer of Word output mode 1 (the selection conditions): nothing when the builder's
// Status is 3; the pages, then Finalize, page numbers when PrintPageNo is -1, and A4 portrait.
void WriteSenteiJyouken(word::Builder& b, const SenteiContext& c);
// The templates and their placeholders. A placeholder that the template appended for it does
// not hold raises an error naming both (a damaged installation), never a tick elsewhere.
void WriteSenteiPages(word::Builder& b, const SenteiContext& c);

} // namespace reports
