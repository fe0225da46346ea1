#include "platform/widgets/numberbox.h"

#include "widgettest_support.h"


#include <gtest/gtest.h>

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

TEST(NumberBox, TypedValueOutsideTheRangeIsNotTaken)
{
    QWidget window;
    NumberBox box(&window);
    NumberBox other(&window);
    box.setDisplayFormat(QStringLiteral("0.00"));
    box.setRange(0, 9.99);
    ASSERT_TRUE(giveFocus(box));
    keyClicks(&box, QStringLiteral("5.25"));
    EXPECT_EQ(box.value(), 5.25);
    box.selectAll();
    keyClicks(&box, QStringLiteral("12"));
    EXPECT_EQ(box.value(), 1.0); // "1" was in range, "12" is not
    other.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(box.QLineEdit::text(), QStringLiteral("1.00"));
}

TEST(NumberBox, PatternLimitsTypedDecimalsAndSign)
{
    QWidget window;
    NumberBox box(&window);
    NumberBox whole(&window);
    box.setDisplayFormat(QStringLiteral("#0.0"));
    box.setRange(0, 90);
    ASSERT_TRUE(giveFocus(box));
    keyClicks(&box, QStringLiteral("-12.345"));
    EXPECT_EQ(box.QLineEdit::text(), QStringLiteral("12.3"));
    EXPECT_EQ(box.value(), 12.3);

    whole.setDisplayFormat(QStringLiteral("####0"));
    whole.setRange(-100, 100);
    ASSERT_TRUE(giveFocus(whole));
    keyClicks(&whole, QStringLiteral("-4.5"));
    EXPECT_EQ(whole.QLineEdit::text(), QStringLiteral("-45"));
    EXPECT_EQ(whole.value(), -45.0);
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
