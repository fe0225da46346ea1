// The slip surface and the anchorage ground drawn with the arcs the bridge library fits: the
// primitives on the recording surface, their pens, and the segment lists left behind.
#include "links/trelinslipdraw.h"
#include "platform/drawsurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace links;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One primitive as the test expects it: a line from p1 to p2, or an arc about p1.
struct Expected {
    bool arc;
    double x1, y1, x2, y2; // arc: centre x1, y1, radius x2; angles in a0, a1
    double a0 = 0, a1 = 0;
    int32_t penStyle;
    double penWidth;
};

void expectPicture(const draw::DrawSurface& s, const std::vector<Expected>& want)
{
    const auto& items = s.items();
    ASSERT_EQ(items.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const draw::DrawItem& it = items[i];
        const Expected& w = want[i];
        const draw::DrawStyle& st = s.styleOf(it);
        EXPECT_EQ(st.penStyle, w.penStyle) << i;
        EXPECT_EQ(st.penWidth, w.penWidth) << i;
        if (w.arc) {
            ASSERT_EQ(it.kind, draw::PrimKind::Circle) << i;
            EXPECT_TRUE(it.arc) << i;
            EXPECT_NEAR(it.p1.x(), w.x1, 1e-9) << i;
            EXPECT_NEAR(it.p1.y(), w.y1, 1e-9) << i;
            EXPECT_NEAR(it.r, w.x2, 1e-9) << i;
            EXPECT_NEAR(it.a0, w.a0, 1e-9) << i;
            EXPECT_NEAR(it.a1, w.a1, 1e-9) << i;
        } else {
            ASSERT_EQ(it.kind, draw::PrimKind::Line) << i;
            EXPECT_NEAR(it.p1.x(), w.x1, 1e-9) << i;
            EXPECT_NEAR(it.p1.y(), w.y1, 1e-9) << i;
            EXPECT_NEAR(it.p2.x(), w.x2, 1e-9) << i;
            EXPECT_NEAR(it.p2.y(), w.y2, 1e-9) << i;
        }
    }
}

constexpr int32_t kSolid = draw::PenStyle::Solid;
constexpr int32_t kDot = draw::PenStyle::Dot;

// View: X from 0, Y from -10, 2 units a metre.
const DrawViewRecord kView{.Xmin = 0, .Ymin = -10, .Scale = 2};

struct SlipDrawing : ::testing::Test {
    void SetUp() override
    {
        QString error;
        lib = TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
        ASSERT_TRUE(lib) << error.toStdString();
        buf = std::make_unique<TrelBuffers>();
    }
    std::shared_ptr<TrelInLibrary> lib;
    std::unique_ptr<TrelBuffers> buf;
};

// Three points on the circle of radius 5 about (10, 0), walked clockwise over its top.
void setTopOfCircle(std::array<double, kTrelLinePoints>& x, std::array<double, kTrelLinePoints>& y,
                    std::array<int32_t, kTrelLinePoints>& style, int32_t code)
{
    const double px[] = {5, 10, 15}, py[] = {0, 5, 0};
    for (int i = 0; i < 3; ++i) {
        x[static_cast<size_t>(i)] = px[i];
        y[static_cast<size_t>(i)] = py[i];
        style[static_cast<size_t>(i)] = code;
    }
}

} // namespace

TEST_F(SlipDrawing, AnArcOfTheSlipSurfaceIsDrawnAboutItsCentreBetweenThinRadii)
{
    setTopOfCircle(buf->TrelSuberiX, buf->TrelSuberiY, buf->TrelSuberiStyle, 1);
    buf->TrelSuberiCount = 3;
    buf->SuberimenSegment.Records[5].X = 99; // behind the new count: cleared
    draw::DrawSurface s;
    EXPECT_EQ(DrawSuberiLine(*lib, s, kView, *buf), 3);

    // Centre (10, 0) → view (20, 20), radius 5 → 10. The arc from (10, 5) to (5, 0) runs
    // anticlockwise from π/2 to π; the next one from (15, 0) to (10, 5) from 0 to π/2.
    expectPicture(s, {
                         {false, 20, 20, 10, 20, 0, 0, kDot, 1},
                         {false, 20, 20, 20, 30, 0, 0, kDot, 1},
                         {true, 20, 20, 10, 0, kPi / 2, kPi, kSolid, 12},
                         {false, 20, 20, 20, 30, 0, 0, kDot, 1},
                         {false, 20, 20, 30, 20, 0, 0, kDot, 1},
                         {true, 20, 20, 10, 0, 0, kPi / 2, kSolid, 12},
                     });
    const TrelSegmentList& list = buf->SuberimenSegment;
    EXPECT_EQ(list.Count, 3);
    EXPECT_EQ(list.Records[0].ArcFlag, 1);
    EXPECT_NEAR(list.Records[0].Arc.radius, 5, 1e-12);
    EXPECT_EQ(list.Records[2].ArcFlag, 0);
    EXPECT_EQ(list.Records[5].X, 0);
}

