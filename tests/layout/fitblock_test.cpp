// Flat and cross blocks through their fitter: the block lengths by placement method, the
// checks against the spacings and the rooms, the growing square of method 2, on our engine
// and on the scripted one.
#include "fitrig.h"

#include "engines/reaction/hancalc.h"
#include "layout/fitting.h"

#include <gtest/gtest.h>

using namespace fittest;
using Pavek16::FakeHanCalc;
using Pavek16::FitHeibanRecord;
using Pavek16::FitJyujiRecord;

namespace {

// The flat block the engine chooses for sides V × H, asked directly.
FitHeibanRecord directFlat(Rig& r, float v, float h, float td)
{
    FitHeibanRecord in, out;
    for (int i = 0; i < 2; ++i) {
        in.setOverhangA(i, i == 0 ? v / 2 : h / 2);
        in.setOverhangB(i, i == 0 ? v / 2 : h / 2);
    }
    in.setTd(td);
    in.setBoxOutD1(r.d.PlateConditions.BoxOutD1);
    in.setKasouhariType(r.d.PlateConditions.KasouhariType);
    in.setKasouhariLimit(r.d.PlateConditions.KasouhariLimit);
    in.setHanOption(r.d.HanInputOption);
    HanDesignRecord h2 = r.d.HanInput;
    h2.setGroupFlag(0);
    h2.setGroupValue(0, h2.allowableStress(0));
    h2.setGroupValue(2, r.d.PlateConditions.BoxOutD1);
    Pavek16::HanInputSet set;
    set.GenbaFrame()->CopyFrom(*r.d.HanSectionObjects.GenbaFrameList->Item(3));
    r.han->FitFlatBlock(h2, r.d.HanAuxInput, in, set, out);
    return out;
}

void flatLengths(Rig& r, double v, double h)
{
    r.d.PlateConditions.HaichiType = 0;
    r.d.PlateConditions.SizeTate = fixedRule(v);
    r.d.PlateConditions.SizeYoko = fixedRule(h);
}

void crossLengths(Rig& r, double v, double h)
{
    r.d.CrossConditions.HaichiType = 0;
    r.d.CrossConditions.SizeTate = fixedRule(v);
    r.d.CrossConditions.SizeYoko = fixedRule(h);
}

} // namespace

// A 1.0 m × 1.0 m flat block on our engine, two ranges: the same block in both groups, the
// engine's section, and the strip (usable − (spans × 2.0 + 1.0)) × 10.
TEST(FitBlock, FlatBlockOnOurEngine)
{
    Rig r(3);
    flatLengths(r, 1.0, 1.0);
    r.range(0, 3, 1.0, 1.0, 6.0); // (6 − 5) × 10 = 10
    r.range(1, 2, 0.5, 0.5, 4.0); // (4 − 3) × 10 = 10
    ASSERT_EQ(r.fit(100), layout::FitResult::Fitted);
    const FitHeibanRecord e = directFlat(r, 1.0f, 1.0f, 100.0f);
    ASSERT_EQ(e.Found(), -1);
    for (int k = 0; k < 2; ++k) {
        const auto& g = r.group(k);
        EXPECT_EQ(g.TateSpan(), k == 0 ? 2 : 1);
        EXPECT_EQ(g.Length1(), 1.0);
        EXPECT_EQ(g.Length2(), 1.0);
        EXPECT_EQ(g.SectionTate(), e.SectionSize1());
        EXPECT_EQ(g.SectionYoko(), e.SectionSize2());
        EXPECT_EQ(g.Spec1Name(), e.Spec1Name());
        EXPECT_EQ(g.TdValue(), 100.0);
        EXPECT_DOUBLE_EQ(g.RemainLength(), 10.0);
    }
}

