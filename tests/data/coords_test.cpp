#include "data/serzcoords.h"
#include "platform/vbfile.h"

#include "datatest_support.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using datatest::lineOf;
using testsupport::checkFixture;
using testsupport::expectError;
using testsupport::fixture;
using testsupport::kLoad;
using testsupport::kSave;
using testsupport::readFrom;
using testsupport::writeOf;

namespace {

double blockX(int line, int point) { return line * 100.0 + point * 0.125; }
double blockY(int line, int point) { return -line * 0.5 + point * 0.001; }

} // namespace

TEST(SerzCoords, UnsetPointIsTheSentinelTwice)
{
    CDataXY p;
    const QByteArray b = writeOf<SerzDataXY>(p);
    EXPECT_EQ(b, QByteArray::fromHex("A0C8EB85F3CCE1FF A0C8EB85F3CCE1FF"));
    EXPECT_EQ(b, fixture("coords_xy_unset.bin"));
}

TEST(SerzCoords, FixturesRoundTripAndTruncationsRaise62)
{
    checkFixture<SerzDataXY, CDataXY>("coords_xy_unset.bin");
    checkFixture<SerzDataXY, CDataXY>("coords_xy_values.bin");
    checkFixture<SerzDataXYList, CDataXYList>("coords_xylist_empty.bin");
    checkFixture<SerzDataXYList, CDataXYList>("coords_xylist_three.bin");
    checkFixture<SerzDataZahyouList, CDataZahyouList>("coords_zahyou_small.bin");
}

TEST(SerzCoords, ReadsTheFixtureValues)
{
    CDataXY p;
    readFrom<SerzDataXY>(fixture("coords_xy_values.bin"), p);
    EXPECT_EQ(p.Xvalue(), 12.5);
    EXPECT_EQ(p.Yvalue(), -3.25);

    CDataXYList line;
    readFrom<SerzDataXYList>(fixture("coords_xylist_three.bin"), line);
    ASSERT_EQ(line.count(), 3);
    EXPECT_EQ(line.item(2)->Xvalue(), 5.5);
    EXPECT_EQ(line.item(2)->Yvalue(), 12.25);
    EXPECT_EQ(line.item(3)->Xvalue(), -1E+308);

    CDataZahyouList set;
    readFrom<SerzDataZahyouList>(fixture("coords_zahyou_small.bin"), set);
    ASSERT_EQ(set.count(), 3);
    EXPECT_EQ(set.item(1)->count(), 2);
    EXPECT_EQ(set.item(1)->item(2)->Yvalue(), 4.0);
    EXPECT_EQ(set.item(2)->count(), 0);
    ASSERT_EQ(set.item(3)->count(), 1);
    EXPECT_EQ(set.item(3)->item(1)->Xvalue(), -1.5);
    EXPECT_EQ(set.item(3)->item(1)->Yvalue(), -1E+308);
}

TEST(SerzCoords, EmptyLineIsFourZeroBytes)
{
    CDataXYList empty;
    EXPECT_EQ(writeOf<SerzDataXYList>(empty), QByteArray(4, '\0'));
    auto back = lineOf({{1, 1}});
    EXPECT_EQ(readFrom<SerzDataXYList>(QByteArray(4, '\0'), *back), 4);
    EXPECT_EQ(back->count(), 0);
}

