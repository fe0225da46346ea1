// The four working master databases at the start, through real processes: a first start killed
// at each step of its filling, each database deleted, dbTMST deleted under the engineer's
// entry, a table save of the program killed inside its transaction, a FIFO under a database's
// name. Every such folder starts again with all four databases, and nothing the engineer
// committed is lost: it stays in the working file, or, where the missing dbTMST takes the set
// back to its defaults, in a kept copy beside it that the start names.
#include "fifoguard.h"
#include "hotjournal.h"
#include "masterdb/basdb.h"
#include "startprocess_support.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace startprocess;

const QString kRebuiltNotice = QStringLiteral("既定のデータから作り直しました");
const QString kCannotLoad = QStringLiteral("マスターデータベースを読み込めません");

// A program folder that a first start filled, with the engineer's two entries: the extra
// length 1234 of the first tendon of the テンドン規格 window, and the display order 77 of the
// first method of the search table. Their keys go to `tendonKey` and `methodKey`.
class EngineersFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        folder = home_.filePath(QStringLiteral("prog"));
        QString said;
        ASSERT_TRUE(startOnce(folder, home_.path(), &said)) << said.toStdString();
        ASSERT_EQ(masterSave(folder, home_.path(), {QStringLiteral("tendon-extra"), QStringLiteral("1234")}, &tendonKey, &said), 0)
            << said.toStdString();
        ASSERT_EQ(masterSave(folder, home_.path(), {QStringLiteral("search-order"), QStringLiteral("77")}, &methodKey, &said), 0)
            << said.toStdString();
        ASSERT_FALSE(tendonKey.isEmpty());
        ASSERT_FALSE(methodKey.isEmpty());
        ASSERT_EQ(extraLength(tendon(), tendonKey).toInt(), 1234);
        ASSERT_EQ(displayOrder(kensaku(), methodKey).toInt(), 77);
    }

    QString working(const QString& fileName) const { return workingDatabase(folder, fileName); }
    QString tendon() const { return working(basDB::kTendonFile); }
    QString kensaku() const { return working(basDB::kKensakuFile); }
    QString workFolder() const { return folder + QStringLiteral("/TelvorData/AncDB00"); }
    // A start of the program on the folder: true when it went on.
    bool start(QString* said) const { return startOnce(folder, home_.path(), said); }

    QTemporaryDir home_;
    QString folder;
    QString tendonKey;
    QString methodKey;
};

// dbTENDON deleted (a user tidying up): the start copies it from its default, says so, and the
// engineer's entry in the search table stays. Every later start comes up without a word.
TEST_F(EngineersFolder, DbTendonDeletedStartsWithItFromItsDefaultAndTheSearchTableKept)
{
    ASSERT_TRUE(QFile::remove(tendon()));
    QString said;
    EXPECT_TRUE(start(&said)) << said.toStdString();
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    EXPECT_EQ(said.count(kRebuiltNotice), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(tendon()))) << said.toStdString();
    EXPECT_FALSE(said.contains(kCannotLoad)) << said.toStdString();
    EXPECT_EQ(displayOrder(kensaku(), methodKey).toInt(), 77);
    for (int again = 0; again < 2; ++again) {
        QString next;
        EXPECT_TRUE(start(&next)) << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
    }
}

// dbNAME and dbAncKensaku deleted: both come back from their defaults, the engineer's entry in
// dbTENDON stays.
TEST_F(EngineersFolder, DbNameAndDbAncKensakuDeletedStartWithBothAndTheTendonEntryKept)
{
    ASSERT_TRUE(QFile::remove(working(basDB::kNameFile)));
    ASSERT_TRUE(QFile::remove(kensaku()));
    QString said;
    EXPECT_TRUE(start(&said)) << said.toStdString();
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(working(basDB::kNameFile)))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kensaku()))) << said.toStdString();
    EXPECT_EQ(extraLength(tendon(), tendonKey).toInt(), 1234);
    QString next;
    EXPECT_TRUE(start(&next)) << next.toStdString();
    EXPECT_TRUE(next.isEmpty()) << next.toStdString();
}

