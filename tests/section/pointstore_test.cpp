// The section point store's editing operations: cell entries and pastes that never leave a
// gap, the 400-point limit, insertion and deletion with their shape codes and the slope-range
// end indexes of both copies, and the duplicate check.
#include "model/design.h"
#include "sectionlines.h"
#include "platform/messages.h"
#include "section/pointstore.h"

#include <testsupport.h>

#include <gtest/gtest.h>

using namespace section;
using sectionlines::setLine;

namespace {

// A ground line of n points (i, 100 - i).
void groundOf(Design& d, int n)
{
    std::vector<ZahyouPoint> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back({double(i), 100.0 - i});
    setLine(d, SectionLine::Ground, pts);
}

void setRange(NorimenRange& r, int16_t top, int16_t bottom)
{
    r.TopIndex = top;
    r.BottomIndex = bottom;
}

} // namespace

TEST(PointStore, LabelsOfTheCodeTables)
{
    EXPECT_EQ(basZahyou::GetTisituCode(QStringLiteral("未設定")), 0);
    EXPECT_EQ(basZahyou::GetTisituCode(QStringLiteral("砂")), 0);
    EXPECT_EQ(basZahyou::GetTisituCode(QStringLiteral("硬岩")), 10);
    EXPECT_EQ(basZahyou::GetTisituName(basZahyou::GetTisituCode(QStringLiteral("砂礫"))), QStringLiteral("砂礫"));
    EXPECT_EQ(basZahyou::GetTisituName(11), QStringLiteral("未設定"));
    EXPECT_EQ(basZahyou::GetKeijyouName(2), QStringLiteral("円A"));
    EXPECT_EQ(basZahyou::GetKeijyouName(7), QString());
    EXPECT_EQ(LineLabel(3), QStringLiteral("地層線 ①"));
    EXPECT_EQ(LineLabel(22), QStringLiteral("地層線 ⑳"));
    EXPECT_EQ(LineLabel(23), QString());
}

TEST(PointStore, CellEntryExtendsTheLineOnlyByItsNextRow)
{
    Design d;
    d.SuberiKeijyou[0] = 4; // left from an earlier point
    EXPECT_EQ(StoreZahyouEntry(d, SectionLine::Slip, 1, 1.5, 2.5), EntryResult::Stored);
    EXPECT_EQ(d.ZahyouCount[1], 1);
    EXPECT_EQ(d.SuberiKeijyou[0], 0); // an appended point is straight
    EXPECT_EQ(StoreZahyouEntry(d, SectionLine::Slip, 3, 5, 5), EntryResult::Gap);
    EXPECT_EQ(d.ZahyouCount[1], 1);
    EXPECT_EQ(d.ZahyouXY.at(1, 2), ZahyouPoint{});
    // Editing an existing point keeps its code unless its shape cell was empty.
    d.SuberiKeijyou[0] = 3;
    EXPECT_EQ(StoreZahyouEntry(d, SectionLine::Slip, 1, 7, 8), EntryResult::Stored);
    EXPECT_EQ(d.SuberiKeijyou[0], 3);
    EXPECT_EQ(d.ZahyouXY.at(1, 0), (ZahyouPoint{7, 8}));
    EXPECT_EQ(StoreZahyouEntry(d, SectionLine::Reserved, 1, 1, 1), EntryResult::Ignored);
    EXPECT_EQ(d.ZahyouCount[23], 0);
}

TEST(PointStore, ShownCellValueHasThreeDecimals)
{
    EXPECT_DOUBLE_EQ(CellValue(1.0015), 1.002);
    EXPECT_DOUBLE_EQ(CellValue(-2.0004), -2.0);
}

