#pragma once
// The WordprocessingML of the Word outputs: the templates read from .docx files and the
// document assembled from them. Pure XML work (pugixml) and the package (platform/zippackage.h);
// the builder (wordbuilder.h) adds the status protocol, the folders and the saved file.
//
// Placeholders are names between number signs ("#地区名#"). When a template is appended,
// every placeholder of its paragraphs is gathered into one run of its own, also when the
// template's editor had split it over several runs, so it can be found and replaced whole.
// A replacement goes to the latest appended part that still holds the placeholder (parts
// closed by finishPart take none); the text written is never searched again. Placeholders
// left unreplaced are blanked when the package is written.
//
// Every failure throws vb::VbError with a Japanese description that names the template, the
// row or the column.
#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

namespace word {

// The most a template's XML part may hold, uncompressed.
constexpr qint64 kTemplatePartLimit = 16 * 1024 * 1024;

// One row of a table fill: the table column of item i (1-based, 0 for none) and its text.
// The text "-99999" stands for an item without a value: the cell keeps the template's text.
class WordTableRow {
public:
    virtual ~WordTableRow() = default;
    virtual int32_t Colums(int32_t item) const = 0;
    virtual QString Values(int32_t item) const = 0;
};
inline const QString kNoCellValue = QStringLiteral("-99999");

// A template document: its body, checked and cleaned, ready to be appended.
class WordTemplate {
public:
    // Reads the .docx bytes; `name` is used in the messages. Throws vb::VbError when the
    // bytes are not a Word document this builder can append.
    void read(const QByteArray& docx, const QString& name);

    const QString& name() const { return name_; }
    const pugi::xml_document& document() const { return document_; }
    const QByteArray& styles() const { return styles_; }
    // The body's blocks as XML that parses back to them (empty when it would not).
    const QByteArray& blocksXml() const { return blocksXml_; }

private:
    QString name_;
    pugi::xml_document document_;
    QByteArray styles_;
    QByteArray blocksXml_;
};

class WordDocument {
public:
    WordDocument();

    // Appends the template's body at the end; its blocks become the last part.
    void append(const WordTemplate& t);
    // Replaces the placeholder in the latest open part that holds it; the count replaced.
    int replaceText(const QString& placeholder, const QString& text);
    // Puts the PNG picture in place of the placeholder, width and height in millimetres.
    int replaceImage(const QString& placeholder, const QByteArray& png, double widthMm, double heightMm);
    // Closes the parts appended so far: later replacements look only at later parts.
    void finishPart();
    // Fills the first table of the last part: the row at `firstRow` (1-based) is the
    // template row, cloned once per row object; the rows after it (a totals row) stay.
    void fillTable(const std::vector<const WordTableRow*>& rows, int32_t columnCount, int32_t rowCount,
                   int32_t firstRow);
    // The table filled last, else the last appended table.
    bool hasCurrentTable() const { return !currentTable_.empty(); }
    int32_t tableRowCount() const;
    void deleteTableRow(int32_t row);
    // Borders by Word's identifiers (-1 top, -2 left, -3 bottom, -4 right) and line widths
    // (eighths of a point: 6 is 0.75 pt).
    void setRowBorder(int32_t row, int32_t border, int32_t width);
    void setTableBorder(int32_t border, int32_t width);
    void newPage();
    // Page numbers in the footer: alignment 0 left, 1 centre, 2 right; firstPage 0 leaves
    // the first page without a number.
    void setPageNumbers(int32_t alignment, int32_t firstPage);
    // Margins top, bottom, left, right, header, footer and the paper, all in millimetres.
    void setPageSetup(const int32_t margins[6], int32_t paperWidth, int32_t paperHeight);

    int partCount() const { return static_cast<int>(parts_.size()); }
    // The finished package: leftover placeholders blanked, the section properties set.
    QByteArray package();

private:
    struct Part {
        QString name;
        std::vector<pugi::xml_node> blocks;
        // The names of the placeholders marked in the part (the replaced ones stay listed):
        // a part without the name is passed over unsearched.
        std::vector<QByteArray> marked;
        bool mayHold(const QByteArray& placeholder) const;
        // The marked runs below the blocks, in document order, once gathered (replaced runs
        // leave the list); gathered again after a table fill copied a model row holding
        // marked runs, or a table row was deleted.
        std::vector<pugi::xml_node> runs;
        bool runsKnown = false;
    };
    pugi::xml_node tableOfLastPart() const;
    pugi::xml_node requireTable(const char* what) const;
    pugi::xml_node tableRow(pugi::xml_node table, int32_t row) const;
    void gatherMarkedRuns(Part& part);
    std::vector<pugi::xml_node> takeMarkedRuns(Part& part, const QByteArray& placeholder);
    void forgetMarkedRuns();
    void normalizePlaceholders(pugi::xml_node block, int index, Part& part);
    void finalizeBody();

    pugi::xml_document doc_;
    pugi::xml_node root_;
    pugi::xml_node body_;
    pugi::xml_node sectPr_;
    std::vector<Part> parts_;
    int firstOpenPart_ = 0;
    pugi::xml_node currentTable_;
    QByteArray styles_;
    bool sectionFromTemplate_ = false;
    std::vector<std::pair<QString, QByteArray>> media_;
    int drawingId_ = 0;
    bool pageNumbers_ = false;
    int32_t pageNumberAlign_ = 1;
    bool firstPageNumbered_ = true;
    bool pageSetup_ = false;
    int32_t margins_[6] = {};
    int32_t paperWidth_ = 210;
    int32_t paperHeight_ = 297;
};

} // namespace word