TEST_F(SlipDrawing, TheAnchorageGroundIsOnePenPathWithItsArcsAndKeepsOlderRecords)
{
    setTopOfCircle(buf->TrelTeityakuX, buf->TrelTeityakuY, buf->TrelTeityakuStyle, 1);
    buf->TrelTeityakuCount = 3;
    buf->TeityakuSegment.Records[5].X = 99;
    draw::DrawSurface s;
    EXPECT_EQ(DrawTeityakuLine(*lib, s, kView, *buf), 3);
    // Point 0 starts an arc: the pen is put on it, the first radius thin, the arc thick; the
    // second arc begins where the first ended, each closed by its second radius, thin, from
    // its centre.
    expectPicture(s, {
                         {false, 10, 20, 10, 20, 0, 0, kDot, 1},
                         {false, 10, 20, 20, 20, 0, 0, kDot, 1},
                         {true, 20, 20, 10, 0, kPi / 2, kPi, kSolid, 12},
                         {false, 20, 20, 20, 30, 0, 0, kDot, 1},
                         {false, 20, 30, 20, 20, 0, 0, kDot, 1},
                         {true, 20, 20, 10, 0, 0, kPi / 2, kSolid, 12},
                         {false, 20, 20, 30, 20, 0, 0, kDot, 1},
                     });
    EXPECT_EQ(buf->TeityakuSegment.Records[5].X, 99);
}

TEST(SlipLineDrawing, StraightLinesAndSinglePoints)
{
    TrelSegmentList list;
    list.Count = 3;
    list.Records[0].X = 0, list.Records[0].Y = -10;
    list.Records[1].X = 5, list.Records[1].Y = -5;
    list.Records[2].X = 10, list.Records[2].Y = -10;
    {
        draw::DrawSurface s;
        DrawSuberiSegments(s, kView, list);
        expectPicture(s, {{false, 0, 0, 10, 10, 0, 0, kSolid, 12}, {false, 10, 10, 20, 0, 0, 0, kSolid, 12}});
    }
    {
        draw::DrawSurface s;
        DrawTeityakuSegments(s, kView, list);
        expectPicture(s, {{false, 0, 0, 0, 0, 0, 0, kSolid, 12},
                          {false, 0, 0, 10, 10, 0, 0, kSolid, 12},
                          {false, 10, 10, 20, 0, 0, 0, kSolid, 12}});
    }
    // One point: a dot on the anchorage ground, nothing on the slip surface; no draw object
    // (count -1) draws nothing at all.
    for (const int16_t count : {int16_t{1}, int16_t{-1}}) {
        list.Count = count;
        draw::DrawSurface slip, anchorage;
        DrawSuberiSegments(slip, kView, list);
        DrawTeityakuSegments(anchorage, kView, list);
        EXPECT_TRUE(slip.isEmpty());
        EXPECT_EQ(anchorage.items().size(), count == 1 ? 1u : 0u);
    }
}

// ---- the same lines into the CAD control ----

namespace {

// The committed entities of the CAD control's layer 0 (the layer the caller left current).
const std::vector<cad::CadEntity>& cadEntities(const cad::CadDocument& c) { return c.layer(0).entities; }

void expectTwoPointLine(const cad::CadEntity& e, double x1, double y1, double x2, double y2, int16_t lineType,
                        const char* what)
{
    ASSERT_EQ(e.kind, cad::EntityKind::Polyline) << what;
    ASSERT_EQ(e.points.size(), 2u) << what;
    EXPECT_NEAR(e.points[0].x, x1, 1e-9) << what;
    EXPECT_NEAR(e.points[0].y, y1, 1e-9) << what;
    EXPECT_NEAR(e.points[1].x, x2, 1e-9) << what;
    EXPECT_NEAR(e.points[1].y, y2, 1e-9) << what;
    EXPECT_EQ(e.lineType, lineType) << what;
}

void setLine(std::array<double, kTrelLinePoints>& x, std::array<double, kTrelLinePoints>& y,
             std::array<int32_t, kTrelLinePoints>& style, const std::vector<std::array<double, 2>>& points,
             const std::vector<int32_t>& codes)
{
    for (size_t i = 0; i < points.size(); ++i) {
        x[i] = points[i][0];
        y[i] = points[i][1];
        style[i] = codes[i];
    }
}

constexpr int16_t kRadiusType = 7;

} // namespace