TEST(SerzCoords, ReadingReplacesTheContentOfTheSameList)
{
    auto line = lineOf({{9, 9}, {8, 8}, {7, 7}, {6, 6}});
    auto old = line->item(1);
    CDataXYList* const same = line.get();
    readFrom<SerzDataXYList>(fixture("coords_xylist_three.bin"), *line);
    ASSERT_EQ(line.get(), same);
    ASSERT_EQ(line->count(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(line->item(i), old);
    EXPECT_EQ(line->item(1)->Yvalue(), 10.0);
    EXPECT_EQ(line->item(2)->Xvalue(), 5.5);
    EXPECT_EQ(old->Xvalue(), 9); // a dropped point is not overwritten

    CDataZahyouList set;
    set.Add(lineOf({{1, 2}}));
    set.AddNew();
    set.AddNew();
    set.AddNew();
    readFrom<SerzDataZahyouList>(fixture("coords_zahyou_small.bin"), set);
    EXPECT_EQ(set.count(), 3);
    EXPECT_EQ(set.item(1)->item(1)->Xvalue(), 1.0);
}

TEST(SerzCoords, BlockOf23LinesOf500Points)
{
    const QByteArray bytes = fixture("coords_zahyou_block.bin");
    ASSERT_EQ(bytes.size(), 184096);

    CDataZahyouList built;
    for (int i = 0; i < 23; ++i) {
        auto line = built.AddNew();
        for (int j = 0; j < 500; ++j) {
            auto p = line->AddNew();
            p->setXvalue(blockX(i, j));
            p->setYvalue(blockY(i, j));
        }
    }
    EXPECT_EQ(writeOf<SerzDataZahyouList>(built), bytes);

    CDataZahyouList read;
    EXPECT_EQ(readFrom<SerzDataZahyouList>(bytes, read), 184096);
    ASSERT_EQ(read.count(), 23);
    for (int i = 0; i < 23; ++i) {
        ASSERT_EQ(read.item(i + 1)->count(), 500);
        for (int j = 0; j < 500; ++j) {
            const auto& p = read.item(i + 1)->item(j + 1);
            ASSERT_EQ(p->Xvalue(), blockX(i, j)) << i << "/" << j;
            ASSERT_EQ(p->Yvalue(), blockY(i, j)) << i << "/" << j;
        }
    }
    EXPECT_FALSE(read.CheckModify(built));
    EXPECT_EQ(writeOf<SerzDataZahyouList>(read), bytes);
}

TEST(SerzCoords, TruncatedBlockRaises62AndKeepsTheWholeLinesBeforeIt)
{
    const QByteArray bytes = fixture("coords_zahyou_block.bin");
    ASSERT_EQ(bytes.size(), 184096);
    const qsizetype lineBytes = 4 + 500 * 16;
    std::vector<qsizetype> lengths;
    for (qsizetype len = 0; len < 2 * lineBytes + 40; ++len)
        lengths.push_back(len); // every cut through the count and the first two lines
    for (qsizetype len = 2 * lineBytes + 40; len < bytes.size() - lineBytes; len += 997)
        lengths.push_back(len);
    for (qsizetype len = bytes.size() - lineBytes - 40; len < bytes.size() - lineBytes + 40; ++len)
        lengths.push_back(len); // every cut around the start of the last line
    for (qsizetype len = bytes.size() - lineBytes + 40; len < bytes.size(); len += 7)
        lengths.push_back(len); // through its points, at every offset within a point
    lengths.push_back(bytes.size() - 1);
    for (qsizetype len : lengths) {
        CDataZahyouList set;
        try {
            readFrom<SerzDataZahyouList>(bytes.left(len), set);
            ADD_FAILURE() << "no error at length " << len;
        } catch (const vb::VbError& e) {
            ASSERT_EQ(e.number(), 62) << len;
        }
        const qsizetype wholeLines = len < 4 ? 0 : (len - 4) / lineBytes;
        ASSERT_EQ(set.count(), wholeLines) << len;
    }
}

TEST(SerzCoords, DamagedCountsRaise62WithoutAllocating)
{
    CDataXYList line;
    line.AddNew();
    expectError([&] { readFrom<SerzDataXYList>(fixture("coords_xylist_count_huge.bin"), line); }, 62);
    EXPECT_EQ(line.count(), 0);

    CDataZahyouList set;
    expectError([&] { readFrom<SerzDataZahyouList>(fixture("coords_zahyou_count_huge.bin"), set); }, 62);
    EXPECT_EQ(set.count(), 0);
}

TEST(SerzCoords, NegativeCountLeavesTheListEmpty)
{
    auto line = lineOf({{1, 1}});
    EXPECT_EQ(readFrom<SerzDataXYList>(fixture("coords_xylist_count_negative.bin"), *line), 4);
    EXPECT_EQ(line->count(), 0);
}

TEST(SerzCoords, VersionDoesNotChangeTheLayout)
{
    const QByteArray bytes = fixture("coords_zahyou_small.bin");
    for (float docver : {0.0f, 14.0f, 15.002f, 16.0f}) {
        CDataZahyouList set;
        EXPECT_EQ(readFrom<SerzDataZahyouList>(bytes, set, docver), bytes.size());
        EXPECT_EQ(writeOf<SerzDataZahyouList>(set), bytes);
    }
}

TEST(SerzCoords, WritesAtTheCurrentPosition)
{
    vb::ScopedFile f(QByteArray("abcdef", 6));
    f.file().seek(2);
    CDataXYList empty;
    SerzDataXYList().Serialize(empty, f.number(), kSave, 0);
    EXPECT_EQ(f.file().bytes(), QByteArray("ab\0\0\0\0", 6));
    EXPECT_EQ(f.file().pos(), 6);
}

TEST(SerzCoords, LineOfMoreThan32767PointsIsNotWritten)
{
    CDataXYList line;
    auto p = std::make_shared<CDataXY>();
    for (int i = 0; i < 32768; ++i)
        line.Add(p);
    vb::ScopedFile f{QByteArray()};
    expectError([&] { SerzDataXYList().Serialize(line, f.number(), kSave, 0); }, 6);
    EXPECT_EQ(f.file().size(), 0);
}

TEST(SerzCoords, FileNumberNotOpenRaises52)
{
    CDataZahyouList set;
    expectError([&] { SerzDataZahyouList().Serialize(set, 511, kLoad, 0); }, 52);
    expectError([&] { SerzDataZahyouList().Serialize(set, 511, kSave, 0); }, 52);
}

TEST(SerzCoords, PointsReadAreSeparateObjectsThatOutliveTheirList)
{
    auto line = std::make_shared<CDataXYList>();
    readFrom<SerzDataXYList>(fixture("coords_xylist_three.bin"), *line);
    ASSERT_EQ(line->count(), 3);
    auto kept = line->item(2);
    line->item(1)->setXvalue(-4);
    EXPECT_EQ(kept->Xvalue(), 5.5);
    EXPECT_EQ(line->item(3)->Xvalue(), -1E+308);
    line->itemDelete(2);
    EXPECT_EQ(line->item(2)->Yvalue(), -7.0);
    line.reset(); // the list goes; the point held elsewhere stays
    EXPECT_EQ(kept->Xvalue(), 5.5);
    EXPECT_EQ(kept->Yvalue(), 12.25);
    kept->setYvalue(1);
    EXPECT_EQ(kept->Yvalue(), 1);
}
