// The list tables of the quantity report: one per anchor type with the aggregate's lines in
// its order, each line holding the type's share of the aggregate's total.
#include "buildrig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace buildrig;
using QtyTables::kKeepText;
using QtyTables::kNoQuantity;

namespace {

// Two types as in the builder's tests: 3 anchors of 10.0 m (class 1, length class 1) and 5
// of 14.0 m (6.0 m class 1 + 8.0 m class 4, length class 2).
void twoTypes(Rig& rig)
{
    rig.addType(QStringLiteral("A-1"), 3, 0.5, {10.0, U, U, U, U});
    rig.addType(QStringLiteral("A-2"), 5, 0.5, {6.0, U, U, 8.0, U});
    rig.script({
        {{QStringLiteral("鋼材"), 1.5f}, {QStringLiteral("支圧板"), -1.0f}, {QStringLiteral("キャップ"), -1.0f},
         {QStringLiteral("種別"), 4.0f, QStringLiteral("4")}},
        {{QStringLiteral("鋼材"), 2.0f}, {QStringLiteral("支圧板"), 3.0f}, {QStringLiteral("キャップ"), -1.0f},
         {QStringLiteral("種別"), kKeepText, QStringLiteral("別途")}},
    });
}

const QString kSteel = QStringLiteral("PC鋼より線 , 設計荷重(400kN未満) , 現場組立加工 , ");
const QString kDrill = QStringLiteral("単管 , φ90 , ");

// Every list table has the aggregate's lines in the same order (kind and unit line by line)
// and, on every line with a figure, the list tables' figures add up to the aggregate's.
void expectListsAddUpToAggregate(const Design& d)
{
    const auto& agg = *d.SuuryouReport.SyuukeiHyou;
    const auto& lists = *d.SuuryouReport.IchiranHyouList;
    for (int t = 1; t <= lists.Count(); ++t) {
        const auto& list = *lists.Item(t);
        ASSERT_EQ(list.Count(), agg.Count()) << "list " << t;
        for (int r = 1; r <= agg.Count(); ++r) {
            EXPECT_EQ(list.Item(r)->Syubetu, agg.Item(r)->Syubetu) << "list " << t << " row " << r;
            EXPECT_EQ(list.Item(r)->Tani, agg.Item(r)->Tani) << "list " << t << " row " << r;
        }
    }
    // Every printed total is the sum of the printed lines beside it.
    expectPrintedTotalsAddUp(d);
}

} // namespace

TEST(SuuryouIchiran, ListTableOfATypeHoldsItsAnchorsShares)
{
    Rig rig;
    twoTypes(rig);
    rig.setMoves(2.0f);
    ASSERT_TRUE(rig.build());
    const auto& lists = *rig.d.SuuryouReport.IchiranHyouList;
    ASSERT_EQ(lists.Count(), 2);
    const auto& first = *lists.Item(1);
    EXPECT_EQ(first.Title, QStringLiteral("A-1"));
    EXPECT_EQ(first.AncTyouText, QStringLiteral("10.5m"));
    EXPECT_EQ(first.TendonTyouText, QStringLiteral("12.0m")); // surplus 1.5 m: one decimal
    EXPECT_EQ(first.HonsuuText, QStringLiteral("3本"));
    const std::vector<QString> expected = {
        QStringLiteral("削孔|") + kDrill + QStringLiteral("粘性土・砂質土|m|30.0|"),
        QStringLiteral("|") + kDrill + QStringLiteral("レキ質土|m|－|"),
        QStringLiteral("|") + kDrill + QStringLiteral("玉石混り土|m|－|"),
        QStringLiteral("|") + kDrill + QStringLiteral("軟岩|m|－|"),
        QStringLiteral("|") + kDrill + QStringLiteral("硬岩|m|－|"),
        QStringLiteral("||||"),
        QStringLiteral("アンカー鋼材加工・組立、挿入|") + kSteel + QStringLiteral("削孔長(10m以下)|本|3|f=300.0kN"),
        QStringLiteral("|") + kSteel + QStringLiteral("削孔長(10m超過、20m以下)|本|－|"),
        QStringLiteral("|") + kSteel + QStringLiteral("削孔長(20m超過)|本|－|"),
        QStringLiteral("||||"),
        QStringLiteral("グラウト注入打設||m3|0.60|ロス率 K=2.2"),
        QStringLiteral("||||"),
        QStringLiteral("緊張・定着・頭部処理|設計荷重(400kN未満)|本|3|f=300.0kN"),
        QStringLiteral("||||"),
        QStringLiteral("ボーリングマシン移設||回|0.75|"),
        QStringLiteral("||||"),
        QStringLiteral("アンカー材一式|(F-70TA)|式|－|"),
        QStringLiteral("鋼材|詳細鋼材|個|4.500|備考鋼材"),
        QStringLiteral("支圧板|詳細支圧板|個|－|備考支圧板"), // used by the other type only
        QStringLiteral("種別|詳細種別|個|4|備考種別"),         // kept as the engine wrote it
    };
    const std::vector<QString> got = rowTexts(first);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].toStdString(), expected[i].toStdString()) << "row " << i + 1;

    // The second type: its count on the steel row of length class 2, its own kept text.
    const std::vector<QString> second = rowTexts(*lists.Item(2));
    EXPECT_EQ(second[6], QStringLiteral("アンカー鋼材加工・組立、挿入|") + kSteel +
                             QStringLiteral("削孔長(10m以下)|本|－|f=300.0kN"));
    EXPECT_EQ(second[7], QStringLiteral("|") + kSteel + QStringLiteral("削孔長(10m超過、20m以下)|本|5|"));
    EXPECT_EQ(second[10], QStringLiteral("グラウト注入打設||m3|1.45|ロス率 K=2.2"));
    EXPECT_EQ(second[14], QStringLiteral("ボーリングマシン移設||回|1.25|"));
    EXPECT_EQ(second[17], QStringLiteral("鋼材|詳細鋼材|個|10.000|備考鋼材(2)"));
    EXPECT_EQ(second[19], QStringLiteral("種別|詳細種別|個|別途|備考種別(2)"));
    expectListsAddUpToAggregate(rig.d);
}

