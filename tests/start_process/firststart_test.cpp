// Two first starts at one moment on one empty program folder (a double click at the first use,
// a DDE start of another program beside the user's own): one fills the folder, the other waits
// for it, and both start with the master databases a single start makes. A program folder that
// such a race left with empty databases starts again, the databases rebuilt.
#include "masterdb/basdb.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The master databases of a program folder: the working set and the default copies.
QStringList masterDatabases(const QString& folder)
{
    QStringList paths;
    for (const QString& f : basDB::MasterDBFiles()) {
        paths << folder + QStringLiteral("/TelvorData/AncDB00/") + f;
        paths << folder + QStringLiteral("/TelvorData/Default/") + f;
    }
    return paths;
}

// One start of the helper on the program folder `folder`, its home in `home`; started, it
// waits for its go.
std::unique_ptr<QProcess> firstStart(const QString& folder, const QString& home)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TELVOR_HOME"), folder);
    env.insert(QStringLiteral("TELVOR_ASSETS"), QStringLiteral(TELVOR_ASSETS_DIR));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("TMPDIR"), home);
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(TELVOR_FIRST_START), {});
    return p;
}

// Lets a waiting helper start.
void go(QProcess& p)
{
    p.write("go\n");
    p.waitForBytesWritten(300000); // now, not at the next wait for this process
    p.closeWriteChannel();
}

// Waits for a helper's end; true when it ended with 0. What it said goes to `said`.
bool ended(QProcess& p, QString* said)
{
    // A guard against a hang only: no verdict rests on how long a start takes.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    *said += QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Waits for a helper to say it is ready (the limits guard against a hang only).
bool ready(QProcess& p)
{
    return p.waitForStarted(300000) && p.waitForReadyRead(300000) && p.readLine().trimmed() == "ready";
}

// Starts the helpers: the first at once, the second once the file `milestone` of the program
// folder is there (the first's work has got that far; empty: at once as well), or once the
// first has ended. True when each ended with 0; what they said goes to `said`.
bool startTogether(std::vector<std::unique_ptr<QProcess>>& starts, QString* said, const QString& milestone = {})
{
    for (auto& p : starts)
        if (!ready(*p))
            return false;
    go(*starts.front());
    if (starts.size() > 1) {
        while (!milestone.isEmpty() && !QFileInfo::exists(milestone) && starts.front()->state() == QProcess::Running)
            starts.front()->waitForFinished(1);
        for (size_t i = 1; i < starts.size(); ++i)
            go(*starts[i]);
    }
    bool all = true;
    for (auto& p : starts)
        all = ended(*p, said) && all;
    return all;
}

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
        const QStringList paths = masterDatabases(folder);
        for (int i = 0; i < paths.size(); ++i)
            EXPECT_EQ(testsupport::readFile(paths[i]), expected[static_cast<size_t>(i)]) << paths[i].toStdString();
        // Nothing of either start is left beside the databases.
        for (const char* sub : {"/TelvorData/AncDB00", "/TelvorData/Default"})
            for (const QString& name : QDir(folder + QLatin1String(sub)).entryList(QDir::Files | QDir::Hidden))
                EXPECT_TRUE(name.endsWith(QLatin1String(".sqlite")) || name.endsWith(QLatin1String(".sql")))
                    << sub << "/" << name.toStdString();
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
