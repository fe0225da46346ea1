#pragma once
// Workbooks made from a template: an .xlsx package read whole into memory, its worksheets
// edited as XML and the package written back in one step. Stands in for the spreadsheet
// program that the comparison sheet was written with: copy a sheet, insert copies of a row,
// write placeholder cells ("#" + key + "#") and plain cells, put pictures at placeholder
// cells and clear the placeholders that stay unused.
//
// Rules the editor keeps (docs/xlsx-output.md):
// - a placeholder is found by the whole text of a cell, first in row order;
// - a written cell keeps its style; texts are written as inline strings, so entries of the
//   shared string table (which copied sheets share) are never changed;
// - row insertion moves the cells, merged ranges, row attributes, drawing anchors, page
//   breaks and the print area below the copied row; formulas are not rewritten (the copies
//   keep the cached values of the original row's formulas);
// - the saved file replaces its target only when complete: a failure or a cancel leaves an
//   older file as it was and no partial file.
// Every failure gives a Japanese message.
#include "platform/outputs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace xlsx {

// The message of a chosen file that cannot be written (open in another program, read-only).
QString fileInUseMessage();

// Points to EMU (the drawing unit of the package): 12 700 a point.
constexpr long long kEmuPerPoint = 12700;

class TemplateBook {
public:
    TemplateBook();
    ~TemplateBook();
    TemplateBook(const TemplateBook&) = delete;
    TemplateBook& operator=(const TemplateBook&) = delete;

    // Reads the template. False with a message when it is missing, unreadable or not a
    // workbook.
    bool open(const QString& path, QString* error);

    // Worksheets, numbered from 1 in the workbook's order.
    int sheetCount() const;
    QString sheetName(int sheet) const;
    bool renameSheet(int sheet, const QString& name, QString* error);

    // Copies worksheet `source` with its drawings (pictures shared with the original) and its
    // print settings and places the copy right after worksheet `after`; the copy is named
    // `name`. Returns the copy's number, 0 with a message on failure.
    int copySheet(int source, int after, const QString& name, QString* error);

    // Inserts `count` copies of row `row` directly below it; the rows below move down.
    // A count of 0 or less changes nothing.
    bool insertRowCopies(int sheet, int row, int count, QString* error);

    // Writes `text` into the placeholder cell "#key#" of the sheet (its whole text). False
    // with a message naming the key when the sheet has no such cell.
    bool setTextAt(int sheet, const QString& key, const QString& text, QString* error);

    // Writes `value` as a number into the placeholder cell "#key#", shown with the number
    // format `format` ("0", "0.00", "#,##0" …) on the cell's own style. False with a message
    // naming the key when the sheet has no such cell.
    bool setNumberAt(int sheet, const QString& key, double value, const QString& format, QString* error);

    // Writes a cell by row and column (from 1). A plain decimal number ("1234", "-12.5")
    // becomes a number cell, so the cell's number format shows it; any other text stays text.
    // An empty text empties the cell (its style stays).
    bool setCell(int sheet, int row, int column, const QString& text, QString* error);

    // Puts the picture with its top-left corner at the placeholder cell "#key#", width ×
    // height points, and empties the placeholder cell. A picture file that does not exist
    // adds nothing and still empties the cell; a file that is not a readable picture, or a
    // missing placeholder, is a failure with a message.
    bool setPictureAt(int sheet, const QString& key, const QString& picture, double widthPt, double heightPt,
                      QString* error);
    // As setPictureAt, the picture given by its bytes (PNG or another readable picture; empty:
    // no picture, the cell is only emptied); `label` names it in a message.
    bool setPictureDataAt(int sheet, const QString& key, const QByteArray& picture, const QString& label,
                          double widthPt, double heightPt, QString* error);
    // As setPictureAt, the picture at `percent` of its own size (its resolution, else 96 dpi).
    bool setPictureScaledAt(int sheet, const QString& key, const QString& picture, int percent, QString* error);

    // Empties the cells whose whole text is "#key#" for each key given; other cells, also
    // those that hold a "#" in their text, stay.
    void clearPlaceholders(int sheet, const QStringList& keys);

    // The text a cell shows before formatting (shared, inline or plain value); empty for an
    // empty or missing cell.
    QString cellText(int sheet, int row, int column) const;

    // Writes the workbook to `path` through the one workbook save; the file is complete or not
    // there (an older file stays when the save fails or is cancelled). `cancelled` is asked
    // between steps.
    outputs::Outcome save(const QString& path, QString* error, const std::function<bool()>& cancelled = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Reads the whole of a cell reference "AB12": false when it is not one.
bool parseCellRef(const QString& ref, int* row, int* column);
QString cellRef(int row, int column);
QString columnName(int column);

} // namespace xlsx
