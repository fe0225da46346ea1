// The grid of crossing beams of frames and continuous plates against independent solutions.
#include "reactiontest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Pavek16;

namespace {

// k·B and E·I of a beam B × H (m) with k = 2·10⁴ kN/m³ and E = 2.5·10⁷ kN/m².
struct Section {
    double kB, EI;
};
Section beam(double B, double H) { return {2.0e4 * B, 2.5e7 * B * H * H * H / 12}; }

// Exact solutions of grillage_reference.py (this folder): the differential equation of every
// beam solved in closed form between the loads, all beams and crossings in one linear system.
// Values per kN of anchor force: kN·m, kN, m.
TEST(Grid, MatchesTheExactSolutionOfTheCrossingBeams)
{
    struct Case {
        const char* name;
        int rows, cols;
        double vp, a, upper, lower, left, right;
        Section vertical, horizontal;
        double share, Mv, Vv, Mh, Vh, yMax, yMin;
    } cases[] = {
        // 5 × 5 anchors at 3.0 m, overhangs 0.3 m up and down, 1.5 m to the sides, 300 × 300.
        {"FiveByFiveShortVerticalOverhangs", 5, 5, 3.0, 3.0, 0.3, 0.3, 1.5, 1.5, beam(0.3, 0.3), beam(0.3, 0.3),
         5.013857e-01, 1.356314e-01, 2.874944e-01, 2.198901e-01, 3.687060e-01, 4.344039e-05, 2.756539e-05},
        // 6 rows × 4 columns, unequal overhangs, vertical beams 400 × 400, horizontal 300 × 300.
        {"UnequalBeamsAndOverhangs", 6, 4, 2.5, 2.0, 1.0, 0.5, 0.8, 0.4, beam(0.4, 0.4), beam(0.3, 0.3),
         6.278475e-01, 1.993204e-01, 4.262908e-01, 9.254806e-02, 2.598599e-01, 5.191309e-05, 3.044441e-05},
        // One row of three anchors: every vertical beam crosses one horizontal beam once.
        {"OneRowOfThree", 1, 3, 2.5, 2.5, 1.0, 1.0, 0.5, 0.7, beam(0.3, 0.3), beam(0.3, 0.3), 4.278536e-01,
         1.385677e-01, 2.793178e-01, 1.244422e-01, 2.945591e-01, 5.208871e-05, 3.628159e-05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameGeometry g;
        g.vp = c.vp;
        g.a = c.a;
        g.tateSpans = c.rows - 1;
        g.yokoSpans = c.cols - 1;
        g.upper = c.upper;
        g.lower = c.lower;
        g.left = c.left;
        g.right = c.right;
        const GridSolution s = solveGrid(g, c.vertical.kB, c.vertical.EI, c.horizontal.kB, c.horizontal.EI);
        ASSERT_TRUE(s.ok);
        EXPECT_NEAR(s.share, c.share, 0.01 * c.share);
        EXPECT_NEAR(s.vertical.maxMoment(), c.Mv, 0.01 * c.Mv);
        EXPECT_NEAR(s.vertical.maxShear, c.Vv, 0.01 * c.Vv);
        EXPECT_NEAR(s.horizontal.maxMoment(), c.Mh, 0.01 * c.Mh);
        EXPECT_NEAR(s.horizontal.maxShear, c.Vh, 0.01 * c.Vh);
        EXPECT_NEAR(s.maxDeflection(), c.yMax, 0.01 * c.yMax);
        EXPECT_NEAR(s.minAnchorDeflection, c.yMin, 0.01 * c.yMin);
    }
}

// Square grids of identical beams with equal overhangs: by symmetry the central crossing
// divides its force exactly in half, whatever the count of anchors.
TEST(Grid, IdenticalBeamsShareHalfAtTheCentre)
{
    const Section s = beam(0.3, 0.3);
    for (int anchors : {1, 2, 3, 4, 5, 8}) {
        FrameGeometry g = reactiontest::frameGeometry(2.5, 2.5, anchors, anchors - 1, 0.8);
        const GridSolution r = solveGrid(g, s.kB, s.EI, s.kB, s.EI);
        ASSERT_TRUE(r.ok) << anchors;
        EXPECT_NEAR(r.share, 0.5, 1e-9) << anchors;
        EXPECT_NEAR(r.vertical.maxMoment(), r.horizontal.maxMoment(), 1e-9) << anchors;
    }
}

// One crossing: the force divides so that both beams settle alike under it. Free finite beam
// of length L under a central load (Hetényi): y = P·β/(2kB)·(ch λ + cos λ + 2)/(sh λ + sin λ),
// λ = βL; with f the settlement per kN the vertical beam takes f_h/(f_v + f_h).
TEST(Grid, OneCrossingSharesByTheFlexibilities)
{
    const Section s = beam(0.3, 0.3);
    const double beta = std::pow(s.kB / (4 * s.EI), 0.25);
    auto flexibility = [&](double L) {
        const double l = beta * L;
        return beta / (2 * s.kB) * (std::cosh(l) + std::cos(l) + 2) / (std::sinh(l) + std::sin(l));
    };
    FrameGeometry g = reactiontest::frameGeometry(1, 1, 1, 0, 0);
    g.upper = g.lower = 2.0; // vertical beam 4 m
    g.left = g.right = 0.75; // horizontal beam 1.5 m
    const GridSolution r = solveGrid(g, s.kB, s.EI, s.kB, s.EI);
    ASSERT_TRUE(r.ok);
    const double fv = flexibility(4.0), fh = flexibility(1.5);
    EXPECT_NEAR(r.share, fh / (fv + fh), 1e-3);
    EXPECT_NEAR(r.minAnchorDeflection, fv * fh / (fv + fh), 1e-3 * fv * fh / (fv + fh));
}

// Beams far stiffer than the ground settle as one rigid plate: every crossing alike,
// y = (anchors · P) / (k·B·(Lv·columns + Lh·rows)). By hand for 3 × 3 anchors at 2 m with
// 0.5 m overhangs (L = 5 m), k·B = 1000 kN/m²: y = 9 / (1000·(5·3 + 5·3)) = 3.0·10⁻⁴ m per kN.
TEST(Grid, StiffBeamsSettleAsOnePlate)
{
    FrameGeometry g = reactiontest::frameGeometry(2.0, 2.0, 3, 2, 0.5);
    const GridSolution r = solveGrid(g, 1000, 1e9, 1000, 1e9);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.maxDeflection(), 3.0e-4, 1e-8);
    EXPECT_NEAR(r.minAnchorDeflection, 3.0e-4, 1e-8);
}

// Inputs a grid cannot be solved with.
TEST(Grid, UnsolvableGrids)
{
    const Section s = beam(0.3, 0.3);
    FrameGeometry g = reactiontest::frameGeometry(2.5, 2.5, 3, 2, 1.0);
    EXPECT_FALSE(solveGrid(g, 0, s.EI, s.kB, s.EI).ok);        // no foundation: it floats
    EXPECT_FALSE(solveGrid(g, s.kB, s.EI, s.kB, 0).ok);        // no bending stiffness
    FrameGeometry many = g;
    many.tateSpans = kMaxGridAnchors;                          // more anchors than a beam may carry
    EXPECT_FALSE(solveGrid(many, s.kB, s.EI, s.kB, s.EI).ok);
    FrameGeometry negative = g;
    negative.yokoSpans = -1;
    EXPECT_FALSE(solveGrid(negative, s.kB, s.EI, s.kB, s.EI).ok);
}

} // namespace

