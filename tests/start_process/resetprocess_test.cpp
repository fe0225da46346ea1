// 初期状態に戻す and the main menu's restore of the three tendon databases, as the program makes
// them, in processes of their own on a copy of the engineer's folder, killed just before each
// rename and removal of their saves and moves in turn, each followed by a real start: every
// later start serves, the engineer's entries are in a working file or in a kept copy the reset's
// message or the start's notice names, the databases are all put back or none (the restore
// never touches dbAncKensaku), and the start after that says nothing.
#include "fifoguard.h"
#include "startprocess_support.h"
#include "shards.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace startprocess;

namespace {

class ResetProcess : public EngineersFolderSuite<ResetProcess> {
protected:
    // The reset (`mode` "--reset" or "--restore") on `folder`, killed just before its
    // `killAt`-th write (0: not killed): its exit code, -1 when it was killed. With `log`, the
    // write counter logs its calls there and kills it just before its `killAtWrite`-th (0: never).
    int putBack(const QString& folder, const QString& mode, int killAt, QString* said, const QString& log = {},
                int killAtWrite = 0)
    {
        QProcess p;
        QProcessEnvironment env = environment(folder, home->path());
        if (!log.isEmpty())
            countWrites(env, folder, log, killAtWrite);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TELVOR_TAKE_OVER), {QString::number(killAt), mode});
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
        }
        *said += QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // The same with the write counter: killed just before its `killAt`-th call that changes a file
    // of the folder (0: not killed), each call logged to `log`.
    int putBackCounted(const QString& folder, const QString& mode, int killAt, const QString& log, QString* said)
    {
        return putBack(folder, mode, 0, said, log, killAt);
    }

    // 初期状態に戻す (`modeName` "--reset") or the restore ("--restore") killed just before each of its
    // writes of the shard `shard` in turn (below).
    void killedBeforeEachWrite(const char* modeName, const testsupport::Shard& shard);
};

// 初期状態に戻す and the restore as tests of their own, side by side.
class ResetProcessByMode : public ResetProcess, public ::testing::WithParamInterface<const char*> {};

std::string modeTestName(const ::testing::TestParamInfo<const char*>& info)
{
    return QLatin1String(info.param) == QLatin1String("--reset") ? "Reset" : "Restore";
}

// The kill points of the tests below dealt to shards, tests of their own that run side by side.
class ResetProcessByWrite : public ResetProcess, public ::testing::WithParamInterface<int> {
public:
    static constexpr int kShards = 6;

protected:
    testsupport::Shard shard() const { return {GetParam(), kShards}; }
};

// Where the engineer's entry of `read` (its value `mine`) is in the database `fileName` of
// `folder`: 0 in the working file, 1 only in a kept copy named in `said`, -1 nowhere named.
int whereIsMine(const QString& folder, const QString& fileName, const QString& said,
                const std::function<int(const QString&)>& read, int mine)
{
    const QString work = folder + QStringLiteral("/TelvorData/AncDB00");
    if (read(work + QLatin1Char('/') + fileName) == mine)
        return 0;
    for (const QString& kept : basDB::KeptCopies(work, fileName))
        if (read(kept) == mine && said.contains(QDir::toNativeSeparators(kept)))
            return 1;
    return -1;
}

// After a reset or restore (`mode`) killed half way and a start: the engineer's entries are in a
// working file or a kept copy named in `said` (what the road and the start said), the databases
// are all put back or none (the restore never touches dbAncKensaku), every start serves; and the
// start after that says nothing.
void expectFinishedWhole(const QString& folder, const QString& mode, const QString& said, const QString& tendonKey,
                         const QString& methodKey, const std::function<bool(QString*)>& start)
{
    const int tendon = whereIsMine(folder, basDB::kTendonFile, said,
                                   [&](const QString& p) { return extraLength(p, tendonKey).toInt(); }, 1234);
    const int search = whereIsMine(folder, basDB::kKensakuFile, said,
                                   [&](const QString& p) { return displayOrder(p, methodKey).toInt(); }, 77);
    EXPECT_NE(tendon, -1) << said.toStdString();
    EXPECT_NE(search, -1) << said.toStdString();
    if (mode == QLatin1String("--restore")) {
        EXPECT_EQ(search, 0) << said.toStdString();
    } else {
        EXPECT_EQ(tendon, search) << "one put back without the other:\n" << said.toStdString();
    }
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    EXPECT_FALSE(said.contains(QStringLiteral("このプログラムが書いた修復の記録ではない"))) << said.toStdString();
    QString again;
    EXPECT_TRUE(start(&again)) << again.toStdString();
    EXPECT_TRUE(again.isEmpty()) << again.toStdString();
}

} // namespace

