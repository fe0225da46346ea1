#pragma once
// The reaction-body installation-range report of a pattern: the printed page (report type 1 of
// the print preview, basPreview.PrintSettiHani, forms "設置範囲N.vfm" / "設置範囲N_1.vfm") and
// the Word document (basWordOut.WriteSettiHani, templates "設置範囲N.doc" / "設置範囲N_1.doc"),
// both from the texts of HanReportStr that the reaction-body range window wrote. The texts are
// printed as they stand; every range that carries anchors is listed under its own number.
#include "design/hanreportstr.h"
#include "reports/reportapi.h"

#include <QString>

#include <cstdint>

namespace word {
class Builder;
}

namespace reports {

// Builds the page of report kind 1 to 4 from Start to End; returns 1. A kind outside 1 to 4
// sets the report up and starts no form. `maintenanceFlag` is the maintenance-cost flag of
// the cost settings (-1 on).
int16_t PrintSettiHani(Vireolib80::ReportApi& report, const hanrept::HanReptReportText& s, int16_t maintenanceFlag,
                       int16_t& kind);
// The page of one kind: Start, the header, the ranges, the totals, DrawForm, NewPage, End.
void PrintSettiHani1(Vireolib80::ReportApi& report, const hanrept::HanReptReportText& s, int16_t maintenanceFlag);
void PrintSettiHani2(Vireolib80::ReportApi& report, const hanrept::HanReptReportText& s, int16_t maintenanceFlag);
void PrintSettiHani3(Vireolib80::ReportApi& report, const hanrept::HanReptReportText& s, int16_t maintenanceFlag);
void PrintSettiHani4(Vireolib80::ReportApi& report, const hanrept::HanReptReportText& s, int16_t maintenanceFlag);

// The page writer of Word output mode 3: the template folder, the template of the kind with
// its placeholders replaced, Finalize(1) (also for a kind outside 1 to 4, which appends
// nothing).
void WriteSettiHani(word::Builder& b, const hanrept::HanReptReportText& s, int16_t maintenanceFlag, int16_t& kind);
void WriteSettiHani1(word::Builder& b, const hanrept::HanReptReportText& s, int16_t maintenanceFlag);
void WriteSettiHani2(word::Builder& b, const hanrept::HanReptReportText& s, int16_t maintenanceFlag);
void WriteSettiHani3(word::Builder& b, const hanrept::HanReptReportText& s, int16_t maintenanceFlag);
void WriteSettiHani4(word::Builder& b, const hanrept::HanReptReportText& s, int16_t maintenanceFlag);

// The form (without ".vfm") or template (without ".doc") of a kind: "設置範囲N", and
// "設置範囲N_1" when the maintenance cost is off.
QString SettiHaniFormName(int16_t kind, int16_t maintenanceFlag);
// The texts of the attachment-angle limit line around the limit: the printed one with a
// full-width equals sign, the Word one with "=".
QString SettiHaniLimitText(const QString& limit);
QString SettiHaniWordLimitText(const QString& limit);
// The note of kind 3 when the reaction bodies are set at 45°.
QString SettiHaniSemiSquerNote();

} // namespace reports
