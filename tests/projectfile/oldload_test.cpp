// Older project files from the independent generator open, convert as their steps give,
// re-save as 16.00 and are refused whole when damaged.
#include "old_support.h"

#include "data/headthickness.h"
#include "projectfile/signatures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace pftest;

struct Loaded {
    EngineDesign e;
    msg::ScriptedMessages messages;
    projectfile::LoadResult result;
};

// Loads a generated file; the cost engine's price files are valid unless `pricesValid` is false.
std::unique_ptr<Loaded> load(const QString& name, bool pricesValid = true, projectfile::LoadHooks hooks = {})
{
    auto l = std::make_unique<Loaded>();
    l->e.cost->tankaValid = pricesValid ? 1 : 0;
    l->e.cost->bugakariValid = pricesValid ? 1 : 0;
    l->result = loadBytes(l->e, oldFixture(name), l->messages, hooks);
    return l;
}

TEST(OldLoad, EveryFamilyOpensAndKeepsTheSiteName)
{
    for (const char* name : {"v100_1072", "v400", "v603", "v7002", "v8041", "v902", "v10000", "v13002", "v14021",
                             "v10000_33rows", "v400_unset752"}) {
        SCOPED_TRACE(name);
        auto l = load(QString::fromLatin1(name));
        ASSERT_TRUE(l->result.loaded);
        EXPECT_TRUE(l->result.oldVersionLoaded);
        EXPECT_EQ(l->e.d.AncInput.siteName(), QStringLiteral("現場Ａ"));
        EXPECT_FLOAT_EQ(l->e.d.HanInput.qa(), 150.0f);
        EXPECT_EQ(l->e.d.AncInput.verticalGiven(), 0);
        EXPECT_EQ(l->e.d.AncInput.verticalSpacing(), 0.0);
    }
}

TEST(OldLoad, Version100LayoutFollowsThePriceFiles)
{
    // The 1056-byte reaction-body layout only when neither price file is valid: read the other
    // way, the file does not end where its last item does and is refused.
    EXPECT_TRUE(load(QStringLiteral("v100_1056"), false)->result.loaded);
    EXPECT_FALSE(load(QStringLiteral("v100_1056"), true)->result.loaded);
    EXPECT_TRUE(load(QStringLiteral("v100_1072"), true)->result.loaded);
    EXPECT_FALSE(load(QStringLiteral("v100_1072"), false)->result.loaded);

    auto l = load(QStringLiteral("v100_1056"), false);
    const Design& d = l->e.d;
    EXPECT_FLOAT_EQ(d.HanInput.qa(), 150.0f);
    EXPECT_EQ(d.HanInput.siteName(), QStringLiteral("反力体"));
    EXPECT_EQ(d.HanInput.material(), QStringLiteral("モルタル"));
    EXPECT_EQ(d.ThetaValue, 35.0);                     // whole degrees of 1.00
    EXPECT_EQ(d.CostSettings.productivityFile(), QStringLiteral("Bugakari.b100")); // second stored text
    EXPECT_EQ(d.CostSettings.unitPriceFile(), QStringLiteral("Tanka.t100"));
    EXPECT_EQ(d.CostSettings.constructionDaysOn(), 0);
    EXPECT_EQ(d.CostSettings.scaffoldOn(), 0);
    EXPECT_EQ(d.AncCheckArgs.First, 1);
    EXPECT_EQ(d.AncCheckArgs.Second, 0); // one tendon row in use
    EXPECT_EQ(d.Results.KekkaSortKeys.Key[1], 18); // default keys before 4.00
    EXPECT_DOUBLE_EQ(d.ZahyouXY.at(0, 1).X, 12.346);
    EXPECT_DOUBLE_EQ(d.ZahyouXY.at(0, 1).Y, 12.345);
    EXPECT_DOUBLE_EQ(d.DrawRange.Xstart, 0.0); // rounded outward to the grid of 5
    EXPECT_DOUBLE_EQ(d.DrawRange.Xend, 50.0);
    EXPECT_EQ(d.TeityakuKeijyou[3], 0);
}

