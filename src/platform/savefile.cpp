#include "platform/savefile.h"

#include "platform/boundedfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace savefile {

QString diskFullText() { return QStringLiteral("ディスクに空きがないか、ファイルの大きさが上限を超えています。"); }

namespace {

// The one save: `write` puts `total` bytes into the temporary file and returns how many it
// wrote (-1 when a write failed); it sets `sourceFailed` when it could not read what it copies.
template <class Write>
Failure saveWith(const QString& path, qint64 total, Write write, QString* reason)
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
    bool sourceFailed = false;
    const qint64 written = write(out, sourceFailed);
    if (!sourceFailed && written == total && out.commit())
        return Failure::None;
    const QFileDevice::FileError error = out.error();
    const QString why = sourceFailed ? QStringLiteral("一時ファイルを読めませんでした。")
        : error != QFileDevice::NoError ? out.errorString()
                                        : diskFullText();
    out.cancelWriting(); // the temporary file goes, the old file stays
    if (reason)
        *reason = why;
    if (sourceFailed)
        return Failure::Access;
    // A write that stops short without an error of its own ran out of room (the system takes
    // what fits and refuses the rest).
    const bool full = (written >= 0 && written < total) || error == QFileDevice::ResourceError
        || error == QFileDevice::WriteError;
    return full ? Failure::DiskFull : Failure::Access;
}

} // namespace

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

Failure save(const QString& path, const QByteArray& bytes, QString* reason)
{
    return saveWith(
        path, bytes.size(), [&](QSaveFile& out, bool&) { return out.write(bytes); }, reason);
}

bool copyOver(const QString& source, const QString& target)
{
    QByteArray bytes;
    if (boundedfile::read(source, kMaxCopyBytes, &bytes) != boundedfile::Read::Ok)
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

Failure Scratch::saveAs(const QString& path, QString* reason) const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        if (reason)
            *reason = QStringLiteral("一時ファイルを読めませんでした。");
        return Failure::Access;
    }
    const qint64 total = st.st_size;
    const auto copy = [&](QSaveFile& out, bool& sourceFailed) -> qint64 {
        std::vector<char> buf(1 << 20);
        qint64 done = 0;
        while (done < total) {
            const ssize_t n = ::pread(fd_, buf.data(), std::min<size_t>(buf.size(), static_cast<size_t>(total - done)), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                sourceFailed = true;
                return done;
            }
            const qint64 w = out.write(buf.data(), n);
            if (w < 0)
                return -1;
            done += w;
            if (w < n)
                return done;
        }
        return done;
    };
    return saveWith(path, total, copy, reason);
}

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
