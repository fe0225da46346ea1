// The quantity conditions window without the window: the grid's derived columns, the rows,
// the conditions to the controls and back, the commit rules and the receipt of a CAD file.
#include "data/checkcontrol.h"
#include "data/suuryoujyouken.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "quantity/suuryouform.h"

#include "quantitymaster_support.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quantity;

namespace {

// Both ways of adding a row, at the end and before the active one, are expected to refuse with
// this same text once the grid holds 100 rows.
const QString kTooMany = QStringLiteral("アンカータイプ数は、100までです。");

// A form opened on `data` as the window opens it.
void open(SuuryouForm& f, const CDataSuuryouJyouken& data)
{
    // BeginShowForm comes first because it gives the form its conditions, and FormLoad then works
    // on them. Tests that skip this helper start from a bare form and must set the grid's row
    // count and AncRowCount themselves.
    BeginShowForm(f, data);
    FormLoad(f);
}

// A row whose anchor length shows 12.3 (thickness 0.3 + 12.0 in the first soil class).
void fillRow(AncGrid& g, int row, const QString& name = QStringLiteral("A"), const QString& count = QStringLiteral("3"))
{
    // Only input cells are written here. The drilling and anchor lengths follow from them in the
    // grid by themselves, whereas the total length, free length and grout stay as they are until
    // RecalcAnchorRows runs.
    g.setText(ColName, row, name);
    g.setText(ColHonsuu, row, count);
    g.setText(ColPlate, row, QStringLiteral("0.3"));
    g.setText(ColSoil1, row, QStringLiteral("12"));
}

// Appends one anchor type to the list of `c` and fills it through the returned pointer, so later
// changes to the item are changes to the list. The five lengths belong to the five soil classes in
// order, and -1E+308 marks one as unset. They are handed over as a shared constant object, so a
// length is changed by setting a new list, not by editing the old one.
std::shared_ptr<CDataAncTyouItem> addType(CDataSuuryouJyouken& c, const QString& name, int16_t count, double plate,
                                          std::array<double, 5> lengths, const QString& bikou = {})
{
    auto item = c.AnctyouList()->AddNew();
    item->setAncName(name);
    item->setAncHonsuu(count);
    item->setHanPlateAtusa(plate);
    item->setSakukouList(std::make_shared<const SakukouLengths>(lengths));
    item->setBikou(bikou);
    return item;
}

} // namespace

// The total is the anchor length plus the surplus length, written with as many decimals as the
// surplus needs once its trailing zeros are dropped. 12.3 + 1.250 gives 13.55 with two decimals,
// 12.3 + 1.500 gives 13.8 with one, and 12.3 + 1.125 gives 13.425 with three. Without a readable
// surplus the cell is empty; it does not fall back to the anchor length.
TEST(SuuryouRecalc, TotalLengthFollowsTheSurplusLengthsDecimals)
{
    struct Case {
        const char* yotyou;
        const char* total;
    };
    const Case cases[] = {{"1.250", "13.55"}, {"1.500", "13.8"}, {"1.125", "13.425"}, {"", ""}, {"abc", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yotyou);
        SuuryouForm f;
        fillRow(f.grid, 1);
        f.box(Box::Yotyou) = QString::fromUtf8(c.yotyou);
        RecalcAnchorRows(f);
        EXPECT_EQ(f.grid.text(ColAncLength, 1), QStringLiteral("12.3"));
        EXPECT_EQ(f.grid.text(ColTotalLength, 1), QString::fromUtf8(c.total));
    }
}

// The free length is the anchor length minus the bond length: 12.3 - 9.0 = 3.3 and 12.3 - 13.0 =
// -0.7. A negative result is shown as it is, not clamped to 0 or hidden.
TEST(SuuryouRecalc, FreeLengthIsNegativeWhenTheBondLengthIsLonger)
{
    SuuryouForm f;
    fillRow(f.grid, 1);
    f.box(Box::La) = QStringLiteral("9.0");
    RecalcAnchorRows(f);
    EXPECT_EQ(f.grid.text(ColFreeLength, 1), QStringLiteral("3.3"));
    f.box(Box::La) = QStringLiteral("13.0");
    RecalcAnchorRows(f);
    EXPECT_EQ(f.grid.text(ColFreeLength, 1), QStringLiteral("-0.7"));
    // The cell's value has to be usable as a number too, so that the sign can be tested without
    // parsing the shown text.
    EXPECT_LT(f.grid.value(ColFreeLength, 1).toDouble(), 0);
    // With no bond length there is nothing to subtract, and the cell must become empty. Reading
    // the empty box as 0 would show 12.3 instead.
    f.box(Box::La).clear();
    RecalcAnchorRows(f);
    EXPECT_EQ(f.grid.text(ColFreeLength, 1), QString());
}

