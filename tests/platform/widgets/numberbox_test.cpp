#include "platform/widgets/numberbox.h"

#include "platform/messages.h"
#include "platform/widgets/messageboxpresenter.h"
#include "namedboxes.h"
#include "widgettest_support.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

TEST(NumberBox, EmptyZeroAndSentinelsAreFourStates)
{
    NumberBox box;
    box.setDisplayFormat(QStringLiteral("0.0"));
    box.setRange(-99999, 99999);
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(box.text(), QString());

    struct Case {
        double value;
        QString text;
    };
    const Case cases[] = {{0.0, QStringLiteral("0.0")}, {-32768.0, QStringLiteral("-32768.0")}};
    for (const Case& c : cases) {
        box.setValue(c.value);
        EXPECT_FALSE(box.isEmpty()) << c.value;
        EXPECT_EQ(box.value(), c.value);
        EXPECT_EQ(box.text(), c.text);
    }
    // -1E+308 is outside the box's range, but a value set by the program is kept as given:
    // it is a number, not the empty state.
    box.setValue(-1E+308);
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(box.value(), -1E+308);
    EXPECT_EQ(box.valueOr(123.0), -1E+308);

    box.clear();
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(box.valueOr(-1E+308), -1E+308);
    EXPECT_FALSE(box.optionalValue().has_value());
}

TEST(NumberBox, ChangedOnlyWhenTheStateChanges)
{
    NumberBox box;
    Recorder<> changed(&box, &NumberBox::changed);
    box.setValue(0);
    box.setValue(0);
    box.clear();
    box.clear();
    box.setText(QStringLiteral("12.5"));
    box.setText(QStringLiteral("abc")); // not a number: ignored
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(box.value(), 12.5);
    box.setText(QString());
    EXPECT_TRUE(box.isEmpty());
}

TEST(NumberBox, DeleteKeyEmptiesBeforeKeyDownIsSent)
{
    NumberBox box;
    box.setValue(5);
    Recorder<> changed(&box, &NumberBox::changed);
    bool emptyAtKeyDown = false;
    int code = 0;
    QObject::connect(&box, &NumberBox::keyDown, [&](int k, int) {
        code = k;
        emptyAtKeyDown = box.isEmpty();
    });
    keyClick(&box, Qt::Key_Delete);
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(code, 46);
    EXPECT_TRUE(emptyAtKeyDown);
    EXPECT_EQ(changed.count(), 1);
}

TEST(NumberBox, DisplayFormatWithoutFocusPlainNumberWhileEditing)
{
    QWidget window;
    NumberBox box(&window);
    NumberBox other(&window);
    box.setDisplayFormat(QStringLiteral("#,##0.0"));
    box.setValue(1234567.25);
    EXPECT_EQ(box.text(), QStringLiteral("1,234,567.3"));
    EXPECT_EQ(box.QLineEdit::text(), QStringLiteral("1,234,567.3"));
    ASSERT_TRUE(giveFocus(box));
    EXPECT_EQ(box.QLineEdit::text(), QStringLiteral("1234567.3"));
    EXPECT_EQ(box.text(), QStringLiteral("1,234,567.3"));
    Recorder<> leave(&box, &NumberBox::leave);
    other.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(leave.count(), 1);
    EXPECT_EQ(box.QLineEdit::text(), QStringLiteral("1,234,567.3"));
}

