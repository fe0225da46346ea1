// The conversion steps of the older engine records and the SI conversion against values
// worked out by hand from their tables.
#include "old_support.h"

#include "projectfile/oldversions.h"
#include "projectfile/siconv.h"
#include "projectfile/signatures.h"
#include "projectfile/upgrades.h"
#include "records/oldlayouts.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace pftest;
using rec::RecordImage;

TEST(OldConvert, AnchorStepsCarryFieldsToTheirNewOffsets)
{
    // 2480 -> 2492: 52..83 four bytes further, 84..935 eight further, records 0..N eight further.
    RecordImage r(oldrec::ancLayout2480());
    r.setText(4, QStringLiteral("現場"));
    r.setSng(68, 2.5f);      // -> 72
    r.setU8(84, 9);          // -> 92
    r.setI16(892, 1);        // row count -> 900
    r.setSng(936 + 8, 3.0f); // record 0 -> 944 + 8
    r.setSng(936 + 44 + 8, 4.0f); // record 1 (N) -> copied
    r.setSng(936 + 88 + 8, 5.0f); // record 2 (N + 1) -> not copied
    r.setI16(2444, 7);       // -> 2456
    const RecordImage out = oldrec::AncRecFromV603(r);
    EXPECT_EQ(out.text(4), QStringLiteral("現場"));
    EXPECT_EQ(out.sng(72), 2.5f);
    EXPECT_EQ(out.u8(92), 9);
    EXPECT_EQ(out.i16(900), 1);
    EXPECT_EQ(out.sng(944 + 8), 3.0f);
    EXPECT_EQ(out.sng(944 + 44 + 8), 4.0f);
    EXPECT_EQ(out.sng(944 + 88 + 8), 0.0f);
    EXPECT_EQ(out.i16(2456), 7);
    EXPECT_EQ(out.i16(52), 0); // new
    EXPECT_EQ(r.sng(68), 2.5f); // the source is unchanged
}

TEST(OldConvert, Step11SetsEveryRowsNewIntegersAndStep13DropsTheByteAndValue)
{
    RecordImage r(oldrec::ancLayout2772());
    r.setU8(0, 5);                // dropped
    r.setText(4, QStringLiteral("a")); // -> 0
    r.setI16(124 + 24, 3);        // row 1 AncGroup -> 120 + 32
    r.setText(124 + 24 + 16, QStringLiteral("名"));
    const RecordImage out = oldrec::AncRecFromV11(r);
    EXPECT_EQ(out.text(0), QStringLiteral("a"));
    EXPECT_EQ(out.i16(120 + 32), 3);
    EXPECT_EQ(out.text(120 + 32 + 16), QStringLiteral("名"));
    for (int i : {0, 5, 32})
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out.i16(120 + 32 * i + 24 + 2 * k), -1);

    RecordImage v13(oldrec::ancLayout3212());
    v13.setI16(1176, 0);
    v13.setSng(1220 + 48, 6.0f);
    v13.setU8(1220 + 52, 9);
    v13.setSng(1220 + 56, 7.0f);
    v13.setI16(3200, 4);
    const AncDesignRecord cur = oldrec::AncRecFromV13(v13);
    EXPECT_EQ(cur.sng(1232 + 48), 6.0f);
    EXPECT_EQ(cur.u8(1232 + 52), 0);
    EXPECT_EQ(cur.sng(1232 + 56), 0.0f);
    EXPECT_EQ(cur.i16(3212), 4);
}