// The grout is the volume of the drilled hole raised by the loss ratio: pi / 4 x 0.135² x 10 is
// about 0.1431, times 1.2 gives 0.17 and times 3.2 gives 0.46. The ratio is thus added to 1, and
// may itself exceed 1. The diameter is entered in millimetres and the length in metres.
TEST(SuuryouRecalc, GroutPerAnchor)
{
    struct Case {
        const char* diameter;
        const char* drill;
        const char* loss;
        const char* grout;
    };
    const Case cases[] = {
        {"135", "10", "0.2", "0.17"}, {"135", "10", "2.2", "0.46"}, {"", "10", "0.2", ""}, {"135", "10", "", ""},
        {"135", "", "0.2", "0.00"}, // the drilling length is a sum: no soil length adds 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.diameter) + "/" + c.drill + "/" + c.loss);
        SuuryouForm f;
        // The drilling length is entered in the third soil class alone, which also shows that the
        // volume uses the sum over the classes and not just the first one.
        f.grid.setText(ColSoil1 + 2, 1, QString::fromUtf8(c.drill));
        f.box(Box::Sakukoukei) = QString::fromUtf8(c.diameter);
        f.box(Box::Loss) = QString::fromUtf8(c.loss);
        RecalcAnchorRows(f);
        EXPECT_EQ(f.grid.text(ColGrout, 1), QString::fromUtf8(c.grout));
    }
}

// A single count is held in 16 bits, but 100 rows of 999 add up to 99900, far above 32767. The sum
// therefore needs a wider type than the counts it is made of.
TEST(SuuryouRecalc, TotalCountGoesBeyondSixteenBits)
{
    SuuryouForm f;
    f.grid.setRowCount(100);
    for (int r = 1; r <= 100; ++r)
        f.grid.setText(ColHonsuu, r, QStringLiteral("999"));
    RecalcAnchorRows(f);
    EXPECT_EQ(f.LblSouHonsuu, QStringLiteral("99900"));
    f.grid.clearAll();
    RecalcAnchorRows(f);
    EXPECT_EQ(f.LblSouHonsuu, QString()); // a total of 0 shows nothing
}

// The mask has one decimal at least and follows the last digit that is not a trailing zero.
// "0.010" needs two decimals, "1.005" needs three because its inner zeros count, and "2" and an
// empty text keep the minimum of one.
TEST(SuuryouRecalc, YotyouFormat)
{
    const std::pair<const char*, const char*> cases[] = {{"1.5", "0.0"},   {"1.25", "0.00"}, {"1.125", "0.000"},
                                                         {"2", "0.0"},     {"1.05", "0.00"}, {"1.005", "0.000"},
                                                         {"", "0.0"},      {"0.010", "0.00"}};
    for (const auto& [text, mask] : cases)
        EXPECT_EQ(GetYotyouFormat(QString::fromUtf8(text)), QString::fromUtf8(mask)) << text;
}

TEST(SuuryouRows, AddInsertAndDelete)
{
    msg::ScriptedMessages messages;
    SuuryouForm f;
    f.grid.setRowCount(3);
    // The form keeps its own row count beside the grid's. The form is not opened here, so both are
    // set by hand, and the row operations must then keep them equal.
    f.AncRowCount = 3;
    for (int r = 1; r <= 3; ++r)
        fillRow(f.grid, r, QString::number(r));

    // Cells are addressed as column, then row. The new row is inserted before the active one, so
    // the old row 2 becomes row 3 and an empty row 2 takes its place.
    f.grid.setActiveCell(2, 2);
    InsertAnchorRow(f);
    ASSERT_EQ(f.grid.rowCount(), 4);
    EXPECT_EQ(f.AncRowCount, 4);
    EXPECT_EQ(f.LblAncCount, QStringLiteral("アンカータイプ数 ：  4"));
    const QString afterInsert[] = {QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral("3")};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(f.grid.text(ColName, r), afterInsert[r - 1]) << r;
    EXPECT_EQ(f.grid.text(ColAncLength, 3), QStringLiteral("12.3")); // the data cells moved with the row
    // The active cell stays on the inserted row. The delete that follows acts on the active row
    // and relies on this to remove the empty one.
    EXPECT_EQ(f.grid.activeRow(), 2);

    DeleteAnchorRow(f); // the empty row 2 goes, the rows below move up
    ASSERT_EQ(f.grid.rowCount(), 3);
    EXPECT_EQ(f.grid.text(ColName, 2), QStringLiteral("2"));
    EXPECT_EQ(f.grid.text(ColName, 3), QStringLiteral("3"));

    f.grid.setActiveCell(1, 3);
    DeleteAnchorRow(f); // the last row goes without moving others
    ASSERT_EQ(f.grid.rowCount(), 2);
    EXPECT_EQ(f.grid.text(ColName, 2), QStringLiteral("2"));

    // Adding differs from inserting: the new row goes to the end wherever the active cell was, and
    // the active cell moves to its first column, ready for a name.
    AddAnchorRow(f);
    EXPECT_EQ(f.grid.rowCount(), 3);
    EXPECT_EQ(f.grid.activeRow(), 3);
    EXPECT_EQ(f.grid.activeCol(), 1);
    EXPECT_EQ(f.grid.text(ColName, 3), QString());
    // Below the limit, none of these operations may show a message; deleting does not ask for
    // confirmation either.
    EXPECT_TRUE(messages.calls().empty());
}