TEST(OldLoad, Version400RemovesProductsAsksBearingAndDropsOldCostMethod)
{
    std::vector<std::pair<float, float>> asked;
    projectfile::LoadHooks hooks;
    hooks.upgrades.askBearing = [&](float& qa, float& ql, int16_t) {
        asked.emplace_back(qa, ql);
        qa = 151;
    };
    auto l = load(QStringLiteral("v400"), true, hooks);
    ASSERT_TRUE(l->result.loaded);
    const Design& d = l->e.d;
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FLOAT_EQ(asked[0].first, 150.5f);
    EXPECT_FLOAT_EQ(d.HanInput.qa(), 151.0f);
    EXPECT_EQ(d.CostSettings.oldAssociationMethod(), 0);
    EXPECT_FLOAT_EQ(d.HanInput.scaledValue(0), 250.0f); // thousandfold of the old 0.25
    EXPECT_EQ(d.ThetaValue, 42.5);
    EXPECT_EQ(d.Results.KekkaSortKeys.Key[1], 99); // 10 in a file up to 12.001
    EXPECT_EQ(d.Results.KekkaSortKeys.Key[2], 7);
    ASSERT_EQ(d.AncInput.tendonCount(), 1);
    EXPECT_EQ(d.AncInput.tendonGroup(0), 1);
    EXPECT_EQ(d.AncInput.tendonMethod(0), 1);
    const QStringList shown = texts(l->messages);
    EXPECT_TRUE(shown.filter(QStringLiteral("日本アンカー協会")).size() == 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("のり面アンカー工で選択されてるアンカーで、以下のアンカーが削除されています。\r"
                                              "検討する場合は旧バージョンをお使いください。\r\r"
                                              "　・フロテックアンカー\n　・PCねじこん")));
}

TEST(OldLoad, Version603CarriesTheRowRecordsAndRepairsRatios)
{
    auto l = load(QStringLiteral("v603"));
    ASSERT_TRUE(l->result.loaded);
    const Design& d = l->e.d;
    // The 44-byte records of rows 0 and 1 end in the 60-byte blocks with their Single at 8.
    EXPECT_FLOAT_EQ(d.AncInput.tendonEngineValue(0), 10.0f);
    EXPECT_FLOAT_EQ(d.AncInput.tendonEngineValue(1), 11.0f);
    EXPECT_FLOAT_EQ(d.HanInput.scaledValue(0), 500.0f); // 1000 × 0.5
    EXPECT_FLOAT_EQ(d.HanInput.engineLimit(), -1E+38f);
    EXPECT_EQ(d.HanInput.enginePercent(), 100);
    EXPECT_EQ(d.HanInput.engineCount(), 2);
    // The older plate conditions: a factor of 1.0 of the sizes stays, 1.0 of the clearances
    // becomes 0.5.
    EXPECT_EQ(d.PlateConditions.SizeTate.Factor, 1.0);
    EXPECT_EQ(d.PlateConditions.AkiTate.Factor, 0.5);
    // The older frame conditions: the fields after the new ones ten bytes further.
    EXPECT_EQ(d.FrameConditions.HaridashiTop.FixedValue, 4.5);
}

TEST(OldLoad, Version7002RemovesTheFtbRowAndClosesRanges)
{
    auto l = load(QStringLiteral("v7002"));
    ASSERT_TRUE(l->result.loaded);
    const Design& d = l->e.d;
    ASSERT_EQ(d.AncInput.tendonCount(), 2);
    EXPECT_EQ(d.AncInput.tendonType(0), 2); // (2, 1, 3) moved up and lowered by one
    EXPECT_EQ(d.AncInput.tendonMethod(1), 6);
    EXPECT_EQ(d.AncInput.tendonText(1, 0), QStringLiteral("KTB・荷重分散型永久アンカー"));
    // The engine block of each kept row moved with it.
    EXPECT_FLOAT_EQ(d.AncInput.tendonEngineValue(0), 11.0f);
    EXPECT_FLOAT_EQ(d.AncInput.tendonEngineValue(1), 12.0f);
    EXPECT_TRUE(texts(l->messages).filter(QStringLiteral("　・SEEEグラウンドアンカー(F-TB型)")).size() == 1);
    EXPECT_EQ(d.NorimenRanges[1].TopIndex, 6);
    EXPECT_EQ(d.NorimenRanges[1].BottomIndex, 9);
    EXPECT_EQ(d.NorimenRanges[2].TopIndex, 0);
}

