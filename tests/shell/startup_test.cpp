// The program's start: the modes, the order of the engine calls, the window steps through the
// host, the project file of the command line, the settings files, a start that cannot load
// the master databases, the master files of the program folder and the display check.
#include "shell/startup.h"

#include "engines/anchor/anccalc.h"
#include "engines/cost/ancdb.h"
#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "fakes/fakehancalc.h"
#include "masterdb/basdb.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/savefolders.h"
#include "shell/commandline.h"
#include "shell/engineobjects.h"
#include "shell/mastertakeover.h"
#include "shell/provisioning.h"
#include "masterfolder/asidesweep.h"
#include "masterfolder/record.h"
#include "masterfolder/repairnote.h"
#include "shell/settingsfiles.h"
#include "masterfolder/takeoverplan.h"
#include "fifoguard.h"
#include "hotjournal.h"
#include "killedsave.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace shell;
using testsupport::readFile;
using testsupport::writeFile;

namespace repairnote = masterfolder::repairnote;
namespace takeoverplan = masterfolder::takeoverplan;

namespace {

// Plays the window layer and the project-file reader; records every call.
class RecordingHost : public StartupHost {
public:
    QStringList fonts;
    int16_t loadAnswer = -1;
    std::vector<std::string> calls;
    QString loadedPath;
    QString quantityPath;

    QStringList printerFontNames() override { return fonts; }
    void showSplash() override { calls.push_back("splash"); }
    void closeSplash() override { calls.push_back("closeSplash"); }
    void processEvents() override { calls.push_back("events"); }
    void setBusyCursor(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
    void installOutputs() override { calls.push_back("outputs"); }
    void showMainWindow() override { calls.push_back("main"); }
    void startDdeService() override { calls.push_back("dde"); }
    int16_t loadProjectFile(const QString& path) override
    {
        calls.push_back("load");
        loadedPath = path;
        return loadAnswer;
    }
    void readCadQuantityData(const QString& path) override
    {
        calls.push_back("cadData");
        quantityPath = path;
    }
    void openQuantityWindow() override { calls.push_back("quantityWindow"); }
    void recentFileMenuChanged() override { calls.push_back("recent"); }
};

// A program folder, scripted engines, a design and a program state.
class StartupRig {
public:
    StartupRig()
    {
        appfolder::setAppPath(prog());
        appfolder::setAssetsPath(noAssets_.path()); // nothing shipped: only the folder's own files
        d.AncEngine = anc;
        d.HanEngine = han;
        d.CostEngine = cost;
        d.AncMasterDB = db;
        s.RecentFileList = RecentFiles(dir_.filePath(QStringLiteral("config/recent.ini")));
    }
    ~StartupRig()
    {
        ReleaseEngines(d);
        appfolder::setAppPath({});
        appfolder::setAssetsPath({});
    }
    QString prog() const { return dir_.path() + QStringLiteral("/prog/"); }

    std::vector<std::string> ancCalls() const
    {
        std::vector<std::string> names;
        for (const auto& c : anc->calls)
            names.push_back(c.name);
        return names;
    }
    const Ostrel16::FakeAncCalc::Call* ancCall(const std::string& name) const
    {
        for (const auto& c : anc->calls)
            if (c.name == name)
                return &c;
        return nullptr;
    }

    QTemporaryDir dir_;
    QTemporaryDir noAssets_;
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    std::shared_ptr<Ostrel16::FakeGaisanEngine> cost = std::make_shared<Ostrel16::FakeGaisanEngine>();
    std::shared_ptr<Ostrel16::FakeAncDB> db = std::make_shared<Ostrel16::FakeAncDB>();
    Design d;
    ProgramState s;
    RecordingHost host;
};

template <class Calls>
std::vector<std::string> names(const Calls& calls)
{
    std::vector<std::string> list;
    for (const auto& c : calls)
        list.push_back(c.name);
    return list;
}

TEST(Start, NormalStartOpensTheCommandLineFileThenFillsTheMenuAndReadsTheSettings)
{
    StartupRig r;
    writeFile(r.prog() + kTrelInputXmlName, "<old/>");
    r.s.RecentFileList.AddRecentFile(QStringLiteral("/data/earlier.tw16"));
    r.host.fonts = {QStringLiteral("Arial"), QStringLiteral("MT Extra"), QStringLiteral("Times New Roman")};
    const QString path = QStringLiteral("/data/現場#1.tw16");

    ASSERT_TRUE(StartProgram(r.d, r.s, r.host, path));

    EXPECT_FALSE(QFile::exists(r.prog() + kTrelInputXmlName));
    EXPECT_EQ(r.s.StartMode, StartModeCode::Normal);
    const std::vector<std::string> window{"splash", "events", "busy", "busy", "idle", "outputs",
                                          "closeSplash", "main", "load", "recent"};
    EXPECT_EQ(r.host.calls, window);
    EXPECT_EQ(r.host.loadedPath, path); // the "#" belongs to the path
    EXPECT_EQ(r.s.CurrentFilePath, path);
    EXPECT_EQ(r.han->putRecords.size(), 1u);

    // Folders, databases, the reset, fonts, units, Init, then the page number of the settings.
    const std::vector<std::string> anchor{"SetAppPath", "SetDataFolder", "SetDBFolder", "LoadMasterDB", "ResetRecord",
                                          "ResetRecord", "SetFontFlags", "SetUnitFlag", "Init", "SetPageNo"};
    EXPECT_EQ(r.ancCalls(), anchor);
    ASSERT_TRUE(r.ancCall("SetFontFlags"));
    EXPECT_EQ(r.ancCall("SetFontFlags")->a, 1);
    EXPECT_EQ(r.ancCall("SetFontFlags")->b, 1);
    EXPECT_EQ(r.ancCall("SetFontFlags")->c, 0);
    EXPECT_EQ(r.ancCall("SetUnitFlag")->a, UnitSystemCode::SI);
    EXPECT_EQ(r.ancCall("SetPageNo")->a, -1);
    EXPECT_EQ(r.han->PageNo(), -1);
    EXPECT_EQ(names(r.cost->calls), (std::vector<std::string>{"Reset", "SetSettings"}));
    EXPECT_EQ(names(r.db->calls), (std::vector<std::string>{"SetAppPath", "SetDBFolder", "Init"}));
    EXPECT_EQ(r.d.UnitSystem, UnitSystemCode::SI);
    EXPECT_TRUE(r.d.ThicknessList && r.d.SuuryouJyouken && r.d.HanSectionObjects.Uragome);
    // The result list's default sort keys, ascending.
    EXPECT_EQ(r.d.Results.KekkaSortKeys.Key, (std::array<int16_t, 4>{0, 18, 5, 6}));
    EXPECT_EQ(r.d.Results.KekkaSortKeys.Order, (std::array<int16_t, 4>{0, 0, 0, 0}));

    // The recent-file menu shows the stored list.
    EXPECT_TRUE(r.s.RecentFileList.menu().Items[0].Visible);
    EXPECT_EQ(r.s.RecentFileList.menu().Items[0].Caption, QStringLiteral("/data/earlier.tw16"));

    // The settings of a first start.
    EXPECT_EQ(r.s.PrintPageNo, -1);
    EXPECT_TRUE(QFile::exists(r.prog() + kPrintSetFileName));
    EXPECT_EQ(r.s.LayerColorDefaults, DefaultLayerColors());
    EXPECT_TRUE(QFile::exists(r.prog() + kColorFileName));
    EXPECT_EQ(r.s.WindowSizes, (WindowSizeSet{2, 8895, 12630, 0}));
    EXPECT_EQ(r.s.Autosave.AutoSaveMinutes, 10);
    EXPECT_FALSE(r.s.Autosave.TimerEnabled);
    EXPECT_EQ(r.s.WebPageValue, 1);
    EXPECT_EQ(r.d.SaveEnvInfo.versionText(), QStringLiteral("システム本体：Version 16.01から保存"));
    EXPECT_TRUE(r.d.SaveEnvInfo.osText().startsWith(QStringLiteral("OS : ")));
}

TEST(Start, TheCommandLineFileBecomesCurrentOnlyWhenRead)
{
    const struct {
        const char16_t* commandLine;
        int16_t answer;
        const char16_t* loaded;  // empty: no read
        const char16_t* current;
        size_t putRecords;
    } cases[] = {
        {u"\"/data/a b.tw16\"", -1, u"/data/a b.tw16", u"/data/a b.tw16", 1},
        {u"/data/broken.tw16", 0, u"/data/broken.tw16", u"", 1}, // a later Save must not overwrite it
        {u"/dde", 0, u"/dde", u"", 1},
        {u"", -1, u"", u"", 0},
    };
    for (const auto& c : cases) {
        StartupRig r;
        r.s.CurrentFilePath = QStringLiteral("/data/previous.tw16");
        r.host.loadAnswer = c.answer;
        const QString line = QString::fromUtf16(c.commandLine);
        OpenCommandLineFile(r.d, r.s, r.host, line);
        EXPECT_EQ(r.host.loadedPath, QString::fromUtf16(c.loaded)) << line.toStdString();
        EXPECT_EQ(r.s.CurrentFilePath, QString::fromUtf16(c.current)) << line.toStdString();
        EXPECT_EQ(r.han->putRecords.size(), c.putRecords) << line.toStdString();
    }
}

// The command line names a file that an earlier run listed, here by a relative path: the
// reader lists it before the menu is filled, and it stands once, in its old place.
TEST(Start, TheCommandLineFileThatTheListHoldsIsNotListedTwice)
{
    // The reader of the program: a file read is added to the recent-file list.
    class ListingHost : public RecordingHost {
    public:
        explicit ListingHost(ProgramState& s) : s_(s) {}
        int16_t loadProjectFile(const QString& path) override
        {
            RecordingHost::loadProjectFile(path);
            s_.RecentFileList.AddRecentFile(path);
            return -1;
        }

    private:
        ProgramState& s_;
    };
    StartupRig r;
    QTemporaryDir work;
    const QString folder = QDir(work.path()).canonicalPath();
    const QString file = folder + QStringLiteral("/現場.tw16");
    {
        RecentFiles earlier(r.s.RecentFileList.storePath());
        earlier.AddRecentFile(file);
        earlier.AddRecentFile(QStringLiteral("/data/other.tw16"));
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    ListingHost host(r.s);
    const bool started = StartProgram(r.d, r.s, host, QStringLiteral("\"現場.tw16\""));
    QDir::setCurrent(previous);
    ASSERT_TRUE(started);
    EXPECT_EQ(host.loadedPath, file);
    EXPECT_EQ(r.s.CurrentFilePath, file);
    EXPECT_EQ(r.s.RecentFileList.Entries(), (QStringList{QStringLiteral("/data/other.tw16"), file}));
    EXPECT_EQ(r.s.RecentFileList.menu().Items[1].Caption, file);
    EXPECT_FALSE(r.s.RecentFileList.menu().Items[2].Visible);
}

TEST(Start, DdeServerShowsNoWindowAndReadsNoSettings)
{
    StartupRig r;
    ASSERT_TRUE(StartProgram(r.d, r.s, r.host, QStringLiteral("/DDE#1234")));
    EXPECT_EQ(r.s.StartMode, StartModeCode::DdeServer);
    EXPECT_EQ(r.s.OwnerWindow, 1234);
    // No splash; only the hourglass around the engines' Init.
    EXPECT_EQ(r.host.calls, (std::vector<std::string>{"busy", "idle", "outputs", "dde"}));
    EXPECT_EQ(r.ancCall("SetPageNo"), nullptr);
    EXPECT_EQ(r.s.PrintPageNo, 0);
    EXPECT_FALSE(QFile::exists(r.prog() + kPrintSetFileName));
    EXPECT_FALSE(QFile::exists(r.prog() + kColorFileName));
    EXPECT_NE(r.ancCall("Init"), nullptr);
}

TEST(Start, CadHandOverOpensTheQuantityWindow)
{
    for (const bool withData : {false, true}) {
        StartupRig r;
        if (withData)
            writeFile(r.prog() + kCadQuantityXmlName, "<data/>");
        ASSERT_TRUE(StartProgram(r.d, r.s, r.host, QStringLiteral("/VELDT5#99")));
        EXPECT_EQ(r.s.StartMode, StartModeCode::CadHandOver);
        EXPECT_EQ(r.s.OwnerWindow, 0);
        std::vector<std::string> expected{"splash", "events", "busy", "busy", "idle", "outputs", "closeSplash", "main"};
        if (withData)
            expected.push_back("cadData");
        expected.push_back("quantityWindow");
        EXPECT_EQ(r.host.calls, expected);
        EXPECT_EQ(r.host.quantityPath, withData ? r.prog() + kCadQuantityXmlName : QString());
        EXPECT_TRUE(QFile::exists(r.prog() + kPrintSetFileName)); // the settings were read
        EXPECT_FALSE(r.s.RecentFileList.menu().SeparatorVisible);
    }
}

TEST(Start, PrinterFontsAreMatchedExactly)
{
    const struct {
        QStringList fonts;
        int16_t mtExtra, times;
    } cases[] = {
        {{}, 0, 0},
        {{QStringLiteral("Times New Roman")}, 0, 1},
        {{QStringLiteral("MT Extra"), QStringLiteral("times new roman")}, 1, 0},
        {{QStringLiteral("MT Extra Bold"), QStringLiteral("Times New Roman PS")}, 0, 0},
    };
    for (const auto& c : cases) {
        StartupRig r;
        r.host.fonts = c.fonts;
        ASSERT_TRUE(StartProgram(r.d, r.s, r.host, QStringLiteral("/DDE")));
        EXPECT_EQ(r.s.PrinterHasMTExtra, c.mtExtra) << c.fonts.join(',').toStdString();
        EXPECT_EQ(r.s.PrinterHasTimes, c.times) << c.fonts.join(',').toStdString();
        EXPECT_EQ(r.ancCall("SetFontFlags")->a, c.mtExtra);
        EXPECT_EQ(r.ancCall("SetFontFlags")->b, c.times);
    }
}

TEST(Start, MasterDatabasesThatCannotBeLoadedAreReportedBeforeTheEnd)
{
    StartupRig r;
    r.anc->masterLoaded = 0;
    msg::ScriptedMessages messages;
    EXPECT_FALSE(StartProgram(r.d, r.s, r.host, QString()));
    ASSERT_EQ(messages.calls().size(), 1u);
    const msg::Request& m = messages.calls()[0];
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("マスターデータベースを読み込めません。プログラムを終了します。")));
    // Nothing is shipped in this folder: the message names what could not be provided.
    EXPECT_TRUE(m.text.contains(QStringLiteral("TelvorData/AncDB00/dbTMST.sqlite"))) << m.text.toStdString();
    EXPECT_EQ(m.icon(), msg::vbCritical);
    EXPECT_EQ(r.host.calls, (std::vector<std::string>{"splash", "events", "busy", "idle", "closeSplash"}));
    EXPECT_EQ(r.ancCall("ResetRecord"), nullptr);
    EXPECT_EQ(r.ancCall("Init"), nullptr);
    // It names the folder of the databases and what to do.
    EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(r.prog() + QStringLiteral("TelvorData/AncDB00/"))))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("もう一度起動してください"))) << m.text.toStdString();
}

