// The automatic-design flow of the section screen and its result pane, headless: the screen
// and the windows above the section are scripted.
#include "autodesign/flow.h"

#include "links/sectionimport.h"
#include "links/tikeixml.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "ranges/norimenrecords.h"
#include "ranges/rangedraw.h"
#include "strata/recordlayers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace autodesign;

namespace {

// The screen's widgets as calls written to a log.
class ScriptScreen : public AutoDesignScreen {
public:
    std::vector<std::string> log;
    int16_t strataAnswer = -1;
    int16_t ashiba = 0;
    KekkaPane shown;
    int32_t barMax = -1, barValue = -1;

    void SelectZahyouTab(int16_t tab) override { log.push_back("tab " + std::to_string(tab)); }
    void SetZahyouPaneVisible(int16_t v) override { log.push_back(v ? "coordinates" : "results"); }
    void UncheckMouseInput() override { log.push_back("mouse off"); }
    void Form_EnabledCtrl(int16_t f) override { log.push_back(f ? "enable" : "disable"); }
    void SetProgressBarVisible(int16_t v) override { log.push_back(v ? "bar on" : "bar off"); }
    void SetProgress(int32_t m, int32_t v) override { barMax = m, barValue = v; }
    int16_t RecogniseStrata(int16_t) override
    {
        log.push_back("strata");
        return strataAnswer;
    }
    void RedrawSection() override { log.push_back("redraw"); }
    void OpenRangeDialog() override { log.push_back("range dialog"); }
    void SetBusyPointer(bool) override {}
    void DoEvents() override {}
    void PaneChanged(const KekkaPane& p) override { shown = p; }
    int16_t DrawAshibaFlag() const override { return ashiba; }
    int32_t LeftTwips() const override { return 1500; }
    int32_t TopTwips() const override { return 750; }
};

KekkaRecord result(const char* kind, const char* tendon, int16_t rows, float a, float alpha, int16_t status = 0)
{
    KekkaRecord r;
    r.setAnchorKind(QString::fromUtf8(kind));
    r.setTendonName(QString::fromUtf8(tendon));
    r.setRows(rows);
    r.setHorizontalSpacing(a);
    r.setInclination(alpha);
    r.setTd(250.5f);
    r.setStatus(status);
    return r;
}

void setLine(Design& d, int line, int points)
{
    for (int i = 0; i < points; ++i)
        d.ZahyouXY.at(line, i) = {double(i * 10), double(20 - i * 5)};
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(points);
}

// A section ready for the search: three lines and one complete slope range.
struct Ready {
    Design d;
    ScriptScreen screen;
    AutoDesignFlow flow{d, screen};
    msg::ScriptedMessages messages;
    std::array<int16_t, 2> saiyou{-1, -1};
    std::vector<int16_t> listOpened;
    std::vector<int16_t> drawn;

    Ready()
    {
        setLine(d, 0, 4);
        setLine(d, 1, 3);
        setLine(d, 2, 3);
        d.NorimenRangesWork[3].TopIndex = 2;
        d.NorimenRangesWork[3].BottomIndex = 3;
        d.AutoRangeA = {1.5, 3.0, 0.5};
        d.AutoRangeRows = {2, 5, 1};
        d.AutoRangeAlpha = {20, 45, 5};
        d.VPitchMode = 0;
        d.VPitchFactor = 1.2;
        flow.SaiyouFlag = &saiyou;
        flow.Later.openResultList = [this](int16_t isCalc) { listOpened.push_back(isCalc); };
        flow.Hooks.drawCase = [this](KekkaPane& p, int16_t index, float, int16_t, float, bool) {
            drawn.push_back(index);
            p.BondLength = 7.5;
        };
    }
    // A search that finds `n` results, one per case, and asks the link as the search does.
    void scriptSearch(int n, int stopAfter = -1)
    {
        flow.Hooks.runSearch = [this, n, stopAfter](SearchLink& link) {
            link.StopRequest() = 0;
            d.Results.KekkaCount = 0;
            link.SetPatternCount(n);
            link.SetProgressBarVisible(-1);
            for (int i = 0; i < n; ++i) {
                d.Results.KekkaList.push_back(result("A", "T", static_cast<int16_t>(2 + i), 2.0f, 30.0f));
                d.Results.KekkaCostList.emplace_back();
                ++d.Results.KekkaCount;
                link.SetResultCount(d.Results.KekkaCount);
                if (i == stopAfter)
                    link.StopRequest() = -1; // "中断" answered Yes while the case ran
                link.DoEvents();
                if (link.StopRequest() == -1)
                    break;
            }
            link.SetProgressBarVisible(0);
            d.Results.KekkaMasterList = d.Results.KekkaList;
            d.Results.KekkaMasterCostList = d.Results.KekkaCostList;
            d.Results.KekkaMasterCount = d.Results.KekkaCount;
        };
        flow.Hooks.openConditions = [this](int32_t, int32_t) {
            d.JyoukenKakuteiFlag = -1;
            return int16_t(-1);
        };
    }
};

// The search step of `r` with a search of one result: `message` alone said and the conditions not
// opened, or (no message) nothing said and the conditions opened.
void expectSearchStepSaysOrOpens(Ready& r, const QString& message)
{
    r.scriptSearch(1);
    bool opened = false;
    r.flow.Hooks.openConditions = [&](int32_t, int32_t) {
        opened = true;
        return int16_t(-1);
    };
    r.flow.Step2();
    if (message.isEmpty()) {
        EXPECT_TRUE(r.messages.calls().empty()) << r.messages.calls()[0].text.toStdString();
        EXPECT_TRUE(opened);
    } else {
        ASSERT_EQ(r.messages.calls().size(), 1u);
        EXPECT_EQ(r.messages.calls()[0].text, message);
        EXPECT_FALSE(opened);
    }
}

} // namespace

