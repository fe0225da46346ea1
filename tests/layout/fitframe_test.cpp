// Frames and the continuous plate through their fitter: the overhangs against the room of
// each range (cuts, the half-spacing option), what the engine is sent and what the groups
// keep, on our engine and on the scripted one.
#include "fitrig.h"

#include "engines/reaction/hancalc.h"
#include "layout/fitting.h"

#include <gtest/gtest.h>

using namespace fittest;
using Pavek16::FakeHanCalc;
using Pavek16::FitFrameRecord;
using Pavek16::FitRenzokuRecord;

namespace {

void setFrameRules(FrameConditions& f, double top, double bottom, double side)
{
    f.HaridashiTop = fixedRule(top);
    f.HaridashiBottom = fixedRule(bottom);
    f.HaridashiLeft = fixedRule(side);
    f.HaridashiRight = fixedRule(side);
}

// The frame the engine chooses for one group, asked directly with the record the fitter
// should build: spacings, spans, overhangs, Td.
FitFrameRecord directFrame(Rig& r, int16_t spans, float upper, float lower, float side, float td)
{
    FitFrameRecord in, out;
    in.setPitches(0, static_cast<float>(r.w.VerticalPitch));
    in.setPitches(1, static_cast<float>(r.w.CurA));
    in.setSpans(0, spans);
    in.setSpans(1, static_cast<int16_t>(r.d.FrameConditions.SpanCount));
    in.setOverhangA(0, upper);
    in.setOverhangA(1, side);
    in.setOverhangB(0, lower);
    in.setOverhangB(1, side);
    in.setTd(td);
    in.setBoxOutD1(r.d.FrameConditions.BoxOutD1);
    in.setHanOption(r.d.HanInputOption);
    HanDesignRecord h = r.d.HanInput;
    h.setGroupFlag(0);
    h.setGroupValue(2, r.d.FrameConditions.BoxOutD1);
    Pavek16::HanInputSet set;
    set.GenbaFrame()->CopyFrom(*r.d.HanSectionObjects.GenbaFrameList->Item(r.han->HanType()));
    set.SeinouKeisuu()->CopyFrom(*r.d.HanSectionObjects.SeinouKeisuu);
    r.han->FitFrame(h, r.d.HanAuxInput, in, set, out);
    return out;
}

} // namespace

// Both frame types on our engine, two ranges: each group gets the section the engine
// chooses for its own spans and overhangs, the overhangs as the rules give them (0.5 m, the
// rooms are larger), and its uncovered strip (usable − (0.5 + 0.5 + spans × 2.0)) × 10.
TEST(FitFrame, FramesOnOurEngine)
{
    for (const int16_t type : {int16_t(1), int16_t(2)}) {
        Rig r(type);
        setFrameRules(r.d.FrameConditions, 0.5, 0.5, 0.5);
        r.range(0, 3, 1.0, 0.8, 7.5); // (7.5 − 5.0) × 10 = 25
        r.range(2, 2, 0.6, 0.5, 4.0); // (4.0 − 3.0) × 10 = 10
        ASSERT_EQ(r.fit(300), layout::FitResult::Fitted) << type;
        const double remain[] = {25.0, 10.0};
        int row = 0;
        for (int k = 0; k < 2; ++k) {
            const auto& g = r.group(k);
            const int16_t spans = static_cast<int16_t>(k == 0 ? 2 : 1);
            const FitFrameRecord e = directFrame(r, spans, 0.5f, 0.5f, 0.5f, 300.0f);
            ASSERT_EQ(e.Found(), -1);
            EXPECT_EQ(g.TateSpan(), spans);
            EXPECT_EQ(g.Length1(), 0.5);
            EXPECT_EQ(g.Length2(), 0.5);
            EXPECT_EQ(g.HaridashiLeftValue(), 0.5);
            EXPECT_EQ(g.HaridashiRightValue(), 0.5);
            EXPECT_EQ(g.SectionYoko(), e.BeamWidth());
            EXPECT_EQ(g.SectionTate(), e.BeamHeight());
            EXPECT_EQ(g.Spec1Name(), e.Spec1Name());
            EXPECT_EQ(g.Spec1No(), e.Spec1No());
            EXPECT_EQ(g.Spec2No(), e.Spec2No());
            EXPECT_EQ(g.SectionCode(), e.SectionCode());
            EXPECT_TRUE(g.Refs.DanmenCommonRef);
            EXPECT_DOUBLE_EQ(g.RemainLength(), remain[k]);
            for (int j = 0; j <= spans; ++j) {
                ++row;
                EXPECT_EQ(r.w.RowPositions[static_cast<size_t>(row)].First, e.BeamHeight());
                EXPECT_EQ(r.w.RowPositions[static_cast<size_t>(row)].Second, e.BeamWidth());
            }
        }
    }
}

