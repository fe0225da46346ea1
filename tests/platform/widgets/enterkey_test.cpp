// Enter in a number or text box stays in the box: neither the button a dialog names as its
// default nor the first button that a dialog makes its automatic default is pressed. A check
// box, which leaves Enter to its window, shows that the dialog would press them.
#include "platform/widgets/numberbox.h"
#include "platform/widgets/textbox.h"

#include "enterkeys.h"
#include "widgettest_support.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

TEST(EnterKey, StaysInTheNumberAndTextBoxes)
{
    for (bool okIsDefault : {true, false}) {
        SCOPED_TRACE(okIsDefault ? "OK named as the default" : "automatic default");
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* number = new NumberBox(&dialog);
        number->setDisplayFormat(QStringLiteral("##0.0"));
        number->setRange(0, 999);
        auto* text = new TextBox(&dialog);
        auto* check = new QCheckBox(QStringLiteral("選択"), &dialog);
        auto* open = new QPushButton(QStringLiteral("並べ替え"), &dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{number, text, check, open, ok})
            layout->addWidget(w);
        if (okIsDefault)
            ok->setDefault(true);
        QStringList pressed;
        for (QPushButton* b : {open, ok})
            QObject::connect(b, &QPushButton::pressed, [&pressed, b] { pressed << b->text(); });
        std::vector<int> keys;
        QObject::connect(number, &NumberBox::keyDown, [&keys](int k, int) { keys.push_back(k); });
        QObject::connect(text, &TextBox::keyDown, [&keys](int k, int) { keys.push_back(k); });
        dialog.show();

        ASSERT_TRUE(giveFocus(*number));
        keyClicks(number, QStringLiteral("12.5"));
        enterkeys::pressEnter(number);
        ASSERT_TRUE(giveFocus(*text));
        keyClicks(text, QStringLiteral("abc"));
        enterkeys::pressEnter(text);
        EXPECT_TRUE(pressed.isEmpty()) << pressed.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(number->value(), 12.5);
        EXPECT_EQ(text->text(), QStringLiteral("abc"));
        // The boxes still tell their windows about the key (window key code 13).
        EXPECT_EQ(std::count(keys.begin(), keys.end(), 13), 4);

        // The dialog's own rule for Enter elsewhere is unchanged.
        enterkeys::pressEnter(check);
        ASSERT_FALSE(pressed.isEmpty());
        EXPECT_EQ(pressed.first(), okIsDefault ? QStringLiteral("OK") : QStringLiteral("並べ替え"));
    }
}