TEST(PointStore, PasteWithAGapStopsAtTheGapAndKeepsTheLineContiguous)
{
    Design d;
    setLine(d, 4, {{0, 0}, {1, 1}});
    // Rows 2 (overwrite), 3 (append), 4 with an empty Y, 5 and 6 beyond the gap.
    const PasteResult r = PasteZahyouRows(d, 4,
        {{5, 5.0, 5.0}, {2, 2.0, 2.0}, {3, 3.0, 3.0}, {4, 4.0, std::nullopt}, {6, 6.0, 6.0}});
    EXPECT_EQ(r.stored, 2);
    EXPECT_EQ(r.firstRefusedRow, 5);
    EXPECT_EQ(d.ZahyouCount[4], 3);
    EXPECT_EQ(d.ZahyouXY.at(4, 1), (ZahyouPoint{2, 2}));
    EXPECT_EQ(d.ZahyouXY.at(4, 2), (ZahyouPoint{3, 3}));
    EXPECT_EQ(d.ZahyouXY.at(4, 4), ZahyouPoint{});
    EXPECT_EQ(PasteRefusedMessage(r),
              QStringLiteral("5行目の前に座標のない行があるため、5行目から後の座標は取り込みませんでした。"));
    EXPECT_EQ(PasteRefusedMessage(PasteResult{}), QString());
}

TEST(PointStore, AFullLineRefusesAppendInsertAndPaste)
{
    Design d;
    groundOf(d, kMaxLinePoints);
    const ZahyouPoint last = d.ZahyouXY.at(0, kMaxLinePoints - 1);
    EXPECT_EQ(AppendZahyouPoint(d, SectionLine::Ground, 1, 1), EntryResult::Full);
    EXPECT_EQ(InsertZahyouPoint(d, SectionLine::Ground, 5), EntryResult::Full);
    const PasteResult r = PasteZahyouRows(d, SectionLine::Ground, {{401, 1.0, 1.0}});
    EXPECT_EQ(r.refusal, EntryResult::Full);
    EXPECT_EQ(PasteRefusedMessage(r), FullLineMessage());
    EXPECT_EQ(d.ZahyouCount[0], kMaxLinePoints);
    EXPECT_EQ(d.ZahyouXY.at(0, kMaxLinePoints - 1), last);
    EXPECT_EQ(d.ZahyouXY.at(0, kMaxLinePoints), ZahyouPoint{});
    // One point less: both still work.
    DeleteZahyouPoint(d, SectionLine::Ground, kMaxLinePoints);
    EXPECT_EQ(AppendZahyouPoint(d, SectionLine::Ground, 1, 1), EntryResult::Stored);
    EXPECT_EQ(d.ZahyouCount[0], kMaxLinePoints);
}

// The mean is kept at the millimetre the project file holds, so that a save and an open give
// the very point the engineer saw inserted.
TEST(PointStore, InsertionMakesTheMeanAtTheFilesMillimetreAndMovesShapeCodes)
{
    Design d;
    setLine(d, SectionLine::Slip, {{0, 0}, {1.001, 2.003}, {4, 4}});
    d.SuberiKeijyou = {};
    d.SuberiKeijyou[1] = 2;
    d.SuberiKeijyou[2] = 5;
    ASSERT_EQ(InsertZahyouPoint(d, SectionLine::Slip, 2), EntryResult::Stored);
    EXPECT_EQ(d.ZahyouCount[1], 4);
    EXPECT_DOUBLE_EQ(d.ZahyouXY.at(1, 1).X, 0.501);
    EXPECT_DOUBLE_EQ(d.ZahyouXY.at(1, 1).Y, 1.002);
    EXPECT_EQ(d.ZahyouXY.at(1, 2), (ZahyouPoint{1.001, 2.003}));
    EXPECT_EQ(d.SuberiKeijyou[1], 0); // the new point
    EXPECT_EQ(d.SuberiKeijyou[2], 0); // the point that stood at the row
    EXPECT_EQ(d.SuberiKeijyou[3], 5); // later codes move with their points

    setLine(d, 5, {{10, 20}});
    ASSERT_EQ(InsertZahyouPoint(d, 5, 1), EntryResult::Stored);
    EXPECT_EQ(d.ZahyouXY.at(5, 0), (ZahyouPoint{5, 10}));
    EXPECT_EQ(d.ZahyouXY.at(5, 1), (ZahyouPoint{10, 20}));

    // Nothing on an empty line or past the last point.
    EXPECT_EQ(InsertZahyouPoint(d, 6, 1), EntryResult::Ignored);
    EXPECT_EQ(InsertZahyouPoint(d, 5, 3), EntryResult::Ignored);
    EXPECT_EQ(d.ZahyouCount[5], 2);
}

