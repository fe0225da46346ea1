// HanDesignRecord: its field table against the fixture, its variants, the reaction-body
// type codes and where each product keeps its shape code.
#include "recordfixtures.h"
#include "recordtest.h"

#include "records/designrecords.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <set>

using namespace recordfixtures;
using namespace recordtest;
using testsupport::errorOf;

namespace {

#define TF_RECORD HanDesignRecord
const std::vector<Probe> kHanDesignProbes = {
#include "probes_begin.h"
#include "records/handesignrecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD

// The places of the fields as the engines see them.
const std::vector<Expected> kHanDesignExpected = {
    {"SiteName", 0},
    {"SurveyLineName", 4},
    {"Remarks", 8},
    {"HanTypeIndex", 24},
    {"Material", 28},
    {"DesignMethod", 32},
    {"HanName", 36},
    {"ShapeCode6", 40},
    {"ProductOption6", 42},
    {"ShapeCode7", 44},
    {"ProductOption7", 48},
    {"ShapeCode8", 50},
    {"ShapeCode11", 52},
    {"AnchorLimit", 56, 2, 4},
    {"HalfPitchOverhang", 64},
    {"StirrupNote", 68},
    {"SubgradeReaction", 96},
    {"BeamElasticity", 100},
    {"KasouhariType", 104},
    {"Qa", 108},
    {"QaFlag", 112},
    {"AllowableStress", 136, 6, 4},
    {"DesignStrength", 136},
    {"AllowableCompression", 140},
    {"AllowableShear", 144},
    {"AllowablePunchingShear", 148},
    {"AllowableBond", 152},
    {"AllowableTension", 156},
    {"Td", 204},
    {"Geometry", 220, 5, 4, 2, 20},
    {"RebarTable", 264, 6, 4, 2, 24},
    {"GroupValue", 312, 5, 4},
    {"GroupFlag", 332},
    {"TekkinLength", 334},
    {"SectionValues", 336, 2, 4, 2, 8},
    {"CalcCount", 354},
    {"TakenSpans", 356},
    {"TakenTendonValue", 368},
    {"ClearedValueA", 360},
    {"ClearedValueB", 364},
    {"ClearedValueC", 400},
    {"LargeDrill", 406},
    {"UltimateBearing", 416},
    {"EngineVariant", 428, 16, 16},
    {"RcPlateSide", 740},
    {"RcPlateThickness", 744},
    {"BasePlateSide", 748},
    {"BasePlateThickness", 752},
    {"RcPlateBars", 756},
    {"WaleTd", 760},
    {"WaleSpacing", 768},
    {"WaleInclination", 780},
    {"WaleTdVertical", 1204},
    {"WaleTdHorizontal", 1212},
    {"WalePlateSide", 1216},
    {"WaleDrillDiameter", 1220},
    {"WaleAllowBending", 1180},
    {"WaleAllowShear", 1184},
    {"WaleMoment", 1160},
    {"WaleShear", 1164},
    {"WaleSigma", 1168},
    {"WaleSection", 1172},
    {"WaleResult", 1174},
    {"WaleTau", 1176},
    {"WaleLoadUsed", 1188},
    {"ResultItemKind", 824, 20, 12},
    {"ResultItemDemand", 828, 20, 12},
    {"ResultItemLimit", 832, 20, 12},
    {"ResultMoment", 1064},
    {"ResultShear", 1068},
    {"ResultPressure", 1072},
    {"ResultBeta", 1076},
    {"ResultShare", 1080},
    {"ResultWidth", 1084},
    {"KasouhariLimit", 1088},
    {"ResultItemCount", 1090},
    {"ResultDeflection", 1092},
    {"ResultTd", 1096},
    {"ResultCode", 1100},
    {"ShapeCode12", 1252},
    {"ShapeCode13", 1254},
    {"ShapeCode14", 1256},
    {"ShapeCode15", 1258},
    {"ShapeCode16", 1260},
    {"Type17Choice1", 1264},
    {"Type17Options1", 1268, 3, 4},
    {"Type17Choice2", 1280},
    {"Type17Options2", 1284, 3, 4},
    {"Type17Code", 1296},
    {"ShapeCode17", 1298},
    {"ShapeCode18", 1300},
    {"ShapeCode19", 1302},
    {"ReactionBodyOption", 1304},
    {"HanOption", 1306},
    {"TypeSubCode", 26},
    {"OverhangDetail", 66},
    {"EngineValueA", 116},
    {"EngineValueB", 120},
    {"EngineValueC", 124},
    {"EngineValueD", 376},
    {"EngineStress", 420, 2, 4},
    {"EngineLength", 712, 5, 4},
    {"ScaledValue", 788, 2, 4},
    {"EngineSwitch", 798},
    {"EngineLimit", 816},
    {"EnginePercent", 1146},
    {"EngineCount", 1156},
};


} // namespace

TEST(HanDesignRecord, FieldsLieWhereTheEnginesReadThem)
{
    const HanDesignRecord fromFile = readFixture<HanDesignRecord>("han");
    checkRecordFields<HanDesignRecord>(kHanDesignProbes, kHanDesignExpected, &fromFile);
}

TEST(HanDesignRecord, VariantsAndTables)
{
    const HanDesignRecord r = readFixture<HanDesignRecord>("han");
    const QJsonArray vars = expected("han").value("variants").toArray();
    ASSERT_EQ(vars.size(), 16);
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(r.engineVariant(k), variantFromJson(vars.at(k - 1).toObject())) << k;
    // One variant of every type code is in the fixture.
    std::set<int16_t> types;
    for (int k = 1; k <= 16; ++k)
        types.insert(r.engineVariant(k).type);
    EXPECT_EQ(types, (std::set<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 17}));
    EXPECT_EQ(r.engineTypeNumber(), r.hanTypeIndex() + 1);

