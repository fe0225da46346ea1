// The journals of a master database where the start did not look before, through real
// processes: beside the file a working database's link leads to (SQLite keeps them there), and a
// journal waiting to be rolled back that the user may not read and write. Each start ends as it
// should and says what is in the way; every later start serves with the engineer's entries.
#include "fifoguard.h"
#include "hotjournal.h"
#include "masterdb/basdb.h"
#include "startprocess_support.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <linux/capability.h>

namespace {

using namespace startprocess;

const QString kRebuiltWords = QStringLiteral("既定のデータから作り直しました");
const QString kCannotLoadWords = QStringLiteral("マスターデータベースを読み込めません");

// An engineer's program folder, made once for all the cases (EngineersFolderSuite).
class StartJournals : public EngineersFolderSuite<StartJournals> {};

// The bytes of every regular file and the kind of every other name under `folder` (lstat only:
// a FIFO is never opened).
std::map<QString, QByteArray> entriesUnder(const QString& folder)
{
    std::map<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (const std::optional<QByteArray> entry = entryAt(dir.filePath(name)))
            out[name] = *entry;
    }
    return out;
}

// The working dbTENDON of `folder` made a link to the engineer's file moved to `elsewhere`;
// the file the link leads to.
QString linkTendonTo(const QString& folder, const QString& elsewhere)
{
    const QString working = workingDatabase(folder, basDB::kTendonFile);
    const QString target = elsewhere + QLatin1Char('/') + basDB::kTendonFile;
    if (!QDir().mkpath(elsewhere) || !QFile::rename(working, target) || !QFile::link(target, working))
        return {};
    return target;
}

enum class Beside { Fifo, Folder, Link, Device };

// Puts a thing of `kind` under `path`; true when it was made (a device may be beyond this user).
bool putBeside(Beside kind, const QString& path, std::unique_ptr<testsupport::FifoGuard>* fifo)
{
    switch (kind) {
    case Beside::Fifo:
        *fifo = std::make_unique<testsupport::FifoGuard>(path);
        return (*fifo)->made();
    case Beside::Folder: return QDir().mkdir(path);
    case Beside::Link: return QFile::link(path + QStringLiteral(".elsewhere"), path);
    case Beside::Device: return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    }
    return false;
}

// A working dbTENDON that is a link to the engineer's file in another folder: a FIFO, a folder,
// a link or a device under a journal's name beside the file it leads to (where SQLite looks)
// ends the start with the master databases' message naming it and the link, opens no FIFO and
// changes nothing (the sound file is not taken for unreadable and rebuilt). Once it is gone the
// next start serves through the link without a word, the engineer's entry in place.
TEST_F(StartJournals, WhateverLiesBesideTheFileALinkLeadsToIsRefusedUnopenedAndChangesNothing)
{
    const QString folder = freshFolder(QStringLiteral("linked-names"));
    const QString target = linkTendonTo(folder, home->filePath(QStringLiteral("linked-elsewhere")));
    ASSERT_FALSE(target.isEmpty());
    const QString link = workingDatabase(folder, basDB::kTendonFile);
    const struct {
        Beside kind;
        const char* name;
        const char* words;
    } things[] = {
        {Beside::Fifo, "a FIFO", "」は通常のファイルではありません"},
        {Beside::Folder, "a folder", "」はフォルダーです"},
        {Beside::Link, "a link", "」はシンボリックリンクです"},
        {Beside::Device, "a device", "」は通常のファイルではありません"},
    };
    for (const QString& suffix : basDB::JournalSuffixes()) {
        for (const auto& thing : things) {
            const QString side = target + suffix;
            SCOPED_TRACE(std::string(thing.name) + " under " + QFileInfo(side).fileName().toStdString());
            std::unique_ptr<testsupport::FifoGuard> fifo;
            if (!putBeside(thing.kind, side, &fifo)) {
                ASSERT_EQ(thing.kind, Beside::Device) << "only a device may be beyond this user";
                continue;
            }
            const auto working = entriesUnder(folder + QStringLiteral("/TelvorData/AncDB00"));
            const auto elsewhere = entriesUnder(QFileInfo(target).absolutePath());
            QString said;
            EXPECT_FALSE(start(folder, &said));
            EXPECT_TRUE(said.contains(kCannotLoadWords)) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(side) + QString::fromUtf8(thing.words)))
                << side.toStdString() << "\n" << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("データベース「%1」（リンクの先のファイル「%2」）")
                                          .arg(QDir::toNativeSeparators(link), QDir::toNativeSeparators(target))))
                << said.toStdString();
            EXPECT_FALSE(said.contains(kRebuiltWords)) << said.toStdString();
            if (fifo) {
                EXPECT_FALSE(fifo->rescued()) << "the start opened the FIFO";
            }
            EXPECT_EQ(entriesUnder(folder + QStringLiteral("/TelvorData/AncDB00")), working);
            EXPECT_EQ(entriesUnder(QFileInfo(target).absolutePath()), elsewhere);
            fifo.reset(); // unlinks the FIFO
            if (thing.kind == Beside::Folder)
                QDir().rmdir(side);
            ::unlink(QFile::encodeName(side).constData());
            QString next;
            EXPECT_TRUE(start(folder, &next)) << next.toStdString();
            EXPECT_TRUE(next.isEmpty()) << next.toStdString();
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_EQ(extraLength(target, tendonKey).toInt(), 1234);
        }
    }
}

