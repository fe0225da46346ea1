// The take-over of older master data (データ参照 → 取り込み) through real processes, killed after
// each of its steps (the copies, the upgrades of the copies, the check, the plan, the keeping of
// each working file and the rename of each copy over it, the load, and, when the engine cannot
// load them, the putting back of each file), each kill followed by a start of the program: that
// start serves with the four working databases of one kind, all taken over at the data level
// "11.02" or all as they were with the engineer's entry, says what it did with the left
// take-over, and leaves nothing of it; the start after it says nothing.
#include "masterdb/basdb.h"
#include "fifoguard.h"
#include "hotjournal.h"
#include "shards.h"
#include "startprocess_support.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace startprocess;

const QString kTakeOverCannotLoad = QStringLiteral("マスターデータベースを読み込めません");
const QString kInterrupted = QStringLiteral("前回の旧バージョンのデータの取り込みは、途中で終わっていました。");
const QString kFinished = QStringLiteral("この起動で取り込みを最後まで行いました。");
const QString kPutBack = QStringLiteral("この起動で取り込む前のデータに戻しました。");
const QString kNotTaken = QStringLiteral("マスターデータベースは取り込む前のままです。取り込むには");

// Runs statements on a database file through the driver directly.
bool runTakeOverSql(const QString& path, const QStringList& statements, QString* error)
{
    const QString name = QStringLiteral("takeover ") + path;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& s : statements) {
            if (ok && !q.exec(s)) {
                ok = false;
                *error = s + QStringLiteral(" : ") + q.lastError().text();
            }
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Whether the database file carries the mark of the older installation's files.
bool takenOver(const QString& path)
{
    return valueIn(path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'OlderMark'")).toInt() == 1;
}

bool copyFolderTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString target = to + QLatin1Char('/') + e.fileName();
        if (e.isDir() && !e.isSymLink()) {
            if (!copyFolderTree(e.absoluteFilePath(), target))
                return false;
        } else if (e.isFile() && !QFile::copy(e.absoluteFilePath(), target)) {
            return false;
        }
    }
    return true;
}

// A program folder that a first start filled, with the engineer's entry (the extra length 1234 of
// the first tendon of the テンドン規格 window) and the four files of an older installation beside
// the working set: the shipped defaults below the data level (without what the upgrade adds),
// each with a table of its own that marks it, its tendon's extra length 4321.
class OlderInstallation : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        made_ = new QTemporaryDir;
        const QString folder = made_->filePath(QStringLiteral("prog"));
        QString said;
        ASSERT_TRUE(startOnce(folder, made_->path(), &said)) << said.toStdString();
        ASSERT_EQ(masterSave(folder, made_->path(), {QStringLiteral("tendon-extra"), QStringLiteral("1234")}, &key_, &said), 0)
            << said.toStdString();
        const QStringList key = key_.split(QLatin1Char(','));
        ASSERT_EQ(key.size(), 4);
        const QStringList mark{QStringLiteral("CREATE TABLE OlderMark (x INTEGER)")};
        const QString drop = QStringLiteral("DROP TABLE FileVersionTBL");
        const QStringList statements[4] = {
            // dbAncKensaku, dbNAME, dbTENDON, dbTMST
            QStringList{QStringLiteral("DELETE FROM KouhouListTBL WHERE KouhouID = 28"),
                        QStringLiteral("DELETE FROM BackupKouhouListTBL WHERE KouhouID = 28"),
                        QStringLiteral("DELETE FROM KikakuTypeTBL WHERE KouhouID = 28"),
                        QStringLiteral("DELETE FROM BackupKikakuTypeTBL WHERE KouhouID = 28"),
                        QStringLiteral("DELETE FROM CheckMarkTBL WHERE KouhouID = 28"),
                        QStringLiteral("DELETE FROM BackupCheckMarkTBL WHERE KouhouID = 28"),
                        QStringLiteral("ALTER TABLE KouhouListTBL DROP COLUMN DispNo"),
                        QStringLiteral("ALTER TABLE BackupKouhouListTBL DROP COLUMN DispNo"), drop} + mark,
            QStringList{QStringLiteral("DELETE FROM NAME WHERE NM_CODE = 1 AND NM_MECODE = 18"), drop} + mark,
            QStringList{QStringLiteral("DELETE FROM TENDON WHERE TD_CODE = 1 AND TD_MECODE = 18"), drop,
                        QStringLiteral("UPDATE TENDON SET TD_REMAIN = 4321 WHERE TD_CODE = %1 AND TD_MECODE = %2 AND TD_STCODE = %3 "
                                       "AND TD_NUM = %4").arg(key[0], key[1], key[2], key[3])}
                + mark,
            QStringList{QStringLiteral("DELETE FROM TMST WHERE MT_CODE = 1 AND MT_MECODE = 18"),
                        QStringLiteral("ALTER TABLE TMST DROP COLUMN MT_MEDISPNO"), drop} + mark,
        };
        const QStringList files{basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile, basDB::kTmstFile};
        for (int i = 0; i < 4; ++i) {
            const QString older = folder + QStringLiteral("/TelvorData/") + files[i];
            ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/TelvorData/Default/") + files[i], older));
            QString error;
            ASSERT_TRUE(runTakeOverSql(older, statements[i], &error)) << error.toStdString();
            ASSERT_EQ(basDB::GetDBVersion(older), QString());
        }
    }
    static void TearDownTestSuite()
    {
        delete made_;
        made_ = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(made_ && made_->isValid()); }

    // A copy of the prepared folder for one round.
    QString freshFolder(int round)
    {
        const QString folder = rounds_.filePath(QStringLiteral("prog%1").arg(round));
        EXPECT_TRUE(copyFolderTree(made_->filePath(QStringLiteral("prog")), folder));
        return folder;
    }

    // The take-over on `folder`, killed after its step `killAt` (0: not killed), the engine's
    // load and the plan's write failing as `flags` say (telvor-take-over's --load-fails,
    // --rollback-plan-fails); the steps it said go to `steps`, its messages to `said`. Its exit
    // code, -1 when it was killed.
    int takeOver(const QString& folder, int killAt, const QStringList& flags, QStringList* steps = nullptr,
                 QString* said = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(environment(folder, rounds_.path()));
        p.start(QStringLiteral(TELVOR_TAKE_OVER), QStringList{QString::number(killAt)} + flags);
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (steps)
            for (const QString& line : out.split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String("step ")))
                    *steps << line.section(QLatin1Char(' '), 2);
        if (said)
            *said += QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // The take-over on `folder` with the write counter: killed just before its `killAt`-th call
    // that changes a file of the folder (0: not killed), each call logged to `log`. Its exit
    // code, -1 when it was killed.
    int takeOverCounted(const QString& folder, int killAt, const QStringList& flags, const QString& log, QString* said = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = environment(folder, rounds_.path());
        countWrites(env, folder, log, killAt);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TELVOR_TAKE_OVER), QStringList{QStringLiteral("0")} + flags);
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
        }
        if (said)
            *said += QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // The four working databases of `folder` are of one kind: all taken over (at the data level)
    // or all as before (at the level, with the engineer's entry); and nothing of the take-over is
    // left, nor a copy of a file the start found damaged or missing: beside the working files only
    // the kept copies of the working files a take-over replaced (never of a damaged one) and the
    // count of the kept copies.
    void expectOneKind(const QString& folder, bool taken)
    {
        for (const QString& f : basDB::MasterDBFiles()) {
            const QString path = workingDatabase(folder, f);
            EXPECT_EQ(basDB::GetDBVersion(path), basDB::kDataLevel) << f.toStdString();
            EXPECT_EQ(takenOver(path), taken) << f.toStdString();
        }
        EXPECT_EQ(extraLength(workingDatabase(folder, basDB::kTendonFile), key_).toInt(), taken ? 4321 : 1234);
        EXPECT_EQ(unusableDatabases(folder), QStringList());
        const QString work = folder + QStringLiteral("/TelvorData/AncDB00");
        EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/.takeover")));
        for (const QString& name : QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            bool keptCopy = false;
            for (const QString& f : basDB::MasterDBFiles())
                keptCopy = keptCopy || (basDB::IsKeptNameOf(name, f) && name.contains(QLatin1String(".replaced-")));
            EXPECT_TRUE(name.endsWith(QLatin1String(".sqlite")) || name == QLatin1String(".telvor-fill.lock")
                        || name == QLatin1String(".telvor-kept-count") || keptCopy)
                << name.toStdString();
        }
    }

    // The kept copies of the working dbTENDON in `folder` that `said` names, with the extra length
    // of the engineer's tendon in each.
    QList<int> namedTendonCopies(const QString& folder, const QString& said)
    {
        QList<int> out;
        for (const QString& kept : basDB::KeptCopies(folder + QStringLiteral("/TelvorData/AncDB00"), basDB::kTendonFile))
            if (said.contains(QDir::toNativeSeparators(kept)))
                out << extraLength(kept, key_).toInt();
        return out;
    }

    void killedAfterEachStep(const QStringList& steps, const QStringList& flags, const testsupport::Shard& shard);

    static inline QTemporaryDir* made_ = nullptr;
    static inline QString key_;
    QTemporaryDir rounds_;
};

