// Design of frames, continuous plates, blocks and RC pressure plates.
#include "reactiontest.h"

#include "engines/reaction/designcommon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <numbers>

using namespace Pavek16;
using namespace reactiontest;

namespace {

std::vector<Candidate> standardCandidates(int type)
{
    std::vector<Candidate> out;
    for (const StandardSection& s : shippedData().standardSections()) {
        if (s.type != type)
            continue;
        Candidate c;
        c.position = s.no;
        c.width = s.width;
        c.height = s.height;
        c.bars = s.bars;
        c.centreCover = s.centreCover;
        c.depth = s.depth;
        c.rebarMin = s.rebar[0];
        c.rebarMax = s.rebar[1];
        c.barsMax = s.rebar[2];
        c.stirrups = s.stirrup[0] == -1;
        c.stirrupBar = s.stirrup[1];
        c.legs = s.stirrup[2];
        c.pitchMin = s.stirrup[3];
        c.pitchMax = s.stirrup[4];
        out.push_back(c);
    }
    return out;
}

// Makes every allowable value but the one of `keep` so large that it cannot govern.
DesignBasis onlyCheck(CheckKind keep, DesignBasis b)
{
    const double big = 1e9;
    if (keep != CheckKind::Compression)
        b.allowable.compression = big;
    if (keep != CheckKind::RebarTension)
        b.allowable.tension = big;
    if (keep != CheckKind::ShearStress) {
        b.allowable.shear = big;
        b.allowable.shearMax = big;
    }
    if (keep != CheckKind::Bond)
        b.allowable.bond = big;
    if (keep != CheckKind::Punching)
        b.allowable.punching = big;
    b.bearingUsed = keep == CheckKind::Bearing;
    b.qa = 150;
    return b;
}

TEST(FrameDesign, ChosenSectionGrowsWithTd)
{
    const auto candidates = standardCandidates(1);
    ASSERT_GE(candidates.size(), 4u);
    const FrameGeometry g = frameGeometry(2.5, 2.5, 4, 3, 1.0);
    int previous = 0;
    double previousSteel = 0;
    int firstPosition = 0, lastPosition = 0;
    for (double td : {100.0, 250.0, 500.0, 900.0}) {
        const SectionChoice c = designFrame(g, td, basis(), candidates, shippedData());
        ASSERT_TRUE(c.found) << td;
        const int position = c.candidate->position;
        const double steel = c.bars * c.bar->area;
        EXPECT_GE(position, previous) << td;
        if (position == previous) {
            EXPECT_GE(steel, previousSteel) << td;
        }
        previous = position;
        previousSteel = steel;
        if (!firstPosition)
            firstPosition = position;
        lastPosition = position;
        EXPECT_TRUE(c.checks.ok());
        EXPECT_TRUE(c.checks.has(CheckKind::Compression));
        EXPECT_TRUE(c.checks.has(CheckKind::Bond));
    }
    EXPECT_LT(firstPosition, lastPosition);
}

TEST(FrameDesign, NoPassingCandidateIsNotAllowable)
{
    const FrameGeometry g = frameGeometry(2.5, 2.5, 4, 3, 1.0);
    EXPECT_FALSE(designFrame(g, 300, basis(), {}, shippedData()).found);
    const SectionChoice c = designFrame(g, 20000, basis(), standardCandidates(1), shippedData());
    EXPECT_FALSE(c.found);
    EXPECT_NE(c.checks.firstFailure(), nullptr); // the closest try tells what failed
}

// With only one check able to govern, raising Td makes exactly that check fail.
TEST(FrameDesign, EveryCheckFailsWhenTdRises)
{
    const std::vector<Candidate> one{frameSection(1, 400, 3, 3, 4, 4, false)};
    const FrameGeometry g = frameGeometry(2.5, 2.5, 4, 3, 1.0);
    for (CheckKind kind : {CheckKind::Compression, CheckKind::RebarTension, CheckKind::ShearStress, CheckKind::Bond,
                           CheckKind::Bearing}) {
        const DesignBasis b = onlyCheck(kind, basis());
        ASSERT_TRUE(designFrame(g, 20, b, one, shippedData()).found) << checkName(kind).toStdString();
        double td = 20;
        SectionChoice c;
        do {
            td *= 1.25;
            c = designFrame(g, td, b, one, shippedData());
        } while (c.found && td < 1e6);
        ASSERT_FALSE(c.found) << checkName(kind).toStdString();
        ASSERT_NE(c.checks.firstFailure(), nullptr);
        EXPECT_EQ(c.checks.firstFailure()->kind, kind) << checkName(kind).toStdString();
    }
}

TEST(FrameDesign, LimitStateDesignUsesTheLimitStateItems)
{
    DesignBasis b = basis();
    b.limitState = true;
    const FrameGeometry g = frameGeometry(2.5, 2.5, 4, 3, 1.0);
    const SectionChoice c = designFrame(g, 300, b, standardCandidates(1), shippedData());
    ASSERT_TRUE(c.found);
    for (CheckKind k : {CheckKind::BalancedRatio, CheckKind::FlexuralSafety, CheckKind::DiagonalCompression,
                        CheckKind::ShearSafety, CheckKind::FlexuralCrack, CheckKind::ShearCrack})
        EXPECT_TRUE(c.checks.has(k)) << checkName(k).toStdString();
    EXPECT_FALSE(c.checks.has(CheckKind::Compression));
    EXPECT_FALSE(designFrame(g, 20000, b, standardCandidates(1), shippedData()).found);
}

// Under a single anchor a long beam bends as P/(4β): softer ground (smaller β) bends it more.
TEST(FrameDesign, SofterGroundBendsTheBeamMore)
{
    const FrameGeometry g = frameGeometry(2.5, 2.5, 1, 0, 6.0);
    DesignBasis soft = basis();
    soft.k = 2.0e3;
    const std::vector<Candidate> one{frameSection(1, 500, 2, 6, 2, 8)};
    const SectionChoice stiff = designFrame(g, 200, basis(), one, shippedData());
    const SectionChoice weak = designFrame(g, 200, soft, one, shippedData());
    ASSERT_TRUE(stiff.found);
    ASSERT_TRUE(weak.found);
    EXPECT_LT(weak.beta, stiff.beta);
    EXPECT_GT(weak.moment, stiff.moment);
    // Half the force on each beam; a free beam of 12 m: M = P/(4β)·(ch λ − cos λ)/(sh λ + sin λ).
    const double lambda = stiff.beta * 12;
    EXPECT_NEAR(stiff.moment,
                0.5 * 200 / (4 * stiff.beta) * (std::cosh(lambda) - std::cos(lambda))
                    / (std::sinh(lambda) + std::sin(lambda)),
                0.005 * stiff.moment);
    EXPECT_GE(weak.bars * weak.bar->area, stiff.bars * stiff.bar->area);
}

TEST(VirtualWidth, TheEightFormulas)
{
    const double u = 250, d = 190, h = 250;
    const double expected[8] = {u + d, u + 2 * d, u + h, u + 2 * h, d, 2 * d, h, 2 * h};
    for (int type = 0; type < 8; ++type)
        EXPECT_DOUBLE_EQ(virtualWidth(type, u, d, h), expected[type]) << type;
    EXPECT_EQ(virtualWidth(8, u, d, h), 0);
}

TEST(VirtualWidth, LimitedByTheMemberSizes)
{
    // Flat block 0.6 m (vertical) × 1.2 m: the vertical cantilever's width is at most twice the
    // shorter one-side edge length (0.6 m) with the limit, and only the block width without.
    double bv = 0, bh = 0;
    blockVirtualWidths(0.6, 1.2, 250, 190, 250, 3, 0, bv, bh); // u + 2h = 750
    EXPECT_DOUBLE_EQ(bv, 600);
    EXPECT_DOUBLE_EQ(bh, 600);
    blockVirtualWidths(0.6, 1.2, 250, 190, 250, 3, 1, bv, bh);
    EXPECT_DOUBLE_EQ(bv, 750);
    EXPECT_DOUBLE_EQ(bh, 600); // never wider than the block across it
    blockVirtualWidths(2.0, 2.0, 250, 190, 250, 0, 0, bv, bh); // u + d = 440 below every limit
    EXPECT_DOUBLE_EQ(bv, 440);

    // Continuous plate: the spacing across (distributed load) and twice the shorter overhang.
    FrameGeometry g = frameGeometry(2.0, 2.5, 3, 2, 1.0);
    g.left = 0.3;
    plateVirtualWidths(g, 250, 230, 300, 7, 0, bv, bh); // 2h = 600
    EXPECT_DOUBLE_EQ(bv, 600);
    g.left = 0.2;
    plateVirtualWidths(g, 250, 230, 300, 7, 0, bv, bh);
    EXPECT_DOUBLE_EQ(bv, 400);  // 2 × 0.2 m
    EXPECT_DOUBLE_EQ(bh, 600);
    g.vp = 0.5;
    plateVirtualWidths(g, 250, 230, 300, 7, 0, bv, bh);
    EXPECT_DOUBLE_EQ(bh, 500);  // the vertical spacing
    plateVirtualWidths(g, 250, 230, 300, 7, 1, bv, bh);
    EXPECT_DOUBLE_EQ(bv, 600);
    EXPECT_DOUBLE_EQ(bh, 600);
}

TEST(ContinuousPlateDesign, FindsAThickerPlateForALargerForce)
{
    DesignBasis b = basis();
    b.kasouhariType = 1;
    const FrameGeometry g = frameGeometry(2.0, 2.0, 3, 2, 0.8);
    const auto candidates = standardCandidates(5);
    const SectionChoice low = designContinuousPlate(g, 150, b, candidates, shippedData());
    const SectionChoice high = designContinuousPlate(g, 500, b, candidates, shippedData());
    ASSERT_TRUE(low.found);
    ASSERT_TRUE(high.found);
    EXPECT_GT(high.height, low.height);
    EXPECT_TRUE(low.checks.has(CheckKind::Punching));
    EXPECT_FALSE(designContinuousPlate(g, 20000, b, candidates, shippedData()).found);
}

TEST(FlatBlockDesign, EveryCheckFailsWhenTdRises)
{
    const std::vector<Candidate> one{plateSection(1, 250, 150, 3, 3)};
    for (CheckKind kind : {CheckKind::Punching, CheckKind::Bearing, CheckKind::Compression, CheckKind::RebarTension,
                           CheckKind::ShearStress, CheckKind::Bond}) {
        const DesignBasis b = onlyCheck(kind, basis());
        ASSERT_TRUE(designFlatBlock(1.2, 1.2, 10, b, one, shippedData()).found) << checkName(kind).toStdString();
        double td = 10;
        SectionChoice c;
        do {
            td *= 1.25;
            c = designFlatBlock(1.2, 1.2, td, b, one, shippedData());
        } while (c.found && td < 1e7);
        ASSERT_FALSE(c.found) << checkName(kind).toStdString();
        EXPECT_EQ(c.checks.firstFailure()->kind, kind) << checkName(kind).toStdString();
    }
}

// The block's ground reaction is Td over its area less the box-out: q = Td / (V·H − π·D1²/4).
TEST(FlatBlockDesign, UniformGroundReaction)
{
    DesignBasis b = basis();
    b.bearingUsed = true;
    b.qa = 1e6;
    b.kasouhariType = 3;
    const SectionChoice c = designFlatBlock(1.5, 1.2, 200, b, standardCandidates(3), shippedData());
    ASSERT_TRUE(c.found);
    EXPECT_NEAR(c.pressure, 200 / (1.5 * 1.2 - std::numbers::pi * 0.15 * 0.15 / 4), 1e-9);
    // Cantilever of the longer side from the plate edge: l = (1.5 − 0.25)/2, whole width 1.2 m.
    const double l = (1.5 - 0.25) / 2;
    EXPECT_NEAR(c.moment, c.pressure * 1.2 * l * l / 2, 1e-9);
}

TEST(CrossBlockDesign, GrowsWithTdAndFails)
{
    const auto candidates = standardCandidates(4);
    const SectionChoice a = designCrossBlock(1.5, 1.5, 100, basis(), candidates, shippedData());
    const SectionChoice b = designCrossBlock(1.5, 1.5, 500, basis(), candidates, shippedData());
    ASSERT_TRUE(a.found);
    ASSERT_TRUE(b.found);
    EXPECT_LE(a.candidate->position, b.candidate->position);
    EXPECT_LT(a.width * a.height + a.bars * a.bar->area, b.width * b.height + b.bars * b.bar->area);
    EXPECT_FALSE(a.checks.has(CheckKind::Punching));
    EXPECT_FALSE(designCrossBlock(1.5, 1.5, 50000, basis(), candidates, shippedData()).found);
}

TEST(RcPlateDesign, BearingDecidesTheSideAndTheForceTheThickness)
{
    DesignBasis b = basis();
    b.bearingUsed = true;
    b.qa = 300;
    b.qu = 600; // the ultimate bearing is not a limit of its own
    // 400 kN on 1.0 m: q = 400/(1.0 − π·0.15²/4) = 407 kN/m² > 300.
    const RcPlateChoice small = designRcPlate(1.0, 400, b, shippedData());
    EXPECT_FALSE(small.found);
    EXPECT_TRUE(small.checks.failed(CheckKind::Bearing));
    const RcPlateChoice big = designRcPlate(1.6, 400, b, shippedData());
    ASSERT_TRUE(big.found);
    ASSERT_NE(big.basePlate, nullptr);
    EXPECT_GE(big.basePlate->maxTd, 400);
    const RcPlateChoice heavy = designRcPlate(1.6, 600, b, shippedData());
    ASSERT_TRUE(heavy.found);
    EXPECT_GT(heavy.standard->thickness, big.standard->thickness);

    // Without the allowable bearing the ground is not checked: the item says so.
    DesignBasis none = basis();
    none.qu = 600;
    const RcPlateChoice unchecked = designRcPlate(2.0, 300, none, shippedData());
    ASSERT_TRUE(unchecked.found);
    ASSERT_GT(unchecked.checks.count(), 0);
    EXPECT_EQ(unchecked.checks[0].kind, CheckKind::Bearing);
    EXPECT_FALSE(unchecked.checks[0].checked);
}

// The RC plate is bent over a virtual width as the flat block, b = bp + 2h, not its whole side.
// By hand: x = 1.5 m, Td = 300 kN, sleeve 0.15 m, base plate 200 mm (the smallest rated
// ≥ 300 kN); q = 300/(2.25 − π·0.15²/4) = 134.389 kN/m²; l = (1.5 − 0.2)/2 = 0.65 m,
// M = q·1.5·0.65²/2 = 42.584 kN·m for every standard. Thinnest first, n = 15, both faces alike:
//   0.30 m, D16 at 125, d = 235, b = 800: S = q·1.5·(0.65 − 0.15) = 100.79 kN,
//   τ = 100 792/(800·235) = 0.536 > τa1 0.39 — fails (over the whole 1500 mm it would pass
//   with τ = 0.286);
//   0.35 m, D19 at 125, d = 280, b = 900: As = 286.5·900/125 = 2062.8 mm², x = 100.93 mm,
//   I = 900·100.93³/3 + 15·2062.8·(100.93 − 70)² + 15·2062.8·(280 − 100.93)² = 1.3302·10⁹ mm⁴,
//   σc = M·x/I = 3.231, σs = 15·M·(d − x)/I = 85.99 N/mm², S = q·1.5·0.475 = 95.752 kN,
//   τ = 95 752/(900·280) = 0.3800, z = I/(15·(d − x)·As) = 240.1 mm,
//   τ0 = S/(U·z) = 95 752/(60·900/125·240.1) = 0.9232, punching P = 300 − q·0.48² = 269.04 kN,
//   τp = 269 037/(4·480·280) = 0.5004 — passes.
TEST(RcPlateDesign, BentOverTheVirtualWidthOfTheFlatBlock)
{
    DesignBasis b = basis();
    b.bearingUsed = true;
    b.qa = 200;
    const RcPlateChoice c = designRcPlate(1.5, 300, b, shippedData());
    ASSERT_TRUE(c.found);
    EXPECT_DOUBLE_EQ(c.standard->thickness, 0.35);
    EXPECT_EQ(c.basePlate->side, 200);
    EXPECT_DOUBLE_EQ(c.width, 900);
    EXPECT_NEAR(c.moment, 42.5845, 1e-3);
    const struct {
        CheckKind kind;
        double demand;
    } expected[] = {{CheckKind::Bearing, 134.3888}, {CheckKind::Compression, 3.2310}, {CheckKind::RebarTension, 85.989},
                    {CheckKind::ShearStress, 0.37997},  {CheckKind::Bond, 0.92323},       {CheckKind::Punching, 0.50044}};
    ASSERT_EQ(c.checks.count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.checks[i].kind, expected[i].kind) << i;
        EXPECT_NEAR(c.checks[i].demand, expected[i].demand, 2e-4 * expected[i].demand) << i;
    }
}

