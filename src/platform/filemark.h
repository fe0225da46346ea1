#pragma once
// What a window read or wrote of a file, to tell at its next save whether the file on the
// disk is still that one: its size, its modification time and the SHA-256 hash of its bytes.
// The bytes decide: a file of the same size and hash is the same file whatever its time (a
// copy of the same bytes loses nothing when it is written over), and a file of other bytes is
// another one whatever its time (a copy that kept the time of the file it replaced, two saves
// within one tick of the file system's clock).
#include <QByteArray>
#include <QString>

namespace filemark {

struct Mark {
    QString path;         // the file, absolute
    qint64 size = -1;     // its size in bytes
    qint64 modifiedMs = 0; // its modification time when the mark was made (ms since 1970, UTC)
    QByteArray hash;      // the SHA-256 of its bytes; empty: no mark
    bool valid() const { return !hash.isEmpty(); }
};

// The mark of `bytes`, read from or just written to the file `path` (its time as it is now).
Mark OfBytes(const QString& path, const QByteArray& bytes);

// The mark of the file `path` as it is now, read whole through the bounded reader (at most
// `limit` bytes); no mark (valid() false) when it cannot be read.
Mark OfFile(const QString& path, qint64 limit);

enum class State {
    Same,    // the file holds the bytes of the mark
    Changed, // it holds others, or it can no longer be read (no regular file, too large)
    Missing, // nothing is there
};

// The file of `mark` now, compared with the mark. A file of another size is changed without a
// read; one of the same size is read (at most `limit` bytes) and its hash compared.
State Compare(const Mark& mark, qint64 limit);

// Whether `a` and `b` name the same file: the same path once cleaned and absolute, or, while
// both are there, the same file through links.
bool SameFile(const QString& a, const QString& b);

} // namespace filemark
