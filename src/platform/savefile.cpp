#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool copyOver(const QString& source, const QString& target)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    return save(target, bytes) == Failure::None;
}

Scratch::Scratch()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
#ifdef O_TMPFILE
    fd_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd_ < 0) {
        // A file system without unnamed files: a named one that loses its name at once.
        QByteArray pattern = folder + "/telvor-scratch-XXXXXX";
        fd_ = ::mkstemp(pattern.data());
        if (fd_ >= 0)
            ::unlink(pattern.constData());
    }
}

Scratch::~Scratch()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QByteArray Scratch::name() const { return "/proc/self/fd/" + QByteArray::number(fd_); }

bool Scratch::bytes(QByteArray* out) const
{
    out->clear();
    if (fd_ < 0)
        return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return false;
    out->resize(static_cast<qsizetype>(st.st_size));
    qsizetype done = 0;
    while (done < out->size()) {
        const ssize_t n = ::pread(fd_, out->data() + done, static_cast<size_t>(out->size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace savefile
