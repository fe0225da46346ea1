// Mouse input on the section view: the millimetre cut, the read-out, nearest points and their
// ties, the selection box, Shift-snap, the entry into the active row, the 400-point limit,
// the popup and the zoom step.
#include "section/mouseinput.h"
#include "platform/drawsurface.h"
#include "section/pointstore.h"

#include "model/design.h"
#include "sectionlines.h"
#include "platform/messages.h"
#include "testsupport.h"

using namespace sectionmouse;
using sectionlines::setLine;

namespace {

// The screen's side, scripted.
struct MouseHost : SectionMouseHost {
    bool geology = false;
    bool zahyouPane = true;
    bool enabled = true;
    bool checked = true;
    int16_t line = 0;
    int row = 1;
    std::vector<QString> log;
    ZoomResult lastZoom;

    bool isGeologyTab() const override { return geology; }
    bool isZahyouPaneVisible() const override { return zahyouPane; }
    bool mouseInputEnabled() const override { return enabled; }
    bool mouseInputChecked() const override { return checked; }
    int16_t currentLine() const override { return line; }
    int activeRow(int16_t) const override { return row; }
    void setActiveCell(int16_t l, int col, int r) override
    {
        row = r;
        log.push_back(QStringLiteral("cell %1 %2 %3").arg(l).arg(col).arg(r));
    }
    void setPointCells(int16_t l, int r, double X, double Y, bool newPoint) override
    {
        log.push_back(QStringLiteral("point %1 %2 %3 %4 %5").arg(l).arg(r).arg(X, 0, 'g', 12).arg(Y, 0, 'g', 12).arg(newPoint));
    }
    void redraw() override { log.push_back(QStringLiteral("redraw")); }
    void pickRangeEnd(double X, double Y, int16_t fg) override
    {
        log.push_back(QStringLiteral("range %1 %2 %3").arg(X, 0, 'g', 12).arg(Y, 0, 'g', 12).arg(fg));
    }
    void checkDuplicate(int16_t l) override { log.push_back(QStringLiteral("dup %1").arg(l)); }
    void showReadout(const QString& t) override { log.push_back(t); }
    void showPopup(float, float) override { log.push_back(QStringLiteral("popup")); }
    void viewGeometry(double& W, double& H, double& w, double& h) const override
    {
        W = 1000;
        H = 800;
        w = 5500;
        h = -5500;
    }
    void applyZoom(const ZoomResult& z) override
    {
        lastZoom = z;
        log.push_back(QStringLiteral("zoom %1").arg(z.zoom));
    }
    void resetPointer() override {}
};

// A design at the new-design range (scale 50: view = 50 × world) with the mouse wired.
struct Fixture {
    Design d;
    draw::RecordingDrawSurface surface;
    sectionview::SectionView view{d, surface};
    MouseHost host;
    SectionMouse mouse{d, view, host};
    msg::ScriptedMessages messages;
    Fixture()
    {
        resetViewSettings(d.DrawRange);
        view.FitDrawRange(d.DrawRange);
    }
    void click(float x, float y, int16_t button = 1, int16_t shift = 0)
    {
        mouse.mousePress(button, shift, x, y);
        mouse.mouseRelease(button, shift, x, y);
    }
};

} // namespace

TEST(MouseInput, FloorToWholeMillimetres)
{
    struct Case {
        double in, out;
    };
    const Case cases[] = {
        {12.3456, 12.345}, {-0.0004, -0.001}, {12.345, 12.345}, {0.0, 0.0},
        {-1.0, -1.0},      {7.0009999, 7.0},  {-2.5001, -2.501}, {99.9999, 99.999},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FloorMm(c.in), c.out) << c.in;
}

TEST(MouseInput, ReadoutShowsTheUnroundedPointWithThreeDecimals)
{
    const DrawViewRecord v{0, 100, 0, 100, 50};
    EXPECT_EQ(CoordinateReadout(v, 617.28f, 339.45f), QStringLiteral("( X , Y ) = ( 12.346 , 6.789 )"));
    const DrawViewRecord shifted{-10, 90, -20, 80, 50};
    EXPECT_EQ(CoordinateReadout(shifted, 0.0f, 0.0f), QStringLiteral("( X , Y ) = ( -10.000 , -20.000 )"));
}

