// The hand-overs of the ticked pattern: the quantity conditions of the pattern, the reaction-body
// window by range with the costs of its groups, the cost detail, the detailed single design and
// the anchor engine's report; the refused choices, the messages and the flag of the collection
// that every path leaves at 0.
#include "resultsrig.h"

#include "design/msubanchor.h"
#include "engines/cost/gaisancalc.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "results/handover.h"

#include <gtest/gtest.h>

using resultstest::HandOverRig;
using namespace results;

namespace {

using Handler = std::function<void(HandOverRig&)>;

struct NamedHandler {
    const char* name;
    Handler run;
};

// Every hand-over, with the answer Yes queued for the question of the detailed design.
std::vector<NamedHandler> handlers()
{
    return {
        {"AncSuuryouList", [](HandOverRig& r) { AncSuuryouList(r.form, r.d, r.hooks); }},
        {"Hanryokutai", [](HandOverRig& r) { Hanryokutai(r.form, r.d, r.hooks); }},
        {"Gaisan", [](HandOverRig& r) { Gaisan(r.form, r.d, commands::CostWorkKind::ReactionBody, r.hooks); }},
        {"SettingAnchor", [](HandOverRig& r) { SettingAnchor(r.form, r.d, r.hooks); }},
        {"AnchorReport",
         [](HandOverRig& r) { AnchorReport(r.form, r.d, commands::EngineReportOutput::Preview, r.hooks); }},
    };
}

// Ranges 2 and 4 of result 0 hold groups 1 and 2 (2 and 1 anchor rows); the stored groups are
// told apart by their first length.
void twoGroupsOnRanges2And4(HandOverRig& r)
{
    GroupRowEntry& rows = r.d.Results.GroupRowTable[0];
    rows.fill(-1);
    rows[1] = 2;
    rows[3] = 1;
    Pavek16::HanGroupSet& g = r.d.Results.CaseHanGroups[0];
    g[0].setGroupCount(2);
    g[1].setGroupCount(2);
    g[0].setLength1(1.5);
    g[1].setLength1(2.5);
}

} // namespace

// ---- the choice ----------------------------------------------------------------------------------

// No ticked row, or a ticked row whose column 19 names no result, is refused by every hand-over
// with "選択エラー": nothing drawn, priced or opened, and the collection flag back at 0.
TEST(HandOver, ARefusedChoiceDoesNothingButTheSelectionError)
{
    const char* texts[] = {"", "-1", "5", "abc", "2.5", "99999", "1E2"};
    for (const NamedHandler& h : handlers()) {
        for (const char* text : texts) {
            HandOverRig r;
            r.d.GaisanFlags[0] = 1;
            r.form.SpreadBaseList.cell(col::ResultIndex, r.form.CheckedRow).text = QString::fromUtf8(text);
            msg::ScriptedMessages box;
            box.queue(msg::vbYes);
            h.run(r);
            ASSERT_EQ(box.calls().size(), 1u) << h.name << " '" << text << "'";
            EXPECT_EQ(box.calls()[0].title, SelectionErrorTitle());
            EXPECT_EQ(box.calls()[0].text, NoCheckMessage());
            EXPECT_EQ(box.calls()[0].icon(), msg::vbExclamation);
            EXPECT_TRUE(r.drawn.empty()) << h.name;
            EXPECT_TRUE(r.calc->calls.empty() && r.db->calls.empty()) << h.name;
            EXPECT_EQ(r.anc->count("PrintAnchorReport"), 0);
            EXPECT_EQ(r.saiyou, (std::array<int16_t, 2>{0, 0})) << h.name;
            EXPECT_EQ(r.d.GaisanFlags[0], 0) << h.name << " '" << text << "'";
        }
    }
}

TEST(HandOver, NoTickedRowGivesTheSelectionError)
{
    for (const NamedHandler& h : handlers()) {
        HandOverRig r;
        r.form.SpreadBaseList.setChecked(r.form.CheckedRow, false); // the tick cleared
        ASSERT_EQ(r.form.FindCheckedRow(), 0);
        msg::ScriptedMessages box;
        h.run(r);
        ASSERT_EQ(box.calls().size(), 1u) << h.name;
        EXPECT_EQ(box.calls()[0].text, NoCheckMessage());
        EXPECT_TRUE(r.drawn.empty()) << h.name;
    }
}

// ---- the pattern and the tendon of a result ----------------------------------------------------

TEST(HandOver, PatternAndSpecificationOfAResultIndex)
{
    struct Case {
        int idx;
        int16_t specs;
        int32_t pattern;
        int16_t spec;
    };
    const Case cases[] = {{9, 4, 2, 2}, {0, 4, 0, 1}, {3, 4, 0, 4}, {4, 4, 1, 1}, {7, 1, 7, 1}, {5, 0, 5, 1}};
    for (const Case& c : cases) {
        Design d;
        d.AncInput.setTendonCount(c.specs);
        const PatternPosition p = PatternOf(d, c.idx);
        EXPECT_EQ(p.Pattern, c.pattern) << c.idx << " of " << c.specs;
        EXPECT_EQ(p.Spec, c.spec) << c.idx << " of " << c.specs;
    }
}

// ---- the quantity conditions --------------------------------------------------------------------

