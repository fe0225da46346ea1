// The main window reaches the section screen: the program's windows install it as the
// automatic-design screen, its opening loads it from the design with the project's caption,
// and its close gives the main window back and stores the window placement. The help menu
// shows the explanations of the conditions.
#include "ownscreen_rig.h"
#include "../mainmenu_rig.h"
#include "screens_support.h"

#include "keyboard.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/spreadgrid.h"
#include "section/pointstore.h"
#include "section/ui/coordinate_input.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/sectionscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <map>

using namespace shellrig;

TEST(SectionScreenWiring, TheMainWindowOpensAndGetsBackTheSectionScreen)
{
    Rig r;
    OwnScreenWindows w(r);
    shellui::frmMainMenu* main = w.main;
    ASSERT_NE(main, nullptr);
    shell::SectionScreenWindow* screen = w.screen;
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

namespace {

// Types keys into a cell of a sheet of the shown window, as the keyboard gives them.
void typeInto(QWidget* window, SpreadGrid* g, int col, int row, const QString& keys)
{
    window->activateWindow();
    QElapsedTimer wait;
    wait.start();
    while (!window->isActiveWindow() && wait.elapsed() < 2000)
        QApplication::processEvents();
    g->setFocus(Qt::MouseFocusReason);
    g->setActiveCell(col, row);
    QApplication::processEvents();
    ASSERT_TRUE(keyboard::type(keys));
}

bool toldDropped(const msg::ScriptedMessages& m)
{
    for (const msg::Request& c : m.calls())
        if (c.text.startsWith(QStringLiteral("まだ線に取り込んでいなかった")))
            return true;
    return false;
}

} // namespace

// A coordinate typed into the section screen below an empty row and not taken into its line is
// asked about before a save (the File menu's 上書き保存, the screen's save button) and before
// the program's end: いいえ stops the road and keeps the row; はい saves without it (it still
// waits in the sheet) or ends. A close the program makes on its own (a hand-over) tells it.
TEST(SectionScreenWiring, SavesAndTheEndAskAboutARowNotTakenIntoItsLine)
{
    Rig r;
    OwnScreenWindows w(r);
    shellui::frmMainMenu* main = w.main;
    ASSERT_NE(main, nullptr);
    shell::SectionScreenWindow* screen = w.screen;
    r.s.CurrentFilePath = r.project(QStringLiteral("slope.tw16"), QStringLiteral("site"));
    r.d.ZahyouXY.at(0, 0) = {0, 10};
    r.d.ZahyouCount[0] = 1;
    screen->ShowModeless();
    main->logic().HideTaskbar();
    auto* window = static_cast<shellui::SectionScreen*>(screen)->window();
    ASSERT_NE(window, nullptr);
    SpreadGrid* g = window->vaSpread3[0];
    ASSERT_NO_FATAL_FAILURE(typeInto(window, g, 1, 3, QStringLiteral("40\t9\n")));
    ASSERT_EQ(r.d.ZahyouCount[0], 1);
    const std::vector<section::UntakenRow> rows{{0, 3, true, true}};
    const QString saveQuestion = section::UntakenRowsQuestion(r.d, commands::TypedRowsRoad::Save, rows);
    const int style = msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2;

    // 上書き保存 and the screen's save button: いいえ saves nothing.
    for (int road = 0; road < 2; ++road) {
        r.messages.clear();
        r.messages.queue(msg::vbNo);
        if (road == 0)
            main->logic().mnuFileX_Click(commands::FileCommand::Save);
        else
            window->CmdDataSave->click();
        ASSERT_EQ(r.messages.calls().size(), 1u) << road;
        EXPECT_EQ(r.messages.calls()[0].text, saveQuestion);
        EXPECT_EQ(r.messages.calls()[0].style, style);
        EXPECT_TRUE(r.files.saved.empty());
        EXPECT_EQ(g->activeRow(), 3);
    }
    // はい saves the design without it; it still waits in the sheet.
    r.messages.clear();
    r.messages.queue(msg::vbYes);
    main->logic().mnuFileX_Click(commands::FileCommand::Save);
    ASSERT_EQ(r.files.saved.size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, saveQuestion);
    EXPECT_EQ(g->text(1, 3), QStringLiteral("40.000"));
    EXPECT_EQ(window->UntakenRows().size(), 1u);

    // A hand-over unloads the screen: what went with it is told.
    r.messages.clear();
    screen->Unload();
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, section::UntakenRowsDroppedMessage(r.d, rows, section::RowsDropped::Closed));
    EXPECT_EQ(r.messages.calls()[0].style, msg::vbInformation);

    // The end asks after its own question: いいえ keeps the program and the row.
    screen->ShowModeless();
    main->logic().HideTaskbar();
    window = static_cast<shellui::SectionScreen*>(screen)->window();
    g = window->vaSpread3[0];
    ASSERT_NO_FATAL_FAILURE(typeInto(window, g, 1, 3, QStringLiteral("40\t9\n")));
    r.messages.clear();
    r.messages.queue(msg::vbYes);
    r.messages.queue(msg::vbNo);
    main->close();
    ASSERT_EQ(r.messages.calls().size(), 2u);
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("終了します。よろしいですか？"));
    EXPECT_EQ(r.messages.calls()[1].text, section::UntakenRowsQuestion(r.d, commands::TypedRowsRoad::End, rows));
    EXPECT_EQ(r.messages.calls()[1].style, style);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(g->text(1, 3), QStringLiteral("40.000"));
    // はい ends without a further word about the row.
    r.messages.clear();
    r.messages.queue(msg::vbYes);
    r.messages.queue(msg::vbYes);
    r.messages.queue(msg::vbNo); // unsaved work, if asked: not saved
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(toldDropped(r.messages));
}

