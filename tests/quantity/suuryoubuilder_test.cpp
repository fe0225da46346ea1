// "計算書作成": the cost rows and run parameters handed to the engine, the refusals, the
// summary, the calculation sheets and the aggregate, the results window's choices and the
// release of the tables, and one build through the real cost engine.
#include "buildrig.h"

#include "design/bas_gaisan.h"
#include "engines/cost/costdata.h"
#include "engines/cost/gaisanengine.h"
#include "platform/appfolder.h"

#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <string>

using namespace buildrig;
using QtyTables::kKeepText;

namespace {

// Two types: 3 anchors drilling 10.0 m in class 1 (length class 1), 5 anchors drilling 6.0 m
// in class 1 and 8.0 m in class 4 (14.0 m, length class 2); the materials of the engine: one
// used by both, one by the second type only, one by neither, one kept as text by the second.
void builderTwoTypes(Rig& rig)
{
    // The third argument is added to the drilled lengths to give the anchor length: 10.0 + 0.5 =
    // 10.5 m for the first type, 6.0 + 8.0 + 0.5 = 14.5 m for the second. The length class goes by
    // the drilled sum alone, so the first type stays in the class up to 10 m although its anchor
    // is 10.5 m long.
    rig.addType(QStringLiteral("A-1"), 3, 0.5, {10.0, U, U, U, U});
    rig.addType(QStringLiteral("A-2"), 5, 0.5, {6.0, U, U, 8.0, U});
    rig.f.WorkJyouken->AnctyouList()->item(1)->setBikou(QStringLiteral("北側"));
    // Both tables name the same materials in the same order, because the build refuses tables that
    // differ in this. A quantity of -1.0 marks a material the type does not use: its row is left
    // off that type's sheet, and キャップ, unused by both, appears neither on a sheet nor in the
    // aggregate.
    rig.script({
        {{QStringLiteral("鋼材"), 1.5f}, {QStringLiteral("支圧板"), -1.0f}, {QStringLiteral("キャップ"), -1.0f},
         {QStringLiteral("種別"), 4.0f, QStringLiteral("4")}},
        {{QStringLiteral("鋼材"), 2.0f}, {QStringLiteral("支圧板"), 3.0f}, {QStringLiteral("キャップ"), -1.0f},
         {QStringLiteral("種別"), kKeepText, QStringLiteral("別途")}},
    });
}

// Compares a whole table as text, one string per row with the cells joined by "|". The size is
// asserted first because the loop indexes both lists by the expected count; a failed assertion
// leaves only this helper, so the calling test goes on with its next checks.
void expectRows(const QtyTables::Table& t, const std::vector<QString>& expected)
{
    const std::vector<QString> got = rowTexts(t);
    ASSERT_EQ(got.size(), expected.size()) << t.Title.toStdString();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(got[i].toStdString(), expected[i].toStdString()) << t.Title.toStdString() << " row " << i + 1;
}

// The leading parts of the detail texts that the expected rows share. They hold for the rig's load
// of 300 kN and drill diameter of 90 mm; a test that changes the load or the corrosion protection
// has to spell out its own text.
const QString kBuilderSteel = QStringLiteral("PC鋼より線 , 設計荷重(400kN未満) , 現場組立加工 , ");
const QString kBuilderDrill = QStringLiteral("単管 , φ90 , ");

} // namespace