TEST_P(ResetProcessByMode, AResetOrARestoreKilledAtEachWriteIsFinishedByTheNextStartAndLosesNothing)
{
    int round = 0;
    {
        const char* const modeName = GetParam();
        const QString mode = QLatin1String(modeName);
        bool reachedTheEnd = false;
        int kills = 0;
        for (int k = 1; k < 60 && !reachedTheEnd; ++k) {
            SCOPED_TRACE(QStringLiteral("%1 killed at write %2").arg(mode).arg(k).toStdString());
            const QString folder = freshFolder(QStringLiteral("reset-%1").arg(++round));
            QString said;
            const int code = putBack(folder, mode, k, &said);
            reachedTheEnd = code != -1;
            kills += reachedTheEnd ? 0 : 1;
            EXPECT_NE(code, 1) << said.toStdString();
            QString started;
            ASSERT_TRUE(start(folder, &started)) << said.toStdString() << started.toStdString();
            said += started;
            expectFinishedWhole(folder, mode, said, tendonKey, methodKey, [&](QString* s) { return start(folder, s); });
            QDir(folder).removeRecursively();
        }
        EXPECT_TRUE(reachedTheEnd);
        // The record, each count of a kept name, each move and each default: many writes.
        EXPECT_GE(kills, 5) << mode.toStdString();
        std::printf("%s: killed at each of %d writes\n", modeName, kills);
    }
}

// 初期状態に戻す and the tendon restore killed just before each of their calls that change a file
// of the program folder (each write, rename, link, removal, new file and sync, the start's before
// them too), not only at the renames and removals they report: each kill is followed by two
// starts (the first finishing the change and telling it, the second saying nothing), the
// engineer's entries are in a working file or a kept copy named to the engineer, the databases
// are all put back or none; and the same road then runs again, whole. The kill points are dealt
// to shards (every `shard.count`-th write), tests of their own that run side by side.
void ResetProcess::killedBeforeEachWrite(const char* modeName, const testsupport::Shard& shard)
{
    int round = QLatin1String(modeName) == QLatin1String("--reset") ? 1000 : 3000;
    {
        const QString mode = QLatin1String(modeName);
        const QString whole = freshFolder(QStringLiteral("counted-%1").arg(++round));
        const QString wholeLog = home->filePath(QStringLiteral("writes-%1.log").arg(round));
        QString wholeSaid;
        ASSERT_EQ(putBackCounted(whole, mode, 0, wholeLog, &wholeSaid), 0) << wholeSaid.toStdString();
        const QStringList writes = countedWrites(wholeLog);
        if (writes.isEmpty())
            GTEST_SKIP() << "the write counter could not be loaded into the helper";
        QDir(whole).removeRecursively();
        std::printf("%s: killed before each of %lld writes, those of shard %d of %d here\n", modeName,
                    static_cast<long long>(writes.size()), shard.index, shard.count);
        for (qsizetype n = shard.first(); n <= writes.size(); n += shard.count) {
            SCOPED_TRACE(QStringLiteral("%1 killed before write %2: %3").arg(mode).arg(n).arg(writes[n - 1]).toStdString());
            const QString folder = freshFolder(QStringLiteral("counted-%1").arg(++round));
            QString said;
            ASSERT_EQ(putBackCounted(folder, mode, static_cast<int>(n), home->filePath(QStringLiteral("writes-%1.log").arg(round)), &said), -1)
                << said.toStdString();
            QString started;
            ASSERT_TRUE(start(folder, &started)) << started.toStdString();
            said += started;
            expectFinishedWhole(folder, mode, said, tendonKey, methodKey, [&](QString* s) { return start(folder, s); });
            const auto tendonOf = [](const QString& p) { return extraLength(p, tendonKey).toInt(); };
            QString once;
            EXPECT_EQ(putBack(folder, mode, 0, &once), 0) << once.toStdString();
            EXPECT_EQ(whereIsMine(folder, basDB::kTendonFile, said + once, tendonOf, 1234), 1) << (said + once).toStdString();
            QString after;
            EXPECT_TRUE(start(folder, &after)) << after.toStdString();
            EXPECT_TRUE(after.isEmpty()) << after.toStdString();
            if (HasFailure())
                return;
            QDir(folder).removeRecursively();
        }
    }
}

TEST_P(ResetProcessByWrite, AResetKilledBeforeEachOfItsWritesLosesNothingAndRunsAgain)
{
    killedBeforeEachWrite("--reset", shard());
}

TEST_P(ResetProcessByWrite, ARestoreKilledBeforeEachOfItsWritesLosesNothingAndRunsAgain)
{
    killedBeforeEachWrite("--restore", shard());
}

