#pragma once
// The cost data files of the folder "AncEsty" of the program folder: the unit-price file
// (Tanka.t160, yen) and the productivity file (Bugakari.b160, daily outputs and factors).
//
// Both are UTF-8 text files of one format (a byte-order mark is allowed, lines end in LF or
// CR LF). Blank lines and lines starting with "#" are ignored anywhere. The first three other
// lines are fixed:
//
//     TELVOR-ANCESTY,TANKA,1            identity: magic, kind (TANKA or BUGAKARI), format 1
//     EDITION,H30                       edition of the prices; the engine requires H30
//     CODE,NAME,SPEC,UNIT,VALUE,SOURCE  column names
//
// Every further line is one item of six comma-separated fields (spaces around a field are
// dropped; a field cannot hold a comma): the item code the engine looks up, its name, its
// specification, its unit, its value (a decimal number of 0 or more; empty = no value, which
// the engine treats as a missing price) and where the value comes from. Codes are unique.
//
// A file is valid when it exists, its identity names the expected kind and format 1, its
// edition is H30 and every item line is well formed. An invalid file gives no values at
// all, so every amount that needs it becomes "cannot be computed".
//
// Files are parsed once and kept (keyed by path, modification time and size): the many
// calls of an automatic design read each file once.
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Ostrel16 {

// Kinds and edition of the files.
inline const QString kCostFileMagic = QStringLiteral("TELVOR-ANCESTY");
inline const QString kKindUnitPrice = QStringLiteral("TANKA");
inline const QString kKindProductivity = QStringLiteral("BUGAKARI");
inline const QString kCostFileFormat = QStringLiteral("1");
inline const QString kCostEdition = QStringLiteral("H30");
inline const QString kCostColumns = QStringLiteral("CODE,NAME,SPEC,UNIT,VALUE,SOURCE");

// The largest cost data file read (the shipped unit-price file holds 29 KB): a larger one is
// refused by its size, unread, and gives an invalid file whose problem says so.
constexpr qint64 kMaxCostFileBytes = 4 * 1024 * 1024;

// Default file names and the folder below the program folder.
inline const QString kDefaultProductivityFile = QStringLiteral("Bugakari.b160");
inline const QString kDefaultUnitPriceFile = QStringLiteral("Tanka.t160");
inline const QString kCostFolder = QStringLiteral("AncEsty");

struct CostItem {
    QString code;
    QString name;
    QString spec;
    QString unit;
    std::optional<double> value; // empty: no value
    QString source;
    int line = 0;
};

// One parsed file.
class CostDataFile {
public:
    // A file that does not exist.
    CostDataFile() = default;
    // Parses the text of a file.
    static CostDataFile parse(const QString& text);
    // A file that is there but was not read: invalid, with `why` as its one problem.
    static CostDataFile refused(const QString& why);

    bool exists() const { return exists_; }
    const QString& kind() const { return kind_; }
    const QString& edition() const { return edition_; }
    // Problems found, each a Japanese message with its line number.
    const QStringList& errors() const { return errors_; }
    // Exists, of the given kind and format, edition H30, no problem.
    bool isValid(const QString& expectedKind) const;

    // The item of a code, or nullptr.
    const CostItem* item(const QString& code) const;
    // The value of a code; empty when the code is missing or has no value.
    std::optional<double> value(const QString& code) const;
    int itemCount() const { return static_cast<int>(items_.size()); }

private:
    bool exists_ = false;
    QString kind_;
    QString format_;
    QString edition_;
    QStringList errors_;
    QHash<QString, CostItem> items_;
};

using CostDataFilePtr = std::shared_ptr<const CostDataFile>;

// The parsed files of the run, one per path.
class CostDataCache {
public:
    static CostDataCache& instance();

    // The file at the path, parsed when it is new or has changed since it was parsed. A
    // missing or unreadable file gives a file that does not exist (never cached); one larger
    // than kMaxCostFileBytes an invalid file, unread.
    CostDataFilePtr file(const QString& path);

    // Number of files parsed so far (each parse of a changed file counts).
    int parseCount() const { return parseCount_; }
    void clear();

private:
    struct Entry {
        qint64 modified = 0;
        qint64 size = 0;
        CostDataFilePtr file;
    };
    QHash<QString, Entry> entries_;
    int parseCount_ = 0;
};

// The folder of the cost data files: the program folder followed by "AncEsty/".
QString costFolder();
// The full path of a file named in the cost settings, or the empty text when the name is
// empty or is not a plain file name (a folder part or ".." is refused).
QString costFilePath(const QString& fileName);

} // namespace Ostrel16
