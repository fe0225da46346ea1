#pragma once
// The cost list of the result patterns (report type 4 of the print preview,
// basPreview.PrintCostList): a header of the design conditions on page 1, then one row per
// pattern in the order of the result list, 10 rows on page 1 and 25 on every later page, in
// the form family of the reaction body, with or without construction days.
#include "reports/reportapi.h"
#include "reports/reportcontexts.h"

#include <cstdint>

namespace reports {

// Builds the whole report from Start to End and returns its page count. `reportScale`
// (percent) scales the vertical steps; `withDays` 0 amounts only, any other value with
// construction days. The rows print the result list's texts as shown; a filler of an unset
// value prints "-". An error of the report library passes to the caller at once (the library
// then holds a failed report without pages); no row is ever left out silently.
int16_t PrintCostList(Vireolib80::ReportApi& report, const CostListContext& c, int16_t& reportScale,
                      int16_t& withDays);
// The page count for n patterns: 1 up to 10, then one more for every started 25.
int16_t CostListPageCount(int32_t patterns);

} // namespace reports
