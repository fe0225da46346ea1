// The take-over of older master data (データ参照 → 取り込み) through real processes, killed after
// each of its steps (the copies, the upgrades of the copies, the check, the plan, the keeping of
// each working file and the rename of each copy over it, the load, and, when the engine cannot
// load them, the putting back of each file), each kill followed by a start of the program: that
// start serves with the four working databases of one kind, all taken over at the data level
// "11.02" or all as they were with the engineer's entry, says what it did with the left
// take-over, and leaves nothing of it; the start after it says nothing.
#include "masterdb/basdb.h"
#include "startprocess_support.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

    // The take-over on `folder`, killed after its step `killAt` (0: not killed); the steps it
    // said go to `steps`. Its exit code, -1 when it was killed.
    int takeOver(const QString& folder, int killAt, bool loadFails, QStringList* steps = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(environment(folder, rounds_.path()));
        QStringList args{QString::number(killAt)};
        if (loadFails)
            args << QStringLiteral("--load-fails");
        p.start(QStringLiteral(TELVOR_TAKE_OVER), args);
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (steps)
            for (const QString& line : out.split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String("step ")))
                    *steps << line.section(QLatin1Char(' '), 2);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // The four working databases of `folder` are of one kind: all taken over (at the data level)
    // or all as before (at the level, with the engineer's entry); and nothing of the take-over is
    // left, nor a copy of a file the start found damaged or missing.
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
        for (const QString& name : QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            EXPECT_TRUE(name.endsWith(QLatin1String(".sqlite")) || name == QLatin1String(".telvor-fill.lock"))
                << name.toStdString();
    }

    void killedAfterEachStep(const QStringList& steps, bool loadFails);

    static inline QTemporaryDir* made_ = nullptr;
    static inline QString key_;
    QTemporaryDir rounds_;
};

// The take-overs killed after each step that `steps` names (as the take-over said them when it
// ran whole), each on a folder of its own, each followed by two starts.
void OlderInstallation::killedAfterEachStep(const QStringList& steps, bool loadFails)
{
    bool committed = false;
    bool puttingBack = false;
    for (int k = 1; k <= steps.size(); ++k) {
        const QString step = steps[k - 1];
        SCOPED_TRACE(QStringLiteral("killed after step %1: %2").arg(k).arg(step).toStdString());
        committed = committed || step.startsWith(QLatin1String("committed"));
        puttingBack = puttingBack || step.startsWith(QLatin1String("rolling back"));
        // Before the plan the working set is as before; from the plan on the take-over is
        // finished, or, once it is putting the working set back, the putting back is. Once the
        // plan is done, nothing is left to say.
        const bool taken = committed && !puttingBack;
        QString notice = puttingBack ? kPutBack : committed ? kFinished : kNotTaken;
        if (step.startsWith(QLatin1String("done")))
            notice.clear();
        const QString folder = freshFolder(k);
        ASSERT_EQ(takeOver(folder, k, loadFails), -1);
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

// The take-over that runs whole leaves the four files taken over and nothing beside them; killed
// after any of its steps, the next start serves with one kind of set.
TEST_F(OlderInstallation, ATakeOverKilledAfterEachStepIsFinishedOrComesBackWholeAtTheNextStart)
{
    const QString whole = freshFolder(0);
    QStringList steps;
    ASSERT_EQ(takeOver(whole, 0, false, &steps), 0);
    expectOneKind(whole, true);
    ASSERT_EQ(steps.size(), 20) << steps.join(QLatin1Char('|')).toStdString();
    killedAfterEachStep(steps, false);
}

// An engine that cannot load the taken-over files: the working set is put back whole, the
// engineer's entry with it; killed after any step of that too, the next start serves with one
// kind of set.
TEST_F(OlderInstallation, ATakeOverPutBackAfterAFailedLoadAndKilledAfterEachStepComesBackWhole)
{
    const QString whole = freshFolder(0);
    QStringList steps;
    ASSERT_EQ(takeOver(whole, 0, true, &steps), 1);
    expectOneKind(whole, false);
    ASSERT_EQ(steps.size(), 24) << steps.join(QLatin1Char('|')).toStdString();
    killedAfterEachStep(steps, true);
}

} // namespace
