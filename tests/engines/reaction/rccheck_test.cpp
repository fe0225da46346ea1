// Section checks of the reinforced-concrete members.
#include "engines/reaction/rccheck.h"
#include "engines/reaction/hanreportinfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

using namespace Pavek16;

namespace {

RcSection section300()
{
    RcSection s;
    s.b = 300;
    s.h = 300;
    s.d = 240;
    s.cover = 60;
    s.As = 2 * 198.6; // 2-D16
    s.AsC = s.As;
    s.bars = 2;
    s.barDia = 15.9;
    s.perimeter = 2 * 50;
    return s;
}

// Textbook singly reinforced section: k = −np + √((np)² + 2np), j = 1 − k/3,
// σs = M/(As·j·d), σc = 2M/(k·j·b·d²).
TEST(RcCheck, SinglyReinforcedSectionMatchesTextbookFormulas)
{
    RcSection s = section300();
    s.AsC = 0;
    const double n = 15, M = 20e6;
    const double p = s.As / (s.b * s.d);
    const double k = -n * p + std::sqrt(n * p * n * p + 2 * n * p);
    const double j = 1 - k / 3;
    const ElasticStresses e = crackedStresses(s, M, n);
    EXPECT_NEAR(e.sigmaS, M / (s.As * j * s.d), 1e-6 * e.sigmaS);
    EXPECT_NEAR(e.sigmaC, 2 * M / (k * j * s.b * s.d * s.d), 1e-6 * e.sigmaC);
    EXPECT_NEAR(e.x, k * s.d, 1e-9 * s.d);
}

TEST(RcCheck, CompressionBarsRelieveTheConcrete)
{
    RcSection single = section300();
    single.AsC = 0;
    const ElasticStresses a = crackedStresses(single, 20e6, 15);
    const ElasticStresses b = crackedStresses(section300(), 20e6, 15);
    EXPECT_LT(b.sigmaC, a.sigmaC);
    EXPECT_LT(b.x, a.x);
}

// Each allowable-stress item fails on its own when its limit falls below its demand.
TEST(RcCheck, EachAllowableStressItemCanFail)
{
    const AllowableValues base{8.0, 0.39, 1.7, 0.9, 1.6, 180, 15};
    const double M = 12e6, S = 20e3; // N·mm, N
    CheckList all;
    checkAllowable(section300(), M, S, base, all);
    ASSERT_TRUE(all.ok());

    struct Case {
        CheckKind kind;
        AllowableValues a;
    };
    AllowableValues c = base, t = base, v = base, bd = base;
    c.compression = 3.0;
    t.tension = 100;
    v.shear = 0.2;
    bd.bond = 0.5;
    const Case cases[] = {{CheckKind::Compression, c}, {CheckKind::RebarTension, t}, {CheckKind::ShearStress, v},
                          {CheckKind::Bond, bd}};
    for (const Case& x : cases) {
        CheckList out;
        RcSection s = section300();
        checkAllowable(s, M, S, x.a, out);
        ASSERT_NE(out.firstFailure(), nullptr) << checkName(x.kind).toStdString();
        EXPECT_EQ(out.firstFailure()->kind, x.kind) << checkName(x.kind).toStdString();
        int failures = 0;
        for (int i = 0; i < out.count(); ++i)
            failures += out[i].ok() ? 0 : 1;
        EXPECT_EQ(failures, 1) << checkName(x.kind).toStdString();
    }
}

// Above τa1 the stirrups carry Sh = S − τa1·b·d: σw = 1.15·Sh·s/(Aw·d), and τ ≤ τa2.
TEST(RcCheck, StirrupsTakeTheShearAboveTheConcreteShare)
{
    RcSection s = section300();
    s.Aw = 2 * 71.33;
    s.s = 150;
    const AllowableValues a{8.0, 0.39, 1.7, 0.9, 1.6, 180, 15};
    const double S = 60e3;
    CheckList out;
    checkAllowable(s, 1e6, S, a, out);
    const double tau = S / (300 * 240);
    const double sw = 1.15 * (S - 0.39 * 300 * 240) * 150 / (s.Aw * 240);
    // Two items of their own names: the concrete's mean shear stress against τa2, and the
    // stirrups' tensile stress against σsa.
    const CheckItem* concrete = nullptr;
    const CheckItem* stirrups = nullptr;
    for (int i = 0; i < out.count(); ++i) {
        if (out[i].kind == CheckKind::ShearStress)
            concrete = concrete ? nullptr : &out[i];
        if (out[i].kind == CheckKind::ShearRebarStress)
            stirrups = stirrups ? nullptr : &out[i];
    }
    ASSERT_NE(concrete, nullptr);
    ASSERT_NE(stirrups, nullptr);
    EXPECT_NEAR(concrete->demand, tau, 1e-9);
    EXPECT_DOUBLE_EQ(concrete->limit, 1.7);
    EXPECT_NEAR(stirrups->demand, sw, 1e-9);
    EXPECT_DOUBLE_EQ(stirrups->limit, 180);
    EXPECT_TRUE(concrete->ok() && stirrups->ok());
    EXPECT_NE(checkName(concrete->kind), checkName(stirrups->kind));
    EXPECT_EQ(QString::fromUtf8(checkUnit(stirrups->kind, stirrups->stress).text), QStringLiteral("N/mm²"));
}

TEST(RcCheck, PunchingOverThePerimeterAtHalfTheDepth)
{
    CheckList out;
    checkPunching(250e3, 250, 190, 0.9, out);
    ASSERT_EQ(out.count(), 1);
    EXPECT_NEAR(out[0].demand, 250e3 / (4 * (250 + 190) * 190.0), 1e-9);
    EXPECT_TRUE(out.ok());
    out.clear();
    checkPunching(400e3, 250, 190, 0.9, out);
    EXPECT_FALSE(out.ok());
}

LimitStateValues limitValues()
{
    LimitStateValues v;
    v.fck = 24;
    v.Ec = 25000;
    v.fyk = 345;
    v.Es = 200000;
    v.fwyk = 345;
    v.k2 = 15.0 / 44 + 0.7;
    v.shrinkage = 150e-6;
    v.crackFactor = 0.005;
    v.stirrupLimit = 120;
    return v;
}

// The six limit-state items: each one fails on its own input.
TEST(RcCheck, EachLimitStateItemCanFail)
{
    RcSection s = section300();
    s.Aw = 2 * 71.33;
    s.s = 200;
    CheckList ok;
    checkLimitState(s, {15e6, 30e3, 8e6, 16e3, 16e3}, limitValues(), ok);
    ASSERT_TRUE(ok.ok());

    struct Case {
        CheckKind kind;
        double Md, Vd, Ms, Vs;
        double As;
        double crackFactor;
        bool stirrups;
    } cases[] = {
        {CheckKind::BalancedRatio, 1e6, 1e3, 1e6, 1e3, 8 * 506.7, 0.005, true},
        {CheckKind::FlexuralSafety, 60e6, 30e3, 8e6, 16e3, 2 * 198.6, 0.005, true},
        {CheckKind::FlexuralCrack, 15e6, 30e3, 8e6, 16e3, 2 * 198.6, 0.0005, true},
        {CheckKind::ShearSafety, 15e6, 120e3, 8e6, 16e3, 2 * 198.6, 0.005, false},
        {CheckKind::ShearCrack, 15e6, 30e3, 8e6, 45e3, 2 * 198.6, 0.005, false},
    };
    for (const Case& c : cases) {
        RcSection x = s;
        x.As = x.AsC = c.As;
        if (!c.stirrups)
            x.Aw = 0;
        LimitStateValues v = limitValues();
        v.crackFactor = c.crackFactor;
        CheckList out;
        checkLimitState(x, {c.Md, c.Vd, c.Ms, c.Vs, c.Vs}, v, out);
        EXPECT_TRUE(out.failed(c.kind)) << checkName(c.kind).toStdString();
    }
    // Diagonal compression: a very large shear with ample stirrups.
    RcSection web = s;
    web.Aw = 2 * 198.6;
    web.s = 50;
    CheckList out;
    checkLimitState(web, {15e6, 500e3, 8e6, 16e3, 16e3}, limitValues(), out);
    EXPECT_TRUE(out.failed(CheckKind::DiagonalCompression));
}

// Stress of the stirrups in the shear-crack check, as the concrete standard writes it:
//     σwpd = (Vpd + Vrd − kr·Vcd)·s/(Aw·z·(sin αs + cos αs)) · (Vpd + Vcd)/(Vd + Vcd),
// kr = 0.5, vertical stirrups (sin + cos = 1), Vd = Vpd + Vrd, Vcd with γb = 1, z = d/1.15.
// By hand for the 300 × 300 section (d = 240, 2-D16, f'ck = 24):
//     βd = (1000/240)^¼ = 1.42872, βp = ∛(100·397.2/72 000) = 0.82015, f_vcd = 0.2·∛24 = 0.57690,
//     Vcd = 1.42872·0.82015·0.57690·72 000 = 48 671 N, 0.7·Vcd = 34 070 N;
//     2-D10 (Aw = 142.66 mm²) at s = 200 mm, z = 208.70 mm.
// All permanent (Vp = Vs = 45 kN): σ = (45 000 − 24 336)·200/(142.66·208.70) = 138.8 N/mm².
// Vp = 40 kN of Vs = 50 kN: σ = (50 000 − 24 336)·200/29 773 · (88 671/98 671) = 154.9 N/mm².
TEST(RcCheck, ShearCrackStirrupStressAsTheStandardWritesIt)
{
    const double Vcd = 48671.23, Aw = 2 * 71.33, z = 240 / 1.15;
    EXPECT_NEAR(shearCrackStirrupStress(45e3, 45e3, Vcd, Aw, 200, z), 138.815, 0.01);
    EXPECT_NEAR(shearCrackStirrupStress(40e3, 50e3, Vcd, Aw, 200, z), 154.931, 0.01);

    // In the check: above 0.7·Vcd the demand is this stress, its limit σwa; below it no
    // stress is checked (the demand is the permanent shear against 0.7·Vcd).
    RcSection s = section300();
    s.Aw = Aw;
    s.s = 200;
    struct Case {
        double Vp, Vs, demand, limit;
        bool ok;
    } cases[] = {
        {45e3, 45e3, 138.815, 120, false},
        {40e3, 50e3, 154.931, 120, false},
        {30e3, 50e3, 30e3, 34069.86, true}, // Vp ≤ 0.7·Vcd: no stress check, whatever Vs
        {36e3, 36e3, (36e3 - 24335.62) * 200 / (Aw * z), 120, true},
    };
    for (const Case& c : cases) {
        CheckList out;
        checkLimitState(s, {1e6, 1e3, 1e6, c.Vp, c.Vs}, limitValues(), out);
        const CheckItem* item = nullptr;
        for (int i = 0; i < out.count(); ++i)
            if (out[i].kind == CheckKind::ShearCrack)
                item = &out[i];
        ASSERT_NE(item, nullptr) << c.Vp;
        EXPECT_NEAR(item->demand, c.demand, 0.001 * c.demand) << c.Vp;
        EXPECT_NEAR(item->limit, c.limit, 0.01) << c.Vp;
        EXPECT_EQ(item->ok(), c.ok) << c.Vp;
        EXPECT_EQ(item->stress, c.limit == 120) << "a stress of the shear reinforcement, else a force: " << c.Vp;
    }
}

TEST(RcCheck, ItemNamesAreTheReportedOnes)
{
    EXPECT_EQ(checkName(CheckKind::BalancedRatio), QStringLiteral("釣合い鉄筋比"));
    EXPECT_EQ(checkName(CheckKind::FlexuralSafety), QStringLiteral("曲げの安全性"));
    EXPECT_EQ(checkName(CheckKind::DiagonalCompression), QStringLiteral("斜め圧縮破壊"));
    EXPECT_EQ(checkName(CheckKind::ShearSafety), QStringLiteral("せん断の安全性"));
    EXPECT_EQ(checkName(CheckKind::FlexuralCrack), QStringLiteral("曲げひび割れ"));
    EXPECT_EQ(checkName(CheckKind::ShearCrack), QStringLiteral("せん断ひび割れ"));
    EXPECT_EQ(checkName(CheckKind::Compression), QStringLiteral("圧縮応力"));
    EXPECT_EQ(checkName(CheckKind::ShearStress), QStringLiteral("せん断応力"));
    EXPECT_EQ(checkName(CheckKind::Bond), QStringLiteral("付着応力"));
    EXPECT_EQ(checkName(CheckKind::RebarTension), QStringLiteral("引張応力（鉄筋）"));
    EXPECT_EQ(checkName(CheckKind::BasePlate), QStringLiteral("ベースプレート"));
    EXPECT_EQ(checkName(CheckKind::SteelBending), QStringLiteral("曲げ応力（鋼材）"));
    EXPECT_EQ(checkName(CheckKind::SteelShear), QStringLiteral("せん断応力（鋼材）"));
    EXPECT_EQ(checkName(CheckKind::ShearRebarStress), QStringLiteral("引張応力（せん断補強鉄筋）"));
}

// An item that is not checked is shown with its demand, never fails and never governs.
TEST(RcCheck, AnUncheckedItemNeverFails)
{
    CheckList list;
    list.addUnchecked(CheckKind::Bearing, 1e9);
    list.add(CheckKind::Compression, 4, 8);
    EXPECT_TRUE(list.ok());
    EXPECT_FALSE(list[0].checked);
    EXPECT_DOUBLE_EQ(list.worstRatio(), 0.5);
    list.add(CheckKind::Bond, std::nan(""), 1.6); // not a number fails
    EXPECT_FALSE(list.ok());
    EXPECT_EQ(list.firstFailure()->kind, CheckKind::Bond);
}

} // namespace

