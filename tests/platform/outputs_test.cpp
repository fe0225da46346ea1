// The notice after an output wrote a file: it names the file with its full path and offers to
// open it; a failed opening says so and names the path again; while the program serves from
// its hidden window no box appears at all.
#include "speakingnotices.h"
#include "platform/messages.h"
#include "platform/outputs.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(OutputNotice, TextsNameTheKindAndTheFullPath)
{
    const QString path = QDir::current().filePath(QStringLiteral("a/表.xlsx"));
    EXPECT_EQ(outputs::WrittenMessage(outputs::ExcelFile(), QStringLiteral("a/表.xlsx")),
              QStringLiteral("Excelファイルを保存しました。\n") + QDir::toNativeSeparators(path)
                  + QStringLiteral("\n\nこのファイルを開きますか？"));
    EXPECT_EQ(outputs::WrittenMessage(outputs::CadFile(), QStringLiteral("/x/plan.dxf"), QStringLiteral("CAD出力が完了しました。")),
              QStringLiteral("CAD出力が完了しました。\n/x/plan.dxf\n\nこのファイルを開きますか？"));
    EXPECT_EQ(outputs::NotOpenedMessage(outputs::WordFile(), QStringLiteral("/x/d.docx")),
              QStringLiteral("Word 文書を開くアプリケーションを起動できませんでした。\nファイルは次の場所に保存されています。\n/x/d.docx"));
}

TEST(OutputNotice, AsksThenOpensOrSaysWhyNot)
{
    const testsupport::SpeakingNotices notices;
    struct Case {
        bool quiet;
        int answer;       // the answer to the notice
        bool opens;       // what the desktop's opener manages
        bool haveOpener;  // an opener is installed at all
        int boxes;        // message boxes shown
        bool tried;       // the opener was called
        bool result;
    };
    const Case cases[] = {
        {false, msg::vbYes, true, true, 1, true, true},
        {false, msg::vbNo, true, true, 1, false, false},
        {false, msg::vbYes, false, true, 2, true, false},
        {false, msg::vbYes, false, false, 2, false, false}, // no window system: nothing to open with
        {true, msg::vbYes, true, true, 0, true, true},      // hidden DDE window: no box, still opened
        {true, msg::vbYes, false, true, 0, true, false},
    };
    const QString path = QStringLiteral("/tmp/報告書.docx");
    for (const Case& c : cases) {
        msg::ScriptedMessages messages;
        messages.queue(c.answer);
        bool tried = false;
        outputs::ScopedOpener opener(c.haveOpener ? outputs::Opener([&](const QString& p) {
            tried = p == path;
            return c.opens;
        })
                                                  : outputs::Opener());
        const outputs::QuietWhen before = outputs::setQuietWhen([&c] { return c.quiet; });
        EXPECT_EQ(outputs::AnnounceWritten(outputs::WordFile(), path), c.result);
        outputs::setQuietWhen(before);
        ASSERT_EQ(static_cast<int>(messages.calls().size()), c.boxes) << c.quiet << c.answer << c.opens;
        EXPECT_EQ(tried, c.tried);
        if (c.boxes >= 1) {
            EXPECT_EQ(messages.calls()[0].text, outputs::WrittenMessage(outputs::WordFile(), path));
            EXPECT_EQ(messages.calls()[0].buttons(), msg::vbYesNo);
            EXPECT_EQ(messages.calls()[0].defaultButton(), msg::vbDefaultButton1);
        }
        if (c.boxes == 2) {
            EXPECT_EQ(messages.calls()[1].text, outputs::NotOpenedMessage(outputs::WordFile(), path));
            EXPECT_EQ(messages.calls()[1].icon(), msg::vbExclamation);
        }
    }
    EXPECT_FALSE(outputs::quiet());
}

// A wait window that writes down what it was told.
class RecordingWait : public outputs::WaitView {
public:
    void ShowWait(outputs::Feedback& feedback) override
    {
        shown = &feedback;
        log << QStringLiteral("show");
    }
    void SetWaitMessage(const QString& text) override { log << QStringLiteral("message ") + text; }
    void SetWaitProgress(int done, int total) override { log << QStringLiteral("progress %1/%2").arg(done).arg(total); }
    void DoEvents() override
    {
        log << QStringLiteral("events");
        if (pressAtEvents > 0 && --pressAtEvents == 0)
            shown->requestCancel(); // the user presses キャンセル while the events run
    }
    void CloseWait() override { log << QStringLiteral("close"); }

    outputs::Feedback* shown = nullptr;
    int pressAtEvents = 0;
    QStringList log;
};

// What a writer of `steps` steps does with its feedback: it reports every step, asks for the
// cancel between steps, and fails at step `failAt` (0: never).
outputs::Outcome runWriter(outputs::Feedback& feedback, int steps, int failAt)
{
    outputs::FeedbackRun run(feedback, QStringLiteral("作成しています。"));
    for (int i = 1; i <= steps; ++i) {
        if (feedback.cancelled())
            return feedback.end(outputs::Outcome::Cancelled);
        if (i == failAt)
            return feedback.end(feedback.fail(QStringLiteral("%1 行目を書けませんでした。").arg(i)));
        feedback.setProgress(i, steps);
    }
    return feedback.end(outputs::Outcome::Done);
}

