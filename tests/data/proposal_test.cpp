/*
 * Checks the value object for one proposal and the list that holds such items: initial state,
 * copying, comparison and positions. The tests lean on one another, since CheckModify is the
 * yardstick for InitData and Copy while a separate test shows that it notices a change in each
 * field. The helper fill supplies an item without initial values, so a field that was not reset or
 * not copied makes a difference. List positions count from 1.
 */
#include "data/proposal.h"

#include "datatest_support.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using datatest::U;
using testsupport::errorOf;
using testsupport::expectEachChangeIsSeen;

namespace {

using P = CDataProposalItem;

// Every field to a value other than its initial one.
void fill(P& p)
{
    // New items start with 0 here, so -1 counts as changed. ErrNo is the reverse case: its initial
    // value is -32768, which makes the 0 set at the end a real change.
    p.setSelectData(-1);
    p.setIndex(4);
    p.setAncMethod(QStringLiteral("ＳＥＥＥ工法"));
    p.setAncName(QStringLiteral("永久アンカー"));
    p.setYobina(QStringLiteral("F-TA 30"));
    p.setHanryokuName(QStringLiteral("PCフレーム"));
    p.setHanryokuYobina(QStringLiteral("300×300"));
    p.setDan(3);
    p.setKakudo(25.0);
    p.setTd(250.5);
    p.setLa(4.5);
    p.setAncL1(8.0);
    p.setAncL2(12.0);
    p.setTateKankaku(2.5);
    p.setSuiheiKankaku(2.0);
    p.setSakukoukei(135.0);
    // The amounts fit together: 1234567 + 765432 + 100000 = 2099999, the rounded ones are in
    // thousands (1235, 765, 100, 2100), and the days are 12.3 + 8 = 20.3. They are plain inputs;
    // nothing is calculated here.
    p.setAncMoney(1234567.0);
    p.setAncMoneyRound(1235.0);
    p.setAncDay(12.3);
    p.setHanMoney(765432.0);
    p.setHanMoneyRound(765.0);
    p.setHanDay(8.0);
    p.setIji(100000.0);
    p.setIjiRound(100.0);
    p.setTotalMoney(2099999.0);
    p.setTotalMoneyRound(2100.0);
    p.setTotalDay(20.3);
    p.setErrNo(0);
}

} // namespace

TEST(Proposal, NewItemStartsUnsetWithSelectDataZero)
{
    P p;
    EXPECT_EQ(p.selectData(), 0);
    EXPECT_EQ(p.Index(), -32768);
    EXPECT_EQ(p.Dan(), -32768);
    EXPECT_EQ(p.ErrNo(), -32768);
    for (const QString& s : {p.AncMethod(), p.AncName(), p.Yobina(), p.HanryokuName(), p.HanryokuYobina()})
        EXPECT_TRUE(s.isEmpty());
    for (double v : {p.kakudo(), p.Td(), p.La(), p.AncL1(), p.AncL2(), p.TateKankaku(),
                     p.SuiheiKankaku(), p.Sakukoukei(), p.AncMoney(), p.AncMoneyRound(), p.AncDay(),
                     p.HanMoney(), p.HanMoneyRound(), p.HanDay(), p.Iji(), p.IjiRound(),
                     p.TotalMoney(), p.TotalMoneyRound(), p.TotalDay()})
        EXPECT_EQ(v, U);

    // Resetting a filled item must give the same state as constructing one, so fields left over
    // from fill would show as a modification.
    fill(p);
    p.InitData();
    EXPECT_FALSE(p.CheckModify(P()));
}

TEST(Proposal, CopyTakesAllFields)
{
    P source;
    fill(source);
    P copy;
    copy.Copy(source);
    EXPECT_FALSE(copy.CheckModify(source));
    // A few values are also checked directly, so the test does not rest on CheckModify alone.
    EXPECT_EQ(copy.selectData(), -1);
    EXPECT_EQ(copy.HanryokuYobina(), QStringLiteral("300×300"));
    EXPECT_EQ(copy.TotalDay(), 20.3);
}

