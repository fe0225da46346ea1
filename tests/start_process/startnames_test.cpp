// What the start finds that it did not write, and what it tells, through real processes: a
// FIFO, a folder, a link or a device under the names SQLite opens beside each master database
// (and beside a default copy a repair needs); a start killed after its repair but before its
// notice; databases it cannot provide (a full disk, a folder in the place of the repair's note)
// while the engine still loads; a database another program is writing when the missing dbTMST
// takes the set back; a save whose file is moved aside before its commit.
#include "fifoguard.h"
#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "startprocess_support.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using namespace startprocess;

const QString kRebuilt = QStringLiteral("既定のデータから作り直しました");
const QString kCannotLoadMessage = QStringLiteral("マスターデータベースを読み込めません");
const QString kNotProvided = QStringLiteral("マスターデータベースを用意できませんでした");
const QString kDiskFull = QStringLiteral("ディスクに空きがないか");

// What stands under every name of a folder tree, asked by lstat alone (a FIFO is never opened):
// its kind, and the bytes of a regular file.
std::map<QString, QByteArray> namesIn(const QString& folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (const std::optional<QByteArray> entry = entryAt(path))
            out[QDir(folder).relativeFilePath(path)] = *entry;
    }
    return out;
}

// The master databases' folders of a program folder, as namesIn sees them (the lock files of
// the program folder left out).
std::map<QString, QByteArray> masterNames(const QString& folder) { return namesIn(folder + QStringLiteral("/TelvorData")); }

// An engineer's program folder, made once for all the cases (EngineersFolderSuite).
class StartNames : public EngineersFolderSuite<StartNames> {};


// What a case puts under a name, and the words that name it in the start's message.
enum class Thing { Fifo, Folder, LinkToFile, LinkNowhere, Device };

struct Placed {
    QString path;
    std::unique_ptr<testsupport::FifoGuard> fifo;
    bool made = false;
};

const char* thingName(Thing t)
{
    switch (t) {
    case Thing::Fifo: return "a FIFO";
    case Thing::Folder: return "a folder";
    case Thing::LinkToFile: return "a link to a file";
    case Thing::LinkNowhere: return "a link leading nowhere";
    case Thing::Device: return "a device";
    }
    return "";
}

QString thingWords(Thing t)
{
    switch (t) {
    case Thing::Fifo:
    case Thing::Device: return QStringLiteral("」は通常のファイルではありません");
    case Thing::Folder: return QStringLiteral("」はフォルダーです");
    case Thing::LinkToFile:
    case Thing::LinkNowhere: return QStringLiteral("」はシンボリックリンクです");
    }
    return {};
}

// Puts `thing` under `path`; a link to a file leads to `linkTarget`, which holds bytes of its own.
std::unique_ptr<Placed> place(Thing thing, const QString& path, const QString& linkTarget)
{
    auto p = std::make_unique<Placed>();
    p->path = path;
    const QByteArray native = QFile::encodeName(path);
    switch (thing) {
    case Thing::Fifo:
        p->fifo = std::make_unique<testsupport::FifoGuard>(path);
        p->made = p->fifo->made();
        break;
    case Thing::Folder: p->made = QDir().mkdir(path); break;
    case Thing::LinkToFile:
        testsupport::writeFile(linkTarget, QByteArray("bytes of another file, not a journal"));
        p->made = QFile::link(linkTarget, path);
        break;
    case Thing::LinkNowhere: p->made = QFile::link(linkTarget + QStringLiteral(".gone"), path); break;
    case Thing::Device: p->made = ::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; break;
    }
    return p;
}

void takeAway(std::unique_ptr<Placed>& p)
{
    const QByteArray native = QFile::encodeName(p->path);
    if (QFileInfo(p->path).isDir() && !QFileInfo(p->path).isSymLink())
        QDir().rmdir(p->path);
    p->fifo.reset(); // unlinks the FIFO
    ::unlink(native.constData());
}

