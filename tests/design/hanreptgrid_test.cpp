// The reaction-body detail of a pattern without its window: the range list, the amounts, the
// checked range, the report texts and the reaction-body records filled from a range.
#include "design/hanrept.h"

#include "../engines/anchor/anchor_support.h"
#include "design/singlebody.h"

#include "engines/reaction/hanreportinfo.h"
#include "fakes/fakehancalc.h"
#include "fakes/recordingreport.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "reports/settihani.h"
#include "screenstandins.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

using namespace hanrept;

namespace {

// A design with two patterns; pattern 2 is the one shown. Pattern 1 is a decoy whose groups
// and result must never show.
struct Rig {
    Design d;
    DetailSource src;
    std::shared_ptr<Pavek16::FakeHanCalc> engine = std::make_shared<Pavek16::FakeHanCalc>();
    static constexpr int16_t kPattern = 2;

    explicit Rig(int16_t kind = 1)
    {
        engine->setType(kind);
        d.HanEngine = engine;
        d.HanInput.setHanTypeIndex(static_cast<int16_t>(kind - 1));
        d.HanInput.setHanName(QStringLiteral("現場打コンクリートのり枠工"));
        d.CostSettings.setMaintenanceOn(-1);
        d.Results.KekkaList.assign(2, KekkaRecord());
        GroupRowEntry none;
        none.fill(-1);
        d.Results.GroupRowTable.assign(2, none);
        d.Results.GroupRowTable[0].fill(7); // the decoy has anchors everywhere
        KekkaRecord& k = d.Results.KekkaList[1];
        k.setHorizontalSpacing(2.5f);
        k.setVerticalSpacing(3.0f);
        k.setTd(412.25f);
        k.setInclination(35.0f);
        k.setDrillDiameter(135);
        d.AncRecords.assign(501, AncTendonResult());
        d.AncHanRecords.assign(501, AncTendonResult());
        d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
    }

    // Range r (1 to 10) with `rows` anchor rows and its group's amounts.
    Pavek16::HanGroupRecord& range(int r, int16_t rows, std::vector<int32_t> perRow, int32_t han, int32_t maint)
    {
        d.Results.GroupRowTable[kPattern - 1][static_cast<size_t>(r) - 1] = rows;
        Pavek16::HanGroupRecord& g = src.HanGroups[static_cast<size_t>(r) - 1];
        g.Members = std::move(perRow);
        g.setScreenValues(kHanCost, han);
        g.setScreenValues(kMaintCost, maint);
        return g;
    }
};

// Ranges 1 and 2 with anchors, 3 to 10 at -1; range 2 has a single anchor row.
void twoFrameRanges(Rig& r)
{
    Pavek16::HanGroupRecord& g1 = r.range(1, 3, {100000, 120000, 130000}, 1234567, 5000);
    g1.setLength1(1.5);
    g1.setLength2(0.75);
    g1.setSectionYoko(300);
    g1.setSectionTate(300);
    g1.setSpec1Name(QStringLiteral("D13"));
    g1.setSpec1No(2);
    r.src.FaceAngles[0] = 45.0;
    r.src.AttachAngles[0] = 60.25;
    Pavek16::HanGroupRecord& g2 = r.range(2, 1, {200000}, 800000, 2500);
    g2.setLength1(2.0);
    g2.setLength2(1.0);
    g2.setSectionYoko(400);
    g2.setSectionTate(500);
    g2.setSpec1Name(QStringLiteral("D16"));
    g2.setSpec1No(3);
    g2.setSpec2Name(QStringLiteral("D10"));
    g2.setSpec2No(150);
    r.src.FaceAngles[1] = 33.69;
    r.src.AttachAngles[1] = 21.31;
    r.src.HanGroupCount = 9999;
}

std::vector<QString> rowTexts(const DetailGrid& g, int row)
{
    std::vector<QString> out;
    for (int col = 1; col <= kColumns; ++col)
        out.push_back(g.text(col, row));
    return out;
}

std::vector<QString> texts(std::initializer_list<const char*> list)
{
    std::vector<QString> out;
    for (const char* s : list)
        out.push_back(QString::fromUtf8(s));
    return out;
}

} // namespace

TEST(HanReptGrid, LayoutByTheReactionBodyKind)
{
    const std::pair<int16_t, int16_t> cases[] = {{1, 1}, {2, 1}, {5, 1}, {3, 2}, {4, 2}, {6, 4},
                                                  {7, 3}, {8, 3}, {23, 3}, {0, 3}, {-1, 3}};
    for (const auto& [kind, layout] : cases)
        EXPECT_EQ(LayoutCode(kind), layout) << kind;
}

