// The engine's records: the result records against images written from their field tables,
// the limits, the defaults of a new design record and the unit conversion.
#include "anchor_support.h"

#include "platform/vbfile.h"
#include "platform/vbnum.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

using namespace anchortest;
using Ostrel16::AncCalc;

namespace {

// Returns an empty array when the file can't be opened, so a lost fixture shows as a failed
// comparison with the record's bytes and not as a passing test.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(TELVOR_FIXTURE_DIR "/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// ---------------------------------------------------------------------------------------------

TEST(AncLimitsRecord, DefaultsMatchTheFieldTable)
{
    // A record built without any setter has to carry the defaults already. The size check comes
    // first because the image comparison below covers all 88 bytes.
    AncLimits l;
    EXPECT_EQ(l.memorySize(), 88);
    EXPECT_EQ(l.bytes(), fixture("anc_limits_default.mem"));
    EXPECT_FLOAT_EQ(l.bondLengthMax(), 10.0f);
    EXPECT_FLOAT_EQ(l.freeLengthMin(), 4.0f);
    EXPECT_FLOAT_EQ(l.class6LaMax(), 10.0f);
    AncLimits fromEngine;
    // The value 1.0 differs from the default 10.0, so the equality below holds only if GetLimits
    // overwrites what the caller's record held.
    fromEngine.setBondLengthMax(1.0f);
    AncCalc().GetLimits(fromEngine);
    EXPECT_TRUE(fromEngine == l);
}

TEST(AncLimitsRecord, KeptInTheProgramFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AncCalc engine;
    engine.SetAppPath(dir.path());
    // Limits are edited as a copy: changing l does nothing to the engine until SetLimits hands it
    // back, and nothing reaches the folder until SaveLimits.
    AncLimits l = engine.Limits();
    l.setBondLengthMax(12.0f);
    l.setFreeLengthMin(3.5f);
    engine.SetLimits(l);
    ASSERT_TRUE(engine.SaveLimits());

    AncCalc again;
    // The same folder with a trailing slash must lead to the same stored limits, so both spellings
    // of the path are used across the save and the read.
    again.SetAppPath(dir.path() + QStringLiteral("/"));
    EXPECT_FLOAT_EQ(again.Limits().bondLengthMax(), 12.0f);
    EXPECT_FLOAT_EQ(again.Limits().freeLengthMin(), 3.5f);
    // This limit was not touched before the save, and reads back as its default 3.0.
    EXPECT_FLOAT_EQ(again.Limits().bondLengthMin(), 3.0f);

    AncLimits missing;
    // A failed load reports false and leaves the record with its defaults, so a caller that
    // ignores the result still has usable limits.
    EXPECT_FALSE(missing.load(dir.filePath(QStringLiteral("none.ini"))));
    EXPECT_FLOAT_EQ(missing.bondLengthMax(), 10.0f);
}

// Two programs on one program folder, each with the limits it read, each changing another limit
// and saving: the file keeps both changes (each program writes only what it changed, over what
// the file holds then), and a limit changed back to what was read is not written over the other
// program's value.
TEST(AncLimitsRecord, TwoProgramsOnOneFolderKeepWhatEachChose)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AncCalc first, second;
    first.SetAppPath(dir.path());
    // Both engines get their folder before either saves, so neither starts from the other's
    // change.
    second.SetAppPath(dir.path());

    AncLimits a = first.Limits();
    a.setBondLengthMax(12.0f);
    first.SetLimits(a);
    ASSERT_TRUE(first.SaveLimits());

    AncLimits b = second.Limits();
    b.setFreeLengthMin(3.5f);
    second.SetLimits(b);
    ASSERT_TRUE(second.SaveLimits());

    AncCalc reader;
    reader.SetAppPath(dir.path());
    EXPECT_FLOAT_EQ(reader.Limits().bondLengthMax(), 12.0f);
    EXPECT_FLOAT_EQ(reader.Limits().freeLengthMin(), 3.5f);

    // The first program changes another limit: its earlier change stays written, the second
    // program's value is not taken back to what the first read.
    a.setBondLengthMin(2.5f);
    // The record a was taken before the second program saved, so it still holds the old free
    // length of 4.0. Saving must write the new 2.5 without putting that 4.0 over the stored 3.5.
    first.SetLimits(a);
    ASSERT_TRUE(first.SaveLimits());
    AncCalc again;
    again.SetAppPath(dir.path());
    EXPECT_FLOAT_EQ(again.Limits().bondLengthMax(), 12.0f);
    EXPECT_FLOAT_EQ(again.Limits().bondLengthMin(), 2.5f);
    EXPECT_FLOAT_EQ(again.Limits().freeLengthMin(), 3.5f);
}

