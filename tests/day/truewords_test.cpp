// Small words and buttons through the program's windows: the section screen's save icon
// (データの保存) writes the design into the file it came from, as the file menu's 上書き保存 does,
// without asking for a name; the main menu's restore of the master databases asks with the
// information icon and, on databases already at their defaults, says that nothing changed.
#include "dayroads.h"

#include "section/ui/coordinate_input.h"

#include "masterdb/basdb.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const bool kTrueWordsDayFolders = (day::Folders::instance(), true);

} // namespace

// The sample opened, its project file taken away, and the save icon pressed on the section
// screen: the file is written again where it was and no save dialog comes up (before, the icon
// opened 名前を付けて保存).
TEST(TrueWordsDay, TheSectionScreensSaveIconSavesIntoTheOpenFile)
{
    ASSERT_TRUE(kTrueWordsDayFolders);
    msg::ScriptedMessages messages;
    const QString project = day::copySample(QStringLiteral("保存アイコン"), QStringLiteral("上書き保存"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    ASSERT_TRUE(QFile::remove(project));

    const QString elsewhere = QFileInfo(project).path() + QStringLiteral("/別の名前.tw16");
    auto saveAs = day::answerFileDialog(s.window, elsewhere);
    s.window->CmdDataSave->click();
    QApplication::processEvents();
    EXPECT_FALSE(saveAs->shown) << "the save icon asked for a name: " << saveAs->title.toStdString();
    saveAs->abandoned = true;
    EXPECT_TRUE(QFileInfo::exists(project));
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_EQ(p.s.CurrentFilePath, project);
    EXPECT_EQ(p.d.DesignModified, 0);
    for (const auto& m : messages.calls())
        std::cout << "  said: " << m.text.toStdString() << "\n";

    if (s.window && s.window->isVisible())
        s.window->CmdClose->click();
    day::settle(p, 30);
    day::endWaits();
}

// テンドン規格・削孔径を初期設定に戻す on the main window's menu, on the databases the start put in
// place (their defaults): the question carries the information icon, and after はい the program
// says that the databases were at their defaults already (before, it said nothing). Then with
// the engineer's tendon master: the program names the files it put back and the copy it kept.
TEST(TrueWordsDay, TheRestoreOfTheMasterDatabasesSaysWhatItDid)
{
    ASSERT_TRUE(kTrueWordsDayFolders);
    msg::ScriptedMessages messages;
    const QString project = day::copySample(QStringLiteral("初期設定に戻す"), QStringLiteral("既定のまま"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    QAction* restore = nullptr;
    for (QAction* a : p.main()->findChildren<QAction*>())
        if (a->text() == QStringLiteral("テンドン規格・削孔径を初期設定に戻す(&B)"))
            restore = a;
    ASSERT_NE(restore, nullptr);

    messages.clear();
    messages.queue(msg::vbYes);
    restore->trigger();
    ASSERT_EQ(messages.calls().size(), 2u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("アンカー規格・削孔径を初期設定に戻してもよろしいですか？"));
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
    EXPECT_EQ(messages.calls()[1].text,
              QStringLiteral("アンカー規格・削孔径は、すでに初期設定になっています。変更したファイルはありません。"));
    EXPECT_EQ(messages.calls()[1].icon(), msg::vbInformation);

    // The engineer's tendon master: put back, kept and named.
    const QString tendon = basDB::MasterDBPath(basDB::kTendonFile);
    {
        QFile f(tendon);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("the engineer's tendons");
    }
    messages.clear();
    messages.queue(msg::vbYes);
    restore->trigger();
    ASSERT_EQ(messages.calls().size(), 2u);
    const QString said = messages.calls()[1].text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("アンカー規格・削孔径を初期設定に戻しました。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(tendon))) << said.toStdString();
    const QStringList kept = basDB::KeptCopies(basDB::WorkFolder(), basDB::kTendonFile);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept[0]))) << said.toStdString();
    for (const QString& k : kept)
        QFile::remove(k);
    day::settle(p, 30);
    day::endWaits();
}
