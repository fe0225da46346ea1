// The case design of the anchor engine against hand-calculated examples.
#include "anchor_support.h"

#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>

using namespace anchortest;
using Ostrel16::AncCalc;

namespace {

// ---------------------------------------------------------------------------------------------
// Design anchor force of slope anchors: Pr = 300 kN/m, a = 3.0 m, m = 2, α = 30°, θ = 25°,
// tan φ = tan 15°, so β = 55°, cos β = 0.573576, sin β · tan φ = 0.219491. With τ = 0.6 N/mm²,
// Fs = 2.5 and φ15.2 strands (Ta = 156.6 kN per strand for rank A normal).
struct ForceExample {
    const char* name;
    // Switches for the two terms of f: pull counts cos β and tightening counts sin β · tan φ. With
    // both on and formulaKind 1, f = 0.573576 + 0.219491 = 0.793067.
    uint8_t pull, tightening, formulaKind;
    // Applied to the cos β term only, and only where formulaKind is 0. The first two rows carry
    // 1.2 as well but expect f without it: 0.5736 for pull only, against 0.6883 when formulaKind
    // is 0.
    float pfs;
    double f, td;
    const char* tendon;
    // The drilling diameter is in mm and the lengths are in m. la comes from the friction between
    // anchor body and ground, lsa from the bond between tendon and grout.
    double drill, la, lsa, bondLength;
};

// The expected bond length is the larger of la and lsa, rounded up to the next 0.5 m: 6.544 gives
// 7.0 and 6.423 gives 6.5. When the force changes the number of strands, it also changes the hole
// and the tendon perimeter, so f, tendon, la and lsa must be recalculated together if a row is
// edited.
const ForceExample kForceExamples[] = {
    // f = 0.573576 + 0.219491; Td = 300 / f × 3.0 / 2; 4 strands (626.4 kN) in 115 mm:
    // la = 567.42 × 2.5 / (π × 115 × 0.6), lsa = 567.42 / (4π × 15.2 × 0.8).
    {"both effects", 1, 1, 1, 1.2f, 0.7931, 567.4, "4S15.2", 115, 6.544, 3.713, 7.0},
    // f = cos β; 5 strands carry only 783.0 kN < 784.55, so 6 strands in 135 mm.
    {"pull-restraint only", 1, 0, 1, 1.2f, 0.5736, 784.6, "6S15.2", 135, 7.708, 3.423, 8.0},
    // Planned safety factor 1.2 on the pull-restraint: f = 1.2 × 0.573576.
    {"planned safety factor, pull only", 1, 0, 0, 1.2f, 0.6883, 653.8, "5S15.2", 135, 6.423, 3.423, 6.5},
    // f = 1.2 × 0.573576 + 0.219491.
    {"planned safety factor, both", 1, 1, 0, 1.2f, 0.9078, 495.7, "4S15.2", 115, 5.717, 3.244, 6.0},
};

TEST(AncCalcExamples, DesignAnchorForceAndBondLength)
{
    for (const ForceExample& ex : kForceExamples) {
        SCOPED_TRACE(ex.name);
        // A new engine for each row keeps the status and results of one example from reaching the
        // next.
        auto engine = makeEngine();
        // Only the four inputs set below vary between rows. Pr, the spacing, the angles, τ and Fs
        // come from the shared example, so a change there invalidates the numbers in the table.
        AncDesignRecord r = exampleRecord();
        r.setPullEffect(ex.pull);
        r.setTighteningEffect(ex.tightening);
        r.setFormulaKind(ex.formulaKind);
        r.setPlannedSafetyFactor(ex.pfs);
        runCase(*engine, r);
        ASSERT_EQ(engine->ErrorCode(), 0);
        // The assertion leaves the test before results(*engine)[0] could index an empty vector.
        ASSERT_EQ(engine->ResultCount(), 1);
        const KekkaRecord k = results(*engine)[0];
        // Half a unit of the table's fourth decimal. The first row gives 0.793067 against 0.7931,
        // a difference of 3.3e-5, so an f rounded less carefully in the table would fail.
        EXPECT_NEAR(k.effectFactor(), ex.f, 5e-5);
        EXPECT_NEAR(k.td(), ex.td, 0.05);
        EXPECT_EQ(k.tendonName(), QString::fromUtf8(ex.tendon));
        EXPECT_EQ(k.drillDiameter(), ex.drill);
        EXPECT_NEAR(k.la(), ex.la, 0.005);
        EXPECT_NEAR(k.lsa(), ex.lsa, 0.005);
        // Multiples of 0.5 are exact in a float, so this needs no rounding tolerance, unlike la
        // and lsa above.
        EXPECT_FLOAT_EQ(k.bondLength(), static_cast<float>(ex.bondLength));
        EXPECT_EQ(k.status(), 0);
        // Flags in these records follow the Visual Basic convention, where True is -1.
        EXPECT_EQ(k.validFlag(), -1);
    }
}

// ---------------------------------------------------------------------------------------------
// Tendon choice and bond lengths for a given design anchor force (Td given, φ15.2 strands).
struct BondExample {
    const char* name;
    float td, tau, fs;
    // 0 is rank B, 1 is rank A under normal load and 2 is rank A under earthquake load. The rank
    // sets the share of Tus and Tys that may be used.
    uint8_t rank;
    int16_t fixedDrill; // 0: the tendon's own diameter
    const char* tendon;
    // ta is the allowable force of the whole tendon, not of one strand: rank B gives 4 × min(0.65
    // × 261, 0.80 × 222) = 4 × 169.65 = 678.6 kN.
    double ta, la, lsa, bondLength;
};

// The hole follows the chosen tendon, so la does not simply grow with Td: 626.4 kN in 115 mm needs
// 7.224 m, while 626.5 kN takes a fifth strand, moves to 135 mm and needs only 6.155 m. The longer
// of la and lsa is rounded up to 0.5 m first and then raised to the 3.0 m minimum.
const BondExample kBondExamples[] = {
    // Ta of 4 strands = 4 × min(0.60 × 261, 0.75 × 222) = 626.4 kN: exactly enough.
    {"Td equal to 4 Ta", 626.4f, 0.6f, 2.5f, 1, 0, "4S15.2", 626.4, 7.224, 4.099, 7.5},
    // 0.1 kN more needs 5 strands (783.0 kN) and the 135 mm hole.
    {"Td just above 4 Ta", 626.5f, 0.6f, 2.5f, 1, 0, "5S15.2", 783.0, 6.155, 3.280, 6.5},
    // ground bond governs: la 6.544 > lsa 3.713
    {"la governs", 567.417f, 0.6f, 2.5f, 1, 0, "4S15.2", 626.4, 6.544, 3.713, 7.0},
    // hard ground (τ = 2.0): lsa 3.713 > la 1.963, rounded up to 4.0
    {"lsa governs", 567.417f, 2.0f, 2.5f, 1, 0, "4S15.2", 626.4, 1.963, 3.713, 4.0},
    // both below the minimum: 1.309 rounds to 1.5 and is raised to 3.0
    {"minimum bond length", 50.0f, 2.0f, 2.5f, 1, 0, "1S15.2", 156.6, 0.221, 1.309, 3.0},
    // τ doubled: la halves (6.544 → 3.272); lsa now governs
    {"tau doubled", 567.417f, 1.2f, 2.5f, 1, 0, "4S15.2", 626.4, 3.272, 3.713, 4.0},
    // Fs doubled: la doubles (13.088 → 13.5, over the 10 m limit)
    {"Fs doubled", 567.417f, 0.6f, 5.0f, 1, 0, "4S15.2", 626.4, 13.088, 3.713, 13.5},
    // fixed 165 mm hole: la = 6.544 × 115 / 165
    {"fixed drilling diameter", 567.417f, 0.6f, 2.5f, 1, 165, "4S15.2", 626.4, 4.561, 3.713, 5.0},
    // rank B: 0.65 Tus / 0.80 Tys → 169.65 kN per strand; τba 1.2 N/mm² for temporary anchors
    {"rank B", 567.417f, 0.6f, 2.5f, 0, 0, "4S15.2", 678.6, 6.544, 2.476, 7.0},
    // rank A earthquake: min(0.80 × 261, 0.90 × 222) = min(208.8, 199.8) = 199.8 kN per strand:
    // 3 strands carry 599.4 kN
    {"rank A earthquake", 567.417f, 0.6f, 2.5f, 2, 0, "3S15.2", 599.4, 6.544, 4.951, 7.0},
    // rank A earthquake at 3 strands' Ta + 0.1 kN: 4 strands (799.2 kN), not 3 (599.4)
    {"rank A earthquake, 4 strands", 599.5f, 0.6f, 2.5f, 2, 0, "4S15.2", 799.2, 6.914, 3.923, 7.0},
};

TEST(AncCalcExamples, TendonChoiceAndBondLengths)
{
    for (const BondExample& ex : kBondExamples) {
        SCOPED_TRACE(ex.name);
        auto engine = makeEngine();
        AncDesignRecord r = exampleRecord();
        // With the flag at -1 the engine takes the given Td instead of deriving it from Pr and f,
        // so these rows test the tendon and bond steps apart from the force formula.
        r.setTdSiteiFlag(-1);
        r.setTdSitei(ex.td);
        // Index 1 is the entry in N/mm², read when the engine works in SI units; index 0 holds the
        // gravitational one.
        r.setSkinFriction(1, ex.tau);
        r.setSafetyFactor(ex.fs);
        r.setAnchorRank(ex.rank);
        // Both settings are needed, since the option alone, without a diameter, is an input error.
        // Rows with 0 leave the option as the example record has it, and the hole then follows the
        // tendon.
        if (ex.fixedDrill > 0) {
            r.setDrillOption(1);
            r.setFixedDrillDiameter(ex.fixedDrill);
        }
        runCase(*engine, r);
        ASSERT_EQ(engine->ResultCount(), 1);
        const KekkaRecord k = results(*engine)[0];
        EXPECT_EQ(k.tendonName(), QString::fromUtf8(ex.tendon));
        EXPECT_NEAR(k.allowableForce(), ex.ta, 0.01);
        EXPECT_NEAR(k.la(), ex.la, 0.005);
        EXPECT_NEAR(k.lsa(), ex.lsa, 0.005);
        EXPECT_FLOAT_EQ(k.bondLength(), static_cast<float>(ex.bondLength));
    }
}

TEST(AncCalcExamples, RankCoefficientsAreReported)
{
    const struct {
        uint8_t rank;
        // The allowable force per strand is the smaller of cu × Tus and cy × Tys. For the φ15.2
        // strand the tensile limit governs in rank A normal (156.6 against 166.5 kN), but the
        // yield limit governs under earthquake (199.8 against 208.8 kN), so both coefficients
        // matter.
        double cu, cy;
        const char* text;
    } ranks[] = {{0, 0.65, 0.80, "ランクB"}, {1, 0.60, 0.75, "ランクA（常時）"}, {2, 0.80, 0.90, "ランクA（地震時）"}};
    for (const auto& c : ranks) {
        auto engine = makeEngine();
        AncDesignRecord r = exampleRecord();
        r.setAnchorRank(c.rank);
        runCase(*engine, r);
        const KekkaRecord k = results(*engine)[0];
        EXPECT_DOUBLE_EQ(k.tusCoefficient(), c.cu);
        EXPECT_DOUBLE_EQ(k.tysCoefficient(), c.cy);
        EXPECT_EQ(k.rankText(), QString::fromUtf8(c.text));
    }
}

// The same design in gravitational units: Pr in tf/m and τ in kgf/cm² give the SI design.
TEST(AncCalc, GravitationalUnitsGiveTheSameDesign)
{
    auto engine = makeEngine();
    engine->SetUnitFlag(0);
    AncDesignRecord r = exampleRecord();
    // The SI entries are emptied here and below so that the design can only succeed by reading the
    // gravitational ones; in SI mode either gap ends the case with status 2.
    r.setPr(1, 0.0f);
    // 300 / 9.80665 is about 30.59 tf/m. The conversion passes through a float, which is one
    // reason the results are compared with a tolerance.
    r.setPr(0, static_cast<float>(300.0 / 9.80665));
    // 1 kgf/cm² is 0.0980665 N/mm², so τ = 0.6 N/mm² becomes about 6.118 kgf/cm².
    r.setSkinFriction(0, static_cast<float>(0.6 / 0.0980665));
    r.setSkinFriction(1, vb::kUnsetSingle);
    runCase(*engine, r);
    ASSERT_EQ(engine->ErrorCode(), 0);
    const KekkaRecord k = results(*engine)[0];
    EXPECT_NEAR(k.td(), 567.4, 0.05);
    EXPECT_NEAR(k.la(), 6.544, 0.005);
    EXPECT_FLOAT_EQ(k.bondLength(), 7.0f);
}

// Earth-retaining anchors: Td = R · a / cos α = 150 × 2.0 / cos 30° = 346.41 kN; 3 strands
// (469.8 kN) in 115 mm.
TEST(AncCalc, EarthRetainingAnchorForce)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    r.setDesignKind(AncDesignRecord::kEarthRetainingAnchors);
    // For this design kind the Pr field carries the wall reaction R in kN/m, and the number of
    // rows does not divide the force.
    r.setPr(1, 150.0f);
    r.setHorizontalSpacing(2.0f);
    r.setSlipGradient(vb::kUnsetSingle); // no slip surface for a retaining wall
    runCase(*engine, r);
    ASSERT_EQ(engine->ErrorCode(), 0);
    const KekkaRecord k = results(*engine)[0];
    EXPECT_NEAR(k.td(), 346.41, 0.01);
    // Two strands carry 313.2 kN, less than 346.41, so three are needed.
    EXPECT_EQ(k.tendonName(), QStringLiteral("3S15.2"));
    // The force comes from R · a / cos α, without an effect factor, and the result reports 0 for
    // f.
    EXPECT_DOUBLE_EQ(k.effectFactor(), 0.0);
    EXPECT_EQ(k.captionPrefix(), QStringLiteral("土留めアンカー工"));
}

