#include "platform/scratch.h"

#include "platform/boundedfile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scratch {

namespace {

QString parentOr(const QString& parent) { return parent.isEmpty() ? QDir::tempPath() : parent; }

// Whether anything the user can see holds the file open besides `ownFd` of this process: a save
// of an earlier version, which took no lock on its temporary file, between its writing and its
// rename. What a process of some number does is not asked: only whether the file is open now.
bool heldOpenElsewhere(const QString& path, int ownFd)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return false;
    const QString self = QString::number(::getpid());
    const QString ownEntry = QString::number(ownFd);
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.isEmpty() || !pid.at(0).isDigit())
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            if (pid == self && fd == ownEntry)
                continue;
            struct stat open {};
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0 && open.st_dev == target.st_dev
                && open.st_ino == target.st_ino)
                return true;
        }
    }
    return false;
}

// Removes the file at `path` when it is a regular file of the user, no link, whose writer's lock
// no one holds (taken here only when it is free) and that `removable` (given the path and the
// descriptor it is locked through here, asked with the lock held; none: any) lets go. The name
// is checked to still lead to the file that was judged.
bool removeUnheld(const QString& path, const std::function<bool(const QString& path, int fd)>& removable)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::getuid()
        && TakeIfFree(fd) == WriterLock::Free && (!removable || removable(path, fd))) {
        struct stat now {};
        if (::lstat(native.constData(), &now) == 0 && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino)
            removed = ::unlink(native.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

} // namespace

namespace {

// The mark of a save's temporary file, after the target's name.
const QString& saveMark()
{
    static const QString mark = QStringLiteral(".telvor-save-");
    return mark;
}

const QRegularExpression& leftSavePattern()
{
    static const QRegularExpression left(QStringLiteral("\\.telvor-save-([0-9a-f]{8})-(\\d+)-[A-Za-z0-9]{6}$"));
    return left;
}

// The first line of a small file of the system, trimmed; empty when it cannot be read.
QByteArray firstLine(const char* path)
{
    QByteArray bytes;
    if (boundedfile::readHead(QString::fromLatin1(path), 256, &bytes) != boundedfile::Read::Ok)
        return {};
    return bytes.split('\n').value(0).trimmed();
}

} // namespace

namespace {
QString& systemMarkForTests()
{
    static QString mark;
    return mark;
}
} // namespace

QString SystemMark()
{
    if (!systemMarkForTests().isEmpty())
        return systemMarkForTests();
    static const QString mark = [] {
        QByteArray machine = firstLine("/etc/machine-id");
        if (machine.isEmpty())
            machine = firstLine("/var/lib/dbus/machine-id");
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) != 0)
            host[0] = '\0';
        // "pid:[4026531836]": the namespace whose process ids the sweep can check.
        char ns[64] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
        const QByteArray identity = machine + '\n' + QByteArray(host) + '\n' + QByteArray(ns, n > 0 ? n : 0);
        return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(8));
    }();
    return mark;
}

QString NameBeside(const QString& target, const QString& tail)
{
    const QFileInfo info(target);
    // The longest name a folder takes, in bytes of the file system's encoding.
    constexpr qsizetype kNameMax = 255;
    const qsizetype room = kNameMax - QFile::encodeName(tail).size();
    QString name = info.fileName();
    while (!name.isEmpty() && QFile::encodeName(name).size() > room) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return info.dir().filePath(name + tail);
}

QString SaveTemplate(const QString& target)
{
    return NameBeside(target, saveMark() + SystemMark() + QLatin1Char('-') + QString::number(::getpid()) +
                                  QStringLiteral("-XXXXXX"));
}

bool RemoveLeftSave(const QString& folder, const QString& name)
{
    if (!name.contains(saveMark()))
        return false;
    const QRegularExpressionMatch m = leftSavePattern().match(name);
    // The lock tells a running save of this version; an earlier version's save took none, and
    // while it runs it holds the file open.
    return m.hasMatch() && m.captured(1) == SystemMark()
        && removeUnheld(QDir(folder).filePath(name), [](const QString& path, int fd) { return !heldOpenElsewhere(path, fd); });
}

bool RemoveUnheldSave(const QString& folder, const QString& name, const std::function<bool(const QString& path)>& holdsOurs)
{
    static const QRegularExpression either(QStringLiteral("\\.telvor-save-(?:[0-9a-f]{8}-)?\\d+-[A-Za-z0-9]{6}$"));
    if (!name.contains(saveMark()) || !either.match(name).hasMatch())
        return false;
    if (!holdsOurs)
        return removeUnheld(QDir(folder).filePath(name), {});
    return removeUnheld(QDir(folder).filePath(name), [&holdsOurs](const QString& path, int) { return holdsOurs(path); });
}

Listing List(const QString& folder, const QByteArray& part, bool subfolders)
{
    Listing out;
    const QByteArray native = QFile::encodeName(folder);
    DIR* dir = native.isEmpty() ? nullptr : ::opendir(native.constData());
    if (!dir)
        return out;
    const QDir base(folder);
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        const size_t length = std::strlen(name);
        if (part.isEmpty() || ::memmem(name, length, part.constData(), static_cast<size_t>(part.size())))
            out.names << QFile::decodeName(QByteArray(name, static_cast<qsizetype>(length)));
        if (!subfolders)
            continue;
        bool isFolder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            const QByteArray path = native + '/' + QByteArray(name, static_cast<qsizetype>(length));
            isFolder = ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (isFolder)
            out.folders << base.filePath(QFile::decodeName(QByteArray(name, static_cast<qsizetype>(length))));
    }
    ::closedir(dir);
    return out;
}

