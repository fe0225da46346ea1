// Pressure plates through their fitter: the smallest room and the spaces, the RC pressure
// plate's trial sides in whole decimetres, and the bought products, on our engine and on the
// scripted one.
#include "fitrig.h"

#include "engines/reaction/hancalc.h"
#include "layout/fitting.h"

#include <gtest/gtest.h>

using namespace fittest;
using Pavek16::FakeHanCalc;
using Pavek16::FitNijiRecord;
using Pavek16::FitRcPlateRecord;

// Three ranges with 2, 3 and 4 anchors under one RC pressure plate of our engine: each group
// gets its own span count and strip (usable − (spans × 2.0 + plate length)) × 10, and the
// same plate.
TEST(FitPlate, RcPlateOnOurEngine)
{
    Rig r(6);
    r.d.NijiConditions.HaichiType = 0;
    r.range(0, 2, 1.0, 1.0, 8.0);
    r.range(1, 3, 1.2, 1.0, 8.0);
    r.range(2, 4, 1.0, 1.5, 9.0);
    ASSERT_EQ(r.fit(200), layout::FitResult::Fitted);
    const float plate = r.group(0).SectionYoko();
    ASSERT_GT(plate, 0.0f);
    EXPECT_LE(plate, 2.0f); // twice the smallest room (1.0 m)
    for (int k = 0; k < 3; ++k) {
        const auto& g = r.group(k);
        EXPECT_EQ(g.TateSpan(), k + 1);
        EXPECT_EQ(g.ProductType(), 6);
        EXPECT_EQ(g.SectionYoko(), plate);
        EXPECT_GT(g.SectionTate(), 0.0f);
        EXPECT_FALSE(g.ProductName2().isEmpty());
        const double usable = k == 2 ? 9.0 : 8.0;
        EXPECT_NEAR(g.RemainLength(), (usable - ((k + 1) * 2.0 + plate)) * 10, 1e-4);
    }
}

// A smallest room of 0.4 m allows a vertical side of 0.8 m only: no RC plate of 1 m fits.
TEST(FitPlate, RcPlateWithoutRoom)
{
    Rig r(6);
    r.d.NijiConditions.HaichiType = 0;
    r.range(0, 3, 1.0, 1.0, 8.0);
    r.range(1, 3, 0.4, 1.0, 8.0);
    EXPECT_EQ(r.fit(200), layout::FitResult::OverhangImpossible);
}

// The trial sides, in whole decimetres from 1.0 m to the largest side s (cut down to 0.1 m,
// at most 3 m), each sent exactly as k / 10: largest first (method 0), smallest first
// (method 1), s only (method 2), none for another method. The engine never passes, so every
// trial is made and the fit ends "許容規格なし".
TEST(FitPlate, RcTrialSidesInWholeDecimetres)
{
    struct Case {
        int16_t method;
        double vp, a;
        std::vector<int> sidesDm;
    };
    const Case cases[] = {
        {0, 2.0, 1.6, {16, 15, 14, 13, 12, 11, 10}},
        {1, 2.0, 1.6, {10, 11, 12, 13, 14, 15, 16}},
        {1, 1.39, 2.0, {10, 11, 12, 13}}, // 1.39 cut down to 1.3
        {2, 2.0, 1.6, {16}},
        {0, 4.0, 5.0, {30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10}},
        {3, 2.0, 1.6, {}},
    };
    for (const Case& c : cases) {
        Rig r(6, true);
        r.fake->setDefaultAnswer(QStringLiteral("FitRcPlate"), notFound());
        r.d.NijiConditions.HaichiType = c.method;
        r.d.NijiConditions.AkiTate = r.d.NijiConditions.AkiYoko = fixedRule(0.0);
        r.w.VerticalPitch = c.vp;
        r.w.CurA = c.a;
        r.range(0, 3, 5.0, 5.0, 20.0);
        EXPECT_EQ(r.fit(200), layout::FitResult::NoAllowableSpec) << c.method;
        const auto calls = callsNamed(*r.fake, QStringLiteral("FitRcPlate"));
        ASSERT_EQ(calls.size(), c.sidesDm.size()) << c.method << " " << c.a;
        for (size_t i = 0; i < calls.size(); ++i) {
            const float side = static_cast<float>(c.sidesDm[i]) / 10;
            EXPECT_EQ(inValue<float>(calls[i], FitRcPlateRecord::kTrialSides.offset), side) << i;
            EXPECT_EQ(inValue<float>(calls[i], FitRcPlateRecord::kTrialSides.offset + 4), side) << i;
            EXPECT_LE(inValue<float>(calls[i], FitRcPlateRecord::kMaxSides.offset), 3.0f);
        }
    }
}

