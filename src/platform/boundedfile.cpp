#include "platform/boundedfile.h"

#include "platform/vbnum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace boundedfile {

Read read(const QString& path, qint64 limit, QByteArray* out)
{
    out->clear();
    const QFileInfo info(path);
    if (info.isDir())
        return Read::Missing;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Read::Missing;
    // A device or a pipe has no size of its own and could go on for ever.
    if (f.isSequential())
        return Read::TooLarge;
    const qint64 size = f.size();
    if (size < 0)
        return Read::Damaged;
    if (size > limit)
        return Read::TooLarge;
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = f.read(bytes.data() + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    // A file that shrank meanwhile is judged by what it held when its size was taken; one that
    // grew is read to that size.
    if (got != size)
        return Read::Damaged;
    *out = std::move(bytes);
    return Read::Ok;
}

QString tooLargeReason(qint64 limit)
{
    return QStringLiteral("大きすぎるため読み込めません（%1 バイトを超えています）。")
        .arg(vb::Format(static_cast<double>(limit), QStringLiteral("#,##0")));
}

QString tooLargeMessage(const QString& path, qint64 limit)
{
    return QStringLiteral("ファイル「%1」は").arg(QDir::toNativeSeparators(path)) + tooLargeReason(limit);
}

} // namespace boundedfile
