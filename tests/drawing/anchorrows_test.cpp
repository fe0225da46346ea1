// The anchors of a drawn case: free-length rounding, one anchor's lines and bond body with its
// dimensions, and the CAD texts of two rows (row numbers, inclination mark, leader).
//
// Hand computation: the anchor direction u = (0.8, -0.6) (a 3-4-5 triangle, inclination
// 36.87°, into the ground toward +x for a slope falling toward -x). Row 1: head (20, 10), head
// offset J = 0.5, free length 5, La = 3: S0 = head - 0.5u = (19.6, 10.3), F = S0 + 5u =
// (23.6, 7.3), Z = F + 3u = (26, 5.5). The bond body's half width 0.1 m lies across u, along
// (0.6, 0.8): corners (23.66, 7.38), (23.54, 7.22), (25.94, 5.42), (26.06, 5.58). The row
// number sits at T = head + (La + lf - J + 0.3)u = head + 7.8u = (26.24, 5.32). Row 2: head
// (22, 7), lf = 6: T = head + 8.8u = (29.04, 1.72).
#include "drawing/anchorrows.h"

#include "drawing_support.h"

#include "testsupport.h"

#include <cmath>

using namespace drawing;
using namespace drawtest;

namespace {

double angleOf(double ux, double uy) { return std::atan2(uy, ux); }

KekkaRecord caseRecord()
{
    KekkaRecord r;
    r.setBondLength(3.0f);
    r.setInclination(36.9f);
    r.setTd(250.0f);
    r.setHorizontalSpacing(2.5f);
    r.setCaptionPrefix(QStringLiteral("ＳＥＥＥアンカー"));
    r.setProductName(QStringLiteral("タイプＦ"));
    r.setTendonName(QStringLiteral("F100"));
    return r;
}

} // namespace

TEST(AnchorRows, FreeLengthRounding)
{
    struct Case {
        double J, raw, unit, lf;
    };
    const Case cases[] = {
        {0.5, 7.08, 0.5, 8.0},   // 7.58 → 8.0
        {0.0, 7.5, 0.5, 7.5},    // on a unit: stays
        {0.3, 7.2, 0.5, 7.5},    // 0.3 + 7.2 is 7.5 and stays, binary noise or not
        {0.0, 7.0001, 1.0, 8.0}, // just above a unit: up
        {0.0, 6.3, 0.1, 6.3},    // a 0.1 m unit does not add a unit to 6.3
        {0.2, 6.31, 0.1, 6.6},
        {0.2, 5.0, 0.0, 5.0},    // no unit: the raw free length
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundFreeLength(c.J, c.raw, c.unit), c.lf) << c.J << " + " << c.raw << " / " << c.unit;
}

