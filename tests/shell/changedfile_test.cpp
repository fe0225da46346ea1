// A save over the project file that another window or program changed since this window opened
// or saved it: every road of a save (上書き保存, 名前を付けて保存 onto the same file, the autosave,
// the save before 終了) asks first, naming the file, with 上書き保存, 名前を付けて保存 and キャンセル,
// and each answer does what it says; a file only written again with the same bytes asks nothing.
#include "mainmenu_rig.h"

#include "testsupport.h"

#include <QFile>

using namespace shellrig;
using testsupport::readFile;

namespace {

class ChangedFile : public ::testing::Test {
protected:
    testsupport::ScopedAppTitle title_{QStringLiteral("TELVOR Version16")};

    // A design opened from `site.tw16` and changed; another program then writes its own design
    // into the file.
    QString openAndChangeElsewhere(Rig& r, const QByteArray& elsewhere = "別のプログラムの現場")
    {
        const QString path = r.project(QStringLiteral("site.tw16"), QStringLiteral("開いた現場"));
        r.host.openAnswers = {path};
        r.m().mnuFileX_Click(commands::FileCommand::Open);
        r.m().imTxtGenba_Change(commands::SiteText::District, QStringLiteral("この窓の現場"));
        r.journal.clear();
        r.messages.clear();
        testsupport::writeFile(path, elsewhere);
        return path;
    }
};

} // namespace

TEST_F(ChangedFile, EachAnswerOfTheQuestionDoesWhatItSays)
{
    struct Case {
        const char* name;
        int answer;
        bool dialogChooses;    // the save dialog of 名前を付けて保存 chooses copy.tw16
        QByteArray fileAfter;  // site.tw16
        bool copyWritten;      // copy.tw16
        bool stillUnsaved;
    };
    const std::vector<Case> cases = {
        {"上書き保存 writes over the other's save", msg::vbYes, false, "この窓の現場", false, false},
        {"名前を付けて保存 writes where the dialog chose", msg::vbNo, true, "別のプログラムの現場", true, false},
        {"名前を付けて保存 with the dialog cancelled writes nothing", msg::vbNo, false, "別のプログラムの現場", false, true},
        {"キャンセル writes nothing", msg::vbCancel, false, "別のプログラムの現場", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        const QString path = openAndChangeElsewhere(r);
        const QString copy = r.file(QStringLiteral("copy.tw16"));
        if (c.dialogChooses)
            r.host.saveAnswers = {copy};
        r.messages.queue(c.answer);
        r.m().mnuFileX_Click(commands::FileCommand::Save);
        ASSERT_EQ(r.messages.calls().size(), 1u);
        const msg::Request& asked = r.messages.calls()[0];
        EXPECT_EQ(asked.text, shell::ChangedFileQuestion(path));
        EXPECT_TRUE(asked.text.contains(path));
        EXPECT_EQ(asked.buttons(), msg::vbYesNoCancel);
        EXPECT_EQ(asked.defaultButton(), msg::vbDefaultButton3);
        EXPECT_EQ(asked.buttonTexts, (QStringList{QStringLiteral("上書き保存"), QStringLiteral("名前を付けて保存"),
                                                  QStringLiteral("キャンセル")}));
        EXPECT_EQ(readFile(path), c.fileAfter);
        EXPECT_EQ(QFile::exists(copy), c.copyWritten);
        EXPECT_EQ(r.d.DesignModified, c.stillUnsaved ? -1 : 0);
        EXPECT_EQ(r.s.CurrentFilePath, c.copyWritten ? copy : path);
        if (c.answer == msg::vbNo) {
            ASSERT_EQ(r.host.saveRequests.size(), 1u);
            EXPECT_EQ(r.host.saveRequests[0].FileName, path);
            EXPECT_TRUE(r.host.saveRequests[0].OverwritePrompt);
        }
        if (c.copyWritten) {
            EXPECT_EQ(readFile(copy), QByteArray("この窓の現場"));
            EXPECT_EQ(r.host.caption, QStringLiteral("TELVOR Version16 - [copy.tw16]"));
        }
        // Once written, the window's own file: the next save asks nothing.
        if (!c.stillUnsaved) {
            r.messages.clear();
            r.m().imTxtGenba_Change(commands::SiteText::District, QStringLiteral("次の現場"));
            r.m().mnuFileX_Click(commands::FileCommand::Save);
            EXPECT_TRUE(r.messages.calls().empty());
        }
    }
}

TEST_F(ChangedFile, EveryRoadOfASaveOverTheFileAsks)
{
    enum class Road { Save, SaveAsOntoIt, Autosave, SaveBeforeTheEnd };
    struct Case {
        const char* name;
        Road road;
    };
    const std::vector<Case> cases = {
        {"上書き保存", Road::Save},
        {"名前を付けて保存 onto the same file", Road::SaveAsOntoIt},
        {"the autosave", Road::Autosave},
        {"the save before 終了", Road::SaveBeforeTheEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        const QString path = openAndChangeElsewhere(r);
        switch (c.road) {
        case Road::Save:
            r.messages.queue(msg::vbCancel);
            r.m().mnuFileX_Click(commands::FileCommand::Save);
            break;
        case Road::SaveAsOntoIt:
            r.host.saveAnswers = {path};
            r.messages.queue(msg::vbCancel);
            r.m().mnuFileX_Click(commands::FileCommand::SaveAs);
            break;
        case Road::Autosave:
            r.s.Autosave.AutoSaveEnabled = 1;
            r.s.Autosave.AutoSaveConfirm = 0;
            r.s.Autosave.AutoSaveMinutes = 1;
            r.messages.queue(msg::vbCancel);
            EXPECT_TRUE(r.m().Timer1_Timer());
            break;
        case Road::SaveBeforeTheEnd:
            r.host.saveAnswers = {path};
            r.messages.queue(msg::vbYes); // 終了します。よろしいですか？
            r.messages.queue(msg::vbYes); // 終了する前に保存しますか？
            r.messages.queue(msg::vbCancel);
            // キャンセル: nothing written, and the program stays with its design.
            EXPECT_FALSE(r.m().Form_Unload());
            EXPECT_TRUE(static_cast<bool>(r.d.AncEngine));
            break;
        }
        bool asked = false;
        for (const msg::Request& m : r.messages.calls())
            asked = asked || m.text == shell::ChangedFileQuestion(path);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(r.only("Write").empty());
        EXPECT_EQ(readFile(path), QByteArray("別のプログラムの現場"));
        EXPECT_EQ(r.s.CurrentFilePath, path);
        EXPECT_EQ(r.d.DesignModified, -1);
    }
}

// The same bytes written again (a copy, a program that saved without a change) lose nothing
// when written over: no question.
TEST_F(ChangedFile, TheSameBytesWrittenAgainAskNothing)
{
    Rig r;
    const QString path = openAndChangeElsewhere(r, "開いた現場");
    r.m().mnuFileX_Click(commands::FileCommand::Save);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_EQ(readFile(path), QByteArray("この窓の現場"));
}