const std::vector<Thing> kThings = {Thing::Fifo, Thing::Folder, Thing::LinkToFile, Thing::LinkNowhere, Thing::Device};

// Under each journal's name of each working database, each thing: the start ends at once with
// the master databases' message naming it, opens no FIFO, changes nothing (the sound database is
// not taken for damaged), and once it is gone the next start serves without a word, the
// engineer's entries in place.
// Each working database is a test of its own, so that the four run side by side.
class StartNamesByDatabase : public StartNames, public ::testing::WithParamInterface<int> {};

TEST_P(StartNamesByDatabase, WhateverLiesUnderAJournalsNameOfAWorkingDatabaseIsRefusedUnopenedAndChangesNothing)
{
    const QString folder = freshFolder(QStringLiteral("journal-names"));
    const QString linkTarget = home->filePath(QStringLiteral("elsewhere"));
    ASSERT_EQ(basDB::MasterDBFiles().size(), 4);
    {
        const QString f = basDB::MasterDBFiles().at(GetParam());
        for (const QString& suffix : basDB::JournalSuffixes()) {
            for (Thing thing : kThings) {
                const QString name = workingDatabase(folder, f) + suffix;
                SCOPED_TRACE((QString::fromLatin1(thingName(thing)) + QStringLiteral(" under ") + QFileInfo(name).fileName()).toStdString());
                auto placed = place(thing, name, linkTarget);
                if (!placed->made) {
                    ASSERT_EQ(thing, Thing::Device) << "only a device may be beyond this user";
                    continue;
                }
                const auto before = masterNames(folder);
                const QByteArray targetBefore = testsupport::readFile(linkTarget);
                QString said;
                EXPECT_FALSE(start(folder, &said));
                EXPECT_TRUE(said.contains(kCannotLoadMessage)) << said.toStdString();
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(name) + thingWords(thing))) << said.toStdString();
                EXPECT_TRUE(said.contains(QStringLiteral("別の場所へ移してから"))) << said.toStdString();
                EXPECT_FALSE(said.contains(kRebuilt)) << said.toStdString();
                EXPECT_FALSE(said.contains(QStringLiteral("読み込めません。（"))) << said.toStdString();
                if (placed->fifo) {
                    EXPECT_FALSE(placed->fifo->rescued()) << "the start opened the FIFO";
                }
                EXPECT_EQ(masterNames(folder), before);
                EXPECT_EQ(testsupport::readFile(linkTarget), targetBefore);
                takeAway(placed);
                QString next;
                EXPECT_TRUE(start(folder, &next)) << next.toStdString();
                EXPECT_TRUE(next.isEmpty()) << next.toStdString();
                EXPECT_EQ(extraLength(workingDatabase(folder, basDB::kTendonFile), tendonKey).toInt(), 1234);
                EXPECT_EQ(displayOrder(workingDatabase(folder, basDB::kKensakuFile), methodKey).toInt(), 77);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachDatabase, StartNamesByDatabase, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return basDB::MasterDBFiles().at(info.param).section(QLatin1Char('.'), 0, 0).toStdString();
                         });