TEST(AnchorRows, OneAnchorOnBothDevices)
{
    for (const bool cadOn : {false, true}) {
        Bench b;
        b.cadMode(cadOn);
        const AnchorPoints p = DrawAnchorRow(b.canvas, {20, 10}, angleOf(0.8, -0.6), 0.5, 5.0, 3.0, 36.9f);
        expectNear(p.S0, 19.6, 10.3, "S0");
        expectNear(p.F, 23.6, 7.3, "F");
        expectNear(p.Z, 26, 5.5, "Z");

        const auto lines = worldLines(b.surface);
        ASSERT_EQ(lines.size(), 5u); // free length, four edges of the bond body
        expectNear(lines[0].a, 19.6, 10.3, "free length start");
        expectNear(lines[0].b, 23.6, 7.3, "free length end");
        const double corners[4][2] = {{23.66, 7.38}, {23.54, 7.22}, {25.94, 5.42}, {26.06, 5.58}};
        for (int k = 0; k < 4; ++k)
            expectNear(lines[1 + k].a, corners[k][0], corners[k][1], "bond body corner");
        for (const auto& l : lines) {
            EXPECT_EQ(l.color, 0xFF0000);
            EXPECT_EQ(l.style, 0);
            EXPECT_EQ(l.width, 1.0);
        }

        const auto poly = cadPolylines(b.cad, 5);
        const auto& dims = *b.cadState.notes.CadSizeLineList;
        if (!cadOn) {
            EXPECT_TRUE(b.cad.calls().empty());
            EXPECT_EQ(dims.count(), 0);
            continue;
        }
        ASSERT_EQ(poly.size(), 2u);
        EXPECT_EQ(poly[0].points.size(), 2u);
        EXPECT_EQ(poly[1].points.size(), 5u);
        ASSERT_EQ(dims.count(), 3);
        const struct {
            double x1, y1, x2, y2, dist;
        } want[] = {{19.6, 10.3, 23.6, 7.3, 0.8}, {23.6, 7.3, 26, 5.5, 0.8}, {19.6, 10.3, 26, 5.5, 1.4}};
        for (int k = 0; k < 3; ++k) {
            const auto d = dims.item(k + 1);
            EXPECT_NEAR(d->X1(), want[k].x1, 1e-9);
            EXPECT_NEAR(d->Y1(), want[k].y1, 1e-9);
            EXPECT_NEAR(d->X2(), want[k].x2, 1e-9);
            EXPECT_NEAR(d->Y2(), want[k].y2, 1e-9);
            EXPECT_EQ(d->dist(), want[k].dist);
            EXPECT_EQ(d->angle(), double(36.9f));
            EXPECT_EQ(d->LayerNo(), 6);
        }
    }
}

TEST(AnchorRows, LayerFlagsOfOneAnchor)
{
    // Layer 5 not exported: the screen still gets everything, the CAD control no polyline;
    // layer 6 not exported: no dimension.
    Bench b;
    b.cadMode(true, 0, 0);
    DrawAnchorRow(b.canvas, {20, 10}, angleOf(0.8, -0.6), 0.5, 5.0, 3.0, 36.9f);
    EXPECT_EQ(worldLines(b.surface).size(), 5u);
    EXPECT_TRUE(cadPolylines(b.cad, 5).empty());
    EXPECT_EQ(b.cadState.notes.CadSizeLineList->count(), 0);
}

