// The section view: the fit of the display range, the grid and number runs, the rounding of a
// display range onto its grid, and the primitive list of a small section.
#include "section/sectionview.h"

#include "links/trelinlink.h"
#include "model/design.h"
#include "sectionlines.h"
#include "platform/drawsurface.h"
#include "testsupport.h"

#include <algorithm>
#include <memory>

using namespace sectionview;
using sectionlines::setLine;

namespace {

Design newDesign()
{
    Design d;
    resetViewSettings(d.DrawRange);
    return d;
}

std::vector<QString> callsFrom(const std::vector<QString>& calls, size_t from)
{
    return std::vector<QString>(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end());
}

// The arc hook's calls and the buffers it was handed, as the test's hook records them (a hook
// has no captures).
std::vector<std::pair<int, double>> arcHookCalls;
std::vector<const links::TrelBuffers*> arcHookBuffers;

} // namespace

TEST(SectionViewFit, LongerSideDecidesTheScale)
{
    struct Case {
        double x0, x1, y0, y1;
        double scale;
        double left, right, bottom, top;
    };
    const Case cases[] = {
        {0, 100, 0, 100, 50, 0, 100, 0, 100},                // the new design
        {0, 150, 0, 40, 5000.0 / 150, 0, 150, 0, 40},        // width decides
        {-5, 15, 30, -70, 50, -5, 15, -70, 30},              // height decides, ends reversed
        {100, 0, 0, 100, 50, 0, 100, 0, 100},                // X from 100 to 0 stored as 0 to 100
        {7, 7, 3, 3, 10, 7, 7, 3, 3},                        // no extent: scale 10
    };
    for (const Case& c : cases) {
        ViewSettingsRecord r;
        r.Xstart = c.x0;
        r.Xend = c.x1;
        r.Ystart = c.y0;
        r.Yend = c.y1;
        const DrawViewRecord v = FitTransform(r);
        EXPECT_DOUBLE_EQ(v.Scale, c.scale) << c.x0 << " " << c.x1;
        EXPECT_EQ(v.Xmin, c.left);
        EXPECT_EQ(v.Xmax, c.right);
        EXPECT_EQ(v.Ymin, c.bottom);
        EXPECT_EQ(v.Ymax, c.top);
        EXPECT_EQ(r.Xstart, c.left);
        EXPECT_EQ(r.Xend, c.right);
        EXPECT_EQ(r.Ystart, c.bottom);
        EXPECT_EQ(r.Yend, c.top);
    }
}

TEST(SectionViewFit, SetsTheViewBoxAndTheSurfaceWindow)
{
    Design d = newDesign();
    d.DrawRange.Xstart = 150;
    d.DrawRange.Xend = 0;
    d.DrawRange.Yend = 40;
    draw::RecordingDrawSurface s;
    SectionView view(d, s);
    view.FitDrawRange(d.DrawRange);
    EXPECT_EQ(view.Box, (ViewBox{0, 150, 0, 40}));
    EXPECT_EQ(s.coordinateWindow(), (draw::CoordWindow{-250, 5500, 5250, -5500}));
    EXPECT_FLOAT_EQ(s.textSize(), 5000.0f / 55.0f);
    EXPECT_EQ(d.DrawRange.Xstart, 0);
}

TEST(SectionViewGrid, RunPositions)
{
    struct Case {
        double from, to, step;
        std::vector<double> want;
    };
    const Case cases[] = {
        {0, 100, 20, {0, 20, 40, 60, 80, 100}},
        {-3.7, 25, 10, {0, 10, 20}},
        {0.04, 30, 10, {0, 10, 20, 30}},  // within the 0.05 m allowance: the line at 0 is kept
        {0.06, 30, 10, {10, 20, 30}},
        {-12, -1, 5, {-10, -5}},
        {0, 100, 0, {}},                   // no interval
        {0, 100, -10, {}},                 // negative interval: nothing on that run
        {0, 1000, 0.0001, {}},             // ten million lines refused
        {5, 4, 1, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = RunPositions(c.from, c.to, c.step);
        ASSERT_EQ(got.size(), c.want.size()) << c.from << " " << c.to << " " << c.step;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-9);
    }
    // A run of exactly the limit is drawn, one more is not.
    EXPECT_EQ(RunPositions(0, kMaxRunLines - 1, 1).size(), static_cast<size_t>(kMaxRunLines));
    EXPECT_TRUE(RunPositions(0, kMaxRunLines, 1).empty());
}