// The grid keeps at least one row, so deleting the last remaining one clears its cells and leaves
// the row standing.
TEST(SuuryouRows, DeletingTheOnlyRowEmptiesIt)
{
    SuuryouForm f;
    fillRow(f.grid, 1);
    f.box(Box::Yotyou) = QStringLiteral("1.5");
    RecalcAnchorRows(f);
    // The delete must recalculate as well. Before it the total length was 12.3 + 1.5 = 13.8;
    // afterwards the sum of the empty cells is 0.0 and the total is 0.0 + 1.5 = 1.5. The grout is
    // empty for another reason: the diameter and loss boxes were never filled.
    DeleteAnchorRow(f);
    EXPECT_EQ(f.grid.rowCount(), 1);
    // Every cell of its own is empty; the derived ones follow the empty sums.
    for (int c : {int(ColName), int(ColHonsuu), int(ColPlate), 8, 9, 10, 11, 12, int(ColBikou), int(ColGrout)})
        EXPECT_EQ(f.grid.text(c, 1), QString()) << c;
    EXPECT_EQ(f.grid.text(ColAncLength, 1), QStringLiteral("0.0"));
    EXPECT_EQ(f.grid.text(ColTotalLength, 1), QStringLiteral("1.5"));
}

// Starting from 120 rows shows that the limit also holds for a grid that is already past it. A
// check for exactly 100 would let such a grid grow further.
TEST(SuuryouRows, AHundredRowsAreTheLimit)
{
    for (int start : {100, 120}) {
        for (auto op : {&AddAnchorRow, &InsertAnchorRow}) {
            msg::ScriptedMessages messages;
            SuuryouForm f;
            f.grid.setRowCount(start);
            f.AncRowCount = start;
            fillRow(f.grid, 1, QStringLiteral("first"));
            // The refused operation must still clear this selection, although it leaves the rows,
            // the count and the contents alone.
            f.grid.setSelection({1, 1, 2, 3});
            op(f);
            EXPECT_EQ(f.grid.rowCount(), start);
            EXPECT_EQ(f.AncRowCount, start);
            EXPECT_EQ(f.grid.text(ColName, 1), QStringLiteral("first"));
            EXPECT_TRUE(f.grid.selection().empty());
            ASSERT_EQ(messages.calls().size(), 1u);
            EXPECT_EQ(messages.calls()[0].text, kTooMany);
        }
    }
}

// A selection is given as first column, first row, last column, last row. What counts is the
// number of rows it spans: columns 1 to 4 over rows 2 to 4 qualify, while 14 cells side by side in
// row 3 do not.
TEST(SuuryouRows, ContextMenuOffersMergeOnlyForSeveralRows)
{
    SuuryouForm f;
    f.grid.setRowCount(5);
    EXPECT_FALSE(PopupOffersMergeOnly(f)); // a single cell
    f.grid.setSelection({1, 2, 4, 4});
    EXPECT_TRUE(PopupOffersMergeOnly(f));
    f.grid.setSelection({1, 3, 14, 3});
    EXPECT_FALSE(PopupOffersMergeOnly(f)); // a block within one row
}

TEST(SuuryouBoxes, DeleteKeyEmptiesAndFourBoxesRecalculate)
{
    for (int i = 0; i < kBoxCount; ++i) {
        const Box b = static_cast<Box>(i);
        SCOPED_TRACE(i);
        SuuryouForm f;
        f.box(b) = QStringLiteral("1.0");
        // The return value tells whether the key was handled. Key 65 is left alone and the text
        // stays; key 46 empties the box and is reported as handled.
        EXPECT_FALSE(BoxKeyDown(f, b, 65));
        EXPECT_EQ(f.box(b), QStringLiteral("1.0"));
        EXPECT_TRUE(BoxKeyDown(f, b, 46));
        EXPECT_EQ(f.box(b), QString());

        // Leaving the box recalculates the grid only for the surplus and bond lengths, the
        // drilling diameter and the loss ratio.
        f.grid.setText(ColTotalLength, 1, QStringLiteral("stale"));
        BoxLostFocus(f, b);
        const bool recalc = b == Box::Yotyou || b == Box::La || b == Box::Sakukoukei || b == Box::Loss;
        EXPECT_EQ(f.grid.text(ColTotalLength, 1), recalc ? QString() : QStringLiteral("stale"));
    }
}

// Conditions without any anchor type still open with one row, since the grid is never shown
// without rows. That row is counted in the label, although the total number of anchors stays
// blank.
TEST(SuuryouForm, ANewFormShowsOneEmptyRow)
{
    SuuryouForm f;
    CDataSuuryouJyouken data;
    open(f, data);
    EXPECT_EQ(f.grid.rowCount(), 1);
    EXPECT_EQ(f.AncRowCount, 1);
    EXPECT_EQ(f.LblSouHonsuu, QString());
    EXPECT_EQ(f.LblAncCount, QStringLiteral("アンカータイプ数 ：  1"));
    // The loading flag has to be back at 0 once the form is open.
    EXPECT_EQ(f.IsLoading, 0);
    EXPECT_EQ(f.CmbKakudoDaiza.items, (QStringList{QStringLiteral("使用する"), QStringLiteral("使用しない")}));
    EXPECT_EQ(f.CmbHanryokuType.count(), 3);
    EXPECT_EQ(f.CmbInjectionPipe.items.at(1), QStringLiteral("Bタイプ（50cm)"));

    // Stored back, the empty row is one anchor type with unset values.
    FormToData(f);
    auto list = f.WorkJyouken->AnctyouList();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(1)->AncName(), QString());
    // Empty cells are stored as the unset value of their type, -32768 for the 16-bit count and
    // -1E+308 for lengths, so an empty input stays distinct from an entered 0.
    EXPECT_EQ(list->item(1)->AncHonsuu(), -32768);
    EXPECT_EQ(list->item(1)->HanPlateAtusa(), -1E+308);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(list->item(1)->SakukouList()->item(k), -1E+308);
}

