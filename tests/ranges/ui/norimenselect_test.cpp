/*
 * Drives the range window as a user would, by typed coordinates, clicks near ground points,
 * buttons and Enter, and checks what reaches the design. ShowForm loads the committed ranges into
 * a working copy, edits change that copy, and OK commits it after its checks, while Cancel puts
 * committed ends back. Restriction values and row limits are read from the window's own limits().
 * The reorder dialog exchanges whole slots and is tested both through the window and alone.
 * Requested messages are recorded, so a refusal is compared by its text.
 */
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/textbox.h"
#include "ranges/norimenrecords.h"
#include "ranges/rangepick.h"
#include "ranges/ui/hosokujyogai.h"
#include "ranges/ui/norimenreplacement.h"
#include "ranges/ui/norimenselect.h"

#include "enterkeys.h"
#include "screens_support.h"

#include "windowtidy.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <initializer_list>

using namespace ranges;
using ranges::ui::Norimen_Replacement;
using ranges::ui::Norimen_Select;

namespace {

// A section screen stand-in: measures like the section view and records what it was asked.
class RecordingHost : public MeasuringHost {
public:
    explicit RecordingHost(const Design& d) : MeasuringHost(d) {}
    void RedrawSection() override { ++redraws; }
    // Only calls that draw a slot as selected are noted. The call then goes on to the measuring
    // base, so the window gets that class's return value.
    float NorimenLine(int16_t slot, int16_t isSelect) override
    {
        if (isSelect == -1)
            selected.push_back(slot);
        return MeasuringHost::NorimenLine(slot, isSelect);
    }
    // Counted rather than flagged, so a test can tell that the screen was handed back exactly
    // once.
    void EnableSectionControls() override { ++enabled; }
    int redraws = 0;
    int enabled = 0;
    std::vector<int> selected;
};

// Ground points 1 to 6: (0, 10) (2, 9) (4, 8) (6, 8) (8, 3) (12, 1); the slip surface falls
// to the right.
struct Rig {
    // Must stay above host, whose initialiser takes a reference to it, because members are built
    // in declaration order.
    Design d;
    RecordingHost host{d};
    msg::ScriptedMessages messages;
    Rig()
    {
        // The reset comes first, so that the values set below stand.
        ResetDesignData(d);
        // An unset limit makes the row limit box open empty.
        for (NorimenRange& r : d.NorimenRanges)
            r.MaxAnc = vb::kUnsetInt;
        int k = 0;
        // Points are stored from index 0, but ranges number them from 1: (4, 8) sits at index 2
        // and is picked as point 3.
        for (ZahyouPoint p : {ZahyouPoint{0, 10}, {2, 9}, {4, 8}, {6, 8}, {8, 3}, {12, 1}})
            d.ZahyouXY.at(0, k++) = p;
        d.ZahyouCount[0] = static_cast<int16_t>(k);
        d.ZahyouXY.at(1, 0) = {0, 8};
        d.ZahyouXY.at(1, 1) = {12, 0};
        d.ZahyouCount[1] = 2;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const msg::Request& r : messages.calls())
            out << r.text;
        return out;
    }
};

// Types a text into one cell of a sheet as the user does (paste takes the user's path).
void type(SpreadGrid* grid, int col, int row, const QString& text)
{
    // Both the active cell and the selection go to the target, so the paste starts there. A tab in
    // the text carries on into the next column, which lets one call type an X and Y pair.
    grid->setActiveCell(col, row);
    grid->setSelection(col, row, col, row);
    grid->pasteText(text);
}

void expectTidy(QWidget* window) { testsupport::expectTidyWindow(window); }

} // namespace

