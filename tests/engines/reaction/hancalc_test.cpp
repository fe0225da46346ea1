// The engine's interface: fit records, record defaults, the fits, the single calculations,
// the lists and the scripted engine.
#include "fakes/fakehancalc.h"
#include "screenstandins.h"
#include "engines/reaction/hancalc.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>

using namespace Pavek16;

namespace {

// The trailing slash belongs to the value: RestoreProductsPutsTheDefaultsBack appends a product
// file name straight to it. The text is read as UTF-8 wherever it becomes a QString, which keeps a
// path with other than ASCII letters whole.
const char* const kShipped = TELVOR_ASSETS_DIR "/HanData/Default/";

// A real engine on the shipped tables, with its own records and input set, ready for one type
// code. Codes count from 0 while HanType() and the frame list count from 1, so code 3 is type 4.
// Tests build a new one per case when a fault, check list or record left by an earlier calculation
// must not carry over.
struct Engine {
    // The result screens of the calculations answer as closed.
    standins::CancellingHanScreens screens;
    // Member order matters here. The screens are built before they are handed to setHanScreens,
    // and as members are destroyed in reverse, the engine goes first, then the installation, then
    // the screens themselves.
    standins::Installed<HanScreens> installed{screens, setHanScreens};
    HanCalc calc;
    HanDesignRecord record;
    HanAuxRecord aux;
    HanInputSet set;
    explicit Engine(int16_t typeCode)
    {
        calc.SetDataFolder(QString::fromUtf8(kShipped));
        // The reset comes before the type is set because it puts the type index back to 0. The
        // other way round, every Engine would come out as type code 0.
        calc.ResetRecords(record, aux);
        record.setHanTypeIndex(typeCode);
        // PutRecord hands over a copy, so the type has to be in the record by now. Later changes
        // to record reach a fit or calculation only because the tests pass record itself as an
        // argument.
        calc.PutRecord(record);
        // Codes 0 to 4 each have a standard frame in the list, which holds five. The RC plate (5)
        // and the bought products (6) have none, and their fits take no input set at all.
        if (typeCode <= 4)
            set.GenbaFrame()->CopyFrom(*calc.GetFrameList()->Item(hanEngineType(typeCode)));
        // The limit-state design reads these coefficients. Set to their defaults, they let a test
        // that changes design method 1 to 0 get a design without filling them in.
        set.SeinouKeisuu()->Reset();
    }
};

// Reads two bytes at a byte offset in the machine's own byte order. memcpy is used because an
// offset need not be aligned for the type, and a cast pointer would break the aliasing rules.
// Nothing checks the offset, so it must leave two bytes before the end of the record.
template <class R> int16_t rawI16(const R& r, int offset)
{
    int16_t v;
    std::memcpy(&v, r.bytes().constData() + offset, 2);
    return v;
}
template <class R> float rawSng(const R& r, int offset)
{
    float v;
    std::memcpy(&v, r.bytes().constData() + offset, 4);
    return v;
}

// Pins the byte layouts: a value goes in through its setter and is read back at a fixed offset, so
// a field that moves or changes width fails here. Setting element 1 of a pair also fixes where
// element 0 lies: Spans(1) at 14 puts the 2-byte pair at 12, and OverhangB(1) at 28 puts the
// 4-byte pair at 24.
TEST(FitRecords, SizesAndOffsetsOfTheLayouts)
{
    EXPECT_EQ(FitFrameRecord().memorySize(), 84);
    EXPECT_EQ(FitHeibanRecord().memorySize(), 80);
    EXPECT_EQ(FitJyujiRecord().memorySize(), 72);
    EXPECT_EQ(FitRenzokuRecord().memorySize(), 92);
    EXPECT_EQ(FitRcPlateRecord().memorySize(), 76);
    EXPECT_EQ(FitNijiRecord().memorySize(), 108);

    FitFrameRecord f;
    f.setSpans(1, 4);
    f.setOverhangB(1, 0.75f);
    f.setFound(-1);
    f.setSectionCode(3);
    f.setSectionValues(1, 240);
    EXPECT_EQ(rawI16(f, 14), 4);
    EXPECT_EQ(rawSng(f, 28), 0.75f);
    EXPECT_EQ(rawI16(f, 42), -1);
    EXPECT_EQ(rawI16(f, 72), 3);
    // This is the last field of the frame record: 80 + 4 bytes gives the size of 84 expected
    // above. A field added behind it would change both numbers.
    EXPECT_EQ(rawSng(f, 80), 240.0f);
    // The pairs are indexed 0 and 1. An index of 2 has to raise the run-time error and not write
    // into the bytes that follow the pair.
    EXPECT_THROW(f.setSpans(2, 1), vb::VbError);

    FitRenzokuRecord r;
    r.setKasouhariLimit(1);
    r.setSectionSize2(512.5f);
    EXPECT_EQ(rawI16(r, 38), 1);
    EXPECT_EQ(rawSng(r, 48), 512.5f);

    FitRcPlateRecord p;
    p.setFlags(1, -1);
    p.setTrialSides(1, 1.5f);
    p.setPlateLengths(1, 0.025f);
    EXPECT_EQ(rawI16(p, 16), -1);
    EXPECT_EQ(rawSng(p, 24), 1.5f);
    EXPECT_EQ(rawSng(p, 68), 0.025f);

    FitNijiRecord n;
    n.setMinSize(120.5);
    n.setResultCode(3);
    n.setProductFlag(-1);
    double d;
    // Offset 92 is not a multiple of 8, so the double lies unaligned in a packed layout. It has to
    // be copied out and cannot be read through a double pointer.
    std::memcpy(&d, n.bytes().constData() + 92, 8);
    EXPECT_EQ(d, 120.5);
    EXPECT_EQ(rawI16(n, 106), 3);
    EXPECT_EQ(rawI16(n, 80), -1);

    FitJyujiRecord j;
    j.setSectionSize2(350);
    j.setSpec2No(150);
    EXPECT_EQ(rawI16(j, 2), 350);
    EXPECT_EQ(rawI16(j, 44), 150);
    FitHeibanRecord h;
    h.setKasouhariType(5);
    h.setSpec1No(7);
    EXPECT_EQ(rawI16(h, 24), 5);
    EXPECT_EQ(rawI16(h, 44), 7);

    // A copy carries the references; Clear releases them.
    f.Refs.TekkinRangeRef = std::make_shared<TekkinRange>();
    FitFrameRecord copy = f;
    EXPECT_EQ(copy.Refs.TekkinRangeRef, f.Refs.TekkinRangeRef);
    copy.Clear();
    EXPECT_FALSE(copy.Refs.TekkinRangeRef);
    // Found was -1 in f and came along with the copy, so a 0 here shows that Clear resets the
    // stored fields as well as dropping the references.
    EXPECT_EQ(copy.Found(), 0);
}

// The record is made dirty first, with a moment and a site name, so that the empty name and the 0
// moment can only come from ResetRecords and not from a newly built record.
TEST(HanCalcRecords, ResetFillsTheDefaults)
{
    HanCalc calc;
    HanDesignRecord r;
    HanAuxRecord aux;
    r.setResultMoment(5.0f);
    r.setSiteName(QStringLiteral("x"));
    calc.ResetRecords(r, aux);
    EXPECT_EQ(r.hanTypeIndex(), 0);
    EXPECT_EQ(r.material(), QStringLiteral("コンクリート"));
    EXPECT_EQ(r.hanName(), QStringLiteral("現場打コンクリートのり枠工"));
    EXPECT_TRUE(r.siteName().isEmpty());
    EXPECT_EQ(r.resultMoment(), 0.0f);
    EXPECT_EQ(r.designMethod(), 1);
    EXPECT_EQ(r.subgradeReaction(), 2.0f);
    EXPECT_EQ(r.allowableCompression(), 8.0f);
    EXPECT_EQ(r.allowableTension(), 180.0f);
    EXPECT_EQ(r.qaFlag(), -1);
    // The result codes used by the calculations are -1 for passed, 0 for failed and 1 for not
    // computable. -32768 is the lowest 16-bit value and none of these, so a reset record cannot be
    // taken for one with a verdict.
    EXPECT_EQ(r.resultCode(), -32768);
    EXPECT_EQ(r.reactionBodyOption(), -1);
    EXPECT_EQ(aux.engineValue(0), -1e38f);
    EXPECT_EQ(aux.engineReal(), -1e308);
    EXPECT_EQ(aux.groupValue(3, 5), -1);
    EXPECT_EQ(aux.groupValue(3, 1), 0);

    HanDesignRecord old = r;
    // Two values are spoilt to show what the upgrade replaces. An allowable bending stress of 0
    // comes back as the default 210, and the verdict 0 becomes -32768, so an upgraded record
    // counts as not yet calculated.
    old.setWaleAllowBending(0);
    old.setResultCode(0);
    HanDesignRecord upgraded;
    calc.UpgradeRecord(old, upgraded);
    EXPECT_EQ(upgraded.waleAllowBending(), 210.0f);
    EXPECT_EQ(upgraded.resultCode(), -32768);
    EXPECT_EQ(upgraded.allowableTension(), 180.0f);
}

// HanType() is the type index of the engine's current record plus one, which is why the index of
// the continuous plate gives 5. The type name follows its code only while no name is passed: code
// 0 with the name for mortar gives mortar.
TEST(HanCalcRecords, TypeOfTheCurrentRecord)
{
    HanCalc calc;
    HanDesignRecord r;
    r.setHanTypeIndex(HanTypeCode::ContinuousPlate);
    calc.PutRecord(r);
    EXPECT_EQ(calc.HanType(), 5);
    r.setHanTypeIndex(6);
    EXPECT_EQ(calc.HanType(), 5); // a copy was handed over
    HanDesignRecord back;
    calc.GetRecord(back);
    EXPECT_EQ(back.hanTypeIndex(), HanTypeCode::ContinuousPlate);
    EXPECT_EQ(calc.GetTypeName(1, QString()), QStringLiteral("モルタル"));
    EXPECT_EQ(calc.GetTypeName(0, QString()), QStringLiteral("コンクリート"));
    EXPECT_EQ(calc.GetTypeName(0, QStringLiteral("モルタル")), QStringLiteral("モルタル"));
}

// Input for the frame fits: spans count the gaps, so 3 spans mean 4 anchors each way. At 2.5 m
// with 1.0 m overhangs every beam is 3 · 2.5 + 2 · 1.0 = 9.5 m long. Only the anchor force varies,
// so two fits can differ by the force alone.
FitFrameRecord frameIn(float td)
{
    FitFrameRecord in;
    in.setPitches(0, 2.5f);
    in.setPitches(1, 2.5f);
    in.setSpans(0, 3);
    in.setSpans(1, 3);
    for (int i = 0; i < 2; ++i) {
        in.setOverhangA(i, 1.0f);
        in.setOverhangB(i, 1.0f);
    }
    in.setTd(td);
    in.setBoxOutD1(150);
    return in;
}

TEST(HanCalcFits, FrameSectionFromTheSiteFrame)
{
    Engine e(HanTypeCode::FrameCastInPlace);
    FitFrameRecord out;
    e.calc.FitFrame(e.record, e.aux, frameIn(200), e.set, out);
    ASSERT_EQ(out.Found(), -1);
    EXPECT_EQ(out.BeamWidth(), 300);
    EXPECT_EQ(out.BeamHeight(), 300);
    EXPECT_FALSE(out.Spec1Name().isEmpty());
    EXPECT_GT(out.Spec1No(), 0);
    EXPECT_EQ(out.Td(), 200.0f); // the in fields come back
    ASSERT_TRUE(out.Refs.DanmenCommonRef && out.Refs.TekkinRangeRef && out.Refs.StirrupRangeRef);
    // The fit writes to the record as well as to out: the bar number it chose is put into the
    // rebar table. The record is therefore input and output, and the next fit on the same Engine
    // starts from what this one left.
    EXPECT_EQ(e.record.rebarTable(3, 1), out.Spec1No());
    EXPECT_EQ(out.SectionCode(), 1);

    FitFrameRecord big;
    e.record.setQa(500); // the ground bearing would govern first
    e.calc.FitFrame(e.record, e.aux, frameIn(800), e.set, big);
    ASSERT_EQ(big.Found(), -1);
    EXPECT_GT(big.BeamWidth(), out.BeamWidth());

    FitFrameRecord none;
    e.calc.FitFrame(e.record, e.aux, frameIn(50000), e.set, none);
    EXPECT_EQ(none.Found(), 0);
    EXPECT_FALSE(none.Refs.TekkinRangeRef);
    // Here sections were tried and their checks failed, so the check list is not ok. That differs
    // from the case below, where no candidate exists and the answer is a fault. Both give Found 0,
    // and only lastChecks and lastFault tell them apart.
    EXPECT_FALSE(e.calc.lastChecks().ok());

    // Unticked sections are no candidates: with none ticked nothing can be checked.
    for (int i = 1; i <= e.set.GenbaFrame()->DanmenList()->Count(); ++i)
        e.set.GenbaFrame()->DanmenList()->Item(i)->setExamined(0);
    e.calc.FitFrame(e.record, e.aux, frameIn(200), e.set, none);
    EXPECT_EQ(none.Found(), 0);
    // Found alone would not show why nothing came out, since none already held 0 from the fit
    // before. The fault is what proves that the empty candidate list was noticed.
    EXPECT_EQ(e.calc.lastFault(), InputFault::NoSection);
}

// The same frame is given in N and in kgf units, with 1 kgf = 9.80665 N. Stresses are divided by
// 0.0980665 (8.0 N/mm² is 81.6 kgf/cm²), forces and ground pressure by 9.80665 (400 kN is 40.8 tf,
// 200 kN/m² is 20.4 tf/m²). The subgrade reaction and the elasticity are divided by 0.980665,
// since their power of ten drops by one as well.
TEST(HanCalcFits, GravitationalUnitsGiveTheSameDesign)
{
    Engine si(HanTypeCode::FrameCastInPlace);
    Engine grav(HanTypeCode::FrameCastInPlace);
    grav.calc.SetUnitFlag(false);
    grav.record.setSubgradeReaction(2.0f / 0.980665f);
    grav.record.setBeamElasticity(2.5f / 0.980665f);
    grav.record.setAllowableCompression(8.0f / 0.0980665f);
    grav.record.setAllowableShear(0.39f / 0.0980665f);
    grav.record.setAllowableBond(1.6f / 0.0980665f);
    grav.record.setAllowableTension(180.0f / 0.0980665f);
    grav.record.setDesignStrength(24.0f / 0.0980665f);
    grav.record.setQa(200.0f / 9.80665f);
    FitFrameRecord a, b;
    si.calc.FitFrame(si.record, si.aux, frameIn(400), si.set, a);
    grav.calc.FitFrame(grav.record, grav.aux, frameIn(400.0f / 9.80665f), grav.set, b);
    ASSERT_EQ(a.Found(), -1);
    // Only the chosen section and bars are compared. The converted inputs are rounded to float, so
    // moments and stresses would differ in their last digits although the design is the same.
    EXPECT_EQ(a.BeamWidth(), b.BeamWidth());
    EXPECT_EQ(a.Spec1Name(), b.Spec1Name());
    EXPECT_EQ(a.Spec1No(), b.Spec1No());
}

// One fit for each of three types, each in its own block so that its Engine and records end before
// the next begins. The bounds are loose on purpose: they hold the sizes to a sensible range
// without tying the test to one row of the section tables.
TEST(HanCalcFits, BlocksAndContinuousPlate)
{
    {
        Engine e(HanTypeCode::FlatBlock);
        FitHeibanRecord in, out;
        for (int i = 0; i < 2; ++i) {
            in.setOverhangA(i, 0.75f);
            in.setOverhangB(i, 0.75f);
        }
        in.setTd(150);
        in.setTendonValue(250);
        in.setKasouhariType(3);
        in.setBoxOutD1(150);
        e.calc.FitFlatBlock(e.record, e.aux, in, e.set, out);
        ASSERT_EQ(out.Found(), -1);
        EXPECT_GT(out.SectionSize1(), 0);
        EXPECT_GT(out.SectionSize2(), 0);
        // The overhangs give a block of 0.75 + 0.75 = 1.5 m, and the section size is in
        // millimetres, hence 1500 as the upper bound.
        EXPECT_LE(out.SectionSize2(), 1500);
        EXPECT_TRUE(e.calc.lastChecks().has(CheckKind::Punching));
        in.setTd(5000);
        e.calc.FitFlatBlock(e.record, e.aux, in, e.set, out);
        // out still held Found -1 from the fit at 150 kN and was not cleared, so the fit itself
        // must reset it when nothing carries the force.
        EXPECT_EQ(out.Found(), 0);
    }
    {
        Engine e(HanTypeCode::CrossBlock);
        FitJyujiRecord in, out;
        for (int i = 0; i < 2; ++i) {
            in.setOverhangA(i, 0.75f);
            in.setOverhangB(i, 0.75f);
        }
        in.setTd(200);
        in.setBoxOutD1(150);
        e.calc.FitCrossBlock(e.record, e.aux, in, e.set, out);
        ASSERT_EQ(out.Found(), -1);
        EXPECT_GE(out.SectionSize1(), 300);
        EXPECT_GE(out.SectionSize2(), 250);
    }
    {
        Engine e(HanTypeCode::ContinuousPlate);
        FitRenzokuRecord in, out;
        in.setPitches(0, 2.0f);
        in.setPitches(1, 2.0f);
        in.setSpans(0, 2);
        in.setSpans(1, 2);
        for (int i = 0; i < 2; ++i) {
            in.setOverhangA(i, 0.8f);
            in.setOverhangB(i, 0.8f);
        }
        in.setTd(300);
        in.setTendonValue(250);
        in.setKasouhariType(1);
        e.calc.FitContinuousPlate(e.record, e.aux, in, e.set, out);
        ASSERT_EQ(out.Found(), -1);
        EXPECT_GE(out.SectionSize1(), 200);
        EXPECT_GT(out.SectionSize2(), 250);
    }
}

// FitRcPlate judges the one pair of sides it is given and does not search. The caller walks
// through the sides and stops at the first that is found, which is the smallest only because the
// loop runs upwards.
TEST(HanCalcFits, RcPlateOneTrialSideAtATime)
{
    Engine e(5);
    e.record.setQa(300);
    e.record.setQaFlag(-1);
    FitRcPlateRecord in, out;
    in.setRoomLength(6);
    in.setMaxSides(0, 3);
    in.setMaxSides(1, 3);
    in.setHaichiType(1);
    in.setFlags(0, -1);
    in.setFlags(1, -1);
    in.setTd(500);
    float found = 0;
    // The side is made from an integer at each step. Adding 0.1f over and over would gather
    // rounding errors, and the comparison with 1.3f below could then miss.
    for (int k = 10; k <= 30; ++k) { // smallest first, as the placement "smallest" tries them
        const float x = k / 10.0f;
        in.setTrialSides(0, x);
        in.setTrialSides(1, x);
        out.Clear();
        e.calc.FitRcPlate(e.record, e.aux, in, out);
        if (out.Found() != 0) {
            found = x;
            break;
        }
    }
    ASSERT_EQ(out.Found(), -1);
    // 500 kN on 300 kN/m²: at least √(500/300 + π·0.15²/4) = 1.30 m → 1.3 m.
    EXPECT_FLOAT_EQ(found, 1.3f);
    EXPECT_FLOAT_EQ(out.PlateLength(), 1.3f);
    EXPECT_GT(out.PlateSize(), 0);
    EXPECT_GT(out.PlateLengths(0), 0);
    EXPECT_TRUE(out.ProductName2().startsWith(QStringLiteral("RC受圧板 1.30×1.30×")));
    // A side larger than the largest allowed is never found.
    in.setTrialSides(0, 3.1f);
    // Only the first side exceeds the limit of 3 m; the second is still the 1.3 m that passed. One
    // side too long is enough to refuse the plate, and the fit overwrites the Found -1 left in
    // out.
    e.calc.FitRcPlate(e.record, e.aux, in, out);
    EXPECT_EQ(out.Found(), 0);
}

// A bought product is picked from the tables by its allowable force, so ProductValue1 has to reach
// the 300 kN asked for. The fit's own ResultCode is 0 for a product found and 2 for none, unlike
// the record's resultCode, where -1 is a pass and 0 a failure.
TEST(HanCalcFits, BoughtProductAndItsResultCode)
{
    Engine e(6); // precast plates
    e.record.setShapeCode6(1); // semi-square
    FitNijiRecord in, out;
    in.setRoomLength(4);
    in.setSpaces(0, 2.0f);
    in.setSpaces(1, 2.0f);
    in.setMaxSides(0, 2.0f);
    in.setMaxSides(1, 2.0f);
    in.setHaichiType(1);
    in.setTd(300);
    e.calc.FitPlate(e.record, e.aux, in, out);
    ASSERT_EQ(out.Found(), -1);
    EXPECT_TRUE(out.ProductName().contains(QStringLiteral("セミスクエア")));
    EXPECT_GE(out.ProductValue1(), 300);
    EXPECT_EQ(out.ResultCode(), 0);
    in.setTd(5000);
    e.calc.FitPlate(e.record, e.aux, in, out);
    EXPECT_EQ(out.Found(), 0);
    EXPECT_EQ(out.ResultCode(), 2);
}

TEST(HanCalcCalculate, FrameOfARangeAndItsChecks)
{
    Engine e(HanTypeCode::FrameCastInPlace);
    // Geometry as the range hand-over writes it: spans, spacings, overhangs.
    auto A = [&](int r, int c, float v) { e.record.setGeometry(r, c, v); };
    // Column 1 is the vertical direction and column 2 the horizontal one. Row 1 holds the spans,
    // row 2 the spacings, and rows 3 and 4 the overhangs at the two ends, so this is the same 4 ×
    // 4 grid as frameIn builds.
    A(1, 1, 3);
    A(1, 2, 3);
    A(2, 1, 2.5f);
    A(2, 2, 2.5f);
    A(3, 1, 1.0f);
    A(3, 2, 1.0f);
    A(4, 1, 1.0f);
    A(4, 2, 1.0f);
    e.record.setTd(250);
    HanReportInfo report;
    HanDesignRecord result;
    e.calc.Calculate(e.record, e.aux, e.set, report, result);
    EXPECT_EQ(result.resultCode(), -1);
    EXPECT_TRUE(report.Passed);
    EXPECT_GT(result.rebarTable(1, 1), 0);
    EXPECT_GT(result.resultItemCount(), 3);
    // An ASSERT, because the next line reads the first item and an empty list would make that
    // access undefined.
    ASSERT_FALSE(report.Items.empty());
    EXPECT_EQ(report.Items[0].name, QStringLiteral("地盤支持力"));

    // The same section with four times the force fails a check and says which.
    HanDesignRecord again = result;
    again.setTd(1000);
    HanDesignRecord failed;
    e.calc.Calculate(again, e.aux, e.set, report, failed);
    EXPECT_EQ(failed.resultCode(), 0);
    EXPECT_FALSE(report.Passed);
    bool anyFailed = false;
    for (const ReportItem& item : report.Items)
        anyFailed |= !item.ok;
    EXPECT_TRUE(anyFailed);

    again.setTd(0);
    e.calc.Calculate(again, e.aux, e.set, report, failed);
    // No force is not a failed design: the answer is 1, not computable, and not the 0 that the
    // 1000 kN gave.
    EXPECT_EQ(failed.resultCode(), 1);
}

TEST(HanCalcCalculate, SteelWale)
{
    Engine e(0);
    e.record.setWaleTd(300);
    e.record.setWaleSpacing(2.5f);
    e.record.setWaleInclination(30);
    HanDesignRecord result;
    int16_t modified = 0;
    e.calc.CalcDodome(e.record, e.aux, modified, result);
    EXPECT_EQ(modified, -1);
    EXPECT_EQ(result.waleResult(), -1);
    EXPECT_EQ(result.waleSection(), 2);
    // This is M = 0.1 · w · a² written out, with w = 300 · cos 30° / 2.5 and a² = 6.25, which
    // gives 64.95 kN·m. The inclination is in degrees in the record, hence π/6 here.
    EXPECT_NEAR(result.waleMoment(), 0.1 * 300 * std::cos(std::numbers::pi / 6) / 2.5 * 6.25, 1e-3);
    e.record.setWaleTd(5000);
    e.calc.CalcDodome(e.record, e.aux, modified, result);
    EXPECT_EQ(result.waleResult(), 0);
    e.record.setWaleSpacing(0);
    e.calc.CalcDodome(e.record, e.aux, modified, result);
    // The force is still the 5000 kN that no section carries, yet the result is 1 and not 0. The
    // spacing divides the force, so a missing one has to be caught before any section is judged.
    EXPECT_EQ(result.waleResult(), 1);
}

// The wale's report names the anchor it carries (the heading the program hands over) and prints
// Td, M and S as its result window shows them. By hand: Td 300 kN at 30° over a = 2.5 m,
// w = 300 · cos 30° / 2.5 = 103.923 kN/m, M = 0.1 · w · 2.5² = 64.95 kN·m, S = 0.6 · w · 2.5 = 155.88 kN.
TEST(HanCalcCalculate, TheWalesReportNamesItsAnchorAndItsFigures)
{
    Engine e(0);
    e.record.setWaleTd(300);
    e.record.setWaleSpacing(2.5f);
    e.record.setWaleInclination(30);
    HanReportInfo heading;
    heading.AncInfo = QStringLiteral("土留めアンカー工");
    heading.TendonSpec = QStringLiteral("4S15.2");
    heading.Angle = QStringLiteral("30");
    heading.DrillDiameter = QStringLiteral("115");
    HanDesignRecord result;
    int16_t modified = 0;
    // The heading is an optional last argument; the other tests leave it out. Its texts are
    // carried into the wale's report, while the force, moment and shear in that report come from
    // the calculation.
    e.calc.CalcDodome(e.record, e.aux, modified, result, &heading);
    const HanReportInfo& w = e.calc.WaleReport();
    EXPECT_EQ(w.AncInfo, heading.AncInfo);
    EXPECT_EQ(w.TendonSpec, heading.TendonSpec);
    EXPECT_EQ(w.Angle, heading.Angle);
    EXPECT_EQ(w.DrillDiameter, heading.DrillDiameter);
    EXPECT_EQ(w.AncValue, QStringLiteral("300.00"));
    EXPECT_EQ(w.MomentValue, QStringLiteral("64.95"));
    EXPECT_EQ(w.ShearValue, QStringLiteral("155.88"));
    ASSERT_EQ(w.Items.size(), 2u);
    EXPECT_EQ(w.Items[0].unit, QStringLiteral("N/mm²"));
}

// The wale carries the anchors' horizontal force as a uniform load w on one section continuous
// over three equal spans a: M = 0.1·w·a², S = 0.6·w·a. By hand: Td = 346.41 kN at α = 30° and
// a = 2.00 m give Th = 346.41 · cos 30° = 300 kN, w = 300 / 2.00 = 150 kN/m,
// M = 0.1 · 150 · 2.00² = 60 kN·m, S = 0.6 · 150 · 2.00 = 180 kN.
// The record is filled as the anchor take-over fills it (drilling diameter +1220, plate side
// +1216, Th +1212, Tv +1204) or as 鋼製腹起こし工計算 finds it (the defaults 3 and 1 at +1220 and
// +1216, no Th): the wale does not take the diameter for spans nor the plate side for members.
TEST(HanCalcCalculate, TheWaleLoadIsTheHorizontalAnchorForce)
{
    struct Case {
        const char* what;
        float drill, plate, th, tv;
        double w, M, S;
    };
    // A horizontal force of 0 means it was not handed over, and it is then worked out from Td and
    // the inclination. Otherwise it takes precedence: in the fourth case 150 kN over 2.00 m gives
    // w = 75 kN/m, M = 0.1 · 75 · 4 = 30 and S = 0.6 · 75 · 2 = 90, although Td alone would give
    // twice as much. The diameters and plate sides vary to show that they change nothing.
    const Case cases[] = {
        {"direct: the record's defaults", 3, 1, 0, 0, 150, 60, 180},
        {"taken over with Th", 135, 300, 300, 173.205f, 150, 60, 180},
        {"taken over without Th", 135, 300, 0, 0, 150, 60, 180},
        {"a Th of its own decides", 90, 250, 150, 86.6f, 75, 30, 90},
        {"a record of an older save (0 everywhere)", 0, 0, 0, 0, 150, 60, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e(0);
        EXPECT_EQ(e.record.waleDrillDiameter(), 3.0f) << "the record's default stays";
        EXPECT_EQ(e.record.walePlateSide(), 1.0f) << "the record's default stays";
        e.record.setWaleTd(346.41f);
        e.record.setWaleSpacing(2.0f);
        e.record.setWaleInclination(30);
        e.record.setWaleDrillDiameter(c.drill);
        e.record.setWalePlateSide(c.plate);
        e.record.setWaleTdHorizontal(c.th);
        e.record.setWaleTdVertical(c.tv);
        HanDesignRecord result;
        int16_t modified = 0;
        e.calc.CalcDodome(e.record, e.aux, modified, result);
        // The tolerance covers the rounded input: 346.41 · cos 30° is 299.9998 kN and not quite
        // 300.
        EXPECT_NEAR(result.waleLoadUsed(), c.w, 0.01);
        EXPECT_NEAR(result.waleMoment(), c.M, 0.01);
        EXPECT_NEAR(result.waleShear(), c.S, 0.01);
        EXPECT_EQ(result.waleResult(), -1);
        // The taken-over values are kept as they came.
        EXPECT_EQ(result.waleDrillDiameter(), c.drill);
        EXPECT_EQ(result.walePlateSide(), c.plate);
    }
}

// The wale's result screen is shown once per design, with the report data of that design:
// the section found (or why none), the two steel checks and the overall judgement.
TEST(HanCalcCalculate, EveryWaleDesignShowsItsResultWithItsReport)
{
    struct Case {
        const char* what;
        float td;
        float spacing;
        bool calculated;
        bool passed;
        const char* summary; // empty: the section's name
        size_t items;
    };
    // A wale that no section carries has still been calculated, so it reports its two steel checks
    // and a failed judgement. Without a spacing there is nothing to check: no items, and a summary
    // that says where the missing values are entered.
    const Case cases[] = {
        {"passes", 300, 2.5f, true, true, "", 2},
        {"no section carries it", 5000, 2.5f, true, false, "許容規格なし", 2},
        {"no spacing", 300, 0, false, false,
         "計算できません（アンカー間隔または荷重が未設定です）\nアンカー間隔（水平間隔）と荷重（設計アンカー力）は"
         "［土留めアンカー工］の「土留めアンカー工 設計条件」で入力し、その計算で選んだ設計から引き渡されます。",
         0},
    };
    for (const Case& c : cases) {
        Engine e(0);
        e.record.setWaleTd(c.td);
        e.record.setWaleSpacing(c.spacing);
        e.record.setWaleInclination(30);
        HanDesignRecord result;
        int16_t modified = 0;
        e.calc.CalcDodome(e.record, e.aux, modified, result);
        // Comparing the whole list proves that the screen was asked exactly once and that no other
        // screen was. This also holds for the design that could not be calculated.
        EXPECT_EQ(e.screens.asked, std::vector<std::string>{"WaleResult"}) << c.what;
        const HanReportInfo& report = e.calc.WaleReport();
        EXPECT_EQ(report.Calculated, c.calculated) << c.what;
        EXPECT_EQ(report.Passed, c.passed) << c.what;
        EXPECT_EQ(report.Items.size(), c.items) << c.what;
        if (*c.summary) {
            EXPECT_EQ(report.Summary, QString::fromUtf8(c.summary)) << c.what;
        } else { // the name of the section of the steel table that carries it
            // waleSection counts from 1 while the steel table is indexed from 0, hence the - 1.
            // The branch runs only for the design that passes; with no section found there would
            // be no row to look up.
            EXPECT_EQ(report.Summary, e.calc.data().steelSections().at(static_cast<size_t>(result.waleSection() - 1)).name)
                << c.what;
        }
        // The force is printed in every case, even for the design that was not calculated. The
        // report of Calculate differs here: it leaves AncValue empty when it cannot run.
        EXPECT_EQ(report.AncValue, vb::Format(c.td, QStringLiteral("0.00"))) << c.what;
    }
}

// A calculation whose screens were never installed stops with a run-time error naming it.
TEST(HanCalcScreens, WithoutInstalledScreensACalculationIsARunTimeError)
{
    Engine e(HanTypeCode::FrameCastInPlace);
    // The installed screens are one global setting, so the pointer that was there is kept and put
    // back at the end. The checks in between are EXPECT and not ASSERT, because an ASSERT would
    // return early and leave later calculations without screens.
    HanScreens* before = setHanScreens(nullptr);
    HanReportInfo report;
    HanDesignRecord result;
    int16_t modified = 0;
    EXPECT_THROW(e.calc.Calculate(e.record, e.aux, e.set, report, result), vb::VbError);
    EXPECT_THROW(e.calc.CalcDodome(e.record, e.aux, modified, result), vb::VbError);
    float d1 = 0;
    EXPECT_THROW(e.calc.GetBoxOutD1(d1, 0), vb::VbError);
    setHanScreens(before);
}

TEST(HanCalcLists, StandardFramesAndTableText)
{
    Engine e(HanTypeCode::FrameSprayed);
    const GenbaFrameListPtr list = e.calc.GetFrameList();
    ASSERT_EQ(list->Count(), 5);
    // The list counts from 1, so the sprayed frame with type code 1 is item 2.
    const GenbaFrame& sprayed = *list->Item(2);
    ASSERT_GE(sprayed.DanmenList()->Count(), 6);
    EXPECT_EQ(sprayed.DanmenList()->Item(1)->SectionValue1(), 150);
    EXPECT_EQ(sprayed.DanmenList()->Item(1)->Examined(), -1);
    EXPECT_EQ(sprayed.DanmenCommon()->CommonValue1(), 50.0f);
    EXPECT_TRUE(e.calc.GetSectionTableText().startsWith(QStringLiteral("使用\t梁高(mm)\t梁幅(mm)")));
    EXPECT_EQ(e.calc.GetSectionTableText().split(QLatin1Char('\t')).size(), 14);
    // Without the window library the screens answer "cancelled" and change nothing.
    float d1 = 7;
    EXPECT_EQ(e.calc.GetBoxOutD1(d1, 0), 0);
    EXPECT_EQ(d1, 7.0f);
    EXPECT_EQ(e.calc.GetStandardSection(0, 0, 0, 0, 0, 0, 100, 100), 0);
    EXPECT_EQ(e.calc.ProductList(6, 0), 0);
    EXPECT_EQ(e.calc.SettingsDialog(e.record, e.aux, e.set, 0, 0, 100, 100), 0);
    EXPECT_EQ(e.calc.State(), 0);
    // Init reports through its argument. Starting from 5 makes sure that the 0 was written by the
    // call.
    int16_t init = 5;
    e.calc.Init(init);
    EXPECT_EQ(init, 0);
}

// Builds a data folder in which the product tables lie only under Default, then puts an edited
// precast table with a single product beside them. The restore has to replace that table both in
// the engine's memory and on disk.
TEST(HanCalcLists, RestoreProductsPutsTheDefaultsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/HanData/");
    QDir().mkpath(folder + QStringLiteral("Default"));
    for (const QString& name : productFileNames())
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(kShipped) + name, folder + QStringLiteral("Default/") + name));
    QFile pc(folder + QStringLiteral("NijiPC.dat"));
    ASSERT_TRUE(pc.open(QIODevice::WriteOnly));
    pc.write("@table products\n@columns type|shape|code|name|V|H|thickness|area|allowable|chamfer|mass|discontinued|source\n"
             "6|0|1|edited|1|1|0.1|1|9999|0|1|0|user\n");
    // Closing writes out the buffered text. The engine reads the folder in SetDataFolder below and
    // could otherwise find an empty or cut-off file.
    pc.close();

