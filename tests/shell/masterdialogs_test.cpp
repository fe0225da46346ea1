// The logic of the two master-data dialogs on the shipped databases in a program folder of
// their own: the tendon selection (pre-selection from the caller's text, the cascade of
// choices, the reply) and the take-over of an older folder's databases or of the defaults.
#include "fakes/fakeanccalc.h"
#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "platform/boundedfile.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "shell/mastertakeover.h"
#include "shell/tendonselect.h"
#include "fifoguard.h"
#include "fillholder.h"
#include "hotjournal.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class MasterFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        appfolder::setAppPath(dir.path() + QStringLiteral("/"));
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
        QStringList failed;
        ASSERT_TRUE(basDB::EnsureDefaultDatabases(&failed));
    }
    void TearDown() override
    {
        appfolder::setAppPath({});
        appfolder::setAssetsPath({});
    }
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    basDB::TendonDB db;
};

const QString kStrand = QStringLiteral("PC鋼より線");
const QString kTemporary = QStringLiteral("仮設アンカー（簡易防食）");
const QString kSmall = QStringLiteral("永久アンカー（小径より線・引張型）");

} // namespace

TEST(TendonText, TheCallersTextIsSplitAtItsCommas)
{
    struct Case {
        QString text;
        GivenTendon expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral(" A , B , C , D , 1 , 2 , "), {"A", "B", "C", "D"}},
        {QStringLiteral("A,B,C,D"), {"A", "B", "C", ""}}, // no comma after the name
        {QStringLiteral("A,B,,D,"), {"A", "B", "", "D"}},
        {QString(), {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        const GivenTendon g = ParseGivenTendon(c.text);
        EXPECT_EQ(g.Kind, c.expected.Kind) << c.text.toStdString();
        EXPECT_EQ(g.Method, c.expected.Method);
        EXPECT_EQ(g.Standard, c.expected.Standard);
        EXPECT_EQ(g.Name, c.expected.Name);
    }
    QString t = QStringLiteral("no comma");
    EXPECT_TRUE(GetCsvItem(t).isEmpty());
    EXPECT_EQ(t, QStringLiteral("no comma"));
}

TEST_F(MasterFolder, AGivenTendonIsSelectedWithItsValuesAndConfirmedAsOneText)
{
    TendonSelection sel(db);
    sel.Load(ParseGivenTendon(kStrand + "," + kTemporary + ",φ15.2,2S15.2,"));
    ASSERT_GE(sel.TendonIndex, 0);
    EXPECT_EQ(sel.Kinds[static_cast<size_t>(sel.KindIndex)].Text, kStrand);
    EXPECT_EQ(sel.Standards[static_cast<size_t>(sel.StandardIndex)].Text, QStringLiteral("φ15.2"));
    EXPECT_EQ(sel.ExtraText, QStringLiteral("1000"));
    EXPECT_EQ(sel.DrillText, QStringLiteral("115"));
    EXPECT_EQ(sel.Confirm(), kStrand + " , " + kTemporary + " , φ15.2 , 2S15.2 , 1000 , 95.5 , 522000 , 444000 , 115 , ");
    // Without the comma after the name no tendon is selected.
    TendonSelection bare(db);
    bare.Load(ParseGivenTendon(kStrand + "," + kTemporary + ",φ15.2,2S15.2"));
    EXPECT_EQ(bare.TendonIndex, -1);
    EXPECT_TRUE(bare.ExtraText.isEmpty());
}

TEST_F(MasterFolder, AMethodWithOneStandardListsEveryTendonAndRepliesWithAnEmptyStandard)
{
    TendonSelection sel(db);
    sel.Load({});
    EXPECT_EQ(sel.Kinds.size(), 5u);
    sel.ChooseKind(0);
    int small = -1;
    for (size_t i = 0; i < sel.Methods.size(); ++i)
        if (sel.Methods[i].Text == kSmall)
            small = static_cast<int>(i);
    ASSERT_GE(small, 0);
    sel.ChooseMethod(small);
    EXPECT_FALSE(sel.StandardsEnabled);
    EXPECT_TRUE(sel.Standards.empty());
    ASSERT_FALSE(sel.Tendons.empty());
    sel.ChooseTendon(1);
    EXPECT_EQ(sel.DrillText, QStringLiteral("115"));
    EXPECT_EQ(sel.Confirm(), kStrand + " , " + kSmall + " ,  , 2S9.5 , 1000 , 59.7 , 204000 , 173600 , 115 , ");
}

TEST_F(MasterFolder, AMethodWithSeveralStandardsWaitsForTheStandard)
{
    TendonSelection sel(db);
    sel.Load({});
    sel.ChooseKind(0);
    sel.ChooseMethod(0);
    EXPECT_TRUE(sel.StandardsEnabled);
    EXPECT_EQ(sel.Standards.size(), 2u);
    EXPECT_TRUE(sel.Tendons.empty());
    EXPECT_FALSE(sel.Confirm()); // nothing chosen
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("未選択の箇所があります。選択してください。"));
    sel.ChooseStandard(1);
    EXPECT_FALSE(sel.Tendons.empty());
    sel.ChooseTendon(0);
    EXPECT_FALSE(sel.ExtraText.isEmpty());
    // Another kind empties the later lists and the display.
    sel.ChooseKind(1);
    EXPECT_TRUE(sel.Standards.empty());
    EXPECT_TRUE(sel.Tendons.empty());
    EXPECT_TRUE(sel.ExtraText.isEmpty());
    EXPECT_TRUE(sel.DrillText.isEmpty());
}