// A typed number outside the range is refused visibly, and the box keeps the value it had when
// the editing began, never a shorter number typed on the way (12 of 123.45, empty of 0.5).
TEST(NumberBox, TypedValueOutsideTheRangeIsRefusedVisibly)
{
    struct Case {
        const char* mask;
        double min, max;
        std::optional<double> before;
        const char* typed;
        const char* shownAfter;
        const char* reason;
    };
    const Case cases[] = {
        {"0.00", 0.01, 99.99, 12.0, "123.45", "12.00", "0.01～99.99の範囲で入力して下さい。"},
        {"#0.0", 0, 90, 12.0, "120", "12.0", "0.0～90.0の範囲で入力して下さい。"},
        {"0.0", 1, 9.9, std::nullopt, "0.5", "", "1.0～9.9の範囲で入力して下さい。"},
        {"0", 1, std::numeric_limits<double>::max(), 3.0, "0", "3", "1以上の値を入力して下さい。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QWidget window;
        NumberBox box(&window);
        NumberBox other(&window);
        box.setDisplayFormat(QString::fromLatin1(c.mask));
        box.setRange(c.min, c.max);
        if (c.before)
            box.setValue(*c.before);
        ASSERT_TRUE(giveFocus(box));
        Recorder<QString> refused(&box, &NumberBox::refused);
        box.selectAll();
        keyClicks(&box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box.optionalValue(), c.before);
        EXPECT_EQ(box.refusal(), QString::fromUtf8(c.reason));
        EXPECT_EQ(box.toolTip(), QString::fromUtf8(c.reason));
        EXPECT_GE(refused.count(), 1);
        other.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(box.QLineEdit::text(), QString::fromUtf8(c.shownAfter));
        EXPECT_EQ(box.refusal(), QString()); // the kept value is shown: the mark goes
    }
}

// Whatever was typed that the box cannot take is told once, when the editing ends, with the
// box's name and range; the box keeps its value and holds nothing refused afterwards, so that
// the window's next check finds nothing to say.
TEST(NumberBox, ARefusedTextIsToldOnceWhenTheEditingEndsAndNothingStays)
{
    enum End { Leave, Enter };
    struct Case {
        const char* typed;
        End end;
    };
    const Case cases[] = {
        {"99999", Leave}, {"-1", Leave}, {"abc", Leave}, {"1e9", Leave}, {"0", Leave}, {"-", Leave},
        {"99999", Enter}, {"-1", Enter}, {"abc", Enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.end == Enter ? " + Enter" : " + Tab"));
        msg::ScriptedMessages messages;
        QWidget window;
        NumberBox box(&window);
        NumberBox other(&window);
        box.setAccessibleName(QStringLiteral("アンカー体の周面摩擦抵抗"));
        box.setDisplayFormat(QStringLiteral("0.00"));
        box.setRange(0.01, 99.99);
        box.setValue(0.6);
        ASSERT_TRUE(giveFocus(box));
        box.selectAll();
        keyClicks(&box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box.value(), 0.6);
        QApplication::processEvents();
        EXPECT_TRUE(messages.calls().empty());
        if (c.end == Enter)
            keyClick(&box, Qt::Key_Return);
        else
            other.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QStringLiteral("アンカー体の周面摩擦抵抗は0.01～99.99の範囲で入力して下さい。"));
        EXPECT_EQ(messages.calls()[0].title, QStringLiteral("入力条件エラー"));
        EXPECT_EQ(box.value(), 0.6);
        EXPECT_EQ(box.refusal(), QString());
        EXPECT_EQ(box.text(), QStringLiteral("0.60"));
        // Nothing more to tell: leaving again, or going back and leaving, says nothing.
        ASSERT_TRUE(giveFocus(box));
        other.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(messages.calls().size(), 1u);
    }
}

// A real message box opened by a box the focus left takes the focus and gives it back: the
// box is told of nothing more, the message comes once and the focus ends where it was going.
// Enter in the box with a refused text presses no button; elsewhere the dialog's default
// button still takes Enter.
TEST(NumberBox, TheMessageOfARefusalDoesNotPullTheFocusBackAndForth)
{
    const msg::Presenter previous = msgui::install();
    int shown = 0;
    // Closes each message box as it comes, for as long as the test lasts.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++shown;
            m->accept();
        }
    });
    closer.start();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new NumberBox(&dialog);
    box->setAccessibleName(QStringLiteral("設計安全率"));
    box->setDisplayFormat(QStringLiteral("0.0"));
    box->setRange(1.0, 9.9);
    box->setValue(2.5);
    auto* check = new QCheckBox(QStringLiteral("選択"), &dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{box, check, ok})
        layout->addWidget(w);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::pressed, [&pressed] { ++pressed; });

    ASSERT_TRUE(giveFocus(*box));
    box->selectAll();
    keyClicks(box, QStringLiteral("99"));
    check->setFocus(Qt::TabFocusReason);
    waitUntil([&] { return shown >= 1 && !QApplication::activeModalWidget(); });
    QApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(box->value(), 2.5);
    EXPECT_TRUE(check->hasFocus() || !box->hasFocus());

    ASSERT_TRUE(giveFocus(*box));
    box->selectAll();
    keyClicks(box, QStringLiteral("abc"));
    keyClick(box, Qt::Key_Return);
    waitUntil([&] { return shown >= 2 && !QApplication::activeModalWidget(); });
    QApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(box->value(), 2.5);

    closer.stop();
    ASSERT_TRUE(giveFocus(*check));
    keyClick(check, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    msg::setPresenter(previous);
}

