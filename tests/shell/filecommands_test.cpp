// The File menu as a state machine over scripted message boxes, file dialogs and a scripted
// project file (also one that fails): New, Open, Save, Save As, the recent-file menu, the
// autosave tick, the caption, the names proposed, and the window's load and end.
#include "mainmenu_rig.h"

#include "testsupport.h"

#include "shell/autosave.h"
#include "shell/settingsfiles.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace shellrig;
using testsupport::readFile;

namespace {

const QString kTitle = QStringLiteral("TELVOR Version16");

// The user's documents folder with its closing "/" (the test's own folders have one).
QString documents() { return QDir::homePath() + QStringLiteral("/Documents/"); }

class FileCommands : public ::testing::Test {
protected:
    testsupport::ScopedAppTitle title_{kTitle};

    // A design opened from `site.tw16`, changed afterwards when `changed`.
    void openSample(Rig& r, bool changed)
    {
        const QString path = r.project(QStringLiteral("site.tw16"), QStringLiteral("開いた現場"));
        r.host.openAnswers = {path};
        r.m().mnuFileX_Click(commands::FileCommand::Open);
        ASSERT_EQ(r.s.CurrentFilePath, path);
        r.journal.clear();
        r.messages.clear();
        if (changed)
            r.m().imTxtGenba_Change(commands::SiteText::District, QStringLiteral("変更した現場"));
    }
};

} // namespace

TEST_F(FileCommands, NewOnAnUnchangedDesignAsksNothingAndEmptiesTheCaption)
{
    Rig r;
    openSample(r, false);
    r.s.Autosave.AutoSaveCounter = 7;
    r.m().mnuFileX_Click(commands::FileCommand::New);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_EQ(r.host.caption, kTitle);
    EXPECT_TRUE(r.s.CurrentFilePath.isEmpty());
    EXPECT_EQ(r.s.Autosave.AutoSaveCounter, 0);
    EXPECT_TRUE(r.d.AncInput.siteName().isEmpty());
    EXPECT_EQ(r.d.DesignModified, 0);
    EXPECT_EQ(r.only("Write").size(), 0u);
    EXPECT_EQ(r.only("ClearGaisanRows").size(), 1u);
}

// New gives the result list its default sort keys 18, 5 and 6, ascending, and the anchor
// engine its default options and an empty run, whatever the design held before.
TEST_F(FileCommands, NewSetsTheDefaultSortKeysAndResetsTheAnchorEngine)
{
    Rig r;
    openSample(r, false);
    r.d.Results.KekkaSortKeys.Key = {3, 1, 2, 4};
    r.d.Results.KekkaSortKeys.Order = {1, 1, 1, 1};
    // The anchor engine's calculation options and run belong to the design before as well.
    r.anc->calcOptions = {2, 3, 4};
    r.anc->run->setRunIndexA(7);
    r.messages.queue(msg::vbNo); // the sort keys are saved: whether to save them first
    r.m().mnuFileX_Click(commands::FileCommand::New);
    EXPECT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.anc->calcOptions, Ostrel16::CalcOptionValues());
    EXPECT_EQ(r.anc->run->RunIndexA(), 0);
    EXPECT_EQ(r.d.Results.KekkaSortKeys.Key[1], 18);
    EXPECT_EQ(r.d.Results.KekkaSortKeys.Key[2], 5);
    EXPECT_EQ(r.d.Results.KekkaSortKeys.Key[3], 6);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(r.d.Results.KekkaSortKeys.Order[static_cast<size_t>(i)], 0) << i;
}

