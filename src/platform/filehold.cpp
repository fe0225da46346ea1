#include "platform/filehold.h"

#include "platform/boundedfile.h"
#include "platform/savefile.h"
#include "platform/scratch.h"
#include "platform/unixsocket.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <utility>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/time.h>
#include <unistd.h>

namespace filehold {

namespace {

bool& sharedForTests()
{
    static bool shared = false;
    return shared;
}

// A record is a few lines; anything longer is none of ours.
constexpr qint64 kMaxRecordBytes = 4096;
const QByteArray kRecordHead = QByteArrayLiteral("TELVOR16 hold");

// The file's path as records name it: its real path once it is there, else absolute and clean.
QString heldPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString holdFolder() { return unixsocket::PrivateFolder() + QStringLiteral("/holds"); }

QString pathKey(const QString& held)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(held), QCryptographicHash::Sha256).toHex().left(16));
}

QString localRecord(const QString& held, qint64 pid)
{
    return holdFolder() + QLatin1Char('/') + pathKey(held) + QLatin1Char('-') + QString::number(pid)
        + QStringLiteral(".hold");
}

const QString& besideMark()
{
    static const QString mark = QStringLiteral(".telvor-hold-");
    return mark;
}

// The record beside `held` of the program of `system` and `pid`, its name within the system's
// 255 bytes.
QString besideRecord(const QString& held, const QString& system, qint64 pid)
{
    return scratch::NameBeside(held, besideMark() + system + QLatin1Char('-') + QString::number(pid));
}

const QRegularExpression& besidePattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\.telvor-hold-([0-9a-f]{8})-(\\d+)$"));
    return pattern;
}

const QRegularExpression& localPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9a-f]{16})-(\\d+)\\.hold$"));
    return pattern;
}

// This process's start time in the kernel's ticks since boot; -1 when it cannot be read. It is
// written in the records for earlier versions, which tell a holder of this machine by its
// process number and start time; this version never asks after another process.
qint64 ownStartTicks()
{
    // A file of the kernel, whose size the system gives as 0: read up to its end directly.
    const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buffer[1024];
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof buffer)) {
        const ssize_t n = ::read(fd, buffer + got, sizeof buffer - static_cast<size_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    const QByteArray text(buffer, static_cast<qsizetype>(got));
    // "pid (name) state ppid …": the name may hold blanks and brackets; the start time is the
    // 20th field after its last bracket (field 22).
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = text.mid(close + 1).simplified().split(' ');
    bool ok = false;
    const qint64 start = fields.size() >= 20 ? fields[19].toLongLong(&ok) : -1;
    return ok ? start : -1;
}

// The records this process holds, by their files' identity: a record of this process is no
// other program's hold, and its lock (held by this process) says nothing of it.
std::mutex& ownMutex()
{
    static std::mutex m;
    return m;
}
std::set<std::pair<dev_t, ino_t>>& ownRecords()
{
    static std::set<std::pair<dev_t, ino_t>> records;
    return records;
}
void markOwn(const savefile::Held& held, bool own)
{
    struct stat st {};
    if (!held.valid() || ::fstat(held.fd(), &st) != 0)
        return;
    const std::lock_guard<std::mutex> lock(ownMutex());
    if (own)
        ownRecords().insert({st.st_dev, st.st_ino});
    else
        ownRecords().erase({st.st_dev, st.st_ino});
}
bool ownRecord(const QString& file)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    const std::lock_guard<std::mutex> lock(ownMutex());
    return ownRecords().count({st.st_dev, st.st_ino}) > 0;
}

QByteArray recordBytes(const QString& held)
{
    const qint64 pid = ::getpid();
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    return RecordText(Record{held, pid, ownStartTicks(), scratch::SystemMark(), QString::fromUtf8(host), true});
}

// The record in the file `file`; false when it is none (no regular file, too long, not of this
// form).
bool readRecord(const QString& file, Record* out)
{
    QByteArray bytes;
    return boundedfile::read(file, kMaxRecordBytes, &bytes) == boundedfile::Read::Ok && ParseRecord(bytes, out);
}

// Whether the record file was touched less than kForeignFresh ago: a holder touches its
// records every kRefresh.
bool fresh(const QString& file)
{
    const QDateTime touched = QFileInfo(file).lastModified();
    return touched.isValid()
        && touched.secsTo(QDateTime::currentDateTime()) < static_cast<qint64>(kForeignFresh.count());
}

// Whether the record `r` in `file` counts as a holder other than this process. A record of this
// system that its holder keeps locked counts while that lock is held (the kernel lets go of it
// when the holder ends, however it ends); one of another system, whose holder's lock cannot be
// asked from here, one of an earlier version, which took no lock (it touches its records as
// this one does), and one on a file system without locks count while they are fresh. A number
// in a record is never asked after.
bool countsAsHolder(const QString& file, const Record& r)
{
    if (r.system != scratch::SystemMark() || !r.locked)
        return fresh(file);
    if (ownRecord(file))
        return false;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    const scratch::WriterLock lock = scratch::TakeIfFree(fd);
    ::close(fd);
    return lock == scratch::WriterLock::Held || (lock == scratch::WriterLock::Unknown && fresh(file));
}

