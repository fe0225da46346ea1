// What the start does with what is left beside the master databases, and with a repair killed
// half way, through real processes. The leftovers: journals of each kind (empty, with a zeroed
// head as a save killed before its first sync leaves, hot) beside a missing, a damaged and a
// sound file; the missing dbTMST that takes the set back with each of them; the start killed
// just before each rename and removal of its repair; a link that leads nowhere; a database
// another program is writing. Every later start serves, with the engineer's entries and every
// byte that was left in a working file or in a kept copy that a notice names, and the start
// after it says nothing.
#include "fifoguard.h"
#include "hotjournal.h"
#include "masterdb/basdb.h"
#include "masterfolder/asidesweep.h"
#include "masterfolder/record.h"
#include "platform/scratch.h"
#include "shards.h"
#include "startprocess_support.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>
#include <functional>
#include <map>
#include <memory>
#include <variant>

namespace {

using namespace startprocess;

const QString kRebuiltText = QStringLiteral("既定のデータから作り直しました");
const QString kCannotLoadText = QStringLiteral("マスターデータベースを読み込めません");


// The names in the working folder of `folder`, each with its bytes.
std::map<QString, QByteArray> workingFiles(const QString& folder)
{
    std::map<QString, QByteArray> out;
    const QDir dir(folder + QStringLiteral("/TelvorData/AncDB00"));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        out[name] = testsupport::readFile(dir.filePath(name));
    return out;
}

// The names in the working folder of `folder`, each with its size (nothing opened).
std::map<QString, qint64> workingSizes(const QString& folder)
{
    std::map<QString, qint64> out;
    const QDir dir(folder + QStringLiteral("/TelvorData/AncDB00"));
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        out[info.fileName()] = info.size();
    return out;
}

// An engineer's program folder, made once for all the cases (EngineersFolderSuite).
class MasterRepair : public EngineersFolderSuite<MasterRepair> {};


enum class Main { Missing, Damaged, Sound };
enum class Journal { None, Empty, ZeroHead, Hot };

const char* mainName(Main m)
{
    switch (m) {
    case Main::Missing: return "missing";
    case Main::Damaged: return "damaged";
    case Main::Sound: return "sound";
    }
    return "";
}

const char* journalName(Journal j)
{
    switch (j) {
    case Journal::None: return "no journal";
    case Journal::Empty: return "an empty journal";
    case Journal::ZeroHead: return "a journal with a zeroed head";
    case Journal::Hot: return "a hot journal";
    }
    return "";
}

// Leaves `main` and `journal` under the working name of `fileName` in `folder`.
void leave(const QString& folder, const QString& fileName, Main main, Journal journal)
{
    const QString path = workingDatabase(folder, fileName);
    const QString journalPath = path + QStringLiteral("-journal");
    if (journal == Journal::Hot) {
        ASSERT_TRUE(testsupport::leaveHotJournal(path, {QStringLiteral("UPDATE TENDON SET TD_REMAIN = 9999")}))
            << "a hot journal of " << fileName.toStdString();
    } else if (journal == Journal::Empty) {
        testsupport::writeFile(journalPath, QByteArray());
    } else if (journal == Journal::ZeroHead) {
        // Written before its first sync: the head is zero, the pages of the last commit follow.
        testsupport::writeFile(journalPath, QByteArray(28, '\0') + testsupport::readFile(path).left(2048));
    }
    if (main == Main::Missing) {
        ASSERT_TRUE(QFile::remove(path));
    } else if (main == Main::Damaged) {
        testsupport::writeFile(path, QByteArray("a damaged database, not SQLite at all ") + QByteArray(3000, 'x'));
    }
}

// The checks on a folder after the later starts: the starts named in `notices` served, every
// blob of `kept` is in a working file or in a file the notices name, the engineer's entries
// are where `entriesIn` says, and nothing of a start is left.
void expectServedAndKept(const QString& folder, const QString& notices, const std::map<QString, QByteArray>& kept,
                         const QString& tendonKey, const QString& methodKey, bool tendonEntryKept, bool searchEntryKept)
{
    EXPECT_EQ(unusableDatabases(folder), QStringList());
    const std::map<QString, QByteArray> now = workingFiles(folder);
    const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
    // Each byte that was left is somewhere the engineer is told of: under its own name, or in a
    // copy a notice names.
    for (const auto& [name, bytes] : kept) {
        bool found = false;
        for (const auto& [nowName, nowBytes] : now)
            if (nowBytes == bytes && (nowName == name || notices.contains(QDir::toNativeSeparators(work + nowName))))
                found = true;
        EXPECT_TRUE(found) << "the bytes of " << name.toStdString() << " are lost or not named\n" << notices.toStdString();
    }
    // The engineer's entries: in the working file or in a named copy.
    const auto entryFound = [&](const QString& fileName, const std::function<int(const QString&)>& value, int expected) {
        for (const auto& [nowName, bytes] : now) {
            if (!nowName.startsWith(fileName) || nowName.endsWith(QLatin1String("journal")))
                continue;
            if (nowName != fileName && !notices.contains(QDir::toNativeSeparators(work + nowName)))
                continue;
            if (value(work + nowName) == expected)
                return true;
        }
        return false;
    };
    if (tendonEntryKept) {
        EXPECT_TRUE(entryFound(basDB::kTendonFile, [&](const QString& p) { return extraLength(p, tendonKey).toInt(); }, 1234))
            << notices.toStdString();
    }
    if (searchEntryKept) {
        EXPECT_TRUE(entryFound(basDB::kKensakuFile, [&](const QString& p) { return displayOrder(p, methodKey).toInt(); }, 77))
            << notices.toStdString();
    }
    // Only the databases, their kept copies and journals, and the count of the kept copies: no
    // note, no temporary file.
    const QRegularExpression names(
        QStringLiteral("^db\\w+\\.sqlite(\\.(damaged|replaced)-\\d{6}-\\d{8}T\\d{6}Z)?(-journal|-wal|-shm)?$"));
    for (const auto& [name, bytes] : now)
        EXPECT_TRUE(names.match(name).hasMatch() || name == QLatin1String(".telvor-kept-count")) << name.toStdString();
}

// One leftover, with the start killed just before each step of its repair in turn, and the
// starts after it.
struct Leftover {
    QString file; // the database the leftover is beside
    Main main;
    Journal journal;
    bool tmstGone = false; // dbTMST deleted too: the set goes back to its defaults
    QByteArray note = {};  // a note of another hand under the note's name
};

std::string describe(const Leftover& c)
{
    return (QStringLiteral("%1 %2 with %3%4")
                .arg(QLatin1String(mainName(c.main)), c.file, QLatin1String(journalName(c.journal)),
                     c.tmstGone ? QStringLiteral(", dbTMST deleted") : QString()))
        .toStdString();
}

// Each leftover of `cases` in a copy of the engineer's folder, with the start killed just before
// each step of its repair in turn (the note written, each file moved, each default copied, the
// note removed), then a start that must serve and tell the repair once, then one that says
// nothing.
// With `byWrite`, the start is killed just before each of its calls that change a file of the
// folder in turn (the write counter), not only at the steps its repair reports.
// `shard` takes its share of the kill points of each case, so that the shards run side by side
// as tests of their own: by write, of the writes a whole start made; else of the steps a whole
// start listed, and the step after the last (a start that is not killed).
void runLeftovers(const QString& tag, const std::vector<Leftover>& cases, bool byWrite = false,
                  const testsupport::Shard& shard = {})
{
    int caseNumber = 0;
    for (const Leftover& c : cases) {
        SCOPED_TRACE(describe(c));
        const QString base = MasterRepair::home->filePath(QStringLiteral("%1-case%2").arg(tag).arg(++caseNumber));
        copyProgramFolder(MasterRepair::engineers, base);
        leave(base, c.file, c.main, c.journal);
        if (c.tmstGone) {
            ASSERT_TRUE(QFile::remove(workingDatabase(base, basDB::kTmstFile)));
        }
        const QString noteName = QStringLiteral(".telvor-rebuild");
        if (!c.note.isEmpty())
            testsupport::writeFile(workingDatabase(base, noteName), c.note);
        // What must not be lost: every file left that holds bytes, except a hot journal beside a
        // file, which SQLite plays back into it (the file then holds what it held at its last
        // commit, or, when it was damaged, is kept as damaged with the journal played in).
        std::map<QString, QByteArray> kept;
        for (const auto& [name, bytes] : workingFiles(base)) {
            const bool playedBack = c.journal == Journal::Hot && c.main != Main::Missing
                                    && (name == c.file + QStringLiteral("-journal") || name == c.file);
            if (!bytes.isEmpty() && !playedBack && name != noteName)
                kept[name] = bytes;
        }
        const bool tendonEntryKept = !(c.file == basDB::kTendonFile && c.main != Main::Sound);
        const bool searchEntryKept = !(c.file == basDB::kKensakuFile && c.main != Main::Sound);

        QStringList writes;
        if (byWrite) {
            const QString whole = MasterRepair::home->filePath(QStringLiteral("%1-case%2-whole").arg(tag).arg(caseNumber));
            copyProgramFolder(base, whole);
            QString wholeSaid;
            const QString log = whole + QStringLiteral(".log");
            EXPECT_FALSE(startKilledAtWrite(whole, MasterRepair::home->path(), 0, log, &wholeSaid)) << wholeSaid.toStdString();
            writes = countedWrites(log);
            QDir(whole).removeRecursively();
            if (writes.isEmpty())
                GTEST_SKIP() << "the write counter could not be loaded into the helper";
        }
        // The steps of a whole start: a repair's note is saved whole through a rename (one of
        // the steps is the rename of its temporary file, and the kill there finds it whole).
        QStringList startSteps;
        std::vector<bool> savesTheNote;
        if (!byWrite) {
            const QString listed = MasterRepair::home->filePath(QStringLiteral("%1-case%2-listed").arg(tag).arg(caseNumber));
            copyProgramFolder(base, listed);
            QString listedSaid;
            bool served = false;
            startSteps = startprocess::startSteps(listed, MasterRepair::home->path(), QStringLiteral("TelvorData/"), &listedSaid, &served);
            EXPECT_TRUE(served) << listedSaid.toStdString();
            ASSERT_LE(startSteps.size(), 60) << startSteps.join(QLatin1Char('\n')).toStdString();
            const QString savePrefix = workingDatabase(listed, noteName) + QStringLiteral(".telvor-save-");
            for (const QString& step : startSteps)
                savesTheNote.push_back(step.startsWith(savePrefix));
            if (c.main != Main::Sound || c.tmstGone) {
                EXPECT_NE(std::count(savesTheNote.begin(), savesTheNote.end(), true), 0)
                    << "the repair's note was written without a rename\n"
                                                 << startSteps.join(QLatin1Char('\n')).toStdString();
            }
            QDir(listed).removeRecursively();
        }
        const qsizetype last = byWrite ? writes.size() : startSteps.size() + 1;
        for (int step = shard.first(); step <= last; step += shard.count) {
            SCOPED_TRACE((byWrite ? QStringLiteral("killed before write %1: %2").arg(step).arg(writes.value(step - 1))
                                  : QStringLiteral("killed at step %1").arg(step))
                             .toStdString());
            const QString folder = MasterRepair::home->filePath(QStringLiteral("%1-case%2-step%3").arg(tag).arg(caseNumber).arg(step));
            copyProgramFolder(base, folder);
            QString killedSaid;
            const bool killed = byWrite
                ? startKilledAtWrite(folder, MasterRepair::home->path(), step, folder + QStringLiteral(".log"), &killedSaid)
                : startKilledAt(folder, MasterRepair::home->path(), step, QStringLiteral("TelvorData/"), &killedSaid);
            if (!byWrite) {
                EXPECT_EQ(killed, step <= startSteps.size()) << killedSaid.toStdString();
                if (step <= startSteps.size() && savesTheNote[static_cast<size_t>(step - 1)]) {
                    EXPECT_TRUE(killedAtRecordSave(killedSaid, workingDatabase(folder, noteName))) << killedSaid.toStdString();
                }
            }
            QString said;
            EXPECT_TRUE(startOnce(folder, MasterRepair::home->path(), &said)) << killedSaid.toStdString() << said.toStdString();
            EXPECT_FALSE(said.contains(kCannotLoadText)) << said.toStdString();
            const QString notices = killedSaid + said;
            // Told once, by the start that finished the repair; a sound file with its journal
            // needs no repair. A start killed after its notice, before it let the repair's note go,
            // leaves the telling to the next start too: the repair is told once more, never less.
            const bool repair = c.main != Main::Sound || c.tmstGone;
            const bool killedAfterNotice = killed && killedSaid.contains(kRebuiltText);
            // Killed between a write after its notice and the note's going, a start may leave the
            // telling to the next or not.
            if (byWrite && killedAfterNotice)
                EXPECT_TRUE(notices.count(kRebuiltText) == 1 || notices.count(kRebuiltText) == 2) << notices.toStdString();
            else
                EXPECT_EQ(notices.count(kRebuiltText), repair ? (killedAfterNotice ? 2 : 1) : 0) << notices.toStdString();
            if (c.main == Main::Damaged) {
                EXPECT_TRUE(notices.contains(QStringLiteral("元のファイルは「"))) << notices.toStdString();
            }
            // A note of another hand is kept whole beside them, under a name of its own.
            std::map<QString, QByteArray> now = workingFiles(folder);
            if (!c.note.isEmpty()) {
                const QStringList asides = QDir(folder + QStringLiteral("/TelvorData/AncDB00"))
                                               .entryList({noteName + QStringLiteral(".refused-*")}, QDir::Files | QDir::Hidden);
                ASSERT_EQ(asides.size(), 1);
                EXPECT_EQ(now[asides[0]], c.note);
                QFile::remove(workingDatabase(folder, asides[0]));
            }
            expectServedAndKept(folder, notices, kept, MasterRepair::tendonKey, MasterRepair::methodKey, tendonEntryKept,
                                searchEntryKept);
            // The start after it has nothing to say.
            QString next;
            EXPECT_TRUE(startOnce(folder, MasterRepair::home->path(), &next)) << next.toStdString();
            EXPECT_TRUE(next.isEmpty()) << next.toStdString();
            QDir(folder).removeRecursively();
        }
    }
}

// The leftovers of each run below, with the start killed at each step of its repair (or, by
// write, just before each of its calls that change a file of the folder), each run dealt to
// shards, tests of their own that run side by side.
struct LeftoverRun {
    const char* name;
    const char* tag;
    std::vector<Leftover> cases;
    bool byWrite;
    int shards;
};

// A note of another hand under the name of the repair's note.
QByteArray noteOfAnotherHand()
{
    return QStringLiteral(R"({"first": true, "files": [{"name": "dbTMST.sqlite", "reason": "理由", )"
                          R"("keptAs": "dbTMST.sqlite.replaced-20260101-000000", "journalsOnly": false, "done": false}]})")
        .toUtf8();
}

const std::vector<LeftoverRun>& leftoverRuns()
{
    static const std::vector<LeftoverRun> runs{
        // The repair of a damaged dbTENDON with a hot journal, and of the missing dbTMST that takes
        // the set back, with the start killed just before each of its writes in turn.
        {"ARepairOfADamagedFileWithTheStartKilledBeforeEachOfItsWrites", "writes-damaged",
         {{basDB::kTendonFile, Main::Damaged, Journal::Hot}}, true, 5},
        {"TheMissingDbTmstsRepairWithTheStartKilledBeforeEachOfItsWrites", "writes-tmst",
         {{basDB::kTendonFile, Main::Sound, Journal::None, true}}, true, 5},
        {"JournalsOfEachKindBesideAMissingDbTendonWithTheStartKilledAtEachStep", "missing",
         {{basDB::kTendonFile, Main::Missing, Journal::Empty},
          {basDB::kTendonFile, Main::Missing, Journal::ZeroHead},
          {basDB::kTendonFile, Main::Missing, Journal::Hot}}, false, 3},
        {"JournalsOfEachKindBesideADamagedDbTendonWithTheStartKilledAtEachStep", "damaged",
         {{basDB::kTendonFile, Main::Damaged, Journal::None},
          {basDB::kTendonFile, Main::Damaged, Journal::Empty},
          {basDB::kTendonFile, Main::Damaged, Journal::ZeroHead},
          {basDB::kTendonFile, Main::Damaged, Journal::Hot}}, false, 4},
        {"JournalsOfEachKindBesideASoundDbTendonAndMissingDbNameOrDbAncKensaku", "sound",
         {{basDB::kTendonFile, Main::Sound, Journal::Empty},
          {basDB::kTendonFile, Main::Sound, Journal::ZeroHead},
          {basDB::kTendonFile, Main::Sound, Journal::Hot},
          {basDB::kNameFile, Main::Missing, Journal::Empty},
          {basDB::kKensakuFile, Main::Missing, Journal::ZeroHead}}, false, 3},
        // The missing dbTMST takes the set back: with its own journals left.
        {"TheMissingDbTmstWithItsJournalsAndTheStartKilledAtEachStep", "tmst",
         {{basDB::kTmstFile, Main::Missing, Journal::None},
          {basDB::kTmstFile, Main::Missing, Journal::Empty},
          {basDB::kTmstFile, Main::Missing, Journal::ZeroHead}}, false, 5},
        // A note of another hand beside a damaged dbTENDON and beside the missing dbTMST: set
        // aside, and the start's own repair killed at each step.
        {"ANoteOfAnotherHandBesideARepairWithTheStartKilledAtEachStep", "foreign",
         {{basDB::kTendonFile, Main::Damaged, Journal::None, false, noteOfAnotherHand()},
          {basDB::kNameFile, Main::Sound, Journal::None, true, noteOfAnotherHand()}}, false, 3},
        // The missing dbTMST with leftovers beside the others.
        {"TheMissingDbTmstWithLeftoversBesideTheOthersAndTheStartKilledAtEachStep", "tmst-others",
         {{basDB::kTendonFile, Main::Sound, Journal::Hot, true},
          {basDB::kTendonFile, Main::Missing, Journal::ZeroHead, true},
          {basDB::kNameFile, Main::Damaged, Journal::None, true}}, false, 5},
    };
    return runs;
}

// (the run in leftoverRuns(), its shard)
struct LeftoverShard {
    size_t run;
    int shard;
};

std::vector<LeftoverShard> leftoverShards()
{
    std::vector<LeftoverShard> out;
    for (size_t run = 0; run < leftoverRuns().size(); ++run)
        for (int shard = 0; shard < leftoverRuns()[run].shards; ++shard)
            out.push_back({run, shard});
    return out;
}

class MasterRepairLeftovers : public MasterRepair, public ::testing::WithParamInterface<LeftoverShard> {};

TEST_P(MasterRepairLeftovers, KilledAtEachStepLosesNothingAndIsToldOnce)
{
    const LeftoverRun& run = leftoverRuns()[GetParam().run];
    runLeftovers(QStringLiteral("%1-%2").arg(QLatin1String(run.tag)).arg(GetParam().shard), run.cases, run.byWrite,
                 {GetParam().shard, run.shards});
}

INSTANTIATE_TEST_SUITE_P(Leftovers, MasterRepairLeftovers, ::testing::ValuesIn(leftoverShards()),
                         [](const ::testing::TestParamInfo<LeftoverShard>& info) {
                             return std::string(leftoverRuns()[info.param.run].name) + "Shard"
                                 + std::to_string(info.param.shard);
                         });

// A refused start changes nothing: the folder is the same byte for byte after it, however often
// the start is tried.
void expectRefusedAlike(const QString& folder, const QString& home, const QStringList& words)
{
    const std::map<QString, QByteArray> before = workingFiles(folder);
    for (int again = 0; again < 3; ++again) {
        QString said;
        EXPECT_FALSE(startOnce(folder, home, &said));
        EXPECT_TRUE(said.contains(kCannotLoadText)) << said.toStdString();
        for (const QString& w : words)
            EXPECT_TRUE(said.contains(w)) << w.toStdString() << "\n" << said.toStdString();
        // Its own advice, not the folder's rights and the disk.
        EXPECT_FALSE(said.contains(QStringLiteral("ディスクに空きがある"))) << said.toStdString();
        EXPECT_FALSE(said.contains(kRebuiltText)) << said.toStdString();
        EXPECT_EQ(workingFiles(folder), before);
    }
}

// A link that leads nowhere under a database's name (the engineer's file on a drive that is not
// there now) is neither followed nor replaced: the start names it and where it leads, and ends;
// nothing changes, with dbTMST as with another file. Once the link leads to a file, or is gone,
// the start serves.
TEST_F(MasterRepair, ALinkLeadingNowhereIsNamedWithItsTargetAndChangesNothing)
{
    for (const QString& f : {basDB::kTendonFile, basDB::kTmstFile}) {
        SCOPED_TRACE(f.toStdString());
        const QString folder = freshFolder(QStringLiteral("link-") + f);
        const QString path = workingDatabase(folder, f);
        const QString target = home->filePath(QStringLiteral("unmounted/share/") + f);
        const QString moved = home->filePath(QStringLiteral("moved-") + f);
        ASSERT_TRUE(QFile::rename(path, moved));
        ASSERT_TRUE(QFile::link(target, path));
        expectRefusedAlike(folder, home->path(),
                           {QDir::toNativeSeparators(path), QDir::toNativeSeparators(target), QStringLiteral("シンボリックリンク")});
        // The drive is back: the start serves through the link, with the engineer's entries.
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::rename(moved, target));
        QString said;
        EXPECT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        EXPECT_EQ(extraLength(workingDatabase(folder, basDB::kTendonFile), tendonKey).toInt(), 1234);
        QFile::remove(target);
    }
}

