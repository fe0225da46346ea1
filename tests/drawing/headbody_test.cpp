// The reaction body under one anchor head, for each group of kinds, and the search for where
// it rests below a head.
//
// Hand computation: with a face angle of 0 the rectangle's width runs along x and its depth
// along -y (θ = 90°, so the axis direction (cos θ, -sin θ) is (0, -1)); a body of width W and
// depth σT at P = (10, 20) has the corners (10 + W/2, 20), (10 - W/2, 20), (10 - W/2, 20 - σT),
// (10 + W/2, 20 - σT), σ = +1 for a slip surface falling toward +x.
#include "drawing/headbody.h"

#include "drawing_support.h"
#include "platform/drawsurface.h"

#include "testsupport.h"

using namespace drawing;
using namespace drawtest;

namespace {

struct Quad {
    std::array<PointXY, 4> c;
    int32_t style = 0;
    int32_t color = 0;
};

// Outlines of Draw_Quad: four lines each, starting at corners 1, 2, 3, 4 in turn.
std::vector<Quad> quads(const draw::DrawSurface& s)
{
    const auto lines = worldLines(s);
    std::vector<Quad> out;
    for (size_t i = 0; i + 3 < lines.size(); i += 4)
        out.push_back({{lines[i].a, lines[i + 1].a, lines[i + 2].a, lines[i + 3].a}, lines[i].style, lines[i].color});
    return out;
}

// Expected rectangle at (10, 20) of width w whose far side lies at y = 20 - depth.
void expectRect(const Quad& q, double w, double depth, int32_t style, const char* what)
{
    const double y2 = 20 - depth;
    expectNear(q.c[0], 10 + w / 2, 20, what, 1e-9);
    expectNear(q.c[1], 10 - w / 2, 20, what, 1e-9);
    expectNear(q.c[2], 10 - w / 2, y2, what, 1e-9);
    expectNear(q.c[3], 10 + w / 2, y2, what, 1e-9);
    EXPECT_EQ(q.style, style) << what;
    EXPECT_EQ(q.color, 0x6000BF) << what;
}

} // namespace

TEST(HeadBody, EachGroupDrawsItsRectangles)
{
    HanGroupSizes slot0;
    slot0.SizeA = 0.8;   // block size / product width, m
    slot0.Width = 400;   // block inner width in mm
    struct Rect {
        double w, depth;
        int32_t style;
    };
    struct Case {
        const char* what;
        int16_t kind;
        float width; // slot 0 Width (the plate takes it as metres)
        bool fallsRight;
        std::vector<Rect> rects;
    };
    // T = 0.25, W0 = 1.0, H = 0.1 throughout; dashed is the surface's style 2.
    const Case cases[] = {
        {"frame: one body, no back-fill at the head", 1, 400, true, {{1.0, 0.25, 0}}},
        {"continuous plate: dashed", 5, 400, true, {{1.0, 0.25, 2}}},
        {"flat block: body, back-fill, dashed inner", 3, 400, true, {{0.8, 0.25, 0}, {0.8, -0.1, 0}, {0.4, 0.25, 2}}},
        {"cross block: solid inner", 4, 400, true, {{0.8, 0.25, 0}, {0.8, -0.1, 0}, {0.4, 0.25, 0}}},
        {"plate: Width taken as metres", 6, 1.2f, true, {{1.2f, 0.25, 0}, {1.2f, -0.1, 0}}},
        {"product: SizeA", 8, 400, true, {{0.8, 0.25, 0}, {0.8, -0.1, 0}}},
        {"product kind 0", 0, 400, true, {{0.8, 0.25, 0}, {0.8, -0.1, 0}}},
        {"slope falling to -x reverses every depth", 3, 400, false,
         {{0.8, -0.25, 0}, {0.8, 0.1, 0}, {0.4, -0.25, 2}}},
    };
    for (const Case& c : cases) {
        Bench b;
        b.slipFallsRight(c.fallsRight);
        b.cadMode(true);
        HanGroupSizes s = slot0;
        s.Width = c.width;
        Draw_Hanryokutai(b.canvas, c.kind, s, PointXY{10, 20}, 0.0, 0.25, 1.0, 0.1);
        const auto q = quads(b.surface);
        ASSERT_EQ(q.size(), c.rects.size()) << c.what;
        for (size_t i = 0; i < q.size(); ++i)
            expectRect(q[i], c.rects[i].w, c.rects[i].depth, c.rects[i].style, c.what);
        // The same rectangles as closed polylines on layer 5.
        const auto poly = cadPolylines(b.cad, 5);
        ASSERT_EQ(poly.size(), c.rects.size()) << c.what;
        for (size_t i = 0; i < poly.size(); ++i)
            EXPECT_EQ(poly[i].lineType, c.rects[i].style == 2 ? 4 : -1) << c.what;
        EXPECT_EQ(b.cad.calls().front(), QStringLiteral("SetCurrentLayer 5"));
    }
}

TEST(HeadBody, NoBackfillRectangleWithoutHeadOffsetAndOnlyTheLayerToCadOutsideCadMode)
{
    Bench b;
    b.cadMode(false);
    HanGroupSizes s;
    s.SizeA = 0.8;
    s.Width = 400;
    Draw_Hanryokutai(b.canvas, 3, s, PointXY{10, 20}, 0.0, 0.25, 1.0, 0.0);
    EXPECT_EQ(quads(b.surface).size(), 2u); // body and inner rectangle only
    // Outside CAD mode the CAD control is only told its current layer, and gets no entity.
    EXPECT_EQ(b.cad.calls(), std::vector<QString>{QStringLiteral("SetCurrentLayer 5")});
}

TEST(HeadBody, AnchorHeadFindsTheRestingPoint)
{
    // Face horizontal through the head (10, 20), anchor straight down to (10, 10); body height
    // 0.3, back-fill 0.1. Slope flag on: the centre line lies 0.15 + 0.1 below the face
    // (y = 19.75) and crosses the anchor at (10, 19.75); back square to the face onto the base
    // line y = 19.9: the body rests at (10, 19.9) and reaches to 19.6.
    struct Case {
        const char* what;
        int16_t slopeFlag;
        PointXY freeEnd;
        bool drawn;
        double restY;
    };
    const Case cases[] = {
        {"slope flag on", 1, {10, 10}, true, 19.9},
        {"slope flag off: the other side of the face", 0, {10, 10}, true, 20.1},
        {"anchor too short to reach the centre line", 1, {10, 19.8}, false, 0},
    };
    for (const Case& c : cases) {
        Bench b;
        b.canvas.Slope_flag = c.slopeFlag;
        const bool drawn = Draw_AnchorHead(b.canvas, 1, HanGroupSizes{}, PointXY{10, 20}, c.freeEnd, 0.0, 0.1, 0.3, 1.0);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        const auto q = quads(b.surface);
        if (!c.drawn) {
            EXPECT_TRUE(q.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(q.size(), 1u) << c.what;
        expectNear(q[0].c[0], 10.5, c.restY, c.what, 1e-9);
        expectNear(q[0].c[1], 9.5, c.restY, c.what, 1e-9);
        expectNear(q[0].c[2], 9.5, c.restY - 0.3, c.what, 1e-9); // σ from the slip surface (falls to +x)
    }
}
