#include "platform/widgets/messageboxpresenter.h"

#include "widgettest_support.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using SB = QMessageBox::StandardButton;

namespace {

// Answers the modal box that the next message shows, whatever its buttons: `look` reads the
// box, then the button captioned `press` is clicked; a box without that button is closed all the
// same and the test fails, so that a box that lacks it ends the test at once instead of waiting
// for a click. The box is looked for on the next turns of the event loop (a bounded number of
// them, not a time); nothing fires once `context` is gone.
void answerNextBox(QObject& context, std::function<void(QMessageBox&)> look, QString press, int turns = 100)
{
    QTimer::singleShot(0, &context, [&context, look = std::move(look), press = std::move(press), turns]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (turns > 0)
                answerNextBox(context, std::move(look), std::move(press), turns - 1);
            else
                ADD_FAILURE() << "No message box was shown.";
            return;
        }
        look(*box);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press) {
                b->click();
                return;
            }
        ADD_FAILURE() << "The box has no button " << press.toStdString() << "; closed without it.";
        box->done(-1);
    });
}

} // namespace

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
    QObject answering;
    answerNextBox(
        answering,
        [&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            for (QAbstractButton* b : box.buttons())
                captions << b->text();
            defaultCaption = box.defaultButton() ? box.defaultButton()->text() : QString();
        },
        QStringLiteral("いいえ"));
    const int answer = msg::MsgBox(QStringLiteral("終了します。\r\nよろしいですか？"),
                                   msg::vbYesNo + msg::vbQuestion + msg::vbDefaultButton2, QStringLiteral("確認"));
    msg::setPresenter(previous);
    EXPECT_EQ(answer, msg::vbNo);
    EXPECT_EQ(title, QStringLiteral("確認"));
    EXPECT_EQ(text, QStringLiteral("終了します。\nよろしいですか？"));
    EXPECT_EQ(captions, QStringList({QStringLiteral("はい"), QStringLiteral("いいえ")}));
    EXPECT_EQ(defaultCaption, QStringLiteral("いいえ"));
}

// A question that names its answers shows them on its buttons, in order, and answers with the
// standard button behind the one pressed; its default and escape stay the style's.
TEST(MessageBoxPresenter, AQuestionThatNamesItsAnswersShowsThemOnItsButtons)
{
    const msg::Presenter previous = msgui::install();
    QStringList captions;
    QString defaultCaption;
    QString escapeCaption;
    QObject answering;
    answerNextBox(
        answering,
        [&](QMessageBox& box) {
            for (QAbstractButton* b : box.buttons())
                captions << b->text();
            defaultCaption = box.defaultButton() ? box.defaultButton()->text() : QString();
            escapeCaption = box.escapeButton() ? box.escapeButton()->text() : QString();
        },
        QStringLiteral("名前を付けて保存"));
    const QStringList named = {QStringLiteral("上書き保存"), QStringLiteral("名前を付けて保存"), QStringLiteral("キャンセル")};
    const int answer = msg::MsgBox(QStringLiteral("変更されています。"),
                                   msg::vbYesNoCancel + msg::vbExclamation + msg::vbDefaultButton3, QString(), named);
    msg::setPresenter(previous);
    EXPECT_EQ(answer, msg::vbNo);
    EXPECT_EQ(captions, named);
    EXPECT_EQ(defaultCaption, QStringLiteral("キャンセル"));
    EXPECT_EQ(escapeCaption, QStringLiteral("キャンセル"));
}