TEST(Proposal, CheckModifyComparesEveryField)
{
    // One change per setter used in fill, each to a value that differs from the one set there,
    // such as Index 4 to 5.
    const std::vector<std::function<void(P&)>> changes = {
        [](P& p) { p.setSelectData(0); },
        [](P& p) { p.setIndex(5); },
        [](P& p) { p.setAncMethod(QString()); },
        [](P& p) { p.setAncName(QStringLiteral("仮設アンカー")); },
        [](P& p) { p.setYobina(QStringLiteral("Td範囲外")); },
        [](P& p) { p.setHanryokuName(QString()); },
        [](P& p) { p.setHanryokuYobina(QStringLiteral("300×301")); },
        [](P& p) { p.setDan(4); },
        [](P& p) { p.setKakudo(30.0); },
        [](P& p) { p.setTd(U); },
        [](P& p) { p.setLa(5.0); },
        [](P& p) { p.setAncL1(U); },
        [](P& p) { p.setAncL2(U); },
        [](P& p) { p.setTateKankaku(3.0); },
        [](P& p) { p.setSuiheiKankaku(2.5); },
        [](P& p) { p.setSakukoukei(115.0); },
        [](P& p) { p.setAncMoney(U); },
        [](P& p) { p.setAncMoneyRound(1234.0); },
        [](P& p) { p.setAncDay(12.4); },
        [](P& p) { p.setHanMoney(0.0); },
        [](P& p) { p.setHanMoneyRound(U); },
        [](P& p) { p.setHanDay(8.5); },
        [](P& p) { p.setIji(U); },
        [](P& p) { p.setIjiRound(101.0); },
        [](P& p) { p.setTotalMoney(U); },
        [](P& p) { p.setTotalMoneyRound(2101.0); },
        [](P& p) { p.setTotalDay(20.4); },
        [](P& p) { p.setErrNo(2); },
    };
    // Guards against a forgotten entry: a new field needs a line in fill, a change above and a
    // higher number here.
    ASSERT_EQ(changes.size(), 28u);
    expectEachChangeIsSeen<P>(fill, changes);
}

TEST(Proposal, ListIsRebuiltOnEveryRequest)
{
    CDataProposalList list;
    EXPECT_EQ(list.count(), 0);
    const auto build = [&](int rows) {
        // Empties the list first; without it the second build(3) would leave six items.
        list.InitData();
        for (int i = 0; i < rows; ++i) {
            auto p = list.AddNew();
            p->setIndex(static_cast<int16_t>(i));
        }
    };
    build(3);
    build(3);
    ASSERT_EQ(list.count(), 3); // one proposal a row, not twice as many
    // Index counts from 0 and positions from 1, so the third item carries 2.
    EXPECT_EQ(list.item(3)->Index(), 2);
    EXPECT_EQ(list.item(3)->AncL1(), U);
    build(0);
    EXPECT_EQ(list.count(), 0);
}

TEST(Proposal, ListFollowsThePattern)
{
    CDataProposalList source;
    for (int i = 0; i < 3; ++i) {
        auto p = source.AddNew();
        fill(*p);
        p->setIndex(static_cast<int16_t>(i));
    }
    CDataProposalList target;
    // An item already present shows that Copy replaces the content: appending would give four.
    target.AddNew();
    target.Copy(source); // replaces
    ASSERT_EQ(target.count(), 3);
    EXPECT_FALSE(target.CheckModify(source));
    // The items are equal in content but distinct objects, so editing the copy leaves the source
    // alone.
    EXPECT_NE(target.item(1), source.item(1));

    // The later items move up, so the former second one, with Index 1, is now at position 1. The
    // source still has three, hence the modification.
    target.itemDelete(1);
    ASSERT_EQ(target.count(), 2);
    EXPECT_EQ(target.item(1)->Index(), 1);
    EXPECT_TRUE(target.CheckModify(source));
    // Error 9 is "Subscript out of range" in Visual Basic; with two items left, 3 is the first
    // invalid position.
    EXPECT_EQ(errorOf([&] { target.item(3); }), 9) << "a position past the end";
}
