/*
 * Checks message boxes without a user: a ScriptedMessages object answers MsgBox while it lives,
 * from its queue first and then with the style's default button, and keeps each call as a Request.
 * The presenter and the application title outlive a single test, so the tests that change them put
 * the old value back, by hand or by the end of a scope.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>

using namespace msg;

TEST(Messages, ScriptRecordsTextStyleAndTitle)
{
    ScriptedMessages script;
    script.queue(vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("ファイルを保存しますか？"), vbYesNo + vbInformation, QStringLiteral("自動保存")), vbNo);
    // The one queued answer is used up, so this box falls back to its default button, OK.
    EXPECT_EQ(MsgBox(QStringLiteral("終了します。")), vbOK);
    ASSERT_EQ(script.calls().size(), 2u);
    const Request& first = script.calls()[0];
    EXPECT_EQ(first.text, QStringLiteral("ファイルを保存しますか？"));
    EXPECT_EQ(first.style, vbYesNo + vbInformation);
    EXPECT_EQ(first.title, QStringLiteral("自動保存"));
    EXPECT_EQ(first.buttons(), vbYesNo);
    EXPECT_EQ(first.icon(), vbInformation);
    // A message without a title carries the application title.
    EXPECT_EQ(script.calls()[1].title, appTitle());
    EXPECT_FALSE(appTitle().isEmpty());
}

TEST(Messages, QueuedAnswersComeInOrderThenTheDefaultButton)
{
    ScriptedMessages script;
    script.queue(vbCancel);
    script.queue(vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("a"), vbYesNoCancel), vbCancel);
    EXPECT_EQ(MsgBox(QStringLiteral("b"), vbYesNoCancel), vbYes);
    // The queue is empty now, so the second of Yes, No, Cancel answers, which is No.
    EXPECT_EQ(MsgBox(QStringLiteral("c"), vbYesNoCancel + vbDefaultButton2), vbNo);
    script.clear();
    EXPECT_TRUE(script.calls().empty());
}

TEST(Messages, DefaultAnswerIsTheDefaultButton)
{
    struct Case {
        int style;
        int answer;
    };
    const Case cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbAbortRetryIgnore + vbDefaultButton3, vbIgnore},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbYesNo, vbYes},
        {vbYesNo + vbDefaultButton2, vbNo},
        {vbYesNo + vbQuestion + vbDefaultButton2, vbNo},
        {vbRetryCancel + vbExclamation, vbRetry},
        {vbRetryCancel + vbDefaultButton2, vbCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(defaultAnswer(Request{QString(), c.style, QString(), {}}), c.answer);
    }
}

TEST(Messages, WithoutPresenterTheDefaultButtonAnswers)
{
    // setPresenter hands back the presenter it replaces; it is kept so that the last line can
    // reinstall it for later tests.
    Presenter old = setPresenter({});
    EXPECT_EQ(MsgBox(QStringLiteral("x"), vbYesNo + vbDefaultButton2), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("x"), vbOKCancel), vbOK);
    setPresenter(std::move(old));
}

TEST(Messages, NestedScriptsRestoreTheOuterOne)
{
    ScriptedMessages outer;
    {
        ScriptedMessages inner;
        MsgBox(QStringLiteral("inner"));
        EXPECT_EQ(inner.calls().size(), 1u);
    }
    // With inner destroyed, this call must land in outer, whose record then holds this box alone
    // and not the inner one.
    MsgBox(QStringLiteral("outer"));
    ASSERT_EQ(outer.calls().size(), 1u);
    EXPECT_EQ(outer.calls()[0].text, QStringLiteral("outer"));
}

TEST(Messages, AppTitleCanBeSet)
{
    const QString saved = appTitle();
    ScriptedMessages script;
    setAppTitle(QStringLiteral("TELVOR 試験"));
    MsgBox(QStringLiteral("x"));
    // The title is restored before the assertions because a failing ASSERT leaves the test at
    // once. It also shows that the request kept the title of the moment it was shown.
    setAppTitle(saved);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].title, QStringLiteral("TELVOR 試験"));
}

TEST(Messages, NotEnteredNamesTheItem)
{
    EXPECT_EQ(NotEntered(QStringLiteral("削孔径")), QStringLiteral("削孔径が入力されていません。入力して下さい。"));
    // StatementOnly drops the second sentence, the one asking for the entry.
    EXPECT_EQ(NotEntered(QStringLiteral("水平間隔"), StatementOnly), QStringLiteral("水平間隔が入力されていません。"));
    EXPECT_EQ(NotEntered(QStringLiteral("%1行目の表示順").arg(3)),
              QStringLiteral("3行目の表示順が入力されていません。入力して下さい。"));
}
