#pragma once
// The Word anchor list (basWordOut.WriteAnchorList): the header page of the design conditions,
// then the cost list of the result patterns, 10 rows on the first page and 25 on every later
// one, in the template family of the reaction body, on A4 landscape.
#include "reports/reportcontexts.h"

#include <QString>

#include <cstdint>

namespace word {
class Builder;
}

namespace reports {

// The page writer of Word output mode 1 (the list): `withDays` 0 amounts only, otherwise with
// construction days; `listPages` the page count of the frame; `hanName` the reaction-body
// product name without brackets. A row that cannot be written fails with a message naming it.
void WriteAnchorList(word::Builder& b, const CostListContext& c, int16_t withDays, int32_t listPages,
                     const QString& hanName);

} // namespace reports