// A raised bond-length limit changes the engine's own over-limit finding.
TEST(AncLimitsRecord, BondLengthLimitDecidesTheFinding)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    r.setSafetyFactor(5.0f); // La 13.5 m
    // With the default maximum of 10 m the calculated 13.5 m is too long. Raising the maximum to
    // 15 m, with the same input record, must remove the finding.
    runCase(*engine, r);
    EXPECT_EQ(engine->ErrorCode(), KekkaStatus::LaOutOfRange);
    AncLimits l = engine->Limits();
    l.setBondLengthMax(15.0f);
    engine->SetLimits(l);
    // The code of the first run is cleared by hand, so the zero checked below can't be confused
    // with a leftover and a non-zero value must come from the second run.
    engine->setErrorCode(0);
    runCase(*engine, r);
    EXPECT_EQ(engine->ErrorCode(), 0);
    EXPECT_EQ(results(*engine)[0].overLimitFlag(), 0);
}

TEST(AncTendonResultRecord, MatchesTheFieldTable)
{
    // The setters fill the record and the whole image is then compared with the stored one, so a
    // field at a wrong offset or of a wrong width shows up even where its own getter would read
    // back correctly.
    AncTendonResult t;
    EXPECT_EQ(t.memorySize(), 128);
    t.setStandardPosition(2);
    t.setNamePosition(4);
    t.setRows(3);
    t.setSpacing(2.5f);
    t.setSteelCode(1);
    t.setMethodCode(10);
    t.setStandardCode(1);
    t.setTendonNumber(3);
    t.setBondLength(7.0f);
    t.setTd(0, 567.4f);
    t.setTd(1, 567.4f);
    t.setDrillDiameter(115);
    t.setRestraintSetting(1);
    t.setTdChoice(0);
    t.setSurplusLength(1000.0f);
    t.setPlateSide(250);
    t.setPlateThickness(22.0f);
    t.setCouplerMan(140.0f);
    t.setCouplerRng(50.0f);
    t.setCouplerFix(1000.0f);
    t.setExtensionKits(2);
    t.setCoreClosureLength(1.5f);
    t.setBearingBodies(3.0f);
    t.setReinjectionHoses(2.0f);
    t.setInspectionInterval(1);
    t.setLiftOffShare(2);
    t.setWedgeTipLength(0.2f);
    t.setWedgeRestraintLength(0.25f);
    EXPECT_EQ(t.bytes(), fixture("anc_tendon_result.mem"));
}

// ---------------------------------------------------------------------------------------------

TEST(AncResetRecord, DefaultsOfANewDesign)
{
    AncDesignRecord r;
    AncCalc().ResetRecord(r);
    EXPECT_EQ(r.designKind(), 0);
    EXPECT_EQ(r.designStandard(), 0);
    EXPECT_FLOAT_EQ(r.pr(0), 0.0f);
    EXPECT_FLOAT_EQ(r.pr(1), 0.0f);
    // Unset numbers are compared exactly, since the mark for "not entered" is a fixed value and
    // not a calculated one. It is distinct from 0: the slip gradient starts unset while the
    // horizontal spacing starts at zero.
    EXPECT_EQ(r.slipGradient(), vb::kUnsetSingle);
    EXPECT_FLOAT_EQ(r.horizontalSpacing(), 0.0f);
    EXPECT_EQ(r.rows(), 0);
    EXPECT_EQ(r.inclination(), vb::kUnsetSingle);
    EXPECT_EQ(r.inclinationEnd(), vb::kUnsetSingle);
    EXPECT_EQ(r.inclinationPitch(), vb::kUnsetSingle);
    EXPECT_EQ(r.drillOption(), 0);
    EXPECT_EQ(r.fixedDrillDiameter(), 0);
    EXPECT_EQ(r.tdSiteiFlag(), 0);
    EXPECT_FLOAT_EQ(r.tdSitei(), 0.0f);
    EXPECT_EQ(r.tdLimitFlag(), 0);
    EXPECT_EQ(r.verticalGiven(), 0);
    EXPECT_DOUBLE_EQ(r.verticalSpacing(), 0.0);
    EXPECT_FLOAT_EQ(r.plannedSafetyFactor(), 1.2f);
    EXPECT_EQ(r.formulaKind(), 1);
    EXPECT_EQ(r.pullEffect(), 1);
    EXPECT_EQ(r.tighteningEffect(), 0);
    EXPECT_EQ(r.frictionKind(), 0);
    EXPECT_EQ(r.tanPhi(), vb::kUnsetSingle);
    EXPECT_EQ(r.tendonCount(), 0);
    EXPECT_EQ(r.anchorRank(), AncDesignRecord::kRankANormal);
    // The index u selects the unit system of a value: 0 holds the gravitational figure and 1 the
    // SI one, as the conversion test below shows. Both start unset.
    for (int u = 0; u < 2; ++u) {
        EXPECT_EQ(r.skinFriction(int16_t(u)), vb::kUnsetSingle);
        EXPECT_EQ(r.allowableFriction(int16_t(u)), vb::kUnsetSingle);
        EXPECT_FLOAT_EQ(r.entrySafetyFactor(int16_t(u)), 2.5f);
    }
    for (int i = 0; i < AncDesignRecord::kTendonEntries; ++i) {
        EXPECT_EQ(r.tendonMethod(i), 0);
        EXPECT_EQ(r.tendonValue(i, 0), vb::kUnsetSingle);
        EXPECT_EQ(r.tendonValue(i, 1), vb::kUnsetSingle);
        // The maintenance entries are marked with -1 and not with the unset single used for the
        // tendon values beside them.
        EXPECT_EQ(r.tendonMaintenance(i, 0), -1);
        EXPECT_EQ(r.tendonMaintenance(i, 1), -1);
        EXPECT_FLOAT_EQ(r.frictionIncreaseRate(i), 1.0f);
        EXPECT_TRUE(r.tendonText(i, 0).isEmpty());
    }
    EXPECT_EQ(r.sakukoukeiType(), 0);
    EXPECT_EQ(r.sakukoukeiValue(), 0);
}