// A working database left empty (by a start killed or raced before) is rebuilt from its
// default at the next start, which says so over the main window and goes on.
TEST(Start, AnEmptyWorkingDatabaseIsRebuiltAndTold)
{
    QTemporaryDir dir;
    appfolder::setAppPath(dir.path() + QStringLiteral("/"));
    appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
    const auto start = [&dir](RecordingHost& host) {
        Design d;
        ProgramState s;
        s.RecentFileList = RecentFiles(dir.filePath(QStringLiteral("recent.ini")));
        const bool started = StartProgram(d, s, host, QString());
        ReleaseEngines(d);
        return started;
    };
    {
        msg::ScriptedMessages messages;
        RecordingHost host;
        ASSERT_TRUE(start(host));
        EXPECT_TRUE(messages.calls().empty());
    }
    const QString tendon = basDB::MasterDBPath(basDB::kTendonFile);
    const QByteArray whole = readFile(tendon);
    writeFile(tendon, QByteArray());
    msg::ScriptedMessages messages;
    RecordingHost host;
    EXPECT_TRUE(start(host));
    EXPECT_EQ(readFile(tendon), whole);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("既定のデータから作り直しました")));
    EXPECT_TRUE(messages.calls()[0].text.contains(QDir::toNativeSeparators(tendon))) << messages.calls()[0].text.toStdString();
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
    // Told over the main window, once it shows.
    const auto main = std::find(host.calls.begin(), host.calls.end(), "main");
    EXPECT_NE(main, host.calls.end());
    appfolder::setAppPath({});
    appfolder::setAssetsPath({});
}

TEST(Start, AFreshProgramFolderStartsWithTheShippedFiles)
{
    QTemporaryDir dir;
    appfolder::setAppPath(dir.path() + QStringLiteral("/"));
    appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
    Design d;
    ProgramState s;
    s.RecentFileList = RecentFiles(dir.filePath(QStringLiteral("recent.ini")));
    RecordingHost host; // no windows
    msg::ScriptedMessages messages;
    EXPECT_TRUE(StartProgram(d, s, host, QString()));
    EXPECT_TRUE(messages.calls().empty());
    for (const QString& f : basDB::MasterDBFiles())
        EXPECT_TRUE(QFileInfo(basDB::MasterDBPath(f)).isFile()) << f.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("HanData/Steel.dat"))).isFile());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("AncEsty/Tanka.t160"))).isFile());
    EXPECT_TRUE(d.AncEngine && d.HanEngine && d.CostEngine && d.AncMasterDB && d.AncCheckSet && d.HanReportData);
    EXPECT_EQ(d.UnitSystem, UnitSystemCode::SI);
    ReleaseEngines(d);
    appfolder::setAppPath({});
    appfolder::setAssetsPath({});
}

// A start removes what saves killed before their rename left, and nothing else: the user's
// copies beside the project and beside the program's files stay byte for byte, whatever their
// names; the project and the unit-price file keep their older content.
TEST(Start, RemovesWhatKilledSavesLeftAndKeepsTheUsersCopies)
{
    StartupRig r;
    QTemporaryDir user;
    const QDir u(user.path());
    const QString project = u.filePath(QStringLiteral("x.tw16"));
    const QString tanka = r.prog() + QStringLiteral("AncEsty/Tanka.t160");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString report = documents + QStringLiteral("/報告書.docx");
    writeFile(project, "the project");
    writeFile(tanka, "the unit prices");
    writeFile(report, "the report");
    QStringList copies;
    for (const char* name : {"x.tw16.backup", "x.tw16.before", "x.tw16.copy01", "x.tw16.AbC123"})
        copies << u.filePath(QLatin1String(name));
    for (const char* name : {"AncEsty/Tanka.t160.backup", "AncEsty/Tanka.t160.orig02"})
        copies << r.prog() + QLatin1String(name);
    copies << report + QStringLiteral(".Qw3rty");
    for (const QString& c : copies)
        writeFile(c, "the user's copy " + QFile::encodeName(QFileInfo(c).fileName()));
    // An output saved through a save dialog into a folder of its own (neither the project's,
    // the program's nor the documents folder): the dialog kept that folder.
    QTemporaryDir elsewhere;
    const QString pdf = QDir(elsewhere.path()).filePath(QStringLiteral("報告書.pdf"));
    writeFile(pdf, "the pdf");
    savefolders::SaveFolders dialogs;
    dialogs.store = [&r] { return r.s.RecentFileList.storePath(); };
    dialogs.Remember(savefolders::Kind::Pdf, pdf);
    copies << pdf + QStringLiteral(".telvor-save-AbC123"); // an older version's name: stays
    writeFile(copies.back(), "the user's copy " + QFile::encodeName(QFileInfo(copies.back()).fileName()));
    QStringList leftovers;
    for (const QString& target : {project, tanka, report, pdf}) {
        leftovers << testsupport::leftoverOfKilledSave(target, "the newer content");
        ASSERT_FALSE(leftovers.back().isEmpty());
        ASSERT_TRUE(QFileInfo(leftovers.back()).isFile());
        EXPECT_EQ(QFileInfo(leftovers.back()).absolutePath(), QFileInfo(target).absolutePath());
    }
    r.s.RecentFileList.AddRecentFile(project);

    ASSERT_TRUE(StartProgram(r.d, r.s, r.host, QString()));

    for (const QString& leftover : leftovers)
        EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    for (const QString& c : copies)
        EXPECT_EQ(QString::fromUtf8(readFile(c)), QStringLiteral("the user's copy ") + QFileInfo(c).fileName());
    EXPECT_EQ(readFile(project), QByteArray("the project"));
    EXPECT_EQ(readFile(tanka), QByteArray("the unit prices"));
    EXPECT_EQ(readFile(report), QByteArray("the report"));
    EXPECT_EQ(readFile(pdf), QByteArray("the pdf"));
    EXPECT_EQ(u.entryList(QDir::Files | QDir::Hidden).size(), 5);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// ---- the master files of the program folder ---------------------------------------------

// A master database of the kind `fileName` with the tables the program reads (empty) and a
// table Marker holding `marker`, which tells one copy from another.
void makeMasterDatabase(const QString& path, const QString& fileName, const QByteArray& marker)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QStringList tables;
    if (fileName == basDB::kTmstFile)
        tables = {QStringLiteral("TMST")};
    else if (fileName == basDB::kTendonFile)
        tables = {QStringLiteral("TENDON")};
    else if (fileName == basDB::kNameFile)
        tables = {QStringLiteral("NAME")};
    else
        tables = {QStringLiteral("KouhouListTBL"), QStringLiteral("KikakuTypeTBL"), QStringLiteral("CheckMarkTBL")};
    const QString name = QStringLiteral("make ") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& t : tables)
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER)").arg(t)));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Marker (Text TEXT)")));
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO Marker VALUES (?)")));
        q.addBindValue(QString::fromUtf8(marker));
        ASSERT_TRUE(q.exec());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The marker of such a database; the file's own bytes when it is none.
QByteArray masterMarker(const QString& path)
{
    QByteArray marker = "(none)";
    const QString name = QStringLiteral("read ") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (QFileInfo(path).isFile() && db.open() && q.exec(QStringLiteral("SELECT Text FROM Marker")) && q.next())
            marker = q.value(0).toString().toUtf8();
        else if (QFileInfo(path).isFile())
            marker = readFile(path);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return marker;
}

class Provision : public ::testing::Test {
protected:
    void SetUp() override
    {
        appfolder::setAppPath(prog());
        appfolder::setAssetsPath(noAssets_.path());
        for (const QString& f : basDB::MasterDBFiles())
            makeMasterDatabase(prog() + QStringLiteral("TelvorData/Default/") + f, f, "default " + f.toLatin1());
        for (const char* f : {"Bugakari.b160", "Tanka.t160"})
            writeFile(prog() + QStringLiteral("AncEsty/Default/") + QLatin1String(f), QByteArray("default ") + f);
        for (const char* f : {"A.dat", "B.dat"})
            writeFile(prog() + QStringLiteral("HanData/Default/") + QLatin1String(f), QByteArray("default ") + f);
    }
    void TearDown() override
    {
        appfolder::setAppPath({});
        appfolder::setAssetsPath({});
    }
    QString prog() const { return dir_.path() + QStringLiteral("/prog/"); }
    QByteArray working(const QString& rel) const
    {
        return rel.endsWith(QLatin1String(".sqlite")) ? masterMarker(prog() + rel) : readFile(prog() + rel);
    }
    QString db(const QString& f) const { return QStringLiteral("TelvorData/AncDB00/") + f; }
    // One start's provisioning whose notice was shown: the repair's note goes.
    static QStringList provisionTold(std::vector<RebuiltDatabase>* rebuilt = nullptr, QStringList* refused = nullptr)
    {
        RepairTelling telling;
        const QStringList failed = ProvisionMasterFiles(16, rebuilt, refused, nullptr, nullptr, &telling);
        ForgetToldRepair(telling);
        return failed;
    }

    QTemporaryDir dir_;
    QTemporaryDir noAssets_;
};

TEST_F(Provision, AnEmptyFolderGetsEveryWorkingFile)
{
    writeFile(prog() + QStringLiteral("HanData/A.dat"), "the user's own");
    std::vector<RebuiltDatabase> rebuilt;
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    EXPECT_TRUE(rebuilt.empty()); // copied, not rebuilt: nothing to tell
    for (const QString& f : basDB::MasterDBFiles())
        EXPECT_EQ(working(db(f)), "default " + f.toLatin1());
    EXPECT_EQ(working(QStringLiteral("AncEsty/Bugakari.b160")), "default Bugakari.b160");
    EXPECT_EQ(working(QStringLiteral("AncEsty/Tanka.t160")), "default Tanka.t160");
    EXPECT_EQ(working(QStringLiteral("HanData/A.dat")), "the user's own"); // never overwritten
    EXPECT_EQ(working(QStringLiteral("HanData/B.dat")), "default B.dat");
}

// A missing dbTMST takes all four back to their defaults, as the program always did. The
// start no longer does it silently: each file that held bytes is kept beside it first, and
// the start names every database that went back and where its copy is.
TEST_F(Provision, AMissingTmstTakesAllFourBackAndKeepsEachFileFirst)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    QFile::remove(prog() + db(basDB::kTmstFile));
    writeFile(prog() + db(basDB::kNameFile), QByteArray()); // empty: nothing to keep
    writeFile(prog() + QStringLiteral("AncEsty/Tanka.t160"), "user prices");

    std::vector<RebuiltDatabase> rebuilt;
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        EXPECT_EQ(working(db(f)), "default " + f.toLatin1()) << f.toStdString();
    EXPECT_EQ(working(QStringLiteral("AncEsty/Tanka.t160")), "user prices");
    ASSERT_EQ(rebuilt.size(), 4u);
    for (size_t i = 0; i < rebuilt.size(); ++i)
        EXPECT_EQ(rebuilt[i].path, prog() + db(basDB::MasterDBFiles().at(static_cast<int>(i))));
    EXPECT_TRUE(rebuilt[0].keptAs.isEmpty());
    EXPECT_TRUE(rebuilt[2].keptAs.isEmpty());
    for (size_t i : {size_t(1), size_t(3)}) {
        const QString f = basDB::MasterDBFiles().at(static_cast<int>(i));
        EXPECT_TRUE(QFileInfo(rebuilt[i].keptAs).fileName().startsWith(f + QStringLiteral(".replaced-")))
            << rebuilt[i].keptAs.toStdString();
        EXPECT_EQ(masterMarker(rebuilt[i].keptAs), "user " + f.toLatin1());
    }
    const QString text = RebuiltDatabasesText(rebuilt);
    for (const RebuiltDatabase& r : rebuilt) {
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(r.path))) << text.toStdString();
        if (!r.keptAs.isEmpty()) {
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(r.keptAs))) << text.toStdString();
        }
    }
    EXPECT_TRUE(text.contains(QStringLiteral("%1 つまで").arg(basDB::kKeptCopies))) << text.toStdString();
}

