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

// Sorting and row removal are exercised on a table with all 33 rows in use, where the last row is
// the edge case: no row follows it that could move up when it is dropped.
TEST(OldConvert, FullTableOfThirtyThreeRowsSortsAndCompacts)
{
    AncDesignRecord rec;
    rec.setTendonCount(33);
    // With equal groups the method decides the order. The methods run down from 53 in row 0 to 21
    // in row 32, so an ascending sort has to carry row 0's 53 to the far end.
    for (int i = 0; i < 33; ++i) {
        rec.setTendonGroup(i, 1);
        rec.setTendonMethod(i, static_cast<int16_t>(53 - i));
    }
    projectfile::SortAncRecordRows(rec);
    EXPECT_EQ(rec.tendonMethod(32), 53);
    QString list;
    // Group 9 turns the last row into one that the clean-up for a 13.001 file removes, so the
    // count falls from 33 to 32.
    rec.setTendonGroup(32, 9);
    projectfile::RemoveDeletedAnchors(projectfile::signatureOf(projectfile::FileVersion::V13001), rec, list);
    EXPECT_EQ(rec.tendonCount(), 32);
}

// Every field gets a different value derived from the row's base, so a field left out of the swap
// or crossed with another one breaks the comparison of the whole record.
TEST(OldConvert, SwappedTendonRowsExchangeEveryField)
{
    auto fill = [](AncDesignRecord& r, int32_t i, int16_t base) {
        r.setTendonGroup(i, base);
        r.setTendonMethod(i, static_cast<int16_t>(base + 1));
        r.setTendonType(i, static_cast<int16_t>(base + 2));
        r.setTendonCostValue(i, static_cast<int16_t>(base + 3));
        for (int32_t k = 0; k < 2; ++k) {
            r.setTendonValue(i, k, base + 4.5f + k);
            r.setTendonText(i, k, QStringLiteral("鋼材%1").arg(base + k));
            r.setTendonMaintenance(i, k, static_cast<int16_t>(base + 6 + k));
        }
        r.setTendonEngineValue(i, base + 0.25f); // the engine block stays with its position
    };
    AncDesignRecord r;
    fill(r, 3, 10);
    fill(r, 4, 20);
    AncDesignRecord expected;
    fill(expected, 3, 20);
    fill(expected, 4, 10);
    // The fills above gave these rows 20.25 and 10.25. They are put back to the values of their
    // positions, since a swap leaves the engine values where they were.
    expected.setTendonEngineValue(3, 10.25f);
    expected.setTendonEngineValue(4, 20.25f);
    projectfile::SwapAncRecordRows(r, 3, 4);
    EXPECT_TRUE(r == expected);
    // After the swap row 4 holds the values of base 10, so row 0 receives text 10 + 1 = 11 and
    // maintenance 10 + 6 + 1 = 17, while its engine value stays 0.
    projectfile::CopyAncRecordRow(r, 4, 0);
    EXPECT_EQ(r.tendonText(0, 1), QStringLiteral("鋼材11"));
    EXPECT_EQ(r.tendonMaintenance(0, 1), 17);
    EXPECT_FLOAT_EQ(r.tendonEngineValue(0), 0.0f);
}