namespace {

bool sameBits(const GridSolution& a, const GridSolution& b)
{
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    auto sameBeams = [&](const BeamExtremes& x, const BeamExtremes& y) {
        return bits(x.maxSagging) == bits(y.maxSagging) && bits(x.maxHogging) == bits(y.maxHogging)
            && bits(x.maxShear) == bits(y.maxShear) && bits(x.maxDeflection) == bits(y.maxDeflection);
    };
    return a.ok == b.ok && bits(a.share) == bits(b.share) && sameBeams(a.vertical, b.vertical)
        && sameBeams(a.horizontal, b.horizontal) && bits(a.minAnchorDeflection) == bits(b.minAnchorDeflection);
}

} // namespace

// The engine keeps the answers of the grids it solved by their twelve inputs: a grid that
// differs in any one input gets its own answer, and a grid asked again, after thousands of
// others have taken the places of the kept answers, gets the same answer bit for bit.
TEST(Grid, AGridAskedAgainGetsItsOwnAnswer)
{
    const Section v = beam(0.3, 0.3), h = beam(0.4, 0.3);
    FrameGeometry g = reactiontest::frameGeometry(2.5, 2.0, 4, 3, 0.8);
    g.lower = 1.1;
    g.right = 0.6;
    const GridSolution first = solveGrid(g, v.kB, v.EI, h.kB, h.EI);
    ASSERT_TRUE(first.ok);
    struct Variant {
        const char* name;
        FrameGeometry g;
        double kBv, EIv, kBh, EIh;
    };
    std::vector<Variant> variants;
    auto add = [&](const char* name, auto change) {
        Variant x{name, g, v.kB, v.EI, h.kB, h.EI};
        change(x);
        variants.push_back(x);
    };
    add("vp", [](Variant& x) { x.g.vp += 0.25; });
    add("a", [](Variant& x) { x.g.a += 0.25; });
    add("tateSpans", [](Variant& x) { ++x.g.tateSpans; });
    add("yokoSpans", [](Variant& x) { ++x.g.yokoSpans; });
    add("upper", [](Variant& x) { x.g.upper += 0.1; });
    add("left", [](Variant& x) { x.g.left += 0.1; });
    add("lower", [](Variant& x) { x.g.lower += 0.1; });
    add("right", [](Variant& x) { x.g.right += 0.1; });
    add("kBv", [](Variant& x) { x.kBv *= 1.5; });
    add("EIv", [](Variant& x) { x.EIv *= 1.5; });
    add("kBh", [](Variant& x) { x.kBh *= 1.5; });
    add("EIh", [](Variant& x) { x.EIh *= 1.5; });
    std::vector<GridSolution> answers;
    for (const Variant& x : variants) {
        answers.push_back(solveGrid(x.g, x.kBv, x.EIv, x.kBh, x.EIh));
        EXPECT_FALSE(sameBits(answers.back(), first)) << x.name;
    }
    EXPECT_TRUE(sameBits(solveGrid(g, v.kB, v.EI, h.kB, h.EI), first));
    for (int i = 0; i < 3000; ++i) { // more grids than the engine keeps
        FrameGeometry other = g;
        other.upper = 0.5 + i * 1e-4;
        solveGrid(other, v.kB, v.EI, h.kB, h.EI);
    }
    EXPECT_TRUE(sameBits(solveGrid(g, v.kB, v.EI, h.kB, h.EI), first));
    for (size_t k = 0; k < variants.size(); ++k) {
        const Variant& x = variants[k];
        EXPECT_TRUE(sameBits(solveGrid(x.g, x.kBv, x.EIv, x.kBh, x.EIh), answers[k])) << x.name;
    }
}
