// The master folder from any state, in this process: the reset and the tendon restore killed at
// each of their writes and finished by the next start; a repair whose notice was never shown,
// told with what changed since; and a seeded walk of starts, resets, restores, take-overs and
// what other hands leave, each step killable at any of its writes, after which every entry the
// engineer had is in a working file or a copy named to the engineer and what was told is what
// the folder holds.
//
// A kill is an exception thrown from the hook the program calls before each rename and removal
// of its saves and moves (savefile::testing::setBeforeReplace): what stands on the disk at that
// moment is what a killed process leaves; the locks go as with a process that ends.
//
// TELVOR_WALK_SEED=<n> replays the walk of that one seed (TELVOR_WALK_STEPS=<n> its length).
#include "fakes/fakeanccalc.h"
#include "masterdb/basdb.h"
#include "masterfolder/defaultcopy.h"
#include "masterfolder/repair.h"
#include "masterfolder/takeover.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "shell/mastertakeover.h"
#include "shell/provisioning.h"
#include "hotjournal.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>

#include <sys/stat.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// ---- the kill ----------------------------------------------------------------------------------

struct WalkKilled {};

int walkWritesLeft = 0; // 0: no kill
int walkWritesSeen = 0;

void walkBeforeWrite(const QString&)
{
    ++walkWritesSeen;
    if (walkWritesLeft > 0 && --walkWritesLeft == 0)
        throw WalkKilled{};
}

// Runs `action` killed just before its `at`-th write (0: not killed); true when it was killed.
template <typename F>
bool walkKilledAt(int at, F&& action)
{
    walkWritesLeft = at;
    walkWritesSeen = 0;
    savefile::testing::setBeforeReplace(&walkBeforeWrite);
    bool killed = false;
    try {
        action();
    } catch (const WalkKilled&) {
        killed = true;
    }
    savefile::testing::setBeforeReplace(nullptr);
    walkWritesLeft = 0;
    return killed;
}

// ---- the engineer's entries ---------------------------------------------------------------------

// Runs `sql` on the database `path` as the engineer's tools do.
bool walkRun(const QString& path, const QStringList& sql)
{
    const QString connection = QStringLiteral("walk ") + path;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            ok = true;
            for (const QString& s : sql)
                ok = ok && q.exec(s);
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// An entry of the engineer's in the working database `name`: a row of a table of its own.
bool walkEnter(const QString& name, const QString& token)
{
    return walkRun(basDB::MasterDBPath(name), {QStringLiteral("CREATE TABLE IF NOT EXISTS walk_mark (v TEXT)"),
                                                QStringLiteral("INSERT INTO walk_mark VALUES ('%1')").arg(token)});
}

// The engineer's entries in the database `path`, read as SQLite reads it, in a copy with its
// journals (so that nothing of the folder changes by looking).
std::set<QString> walkEntriesIn(const QString& path)
{
    std::set<QString> out;
    // A link is followed: its journals lie beside the file it leads to, as SQLite keeps them.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return out;
    const QString file = QFileInfo(path).canonicalFilePath();
    QTemporaryDir copy;
    const QString to = copy.filePath(QStringLiteral("db"));
    if (!QFile::copy(file, to))
        return out;
    for (const char* e : {"-journal", "-wal"})
        if (QFileInfo(file + QLatin1String(e)).isFile())
            QFile::copy(file + QLatin1String(e), to + QLatin1String(e));
    const QString connection = QStringLiteral("walk read ") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(to);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT v FROM walk_mark")))
                while (q.next())
                    out.insert(q.value(0).toString());
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return out;
}

// Where each entry of the engineer's is: token -> the files (working or kept) that hold it.
std::map<QString, QStringList> walkWhereEntriesAre()
{
    std::map<QString, QStringList> out;
    for (const QString& name : basDB::MasterDBFiles()) {
        QStringList files{basDB::MasterDBPath(name)};
        for (const QString& k : basDB::KeptCopies(basDB::WorkFolder(), name))
            files << k;
        // A take-over killed in its commit keeps the working file in its folder until the next
        // start finishes it (and names the kept copy it then makes).
        files << masterfolder::StageFolder() + name + QStringLiteral(".before");
        for (const QString& f : files)
            for (const QString& t : walkEntriesIn(f))
                out[t] << f;
    }
    return out;
}

// ---- the program's actions ------------------------------------------------------------------------

struct WalkStart {
    QString told;    // every notice, as the engineer reads it
    bool served = false;
};

// A start: a take-over left by a killed program finished, the databases repaired, what it did
// told (`tells`: the notice shown, or the start killed before it).
WalkStart walkStart(bool tells)
{
    WalkStart s;
    shell::RepairTelling telling;
    std::vector<shell::RebuiltDatabase> rebuilt;
    QStringList refused;
    std::vector<shell::UnprovidedFile> unprovided;
    QStringList notices;
    QStringList failed;
    {
        const appfolder::FillLock filling(appfolder::appPath());
        s.told += shell::MasterTakeOver::FinishLeftTakeOver(&telling);
        failed = shell::ProvisionMasterFiles(16, &rebuilt, &refused, &unprovided, &notices, &telling);
    }
    s.told += refused.join(QLatin1Char('\n')) + notices.join(QLatin1Char('\n'));
    if (!rebuilt.empty())
        s.told += shell::RebuiltDatabasesText(rebuilt);
    if (!unprovided.empty())
        s.told += shell::UnprovidedFilesText(unprovided);
    s.served = refused.isEmpty() && unprovided.empty();
    if (tells)
        shell::ForgetToldRepair(telling);
    return s;
}

QString walkToldText(const msg::ScriptedMessages& messages)
{
    QString out;
    for (const msg::Request& r : messages.calls())
        out += r.text + QLatin1Char('\n');
    return out;
}

// A start's first filling of an empty program folder.
void walkFirstStart()
{
    QStringList failed;
    ASSERT_TRUE(basDB::EnsureDefaultDatabases(&failed));
    const WalkStart s = walkStart(true);
    ASSERT_TRUE(s.served) << s.told.toStdString();
}

class MasterWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        appfolder::setAppPath(dir.path() + QStringLiteral("/"));
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
    }
    void TearDown() override
    {
        savefile::testing::setBeforeReplace(nullptr);
        appfolder::setAppPath({});
        appfolder::setAssetsPath({});
    }
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
};

} // namespace