// Opening rounds the figures to what the boxes show, and storing reads those texts back. The trip
// is therefore not exact: 345.66 returns as 345.7 and 1.23456 as 1.235. Unset values become empty
// boxes and return as unset. Flags use -1 for true.
TEST(SuuryouForm, ConditionsRoundTripThroughTheControls)
{
    CDataSuuryouJyouken data;
    data.setTd(345.66f);
    data.setYotyou(1.23456);
    data.setLa(4.5);
    data.setFai(135);
    data.setPlateHaba(-1E+308);
    data.setPlateAtusa(22);
    data.setSEEEKousoku(1);
    data.setSSLExtention(3);
    data.setSSLHeisoutyou(1.5);
    data.setKusabiKousokugutyou(0.8);
    data.setSakukoutype(1);
    data.setIsBousyoku(-1);
    data.setKumitateType(0);
    data.setTeityakuMethodType(1);
    data.setIsDaiza(1);
    data.setLossRitu(0.2f);
    data.setIsetu(2.5f);
    data.setIsIsetu(-1);
    data.setAshiba(-1E+38f);
    data.setIsAshiba(0);
    data.setHanryokuType(2);
    data.setRSITyuunyuuType(1);
    data.setInputType(1);
    // This differs from the input type of 1 set just before it, so the check after storing can
    // tell whether the input type was copied into it or the old value was kept.
    data.setIchiranHeaderType(0);
    addType(data, QStringLiteral("Ａタイプ"), 12, 0.3, {5.5, 2, -1E+308, 1.25, -1E+308}, QStringLiteral("備考"));
    // The second type has only its fifth length set. Its unset count must give an empty cell and
    // add nothing to the total of 12, and its unset lengths must not enter the sums.
    addType(data, QStringLiteral("Ｂ"), -32768, -1E+308, {-1E+308, -1E+308, -1E+308, -1E+308, 8});

    SuuryouForm f;
    open(f, data);
    // The controls.
    EXPECT_EQ(f.box(Box::Td), QStringLiteral("345.7"));
    EXPECT_EQ(f.box(Box::Yotyou), QStringLiteral("1.235"));
    EXPECT_EQ(f.box(Box::PlateH), QString());
    EXPECT_EQ(f.box(Box::Extenshion), QStringLiteral("3"));
    EXPECT_EQ(f.box(Box::Ashiba), QString());
    EXPECT_EQ(f.OptSEEE, 1);
    EXPECT_TRUE(f.ChkBousyoku);
    // The check mark and the enabled state are separate fields, and opening has to set both from
    // the one stored flag.
    EXPECT_TRUE(f.bousyokuEnabled);
    EXPECT_EQ(f.shapeBousyokuFill, kBousyokuFillOn);
    EXPECT_TRUE(f.ChkIsetu);
    EXPECT_TRUE(f.isetuEnabled);
    EXPECT_FALSE(f.ChkAshiba);
    EXPECT_FALSE(f.ashibaEnabled);
    EXPECT_EQ(f.CmbSakukouType.listIndex, 1);
    EXPECT_EQ(f.CmbHanryokuType.listIndex, 2);
    ASSERT_EQ(f.grid.rowCount(), 2);
    EXPECT_EQ(f.grid.text(ColName, 1), QStringLiteral("Ａタイプ"));
    EXPECT_EQ(f.grid.text(ColHonsuu, 1), QStringLiteral("12"));
    EXPECT_EQ(f.grid.text(ColDrillLength, 1), QStringLiteral("8.8")); // 5.5 + 2 + 1.25 (derived)
    EXPECT_EQ(f.grid.text(ColTotalLength, 1), QStringLiteral("10.335")); // 9.1 + 1.235
    EXPECT_EQ(f.grid.text(ColHonsuu, 2), QString());
    EXPECT_EQ(f.grid.text(ColSoil5, 2), QStringLiteral("8.0"));
    EXPECT_EQ(f.LblSouHonsuu, QStringLiteral("12"));

    // Back: the rounded values of the boxes; the rows as shown.
    FormToData(f);
    const CDataSuuryouJyouken& w = *f.WorkJyouken;
    EXPECT_FLOAT_EQ(w.Td(), 345.7f);
    EXPECT_DOUBLE_EQ(w.yotyou(), 1.235);
    EXPECT_EQ(w.PlateHaba(), -1E+308);
    EXPECT_EQ(w.Ashiba(), -1E+38f);
    EXPECT_EQ(w.SEEEKousoku(), 1);
    EXPECT_EQ(w.SSLExtention(), 3);
    EXPECT_EQ(w.IsIsetu(), -1);
    EXPECT_EQ(w.IsAshiba(), 0);
    EXPECT_EQ(w.IsDaiza(), 1);
    EXPECT_EQ(w.RSITyuunyuuType(), 1);
    EXPECT_EQ(w.HanryokuType(), 2);
    EXPECT_EQ(w.IchiranHeaderType(), 1); // := InputType
    auto list = w.AnctyouList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->AncName(), QStringLiteral("Ａタイプ"));
    EXPECT_EQ(list->item(1)->AncHonsuu(), 12);
    EXPECT_DOUBLE_EQ(list->item(1)->HanPlateAtusa(), 0.3);
    EXPECT_DOUBLE_EQ(list->item(1)->SakukouList()->item(1), 5.5);
    EXPECT_DOUBLE_EQ(list->item(1)->SakukouList()->item(4), 1.3); // shown with one decimal
    EXPECT_EQ(list->item(1)->SakukouList()->item(3), -1E+308);
    EXPECT_EQ(list->item(1)->Bikou(), QStringLiteral("備考"));
    EXPECT_EQ(list->item(2)->AncHonsuu(), -32768);
    EXPECT_DOUBLE_EQ(list->item(2)->SakukouList()->item(5), 8.0);
}

