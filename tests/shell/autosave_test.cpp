// Autosave: its settings file and the minute tick.
#include "shell/autosave.h"

#include "platform/messages.h"
#include "shellfixtures_support.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shell;
using shelltest::fixture;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// ---- Telvorwin.ini ------------------------------------------------------------------------

class AutosaveFile : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(kAutosaveFileName); }
    QTemporaryDir dir_;
};

TEST_F(AutosaveFile, MissingFileGivesTheDefaultsAndStopsTheTimer)
{
    AutosaveSettings s;
    s.AutoSaveCounter = 4;
    int16_t web = 0;
    IniFileRead(path(), s, web);
    EXPECT_EQ(s.AutoSaveEnabled, 0);
    EXPECT_EQ(s.AutoSaveMinutes, 10);
    EXPECT_EQ(s.AutoSaveConfirm, 1);
    EXPECT_FALSE(s.TimerEnabled);
    EXPECT_EQ(s.AutoSaveCounter, 4);
    EXPECT_EQ(web, 1);
    EXPECT_FALSE(QFile::exists(path())); // written only at the end of the program
}

TEST_F(AutosaveFile, ReadsByLinePosition)
{
    const struct {
        const char* fixture;
        AutosaveSettings before;
        int16_t webBefore;
        int16_t enabled, minutes, confirm, web;
        bool timer;
    } cases[] = {
        {"telvorwin_on.ini", {}, 7, 1, 5, 0, 0, true},
        {"telvorwin_default.ini", {}, 7, 0, 10, 1, 1, false},
        // Without lines 10 and 11: web-page value 1, the autosave values read.
        {"telvorwin_nine.ini", {}, 0, 1, 15, 0, 1, true},
        // An unreadable interval keeps its value; another key on line 10 gives 1.
        {"telvorwin_badline.ini", {0, 25, 1, 0, true}, 0, 1, 25, 0, 1, true},
        // Lines ended by line feeds alone.
        {"telvorwin_lf.ini", {}, 1, 1, 3, 1, 0, true},
    };
    for (const auto& c : cases) {
        writeFile(path(), fixture(QString::fromLatin1(c.fixture)));
        AutosaveSettings s = c.before;
        int16_t web = c.webBefore;
        IniFileRead(path(), s, web);
        EXPECT_EQ(s.AutoSaveEnabled, c.enabled) << c.fixture;
        EXPECT_EQ(s.AutoSaveMinutes, c.minutes) << c.fixture;
        EXPECT_EQ(s.AutoSaveConfirm, c.confirm) << c.fixture;
        EXPECT_EQ(web, c.web) << c.fixture;
        EXPECT_EQ(s.TimerEnabled, c.timer) << c.fixture;
    }
}

TEST_F(AutosaveFile, WritesTheElevenLines)
{
    AutosaveSettings s;
    s.AutoSaveEnabled = 1;
    s.AutoSaveMinutes = 5;
    s.AutoSaveConfirm = 0;
    s.AutoSaveCounter = 3; // not part of the file
    ASSERT_TRUE(IniFileWrite(path(), s, 0));
    EXPECT_EQ(readFile(path()), fixture(QStringLiteral("telvorwin_on.ini")));

    s = AutosaveSettings{0, 10, 1, 0, false};
    ASSERT_TRUE(IniFileWrite(path(), s, 1)); // replaces the file whole
    EXPECT_EQ(readFile(path()), fixture(QStringLiteral("telvorwin_default.ini")));

    // A folder in the file's place: nothing written, no error raised.
    QDir().mkpath(dir_.filePath(QStringLiteral("sub/") + kAutosaveFileName));
    EXPECT_FALSE(IniFileWrite(dir_.filePath(QStringLiteral("sub/") + kAutosaveFileName), s, 1));
}

TEST(AutosaveDialog, OkStartsTheTimerOnlyForFlagOne)
{
    AutosaveSettings s;
    s.AutoSaveCounter = 6;
    ApplyAutosaveDialog(s, 20, 1, 0);
    EXPECT_EQ(s.AutoSaveMinutes, 20);
    EXPECT_EQ(s.AutoSaveEnabled, 1);
    EXPECT_EQ(s.AutoSaveConfirm, 0);
    EXPECT_TRUE(s.TimerEnabled);
    EXPECT_EQ(s.AutoSaveCounter, 6); // the count goes on
    ApplyAutosaveDialog(s, 20, 0, 1);
    EXPECT_FALSE(s.TimerEnabled);
}

// ---- the tick -----------------------------------------------------------------------------

// Plays the save-as routine and the writer; records every call.
class ScriptedActions : public AutosaveActions {
public:
    SaveOutcome outcome;          // what saveAsFile answers
    int16_t writerResult = 0;     // what saveProjectFile answers
    std::vector<std::string> calls;
    QString askedPath;            // the path saveAsFile was given
    QString writtenPath;          // the path saveProjectFile was given
    QString caption;