// The first trial side that passes ends the trials; its plate goes into the groups.
TEST(FitPlate, RcPlateStopsAtTheFirstPassingSide)
{
    Rig r(6, true);
    r.d.NijiConditions.HaichiType = 0;
    r.fake->script(QStringLiteral("FitRcPlate"), notFound());
    FakeHanCalc::Answer a;
    a.size1 = 1.9f;  // plate length
    a.size2 = 0.25f; // thickness (m)
    a.plateLengths[0] = 1.9f;
    a.plateLengths[1] = 0.0225f;
    a.productName = QStringLiteral("RC受圧板");
    r.fake->script(QStringLiteral("FitRcPlate"), a);
    r.range(0, 3, 5.0, 5.0, 8.0);
    ASSERT_EQ(r.fit(200), 0);
    EXPECT_EQ(r.fake->callsOf(QStringLiteral("FitRcPlate")), 2);
    const auto& g = r.group(0);
    EXPECT_DOUBLE_EQ(g.Length1(), 1.9);
    EXPECT_DOUBLE_EQ(g.Length2(), 0.023); // "#0.000" of the Single 0.0225 (just above)
    EXPECT_FLOAT_EQ(g.SectionTate(), 250.0f);
    EXPECT_FLOAT_EQ(g.SectionYoko(), 1.9f);
    EXPECT_EQ(g.ProductName2(), QStringLiteral("RC受圧板"));
    EXPECT_NEAR(g.RemainLength(), (8.0 - (4.0 + 1.9)) * 10, 1e-4);
}

// The large-drill flag of the design record handed to the engine follows the drilling diameter
// of the case; that record is the fit's own copy, the design's stays as it was.
TEST(FitPlate, LargeDrillFromTheDrillingDiameter)
{
    const std::pair<double, int16_t> cases[] = {{90.0, 0}, {99.9, 0}, {100.0, 1}, {135.0, 1}};
    for (const auto& [drill, flag] : cases) {
        Rig r(6, true);
        r.d.HanInput.setLargeDrill(7);
        r.caseRecord.setDrillDiameter(drill);
        r.range(0, 3, 5.0, 5.0, 8.0);
        r.fit(200);
        EXPECT_EQ(r.w.HanInput.largeDrill(), flag) << drill;
        EXPECT_EQ(r.d.HanInput.largeDrill(), 7) << drill;
    }
}

// The spaces sent to the product fit. Method 2 takes the clearances off: the vertical one by
// vp, the horizontal one by a (factor 0.5 of a = 3.0 m is 1.5 m: hlen = 1.5 m). The largest
// vertical side is twice the smallest room when half the space exceeds it.
TEST(FitPlate, SpacesAndRoomSentToTheProductFit)
{
    struct Case {
        int16_t method;
        double room;
        float vlen, hlen, maxV;
    };
    const Case cases[] = {
        {2, 5.0, 1.5f, 1.5f, 1.5f}, // 2.0 − 0.5, 3.0 − 0.5 × 3.0
        {0, 5.0, 2.0f, 3.0f, 2.0f},
        {0, 0.6f, 2.0f, 3.0f, 1.2f}, // 2.0 / 2 > 0.6: 2 × 0.6
    };
    for (const Case& c : cases) {
        Rig r(7, true);
        auto& n = r.d.NijiConditions;
        n.HaichiType = c.method;
        n.AkiTate = fixedRule(0.5);
        n.AkiYoko = factorRule(0.5);
        n.MinSizeUse = -1;
        n.MinSize = 80;
        r.w.VerticalPitch = 2.0;
        r.w.CurA = 3.0;
        r.range(0, 3, c.room, c.room + 1, 8.0);
        r.fit(200);
        const auto calls = callsNamed(*r.fake, QStringLiteral("FitPlate"));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitNijiRecord::kSpaces.offset), c.vlen) << c.method;
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitNijiRecord::kSpaces.offset + 4), c.hlen) << c.method;
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitNijiRecord::kMaxSides.offset), c.maxV) << c.method;
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitNijiRecord::kMaxSides.offset + 4), c.hlen) << c.method;
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitNijiRecord::kRoomLength), static_cast<float>(2 * c.room));
        EXPECT_EQ(inValue<int16_t>(calls[0], FitNijiRecord::kMinSizeUse), -1);
        EXPECT_EQ(inValue<double>(calls[0], FitNijiRecord::kMinSize), 80.0);
    }
}

