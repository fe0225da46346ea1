// The holds of open project files: which records count (a record of this system while its
// holder keeps it locked, whatever process runs under the numbers it names; one without a lock,
// of another machine or of an earlier version, while it is fresh), where a hold writes its
// records, and what the sweeps remove (only records of this system whose holder has ended).
#include "platform/filehold.h"
#include "platform/filemark.h"
#include "platform/scratch.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The start time of a process as the kernel gives it (field 22 of its stat file).
qint64 holdTestStartOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = f.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 1).simplified().split(' ');
    return fields.size() > 19 ? fields[19].toLongLong() : -1;
}

QString holdTestFolder() { return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/telvor/holds"); }

// A record as a program writes it, put by hand where its holder would: of this version's form
// (`locked`: "lock=1", its holder keeping it locked) or of an earlier version's (no lock).
void holdTestWrite(const QString& file, const QString& held, qint64 pid, qint64 start, const QString& system,
                   const QDateTime& touched = QDateTime(), bool locked = false)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TELVOR16 hold\npath=" + held.toUtf8() + "\npid=" + QByteArray::number(pid) + "\nstart="
            + QByteArray::number(start) + (locked ? "\nlock=1" : "") + "\nsystem=" + system.toLatin1()
            + "\nhost=elsewhere\n");
    ASSERT_TRUE(f.flush());
    if (touched.isValid()) {
        ASSERT_TRUE(f.setFileTime(touched, QFileDevice::FileModificationTime));
    }
}

// Another process that holds the lock of the file `path` (flock, as a holder of this version holds
// its record's) until it is killed.
bool holdTestLock(QProcess& p, const QString& path)
{
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec 9<\"$0\"; flock -x 9; echo held; read line"), path});
    return p.waitForStarted(30000) && p.waitForReadyRead(30000) && p.readLine().trimmed() == "held";
}

QString holdTestLocal(const QString& held, qint64 pid)
{
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(held), QCryptographicHash::Sha256).toHex().left(16));
    return holdTestFolder() + QLatin1Char('/') + key + QLatin1Char('-') + QString::number(pid) + QStringLiteral(".hold");
}

class FileHold : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        file_ = QFileInfo(dir_.filePath(QStringLiteral("same.tw16"))).absoluteFilePath();
        QFile f(file_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("project");
        f.close();
        file_ = QFileInfo(file_).canonicalFilePath();
        // The private folder as the program makes it: the user's alone.
        for (const QString& folder : {QFileInfo(holdTestFolder()).absolutePath(), holdTestFolder()}) {
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // A process of this machine that runs through the test, and one that has ended.
        live_.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        ASSERT_TRUE(live_.waitForStarted());
        QProcess ended;
        ended.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        ASSERT_TRUE(ended.waitForStarted());
        endedPid_ = ended.processId();
        ended.kill();
        ASSERT_TRUE(ended.waitForFinished());
    }
    void TearDown() override
    {
        live_.kill();
        live_.waitForFinished();
        QDir(holdTestFolder()).removeRecursively();
        filehold::testing::setSharedFolders(false);
    }

    QTemporaryDir dir_;
    QString file_;
    QProcess live_;
    qint64 endedPid_ = 0;
};

} // namespace

