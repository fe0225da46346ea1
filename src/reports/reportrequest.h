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
//
// The Word documents take the same request: the anchor list a cost list (variant 1 with
// construction days) and the reaction-body name of its title, the selection conditions a
// Sentei context, the installation ranges the range texts (variant the layout code) and the
// brief report its values with the result pane's inputs and the section picture (BriefWord).
#include "design/hanreportstr.h"
#include "model/commands.h"
#include "reports/briefreport.h"
#include "reports/reportcontexts.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>

namespace word {

// The inputs of the brief report handed over by the section window: values 0 to 8 of its
// result pane and the two cells of its summary grid (column 3, rows 1 and 2).
struct KaniReportInputs {
    std::array<QVariant, 9> values;
    QString summaryAngle;
    QString summaryMethod;
    // The section drawing as a picture file, made by the caller for this output and removed
    // by it afterwards.
    QString picturePath;
};

} // namespace word

namespace reports {

struct ReportRequest {
    commands::ReportType ReportType = commands::ReportType::Brief;
    int16_t Variant = 0;    // Rept_Num
    int16_t HeaderType = 0; // type 6
    std::optional<KaniScreenValues> Brief;
    std::optional<hanrept::HanReptReportText> Ranges;
    std::optional<SenteiContext> Sentei;
    std::optional<CostListContext> CostList;
    // The Word anchor list: the reaction-body product name of its title, without brackets.
    QString HanName;
    // The Word brief report: the result pane's values and the section picture.
    std::optional<word::KaniReportInputs> BriefWord;
    int16_t PrintPageNo = 0; // -1: page numbers (the coordinate tables)
};

} // namespace reports