TEST(HanReptGrid, Amounts)
{
    const int32_t big = 2000000000;
    struct Case {
        std::vector<int32_t> list;
        int first, last;
        int32_t sum;
    };
    const Case sums[] = {
        {{100, 200, 300}, 0, 2, 600},
        {{100, 200, 300}, 1, 1, 200},
        {{100, 200}, 1, 0, 0},                // first > last
        {{}, 0, -1, 0},                       // no rows
        {{100, 200}, 0, 2, kNoAmount},        // last beyond the list
        {{}, 0, 0, kNoAmount},
        {{100, 200}, -1, 1, kNoAmount},       // first below it
        {{100, kNoAmount, 300}, 0, 2, kNoAmount},
        {{big, big}, 0, 1, kNoAmount},        // does not fit 32 bits: no wrap-around
        {{-big, -big}, 0, 1, kNoAmount},
        {{big, 147483647}, 0, 1, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : sums)
        EXPECT_EQ(SumAmounts(c.list, c.first, c.last), c.sum) << c.first << ".." << c.last;

    EXPECT_EQ(AddAmount(5, 7), 12);
    EXPECT_EQ(AddAmount(kNoAmount, 7), kNoAmount);
    EXPECT_EQ(AddAmount(5, kNoAmount), kNoAmount);
    EXPECT_EQ(AddAmount(big, big), kNoAmount);
    EXPECT_EQ(AmountText(kNoAmount), QString());
    EXPECT_EQ(AmountText(0), QStringLiteral("0"));
    EXPECT_EQ(AmountText(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(AmountText(-25), QStringLiteral("-25"));
}

// Ranges 1 and 2 filled, 3 to 10 at -1: rows 1 and 2 show their ranges, the others stay empty
// and the total row adds rows 1 and 2; its maintenance total is the pattern's figure.
TEST(HanReptGrid, AFramePatternRangeByRange)
{
    Rig r(1);
    twoFrameRanges(r);
    Detail detail(r.d, r.src);
    detail.Load(Rig::kPattern);

    EXPECT_EQ(detail.caption(), QStringLiteral("(現場打コンクリートのり枠工)反力体設置範囲別詳細　"));
    EXPECT_EQ(detail.layout(), 1);
    const DetailGrid& g = detail.grid();
    EXPECT_EQ(rowTexts(g, 1), texts({"1", "1", "2", "1.50", "0.75", "300", "300", "D13", "2", "-", "-", "45.0", "60.3",
                                     "350,000", "1,234,567", "5,000", "1,589,567"}));
    EXPECT_EQ(rowTexts(g, 2), texts({"", "2", "0", "2.00", "1.00", "400", "500", "D16", "3", "D10", "150", "33.7",
                                     "21.3", "200,000", "800,000", "2,500", "1,002,500"}));
    for (int row = 3; row <= kRangeRows; ++row)
        EXPECT_EQ(rowTexts(g, row), std::vector<QString>(kColumns)) << row;
    EXPECT_EQ(rowTexts(g, kTotalRow), texts({"合 計   ", "", "", "", "", "", "", "", "", "", "", "", "", "550,000",
                                             "2,034,567", "9,999", "2,594,566"}));
    // The anchor cost and the total of each range are kept with its group.
    EXPECT_EQ(r.src.HanGroups[0].ScreenValues(kAncCost), 350000);
    EXPECT_EQ(r.src.HanGroups[0].ScreenValues(kTotalCost), 1589567);
    EXPECT_EQ(r.src.HanGroups[1].ScreenValues(kTotalCost), 1002500);

    // The boxes of the pattern's result, the limit hidden, row 1 checked.
    const BoxTexts b = detail.boxTexts();
    EXPECT_EQ(b.SuiheiKankaku, QStringLiteral("2.50"));
    EXPECT_EQ(b.TateKankaku, QStringLiteral("3.00"));
    EXPECT_EQ(b.AncTd, QStringLiteral("412.3"));
    EXPECT_EQ(b.Keikaku, QStringLiteral("35.0"));
    EXPECT_FALSE(detail.showLimit());
    EXPECT_FALSE(detail.show45());
    EXPECT_EQ(detail.checkedRow(), 1);
}

// A range without anchors between two with anchors keeps its row empty; the next range shows
// its own group under its own number. A range whose entry is neither above 0 nor -1 is left
// alone.
TEST(HanReptGrid, AnEmptyRangeShiftsNothing)
{
    Rig r(1);
    twoFrameRanges(r);
    // Range 2 without anchors, range 3 with two rows; range 4 has the entry 0.
    r.d.Results.GroupRowTable[Rig::kPattern - 1][1] = -1;
    Pavek16::HanGroupRecord& g3 = r.range(3, 2, {50000, 60000}, 700000, 1000);
    g3.setLength1(3.25);
    g3.setSpec1Name(QStringLiteral("D19"));
    r.src.FaceAngles[2] = 50.0;
    r.src.AttachAngles[2] = 15.0;
    r.d.Results.GroupRowTable[Rig::kPattern - 1][3] = 0;
    r.src.HanGroups[3].setSpec1Name(QStringLiteral("never shown"));
    Detail detail(r.d, r.src);
    detail.Load(Rig::kPattern);
    const DetailGrid& g = detail.grid();

    EXPECT_EQ(rowTexts(g, 2), std::vector<QString>(kColumns));
    EXPECT_EQ(g.text(kRangeCol, 3), QStringLiteral("3"));
    EXPECT_EQ(g.text(kSpanCol, 3), QStringLiteral("1"));
    EXPECT_EQ(g.text(4, 3), QStringLiteral("3.25"));
    EXPECT_EQ(g.text(8, 3), QStringLiteral("D19"));
    EXPECT_EQ(g.text(kSlopeCol, 3), QStringLiteral("50.0"));
    EXPECT_EQ(g.text(kAncCostCol, 3), QStringLiteral("110,000"));
    EXPECT_EQ(rowTexts(g, 4), std::vector<QString>(kColumns));
    EXPECT_EQ(g.text(kAncCostCol, kTotalRow), QStringLiteral("460,000"));
    EXPECT_EQ(g.text(kHanCostCol, kTotalRow), QStringLiteral("1,934,567"));
}

// One per-row anchor cost that cannot be computed empties the range's anchor cost and total and
// the total row's; the reaction-body costs still add up. A sum beyond 32 bits does the same.
TEST(HanReptGrid, AmountsThatCannotBeComputed)
{
    struct Case {
        const char* what;
        std::vector<int32_t> perRow;
    };
    const Case cases[] = {
        {"a row without a cost", {200000, kNoAmount}},
        {"a sum beyond 32 bits", {2000000000, 2000000000}},
        {"fewer costs than rows", {200000}},
    };
    for (const Case& c : cases) {
        Rig r(1);
        twoFrameRanges(r);
        r.range(2, 2, c.perRow, 800000, 2500);
        Detail detail(r.d, r.src);
        detail.Load(Rig::kPattern);
        const DetailGrid& g = detail.grid();
        EXPECT_EQ(g.text(kAncCostCol, 2), QString()) << c.what;
        EXPECT_EQ(g.text(kHanCostCol, 2), QStringLiteral("800,000")) << c.what;
        EXPECT_EQ(g.text(kTotalCostCol, 2), QString()) << c.what;
        EXPECT_EQ(g.text(kAncCostCol, kTotalRow), QString()) << c.what;
        EXPECT_EQ(g.text(kHanCostCol, kTotalRow), QStringLiteral("2,034,567")) << c.what;
        EXPECT_EQ(g.text(kTotalCostCol, kTotalRow), QString()) << c.what;
        EXPECT_EQ(r.src.HanGroups[1].ScreenValues(kAncCost), kNoAmount) << c.what;
        EXPECT_EQ(r.src.HanGroups[1].ScreenValues(kTotalCost), kNoAmount) << c.what;
    }
}

TEST(HanReptGrid, WithoutMaintenanceCosts)
{
    Rig r(1);
    twoFrameRanges(r);
    r.d.CostSettings.setMaintenanceOn(0);
    Detail detail(r.d, r.src);
    detail.Load(Rig::kPattern);
    const DetailGrid& g = detail.grid();
    EXPECT_TRUE(g.column(kMaintCostCol).hidden);
    EXPECT_EQ(g.column(kMaintCostCol).kind, CellKind::Text);
    EXPECT_EQ(g.column(kAncCostCol).width, 10.5);
    EXPECT_EQ(g.text(kMaintCostCol, 1), QStringLiteral("-"));
    EXPECT_EQ(g.text(kMaintCostCol, kTotalRow), QStringLiteral("-"));
    EXPECT_EQ(g.text(kTotalCostCol, 1), QStringLiteral("1,584,567"));
    EXPECT_EQ(g.text(kTotalCostCol, 2), QStringLiteral("1,000,000"));
    EXPECT_EQ(g.text(kTotalCostCol, kTotalRow), QStringLiteral("2,584,567"));
}

// The columns of each layout: captions, hidden columns and what the dimension cells show.
TEST(HanReptGrid, ColumnsOfEachLayout)
{
    struct Case {
        int16_t kind;
        std::vector<int> hidden;
        double spanWidth;
        const char* caption4;
        std::vector<QString> cells4to9;
    };
    const Case cases[] = {
        {1, {}, 5.38, "上張出し長\n(m)", texts({"1.20", "0.30", "250", "350", "D13", "4"})},
        {3, {}, 5.38, "縦長\n(m)", texts({"1.20", "0.30", "250", "350", "D13", "4"})},
        // RC pressure plates: the plate side (m), its thickness held in mm shown in m, the base
        // plate's side and thickness in mm.
        {6, {10, 11}, 6.7, "RC受圧板\n辺長(m)", texts({"1.250", "0.350", "1200", "300", "D13", "4"})},
        // Bought products: lengths of 0 show nothing, the product name in column 6.
        {7, {7, 8, 9, 10, 11}, 7, "縦長\n(m)", texts({"1.20", "", "ＫＰ－２０", "", "", ""})},
    };
    for (const Case& c : cases) {
        Rig r(c.kind);
        Pavek16::HanGroupRecord& g = r.range(1, 2, {1, 2}, 3, 4);
        g.setLength1(1.2);
        g.setLength2(c.kind == 7 ? 0.0 : 0.3);
        g.setSectionYoko(c.kind == 6 ? 1.25f : 250.0f);
        g.setSectionTate(350);
        g.setSpec1Name(QStringLiteral("D13"));
        g.setSpec1No(4);
        g.setProductName(QStringLiteral("ＫＰ－２０"));
        Detail detail(r.d, r.src);
        detail.Load(Rig::kPattern);
        const DetailGrid& grid = detail.grid();
        for (int col = 1; col <= kColumns; ++col) {
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), col) != c.hidden.end();
            EXPECT_EQ(grid.column(col).hidden, hidden) << c.kind << " column " << col;
        }
        EXPECT_EQ(grid.column(kSpanCol).width, c.spanWidth) << c.kind;
        EXPECT_EQ(grid.headerText(4, 1), QString::fromUtf8(c.caption4)) << c.kind;
        EXPECT_EQ(grid.headerText(4, 2), QString::fromUtf8(c.caption4)) << c.kind;
        std::vector<QString> cells;
        for (int col = 4; col <= 9; ++col)
            cells.push_back(grid.text(col, 1));
        EXPECT_EQ(cells, c.cells4to9) << c.kind;
        EXPECT_EQ(grid.headerText(15, 1), QStringLiteral("概算工事費（円／延長10m当り）")) << c.kind;
        EXPECT_EQ(grid.headerText(14, 2), QStringLiteral("アンカー ")) << c.kind;
    }
}

// One box at a time; clicking the ticked box leaves none, and the first ticked row is found.
TEST(HanReptGrid, CheckBoxes)
{
    Rig r(1);
    twoFrameRanges(r);
    Detail detail(r.d, r.src);
    detail.Load(Rig::kPattern);
    auto ticked = [&] {
        std::vector<int> rows;
        for (int row = 1; row <= kRangeRows; ++row)
            if (detail.grid().text(kCheckCol, row) == QStringLiteral("1"))
                rows.push_back(row);
        return rows;
    };
    EXPECT_EQ(ticked(), std::vector<int>{1});
    detail.CheckClicked(2, true);
    EXPECT_EQ(ticked(), std::vector<int>{2});
    EXPECT_EQ(detail.checkedRow(), 2);
    detail.CheckClicked(2, false);
    EXPECT_EQ(ticked(), std::vector<int>{});
    EXPECT_EQ(detail.FindCheckedRow(), 0);
    detail.CheckClicked(5, true);
    EXPECT_EQ(detail.FindCheckedRow(), -1);
    EXPECT_EQ(detail.checkedRow(), 5);
}

// The two choice checks, in order, each with its own message; nothing is printed or handed
// over after them.
TEST(HanReptGrid, ChoiceChecks)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> clicks;
        bool handOver;
        QString message;
    };
    const Case cases[] = {
        {"a row beyond the last range", {{4, true}}, false, OutOfRangeMessage()},
        {"a row beyond the last range", {{4, true}}, true, OutOfRangeMessage()},
        {"the only check cleared", {{1, false}}, true, NothingCheckedMessage()},
        {"the only check cleared", {{1, false}}, false, NothingCheckedMessage()},
    };
    for (const Case& c : cases) {
        Rig r(1);
        twoFrameRanges(r);
        int printed = 0;
        standins::CancellingHanScreens screens;
        screens.reports = [&](const HanDesignRecord&, const QString&, const Pavek16::HanReportInfo&) { ++printed; };
        standins::Installed<Pavek16::HanScreens> installed(screens, Pavek16::setHanScreens);
        std::array<int16_t, 2> flags{};
        Detail detail(r.d, r.src);
        detail.SaiyouFlag = &flags;
        detail.Load(Rig::kPattern);
        for (const auto& [row, tick] : c.clicks)
            detail.CheckClicked(row, tick);
        const QByteArray before = r.d.HanInput.bytes();
        msg::ScriptedMessages messages;
        messages.queue(msg::vbYes);
        EXPECT_FALSE(c.handOver ? detail.Command4() : detail.CmdHanReportOut()) << c.what;
        ASSERT_EQ(messages.calls().size(), 1u) << c.what;
        EXPECT_EQ(messages.calls()[0].text, c.message) << c.what;
        EXPECT_EQ(messages.calls()[0].title, QStringLiteral("選択エラー")) << c.what;
        EXPECT_EQ(messages.calls()[0].style, msg::vbOKOnly + msg::vbExclamation) << c.what;
        EXPECT_EQ(printed, 0) << c.what;
        EXPECT_EQ(r.d.HanInput.bytes(), before) << c.what;
        EXPECT_EQ(flags[1], 0) << c.what;
    }
    EXPECT_EQ(OutOfRangeMessage(), QStringLiteral("選択したチェックは範囲外です。指定し直してください。"));
    EXPECT_EQ(NothingCheckedMessage(), QStringLiteral("選択対象がチェックされていません。1つ選択してください。"));
}