// A database another program is writing (its write transaction open): the start waits a few
// seconds, then says that another program is using the file and to close that program, and
// ends without changing anything. Once the program is done, the start serves.
TEST_F(MasterRepair, ADatabaseAnotherProgramWritesEndsTheStartSayingSo)
{
    const QString folder = freshFolder(QStringLiteral("held"));
    const QString path = workingDatabase(folder, basDB::kTendonFile);
    QFile::remove(workingDatabase(folder, basDB::kTmstFile)); // would take the set back, were it not refused
    const QString holder = QStringLiteral("another program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TENDON SET TD_REMAIN = 5555")));
        {
            // Looked at by name and size only: a read of the file by this process would drop
            // the locks its connection holds (they belong to the process, and go with any close).
            const std::map<QString, qint64> before = workingSizes(folder);
            QString said;
            EXPECT_FALSE(startOnce(folder, home->path(), &said));
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("ほかのプログラムが使用中"))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("そのプログラムを終了してから"))) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("ディスクに空きがある"))) << said.toStdString();
            EXPECT_EQ(workingSizes(folder), before);
        }
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(holder);
    QString said;
    EXPECT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
    EXPECT_EQ(extraLength(basDB::KeptCopies(folder + QStringLiteral("/TelvorData/AncDB00"), basDB::kTendonFile).value(0),
                          tendonKey)
                  .toInt(),
              1234)
        << said.toStdString();
}

