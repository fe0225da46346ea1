#include "platform/widgets/textbox.h"

#include "widgettest_support.h"


#include <gtest/gtest.h>

TEST(TextBox, FitBytesCutsAtWholeCharacters)
{
    struct Case {
        QString text;
        int bytes;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), 0, QStringLiteral("abc")},
        {QStringLiteral("abc"), 2, QStringLiteral("ab")},
        {QStringLiteral("aあb"), 2, QStringLiteral("a")},
        {QStringLiteral("aあb"), 3, QStringLiteral("aあ")},
        {QStringLiteral("ｱｲｳ"), 2, QStringLiteral("ｱｲ")}, // half-width kana are one byte
        {QStringLiteral("地すべり"), 5, QStringLiteral("地す")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextBox::fitBytes(c.text, c.bytes), c.expected) << c.text.toStdString() << " " << c.bytes;
}

TEST(TextBox, MaximumLengthCountsCp932Bytes)
{
    QWidget window;
    TextBox box(&window);
    box.setMaxLength(4);
    box.setText(QStringLiteral("あいう"));
    EXPECT_EQ(box.text(), QStringLiteral("あい"));

    box.setText(QString());
    ASSERT_TRUE(giveFocus(box));
    keyClicks(&box, QStringLiteral("aあbc"));
    EXPECT_EQ(box.text(), QStringLiteral("aあb"));
}

TEST(TextBox, ChangeLeaveAndKeyDown)
{
    QWidget window;
    TextBox box(&window);
    TextBox other(&window);
    Recorder<> changed(&box, &TextBox::changed);
    Recorder<> leave(&box, &TextBox::leave);
    Recorder<int, int> keys(&box, &TextBox::keyDown);
    ASSERT_TRUE(giveFocus(box));
    keyClicks(&box, QStringLiteral("ab"));
    keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(keys.count(), 3);
    EXPECT_EQ(std::get<0>(keys.calls.at(2)), 46);
    other.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(leave.count(), 1);
}