// Each of the four deleted on its own (a user tidying up, a half-restored backup) is copied
// from its default at the next start and told; the others keep the engineer's data.
TEST_F(Provision, EachMissingWorkingDatabaseIsCopiedAloneAndTold)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    for (const QString& gone : {basDB::kTendonFile, basDB::kNameFile, basDB::kKensakuFile}) {
        SCOPED_TRACE(gone.toStdString());
        QFile::remove(prog() + db(gone));
        std::vector<RebuiltDatabase> rebuilt;
        EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
        ASSERT_EQ(rebuilt.size(), 1u);
        EXPECT_EQ(rebuilt[0].path, prog() + db(gone));
        EXPECT_TRUE(rebuilt[0].keptAs.isEmpty());
        EXPECT_TRUE(RebuiltDatabasesText(rebuilt).contains(QDir::toNativeSeparators(prog() + db(gone))));
        for (const QString& f : basDB::MasterDBFiles())
            EXPECT_EQ(working(db(f)), (f == gone ? "default " : "user ") + f.toLatin1()) << f.toStdString();
        makeMasterDatabase(prog() + db(gone), gone, "user " + gone.toLatin1());
    }
    // Two at once.
    QFile::remove(prog() + db(basDB::kNameFile));
    QFile::remove(prog() + db(basDB::kKensakuFile));
    std::vector<RebuiltDatabase> rebuilt;
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    EXPECT_EQ(rebuilt.size(), 2u);
    EXPECT_EQ(working(db(basDB::kTendonFile)), "user " + basDB::kTendonFile.toLatin1());
    EXPECT_EQ(working(db(basDB::kNameFile)), "default " + basDB::kNameFile.toLatin1());
}

// A default copy whose change lies committed in its WAL lands under the working name as SQLite
// reads it (the change in, no WAL beside it), and is known as the default afterwards: the
// missing dbTMST takes nothing of it aside.
TEST_F(Provision, ADefaultInWalModeLandsAsSqliteReadsItAndIsKnownAsTheDefault)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    const QString defaultTendon = prog() + QStringLiteral("TelvorData/Default/") + basDB::kTendonFile;
    ASSERT_TRUE(testsupport::leaveCommittedWal(defaultTendon, QStringLiteral("UPDATE Marker SET Text = 'default in its WAL'")));
    const QString path = prog() + db(basDB::kTendonFile);
    ASSERT_TRUE(QFile::remove(path));
    std::vector<RebuiltDatabase> rebuilt;
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(working(db(basDB::kTendonFile)), "default in its WAL");
    for (const char* e : {"-journal", "-wal"})
        EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(e))) << e;

    ASSERT_TRUE(QFile::remove(prog() + db(basDB::kTmstFile)));
    rebuilt.clear();
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt[0].path, prog() + db(basDB::kTmstFile));
    EXPECT_TRUE(basDB::KeptCopies(prog() + QStringLiteral("TelvorData/AncDB00"), basDB::kTendonFile).isEmpty());
    EXPECT_EQ(working(db(basDB::kTendonFile)), "default in its WAL");
}

// A save killed inside its transaction leaves a hot journal: the start lets SQLite roll it
// back, and the file with the engineer's committed data stays; nothing is rebuilt or told.
TEST_F(Provision, AHotJournalIsRolledBackNotTakenForDamage)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    const QString path = prog() + db(basDB::kTendonFile);
    ASSERT_TRUE(testsupport::leaveHotJournal(path, {QStringLiteral("UPDATE Marker SET Text = 'uncommitted'")}));
    ASSERT_FALSE(testsupport::readsReadOnly(path));
    std::vector<RebuiltDatabase> rebuilt;
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    EXPECT_TRUE(rebuilt.empty());
    EXPECT_EQ(working(db(basDB::kTendonFile)), "user " + basDB::kTendonFile.toLatin1());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    EXPECT_TRUE(basDB::KeptCopies(prog() + QStringLiteral("TelvorData/AncDB00"), basDB::kTendonFile).isEmpty());
}

// A file still unusable once its journal is rolled back is moved aside whole (with its journals
// when any are left), so that the kept copy opens with what it held at its last commit. A file
// too large to copy is moved the same way.
TEST_F(Provision, ADamagedFileIsMovedAsideWholeWithItsJournal)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    // Lacks its table (dropped by hand) and has a hot journal: the rollback brings back the
    // committed marker, and the file still lacks its table.
    const QString path = prog() + db(basDB::kNameFile);
    {
        const QString name = QStringLiteral("drop");
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            d.setDatabaseName(path);
            ASSERT_TRUE(d.open());
            QSqlQuery q(d);
            ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE NAME")));
            q.finish();
            d.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    ASSERT_TRUE(testsupport::leaveHotJournal(path, {QStringLiteral("UPDATE Marker SET Text = 'uncommitted'")}));
    std::vector<RebuiltDatabase> rebuilt;
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(working(db(basDB::kNameFile)), "default " + basDB::kNameFile.toLatin1());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    const QString kept = rebuilt[0].keptAs;
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(basDB::kNameFile + QStringLiteral(".damaged-")));
    // The kept copy opens, with what it held at its last commit.
    EXPECT_TRUE(testsupport::readsReadOnly(kept));
    EXPECT_EQ(masterMarker(kept), "user " + basDB::kNameFile.toLatin1());

    // A cut file of 300 MB (sparse: no disk taken), beyond any copy's limit.
    const QString big = prog() + db(basDB::kKensakuFile);
    testsupport::writeSparseFile(big, QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(200, 'x'),
                                 qint64(300) * 1024 * 1024);
    rebuilt.clear();
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(working(db(basDB::kKensakuFile)), "default " + basDB::kKensakuFile.toLatin1());
    EXPECT_EQ(QFileInfo(rebuilt[0].keptAs).size(), qint64(300) * 1024 * 1024);
}

// Kept copies are bounded: the start's sweep leaves the newest few of each database.
TEST_F(Provision, KeptCopiesAreBoundedByTheStartsSweep)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00");
    for (int round = 0; round < basDB::kKeptCopies + 3; ++round) {
        writeFile(prog() + db(basDB::kTendonFile), QByteArray("damaged ") + QByteArray::number(round));
        std::vector<RebuiltDatabase> rebuilt;
        EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
        ASSERT_EQ(rebuilt.size(), 1u);
        EXPECT_LE(basDB::KeptCopies(folder, basDB::kTendonFile).size(), basDB::kKeptCopies);
        EXPECT_EQ(readFile(basDB::KeptCopies(folder, basDB::kTendonFile).first()),
                  QByteArray("damaged ") + QByteArray::number(round));
    }
    EXPECT_EQ(basDB::KeptCopies(folder, basDB::kTendonFile).size(), basDB::kKeptCopies);
}

// A FIFO, a device or a folder under a database's name is refused at once with its name; no
// file of the set is touched and nothing waits.
TEST_F(Provision, AFifoOrAFolderUnderADatabaseNameIsRefusedAtOnce)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    const QString name = prog() + db(basDB::kNameFile);
    QFile::remove(name);
    QFile::remove(prog() + db(basDB::kTmstFile)); // would take the set back, were it not refused
    {
        testsupport::FifoGuard fifo(name);
        ASSERT_TRUE(fifo.made());
        QStringList refused;
        std::vector<RebuiltDatabase> rebuilt;
        EXPECT_EQ(provisionTold(&rebuilt, &refused), QStringList{db(basDB::kNameFile)});
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused[0].contains(QDir::toNativeSeparators(name))) << refused[0].toStdString();
        EXPECT_TRUE(rebuilt.empty());
        EXPECT_FALSE(fifo.rescued()) << "the FIFO was opened";
        EXPECT_EQ(working(db(basDB::kTendonFile)), "user " + basDB::kTendonFile.toLatin1());
    }
    ASSERT_TRUE(QDir().mkpath(name));
    QStringList refused;
    EXPECT_EQ(provisionTold(nullptr, &refused), QStringList{db(basDB::kNameFile)});
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains(QStringLiteral("フォルダー"))) << refused[0].toStdString();
    EXPECT_TRUE(QFileInfo(name).isDir());
}

// A working database that is there but cannot be read as one (empty, cut, not a database,
// without its tables) is rebuilt from its default copy alone, and told; its bytes, when it
// has any, are kept beside it first. Sound files of the user's stay as they are.
TEST_F(Provision, ADamagedWorkingDatabaseIsRebuiltAloneAndTold)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    struct Case {
        const char* what;
        QString file;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", basDB::kTendonFile, QByteArray()},
        {"empty dbTMST", basDB::kTmstFile, QByteArray()},
        {"text", basDB::kNameFile, QByteArray("no database")},
        {"cut", basDB::kKensakuFile, readFile(prog() + db(basDB::kKensakuFile)).left(100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = prog() + db(c.file);
        writeFile(path, c.bytes);
        std::vector<RebuiltDatabase> rebuilt;
        EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
        ASSERT_EQ(rebuilt.size(), 1u);
        EXPECT_EQ(rebuilt[0].path, path);
        EXPECT_FALSE(rebuilt[0].reason.isEmpty());
        EXPECT_EQ(working(db(c.file)), "default " + c.file.toLatin1());
        for (const QString& f : basDB::MasterDBFiles()) {
            if (f != c.file) {
                EXPECT_EQ(working(db(f)), "user " + f.toLatin1()) << f.toStdString();
            }
        }
        if (c.bytes.isEmpty()) {
            EXPECT_TRUE(rebuilt[0].keptAs.isEmpty());
        } else {
            EXPECT_EQ(readFile(rebuilt[0].keptAs), c.bytes);
            EXPECT_EQ(QFileInfo(rebuilt[0].keptAs).absolutePath(), QFileInfo(path).absolutePath());
            EXPECT_TRUE(QFileInfo(rebuilt[0].keptAs).fileName().startsWith(c.file + QStringLiteral(".damaged-")));
        }
        const QString text = RebuiltDatabasesText(rebuilt);
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
        if (!c.bytes.isEmpty()) {
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(rebuilt[0].keptAs))) << text.toStdString();
        }
        makeMasterDatabase(path, c.file, "user " + c.file.toLatin1());
    }
    // Sound files: nothing rebuilt, nothing told.
    std::vector<RebuiltDatabase> rebuilt;
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    EXPECT_TRUE(rebuilt.empty());
}

// What lies beside a missing database is never taken for it: an empty journal goes, a journal
// that holds bytes is kept aside on its own and named; the file is copied from its default, and
// the next start has nothing to do.
TEST_F(Provision, AMissingDatabaseIsCopiedWhateverLiesBesideIt)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00/");
    for (const QByteArray& journal : {QByteArray(), QByteArray(28, '\0') + QByteArray(500, 'p')}) {
        for (const QString& gone : {basDB::kTendonFile, basDB::kNameFile, basDB::kKensakuFile}) {
            SCOPED_TRACE(gone.toStdString() + (journal.isEmpty() ? " empty journal" : " zero-headed journal"));
            QFile::remove(prog() + db(gone));
            writeFile(prog() + db(gone) + QStringLiteral("-journal"), journal);
            std::vector<RebuiltDatabase> rebuilt;
            EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
            EXPECT_EQ(working(db(gone)), "default " + gone.toLatin1());
            EXPECT_FALSE(QFileInfo::exists(prog() + db(gone) + QStringLiteral("-journal")));
            ASSERT_EQ(rebuilt.size(), 1u);
            EXPECT_TRUE(rebuilt[0].keptAs.isEmpty());
            if (journal.isEmpty()) {
                EXPECT_TRUE(rebuilt[0].keptJournals.isEmpty());
            } else {
                ASSERT_EQ(rebuilt[0].keptJournals.size(), 1);
                EXPECT_EQ(readFile(rebuilt[0].keptJournals[0]), journal);
                // The notice names the working file once, in its heading (its reason does not
                // repeat it; the kept journal's name begins with it), the kept journal whole, and
                // says that the journal brings nothing back on its own.
                const QString text = RebuiltDatabasesText(rebuilt);
                EXPECT_EQ(text.count(QDir::toNativeSeparators(prog() + db(gone))), 2) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("「") + QDir::toNativeSeparators(rebuilt[0].keptJournals[0])
                                          + QStringLiteral("」")))
                    << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("これだけではデータを取り戻せません"))) << text.toStdString();
            }
            EXPECT_EQ(working(db(basDB::kTmstFile)), "user " + basDB::kTmstFile.toLatin1());
            rebuilt.clear();
            EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
            EXPECT_TRUE(rebuilt.empty());
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral(".telvor-rebuild")));
            makeMasterDatabase(prog() + db(gone), gone, "user " + gone.toLatin1());
        }
    }
}

// Under the missing dbTMST, a file that is its default already is left and not told (nothing of
// the engineer's in it), and a damaged one is kept as damaged with its reason: neither adds a
// copy that could push out one holding the engineer's data. Copies of damaged files never push
// out a replaced copy.
TEST_F(Provision, CopiesWithoutTheEngineersDataNeverPushOutOneWithIt)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00");
    makeMasterDatabase(prog() + db(basDB::kTendonFile), basDB::kTendonFile, "engineer's");
    writeFile(prog() + db(basDB::kNameFile), "garbage");
    QFile::remove(prog() + db(basDB::kTmstFile));
    std::vector<RebuiltDatabase> rebuilt;
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    ASSERT_EQ(rebuilt.size(), 3u); // dbTMST, dbTENDON, dbNAME; dbAncKensaku was its default
    EXPECT_TRUE(QFileInfo(rebuilt[1].keptAs).fileName().startsWith(basDB::kTendonFile + QStringLiteral(".replaced-")));
    EXPECT_TRUE(QFileInfo(rebuilt[2].keptAs).fileName().startsWith(basDB::kNameFile + QStringLiteral(".damaged-")));
    EXPECT_TRUE(basDB::KeptCopies(folder, basDB::kKensakuFile).isEmpty());
    const QString engineers = rebuilt[1].keptAs;

    // dbTMST deleted again, the set at its defaults: nothing to keep.
    QFile::remove(prog() + db(basDB::kTmstFile));
    rebuilt.clear();
    EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(basDB::KeptCopies(folder, basDB::kTendonFile), QStringList{engineers});

    // Damaged dbTENDON files, more than the copies kept: the engineer's copy stays, and the
    // notice names what this start removed.
    QString lastText;
    for (int round = 0; round < basDB::kKeptCopies + 2; ++round) {
        writeFile(prog() + db(basDB::kTendonFile), QByteArray("random bytes ") + QByteArray::number(round));
        rebuilt.clear();
        EXPECT_TRUE(provisionTold(&rebuilt).isEmpty());
        ASSERT_EQ(rebuilt.size(), 1u);
        lastText = RebuiltDatabasesText(rebuilt);
    }
    const QStringList kept = basDB::KeptCopies(folder, basDB::kTendonFile);
    EXPECT_TRUE(kept.contains(engineers));
    EXPECT_EQ(masterMarker(engineers), "engineer's");
    EXPECT_EQ(kept.size(), basDB::kKeptCopies + 1);
    EXPECT_TRUE(lastText.contains(QStringLiteral("この起動で、それより古い次のファイルを削除しました"))) << lastText.toStdString();
    EXPECT_FALSE(lastText.contains(QStringLiteral("次回以降"))) << lastText.toStdString();
    EXPECT_TRUE(lastText.contains(QStringLiteral("このプログラムを閉じてから"))) << lastText.toStdString();
}