// The checks of both block types, each alone and two together (the last failure met sets the
// code: the flat block checks the rooms before the spacings, the cross block after). vp =
// a = 2.0 m. The flat block calls the engine even after a failed check and then writes no
// group; the cross block does not call it.
TEST(FitBlock, ChecksOfBothBlockTypes)
{
    struct Case {
        const char* what;
        double v, h;
        double top, bottom;
        int16_t flatCode, crossCode;
    };
    const Case cases[] = {
        {"length equal to the spacing", 2.0, 2.0, 1.0, 1.0, 0, 0},
        {"vertical 0.01 m over vp", 2.01, 1.0, 1.5, 1.5, 3, 3},
        {"horizontal 0.01 m over a", 1.0, 2.01, 1.0, 1.0, 3, 3},
        {"half over the room below", 1.0, 1.0, 1.0, 0.49, 1, 1},
        {"half over the room above", 1.0, 1.0, 0.49, 1.0, 1, 1},
        {"over vp and over the room", 2.2, 1.0, 0.5, 0.5, 3, 1},
        {"no length", 0.0, 1.0, 1.0, 1.0, 0, 2},
    };
    for (const Case& c : cases) {
        for (const int16_t type : {int16_t(3), int16_t(4)}) {
            Rig r(type, true);
            flatLengths(r, c.v, c.h);
            crossLengths(r, c.v, c.h);
            r.range(0, 2, c.top, c.bottom, 5.0);
            const int16_t expected = type == 3 ? c.flatCode : c.crossCode;
            if (type == 3 && c.v == 0.0)
                continue; // the flat block of method 0 does not check for a length
            EXPECT_EQ(r.fit(100), expected) << c.what << " type " << type;
            const int calls = r.fake->callsOf(type == 3 ? QStringLiteral("FitFlatBlock") : QStringLiteral("FitCrossBlock"));
            EXPECT_EQ(calls, type == 3 || expected == 0 ? 1 : 0) << c.what << " type " << type;
            EXPECT_EQ(r.group(0).TateSpan(), expected == 0 ? 1 : 0) << c.what << " type " << type;
            EXPECT_EQ(r.group(0).Length1(), expected == 0 ? c.v : 0.0) << c.what << " type " << type;
        }
    }
}

// Method 1: the lengths are the spacings less the clearances (vertical by vp, horizontal by
// a); a clearance that leaves nothing is "許容規格なし".
TEST(FitBlock, ClearanceMethod)
{
    Rig r(3, true);
    r.d.PlateConditions.HaichiType = 1;
    r.d.PlateConditions.AkiTate = fixedRule(0.5);
    r.d.PlateConditions.AkiYoko = factorRule(0.25);
    r.w.VerticalPitch = 2.0;
    r.w.CurA = 3.0;
    r.range(0, 2, 1.0, 1.0, 5.0);
    ASSERT_EQ(r.fit(100), 0);
    EXPECT_DOUBLE_EQ(r.group(0).Length1(), 1.5);  // 2.0 − 0.5
    EXPECT_DOUBLE_EQ(r.group(0).Length2(), 2.25); // 3.0 − 0.25 × 3.0
    const auto calls = callsNamed(*r.fake, QStringLiteral("FitFlatBlock"));
    EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitHeibanRecord::kOverhangA.offset), 0.75f);
    EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitHeibanRecord::kOverhangB.offset + 4), 1.125f);

    Rig none(3, true);
    none.d.PlateConditions.HaichiType = 1;
    none.d.PlateConditions.AkiTate = fixedRule(2.0);
    none.d.PlateConditions.AkiYoko = fixedRule(0.5);
    none.range(0, 2, 1.0, 1.0, 5.0);
    EXPECT_EQ(none.fit(100), layout::FitResult::NoAllowableSpec);
}

// One block for every group: its room must hold in every range, not only the first one.
TEST(FitBlock, EveryRangeMustHoldTheBlock)
{
    for (const int16_t type : {int16_t(3), int16_t(4)}) {
        Rig r(type, true);
        flatLengths(r, 1.0, 1.0);
        crossLengths(r, 1.0, 1.0);
        r.range(0, 2, 1.0, 1.0, 5.0);
        r.range(1, 2, 1.0, 0.4, 5.0);
        EXPECT_EQ(r.fit(100), layout::FitResult::OverhangImpossible) << type;
    }
}