// A first start killed just before each step of its filling of the master databases (each
// default built, the note, each working copy, the note's removal): the next start finishes it
// without a word (no rebuild of files that never were), with the databases of a single start.
// The steps are dealt to three shards, tests of their own that run side by side; each goes on
// until a start of its share is no longer killed.
class MasterRepairFirstStart : public MasterRepair, public ::testing::WithParamInterface<int> {};

TEST_P(MasterRepairFirstStart, AFirstStartKilledAtEachStepIsFinishedWithoutAWord)
{
    const testsupport::Shard shard{GetParam(), 3};
    const QString single = home->filePath(QStringLiteral("single"));
    QString said;
    ASSERT_TRUE(startOnce(single, home->path(), &said)) << said.toStdString();
    std::vector<QByteArray> expected;
    for (const QString& path : masterDatabases(single))
        expected.push_back(testsupport::readFile(path));
    for (int step = shard.first(); step < 80; step += shard.count) {
        SCOPED_TRACE(QStringLiteral("killed at step %1").arg(step).toStdString());
        const QString folder = home->filePath(QStringLiteral("first%1").arg(step));
        QString killedSaid;
        const bool killed = startKilledAt(folder, home->path(), step, QStringLiteral("TelvorData/"), &killedSaid);
        QString next;
        EXPECT_TRUE(startOnce(folder, home->path(), &next)) << killedSaid.toStdString() << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
        expectDatabasesAlone(folder, expected);
        QDir(folder).removeRecursively();
        if (!killed)
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, MasterRepairFirstStart, ::testing::Range(0, 3), testsupport::shardName);

// One whole start on `folder` in the time zone `zone`: true when it went on.
bool startInZone(const QString& folder, const QString& home, const QString& zone, QString* said)
{
    QProcess p;
    QProcessEnvironment env = environment(folder, home);
    env.insert(QStringLiteral("TZ"), zone);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TELVOR_FIRST_START), {});
    if (!ready(p))
        return false;
    go(p);
    return ended(p, said);
}

// The extra lengths of the tendon `key` in the replaced copies of dbTENDON in `folder`, newest
// first.
QList<int> replacedExtraLengths(const QString& folder, const QString& key)
{
    QList<int> out;
    for (const QString& kept : basDB::KeptCopies(folder + QStringLiteral("/TelvorData/AncDB00"), basDB::kTendonFile))
        if (QFileInfo(kept).fileName().contains(QLatin1String(".replaced-")))
            out << extraLength(kept, key).toInt();
    return out;
}

// Three starts under the dbTMST rule in Tokyo's time, then one in UTC (nine hours behind): each
// keeps the engineer's dbTENDON of that moment, and the last one's copy, the newest, is never
// swept by the start that made it; the three newest stay. With copies a clock dated ahead, of
// the earlier form and numbered: the new copy is numbered by the program's own count.
TEST_F(MasterRepair, KeptCopiesKeepTheirOrderAcrossTimeZonesAndAClockAhead)
{
    const QString folder = freshFolder(QStringLiteral("zones"));
    const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
    const auto ruleStart = [&](int extra, const QString& zone, QString* said) {
        QString key;
        ASSERT_EQ(masterSave(folder, home->path(), {QStringLiteral("tendon-extra"), QString::number(extra)}, &key, said), 0);
        ASSERT_EQ(key, tendonKey);
        ASSERT_TRUE(QFile::remove(work + basDB::kTmstFile));
        ASSERT_TRUE(startInZone(folder, home->path(), zone, said)) << said->toStdString();
    };
    for (const int extra : {1001, 1002, 1003}) {
        QString said;
        ruleStart(extra, QStringLiteral("Asia/Tokyo"), &said);
    }
    EXPECT_EQ(replacedExtraLengths(folder, tendonKey), (QList<int>{1003, 1002, 1001}));
    QString said;
    ruleStart(2000, QStringLiteral("UTC"), &said);
    EXPECT_EQ(replacedExtraLengths(folder, tendonKey), (QList<int>{2000, 1003, 1002}));
    // The notice names the copy it made and, as removed, only the oldest.
    const QString newest = basDB::KeptCopies(work, basDB::kTendonFile).value(0);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(newest))) << said.toStdString();
    const QString removedText = said.mid(said.indexOf(QStringLiteral("この起動で、それより古い次のファイルを削除しました")));
    EXPECT_FALSE(removedText.contains(QDir::toNativeSeparators(newest))) << said.toStdString();

    // Copies dated ahead by a clock: three of the earlier form in 2099 and a numbered one.
    for (const QString& ahead : {QStringLiteral(".replaced-20991231-235959"), QStringLiteral(".replaced-20991231-235959-2"),
                                 QStringLiteral(".replaced-20991230-000000"), QStringLiteral(".replaced-000050-20991231T235959Z")})
        ASSERT_TRUE(QFile::copy(newest, work + basDB::kTendonFile + ahead));
    said.clear();
    ruleStart(3000, QStringLiteral("Asia/Tokyo"), &said);
    // The new copy takes the program's own count (of every database's copies, a few starts so
    // far), never a number from the names in the folder; the numbered name above the count is
    // none of the program's: never counted among the newest nor swept. The earlier form's
    // copies were made before the count: they stay, for the engineer to remove. While such
    // copies stay beside them, none of the program's own copies of that kind is swept either
    // (which of them is older cannot be told): the oldest, 1002, stays too.
    const QStringList kept = basDB::KeptCopies(work, basDB::kTendonFile);
    ASSERT_EQ(kept.size(), 8);
    EXPECT_EQ(QFileInfo(kept[0]).fileName(), basDB::kTendonFile + QStringLiteral(".replaced-000050-20991231T235959Z"));
    EXPECT_TRUE(QFileInfo(kept[1]).fileName().startsWith(basDB::kTendonFile + QStringLiteral(".replaced-0000"))) << kept[1].toStdString();
    EXPECT_LT(QFileInfo(kept[1]).fileName().section(QLatin1Char('-'), -2, -2).toInt(), 50) << kept[1].toStdString();
    EXPECT_EQ(extraLength(kept[1], tendonKey).toInt(), 3000);
    EXPECT_EQ(replacedExtraLengths(folder, tendonKey), (QList<int>{2000, 3000, 2000, 1003, 1002, 2000, 2000, 2000}));
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept[1]))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("それより古い次のファイルを削除しました"))) << said.toStdString();
    for (const QString& earlier : kept.mid(5)) {
        EXPECT_FALSE(QFileInfo(earlier).fileName().endsWith(QLatin1Char('Z'))) << earlier.toStdString();
        EXPECT_FALSE(said.contains(QDir::toNativeSeparators(earlier))) << said.toStdString();
    }
}