// The record of a note, {"name", "size", "sha256"}, of `size` bytes whose digest is that of
// `bytes` under `name`, as JSON text.
QString noteRecordSized(const QString& name, qint64 size, const QByteArray& bytes)
{
    return QStringLiteral(R"({"name": "%1", "size": %2, "sha256": "%3"})")
        .arg(name)
        .arg(size)
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

// The record of the bytes `bytes` under `name`.
QString noteRecord(const QString& name, const QByteArray& bytes) { return noteRecordSized(name, bytes.size(), bytes); }

// A note's file entry as JSON text.
QString noteFile(const QString& name, const QString& why, const QString& keptAs, bool done, const QStringList& found,
                 const QStringList& kept = {})
{
    return QStringLiteral(R"({"name": "%1", "why": "%2", "keptAs": "%3", "done": %4, "found": [%5], "kept": [%6]})")
        .arg(name, why, keptAs, done ? QStringLiteral("true") : QStringLiteral("false"), found.join(QLatin1Char(',')),
             kept.join(QLatin1Char(',')));
}

QByteArray noteOf(const QStringList& files, bool first = false)
{
    return QStringLiteral(R"({"form": "TELVOR repair 2", "first": %1, "files": [%2]})")
        .arg(first ? QStringLiteral("true") : QStringLiteral("false"), files.join(QLatin1Char(',')))
        .toUtf8();
}

// A repair that a killed start left in its note is finished by the next start as it was begun
// and told whole, naming every copy and each reason in the program's own words, even where the
// files alone look sound by now; what happened to the set since is looked at afterwards.
TEST_F(Provision, ARepairLeftInItsNoteIsFinishedAndToldWhole)
{
    ASSERT_TRUE(ProvisionMasterFiles(16).isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00/");
    const QString keptTendon = basDB::kTendonFile + QStringLiteral(".replaced-000001-20260101T000000Z");
    const QString keptName = basDB::kNameFile + QStringLiteral(".replaced-000001-20260101T000000Z");
    const QByteArray tendon = readFile(prog() + db(basDB::kTendonFile));
    const QByteArray name = readFile(prog() + db(basDB::kNameFile));
    // Killed after dbTMST landed and dbTENDON was moved aside.
    QFile::remove(prog() + db(basDB::kTmstFile));
    ASSERT_TRUE(QFile::copy(prog() + QStringLiteral("TelvorData/Default/") + basDB::kTmstFile, prog() + db(basDB::kTmstFile)));
    ASSERT_TRUE(QFile::rename(prog() + db(basDB::kTendonFile), folder + keptTendon));
    writeFile(folder + QStringLiteral(".telvor-rebuild"),
              noteOf({noteFile(basDB::kTmstFile, QStringLiteral("missing"), {}, true, {}),
                      noteFile(basDB::kTendonFile, QStringLiteral("replaced"), keptTendon, false, {noteRecord(basDB::kTendonFile, tendon)}),
                      noteFile(basDB::kNameFile, QStringLiteral("replaced"), keptName, false, {noteRecord(basDB::kNameFile, name)})}));
    // Damaged since, and not in the note: repaired once the note's repair is done.
    writeFile(prog() + db(basDB::kKensakuFile), "damaged since");
    std::vector<RebuiltDatabase> rebuilt;
    QStringList notices;
    EXPECT_TRUE(ProvisionMasterFiles(16, &rebuilt, nullptr, nullptr, &notices).isEmpty());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(rebuilt.size(), 4u);
    EXPECT_EQ(rebuilt[0].reason, QStringLiteral("ファイルがありませんでした。"));
    EXPECT_EQ(rebuilt[1].reason, QStringLiteral("dbTMST.sqlite がなかったため、このファイルも既定のデータに戻しました。"));
    EXPECT_EQ(readFile(rebuilt[3].keptAs), "damaged since");
    EXPECT_EQ(rebuilt[1].keptAs, folder + keptTendon);
    EXPECT_EQ(rebuilt[2].keptAs, folder + keptName);
    EXPECT_EQ(masterMarker(folder + keptTendon), "user " + basDB::kTendonFile.toLatin1());
    EXPECT_EQ(masterMarker(rebuilt[2].keptAs), "user " + basDB::kNameFile.toLatin1());
    for (const QString& f : {basDB::kTmstFile, basDB::kTendonFile, basDB::kNameFile})
        EXPECT_EQ(working(db(f)), "default " + f.toLatin1()) << f.toStdString();
    EXPECT_EQ(working(db(basDB::kKensakuFile)), "default " + basDB::kKensakuFile.toLatin1());
    // The copy of the damage since is numbered above every copy in the folder (which has no
    // count of kept copies: the count starts above the copies there).
    EXPECT_TRUE(QFileInfo(rebuilt[3].keptAs).fileName().startsWith(basDB::kKensakuFile + QStringLiteral(".damaged-000002-")))
        << rebuilt[3].keptAs.toStdString();
    // The note stays until the repair is told: a start that did not tell it tells it again,
    // the damaged dbAncKensaku's repair with it.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral(".telvor-rebuild")));
    rebuilt.clear();
    RepairTelling telling;
    EXPECT_TRUE(ProvisionMasterFiles(16, &rebuilt, nullptr, nullptr, nullptr, &telling).isEmpty());
    EXPECT_EQ(rebuilt.size(), 4u);
    EXPECT_EQ(working(db(basDB::kKensakuFile)), "default " + basDB::kKensakuFile.toLatin1());
    ForgetToldRepair(telling);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral(".telvor-rebuild")));
    rebuilt.clear();
    EXPECT_TRUE(ProvisionMasterFiles(16, &rebuilt).isEmpty());
    EXPECT_TRUE(rebuilt.empty());
}

// The generated notes: those of the forms the program writes are taken, with the same note
// written again; any other file, kept name or cut note is refused whole.
TEST(RepairNote, ANoteIsTakenOnlyWithTheNamesTheProgramWrites)
{
    const testsupport::FixtureFolder fixture("startnotes");
    const struct {
        const char* file;
        size_t files; // 0: refused
    } cases[] = {
        {"first_start.json", 4},
        {"first_start_empty_journal.json", 4},
        {"tmst_missing.json", 4},
        {"tmst_missing_half_done.json", 4},
        {"all_done.json", 4},
        {"damaged.json", 1},
        {"damaged_kept_recorded.json", 1},
        {"damaged_earlier_form.json", 1},
        {"damaged_empty.json", 1},
        {"journals_only.json", 1},
        {"reason_injected.json", 1},
        {"compact.json", 1},
        {"earlier_note.json", 0},
        {"other_form.json", 0},
        {"reason_text.json", 0},
        {"first_keeping_tmst.json", 0},
        {"first_naming_sound_tmst.json", 0},
        {"first_three_files.json", 0},
        {"first_journal_with_bytes.json", 0},
        {"named_twice.json", 0},
        {"no_found_record.json", 0},
        {"missing_with_its_file.json", 0},
        {"found_of_another_file.json", 0},
        {"found_twice.json", 0},
        {"kept_of_no_found.json", 0},
        {"kept_nothing_found.json", 0},
        {"digest_upper_case.json", 0},
        {"digest_short.json", 0},
        {"size_negative.json", 0},
        {"size_fraction.json", 0},
        {"size_text.json", 0},
        {"kept_with_slash.json", 0},
        {"kept_dotdot.json", 0},
        {"kept_of_another_database.json", 0},
        {"kept_of_another_form.json", 0},
        {"kept_bare_name.json", 0},
        {"kept_with_nul.json", 0},
        {"kept_with_newline.json", 0},
        {"kept_with_raw_newline.json", 0},
        {"kept_odd_stamp.json", 0},
        {"kept_local_new_form.json", 0},
        {"kept_short_number.json", 0},
        {"name_of_another_file.json", 0},
        {"name_with_path.json", 0},
        {"one_bad_among_good.json", 0},
        {"unknown_why.json", 0},
        {"no_files.json", 0},
        {"not_json.json", 0},
        {"array.json", 0},
        {"truncated.json", 0},
        {"empty.json", 0},
        {"damaged_unkept.json", 0},
        {"replaced_with_tmst_there.json", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<repairnote::Repair> note = repairnote::Parse(fixture(QLatin1String(c.file)));
        ASSERT_EQ(note.has_value(), c.files > 0);
        if (!note)
            continue;
        EXPECT_EQ(note->files.size(), c.files);
        EXPECT_EQ(repairnote::Parse(repairnote::Bytes(*note)), note);
    }
    const std::optional<repairnote::Repair> earlier = repairnote::Parse(fixture(QStringLiteral("damaged_earlier_form.json")));
    ASSERT_TRUE(earlier.has_value());
    EXPECT_EQ(earlier->files[0].name, basDB::kNameFile);
    EXPECT_EQ(earlier->files[0].keptAs, basDB::kNameFile + QStringLiteral(".damaged-20260101-000000-12"));
    EXPECT_EQ(earlier->files[0].why, repairnote::Why::Damaged);
    const std::optional<repairnote::Repair> damaged = repairnote::Parse(fixture(QStringLiteral("damaged.json")));
    ASSERT_TRUE(damaged.has_value());
    ASSERT_EQ(damaged->files[0].found.size(), 2u);
    EXPECT_EQ(damaged->files[0].found[0].name, basDB::kTendonFile);
    EXPECT_EQ(damaged->files[0].found[0].size, 7);
    EXPECT_EQ(damaged->files[0].found[0].sha256, QCryptographicHash::hash("garbage", QCryptographicHash::Sha256));
    const std::optional<repairnote::Repair> first = repairnote::Parse(fixture(QStringLiteral("first_start.json")));
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->first);
    EXPECT_TRUE(first->files[3].journalsOnly());
    const std::optional<repairnote::Repair> half = repairnote::Parse(fixture(QStringLiteral("tmst_missing_half_done.json")));
    ASSERT_TRUE(half.has_value());
    EXPECT_TRUE(half->files[1].done);
    EXPECT_EQ(half->files[1].kept.size(), 1u);
    EXPECT_FALSE(half->files[2].done);
}