// A row whose lengths are finer than the grid shows (an older project's hand-over, the CAD
// program) opens closed to its anchor length as the hand-overs close one; what the window shows
// is what "計算書作成" stores.
TEST(SuuryouForm, FinerLengthsOpenClosedToTheirAnchorLength)
{
    CDataSuuryouJyouken data;
    const double u = vb::kUnsetDouble;
    // The exact sum is 0.3 + 4.939 + 7.643 + 0.618 = 13.500. Rounded one by one, the parts would
    // give 0.3 + 4.9 + 7.6 + 0.6 = 13.4, a tenth short of the length in the type's name, so one of
    // them has to take up the difference.
    addType(data, QStringLiteral("13.5m タイプ"), 4, 0.3, {u, 4.939, u, 7.643, 0.618});
    SuuryouForm f;
    open(f, data);
    // 13.500 → 13.5; 軟岩 13.5 − (0.3 + 4.9 + 0.6) = 7.7, where each alone gave 7.6.
    EXPECT_EQ(f.grid.text(ColPlate, 1), QStringLiteral("0.3"));
    EXPECT_EQ(f.grid.text(ColSoil1 + 1, 1), QStringLiteral("4.9"));
    EXPECT_EQ(f.grid.text(ColSoil1 + 3, 1), QStringLiteral("7.7"));
    EXPECT_EQ(f.grid.text(ColSoil1 + 4, 1), QStringLiteral("0.6"));
    EXPECT_EQ(f.grid.text(ColDrillLength, 1), QStringLiteral("13.2"));
    EXPECT_EQ(f.grid.text(ColAncLength, 1), QStringLiteral("13.5"));
    // The conditions it was opened on are the caller's: only the window's copy is rounded.
    EXPECT_EQ(data.AnctyouList()->item(1)->SakukouList()->item(4), 7.643);

    // Typed lengths with more decimals are stored as shown, and their sum is the shown one.
    f.grid.setText(ColSoil1, 1, QStringLiteral("1.25"));
    f.grid.setText(ColSoil1 + 2, 1, QStringLiteral("1.25"));
    EXPECT_EQ(f.grid.text(ColDrillLength, 1), QStringLiteral("15.8")); // 13.2 + 1.3 + 1.3
    FormToData(f);
    const CDataAncTyouItem& stored = *f.WorkJyouken->AnctyouList()->item(1);
    // The sums of the stored object are compared with the grid's texts, 15.8 for drilling and 16.1
    // with the plate, since storing must not bring the unrounded figures back.
    EXPECT_EQ(vb::Format(stored.SakukouTyou(), QStringLiteral("0.0")), f.grid.text(ColDrillLength, 1));
    EXPECT_EQ(vb::Format(stored.AnchorTyou(), QStringLiteral("0.0")), f.grid.text(ColAncLength, 1));
}

// With the frame flag at -1 the list's choice, 0, is stored. With the flag at 0 the choice is
// ignored and the conditions keep the 1 they were opened with.
TEST(SuuryouForm, ReactionBodyKindIsStoredOnlyWhileItsFrameShows)
{
    for (int16_t ktb : {int16_t(0), int16_t(-1)}) {
        CDataSuuryouJyouken data;
        data.setHanryokuType(1);
        SuuryouForm f;
        open(f, data);
        f.HasKTBFrame = ktb;
        f.CmbHanryokuType.listIndex = 0;
        FormToData(f);
        EXPECT_EQ(f.WorkJyouken->HanryokuType(), ktb == -1 ? 0 : 1);
    }
}