// A number in a record says nothing: one of this system counts while its holder keeps it locked
// (under a number no process has, an hour untouched) and not once that lock is free (under the
// number and start of a process that runs); one without a lock counts while it is fresh.
TEST_F(FileHold, ARecordCountsWhileItsHolderKeepsItLockedOrWhileOneWithoutALockIsFresh)
{
    const qint64 live = live_.processId();
    const qint64 start = holdTestStartOf(live);
    ASSERT_GT(start, 0);
    const QString mine = scratch::SystemMark();
    const QDateTime now = QDateTime::currentDateTime();
    // A number above any the system gives: no process has it.
    constexpr qint64 kNoProcess = 2147480000;
    struct Case {
        const char* name;
        qint64 pid;
        qint64 start;
        QString system;
        bool locked;       // of this version's form
        bool lockHeld;     // another process holds its lock
        QDateTime touched; // invalid: now
        bool counts;
        bool thisMachine;
    };
    const std::vector<Case> cases = {
        {"its holder holding its lock", kNoProcess, 1, mine, true, true, {}, true, true},
        {"its holder holding its lock, an hour untouched", kNoProcess, 1, mine, true, true, now.addSecs(-3600), true, true},
        {"its holder killed, under the number and start of a running process", live, start, mine, true, false, {}, false,
         false},
        {"an earlier version's, touched a minute ago", kNoProcess, 1, mine, false, false, now.addSecs(-60), true, true},
        {"an earlier version's, not touched for eleven minutes, under the number and start of a running process", live,
         start, mine, false, false, now.addSecs(-660), false, false},
        {"another machine, touched a minute ago", 4242, 1, QStringLiteral("0badf00d"), true, false, now.addSecs(-60), true,
         false},
        {"another machine, not touched for eleven minutes", 4242, 1, QStringLiteral("0badf00d"), true, false,
         now.addSecs(-660), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool beside : {false, true}) {
            SCOPED_TRACE(beside ? "beside the file" : "in the private folder");
            const QString record = beside ? file_ + QStringLiteral(".telvor-hold-%1-%2").arg(c.system).arg(c.pid)
                                          : holdTestLocal(file_, c.pid);
            holdTestWrite(record, file_, c.pid, c.start, c.system, c.touched, c.locked);
            QProcess holder;
            if (c.lockHeld) {
                ASSERT_TRUE(holdTestLock(holder, record));
            }
            const std::vector<filehold::Holder> holders = filehold::Holders(file_);
            ASSERT_EQ(holders.size(), c.counts ? 1u : 0u);
            if (c.counts) {
                EXPECT_EQ(holders[0].pid, c.pid);
                EXPECT_EQ(holders[0].thisMachine, c.thisMachine);
                EXPECT_EQ(holders[0].host, QStringLiteral("elsewhere"));
            }
            if (c.lockHeld) {
                // Killed, its holder lets go of the lock: the record counts no more.
                holder.kill();
                ASSERT_TRUE(holder.waitForFinished(30000));
                EXPECT_TRUE(filehold::Holders(file_).empty());
            }
            QFile::remove(record);
        }
    }
}

TEST_F(FileHold, AHoldWritesBesideTheFileOnlyOnASharedFolderAndGoesWithItsRelease)
{
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared folder" : "local folder");
        filehold::testing::setSharedFolders(shared);
        const QString other = dir_.filePath(QStringLiteral("other.tw16"));
        QFile(other).open(QIODevice::WriteOnly);
        {
            filehold::Hold hold;
            ASSERT_TRUE(hold.Take(file_));
            EXPECT_EQ(hold.records().size(), shared ? 2 : 1);
            EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), shared ? 3 : 2);
            // This program's own hold is no other program's.
            EXPECT_TRUE(filehold::Holders(file_).empty());
            // Each record is of this version's form and locked by its holder from the start.
            for (const QString& r : hold.records()) {
                QFile f(r);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                filehold::Record read;
                ASSERT_TRUE(filehold::ParseRecord(f.readAll(), &read));
                EXPECT_TRUE(read.locked);
                EXPECT_EQ(scratch::TakeIfFree(f.handle()), scratch::WriterLock::Held) << r.toStdString();
            }
            const QStringList first = hold.records();
            ASSERT_TRUE(hold.Take(other));
            for (const QString& r : first)
                EXPECT_FALSE(QFileInfo::exists(r)) << r.toStdString();
            // A record that went is written again by the refresh.
            QFile::remove(hold.records().first());
            hold.Refresh();
            EXPECT_TRUE(QFileInfo::exists(hold.records().first()));
        }
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        EXPECT_TRUE(QDir(holdTestFolder()).entryList(QDir::Files).isEmpty());
        QFile::remove(other);
    }
}