// Follows one build from two types to all its printed tables. Sheets give the quantities of one
// anchor, while the aggregate multiplies them by the number of anchors, here 3 and 5, so an error
// in either step shows up in a different table.
TEST(SuuryouBuilder, SheetsAggregateAndSummaryCarryTheirRowsInOrder)
{
    Rig rig;
    builderTwoTypes(rig);
    // The moves are given for the whole job and shared out over the anchors: 2.0 moves / (3 + 5)
    // anchors = 0.25 on each sheet, and 2.00 again in the aggregate.
    rig.setMoves(2.0f);
    rig.f.WorkJyouken->setIsAshiba(-1);
    rig.f.WorkJyouken->setAshiba(120.0f);
    rig.f.PrintSoukatuWork = -1;
    ASSERT_TRUE(rig.build());
    const auto& rep = rig.d.SuuryouReport;

    EXPECT_EQ(rep.SoukatuHyou->Title, QStringLiteral("アンカー工 総括表"));
    EXPECT_EQ(rep.SoukatuHyou->IsPrint, -1);
    // One row per type with its anchor count and remark, then a blank row and the scaffolding
    // volume. The work name stands on the first type's row only; the blank row belongs to the
    // scaffolding and goes away with it.
    expectRows(*rep.SoukatuHyou, {
                                     QStringLiteral("アンカー設置|A-1|本|3|北側"),
                                     QStringLiteral("|A-2|本|5|"),
                                     QStringLiteral("||||"),
                                     QStringLiteral("足場工||空m3|120.0|"),
                                 });

    ASSERT_EQ(rep.KeisanHyouList->Count(), 2);
    const auto& sheet1 = *rep.KeisanHyouList->Item(1);
    EXPECT_EQ(sheet1.Title, QStringLiteral("A-1"));
    EXPECT_EQ(sheet1.AncTyouText, QStringLiteral("10.5m"));
    EXPECT_EQ(sheet1.IsPrint, -1);
    // With moves a sheet has 15 fixed rows, and the materials start at row 16. The grout volume is
    // π × 0.09² / 4 × 10.0 × (1 + 2.2) = 0.2036, shown as 0.20. A drilling class without a length
    // keeps its row and shows a dash, whereas an unused material has no row.
    expectRows(sheet1, {
                           QStringLiteral("削孔|") + kBuilderDrill + QStringLiteral("粘性土・砂質土|m|10.0|ΣL=10.0m"),
                           QStringLiteral("|") + kBuilderDrill + QStringLiteral("レキ質土|m|－|"),
                           QStringLiteral("|") + kBuilderDrill + QStringLiteral("玉石混り土|m|－|"),
                           QStringLiteral("|") + kBuilderDrill + QStringLiteral("軟岩|m|－|"),
                           QStringLiteral("|") + kBuilderDrill + QStringLiteral("硬岩|m|－|"),
                           QStringLiteral("||||"),
                           QStringLiteral("アンカー鋼材加工・組立、挿入|") + kBuilderSteel +
                               QStringLiteral("削孔長(10m以下)|本|1|f=300.0kN"),
                           QStringLiteral("||||"),
                           QStringLiteral("グラウト注入打設|V＝π×φ^2/4×ΣL×(1＋K)|m3|0.20|ロス率 K=2.2"),
                           QStringLiteral("||||"),
                           QStringLiteral("緊張・定着・頭部処理|設計荷重(400kN未満)|本|1|f=300.0kN"),
                           QStringLiteral("||||"),
                           QStringLiteral("ボーリングマシン移設||回|0.25|"),
                           QStringLiteral("||||"),
                           QStringLiteral("アンカー材一式|(F-70TA)|式|－|"),
                           QStringLiteral("鋼材|詳細鋼材|個|1.500|備考鋼材"),
                           QStringLiteral("種別|詳細種別|個|4.000|備考種別"),
                       });
    // The second sheet: its own length class, the material only it uses, the kept text.
    const auto sheet2 = rowTexts(*rep.KeisanHyouList->Item(2));
    // 15 fixed rows and the three materials the second type uses. The size is asserted because the
    // checks below index the rows directly, counting from 0.
    ASSERT_EQ(sheet2.size(), 18u);
    EXPECT_EQ(sheet2[0], QStringLiteral("削孔|") + kBuilderDrill + QStringLiteral("粘性土・砂質土|m|6.0|ΣL=14.0m"));
    EXPECT_EQ(sheet2[3], QStringLiteral("|") + kBuilderDrill + QStringLiteral("軟岩|m|8.0|"));
    EXPECT_EQ(sheet2[6], QStringLiteral("アンカー鋼材加工・組立、挿入|") + kBuilderSteel +
                             QStringLiteral("削孔長(10m超過、20m以下)|本|1|f=300.0kN"));
    // The 14.0 m hole gives 0.00636 × 14.0 × 3.2 = 0.28501, which rounds up to 0.29.
    EXPECT_EQ(sheet2[8], QStringLiteral("グラウト注入打設|V＝π×φ^2/4×ΣL×(1＋K)|m3|0.29|ロス率 K=2.2"));
    EXPECT_EQ(sheet2[15], QStringLiteral("鋼材|詳細鋼材|個|2.000|備考鋼材(2)"));
    EXPECT_EQ(sheet2[16], QStringLiteral("支圧板|詳細支圧板|個|3.000|備考支圧板(2)"));
    EXPECT_EQ(sheet2[17], QStringLiteral("種別|詳細種別|個|別途|備考種別(2)"));

    EXPECT_EQ(rep.SyuukeiHyou->Title, QStringLiteral("アンカー設置 集計表(参考)"));
    // Per-anchor values times anchors: drilling 10.0 × 3 + 6.0 × 5 = 60.0 m and 8.0 × 5 = 40.0 m,
    // steel 1.5 × 3 + 2.0 × 5 = 14.5. The grout adds the rounded volumes, 0.20 × 3 + 0.29 × 5 =
    // 2.05; the unrounded ones would give 2.04. All three length classes are listed, used or not.
    // A material kept as text by one type is not summed: 種別 shows 4, not 4 × 3 = 12.
    expectRows(*rep.SyuukeiHyou, {
                                     QStringLiteral("削孔|") + kBuilderDrill + QStringLiteral("粘性土・砂質土|m|60.0|ΣL=100.0m"),
                                     QStringLiteral("|") + kBuilderDrill + QStringLiteral("レキ質土|m|－|"),
                                     QStringLiteral("|") + kBuilderDrill + QStringLiteral("玉石混り土|m|－|"),
                                     QStringLiteral("|") + kBuilderDrill + QStringLiteral("軟岩|m|40.0|"),
                                     QStringLiteral("|") + kBuilderDrill + QStringLiteral("硬岩|m|－|"),
                                     QStringLiteral("||||"),
                                     QStringLiteral("アンカー鋼材加工・組立、挿入|") + kBuilderSteel +
                                         QStringLiteral("削孔長(10m以下)|本|3|f=300.0kN"),
                                     QStringLiteral("|") + kBuilderSteel + QStringLiteral("削孔長(10m超過、20m以下)|本|5|"),
                                     QStringLiteral("|") + kBuilderSteel + QStringLiteral("削孔長(20m超過)|本|－|"),
                                     QStringLiteral("||||"),
                                     QStringLiteral("グラウト注入打設||m3|2.05|ロス率 K=2.2"),
                                     QStringLiteral("||||"),
                                     QStringLiteral("緊張・定着・頭部処理|設計荷重(400kN未満)|本|8|f=300.0kN"),
                                     QStringLiteral("||||"),
                                     QStringLiteral("ボーリングマシン移設||回|2.00|"),
                                     QStringLiteral("||||"),
                                     QStringLiteral("アンカー材一式|(F-70TA)|式|－|"),
                                     QStringLiteral("鋼材|詳細鋼材|個|14.500|備考鋼材"),
                                     // the total of the second type with the first type's texts
                                     QStringLiteral("支圧板|詳細支圧板|個|15.000|備考支圧板"),
                                     QStringLiteral("種別|詳細種別|個|4|備考種別"),
                                 });
    // The grout volumes stored with the types, rounded as shown.
    EXPECT_DOUBLE_EQ(rig.f.WorkJyouken->AnctyouList()->item(1)->Grout(), 0.20);
    EXPECT_DOUBLE_EQ(rig.f.WorkJyouken->AnctyouList()->item(2)->Grout(), 0.29);
    EXPECT_TRUE(rig.messages.calls().empty());
}

