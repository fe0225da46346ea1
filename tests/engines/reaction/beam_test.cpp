// Beams on an elastic foundation and continuous beams against closed forms.
#include "engines/reaction/beam.h"
#include "engines/reaction/design.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Pavek16;

namespace {

// Hetényi: infinite beam under P: M = P/(4β), y = P·β/(2·k·B), V = P/2 beside the load.
TEST(WinklerBeam, LongBeamMatchesInfiniteBeam)
{
    struct Case {
        double kB, EI, P;
    } cases[] = {{6000, 14850, 100}, {20000, 2.0e5, 350}, {1500, 900, 40}};
    for (const Case& c : cases) {
        const double beta = std::pow(c.kB / (4 * c.EI), 0.25);
        BeamModel m;
        m.length = 24 / beta;
        m.EI = c.EI;
        m.kB = c.kB;
        m.loads = {{m.length / 2, c.P}};
        const BeamResult r = solveBeam(m);
        ASSERT_TRUE(r.ok);
        EXPECT_NEAR(r.maxSagging, c.P / (4 * beta), 0.01 * c.P / (4 * beta));
        EXPECT_NEAR(r.loadDeflections[0], c.P * beta / (2 * c.kB), 0.01 * c.P * beta / (2 * c.kB));
        EXPECT_NEAR(r.maxShear, c.P / 2, 0.01 * c.P / 2);
        // The hogging peak of the infinite beam lies at βx = π/2: P/(4β)·e^(−π/2) = 0.2079·P/(4β).
        EXPECT_NEAR(r.maxHogging, c.P / (4 * beta) * 0.2079, 0.02 * c.P / (4 * beta));
    }
}

// Hetényi: free finite beam of length L under a central load, λ = βL:
// y = Pβ/(2kB)·(ch λ + cos λ + 2)/(sh λ + sin λ), M = P/(4β)·(ch λ − cos λ)/(sh λ + sin λ).
TEST(WinklerBeam, ShortBeamMatchesFiniteBeamClosedForm)
{
    const double kB = 6000, EI = 14850, P = 100;
    const double beta = std::pow(kB / (4 * EI), 0.25);
    for (double lambda : {0.5, 1.0, 2.0, 3.0}) {
        BeamModel m;
        m.length = lambda / beta;
        m.EI = EI;
        m.kB = kB;
        m.loads = {{m.length / 2, P}};
        const BeamResult r = solveBeam(m);
        ASSERT_TRUE(r.ok);
        const double y = P * beta / (2 * kB) * (std::cosh(lambda) + std::cos(lambda) + 2)
            / (std::sinh(lambda) + std::sin(lambda));
        const double M = P / (4 * beta) * (std::cosh(lambda) - std::cos(lambda)) / (std::sinh(lambda) + std::sin(lambda));
        EXPECT_NEAR(r.loadDeflections[0], y, 0.005 * y) << lambda;
        EXPECT_NEAR(r.maxSagging, M, 0.005 * M) << lambda;
    }
}

// A stiff short beam with two anchors and overhangs behaves as a rigid body on the springs:
// uniform pressure p = 2P/L; by hand M(load) = p·c²/2, M(middle) = p·(L/2)²/2 − P·(L/2 − c).
TEST(WinklerBeam, StiffBeamWithOverhangsMatchesHandCalculation)
{
    const double L = 2.0, c = 0.4, P = 100;
    BeamModel m;
    m.length = L;
    m.EI = 1e7;
    m.kB = 100;
    m.loads = {{c, P}, {L - c, P}};
    const BeamResult r = solveBeam(m);
    ASSERT_TRUE(r.ok);
    const double p = 2 * P / L;
    EXPECT_NEAR(r.maxSagging, p * c * c / 2, 0.01);                    // 8 kN·m under the anchors
    EXPECT_NEAR(r.maxHogging, -(p * L * L / 8 - P * (L / 2 - c)), 0.01); // 10 kN·m in the middle
    EXPECT_NEAR(r.maxShear, P - p * c, 0.01);                           // 60 kN beside the anchors
    EXPECT_NEAR(r.loadDeflections[0], 2 * P / (m.kB * L), 1e-4);
}

TEST(ContinuousBeam, EqualSpansUnderUniformLoad)
{
    const double w = 10, l = 5;
    BeamModel two;
    two.length = 2 * l;
    two.EI = 1;
    two.uniform = w;
    two.supports = {0, l, 2 * l};
    const BeamResult r2 = solveBeam(two);
    ASSERT_TRUE(r2.ok);
    EXPECT_NEAR(r2.maxHogging, w * l * l / 8, 1e-6);
    EXPECT_NEAR(r2.maxSagging, 9 * w * l * l / 128, 1e-6);
    EXPECT_NEAR(r2.maxShear, 5 * w * l / 8, 1e-6);
    EXPECT_NEAR(r2.supportReactions[1], 10 * w * l / 8, 1e-6);

    BeamModel three = two;
    three.length = 3 * l;
    three.supports = {0, l, 2 * l, 3 * l};
    const BeamResult r3 = solveBeam(three);
    EXPECT_NEAR(r3.maxHogging, w * l * l / 10, 1e-6);
    EXPECT_NEAR(r3.maxSagging, 0.08 * w * l * l, 1e-6);

    BeamModel floating = two;
    floating.supports = {l};
    EXPECT_FALSE(solveBeam(floating).ok);
}

TEST(FrameGrid, IdenticalCrossingBeamsShareTheLoadInHalf)
{
    FrameGeometry g;
    g.vp = g.a = 2.5;
    g.tateSpans = g.yokoSpans = 3;
    g.upper = g.lower = g.left = g.right = 1.0;
    const double kB = 6000, EI = 14850;
    const GridSolution s = solveGrid(g, kB, EI, kB, EI);
    ASSERT_TRUE(s.ok);
    EXPECT_NEAR(s.share, 0.5, 1e-9);

    // A stiffer, wider vertical beam takes more than half; a horizontal beam of one anchor
    // and short overhangs settles more under its load, so the vertical beam takes more too.
    const GridSolution wide = solveGrid(g, 2 * kB, 8 * EI, kB, EI);
    EXPECT_GT(wide.share, 0.5);
    FrameGeometry g2 = g;
    g2.yokoSpans = 0;
    g2.left = g2.right = 0.5;
    const GridSolution shortBeam = solveGrid(g2, kB, EI, kB, EI);
    EXPECT_GT(shortBeam.share, 0.5);
}

} // namespace