// Building standard: la = Td / (π · dA · τa) without Fs; τa = 0.24 equals τ / Fs = 0.6 / 2.5.
TEST(AncCalc, BuildingStandardUsesAllowableFrictionWithoutSafetyFactor)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    r.setDesignStandard(AncDesignRecord::kStandardBuilding);
    r.setAllowableFriction(1, 0.24f); // τa of the SI entry
    // Set far from 2.5 on purpose: if it were applied, la would be nine times as long, about 58.9
    // m.
    r.setSafetyFactor(9.0f);         // not applied under this standard
    runCase(*engine, r);
    ASSERT_EQ(engine->ErrorCode(), 0);
    const KekkaRecord k = results(*engine)[0];
    EXPECT_NEAR(k.la(), 6.544, 0.005);
    // The result reports 1.0, the factor that took part in the calculation, and not the 9.0
    // entered in the record.
    EXPECT_DOUBLE_EQ(k.safetyFactorUsed(), 1.0);
    EXPECT_NEAR(k.frictionUsed(), 0.24, 1e-6);
}

// A bar series takes the deformed-bar bond stress: D32 (Ta = min(0.60 × 389.2, 0.75 × 274.0)
// = 205.5 kN) for Td 200 kN; lsa = 200 / (100 × 1.6) = 1.25 m.
TEST(AncCalc, DeformedBarBondStress)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    // Group, method and type together select a series in the master. Index 0 is the first tendon
    // specification of the record.
    r.setTendonGroup(0, 3);
    r.setTendonMethod(0, 1);
    r.setTendonType(0, 0);
    r.setTdSiteiFlag(-1);
    r.setTdSitei(200.0f);
    runCase(*engine, r);
    const KekkaRecord k = results(*engine)[0];
    EXPECT_EQ(k.tendonName(), QStringLiteral("D32"));
    EXPECT_DOUBLE_EQ(k.bondStress(), 1.6);
    // Td in N over perimeter in mm times stress gives mm: 200000 / (100 × 1.6) = 1250 mm, or 1.25
    // m.
    EXPECT_NEAR(k.lsa(), 1.25, 1e-5);
    // Bars are reported as class 1; the strand tendon of the example is class 0.
    EXPECT_EQ(k.anchorClass(), 1);
}

