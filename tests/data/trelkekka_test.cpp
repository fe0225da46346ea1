/*
 * Exercises the result records of CDataTRELKekkaList: items that hold a range list, whose ranges
 * own three points, and a list of anchor rows. Much of it concerns object identity, since the
 * items of one case may share a range list while Copy must give separate ranges, points and rows.
 * The two kinds of list also copy differently: range and result lists replace their contents,
 * anchor rows are appended. makeRange, twoRanges and fillKekka build the sample data, and
 * CheckModify returns true when two records differ.
 */
#include "data/trelkekka.h"

#include "datatest_support.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using datatest::DeletesSingleItems;
using datatest::U;
using testsupport::errorOf;
using testsupport::expectEachChangeIsSeen;

namespace {

// basePoint is left unset on purpose of no test value here; calls with the same x0 give equal but
// separate objects.
std::shared_ptr<CDataTRELKekkaNoriItem> makeRange(double x0)
{
    auto n = std::make_shared<CDataTRELKekkaNoriItem>();
    n->setTate(2.5);
    n->setHaitiType(1);
    n->setAncHanare(5.0);
    n->TopPoint()->setXvalue(x0);
    n->TopPoint()->setYvalue(20.0);
    n->BottomPoint()->setXvalue(x0 + 10.0);
    n->BottomPoint()->setYvalue(12.0);
    n->setLineType(0);
    n->setAncNum(3);
    n->setJyogaiTop(0.0);
    n->setJyogaiBottom(1.5);
    return n;
}

// A record as the layout search fills it for a case with a result.
void fillKekka(CDataTRELKekkaItem& k, const std::shared_ptr<CDataTRELKekkaNoriList>& ranges)
{
    // The item keeps the passed list itself, so records filled with the same ranges share them,
    // and a change to a range through one shows in the others.
    k.setNoriList(ranges);
    k.setBookType(0);
    k.setAncTaValid(1);
    k.setAncName(QStringLiteral("ＳＥＥＥアンカー"));
    k.setAncSyubetu(QStringLiteral("永久"));
    k.setAncYobina(QStringLiteral("F-TA 30"));
    k.setSyutyo(52.0);
    k.setSakukoukei(135.0);
    k.setSlopeType(0);
    k.setSlopeValue(30.0);
    k.setFormulaType(1);
    k.setHikitome(1);
    k.setSimetuke(0);
    k.setPhiType(2);
    // 0.577f widened to double is not the double 0.577. CheckModifyComparesEveryField relies on
    // this tiny gap to show that Tanphi is compared without rounding.
    k.setTanphi(static_cast<double>(0.577f));
    k.setCoefficientType(1);
    k.setCoefficientTysValue(0.9);
    k.setCoefficientTusValue(0.7);
    k.setTau(0.5);
    k.setTaub(1.2);
    k.setFs(2.5);
    k.setKakudo(25.0);
    k.setSuihei(2.0);
    k.setTd(123.46);
    k.setLa(4.5);
    k.setTys(261.0);
    k.setTus(300.0);
    for (double jiyu : {7.0, 6.5}) {
        // The rows are appended, so the record should come in with an empty row list; filling it
        // twice would give four rows.
        auto row = k.AncTyoList()->AddNew();
        row->setJiyutyo(jiyu);
        row->setHanAtusa(0.25);
    }
}

std::shared_ptr<CDataTRELKekkaNoriList> twoRanges()
{
    auto list = std::make_shared<CDataTRELKekkaNoriList>();
    list->Add(makeRange(0.0));
    list->Add(makeRange(20.0));
    return list;
}

} // namespace

// Checked while compiling: giving the anchor list a way to delete single items, or taking it from
// the other two lists, breaks the build and not just a test run.
static_assert(!DeletesSingleItems<CDataAncLenList>, "an anchor row is never removed singly");
static_assert(DeletesSingleItems<CDataTRELKekkaNoriList>);
static_assert(DeletesSingleItems<CDataTRELKekkaList>);