// A name like a kept copy's with the top number (a user's copy of dbTENDON, a one-line text, an
// empty folder) neither stops the dbTMST rule from keeping the engineer's dbTENDON nor takes its
// place: the copy is numbered from the program's own count, named in the notice, and the name of
// another hand stays as it was; the next start says nothing.
TEST_F(MasterRepair, ANameLikeAKeptCopyWithTheTopNumberNeitherStopsNorSpoilsTheKeeping)
{
    const QString t = basDB::kTendonFile;
    const QString top = t + QStringLiteral(".replaced-999999999-20260101T000000Z");
    enum class Entry { UsersCopy, Text, EmptyFolder };
    const struct {
        const char* what;
        Entry entry;
    } cases[] = {{"a user's copy", Entry::UsersCopy}, {"a one-line text", Entry::Text}, {"an empty folder", Entry::EmptyFolder}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(QStringLiteral("top-%1").arg(++n));
        const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
        switch (c.entry) {
        case Entry::UsersCopy: ASSERT_TRUE(QFile::copy(work + t, work + top)); break;
        case Entry::Text: testsupport::writeFile(work + top, "a note of the user's\n"); break;
        case Entry::EmptyFolder: ASSERT_TRUE(QDir().mkpath(work + top)); break;
        }
        const QByteArray topBytes = c.entry == Entry::EmptyFolder ? QByteArray() : testsupport::readFile(work + top);
        ASSERT_TRUE(QFile::remove(work + basDB::kTmstFile));
        QString said;
        ASSERT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
        EXPECT_EQ(said.count(kRebuiltText), 1) << said.toStdString();
        // The engineer's dbTENDON in a kept copy that the notice names.
        QString keptTendon;
        for (const QString& kept : basDB::KeptCopies(work, t))
            if (QFileInfo(kept).fileName() != top && said.contains(QDir::toNativeSeparators(kept)))
                keptTendon = kept;
        ASSERT_FALSE(keptTendon.isEmpty()) << said.toStdString();
        EXPECT_EQ(extraLength(keptTendon, tendonKey).toInt(), 1234);
        EXPECT_TRUE(QFileInfo(keptTendon).fileName().startsWith(t + QStringLiteral(".replaced-000001-"))) << keptTendon.toStdString();
        EXPECT_FALSE(said.contains(top)) << said.toStdString();
        if (c.entry == Entry::EmptyFolder) {
            EXPECT_TRUE(QFileInfo(work + top).isDir());
        } else {
            EXPECT_EQ(testsupport::readFile(work + top), topBytes);
        }
        EXPECT_EQ(unusableDatabases(folder), QStringList());
        QString next;
        EXPECT_TRUE(startOnce(folder, home->path(), &next)) << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
    }
}

// A folder of an earlier version: its numbered copies of dbTENDON (000001 to 000003, dated a few
// days back) and one of the earlier form, no count of kept copies. Four starts under the dbTMST
// rule, each after a new entry in the working dbTENDON: the count starts above every copy in the
// folder, each start keeps the engineer's dbTENDON of that moment under the next number, and the
// copies the earlier version made stay, for the engineer to remove. While they stay the sweep
// removes none of the program's own copies either (each is newer than the earlier copies it
// keeps); once the engineer removed them, the next keeping removes the oldest of its own. The
// same holds in a folder where the previous version kept copies under its two-line count (the
// last number alone, numbered from 1 over an earlier version's copies): its copies are an earlier
// version's, and the engineer's newer copies are never removed while an older one is kept.
TEST_F(MasterRepair, AnEarlierVersionsCopiesRankOlderThanEveryNewOneAndStay)
{
    const QString folder = freshFolder(QStringLiteral("earlier-version"));
    const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
    const QString t = basDB::kTendonFile;
    QFile::remove(work + QStringLiteral(".telvor-kept-count"));
    const QStringList earlier = {t + QStringLiteral(".replaced-000001-20261212T090000Z"), t + QStringLiteral(".replaced-000002-20261213T090000Z"),
                                 t + QStringLiteral(".replaced-000003-20261214T090000Z"), t + QStringLiteral(".replaced-20261211-090000")};
    std::map<QString, QByteArray> earlierBytes;
    for (const QString& e : earlier) {
        ASSERT_TRUE(QFile::copy(work + t, work + e));
        earlierBytes[e] = testsupport::readFile(work + e);
    }
    QStringList made;
    for (const int extra : {1001, 1002, 1003, 1004}) {
        SCOPED_TRACE(extra);
        QString key;
        QString said;
        ASSERT_EQ(masterSave(folder, home->path(), {QStringLiteral("tendon-extra"), QString::number(extra)}, &key, &said), 0);
        ASSERT_TRUE(QFile::remove(work + basDB::kTmstFile));
        ASSERT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
        // Numbered above every copy there (dbAncKensaku, which holds the engineer's search
        // order, is kept by each start too and counted with it).
        const QString newest = basDB::KeptCopies(work, t).value(0);
        const qint64 number = QFileInfo(newest).fileName().section(QLatin1Char('-'), -2, -2).toLongLong();
        EXPECT_GT(number, made.isEmpty() ? 3 : QFileInfo(made.back()).fileName().section(QLatin1Char('-'), -2, -2).toLongLong())
            << newest.toStdString();
        EXPECT_EQ(extraLength(newest, tendonKey).toInt(), extra);
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(newest))) << said.toStdString();
        made << newest;
        // Nothing goes while the earlier version's older copies stay.
        EXPECT_FALSE(said.contains(QStringLiteral("それより古い次のファイルを削除しました"))) << said.toStdString();
        for (const QString& e : earlier) {
            EXPECT_EQ(testsupport::readFile(work + e), earlierBytes[e]) << e.toStdString();
            EXPECT_FALSE(said.contains(QDir::toNativeSeparators(work + e))) << said.toStdString();
        }
    }
    for (const QString& m : made)
        EXPECT_TRUE(QFileInfo::exists(m)) << m.toStdString();
    EXPECT_EQ(replacedExtraLengths(folder, tendonKey).mid(0, 4), (QList<int>{1004, 1003, 1002, 1001}));
    // The engineer removes the earlier version's copies: the next keeping removes the oldest two
    // of the program's own, never a newer one.
    for (const QString& e : earlier)
        ASSERT_TRUE(QFile::remove(work + e));
    {
        QString key;
        QString said;
        ASSERT_EQ(masterSave(folder, home->path(), {QStringLiteral("tendon-extra"), QStringLiteral("1005")}, &key, &said), 0);
        ASSERT_TRUE(QFile::remove(work + basDB::kTmstFile));
        ASSERT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
        const QString removedText = said.mid(said.indexOf(QStringLiteral("それより古い次のファイルを削除しました")));
        EXPECT_TRUE(removedText.contains(QDir::toNativeSeparators(made[0]))) << said.toStdString();
        EXPECT_TRUE(removedText.contains(QDir::toNativeSeparators(made[1]))) << said.toStdString();
        EXPECT_EQ(replacedExtraLengths(folder, tendonKey), (QList<int>{1005, 1004, 1003}));
    }
    // The count names the program's own copies of dbTENDON that stay, and none of the earlier
    // version's.
    const QList<QByteArray> count = testsupport::readFile(work + QStringLiteral(".telvor-kept-count")).split('\n');
    ASSERT_GE(count.size(), 3);
    EXPECT_EQ(count[0], QByteArray("TELVOR kept copies 2"));
    QStringList named;
    for (const QByteArray& line : count)
        if (line.startsWith("made " + t.toUtf8()))
            named << work + QString::fromUtf8(line.mid(5));
    named.sort();
    QStringList staying = basDB::KeptCopies(work, t);
    staying.sort();
    EXPECT_EQ(named, staying);
}