TEST_F(FileCommands, SaveFirstQuestionDecidesWhetherNewAndOpenGoOn)
{
    struct Case {
        const char* name;
        int answer;
        std::optional<QString> dialog; // the save dialog's answer
        bool writerFails;
        bool goesOn;
        size_t writes;
    };
    const std::vector<Case> cases = {
        {"No: nothing written, the command goes on", msg::vbNo, std::nullopt, false, true, 0},
        {"Cancel: nothing changes", msg::vbCancel, std::nullopt, false, false, 0},
        {"Yes and the dialog cancelled: nothing changes", msg::vbYes, std::nullopt, false, false, 0},
        {"Yes and written: the command goes on", msg::vbYes, QStringLiteral("saved.tw16"), false, true, 1},
        {"Yes and the write failed: counts as Cancel", msg::vbYes, QStringLiteral("saved.tw16"), true, false, 1},
    };
    for (int command : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command == 0 ? "New: " : "Open: ") + c.name);
            Rig r;
            openSample(r, true);
            const QString other = r.project(QStringLiteral("other.tw16"), QStringLiteral("別の現場"));
            r.messages.queue(c.answer);
            if (c.dialog)
                r.host.saveAnswers = {r.file(*c.dialog)};
            r.host.openAnswers = {other};
            r.files.saveFails = c.writerFails;
            r.m().mnuFileX_Click(command == 0 ? commands::FileCommand::New : commands::FileCommand::Open);

            ASSERT_GE(r.messages.calls().size(), 1u);
            EXPECT_EQ(r.messages.calls()[0].text, command == 0 ? QStringLiteral("新規作成する前に保存しますか？")
                                                                : QStringLiteral("ファイルを開く前に保存しますか？"));
            EXPECT_EQ(r.messages.calls()[0].style, msg::vbYesNoCancel + msg::vbExclamation);
            EXPECT_EQ(r.only("Write").size(), c.writes);
            if (!c.goesOn) {
                EXPECT_EQ(r.d.AncInput.siteName(), QStringLiteral("変更した現場"));
                EXPECT_EQ(r.d.DesignModified, -1);
                EXPECT_EQ(r.s.CurrentFilePath, r.file(QStringLiteral("site.tw16")));
                EXPECT_FALSE(r.saw("OpenDialog"));
            } else if (command == 0) {
                EXPECT_TRUE(r.d.AncInput.siteName().isEmpty());
                EXPECT_TRUE(r.s.CurrentFilePath.isEmpty());
            } else {
                EXPECT_EQ(r.d.AncInput.siteName(), QStringLiteral("別の現場"));
                EXPECT_EQ(r.s.CurrentFilePath, other);
            }
        }
    }
}

TEST_F(FileCommands, AFailedReadLeavesTheOpenDesignItsPathAndItsCaption)
{
    Rig r;
    openSample(r, true);
    const QString before = r.host.caption;
    const QString broken = r.project(QStringLiteral("broken.tw16"), QStringLiteral("壊れた"));
    r.files.loadFails = true;
    r.messages.queue(msg::vbNo); // not saved first
    r.host.openAnswers = {broken};
    r.m().mnuFileX_Click(commands::FileCommand::Open);
    EXPECT_EQ(r.d.AncInput.siteName(), QStringLiteral("変更した現場"));
    EXPECT_EQ(r.d.DesignModified, -1);
    EXPECT_EQ(r.s.CurrentFilePath, r.file(QStringLiteral("site.tw16")));
    EXPECT_EQ(r.host.caption, before);
    EXPECT_EQ(r.m().window().RememberedFileName, r.s.CurrentFilePath);
    // The next Save writes the open design to its own file, not an empty one.
    r.m().mnuFileX_Click(commands::FileCommand::Save);
    EXPECT_EQ(readFile(r.s.CurrentFilePath), QByteArray("変更した現場"));
}

TEST_F(FileCommands, OpenOfANameThatIsNoFileDoesNothingButRememberTheCurrentPath)
{
    for (const QString& name : {QString(), QStringLiteral("missing.tw16")}) {
        Rig r;
        openSample(r, false);
        r.host.openAnswers = {name.isEmpty() ? name : r.file(name)};
        r.m().mnuFileX_Click(commands::FileCommand::Open);
        EXPECT_TRUE(r.messages.calls().empty());
        EXPECT_TRUE(r.only("Read").empty());
        EXPECT_EQ(r.m().window().RememberedFileName, r.s.CurrentFilePath);
    }
    // A cancelled open dialog leaves the remembered name empty.
    Rig r;
    openSample(r, false);
    r.m().mnuFileX_Click(commands::FileCommand::Open);
    EXPECT_TRUE(r.m().window().RememberedFileName.isEmpty());
    EXPECT_EQ(r.host.openRequests.back().Title, QStringLiteral("ファイルを開く"));
}