TEST(SuuryouForm, UncheckedScaffoldingKeepsItsValue)
{
    CDataSuuryouJyouken data;
    data.setAshiba(12.5f);
    data.setIsAshiba(-1);
    SuuryouForm f;
    open(f, data);
    EXPECT_TRUE(f.ashibaEnabled);
    // Changing the check field alone does not touch the box, so SetAshibaEnabled is called as
    // well. It only switches the enabled state; the text stays, and storing writes it beside the
    // cleared flag, so 12.5 is there again when the option is turned back on.
    f.ChkAshiba = false;
    SetAshibaEnabled(f, 0);
    EXPECT_FALSE(f.ashibaEnabled);
    EXPECT_FALSE(f.boxEnabled[static_cast<int>(Box::Ashiba)]);
    EXPECT_EQ(f.box(Box::Ashiba), QStringLiteral("12.5"));
    FormToData(f);
    EXPECT_EQ(f.WorkJyouken->IsAshiba(), 0);
    EXPECT_FLOAT_EQ(f.WorkJyouken->Ashiba(), 12.5f);

    SetBousyokuEnabled(f, 0);
    EXPECT_EQ(f.shapeBousyokuFill, kBousyokuFillOff);
    EXPECT_EQ(f.shapeBousyokuBorder, kBousyokuBorderOff);
}