    HanCalc calc;
    calc.SetDataFolder(folder);
    // One product shows that the edited table was loaded and not the one under Default. Without
    // this, the larger count after the restore would prove nothing.
    ASSERT_EQ(calc.data().productsOf(6).size(), 1u);
    EXPECT_TRUE(calc.RestoreProducts());
    // The data folder is not set again, so the larger count shows that RestoreProducts also
    // reloads the tables it has put back.
    EXPECT_GT(calc.data().productsOf(6).size(), 1u);
    QFile restored(folder + QStringLiteral("NijiPC.dat"));
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_FALSE(restored.readAll().contains("edited"));
}

// A scripted answer serves one call: the first FitFrame gives the scripted 0, the second falls
// back to the fake's standing answer, found with a 300 mm beam. Calls are logged in both cases
// with their anchor force, so a search can be checked for what it asked and in which order.
TEST(FakeHanCalc, RecordsCallsAndAnswersFromItsScript)
{
    FakeHanCalc fake;
    fake.setType(1);
    FakeHanCalc::Answer fail;
    fail.found = 0;
    fake.script(QStringLiteral("FitFrame"), fail);
    // Calling through a HanCalc reference proves that the fake's functions override those of the
    // real engine. Called on the fake itself, a function that only hides the base one would pass
    // as well.
    HanCalc& engine = fake; // the search takes either engine
    HanDesignRecord r;
    HanAuxRecord aux;
    HanInputSet set;
    FitFrameRecord out;
    engine.FitFrame(r, aux, frameIn(123), set, out);
    EXPECT_EQ(out.Found(), 0);
    engine.FitFrame(r, aux, frameIn(124), set, out);
    EXPECT_EQ(out.Found(), -1);
    EXPECT_EQ(out.BeamWidth(), 300);
    // The fake fills the rebar table of the record as the real fit does, so code that reads the
    // bar number from there works with either engine.
    EXPECT_EQ(r.rebarTable(3, 1), 2.0f);
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].td, 123.0f);
    EXPECT_EQ(fake.callsOf(QStringLiteral("FitFrame")), 2);
    EXPECT_EQ(engine.HanType(), 1);

    FakeHanCalc::Answer code3;
    code3.found = 0;
    code3.resultCode = 3;
    fake.script(QStringLiteral("FitPlate"), code3);
    FitNijiRecord nin, nout;
    engine.FitPlate(r, aux, nin, nout);
    EXPECT_EQ(nout.Found(), 0);
    EXPECT_EQ(nout.ResultCode(), 3);
    engine.PutRecord(r);
    engine.EndCaseRun(1);
    EXPECT_EQ(fake.putRecords.size(), 1u);
    ASSERT_EQ(fake.endedRuns.size(), 1u);
}

} // namespace