TEST_F(MasterFolder, TakeOverWithoutOlderDataCopiesNothingAndSaysWhy)
{
    Ostrel16::FakeAncCalc engine;
    MasterTakeOver t(engine);
    const QByteArray before = readFile(basDB::WorkFolder() + basDB::kTendonFile);
    writeFile(basDB::DataFolder() + basDB::kTendonFile, "older");
    EXPECT_FALSE(t.TakeOver());
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("旧バージョンのデータがありません。"));
    // Only Access files of another installation: the note says they cannot be read.
    writeFile(basDB::DataFolder() + QStringLiteral("dbTMST.mdb"), "access");
    EXPECT_FALSE(t.TakeOver());
    EXPECT_EQ(messages.calls()[1].text, MasterTakeOver::kAccessNote);
    EXPECT_EQ(readFile(basDB::WorkFolder() + basDB::kTendonFile), before);
    EXPECT_EQ(engine.count("LoadMasterDB"), 0);
}

TEST_F(MasterFolder, TakeOverCopiesUpgradesAndReloadsOrPutsTheWorkingSetBack)
{
    // An older folder with the four files.
    for (const QString& name : basDB::MasterDBFiles())
        ASSERT_TRUE(QFile::copy(basDB::DefaultFolder() + name, basDB::DataFolder() + name));
    QFile::remove(basDB::WorkFolder() + basDB::kTmstFile);
    writeFile(basDB::WorkFolder() + basDB::kTmstFile, "working");

    for (bool loads : {false, true}) {
        SCOPED_TRACE(loads);
        Ostrel16::FakeAncCalc engine;
        engine.masterLoaded = loads ? -1 : 0;
        MasterTakeOver t(engine);
        messages.clear();
        messages.queue(msg::vbNo);
        EXPECT_FALSE(t.TakeOver());
        EXPECT_EQ(readFile(basDB::WorkFolder() + basDB::kTmstFile), QByteArray("working"));
        messages.queue(msg::vbYes);
        EXPECT_EQ(t.TakeOver(), loads);
        EXPECT_EQ(messages.calls()[1].text, QStringLiteral("旧バージョンのデータを取り込みます。\r実行してもよろしいですか？"));
        EXPECT_EQ(messages.calls()[1].icon(), msg::vbInformation);
        if (loads) {
            EXPECT_EQ(basDB::GetDBVersion(basDB::WorkFolder() + basDB::kTmstFile), basDB::kDataLevel);
            EXPECT_EQ(engine.count("LoadMasterDB"), 1);
        } else {
            // The engine could not load them: the working set is back and loaded again.
            EXPECT_EQ(readFile(basDB::WorkFolder() + basDB::kTmstFile), QByteArray("working"));
            EXPECT_EQ(engine.count("LoadMasterDB"), 2);
            EXPECT_TRUE(messages.calls().back().text.startsWith(QStringLiteral("取り込みに失敗しました。")));
        }
    }
}

