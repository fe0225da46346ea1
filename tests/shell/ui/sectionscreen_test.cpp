// The main window reaches the section screen: the program's windows install it as the
// automatic-design screen, its opening loads it from the design with the project's caption,
// and its close gives the main window back and stores the window placement. The help menu
// shows the explanations of the conditions.
#include "../mainmenu_rig.h"
#include "screens_support.h"

#include "platform/widgets/spreadgrid.h"
#include "section/ui/coordinate_input.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/sectionscreen.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

using namespace shellrig;

TEST(SectionScreenWiring, TheMainWindowOpensAndGetsBackTheSectionScreen)
{
    Rig r;
    shell::InstalledWindows later = r.later;
    later.coordinate_INPUT = nullptr; // the program's own screen
    shellui::ProgramWindows windows(r.d, r.s, r.files, later);
    windows.showMainWindow();
    shellui::frmMainMenu* main = windows.mainWindow();
    ASSERT_NE(main, nullptr);
    shell::SectionScreenWindow* screen = main->logic().later().coordinate_INPUT;
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsLoaded());

    r.d.ZahyouXY.at(0, 0) = {1, 2};
    r.d.ZahyouCount[0] = 1;
    r.s.CurrentFilePath = QStringLiteral("/data/斜面.tw16");
    r.s.WindowSizes = {0, 9000, 13000, 0};
    screen->ShowModeless();
    main->logic().HideTaskbar();
    auto* window = static_cast<shellui::SectionScreen*>(screen)->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(screen->IsLoaded());
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_TRUE(window->isEnabled()); // the disabled main window does not take it along
    EXPECT_EQ(window->windowTitle(), QStringLiteral("自動計算の地形条件 - [斜面.tw16]"));
    EXPECT_EQ(window->vaSpread3[0]->text(2, 1), QStringLiteral("2.000"));
    EXPECT_FALSE(main->isEnabled());

    r.s.Steps.SaiyouFlag = {0, 0};
    window->CmdClose->click();
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(r.d.AutoCalcModified, -1);
    EXPECT_EQ(r.s.WindowSizes.AutoCalcState, 0);
    EXPECT_GE(r.s.WindowSizes.AutoCalcWidth, 12630);

    // Unloaded, the next opening loads afresh.
    screen->Unload();
    EXPECT_FALSE(screen->IsLoaded());
    screen->ShowModeless();
    EXPECT_TRUE(screen->IsLoaded());
    screen->Unload();
}

TEST(SectionScreenWiring, TheHelpMenuShowsTheConditionsExplanations)
{
    Rig r;
    shell::InstalledWindows later = r.later;
    later.frmHosokuDlg = nullptr; // the program's own explanations
    later.DlgGaiyou = nullptr;
    shellui::ProgramWindows windows(r.d, r.s, r.files, later);
    windows.showMainWindow();
    shellui::frmMainMenu* main = windows.mainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->logic().later().DlgGaiyou, nullptr);
    ASSERT_NE(main->logic().later().frmHosokuDlg, nullptr);
    QString title;
    whenShown<QDialog>([&title](QDialog* d) {
        title = d->windowTitle();
        d->reject();
    });
    main->logic().mnuGaiyou_Click();
    EXPECT_FALSE(title.isEmpty());
}
