// The small routines of the case drawing: back-fill thickness and head offset, kind names
// and groups, the four-corner outline and the free-length line on both devices, the CAD
// layer table and the output mode.
#include "drawing_support.h"

#include "testsupport.h"

using namespace drawing;
using namespace drawtest;

// Every case sets the seven inputs on a new Bench, whose constructor supplies the Uragome object
// dereferenced below, then reads both functions from the same design.
TEST(DrawPrims, BackfillThicknessAndHeadOffset)
{
    // Among the inputs, -1 switches an option on and 0 off; headMm is in millimetres and thickCm
    // in centimetres. The expected cm stays in centimetres while offset is in metres.
    struct Case {
        const char* what;
        int16_t enabled, headOn, headGiven, headMm, thickGiven, thickCm, thickClass;
        double cm, offset;
    };
    // The thickness is expected even with back-fill off (30 cm), while the offset then falls to 0.
    // A stored millimetre value counts only with headGiven at -1: the third row holds 150 but
    // expects 30 / 100 = 0.30 m, the seventh expects 150 / 1000 = 0.15 m.
    const Case cases[] = {
        {"back-fill off", 0, -1, 0, 150, 0, 0, 3, 30, 0},
        {"head offset off", -1, 0, 0, 150, 0, 0, 3, 30, 0},
        {"class 3, offset from the thickness", -1, -1, 0, 150, 0, 0, 3, 30, 0.30},
        {"class 0 gives 5 cm", -1, -1, 0, 0, 0, 0, 0, 5, 0.05},
        {"class 7 gives 70 cm", -1, -1, 0, 0, 0, 0, 7, 70, 0.70},
        {"class outside 0..7 gives 0", -1, -1, 0, 0, 0, 0, 8, 0, 0},
        {"given offset 150 mm", -1, -1, -1, 150, 0, 0, 3, 30, 0.15},
        {"given thickness 25 cm", -1, -1, 0, 0, -1, 25, 3, 25, 0.25},
        // Never entered: the sentinel -32768 must not become -32.768 m or -327.68 cm.
        {"given offset never entered", -1, -1, -1, -32768, 0, 0, 3, 30, 0},
        {"given thickness never entered", -1, -1, 0, 0, -1, -32768, 3, 0, 0},
    };
    for (const Case& c : cases) {
        Bench b;
        auto& u = *b.design.HanSectionObjects.Uragome;
        u.setUseBackfill(c.enabled);
        u.setBackfillValue6(c.headOn);
        u.setBackfillValue7(c.headGiven);
        u.setBackfillValue8(c.headMm);
        u.setBackfillThicknessDirect(c.thickGiven);
        u.setBackfillThickness(c.thickCm);
        u.setBackfillThicknessClass(c.thickClass);
        EXPECT_DOUBLE_EQ(GetBackfillThickness(b.design), c.cm) << c.what;
        EXPECT_DOUBLE_EQ(GetHeadOffset(b.design), c.offset) << c.what;
    }
    // Both functions must answer 0 here instead of reading through the absent object.
    Design bare; // no back-fill object at all
    EXPECT_EQ(GetHeadOffset(bare), 0);
    EXPECT_EQ(GetBackfillThickness(bare), 0);
}

// Name and group are separate lookups on the same number: 6 has a group of its own but no name,
// and 5 returns to Frame after the blocks 3 and 4.
TEST(DrawPrims, KindNamesAndGroups)
{
    struct Case {
        int16_t kind;
        const char* name;
        HanGroup group;
    };
    const Case cases[] = {
        {-1, "", HanGroup::Product},
        {0, "", HanGroup::Product},
        {1, "現場打コンクリートのり枠工", HanGroup::Frame},
        {2, "吹付のり枠工", HanGroup::Frame},
        {3, "平板ブロック工", HanGroup::Block},
        {4, "十字ブロック工", HanGroup::Block},
        {5, "連続板工", HanGroup::Frame},
        {6, "", HanGroup::Plate},
        {7, "", HanGroup::Product},
        {12, "", HanGroup::Product},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetHanTypeName(c.kind), QString::fromUtf8(c.name)) << c.kind;
        EXPECT_EQ(HanGroupOf(c.kind), c.group) << c.kind;
    }
}

