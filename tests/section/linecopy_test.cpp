// Whole-line operations of the section: line copy (copied points are straight), the slip
// surface onto the anchorage ground, the copy's destination by tab, the erase and clear-all,
// and the design reset of both shape-code arrays.
#include "model/design.h"
#include "platform/vbnum.h"
#include "section/linecopy.h"
#include "section/zahyoucodes.h"

#include <testsupport.h>

#include <gtest/gtest.h>

using namespace section;

namespace {
// Writes n points (base + i, base - i) straight into the table and sets the count, without
// touching shape codes or points already stored past n. Base 100 with n 12 gives (100, 100) to
// (111, 89), so each point of a line is distinct and a copy shifted by one row would show.
void setLine(Design& d, int16_t line, int n, double base)
{
    for (int i = 0; i < n; ++i)
        d.ZahyouXY.at(line, i) = {base + i, base - i};
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(n);
}
} // namespace

TEST(LineCopy, CopiedPointsReplaceTheDestinationAndAreStraight)
{
    Design d;
    // The source is longer than the destination, 12 points against 5, so the copy has to overwrite
    // and also extend.
    setLine(d, SectionLine::Ground, 12, 100);
    setLine(d, SectionLine::Anchorage, 5, 7);
    // Every code starts at 3, so a 0 found below can only have been written by the copy.
    d.TeityakuKeijyou.fill(3);
    CopyZahyouLine(d, SectionLine::Ground, SectionLine::Anchorage);
    EXPECT_EQ(d.ZahyouCount[2], 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(d.ZahyouXY.at(2, i), d.ZahyouXY.at(0, i));
        EXPECT_EQ(d.TeityakuKeijyou[static_cast<size_t>(i)], 0);
    }
    EXPECT_EQ(d.TeityakuKeijyou[12], 3); // codes past the count are not the copy's
}

TEST(LineCopy, EmptySourceEmptiesTheDestinationAndSelfCopyChangesNothing)
{
    Design d;
    setLine(d, 7, 4, 1);
    CopyZahyouLine(d, 9, 7);
    EXPECT_EQ(d.ZahyouCount[7], 0);
    setLine(d, SectionLine::Slip, 3, 1);
    // A nonzero code inside the count exposes a self-copy that takes the ordinary path, which
    // would set it to 0.
    d.SuberiKeijyou[1] = 2;
    CopyZahyouLine(d, SectionLine::Slip, SectionLine::Slip);
    EXPECT_EQ(d.ZahyouCount[1], 3);
    EXPECT_EQ(d.SuberiKeijyou[1], 2);
}

TEST(LineCopy, SlipSurfaceOntoAnchorageGroundTakesPointsAndCodes)
{
    Design d;
    setLine(d, SectionLine::Slip, 3, 50);
    // Unlike the plain line copy, this one carries codes over; the first and last of the three
    // points get different values so that a shift shows.
    d.SuberiKeijyou[0] = 1;
    d.SuberiKeijyou[2] = 4;
    setLine(d, SectionLine::Anchorage, 6, 2);
    CopySuberiToTeityaku(d);
    EXPECT_EQ(d.ZahyouCount[2], 3);
    EXPECT_EQ(d.ZahyouXY.at(2, 2), d.ZahyouXY.at(1, 2));
    EXPECT_EQ(d.TeityakuKeijyou[0], 1);
    EXPECT_EQ(d.TeityakuKeijyou[2], 4);
    // An empty slip surface empties the anchorage ground.
    d.ZahyouCount[1] = 0;
    CopySuberiToTeityaku(d);
    EXPECT_EQ(d.ZahyouCount[2], 0);
}

TEST(LineCopy, DestinationByTab)
{
    EXPECT_EQ(CopyDestinationLine(0, 5), SectionLine::Ground);
    EXPECT_EQ(CopyDestinationLine(1, 0), 3);
    EXPECT_EQ(CopyDestinationLine(1, 19), 22);
    EXPECT_EQ(CopyDestinationLine(2, 0), SectionLine::Slip);
    EXPECT_EQ(CopyDestinationLine(3, 0), SectionLine::Anchorage);
}