// Every byte is written: a record full of other values resets to exactly a new one.
TEST(AncResetRecord, EveryByteIsWritten)
{
    AncDesignRecord fresh;
    AncCalc().ResetRecord(fresh);

    AncDesignRecord dirty;
    // The filler differs from the defaults and the text is not empty, so a field that ResetRecord
    // passes over keeps a visible remnant.
    testsupport::fillEveryStoredByte(dirty, char(0x5A), QStringLiteral("残り"));
    AncCalc().ResetRecord(dirty);
    EXPECT_TRUE(dirty == fresh);
    // Equality, memory image and file image are compared separately, because a remnant could show
    // in one of the stored forms and not in another.
    EXPECT_EQ(dirty.bytes(), fresh.bytes());
    EXPECT_EQ(dirty.fileImage(), fresh.fileImage());
}

TEST(AncConvertUnits, GravitationalValuesBecomeSI)
{
    AncDesignRecord r;
    AncCalc().ResetRecord(r);
    // Index 0 is the source and index 1 the target. The targets 1.0 here and 99.0 below are there
    // to be overwritten, which shows that old SI values do not survive a conversion.
    r.setPr(0, 30.0f);
    r.setPr(1, 1.0f);
    r.setSkinFriction(0, 6.0f);
    r.setAllowableFriction(0, 2.5f); // kgf/cm²
    r.setTendonValue(0, 0, 8.0f);
    r.setTendonValue(0, 1, 99.0f);
    r.setSiteName(QStringLiteral("地区"));
    r.setTdSitei(500.0f);

    const float factor = 9.80665f;
    AncDesignRecord out;
    AncCalc().ConvertUnits(r, factor, 0, out);
    // The force is multiplied by the factor alone: 30 × 9.80665 = 294.1995.
    EXPECT_NEAR(out.pr(1), 30.0 * 9.80665, 1e-3);
    EXPECT_FLOAT_EQ(out.pr(0), 30.0f);
    // Stresses are also divided by 100, from kgf/cm² to N/mm²: 6 × 9.80665 / 100 = 0.588399. The
    // two values below follow the same rule, 2.5 giving 0.245166 and 8 giving 0.784532.
    EXPECT_NEAR(out.skinFriction(1), 0.588399, 1e-5);
    EXPECT_NEAR(out.allowableFriction(1), 0.245166, 1e-5);
    EXPECT_NEAR(out.tendonValue(0, 1), 0.784532, 1e-5);
    EXPECT_EQ(out.tendonValue(1, 1), vb::kUnsetSingle); // unset stays unset
    EXPECT_EQ(out.siteName(), QStringLiteral("地区"));
    EXPECT_FLOAT_EQ(out.tdSitei(), 500.0f); // design forces are kept in kN

    AncDesignRecord same;
    // With 1 as the third argument the record comes out as it went in, and the factor 10 has no
    // effect.
    AncCalc().ConvertUnits(r, 10.0f, 1, same);
    EXPECT_TRUE(same == r);
    // With 0 the same call converts, and the output record is reused: its earlier 1.0 becomes 30 ×
    // 10 = 300.
    AncCalc().ConvertUnits(r, 10.0f, 0, same);
    EXPECT_FLOAT_EQ(same.pr(1), 300.0f);
}

} // namespace
