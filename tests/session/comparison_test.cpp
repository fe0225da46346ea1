// "Excel出力" of the comparison window as the session runs it: the path asked through the windows
// (".xlsx" added when left out), the workbook of the ticked proposals written under the wait
// window with its text and progress, the file named afterwards and offered to open; キャンセル on
// the wait window stops it leaving no file and saying nothing; the window on top comes back.
#include "proposalrows.h"
#include "speakingnotices.h"

#include "engines/cost/gaisantable.h"
#include "fakes/fakehancalc.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/savefolders.h"
#include "results/hikakusheet.h"
#include "results/proposals.h"
#include "session/session.h"
#include "standinwindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The windows as a journal; キャンセル is pressed at the `cancelAt`-th look at the events.
class WorkbookWindows final : public testsupport::StandInWindows {
public:
    std::vector<std::string> journal;
    QString answer; // the path chosen in the save dialog
    QString start;
    int cancelAt = 0;
    int looks = 0;
    outputs::Feedback* cancel = nullptr;

    QString AskSavePath(const QString& title, const QString& from, const QString& filter) override
    {
        journal.push_back("ask " + title.toStdString() + " " + filter.toStdString());
        start = from;
        return answer;
    }
    void SetHourglass(bool on) override { journal.push_back(on ? "hourglass" : "pointer"); }
    void ShowWait(outputs::Feedback& c) override
    {
        journal.push_back("wait");
        cancel = &c;
    }
    void SetWaitMessage(const QString& m) override { journal.push_back("text " + m.toStdString()); }
    void SetWaitProgress(int, int) override
    {
        if (journal.back() != "progress")
            journal.push_back("progress");
    }
    void DoEvents() override
    {
        if (++looks == cancelAt && cancel)
            cancel->requestCancel();
    }
    void CloseWait() override { journal.push_back("close wait"); }
    void ForceForegroundWindow() override { journal.push_back("raise"); }
};

struct Rig {
    QTemporaryDir dir;
    Design d;
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    msg::ScriptedMessages messages;
    testsupport::SpeakingNotices notices;
    QStringList opened;
    outputs::ScopedOpener opener{[this](const QString& p) {
        opened << p;
        return true;
    }};
    WorkbookWindows windows;
    QDir project{dir.filePath(QStringLiteral("project"))};
    session::Session session{d, windows};
    results::HikakuForm form;
    std::vector<int> drawn;