// On every coordinate sheet, a row typed below an empty row is asked about at 上書き保存, named
// by its line and row, and いいえ brings its sheet back on view with the row active.
TEST(SectionScreenWiring, ARowWaitingOnAnySheetIsAskedAboutAtASave)
{
    Rig r;
    shell::InstalledWindows later = r.later;
    later.coordinate_INPUT = nullptr;
    shellui::ProgramWindows windows(r.d, r.s, r.files, later);
    windows.showMainWindow();
    shellui::frmMainMenu* main = windows.mainWindow();
    ASSERT_NE(main, nullptr);
    shell::SectionScreenWindow* screen = main->logic().later().coordinate_INPUT;
    r.s.CurrentFilePath = r.project(QStringLiteral("slope.tw16"), QStringLiteral("site"));
    struct Sheet {
        int sheet;
        int tab;
        int16_t line;
    };
    for (const Sheet c : {Sheet{0, 0, 0}, Sheet{1, 2, 1}, Sheet{2, 3, 2}, Sheet{3, 1, 5}}) {
        SCOPED_TRACE(c.line);
        screen->ShowModeless();
        main->logic().HideTaskbar();
        auto* window = static_cast<shellui::SectionScreen*>(screen)->window();
        window->SSTab1->setCurrentIndex(c.tab);
        if (c.sheet == 3)
            window->CmbTisouNo->setCurrentIndex(c.line - 3);
        SpreadGrid* g = window->vaSpread3[static_cast<size_t>(c.sheet)];
        ASSERT_NO_FATAL_FAILURE(typeInto(window, g, 1, 2, QStringLiteral("40\t9\n")));
        window->SSTab1->setCurrentIndex(4);
        r.messages.clear();
        r.messages.queue(msg::vbNo);
        main->logic().mnuFileX_Click(commands::FileCommand::Save);
        ASSERT_EQ(r.messages.calls().size(), 1u);
        EXPECT_EQ(r.messages.calls()[0].text,
                  section::UntakenRowsQuestion(r.d, commands::TypedRowsRoad::Save, {{c.line, 2, true, true}}));
        EXPECT_TRUE(r.files.saved.empty());
        EXPECT_EQ(window->SSTab1->currentIndex(), c.tab);
        EXPECT_EQ(g->activeRow(), 2);
        // Closed without it: nothing is asked afterwards.
        r.messages.clear();
        r.messages.queue(msg::vbYes);
        window->CmdClose->click();
        EXPECT_FALSE(window->isVisible());
        r.messages.clear();
        main->logic().mnuFileX_Click(commands::FileCommand::Save);
        EXPECT_TRUE(r.messages.calls().empty()) << r.messages.calls()[0].text.toStdString();
        ASSERT_EQ(r.files.saved.size(), 1u);
        r.files.saved.clear();
        screen->Unload(); // the next sheet on a screen loaded afresh, and shown active
        EXPECT_TRUE(r.messages.calls().empty()) << r.messages.calls()[0].text.toStdString();
    }
}