// A /DDE start whose notice of a repair reached no one (its standard error closed when it was
// started, or a pipe whose reader has gone) repairs the folder and keeps the repair's note: the
// next start tells the repair whole, naming the kept copy, and the one after it says nothing. A
// standard error that was closed takes none of the files the start opens.
TEST_F(MasterRepair, ARepairWhoseNoticeReachedNoOneIsToldByTheNextStart)
{
    const struct {
        const char* what;
        std::function<void()> standardError; // done in the start's process before it runs
    } cases[] = {
        {"standard error closed", [] { ::close(2); }},
        {"standard error a pipe whose reader has gone",
         [] {
             int ends[2];
             if (::pipe(ends) == 0) {
                 ::dup2(ends[1], 2);
                 ::close(ends[0]);
                 ::close(ends[1]);
             }
         }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(QStringLiteral("untold-%1").arg(++round));
        const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
        const QByteArray damaged = QByteArray("a damaged database, not SQLite at all ") + QByteArray(3000, 'x');
        testsupport::writeFile(work + basDB::kNameFile, damaged);
        {
            QProcess p;
            p.setProcessEnvironment(environment(folder, home->path()));
            p.setChildProcessModifier(c.standardError);
            p.start(QStringLiteral(TELVOR_FIRST_START), {});
            ASSERT_TRUE(ready(p));
            go(p);
            QString said;
            EXPECT_TRUE(ended(p, &said)) << said.toStdString();
        }
        // Repaired, and the kept copy holds the damaged bytes.
        EXPECT_EQ(unusableDatabases(folder), QStringList());
        const QString kept = basDB::KeptCopies(work, basDB::kNameFile).value(0);
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_EQ(testsupport::readFile(kept), damaged);
        EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral(".telvor-rebuild")));
        QString said;
        ASSERT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
        EXPECT_EQ(said.count(kRebuiltText), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept))) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral(".telvor-rebuild")));
        QString next;
        EXPECT_TRUE(startOnce(folder, home->path(), &next)) << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
    }
}

// The counts the earlier versions left, each form as it was written and as the next version
// rewrote it (the version before this one read its predecessor's two-line count as numbered
// from 1 and wrote it back as a three-line count), over the copies those versions kept: none
// proves a copy this program's. Three starts under the dbTMST rule, each after a new entry in
// the working dbTENDON, keep the engineer's file each time, above every number there, and remove
// nothing: neither an earlier version's copy nor one holding the engineer's entries.
TEST_F(MasterRepair, NoCountOfAnEarlierVersionProvesACopyTheProgramsOwn)
{
    const QString t = basDB::kTendonFile;
    const auto copy = [&t](int n, const char* utc) {
        return t + QStringLiteral(".replaced-%1-%2").arg(n, 6, 10, QLatin1Char('0')).arg(QLatin1String(utc));
    };
    const QStringList twoVersionsBack = {copy(1, "20261201T090000Z"), copy(2, "20261202T090000Z"), copy(3, "20261203T090000Z")};
    const struct {
        const char* what;
        QByteArray count;
        QStringList copies;
    } cases[] = {
        {"the two-line count as its version wrote it", "TELVOR kept copies 1\n3\n", twoVersionsBack},
        {"the two-line count as the next version rewrote it, first read as 1", "TELVOR kept copies 1\n4\n1\n",
         twoVersionsBack + QStringList{copy(4, "20261210T090000Z")}},
        {"the three-line count as its version wrote it, over the copies before it", "TELVOR kept copies 1\n6\n4\n",
         twoVersionsBack + QStringList{copy(4, "20261210T090000Z"), copy(5, "20261211T090000Z"), copy(6, "20261212T090000Z")}},
        {"a three-line count naming its first as the last", "TELVOR kept copies 1\n3\n3\n", twoVersionsBack},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(QStringLiteral("earlier-count-%1").arg(++round));
        const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
        testsupport::writeFile(work + QStringLiteral(".telvor-kept-count"), c.count);
        std::map<QString, QByteArray> before;
        for (const QString& e : c.copies) {
            ASSERT_TRUE(QFile::copy(work + t, work + e));
            before[e] = testsupport::readFile(work + e);
        }
        qint64 highest = QFileInfo(c.copies.back()).fileName().section(QLatin1Char('-'), -2, -2).toLongLong();
        QStringList made;
        for (const int extra : {2001, 2002, 2003}) {
            SCOPED_TRACE(extra);
            QString key;
            QString said;
            ASSERT_EQ(masterSave(folder, home->path(), {QStringLiteral("tendon-extra"), QString::number(extra)}, &key, &said), 0);
            ASSERT_TRUE(QFile::remove(work + basDB::kTmstFile));
            ASSERT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("それより古い次のファイルを削除しました"))) << said.toStdString();
            const QString newest = basDB::KeptCopies(work, t).value(0);
            const qint64 number = QFileInfo(newest).fileName().section(QLatin1Char('-'), -2, -2).toLongLong();
            EXPECT_GT(number, highest) << newest.toStdString();
            highest = number;
            EXPECT_EQ(extraLength(newest, tendonKey).toInt(), extra);
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(newest))) << said.toStdString();
            made << newest;
            for (const auto& [name, bytes] : before)
                EXPECT_EQ(testsupport::readFile(work + name), bytes) << name.toStdString();
            for (const QString& m : made)
                EXPECT_TRUE(QFileInfo::exists(m)) << m.toStdString();
        }
        EXPECT_EQ(replacedExtraLengths(folder, tendonKey).mid(0, 3), (QList<int>{2003, 2002, 2001}));
    }
}

// The previous version's count (two lines: the header and the last number it gave) in a folder
// where it numbered its copies from 1 beside an earlier version's copy of 14 Dec: the start reads
// it as that, numbers its copy above the count's last, and removes none of the copies there (the
// previous version's of 17 Dec, one of a minute before, the earlier version's of 14 Dec); a count
// one below the top never hands out the top number.
TEST_F(MasterRepair, ThePreviousVersionsTwoLineCountIsReadAsItWasMeant)
{
    const QString t = basDB::kTendonFile;
    const struct {
        const char* what;
        QByteArray count;
        QStringList copies;
        bool aboveLast; // the copy this start keeps is numbered above the count's last
    } cases[] = {
        {"the previous version's count over its own copies and an earlier version's",
         "TELVOR kept copies 1\n3\n",
         {t + QStringLiteral(".replaced-000001-20261217T090000Z"), t + QStringLiteral(".replaced-000002-20261217T100000Z"),
          t + QStringLiteral(".replaced-000003-20261217T100100Z"), t + QStringLiteral(".replaced-000009-20261214T090000Z")},
         true},
        {"a count one below the top", "TELVOR kept copies 1\n999999998\n",
         {t + QStringLiteral(".replaced-000001-20261217T090000Z")}, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(QStringLiteral("two-line-%1").arg(++round));
        const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
        testsupport::writeFile(work + QStringLiteral(".telvor-kept-count"), c.count);
        std::map<QString, QByteArray> before;
        for (const QString& e : c.copies) {
            ASSERT_TRUE(QFile::copy(work + t, work + e));
            before[e] = testsupport::readFile(work + e);
        }
        QString said;
        ASSERT_TRUE(QFile::remove(work + basDB::kTmstFile));
        ASSERT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("それより古い次のファイルを削除しました"))) << said.toStdString();
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(testsupport::readFile(work + name), bytes) << name.toStdString();
        QString made;
        for (const QString& kept : basDB::KeptCopies(work, t))
            if (!before.count(QFileInfo(kept).fileName()))
                made = kept;
        ASSERT_FALSE(made.isEmpty());
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(made))) << said.toStdString();
        EXPECT_EQ(extraLength(made, tendonKey).toInt(), 1234);
        const qint64 number = QFileInfo(made).fileName().section(QLatin1Char('-'), -2, -2).toLongLong();
        EXPECT_LT(number, basDB::kLastKeptNumber) << made.toStdString();
        if (c.aboveLast) {
            EXPECT_GT(number, 3) << made.toStdString();
        } else {
            // The notice quotes the number the count holds.
            EXPECT_TRUE(said.contains(QStringLiteral("999999998"))) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("999999999"))) << said.toStdString();
        }
        QString next;
        EXPECT_TRUE(startOnce(folder, home->path(), &next)) << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
    }
}