// The report texts: the boxes, the flags, the rows and the totals. A later list of another
// layout leaves the fields it does not write as they were.
TEST(HanReptGrid, ReportStrings)
{
    Rig r(1);
    twoFrameRanges(r);
    r.d.AttachAngleLimitOn = -1;
    r.d.AttachAngleLimit = 12.25;
    Detail frames(r.d, r.src);
    frames.Load(Rig::kPattern);
    EXPECT_TRUE(frames.showLimit());
    HanReptReportText s;
    s.RangeText[3].Kikaku = QStringLiteral("untouched");
    frames.FillReportStrings(s);
    EXPECT_EQ(s.Title, QStringLiteral("(現場打コンクリートのり枠工)"));
    EXPECT_EQ(s.SuiheiKankaku, QStringLiteral("2.50"));
    EXPECT_EQ(s.TateKankaku, QStringLiteral("3.00"));
    EXPECT_EQ(s.Td, QStringLiteral("412.3"));
    EXPECT_EQ(s.Kakudo, QStringLiteral("35.0"));
    EXPECT_EQ(s.SemiSquerOn, 0);
    EXPECT_EQ(s.ToritukeSeigenOn, -1);
    EXPECT_EQ(s.ToritukeSeigenText, QStringLiteral("12.3"));
    HanReptRangeText row1;
    row1.TateSpan = QStringLiteral("2");
    row1.Haridasi = {QStringLiteral("1.50"), QStringLiteral("0.75")};
    row1.HariHaba = QStringLiteral("300");
    row1.BuzaiTaka = QStringLiteral("300");
    row1.SyuTekkin = QStringLiteral("D13");
    row1.Honsuu = QStringLiteral("2");
    row1.Stirrup = QStringLiteral("-");
    row1.StirrupKankaku = QStringLiteral("-");
    row1.NoriKoubai = QStringLiteral("45.0");
    row1.ToritukeKaku = QStringLiteral("60.3");
    row1.AncKingaku = QStringLiteral("350,000");
    row1.HanKingaku = QStringLiteral("1,234,567");
    row1.IjiKingaku = QStringLiteral("5,000");
    row1.Goukei = QStringLiteral("1,589,567");
    EXPECT_EQ(s.RangeText[0], row1);
    EXPECT_EQ(s.RangeText[1].StirrupKankaku, QStringLiteral("150"));
    HanReptRangeText untouched;
    untouched.Kikaku = QStringLiteral("untouched");
    EXPECT_EQ(s.RangeText[3], untouched) << "a range without anchors: empty, the other kind's text kept";
    EXPECT_EQ(s.TotalAncKingaku, QStringLiteral("550,000"));
    EXPECT_EQ(s.TotalHanKingaku, QStringLiteral("2,034,567"));
    EXPECT_EQ(s.TotalIjiKingaku, QStringLiteral("9,999"));
    EXPECT_EQ(s.TotalGoukei, QStringLiteral("2,594,566"));

    // The same pattern shown with a bought product (the 45° note on, the limit off).
    r.engine->setType(7);
    r.d.NijiConditions.SemiSquare45 = -1;
    r.d.AttachAngleLimitOn = 0;
    r.src.HanGroups[0].setProductName(QStringLiteral("ＫＰ－２０"));
    Detail products(r.d, r.src);
    products.Load(Rig::kPattern);
    EXPECT_TRUE(products.show45());
    EXPECT_FALSE(products.showLimit());
    products.FillReportStrings(s);
    EXPECT_EQ(s.SemiSquerOn, -1);
    EXPECT_EQ(s.ToritukeSeigenOn, 0);
    EXPECT_EQ(s.RangeText[0].Kikaku, QStringLiteral("ＫＰ－２０"));
    EXPECT_EQ(s.RangeText[0].TateYoko.first, QStringLiteral("1.50"));
    EXPECT_EQ(s.RangeText[0].Haridasi, std::make_pair(QStringLiteral("1.50"), QStringLiteral("0.75")))
        << "kept from the frame list";
    EXPECT_EQ(s.RangeText[0].HariHaba, QStringLiteral("300")) << "kept from the frame list";
    EXPECT_EQ(s.RangeText[0].BuzaiTaka, QString());
}