TEST(LineCopy, ShapeCodesOnlyOnSlipAndAnchorage)
{
    Design d;
    SetShapeCode(d, SectionLine::Slip, 4, 5);
    SetShapeCode(d, SectionLine::Anchorage, 6, 2);
    // Uses the same index and value as the slip surface, so a ground read that fell through to the
    // slip codes would return 5 instead of 0.
    SetShapeCode(d, SectionLine::Ground, 4, 5);
    EXPECT_EQ(ShapeCode(d, SectionLine::Slip, 4), 5);
    EXPECT_EQ(ShapeCode(d, SectionLine::Anchorage, 6), 2);
    EXPECT_EQ(ShapeCode(d, SectionLine::Ground, 4), 0);
}

TEST(LineCopy, ClearAllErasesSectionRangesAndStrata)
{
    Design d;
    ResetDesignData(d);
    InitDesignObjects(d);
    for (int16_t line = 0; line <= 22; ++line)
        setLine(d, line, 3, line);
    // Codes are filled far past the three points of each line, because clearing must reach all 501
    // entries, not just those within the count.
    d.SuberiKeijyou.fill(2);
    d.TeityakuKeijyou.fill(3);
    d.TisouTishitu.fill(4);
    d.TisouName.fill(QStringLiteral("x"));
    d.TisouColor.fill(5);
    d.TisouCount = 3;
    d.TanenkoParam = {1, 2, 3};
    // Both copies of each range get ends, while HaitiType and MaxAnc are set only on the committed
    // copy.
    for (size_t s = 0; s < kNorimenSlots; ++s) {
        d.NorimenRanges[s].TopIndex = d.NorimenRangesWork[s].TopIndex = 1;
        d.NorimenRanges[s].BottomIndex = d.NorimenRangesWork[s].BottomIndex = 3;
        d.NorimenRanges[s].HaitiType = 1;
        d.NorimenRanges[s].MaxAnc = 4;
    }
    d.AutoRangeA = {9, 9, 9};
    ClearAllSectionData(d);
    // Comparing with a fresh table requires the coordinates themselves to be wiped; zero counts
    // alone would not pass.
    EXPECT_EQ(d.ZahyouXY, ZahyouTable());
    EXPECT_EQ(d.ZahyouCount, (std::array<int16_t, 24>{}));
    EXPECT_EQ(d.SuberiKeijyou, (std::array<int16_t, 501>{}));
    EXPECT_EQ(d.TeityakuKeijyou, (std::array<int16_t, 501>{}));
    for (size_t i = 0; i < kStratumEntries; ++i) {
        EXPECT_EQ(d.TisouTishitu[i], 0);
        EXPECT_EQ(d.TisouName[i], QString());
        EXPECT_EQ(d.TisouColor[i], 0xFFFFFF);
    }
    EXPECT_EQ(d.TisouCount, 0);
    // The cleared value is the unset marker, not 0.
    EXPECT_EQ(d.TanenkoParam[2], vb::kUnsetDouble);
    for (size_t s = 0; s < kNorimenSlots; ++s) {
        EXPECT_EQ(d.NorimenRanges[s].TopIndex, 0);
        EXPECT_EQ(d.NorimenRanges[s].BottomIndex, 0);
        EXPECT_EQ(d.NorimenRangesWork[s].TopIndex, 0);
        EXPECT_EQ(d.NorimenRangesWork[s].BottomIndex, 0);
    }
    EXPECT_EQ(d.NorimenRanges[0].HaitiType, 4); // the defaults of ranges 1 to 10
    EXPECT_EQ(d.NorimenRanges[10].HaitiType, 1); // slot 10 is never reset
    EXPECT_EQ(d.NorimenRanges[0].MaxAnc, 4);     // not part of a range's defaults
    EXPECT_NE(d.AutoRangeA, (AutoRange{9, 9, 9})); // the layout defaults are back
}

TEST(LineCopy, DesignResetZeroesBothShapeCodeArraysAndTheWorkingRanges)
{
    Design d;
    d.SuberiKeijyou.fill(2);
    d.TeityakuKeijyou.fill(3);
    // Only the working copy is given ends, so this checks that the design reset reaches it without
    // ClearAllSectionData.
    d.NorimenRangesWork[4].TopIndex = 2;
    d.NorimenRangesWork[4].BottomIndex = 6;
    ResetDesignData(d);
    EXPECT_EQ(d.SuberiKeijyou, (std::array<int16_t, 501>{}));
    EXPECT_EQ(d.TeityakuKeijyou, (std::array<int16_t, 501>{}));
    EXPECT_EQ(d.NorimenRangesWork[4].TopIndex, 0);
    EXPECT_EQ(d.NorimenRangesWork[4].BottomIndex, 0);
}