    void processEvents() override { calls.push_back("events"); }
    SaveOutcome saveAsFile(const QString& currentPath) override
    {
        calls.push_back("saveAs");
        askedPath = currentPath;
        return outcome;
    }
    void setCaption(const QString& c) override
    {
        calls.push_back("caption");
        caption = c;
    }
    void takeEngineRecord() override { calls.push_back("record"); }
    int16_t saveProjectFile(const QString& path) override
    {
        calls.push_back("write");
        writtenPath = path;
        return writerResult;
    }
};

AutosaveSettings onEvery(int16_t minutes, int16_t confirm)
{
    AutosaveSettings s;
    s.AutoSaveEnabled = 1;
    s.AutoSaveMinutes = minutes;
    s.AutoSaveConfirm = confirm;
    return s;
}

TEST(AutosaveTick, CountsToTheIntervalThenSavesTwice)
{
    msg::ScriptedMessages messages;
    const testsupport::ScopedAppTitle title(QStringLiteral("TELVOR"));
    AutosaveSettings s = onEvery(3, 0);
    QString current = QStringLiteral("/data/site.tw16");
    ScriptedActions a;
    a.outcome = {0, true, current};
    EXPECT_FALSE(AutosaveTick(s, current, a));
    EXPECT_FALSE(AutosaveTick(s, current, a));
    EXPECT_EQ(s.AutoSaveCounter, 2);
    EXPECT_TRUE(AutosaveTick(s, current, a));
    EXPECT_EQ(s.AutoSaveCounter, 0);
    EXPECT_TRUE(messages.calls().empty()); // no question without the confirmation
    const std::vector<std::string> expected{"events", "events", "events", "saveAs", "caption", "record", "write"};
    EXPECT_EQ(a.calls, expected);
    EXPECT_EQ(a.askedPath, QStringLiteral("/data/site.tw16"));
    EXPECT_EQ(a.writtenPath, QStringLiteral("/data/site.tw16"));
    EXPECT_EQ(a.caption, QStringLiteral("TELVOR - [site.tw16]"));
}

TEST(AutosaveTick, ACountPastALoweredIntervalStillSaves)
{
    AutosaveSettings s = onEvery(10, 0);
    s.AutoSaveCounter = 7;
    s.AutoSaveMinutes = 5; // lowered in the dialog below the count
    QString current = QStringLiteral("/data/a.tw16");
    ScriptedActions a;
    a.outcome = {0, true, current};
    EXPECT_TRUE(AutosaveTick(s, current, a));
    EXPECT_EQ(a.writtenPath, current);
    EXPECT_EQ(s.AutoSaveCounter, 0);

    // The counter stops at the 16-bit limit, and an interval below 1 never saves.
    s.AutoSaveMinutes = 0;
    s.AutoSaveCounter = 32767;
    a.calls.clear();
    EXPECT_FALSE(AutosaveTick(s, current, a));
    EXPECT_EQ(s.AutoSaveCounter, 32767);
    EXPECT_EQ(a.calls, std::vector<std::string>{"events"});
}

TEST(AutosaveTick, TheCurrentPathChangesOnlyToAWrittenFile)
{
    const struct {
        const char* name;
        AutosaveActions::SaveOutcome outcome;
        const char16_t* pathAfter;
        bool secondWrite;
    } cases[] = {
        {"cancelled", {2, false, QStringLiteral("/prog/現場")}, u"", false},
        {"writer failed", {0, false, QStringLiteral("/prog/現場")}, u"", false},
        {"written", {0, true, QStringLiteral("/prog/現場")}, u"/prog/現場", true},
    };
    for (const auto& c : cases) {
        AutosaveSettings s = onEvery(1, 0);
        QString current; // a design without a file: the routine proposes a name
        ScriptedActions a;
        a.outcome = c.outcome;
        EXPECT_TRUE(AutosaveTick(s, current, a)) << c.name;
        EXPECT_EQ(current, QString::fromUtf16(c.pathAfter)) << c.name;
        EXPECT_EQ(a.writtenPath.isEmpty(), !c.secondWrite) << c.name;
        EXPECT_EQ(s.AutoSaveCounter, 0) << c.name;
    }
}

TEST(AutosaveTick, TheConfirmationAsksFirst)
{
    for (const int answer : {msg::vbNo, msg::vbYes}) {
        msg::ScriptedMessages messages;
        messages.queue(answer);
        AutosaveSettings s = onEvery(1, 1);
        QString current = QStringLiteral("/data/a.tw16");
        ScriptedActions a;
        a.outcome = {6, true, current};
        EXPECT_TRUE(AutosaveTick(s, current, a));
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QStringLiteral("ファイルを保存しますか？"));
        EXPECT_EQ(messages.calls()[0].title, QStringLiteral("自動保存"));
        EXPECT_EQ(messages.calls()[0].buttons(), msg::vbYesNo);
        EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
        EXPECT_EQ(s.AutoSaveCounter, 0);
        EXPECT_EQ(a.writtenPath.isEmpty(), answer == msg::vbNo);
    }
}

} // namespace