namespace {

// Unlike FitRcPlate, Calculate looks for the side by itself. With 500 kN on 300 kN/m² it arrives
// at the same 1.3 m as the trial loop above and stores it as text in millimetres.
TEST(HanCalcCalculate, RcPlateAndProductOfARange)
{
    Engine rc(5);
    rc.record.setQa(300);
    rc.record.setTd(500);
    HanReportInfo report;
    HanDesignRecord result;
    rc.calc.Calculate(rc.record, rc.aux, rc.set, report, result);
    EXPECT_EQ(result.resultCode(), -1);
    EXPECT_EQ(result.rcPlateSide(), QStringLiteral("1300")); // the smallest side that passes
    EXPECT_FALSE(result.rcPlateThickness().isEmpty());
    EXPECT_TRUE(report.Summary.startsWith(QStringLiteral("RC受圧板 1.30")));

    Engine product(6);
    product.record.setTd(300); // cross plates: 2.0 m carries it at 179 kN/m²
    product.calc.Calculate(product.record, product.aux, product.set, report, result);
    EXPECT_EQ(result.resultCode(), -1);
    EXPECT_TRUE(report.Passed);
    product.record.setTd(9000);
    product.calc.Calculate(product.record, product.aux, product.set, report, result);
    // No product for 9000 kN is a failed design, code 0, and not a wrong input, which would be
    // code 1. The report and result still held the passed design, so both must have been
    // rewritten.
    EXPECT_EQ(result.resultCode(), 0);
    EXPECT_EQ(report.Summary, QStringLiteral("許容規格なし"));
}

} // namespace

