// The result window: it opens with the logic's texts in its three grids and every control in
// sight on the smallest screen, the grids scroll together and keep their rows level, a click
// keeps one row ticked and the exchange file following it, the busy state holds the window
// open, the sort dialog's OK alone re-sorts, Enter presses nothing, the buttons reach the
// program's host with the ticked pattern, and the clipboard and the workbook get the list.
#include "speakingnotices.h"
#include "../resultsrig.h"
#include "enterkeys.h"
#include "platform/drawsurface.h"
#include "screens_support.h"
#include "scriptedkekkahost.h"
#include "windowtidy.h"

#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/waitwindow.h"
#include "results/kekkahost.h"
#include "scriptedkekkahost.h"
#include "results/ui/frmkekka.h"
#include "results/ui/frmsort.h"

#include <QCoreApplication>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using resultsui::frmKekka;
using resultsui::frmSort;

namespace {

// Stands in for the program's side of the result window: each override below runs nothing and only
// logs a readable call text, so a test can compare which button reached which call with which
// arguments.
class RecordingHost : public testsupport::ScriptedKekkaHost {
public:
    // Runs in step with forms: record() appends to both, so entry i of one belongs to entry i of
    // the other, and a test that clears one must clear the other.
    QStringList calls;
    std::vector<const results::KekkaForm*> forms;

    // This call carries no form, so a null pointer is logged to keep the two lists the same
    // length.
    void NijiList() override { record(QStringLiteral("NijiList"), nullptr); }
    void SettingAnchor(results::KekkaForm& f) override { record(QStringLiteral("SettingAnchor"), &f); }
    void AncSuuryouList(results::KekkaForm& f) override { record(QStringLiteral("AncSuuryouList"), &f); }
    void Hanryokutai(results::KekkaForm& f) override { record(QStringLiteral("Hanryokutai"), &f); }
    void Gaisan(results::KekkaForm& f, commands::CostWorkKind kind) override
    {
        // Indexed by the number of the kind, so the order must follow the enum's numbers and a new
        // kind needs a new entry here. Number 1, for example, logs "Gaisan ReactionBody".
        const char* names[] = {"Anchor", "ReactionBody", "Maintenance"};
        record(QStringLiteral("Gaisan %1").arg(QLatin1String(names[commands::Number(kind)])), &f);
    }
    void AnchorReport(results::KekkaForm& f, commands::EngineReportOutput output) override
    {
        // The same lookup by number as in Gaisan(), with the order Print, Preview, Word; it
        // belongs to EngineReportOutput, while ReportOutput goes through outputName().
        const char* names[] = {"Print", "Preview", "Word"};
        record(QStringLiteral("AnchorReport %1").arg(QLatin1String(names[commands::Number(output)])), &f);
    }
    void AncJyouken(results::KekkaForm& f, commands::ReportOutput output) override
    {
        record(QStringLiteral("AncJyouken %1").arg(outputName(output)), &f);
    }
    void Ichiran(results::KekkaForm& f, commands::ReportOutput output, commands::CostListKind kind) override
    {
        // The text joins output and kind, as in "Ichiran Print Amounts". Any kind other than
        // Amounts is logged as AmountsAndDays.
        record(QStringLiteral("Ichiran %1 %2")
                   .arg(outputName(output), kind == commands::CostListKind::Amounts ? QStringLiteral("Amounts")
                                                                                     : QStringLiteral("AmountsAndDays")),
               &f);
    }
    void HikakuTable(results::KekkaForm& f) override { record(QStringLiteral("HikakuTable"), &f); }

private:
    // Names the output by its enumerator and not by its number, so the order of the enum does not
    // matter here. A value outside the three gives an empty string, which leaves the logged call
    // with a blank ending.
    static QString outputName(commands::ReportOutput output)
    {
        switch (output) {
        case commands::ReportOutput::Preview: return QStringLiteral("Preview");
        case commands::ReportOutput::Print: return QStringLiteral("Print");
        case commands::ReportOutput::Word: return QStringLiteral("Word");
        }
        return {};
    }
    void record(const QString& call, const results::KekkaForm* f)
    {
        calls << call;
        forms.push_back(f);
    }
};

// The host and the scripted messages are declared before the window, so the window is destroyed
// first, while the host it points to still exists. The design data comes from the base rig and
// outlives all three.
struct WindowRig : resultstest::Rig {
    RecordingHost host;
    msg::ScriptedMessages messages;
    std::unique_ptr<frmKekka> w;
    int16_t keptRow = 0; // the ticked row kept between openings, as the program keeps it