// dbTMST deleted while dbTENDON holds the engineer's entry: the start takes all four back to
// their defaults, as the program always did, but now keeps each file beside it first and names
// which went back and where the copies are. The entry is in the kept copy of dbTENDON.
TEST_F(EngineersFolder, DbTmstDeletedKeepsTheEngineersDbTendonBesideItAndSaysWhere)
{
    ASSERT_TRUE(QFile::remove(working(basDB::kTmstFile)));
    QString said;
    EXPECT_TRUE(start(&said)) << said.toStdString();
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    const QStringList kept = basDB::KeptCopies(workFolder(), basDB::kTendonFile);
    ASSERT_EQ(kept.size(), 1) << said.toStdString();
    EXPECT_TRUE(QFileInfo(kept[0]).fileName().startsWith(basDB::kTendonFile + QStringLiteral(".replaced-")));
    EXPECT_EQ(extraLength(kept[0], tendonKey).toInt(), 1234);
    EXPECT_EQ(displayOrder(basDB::KeptCopies(workFolder(), basDB::kKensakuFile).value(0), methodKey).toInt(), 77);
    EXPECT_NE(extraLength(tendon(), tendonKey).toInt(), 1234); // the default
    // dbNAME, which the engineer never changed, is its default already: left, and not told.
    for (const QString& f : {basDB::kTmstFile, basDB::kTendonFile, basDB::kKensakuFile})
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(working(f)))) << f.toStdString() << said.toStdString();
    EXPECT_FALSE(said.contains(QDir::toNativeSeparators(working(basDB::kNameFile)))) << said.toStdString();
    EXPECT_TRUE(basDB::KeptCopies(workFolder(), basDB::kNameFile).isEmpty());
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept[0]))) << said.toStdString();
    QString next;
    EXPECT_TRUE(start(&next)) << next.toStdString();
    EXPECT_TRUE(next.isEmpty()) << next.toStdString();
    EXPECT_EQ(basDB::KeptCopies(workFolder(), basDB::kTendonFile), kept);
}

// A save of dbTENDON (the テンドン規格 window's) killed inside its transaction, with the
// transaction's pages already written into the file: a hot journal is left, on which a read-only
// look fails. The start lets SQLite roll it back and comes up with the entry committed before;
// nothing is rebuilt, kept or told.
TEST_F(EngineersFolder, ADbTendonSaveKilledWithAHotJournalLosesNothingCommitted)
{
    // The file's own suggestion of a page cache of two pages, which the save's connection takes
    // up: the save spills its pages into the file before its commit, as a long one does.
    {
        const QString name = QStringLiteral("small cache");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(tendon());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA default_cache_size = 2")));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QByteArray committed = testsupport::readFile(tendon());
    // The save kills itself the moment its journal is synced; should the save end first (it
    // would have to finish in between two looks at the journal), it is made again.
    bool killedInside = false;
    for (int attempt = 0; attempt < 5 && !killedInside; ++attempt) {
        QString key;
        QString said;
        const int code = masterSave(folder, home_.path(),
                                    {QStringLiteral("tendon-extra"), QStringLiteral("5678"), QStringLiteral("--killed")}, &key, &said);
        killedInside = code == -1 && testsupport::readFile(tendon() + QStringLiteral("-journal")).startsWith(testsupport::kJournalMagic);
        if (!killedInside) {
            QFile::remove(tendon() + QStringLiteral("-journal"));
            testsupport::writeFile(tendon(), committed);
        }
    }
    ASSERT_TRUE(killedInside);
    EXPECT_NE(testsupport::readFile(tendon()), committed) << "the save had written pages into the file";
    ASSERT_FALSE(testsupport::readsReadOnly(tendon())) << "a hot journal: a read-only look fails";

    QString said;
    EXPECT_TRUE(start(&said)) << said.toStdString();
    EXPECT_FALSE(said.contains(kRebuiltNotice)) << said.toStdString();
    EXPECT_FALSE(said.contains(kCannotLoad)) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tendon() + QStringLiteral("-journal")));
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    EXPECT_EQ(extraLength(tendon(), tendonKey).toInt(), 1234);
    EXPECT_EQ(displayOrder(kensaku(), methodKey).toInt(), 77);
    EXPECT_TRUE(basDB::KeptCopies(workFolder(), basDB::kTendonFile).isEmpty());
    // And the window saves again.
    QString key;
    EXPECT_EQ(masterSave(folder, home_.path(), {QStringLiteral("tendon-extra"), QStringLiteral("4321")}, &key, &said), 0)
        << said.toStdString();
    EXPECT_EQ(extraLength(tendon(), tendonKey).toInt(), 4321);
}

// Each of the four deleted on its own: the start comes up with all four, tells the one it
// copied, and keeps the engineer's entries (for dbTMST in the kept copies).
TEST_F(EngineersFolder, EachOfTheFourDeletedStartsWithAllFour)
{
    for (const QString& gone : basDB::MasterDBFiles()) {
        SCOPED_TRACE(gone.toStdString());
        ASSERT_TRUE(QFile::remove(working(gone)));
        QString said;
        EXPECT_TRUE(start(&said)) << said.toStdString();
        EXPECT_EQ(unusableDatabases(folder), QStringList());
        EXPECT_EQ(said.count(kRebuiltNotice), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(working(gone)))) << said.toStdString();
        const QString tendonNow = gone == basDB::kTmstFile ? basDB::KeptCopies(workFolder(), basDB::kTendonFile).value(0) : tendon();
        const QString kensakuNow = gone == basDB::kTmstFile ? basDB::KeptCopies(workFolder(), basDB::kKensakuFile).value(0) : kensaku();
        if (gone != basDB::kTendonFile) {
            EXPECT_EQ(extraLength(tendonNow, tendonKey).toInt(), 1234);
        }
        if (gone != basDB::kKensakuFile) {
            EXPECT_EQ(displayOrder(kensakuNow, methodKey).toInt(), 77);
        }
        // The engineer enters them again for the next round.
        QString key;
        ASSERT_EQ(masterSave(folder, home_.path(), {QStringLiteral("tendon-extra"), QStringLiteral("1234")}, &key, &said), 0);
        ASSERT_EQ(masterSave(folder, home_.path(), {QStringLiteral("search-order"), QStringLiteral("77")}, &key, &said), 0);
    }
}