TEST(SuuryouIchiran, GroutOfFiveAnchorsAndTheTendonLengthsDecimals)
{
    // 5 anchors of the stored 0.20 m3 show 1.00; a surplus of 1.25 m writes the tendon length
    // with two decimals.
    Rig rig;
    rig.addType(QStringLiteral("B"), 5, 0.5, {10.0, U, U, U, U});
    rig.f.WorkJyouken->setYotyou(1.25);
    rig.script({{{QStringLiteral("鋼材"), 1.0f}}});
    ASSERT_TRUE(rig.build());
    const auto& list = *rig.d.SuuryouReport.IchiranHyouList->Item(1);
    EXPECT_EQ(list.TendonTyouText, QStringLiteral("11.75m"));
    EXPECT_EQ(list.Item(11)->Syubetu, QStringLiteral("グラウト注入打設"));
    EXPECT_EQ(list.Item(11)->SuuryouText, QStringLiteral("1.00"));
    EXPECT_FLOAT_EQ(list.Item(11)->Suuryou, 1.0f);
}

TEST(SuuryouIchiran, EveryListAddsUpToTheAggregateLineByLine)
{
    // Four types over every length class, with and without the moves, materials used by some
    // types only, one no type uses and one kept as text.
    for (bool moves : {false, true}) {
        SCOPED_TRACE(moves);
        Rig rig;
        rig.addType(QStringLiteral("C-1"), 7, 0.4, {4.2, 3.3, U, U, U});
        rig.addType(QStringLiteral("C-2"), 11, 0.6, {2.0, U, 9.1, 4.4, U});
        rig.addType(QStringLiteral("C-3"), 4, 0.5, {U, U, U, 12.5, 9.8});
        rig.addType(QStringLiteral("C-4"), 13, 0.5, {6.6, 1.1, U, U, 0.7});
        if (moves)
            rig.setMoves(5.0f);
        rig.script({
            {{QStringLiteral("鋼材"), 13.123f}, {QStringLiteral("より線"), -1.0f}, {QStringLiteral("台座"), -1.0f},
             {QStringLiteral("注入孔"), 2.0f}, {QStringLiteral("種別"), 1.0f}},
            {{QStringLiteral("鋼材"), 17.456f}, {QStringLiteral("より線"), 69.8f}, {QStringLiteral("台座"), -1.0f},
             {QStringLiteral("注入孔"), -1.0f}, {QStringLiteral("種別"), kKeepText, QStringLiteral("一式")}},
            {{QStringLiteral("鋼材"), 24.3f}, {QStringLiteral("より線"), 97.2f}, {QStringLiteral("台座"), -1.0f},
             {QStringLiteral("注入孔"), 3.0f}, {QStringLiteral("種別"), 1.0f}},
            {{QStringLiteral("鋼材"), 10.9f}, {QStringLiteral("より線"), -1.0f}, {QStringLiteral("台座"), -1.0f},
             {QStringLiteral("注入孔"), 1.0f}, {QStringLiteral("種別"), 1.0f}},
        });
        ASSERT_TRUE(rig.build());
        const auto& agg = *rig.d.SuuryouReport.SyuukeiHyou;
        // The material no type uses has no line; the moves line only with the moves.
        EXPECT_EQ(agg.Count(), (moves ? 17 : 15) + 4);
        expectListsAddUpToAggregate(rig.d);
        for (int t = 1; t <= 4; ++t) {
            bool movesLine = false;
            for (const QString& row : rowTexts(*rig.d.SuuryouReport.IchiranHyouList->Item(t)))
                movesLine = movesLine || row.startsWith(QStringLiteral("ボーリングマシン移設"));
            EXPECT_EQ(movesLine, moves) << t;
        }
    }
}

// The basis of the drilling method stands beside the drilling rows of every list table as on
// the calculation sheets and the aggregate: on the second row, the first left without ΣL (a
// list table adds up a type's anchors, not one anchor's length); no remark without a basis.
TEST(SuuryouIchiran, DrillingRowsCarryTheBasisOfTheDrillingMethod)
{
    for (const QString& note : {QStringLiteral("単管（概算工事費の設定）"), QString()}) {
        SCOPED_TRACE(note.toStdString());
        Rig rig;
        twoTypes(rig);
        rig.f.WorkJyouken->setSakukoutypeNote(note);
        ASSERT_TRUE(rig.build());
        const QString basis = note.isEmpty() ? QString() : QStringLiteral("※削孔方式：") + note;
        const auto& agg = *rig.d.SuuryouReport.SyuukeiHyou;
        EXPECT_EQ(agg.Item(2)->Bikou, basis);
        EXPECT_EQ(rig.d.SuuryouReport.KeisanHyouList->Item(1)->Item(2)->Bikou, basis);
        const auto& lists = *rig.d.SuuryouReport.IchiranHyouList;
        ASSERT_EQ(lists.Count(), 2);
        for (int t = 1; t <= lists.Count(); ++t) {
            const auto& list = *lists.Item(t);
            for (int r = 1; r <= 5; ++r) {
                ASSERT_EQ(list.Item(r)->Tani, QStringLiteral("m")) << "list " << t << " row " << r;
                EXPECT_EQ(list.Item(r)->Bikou, r == 2 ? basis : QString()) << "list " << t << " row " << r;
            }
        }
    }
}