// Each case sends one field through the conversion and compares the rounded result. The scale and
// the rounding depend on the field: 30 x 9.80665 = 294.2 gives 294 for qa, but 80 x 9.80665 / 100
// = 7.845 gives 7.85 for the allowable compression.
TEST(OldConvert, SiFactorTableGivesTheHandValues)
{
    using Get = float (HanDesignRecord::*)() const;
    using Set = void (HanDesignRecord::*)(float);
    struct Case {
        Get get;
        Set set;
        float in;
        float factor;
        float out;
    };
    const float f = projectfile::SiFactorValue(0);
    EXPECT_EQ(f, 9.80665f);
    EXPECT_EQ(projectfile::SiFactorValue(5), 10.0f);
    using H = HanDesignRecord;
    const Get qa = &H::qa;
    const Set setQa = &H::setQa;
    // Some fields ignore the factor passed in: takenSpans goes from 13.5 to 135 and engineValueA
    // from 1234 to 0.1234 although it is 9.80665. The last qa cases mark the limits: 999.9 is
    // converted, while 1000, zero, negative values and the unset -1E+38 stay as they are.
    for (const Case& c : {Case{&H::subgradeReaction, &H::setSubgradeReaction, 3, f, 2.9f},
                          Case{qa, setQa, 30, f, 294},
                          Case{&H::designStrength, &H::setDesignStrength, 240, f, 24},
                          Case{&H::allowableCompression, &H::setAllowableCompression, 80, f, 7.85f},
                          Case{&H::allowableShear, &H::setAllowableShear, 3.9f, f, 0.382f},
                          Case{&H::allowableBond, &H::setAllowableBond, 16, f, 1.57f},
                          Case{&H::allowableTension, &H::setAllowableTension, 1800, f, 177},
                          Case{&H::td, &H::setTd, 45.5f, f, 446.2f},
                          Case{&H::takenSpans, &H::setTakenSpans, 13.5f, f, 135},
                          Case{&H::engineValueA, &H::setEngineValueA, 1234, f, 0.1234f},
                          Case{qa, setQa, 30, 10, 300},
                          Case{&H::designStrength, &H::setDesignStrength, 240, 10, 24},
                          Case{qa, setQa, 0.1f, f, 1},
                          Case{qa, setQa, 999.9f, f, 9806},
                          Case{qa, setQa, 1000, f, 1000},
                          Case{qa, setQa, -1E+38f, f, -1E+38f},
                          Case{qa, setQa, 0, f, 0},
                          Case{qa, setQa, -5, f, -5}}) {
        // A new record for each case keeps an earlier converted value from being converted again.
        HanDesignRecord r;
        (r.*c.set)(c.in);
        projectfile::ConvertHanRecord(r, 1, 0, c.factor);
        EXPECT_FLOAT_EQ((r.*c.get)(), c.out) << c.in << " by " << c.factor;
    }
    HanDesignRecord r;
    // These two are only rescaled, by 1/10000 and 1/100, without the factor.
    r.setEngineValueA(50000);
    r.setEngineValueB(300);
    r.setEngineLength(4, 1.25f);  // metres to millimetres
    r.setGroupValue(0, 500);      // (f / 100) x 500 = 49.03, no decimals
    r.setEngineStress(1, 100);    // 9.80665 -> 9.8
    projectfile::ConvertHanRecord(r, 1, 0, f);
    EXPECT_FLOAT_EQ(r.engineValueA(), 5.0f);
    EXPECT_FLOAT_EQ(r.engineValueB(), 3.0f);
    EXPECT_FLOAT_EQ(r.engineLength(4), 1250.0f);
    EXPECT_FLOAT_EQ(r.groupValue(0), 49.0f);
    EXPECT_FLOAT_EQ(r.engineStress(1), 9.8f);
    // A direction other than 1 or a mode other than 0 changes nothing.
    HanDesignRecord same;
    same.setQa(30);
    projectfile::ConvertHanRecord(same, 0, 0, f);
    projectfile::ConvertHanRecord(same, 1, 1, f);
    EXPECT_FLOAT_EQ(same.qa(), 30.0f);
}

// Records the order of the engine calls of the SI conversion.
struct OrderLog {
    // Both logging engines append to this one list, which is what makes the order between them
    // visible.
    std::vector<std::string> calls;
};

// The entry is written before the base call and includes the unit state at that moment, so a
// record put before the switch to SI would be logged without "(SI)".
class LoggingHan : public Pavek16::FakeHanCalc {
public:
    explicit LoggingHan(OrderLog& log) : log_(log) {}
    void PutRecord(const HanDesignRecord& record) override
    {
        log_.calls.push_back(unitSI() ? "Han.PutRecord(SI)" : "Han.PutRecord");
        FakeHanCalc::PutRecord(record);
    }

private:
    // Held by reference, so the log must outlive the engine.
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
        // Set after the base call, so nothing that call writes can replace it. Row 1 receives row
        // 0 times the factor, which shows both that the factor arrived and that the result was
        // stored in the design.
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
    // Starting outside SI means the "(SI)" in the log can only come from the conversion itself.
    han->SetUnitFlag(false);
    d.HanEngine = han;
    d.AncEngine = std::make_shared<LoggingAnc>(log);
    d.UnitSystem = 0;
    d.HanInput.setQa(30);
    d.AncInput.setPr(0, 2.0f);
    // Copied beforehand to show that the conversion leaves this second anchor record alone.
    const AncDesignRecord dodome = d.DodomeAncInput;
    projectfile::ConvertToSI(d, 10.0f);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"Han.PutRecord(SI)", "Anc.SetUnitFlag(1)", "Anc.ConvertUnits"}));
    EXPECT_EQ(d.UnitSystem, 1);
    EXPECT_EQ(d.DesignModified, -1);
    EXPECT_FLOAT_EQ(d.HanInput.qa(), 300);
    EXPECT_FLOAT_EQ(d.AncInput.pr(1), 20.0f);
    EXPECT_TRUE(d.DodomeAncInput == dodome);
}

// A range whose top index is 0 counts as empty even if its bottom is set: {0, 5} is dropped, the
// ranges after it move up in their order, and the freed last place is cleared to {0, 0}.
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
        // The expected lists have three entries even where two were put in, so the place behind
        // the last kept range is checked as well.
        for (size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_EQ(d.NorimenRanges[i].TopIndex, c.out[i].first) << i;
            EXPECT_EQ(d.NorimenRanges[i].BottomIndex, c.out[i].second) << i;
        }
    }
}

} // namespace