TEST_F(FileCommands, OpenOfAnOlderFileMakesSaveShowTheDialogWithTheBareName)
{
    Rig r;
    const QString old = r.project(QStringLiteral("old.tw15"), QStringLiteral("旧版"));
    r.files.oldVersion = -1;
    r.host.openAnswers = {old};
    r.m().mnuFileX_Click(commands::FileCommand::Open);
    EXPECT_EQ(r.m().window().OldVersionLoaded, -1);
    EXPECT_EQ(r.host.caption, kTitle + QStringLiteral(" - [old.tw15]"));
    EXPECT_EQ(r.d.DesignModified, 0);

    // Save proposes the name without folder and extension; the written file ends the state.
    r.host.saveAnswers = {r.file(QStringLiteral("new.tw16"))};
    r.m().mnuFileX_Click(commands::FileCommand::Save);
    ASSERT_EQ(r.host.saveRequests.size(), 1u);
    EXPECT_EQ(r.host.saveRequests[0].FileName, QStringLiteral("old"));
    EXPECT_EQ(r.host.saveRequests[0].Folder, r.dir.path()); // beside the older file
    EXPECT_TRUE(r.host.saveRequests[0].OverwritePrompt);
    EXPECT_EQ(r.host.saveRequests[0].Filter, QStringLiteral("TELVOR Version16 ファイル (*.tw16)|*.tw16|"));
    EXPECT_EQ(r.m().window().OldVersionLoaded, 0);
    EXPECT_EQ(r.s.CurrentFilePath, r.file(QStringLiteral("new.tw16")));
    EXPECT_EQ(readFile(old), QByteArray("旧版")); // the older file was never overwritten
    // The next Save writes without a dialog.
    r.m().mnuFileX_Click(commands::FileCommand::Save);
    EXPECT_EQ(r.host.saveRequests.size(), 1u);
    EXPECT_EQ(r.only("Write").size(), 2u);
}

TEST_F(FileCommands, SaveOfADesignWithoutAFileAsksAndProposesTheDistrictName)
{
    struct Case {
        const char* name;
        QString district;
        int answer;
        QString proposed; // relative to the documents folder; empty: an empty proposal
        bool dialog;
    };
    const std::vector<Case> cases = {
        {"Yes: the safe district name in the documents folder", QStringLiteral("A/B:C*D?E\"F<G>H|I\\J\r\nK"), msg::vbYes,
         QStringLiteral("ABCDEFGHIJK"), true},
        {"a district name of only unsafe characters proposes nothing", QStringLiteral("//::"), msg::vbYes, QString(),
         true},
        {"No saves nothing", QStringLiteral("現場"), msg::vbNo, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.host.district = c.district;
        r.messages.queue(c.answer);
        r.m().mnuFileX_Click(commands::FileCommand::Save);
        ASSERT_EQ(r.messages.calls().size(), 1u);
        EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("名前を付けて保存を行います。"));
        ASSERT_EQ(r.host.saveRequests.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(r.host.saveRequests[0].FileName, c.proposed.isEmpty() ? QString() : documents() + c.proposed);
            EXPECT_EQ(r.host.saveRequests[0].Folder + QLatin1Char('/'), documents());
        }
        EXPECT_TRUE(r.only("Write").empty());
        EXPECT_EQ(r.host.caption, kTitle);
        // A proposal that was never written is not the current file.
        EXPECT_TRUE(r.s.CurrentFilePath.isEmpty());
    }
}

// The project's dialogs never open in the program folder: a new design's first save proposes
// the documents folder, and once a project was written (or read) in this run, its folder, for
// the next new design as for the open dialog; a folder gone since gives the documents folder
// again.
TEST_F(FileCommands, ANewProjectsSaveProposesTheDocumentsFolderThenTheFolderLastSavedInto)
{
    Rig r;
    const QString site = r.dir.path() + QStringLiteral("/sites");
    ASSERT_TRUE(QDir().mkpath(site));
    const auto saveNew = [&r](const QString& district, const QString& answer) {
        r.host.saveRequests.clear();
        r.host.district = district;
        r.messages.queue(msg::vbYes);
        if (!answer.isEmpty())
            r.host.saveAnswers = {answer};
        r.m().mnuFileX_Click(commands::FileCommand::Save);
        EXPECT_EQ(r.host.saveRequests.size(), 1u);
        return r.host.saveRequests.empty() ? shell::FileDialogRequest{} : r.host.saveRequests[0];
    };
    shell::FileDialogRequest asked = saveNew(QStringLiteral("現場"), site + QStringLiteral("/現場.tw16"));
    EXPECT_EQ(asked.FileName, documents() + QStringLiteral("現場"));
    EXPECT_FALSE(asked.FileName.startsWith(r.prog()));
    ASSERT_EQ(r.s.CurrentFilePath, site + QStringLiteral("/現場.tw16"));

    r.d.DesignModified = 0;
    r.d.AutoCalcModified = 0;
    r.m().mnuFileX_Click(commands::FileCommand::New);
    asked = saveNew(QStringLiteral("次"), QString());
    EXPECT_EQ(asked.FileName, site + QStringLiteral("/次"));
    EXPECT_EQ(asked.Folder, site);
    // Without a district name the dialog still opens there.
    asked = saveNew(QString(), QString());
    EXPECT_TRUE(asked.FileName.isEmpty());
    EXPECT_EQ(asked.Folder, site);
    r.host.openRequests.clear();
    r.m().mnuFileX_Click(commands::FileCommand::Open);
    ASSERT_EQ(r.host.openRequests.size(), 1u);
    EXPECT_EQ(r.host.openRequests[0].Folder, site);

    ASSERT_TRUE(QDir(site).removeRecursively());
    asked = saveNew(QStringLiteral("次"), QString());
    EXPECT_EQ(asked.FileName, documents() + QStringLiteral("次"));
}