// A FIFO under a database's name ends the start at once with the name, and nothing opens it (a
// start that did would wait for good: the guard lets such an open go and says so). Once it is
// gone, the next start comes up with the file from its default.
TEST_F(EngineersFolder, AFifoUnderADatabaseNameEndsTheStartAtOnceNamingIt)
{
    const QString name = working(basDB::kNameFile);
    ASSERT_TRUE(QFile::remove(name));
    {
        testsupport::FifoGuard fifo(name);
        ASSERT_TRUE(fifo.made());
        QString said;
        EXPECT_FALSE(start(&said));
        EXPECT_TRUE(said.contains(kCannotLoad)) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(name) + QStringLiteral("」は通常のファイルではありません")))
            << said.toStdString();
        EXPECT_FALSE(fifo.rescued()) << "the start opened the FIFO";
        EXPECT_EQ(extraLength(tendon(), tendonKey).toInt(), 1234);
    }
    QString said;
    EXPECT_TRUE(start(&said)) << said.toStdString();
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    EXPECT_EQ(extraLength(tendon(), tendonKey).toInt(), 1234);
}

// A first start killed at each step of its filling (the files it has made by then), with a
// second start that was let go at that moment and waits for the fill lock: the second comes up
// with all four databases, those of a single start, and so does every start after it, without
// a word; nothing of the killed start is left beside the databases.
TEST(KilledFirstStart, AtEachStepOfItsFillingTheNextStartsComeUpWithAllFour)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString single = home.filePath(QStringLiteral("single"));
    {
        QString said;
        ASSERT_TRUE(startOnce(single, home.path(), &said)) << said.toStdString();
    }
    std::vector<QByteArray> expected;
    for (const QString& path : masterDatabases(single))
        expected.push_back(testsupport::readFile(path));

    const QStringList milestones = {
        QStringLiteral("TelvorData/Default/dbTMST.sql"),
        QStringLiteral("TelvorData/Default/dbAncKensaku.sql"),
        QStringLiteral("TelvorData/Default/dbTMST.sqlite"),
        QStringLiteral("TelvorData/Default/dbTENDON.sqlite"),
        QStringLiteral("TelvorData/Default/dbNAME.sqlite"),
        QStringLiteral("TelvorData/Default/dbAncKensaku.sqlite"),
        QStringLiteral("TelvorData/AncDB00/dbTMST.sqlite"),
        QStringLiteral("TelvorData/AncDB00/dbTENDON.sqlite"),
        QStringLiteral("TelvorData/AncDB00/dbNAME.sqlite"),
        QStringLiteral("TelvorData/AncDB00/dbAncKensaku.sqlite"),
    };
    for (int round = 0; round < milestones.size(); ++round) {
        const QString milestone = milestones.at(round);
        SCOPED_TRACE(milestone.toStdString());
        const QString folder = home.filePath(QStringLiteral("round%1").arg(round));
        auto killed = firstStart(folder, home.path());
        auto waiting = firstStart(folder, home.path());
        ASSERT_TRUE(ready(*killed));
        ASSERT_TRUE(ready(*waiting));
        go(*killed);
        const QString mark = folder + QLatin1Char('/') + milestone;
        while (!QFileInfo::exists(mark) && killed->state() == QProcess::Running)
            QThread::usleep(100);
        go(*waiting);
        killed->kill(); // SIGKILL
        killed->waitForFinished(300000);
        QString said;
        EXPECT_TRUE(ended(*waiting, &said)) << said.toStdString();
        EXPECT_FALSE(said.contains(kCannotLoad)) << said.toStdString();
        // It finishes a first start's filling: nothing was rebuilt, nothing is told.
        EXPECT_FALSE(said.contains(kRebuiltNotice)) << said.toStdString();
        EXPECT_EQ(unusableDatabases(folder), QStringList());
        // A start after them: no word, the databases of a single start.
        QString next;
        EXPECT_TRUE(startOnce(folder, home.path(), &next)) << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
        expectDatabasesAlone(folder, expected);
    }
}

} // namespace
