// The results of the automatic design in one object: a result appended with its side tables
// lands at the same index in every list, whatever the lists held before (the blank entry of a
// new design included); the fixed tables keep results 0 to 500 only; a search's start and the
// master copy.
#include "model/caseresults.h"

#include <gtest/gtest.h>

namespace {

CaseResult resultWithTag(float tag)
{
    CaseResult r;
    r.Record.setBondLength(tag);
    r.Cost.setFreeLength(tag);
    r.RowFreeLengths[0] = tag;
    r.StrataLengths[caseslots::kHeadExtraBase] = tag;
    r.PatternSpec.Thickness = tag;
    r.GroupRows[0] = 2;
    return r;
}

void expectAligned(const CaseResults& res, size_t n)
{
    EXPECT_EQ(res.KekkaCount, static_cast<int16_t>(n));
    EXPECT_EQ(res.KekkaList.size(), n);
    EXPECT_EQ(res.KekkaCostList.size(), n);
    EXPECT_EQ(res.CaseRowFreeLengths.size(), n);
    EXPECT_EQ(res.CaseStrataLengths.size(), n);
    EXPECT_EQ(res.CaseHanGroups.size(), n);
    ASSERT_TRUE(res.TrelKekkaList);
    EXPECT_EQ(res.TrelKekkaList->count(), static_cast<int16_t>(n));
}

TEST(CaseResults, AppendAfterTheBlankEntryOfANewDesign)
{
    CaseResults res;
    res.Clear();
    ASSERT_EQ(res.KekkaList.size(), 1u); // the blank entry 0
    ASSERT_EQ(res.CaseRowFreeLengths.size(), 1u);
    EXPECT_EQ(res.Append(resultWithTag(3)), 0);
    EXPECT_EQ(res.Append(resultWithTag(4)), 1);
    expectAligned(res, 2);
    const CaseResult back = res.At(1);
    EXPECT_EQ(back.Record.bondLength(), 4.0f);
    EXPECT_EQ(back.Cost.freeLength(), 4.0);
    EXPECT_EQ(back.RowFreeLengths[0], 4.0);
    EXPECT_EQ(back.StrataLengths[caseslots::kHeadExtraBase], 4.0);
    EXPECT_EQ(back.PatternSpec.Thickness, 4.0f);
    EXPECT_EQ(back.GroupRows[0], 2);
    EXPECT_EQ(res.At(0).Record.bondLength(), 3.0f);
}

TEST(CaseResults, ASearchStartsEmptyAndTakesItsMasterCopyAtTheEnd)
{
    CaseResults res;
    res.StartSearch(4);
    res.Append(resultWithTag(1));
    res.PatternSpecs[0].Text = QStringLiteral("前回");
    res.TakeMasterCopy();
    EXPECT_EQ(res.KekkaMasterCount, 1);
    ASSERT_EQ(res.KekkaMasterList.size(), 1u);

    // A new search clears every list, the fixed tables and the exchange list.
    res.StartSearch(4);
    expectAligned(res, 0);
    EXPECT_TRUE(res.KekkaMasterList.empty());
    EXPECT_TRUE(res.PatternSpecs[0].Text.isEmpty());
    EXPECT_EQ(res.GroupRowTable[0][0], -1);
    // A search that found nothing leaves a master count of 0.
    res.TakeMasterCopy();
    EXPECT_EQ(res.KekkaMasterCount, 0);
}

TEST(CaseResults, TheFixedTablesHoldResults0To500)
{
    CaseResults res;
    res.StartSearch(0);
    for (int k = 0; k <= caseslots::kResultSlots; ++k)
        res.Append(resultWithTag(static_cast<float>(k)));
    expectAligned(res, caseslots::kResultSlots + 1);
    ASSERT_EQ(res.PatternSpecs.size(), static_cast<size_t>(caseslots::kResultSlots));
    EXPECT_EQ(res.PatternSpecs[500].Thickness, 500.0f);
    EXPECT_EQ(res.At(501).PatternSpec.Thickness, 0.0f); // kept nowhere
    EXPECT_EQ(res.At(501).RowFreeLengths[0], 501.0);
}

} // namespace