TEST_F(FileCommands, SaveAsAlwaysShowsTheDialogAndCaptionsTheWrittenName)
{
    Rig r;
    openSample(r, true);
    r.host.saveAnswers = {r.file(QStringLiteral("copy.tw16"))};
    r.m().mnuFileX_Click(commands::FileCommand::SaveAs);
    ASSERT_EQ(r.host.saveRequests.size(), 1u);
    EXPECT_EQ(r.host.saveRequests[0].FileName, r.file(QStringLiteral("site.tw16")));
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_EQ(r.host.caption, kTitle + QStringLiteral(" - [copy.tw16]"));
    EXPECT_EQ(r.d.DesignModified, 0);
    EXPECT_EQ(r.s.RecentFileList.Entries().first(), r.file(QStringLiteral("copy.tw16")));
}

TEST_F(FileCommands, AFailedSaveKeepsPathCaptionAndTheUnsavedFlag)
{
    Rig r;
    openSample(r, true);
    const QString caption = r.host.caption;
    r.files.saveFails = true;
    r.host.saveAnswers = {r.file(QStringLiteral("copy.tw16"))};
    r.m().mnuFileX_Click(commands::FileCommand::SaveAs);
    EXPECT_EQ(r.s.CurrentFilePath, r.file(QStringLiteral("site.tw16")));
    EXPECT_EQ(r.host.caption, caption);
    EXPECT_EQ(r.d.DesignModified, -1);
    r.m().mnuFileX_Click(commands::FileCommand::Save);
    EXPECT_EQ(r.d.DesignModified, -1);
    EXPECT_EQ(readFile(r.s.CurrentFilePath), QByteArray("開いた現場"));
}

TEST_F(FileCommands, SaveWritesAnExistingFileWithoutAsking)
{
    Rig r;
    openSample(r, true);
    r.m().mnuFileX_Click(commands::FileCommand::Save);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_TRUE(r.host.saveRequests.empty());
    EXPECT_EQ(readFile(r.s.CurrentFilePath), QByteArray("変更した現場"));
    EXPECT_EQ(r.d.DesignModified, 0);
    // A file deleted since it was opened is written again where it was, without a question.
    QFile::remove(r.s.CurrentFilePath);
    r.m().imTxtGenba_Change(commands::SiteText::District, QStringLiteral("消えた後の現場"));
    r.m().mnuFileX_Click(commands::FileCommand::Save);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_TRUE(r.host.saveRequests.empty());
    EXPECT_EQ(readFile(r.s.CurrentFilePath), QByteArray("消えた後の現場"));
    EXPECT_EQ(r.d.DesignModified, 0);
    // Its folder gone too: Save behaves as for a new design.
    const QString gone = r.file(QStringLiteral("gone/site.tw16"));
    ASSERT_TRUE(QDir().mkpath(r.file(QStringLiteral("gone"))));
    r.host.saveAnswers = {gone};
    r.m().mnuFileX_Click(commands::FileCommand::SaveAs);
    ASSERT_TRUE(QDir(r.file(QStringLiteral("gone"))).removeRecursively());
    r.messages.queue(msg::vbNo);
    r.m().mnuFileX_Click(commands::FileCommand::Save);
    EXPECT_EQ(r.messages.calls().back().text, QStringLiteral("名前を付けて保存を行います。"));
}