TEST(AutoDesignFlow, TheSearchStepReportsOnlyTheFirstMissingPiece)
{
    struct Case {
        int ground, slip, anchorage;
        int rangeEnds; // of range 4, the only range
        QString message;
    };
    const std::vector<Case> cases{
        {0, 0, 0, 2, NoGroundMessage()},
        {1, 3, 3, 2, QStringLiteral("地表面が入力されていません。")},
        {4, 1, 0, 2, QStringLiteral("すべり面が入力されていません。")},
        {4, 3, 0, 2, QStringLiteral("定着地盤が入力されていません。")},
        {4, 3, 3, 0, QStringLiteral("のり面の設定が行なわれてません。[のり面指定]より指定してください。")},
        // One end only does not make a range: the range is named.
        {4, 3, 3, 1,
         QStringLiteral("配置のり面の範囲4は端点（上端・下端）が指定されていません。[のり面指定]より指定してください。")},
    };
    for (const Case& c : cases) {
        Ready r;
        setLine(r.d, 0, c.ground);
        setLine(r.d, 1, c.slip);
        setLine(r.d, 2, c.anchorage);
        if (c.rangeEnds < 2)
            r.d.NorimenRangesWork[3].BottomIndex = 0;
        if (c.rangeEnds < 1)
            r.d.NorimenRangesWork[3].TopIndex = 0;
        bool opened = false;
        r.flow.Hooks.openConditions = [&](int32_t, int32_t) {
            opened = true;
            return int16_t(0);
        };
        r.flow.FlowButton(2);
        ASSERT_EQ(r.messages.calls().size(), 1u) << c.message.toStdString();
        EXPECT_EQ(r.messages.calls()[0].text, c.message);
        EXPECT_EQ(r.messages.calls()[0].icon(), msg::vbInformation);
        EXPECT_FALSE(opened);
    }
}

TEST(AutoDesignFlow, RefusedStrataEndTheStepWithoutAFurtherMessage)
{
    Ready r;
    r.screen.strataAnswer = 0;
    bool opened = false;
    r.flow.Hooks.openConditions = [&](int32_t, int32_t) { return opened = true, int16_t(0); };
    r.flow.Step2();
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_FALSE(opened);
}

TEST(AutoDesignFlow, TheRangeStepNeedsTwoGroundPointsAndDisablesTheScreen)
{
    Ready r;
    setLine(r.d, 0, 1);
    r.flow.FlowButton(1);
    EXPECT_TRUE(r.screen.log.empty());
    setLine(r.d, 0, 2);
    r.flow.FlowButton(1);
    EXPECT_EQ(r.screen.log, (std::vector<std::string>{"coordinates", "tab 0", "mouse off", "disable", "range dialog"}));
}

TEST(AutoDesignFlow, ACompletedSearchFillsThePaneAndOpensTheListAfterTheSearch)
{
    Ready r;
    r.scriptSearch(3);
    int32_t conditionsLeft = 0, conditionsTop = 0;
    auto open = r.flow.Hooks.openConditions;
    r.flow.Hooks.openConditions = [&](int32_t left, int32_t top) {
        conditionsLeft = left, conditionsTop = top;
        return open(left, top);
    };
    r.flow.FlowButton(2);

    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_EQ(conditionsLeft, 1500);
    EXPECT_EQ(conditionsTop, 750);
    EXPECT_EQ(r.saiyou, (std::array<int16_t, 2>{0, 0}));
    // The search ranges: the vertical spacing as factor times the spacing ends.
    EXPECT_EQ(r.screen.shown.RangeA, (std::array<double, 2>{1.5, 3.0}));
    EXPECT_DOUBLE_EQ(r.screen.shown.RangeVPitch[0], 1.8);
    EXPECT_DOUBLE_EQ(r.screen.shown.RangeVPitch[1], 3.6);
    EXPECT_EQ(r.screen.shown.RangeRows, (std::array<double, 2>{2, 5}));
    EXPECT_EQ(r.screen.shown.RangeAlpha, (std::array<double, 2>{20, 45}));
    EXPECT_EQ(r.screen.shown.Counter, (std::array<int32_t, 2>{3, 3}));
    // The screen is busy around the search; the bar is shown by the search and reset to 0.
    const std::vector<std::string>& log = r.screen.log;
    const auto at = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    EXPECT_LT(at("results"), at("disable"));
    EXPECT_LT(at("disable"), at("bar on"));
    EXPECT_LT(at("bar off"), at("enable"));
    EXPECT_EQ(r.screen.barValue, 0);
    EXPECT_EQ(r.flow.SelectedKekka, 2);
    // The list opens once, told that it follows a search; AfterCalc is back to 0.
    EXPECT_EQ(r.listOpened, std::vector<int16_t>{-1});
    EXPECT_EQ(r.flow.AfterCalc, 0);

    // Opened again with step 3 it is not told so.
    r.flow.FlowButton(3);
    EXPECT_EQ(r.listOpened, (std::vector<int16_t>{-1, 0}));
}

