// The working copy of the conditions window: copy-in, write-back on confirmation, nothing
// written otherwise; tab visibility and the helpers of the opening.
#include "conditions/conditionsdata.h"
#include "conditions_rig.h"
#include "engines/anchor/anccalc.h"
#include "platform/vbnum.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using cond::AutoCalState;
using condtest::Rig;

namespace {

// Edits the working copy and drops it without calling ConfirmConditions, then compares the design
// with a snapshot taken before the copy-in. A field that copy-in or an edit wrote straight into
// the design would show up here.
TEST(ConditionsCopy, TheWorkingCopyChangesNothingUntilConfirmed)
{
    Rig rig;
    const Design before = rig.d;
    AutoCalState s = cond::CopyInConditions(rig.d);
    s.RangeA = {0.5, 3.0, 0.5};
    s.FrameConditions.SpanCount = 9;
    s.NijiConditions.NoneHaichi = -1;
    // The list is reached through a pointer, unlike the plain values set around it, so this
    // changes the object that s points to and not a field of s.
    s.GenbaFrames->Add(std::make_shared<Pavek16::GenbaFrame>());
    s.Pr = 7;
    s.Inputs.MovieChecked = true;
    // The window is cancelled: the copy is dropped.
    EXPECT_EQ(rig.d.AutoRangeA, before.AutoRangeA);
    EXPECT_EQ(rig.d.FrameConditions, before.FrameConditions);
    EXPECT_EQ(rig.d.NijiConditions, before.NijiConditions);
    EXPECT_EQ(rig.d.AncInput.pr(UnitSystemCode::SI), 120.0f);
    EXPECT_EQ(rig.d.HanSectionObjects.GenbaFrameList, before.HanSectionObjects.GenbaFrameList);
    EXPECT_EQ(rig.d.JyoukenKakuteiFlag, 0);
    EXPECT_EQ(rig.d.DougaSettei.Flag, 0);
}

TEST(ConditionsCopy, ConfirmationWritesEverythingBack)
{
    Rig rig;
    // A flag and value are stored in the design first and not edited through s. The zeros expected
    // at the end therefore show that the round trip clears them, not that they were zero all
    // along.
    rig.d.AncInput.setTdSiteiFlag(-1);
    rig.d.AncInput.setTdSitei(300.0f);
    AutoCalState s = cond::CopyInConditions(rig.d);
    s.RangeA = {0.5, 3.0, 0.5};
    s.RangeRows = {1, 5, 2};
    s.RangeAlpha = {10, 40, 10};
    s.VPitchMode = 1;
    s.VPitchFixed = 2.5;
    s.ThetaMode = 0;
    s.ThetaValue = -12.5;
    s.SakukoukeiType = 1;
    s.SakukoukeiValue = 135;
    s.TdLimitFlag = -1;
    s.TdLimit = 500.0f;
    s.YotyouType = 1;
    s.Pr = 250.0f;
    s.FreeLenRoundMode = 2;
    s.FreeLenRoundUnit = 0.7;
    // Option 2 takes the user value, so confirming puts 1.8 into AnchorageAllowance. The fixed
    // options ignore AnchorageAllowanceUser.
    s.AnchorageAllowanceOption = 2;
    s.AnchorageAllowanceUser = 1.8;
    s.FrameConditions.SpanCount = 6;
    s.SlopeProtection.Name = QStringLiteral("植生工");
    // Checks are bools in Inputs but are stored in the design as -1 when set: see
    // DougaSettei.Flag, ThicknessOther and AttachAngleLimitOn below. The texts beside them are
    // converted to numbers on confirmation, "25" to 25 and "15.0" to 15.0.
    s.Inputs.MovieChecked = true;
    s.Inputs.MoviePath = QStringLiteral("/tmp/movie");
    s.Inputs.ThicknessChecked = true;
    s.Inputs.ThicknessTexts = {QStringLiteral("25")};
    s.Inputs.AttachAngleChecked = true;
    s.Inputs.AttachAngleText = QStringLiteral("15.0");
    cond::ConfirmConditions(rig.d, s);

    const Design& d = rig.d;
    EXPECT_EQ(d.JyoukenKakuteiFlag, -1);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // initialiser at its commas into several macro arguments.
    EXPECT_EQ(d.AutoRangeA, (AutoRange{0.5, 3.0, 0.5}));
    EXPECT_EQ(d.AutoRangeRows, (AutoRange{1, 5, 2}));
    EXPECT_EQ(d.AutoRangeAlpha, (AutoRange{10, 40, 10}));
    EXPECT_EQ(d.VPitchMode, 1);
    EXPECT_EQ(d.VPitchFixed, 2.5);
    EXPECT_EQ(d.ThetaMode, 0);
    EXPECT_EQ(d.ThetaValue, -12.5);
    EXPECT_EQ(d.SakukoukeiValue, 135);
    // The drilling values go to the design and also to AncInput, so both places are checked and
    // have to stay in step.
    EXPECT_EQ(d.AncInput.sakukoukeiType(), 1);
    EXPECT_EQ(d.AncInput.sakukoukeiValue(), 135);
    EXPECT_EQ(d.AncInput.tdLimitFlag(), -1);
    EXPECT_EQ(d.AncInput.tdLimit(), 500.0f);
    // AncDataBackup receives the same force limit and Pr as AncInput. Writing only one of them
    // would leave the two disagreeing after a confirmation.
    EXPECT_EQ(d.AncDataBackup.tdLimit(), 500.0f);
    EXPECT_EQ(d.AncInput.pr(UnitSystemCode::SI), 250.0f);
    EXPECT_EQ(d.AncDataBackup.pr(UnitSystemCode::SI), 250.0f);
    EXPECT_EQ(d.AncInput.tdSiteiFlag(), 0);
    EXPECT_EQ(d.AncInput.tdSitei(), 0.0f);
    EXPECT_EQ(d.YotyouType, 1);
    EXPECT_EQ(d.FreeLenRoundMode, 2.0);
    EXPECT_EQ(d.FreeLenRoundUnit, 0.7);
    EXPECT_EQ(d.AnchorageAllowanceOption, 2.0);
    EXPECT_EQ(d.AnchorageAllowance, 1.8);
    EXPECT_EQ(d.FrameConditions.SpanCount, 6);
    EXPECT_EQ(d.SlopeProtection.Name, QStringLiteral("植生工"));
    EXPECT_EQ(d.DougaSettei.Flag, -1);
    EXPECT_EQ(d.DougaSettei.Path, QStringLiteral("/tmp/movie"));
    EXPECT_EQ(d.ThicknessOther, -1);
    // ThicknessTexts counts from 0 and ThicknessList from 1, so the first text belongs to item(1).
    EXPECT_EQ(d.ThicknessList->item(1)->Thickness(), 25);
    EXPECT_EQ(d.AttachAngleLimitOn, -1);
    EXPECT_EQ(d.AttachAngleLimit, 15.0);
}

// One row of the option table: the chosen option, the user's value, and the allowance expected in
// the design after confirming.
struct AllowanceCase {
    double option;
    double user;
    double inForce;
};

class Allowance : public ::testing::TestWithParam<AllowanceCase> {};

TEST_P(Allowance, TheConfirmationSetsTheValueInForce)
{
    const AllowanceCase& c = GetParam();
    Rig rig;
    // 2.2 differs from each value an option can set in these cases (0.5, 1.0 and 3.0), so finding
    // it afterwards proves that the confirmation left the allowance alone.
    rig.d.AnchorageAllowance = 2.2;
    AutoCalState s = cond::CopyInConditions(rig.d);
    s.AnchorageAllowanceOption = c.option;
    s.AnchorageAllowanceUser = c.user;
    cond::ConfirmConditions(rig.d, s);
    EXPECT_EQ(rig.d.AnchorageAllowance, c.inForce);
}

// Option 0 gives 0.5, option 1 gives 1.0 and option 2 gives the user's 3.0. The unknown option 5
// keeps the 2.2 already in the design. The user value is 3.0 in every row, so a row that wrongly
// used it would fail.
INSTANTIATE_TEST_SUITE_P(Options, Allowance,
                         ::testing::Values(AllowanceCase{0, 3.0, 0.5}, AllowanceCase{1, 3.0, 1.0},
                                           AllowanceCase{2, 3.0, 3.0}, AllowanceCase{5, 3.0, 2.2}));

TEST(ConditionsCopy, AfterAResetTheFirstConfirmationSetsTheAllowanceTo1)
{
    Rig rig;
    // These two asserts pin the starting point: option 1 is selected while 0.5, the value of
    // option 0, is in force. Without that mismatch the final check could pass with nothing
    // recomputed.
    ASSERT_EQ(rig.d.AnchorageAllowanceOption, 1);
    ASSERT_EQ(rig.d.AnchorageAllowance, 0.5);
    cond::ConfirmConditions(rig.d, cond::CopyInConditions(rig.d));
    EXPECT_EQ(rig.d.AnchorageAllowance, 1.0);
}

TEST(ConditionsCopy, TextsThatAreNotNumbersStoreUnsetValues)
{
    Rig rig;
    // Set before the copy-in so that the stored 12 has to appear as the text "12" in the working
    // copy.
    rig.d.ThicknessList->item(1)->setThickness(12);
    AutoCalState s = cond::CopyInConditions(rig.d);
    EXPECT_EQ(s.Inputs.ThicknessTexts, std::vector<QString>{QStringLiteral("12")});
    s.Inputs.AttachAngleChecked = true;
    s.Inputs.AttachAngleText = QStringLiteral("abc");
    // An empty text is treated like "abc": the unset marker replaces the stored 12, and neither 0
    // nor the old value remains.
    s.Inputs.ThicknessTexts = {QString()};
    cond::ConfirmConditions(rig.d, s);
    EXPECT_EQ(rig.d.AttachAngleLimit, vb::kUnsetDouble);
    EXPECT_EQ(rig.d.ThicknessList->item(1)->Thickness(), vb::kUnsetInt);
}

TEST(ConditionsCopy, SpecialTendonKindsWriteTheirCostCodes)
{
    Rig rig;
    rig.addTendon(1, 15, 0, QStringLiteral("SSL"), QStringLiteral("S1"));
    rig.addTendon(1, 16, 0, QStringLiteral("SSL-P300"), QStringLiteral("P1"));
    rig.addTendon(1, 17, 0, QStringLiteral("RSI"), QStringLiteral("R1"));
    // The third code is there to be preserved. No tendon of the SslOther kind is added, so 7 must
    // survive while the codes of the two kinds present are rewritten.
    rig.d.SslCodes = {0, 0, 7};
    rig.d.GaisanTypeOption = 1;
    rig.d.RsiHoleType = 1;
    rig.d.RsiPourCount = 1;
    AutoCalState s = cond::CopyInConditions(rig.d);
    EXPECT_EQ(s.Kinds.Ssl15, 1);
    EXPECT_EQ(s.Kinds.SslP300, 2);
    EXPECT_EQ(s.Kinds.SslOther, 0);
    EXPECT_EQ(s.Kinds.Rsi, 1);
    EXPECT_EQ(s.Inputs.SslSoilIndex, 1);
    // One soil index serves both SSL kinds present: index 2 turns the first two codes from 0 into
    // 8.
    s.Inputs.SslSoilIndex = 2;
    s.Inputs.RsiHoleIndex = 0;
    s.Inputs.RsiPourValue = 3;
    s.Inputs.RsiPourText = QStringLiteral("3");
    cond::ConfirmConditions(rig.d, s);
    EXPECT_EQ(rig.d.SslCodes, (std::array<int16_t, 3>{8, 8, 7}));
    EXPECT_EQ(rig.d.RsiHoleType, 0);
    EXPECT_EQ(rig.d.RsiPourCount, 3);
    // The engine keeps its own RSI options, so confirming has to update them together with the
    // design's fields.
    EXPECT_EQ(rig.d.AncEngine->CalcOptions().rsiHoleType, 0);
    EXPECT_EQ(rig.d.AncEngine->CalcOptions().rsiPourCount, 3);
}

TEST(ConditionsCopy, WithoutRsiTendonsTheRsiOptionsStay)
{
    // No SSL or RSI tendon is added here, so the round trip must not replace the stored values
    // with whatever the window's inputs hold. The values are non-zero to make a reset visible.
    Rig rig;
    rig.d.RsiHoleType = 1;
    rig.d.RsiPourCount = 4;
    rig.d.SslCodes = {5, 6, 7};
    cond::ConfirmConditions(rig.d, cond::CopyInConditions(rig.d));
    EXPECT_EQ(rig.d.RsiHoleType, 1);
    EXPECT_EQ(rig.d.RsiPourCount, 4);
    EXPECT_EQ(rig.d.SslCodes, (std::array<int16_t, 3>{5, 6, 7}));
}

TEST(ConditionsCopy, TheRebarMethodBelongsToTheCurrentType)
{
    Rig rig;
    rig.d.HanInput.setHanTypeIndex(3);
    // The array is indexed by the type index, so type 3 reads the fourth entry, the single 1.
    // Clearing TekkinLength must change that entry alone.
    rig.d.TekkinLengthType = {0, 0, 0, 1, 0};
    AutoCalState s = cond::CopyInConditions(rig.d);
    EXPECT_EQ(s.TekkinLength, 1);
    s.TekkinLength = 0;
    cond::ConfirmConditions(rig.d, s);
    EXPECT_EQ(rig.d.TekkinLengthType, (std::array<int16_t, 5>{0, 0, 0, 0, 0}));
    // A product keeps every method.
    rig.d.HanInput.setHanTypeIndex(6);
    // Type index 6 lies beyond the five entries. The working copy then shows 0, but that 0 must
    // not be written anywhere; an array full of ones reveals a stray write.
    rig.d.TekkinLengthType = {1, 1, 1, 1, 1};
    s = cond::CopyInConditions(rig.d);
    EXPECT_EQ(s.TekkinLength, 0);
    cond::ConfirmConditions(rig.d, s);
    EXPECT_EQ(rig.d.TekkinLengthType, (std::array<int16_t, 5>{1, 1, 1, 1, 1}));
}

// Tabs 0, 7 and 8 appear for every type tested. Types 1 to 5 add tab 1 and a shape tab, with 1 and
// 2 sharing tab 2; the others, including 0, get tab 6 instead. The argument is the engine type,
// which the window tests set one higher than HanTypeIndex.
TEST(ConditionsTabs, VisibleTabsFollowTheReactionBodyType)
{
    using V = std::vector<int>;
    EXPECT_EQ(cond::VisibleTabs(1), (V{0, 1, 2, 7, 8}));
    EXPECT_EQ(cond::VisibleTabs(2), (V{0, 1, 2, 7, 8}));
    EXPECT_EQ(cond::VisibleTabs(3), (V{0, 1, 3, 7, 8}));
    EXPECT_EQ(cond::VisibleTabs(4), (V{0, 1, 4, 7, 8}));
    EXPECT_EQ(cond::VisibleTabs(5), (V{0, 1, 5, 7, 8}));
    EXPECT_EQ(cond::VisibleTabs(6), (V{0, 6, 7, 8}));
    EXPECT_EQ(cond::VisibleTabs(9), (V{0, 6, 7, 8}));
    EXPECT_EQ(cond::VisibleTabs(0), (V{0, 6, 7, 8}));
}

TEST(ConditionsOpening, RcPlateFallsBackToTheBearingVariant)
{
    Rig rig;
    rig.d.HanInput.setHanTypeIndex(HanTypeCode::RcPlate);
    rig.d.NijiConditions.HaichiType = 1;
    // HaichiType 1 with this flag at -1 is the state ApplyNijiPlacement produces for option 3. For
    // an RC plate the copy-in keeps the type and clears the flag.
    rig.d.NijiConditions.MinByAnchorForce = -1;
    const AutoCalState s = cond::CopyInConditions(rig.d);
    EXPECT_EQ(s.NijiConditions.HaichiType, 1);
    EXPECT_EQ(s.NijiConditions.MinByAnchorForce, 0);
}

TEST(ConditionsOpening, NijiPlacementOptions)
{
    Rig rig;
    AutoCalState s = cond::CopyInConditions(rig.d);
    // The calls share one state, so their order matters. The bool counts with option 0, giving
    // HaichiType 2 or 0; option 3 sets the anchor-force flag to -1, and option 1 must then clear
    // what option 3 left.
    cond::ApplyNijiPlacement(s, 0, true);
    EXPECT_EQ(s.NijiConditions.HaichiType, 2);
    cond::ApplyNijiPlacement(s, 0, false);
    EXPECT_EQ(s.NijiConditions.HaichiType, 0);
    cond::ApplyNijiPlacement(s, 3, false);
    EXPECT_EQ(s.NijiConditions.HaichiType, 1);
    EXPECT_EQ(s.NijiConditions.MinByAnchorForce, -1);
    cond::ApplyNijiPlacement(s, 1, false);
    EXPECT_EQ(s.NijiConditions.MinByAnchorForce, 0);
    cond::ApplyNijiPlacement(s, 2, false);
    EXPECT_EQ(s.NijiConditions.HaichiType, 1);
}

TEST(ConditionsOpening, SemiSquareProductsAndTheMinimumSizeCaption)
{
    Rig rig;
    struct Case { int16_t type; int16_t code; bool semi; };
    // The code that means semi-square depends on the product type: 1 for types 6, 8 and 23, but 2
    // for type 16. Type 9 is not semi-square even with code 1.
    for (const Case c : {Case{6, 1, true}, Case{6, 0, false}, Case{8, 1, true}, Case{16, 2, true}, Case{16, 1, false},
                         Case{23, 1, true}, Case{9, 1, false}}) {
        rig.d.HanInput.setHanTypeIndex(c.type);
        setProductShapeCode(rig.d.HanInput, rig.d.HanAuxInput, c.type, c.code);
        EXPECT_EQ(cond::IsSemiSquare(rig.d), c.semi) << c.type << "/" << c.code;
    }
    // The diagonal caption needs both a semi-square product and the flag at -1; either one missing
    // gives the height and width caption.
    EXPECT_EQ(cond::GetMinSizeCaption(true, -1), QStringLiteral("反力体寸法(斜め)"));
    EXPECT_EQ(cond::GetMinSizeCaption(true, 0), QStringLiteral("反力体寸法(縦・横)"));
    EXPECT_EQ(cond::GetMinSizeCaption(false, -1), QStringLiteral("反力体寸法(縦・横)"));
}

TEST(ConditionsOpening, CaptionAndQaLabel)
{
    Rig rig;
    EXPECT_EQ(cond::GetCaption(rig.d), QStringLiteral("配置条件　(製品A)"));
    EXPECT_EQ(cond::QaLabelText(rig.d), QStringLiteral("[ qa =  ----  (kN/m2) ]"));
    // The label prints the number only once the flag is -1; before that it shows dashes. The value
    // is printed with one decimal.
    rig.d.HanInput.setQaFlag(-1);
    rig.d.HanInput.setQa(150.0f);
    EXPECT_EQ(cond::QaLabelText(rig.d), QStringLiteral("[ qa =  150.0 (kN/m2) ]"));
}

} // namespace