// Ranges 1, 2 and 4 carry anchors and range 3 none: the report texts hold all three under
// their own numbers, range 3 with an empty span, and the range costs, as texts and as
// printed, add up to the totals the window shows.
TEST(HanReptGrid, ReportStringsKeepEveryRangeAndAddUpToTheTotals)
{
    for (const int16_t maintenance : {int16_t(-1), int16_t(0)}) {
        Rig r(1);
        r.d.CostSettings.setMaintenanceOn(maintenance);
        r.range(1, 2, {100000, 110000}, 300000, 4000);
        r.range(2, 3, {50000, 60000, 70000}, 450000, 6000);
        r.range(4, 2, {90000, 95000}, 250000, 5000);
        r.src.HanGroupCount = maintenance == -1 ? 15000 : 0;
        Detail detail(r.d, r.src);
        detail.Load(Rig::kPattern);
        HanReptReportText s;
        detail.FillReportStrings(s);
        EXPECT_EQ(s.RangeText[0].TateSpan, QStringLiteral("1"));
        EXPECT_EQ(s.RangeText[1].TateSpan, QStringLiteral("2"));
        EXPECT_EQ(s.RangeText[2].TateSpan, QString());
        EXPECT_EQ(s.RangeText[3].TateSpan, QStringLiteral("1"));
        EXPECT_EQ(s.RangeText[3].AncKingaku, QStringLiteral("185,000"));
        for (size_t i = 4; i < s.RangeText.size(); ++i)
            EXPECT_TRUE(s.RangeText[i].TateSpan.isEmpty()) << i + 1;

        auto sum = [&](QString HanReptRangeText::*field) {
            double total = 0;
            for (const HanReptRangeText& t : s.RangeText)
                if (!t.TateSpan.isEmpty())
                    total += vb::CDbl(t.*field);
            return total;
        };
        EXPECT_EQ(sum(&HanReptRangeText::AncKingaku), vb::CDbl(s.TotalAncKingaku));
        EXPECT_EQ(sum(&HanReptRangeText::HanKingaku), vb::CDbl(s.TotalHanKingaku));
        EXPECT_EQ(sum(&HanReptRangeText::Goukei), vb::CDbl(s.TotalGoukei));
        if (maintenance == -1) {
            EXPECT_EQ(sum(&HanReptRangeText::IjiKingaku), vb::CDbl(s.TotalIjiKingaku));
        } else {
            EXPECT_EQ(s.RangeText[3].IjiKingaku, QStringLiteral("-"));
            EXPECT_EQ(s.TotalIjiKingaku, QStringLiteral("-"));
        }

        // Printed: range 4 is on the page, and the range costs printed add up to the totals
        // the window shows.
        testsupport::RecordingReport page;
        int16_t kind = detail.layout();
        reports::PrintSettiHani(page, s, r.d.CostSettings.maintenanceOn(), kind);
        auto printed = [&](const QString& field) {
            const QStringList set = page.callsStartingWith(QStringLiteral("Field ") + field + QLatin1Char('='));
            return set.size() == 1 ? set[0].section(QLatin1Char('='), 1) : QString();
        };
        EXPECT_EQ(printed(QStringLiteral("縦スパン数4")), QStringLiteral("1"));
        EXPECT_TRUE(page.callsStartingWith(QStringLiteral("Field 縦スパン数3=")).isEmpty());
        for (const int col : {kAncCostCol, kHanCostCol, kTotalCostCol}) {
            const QString base = col == kAncCostCol   ? QStringLiteral("アンカー概算工費")
                                 : col == kHanCostCol ? QStringLiteral("反力体概算工費")
                                                      : QStringLiteral("概算工費合計");
            double ranges = 0;
            for (int i = 1; i <= kRangeRows; ++i)
                if (const QString t = printed(base + QString::number(i)); !t.isEmpty())
                    ranges += vb::CDbl(t);
            EXPECT_EQ(ranges, vb::CDbl(detail.grid().text(col, kTotalRow))) << base.toStdString();
            EXPECT_EQ(printed(base + QStringLiteral("11")), detail.grid().text(col, kTotalRow));
        }
    }
}