// A count of kept copies at its top, a folder or a text of another form in its place: the dbTMST
// rule still keeps the engineer's dbTENDON under a free name (above the copies in the folder),
// names it, says why the count was not used and what to do, removes no copy, and leaves the
// count as it was; the next start serves without a word.
TEST_F(MasterRepair, ACountOfKeptCopiesAtItsTopOrUnreadableNeverStopsTheKeeping)
{
    const QString t = basDB::kTendonFile;
    enum class Count { AtTop, Folder, OtherForm };
    const struct {
        const char* what;
        Count count;
    } cases[] = {{"at its top", Count::AtTop}, {"a folder", Count::Folder}, {"a text of another form", Count::OtherForm}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(QStringLiteral("count-%1").arg(++n));
        const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
        const QString count = work + QStringLiteral(".telvor-kept-count");
        QFile::remove(count);
        QByteArray countBytes;
        switch (c.count) {
        case Count::AtTop: countBytes = "TELVOR kept copies 1\n999999999\n"; break;
        case Count::Folder: ASSERT_TRUE(QDir().mkpath(count)); break;
        case Count::OtherForm: countBytes = "the engineer's text\n"; break;
        }
        if (!countBytes.isEmpty())
            testsupport::writeFile(count, countBytes);
        // Four older copies of the program's form: none is swept while the count cannot order them.
        for (int i = 1; i <= 4; ++i)
            ASSERT_TRUE(QFile::copy(work + t, work + t + QStringLiteral(".replaced-%1-20261201T000000Z").arg(i, 6, 10, QLatin1Char('0'))));
        ASSERT_TRUE(QFile::remove(work + basDB::kTmstFile));
        QString said;
        ASSERT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
        EXPECT_EQ(said.count(kRebuiltText), 1) << said.toStdString();
        const QString newest = basDB::KeptCopies(work, t).value(0);
        EXPECT_TRUE(QFileInfo(newest).fileName().startsWith(t + QStringLiteral(".replaced-000005-"))) << newest.toStdString();
        EXPECT_EQ(extraLength(newest, tendonKey).toInt(), 1234);
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(newest))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("残したファイルの番号を数えるファイルを使えないため"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(count))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("それより古い次のファイルを削除しました"))) << said.toStdString();
        EXPECT_EQ(basDB::KeptCopies(work, t).size(), 5);
        if (c.count == Count::Folder) {
            EXPECT_TRUE(QFileInfo(count).isDir());
        } else {
            EXPECT_EQ(testsupport::readFile(count), countBytes);
        }
        EXPECT_EQ(unusableDatabases(folder), QStringList());
        QString next;
        EXPECT_TRUE(startOnce(folder, home->path(), &next)) << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
    }
}

// Journals SQLite would not play (an empty one, as its TRUNCATE mode leaves after every write;
// one whose header is zeroed, as its PERSIST mode leaves) beside a default: the dbTMST rule keeps
// the engineer's dbTENDON, puts the defaults in, and serves; a first start on a folder without
// working databases fills it without a word. The journals beside the defaults stay as they were.
TEST_F(MasterRepair, AJournalSqliteWouldNotPlayBesideADefaultStopsNothing)
{
    const QString t = basDB::kTendonFile;
    const struct {
        const char* what;
        QByteArray journal;
        bool first;
    } cases[] = {
        {"an empty journal, the dbTMST rule", QByteArray(), false},
        {"a zeroed journal, the dbTMST rule", QByteArray(512, '\0'), false},
        {"an empty journal, a first start", QByteArray(), true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(QStringLiteral("default-journal-%1").arg(++n));
        const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
        const QString journal = folder + QStringLiteral("/TelvorData/Default/") + t + QStringLiteral("-journal");
        testsupport::writeFile(journal, c.journal);
        if (c.first) {
            ASSERT_TRUE(QDir(work).removeRecursively());
        } else {
            ASSERT_TRUE(QFile::remove(work + basDB::kTmstFile));
        }
        QString said;
        ASSERT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
        EXPECT_EQ(unusableDatabases(folder), QStringList()) << said.toStdString();
        if (c.first) {
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        } else {
            EXPECT_EQ(said.count(kRebuiltText), 1) << said.toStdString();
            const QString kept = basDB::KeptCopies(work, t).value(0);
            EXPECT_EQ(extraLength(kept, tendonKey).toInt(), 1234);
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept))) << said.toStdString();
        }
        for (const char* e : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(QFileInfo::exists(work + t + QLatin1String(e))) << e;
        EXPECT_EQ(testsupport::readFile(journal), c.journal);
        QString next;
        EXPECT_TRUE(startOnce(folder, home->path(), &next)) << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
    }
}

// A dbTENDON another tool put in WAL mode, held open by another program through a read
// transaction: the dbTMST rule does not move it aside (that program's later write would land in
// the kept copy and report success); the start ends naming the file and changes nothing. The
// other program's write then lands in the working file; once it has closed the file, the start
// keeps the file with that write and serves.
TEST_F(MasterRepair, AWalDatabaseAnotherProgramHasOpenIsNotMovedAside)
{
    const QString folder = freshFolder(QStringLiteral("wal-open"));
    const QString path = workingDatabase(folder, basDB::kTendonFile);
    QFile::remove(workingDatabase(folder, basDB::kTmstFile));
    const QString holder = QStringLiteral("another program in WAL mode");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        q.finish();
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM TENDON")));
        ASSERT_TRUE(q.next());
        {
            const std::map<QString, qint64> before = workingSizes(folder);
            QString said;
            EXPECT_FALSE(startOnce(folder, home->path(), &said));
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("ほかのプログラムが開いています"))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("そのプログラムを終了してから"))) << said.toStdString();
            EXPECT_EQ(workingSizes(folder).count(basDB::kTendonFile), 1u);
            EXPECT_TRUE(basDB::KeptCopies(folder + QStringLiteral("/TelvorData/AncDB00"), basDB::kTendonFile).isEmpty());
            EXPECT_EQ(workingSizes(folder).size(), before.size());
        }
        q.finish();
        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
        // The other program's later write: into the file under the working name.
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TENDON SET TD_REMAIN = 4321")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(holder);
    EXPECT_EQ(extraLength(path, tendonKey).toInt(), 4321);
    QString said;
    EXPECT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
    const QString kept = basDB::KeptCopies(folder + QStringLiteral("/TelvorData/AncDB00"), basDB::kTendonFile).value(0);
    EXPECT_EQ(extraLength(kept, tendonKey).toInt(), 4321) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept))) << said.toStdString();
}

