#pragma once
// The reaction-body installation-range report of a pattern: the printed page (report type 1 of
// the print preview, basPreview.PrintSettiHani, forms "設置範囲N.vfm" / "設置範囲N_1.vfm") and
// the Word document (basWordOut.WriteSettiHani, templates "設置範囲N.doc" / "設置範囲N_1.doc"),
// both from the texts of HanReportStr that the reaction-body range window wrote.
#include "design/hanreportstr.h"
#include "reports/reportapi.h"

#include <cstdint>

namespace word {
class Builder;
}

namespace reports {

// Builds the page of report kind 1 to 4 from Start to End; returns 1. `maintenanceFlag` is the
// maintenance-cost flag of the cost settings (-1 on).
int16_t PrintSettiHani(Vireolib80::ReportApi& report, const hanrept::HanReportStrRecord& s, int16_t maintenanceFlag,
                       int16_t& kind);
// The page writer of Word output mode 3.
void WriteSettiHani(word::Builder& b, const hanrept::HanReportStrRecord& s, int16_t maintenanceFlag, int16_t& kind);

} // namespace reports
