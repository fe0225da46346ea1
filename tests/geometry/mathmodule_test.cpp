/*
 * Checks plane geometry routines against hand-worked results: constants and rounding, then angles,
 * points, perpendicular feet, crossings, arcs, rays and offsets. The larger tests walk a table
 * whose rows hold the inputs, the expected return value and the expected output points. Where it
 * matters whether an output was written, it starts from a mark value, because the return value
 * alone does not tell. Results that must agree to the last bit are compared with EXPECT_EQ, and
 * those that carry rounding errors with a tolerance.
 */
#include "geometry/mathmodule.h"

#include "platform/uihelpers.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace MathModule;

namespace {

// A value no routine computes: an output that still holds it was left untouched.
constexpr double kMark = -12345.678;
const PointXY kUntouched{kMark, kMark};

// The mark also passes as the wanted point: an output left alone equals it exactly, so table rows
// need no separate branch for it.
void expectNear(const PointXY& got, const PointXY& want, const char* what, double tol = 1e-9)
{
    EXPECT_NEAR(got.X, want.X, tol) << what;
    EXPECT_NEAR(got.Y, want.Y, tol) << what;
}

} // namespace

TEST(MathModuleConstants, PiIsTheFifteenDigitLiteral)
{
    EXPECT_EQ(kPi, 3.14159265358979);
    // M_PI carries more digits than a double can hold, while kPi stops at fifteen, so the two
    // differ by about 3e-15. Replacing one by the other would break the exact comparisons further
    // down.
    EXPECT_NE(kPi, M_PI);
    EXPECT_EQ(kTwoPi, 6.28318530717958);
    EXPECT_EQ(kHalfPi, 3.14159265358979 / 2.0);
}

TEST(MathModuleR15, RoundsToFifteenDigitsLikeTheNumberText)
{
    const double values[] = {std::sqrt(2.0), 0.1 + 0.2, 1.0 / 3.0, -2.0 / 3.0, 123456.78901234567,
                             1e-7 / 3.0, 0.0, 5.0};
    for (double v : values)
        EXPECT_EQ(R15(v), vb::Val(vb::CStr(v))) << v;
    // 0.1 + 0.2 is stored as 0.30000000000000004; at fifteen digits the trailing 4 falls away and
    // the result is the same double as the literal 0.3.
    EXPECT_EQ(R15(0.1 + 0.2), 0.3);
    EXPECT_EQ(R15(std::sqrt(2.0)), 1.4142135623731);
    // Non-finite values pass unchanged (the number text would read "1.#INF" back as 1).
    EXPECT_TRUE(std::isinf(R15(std::numeric_limits<double>::infinity())));
    // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(R15(std::nan(""))));
}

TEST(MathModuleEqualTol, AgreesWithTheSharedComparison)
{
    // The pairs sit just inside, about at and well outside a difference of 1e-6. The expected
    // outcome comes from CompareValue, whose -1 is the Visual Basic True, so the two comparisons
    // cannot drift apart at the edge.
    const double pairs[][2] = {{1.0, 1.0000005}, {1.0, 1.000001}, {0.0, 1e-6}, {0.0, 0.9e-6}, {-5, -5}, {3, 4}};
    for (const auto& p : pairs)
        EXPECT_EQ(EqualTol(p[0], p[1]), CommonEvent::CompareValue(p[0], QStringLiteral("="), p[1]) == -1)
            << p[0] << " " << p[1];
}

TEST(MathModuleAngles, GetAngleQuadrantsAndAxes)
{
    struct Case {
        double dy, dx, want;
    };
    // The arguments are dy first, then dx. The arctangent alone covers only half a turn, so a half
    // or whole turn is added by quadrant: (1, -1) gives -0.785398 + 3.141593 = 2.356194, and (-1,
    // 1) gives -0.785398 + 6.283185 = 5.497787.
    const Case cases[] = {
        {0, 0, kThreeHalfPi},             // zero vector
        {1, 0, kHalfPi},                  // straight up
        {-1, 0, kThreeHalfPi},            // straight down
        {0, -1, kPi},                     // to -X: arctan(-0) + π
        {0, 1, 0},                        // to +X
        {-1, 1, std::atan(-1.0) + kTwoPi}, // fourth quadrant
        {1, 1, std::atan(1.0)},
        {1, -1, std::atan(-1.0) + kPi},
        {-1, -1, std::atan(1.0) + kPi},
    };
    // The comparison is exact, so the wanted values are built from the module's own constants;
    // M_PI here would fail in the last digits.
    for (const Case& c : cases)
        EXPECT_EQ(GetAngle(c.dy, c.dx), c.want) << c.dy << "," << c.dx;
}