// The program's own section screen, at the room of a 1366 × 768 screen, with its view and its
// result pane: its left pane keeps its width, the drawing its place and every button its place
// whatever note or tab is shown (a point going back, a closed line, rows waiting, the 地質 tab
// after a closed line), and every button lies wholly inside the window.
TEST(SectionScreenWiring, TheScreensPanesAndButtonsHoldStillAcrossNotesAndTabs)
{
    Rig r;
    shell::InstalledWindows later = r.later;
    later.coordinate_INPUT = nullptr;
    shellui::ProgramWindows windows(r.d, r.s, r.files, later);
    windows.showMainWindow();
    shellui::frmMainMenu* main = windows.mainWindow();
    ASSERT_NE(main, nullptr);
    shell::SectionScreenWindow* screen = main->logic().later().coordinate_INPUT;
    const auto line = [&r](int l, const std::vector<ZahyouPoint>& pts) {
        for (size_t i = 0; i < pts.size(); ++i)
            r.d.ZahyouXY.at(l, static_cast<int>(i)) = pts[i];
        r.d.ZahyouCount[static_cast<size_t>(l)] = static_cast<int16_t>(pts.size());
    };
    line(0, {{0, 10}, {5, 8}, {10, 6}});
    line(1, {{0, 9}, {5, 7}});
    line(2, {{0, 8}, {5, 6}});
    line(3, {{0, 5}, {10, 5}, {10, 3}, {0, 5}}); // a closed line
    r.s.WindowSizes = {0, 8895, 12630, 0};
    screen->ShowModeless();
    main->logic().HideTaskbar();
    auto* window = static_cast<shellui::SectionScreen*>(screen)->window();
    ASSERT_NE(window, nullptr);
    window->resize(screenfit::maxClientSize());
    for (const sectionui::SheetPage page : {sectionui::SheetPage::StrataLine, sectionui::SheetPage::Slip,
                                            sectionui::SheetPage::Anchorage, sectionui::SheetPage::Strata})
        window->MakePage(page);
    QApplication::processEvents();
    const QWidget* left = window->findChild<QWidget*>(QStringLiteral("FlowPane"))->parentWidget();

    std::map<QString, QRect> first;
    const auto check = [&](const char* state) {
        SCOPED_TRACE(state);
        QApplication::processEvents();
        const auto place = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint()), w->size()); };
        std::map<QString, QRect> now{{QStringLiteral("left pane"), place(left)},
                                     {QStringLiteral("drawing"), place(window->drawArea())}};
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(window) || b->window() != window)
                continue;
            QString key = b->objectName().isEmpty() ? b->text() : b->objectName();
            if (window->SSTab1->isAncestorOf(b))
                key = QString::number(window->SSTab1->currentIndex()) + QLatin1Char('/') + key;
            now[key] = place(b);
            EXPECT_TRUE(window->rect().contains(place(b))) << key.toStdString() << " outside the window";
        }
        for (const auto& [key, rect] : now) {
            const QRect was = first.emplace(key, rect).first->second;
            EXPECT_EQ(rect.topLeft(), was.topLeft()) << key.toStdString() << " moved";
            EXPECT_EQ(rect.size(), was.size()) << key.toStdString() << " resized";
        }
        saveSnapshot(window, QStringLiteral("section_panes_") + QString::fromUtf8(state));
    };
    check("ground");
    ASSERT_NO_FATAL_FAILURE(typeInto(window, window->vaSpread3[0], 1, 4, QStringLiteral("3\t5\n")));
    check("ground going back");
    ASSERT_NO_FATAL_FAILURE(typeInto(window, window->vaSpread3[0], 1, 8, QStringLiteral("40\t1\n")));
    check("ground waiting");
    window->SSTab1->setCurrentIndex(1);
    check("closed line");
    ASSERT_NO_FATAL_FAILURE(typeInto(window, window->vaSpread3[3], 1, 7, QStringLiteral("40\t1\n")));
    check("closed line and waiting");
    for (int tab : {2, 3}) {
        window->SSTab1->setCurrentIndex(tab);
        ASSERT_NO_FATAL_FAILURE(
            typeInto(window, window->vaSpread3[static_cast<size_t>(tab - 1)], 1, 6, QStringLiteral("40\t1\n")));
        check(tab == 2 ? "slip waiting" : "anchorage waiting");
    }
    window->SSTab1->setCurrentIndex(4);
    check("geology");
    window->SSTab1->setCurrentIndex(0);
    check("ground again");
    EXPECT_LE(window->minimumWidth(), screenfit::maxClientSize().width());
    EXPECT_LE(window->minimumHeight(), screenfit::maxClientSize().height());

    r.messages.queue(msg::vbYes); // closed without the rows typed
    window->CmdClose->click();
    screen->Unload();
}
