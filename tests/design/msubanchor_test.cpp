// The quantity conditions built from a design result, the slope-range copy and the text fields
// of the project file (msubAnchor).
#include "design/bas_gaisan.h"
#include "design/msubanchor.h"
#include "engines/anchor/anccalc.h"
#include "engines/anchor/tendonmaster.h"
#include "engines/cost/gaisancalc.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "shell/costpreparation.h"
#include "shell/programstate.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using testsupport::u8;

// A tendon record as the anchor engine leaves it after a design: steel 1, method 1, standard
// 0, the fourth nominal name; Td 111 kN (+32) and 222 kN (+36) with the second chosen.
AncTendonResult designResult()
{
    AncTendonResult r;
    r.setSteelCode(1);
    r.setMethodCode(1);
    r.setStandardCode(0);
    r.setNamePosition(4);
    r.setBondLength(6.5f);
    r.setTd(0, 111.0f);
    r.setTd(1, 222.0f);
    r.setTdChoice(1);
    r.setDrillDiameter(135);
    r.setSurplusLength(1500.0f);
    r.setExtensionKits(2);
    r.setCoreClosureLength(1.5f);
    r.setWedgeRestraintLength(0.25f);
    return r;
}

struct MSubAnchorRig {
    Design d;
    MSubAnchorRig()
    {
        d.SuuryouJyouken = std::make_shared<CDataSuuryouJyouken>();
        InitIndexTable(d.SuuryouDoshitsu);
        d.CostSettings.setDrillingKind(0);
        d.CostSettings.setAssemblyKind(1);
        d.CostSettings.setAnchorageMethod(1);
        d.CostSettings.setPedestalOn(-1);
        d.AncInput.setRestraintSetting(1);
        d.HanInput.setHanTypeIndex(6);
        d.RsiHoleType = 0;
    }
    Ostrel16::GaisanAncRow& row(int i) { return d.GaisanInput.anc(i); }
    CDataSuuryouJyouken& q() { return *d.SuuryouJyouken; }
};

TEST(QuantityFromDesign, FieldsComeFromTheRecordAndTheProjectSettings)
{
    MSubAnchorRig rig;
    const CDataSuuryouJyouken* before = rig.d.SuuryouJyouken.get();
    rig.q().AnctyouList()->AddNew()->setAncName(QStringLiteral("old"));
    rig.q().setLossRitu(9.0f);
    rig.q().setIsAshiba(0);

    msubAnchor::SetSuuryouJyouken(rig.d, designResult(), 0);

    CDataSuuryouJyouken& q = rig.q();
    EXPECT_EQ(rig.d.SuuryouJyouken.get(), before); // reset in place, not replaced
    EXPECT_EQ(q.AnctyouList()->count(), 0);
    EXPECT_FLOAT_EQ(q.LossRitu(), 2.2f);            // back to its value on creation
    EXPECT_EQ(q.IsAshiba(), -1);
    EXPECT_EQ(q.KouzaiIndex(), 1);
    EXPECT_EQ(q.KouhouIndex(), 1);
    EXPECT_EQ(q.KikakuIndex(), 0);
    EXPECT_EQ(q.YobinaIndex(), 3);
    EXPECT_FLOAT_EQ(q.Td(), 222.0f);
    EXPECT_DOUBLE_EQ(q.yotyou(), 1.5);
    EXPECT_DOUBLE_EQ(q.La(), 6.5);
    EXPECT_DOUBLE_EQ(q.fai(), 135.0);
    EXPECT_TRUE(vb::isUnset(q.PlateHaba()));
    EXPECT_TRUE(vb::isUnset(q.PlateAtusa()));
    EXPECT_EQ(q.SEEEKousoku(), 1);
    EXPECT_EQ(q.SSLExtention(), 2);
    EXPECT_DOUBLE_EQ(q.SSLHeisoutyou(), 1.5);
    EXPECT_EQ(q.BousyokuType(), 0); // strand, method 1: simple protection
    EXPECT_EQ(q.KumitateType(), 1);
    EXPECT_EQ(q.TeityakuMethodType(), 1);
    EXPECT_EQ(q.IsDaiza(), 0); // pedestals used
    EXPECT_EQ(q.RSITyuunyuuType(), 0);
    EXPECT_DOUBLE_EQ(q.KusabiKousokugutyou(), 0.25);
    EXPECT_EQ(q.HanryokuType(), 0);
    EXPECT_EQ(q.Sakukoutype(), 0);

    rig.d.CostSettings.setPedestalOn(0);
    msubAnchor::SetSuuryouJyouken(rig.d, designResult(), 0);
    EXPECT_EQ(q.IsDaiza(), 1);
}

