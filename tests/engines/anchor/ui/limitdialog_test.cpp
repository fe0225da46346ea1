// The limits screen: a changed limit reaches the engine and the program folder on "OK", not
// on "キャンセル"; limits that contradict each other are refused.
#include "engines/anchor/ui/limitdialog.h"

#include "screens_support.h"

#include "engines/anchor/anccalc.h"
#include "platform/widgets/numberbox.h"

#include <QPushButton>

using namespace Ostrel16;
using namespace Ostrel16::screens;

namespace {

struct LimitScreen : ::testing::Test {
    void SetUp() override { engine.SetAppPath(folder.path()); }
    ProgramFolder folder;
    msg::ScriptedMessages messages;
    AncCalc engine;
};

} // namespace

TEST_F(LimitScreen, ChangedLimitReachesEngineAndFile)
{
    whenShown<LimitDialogWindow>([](LimitDialogWindow* d) {
        d->box(0)->setValue(12.0); // upper limit of La
        d->okButton()->click();
    });
    EXPECT_EQ(LimitDialog(engine, 2, {}), -1);
    EXPECT_FLOAT_EQ(engine.Limits().bondLengthMax(), 12.0f);
    AncLimits kept;
    ASSERT_TRUE(kept.load(folder.path() + QStringLiteral("AncLimits.ini")));
    EXPECT_FLOAT_EQ(kept.bondLengthMax(), 12.0f);
    // A new engine on the same program folder starts from the kept limits.
    AncCalc next;
    next.SetAppPath(folder.path());
    EXPECT_FLOAT_EQ(next.Limits().bondLengthMax(), 12.0f);
}

TEST_F(LimitScreen, CancelChangesNothing)
{
    const float before = engine.Limits().freeLengthMin();
    whenShown<LimitDialogWindow>([](LimitDialogWindow* d) {
        d->box(0)->setValue(9.0);
        d->reject();
    });
    EXPECT_EQ(LimitDialog(engine, 3, {}), 0);
    EXPECT_FLOAT_EQ(engine.Limits().freeLengthMin(), before);
    EXPECT_FALSE(QFile::exists(folder.path() + QStringLiteral("AncLimits.ini")));
}

TEST_F(LimitScreen, EveryGroupEditsItsOwnFields)
{
    const struct {
        int16_t index;
        int field;
        double value;
        float (AncLimits::*get)() const;
    } cases[] = {{0, 3, 55.0, &AncLimits::singleAlphaMax},
                 {0, 4, 10.0, &AncLimits::retainingAlphaMin},
                 {1, 0, 5000.0, &AncLimits::tdCalcLimit},
                 {2, 2, 1.0, &AncLimits::bondLengthUnit},
                 {3, 1, 30.0, &AncLimits::freeLengthMax}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "/" << c.field);
        const int field = c.field;
        const double value = c.value;
        whenShown<LimitDialogWindow>([field, value](LimitDialogWindow* d) {
            d->box(field)->setValue(value);
            d->okButton()->click();
        });
        ASSERT_EQ(LimitDialog(engine, c.index, {}), -1);
        EXPECT_FLOAT_EQ((engine.Limits().*(c.get))(), static_cast<float>(c.value));
    }
}

TEST_F(LimitScreen, ContradictingLimitsAreRefused)
{
    bool open = false;
    whenShown<LimitDialogWindow>([&open](LimitDialogWindow* d) {
        d->box(0)->setValue(50.0); // the smallest free length above the largest one (45)
        d->okButton()->click();
        open = d->isVisible();
        d->reject();
    });
    EXPECT_EQ(LimitDialog(engine, 3, {}), 0);
    EXPECT_TRUE(open);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("最小自由長が最大自由長を超えています。"));
    EXPECT_FLOAT_EQ(engine.Limits().freeLengthMin(), 4.0f);
}

TEST(LimitForm, EmptyValueIsAskedFor)
{
    LimitForm form(1);
    form.load(AncLimits());
    form.values[0] = -1e38f;
    EXPECT_EQ(form.validate(), QStringLiteral("設計アンカー力の上限が入力されていません。入力して下さい。"));
}