INSTANTIATE_TEST_SUITE_P(EachRoad, ResetProcessByMode, ::testing::Values("--reset", "--restore"), modeTestName);

INSTANTIATE_TEST_SUITE_P(EveryWrite, ResetProcessByWrite, ::testing::Range(0, ResetProcessByWrite::kShards),
                         testsupport::shardName);

// A master table open in a second program (its window's table read) while the first runs
// 初期状態に戻す or the tendon restore: its OK finds the file replaced under it (the default renamed
// in) and says so, writing nothing into the default nor into the kept copy; a table of a file
// the road leaves alone (検索条件一覧表 beside the restore) is saved as before.
TEST_F(ResetProcess, ATableOpenInASecondProgramOverAResetOrARestoreIsNotSavedOverIt)
{
    const struct {
        const char* mode;
        const char* table;
        bool replaced;
    } cases[] = {
        {"--reset", "tendon-extra", true},
        {"--restore", "tendon-extra", true},
        {"--reset", "search-order", true},
        {"--restore", "search-order", false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " under " + c.table);
        const QString folder = freshFolder(QStringLiteral("second-%1").arg(++round));
        const bool tendon = QLatin1String(c.table) == QLatin1String("tendon-extra");
        const QString file = workingDatabase(folder, tendon ? basDB::kTendonFile : basDB::kKensakuFile);
        QProcess save;
        save.setProcessEnvironment(environment(folder, home->path()));
        save.start(QStringLiteral(TELVOR_MASTER_SAVE), {QLatin1String(c.table), QStringLiteral("555"), QStringLiteral("--hold-after-open")});
        ASSERT_TRUE(save.waitForStarted(300000));
        QByteArray out;
        while (!out.contains("opened") && save.waitForReadyRead(300000))
            out += save.readAllStandardOutput();
        ASSERT_TRUE(out.contains("opened")) << out.toStdString();
        QString said;
        ASSERT_EQ(putBack(folder, QLatin1String(c.mode), 0, &said), 0) << said.toStdString();
        const QByteArray afterRoad = testsupport::readFile(file);
        save.write("go\n");
        save.waitForBytesWritten(300000);
        save.closeWriteChannel();
        ASSERT_TRUE(save.waitForFinished(300000));
        const QString saveSaid = QString::fromUtf8(save.readAllStandardError());
        // The row the save changed (the table's first row, which depends on its order).
        out += save.readAllStandardOutput();
        QString savedKey;
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith("key "))
                savedKey = QString::fromUtf8(line.mid(4)).trimmed();
        const auto value = [&](const QString& path) {
            return tendon ? extraLength(path, tendonKey).toInt() : displayOrder(path, methodKey).toInt();
        };
        if (c.replaced) {
            EXPECT_EQ(save.exitCode(), 1) << saveSaid.toStdString();
            EXPECT_TRUE(saveSaid.contains(QStringLiteral("置き換えられたか変更されました"))) << saveSaid.toStdString();
            EXPECT_TRUE(saveSaid.contains(QDir::toNativeSeparators(file))) << saveSaid.toStdString();
            EXPECT_EQ(testsupport::readFile(file), afterRoad);
            EXPECT_EQ(whereIsMine(folder, tendon ? basDB::kTendonFile : basDB::kKensakuFile, said,
                                  value, tendon ? 1234 : 77),
                      1)
                << said.toStdString();
        } else {
            EXPECT_EQ(save.exitCode(), 0) << saveSaid.toStdString();
            EXPECT_EQ(tendon ? extraLength(file, savedKey).toInt() : displayOrder(file, savedKey).toInt(), 555);
        }
    }
}

