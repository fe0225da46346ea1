// The section screen's save icon (データの保存) through the program's windows: it writes the design
// into the file it came from, as the file menu's 上書き保存 does, without asking for a name.
#include "dayroads.h"

#include "section/ui/coordinate_input.h"

#include <QFile>
#include <QFileInfo>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const bool kSaveIconDayFolders = (day::Folders::instance(), true);

} // namespace

// The sample opened, its project file taken away, and the save icon pressed on the section
// screen: the file is written again where it was and no save dialog comes up (before, the icon
// opened 名前を付けて保存).
TEST(SaveIconDay, TheSectionScreensSaveIconSavesIntoTheOpenFile)
{
    ASSERT_TRUE(kSaveIconDayFolders);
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