// 初期状態に戻す killed at each of its writes: the next start finishes it from its record and tells
// it, naming each kept copy; the working set is the defaults, never half of each, and every
// entry of the engineer's is in a kept copy named to the engineer.
TEST_F(MasterWalk, AResetKilledAtEachWriteIsFinishedAndToldByTheNextStart)
{
  for (const bool nameMissing : {false, true}) {
    SCOPED_TRACE(nameMissing ? "dbNAME missing" : "all four there");
    bool reachedTheEnd = false;
    for (int at = 1; at < 80 && !reachedTheEnd; ++at) {
        SCOPED_TRACE(QStringLiteral("killed at write %1").arg(at).toStdString());
        QDir(basDB::WorkFolder()).removeRecursively();
        walkFirstStart();
        QStringList entered;
        for (const QString& name : basDB::MasterDBFiles()) {
            ASSERT_TRUE(walkEnter(name, QStringLiteral("mine-") + name));
            entered << name;
        }
        if (nameMissing) {
            ASSERT_TRUE(QFile::remove(basDB::MasterDBPath(basDB::kNameFile)));
            entered.removeAll(basDB::kNameFile);
        }
        Ostrel16::FakeAncCalc engine;
        shell::MasterTakeOver t(engine);
        messages.clear();
        messages.queue(msg::vbYes);
        const bool killed = walkKilledAt(at, [&t] { t.ResetToDefault(); });
        reachedTheEnd = !killed;
        const QString resetSaid = walkToldText(messages);
        const WalkStart next = walkStart(true);
        EXPECT_TRUE(next.served) << next.told.toStdString();
        const QString told = resetSaid + next.told;
        const std::map<QString, QStringList> where = walkWhereEntriesAre();
        // Every database is its default or still the engineer's whole: after a kill, the next
        // start has put back every one the reset had begun.
        int putBack = 0;
        for (const QString& name : entered) {
            const QString token = QStringLiteral("mine-") + name;
            ASSERT_EQ(where.count(token), 1u) << token.toStdString() << " is lost";
            const QStringList files = where.at(token);
            for (const QString& f : files) {
                if (f != basDB::MasterDBPath(name)) {
                    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(f))) << f.toStdString() << " is not named:\n" << told.toStdString();
                }
            }
            if (!files.contains(basDB::MasterDBPath(name)))
                ++putBack;
        }
        // A reset that wrote its record goes through: all or none.
        EXPECT_TRUE(putBack == 0 || putBack == entered.size()) << putBack << " put back:\n" << told.toStdString();
        for (const QString& name : basDB::MasterDBFiles())
            EXPECT_TRUE(QFileInfo(basDB::MasterDBPath(name)).isFile()) << name.toStdString();
        if (killed && putBack == 4) {
            EXPECT_TRUE(next.told.contains(QStringLiteral("「初期状態に戻す」で既定のデータに戻しました"))) << next.told.toStdString();
        }
        if (!nameMissing) {
            EXPECT_FALSE(next.told.contains(QStringLiteral("ファイルがありませんでした。"))) << next.told.toStdString();
        }
        // The record goes once told.
        EXPECT_FALSE(QFileInfo::exists(basDB::WorkFolder() + QStringLiteral(".telvor-rebuild")));
        EXPECT_TRUE(QDir(basDB::WorkFolder()).entryList({QStringLiteral(".telvor-rebuild.refused-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
    EXPECT_TRUE(reachedTheEnd);
  }
}

// The menu's restore of the three tendon databases killed at each write: the next start finishes
// it as a restore (never the missing dbTMST's rule, which would also take dbAncKensaku back).
TEST_F(MasterWalk, ATendonRestoreKilledAtEachWriteLeavesDbAncKensakuAndIsFinished)
{
    const QStringList three = {basDB::kTmstFile, basDB::kTendonFile, basDB::kNameFile};
    bool reachedTheEnd = false;
    for (int at = 1; at < 80 && !reachedTheEnd; ++at) {
        SCOPED_TRACE(QStringLiteral("killed at write %1").arg(at).toStdString());
        QDir(basDB::WorkFolder()).removeRecursively();
        walkFirstStart();
        for (const QString& name : basDB::MasterDBFiles())
            ASSERT_TRUE(walkEnter(name, QStringLiteral("mine-") + name));
        const bool killed = walkKilledAt(at, [&three] {
            shell::RepairTelling telling;
            {
                const appfolder::FillLock filling(appfolder::appPath());
                masterfolder::PutBackDefaultsRecorded(three, masterfolder::repairnote::Action::Restore, telling);
            }
            masterfolder::ForgetToldNote(telling);
        });
        reachedTheEnd = !killed;
        const WalkStart next = walkStart(true);
        EXPECT_TRUE(next.served) << next.told.toStdString();
        const std::map<QString, QStringList> where = walkWhereEntriesAre();
        const QString kensaku = QStringLiteral("mine-") + basDB::kKensakuFile;
        ASSERT_EQ(where.count(kensaku), 1u);
        EXPECT_EQ(where.at(kensaku), QStringList{basDB::MasterDBPath(basDB::kKensakuFile)}) << next.told.toStdString();
        int putBack = 0;
        for (const QString& name : three) {
            const QString token = QStringLiteral("mine-") + name;
            ASSERT_EQ(where.count(token), 1u) << token.toStdString() << " is lost";
            if (!where.at(token).contains(basDB::MasterDBPath(name)))
                ++putBack;
        }
        EXPECT_TRUE(putBack == 0 || putBack == 3) << putBack << " of three put back:\n" << next.told.toStdString();
    }
    EXPECT_TRUE(reachedTheEnd);
}

// What stops a reset before its first change (a FIFO under a default's journal) changes
// nothing and is named under the reset's own title. A reset stopped at the third database (its
// ready default gone at the instant it is renamed in, as no full disk can do any more: the
// defaults are made ready before the first database is touched, and put in by renames) leaves
// that database as it was under its working name, its kept name taken back, and names the
// databases put back with their kept copies and those left as they were; the next start has
// nothing to finish.
namespace {
void walkLoseTendonDefault(const QString& target)
{
    if (!target.endsWith(QStringLiteral("AncDB00/") + basDB::kTendonFile))
        return;
    const QDir dir(QFileInfo(target).absolutePath());
    for (const QString& n : dir.entryList({basDB::kTendonFile + QStringLiteral(".telvor-save-*")}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(n));
}
} // namespace

TEST_F(MasterWalk, AResetStoppedHalfWaySaysWhichDatabasesWentBackAndWhereTheFilesAre)
{
    walkFirstStart();
    for (const QString& name : basDB::MasterDBFiles())
        ASSERT_TRUE(walkEnter(name, QStringLiteral("mine-") + name));
    Ostrel16::FakeAncCalc engine;
    shell::MasterTakeOver t(engine);

    const QString fifo = basDB::DefaultFolder() + basDB::kTendonFile + QStringLiteral("-journal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    messages.queue(msg::vbYes);
    EXPECT_FALSE(t.ResetToDefault());
    QString said = messages.calls().back().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("初期状態に戻せませんでした。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(fifo))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("どれも元のままです"))) << said.toStdString();
    for (const QString& name : basDB::MasterDBFiles())
        EXPECT_EQ(walkWhereEntriesAre().at(QStringLiteral("mine-") + name), QStringList{basDB::MasterDBPath(name)});
    QFile::remove(fifo);

    messages.clear();
    messages.queue(msg::vbYes);
    savefile::testing::setBeforeReplace(&walkLoseTendonDefault);
    EXPECT_FALSE(t.ResetToDefault());
    savefile::testing::setBeforeReplace(nullptr);
    said = messages.calls().back().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("初期状態に戻せませんでした。"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("取り込みに失敗しました。"))) << said.toStdString();
    const std::map<QString, QStringList> where = walkWhereEntriesAre();
    for (const QString& name : basDB::MasterDBFiles()) {
        const QStringList files = where.at(QStringLiteral("mine-") + name);
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(files[0]))) << files[0].toStdString() << "\n" << said.toStdString();
    }
    EXPECT_EQ(where.at(QStringLiteral("mine-") + basDB::kTendonFile), QStringList{basDB::MasterDBPath(basDB::kTendonFile)});
    EXPECT_EQ(where.at(QStringLiteral("mine-") + basDB::kTmstFile), QStringList{basDB::MasterDBPath(basDB::kTmstFile)});
    EXPECT_FALSE(said.contains(QStringLiteral("次の起動で既定のデータを置きます"))) << said.toStdString();
    EXPECT_TRUE(basDB::KeptCopies(basDB::WorkFolder(), basDB::kTendonFile).isEmpty());
    const WalkStart next = walkStart(true);
    EXPECT_TRUE(next.served) << next.told.toStdString();
    EXPECT_EQ(walkWhereEntriesAre().at(QStringLiteral("mine-") + basDB::kTendonFile), QStringList{basDB::MasterDBPath(basDB::kTendonFile)});
    EXPECT_FALSE(QFileInfo::exists(basDB::WorkFolder() + QStringLiteral(".telvor-rebuild")));
}

// A repair whose notice was never shown (the start killed before OK), and one of its files
// changed since (its kept copy put back under the working name, as the notice would have said):
// the next start tells that repair, names the kept copies that are still there and what
// changed, and sets nothing aside as another hand's.
TEST_F(MasterWalk, ARepairNeverToldIsToldWithWhatChangedSince)
{
    walkFirstStart();
    for (const QString& name : basDB::MasterDBFiles())
        ASSERT_TRUE(walkEnter(name, QStringLiteral("mine-") + name));
    QFile::remove(basDB::MasterDBPath(basDB::kTmstFile));
    const WalkStart killed = walkStart(false);
    ASSERT_TRUE(QFileInfo::exists(basDB::WorkFolder() + QStringLiteral(".telvor-rebuild")));
    const QStringList keptName = basDB::KeptCopies(basDB::WorkFolder(), basDB::kNameFile);
    const QStringList keptTendon = basDB::KeptCopies(basDB::WorkFolder(), basDB::kTendonFile);
    ASSERT_EQ(keptName.size(), 1);
    ASSERT_EQ(keptTendon.size(), 1);
    // The engineer puts dbNAME's copy back.
    ASSERT_TRUE(QFile::remove(basDB::MasterDBPath(basDB::kNameFile)));
    ASSERT_TRUE(QFile::rename(keptName[0], basDB::MasterDBPath(basDB::kNameFile)));
    const WalkStart next = walkStart(true);
    EXPECT_TRUE(next.served) << next.told.toStdString();
    EXPECT_FALSE(next.told.contains(QStringLiteral("このプログラムが書いた修復の記録ではない"))) << next.told.toStdString();
    EXPECT_TRUE(next.told.contains(QDir::toNativeSeparators(keptTendon[0]))) << next.told.toStdString();
    EXPECT_TRUE(next.told.contains(QStringLiteral("その後"))) << next.told.toStdString();
    EXPECT_FALSE(QFileInfo::exists(basDB::WorkFolder() + QStringLiteral(".telvor-rebuild")));
    // Nothing was set aside.
    EXPECT_TRUE(QDir(basDB::WorkFolder()).entryList({QStringLiteral(".telvor-rebuild.refused-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    const std::map<QString, QStringList> where = walkWhereEntriesAre();
    EXPECT_EQ(where.at(QStringLiteral("mine-") + basDB::kNameFile), QStringList{basDB::MasterDBPath(basDB::kNameFile)});
}

// What a start tells after a take-over's record is what the folder holds: a record of another
// hand that matches by digest and puts the defaults in place is not told as the engineer's data
// taken over; a done record whose working set is not the one it says it left is not told as a
// finished take-over; a staging record that names dbTENDON as being made does not remove a copy
// of the engineer's dbTENDON in the folder, which it never recorded.
TEST_F(MasterWalk, AStartTellsWhatTheFolderHoldsAfterATakeOversRecord)
{
    const QString stage = basDB::WorkFolder() + QStringLiteral(".takeover/");
    const QStringList order{basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile, basDB::kTmstFile};
    const auto recordLine = [](const char* word, const QString& name, const QString& path) {
        const QByteArray bytes = readFile(path);
        return QByteArray(word) + ' ' + name.toUtf8() + ' ' + QByteArray::number(bytes.size()) + ' '
            + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n';
    };
    enum class Make { CommitOfTheDefaults, DoneOverTheEngineers, StagingBesideACopy };
    for (const Make make : {Make::CommitOfTheDefaults, Make::DoneOverTheEngineers, Make::StagingBesideACopy}) {
        SCOPED_TRACE(static_cast<int>(make));
        QDir(basDB::WorkFolder()).removeRecursively();
        walkFirstStart();
        for (const QString& name : basDB::MasterDBFiles())
            ASSERT_TRUE(walkEnter(name, QStringLiteral("mine-") + name));
        ASSERT_TRUE(QDir().mkpath(stage));
        QByteArray plan = "TELVOR change 1\nkind take-over\n";
        switch (make) {
        case Make::CommitOfTheDefaults:
            plan += "state commit\n";
            for (const QString& f : order) {
                ASSERT_TRUE(QFile::copy(basDB::DefaultFolder() + f, stage + f));
                plan += "existed " + f.toUtf8() + " 1\n";
            }
            for (const QString& f : order)
                plan += recordLine("staged", f, stage + f) + recordLine("kept", f + QStringLiteral(".before"), basDB::MasterDBPath(f));
            break;
        case Make::DoneOverTheEngineers:
            plan += "state done\nuntold commit\n";
            for (const QString& f : order)
                plan += "existed " + f.toUtf8() + " 1\n" + recordLine("staged", f, basDB::DefaultFolder() + f)
                    + recordLine("kept", f + QStringLiteral(".before"), basDB::MasterDBPath(f));
            break;
        case Make::StagingBesideACopy:
            plan += "state staging\nmaking " + basDB::kTendonFile.toUtf8() + '\n';
            ASSERT_TRUE(QFile::copy(basDB::MasterDBPath(basDB::kTendonFile), stage + basDB::kTendonFile));
            break;
        }
        writeFile(stage + QStringLiteral("plan"), plan);
        const WalkStart next = walkStart(true);
        EXPECT_TRUE(next.served) << next.told.toStdString();
        EXPECT_FALSE(next.told.contains(QStringLiteral("すべて取り込んだデータです"))) << next.told.toStdString();
        const std::map<QString, QStringList> where = walkWhereEntriesAre();
        for (const QString& name : basDB::MasterDBFiles())
            ASSERT_EQ(where.count(QStringLiteral("mine-") + name), 1u) << name.toStdString();
        switch (make) {
        case Make::CommitOfTheDefaults:
            EXPECT_TRUE(next.told.contains(QStringLiteral("既定のデータと同じです"))) << next.told.toStdString();
            for (const QString& name : basDB::MasterDBFiles())
                EXPECT_TRUE(next.told.contains(QDir::toNativeSeparators(where.at(QStringLiteral("mine-") + name)[0])));
            break;
        case Make::DoneOverTheEngineers:
            EXPECT_TRUE(next.told.contains(QStringLiteral("その記録が置いたものではありません"))) << next.told.toStdString();
            for (const QString& name : basDB::MasterDBFiles())
                EXPECT_EQ(where.at(QStringLiteral("mine-") + name), QStringList{basDB::MasterDBPath(name)});
            break;
        case Make::StagingBesideACopy:
            EXPECT_EQ(walkEntriesIn(stage + basDB::kTendonFile), std::set<QString>{QStringLiteral("mine-") + basDB::kTendonFile});
            EXPECT_TRUE(next.told.contains(basDB::kTendonFile)) << next.told.toStdString();
            break;
        }
        QDir(stage).removeRecursively();
    }
}

// ---- the walk ---------------------------------------------------------------------------------------

namespace {

enum class WalkStep {
    Start,
    StartUntold,
    Reset,
    Restore,
    TakeOver,
    Enter,
    RemoveTmst,
    EmptyJournal,
    Clutter,
    HotJournal,
    WalEntry,
    LinkElsewhere,
    ForeignRecord,
    CountAtTop,
    EarlierCopies,
    Count
};

const char* walkStepName(WalkStep s)
{
    switch (s) {
    case WalkStep::Start: return "start";
    case WalkStep::StartUntold: return "start killed before its notice";
    case WalkStep::Reset: return "reset";
    case WalkStep::Restore: return "tendon restore";
    case WalkStep::TakeOver: return "take-over";
    case WalkStep::Enter: return "an entry of the engineer's";
    case WalkStep::RemoveTmst: return "dbTMST removed";
    case WalkStep::EmptyJournal: return "an empty journal left";
    case WalkStep::Clutter: return "a folder and a FIFO under names like kept copies";
    case WalkStep::HotJournal: return "a hot journal of an uncommitted change";
    case WalkStep::WalEntry: return "an entry committed into a WAL";
    case WalkStep::LinkElsewhere: return "a database moved elsewhere, a link in its place";
    case WalkStep::ForeignRecord: return "a record of another hand";
    case WalkStep::CountAtTop: return "the count of kept copies at its top";
    case WalkStep::EarlierCopies: return "an earlier version's numbered copies, without the count";
    case WalkStep::Count: break;
    }
    return "";
}

// One walk of `steps` steps from `seed`: a folder filled by a first start (with an older
// installation's files beside it for the take-over), then random steps, each killed at a
// random write or not. After each step every entry of the engineer's is in a working file or a
// kept copy; after each start that was not killed, every kept copy holding one that is in no
// working file has been named in what was told since it was made, and the start served or
// said why not.
void walkOneSeed(unsigned seed, int steps, msg::ScriptedMessages& messages)
{
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    walkFirstStart();
    // An older installation's files: the defaults with an entry of their own.
    for (const QString& name : basDB::MasterDBFiles()) {
        QFile::copy(basDB::DefaultFolder() + name, basDB::DataFolder() + name);
        walkRun(basDB::DataFolder() + name, {QStringLiteral("CREATE TABLE walk_mark (v TEXT)"),
                                             QStringLiteral("INSERT INTO walk_mark VALUES ('older-%1')").arg(name)});
    }
    QString toldSinceServed;
    int entries = 0;
    std::set<QString> everWorking; // the entries that were in a working file at some step
    // A program killed (or a start killed before its notice) is followed by a start: the
    // program's actions run only in a program that started.
    bool mustStart = false;
    for (int i = 0; i < steps; ++i) {
        WalkStep step = static_cast<WalkStep>(pick(static_cast<int>(WalkStep::Count)));
        if (mustStart && step != WalkStep::StartUntold)
            step = WalkStep::Start;
        const int killAt = pick(3) == 0 ? 0 : 1 + pick(25);
        const std::map<QString, QStringList> before = walkWhereEntriesAre();
        for (const auto& [token, files] : before)
            for (const QString& f : files)
                if (basDB::MasterDBFiles().contains(QFileInfo(f).fileName()) && QFileInfo(f).path() + QLatin1Char('/') == basDB::WorkFolder())
                    everWorking.insert(token);
        SCOPED_TRACE(QStringLiteral("seed %1, step %2: %3, killed at write %4").arg(seed).arg(i).arg(QLatin1String(walkStepName(step))).arg(killAt).toStdString());
        messages.clear();
        messages.queue(msg::vbYes);
        WalkStart start;
        bool killed = false;
        switch (step) {
        case WalkStep::Start:
        case WalkStep::StartUntold:
            killed = walkKilledAt(killAt, [&start, step] { start = walkStart(step == WalkStep::Start); });
            break;
        case WalkStep::Reset:
            killed = walkKilledAt(killAt, [] {
                Ostrel16::FakeAncCalc engine;
                shell::MasterTakeOver(engine).ResetToDefault();
            });
            break;
        case WalkStep::Restore:
            killed = walkKilledAt(killAt, [] {
                shell::RepairTelling telling;
                masterfolder::DefaultsPutBack done;
                {
                    const appfolder::FillLock filling(appfolder::appPath());
                    done = masterfolder::PutBackDefaultsRecorded({basDB::kTmstFile, basDB::kTendonFile, basDB::kNameFile},
                                                                 masterfolder::repairnote::Action::Restore, telling);
                }
                msg::MsgBox(done.failedFile + done.failure + masterfolder::DefaultsPutBackText(done));
                masterfolder::ForgetToldNote(telling);
            });
            break;
        case WalkStep::TakeOver:
            killed = walkKilledAt(killAt, [] {
                Ostrel16::FakeAncCalc engine;
                shell::MasterTakeOver(engine).TakeOver();
            });
            break;
        case WalkStep::Enter: {
            const QString name = basDB::MasterDBFiles()[pick(4)];
            if (QFileInfo(basDB::MasterDBPath(name)).isFile() && basDB::CheckDatabase(basDB::MasterDBPath(name), name) == basDB::DatabaseState::Usable)
                walkEnter(name, QStringLiteral("entry-%1").arg(++entries));
            break;
        }
        case WalkStep::RemoveTmst:
            // The engineer removes dbTMST (its entries with it).
            QFile::remove(basDB::MasterDBPath(basDB::kTmstFile));
            break;
        case WalkStep::EmptyJournal: {
            const QString name = basDB::MasterDBFiles()[pick(4)];
            if (QFileInfo(basDB::MasterDBPath(name)).isFile() && !QFileInfo::exists(basDB::MasterDBPath(name) + QStringLiteral("-journal")))
                writeFile(basDB::MasterDBPath(name) + QStringLiteral("-journal"), QByteArray());
            break;
        }
        case WalkStep::Clutter: {
            const QString name = basDB::MasterDBFiles()[pick(4)];
            QDir().mkpath(basDB::MasterDBPath(name) + QStringLiteral(".replaced-999999999-20270101T000000Z"));
            ::mkfifo(QFile::encodeName(basDB::MasterDBPath(name) + QStringLiteral(".damaged-000777-20261201T000000Z")).constData(), 0600);
            break;
        }
        case WalkStep::HotJournal: {
            const QString path = basDB::MasterDBPath(basDB::MasterDBFiles()[pick(4)]);
            if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && !QFileInfo::exists(path + QStringLiteral("-journal"))
                && !QFileInfo::exists(path + QStringLiteral("-wal")))
                testsupport::leaveHotJournal(path, {});
            break;
        }
        case WalkStep::WalEntry: {
            const QString name = basDB::MasterDBFiles()[pick(4)];
            const QString path = basDB::MasterDBPath(name);
            if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && !QFileInfo::exists(path + QStringLiteral("-journal"))
                && !QFileInfo::exists(path + QStringLiteral("-wal"))
                && basDB::CheckDatabase(path, name) == basDB::DatabaseState::Usable
                && walkRun(path, {QStringLiteral("CREATE TABLE IF NOT EXISTS walk_mark (v TEXT)")}))
                testsupport::leaveCommittedWal(path, QStringLiteral("INSERT INTO walk_mark VALUES ('wal-%1')").arg(++entries));
            break;
        }
        case WalkStep::LinkElsewhere: {
            const QString path = basDB::MasterDBPath(basDB::MasterDBFiles()[pick(4)]);
            const QString elsewhere = appfolder::appPath() + QStringLiteral("elsewhere-%1/").arg(i);
            if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && QDir().mkpath(elsewhere)) {
                const QString to = elsewhere + QFileInfo(path).fileName();
                for (const char* e : {"", "-journal", "-wal", "-shm"})
                    if (QFileInfo::exists(path + QLatin1String(e)))
                        QFile::rename(path + QLatin1String(e), to + QLatin1String(e));
                QFile::link(to, path);
            }
            break;
        }
        case WalkStep::ForeignRecord: {
            const QString record = basDB::WorkFolder() + QStringLiteral(".telvor-rebuild");
            if (!QFileInfo::exists(record))
                writeFile(record, pick(2) ? QByteArray("TELVOR change 1\nkind reset\nfirst 0\nfile dbTMST.sqlite reset 0\n")
                                          : QByteArray("{\"form\": \"another hand's\"}"));
            break;
        }
        case WalkStep::CountAtTop:
            writeFile(basDB::WorkFolder() + QStringLiteral(".telvor-kept-count"), "TELVOR kept copies 1\n999999999\n");
            break;
        case WalkStep::EarlierCopies: {
            // An earlier version numbered its copies from the files and kept no count: copies of
            // the working dbTENDON with an entry each, numbered 1 to 3.
            const QString path = basDB::MasterDBPath(basDB::kTendonFile);
            if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink() || QFileInfo::exists(path + QStringLiteral("-journal"))
                || QFileInfo::exists(path + QStringLiteral("-wal")) || basDB::CheckDatabase(path, basDB::kTendonFile) != basDB::DatabaseState::Usable)
                break;
            QFile::remove(basDB::WorkFolder() + QStringLiteral(".telvor-kept-count"));
            for (int n = 1; n <= 3; ++n) {
                const QString copy = path + QStringLiteral(".replaced-%1-202612%2T000000Z").arg(n, 6, 10, QLatin1Char('0')).arg(11 + n);
                if (QFileInfo::exists(copy) || !QFile::copy(path, copy))
                    continue;
                walkRun(copy, {QStringLiteral("CREATE TABLE IF NOT EXISTS walk_mark (v TEXT)"),
                               QStringLiteral("INSERT INTO walk_mark VALUES ('earlier-%1')").arg(++entries)});
            }
            break;
        }
        case WalkStep::Count: break;
        }
        mustStart = killed || step == WalkStep::StartUntold;
        if (qEnvironmentVariableIsSet("TELVOR_WALK_VERBOSE"))
            std::fprintf(stderr, "step %d: %s, kill at %d%s\n%s\n", i, walkStepName(step), killAt, killed ? " (killed)" : "",
                         (walkToldText(messages) + start.told).toUtf8().constData());
        if (qEnvironmentVariableIsSet("TELVOR_WALK_VERBOSE")) {
            std::fprintf(stderr, "%s\n", readFile(basDB::WorkFolder() + QStringLiteral(".telvor-rebuild")).constData());
            for (const QFileInfo& f : QDir(basDB::WorkFolder()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                std::fprintf(stderr, "  %s %lld%s\n", f.fileName().toUtf8().constData(), f.size(), f.isSymLink() ? " link" : "");
        }
        toldSinceServed += walkToldText(messages) + start.told;
        const std::map<QString, QStringList> after = walkWhereEntriesAre();
        // Nothing the engineer had is lost by a step of the program (the engineer's own removal
        // of dbTMST takes its entries with it).
        if (step != WalkStep::RemoveTmst) {
            for (const auto& [token, files] : before) {
                EXPECT_EQ(after.count(token), 1u) << token.toStdString() << " was in " << files.join(QLatin1Char(',')).toStdString()
                                                   << "\n" << toldSinceServed.toStdString();
            }
        }
        // After a start that went to its end, every entry that is in no working file is in a
        // kept copy named to the engineer.
        if ((step == WalkStep::Start) && !killed) {
            EXPECT_TRUE(start.served || !start.told.isEmpty());
            for (const auto& [token, files] : after) {
                // Copies the program did not make (an earlier version's) are the engineer's to
                // know: only what was in a working file must be named where it is now.
                if (!everWorking.count(token))
                    continue;
                bool working = false;
                for (const QString& f : files)
                    working = working || basDB::MasterDBFiles().contains(QFileInfo(f).fileName());
                if (working)
                    continue;
                // Named by its path, or, in the take-over's folder, by its name with the folder.
                bool named = false;
                for (const QString& f : files)
                    named = named || toldSinceServed.contains(QDir::toNativeSeparators(f))
                        || (f.startsWith(masterfolder::StageFolder()) && toldSinceServed.contains(QFileInfo(f).fileName())
                            && toldSinceServed.contains(QDir::toNativeSeparators(masterfolder::StageFolder())));
                EXPECT_TRUE(named) << token.toStdString() << " is only in " << files.join(QLatin1Char(',')).toStdString()
                                   << ", never named:\n" << toldSinceServed.toStdString();
            }
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace

TEST_F(MasterWalk, ASeededWalkOfStartsResetsRestoresAndTakeOversLosesNothingAndTellsWhatIs)
{
    const int steps = qEnvironmentVariableIsSet("TELVOR_WALK_STEPS") ? qEnvironmentVariableIntValue("TELVOR_WALK_STEPS") : 30;
    if (qEnvironmentVariableIsSet("TELVOR_WALK_SEED")) {
        walkOneSeed(static_cast<unsigned>(qEnvironmentVariableIntValue("TELVOR_WALK_SEED")), steps, messages);
        return;
    }
    for (unsigned seed : {1u, 2u, 3u}) {
        QDir(appfolder::appPath()).removeRecursively();
        QDir().mkpath(appfolder::appPath());
        walkOneSeed(seed, steps, messages);
        if (HasFailure())
            return;
    }
}