// The same under a journal's name of a default copy: refused, naming it, when a repair needs
// that default (nothing changed, the missing file still missing); let alone when no repair
// needs it. Once it is gone, the repair is made and told.
TEST_F(StartNames, WhateverLiesUnderADefaultsJournalNameIsRefusedWhenARepairNeedsThatDefault)
{
    const QString folder = freshFolder(QStringLiteral("default-names"));
    const QString linkTarget = home->filePath(QStringLiteral("elsewhere-default"));
    const QString defaults = folder + QStringLiteral("/TelvorData/Default/");
    for (const QString& suffix : basDB::JournalSuffixes()) {
        for (Thing thing : kThings) {
            const QString name = defaults + basDB::kNameFile + suffix;
            SCOPED_TRACE((QString::fromLatin1(thingName(thing)) + QStringLiteral(" under ") + QFileInfo(name).fileName()).toStdString());
            auto placed = place(thing, name, linkTarget);
            if (!placed->made) {
                ASSERT_EQ(thing, Thing::Device);
                continue;
            }
            // No repair needs the default: the start serves and does not look at it.
            QString served;
            EXPECT_TRUE(start(folder, &served)) << served.toStdString();
            EXPECT_TRUE(served.isEmpty()) << served.toStdString();
            // dbNAME deleted: the repair needs its default.
            ASSERT_TRUE(QFile::remove(workingDatabase(folder, basDB::kNameFile)));
            const auto before = masterNames(folder);
            QString said;
            EXPECT_FALSE(start(folder, &said));
            EXPECT_TRUE(said.contains(kCannotLoadMessage)) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(name) + thingWords(thing))) << said.toStdString();
            EXPECT_FALSE(said.contains(kRebuilt)) << said.toStdString();
            if (placed->fifo) {
                EXPECT_FALSE(placed->fifo->rescued()) << "the start opened the FIFO";
            }
            EXPECT_EQ(masterNames(folder), before);
            takeAway(placed);
            QString next;
            EXPECT_TRUE(start(folder, &next)) << next.toStdString();
            EXPECT_EQ(next.count(kRebuilt), 1) << next.toStdString();
            EXPECT_TRUE(next.contains(QDir::toNativeSeparators(workingDatabase(folder, basDB::kNameFile)))) << next.toStdString();
            EXPECT_EQ(unusableDatabases(folder), QStringList());
        }
    }
}

// A start with windows killed after its repair, just before its notice: the next start tells the
// repair (every kept copy named), the one after says nothing, and no note is left.
TEST_F(StartNames, AStartKilledAfterItsRepairBeforeItsNoticeLeavesTheTellingToTheNextStart)
{
    for (const QString& gone : {basDB::kTendonFile, basDB::kTmstFile}) {
        SCOPED_TRACE(gone.toStdString());
        const QString folder = freshFolder(QStringLiteral("untold-") + gone);
        ASSERT_TRUE(QFile::remove(workingDatabase(folder, gone)));
        QString killedSaid;
        ASSERT_NO_FATAL_FAILURE(startKilledAtNotice(folder, home->path(), kRebuilt, &killedSaid));
        EXPECT_FALSE(killedSaid.contains(kRebuilt)) << killedSaid.toStdString();
        EXPECT_EQ(unusableDatabases(folder), QStringList()); // the repair was made

        QString said;
        EXPECT_TRUE(start(folder, &said)) << said.toStdString();
        EXPECT_EQ(said.count(kRebuilt), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(workingDatabase(folder, gone)))) << said.toStdString();
        if (gone == basDB::kTmstFile) {
            const QString kept = basDB::KeptCopies(folder + QStringLiteral("/TelvorData/AncDB00"), basDB::kTendonFile).value(0);
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept))) << said.toStdString();
            EXPECT_EQ(extraLength(kept, tendonKey).toInt(), 1234);
        }
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/TelvorData/AncDB00/.telvor-rebuild")));
        QString next;
        EXPECT_TRUE(start(folder, &next)) << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
    }
}

