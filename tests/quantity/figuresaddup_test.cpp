// The figures of the quantity report add up as printed: every quantity comes from the lengths
// as the sheets show them, a list table's line is the sheet's printed figure times the count,
// and every total is the sum of the printed lines beside it, in double (a Single holds a total
// above 8,192 only to about 0.001). Through the real cost engine and the shipped productivity
// file (A.CEMENT 1,220 kg/m³); the figures by hand are worked in docs/engineering.md.
#include "buildrig.h"

#include "data/suuryoujyouken.h"
#include "engines/cost/costdata.h"
#include "engines/cost/gaisanengine.h"
#include "platform/appfolder.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <iostream>
#include <random>

using namespace buildrig;

namespace {

// The rig on the real cost engine with the shipped cost files, the drilling diameter φ mm.
struct FiguresRig : Rig {
    explicit FiguresRig(int fai = 115)
    {
        appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        Ostrel16::CostDataCache::instance().clear();
        d.NewGaisanCalc = nullptr; // the engine's own object
        int16_t option = 0;
        Ostrel16::GaisanEngine().Reset(d.CostSettings, option);
        f.WorkJyouken->setFai(fai);
        f.box(Box::Sakukoukei) = QString::number(fai);
    }
    ~FiguresRig()
    {
        appfolder::setAppPath({});
        Ostrel16::CostDataCache::instance().clear();
    }
};

// The line of a table of the kind `what` (the first), or none.
std::shared_ptr<const QtyTables::Row> lineOf(const QtyTables::Table& t, const QString& what)
{
    for (int r = 1; r <= t.Count(); ++r)
        if (t.Item(r)->Syubetu == what)
            return t.Item(r);
    return nullptr;
}

QString textOf(const QtyTables::Table& t, const QString& what)
{
    const auto row = lineOf(t, what);
    return row ? row->SuuryouText : QStringLiteral("(no line)");
}

const QString kCement = QStringLiteral("グラウト材(セメント)");
const QString kGrout = QStringLiteral("グラウト注入打設");

} // namespace

// By hand (φ 115 mm, 1,220 kg/m³, K 2.2, 10 anchors a type but the last):
//   A 3.6 + 11.1 = 14.7 m: π/4 · 0.115² · 14.7 · 1220 = 186.278498 → 186.278 (the Singles'
//     14.7000003 m gave 186.279); 10 anchors 1862.780;
//   B 5.3 + 7.1 = 12.4 m: 157.133 → 1571.330;   C 9.8 m: 124.186 → 1241.860;
//   D 17.3 m, 40 anchors: 219.226 → 8769.040;
//   the aggregate 1862.780 + 1571.330 + 1241.860 + 8769.040 = 13445.010.
//   Grout V = 0.115² · π/4 · ΣL · 3.2: 0.49, 0.41, 0.33, 0.58 m³; lists 4.90, 4.10, 3.30,
//   23.20; the aggregate 35.50. Drilling: class 1 36.0 + 53.0 = 89.0, class 2 98.0, class 4
//   111.0 + 71.0 = 182.0, class 5 692.0; ΣL 1061.0 m.
TEST(QuantityFigures, CementGroutAndDrillingByHand)
{
    FiguresRig rig;
    rig.addType(QStringLiteral("A"), 10, 0.3, {3.6, U, U, 11.1, U});
    rig.addType(QStringLiteral("B"), 10, 0.3, {5.3, U, U, 7.1, U});
    rig.addType(QStringLiteral("C"), 10, 0.3, {U, 9.8, U, U, U});
    rig.addType(QStringLiteral("D"), 40, 0.3, {U, U, U, U, 17.3});
    ASSERT_TRUE(rig.build());
    EXPECT_TRUE(rig.messages.calls().empty());
    const auto& rep = rig.d.SuuryouReport;
    const char* sheetCement[] = {"186.278", "157.133", "124.186", "219.226"};
    const char* listCement[] = {"1862.780", "1571.330", "1241.860", "8769.040"};
    const char* sheetGrout[] = {"0.49", "0.41", "0.33", "0.58"};
    const char* listGrout[] = {"4.90", "4.10", "3.30", "23.20"};
    const char* sumL[] = {"ΣL=14.7m", "ΣL=12.4m", "ΣL=9.8m", "ΣL=17.3m"};
    for (int j = 1; j <= 4; ++j) {
        SCOPED_TRACE(j);
        const auto& sheet = *rep.KeisanHyouList->Item(j);
        EXPECT_EQ(textOf(sheet, kCement), QString::fromLatin1(sheetCement[j - 1]));
        EXPECT_EQ(lineOf(sheet, kCement)->Suuryou, QString::fromLatin1(sheetCement[j - 1]).toDouble());
        EXPECT_EQ(textOf(sheet, kGrout), QString::fromLatin1(sheetGrout[j - 1]));
        EXPECT_EQ(sheet.Item(1)->Bikou, QString::fromUtf8(sumL[j - 1]));
        const auto& list = *rep.IchiranHyouList->Item(j);
        EXPECT_EQ(textOf(list, kCement), QString::fromLatin1(listCement[j - 1]));
        EXPECT_EQ(textOf(list, kGrout), QString::fromLatin1(listGrout[j - 1]));
    }
    const auto& agg = *rep.SyuukeiHyou;
    EXPECT_EQ(textOf(agg, kCement), QStringLiteral("13445.010"));
    EXPECT_EQ(lineOf(agg, kCement)->Suuryou, 13445.01);
    EXPECT_EQ(textOf(agg, kGrout), QStringLiteral("35.50"));
    const char* drilling[] = {"89.0", "98.0", "－", "182.0", "692.0"};
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(agg.Item(k)->SuuryouText, QString::fromUtf8(drilling[k - 1])) << "class " << k;
    EXPECT_EQ(agg.Item(1)->Bikou, QStringLiteral("ΣL=1061.0m"));
    expectPrintedTotalsAddUp(rig.d);
}