TEST(SectionViewGrid, NewDesignGridAxesAndNumbers)
{
    Design d = newDesign();
    draw::RecordingDrawSurface s;
    SectionView view(d, s);
    view.FitDrawRange(d.DrawRange);
    s.clearCalls();
    view.DrawGridAxes(s);
    const auto& items = s.items();
    // 11 horizontal and 11 vertical grid lines, two axes, 6 + 6 numbers.
    int lines = 0, texts = 0;
    for (const draw::DrawItem& it : items)
        (it.kind == draw::PrimKind::Line ? lines : texts)++;
    EXPECT_EQ(lines, 24);
    EXPECT_EQ(texts, 12);
    // Grid lines: system button face, pen style 2, at 0, 10, …, 100 m (scale 50).
    for (int k = 0; k <= 10; ++k) {
        const draw::DrawItem& h = items[static_cast<size_t>(k)];
        EXPECT_EQ(h.p1, QPointF(0, k * 500.0));
        EXPECT_EQ(h.p2, QPointF(5000, k * 500.0));
        EXPECT_EQ(s.styleOf(h).penColor, kColorGrid);
        EXPECT_EQ(s.styleOf(h).penStyle, 2);
        const draw::DrawItem& v = items[static_cast<size_t>(11 + k)];
        EXPECT_EQ(v.p1, QPointF(k * 500.0, 0));
        EXPECT_EQ(v.p2, QPointF(k * 500.0, 5000));
    }
    // Axes in black with pen style 6.
    EXPECT_EQ(items[22].p2, QPointF(5000, 0));
    EXPECT_EQ(items[23].p2, QPointF(0, 5000));
    EXPECT_EQ(s.styleOf(items[22]).penColor, 0);
    EXPECT_EQ(s.styleOf(items[22]).penStyle, 6);
    // Y numbers 2 m left of the axis and 0.5 m above their values; X numbers on the axis.
    for (int k = 0; k <= 5; ++k) {
        const draw::DrawItem& yn = items[static_cast<size_t>(24 + k)];
        EXPECT_EQ(s.textOf(yn), QString::number(k * 20));
        EXPECT_NEAR(yn.p1.x(), -100, 1e-9);
        EXPECT_NEAR(yn.p1.y(), (k * 20 + 0.5) * 50, 1e-9);
        EXPECT_EQ(s.styleOf(yn).textAlign, 1);
        const draw::DrawItem& xn = items[static_cast<size_t>(30 + k)];
        EXPECT_EQ(s.textOf(xn), QString::number(k * 20));
        EXPECT_EQ(xn.p1, QPointF(k * 1000.0, 0));
    }
}

TEST(SectionViewGrid, FlagsSwitchGridAndAxesOff)
{
    Design d = newDesign();
    d.DrawRange.GridFlag = 0;
    draw::DrawSurface s;
    SectionView view(d, s);
    view.FitDrawRange(d.DrawRange);
    view.DrawGridAxes(s);
    EXPECT_EQ(s.items().size(), 2u + 12u); // axes and numbers only
    d.DrawRange.AxisFlag = 0;
    s.Clear();
    view.DrawGridAxes(s);
    EXPECT_TRUE(s.isEmpty());
}

TEST(SectionViewGrid, NumbersWithoutTrailingZeros)
{
    EXPECT_EQ(AxisNumberText(20), QStringLiteral("20"));
    EXPECT_EQ(AxisNumberText(-12.5), QStringLiteral("-12.5"));
    EXPECT_EQ(AxisNumberText(0.1 + 0.2), QStringLiteral("0.3"));
}

