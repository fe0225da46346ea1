// The dialog "土質の設定" (designui::DlgSuuryouDoshitsu), offscreen.
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "enterkeys.h"
#include "model/design.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/messages.h"
#include "platform/windowrect.h"
#include "testsupport.h"
#include "../../platform/widgets/widgettest_support.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using designui::DlgSuuryouDoshitsu;
using testsupport::u8;

// Runs the soil class dialog on small hand-made inputs and checks what it shows, what it writes
// back and what it refuses. Some tests build the dialog directly and read its grids; others go
// through ShowForm, which blocks, so the user's clicks are planted beforehand with whenShown. The
// class table and the drilling lengths belong to the test, and comparing them afterwards shows
// when the dialog stores something. In both, index n + 1 holds what the dialog shows at grid
// position n: a row of the class grid, a column of the depth grid.
SoilClassTable defaults()
{
    SoilClassTable t{};
    InitIndexTable(t);
    return t;
}

// One anchor row drilling 3.2 m of clay and 5.0 m of soft rock, a second one 1.5 m of gravel.
std::unique_ptr<Ostrel16::GaisanInput> twoRows()
{
    auto rows = std::make_unique<Ostrel16::GaisanInput>();
    rows->anc(1).DrillLengths[2] = 3.2f;
    rows->anc(1).DrillLengths[8] = 5.0f;
    rows->anc(2).DrillLengths[5] = 1.5f;
    return rows;
}

// Runs `act` on the dialog once it is shown modally.
void whenShown(std::function<void(DlgSuuryouDoshitsu&)> act)
{
    // The zero timer fires only once an event loop runs, here the one inside ShowForm, so plant it
    // before that call. `act` is captured by copy because this function has returned by then. It
    // runs once and must end by closing the dialog, or ShowForm does not return. If no visible
    // dialog is found, `act` is silently skipped.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<DlgSuuryouDoshitsu*>(w); d && d->isVisible()) {
                act(*d);
                return;
            }
        }
    });
}

// Reads column 2, the choice, for grid rows 1 to 9, which stand for table indexes 2 to 10.
QStringList shownClasses(DlgSuuryouDoshitsu& dlg)
{
    QStringList out;
    for (int r = 1; r <= 9; ++r)
        out << dlg.SprdDoshitsu->text(2, r);
    return out;
}

// The classes defaults() leads to, in grid order: entry 0 is row 1, entry 8 is row 9.
const QStringList& defaultClasses()
{
    static const QStringList list{u8("粘性土・砂質土"), u8("粘性土・砂質土"), u8("レキ質土"),
                                  u8("レキ質土"),       u8("レキ質土"),       u8("玉石混り土"),
                                  u8("軟岩"),           u8("硬岩"),           u8("硬岩")};
    return list;
}

TEST(SoilClassDialog, WindowTextsAndDefaultsInOrder)
{
    SoilClassTable table = defaults();
    auto rows = twoRows();
    DlgSuuryouDoshitsu dlg(table, *rows, 2);
    EXPECT_EQ(dlg.windowTitle(), u8("土質の設定"));
    EXPECT_EQ(dlg.size(), QSize(px(8520), px(7350)));
    EXPECT_EQ(dlg.SprdDoshitsu->headerText(1, 1), u8("TELVORの土質"));
    EXPECT_EQ(dlg.SprdDoshitsu->headerText(2, 1), u8("数量計算での土質"));
    EXPECT_EQ(dlg.SprdDoshitsu->text(1, 1), u8("粘性土"));
    EXPECT_EQ(dlg.SprdDoshitsu->text(1, 9), u8("硬岩"));
    EXPECT_TRUE(dlg.SprdDoshitsu->isLocked(1, 5));
    // The cursor starts in the column that takes the choice; column 1 only names the soil.
    EXPECT_EQ(dlg.SprdDoshitsu->activeCol(), 2);
    EXPECT_EQ(dlg.SprdDoshitsu->activeRow(), 1);
    EXPECT_EQ(shownClasses(dlg), defaultClasses());
    EXPECT_EQ(dlg.Label1[2]->text(), u8("なお、削孔長は小数1桁に丸めて代入します。"));
    EXPECT_EQ(dlg.Frame1->title(), u8("削孔土質情報"));
    EXPECT_EQ(dlg.Label3->text(), QStringLiteral("(m)"));
    EXPECT_EQ(dlg.CmbDefault->text(), u8("初期値に戻す"));
    EXPECT_EQ(dlg.OKButton->text(), u8("数量計算へ"));
    EXPECT_EQ(dlg.CancelButton->text(), u8("キャンセル"));
    EXPECT_EQ(dlg.OKButton->geometry(), QRect(px(5430), px(6840), px(1455), px(375)));
}