// Each check item is reported in its unit: the engine's N·mm and N become kN·m and kN, stresses
// and the ground pressure stay as they are, and the shear-crack check is a force or, with shear
// reinforcement, a stress. Hand figures: 60e6 N·mm = 60 kN·m; 45 000 N = 45 kN.
TEST(CheckUnits, EachItemIsReportedInItsUnit)
{
    CheckList checks;
    checks.add(CheckKind::FlexuralSafety, 60e6, 80e6);
    checks.add(CheckKind::Bearing, 123.4, 200);
    checks.add(CheckKind::ShearCrack, 45000, 60000);
    checks.addStress(CheckKind::ShearCrack, 150, 200);
    checks.add(CheckKind::Compression, 5.125, 8);
    checks.add(CheckKind::BalancedRatio, 0.012, 0.027);
    HanReportInfo report;
    report.AddChecks(checks);
    struct Row {
        double demand, limit;
        const char* unit;
    };
    const Row expected[] = {{60, 80, "kN·m"}, {123.4, 200, "kN/m²"}, {45, 60, "kN"},
                            {150, 200, "N/mm²"}, {5.125, 8, "N/mm²"}, {0.012, 0.027, ""}};
    ASSERT_EQ(report.Items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(report.Items[i].demand, expected[i].demand);
        EXPECT_DOUBLE_EQ(report.Items[i].limit, expected[i].limit);
        EXPECT_EQ(report.Items[i].unit, QString::fromUtf8(expected[i].unit));
    }
}