// Whether anything (a link too) stands under the name.
bool nameTakenAt(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// What stands under the note's name when a start looks at the set, besides the generated notes.
enum class NoteEntry { Bytes, Oversize, Folder, Fifo, LinkElsewhere };

// Puts `bytes` under `path` as `entry` says (too large: followed by `padding`; a link: written
// at `elsewhere` and linked); false when the entry could not be made.
bool placeNoteEntry(NoteEntry entry, const QString& path, const QByteArray& bytes, const QByteArray& padding,
                    const QString& elsewhere, std::unique_ptr<testsupport::FifoGuard>& fifo)
{
    switch (entry) {
    case NoteEntry::Bytes: writeFile(path, bytes); return true;
    case NoteEntry::Oversize: writeFile(path, bytes + padding); return true;
    case NoteEntry::Folder: return QDir().mkpath(path);
    case NoteEntry::Fifo:
        fifo = std::make_unique<testsupport::FifoGuard>(path);
        return fifo->made();
    case NoteEntry::LinkElsewhere:
        writeFile(elsewhere, bytes);
        return QFile::link(elsewhere, path);
    }
    return false;
}

// A note the program did not write, or one the files on the disk do not show (a kept name of
// another form, another file, a first start's note on a sound set, a kept name that is the
// user's own file, a digest of other bytes, cut, too large, a link to a note elsewhere) is not
// followed: it is renamed aside whole and named to the engineer, the set judged anew, so a sound
// set stays as it is and a damaged file is rebuilt alone with its own reason. A folder or a FIFO
// in the note's place stays and is named; a repair that needs the note's place changes nothing,
// its database not provided and told with what stands in the way. The engineer's files are never moved by such a note, nor is a
// file elsewhere written. A note that the files show is taken, and the reason told is the
// program's own text for its code (the control).
TEST_F(Provision, ANoteTheProgramDidNotWriteIsNotFollowedAndNamed)
{
    ASSERT_TRUE(ProvisionMasterFiles(16).isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00/");
    const QString note = folder + QStringLiteral(".telvor-rebuild");
    const QString elsewhere = dir_.filePath(QStringLiteral("elsewhere/note.json"));
    const testsupport::FixtureFolder fixture("startnotes");
    const QString t = basDB::kTendonFile;
    const QByteArray tendon = readFile(prog() + db(t));
    const QString keptName = t + QStringLiteral(".damaged-000001-20260101T000000Z");
    const QString foundTendon = noteRecord(t, tendon);
    // The control: the program's form, the files as it records them, a reason's text beside the
    // code that is never read.
    QString withText = noteFile(t, QStringLiteral("damaged"), keptName, false, {foundTendon});
    withText.insert(1, QStringLiteral(R"("reason": "注入された理由の文", )"));
    const QByteArray ofTheProgram = noteOf({withText});
    QByteArray firstOnSound;
    {
        QStringList files;
        for (const QString& f : basDB::MasterDBFiles())
            files << noteFile(f, QStringLiteral("missing"), {}, false, {});
        firstOnSound = noteOf(files, true);
    }
    enum class Kept { None, UsersCopy };
    const struct {
        const char* what;
        NoteEntry entry;
        QByteArray bytes;
        Kept kept = Kept::None;
    } cases[] = {
        {"a note of the program (control)", NoteEntry::Bytes, ofTheProgram},
        {"a first start's note on a sound set", NoteEntry::Bytes, firstOnSound},
        {"a first start's note keeping the sound dbTMST", NoteEntry::Bytes, fixture(QStringLiteral("first_keeping_tmst.json"))},
        {"a kept name that is the user's own file", NoteEntry::Bytes, noteOf({noteFile(t, QStringLiteral("damaged"), keptName, false, {foundTendon})}),
         Kept::UsersCopy},
        {"a done file whose kept name is the user's own file", NoteEntry::Bytes,
         noteOf({noteFile(t, QStringLiteral("damaged"), keptName, true, {foundTendon})}), Kept::UsersCopy},
        {"a digest of other bytes", NoteEntry::Bytes,
         noteOf({noteFile(t, QStringLiteral("damaged"), keptName, false, {noteRecordSized(t, tendon.size(), tendon + "x")})})},
        {"a size of another file", NoteEntry::Bytes, noteOf({noteFile(t, QStringLiteral("damaged"), keptName, false, {noteRecord(t, tendon + "x")})})},
        {"a journal the note did not find", NoteEntry::Bytes, noteOf({noteFile(t, QStringLiteral("damaged"), keptName, false, {foundTendon, noteRecord(t + QStringLiteral("-journal"), "j")})})},
        {"a note of the earlier version", NoteEntry::Bytes, fixture(QStringLiteral("earlier_note.json"))},
        {"a reason's text for the code", NoteEntry::Bytes, fixture(QStringLiteral("reason_text.json"))},
        {"a kept name with '/'", NoteEntry::Bytes, fixture(QStringLiteral("kept_with_slash.json"))},
        {"a kept name with a last line feed", NoteEntry::Bytes, fixture(QStringLiteral("kept_with_raw_newline.json"))},
        {"a kept name of another database", NoteEntry::Bytes, fixture(QStringLiteral("kept_of_another_database.json"))},
        {"another file", NoteEntry::Bytes, fixture(QStringLiteral("name_of_another_file.json"))},
        {"no JSON", NoteEntry::Bytes, fixture(QStringLiteral("not_json.json"))},
        {"cut short", NoteEntry::Bytes, ofTheProgram.left(ofTheProgram.size() / 2)},
        {"empty", NoteEntry::Bytes, QByteArray()},
        {"a note over 1 MiB", NoteEntry::Oversize, ofTheProgram},
        {"a folder", NoteEntry::Folder, QByteArray()},
        {"a FIFO", NoteEntry::Fifo, QByteArray()},
        {"a link to a note elsewhere", NoteEntry::LinkElsewhere, ofTheProgram},
        {"a link to another file elsewhere", NoteEntry::LinkElsewhere, fixture(QStringLiteral("not_json.json"))},
    };
    const auto asides = [&] {
        return QDir(folder).entryList({QStringLiteral(".telvor-rebuild.refused-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    };
    for (const auto& c : cases) {
        const bool control = std::string(c.what).find("control") != std::string::npos;
        const bool stays = c.entry == NoteEntry::Folder || c.entry == NoteEntry::Fifo;
        for (const bool damaged : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (damaged ? ", dbNAME damaged" : ", a sound set"));
            std::unique_ptr<testsupport::FifoGuard> fifo;
            ASSERT_TRUE(placeNoteEntry(c.entry, note, c.bytes, QByteArray(1024 * 1024, ' '), elsewhere, fifo));
            if (c.kept == Kept::UsersCopy)
                writeFile(folder + keptName, tendon); // the user's own copy, the very bytes
            if (damaged)
                writeFile(prog() + db(basDB::kNameFile), "garbage");
            std::vector<RebuiltDatabase> rebuilt;
            QStringList refused;
            QStringList notices;
            std::vector<UnprovidedFile> unprovided;
            RepairTelling telling;
            const QStringList failed = ProvisionMasterFiles(16, &rebuilt, &refused, &unprovided, &notices, &telling);
            // The repair is told: its note goes (it stays until then).
            ForgetToldRepair(telling);
            const QString said = notices.join(QLatin1Char('\n')) + refused.join(QLatin1Char('\n'));
            if (fifo) {
                EXPECT_FALSE(fifo->rescued()) << "the FIFO was opened";
            }
            if (control) {
                // The note's dbTENDON went back to its default, kept under the note's name.
                EXPECT_TRUE(failed.isEmpty());
                EXPECT_TRUE(notices.isEmpty()) << said.toStdString();
                EXPECT_EQ(masterMarker(folder + keptName), "user " + t.toLatin1());
                EXPECT_EQ(working(db(t)), "default " + t.toLatin1());
                ASSERT_GE(rebuilt.size(), 1u);
                EXPECT_EQ(rebuilt[0].reason, QStringLiteral("ファイルは壊れていたため、使えませんでした。"));
                EXPECT_FALSE(RebuiltDatabasesText(rebuilt).contains(QStringLiteral("注入"))) << RebuiltDatabasesText(rebuilt).toStdString();
                QFile::remove(prog() + db(t));
                ASSERT_TRUE(QFile::rename(folder + keptName, prog() + db(t)));
            } else if (stays && damaged) {
                // The start cannot write its note in the place of what stays there: it changes
                // nothing, and the damaged file is not provided, told with what stands in the way.
                EXPECT_TRUE(refused.isEmpty()) << said.toStdString();
                ASSERT_EQ(unprovided.size(), 1u);
                EXPECT_EQ(unprovided[0].path, prog() + db(basDB::kNameFile));
                EXPECT_TRUE(unprovided[0].cause.contains(QDir::toNativeSeparators(note))) << unprovided[0].cause.toStdString();
                EXPECT_TRUE(unprovided[0].cause.contains(QStringLiteral("別の場所へ移してから"))) << unprovided[0].cause.toStdString();
                EXPECT_TRUE(rebuilt.empty());
                EXPECT_EQ(working(db(basDB::kNameFile)), "garbage");
            } else {
                EXPECT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char(',')).toStdString();
                EXPECT_TRUE(refused.isEmpty()) << said.toStdString();
                ASSERT_EQ(notices.size(), 1);
                if (c.kept == Kept::UsersCopy && c.bytes.contains("\"done\": true")) {
                    // A finished repair of the program's form, never told, whose working file
                    // changed since: told with what changed, its copy named, and then gone, never
                    // set aside as another hand's.
                    EXPECT_TRUE(notices[0].contains(QStringLiteral("お知らせする前に終わっていました"))) << said.toStdString();
                    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(folder + keptName))) << said.toStdString();
                    EXPECT_TRUE(notices[0].contains(QStringLiteral("その後、変わっています"))) << said.toStdString();
                    EXPECT_TRUE(asides().isEmpty());
                    EXPECT_FALSE(nameTakenAt(note));
                } else {
                // Named to the engineer: where it is now.
                EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(note))) << said.toStdString();
                if (stays) {
                    EXPECT_TRUE(notices[0].contains(QStringLiteral("別の場所へ移してください"))) << said.toStdString();
                    EXPECT_TRUE(asides().isEmpty());
                } else {
                    ASSERT_EQ(asides().size(), 1);
                    const QString aside = folder + asides()[0];
                    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(aside))) << said.toStdString();
                    EXPECT_FALSE(nameTakenAt(note));
                    if (c.entry == NoteEntry::LinkElsewhere) {
                        EXPECT_TRUE(QFileInfo(aside).isSymLink());
                    } else {
                        EXPECT_EQ(readFile(aside), c.entry == NoteEntry::Oversize ? c.bytes + QByteArray(1024 * 1024, ' ') : c.bytes);
                    }
                }
                }
                if (damaged) {
                    ASSERT_EQ(rebuilt.size(), 1u);
                    EXPECT_EQ(rebuilt[0].path, prog() + db(basDB::kNameFile));
                    EXPECT_TRUE(rebuilt[0].reason.contains(QDir::toNativeSeparators(prog() + db(basDB::kNameFile))));
                    EXPECT_EQ(working(db(basDB::kNameFile)), "default " + basDB::kNameFile.toLatin1());
                } else {
                    EXPECT_TRUE(rebuilt.empty());
                }
            }
            for (const QString& f : {basDB::kTmstFile, t, basDB::kKensakuFile})
                EXPECT_EQ(working(db(f)), "user " + f.toLatin1()) << f.toStdString();
            if (c.kept == Kept::UsersCopy) {
                EXPECT_EQ(readFile(folder + keptName), tendon);
                QFile::remove(folder + keptName);
            }
            for (const QString& f : {basDB::kTmstFile, t, basDB::kKensakuFile})
                EXPECT_TRUE(basDB::KeptCopies(folder, f).isEmpty()) << f.toStdString();
            if (c.entry == NoteEntry::LinkElsewhere) {
                EXPECT_EQ(readFile(elsewhere), c.bytes); // never written through the link
            }
            // Nothing but the databases, their kept copies and the note's own leftovers.
            for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                EXPECT_TRUE(name.startsWith(QLatin1String("db")) || name.startsWith(QLatin1String(".telvor-rebuild"))
                            || name == QLatin1String(".telvor-kept-count"))
                    << name.toStdString();
            fifo.reset();
            QFile::remove(note);
            QDir().rmdir(note);
            for (const QString& aside : asides())
                QFile::remove(folder + aside);
            for (const QString& kept : basDB::KeptCopies(folder, basDB::kNameFile))
                QFile::remove(kept);
            makeMasterDatabase(prog() + db(basDB::kNameFile), basDB::kNameFile, "user " + basDB::kNameFile.toLatin1());
        }
    }
}

// A note set aside is told until the notice has been shown: a start killed before it leaves the
// next start to tell it, and once told it is not told again. A mark left by a start killed
// before its rename goes without a word.
TEST_F(Provision, ANoteSetAsideIsToldAgainUntilItsNoticeIsShown)
{
    ASSERT_TRUE(ProvisionMasterFiles(16).isEmpty());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00/");
    writeFile(folder + QStringLiteral(".telvor-rebuild"), "not a note of this program");
    const auto asides = [&] {
        return QDir(folder).entryList({QStringLiteral(".telvor-rebuild.refused-*")}, QDir::Files | QDir::Hidden);
    };
    QStringList notices;
    EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices).isEmpty());
    ASSERT_EQ(asides().size(), 1);
    const QString aside = QDir::toNativeSeparators(folder + asides()[0]);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(aside)) << notices[0].toStdString();
    // Killed before the notice: the next start tells the same note, by the same name.
    for (int start = 0; start < 2; ++start) {
        notices.clear();
        EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices).isEmpty());
        ASSERT_EQ(notices.size(), 1) << start;
        EXPECT_TRUE(notices[0].contains(aside)) << notices[0].toStdString();
    }
    RepairTelling telling;
    notices.clear();
    EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices, &telling).isEmpty());
    ASSERT_EQ(notices.size(), 1);
    ForgetToldRepair(telling);
    notices.clear();
    EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices).isEmpty());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(asides().size(), 1);
    // A mark without its note (killed between the mark and the rename): removed, not told.
    writeFile(folder + QStringLiteral(".telvor-untold-.telvor-rebuild.refused-20260101T000000Z"), "");
    EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices, &telling).isEmpty());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    ForgetToldRepair(telling);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral(".telvor-untold-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// The notes earlier starts set aside and told do not pile up: the newest few stay beside the
// databases; of the older ones, a note in the program's own form (a record the files no longer
// show) is removed, anything else (a file of another form, a link) is moved whole into the one
// folder of set-aside records, a link as a link; each told once, by name. A note still to be
// told is swept only once told, and a folder under such a name never.
TEST_F(Provision, NotesSetAsideByEarlierStartsAreSweptToAFewAndToldOnce)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00/");
    const QString place = folder + QStringLiteral(".telvor-set-aside/");
    const testsupport::FixtureFolder fixture("startnotes");
    const QByteArray own = fixture(QStringLiteral("damaged.json"));
    const QByteArray foreign = fixture(QStringLiteral("not_json.json"));
    const QString elsewhere = dir_.filePath(QStringLiteral("elsewhere.json"));
    writeFile(elsewhere, own);
    enum class Kind { Own, Foreign, Link, Folder, Untold };
    enum class Fate { Stays, Removed, Moved };
    const struct {
        const char* stamp;
        Kind kind;
        Fate fate;
    } cases[] = {
        {"20260105T000000Z", Kind::Foreign, Fate::Stays},
        {"20260104T000000Z-2", Kind::Own, Fate::Stays},
        {"20260104T000000Z", Kind::Own, Fate::Stays},
        {"20260103T000000Z", Kind::Untold, Fate::Stays},
        {"20260102T000000Z", Kind::Own, Fate::Removed},
        {"20260101T120000Z", Kind::Foreign, Fate::Moved},
        {"20260101T000000Z", Kind::Link, Fate::Moved},
        {"20251231T000000Z", Kind::Folder, Fate::Stays},
    };
    const auto name = [](const char* stamp) { return QStringLiteral(".telvor-rebuild.refused-") + QLatin1String(stamp); };
    for (const auto& c : cases) {
        const QString path = folder + name(c.stamp);
        switch (c.kind) {
        case Kind::Own: writeFile(path, own); break;
        case Kind::Foreign: writeFile(path, foreign); break;
        case Kind::Untold:
            writeFile(path, own);
            writeFile(folder + QStringLiteral(".telvor-untold-") + name(c.stamp), "");
            break;
        case Kind::Link: ASSERT_TRUE(QFile::link(elsewhere, path)); break;
        case Kind::Folder: ASSERT_TRUE(QDir().mkpath(path)); break;
        }
    }
    QStringList notices;
    RepairTelling telling;
    EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices, &telling).isEmpty());
    ForgetToldRepair(telling);
    const QString said = notices.join(QLatin1Char('\n'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        const QString path = folder + name(c.stamp);
        const QString moved = place + name(c.stamp);
        switch (c.fate) {
        case Fate::Stays:
            EXPECT_TRUE(QFileInfo::exists(path) || QFileInfo(path).isSymLink());
            EXPECT_FALSE(said.contains(QDir::toNativeSeparators(path)) && c.kind != Kind::Untold) << said.toStdString();
            break;
        case Fate::Removed:
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
            break;
        case Fate::Moved:
            EXPECT_FALSE(QFileInfo::exists(path) || QFileInfo(path).isSymLink());
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(moved))) << said.toStdString();
            if (c.kind == Kind::Link) {
                EXPECT_EQ(QFileInfo(moved).symLinkTarget(), elsewhere);
            } else {
                EXPECT_EQ(readFile(moved), foreign);
            }
            break;
        }
    }
    EXPECT_EQ(readFile(elsewhere), own); // never written through, never removed
    // The note that was still to be told is one of the older ones once told: the next start
    // sweeps it; the start after that has nothing to say.
    const QString untold = folder + name("20260103T000000Z");
    notices.clear();
    EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices).isEmpty());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(untold))) << notices[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(untold));
    notices.clear();
    EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices).isEmpty());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QDir(place).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size(), 2);
}