// The take-overs killed after each step that `steps` names (as the take-over said them when it
// ran whole) that `shard` takes, each on a folder of its own, each followed by two starts.
void OlderInstallation::killedAfterEachStep(const QStringList& steps, const QStringList& flags, const testsupport::Shard& shard)
{
    bool committed = false;
    bool puttingBack = false;
    for (int k = 1; k <= steps.size(); ++k) {
        const QString step = steps[k - 1];
        committed = committed || step.startsWith(QLatin1String("committed"));
        puttingBack = puttingBack || step.startsWith(QLatin1String("rolling back")) || step.startsWith(QLatin1String("restored"));
        if (!shard.takes(k))
            continue;
        SCOPED_TRACE(QStringLiteral("killed after step %1: %2").arg(k).arg(step).toStdString());
        // Before the plan the working set is as before; from the plan on the take-over is
        // finished, or, once it is putting the working set back (with a plan that says so, or,
        // when that plan could not be written, from the first file put back), the putting back
        // is. Once the plan is done, what was done is still told (the take-over's message may
        // not have been shown), with the kept copies of the working files it replaced.
        const bool taken = committed && !puttingBack;
        const QString notice = puttingBack ? kPutBack : committed ? kFinished : kNotTaken;
        const QString folder = freshFolder(k);
        ASSERT_EQ(takeOver(folder, k, flags), -1);
        QString said;
        ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
        EXPECT_FALSE(said.contains(kTakeOverCannotLoad)) << said.toStdString();
        if (notice.isEmpty()) {
            EXPECT_FALSE(said.contains(kInterrupted)) << said.toStdString();
        } else {
            EXPECT_EQ(said.count(kInterrupted), 1) << said.toStdString();
            EXPECT_TRUE(said.contains(notice)) << said.toStdString();
        }
        expectOneKind(folder, taken);
        QString again;
        EXPECT_TRUE(startOnce(folder, rounds_.path(), &again)) << again.toStdString();
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
    }
}

// The tests below that kill a take-over after each of its steps deal the steps to shards, tests
// of their own that run side by side; each shard runs the take-over whole first.
class OlderInstallationBySteps : public OlderInstallation, public ::testing::WithParamInterface<int> {
public:
    static constexpr int kShards = 4;

protected:
    testsupport::Shard shard() const { return {GetParam(), kShards}; }
};

// The take-over that runs whole leaves the four files taken over and nothing beside them; killed
// after any of its steps, the next start serves with one kind of set.
TEST_P(OlderInstallationBySteps, ATakeOverKilledAfterEachStepIsFinishedOrComesBackWholeAtTheNextStart)
{
    const QString whole = freshFolder(0);
    QStringList steps;
    ASSERT_EQ(takeOver(whole, 0, {}, &steps), 0);
    expectOneKind(whole, true);
    ASSERT_EQ(steps.size(), 20) << steps.join(QLatin1Char('|')).toStdString();
    killedAfterEachStep(steps, {}, shard());
}

// An engine that cannot load the taken-over files: the working set is put back whole, the
// engineer's entry with it; killed after any step of that too, the next start serves with one
// kind of set.
TEST_P(OlderInstallationBySteps, ATakeOverPutBackAfterAFailedLoadAndKilledAfterEachStepComesBackWhole)
{
    const QString whole = freshFolder(0);
    QStringList steps;
    QString said;
    ASSERT_EQ(takeOver(whole, 0, {QStringLiteral("--load-fails")}, &steps, &said), 1);
    expectOneKind(whole, false);
    EXPECT_TRUE(said.contains(QStringLiteral("取り込む前のデータに戻しました。"))) << said.toStdString();
    ASSERT_EQ(steps.size(), 24) << steps.join(QLatin1Char('|')).toStdString();
    killedAfterEachStep(steps, {QStringLiteral("--load-fails")}, shard());
}