// The conditions of the pattern made as every road that confirms a tendon makes them, in a new
// object (the engineer's stays whole for a put-back): the record's tendon and the design force its
// choice byte names, the drilling method of the cost settings where no row drills soft rock, said
// so, the moves and scaffolding as the cost settings say while the conditions before held no
// design (there was nothing typed to keep).
TEST(HandOver, QuantityConditionsOfThePattern)
{
    HandOverRig r;
    r.d.AncRecords[3] = resultstest::handOverTendon();
    resultstest::loadHandOverRows(r.d);
    r.d.SuuryouDoshitsu = {0, 0, 1, 2, 3, 1, 4, 0, 0, 0, 0};
    r.d.CostSettings.setDrillingKind(0);
    r.d.CostSettings.setAssemblyKind(1);
    r.d.CostSettings.setAnchorageMethod(3);
    r.d.CostSettings.setPedestalOn(-1);
    r.d.CostSettings.setScaffoldOn(-1);
    r.d.CostSettings.setRelocationOn(0);
    r.d.AncInput.setRestraintSetting(1);
    r.d.RsiHoleType = 2;
    r.d.HanInput.setHanTypeIndex(12);
    auto before = std::make_shared<CDataSuuryouJyouken>();
    before->setInputType(3);
    before->AnctyouList()->AddNew();
    r.d.SuuryouJyouken = before;

    const std::optional<msubAnchor::TypedTypes> types = MakeSuuryouJyouken(r.d, 3);
    ASSERT_TRUE(types.has_value());
    EXPECT_TRUE(types->allKept());
    ASSERT_NE(r.d.SuuryouJyouken.get(), before.get()); // a new object
    EXPECT_EQ(before->InputType(), 3);                  // the one before untouched
    EXPECT_EQ(before->AnctyouList()->count(), 1);
    const CDataSuuryouJyouken& q = *r.d.SuuryouJyouken;
    EXPECT_EQ(q.InputType(), 1); // no design was handed to the conditions before: nothing typed kept
    EXPECT_EQ(q.KouzaiIndex(), 2);
    EXPECT_EQ(q.KouhouIndex(), 1);
    EXPECT_EQ(q.KikakuIndex(), 2);
    EXPECT_EQ(q.YobinaIndex(), 3);
    EXPECT_FLOAT_EQ(q.Td(), 500.0f); // the value the choice byte (0) names, as every road takes it
    EXPECT_DOUBLE_EQ(q.yotyou(), 1.5);
    EXPECT_DOUBLE_EQ(q.La(), 7.5);
    EXPECT_DOUBLE_EQ(q.fai(), 135.0);
    EXPECT_TRUE(vb::isUnset(q.PlateHaba()) && vb::isUnset(q.PlateAtusa()));
    // No row drills soil code 8 or above: the cost settings' method, and the conditions say so.
    EXPECT_EQ(q.Sakukoutype(), 0);
    EXPECT_EQ(q.SakukoutypeNote(), QStringLiteral("単管（概算工事費の設定）"));
    EXPECT_EQ(q.BousyokuType(), 1);
    EXPECT_EQ(q.KumitateType(), 1);
    EXPECT_EQ(q.TeityakuMethodType(), 3);
    EXPECT_EQ(q.IsDaiza(), 0);
    EXPECT_EQ(q.SEEEKousoku(), 1);
    EXPECT_EQ(q.SSLExtention(), 2);
    EXPECT_DOUBLE_EQ(q.SSLHeisoutyou(), 1.25);
    EXPECT_EQ(q.RSITyuunyuuType(), 2);
    EXPECT_NEAR(q.KusabiKousokugutyou(), 0.3, 1e-6);
    EXPECT_EQ(q.HanryokuType(), 1);
    EXPECT_EQ(q.IsAshiba(), -1);
    EXPECT_TRUE(vb::isUnset(q.Ashiba()));
    EXPECT_EQ(q.IsIsetu(), 0);
    EXPECT_TRUE(vb::isUnset(q.Isetu()));
    EXPECT_EQ(q.AnctyouList()->count(), 3); // one per anchor row

    // A row drilling soft rock (soil code 8) raises the method to the double tube, with its reason;
    // the same rows give the cost engine's drilling information that method too.
    r.d.GaisanInput.anc(2).DrillLengths[8] = 1.5f;
    ASSERT_TRUE(MakeSuuryouJyouken(r.d, 3));
    EXPECT_EQ(r.d.SuuryouJyouken->Sakukoutype(), 1);
    EXPECT_EQ(r.d.SuuryouJyouken->SakukoutypeNote(),
              QStringLiteral("軟岩以上を削孔するため二重管（概算工事費の設定は単管）"));
    EXPECT_EQ(Ostrel16::DrillingMethodOfRows(r.d.CostSettings, 3, r.d.GaisanInput), 1);
}

// What the engineer typed in conditions that hold a design is kept by the list's road: the site's
// values (plate, loss ratio, moves, scaffolding) whatever the pattern; the anchor types' counts
// and remarks by their place on the same pattern, by their anchor length on another, where a type
// of the engineer's whose length the pattern lacks is named truly.
TEST(HandOver, QuantityConditionsKeepWhatWasTyped)
{
    for (const bool samePattern : {true, false}) {
        SCOPED_TRACE(samePattern ? "the same pattern" : "another pattern");
        HandOverRig r;
        r.d.AncRecords[1] = resultstest::handOverTendon();
        resultstest::loadHandOverRows(r.d);
        r.d.SuuryouDoshitsu = {0, 0, 1, 2, 3, 1, 4, 0, 0, 0, 0};
        r.d.CostSettings.setScaffoldOn(0);
        r.d.CostSettings.setRelocationOn(0);
        // The conditions made for the case of 3.00 m, 3 rows, 20°.
        r.d.AncInput.setHorizontalSpacing(3.0f);
        r.d.AncInput.setRows(3);
        r.d.AncInput.setInclination(20.0f);
        r.d.AncInput.setInclinationEnd(20.0f);
        ASSERT_TRUE(MakeSuuryouJyouken(r.d, 1));
        ASSERT_TRUE(r.d.QuantitiesCase.heldBy(r.d.AncInput));
        // Typed: the site's values, and the counts 11 / 13 / 17 with the remark AA.
        CDataSuuryouJyouken& typed = *r.d.SuuryouJyouken;
        typed.setPlateHaba(210.0);
        typed.setPlateAtusa(28.0);
        typed.setLossRitu(7.5f);
        typed.setIsIsetu(-1);
        typed.setIsetu(2.5f);
        typed.setIsAshiba(-1);
        typed.setAshiba(40.0f);
        const int counts[] = {11, 13, 17};
        for (int i = 1; i <= 3; ++i)
            typed.AnctyouList()->item(i)->setAncHonsuu(static_cast<int16_t>(counts[i - 1]));
        typed.AnctyouList()->item(1)->setBikou(QStringLiteral("AA"));
        if (!samePattern) {
            // The other pattern: 2.50 m apart, its first row 0.8 m longer, its other rows as before.
            r.d.AncInput.setHorizontalSpacing(2.5f);
            r.d.GaisanInput.anc(1).DrillLengths[2] += 0.8f;
        }
        const std::optional<msubAnchor::TypedTypes> types = MakeSuuryouJyouken(r.d, 1);
        ASSERT_TRUE(types.has_value());
        const CDataSuuryouJyouken& q = *r.d.SuuryouJyouken;
        EXPECT_EQ(q.PlateHaba(), 210.0);
        EXPECT_EQ(q.PlateAtusa(), 28.0);
        EXPECT_EQ(q.LossRitu(), 7.5f);
        EXPECT_EQ(q.IsIsetu(), -1);
        EXPECT_EQ(q.Isetu(), 2.5f);
        EXPECT_EQ(q.IsAshiba(), -1);
        EXPECT_EQ(q.Ashiba(), 40.0f);
        ASSERT_EQ(q.AnctyouList()->count(), 3);
        if (samePattern) {
            EXPECT_TRUE(types->allKept());
            EXPECT_FALSE(types->byLength);
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(q.AnctyouList()->item(i)->AncHonsuu(), counts[i - 1]) << i;
            EXPECT_EQ(q.AnctyouList()->item(1)->Bikou(), QStringLiteral("AA"));
            continue;
        }
        // 10.5 m became 11.3 m: its count and remark found no type; the type of 4.9 m kept its
        // count by its length; the row that drills nothing has no length to be matched by.
        EXPECT_TRUE(types->otherPattern);
        EXPECT_EQ(q.AnctyouList()->item(1)->AncName(), QStringLiteral("11.3m タイプ"));
        EXPECT_EQ(q.AnctyouList()->item(1)->AncHonsuu(), vb::kUnsetInt);
        EXPECT_TRUE(q.AnctyouList()->item(1)->Bikou().isEmpty());
        EXPECT_EQ(q.AnctyouList()->item(2)->AncName(), QStringLiteral("4.9m タイプ"));
        EXPECT_EQ(q.AnctyouList()->item(2)->AncHonsuu(), 13);
        EXPECT_EQ(q.AnctyouList()->item(3)->AncHonsuu(), vb::kUnsetInt);
        ASSERT_EQ(types->notCarried.size(), 2);
        EXPECT_EQ(types->notCarried[0], QStringLiteral("10.5m タイプ（本数 11、備考 AA）"));
        EXPECT_TRUE(types->notCarried[1].contains(QStringLiteral("（本数 17）")));
        ASSERT_EQ(types->withoutCount.size(), 2);
        EXPECT_EQ(types->withoutCount[0], QStringLiteral("11.3m タイプ"));
        EXPECT_EQ(types->carried, 1);
        EXPECT_FALSE(types->patternUnknown);
        EXPECT_EQ(types->patternChange, QStringLiteral("水平間隔 3.00 m → 2.50 m"));
        EXPECT_TRUE(types->told());
        // The conditions are now of the case they were made for.
        EXPECT_TRUE(r.d.QuantitiesCase.heldBy(r.d.AncInput));
        const QString told = msubAnchor::QuantitiesRetakenMessage(QStringLiteral("2S12.7"), *types);
        EXPECT_TRUE(told.contains(QStringLiteral("配置パターンが変わったため、本数・備考はアンカー長の同じタイプに移しました。")));
        EXPECT_TRUE(told.contains(QStringLiteral("配置パターンの変更：水平間隔 3.00 m → 2.50 m（入力した本数は変更前の配置パターンのものです）")));
        EXPECT_TRUE(told.contains(QStringLiteral("10.5m タイプ（本数 11、備考 AA）")));
    }
}