// Notes set aside within one second carry the numbers added to their time: they are aged by
// the number as a number ("-10" after "-9"), and a note set aside after the sweep removed the
// first of that second takes the number after the last, never the freed name, which would make
// the newest note look the oldest (the next start would sweep it and speak again).
TEST_F(Provision, NotesSetAsideWithinOneSecondAreAgedByTheirNumber)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00/");
    const testsupport::FixtureFolder fixture("startnotes");
    const QByteArray own = fixture(QStringLiteral("damaged.json"));
    const QString stamp = QStringLiteral("20260106T000000Z");
    const auto name = [&](int n) {
        return QStringLiteral(".telvor-rebuild.refused-") + stamp + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
    };
    for (int n = 1; n <= 11; ++n)
        writeFile(folder + name(n), own);
    QStringList notices;
    RepairTelling telling;
    EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices, &telling).isEmpty());
    ForgetToldRepair(telling);
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(QFileInfo::exists(folder + name(n)), n >= 9) << name(n).toStdString();
    const QString note = folder + QStringLiteral(".telvor-rebuild");
    EXPECT_EQ(masterfolder::NextAsideNumber(note, stamp), 12);
    EXPECT_EQ(masterfolder::NextAsideNumber(note, QStringLiteral("20260107T000000Z")), 1);
    const QString prefix = QStringLiteral(".telvor-rebuild.refused-");
    EXPECT_LT(masterfolder::AsideAge(name(9), prefix), masterfolder::AsideAge(name(10), prefix));
    EXPECT_LT(masterfolder::AsideAge(name(1), prefix), masterfolder::AsideAge(name(2), prefix));
    EXPECT_LT(masterfolder::AsideAge(name(11), prefix), masterfolder::AsideAge(prefix + QStringLiteral("20260106T000001Z"), prefix));
    // The start after it has nothing to sweep.
    notices.clear();
    EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices).isEmpty());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
}

// A thousand notes set aside are told in a notice the engineer can read: a few names of each
// list, then how many more and the folder they are in. With a file or a link in the place of
// the folder of set-aside records, nothing is moved (nor through the link) and the notice names
// what stands there, at every start until it is gone.
TEST_F(Provision, AThousandNotesSetAsideAreToldBoundedAndWhatBlocksTheirFolderIsNamed)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00/");
    const QString place = folder + QStringLiteral(".telvor-set-aside");
    const QByteArray foreign = testsupport::FixtureFolder("startnotes")(QStringLiteral("not_json.json"));
    const QString elsewhere = dir_.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    enum class Place { Free, File, Link };
    const struct {
        const char* what;
        Place place;
    } cases[] = {{"the folder free", Place::Free}, {"a file in its place", Place::File}, {"a link in its place", Place::Link}};
    constexpr int kNotes = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(place).removeRecursively();
        QFile::remove(place);
        for (int i = 0; i < kNotes; ++i)
            writeFile(folder + QStringLiteral(".telvor-rebuild.refused-2025%1T000000Z").arg(i, 4, 10, QLatin1Char('0')), foreign);
        if (c.place == Place::File)
            writeFile(place, "a file of the user's");
        if (c.place == Place::Link) {
            ASSERT_TRUE(QFile::link(elsewhere, place));
        }
        for (int start = 0; start < (c.place == Place::Free ? 1 : 2); ++start) {
            QStringList notices;
            RepairTelling telling;
            EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices, &telling).isEmpty());
            ForgetToldRepair(telling);
            ASSERT_EQ(notices.size(), 1);
            const QString said = notices[0];
            // Bounded: the names told, then the rest by number and folder.
            EXPECT_LT(said.size(), 4000) << said.size();
            EXPECT_LE(said.count(QStringLiteral(".telvor-rebuild.refused-")), 12) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("ほか %1 件").arg(kNotes - 3 - 10))) << said.toStdString();
            if (c.place == Place::Free) {
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(place))) << said.toStdString();
                EXPECT_EQ(QDir(place).entryList(QDir::Files | QDir::Hidden).size(), kNotes - 3);
            } else {
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(place) + (c.place == Place::File ? QStringLiteral("」はファイルです")
                                                                                                    : QStringLiteral("」はシンボリックリンクです"))))
                    << said.toStdString();
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(folder))) << said.toStdString();
                EXPECT_TRUE(QDir(elsewhere).isEmpty());
            }
        }
        for (const QString& n : QDir(folder).entryList({QStringLiteral(".telvor-rebuild.refused-*")}, QDir::Files | QDir::Hidden))
            QFile::remove(folder + n);
    }
}

// Notes of the program's own form set aside by earlier starts and removed by the sweep: the rest
// of the list beyond the names told is told by the folder they were removed from, never as
// being there.
TEST_F(Provision, NotesRemovedByTheSweepAreNotToldAsStillThere)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00/");
    const QByteArray own = testsupport::FixtureFolder("startnotes")(QStringLiteral("repair_damaged.change"));
    constexpr int kNotes = 20;
    for (int i = 0; i < kNotes; ++i)
        writeFile(folder + QStringLiteral(".telvor-rebuild.refused-2025%1T000000Z").arg(i, 4, 10, QLatin1Char('0')), own);
    QStringList notices;
    RepairTelling telling;
    EXPECT_TRUE(ProvisionMasterFiles(16, nullptr, nullptr, nullptr, &notices, &telling).isEmpty());
    ForgetToldRepair(telling);
    ASSERT_EQ(notices.size(), 1);
    const QString said = notices[0];
    EXPECT_TRUE(said.contains(QStringLiteral("削除しました"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ほか %1 件（すべてフォルダー「%2」から削除しました）")
                                  .arg(kNotes - 3 - 10)
                                  .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)))))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("にあります"))) << said.toStdString();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".telvor-rebuild.refused-*")}, QDir::Files | QDir::Hidden).size(), 3);
    for (const QString& n : QDir(folder).entryList({QStringLiteral(".telvor-rebuild.refused-*")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder + n);
}

namespace {

// The default copy of dbNAME that a start puts in place fails just before its rename, as on a
// disk that fills up then.
void failDbNameCopy(const QString& temporary)
{
    if (QFileInfo(temporary).fileName().startsWith(basDB::kNameFile + QLatin1Char('.')))
        QFile::remove(temporary);
}

} // namespace

// A start that fails after it wrote its note leaves the repair to the next start, which goes by
// that note and finishes it: its own note is never taken for one of another hand and set aside,
// however many starts fail before.
TEST_F(Provision, AStartThatFailsAfterWritingItsNoteLeavesTheRepairToTheNext)
{
    ASSERT_TRUE(provisionTold().isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    const QString folder = prog() + QStringLiteral("TelvorData/AncDB00/");
    writeFile(prog() + db(basDB::kNameFile), "garbage");
    savefile::testing::setBeforeReplace(failDbNameCopy);
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        std::vector<UnprovidedFile> unprovided;
        QStringList notices;
        RepairTelling telling;
        ProvisionMasterFiles(16, nullptr, nullptr, &unprovided, &notices, &telling);
        ForgetToldRepair(telling);
        ASSERT_EQ(unprovided.size(), 1u);
        EXPECT_EQ(unprovided[0].path, prog() + db(basDB::kNameFile));
        EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
        // Written in the one form of the records of an unfinished change.
        const QByteArray note = readFile(folder + QStringLiteral(".telvor-rebuild"));
        EXPECT_TRUE(note.startsWith(QByteArray(masterfolder::record::kHeader) + '\n')) << note.toStdString();
        EXPECT_TRUE(std::holds_alternative<repairnote::Repair>(masterfolder::record::Parse(note)));
    }
    savefile::testing::setBeforeReplace(nullptr);
    std::vector<RebuiltDatabase> rebuilt;
    QStringList notices;
    RepairTelling telling;
    EXPECT_TRUE(ProvisionMasterFiles(16, &rebuilt, nullptr, nullptr, &notices, &telling).isEmpty());
    ForgetToldRepair(telling);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(rebuilt.size(), 1u);
    ASSERT_FALSE(rebuilt[0].keptAs.isEmpty());
    EXPECT_EQ(readFile(rebuilt[0].keptAs), QByteArray("garbage"));
    EXPECT_EQ(working(db(basDB::kNameFile)), "default " + basDB::kNameFile.toLatin1());
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral(".telvor-rebuild*")}, QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty());
}

