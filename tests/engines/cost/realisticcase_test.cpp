// The shipped unit prices and daily outputs against a published landslide-prevention cost
// list, priced through the real engine; and every line of the shipped files names where its
// value comes from.
#include "engines/cost/costdata.h"
#include "engines/cost/gaisancalc.h"
#include "engines/cost/gaisanengine.h"

#include "platform/appfolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <iomanip>
#include <iostream>

using namespace Ostrel16;

namespace {

// The published case: required restraining force 300 kN/m, four anchor rows, horizontal
// spacing a = 3.0 to 3.5 m, inclination 35 to 45°, 4 × 15.2 mm strand permanent anchors,
// bond τ = 1.0 N/mm² with Fs = 2.5 (so the minimum bond length of 3.0 m governs at
// φ135), sprayed frames of 500 × 500 mm through the anchor heads. Its cost list gives about
// 16,800 yen per metre of anchor for the anchor work with its frames, 2.4 to 2.9 million
// yen per 10 m of slope.
struct SlopeCase {
    const char* name;
    float spacing; // a, m
    float td;      // design anchor force Td = Pr · a / 4 rows / 0.75 (share of the slip direction)
};

constexpr int kRows = 4;
constexpr float kFree = 9.5f;    // lf: through 5.0 m of clayey and 4.5 m of gravelly landslide mass
constexpr float kBond = 3.0f;    // La in soft rock
constexpr float kSurplus = 1.0f; // tensioning surplus
constexpr double kRowScaffold = 4.5; // scaffold section per row, m² (12 m of slope × 1.5 m)

struct CaseCost {
    double anchorWork = 0; // yen per 10 m
    double frames = 0;     // yen per 10 m
    double anchorLength = 0; // m of anchor per 10 m
    double total() const { return anchorWork + frames; }
    double perMetre() const { return total() / anchorLength; }
};

class RealisticCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        CostDataCache::instance().clear();
        int16_t option = 0;
        engine_.Reset(settings_, option);
        settings_.setRelocationOn(-1);
        settings_.setRelocationLength(30.0);
        settings_.setScaffoldOn(-1);
        mode_.setPatternRun(1);
    }
    void TearDown() override
    {
        CostDataCache::instance().clear();
        appfolder::setAppPath({});
    }

    CaseCost price(const SlopeCase& c)
    {
        const float per10 = 10.0f / c.spacing;
        for (int i = 1; i <= kRows; ++i) {
            GaisanAncRow& r = input_.anc(i);
            r = GaisanAncRow();
            r.SteelCode = 1;
            r.SteelSize2 = 4;
            r.SteelCount = 4;
            r.DrillDiameter = 135;
            r.FreeLength = kFree;
            r.BondLength = kBond;
            r.SurplusLength = kSurplus;
            r.DrillLengths[2] = 5.0f; // clay and sand
            r.DrillLengths[4] = 4.5f; // gravelly soil
            r.DrillLengths[8] = 3.0f; // soft rock
            r.Td[0] = c.td;
            r.AnchorsPer10m = per10;
            r.PitchFilled = 1;
            r.Spacing = c.spacing;
            r.Rows = kRows;
            r.ScaffoldArea = kRowScaffold;
        }
        mode_.setAnchorRowCount(kRows);
        GaisanHanRow& g = input_.han(1);
        g.setCostType(2);
        g.setCostClass(5); // 500 × 500
        g.setGroupRows(kRows);
        g.setRoundedRows(kRows);
        g.setVerticalPitch(3.0f);
        g.setHorizontalPitch(c.spacing);
        g.setLength1(1.5f);
        g.setLength2(1.5f);
        g.setSectionWidth(0.5f);
        g.setSectionHeight(0.5f);
        g.setAnchorsPer10m(kRows * per10);
        mode_.setHanRowCount(1);

        CaseCost out;
        GaisanCalc calc;
        GaisanResult res;
        mode_.setWorkKind(0);
        calc.Calc(settings_, mode_, input_, 0, res);
        EXPECT_EQ(res.MissingCount, 0) << c.name;
        out.anchorWork = res.AnchorCost;
        mode_.setWorkKind(1);
        calc.Calc(settings_, mode_, input_, 0, res);
        EXPECT_EQ(res.MissingCount, 0) << c.name;
        out.frames = res.HanCost;
        out.anchorLength = kRows * per10 * (kFree + kBond);
        return out;
    }

    GaisanEngine engine_;
    GaisanSettings settings_;
    GaisanMode mode_;
    GaisanInput input_;
};