// A value the engines leave unset, or an amount that cannot be computed, reaches the report
// as an empty text and never as the marker's figure.
TEST(HanReptGrid, NeitherTheWindowNorTheReportStringsShowAnUnsetMarker)
{
    Rig r(1);
    Pavek16::HanGroupRecord& g = r.range(1, 2, {100000, kNoAmount}, 300000, 4000);
    g.setLength1(vb::kUnsetSingle);
    g.setLength2(0.5);
    g.setSpec1Name(QStringLiteral("D13"));
    g.setSpec1No(vb::kUnsetInt);
    r.src.FaceAngles[0] = vb::kUnsetDouble;
    r.src.AttachAngles[0] = 30.0;
    r.src.HanGroupCount = 4000;
    Detail detail(r.d, r.src);
    detail.Load(Rig::kPattern);
    HanReptReportText s;
    detail.FillReportStrings(s);
    const HanReptRangeText& t = s.RangeText[0];
    EXPECT_EQ(t.TateSpan, QStringLiteral("1"));
    EXPECT_EQ(t.Haridasi.first, QString());
    EXPECT_EQ(t.Haridasi.second, QStringLiteral("0.50"));
    EXPECT_EQ(t.Honsuu, QString());
    EXPECT_EQ(t.NoriKoubai, QString());
    EXPECT_EQ(t.ToritukeKaku, QStringLiteral("30.0"));
    EXPECT_EQ(t.AncKingaku, QString());
    EXPECT_EQ(t.HanKingaku, QStringLiteral("300,000"));
    EXPECT_EQ(t.Goukei, QString());
    EXPECT_EQ(s.TotalAncKingaku, QString());
    EXPECT_EQ(s.TotalGoukei, QString());
    EXPECT_EQ(s.TotalHanKingaku, QStringLiteral("300,000"));
    // The window shows the same: no marker in a cell, the set values as they were.
    EXPECT_EQ(detail.grid().text(4, 1), QString());
    EXPECT_EQ(detail.grid().text(5, 1), QStringLiteral("0.50"));
    EXPECT_EQ(detail.grid().text(9, 1), QString());
    EXPECT_EQ(detail.grid().text(kSlopeCol, 1), QString());
    EXPECT_EQ(detail.grid().text(kAttachCol, 1), QStringLiteral("30.0"));
}

// ---- the reaction-body records of a range ----

namespace {

void tendonOf(AncTendonResult& t, int16_t steel, int16_t method, int16_t standard, int16_t number, int16_t plate)
{
    t.setSteelCode(steel);
    t.setMethodCode(method);
    t.setStandardCode(standard);
    t.setTendonNumber(number);
    t.setPlateSide(plate);
}

// Range 2 of pattern 2 with a group whose every field the records take.
Pavek16::HanGroupRecord& recordRange(Rig& r)
{
    Pavek16::HanGroupRecord& g = r.range(2, 4, {1, 1, 1, 1}, 0, 0);
    g.setTateSpan(3);
    g.setYokoSpan(5);
    g.setLength1(1.5);
    g.setLength2(0.8);
    g.setSectionYoko(300);
    g.setSectionTate(400);
    g.setSpec1Name(QStringLiteral("D16"));
    g.setSpec1No(6);
    g.setSectionValues(0, 60);
    g.setSectionValues(1, vb::kUnsetSingle);
    g.setRebarValue1(4);
    g.setRebarValue2(5);
    g.setTatePitch(3.0);
    g.setYokoPitch(2.5);
    g.setHaridashiLeftValue(0.6);
    g.setHaridashiRightValue(0.7);
    return g;
}

} // namespace