// A save through the link killed inside its transaction leaves its hot journal beside the file
// the link leads to: the start lets SQLite roll it back there and serves without a word, with
// the entry committed before, the link still a link (before, it never saw the journal and every
// start ended with "attempt to write a readonly database").
TEST_F(StartJournals, AHotJournalBesideTheFileALinkLeadsToIsRolledBack)
{
    const QString folder = freshFolder(QStringLiteral("linked-hot"));
    const QString target = linkTendonTo(folder, home->filePath(QStringLiteral("linked-hot-elsewhere")));
    ASSERT_FALSE(target.isEmpty());
    const QStringList key = tendonKey.split(QLatin1Char(','));
    ASSERT_EQ(key.size(), 4);
    ASSERT_TRUE(testsupport::leaveHotJournal(
        target, {QStringLiteral("UPDATE TENDON SET TD_REMAIN = 5678 WHERE TD_CODE = %1 AND TD_MECODE = %2 AND TD_STCODE = %3 "
                                "AND TD_NUM = %4")
                     .arg(key[0], key[1], key[2], key[3])}));
    ASSERT_FALSE(testsupport::readsReadOnly(target));
    QString said;
    EXPECT_TRUE(start(folder, &said)) << said.toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal")));
    EXPECT_TRUE(QFileInfo(workingDatabase(folder, basDB::kTendonFile)).isSymLink());
    EXPECT_EQ(extraLength(target, tendonKey).toInt(), 1234);
    EXPECT_TRUE(basDB::KeptCopies(folder + QStringLiteral("/TelvorData/AncDB00"), basDB::kTendonFile).isEmpty());
}

// Makes the process started next subject to the files' access modes even as root: the
// capabilities that pass over them are taken from it for good (from the bounding set, which
// exec does not give back). Nothing happens for a user who has them not.
void dropAccessOverride()
{
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}

// One start on `folder` in a process subject to the access modes; true when it went on.
bool startUnderAccessModes(const QString& folder, const QString& homeFolder, QString* said)
{
    QProcess p;
    p.setProcessEnvironment(environment(folder, homeFolder));
    p.setChildProcessModifier(dropAccessOverride);
    p.start(QStringLiteral(TELVOR_FIRST_START), {});
    if (!ready(p))
        return false;
    go(p);
    return ended(p, said);
}

// Whether a process subject to the access modes can read `path`.
bool readableUnderAccessModes(const QString& path)
{
    QProcess p;
    p.setChildProcessModifier(dropAccessOverride);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("test -r \"$0\""), path});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A save of dbTENDON killed inside its transaction leaves a hot journal that the user may not
// read and write (its mode 0000; a journal of another user, mode 0600): every start ends with a
// message naming the journal, its access and owner and what to do (never to remove it), and
// neither SQLite's "attempt to write a readonly database" nor advice about disk space; nothing
// is rebuilt or changed. Once its access is mended, the next start rolls it back and serves
// with the entry committed before.
TEST_F(StartJournals, AHotJournalTheUserMayNotReadIsNamedWithItsAccess)
{
    const struct {
        const char* name;
        mode_t mode;
        uid_t owner; // 0: this user
        const char* ownerWords;
    } cases[] = {
        {"mode 0000", 0, 0, nullptr},
        {"another user's, mode 0600", 0600, 65534, "nobody"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = freshFolder(QStringLiteral("locked-journal-") + QString::number(c.mode));
        const QString tendon = workingDatabase(folder, basDB::kTendonFile);
        const QString journal = tendon + QStringLiteral("-journal");
        const QStringList key = tendonKey.split(QLatin1Char(','));
        ASSERT_EQ(key.size(), 4);
        ASSERT_TRUE(testsupport::leaveHotJournal(
            tendon, {QStringLiteral("UPDATE TENDON SET TD_REMAIN = 5678 WHERE TD_CODE = %1 AND TD_MECODE = %2 AND "
                                    "TD_STCODE = %3 AND TD_NUM = %4")
                         .arg(key[0], key[1], key[2], key[3])}));
        const QByteArray native = QFile::encodeName(journal);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        if (c.owner != 0 && ::chown(native.constData(), c.owner, c.owner) != 0)
            GTEST_SKIP() << "this user cannot give a file to another user";
        if (readableUnderAccessModes(journal))
            GTEST_SKIP() << "the access modes cannot be made to hold for the start's process";

        const auto before = entriesUnder(folder + QStringLiteral("/TelvorData/AncDB00"));
        for (int again = 0; again < 2; ++again) {
            QString said;
            EXPECT_FALSE(startUnderAccessModes(folder, home->path(), &said));
            EXPECT_TRUE(said.contains(kCannotLoadWords)) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("ジャーナル「%1」").arg(QDir::toNativeSeparators(journal))))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("アクセス権 %1").arg(c.mode, 4, 8, QLatin1Char('0')))) << said.toStdString();
            if (c.ownerWords) {
                EXPECT_TRUE(said.contains(QStringLiteral("所有者「%1」").arg(QString::fromUtf8(c.ownerWords)))) << said.toStdString();
            }
            EXPECT_TRUE(said.contains(QStringLiteral("削除したり移したりせず"))) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("readonly"))) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("ディスクに空き"))) << said.toStdString();
            EXPECT_FALSE(said.contains(kRebuiltWords)) << said.toStdString();
            EXPECT_EQ(entriesUnder(folder + QStringLiteral("/TelvorData/AncDB00")), before);
        }

        // The access mended: rolled back, nothing rebuilt, nothing told.
        ASSERT_EQ(::chown(native.constData(), ::geteuid(), ::getegid()), 0);
        ASSERT_EQ(::chmod(native.constData(), 0644), 0);
        QString said;
        EXPECT_TRUE(startUnderAccessModes(folder, home->path(), &said)) << said.toStdString();
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(extraLength(tendon, tendonKey).toInt(), 1234);
        EXPECT_TRUE(basDB::KeptCopies(folder + QStringLiteral("/TelvorData/AncDB00"), basDB::kTendonFile).isEmpty());
    }
}

} // namespace