TEST(SectionViewGrid, RoundDrawAreaOutwardsOntoTheGrid)
{
    struct Case {
        double start, end, grid;
        double wantStart, wantEnd;
    };
    const Case cases[] = {
        {0, 100, 10, 0, 100},
        {0.3, 100.03, 10, 0, 110},   // an end just above a multiple goes up
        {3.2, 99.96, 10, 0, 100},
        {-12, 95, 10, -20, 100},
        {-12, -0.5, 5, -15, 0},
        {100.03, 0.3, 10, 110, 0},   // reversed ends stay reversed
        {1.5, 7.5, 0, 1.5, 7.5},     // no grid interval: unchanged
    };
    for (const Case& c : cases) {
        ViewSettingsRecord r;
        r.Xstart = c.start;
        r.Xend = c.end;
        r.GridIntervalX = c.grid;
        r.Ystart = 0;
        r.Yend = 50;
        r.GridIntervalY = 10;
        Round_DrawArea(r);
        EXPECT_NEAR(r.Xstart, c.wantStart, 1e-9) << c.start << " " << c.end;
        EXPECT_NEAR(r.Xend, c.wantEnd, 1e-9) << c.start << " " << c.end;
        EXPECT_EQ(r.Ystart, 0);
        EXPECT_EQ(r.Yend, 50);
    }
}

TEST(SectionViewLines, SmallSectionPrimitiveList)
{
    Design d = newDesign();
    d.DrawRange.GridFlag = 0;
    d.DrawRange.AxisFlag = 0;
    setLine(d, 0, {{0, 40}, {20, 40}, {60, 0}});
    setLine(d, 3, {{0, 20}, {100, 10}});
    draw::RecordingDrawSurface s;
    SectionView view(d, s);
    view.FitDrawRange(d.DrawRange);
    s.clearCalls();
    view.ALL_Redraw(0);
    const std::vector<QString>& c = s.calls();
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.front(), QStringLiteral("Clear"));
    // Line 3 first in black, the current line 0 last in red.
    const auto firstRed = std::find(c.begin(), c.end(), QStringLiteral("PenColor 255"));
    ASSERT_NE(firstRed, c.end());
    const std::vector<QString> red = callsFrom(c, static_cast<size_t>(firstRed - c.begin()));
    const std::vector<QString> want = {
        QStringLiteral("PenColor 255"), QStringLiteral("TextColor 255"), QStringLiteral("FillColor 255"),
        QStringLiteral("PenWidth 1"),   QStringLiteral("PenStyle 0"),
        QStringLiteral("Circle 0 2000 10"),
        // A number that would stand half outside the frame is moved inside it.
        QStringLiteral("CurrentX 45.45454407"), QStringLiteral("CurrentY 2000"), QStringLiteral("TextAlign 1"), QStringLiteral("Text 1"),
        QStringLiteral("Circle 1000 2000 10"),
        QStringLiteral("CurrentX 1000"), QStringLiteral("CurrentY 2000"), QStringLiteral("TextAlign 1"), QStringLiteral("Text 2"),
        QStringLiteral("Line 0 2000 1000 2000"),
        QStringLiteral("Circle 3000 0 10"),
        QStringLiteral("CurrentX 3000"), QStringLiteral("CurrentY 136.3636322"), QStringLiteral("TextAlign 1"), QStringLiteral("Text 3"),
        QStringLiteral("Line 1000 2000 3000 0"),
    };
    EXPECT_EQ(red, want);
    // The stratum line was drawn in black before it: 2 markers, 2 numbers, 1 line.
    int blackItems = 0;
    for (const draw::DrawItem& it : s.items())
        if (s.styleOf(it).penColor == 0)
            ++blackItems;
    EXPECT_EQ(blackItems, 5);
}