TEST(NorimenSelectWindow, OpensBesideTheDrawingWithTheDefaultsOfAnEmptyRange)
{
    Rig r;
    Norimen_Select w(r.d, r.host);
    EXPECT_EQ(w.ShowForm(1500, -300, 0), 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal()) << "the section view keeps taking clicks";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("配置のり面指定"));
    EXPECT_EQ(w.pos().y(), 0) << "a negative top becomes 0";
    ASSERT_EQ(w.CmbNorimen->count(), 10);
    EXPECT_EQ(w.CmbNorimen->itemText(0), QStringLiteral("範囲１"));
    EXPECT_EQ(w.CmbNorimen->itemText(9), QStringLiteral("範囲１０"));
    EXPECT_EQ(w.currentRange(), 0);
    saveSnapshot(&w, QStringLiteral("Norimen_Select"));
    EXPECT_EQ(w.vaSpread1->cornerText(), QStringLiteral("配置範囲"));
    // The star and the tinted background mark the end that the next click will set.
    EXPECT_EQ(w.vaSpread1->text(0, 1), QStringLiteral("上端点*"));
    EXPECT_EQ(w.vaSpread1->text(0, 2), QStringLiteral("下端点 "));
    EXPECT_EQ(w.vaSpread1->backColor(1, 1), 0xE1FFE1);
    EXPECT_EQ(w.vaSpread1->backColor(1, 2), 0xFFFFFF);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(w.vaSpread1->text(1, row), QString()) << row;
    // An empty range opens with placement rule 4 at 0.5. The value box of that rule is enabled,
    // while the one of rule 1, which is not chosen, is disabled.
    EXPECT_TRUE(w.Option2[4]->isChecked());
    EXPECT_EQ(w.imNPich[4]->value(), 0.5);
    EXPECT_TRUE(w.imNPich[4]->isEnabled());
    EXPECT_FALSE(w.imNPich[1]->isEnabled());
    EXPECT_TRUE(w.OptAncEnd[1]->isChecked());
    // The restriction starts as a factor of 0.5, which the label below repeats with three
    // decimals.
    EXPECT_EQ(w.imNAncEndPich[0]->value(), 0.5);
    EXPECT_TRUE(w.imNAncEndPich[1]->isEmpty());
    EXPECT_TRUE(w.imNMaxAnc->isEmpty());
    EXPECT_FALSE(w.Check2->isChecked());
    // The exclusion boxes stay disabled until their check box is set.
    EXPECT_FALSE(w.imNumber1[0]->isEnabled());
    EXPECT_EQ(w.LblSeigenKukan->text(), QStringLiteral("制限区間 ： 上端側から割付"));
    EXPECT_EQ(w.LblposSame->text(), QStringLiteral("(縦間隔 × 0.500 倍)"));
    expectTidy(&w);
    // A lower bound, because the exact number of redraws is not part of what is fixed here.
    EXPECT_GE(r.host.redraws, 1);

    // OK with every slot empty commits ten empty ranges and hands the screen back.
    w.CmdOK->click();
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.okFlag(), -1);
    EXPECT_EQ(r.host.enabled, 1);
    // The commit takes the restriction rule along with the ends.
    EXPECT_EQ(r.d.NorimenRanges[0].SeigenType, SeigenTimesSpacing);
}

TEST(NorimenSelectWindow, TypedEndsReachTheWorkingCopyAndOnlyOkCommitsThem)
{
    Rig r;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    type(w.vaSpread1, 1, 1, QStringLiteral("4"));
    EXPECT_EQ(r.d.NorimenRangesWork[0].TopIndex, 0) << "one coordinate is no pair yet";
    // Y completes the pair, so (4, 8) is matched to ground point 3 and the index is written.
    type(w.vaSpread1, 2, 1, QStringLiteral("8"));
    EXPECT_EQ(r.d.NorimenRangesWork[0].TopIndex, 3);
    // One paste fills X and Y of the lower end, and (8, 3) is point 5.
    type(w.vaSpread1, 1, 2, QStringLiteral("8.000\t3"));
    EXPECT_EQ(r.d.NorimenRangesWork[0].BottomIndex, 5);
    EXPECT_TRUE(r.messages.calls().empty());
    // The length is sqrt(4² + 5²) = 6.403 and the gradient atan(5 / 4) = 51.3 degrees. Both are
    // taken straight between the ends, not along the ground through (6, 8).
    EXPECT_EQ(w.vaSpread1->text(1, 3), QStringLiteral("6.403")); // chord (4, 8)–(8, 3)
    EXPECT_EQ(w.vaSpread1->text(1, 4), QStringLiteral("51.3"));
    EXPECT_EQ(r.host.selected.back(), 0) << "the range is drawn selected";
    EXPECT_EQ(r.d.NorimenRanges[0].TopIndex, 0) << "nothing committed before OK";

    w.CmdOK->click();
    EXPECT_EQ(r.d.NorimenRanges[0].TopIndex, 3);
    EXPECT_EQ(r.d.NorimenRanges[0].BottomIndex, 5);
}