namespace {

// The window library plugs its screens in; the engine passes their answers on.
class ScriptedScreens : public standins::CancellingHanScreens {
public:
    // Plays a user who changes the type and confirms. The record is edited in place, state is
    // handed back for the engine to keep, and -1 means accepted where a cancelled screen returns
    // 0.
    int16_t SettingsDialog(HanCalc&, HanDesignRecord& r, HanAuxRecord&, HanInputSet&, const OwnerRect& owner,
                           int16_t& state) override
    {
        r.setHanTypeIndex(3);
        state = 2;
        width = owner.width;
        return -1;
    }
    int16_t BoxOutD1(HanCalc&, const std::vector<std::pair<float, QString>>& references, float& d1,
                     int16_t) override
    {
        offered = static_cast<int>(references.size());
        // Takes the last diameter offered, so the test can tell a value that came from the list
        // from the caller's starting 0.
        d1 = references.back().first;
        return -1;
    }
    int16_t CalculationResult(HanCalc&, const HanDesignRecord&, const HanReportInfo& report) override
    {
        // The return value becomes the engine's State(). It is 1 only if the report carries a type
        // number, so an empty report would be noticed.
        return report.TypeNumber > 0 ? 1 : 0; // the calculation's own report data
    }
    int32_t width = 0;
    int offered = 0;
};

TEST(HanCalcScreens, AnswersOfAnInstalledScreenPassThrough)
{
    Engine e(HanTypeCode::FrameCastInPlace);
    auto screens = std::make_shared<ScriptedScreens>();
    HanScreens* before = setHanScreens(screens.get());
    EXPECT_EQ(e.calc.SettingsDialog(e.record, e.aux, e.set, 10, 20, 300, 400), -1);
    // The last of the four numbers is the width: 400 arrives and not the 300 before it. Swapping
    // the two at a call would compile without complaint.
    EXPECT_EQ(screens->width, 400);
    EXPECT_EQ(e.calc.State(), 2);
    EXPECT_EQ(e.calc.HanType(), 4); // the edited record is the engine's current one
    float d1 = 0;
    EXPECT_EQ(e.calc.GetBoxOutD1(d1, 0), -1);
    EXPECT_EQ(d1, 195.0f);
    EXPECT_EQ(screens->offered, 5);
    HanReportInfo report;
    HanDesignRecord result;
    e.calc.Calculate(e.record, e.aux, e.set, report, result);
    // State was 2 after the settings dialog; the 1 comes from CalculationResult, so a calculation
    // replaces the state a dialog left.
    EXPECT_EQ(e.calc.State(), 1);
    // screens is local and is destroyed at the end of the test, before e. Without this line the
    // global pointer would be left pointing at a destroyed object.
    setHanScreens(before);
}

} // namespace