// 初期状態に戻す and the tendon restore on a small file system (a tmpfs mounted for the test) at
// every size from full to enough, a page pair at a time: each ends put back whole (the engineer's
// entries in the kept copies it names) or, when it cannot finish, changes nothing (every working
// database as it was, no kept copy made); never a mixed set, and the start after it says
// nothing. Where mounting is not allowed (no privilege), the test is skipped, saying so.
TEST_P(ResetProcessByMode, AResetOrARestoreOnAFullDiskFinishesOrChangesNothingAtEverySize)
{
    const QString mount = home->filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mount));
    if (::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", 0, "size=16m,mode=0700") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here (" << std::strerror(errno) << ")";
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(QFile::encodeName(at).constData(), MNT_DETACH); }
    } unmount{mount};
    const QString folder = mount + QStringLiteral("/prog");
    const QString filler = mount + QStringLiteral("/filler");
    const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
    const auto workingBytes = [&] {
        std::map<QString, QByteArray> out;
        for (const QString& f : basDB::MasterDBFiles())
            out[f] = testsupport::readFile(work + f);
        return out;
    };
    const auto tendonOf = [](const QString& p) { return extraLength(p, tendonKey).toInt(); };
    const auto searchOf = [](const QString& p) { return displayOrder(p, methodKey).toInt(); };
    {
        const char* const modeName = GetParam();
        const QString mode = QLatin1String(modeName);
        bool enough = false;
        int refused = 0;
        for (qint64 free = 0; !enough && free <= 4 * 1024 * 1024; free += 8192) {
            SCOPED_TRACE(QStringLiteral("%1 with %2 bytes free").arg(mode).arg(free).toStdString());
            QDir(folder).removeRecursively();
            QFile::remove(filler);
            copyProgramFolder(engineers, folder);
            const std::map<QString, QByteArray> before = workingBytes();
            // The filler takes all but `free` bytes of the file system.
            struct statvfs fs {};
            ASSERT_EQ(::statvfs(QFile::encodeName(mount).constData(), &fs), 0);
            const qint64 available = static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize);
            if (available > free) {
                const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ASSERT_GE(fd, 0);
                EXPECT_EQ(::posix_fallocate(fd, 0, available - free), 0);
                ::close(fd);
            }
            QString said;
            const int code = putBack(folder, mode, 0, &said);
            ASSERT_TRUE(code == 0 || code == 1) << said.toStdString();
            QFile::remove(filler);
            if (code == 1) {
                ++refused;
                EXPECT_EQ(workingBytes(), before) << said.toStdString();
                EXPECT_TRUE(basDB::KeptCopies(work, basDB::kTendonFile).isEmpty()) << said.toStdString();
                EXPECT_FALSE(said.contains(QStringLiteral("既定のデータに戻したファイル"))) << said.toStdString();
            } else {
                enough = true;
                EXPECT_EQ(whereIsMine(folder, basDB::kTendonFile, said, tendonOf, 1234), 1) << said.toStdString();
                EXPECT_EQ(whereIsMine(folder, basDB::kKensakuFile, said, searchOf, 77), mode == QLatin1String("--reset") ? 1 : 0)
                    << said.toStdString();
            }
            EXPECT_EQ(unusableDatabases(folder), QStringList());
            QString again;
            EXPECT_TRUE(start(folder, &again)) << again.toStdString();
            EXPECT_TRUE(again.isEmpty()) << again.toStdString();
            if (HasFailure())
                return;
        }
        EXPECT_TRUE(enough);
        EXPECT_GT(refused, 0) << "the file system was never too small";
        std::printf("%s: refused at %d sizes, then put back\n", modeName, refused);
    }
}

// A folder or a FIFO under the record's name (no record a start clears) refuses 初期状態に戻す and
// the restore before any change, and the refusal says to move it away, not that a restart clears
// it: after a start it is still there and refuses again.
TEST_F(ResetProcess, AFolderOrAFifoUnderTheRecordsNameRefusesTheResetSayingWhatToDo)
{
    int round = 0;
    for (const bool fifoThere : {false, true}) {
        for (const char* const modeName : {"--reset", "--restore"}) {
            SCOPED_TRACE(std::string(fifoThere ? "a FIFO" : "a folder") + " under " + modeName);
            const QString folder = freshFolder(QStringLiteral("blocked-%1").arg(++round));
            const QString record = workingDatabase(folder, QStringLiteral(".telvor-rebuild"));
            std::unique_ptr<testsupport::FifoGuard> fifo;
            if (fifoThere) {
                fifo = std::make_unique<testsupport::FifoGuard>(record);
                ASSERT_TRUE(fifo->made());
            } else {
                ASSERT_TRUE(QDir().mkpath(record));
            }
            const QByteArray tendonBefore = testsupport::readFile(workingDatabase(folder, basDB::kTendonFile));
            for (int attempt = 0; attempt < 2; ++attempt) {
                QString said;
                EXPECT_EQ(putBack(folder, QLatin1String(modeName), 0, &said), 1) << said.toStdString();
                EXPECT_TRUE(said.contains(QStringLiteral("プログラムの起動では片付きません"))) << said.toStdString();
                EXPECT_FALSE(said.contains(QStringLiteral("起動し直すと"))) << said.toStdString();
                EXPECT_EQ(testsupport::readFile(workingDatabase(folder, basDB::kTendonFile)), tendonBefore);
                QString started;
                start(folder, &started);
            }
            if (fifo) {
                EXPECT_FALSE(fifo->rescued()) << "the FIFO was opened";
            }
        }
    }
}
