// The reaction-body detail window: it opens on every layout with every control inside it, shows
// what its logic worked out, keeps one box ticked, prints and writes through its host and
// stays open while the Word output runs.
#include "screens_support.h"

#include "design/hanreportstr.h"
#include "design/ui/frmhanrept.h"
#include "engines/reaction/design.h"
#include "engines/reaction/hanreportinfo.h"
#include "fakes/fakehancalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/waitwindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "windowtidy.h"

#include <gtest/gtest.h>

using designui::frmHanRept;

namespace {

// Opens the detail window on a prepared design with one result pattern and checks its grid, its
// tick boxes and its outputs. HanReptRig supplies the design, the detail records, a fake engine
// and a FakeHost; the window works out its contents in Form_Load, which ShowForm tests leave to
// ShowForm. What the window asks of the host ends up as a list of strings, so the tests compare
// whole sequences of calls, order included. The pattern number counts from 1 and picks the first
// entry of the result list.
constexpr int16_t kPattern = 1;

// Records the host calls in order, with the layout number in the text where one is passed, so
// "print 1" is PrintNow(1). Nothing is really printed or written.
class FakeHost : public hanrept::HanReptHost {
public:
    // The record the window fills before each output.
    hanrept::HanReptReportText texts;
    // Returns the fake's own record by reference, so a test can empty it before an output and read
    // afterwards what the window put in. This call is not recorded in `calls`.
    hanrept::HanReptReportText& ReportTexts() override { return texts; }
    std::vector<QString> calls;
    std::function<outputs::Outcome()> word; // the Word output's outcome (default: written)

    void ShowPreview(int16_t layout) override { calls.push_back(QStringLiteral("preview %1").arg(layout)); }
    void PrintNow(int16_t layout) override { calls.push_back(QStringLiteral("print %1").arg(layout)); }
    outputs::Outcome WordSettiHani(int16_t layout) override
    {
        // Logged before the callback runs, so a test looking at `calls` from inside `word` already
        // finds this entry.
        calls.push_back(QStringLiteral("word %1").arg(layout));
        // Calling an empty std::function throws, so tests that set no callback get Done.
        return word ? word() : outputs::Outcome::Done;
    }
    void ShowWait() override { calls.push_back(QStringLiteral("wait")); }
    void CloseWait() override { calls.push_back(QStringLiteral("close wait")); }
    void ForceForegroundWindow() override { calls.push_back(QStringLiteral("front window")); }
    void ForceForegroundWord() override { calls.push_back(QStringLiteral("front word")); }
    void HandOver() override { calls.push_back(QStringLiteral("hand over")); }
};

// Holds what the window refers to while it is open. Create it before the window, so that it is
// destroyed after it.
struct HanReptRig {
    Design d;
    hanrept::DetailSource src;
    FakeHost host;
    std::shared_ptr<Pavek16::FakeHanCalc> engine = std::make_shared<Pavek16::FakeHanCalc>();