TEST(TRELKekka, NewRecordsHoldTheUnsetValues)
{
    CDataTRELKekkaItem k;
    for (double v : {k.Td(), k.La(), k.kakudo(), k.Suihei(), k.SlopeValue(), k.Tanphi(),
                     k.coefficientTysValue(), k.coefficientTusValue(), k.Tau(), k.Taub(), k.Fs(),
                     k.Syutyo(), k.Sakukoukei(), k.Tys(), k.Tus()})
        EXPECT_EQ(v, U);
    for (int16_t v : {k.SlopeType(), k.FormulaType(), k.Hikitome(), k.Simetuke(), k.phiType(),
                      k.coefficientType(), k.BookType(), k.AncTaValid()})
        EXPECT_EQ(v, -32768);
    EXPECT_TRUE(k.AncName().isEmpty());
    EXPECT_TRUE(k.AncSyubetu().isEmpty());
    EXPECT_TRUE(k.AncYobina().isEmpty());
    // A new record already holds empty lists, not null, so code can add to them without creating
    // them first.
    ASSERT_NE(k.NoriList(), nullptr);
    ASSERT_NE(k.AncTyoList(), nullptr);
    EXPECT_EQ(k.NoriList()->count(), 0);
    EXPECT_EQ(k.AncTyoList()->count(), 0);

    CDataTRELKekkaNoriItem n;
    for (const auto& p : {n.basePoint(), n.TopPoint(), n.BottomPoint()}) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Xvalue(), U);
        EXPECT_EQ(p->Yvalue(), U);
    }
    // The points must be separate objects; with a shared one, setting the top would move the base
    // as well.
    EXPECT_NE(n.basePoint(), n.TopPoint());
    for (int16_t v : {n.haitiType(), n.lineType(), n.AncNum()})
        EXPECT_EQ(v, -32768);
    for (double v : {n.AncHanare(), n.Tate(), n.JyogaiTop(), n.JyogaiBottom()})
        EXPECT_EQ(v, U);

    CDataAncLenItem a;
    EXPECT_EQ(a.Jiyutyo(), U);
    EXPECT_EQ(a.HanAtusa(), U);
}

TEST(TRELKekka, InitDataDropsTheHeldObjects)
{
    CDataTRELKekkaItem k;
    fillKekka(k, twoRanges());
    const auto ranges = k.NoriList();
    const auto rows = k.AncTyoList();
    // InitData has to put new lists in place and must not empty the held ones. A range list may
    // belong to several items, and clearing it would wipe the ranges of the others too.
    k.InitData();
    EXPECT_FALSE(k.CheckModify(CDataTRELKekkaItem()));
    EXPECT_NE(k.NoriList(), ranges);
    EXPECT_NE(k.AncTyoList(), rows);
    EXPECT_EQ(ranges->count(), 2); // the old objects themselves are untouched
    EXPECT_EQ(rows->count(), 2);

    // The same rule one level down: a point fetched earlier stays as it was, and the range gets a
    // new, unset one.
    CDataTRELKekkaNoriItem n;
    const auto top = n.TopPoint();
    top->setXvalue(1.0);
    n.InitData();
    EXPECT_NE(n.TopPoint(), top);
    EXPECT_EQ(n.TopPoint()->Xvalue(), U);
}

TEST(TRELKekka, ItemsOfOneCaseShareTheirRangeList)
{
    CDataTRELKekkaList list;
    const auto ranges = twoRanges();
    for (int spec = 0; spec < 3; ++spec)
        fillKekka(*list.AddNew(), ranges);
    // A case without a result: one record per tendon specification left as created.
    list.AddNew();
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(1)->NoriList(), list.item(3)->NoriList());
    EXPECT_EQ(list.item(2)->NoriList(), ranges);
    EXPECT_FALSE(list.item(4)->CheckModify(CDataTRELKekkaItem()));
    EXPECT_EQ(list.item(4)->AncTyoList()->count(), 0);
}