// A record of this system whose holder has ended is removed; anything else stays. Its file's
// lock must be free (scratch::RemoveIfUnheld: a running holder of this version holds it); then
// a record of this version's form (locked) goes, one of an earlier version's form (no lock) only
// once it is no longer fresh, and a file that is no record at all goes. Whatever process
// numbers its name and text give are not asked after (a number in use again says nothing of the
// record). One whose text names another system stays: nothing proves it ours.
bool removeIfEnded(const QString& file, const QString& systemOfName)
{
    if (systemOfName != scratch::SystemMark())
        return false;
    return scratch::RemoveIfUnheld(file, [&systemOfName](const QString& path, int) {
        Record r;
        if (!readRecord(path, &r))
            return true;
        return r.system == systemOfName && (r.locked || !fresh(path));
    });
}

// What killed programs of this system left in `folder`, found in one listing: the records beside
// held files whose process no longer runs and the temporary files of saves killed before their
// rename (those of the records among them).
int removeLeftoversOf(const QString& folder, const scratch::Listing& listing)
{
    int removed = 0;
    for (const QString& name : listing.names) {
        const QRegularExpressionMatch m = besidePattern().match(name);
        if (m.hasMatch() ? removeIfEnded(QDir(folder).filePath(name), m.captured(1))
                         : scratch::RemoveLeftSave(folder, name))
            ++removed;
    }
    return removed;
}

// The folder as the sweep tells folders apart: its real path once it is there.
QString folderKey(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Writes the record and keeps it locked in `held` (what `held` held before let go).
bool writeRecord(const QString& file, const QByteArray& bytes, savefile::Held* held)
{
    markOwn(*held, false);
    if (savefile::saveHeld(file, bytes, held) != savefile::Failure::None)
        return false;
    markOwn(*held, true);
    return true;
}

bool touchRecord(const QString& file) { return ::utimes(QFile::encodeName(file).constData(), nullptr) == 0; }

} // namespace

QByteArray RecordText(const Record& r)
{
    QByteArray out = kRecordHead + '\n';
    out += "path=" + r.path.toUtf8() + '\n';
    out += "pid=" + QByteArray::number(r.pid) + '\n';
    out += "start=" + QByteArray::number(r.start) + '\n';
    if (r.locked)
        out += "lock=1\n";
    out += "system=" + r.system.toLatin1() + '\n';
    out += "host=" + r.host.toUtf8() + '\n';
    return out;
}

bool ParseRecord(const QByteArray& bytes, Record* out)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines[0] != kRecordHead)
        return false;
    Record r;
    bool pidOk = false;
    for (const QByteArray& line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (key == "path")
            r.path = QString::fromUtf8(value);
        else if (key == "pid")
            r.pid = value.toLongLong(&pidOk);
        else if (key == "start")
            r.start = value.toLongLong();
        else if (key == "system")
            r.system = QString::fromLatin1(value);
        else if (key == "host")
            r.host = QString::fromUtf8(value);
        else if (key == "lock")
            r.locked = value == "1";
    }
    if (!pidOk || r.pid <= 0 || r.system.isEmpty())
        return false;
    *out = r;
    return true;
}

bool SharedFolder(const QString& folder)
{
    if (sharedForTests())
        return true;
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x564CUL:     // NCP
    case 0x01021997UL: // 9P
    case 0x65735546UL: // FUSE (sshfs, the desktop's network folders)
    case 0x5346414FUL: // AFS
    case 0x6B414653UL: // kAFS
    case 0x73757245UL: // Coda
    case 0x00C36400UL: // Ceph
    case 0x01161970UL: // GFS2
    case 0x7461636FUL: // OCFS2
    case 0x0BD00BD0UL: // Lustre
    case 0x47504653UL: // GPFS
        return true;
    default:
        return false;
    }
}

std::vector<Holder> Holders(const QString& path)
{
    const QString held = heldPath(path);
    std::vector<Holder> out;
    auto add = [&out](const Record& r) {
        const bool thisMachine = r.system == scratch::SystemMark();
        for (const Holder& h : out)
            if (h.pid == r.pid && h.thisMachine == thisMachine && (thisMachine || h.host == r.host))
                return;
        out.push_back(Holder{thisMachine, r.pid, r.host});
    };
    // On this machine.
    const QDir local(holdFolder());
    const QString key = pathKey(held);
    for (const QString& name : local.entryList(QStringList{key + QStringLiteral("-*.hold")}, QDir::Files | QDir::Hidden)) {
        const QString file = local.filePath(name);
        Record r;
        const QRegularExpressionMatch m = localPattern().match(name);
        // The process its name gives is the one its text gives: a record of one process under
        // another's name is no holder.
        if (m.hasMatch() && readRecord(file, &r) && r.pid == m.captured(2).toLongLong() && r.path == held
            && countsAsHolder(file, r))
            add(r);
    }
    // Beside the file: the records of the programs of every machine that hold it over a share.
    const QFileInfo info(held);
    const QDir folder = info.dir();
    for (const QString& name : scratch::List(folder.path(), besideMark().toUtf8()).names) {
        const QRegularExpressionMatch m = besidePattern().match(name);
        if (!m.hasMatch())
            continue;
        const QString file = folder.filePath(name);
        // The record of this very file: its name is the one its holder gave it.
        if (besideRecord(held, m.captured(1), m.captured(2).toLongLong()) != file)
            continue;
        Record r;
        if (readRecord(file, &r) && r.system == m.captured(1) && r.pid == m.captured(2).toLongLong() && countsAsHolder(file, r))
            add(r);
    }
    return out;
}

