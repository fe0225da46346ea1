#include "platform/scratch.h"

#include <QDateTime>
#include <QDir>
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

} // namespace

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