// The tendon specification's own τb replaces the standard's value; 0 leaves the tendon bond
// unchecked.
TEST(AncCalc, SpecificationBondStress)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    r.setTendonValue(0, 1, 0.4f);
    runCase(*engine, r);
    // Halving τb from 0.8 to 0.4 doubles lsa to about 7.426 m. The tolerance is wider than
    // elsewhere because the rounding of 3.713 is doubled too.
    EXPECT_NEAR(results(*engine)[0].lsa(), 2 * 3.713, 0.01);
    // Zero is an entered value here and does not fall back to the standard's 0.8. lsa is then 0
    // instead of the result of a division by zero, and la = 6.544 alone gives the 7.0 m below.
    r.setTendonValue(0, 1, 0.0f);
    runCase(*engine, r);
    const KekkaRecord k = results(*engine)[0];
    EXPECT_FLOAT_EQ(k.lsa(), 0.0f);
    EXPECT_DOUBLE_EQ(k.bondStress(), 0.0);
    EXPECT_FLOAT_EQ(k.bondLength(), 7.0f);
}

// ---------------------------------------------------------------------------------------------
// Statuses reached by their inputs.

struct StatusCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each one changes the
    // fresh example record in place.
    void (*change)(AncDesignRecord&);
    int16_t errorCode;   // ErrorCode after the case
    int16_t resultCount; // 0: the case failed before any design
    const char* reason;  // CaseReason after the case
};