// The working set is never read into memory to be written back: a working file the take-over
// could not know again by its size and digest (here one beyond the largest copy, a sparse file)
// is refused, named, before anything changes; and older files that cannot be brought to the data
// level (a damaged dbTENDON) change nothing of the working set. Nothing of either take-over is
// left beside the working files, and the engine loads nothing.
TEST_F(MasterFolder, ATakeOverThatIsNotKeptLeavesEveryWorkingFileAsItWas)
{
    for (const QString& name : basDB::MasterDBFiles())
        ASSERT_TRUE(QFile::copy(basDB::DefaultFolder() + name, basDB::DataFolder() + name));
    const QString name = basDB::WorkFolder() + basDB::kNameFile;
    {
        QFile big(name);
        ASSERT_TRUE(big.open(QIODevice::ReadWrite));
        ASSERT_TRUE(big.resize(savefile::kMaxCopyBytes + 1));
    }
    Ostrel16::FakeAncCalc engine;
    engine.masterLoaded = 0;
    MasterTakeOver t(engine);
    messages.queue(msg::vbYes);
    EXPECT_FALSE(t.TakeOver());
    EXPECT_EQ(QFileInfo(name).size(), savefile::kMaxCopyBytes + 1);
    EXPECT_EQ(messages.calls().back().text, QStringLiteral("取り込みに失敗しました。\r")
                                                + boundedfile::tooLargeMessage(name, savefile::kMaxCopyBytes)
                                                + QStringLiteral("取り込みませんでした。"));
    EXPECT_FALSE(QFileInfo::exists(MasterTakeOver::StageFolder()));

    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(QFile::copy(basDB::DefaultFolder() + basDB::kNameFile, name));
    std::vector<QByteArray> before;
    for (const QString& f : basDB::MasterDBFiles())
        before.push_back(readFile(basDB::WorkFolder() + f));
    writeFile(basDB::DataFolder() + basDB::kTendonFile, QByteArray(4096, 'x'));
    engine.masterLoaded = -1;
    messages.clear();
    messages.queue(msg::vbYes);
    EXPECT_FALSE(t.TakeOver());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(readFile(basDB::WorkFolder() + basDB::MasterDBFiles()[static_cast<qsizetype>(i)]), before[i]);
    EXPECT_TRUE(messages.calls().back().text.startsWith(QStringLiteral("取り込みに失敗しました。"))) << messages.calls().back().text.toStdString();
    EXPECT_EQ(engine.count("LoadMasterDB"), 0); // neither take-over reached a load
    EXPECT_FALSE(QFileInfo::exists(MasterTakeOver::StageFolder()));
}

TEST_F(MasterFolder, ResetPutsTheDefaultsBackAndReportsAFailedReload)
{
    for (const QString& name : basDB::MasterDBFiles())
        writeFile(basDB::WorkFolder() + name, "edited");
    Ostrel16::FakeAncCalc engine;
    MasterTakeOver t(engine);
    messages.queue(msg::vbNo);
    EXPECT_FALSE(t.ResetToDefault());
    EXPECT_EQ(readFile(basDB::WorkFolder() + basDB::kNameFile), QByteArray("edited"));
    messages.queue(msg::vbYes);
    EXPECT_TRUE(t.ResetToDefault());
    for (const QString& name : basDB::MasterDBFiles())
        EXPECT_EQ(readFile(basDB::WorkFolder() + name), readFile(basDB::DefaultFolder() + name));
    engine.masterLoaded = 0;
    messages.queue(msg::vbYes);
    EXPECT_FALSE(t.ResetToDefault());
    EXPECT_EQ(messages.calls().back().text, QStringLiteral("取り込みに失敗しました。"));
}

