// The bodies along the slope ranges: lengthening of the rows of points by the overhangs
// (straight and continuous ranges), the frame band with and without back-fill, the CAD
// polylines and the leader texts of each group.
#include "drawing/structures.h"

#include "drawing_support.h"

#include "testsupport.h"

#include <cmath>

using namespace drawing;
using namespace drawtest;

namespace {

const double R2 = std::sqrt(2.0);

// Ground (line 0), falling toward +x: (0, 30), (10, 25), (20, 20), (30, 10), (40, 10).
void setGround(Design& d)
{
    const ZahyouPoint g[] = {{0, 30}, {10, 25}, {20, 20}, {30, 10}, {40, 10}};
    d.ZahyouCount[0] = 5;
    for (int i = 0; i < 5; ++i)
        d.ZahyouXY.at(0, i) = g[i];
}

struct StructBench : Bench {
    std::array<std::vector<PointXY>, kRangeSlots> lists{};
    std::array<HanGroupSizes, kRangeSlots> groups{};
    StructureInputs in;
    StructBench()
    {
        setGround(design);
        in.KouzoubutsuList = &lists;
        in.HanGroups = &groups;
        in.HanryokuName = QStringLiteral("ＲＣ受圧板");
    }
    void rows(int slot, std::initializer_list<PointXY> pts)
    {
        lists[static_cast<size_t>(slot)] = pts;
    }
    std::vector<PointXY> listOf(int slot) const
    {
        return lists[static_cast<size_t>(slot)];
    }
};

// The point at distance `along` from a toward b.
PointXY toward(PointXY a, PointXY b, double along)
{
    const double L = std::hypot(b.X - a.X, b.Y - a.Y);
    return {a.X + (b.X - a.X) * along / L, a.Y + (b.Y - a.Y) * along / L};
}

} // namespace

TEST(Structures, ProductCodes)
{
    EXPECT_EQ(GetRCCode(250.0f, 1.2f), QStringLiteral("RC1225"));
    EXPECT_EQ(GetRCCode(200.0f, 0.8f), QStringLiteral("RC0820"));
    EXPECT_EQ(GetBPCode(0.025f, 0.3f), QStringLiteral("BP3025"));
    EXPECT_EQ(GetBPCode(0.009f, 0.15f), QStringLiteral("BP1509"));
}

