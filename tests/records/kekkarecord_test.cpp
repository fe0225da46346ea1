// The case-result records against images written by an independent generator from their
// field tables (tests/fixtures/gen_kekka.py), and the texts of the statuses.
#include "records/kekkarecord.h"
#include "platform/vbfile.h"
#include "platform/vbnum.h"

#include <QFile>

#include <gtest/gtest.h>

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

} // namespace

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