    // Builds the window without loading or showing it, so a test can still change the settings
    // before open(). A count of 0 gives an empty list, and withHost false hands the window a null
    // host.
    explicit WindowRig(int count = -1, bool withHost = true) : Rig(count) { make(withHost); }
    // Also called in the middle of a test to replace the window, as closing and opening it anew
    // would. The hooks belong to the window's own form and have to be set again each time; what
    // must survive, such as keptRow, lives in the rig.
    void make(bool withHost = true)
    {
        // The new window is constructed before the assignment destroys the old one, so references
        // taken to the old window or its form are dead after this line.
        w = std::make_unique<frmKekka>(d, withHost ? &host : nullptr);
        w->setCheckedRowStore(&keptRow);
        results::KekkaForm& f = w->form();
        f.showResult = [this](int16_t i, bool) { shown.push_back(i); };
        f.writeExchange = [this](int16_t n) { exchange.push_back(n); };
        // A delete is logged as 0. It can't be mistaken for a write, because the numbers written
        // are the result index plus one and so start at 1.
        f.deleteExchange = [this] { exchange.push_back(0); };
    }
    // isCalc true loads the list as after a search and ticks the first row; false brings back the
    // row held in keptRow. The events are processed so that layout is done before a test measures
    // or clicks.
    void open(bool isCalc = true)
    {
        w->Form_Load(isCalc);
        w->show();
        QApplication::processEvents();
    }
    // Reads the logic's grid, not the widget. The result index is a position in the results and
    // differs from the row once the list is sorted. A cell without a number would read as 0, which
    // is also a valid index, so the row must exist.
    int indexAt(int row) const { return w->form().SpreadBaseList.text(results::col::ResultIndex, row).toInt(); }
};

// Clicks the tick box of a row as the mouse would. Rows count from 1 in the grid and from 0 in the
// model, so row 3 is model row 2, and the box is in model column 0.
void clickCheck(SpreadGrid& g, int row)
{
    // The scroll has to come first: visualRect gives the place in the viewport at the present
    // scroll position, and a row out of sight would put the click outside it.
    g.scrollTo(g.model()->index(row - 1, 0));
    const QPoint p = g.visualRect(g.model()->index(row - 1, 0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
    // The last button argument is the state after the event, so a release of the left button holds
    // no button any more.
    QMouseEvent release(QEvent::MouseButtonRelease, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &release);
    QApplication::processEvents();
}

// Lists the ticked rows in ascending order, counted from 1, so that comparing with a one-element
// vector proves both which row is ticked and that no other is.
std::vector<int> tickedRows(const SpreadGrid& g)
{
    std::vector<int> rows;
    for (int r = 1; r <= g.maxRows(); ++r)
        if (g.text(1, r) == QStringLiteral("1"))
            rows.push_back(r);
    return rows;
}

// Rows whose first coloured cell carries the highlight.
std::vector<int> highlightedRows(const SpreadGrid& g, int col)
{
    std::vector<int> rows;
    // A cell without a colour of its own counts as white, so it is not taken for a highlighted
    // one.
    for (int r = 1; r <= g.maxRows(); ++r)
        if (g.backColor(col, r).value_or(0xFFFFFF) == static_cast<int32_t>(results::kHighlight))
            rows.push_back(r);
    return rows;
}

// The grid shows the logic's grid: texts, colours, locks, hidden columns, headers, corner.
void expectShows(const SpreadGrid& g, const results::ResultGrid& m, const char* name)
{
    SCOPED_TRACE(name);
    // The loops below use the model's sizes on both grids, so a difference has to stop here. The
    // fatal check leaves this helper only; the calling test goes on.
    ASSERT_EQ(g.maxCols(), m.maxCols());
    ASSERT_EQ(g.maxRows(), m.maxRows());
    EXPECT_EQ(g.colHeaderRows(), results::ResultGrid::kHeaderRows);
    EXPECT_EQ(g.cornerText(), m.corner());
    for (int c = 1; c <= m.maxCols(); ++c) {
        EXPECT_EQ(g.isColHidden(c), m.columnHidden(c)) << "column " << c;
        for (int h = 1; h <= results::ResultGrid::kHeaderRows; ++h)
            EXPECT_EQ(g.headerText(c, h), m.header(h, c)) << "header " << h << " of column " << c;
    }
    for (int r = 1; r <= m.maxRows(); ++r) {
        for (int c = 1; c <= m.maxCols(); ++c) {
            const results::GridCell& mc = m.cell(c, r);
            // A tick box is compared by its state, as "1" or "0", and must be open to the user,
            // while the other cells must be locked. The continue skips the text, colour and width
            // checks, which are for cells with text.
            if (mc.type == results::CellType::CheckBox) {
                EXPECT_EQ(g.text(c, r), m.checked(r) ? QStringLiteral("1") : QStringLiteral("0"));
                EXPECT_FALSE(g.isLocked(c, r));
                continue;
            }
            EXPECT_EQ(g.text(c, r), mc.text) << "cell " << c << "," << r;
            // Where the grid cell has no colour of its own the defaults are taken, black for the
            // text and white for the ground, so the model's plain cells still match.
            EXPECT_EQ(g.foreColor(c, r).value_or(0), static_cast<int32_t>(mc.foreColor)) << "cell " << c << "," << r;
            EXPECT_EQ(g.backColor(c, r).value_or(0xFFFFFF), static_cast<int32_t>(mc.backColor)) << "cell " << c << "," << r;
            EXPECT_TRUE(g.isLocked(c, r)) << "cell " << c << "," << r;
            // No text is cut.
            if (!g.isColHidden(c)) {
                // columnWidth counts columns from 0, hence c - 1. The text is measured in the
                // grid's own font without any margin, so this is the least width that can show it.
                EXPECT_GE(g.columnWidth(c - 1), QFontMetrics(g.font()).horizontalAdvance(mc.text)) << "cell " << c << "," << r;
            }
        }
    }
}

// The top of data row `row` in window coordinates.
int rowTop(const SpreadGrid& g, int row, const QWidget* window)
{
    // The position is carried from the grid's viewport to the window, which makes grids with
    // different places and header heights comparable. Equal results mean the rows stand level on
    // the screen.
    const QRect r = g.visualRect(g.model()->index(row - 1, 0));
    return g.viewport()->mapTo(window, r.topLeft()).y();
}

} // namespace

TEST(FrmKekka, OpensWithTheLogicsGridsAndLabelsOnEveryCostSetting)
{
    // The flags are -1 for on and 0 for off, and the name says what is on: {0, -1, "days"} has
    // maintenance off and construction days on.
    const struct {
        int16_t maint, days;
        const char* name;
    } cases[] = {{-1, -1, "both"}, {0, -1, "days"}, {-1, 0, "maint"}, {0, 0, "none"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRig r;
        // The settings are changed between building the window and open(), because loading is what
        // fills the grids and sets the controls from them.
        r.d.CostSettings.setMaintenanceOn(c.maint);
        r.d.CostSettings.setConstructionDaysOn(c.days);
        r.d.AncInput.setTdLimitFlag(-1);
        r.open();
        frmKekka& w = *r.w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("自動計算結果"));
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
        const results::KekkaLabels& l = w.form().Labels;
        EXPECT_EQ(w.LblPr->text(), l.Pr);
        EXPECT_EQ(w.LblTdLimit->text(), l.TdLimit);
        EXPECT_TRUE(w.FrameTdLimit->isVisible());
        EXPECT_EQ(w.LblFrameName->text(), l.FrameName);
        // Each switch governs one control: maintenance the third cost button, construction days
        // the second list option. The first option stays the chosen one in all four cases.
        EXPECT_EQ(w.CmdGaisan[2]->isEnabled(), c.maint != 0);
        EXPECT_TRUE(w.OptIchiranType[0]->isChecked());
        EXPECT_EQ(w.OptIchiranType[1]->isEnabled(), c.days != 0);
        expectShows(*w.SpreadBaseList, w.form().SpreadBaseList, "SpreadBaseList");
        expectShows(*w.SpreadKekka, w.form().SpreadKekka, "SpreadKekka");
        expectShows(*w.SpreadTotal, w.form().SpreadTotal, "SpreadTotal");
        EXPECT_EQ(w.SpreadBaseList->cornerText(), QStringLiteral("No."));
        // The three grids show their rows level with each other.
        for (SpreadGrid* g : {w.SpreadKekka, w.SpreadTotal})
            EXPECT_EQ(rowTop(*g, 1, &w), rowTop(*w.SpreadBaseList, 1, &w)) << g->objectName().toStdString();
        // Every visible column of the list and the totals in sight, the mirror at its last
        // cost column.
        for (SpreadGrid* g : {w.SpreadBaseList, w.SpreadTotal}) {
            // The header length is the sum of the shown column widths. Together with the next
            // check it must lie within 2 pixels below the viewport width: for a viewport of 300,
            // from 298 to 300.
            EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width()) << g->objectName().toStdString();
            // ... and no empty band beside them.
            EXPECT_LE(g->viewport()->width() - g->horizontalHeader()->length(), 2) << g->objectName().toStdString();
        }
        testsupport::expectTidyWindow(&w);
        // width() and height() leave out the window frame, so the frame's size is added before
        // comparing with the smallest screen.
        EXPECT_LE(w.width() + screenfit::kFrameWidth, screenfit::kScreenWidth);
        EXPECT_LE(w.height() + screenfit::kFrameHeight, screenfit::kAvailableHeight);
        saveSnapshot(&w, QStringLiteral("frmKekka_") + QString::fromLatin1(c.name));
    }
}

TEST(FrmKekka, ShowsAndHidesTheTypeDependentControls)
{
    // The two controls do not simply alternate: code 6 alone shows the NijiList button, codes 0
    // and 4 show the comment, and code 2 shows neither.
    const struct {
        int16_t code; // reaction-body record's type code
        bool niji, genba;
    } cases[] = {{0, false, true}, {2, false, false}, {4, false, true}, {6, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        WindowRig r;
        r.d.HanInput.setHanTypeIndex(c.code);
        r.d.AncCheckArgs.First = 1;
        r.open();
        EXPECT_EQ(r.w->CmdNijiList->isVisible(), c.niji);
        EXPECT_EQ(r.w->LblGenbaComment->isVisible(), c.genba);
        for (QPushButton* b : r.w->CmdAncJyouken)
            EXPECT_FALSE(b->isVisible());
        testsupport::expectTidyWindow(r.w.get());
    }
}

TEST(FrmKekka, GridsScrollTogetherFromAnyOfThem)
{
    WindowRig r;
    // There must be more rows than fit, well beyond the last top row asked for below, or the grids
    // could not scroll that far.
    r.fillRepeated(120);
    r.open();
    frmKekka& w = *r.w;
    SpreadGrid* grids[] = {w.SpreadBaseList, w.SpreadKekka, w.SpreadTotal};
    int top = 20;
    for (SpreadGrid* source : grids) {
        SCOPED_TRACE(source->objectName().toStdString());
        // Only one grid is moved and all three must follow. The target changes each time, 20, then
        // 37, then 54, so a grid left at an earlier position is noticed.
        source->setTopRow(top);
        QApplication::processEvents();
        for (SpreadGrid* g : grids)
            EXPECT_EQ(g->topRow(), top) << g->objectName().toStdString();
        EXPECT_EQ(rowTop(*w.SpreadKekka, top, &w), rowTop(*w.SpreadBaseList, top, &w));
        EXPECT_EQ(rowTop(*w.SpreadTotal, top, &w), rowTop(*w.SpreadBaseList, top, &w));
        top += 17;
    }
    // The wheel on the list grid, which has no scroll bar of its own, scrolls all three.
    const int before = w.SpreadTotal->topRow();
    // An angle delta of -120 is one wheel notch downwards. It is sent to the list's viewport, the
    // place where a real wheel event over the rows arrives.
    QWheelEvent wheel(QPointF(20, 80), w.SpreadBaseList->viewport()->mapToGlobal(QPointF(20, 80)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.SpreadBaseList->viewport(), &wheel);
    QApplication::processEvents();
    EXPECT_GT(w.SpreadBaseList->topRow(), before);
    EXPECT_EQ(w.SpreadTotal->topRow(), w.SpreadBaseList->topRow());
    EXPECT_EQ(w.SpreadKekka->topRow(), w.SpreadBaseList->topRow());
}

TEST(FrmKekka, ClicksKeepOneTickWithItsHighlightAndTheExchangeFileFollowing)
{
    WindowRig r;
    r.open(true);
    frmKekka& w = *r.w;
    ASSERT_EQ(tickedRows(*w.SpreadBaseList), std::vector<int>{1});
    // The load shows the first row's result on the section screen.
    ASSERT_EQ(r.shown, std::vector<int>{r.indexAt(1)});
    r.exchange.clear();
    // The steps build on each other: the second clicks the row that the first ticked, and the last
    // leaves row 5 ticked for the check after the loop. The expected numbers are read before any
    // click, which holds because ticking does not reorder rows.
    const struct {
        int click;
        std::vector<int> exchange; // written numbers, 0 for a delete
    } steps[] = {
        {3, {r.indexAt(3) + 1}},
        {3, {0, r.indexAt(3) + 1}}, // the ticked row's box: cleared and ticked again
        {1, {r.indexAt(1) + 1}},
        {5, {r.indexAt(5) + 1}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.click);
        r.exchange.clear();
        clickCheck(*w.SpreadBaseList, s.click);
        EXPECT_EQ(tickedRows(*w.SpreadBaseList), std::vector<int>{s.click});
        EXPECT_EQ(w.form().CheckedRow, s.click);
        EXPECT_EQ(r.exchange, s.exchange);
        // The highlight is looked for from column 2 in the list, whose column 1 is the tick box,
        // and from column 1 in the two grids that have no box.
        EXPECT_EQ(highlightedRows(*w.SpreadBaseList, 2), std::vector<int>{s.click});
        EXPECT_TRUE(highlightedRows(*w.SpreadBaseList, 1).empty()); // the box itself stays white
        EXPECT_EQ(highlightedRows(*w.SpreadKekka, 1), std::vector<int>{s.click});
        EXPECT_EQ(highlightedRows(*w.SpreadTotal, 1), std::vector<int>{s.click});
    }
    // A click elsewhere in the row changes nothing.
    r.exchange.clear();
    // Model index (1, 3) is row 2, column 4: a text cell of a row that is not ticked, so a click
    // that wrongly counted would move the tick from row 5 to row 2.
    const QPoint p = w.SpreadBaseList->visualRect(w.SpreadBaseList->model()->index(1, 3)).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, w.SpreadBaseList->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.SpreadBaseList->viewport(), &press);
    EXPECT_EQ(tickedRows(*w.SpreadBaseList), std::vector<int>{5});
    EXPECT_TRUE(r.exchange.empty());
}

TEST(FrmKekka, CloseHandsTheTickedResultOverAndTheTickStaysForTheNextOpening)
{
    WindowRig r;
    r.open(true);
    clickCheck(*r.w->SpreadBaseList, 4);
    const int index = r.indexAt(4);
    // The load and the click may already have reported results. Clearing here leaves only what
    // closing the window hands over.
    r.shown.clear();
    // A value other than 0, so that the reset to 0 by the close button can be seen.
    r.d.AncRecordCount = 7;
    r.w->CmdClose->click();
    EXPECT_FALSE(r.w->isVisible());
    EXPECT_EQ(r.shown, std::vector<int>{index});
    EXPECT_EQ(r.d.AncRecordCount, 0);

    // Opened again without a search: the same row; after a search: the first.
    r.make();
    // The window is a new object, so the ticked row can only come from keptRow, which the closed
    // window left at 4.
    r.open(false);
    EXPECT_EQ(tickedRows(*r.w->SpreadBaseList), std::vector<int>{4});
    r.w->Unload();
    r.make();
    // keptRow is still filled at this point; a load after a search must set it aside and tick the
    // first row.
    r.open(true);
    EXPECT_EQ(tickedRows(*r.w->SpreadBaseList), std::vector<int>{1});
}

TEST(FrmKekka, TheProgramUnloadsTheOpenWindowWithoutTheHandOver)
{
    WindowRig r;
    bool shownModal = false;
    // The callback has to be registered before ShowForm, since it must act while the modal window
    // is up. It clears the log of the load first, so an entry found at the end could only come
    // from a hand-over during Unload.
    whenShown<frmKekka>([&](frmKekka* shown) {
        shownModal = shown->isModal();
        r.shown.clear();
        // Even while busy.
        shown->form().SetReadyState(0);
        shown->Unload();
    });
    r.w->ShowForm(true);
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(r.w->isVisible());
    EXPECT_TRUE(r.shown.empty());
}

TEST(FrmKekka, BusyDisablesTheFrameAndRefusesToClose)
{
    WindowRig r;
    r.open();
    frmKekka& w = *r.w;
    // 0 sets the busy state and 1, further down, ends it. The test drives the state directly,
    // without running any long work.
    w.form().SetReadyState(0);
    for (QWidget* c : std::initializer_list<QWidget*>{w.Frame, w.CmdSettingAnchor, w.CmdAncSuuryouList, w.CmdClose})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w.CmdHikakuTable->isEnabled());
    // Without an override cursor the arrow is taken, so the check fails with a plain message and
    // does not follow a null pointer.
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor, Qt::WaitCursor);
    r.shown.clear();
    // Three ways out are tried: the close box, the dialog's own reject as from Esc, and the close
    // button's handler. The handler is called directly because click() does nothing on a disabled
    // button, which would leave its own guard untested.
    EXPECT_FALSE(w.close());
    w.reject();
    w.CmdClose_Click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(r.shown.empty());