TEST_F(FileCommands, RecentFilesOpenOnlyWhatCanBeRead)
{
    Rig r;
    openSample(r, false); // the list holds site.tw16 now
    const QString second = r.project(QStringLiteral("second.tw16"), QStringLiteral("二番目"));
    r.host.openAnswers = {second};
    r.m().mnuFileX_Click(commands::FileCommand::Open);
    // Newest first.
    ASSERT_EQ(r.s.RecentFileList.menu().Items[0].Caption, second);
    ASSERT_EQ(r.s.RecentFileList.menu().Items[1].Caption, r.file(QStringLiteral("site.tw16")));

    r.m().mnuRecentFile_Click(2);
    EXPECT_EQ(r.d.AncInput.siteName(), QStringLiteral("開いた現場"));
    EXPECT_EQ(r.s.CurrentFilePath, r.file(QStringLiteral("site.tw16")));
    EXPECT_EQ(r.m().window().RememberedFileName, r.s.CurrentFilePath);
    // Order kept: the path was listed already.
    EXPECT_EQ(r.s.RecentFileList.menu().Items[1].Caption, r.file(QStringLiteral("site.tw16")));

    // A listed file that has gone: reported, and the open design stays.
    QFile::remove(second);
    r.messages.clear();
    r.m().mnuRecentFile_Click(1);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text,
              QStringLiteral("フォルダが見つかりませんでした\rファイル名：") + second);
    EXPECT_EQ(r.d.AncInput.siteName(), QStringLiteral("開いた現場"));
    EXPECT_EQ(r.s.CurrentFilePath, r.file(QStringLiteral("site.tw16")));

    // A listed name that is now a folder: told as a folder, not as a missing one.
    ASSERT_TRUE(QDir().mkpath(second));
    r.messages.clear();
    r.m().mnuRecentFile_Click(1);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text,
              QStringLiteral("プロジェクトファイルではなくフォルダが指定されました。\rファイル名：") + second);
    EXPECT_EQ(r.d.AncInput.siteName(), QStringLiteral("開いた現場"));
}

TEST_F(FileCommands, TheAutosaveTickWritesTheOpenFileTwiceWithoutAsking)
{
    Rig r;
    openSample(r, false);
    r.s.Autosave.AutoSaveEnabled = 1;
    r.s.Autosave.AutoSaveConfirm = 0;
    r.s.Autosave.AutoSaveMinutes = 1;
    EXPECT_TRUE(r.m().Timer1_Timer());
    EXPECT_EQ(r.only("Write"), (Journal{"Write site.tw16", "Write site.tw16"}));
    EXPECT_TRUE(r.host.saveRequests.empty());
    EXPECT_EQ(r.host.caption, kTitle + QStringLiteral(" - [site.tw16]"));
    EXPECT_EQ(r.s.Autosave.AutoSaveCounter, 0);
}

TEST_F(FileCommands, TheAutosaveOfANewDesignNeverMakesAnUnwrittenProposalTheCurrentFile)
{
    Rig r;
    r.host.district = QStringLiteral("現場");
    r.s.Autosave.AutoSaveEnabled = 1;
    r.s.Autosave.AutoSaveConfirm = 0;
    r.s.Autosave.AutoSaveMinutes = 1;
    r.m().Timer1_Timer(); // the dialog is cancelled
    ASSERT_EQ(r.host.saveRequests.size(), 1u);
    EXPECT_EQ(r.host.saveRequests[0].FileName, documents() + QStringLiteral("現場"));
    EXPECT_TRUE(r.s.CurrentFilePath.isEmpty());
    EXPECT_TRUE(r.only("Write").empty());
}