// Once the text is back in range the mark goes and the value is taken.
TEST(NumberBox, ARefusalEndsWhenTheTextIsInRangeAgain)
{
    QWidget window;
    NumberBox box(&window);
    box.setDisplayFormat(QStringLiteral("0.00"));
    box.setRange(0, 9.99);
    box.setValue(5.25);
    ASSERT_TRUE(giveFocus(box));
    box.selectAll();
    keyClicks(&box, QStringLiteral("12"));
    EXPECT_EQ(box.value(), 5.25);
    EXPECT_FALSE(box.refusal().isEmpty());
    keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.value(), 1.0);
    EXPECT_TRUE(box.refusal().isEmpty());
}

TEST(NumberBox, PatternLimitsTypedDecimalsAndSign)
{
    QWidget window;
    NumberBox box(&window);
    NumberBox whole(&window);
    box.setDisplayFormat(QStringLiteral("#0.0"));
    box.setRange(0, 90);
    ASSERT_TRUE(giveFocus(box));
    Recorder<QString> refused(&box, &NumberBox::refused);
    keyClicks(&box, QStringLiteral("12.345"));
    EXPECT_EQ(box.QLineEdit::text(), QStringLiteral("12.3"));
    EXPECT_EQ(box.value(), 12.3);
    // The two decimals too many were refused, each with its reason.
    ASSERT_EQ(refused.count(), 2);
    EXPECT_EQ(std::get<0>(refused.calls[1]), QStringLiteral("小数点以下は1桁まで入力できます。"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("小数点以下は1桁まで入力できます。"));

    // A sign where no negative is allowed stays in the text, refused as a number out of range.
    box.selectAll();
    keyClicks(&box, QStringLiteral("-12"));
    EXPECT_EQ(box.QLineEdit::text(), QStringLiteral("-12"));
    EXPECT_TRUE(box.isEmpty()); // as it was when the editing began
    EXPECT_EQ(box.refusal(), QStringLiteral("0.0～90.0の範囲で入力して下さい。"));

    whole.setDisplayFormat(QStringLiteral("####0"));
    whole.setRange(-100, 100);
    ASSERT_TRUE(giveFocus(whole));
    Recorder<QString> wholeRefused(&whole, &NumberBox::refused);
    keyClicks(&whole, QStringLiteral("-4.5"));
    EXPECT_EQ(whole.QLineEdit::text(), QStringLiteral("-45"));
    EXPECT_EQ(whole.value(), -45.0);
    ASSERT_EQ(wholeRefused.count(), 1);
    EXPECT_EQ(std::get<0>(wholeRefused.calls[0]), QStringLiteral("整数で入力して下さい。"));
}

TEST(NumberBox, ErasingTheTextEmptiesTheBox)
{
    QWidget window;
    NumberBox box(&window);
    box.setValue(7);
    ASSERT_TRUE(giveFocus(box));
    Recorder<> changed(&box, &NumberBox::changed);
    box.selectAll();
    keyClick(&box, Qt::Key_Backspace);
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(changed.count(), 1);
}

// A box without a name of its own is named by the caption its layout places before it on its
// row: a form's label, the label or check box to its left in a grid or a row, also in a row
// nested in the window's layout; a closing "＝" or colon is no part of the name.
TEST(NumberBox, ABoxIsNamedByTheCaptionBeforeIt)
{
    QWidget window;
    auto* v = new QVBoxLayout(&window);
    auto* form = new QFormLayout;
    auto* inForm = new NumberBox(&window);
    form->addRow(QStringLiteral("地盤反力係数"), inForm);
    v->addLayout(form);
    auto* grid = new QGridLayout;
    auto* inGrid = new NumberBox(&window);
    auto* second = new NumberBox(&window);
    grid->addWidget(new QLabel(QStringLiteral("周面摩擦抵抗  τ ＝"), &window), 0, 0);
    grid->addWidget(inGrid, 0, 1);
    grid->addWidget(second, 0, 2); // beside another box: no caption of its own
    v->addLayout(grid);
    auto* row = new QHBoxLayout;
    auto* afterCheck = new NumberBox(&window);
    row->addWidget(new QCheckBox(QStringLiteral("ボーリングマシン移設"), &window));
    row->addStretch();
    row->addWidget(afterCheck);
    v->addLayout(row);
    auto* named = new NumberBox(&window);
    auto* colon = new QHBoxLayout;
    colon->addWidget(new QLabel(QStringLiteral("Ｘ座標："), &window));
    colon->addWidget(named);
    v->addLayout(colon);
    auto* alone = new NumberBox(&window);
    v->addWidget(alone);

    EXPECT_EQ(inForm->boxName(), QStringLiteral("地盤反力係数"));
    EXPECT_EQ(inGrid->boxName(), QStringLiteral("周面摩擦抵抗  τ"));
    EXPECT_EQ(second->boxName(), QString());
    EXPECT_EQ(afterCheck->boxName(), QStringLiteral("ボーリングマシン移設"));
    EXPECT_EQ(named->boxName(), QStringLiteral("Ｘ座標"));
    named->setAccessibleName(QStringLiteral("Ｘ座標の始点"));
    EXPECT_EQ(named->boxName(), QStringLiteral("Ｘ座標の始点"));
    EXPECT_EQ(alone->boxName(), QString());
}

// The windows' check of named boxes takes a box as named only by its own label: its accessible
// name, or the caption its layout places before it when that caption is no unit of another
// control placed before it. A unit with letters ("kN/m") after another box names nothing,
// although it holds letters.
TEST(NumberBox, TheWindowCheckTakesOnlyTheBoxsOwnLabelAsItsName)
{
    QWidget window;
    auto* grid = new QGridLayout(&window);
    const auto box = [&window, grid](int row, int col) {
        auto* b = new NumberBox(&window);
        b->setObjectName(QStringLiteral("box%1_%2").arg(row).arg(col));
        grid->addWidget(b, row, col);
        return b;
    };
    grid->addWidget(new QLabel(QStringLiteral("必要抑止力 Pr"), &window), 0, 0);
    NumberBox* own = box(0, 1);
    grid->addWidget(new QLabel(QStringLiteral("kN/m"), &window), 0, 2);
    NumberBox* afterUnit = box(0, 3);
    grid->addWidget(new QLabel(QStringLiteral("(m)"), &window), 1, 0);
    NumberBox* byParenthesis = box(1, 1);
    NumberBox* besideBox = box(1, 2);
    NumberBox* afterUnitNamed = box(2, 3);
    box(2, 1);
    grid->addWidget(new QLabel(QStringLiteral("× 水平間隔"), &window), 2, 2);
    afterUnitNamed->setAccessibleName(QStringLiteral("縦間隔"));
    grid->addWidget(new QCheckBox(QStringLiteral("固定値"), &window), 3, 0);
    NumberBox* afterCheck = box(3, 1);

    EXPECT_EQ(afterUnit->boxName(), QStringLiteral("kN/m")); // what its messages would say
    const struct {
        NumberBox* box;
        bool named;
    } cases[] = {{own, true},       {afterUnit, false}, {byParenthesis, false},
                 {besideBox, false}, {afterUnitNamed, true}, {afterCheck, true}};
    for (const auto& c : cases)
        EXPECT_EQ(namedboxes::unnamedReason(*c.box).isEmpty(), c.named) << c.box->objectName().toStdString();
    EXPECT_EQ(boxcaption::captionWidget(*own), boxcaption::widgetBefore(own));
    EXPECT_EQ(boxcaption::captionWidget(*besideBox), nullptr);
}