// Every length is rounded to 0.1 m and the largest class carries the difference, so that the
// plate and the classes add up to the rounded anchor length.
TEST(HandOver, AnchorTypesRoundWithTheLargestClassCarryingTheDifference)
{
    HandOverRig r;
    r.d.AncRecords[1] = resultstest::handOverTendon();
    resultstest::loadHandOverRows(r.d);
    r.d.SuuryouDoshitsu = {0, 0, 1, 2, 3, 1, 4, 0, 0, 0, 0};
    ASSERT_TRUE(MakeSuuryouJyouken(r.d, 1));
    const CDataAncTyouList& list = *r.d.SuuryouJyouken->AnctyouList();
    ASSERT_EQ(list.count(), 3);
    struct Row {
        QString name;
        double plate;
        std::array<double, 5> classes; // unset: -1E+308
    };
    const double u = vb::kUnsetDouble;
    const Row expected[] = {
        // 3.04, 2.03, 5.06 m in classes 1 to 3 with 0.30 + 0.10 m of plate: 10.53 → 10.5.
        {QStringLiteral("10.5m タイプ"), 0.4, {3.0, 2.0, 5.1, u, u}},
        // Classes 1 (1.25 + 0.75) and 2 tie at 2.0: the lower class takes 4.88 → 4.9 less the rest.
        {QStringLiteral("4.9m タイプ"), 0.5, {2.1, 2.0, u, 0.3, u}},
        // Nothing drilled: no class, no correction.
        {QString(), 0.2, {u, u, u, u, u}},
    };
    for (int o = 1; o <= 3; ++o) {
        const CDataAncTyouItem& item = *list.item(static_cast<int16_t>(o));
        const Row& e = expected[o - 1];
        EXPECT_EQ(item.AncName(), e.name) << "row " << o;
        EXPECT_NEAR(item.HanPlateAtusa(), e.plate, 1e-9) << "row " << o;
        double sum = item.HanPlateAtusa();
        for (int k = 1; k <= 5; ++k) {
            const double v = item.SakukouList()->item(k);
            if (vb::isUnset(e.classes[static_cast<size_t>(k - 1)])) {
                EXPECT_TRUE(vb::isUnset(v)) << "row " << o << " class " << k;
                continue;
            }
            EXPECT_NEAR(v, e.classes[static_cast<size_t>(k - 1)], 1e-9) << "row " << o << " class " << k;
            sum += v;
        }
        if (!e.name.isEmpty()) {
            EXPECT_NEAR(sum, vb::Val(e.name), 1e-9) << "row " << o;
        }
    }
}

TEST(HandOver, ReactionBodyKindOfTheQuantityConditions)
{
    const std::pair<int16_t, int16_t> cases[] = {{6, 0}, {12, 1}, {0, 2}, {5, 2}, {7, 2}, {13, 2}};
    for (const auto& [type, expected] : cases) {
        HandOverRig r;
        r.d.AncRecords[1] = resultstest::handOverTendon();
        r.d.HanInput.setHanTypeIndex(type);
        ASSERT_TRUE(MakeSuuryouJyouken(r.d, 1));
        EXPECT_EQ(r.d.SuuryouJyouken->HanryokuType(), expected) << type;
    }
}

TEST(HandOver, QuantityConditionsOfARecordNumberWithoutRecord)
{
    for (int number : {0, -1, 501}) {
        HandOverRig r;
        r.d.SuuryouJyouken = std::make_shared<CDataSuuryouJyouken>();
        r.d.SuuryouJyouken->setKouzaiIndex(9);
        EXPECT_FALSE(MakeSuuryouJyouken(r.d, number)) << number;
        EXPECT_EQ(r.d.SuuryouJyouken->KouzaiIndex(), 9) << number;
    }
}

// ---- "数量計算（アンカー工）" ------------------------------------------------------------------------