TEST(MathModuleAngles, NormalizeAngleByWholeTurns)
{
    // A full turn comes back as 0, so the upper end of the range is excluded.
    EXPECT_EQ(NormalizeAngle(kTwoPi), 0.0);
    EXPECT_EQ(NormalizeAngle(-0.5), kTwoPi - 0.5);
    EXPECT_EQ(NormalizeAngle(1.0), 1.0);
    // 3 · 2π + 1 is 19.849556; taking off the turns leaves 1 only up to rounding, hence the
    // tolerance.
    EXPECT_NEAR(NormalizeAngle(3 * kTwoPi + 1.0), 1.0, 1e-12);
    EXPECT_NEAR(NormalizeAngle(-3 * kTwoPi + 1.0), 1.0, 1e-12);
    // A value no number of turns can reach comes back as it is instead of looping for ever.
    EXPECT_TRUE(std::isinf(NormalizeAngle(-std::numeric_limits<double>::infinity())));
}

TEST(MathModuleAngles, RoundedAndUnroundedForms)
{
    const PointXY o{0, 0}, p{1, 1};
    EXPECT_EQ(GetAngle2P(o, p), R15(std::atan(1.0)));
    // The two-point form rounds to fifteen digits: arctan(1) = 0.7853981633974483 becomes
    // 0.785398163397448, which is a different double.
    EXPECT_NE(GetAngle2P(o, p), std::atan(1.0));
    EXPECT_EQ(GetAngleLine({0, 0, 1, 1}), GetAngle2P(o, p));
    EXPECT_EQ(GetLength2P(o, p), 1.4142135623731);
    // The segment form of the length is not rounded, unlike the two-point form above, so the two
    // can differ in the last bits for the same points.
    EXPECT_EQ(GetLineLength({0, 0, 1, 1}), std::sqrt(2.0));
    EXPECT_EQ(GetLineLength({3, 4, 0, 0}), 5.0);
}

TEST(MathModulePoints, PolarPointTurnsClockwiseAndPointOnLineFollowsTheSegment)
{
    // The Y part is subtracted: 1 - 2 · sin(π/2) = -1, while X stays at 1 + 2 · cos(π/2) = 1.
    expectNear(GetPolarPoint({1, 1}, kHalfPi, 2), {1, -1}, "π/2 points down in the world frame");
    expectNear(GetPolarPoint({1, 1}, 0, 2), {3, 1}, "0 points to +X");
    // Here a rising segment leads upwards, so its angle must not be handed to the clockwise polar
    // form without a change of sign.
    expectNear(GetPointOnLine({0, 0, 3, 4}, 5), {3, 4}, "end of a 3-4-5 segment");
    expectNear(GetPointOnLine({0, 0, 3, 4}, 1), {0.6, 0.8}, "unit step");
    expectNear(GetPointOnLine({10, 0, 0, 0}, 4), {6, 0}, "towards -X");
    // A zero-length segment has the angle 3π/2: the point lies below the start.
    expectNear(GetPointOnLine({2, 2, 2, 2}, 3), {2, -1}, "zero direction");
}

TEST(MathModulePoints, RectanglePoints)
{
    std::array<PointXY, 4> c{};
    // The given point is the middle of one short side, 2 is the width across the axis and 10 the
    // length along it. The corners run left and right of the start, then right and left of the far
    // end.
    EXPECT_EQ(GetRectPoints({0, 0}, 0, 2, 10, c), 0);
    expectNear(c[0], {0, 1}, "corner 1");
    expectNear(c[1], {0, -1}, "corner 2");
    expectNear(c[2], {10, -1}, "corner 3");
    expectNear(c[3], {10, 1}, "corner 4");
    GetRectPoints({0, 0}, kHalfPi, 2, 10, c); // axis runs downwards
    // Seen along a downward axis, left is +X, so corner 1 moves to (1, 0) and the order relative
    // to the axis is kept.
    expectNear(c[0], {1, 0}, "down 1");
    expectNear(c[1], {-1, 0}, "down 2");
    expectNear(c[2], {-1, -10}, "down 3");
    expectNear(c[3], {1, -10}, "down 4");
}