TEST(SectionViewLines, MissingAndEmptyLinesDrawNothing)
{
    Design d = newDesign();
    setLine(d, 4, {{99999999, 5}, {1, 1}});
    d.ZahyouXY.at(5, 0) = ZahyouPoint{1, 1}; // a point but count 0
    draw::DrawSurface s;
    SectionView view(d, s);
    view.FitDrawRange(d.DrawRange);
    view.DrawZahyouLine(0, 4);
    view.DrawZahyouLine(0, 5);
    EXPECT_TRUE(s.isEmpty());
}

TEST(SectionViewLines, SlipSurfaceAndAnchorageGroundGoThroughTheArcHook)
{
    Design d = newDesign();
    setLine(d, 1, {{10, 50}, {30, 20}, {60, 10}});
    setLine(d, 2, {{10, 30}, {60, 0}});
    draw::RecordingDrawSurface s;
    SectionView view(d, s);
    view.FitDrawRange(d.DrawRange);
    std::vector<std::pair<int, double>>& hooked = arcHookCalls;
    hooked.clear();
    arcHookBuffers.clear();
    auto buffers = std::make_unique<links::TrelBuffers>();
    view.Hooks.lineBuffers = buffers.get();
    view.Hooks.drawArcLine = [](const Design& dd, const DrawViewRecord& v, links::TrelBuffers* buf,
                                draw::DrawSurface& surface, int line, double scale) {
        arcHookCalls.emplace_back(line, scale);
        arcHookBuffers.push_back(buf);
        EXPECT_EQ(surface.penColor(), line == 1 ? 255 : 0);
        // The view hands over its design and its transform.
        EXPECT_EQ(dd.ZahyouCount[static_cast<size_t>(line)], line == 1 ? 3 : 2);
        EXPECT_EQ(v.Scale, scale);
    };
    view.DrawZahyouLine(255, 1);
    view.DrawZahyouLine(0, 2);
    ASSERT_EQ(hooked.size(), 2u);
    EXPECT_EQ(hooked[0], std::make_pair(1, 50.0));
    EXPECT_EQ(hooked[1], std::make_pair(2, 50.0));
    // ... and its line buffers.
    EXPECT_EQ(arcHookBuffers, (std::vector<const links::TrelBuffers*>{buffers.get(), buffers.get()}));
    // Markers and numbers only: no straight pieces of their own.
    for (const draw::DrawItem& it : s.items())
        EXPECT_NE(it.kind, draw::PrimKind::Line);
    // Without the hook the points are joined by straight pieces.
    view.Hooks.drawArcLine = nullptr;
    s.Clear();
    view.DrawZahyouLine(255, 1);
    const auto lines = std::count_if(s.items().begin(), s.items().end(),
                                     [](const draw::DrawItem& it) { return it.kind == draw::PrimKind::Line; });
    EXPECT_EQ(lines, 2);
}

TEST(SectionViewLines, RangesDrawnLastAndViewSize)
{
    Design d = newDesign();
    setLine(d, 0, {{0, 0}, {10, 10}});
    draw::DrawSurface s;
    SectionView view(d, s);
    view.FitDrawRange(d.DrawRange);
    DisplayValue<size_t> itemsWhenRanges = 0;
    view.Hooks.drawRanges = decltype(view.Hooks.drawRanges)::bind(
        [](DisplayValue<size_t>* items, const Design&, const DrawViewRecord&, draw::DrawSurface& surface) {
            *items = surface.items().size();
        },
        &itemsWhenRanges);
    view.ALL_Redraw(0);
    EXPECT_EQ(itemsWhenRanges, s.items().size());
    EXPECT_GT(itemsWhenRanges, 0u);
    EXPECT_DOUBLE_EQ(view.SetViewSize(7860, 7725), 0.98 * 7725);
    EXPECT_DOUBLE_EQ(s.pageWidth(), 0.98 * 7725);
    EXPECT_DOUBLE_EQ(s.pageHeight(), 0.98 * 7725);
}