namespace {

// Wrong inputs never pass a fit: not found, and the engine tells why.
TEST(HanCalcBadInput, EveryFitIsNotComputable)
{
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::function<int16_t(Engine&)> fit;
        InputFault expected;
    };
    // Each of these makers returns a fit to be run later on an Engine. The inner lambda copies its
    // values with [=], because the maker's parameters are gone by the time the fit runs; captured
    // by reference, they would dangle.
    auto frame = [](float td, float vp) {
        return [=](Engine& e) {
            FitFrameRecord in = frameIn(td), out;
            in.setPitches(0, vp);
            e.calc.FitFrame(e.record, e.aux, in, e.set, out);
            // The bar range has to be attached exactly when a section was found. Both directions
            // matter: a found section without it could not be drawn up, and a range left on a
            // failure would look like a design.
            EXPECT_EQ(out.Found() == -1, static_cast<bool>(out.Refs.TekkinRangeRef));
            return out.Found();
        };
    };
    auto flat = [](float td, float half) {
        return [=](Engine& e) {
            FitHeibanRecord in, out;
            for (int i = 0; i < 2; ++i) {
                in.setOverhangA(i, half);
                in.setOverhangB(i, half);
            }
            in.setTd(td);
            in.setTendonValue(250);
            in.setKasouhariType(3);
            e.calc.FitFlatBlock(e.record, e.aux, in, e.set, out);
            return out.Found();
        };
    };
    auto cross = [](float td) {
        return [=](Engine& e) {
            FitJyujiRecord in, out;
            for (int i = 0; i < 2; ++i) {
                in.setOverhangA(i, 0.75f);
                in.setOverhangB(i, 0.75f);
            }
            in.setTd(td);
            e.calc.FitCrossBlock(e.record, e.aux, in, e.set, out);
            return out.Found();
        };
    };
    auto plate = [](float td, float a) {
        return [=](Engine& e) {
            FitRenzokuRecord in, out;
            in.setPitches(0, 2.0f);
            in.setPitches(1, a);
            in.setSpans(0, 2);
            in.setSpans(1, 2);
            for (int i = 0; i < 2; ++i) {
                in.setOverhangA(i, 0.8f);
                in.setOverhangB(i, 0.8f);
            }
            in.setTd(td);
            in.setTendonValue(250);
            in.setKasouhariType(1);
            e.calc.FitContinuousPlate(e.record, e.aux, in, e.set, out);
            return out.Found();
        };
    };
    auto rc = [](float td) {
        return [=](Engine& e) {
            FitRcPlateRecord in, out;
            in.setMaxSides(0, 3);
            in.setMaxSides(1, 3);
            in.setTrialSides(0, 2.0f);
            in.setTrialSides(1, 2.0f);
            in.setTd(td);
            e.calc.FitRcPlate(e.record, e.aux, in, out);
            return out.Found();
        };
    };
    auto product = [](float td) {
        return [=](Engine& e) {
            FitNijiRecord in, out;
            in.setRoomLength(4);
            in.setSpaces(0, 2.0f);
            in.setSpaces(1, 2.0f);
            in.setMaxSides(0, 2.0f);
            in.setMaxSides(1, 2.0f);
            in.setHaichiType(1);
            in.setTd(td);
            e.calc.FitPlate(e.record, e.aux, in, out);
            // For a product, a wrong input gives the same code 2 as a force that no product
            // carries. The reason has to be read from lastFault.
            EXPECT_EQ(out.ResultCode(), out.Found() == -1 ? 0 : 2);
            return out.Found();
        };
    };
    const Case cases[] = {
        {"frame, negative Td", frame(-300, 2.5f), InputFault::TdInvalid},
        {"frame, Td not a number", frame(nan, 2.5f), InputFault::TdInvalid},
        {"frame, negative spacing", frame(300, -2.5f), InputFault::SpacingInvalid},
        {"flat block, negative Td", flat(-150, 0.75f), InputFault::TdInvalid},
        {"flat block, zero width", flat(150, 0), InputFault::SizeInvalid},
        {"cross block, Td not a number", cross(nan), InputFault::TdInvalid},
        {"continuous plate, negative spacing", plate(300, -2.0f), InputFault::SpacingInvalid},
        {"RC plate, negative Td", rc(-300), InputFault::TdInvalid},
        {"product, Td not a number", product(nan), InputFault::TdInvalid},
        {"product, negative Td", product(-300), InputFault::TdInvalid},
    };
    // The type code of each case, matched by position only. A case added, removed or moved above
    // needs the same change here, or its fit runs on an Engine of another type.
    const int16_t types[] = {0, 0, 0, 2, 2, 3, 4, 5, 6, 6};
    int i = 0;
    for (const Case& c : cases) {
        // A new Engine for each case, so the fault read below can only come from this one fit.
        Engine e(types[i++]);
        e.record.setQa(300);
        EXPECT_EQ(c.fit(e), 0) << c.what;
        EXPECT_EQ(e.calc.lastFault(), c.expected) << c.what;
    }
    // A modulus of subgrade reaction of 0 leaves the frame's beams floating.
    Engine e(HanTypeCode::FrameCastInPlace);
    e.record.setSubgradeReaction(0);
    EXPECT_EQ(frame(300, 2.5f)(e), 0);
    EXPECT_EQ(e.calc.lastFault(), InputFault::SubgradeInvalid);
    // The right inputs pass again and clear the reason.
    Engine ok(HanTypeCode::FrameCastInPlace);
    EXPECT_EQ(frame(300, 2.5f)(ok), -1);
    EXPECT_EQ(ok.calc.lastFault(), InputFault::None);
}

