// Two first starts at one moment on one empty program folder (a double click at the first use,
// a DDE start of another program beside the user's own): one fills the folder, the other waits
// for it, and both start with the master databases a single start makes. A program folder that
// such a race left with empty databases starts again, the databases rebuilt.
#include "masterdb/basdb.h"
#include "startprocess_support.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace startprocess;

TEST(FirstStart, TwoStartsFillingOneEmptyFolderAtOnceBothStartWithTheDatabasesOfASingleStart)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The databases of a single start.
    const QString single = home.filePath(QStringLiteral("single"));
    {
        std::vector<std::unique_ptr<QProcess>> one;
        one.push_back(firstStart(single, home.path()));
        QString said;
        ASSERT_TRUE(startTogether(one, &said)) << said.toStdString();
    }
    std::vector<QByteArray> expected;
    for (const QString& path : masterDatabases(single)) {
        expected.push_back(testsupport::readFile(path));
        ASSERT_GT(expected.back().size(), 1000) << path.toStdString();
    }

    // The second start begins at a step of the first's filling, a later one each round (the
    // steps are the files the first has made by then), so that the two meet at every step:
    // at once, while the shipped files are copied, while each default database is built and
    // while the working set is copied.
    const QStringList milestones = {
        QString(),
        QStringLiteral("TelvorData/Default/dbTMST.sql"),
        QStringLiteral("TelvorData/Default/dbTENDON.sql"),
        QStringLiteral("TelvorData/Default/dbAncKensaku.sql"),
        QStringLiteral("TelvorData/Default/dbTMST.sqlite"),
        QStringLiteral("TelvorData/Default/dbTENDON.sqlite"),
        QStringLiteral("TelvorData/Default/dbNAME.sqlite"),
        QStringLiteral("TelvorData/Default/dbAncKensaku.sqlite"),
        QStringLiteral("TelvorData/AncDB00/dbTMST.sqlite"),
        QStringLiteral("TelvorData/AncDB00/dbTENDON.sqlite"),
    };
    for (int round = 0; round < 20; ++round) {
        const QString milestone = milestones.at(round % milestones.size());
        SCOPED_TRACE(QStringLiteral("round %1, the second at %2").arg(round).arg(milestone).toStdString());
        const QString folder = home.filePath(QStringLiteral("round%1").arg(round));
        std::vector<std::unique_ptr<QProcess>> two;
        two.push_back(firstStart(folder, home.path()));
        two.push_back(firstStart(folder, home.path()));
        QString said;
        EXPECT_TRUE(startTogether(two, &said, milestone.isEmpty() ? QString() : folder + QLatin1Char('/') + milestone))
            << said.toStdString();
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        // Nothing of either start is left beside the databases.
        expectDatabasesAlone(folder, expected);
    }
}

// What the race left before: the working databases at 0 bytes. Every start ended at the
// master databases' message; now the start rebuilds them, says so, and goes on.
TEST(FirstStart, AFolderWithEmptyWorkingDatabasesStartsWithThemRebuilt)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("prog"));
    {
        std::vector<std::unique_ptr<QProcess>> one;
        one.push_back(firstStart(folder, home.path()));
        QString said;
        ASSERT_TRUE(startTogether(one, &said)) << said.toStdString();
    }
    const QString tendon = folder + QStringLiteral("/TelvorData/AncDB00/") + basDB::kTendonFile;
    const QByteArray whole = testsupport::readFile(tendon);
    for (const QString& f : {basDB::kTendonFile, basDB::kNameFile, basDB::kKensakuFile})
        testsupport::writeFile(folder + QStringLiteral("/TelvorData/AncDB00/") + f, QByteArray());

    std::vector<std::unique_ptr<QProcess>> two;
    two.push_back(firstStart(folder, home.path()));
    two.push_back(firstStart(folder, home.path()));
    QString said;
    EXPECT_TRUE(startTogether(two, &said)) << said.toStdString();
    EXPECT_EQ(testsupport::readFile(tendon), whole);
    // The start that rebuilt them said so (a DDE start on standard error), naming each once.
    EXPECT_EQ(said.count(QStringLiteral("既定のデータから作り直しました")), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(tendon))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("マスターデータベースを読み込めません"))) << said.toStdString();
}

} // namespace
