#pragma once
// A report as it is asked for: its type (0 to 6), its variant and header, and the context its
// builder reads, gathered by the caller when the report is asked for. The builder reads the
// request and nothing a window filled; a context left empty is one the type does not read (or,
// for the brief report, one that could not be gathered: its builder then refuses).
//
// type 0 the brief design report: Brief; 1 the installation ranges: Ranges (variant the layout
// code); 2 the selection conditions: Sentei; 3 the coordinate tables: PrintPageNo; 4 the cost
// list: CostList (variant 1 with construction days); 5 and 6 the quantity sheets and list from
// the design (header the list's header type).
#include "design/hanreportstr.h"
#include "reports/briefreport.h"
#include "reports/reportcontexts.h"

#include <cstdint>
#include <optional>

namespace reports {

struct ReportRequest {
    int16_t ReportType = 0;
    int16_t Variant = 0;    // Rept_Num
    int16_t HeaderType = 0; // type 6
    std::optional<KaniScreenValues> Brief;
    std::optional<hanrept::HanReptReportText> Ranges;
    std::optional<SenteiContext> Sentei;
    std::optional<CostListContext> CostList;
    int16_t PrintPageNo = 0; // -1: page numbers (the coordinate tables)
};

} // namespace reports