// Long messages are broken between Japanese characters, never inside a katakana word, a
// number with its unit or before closing punctuation, and each line stays within the width.
TEST(MessageBoxPresenter, LongLinesBreakOnlyWhereJapaneseTextMayBreak)
{
    QFont font = QApplication::font();
    const QFontMetrics fm(font);
    const int em = fm.horizontalAdvance(QChar(0x3042));
    struct Case {
        const char* text;
        int widthInEm;
        QStringList words; // none of them may be broken
    };
    const Case cases[] = {
        {"「TELVOR Version 3」以降は SI単位のみですので重力単位のファイルは読み込めません。", 12,
         {"TELVOR", "Version", "ファイル"}},
        {"設計アンカー力は 1本あたり 300～1,000kN 程度の範囲で用いられることが多い。", 10, {"1,000kN", "アンカー"}},
        {"グラウンドアンカーのテンドンとアンカー体の付着長が不足しています。", 10, {"グラウンドアンカー", "テンドン", "アンカー"}},
        {"土留めアンカー工では、ボーリングマシン移設および足場工の計上はしないため、", 9, {"ボーリングマシン"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const int width = c.widthInEm * em;
        const QString broken = msgui::breakLines(text, fm, width);
        const QStringList lines = broken.split(QLatin1Char('\n'));
        EXPECT_GT(lines.size(), 1) << c.text;
        QString joined = lines.join(QString());
        EXPECT_EQ(joined.remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' '))) << c.text;
        for (const QString& line : lines) {
            EXPECT_LE(fm.horizontalAdvance(line), width) << line.toStdString();
            EXPECT_FALSE(line.startsWith(QStringLiteral("、")) || line.startsWith(QStringLiteral("。"))
                         || line.startsWith(QStringLiteral("ー")))
                << line.toStdString();
        }
        for (const QString& word : c.words)
            EXPECT_TRUE(broken.contains(word)) << word.toStdString() << " in " << broken.toStdString();
    }
    // Short lines and the line breaks of the text stay as they are.
    EXPECT_EQ(msgui::breakLines(QStringLiteral("終了します。\nよろしいですか？"), fm, 40 * em),
              QStringLiteral("終了します。\nよろしいですか？"));
}

// The box shows each line of a long message whole: its label is wide enough for every line.
TEST(MessageBoxPresenter, TheBoxDoesNotBreakALongLineItself)
{
    msg::Request r;
    r.text = QStringLiteral("ファイル名 ： sample.tw16\rこれは重力単位で保存されたファイルです。\r"
                            "「TELVOR Version 3」以降は SI単位のみですので重力単位のファイルは読み込めません。\r"
                            "SI単位に変換しますか？\r\r\r※ 重力単位のファイルを読み込む場合は「TELVOR Version 2」で読み込んで下さい。");
    r.style = msg::vbYesNo + msg::vbInformation;
    QMessageBox box;
    msgui::prepare(box, r);
    box.show();
    QApplication::processEvents();
    // With TELVOR_SNAPSHOT_DIR set the box is saved there to be looked at.
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
        box.grab().save(dir + QStringLiteral("/messagebox_long.png"));
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QFontMetrics fm(label->font());
    for (const QString& line : box.text().split(QLatin1Char('\n')))
        EXPECT_LE(fm.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
    EXPECT_LE(box.frameGeometry().width(), 1366);
    box.close();
}

TEST(MessageBoxPresenter, AShortTextLeavesTheBoxAsWideAsItsTitle)
{
    struct Case {
        const char* title;
        const char* text;
    };
    const Case cases[] = {{"TELVOR Version16", "出力しました。"},
                          {"TELVOR Version16 - CADへ書出し", "OK"},
                          {"TELVOR", "保存しました。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        msg::Request r;
        r.text = QString::fromUtf8(c.text);
        r.title = QString::fromUtf8(c.title);
        r.style = msg::vbOKOnly + msg::vbInformation;
        QMessageBox box;
        msgui::prepare(box, r);
        box.show();
        QApplication::processEvents();
        EXPECT_EQ(box.windowTitle(), r.title);
        // The title and the title bar's close button fit in the box's width.
        EXPECT_GE(box.width(), QFontMetrics(box.font()).horizontalAdvance(r.title) + 60) << box.width();
        box.close();
    }
}