// A take-over whose plan that says "rollback" cannot be written (its rename fails, as on a full
// disk) puts the working set back all the same and says so, with nothing left for the next start;
// killed after any of its steps, the next start serves with one kind of set: a commit of which a
// file is already put back is taken back.
TEST_P(OlderInstallationBySteps, ATakeOverWhosePuttingBackCannotBeWrittenPutsBackAllTheSameAndSaysWhatIsTrue)
{
    const QStringList flags{QStringLiteral("--load-fails"), QStringLiteral("--rollback-plan-fails")};
    const QString whole = freshFolder(0);
    QStringList steps;
    QString said;
    ASSERT_EQ(takeOver(whole, 0, flags, &steps, &said), 1);
    expectOneKind(whole, false);
    EXPECT_TRUE(said.contains(QStringLiteral("取り込む前のデータに戻しました。"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("戻せませんでした"))) << said.toStdString();
    QString again;
    ASSERT_TRUE(startOnce(whole, rounds_.path(), &again)) << again.toStdString();
    EXPECT_TRUE(again.isEmpty()) << again.toStdString();
    // No plan of the putting back, no "done": the copies, the upgrades, the check, the plan, each
    // file kept and replaced, each put back.
    ASSERT_EQ(steps.size(), 22) << steps.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(steps.join(QLatin1Char('|')).contains(QLatin1String("rolling back")));
    killedAfterEachStep(steps, flags, shard());
}

INSTANTIATE_TEST_SUITE_P(EveryStep, OlderInstallationBySteps, ::testing::Range(0, OlderInstallationBySteps::kShards),
                         testsupport::shardName);

// The take-over, and its putting back after a load that fails, killed just before each of its
// calls that change a file of the program folder (each write, rename, link, removal, new file,
// folder and sync, the start's before it too), not only after the steps it reports: between a
// copy landing and its record, between a journal and its file. Each kill is followed by two
// starts, the first finishing or taking back what was left and saying so without asking the
// engineer to judge a file only the program made, the second saying nothing; the four working
// databases are all taken over or all as before; then the take-over runs again, whole. The kill
// points are dealt to a few shards, tests of their own, so that they run side by side.
struct WriteKills {
    bool loadFails;
    int shard;
};
constexpr int kWriteKillShards = 16;

void PrintTo(const WriteKills& w, std::ostream* os)
{
    *os << (w.loadFails ? "put back" : "take-over") << ", shard " << w.shard;
}

class OlderInstallationByWrite : public OlderInstallation, public ::testing::WithParamInterface<WriteKills> {};

TEST_P(OlderInstallationByWrite, ATakeOverKilledBeforeEachOfItsWritesLeavesAQuietFolderAndTakesOverAgain)
{
    const QStringList nagging{QStringLiteral("確かめられない"), QStringLiteral("触れていません"),
                              QStringLiteral("片付けられません"), QStringLiteral("合いません")};
    const QStringList flags = GetParam().loadFails ? QStringList{QStringLiteral("--load-fails")} : QStringList{};
    const QString whole = freshFolder(0);
    const QString wholeLog = rounds_.filePath(QStringLiteral("writes0.log"));
    ASSERT_EQ(takeOverCounted(whole, 0, flags, wholeLog), flags.isEmpty() ? 0 : 1);
    const QStringList writes = countedWrites(wholeLog);
    if (writes.isEmpty())
        GTEST_SKIP() << "the write counter could not be loaded into the helper";
    QDir(whole).removeRecursively();
    for (qsizetype n = 1 + GetParam().shard; n <= writes.size(); n += kWriteKillShards) {
        SCOPED_TRACE(QStringLiteral("%1 killed before write %2: %3").arg(flags.join(QLatin1Char(' '))).arg(n).arg(writes[n - 1]).toStdString());
        const QString folder = freshFolder(static_cast<int>(n));
        const QString log = rounds_.filePath(QStringLiteral("writes%1.log").arg(n));
        ASSERT_EQ(takeOverCounted(folder, static_cast<int>(n), flags, log), -1);
        QString said;
        ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
        for (const QString& nag : nagging)
            EXPECT_FALSE(said.contains(nag)) << said.toStdString();
        EXPECT_FALSE(said.contains(kTakeOverCannotLoad)) << said.toStdString();
        expectOneKind(folder, takenOver(workingDatabase(folder, basDB::kTmstFile)));
        QString again;
        EXPECT_TRUE(startOnce(folder, rounds_.path(), &again)) << again.toStdString();
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
        QString once;
        EXPECT_EQ(takeOver(folder, 0, {}, nullptr, &once), 0) << once.toStdString();
        expectOneKind(folder, true);
        if (HasFailure())
            return;
        QDir(folder).removeRecursively();
    }
}

std::vector<WriteKills> everyWriteKillShard()
{
    std::vector<WriteKills> out;
    for (const bool loadFails : {false, true})
        for (int shard = 0; shard < kWriteKillShards; ++shard)
            out.push_back({loadFails, shard});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, OlderInstallationByWrite, ::testing::ValuesIn(everyWriteKillShard()),
                         [](const ::testing::TestParamInfo<WriteKills>& info) {
                             return std::string(info.param.loadFails ? "PutBack" : "TakeOver") + "Shard"
                                 + std::to_string(info.param.shard);
                         });

// What lies under a name, never followed: a regular file's bytes, a link's target, a folder's
// entries (by their paths below `root`), anything else by its kind. FIFOs are never opened.
void takeOverSnapshot(const QString& root, const QString& path, std::map<QString, QByteArray>* out)
{
    struct stat st {};
    const QString rel = path.mid(root.size());
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        (*out)[rel] = "<missing>";
    } else if (S_ISLNK(st.st_mode)) {
        (*out)[rel] = "<link> " + QFile::encodeName(QFile::symLinkTarget(path));
    } else if (S_ISREG(st.st_mode)) {
        (*out)[rel] = testsupport::readFile(path);
    } else if (S_ISDIR(st.st_mode)) {
        (*out)[rel] = "<folder>";
        for (const QString& name : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            takeOverSnapshot(root, path + QLatin1Char('/') + name, out);
    } else {
        (*out)[rel] = "<other>";
    }
}

std::map<QString, QByteArray> takeOverSnapshot(const QString& folder)
{
    std::map<QString, QByteArray> out;
    takeOverSnapshot(folder, folder, &out);
    return out;
}

// The line of a plan's record, written here from the file's bytes: "<word> <name> <size> <sha256>".
QByteArray planRecord(const char* word, const QString& name, const QString& path)
{
    const QByteArray bytes = testsupport::readFile(path);
    return QByteArray(word) + ' ' + name.toUtf8() + ' ' + QByteArray::number(bytes.size()) + ' '
        + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n';
}

// The working folder of `folder`, and the folder of its take-over.
QString workFolderOf(const QString& folder) { return folder + QStringLiteral("/TelvorData/AncDB00"); }
QString stageOf(const QString& folder) { return workFolderOf(folder) + QStringLiteral("/.takeover"); }

// A take-over killed between its plan's temporary file and the rename leaves that file in its
// folder. The next start judges it by what it holds (a plan) and by its writer's lock (which the
// kernel let go with the writer), never by the process number in its name: with that number in
// use again (here, this test's own process), the start finishes the take-over without a word
// about the file, the next start says nothing, and a take-over runs again. A file a writer still
// holds locked, or one that holds no plan, stays as it is.
TEST_F(OlderInstallation, APlansTemporaryFileLeftAtItsRenameIsJudgedByWhatItHoldsAndItsWritersLock)
{
    const QStringList nagging{QStringLiteral("確かめられない"), QStringLiteral("触れていません"),
                              QStringLiteral("片付けられません"), QStringLiteral("合いません")};
    const QString whole = freshFolder(0);
    const QString wholeLog = rounds_.filePath(QStringLiteral("plan-writes0.log"));
    ASSERT_EQ(takeOverCounted(whole, 0, {}, wholeLog), 0);
    const QStringList writes = countedWrites(wholeLog);
    if (writes.isEmpty())
        GTEST_SKIP() << "the write counter could not be loaded into the helper";
    QDir(whole).removeRecursively();
    // The writes that rename a plan's temporary file into its place.
    std::vector<int> planRenames;
    for (qsizetype i = 0; i < writes.size(); ++i)
        if (writes[i].section(QLatin1Char(' '), 1, 1).startsWith(QLatin1String("rename"))
            && writes[i].section(QLatin1Char(' '), 2, 2).contains(QLatin1String("/.takeover/plan.telvor-save-")))
            planRenames.push_back(static_cast<int>(i + 1));
    ASSERT_GE(planRenames.size(), 2u) << writes.join(QLatin1Char('\n')).toStdString();

    // Killed at `killAt`: the temporary file left, renamed to carry this process's number.
    int round = 100;
    const auto leftAt = [&](int killAt, QString* folder, QString* temporary) {
        *folder = freshFolder(++round);
        const QString log = rounds_.filePath(QStringLiteral("plan-writes%1.log").arg(round));
        ASSERT_EQ(takeOverCounted(*folder, killAt, {}, log), -1);
        const QString stage = stageOf(*folder) + QLatin1Char('/');
        const QStringList left = QDir(stage).entryList({QStringLiteral("plan.telvor-save-*")}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(left.size(), 1) << QDir(stage).entryList(QDir::AllEntries | QDir::Hidden).join(QLatin1Char(',')).toStdString();
        QString renamed = left[0];
        renamed.replace(QRegularExpression(QStringLiteral("-\\d+-([A-Za-z0-9]{6})$")), QStringLiteral("-%1-\\1").arg(::getpid()));
        ASSERT_NE(renamed, left[0]);
        ASSERT_TRUE(QFile::rename(stage + left[0], stage + renamed));
        *temporary = stage + renamed;
    };

    for (const int killAt : planRenames) {
        SCOPED_TRACE(QStringLiteral("killed before write %1: %2, its number in use again").arg(killAt).arg(writes[killAt - 1]).toStdString());
        QString folder;
        QString temporary;
        leftAt(killAt, &folder, &temporary);
        if (HasFatalFailure())
            return;
        QString said;
        ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
        for (const QString& nag : nagging)
            EXPECT_FALSE(said.contains(nag)) << said.toStdString();
        EXPECT_FALSE(said.contains(QFileInfo(temporary).fileName())) << said.toStdString();
        expectOneKind(folder, takenOver(workingDatabase(folder, basDB::kTmstFile)));
        QString again;
        EXPECT_TRUE(startOnce(folder, rounds_.path(), &again)) << again.toStdString();
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
        QString once;
        EXPECT_EQ(takeOver(folder, 0, {}, nullptr, &once), 0) << once.toStdString();
        expectOneKind(folder, true);
        if (HasFailure())
            return;
        QDir(folder).removeRecursively();
    }

    {
        SCOPED_TRACE("a writer that still holds its lock on the file");
        QString folder;
        QString temporary;
        leftAt(planRenames[1], &folder, &temporary);
        if (HasFatalFailure())
            return;
        const QByteArray bytes = testsupport::readFile(temporary);
        QProcess writer;
        writer.start(QStringLiteral("flock"), {temporary, QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo held; read line")});
        ASSERT_TRUE(writer.waitForStarted(30000) && writer.waitForReadyRead(30000) && writer.readLine().trimmed() == "held");
        QString said;
        startOnce(folder, rounds_.path(), &said);
        EXPECT_EQ(testsupport::readFile(temporary), bytes) << said.toStdString();
        writer.write("end\n");
        writer.closeWriteChannel();
        ASSERT_TRUE(writer.waitForFinished(30000));
        // Let go: the next start finishes and clears what is left.
        QString next;
        ASSERT_TRUE(startOnce(folder, rounds_.path(), &next)) << next.toStdString();
        EXPECT_FALSE(QFileInfo::exists(temporary)) << next.toStdString();
        expectOneKind(folder, takenOver(workingDatabase(folder, basDB::kTmstFile)));
        QString again;
        EXPECT_TRUE(startOnce(folder, rounds_.path(), &again)) << again.toStdString();
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
    }
    {
        SCOPED_TRACE("a file under such a name that holds no plan");
        QString folder;
        QString temporary;
        leftAt(planRenames[1], &folder, &temporary);
        if (HasFatalFailure())
            return;
        testsupport::writeFile(temporary, "the engineer's notes, not a plan\n");
        QString said;
        startOnce(folder, rounds_.path(), &said);
        EXPECT_EQ(testsupport::readFile(temporary), QByteArray("the engineer's notes, not a plan\n")) << said.toStdString();
    }
}

// The take-over of the version before this one made each copy under its database's name in its
// folder, recorded it after ("staged"), then upgraded it there in place and recorded it again;
// killed between a copy and its record, it left a staging plan (in its form, made here from the
// files, not by the program's writer) that names the databases it was making but records a copy
// otherwise or not at all. The first start of this version undoes it without asking anything of
// the engineer: the copies, what the upgrade left beside them and a copy's save killed at its
// rename go, the working set and the older files stay as they were, the next start says nothing,
// and a take-over runs. The same holds for the staging plan of the earliest form, which recorded
// nothing and copied all four. A file of another name in that folder stays, named.
TEST_F(OlderInstallation, AnEarlierVersionsStagingKilledBetweenACopyAndItsRecordIsUndoneQuietly)
{
    const QStringList nagging{QStringLiteral("確かめられない"), QStringLiteral("触れていません"),
                              QStringLiteral("片付けられません"), QStringLiteral("合いません")};
    const QStringList making{basDB::kTmstFile, basDB::kTendonFile, basDB::kNameFile, basDB::kKensakuFile};
    enum Left { Copied = 1, Recorded = 2, Upgraded = 4, Journal = 8, SaveLeft = 16 };
    const struct {
        const char* what;
        std::vector<int> left; // per database in the order above: what the kill left of it
        bool engineersFile;    // a file of the engineer's in the take-over's folder
        bool earliest = false; // the plan of the earliest form ("TELVOR take-over 1", no records)
    } cases[] = {
        {"the first copy made, not recorded", {Copied}, false},
        {"one copy recorded, the next made and not recorded, the third killed at its rename",
         {Copied | Recorded, Copied, SaveLeft}, false},
        {"every copy recorded, the first upgraded in place with its journal beside it, not recorded again",
         {Copied | Recorded | Upgraded | Journal, Copied | Recorded, Copied | Recorded, Copied | Recorded}, false},
        {"the second upgraded and recorded, the third upgraded and not",
         {Copied | Recorded | Upgraded, Copied | Recorded | Upgraded, Copied | Upgraded, Copied | Recorded}, false},
        {"a copy not recorded beside a file of the engineer's", {Copied | Recorded, Copied}, true},
        {"the earliest form: two copies made, the third killed at its rename", {Copied, Copied | Upgraded | Journal, SaveLeft},
         false, true},
    };
    int round = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(++round);
        const QString stage = stageOf(folder) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(stage));
        QByteArray plan = "TELVOR change 1\nkind take-over\nstate staging\n";
        for (const QString& name : making)
            plan += "making " + name.toUtf8() + '\n';
        if (c.earliest)
            plan = "TELVOR take-over 1\nstate staging\n";
        for (size_t i = 0; i < c.left.size(); ++i) {
            const QString name = making[static_cast<int>(i)];
            const QString older = folder + QStringLiteral("/TelvorData/") + name;
            const int left = c.left[i];
            // A save's temporary file as each version named it, carrying the number of a process
            // that runs (this test's).
            if (left & SaveLeft)
                ASSERT_TRUE(QFile::copy(older, stage + name
                                            + (c.earliest ? QStringLiteral(".telvor-save-%1-AbC123").arg(::getpid())
                                                          : QStringLiteral(".telvor-save-0badf00d-%1-AbC123").arg(::getpid()))));
            if (!(left & Copied))
                continue;
            ASSERT_TRUE(QFile::copy(older, stage + name));
            // Recorded as copied, or once upgraded (the record then shows the upgraded file).
            const bool recordedAfterUpgrade = (left & Recorded) && (left & Upgraded) && i == 1;
            if ((left & Recorded) && !recordedAfterUpgrade && !c.earliest)
                plan += planRecord("staged", name, stage + name);
            if (left & Upgraded) {
                QString error;
                ASSERT_TRUE(runTakeOverSql(stage + name, {QStringLiteral("CREATE TABLE FileVersionTBL (FileVersion TEXT)"),
                                                          QStringLiteral("INSERT INTO FileVersionTBL VALUES ('11.02')")},
                                           &error))
                    << error.toStdString();
            }
            if (recordedAfterUpgrade) {
                // The record of the copy as copied, replaced by that of the upgraded copy.
                plan += planRecord("staged", name, stage + name);
            }
            if (left & Journal)
                testsupport::writeFile(stage + name + QStringLiteral("-journal"), QByteArray(512, '\x5a'));
        }
        testsupport::writeFile(stage + QStringLiteral("plan"), plan);
        const QString notes = stage + QStringLiteral("engineer-notes.txt");
        if (c.engineersFile)
            testsupport::writeFile(notes, "the engineer's notes\n");
        std::map<QString, QByteArray> olderBefore;
        for (const QString& name : making)
            olderBefore[name] = testsupport::readFile(folder + QStringLiteral("/TelvorData/") + name);

        QString said;
        ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
        for (const auto& [name, bytes] : olderBefore)
            EXPECT_EQ(testsupport::readFile(folder + QStringLiteral("/TelvorData/") + name), bytes) << name.toStdString();
        if (c.engineersFile) {
            EXPECT_EQ(testsupport::readFile(notes), QByteArray("the engineer's notes\n"));
            EXPECT_TRUE(said.contains(QStringLiteral("engineer-notes.txt"))) << said.toStdString();
            EXPECT_EQ(QDir(stage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name),
                      (QStringList{QStringLiteral("engineer-notes.txt"), QStringLiteral("plan")}));
            continue;
        }
        for (const QString& nag : nagging)
            EXPECT_FALSE(said.contains(nag)) << said.toStdString();
        expectOneKind(folder, false);
        QString again;
        EXPECT_TRUE(startOnce(folder, rounds_.path(), &again)) << again.toStdString();
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
        QString once;
        EXPECT_EQ(takeOver(folder, 0, {}, nullptr, &once), 0) << once.toStdString();
        expectOneKind(folder, true);
    }
}

// Whatever lies under the name of the take-over's folder that the program did not make (a link to
// a folder of the user's, with or without a plan there, a file, a FIFO, a folder of garbage): two
// starts each serve with the engineer's databases, say what lies there and where, and touch
// nothing of it, nor anything outside the program folder; a take-over is refused, naming it.
TEST_F(OlderInstallation, WhateverLiesUnderTheTakeOverFolderThatTheProgramDidNotMakeIsNamedAndLeftAlone)
{
    enum class Under { LinkToFolder, File, Fifo, Folder };
    const QByteArray stagingPlan = "TELVOR take-over 2\nstate staging\n";
    const QByteArray earlierStagingPlan = "TELVOR take-over 1\nstate staging\n";
    const struct {
        const char* what;
        Under under;
        QByteArray plan; // put in the user's folder, or in the folder of garbage; empty: none
    } cases[] = {
        {"a link to a folder of the user's", Under::LinkToFolder, {}},
        {"a link to a folder of the user's with a staging plan", Under::LinkToFolder, stagingPlan},
        {"a link to a folder of the user's with a staging plan of the earlier form", Under::LinkToFolder, earlierStagingPlan},
        {"a file", Under::File, {}},
        {"a FIFO", Under::Fifo, {}},
        {"a folder of garbage", Under::Folder, {}},
        {"a folder of garbage with a plan of the earlier form", Under::Folder, "TELVOR take-over 1\nstate commit\n"
                                                                               "existed dbAncKensaku.sqlite 1\nexisted dbNAME.sqlite 1\n"
                                                                               "existed dbTENDON.sqlite 1\nexisted dbTMST.sqlite 1\n"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(++round);
        const QString stage = stageOf(folder);
        const QString user = rounds_.filePath(QStringLiteral("user%1").arg(round));
        testsupport::writeFile(user + QStringLiteral("/project.tvr"), "the engineer's project");
        testsupport::writeFile(user + QStringLiteral("/report.docx"), "the engineer's report");
        std::unique_ptr<testsupport::FifoGuard> fifo;
        switch (c.under) {
        case Under::LinkToFolder:
            if (!c.plan.isEmpty())
                testsupport::writeFile(user + QStringLiteral("/plan"), c.plan);
            ASSERT_TRUE(QFile::link(user, stage));
            break;
        case Under::File: testsupport::writeFile(stage, "a file of the user's"); break;
        case Under::Fifo:
            fifo = std::make_unique<testsupport::FifoGuard>(stage);
            ASSERT_TRUE(fifo->made());
            break;
        case Under::Folder:
            testsupport::writeFile(stage + QLatin1Char('/') + basDB::kTendonFile, "garbage, no database");
            testsupport::writeFile(stage + QLatin1Char('/') + basDB::kTmstFile + QStringLiteral(".before"), "garbage too");
            testsupport::writeFile(stage + QStringLiteral("/memo.txt"), "a memo");
            ASSERT_TRUE(QFile::link(user, stage + QStringLiteral("/out")));
            if (!c.plan.isEmpty())
                testsupport::writeFile(stage + QStringLiteral("/plan"), c.plan);
            break;
        }
        const std::map<QString, QByteArray> work = takeOverSnapshot(workFolderOf(folder));
        const std::map<QString, QByteArray> users = takeOverSnapshot(user);
        QString first;
        for (int start = 0; start < 2; ++start) {
            QString said;
            ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
            EXPECT_EQ(said.count(QDir::toNativeSeparators(stage)), 1) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("触れていません"))) << said.toStdString();
            EXPECT_FALSE(said.contains(kFinished) || said.contains(kPutBack) || said.contains(kNotTaken)) << said.toStdString();
            if (start == 0)
                first = said;
            else
                EXPECT_EQ(said, first); // told at every start, the same
            EXPECT_EQ(takeOverSnapshot(workFolderOf(folder)), work);
            EXPECT_EQ(takeOverSnapshot(user), users);
            EXPECT_EQ(extraLength(workingDatabase(folder, basDB::kTendonFile), key_).toInt(), 1234);
        }
        QString refused;
        EXPECT_EQ(takeOver(folder, 0, {}, nullptr, &refused), 1);
        EXPECT_TRUE(refused.contains(QStringLiteral("前回の取り込みの残りを片付けられません"))) << refused.toStdString();
        EXPECT_EQ(takeOverSnapshot(workFolderOf(folder)), work);
        EXPECT_EQ(takeOverSnapshot(user), users);
        if (fifo) {
            EXPECT_FALSE(fifo->rescued()) << "the FIFO was opened";
        }
    }
}

// Plans the program did not write, or that no longer match the files beside them: a rollback of
// the earlier form naming the four databases as not there with nothing staged or kept, the same
// in the present form with copies recorded but none staged, a commit of the earlier form with a
// garbage copy staged beside the engineer's kept file, a commit with garbage staged under its own
// size and digest, a take-over killed after its first keep whose copy changed since, or whose
// plan was cut since. Each start serves with every working file and every file of the folder as
// it was (the engineer's entry in the working file), names the folder and says the same again.
TEST_F(OlderInstallation, APlanThatCannotShowItMadeTheFilesBesideItChangesNothingAndIsNamed)
{
    const QStringList order{basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile, basDB::kTmstFile};
    const QByteArray earlierRollback = "TELVOR take-over 1\nstate rollback\nexisted dbAncKensaku.sqlite 0\n"
                                       "existed dbNAME.sqlite 0\nexisted dbTENDON.sqlite 0\nexisted dbTMST.sqlite 0\n";
    const QByteArray earlierCommit = "TELVOR take-over 1\nstate commit\nexisted dbAncKensaku.sqlite 1\n"
                                     "existed dbNAME.sqlite 1\nexisted dbTENDON.sqlite 1\nexisted dbTMST.sqlite 1\n";
    enum class Make { EarlierRollback, RecordedNothingStaged, EarlierCommitGarbage, GarbageUnderItsDigest, CopyChanged, PlanCut };
    const struct {
        const char* what;
        Make make;
        bool kept; // a kept file of dbTENDON, the engineer's, lies in the folder
    } cases[] = {
        {"a rollback of the earlier form, the four as not there, nothing staged or kept", Make::EarlierRollback, false},
        {"a rollback, the four as not there, copies recorded but none staged", Make::RecordedNothingStaged, false},
        {"a commit of the earlier form, garbage staged as dbTENDON beside its kept file", Make::EarlierCommitGarbage, true},
        {"a commit with garbage staged as dbTENDON under its own size and digest", Make::GarbageUnderItsDigest, false},
        {"a take-over killed after its first keep, a copy changed since", Make::CopyChanged, false},
        {"a take-over killed after its first keep, its plan cut since", Make::PlanCut, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(++round);
        const QString stage = stageOf(folder) + QLatin1Char('/');
        const QString work = workFolderOf(folder) + QLatin1Char('/');
        switch (c.make) {
        case Make::EarlierRollback: testsupport::writeFile(stage + QStringLiteral("plan"), earlierRollback); break;
        case Make::RecordedNothingStaged: {
            QByteArray plan = "TELVOR take-over 2\nstate rollback\n";
            for (const QString& f : order)
                plan += "existed " + f.toUtf8() + " 0\n";
            for (const QString& f : order)
                plan += "staged " + f.toUtf8() + " 81920 " + QByteArray(64, 'a') + "\n";
            testsupport::writeFile(stage + QStringLiteral("plan"), plan);
            break;
        }
        case Make::EarlierCommitGarbage:
            testsupport::writeFile(stage + QStringLiteral("plan"), earlierCommit);
            testsupport::writeFile(stage + basDB::kTendonFile, "garbage, no database");
            ASSERT_TRUE(QFile::copy(work + basDB::kTendonFile, stage + basDB::kTendonFile + QStringLiteral(".before")));
            break;
        case Make::GarbageUnderItsDigest: {
            // Sound copies at the data level of three, garbage for dbTENDON, each recorded as it
            // is, and the working files recorded as kept.
            ASSERT_TRUE(QDir().mkpath(stage));
            for (const QString& f : order) {
                if (f != basDB::kTendonFile) {
                    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/TelvorData/Default/") + f, stage + f));
                }
            }
            testsupport::writeFile(stage + basDB::kTendonFile, QByteArray(81920, 'g'));
            QByteArray plan = "TELVOR take-over 2\nstate commit\n";
            for (const QString& f : order)
                plan += "existed " + f.toUtf8() + " 1\n";
            for (const QString& f : order)
                plan += planRecord("staged", f, stage + f);
            for (const QString& f : order)
                plan += planRecord("kept", f + QStringLiteral(".before"), work + f);
            testsupport::writeFile(stage + QStringLiteral("plan"), plan);
            break;
        }
        case Make::CopyChanged:
        case Make::PlanCut: {
            QStringList steps;
            ASSERT_EQ(takeOver(folder, 11, {}, &steps), -1);
            ASSERT_EQ(steps.value(10), QStringLiteral("kept ") + basDB::kKensakuFile);
            if (c.make == Make::CopyChanged) {
                QFile copy(stage + basDB::kTmstFile);
                ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
                ASSERT_TRUE(copy.seek(copy.size() - 1));
                const char last = copy.read(1).at(0);
                ASSERT_TRUE(copy.seek(copy.size() - 1));
                copy.write(QByteArray(1, static_cast<char>(last ^ 0x01)));
            } else {
                ASSERT_TRUE(QFile::resize(stage + QStringLiteral("plan"), 150));
            }
            break;
        }
        }
        const std::map<QString, QByteArray> before = takeOverSnapshot(workFolderOf(folder));
        QString first;
        for (int start = 0; start < 2; ++start) {
            QString said;
            ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
            EXPECT_FALSE(said.contains(kTakeOverCannotLoad)) << said.toStdString();
            EXPECT_EQ(said.count(kInterrupted), 1) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("触れていません"))) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(stage))) << said.toStdString();
            EXPECT_FALSE(said.contains(kFinished) || said.contains(kPutBack) || said.contains(kNotTaken)) << said.toStdString();
            if (c.make == Make::GarbageUnderItsDigest || c.make == Make::CopyChanged) {
                // The file that is not as the plan says is named: the garbage (a copy is put over a
                // working file only when it is a sound database at the data level), the changed copy.
                const QString off = c.make == Make::CopyChanged ? basDB::kTmstFile : basDB::kTendonFile;
                EXPECT_TRUE(said.contains(QStringLiteral("「%1」").arg(QDir::toNativeSeparators(stage + off)))) << said.toStdString();
            }
            if (c.kept || c.make == Make::CopyChanged || c.make == Make::PlanCut) {
                EXPECT_TRUE(said.contains(QStringLiteral("「.before」"))) << said.toStdString();
            }
            if (start == 0)
                first = said;
            else
                EXPECT_EQ(said, first);
            EXPECT_EQ(takeOverSnapshot(workFolderOf(folder)), before);
            EXPECT_EQ(unusableDatabases(folder), QStringList());
            EXPECT_EQ(extraLength(workingDatabase(folder, basDB::kTendonFile), key_).toInt(), 1234);
            for (const QString& f : order)
                EXPECT_FALSE(takenOver(workingDatabase(folder, f))) << f.toStdString();
        }
    }
}

