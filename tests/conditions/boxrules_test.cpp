// What an empty or zero number box stores.
#include "conditions/boxrules.h"

#include <gtest/gtest.h>

#include <optional>

using cond::ApplyBoxRule;
using cond::BoxRule;

namespace {

// The name is only used in failure messages. The fields after it are the inputs of ApplyBoxRule,
// followed by the two results expected from it.
struct RuleCase {
    const char* name;
    BoxRule rule;
    QString text;
    double value;
    // Handed over on its own, not derived from text or value: the N row pairs empty = true with
    // the value 7 and still expects 0 to be stored.
    bool empty;
    std::optional<double> store;
    bool emptyBox;
};

class BoxRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(BoxRules, StoreAndEmptyAsTheRuleSays)
{
    const RuleCase& c = GetParam();
    // Zero texts are matched as written, not by their number: "0.00" is listed, so rule Z empties
    // the box, while "0.0" is not listed and the box keeps it, although both store 0.
    const QStringList zeros{QStringLiteral("0"), QStringLiteral("0.00")};
    // The last argument is the number that stands for unset. The U, UK and EU rows expect exactly
    // this literal back, so change them together.
    const auto r = ApplyBoxRule(c.rule, c.text, c.value, c.empty, zeros, -1E+308);
    EXPECT_EQ(r.store, c.store) << c.name;
    EXPECT_EQ(r.emptyBox, c.emptyBox) << c.name;
}

const QString kEmpty;

INSTANTIATE_TEST_SUITE_P(
    Rules, BoxRules,
    ::testing::Values(
        RuleCase{"Z zero text empties and stores 0", BoxRule::Z, QStringLiteral("0.00"), 0, false, 0.0, true},
        RuleCase{"Z value", BoxRule::Z, QStringLiteral("1.50"), 1.5, false, 1.5, false},
        RuleCase{"Z literal 0.0 is not a zero text of this box", BoxRule::Z, QStringLiteral("0.0"), 0, false, 0.0, false},
        RuleCase{"U empty gives unset", BoxRule::U, kEmpty, 0, true, -1E+308, true},
        RuleCase{"U zero text gives unset", BoxRule::U, QStringLiteral("0"), 0, false, -1E+308, true},
        RuleCase{"UK keeps the text", BoxRule::UK, QStringLiteral("0"), 0, false, -1E+308, false},
        RuleCase{"ZK keeps the text", BoxRule::ZK, QStringLiteral("0.00"), 0, false, 0.0, false},
        RuleCase{"E only empty counts", BoxRule::E, kEmpty, 0, true, 0.0, true},
        RuleCase{"E zero is a value", BoxRule::E, QStringLiteral("0.0"), 0, false, 0.0, false},
        RuleCase{"EK empty keeps the box", BoxRule::EK, kEmpty, 0, true, 0.0, false},
        RuleCase{"EU empty is unset", BoxRule::EU, kEmpty, 0, true, -1E+308, false},
        RuleCase{"EU zero is a value", BoxRule::EU, QStringLiteral("0.00"), 0, false, 0.0, false},
        RuleCase{"N empty state gives 0", BoxRule::N, kEmpty, 7, true, 0.0, false},
        RuleCase{"V empty gives 0", BoxRule::V, kEmpty, 0, true, 0.0, false},
        RuleCase{"V value", BoxRule::V, QStringLiteral("4"), 4, false, 4.0, false}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return "case" + std::to_string(info.index); });

} // namespace