    explicit HanReptRig(int16_t kind)
    {
        engine->setType(kind);
        d.HanEngine = engine;
        // The engine counts kinds from 1, the design's index from 0: kind 7 is index 6.
        d.HanInput.setHanTypeIndex(static_cast<int16_t>(kind - 1));
        d.HanInput.setHanName(QStringLiteral("吹付のり枠工"));
        d.CostSettings.setMaintenanceOn(-1);
        // One record at position 0, which is what kPattern = 1 shows.
        d.Results.KekkaList.assign(1, KekkaRecord());
        KekkaRecord& k = d.Results.KekkaList[0];
        k.setHorizontalSpacing(2.5f);
        k.setVerticalSpacing(3.0f);
        // Lies exactly between two values of the one-decimal box, which must show 412.3: the half
        // goes up.
        k.setTd(412.25f);
        k.setInclination(35.0f);
        GroupRowEntry rows;
        // Entries not set below stay at -1; only the first two hold a value.
        rows.fill(-1);
        rows[0] = 3;
        rows[1] = 2;
        d.Results.GroupRowTable.assign(1, rows);
        d.AncRecords.assign(501, AncTendonResult());
        d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
        for (int r = 0; r < 2; ++r) {
            Pavek16::HanGroupRecord& g = src.HanGroups[static_cast<size_t>(r)];
            // The member costs add up to 7,037,034. With 987,654 and 12,345 below, the row's total
            // is 8,037,033, the figure the first test expects.
            g.Members = {1234567, 2345678, 3456789};
            g.setScreenValues(hanrept::kHanCost, 987654);
            g.setScreenValues(hanrept::kMaintCost, 12345);
            g.setLength1(1.5);
            g.setLength2(0.5);
            g.setSectionYoko(kind == 6 ? 1.2f : 300.0f);
            g.setSectionTate(300);
            g.setSpec1Name(QStringLiteral("D13"));
            g.setSpec1No(4);
            g.setSpec2Name(QStringLiteral("D10"));
            g.setSpec2No(200);
            g.setProductName(QStringLiteral("セミスクエア ＳＱ－１２０"));
            // The angles differ by one degree between the two records (40 and 41, 15 and 16),
            // while their costs are the same.
            src.FaceAngles[static_cast<size_t>(r)] = 40.0 + r;
            src.AttachAngles[static_cast<size_t>(r)] = 15.0 + r;
        }
        // Equals 12,345 from each of the two records added together; it is not the number of
        // records.
        src.HanGroupCount = 24690;
    }
};

void expectTidy(QWidget* window) { testsupport::expectTidyWindow(window); }

// Clicks the tick box of a grid row counted from 1. The window must be shown first, because the
// click position comes from where the cell is laid out.
void clickCheck(SpreadGrid& g, int row)
{
    // The model counts from 0, so row 2 is model row 1; the tick boxes are its column 0.
    const QPoint p = g.visualRect(g.model()->index(row - 1, 0)).center();
    // Mouse events go to the viewport, which is where an item view receives them; visualRect gives
    // coordinates in that same widget.
    QMouseEvent press(QEvent::MouseButtonPress, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
    // On release no button is held any more, so the state of held buttons is empty while the
    // button that changed is still the left one.
    QMouseEvent release(QEvent::MouseButtonRelease, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &release);
}

// Collects the rows, counted from 1, whose tick cell holds "1". It stops at kRangeRows, so the
// total row is not looked at; no tick gives an empty list.
std::vector<int> tickedRows(const SpreadGrid& g)
{
    std::vector<int> rows;
    for (int row = 1; row <= hanrept::kRangeRows; ++row)
        if (g.text(hanrept::kCheckCol, row) == QStringLiteral("1"))
            rows.push_back(row);
    return rows;
}

} // namespace

TEST(FrmHanRept, OpensOnEveryLayout)
{
    // Each pair is the engine's kind and the layout it must lead to. The numbers do not run in
    // parallel: kind 7 gives layout 3 and kind 6 gives layout 4.
    const std::pair<int16_t, int16_t> kinds[] = {{1, 1}, {3, 2}, {7, 3}, {6, 4}};
    for (const auto& [kind, layout] : kinds) {
        HanReptRig r(kind);
        r.d.NijiConditions.SemiSquare45 = -1;
        // Only kind 1 switches the limit on, while the value 12.5 is set for each kind. That lets
        // the checks below tell the box's visibility from its text.
        r.d.AttachAngleLimitOn = kind == 1 ? int16_t(-1) : int16_t(0);
        r.d.AttachAngleLimit = 12.5;
        frmHanRept w(r.d, r.src, r.host);
        // Called directly because this test shows the window itself instead of going through
        // ShowForm.
        w.Form_Load(kPattern);
        w.show();
        QApplication::processEvents();
        saveSnapshot(&w, QStringLiteral("frmHanRept_%1").arg(layout));
        const std::string k = "kind " + std::to_string(kind);
        const hanrept::Detail& logic = w.logic();
        EXPECT_EQ(logic.layout(), layout) << k;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("(吹付のり枠工)反力体設置範囲別詳細　")) << k;

        // The window fits the smallest screen, every control inside it.
        const QSize room = screenfit::maxClientSize();
        EXPECT_LE(w.width(), room.width()) << k;
        EXPECT_LE(w.height(), room.height()) << k;
        expectTidy(&w);
        for (QWidget* c : {static_cast<QWidget*>(w.Frame1), static_cast<QWidget*>(w.sprdList),
                           static_cast<QWidget*>(w.FrameButton)})
            EXPECT_TRUE(w.rect().contains(c->geometry())) << k << " " << c->objectName().toStdString();

        // The grid shows the logic's cells, columns and headers.
        const hanrept::DetailGrid& g = logic.grid();
        for (int row = 1; row <= hanrept::kTotalRow; ++row) {
            for (int col = 1; col <= hanrept::kColumns; ++col) {
                // The tick cells are compared separately through tickedRows just below.
                if (col == hanrept::kCheckCol && row <= hanrept::kRangeRows)
                    continue;
                EXPECT_EQ(w.sprdList->text(col, row), g.text(col, row)) << k << " cell " << col << "," << row;
            }
        }
        // The window opens with the first range ticked.
        EXPECT_EQ(tickedRows(*w.sprdList), std::vector<int>{1}) << k;
        // 7,037,034 for the members + 987,654 + 12,345 = 8,037,033.
        EXPECT_EQ(w.sprdList->text(hanrept::kTotalCostCol, 1), QStringLiteral("8,037,033")) << k;
        for (int col = 1; col <= hanrept::kColumns; ++col)
            EXPECT_EQ(w.sprdList->isColHidden(col), g.column(col).hidden) << k << " column " << col;
        for (const hanrept::HeaderCell& h : g.headers())
            EXPECT_EQ(w.sprdList->headerText(h.col, h.row), h.text) << k << " header " << h.col << "," << h.row;

        // The boxes of the pattern, display only; the limit and the 45° note as the design says.
        EXPECT_FALSE(w.Frame1->isEnabled()) << k;
        EXPECT_EQ(w.imNumber1->text(), QStringLiteral("2.50")) << k;
        EXPECT_EQ(w.imNumber2->text(), QStringLiteral("3.00")) << k;
        EXPECT_EQ(w.imNumber3->text(), QStringLiteral("412.3")) << k;
        EXPECT_EQ(w.imNumber4->text(), QStringLiteral("35.0")) << k;
        const bool limit = kind == 1;
        // isVisible is true only while the window itself is shown, so these checks must come
        // before close().
        EXPECT_EQ(w.imNToritukekaku->isVisible(), limit) << k;
        EXPECT_EQ(w.LblToritukekaku[0]->isVisible(), limit) << k;
        EXPECT_EQ(w.LblToritukekaku[1]->isVisible(), limit) << k;
        EXPECT_EQ(w.imNToritukekaku->text(), QStringLiteral("12.5")) << k;
        // The 45° setting is on for each kind here, yet only layout 3 may show the note.
        EXPECT_EQ(w.LblSemiSquer45do->isVisible(), layout == 3) << k;
        w.close();
    }
}

