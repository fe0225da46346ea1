// What the engineer is told after a search that stopped patterns for ground of no recognised
// layer counts them truly: each stopped pattern once, whatever grounds it drills, of all the
// search's results; "ほかのパターンは計算済みです" only where some pattern was not stopped.
#include "layout/unseenstop.h"

#include "model/design.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct UnseenStopCountCase {
    const char* name;
    std::vector<std::vector<int>> grounds; // the results stopped under each ground
    int results;                           // the search's results
    const char* which;                     // how the message opens
    bool others;                           // "ほかのパターンは計算済みです。"
};

const UnseenStopCountCase kUnseenStopCountCases[] = {
    {"three of five", {{0, 1, 2}}, 5, "次の 3 パターン（全 5 パターン中）のアンカーは", true},
    {"96 of 96", {std::vector<int>(96)}, 96, "すべてのパターン（96 パターン）のアンカーは", false},
    {"three of three under two grounds", {{0, 1}, {1, 2}}, 3, "すべてのパターン（3 パターン）のアンカーは", false},
    {"one of four under two grounds", {{3}, {3}}, 4, "次の 1 パターン（全 4 パターン中）のアンカーは", true},
};

} // namespace

TEST(UnseenStop, TheMessageCountsEachStoppedPatternOnceAndSaysTheOthersAreComputedOnlyWhenThereAreSome)
{
    for (const UnseenStopCountCase& c : kUnseenStopCountCases) {
        SCOPED_TRACE(c.name);
        Design d;
        d.Results.KekkaCount = c.results;
        std::vector<strata::UnseenDrilled> drilled;
        for (const std::vector<int>& results : c.grounds) {
            strata::UnseenDrilled u;
            u.Ground.Unseen = true;
            u.Ground.Top = -6;
            u.Results = results;
            if (results.size() == 96)
                for (int k = 0; k < 96; ++k)
                    u.Results[static_cast<size_t>(k)] = k;
            for (size_t i = 0; i < u.Results.size(); ++i)
                u.Patterns << layout::UnseenDrilledPattern(3, 2.0, 15.0, QStringLiteral("3S12.7 "));
            drilled.push_back(u);
        }
        const QString word = layout::UnseenDrilledMessage(d, drilled);
        EXPECT_TRUE(word.startsWith(QString::fromUtf8(c.which))) << word.toStdString();
        EXPECT_EQ(word.contains(QStringLiteral("ほかのパターンは計算済みです。")), c.others) << word.toStdString();
        for (const strata::UnseenDrilled& u : drilled)
            EXPECT_TRUE(word.contains(QStringLiteral("：%1 パターン").arg(u.Results.size())));
        EXPECT_TRUE(word.contains(QStringLiteral("　　段数 3・水平間隔 2.00 m・傾角 15.0°・3S12.7\n")))
            << word.toStdString();
    }
}