// A repair whose notice another running start still holds (here: this test, for the start that
// was killed before its notice): a second start that needs a repair of its own (dbNAME missing)
// neither follows that note nor writes its own over it; it serves, tells the database it did not
// provide and why, and the start after the notice was let go tells the first repair (the
// engineer's dbTENDON in its kept copy) and provides dbNAME.
TEST_F(StartNames, ASecondStartNeverWritesItsNoteOverARepairWhoseNoticeWaits)
{
    const QString folder = freshFolder(QStringLiteral("waiting"));
    const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
    ASSERT_TRUE(QFile::remove(workingDatabase(folder, basDB::kTmstFile)));
    {
        QString killedSaid;
        ASSERT_NO_FATAL_FAILURE(startKilledAtNotice(folder, home->path(), kRebuilt, &killedSaid));
    }
    const QByteArray note = testsupport::readFile(work + QStringLiteral(".telvor-rebuild"));
    ASSERT_FALSE(note.isEmpty());
    ASSERT_TRUE(QFile::remove(work + basDB::kNameFile));
    {
        const appfolder::FolderLock notice(appfolder::kNoticeLockName, folder + QLatin1Char('/'), appfolder::FolderLock::Wait::No);
        ASSERT_FALSE(notice.takenByAnother());
        QString said;
        EXPECT_TRUE(start(folder, &said)) << said.toStdString();
        EXPECT_EQ(testsupport::readFile(work + QStringLiteral(".telvor-rebuild")), note);
        EXPECT_TRUE(said.contains(QStringLiteral("まだお知らせしていない"))) << said.toStdString();
        EXPECT_FALSE(said.contains(kRebuilt)) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(work + basDB::kNameFile));
    }
    QString said;
    EXPECT_TRUE(start(folder, &said)) << said.toStdString();
    EXPECT_EQ(said.count(kRebuilt), 1) << said.toStdString();
    const QString kept = basDB::KeptCopies(work, basDB::kTendonFile).value(0);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept))) << said.toStdString();
    EXPECT_EQ(extraLength(kept, tendonKey).toInt(), 1234);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(workingDatabase(folder, basDB::kNameFile)))) << said.toStdString();
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    QString next;
    EXPECT_TRUE(start(folder, &next)) << next.toStdString();
    EXPECT_TRUE(next.isEmpty()) << next.toStdString();
}

// One start with the file-size limit `limit` (a full disk for every write beyond it).
bool startOnFullDisk(const QString& folder, const QString& home, qint64 limit, QString* said)
{
    QProcess p;
    QProcessEnvironment env = environment(folder, home);
    env.insert(QStringLiteral("TELVOR_FILE_SIZE_LIMIT"), QString::number(limit));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TELVOR_FIRST_START), {});
    if (!ready(p))
        return false;
    go(p);
    return ended(p, said);
}

// The smallest size of the default databases `files` of `folder`: a limit below it lets none of
// them be copied, the note of a repair still written.
qint64 smallestDefault(const QString& folder, const QStringList& files)
{
    qint64 smallest = -1;
    for (const QString& f : files) {
        const qint64 size = QFileInfo(folder + QStringLiteral("/TelvorData/Default/") + f).size();
        smallest = smallest < 0 ? size : std::min(smallest, size);
    }
    return smallest;
}

// dbNAME or dbAncKensaku missing on a full disk: the engine still loads, and every start says
// which file it could not provide and why, until it can; then the file is copied and told once.
TEST_F(StartNames, ADatabaseThatCannotBeCopiedOnAFullDiskIsToldAtEveryStartUntilProvided)
{
    for (const QString& gone : {basDB::kNameFile, basDB::kKensakuFile}) {
        SCOPED_TRACE(gone.toStdString());
        const QString folder = freshFolder(QStringLiteral("full-") + gone);
        const QString path = workingDatabase(folder, gone);
        ASSERT_TRUE(QFile::remove(path));
        const qint64 limit = smallestDefault(folder, {gone}) / 2;
        ASSERT_GT(limit, 4096);
        for (int again = 0; again < 2; ++again) {
            QString said;
            EXPECT_TRUE(startOnFullDisk(folder, home->path(), limit, &said)) << said.toStdString();
            EXPECT_EQ(said.count(kNotProvided), 1) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
            EXPECT_TRUE(said.contains(kDiskFull)) << said.toStdString();
            EXPECT_FALSE(said.contains(kRebuilt)) << said.toStdString();
            // A /DDE start says it in one line.
            const QStringList lines = said.split(QLatin1Char('\n'));
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(kNotProvided); }), 1);
            for (const QString& l : lines)
                if (l.contains(kNotProvided)) {
                    EXPECT_TRUE(l.contains(QDir::toNativeSeparators(path))) << l.toStdString();
                }
            EXPECT_FALSE(QFileInfo::exists(path));
        }
        QString said;
        EXPECT_TRUE(start(folder, &said)) << said.toStdString();
        EXPECT_EQ(said.count(kRebuilt), 1) << said.toStdString();
        EXPECT_FALSE(said.contains(kNotProvided)) << said.toStdString();
        EXPECT_EQ(unusableDatabases(folder), QStringList());
        QString next;
        EXPECT_TRUE(start(folder, &next)) << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
    }
}