namespace {

// The number of tendons named `name` in the dbTENDON file `path`, read as SQLite reads it.
int tendonsNamedIn(const QString& path, const QString& name)
{
    const QString connection = QStringLiteral("tendons named ") + path;
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT count(*) FROM TENDON WHERE TD_NAME = ?"));
            q.addBindValue(name);
            if (q.exec() && q.next())
                n = q.value(0).toInt();
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return n;
}

} // namespace

// The reset never writes over a working file that holds the engineer's bytes: each such file
// (with its WAL) is moved aside to a kept copy of its own, named in the message, and the
// default put in its place as SQLite reads it, whatever lies beside the default: a hot journal
// of an uncommitted change is not in the copy, a change committed into a WAL is. A working file
// that is its default already is not kept, and a second reset keeps nothing.
TEST_F(MasterFolder, ResetKeepsTheEngineersFilesAndCopiesEachDefaultAsSqliteReadsIt)
{
    enum class Beside { Nothing, HotJournal, CommittedWal, EmptyJournal, ZeroedJournal };
    const struct {
        const char* what;
        Beside beside;
    } cases[] = {
        {"a default alone", Beside::Nothing},
        {"a default with a hot journal of an uncommitted change", Beside::HotJournal},
        {"a default in WAL mode with a committed change in its WAL", Beside::CommittedWal},
        // What SQLite's TRUNCATE and PERSIST journal modes leave after a write: no journal to
        // SQLite, and none to the reset.
        {"a default with an empty journal", Beside::EmptyJournal},
        {"a default with a journal whose header is zeroed", Beside::ZeroedJournal},
    };
    const QString tendon = basDB::WorkFolder() + basDB::kTendonFile;
    const QString tmst = basDB::WorkFolder() + basDB::kTmstFile;
    const QString defaultTendon = basDB::DefaultFolder() + basDB::kTendonFile;
    const QByteArray shipped = readFile(defaultTendon);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(defaultTendon, shipped);
        for (const char* e : {"-journal", "-wal", "-shm"})
            QFile::remove(defaultTendon + QLatin1String(e));
        if (c.beside == Beside::HotJournal) {
            ASSERT_TRUE(testsupport::leaveHotJournal(defaultTendon, {QStringLiteral("UPDATE TENDON SET TD_NAME = 'WRONG'")}));
        }
        if (c.beside == Beside::CommittedWal) {
            ASSERT_TRUE(testsupport::leaveCommittedWal(defaultTendon, QStringLiteral("UPDATE TENDON SET TD_NAME = 'COMMITTED'")));
        }
        if (c.beside == Beside::EmptyJournal)
            writeFile(defaultTendon + QStringLiteral("-journal"), QByteArray());
        if (c.beside == Beside::ZeroedJournal)
            writeFile(defaultTendon + QStringLiteral("-journal"), QByteArray(28, '\0') + shipped.left(4096));
        writeFile(tendon, shipped);
        ASSERT_TRUE(testsupport::leaveCommittedWal(tendon, QStringLiteral("UPDATE TENDON SET TD_NAME = 'MINE'")));
        writeFile(tmst, "the engineer's standards");

        Ostrel16::FakeAncCalc engine;
        MasterTakeOver t(engine);
        messages.clear();
        messages.queue(msg::vbYes);
        ASSERT_TRUE(t.ResetToDefault());
        const QStringList keptTendon = basDB::KeptCopies(basDB::WorkFolder(), basDB::kTendonFile);
        const QStringList keptTmst = basDB::KeptCopies(basDB::WorkFolder(), basDB::kTmstFile);
        ASSERT_EQ(keptTendon.size(), 1);
        ASSERT_EQ(keptTmst.size(), 1);
        EXPECT_TRUE(keptTendon[0].contains(QStringLiteral(".replaced-"))) << keptTendon[0].toStdString();
        // Kept with its WAL: the engineer's change is read from the copy.
        EXPECT_GT(tendonsNamedIn(keptTendon[0], QStringLiteral("MINE")), 0);
        EXPECT_EQ(readFile(keptTmst[0]), QByteArray("the engineer's standards"));
        EXPECT_TRUE(basDB::KeptCopies(basDB::WorkFolder(), basDB::kNameFile).isEmpty());
        ASSERT_EQ(messages.calls().size(), 2u);
        const QString said = messages.calls().back().text;
        EXPECT_TRUE(said.startsWith(QStringLiteral("Version 11.02 の初期状態に戻しました。"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(keptTendon[0]))) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(keptTmst[0]))) << said.toStdString();
        // How a kept copy is taken back, where the engineer reads its name.
        EXPECT_TRUE(said.contains(QStringLiteral("このプログラムを閉じてから、いまのファイル"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("を別のフォルダーへ移し"))) << said.toStdString();

        for (const char* e : {"-journal", "-wal"})
            EXPECT_FALSE(QFileInfo::exists(tendon + QLatin1String(e))) << e;
        EXPECT_EQ(tendonsNamedIn(tendon, QStringLiteral("WRONG")), 0);
        EXPECT_EQ(tendonsNamedIn(tendon, QStringLiteral("COMMITTED")) > 0, c.beside == Beside::CommittedWal);
        EXPECT_EQ(engine.count("LoadMasterDB"), 1);

        // The defaults in place are known as such: nothing more is kept, and the message says so.
        messages.clear();
        messages.queue(msg::vbYes);
        ASSERT_TRUE(t.ResetToDefault());
        ASSERT_EQ(messages.calls().size(), 2u);
        EXPECT_EQ(messages.calls().back().text, QStringLiteral("マスターデータベースは、すでに Version 11.02 の初期状態になっています。"
                                                               "変更したファイルはありません。"));
        EXPECT_EQ(basDB::KeptCopies(basDB::WorkFolder(), basDB::kTendonFile), keptTendon);
        for (const QString& k : keptTendon + keptTmst)
            for (const char* e : {"", "-journal", "-wal", "-shm"})
                QFile::remove(k + QLatin1String(e));
    }
}

