// The bundled sample project is ready for the automatic design as it opens: the engine's
// checks before a search pass, and the search gives valid patterns on it.
#include "layout_support.h"

#include "conditions/conditionschecks.h"
#include "conditions/conditionsdata.h"
#include "layout/search.h"
#include "platform/drawsurface.h"
#include "projectfile/projectfile.h"
#include "projectfile/projectitems.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleProjectSearch, AutomaticDesignRunsOnTheSampleAsItOpens)
{
    ASSERT_TRUE(layouttest::bridge());
    msg::ScriptedMessages messages;
    Design d;
    layouttest::attachEngines(d);
    ResetNewDesign(d);
    ASSERT_TRUE(projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded);
    int16_t refused = -1;
    d.AncEngine->PreCheck(d.AncInput, refused);
    EXPECT_EQ(refused, 0);
    cond::AutoCalState conditions = cond::CopyInConditions(d);
    EXPECT_EQ(cond::CheckInput(d, conditions), -1);
    for (const auto& c : messages.calls())
        ADD_FAILURE() << c.text.toStdString();
    messages.clear();

    const layout::SearchOutcome out = layout::Calc_AllCases(d);
    ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
    EXPECT_EQ(out.CasesRun, 3 * 4 * 4);
    ASSERT_EQ(d.Results.KekkaCount, 48);
    int valid = 0;
    for (const KekkaRecord& r : d.Results.KekkaList)
        valid += r.status() == KekkaStatus::Ok ? 1 : 0;
    EXPECT_GT(valid, 0);
    EXPECT_TRUE(messages.calls().empty());
}

// A search on the sample as shipped, its conditions confirmed unchanged, leaves nothing to save:
// the sample stores the allowance its option gives (1.0 m beside 「1.0(m)」), so the
// confirmation, which sets the allowance from the option, changes no byte a save writes. (The
// sample shipped before held 0.5 beside the option, and 開く and 終了 asked after a bare search.)
TEST(SampleProjectSearch, ABareSearchOfTheSampleLeavesNothingToSave)
{
    ASSERT_TRUE(layouttest::bridge());
    msg::ScriptedMessages messages;
    Design d;
    layouttest::attachEngines(d);
    ResetNewDesign(d);
    ASSERT_TRUE(projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded);
    EXPECT_EQ(d.AnchorageAllowanceOption, 1.0);
    EXPECT_EQ(d.AnchorageAllowance, 1.0);
    const QByteArray stored = projectfile::DesignImage(d);

    cond::AutoCalState conditions = cond::CopyInConditions(d);
    ASSERT_EQ(cond::CheckInput(d, conditions), -1);
    cond::ConfirmConditions(d, conditions);
    EXPECT_EQ(d.AnchorageAllowance, 1.0);
    const layout::SearchOutcome out = layout::Calc_AllCases(d);
    ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
    ASSERT_EQ(d.Results.KekkaCount, 48);
    EXPECT_TRUE(projectfile::DesignImage(d) == stored) << "the search left something to save";
    EXPECT_TRUE(messages.calls().empty());
}

} // namespace