// A length that the conditions hold with more decimals than the sheet shows is taken as shown
// (0.1 m) for every figure: 3.64 + 11.06 m shows 3.6 and 11.1, ΣL 14.7, cement 186.278, and
// the engine's row holds the shown lengths.
TEST(QuantityFigures, LengthsAreTakenAsTheSheetShowsThem)
{
    FiguresRig rig;
    rig.addType(QStringLiteral("A"), 10, 0.3, {3.64, U, U, 11.06, U});
    ASSERT_TRUE(rig.build());
    const auto& sheet = *rig.d.SuuryouReport.KeisanHyouList->Item(1);
    EXPECT_EQ(sheet.Item(1)->SuuryouText, QStringLiteral("3.6"));
    EXPECT_EQ(sheet.Item(4)->SuuryouText, QStringLiteral("11.1"));
    EXPECT_EQ(sheet.Item(1)->Bikou, QStringLiteral("ΣL=14.7m"));
    EXPECT_EQ(textOf(sheet, kCement), QStringLiteral("186.278"));
    const Ostrel16::GaisanAncRow& row = rig.d.GaisanInput.anc(1);
    EXPECT_EQ(row.DrillLengths[2], 3.6f);
    EXPECT_EQ(row.DrillLengths[8], 11.1f);
    EXPECT_EQ(row.FreeLength, static_cast<float>(15.0 - 3.0)); // anchor length 14.7 + 0.3, La 3.0
    expectPrintedTotalsAddUp(rig.d);
}

