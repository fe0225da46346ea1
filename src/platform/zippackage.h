#pragma once
// The zip packages of the program's Office files (Word documents, workbook templates), in
// memory, over libzip: a reader of archives whose bytes come from outside, every read
// bounded, and a writer of a whole archive.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

struct zip;

namespace zippackage {

// An archive read from bytes. Every read is bounded: a part larger than the limit is refused,
// whatever the archive's directory claims, so a crafted archive cannot exhaust memory.
class Reader {
public:
    Reader() = default;
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False when the bytes are not a zip archive.
    bool open(const QByteArray& bytes);

    enum class Read { Ok, Missing, TooLarge, Damaged };
    // The part's bytes; its name compared exactly, then without regard to case.
    Read part(const char* name, qint64 limit, QByteArray* out) const;

    // The archive's files in the order of its directory (folders and nameless entries left
    // out), each with its index for partAt.
    struct Entry {
        uint64_t index = 0;
        QString name;
    };
    std::vector<Entry> entries() const;
    Read partAt(uint64_t index, qint64 limit, QByteArray* out) const;

private:
    QByteArray bytes_; // libzip reads from this buffer while the archive is open
    ::zip* archive_ = nullptr;
};

// The whole of a file that is a package or a part of one (a template, a picture), read at its
// own size: Missing when it cannot be opened, TooLarge above the limit (nothing read), Damaged
// when it cannot be read whole.
Reader::Read readFile(const QString& path, qint64 limit, QByteArray* out);

// Writes the parts, in the order given, as a deflated zip archive (names in UTF-8; a later
// part of the same name replaces the earlier one); false when libzip fails.
bool write(const std::vector<std::pair<QString, QByteArray>>& parts, QByteArray* out);

// A part whose bytes are the pieces one after the other: a large part written as it was
// built, in pieces, is never copied into one buffer.
struct PiecedPart {
    QString name;
    std::vector<QByteArray> pieces;
};
bool write(const std::vector<PiecedPart>& parts, QByteArray* out);

} // namespace zippackage