TEST(OutputFeedback, TheCallerReadsWhatTheRunEndedWith)
{
    struct Case {
        const char* name;
        int failAt;
        int pressAtEvents; // the number of the question during which キャンセル is pressed
        outputs::Outcome outcome;
        QString failure;
        int progress; // the last step reported
    };
    const Case cases[] = {
        {"written whole", 0, 0, outputs::Outcome::Done, {}, 3},
        {"cancelled at the second step", 0, 2, outputs::Outcome::Cancelled, {}, 1},
        {"writer fails", 2, 0, outputs::Outcome::Failed, QStringLiteral("2 行目を書けませんでした。"), 1},
        {"fails before the cancel is asked again", 1, 0, outputs::Outcome::Failed,
         QStringLiteral("1 行目を書けませんでした。"), 0},
    };
    for (const Case& c : cases) {
        RecordingWait wait;
        wait.pressAtEvents = c.pressAtEvents;
        outputs::Feedback feedback(&wait);
        EXPECT_EQ(runWriter(feedback, 3, c.failAt), c.outcome) << c.name;
        EXPECT_EQ(feedback.outcome(), c.outcome) << c.name;
        EXPECT_EQ(feedback.done(), c.outcome == outputs::Outcome::Done) << c.name;
        EXPECT_EQ(feedback.failure(), c.failure) << c.name;
        EXPECT_EQ(feedback.progressDone(), c.progress) << c.name;
        EXPECT_FALSE(feedback.running()) << c.name;
        // The window was shown with the message and closed exactly once, at the end.
        ASSERT_GE(wait.log.size(), 3) << c.name;
        EXPECT_EQ(wait.log.at(0), QStringLiteral("show")) << c.name;
        EXPECT_EQ(wait.log.at(1), QStringLiteral("message 作成しています。")) << c.name;
        EXPECT_EQ(wait.log.count(QStringLiteral("close")), 1) << c.name;
        EXPECT_EQ(wait.log.last(), QStringLiteral("close")) << c.name;
    }
}

TEST(OutputFeedback, AThrowingWriterIsFailedAndItsWindowCloses)
{
    RecordingWait wait;
    outputs::Feedback feedback(&wait);
    // An earlier run was done: its outcome must not survive a run that breaks off.
    EXPECT_EQ(runWriter(feedback, 1, 0), outputs::Outcome::Done);
    ASSERT_TRUE(feedback.done());
    wait.log.clear();
    try {
        outputs::FeedbackRun run(feedback);
        feedback.setProgress(1, 2);
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Failed);
    EXPECT_FALSE(feedback.done());
    EXPECT_EQ(wait.log, (QStringList{QStringLiteral("show"), QStringLiteral("progress 1/2"), QStringLiteral("close")}));
}

TEST(OutputFeedback, ANewRunForgetsTheLastOneAndDoneNeedsNoFailure)
{
    outputs::Feedback feedback; // headless: no window, the feedback only records
    feedback.begin();
    feedback.requestCancel();
    EXPECT_TRUE(feedback.cancelled());
    EXPECT_EQ(feedback.end(outputs::Outcome::Cancelled), outputs::Outcome::Cancelled);

    feedback.begin(QStringLiteral("次"));
    EXPECT_FALSE(feedback.cancelled());
    EXPECT_EQ(feedback.message(), QStringLiteral("次"));
    static_cast<void>(feedback.fail(QStringLiteral("保存できませんでした。")));
    // A writer that reports Done after it recorded a failure is still Failed.
    EXPECT_EQ(feedback.end(outputs::Outcome::Done), outputs::Outcome::Failed);

    feedback.begin();
    EXPECT_TRUE(feedback.failure().isEmpty());
    // A cancel pressed after the last step: the file is written whole, the run is Done.
    feedback.requestCancel();
    EXPECT_EQ(feedback.end(outputs::Outcome::Done), outputs::Outcome::Done);
    // The asker asks the same cancel.
    feedback.begin();
    const std::function<bool()> asked = feedback.asker();
    EXPECT_FALSE(asked());
    feedback.requestCancel();
    EXPECT_TRUE(asked());
    static_cast<void>(feedback.end(outputs::Outcome::Cancelled));
}

// A caller that shows the wait window before the output starts (it gathers what the output
// reads meanwhile) begins the run; the output joins it: the window is shown once, a キャンセル
// pressed before the output started still stops it, and the output's end closes the window.
// The window may go before the run ends (the notice of a file written whole comes after it).
TEST(OutputFeedback, AnOutputJoinsTheRunItsCallerBegan)
{
    RecordingWait wait;
    outputs::Feedback feedback(&wait);
    feedback.begin();
    feedback.requestCancel(); // pressed while the caller still gathers
    EXPECT_EQ(runWriter(feedback, 3, 0), outputs::Outcome::Cancelled);
    EXPECT_EQ(wait.log, (QStringList{QStringLiteral("show"), QStringLiteral("message 作成しています。"),
                                     QStringLiteral("events"), QStringLiteral("close")}));

    wait.log.clear();
    feedback.begin();
    feedback.closeWindow();
    EXPECT_TRUE(feedback.running());
    EXPECT_EQ(feedback.end(outputs::Outcome::Done), outputs::Outcome::Done);
    EXPECT_EQ(wait.log, (QStringList{QStringLiteral("show"), QStringLiteral("close")}));
}

} // namespace