// The offsets the engine reads, by kind and mode.
TEST(HanReptRecords, OffsetsByKind)
{
    struct Case {
        int16_t kind;
        int16_t mode;
        int16_t halfPitch;
        std::array<float, 4> rows34; // A(3,1), A(3,2), A(4,1), A(4,2)
        float boxOut;                 // C(1,3)
        int16_t virtualBeam[2];       // +104, +1088
        bool sectioned;               // kinds up to 5: E, +334, the section objects
    };
    const Case cases[] = {
        {1, 1, 0, {1.5f, 0.6f, 0.8f, 0.7f}, 120, {0, 0}, true},
        {1, 0, 1, {0.7f, 0.6f, 0.7f, 0.6f}, 120, {0, 0}, true},
        {3, 1, 0, {0.75f, 0.4f, 0.75f, 0.4f}, 80, {3, 9}, true},
        {6, 1, 0, {0, 0, 0, 0}, 0, {0, 0}, false},
        {8, 1, 0, {0, 0, 0, 0}, 0, {0, 0}, false},
    };
    for (const Case& c : cases) {
        Rig r(c.kind);
        recordRange(r);
        r.d.HanInput.setHalfPitchOverhang(c.halfPitch);
        r.d.HanInput.setHanTypeIndex(2); // a product index of the program's own types
        r.d.FrameConditions.BoxOutD1 = 120;
        r.d.PlateConditions.BoxOutD1 = 80;
        r.d.PlateConditions.KasouhariType = 3;
        r.d.PlateConditions.KasouhariLimit = 9;
        r.d.TekkinLengthType = {10, 11, 12, 13, 14};
        r.d.HanSectionObjects.SeinouKeisuu = Pavek16::SeinouKeisuu::NewDefault();
        r.d.HanSectionObjects.SeinouKeisuu->setDesignStrength(27.5f);
        r.d.HanSectionObjects.Uragome = std::make_shared<Pavek16::Uragome>();
        tendonOf(r.d.AncRecords[Rig::kPattern], 1, 8, 2, 7, 220);
        HanDesignRecord& h = r.d.HanInput;
        HanAuxRecord& aux = r.d.HanAuxInput;
        h.setTakenSpans(9);
        h.setClearedValueC(9);
        Pavek16::HanInputSet set;
        ASSERT_TRUE(FillHanRecords(r.d, r.src, Rig::kPattern, h, aux, 1, set, c.mode)) << c.kind;
        const std::string k = "kind " + std::to_string(c.kind) + " mode " + std::to_string(c.mode);

        EXPECT_EQ(h.td(), 412.25f) << k;
        // A, 5 × 2 at +220, column after column.
        EXPECT_EQ(h.geometry(1, 1), 3) << k;
        EXPECT_EQ(h.geometry(1, 2), 5) << k;
        EXPECT_EQ(h.geometry(2, 1), 3.0f) << k;
        EXPECT_EQ(h.geometry(2, 2), 2.5f) << k;
        EXPECT_EQ(h.geometry(3, 1), c.rows34[0]) << k;
        EXPECT_EQ(h.geometry(3, 2), c.rows34[1]) << k;
        EXPECT_EQ(h.geometry(4, 1), c.rows34[2]) << k;
        EXPECT_EQ(h.geometry(4, 2), c.rows34[3]) << k;
        // B, 6 × 2 at +264.
        EXPECT_EQ(h.rebarTable(1, 1), 300) << k;
        EXPECT_EQ(h.rebarTable(1, 2), 300) << k;
        EXPECT_EQ(h.rebarTable(2, 1), 400) << k;
        EXPECT_EQ(h.rebarTable(2, 2), 400) << k;
        EXPECT_EQ(h.rebarTable(3, 1), 4) << k;
        EXPECT_EQ(h.rebarTable(3, 2), 5) << k;
        // C, 1 × 5 at +312, and the values taken over.
        const float tendon = c.mode == 1 ? 220.0f : 0.0f;
        EXPECT_EQ(h.groupValue(1), tendon) << k;
        EXPECT_EQ(h.takenTendonValue(), tendon) << k;
        EXPECT_EQ(h.groupValue(2), c.boxOut) << k;
        EXPECT_EQ(h.takenSpans(), 0) << k;
        EXPECT_EQ(h.clearedValueA(), 0) << k;
        EXPECT_EQ(h.clearedValueB(), 0) << k;
        EXPECT_EQ(h.clearedValueC(), 0) << k;
        EXPECT_EQ(h.calcCount(), 2) << k; // steel 1, method 8
        EXPECT_EQ(h.kasouhariType(), c.virtualBeam[0]) << k;
        EXPECT_EQ(h.kasouhariLimit(), c.virtualBeam[1]) << k;
        // E, 2 × 2 at +336; the unset depth becomes 0.
        EXPECT_EQ(h.sectionValues(1, 1), c.sectioned ? 60.0f : 0.0f) << k;
        EXPECT_EQ(h.sectionValues(1, 2), c.sectioned ? 60.0f : 0.0f) << k;
        EXPECT_EQ(h.sectionValues(2, 1), 0) << k;
        EXPECT_EQ(h.tekkinLength(), c.sectioned ? 12 : 0) << k;
        EXPECT_EQ(set.SeinouKeisuu()->DesignStrength(), c.sectioned ? 27.5f : Pavek16::SeinouKeisuu::NewDefault()->DesignStrength())
            << k;
        EXPECT_EQ(set.Uragome(), r.d.HanSectionObjects.Uragome) << k;
        // The tendon in both groups of the second record.
        const int16_t tendonValues[6] = {1, 8, 2, 7, -1, -1};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(aux.groupValue(HanAuxRecord::kSlopeAnchorCopyGroup, i + 1), tendonValues[i]) << k << " " << i;
            EXPECT_EQ(aux.groupValue(HanAuxRecord::kSlopeAnchorGroup, i + 1), tendonValues[i]) << k << " " << i;
        }
    }
}

// The RC pressure plate goes as five texts, all empty when one of its four sizes is 0; the
// drilling diameter decides +406.
TEST(HanReptRecords, RcPlateTexts)
{
    struct Case {
        double baseThickness;
        double drill;
        std::array<const char*, 5> texts;
        int16_t largeDrill;
    };
    const Case cases[] = {
        {0.025, 135, {"1250", "350", "300", "25", "6"}, 1},
        {0.0, 90, {"", "", "", "", ""}, 0},
    };
    for (const Case& c : cases) {
        Rig r(6);
        Pavek16::HanGroupRecord& g = recordRange(r);
        g.setSectionYoko(1.25f);
        g.setSectionTate(350);
        g.setLength1(0.3);
        g.setLength2(c.baseThickness);
        r.d.Results.KekkaList[1].setDrillDiameter(c.drill);
        r.d.HanInput.setRcPlateSide(QStringLiteral("old"));
        Pavek16::HanInputSet set;
        ASSERT_TRUE(FillHanRecords(r.d, r.src, Rig::kPattern, r.d.HanInput, r.d.HanAuxInput, 1, set, 1));
        const HanDesignRecord& h = r.d.HanInput;
        const QString sent[5] = {h.rcPlateSide(), h.rcPlateThickness(), h.basePlateSide(), h.basePlateThickness(),
                                 h.rcPlateBars()};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(sent[i], QString::fromUtf8(c.texts[static_cast<size_t>(i)])) << c.baseThickness << " " << i;
        EXPECT_EQ(r.d.HanInput.largeDrill(), c.largeDrill) << c.drill;
    }
}