TEST(DrawPrims, QuadDrawsFourEdgesAndAClosedCadOutline)
{
    const std::array<PointXY, 4> q = {PointXY{1, 2}, PointXY{3, 2}, PointXY{3, 5}, PointXY{1, 5}};
    struct Case {
        const char* what;
        bool cadOn;
        int16_t style, flag;
        int32_t surfaceStyle;
        int cadLines;
        int16_t cadType;
    };
    // The surface gets its four lines in every row; the outline needs both CAD mode and a flag of
    // 1. That flag is the argument of Draw_Quad, since cadMode leaves all flags in cadState at 1.
    // Style 1 becomes 2 on the surface and line type 4 in CAD.
    const Case cases[] = {
        {"screen only", false, 0, 1, 0, 0, 0},
        {"CAD, solid", true, 0, 1, 0, 1, -1},
        {"CAD, dashed", true, 1, 1, 2, 1, 4},
        {"CAD, layer not exported", true, 1, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        Bench b;
        b.cadMode(c.cadOn);
        Draw_Quad(b.canvas, kScale, q, 0x123456, 2.0, c.style, c.flag);
        const auto lines = worldLines(b.surface);
        ASSERT_EQ(lines.size(), 4u) << c.what;
        // Edges 1-4, 2-1, 3-2, 4-3.
        const int order[4][2] = {{0, 3}, {1, 0}, {2, 1}, {3, 2}};
        // Lines are compared by position and direction, so drawing the same edges in another order
        // or from the other end fails.
        for (int e = 0; e < 4; ++e) {
            expectNear(lines[e].a, q[order[e][0]].X, q[order[e][0]].Y, c.what);
            expectNear(lines[e].b, q[order[e][1]].X, q[order[e][1]].Y, c.what);
            EXPECT_EQ(lines[e].color, 0x123456);
            EXPECT_EQ(lines[e].width, 2.0);
            EXPECT_EQ(lines[e].style, c.surfaceStyle) << c.what;
        }
        const auto poly = cadPolylines(b.cad, 0);
        // Stops the test on a wrong count, before poly[0] is read.
        ASSERT_EQ(static_cast<int>(poly.size()), c.cadLines) << c.what;
        if (c.cadLines == 1) {
            // Four corners need five points, the first repeated to close the outline; the middle
            // one is the corner opposite the start.
            ASSERT_EQ(poly[0].points.size(), 5u);
            EXPECT_EQ(poly[0].points.front(), poly[0].points.back());
            EXPECT_EQ(poly[0].points[2], (cad::CadPoint{3, 5}));
            EXPECT_EQ(poly[0].lineType, c.cadType);
        }
    }
    // Another style leaves the pen style as it was.
    Bench b;
    // 3 differs from the 0 and 2 that styles 0 and 1 produce, so finding it afterwards shows that
    // style 7 set nothing.
    b.surface.setPenStyle(3);
    Draw_Quad(b.canvas, kScale, q, 0, 1.0, 7, 0);
    EXPECT_EQ(worldLines(b.surface)[0].style, 3);
}

TEST(DrawPrims, FreeLengthLineEndsAtItsLength)
{
    for (const bool cadOn : {false, true}) {
        // Unlike Draw_Quad, the free-length line takes no flag argument, so the layer 5 flag is
        // set in cadState.
        for (const int16_t flag5 : {int16_t(0), int16_t(1)}) {
            Bench b;
            b.cadMode(cadOn, flag5);
            // From (10, 20) toward (13, 16) (a 3-4-5 direction), 10 m long: end (16, 12).
            double x2 = 13, y2 = 16;
            // x2 and y2 go in as a point giving the direction and come back as the end of the
            // line: (3, -4) / 5 × 10 = (6, -8), added to (10, 20).
            Draw_Jiyutyo(b.canvas, 10, 20, x2, y2, 10);
            EXPECT_NEAR(x2, 16, 1e-9);
            EXPECT_NEAR(y2, 12, 1e-9);
            const auto lines = worldLines(b.surface);
            ASSERT_EQ(lines.size(), 1u);
            expectNear(lines[0].b, 16, 12, "end");
            // Colours keep red in the low byte, so 0xFF0000 is blue.
            EXPECT_EQ(lines[0].color, 0xFF0000);
            EXPECT_EQ(lines[0].style, 0);
            const auto poly = cadPolylines(b.cad, 0);
            if (cadOn && flag5 == 1) {
                ASSERT_EQ(poly.size(), 1u);
                ASSERT_EQ(poly[0].points.size(), 2u);
                EXPECT_EQ(poly[0].points[0], (cad::CadPoint{10, 20}));
                EXPECT_NEAR(poly[0].points[1].x, 16, 1e-9);
                EXPECT_NEAR(poly[0].points[1].y, 12, 1e-9);
            } else {
                // Stricter than finding no polyline: not even a layer selection may reach the CAD
                // control.
                EXPECT_TRUE(b.cad.calls().empty()) << "CAD " << cadOn << " flag " << flag5;
            }
        }
    }
}

TEST(DrawPrims, LayerTableAndOutputMode)
{
    const auto& t = CadLayerTable();
    EXPECT_EQ(t[5].name, QStringLiteral("構造物"));
    EXPECT_EQ(t[6].romanName, QStringLiteral("Kouzoubutsu-Text"));
    EXPECT_EQ(t[6].color, 0);
    EXPECT_EQ(t[2].lineType, 1);
    EXPECT_EQ(t[10].color, 8);
    EXPECT_TRUE(t[15].colorFromFrameStyle);
    // Rows are looked up by layer number, so each must stand at the index equal to its no.
    for (int i = 0; i < kCadLayerCount; ++i)
        EXPECT_EQ(t[static_cast<size_t>(i)].no, i);
    // This array is indexed by position in the defining sequence and yields a layer number, so its
    // index must not be used as a layer number.
    EXPECT_EQ(kCadLayerDefineOrder[5], 9);
    EXPECT_EQ(kCadLayerDefineOrder[6], 5);
    const auto flags = DefaultCadLayerFlags();
    for (int i = 0; i < kCadLayerCount; ++i)
        EXPECT_EQ(flags[static_cast<size_t>(i)], (i == 9 || i == 10 || i == 13) ? 0 : 1) << i;

    Bench b;
    b.cadMode(false);
    EXPECT_FALSE(CadLayerOut(b.design, b.cadState, 5)); // mode off, whatever the flags
    // cadMode refills all flags with 1 before setting 5 and 6, so the change to layer 7 below has
    // to come after this call.
    b.cadMode(true, 1, 0);
    EXPECT_TRUE(CadLayerOut(b.design, b.cadState, 5));
    EXPECT_FALSE(CadLayerOut(b.design, b.cadState, 6));
    b.cadState.CadLayerFlags[7] = 2; // only 1 exports
    EXPECT_FALSE(CadLayerOut(b.design, b.cadState, 7));
    // Numbers outside the layers must give false even with the mode on, which calls for a range
    // check before the flag is read.
    EXPECT_FALSE(CadLayerOut(b.design, b.cadState, 16));
    EXPECT_FALSE(CadLayerOut(b.design, b.cadState, -1));
}