// A force no base plate is rated for fails a check of its own name.
TEST(RcPlateDesign, NoBasePlateForTheForce)
{
    DesignBasis b = basis();
    b.bearingUsed = true;
    b.qa = 5000;
    const RcPlateChoice c = designRcPlate(3.0, 2000, b, shippedData()); // the largest is rated 1400 kN
    EXPECT_FALSE(c.found);
    ASSERT_NE(c.checks.firstFailure(), nullptr);
    EXPECT_EQ(c.checks.firstFailure()->kind, CheckKind::BasePlate);
    EXPECT_DOUBLE_EQ(c.checks.firstFailure()->demand, 2000);
    EXPECT_DOUBLE_EQ(c.checks.firstFailure()->limit, 1400);
    EXPECT_FALSE(c.checks.has(CheckKind::Compression));
}

} // namespace

namespace {

// The worked example of the engineering notes: flat block 1.5 × 1.2 m, Td = 200 kN,
// t = 300 mm, d = 240 mm, D16 at 150 mm, u = 250 mm, D1 = 150 mm, b = u + 2h = 850 mm.
TEST(FlatBlockDesign, WorkedExample)
{
    DesignBasis b = basis();
    b.kasouhariType = 3;
    b.bearingUsed = true;
    b.qa = 200;
    const std::vector<Candidate> one{plateSection(1, 300, 150, 3, 3)};
    const SectionChoice c = designFlatBlock(1.5, 1.2, 200, b, one, shippedData());
    ASSERT_TRUE(c.found);
    EXPECT_DOUBLE_EQ(c.width, 850);
    const double expected[] = {112.2128, 0.36789, 3.45012, 110.7295, 0.313536, 1.069636,
                               2.490989, 79.94667, 0.268155, 0.914820};
    const CheckKind kinds[] = {CheckKind::Bearing, CheckKind::Punching, CheckKind::Compression,
                               CheckKind::RebarTension, CheckKind::ShearStress, CheckKind::Bond,
                               CheckKind::Compression, CheckKind::RebarTension, CheckKind::ShearStress,
                               CheckKind::Bond};
    ASSERT_EQ(c.checks.count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(c.checks[i].kind, kinds[i]) << i;
        EXPECT_NEAR(c.checks[i].demand, expected[i], 1e-4 * expected[i]) << i;
    }
}

// Each anchor holds the slope over its spacings (Td = 40 kN/m² × vp × a): wider spacings
// load the beams more, and more steel is needed.
TEST(FrameDesign, WiderSpacingBendsMore)
{
    const std::vector<Candidate> one{frameSection(1, 500, 2, 6, 2, 8)};
    const SectionChoice narrow
        = designFrame(frameGeometry(2.0, 2.0, 4, 3, 1.0), 40 * 2.0 * 2.0, basis(), one, shippedData());
    const SectionChoice wide
        = designFrame(frameGeometry(3.0, 3.0, 4, 3, 1.0), 40 * 3.0 * 3.0, basis(), one, shippedData());
    ASSERT_TRUE(narrow.found);
    ASSERT_TRUE(wide.found);
    EXPECT_GT(wide.moment, narrow.moment);
    EXPECT_GE(wide.bars * wide.bar->area, narrow.bars * narrow.bar->area);
}

} // namespace