    HanDesignRecord w;
    EXPECT_EQ(errorOf([&] { w.engineVariant(0); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.setEngineVariant(17, vb::Variant()); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.rebarTable(7, 1); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.rebarTable(1, 3); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.rebarTable(0, 1); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.geometry(6, 1); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.resultItemKind(20); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.dbl(392); }), 0); // the 8 bytes of unknown kind at 392 are stored
    // Tables are stored column by column.
    w.setRebarTable(2, 1, 5.0f);
    EXPECT_EQ(w.sng(264 + 4), 5.0f);
    w.setRebarTable(1, 2, 6.0f);
    EXPECT_EQ(w.sng(264 + 24), 6.0f);
    w.setGeometry(1, 2, 7.0f);
    EXPECT_EQ(w.sng(220 + 20), 7.0f);
}

TEST(HanDesignRecord, UnknownVariantTypeCodeIsRefused)
{
    HanDesignRecord r;
    vb::BinaryFile f(fixture(QStringLiteral("han_badvariant.img")));
    EXPECT_EQ(errorOf([&] { r.read(f); }), vb::ErrTypeMismatch);
    EXPECT_EQ(f.pos(), 0);
    EXPECT_EQ(r, HanDesignRecord());
}

TEST(HanType, TheTwoNumberingsDifferByOne)
{
    const struct {
        int16_t code;
        int16_t engine;
    } cases[] = {{HanTypeCode::FrameCastInPlace, 1}, {HanTypeCode::ContinuousPlate, 5}, {HanTypeCode::RcPlate, 6},
                 {HanTypeCode::FirstProduct, 7}, {22, 23}, {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(hanEngineType(c.code), c.engine) << c.code;
        EXPECT_EQ(hanTypeCode(c.engine), c.code) << c.code;
    }
    HanDesignRecord r;
    r.setHanTypeIndex(HanTypeCode::CrossBlock);
    EXPECT_EQ(r.engineTypeNumber(), 4);
}

// Each bought product keeps its shape code in one field; the others have one shape.
TEST(HanType, ShapeCodesOfTheProducts)
{
    const struct {
        int16_t type;
        int32_t offset; // in the design record, or
        int32_t auxOffset; // in the second record
    } cases[] = {{6, 40, -1},   {7, 44, -1},   {8, 50, -1},   {11, 52, -1}, {12, 1252, -1}, {14, 1256, -1},
                 {15, 1258, -1}, {16, 1260, -1}, {18, 1300, -1}, {22, -1, 70}, {23, -1, 72}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        HanDesignRecord r;
        HanAuxRecord aux;
        ASSERT_TRUE(hasProductShape(c.type));
        setProductShapeCode(r, aux, c.type, 2);
        EXPECT_EQ(c.offset >= 0 ? r.i16(c.offset) : aux.i16(c.auxOffset), 2);
        EXPECT_EQ(productShapeCode(r, aux, c.type), 2);
        HanDesignRecord blankR;
        HanAuxRecord blankAux;
        if (c.offset >= 0)
            blankR.setI16(c.offset, 2);
        else
            blankAux.setI16(c.auxOffset, 2);
        EXPECT_EQ(r, blankR); // nothing else written
        EXPECT_EQ(aux, blankAux);
    }
    for (int16_t type : {0, 5, 9, 10, 13, 17, 19, 20, 21, 24}) {
        HanDesignRecord r;
        HanAuxRecord aux;
        EXPECT_FALSE(hasProductShape(type)) << type;
        EXPECT_EQ(productShapeCode(r, aux, type), -1) << type;
        setProductShapeCode(r, aux, type, 1);
        EXPECT_EQ(r, HanDesignRecord()) << type;
        EXPECT_EQ(aux, HanAuxRecord()) << type;
    }
}