TEST(NorimenSelectWindow, ATypedPairOffTheGroundIsRefusedWithItsMessage)
{
    Rig r;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    // The ground is at y = 8 where x = 4, so 8.5 misses it. Both cells are emptied, and the index
    // stays at 0.
    type(w.vaSpread1, 1, 1, QStringLiteral("4\t8.5"));
    EXPECT_EQ(r.texts(), QStringList{MsgNotOnGround()});
    EXPECT_EQ(w.vaSpread1->text(1, 1), QString());
    EXPECT_EQ(w.vaSpread1->text(2, 1), QString());
    EXPECT_EQ(r.d.NorimenRangesWork[0].TopIndex, 0);
}

TEST(NorimenSelectWindow, ClicksSetBothEndsAndCancelRestoresCommittedEnds)
{
    Rig r;
    // Committed ends at points 1 and 6, which the opening must load and Cancel must bring back.
    r.d.NorimenRanges[0].TopIndex = 1;
    r.d.NorimenRanges[0].BottomIndex = 6;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    EXPECT_EQ(w.vaSpread1->text(1, 1), QStringLiteral("0.000"));
    EXPECT_EQ(w.vaSpread1->text(2, 2), QStringLiteral("1.000"));
    // The click is near (2, 9) but not on it, and takes that point, number 2.
    w.PickClick(2.1, 9.2);
    EXPECT_EQ(r.d.NorimenRangesWork[0].TopIndex, 2);
    EXPECT_EQ(w.vaSpread1->text(0, 2), QStringLiteral("下端点*")) << "the next click sets the lower end";
    EXPECT_EQ(w.vaSpread1->backColor(1, 2), 0xE1FFE1);
    // Near (8, 3), which is point 5. After the lower end the star returns to the upper one, so
    // clicks alternate between the ends.
    w.PickClick(7.9, 3.1);
    EXPECT_EQ(r.d.NorimenRangesWork[0].BottomIndex, 5);
    EXPECT_EQ(w.vaSpread1->text(1, 2), QStringLiteral("8.000"));
    EXPECT_EQ(w.vaSpread1->text(0, 1), QStringLiteral("上端点*"));

    w.CmbNorimen->setCurrentIndex(1); // range 2 has never been committed
    w.PickClick(4, 8);
    w.PickClick(6, 8);
    EXPECT_EQ(r.d.NorimenRangesWork[1].TopIndex, 3);

    w.CmdCancel->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(r.d.NorimenRangesWork[0].TopIndex, 1);
    EXPECT_EQ(r.d.NorimenRangesWork[0].BottomIndex, 6);
    EXPECT_EQ(r.d.NorimenRangesWork[1].TopIndex, 3) << "an uncommitted range stays until the next opening";
    EXPECT_EQ(r.d.NorimenRanges[1].TopIndex, 0);
    EXPECT_EQ(r.host.enabled, 1);

    w.ShowForm(0, 0, 0); // every opening reloads the working copy
    EXPECT_EQ(r.d.NorimenRangesWork[1].TopIndex, 0);
}

TEST(NorimenSelectWindow, OkRefusesWithTheFirstFailureAndStaysOpen)
{
    Rig r;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    // A range with one end is neither empty nor complete, so OK must refuse it.
    w.PickClick(0, 10); // only the upper end of range 1
    w.CmdOK->click();
    EXPECT_EQ(r.texts(), QStringList{CheckMessage(1)});
    EXPECT_EQ(r.messages.calls()[0].icon(), msg::vbExclamation);
    EXPECT_TRUE(w.isVisible());
    // The working copy was given its upper end by the click, but a refused OK commits nothing.
    EXPECT_EQ(r.d.NorimenRanges[0].TopIndex, 0);
}

TEST(NorimenSelectWindow, AnEmptiedCoefficientIsRefusedOnOk)
{
    Rig r;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    w.imNAncEndPich[0]->clear();
    // The signal is sent by hand, since clearing the box from code moves no focus.
    emit w.imNAncEndPich[0]->leave();
    // The emptied box is kept as kNoValue and not as 0, so OK can tell that the factor is missing.
    EXPECT_EQ(w.limits()[0].SeigenKeisuu, kNoValue);
    w.CmdOK->click();
    EXPECT_EQ(r.texts(), QStringList{CheckMessage(3)});
    EXPECT_TRUE(w.isVisible());
}