// A lower overhang cut to the room on our engine: rule 0.5 m, room 0.3 m, cutting allowed
// down to 0.2 m. The engine designs the frame with the cut overhang, the group keeps 0.3 m,
// and the strip is (7.0 − (0.5 + 0.3 + 2 × 2.0)) × 10 = 22.
TEST(FitFrame, OverhangCutOnOurEngine)
{
    Rig r(1);
    setFrameRules(r.d.FrameConditions, 0.5, 0.5, 0.5);
    r.d.FrameConditions.HaridashiCut = -1;
    r.d.FrameConditions.MinHaridashi = 0.2;
    r.range(0, 3, 1.0, 0.3, 7.0);
    ASSERT_EQ(r.fit(300), layout::FitResult::Fitted);
    const FitFrameRecord e = directFrame(r, 2, 0.5f, 0.3f, 0.5f, 300.0f);
    ASSERT_EQ(e.Found(), -1);
    const auto& g = r.group(0);
    EXPECT_DOUBLE_EQ(g.Length2(), 0.3);
    EXPECT_DOUBLE_EQ(g.Length1(), 0.5);
    EXPECT_EQ(g.SectionYoko(), e.BeamWidth());
    EXPECT_EQ(g.SectionTate(), e.BeamHeight());
    EXPECT_NEAR(g.RemainLength(), 22.0, 1e-5);
}

// A design force no frame section of the shipped tables carries: "許容規格なし".
TEST(FitFrame, NoSectionCarriesTheForce)
{
    Rig r(1);
    setFrameRules(r.d.FrameConditions, 0.5, 0.5, 0.5);
    r.range(0, 3, 1.0, 1.0, 8.0);
    EXPECT_EQ(r.fit(20000), layout::FitResult::NoAllowableSpec);
    EXPECT_EQ(layout::StatusOfFit(0, layout::FitResult::NoAllowableSpec), 9);
}