// A name chosen in the project's save dialog without this version's suffix is written as a
// project file that 開く lists: 「takai」 accepted as proposed writes takai.tw16, from 名前を付けて
// 保存, from the end question's save and from the autosave's proposal alike; a name with a dot
// of its own gets the suffix too, a name ending in it (any case) stays. The dialog is asked to
// add it itself (DefaultSuffix), so that its overwrite question is about the file written.
TEST_F(FileCommands, ANameChosenWithoutTheSuffixIsWrittenAsAProjectFile)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    const Case names[] = {
        {"takai", "takai.tw16"},
        {"No.3", "No.3.tw16"},
        {"takai.TW16", "takai.TW16"},
        {"takai.tw16", "takai.tw16"},
    };
    enum class Road { SaveAs, EndQuestion, Autosave };
    for (Road road : {Road::SaveAs, Road::EndQuestion, Road::Autosave}) {
        for (const Case& c : names) {
            SCOPED_TRACE(std::to_string(static_cast<int>(road)) + " " + c.chosen);
            Rig r;
            r.host.district = QStringLiteral("takai");
            r.m().imTxtGenba_Change(commands::SiteText::District, QStringLiteral("takai"));
            r.host.saveAnswers = {r.file(QString::fromUtf8(c.chosen))};
            if (road == Road::SaveAs) {
                r.m().mnuFileX_Click(commands::FileCommand::SaveAs);
            } else if (road == Road::EndQuestion) {
                r.messages.queue(msg::vbYes); // 終了します。よろしいですか？
                r.messages.queue(msg::vbYes); // save first
                EXPECT_TRUE(r.m().Form_Unload());
            } else {
                r.s.Autosave.AutoSaveEnabled = 1;
                r.s.Autosave.AutoSaveConfirm = 0;
                r.s.Autosave.AutoSaveMinutes = 1;
                r.m().Timer1_Timer();
            }
            ASSERT_GE(r.host.saveRequests.size(), 1u);
            EXPECT_EQ(r.host.saveRequests[0].DefaultSuffix, QStringLiteral("tw16"));
            const QString written = r.file(QString::fromUtf8(c.written));
            EXPECT_TRUE(QFileInfo::exists(written)) << written.toStdString();
            if (QString::fromUtf8(c.chosen) != QString::fromUtf8(c.written)) {
                EXPECT_FALSE(QFileInfo::exists(r.file(QString::fromUtf8(c.chosen))));
            }
            if (road != Road::EndQuestion) {
                EXPECT_EQ(r.s.CurrentFilePath, written);
                EXPECT_EQ(r.host.caption, kTitle + QStringLiteral(" - [") + QString::fromUtf8(c.written) + QLatin1Char(']'));
            }
        }
    }
}

TEST_F(FileCommands, FiltersAndSafeNames)
{
    const QStringList parts = shell::OpenFileFilter().split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 14);
    EXPECT_EQ(parts[0], QStringLiteral("TELVOR Version16 ファイル (*.tw16)"));
    EXPECT_EQ(parts[10], QStringLiteral("TELVOR 全バージョン ファイル (*.tw16;*.tw15;*.tw14;*.tw13;*.tw12;*.tw11;"
                                        "*.tw10;*.tw9;*.tw8;*.tw7;*.tw6;*.tw5;*.tw4;*.tlw)"));
    EXPECT_EQ(parts[13], QStringLiteral("*.*"));
    struct Case {
        QString in, out;
    };
    for (const Case& c : {Case{QStringLiteral(" 現場 . 1 "), QStringLiteral(" 現場 . 1 ")},
                          Case{QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("abcd")},
                          Case{QStringLiteral("x<>|\"?*:/\\y"), QStringLiteral("xy")}})
        EXPECT_EQ(shell::MakeFileNameSafe(c.in), c.out);
    QString t = QStringLiteral("a-b--c");
    EXPECT_EQ(shell::RemoveAllOf(QStringLiteral("-"), t), QStringLiteral("abc"));
    EXPECT_EQ(t, QStringLiteral("abc"));
}

TEST_F(FileCommands, SiteTextsAndPrFollowTheBoxes)
{
    Rig r;
    r.d.UnitSystem = 1;
    r.d.AncInput.setPr(0, 12.5f);
    r.d.DesignModified = 0;
    r.m().imTxtGenba_Change(commands::SiteText::SurveyLine, QStringLiteral("測線A"));
    EXPECT_EQ(r.d.DesignModified, -1);
    for (const QString& v : {r.d.HanInput.surveyLineName(), r.d.AncDataBackup.surveyLineName(),
                             r.d.DodomeAncInput.surveyLineName(), r.d.AncInput.surveyLineName()})
        EXPECT_EQ(v, QStringLiteral("測線A"));
    r.m().imNumAnchor_Change(250.0);
    EXPECT_EQ(r.d.AncInput.pr(1), 250.0f);
    r.m().imNumAnchor_Change(std::nullopt);
    EXPECT_EQ(r.d.AncInput.pr(1), 0.0f);
    EXPECT_EQ(r.d.AncInput.pr(0), 12.5f); // the other unit system keeps its value
}