// Whatever stands in the place of the program's count of kept copies (a folder, a count at its
// top, a text of another form) never stops the reset from keeping the engineer's files: each is
// kept under a free name, named, and the message says why the count was not used and what to
// do; nothing is swept. The count is left as it was.
TEST_F(MasterFolder, AResetKeepsTheEngineersFilesWhateverStandsInThePlaceOfTheCount)
{
    const QString count = basDB::WorkFolder() + QStringLiteral(".telvor-kept-count");
    enum class Count { Folder, AtTop, OtherForm };
    const struct {
        const char* what;
        Count count;
    } cases[] = {{"a folder", Count::Folder}, {"a count at its top", Count::AtTop}, {"a text of another form", Count::OtherForm}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(count).removeRecursively();
        QFile::remove(count);
        for (const QString& name : basDB::MasterDBFiles()) {
            writeFile(basDB::WorkFolder() + name, "edited " + name.toUtf8());
            for (const QString& k : basDB::KeptCopies(basDB::WorkFolder(), name))
                QFile::remove(k);
        }
        QByteArray countBytes;
        switch (c.count) {
        case Count::Folder: ASSERT_TRUE(QDir().mkpath(count)); break;
        case Count::AtTop: countBytes = "TELVOR kept copies 1\n999999999\n"; break;
        case Count::OtherForm: countBytes = "a note of the engineer's\n"; break;
        }
        if (!countBytes.isEmpty())
            writeFile(count, countBytes);
        // An own-like older copy that no count gave: never swept.
        const QString older = basDB::WorkFolder() + basDB::kTendonFile + QStringLiteral(".replaced-000001-20200101T000000Z");
        writeFile(older, "an older copy");
        Ostrel16::FakeAncCalc engine;
        MasterTakeOver t(engine);
        messages.clear();
        messages.queue(msg::vbYes);
        EXPECT_TRUE(t.ResetToDefault());
        const QString said = messages.calls().back().text;
        for (const QString& name : basDB::MasterDBFiles()) {
            EXPECT_EQ(readFile(basDB::WorkFolder() + name), readFile(basDB::DefaultFolder() + name)) << name.toStdString();
            bool kept = false;
            for (const QString& k : basDB::KeptCopies(basDB::WorkFolder(), name))
                if (readFile(k) == "edited " + name.toUtf8()) {
                    kept = true;
                    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(k))) << said.toStdString();
                }
            EXPECT_TRUE(kept) << name.toStdString();
        }
        EXPECT_EQ(readFile(older), QByteArray("an older copy"));
        EXPECT_TRUE(said.contains(QStringLiteral("残したファイルの番号を数えるファイルを使えないため"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(count))) << said.toStdString();
        if (c.count == Count::Folder) {
            EXPECT_TRUE(QFileInfo(count).isDir());
        } else {
            EXPECT_EQ(readFile(count), countBytes);
        }
        EXPECT_EQ(engine.count("LoadMasterDB"), 1);
    }
}

