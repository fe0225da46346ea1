#pragma once
// The workbook of the result list: one A3 landscape sheet with the title, four header rows
// and one row a result pattern, in the grid's order, with a number format per column, hairline
// rules and fixed widths. The construction-days and maintenance columns appear only when the
// cost settings work them out (24, 23, 21 or 20 columns). The workbook goes to a per-user
// temporary folder, a notice names it and offers to open it in the desktop's spreadsheet
// program; the user saves it there.
#include "platform/outputs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kekkaxlsx {

// What the sheet shows: the result grid's texts as displayed, and the settings that shape it.
struct ResultListTable {
    QString title = QStringLiteral("アンカー配置別概算工事費一覧表");
    // One entry a displayed row, in the grid's order; rows[i][c] is the text of grid column c
    // (1 to 31; a short row counts as empty texts).
    std::vector<QStringList> rows;
    int checkedRow = 0;          // displayed row number (from 1) whose check box is on; 0 none
    bool constructionDays = true; // the cost settings work out construction days
    bool maintenance = true;      // the cost settings work out the maintenance cost
    int hanType = 0;              // reaction-body type (1 to ...; below 1 none): the quantity unit

    QString text(int row, int gridColumn) const;
};

enum class Align { Left, Centre, Right };

// One header cell of rows 3 to 6 with its own edges (hairline).
struct HeaderCell {
    QString text;
    bool centreAcross = false; // centred across the neighbouring cells that share this
    bool top = false;          // the rule above the cell
    bool left = false;
    bool right = false;
};

// One column of the sheet as written.
struct ListColumn {
    char letter = 'A';        // the column's letter in the full 24-column sheet
    int gridColumn = 0;       // the grid column of its data; 0 the running number, -1 the "☆" mark
    HeaderCell head[4];       // rows 3 to 6
    QString numberFormat;     // empty: the data stay text
    Align align = Align::Right;
    double width = 9;
    int ruleFrom = 0;         // the right-hand rule runs from this row down (0: none)
};

// The columns of the sheet for the cost settings, after the columns that the settings leave
// out are removed and the edges that close the header groups again are set.
std::vector<ListColumn> listColumns(bool constructionDays, bool maintenance, int hanType);

// The S6 unit text of the reaction-body quantity by reaction-body type.
QString quantityUnit(int hanType);

// Writes the workbook to `path` through the one workbook save (complete, or no file when it
// fails or is cancelled; an older file stays then). `cancelled` is asked after every row and
// once after the rules.
outputs::Outcome writeResultList(const ResultListTable& table, const QString& path, QString* error,
                        const std::function<bool()>& cancelled = {});
// The same, stopped once the feedback's cancel is requested (asked at the same places, each
// answer a step of its progress).
outputs::Outcome writeResultList(const ResultListTable& table, const QString& path, QString* error,
                                 outputs::Feedback& feedback);

// The export of the button: the workbook in a new per-user temporary folder, then the notice
// that names it and offers to open it. One run of `feedback`: its wait window shows the rows
// written and offers キャンセル, and goes before any message. Failures show a message (the
// feedback keeps it); a cancel shows none and leaves no file.
struct ExportResult {
    outputs::Outcome written = outputs::Outcome::Failed;
    QString path; // the workbook written (empty when none)
};
ExportResult exportResultList(const ResultListTable& table, outputs::Feedback& feedback);

} // namespace kekkaxlsx