// The generated records of the one form: a repair and a take-over are each taken with what they
// record, and written back to the very bytes; a repair against the note's rules, a take-over
// against the plan's, and a record against the form are refused. Every earlier form is read by
// the one reader with the meaning its own reader gives it.
TEST(ChangeRecord, BothKindsAreOneFormAndTheEarlierFormsKeepTheirMeaning)
{
    namespace record = masterfolder::record;
    using takeoverplan::PlanState;
    const testsupport::FixtureFolder fixture("startnotes");
    enum class Kind { None, Repair, TakeOver };
    const auto kindOf = [](const record::Record& r) {
        return std::holds_alternative<repairnote::Repair>(r)  ? Kind::Repair
            : std::holds_alternative<takeoverplan::Plan>(r) ? Kind::TakeOver
                                                               : Kind::None;
    };
    const struct {
        const char* file;
        Kind kind;
    } cases[] = {
        {"repair_damaged.change", Kind::Repair},
        {"repair_first.change", Kind::Repair},
        {"repair_tmst_half_done.change", Kind::Repair},
        {"takeover_staging.change", Kind::TakeOver},
        {"takeover_commit.change", Kind::TakeOver},
        {"takeover_done_untold.change", Kind::TakeOver},
        {"reset_half_done.change", Kind::Repair},
        {"restore_three.change", Kind::Repair},
        {"takeover_staging_recorded.change", Kind::TakeOver},
        {"reset_replaced.change", Kind::None},
        {"repair_why_reset.change", Kind::None},
        {"restore_kensaku.change", Kind::None},
        {"reset_first.change", Kind::None},
        {"takeover_staging_records_other.change", Kind::None},
        {"repair_damaged_unkept.change", Kind::None},
        {"repair_no_first.change", Kind::None},
        {"repair_record_before_file.change", Kind::None},
        {"repair_other_word.change", Kind::None},
        {"repair_size_signed.change", Kind::None},
        {"repair_digest_upper.change", Kind::None},
        {"repair_why_unknown.change", Kind::None},
        {"takeover_commit_three_files.change", Kind::None},
        {"takeover_as_repair.change", Kind::None},
        {"other_kind.change", Kind::None},
        {"no_kind.change", Kind::None},
        {"crlf.change", Kind::None},
        {"no_last_newline.change", Kind::None},
        {"takeover_staging_copies.change", Kind::TakeOver},
        {"takeover_staging_copies_other_name.change", Kind::None},
        {"takeover_staging_copies_twice.change", Kind::None},
        {"takeover_commit_copies.change", Kind::None},
        {"repair_size_leading_zero.change", Kind::None},
        {"takeover_size_leading_zero.change", Kind::None},
        {"takeover_other_word.change", Kind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = fixture(QLatin1String(c.file));
        const record::Record r = record::Parse(bytes);
        ASSERT_EQ(kindOf(r), c.kind);
        if (c.kind == Kind::None)
            continue;
        EXPECT_EQ(record::Parse(record::Bytes(r)), r);
        // A repair's lines come in one order; a take-over's lines in any.
        if (c.kind == Kind::Repair) {
            EXPECT_EQ(record::Bytes(r), bytes);
        }
    }
    const record::Record damaged = record::Parse(fixture(QStringLiteral("repair_damaged.change")));
    const auto& repair = std::get<repairnote::Repair>(damaged);
    ASSERT_EQ(repair.files.size(), 1u);
    EXPECT_EQ(repair.files[0].why, repairnote::Why::Damaged);
    EXPECT_EQ(repair.files[0].keptAs, basDB::kTendonFile + QStringLiteral(".damaged-000007-20260101T000000Z"));
    ASSERT_EQ(repair.files[0].found.size(), 2u);
    EXPECT_EQ(repair.files[0].found[0].size, 7);
    EXPECT_EQ(repair.files[0].found[0].sha256, QCryptographicHash::hash("garbage", QCryptographicHash::Sha256));
    EXPECT_EQ(repair.files[0].found[1].name, basDB::kTendonFile + QStringLiteral("-journal"));
    const record::Record half = record::Parse(fixture(QStringLiteral("repair_tmst_half_done.change")));
    EXPECT_TRUE(std::get<repairnote::Repair>(half).files[1].done);
    EXPECT_EQ(std::get<repairnote::Repair>(half).files[1].kept.size(), 1u);
    EXPECT_TRUE(std::get<repairnote::Repair>(record::Parse(fixture(QStringLiteral("repair_first.change")))).first);
    // The engineer's putting back of the defaults is read as such, each database with its reason.
    const auto reset = std::get<repairnote::Repair>(record::Parse(fixture(QStringLiteral("reset_half_done.change"))));
    EXPECT_EQ(reset.action, repairnote::Action::Reset);
    ASSERT_EQ(reset.files.size(), 4u);
    EXPECT_EQ(reset.files[0].why, repairnote::Why::Reset);
    EXPECT_TRUE(reset.files[1].done);
    EXPECT_FALSE(reset.files[2].done);
    EXPECT_EQ(reset.files[3].why, repairnote::Why::Missing);
    EXPECT_EQ(std::get<repairnote::Repair>(record::Parse(fixture(QStringLiteral("restore_three.change")))).action,
              repairnote::Action::Restore);
    EXPECT_EQ(std::get<repairnote::Repair>(record::Parse(fixture(QStringLiteral("repair_damaged.change")))).action,
              repairnote::Action::Repair);
    const record::Record untold = record::Parse(fixture(QStringLiteral("takeover_done_untold.change")));
    const auto& plan = std::get<takeoverplan::Plan>(untold);
    EXPECT_EQ(plan.version, 2);
    EXPECT_EQ(plan.state, PlanState::Done);
    EXPECT_EQ(plan.untold, PlanState::Rollback);
    EXPECT_EQ(plan.staged.size(), 4u);
    EXPECT_EQ(plan.keptCopies, QStringList{QStringLiteral("dbTENDON.sqlite.replaced-000003-20260101T000000Z")});

    // The earlier forms, by their own readers' meaning.
    for (const char* file : {"damaged.json", "first_start.json", "damaged_earlier_form.json", "tmst_missing_half_done.json"}) {
        SCOPED_TRACE(file);
        const QByteArray bytes = fixture(QLatin1String(file));
        const record::Record r = record::Parse(bytes);
        ASSERT_TRUE(std::holds_alternative<repairnote::Repair>(r));
        EXPECT_EQ(std::get<repairnote::Repair>(r), repairnote::Parse(bytes));
        // Written anew, it is of the one form and means the same.
        EXPECT_EQ(record::Parse(record::Bytes(r)), r);
    }
    for (const char* file : {"commit.plan", "done_untold.plan", "staging_making.plan", "earlier_commit.plan", "earlier_staging.plan"}) {
        SCOPED_TRACE(file);
        const QByteArray bytes = fixture(QLatin1String(file));
        const record::Record r = record::Parse(bytes);
        ASSERT_TRUE(std::holds_alternative<takeoverplan::Plan>(r));
        EXPECT_EQ(std::get<takeoverplan::Plan>(r), takeoverplan::Parse(bytes));
    }
    for (const char* file : {"earlier_note.json", "no_header.plan", "damaged_unkept.json"})
        EXPECT_EQ(kindOf(record::Parse(fixture(QLatin1String(file)))), Kind::None) << file;
}

// The one writer: the record whole under its name through the one save, the bytes written
// handed back; a folder under the name refuses it and stays.
namespace {

// What the record's name and the temporary file held at each rename of a save.
QString tornWritePath;
std::vector<std::pair<QByteArray, QByteArray>> tornWriteSeen;

void tornWriteLook(const QString& temporary)
{
    tornWriteSeen.emplace_back(readFile(tornWritePath), readFile(temporary));
}

} // namespace

TEST(ChangeRecord, TheOneWriterSavesWholeOrNotAtAll)
{
    namespace record = masterfolder::record;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const testsupport::FixtureFolder fixture("startnotes");
    const record::Record r = record::Parse(fixture(QStringLiteral("takeover_commit.change")));
    ASSERT_TRUE(std::holds_alternative<takeoverplan::Plan>(r));
    const QString path = dir.filePath(QStringLiteral("plan"));
    writeFile(path, "an older record");
    QByteArray written;
    QString why;
    ASSERT_TRUE(record::Write(path, r, &written, &why)) << why.toStdString();
    EXPECT_EQ(written, fixture(QStringLiteral("takeover_commit.change")));
    EXPECT_EQ(readFile(path), written);

    const QString taken = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/inside")));
    written.clear();
    EXPECT_FALSE(record::Write(taken, r, &written, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(QFileInfo(taken + QStringLiteral("/inside")).isDir());

    // Never a torn record, whatever stops the writer. Killed at its rename: the record under its
    // name is the older one whole, and the new one is whole beside it (a writer that wrote in
    // place, in pieces, would show a part here, or never come to the rename at all).
    writeFile(path, "an older record");
    tornWriteSeen.clear();
    tornWritePath = path;
    savefile::testing::setBeforeReplace(&tornWriteLook);
    EXPECT_TRUE(record::Write(path, r, &written, &why));
    savefile::testing::setBeforeReplace(nullptr);
    ASSERT_FALSE(tornWriteSeen.empty()) << "the record was written without a rename";
    EXPECT_EQ(tornWriteSeen.front().first, QByteArray("an older record"));
    EXPECT_EQ(tornWriteSeen.front().second, written);
    // On a full disk (no file may grow beyond half the record): the older record whole.
    writeFile(path, "an older record");
    {
        struct rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit half = saved;
        half.rlim_cur = static_cast<rlim_t>(written.size() / 2);
        ::setrlimit(RLIMIT_FSIZE, &half);
        QByteArray none;
        const bool saved2 = record::Write(path, r, &none, &why);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(saved2);
        EXPECT_TRUE(none.isEmpty());
    }
    EXPECT_EQ(readFile(path), QByteArray("an older record"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "a temporary file was left";
}

// One bound for the size a record gives, in every form and kind: 64 GiB and more (beyond the
// bound the note once had) and the bound itself are taken, one byte more is refused, whether the
// record is a repair's note of the form or of the earlier JSON, or a take-over's plan of the form
// or of the earlier text.
TEST(ChangeRecord, EveryFormHoldsTheSizesItGivesToTheOneBound)
{
    namespace record = masterfolder::record;
    const testsupport::FixtureFolder fixture("startnotes");
    const qint64 sixtyFourGiB = qint64(64) * 1024 * 1024 * 1024;
    const struct {
        qint64 size;
        bool taken;
    } sizes[] = {{sixtyFourGiB + 1, true}, {record::kMaxRecordedSize, true}, {record::kMaxRecordedSize + 1, false}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(std::to_string(c.size));
        const record::Record n = record::Parse(fixture(QStringLiteral("tmst_missing.json")));
        ASSERT_TRUE(std::holds_alternative<repairnote::Repair>(n));
        repairnote::Repair note = std::get<repairnote::Repair>(n);
        auto file = std::find_if(note.files.begin(), note.files.end(), [](const auto& f) { return !f.found.empty(); });
        ASSERT_NE(file, note.files.end());
        file->found.front().size = c.size;
        const record::Record p = record::Parse(fixture(QStringLiteral("takeover_commit.change")));
        ASSERT_TRUE(std::holds_alternative<takeoverplan::Plan>(p));
        takeoverplan::Plan plan = std::get<takeoverplan::Plan>(p);
        ASSERT_FALSE(plan.staged.empty());
        plan.staged.begin()->second.size = c.size;
        const std::pair<const char*, QByteArray> forms[] = {
            {"a note of the form", record::Bytes(note)},
            {"a note of the earlier form", repairnote::Bytes(note)},
            {"a plan of the form", record::Bytes(plan)},
            {"a plan of the earlier form", takeoverplan::Bytes(plan)},
        };
        for (const auto& [what, bytes] : forms) {
            SCOPED_TRACE(what);
            const record::Record read = record::Parse(bytes);
            EXPECT_EQ(!std::holds_alternative<std::monostate>(read), c.taken) << bytes.toStdString();
            if (c.taken) {
                EXPECT_TRUE(std::holds_alternative<repairnote::Repair>(read) ? std::get<repairnote::Repair>(read) == note
                                                                             : std::get<takeoverplan::Plan>(read) == plan);
            }
        }
    }
}

// The generated plans: a plan of each state is taken, with its records; one of the earlier form
// is taken as such (version 1, no records); no header, a header of another version, no or an
// unknown state, a commit or rollback lacking a file or a copy, a record of another name or form,
// a kept file of a file that was not there (or none of one that was), a name twice, a staging
// plan with records, CRLF lines and a cut plan are refused.
TEST(TakeOverPlan, APlanIsTakenOnlyInTheFormTheProgramWrites)
{
    using takeoverplan::PlanState;
    const testsupport::FixtureFolder fixture("startnotes");
    const struct {
        const char* file;
        std::optional<PlanState> state; // none: refused
        int version;
    } cases[] = {
        {"staging.plan", PlanState::Staging, 2},
        {"staging_making.plan", PlanState::Staging, 2},
        {"done_untold.plan", PlanState::Done, 2},
        {"commit.plan", PlanState::Commit, 2},
        {"rollback.plan", PlanState::Rollback, 2},
        {"done.plan", PlanState::Done, 2},
        {"commit_none_there.plan", PlanState::Commit, 2},
        {"commit_journals.plan", PlanState::Commit, 2},
        {"commit_other_lines.plan", PlanState::Commit, 2},
        {"commit_no_last_newline.plan", PlanState::Commit, 2},
        {"done_after_commit.plan", PlanState::Done, 2},
        {"commit_other_order.plan", PlanState::Commit, 2},
        {"earlier_staging.plan", PlanState::Staging, 1},
        {"earlier_commit.plan", PlanState::Commit, 1},
        {"earlier_rollback_none_there.plan", PlanState::Rollback, 1},
        {"earlier_done.plan", PlanState::Done, 1},
        {"earlier_commit_other_lines.plan", PlanState::Commit, 1},
        {"no_header.plan", std::nullopt, 0},
        {"other_version.plan", std::nullopt, 0},
        {"no_state.plan", std::nullopt, 0},
        {"unknown_state.plan", std::nullopt, 0},
        {"commit_three_files.plan", std::nullopt, 0},
        {"rollback_three_files.plan", std::nullopt, 0},
        {"commit_other_file.plan", std::nullopt, 0},
        {"commit_copy_missing.plan", std::nullopt, 0},
        {"rollback_nothing_staged.plan", std::nullopt, 0},
        {"commit_kept_not_existed.plan", std::nullopt, 0},
        {"commit_existed_not_kept.plan", std::nullopt, 0},
        {"commit_journal_without_file.plan", std::nullopt, 0},
        {"commit_kept_other_form.plan", std::nullopt, 0},
        {"commit_staged_path.plan", std::nullopt, 0},
        {"commit_size_signed.plan", std::nullopt, 0},
        {"commit_digest_upper.plan", std::nullopt, 0},
        {"commit_digest_short.plan", std::nullopt, 0},
        {"commit_staged_twice.plan", std::nullopt, 0},
        {"commit_existed_two.plan", std::nullopt, 0},
        {"staging_with_records.plan", std::nullopt, 0},
        {"commit_making.plan", std::nullopt, 0},
        {"staging_making_twice.plan", std::nullopt, 0},
        {"staging_making_other.plan", std::nullopt, 0},
        {"commit_untold.plan", std::nullopt, 0},
        {"done_keptcopy_without_untold.plan", std::nullopt, 0},
        {"done_keptcopy_other.plan", std::nullopt, 0},
        {"crlf.plan", std::nullopt, 0},
        {"truncated.plan", std::nullopt, 0},
        {"empty.plan", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<takeoverplan::Plan> plan = takeoverplan::Parse(fixture(QLatin1String(c.file)));
        ASSERT_EQ(plan.has_value(), c.state.has_value());
        if (!plan)
            continue;
        EXPECT_EQ(plan->state, *c.state);
        EXPECT_EQ(plan->version, c.version);
        if (c.version == 1) {
            EXPECT_TRUE(plan->staged.empty() && plan->kept.empty());
        }
        EXPECT_EQ(takeoverplan::Parse(takeoverplan::Bytes(*plan)), plan);
    }
    const std::optional<takeoverplan::Plan> commit = takeoverplan::Parse(fixture(QStringLiteral("commit.plan")));
    ASSERT_TRUE(commit.has_value());
    const std::map<QString, bool> existed{
        {basDB::kKensakuFile, true}, {basDB::kNameFile, false}, {basDB::kTendonFile, true}, {basDB::kTmstFile, true}};
    EXPECT_EQ(commit->existed, existed);
    // The records as the generator wrote them: sizes from 81920 for the copies and 90112 for the
    // kept files in the order of the four files, digests the SHA-256 of "staged <file>" and
    // "kept <file>".
    ASSERT_EQ(commit->staged.size(), 4u);
    EXPECT_EQ(commit->staged.at(basDB::kTendonFile).size, 81922);
    EXPECT_EQ(commit->staged.at(basDB::kTendonFile).sha256,
              QCryptographicHash::hash("staged dbTENDON.sqlite", QCryptographicHash::Sha256));
    ASSERT_EQ(commit->kept.size(), 3u);
    EXPECT_EQ(commit->kept.at(QStringLiteral("dbTMST.sqlite.before")).size, 90115);
    EXPECT_EQ(commit->kept.at(QStringLiteral("dbTMST.sqlite.before")).sha256,
              QCryptographicHash::hash("kept dbTMST.sqlite", QCryptographicHash::Sha256));
    const std::optional<takeoverplan::Plan> journals = takeoverplan::Parse(fixture(QStringLiteral("commit_journals.plan")));
    ASSERT_TRUE(journals.has_value());
    EXPECT_EQ(journals->kept.count(QStringLiteral("dbTENDON.sqlite.before-journal")), 1u);
    EXPECT_EQ(journals->staged.count(QStringLiteral("dbTMST.sqlite-wal")), 1u);
    EXPECT_EQ(takeoverplan::Parse(fixture(QStringLiteral("commit_none_there.plan")))->existed.size(), 4u);
}

// A take-over a killed program left, whose plan cannot show that it made the files beside it
// (cut, too large, of an unknown state, of the earlier form, whose records do not match the
// files, no regular file, a link to a commit elsewhere): the start changes nothing, neither a
// working file nor a file of the folder, and says where the folder is, and, once a working file
// was kept there, that the kept files are the engineer's data before the take-over. The next
// start says the same.
TEST_F(Provision, ALeftTakeOverWithoutAPlanOfTheProgramChangesNoWorkingFile)
{
    ASSERT_TRUE(ProvisionMasterFiles(16).isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    const QString stage = MasterTakeOver::StageFolder();
    const QString plan = stage + QStringLiteral("plan");
    const QString elsewhere = dir_.filePath(QStringLiteral("elsewhere/plan"));
    const QString interrupted = QStringLiteral("前回の旧バージョンのデータの取り込みは、途中で終わっていました。");
    const testsupport::FixtureFolder fixture("startnotes");
    const struct {
        const char* what;
        NoteEntry entry;
        const char* file;
    } cases[] = {
        {"a commit whose records match no file", NoteEntry::Bytes, "commit.plan"},
        {"a rollback whose records match no file", NoteEntry::Bytes, "rollback.plan"},
        {"a commit of the earlier form", NoteEntry::Bytes, "earlier_commit.plan"},
        {"a rollback of the earlier form, none there", NoteEntry::Bytes, "earlier_rollback_none_there.plan"},
        {"a rollback, none there, nothing staged", NoteEntry::Bytes, "rollback_nothing_staged.plan"},
        {"no header", NoteEntry::Bytes, "no_header.plan"},
        {"an unknown state", NoteEntry::Bytes, "unknown_state.plan"},
        {"a commit without a file", NoteEntry::Bytes, "commit_three_files.plan"},
        {"CRLF lines", NoteEntry::Bytes, "crlf.plan"},
        {"cut short", NoteEntry::Bytes, "truncated.plan"},
        {"a commit over 64 KiB", NoteEntry::Oversize, "commit.plan"},
        {"a folder", NoteEntry::Folder, ""},
        {"a FIFO", NoteEntry::Fifo, ""},
        {"a link to a commit elsewhere", NoteEntry::LinkElsewhere, "commit.plan"},
    };
    for (const auto& c : cases) {
        for (const bool kept : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (kept ? ", a working file kept" : ""));
            for (const QString& f : basDB::MasterDBFiles())
                writeFile(stage + f, "staged " + f.toLatin1());
            if (kept)
                writeFile(stage + basDB::kTendonFile + QStringLiteral(".before"), "the engineer's tendons");
            const QByteArray bytes = *c.file ? fixture(QLatin1String(c.file)) : QByteArray();
            std::unique_ptr<testsupport::FifoGuard> fifo;
            ASSERT_TRUE(placeNoteEntry(c.entry, plan, bytes, QByteArray(64 * 1024, '\n'), elsewhere, fifo));
            const QStringList entries = QDir(stage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            const QString said = MasterTakeOver::FinishLeftTakeOver();
            if (fifo) {
                EXPECT_FALSE(fifo->rescued()) << "the FIFO was opened";
            }
            for (const QString& f : basDB::MasterDBFiles()) {
                EXPECT_EQ(working(db(f)), "user " + f.toLatin1()) << f.toStdString();
                EXPECT_EQ(readFile(stage + f), "staged " + f.toLatin1()) << f.toStdString();
            }
            EXPECT_EQ(QDir(stage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), entries);
            if (c.entry == NoteEntry::LinkElsewhere) {
                EXPECT_EQ(readFile(elsewhere), bytes);
            }
            EXPECT_TRUE(said.startsWith(interrupted)) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(stage))) << said.toStdString();
            EXPECT_EQ(said.contains(QStringLiteral("「.before」")), kept) << said.toStdString();
            if (kept) {
                EXPECT_EQ(readFile(stage + basDB::kTendonFile + QStringLiteral(".before")), "the engineer's tendons");
            }
            EXPECT_EQ(MasterTakeOver::FinishLeftTakeOver(), said); // the next start the same
            fifo.reset();
            QDir(stage).removeRecursively();
        }
    }
}

// A staging plan (a take-over killed before its commit) in the take-over's own folder: the copies
// it recorded as it made them go (under the four databases' names, with a journal), the working
// set stays as it was, and what else lies in the folder (a memo, a kept name, a link to a folder
// elsewhere, and a file under a name the plan was making that it never recorded) stays and is
// named, at this start and the next; the file the link leads to is untouched. A plan that names
// the copies it was making (fewer than the four the version before always named) and records
// none of them removes nothing.
TEST_F(Provision, AStagingPlanTakesOnlyTheCopiesAndNamesWhatElseLiesThere)
{
    ASSERT_TRUE(ProvisionMasterFiles(16).isEmpty());
    for (const QString& f : basDB::MasterDBFiles())
        makeMasterDatabase(prog() + db(f), f, "user " + f.toLatin1());
    const QString stage = MasterTakeOver::StageFolder();
    const testsupport::FixtureFolder fixture("startnotes");
    const QString elsewhere = dir_.filePath(QStringLiteral("elsewhere"));
    writeFile(elsewhere + QStringLiteral("/dbTENDON.sqlite"), "the user's file");
    const auto staged = [](const QString& name, const QByteArray& bytes) {
        return "staged " + name.toUtf8() + ' ' + QByteArray::number(bytes.size()) + ' '
            + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n';
    };
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "the copies recorded but dbTMST's" : "no copy recorded");
        // Three of the four in the making: a plan of the version before named all four and has
        // its unrecorded copies undone (OlderInstallation), so this one keeps to the rule that
        // only recorded copies go.
        QByteArray plan = fixture(QStringLiteral("staging.plan"));
        for (const QString& f : {basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile})
            plan += "making " + f.toLatin1() + '\n';
        for (const QString& f : basDB::MasterDBFiles())
            writeFile(stage + f, "staged " + f.toLatin1());
        writeFile(stage + basDB::kTendonFile + QStringLiteral("-journal"), "a journal of the copy");
        if (recorded) {
            for (const QString& f : {basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile})
                plan += staged(f, "staged " + f.toLatin1());
            plan += staged(basDB::kTendonFile + QStringLiteral("-journal"), "a journal of the copy");
        }
        writeFile(stage + QStringLiteral("plan"), plan);
        writeFile(stage + QStringLiteral("memo.txt"), "a memo");
        writeFile(stage + basDB::kTmstFile + QStringLiteral(".before"), "not kept by a commit");
        if (!QFileInfo(stage + QStringLiteral("out")).isSymLink()) {
            ASSERT_TRUE(QFile::link(elsewhere, stage + QStringLiteral("out")));
        }
        const QString said = MasterTakeOver::FinishLeftTakeOver();
        EXPECT_TRUE(said.contains(QStringLiteral("マスターデータベースは取り込む前のままです。"))) << said.toStdString();
        QStringList left{basDB::kTmstFile + QStringLiteral(".before"), QStringLiteral("memo.txt"), QStringLiteral("out")};
        left << basDB::kTmstFile;
        if (!recorded)
            left << basDB::kKensakuFile << basDB::kNameFile << basDB::kTendonFile << basDB::kTendonFile + QStringLiteral("-journal");
        for (const QString& name : left)
            EXPECT_TRUE(said.contains(name)) << name.toStdString() << " " << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(stage))) << said.toStdString();
        left << QStringLiteral("plan");
        left.sort();
        EXPECT_EQ(QDir(stage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name), left);
        for (const QString& f : basDB::MasterDBFiles())
            EXPECT_EQ(working(db(f)), "user " + f.toLatin1()) << f.toStdString();
        EXPECT_EQ(readFile(elsewhere + QStringLiteral("/dbTENDON.sqlite")), "the user's file");
        EXPECT_EQ(MasterTakeOver::FinishLeftTakeOver(), said); // the next start the same
    }
}

TEST_F(Provision, OnlyVersion16FilesAreProvided)
{
    EXPECT_TRUE(ProvisionMasterFiles(15).isEmpty());
    EXPECT_FALSE(QFile::exists(prog() + db(basDB::kTmstFile)));
    EXPECT_FALSE(QFile::exists(prog() + QStringLiteral("HanData/B.dat")));
}

TEST_F(Provision, MissingDefaultCopiesAreNamed)
{
    QFile::remove(prog() + QStringLiteral("AncEsty/Default/Tanka.t160"));
    QFile::remove(prog() + QStringLiteral("TelvorData/Default/") + basDB::kNameFile); // and no SQL to build it
    const QStringList failed = ProvisionMasterFiles(16);
    EXPECT_EQ(failed, (QStringList{db(basDB::kNameFile), QStringLiteral("AncEsty/Tanka.t160")}));
    // A default copy that cannot be made stops the databases before any working file changes;
    // the other files are in place, none half-copied.
    EXPECT_TRUE(QDir(prog() + QStringLiteral("TelvorData/AncDB00")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(working(QStringLiteral("AncEsty/Bugakari.b160")), "default Bugakari.b160");
    EXPECT_EQ(QDir(prog() + QStringLiteral("AncEsty")).entryList(QDir::Files), QStringList{QStringLiteral("Bugakari.b160")});
}

// ---- the display ----------------------------------------------------------------------------

TEST(Display, WindowsNeedADisplayOfTheirPlatform)
{
    const struct {
        const char* platform;
        const char* display;
        const char* wayland;
        bool has;
    } cases[] = {
        {"", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        {"xcb", "", "wayland-0", false},
        {"xcb", ":99", "", true},
        {"wayland", ":0", "", false},
        {"wayland-egl", "", "wayland-0", true},
        {"wayland;xcb", ":0", "", true},
        {"offscreen", "", "", true},
        {"minimal:enable_fonts", "", "", true},
    };
    for (const auto& c : cases) {
        const DisplayEnvironment env{QString::fromLatin1(c.platform), QString::fromLatin1(c.display),
                                     QString::fromLatin1(c.wayland)};
        EXPECT_EQ(HasDisplay(env), c.has) << c.platform << " / " << c.display << " / " << c.wayland;
    }
}

// A display that is named but does not answer is as none; a list of platforms goes on to the
// next, as the windowing system does; the text names the display that did not answer.
TEST(Display, ANamedDisplayThatDoesNotAnswerIsAsNone)
{
    const struct {
        const char* platform;
        bool xAnswers;
        bool waylandAnswers;
        bool has;
    } cases[] = {
        {"", false, false, false},
        {"", false, true, true},
        {"xcb", false, true, false},
        {"xcb;offscreen", false, true, true},
        {"wayland;xcb", false, true, true},
        {"wayland", true, false, false},
    };
    for (const auto& c : cases) {
        DisplayEnvironment env{QString::fromLatin1(c.platform), QStringLiteral(":77"), QStringLiteral("wayland-9")};
        env.DisplayAnswers = c.xAnswers;
        env.WaylandDisplayAnswers = c.waylandAnswers;
        EXPECT_EQ(HasDisplay(env), c.has) << c.platform << " " << c.xAnswers << " " << c.waylandAnswers;
    }
    DisplayEnvironment env{QString(), QStringLiteral(":77"), QString()};
    env.DisplayAnswers = false;
    EXPECT_EQ(NoDisplayText(env),
              QStringLiteral("画面を表示できる環境（ディスプレイ）がないため起動できません。（DISPLAY「:77」の画面に接続できません。）"));
}

// A Wayland socket where the windowing system has no Wayland platform is as no display (the
// windowing system would end the program with its own text and an abort); the text says why.
// With one of the two displays usable and no platform asked for, that one is opened, so that the
// windowing system does not try the other first.
TEST(Display, AWaylandDisplayWithoutItsPlatformIsAsNoneAndTheUsableDisplayIsOpened)
{
    const struct {
        const char* platform;
        const char* display;
        bool xAnswers;
        bool waylandPlugin;
        bool has;
        const char* open;
    } cases[] = {
        {"", "", true, false, false, ""},
        {"", "", true, true, true, "wayland"},
        {"", ":0", true, false, true, "xcb"},
        {"", ":0", false, true, true, "wayland"},
        {"", ":0", true, true, true, ""},
        {"wayland", "", true, false, false, ""},
        {"wayland;xcb", ":0", true, false, true, ""},
        {"offscreen", "", true, false, true, ""},
    };
    for (const auto& c : cases) {
        DisplayEnvironment env{QString::fromLatin1(c.platform), QString::fromLatin1(c.display), QStringLiteral("wayland-0")};
        env.DisplayAnswers = c.xAnswers;
        env.WaylandPluginThere = c.waylandPlugin;
        EXPECT_EQ(HasDisplay(env), c.has) << c.platform << " / " << c.display << " " << c.xAnswers << " " << c.waylandPlugin;
        EXPECT_EQ(PlatformToOpen(env), QString::fromLatin1(c.open)) << c.platform << " / " << c.display << " " << c.xAnswers
                                                                      << " " << c.waylandPlugin;
    }
    DisplayEnvironment env{QString(), QString(), QStringLiteral("wayland-0")};
    env.WaylandPluginThere = false;
    EXPECT_EQ(NoDisplayText(env), QStringLiteral("画面を表示できる環境（ディスプレイ）がないため起動できません。"
                                                 "（WAYLAND_DISPLAY「wayland-0」の画面には、Qt の Wayland 用プラグイン"
                                                 "（パッケージ qt6-wayland）が入っていないため表示できません。）"));
}

TEST(Display, ThePlatformArgumentWins)
{
    const testsupport::ScopedEnvironmentVariable platform("QT_QPA_PLATFORM", QByteArray("xcb"));
    char prog[] = "TELVOR16";
    char flag[] = "-platform";
    char name[] = "offscreen";
    char* argv[] = {prog, flag, name, nullptr};
    EXPECT_EQ(CurrentDisplayEnvironment(3, argv).Platform, QStringLiteral("offscreen"));
    EXPECT_EQ(CurrentDisplayEnvironment(1, argv).Platform, QStringLiteral("xcb"));
}

} // namespace