const char* const kNoLimit = "設計アンカー力の制限値が入力されていません。";
const char* const kNoEffect = "アンカーの効果（引き止め効果・締め付け効果）が0以下のため、設計アンカー力が計算できません。";
const char* const kAboveCalcLimit = "設計アンカー力が計算できる上限（9999.9kN）を超えています。";
const char* const kBadTd = "設計アンカー力が正しくありません。";

// Codes 1 and 2 stop the case before a tendon is sought, so there is no result and a reason is
// given. Codes 5 and 6 are found per specification, so the result stays and the reason is empty.
// The example's Td is 567.4 kN, which is why a limit of 500 fails and 600 passes. In the 90° row
// the computed cosine may differ from 0 by rounding, yet it must count as no effect.
const StatusCase kStatusCases[] = {
    {"Td above its limit", [](AncDesignRecord& r) { r.setTdLimitFlag(-1); r.setTdLimit(500.0f); }, 1, 0,
     "設計アンカー力が制限値を超えています。"},
    {"Td within its limit", [](AncDesignRecord& r) { r.setTdLimitFlag(-1); r.setTdLimit(600.0f); }, 0, 1, ""},
    {"limit set but not switched on", [](AncDesignRecord& r) { r.setTdLimit(500.0f); }, 0, 1, ""},
    {"limit switched on but not entered", [](AncDesignRecord& r) { r.setTdLimitFlag(-1); }, 2, 0, kNoLimit},
    {"limit switched on but unset",
     [](AncDesignRecord& r) { r.setTdLimitFlag(-1); r.setTdLimit(vb::kUnsetSingle); }, 2, 0, kNoLimit},
    {"limit switched on but not a number",
     [](AncDesignRecord& r) { r.setTdLimitFlag(-1); r.setTdLimit(std::nanf("")); }, 2, 0, kNoLimit},
    {"limit switched on but negative",
     [](AncDesignRecord& r) { r.setTdLimitFlag(-1); r.setTdLimit(-600.0f); }, 2, 0, kNoLimit},
    {"no effect counted (f = 0)", [](AncDesignRecord& r) { r.setPullEffect(0); r.setTighteningEffect(0); }, 2, 0,
     kNoEffect},
    {"β = 90° with the pull-restraint only (f = cos 90° = 0)",
     [](AncDesignRecord& r) { r.setTighteningEffect(0); r.setInclination(65.0f); }, 2, 0, kNoEffect},
    {"Td above 9999.9 kN", [](AncDesignRecord& r) { r.setPr(1, 6000.0f); }, 2, 0, kAboveCalcLimit},
    {"given Td above 9999.9 kN", [](AncDesignRecord& r) { r.setTdSiteiFlag(-1); r.setTdSitei(10000.0f); }, 2, 0,
     kAboveCalcLimit},
    {"given Td negative", [](AncDesignRecord& r) { r.setTdSiteiFlag(-1); r.setTdSitei(-500.0f); }, 2, 0, kBadTd},
    {"given Td not a number", [](AncDesignRecord& r) { r.setTdSiteiFlag(-1); r.setTdSitei(std::nanf("")); }, 2, 0, kBadTd},
    {"slip-surface angle not entered", [](AncDesignRecord& r) { r.setSlipGradient(vb::kUnsetSingle); }, 2, 0,
     "すべり面勾配が入力されていません。"},
    {"tan φ not entered with tightening", [](AncDesignRecord& r) { r.setTanPhi(vb::kUnsetSingle); }, 2, 0,
     "tanφが入力されていません。"},
    {"τ not entered", [](AncDesignRecord& r) { r.setSkinFriction(1, vb::kUnsetSingle); }, 2, 0,
     "アンカー体の周面摩擦抵抗が入力されていません。"},
    {"fixed drilling diameter missing", [](AncDesignRecord& r) { r.setDrillOption(1); }, 2, 0,
     "削孔径が入力されていません。"},
    {"unknown anchor rank", [](AncDesignRecord& r) { r.setAnchorRank(3); }, 2, 0, "アンカーランクが正しくありません。"},
    {"Pr not entered", [](AncDesignRecord& r) { r.setPr(1, 0.0f); }, 2, 0, "必要抑止力が入力されていません。"},
    {"no tendon carries Td (12 strands: 1879.2 kN)", [](AncDesignRecord& r) { r.setTdSiteiFlag(-1); r.setTdSitei(1880.0f); }, 5, 1,
     ""},
    {"specification not in the master", [](AncDesignRecord& r) { r.setTendonMethod(0, 99); }, 5, 1, ""},
    {"bond length over 10 m (τ = 0.1: la = 39.26 m)", [](AncDesignRecord& r) { r.setSkinFriction(1, 0.1f); }, 6, 1, ""},
    {"almost no skin friction (la beyond the single range)", [](AncDesignRecord& r) { r.setSkinFriction(1, 1e-38f); },
     6, 1, ""},
};