TEST(HandOver, QuantityHandOverOfTheTickedPattern)
{
    HandOverRig r;
    r.tick(4); // Td 420, La 7.0
    r.calc->drillInfo->SakukouType = 1;
    r.soilAnswer = -1;
    msg::ScriptedMessages box;
    AncSuuryouList(r.form, r.d, r.hooks);
    EXPECT_TRUE(box.calls().empty());
    EXPECT_EQ(r.soilRows, std::vector<int16_t>{3}); // the anchor rows of the pattern's record
    EXPECT_EQ(r.calc->count("GetDrillInfo"), 1);
    // The conditions come from the search's record of result 4 (its Td 604).
    EXPECT_FLOAT_EQ(r.d.SuuryouJyouken->Td(), 604.0f);
    EXPECT_EQ(r.d.SuuryouJyouken->AnctyouList()->count(), 3);
    EXPECT_EQ(r.toQuantity, 1);
    // The pattern computed again and adopted: the design record is result 4's, and the flag
    // keeps it when the section screen closes.
    EXPECT_EQ(r.drawn, std::vector<int>{4});
    EXPECT_EQ(r.resultOfPattern(r.d.AncInput), 4);
    EXPECT_EQ(r.saiyou[0], -1);
    EXPECT_EQ(r.d.GaisanFlags[0], 0);
}

// Cancelled in the soil classes, the hand-over adopts nothing: the design record, the adoption
// flag and the conditions (the drilling kind of the cost engine not taken) are as they were.
TEST(HandOver, QuantityHandOverCancelledInTheSoilDialog)
{
    HandOverRig r;
    r.tick(0);
    r.d.GaisanFlags[0] = 1;
    r.calc->drillInfo->SakukouType = 1;
    auto q = std::make_shared<CDataSuuryouJyouken>();
    q->setKouzaiIndex(9);
    r.d.SuuryouJyouken = q;
    r.soilAnswer = 0;
    const QByteArray record = r.d.AncInput.fileImage();
    const int16_t drilling = q->Sakukoutype();
    ASSERT_NE(drilling, 1);
    AncSuuryouList(r.form, r.d, r.hooks);
    EXPECT_EQ(r.soilRows.size(), 1u);
    EXPECT_EQ(q->KouzaiIndex(), 9);   // nothing made
    EXPECT_EQ(q->Sakukoutype(), drilling); // the engine's 1 not taken
    EXPECT_EQ(r.toQuantity, 0);
    EXPECT_EQ(r.saiyou[0], 0);
    EXPECT_EQ(r.d.AncInput.fileImage(), record);
    EXPECT_EQ(r.d.GaisanFlags[0], 0);
}

// A pattern without design force or bond length goes no further than its message; where the
// list shows a status text instead of the tendon (result 1, 「配置不可2」) the message gives it
// with its meaning.
TEST(HandOver, PatternsWithoutForceOrBondLengthStopWithTheirMessage)
{
    struct Case {
        const char* name;
        int result;
        Handler run;
        QString message;
    };
    const QString placement = QChar(13) + QStringLiteral("テンドン規格「配置不可2」：指定したのり面範囲内にアンカーを設置できない場合。");
    const Case cases[] = {
        {"quantity, La 0", 1, [](HandOverRig& r) { AncSuuryouList(r.form, r.d, r.hooks); }, NoQuantityMessage() + placement},
        {"quantity, Td 0", 2, [](HandOverRig& r) { AncSuuryouList(r.form, r.d, r.hooks); }, NoQuantityMessage()},
        {"range, Td 0", 2, [](HandOverRig& r) { Hanryokutai(r.form, r.d, r.hooks); }, NoHanryokutaiMessage()},
        {"detailed, La 0", 1, [](HandOverRig& r) { SettingAnchor(r.form, r.d, r.hooks); },
         NoSettingAnchorMessage() + placement},
        {"detailed, Td 0", 2, [](HandOverRig& r) { SettingAnchor(r.form, r.d, r.hooks); }, NoSettingAnchorMessage()},
    };
    for (const Case& c : cases) {
        HandOverRig r;
        r.tick(c.result);
        r.d.GaisanFlags[0] = 1;
        msg::ScriptedMessages box;
        c.run(r);
        ASSERT_EQ(box.calls().size(), 1u) << c.name;
        EXPECT_EQ(box.calls()[0].text, c.message) << c.name;
        EXPECT_EQ(box.calls()[0].icon(), msg::vbInformation) << c.name;
        EXPECT_EQ(box.calls()[0].title, msg::appTitle()) << c.name;
        EXPECT_TRUE(r.drawn.empty()) << c.name;
        EXPECT_TRUE(r.soilRows.empty() && r.hanReptPatterns.empty()) << c.name;
        EXPECT_EQ(r.toQuantity + r.toAnchorSettings, 0) << c.name;
        EXPECT_EQ(r.d.GaisanFlags[0], 0) << c.name;
    }
    EXPECT_EQ(NoHanryokutaiMessage(), QStringLiteral("計算不能なデータのため、[反力体範囲別計算]には進めません｡ "));
}

// ---- "反力体範囲別計算" --------------------------------------------------------------------------

