#include "platform/widgets/messageboxpresenter.h"

#include "widgettest_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using SB = QMessageBox::StandardButton;

TEST(MessageBoxPresenter, StyleGivesButtonsIconDefaultAndEscape)
{
    struct Case {
        int style;
        QList<SB> buttons;
        QMessageBox::Icon icon;
        SB defaultButton;
        SB escapeButton;
    };
    const Case cases[] = {
        {msg::vbOKOnly, {SB::Ok}, QMessageBox::NoIcon, SB::Ok, SB::Ok},
        {msg::vbOKOnly + msg::vbInformation, {SB::Ok}, QMessageBox::Information, SB::Ok, SB::Ok},
        {msg::vbOKCancel + msg::vbExclamation, {SB::Ok, SB::Cancel}, QMessageBox::Warning, SB::Ok, SB::Cancel},
        {msg::vbOKCancel + msg::vbDefaultButton2, {SB::Ok, SB::Cancel}, QMessageBox::NoIcon, SB::Cancel, SB::Cancel},
        {msg::vbAbortRetryIgnore + msg::vbCritical + msg::vbDefaultButton3, {SB::Abort, SB::Retry, SB::Ignore},
         QMessageBox::Critical, SB::Ignore, SB::Abort},
        {msg::vbYesNoCancel + msg::vbQuestion, {SB::Yes, SB::No, SB::Cancel}, QMessageBox::Question, SB::Yes, SB::Cancel},
        {msg::vbYesNo + msg::vbQuestion + msg::vbDefaultButton2, {SB::Yes, SB::No}, QMessageBox::Question, SB::No, SB::No},
        {msg::vbYesNo + msg::vbExclamation, {SB::Yes, SB::No}, QMessageBox::Warning, SB::Yes, SB::No},
        {msg::vbRetryCancel + msg::vbCritical, {SB::Retry, SB::Cancel}, QMessageBox::Critical, SB::Retry, SB::Cancel},
    };
    for (const Case& c : cases) {
        const msgui::BoxSetup s = msgui::setupFor(c.style);
        EXPECT_EQ(s.buttons, c.buttons) << c.style;
        EXPECT_EQ(s.icon, c.icon) << c.style;
        EXPECT_EQ(s.defaultButton, c.defaultButton) << c.style;
        EXPECT_EQ(s.escapeButton, c.escapeButton) << c.style;
    }
}

TEST(MessageBoxPresenter, ButtonCaptionsAndAnswers)
{
    struct Case {
        SB button;
        const char* caption;
        int answer;
    };
    const Case cases[] = {
        {SB::Ok, "OK", msg::vbOK},          {SB::Cancel, "キャンセル", msg::vbCancel},
        {SB::Yes, "はい", msg::vbYes},      {SB::No, "いいえ", msg::vbNo},
        {SB::Abort, "中止", msg::vbAbort},  {SB::Retry, "再試行", msg::vbRetry},
        {SB::Ignore, "無視", msg::vbIgnore},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msgui::buttonText(c.button), QString::fromUtf8(c.caption));
        EXPECT_EQ(msgui::answerFor(c.button), c.answer);
    }
    EXPECT_EQ(msgui::answerFor(SB::NoButton), 0);
}

TEST(MessageBoxPresenter, ShowsTheBoxAndAnswersTheButtonPressed)
{
    const msg::Presenter previous = msgui::install();
    QStringList captions;
    QString title;
    QString text;
    QString defaultCaption;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("いいえ"))
                b->click();
    });
    const int answer = msg::MsgBox(QStringLiteral("終了します。\r\nよろしいですか？"),
                                   msg::vbYesNo + msg::vbQuestion + msg::vbDefaultButton2, QStringLiteral("確認"));
    msg::setPresenter(previous);
    EXPECT_EQ(answer, msg::vbNo);
    EXPECT_EQ(title, QStringLiteral("確認"));
    EXPECT_EQ(text, QStringLiteral("終了します。\nよろしいですか？"));
    EXPECT_EQ(captions, QStringList({QStringLiteral("はい"), QStringLiteral("いいえ")}));
    EXPECT_EQ(defaultCaption, QStringLiteral("いいえ"));
}