// The single calculation of wrong inputs: result 1 (not computable) with the reason.
TEST(HanCalcBadInput, CalculateIsNotComputableWithTheReason)
{
    auto A = [](HanDesignRecord& r, int row, int col, float v) { r.setGeometry(row, col, v); };
    // Fills a valid record first, so that the single change a case makes afterwards is the only
    // reason the calculation can give. The flat block uses it too and needs just the overhangs and
    // the force.
    auto frameRecord = [&](Engine& e) {
        A(e.record, 1, 1, 3);
        A(e.record, 1, 2, 3);
        A(e.record, 2, 1, 2.5f);
        A(e.record, 2, 2, 2.5f);
        for (int r = 3; r <= 4; ++r)
            for (int c = 1; c <= 2; ++c)
                A(e.record, r, c, 1.0f);
        e.record.setTd(250);
    };
    // The reason, the values the calculation was given and the window where they are given: a
    // calculation that cannot run is not calculated (no NG, no design sheet).
    struct Case {
        const char* what;
        int16_t type;
        std::function<void(Engine&)> spoil;
        const char* reason;
        // Reason and values together must equal the first line of the summary, while the window
        // only has to occur in the lines after it. A force of 0 and a negative one have different
        // reasons, not entered and not correct, and a force that is not a number is shown as 0.00.
        const char* values;
        const char* window;
    } cases[] = {
        {"frame, negative Td", 0, [&](Engine& e) { frameRecord(e); e.record.setTd(-250); },
         "設計アンカー力が正しくありません。", "（Td = -250.00 kN）", "［アンカー工計算］"},
        {"frame, negative spacing", 0, [&](Engine& e) { frameRecord(e); A(e.record, 2, 2, -2.5f); },
         "アンカーの間隔が正しくありません。", "（縦間隔 2.50 m、水平間隔 -2.50 m）", "［配置条件］"},
        {"frame, k 0", 0, [&](Engine& e) { frameRecord(e); e.record.setSubgradeReaction(0); },
         "地盤反力係数が正しくありません。", "（地盤反力係数 0.000）", "［反力体設定］"},
        {"flat block, zero width", 2, [&](Engine& e) { frameRecord(e); A(e.record, 3, 2, 0); },
         "反力体の寸法が正しくありません。", "（縦 2.00 m、横 0.00 m）", "［配置条件］"},
        {"RC plate, Td not a number", 5, [](Engine& e) { e.record.setTd(std::nanf("")); },
         "設計アンカー力が正しくありません。", "（Td = 0.00 kN）", "［アンカー工計算］"},
        {"product, negative Td", 6, [](Engine& e) { e.record.setTd(-300); },
         "設計アンカー力が正しくありません。", "（Td = -300.00 kN）", "［アンカー工計算］"},
        {"product, Td 0", 6, [](Engine& e) { e.record.setTd(0); }, "設計アンカー力が入力されていません。",
         "（Td = 0.00 kN）", "［アンカー工計算］"},
        {"frame, no section ticked", 0,
         [&](Engine& e) {
             frameRecord(e);
             for (int i = 1; i <= e.set.GenbaFrame()->DanmenList()->Count(); ++i)
                 e.set.GenbaFrame()->DanmenList()->Item(i)->setExamined(0);
         },
         "検討できる断面がありません。", "", "［標準断面］"},
    };
    for (const Case& c : cases) {
        Engine e(c.type);
        c.spoil(e);
        HanReportInfo report;
        HanDesignRecord result;
        e.calc.Calculate(e.record, e.aux, e.set, report, result);
        EXPECT_EQ(result.resultCode(), 1) << c.what;
        EXPECT_FALSE(report.Passed) << c.what;
        EXPECT_FALSE(report.Calculated) << c.what;
        const QString firstLine = report.Summary.section(QLatin1Char('\n'), 0, 0);
        EXPECT_EQ(firstLine, QString::fromUtf8(c.reason) + QString::fromUtf8(c.values)) << c.what;
        EXPECT_TRUE(report.Summary.section(QLatin1Char('\n'), 1).contains(QString::fromUtf8(c.window)))
            << c.what << ": " << report.Summary.toStdString();
        // No items and no printed force: a calculation that did not run must not leave figures
        // behind that could pass for a design.
        EXPECT_TRUE(report.Items.empty()) << c.what;
        EXPECT_TRUE(report.AncValue.isEmpty()) << c.what;
    }
}