TEST(AncCalcStatus, InputsReachTheirStatus)
{
    for (const StatusCase& sc : kStatusCases) {
        SCOPED_TRACE(sc.name);
        auto engine = makeEngine();
        AncDesignRecord r = exampleRecord();
        sc.change(r);
        runCase(*engine, r);
        EXPECT_EQ(engine->ErrorCode(), sc.errorCode);
        EXPECT_EQ(engine->ResultCount(), sc.resultCount);
        EXPECT_EQ(engine->CaseReason(), QString::fromUtf8(sc.reason));
        for (const KekkaRecord& k : results(*engine)) {
            // Guards the last row above: with τ = 1e-38, la would be about 39.264 × 0.1 / 1e-38 =
            // 3.9e38, more than a float can hold (3.4e38). The engine has to store a finite value
            // instead of infinity.
            EXPECT_TRUE(std::isfinite(k.la()));
            EXPECT_TRUE(std::isfinite(k.bondLength()));
        }
    }
}

TEST(AncCalcStatus, BondLengthOverLimitIsFlaggedPerSpecification)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    r.setSkinFriction(1, 0.1f);
    runCase(*engine, r);
    const KekkaRecord k = results(*engine)[0];
    // la is inversely proportional to τ: 6.544 × 0.6 / 0.1 = 39.264 m.
    EXPECT_NEAR(k.la(), 39.264, 0.005);
    // The length is reported in full and not cut to the 10 m limit; the flag and status below mark
    // it, and the tendon choice is kept.
    EXPECT_FLOAT_EQ(k.bondLength(), 39.5f);
    EXPECT_EQ(k.overLimitFlag(), -1);
    EXPECT_EQ(k.status(), KekkaStatus::LaOutOfRange);
    EXPECT_EQ(k.tendonName(), QStringLiteral("4S15.2"));
}

// Two specifications, one of which has no tendon for Td: the case keeps status 0 and each
// result carries its own finding.
TEST(AncCalcStatus, MixedSpecificationsKeepTheCaseStatus)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    r.setTdSiteiFlag(-1);
    r.setTdSitei(1600.0f); // φ15.2: 11 strands (1722.6 kN); φ12.7: 12 strands only 1123.2 kN
    r.setSkinFriction(1, 1.5f); // la = 5.14 m, within the limit
    // The count decides how many specifications are designed, so the second one set below is
    // ignored without it.
    r.setTendonCount(2);
    r.setTendonGroup(1, 1);
    r.setTendonMethod(1, 10);
    r.setTendonType(1, 0);
    runCase(*engine, r);
    // A missing tendon gives the case status 5 when it is the only specification; here the first
    // one succeeds, so the case stays at 0 and callers must look at each result's own status.
    EXPECT_EQ(engine->ErrorCode(), 0);
    ASSERT_EQ(engine->ResultCount(), 2);
    const auto k = results(*engine);
    EXPECT_EQ(k[0].tendonName(), QStringLiteral("11S15.2"));
    EXPECT_EQ(k[0].status(), 0);
    // A result without a tendon still keeps its place in the list. It carries the given Td and its
    // entry index, while bond length, name and valid flag stay empty.
    EXPECT_FLOAT_EQ(k[1].bondLength(), 0.0f);
    EXPECT_EQ(k[1].status(), KekkaStatus::NoTendon);
    EXPECT_EQ(k[1].tendonName(), QString());
    EXPECT_EQ(k[1].validFlag(), 0);
    EXPECT_FLOAT_EQ(k[1].td(), 1600.0f);
    EXPECT_EQ(k[1].entryIndex(), 1);
}

// A status that the layout wrote before the case is never replaced.
TEST(AncCalcStatus, LayoutStatusIsKept)
{
    for (int16_t layout : {int16_t(3), int16_t(4), int16_t(7)}) {
        auto engine = makeEngine();
        AncDesignRecord r = exampleRecord();
        r.setTdLimitFlag(-1);
        // Far below the example's 567.4 kN, so without the earlier layout status this case would
        // end with 1.
        r.setTdLimit(100.0f);
        engine->setErrorCode(layout);
        runCase(*engine, r);
        EXPECT_EQ(engine->ErrorCode(), layout);
        EXPECT_EQ(engine->ResultCount(), 0);

        r.setTdLimitFlag(0);
        // Same engine, no new setErrorCode: the layout status must survive a second run as well,
        // including one that would otherwise end with 0.
        runCase(*engine, r);
        EXPECT_EQ(engine->ErrorCode(), layout);
        EXPECT_EQ(engine->ResultCount(), 1); // the tendon specifications are still designed
    }
}

