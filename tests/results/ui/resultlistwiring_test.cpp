// The section screen of the program opens the result list on its own design: the flow's
// result-list step and the status explanation are connected, the list shows the screen's
// results, and closing it shows the ticked result on the screen as its chosen one.
#include "../../shell/ui/ownscreen_rig.h"
#include "../../shell/mainmenu_rig.h"
#include "../resultsrig.h"
#include "screens_support.h"

#include "autodesign/ui/autodesignparts.h"
#include "platform/widgets/spreadgrid.h"
#include "results/ui/frmhikakureport.h"
#include "results/ui/frmkekka.h"
#include "section/ui/coordinate_input.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/sectionscreen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

TEST(ResultListWiring, TheSectionScreensFlowOpensTheListOnItsDesignAndTakesTheTickedResultBack)
{
    shellrig::Rig r;
    shellrig::OwnScreenWindows w(r);
    shellui::ProgramWindows& windows = w.windows;
    shell::SectionScreenWindow* screen = w.screen;
    ASSERT_NE(screen, nullptr);
    screen->ShowModeless();
    auto* window = static_cast<shellui::SectionScreen*>(screen)->window();
    ASSERT_NE(window, nullptr);
    autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*window);
    ASSERT_NE(parts, nullptr);
    autodesign::AutoDesignFlow& flow = parts->flow();
    EXPECT_TRUE(flow.Later.showStatusExplanation);
    ASSERT_TRUE(flow.Later.openResultList);

    // The screen's design holds five results.
    const int count = resultstest::loadFixtureResults(r.d);
    windows.keptCheckedRow() = 0;

    int rows = 0;
    int chosen = -1;
    whenShown<resultsui::frmKekka>([&](resultsui::frmKekka* list) {
        rows = list->SpreadBaseList->maxRows();
        SpreadGrid& g = *list->SpreadBaseList;
        const QPoint p = g.visualRect(g.model()->index(2, 0)).center();
        QMouseEvent press(QEvent::MouseButtonPress, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(g.viewport(), &press);
        chosen = g.text(results::col::ResultIndex, 3).toInt();
        list->CmdClose->click();
    });
    flow.Later.openResultList(-1);
    EXPECT_EQ(rows, count);
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(flow.SelectedKekka, chosen);
    EXPECT_EQ(flow.pane.Counter[1], chosen + 1);
    EXPECT_EQ(windows.keptCheckedRow(), 3);
    EXPECT_EQ(windows.openResultList(), nullptr);
    screen->Unload();
}

// The list the program opens reaches the program's host: "比較表" opens the comparison window
// on the list's proposals, and the reaction-body window's hand-over can unload the list.
TEST(ResultListWiring, TheProgramsListReachesTheComparisonWindowAndCanBeUnloadedByTheHandOver)
{
    shellrig::Rig r;
    shell::InstalledWindows later = r.later;
    later.coordinate_INPUT = nullptr;
    shellui::ProgramWindows windows(r.d, r.s, r.files, later);
    windows.showMainWindow();
    shell::SectionScreenWindow* screen = windows.mainWindow()->logic().later().coordinate_INPUT;
    ASSERT_NE(screen, nullptr);
    screen->ShowModeless();
    autodesignui::AutoDesignParts* parts =
        autodesignui::FindAutoDesign(*static_cast<shellui::SectionScreen*>(screen)->window());
    ASSERT_NE(parts, nullptr);

    const int count = resultstest::loadFixtureResults(r.d);
    windows.keptCheckedRow() = 0;

    bool comparisonShown = false;
    int comparisonRows = -1;
    bool listOpenAfterComparison = false;
    whenShown<resultsui::frmKekka>([&](resultsui::frmKekka* list) {
        whenShown<resultsui::frmHikakuReport>([&](resultsui::frmHikakuReport* table) {
            comparisonShown = true;
            comparisonRows = static_cast<int>(r.d.proposals().count());
            table->closeButton()->click();
        });
        list->CmdHikakuTable->click();
        listOpenAfterComparison = windows.openResultList() == list;
        // The hand-overs unload the list without its close button.
        windows.CloseResultList();
    });
    parts->flow().Later.openResultList(0);
    EXPECT_TRUE(comparisonShown);
    EXPECT_EQ(comparisonRows, count);
    EXPECT_TRUE(listOpenAfterComparison);
    EXPECT_EQ(windows.openResultList(), nullptr);
    screen->Unload();
}