// Many jobs of many types, lengths and counts (a seeded table: 1 to 12 types, 1 to 999
// anchors, lengths of 0.1 to 30 m in one to five classes, some with more decimals than shown,
// φ 90 to 165 mm, with and without machine moves): every printed total equals the sum of its
// printed lines, every sheet's cement is π/4 · φ² · ΣL · 1220 of its printed ΣL, and the
// list's moves add up to the job's. Aggregates above 8,192 kg are among them.
TEST(QuantityFigures, EveryPrintedTotalIsTheSumOfItsPrintedLines)
{
    std::mt19937 gen(7104);
    const int fais[] = {90, 115, 135, 146, 165};
    int builds = 0, figures = 0, above8192 = 0, cementChecked = 0;
    for (int run = 0; run < 160; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int fai = fais[gen() % 5];
        FiguresRig rig(fai);
        const float loss = static_cast<float>(gen() % 31) / 10.0f;
        rig.f.WorkJyouken->setLossRitu(loss);
        rig.f.box(Box::Loss) = QString::number(loss);
        const int types = 1 + static_cast<int>(gen() % 12);
        for (int t = 1; t <= types; ++t) {
            std::array<double, 5> lengths{U, U, U, U, U};
            const int classes = 1 + static_cast<int>(gen() % 5);
            for (int c = 0; c < classes; ++c) {
                const int k = static_cast<int>(gen() % 5);
                const double tenths = 1 + gen() % 300;
                // One length in four with hundredths or thousandths the sheet does not show.
                const double extra = gen() % 4 == 0 ? static_cast<double>(gen() % 99) / 1000.0 : 0.0;
                lengths[static_cast<size_t>(k)] = tenths / 10.0 + extra;
            }
            // Counts from a few anchors to hundreds of one type.
            const int16_t count = static_cast<int16_t>(gen() % 6 == 0 ? 1 + gen() % 999 : 1 + gen() % 20);
            rig.addType(QStringLiteral("T%1").arg(t), count, 0.1 * static_cast<double>(1 + gen() % 5), lengths);
        }
        if (gen() % 2 == 0)
            rig.setMoves(static_cast<float>(1 + gen() % 7));
        ASSERT_TRUE(rig.build());
        ASSERT_TRUE(rig.messages.calls().empty());
        ++builds;
        figures += expectPrintedTotalsAddUp(rig.d);

        const auto& rep = rig.d.SuuryouReport;
        for (int j = 1; j <= rep.KeisanHyouList->Count(); ++j) {
            const auto& sheet = *rep.KeisanHyouList->Item(j);
            const QString b = sheet.Item(1)->Bikou;
            const double sumL = b.mid(3, b.size() - 4).toDouble();
            const double cement = std::numbers::pi / 4.0 * (fai / 1000.0) * (fai / 1000.0) * sumL * 1220.0;
            EXPECT_EQ(textOf(sheet, kCement), vb::Format(cement, QStringLiteral("0.000"))) << sheet.Title.toStdString();
            ++cementChecked;
        }
        const auto agg = lineOf(*rep.SyuukeiHyou, kCement);
        ASSERT_TRUE(agg);
        above8192 += agg->Suuryou > 8192.0 ? 1 : 0;

        // The machine moves: the aggregate shows the job's M, a sheet M / N and a list table
        // M / N × n of its type, each to 0.01.
        if (const auto moves = lineOf(*rep.SyuukeiHyou, QStringLiteral("ボーリングマシン移設"))) {
            double anchors = 0;
            for (int t = 1; t <= rig.f.WorkJyouken->AnctyouList()->count(); ++t)
                anchors += rig.f.WorkJyouken->AnctyouList()->item(t)->AncHonsuu();
            const double m = rig.f.WorkJyouken->Isetu();
            EXPECT_EQ(moves->SuuryouText, vb::Format(m, QStringLiteral("0.00")));
            for (int t = 1; t <= rep.IchiranHyouList->Count(); ++t) {
                const double n = rig.f.WorkJyouken->AnctyouList()->item(t)->AncHonsuu();
                EXPECT_EQ(textOf(*rep.IchiranHyouList->Item(t), QStringLiteral("ボーリングマシン移設")),
                          vb::Format(m / anchors * n, QStringLiteral("0.00")));
                EXPECT_EQ(textOf(*rep.KeisanHyouList->Item(t), QStringLiteral("ボーリングマシン移設")),
                          vb::Format(m / anchors, QStringLiteral("0.00")));
            }
        }
    }
    std::cout << "  " << builds << " builds, " << figures << " printed figures checked, " << cementChecked
              << " sheets' cement by hand, " << above8192 << " aggregates above 8,192 kg\n";
    EXPECT_GT(above8192, 10);
}

