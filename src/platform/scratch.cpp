#include "platform/scratch.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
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

// Whether a process the user can see holds the file open: a save of another running program
// between its writing and its rename.
bool heldOpen(const QString& path)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return false;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.isEmpty() || !pid.at(0).isDigit())
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat open {};
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0 && open.st_dev == target.st_dev
                && open.st_ino == target.st_ino)
                return true;
        }
    }
    return false;
}

bool removeLeftSave(const QString& path)
{
    return ownFile(path) && !heldOpen(path) && QFile::remove(path);
}

} // namespace

QString FileTemplate(const QString& kind, const QString& extension, const QString& parent)
{
    return FolderTemplate(kind, parent) + QLatin1Char('.') + extension;
}

int RemoveLeftSaves(const QString& target)
{
    const QFileInfo info(target);
    if (info.fileName().isEmpty())
        return 0;
    const QRegularExpression left(QStringLiteral("^") + QRegularExpression::escape(info.fileName())
                                  + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDir dir = info.absoluteDir();
    int removed = 0;
    for (const QString& name : dir.entryList(QStringList{info.fileName() + QStringLiteral(".??????")},
                                             QDir::Files | QDir::Hidden | QDir::System))
        if (left.match(name).hasMatch() && removeLeftSave(dir.filePath(name)))
            ++removed;
    return removed;
}

int RemoveLeftSavesIn(const QString& folder)
{
    static const QRegularExpression left(QStringLiteral("^[^.].*\\.[^.]+\\.[A-Za-z0-9]{6}$"));
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only beside the file it was to replace: a name of that pattern with nothing beside it
        // may be a file of another kind.
        if (left.match(it.fileName()).hasMatch() && QFileInfo(path.chopped(7)).isFile() && removeLeftSave(path))
            ++removed;
    }
    return removed;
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

} // namespace scratch