// dbTMST deleted on a disk that fills up mid-way: the files that went back to their defaults are
// told with their kept copies, the one that could not be copied is told with the cause and its
// kept copy; the next start with room finishes the repair and tells it; the engineer's entries
// stay in the kept copies.
TEST_F(StartNames, TheMissingDbTmstOnADiskThatFillsUpMidWayIsToldAndFinishedLater)
{
    const QString folder = freshFolder(QStringLiteral("full-rule"));
    const QString work = folder + QStringLiteral("/TelvorData/AncDB00");
    ASSERT_TRUE(QFile::remove(workingDatabase(folder, basDB::kTmstFile)));
    // The rule copies dbTMST, dbTENDON and dbAncKensaku (dbNAME is its default already), in that
    // order: the default dbAncKensaku made the largest (a table of padding), a limit between
    // lets dbTMST and dbTENDON through and stops it.
    const QString defaults = folder + QStringLiteral("/TelvorData/Default/");
    const qint64 tendonSize = QFileInfo(defaults + basDB::kTendonFile).size();
    {
        const QString name = QStringLiteral("padding");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(defaults + basDB::kKensakuFile);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Padding (b BLOB)")));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Padding VALUES (zeroblob(%1))").arg(tendonSize * 2)));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    const qint64 kensakuSize = QFileInfo(defaults + basDB::kKensakuFile).size();
    ASSERT_GT(kensakuSize, tendonSize);
    ASSERT_GT(tendonSize, QFileInfo(defaults + basDB::kTmstFile).size());
    const QString stopped = basDB::kKensakuFile;
    const qint64 limit = (tendonSize + kensakuSize) / 2;
    QString said;
    EXPECT_TRUE(startOnFullDisk(folder, home->path(), limit, &said)) << said.toStdString();
    EXPECT_EQ(said.count(kNotProvided), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(workingDatabase(folder, stopped)))) << said.toStdString();
    EXPECT_TRUE(said.contains(kDiskFull)) << said.toStdString();
    EXPECT_EQ(said.count(kRebuilt), 1) << said.toStdString();
    // Every kept copy of the engineer's files is named.
    for (const QString& f : {basDB::kTendonFile, basDB::kKensakuFile})
        for (const QString& kept : basDB::KeptCopies(work, f))
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept))) << kept.toStdString() << said.toStdString();
    EXPECT_EQ(extraLength(basDB::KeptCopies(work, basDB::kTendonFile).value(0), tendonKey).toInt(), 1234);

    QString later;
    EXPECT_TRUE(start(folder, &later)) << later.toStdString();
    EXPECT_EQ(later.count(kRebuilt), 1) << later.toStdString();
    EXPECT_FALSE(later.contains(kNotProvided)) << later.toStdString();
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    EXPECT_EQ(displayOrder(basDB::KeptCopies(work, basDB::kKensakuFile).value(0), methodKey).toInt(), 77);
    QString next;
    EXPECT_TRUE(start(folder, &next)) << next.toStdString();
    EXPECT_TRUE(next.isEmpty()) << next.toStdString();
}

