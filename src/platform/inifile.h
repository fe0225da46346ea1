#pragma once
// Initialisation files ("[Section]" lines and "Key=Value" lines) with the semantics of the
// Windows private-profile functions:
//
// - section and key names match without regard to ASCII letter case; the first match in
//   the file wins (a section may appear more than once, its keys are searched in order);
// - blanks (space, tab) around names and values are ignored; a value enclosed in a pair of
//   double or single quotes is returned without them; lines starting with ";" are comments;
// - the file holds CP932 bytes; a missing or unreadable file reads as empty, and so does one
//   larger than kMaxIniFileBytes, refused by its size before it is read (told once a run in a
//   message naming it) and never rewritten;
// - a line ends at CR LF, at LF or at a CR alone;
// - a write changes only the line of its key (or adds the key after the last line of its
//   section, or adds the section at the end of the file) and keeps every other byte of the
//   file as it was; lines it adds end with CR LF;
// - a write replaces the file in one step (a temporary file renamed over it), so a failure
//   never leaves a half-written file; writing creates a missing file.
//
// Free functions read or write one key per call, as the system's functions do; IniFile
// reads a file once and collects several changes for one write.
#include <QByteArray>
#include <QString>

#include <vector>

namespace ini {

// The largest initialisation file read. The program's own (settings, recent files, viewer
// settings) hold a few kilobytes.
constexpr qint64 kMaxIniFileBytes = 1024 * 1024;

// The value of the key, or `defaultValue` without its trailing spaces when the file, the
// section or the key is missing. A key that is present with an empty value gives the empty
// text.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path);

// The leading whole number of the value (blanks, then an optional sign and decimal digits:
// "12abc" is 12), limited to the int range; `defaultValue` when the key is missing or its
// value does not start with a number.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& path);

// Sets the key to `value`, creating the file, the section or the key as needed. Returns
// false, and leaves the file untouched, when the file cannot be read or written, or when a
// name or the value cannot be held by the format (empty names, line breaks, "]" in a
// section name, "=" in a key).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path);

class IniFile {
public:
    IniFile() = default;
    // Reads the file (see load()).
    explicit IniFile(const QString& path);

    // Reads the file into memory. Returns true when it exists and was read; a missing file
    // gives an empty document, as does an unreadable one (which save() then refuses to
    // replace).
    bool load(const QString& path);
    // Replaces the document with these file bytes (no file behind them until save(path)).
    void setBytes(const QByteArray& bytes);
    // The file bytes of the document as it stands, with all changes.
    QByteArray bytes() const;

    const QString& path() const { return path_; }
    bool exists() const { return exists_; }
    bool isModified() const { return modified_; }

    bool contains(const QString& section, const QString& key) const;
    // As GetPrivateProfileString: a default is returned without its trailing spaces.
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int intValue(const QString& section, const QString& key, int defaultValue) const;

    // Changes the document in memory; false (nothing changed) for a name or value that the
    // format cannot hold, as WritePrivateProfileString.
    bool setValue(const QString& section, const QString& key, const QString& value);

    // Writes the document to its file when it was changed. Returns false when the file could
    // not be written or was unreadable when loaded; the file on disk is then unchanged.
    bool save();
    // Writes the document to `path` (always) and makes it the document's file.
    bool save(const QString& path);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray content; // the line's bytes without its end
        QByteArray eol;     // "\r\n", "\n", "\r" or empty (a last line without an end)
        Kind kind = Kind::Other;
        QString name;       // section name or key, blanks trimmed
    };
    static Line parseLine(QByteArray content, QByteArray eol);
    // Index of the key's line, or -1.
    qsizetype findKey(const QString& section, const QString& key) const;

    std::vector<Line> lines_;
    QString path_;
    bool exists_ = false;
    bool unreadable_ = false;
    bool modified_ = false;
};

} // namespace ini