TEST_F(FileCommands, TheEndWritesTheSettingsFirstAndAsksWithNoAsDefault)
{
    Rig r;
    r.s.Autosave.AutoSaveMinutes = 15;
    r.s.WindowSizes.AutoCalcHeight = 4000;
    r.messages.queue(msg::vbNo);
    EXPECT_FALSE(r.m().Form_Unload());
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("終了します。よろしいですか？"));
    EXPECT_EQ(r.messages.calls()[0].style, msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2);
    EXPECT_TRUE(QFile::exists(r.prog() + shell::kAutosaveFileName));
    EXPECT_TRUE(QFile::exists(r.prog() + shell::kSystemFileName));
    EXPECT_TRUE(r.d.AncEngine); // still running

    r.messages.queue(msg::vbYes);
    r.d.DesignModified = 0; // nothing unsaved: no second question
    r.d.AutoCalcModified = 0;
    EXPECT_TRUE(r.m().Form_Unload());
    EXPECT_EQ(r.messages.calls().size(), 2u);
    EXPECT_FALSE(r.d.AncEngine);
    EXPECT_FALSE(r.d.HanEngine);
}

// A settings file the end cannot write (a folder in its place, which no right lets a file
// replace) is told by its name before the end's question; the one it could write is written and
// not named.
TEST_F(FileCommands, TheEndTellsASettingsFileItCouldNotWrite)
{
    Rig r;
    ASSERT_TRUE(QDir().mkpath(r.prog() + shell::kSystemFileName));
    r.s.Autosave.AutoSaveMinutes = 15;
    r.s.WindowSizes.AutoCalcHeight = 4000;
    r.messages.queue(msg::vbOK);
    r.messages.queue(msg::vbNo); // "終了します。よろしいですか？"
    EXPECT_FALSE(r.m().Form_Unload());
    ASSERT_EQ(r.messages.calls().size(), 2u);
    const QString told = r.messages.calls()[0].text;
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(r.prog() + shell::kSystemFileName))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("保存できませんでした"))) << told.toStdString();
    EXPECT_FALSE(told.contains(shell::kAutosaveFileName)) << told.toStdString();
    EXPECT_EQ(r.messages.calls()[1].text, QStringLiteral("終了します。よろしいですか？"));
    EXPECT_TRUE(QFileInfo(r.prog() + shell::kAutosaveFileName).isFile());
}

// Two programs on one program folder, each with the settings it read at its start: an end (or
// the colour dialog's OK) writes only what its own program changed, over what the files hold
// then, so neither loses what the other chose; an end after a キャンセル of the first end does
// not bring back a value the other wrote meanwhile; a program that changed nothing leaves the
// files' bytes as they are.
TEST_F(FileCommands, TwoProgramsOnOneFolderKeepWhatEachChanged)
{
    Rig a;
    Rig b;
    Rig third;
    Rig reader;
    // One script answers the boxes of all four (the latest installed answers).
    msg::ScriptedMessages answers;
    b.s.AppFolder = a.prog();
    shell::ReadSettings(a.d, a.s);
    shell::ReadSettings(b.d, b.s);
    const auto end = [&answers](Rig& r, bool yes) {
        r.d.DesignModified = 0;
        r.d.AutoCalcModified = 0;
        answers.queue(yes ? msg::vbYes : msg::vbNo);
        return r.m().Form_Unload();
    };
    // The first turns autosave on every 5 minutes without asking and sizes the automatic-design
    // window, then cancels its end (its settings are written then) and changes nothing more.
    shell::ApplyAutosaveDialog(a.s.Autosave, 5, 1, 0);
    a.s.WindowSizes.AutoCalcHeight = 7000;
    a.s.LayerColorDefaults[3] = 0x123456;
    ASSERT_TRUE(shell::WriteChangedColors(a.s));
    EXPECT_FALSE(end(a, false));
    // The second changes the web-page option, the interval, the result window and a colour.
    b.s.WebPageValue = 0;
    b.s.Autosave.AutoSaveMinutes = 20;
    b.s.WindowSizes.KekkaHeight = 3333;
    b.s.LayerColorDefaults[5] = 0x654321;
    ASSERT_TRUE(shell::WriteChangedColors(b.s));
    EXPECT_TRUE(end(b, true));
    EXPECT_TRUE(end(a, true));

    shell::ProgramState c;
    c.AppFolder = a.prog();
    shell::ReadSettings(reader.d, c);
    EXPECT_EQ(c.Autosave.AutoSaveEnabled, 1);
    EXPECT_EQ(c.Autosave.AutoSaveConfirm, 0);
    EXPECT_EQ(c.Autosave.AutoSaveMinutes, 20); // the later change of the same value
    EXPECT_EQ(c.WebPageValue, 0);
    EXPECT_EQ(c.WindowSizes, (shell::WindowSizeSet{2, 7000, 12630, 3333}));
    shell::LayerColorTable colors = shell::DefaultLayerColors();
    colors[3] = 0x123456;
    colors[5] = 0x654321;
    EXPECT_EQ(c.LayerColorDefaults, colors);

    // A third program that changed nothing writes nothing: each file is the one it was (a write
    // puts a new file in its place).
    const QStringList names{shell::kAutosaveFileName, shell::kSystemFileName, shell::kColorFileName};
    const auto fileId = [&](const QString& name) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(a.prog() + name).constData(), &st), 0);
        return st.st_ino;
    };
    std::vector<ino_t> before;
    for (const QString& n : names)
        before.push_back(fileId(n));
    third.s.AppFolder = a.prog();
    shell::ReadSettings(third.d, third.s);
    EXPECT_TRUE(end(third, true));
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(fileId(names[i]), before[static_cast<size_t>(i)]) << names[i].toStdString();
}

