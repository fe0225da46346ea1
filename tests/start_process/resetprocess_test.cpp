// 初期状態に戻す and the main menu's restore of the three tendon databases, as the program makes
// them, in processes of their own on a copy of the engineer's folder, killed just before each
// rename and removal of their saves and moves in turn, each followed by a real start: every
// later start serves, the engineer's entries are in a working file or in a kept copy the reset's
// message or the start's notice names, the databases are all put back or none (the restore
// never touches dbAncKensaku), and the start after that says nothing.
#include "startprocess_support.h"

#include <QDir>
#include <QProcess>

#include <cstdio>

#include <gtest/gtest.h>

using namespace startprocess;

namespace {

class ResetProcess : public EngineersFolderSuite<ResetProcess> {
protected:
    // The reset (`mode` "--reset" or "--restore") on `folder`, killed just before its
    // `killAt`-th write (0: not killed): its exit code, -1 when it was killed.
    int putBack(const QString& folder, const QString& mode, int killAt, QString* said)
    {
        QProcess p;
        p.setProcessEnvironment(environment(folder, home->path()));
        p.start(QStringLiteral(TELVOR_TAKE_OVER), {QString::number(killAt), mode});
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
        }
        *said += QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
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

} // namespace

TEST_F(ResetProcess, AResetOrARestoreKilledAtEachWriteIsFinishedByTheNextStartAndLosesNothing)
{
    int round = 0;
    for (const char* const modeName : {"--reset", "--restore"}) {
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
            const int tendon = whereIsMine(folder, basDB::kTendonFile, said,
                                           [](const QString& p) { return extraLength(p, tendonKey).toInt(); }, 1234);
            const int search = whereIsMine(folder, basDB::kKensakuFile, said,
                                           [](const QString& p) { return displayOrder(p, methodKey).toInt(); }, 77);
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
            EXPECT_TRUE(start(folder, &again)) << again.toStdString();
            EXPECT_TRUE(again.isEmpty()) << again.toStdString();
            QDir(folder).removeRecursively();
        }
        EXPECT_TRUE(reachedTheEnd);
        // The record, each count of a kept name, each move and each default: many writes.
        EXPECT_GE(kills, 5) << mode.toStdString();
        std::printf("%s: killed at each of %d writes\n", modeName, kills);
    }
}