// A rollback record of another program over a working set that was not there (each file named
// as not existing, its copies staged as recorded): the start carries it out and then puts the
// defaults in; it says so, never that the data before the take-over came back.
TEST_F(OlderInstallation, ARollbackRecordOverNoWorkingSetIsToldAsTheDefaults)
{
    const QString folder = freshFolder(90);
    const QString stage = stageOf(folder) + QLatin1Char('/');
    const QString work = workFolderOf(folder) + QLatin1Char('/');
    const QStringList order{basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile, basDB::kTmstFile};
    ASSERT_TRUE(QDir().mkpath(stage));
    QByteArray plan = "TELVOR take-over 2\nstate rollback\n";
    for (const QString& f : order) {
        ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/TelvorData/Default/") + f, stage + f));
        ASSERT_TRUE(QFile::remove(work + f));
        plan += "existed " + f.toUtf8() + " 0\n";
    }
    for (const QString& f : order)
        plan += planRecord("staged", f, stage + f);
    testsupport::writeFile(stage + QStringLiteral("plan"), plan);
    QString said;
    ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
    EXPECT_FALSE(said.contains(kPutBack)) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("どれも既定のデータと同じです"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("取り込む前にはなかったため、既定のデータを入れます"))) << said.toStdString();
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    EXPECT_FALSE(QFileInfo::exists(stageOf(folder)));
    QString again;
    EXPECT_TRUE(startOnce(folder, rounds_.path(), &again)) << again.toStdString();
    EXPECT_TRUE(again.isEmpty()) << again.toStdString();
}

