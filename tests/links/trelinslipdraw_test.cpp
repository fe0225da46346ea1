// The slip surface and the anchorage ground drawn with the arcs the bridge library fits: the
// primitives on the recording surface, their pens, and the segment lists left behind.
#include "links/trelinslipdraw.h"

#include <gtest/gtest.h>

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