namespace {

// Wrong inputs never pass: each body answers "not computable" with the reason.
TEST(BadInput, EveryBodyIsNotComputableWithTheReason)
{
    const double nan = std::nan("");
    const FrameGeometry g = frameGeometry(2.5, 2.5, 4, 3, 1.0);
    FrameGeometry negativeSpacing = g;
    negativeSpacing.vp = -2.5;
    FrameGeometry zeroSpacing = g;
    zeroSpacing.a = 0;
    FrameGeometry negativeOverhang = g;
    negativeOverhang.left = -0.5;
    FrameGeometry negativeSpans = g;
    negativeSpans.yokoSpans = -1;
    DesignBasis noK = basis();
    noK.k = 0;
    DesignBasis noE = basis();
    noE.E = nan;
    DesignBasis badQa = basis();
    badQa.bearingUsed = true;
    badQa.qa = nan;
    DesignBasis plate = basis();
    plate.kasouhariType = 3;
    const auto frames = standardCandidates(1);
    const auto blocks = standardCandidates(3);
    const auto crosses = standardCandidates(4);
    const auto plates = standardCandidates(5);

    struct Outcome {
        bool found;
        InputFault fault;
    };
    auto of = [](const auto& c) { return Outcome{c.found, c.fault}; };
    auto product = [&](double td, const DesignBasis& b) {
        ProductRequest r;
        r.typeCode = 6;
        r.td = td;
        r.noneHaichi = true;
        r.haichiType = 1;
        const ProductChoice p = chooseProduct(r, b, shippedData());
        EXPECT_EQ(p.resultCode, p.fault != InputFault::None ? 2 : p.resultCode);
        return Outcome{p.found, p.fault};
    };
    const struct Case {
        const char* what;
        Outcome got;
        InputFault expected;
    } cases[] = {
        {"frame, negative Td", of(designFrame(g, -300, basis(), frames, shippedData())), InputFault::TdInvalid},
        {"frame, Td not a number", of(designFrame(g, nan, basis(), frames, shippedData())), InputFault::TdInvalid},
        {"frame, Td 0", of(designFrame(g, 0, basis(), frames, shippedData())), InputFault::TdMissing},
        {"frame, negative spacing", of(designFrame(negativeSpacing, 300, basis(), frames, shippedData())),
         InputFault::SpacingInvalid},
        {"frame, zero spacing", of(designFrame(zeroSpacing, 300, basis(), frames, shippedData())),
         InputFault::SpacingInvalid},
        {"frame, negative overhang", of(designFrame(negativeOverhang, 300, basis(), frames, shippedData())),
         InputFault::OverhangInvalid},
        {"frame, negative spans", of(designFrame(negativeSpans, 300, basis(), frames, shippedData())),
         InputFault::SpansInvalid},
        {"frame, k 0", of(designFrame(g, 300, noK, frames, shippedData())), InputFault::SubgradeInvalid},
        {"frame, E not a number", of(designFrame(g, 300, noE, frames, shippedData())), InputFault::ElasticityInvalid},
        {"frame, qa not a number", of(designFrame(g, 300, badQa, frames, shippedData())), InputFault::BearingInvalid},
        {"plate, negative spacing", of(designContinuousPlate(negativeSpacing, 300, plate, plates, shippedData())),
         InputFault::SpacingInvalid},
        {"plate, k 0", of(designContinuousPlate(g, 300, noK, plates, shippedData())), InputFault::SubgradeInvalid},
        {"plate, negative Td", of(designContinuousPlate(g, -300, plate, plates, shippedData())),
         InputFault::TdInvalid},
        {"flat block, negative Td", of(designFlatBlock(1.5, 1.5, -200, plate, blocks, shippedData())),
         InputFault::TdInvalid},
        {"flat block, zero width", of(designFlatBlock(1.5, 0, 200, plate, blocks, shippedData())),
         InputFault::SizeInvalid},
        {"flat block, qa not a number", of(designFlatBlock(1.5, 1.5, 200, badQa, blocks, shippedData())),
         InputFault::BearingInvalid},
        {"cross block, Td not a number", of(designCrossBlock(1.5, 1.5, nan, basis(), crosses, shippedData())),
         InputFault::TdInvalid},
        {"cross block, negative width", of(designCrossBlock(-1.5, 1.5, 200, basis(), crosses, shippedData())),
         InputFault::SizeInvalid},
        {"RC plate, negative Td", of(designRcPlate(1.5, -300, badQa, shippedData())), InputFault::TdInvalid},
        {"RC plate, zero side", of(designRcPlate(0, 300, basis(), shippedData())), InputFault::SizeInvalid},
        {"product, Td not a number", product(nan, basis()), InputFault::TdInvalid},
        {"product, negative Td", product(-300, basis()), InputFault::TdInvalid},
        {"product, qa not a number", product(300, badQa), InputFault::BearingInvalid},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.got.found) << c.what;
        EXPECT_EQ(c.got.fault, c.expected) << c.what;
    }
    EXPECT_EQ(faultText(InputFault::TdInvalid), QStringLiteral("設計アンカー力が正しくありません。"));
    EXPECT_EQ(faultText(InputFault::SpacingInvalid), QStringLiteral("アンカーの間隔が正しくありません。"));
    EXPECT_EQ(faultText(InputFault::None), QString());
    // The same inputs, right, pass.
    EXPECT_TRUE(designFrame(g, 300, basis(), frames, shippedData()).found);
    EXPECT_TRUE(product(300, basis()).found);
}