TEST(MathModuleFoot, PerpendicularFootTable)
{
    // The result is 1 only for a foot strictly between the ends; on an end or beyond it is 0. The
    // foot is written in both cases, so 0 does not mean there is no point.
    struct Case {
        const char* what;
        PointXY p;
        SegmentXY s;
        int16_t want;
        PointXY foot;
    };
    // A diagonal foot on Y = X is the mean of the coordinates: (12, 8) gives (10, 10), the end
    // itself, hence 0. The row within tolerance is treated as level: the foot's Y is 0, where an
    // exact projection would give about 2.5e-7, more than the check allows.
    const Case cases[] = {
        {"horizontal inside", {5, 5}, {0, 0, 10, 0}, 1, {5, 0}},
        {"horizontal on the start", {0, 5}, {0, 0, 10, 0}, 0, {0, 0}},
        {"horizontal beyond", {12, 5}, {0, 0, 10, 0}, 0, {12, 0}},
        {"horizontal reversed", {5, 3}, {10, 0, 0, 0}, 1, {5, 0}},
        {"horizontal within tolerance", {5, 3}, {0, 0, 10, 5e-7}, 1, {5, 0}},
        {"vertical inside", {3, 7}, {2, 0, 2, 10}, 1, {2, 7}},
        {"vertical on the end", {3, 10}, {2, 0, 2, 10}, 0, {2, 10}},
        {"vertical beyond", {3, 12}, {2, 0, 2, 10}, 0, {2, 12}},
        {"diagonal inside", {0, 10}, {0, 0, 10, 10}, 1, {5, 5}},
        {"diagonal before the start", {-4, 0}, {0, 0, 10, 10}, 0, {-2, -2}},
        {"diagonal on the end", {12, 8}, {0, 0, 10, 10}, 0, {10, 10}},
    };
    for (const Case& c : cases) {
        PointXY f = kUntouched;
        EXPECT_EQ(GetPerpendicularFoot(c.p, c.s, f), c.want) << c.what;
        expectNear(f, c.foot, c.what);
    }
}

TEST(MathModuleFoot, BarelySlopedSegmentGivesAFiniteFoot)
{
    // Y differs by just more than the tolerance over a long segment: a steep normal.
    PointXY f = kUntouched;
    EXPECT_EQ(GetPerpendicularFoot({400, 7}, {0, 0, 1000, 2e-6}, f), 1);
    EXPECT_TRUE(std::isfinite(f.X) && std::isfinite(f.Y));
    // The slope is 2e-9, so the exact foot has Y = 400 · 2e-9 = 8e-7. The wider tolerance accepts
    // both that and 0.
    expectNear(f, {400, 0}, "foot", 1e-6);
}