TEST(NorimenSelectWindow, ExclusionsLongerThanTheRangeAreRefusedWhenSwitchingRange)
{
    Rig r;
    r.d.NorimenRanges[0].TopIndex = 1;
    r.d.NorimenRanges[0].BottomIndex = 2; // chord 2.236 m
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    w.Check2->click();
    EXPECT_TRUE(w.imNumber1[0]->isEnabled());
    // The exclusions of 2 + 1 = 3 are taken off the slope length of 2.236, which leaves -0.764.
    // The negative length is stored as it stands and refused later, on a range switch or on OK.
    w.imNumber1[0]->setValue(2);
    w.imNumber1[1]->setValue(1);
    EXPECT_NEAR(w.imNNoriLen->value(), -0.764, 1e-9);
    EXPECT_NEAR(r.d.NorimenRangesWork[0].YuukouNorinaga, -0.764, 1e-9);
    // The refused switch leaves range 1 current, so its values stay on screen to be corrected.
    w.CmbNorimen->setCurrentIndex(2);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("指定範囲が間違っています。入力しなおしてください。")});
    EXPECT_EQ(w.currentRange(), 0);
    w.CmdOK->click();
    // last() is needed because the refused switch has already recorded a message.
    EXPECT_EQ(r.texts().last(), CheckMessage(2));

    // Clearing the check box sets both exclusions to 0 and the effective length to the slope length.
    w.Check2->click();
    EXPECT_EQ(r.d.NorimenRangesWork[0].JyogaiTop, 0);
    EXPECT_EQ(r.d.NorimenRangesWork[0].JyogaiBottom, 0);
    // The slope length is used as rounded to three decimals: sqrt(5) = 2.23607 would miss 2.236 by
    // more than this tolerance.
    EXPECT_NEAR(r.d.NorimenRangesWork[0].YuukouNorinaga, 2.236, 1e-6);
}

TEST(NorimenSelectWindow, StartRuleCentreTakesRestrictionRuleSameAsStartAway)
{
    Rig r;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    w.OptAncEnd[0]->click();
    EXPECT_EQ(w.limits()[0].SeigenType, SeigenSameAsStart);
    EXPECT_TRUE(w.LblposSame->isEnabled());
    // With placement rule 0 the same-as-start restriction is no longer on offer. Since it was the
    // chosen one, the choice moves to the factor rule, both in the buttons and in the stored
    // value.
    w.Option2[0]->click();
    EXPECT_EQ(r.d.NorimenRangesWork[0].HaitiType, 0);
    EXPECT_FALSE(w.OptAncEnd[0]->isEnabled());
    EXPECT_TRUE(w.OptAncEnd[1]->isChecked());
    EXPECT_EQ(w.limits()[0].SeigenType, SeigenTimesSpacing);
    EXPECT_EQ(w.LblSeigenKukan->text(), QStringLiteral("制限区間 ： 両端から割付"));
    // isVisibleTo asks for the label's own state within the window, whether or not the window
    // itself is on screen.
    EXPECT_FALSE(w.LblposSame->isVisibleTo(&w));
    w.Option2[1]->click(); // rule 1 without its value fails OK
    EXPECT_EQ(w.LblposSame->text(), QStringLiteral("(固定長 ＝ ") + QStringLiteral(" 　  ") + QStringLiteral("  m)"));
    w.CmdOK->click();
    EXPECT_EQ(r.texts(), QStringList{CheckMessage(3)});
}

TEST(NorimenSelectWindow, ClearEmptiesTheSelectedRange)
{
    Rig r;
    NorimenRange& c = r.d.NorimenRanges[0];
    c.TopIndex = 1;
    c.BottomIndex = 3;
    c.Memo = QStringLiteral("上段");
    c.MaxAnc = 4;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    EXPECT_EQ(w.imNMaxAnc->value(), 4);
    w.CmdClear->click();
    EXPECT_EQ(r.d.NorimenRangesWork[0].TopIndex, 0);
    EXPECT_EQ(r.d.NorimenRangesWork[0].Memo, QString());
    EXPECT_EQ(w.limits()[0].MaxAnc, kNoValue);
    // A cleared range falls to the same-as-start rule, unlike an empty range at the opening, which
    // gets the factor rule.
    EXPECT_EQ(w.limits()[0].SeigenType, SeigenSameAsStart);
    // This field lies outside the working copy, so clearing the range must reset it as well.
    EXPECT_EQ(r.d.NoriPickTop, 0);
    EXPECT_EQ(w.vaSpread1->text(1, 1), QString());
    EXPECT_TRUE(w.imNMaxAnc->isEmpty());
    EXPECT_EQ(r.d.NorimenRanges[0].TopIndex, 1) << "nothing committed";
}