// 3.2 m of clay and 5.0 m of soft rock show as 3.200 in column 1 and 5.000 in column 7.
TEST(SoilClassDialog, DepthsOfEachAnchorRow)
{
    SoilClassTable table = defaults();
    auto rows = twoRows();
    DlgSuuryouDoshitsu dlg(table, *rows, 2);
    // Fatal on failure, since the checks below read rows 1 and 2. The row count comes from the
    // constructor's last argument.
    ASSERT_EQ(dlg.sprDigDepth->maxRows(), 2);
    EXPECT_EQ(dlg.sprDigDepth->headerText(7, 1), u8("軟岩"));
    EXPECT_EQ(dlg.sprDigDepth->text(1, 1), QStringLiteral("3.200"));
    EXPECT_EQ(dlg.sprDigDepth->text(7, 1), QStringLiteral("5.000"));
    // A soil with no length shows an empty cell, not 0.000.
    for (int c : {2, 3, 4, 5, 6, 8, 9})
        EXPECT_EQ(dlg.sprDigDepth->text(c, 1), QString()) << c;
    EXPECT_EQ(dlg.sprDigDepth->text(4, 2), QStringLiteral("1.500"));
    EXPECT_TRUE(dlg.sprDigDepth->isLocked(7, 1));
}

TEST(SoilClassDialog, ConfirmStoresTheChangedRow)
{
    SoilClassTable table = defaults();
    auto rows = twoRows();
    // A byte copy of both anchor rows, so that a change to any field would show, not just to the
    // lengths. It relies on anc(1) and anc(2) lying next to each other in memory.
    const QByteArray rowsBefore(reinterpret_cast<const char*>(&rows->anc(1)), 2 * sizeof(Ostrel16::GaisanAncRow));
    int16_t count = 2;
    whenShown([](DlgSuuryouDoshitsu& d) {
        d.SprdDoshitsu->setText(2, 7, u8("硬岩"));
        d.OKButton->click();
    });
    EXPECT_EQ(DlgSuuryouDoshitsu::ShowForm(table, *rows, count), -1);
    SoilClassTable expected = defaults();
    // Grid row 7 is table index 7 + 1 = 8, and 硬岩 is stored as 5.
    expected[8] = 5;
    EXPECT_EQ(table, expected);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&rows->anc(1)), 2 * sizeof(Ostrel16::GaisanAncRow)), rowsBefore);
}

TEST(SoilClassDialog, CancelChangesNothingAndTheNextOpeningShowsTheStoredChoices)
{
    SoilClassTable table = defaults();
    // Index 4 is grid row 3, whose default is レキ質土. The value 3 makes it 玉石混り土, so the reopened
    // dialog can be told apart from one that shows defaults.
    table[4] = 3;
    const SoilClassTable before = table;
    auto rows = twoRows();
    whenShown([](DlgSuuryouDoshitsu& d) {
        // Both an edited cell and a reset grid are pending when the dialog is cancelled, and
        // neither may reach the table.
        d.SprdDoshitsu->setText(2, 1, u8("硬岩"));
        d.CmbDefault->click();
        d.CancelButton->click();
    });
    EXPECT_EQ(DlgSuuryouDoshitsu::ShowForm(table, *rows, 2), 0);
    EXPECT_EQ(table, before);
    // Closing the window without a button counts as cancelling: ShowForm answers 0.
    whenShown([](DlgSuuryouDoshitsu& d) { d.close(); });
    EXPECT_EQ(DlgSuuryouDoshitsu::ShowForm(table, *rows, 2), 0);

    DlgSuuryouDoshitsu again(table, *rows, 2);
    EXPECT_EQ(again.SprdDoshitsu->text(2, 3), u8("玉石混り土"));
}

