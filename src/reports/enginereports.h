#pragma once
// The engines' own reports: the anchor design calculation of one tendon specification
// (AncCalc::PrintAnchorReport), the cost sheet of one work kind (AncDB::Calc) and the
// reaction-body check report of a range (HanCalc::PrintReport).
//
// Each report is first made into a sheet (`EngineSheet`): the texts of its heading and its lines,
// every number the engine's own value formatted for print, nothing computed again. One sheet
// goes on paper through its report form (`PrintEngineSheet`, the builder the preview runs) and
// into Word through its template (`WriteEngineSheet`, the page writer the Word frame runs), so
// the printed, previewed, PDF and Word outputs show the same texts.
//
// The forms and templates lie in the program folder's "TelvorData/Form/": one form file per
// report with the parts "表題" (the heading), "表頭" (the column heads, drawn again at the top
// of every page), the line parts and "頁" (the page number); one Word template per report
// whose heading placeholders are the heading's field names and whose one table has its
// template row at the row `EngineSheet::wordFirstRow` names.
#include "reports/previewlogic.h"
#include "reports/vireolib.h"

#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisantable.h"
#include "engines/reaction/hanreportinfo.h"
#include "records/designrecords.h"
#include "records/gaisanrecords.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace word {
class Builder;
}

namespace reports {

using SheetFields = std::vector<std::pair<QString, QString>>;

// One line of a sheet: the form part it is drawn with and its fields, in the order of the
// Word table's columns (a line with fewer fields leaves the later columns empty).
struct SheetLine {
    QString part;
    SheetFields fields;
    // The text of a field (empty when the line has none of that name).
    QString field(const QString& name) const;
};

struct EngineSheet {
    QString title;          // names the print job, the PDF and the Word file
    QString form;           // form file name ("アンカー設計計算書.vfm")
    QString wordTemplate;   // template name as the Word output asks for it ("….doc")
    int32_t wordColumns = 0;  // columns of the template's table
    int32_t wordFirstRow = 2; // the template row of the table (1-based)
    int16_t tate = -1;      // -1 portrait, 0 landscape
    bool pageNumbers = false;
    SheetFields heading;    // fields of the part "表題" and placeholders of the template
    double titleHeight = 4500; // height of the part "表題" in its form (twips)
    std::vector<SheetLine> lines;
    // Why the engine had nothing to report (the sheet has no lines then); empty when made.
    QString error;

    bool ok() const { return error.isEmpty(); }
    // Every text of the sheet, heading first (for searches and tests).
    QStringList texts() const;
};

// Part names of the forms.
inline const QString kPartTitle = QStringLiteral("表題");
inline const QString kPartColumnHead = QStringLiteral("表頭");
inline const QString kPartPageNo = QStringLiteral("頁");

// ---- the sheets ----

// The anchor design calculation of specification `spec` (1 to the engine's ResultCount) of the
// engine's last case: the conditions of the record, Td, the tendon check, the bond lengths of
// the engine's result and the anchor lengths of the rows (`lengths`: one entry per row in row
// order; entries after the last positive one are no rows).
EngineSheet AnchorDesignSheet(const Ostrel16::AncCalc& engine, const AncDesignRecord& record, int16_t spec,
                              const std::vector<double>& lengths);

// The cost sheet of work kind 0 (anchor work), 1 (reaction-body work) or 2 (maintenance): the
// line items of the kind's group of the cost table and the total of the result.
EngineSheet CostDetailSheet(const Ostrel16::GaisanTable& table, const Ostrel16::GaisanResult& result, int workKind);

// The reaction-body report of a range: the heading texts the program handed over, the name
// text, the section or product found and every check item with its demand, limit and verdict.
EngineSheet ReactionBodySheet(const HanDesignRecord& record, const QString& name, const Pavek16::HanReportInfo& report);

// ---- output ----

// The folder of the engine report forms and Word templates: <program folder>/TelvorData/Form/.
QString EngineFormFolder();

// The preview's builder of a sheet: writes the whole report from Start to End on the library
// (forms from `formFolder`) and returns its page count. A missing form, part or field raises
// the library's error naming it; a sheet the engine could not make raises its error.
int16_t PrintEngineSheet(Vireolib80::Report& report, const EngineSheet& sheet, const QString& formFolder);

// Builds the sheet on a fresh library: its pages, or the message naming what failed; a failed
// build never yields pages.
BuiltReport BuildEngineSheet(const EngineSheet& sheet, const QString& formFolder);

// The Word page writer of a sheet: its template from `templateFolder`, the heading placeholders
// and the table filled line by line, then the page set-up (A4 portrait, page numbers when the
// sheet prints them). Failures are the builder's errors, naming the step.
void WriteEngineSheet(word::Builder& b, const EngineSheet& sheet, const QString& templateFolder);

} // namespace reports