// A reset that cannot put one of the defaults in place (a FIFO under the journal's name of the
// third default) changes nothing: every default is made ready beside its working file before
// the first working file is touched, so no file is moved aside or replaced, no kept copy is
// made, and the message names what stops it. The FIFO is never opened.
TEST_F(MasterFolder, AResetThatCannotPutADefaultInPlaceChangesNothingAndNamesIt)
{
    for (const QString& name : basDB::MasterDBFiles())
        writeFile(basDB::WorkFolder() + name, "edited " + name.toUtf8());
    const QString fifo = basDB::DefaultFolder() + basDB::kTendonFile + QStringLiteral("-journal");
    testsupport::FifoGuard guard(fifo);
    ASSERT_TRUE(guard.made());
    Ostrel16::FakeAncCalc engine;
    MasterTakeOver t(engine);
    messages.queue(msg::vbYes);
    EXPECT_FALSE(t.ResetToDefault());
    EXPECT_FALSE(guard.rescued());
    for (const QString& name : basDB::MasterDBFiles()) {
        EXPECT_EQ(readFile(basDB::WorkFolder() + name), "edited " + name.toUtf8()) << name.toStdString();
        EXPECT_TRUE(basDB::KeptCopies(basDB::WorkFolder(), name).isEmpty()) << name.toStdString();
    }
    // Nothing made ready is left beside the working files.
    const QStringList left = QDir(basDB::WorkFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : left)
        EXPECT_TRUE(basDB::MasterDBFiles().contains(name)) << name.toStdString();
    const QString said = messages.calls().back().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("初期状態に戻せませんでした。\r"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(fifo))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("どれも元のまま"))) << said.toStdString();
}

// The reset and the take-over hold the program folder as a start holds it while it fills it:
// with another start filling the folder, they wait until it has done (the holder writes its
// mark just before it lets go), and their questions stay as they were.
TEST_F(MasterFolder, ResetAndTakeOverWaitForAStartThatFillsTheFolder)
{
    for (const QString& name : basDB::MasterDBFiles())
        ASSERT_TRUE(QFile::copy(basDB::DefaultFolder() + name, basDB::DataFolder() + name));
    Ostrel16::FakeAncCalc engine;
    MasterTakeOver t(engine);
    const QString marker = dir.filePath(QStringLiteral("released"));
    {
        testsupport::FillHolder holder(appfolder::appPath(), marker, 1.5);
        ASSERT_TRUE(holder.held());
        messages.queue(msg::vbYes);
        EXPECT_TRUE(t.ResetToDefault());
        EXPECT_TRUE(QFileInfo::exists(marker)) << "the reset did not wait for the start";
        ASSERT_GE(messages.calls().size(), 2u);
        EXPECT_EQ(messages.calls()[messages.calls().size() - 2].text,
                  QStringLiteral("Version 11.02 の初期状態に戻します。\r実行してもよろしいですか？"));
        EXPECT_EQ(messages.calls().back().text, QStringLiteral("マスターデータベースは、すでに Version 11.02 の初期状態になっています。"
                                                               "変更したファイルはありません。"));
    }
    QFile::remove(marker);
    {
        testsupport::FillHolder holder(appfolder::appPath(), marker, 1.5);
        ASSERT_TRUE(holder.held());
        messages.queue(msg::vbYes);
        EXPECT_TRUE(t.TakeOver());
        EXPECT_TRUE(QFileInfo::exists(marker)) << "the take-over did not wait for the start";
    }
}
