#pragma once
// The zip packages of Word documents, over libzip, in memory: reading named parts of a
// package whose bytes come from outside (the templates), and writing a package whole.
#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

struct zip;

namespace word {

// A package read from bytes. Every read is bounded: a part larger than the limit is refused,
// whatever the archive's directory claims, so a crafted archive cannot exhaust memory.
class PackageReader {
public:
    // False (with `error` set to a Japanese description) when the bytes are not a zip archive.
    bool open(const QByteArray& bytes, QString* error);
    ~PackageReader();
    PackageReader() = default;
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    enum class Read { Ok, Missing, TooLarge, Damaged };
    // The part's bytes; its name compared exactly, then without regard to case.
    Read part(const char* name, qint64 limit, QByteArray* out) const;

private:
    QByteArray bytes_; // libzip reads from this buffer while the archive is open
    ::zip* archive_ = nullptr;
};

// Writes the parts, in the order given, as a deflated zip archive; false when libzip fails.
bool writePackage(const std::vector<std::pair<QString, QByteArray>>& parts, QByteArray* out);

} // namespace word
