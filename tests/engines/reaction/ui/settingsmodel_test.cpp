// The values of the reaction-body settings: record and objects to form and back, and the
// checks with their messages.
#include "engines/reaction/settingsmodel.h"
#include "records/designrecords.h"

#include "hanscreens_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Pavek16;

namespace {

TEST(SettingsModel, LoadAndStoreWriteTheirFields)
{
    HanDesignRecord han = validFrameRecord();
    han.setResultMoment(12.5f); // engine data the screen does not stand for
    HanAuxRecord aux;
    SeinouKeisuu seinou;
    Uragome uragome;

    // Loading turns the record and objects into a form of optional values. The tests change that
    // form without any window and then store it back.
    SettingsForm f = loadSettings(han, aux, seinou, uragome);
    EXPECT_EQ(f.typeCode, HanTypeCode::FrameCastInPlace);
    EXPECT_EQ(f.material, QStringLiteral("コンクリート"));
    EXPECT_EQ(f.designMethod, 1);
    ASSERT_TRUE(f.subgrade.has_value());
    EXPECT_DOUBLE_EQ(*f.subgrade, 3.0);

    // The type comes before the material because chooseType() may replace the material with one
    // the new type allows.
    chooseType(f, HanTypeCode::FrameSprayed);
    EXPECT_EQ(f.material, QStringLiteral("コンクリート")); // a material of the new type too: kept
    f.material = QStringLiteral("モルタル");
    f.subgrade = 4.5;
    f.halfPitchOverhang = true;
    f.stirrupsIgnored = true;
    f.bearingRequired = true;
    f.allowableBearing = 200.0;
    f.allowable[4] = std::nullopt;
    // Storing does not check the form: the emptied allowable[4] is written as it is. The checks
    // are a separate call, validateSettings().
    storeSettings(f, han, aux, seinou, uragome);

    EXPECT_EQ(han.hanTypeIndex(), 1);
    EXPECT_EQ(han.material(), QStringLiteral("モルタル"));
    EXPECT_EQ(han.hanName(), QStringLiteral("吹付のり枠工"));
    EXPECT_EQ(han.designMethod(), 1);
    EXPECT_FLOAT_EQ(han.subgradeReaction(), 4.5f);
    // Not touched in the form, so it must come through loading and storing unchanged.
    EXPECT_FLOAT_EQ(han.beamElasticity(), 2.5f);
    // The yes values differ by field: this one is stored as 1, while the stirrup and bearing flags
    // below are stored as -1.
    EXPECT_EQ(han.halfPitchOverhang(), 1);
    EXPECT_EQ(han.stirrupNote(), -1);
    EXPECT_EQ(han.qaFlag(), -1);
    EXPECT_FLOAT_EQ(han.qa(), 200.0f);
    EXPECT_EQ(han.allowableBond(), vbUnsetSingle()); // an emptied box stores the unset value
    EXPECT_FLOAT_EQ(han.resultMoment(), 12.5f);
}

TEST(SettingsModel, ShapeCodesGoWhereEachProductKeepsThem)
{
    // One row for each product tested. Just one of the two member pointers is set, since a product
    // keeps its shape either in the design record or in the second record.
    struct Case {
        int16_t type;
        int16_t shape;
        int16_t (HanDesignRecord::*field)() const; // the field that keeps the shape, or
        int16_t (HanAuxRecord::*auxField)() const;  // the one of the second record
        const char* name;
    };
    const Case cases[] = {
        {6, 1, &HanDesignRecord::shapeCode6, nullptr, "PC受圧板(セミスクエア)"},
        {7, 2, &HanDesignRecord::shapeCode7, nullptr, "樹脂受圧板(スクエア)"},
        {8, 1, &HanDesignRecord::shapeCode8, nullptr, "鋼製フレーム(WEB型)"},
        {16, 2, &HanDesignRecord::shapeCode16, nullptr, "組立受圧板(セミスクエア)"},
        {18, 0, &HanDesignRecord::shapeCode18, nullptr, "RC台座受圧板(クロス)"},
        {23, 1, nullptr, &HanAuxRecord::shapeCode23, "薄型十字受圧板(セミスクエア)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // New objects for each row, so a shape left in another product's field cannot hide a wrong
        // target.
        HanDesignRecord han = validFrameRecord();
        HanAuxRecord aux;
        SeinouKeisuu seinou;
        Uragome uragome;
        SettingsForm f = loadSettings(han, aux, seinou, uragome);
        // The shape is set after the type, because chooseType() puts in the first shape of the new
        // type when the present one does not fit.
        chooseType(f, c.type);
        f.shapeCode = c.shape;
        storeSettings(f, han, aux, seinou, uragome);
        EXPECT_EQ(han.hanTypeIndex(), c.type);
        // Calls the getter through whichever pointer is set. Type 23 has no field in the design
        // record, so its shape 1 is read from the second record. Shape 0 of type 18 is a real
        // shape; having none is -1.
        EXPECT_EQ(c.field ? (han.*(c.field))() : (aux.*(c.auxField))(), c.shape);
        EXPECT_EQ(han.hanName(), QString::fromUtf8(c.name));
        EXPECT_EQ(han.material(), QString()); // bought products have no material of the design
        // Read back, the same shape is chosen.
        EXPECT_EQ(loadSettings(han, aux, seinou, uragome).shapeCode, c.shape);
    }
}

// A change of type keeps the material and the shape when the new type has them too, and otherwise
// takes that type's own. The steps build on one another, so their order matters.
TEST(SettingsModel, ChangingTypeTakesItsShapeAndMaterial)
{
    SettingsForm f = completeForm();
    f.material = QStringLiteral("モルタル");
    chooseType(f, HanTypeCode::FrameSprayed);
    EXPECT_EQ(f.material, QStringLiteral("モルタル"));
    chooseType(f, HanTypeCode::FlatBlock);
    // Mortar is not a material of the flat block, so the choice falls back to concrete.
    EXPECT_EQ(f.material, QStringLiteral("コンクリート"));
    // -1 stands for a type without shapes. It is no shape of type 16 either, which is why the next
    // change picks shape 1.
    EXPECT_EQ(f.shapeCode, -1);
    chooseType(f, 16);
    EXPECT_EQ(f.material, QString());
    EXPECT_EQ(f.shapeCode, 1); // its first shape
    f.shapeCode = 2;
    chooseType(f, 7);
    EXPECT_EQ(f.shapeCode, 2); // a shape of the new type too: kept
}

TEST(SettingsModel, HiddenValuesOfOtherTypesStayAsTheyWere)
{
    HanDesignRecord han = validFrameRecord();
    // A value the frame itself does not use but which the record carries. It has to survive a
    // change to a type that does not show it.
    han.setUltimateBearing(850.0f);
    HanAuxRecord aux;
    SeinouKeisuu seinou;
    seinou.setDesignStrength(24.0f);
    Uragome uragome;
    uragome.setUseBackfill(-1);

    SettingsForm f = loadSettings(han, aux, seinou, uragome);
    chooseType(f, HanTypeCode::CrossBlock);
    // Empty in the form and not shown for the chosen type, so storing must leave the old 850
    // alone. A shown box that is emptied stores the unset value instead, as the first test checks
    // with the bond stress.
    f.ultimateBearing = std::nullopt; // not shown for blocks
    f.seinou.designStrength = std::nullopt;
    storeSettings(f, han, aux, seinou, uragome);

    EXPECT_FLOAT_EQ(han.ultimateBearing(), 850.0f);
    EXPECT_FLOAT_EQ(seinou.DesignStrength(), 24.0f);
    EXPECT_EQ(han.halfPitchOverhang(), 0); // blocks have no beam values to ask for
    // Unlike the hidden numbers, this switch is cleared. Were the -1 kept, the block would still
    // count as having backfill.
    EXPECT_EQ(uragome.UseBackfill(), 0);  // backfill belongs to the pressure plates
}

TEST(SettingsModel, SafetyFactorsAndCoefficientsRoundTrip)
{
    // Each cell of the form is one property and index of GammaKeisuu.
    SeinouKeisuu s;
    GammaKeisuu& g = *s.GammaKeisuu();
    GammaForm all;
    // Gives each cell a value of its own, 1.06 for cell 6 and 1.10 for cell 10, so two swapped
    // cells cannot go unnoticed.
    for (int c = 0; c < GammaForm::kCells; ++c)
        all.value[static_cast<size_t>(c)] = 1.0 + c / 100.0;
    storeGamma(all, g);
    // The getters are read while this table is built, so it must stand after storeGamma(). Cells
    // and properties do not run in parallel: Gamma6 takes cells 10, 11, 6, 7 and 14 as its indexes
    // 1 to 5.
    const struct {
        int cell;
        float value;
    } expected[] = {{0, g.Gamma1(1)}, {1, g.Gamma1(2)}, {2, g.Gamma2(1)}, {3, g.Gamma2(2)}, {4, g.Gamma3(1)},
                    {5, g.Gamma3(2)}, {6, g.Gamma6(3)}, {7, g.Gamma6(4)}, {8, g.Gamma4(1)}, {9, g.Gamma4(2)},
                    {10, g.Gamma6(1)}, {11, g.Gamma6(2)}, {12, g.Gamma5(1)}, {13, g.Gamma5(2)}, {14, g.Gamma6(5)}};
    for (const auto& e : expected)
        EXPECT_FLOAT_EQ(e.value, 1.0f + e.cell / 100.0f) << e.cell;

    // Puts the default factors back, which the following lines expect to load.
    g.Reset();
    GammaForm gf = loadGamma(g);
    // The factors are floats. 1.3 as a float differs from the double 1.3 by about 5e-8, too much
    // for EXPECT_DOUBLE_EQ, hence the tolerance.
    EXPECT_NEAR(*gf.value[0], 1.3, 1e-6); // γc ultimate
    EXPECT_NEAR(*gf.value[5], 1.3, 1e-6); // γb of the concrete shear
    EXPECT_NEAR(*gf.value[12], 1.1, 1e-6); // γi ultimate
    // An empty cell must be stored as the unset value, not as 0, which the checks would treat as a
    // number that is too small.
    gf.value[14].reset();
    storeGamma(gf, g);
    EXPECT_EQ(g.Gamma6(5), vbUnsetSingle());

    s.setCrackWidthFactorType(3);
    s.setCrackWidthFactorValue(0.0045f);
    s.setSeinouText2(QStringLiteral("SD345"));
    SeinouForm sf = loadSeinou(s);
    EXPECT_EQ(sf.crackWidthFactorType, 3);
    EXPECT_EQ(sf.text2, QStringLiteral("SD345"));
    s.setCrackWidthFactorType(0);
    EXPECT_EQ(loadSeinou(s).crackWidthFactorType, 0); // 0 is a type of its own
    // In the form -1 means that no type is chosen. It is stored as -32768, the lowest 16-bit
    // value, so that it cannot be mistaken for type 0.
    sf.crackWidthFactorType = -1;
    storeSeinou(sf, s);
    EXPECT_EQ(s.CrackWidthFactorType(), -32768);
    // sf was loaded while the factor was 0.0045, and storing writes it back even though no type is
    // chosen.
    EXPECT_FLOAT_EQ(s.CrackWidthFactorValue(), 0.0045f);
}

TEST(SettingsModel, BackfillValuesRoundTrip)
{
    Uragome u;
    // A new object loads as unused and with no thickness class chosen, the state of a record
    // without backfill.
    UragomeForm f = loadUragome(u);
    EXPECT_FALSE(f.use);
    EXPECT_EQ(f.thicknessClass, -1);
    f.use = true;
    f.thicknessClass = 3;
    f.headOffsetOn = true;
    f.headOffsetGiven = true;
    f.headOffsetMm = 120;
    storeUragome(f, u);
    EXPECT_EQ(u.UseBackfill(), -1);
    // The choice of entering the thickness directly was left off, so the class counts and the
    // empty thickness is stored as -32768.
    EXPECT_EQ(u.BackfillThicknessDirect(), 0);
    EXPECT_EQ(u.BackfillThicknessClass(), 3);
    EXPECT_EQ(u.BackfillThickness(), -32768);
    // The two switches are stored separately: -1 here for the offset being on, and -1 in the next
    // value for its height being entered, which is the 120 after them.
    EXPECT_EQ(u.BackfillValue6(), -1);
    EXPECT_EQ(u.BackfillValue7(), -1);
    EXPECT_EQ(u.BackfillValue8(), 120);
    EXPECT_EQ(u.BackfillList1()->Count(), Uragome::kEntriesInUse); // the lists are left alone
    // Turns a class index into its thickness. The last index tested with one is 7, giving 70;
    // index 8 has none and gives 0.
    EXPECT_EQ(backfillClassThickness(0), 5);
    EXPECT_EQ(backfillClassThickness(7), 70);
    EXPECT_EQ(backfillClassThickness(8), 0);
}

// One row of the check table. The change spoils a complete form in one respect. For a row without
// a message the field is not compared, so Type only fills the place.
struct CheckCase {
    const char* what;
    std::function<void(SettingsForm&)> change;
    const char* message; // nullptr: passes
    SettingsField field;
};

TEST(SettingsModel, ChecksReportTheFirstMissingValue)
{
    // Rows that empty two values fix which one is reported: subgrade before elasticity, allowable
    // stress 1 before 5. Among the safety factors the order is not that of the cells: with cells 0
    // and 2 both empty, the message is about cell 2.
    const CheckCase cases[] = {
        {"complete frame", [](SettingsForm&) {}, nullptr, SettingsField::Type},
        {"no type", [](SettingsForm& f) { f.typeCode = 9; }, "反力体の種類が選択されていません。選択して下さい。",
         SettingsField::Type},
        {"no subgrade", [](SettingsForm& f) { f.subgrade.reset(); f.beamElasticity.reset(); },
         "地盤反力係数が入力されていません。入力して下さい。", SettingsField::Subgrade},
        {"zero elasticity", [](SettingsForm& f) { f.beamElasticity = 0.0; },
         "梁の弾力係数は0より大きい値を入力して下さい。", SettingsField::BeamElasticity},
        {"blocks need no beam values",
         [](SettingsForm& f) { chooseType(f, HanTypeCode::CrossBlock); f.subgrade.reset(); }, nullptr,
         SettingsField::Type},
        {"qa asked for", [](SettingsForm& f) { f.bearingRequired = true; f.allowableBearing.reset(); },
         "地盤の許容支持力が入力されていません。入力して下さい。", SettingsField::AllowableBearing},
        {"qa not asked for", [](SettingsForm& f) { f.bearingRequired = false; f.allowableBearing.reset(); }, nullptr,
         SettingsField::Type},
        {"RC plate needs qu", [](SettingsForm& f) { chooseType(f, HanTypeCode::RcPlate); f.ultimateBearing.reset(); },
         "地盤の限界支持力が入力されていません。入力して下さい。", SettingsField::UltimateBearing},
        {"allowable stress", [](SettingsForm& f) { f.allowable[1].reset(); f.allowable[5].reset(); },
         "許容圧縮応力度が入力されていません。入力して下さい。", SettingsField::Allowable1},
        {"flat block needs punching", [](SettingsForm& f) { chooseType(f, HanTypeCode::FlatBlock); f.allowable[3].reset(); },
         "許容押抜きせん断応力度が入力されていません。入力して下さい。", SettingsField::Allowable3},
        {"cross block does not", [](SettingsForm& f) { chooseType(f, HanTypeCode::CrossBlock); f.allowable[3].reset(); },
         nullptr, SettingsField::Type},
        {"products need only their shape",
         [](SettingsForm& f) { chooseType(f, 7); f.subgrade.reset(); f.allowable = {}; }, nullptr, SettingsField::Type},
        {"product without shape", [](SettingsForm& f) { chooseType(f, 7); f.shapeCode = -1; },
         "反力体の形状が選択されていません。選択して下さい。", SettingsField::Shape},
        {"limit state: first factor", [](SettingsForm& f) { f.designMethod = 0; f.gamma.value[2].reset(); f.gamma.value[0].reset(); },
         "安全係数（材料係数 γs（鋼材）終局限界）が入力されていません。入力して下さい。", SettingsField::Gamma},
        {"limit state: γc of the serviceability state may stay empty",
         [](SettingsForm& f) { f.designMethod = 0; f.gamma.value[1].reset(); }, nullptr, SettingsField::Type},
        {"limit state: the permanent share", [](SettingsForm& f) { f.designMethod = 0; f.gamma.value[14] = 0.0; },
         "安全係数（永続作用の割合 κ）は0より大きい値を入力して下さい。", SettingsField::Gamma},
        {"limit state: allowable stresses not needed",
         [](SettingsForm& f) { f.designMethod = 0; f.allowable = {}; }, nullptr, SettingsField::Type},
        {"limit state: strength names the material",
         [](SettingsForm& f) {
             chooseType(f, HanTypeCode::FrameSprayed);
             // The message begins with the material of the form, so mortar is chosen here to tell
             // it from a fixed text about concrete.
             f.material = QStringLiteral("モルタル");
             f.designMethod = 0;
             f.seinou.designStrength.reset();
         },
         "モルタルの設計基準強度（圧縮強度の特性値）が入力されていません。入力して下さい。",
         SettingsField::DesignStrength},
        {"limit state: crack width type 0", [](SettingsForm& f) { f.designMethod = 0; f.seinou.crackWidthFactorType = 0; },
         nullptr, SettingsField::Type},
        {"limit state: crack width type", [](SettingsForm& f) { f.designMethod = 0; f.seinou.crackWidthFactorType = -1; },
         "許容ひび割れ幅の係数タイプが選択されていません。選択して下さい。", SettingsField::CrackWidthFactorType},
        {"limit state: given crack width factor",
         [](SettingsForm& f) { f.designMethod = 0; f.seinou.crackWidthFactorType = 3; },
         "許容ひび割れ幅の係数値が入力されていません。入力して下さい。", SettingsField::CrackWidthFactorValue},
        {"limit state is for frames only",
         [](SettingsForm& f) { chooseType(f, HanTypeCode::ContinuousPlate); f.designMethod = 0; f.allowable[0].reset(); },
         "設計基準強度が入力されていません。入力して下さい。", SettingsField::Allowable0},
        {"backfill thickness given",
         [](SettingsForm& f) { chooseType(f, 7); f.uragome.use = true; f.uragome.thicknessDirect = true; },
         "裏込め工の厚さが入力されていません。入力して下さい。", SettingsField::BackfillThickness},
        {"backfill thickness class",
         [](SettingsForm& f) { chooseType(f, 7); f.uragome.use = true; f.uragome.thicknessClass = -1; },
         "裏込め工の厚さが選択されていません。選択して下さい。", SettingsField::BackfillThicknessClass},
        {"head offset given",
         [](SettingsForm& f) {
             chooseType(f, 7);
             f.uragome.use = true;
             // Gives the thickness a valid class, so that the check gets past it and reaches the
             // head offset.
             f.uragome.thicknessClass = 2;
             f.uragome.headOffsetOn = true;
             f.uragome.headOffsetGiven = true;
         },
         "アンカー頭部の嵩上げ高さが入力されていません。入力して下さい。", SettingsField::BackfillHeadOffset},
        {"backfill not used", [](SettingsForm& f) { chooseType(f, 7); f.uragome.use = false; f.uragome.thicknessClass = -1; },
         nullptr, SettingsField::Type},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a complete form, so its message can only come from its own change.
        SettingsForm f = completeForm();
        c.change(f);
        const auto issue = validateSettings(f);
        if (!c.message) {
            // The message is read only if there is an issue, as an empty optional must not be
            // dereferenced.
            EXPECT_FALSE(issue.has_value()) << (issue ? issue->message.toStdString() : std::string());
            continue;
        }
        // Fatal, because the next lines dereference the issue. It ends the whole test, and the
        // trace above names the row where it stopped.
        ASSERT_TRUE(issue.has_value());
        EXPECT_EQ(issue->message, QString::fromUtf8(c.message));
        EXPECT_EQ(issue->field, c.field);
    }
}

} // namespace