// Method 2 grows a square from 0.5 m by 0.1 m until the engine passes it; a side that reaches
// its spacing stops there (0.01 m less when the spacing in centimetres is odd), the vertical
// side also at twice the smallest room (cut to 0.01 m). Sides as sent: half of each.
TEST(FitBlock, GrowingSquare)
{
    struct Case {
        const char* what;
        double a, vp, room;
        int passing;         // the engine passes this call (0: never)
        float lastV, lastH;  // the sides of the last call
        int calls;
        int16_t code;
    };
    const Case cases[] = {
        // H: 0.5 … 2.0, then 2.1 ≥ a: 2.05 is 205 cm, odd → 2.04; V grows on to vp = 3.0
        // (300 cm, even) at the 26th pass, the last one.
        {"a = 2.05 stops at 2.04", 2.05, 3.0, 2.0, 0, 3.0f, 2.04f, 26, 2},
        {"a = 2.10 stops at 2.10", 2.10, 3.0, 2.0, 0, 3.0f, 2.10f, 26, 2},
        // V: 0.7 / 2 ≥ 0.33 at the 3rd pass → 2 × 0.33 = 0.66; H reaches a = 1.0 at the 6th.
        {"the room fixes V at 0.66", 1.0, 2.0, 0.33, 0, 0.66f, 1.0f, 6, 2},
        {"found at the third size", 3.0, 3.0, 2.0, 3, 0.7f, 0.7f, 3, 0},
    };
    for (const Case& c : cases) {
        Rig r(3, true);
        r.d.PlateConditions.HaichiType = 2;
        r.w.CurA = c.a;
        r.w.VerticalPitch = c.vp;
        r.range(0, 3, c.room, c.room + 0.5, 9.0);
        r.fake->setDefaultAnswer(QStringLiteral("FitFlatBlock"), notFound());
        for (int i = 1; i < c.passing; ++i)
            r.fake->script(QStringLiteral("FitFlatBlock"), notFound());
        if (c.passing > 0)
            r.fake->script(QStringLiteral("FitFlatBlock"), FakeHanCalc::Answer());
        EXPECT_EQ(r.fit(100), c.code) << c.what;
        const auto calls = callsNamed(*r.fake, QStringLiteral("FitFlatBlock"));
        ASSERT_EQ(static_cast<int>(calls.size()), c.calls) << c.what;
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitHeibanRecord::kOverhangA.offset), 0.25f) << c.what;
        EXPECT_FLOAT_EQ(inValue<float>(calls.back(), FitHeibanRecord::kOverhangA.offset), c.lastV / 2) << c.what;
        EXPECT_FLOAT_EQ(inValue<float>(calls.back(), FitHeibanRecord::kOverhangA.offset + 4), c.lastH / 2)
            << c.what;
        if (c.code == 0) {
            EXPECT_DOUBLE_EQ(r.group(0).Length1(), 0.7);
            // (9.0 − (2 × 3.0 + 0.7)) × 10 = 23
            EXPECT_NEAR(r.group(0).RemainLength(), 23.0, 1e-4);
        }
    }
}

// Method 2 with a room below 0.25 m: "張出不可" before any engine call.
TEST(FitBlock, GrowingSquareWithoutRoom)
{
    Rig r(3, true);
    r.d.PlateConditions.HaichiType = 2;
    r.range(0, 3, 0.24, 1.0, 9.0);
    EXPECT_EQ(r.fit(100), layout::FitResult::OverhangImpossible);
    EXPECT_EQ(r.fake->callsOf(QStringLiteral("FitFlatBlock")), 0);
}