TEST_F(SlipDrawing, AStraightSlipSurfaceIsOnePolylineOfLineTypeThree)
{
    setLine(buf->TrelSuberiX, buf->TrelSuberiY, buf->TrelSuberiStyle, {{0, 0}, {5, -2}, {10, -3}, {15, 0}}, {0, 0, 0, 0});
    buf->TrelSuberiCount = 4;
    buf->SuberimenSegment.Records[1].X = 99; // the CAD output keeps the records
    cad::RecordingCad c;
    EXPECT_EQ(CadSuberiLine(*lib, c, kRadiusType, *buf), 4);
    const auto& e = cadEntities(c);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, cad::EntityKind::Polyline);
    EXPECT_EQ(e[0].lineType, 3);
    ASSERT_EQ(e[0].points.size(), 4u);
    EXPECT_EQ(e[0].points[3], (cad::CadPoint{15, 0}));
    EXPECT_EQ(buf->SuberimenSegment.Count, 4);
    EXPECT_EQ(buf->SuberimenSegment.Records[1].X, 99);
}

TEST_F(SlipDrawing, ArcsOfTheCadLinesComeWithTheirRadiiAndNoSinglePointPolyline)
{
    // Draw points (5, 0) and (10, 5) both start an arc about (10, 0): the line opens with an
    // arc and has two arcs in a row. The last draw point (15, 0) ends the second arc; a
    // straight run of that one point alone would be a polyline of one vertex and is not
    // written.
    setTopOfCircle(buf->TrelTeityakuX, buf->TrelTeityakuY, buf->TrelTeityakuStyle, 1);
    buf->TrelTeityakuCount = 3;
    cad::RecordingCad c;
    EXPECT_EQ(CadTeityakuLine(*lib, c, kRadiusType, *buf), 3);
    EXPECT_EQ(buf->TeityakuSegment.Count, 3);
    const auto& e = cadEntities(c);
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].kind, cad::EntityKind::Arc);
    EXPECT_EQ(e[0].lineType, 3);
    EXPECT_NEAR(e[0].cx, 10, 1e-9);
    EXPECT_NEAR(e[0].cy, 0, 1e-9);
    EXPECT_NEAR(e[0].radius, 5, 1e-9);
    expectTwoPointLine(e[1], 10, 0, 5, 0, kRadiusType, "first radius of arc 1");
    expectTwoPointLine(e[2], 10, 0, 10, 5, kRadiusType, "second radius of arc 1");
    EXPECT_EQ(e[3].kind, cad::EntityKind::Arc);
    EXPECT_EQ(e[3].lineType, 3);
    expectTwoPointLine(e[4], 10, 0, 10, 5, kRadiusType, "first radius of arc 2");
    expectTwoPointLine(e[5], 10, 0, 15, 0, kRadiusType, "second radius of arc 2");
    // Four lines were begun, the four radii: none for the last point alone.
    EXPECT_EQ(std::count(c.calls().begin(), c.calls().end(), QStringLiteral("CreateLine")), 4);
}

TEST_F(SlipDrawing, StraightRunsEndAtTheArcsAndStartAgainAfterThem)
{
    // A straight piece, an arc on the circle of centre (10, 20), radius 25, a second arc from
    // its end (25, 0) through (32, 4.49) to (35, 20), a straight piece after them.
    setLine(buf->TrelSuberiX, buf->TrelSuberiY, buf->TrelSuberiStyle,
            {{-20, 5}, {-5, 0}, {10, -5}, {25, 0}, {32, 4.494897}, {35, 20}, {50, 20}}, {0, 1, 0, 1, 0, 0, 0});
    buf->TrelSuberiCount = 7;
    cad::RecordingCad c;
    EXPECT_EQ(CadSuberiLine(*lib, c, kRadiusType, *buf), 5);
    const auto& e = cadEntities(c);
    ASSERT_EQ(e.size(), 8u);
    expectTwoPointLine(e[0], -20, 5, -5, 0, 3, "straight run up to the first arc");
    EXPECT_EQ(e[1].kind, cad::EntityKind::Arc);
    expectTwoPointLine(e[2], 10, 20, -5, 0, kRadiusType, "radius");
    expectTwoPointLine(e[3], 10, 20, 25, 0, kRadiusType, "radius");
    ASSERT_EQ(e[4].kind, cad::EntityKind::Arc);
    expectTwoPointLine(e[5], e[4].cx, e[4].cy, 25, 0, kRadiusType, "radius");
    expectTwoPointLine(e[6], e[4].cx, e[4].cy, 35, 20, kRadiusType, "radius");
    expectTwoPointLine(e[7], 35, 20, 50, 20, 3, "straight run from the arc's end");
}