// Every check carries its own name: the wale's steel stresses, and a product's ground bearing
// that is not checked when qa is not used.
TEST(HanCalcChecks, EachCheckCarriesItsOwnName)
{
    Engine wale(0);
    wale.record.setWaleTd(300);
    wale.record.setWaleSpacing(2.5f);
    HanDesignRecord result;
    int16_t modified = 0;
    wale.calc.CalcDodome(wale.record, wale.aux, modified, result);
    const CheckList& w = wale.calc.lastChecks();
    ASSERT_EQ(w.count(), 2);
    EXPECT_EQ(w[0].kind, CheckKind::SteelBending);
    EXPECT_EQ(w[1].kind, CheckKind::SteelShear);
    // The check holds its demand as a double and the record stores the stress as a float, so the
    // demand is narrowed before the two are compared.
    EXPECT_FLOAT_EQ(static_cast<float>(w[0].demand), result.waleSigma());

    Engine product(6);
    product.record.setQaFlag(0); // qa not used
    product.record.setTd(300);
    HanReportInfo report;
    product.calc.Calculate(product.record, product.aux, product.set, report, result);
    ASSERT_TRUE(report.Passed);
    ASSERT_EQ(report.Items.size(), 1u);
    EXPECT_EQ(report.Items[0].name, QStringLiteral("地盤支持力"));
    // With qa not used the item stays in the report: its pressure is still worked out and shown,
    // but it is not judged, and its limit is stored as the unset value and not as 0, which would
    // read as a real limit.
    EXPECT_FALSE(report.Items[0].checked);
    EXPECT_GT(report.Items[0].demand, 0);
    EXPECT_EQ(result.resultItemLimit(0), vb::kUnsetSingle); // no limit stored
    product.record.setQaFlag(-1); // used: checked against qa
    product.calc.Calculate(product.record, product.aux, product.set, report, result);
    ASSERT_EQ(report.Items.size(), 1u);
    EXPECT_TRUE(report.Items[0].checked);
    // qa is not set in this test, so 200 is the value the reset record holds.
    EXPECT_EQ(report.Items[0].limit, 200);
}

} // namespace