WriterLock TakeIfFree(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return WriterLock::Free;
    if (errno == EWOULDBLOCK)
        return WriterLock::Held;
    // A network file system gives flock as a lock of the whole file's bytes, exclusive only
    // through a descriptor open for writing.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        return WriterLock::Free;
    return errno == EWOULDBLOCK ? WriterLock::Held : WriterLock::Unknown;
}

WorkFolder::WorkFolder(const QString& kind, const QString& parent)
    : dir_(QDir(parentOr(parent)).filePath(QStringLiteral("telvor-%1-%2-held-XXXXXX").arg(kind).arg(::getpid())))
{
    dir_.setAutoRemove(false);
    if (!dir_.isValid())
        return;
    // The lock file is made and locked under a name of its own and then renamed: under its name
    // it is locked from the first instant. Where no lock can be taken the folder has none, and
    // the sweep goes by its age.
    const QByteArray held = QFile::encodeName(dir_.path()) + '/' + kHeldMark;
    QByteArray making = held + "-XXXXXX";
    const int fd = ::mkostemp(making.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::rename(making.constData(), held.constData()) == 0) {
        lock_ = fd;
        return;
    }
    ::unlink(making.constData());
    ::close(fd);
}

WorkFolder::~WorkFolder()
{
    if (autoRemove_ && dir_.isValid())
        dir_.remove();
    if (lock_ >= 0)
        ::close(lock_);
}

namespace {

// The newest modification time of the folder `folder` (whose own is `own`) and of its entries
// (not below them, links not followed), in seconds since the epoch.
qint64 newestChange(const QByteArray& folder, const struct stat& own)
{
    qint64 newest = own.st_mtime;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return newest;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0')))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            newest = std::max<qint64>(newest, st.st_mtime);
    }
    ::closedir(dir);
    return newest;
}

// Whether the folder holds nothing but its lock file (and what a making of it left).
bool holdsNothingButItsLock(const QString& folder)
{
    const Listing listing = List(folder, QByteArray());
    return std::all_of(listing.names.begin(), listing.names.end(),
                       [](const QString& name) { return name.startsWith(QLatin1String(kHeldMark)); });
}

} // namespace

int RemoveStale(const QString& parent)
{
    static const QRegularExpression held(QStringLiteral("^telvor-([a-z]+)-(?:\\d+-)?held-[A-Za-z0-9]{6}$"));
    // The names earlier versions gave their working folders (with or without the process's
    // number) and the CAD export's preview files.
    static const QRegularExpression earlier(
        QStringLiteral("^telvor-(hikaku|kani|list|picture|cad|xlsx|asread)-(?:\\d+-)?[A-Za-z0-9]{6}$"));
    static const QRegularExpression preview(QStringLiteral("^telvor-cadpreview-(?:\\d+-)?[A-Za-z0-9]{6}\\.[A-Za-z0-9]+$"));
    const QDir base(parentOr(parent));
    const qint64 dayAgo = QDateTime::currentSecsSinceEpoch() - 24 * 60 * 60;
    int removed = 0;
    for (const QString& name : List(base.path(), QByteArrayLiteral("telvor-")).names) {
        if (!name.startsWith(QLatin1String("telvor-")))
            continue;
        const QString path = base.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || st.st_uid != ::getuid())
            continue;
        if (S_ISREG(st.st_mode)) {
            if (preview.match(name).hasMatch() && st.st_mtime < dayAgo && ::unlink(native.constData()) == 0)
                ++removed;
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            continue;
        const QRegularExpressionMatch ours = held.match(name);
        const QRegularExpressionMatch before = ours.hasMatch() ? QRegularExpressionMatch() : earlier.match(name);
        if (!ours.hasMatch() && !before.hasMatch())
            continue;
        // A folder of this version is judged by its program's lock, held through the file
        // kHeldMark, as long as there is one to ask; the others by their age.
        WriterLock lock = WriterLock::Unknown;
        int fd = -1;
        if (ours.hasMatch()) {
            fd = ::open((native + '/' + kHeldMark).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
            struct stat ls {};
            if (fd >= 0 && ::fstat(fd, &ls) == 0 && S_ISREG(ls.st_mode) && ls.st_uid == ::getuid())
                lock = TakeIfFree(fd);
        }
        bool stale = lock == WriterLock::Free || (lock == WriterLock::Unknown && newestChange(native, st) < dayAgo);
        // The result list's folder keeps the workbook the user was shown.
        if (stale && (ours.hasMatch() ? ours : before).captured(1) == QLatin1String("list"))
            stale = holdsNothingButItsLock(path);
        if (stale && QDir(path).removeRecursively())
            ++removed;
        if (fd >= 0)
            ::close(fd);
    }
    return removed;
}

bool RemoveIfUnheld(const QString& path, const std::function<bool(const QString& path, int fd)>& removable)
{
    return removeUnheld(path, removable);
}

namespace testing {
void setSystemMark(const QString& mark) { systemMarkForTests() = mark; }
} // namespace testing

} // namespace scratch