// The range window's amounts are the result list's, per 10 m of slope: the list's anchor,
// reaction-body and maintenance amounts of the pattern shared over its ranges in proportion
// to what the engine priced for each (one anchor of a row times its anchors per 10 m, the
// group's reaction body, one anchor's maintenance times the group's anchors per 10 m).
TEST(HandOver, RangeWindowGetsTheGroupsByRangeWithTheListsAmounts)
{
    HandOverRig r;
    twoGroupsOnRanges2And4(r);
    r.d.CostSettings.setMaintenanceOn(-1);
    r.calc->results[0].AnchorRowCosts = {100, 200, 300};
    r.calc->results[1].HanCost = 5000;
    r.calc->results[1].HanGroupCosts = {1000, 4000};
    r.calc->results[2].MaintCost = 900;
    r.calc->results[2].MaintGroupValues = {100, 250};
    // What the result list holds for the pattern, yen per 10 m.
    KekkaCostRecord& list = r.d.Results.KekkaCostList[0];
    list.setLengthPer10m(120.0);
    list.setAnchorCost(6000);
    list.setBodyCost(5000);
    list.setMaintenanceCost(1100);
    // Range 2 on a ground face rising 10 m over 20 m: its face angle atan(10 / 20) = 26.565° is
    // shown to 0.1°, 26.6, and the attachment angle of the pattern's anchors (α 35°) is
    // 90 − (35 + 26.6) = 28.4.
    r.d.ZahyouXY.at(0, 0) = {0, 100};
    r.d.ZahyouXY.at(0, 1) = {20, 110};
    r.d.ZahyouCount[0] = 2;
    r.d.NorimenRanges[1].BottomIndex = 1;
    r.d.NorimenRanges[1].TopIndex = 2;
    r.d.VPitchMode = 1;
    r.d.VPitchFixed = 2.5;
    r.d.AncInput.setSakukoukeiType(1);
    r.d.AncInput.setSakukoukeiValue(146);
    r.tick(0);
    // The first report of a process: no report data yet.
    r.d.HanReportData.reset();

    Hanryokutai(r.form, r.d, r.hooks);

    EXPECT_EQ(r.drawn, std::vector<int>{0});
    EXPECT_EQ(r.hanReptPatterns, std::vector<int16_t>{1});
    EXPECT_EQ(r.flagInHanRept, 1); // no records collected while the window is open
    EXPECT_EQ(r.d.GaisanFlags[0], 0);
    EXPECT_FALSE(r.d.GaisanCalcObject);
    EXPECT_EQ(r.pointer, (std::vector<bool>{true, false}));
    const hanrept::DetailSource& s = r.hanReptSource;
    // Every row of the cost input has the same anchors per 10 m, so the anchor shares follow
    // the rows' costs: 6000 as 1 : 2 : 3. Maintenance 1100 as 100 · 2 rows : 250 · 1 row, the
    // yen left over to the larger remainder (488.9 → 489, 611.1 → 611).
    const Pavek16::HanGroupRecord& g1 = s.HanGroups[1];
    const Pavek16::HanGroupRecord& g2 = s.HanGroups[3];
    EXPECT_DOUBLE_EQ(g1.Length1(), 1.5);
    EXPECT_EQ(g1.Members, (std::vector<int32_t>{1000, 2000}));
    EXPECT_EQ(g1.ScreenValues(hanrept::kHanCost), 1000);
    EXPECT_EQ(g1.ScreenValues(hanrept::kMaintCost), 489);
    EXPECT_DOUBLE_EQ(g2.Length1(), 2.5);
    EXPECT_EQ(g2.Members, std::vector<int32_t>{3000});
    EXPECT_EQ(g2.ScreenValues(hanrept::kHanCost), 4000);
    EXPECT_EQ(g2.ScreenValues(hanrept::kMaintCost), 611);
    for (size_t e : {0u, 2u, 4u, 5u})
        EXPECT_TRUE(s.HanGroups[e].Members.empty() && s.HanGroups[e].Length1() == 0) << e;
    EXPECT_EQ(s.HanGroupCount, 1100);
    EXPECT_DOUBLE_EQ(s.FaceAngles[1], 26.6);
    EXPECT_NEAR(s.AttachAngles[1], 28.4, 1e-9);
    EXPECT_EQ(s.FaceAngles[3], 0.0); // no range there
    // The search's own groups are not changed.
    EXPECT_TRUE(r.d.Results.CaseHanGroups[0][0].Members.empty());
    // The heading of the reaction-body report names the pattern's anchor, also the first time
    // (its design anchor force is the one the engine designs with, which the engine writes).
    ASSERT_TRUE(r.d.HanReportData);
    const Pavek16::HanReportInfo& info = *r.d.HanReportData;
    EXPECT_EQ(info.AncInfo, r.d.Results.KekkaList[0].captionPrefix());
    EXPECT_EQ(info.TendonSpec, QStringLiteral("4S15.2"));
    EXPECT_EQ(info.Angle, QStringLiteral("35"));
    EXPECT_EQ(info.DrillDiameter, QStringLiteral("146"));
    EXPECT_EQ(info.AncValue, vb::Format(r.d.Results.KekkaList[0].td(), QStringLiteral("0.00")));
}

// A column the result list shows no amount for (the reaction body of a pattern whose status
// is not 0, the maintenance while it is off) is empty in every range; without maintenance
// costs the window's maintenance total is 0.
TEST(HandOver, RangeWindowWithoutMaintenanceAndWithoutAReactionBodyAmount)
{
    HandOverRig r;
    twoGroupsOnRanges2And4(r);
    r.d.CostSettings.setMaintenanceOn(0);
    r.d.Results.CaseHanGroups[0][0].setScreenValues(hanrept::kHanCost, 77);
    r.calc->results[0].AnchorRowCosts = {100, 200, 300};
    r.calc->results[1].HanCost = 5000;
    r.calc->results[1].HanGroupCosts = {1000, 4000};
    r.calc->results[2].MaintGroupValues = {100, 250};
    KekkaCostRecord& list = r.d.Results.KekkaCostList[0];
    list.setLengthPer10m(120.0);
    list.setAnchorCost(600);
    list.setBodyCost(-1);
    list.setMaintenanceCost(-1);
    r.tick(0);
    Hanryokutai(r.form, r.d, r.hooks);
    const hanrept::DetailSource& s = r.hanReptSource;
    EXPECT_EQ(s.HanGroupCount, 0);
    EXPECT_EQ(s.HanGroups[1].Members, (std::vector<int32_t>{100, 200}));
    for (size_t e : {1u, 3u}) {
        EXPECT_EQ(s.HanGroups[e].ScreenValues(hanrept::kHanCost), Ostrel16::kNoAmount) << e;
        EXPECT_EQ(s.HanGroups[e].ScreenValues(hanrept::kMaintCost), Ostrel16::kNoAmount) << e;
    }
    // No anchor length per 10 m: the list shows no anchor cost, nor does the window.
    list.setLengthPer10m(0);
    EXPECT_EQ(ListAmountsOf(r.d, 0).Anchor, -1);
}

