#pragma once
// Editing the cost data files (unit prices and productivity, see costdata.h) line by line:
// only the value and source fields of the items a screen changed are rewritten, every other
// byte of the file (comments, header lines, line ends, a byte-order mark) stays as it was,
// and the file is replaced in one step, so a failed save leaves the old file.
//
// The screens on these files show the items of one group, chosen by the start of their codes:
//   productivity ("歩掛"): "A." anchors (national ministry standard), "H." reaction bodies,
//   "M." maintenance, "R." RSI ground anchors, "S." SSL and QSA anchors, "N." NM anchors;
//   unit prices ("単価"): 1 "A." anchors without the tendon materials, 2 "H." reaction bodies,
//   3 the others; material information ("材料情報"): "A.TENDON.".
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Ostrel16 {

class CostFileText {
public:
    struct Item {
        QString code, name, spec, unit, value, source;
        int line = 0; // index into the lines
    };

    // Reads the file; false with a Japanese reason when it is missing or not a cost file.
    bool load(const QString& path, QString& error);
    // The same from text (tests, conversions).
    bool parse(const QByteArray& bytes, QString& error);

    const QString& kind() const { return kind_; }       // "TANKA" or "BUGAKARI"
    const QString& edition() const { return edition_; } // "H30" …
    const std::vector<Item>& items() const { return items_; }
    const Item* item(const QString& code) const;

    // Changes an item's value (a decimal number, or empty) and source; false for an unknown
    // code or a field the format cannot hold (a comma or a line break).
    bool set(const QString& code, const QString& value, const QString& source);
    // Changes the edition line.
    void setEdition(const QString& edition);

    QByteArray bytes() const;
    // Writes the file whole or not at all; a failure names the file and gives the save's reason.
    bool save(const QString& path, QString& error) const;

private:
    void rebuildLine(const Item& item);

    QList<QByteArray> lines_; // without their ends
    QList<QByteArray> ends_;
    bool bom_ = false;
    QString kind_;
    QString edition_;
    int editionLine_ = -1;
    std::vector<Item> items_;
};

// The groups of items the screens show.
struct ItemGroup {
    QStringList prefixes; // codes starting with one of these
    QStringList excluded; // … unless they start with one of these
    bool contains(const QString& code) const;
};

// Converts a cost file of an older edition to the current one: the items of `templatePath`
// (the current edition's file) take the values and sources of the same codes in `source`;
// the result is written to `target`. Counts of the items taken over and kept.
struct ConversionReport {
    int taken = 0; // items whose value came from the older file
    int kept = 0;  // items the older file does not have (template values)
    QString kind;
};
bool convertCostFile(const QString& source, const QString& templatePath, const QString& target,
                     ConversionReport& report, QString& error);

} // namespace Ostrel16
