#include "masterfolder/defaultcopy.h"

#include "masterdb/basdb.h"
#include "masterfolder/readcopy.h"
#include "platform/boundedfile.h"
#include "platform/savefile.h"
#include "platform/scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>
#include <sys/stat.h>

namespace masterfolder {

namespace {

// The offsets of the file format's write and read version in an SQLite header: 1 in
// rollback-journal mode, 2 in WAL mode.
constexpr int kWriteVersionAt = 18;
constexpr int kReadVersionAt = 19;

// Whether the bytes of a database file alone are what SQLite reads of it: no journal SQLite
// would play lies beside it (an empty one, or one with its header zeroed, is none), and nothing
// but a regular file or nothing under a journal's name (CopyAsRead refuses that, naming it).
bool readsAsItIs(const QString& path, const QByteArray& bytes)
{
    const QString behind = basDB::DatabaseFileBehind(path);
    for (const QString& suffix : basDB::JournalSuffixes()) {
        const boundedfile::Entry entry = boundedfile::entryAt(behind + suffix);
        if (entry == boundedfile::Entry::Missing || (entry == boundedfile::Entry::File && suffix == QLatin1String("-shm")))
            continue;
        if (entry != boundedfile::Entry::File || QFileInfo(behind + suffix).isSymLink() || JournalWouldPlay(behind + suffix))
            return false;
    }
    if (!basDB::SideFileRefusal(path).isEmpty())
        return false;
    return bytes.size() <= kReadVersionAt || (bytes[kWriteVersionAt] == 1 && bytes[kReadVersionAt] == 1);
}

// Whether anything (a link too) stands under the name itself.
bool defaultSideTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

bool BytesAsRead(const QString& path, QByteArray* bytes, QString* error)
{
    QByteArray raw;
    if (boundedfile::read(path, savefile::kMaxCopyBytes, &raw) != boundedfile::Read::Ok) {
        if (error)
            *error = QStringLiteral("ファイル「%1」を読み込めません。").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (readsAsItIs(path, raw)) {
        *bytes = raw;
        return true;
    }
    const scratch::WorkFolder work(QStringLiteral("asread"));
    const QString copy = work.filePath(QFileInfo(path).fileName());
    if (!work.isValid() || !CopyAsRead(path, copy, error))
        return false;
    if (boundedfile::read(copy, savefile::kMaxCopyBytes, bytes) != boundedfile::Read::Ok) {
        if (error)
            *error = QStringLiteral("ファイル「%1」のコピーを読み込めません。").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

bool IsDefaultAsRead(const QString& path, const QString& fileName)
{
    QByteArray theirs;
    return boundedfile::entryAt(path) == boundedfile::Entry::File && BytesAsRead(basDB::DefaultFolder() + fileName, &theirs)
        && boundedfile::compare(path, theirs) == boundedfile::Match::Same;
}

bool CopyDefault(const QString& fileName, QString* error)
{
    if (!basDB::BuildDefaultDatabase(fileName, error))
        return false;
    QDir().mkpath(basDB::WorkFolder());
    const QString source = basDB::DefaultFolder() + fileName;
    const QString target = basDB::MasterDBPath(fileName);
    if (HoldsEngineersBytes(target, source)) {
        if (error)
            *error = QStringLiteral("ファイル「%1」またはそのジャーナルにデータがあるため、既定のデータで置き換えませんでした。")
                         .arg(QDir::toNativeSeparators(target));
        return false;
    }
    // Journals that hold no byte: none of them may be played into the new file.
    for (const QString& suffix : basDB::JournalSuffixes())
        if (boundedfile::entryAt(target + suffix) == boundedfile::Entry::File)
            QFile::remove(target + suffix);
    // A default that SQLite would read otherwise than its bytes is settled in a copy in a working
    // folder of this process first; the working file is then replaced whole through the one save.
    QString from = source;
    QString why;
    const scratch::WorkFolder work(QStringLiteral("asread"));
    QByteArray raw;
    if (boundedfile::read(source, savefile::kMaxCopyBytes, &raw) == boundedfile::Read::Ok && !readsAsItIs(source, raw)) {
        from = work.filePath(fileName);
        if (!work.isValid() || !CopyAsRead(source, from, &why)) {
            if (error)
                *error = why.isEmpty() ? QStringLiteral("ファイル「%1」をコピーできません。").arg(QDir::toNativeSeparators(source)) : why;
            return false;
        }
    }
    if (savefile::copyOver(from, target, &why))
        return true;
    if (error)
        *error = QStringLiteral("ファイル「%1」を「%2」へコピーできません。")
                     .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target))
            + (why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why));
    return false;
}

ReadyDefault::~ReadyDefault()
{
    if (!ready_.isEmpty())
        ::unlink(QFile::encodeName(ready_).constData());
}

bool ReadyDefault::prepare(const QString& fileName, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!basDB::BuildDefaultDatabase(fileName, error))
        return false;
    const QString source = basDB::DefaultFolder() + fileName;
    const QString target = basDB::MasterDBPath(fileName);
    QByteArray bytes;
    QString why;
    if (!BytesAsRead(source, &bytes, &why))
        return fail(why.isEmpty() ? QStringLiteral("ファイル「%1」を読み込めません。").arg(QDir::toNativeSeparators(source)) : why);
    QDir().mkpath(basDB::WorkFolder());
    // Under a save's temporary name of this process beside the working file: a kill leaves what
    // the start's sweep knows as a save's leftover. The name is taken exclusively, never a link.
    QByteArray name = QFile::encodeName(scratch::SaveTemplate(target));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return fail(QStringLiteral("ファイル「%1」の既定のデータを、そのそばに用意できません（%2）。")
                        .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(errno))));
    ready_ = QFile::decodeName(name);
    qint64 written = 0;
    int code = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n <= 0) {
            code = n < 0 ? errno : ENOSPC;
            break;
        }
        written += n;
    }
    // The permissions a new file gets (mkstemp's are the owner's alone).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (code == 0)
        ::fchmod(fd, 0666 & ~mask);
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    ::close(fd);
    if (code != 0) {
        const bool full = code == ENOSPC || code == EFBIG || code == EDQUOT;
        return fail(QStringLiteral("ファイル「%1」の既定のデータを、そのそばに用意できません（%2）。")
                        .arg(QDir::toNativeSeparators(target),
                             full ? savefile::diskFullText() : QString::fromLocal8Bit(std::strerror(code))));
    }
    return true;
}

bool ReadyDefault::putIn(const QString& target, QString* error)
{
    savefile::testing::runBeforeReplace(target);
    if (ready_.isEmpty() || ::rename(QFile::encodeName(ready_).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = QStringLiteral("ファイル「%1」に既定のデータを置けません（%2）。")
                         .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(ready_.isEmpty() ? ENOENT : errno)));
        return false;
    }
    ready_.clear();
    savefile::syncFolder(QFileInfo(target).absolutePath());
    return true;
}

bool HoldsEngineersBytes(const QString& path, const QString& defaultPath)
{
    for (const QString& suffix : basDB::JournalSuffixes())
        if (QFileInfo(path + suffix).size() > 0 || (defaultSideTaken(path + suffix) && !QFileInfo(path + suffix).isFile()))
            return true;
    if (!defaultSideTaken(path))
        return false;
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        return true;
    if (QFileInfo(path).size() == 0)
        return false;
    QByteArray theirs;
    return !BytesAsRead(defaultPath, &theirs) || boundedfile::compare(path, theirs) != boundedfile::Match::Same;
}

} // namespace masterfolder