TEST(AnchorRows, RowNumbersInclinationMarkAndLeader)
{
    struct Case {
        const char* what;
        bool fallsRight;
        int rows;
    };
    const Case cases[] = {
        {"two rows, slope falling toward -x", false, 2},
        {"one row", false, 1},
        {"two rows, slope falling toward +x (mirrored)", true, 2},
    };
    for (const Case& c : cases) {
        Bench b;
        b.cadMode(true);
        b.slipFallsRight(c.fallsRight);
        const double sx = c.fallsRight ? -1.0 : 1.0; // mirror about x = 20
        const auto mx = [&](double x) { return 20 + sx * (x - 20); };
        std::vector<RowNote> rows = {{{20, 10}, 0.5, 5.0}, {{mx(22), 7}, 0.5, 6.0}};
        rows.resize(static_cast<size_t>(c.rows));
        QueueRowNotes(b.canvas, rows, angleOf(0.8 * sx, -0.6), caseRecord());
        const auto& n = b.cadState.notes;

        ASSERT_EQ(n.CadFontList->count(), c.rows) << c.what;
        const double T[2][2] = {{mx(26.24), 5.32}, {mx(29.04), 1.72}};
        for (int i = 0; i < c.rows; ++i) {
            const auto t = n.CadFontList->item(i + 1);
            EXPECT_NEAR(t->X(), T[i][0], 1e-9) << c.what;
            EXPECT_NEAR(t->y(), T[i][1], 1e-9) << c.what;
            EXPECT_EQ(t->StringValue(), QString::number(i + 1));
            EXPECT_EQ(t->TextAlign(), c.fallsRight ? 18 : 16);
            EXPECT_EQ(t->LayerNo(), 6);
        }

        // Inclination mark on row 1: V = T + 1.0u = (27.04, 4.72), A1 = T + 1.5u =
        // (27.44, 4.42), A2 = T + 4.0u = (29.44, 2.92); the horizontal arm 0.5 and 3.0 m to
        // the right (to the left, with the arms exchanged, when the slope falls to +x).
        ASSERT_EQ(n.CadAngleList->count(), 1) << c.what;
        const auto m = n.CadAngleList->item(1);
        EXPECT_NEAR(m->X(), mx(27.04), 1e-9);
        EXPECT_NEAR(m->y(), 4.72, 1e-9);
        if (!c.fallsRight) {
            EXPECT_NEAR(m->TopLeftX(), 27.44, 1e-9);
            EXPECT_NEAR(m->TopLeftY(), 4.42, 1e-9);
            EXPECT_NEAR(m->TopRightX(), 27.54, 1e-9);
            EXPECT_NEAR(m->BottomLeftX(), 29.44, 1e-9);
            EXPECT_NEAR(m->BottomRightX(), 30.04, 1e-9);
            EXPECT_NEAR(m->BottomRightY(), 4.72, 1e-9);
            EXPECT_EQ(m->TextAlign(), 0);
        } else {
            EXPECT_NEAR(m->TopRightX(), mx(27.44), 1e-9);
            EXPECT_NEAR(m->TopLeftX(), mx(27.04) - 0.5, 1e-9);
            EXPECT_NEAR(m->BottomRightX(), mx(29.44), 1e-9);
            EXPECT_NEAR(m->BottomRightY(), 2.92, 1e-9);
            EXPECT_NEAR(m->BottomLeftX(), mx(27.04) - 3.0, 1e-9);
            EXPECT_EQ(m->TextAlign(), 2);
        }
        EXPECT_EQ(m->AngleValue(), QStringLiteral("36.9°"));
        EXPECT_EQ(m->LayerNo(), 6);

        // The leader: on the only row (elbow 4.0 m down), else on the last row (2.0 m down),
        // 0.8 m beyond the row number.
        ASSERT_EQ(n.CadArrowList->count(), 1) << c.what;
        const auto a = n.CadArrowList->item(1);
        const int on = c.rows - 1;
        EXPECT_NEAR(a->X(), T[on][0] + 0.8 * 0.8 * sx, 1e-9) << c.what;
        EXPECT_NEAR(a->y(), T[on][1] - 0.8 * 0.6, 1e-9) << c.what;
        EXPECT_EQ(a->offsetX(), 3.0);
        EXPECT_EQ(a->offsetY(), c.rows == 1 ? 4.0 : 2.0);
        EXPECT_EQ(a->TextAlignV(), 1);
        EXPECT_EQ(a->TextAlignH(), c.fallsRight ? 0 : 1);
        EXPECT_EQ(a->StringValue1(), QStringLiteral("ＳＥＥＥアンカー  タイプＦ (F100)"));
        EXPECT_EQ(a->StringValue2(), QStringLiteral("Td = 250.0 kN/本、ctc = 2.50 m"));
    }
}

TEST(AnchorRows, NoTextsOutsideCadModeOrWithoutLayer6)
{
    for (const auto& [on, flag6] : {std::pair{false, int16_t(1)}, std::pair{true, int16_t(0)}}) {
        Bench b;
        b.cadMode(on, 1, flag6);
        const RowNote row{{20, 10}, 0.5, 5.0};
        QueueRowNotes(b.canvas, std::span(&row, 1), angleOf(0.8, -0.6), caseRecord());
        EXPECT_EQ(b.cadState.notes.CadFontList->count(), 0);
        EXPECT_EQ(b.cadState.notes.CadAngleList->count(), 0);
        EXPECT_EQ(b.cadState.notes.CadArrowList->count(), 0);
    }
}