    w.form().SetReadyState(1);
    EXPECT_TRUE(w.CmdClose->isEnabled());
    EXPECT_TRUE(w.Frame->isEnabled());
    // Override cursors are stacked for the whole application. A null pointer shows that the busy
    // state took back what it set, so no wait cursor is left for the tests that follow.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}

TEST(FrmKekka, TheWorkbookIsWrittenWhileTheWindowIsBusyAndOpened)
{
    const testsupport::SpeakingNotices notices;
    WindowRig r;
    r.open();
    frmKekka& w = *r.w;
    QString opened;
    // The starting values here and below are the opposite of what is expected, so the test also
    // fails when the opener is never called.
    bool busy = false;
    bool closed = true;
    bool waitShown = true;
    bool opens = true;
    // The opener takes the place of starting a program on the file. It looks at the window at the
    // very moment of opening, and as opens is captured by reference, the second half of the test
    // can change its answer.
    outputs::ScopedOpener opener([&](const QString& path) {
        opened = path;
        busy = !w.CmdClose->isEnabled() && !w.Frame->isEnabled();
        closed = w.close();
        auto* wait = w.findChild<Hourglass2::WaitWindow*>();
        waitShown = wait && wait->isVisible();
        return opens;
    });
    w.CmdExcelSelf->click();
    EXPECT_TRUE(busy);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(waitShown); // the notice comes after the wait window went
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_TRUE(QFile::exists(opened));
    EXPECT_TRUE(opened.startsWith(QDir::tempPath()));
    // The notice named it and offered to open it.
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, outputs::WrittenMessage(outputs::ExcelFile(), opened));
    EXPECT_TRUE(w.CmdClose->isEnabled());
    EXPECT_TRUE(w.isVisible());
    // Removes the folder of the workbook and not just the file, which relies on each workbook
    // being written to a folder of its own.
    QDir(QFileInfo(opened).path()).removeRecursively();