// The member position runs over all groups past 255 members, and a position past the end of the
// engine's list counts 0; a group without members gets one element 0.
TEST(HandOver, MemberPositionIsNotBoundedByAByteAndEndsWithTheEngineList)
{
    HandOverRig r;
    GroupRowEntry& rows = r.d.Results.GroupRowTable[0];
    rows.fill(-1);
    rows[0] = 200;
    rows[1] = 100;
    rows[2] = 0;
    Pavek16::HanGroupSet groups;
    groups[0].setGroupCount(3);
    std::vector<int32_t> costs(290);
    int32_t sum = 0;
    for (size_t i = 0; i < costs.size(); ++i) {
        costs[i] = static_cast<int32_t>(i + 1) * 10;
        sum += costs[i];
    }
    for (int p = 1; p <= 300; ++p)
        r.d.GaisanInput.anc(p).AnchorsPer10m = 1;
    r.d.GaisanResult0.AnchorRowCosts = costs;
    // A list amount equal to the engine's sum shares back to each member its own cost.
    ListAmounts totals;
    totals.Anchor = sum;
    FillGroupCosts(r.d, 0, groups, totals);
    ASSERT_EQ(groups[0].Members.size(), 200u);
    ASSERT_EQ(groups[1].Members.size(), 100u);
    EXPECT_EQ(groups[0].Members[199], 2000);
    EXPECT_EQ(groups[1].Members[0], 2010);  // position 201
    EXPECT_EQ(groups[1].Members[55], 2560); // position 256
    EXPECT_EQ(groups[1].Members[89], 2900); // position 290, the last of the list
    EXPECT_EQ(groups[1].Members[90], 0);    // past its end
    EXPECT_EQ(groups[1].Members[99], 0);
    EXPECT_EQ(groups[2].Members, std::vector<int32_t>{0});
}

// The shares add up to the total exactly, the yen left by the whole parts going to the largest
// remainders; a part that cannot be computed has none and the others share the total.
TEST(HandOver, ShareAmountAddsUpToTheTotal)
{
    constexpr int32_t none = Ostrel16::kNoAmount;
    struct Case {
        const char* name;
        int32_t total;
        std::vector<int64_t> weights;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"in proportion", 6000, {100, 200, 300}, {1000, 2000, 3000}},
        {"remainders, larger first", 100, {1, 1, 1}, {34, 33, 33}},
        {"remainders by size", 10, {3, 3, 4}, {3, 3, 4}},
        {"the largest remainder takes the yen", 11, {1, 2, 2}, {2, 5, 4}},
        {"a part that cannot be computed", 900, {-1, 100, 200}, {none, 300, 600}},
        {"no weight: equal shares", 10, {0, 0, 0}, {4, 3, 3}},
        {"no amount", -1, {1, 2}, {none, none}},
        {"nothing computable", 50, {-1}, {none}},
        {"large weights stay exact", 2000000000, {4000000000000LL, 2000000000000LL}, {1333333333, 666666667}},
        {"zero total", 0, {5, 7}, {0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<int32_t> got = ShareAmount(c.total, c.weights);
        EXPECT_EQ(got, c.expected) << c.name;
        if (c.total >= 0) {
            int64_t sum = 0;
            bool any = false;
            for (int32_t v : got)
                if (v != none) {
                    sum += v;
                    any = true;
                }
            if (any) {
                EXPECT_EQ(sum, c.total) << c.name;
            }
        }
    }
}

// A run-time error of the cost engine ends the hand-over with the flag at 0, the pointer back
// and the cost object released.
TEST(HandOver, AnEngineErrorLeavesTheFlagAtZero)
{
    HandOverRig r;
    twoGroupsOnRanges2And4(r);
    r.calc->onCalc = [](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput&) {
        vb::raise(vb::ErrOverflow, QStringLiteral("Calc"));
    };
    r.tick(0);
    EXPECT_THROW(Hanryokutai(r.form, r.d, r.hooks), vb::VbError);
    EXPECT_EQ(r.d.GaisanFlags[0], 0);
    EXPECT_EQ(r.pointer, (std::vector<bool>{true, false}));
    EXPECT_FALSE(r.d.GaisanCalcObject);
    EXPECT_TRUE(r.hanReptPatterns.empty());
}

// ---- the cost detail ---------------------------------------------------------------------------

TEST(HandOver, CostDetailOfEachWorkKind)
{
    using commands::CostWorkKind;
    for (CostWorkKind named : {CostWorkKind::Anchor, CostWorkKind::ReactionBody, CostWorkKind::Maintenance}) {
        const int16_t kind = commands::Number(named);
        HandOverRig r;
        r.tick(2); // no check of the design force here
        r.d.GaisanFlags[0] = 1;
        Gaisan(r.form, r.d, named, r.hooks);
        EXPECT_EQ(r.drawn, std::vector<int>{2}) << kind;
        ASSERT_EQ(r.db->count("Calc"), 1) << kind;
        EXPECT_EQ(r.db->calls.back().workKind, kind);
        EXPECT_FALSE(r.d.AncDBObject) << kind;
        EXPECT_EQ(r.d.GaisanFlags[0], 0) << kind;
        EXPECT_EQ(r.pointer, (std::vector<bool>{true, false}));
    }
}

// ---- "アンカー設定へ（詳細計算）" ----------------------------------------------------------------

TEST(HandOver, DetailedDesignAnsweredNoChangesNothing)
{
    HandOverRig r;
    r.tick(0);
    r.d.AncInput.setVerticalGiven(0);
    msg::ScriptedMessages box;
    box.queue(msg::vbNo);
    SettingAnchor(r.form, r.d, r.hooks);
    ASSERT_EQ(box.calls().size(), 1u);
    EXPECT_EQ(box.calls()[0].text, SettingAnchorQuestion());
    EXPECT_TRUE(box.calls()[0].text.endsWith(QChar(13)));
    EXPECT_EQ(box.calls()[0].buttons(), msg::vbYesNo);
    EXPECT_TRUE(r.drawn.empty());
    EXPECT_TRUE(r.calc->calls.empty());
    EXPECT_EQ(r.d.AncInput.verticalGiven(), 0);
    EXPECT_EQ(r.saiyou[0], 0);
    EXPECT_EQ(r.toAnchorSettings, 0);
}

TEST(HandOver, DetailedDesignAnsweredYesAdoptsThePattern)
{
    HandOverRig r;
    r.tick(4);
    msg::ScriptedMessages box;
    box.queue(msg::vbYes);
    SettingAnchor(r.form, r.d, r.hooks);
    EXPECT_EQ(r.drawn, std::vector<int>{4});
    EXPECT_EQ(r.resultOfPattern(r.d.AncInput), 4);
    EXPECT_EQ(r.d.AncInput.verticalGiven(), -1);
    EXPECT_GE(r.calc->count("Calc"), 2); // the pattern priced
    EXPECT_FALSE(r.d.GaisanCalcObject);
    EXPECT_EQ(r.saiyou[0], -1);
    EXPECT_EQ(r.toAnchorSettings, 1);
    EXPECT_EQ(r.d.GaisanFlags[0], 0);
}

// ---- the anchor engine's report ------------------------------------------------------------------

TEST(HandOver, AnchorReportOfTheSpecificationWithinItsPattern)
{
    struct Case {
        int result;
        int16_t specs;
        commands::EngineReportOutput output;
        int16_t spec;
    };
    using commands::EngineReportOutput;
    const Case cases[] = {{3, 4, EngineReportOutput::Print, 4},
                          {4, 4, EngineReportOutput::Preview, 1},
                          {2, 2, EngineReportOutput::Word, 1},
                          {1, 1, EngineReportOutput::Print, 1}};
    for (const Case& c : cases) {
        HandOverRig r;
        r.d.AncInput.setTendonCount(c.specs);
        r.tick(c.result);
        const QByteArray record = r.d.AncInput.fileImage();
        AnchorReport(r.form, r.d, c.output, r.hooks);
        EXPECT_EQ(r.drawn, std::vector<int>{c.result});
        ASSERT_EQ(r.anc->count("PrintAnchorReport"), 1) << c.result;
        const auto& call = r.anc->calls.back();
        // The report of the pattern's design record; the design's own stays as it was.
        ASSERT_TRUE(call.record);
        EXPECT_EQ(r.resultOfPattern(*call.record), c.result);
        EXPECT_EQ(r.d.AncInput.fileImage(), record) << c.result;
        EXPECT_EQ(call.a, c.spec) << c.result;
        EXPECT_EQ(call.b, commands::Number(c.output)) << c.result;
        EXPECT_EQ(call.c, 101); // the anchor lengths of the drawn case's rows
        EXPECT_EQ(r.d.GaisanFlags[0], 0);
    }
}

// ---- the pattern computed again, priced, then shown -----------------------------------------------

// Each hand-over asks the section screen to show its pattern only once the pattern is computed
// and priced (the engine's report printed), and before the next window opens: what the screen
// draws then cannot reach a figure handed on.
TEST(HandOver, EachHandOverShowsItsPatternOnlyOnceItIsPriced)
{
    struct Seen {
        int shownIndex = -1;
        int pricedBefore = 0;
        int reportsBefore = 0;
        int windowsBefore = 0;
    };
    const struct {
        const char* name;
        std::function<void(HandOverRig&)> run;
        bool priced;
        bool reported;
    } cases[] = {
        {"反力体範囲別計算", [](HandOverRig& r) { Hanryokutai(r.form, r.d, r.hooks); }, true, false},
        {"概算工事費", [](HandOverRig& r) { Gaisan(r.form, r.d, commands::CostWorkKind::Anchor, r.hooks); }, true,
         false},
        {"アンカー設定へ",
         [](HandOverRig& r) {
             msg::ScriptedMessages box;
             box.queue(msg::vbYes);
             SettingAnchor(r.form, r.d, r.hooks);
         },
         true, false},
        {"アンカー報告書",
         [](HandOverRig& r) { AnchorReport(r.form, r.d, commands::EngineReportOutput::Preview, r.hooks); }, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandOverRig r;
        twoGroupsOnRanges2And4(r);
        r.tick(0);
        std::vector<Seen> seen;
        r.hooks.showOnSection = [&r, &seen](int16_t index) {
            seen.push_back({index, r.calc->count("Calc") + r.db->count("Calc"), r.anc->count("PrintAnchorReport"),
                            static_cast<int>(r.hanReptPatterns.size()) + r.toAnchorSettings});
        };
        c.run(r);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].shownIndex, 0);
        if (c.priced) {
            EXPECT_GT(seen[0].pricedBefore, 0);
        }
        if (c.reported) {
            EXPECT_EQ(seen[0].reportsBefore, 1);
        }
        EXPECT_EQ(seen[0].windowsBefore, 0);
    }
}