TEST(SuuryouBuilder, OptionalRowsFollowTheirSwitches)
{
    // Without moves and scaffolding: no move rows, the summary ends with the last type; with
    // corrosion protection the steel detail has five parts.
    Rig rig;
    builderTwoTypes(rig);
    rig.f.WorkJyouken->setIsBousyoku(-1);
    // The load is set both in the form's box and in the stored conditions so that the two agree.
    // 1300 kN is the lower bound of its load class, which is inclusive.
    rig.f.box(Box::Td) = QStringLiteral("1300.0");
    rig.f.WorkJyouken->setTd(1300.0f);
    ASSERT_TRUE(rig.build());
    const auto& rep = rig.d.SuuryouReport;
    // Just the two types: the blank row before the scaffolding is dropped together with the
    // scaffolding row.
    EXPECT_EQ(rep.SoukatuHyou->Count(), 2);
    // The cast brings the sheet and the aggregate to one pointer type, since the braced list needs
    // all its elements to have the same type.
    for (const QtyTables::Table* t :
         {static_cast<const QtyTables::Table*>(rep.KeisanHyouList->Item(1).get()), rep.SyuukeiHyou.get()})
        for (const QString& row : rowTexts(*t))
            EXPECT_FALSE(row.startsWith(QStringLiteral("ボーリングマシン移設"))) << row.toStdString();
    EXPECT_EQ(rep.KeisanHyouList->Item(1)->Count(), 15); // 13 fixed rows and two materials
    // Items count from 1, so this is the steel row found at index 6 of the row texts. The
    // corrosion protection comes in as the third part, between the load class and the assembly.
    EXPECT_EQ(rep.KeisanHyouList->Item(1)->Item(7)->Saibetu,
              QStringLiteral("PC鋼より線 , 設計荷重(1300kN以上、2000kN未満) , 簡易防食 , 現場組立加工 , 削孔長(10m以下)"));
}