// A start that finishes a left take-over (its commit carried to the end, or its putting back) and
// is itself killed before each of its renames and removals: the start after it serves with one
// kind of set and says at most once what it finished, and the start after that says nothing.
// Each kind of left take-over is a test of its own, its kill points dealt to shards (each kill
// point takes four processes); each shard first lets a start finish it whole, which lists the
// start's steps.
struct LeftTakeOver {
    const char* name;
    const char* what;
    QStringList flags;
    const char* left; // the step after which the take-over was killed
    bool taken;
    QString notice;
};

void PrintTo(const LeftTakeOver& c, std::ostream* os)
{
    *os << c.what;
}

constexpr int kFinishingShards = 4;

std::string LeftTakeOverName(const ::testing::TestParamInfo<std::tuple<LeftTakeOver, int>>& info)
{
    return std::string(std::get<0>(info.param).name) + "Shard" + std::to_string(std::get<1>(info.param));
}

class OlderInstallationFinishing : public OlderInstallation, public ::testing::WithParamInterface<std::tuple<LeftTakeOver, int>> {};

TEST_P(OlderInstallationFinishing, AStartKilledWhileItFinishesALeftTakeOverIsFinishedByTheNext)
{
    const LeftTakeOver& c = std::get<0>(GetParam());
    const testsupport::Shard shard{std::get<1>(GetParam()), kFinishingShards};
    SCOPED_TRACE(c.what);
    int round = 100;
    QStringList steps;
    const QString whole = freshFolder(++round);
    ASSERT_NE(takeOver(whole, 0, c.flags, &steps), -1);
    int killAt = 0;
    for (int i = 0; i < steps.size() && killAt == 0; ++i)
        if (steps[i].trimmed() == QLatin1String(c.left))
            killAt = i + 1;
    ASSERT_GT(killAt, 0) << steps.join(QLatin1Char('|')).toStdString();
    // The start that finishes the left take-over whole (the control), and the steps it takes.
    const QString listed = freshFolder(++round);
    ASSERT_EQ(takeOver(listed, killAt, c.flags), -1);
    QString finished;
    bool served = false;
    const QStringList startSteps = startprocess::startSteps(listed, rounds_.path(), QStringLiteral("/TelvorData/AncDB00/"), &finished, &served);
    EXPECT_TRUE(served) << finished.toStdString();
    EXPECT_EQ(finished.count(kInterrupted), 1) << finished.toStdString();
    EXPECT_TRUE(finished.contains(c.notice)) << finished.toStdString();
    expectOneKind(listed, c.taken);
    QString quiet;
    EXPECT_TRUE(startOnce(listed, rounds_.path(), &quiet)) << quiet.toStdString();
    EXPECT_TRUE(quiet.isEmpty()) << quiet.toStdString();
    ASSERT_FALSE(startSteps.isEmpty());
    ASSERT_LT(startSteps.size(), 60) << startSteps.join(QLatin1Char('\n')).toStdString();
    // The plan the start finishes by is saved whole through a rename: a step of the start is the
    // rename of the plan's temporary file, and the kill there finds it whole.
    const QString planSave = workingDatabase(listed, QStringLiteral(".takeover/plan")) + QStringLiteral(".telvor-save-");
    bool savesThePlan = false;
    for (const QString& step : startSteps)
        savesThePlan = savesThePlan || step.startsWith(planSave);
    EXPECT_TRUE(savesThePlan) << "the take-over's plan was written without a rename\n"
                              << startSteps.join(QLatin1Char('\n')).toStdString();
    for (int k = shard.first(); k <= startSteps.size(); k += shard.count) {
        SCOPED_TRACE(QStringLiteral("the start killed before its step %1: %2").arg(k).arg(startSteps[k - 1]).toStdString());
        const QString folder = freshFolder(++round);
        ASSERT_EQ(takeOver(folder, killAt, c.flags), -1);
        QString killed;
        ASSERT_TRUE(startKilledAt(folder, rounds_.path(), k, QStringLiteral("/TelvorData/AncDB00/"), &killed)) << killed.toStdString();
        if (startSteps[k - 1].startsWith(planSave)) {
            EXPECT_TRUE(killedAtRecordSave(killed, workingDatabase(folder, QStringLiteral(".takeover/plan")))) << killed.toStdString();
        }
        QString said;
        ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
        EXPECT_FALSE(said.contains(kTakeOverCannotLoad)) << said.toStdString();
        EXPECT_LE(said.count(kInterrupted), 1) << said.toStdString();
        if (!said.isEmpty()) {
            EXPECT_TRUE(said.contains(c.notice)) << said.toStdString();
        }
        expectOneKind(folder, c.taken);
        QString again;
        EXPECT_TRUE(startOnce(folder, rounds_.path(), &again)) << again.toStdString();
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
        QDir(folder).removeRecursively();
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryLeftTakeOver, OlderInstallationFinishing,
    ::testing::Combine(
        ::testing::Values(LeftTakeOver{"Commit", "a commit", {}, "committed", true, kFinished},
                          LeftTakeOver{"CommitHalfDone", "a commit half done", {}, "kept dbTENDON.sqlite", true, kFinished},
                          LeftTakeOver{"PuttingBack", "a putting back", {QStringLiteral("--load-fails")}, "rolling back", false, kPutBack},
                          LeftTakeOver{"PuttingBackWithoutItsPlan", "a putting back without its plan",
                                       {QStringLiteral("--load-fails"), QStringLiteral("--rollback-plan-fails")},
                                       "restored dbNAME.sqlite", false, kPutBack}),
        ::testing::Range(0, kFinishingShards)),
    LeftTakeOverName);

// The whole take-over keeps the working set it replaces: each working file moved aside to a kept
// copy beside it, named to the engineer (the engineer's entry in the kept dbTENDON), never
// removed.
TEST_F(OlderInstallation, TheTakeOverKeepsTheWorkingFilesItReplacesAndNamesThem)
{
    const QString folder = freshFolder(200);
    QString said;
    ASSERT_EQ(takeOver(folder, 0, {}, nullptr, &said), 0) << said.toStdString();
    expectOneKind(folder, true);
    EXPECT_EQ(namedTendonCopies(folder, said), QList<int>{1234}) << said.toStdString();
    for (const QString& f : basDB::MasterDBFiles())
        EXPECT_EQ(basDB::KeptCopies(workFolderOf(folder), f).size(), 1) << f.toStdString();
    QString next;
    ASSERT_TRUE(startOnce(folder, rounds_.path(), &next)) << next.toStdString();
    EXPECT_TRUE(next.isEmpty()) << next.toStdString();
}

// What lies beside an older file is what SQLite reads with it: a hot journal of a change its
// program never committed is rolled back in the copy (the uncommitted name absent), the committed
// changes in a WAL are in it; a FIFO, a folder or a link under a journal's name beside an older
// file is refused unopened, naming it, the working set untouched. The older files are only read.
TEST_F(OlderInstallation, TheTakeOverCopiesEachOlderFileAsSQLiteReadsIt)
{
    enum class Beside { HotJournal, CommittedWal, FifoJournal, FolderWal, LinkJournal, EmptyJournal, ZeroedJournal, LinkedHot };
    const struct {
        const char* what;
        Beside beside;
    } cases[] = {
        {"a hot journal of an uncommitted change", Beside::HotJournal},
        // What SQLite's TRUNCATE and PERSIST journal modes leave: no journal to SQLite.
        {"an empty journal", Beside::EmptyJournal},
        {"a journal whose header is zeroed", Beside::ZeroedJournal},
        // The older file a link to a file elsewhere, its hot journal beside that file, where
        // SQLite keeps it.
        {"a link whose target has a hot journal beside it", Beside::LinkedHot},
        {"a WAL with a committed change", Beside::CommittedWal},
        {"a FIFO under the journal's name", Beside::FifoJournal},
        {"a folder under the WAL's name", Beside::FolderWal},
        {"a link under the journal's name", Beside::LinkJournal},
    };
    const QStringList k = key_.split(QLatin1Char(','));
    const QString where = QStringLiteral(" WHERE TD_CODE = %1 AND TD_MECODE = %2 AND TD_STCODE = %3 AND TD_NUM = %4")
                              .arg(k[0], k[1], k[2], k[3]);
    int round = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(++round);
        const QString older = folder + QStringLiteral("/TelvorData/") + basDB::kTendonFile;
        std::unique_ptr<testsupport::FifoGuard> fifo;
        bool refused = false;
        switch (c.beside) {
        case Beside::HotJournal:
            ASSERT_TRUE(testsupport::leaveHotJournal(older, {QStringLiteral("UPDATE TENDON SET TD_NAME = 'WRONG'")}));
            break;
        case Beside::EmptyJournal: testsupport::writeFile(older + QStringLiteral("-journal"), QByteArray()); break;
        case Beside::ZeroedJournal:
            testsupport::writeFile(older + QStringLiteral("-journal"), QByteArray(28, '\0') + testsupport::readFile(older).left(4096));
            break;
        case Beside::LinkedHot: {
            const QString target = rounds_.filePath(QStringLiteral("linked-older-%1.sqlite").arg(round));
            ASSERT_TRUE(QFile::rename(older, target));
            ASSERT_TRUE(testsupport::leaveHotJournal(target, {QStringLiteral("UPDATE TENDON SET TD_NAME = 'WRONG'")}));
            ASSERT_TRUE(QFile::link(target, older));
            break;
        }
        case Beside::CommittedWal: {
            // The change committed into the WAL, the file and its WAL taken while the writer still
            // has them open (before any checkpoint).
            const QString writer = older + QStringLiteral(".writer");
            ASSERT_TRUE(QFile::copy(older, writer));
            const QString name = QStringLiteral("wal writer");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(writer);
                ASSERT_TRUE(db.open());
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
                q.finish();
                ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
                q.finish();
                ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TENDON SET TD_NAME = 'COMMITTED IN THE WAL'") + where))
                    << q.lastError().text().toStdString();
                ASSERT_GT(QFileInfo(writer + QStringLiteral("-wal")).size(), 0);
                testsupport::writeFile(older, testsupport::readFile(writer));
                testsupport::writeFile(older + QStringLiteral("-wal"), testsupport::readFile(writer + QStringLiteral("-wal")));
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            QFile::remove(writer);
            QFile::remove(writer + QStringLiteral("-wal"));
            QFile::remove(writer + QStringLiteral("-shm"));
            break;
        }
        case Beside::FifoJournal:
            fifo = std::make_unique<testsupport::FifoGuard>(older + QStringLiteral("-journal"));
            ASSERT_TRUE(fifo->made());
            refused = true;
            break;
        case Beside::FolderWal:
            ASSERT_TRUE(QDir().mkpath(older + QStringLiteral("-wal")));
            refused = true;
            break;
        case Beside::LinkJournal:
            ASSERT_TRUE(QFile::link(rounds_.filePath(QStringLiteral("nowhere")), older + QStringLiteral("-journal")));
            refused = true;
            break;
        }
        std::map<QString, QByteArray> olderBefore;
        for (const QString& f : basDB::MasterDBFiles())
            for (const QString& e : QStringList{QString(), QStringLiteral("-journal"), QStringLiteral("-wal")})
                if (c.beside != Beside::FifoJournal || f != basDB::kTendonFile || !e.isEmpty())
                    takeOverSnapshot(folder, folder + QStringLiteral("/TelvorData/") + f + e, &olderBefore);
        const std::map<QString, QByteArray> work = takeOverSnapshot(workFolderOf(folder));
        QString said;
        const int code = takeOver(folder, 0, {}, nullptr, &said);
        if (fifo) {
            EXPECT_FALSE(fifo->rescued()) << "the FIFO was opened";
        }
        if (refused) {
            EXPECT_EQ(code, 1) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(older + (c.beside == Beside::FolderWal ? QStringLiteral("-wal")
                                                                                                   : QStringLiteral("-journal")))))
                << said.toStdString();
            EXPECT_EQ(takeOverSnapshot(workFolderOf(folder)), work);
            continue;
        }
        EXPECT_EQ(code, 0) << said.toStdString();
        expectOneKind(folder, true);
        const QString tendon = workingDatabase(folder, basDB::kTendonFile);
        EXPECT_EQ(valueIn(tendon, QStringLiteral("SELECT count(*) FROM TENDON WHERE TD_NAME = 'WRONG'")).toInt(), 0);
        EXPECT_EQ(valueIn(tendon, QStringLiteral("SELECT count(*) FROM TENDON WHERE TD_NAME = 'COMMITTED IN THE WAL'")).toInt(),
                  c.beside == Beside::CommittedWal ? 1 : 0);
        // The older files only read.
        std::map<QString, QByteArray> olderAfter;
        for (const auto& [rel, bytes] : olderBefore)
            takeOverSnapshot(folder, folder + rel, &olderAfter);
        EXPECT_EQ(olderAfter, olderBefore);
    }
}