// The tendon of the records is the chosen pattern's own, not what the last engine run left.
TEST(HanReptRecords, ThePatternsOwnTendon)
{
    Rig r(1);
    recordRange(r);
    for (AncTendonResult& t : r.d.AncHanRecords)
        tendonOf(t, 2, 1, 0, 99, 999);
    tendonOf(r.d.AncRecords[Rig::kPattern - 1], 2, 1, 0, 98, 998);
    tendonOf(r.d.AncRecords[Rig::kPattern], 1, 15, 3, 12, 240);
    Pavek16::HanInputSet set;
    ASSERT_TRUE(FillHanRecords(r.d, r.src, Rig::kPattern, r.d.HanInput, r.d.HanAuxInput, 1, set, 1));
    EXPECT_EQ(r.d.HanAuxInput.groupValue(HanAuxRecord::kSlopeAnchorCopyGroup, 1), 1);
    EXPECT_EQ(r.d.HanAuxInput.groupValue(HanAuxRecord::kSlopeAnchorCopyGroup, 2), 15);
    EXPECT_EQ(r.d.HanAuxInput.groupValue(HanAuxRecord::kSlopeAnchorCopyGroup, 3), 3);
    EXPECT_EQ(r.d.HanAuxInput.groupValue(HanAuxRecord::kSlopeAnchorCopyGroup, 4), 12);
    EXPECT_EQ(r.d.HanInput.groupValue(1), 240.0f);
    EXPECT_EQ(r.d.HanInput.calcCount(), 3);
}

// A range without anchor rows, and a pattern or range that names nothing, fill nothing: no
// counts, lengths or sizes of an empty group reach the engine.
TEST(HanReptRecords, NothingFromARangeWithoutRows)
{
    struct Case {
        const char* what;
        int16_t pattern;
        int16_t k;
        int16_t rows;
    };
    const Case cases[] = {
        {"a range without anchors", Rig::kPattern, 1, -1},
        {"an entry of 0", Rig::kPattern, 1, 0},
        {"no such pattern", 3, 1, 4},
        {"pattern 0", 0, 1, 4},
        {"range index 10", Rig::kPattern, 10, 4},
        {"range index -1", Rig::kPattern, -1, 4},
    };
    for (const Case& c : cases) {
        Rig r(1);
        recordRange(r).setTateSpan(-2);
        r.d.Results.GroupRowTable[Rig::kPattern - 1][1] = c.rows;
        const HanDesignRecord before = r.d.HanInput;
        const HanAuxRecord auxBefore = r.d.HanAuxInput;
        Pavek16::HanInputSet set;
        EXPECT_FALSE(FillHanRecords(r.d, r.src, c.pattern, r.d.HanInput, r.d.HanAuxInput, c.k, set, 1)) << c.what;
        EXPECT_EQ(r.d.HanInput.bytes(), before.bytes()) << c.what;
        EXPECT_EQ(r.d.HanAuxInput.bytes(), auxBefore.bytes()) << c.what;
    }
}

// The hand-over: the question with its carriage return, then the records of the checked range,
// the project's section objects, the gradient and the adoption flag. No answer changes nothing.
TEST(HanReptRecords, HandOver)
{
    for (const int answer : {msg::vbYes, msg::vbNo}) {
        Rig r(1);
        recordRange(r);
        Pavek16::HanGroupRecord& g = r.src.HanGroups[1];
        g.Refs.DanmenCommonRef = std::make_shared<Pavek16::DanmenCommon>();
        g.Refs.DanmenCommonRef->setCommonValue1(42.0f);
        g.Refs.TekkinRangeRef = std::make_shared<Pavek16::TekkinRange>();
        g.Refs.TekkinRangeRef->setRebarValue1(7);
        g.Refs.StirrupRangeRef = std::make_shared<Pavek16::StirrupRange>();
        g.Refs.StirrupRangeRef->setStirrupValue2(125);
        HanSectionObjectSet& own = r.d.HanSectionObjects;
        own.DanmenCommon = std::make_shared<Pavek16::DanmenCommon>();
        own.TekkinRange = std::make_shared<Pavek16::TekkinRange>();
        own.StirrupRange = std::make_shared<Pavek16::StirrupRange>();
        own.SeinouKeisuu = Pavek16::SeinouKeisuu::NewDefault();
        tendonOf(r.d.AncRecords[Rig::kPattern], 1, 8, 2, 7, 220);
        // Range 2 on a 45° ground between points 1 and 2.
        r.d.ZahyouXY.at(0, 0) = {0, 0};
        r.d.ZahyouXY.at(0, 1) = {10, 10};
        r.d.ZahyouCount[0] = 2;
        r.d.NorimenRanges[1].BottomIndex = 1;
        r.d.NorimenRanges[1].TopIndex = 2;
        r.d.HanInput.setHanTypeIndex(0);
        std::array<int16_t, 2> flags{};
        Detail detail(r.d, r.src);
        detail.SaiyouFlag = &flags;
        detail.Load(Rig::kPattern);
        detail.CheckClicked(2, true);
        const QByteArray before = r.d.HanInput.bytes();
        msg::ScriptedMessages messages;
        messages.queue(answer);
        EXPECT_EQ(detail.Command4(), answer == msg::vbYes);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text,
                  QStringLiteral("今すぐ計算結果を閉じ、選択している条件で反力体の詳細計算を行いますか？\r"));
        EXPECT_EQ(messages.calls()[0].style, msg::vbYesNo + msg::vbInformation);
        EXPECT_EQ(messages.calls()[0].title, msg::appTitle());
        if (answer == msg::vbNo) {
            EXPECT_EQ(r.d.HanInput.bytes(), before);
            EXPECT_EQ(flags[1], 0);
            EXPECT_EQ(r.d.HanReportData->SlopeGradient, QString());
            EXPECT_EQ(own.DanmenCommon->CommonValue1(), Pavek16::kUnsetSingle);
            continue;
        }
        EXPECT_EQ(flags[1], -1);
        EXPECT_EQ(flags[0], 0);
        EXPECT_EQ(r.d.HanInput.groupValue(1), 0.0f) << "the hand-over takes no tendon value";
        EXPECT_EQ(r.d.HanInput.geometry(1, 1), 3.0f);
        EXPECT_EQ(r.d.HanReportData->SlopeGradient, QStringLiteral("1.00"));
        EXPECT_EQ(own.DanmenCommon->CommonValue1(), 42.0f);
        EXPECT_EQ(own.TekkinRange->RebarValue1(), 7);
        EXPECT_EQ(own.StirrupRange->StirrupValue2(), 125);
        EXPECT_NE(own.DanmenCommon, g.Refs.DanmenCommonRef) << "values copied, the object kept";
    }
}

