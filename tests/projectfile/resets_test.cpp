// The resets of the design variables that the project file stores: what a new design and a
// load start from, and what they keep.
#include "model/design.h"
#include "platform/vbnum.h"

#include <testsupport.h>

#include <gtest/gtest.h>

namespace {

// A design whose every stored variable holds a value of its own.
Design dirtyDesign()
{
    Design d;
    for (int line = 0; line < ZahyouTable::kLines; ++line)
        for (int p = 0; p < ZahyouTable::kPoints; p += 50)
            d.ZahyouXY.at(line, p) = {1.5, 2.5};
    d.ZahyouCount.fill(7);
    d.SuberiKeijyou.fill(3);
    d.TeityakuKeijyou.fill(4);
    d.TisouTishitu.fill(9);
    d.TisouName.fill(QStringLiteral("x"));
    d.TisouColor.fill(5);
    d.TanenkoParam.fill(6);
    for (NorimenRange& r : d.NorimenRanges) {
        r.TopIndex = 3;
        r.BottomIndex = 4;
        r.HaitiType = 2;
        r.HaitiValue.fill(9);
        r.JyogaiFlag = 1;
        r.JyogaiTop = 1;
        r.JyogaiBottom = 2;
        r.YuukouNorinaga = 3;
        r.LineType = 1;
        r.Memo = QStringLiteral("m");
        r.MaxAnc = 5;
        r.SeigenType = 2;
        r.SeigenKeisuu = 7;
        r.SeigenLength = 8;
    }
    d.AutoRangeA = {1, 2, 3};
    d.AutoRangeRows = {1, 2, 3};
    d.AutoRangeAlpha = {1, 2, 3};
    d.VPitchMode = 1;
    d.VPitchFactor = 2;
    d.VPitchFixed = 3;
    d.ThetaMode = 0;
    d.ThetaValue = 4;
    d.FreeLenRoundMode = 2;
    d.FreeLenRoundUnit = 3;
    d.AnchorageAllowanceOption = 2;
    d.AnchorageAllowance = 4;
    d.YotyouType = 1;
    d.AttachAngleLimitOn = -1;
    d.SakukoukeiType = 1;
    d.SakukoukeiValue = 90;
    d.TekkinLengthType.fill(7);
    d.HanInputOption = 5;
    d.SslCodes.fill(8);
    d.GaisanTypeOption = 2;
    d.Results.KekkaSortKeys.Key.fill(77);
    d.Results.KekkaSortKeys.Order.fill(1);
    return d;
}

TEST(DesignResets, ResetDesignDataErasesTheSectionAndSetsTheRangeAndConditionDefaults)
{
    Design d = dirtyDesign();
    ResetDesignData(d);
    EXPECT_EQ(d.ZahyouXY, ZahyouTable());
    EXPECT_EQ(d.ZahyouCount, (std::array<int16_t, 24>{}));
    EXPECT_EQ(d.SuberiKeijyou, (std::array<int16_t, 501>{}));
    EXPECT_EQ(d.TeityakuKeijyou, (std::array<int16_t, 501>{})); // both shape-code arrays
    for (int i = 0; i < kStratumEntries; ++i) {
        EXPECT_EQ(d.TisouTishitu[i], 0);
        EXPECT_EQ(d.TisouName[i], QString());
        EXPECT_EQ(d.TisouColor[i], 0xFFFFFF);
    }
    EXPECT_EQ(d.TanenkoParam, (std::array<double, 3>{vb::kUnsetDouble, vb::kUnsetDouble, vb::kUnsetDouble}));
    for (int slot = 0; slot <= 9; ++slot) {
        SCOPED_TRACE(slot);
        const NorimenRange& r = d.NorimenRanges[static_cast<size_t>(slot)];
        EXPECT_EQ(r.TopIndex, 0);
        EXPECT_EQ(r.BottomIndex, 0);
        EXPECT_EQ(r.LineType, 0);
        EXPECT_EQ(r.JyogaiTop, 0);
        EXPECT_EQ(r.JyogaiBottom, 0);
        EXPECT_EQ(r.JyogaiFlag, 0);
        EXPECT_EQ(r.Memo, QString());
        EXPECT_EQ(r.HaitiType, 4);
        EXPECT_EQ(r.HaitiValue, (std::array<double, 5>{9, 0, 0, 0.5, 0.5})); // element 0 kept
        EXPECT_EQ(r.SeigenType, 1);
        EXPECT_EQ(r.SeigenKeisuu, 0.5);
        EXPECT_EQ(r.SeigenLength, -32768.0);
        EXPECT_EQ(r.YuukouNorinaga, 3); // kept
        EXPECT_EQ(r.MaxAnc, 5);         // kept (the design objects reset it)
    }
    // Slot 10 loses only its end indexes.
    const NorimenRange& last = d.NorimenRanges[10];
    EXPECT_EQ(last.TopIndex, 0);
    EXPECT_EQ(last.BottomIndex, 0);
    EXPECT_EQ(last.HaitiType, 2);
    EXPECT_EQ(last.Memo, QStringLiteral("m"));

    EXPECT_EQ(d.AutoRangeA, (AutoRange{0, 0, 0}));
    EXPECT_EQ(d.AutoRangeRows, (AutoRange{0, 0, 0}));
    EXPECT_EQ(d.AutoRangeAlpha, (AutoRange{vb::kUnsetDouble, vb::kUnsetDouble, vb::kUnsetDouble}));
    EXPECT_EQ(d.VPitchMode, 0);
    EXPECT_EQ(d.VPitchFactor, 1.0);
    EXPECT_EQ(d.VPitchFixed, 0);
    EXPECT_EQ(d.ThetaMode, 1);
    EXPECT_EQ(d.ThetaValue, vb::kUnsetDouble);
    EXPECT_EQ(d.FreeLenRoundMode, 0);
    EXPECT_EQ(d.FreeLenRoundUnit, 0.5);
    EXPECT_EQ(d.AnchorageAllowanceOption, 1);
    EXPECT_EQ(d.AnchorageAllowance, 0.5);
    EXPECT_EQ(d.SakukoukeiType, 0);
    EXPECT_EQ(d.SakukoukeiValue, 0);
    EXPECT_EQ(d.TekkinLengthType, (std::array<int16_t, 5>{0, 0, 0, 1, 0}));
    EXPECT_EQ(d.HanInputOption, 0);
    // Kept by every reset.
    EXPECT_EQ(d.YotyouType, 1);
    EXPECT_EQ(d.AttachAngleLimitOn, -1);
    EXPECT_EQ(d.SslCodes, (std::array<int16_t, 3>{8, 8, 8}));
    EXPECT_EQ(d.GaisanTypeOption, 2);
    EXPECT_EQ(d.Results.KekkaSortKeys.Key[1], 77);
}

TEST(DesignResets, DesignObjectsLiftTheRowLimitOfEverySlot)
{
    Design d = dirtyDesign();
    InitDesignObjects(d);
    for (const NorimenRange& r : d.NorimenRanges)
        EXPECT_EQ(r.MaxAnc, vb::kUnsetInt);
}

TEST(DesignResets, ANewDesignGetsTheDefaultSortKeysAndKeepsEntryZero)
{
    Design d = dirtyDesign();
    ResetNewDesign(d);
    EXPECT_EQ(d.Results.KekkaSortKeys.Key, (std::array<int16_t, 4>{77, 18, 5, 6}));
    EXPECT_EQ(d.Results.KekkaSortKeys.Order, (std::array<int16_t, 4>{1, 0, 0, 0}));
}

TEST(DesignResets, OutsideTheStoreAndTheSlotsIsError9)
{
    Design d;
    testsupport::expectError([&] { InitLayerDefault(d, 11); }, vb::ErrSubscript);
    testsupport::expectError([&] { InitLayerDefault(d, -1); }, vb::ErrSubscript);
    testsupport::expectError([&] { d.ZahyouXY.at(24, 0); }, vb::ErrSubscript);
    testsupport::expectError([&] { d.ZahyouXY.at(0, 501); }, vb::ErrSubscript);
    testsupport::expectError([&] { d.AutoRangeA.value(3); }, vb::ErrSubscript);
    testsupport::expectError([&] { d.NorimenRanges[0].Jyogai(3); }, vb::ErrSubscript);
    d.NorimenRanges[2].Jyogai(2) = 4.5;
    EXPECT_EQ(d.NorimenRanges[2].YuukouNorinaga, 4.5);
}

} // namespace