// The run parameters and anchor rows live in the design and outlast a build. The test fills them
// with leftovers that differ from what this build needs, then checks that the rows in use are
// fully rewritten.
TEST(SuuryouBuilder, EngineGetsOnlyThisBuildsValues)
{
    Rig rig;
    builderTwoTypes(rig);
    rig.f.WorkJyouken->setRSITyuunyuuType(1);
    rig.f.WorkJyouken->setHanryokuType(1);
    rig.f.box(Box::PlateH) = QStringLiteral("200");
    rig.f.box(Box::PlateThick) = QStringLiteral("25");
    rig.f.CmbTeityaku.listIndex = 1;
    // The first three values and the last are millimetres and reach the engine row divided by
    // 1000, for example 52.0 as 0.052; the 2.0 and 3.0 pass through unchanged. All six differ, so
    // a swapped field cannot go unnoticed.
    rig.tendon = {52.0f, 36.0f, 110.0f, 2.0f, 3.0f, 150.0f};
    // What a design priced before left in the run parameters and rows 1 to 3.
    Ostrel16::GaisanMode& mode = rig.d.GaisanMode;
    mode.setPatternRun(1);
    mode.setHanRowCount(4);
    mode.setTdChoice(0);
    mode.setTd(999.0);
    mode.setOptionCode(7);
    mode.setInspectionInterval(5);
    // Rows 1 and 2 belong to the two types; row 3 lies beyond them and serves as a marker for
    // writes past the last type.
    for (int i = 1; i <= 3; ++i) {
        Ostrel16::GaisanAncRow& row = rig.d.GaisanInput.anc(i);
        // Index 8 is the soil code that the second type's class 4 drilling uses. Leftovers there
        // show two mistakes at once: the first type must end with 0, and the second with 8.0
        // rather than 8.0 + 4.0 = 12.0.
        row.DrillLengths[8] = 4.0f;
        row.Td[0] = 999.0f;
        row.Td[1] = 888.0f;
        row.OptionCode = 3;
        row.RestraintSetting = 1;
        row.Rows = 6;
        row.HeadLength = 1.25f;
    }
    ASSERT_TRUE(rig.build());

    // Asserted, because the checks that follow read the first recorded call.
    ASSERT_EQ(rig.calc->count("GetDrillInfo"), 1);
    EXPECT_EQ(rig.calc->calls[0].value, 1); // the injection-pipe type of the conditions
    EXPECT_EQ(rig.calc->calls[0].anchorRows, 2);
    EXPECT_EQ(mode.workKind(), 0);
    EXPECT_EQ(mode.tdChoice(), 1);
    EXPECT_EQ(mode.patternRun(), 0);
    EXPECT_EQ(mode.anchorRowCount(), 2);
    EXPECT_EQ(mode.hanRowCount(), 0);
    EXPECT_EQ(mode.version(), 1);
    EXPECT_DOUBLE_EQ(mode.td(), 300.0);
    EXPECT_EQ(mode.optionCode(), 0);
    EXPECT_EQ(mode.inspectionInterval(), 0);

    // Drilled length plus 0.5 m for each type, from which the free length is checked below.
    const double anchorLength[] = {10.5, 14.5};
    // The drilled length of each drilling class on a soil code of that class (1 → 2, 4 → 8):
    // the types' 10.0 m and 6.0 + 8.0 m, nothing left of the design priced before.
    const std::array<std::array<float, 13>, 2> drilled = {{
        {0, 0, 10.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 6.0f, 0, 0, 0, 0, 0, 8.0f, 0, 0, 0, 0},
    }};
    // Engine rows count from 1 and the expected table from 0, hence the i - 1.
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const Ostrel16::GaisanAncRow& row = rig.d.GaisanInput.anc(i);
        for (size_t s = 0; s < 13; ++s)
            EXPECT_EQ(row.DrillLengths[s], drilled[static_cast<size_t>(i - 1)][s]) << "soil " << s;
        EXPECT_EQ(row.HeadLength, 0.0f);
        EXPECT_EQ(row.Td[0], 0.0f);
        EXPECT_EQ(row.Td[1], 300.0f);
        EXPECT_EQ(row.OptionCode, 0);
        EXPECT_EQ(row.RestraintSetting, 0);
        EXPECT_EQ(row.Rows, 0);
        EXPECT_EQ(row.SteelCode, 1);
        EXPECT_EQ(row.SteelSize1, 1);     // the standard position
        EXPECT_EQ(row.SteelSize2, 4);     // the nominal-name position
        EXPECT_EQ(row.SteelCount, 4);
        EXPECT_EQ(row.DrillDiameter, 90);
        // The plate boxes hold millimetres and the engine row takes metres: 25 becomes 0.025 and
        // 200 becomes 0.2.
        EXPECT_FLOAT_EQ(row.PlateThickness, 0.025f);
        EXPECT_FLOAT_EQ(row.PlateWidth, 0.2f);
        EXPECT_FLOAT_EQ(row.TendonLengthA, 0.052f);
        EXPECT_FLOAT_EQ(row.TendonLengthB, 0.036f);
        EXPECT_FLOAT_EQ(row.TendonLengthC, 0.110f);
        EXPECT_FLOAT_EQ(row.SurplusLength, 1.5f);
        // Free length is the anchor length less the 3.0 m bond length: 10.5 - 3.0 = 7.5 m and 14.5
        // - 3.0 = 11.5 m.
        EXPECT_FLOAT_EQ(row.FreeLength, static_cast<float>(anchorLength[i - 1] - 3.0));
        EXPECT_FLOAT_EQ(row.BondLength, 3.0f);
        EXPECT_EQ(row.HanCostType, 13);
        EXPECT_FLOAT_EQ(row.TendonValueA, 3.0f); // TD_SSL_Shiatutai as stored
        EXPECT_FLOAT_EQ(row.TendonValueD, 2.0f); // TD_RSI_Mansyon as stored
        EXPECT_FLOAT_EQ(row.TendonValueE, 0.15f); // the wedge tip length in metres, divided once
        EXPECT_EQ(row.AnchorageMethod, 1);
    }
    // A row beyond the types is never written.
    EXPECT_EQ(rig.d.GaisanInput.anc(3).Td[1], 888.0f);
    EXPECT_EQ(rig.d.GaisanInput.anc(3).DrillLengths[8], 4.0f);
}

