// What the result windows of the single calculations show, from the designed record and the
// report data: the same texts as the report, the failed checks marked, the next step offered
// only by the reaction-body window.
#include "engines/reaction/hancalc.h"
#include "engines/reaction/resultview.h"

#include <gtest/gtest.h>

using namespace Pavek16;

namespace {

HanReportInfo reportWith(std::vector<ReportItem> items, bool passed, const QString& summary)
{
    HanReportInfo r;
    r.Calculated = true;
    r.Passed = passed;
    r.Summary = summary;
    r.Items = std::move(items);
    return r;
}

TEST(ResultView, ChecksAreShownAsTheReportPrintsThem)
{
    struct Case {
        ReportItem item;
        const char* demand;
        const char* limit;
        const char* judgement;
        bool failed;
    };
    const Case cases[] = {
        {{QStringLiteral("曲げの安全性"), 0.8126, 1.0, true, true, QStringLiteral("kN·m")}, "0.813", "1.000", "OK", false},
        {{QStringLiteral("せん断応力"), 0.52, 0.39, false, true, QStringLiteral("N/mm²")}, "0.520", "0.390", "NG", true},
        {{QStringLiteral("地盤支持力"), 123.4564, 0, true, false, QStringLiteral("kN/m²")}, "123.456", "－", "－", false},
    };
    for (const Case& c : cases) {
        const ResultView v = reactionResultView(HanDesignRecord(), reportWith({c.item}, !c.failed, QStringLiteral("x")));
        ASSERT_EQ(v.checks.size(), 1u);
        const ResultCheckRow& row = v.checks[0];
        EXPECT_EQ(row.item, c.item.name);
        EXPECT_EQ(row.demand, QString::fromUtf8(c.demand));
        EXPECT_EQ(row.limit, QString::fromUtf8(c.limit));
        EXPECT_EQ(row.judgement, QString::fromUtf8(c.judgement));
        EXPECT_EQ(row.unit, c.item.unit);
        EXPECT_EQ(row.failed, c.failed);
        EXPECT_EQ(row.demand, demandText(c.item));
        EXPECT_EQ(row.limit, limitText(c.item));
    }
}

TEST(ResultView, TheReactionBodyWindowShowsItsFiguresAndOffersTheSettings)
{
    HanDesignRecord r;
    r.setResultTd(350.0f);
    r.setResultMoment(42.126f);
    r.setResultShear(96.5f);
    r.setResultPressure(0);
    HanReportInfo report = reportWith({}, true, QStringLiteral("300 × 300 mm  4-D19"));
    HanCalc::SetReportFigures(r, report); // as the engine writes them after its calculation
    EXPECT_EQ(report.AncValue, QStringLiteral("350.00"));
    EXPECT_EQ(report.MomentValue, QStringLiteral("42.13"));
    EXPECT_EQ(report.ShearValue, QStringLiteral("96.50"));
    EXPECT_TRUE(report.PressureValue.isEmpty()); // a frame without ground pressure shows none
    const ResultView v = reactionResultView(r, report);
    EXPECT_EQ(v.title, QStringLiteral("反力体計算結果"));
    EXPECT_EQ(v.summary, QStringLiteral("300 × 300 mm  4-D19"));
    EXPECT_EQ(v.overall, QStringLiteral("OK"));
    EXPECT_TRUE(v.settingsStep);
    using Row = std::pair<QString, QString>;
    const std::vector<Row> expected = {{QStringLiteral("設計アンカー力 Td"), QStringLiteral("350.00 kN")},
                                       {QStringLiteral("曲げモーメント M"), QStringLiteral("42.13 kN·m")},
                                       {QStringLiteral("せん断力 S"), QStringLiteral("96.50 kN")}};
    EXPECT_EQ(v.values, expected);
}

TEST(ResultView, TheOverallJudgementFollowsTheCalculation)
{
    struct Case {
        bool calculated;
        bool passed;
        const char* overall;
    };
    for (const Case& c : {Case{true, true, "OK"}, Case{true, false, "NG"}, Case{false, false, "計算できません"}}) {
        HanReportInfo report = reportWith({}, c.passed, QStringLiteral("許容規格なし"));
        report.Calculated = c.calculated;
        for (const ResultView& v : {reactionResultView(HanDesignRecord(), report), waleResultView(HanDesignRecord(), report)}) {
            EXPECT_EQ(v.overall, QString::fromUtf8(c.overall));
            EXPECT_EQ(v.passed, c.calculated && c.passed);
            if (!c.calculated) {
                EXPECT_TRUE(v.values.empty());
            }
        }
    }
}

TEST(ResultView, TheWaleWindowShowsItsLoadAndForcesWithoutANextStep)
{
    HanDesignRecord r;
    r.setWaleSpacing(2.5f);
    r.setWalePlateSide(300); // taken over from the anchor calculation: not a member count
    r.setWaleLoadUsed(103.923f);
    r.setWaleMoment(64.952f);
    r.setWaleShear(155.887f);
    HanReportInfo report = reportWith({}, true, QStringLiteral("H-300×300×10×15"));
    report.MomentValue = QStringLiteral("64.95"); // as the engine's wale design writes them
    report.ShearValue = QStringLiteral("155.89");
    const ResultView v = waleResultView(r, report);
    EXPECT_EQ(v.title, QStringLiteral("鋼製腹起こし工計算結果"));
    EXPECT_FALSE(v.settingsStep);
    using Row = std::pair<QString, QString>;
    const std::vector<Row> expected = {{QStringLiteral("構造モデル"), QStringLiteral("3 径間連続梁（1 本）")},
                                       {QStringLiteral("支間 a"), QStringLiteral("2.50 m")},
                                       {QStringLiteral("荷重 q"), QStringLiteral("103.92 kN/m")},
                                       {QStringLiteral("曲げモーメント M"), QStringLiteral("64.95 kN·m")},
                                       {QStringLiteral("せん断力 S"), QStringLiteral("155.89 kN")}};
    EXPECT_EQ(v.values, expected);
}

} // namespace