TEST(Structures, StraightRangeFrameBand)
{
    // Range 2 (slot 1), a single line from ground point 4 (30, 10) up to ground point 3
    // (20, 20): the chord is the 45° face x + y = 40. Rows at (25, 15) and
    // (22, 18); lower overhang 0.5, upper 1.0, section 300 × 300 mm, spacings 2.5 and 2.0 m.
    // Slot 0 is empty and is skipped.
    for (const bool withBackfill : {false, true}) {
        StructBench b;
        b.cadMode(true);
        b.han->setType(1);
        NorimenRange& r = b.design.NorimenRanges[1];
        r.TopIndex = 3;
        r.BottomIndex = 4;
        r.LineType = 0;
        b.rows(1, {{25, 15}, {22, 18}});
        b.groups[1] = {1.0, 0.5, 300.0f, 300.0f, QString(), {2.5, 2.0}};
        if (withBackfill) {
            auto& u = *b.design.HanSectionObjects.Uragome;
            u.setUseBackfill(-1);
            u.setBackfillValue6(-1);
            u.setBackfillThicknessClass(1); // 10 cm
        }
        Draw_Kouzoubutsu(b.canvas, b.in);

        // The ends move along the chord: d − L rounded to 0.001 from the chord's end point.
        const PointXY g3{30, 10}, g2{20, 20};
        const PointXY first = toward(g3, {25, 15}, 7.071 - 0.5); // d = 5√2 = 7.0711
        const PointXY last = toward(g2, {22, 18}, 2.828 - 1.0);  // d = 2√2 = 2.8284
        const auto moved = b.listOf(1);
        ASSERT_EQ(moved.size(), 2u);
        expectNear(moved[0], first.X, first.Y, "lower end", 1e-3);
        expectNear(moved[1], last.X, last.Y, "upper end", 1e-3);

        // Outer line 0.3 m (+0.1 m back-fill) on the air side: (+1, +1)/√2 off the face.
        const double off = withBackfill ? 0.4 : 0.3;
        const auto lines = worldLines(b.surface);
        const size_t expected = withBackfill ? 5 : 4; // [back-fill top], face, outer, two caps
        ASSERT_EQ(lines.size(), expected);
        size_t k = 0;
        if (withBackfill) {
            expectNear(lines[k].a, moved[0].X + 0.1 / R2, moved[0].Y + 0.1 / R2, "back-fill top", 1e-9);
            ++k;
        }
        expectNear(lines[k].a, moved[0].X, moved[0].Y, "face", 1e-9);
        expectNear(lines[k].b, moved[1].X, moved[1].Y, "face", 1e-9);
        expectNear(lines[k + 1].a, moved[0].X + off / R2, moved[0].Y + off / R2, "outer", 1e-9);
        expectNear(lines[k + 1].b, moved[1].X + off / R2, moved[1].Y + off / R2, "outer", 1e-9);
        expectNear(lines[k + 2].b, moved[0].X + off / R2, moved[0].Y + off / R2, "lower cap", 1e-9);
        expectNear(lines[k + 3].b, moved[1].X + off / R2, moved[1].Y + off / R2, "upper cap", 1e-9);
        for (const auto& l : lines)
            EXPECT_EQ(l.color, 0x6000BF);

        // CAD: every segment and both caps as two-point polylines on layer 5.
        EXPECT_EQ(cadPolylines(b.cad, 5).size(), expected);
        const auto& arrows = *b.cadState.notes.CadArrowList;
        ASSERT_EQ(arrows.count(), 1);
        const auto a = arrows.item(1);
        EXPECT_NEAR(a->X(), moved[1].X + off / R2, 1e-9);
        EXPECT_NEAR(a->y(), moved[1].Y + off / R2, 1e-9);
        EXPECT_EQ(a->offsetX(), 1.5);
        EXPECT_EQ(a->offsetY(), 3.0);
        EXPECT_EQ(a->TextAlignV(), 0);
        EXPECT_EQ(a->TextAlignH(), 1);
        EXPECT_EQ(a->LayerNo(), 6);
        EXPECT_EQ(a->StringValue1(), QStringLiteral("現場打コンクリートのり枠工(300×300×2500×2000)"));
        EXPECT_EQ(a->StringValue2(), withBackfill ? QStringLiteral("ざぶとんわく裏込め工(t=10cm)") : QString());
    }
}

TEST(Structures, ContinuousRangeWalksAlongTheGround)
{
    // Range 1 continuous from ground point 4 (30, 10) up to point 2 (10, 25): segments
    // G3-G2 and G2-G1 (0-based). Rows at (26, 14) on G3-G2 and (16, 22) on G2-G1.
    // Lower overhang 6.0: d = |(26,14)-(30,10)| = 5.657 < 6.0, so the rest 0.343 is walked
    // beyond G3 along G3-G4 (10 m long): the new end E lies 10 - 0.343 = 9.657 from G4
    // toward G3, i.e. (30.343, 10), inserted in front, and the old first row becomes G3.
    // Upper overhang 1.0 < d = |(16,22)-(10,25)| = 6.708: the last row moves to 5.708 from G1.
    // The face line runs E, G3, G2, last.
    StructBench b;
    b.cadMode(false);
    b.han->setType(2);
    NorimenRange& r = b.design.NorimenRanges[0];
    r.TopIndex = 2;
    r.BottomIndex = 4;
    r.LineType = 1;
    b.rows(0, {{26, 14}, {16, 22}});
    b.groups[0] = {1.0, 6.0, 300.0f, 200.0f, QString(), {2.5, 2.0}};
    Draw_Kouzoubutsu(b.canvas, b.in);

    const PointXY last = toward({10, 25}, {16, 22}, 5.708);
    const auto list = b.listOf(0);
    ASSERT_EQ(list.size(), 3u);
    expectNear(list[0], 30.343, 10, "inserted lower end", 1e-9);
    expectNear(list[1], 30, 10, "old first row becomes the ground point", 1e-12);
    expectNear(list[2], last.X, last.Y, "upper end", 1e-9);

    const auto lines = worldLines(b.surface);
    ASSERT_EQ(lines.size(), 8u); // three face segments, three outer segments, two caps
    const PointXY face[] = {{30.343, 10}, {30, 10}, {20, 20}, last};
    for (int l = 0; l < 3; ++l) {
        expectNear(lines[2 * l].a, face[l].X, face[l].Y, "face start", 1e-9);
        expectNear(lines[2 * l].b, face[l + 1].X, face[l + 1].Y, "face end", 1e-9);
    }
    // Outside CAD mode nothing reaches the CAD control.
    EXPECT_TRUE(b.cad.calls().empty());
    EXPECT_EQ(b.cadState.notes.CadArrowList->count(), 0);
}