// A search whose results hold the pattern a hand-over adopted leaves that pattern chosen, not the
// last result: after a completed search (the list then ticks it) and after an interrupted one
// that found it (the screen shows it at once); results that do not hold it leave the last.
TEST(AutoDesignFlow, ASearchWhoseResultsHoldTheAdoptedPatternLeavesItChosen)
{
    struct Case {
        const char* name;
        int16_t adoptedRows;
        int stopAfter;
        int16_t expected;
        std::vector<int16_t> drawn;
    };
    const Case cases[] = {
        {"completed", 3, -1, 1, {}},
        {"interrupted after finding it", 3, 2, 1, {1}},
        {"completed, the pattern not among the results", 9, -1, 3, {}},
        {"interrupted before finding it", 4, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ready r;
        r.scriptSearch(4, c.stopAfter);
        r.d.AncRecords.assign(5, AncTendonResult());
        r.d.Adopted.Recorded = true;
        r.d.Adopted.Spacing = 2.0f;
        r.d.Adopted.Rows = c.adoptedRows;
        r.d.Adopted.Inclination = 30.0f;
        r.flow.FlowButton(2);
        EXPECT_EQ(r.flow.SelectedKekka, c.expected);
        EXPECT_EQ(r.drawn, c.drawn);
        if (!c.drawn.empty()) {
            EXPECT_EQ(r.screen.shown.Counter[1], c.expected + 1);
        }
    }
}

// The screen shown again as it was (自動計算 with nothing changed) moves to the pattern adopted
// since it was last shown, and to nothing else.
TEST(AutoDesignFlow, TheScreenShownAsItWasMovesToThePatternAdoptedSince)
{
    struct Case {
        const char* name;
        int16_t shown;
        int16_t adoptedRows; // 0: no pattern adopted
        int16_t expected;
        std::vector<int16_t> drawn;
    };
    const Case cases[] = {
        {"another pattern adopted since", 0, 4, 1, {1}},
        {"the pattern shown is the adopted one", 1, 4, 1, {}},
        {"nothing adopted", 0, 0, 0, {}},
        {"the adopted pattern not among the results", 0, 9, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ready r;
        r.d.JyoukenKakuteiFlag = -1;
        r.d.Results.KekkaMasterList = {result("A", "T1", 3, 2.0f, 30.0f), result("A", "T1", 4, 2.0f, 30.0f)};
        r.d.Results.KekkaMasterCount = 2;
        r.d.Results.KekkaCount = 2;
        r.d.AncRecords.assign(3, AncTendonResult());
        if (c.adoptedRows > 0) {
            r.d.Adopted.Recorded = true;
            r.d.Adopted.Spacing = 2.0f;
            r.d.Adopted.Rows = c.adoptedRows;
            r.d.Adopted.Inclination = 30.0f;
        }
        r.flow.SelectedKekka = c.shown;
        r.flow.ShowAdoptedResult();
        EXPECT_EQ(r.flow.SelectedKekka, c.expected);
        EXPECT_EQ(r.drawn, c.drawn);
    }
}

TEST(AutoDesignFlow, ClosingTheConditionsWithoutAStartRedrawsTheResultShown)
{
    Ready r;
    r.d.JyoukenKakuteiFlag = -1;
    r.d.Results.KekkaMasterList = {result("A", "T1", 3, 2.0f, 30.0f), result("A", "T2", 4, 2.0f, 30.0f)};
    r.d.Results.KekkaMasterCount = 2;
    r.d.Results.KekkaCount = 2;
    r.flow.pane.AnchorKind = QStringLiteral("A");
    r.flow.pane.HorizontalSpacing = 2.0;
    r.flow.pane.Rows = 4;
    r.flow.pane.Inclination = 30.0;
    bool searched = false;
    r.flow.Hooks.runSearch = [&](SearchLink&) { searched = true; };
    r.flow.Hooks.openConditions = [](int32_t, int32_t) { return int16_t(0); };
    r.flow.Step2();
    EXPECT_FALSE(searched);
    EXPECT_EQ(r.drawn, std::vector<int16_t>{1});
    EXPECT_TRUE(r.listOpened.empty());
}

TEST(AutoDesignFlow, InterruptOnlySetsTheStopRequestAndTheListWaitsForStepThree)
{
    Ready r;
    r.messages.queue(msg::vbNo);
    r.flow.QuitCalc_Click();
    EXPECT_EQ(r.flow.StopRequestValue, 0);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    const msg::Request& q = r.messages.calls()[0];
    EXPECT_EQ(q.text, QStringLiteral("計算を中断してもよろしいですか？"));
    EXPECT_EQ(q.buttons(), msg::vbYesNo);
    EXPECT_EQ(q.icon(), msg::vbQuestion);
    EXPECT_EQ(q.defaultButton(), msg::vbDefaultButton2);
    r.messages.queue(msg::vbYes);
    r.flow.QuitCalc_Click();
    EXPECT_EQ(r.flow.StopRequestValue, -1);

    // A search stopped after its second result: no list; step 3 then shows those two.
    Ready s;
    s.scriptSearch(10, 1);
    s.flow.Step2();
    EXPECT_TRUE(s.listOpened.empty());
    EXPECT_EQ(s.d.Results.KekkaMasterCount, 2);
    s.d.Results.KekkaList.clear();
    s.flow.Step3();
    EXPECT_EQ(s.listOpened, std::vector<int16_t>{0});
    EXPECT_EQ(s.d.Results.KekkaList.size(), 2u); // restored from the master copy
    EXPECT_EQ(s.d.Results.KekkaCount, 2);
}

TEST(AutoDesignFlow, TheListStepWithoutResultsChecksStrataAndRanges)
{
    Ready r;
    r.d.NorimenRangesWork[3] = {};
    r.flow.Step3();
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("のり面設定が行なわれてません。"));
    EXPECT_TRUE(r.listOpened.empty());

    Ready s;
    s.flow.Step3(); // a complete range, no search done: the list on the empty arrays
    EXPECT_EQ(s.listOpened, std::vector<int16_t>{0});
    EXPECT_TRUE(s.messages.calls().empty());
}

TEST(ResultPane, IndexSetShowsTheRecordWithItsStatusColoursAndDrawsIt)
{
    struct Case {
        int16_t status;
        int32_t angleColor, labelColor;
    };
    const std::vector<Case> cases{{0, kPaneBlack, kPaneBlack}, {7, kPaneRed, kPaneBlack}, {5, kPaneBlack, kPaneRed}};
    for (const Case& c : cases) {
        Ready r;
        r.d.Results.KekkaMasterList = {result("A", "T1", 3, 2.0f, 30.0f), result("B", "ﾃﾝﾄﾞﾝなし", 4, 2.5f, 35.0f, c.status)};
        r.d.Results.KekkaMasterCount = 2;
        std::vector<int16_t> exchanged;
        r.flow.Later.writeResultExchange = [&](int16_t n) { exchanged.push_back(n); };
        r.flow.Index_Set(1);
        const KekkaPane& p = r.screen.shown;
        EXPECT_EQ(p.InclinationColor, c.angleColor) << c.status;
        EXPECT_EQ(p.TendonTextColor, c.labelColor) << c.status;
        EXPECT_EQ(p.AnchorKind, QStringLiteral("B"));
        EXPECT_EQ(p.TendonText, QStringLiteral("ﾃﾝﾄﾞﾝなし"));
        EXPECT_DOUBLE_EQ(p.HorizontalSpacing, 2.5);
        EXPECT_DOUBLE_EQ(p.Rows, 4);
        EXPECT_DOUBLE_EQ(p.Inclination, 35.0);
        EXPECT_DOUBLE_EQ(p.Td, 250.5);
        EXPECT_DOUBLE_EQ(p.BondLength, 7.5); // written by the drawing of the case
        EXPECT_EQ(p.Counter, (std::array<int32_t, 2>{2, 2}));
        EXPECT_EQ(r.drawn, std::vector<int16_t>{1});
        EXPECT_EQ(exchanged, std::vector<int16_t>{2});
    }
    // An index outside the master array shows and draws nothing.
    Ready r;
    r.d.Results.KekkaMasterList = {result("A", "T1", 3, 2.0f, 30.0f)};
    r.d.Results.KekkaMasterCount = 1;
    r.flow.Index_Set(5);
    r.flow.Index_Set(-1);
    EXPECT_TRUE(r.drawn.empty());
}

TEST(ResultPane, StepButtonsMoveWithinTheResultsAndRedrawAtTheEnds)
{
    Ready r;
    r.d.JyoukenKakuteiFlag = -1;
    r.d.Results.KekkaMasterList = {result("A", "T", 2, 2.0f, 30.0f), result("A", "T", 3, 2.0f, 30.0f),
                           result("A", "T", 4, 2.0f, 30.0f)};
    r.d.Results.KekkaMasterCount = 3;
    struct Step {
        int button;
        int16_t selected;
    };
    // 《 > > > (stays at the last, still drawn) < 》 《 < (stays at the first)
    const std::vector<Step> steps{{0, 0}, {2, 1}, {2, 2}, {2, 2}, {1, 1}, {3, 2}, {0, 0}, {1, 0}};
    for (const Step& s : steps) {
        r.flow.StepButton_Click(s.button);
        EXPECT_EQ(r.flow.SelectedKekka, s.selected);
        EXPECT_EQ(r.screen.shown.Counter[1], s.selected + 1);
    }
    EXPECT_EQ(r.drawn.size(), steps.size());

    // After ClearKekkaList a step button does nothing.
    r.flow.ClearKekkaList();
    r.drawn.clear();
    r.flow.StepButton_Click(3);
    EXPECT_TRUE(r.drawn.empty());
    // Before the conditions were confirmed neither.
    Ready u;
    u.d.Results.KekkaMasterList = {result("A", "T", 2, 2.0f, 30.0f)};
    u.d.Results.KekkaMasterCount = 1;
    u.flow.StepButton_Click(0);
    u.flow.ReDrawKekka();
    EXPECT_TRUE(u.drawn.empty());
}

// A redraw (再表示, the scaffolding box, the CAD export) draws the result shown again: results 1
// and 2 differ only in their tendon, and the second shown stays the second, its tendon with it
// (earlier versions went over to the first, so that the DXF and the brief report of a case's
// later tendon were of its first). A pane the counter no longer names is found by its values.
TEST(ResultPane, RedrawKeepsTheResultShownWithItsTendon)
{
    Ready r;
    r.d.JyoukenKakuteiFlag = -1;
    r.d.Results.KekkaMasterList = {result("A", "T", 2, 2.0f, 30.0f), result("A", "T1", 3, 2.5f, 30.0f),
                           result("A", "T2", 3, 2.5f, 30.0f), result("A", "T", 4, 2.0f, 35.0f)};
    r.d.Results.KekkaMasterCount = 4;
    r.d.Results.KekkaCount = 4;
    r.flow.Index_Set(2);
    r.drawn.clear();
    r.flow.ReDrawKekka();
    EXPECT_EQ(r.drawn, std::vector<int16_t>{2});
    EXPECT_EQ(r.flow.SelectedKekka, 2);
    EXPECT_EQ(r.screen.shown.TendonText, QStringLiteral("T2"));

    // The counter naming another result than the values shown: the first of those values.
    r.flow.pane.Counter[1] = 4;
    r.drawn.clear();
    r.flow.ReDrawKekka();
    EXPECT_EQ(r.drawn, std::vector<int16_t>{1});
    EXPECT_EQ(r.flow.SelectedKekka, 1);
    EXPECT_EQ(r.screen.shown.TendonText, QStringLiteral("T1"));
}

TEST(ResultPane, ClearKekkaListEmptiesThePaneAndTheFourArrays)
{
    Ready r;
    r.d.Results.KekkaMasterList = {result("A", "T", 2, 2.0f, 30.0f), result("A", "T", 3, 2.0f, 30.0f)};
    r.d.Results.KekkaList = r.d.Results.KekkaMasterList;
    r.d.Results.KekkaMasterCount = r.d.Results.KekkaCount = 2;
    r.d.JyoukenKakuteiFlag = -1;
    r.flow.SelectedKekka = 1;
    r.flow.Index_Set(1);
    r.flow.pane.RowSheet = {{QStringLiteral("5.0"), QStringLiteral("12.0"), QStringLiteral("30.0")}};
    r.flow.pane.RowSheetLfColor = {kPaneRed};
    r.flow.pane.InclinationColor = kPaneRed;
    r.flow.pane.BondLengthColor = kPaneRed;
    r.flow.pane.TendonTextColor = kPaneRed;
    r.flow.ClearKekkaList();
    const KekkaPane& p = r.screen.shown;
    EXPECT_EQ(p.Counter, (std::array<int32_t, 2>{0, 0}));
    EXPECT_TRUE(p.AnchorKind.isEmpty());
    EXPECT_TRUE(p.TendonText.isEmpty());
    EXPECT_DOUBLE_EQ(p.HorizontalSpacing + p.VerticalSpacing + p.Rows + p.Inclination + p.BondLength + p.Td, 0);
    ASSERT_EQ(p.RowSheet.size(), 1u);
    EXPECT_TRUE(p.RowSheet[0][0].isEmpty());
    // Only values and texts are cleared; the text colours stay.
    EXPECT_EQ(p.RowSheetLfColor, std::vector<int32_t>{kPaneRed});
    EXPECT_EQ(p.InclinationColor, kPaneRed);
    EXPECT_EQ(p.BondLengthColor, kPaneRed);
    EXPECT_EQ(p.TendonTextColor, kPaneRed);
    EXPECT_EQ(r.d.Results.KekkaCount, 0);
    EXPECT_EQ(r.d.Results.KekkaMasterCount, 0);
    EXPECT_EQ(r.d.Results.KekkaMasterList.size(), 1u);
    EXPECT_EQ(r.d.Results.KekkaList.size(), 1u);
    EXPECT_EQ(r.d.Results.KekkaCostList.size(), 1u);
    EXPECT_EQ(r.d.Results.KekkaMasterCostList.size(), 1u);
    EXPECT_EQ(r.flow.SelectedKekka, 1);          // not changed
    EXPECT_EQ(r.d.JyoukenKakuteiFlag, -1);       // not changed
}

// A screen built afresh over the search's results opens on them: the ranges searched, the
// result shown last (on a new screen the last result, as the search leaves it) drawn with the
// counters, the result pane in front; the results themselves untouched. Without results, or
// before the conditions were confirmed, nothing is shown.
TEST(ResultPane, AScreenBuiltAfreshShowsTheSearchsResults)
{
    for (const int16_t shownLast : {int16_t(1), int16_t(-1)}) {
        SCOPED_TRACE(shownLast);
        Ready r;
        r.d.JyoukenKakuteiFlag = -1;
        r.d.Results.KekkaMasterList = {result("A", "T", 2, 2.0f, 30.0f), result("A", "T1", 3, 2.5f, 35.0f),
                                       result("A", "T2", 4, 3.0f, 40.0f)};
        r.d.Results.KekkaList = r.d.Results.KekkaMasterList;
        r.d.Results.KekkaMasterCount = r.d.Results.KekkaCount = 3;
        r.flow.SelectedKekka = shownLast;
        r.flow.ShowKekkaList();
        const int16_t expected = shownLast >= 0 ? shownLast : int16_t(2);
        EXPECT_EQ(r.drawn, std::vector<int16_t>{expected});
        EXPECT_EQ(r.flow.SelectedKekka, expected);
        EXPECT_EQ(r.screen.shown.Counter, (std::array<int32_t, 2>{3, expected + 1}));
        EXPECT_DOUBLE_EQ(r.screen.shown.RangeAlpha[1], 45.0);
        EXPECT_EQ(r.screen.log.back(), "results");
        EXPECT_EQ(r.d.Results.KekkaMasterCount, 3);
        EXPECT_EQ(r.d.Results.KekkaMasterList.size(), 3u);
    }
    Ready none;
    none.d.JyoukenKakuteiFlag = -1;
    none.flow.ShowKekkaList();
    Ready unconfirmed;
    unconfirmed.d.Results.KekkaMasterList = {result("A", "T", 2, 2.0f, 30.0f)};
    unconfirmed.d.Results.KekkaMasterCount = 1;
    unconfirmed.flow.ShowKekkaList();
    for (const Ready* r : {&none, &unconfirmed}) {
        EXPECT_TRUE(r->drawn.empty());
        EXPECT_TRUE(r->screen.log.empty());
    }
}

// A screen built afresh after a hand-over adopted a pattern opens on that pattern's result, so
// that its drawing, its CAD export and its brief report are of the pattern chosen (earlier
// versions opened on the first result). Two results of one case differ by their tendon alone;
// an adoption the list does not hold (another tendon, another case) leaves the screen as before.
TEST(ResultPane, AScreenBuiltAfreshOpensOnTheAdoptedPattern)
{
    struct Case {
        const char* name;
        float spacing;
        int16_t rows;
        std::array<int16_t, 4> tendon;
        int16_t expected;
    };
    const Case cases[] = {
        {"the case's second tendon", 2.0f, 3, {1, 10, 2, 2}, 1},
        {"the case's first tendon", 2.0f, 3, {1, 10, 1, 1}, 0},
        {"the last result", 3.0f, 4, {1, 10, 1, 1}, 2},
        {"a tendon the list does not hold", 2.0f, 3, {1, 10, 3, 3}, 0},
        {"a case the list does not hold", 2.5f, 3, {1, 10, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ready r;
        r.d.JyoukenKakuteiFlag = -1;
        r.d.Results.KekkaMasterList = {result("A", "2S12.7", 3, 2.0f, 30.0f), result("A", "2S15.2", 3, 2.0f, 30.0f),
                                       result("A", "2S12.7", 4, 3.0f, 30.0f)};
        r.d.Results.KekkaList = r.d.Results.KekkaMasterList;
        r.d.Results.KekkaMasterCount = r.d.Results.KekkaCount = 3;
        r.d.AncRecords.assign(4, AncTendonResult());
        const std::array<int16_t, 4> tendons[] = {{1, 10, 1, 1}, {1, 10, 2, 2}, {1, 10, 1, 1}};
        for (size_t k = 0; k < 3; ++k) {
            AncTendonResult& t = r.d.AncRecords[k + 1];
            t.setSteelCode(tendons[k][0]);
            t.setMethodCode(tendons[k][1]);
            t.setStandardCode(tendons[k][2]);
            t.setTendonNumber(tendons[k][3]);
        }
        r.d.Adopted.Recorded = true;
        r.d.Adopted.Spacing = c.spacing;
        r.d.Adopted.Rows = c.rows;
        r.d.Adopted.Inclination = 30.0f;
        r.d.Adopted.Tendon = c.tendon;
        r.flow.SelectedKekka = 0; // a screen built afresh
        r.flow.ShowKekkaList();
        EXPECT_EQ(r.flow.SelectedKekka, c.expected);
        EXPECT_EQ(r.drawn, std::vector<int16_t>{c.expected});
        EXPECT_EQ(r.screen.shown.Counter, (std::array<int32_t, 2>{3, c.expected + 1}));
    }
}

// The windows of the results, the reports and the exports are reached through the flow's
// LaterWindows: installed, each gets its call; not installed, its button says so, once, in
// one text for all.
TEST(LaterWindows, AButtonWhoseWindowIsNotThereSaysSoAndAnInstalledOneOpens)
{
    struct Case {
        const char* button;
        std::function<void(AutoDesignFlow&)> click;
        std::function<void(LaterWindows&, std::vector<std::string>&)> install;
        std::string opened;
    };
    const std::vector<Case> cases{
        {"概算工事費結果一覧", [](AutoDesignFlow& f) { f.Step3(); },
         [](LaterWindows& w, std::vector<std::string>& log) {
             w.openResultList = [&log](int16_t isCalc) { log.push_back("list " + std::to_string(isCalc)); };
         },
         "list 0"},
        {"解説", [](AutoDesignFlow& f) { f.ShowErrorExplanation(); },
         [](LaterWindows& w, std::vector<std::string>& log) {
             w.showStatusExplanation = [&log] { log.push_back("explanation"); };
         },
         "explanation"},
        {"印刷プレビュー", [](AutoDesignFlow& f) { f.CmdPrint_Click(0); },
         [](LaterWindows& w, std::vector<std::string>& log) {
             w.briefReport = [&log](commands::ReportOutput o) { log.push_back("brief " + std::to_string(int(o))); };
         },
         "brief 0"},
        {"簡易報告書印刷", [](AutoDesignFlow& f) { f.CmdPrint_Click(1); },
         [](LaterWindows& w, std::vector<std::string>& log) {
             w.briefReport = [&log](commands::ReportOutput o) { log.push_back("brief " + std::to_string(int(o))); };
         },
         "brief 1"},
        {"Word report", [](AutoDesignFlow& f) { f.CmdPrintWord_Click(); },
         [](LaterWindows& w, std::vector<std::string>& log) {
             w.briefReport = [&log](commands::ReportOutput o) { log.push_back("brief " + std::to_string(int(o))); };
         },
         "brief 2"},
        {"coordinate tables", [](AutoDesignFlow& f) { f.CoordinateTables(1); },
         [](LaterWindows& w, std::vector<std::string>& log) {
             w.coordinateTables = [&log](commands::ReportOutput o) { log.push_back("tables " + std::to_string(int(o))); };
         },
         "tables 2"},
        {"CAD export", [](AutoDesignFlow& f) { f.ExportCad(); },
         [](LaterWindows& w, std::vector<std::string>& log) { w.exportCad = [&log] { log.push_back("cad"); }; }, "cad"},
    };
    for (const Case& c : cases) {
        // A result is shown (the brief reports need one), the list's window is not there.
        Ready r;
        r.flow.Later = {};
        r.flow.pane.Counter = {3, 2};
        c.click(r.flow);
        ASSERT_EQ(r.messages.calls().size(), 1u) << c.button;
        const msg::Request& m = r.messages.calls()[0];
        EXPECT_EQ(m.text, QStringLiteral("この機能の画面が組み込まれていないため、実行できません。")) << c.button;
        EXPECT_EQ(m.text, WindowMissingMessage());
        EXPECT_EQ(m.icon(), msg::vbInformation) << c.button;
        EXPECT_EQ(m.buttons(), msg::vbOKOnly) << c.button;
        EXPECT_EQ(m.title, msg::appTitle()) << c.button;

        Ready s;
        s.flow.Later = {};
        s.flow.pane.Counter = {3, 2};
        std::vector<std::string> log;
        c.install(s.flow.Later, log);
        c.click(s.flow);
        EXPECT_TRUE(s.messages.calls().empty()) << c.button;
        EXPECT_EQ(log, std::vector<std::string>{c.opened}) << c.button;
    }
}

TEST(LaterWindows, ACompletedSearchWithoutTheResultListSaysSoOnceAndShowingAResultWritesNoMessage)
{
    Ready r;
    r.flow.Later = {};
    r.scriptSearch(2);
    r.flow.FlowButton(2);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, WindowMissingMessage());
    EXPECT_EQ(r.d.Results.KekkaMasterCount, 2);
    EXPECT_EQ(r.screen.shown.Counter, (std::array<int32_t, 2>{2, 2}));

    // The exchange file is written whenever a result is shown: without it nothing is said.
    r.messages.clear();
    r.flow.Index_Set(0);
    EXPECT_EQ(r.drawn, std::vector<int16_t>{0});
    EXPECT_TRUE(r.messages.calls().empty());
}

TEST(LaterWindows, TheBriefReportsNeedAResultShown)
{
    for (int button = 0; button < 3; ++button) {
        Ready r;
        r.flow.pane.Counter = {5, 0}; // a count, but no result shown
        bool opened = false;
        r.flow.Later.briefReport = [&](commands::ReportOutput) { opened = true; };
        if (button < 2)
            r.flow.CmdPrint_Click(button);
        else
            r.flow.CmdPrintWord_Click();
        ASSERT_EQ(r.messages.calls().size(), 1u) << button;
        EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("表示するデータがありません。自動計算を行って下さい。"));
        EXPECT_EQ(r.messages.calls()[0].icon(), msg::vbInformation);
        EXPECT_FALSE(opened) << button;
    }
}

// データ互換 → 読み込み of a terrain file just saved: the slope range it keeps is drawn and lets
// the search start, without opening のり面指定 first.
TEST(AutoDesignFlow, ASlopeRangeKeptByATerrainFileReadIsDrawnAndPassesTheCheckBeforeTheSearch)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/断面.xml");
    Design d;
    const ZahyouPoint ground[] = {{0, 10}, {10, 10}, {20, 15}, {30, 25}};
    for (int k = 0; k < 4; ++k)
        d.ZahyouXY.at(0, k) = ground[k];
    d.ZahyouCount[0] = 4;
    d.NorimenRanges[0].TopIndex = d.NorimenRangesWork[0].TopIndex = 4;
    d.NorimenRanges[0].BottomIndex = d.NorimenRangesWork[0].BottomIndex = 2;
    ASSERT_TRUE(ConectXML::WriteTikeiXml(d, path, {}));

    links::SectionHooks hooks;
    hooks.showChooser = [] { return links::DataExchangeChoice::ReadTikei; };
    hooks.askOpenPath = [&path] { return path; };
    hooks.recordLayers = [](Design& design, double bottom) { strata::RecordLayers(design, bottom); };
    msg::ScriptedMessages messages;
    messages.queue(msg::vbOK); // the section shown is erased
    links::DataExchangeCommand(d, hooks);
    ASSERT_EQ(messages.calls().size(), 1u);
    ASSERT_EQ(d.ZahyouCount[0], 4);

    EXPECT_EQ(HasNorimenRange(d), -1);
    draw::RecordingDrawSurface s;
    int16_t flag = 0;
    ranges::Draw_NorimenRanges(s, d, DrawViewRecord{.Xmin = 0, .Ymin = 0, .Scale = 10}, flag);
    const auto circles = std::count_if(s.calls().begin(), s.calls().end(),
                                       [](const QString& c) { return c.startsWith(QStringLiteral("Circle")); });
    EXPECT_EQ(circles, 2); // both ends of the range
    const QStringList calls(s.calls().begin(), s.calls().end());
    EXPECT_TRUE(calls.contains(QStringLiteral("Line 300 250 100 100"))); // from (30, 25) to (10, 10)
}

