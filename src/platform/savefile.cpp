#include "platform/savefile.h"

#include <QSaveFile>

namespace savefile {

Failure save(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile out(path);
    // Unbuffered: every write reaches the temporary file at once and its failure is seen. With
    // Qt's write buffer a small file is written only when commit() flushes it, and a failure of
    // that flush (a full disk) does not stop the rename: a cut-off file would replace the good one.
    if (path.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (reason)
            *reason = out.errorString();
        return Failure::Access;
    }
    const qint64 written = out.write(bytes);
    if (written == bytes.size() && out.commit())
        return Failure::None;
    const QFileDevice::FileError error = out.error();
    // A write that stops short without an error of its own ran out of room (the system takes
    // what fits and refuses the rest).
    const bool full = (written >= 0 && written < bytes.size()) || error == QFileDevice::ResourceError
        || error == QFileDevice::WriteError;
    if (reason)
        *reason = error != QFileDevice::NoError
            ? out.errorString()
            : QStringLiteral("ディスクに空きがないか、ファイルの大きさが上限を超えています。");
    out.cancelWriting(); // the temporary file goes, the old file stays
    return full ? Failure::DiskFull : Failure::Access;
}

} // namespace savefile