TEST(NorimenSelectWindow, ReorderMovesRangesWithTheirValuesAsTheyStandNow)
{
    Rig r;
    r.d.NorimenRanges[0].TopIndex = 1;
    r.d.NorimenRanges[0].BottomIndex = 2;
    // The limit belongs to the range and must travel with it to its new slot.
    r.d.NorimenRanges[0].MaxAnc = 2;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    // Ranges 2 and 3 picked after the opening: the reorder takes them too.
    w.CmbNorimen->setCurrentIndex(1);
    // Range 2 gets points 2 and 3, and range 3 below gets points 4 and 6.
    w.PickClick(2, 9);
    w.PickClick(4, 8);
    w.CmbNorimen->setCurrentIndex(2);
    w.PickClick(6, 8);
    w.PickClick(12, 1);
    // The memo marks range 3, so it can be recognised in slot 0 after the exchange.
    w.TxtMemo->setText(QStringLiteral("三"));
    w.CmbNorimen->setCurrentIndex(0);

    std::array<QString, 2> lengths;
    // Registered before the click, because the dialog opens and closes within the click below.
    whenShown<Norimen_Replacement>([&](Norimen_Replacement* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("のり面指定範囲の並べ替え"));
        EXPECT_EQ(dlg->SprdList->text(0, 1), QStringLiteral("範囲1"));
        // Copied out now, because the checks run after the dialog has closed. Row 3 is sqrt(6² +
        // 7²) = 9.220, and row 4 has no range and stays empty.
        lengths = {dlg->SprdList->text(2, 3), dlg->SprdList->text(2, 4)};
        // Giving row 1 the place 3 hands its old place 1 to row 3, so each place is still used
        // once.
        type(dlg->SprdList, 1, 1, QStringLiteral("3"));
        EXPECT_EQ(dlg->SprdList->text(1, 3), QStringLiteral("1"));
        dlg->OKButton->click();
    });
    w.CmdReplacement->click();
    EXPECT_EQ(lengths[0], QStringLiteral("9.220")) << "the length of a range picked after the opening";
    EXPECT_EQ(lengths[1], QString());
    // Slot 0 now holds the former range 3, whose upper end is point 4, and slot 2 holds the former
    // range 1.
    EXPECT_EQ(r.d.NorimenRangesWork[0].TopIndex, 4);
    EXPECT_EQ(r.d.NorimenRangesWork[0].Memo, QStringLiteral("三"));
    EXPECT_EQ(r.d.NorimenRangesWork[2].TopIndex, 1);
    EXPECT_EQ(w.limits()[2].MaxAnc, 2) << "the row limit moves with its range";
    EXPECT_EQ(w.limits()[0].MaxAnc, kNoValue);
    EXPECT_EQ(w.vaSpread1->text(1, 1), QStringLiteral("6.000")) << "the combo's slot shows the range moved there";
    EXPECT_EQ(w.TxtMemo->text(), QStringLiteral("三"));
}

// Enter in a box, a list, an option button or the table of ends opens no other window (the
// reorder "並べ替え", the explanation) and ends nothing; the click on "並べ替え" does open it.
TEST(NorimenSelectWindow, EnterOpensNoWindowAndEndsNothing)
{
    Rig r;
    r.d.NorimenRanges[0].TopIndex = 1;
    r.d.NorimenRanges[0].BottomIndex = 2;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    w.Check2->setChecked(true); // the exclusion boxes take input too
    QApplication::processEvents();
    // Kept from before the keys are sent, so a change made by Enter would show.
    const int16_t okFlag = w.okFlag();
    EXPECT_EQ(enterkeys::buttonsPressedByEnter(&w), QStringList());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.okFlag(), okFlag);
    EXPECT_EQ(r.host.enabled, 0);
    EXPECT_TRUE(r.messages.calls().empty());
    // In a Qt dialog, Enter in another widget presses a default or auto-default button, so no
    // button may be either.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();

    // A button that did nothing at all would pass the checks above too, so its click is tried as
    // well.
    bool opened = false;
    whenShown<Norimen_Replacement>([&opened](Norimen_Replacement* dlg) {
        opened = true;
        dlg->CancelButton->click();
    });
    w.CmdReplacement->click();
    EXPECT_TRUE(opened);
}