// The 5 × 5 grid at 3.0 m with 0.3 m overhangs up and down and 1.5 m to the sides, 300 × 300:
// the frame's design values are those of the exact grid solution (grid_test.cpp) times Td.
TEST(FrameDesign, DesignValuesOfTheGrid)
{
    FrameGeometry g = frameGeometry(3.0, 3.0, 5, 4, 0.3);
    g.left = g.right = 1.5;
    const std::vector<Candidate> one{frameSection(1, 300, 2, 4, 2, 6)};
    const SectionChoice c = designFrame(g, 100, basis(), one, shippedData());
    ASSERT_NE(c.candidate, nullptr);
    EXPECT_NEAR(c.moment, 100 * 0.2198901, 0.01 * 100 * 0.2198901);
    EXPECT_NEAR(c.shear, 100 * 0.3687060, 0.01 * 100 * 0.3687060);
    EXPECT_NEAR(c.deflection, 100 * 4.344039e-05, 0.01 * 100 * 4.344039e-05);
    EXPECT_NEAR(c.pressure, 2.0e4 * 100 * 4.344039e-05, 0.01 * 2.0e4 * 100 * 4.344039e-05);
    EXPECT_NEAR(c.share, 0.5013857, 0.005);
}

// A frame design checked by hand. The 5 × 5 grid above, Td = 150 kN, standard sections of the
// cast-in-place frame (the first: 300 × 300, d = 240, 2 to 4 bars per face of D13 to D25,
// stirrups 2-D10 at 300 down to 100), allowable stresses of σck = 24 (σca 8, σsa 180, τa1 0.39,
// τa2 1.7, τ0a 1.6), qa = 200 kN/m².
//   Grid (exact): M = 150·0.21989 = 32.98 kN·m, S = 150·0.36871 = 55.31 kN,
//   q = 2·10⁴·150·4.3440·10⁻⁵ = 130.3 kN/m² ≤ 200.
//   Bars by steel area (one layer, clear ≥ max(φ, 25)): 2-D13 253.4, 3-D13 380.1, 2-D16 397.2,
//   4-D13 506.8, 2-D19 573.0, 3-D16 595.8, 2-D22 774.2, 4-D16 794.4, 3-D19 859.5,
//   2-D25 1013.4, 4-D19 1146.0 mm² …; cracked section, n = 15, bars at 60 mm from both faces:
//     3-D19: x = 96.18, I = 3.725·10⁸ mm⁴, σc = M·x/I = 8.52 > 8 — fails;
//     2-D25: σc = 7.84, σs = 163.7, τ0 = S/(U·z) = 55 306/(160·198.9) = 1.74 > 1.6 — fails;
//     4-D19: x = 103.38, I = 4.637·10⁸, σc = 7.35, σs = 145.8, z = 197.4,
//            τ0 = 55 306/(240·197.4) = 1.167 — passes.
//   Shear: τ = 55 306/(300·240) = 0.768 > τa1, ≤ τa2; stirrups take S − τa1·b·d = 27 226 N:
//     σw = 1.15·27 226·s/(142.66·240) = 0.9145·s: 300 → 274, 250 → 229, 200 → 183 > 180;
//     150 → 137.2 ≤ 180: the widest pitch that passes is 150 mm.
//   The answer: 300 × 300, 4-D19 per face, stirrups 2-D10 at 150.
TEST(FrameDesign, ChoiceCheckedByHand)
{
    FrameGeometry g = frameGeometry(3.0, 3.0, 5, 4, 0.3);
    g.left = g.right = 1.5;
    DesignBasis b = basis();
    b.bearingUsed = true;
    b.qa = 200;
    const std::vector<Candidate> candidates = standardCandidates(1);
    const SectionChoice c = designFrame(g, 150, b, candidates, shippedData());
    ASSERT_TRUE(c.found);
    EXPECT_EQ(c.candidate->position, 1);
    EXPECT_EQ(c.bars, 4);
    EXPECT_EQ(c.bar->name, QStringLiteral("D19"));
    ASSERT_NE(c.stirrup, nullptr);
    EXPECT_EQ(c.stirrup->name, QStringLiteral("D10"));
    EXPECT_EQ(c.legs, 2);
    EXPECT_DOUBLE_EQ(c.pitch, 150);
    const struct {
        CheckKind kind;
        double demand, limit;
    } expected[] = {{CheckKind::Bearing, 130.32, 200},     {CheckKind::Compression, 7.353, 8},
                    {CheckKind::RebarTension, 145.78, 180}, {CheckKind::ShearStress, 0.7681, 1.7},
                    {CheckKind::ShearRebarStress, 137.17, 180}, {CheckKind::Bond, 1.1672, 1.6}};
    ASSERT_EQ(c.checks.count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.checks[i].kind, expected[i].kind) << i;
        EXPECT_NEAR(c.checks[i].demand, expected[i].demand, 0.005 * expected[i].demand) << i;
        EXPECT_DOUBLE_EQ(c.checks[i].limit, expected[i].limit) << i;
    }
}