// The sweeps remove a record of this system once no one holds its lock, whatever process runs
// under the number it names (this one's, another's), and one of an earlier version's form, which
// no lock tells, only once it is no longer fresh; a record whose holder holds its lock stays
// (and goes at the first sweep after the holder was killed), and so do another machine's records
// and the user's files that only look like records.
TEST_F(FileHold, TheSweepsRemoveOnlyRecordsOfThisSystemWhoseHolderEnded)
{
    const qint64 live = live_.processId();
    const qint64 start = holdTestStartOf(live);
    const qint64 self = ::getpid();
    const QString mine = scratch::SystemMark();
    const QString old = QStringLiteral("0badf00d");
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    constexpr qint64 kNoProcess = 2147480000;
    struct Case {
        const char* name;
        qint64 pid;
        qint64 start;
        QString system;
        bool locked;
        bool lockHeld;
        QDateTime touched;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"its holder holding its lock, an hour untouched", kNoProcess, 1, mine, true, true, hourAgo, false},
        {"its holder killed, under the number and start of a running process", live, start, mine, true, false, {}, true},
        {"an earlier version's, fresh", kNoProcess + 1, 1, mine, false, false, {}, false},
        {"an earlier version's, an hour untouched, under this process's number and start", self, holdTestStartOf(self),
         mine, false, false, hourAgo, true},
        {"another machine's, an hour untouched", 4242, 1, old, true, false, hourAgo, false},
    };
    for (bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside the file" : "in the private folder");
        std::vector<QString> records;
        std::vector<std::unique_ptr<QProcess>> holders;
        int expected = 0;
        for (const Case& c : cases) {
            const QString record = beside ? file_ + QStringLiteral(".telvor-hold-%1-%2").arg(c.system).arg(c.pid)
                                          : holdTestLocal(file_, c.pid);
            holdTestWrite(record, file_, c.pid, c.start, c.system, c.touched, c.locked);
            if (c.lockHeld) {
                holders.push_back(std::make_unique<QProcess>());
                ASSERT_TRUE(holdTestLock(*holders.back(), record));
            }
            records.push_back(record);
            expected += c.removed ? 1 : 0;
        }
        // Files of the user that only look like records, and a link named as one of this system.
        const QStringList users = {file_ + QStringLiteral(".telvor-hold-notamark-1"),
                                   file_ + QStringLiteral(".telvor-hold"), file_ + QStringLiteral(".backup")};
        const QString link = file_ + QStringLiteral(".telvor-hold-%1-%2").arg(mine).arg(kNoProcess + 9);
        if (beside) {
            for (const QString& u : users) {
                QFile f(u);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            }
            ASSERT_TRUE(QFile::link(records[2], link));
        }
        auto sweep = [&] {
            return beside ? filehold::RemoveLeftoversIn(QFileInfo(file_).absolutePath()) : filehold::RemoveStaleHolds();
        };
        EXPECT_EQ(sweep(), expected);
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(QFileInfo::exists(records[i]), !cases[i].removed) << cases[i].name;
        if (beside) {
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            for (const QString& u : users)
                EXPECT_TRUE(QFileInfo::exists(u)) << u.toStdString();
        }
        // The holder killed: its record goes at the next sweep, and nothing else does.
        for (auto& h : holders) {
            h->kill();
            ASSERT_TRUE(h->waitForFinished(30000));
        }
        EXPECT_EQ(sweep(), 1);
        EXPECT_FALSE(QFileInfo::exists(records[0]));
        EXPECT_TRUE(QFileInfo::exists(records[2]));
        EXPECT_TRUE(QFileInfo::exists(records[4]));
        for (const QString& r : records)
            QFile::remove(r);
        for (const QString& u : users)
            QFile::remove(u);
        QFile::remove(link);
    }
}