    // Without a program to open it, the message says so and where it is.
    r.messages.clear();
    // Now the opener reports failure. Two messages are due: the notice that the file was written,
    // then the one that it could not be opened. The file has to stay, since the second message
    // tells where it is.
    opens = false;
    w.CmdExcelSelf->click();
    ASSERT_EQ(r.messages.calls().size(), 2u);
    EXPECT_EQ(r.messages.calls()[1].text, outputs::NotOpenedMessage(outputs::ExcelFile(), opened));
    EXPECT_TRUE(QFile::exists(opened));
    QDir(QFileInfo(opened).path()).removeRecursively();
}

TEST(FrmKekka, CancellingTheWorkbookLeavesNoFileAndNoMessage)
{
    WindowRig r;
    // Many rows, so that writing takes long enough for the cancel to come in between.
    r.fillRepeated(200);
    r.open();
    frmKekka& w = *r.w;
    bool opened = false;
    outputs::ScopedOpener opener([&](const QString&) { return opened = true; });
    // A temporary folder of this test's own, so that no other test's workbook counts.
    QTemporaryDir temp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // QDir::tempPath() reads this variable on Unix, so both the export and the folder listings
    // below use the new folder.
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    // The timer is queued before the click and fires once the export lets events through, when the
    // wait window is already up. A failed check inside the lambda leaves the lambda only.
    QTimer::singleShot(0, &w, [&w] {
        // The program's one wait window, and its キャンセル.
        auto* wait = w.findChild<Hourglass2::WaitWindow*>();
        ASSERT_NE(wait, nullptr);
        wait->cancelButton()->click();
    });
    // The name pattern holds the process id, so folders of another running program are not
    // counted. The same listing after the cancel must be equal, which shows that no half-written
    // folder stays behind.
    const QStringList before = QDir(QDir::tempPath()).entryList({QStringLiteral("telvor-list-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs);
    w.CmdExcelSelf->click();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("telvor-list-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs), before);
    EXPECT_TRUE(w.CmdClose->isEnabled());
    EXPECT_FALSE(w.form().BusyFlag);
    // The environment belongs to the whole process, so the old value goes back for the tests that
    // run after this one.
    qputenv("TMPDIR", oldTmp);
}

TEST(FrmKekka, CopyPutsTheShownTableOnTheClipboardAndSaysSo)
{
    WindowRig r;
    r.open();
    clickCheck(*r.w->SpreadBaseList, 2);
    // A known text, so that a copy that did nothing is told apart from one that worked; the empty
    // list below uses it the other way round, to show that the clipboard was left alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    r.w->CmdCopy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), r.w->form().ClipboardText());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("No.\t")));
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("クリップボードにコピーしました。"));
    EXPECT_EQ(r.messages.calls()[0].icon(), msg::vbInformation);

    // An empty list: nothing copied, nothing said, and the sort dialog does not open.
    WindowRig empty(0);
    empty.open();
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    empty.w->CmdCopy->click();
    // No callback waits for the sort dialog here, so nothing would answer it if it opened.
    empty.w->CmdSort->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("old"));
    EXPECT_TRUE(empty.messages.calls().empty());
    EXPECT_EQ(empty.w->SpreadBaseList->maxRows(), 0);
}

TEST(FrmKekka, TheMiddleGridOpensAtItsFirstColumnAndKeepsItsScrollAcrossASort)
{
    WindowRig r;
    r.open();
    frmKekka& w = *r.w;
    QScrollBar* across = w.SpreadKekka->horizontalScrollBar();
    // With nothing to scroll, the minimum, the middle and the maximum would be the same value and
    // the checks below would pass without proving anything.
    ASSERT_GT(across->maximum(), 0) << "the middle grid must be narrower than its columns";
    EXPECT_EQ(across->value(), across->minimum());
    EXPECT_EQ(w.SpreadKekka->leftCol(), 1);

    // A tick moves the active cells; the columns shown stay.
    const int middle = across->maximum() / 2;
    across->setValue(middle);
    clickCheck(*w.SpreadBaseList, 3);
    EXPECT_EQ(across->value(), middle);

    // Registered before the click, because the sort dialog holds up the click until it is closed.
    whenShown<frmSort>([](frmSort* s) {
        s->sortkey[0][1]->click();
        s->Command1->click();
    });
    w.CmdSort->click();
    EXPECT_EQ(across->value(), middle);

    // The next opening starts at the first column again.
    r.make();
    r.open();
    EXPECT_EQ(r.w->SpreadKekka->horizontalScrollBar()->value(), r.w->SpreadKekka->horizontalScrollBar()->minimum());
}

TEST(FrmKekka, OnlyTheSortDialogsOkSortsTheListAgain)
{
    enum class End { Ok, Cancel, CloseBox };
    const struct {
        End end;
        bool sorted;
    } cases[] = {{End::Ok, true}, {End::Cancel, false}, {End::CloseBox, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        WindowRig r;
        r.open();
        frmKekka& w = *r.w;
        clickCheck(*w.SpreadBaseList, 2);
        const int tickedIndex = r.indexAt(2);
        // A copy, not a reference: the dialog works on the design's own keys, and a reference
        // would compare them with themselves.
        const KekkaSortKeySet keysBefore = r.d.Results.KekkaSortKeys;
        QStringList orderBefore;
        for (int row = 1; row <= w.SpreadBaseList->maxRows(); ++row)
            orderBefore << w.SpreadBaseList->text(results::col::ResultIndex, row);

        whenShown<frmSort>([&c](frmSort* s) {
            // Anchor cost descending, nothing else.
            s->Combo1[0]->setCurrentIndex(s->Combo1[0]->findData(15));
            s->sortkey[0][1]->click();
            for (size_t k : {1u, 2u})
                s->Combo1[k]->setCurrentIndex(s->Combo1[k]->findData(99));
            if (c.end == End::Ok)
                s->Command1->click();
            else if (c.end == End::Cancel)
                s->Command2->click();
            else
                s->close();
        });
        // The click returns once the callback has ended the dialog in one of the three ways, so
        // the order read below is the final one.
        w.CmdSort->click();

        QStringList orderAfter;
        for (int row = 1; row <= w.SpreadBaseList->maxRows(); ++row)
            orderAfter << w.SpreadBaseList->text(results::col::ResultIndex, row);
        if (!c.sorted) {
            EXPECT_EQ(r.d.Results.KekkaSortKeys, keysBefore);
            EXPECT_EQ(orderAfter, orderBefore);
            continue;
        }
        // The stored keys count from 1 and the dialog's controls from 0: Combo1[0] and
        // sortkey[0][1] arrive in Key[1] and Order[1], where 1 means descending.
        EXPECT_EQ(r.d.Results.KekkaSortKeys.Key[1], 15);
        EXPECT_EQ(r.d.Results.KekkaSortKeys.Order[1], 1);
        EXPECT_EQ(r.d.Results.KekkaSortKeys.Key[2], 99);
        EXPECT_EQ(r.d.Results.KekkaSortKeys.Key[3], 99);
        // The window shows the logic's order, mirrors included, and the tick moved with its row.
        expectShows(*w.SpreadBaseList, w.form().SpreadBaseList, "SpreadBaseList");
        expectShows(*w.SpreadKekka, w.form().SpreadKekka, "SpreadKekka");
        expectShows(*w.SpreadTotal, w.form().SpreadTotal, "SpreadTotal");
        // Larger than any cost, so the first amount passes the descending check.
        double last = 1e300;
        for (int row = 1; row <= w.SpreadBaseList->maxRows(); ++row) {
            const QString t = w.SpreadBaseList->text(results::col::AnchorCost, row);
            if (t.isEmpty())
                continue;
            const double v = QString(t).remove(QLatin1Char(',')).toDouble();
            EXPECT_LE(v, last);
            last = v;
            EXPECT_EQ(w.SpreadKekka->text(8, row), t);
        }
        const std::vector<int> ticked = tickedRows(*w.SpreadBaseList);
        ASSERT_EQ(ticked.size(), 1u);
        // Compared by result index, because the sort may have moved the ticked pattern to another
        // row.
        EXPECT_EQ(r.indexAt(ticked[0]), tickedIndex);
        EXPECT_EQ(highlightedRows(*w.SpreadKekka, 1), ticked);
    }
}

TEST(FrmKekka, EnterPressesNothingInTheWindowAndOkInTheSortDialog)
{
    WindowRig r;
    r.open();
    EXPECT_EQ(enterkeys::buttonsPressedByEnter(r.w.get()), QStringList());
    EXPECT_TRUE(r.host.calls.isEmpty());
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_TRUE(r.w->isVisible());

    // Enter on a key's list or on a direction presses OK, which takes the keys shown.
    for (int control = 0; control < 2; ++control) {
        SCOPED_TRACE(control == 0 ? "list" : "option");
        // Set to 99 on each pass, so that the change made by OK can be seen again the second time.
        r.d.Results.KekkaSortKeys.Key[1] = 99;
        frmSort dialog(r.d, r.w.get());
        // Opened with show(), which returns at once, so the keys can be sent from here without a
        // callback.
        dialog.show();
        QApplication::processEvents();
        if (control == 0) {
            testsupport::expectTidyWindow(&dialog);
            saveSnapshot(&dialog, QStringLiteral("frmSort"));
        }
        dialog.Combo1[0]->setCurrentIndex(1);
        // The cast gives both branches one pointer type; the list and the direction button are
        // different widget classes.
        QWidget* focus = control == 0 ? static_cast<QWidget*>(dialog.Combo1[0]) : dialog.sortkey[0][1];
        enterkeys::pressEnter(focus);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_NE(r.d.Results.KekkaSortKeys.Key[1], 99);
    }
    // Esc closes it as キャンセル does: the keys stay.
    r.d.Results.KekkaSortKeys.Key[1] = 99;
    frmSort dialog(r.d, r.w.get());
    dialog.show();
    QApplication::processEvents();
    // The choice is changed first; if Esc were taken as OK, the stored key would no longer be 99.
    dialog.Combo1[0]->setCurrentIndex(2);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    dialog.Combo1[0]->setFocus();
    // The list does not use Esc itself, and a key event that a widget ignores goes on to its
    // parent, which is how it reaches the dialog.
    QApplication::sendEvent(dialog.Combo1[0], &esc);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(r.d.Results.KekkaSortKeys.Key[1], 99);
}

TEST(FrmKekka, TheHandOverButtonsReachTheHostWithTheWindowAndItsForm)
{
    WindowRig r;
    r.open();
    frmKekka& w = *r.w;
    // Each button is paired with the exact text the recording host logs. The two report rows are
    // numbered in opposite order: CmdAnchorReport runs Print, Preview, Word and CmdAncJyouken runs
    // Word, Preview, Print, so an index mixed up between them shows here.
    const struct {
        std::function<QPushButton*()> button;
        bool daysOption;
        QString call;
        bool withForm;
    } cases[] = {
        {[&] { return w.CmdNijiList; }, false, QStringLiteral("NijiList"), false},
        {[&] { return w.CmdSettingAnchor; }, false, QStringLiteral("SettingAnchor"), true},
        {[&] { return w.CmdAncSuuryouList; }, false, QStringLiteral("AncSuuryouList"), true},
        {[&] { return w.CmdHanryokutai; }, false, QStringLiteral("Hanryokutai"), true},
        {[&] { return w.CmdHikakuTable; }, false, QStringLiteral("HikakuTable"), true},
        {[&] { return w.CmdGaisan[0]; }, false, QStringLiteral("Gaisan Anchor"), true},
        {[&] { return w.CmdGaisan[1]; }, false, QStringLiteral("Gaisan ReactionBody"), true},
        {[&] { return w.CmdGaisan[2]; }, false, QStringLiteral("Gaisan Maintenance"), true},
        {[&] { return w.CmdAnchorReport[0]; }, false, QStringLiteral("AnchorReport Print"), true},
        {[&] { return w.CmdAnchorReport[1]; }, false, QStringLiteral("AnchorReport Preview"), true},
        {[&] { return w.CmdAnchorReport[2]; }, false, QStringLiteral("AnchorReport Word"), true},
        {[&] { return w.CmdAncJyouken[0]; }, false, QStringLiteral("AncJyouken Word"), true},
        {[&] { return w.CmdAncJyouken[1]; }, false, QStringLiteral("AncJyouken Preview"), true},
        {[&] { return w.CmdAncJyouken[2]; }, false, QStringLiteral("AncJyouken Print"), true},
        {[&] { return w.CmdIchiranPrinter; }, false, QStringLiteral("Ichiran Print Amounts"), true},
        {[&] { return w.CmdIchiranPreview; }, true, QStringLiteral("Ichiran Preview AmountsAndDays"), true},
        {[&] { return w.CmdIchiranWord; }, true, QStringLiteral("Ichiran Word AmountsAndDays"), true},
        {[&] { return w.CmdIchiranPrinter; }, true, QStringLiteral("Ichiran Print AmountsAndDays"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        r.host.calls.clear();
        r.host.forms.clear();
        (c.daysOption ? w.OptIchiranType[1] : w.OptIchiranType[0])->click();
        c.button()->click();
        // Fatal, because the next line reads the first form and needs exactly one logged call.
        // Comparing the whole list also catches a button that fires twice.
        ASSERT_EQ(r.host.calls, QStringList{c.call});
        EXPECT_EQ(r.host.forms[0], c.withForm ? &w.form() : nullptr);
    }

    // Without a host the same buttons do nothing.
    WindowRig bare(-1, false);
    bare.open();
    for (QPushButton* b : {bare.w->CmdSettingAnchor, bare.w->CmdHikakuTable, bare.w->CmdGaisan[0], bare.w->CmdIchiranWord})
        b->click();
    EXPECT_TRUE(bare.messages.calls().empty());
    EXPECT_TRUE(bare.w->isVisible());
}

TEST(FrmKekka, KeepsItsWidthAndGrowsItsListsWithItsHeight)
{
    WindowRig r;
    int32_t kept = 0;
    // The store starts at 0, which stands for no kept height, and the window then opens at its
    // design height.
    r.w->setHeightStore(&kept);
    r.open();
    frmKekka& w = *r.w;
    // The design height includes the window frame and height() does not, so the frame is taken off
    // before the two are compared.
    const int designH = px(frmKekka::kDesignHeight) - screenfit::kFrameHeight;
    EXPECT_EQ(w.height(), designH);
    EXPECT_EQ(w.width(), px(frmKekka::kDesignWidth) - screenfit::kFrameWidth);
    const int gridH = w.SpreadBaseList->height();
    const int estyTop = w.FrameEsty->y();
    const int closeTop = w.CmdClose->y();
    // The extra 200 pixels of width must be refused, while the 90 of height go wholly to the grids
    // and push the controls below them down by the same 90.
    w.resize(w.width() + 200, designH + 90);
    QApplication::processEvents();
    EXPECT_EQ(w.width(), px(frmKekka::kDesignWidth) - screenfit::kFrameWidth);
    EXPECT_EQ(w.height(), designH + 90);
    EXPECT_EQ(w.SpreadBaseList->height(), gridH + 90);
    EXPECT_EQ(w.SpreadTotal->height(), gridH + 90);
    EXPECT_EQ(w.FrameEsty->y(), estyTop + 90);
    EXPECT_EQ(w.CmdClose->y(), closeTop + 90);
    testsupport::expectTidyWindow(&w);
    // The design height is also the lower limit, so asking for 100 less gives the design height.
    w.resize(w.width(), designH - 100);
    EXPECT_EQ(w.height(), designH);

    // The height is kept for the next opening.
    w.resize(w.width(), designH + 60);
    w.close();
    // The height is kept in twips with the frame included, the same measure as the design height,
    // so opening again takes the frame off once and arrives at the same pixels.
    EXPECT_EQ(kept, toTwips(designH + 60 + screenfit::kFrameHeight));
    r.make();
    // make() does not connect the height store, so the new window has to be given it again.
    r.w->setHeightStore(&kept);
    r.open(false);
    EXPECT_EQ(r.w->height(), designH + 60);
}

TEST(FrmKekka, TheWorkbookTableIsTheListInItsShownOrderWithItsTick)
{
    const struct {
        int16_t maint, days, engineType;
    } cases[] = {{-1, -1, 1}, {0, -1, 5}, {-1, 0, 3}, {0, 0, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engineType);
        // The plain rig is enough here: the table is made by the form's logic, and no window takes
        // part.
        resultstest::Rig r;
        r.han->setType(c.engineType);
        r.d.CostSettings.setMaintenanceOn(c.maint);
        r.d.CostSettings.setConstructionDaysOn(c.days);
        // A descending sort by total cost is set before the load, so the rows need not stand in
        // the order of the results, and a table written in result order would differ from the
        // grid.
        r.d.Results.KekkaSortKeys.Key[1] = results::col::TotalCost;
        r.d.Results.KekkaSortKeys.Order[1] = 1;
        r.form.Load(r.d, true);
        r.form.ClickCheckBox(3);
        // The table counts rows from 0 and the grid from 1, while both count columns from 1.
        // Column 1 is the tick box, so it is left out of the text comparison and checked through
        // checkedRow.
        const kekkaxlsx::ResultListTable t = r.form.ListTable(r.d);
        const results::ResultGrid& g = r.form.SpreadBaseList;
        ASSERT_EQ(static_cast<int>(t.rows.size()), g.maxRows());
        for (int i = 0; i < g.maxRows(); ++i)
            for (int col = 2; col <= results::col::kListColumns; ++col)
                EXPECT_EQ(t.text(i, col), g.text(col, i + 1)) << "row " << i + 1 << " column " << col;
        EXPECT_EQ(t.checkedRow, 3);
        EXPECT_EQ(t.constructionDays, c.days != 0);
        EXPECT_EQ(t.maintenance, c.maint != 0);
        EXPECT_EQ(t.hanType, c.engineType);
    }
}

TEST(FrmKekka, TheRowNumbersShowTheCornerAndThreeDigits)
{
    WindowRig r;
    r.fillRepeated(500);
    r.open();
    const QHeaderView* v = r.w->SpreadBaseList->verticalHeader();
    const QFontMetrics fm(v->font());
    // The header must hold the wider of the corner text and a three-digit row number, each with 4
    // pixels to spare.
    EXPECT_GE(v->width(), fm.horizontalAdvance(QStringLiteral("No.")) + 4);
    EXPECT_GE(v->width(), fm.horizontalAdvance(QStringLiteral("500")) + 4);
    EXPECT_FALSE(r.w->SpreadKekka->verticalHeader()->isVisible());
    EXPECT_FALSE(r.w->SpreadTotal->verticalHeader()->isVisible());
    // The list shows every visible column without an empty band, with 500 rows as with five.
    EXPECT_LE(std::abs(r.w->SpreadBaseList->viewport()->width() - r.w->SpreadBaseList->horizontalHeader()->length()), 2);
}

// The total amount reads as every other amount of the list: with its thousands separators,
// exactly as the list's own (hidden) total column shows it.
TEST(FrmKekka, TheTotalAmountShowsAsTheListsTotal)
{
    WindowRig r;
    r.open();
    frmKekka& w = *r.w;
    SpreadGrid& list = *w.SpreadBaseList;
    SpreadGrid& total = *w.SpreadTotal;
    bool sawThousands = false;
    for (int row = 1; row <= total.maxRows(); ++row) {
        // Reads the display role, the text that is painted, so a difference in number format
        // between the two grids is caught. The total stands in model column 0 of its grid.
        const QString shown = total.model()->index(row - 1, 0).data(Qt::DisplayRole).toString();
        const QString listShown =
            list.model()->index(row - 1, results::col::TotalCost - 1).data(Qt::DisplayRole).toString();
        EXPECT_EQ(shown, listShown) << "row " << row;
        // Without an amount of a thousand or more the separators would never be tested, so at
        // least one has to turn up.
        sawThousands = sawThousands || shown.contains(QLatin1Char(','));
    }
    EXPECT_TRUE(sawThousands) << "the fixture should hold a total of a thousand or more";
}

TEST(FrmKekka, TheExplanationButtonsLookLikeButtons)
{
    WindowRig r;
    r.open();
    for (QPushButton* b : {r.w->DkFlatBtn1, r.w->DkFlatBtn2})
        testsupport::expectLooksLikeAButton(b);
}

// "維持管理について" names a page that is not part of the program: the button says so in one
// message, as the help menu's web entries do, instead of failing on the terminal.
TEST(FrmKekka, TheMaintenancePageButtonSaysThePageIsNotPartOfTheProgram)
{
    WindowRig r;
    // The button is tested with maintenance on, and the check before the click makes sure it is
    // enabled: click() on a disabled button does nothing, and the missing message would point to
    // the wrong cause.
    r.d.CostSettings.setMaintenanceOn(-1);
    r.open();
    ASSERT_TRUE(r.w->DkFlatBtnIjikanri->isEnabled());
    r.w->DkFlatBtnIjikanri->click();
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("維持管理についてのページは、このプログラムに含まれていません。"));
    EXPECT_EQ(r.messages.calls()[0].icon(), msg::vbInformation);
}

// The list workbook of a list without any pattern (after a hand-over, or a project opened
// again) says so and writes nothing; the window stays ready.
TEST(FrmKekka, TheWorkbookOfAnEmptyListSaysSoAndWritesNothing)
{
    WindowRig empty(0);
    empty.open();
    empty.w->CmdExcelSelf->click();
    ASSERT_EQ(empty.messages.calls().size(), 1u);
    EXPECT_EQ(empty.messages.calls()[0].text,
              QStringLiteral("出力する計算結果がありません。自動計算を実行してから出力してください。"));
    // The refusal must not leave the busy state behind, since a busy window cannot be closed and
    // keeps its buttons disabled.
    EXPECT_EQ(empty.w->form().BusyFlag, 0);
    EXPECT_TRUE(empty.w->CmdExcelSelf->isEnabled());
}
