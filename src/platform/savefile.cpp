#include "platform/savefile.h"

#include "platform/boundedfile.h"
#include "platform/scratch.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace savefile {

namespace {

std::atomic<void (*)(const QString&)> beforeReplace{nullptr};
std::atomic<bool> namedFromStart{false};

bool fullDisk(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT; }

QString systemText(int error) { return qt_error_string(error); }

// Six letters or digits for a temporary file's name.
QByteArray randomLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out(6, 'x');
    for (char& c : out)
        c = letters[QRandomGenerator::global()->bounded(62)];
    return out;
}

// The file a symbolic link leads to, followed to its end (a save replaces the file, never the
// link); the path itself when it is no link or its chain does not end.
QString finalTarget(const QString& path)
{
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}

} // namespace

// The temporary file of one save, in the target's folder. It has no name while it is written
// (a killed save leaves nothing); only for the rename it is named by scratch::SaveTemplate, so
// that what a save killed in that instant leaves is known as ours at the next start. On a
// file system without unnamed files, and for a library that opens the file by its name, it is
// named so from the start. Whatever fails, it goes.
class Temporary {
public:
    explicit Temporary(const QString& target)
        : target_(QFile::encodeName(target)), template_(QFile::encodeName(scratch::SaveTemplate(target)))
    {
    }
    ~Temporary()
    {
        if (!named_.isEmpty())
            ::unlink(named_.constData());
        if (fd_ >= 0)
            ::close(fd_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // Makes the file (with `named`, under its name from the start); false with errno's value
    // in error().
    bool open(bool named = false)
    {
        const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target_)).absolutePath());
#ifdef O_TMPFILE
        // The unnamed file is named through /proc/self/fd at the end.
        if (!named && !namedFromStart && ::access("/proc/self/fd", X_OK) == 0)
            fd_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
        if (fd_ < 0) {
            for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
                const QByteArray name = nextName();
                fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (fd_ >= 0)
                    named_ = name;
                else if (errno != EEXIST)
                    break;
            }
        }
        if (fd_ < 0) {
            error_ = errno;
            return false;
        }
        // The writer's hold of its file, from before the file has a name to its end: the kernel
        // lets go of it when the writer ends however it ends, so that a sweep knows the file of
        // a running save by it (scratch::RemoveLeftSave, scratch::RemoveUnheldSave), never by a
        // process number.
        ::flock(fd_, LOCK_EX | LOCK_NB);
        // An existing file keeps its permissions.
        struct stat st {};
        if (::stat(target_.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::fchmod(fd_, st.st_mode & 07777);
        return true;
    }

    // Writes all of `n` bytes unless a write fails; the bytes written.
    qint64 write(const char* data, qint64 n)
    {
        qint64 done = 0;
        while (done < n) {
            const ssize_t w = ::write(fd_, data + done, static_cast<size_t>(std::min<qint64>(n - done, 1 << 30)));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                error_ = w < 0 ? errno : ENOSPC;
                break;
            }
            done += w;
        }
        return done;
    }
    qint64 write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

    // Puts the written file in the target's place; false with errno's value in error().
    bool commit()
    {
        if (::fsync(fd_) != 0) {
            error_ = errno;
            return false;
        }
        if (named_.isEmpty()) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
            for (int attempt = 0; attempt < 100 && named_.isEmpty(); ++attempt) {
                const QByteArray name = nextName();
                if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                    named_ = name;
                else if (errno != EEXIST)
                    break;
            }
            if (named_.isEmpty()) {
                error_ = errno;
                return false;
            }
        }
        if (const auto hook = beforeReplace.load())
            hook(QFile::decodeName(named_));
        if (::rename(named_.constData(), target_.constData()) != 0) {
            error_ = errno;
            return false;
        }
        named_.clear();
        return true;
    }

    int error() const { return error_; }
    // The descriptor of the file after its commit, with its lock, given to the caller, who closes it.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // The file's name, once it has one.
    QString name() const { return QFile::decodeName(named_); }

private:
    QByteArray nextName() const
    {
        QByteArray name = template_;
        name.replace(name.size() - 6, 6, randomLetters());
        return name;
    }

    QByteArray target_;
    QByteArray template_;
    QByteArray named_; // the temporary file's name, once it has one
    int fd_ = -1;
    int error_ = 0;
};

