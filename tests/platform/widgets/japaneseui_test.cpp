#include "platform/widgets/japaneseui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QFontInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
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
    // Qt's catalogue and the kinds of the file dialogs' lists, once each.
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 2);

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

// The file dialogs are Qt's own, whatever the desktop, and Japanese whatever the locale: the
// caption, the labels, the buttons, the headings of the file list and the kinds of its entries.
TEST(JapaneseUi, FileDialogsAreJapanese)
{
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("現場")));
    QFile file(dir.filePath(QStringLiteral("a.tw16")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x01\x02\x03\xff", 4));
    file.close();
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        QFileDialog dialog(nullptr, QString(), dir.path());
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setNameFilters({QStringLiteral("TELVOR Version16 ファイル (*.tw16)")});
        dialog.show();
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex folder = model->index(dir.path());
        QDeadlineTimer deadline(5000);
        while (model->rowCount(folder) < 2 && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(dialog.windowTitle(), save ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"));
        const auto label = [&dialog](const char* name) {
            const auto* l = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            return l ? l->text() : QString();
        };
        EXPECT_EQ(label("lookInLabel"), QStringLiteral("アドレス:"));
        EXPECT_EQ(label("fileNameLabel"), QStringLiteral("ファイル名(&N):"));
        EXPECT_EQ(label("fileTypeLabel"), QStringLiteral("ファイルの種類:"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QStringList texts;
        for (QAbstractButton* b : buttons->buttons())
            texts << b->text();
        EXPECT_TRUE(texts.contains(save ? QStringLiteral("保存(&S)") : QStringLiteral("開く(&O)")))
            << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("キャンセル"))) << texts.join(u'|').toStdString();
        QStringList headings;
        for (int c = 0; c < 4; ++c)
            headings << model->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(headings, (QStringList{"名前", "サイズ", "タイプ", "更新日"}));
        ASSERT_EQ(model->rowCount(folder), 2);
        EXPECT_EQ(model->index(dir.filePath(QStringLiteral("現場")), 2).data().toString(), QStringLiteral("フォルダー"));
        EXPECT_EQ(model->index(dir.filePath(QStringLiteral("a.tw16")), 2).data().toString(), QStringLiteral("不明"));
    }
}