// The shipped files price the published case at the figures docs/engineering.md states for
// its check ("Sources of the unit prices and daily outputs"), each within 2 %: a change of a
// price that moves the case must be carried into that account. They stay above the published
// cost list for the reasons given there, and within 2.0 times it (the grout at the standard
// loss ratio K = 2.2 is 3.2 times the hole): a file that drifts further (a price typed ten
// times too high, a day rate doubled) fails here.
TEST_F(RealisticCase, PublishedLandslideCaseLandsWhereTheNotesSay)
{
    struct Row {
        SlopeCase c;
        double documentedPerMetre; // yen per metre of anchor, anchor work with frames
        double documentedPer10m;   // yen per 10 m of slope
    };
    const Row rows[] = {
        {{"a 3.0 m", 3.0f, 300.0f}, 31552, 5258582},
        {{"a 3.5 m", 3.5f, 350.0f}, 32539, 4648436},
    };
    constexpr double kPublishedPerMetre = 16800.0;
    for (const Row& row : rows) {
        const CaseCost cost = price(row.c);
        std::cout << std::fixed << std::setprecision(1) << row.c.name << ": anchor work " << cost.anchorWork << ", frames " << cost.frames
                  << ", anchor length " << cost.anchorLength << " m, per metre " << cost.perMetre()
                  << ", per 10 m " << cost.total() << '\n';
        EXPECT_NEAR(cost.perMetre(), row.documentedPerMetre, 0.02 * row.documentedPerMetre) << row.c.name;
        EXPECT_NEAR(cost.total(), row.documentedPer10m, 0.02 * row.documentedPer10m) << row.c.name;
        EXPECT_GT(cost.perMetre(), kPublishedPerMetre) << row.c.name;
        EXPECT_LT(cost.perMetre(), 2.0 * kPublishedPerMetre) << row.c.name;
    }
}

// Every item line of both shipped files (and of their default copies) has six fields and a
// SOURCE that is either our own estimate or a computed value, or names a source key in
// brackets that the notes expand into a citation.
TEST(ShippedSources, EveryLineNamesItsSourceAndEveryKeyIsCited)
{
    QFile notes(QStringLiteral(TELVOR_SOURCE_DIR "/docs/engineering.md"));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    const QString doc = QString::fromUtf8(notes.readAll());
    const qsizetype section = doc.indexOf(QStringLiteral("### Sources of the unit prices and daily outputs"));
    ASSERT_GE(section, 0);
    const QString citations = doc.mid(section);

    const QRegularExpression key(QStringLiteral("\\[([A-Z0-9-]+)\\]"));
    for (const char* folder : {"/AncEsty/", "/AncEsty/Default/"})
        for (const char* name : {"Tanka.t160", "Bugakari.b160"}) {
            const QString path = QStringLiteral(TELVOR_ASSETS_DIR) + QLatin1String(folder) + QLatin1String(name);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            int header = 0;
            int items = 0;
            for (QString line : lines) {
                line = line.trimmed();
                if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                    continue;
                if (header < 3) {
                    ++header;
                    continue;
                }
                ++items;
                const QStringList fields = line.split(QLatin1Char(','));
                ASSERT_EQ(fields.size(), 6) << path.toStdString() << ": " << line.toStdString();
                const QString source = fields[5].trimmed();
                const QString where = path + QStringLiteral(": ") + fields[0];
                EXPECT_FALSE(source.isEmpty()) << where.toStdString();
                const bool own = source.contains(QStringLiteral("独自推定")) || source.contains(QStringLiteral("計算値"));
                auto it = key.globalMatch(source);
                bool cited = false;
                while (it.hasNext()) {
                    const QString k = it.next().captured(1);
                    cited = true;
                    EXPECT_TRUE(citations.contains(QStringLiteral("`") + k + QStringLiteral("`")))
                        << where.toStdString() << ": key " << k.toStdString() << " is not cited in the notes";
                }
                EXPECT_TRUE(own || cited) << where.toStdString() << ": " << source.toStdString();
            }
            EXPECT_GT(items, 0) << path.toStdString();
        }
}

} // namespace