// The arrangements of the hand-checked frame section above (300 wide, bars at 60 mm from the
// faces, 2 to 4 bars of D13 to D25) by steel area, as the hand check lists them.
TEST(FrameDesign, ArrangementsInTheOrderOfTheirSteelArea)
{
    const Candidate c = frameSection(1, 300, 2, 4, 2, 6);
    std::vector<detail::RebarTry> tries{{9, nullptr, 1.0}}; // a list left over is replaced
    detail::faceTries(c, shippedData(), 300, 60, tries);
    const struct {
        int bars;
        const char* bar;
    } expected[] = {{2, "D13"}, {3, "D13"}, {2, "D16"}, {4, "D13"}, {2, "D19"}, {3, "D16"},
                    {2, "D22"}, {4, "D16"}, {3, "D19"}, {2, "D25"}, {4, "D19"}};
    ASSERT_GE(tries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(tries[i].bars, expected[i].bars) << i;
        EXPECT_EQ(tries[i].bar->name, QString::fromLatin1(expected[i].bar)) << i;
    }
    for (size_t i = 1; i < tries.size(); ++i)
        EXPECT_LE(tries[i - 1].area, tries[i].area) << i;
}

// One working list serves design after design (as the engine's does through a search): every
// answer is the one a design with lists of its own gives, whatever the designs before it
// (other bodies, other grids, other candidates) left in the lists.
TEST(DesignLists, KeptListsGiveTheAnswersOfFreshOnes)
{
    const std::vector<Candidate> frames = standardCandidates(1);
    const std::vector<Candidate> plates = standardCandidates(5);
    const std::vector<Candidate> blocks = standardCandidates(3);
    const std::vector<Candidate> crosses = standardCandidates(4);
    ASSERT_FALSE(frames.empty());
    ASSERT_FALSE(plates.empty());
    ASSERT_FALSE(blocks.empty());
    ASSERT_FALSE(crosses.empty());
    DesignBasis plate = basis();
    plate.plateWidth = 200;
    FrameGeometry wide = frameGeometry(3.0, 3.0, 5, 4, 0.3);
    wide.left = wide.right = 1.5;
    const FrameGeometry narrow = frameGeometry(2.0, 2.0, 3, 2, 0.5);
    enum Body { Frame, Plate, Flat, Cross };
    const struct {
        Body body;
        double td;
        const FrameGeometry* g;
    } designs[] = {{Frame, 150, &wide},   {Frame, 150, &narrow}, {Plate, 300, &wide}, {Frame, 600, &wide},
                   {Flat, 200, nullptr},  {Cross, 300, nullptr}, {Frame, 80, &narrow}, {Plate, 150, &narrow},
                   {Frame, 20000, &wide}, {Frame, 150, &wide}};
    DesignScratch kept;
    for (size_t i = 0; i < std::size(designs); ++i) {
        const auto& d = designs[i];
        DesignScratch own;
        auto design = [&](DesignScratch& s) {
            switch (d.body) {
            case Frame: return designFrame(*d.g, d.td, basis(), frames, shippedData(), s);
            case Plate: return designContinuousPlate(*d.g, d.td, plate, plates, shippedData(), s);
            case Flat: return designFlatBlock(1.5, 1.2, d.td, plate, blocks, shippedData(), s);
            case Cross: return designCrossBlock(1.5, 1.5, d.td, basis(), crosses, shippedData(), s);
            }
            return SectionChoice();
        };
        const SectionChoice a = design(kept);
        const SectionChoice b = design(own);
        EXPECT_EQ(a.found, b.found) << i;
        EXPECT_EQ(a.candidate, b.candidate) << i;
        EXPECT_EQ(a.bars, b.bars) << i;
        EXPECT_EQ(a.bar, b.bar) << i;
        EXPECT_EQ(a.stirrup, b.stirrup) << i;
        EXPECT_EQ(a.pitch, b.pitch) << i;
        EXPECT_EQ(a.moment, b.moment) << i;
        EXPECT_EQ(a.shear, b.shear) << i;
        EXPECT_EQ(a.deflection, b.deflection) << i;
        ASSERT_EQ(a.checks.count(), b.checks.count()) << i;
        for (int k = 0; k < a.checks.count(); ++k) {
            EXPECT_EQ(a.checks[k].kind, b.checks[k].kind) << i << " " << k;
            EXPECT_EQ(a.checks[k].demand, b.checks[k].demand) << i << " " << k;
        }
    }
}

} // namespace