// dbTMST deleted on a disk too full for the repair's note (no file may grow beyond a part of
// it): what stands in the note's place is no note or a whole one, never a part, and no file was
// moved aside without it; the next start with room makes the repair and keeps the engineer's
// entries.
TEST_F(StartNames, TheRepairsNoteOnADiskTooFullForItIsWholeOrNone)
{
    const QString folder = freshFolder(QStringLiteral("full-note"));
    const QString work = folder + QStringLiteral("/TelvorData/AncDB00");
    const QString note = work + QStringLiteral("/.telvor-rebuild");
    ASSERT_TRUE(QFile::remove(workingDatabase(folder, basDB::kTmstFile)));
    const QStringList databases{QStringLiteral("db*")};
    const QStringList before = QDir(work).entryList(databases, QDir::Files | QDir::Hidden, QDir::Name);
    // A note of a repair names each database with its size and digest: far above this.
    const qint64 limit = 160;
    QString said;
    startOnFullDisk(folder, home->path(), limit, &said);
    if (QFileInfo::exists(note)) {
        const QByteArray inPlace = testsupport::readFile(note);
        EXPECT_FALSE(std::holds_alternative<std::monostate>(masterfolder::record::Parse(inPlace)))
            << "a part of the note: " << inPlace.toStdString();
    } else {
        EXPECT_EQ(QDir(work).entryList(databases, QDir::Files | QDir::Hidden, QDir::Name), before) << said.toStdString();
    }
    EXPECT_TRUE(QDir(work).entryList({QStringLiteral("*.telvor-save-*")}, QDir::Files | QDir::Hidden).isEmpty());
    QString later;
    EXPECT_TRUE(start(folder, &later)) << said.toStdString() << later.toStdString();
    EXPECT_EQ((said + later).count(kRebuilt), 1) << said.toStdString() << later.toStdString();
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    EXPECT_EQ(extraLength(basDB::KeptCopies(work, basDB::kTendonFile).value(0), tendonKey).toInt(), 1234);
    QString next;
    EXPECT_TRUE(start(folder, &next)) << next.toStdString();
    EXPECT_TRUE(next.isEmpty()) << next.toStdString();
}

// A folder in the place of the repair's note: the missing dbAncKensaku cannot be provided, and
// every start says so, naming the folder; once it is gone, the repair is made.
TEST_F(StartNames, AFolderInTheNotesPlaceIsToldAtEveryStartNamingIt)
{
    const QString folder = freshFolder(QStringLiteral("note-folder"));
    const QString note = folder + QStringLiteral("/TelvorData/AncDB00/.telvor-rebuild");
    ASSERT_TRUE(QFile::remove(workingDatabase(folder, basDB::kKensakuFile)));
    ASSERT_TRUE(QDir().mkdir(note));
    for (int again = 0; again < 2; ++again) {
        QString said;
        EXPECT_TRUE(start(folder, &said)) << said.toStdString();
        EXPECT_EQ(said.count(kNotProvided), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(workingDatabase(folder, basDB::kKensakuFile)))) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(note))) << said.toStdString();
    }
    ASSERT_TRUE(QDir().rmdir(note));
    QString said;
    EXPECT_TRUE(start(folder, &said)) << said.toStdString();
    EXPECT_EQ(said.count(kRebuilt), 1) << said.toStdString();
    EXPECT_EQ(unusableDatabases(folder), QStringList());
}