// The text of a note's record of the file `path` as it is now, under its bare name.
QString recordText(const QString& path, const QString& name = {})
{
    const QByteArray bytes = testsupport::readFile(path);
    return QStringLiteral(R"({"name": "%1", "size": %2, "sha256": "%3"})")
        .arg(name.isEmpty() ? QFileInfo(path).fileName() : name)
        .arg(bytes.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

QByteArray noteText(const QString& files, bool first = false)
{
    return QStringLiteral(R"({"form": "TELVOR repair 2", "first": %1, "files": [%2]})")
        .arg(first ? QStringLiteral("true") : QStringLiteral("false"), files)
        .toUtf8();
}

// What a note of another hand, or one the files do not show, does to real starts: the start
// serves with the engineer's data where it was, tells the engineer it did not go by the note and
// where the note is now; a needed repair (dbNAME damaged) is done on the start's own judgement,
// or, with a folder or a FIFO in the note's place, refused naming it, nothing changed. A note the
// files show is followed, and the reason told is the program's own, never the note's text.
// The cases are dealt to shards, tests of their own that run side by side.
class MasterRepairNotes : public MasterRepair, public ::testing::WithParamInterface<int> {
public:
    static constexpr int kShards = 3;
};

TEST_P(MasterRepairNotes, NotesOfAnotherHandChangeNothingOfTheEngineersAndAreNamed)
{
    const testsupport::Shard shard{GetParam(), kShards};
    const QString t = basDB::kTendonFile;
    const QString keptName = t + QStringLiteral(".damaged-000001-20260101T000000Z");
    const QString injected = QStringLiteral("注入された理由の文");
    enum class Place { Bytes, Folder, Link, Fifo };
    struct Case {
        const char* what;
        Place place;
        // The note's bytes, made on the folder as it is (its databases' records).
        std::function<QByteArray(const QString& work)> note;
        bool usersCopy = false; // a file of the user's under the note's kept name
        bool followed = false;  // the note is the program's and the files show it
        bool toldChanged = false; // a finished repair of the program's form never told, its files changed since
    };
    const auto tendonNote = [&](bool done, const QString& extra) {
        return [=](const QString& work) {
            return noteText(QStringLiteral(R"({%1"name": "%2", "why": "damaged", "keptAs": "%3", "done": %4, "found": [%5], "kept": []})")
                                .arg(extra, t, keptName, done ? QStringLiteral("true") : QStringLiteral("false"), recordText(work + t)));
        };
    };
    const std::vector<Case> cases = {
        {"a first start's note on the sound set", Place::Bytes,
         [](const QString&) {
             QStringList files;
             for (const QString& f : basDB::MasterDBFiles())
                 files << QStringLiteral(R"({"name": "%1", "why": "missing", "keptAs": "", "done": false, "found": [], "kept": []})").arg(f);
             return noteText(files.join(QLatin1Char(',')), true);
         }},
        {"a first start's note moving the sound dbTMST aside", Place::Bytes,
         [](const QString& work) {
             QStringList files;
             for (const QString& f : basDB::MasterDBFiles())
                 files << QStringLiteral(R"({"name": "%1", "why": "replaced", "keptAs": "%2", "done": false, "found": [%3], "kept": []})")
                              .arg(f, f + QStringLiteral(".replaced-000001-20260101T000000Z"), recordText(work + f));
             return noteText(files.join(QLatin1Char(',')), true);
         }},
        {"the program's note with a reason's text in it (followed)", Place::Bytes,
         tendonNote(false, QStringLiteral(R"("reason": "%1", )").arg(injected)), false, true},
        {"a kept name that is the user's own file", Place::Bytes, tendonNote(false, {}), true},
        // Of the program's form and finished, but the working dbTENDON is not the default it
        // says it put there: told as that repair with what changed since, never set aside.
        {"a done file kept as the user's own file", Place::Bytes, tendonNote(true, {}), true, false, true},
        {"a digest of other bytes", Place::Bytes,
         [&](const QString& work) {
             const QByteArray bytes = testsupport::readFile(work + t);
             return noteText(QStringLiteral(R"({"name": "%1", "why": "damaged", "keptAs": "%2", "done": false, "found": [{"name": "%1", "size": %3, "sha256": "%4"}], "kept": []})")
                                 .arg(t, keptName)
                                 .arg(bytes.size())
                                 .arg(QString::fromLatin1(QCryptographicHash::hash(bytes + "x", QCryptographicHash::Sha256).toHex())));
         }},
        {"a note of the earlier version", Place::Bytes,
         [&](const QString&) {
             return QStringLiteral(R"({"first": false, "files": [{"name": "%1", "reason": "%2", "keptAs": "%3", "journalsOnly": false, "done": false}]})")
                 .arg(t, injected, t + QStringLiteral(".damaged-20260101-000000"))
                 .toUtf8();
         }},
        {"cut short", Place::Bytes, [&](const QString& work) { return tendonNote(false, {})(work).left(120); }},
        // Of the program's form, with the right size and digest of the sound dbTENDON, and
        // nothing to keep it under: no default goes over it, whatever the note says.
        {"a damaged file with nothing to keep it under", Place::Bytes,
         [&](const QString& work) {
             return noteText(QStringLiteral(R"({"name": "%1", "why": "damaged", "keptAs": "", "done": false, "found": [%2], "kept": []})")
                                 .arg(t, recordText(work + t)));
         }},
        {"a replaced file with nothing to keep it under, dbTMST there", Place::Bytes,
         [&](const QString& work) {
             return noteText(QStringLiteral(R"({"name": "%1", "why": "replaced", "keptAs": "", "done": false, "found": [%2], "kept": []})")
                                 .arg(t, recordText(work + t)));
         }},
        {"a replaced file kept, dbTMST there", Place::Bytes,
         [&](const QString& work) {
             return noteText(QStringLiteral(R"({"name": "%1", "why": "replaced", "keptAs": "%2", "done": false, "found": [%3], "kept": []})")
                                 .arg(t, t + QStringLiteral(".replaced-000001-20260101T000000Z"), recordText(work + t)));
         }},
        {"a folder", Place::Folder, nullptr},
        {"a link to the program's note elsewhere", Place::Link, tendonNote(false, {})},
        {"a FIFO", Place::Fifo, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const bool damaged : {false, true}) {
            if (!shard.takes(++n))
                continue;
            SCOPED_TRACE(std::string(c.what) + (damaged ? ", dbNAME damaged" : ", a sound set"));
            const QString folder = freshFolder(QStringLiteral("foreign-%1").arg(n));
            const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
            const QString note = work + QStringLiteral(".telvor-rebuild");
            if (damaged)
                testsupport::writeFile(work + basDB::kNameFile, "garbage, not a database");
            if (c.usersCopy) {
                ASSERT_TRUE(QFile::copy(work + t, work + keptName));
            }
            const QByteArray bytes = c.note ? c.note(work) : QByteArray();
            const QString elsewhere = folder + QStringLiteral("-elsewhere/note");
            std::unique_ptr<testsupport::FifoGuard> fifo;
            switch (c.place) {
            case Place::Bytes: testsupport::writeFile(note, bytes); break;
            case Place::Folder: ASSERT_TRUE(QDir().mkpath(note + QStringLiteral("/the user's"))); break;
            case Place::Link:
                testsupport::writeFile(elsewhere, bytes);
                ASSERT_TRUE(QFile::link(elsewhere, note));
                break;
            case Place::Fifo:
                fifo = std::make_unique<testsupport::FifoGuard>(note);
                ASSERT_TRUE(fifo->made());
                break;
            }
            const QByteArray tmst = testsupport::readFile(work + basDB::kTmstFile);
            // By names and sizes: a read of every file would open the FIFO.
            const std::map<QString, qint64> before = workingSizes(folder);
            const bool stays = c.place == Place::Folder || c.place == Place::Fifo;
            QString said;
            const bool served = startOnce(folder, home->path(), &said);
            if (fifo) {
                EXPECT_FALSE(fifo->rescued()) << "the FIFO was opened";
            }
            if (stays && damaged) {
                EXPECT_FALSE(served);
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(note))) << said.toStdString();
                EXPECT_TRUE(said.contains(QStringLiteral("別の場所へ移してから"))) << said.toStdString();
                EXPECT_FALSE(said.contains(kRebuiltText)) << said.toStdString();
                EXPECT_EQ(workingSizes(folder), before);
                EXPECT_EQ(testsupport::readFile(work + basDB::kNameFile), "garbage, not a database");
                continue;
            }
            EXPECT_TRUE(served) << said.toStdString();
            EXPECT_FALSE(said.contains(injected)) << said.toStdString();
            // The engineer's entries in the working files, dbTMST untouched.
            EXPECT_EQ(testsupport::readFile(work + basDB::kTmstFile), tmst);
            EXPECT_EQ(displayOrder(work + basDB::kKensakuFile, methodKey).toInt(), 77);
            if (c.toldChanged) {
                EXPECT_EQ(extraLength(work + t, tendonKey).toInt(), 1234) << said.toStdString();
                EXPECT_TRUE(said.contains(QStringLiteral("お知らせする前に終わっていました"))) << said.toStdString();
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(work + keptName))) << said.toStdString();
                EXPECT_TRUE(said.contains(QStringLiteral("その後、変わっています"))) << said.toStdString();
                EXPECT_EQ(testsupport::readFile(work + keptName), testsupport::readFile(work + t));
                EXPECT_EQ(said.count(kRebuiltText), damaged ? 2 : 1) << said.toStdString(); // that repair, and dbNAME
            } else if (c.followed) {
                // Kept under the note's name, told with the program's own reason.
                EXPECT_EQ(extraLength(work + keptName, tendonKey).toInt(), 1234);
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(work + keptName))) << said.toStdString();
                EXPECT_TRUE(said.contains(QStringLiteral("は壊れていたため、使えませんでした。"))) << said.toStdString();
            } else {
                EXPECT_EQ(extraLength(work + t, tendonKey).toInt(), 1234) << said.toStdString();
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(note))) << said.toStdString();
                EXPECT_FALSE(said.contains(QDir::toNativeSeparators(work + keptName))) << said.toStdString();
                if (c.usersCopy) {
                    EXPECT_EQ(testsupport::readFile(work + keptName), testsupport::readFile(work + t));
                }
                if (damaged) {
                    EXPECT_EQ(said.count(kRebuiltText), 1) << said.toStdString();
                    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(work + basDB::kNameFile))) << said.toStdString();
                } else {
                    EXPECT_FALSE(said.contains(kRebuiltText)) << said.toStdString();
                }
            }
            if (c.place == Place::Link) {
                EXPECT_EQ(testsupport::readFile(elsewhere), bytes); // never written through, never followed
            }
            EXPECT_EQ(unusableDatabases(folder), QStringList());
            // What was in the note's place: kept aside whole (a link as a link), or, a folder or
            // a FIFO, left and told again at the next start.
            const QStringList asides = QDir(work).entryList({QStringLiteral(".telvor-rebuild.refused-*")},
                                                            QDir::AllEntries | QDir::Hidden | QDir::System);
            QString next;
            EXPECT_TRUE(startOnce(folder, home->path(), &next)) << next.toStdString();
            if (stays) {
                EXPECT_TRUE(asides.isEmpty());
                EXPECT_TRUE(next.contains(QDir::toNativeSeparators(note))) << next.toStdString();
                EXPECT_TRUE(QFileInfo(note).exists());
            } else if (c.toldChanged) {
                EXPECT_TRUE(asides.isEmpty());
                EXPECT_FALSE(QFileInfo::exists(note));
                EXPECT_TRUE(next.isEmpty()) << next.toStdString();
            } else if (!c.followed) {
                ASSERT_EQ(asides.size(), 1);
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(work + asides[0]))) << said.toStdString();
                if (c.place == Place::Link) {
                    EXPECT_TRUE(QFileInfo(work + asides[0]).isSymLink());
                } else {
                    EXPECT_EQ(testsupport::readFile(work + asides[0]), bytes);
                }
                EXPECT_TRUE(next.isEmpty()) << next.toStdString();
            } else {
                EXPECT_TRUE(next.isEmpty()) << next.toStdString();
            }
            fifo.reset();
            QDir(folder).removeRecursively();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCase, MasterRepairNotes, ::testing::Range(0, MasterRepairNotes::kShards), testsupport::shardName);

} // namespace