// A bought product of our engine (cross plates of type 7): the product in every group and
// its strip; a force no product carries ends with the engine's own result code.
TEST(FitPlate, ProductOnOurEngine)
{
    Rig r(7);
    r.d.NijiConditions.HaichiType = 0;
    r.d.HanInput.setProductOption6(2);
    r.range(0, 3, 1.0, 1.0, 8.0);
    r.range(1, 2, 1.0, 1.0, 6.0);
    ASSERT_EQ(r.fit(300), layout::FitResult::Fitted);
    for (int k = 0; k < 2; ++k) {
        const auto& g = r.group(k);
        EXPECT_FALSE(g.ProductName().isEmpty());
        EXPECT_EQ(g.ProductName2(), g.ProductName());
        EXPECT_EQ(g.ProductType(), 7);
        EXPECT_EQ(g.ProductOption(), 2);
        EXPECT_GT(g.ProductCode(), 0);
        EXPECT_GT(g.Length1(), 0.0);
        EXPECT_LE(g.Length1(), 2.0); // at most the vertical spacing
        const double usable = k == 0 ? 8.0 : 6.0;
        EXPECT_NEAR(g.RemainLength(), (usable - ((2 - k) * 2.0 + g.Length1())) * 10, 1e-4);
    }

    Rig heavy(7);
    heavy.d.NijiConditions.HaichiType = 0;
    heavy.range(0, 3, 1.0, 1.0, 8.0);
    const int16_t code = heavy.fit(5000);
    EXPECT_GE(code, 1);
    EXPECT_LE(code, 3);
    EXPECT_TRUE(heavy.group(0).ProductName().isEmpty());
}

// The engine's result code when no product passes; a failure without a code is "許容規格なし",
// never a fitted case.
TEST(FitPlate, ProductFailureCodes)
{
    const std::pair<int16_t, int16_t> cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 2}, {9, 2}};
    for (const auto& [engineCode, expected] : cases) {
        Rig r(7, true);
        r.fake->script(QStringLiteral("FitPlate"), notFound(engineCode));
        r.range(0, 3, 1.0, 1.0, 8.0);
        EXPECT_EQ(r.fit(200), expected) << engineCode;
    }
}

// Type 17 keeps the two option values its choices name (1-based), its code and the covered
// length Format(vp × spans + first plate length, "0.000") × 10; a choice outside 1 to 3 gives
// 0. vp = 2.0 m, 3 anchors, plate 1.2 m: (4.0 + 1.2) × 10 = 52.
TEST(FitPlate, Type17Fields)
{
    Rig r(17, true);
    HanDesignRecord& h = r.d.HanInput;
    h.setType17Choice1(2);
    h.setType17Options1(2, 0.35f);
    h.setType17Choice2(4);
    h.setType17Options2(3, 0.8f);
    h.setType17Code(5);
    FakeHanCalc::Answer a;
    a.plateLengths[0] = 1.2f;
    a.plateLengths[1] = 1.0f;
    a.productName = QStringLiteral("製品17");
    r.fake->script(QStringLiteral("FitPlate"), a);
    r.range(0, 3, 1.0, 1.0, 8.0);
    ASSERT_EQ(r.fit(200), 0);
    const auto& g = r.group(0);
    EXPECT_FLOAT_EQ(g.Type17Value1(), 0.35f);
    EXPECT_FLOAT_EQ(g.Type17Value2(), 0.0f);
    EXPECT_EQ(g.Type17Code(), 5);
    EXPECT_FLOAT_EQ(g.Type17Length(), 52.0f);
    EXPECT_EQ(g.ProductName(), QStringLiteral("製品17"));
}