// ---------------------------------------------------------------------------------------------
// What the results carry.

TEST(AncCalcResults, EngineFieldsOfTheResult)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    r.setVerticalSpacing(2.75);
    runCase(*engine, r);
    const KekkaRecord k = results(*engine)[0];
    EXPECT_EQ(k.rows(), 2);
    EXPECT_FLOAT_EQ(k.horizontalSpacing(), 3.0f);
    EXPECT_FLOAT_EQ(k.verticalSpacing(), 2.75f);
    EXPECT_FLOAT_EQ(k.inclination(), 30.0f);
    EXPECT_DOUBLE_EQ(k.slipAngle(), 25.0);
    EXPECT_EQ(k.anchorKind(), QStringLiteral("永久アンカー（標準型）"));
    EXPECT_EQ(k.anchorMethod(), QStringLiteral("永久アンカー（標準型）"));
    // The product name is the method name and the standard name joined by a full-width space.
    EXPECT_EQ(k.productName(), QStringLiteral("永久アンカー（標準型）　φ15.2"));
    EXPECT_EQ(k.captionPrefix(), QStringLiteral("グラウンドアンカー工"));
    EXPECT_EQ(k.tendonType(), QStringLiteral("PC鋼より線"));
    EXPECT_EQ(k.effectText(), QStringLiteral("引き止め効果　+　締め付け効果"));
    // Tus and Tys are totals for the tendon: 4 strands give 1044 kN and 888 kN, before the rank
    // coefficients are applied.
    EXPECT_DOUBLE_EQ(k.tus(), 4 * 261.0);
    EXPECT_DOUBLE_EQ(k.tys(), 4 * 222.0);
    // The bond surface counts the full circumference of four strands, about 191.0 mm; 567417 /
    // (191.0 × 0.8) then gives the lsa of 3713 mm.
    EXPECT_NEAR(k.perimeter(), 4 * std::numbers::pi * 15.2, 1e-9);
    EXPECT_DOUBLE_EQ(k.bondStress(), 0.8);
    EXPECT_EQ(k.strandCount(), 4);
    EXPECT_FLOAT_EQ(k.tendonDiameter(), 15.2f);
    // This is the tendon's number in the master, which differs from its strand count of 4.
    EXPECT_EQ(k.tendonNumber(), 3);
    EXPECT_EQ(k.anchorClass(), 0);
    EXPECT_EQ(k.overLimitFlag(), 0);
    EXPECT_DOUBLE_EQ(k.safetyFactorUsed(), 2.5);
    EXPECT_DOUBLE_EQ(k.scaffoldArea(), 0.0); // the search's field stays untouched
}

// The engine keeps the product names it made (a search asks for them case after case): a
// series the master replaces with other names gives the new ones, and each specification of
// a case its own.
TEST(AncCalcResults, ProductNamesFollowTheMaster)
{
    auto master = makeMaster();
    // One engine serves the calls below, unlike in most tests here, because names kept from an
    // earlier case are what is being checked.
    Ostrel16::AncCalc engine;
    engine.SetMaster(master);
    engine.SetUnitFlag(1);
    AncDesignRecord r = exampleRecord();
    auto nameOfCase = [&] {
        // The lambda captures engine and record by reference, so each call reruns the case against
        // the current state of the master.
        runCase(engine, r);
        return results(engine).at(0).productName();
    };
    EXPECT_EQ(nameOfCase(), QStringLiteral("永久アンカー（標準型）　φ15.2"));
    EXPECT_EQ(nameOfCase(), QStringLiteral("永久アンカー（標準型）　φ15.2"));
    // Same series key with another standard name, so it replaces the φ15.2 entry in the master
    // that the engine already holds. A name remembered by key alone would now be out of date.
    master->add(strandSeries(1, QStringLiteral("φ15.7"), 15.2, 261.0, 222.0));
    EXPECT_EQ(nameOfCase(), QStringLiteral("永久アンカー（標準型）　φ15.7"));
    // With an empty standard name the separating space is dropped too.
    master->add(strandSeries(1, QString(), 15.2, 261.0, 222.0));
    EXPECT_EQ(nameOfCase(), QStringLiteral("永久アンカー（標準型）"));
    r.setTendonCount(2);
    r.setTendonGroup(1, 3);
    r.setTendonMethod(1, 1);
    r.setTendonType(1, 0);
    runCase(engine, r);
    const std::vector<KekkaRecord> both = results(engine);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].productName(), QStringLiteral("永久アンカー（標準型）"));
    EXPECT_EQ(both[1].productName(), QStringLiteral("鉄筋挿入アンカー　SD345"));
}

TEST(AncCalcResults, EffectTexts)
{
    const struct {
        uint8_t pull, tightening;
        const char* text;
    } cases[] = {{1, 1, "引き止め効果　+　締め付け効果"}, {1, 0, "引き止め効果"}, {0, 1, "締め付け効果"}};
    for (const auto& c : cases) {
        auto engine = makeEngine();
        AncDesignRecord r = exampleRecord();
        r.setPullEffect(c.pull);
        r.setTighteningEffect(c.tightening);
        // With the example's Pr of 300, tightening alone (f = 0.219491) would need 300 / f × 3.0 /
        // 2 = 2050 kN, more than 12 strands carry. 100 kN/m gives 683.4 kN, which five strands
        // hold.
        r.setPr(1, 100.0f);
        runCase(*engine, r);
        ASSERT_EQ(engine->ResultCount(), 1);
        EXPECT_EQ(results(*engine)[0].effectText(), QString::fromUtf8(c.text));
    }
}