// A record whose name gives another process than its text (a record of one process under
// another's number) is no holder, in the private folder as beside the file, whatever its lock;
// a sweep removes it as any record, by its lock and its form, and never one whose text names
// another machine.
TEST_F(FileHold, ARecordWhoseNameAndTextGiveTwoProcessesCountsForNoOne)
{
    const qint64 live = live_.processId();
    const qint64 start = holdTestStartOf(live);
    const QString mine = scratch::SystemMark();
    constexpr qint64 kNoProcess = 2147480000;
    struct Case {
        const char* name;
        qint64 namePid;
        qint64 textPid;
        qint64 textStart;
        QString textSystem;
        bool locked;
        bool lockHeld;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"a held record under another number", endedPid_, kNoProcess, 1, mine, true, true, false},
        {"a record whose holder ended, under a running process's number", live, kNoProcess, start, mine, true, false,
         true},
        {"a running process's text under an ended one's name, its holder ended", endedPid_, live, start, mine, true, false,
         true},
        {"an earlier version's fresh record under another number", endedPid_, kNoProcess, 1, mine, false, false, false},
        {"another machine's text", endedPid_, kNoProcess, 1, QStringLiteral("0badf00d"), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool beside : {false, true}) {
            SCOPED_TRACE(beside ? "beside the file" : "in the private folder");
            const QString record = beside ? file_ + QStringLiteral(".telvor-hold-%1-%2").arg(mine).arg(c.namePid)
                                          : holdTestLocal(file_, c.namePid);
            holdTestWrite(record, file_, c.textPid, c.textStart, c.textSystem, {}, c.locked);
            QProcess holder;
            if (c.lockHeld) {
                ASSERT_TRUE(holdTestLock(holder, record));
            }
            EXPECT_TRUE(filehold::Holders(file_).empty());
            EXPECT_EQ(beside ? filehold::RemoveLeftoversIn(dir_.path()) : filehold::RemoveStaleHolds(),
                      c.removed ? 1 : 0);
            EXPECT_EQ(QFileInfo::exists(record), !c.removed);
            if (c.lockHeld) {
                holder.kill();
                holder.waitForFinished(30000);
            }
            QFile::remove(record);
        }
    }
}

// A record's write killed in the instant of its rename leaves its temporary file, named as a
// save's: the sweeps remove those of this system whose writer's lock no one holds, in the private
// folder and beside the file, whatever process runs under the number in the name, and leave
// another machine's and every other name.
TEST_F(FileHold, TheSweepsRemoveTheTemporaryFilesOfKilledRecordWritesOfThisSystemAlone)
{
    const QString mine = scratch::SystemMark();
    const QString ended = QString::number(endedPid_);
    const QString live = QString::number(live_.processId());
    const QString local = holdTestLocal(file_, endedPid_);
    const QString beside = file_ + QStringLiteral(".telvor-hold-%1-%2").arg(mine, ended);
    struct Case {
        QString path;
        bool removed;
    };
    const std::vector<Case> cases = {
        {local + QStringLiteral(".telvor-save-%1-%2-AbC123").arg(mine, ended), true},
        {local + QStringLiteral(".telvor-save-%1-%2-AbC124").arg(mine, live), true},
        {local + QStringLiteral(".telvor-save-0badf00d-%1-AbC125").arg(ended), false},
        {local + QStringLiteral(".telvor-save-%1-AbC126").arg(ended), false},
        {local + QStringLiteral(".backup"), false},
        {beside + QStringLiteral(".telvor-save-%1-%2-AbC123").arg(mine, ended), true},
        {beside + QStringLiteral(".telvor-save-%1-%2-AbC124").arg(mine, live), true},
        {file_ + QStringLiteral(".telvor-hold-0badf00d-%1.telvor-save-0badf00d-%1-AbC125").arg(ended), false},
        {beside + QStringLiteral(".AbC126"), false},
    };
    for (const Case& c : cases) {
        QFile f(c.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.path.toStdString();
        f.write("TELVOR16 hold\n");
    }
    EXPECT_EQ(filehold::RemoveStaleHolds(), 2);
    EXPECT_EQ(filehold::RemoveLeftoversIn(dir_.path()), 2);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(c.path), !c.removed) << c.path.toStdString();
}