// Another program writing a working database (its write transaction open, a change made) while
// the take-over would move it: the take-over waits a few seconds, then names the file and takes
// nothing over; the writer's commit lands in the working file.
TEST_F(OlderInstallation, ATakeOverWaitsForAWriterOfAWorkingDatabaseThenNamesIt)
{
    const QString folder = freshFolder(400);
    const QString tendon = workingDatabase(folder, basDB::kTendonFile);
    const QStringList k = key_.split(QLatin1Char(','));
    const QString name = QStringLiteral("holding writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(tendon);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TENDON SET TD_REMAIN = 7777 WHERE TD_CODE = %1 AND TD_MECODE = %2 AND TD_STCODE = %3 "
                                          "AND TD_NUM = %4")
                               .arg(k[0], k[1], k[2], k[3])));
        QString said;
        EXPECT_EQ(takeOver(folder, 0, {}, nullptr, &said), 1);
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(tendon))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("使用中"))) << said.toStdString();
        EXPECT_TRUE(q.exec(QStringLiteral("COMMIT"))) << q.lastError().text().toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    EXPECT_EQ(extraLength(tendon, key_).toInt(), 7777);
    for (const QString& f : basDB::MasterDBFiles())
        EXPECT_FALSE(takenOver(workingDatabase(folder, f))) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(stageOf(folder)));
    QString said;
    ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

