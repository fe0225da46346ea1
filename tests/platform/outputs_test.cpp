// The notice after an output wrote a file: it names the file with its full path and offers to
// open it; a failed opening says so and names the path again; while the program serves from
// its hidden window no box appears at all.
#include "speakingnotices.h"
#include "platform/messages.h"
#include "platform/outputs.h"

#include <QDir>

#include <gtest/gtest.h>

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

TEST(OutputNotice, OneCancelIsAskedByEveryWriter)
{
    outputs::Cancel cancel;
    const auto asked = cancel.asker();
    EXPECT_FALSE(asked());
    cancel.request();
    EXPECT_TRUE(asked());
    EXPECT_TRUE(cancel.requested());
    cancel.reset();
    EXPECT_FALSE(asked());
}

} // namespace