TEST(PointStore, InsertingAGroundPointShiftsEachRangeCopyFromItsOwnValue)
{
    Design d;
    groundOf(d, 12);
    setRange(d.NorimenRangesWork[0], 4, 9);
    setRange(d.NorimenRanges[0], 4, 9);
    setRange(d.NorimenRangesWork[1], 2, 3);
    setRange(d.NorimenRanges[1], 2, 3);
    // The committed copy holds other ends than the working copy (the dialog is open).
    setRange(d.NorimenRangesWork[2], 5, 7);
    setRange(d.NorimenRanges[2], 1, 11);
    ASSERT_EQ(InsertZahyouPoint(d, SectionLine::Ground, 4), EntryResult::Stored);
    EXPECT_EQ(d.NorimenRangesWork[0].TopIndex, 5);
    EXPECT_EQ(d.NorimenRangesWork[0].BottomIndex, 10);
    EXPECT_EQ(d.NorimenRanges[0].TopIndex, 5);
    EXPECT_EQ(d.NorimenRanges[0].BottomIndex, 10);
    EXPECT_EQ(d.NorimenRanges[1].TopIndex, 2);
    EXPECT_EQ(d.NorimenRanges[1].BottomIndex, 3);
    EXPECT_EQ(d.NorimenRangesWork[2].TopIndex, 6);
    EXPECT_EQ(d.NorimenRangesWork[2].BottomIndex, 8);
    EXPECT_EQ(d.NorimenRanges[2].TopIndex, 1);
    EXPECT_EQ(d.NorimenRanges[2].BottomIndex, 12);
    EXPECT_EQ(d.NorimenRanges[3].TopIndex, 0); // unset stays unset
    // A strata-line insertion leaves the ranges alone.
    setLine(d, 3, {{0, 0}, {1, 1}});
    InsertZahyouPoint(d, 3, 1);
    EXPECT_EQ(d.NorimenRanges[0].TopIndex, 5);
}

TEST(PointStore, DeletingAGroundPointKeepsRangeEndsOnTheirPoints)
{
    struct Case {
        int16_t top, bottom;
        int row;
        int16_t newTop, newBottom;
    };
    const Case cases[] = {
        {4, 6, 4, 4, 5},   // the upper end takes the point moving into its place
        {2, 4, 4, 2, 3},   // the lower end moves to the point before
        {7, 10, 10, 0, 0}, // the lower end was the deleted last point
        {10, 9, 10, 0, 0}, // the upper end moves back onto the lower end
        {6, 8, 2, 5, 7},   // both ends after the deleted point
        {2, 3, 9, 2, 3},   // both before
        {3, 4, 4, 0, 0},   // the ends meet
        {5, 1, 1, 0, 0},   // the lower end lost its point at the start of the line
        {0, 0, 1, 0, 0},   // an unset range stays unset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << "/" << c.bottom << " delete " << c.row);
        Design d;
        groundOf(d, 10);
        setRange(d.NorimenRangesWork[3], c.top, c.bottom);
        setRange(d.NorimenRanges[3], c.top, c.bottom);
        ASSERT_EQ(DeleteZahyouPoint(d, SectionLine::Ground, c.row), EntryResult::Stored);
        EXPECT_EQ(d.NorimenRangesWork[3].TopIndex, c.newTop);
        EXPECT_EQ(d.NorimenRangesWork[3].BottomIndex, c.newBottom);
        EXPECT_EQ(d.NorimenRanges[3].TopIndex, c.newTop);
        EXPECT_EQ(d.NorimenRanges[3].BottomIndex, c.newBottom);
    }
}

TEST(PointStore, DeletionShiftsTheCommittedCopyFromItsOwnValues)
{
    Design d;
    groundOf(d, 10);
    setRange(d.NorimenRangesWork[0], 2, 5); // being edited in the dialog
    setRange(d.NorimenRanges[0], 6, 9);     // what the layout search reads
    DeleteZahyouPoint(d, SectionLine::Ground, 3);
    EXPECT_EQ(d.NorimenRangesWork[0].TopIndex, 2);
    EXPECT_EQ(d.NorimenRangesWork[0].BottomIndex, 4);
    EXPECT_EQ(d.NorimenRanges[0].TopIndex, 5);
    EXPECT_EQ(d.NorimenRanges[0].BottomIndex, 8);
}