// A working dbTENDON another tool put in WAL mode, held open by another program through a read
// transaction: the take-over does not move it (that program's later write would land in the
// file moved aside and report success); it names the file and takes nothing over. The other
// program's write lands in the working file; once that program has closed it, the take-over
// keeps the file with that write beside the working set, named.
TEST_F(OlderInstallation, ATakeOverDoesNotMoveAWalDatabaseAnotherProgramHasOpen)
{
    const QString folder = freshFolder(410);
    const QString tendon = workingDatabase(folder, basDB::kTendonFile);
    const QStringList k = key_.split(QLatin1Char(','));
    const QString name = QStringLiteral("reader in WAL mode");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(tendon);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        q.finish();
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM TENDON")));
        ASSERT_TRUE(q.next());
        QString said;
        EXPECT_EQ(takeOver(folder, 0, {}, nullptr, &said), 1);
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(tendon))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("ほかのプログラムが開いています"))) << said.toStdString();
        q.finish();
        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TENDON SET TD_REMAIN = 6666 WHERE TD_CODE = %1 AND TD_MECODE = %2 AND TD_STCODE = %3 "
                                          "AND TD_NUM = %4")
                               .arg(k[0], k[1], k[2], k[3])));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    EXPECT_EQ(extraLength(tendon, key_).toInt(), 6666);
    for (const QString& f : basDB::MasterDBFiles())
        EXPECT_FALSE(takenOver(workingDatabase(folder, f))) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(stageOf(folder)));
    QString said;
    EXPECT_EQ(takeOver(folder, 0, {}, nullptr, &said), 0) << said.toStdString();
    const QString kept = basDB::KeptCopies(workFolderOf(folder), basDB::kTendonFile).value(0);
    EXPECT_EQ(extraLength(kept, key_).toInt(), 6666) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept))) << said.toStdString();
    EXPECT_TRUE(takenOver(tendon));
}