TEST(OldLoad, Version8041AndNineFamilies)
{
    {
        auto l = load(QStringLiteral("v8041"));
        ASSERT_TRUE(l->result.loaded);
        EXPECT_EQ(l->e.d.NorimenRanges[0].MaxAnc, -32768);
        EXPECT_EQ(l->e.d.HanInput.reactionBodyOption(), -1);
        EXPECT_EQ(l->e.d.RsiHoleType, 1);
    }
    {
        auto l = load(QStringLiteral("v902"));
        ASSERT_TRUE(l->result.loaded);
        const Design& d = l->e.d;
        EXPECT_TRUE(d.DodomeAncInput == d.AncInput);
        EXPECT_EQ(d.NorimenRanges[0].MaxAnc, 7);
        EXPECT_EQ(d.TisouName[2], QStringLiteral("③層 砂質土"));
        EXPECT_EQ(d.TisouName[1], QString());
        EXPECT_DOUBLE_EQ(d.DrawRange.Xstart, 0.0);
    }
    {
        auto l = load(QStringLiteral("v10000"));
        ASSERT_TRUE(l->result.loaded);
        const Design& d = l->e.d;
        EXPECT_EQ(d.TeityakuKeijyou[3], 1);
        EXPECT_DOUBLE_EQ(d.DrawRange.Xstart, 3.2); // stored range kept
        EXPECT_EQ(d.AncInput.tendonCount(), 1);
        EXPECT_EQ(d.DodomeAncInput.tendonCount(), 1);
        EXPECT_EQ(texts(l->messages).filter(QStringLiteral("　・ユーザ登録　品名1 ()")).size(), 2);
    }
}

TEST(OldLoad, Version13And14Families)
{
    {
        auto l = load(QStringLiteral("v13002"));
        ASSERT_TRUE(l->result.loaded);
        const Design& d = l->e.d;
        EXPECT_EQ(d.CostSettings.unitPriceFile(), QStringLiteral("Tanka.t131"));
        EXPECT_EQ(d.CostSettings.productivityFile(), QStringLiteral("Bugakari.b130"));
        EXPECT_EQ(d.CostSettings.unusedCode(1), 7);
        EXPECT_EQ(d.CostSettings.scaffoldOn(), 0);
        EXPECT_EQ(d.AncInput.tendonCount(), 2); // SMC4 kept after 12.001
        EXPECT_EQ(d.HanInput.shapeCode11(), 1);       // 0 inverted up to 13.030
    }
    {
        auto l = load(QStringLiteral("v14021"));
        ASSERT_TRUE(l->result.loaded);
        const Design& d = l->e.d;
        EXPECT_EQ(d.ZahyouCount[0], 400);
        EXPECT_FLOAT_EQ(d.HanAuxInput.engineValue(0), 1.5f);
        EXPECT_EQ(d.HanAuxInput.shapeCode22(), 7);
        EXPECT_EQ(d.HanAuxInput.shapeCode23(), 8);
        EXPECT_EQ(d.CostSettings.scaffoldOn(), -1);
        EXPECT_EQ(d.CostSettings.pedestalOn(), 5);
        EXPECT_EQ(d.TisouName[0], QStringLiteral("層0"));
        EXPECT_EQ(d.ReportTitles[1], QStringLiteral("比較表"));
        // 0 kept by 14.021, then the cross plate of files up to 15.002 becomes 1 with its notice.
        EXPECT_EQ(d.HanInput.shapeCode11(), 1);
        EXPECT_EQ(texts(l->messages).filter(QStringLiteral("FFU受圧板(クロス)")).size(), 1);
    }
}

TEST(OldLoad, FullTableOfRowsAndUnsetThousandfoldLoad)
{
    auto l = load(QStringLiteral("v10000_33rows"));
    ASSERT_TRUE(l->result.loaded);
    EXPECT_EQ(l->e.d.AncInput.tendonCount(), 33);
    EXPECT_EQ(l->e.d.AncInput.tendonType(32), 32 % 3);
    auto u = load(QStringLiteral("v400_unset752"));
    ASSERT_TRUE(u->result.loaded);
    EXPECT_EQ(u->e.d.HanInput.scaledValue(0), -1E+38f);
}