namespace {

// A limit-state frame whose performance coefficients are unset or not finite cannot be
// computed: the answer says so and why, with no check failed on a demand of 1E+83 and no
// value that is not finite in the result.
TEST(HanCalcCalculate, LimitStateWithoutItsCoefficientsIsNotComputable)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(SeinouKeisuu&)> spoil;
    };
    // Each case spoils the coefficients in one way, from all of them down to a single value. NaN
    // and infinity are both needed: a comparison with NaN is false whichever way it is written,
    // while infinity passes a plain test for being greater than 0.
    const Case cases[] = {
        {"every value unset", [](SeinouKeisuu& s) { s.CopyFrom(SeinouKeisuu()); }},
        {"the load factors unset", [](SeinouKeisuu& s) {
             s.GammaKeisuu()->setGamma6(1, vb::kUnsetSingle);
             s.GammaKeisuu()->setGamma4(1, vb::kUnsetSingle);
         }},
        {"f'ck infinite", [inf](SeinouKeisuu& s) { s.setDesignStrength(inf); }},
        {"Es infinite", [inf](SeinouKeisuu& s) { s.setRebarYoungModulus(inf); }},
        {"γc not a number", [nan](SeinouKeisuu& s) { s.GammaKeisuu()->setGamma1(1, nan); }},
        {"γi infinite", [inf](SeinouKeisuu& s) { s.GammaKeisuu()->setGamma5(1, inf); }},
        {"shrinkage infinite", [inf](SeinouKeisuu& s) { s.setShrinkageValue(inf); }},
        {"given crack factor infinite", [inf](SeinouKeisuu& s) {
             // Type 3 takes the crack factor from the given value. Without it, the infinity set on
             // the next line would not be what the case is about.
             s.setCrackWidthFactorType(3);
             s.setCrackWidthFactorValue(inf);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e(HanTypeCode::FrameCastInPlace);
        e.record.setDesignMethod(0); // limit states
        auto A = [&](int r, int col, float v) { e.record.setGeometry(r, col, v); };
        A(1, 1, 3);
        A(1, 2, 3);
        A(2, 1, 2.5f);
        A(2, 2, 2.5f);
        for (int r = 3; r <= 4; ++r)
            for (int col = 1; col <= 2; ++col)
                A(r, col, 1.0f);
        e.record.setTd(250);
        HanReportInfo report;
        HanDesignRecord result;
        // With the defaults the frame is designed.
        e.calc.Calculate(e.record, e.aux, e.set, report, result);
        // The good run comes first on the same engine, report and result. This proves that the
        // geometry is sound, and it fills the outputs, so the empty lists after the second run
        // show that old items and checks were removed.
        ASSERT_EQ(result.resultCode(), -1);
        ASSERT_TRUE(report.Passed);

        c.spoil(*e.set.SeinouKeisuu());
        e.calc.Calculate(e.record, e.aux, e.set, report, result);
        EXPECT_EQ(result.resultCode(), 1);
        EXPECT_FALSE(report.Passed);
        EXPECT_TRUE(report.Summary.startsWith(QStringLiteral("限界状態設計法の材料値または安全係数が正しくありません。\n")));
        EXPECT_FALSE(report.Calculated);
        EXPECT_EQ(e.calc.lastFault(), InputFault::LimitStateInvalid);
        EXPECT_TRUE(report.Items.empty());
        EXPECT_EQ(e.calc.lastChecks().count(), 0);
        // Unset values are finite and pass; only NaN or infinity fails. These would otherwise
        // spread into each figure worked out from the record.
        for (int i = 0; i < result.resultItemCount(); ++i) {
            EXPECT_TRUE(std::isfinite(result.resultItemDemand(i))) << i;
            EXPECT_TRUE(std::isfinite(result.resultItemLimit(i))) << i;
        }
        for (float v : {result.resultMoment(), result.resultShear(), result.resultPressure(), result.resultWidth()})
            EXPECT_TRUE(std::isfinite(v));
    }
}

// A new input set starts with the engine's performance coefficients.
TEST(HanCalcCalculate, ANewInputSetHoldsTheDefaultCoefficients)
{
    HanInputSet set;
    SeinouKeisuu defaults;
    // A SeinouKeisuu that is only constructed holds unset values, as the case above with every
    // value unset relies on. Reset is what fills in the defaults, so without it this would compare
    // against the wrong set.
    defaults.Reset();
    const SeinouKeisuu& s = *set.SeinouKeisuu();
    EXPECT_EQ(s.DesignStrength(), defaults.DesignStrength());
    EXPECT_EQ(s.YoungModulus(), defaults.YoungModulus());
    EXPECT_EQ(s.StirrupYieldStrength(), defaults.StirrupYieldStrength());
    EXPECT_EQ(s.ShearRebarStressLimit(), defaults.ShearRebarStressLimit());
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(s.GammaKeisuu()->Gamma3(i), defaults.GammaKeisuu()->Gamma3(i));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(s.GammaKeisuu()->Gamma6(i), defaults.GammaKeisuu()->Gamma6(i));
    // NewDefault is the third way to the same values, next to Reset and a new input set. All three
    // have to agree, or a design would depend on how its coefficients were made.
    EXPECT_EQ(SeinouKeisuu::NewDefault()->QualityFactor(), defaults.QualityFactor());
}

} // namespace