// After a read of another ground line, 自動計算 names the ranges waiting for their ends: a range
// whose ends the read took keeps the settings the engineer gave it, and the search, which would
// pass it by, does not start. So is a range that had no settings of its own but its default
// start rule: the read took its ends, and it is named as waiting for them (before, the step
// said only that no range was set, or passed it by for the others).
TEST(AutoDesignFlow, TheSearchStepNamesTheRangesWhoseEndsAReadTook)
{
    const std::vector<ZahyouPoint> ground = {{0, 20}, {10, 15}, {20, 10}, {30, 5}};
    struct Range {
        int slot;
        bool onNewGround; // its ends (points 2 and 3) are points of the new ground
        bool ownSettings; // a memo, 連続線 and a fixed restriction length
    };
    struct Case {
        const char* what;
        std::vector<Range> ranges;
        QString message; // empty: the search starts
    };
    const auto named = [](const char* ranges) {
        return QStringLiteral("配置のり面の") + QString::fromUtf8(ranges)
               + QStringLiteral("は端点（上端・下端）が指定されていません。[のり面指定]より指定してください。");
    };
    const Case cases[] = {
        {"range 1 taken", {{0, false, true}}, named("範囲1")},
        {"ranges 1 and 3 taken", {{0, false, true}, {2, false, true}}, named("範囲1・範囲3")},
        {"range 1 taken, range 3 kept", {{0, false, true}, {2, true, true}}, named("範囲1")},
        {"range 1 kept, range 3 taken", {{0, true, true}, {2, false, true}}, named("範囲3")},
        {"range 1 of plain settings taken, range 3 kept", {{0, false, false}, {2, true, false}}, named("範囲1")},
        {"range 1 of plain settings taken", {{0, false, false}}, named("範囲1")},
        {"range 3 of plain settings taken, range 1 kept", {{0, true, false}, {2, false, false}}, named("範囲3")},
        {"ranges 1 and 3 kept", {{0, true, true}, {2, true, false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ready r;
        InitLayerDefaults(r.d);
        r.d.NorimenRangesWork = r.d.NorimenRanges;
        for (int k = 0; k < 4; ++k)
            r.d.ZahyouXY.at(0, k) = ground[static_cast<size_t>(k)];
        r.d.ZahyouCount[0] = 4;
        NorimenRangeSet before = r.d.NorimenRanges;
        for (const Range& g : c.ranges) {
            NorimenRange& x = before[static_cast<size_t>(g.slot)];
            x.TopIndex = 2;
            x.BottomIndex = 3;
            if (g.ownSettings) {
                x.Memo = QStringLiteral("上段");
                x.LineType = 1;
                x.SeigenType = 2;
                x.SeigenLength = 1.0;
            }
        }
        // The new ground holds (10, 15) and (20, 10) for the ranges kept; for the others the
        // ground before held them.
        std::vector<ZahyouPoint> groundBefore = ground;
        for (const Range& g : c.ranges)
            if (!g.onNewGround) {
                before[static_cast<size_t>(g.slot)].TopIndex = 1;
                before[static_cast<size_t>(g.slot)].BottomIndex = 4;
            }
        groundBefore[0] = {0, 25};
        groundBefore[3] = {30, 0};
        links::KeepSlopeRanges(before, groundBefore, r.d);
        expectSearchStepSaysOrOpens(r, c.message);
    }
}

// A range of plain settings whose ends a read took waits for them until they are picked again in
// のり面指定 (the search then opens its conditions) or the range is cleared there (then no range
// is left, and the step says so).
TEST(AutoDesignFlow, ARangeWaitsForItsEndsUntilTheyArePickedOrItIsCleared)
{
    enum class Then { Nothing, Picked, Cleared };
    const std::pair<Then, QString> cases[] = {
        {Then::Nothing,
         QStringLiteral("配置のり面の範囲1は端点（上端・下端）が指定されていません。[のり面指定]より指定してください。")},
        {Then::Picked, QString()},
        {Then::Cleared, NoRangeForSearchMessage()},
    };
    for (const auto& [then, message] : cases) {
        SCOPED_TRACE(static_cast<int>(then));
        Ready r;
        InitLayerDefaults(r.d);
        r.d.NorimenRangesWork = r.d.NorimenRanges;
        const std::vector<ZahyouPoint> ground = {{0, 20}, {10, 15}, {20, 10}, {30, 5}};
        for (int k = 0; k < 4; ++k)
            r.d.ZahyouXY.at(0, k) = ground[static_cast<size_t>(k)];
        r.d.ZahyouCount[0] = 4;
        NorimenRangeSet before = r.d.NorimenRanges;
        before[0].TopIndex = 1;
        before[0].BottomIndex = 4;
        std::vector<ZahyouPoint> groundBefore = ground;
        groundBefore[0] = {0, 25};
        groundBefore[3] = {30, 0};
        links::KeepSlopeRanges(before, groundBefore, r.d);
        ranges::RangeLimitSet limits = ranges::TakeLimits(r.d.NorimenRanges);
        if (then == Then::Picked) {
            r.d.NorimenRangesWork[0].TopIndex = 2;
            r.d.NorimenRangesWork[0].BottomIndex = 3;
            ranges::CommitRanges(r.d, limits);
        } else if (then == Then::Cleared) {
            ranges::ClearRange(r.d, limits, 0);
            ranges::CommitRanges(r.d, limits);
        }
        expectSearchStepSaysOrOpens(r, message);
    }
}