TEST(TRELKekka, AnItemMadeOnARangeListHoldsThatListAndTheUnsetValues)
{
    const auto ranges = twoRanges();
    // This constructor takes over the list by reference and sets nothing else, which makes the
    // item equal to a blank one given the same list through setNoriList.
    CDataTRELKekkaItem k(ranges);
    EXPECT_EQ(k.NoriList(), ranges);
    EXPECT_EQ(ranges->count(), 2);
    CDataTRELKekkaItem blank;
    blank.setNoriList(ranges);
    EXPECT_FALSE(k.CheckModify(blank));
    ASSERT_NE(k.AncTyoList(), nullptr);
    EXPECT_EQ(k.AncTyoList()->count(), 0);
    // Null is refused at construction just as in the setter, with error 91, so an item cannot
    // start without a range list.
    EXPECT_EQ(errorOf([] { CDataTRELKekkaItem bad(nullptr); }), 91);
}

TEST(TRELKekka, ARangesPointsAreSeparateAndOutliveTheRange)
{
    // Declared outside the block so that the points are still held when the range is destroyed at
    // its end.
    std::shared_ptr<CDataXY> top, bottom;
    {
        CDataTRELKekkaNoriItem n;
        top = n.TopPoint();
        bottom = n.BottomPoint();
        n.basePoint()->setXvalue(1.0);
        top->setXvalue(2.0);
        bottom->setXvalue(3.0);
        EXPECT_EQ(n.basePoint()->Xvalue(), 1.0);
        EXPECT_NE(n.basePoint(), top);
        EXPECT_NE(top, bottom);
        // The local top still refers to the former point, which is why its x is still 2.0 after
        // the block although the range had a new top point by then.
        n.setTopPoint(std::make_shared<CDataXY>()); // replacing one point leaves the others
        EXPECT_EQ(n.BottomPoint()->Xvalue(), 3.0);
    }
    EXPECT_EQ(top->Xvalue(), 2.0);
    EXPECT_EQ(bottom->Xvalue(), 3.0);
    EXPECT_EQ(top->Yvalue(), U);
}

TEST(TRELKekka, ItemCopyIsDeep)
{
    CDataTRELKekkaItem source;
    fillKekka(source, twoRanges());
    source.NoriList()->item(1)->basePoint()->setXvalue(3.0);

    CDataTRELKekkaItem copy;
    // Kept to show that Copy fills the lists the target already holds and does not swap in others.
    // It follows that copying into an item whose range list is shared changes the ranges for the
    // other holders too.
    const auto ownRanges = copy.NoriList();
    const auto ownRows = copy.AncTyoList();
    copy.Copy(source);
    EXPECT_FALSE(copy.CheckModify(source));
    EXPECT_EQ(copy.NoriList(), ownRanges); // its own list objects, filled
    EXPECT_EQ(copy.AncTyoList(), ownRows);
    EXPECT_EQ(copy.coefficientTysValue(), 0.9);
    EXPECT_EQ(copy.coefficientTusValue(), 0.7);
    ASSERT_EQ(copy.NoriList()->count(), 2);
    ASSERT_EQ(copy.AncTyoList()->count(), 2);

    // Nothing is shared: ranges, points and rows are new objects.
    const auto& srcRange = source.NoriList()->item(1);
    const auto& cpyRange = copy.NoriList()->item(1);
    EXPECT_NE(cpyRange, srcRange);
    EXPECT_NE(cpyRange->basePoint(), srcRange->basePoint());
    EXPECT_NE(cpyRange->TopPoint(), srcRange->TopPoint());
    EXPECT_NE(cpyRange->BottomPoint(), srcRange->BottomPoint());
    EXPECT_EQ(cpyRange->basePoint()->Xvalue(), 3.0);
    // Changes on the copy's side must not reach the source; the two checks below would fail if a
    // row or a point were shared.
    copy.AncTyoList()->item(1)->setJiyutyo(9.0);
    cpyRange->TopPoint()->setYvalue(0.0);
    EXPECT_EQ(source.AncTyoList()->item(1)->Jiyutyo(), 7.0);
    EXPECT_EQ(srcRange->TopPoint()->Yvalue(), 20.0);
}