TEST(OldConvert, FullTableOfThirtyThreeRowsStaysInsideTheRecords)
{
    // N = 33 (and beyond) copies the records 0 to 32, never past the last.
    for (int16_t n : {int16_t(33), int16_t(40), int16_t(-1)}) {
        RecordImage r(oldrec::ancLayout2492());
        r.setI16(900, n);
        r.setSng(944 + 44 * 32, 8.0f);
        const RecordImage out = oldrec::AncRecFromV8(r);
        EXPECT_EQ(out.sng(944 + 52 * 32), n < 0 ? 0.0f : 8.0f);
    }
    RecordImage v3(oldrec::ancLayout756());
    v3.setI16(628, 33);
    v3.setI16(100 + 16 * 32, 1);
    v3.setI16(100 + 16 * 32 + 2, 7);
    v3.setSng(668, 2.0f);
    EXPECT_EQ(oldrec::AncRecFromV3(v3).sng(936 + 44 * 32), 2.0f);

    AncDesignRecord rec;
    rec.setTendonCount(33);
    for (int i = 0; i < 33; ++i) {
        rec.setTendonGroup(i, 1);
        rec.setTendonMethod(i, static_cast<int16_t>(53 - i));
    }
    projectfile::SortAncRecordRows(rec);
    EXPECT_EQ(rec.tendonMethod(32), 53);
    QString list;
    rec.setTendonGroup(32, 9);
    projectfile::RemoveDeletedAnchors(projectfile::signatureOf(projectfile::FileVersion::V13001), rec, list);
    EXPECT_EQ(rec.tendonCount(), 32);
}

TEST(OldConvert, ReactionBodyStepsAndTheThousandfold)
{
    RecordImage v4(oldrec::hanLayout1200());
    v4.setText(28, QStringLiteral("材")); // -> String 36
    v4.setSng(96, 150.0f);                // -> 108
    v4.setSng(848, 1.0f);                 // -> 900 and again 908
    v4.setSng(852, 2.0f);
    v4.setSng(856, 3.0f);                 // dropped
    v4.setSng(752, 0.25f);
    v4.setSng(756, 0.0f);
    const HanDesignRecord out = oldrec::HanRecFromV4(v4);
    EXPECT_EQ(out.text(36), QStringLiteral("材"));
    EXPECT_EQ(out.sng(108), 150.0f);
    EXPECT_EQ(out.sng(900), 1.0f);
    EXPECT_EQ(out.sng(908), 1.0f);
    EXPECT_EQ(out.sng(912), 2.0f);
    EXPECT_EQ(out.sng(788), 250.0f);
    EXPECT_EQ(out.sng(792), 0.0f);

    struct Case {
        float in;
        float out;
    };
    for (const Case& c : {Case{0.25f, 250.0f}, Case{0.0f, 0.0f}, Case{-1E+38f, -1E+38f}, Case{1E+36f, -1E+38f},
                          Case{std::numeric_limits<float>::quiet_NaN(), -1E+38f}})
        EXPECT_EQ(oldrec::thousandfold(c.in), c.out) << c.in;

    RecordImage v8002(oldrec::hanLayout8002());
    v8002.setI16(404, 5);
    v8002.setSng(1128, 3.5f);
    const HanDesignRecord h = oldrec::HanRecFromV8002(v8002);
    EXPECT_EQ(h.i16(404), -1);
    EXPECT_EQ(h.i16(406), 5);
    EXPECT_EQ(h.i16(1174), -1);
    EXPECT_EQ(h.sng(1176), 3.5f);
}

TEST(OldConvert, SiFactorTableGivesTheHandValues)
{
    struct Case {
        int32_t offset;
        float in;
        float factor;
        float out;
    };
    const float f = projectfile::SiFactorValue(0);
    EXPECT_EQ(f, 9.80665f);
    EXPECT_EQ(projectfile::SiFactorValue(5), 10.0f);
    for (const Case& c : {Case{96, 3, f, 2.9f}, Case{108, 30, f, 294}, Case{136, 240, f, 24}, Case{140, 80, f, 7.85f},
                          Case{144, 3.9f, f, 0.382f}, Case{152, 16, f, 1.57f}, Case{156, 1800, f, 177},
                          Case{204, 45.5f, f, 446.2f}, Case{356, 13.5f, f, 135}, Case{116, 1234, f, 0.1234f},
                          Case{108, 30, 10, 300}, Case{136, 240, 10, 24}, Case{108, 0.1f, f, 1},
                          Case{108, 999.9f, f, 9806}, Case{108, 1000, f, 1000}, Case{108, -1E+38f, f, -1E+38f},
                          Case{108, 0, f, 0}, Case{108, -5, f, -5}}) {
        HanDesignRecord r;
        r.setSng(c.offset, c.in);
        projectfile::ConvertHanRecord(r, 1, 0, c.factor);
        EXPECT_FLOAT_EQ(r.sng(c.offset), c.out) << c.offset << " " << c.in;
    }
    HanDesignRecord r;
    r.setSng(116, 50000);
    r.setSng(120, 300);
    projectfile::ConvertHanRecord(r, 1, 0, f);
    EXPECT_FLOAT_EQ(r.sng(116), 5.0f);
    EXPECT_FLOAT_EQ(r.sng(120), 3.0f);
}