// The engine's report of the checked range: the records in report mode, the cost settings
// handed over, the name by the kind and the range's gradient.
TEST(HanReptRecords, TheEnginesReport)
{
    struct Case {
        int16_t kind;
        const char* name;
    };
    const Case cases[] = {{1, "D16"}, {6, ""}, {7, "ＫＰ－２０"}};
    for (const Case& c : cases) {
        Rig r(c.kind);
        r.engine->SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
        Pavek16::HanGroupRecord& g = recordRange(r);
        g.setProductName(QStringLiteral("ＫＰ－２０"));
        tendonOf(r.d.AncRecords[Rig::kPattern], 1, 8, 2, 7, 220);
        r.d.CostSettings.setAnchorageMethod(1);
        r.d.ZahyouXY.at(0, 0) = {0, 0};
        r.d.ZahyouXY.at(0, 1) = {15, 10};
        r.d.ZahyouCount[0] = 2;
        r.d.NorimenRanges[1].BottomIndex = 1;
        r.d.NorimenRanges[1].TopIndex = 2;
        std::vector<QString> names;
        HanDesignRecord reported;
        standins::CancellingHanScreens screens;
        screens.reports = [&](const HanDesignRecord& record, const QString& name, const Pavek16::HanReportInfo& report) {
            names.push_back(name);
            reported = record;
            EXPECT_EQ(report.SlopeGradient, QStringLiteral("1.50"));
        };
        // A report only looks: the records it was made from go back as they were.
        const QByteArray han = r.d.HanInput.bytes();
        const QByteArray aux = r.d.HanAuxInput.bytes();
        standins::Installed<Pavek16::HanScreens> installed(screens, Pavek16::setHanScreens);
        Detail detail(r.d, r.src);
        detail.Load(Rig::kPattern);
        detail.CheckClicked(2, true);
        msg::ScriptedMessages messages;
        EXPECT_TRUE(detail.CmdHanReportOut()) << c.kind;
        EXPECT_TRUE(messages.calls().empty()) << c.kind;
        EXPECT_EQ(names, std::vector<QString>{QString::fromUtf8(c.name)}) << c.kind;
        ASSERT_TRUE(r.engine->GetChoiceObject()->hasChoice()) << c.kind;
        EXPECT_EQ(r.engine->GetChoiceObject()->settings().anchorageMethod(), 1) << c.kind;
        EXPECT_EQ(reported.groupValue(1), 220.0f) << c.kind;
        EXPECT_EQ(reported.td(), 412.25f) << c.kind;
        EXPECT_TRUE(r.d.HanInput.bytes() == han) << c.kind;
        EXPECT_TRUE(r.d.HanAuxInput.bytes() == aux) << c.kind;
        EXPECT_EQ(r.d.SlopeBodyAnchor.From, BodyAnchor::Road::None) << c.kind;
    }
}

// The range road's two reports of one body: 反力体報告書出力 prints the range's body headed with
// the pattern's anchor (its inclination though the search ranges hold several, its drilling
// diameter, the gradient of its own slope range), and after 反力体設定へ the main window's
// 反力体計算 heads the body it handed over the same way, from the anchor recorded with it.
TEST(HanReptRecords, TheRangesReportAndTheHandedOverBodyHaveOneHeading)
{
    Rig r(1);
    r.d.AncEngine = anchortest::makeEngine();
    r.engine->SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
    recordRange(r);
    tendonOf(r.d.AncRecords[Rig::kPattern], 1, 10, 1, 1, 220);
    r.d.AutoRangeAlpha = {15, 35, 5};
    // Range 2 on ground rising 10 m over 15 m (1 : 1.50), range 1 on 45° (1 : 1.00).
    r.d.ZahyouXY.at(0, 0) = {0, 0};
    r.d.ZahyouXY.at(0, 1) = {15, 10};
    r.d.ZahyouXY.at(0, 2) = {25, 20};
    r.d.ZahyouCount[0] = 3;
    r.d.NorimenRanges[1].BottomIndex = 1;
    r.d.NorimenRanges[1].TopIndex = 2;
    r.d.NorimenRanges[0].BottomIndex = 2;
    r.d.NorimenRanges[0].TopIndex = 3;
    std::vector<std::vector<QString>> printed;
    const auto fields = [](const Pavek16::HanReportInfo& h) {
        return std::vector<QString>{h.AncInfo, h.TendonSpec, h.Angle, h.DrillDiameter, h.SlopeGradient};
    };
    standins::CancellingHanScreens screens;
    screens.reports = [&](const HanDesignRecord&, const QString&, const Pavek16::HanReportInfo& report) {
        printed.push_back(fields(report));
    };
    standins::Installed<Pavek16::HanScreens> installed(screens, Pavek16::setHanScreens);
    std::array<int16_t, 2> flags{};
    Detail detail(r.d, r.src);
    detail.SaiyouFlag = &flags;
    detail.Load(Rig::kPattern);
    detail.CheckClicked(2, true);
    msg::ScriptedMessages messages;
    ASSERT_TRUE(detail.CmdHanReportOut());
    const std::vector<QString> expected{QStringLiteral("グラウンドアンカー工"), QStringLiteral("2S15.2"),
                                        QStringLiteral("35"), QStringLiteral("135"), QStringLiteral("1.50")};
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], expected);
    // The report only looked: no body or anchor stays recorded.
    EXPECT_EQ(r.d.SlopeBodyAnchor.From, BodyAnchor::Road::None);

    messages.queue(msg::vbYes);
    ASSERT_TRUE(detail.Command4());
    EXPECT_EQ(r.d.SlopeBodyAnchor.From, BodyAnchor::Road::Range);
    singlebody::MakeReportHeading(r.d);
    EXPECT_EQ(fields(*r.d.HanReportData), expected);
}