TEST_F(FileCommands, TheEndAsksAboutUnsavedWorkAsNewDoes)
{
    struct Case {
        const char* name;
        bool autoCalcOnly;   // the only unsaved work is a section changed on the automatic design
        int answer;          // to "終了する前に保存しますか？"
        bool dialogAnswered; // a file name is chosen in the save dialog
        bool saveFails;
        bool ends;
        bool written;
    };
    const Case cases[] = {
        {"Yes: saved, then the end", false, msg::vbYes, true, false, true, true},
        {"Yes after an automatic design", true, msg::vbYes, true, false, true, true},
        {"No: the end without a file", false, msg::vbNo, false, false, true, false},
        {"Cancel: the program stays", false, msg::vbCancel, false, false, false, false},
        {"Yes, save dialog cancelled: the program stays", false, msg::vbYes, false, false, false, false},
        {"Yes, the write failed: the program stays", false, msg::vbYes, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        if (c.autoCalcOnly) {
            // The screen closed after a stratum was named: it marks the design, not the window.
            r.d.TisouName[1] = QStringLiteral("粘性土");
            r.d.DesignModified = 0;
            r.d.AutoCalcModified = -1;
        } else {
            r.m().imTxtGenba_Change(commands::SiteText::District, QStringLiteral("未保存の現場"));
        }
        r.files.saveFails = c.saveFails;
        const QString target = r.file(QStringLiteral("end.tw16"));
        if (c.dialogAnswered)
            r.host.saveAnswers = {target};
        r.messages.queue(msg::vbYes); // "終了します。よろしいですか？"
        r.messages.queue(c.answer);
        EXPECT_EQ(r.m().Form_Unload(), c.ends);
        ASSERT_GE(r.messages.calls().size(), 2u);
        EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("終了します。よろしいですか？"));
        EXPECT_EQ(r.messages.calls()[1].text, QStringLiteral("終了する前に保存しますか？"));
        EXPECT_EQ(r.messages.calls()[1].style, msg::vbYesNoCancel + msg::vbExclamation);
        EXPECT_EQ(r.only("SaveDialog").size(), c.answer == msg::vbYes ? 1u : 0u);
        EXPECT_EQ(QFile::exists(target), c.written);
        // The engines go only with the program; a program that stays keeps its design.
        EXPECT_EQ(static_cast<bool>(r.d.AncEngine), !c.ends);
        if (!c.ends && !c.autoCalcOnly) {
            EXPECT_EQ(r.d.DesignModified, -1);
        }
    }
}

TEST_F(FileCommands, TheLoadShowsTheDesignAndLeavesNoUnsavedMark)
{
    Rig r;
    r.host.onRefresh = [&r] { r.m().imTxtGenba_Change(commands::SiteText::District, QStringLiteral("表示")); };
    testsupport::writeFile(r.prog() + QStringLiteral("tmpTRELInput.xml"), "<x/>");
    r.m().Form_Load();
    EXPECT_EQ(r.host.caption, kTitle);
    EXPECT_EQ(r.d.DesignModified, 0);
    EXPECT_FALSE(QFile::exists(r.prog() + QStringLiteral("tmpTRELInput.xml")));
}