TEST(AncCalcResults, ArraysThatAreTooShortRaiseError9)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    runCase(*engine, r);
    std::vector<KekkaRecord> none;
    try {
        engine->GetResults(none);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        // Error 9 is Visual Basic's "Subscript out of range". The try block is used because
        // EXPECT_THROW checks only the type, not the number.
        EXPECT_EQ(e.number(), 9);
    }
    // One element is still too short: entry 0 is left unused and the first result goes to entry 1.
    std::vector<AncTendonResult> one(1);
    EXPECT_THROW(engine->GetAncRecords(one), vb::VbError);
}

TEST(AncCalcResults, PerTendonRecordsFillEntriesFromOne)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    r.setRestraintSetting(1);
    r.setTendonMaintenance(0, 0, 10); // inspection every 10 years
    r.setTendonMaintenance(0, 1, 20); // 20 % lift-off tests
    runCase(*engine, r);
    std::vector<AncTendonResult> recs(501);
    // A marker value that shows whether GetAncRecords writes to entry 0.
    recs[0].setRows(77);
    engine->GetAncRecords(recs);
    EXPECT_EQ(recs[0].rows(), 77); // entry 0 untouched
    const AncTendonResult& t = recs[1];
    EXPECT_EQ(t.standardPosition(), 2);
    EXPECT_EQ(t.namePosition(), 4);
    EXPECT_EQ(t.rows(), 2);
    EXPECT_FLOAT_EQ(t.spacing(), 3.0f);
    EXPECT_EQ(t.steelCode(), 1);
    EXPECT_EQ(t.methodCode(), 10);
    EXPECT_EQ(t.standardCode(), 1);
    EXPECT_EQ(t.tendonNumber(), 3); // TD_NUM of 4S15.2
    EXPECT_FLOAT_EQ(t.bondLength(), 7.0f);
    EXPECT_NEAR(t.td(0), 567.42, 0.01);
    EXPECT_EQ(t.tdChoice(), 0);
    EXPECT_EQ(t.drillDiameter(), 115);
    EXPECT_EQ(t.restraintSetting(), 1);
    EXPECT_FLOAT_EQ(t.surplusLength(), 1000.0f);
    EXPECT_EQ(t.plateSide(), 240);
    EXPECT_FLOAT_EQ(t.plateThickness(), 19.0f);
    EXPECT_EQ(t.inspectionInterval(), 10);
    EXPECT_EQ(t.liftOffShare(), 20);
    // Entries past the last result keep their initial values, so the array may be longer than the
    // result list.
    EXPECT_EQ(recs[2].rows(), 0);
}