// Plans of the program's form that match the files and are wrong: a rollback that lists the four
// working files as copies staged over names that had none, a commit that stages the four defaults
// under their digests and keeps the engineer's four, a staging plan beside a copy of the
// engineer's dbTENDON in the folder. No start removes or writes over a working file that holds
// bytes: each is moved aside to a kept copy that the start names (the engineer's entry in the
// kept dbTENDON), and a file the plan does not name stays in the folder, named.
TEST_F(OlderInstallation, PlansThatMatchAndAreWrongLoseNothingOfTheEngineers)
{
    const QStringList order{basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile, basDB::kTmstFile};
    enum class Make { RollbackOfTheWorkingFiles, CommitOfTheDefaults, StagingBesideACopy };
    const struct {
        const char* what;
        Make make;
    } cases[] = {
        {"a rollback removing the four working files", Make::RollbackOfTheWorkingFiles},
        {"a commit putting the defaults over the four", Make::CommitOfTheDefaults},
        {"a staging plan beside a copy of the engineer's dbTENDON", Make::StagingBesideACopy},
    };
    int round = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(++round);
        const QString stage = stageOf(folder) + QLatin1Char('/');
        const QString work = workFolderOf(folder) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(stage));
        QByteArray plan = "TELVOR take-over 2\n";
        switch (c.make) {
        case Make::RollbackOfTheWorkingFiles:
            plan += "state rollback\n";
            for (const QString& f : order)
                plan += "existed " + f.toUtf8() + " 0\n";
            for (const QString& f : order)
                plan += planRecord("staged", f, work + f);
            break;
        case Make::CommitOfTheDefaults:
            plan += "state commit\n";
            for (const QString& f : order) {
                ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/TelvorData/Default/") + f, stage + f));
                plan += "existed " + f.toUtf8() + " 1\n";
            }
            for (const QString& f : order)
                plan += planRecord("staged", f, stage + f);
            for (const QString& f : order)
                plan += planRecord("kept", f + QStringLiteral(".before"), work + f);
            break;
        case Make::StagingBesideACopy:
            plan += "state staging\n";
            ASSERT_TRUE(QFile::copy(work + basDB::kTendonFile, stage + basDB::kTendonFile));
            break;
        }
        testsupport::writeFile(stage + QStringLiteral("plan"), plan);
        QString said;
        ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
        EXPECT_EQ(said.count(kInterrupted), 1) << said.toStdString();
        if (c.make == Make::StagingBesideACopy) {
            EXPECT_EQ(extraLength(stage + basDB::kTendonFile, key_).toInt(), 1234);
            EXPECT_TRUE(said.contains(basDB::kTendonFile)) << said.toStdString();
            EXPECT_EQ(extraLength(work + basDB::kTendonFile, key_).toInt(), 1234);
        } else {
            // The engineer's dbTENDON in a kept copy that the start names.
            EXPECT_EQ(namedTendonCopies(folder, said), QList<int>{1234}) << said.toStdString();
            for (const QString& f : order)
                EXPECT_EQ(basDB::KeptCopies(work, f).size(), 1) << f.toStdString();
        }
        EXPECT_EQ(unusableDatabases(folder), QStringList());
    }
}

// A start that finishes a take-over a killed program left (its commit carried to the end) and is
// itself killed just before its notice: the next start tells what was finished, with the kept
// copy of the engineer's dbTENDON, and the start after it says nothing.
TEST_F(OlderInstallation, AStartKilledBeforeItTellsALeftTakeOverItFinishedLeavesItToTheNextStart)
{
    const QString folder = freshFolder(700);
    QStringList steps;
    ASSERT_EQ(takeOver(folder, 10, {}, &steps), -1);
    ASSERT_EQ(steps.value(9).trimmed(), QStringLiteral("committed"));
    {
        QString killedSaid;
        ASSERT_NO_FATAL_FAILURE(startKilledAtNotice(folder, rounds_.path(), kFinished, &killedSaid));
    }
    QString said;
    ASSERT_TRUE(startOnce(folder, rounds_.path(), &said)) << said.toStdString();
    EXPECT_EQ(said.count(kInterrupted), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(kFinished)) << said.toStdString();
    EXPECT_EQ(namedTendonCopies(folder, said), QList<int>{1234}) << said.toStdString();
    expectOneKind(folder, true);
    QString next;
    ASSERT_TRUE(startOnce(folder, rounds_.path(), &next)) << next.toStdString();
    EXPECT_TRUE(next.isEmpty()) << next.toStdString();
}

} // namespace