TEST(SoilClassDialog, DefaultsAreStoredOnlyOnConfirm)
{
    // Indexes 0 and 1 stay 0 and the nine shown ones get 4, so a stored default is visible as a
    // change.
    SoilClassTable table{};
    for (int c = 2; c <= 10; ++c)
        table[static_cast<size_t>(c)] = 4;
    auto rows = twoRows();
    DlgSuuryouDoshitsu dlg(table, *rows, 2);
    dlg.CmbDefault->click();
    EXPECT_EQ(shownClasses(dlg), defaultClasses());
    // The reset button has changed only the grid; the table still holds the old choice until the
    // confirm below.
    EXPECT_EQ(table[2], 4);
    dlg.OKButton->click();
    EXPECT_EQ(dlg.result(), -1);
    SoilClassTable expected = defaults();
    // Index 1 has no row in the grid, so confirming leaves the test's own 0 there whatever
    // defaults() puts in it.
    expected[1] = 0;
    EXPECT_EQ(table, expected);
}

// Every control lies inside the window, no two labels or buttons overlap, and Enter in the
// grids presses no button.
TEST(SoilClassDialog, PlacementAndEnter)
{
    SoilClassTable table = defaults();
    auto rows = twoRows();
    DlgSuuryouDoshitsu dlg(table, *rows, 2);
    dlg.show();
    QApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
        dlg.grab().save(dir + QStringLiteral("/DlgSuuryouDoshitsu.png"));
    const QRect inside = dlg.rect();
    std::vector<std::pair<QWidget*, QRect>> placed;
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show with the dialog, so hidden controls are
        // left out. Separate windows have no place inside it.
        if (!w->isVisibleTo(&dlg) || w->isWindow())
            continue;
        const QRect r(w->mapTo(&dlg, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(r)) << w->objectName().toStdString();
        if (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<SpreadGrid*>(w))
            placed.emplace_back(w, r);
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            // A control placed inside another one overlaps it by design; only unrelated pairs must
            // stay apart.
            if (placed[i].first->isAncestorOf(placed[j].first) || placed[j].first->isAncestorOf(placed[i].first))
                continue;
            EXPECT_FALSE(placed[i].second.intersects(placed[j].second))
                << placed[i].first->objectName().toStdString() << " / " << placed[j].first->objectName().toStdString();
        }
    // The class grid shows every soil and both columns without scrolling.
    const QSize need = dlg.SprdDoshitsu->contentSize(9);
    EXPECT_GE(dlg.SprdDoshitsu->width(), need.width());
    EXPECT_GE(dlg.SprdDoshitsu->height(), need.height());
    // Every label shows its whole text.
    for (QLabel* l : dlg.findChildren<QLabel*>()) {
        if (l->objectName().startsWith(QStringLiteral("Label"))) {
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->objectName().toStdString();
        }
    }
    EXPECT_EQ(enterkeys::buttonsPressedByEnter(&dlg), QStringList());
    // Trying Enter throughout the window must not have stored anything either.
    EXPECT_EQ(table, defaults());
}

} // namespace

// A row that drills nothing (an earth-retaining anchor): the depth grid takes the engineer's
// lengths; "数量計算へ" without any length says so and stays open, with 12 m of 粘性土 it
// writes them into the row.
TEST(SoilClassDialog, TheEngineerEntersTheLengthsOfARowThatDrillsNothing)
{
    SoilClassTable table = defaults();
    auto rows = std::make_unique<Ostrel16::GaisanInput>();
    int16_t count = 1;
    // Has to exist before the dialog runs, so that the message raised by the first click is
    // recorded here.
    msg::ScriptedMessages messages;
    whenShown([](DlgSuuryouDoshitsu& d) {
        EXPECT_TRUE(d.Frame1->title().contains(u8("入力")));
        d.OKButton->click();
        // The refused click leaves the modal loop running, so the same callback can go on to enter
        // a length and confirm again.
        EXPECT_TRUE(d.isVisible());
        d.sprDigDepth->setText(1, 1, QStringLiteral("12"));
        d.OKButton->click();
    });
    EXPECT_EQ(DlgSuuryouDoshitsu::ShowForm(table, *rows, count), -1);
    // Exactly one message: the first click raised it, and the second, with 12 m entered, raised
    // none.
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(u8("削孔長が入力されていません")));
    EXPECT_EQ(rows->anc(1).DrillLengths[2], 12.0f);
    EXPECT_EQ(table, defaults());
}