// A pattern the hand-overs cannot compute again (no anchor engine) is neither priced nor taken
// over by the detailed design: each says so with its message, and nothing is shown or opened.
TEST(HandOver, APatternThatCannotBeComputedIsNeitherPricedNorTakenOver)
{
    {
        HandOverRig r;
        r.d.AncEngine = nullptr;
        r.tick(2);
        int shown = 0;
        r.hooks.showOnSection = [&shown](int16_t) { ++shown; };
        msg::ScriptedMessages box;
        Gaisan(r.form, r.d, commands::CostWorkKind::Anchor, r.hooks);
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].text, NoGaisanMessage());
        EXPECT_EQ(NoGaisanMessage(), QStringLiteral("計算不能なデータのため、[概算工事費]には進めません。"));
        EXPECT_EQ(r.db->count("Calc"), 0);
        EXPECT_FALSE(r.d.AncDBObject);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(r.pointer, (std::vector<bool>{true, false}));
    }
    {
        HandOverRig r;
        r.d.AncEngine = nullptr;
        r.tick(4);
        int shown = 0;
        r.hooks.showOnSection = [&shown](int16_t) { ++shown; };
        msg::ScriptedMessages box;
        box.queue(msg::vbYes);
        SettingAnchor(r.form, r.d, r.hooks);
        ASSERT_EQ(box.calls().size(), 2u);
        EXPECT_EQ(box.calls()[1].text, NoSettingAnchorMessage());
        EXPECT_EQ(r.calc->count("Calc"), 0);
        EXPECT_FALSE(r.d.GaisanCalcObject);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(r.saiyou[0], 0);
        EXPECT_EQ(r.toAnchorSettings, 0);
        EXPECT_EQ(r.d.GaisanFlags[0], 0);
        EXPECT_EQ(r.pointer, (std::vector<bool>{true, false}));
    }
}