// A save's temporary file beside the user's file is judged by its writer's lock alone: one whose
// writer (another process) holds it stays, whatever the number in its name, and goes at the
// first sweep after that writer was killed; a file some process holds open without a lock (an
// earlier version's save, which took none) stays while it is open.
TEST_F(FileHold, TheSweepLeavesASaveWhoseWriterHoldsItsLockAndRemovesItOnceTheWriterIsKilled)
{
    const QString mine = scratch::SystemMark();
    // Under the number of a process that has ended: the number says nothing either way.
    const QString held = file_ + QStringLiteral(".telvor-save-%1-%2-AbC123").arg(mine, QString::number(endedPid_));
    const QString open = file_ + QStringLiteral(".telvor-save-%1-%2-AbC124").arg(mine, QString::number(endedPid_));
    for (const QString& path : {held, open}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a save's bytes");
    }
    auto holder = [](QProcess& p, const QString& path, const QString& how) {
        // The shell opens the file on its descriptor 9 (flock locks that same open file) and
        // holds it until it is killed.
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec 9<\"$0\"; %1 echo held; read line").arg(how), path});
        return p.waitForStarted(30000) && p.waitForReadyRead(30000) && p.readLine().trimmed() == "held";
    };
    QProcess writer;
    ASSERT_TRUE(holder(writer, held, QStringLiteral("flock -x 9;")));
    QProcess earlier;
    ASSERT_TRUE(holder(earlier, open, QString()));
    EXPECT_EQ(filehold::RemoveLeftoversIn(dir_.path()), 0);
    EXPECT_TRUE(QFileInfo::exists(held));
    EXPECT_TRUE(QFileInfo::exists(open));
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(30000));
    EXPECT_EQ(filehold::RemoveLeftoversIn(dir_.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(held));
    EXPECT_TRUE(QFileInfo::exists(open));
    earlier.kill();
    ASSERT_TRUE(earlier.waitForFinished(30000));
    EXPECT_EQ(filehold::RemoveLeftoversIn(dir_.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(open));
}

// The start's sweep of many folders: each folder once, however it is named (twice, through a
// link), every folder below a tree too, links below a tree not followed.
TEST_F(FileHold, TheStartsSweepTakesEachFolderOnceAndWalksTheTreesItIsGiven)
{
    const QString mine = scratch::SystemMark();
    const QString ended = QString::number(endedPid_);
    QTemporaryDir tree;
    QTemporaryDir outside;
    auto left = [&](const QString& folder, const QString& file) {
        const QString path = folder + QLatin1Char('/') + file
            + QStringLiteral(".telvor-save-%1-%2-AbC123").arg(mine, ended);
        QDir().mkpath(folder);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    };
    const QStringList removed = {left(dir_.path(), QStringLiteral("same.tw16")),
                                 left(tree.path(), QStringLiteral("a.ini")),
                                 left(tree.path() + QStringLiteral("/sub/deeper"), QStringLiteral("b.t160")),
                                 left(tree.path() + QStringLiteral("/.hidden"), QStringLiteral("c.txt"))};
    const QString beyondLink = left(outside.path(), QStringLiteral("d.txt"));
    ASSERT_TRUE(QFile::link(outside.path(), tree.path() + QStringLiteral("/linked")));
    const QString viaLink = tree.path() + QStringLiteral("/project-link");
    ASSERT_TRUE(QFile::link(dir_.path(), viaLink));
    EXPECT_EQ(filehold::RemoveLeftoversIn(QStringList{dir_.path(), viaLink, dir_.path() + QStringLiteral("/."),
                                                      QString(), dir_.filePath(QStringLiteral("none"))},
                                          QStringList{tree.path()}),
              removed.size());
    for (const QString& path : removed)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(beyondLink));
    EXPECT_TRUE(QFileInfo::exists(file_));
}

// The mark of a file: the bytes decide, the time alone never does.
TEST(FileMark, TheBytesDecideWhetherAFileChanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.tw16"));
    auto write = [&path](const QByteArray& bytes, const QDateTime& time = {}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        ASSERT_TRUE(f.flush());
        if (time.isValid()) {
            ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
        }
    };
    write("abcdef");
    const filemark::Mark mark = filemark::OfBytes(path, "abcdef");
    const QDateTime time = QFileInfo(path).lastModified();
    struct Case {
        const char* name;
        std::function<void()> change;
        filemark::State state;
    };
    const std::vector<Case> cases = {
        {"untouched", [] {}, filemark::State::Same},
        {"the same bytes written again later", [&] { write("abcdef", time.addSecs(90)); }, filemark::State::Same},
        {"other bytes of the same size at the same time", [&] { write("abcdeF", time); }, filemark::State::Changed},
        {"a longer file", [&] { write("abcdefg", time); }, filemark::State::Changed},
        {"a shorter file", [&] { write("abcde", time); }, filemark::State::Changed},
        {"gone", [&] { QFile::remove(path); }, filemark::State::Missing},
        {"a folder in its place", [&] { QFile::remove(path); QDir().mkdir(path); }, filemark::State::Changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path).removeRecursively();
        QFile::remove(path);
        write("abcdef", time);
        c.change();
        EXPECT_EQ(filemark::Compare(mark), c.state);
    }
    EXPECT_TRUE(filemark::SameFile(path, dir.path() + QStringLiteral("/./x.tw16")));
}