TEST(OldLoad, ResavedAsCurrentReopensIdentically)
{
    for (const char* name : {"v100_1072", "v603", "v10000", "v14021"}) {
        SCOPED_TRACE(name);
        auto l = load(QString::fromLatin1(name));
        ASSERT_TRUE(l->result.loaded);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.tw16"));
        ASSERT_EQ(projectfile::Save_AncFile(l->e.d, path, fixtureEnvironment()), projectfile::kSaved);
        ASSERT_TRUE(testsupport::readFile(path).startsWith(projectfile::currentSignature()));
        EngineDesign again;
        msg::ScriptedMessages quiet;
        ASSERT_TRUE(projectfile::Load_AncFile(again.d, path).loaded) << texts(quiet).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(imageOf(again.d), imageOf(l->e.d));
    }
}

TEST(OldLoad, TruncationAtEveryItemBoundaryIsRefusedAndKeepsTheOpenDesign)
{
    for (const char* name : {"v100_1072", "v603", "v10000", "v14021"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = oldFixture(QString::fromLatin1(name));
        const QJsonArray items = oldFixtureInfo(QString::fromLatin1(name)).value(QStringLiteral("items")).toArray();
        ASSERT_FALSE(items.isEmpty());
        EngineDesign e;
        const QByteArray before = imageOf(e.d);
        msg::ScriptedMessages messages;
        for (const QJsonValue& v : items) {
            const qsizetype at = static_cast<qsizetype>(v.toInteger());
            if (at >= whole.size())
                continue;
            for (qsizetype cut : {at, at + 1}) {
                messages.clear();
                EXPECT_FALSE(loadBytes(e, whole.left(cut), messages).loaded) << cut;
                EXPECT_EQ(imageOf(e.d), before);
            }
        }
    }
}

} // namespace

namespace {

TEST(OldLoad, DerivedThicknessItemsAddNothingToTheHeadUntilEntered)
{
    auto l = load(QStringLiteral("v902"));
    ASSERT_TRUE(l->result.loaded);
    CDataThicknessList& list = *l->e.d.ThicknessList;
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(1)->Thickness(), vb::kUnsetInt);
    struct Case {
        int16_t thickness;
        int32_t spec;
        double metres;
    };
    for (const Case& c : {Case{vb::kUnsetInt, 0, 0.0}, Case{12, 0, 0.012}, Case{12, 1, 0.0}, Case{12, -1, 0.0},
                          Case{0, 0, 0.0}}) {
        list.item(1)->setThickness(c.thickness);
        EXPECT_DOUBLE_EQ(HeadThicknessAllowance(list, c.spec), c.metres) << c.thickness << " " << c.spec;
    }
}

} // namespace

namespace {

// The tendon rows of 1.00 to 6.00 files are carried whole: the Single at row offset 12 keeps
// both of its halves (1000.5 is 0x447A2000; without its high half it would be a denormal).
TEST(OldLoad, TheTendonRowsOfTheOldestFilesKeepTheirLastSingle)
{
    for (const char* name : {"v100_row12", "v600_row12"}) {
        SCOPED_TRACE(name);
        auto l = load(QString::fromLatin1(name));
        ASSERT_TRUE(l->result.loaded);
        const AncDesignRecord& r = l->e.d.AncInput;
        ASSERT_EQ(r.tendonCount(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(r.tendonValue(i, 0), 1.5f + static_cast<float>(i));    // row offset 8
            EXPECT_EQ(r.tendonValue(i, 1), 1000.5f + static_cast<float>(i)); // row offset 12
        }
    }
}

} // namespace

namespace {

// The clean-up of a 4.00 file that removes a discontinued row moves each kept row's 60-byte
// block with it: the block that the group 1 / method 7 row got from the old Single at 668
// stays beside that row.
TEST(OldLoad, RemovedRowsCloseUpWithTheirBlocks)
{
    auto l = load(QStringLiteral("v400_blocks"));
    ASSERT_TRUE(l->result.loaded);
    const AncDesignRecord& r = l->e.d.AncInput;
    ASSERT_EQ(r.tendonCount(), 2);
    EXPECT_EQ(r.tendonMethod(0), 7);
    EXPECT_EQ(r.tendonMethod(1), 1);
    EXPECT_EQ(r.frictionIncreaseRate(0), 7.25f); // the first Single of the 60-byte block
    EXPECT_EQ(r.frictionIncreaseRate(1), 0.0f);
    EXPECT_TRUE(texts(l->messages).filter(QStringLiteral("　・フロテックアンカー")).size() == 1);
}

} // namespace