// One side of the frame against its room: the requested overhang, the room or a failure.
// "Sent" is the lower overhang the engine receives, "kept" the group's Length2.
TEST(FitFrame, OverhangCutsAgainstTheRoom)
{
    struct Case {
        const char* what;
        LengthRule bottom;
        double vp;
        double room;
        int16_t cut;
        double minOverhang;
        int16_t code;
        double kept;
    };
    const Case cases[] = {
        {"equal to the room: uncut", fixedRule(0.5), 2.0, 0.5, 0, 0.0, 0, 0.5},
        // 0.1 × 3.0 is 0.30000000000000004 in binary: equal to the room within 1e-6.
        {"factor 0.1 × 3.0 against 0.3", factorRule(0.1), 3.0, 0.3, 0, 0.0, 0, 0.3},
        {"cut to a room of exactly the minimum", fixedRule(0.5), 2.0, 0.3, -1, 0.3, 0, 0.3},
        {"cut to a room above the minimum", fixedRule(0.8), 2.0, 0.45, 1, 0.3, 0, 0.45},
        {"room below the minimum", fixedRule(0.5), 2.0, 0.29, -1, 0.3, 1, 0.0},
        {"no cut allowed", fixedRule(0.5), 2.0, 0.3, 0, 0.0, 1, 0.0},
    };
    for (const Case& c : cases) {
        Rig r(1, true);
        setFrameRules(r.d.FrameConditions, 0.5, 0.5, 0.4);
        r.d.FrameConditions.HaridashiBottom = c.bottom;
        r.d.FrameConditions.HaridashiCut = c.cut;
        r.d.FrameConditions.MinHaridashi = c.minOverhang;
        r.w.VerticalPitch = c.vp;
        r.range(0, 3, 1.0, c.room, 8.0);
        EXPECT_EQ(r.fit(200), c.code) << c.what;
        EXPECT_DOUBLE_EQ(r.group(0).Length2(), c.kept) << c.what;
        EXPECT_DOUBLE_EQ(r.group(0).Length1(), 0.5) << c.what;
        const auto calls = callsNamed(*r.fake, QStringLiteral("FitFrame"));
        if (c.code != 0) {
            EXPECT_TRUE(calls.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitFrameRecord::kOverhangB.offset), static_cast<float>(c.kept))
            << c.what;
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitFrameRecord::kOverhangA.offset + 4), 0.4f) << c.what;
    }
}

// The upper side fails on the second range only: its Length1 keeps the upper overhang of the
// first group, the first group stays fitted, and the code is "張出不可".
TEST(FitFrame, AFailingSideKeepsThePreviousGroupsOverhang)
{
    Rig r(1, true);
    setFrameRules(r.d.FrameConditions, 0.6, 0.5, 0.5);
    r.range(0, 2, 0.8, 0.8, 5.0);
    r.range(1, 2, 0.2, 0.8, 5.0);
    EXPECT_EQ(r.fit(200), layout::FitResult::OverhangImpossible);
    EXPECT_EQ(r.fake->callsOf(QStringLiteral("FitFrame")), 1);
    EXPECT_DOUBLE_EQ(r.group(1).Length1(), 0.6);
    EXPECT_DOUBLE_EQ(r.group(1).Length2(), 0.5);
    EXPECT_EQ(r.group(0).SectionYoko(), 300.0f);
}

// Half-spacing overhangs: the engine gets vp / 2 above and below and a / 2 at both sides,
// the group keeps the checked vertical overhangs, a / 2 as its side overhangs, and its strip
// is measured with what was sent: (9.0 − (1.0 + 1.0 + 2 × 2.0)) × 10 = 30. The room check
// still uses the rules: a room of 0.4 m under a 0.5 m rule fails although vp / 2 = 1.0 m.
TEST(FitFrame, HalfSpacingOverhangs)
{
    for (const int16_t type : {int16_t(1), int16_t(5)}) {
        Rig r(type, true);
        setFrameRules(r.d.FrameConditions, 0.5, 0.5, 0.5);
        r.d.ContinuousConditions.HaridashiTop = r.d.ContinuousConditions.HaridashiBottom = fixedRule(0.5);
        r.d.ContinuousConditions.HaridashiLeft = r.d.ContinuousConditions.HaridashiRight = fixedRule(0.5);
        r.d.HanInput.setHalfPitchOverhang(-1);
        r.w.VerticalPitch = 2.0;
        r.w.CurA = 3.0;
        r.range(0, 3, 1.2, 1.2, 9.0);
        ASSERT_EQ(r.fit(200), 0) << type;
        const QString op = type == 1 ? QStringLiteral("FitFrame") : QStringLiteral("FitContinuousPlate");
        const auto calls = callsNamed(*r.fake, op);
        ASSERT_EQ(calls.size(), 1u);
        const int32_t a = type == 1 ? FitFrameRecord::kOverhangA.offset : FitRenzokuRecord::kOverhangA.offset;
        const int32_t b = type == 1 ? FitFrameRecord::kOverhangB.offset : FitRenzokuRecord::kOverhangB.offset;
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], a), 1.0f);     // upper
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], a + 4), 1.5f); // left
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], b), 1.0f);     // lower
        EXPECT_FLOAT_EQ(inValue<float>(calls[0], b + 4), 1.5f); // right
        const auto& g = r.group(0);
        EXPECT_DOUBLE_EQ(g.Length1(), 0.5);
        EXPECT_DOUBLE_EQ(g.Length2(), 0.5);
        EXPECT_DOUBLE_EQ(g.HaridashiLeftValue(), 1.5);
        EXPECT_DOUBLE_EQ(g.HaridashiRightValue(), 1.5);
        EXPECT_DOUBLE_EQ(g.RemainLength(), 30.0);

        Rig small(type, true);
        setFrameRules(small.d.FrameConditions, 0.5, 0.5, 0.5);
        small.d.ContinuousConditions.HaridashiTop = small.d.ContinuousConditions.HaridashiBottom = fixedRule(0.5);
        small.d.HanInput.setHalfPitchOverhang(-1);
        small.range(0, 3, 1.2, 0.4, 9.0);
        EXPECT_EQ(small.fit(200), layout::FitResult::OverhangImpossible) << type;
    }
}