TEST(TRELKekka, ItemCopyReplacesTheRangesAndAppendsTheAnchorRows)
{
    CDataTRELKekkaItem source;
    fillKekka(source, twoRanges());
    CDataTRELKekkaItem target;
    target.NoriList()->Add(makeRange(100.0));
    target.AncTyoList()->AddNew()->setJiyutyo(12.0);
    // One range is replaced by two, while the single row is kept and gets two more: 12.0, then 7.0
    // and 6.5. To obtain an equal item, the target's row list must be empty before Copy.
    target.Copy(source);
    EXPECT_EQ(target.NoriList()->count(), 2);
    EXPECT_FALSE(target.NoriList()->CheckModify(*source.NoriList()));
    ASSERT_EQ(target.AncTyoList()->count(), 3);
    EXPECT_EQ(target.AncTyoList()->item(1)->Jiyutyo(), 12.0);
    EXPECT_EQ(target.AncTyoList()->item(2)->Jiyutyo(), 7.0);
    EXPECT_EQ(target.AncTyoList()->item(3)->Jiyutyo(), 6.5);
}

TEST(TRELKekka, AncLenListCopyAppends)
{
    CDataAncLenList target;
    auto own = target.AddNew();
    own->setJiyutyo(1.0);
    CDataAncLenList source;
    source.AddNew()->setJiyutyo(2.0);
    source.AddNew()->setJiyutyo(3.0);
    target.Copy(source);
    ASSERT_EQ(target.count(), 3);
    // The row that was there keeps its place and its identity; the copied ones follow as new
    // objects.
    EXPECT_EQ(target.item(1), own);
    EXPECT_NE(target.item(2), source.item(1));
    EXPECT_EQ(target.item(3)->Jiyutyo(), 3.0);

    CDataAncLenList empty;
    target.Copy(empty);
    EXPECT_EQ(target.count(), 3);
    // The number of rows to copy has to be fixed before the loop starts. The list grows while it
    // is read, so a limit that followed the count would never be reached. Here 1, 2, 3 becomes 1,
    // 2, 3, 1, 2, 3.
    target.Copy(target); // onto itself: the rows once more
    ASSERT_EQ(target.count(), 6);
    EXPECT_EQ(target.item(6)->Jiyutyo(), 3.0);
}

TEST(TRELKekka, ListsOfThePatternReplaceOnCopy)
{
    CDataTRELKekkaList source;
    fillKekka(*source.AddNew(), twoRanges());
    CDataTRELKekkaList target;
    target.AddNew();
    target.AddNew();
    // Unlike the anchor rows, the two items of the target are discarded, so 1 remains and not 3.
    // The copy goes down to the range lists, which are separate from the source's.
    target.Copy(source);
    ASSERT_EQ(target.count(), 1);
    EXPECT_NE(target.item(1), source.item(1));
    EXPECT_NE(target.item(1)->NoriList(), source.item(1)->NoriList());
    EXPECT_FALSE(target.CheckModify(source));
}

