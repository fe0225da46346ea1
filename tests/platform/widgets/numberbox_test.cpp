#include "platform/widgets/numberbox.h"

#include "widgettest_support.h"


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
        // The window's check still learns why the typed number was not taken, until the box
        // is edited again.
        EXPECT_EQ(box.refusedOnLeave(), QString::fromUtf8(c.reason));
        ASSERT_TRUE(giveFocus(box));
        EXPECT_EQ(box.refusedOnLeave(), QString());
    }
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
    keyClicks(&box, QStringLiteral("-12.345"));
    EXPECT_EQ(box.QLineEdit::text(), QStringLiteral("12.3"));
    EXPECT_EQ(box.value(), 12.3);
    // The sign and the two decimals too many were refused, each with its reason.
    ASSERT_EQ(refused.count(), 3);
    EXPECT_EQ(std::get<0>(refused.calls[0]), QStringLiteral("負の値は入力できません。"));
    EXPECT_EQ(std::get<0>(refused.calls[2]), QStringLiteral("小数点以下は1桁まで入力できます。"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("小数点以下は1桁まで入力できます。"));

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
