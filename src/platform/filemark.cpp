/*
 * Pairs a file's cleaned absolute path with its bytes, so that Compare can later check the disk
 * against them, cheapest tests first.
 */
#include "platform/filemark.h"

#include "platform/boundedfile.h"

#include <QDir>
#include <QFileInfo>

namespace filemark {

namespace {

QString absoluteClean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

Mark OfBytes(const QString& path, const QByteArray& bytes)
{
    Mark m;
    m.path = absoluteClean(path);
    m.bytes = bytes;
    m.known = true;
    return m;
}

Mark OfFile(const QString& path, qint64 limit)
{
    QByteArray bytes;
    if (boundedfile::read(path, limit, &bytes) != boundedfile::Read::Ok) {
        // The path is kept without bytes, so Compare can still tell Missing from Changed.
        Mark none;
        none.path = absoluteClean(path);
        return none;
    }
    return OfBytes(path, bytes);
}

State Compare(const Mark& mark)
{
    const QFileInfo info(mark.path);
    // exists() follows links: a dangling link fails it, yet counts as Changed, not Missing.
    if (!info.exists() && !info.isSymLink())
        return State::Missing;
    if (!mark.valid() || !info.isFile() || info.size() != mark.bytes.size())
        return State::Changed;
    return boundedfile::compare(mark.path, mark.bytes) == boundedfile::Match::Same ? State::Same : State::Changed;
}

bool SameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (absoluteClean(a) == absoluteClean(b))
        return true;
    // canonicalFilePath() is empty for a missing file; without the isEmpty() test two missing
    // files would match.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace filemark