// After a group whose section fails, no later group goes to the engine, the failed group's
// rows keep their sizes, and later groups still get their overhangs. A group without
// anchors fails without an engine call.
TEST(FitFrame, AfterAFailedSectionNoFurtherEngineCalls)
{
    Rig r(1, true);
    setFrameRules(r.d.FrameConditions, 0.5, 0.5, 0.5);
    r.fake->script(QStringLiteral("FitFrame"), notFound());
    r.range(0, 2, 1.0, 1.0, 5.0);
    r.range(1, 3, 1.0, 1.0, 7.0);
    r.w.RowPositions[1] = {7, 7};
    EXPECT_EQ(r.fit(200), layout::FitResult::NoAllowableSpec);
    EXPECT_EQ(r.fake->callsOf(QStringLiteral("FitFrame")), 1);
    EXPECT_EQ(r.w.RowPositions[1].First, 7);
    EXPECT_EQ(r.group(1).Length1(), 0.5);
    EXPECT_EQ(r.group(1).TateSpan(), 0); // not fitted

    Rig empty(1, true);
    setFrameRules(empty.d.FrameConditions, 0.5, 0.5, 0.5);
    empty.range(0, 0, 1.0, 1.0, 5.0);
    EXPECT_EQ(empty.fit(200), layout::FitResult::NoAllowableSpec);
    EXPECT_EQ(empty.fake->callsOf(QStringLiteral("FitFrame")), 0);
}

// The frame rounds its overhang fields as "0.00" writes them (halves away from zero), the
// continuous plate to whole centimetres with halves to even: 0.125 m → 0.13 and 0.12.
TEST(FitFrame, OverhangFieldRounding)
{
    struct Case {
        int16_t type;
        double top;
        double expected;
    };
    const Case cases[] = {{1, 0.125, 0.13}, {5, 0.125, 0.12}, {1, 0.375, 0.38}, {5, 0.375, 0.38}, {5, 0.4, 0.4}};
    for (const Case& c : cases) {
        Rig r(c.type, true);
        setFrameRules(r.d.FrameConditions, c.top, 0.5, 0.5);
        r.d.ContinuousConditions.HaridashiTop = fixedRule(c.top);
        r.d.ContinuousConditions.HaridashiBottom = fixedRule(0.5);
        r.range(0, 2, 1.0, 1.0, 5.0);
        ASSERT_EQ(r.fit(200), 0);
        EXPECT_DOUBLE_EQ(r.group(0).Length1(), c.expected) << c.type << " " << c.top;
    }
}