// The per-tendon records carry what the quantity, cost and reaction-body preparation read: the
// tendon's number, the master's values of the tendon and the values of the method's build-up.
// Each tendon specification below finds 4S15.2 (number 3) for Td 567.4 kN.
TEST(AncCalcResults, PerTendonRecordsCarryTheTendonAndMethodValues)
{
    auto master = std::make_shared<Ostrel16::MemoryTendonMaster>();
    // Each key is paired by position with a row of the expected tables below, so the three lists
    // must keep the same order. The last entry, method 10, expects none of the method-dependent
    // values and acts as the control.
    const struct Spec {
        int16_t group, method, type;
    } specs[] = {{1, 7, 1}, {1, 15, 1}, {1, 16, 1}, {1, 19, 1}, {2, 1, 0}, {2, 1, 2}, {1, 10, 1}};
    for (const Spec& sp : specs) {
        // The keys share one strand table, even those of the bar group, so each finds the same
        // 4S15.2 and differences in the records come from group, method, type or restraint
        // setting.
        Ostrel16::TendonSeries s = strandSeries(sp.type, QStringLiteral("φ15.2"), 15.2, 261.0, 222.0);
        s.group = sp.group;
        s.method = sp.method;
        for (Ostrel16::TendonRow& t : s.tendons) {
            // Integer division rounds the half up for odd counts: 4 strands give 5 / 2 = 2 bodies,
            // 3 strands also 2.
            t.bearingBodies = static_cast<float>((t.strands + 1) / 2);
            t.reinjectionHoses = t.strands <= 4 ? 1.0f : 2.0f;
            // Stored in mm in the master but reported in m, hence the 0.2 expected below.
            t.wedgeTipLength = 200.0f;
            // Index 0 is the coupler set for the standard anchor body and index 1 the one for the
            // long body; the values differ so that a wrong pick shows.
            t.man[0] = 1000.0f, t.fix[0] = 140.0f, t.rng[0] = 50.0f;
            t.man[1] = 2000.0f, t.fix[1] = 160.0f, t.rng[1] = 60.0f;
        }
        master->add(s);
    }
    struct Expected {
        uint8_t kits;
        float closure, restraint, man, fix, rng;
    };
    // Rows in the order of `specs`; the coupler lengths of PC bars for the standard (first) and
    // the long (second) anchor body.
    const Expected standardBody[] = {{1, 0, 0, 0, 0, 0},         {0, 1.0f, 0, 0, 0, 0},
                                     {0, 1.5f, 0, 0, 0, 0},      {0, 0, 0.2f, 0, 0, 0},
                                     {0, 0, 0, 1000, 140, 50},   {0, 0, 0, 1000, 140, 50},
                                     {0, 0, 0, 0, 0, 0}};
    // Differs from standardBody only in the sixth row, group 2 with type 2, which switches to the
    // second coupler set. Type 0 of the same group stays with the first.
    const Expected longBody[] = {{1, 0, 0, 0, 0, 0},       {0, 1.0f, 0, 0, 0, 0},     {0, 1.5f, 0, 0, 0, 0},
                                 {0, 0, 0.2f, 0, 0, 0},    {0, 0, 0, 1000, 140, 50},  {0, 0, 0, 2000, 160, 60},
                                 {0, 0, 0, 0, 0, 0}};
    for (uint8_t restraint : {uint8_t(0), uint8_t(1)}) {
        AncCalc engine;
        engine.SetMaster(master);
        engine.SetUnitFlag(1);
        AncDesignRecord r = exampleRecord();
        r.setRestraintSetting(restraint);
        r.setTdSiteiFlag(-1);
        r.setTdSitei(567.4f);
        r.setTendonCount(static_cast<int16_t>(std::size(specs)));
        for (int i = 0; i < static_cast<int>(std::size(specs)); ++i) {
            r.setTendonGroup(i, specs[i].group);
            r.setTendonMethod(i, specs[i].method);
            r.setTendonType(i, specs[i].type);
        }
        runCase(engine, r);
        ASSERT_EQ(engine.ResultCount(), static_cast<int16_t>(std::size(specs)));
        // One more than the number of specifications, because entry 0 is not used; the loop below
        // therefore reads recs[i + 1].
        std::vector<AncTendonResult> recs(std::size(specs) + 1);
        engine.GetAncRecords(recs);
        for (size_t i = 0; i < std::size(specs); ++i) {
            SCOPED_TRACE(QStringLiteral("%1-%2-%3, restraint %4")
                             .arg(specs[i].group).arg(specs[i].method).arg(specs[i].type).arg(restraint)
                             .toStdString());
            const AncTendonResult& t = recs[i + 1];
            const Expected& e = restraint == 0 ? standardBody[i] : longBody[i];
            EXPECT_EQ(t.namePosition(), 4);
            EXPECT_EQ(t.tendonNumber(), 3);
            EXPECT_FLOAT_EQ(t.bearingBodies(), 2.0f);
            EXPECT_FLOAT_EQ(t.reinjectionHoses(), 1.0f);
            EXPECT_FLOAT_EQ(t.wedgeTipLength(), 0.2f);
            EXPECT_EQ(t.extensionKits(), e.kits);
            EXPECT_FLOAT_EQ(t.coreClosureLength(), e.closure);
            EXPECT_FLOAT_EQ(t.wedgeRestraintLength(), e.restraint);
            EXPECT_FLOAT_EQ(t.couplerMan(), e.man);
            EXPECT_FLOAT_EQ(t.couplerFix(), e.fix);
            EXPECT_FLOAT_EQ(t.couplerRng(), e.rng);
        }
    }
}

TEST(AncCalcResults, ResultsStayAfterTheRunEnds)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    runCase(*engine, r);
    // Ending the run must leave the results readable, since callers may fetch them afterwards.
    engine->EndCaseRun();
    EXPECT_EQ(engine->ResultCount(), 1);
    EXPECT_EQ(results(*engine)[0].tendonName(), QStringLiteral("4S15.2"));
}

TEST(AncCalcResults, RegisteredCountOutsideTheTableIsBounded)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    // More than the record's table holds. The count is cut to 33, which prevents reading past the
    // table, and the results are not limited to specifications that find a tendon.
    r.setTendonCount(40);
    runCase(*engine, r);
    EXPECT_EQ(engine->ResultCount(), 33);
    // A negative count is treated as no specification, and the 33 results of the previous run must
    // not remain.
    r.setTendonCount(-2);
    runCase(*engine, r);
    EXPECT_EQ(engine->ResultCount(), 0);
}

TEST(AncCalc, TendonInfo)
{
    auto engine = makeEngine();
    QString plate, method, standardName;
    int16_t flag = 0;
    EXPECT_TRUE(engine->GetTendonInfo(1, 10, 1, plate, method, standardName, flag));
    EXPECT_EQ(plate, QStringLiteral("18N/mm2"));
    EXPECT_EQ(method, QStringLiteral("永久アンカー（標準型）"));
    EXPECT_EQ(standardName, QStringLiteral("φ15.2"));
    EXPECT_EQ(flag, -1);
    // Type 5 is not in the master. The flag still holds -1 from the successful lookup, so the 0
    // below shows that a failed one resets it.
    EXPECT_FALSE(engine->GetTendonInfo(1, 10, 5, plate, method, standardName, flag));
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(engine->GetTendonInfo(0, 0, 0, plate, method, standardName, flag));
}

TEST(AncCalc, NoMasterFindsNoTendon)
{
    AncCalc engine;
    AncDesignRecord r = exampleRecord();
    runCase(engine, r);
    // Having no master is handled like finding no tendon: the force step completes, the single
    // specification fails, and its result is still listed.
    EXPECT_EQ(engine.ErrorCode(), KekkaStatus::NoTendon);
    EXPECT_EQ(engine.ResultCount(), 1);
    QString a, b, c;
    int16_t flag = 0;
    EXPECT_FALSE(engine.GetTendonInfo(1, 10, 1, a, b, c, flag));
}

} // namespace