TEST(TRELKekka, CheckModifyComparesEveryField)
{
    using K = CDataTRELKekkaItem;
    // Each entry departs from the values of fillKekka and makeRange. Nested objects are reached
    // too: a point inside a range, a row, an added element. Some steps are small on purpose:
    // 20.001 against 20.0, or AncName without its last character. Setting JyogaiTop from 0.0 to U
    // shows that zero and unset are kept apart. The ranges are made anew on each fill, because a
    // shared list would change on both sides and hide the difference.
    const std::vector<std::function<void(K&)>> changes = {
        [](K& k) { k.NoriList()->item(1)->basePoint()->setXvalue(0.0); },
        [](K& k) { k.NoriList()->item(2)->TopPoint()->setYvalue(20.001); },
        [](K& k) { k.NoriList()->item(2)->BottomPoint()->setXvalue(0.0); },
        [](K& k) { k.NoriList()->item(1)->setHaitiType(0); },
        [](K& k) { k.NoriList()->item(1)->setLineType(1); },
        [](K& k) { k.NoriList()->item(1)->setAncHanare(0.0); },
        [](K& k) { k.NoriList()->item(1)->setAncNum(-1); },
        [](K& k) { k.NoriList()->item(1)->setTate(3.0); },
        [](K& k) { k.NoriList()->item(1)->setJyogaiTop(U); },
        [](K& k) { k.NoriList()->item(1)->setJyogaiBottom(0.0); },
        [](K& k) { k.NoriList()->AddNew(); },
        [](K& k) { k.setTd(123.45); },
        [](K& k) { k.setLa(4.0); },
        [](K& k) { k.setKakudo(30.0); },
        [](K& k) { k.setSuihei(2.5); },
        [](K& k) { k.setSlopeType(1); },
        [](K& k) { k.setSlopeValue(31.0); },
        [](K& k) { k.setFormulaType(0); },
        [](K& k) { k.setHikitome(0); },
        [](K& k) { k.setSimetuke(1); },
        [](K& k) { k.setPhiType(1); },
        [](K& k) { k.setTanphi(0.577); },
        [](K& k) { k.setCoefficientType(2); },
        [](K& k) { k.setCoefficientTysValue(0.8); },
        [](K& k) { k.setCoefficientTusValue(0.6); },
        [](K& k) { k.setTau(0.6); },
        [](K& k) { k.setTaub(1.0); },
        [](K& k) { k.setFs(1.5); },
        [](K& k) { k.setBookType(1); },
        [](K& k) { k.setAncTaValid(0); },
        [](K& k) { k.setAncName(QStringLiteral("ＳＥＥＥアンカ")); },
        [](K& k) { k.setAncSyubetu(QStringLiteral("仮設")); },
        [](K& k) { k.setAncYobina(QStringLiteral("計算不能")); },
        [](K& k) { k.setSyutyo(50.0); },
        [](K& k) { k.setSakukoukei(115.0); },
        [](K& k) { k.setTys(260.0); },
        [](K& k) { k.setTus(301.0); },
        [](K& k) { k.AncTyoList()->item(2)->setJiyutyo(7.0); },
        [](K& k) { k.AncTyoList()->item(1)->setHanAtusa(0.3); },
        [](K& k) { k.AncTyoList()->AddNew(); },
    };
    // Equal values in separate objects.
    expectEachChangeIsSeen<K>([](K& k) { fillKekka(k, twoRanges()); }, changes);
}

TEST(TRELKekka, NullObjectsAreRefused)
{
    CDataTRELKekkaItem k;
    const auto ranges = k.NoriList();
    // A refused null must leave the old list in place, so that NoriList() and AncTyoList() can be
    // used afterwards without a null check.
    EXPECT_EQ(errorOf([&] { k.setNoriList(nullptr); }), 91);
    EXPECT_EQ(errorOf([&] { k.setAncTyoList(nullptr); }), 91);
    EXPECT_EQ(k.NoriList(), ranges);
    ASSERT_NE(k.AncTyoList(), nullptr);

    CDataTRELKekkaNoriItem n;
    EXPECT_EQ(errorOf([&] { n.setBasePoint(nullptr); }), 91);
    EXPECT_EQ(errorOf([&] { n.setTopPoint(nullptr); }), 91);
    EXPECT_EQ(errorOf([&] { n.setBottomPoint(nullptr); }), 91);
    auto p = std::make_shared<CDataXY>();
    // Later changes through p therefore show in the range.
    n.setTopPoint(p); // replaces the reference, copies nothing
    EXPECT_EQ(n.TopPoint(), p);
}