TEST(MouseInput, NearestPointTies)
{
    Design d;
    setLine(d, 0, {{0, 0}, {2, 0}, {5, 5}});
    setLine(d, 3, {{1, 2}});
    setLine(d, 4, {{1, -2}});
    double x = 1, y = 0;
    // Two points of one line at the same distance: the lower index.
    EXPECT_EQ(GetNearestPointOnLine(d, 0, x, y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // A line without points: -1 and the point unchanged.
    x = 7;
    y = 8;
    EXPECT_EQ(GetNearestPointOnLine(d, 6, x, y), -1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    // Two lines at the same distance: the lower line; the current line is never taken.
    x = 1;
    y = 0;
    EXPECT_TRUE(GetNearestPoint(d, 0, x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    // No other line with a point: unchanged.
    Design lone;
    setLine(lone, 0, {{1, 1}});
    x = 3;
    y = 4;
    EXPECT_FALSE(GetNearestPoint(lone, 0, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST(MouseInput, SelectionBoxIsOneMetreEachWayFirstMatchWins)
{
    Design d;
    setLine(d, 0, {{10, 10}, {10.5, 10.5}, {20, 20}});
    struct Case {
        double x, y;
        int want;
    };
    const Case cases[] = {
        {10.9, 10.9, 0},   // 0.9 m right and above
        {11.0, 10.0, 1},   // 1.0 m from point 0: not it, but within 1 m of point 1
        {11.5, 10.0, -1},  // 1.0 m from point 1 on X: not selected
        {10.6, 10.6, 0},   // first match, not the nearest
        {19.01, 20.99, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPointNear(d, 0, c.x, c.y), c.want) << c.x << " " << c.y;
}

TEST(MouseInput, ClickAppendsOrReplacesAtTheActiveRow)
{
    Fixture f;
    setLine(f.d, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // Row 3 of five points: point 3 replaced, cursor to row 4.
    f.host.row = 3;
    f.click(617.28f, 339.45f); // world 12.3456, 6.789
    EXPECT_EQ(f.d.ZahyouCount[0], 5);
    EXPECT_DOUBLE_EQ(f.d.ZahyouXY.at(0, 2).X, 12.345);
    EXPECT_NEAR(f.d.ZahyouXY.at(0, 2).Y, 6.788, 1.5e-3); // single-precision view point, cut down
    EXPECT_EQ(f.host.row, 4);
    // Row 6: appended as point 6, cursor to row 7.
    f.host.row = 6;
    f.click(500, 500);
    EXPECT_EQ(f.d.ZahyouCount[0], 6);
    EXPECT_EQ(f.d.ZahyouXY.at(0, 5), (ZahyouPoint{10, 10}));
    EXPECT_EQ(f.host.row, 7);
    const std::vector<QString> tail(f.host.log.end() - 4, f.host.log.end());
    EXPECT_EQ(tail, (std::vector<QString>{QStringLiteral("point 0 6 10 10 1"), QStringLiteral("cell 0 1 7"),
                                          QStringLiteral("redraw"), QStringLiteral("dup 0")}));
}

TEST(MouseInput, NewSlipSurfacePointGetsShapeCodeZero)
{
    Fixture f;
    f.host.line = 1;
    setLine(f.d, 1, {{0, 0}});
    f.d.SuberiKeijyou[1] = 3;
    f.host.row = 2;
    f.click(100, 100);
    EXPECT_EQ(f.d.ZahyouCount[1], 2);
    EXPECT_EQ(f.d.SuberiKeijyou[1], 0);
}

TEST(MouseInput, AFullLineRefusesAnotherPoint)
{
    Fixture f;
    for (int k = 0; k < kMaxLinePoints; ++k)
        f.d.ZahyouXY.at(0, k) = ZahyouPoint{static_cast<double>(k), 0};
    f.d.ZahyouCount[0] = kMaxLinePoints;
    f.host.row = kMaxLinePoints + 1;
    f.click(100, 100);
    EXPECT_EQ(f.d.ZahyouCount[0], kMaxLinePoints);
    EXPECT_EQ(f.d.ZahyouXY.at(0, kMaxLinePoints), ZahyouPoint{});
    ASSERT_EQ(f.messages.calls().size(), 1u);
    EXPECT_EQ(f.messages.calls()[0].text, section::FullLineMessage()); // the sheets' message
    // Replacing a point of a full line is still allowed.
    f.host.row = 400;
    f.click(100, 100);
    EXPECT_EQ(f.d.ZahyouXY.at(0, 399), (ZahyouPoint{2, 2}));
}

TEST(MouseInput, ShiftSnapStoresTheSnappedPointItself)
{
    Fixture f;
    setLine(f.d, 3, {{12.3456789, 3.21}, {40, 40}});
    f.host.row = 1;
    // Shift + right button: the snap, no popup.
    f.click(600, 150, 2, kShiftOnly);
    EXPECT_EQ(f.d.ZahyouCount[0], 1);
    EXPECT_EQ(f.d.ZahyouXY.at(0, 0), (ZahyouPoint{12.3456789, 3.21}));
    for (const QString& l : f.host.log)
        EXPECT_NE(l, QStringLiteral("popup"));
    // With no other line holding a point, the clicked point cut to millimetres.
    Fixture g;
    g.host.row = 1;
    g.click(617.28f, 500.0f, 1, kShiftOnly);
    EXPECT_DOUBLE_EQ(g.d.ZahyouXY.at(0, 0).X, 12.345);
    EXPECT_DOUBLE_EQ(g.d.ZahyouXY.at(0, 0).Y, 10.0);
    // Shift + Ctrl is an ordinary click.
    Fixture h;
    setLine(h.d, 3, {{40, 40}});
    h.host.row = 1;
    h.click(500, 500, 1, 3);
    EXPECT_EQ(h.d.ZahyouXY.at(0, 0), (ZahyouPoint{10, 10}));
}

TEST(MouseInput, UncheckedSelectsDisabledPicksARangeEnd)
{
    Fixture f;
    setLine(f.d, 0, {{10, 10}, {20, 20}});
    f.host.checked = false;
    f.click(50 * 19.1f, 50 * 20.9f);
    EXPECT_EQ(f.host.log.back(), QStringLiteral("cell 0 1 2"));
    EXPECT_EQ(f.surface.calls().back(), QStringLiteral("Circle 1000 1000 20"));
    EXPECT_EQ(f.d.ZahyouCount[0], 2);

    Fixture g;
    g.host.enabled = false;
    g.host.checked = false;
    g.click(617.28f, 500.0f);
    EXPECT_EQ(g.host.log.back(), QStringLiteral("range 12.345 10 0"));
    // A point typed in the range dialog goes to the range pick unchanged.
    g.mouse.DRAW_Picture_Aria(12.3456f, 7.0f, -1);
    EXPECT_TRUE(g.host.log.back().startsWith(QStringLiteral("range 12.3456")));
    EXPECT_TRUE(g.host.log.back().endsWith(QStringLiteral(" 7 -1")));
}

TEST(MouseInput, ResultPaneAndGeologyTabEnterNothing)
{
    Fixture f;
    f.host.zahyouPane = false;
    f.click(500, 500);
    f.click(500, 500, 1, kShiftOnly);
    EXPECT_EQ(f.d.ZahyouCount[0], 0);
    Fixture g;
    g.host.geology = true;
    g.click(500, 500);
    g.click(500, 500, 2);
    g.click(500, 500, 1, kShiftOnly);
    EXPECT_EQ(g.d.ZahyouCount[0], 0);
    EXPECT_TRUE(g.host.log.empty());
    // With the zoom armed the step is taken on the geology tab.
    ASSERT_TRUE(g.mouse.armZoom());
    g.click(2750, 2750);
    EXPECT_EQ(g.host.log.back(), QStringLiteral("zoom 200"));
}

TEST(MouseInput, ZoomStepAndItsLimit)
{
    int16_t count = 0;
    int16_t mode = -1;
    const ZoomResult z = ZoomStep(count, mode, 1000, 800, 5500, -5500, 2750, 2750);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(z.zoom, 200);
    EXPECT_DOUBLE_EQ(z.scrollX, 2 * (1000 * 0.5) - 500);
    EXPECT_DOUBLE_EQ(z.scrollY, 2 * (800 - 800 * 0.5) - 400);

    Fixture f;
    for (int i = 0; i < kMaxZoomSteps; ++i) {
        ASSERT_TRUE(f.mouse.armZoom());
        f.click(100, 100, 2); // right click while armed: popup, then zoom
    }
    EXPECT_EQ(f.mouse.ZoomCount, 6);
    EXPECT_EQ(f.host.lastZoom.zoom, 700);
    EXPECT_FALSE(f.mouse.armZoom());
    f.mouse.resetZoom();
    EXPECT_EQ(f.mouse.ZoomCount, 0);
    EXPECT_EQ(f.host.lastZoom.zoom, 100);
    EXPECT_TRUE(f.mouse.armZoom());
}

TEST(MouseInput, DragEntersNothingOnlyInAZoomedView)
{
    Fixture f;
    f.host.row = 1;
    f.mouse.mousePress(1, 0, 100, 100);
    f.mouse.mouseMove(1, 0, 500, 500);
    f.mouse.mouseRelease(1, 0, 500, 500);
    EXPECT_EQ(f.d.ZahyouCount[0], 1); // at 100 %: the point under the release
    EXPECT_EQ(f.d.ZahyouXY.at(0, 0), (ZahyouPoint{10, 10}));

    f.mouse.ZoomCount = 1;
    f.host.row = 2;
    f.mouse.mousePress(1, 0, 100, 100);
    f.mouse.mouseMove(1, 0, 500, 500);
    f.mouse.mouseRelease(1, 0, 500, 500);
    EXPECT_EQ(f.d.ZahyouCount[0], 1);
}
