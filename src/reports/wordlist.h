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

class clsAnchorList;

// The page writer of Word output mode 1 (the list): `withDays` 0 amounts only, otherwise with
// construction days; `listPages` the page count of the frame; `hanName` the reaction-body
// product name without brackets. A row that cannot be written fails with a message naming it.
void WriteAnchorList(word::Builder& b, const CostListContext& c, int16_t withDays, int32_t listPages,
                     const QString& hanName);

// The title template of the list with its row layout (clsAnchorList::UseFileFlg) and the
// number of items a row hands to the table fill: by the reaction-body type code of the design
// record (6 and above bought products, 5 the continuous plate, any other the site-built
// bodies), the maintenance-cost flag (-1: the template with its column) and withDays (not 0:
// the template with construction days).
struct AnchorListTitle {
    QString name;    // "List_Title_Genba0_Day.doc" …
    int32_t layout;  // 1, 2, 4 or 5, 6, 7
    int32_t columns; // 19, 17 or 18
};
AnchorListTitle AnchorListTitleOf(int16_t hanTypeCode, int16_t maintenanceFlag, int16_t withDays);

// The header page's placeholders (the template "List_Header.doc" appended last).
void WriteListHeader(word::Builder& b, const CostListContext& c);
// The unit and heading placeholders of the title part appended last, by the reaction-body
// engine's type number.
void SetListUnits(word::Builder& b, int16_t hanEngineType);
// Fills `row` from the result list's row `gridRow` (0-based; it prints as number gridRow + 1).
// A value the list holds as a filler prints "-". Raises vb::VbError naming the row when the
// reaction-body sizes of a site-built body (columns 20 and 21) are not numbers.
void SetAnchorListRow(clsAnchorList& row, const CostListContext& c, int32_t gridRow, int16_t withDays);
// The reaction-body name of the title part appended last: the name and the product's type suffix.
void SetListHanryokuName(word::Builder& b, const QString& hanName, const QString& nijiTypeName);

} // namespace reports