TEST(MathModuleCross, CrossPointTableInBothModes)
{
    // The result 3 means the crossing lies on both segments, 2 on S1 only, 1 on S2 only, and 0 on
    // neither or that the lines are parallel. Mode 0 gives 0 where the crossing falls on a
    // segment's end, mode 1 counts it.
    struct Case {
        const char* what;
        SegmentXY s1, s2;
        int16_t mode0, mode1;
        PointXY q; // kUntouched: nothing written
    };
    // A crossing outside both segments returns 0 and still writes the point, whereas parallel
    // lines return 0 and write nothing. In the row parallel within tolerance S2 climbs 5e-6 over
    // 10, a slope of 5e-7; exactly computed, the lines would meet near X = -2000000.
    const Case cases[] = {
        {"proper crossing", {0, 0, 10, 10}, {0, 10, 10, 0}, 3, 3, {5, 5}},
        {"shared end P2 = P3", {0, 0, 5, 5}, {5, 5, 10, 0}, 0, 3, {5, 5}},
        {"shared end P1 = P4", {5, 5, 0, 0}, {10, 0, 5, 5}, 0, 3, {5, 5}},
        {"shared end, both vertical", {0, 0, 0, 5}, {0, 5, 0, 9}, 0, 3, {0, 5}},
        {"T-junction on S1", {0, 0, 10, 0}, {5, 0, 5, 5}, 0, 3, {5, 0}},
        {"T-junction on S2", {5, 0, 5, 5}, {0, 0, 10, 0}, 0, 3, {5, 0}},
        {"outside both", {0, 0, 1, 1}, {10, 0, 9, 1}, 0, 0, {5, 5}},
        {"on S1 only", {0, 0, 10, 10}, {0, 10, 4, 6}, 2, 2, {5, 5}},
        {"on S2 only", {0, 10, 4, 6}, {0, 0, 10, 10}, 1, 1, {5, 5}},
        {"S2 vertical", {0, 0, 10, 10}, {5, 0, 5, 10}, 3, 3, {5, 5}},
        {"S1 vertical", {5, 0, 5, 10}, {0, 0, 10, 10}, 3, 3, {5, 5}},
        {"collinear overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, 0, 0, kUntouched},
        {"collinear horizontal", {0, 0, 10, 0}, {5, 0, 15, 0}, 0, 0, kUntouched},
        {"parallel vertical", {0, 0, 0, 10}, {1, 0, 1, 10}, 0, 0, kUntouched},
        {"parallel within tolerance", {0, 0, 10, 0}, {0, 1, 10, 1 + 5e-6}, 0, 0, kUntouched},
        // S1 vertical only within the tolerance, S2 exactly vertical: parallel, no slope of
        // S2 to divide by.
        {"near-vertical beside vertical", {0, 0, 5e-7, 10}, {1, 0, 1, 10}, 0, 0, kUntouched},
        {"near-vertical on vertical", {1, 0, 1 + 5e-7, 10}, {1, 5, 1, 20}, 0, 0, kUntouched},
    };
    for (const Case& c : cases) {
        for (int16_t mode : {int16_t(0), int16_t(1)}) {
            PointXY q = kUntouched;
            const int16_t want = mode == 0 ? c.mode0 : c.mode1;
            EXPECT_EQ(GetCrossPoint(mode, c.s1, c.s2, q), want) << c.what << " mode " << mode;
            if (c.q == kUntouched) {
                EXPECT_EQ(q, kUntouched) << c.what << " mode " << mode;
            } else
                expectNear(q, c.q, c.what);
            // The mark is finite too, so this holds for untouched rows and fails only if a
            // division by a vanishing slope got into the output.
            EXPECT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y)) << c.what;
        }
    }
}

TEST(MathModuleArc, ArcCrossLineTable)
{
    const ArcXY circle{0, 0, 5, 0, 0}; // equal angles: the whole circle
    // The result counts the candidates that lie on both the segment and the arc. The points may be
    // written even when it is 0, so a caller has to go by the count before using them.
    struct Case {
        const char* what;
        ArcXY arc;
        SegmentXY s;
        int16_t want;
        PointXY q1, q2; // kUntouched: not written
    };
    // Candidates are ordered from the segment's start. If the first does not count, q1 takes the
    // second's value: from (0, 0) to (10, 0) the candidate (-5, 0) is off the segment and both
    // outputs are (5, 0). If only the first counts, q2 still holds the other one. A tangent point
    // counts twice.
    const Case cases[] = {
        {"through the centre", circle, {-10, 0, 10, 0}, 2, {-5, 0}, {5, 0}},
        {"reversed: first is nearer the start", circle, {10, 0, -10, 0}, 2, {5, 0}, {-5, 0}},
        {"only the second candidate", circle, {0, 0, 10, 0}, 1, {5, 0}, {5, 0}},
        {"only the first candidate", circle, {-10, 0, 0, 0}, 1, {-5, 0}, {5, 0}},
        {"end on the circle counts", circle, {0, 0, 5, 0}, 1, {5, 0}, {5, 0}},
        {"tangent", circle, {-10, 5, 10, 5}, 2, {0, 5}, {0, 5}},
        {"vertical, tested by Y", circle, {3, -10, 3, 10}, 2, {3, -4}, {3, 4}},
        {"line misses the circle", circle, {-10, 6, 10, 6}, 0, kUntouched, kUntouched},
        {"segment inside, no candidate", circle, {6, 0, 10, 0}, 0, {5, 0}, {5, 0}},
        {"degenerate segment", circle, {1, 1, 1, 1}, 0, kUntouched, kUntouched},
        {"degenerate within tolerance", circle, {1, 1, 1 + 5e-7, 1}, 0, kUntouched, kUntouched},
        {"radians up to 360", {0, 0, 5, 0, 360}, {-10, 0, 10, 0}, 2, {-5, 0}, {5, 0}},
        {"upper half only", {0, 0, 5, 0, kPi}, {0, -10, 0, 10}, 1, {0, 5}, {0, 5}},
        // -π/2 is raised to 3π/2: the arc runs through angle 0 (the right half).
        {"right half through zero", {0, 0, 5, -kHalfPi, kHalfPi}, {-10, 0, 10, 0}, 1, {5, 0}, {5, 0}},
        {"negative radius", {0, 0, -5, 0, 0}, {-10, 0, 10, 0}, 0, kUntouched, kUntouched},
        {"NaN radius", {0, 0, std::nan(""), 0, 0}, {-10, 0, 10, 0}, 0, kUntouched, kUntouched},
        {"infinite radius", {0, 0, std::numeric_limits<double>::infinity(), 0, 0}, {-10, 0, 10, 0}, 0,
         kUntouched, kUntouched},
    };
    for (const Case& c : cases) {
        PointXY q1 = kUntouched, q2 = kUntouched;
        EXPECT_EQ(GetArcCrossLine(c.arc, c.s, q1, q2), c.want) << c.what;
        expectNear(q1, c.q1, c.what);
        expectNear(q2, c.q2, c.what);
    }
}