TEST(PointStore, DeletionMovesPointsAndCodesAndFreesTheLastSlot)
{
    Design d;
    setLine(d, SectionLine::Anchorage, {{1, 1}, {2, 2}, {3, 3}});
    d.TeityakuKeijyou[1] = 1;
    d.TeityakuKeijyou[2] = 3;
    ASSERT_EQ(DeleteZahyouPoint(d, SectionLine::Anchorage, 2), EntryResult::Stored);
    EXPECT_EQ(d.ZahyouCount[2], 2);
    EXPECT_EQ(d.ZahyouXY.at(2, 1), (ZahyouPoint{3, 3}));
    EXPECT_EQ(d.TeityakuKeijyou[1], 3);
    EXPECT_EQ(d.ZahyouXY.at(2, 2), ZahyouPoint{});
    EXPECT_EQ(DeleteZahyouPoint(d, SectionLine::Anchorage, 3), EntryResult::Ignored);
    // Three deletions at row 1 of a two-point line delete two.
    EXPECT_EQ(DeleteZahyouRows(d, SectionLine::Anchorage, 1, 3), 2);
    EXPECT_EQ(d.ZahyouCount[2], 0);
    // A point appended afterwards is straight whatever stood in its slot.
    EXPECT_EQ(AppendZahyouPoint(d, SectionLine::Anchorage, 9, 9), EntryResult::Stored);
    EXPECT_EQ(d.TeityakuKeijyou[0], 0);
}

TEST(PointStore, DuplicateCheckNamesTheSecondPointOfTheFirstPair)
{
    msg::ScriptedMessages script;
    Design d;
    setLine(d, 0, {{1, 1}, {1, 1}, {2, 2}, {2, 2}});
    EXPECT_EQ(CheckZahyouDuplicate(d, 0), 0);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, QStringLiteral("2番目の点が重複しています。"));
    EXPECT_EQ(script.calls()[0].icon(), msg::vbInformation);
    setLine(d, 0, {{1, 1}, {1, 1.0001}, {1, 1}});
    EXPECT_EQ(CheckZahyouDuplicate(d, 0), -1);
    EXPECT_EQ(script.calls().size(), 1u);
}

// A point of the ground or a stratum line whose distance X goes back is told at entry, naming
// the line, the row and both distances; the point stays as entered. Lines with shape codes
// are not held to it.
TEST(PointStore, APointThatGoesBackInXIsToldWithTheRule)
{
    struct Case {
        int16_t line;
        std::vector<ZahyouPoint> points;
        int row;
        const char* fault; // empty: in order
    };
    const Case cases[] = {
        {SectionLine::Ground, {{0, 10}, {10, 12}, {5, 14}}, 3, "地表面の3行目の距離 X 5.000 が前の点（2行目）の 10.000 より小さくなっています。"},
        {SectionLine::Ground, {{0, 10}, {30, 12}, {20, 14}}, 2, "地表面の2行目の距離 X 30.000 が次の点（3行目）の 20.000 より大きくなっています。"},
        {SectionLine::Ground, {{0, 10}, {10, 12}, {10, 14}, {20, 15}}, 3, ""}, // a vertical step
        {SectionLine::FirstStratum + 4, {{0, 5}, {-2.5, 6}}, 2, "地層線 ⑤の2行目の距離 X -2.500 が前の点（1行目）の 0.000 より小さくなっています。"},
        {SectionLine::Slip, {{0, 10}, {-5, 12}}, 2, ""},
        {SectionLine::Ground, {{0, 10}, {-5, 12}}, 1, "地表面の1行目の距離 X 0.000 が次の点（2行目）の -5.000 より大きくなっています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Design d;
        setLine(d, c.line, c.points);
        const QString text = XOrderMessage(d, c.line, c.row);
        if (*c.fault == 0) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            EXPECT_EQ(FirstXOrderFault(d, c.line), 0);
            continue;
        }
        EXPECT_EQ(text, QString::fromUtf8(c.fault) + QStringLiteral("\n地表面と地層線は、距離 X が左から右へ大きくなる順に入力して下さい。\n"
                                                                   "（後戻りする点があると、地層が正しく作られません。）"));
        EXPECT_NE(FirstXOrderFault(d, c.line), 0);
        EXPECT_EQ(d.ZahyouCount[static_cast<size_t>(c.line)], static_cast<int16_t>(c.points.size()));
    }
}