// The detailed design of a pattern makes quantity conditions of another design again from the
// pattern (one design, one set of conditions), in an object of their own, and says so: conditions
// of its case that hold another tendon keep the plate, the loss ratio and the counts typed by
// their place; conditions of another case, or of a case not known that hold another tendon, keep
// the plate and the loss ratio and take the counts by anchor length (here none has one: the
// message says where they could not go, and from which case). Conditions of no design, or of the
// pattern's own tendon and case, are left as they were.
TEST(HandOver, DetailedDesignOfAnotherTendonOfTheAdoptedCaseMakesTheQuantitiesAgain)
{
    enum Held { NoDesign, FormerTendon, PatternsTendon };
    enum Of { SameCase, OtherCase, NotKnown, EarthRetaining };
    const struct {
        const char* what;
        Of conditionsCase;  // the case the quantity conditions are of
        bool otherTendon;   // the adoption before is of another tendon
        Held held;          // what the quantity conditions hold
        bool retaken;
    } cases[] = {
        {"the former tendon's quantities", SameCase, true, FormerTendon, true},
        {"quantities of no design", SameCase, true, NoDesign, false},
        {"quantities of the pattern's tendon already", SameCase, true, PatternsTendon, false},
        {"quantities of another case", OtherCase, true, FormerTendon, true},
        {"quantities of another case of the pattern's tendon", OtherCase, true, PatternsTendon, true},
        {"quantities of a case not known", NotKnown, true, FormerTendon, true},
        {"quantities of a case not known of the pattern's tendon", NotKnown, true, PatternsTendon, false},
        // The earth-retaining run's, with a plate and counts typed: asked, いいえ (the default) keeps
        // them, はい replaces them whole.
        {"the earth-retaining run's quantities kept", EarthRetaining, true, PatternsTendon, false},
        {"the earth-retaining run's quantities replaced", EarthRetaining, true, PatternsTendon, true},
        {"the same pattern adopted again over quantities of another tendon", SameCase, false, FormerTendon, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandOverRig r;
        r.tick(4);
        {
            msg::ScriptedMessages first;
            first.queue(msg::vbYes);
            SettingAnchor(r.form, r.d, r.hooks);
        }
        ASSERT_TRUE(r.d.Adopted.recorded());
        const std::array<int16_t, 4> pattern = r.d.Adopted.Tendon;
        std::array<int16_t, 4> former = pattern;
        former[2] = static_cast<int16_t>(pattern[2] + 1);
        if (c.otherTendon)
            r.d.Adopted.Tendon = former;
        r.d.QuantitiesCase = {};
        if (c.conditionsCase != NotKnown)
            r.d.QuantitiesCase = QuantityCase::Of(r.d.AncInput);
        if (c.conditionsCase == OtherCase)
            r.d.QuantitiesCase.Spacing += 0.5f;
        if (c.conditionsCase == EarthRetaining)
            r.d.QuantitiesCase = QuantityCase::OfEarthRetainingRun();
        const AncTendonResult& t = r.d.AncRecords[5];
        auto q = std::make_shared<CDataSuuryouJyouken>();
        q->setKouzaiIndex(c.held == NoDesign ? int16_t(-1) : pattern[0]);
        q->setKouhouIndex(pattern[1]);
        q->setKikakuIndex(c.held == FormerTendon ? former[2] : pattern[2]);
        q->setYobinaIndex(static_cast<int16_t>(t.namePosition() - 1));
        q->setTd(500.0f);
        q->setPlateHaba(300.0);
        q->setLossRitu(3.5f);
        for (int i = 0; i < 3; ++i)
            q->AnctyouList()->AddNew()->setAncHonsuu(static_cast<int16_t>(10 + i));
        r.d.SuuryouJyouken = q;
        const QuantityCase caseBefore = r.d.QuantitiesCase;

        msg::ScriptedMessages box;
        box.queue(msg::vbYes);
        if (c.conditionsCase == EarthRetaining)
            box.queue(c.retaken ? msg::vbYes : msg::vbNo);
        SettingAnchor(r.form, r.d, r.hooks);
        EXPECT_EQ(r.d.Adopted.Tendon, pattern);
        if (c.conditionsCase == EarthRetaining) {
            ASSERT_GE(box.calls().size(), 2u);
            EXPECT_EQ(box.calls()[1].text,
                      msubAnchor::ReplaceRetainingConditionsQuestion({QStringLiteral("プレート"), QStringLiteral("ロス率"),
                                                                      QStringLiteral("本数")},
                                                                     r.d.Results.KekkaMasterList[4].tendonName(), false));
            EXPECT_EQ(box.calls()[1].style, msg::vbYesNo + msg::vbQuestion + msg::vbDefaultButton2);
        }
        EXPECT_EQ(r.toAnchorSettings, 2);
        QString message;
        for (const msg::Request& m : box.calls())
            if (m.text.startsWith(QStringLiteral("数量計算の条件を、選んだテンドン")))
                message = m.text;
        EXPECT_EQ(!message.isEmpty(), c.retaken);
        const CDataSuuryouJyouken& now = *r.d.SuuryouJyouken;
        if (!c.retaken) {
            EXPECT_EQ(&now, q.get());
            EXPECT_FLOAT_EQ(now.Td(), 500.0f);
            EXPECT_EQ(r.d.QuantitiesCase, caseBefore);
            continue;
        }
        EXPECT_TRUE(r.d.QuantitiesCase.heldBy(r.d.AncInput));
        EXPECT_NE(&now, q.get()) << "the conditions were written in place";
        if (c.conditionsCase == EarthRetaining) {
            msubAnchor::TypedTypes replaced;
            replaced.retainingReplaced = true;
            EXPECT_EQ(message, msubAnchor::QuantitiesRetakenMessage(r.d.Results.KekkaMasterList[4].tendonName(), replaced));
            EXPECT_FLOAT_EQ(now.Td(), 604.0f);
            EXPECT_TRUE(vb::isUnset(now.PlateHaba())) << "the earth-retaining plate was kept";
            EXPECT_FLOAT_EQ(now.LossRitu(), CDataSuuryouJyouken().LossRitu());
            EXPECT_FALSE(r.d.GaisanCalcObject);
            continue;
        }
        EXPECT_EQ(q->KikakuIndex(), c.held == FormerTendon ? former[2] : pattern[2]) << "the former object changed";
        EXPECT_FLOAT_EQ(q->Td(), 500.0f) << "the former object changed";
        EXPECT_EQ(now.KouzaiIndex(), pattern[0]);
        EXPECT_EQ(now.KouhouIndex(), pattern[1]);
        EXPECT_EQ(now.KikakuIndex(), pattern[2]);
        EXPECT_FLOAT_EQ(now.Td(), 604.0f); // the search's record of result 4
        EXPECT_DOUBLE_EQ(now.PlateHaba(), 300.0);
        EXPECT_FLOAT_EQ(now.LossRitu(), 3.5f);
        ASSERT_EQ(now.AnctyouList()->count(), 3);
        if (c.conditionsCase == SameCase) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(now.AnctyouList()->item(static_cast<int16_t>(i + 1))->AncHonsuu(), 10 + i);
        } else {
            // By anchor length, which the typed types lack: none carried, and said so with the case.
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(vb::isUnset(now.AnctyouList()->item(static_cast<int16_t>(i + 1))->AncHonsuu()));
            EXPECT_TRUE(message.contains(QStringLiteral("どのタイプにも移せませんでした"))) << message.toStdString();
            EXPECT_TRUE(message.contains(c.conditionsCase == OtherCase
                                             ? QStringLiteral("配置パターンの変更：水平間隔 ")
                                             : QStringLiteral("入力した条件の配置パターンが記録されていないため")))
                << message.toStdString();
        }
        EXPECT_FALSE(r.d.GaisanCalcObject);
    }
}