TEST(MathModuleArc, CandidatesAreRoundedToFifteenDigits)
{
    PointXY q1, q2;
    ASSERT_EQ(GetArcCrossLine({0.1, 0.2, 1.0 / 3.0, 0, 0}, {-1, 0.2, 1, 0.2}, q1, q2), 2);
    // A value that equals its own rounding has already been rounded; the circle's thirds and
    // tenths make an unrounded result unlikely to pass.
    EXPECT_EQ(q1.X, R15(q1.X));
    EXPECT_EQ(q2.X, R15(q2.X));
    EXPECT_NEAR(q2.X, 0.1 + 1.0 / 3.0, 1e-13);
}

TEST(MathModuleRay, RayCrossArc)
{
    const ArcXY circle{0, 0, 5, 0, 0};
    PointXY q = kUntouched;
    double beta = kMark;
    // From outside along +X: two hits, none taken.
    EXPECT_EQ(GetRayCrossArc({-10, 0}, 0, circle, 1, q, beta), 0);
    EXPECT_EQ(q, kUntouched);
    // Only a single hit is accepted, with -1 as the result; for none or two, the point and β keep
    // what the caller had in them.
    EXPECT_EQ(beta, kMark);
    // Away from the circle: no hit.
    EXPECT_EQ(GetRayCrossArc({10, 0}, 0, circle, 1, q, beta), 0);
    EXPECT_EQ(beta, kMark);

    // From the centre along +X: one hit at angle 0, so t = 2π and β = π/2 − 2π.
    EXPECT_EQ(GetRayCrossArc({0, 0}, 0, circle, 1, q, beta), -1);
    expectNear(q, {5, 0}, "to +X");
    // The exact value is 1.570796 - 6.283185 = -4.712389; β is not brought back into the range
    // from 0 to 2π.
    EXPECT_EQ(beta, kHalfPi - kTwoPi);
    // Flag 1, a = π/2 turns clockwise: straight down to (0, -5); γ = 3π/2, β = 0.
    EXPECT_EQ(GetRayCrossArc({0, 0}, kHalfPi, circle, 1, q, beta), -1);
    expectNear(q, {0, -5}, "down");
    // Both results with flag 1 fit t = 2π - γ and β = π/2 - t: here t = 6.283185 - 4.712389 =
    // 1.570796, which leaves β = 0.
    EXPECT_NEAR(beta, 0, 1e-12);
    // Flag 0 mirrors the direction: π − 0 runs to -X; γ = π, t = 0, β = π/2.
    EXPECT_EQ(GetRayCrossArc({0, 0}, 0, circle, 0, q, beta), -1);
    expectNear(q, {-5, 0}, "mirrored", 1e-9);
    EXPECT_NEAR(beta, kHalfPi, 1e-12);
}

TEST(MathModuleOffset, OffsetLineMovesLeftOfTravel)
{
    SegmentXY t;
    OffsetLine({0, 0, 10, 0}, 1, t);
    expectNear({t.X1, t.Y1}, {0, 1}, "east start");
    expectNear({t.X2, t.Y2}, {10, 1}, "east end");
    // Going north, left is -X, so the same positive distance now shifts X instead of Y.
    OffsetLine({0, 0, 0, 10}, 1, t);
    expectNear({t.X1, t.Y1}, {-1, 0}, "north start");
    expectNear({t.X2, t.Y2}, {-1, 10}, "north end");
    OffsetLine({0, 0, 10, 0}, -2, t);
    expectNear({t.X2, t.Y2}, {10, -2}, "negative distance");
}