// What the sheet's note says after an entry: a closed stratum line (its last point its first)
// is told what it makes, whatever goes back in it; an open line that goes back is told the
// row's fault, or the line's first; a closed ground line and the other lines get no such note.
TEST(PointStore, TheNoteTellsWhatAClosedStratumLineMakes)
{
    const QString closed = QStringLiteral("地層線 ②は始点と終点が同じ点の閉じた線です。\n"
                                          "囲まれた部分（地表面より下）が一つの地層になります。\n"
                                          "地層認識の下端より下にある部分は地層にならず、そこを削孔するパターンは計算されません"
                                          "（下端を下げて「地層認識」すると地層になります）。");
    const std::vector<ZahyouPoint> lens{{120, 240}, {135, 240}, {135, 245}, {120, 245}, {120, 240}};
    const std::vector<ZahyouPoint> hook{{120, 240}, {135, 240}, {135, 245}, {120, 245}};
    struct Case {
        const char* what;
        int16_t line;
        std::vector<ZahyouPoint> points;
        int row;
        QString note;
    };
    Design forHook;
    setLine(forHook, SectionLine::FirstStratum + 1, hook);
    Design forGround;
    setLine(forGround, SectionLine::Ground, lens);
    const Case cases[] = {
        {"the lens closed, its last row", SectionLine::FirstStratum + 1, lens, 5, closed},
        {"the lens closed, as a whole", SectionLine::FirstStratum + 1, lens, 0, closed},
        {"the lens closed, the row that goes back", SectionLine::FirstStratum + 1, lens, 4, closed},
        {"the lens not closed yet", SectionLine::FirstStratum + 1, hook, 4,
         XOrderMessage(forHook, SectionLine::FirstStratum + 1, 4)},
        {"the hook as a whole", SectionLine::FirstStratum + 1, hook, 0,
         XOrderMessage(forHook, SectionLine::FirstStratum + 1, 4)},
        {"a ground line closed", SectionLine::Ground, lens, 4, XOrderMessage(forGround, SectionLine::Ground, 4)},
        {"a line in order", SectionLine::FirstStratum, {{0, 1}, {5, 2}, {9, 1}}, 2, QString()},
        {"a slip surface that goes back", SectionLine::Slip, lens, 4, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Design d;
        setLine(d, c.line, c.points);
        EXPECT_EQ(LineEntryNote(d, c.line, c.row), c.note);
        EXPECT_EQ(ClosedStratumLine(d, c.line), c.note == closed);
    }
}

// The rows not taken are named by line and row with why each is not in its line; past ten
// rows the rest are counted.
TEST(PointStore, TheRowsNotTakenAreNamedWithWhyAndCountedPastTen)
{
    Design d;
    ResetDesignData(d);
    sectionlines::setLine(d, 0, {{0, 1}, {5, 2}});
    std::vector<section::UntakenRow> rows{{0, 5, true, true}, {1, 1, true, false}, {2, 2, false, true}};
    EXPECT_EQ(section::UntakenRowsList(d, rows), QStringLiteral("　地表面 5行目（3行目に座標がありません）\n"
                                                                "　すべり面 1行目（標高 Y がありません）\n"
                                                                "　定着地盤 2行目（距離 X がありません）"));
    for (int r = 10; r < 19; ++r)
        rows.push_back({0, r, true, true});
    const QString list = section::UntakenRowsList(d, rows);
    EXPECT_EQ(list.count(QLatin1Char('\n')), 10) << list.toStdString();
    EXPECT_TRUE(list.endsWith(QStringLiteral("\n　ほか2行"))) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral(" 17行目")));
    EXPECT_EQ(section::RowsTakenNote(0, {4, 5, 6}), QStringLiteral("地表面の4～6行目の座標は、前の行に座標が入ったため、線に取り込みました。"));
}
