// The two result grids of a drawn case: colours of the free lengths, sums, the sums per 10 m
// of slope width, theta and its mode name.
#include "drawing/caseform.h"

#include "testsupport.h"

using namespace drawing;

namespace {
struct GridSpy : CaseFormSink {
    std::vector<CaseGridValues> grids;
    void ShowCaseGrids(const CaseGridValues& v) override { grids.push_back(v); }
    void ShowBondLength(double, int32_t) override {}
    void ShowVerticalPitch(double) override {}
    void ShowRowCountColor(int32_t) override {}
};
} // namespace

TEST(CaseForm, RowColoursFollowTheLimitsAndTheRaisedFlag)
{
    // Maximum free length 10.0: equal stays black, above turns red, raised turns blue even
    // when it is also above the maximum.
    const double lf[] = {10.0, 10.5, 12.0, 4.0};
    const double L[] = {16.0, 16.5, 18.0, 10.0};
    const double th[] = {30.1, 31.2, 32.3, 33.4};
    const int16_t raised[] = {0, 0, 1, 1};
    GridSpy form;
    Fill_KekkaSheet(form, 4, lf, L, th, 2.5, 31.5, QStringLiteral("作図平均"), raised, 10.0f);
    ASSERT_EQ(form.grids.size(), 1u);
    const auto& g = form.grids[0];
    ASSERT_EQ(g.rows.size(), 4u);
    EXPECT_EQ(g.rows[0].lfColor, 0);
    EXPECT_EQ(g.rows[1].lfColor, 255);
    EXPECT_EQ(g.rows[2].lfColor, 0xFF0000);
    EXPECT_EQ(g.rows[3].lfColor, 0xFF0000);
    EXPECT_EQ(g.rows[1].L, 16.5);
    EXPECT_EQ(g.rows[3].theta, 33.4);
    // Sums 36.5 and 60.5; per 10 m with a = 2.5: 146.00 and 242.00.
    EXPECT_EQ(g.totals[0][0].toDouble(), 36.5);
    EXPECT_EQ(g.totals[0][1].toDouble(), 60.5);
    EXPECT_EQ(g.totals[1][0].toString(), QStringLiteral("146.00"));
    EXPECT_EQ(g.totals[1][1].toString(), QStringLiteral("242.00"));
    EXPECT_EQ(g.totals[0][2].toDouble(), 31.5);
    EXPECT_EQ(g.totals[1][2].toString(), QStringLiteral("作図平均"));
}

TEST(CaseForm, NoRowsAndZeroSpacing)
{
    struct Case {
        const char* what;
        double a;
        QVariant line2;
    };
    const Case cases[] = {
        {"no rows, a = 2.0", 2.0, QStringLiteral("0.00")},
        {"no rows, a = 0: the number 0 instead of a division", 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const auto g = BuildCaseGrids(0, {}, {}, {}, c.a, 28.0, QStringLiteral("角度固定"), {}, 10.0f);
        EXPECT_TRUE(g.rows.empty()) << c.what;
        EXPECT_EQ(g.totals[0][0].toDouble(), 0.0) << c.what;
        EXPECT_EQ(g.totals[1][0], c.line2) << c.what;
        EXPECT_EQ(g.totals[1][1], c.line2) << c.what;
        EXPECT_EQ(g.totals[0][2].toDouble(), 28.0) << c.what;
        EXPECT_EQ(g.totals[1][2].toString(), QStringLiteral("角度固定")) << c.what;
    }
    // A row count beyond the arrays is held to the arrays.
    const double one[] = {5.0};
    const auto g = BuildCaseGrids(3, one, one, one, 2.0, 0, QString(), {}, 10.0f);
    EXPECT_EQ(g.rows.size(), 1u);
}