// A second program (python's sqlite3) in the middle of a write of dbTENDON (BEGIN IMMEDIATE and
// an UPDATE, a RESERVED lock that readers pass) while dbTMST is missing: the start waits, then
// ends naming the file and changes nothing; the other program's commit lands in the working file.
// Once it is done, the start takes the set back with that file kept.
TEST_F(StartNames, TheDbTmstRuleNeverMovesADatabaseAnotherProgramIsWriting)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 to hold the file";
    const QString folder = freshFolder(QStringLiteral("writer"));
    const QString tendon = workingDatabase(folder, basDB::kTendonFile);
    ASSERT_TRUE(QFile::remove(workingDatabase(folder, basDB::kTmstFile)));
    const QStringList key = tendonKey.split(QLatin1Char(','));
    ASSERT_EQ(key.size(), 4);
    QProcess writer;
    writer.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import sqlite3, sys\n"
                                         "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                         "c.execute('BEGIN IMMEDIATE')\n"
                                         "c.execute('UPDATE TENDON SET TD_REMAIN = 4321 WHERE TD_CODE = ? AND TD_MECODE = ? "
                                         "AND TD_STCODE = ? AND TD_NUM = ?', [int(v) for v in sys.argv[2].split(',')])\n"
                                         "print('held', flush=True)\n"
                                         "sys.stdin.readline()\n"
                                         "c.execute('COMMIT')\n"
                                         "print('committed', flush=True)\n"),
                          tendon, tendonKey});
    ASSERT_TRUE(writer.waitForStarted(300000));
    ASSERT_TRUE(writer.waitForReadyRead(300000));
    ASSERT_EQ(writer.readLine().trimmed(), "held");
    const auto before = masterNames(folder);
    QString said;
    EXPECT_FALSE(start(folder, &said));
    EXPECT_TRUE(said.contains(kCannotLoadMessage)) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(tendon))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ほかのプログラムが使用中"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("そのプログラムを終了してから"))) << said.toStdString();
    EXPECT_EQ(masterNames(folder), before);
    writer.write("go\n");
    ASSERT_TRUE(writer.waitForFinished(300000));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_TRUE(writer.readAllStandardOutput().contains("committed"));
    EXPECT_EQ(extraLength(tendon, tendonKey).toInt(), 4321);

    QString later;
    EXPECT_TRUE(start(folder, &later)) << later.toStdString();
    const QString kept = basDB::KeptCopies(folder + QStringLiteral("/TelvorData/AncDB00"), basDB::kTendonFile).value(0);
    EXPECT_TRUE(later.contains(QDir::toNativeSeparators(kept))) << later.toStdString();
    EXPECT_EQ(extraLength(kept, tendonKey).toInt(), 4321);
}

// The テンドン規格 save whose file is moved aside between its first change and its commit (as an
// earlier version's start did to a file another program wrote): the save fails and says so, and
// the moved file keeps what it held. Held there and left in place, the save is made.
TEST_F(StartNames, ASaveWhoseFileWasMovedAsideBeforeItsCommitFailsAndSaysSo)
{
    for (const bool moved : {true, false}) {
        SCOPED_TRACE(moved ? "moved aside" : "left in place");
        const QString folder = freshFolder(moved ? QStringLiteral("save-moved") : QStringLiteral("save-kept"));
        const QString tendon = workingDatabase(folder, basDB::kTendonFile);
        const QString aside = tendon + QStringLiteral(".replaced-20240101-000000");
        const QByteArray defaultBytes = testsupport::readFile(folder + QStringLiteral("/TelvorData/Default/") + basDB::kTendonFile);
        QProcess save;
        save.setProcessEnvironment(environment(folder, home->path()));
        save.start(QStringLiteral(TELVOR_MASTER_SAVE),
                   {QStringLiteral("tendon-extra"), QStringLiteral("5555"), QStringLiteral("--hold-before-commit")});
        ASSERT_TRUE(save.waitForStarted(300000));
        QByteArray out;
        while (!out.contains("committing") && save.waitForReadyRead(300000))
            out += save.readAllStandardOutput();
        ASSERT_TRUE(out.contains("committing")) << out.toStdString();
        if (moved) {
            ASSERT_TRUE(QFile::rename(tendon, aside));
            testsupport::writeFile(tendon, defaultBytes);
        }
        save.write("go\n");
        ASSERT_TRUE(save.waitForFinished(300000));
        const QString said = QString::fromUtf8(save.readAllStandardError());
        if (moved) {
            EXPECT_EQ(save.exitCode(), 1) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("別の名前に移されました"))) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(tendon))) << said.toStdString();
            EXPECT_EQ(extraLength(aside, tendonKey).toInt(), 1234);
            // Its journal (by the working name) went with the rollback: none is left to be played
            // into the file now under that name.
            EXPECT_FALSE(QFileInfo::exists(tendon + QStringLiteral("-journal")));
            EXPECT_EQ(testsupport::readFile(tendon), defaultBytes);
        } else {
            EXPECT_EQ(save.exitCode(), 0) << said.toStdString();
            EXPECT_EQ(extraLength(tendon, tendonKey).toInt(), 5555);
        }
    }
}

} // namespace