// The job's machine moves M over its N anchors: a sheet shows M / N, a list table M / N × n of
// its type, the aggregate M. A type of one anchor shows the same on its sheet and its list
// line (2 moves over three such types: 0.67 on both, the list's lines 2.01 together against
// the aggregate's 2.00); 5 moves over 7 + 11 + 4 + 13 anchors give 5 / 35 = 0.142857…, a sheet
// 0.14, the lists 1.00, 1.57, 0.57 and 1.86 (not the sheet's 0.14 × 7 = 0.98).
TEST(QuantityFigures, TheListsMovesAreTheJobsMovesPerAnchorTimesTheTypesAnchors)
{
    struct Case {
        float moves;
        std::vector<int16_t> counts;
        std::vector<const char*> shares;
        const char* perAnchor;
        const char* total;
    };
    const std::vector<Case> cases = {
        {1.0f, {1, 1, 1}, {"0.33", "0.33", "0.33"}, "0.33", "1.00"},
        {2.0f, {3, 5}, {"0.75", "1.25"}, "0.25", "2.00"},
        {2.0f, {1, 1, 1}, {"0.67", "0.67", "0.67"}, "0.67", "2.00"},
        {2.0f, {1, 2}, {"0.67", "1.33"}, "0.67", "2.00"},
        {5.0f, {7, 11, 4, 13}, {"1.00", "1.57", "0.57", "1.86"}, "0.14", "5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Rig rig;
        std::vector<std::vector<Material>> tables;
        for (size_t t = 0; t < c.counts.size(); ++t) {
            rig.addType(QStringLiteral("M%1").arg(t + 1), c.counts[t], 0.5, {10.0, U, U, U, U});
            tables.push_back({{QStringLiteral("鋼材"), 1.5f}});
        }
        rig.script(tables);
        rig.setMoves(c.moves);
        ASSERT_TRUE(rig.build());
        const auto& rep = rig.d.SuuryouReport;
        for (size_t t = 0; t < c.counts.size(); ++t) {
            const int j = static_cast<int>(t) + 1;
            EXPECT_EQ(textOf(*rep.IchiranHyouList->Item(j), QStringLiteral("ボーリングマシン移設")),
                      QString::fromLatin1(c.shares[t]))
                << "type " << j;
            EXPECT_EQ(textOf(*rep.KeisanHyouList->Item(j), QStringLiteral("ボーリングマシン移設")),
                      QString::fromLatin1(c.perAnchor));
        }
        EXPECT_EQ(textOf(*rep.SyuukeiHyou, QStringLiteral("ボーリングマシン移設")), QString::fromLatin1(c.total));
    }
}

// The build writes nothing new to what is stored: the quantity conditions as written before
// and after it are byte-equal (the grout volumes it sets are not saved), and the engine's row
// keeps its lengths as Singles at their offsets (the 184-byte row), holding the shown lengths.
TEST(QuantityFigures, StoredLayoutsStayAsTheyAre)
{
    FiguresRig rig;
    rig.addType(QStringLiteral("A"), 10, 0.3, {3.6, U, U, 11.1, U});
    rig.addType(QStringLiteral("B"), 12, 0.25, {5.25, 2.0, U, U, U});
    const auto written = [&rig] {
        return testsupport::written(
            [&](int16_t f) { CDataSuuryouJyouken::Serialize(*rig.f.WorkJyouken, f, testsupport::kSave, 0); });
    };
    const QByteArray before = written();
    ASSERT_TRUE(rig.build());
    EXPECT_EQ(written(), before);
    EXPECT_DOUBLE_EQ(rig.f.WorkJyouken->AnctyouList()->item(1)->Grout(), 0.49);

    static_assert(sizeof(Ostrel16::GaisanAncRow) == 184);
    const Ostrel16::GaisanAncRow& row = rig.d.GaisanInput.anc(1);
    const auto single = [&row](size_t offset) {
        float v = 0;
        std::memcpy(&v, reinterpret_cast<const char*>(&row) + offset, sizeof v);
        return v;
    };
    EXPECT_EQ(single(52 + 2 * 4), 3.6f);  // soil code 2: class 1
    EXPECT_EQ(single(52 + 8 * 4), 11.1f); // soil code 8: class 4
    EXPECT_EQ(single(36), 12.0f);         // free length 15.0 - La 3.0
    // The second type's 5.25 m shows 5.3 (half away from zero): the row holds 5.3.
    EXPECT_EQ(rig.d.GaisanInput.anc(2).DrillLengths[2], 5.3f);
}
