// The cost data files shipped in assets/AncEsty: valid, the same as their default copies,
// and complete for every combination the engine prices, at plausible prices.
#include "engines/cost/costdata.h"
#include "engines/cost/estimator.h"
#include "engines/cost/gaisancalc.h"
#include "engines/cost/gaisanengine.h"

#include "platform/appfolder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Ostrel16;

namespace {

class ShippedData : public ::testing::Test {
protected:
    void SetUp() override
    {
        appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        CostDataCache::instance().clear();
        int16_t option = 0;
        engine_.Reset(settings_, option);
        engine_.SetSettings(settings_);
        mode_.setPatternRun(1);
    }
    void TearDown() override
    {
        CostDataCache::instance().clear();
        appfolder::setAppPath({});
    }

    GaisanEngine engine_;
    GaisanSettings settings_;
    GaisanMode mode_;
    GaisanInput input_;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ShippedData, FilesAreValidAndEqualToTheirDefaults)
{
    uint8_t tanka = 0;
    uint8_t bugakari = 0;
    engine_.IsTankaFileValid(tanka);
    engine_.IsBugakariFileValid(bugakari);
    EXPECT_EQ(tanka, 1) << engine_.TankaFileProblems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(bugakari, 1) << engine_.BugakariFileProblems().join(QLatin1Char('\n')).toStdString();
    for (const char* name : {"Tanka.t160", "Bugakari.b160"}) {
        const QByteArray work = readAll(QStringLiteral(TELVOR_ASSETS_DIR "/AncEsty/") + QLatin1String(name));
        const QByteArray def = readAll(QStringLiteral(TELVOR_ASSETS_DIR "/AncEsty/Default/") + QLatin1String(name));
        EXPECT_FALSE(work.isEmpty()) << name;
        EXPECT_EQ(work, def) << name;
    }
}

TEST_F(ShippedData, EveryAnchorCombinationIsPricedPlausibly)
{
    // One anchor per 10 m with 2 m in each drilled soil code (18 m) or 1 m (9 m) or 3 m
    // (27 m): every soil class, the three drilling-length classes, the standard diameters,
    // the four load classes, both tubes, both assemblies, both anchorages, every tendon kind.
    settings_.setRelocationOn(-1);
    settings_.setRelocationLength(60.0);
    settings_.setScaffoldOn(-1);
    settings_.setPedestalOn(-1);
    mode_.setAnchorRowCount(1);
    const int steelCodes[] = {1, 8, 13, 17, 18};
    const float tds[] = {300.0f, 800.0f, 1600.0f, 2500.0f};
    int runs = 0;
    for (uint8_t tube : {0, 1})
        for (uint8_t assembly : {0, 1})
            for (int16_t anchorage : {0, 1})
                for (int16_t d : {90, 115, 135, 146, 165})
                    for (float td : tds)
                        for (float perCode : {1.0f, 2.0f, 3.0f})
                            for (int16_t steel : steelCodes) {
                                settings_.setDrillingKind(tube);
                                settings_.setAssemblyKind(assembly);
                                GaisanAncRow& r = input_.anc(1);
                                r = GaisanAncRow();
                                r.SteelCode = steel;
                                r.SteelCount = steel == 1 ? 6 : -1;
                                r.DrillDiameter = d;
                                for (int s = 2; s <= 10; ++s)
                                    r.DrillLengths[s] = perCode;
                                r.FreeLength = 9 * perCode - 6.0f;
                                r.BondLength = 6.0f;
                                r.SurplusLength = 1.0f;
                                r.Td[0] = td;
                                r.AnchorsPer10m = 1.0f;
                                r.AnchorageMethod = anchorage;
                                r.ScaffoldArea = 2.0;
                                GaisanCalc calc;
                                GaisanResult res;
                                calc.Calc(settings_, mode_, input_, 0, res);
                                ++runs;
                                ASSERT_EQ(res.MissingCount, 0) << "d " << d << " td " << td << " steel " << steel;
                                ASSERT_GT(res.AnchorDays, 0.0f);
                                // One anchor, with its share of moves and scaffolding: between
                                // 15000 and 150000 yen per drilled metre.
                                const double perMetre = res.AnchorCost / (9.0 * perCode);
                                EXPECT_GT(perMetre, 15000.0) << d << ' ' << td;
                                EXPECT_LT(perMetre, 150000.0) << d << ' ' << td;
                            }
    EXPECT_EQ(runs, 2 * 2 * 2 * 5 * 4 * 3 * 5);
}

// PC strand is priced by its diameter (500 yen per kg of strand, JIS G 3536 masses 0.432,
// 0.774 and 1.101 kg/m, with 800 yen per strand metre of sheath, spacers and coating, to 10
// yen): φ9.5 1,020 (the master's φ9.5 is the strand of 54.84 mm², 0.432 kg/m: 800 + 216 =
// 1,016), φ12.7 1,190, φ15.2 1,350 yen per strand metre. One anchor of 2 strands and a tendon
// of 12 + 6 + 1 = 19 m: 19 × 2 × 1,350 = 51,300 yen for 2S15.2, 19 × 2 × 1,190 = 45,220 yen
// for 2S12.7 (6,080 yen less), 19 × 2 × 1,020 = 38,760 yen for φ9.5 (12,540 less);
// every other line of the anchor is the same. A row that does not tell its diameter (method 11
// has no sizes) keeps the one price per strand metre, 1,350 yen, as the earlier price file had
// it for every diameter.
TEST_F(ShippedData, PcStrandIsPricedByItsDiameter)
{
    struct Case {
        const char* what;
        int16_t steelCode;
        int16_t size1;
        int32_t lessThan15_2; // yen
    };
    const Case cases[] = {
        {"2S15.2 (method 10, standard 2)", 59, 2, 0},
        {"2S12.7 (method 10, standard 1)", 59, 1, 6080},
        {"2S12.7 (method 2, standard 1)", 2, 1, 6080},
        {"2S15.2 (method 16)", 71, 1, 0},
        {"2S9.5 (method 4)", 6, 1, 12540},
        {"2 strands, diameter not told (method 11)", 61, -1, 0},
    };
    mode_.setAnchorRowCount(1);
    const auto priced = [this](int16_t steelCode, int16_t size1) {
        GaisanAncRow& r = input_.anc(1);
        r = GaisanAncRow();
        r.SteelCode = steelCode;
        r.SteelSize1 = size1;
        r.SteelCount = 2;
        r.DrillDiameter = 115;
        r.DrillLengths[8] = 18.0f;
        r.FreeLength = 12.0f;
        r.BondLength = 6.0f;
        r.SurplusLength = 1.0f;
        r.Td[0] = 300.0f;
        r.AnchorsPer10m = 1.0f;
        GaisanCalc calc;
        GaisanResult res;
        calc.Calc(settings_, mode_, input_, 0, res);
        EXPECT_EQ(res.MissingCount, 0);
        return res.AnchorCost;
    };
    const int32_t base = priced(59, 2);
    ASSERT_GT(base, 51300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(base - priced(c.steelCode, c.size1), c.lessThan15_2);
    }
    EXPECT_EQ(strandDiameter(59, 1), QStringLiteral("12.7"));
    EXPECT_EQ(strandDiameter(59, 2), QStringLiteral("15.2"));
    EXPECT_EQ(strandDiameter(59, 0), QString());
    EXPECT_EQ(strandDiameter(8, 1), QString()); // PC bar
}

TEST_F(ShippedData, EveryReactionBodyTypeAndMaintenanceArePriced)
{
    mode_.setWorkKind(1);
    mode_.setHanRowCount(1);
    GaisanHanRow& g = input_.han(1);
    g.setGroupRows(3);
    g.setRoundedRows(3);
    g.setVerticalPitch(3.0f);
    g.setHorizontalPitch(2.5f);
    g.setLength1(1.0f);
    g.setLength2(1.0f);
    g.setSectionWidth(0.3f);
    g.setSectionHeight(0.3f);
    g.setAnchorsPer10m(12.0f);
    for (int16_t t = 1; t <= 24; ++t) {
        g.setCostType(t);
        g.setCostClass(t == 2 ? int16_t(3) : int16_t(1));
        g.setCostNumber(2);
        GaisanCalc calc;
        GaisanResult res;
        calc.Calc(settings_, mode_, input_, 0, res);
        EXPECT_EQ(res.MissingCount, 0) << "type " << t;
        EXPECT_GT(res.HanCost, 0) << "type " << t;
        EXPECT_GT(res.HanDays, 0.0f) << "type " << t;
    }
    for (int16_t c = 1; c <= 6; ++c) {
        g.setCostType(2);
        g.setCostClass(c);
        GaisanCalc calc;
        GaisanResult res;
        calc.Calc(settings_, mode_, input_, 0, res);
        EXPECT_GT(res.HanCost, 0) << "class " << c;
    }

    input_.anc(1).AnchorsPer10m = 4.0f;
    mode_.setAnchorRowCount(1);
    GaisanCalc calc;
    GaisanResult res;
    calc.CalcMaintenance(settings_, mode_, input_, 0, res);
    EXPECT_EQ(res.MissingCount, 0);
    EXPECT_GT(res.MaintCost, 0);
}