TEST(MathModuleOffset, OffsetPolylineTable)
{
    // Side 1 offsets to the left of travel; both 0 and -1 offset to the right. The number of
    // wanted points is also the wanted return value, which is smaller than the input where
    // neighbouring points repeat.
    struct Case {
        const char* what;
        std::vector<PointXY> in;
        double d;
        int16_t side;
        std::vector<PointXY> want;
    };
    // An inner vertex is where the two neighbouring offsets cross: at the corner (10, 0) they are
    // Y = 1 and X = 9 on the left, giving (9, 1), and Y = -1 and X = 11 on the right, giving (11,
    // -1). In the spike the way back runs west, so its left is below and the last point is (5,
    // -1).
    const Case cases[] = {
        {"repeated start dropped", {{0, 0}, {0, 0}, {10, 0}}, 1, 1, {{0, 1}, {10, 1}}},
        {"right side", {{0, 0}, {10, 0}}, 1, 0, {{0, -1}, {10, -1}}},
        {"corner", {{0, 0}, {10, 0}, {10, 10}}, 1, 1, {{0, 1}, {9, 1}, {9, 10}}},
        {"repeated corner dropped", {{0, 0}, {10, 0}, {10, 0}, {10, 10}}, 1, 1, {{0, 1}, {9, 1}, {9, 10}}},
        {"corner, right side", {{0, 0}, {10, 0}, {10, 10}}, 1, -1, {{0, -1}, {11, -1}, {11, 10}}},
        {"four points", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, 1, {{0, 1}, {9, 1}, {9, 9}, {0, 9}}},
        {"a point equal to an earlier, not the previous, stays", {{0, 0}, {10, 0}, {0, 0}}, 1, 1,
         {{0, 1}, {10, 1}, {0, -1}}},
        // Nearly straight on: the offsets are parallel within the tolerance; the vertex is
        // the moved middle point.
        {"nearly straight", {{0, 0}, {5, 0}, {10, 1e-8}}, 1, 1, {{0, 1}, {5, 1}, {10, 1}}},
        // Turning straight back: both offsets are horizontal and never cross.
        {"spike", {{0, 0}, {10, 0}, {5, 0}}, 1, 1, {{0, 1}, {10, 1}, {5, -1}}},
    };
    for (const Case& c : cases) {
        std::vector<PointXY> out(c.in.size(), kUntouched);
        const int16_t k = OffsetPolyline(c.in, static_cast<int16_t>(c.in.size()), c.d, c.side, out, 0);
        // The count must match before the points are compared, since entries past it hold only the
        // mark.
        ASSERT_EQ(k, static_cast<int16_t>(c.want.size())) << c.what;
        // The looser 1e-7 is needed by the nearly straight row, whose last point lands at Y = 1 +
        // 1e-8 rather than 1.
        for (size_t i = 0; i < c.want.size(); ++i)
            expectNear(out[i], c.want[i], c.what, 1e-7);
        // Slots freed by dropped points must stay as the caller left them.
        for (size_t i = c.want.size(); i < out.size(); ++i)
            EXPECT_EQ(out[i], kUntouched) << c.what;
    }
}

TEST(MathModuleOffset, OffsetPolylineEdgesAndSizes)
{
    std::vector<PointXY> out(4, kUntouched);
    const std::vector<PointXY> one{{3, 3}, {3, 3}, {3, 3}};
    // The count of 1 does not promise a point in the output, so a caller needs at least 2 before
    // reading it.
    EXPECT_EQ(OffsetPolyline(one, 3, 1, 1, out, 0), 1); // all one point: nothing written
    EXPECT_EQ(out[0], kUntouched);
    EXPECT_EQ(OffsetPolyline(one, 0, 1, 1, out, 0), 0);
    // The sixth argument has no effect.
    const std::vector<PointXY> l{{0, 0}, {10, 0}, {10, 10}};
    std::vector<PointXY> a(3), b(3);
    OffsetPolyline(l, 3, 1, 1, a, 0);
    OffsetPolyline(l, 3, 1, 1, b, 7);
    EXPECT_EQ(a, b);
    // Arrays too small for the points are refused.
    std::vector<PointXY> small(2);
    EXPECT_THROW(OffsetPolyline(l, 3, 1, 1, small, 0), vb::VbError);
    // The count of 4 is larger than the three points given, so the input size is checked as well
    // as the output size.
    EXPECT_THROW(OffsetPolyline(l, 4, 1, 1, a, 0), vb::VbError);
}