// The design load is the Td element that the record's choice byte names.
TEST(QuantityFromDesign, TdIsTheElementTheChoiceByteNames)
{
    for (uint8_t choice : {uint8_t(0), uint8_t(1)}) {
        MSubAnchorRig rig;
        AncTendonResult r = designResult();
        r.setTdChoice(choice);
        msubAnchor::SetSuuryouJyouken(rig.d, r, 0);
        EXPECT_FLOAT_EQ(rig.q().Td(), choice == 0 ? 111.0f : 222.0f) << int(choice);
    }
}

TEST(QuantityFromDesign, ADesignWithoutConditionsGetsARecord)
{
    MSubAnchorRig rig;
    rig.d.SuuryouJyouken.reset();
    msubAnchor::SetSuuryouJyouken(rig.d, designResult(), 0);
    ASSERT_TRUE(rig.d.SuuryouJyouken);
    EXPECT_FLOAT_EQ(rig.d.SuuryouJyouken->Td(), 222.0f);
}

// One anchor type per cost row: the drilling lengths summed into the classes of their soils,
// the head length and the undrilled ground as thickness, the name from the anchor length, and
// the drilling method raised by hard ground.
TEST(QuantityFromDesign, AnchorTypesFromTheCostRows)
{
    constexpr double U = vb::kUnsetDouble;
    struct Case {
        const char* what;
        int16_t steel;
        int16_t count;
        std::function<void(MSubAnchorRig&)> setup;
        int types;
        // of the first anchor type, when there is one
        const char* name;
        double thickness;
        std::array<double, 5> classes;
        int16_t method;
    };
    const Case cases[] = {
        {"no rows", 1, 0, [](MSubAnchorRig&) {}, 0, "", 0, {U, U, U, U, U}, 0},
        {"all lengths zero", 1, 1, [](MSubAnchorRig& r) { r.row(1).HeadLength = 0.5f; }, 1, "", 0.5, {U, U, U, U, U}, 0},
        {"soils 2 and 3 share class 1", 1, 1,
         [](MSubAnchorRig& r) {
             r.row(1).HeadLength = 0.5f;
             r.row(1).DrillLengths[2] = 3.25f;
             r.row(1).DrillLengths[3] = 1.25f;
         },
         1, "5.0m タイプ", 0.5, {4.5, U, U, U, U}, 0},
        {"steel 4 in cobbles drills with a casing", 4, 1, [](MSubAnchorRig& r) { r.row(1).DrillLengths[7] = 2.0f; }, 1,
         "2.0m タイプ", 0, {U, U, 2.0, U, U}, 1},
        {"other steel in cobbles keeps the settings' method", 1, 1, [](MSubAnchorRig& r) { r.row(1).DrillLengths[7] = 2.0f; }, 1,
         "2.0m タイプ", 0, {U, U, 2.0, U, U}, 0},
        {"soft rock drills with a casing", 1, 1, [](MSubAnchorRig& r) { r.row(1).DrillLengths[8] = 1.5f; }, 1, "1.5m タイプ", 0,
         {U, U, U, 1.5, U}, 1},
        {"undrilled ground adds to the thickness", 1, 1,
         [](MSubAnchorRig& r) {
             r.row(1).HeadLength = 0.5f;
             r.row(1).DrillLengths[1] = 1.25f;
             r.row(1).DrillLengths[2] = 4.0f;
         },
         // 0.5 + 1.25 = 1.75 → 1.8; 5.75 → 5.8; the class 5.8 − 1.8 = 4.0.
         1, "5.8m タイプ", 1.8, {4.0, U, U, U, U}, 0},
        {"three classes close on the largest", 1, 1,
         [](MSubAnchorRig& r) {
             // The sample's result 3: 4.939 m of gravel, 7.643 m of soft rock, 0.618 m of hard
             // rock under 0.3 m; 13.500 → 13.5, the soft rock 13.5 − (0.3 + 4.9 + 0.6) = 7.7.
             r.row(1).HeadLength = 0.3f;
             r.row(1).DrillLengths[4] = 4.939f;
             r.row(1).DrillLengths[8] = 7.643f;
             r.row(1).DrillLengths[9] = 0.618f;
         },
         1, "13.5m タイプ", 0.3, {U, 4.9, U, 7.7, 0.6}, 1},
        {"the engineer's classes", 1, 1,
         [](MSubAnchorRig& r) {
             r.d.SuuryouDoshitsu[8] = 5;
             r.row(1).DrillLengths[8] = 3.0f;
             r.row(1).DrillLengths[10] = 2.0f;
         },
         1, "5.0m タイプ", 0, {U, U, U, U, 5.0}, 1},
        {"a hard second row raises the method", 1, 2,
         [](MSubAnchorRig& r) {
             r.row(1).DrillLengths[2] = 3.0f;
             r.row(2).DrillLengths[9] = 1.0f;
         },
         2, "3.0m タイプ", 0, {3.0, U, U, U, U}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MSubAnchorRig rig;
        c.setup(rig);
        AncTendonResult r = designResult();
        r.setSteelCode(c.steel);
        msubAnchor::SetSuuryouJyouken(rig.d, r, c.count);
        const CDataAncTyouList& list = *rig.q().AnctyouList();
        ASSERT_EQ(list.count(), c.types);
        EXPECT_EQ(rig.q().Sakukoutype(), c.method);
        if (c.types == 0)
            continue;
        const CDataAncTyouItem& t = *list.item(1);
        EXPECT_EQ(t.AncName(), u8(c.name));
        EXPECT_NEAR(t.HanPlateAtusa(), c.thickness, 1e-9);
        EXPECT_EQ(t.AncHonsuu(), vb::kUnsetInt);
        for (int k = 1; k <= 5; ++k) {
            const double want = c.classes[static_cast<size_t>(k - 1)];
            const double got = t.SakukouList()->item(k);
            if (vb::isUnset(want)) {
                EXPECT_TRUE(vb::isUnset(got)) << "class " << k << ": " << got;
            } else {
                EXPECT_NEAR(got, want, 1e-6) << "class " << k;
            }
        }
    }
}

// The shell's cost preparation builds the quantity conditions of the single calculation.
TEST(QuantityFromDesign, TheShellsCostPreparationBuildsThem)
{
    MSubAnchorRig rig;
    rig.row(1).DrillLengths[2] = 4.0f;
    shell::ProgramState state;
    shell::DesignCostPreparation prep(rig.d, state);
    AncTendonResult r = designResult();
    prep.SetSuuryouJyouken(r, 1);
    ASSERT_EQ(rig.q().AnctyouList()->count(), 1);
    EXPECT_EQ(rig.q().AnctyouList()->item(1)->AncName(), u8("4.0m タイプ"));
    EXPECT_FLOAT_EQ(rig.q().Td(), 222.0f);
}

TEST(QuantityFromDesign, ReactionBodyKindOfTheProductIndex)
{
    const struct {
        int16_t product;
        int16_t kind;
    } cases[] = {{6, 0}, {12, 1}, {0, 2}, {4, 2}, {5, 2}, {7, 2}};
    for (const auto& c : cases) {
        MSubAnchorRig rig;
        rig.d.HanInput.setHanTypeIndex(c.product);
        msubAnchor::SetSuuryouJyouken(rig.d, designResult(), 0);
        EXPECT_EQ(rig.q().HanryokuType(), c.kind) << c.product;
    }
}

// The working slope ranges take the committed ranges 0 to 9 (range 10 and the limits stay).
TEST(QuantityFromDesign, CopyNorimenSetTakesTheCommittedRanges)
{
    Design d;
    for (size_t i = 0; i < d.NorimenRanges.size(); ++i) {
        NorimenRange& c = d.NorimenRanges[i];
        c.TopIndex = static_cast<int16_t>(i + 1);
        c.BottomIndex = static_cast<int16_t>(i + 5);
        c.HaitiValue = {9.0, 1.0, 2.0, 3.0, 4.0};
        c.Memo = QStringLiteral("範囲%1").arg(i);
        c.MaxAnc = 7;
    }
    msubAnchor::CopyNorimenSet(d);
    for (size_t i = 0; i < 10; ++i) {
        const NorimenRange& w = d.NorimenRangesWork[i];
        EXPECT_EQ(w.TopIndex, static_cast<int16_t>(i + 1));
        EXPECT_EQ(w.BottomIndex, static_cast<int16_t>(i + 5));
        EXPECT_EQ(w.HaitiValue[0], 0.0);
        EXPECT_EQ(w.HaitiValue[4], 4.0);
        EXPECT_EQ(w.Memo, QStringLiteral("範囲%1").arg(i));
        EXPECT_EQ(w.MaxAnc, 0);
    }
    EXPECT_EQ(d.NorimenRangesWork[10].TopIndex, 0);
}

// The text fields in the bytes of tests/fixtures/gen_lenstr.py: "～①" and an empty text.
TEST(QuantityFromDesign, LengthPrefixedTextFields)
{
    const QByteArray expected = testsupport::fixture(QStringLiteral("design/lenstr_fields.bin"));
    const QString text = u8("～①");
    EXPECT_EQ(testsupport::written([&](int16_t f) {
                  msubAnchor::PutLenStr(f, text);
                  msubAnchor::PutLenStr(f, QString());
              }),
              expected);
    EXPECT_EQ(testsupport::written([](int16_t f) { msubAnchor::PutLenStr(f, QString()); }), QByteArray(2, '\0'));
    QString first, second;
    const qint64 used = testsupport::readFrom(expected, [&](int16_t f) {
        first = msubAnchor::GetLenStr(f);
        second = msubAnchor::GetLenStr(f);
    });
    EXPECT_EQ(first, text);
    EXPECT_EQ(second, QString());
    EXPECT_EQ(used, expected.size());
    // A field whose bytes are not all there.
    testsupport::expectError([&] { testsupport::readFrom(expected.left(5), [](int16_t f) { msubAnchor::GetLenStr(f); }); },
                             62);
}

// The wedge tip length reaches the cost row (+168) in metres from the engine's record, as a
// quantity preparation computes it from the tendon master's millimetres.
TEST(QuantityFromDesign, WedgeTipLengthOfTheCostRowIsInMetres)
{
    constexpr float kMasterMm = 200.0f; // TD_Kusabi_SentanLen
    auto master = std::make_shared<Ostrel16::MemoryTendonMaster>();
    Ostrel16::TendonSeries s;
    s.group = 1;
    s.method = 19;
    s.type = 0;
    s.kindName = QStringLiteral("PC鋼より線");
    s.standardName = QStringLiteral("標準");
    Ostrel16::TendonRow t;
    t.name = QStringLiteral("4S15.2");
    t.number = 0;
    t.drillDiameter = 115;
    t.extraLength = 1200;
    t.wedgeTipLength = kMasterMm;
    s.tendons.push_back(t);
    master->add(s);
    Ostrel16::AncCalc engine;
    engine.SetMaster(master);

    Ostrel16::CostRequestRecord request;
    request.Text1 = t.name;
    request.Text2 = s.kindName;
    request.Text3 = s.standardName;
    request.Double1 = 12.0;
    request.Double2 = 6.0;
    request.Double3 = 6.0;
    request.Double4 = 2.0;
    request.Double5 = 300.0;
    int16_t flagA = 0, value = 0, flagB = 0;
    engine.CheckCostRequest(request, flagA, value, flagB);
    ASSERT_EQ(flagA, 0);
    ASSERT_EQ(flagB, 0);
    AncTendonResult r;
    engine.MakeCostTendonRecord(flagA, value, flagB, request, r);

    Design d;
    Ostrel16::GaisanAncRow row;
    bas_Gaisan::SetAncGaisanRow(d, r, row, false);
    EXPECT_FLOAT_EQ(row.TendonValueE, kMasterMm / 1000.0f);
}

// One anchor type of the conditions: its thickness and a drilling length in class 1, its count
// (unset -32768) and remark; its name as the hand-overs give it.
void addAnchorType(CDataSuuryouJyouken& q, double plate, double drilled, int16_t count, const QString& bikou = {})
{
    const auto item = q.AnctyouList()->AddNew();
    item->setHanPlateAtusa(plate);
    item->SetSakukouList(drilled, 1);
    item->setAncName(vb::Format(item->AnchorTyou(), QStringLiteral("0.0")) + QStringLiteral("m タイプ"));
    item->setAncHonsuu(count);
    item->setBikou(bikou);
}

// What the engineer typed for the anchor types goes with the design's types made again: by
// place while the number of types is the same; else by the anchor length, and what could not be
// carried is named, typed types without a type of their length and the design's types without a
// typed one (named only when the engineer had typed any count or remark).
TEST(QuantityFromDesign, TypedCountsAndRemarksGoToTheTypesOfTheirLength)
{
    using Lengths = std::vector<double>;
    struct Typed {
        double length;
        int16_t count;
        const char* bikou;
    };
    const struct {
        const char* what;
        std::vector<Typed> typed;
        Lengths made;
        std::vector<int16_t> counts;       // the made types' counts afterwards
        std::vector<const char*> bikous;   // their remarks
        bool byLength;
        QStringList notCarried, withoutCount;
        bool samePattern = true;
    } cases[] = {
        {"as many types: by place, whatever their lengths", {{9.5, 5, "A"}, {10.5, 7, ""}}, {9.0, 11.0},
         {5, 7}, {"A", ""}, false, {}, {}},
        {"one type deleted by the engineer", {{9.5, 5, ""}, {11.5, 5, "AA"}}, {9.5, 10.5, 11.5},
         {5, -32768, 5}, {"", "", "AA"}, true, {}, {u8("10.5m タイプ")}},
        {"no type of the typed one's length", {{9.5, 5, ""}, {12.0, 5, "AA"}}, {9.5, 10.5, 11.5},
         {5, -32768, -32768}, {"", "", ""}, true, {u8("12.0m タイプ（本数 5、備考 AA）")},
         {u8("10.5m タイプ"), u8("11.5m タイプ")}},
        {"nothing typed: nothing to name", {{9.5, -32768, ""}}, {9.5, 10.5}, {-32768, -32768}, {"", ""}, false, {}, {}},
        {"two typed types of one length go to two types", {{9.5, 2, ""}, {9.5, 3, ""}, {10.0, 1, ""}},
         {9.5, 9.5}, {2, 3}, {"", ""}, true, {u8("10.0m タイプ（本数 1）")}, {}},
        // Another pattern (another spacing): as many types, yet by length.
        {"another pattern, as many types: by length", {{9.5, 5, "A"}, {10.5, 7, ""}}, {10.5, 11.0},
         {7, -32768}, {"", ""}, true, {u8("9.5m タイプ（本数 5、備考 A）")}, {u8("11.0m タイプ")}, false},
        {"another pattern of the same lengths: all kept", {{9.5, 5, "A"}, {10.5, 7, ""}}, {9.5, 10.5},
         {5, 7}, {"A", ""}, true, {}, {}, false},
        {"another pattern, nothing typed for the types", {{9.5, -32768, ""}}, {10.0}, {-32768}, {""}, false, {}, {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDataSuuryouJyouken typed;
        typed.setPlateHaba(210.0);
        typed.setPlateAtusa(28.0);
        typed.setLossRitu(7.5f);
        typed.setIsIsetu(-1);
        typed.setIsetu(2.5f);
        for (const Typed& t : c.typed)
            addAnchorType(typed, 0.3, t.length - 0.3, t.count, u8(t.bikou));
        CDataSuuryouJyouken made;
        for (const double length : c.made)
            addAnchorType(made, 0.3, length - 0.3, vb::kUnsetInt);
        const msubAnchor::TypedTypes kept = msubAnchor::KeepTypedQuantities(typed, made, c.samePattern);
        EXPECT_EQ(made.PlateHaba(), 210.0);
        EXPECT_EQ(made.PlateAtusa(), 28.0);
        EXPECT_EQ(made.LossRitu(), 7.5f);
        EXPECT_EQ(made.IsIsetu(), -1);
        EXPECT_EQ(made.Isetu(), 2.5f);
        ASSERT_EQ(made.AnctyouList()->count(), static_cast<int>(c.made.size()));
        for (int i = 1; i <= made.AnctyouList()->count(); ++i) {
            EXPECT_EQ(made.AnctyouList()->item(i)->AncHonsuu(), c.counts[static_cast<size_t>(i - 1)]) << i;
            EXPECT_EQ(made.AnctyouList()->item(i)->Bikou(), u8(c.bikous[static_cast<size_t>(i - 1)])) << i;
        }
        EXPECT_EQ(kept.byLength, c.byLength);
        EXPECT_EQ(kept.otherPattern, c.byLength && !c.samePattern);
        EXPECT_EQ(kept.notCarried, c.notCarried);
        EXPECT_EQ(kept.withoutCount, c.withoutCount);
    }
}

// The message of conditions made again says truly what was kept: the former words while every
// type kept its count and remark by place; else that they went by length, and what did not.
TEST(QuantityFromDesign, TheRetakeMessageNamesWhatWasNotKept)
{
    const QString first = u8("数量計算の条件を、選んだテンドン（2S12.7）の設計で作り直しました。");
    EXPECT_EQ(msubAnchor::QuantitiesRetakenMessage(u8("2S12.7")),
              first + QChar(13)
                  + u8("プレート、ロス率、移設・足場、防食、出力の設定と、アンカータイプの本数・備考は入力したままです。"));
    msubAnchor::TypedTypes types;
    types.byLength = true;
    types.carried = 1;
    types.withoutCount << u8("10.5m タイプ");
    types.notCarried << u8("12.0m タイプ（本数 5、備考 AA）");
    const QString text = msubAnchor::QuantitiesRetakenMessage(u8("2S12.7"), types);
    EXPECT_TRUE(text.startsWith(first));
    EXPECT_FALSE(text.contains(u8("本数・備考は入力したままです")));
    EXPECT_TRUE(text.contains(u8("同じ長さのタイプがなく、移せなかったもの：12.0m タイプ（本数 5、備考 AA）")));
    EXPECT_TRUE(text.contains(u8("入力した条件になく、本数・備考が空のタイプ：10.5m タイプ")));
    EXPECT_TRUE(text.contains(u8("アンカータイプの数が変わったため、本数・備考はアンカー長の同じタイプに移しました。")));
    // Another pattern: the reason the types went by length is the pattern.
    types.otherPattern = true;
    const QString other = msubAnchor::QuantitiesRetakenMessage(u8("2S12.7"), types);
    EXPECT_TRUE(other.contains(u8("プレート、ロス率、移設・足場、防食、出力の設定は入力したままです。")));
    EXPECT_TRUE(other.contains(u8("配置パターンが変わったため、本数・備考はアンカー長の同じタイプに移しました。")));
    EXPECT_FALSE(other.contains(u8("アンカータイプの数が変わったため")));
}

// Every sentence of the message is true: counts said to have moved only when some did; the case
// that changed named, or said not to be known; told to check whenever the counts went to the types
// of another case, even when every one of them found its type.
TEST(QuantityFromDesign, TheRetakeMessageSaysTrulyWhereTheCountsWent)
{
    const QString moved = u8("本数・備考はアンカー長の同じタイプに移しました。");
    const QString check = u8("数量計算の条件で確かめてください。");
    struct Case {
        const char* what;
        int carried;
        QStringList notCarried, withoutCount;
        bool otherPattern, unknown;
        const char* change;
        std::vector<const char*> says, never;
    } cases[] = {
        {"another case, no length the same: nothing moved", 0,
         {u8("10.5m タイプ（本数 11、備考 AA）"), u8("4.9m タイプ（本数 13）"), u8("3.1m タイプ（本数 17）")},
         {u8("11.3m タイプ"), u8("5.2m タイプ"), u8("3.4m タイプ")}, true, false, "水平間隔 3.00 m → 2.50 m",
         {"配置パターンが変わったため、本数・備考はアンカー長の同じタイプがなく、どのタイプにも移せませんでした。",
          "同じ長さのタイプがなく、移せなかったもの：10.5m タイプ（本数 11、備考 AA）、4.9m タイプ（本数 13）、3.1m タイプ（本数 17）",
          "配置パターンの変更：水平間隔 3.00 m → 2.50 m"},
         {"移しました"}},
        {"another case, every count found its length", 3, {}, {}, true, false, "水平間隔 3.00 m → 2.50 m",
         {"配置パターンが変わったため、本数・備考はアンカー長の同じタイプに移しました。",
          "配置パターンの変更：水平間隔 3.00 m → 2.50 m（入力した本数は変更前の配置パターンのものです）",
          "数量計算の条件で確かめてください。"},
         {"移せなかったもの", "本数・備考が空のタイプ", "本数・備考は入力したままです"}},
        {"a case not recorded", 2, {}, {u8("6.0m タイプ")}, true, true, "",
         {"入力した条件の配置パターンが記録されていないため、本数・備考はアンカー長の同じタイプに移しました。"},
         {"配置パターンが変わった", "配置パターンの変更"}},
        {"rows and inclination changed", 1, {}, {}, true, false, "段数 3 → 4、傾角 20.0° → 15.0～25.0°",
         {"配置パターンの変更：段数 3 → 4、傾角 20.0° → 15.0～25.0°"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msubAnchor::TypedTypes types;
        types.byLength = true;
        types.carried = c.carried;
        types.notCarried = c.notCarried;
        types.withoutCount = c.withoutCount;
        types.otherPattern = c.otherPattern;
        types.patternUnknown = c.unknown;
        types.patternChange = u8(c.change);
        EXPECT_TRUE(types.told());
        const QString text = msubAnchor::QuantitiesRetakenMessage(u8("1S15.2"), types);
        for (const char* said : c.says)
            EXPECT_TRUE(text.contains(u8(said))) << said << "\n" << text.toStdString();
        for (const char* not_ : c.never)
            EXPECT_FALSE(text.contains(u8(not_))) << not_ << "\n" << text.toStdString();
        EXPECT_TRUE(text.endsWith(check)) << text.toStdString();
        EXPECT_EQ(text.contains(moved), c.carried > 0);
    }
    // By place on the same case: nothing to tell before the window.
    EXPECT_FALSE(msubAnchor::TypedTypes{}.told());
}

// What the earth-retaining hand-over would erase is named as the window names it; conditions as
// a design makes them hold nothing typed.
TEST(QuantityFromDesign, TheTypedConditionsAreNamed)
{
    CDataSuuryouJyouken fresh;
    addAnchorType(fresh, 0.3, 9.0, vb::kUnsetInt);
    EXPECT_TRUE(msubAnchor::TypedConditionsOf(fresh).isEmpty());
    struct Case {
        const char* what;
        std::function<void(CDataSuuryouJyouken&)> type;
        QStringList named;
    } cases[] = {
        {"the plate", [](CDataSuuryouJyouken& q) { q.setPlateAtusa(28.0); }, {u8("プレート")}},
        {"the loss ratio", [](CDataSuuryouJyouken& q) { q.setLossRitu(7.5f); }, {u8("ロス率")}},
        {"the moves and scaffolding", [](CDataSuuryouJyouken& q) { q.setIsetu(2.5f); q.setAshiba(40.0f); },
         {u8("移設"), u8("足場")}},
        {"a count and a remark", [](CDataSuuryouJyouken& q) {
             q.AnctyouList()->item(1)->setAncHonsuu(11);
             q.AnctyouList()->item(1)->setBikou(u8("AA"));
         }, {u8("本数"), u8("備考")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDataSuuryouJyouken q;
        q.Copy(fresh);
        c.type(q);
        EXPECT_EQ(msubAnchor::TypedConditionsOf(q), c.named);
    }
    const QString question = msubAnchor::ReplaceTypedConditionsQuestion({u8("プレート"), u8("本数")});
    EXPECT_TRUE(question.startsWith(u8("数量計算の条件には、入力したプレート・本数があります。")));
    EXPECT_TRUE(question.contains(u8("置き換えますか？")));
}

} // namespace

namespace {

// The same rows drilling `soil`, for tendon `r`: the method of the quantity conditions made from
// them, and the method the cost engine's drilling information gives the rows.
std::pair<int16_t, int16_t> methodsOfRows(const AncTendonResult& r, int soil, uint8_t settings)
{
    MSubAnchorRig rig;
    rig.d.CostSettings.setDrillingKind(settings);
    Ostrel16::GaisanAncRow& row = rig.row(1);
    row = {};
    bas_Gaisan::SetKouzaiCode(row, r);
    row.HeadLength = 0.3f;
    row.DrillLengths[2] = 4.0f;
    row.DrillLengths[static_cast<size_t>(soil)] = 2.5f;
    msubAnchor::SetSuuryouJyouken(rig.d, r, 1);
    return {rig.q().Sakukoutype(), Ostrel16::DrillingMethodOfRows(rig.d.CostSettings, 1, rig.d.GaisanInput)};
}

} // namespace

// One drilling method for one pattern whichever road made its conditions: for every tendon the
// cost tables know (steel, method and standard), rows drilling each soil from 粘性土 to 硬岩 give
// the quantity conditions the method the cost engine's drilling information gives the same rows,
// with each method of the cost settings; double tube from 軟岩 on (from 玉石 on for steel 4).
TEST(QuantityFromDesign, TheConditionsAndTheCostEngineDrillEveryTendonOneWay)
{
    int tendons = 0;
    for (int16_t steel = 1; steel <= 5; ++steel)
        for (int16_t method = 1; method <= 20; ++method)
            for (int16_t standard = 0; standard <= 3; ++standard) {
                AncTendonResult r = designResult();
                r.setSteelCode(steel);
                r.setMethodCode(method);
                r.setStandardCode(standard);
                Ostrel16::GaisanAncRow probe{};
                bas_Gaisan::SetKouzaiCode(probe, r);
                if (probe.SteelCode < 0)
                    continue; // no tendon of the cost tables
                ++tendons;
                for (int soil = 2; soil <= 10; ++soil)
                    for (const uint8_t settings : {uint8_t(0), uint8_t(1)}) {
                        const auto [conditions, engine] = methodsOfRows(r, soil, settings);
                        const int hard = steel == 4 ? 7 : 8;
                        EXPECT_EQ(conditions, engine) << steel << "/" << method << "/" << standard << " soil " << soil;
                        EXPECT_EQ(conditions, soil >= hard || settings == 1 ? 1 : 0)
                            << steel << "/" << method << "/" << standard << " soil " << soil;
                    }
            }
    EXPECT_GE(tendons, 30);
}