// Conditions made without the window (made again for a confirmed tendon) are put in the form the
// window keeps them in: opened and confirmed, the window changes none of their figures, as it
// changes none of conditions it confirmed itself. Left as made, the design force and lengths
// with more digits than the window shows would change.
TEST(SuuryouForm, ConditionsKeptAsTheWindowReadsThemPassThroughItUnchanged)
{
    const double u = vb::kUnsetDouble;
    // Each case holds figures that differ from what reading their shown text gives. 187.69 is
    // shown as 187.7, and 4.3f widened to double is not the double nearest to 4.3. In the last
    // case the decimals already fit, and only the last bit of a corrected length differs.
    const struct {
        const char* what;
        float td;
        double la, yotyou, heisoku;
        float loss;
        double plate;
        std::array<double, 5> lengths;
    } cases[] = {
        {"a design force of two decimals, lengths closed to their anchor length", 187.69f, 6.0, 1.5, u, 2.2f, 0.4,
         {3.04, 2.03, 5.06, u, u}},
        {"single-precision lengths", 156.43f, static_cast<double>(4.3f), static_cast<double>(1.35f),
         static_cast<double>(0.7f), 7.5f, static_cast<double>(0.45f), {u, u, static_cast<double>(7.33f), 2.1, u}},
        {"lengths whose correction is off in its last bit", 142.9f, 3.0, 1.5, u, 2.2f, 0.4, {u, 2.3, u, 6.2, 0.2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDataSuuryouJyouken made;
        made.setTd(c.td);
        made.setLa(c.la);
        made.setYotyou(c.yotyou);
        made.setFai(135);
        made.setSSLHeisoutyou(c.heisoku);
        made.setLossRitu(c.loss);
        made.setSakukoutype(1);
        addType(made, QStringLiteral("10.5m タイプ"), 11, c.plate, c.lengths, QStringLiteral("AA"));
        // The lengths are closed to their anchor length before both passes, so what remains to be
        // found is what this rounding alone leaves different from the window's own reading.
        made.AnctyouList()->item(1)->RoundLengthsToTenths();

        // Takes the conditions once through the window: open, confirm, close. It works on a copy,
        // so the conditions passed in stay as the reference for the comparison. EndShowForm
        // replaces the local pointer with the form's working object, which is why the pointer is
        // returned only after that call.
        const auto through = [](const CDataSuuryouJyouken& data) {
            auto caller = std::make_shared<CDataSuuryouJyouken>();
            caller->Copy(data);
            SuuryouForm f;
            open(f, *caller);
            CmdOK(f);
            EndShowForm(f, caller);
            return caller;
        };
        EXPECT_TRUE(through(made)->CheckModify(made)) << "the window keeps these figures as they are: the case proves nothing";

        made.KeepAsTheWindowReadsThem();
        EXPECT_FALSE(through(made)->CheckModify(made));
        // The comparison is exact, not approximate: the kept value must be the very float that
        // reading the shown text gives, for instance 187.7 for 187.69.
        EXPECT_EQ(made.Td(), CheckControl::StrToSng(vb::Format(c.td, QStringLiteral("0.0"))));
    }
}

// Closing either hands the working copy to the caller or drops it. OK hands it over, a plain
// cancel leaves the caller's object in place, and a cancel after a build still hands over what the
// build stored, because IsCommitted is set.
TEST(SuuryouCommit, OkCancelAndCancelAfterABuild)
{
    enum class Leave { Ok, Cancel, CancelAfterBuild };
    for (Leave leave : {Leave::Ok, Leave::Cancel, Leave::CancelAfterBuild}) {
        SCOPED_TRACE(static_cast<int>(leave));
        auto caller = std::make_shared<CDataSuuryouJyouken>();
        caller->setTd(100.0f);
        caller->setPrintSoukatu(-1);
        caller->setIchiranHeaderType(1);
        // A second pointer to the same object, so that after closing the test can tell whether the
        // caller's pointer was replaced and not just whether its values match.
        const auto before = caller;
        SuuryouForm f;
        open(f, *caller);
        EXPECT_NE(f.WorkJyouken, caller); // a copy, never the caller's object
        f.box(Box::Td) = QStringLiteral("250.0");
        if (leave == Leave::Ok) {
            CmdOK(f);
        } else if (leave == Leave::CancelAfterBuild) {
            f.IsCommitted = -1; // the build has passed its check and stored the controls
            // Storing comes before the later typing, so the working copy holds 250.0. Closing must
            // not read the controls again, or the 999.0 would reach the caller.
            FormToData(f);
            // These two are set after the controls were stored, so only EndShowForm can carry them
            // into the conditions. The caller's -1 and 1 must both end as 0.
            f.PrintSoukatuWork = 0; // chosen in the results window
            f.HeaderTypeWork = 0;
            f.box(Box::Td) = QStringLiteral("999.0"); // typed after the build, never stored
        }
        // EndShowForm clears the form's own pointer, so the working object is held here to be
        // compared with what the caller receives.
        const auto work = f.WorkJyouken;
        EndShowForm(f, caller);
        EXPECT_FALSE(f.WorkJyouken);
        if (leave == Leave::Cancel) {
            EXPECT_EQ(caller, before);
            EXPECT_FLOAT_EQ(caller->Td(), 100.0f);
        } else {
            EXPECT_EQ(caller, work);
            EXPECT_FLOAT_EQ(caller->Td(), 250.0f);
            EXPECT_EQ(caller->PrintSoukatu(), leave == Leave::Ok ? -1 : 0);
            EXPECT_EQ(caller->IchiranHeaderType(), leave == Leave::Ok ? 1 : 0);
        }
    }
}

// An emptied box must overwrite the earlier value with the unset value of its type: -1E+38 for
// single precision, -1E+308 for double and -32768 for 16 bits. Skipping empty boxes would silently
// keep 0.3 and 90.
TEST(SuuryouCommit, OkWithEmptyInputsStoresUnsetValues)
{
    auto caller = std::make_shared<CDataSuuryouJyouken>();
    caller->setLossRitu(0.3f);
    caller->setFai(90);
    SuuryouForm f;
    open(f, *caller);
    for (QString& t : f.boxText)
        t.clear();
    CmdOK(f);
    EndShowForm(f, caller);
    EXPECT_EQ(caller->LossRitu(), -1E+38f);
    EXPECT_EQ(caller->fai(), -1E+308);
    EXPECT_EQ(caller->SSLExtention(), -32768);
}

TEST(SuuryouAllClear, YesResetsEveryInputNoChangesNothing)
{
    // The material lists read the working tendon master of a program folder.
    quantitytest::MasterFolder master;
    ASSERT_TRUE(master.ok);
    CDataSuuryouJyouken data;
    data.setFai(135);
    data.setIsIsetu(-1);
    data.setKumitateType(1);
    addType(data, QStringLiteral("A"), 2, 0.3, {1, 2, 3, 4, 5});
    addType(data, QStringLiteral("B"), 2, 0.3, {1, 2, 3, 4, 5});
    for (int answer : {msg::vbNo, msg::vbYes}) {
        msg::ScriptedMessages messages;
        // The answer has to be queued before the command runs, because the question is asked and
        // answered inside CmdAllClear.
        messages.queue(answer);
        SuuryouForm f;
        open(f, data);
        const auto work = f.WorkJyouken;
        CmdAllClear(f);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QStringLiteral("数量計算の条件を全て削除しますか？"));
        if (answer == msg::vbNo) {
            // After a No, even the working object is the same one, and both rows and the diameter
            // remain.
            EXPECT_EQ(f.WorkJyouken, work);
            EXPECT_EQ(f.grid.rowCount(), 2);
            EXPECT_EQ(f.box(Box::Sakukoukei), QStringLiteral("135"));
            continue;
        }
        // The expected values come from newly made conditions instead of fixed numbers, so the
        // test keeps holding when a default changes.
        const CDataSuuryouJyouken fresh;
        EXPECT_NE(f.WorkJyouken, work);
        EXPECT_EQ(f.grid.rowCount(), 1);
        EXPECT_EQ(f.grid.text(ColName, 1), QString());
        EXPECT_EQ(f.box(Box::Sakukoukei), CheckControl::FormatValue(fresh.fai(), -1E+308, QStringLiteral("##0")));
        EXPECT_EQ(f.ChkIsetu, fresh.IsIsetu() == -1);
        EXPECT_EQ(f.CmbKumitate.listIndex, fresh.KumitateType());
        EXPECT_EQ(f.LblAncCount, QStringLiteral("アンカータイプ数 ：  1"));
    }
}

TEST(SuuryouImport, ACompleteFileReplacesTheConditionsAndKeepsWhatWasTyped)
{
    // The material lists read the working tendon master of a program folder.
    quantitytest::MasterFolder master;
    ASSERT_TRUE(master.ok);
    msg::ScriptedMessages messages;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.xml"));
    testsupport::writeFile(path, testsupport::fixture(QStringLiteral("links/suuryou_3rows.xml")));
    CDataSuuryouJyouken data;
    addType(data, QStringLiteral("old"), 1, 0.1, {1, 1, 1, 1, 1});
    SuuryouForm f;
    open(f, data);
    // This value exists only in the control. It can survive the import only if what is on screen
    // is taken into the new conditions before the controls are filled again.
    f.box(Box::Loss) = QStringLiteral("0.5"); // typed, not stored yet
    const auto before = f.WorkJyouken;
    ASSERT_TRUE(ImportCadQuantityFile(f, path));
    // The receipt says that the file arrived, and what it brought.
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text,
              QStringLiteral("数量条件ファイル「%1」を受信しました。\nアンカータイプ数：3").arg(path));
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
    EXPECT_NE(f.WorkJyouken, before);
    // The rows of the file replace the old list; appending them to the single old row would give
    // 4.
    ASSERT_EQ(f.grid.rowCount(), 3);
    EXPECT_EQ(f.AncRowCount, 3);
    EXPECT_EQ(f.LblAncCount, QStringLiteral("アンカータイプ数 ：  3"));
    EXPECT_EQ(f.grid.text(ColName, 1), QStringLiteral("Ａタイプ"));
    EXPECT_EQ(f.grid.text(ColHonsuu, 2), QStringLiteral("7"));
    EXPECT_EQ(f.box(Box::Yotyou), QStringLiteral("1.500"));
    EXPECT_EQ(f.box(Box::Sakukoukei), QStringLiteral("135"));
    EXPECT_EQ(f.box(Box::Loss), QStringLiteral("0.5"));
    // The CAD names were matched once and are gone, so no later opening applies them again.
    EXPECT_EQ(f.WorkJyouken->kouzai(), QString());
    EXPECT_EQ(f.WorkJyouken->kouhou(), QString());
    EXPECT_EQ(f.WorkJyouken->kikaku(), QString());
    EXPECT_EQ(f.WorkJyouken->Yobina(), QString());
}

