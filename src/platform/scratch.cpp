#include "platform/scratch.h"

#include "platform/boundedfile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

// Whether a process of that id still runs (a process of another user counts as running).
bool running(qint64 pid)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Whether the file is one the user owns, a regular file and no link.
bool ownFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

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
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && (!removable || removable(path, fd))) {
        struct stat now {};
        if (::lstat(native.constData(), &now) == 0 && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino)
            removed = ::unlink(native.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

} // namespace

QString FileTemplate(const QString& kind, const QString& extension, const QString& parent)
{
    return FolderTemplate(kind, parent) + QLatin1Char('.') + extension;
}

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

QString FolderTemplate(const QString& kind, const QString& parent)
{
    return QDir(parentOr(parent)).filePath(QStringLiteral("telvor-%1-%2-XXXXXX").arg(kind).arg(::getpid()));
}

int RemoveStale(const QString& parent)
{
    static const QRegularExpression name(QStringLiteral("^telvor-(hikaku|kani|list|picture|cad|xlsx)-(?:(\\d+)-)?[A-Za-z0-9]{6}$"));
    const QDir dir(parentOr(parent));
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    int removed = 0;
    const QFileInfoList entries =
        dir.entryInfoList(QStringList{QStringLiteral("telvor-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // The CAD export's preview files: with the process id in the name, or without it (as they
    // were named before), then only when older than a day.
    static const QRegularExpression preview(QStringLiteral("^telvor-cadpreview-(?:(\\d+)-)?[A-Za-z0-9]{6}\\.[A-Za-z0-9]+$"));
    for (const QFileInfo& e : dir.entryInfoList(QStringList{QStringLiteral("telvor-cadpreview-*")},
                                                 QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = preview.match(e.fileName());
        if (!m.hasMatch() || !ownFile(e.absoluteFilePath()))
            continue;
        const bool hasPid = !m.captured(1).isEmpty();
        const qint64 pid = hasPid ? m.captured(1).toLongLong() : 0;
        if (hasPid && pid == ::getpid())
            continue;
        if (((hasPid && !running(pid)) || e.lastModified() < dayAgo) && QFile::remove(e.absoluteFilePath()))
            ++removed;
    }
    for (const QFileInfo& e : entries) {
        const QRegularExpressionMatch m = name.match(e.fileName());
        if (!m.hasMatch() || e.isSymLink())
            continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(e.absoluteFilePath()).constData(), &st) != 0 || st.st_uid != ::getuid())
            continue;
        const bool hasPid = !m.captured(2).isEmpty();
        const qint64 pid = hasPid ? m.captured(2).toLongLong() : 0;
        if (hasPid && pid == ::getpid())
            continue;
        const bool old = e.lastModified() < dayAgo;
        const bool orphan = hasPid && !running(pid);
        QDir folder(e.absoluteFilePath());
        bool stale = false;
        if (m.captured(1) == QLatin1String("list"))
            stale = (orphan || old) && folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        else
            stale = orphan || old;
        if (stale && folder.removeRecursively())
            ++removed;
    }
    return removed;
}

namespace testing {
void setSystemMark(const QString& mark) { systemMarkForTests() = mark; }
} // namespace testing

} // namespace scratch