Hold::Hold() = default;

Hold::~Hold() { Release(); }

bool Hold::Take(const QString& path)
{
    Release();
    if (path.isEmpty())
        return false;
    const QString held = heldPath(path);
    // What killed programs of this machine left beside it goes first.
    RemoveLeftoversIn(QFileInfo(held).absolutePath());
    path_ = held;
    const QByteArray bytes = recordBytes(held);
    const QString folder = unixsocket::PrivateFolder();
    if (unixsocket::CheckPrivateFolder(folder, true, nullptr)
        && unixsocket::CheckPrivateFolder(holdFolder(), true, nullptr)) {
        const QString record = localRecord(held, ::getpid());
        savefile::Held lock;
        if (writeRecord(record, bytes, &lock)) {
            records_ << record;
            locks_.push_back(std::move(lock));
        }
    }
    if (SharedFolder(QFileInfo(held).absolutePath())) {
        const QString record = besideRecord(held, scratch::SystemMark(), ::getpid());
        savefile::Held lock;
        if (writeRecord(record, bytes, &lock)) {
            records_ << record;
            locks_.push_back(std::move(lock));
        }
    }
    if (!records_.isEmpty()) {
        if (!timer_) {
            timer_ = std::make_unique<QTimer>();
            timer_->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(kRefresh));
            timer_->callOnTimeout([this] { Refresh(); });
        }
        timer_->start();
    }
    return !records_.isEmpty();
}

void Hold::Release()
{
    if (timer_)
        timer_->stop();
    // Each record goes while it is still locked, so that no sweep finds it free meanwhile.
    for (qsizetype i = 0; i < records_.size(); ++i) {
        QFile::remove(records_[i]);
        markOwn(locks_[static_cast<size_t>(i)], false);
    }
    records_.clear();
    locks_.clear();
    path_.clear();
}

void Hold::Refresh()
{
    if (path_.isEmpty())
        return;
    for (qsizetype i = 0; i < records_.size(); ++i) {
        savefile::Held& lock = locks_[static_cast<size_t>(i)];
        // A record that has gone, or another file under its name, is written again.
        if (!lock.names(records_[i]) || !touchRecord(records_[i]))
            writeRecord(records_[i], recordBytes(path_), &lock);
    }
}

int RemoveStaleHolds()
{
    const QString folder = holdFolder();
    if (!unixsocket::CheckPrivateFolder(unixsocket::PrivateFolder(), false, nullptr)
        || !unixsocket::CheckPrivateFolder(folder, false, nullptr))
        return 0;
    int removed = 0;
    // Every name of the folder: a record is written through a temporary file named as a save's
    // ("<record>.telvor-save-…"), which a kill in the instant of its rename leaves.
    for (const QString& name : scratch::List(folder, QByteArray()).names) {
        const QRegularExpressionMatch m = localPattern().match(name);
        if (!m.hasMatch()) {
            if (scratch::RemoveLeftSave(folder, name))
                ++removed;
            continue;
        }
        const QString file = QDir(folder).filePath(name);
        Record r;
        // The system of a record here is in its text alone.
        const QString system = readRecord(file, &r) ? r.system : scratch::SystemMark();
        if (removeIfEnded(file, system))
            ++removed;
    }
    return removed;
}

int RemoveLeftoversIn(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    return removeLeftoversOf(folder, scratch::List(folder, scratch::kLeftoverPart));
}

int RemoveLeftoversIn(const QStringList& folders, const QStringList& trees, const QStringList& left)
{
    QSet<QString> seen;
    for (const QString& folder : left)
        if (QFileInfo(folder).isDir())
            seen.insert(folderKey(folder));
    int removed = 0;
    auto sweep = [&](const QString& folder, bool subfolders) {
        QStringList pending{folder};
        while (!pending.isEmpty()) {
            const QString at = pending.takeLast();
            if (at.isEmpty() || !QFileInfo(at).isDir())
                continue;
            const QString key = folderKey(at);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const scratch::Listing listing = scratch::List(at, scratch::kLeftoverPart, subfolders);
            removed += removeLeftoversOf(at, listing);
            pending += listing.folders;
        }
    };
    for (const QString& tree : trees)
        sweep(tree, true);
    for (const QString& folder : folders)
        sweep(folder, false);
    return removed;
}

namespace testing {
void setSharedFolders(bool shared) { sharedForTests() = shared; }
} // namespace testing

} // namespace filehold
