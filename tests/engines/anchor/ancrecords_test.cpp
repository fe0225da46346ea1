// The engine's records: the result records against images written from their field tables,
// the limits, the defaults of a new design record and the unit conversion.
#include "anchor_support.h"

#include "platform/vbfile.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

using namespace anchortest;
using Ostrel16::AncCalc;

namespace {

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(TELVOR_FIXTURE_DIR "/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The values of kekka_record.* (tests/fixtures/gen_kekka.py).
void fillKekka(KekkaRecord& k)
{
    k.setRows(3);
    k.setHorizontalSpacing(2.5f);
    k.setVerticalSpacing(2.75f);
    k.setInclination(35.0f);
    k.setTd(567.4f);
    k.setAnchorKind(QStringLiteral("永久アンカー（標準型）"));
    k.setTendonName(QStringLiteral("4S15.2"));
    k.setLsa(3.71f);
    k.setLa(6.54f);
    k.setBondLength(7.0f);
    k.setOverLimitFlag(0);
    k.setStrandCount(4);
    k.setTendonDiameter(15.2f);
    k.setAllowableForce(626.4f);
    k.setPerimeter(191.0088);
    k.setDrillDiameter(115.0);
    k.setProductName(QStringLiteral("永久アンカー（標準型）　φ15.2"));
    k.setCaptionPrefix(QStringLiteral("グラウンドアンカー工"));
    k.setAnchorMethod(QStringLiteral("永久アンカー（標準型）"));
    k.setTys(888.0);
    k.setTus(1044.0);
    k.setBondStress(0.8);
    k.setTysCoefficient(0.75);
    k.setTusCoefficient(0.6);
    k.setAnchorClass(0);
    k.setTendonNumber(3);
    k.setRankText(QStringLiteral("ランクA（常時）"));
    k.setTendonType(QStringLiteral("PC鋼より線"));
    k.setFrictionUsed(0.6f);
    k.setEffectText(QStringLiteral("引き止め効果　+　締め付け効果"));
    k.setEffectFactor(0.793068);
    k.setSafetyFactorUsed(2.5);
    k.setScaffoldArea(123.45);
    k.setStatus(7);
    k.setEntryIndex(2);
    k.setSlipAngle(25.0);
    k.setValidFlag(-1);
    k.setI16(178, 0x1234);
}

TEST(KekkaRecordImage, MemoryAndFileImagesMatchTheFieldTable)
{
    const QByteArray mem = fixture("kekka_record.mem");
    const QByteArray img = fixture("kekka_record.img");
    ASSERT_EQ(mem.size(), 180);
    ASSERT_EQ(img.size(), 146 + 170); // fixed bytes and the eight texts with their counts

    KekkaRecord k;
    EXPECT_EQ(k.memorySize(), 180);
    EXPECT_EQ(KekkaRecord::recordLayout().imageBytes(), 146);
    EXPECT_EQ(KekkaRecord::recordLayout().textCount(), 8);
    fillKekka(k);
    EXPECT_EQ(k.bytes(), mem);
    EXPECT_EQ(k.fileImage(), img);

    KekkaRecord read;
    vb::BinaryFile file(img);
    read.read(file);
    EXPECT_TRUE(read == k);
    EXPECT_EQ(read.tendonName(), QStringLiteral("4S15.2"));
    EXPECT_EQ(read.i16(178), 0x1234);
}

TEST(KekkaRecordImage, CopiesOwnTheirTexts)
{
    KekkaRecord a;
    a.setTendonName(QStringLiteral("4S15.2"));
    KekkaRecord b = a;
    b.setTendonName(QStringLiteral("ﾃﾝﾄﾞﾝなし"));
    EXPECT_EQ(a.tendonName(), QStringLiteral("4S15.2"));
}

TEST(KekkaCostRecordImage, MatchesTheFieldTable)
{
    KekkaCostRecord c;
    c.setFreeLength(12.5);
    c.setBondLength(21.0);
    c.setSectionLength(33.5);
    c.setLengthPer10m(134.0);
    c.setAnchorCost(1234567);
    c.setBodyQuantity(45.5f);
    c.setBodyCost(-1);
    c.setMaintenanceCost(vb::kUnsetAmount);
    c.setAnchorDays(3.5f);
    c.setBodyDays(-9e10f);
    c.setTotalDays(7.25f);
    EXPECT_EQ(c.bytes(), fixture("kekka_cost.mem"));
    EXPECT_EQ(c.fileImage(), fixture("kekka_cost.mem"));
}

TEST(KekkaStatusTexts, ByteForByte)
{
    const char* texts[] = {"", "Td範囲外", "計算不能", "配置不可2", "配置不可1", "ﾃﾝﾄﾞﾝなし",
                           "La範囲外", "角度OUT ", "張出不可", "許容規格なし", "配置規格なし"};
    for (int16_t code = 0; code <= 10; ++code)
        EXPECT_EQ(KekkaStatus::text(code), QString::fromUtf8(texts[code])) << code;
    EXPECT_EQ(KekkaStatus::text(11), QString());
    EXPECT_EQ(KekkaStatus::text(-1), QString());
    EXPECT_TRUE(KekkaStatus::replacesTendonName(6));
    EXPECT_FALSE(KekkaStatus::replacesTendonName(7));
}

// ---------------------------------------------------------------------------------------------

TEST(AncLimitsRecord, DefaultsMatchTheFieldTable)
{
    AncLimits l;
    EXPECT_EQ(l.memorySize(), 88);
    EXPECT_EQ(l.bytes(), fixture("anc_limits_default.mem"));
    EXPECT_FLOAT_EQ(l.bondLengthMax(), 10.0f);
    EXPECT_FLOAT_EQ(l.freeLengthMin(), 4.0f);
    EXPECT_FLOAT_EQ(l.class6LaMax(), 10.0f);
    AncLimits fromEngine;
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
    AncLimits l = engine.Limits();
    l.setBondLengthMax(12.0f);
    l.setFreeLengthMin(3.5f);
    engine.SetLimits(l);
    ASSERT_TRUE(engine.SaveLimits());

    AncCalc again;
    again.SetAppPath(dir.path() + QStringLiteral("/"));
    EXPECT_FLOAT_EQ(again.Limits().bondLengthMax(), 12.0f);
    EXPECT_FLOAT_EQ(again.Limits().freeLengthMin(), 3.5f);
    EXPECT_FLOAT_EQ(again.Limits().bondLengthMin(), 3.0f);

    AncLimits missing;
    EXPECT_FALSE(missing.load(dir.filePath(QStringLiteral("none.ini"))));
    EXPECT_FLOAT_EQ(missing.bondLengthMax(), 10.0f);
}

// A raised bond-length limit changes the engine's own over-limit finding.
TEST(AncLimitsRecord, BondLengthLimitDecidesTheFinding)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    r.setSafetyFactor(5.0f); // La 13.5 m
    runCase(*engine, r);
    EXPECT_EQ(engine->ErrorCode(), KekkaStatus::LaOutOfRange);
    AncLimits l = engine->Limits();
    l.setBondLengthMax(15.0f);
    engine->SetLimits(l);
    engine->setErrorCode(0);
    runCase(*engine, r);
    EXPECT_EQ(engine->ErrorCode(), 0);
    EXPECT_EQ(results(*engine)[0].overLimitFlag(), 0);
}

TEST(AncTendonResultRecord, MatchesTheFieldTable)
{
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
    EXPECT_FLOAT_EQ(r.prGravity(), 0.0f);
    EXPECT_FLOAT_EQ(r.prSI(), 0.0f);
    EXPECT_EQ(r.slipGradient(), vb::kUnsetSingle);
    EXPECT_FLOAT_EQ(r.horizontalSpacing(), 0.0f);
    EXPECT_EQ(r.rows(), 0);
    EXPECT_EQ(r.inclination(), vb::kUnsetSingle);
    EXPECT_EQ(r.inclinationEnd(), vb::kUnsetSingle);
    EXPECT_EQ(r.inclinationPitch(), vb::kUnsetSingle);
    EXPECT_EQ(r.drillOption(), 0);
    EXPECT_EQ(r.fixedDrillDiameter(), 0);
    EXPECT_EQ(r.tdGiven(), 0);
    EXPECT_FLOAT_EQ(r.td(), 0.0f);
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
    for (int u = 0; u < 2; ++u) {
        EXPECT_EQ(r.skinFriction(int16_t(u)), vb::kUnsetSingle);
        EXPECT_EQ(r.allowableFriction(int16_t(u)), vb::kUnsetSingle);
        EXPECT_FLOAT_EQ(r.entrySafetyFactor(int16_t(u)), 2.5f);
    }
    for (int i = 0; i < AncDesignRecord::kTendonEntries; ++i) {
        EXPECT_EQ(r.tendonMethod(i), 0);
        EXPECT_EQ(r.tendonValue(i, 0), vb::kUnsetSingle);
        EXPECT_EQ(r.tendonValue(i, 1), vb::kUnsetSingle);
        EXPECT_EQ(r.tendonMaintenance(i, 0), -1);
        EXPECT_EQ(r.tendonMaintenance(i, 1), -1);
        EXPECT_FLOAT_EQ(r.frictionIncreaseRate(i), 1.0f);
        EXPECT_TRUE(r.tendonText(i, 0).isEmpty());
    }
    EXPECT_EQ(r.conditionDrillOption(), 0);
    EXPECT_EQ(r.conditionDrillDiameter(), 0);
}

// Every byte is written: a record full of other values resets to exactly a new one.
TEST(AncResetRecord, EveryByteIsWritten)
{
    AncDesignRecord fresh;
    AncCalc().ResetRecord(fresh);

    AncDesignRecord dirty;
    for (const auto& item : AncDesignRecord::recordLayout().items()) {
        if (item.kind == rec::Member::Kind::Run)
            dirty.setRaw(item.offset, QByteArray(item.length, char(0x5A)));
        else if (item.kind == rec::Member::Kind::Text)
            dirty.setText(item.offset, QStringLiteral("残り"));
    }
    AncCalc().ResetRecord(dirty);
    EXPECT_TRUE(dirty == fresh);
    EXPECT_EQ(dirty.bytes(), fresh.bytes());
    EXPECT_EQ(dirty.fileImage(), fresh.fileImage());
}

TEST(AncConvertUnits, GravitationalValuesBecomeSI)
{
    AncDesignRecord r;
    AncCalc().ResetRecord(r);
    r.setPrGravity(30.0f);
    r.setPrSI(1.0f);
    r.setSkinFriction(0, 6.0f);
    r.setAllowableFriction(0, 2.5f); // kgf/cm²
    r.setTendonValue(0, 0, 8.0f);
    r.setTendonValue(0, 1, 99.0f);
    r.setSiteName(QStringLiteral("地区"));
    r.setTd(500.0f);

    const float factor = 9.80665f;
    AncDesignRecord out;
    AncCalc().ConvertUnits(r, factor, 0, out);
    EXPECT_NEAR(out.prSI(), 30.0 * 9.80665, 1e-3);
    EXPECT_FLOAT_EQ(out.prGravity(), 30.0f);
    EXPECT_NEAR(out.skinFriction(1), 0.588399, 1e-5);
    EXPECT_NEAR(out.allowableFriction(1), 0.245166, 1e-5);
    EXPECT_NEAR(out.tendonValue(0, 1), 0.784532, 1e-5);
    EXPECT_EQ(out.tendonValue(1, 1), vb::kUnsetSingle); // unset stays unset
    EXPECT_EQ(out.sng(1192 + 16), out.skinFriction(1));
    EXPECT_EQ(out.siteName(), QStringLiteral("地区"));
    EXPECT_FLOAT_EQ(out.td(), 500.0f); // design forces are kept in kN

    AncDesignRecord same;
    AncCalc().ConvertUnits(r, 10.0f, 1, same);
    EXPECT_TRUE(same == r);
    AncCalc().ConvertUnits(r, 10.0f, 0, same);
    EXPECT_FLOAT_EQ(same.prSI(), 300.0f);
}

} // namespace