TEST(NorimenSelectWindow, ReorderDoesNothingWithoutRanges)
{
    Rig r;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    bool opened = false;
    // Queued before the click. Should a modal window open, its event loop runs the timer, which
    // notes and closes it, so the test fails instead of hanging.
    QTimer::singleShot(0, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            opened = true;
            m->close();
        }
    });
    w.CmdReplacement->click();
    // If no window opened, the timer is still waiting. It must run here, while the variable it
    // captures by reference exists.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST(NorimenReplacementWindow, PlacesAreExchangedAnEmptiedPlaceComesBackCancelKeepsTheOrder)
{
    PriorityOrder order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::array<double, kRangeCount> lengths;
    // A negative length stands for a slot without a range and leaves its cell empty.
    lengths.fill(-1);
    lengths[0] = 12.3456;
    Norimen_Replacement dlg(order, lengths);
    dlg.show();
    EXPECT_EQ(dlg.SprdList->text(2, 1), QStringLiteral("12.346"));
    EXPECT_EQ(dlg.SprdList->text(2, 2), QString());
    EXPECT_EQ(dlg.SprdList->text(1, 0), QStringLiteral("並べ替え順"));
    EXPECT_EQ(dlg.SprdList->text(2, 0), QStringLiteral("のり長(m)"));
    dlg.SprdList->setActiveCell(1, 5);
    // A place cannot stay empty, so the cell takes its number 5 back.
    dlg.SprdList->deleteKey(46);
    EXPECT_EQ(dlg.SprdList->text(1, 5), QStringLiteral("5"));
    // Row 10 takes place 2 and row 2 gets place 10 in exchange, stored from 0 as 1 and 9.
    type(dlg.SprdList, 1, 10, QStringLiteral("2"));
    EXPECT_EQ(dlg.priority(), (PriorityOrder{0, 9, 2, 3, 4, 5, 6, 7, 8, 1}));
    expectTidy(&dlg);

    // The exchange typed here must be thrown away by Cancel, which leaves the caller's order as it
    // was and returns 0.
    whenShown<Norimen_Replacement>([](Norimen_Replacement* d) {
        type(d->SprdList, 1, 1, QStringLiteral("4"));
        d->CancelButton->click();
    });
    EXPECT_EQ(Norimen_Replacement::ShowForm(order, lengths), 0);
    EXPECT_EQ(order, (PriorityOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(HosokuJyogaikukanWindow, ShowsItsTextsAndCloseButton)
{
    // This window is built without a design or a host.
    ranges::ui::frmHosokuJyogaikukan dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("除外区間と制限区間の違いについて"));
    EXPECT_EQ(dlg.CmdClose->text(), QStringLiteral("閉じる"));
    expectTidy(&dlg);
}

TEST(NorimenSelectWindow, TheCursorSkipsTheLengthRowAndTheGradientRowKeepsTheHighlight)
{
    Rig r;
    Norimen_Select w(r.d, r.host);
    w.ShowForm(0, 0, 0);
    w.vaSpread1->setActiveCell(1, 2);
    EXPECT_EQ(w.vaSpread1->text(0, 2), QStringLiteral("下端点*"));
    // Row 3 holds the computed length, so the cursor may not rest there and goes on to row 1,
    // taking the star along. Its place is read once the pending events have run.
    w.vaSpread1->setActiveCell(1, 3); // moving down from row 2
    QApplication::processEvents();
    EXPECT_EQ(w.vaSpread1->activeRow(), 1);
    EXPECT_EQ(w.vaSpread1->text(0, 1), QStringLiteral("上端点*"));
    w.vaSpread1->setActiveCell(1, 4);
    EXPECT_EQ(w.vaSpread1->text(0, 1), QStringLiteral("上端点*")) << "the gradient row leaves the highlight";
    w.PickClick(8, 3);
    EXPECT_EQ(r.d.NorimenRangesWork[0].TopIndex, 5) << "a click then sets the highlighted end";
}