// A refused file must leave both the working conditions and the controls untouched, whatever the
// reason for refusing it. The file of 101 rows, for example, is one past the limit of 100 types.
// One message is shown for each failure.
TEST(SuuryouImport, ABrokenFileChangesNothing)
{
    // The material lists read the working tendon master of a program folder.
    quantitytest::MasterFolder master;
    ASSERT_TRUE(master.ok);
    const char* files[] = {"suuryou_missing_child.xml", "suuryou_101rows.xml", "suuryou_broken.xml",
                           "suuryou_over_ancnum.xml", "suuryou_doctype.xml"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        msg::ScriptedMessages messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.xml"));
        testsupport::writeFile(path, testsupport::fixture(QStringLiteral("links/") + QString::fromUtf8(name)));
        CDataSuuryouJyouken data;
        data.setYotyou(2.0);
        addType(data, QStringLiteral("old"), 1, 0.1, {1, 1, 1, 1, 1});
        SuuryouForm f;
        open(f, data);
        f.grid.setText(ColName, 1, QStringLiteral("typed"));
        // The box differs from the stored 2.0, which exposes two kinds of partial change: storing
        // the controls before the failure would turn the 2.0 into 0.75, and refreshing the
        // controls would turn the box back to the old surplus length.
        f.box(Box::Yotyou) = QStringLiteral("0.750");
        const auto before = f.WorkJyouken;
        EXPECT_FALSE(ImportCadQuantityFile(f, path));
        EXPECT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(f.WorkJyouken, before);
        EXPECT_DOUBLE_EQ(f.WorkJyouken->yotyou(), 2.0);
        EXPECT_EQ(f.WorkJyouken->AnctyouList()->item(1)->AncName(), QStringLiteral("old"));
        EXPECT_EQ(f.grid.rowCount(), 1);
        EXPECT_EQ(f.grid.text(ColName, 1), QStringLiteral("typed"));
        EXPECT_EQ(f.box(Box::Yotyou), QStringLiteral("0.750"));
    }
}

// The CAD program's material names choose the codes when the window opens, and only once:
// the names are gone afterwards, so a later refresh keeps what the engineer chose since.
TEST(SuuryouCadNames, TheNamesChooseTheMaterialOnOpeningAndAreThenForgotten)
{
    quantitytest::MasterFolder master;
    ASSERT_TRUE(master.ok);
    // Created before the form opens, so that a message raised while the names are matched would be
    // recorded; a full match has to be silent.
    msg::ScriptedMessages messages;
    CDataSuuryouJyouken data;
    data.setKouzai(QStringLiteral("PC鋼より線"));
    data.setKouhou(QStringLiteral("工法A"));
    data.setKikaku(QStringLiteral("単一規格"));
    data.setYobina(QStringLiteral("A-2"));
    SuuryouForm f;
    open(f, data);
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(f.KouzaiCode, 1);
    EXPECT_EQ(f.KouhouCode, 1);
    EXPECT_EQ(f.CmbYobina.text(), QStringLiteral("A-2"));
    EXPECT_EQ(f.YobinaCode, 2);
    EXPECT_EQ(f.WorkJyouken->kouzai(), QString());
    EXPECT_EQ(f.WorkJyouken->Yobina(), QString());
    // The engineer chooses another nominal name; a refresh keeps it.
    f.CmbYobina.selectData(3);
    // The order matters: the new choice is stored first and the controls are then filled from it.
    // Had the names survived the opening, this refresh would match them again and return to A-2.
    FormToData(f);
    DataToForm(f);
    EXPECT_EQ(f.CmbYobina.text(), QStringLiteral("A-3"));
}