// The material tables must match the types one to one and agree in their materials and order,
// since quantities are added up across types. A refused build has to leave the design as it was,
// so the checks on the tables must come before the first write to the report or the types.
TEST(SuuryouBuilder, RefusalsChangeNeitherReportNorGrout)
{
    struct Case {
        const char* what;
        std::vector<std::vector<Material>> tables; // for the two types
        bool nullList;
    };
    // The quantities are all valid, so only the number or order of the entries can cause the
    // refusal.
    const Material a{QStringLiteral("鋼材"), 1.0f};
    const Material b{QStringLiteral("キャップ"), 1.0f};
    const Case cases[] = {
        {"fewer tables than types", {{a, b}}, false},
        {"more tables than types", {{a, b}, {a, b}, {a, b}}, false},
        {"a table shorter", {{a, b}, {a}}, false},
        {"materials in another order", {{a, b}, {b, a}}, false},
        {"no list at all", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.addType(QStringLiteral("A-1"), 3, 0.5, {10.0, U, U, U, U});
        rig.addType(QStringLiteral("A-2"), 5, 0.5, {6.0, U, U, 8.0, U});
        rig.script(c.tables);
        if (c.nullList)
            rig.calc->drillInfo.reset();
        // Markers for the state before the build. The list is compared by pointer, so replacing it
        // with another empty list would fail too, and 9.0 is far from the 0.20 that a build stores
        // for a 10.0 m hole.
        auto previous = std::make_shared<QtyTables::TableList>();
        rig.d.SuuryouReport.IchiranHyouList = previous;
        rig.f.WorkJyouken->AnctyouList()->item(1)->setGrout(9.0);
        EXPECT_FALSE(rig.build());
        ASSERT_EQ(rig.messages.calls().size(), 1u);
        // The message ends the same way in all five cases; the reason in front of it is not
        // compared here.
        EXPECT_TRUE(rig.messages.calls()[0].text.endsWith(QStringLiteral("\r数量計算書を作成できません。")));
        EXPECT_EQ(rig.d.SuuryouReport.IchiranHyouList, previous);
        EXPECT_FALSE(rig.d.SuuryouReport.SoukatuHyou);
        EXPECT_EQ(rig.f.WorkJyouken->AnctyouList()->item(1)->Grout(), 9.0);
    }
}

// Tries both sides of the limit: 100 types build, 101 are refused with a message of their own.
TEST(SuuryouBuilder, AtMostOneHundredTypes)
{
    for (int types : {100, 101}) {
        SCOPED_TRACE(types);
        Rig rig;
        std::vector<std::vector<Material>> tables;
        for (int i = 0; i < types; ++i) {
            rig.addType(QStringLiteral("T%1").arg(i), 1, 0.5, {5.0, U, U, U, U});
            tables.push_back({{QStringLiteral("鋼材"), 1.0f}});
        }
        rig.script(tables);
        // A marker in the row after the last permitted one. It must survive both runs: with 100
        // types the rows end before it, and with 101 nothing may be written at all.
        rig.d.GaisanInput.anc(101).Td[1] = 777.0f;
        const bool built = rig.build();
        EXPECT_EQ(built, types == 100);
        EXPECT_EQ(rig.d.GaisanInput.anc(101).Td[1], 777.0f);
        if (types == 100) {
            EXPECT_EQ(rig.d.SuuryouReport.KeisanHyouList->Count(), 100);
            EXPECT_TRUE(rig.messages.calls().empty());
        } else {
            // The limit is checked before the engine is asked for anything, so the matching set of
            // 101 material tables plays no part in the refusal.
            EXPECT_EQ(rig.calc->count("GetDrillInfo"), 0);
            ASSERT_EQ(rig.messages.calls().size(), 1u);
            EXPECT_EQ(rig.messages.calls()[0].text, QStringLiteral("アンカータイプ数は、100までです。"));
            EXPECT_EQ(rig.messages.calls()[0].icon(), msg::vbInformation);
            EXPECT_FALSE(rig.d.SuuryouReport.IchiranHyouList);
        }
    }
}

namespace {

// The window's steps scripted: each records its name; the check and the tendon values
// answer as set.
struct Steps {
    std::vector<std::string> order;
    // Flags follow the convention of the form: -1 is yes, 0 is no.
    int16_t check = -1;
    int16_t found = -1;
    // The returned steps hold pointers to this object and a reference to the rig, so both must
    // outlive the call that uses them.
    quantity::SuuryouBuildSteps steps(Rig& rig)
    {
        quantity::SuuryouBuildSteps s;
        s.checkInput = [this](quantity::SuuryouForm&) {
            order.push_back("check");
            return check;
        };
        s.formToData = [this, &rig](quantity::SuuryouForm& f) {
            // The flag is read at the moment of storing. That is how the recorded order proves
            // that the form is marked as committed before its data are stored, not merely by the
            // end.
            order.push_back(f.IsCommitted == -1 ? "store(committed)" : "store");
            (void)rig;
        };
        s.tendonValues = [this, &rig](quantity::SuuryouForm&, quantity::TendonValues& tv) {
            order.push_back("tendon");
            tv = rig.tendon;
            return found;
        };
        return s;
    }
};

} // namespace

// Each step runs only if the one before it succeeded. A failed check leaves the form uncommitted;
// a tendon row that is not found stops the build after the commit, so IsCommitted stays -1 and one
// message is shown.
TEST(SuuryouBuilder, ButtonRunsCheckCommitStoreTendonThenBuild)
{
    struct Case {
        const char* what;
        int16_t check;
        int16_t found;
        std::vector<std::string> order;
        int16_t committed;
        bool built;
        int messages;
    };
    const Case cases[] = {
        {"check failed", 0, -1, {"check"}, 0, false, 0},
        {"no tendon row", -1, 0, {"check", "store(committed)", "tendon"}, -1, false, 1},
        {"built", -1, -1, {"check", "store(committed)", "tendon"}, -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        builderTwoTypes(rig);
        Steps s;
        s.check = c.check;
        s.found = c.found;
        int shown = 0;
        rig.f.hooks.showList = [&](int16_t&, int16_t&) { ++shown; };
        std::vector<bool> busy;
        rig.f.hooks.setBusy = [&](bool b) { busy.push_back(b); };
        quantity::MakeSuuryouList(rig.f, s.steps(rig));
        EXPECT_EQ(s.order, c.order);
        EXPECT_EQ(rig.f.IsCommitted, c.committed);
        EXPECT_EQ(rig.calc->count("GetDrillInfo"), c.built ? 1 : 0);
        EXPECT_EQ(shown, c.built ? 1 : 0);
        EXPECT_EQ(static_cast<int>(rig.messages.calls().size()), c.messages);
        // The busy state begins after the check has passed. It is switched off again also when the
        // tendon row is not found, so an early exit does not leave the window busy.
        if (c.check != 0) {
            EXPECT_EQ(busy, (std::vector<bool>{true, false}));
        } else {
            EXPECT_TRUE(busy.empty());
        }
        if (!c.built) {
            EXPECT_FALSE(rig.d.SuuryouReport.IchiranHyouList);
        }
    }
}

// The results window receives its two choices by reference and may change them. The test follows
// both directions, and the lifetime of the tables around the window.
TEST(SuuryouBuilder, ResultsWindowChoicesAreKeptAndItsTablesReleased)
{
    Rig rig;
    builderTwoTypes(rig);
    rig.f.PrintSoukatuWork = 0;
    rig.f.HeaderTypeWork = 0;
    Steps s;
    bool tablesWhileShown = false;
    // Starts at a value that is neither 0 nor -1, so finding 0 afterwards proves that the hook ran
    // and was handed the form's choice.
    int16_t printIn = 1;
    rig.f.hooks.showList = [&](int16_t& printAll, int16_t& headerType) {
        const auto& rep = rig.d.SuuryouReport;
        tablesWhileShown = rep.SoukatuHyou && rep.KeisanHyouList && rep.SyuukeiHyou && rep.IchiranHyouList;
        printIn = printAll;
        printAll = -1;
        headerType = 1; // "全長(テンドン長)"
    };
    quantity::MakeSuuryouList(rig.f, s.steps(rig));
    EXPECT_TRUE(tablesWhileShown);
    EXPECT_EQ(printIn, 0);
    EXPECT_EQ(rig.f.PrintSoukatuWork, -1);
    EXPECT_EQ(rig.f.HeaderTypeWork, 1);
    EXPECT_EQ(rig.f.WorkJyouken->InputType(), 1);
    EXPECT_EQ(rig.f.WorkJyouken->IchiranHeaderType(), 1);
    const auto& rep = rig.d.SuuryouReport;
    // The three tables are needed only while the window is open and are dropped when it closes.
    // The list with one table per type stays in the design.
    EXPECT_FALSE(rep.SoukatuHyou);
    EXPECT_FALSE(rep.KeisanHyouList);
    EXPECT_FALSE(rep.SyuukeiHyou);
    ASSERT_TRUE(rep.IchiranHyouList);
    EXPECT_EQ(rep.IchiranHyouList->Count(), 2);
}

TEST(SuuryouBuilder, OneBuildThroughTheRealCostEngine)
{
    // The application folder and the cost data cache are shared by the whole test program. The
    // cache is cleared after the folder is set so that the engine reads the price files from here
    // and not data loaded by an earlier test.
    appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
    Ostrel16::CostDataCache::instance().clear();
    Rig rig;
    rig.d.NewGaisanCalc = nullptr; // the engine's own object
    int16_t option = 0;
    Ostrel16::GaisanEngine().Reset(rig.d.CostSettings, option);
    rig.addType(QStringLiteral("A-1"), 3, 0.5, {10.0, U, U, U, U});
    rig.addType(QStringLiteral("A-2"), 5, 0.5, {6.0, U, U, 8.0, U});
    // Drills 12.0 + 9.0 = 21.0 m, so the three types together cover all three length classes, up
    // to the one over 20 m.
    rig.addType(QStringLiteral("A-3"), 2, 0.3, {12.0, 9.0, U, U, U});
    rig.setMoves(3.0f);
    const bool built = rig.build();
    // Put back before the assertion, because a failed ASSERT leaves the test at once and later
    // tests would keep this folder.
    appfolder::setAppPath({});
    ASSERT_TRUE(built);
    EXPECT_TRUE(rig.messages.calls().empty());
    const auto& rep = rig.d.SuuryouReport;
    ASSERT_EQ(rep.KeisanHyouList->Count(), 3);
    ASSERT_EQ(rep.IchiranHyouList->Count(), 3);
    // The engine's tendon length of one anchor is what the rows handed over: free length
    // (anchor length - La) + La + the surplus.
    const double anchorLength[] = {10.5, 14.5, 21.3};
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        const auto& sheet = *rep.KeisanHyouList->Item(j);
        bool found = false;
        // Materials follow the 15 fixed rows of a sheet with moves. Without moves they would start
        // two rows earlier.
        for (int r = 16; r <= sheet.Count(); ++r) {
            if (sheet.Item(r)->Syubetu == QStringLiteral("アンカー鋼材")) {
                found = true;
                EXPECT_NEAR(sheet.Item(r)->Suuryou, anchorLength[j - 1] + 1.5, 0.0005);
            }
        }
        EXPECT_TRUE(found);
    }
    // The aggregate's steel total is the sum over the types' anchors.
    const auto& agg = *rep.SyuukeiHyou;
    for (int r = 1; r <= agg.Count(); ++r) {
        if (agg.Item(r)->Syubetu == QStringLiteral("アンカー鋼材")) {
            // Per anchor 10.5 + 1.5 = 12.0, 14.5 + 1.5 = 16.0 and 21.3 + 1.5 = 22.8 m, so the
            // total is 36.0 + 80.0 + 45.6 = 161.6 m.
            EXPECT_NEAR(agg.Item(r)->Suuryou, 12.0 * 3 + 16.0 * 5 + 22.8 * 2, 0.01);
        }
    }
    EXPECT_EQ(agg.Count(), rep.IchiranHyouList->Item(1)->Count());
}