// The strata lengths keep only the rows a result laid out: every element reads back as
// appended, a row beyond reads 0, a value set in a row beyond keeps the others, the first
// results are kept by a shrink and two tables of the same lengths compare equal.
TEST(CaseResults, StrataLengthsKeepTheRowsLaidOut)
{
    AncStrataLengths a{}, b{};
    a[3 * caseslots::kRowSlots + 0] = 2.0625;
    a[10 * caseslots::kRowSlots + 2] = 5.5;
    a[caseslots::kHeadExtraBase + 1] = 0.25;
    b[caseslots::kHeadExtraBase + 0] = 0.5;
    StrataLengthTable t;
    t.push_back(a, 3);
    t.push_back(b, 1);
    t.push_back(a, 0);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].dense(), a);
    EXPECT_EQ(t[1].dense(), b);
    EXPECT_EQ(t[2].dense(), AncStrataLengths{});
    struct Read {
        size_t k, i;
        double v;
    };
    const Read reads[] = {
        {0, 3 * caseslots::kRowSlots + 0, 2.0625}, {0, 10 * caseslots::kRowSlots + 2, 5.5},
        {0, caseslots::kHeadExtraBase + 1, 0.25},  {0, caseslots::kHeadExtraBase + 3, 0},
        {1, caseslots::kHeadExtraBase + 0, 0.5},   {1, 3 * caseslots::kRowSlots + 0, 0},
        {1, caseslots::kStrataEntries - 1, 0},     {2, 0, 0},
    };
    for (const Read& r : reads)
        EXPECT_EQ(t[r.k][r.i], r.v) << r.k << " " << r.i;

    t.set(1, 7 * caseslots::kRowSlots + 4, 1.5); // row 4 of a result that kept one row
    b[7 * caseslots::kRowSlots + 4] = 1.5;
    EXPECT_EQ(t[1].dense(), b);
    EXPECT_EQ(t[0].dense(), a);
    EXPECT_EQ(t[1].rows(), 5);

    StrataLengthTable u;
    u.push_back(a, caseslots::kRowSlots);
    u.push_back(b, caseslots::kRowSlots);
    EXPECT_TRUE(u[0] == t[0]);
    EXPECT_TRUE(u[1] == t[1]);
    EXPECT_FALSE(u[0] == t[1]);
    t.resize(2);
    EXPECT_TRUE(t == u);
    t.resize(3);
    EXPECT_EQ(t[2].dense(), AncStrataLengths{});
}

// A result appended keeps its strata lengths of the rows it laid out and reads back whole.
TEST(CaseResults, AResultReadsBackItsStrataLengths)
{
    CaseResults res;
    res.StartSearch(4);
    CaseResult r;
    r.StrataLengths[2 * caseslots::kRowSlots + 1] = 3.25;
    r.StrataLengths[caseslots::kHeadExtraBase + 1] = 0.35;
    r.StrataRows = 2;
    EXPECT_EQ(res.Append(r), 0);
    const CaseResult back = res.At(0);
    EXPECT_EQ(back.StrataLengths, r.StrataLengths);
    EXPECT_EQ(back.StrataRows, 2);
}

// A result read out of the results carries its exchange item as a copy: the item reads back
// whole, and what is written into the copy leaves the stored list as it was.
TEST(CaseResults, AResultReadOutCarriesACopyOfItsExchangeItem)
{
    CaseResults res;
    res.StartSearch(2);
    CaseResult r;
    r.Exchange = std::make_shared<CDataTRELKekkaItem>();
    r.Exchange->setTd(250.0);
    r.Exchange->NoriList()->AddNew()->setHaitiType(1);
    ASSERT_EQ(res.Append(r), 0);

    CaseResult back = res.At(0);
    ASSERT_TRUE(back.Exchange);
    EXPECT_FALSE(back.Exchange->CheckModify(*res.TrelKekkaList->item(1)));
    back.Exchange->setTd(0.0);
    back.Exchange->NoriList()->Clear();
    EXPECT_EQ(res.TrelKekkaList->item(1)->Td(), 250.0);
    EXPECT_EQ(res.TrelKekkaList->item(1)->NoriList()->count(), 1);
}