// A length the grid does not take, typed or pasted, is told with the cell's name; the cell keeps
// what it held.
TEST(SoilClassDialog, ALengthTheGridRefusesIsToldWithItsCell)
{
    SoilClassTable table = defaults();
    auto rows = std::make_unique<Ostrel16::GaisanInput>();
    DlgSuuryouDoshitsu dlg(table, *rows, 1);
    dlg.show();
    SpreadGrid& g = *dlg.sprDigDepth;
    // The message names the cell by its column header, with line breaks and repeated blanks folded
    // into single spaces.
    const QString soil = g.headerText(1, 1).simplified();
    msg::ScriptedMessages messages;
    g.setActiveCell(1, 1);
    // The tab splits the text over columns 1 and 2 of the active row. The first bad value is named
    // and the other is only counted, hence ほかに1個, and both cells stay empty.
    g.pasteText(QStringLiteral("abc\txyz"));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, soil + u8("の1行目「abc」は数値ではありません。\n（ほかに1個のセルも貼り付けませんでした。）"));
    EXPECT_EQ(g.text(1, 1), QString());
    EXPECT_EQ(g.text(2, 1), QString());

    messages.clear();
    // 99999 is a number, so it passes the check that stopped "abc" and fails on the upper limit of
    // 999.900 instead.
    ASSERT_TRUE(typeIntoCell(g, 1, 1, QStringLiteral("99999")));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, soil + u8("の1行目「99999」は0.000～999.900の範囲で入力して下さい。"));
    EXPECT_EQ(g.text(1, 1), QString());
}

// The earth-retaining anchors priced with lf 4.0 m and La 5.0 m: a total equal to La would hand
// over a free length of 0.0 m. "数量計算へ" says so, naming the grid and the design's free
// length, and hands nothing over until the lengths reach lf + La.
TEST(SoilClassDialog, LengthsThatShortenTheDesignsFreeLengthAreToldBeforeAnythingIsHandedOver)
{
    SoilClassTable table = defaults();
    auto rows = std::make_unique<Ostrel16::GaisanInput>();
    // Index 3 is grid column 2. 9.0 m is exactly lf 4.0 + La 5.0, the shortest total that keeps
    // the design's free length.
    rows->anc(1).DrillLengths[3] = 9.0f;
    int16_t count = 1;
    msg::ScriptedMessages messages;
    // Starts at a value no length has, so the check below fails if the callback never ran.
    float heldWhileRefused = -1;
    whenShown([&](DlgSuuryouDoshitsu& d) {
        // 5 - La 5.0 leaves 0.0 m free, less than lf 4.0, so this click is refused.
        d.sprDigDepth->setText(2, 1, QStringLiteral("5"));
        d.OKButton->click();
        EXPECT_TRUE(d.isVisible());
        heldWhileRefused = rows->anc(1).DrillLengths[3];
        // 9.5 - La 5.0 leaves 4.5 m free, at least lf 4.0, so this click is accepted.
        d.sprDigDepth->setText(2, 1, QStringLiteral("9.5"));
        d.OKButton->click();
    });
    // The entry holds La first and lf second. This row already has a length, yet its cells still
    // take new ones here.
    EXPECT_EQ(DlgSuuryouDoshitsu::ShowForm(table, *rows, count, nullptr, soilclass::LengthEntry{true, 5.0, 4.0}), -1);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(
        u8("削孔土質情報の削孔長の合計 5.000 m では自由長が 0.000 m となり、設計の自由長 lf 4.0 m より短くなります。")))
        << messages.calls()[0].text.toStdString();
    EXPECT_EQ(heldWhileRefused, 9.0f);
    EXPECT_EQ(rows->anc(1).DrillLengths[3], 9.5f);
}