TEST(Structures, RowOnTheEndPointOfAStraightRangeLengthensAlongIt)
{
    // The lowest row lies exactly on the range's lower end (30, 10): the 0.5 m overhang goes
    // on along the chord beyond it, to (30 + 0.5/√2, 10 - 0.5/√2), not off the face.
    StructBench b;
    b.han->setType(1);
    b.design.NorimenRanges[0].TopIndex = 3;
    b.design.NorimenRanges[0].BottomIndex = 4;
    b.rows(0, {{30, 10}, {25, 15}});
    b.groups[0] = {0.5, 0.5, 300.0f, 300.0f, QString(), {2.5, 2.0}};
    Draw_Kouzoubutsu(b.canvas, b.in);
    const auto list = b.listOf(0);
    ASSERT_EQ(list.size(), 2u);
    expectNear(list[0], 30 + 0.5 / R2, 10 - 0.5 / R2, "lower end beyond the range's end", 1e-9);
}

TEST(Structures, RowOnAGroundVertexEndsTheDrawing)
{
    // Range 1's first row lies exactly on ground vertex G2: no segment takes it, so neither
    // range 1 nor the later range 2 is drawn.
    StructBench b;
    b.cadMode(true);
    b.han->setType(1);
    b.design.NorimenRanges[0] = NorimenRange{};
    b.design.NorimenRanges[0].TopIndex = 1;
    b.design.NorimenRanges[0].BottomIndex = 4;
    b.design.NorimenRanges[0].LineType = 1;
    b.rows(0, {{20, 20}, {5, 27.5}});
    b.design.NorimenRanges[1].TopIndex = 4;
    b.design.NorimenRanges[1].BottomIndex = 5;
    b.rows(1, {{35, 10}});
    b.groups[0] = b.groups[1] = {0.5, 0.5, 300.0f, 300.0f, QString(), {2.5, 2.0}};
    Draw_Kouzoubutsu(b.canvas, b.in);
    EXPECT_TRUE(worldLines(b.surface).empty());
    EXPECT_EQ(b.cadState.notes.CadArrowList->count(), 0);
    EXPECT_EQ(b.listOf(1).size(), 1u); // untouched
}

TEST(Structures, AnOutlineKeepsItsMovedLowerEndWhenItsUpperEndEndsTheDrawing)
{
    // Continuous range from G3 (30, 10) up to G0: the first row (26, 14) lies inside G3-G2 and
    // moves 0.5 m toward G3; the last row lies exactly on vertex G2, which ends the drawing.
    // The outline stays as far as it was lengthened.
    StructBench b;
    b.han->setType(1);
    b.design.NorimenRanges[0].TopIndex = 1;
    b.design.NorimenRanges[0].BottomIndex = 4;
    b.design.NorimenRanges[0].LineType = 1;
    b.rows(0, {{26, 14}, {20, 20}});
    b.groups[0] = {0.5, 0.5, 300.0f, 300.0f, QString(), {2.5, 2.0}};
    Draw_Kouzoubutsu(b.canvas, b.in);
    EXPECT_TRUE(worldLines(b.surface).empty());
    const auto list = b.listOf(0);
    ASSERT_EQ(list.size(), 2u);
    const PointXY moved = toward({30, 10}, {26, 14}, 5.657 - 0.5);
    expectNear(list[0], moved.X, moved.Y, "lower end moved by the overhang", 1e-9);
    expectNear(list[1], 20, 20, "upper end as it was", 1e-12);
}