// Method 2 on our engine with the ground bearing checked (qa = 200 kN/m²) and Td = 160 kN:
// 0.8 × 0.8 = 0.64 m² gives 250 kN/m² (too much), 0.9 × 0.9 = 0.81 m² gives 197.5 kN/m², so
// the square stops at 0.9 m; the next smaller square fails when asked directly.
TEST(FitBlock, GrowingSquareOnOurEngine)
{
    Rig r(3);
    r.d.PlateConditions.HaichiType = 2;
    r.d.HanInput.setQaFlag(-1);
    r.d.HanInput.setQa(200.0f);
    r.w.CurA = 3.0;
    r.w.VerticalPitch = 3.0;
    r.range(0, 3, 1.5, 1.5, 9.0);
    ASSERT_EQ(r.fit(160), layout::FitResult::Fitted);
    EXPECT_DOUBLE_EQ(r.group(0).Length1(), 0.9);
    EXPECT_DOUBLE_EQ(r.group(0).Length2(), 0.9);
    EXPECT_EQ(directFlat(r, 0.9f, 0.9f, 160.0f).Found(), -1);
    EXPECT_EQ(directFlat(r, 0.8f, 0.8f, 160.0f).Found(), 0);
}

// A 1.0 m × 1.0 m cross block on our engine: the engine's sizes (first horizontal, second
// vertical) and the strip (usable − (spans × 2.0 + 0.5 + 0.5)) × 10; no Td kept.
TEST(FitBlock, CrossBlockOnOurEngine)
{
    Rig r(4);
    crossLengths(r, 1.0, 1.0);
    r.range(0, 3, 1.0, 1.0, 6.5); // (6.5 − 5.0) × 10 = 15
    ASSERT_EQ(r.fit(100), layout::FitResult::Fitted);
    const auto& g = r.group(0);
    EXPECT_GT(g.SectionYoko(), 0.0f);
    EXPECT_GT(g.SectionTate(), 0.0f);
    EXPECT_FALSE(g.Spec1Name().isEmpty());
    EXPECT_DOUBLE_EQ(g.RemainLength(), 15.0);
    EXPECT_EQ(g.TdValue(), 0.0);

    Rig s(4, true);
    crossLengths(s, 1.0, 1.0);
    FakeHanCalc::Answer a;
    a.size1 = 300;
    a.size2 = 250;
    s.fake->script(QStringLiteral("FitCrossBlock"), a);
    s.range(0, 3, 1.0, 1.0, 6.5);
    ASSERT_EQ(s.fit(100), 0);
    EXPECT_EQ(s.group(0).SectionYoko(), 300.0f);
    EXPECT_EQ(s.group(0).SectionTate(), 250.0f);

    Rig other(4, true);
    other.d.CrossConditions.HaichiType = 2; // no lengths
    other.range(0, 3, 1.0, 1.0, 6.5);
    EXPECT_EQ(other.fit(100), layout::FitResult::NoAllowableSpec);
    EXPECT_EQ(other.fake->callsOf(QStringLiteral("FitCrossBlock")), 0);
}

// Method 2 on three ranges where no square passes: every group, not only the first, gets its
// span count, the last square's lengths, Td and no section; the code is "許容規格なし".
// a = vp = 1.0 m: the square grows 0.5 … 1.0 and stops at both spacings (6 calls).
TEST(FitBlock, GrowingSquareWithoutAnswerMarksEveryGroup)
{
    Rig r(3, true);
    r.d.PlateConditions.HaichiType = 2;
    r.w.CurA = 1.0;
    r.w.VerticalPitch = 1.0;
    r.range(0, 2, 2.0, 2.0, 5.0);
    r.range(1, 3, 2.0, 2.0, 5.0);
    r.range(3, 4, 2.0, 2.0, 5.0);
    r.fake->setDefaultAnswer(QStringLiteral("FitFlatBlock"), notFound());
    EXPECT_EQ(r.fit(150), layout::FitResult::NoAllowableSpec);
    EXPECT_EQ(r.fake->callsOf(QStringLiteral("FitFlatBlock")), 6);
    for (int k = 0; k < 3; ++k) {
        const auto& g = r.group(k);
        EXPECT_EQ(g.TateSpan(), k + 1) << k;
        EXPECT_DOUBLE_EQ(g.Length1(), 1.0) << k;
        EXPECT_DOUBLE_EQ(g.Length2(), 1.0) << k;
        EXPECT_DOUBLE_EQ(g.TdValue(), 150.0) << k;
        EXPECT_EQ(g.SectionTate(), 0.0f) << k;
        EXPECT_TRUE(g.Spec1Name().isEmpty()) << k;
    }
}
