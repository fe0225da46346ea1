#pragma once
// The quantity reports of the last quantity run (Design::SuuryouReport): the calculation
// sheets (report type 5, basPreview.PrintSuuryouSheets: the summary, one sheet per anchor
// type and the aggregate, each table marked IsPrint -1, on a grid of 31 row slots per page)
// and the quantity list (report type 6, basPreview.PrintSuuryouIchiran: the anchor types 14
// columns to a block, the last block with the total column).
#include "model/design.h"
#include "reports/reportapi.h"

#include <QString>

#include <cstdint>

namespace reports {

// Builds the sheets from Start to End and returns the page count (0 when no table is marked).
// A step that fails shows the overflow warning and the build goes on with the next step.
int16_t PrintSuuryouSheets(Vireolib80::ReportApi& report, const Design::SuuryouReportTables& t);
// Builds the list from Start to End and returns the page count; `headerType` 0 heads the
// columns with the anchor length, any other value with the total (tendon) length.
int16_t PrintSuuryouIchiran(Vireolib80::ReportApi& report, const Design::SuuryouReportTables& t,
                            int16_t& headerType);
// The byte count of a text in the Japanese ANSI code page (CP932).
int32_t GetAnsiLenB(const QString& text);
// The loss-rate remark as printed: "ロス率    " and the text from its last "K=", or the text
// unchanged when it holds no "K=".
QString GetLossRituText(const QString& text);

} // namespace reports