TEST(Structures, LeaderTextsOfTheOtherGroups)
{
    // A single row on a straight range: the point is doubled and both ends move 0.1 m.
    // Nothing is drawn on the surface for these groups; each range gets its leader.
    struct Case {
        const char* what;
        int16_t kind;
        HanGroupSizes slot0;
        int16_t tilt;
        const char* text;
    };
    const Case cases[] = {
        {"flat block", 3, {0.5, 0.5, 400.0f, 150.0f, QString(), {}}, 0, "平板ブロック工 (150×400×500×500)"},
        {"plate with bearing plate", 6, {0.3, 0.025, 1.2f, 250.0f, QString(), {}}, 0, "ＲＣ受圧板 (RC1225,BP3025)"},
        {"plate without bearing plate", 6, {0.3, 0.0, 1.2f, 250.0f, QString(), {}}, 0, ""},
        {"product", 7, {0.6, 0, 0, 100.0f, QStringLiteral("SP-60"), {}}, 0, "ＲＣ受圧板 (SP-60)"},
        {"product tilted 45°", 7, {0.6, 0, 0, 100.0f, QStringLiteral("SP-60"), {}}, -1, "ＲＣ受圧板 (SP-60 斜め配置)"},
    };
    for (const Case& c : cases) {
        StructBench b;
        b.cadMode(true);
        b.han->setType(c.kind);
        b.design.NijiConditions.SemiSquare45 = c.tilt;
        b.design.NorimenRanges[0].TopIndex = 3;
        b.design.NorimenRanges[0].BottomIndex = 4;
        b.rows(0, {{25, 15}});
        b.groups[0] = c.slot0;
        Draw_Kouzoubutsu(b.canvas, b.in);
        EXPECT_TRUE(worldLines(b.surface).empty()) << c.what;
        EXPECT_TRUE(cadPolylines(b.cad, 5).empty()) << c.what;
        const auto list = b.listOf(0);
        ASSERT_EQ(list.size(), 2u) << c.what;
        const PointXY lo = toward({30, 10}, {25, 15}, 7.071 - 0.1);
        const PointXY hi = toward({20, 20}, {25, 15}, 7.071 - 0.1);
        expectNear(list[0], lo.X, lo.Y, c.what, 1e-9);
        expectNear(list[1], hi.X, hi.Y, c.what, 1e-9);
        ASSERT_EQ(b.cadState.notes.CadArrowList->count(), 1) << c.what;
        EXPECT_EQ(b.cadState.notes.CadArrowList->item(1)->StringValue1(), QString::fromUtf8(c.text)) << c.what;
    }
}

TEST(Structures, LayerFlagsAndSlopeDirection)
{
    // Layer 5 not exported: no polylines, the leader still follows layer 6; a slope falling
    // to -x mirrors the offset and puts the elbow on the left.
    StructBench b;
    b.cadMode(true, 0, 1);
    b.slipFallsRight(false);
    b.han->setType(1);
    b.design.NorimenRanges[0].TopIndex = 3;
    b.design.NorimenRanges[0].BottomIndex = 4;
    b.rows(0, {{25, 15}, {22, 18}});
    b.groups[0] = {0.0, 0.0, 300.0f, 300.0f, QString(), {2.5, 2.0}};
    Draw_Kouzoubutsu(b.canvas, b.in);
    EXPECT_TRUE(cadPolylines(b.cad, 5).empty());
    ASSERT_EQ(b.cadState.notes.CadArrowList->count(), 1);
    const auto a = b.cadState.notes.CadArrowList->item(1);
    EXPECT_EQ(a->TextAlignH(), 0);
    // (no overhang: the end stays within the millimetre rounding of its distance)
    EXPECT_NEAR(a->X(), 22 - 0.3 / R2, 1e-3);
    EXPECT_NEAR(a->y(), 18 - 0.3 / R2, 1e-3);

    // Layer 6 not exported: no leader.
    StructBench c;
    c.cadMode(true, 1, 0);
    c.han->setType(1);
    c.design.NorimenRanges[0] = b.design.NorimenRanges[0];
    c.rows(0, {{25, 15}, {22, 18}});
    c.groups[0] = b.groups[0];
    Draw_Kouzoubutsu(c.canvas, c.in);
    EXPECT_EQ(c.cadState.notes.CadArrowList->count(), 0);
    EXPECT_EQ(cadPolylines(c.cad, 5).size(), 4u);
}
