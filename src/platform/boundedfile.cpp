#include "platform/boundedfile.h"

#include "platform/vbnum.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace boundedfile {

namespace {

// The file descriptor of a regular file, closed when it goes.
struct Opened {
    int fd = -1;
    qint64 size = 0;
    Opened() = default;
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    ~Opened()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens `path` for reading when it is a regular file (a symbolic link is followed). What it is
// is asked of the name before it is opened, so that a FIFO is never opened (opening one for
// reading waits for a writer); the opened file is asked again, so that a name replaced in
// between by something else is refused as well. Non-blocking, so that even then the open
// returns at once.
Read openRegular(const QString& path, Opened* file)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return Read::Missing;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return Read::Missing;
    if (!S_ISREG(st.st_mode))
        return Read::NotAFile;
    int fd = -1;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Read::Missing;
    file->fd = fd;
    if (::fstat(fd, &st) != 0)
        return Read::Damaged;
    if (S_ISDIR(st.st_mode))
        return Read::Missing;
    if (!S_ISREG(st.st_mode))
        return Read::NotAFile;
    file->size = static_cast<qint64>(st.st_size);
    return Read::Ok;
}

// Reads up to `count` bytes from the start of the file; the number read, or -1 on an error.
qint64 readUpTo(int fd, char* into, qint64 count)
{
    qint64 got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, into + got, static_cast<size_t>(count - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

} // namespace

Read read(const QString& path, qint64 limit, QByteArray* out)
{
    out->clear();
    Opened file;
    const Read opened = openRegular(path, &file);
    if (opened != Read::Ok)
        return opened;
    const qint64 size = file.size;
    if (size < 0)
        return Read::Damaged;
    if (size > limit)
        return Read::TooLarge;
    QByteArray bytes(size, Qt::Uninitialized);
    // A file that shrank meanwhile is judged by what it held when its size was taken; one that
    // grew is read to that size.
    if (readUpTo(file.fd, bytes.data(), size) != size)
        return Read::Damaged;
    *out = std::move(bytes);
    return Read::Ok;
}

Read readHead(const QString& path, qint64 count, QByteArray* out)
{
    out->clear();
    Opened file;
    const Read opened = openRegular(path, &file);
    if (opened != Read::Ok)
        return opened;
    QByteArray bytes(std::max<qint64>(0, std::min(count, file.size)), Qt::Uninitialized);
    const qint64 got = readUpTo(file.fd, bytes.data(), bytes.size());
    if (got < 0)
        return Read::Damaged;
    bytes.truncate(got);
    *out = std::move(bytes);
    return Read::Ok;
}

Match compare(const QString& path, const QByteArray& expected)
{
    Opened file;
    switch (openRegular(path, &file)) {
    case Read::Ok:
        break;
    case Read::NotAFile:
        return Match::NotAFile;
    case Read::Damaged:
        return Match::Damaged;
    default:
        return Match::Missing;
    }
    if (file.size != expected.size())
        return Match::Differs;
    // Blocks of 64 KiB: a project file of a few MB is compared at the cost of its read, and a
    // difference near its head is found without reading the rest.
    constexpr qint64 kBlock = 64 * 1024;
    const std::unique_ptr<char[]> buffer(new char[kBlock]);
    char* const block = buffer.get();
    qint64 at = 0;
    for (;;) {
        const qint64 want = std::min<qint64>(kBlock, expected.size() - at);
        // One byte more than the rest of `expected` at the end: a file that grew meanwhile.
        const qint64 got = readUpTo(file.fd, block, want > 0 ? want : 1);
        if (got < 0)
            return Match::Damaged;
        if (want == 0)
            return got == 0 ? Match::Same : Match::Differs;
        if (got != want || std::memcmp(block, expected.constData() + at, static_cast<size_t>(got)) != 0)
            return Match::Differs;
        at += got;
    }
}

Read digest(const QString& path, qint64 limit, qint64* size, QByteArray* sha256)
{
    sha256->clear();
    *size = 0;
    Opened file;
    const Read opened = openRegular(path, &file);
    if (opened != Read::Ok)
        return opened;
    if (file.size < 0)
        return Read::Damaged;
    if (file.size > limit)
        return Read::TooLarge;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    constexpr qint64 kBlock = 64 * 1024;
    const std::unique_ptr<char[]> buffer(new char[kBlock]);
    qint64 at = 0;
    while (at < file.size) {
        const qint64 want = std::min<qint64>(kBlock, file.size - at);
        if (readUpTo(file.fd, buffer.get(), want) != want)
            return Read::Damaged; // shrank meanwhile
        hash.addData(QByteArrayView(buffer.get(), want));
        at += want;
    }
    // One byte more: a file that grew meanwhile is not the file of that size.
    char more = 0;
    if (readUpTo(file.fd, &more, 1) != 0)
        return Read::Damaged;
    *size = file.size;
    *sha256 = hash.result();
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

Entry entryAt(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return Entry::Missing;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Entry::Missing;
    if (S_ISREG(st.st_mode))
        return Entry::File;
    return S_ISDIR(st.st_mode) ? Entry::Folder : Entry::Other;
}

QString folderMessage(const QString& path)
{
    return QStringLiteral("ファイル「%1」はフォルダーです。").arg(QDir::toNativeSeparators(path));
}

QString notAFileReason() { return QStringLiteral("通常のファイルではありません（FIFO、デバイスなど）。"); }

QString notAFileMessage(const QString& path)
{
    return QStringLiteral("ファイル「%1」は").arg(QDir::toNativeSeparators(path)) + notAFileReason();
}

} // namespace boundedfile