namespace {

// Records of another program left under the note's name start after start: each is set aside
// and told, the newest few stay, and the oldest beyond them go in the notice of the start that
// tells the newest, named there; the start after it says nothing. Whether the start that sets
// a record aside tells it, or is killed before its notice and the next start tells it.
TEST_F(MasterRepair, RecordsOfAnotherHandPilingUpAreSweptByTheStartThatTellsThem)
{
    const QString notSeen = QStringLiteral("それには従わずに");
    const QString sweptText = QStringLiteral("古いものを片付けました");
    // A record of the program's own form the files do not show (removed when swept), and one of
    // another form (moved into the folder of set-aside records).
    const QByteArray records[] = {QByteArray("TELVOR change 1\nkind reset\nfirst 0\nfile dbTMST.sqlite reset 0\n"),
                                  QByteArray("{\"form\": \"another hand's\"}")};
    constexpr int kRounds = 6;
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the start that sets it aside killed before its notice" : "told by the start that sets it aside");
        const QString folder = freshFolder(killed ? QStringLiteral("piling-killed") : QStringLiteral("piling-told"));
        const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
        const QString place = work + QLatin1String(masterfolder::kSetAsideFolderName) + QLatin1Char('/');
        const auto asides = [&] {
            return QDir(work).entryList({QStringLiteral(".telvor-rebuild.refused-*")}, QDir::AllEntries | QDir::Hidden | QDir::System,
                                        QDir::Name);
        };
        QStringList setAside; // oldest first, with the record each holds
        std::vector<QByteArray> held;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(round);
            const QByteArray record = records[round % 2];
            testsupport::writeFile(work + QStringLiteral(".telvor-rebuild"), record);
            const QStringList before = asides();
            QString killedSaid;
            if (killed) {
                ASSERT_NO_FATAL_FAILURE(startKilledAtNotice(folder, home->path(), notSeen, &killedSaid));
            }
            QString told;
            ASSERT_TRUE(start(folder, &told)) << told.toStdString();
            // The one record set aside this round, told by name, whole.
            QStringList now = asides();
            QStringList added;
            for (const QString& n : now)
                if (!before.contains(n))
                    added << n;
            ASSERT_EQ(added.size(), 1) << now.join(QLatin1Char(',')).toStdString();
            EXPECT_EQ(testsupport::readFile(work + added[0]), record);
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(work + added[0]))) << told.toStdString();
            setAside << added[0];
            held.push_back(record);
            // The newest few stay; the oldest beyond them is gone, told by the start that told
            // the newest (a killed start's notice is lost with it).
            EXPECT_EQ(now.size(), std::min(round + 1, masterfolder::kRefusedKept));
            if (round >= masterfolder::kRefusedKept) {
                const int gone = round - masterfolder::kRefusedKept;
                const QString old = setAside[gone];
                EXPECT_FALSE(QFileInfo::exists(work + old));
                const bool own = !std::holds_alternative<std::monostate>(masterfolder::record::Parse(held[static_cast<size_t>(gone)]));
                if (own) {
                    EXPECT_FALSE(QFileInfo::exists(place + old));
                } else {
                    EXPECT_EQ(testsupport::readFile(place + old), held[static_cast<size_t>(gone)]);
                }
                if (!killed) {
                    EXPECT_TRUE(told.contains(sweptText)) << told.toStdString();
                    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(own ? work + old : place + old))) << told.toStdString();
                }
            } else {
                EXPECT_FALSE(told.contains(sweptText)) << told.toStdString();
            }
            // Every start after the one that told it says nothing.
            for (int again = 0; again < (killed ? 1 : 2); ++again) {
                QString quiet;
                EXPECT_TRUE(start(folder, &quiet)) << quiet.toStdString();
                EXPECT_TRUE(quiet.isEmpty()) << quiet.toStdString();
            }
            EXPECT_EQ(asides(), now);
            if (HasFailure())
                return;
        }
    }
}

} // namespace

namespace {

// A record of a file in an earlier version's note: its name, size and SHA-256 as JSON.
QString earlierRecord(const QString& name, const QByteArray& bytes)
{
    return QStringLiteral(R"({"name": "%1", "size": %2, "sha256": "%3"})")
        .arg(name)
        .arg(bytes.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

// An earlier version's note (its JSON form, written here byte by byte, not by the program) of a
// repair of one file.
QByteArray earlierNote(const QString& file, const char* why, const QString& keptAs, bool done, const QString& found,
                       const QString& kept)
{
    return QStringLiteral(R"({"form": "TELVOR repair 2", "first": false, "files": [{"name": "%1", "why": "%2", "keptAs": "%3", "done": %4, "found": [%5], "kept": [%6]}]})")
        .arg(file, QLatin1String(why), keptAs, done ? QStringLiteral("true") : QStringLiteral("false"), found, kept)
        .toUtf8();
}

} // namespace

// An earlier version's repair of a damaged dbTENDON, killed between each two of its writes (its
// note in the JSON form: written; the file moved to its kept name; the kept copy recorded; the
// default copied, whole or its temporary file left before the rename; the file recorded done;
// the note's own temporary file left before its rename, under this system's mark and under the
// earlier name without it): the first start of this version finishes it, keeps the damaged
// bytes under a name it tells once, sets no note aside and refuses nothing; the start after it
// says nothing, and nothing of the earlier start is left.
TEST_F(MasterRepair, AnEarlierVersionsRepairKilledBetweenItsWritesIsFinishedQuietly)
{
    const QString t = basDB::kTendonFile;
    const QByteArray damaged = QByteArray("a damaged database, not SQLite at all ") + QByteArray(3000, 'x');
    const QString keptName = t + QStringLiteral(".damaged-000001-20260101T000000Z");
    // The kept name of the earliest form, with no number.
    const QString earliestName = t + QStringLiteral(".damaged-20260101-000000");
    const QString found = earlierRecord(t, damaged);
    const QString keptRecord = earlierRecord(keptName, damaged);
    enum Place { AtItsName, MovedAside, DefaultLanded, DefaultHalfCopied };
    const struct {
        const char* what;
        Place place;
        QByteArray note;      // empty: none under the note's name
        QString noteLeftAs;   // the note's temporary file's tail, when the kill left it there
        QString kept = {};    // the kept name the note gives (empty: keptName)
    } cases[] = {
        {"the note written", AtItsName, earlierNote(t, "damaged", keptName, false, found, {}), {}},
        {"the file moved to its kept name", MovedAside, earlierNote(t, "damaged", keptName, false, found, {}), {}},
        {"the kept copy recorded", MovedAside, earlierNote(t, "damaged", keptName, false, found, keptRecord), {}},
        {"the default's copy killed before its rename", DefaultHalfCopied,
         earlierNote(t, "damaged", keptName, false, found, keptRecord), {}},
        {"the default landed", DefaultLanded, earlierNote(t, "damaged", keptName, false, found, keptRecord), {}},
        {"the file recorded done", DefaultLanded, earlierNote(t, "damaged", keptName, true, found, keptRecord), {}},
        {"the note's save killed before its rename, this system's mark", AtItsName, {},
         QStringLiteral(".telvor-save-%1-%2-AbC123").arg(scratch::SystemMark()).arg(::getpid())},
        {"the note's save killed before its rename, the earlier name", AtItsName, {},
         QStringLiteral(".telvor-save-%1-AbC124").arg(::getpid())},
        {"the file moved to its kept name of the earliest form", MovedAside,
         earlierNote(t, "damaged", earliestName, false, found, {}), {}, earliestName},
        {"the default landed beside a kept name of the earliest form", DefaultLanded,
         earlierNote(t, "damaged", earliestName, false, found, earlierRecord(earliestName, damaged)), {}, earliestName},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = freshFolder(QStringLiteral("earlier-repair-%1").arg(++round));
        const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
        const QByteArray defaultBytes = testsupport::readFile(folder + QStringLiteral("/TelvorData/Default/") + t);
        ASSERT_FALSE(defaultBytes.isEmpty());
        const QString path = work + t;
        const QString keptAs = c.kept.isEmpty() ? keptName : c.kept;
        switch (c.place) {
        case AtItsName: testsupport::writeFile(path, damaged); break;
        case MovedAside:
            ASSERT_TRUE(QFile::remove(path));
            testsupport::writeFile(work + keptAs, damaged);
            break;
        case DefaultLanded:
            testsupport::writeFile(path, defaultBytes);
            testsupport::writeFile(work + keptAs, damaged);
            break;
        case DefaultHalfCopied:
            ASSERT_TRUE(QFile::remove(path));
            testsupport::writeFile(work + keptName, damaged);
            testsupport::writeFile(path + QStringLiteral(".telvor-save-%1-%2-AbC125").arg(scratch::SystemMark()).arg(::getpid()),
                                   defaultBytes.left(defaultBytes.size() / 2));
            break;
        }
        const QString note = work + QStringLiteral(".telvor-rebuild");
        if (!c.note.isEmpty())
            testsupport::writeFile(note, c.note);
        if (!c.noteLeftAs.isEmpty())
            testsupport::writeFile(note + c.noteLeftAs, earlierNote(t, "damaged", keptName, false, found, {}));
        QString said;
        ASSERT_TRUE(startOnce(folder, home->path(), &said)) << said.toStdString();
        EXPECT_FALSE(said.contains(kCannotLoadText)) << said.toStdString();
        EXPECT_EQ(said.count(kRebuiltText), 1) << said.toStdString();
        // The damaged bytes under one kept name the notice gives.
        QStringList holding;
        for (const auto& [name, bytes] : workingFiles(folder))
            if (bytes == damaged)
                holding << name;
        ASSERT_EQ(holding.size(), 1) << holding.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(work + holding[0]))) << said.toStdString();
        if (c.kept.isEmpty()) {
            expectServedAndKept(folder, said, {{t, damaged}}, tendonKey, methodKey, false, true);
        } else {
            // The earliest form's copy stays under its name; nothing of the start is left.
            EXPECT_EQ(unusableDatabases(folder), QStringList());
            EXPECT_EQ(holding, QStringList{c.kept});
            for (const auto& [name, bytes] : workingFiles(folder))
                EXPECT_TRUE(!name.startsWith(QLatin1Char('.')) || name == QLatin1String(".telvor-kept-count")) << name.toStdString();
        }
        QString next;
        EXPECT_TRUE(startOnce(folder, home->path(), &next)) << next.toStdString();
        EXPECT_TRUE(next.isEmpty()) << next.toStdString();
        if (!HasFailure())
            QDir(folder).removeRecursively();
    }
}