namespace {

// The one save: `write` puts `total` bytes into the temporary file and returns how many it
// wrote (fewer when a write failed); it sets `sourceFailed` when it could not read what it
// copies.
template <class Write>
Failure saveWith(const QString& path, qint64 total, Write write, QString* reason, Held* held = nullptr)
{
    const auto fail = [&](Failure failure, const QString& why) {
        if (reason)
            *reason = why;
        return failure;
    };
    if (path.isEmpty())
        return fail(Failure::Access, systemText(ENOENT));
    const QString target = finalTarget(path);
    if (QFileInfo(target).isDir())
        return fail(Failure::Access, systemText(EISDIR));
    // A file that may not be written is not replaced either.
    if (::access(QFile::encodeName(target).constData(), F_OK) == 0
        && ::access(QFile::encodeName(target).constData(), W_OK) != 0)
        return fail(Failure::Access, systemText(errno));
    Temporary out(target);
    if (!out.open())
        return fail(fullDisk(out.error()) ? Failure::DiskFull : Failure::Access,
                    fullDisk(out.error()) ? diskFullText() : systemText(out.error()));
    bool sourceFailed = false;
    const qint64 written = write(out, sourceFailed);
    if (sourceFailed)
        return fail(Failure::Access, QStringLiteral("一時ファイルを読めませんでした。"));
    // A write that stops short ran out of room (the system takes what fits and refuses the rest).
    if (written != total)
        return fullDisk(out.error()) || out.error() == 0 ? fail(Failure::DiskFull, diskFullText())
                                                          : fail(Failure::Access, systemText(out.error()));
    if (!out.commit())
        return fullDisk(out.error()) ? fail(Failure::DiskFull, diskFullText())
                                     : fail(Failure::Access, systemText(out.error()));
    if (held)
        *held = Held(out.release());
    return Failure::None;
}

// Why a temporary file failed, as a save reports it.
Failure failureOf(int error) { return fullDisk(error) ? Failure::DiskFull : Failure::Access; }
QString reasonOf(int error) { return fullDisk(error) ? diskFullText() : systemText(error); }

} // namespace

QString diskFullText() { return QStringLiteral("ディスクに空きがないか、ファイルの大きさが上限を超えています。"); }

namespace testing {
void setBeforeReplace(void (*hook)(const QString& temporary)) { beforeReplace = hook; }
void runBeforeReplace(const QString& name)
{
    if (const auto hook = beforeReplace.load())
        hook(name);
}
void setNamedFromStart(bool named) { namedFromStart = named; }
} // namespace testing

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

Failure save(const QString& path, const QByteArray& bytes, QString* reason)
{
    return saveWith(
        path, bytes.size(), [&](Temporary& out, bool&) { return out.write(bytes); }, reason);
}

Held::~Held()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Held& Held::operator=(Held&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool Held::names(const QString& path) const
{
    struct stat held {};
    struct stat named {};
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

Failure saveHeld(const QString& path, const QByteArray& bytes, Held* held, QString* reason)
{
    *held = Held();
    return saveWith(
        path, bytes.size(), [&](Temporary& out, bool&) { return out.write(bytes); }, reason, held);
}

bool copyOver(const QString& source, const QString& target, QString* reason)
{
    if (reason)
        reason->clear();
    QByteArray bytes;
    if (boundedfile::read(source, kMaxCopyBytes, &bytes) != boundedfile::Read::Ok)
        return false;
    return save(target, bytes, reason) == Failure::None;
}

NamedTemporary::NamedTemporary(const QString& target) : file_(std::make_unique<Temporary>(finalTarget(target)))
{
    if (!file_->open(true))
        error_ = file_->error() != 0 ? file_->error() : EIO;
}

NamedTemporary::~NamedTemporary() = default;

bool NamedTemporary::valid() const { return error_ == 0 && !file_->name().isEmpty(); }

QString NamedTemporary::name() const { return file_->name(); }

Failure NamedTemporary::failure(QString* reason) const
{
    if (reason)
        *reason = error_ == 0 ? QString() : reasonOf(error_);
    return error_ == 0 ? Failure::None : failureOf(error_);
}

Failure NamedTemporary::commit(QString* reason)
{
    if (error_ == 0 && !file_->commit())
        error_ = file_->error() != 0 ? file_->error() : EIO;
    return failure(reason);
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
    if (fd_ < 0)
        error_ = errno;
}

Failure Scratch::failure(QString* reason) const
{
    if (reason)
        *reason = fd_ >= 0 ? QString() : reasonOf(error_);
    return fd_ >= 0 ? Failure::None : failureOf(error_);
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
    const auto copy = [&](Temporary& out, bool& sourceFailed) -> qint64 {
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

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace savefile