// One box at a time, by the mouse; the checked row is the one clicked last.
TEST(FrmHanRept, OneRangeIsChecked)
{
    HanReptRig r(1);
    frmHanRept w(r.d, r.src, r.host);
    w.Form_Load(kPattern);
    w.show();
    QApplication::processEvents();
    // Row 1 is ticked from loading, so this click must also clear it.
    clickCheck(*w.sprdList, 2);
    EXPECT_EQ(tickedRows(*w.sprdList), std::vector<int>{2});
    EXPECT_EQ(w.logic().checkedRow(), 2);
    // A second click on the ticked row clears it and ticks no other, so having no range checked is
    // a valid state.
    clickCheck(*w.sprdList, 2);
    EXPECT_EQ(tickedRows(*w.sprdList), std::vector<int>{});
    // Delete on a ticked box clears it for the window too.
    clickCheck(*w.sprdList, 1);
    EXPECT_EQ(tickedRows(*w.sprdList), std::vector<int>{1});
    // Delete works on the active cell, so the tick box of row 1 has to be made active first.
    w.sprdList->setActiveCell(hanrept::kCheckCol, 1);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w.sprdList, &del);
    EXPECT_EQ(tickedRows(*w.sprdList), std::vector<int>{});
    // 0 stands for no checked row, since rows count from 1.
    EXPECT_EQ(w.logic().FindCheckedRow(), 0);
    msg::ScriptedMessages messages;
    w.CmdHanReportOut->click();
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, hanrept::NothingCheckedMessage());
    w.close();
}

// Both print buttons copy the window into the report texts first.
TEST(FrmHanRept, PrintsThroughItsHost)
{
    HanReptRig r(1);
    frmHanRept w(r.d, r.src, r.host);
    w.Form_Load(kPattern);
    w.show();
    for (int index : {0, 1}) {
        // Emptied for each button, so the second one cannot pass on what the first left behind.
        r.host.texts = hanrept::HanReptReportText();
        w.CmdPrint[static_cast<size_t>(index)]->click();
        EXPECT_EQ(r.host.texts.TotalGoukei, w.sprdList->text(hanrept::kTotalCostCol, hanrept::kTotalRow));
        EXPECT_EQ(r.host.texts.RangeText[1].TateSpan, QStringLiteral("1"));
    }
    // Index 0 is the preview and index 1 the direct print. Neither brings up the wait window.
    EXPECT_EQ(r.host.calls, (std::vector<QString>{QStringLiteral("preview 1"), QStringLiteral("print 1")}));
    w.close();
}

