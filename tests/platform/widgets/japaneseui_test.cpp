#include "platform/widgets/japaneseui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

} // namespace

// The test programs start as the program does (installJapaneseUi in main); a start under a
// Chinese locale still gives Japanese texts and a Japanese font, and a second call adds nothing.
TEST(JapaneseUi, QtTextsAndTheFontAreJapaneseWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const jpui::JapaneseUi ui = jpui::installJapaneseUi(*static_cast<QApplication*>(QCoreApplication::instance()));
    QLocale::setDefault(before);

    EXPECT_TRUE(ui.translations);
    ASSERT_FALSE(ui.fontFamily.isEmpty()) << "neither Noto Sans CJK JP nor IPAexGothic is installed";
    EXPECT_TRUE(jpui::fontFamilies().contains(ui.fontFamily));
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), ui.fontFamily); // the font really drawn with
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);

    // Qt's standard buttons and the right-click menu of a text box.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text(), QStringLiteral("閉じる"));
    QLineEdit edit(QStringLiteral("測点"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = actionTexts(*menu);
    EXPECT_TRUE(texts.filter(QStringLiteral("コピー")).size() == 1) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("貼り付け")).size() == 1) << texts.join(u'|').toStdString();
}