// The continuous plate on our engine: the group keeps the engine's plate (thickness as
// SectionTate, width as SectionYoko) and the rows get (thickness, width); what it sends:
// spans (anchors − 1, the conditions' span count), the virtual-beam settings, Td.
TEST(FitContinuous, ContinuousPlateOnOurEngine)
{
    Rig r(5);
    auto& cc = r.d.ContinuousConditions;
    cc.HaridashiTop = cc.HaridashiBottom = cc.HaridashiLeft = cc.HaridashiRight = fixedRule(0.5);
    cc.YokoSpanCount = 4;
    r.range(0, 3, 1.0, 1.0, 6.5); // (6.5 − 5.0) × 10 = 15
    ASSERT_EQ(r.fit(100), layout::FitResult::Fitted);
    const auto& g = r.group(0);
    EXPECT_GT(g.SectionTate(), 0.0f);
    EXPECT_GT(g.SectionYoko(), 0.0f);
    EXPECT_FALSE(g.Spec1Name().isEmpty());
    EXPECT_DOUBLE_EQ(g.RemainLength(), 15.0);
    EXPECT_DOUBLE_EQ(g.TdValue(), 100.0);
    EXPECT_EQ(r.w.RowPositions[3].First, static_cast<int16_t>(g.SectionTate()));
    EXPECT_EQ(r.w.RowPositions[3].Second, static_cast<int16_t>(g.SectionYoko()));

    Rig s(5, true);
    s.d.ContinuousConditions = cc;
    s.d.ContinuousConditions.KasouhariType = 3;
    s.d.ContinuousConditions.KasouhariLimit = 2;
    FakeHanCalc::Answer a;
    a.size1 = 250;
    a.size2 = 1250.5f; // width to the row table as a 16-bit value, halves to even
    s.fake->script(QStringLiteral("FitContinuousPlate"), a);
    s.range(0, 3, 1.0, 1.0, 6.5);
    ASSERT_EQ(s.fit(123.4f), 0);
    const auto calls = callsNamed(*s.fake, QStringLiteral("FitContinuousPlate"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(inValue<int16_t>(calls[0], FitRenzokuRecord::kSpans.offset), 2);
    EXPECT_EQ(inValue<int16_t>(calls[0], FitRenzokuRecord::kSpans.offset + 2), 4);
    EXPECT_EQ(inValue<int16_t>(calls[0], FitRenzokuRecord::kKasouhariType), 3);
    EXPECT_EQ(inValue<int16_t>(calls[0], FitRenzokuRecord::kKasouhariLimit), 2);
    EXPECT_FLOAT_EQ(inValue<float>(calls[0], FitRenzokuRecord::kTd), 123.4f);
    EXPECT_EQ(s.w.RowPositions[1].First, 250);
    EXPECT_EQ(s.w.RowPositions[1].Second, 1250);
}

// The frame's uncovered strip sums the covered length as the overhangs and the pitch are
// held, in single precision: 0.3 + 0.3 + 4 × 1.5 is the Single 6.5999999 and
// (8.1 − 6.5999999) × 10 = 15.000001 (a double sum would give 15.0 exactly). Expected values
// worked out by hand in single precision for each row.
TEST(FitFrame, StripSumsTheCoveredLengthInSinglePrecision)
{
    struct Case {
        double upper, lower, vp;
        int16_t anchors;
        double usable;
        float remain;
    };
    const Case cases[] = {
        {0.3, 0.3, 1.5, 5, 8.1, 15.000000953674316f},  // covered 6.5999999 (double 6.6000000)
        {0.3, 0.3, 1.5, 6, 9.7, 15.999996185302734f},  // covered 8.1000004
        {0.3, 0.3, 1.8, 3, 7.3, 31.000001907348633f},  // covered 4.1999998
        {0.45, 0.35, 2.2, 4, 9.7, 22.9999942779541f},  // covered 7.4000006
        {0.5, 0.5, 2.0, 3, 7.5, 25.0f},                // exact in binary
    };
    for (const int16_t type : {int16_t(1), int16_t(5)}) {
        for (const Case& c : cases) {
            Rig r(type, true);
            setFrameRules(r.d.FrameConditions, c.upper, c.lower, 0.5);
            auto& cc = r.d.ContinuousConditions;
            cc.HaridashiTop = fixedRule(c.upper);
            cc.HaridashiBottom = fixedRule(c.lower);
            cc.HaridashiLeft = cc.HaridashiRight = fixedRule(0.5);
            r.w.VerticalPitch = c.vp;
            r.range(0, c.anchors, 2.0, 2.0, c.usable);
            ASSERT_EQ(r.fit(200), 0) << type;
            EXPECT_EQ(static_cast<float>(r.group(0).RemainLength()), c.remain)
                << "type " << type << " vp " << c.vp << " anchors " << c.anchors;
        }
    }
}

// The site frame the fits are designed with: a fit work kept for a run (the search) reads the
// project's frame at its first fit and keeps it for every later case of the run; before and
// after a run every case reads the frame as it stands. With every section of the frame
// unticked no section can be examined, so a case that reads the frame anew fails.
TEST(FitFrame, TheFrameIsReadOncePerRunAndAfreshOutsideOne)
{
    Rig r(1);
    setFrameRules(r.d.FrameConditions, 0.5, 0.5, 0.5);
    auto untickEverySection = [&r](int16_t examined) {
        auto& sections = *r.d.HanSectionObjects.GenbaFrameList->Item(1)->DanmenList();
        for (int i = 1; i <= sections.Count(); ++i)
            sections.Item(i)->setExamined(examined);
    };
    auto nextCase = [&r] {
        r.w.ResetCase();
        r.range(0, 3, 1.0, 1.0, 7.5);
        return r.fit(300);
    };
    ASSERT_EQ(nextCase(), layout::FitResult::Fitted);
    untickEverySection(0);
    EXPECT_EQ(nextCase(), layout::FitResult::NoAllowableSpec);
    untickEverySection(-1);

    r.w.StartRun();
    ASSERT_EQ(nextCase(), layout::FitResult::Fitted);
    untickEverySection(0);
    EXPECT_EQ(nextCase(), layout::FitResult::Fitted);
    EXPECT_EQ(nextCase(), layout::FitResult::Fitted);
    r.w.EndRun();
    EXPECT_EQ(nextCase(), layout::FitResult::NoAllowableSpec);
}

// The groups of a case start as new records whatever the last case left: a copy of the last
// case's groups (as a stored result keeps them) stays as it was, and a group the new case
// does not use equals a new record, references and all.
TEST(FitFrame, EveryCaseStartsFromNewGroupsAndLeavesCopiesAlone)
{
    for (const bool scripted : {false, true}) {
        Rig r(1, scripted);
        setFrameRules(r.d.FrameConditions, 0.5, 0.5, 0.5);
        r.range(0, 3, 1.0, 0.8, 7.5);
        r.range(2, 2, 0.6, 0.5, 4.0);
        ASSERT_EQ(r.fit(300), layout::FitResult::Fitted);
        const Pavek16::HanGroupSet stored = r.w.HanGroups;
        std::vector<QByteArray> images;
        for (const auto& g : stored)
            images.push_back(g.fileImage());

        r.w.ResetCase();
        r.range(1, 2, 1.0, 1.0, 6.0);
        ASSERT_EQ(r.fit(250), layout::FitResult::Fitted);
        for (size_t k = 0; k < stored.size(); ++k)
            EXPECT_EQ(stored[k].fileImage(), images[k]) << "stored group " << k;
        EXPECT_EQ(r.group(0).GroupCount(), 1);
        EXPECT_EQ(r.group(0).TateSpan(), 1);
        const Pavek16::HanGroupRecord fresh;
        for (int k = 1; k < static_cast<int>(stored.size()); ++k) {
            EXPECT_EQ(r.group(k).fileImage(), fresh.fileImage()) << "unused group " << k;
            EXPECT_FALSE(r.group(k).Refs.DanmenCommonRef) << k;
        }
    }
}