// Records the order of the engine calls of the SI conversion.
struct OrderLog {
    std::vector<std::string> calls;
};

class LoggingHan : public Pavek16::FakeHanCalc {
public:
    explicit LoggingHan(OrderLog& log) : log_(log) {}
    void PutRecord(const HanDesignRecord& record) override
    {
        log_.calls.push_back(unitSI() ? "Han.PutRecord(SI)" : "Han.PutRecord");
        FakeHanCalc::PutRecord(record);
    }

private:
    OrderLog& log_;
};

class LoggingAnc : public Ostrel16::FakeAncCalc {
public:
    explicit LoggingAnc(OrderLog& log) : log_(log) {}
    void SetUnitFlag(int16_t unit) override
    {
        log_.calls.push_back("Anc.SetUnitFlag(" + std::to_string(unit) + ")");
        FakeAncCalc::SetUnitFlag(unit);
    }
    void ConvertUnits(const AncDesignRecord& record, float factor, int16_t mode, AncDesignRecord& result) override
    {
        log_.calls.push_back("Anc.ConvertUnits");
        FakeAncCalc::ConvertUnits(record, factor, mode, result);
        result.setPr(1, record.pr(0) * factor);
    }

private:
    OrderLog& log_;
};

TEST(OldConvert, SiConversionCallsTheEnginesInOrder)
{
    OrderLog log;
    Design d;
    auto han = std::make_shared<LoggingHan>(log);
    han->SetUnitFlag(false);
    d.HanEngine = han;
    d.AncEngine = std::make_shared<LoggingAnc>(log);
    d.UnitSystem = 0;
    d.HanInput.setSng(108, 30);
    d.AncInput.setPr(0, 2.0f);
    const AncDesignRecord dodome = d.DodomeAncInput;
    projectfile::ConvertToSI(d, 10.0f);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"Han.PutRecord(SI)", "Anc.SetUnitFlag(1)", "Anc.ConvertUnits"}));
    EXPECT_EQ(d.UnitSystem, 1);
    EXPECT_EQ(d.DesignModified, -1);
    EXPECT_FLOAT_EQ(d.HanInput.sng(108), 300);
    EXPECT_FLOAT_EQ(d.AncInput.pr(1), 20.0f);
    EXPECT_TRUE(d.DodomeAncInput == dodome);
}

TEST(OldConvert, SlopeRangesCloseUp)
{
    struct Case {
        std::vector<std::pair<int16_t, int16_t>> in;
        std::vector<std::pair<int16_t, int16_t>> out;
    };
    for (const Case& c : {Case{{{1, 5}, {0, 0}, {6, 9}}, {{1, 5}, {6, 9}, {0, 0}}},
                          Case{{{1, 5}, {6, 9}}, {{1, 5}, {6, 9}, {0, 0}}},
                          Case{{{0, 5}, {6, 9}, {10, 12}}, {{6, 9}, {10, 12}, {0, 0}}}}) {
        Design d;
        for (size_t i = 0; i < c.in.size(); ++i) {
            d.NorimenRanges[i].TopIndex = c.in[i].first;
            d.NorimenRanges[i].BottomIndex = c.in[i].second;
            d.NorimenRanges[i].Memo = QString::number(i);
        }
        projectfile::CompactSlopeRanges(d);
        for (size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_EQ(d.NorimenRanges[i].TopIndex, c.out[i].first) << i;
            EXPECT_EQ(d.NorimenRanges[i].BottomIndex, c.out[i].second) << i;
        }
    }
}

} // namespace
