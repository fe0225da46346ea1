#pragma once
// What a window read or wrote of a file, to tell at its next save whether the file on the
// disk is still that one: its bytes, kept as they were read or written (they share the buffer
// the reader or writer had, so keeping them costs no copy; a window keeps one project's bytes).
// The bytes decide: a file of the same bytes is the same file whatever its time (a copy of the
// same bytes loses nothing when it is written over), and a file of other bytes is another one
// whatever its time (a copy that kept the time of the file it replaced, two saves within one
// tick of the file system's clock). Telling costs one read of the file at most: a file of
// another size differs without a read, one of the same size is compared block by block up to
// its first difference.
#include <QByteArray>
#include <QString>

namespace filemark {

struct Mark {
    QString path;     // the file, absolute
    QByteArray bytes; // its bytes as they were read or written
    bool known = false; // false: no mark
    bool valid() const { return known; }
};

// The mark of `bytes`, read from or just written to the file `path`.
Mark OfBytes(const QString& path, const QByteArray& bytes);

// The mark of the file `path` as it is now, read whole through the bounded reader (at most
// `limit` bytes); no mark (valid() false) when it cannot be read.
Mark OfFile(const QString& path, qint64 limit);

enum class State {
    Same,    // the file holds the bytes of the mark
    Changed, // it holds others, or it can no longer be read (no regular file)
    Missing, // nothing is there
};

// The file of `mark` now, compared with the mark: a file of another size is changed without a
// read, one of the same size is read until its first byte that differs.
State Compare(const Mark& mark);

// Whether `a` and `b` name the same file: the same path once cleaned and absolute, or, while
// both are there, the same file through links.
bool SameFile(const QString& a, const QString& b);

} // namespace filemark
