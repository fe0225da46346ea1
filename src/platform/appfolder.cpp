#include "platform/appfolder.h"

#include "platform/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace appfolder {
namespace {
QString& pathOverride()
{
    static QString p;
    return p;
}
QString& assetsOverride()
{
    static QString p;
    return p;
}
QString withSlash(QString p)
{
    p = QDir::cleanPath(p);
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}
} // namespace

QString appPath()
{
    QString p = pathOverride();
    if (p.isEmpty())
        p = qEnvironmentVariable("TELVOR_HOME");
    if (p.isEmpty())
        p = QDir::homePath() + QStringLiteral("/.local/share/TELVOR16");
    p = withSlash(QDir(p).absolutePath());
    QDir().mkpath(p);
    return p;
}

void setAppPath(const QString& path) { pathOverride() = path; }

QString assetsPath()
{
    if (!assetsOverride().isEmpty())
        return withSlash(assetsOverride());
    const QString env = qEnvironmentVariable("TELVOR_ASSETS");
    if (!env.isEmpty())
        return withSlash(env);
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/TELVOR16/assets");
        if (QFileInfo(installed).isDir())
            return withSlash(installed);
    }
    return {};
}

void setAssetsPath(const QString& path) { assetsOverride() = path; }

int provisionFromAssets(QStringList* failed)
{
    const QString src = assetsPath();
    if (src.isEmpty() || !QFileInfo(src).isDir())
        return 0;
    const QString dst = appPath();
    int copied = 0;
    QDirIterator it(src, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = QDir(src).relativeFilePath(from);
        const QString to = dst + rel;
        if (QFileInfo::exists(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        // Whole or not at all: a cut-off copy would stay, as the file is then present. The
        // copy is a new file of the user's, writable also when the shipped one is read-only.
        if (savefile::copyOver(from, to)) {
            ++copied;
        } else if (failed) {
            failed->append(rel);
        }
    }
    return copied;
}

namespace {
void (*beforeWaitHook)(const QString&) = nullptr;
} // namespace

FolderLock::FolderLock(const QString& lockName, const QString& folder, Wait wait)
{
    const QString lockPath = (folder.isEmpty() ? appPath() : withSlash(folder)) + lockName;
    const QByteArray name = QFile::encodeName(lockPath);
    // Made as the folder's other files are (the umask decides), never through a link (one under
    // its name leaves the write without the hold rather than make a file where it points); a
    // lock file another user made and this one may only read is locked through a descriptor
    // for reading.
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS))
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return;
    if (wait == Wait::No) {
        taken_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    if (errno == EWOULDBLOCK && beforeWaitHook)
        beforeWaitHook(lockPath);
    // Waits as long as another process holds it; a process that ends releases its hold.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the hold
}

namespace testing {
void setBeforeWait(void (*hook)(const QString& lockFile)) { beforeWaitHook = hook; }
} // namespace testing

} // namespace appfolder