// While the Word output runs under the host's wait window the window refuses to close and its
// buttons are off; cancelled or failed (nothing written), the window comes back to the front;
// written, Word comes to the front. The wait window goes on every way out.
TEST(FrmHanRept, StaysOpenWhileTheWordOutputRuns)
{
    for (const outputs::Outcome outcome : {outputs::Outcome::Cancelled, outputs::Outcome::Failed, outputs::Outcome::Done}) {
        const bool cancel = outcome != outputs::Outcome::Done;
        HanReptRig r(1);
        frmHanRept w(r.d, r.src, r.host);
        w.Form_Load(kPattern);
        w.show();
        r.host.texts = hanrept::HanReptReportText();
        // Shows that the callback ran; without it the checks inside could be skipped unnoticed.
        bool checked = false;
        // Runs nested inside the click on CmdWordOut below, so it sees the window in its busy
        // state.
        r.host.word = [&] {
            checked = true;
            EXPECT_EQ(r.host.texts.TotalGoukei,
                      w.sprdList->text(hanrept::kTotalCostCol, hanrept::kTotalRow));
            EXPECT_EQ(w.logic().busy(), -1);
            EXPECT_FALSE(w.FrameButton->isEnabled());
            // Three ways of closing are tried while busy: close(), reject() and the Escape key.
            // Each must leave the window visible.
            w.close();
            EXPECT_TRUE(w.isVisible()) << "closed by its close box while busy";
            w.reject();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&w, &escape);
            EXPECT_TRUE(w.isVisible()) << "closed while busy";
            EXPECT_EQ(r.host.calls.front(), QStringLiteral("wait"));
            // Decides which window comes to the front after the wait window has gone.
            return outcome;
        };
        w.CmdWordOut->click();
        EXPECT_TRUE(checked);
        const std::vector<QString> expected =
            cancel ? std::vector<QString>{QStringLiteral("wait"), QStringLiteral("word 1"), QStringLiteral("close wait"),
                                          QStringLiteral("front window")}
                   : std::vector<QString>{QStringLiteral("wait"), QStringLiteral("word 1"), QStringLiteral("close wait"),
                                          QStringLiteral("front word")};
        EXPECT_EQ(r.host.calls, expected);
        EXPECT_EQ(w.logic().busy(), 0);
        EXPECT_TRUE(w.FrameButton->isEnabled());
        // No wait cursor may be left on the application's cursor stack, whatever the outcome.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Closing works again once the output has ended, also after a cancelled or failed one.
        w.CmdClose->click();
        EXPECT_FALSE(w.isVisible());
    }
}

// The hand-over closes the window (ShowForm returns 0) and leaves the other windows to the
// host; a No leaves the window open. Enter on a button presses nothing.
TEST(FrmHanRept, HandsOverAfterClosing)
{
    HanReptRig r(1);
    // Indexed by pattern number, so pattern 1 uses flags[1] and two entries are enough. The window
    // gets a pointer to it, so it must live as long as the window uses it.
    std::array<int16_t, 2> flags{};
    frmHanRept w(r.d, r.src, r.host);
    w.setSaiyouFlag(&flags);
    msg::ScriptedMessages messages;
    bool stillOpen = false;
    whenShown<frmHanRept>([&](frmHanRept* shown) {
        shown->Command4->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(shown->Command4, &enter);
        // A pressed button would have asked its question at once, so no recorded message means
        // Enter did nothing.
        EXPECT_TRUE(messages.calls().empty()) << "Enter pressed a button";
        // Queued before the click because the question is asked, and answered, inside click().
        messages.queue(msg::vbNo);
        shown->Command4->click();
        stillOpen = shown->isVisible();
        EXPECT_TRUE(r.host.calls.empty());
        messages.queue(msg::vbYes);
        shown->Command4->click();
    });
    // Returns only after the Yes in the callback has closed the window; the No before it keeps the
    // loop running.
    EXPECT_EQ(w.ShowForm(kPattern), 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(w.isVisible());
    // One question for each of the two clicks.
    EXPECT_EQ(messages.calls().size(), 2u);
    EXPECT_EQ(r.host.calls, std::vector<QString>{QStringLiteral("hand over")});
    EXPECT_EQ(flags[1], -1);
}

// 反力体計算 refused for want of Td names the road that hands Td over from the search's results:
// this window's own button, by the text it shows.
TEST(FrmHanRept, TheRefusalWithoutTdNamesTheButtonThatHandsTdOver)
{
    HanReptRig r(1);
    frmHanRept w(r.d, r.src, r.host);
    // Taken from the window itself, so changing the caption without changing the refusal's text
    // fails this test. No Form_Load is needed, as the caption is there after construction.
    const QString button = w.Command4->text();
    EXPECT_EQ(button, QStringLiteral("反力体設定へ（詳細計算）"));
    for (const Pavek16::InputFault fault : {Pavek16::InputFault::TdMissing, Pavek16::InputFault::TdInvalid}) {
        const QString place = Pavek16::faultPlace(fault);
        EXPECT_TRUE(place.contains(QStringLiteral("自動計算結果からは［反力体範囲別計算］の［") + button
                                   + QStringLiteral("］で引き渡されます。")))
            << place.toStdString();
    }
}