    Rig()
    {
        appfolder::setAppPath(dir.filePath(QStringLiteral("program")));
        QDir().mkpath(dir.filePath(QStringLiteral("program/TelvorAuto/Default")));
        QFile::copy(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorAuto/Default/template比較表.xlsx"), hikaku::TemplatePath());
        d.HanEngine = han;
        han->setType(3);
        d.HanInput.setHanName(QStringLiteral("平板ブロック工"));
        testsupport::addProposalRows(d, 4);
        form.Load(d);
        QDir().mkpath(project.path());
        session.SaveFolders().projectFile = [this] { return project.filePath(QStringLiteral("現場.tw16")); };
    }
    ~Rig() { appfolder::setAppPath(QString()); }

    outputs::Outcome exportNow()
    {
        return session.ExportComparison(
            form,
            [this](int index) {
                drawn.push_back(index);
                return hikaku::ProposalDrawing{};
            },
            [](int) { return std::make_shared<Ostrel16::GaisanTable>(); });
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST(SessionComparison, TheWorkbookOfTheTickedProposalsIsWrittenWhereChosenAndNamed)
{
    Rig r;
    r.windows.answer = r.dir.filePath(QStringLiteral("比較表"));
    // Nothing ticked: the message, no dialog and no file.
    EXPECT_EQ(r.exportNow(), outputs::Outcome::Failed);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("比較項目にチェックが付いていません。"));
    EXPECT_EQ(r.windows.journal, std::vector<std::string>{"raise"});

    r.windows.journal.clear();
    ASSERT_TRUE(r.form.SetTick(4, true));
    ASSERT_TRUE(r.form.SetTick(2, true));
    EXPECT_EQ(r.exportNow(), outputs::Outcome::Done);
    const QString target = r.dir.filePath(QStringLiteral("比較表.xlsx"));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(r.windows.start, r.project.filePath(QStringLiteral("比較表.xlsx"))); // the project's folder
    EXPECT_EQ(r.windows.journal,
              (std::vector<std::string>{"ask 名前を付けて保存 Excelファイル (*.xlsx)", "hourglass", "wait",
                                        "text 比較表を作成しています。", "progress", "close wait", "pointer", "raise"}));
    ASSERT_EQ(r.messages.calls().size(), 2u);
    EXPECT_EQ(r.messages.calls()[1].text, outputs::WrittenMessage(outputs::ExcelFile(), target));
    EXPECT_EQ(r.opened, QStringList{target});
    EXPECT_EQ(r.drawn, (std::vector<int>{1, 3}));
    EXPECT_EQ(r.session.OutputFeedback().outcome(), outputs::Outcome::Done);
}

// The save dialog opens in the project's folder, then in the folder the last comparison
// workbook went to; without a project, in the documents folder, never the working folder.
TEST(SessionComparison, TheSaveDialogOpensInTheProjectsFolderThenWhereTheLastWorkbookWent)
{
    Rig r;
    ASSERT_TRUE(r.form.SetTick(1, true));
    r.windows.answer = QString(); // cancelled
    EXPECT_EQ(r.exportNow(), outputs::Outcome::Cancelled);
    EXPECT_EQ(r.windows.start, r.project.filePath(QStringLiteral("比較表.xlsx")));
    QDir().mkpath(r.dir.filePath(QStringLiteral("out")));
    r.windows.answer = r.dir.filePath(QStringLiteral("out/第1工区.xlsx"));
    EXPECT_EQ(r.exportNow(), outputs::Outcome::Done);
    EXPECT_EQ(r.exportNow(), outputs::Outcome::Done);
    EXPECT_EQ(r.windows.start, QDir(r.dir.filePath(QStringLiteral("out"))).filePath(QStringLiteral("比較表.xlsx")));

    // The folders are the session's: another session of the same process remembers nothing of
    // this one's and knows no project until it is given one.
    Rig other;
    other.session.SaveFolders().projectFile = {};
    ASSERT_TRUE(other.form.SetTick(1, true));
    other.windows.answer = QString();
    EXPECT_EQ(other.exportNow(), outputs::Outcome::Cancelled);
    EXPECT_TRUE(QFileInfo(other.windows.start).isAbsolute());
    EXPECT_NE(QFileInfo(other.windows.start).absolutePath(), QDir::currentPath());
    EXPECT_NE(QFileInfo(other.windows.start).absolutePath(), QDir(r.dir.filePath(QStringLiteral("out"))).absolutePath());
    // The first session keeps its own.
    r.windows.answer = QString();
    EXPECT_EQ(r.exportNow(), outputs::Outcome::Cancelled);
    EXPECT_EQ(r.windows.start, QDir(r.dir.filePath(QStringLiteral("out"))).filePath(QStringLiteral("比較表.xlsx")));
}

// Cancelled in the save dialog or on the wait window: nothing written, nothing said, the wait
// window gone and the cancel over.
TEST(SessionComparison, ACancelWritesNothingAndSaysNothing)
{
    const struct {
        const char* name;
        bool answer;
        int cancelAt;
    } cases[] = {
        {"in the save dialog", false, 0},
        {"on the wait window", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        ASSERT_TRUE(r.form.SetTick(1, true));
        r.windows.answer = c.answer ? r.dir.filePath(QStringLiteral("取消.xlsx")) : QString();
        r.windows.cancelAt = c.cancelAt;
        EXPECT_EQ(r.exportNow(), outputs::Outcome::Cancelled);
        EXPECT_TRUE(r.files().isEmpty()) << r.files().join(u' ').toStdString();
        EXPECT_TRUE(r.messages.calls().empty()) << r.messages.calls()[0].text.toStdString();
        EXPECT_TRUE(r.opened.isEmpty());
        EXPECT_EQ(r.windows.journal.back(), "raise");
        if (c.answer) {
            EXPECT_NE(std::find(r.windows.journal.begin(), r.windows.journal.end(), "close wait"), r.windows.journal.end());
            EXPECT_EQ(r.windows.journal[r.windows.journal.size() - 2], "pointer");
        }
        EXPECT_FALSE(r.session.OutputFeedback().running());
        if (c.answer) {
            EXPECT_EQ(r.session.OutputFeedback().outcome(), outputs::Outcome::Cancelled);
        }
    }
}

// A workbook that cannot be written is never Done: the session's feedback ends Failed with the
// message that said why, the wait window is gone before it, and no file is left where the
// workbook was to go.
TEST(SessionComparison, AWorkbookThatCannotBeWrittenIsNeverDone)
{
    enum class Fault { PlainFileAsFolder, TargetIsAFolder, NoTemplate };
    const struct {
        const char* name;
        Fault fault;
    } cases[] = {
        {"a folder that cannot be written", Fault::PlainFileAsFolder},
        {"the target is a folder", Fault::TargetIsAFolder},
        {"the template is missing", Fault::NoTemplate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        ASSERT_TRUE(r.form.SetTick(1, true));
        QString target = r.dir.filePath(QStringLiteral("比較表.xlsx"));
        switch (c.fault) {
        case Fault::PlainFileAsFolder: {
            QFile plain(r.dir.filePath(QStringLiteral("plain")));
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            target = r.dir.filePath(QStringLiteral("plain/比較表.xlsx"));
            break;
        }
        case Fault::TargetIsAFolder: ASSERT_TRUE(QDir().mkpath(target)); break;
        case Fault::NoTemplate: ASSERT_TRUE(QFile::remove(hikaku::TemplatePath())); break;
        }
        const QStringList before = r.files();
        r.windows.answer = target;
        EXPECT_EQ(r.exportNow(), outputs::Outcome::Failed);
        const outputs::Feedback& f = r.session.OutputFeedback();
        EXPECT_EQ(f.outcome(), outputs::Outcome::Failed);
        EXPECT_FALSE(f.running());
        ASSERT_EQ(r.messages.calls().size(), 1u);
        EXPECT_FALSE(f.failure().isEmpty());
        EXPECT_EQ(f.failure(), r.messages.calls()[0].text);
        EXPECT_TRUE(r.opened.isEmpty());
        EXPECT_EQ(r.files(), before);
        EXPECT_FALSE(QFileInfo(target).isFile());
        EXPECT_NE(std::find(r.windows.journal.begin(), r.windows.journal.end(), "close wait"), r.windows.journal.end());
    }
}
