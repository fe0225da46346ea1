#include "records/designrecords.h"
#include "platform/vbnum.h"

#include "testsupport.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

using testsupport::errorOf;

namespace {

const testsupport::FixtureFolder fixture("records");

QJsonObject expected(const char* key)
{
    static const QJsonObject all = QJsonDocument::fromJson(fixture(QStringLiteral("records.json"))).object();
    return all.value(QLatin1String(key)).toObject();
}

// The file image (".img") or the memory image (".mem") of the record `key`.
QByteArray image(const char* key) { return fixture(QLatin1String(key) + QStringLiteral(".img")); }
QByteArray memoryImage(const char* key) { return fixture(QLatin1String(key) + QStringLiteral(".mem")); }

template <class R> R readFixture(const char* key)
{
    R r;
    vb::BinaryFile f(image(key));
    r.read(f);
    EXPECT_TRUE(f.atEnd()) << key;
    return r;
}

// Every file image cut short raises 62 and leaves the record as it was.
template <class R> void expectEveryTruncationRaises62(const char* key)
{
    const QByteArray img = image(key);
    R r;
    for (qsizetype n = 0; n < img.size(); ++n) {
        vb::BinaryFile f(img.left(n));
        ASSERT_EQ(errorOf([&] { r.read(f); }), vb::ErrInputPastEnd) << "length " << n;
        ASSERT_EQ(r, R()) << "length " << n;
    }
}

// Decodes a value of the given kind at `offset` of a memory image.
double valueAt(const QByteArray& mem, int32_t offset, char kind)
{
    auto take = [&](auto v) {
        std::memcpy(&v, mem.constData() + offset, sizeof v);
        return static_cast<double>(v);
    };
    switch (kind) {
    case 'b': return take(uint8_t{});
    case 'h': return take(int16_t{});
    case 'l': return take(int32_t{});
    case 'f': return take(float{});
    default: return take(double{});
    }
}

int32_t widthOf(char kind)
{
    switch (kind) {
    case 'b': return 1;
    case 'h': return 2;
    case 'l':
    case 'f': return 4;
    default: return 8;
    }
}

double newValueFor(char kind)
{
    switch (kind) {
    case 'b': return 7;
    case 'h': return -1234;
    case 'l': return 987654;
    case 'f': return 3.5;
    default: return -7.25;
    }
}

template <class R> struct NumberField {
    const char* name;
    int32_t offset;
    char kind; // b byte, h 16-bit, l 32-bit, f single, d double
    std::function<double(const R&)> get;
    std::function<void(R&, double)> set;
};

template <class R> struct TextField {
    const char* name;
    int32_t offset;
    std::function<QString(const R&)> get;
    std::function<void(R&, const QString&)> set;
};

#define NUM(label, off, kind, getExpr, setExpr)                                                            \
    {label, off, kind, [](const R& r) -> double { return getExpr; }, [](R& r, double v) { setExpr; }}
#define TXT(label, off, getExpr, setExpr)                                                                  \
    {label, off, [](const R& r) -> QString { return getExpr; }, [](R& r, const QString& v) { setExpr; }}

// Every named accessor reads the fixture's value at its offset, and its setter writes there
// and nowhere else.
template <class R>
void checkNumberFields(const char* key, const std::vector<NumberField<R>>& fields)
{
    const QByteArray mem = memoryImage(key);
    const R fromFile = readFixture<R>(key);
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.get(fromFile), valueAt(mem, f.offset, f.kind));
        R r = fromFile;
        const double v = newValueFor(f.kind);
        f.set(r, v);
        EXPECT_EQ(valueAt(r.bytes(), f.offset, f.kind), v);
        EXPECT_EQ(f.get(r), v);
        QByteArray rest = r.bytes();
        QByteArray restBefore = fromFile.bytes();
        rest.remove(f.offset, widthOf(f.kind));
        restBefore.remove(f.offset, widthOf(f.kind));
        EXPECT_EQ(rest, restBefore);
    }
}

template <class R> void checkTextFields(const char* key, const std::vector<TextField<R>>& fields)
{
    const R fromFile = readFixture<R>(key);
    QHash<int, QString> texts;
    for (const QJsonValue& t : expected(key).value("texts").toArray())
        texts.insert(t.toObject().value("offset").toInt(), t.toObject().value("text").toString());
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(texts.contains(f.offset));
        EXPECT_EQ(f.get(fromFile), texts.value(f.offset));
        R r = fromFile;
        f.set(r, QStringLiteral("新しい値"));
        EXPECT_EQ(r.text(f.offset), QStringLiteral("新しい値"));
        EXPECT_EQ(r.bytes(), fromFile.bytes());
    }
}

vb::Variant variantFromJson(const QJsonObject& o)
{
    vb::Variant v;
    v.type = static_cast<int16_t>(o.value("type").toInt());
    const QJsonValue x = o.value("value");
    switch (v.type) {
    case vb::vbInteger:
    case vb::vbLong:
    case vb::vbBoolean:
    case vb::vbByte:
    case vb::vbCurrency: v.integer = static_cast<int64_t>(x.toDouble()); break;
    case vb::vbSingle:
    case vb::vbDouble:
    case vb::vbDate: v.real = x.toDouble(); break;
    case vb::vbString: v.text = x.toString(); break;
    default: break;
    }
    return v;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The engine records against the fixtures.

template <class R> struct EngineTraits;
template <> struct EngineTraits<AncDesignRecord> {
    static constexpr const char* key = "anc";
    static constexpr int32_t memory = 3224, used = 3224, image = 2626, texts = 69, variants = 0;
};
template <> struct EngineTraits<HanDesignRecord> {
    static constexpr const char* key = "han";
    static constexpr int32_t memory = 1308, used = 1308, image = 974, texts = 10, variants = 16;
};
template <> struct EngineTraits<HanAuxRecord> {
    static constexpr const char* key = "hanaux";
    static constexpr int32_t memory = 76, used = 74, image = 72, texts = 0, variants = 0;
};
template <> struct EngineTraits<GaisanSettings> {
    static constexpr const char* key = "gaisan";
    static constexpr int32_t memory = 120, used = 118, image = 97, texts = 3, variants = 0;
};
template <> struct EngineTraits<SaveEnvRecord> {
    static constexpr const char* key = "saveenv";
    static constexpr int32_t memory = 20, used = 20, image = 0, texts = 5, variants = 0;
};

template <class R> class EngineRecord : public ::testing::Test {};
using EngineTypes = ::testing::Types<AncDesignRecord, HanDesignRecord, HanAuxRecord, GaisanSettings, SaveEnvRecord>;
TYPED_TEST_SUITE(EngineRecord, EngineTypes);

TYPED_TEST(EngineRecord, SizesOfMemoryAndImage)
{
    using T = EngineTraits<TypeParam>;
    const rec::RecordLayout& l = TypeParam::recordLayout();
    EXPECT_EQ(l.memorySize(), T::memory);
    EXPECT_EQ(l.usedSize(), T::used);
    EXPECT_EQ(l.imageBytes(), T::image);
    EXPECT_EQ(l.textCount(), T::texts);
    EXPECT_EQ(l.variantCount(), T::variants);
    const QJsonObject e = expected(T::key);
    EXPECT_EQ(l.imageBytes(), e.value("imageBytes").toInt());
    EXPECT_EQ(l.memorySize(), e.value("memorySize").toInt());
    EXPECT_EQ(TypeParam().bytes().size(), T::memory);
}

TYPED_TEST(EngineRecord, ReadPutsEachByteAndTextAtItsMemoryPosition)
{
    using T = EngineTraits<TypeParam>;
    const TypeParam r = readFixture<TypeParam>(T::key);
    EXPECT_EQ(r.bytes(), memoryImage(T::key));
    const QJsonObject e = expected(T::key);
    for (const QJsonValue& t : e.value("texts").toArray())
        EXPECT_EQ(r.text(t.toObject().value("offset").toInt()), t.toObject().value("text").toString());
    for (const QJsonValue& v : e.value("variants").toArray())
        EXPECT_EQ(r.variant(v.toObject().value("offset").toInt()), variantFromJson(v.toObject()));
    // The named values by kind at their offsets.
    for (const QJsonValue& o : e.value("overlays").toArray()) {
        const QJsonObject x = o.toObject();
        const int32_t off = x.value("offset").toInt();
        const QString kind = x.value("kind").toString();
        const double want = x.value("value").toDouble();
        if (kind == "u8")
            EXPECT_EQ(r.u8(off), want) << off;
        else if (kind == "i16")
            EXPECT_EQ(r.i16(off), want) << off;
        else if (kind == "i32")
            EXPECT_EQ(r.i32(off), want) << off;
        else if (kind == "f32")
            EXPECT_EQ(r.sng(off), static_cast<float>(want)) << off;
        else
            EXPECT_EQ(r.dbl(off), want) << off;
    }
}

TYPED_TEST(EngineRecord, WriteGivesTheFixtureAndRoundTripsByteIdentical)
{
    using T = EngineTraits<TypeParam>;
    const QByteArray img = image(T::key);
    const TypeParam r = readFixture<TypeParam>(T::key);
    vb::BinaryFile out;
    r.write(out);
    EXPECT_EQ(out.bytes(), img);

    TypeParam again;
    out.seek(0);
    again.read(out);
    EXPECT_EQ(again, r);
    EXPECT_EQ(again.fileImage(), img);
}

TYPED_TEST(EngineRecord, EveryTruncationRaises62)
{
    expectEveryTruncationRaises62<TypeParam>(EngineTraits<TypeParam>::key);
}

TYPED_TEST(EngineRecord, AllTextsEmptyStillWritesTheFullFixedSize)
{
    using T = EngineTraits<TypeParam>;
    const QByteArray image = TypeParam().fileImage();
    // Each empty text is a count of 0, each empty variant its type code 0.
    EXPECT_EQ(image.size(), T::image + 2 * T::texts + 2 * T::variants);
    EXPECT_EQ(image, QByteArray(image.size(), '\0'));
}

TYPED_TEST(EngineRecord, WholeRecordCopiesAreIndependent)
{
    using T = EngineTraits<TypeParam>;
    const TypeParam original = readFixture<TypeParam>(T::key);
    TypeParam copy;
    copy = original;
    EXPECT_EQ(copy, original);
    TypeParam second(copy);
    const rec::RecordLayout& l = TypeParam::recordLayout();
    if (l.textCount() > 0)
        copy.setText(l.textOffsets().back(), QStringLiteral("写し"));
    if (l.variantCount() > 0)
        copy.setVariant(l.variantOffsets().front(), vb::Variant::fromDouble(1.0));
    for (const auto& it : l.items()) {
        if (it.kind == rec::Member::Kind::Run) {
            copy.setU8(it.offset, static_cast<uint8_t>(copy.u8(it.offset) + 1));
            break;
        }
    }
    EXPECT_EQ(original, readFixture<TypeParam>(T::key));
    EXPECT_EQ(second, original);
    EXPECT_FALSE(copy == original);
}

// ---------------------------------------------------------------------------------------------

TEST(AncDesignRecord, NamedNumberFields)
{
    using R = AncDesignRecord;
    checkNumberFields<R>("anc", {
        NUM("designKind", 12, 'b', r.designKind(), r.setDesignKind(v)),
        NUM("designStandard", 13, 'b', r.designStandard(), r.setDesignStandard(v)),
        NUM("prGravity", 16, 'f', r.prGravity(), r.setPrGravity(v)),
        NUM("prSI", 20, 'f', r.prSI(), r.setPrSI(v)),
        NUM("requiredForce(0)", 16, 'f', r.requiredForce(0), r.setRequiredForce(0, v)),
        NUM("requiredForce(1)", 20, 'f', r.requiredForce(1), r.setRequiredForce(1, v)),
        NUM("requiredForce(2) is SI", 20, 'f', r.requiredForce(2), r.setRequiredForce(2, v)),
        NUM("slipGradient", 24, 'f', r.slipGradient(), r.setSlipGradient(v)),
        NUM("horizontalSpacing", 28, 'f', r.horizontalSpacing(), r.setHorizontalSpacing(v)),
        NUM("rows", 32, 'h', r.rows(), r.setRows(v)),
        NUM("inclination", 36, 'f', r.inclination(), r.setInclination(v)),
        NUM("inclinationEnd", 40, 'f', r.inclinationEnd(), r.setInclinationEnd(v)),
        NUM("inclinationPitch", 44, 'f', r.inclinationPitch(), r.setInclinationPitch(v)),
        NUM("drillOption", 48, 'h', r.drillOption(), r.setDrillOption(v)),
        NUM("fixedDrillDiameter", 50, 'h', r.fixedDrillDiameter(), r.setFixedDrillDiameter(v)),
        NUM("tdGiven", 52, 'h', r.tdGiven(), r.setTdGiven(v)),
        NUM("td", 56, 'f', r.td(), r.setTd(v)),
        NUM("tdLimitFlag", 60, 'h', r.tdLimitFlag(), r.setTdLimitFlag(v)),
        NUM("tdLimit", 64, 'f', r.tdLimit(), r.setTdLimit(v)),
        NUM("verticalGiven", 68, 'h', r.verticalGiven(), r.setVerticalGiven(v)),
        NUM("verticalSpacing", 72, 'd', r.verticalSpacing(), r.setVerticalSpacing(v)),
        NUM("entryFlag(0)", 80, 'b', r.entryFlag(0), r.setEntryFlag(0, v)),
        NUM("entryValue(0)", 84, 'f', r.entryValue(0), r.setEntryValue(0, v)),
        NUM("entryFlag(1)", 88, 'b', r.entryFlag(1), r.setEntryFlag(1, v)),
        NUM("entryValue(1)", 92, 'f', r.entryValue(1), r.setEntryValue(1, v)),
        NUM("stepValue", 96, 'f', r.stepValue(), r.setStepValue(v)),
        NUM("plannedSafetyFactor", 100, 'f', r.plannedSafetyFactor(), r.setPlannedSafetyFactor(v)),
        NUM("formulaKind", 116, 'b', r.formulaKind(), r.setFormulaKind(v)),
        NUM("pullEffect", 124, 'b', r.pullEffect(), r.setPullEffect(v)),
        NUM("tighteningEffect", 125, 'b', r.tighteningEffect(), r.setTighteningEffect(v)),
        NUM("frictionKind", 126, 'b', r.frictionKind(), r.setFrictionKind(v)),
        NUM("tanPhi", 128, 'f', r.tanPhi(), r.setTanPhi(v)),
        NUM("tendonGroup(0)", 132, 'h', r.tendonGroup(0), r.setTendonGroup(0, v)),
        NUM("tendonGroup(32)", 132 + 32 * 32, 'h', r.tendonGroup(32), r.setTendonGroup(32, v)),
        NUM("tendonMethod(5)", 294, 'h', r.tendonMethod(5), r.setTendonMethod(5, v)),
        NUM("tendonType(5)", 296, 'h', r.tendonType(5), r.setTendonType(5, v)),
        NUM("tendonValue(5,0)", 300, 'f', r.tendonValue(5, 0), r.setTendonValue(5, 0, v)),
        NUM("tendonValue(5,1)", 304, 'f', r.tendonValue(5, 1), r.setTendonValue(5, 1, v)),
        NUM("tendonCostValue(5)", 316, 'h', r.tendonCostValue(5), r.setTendonCostValue(5, v)),
        NUM("tendonMaintenance(5,0)", 318, 'h', r.tendonMaintenance(5, 0), r.setTendonMaintenance(5, 0, v)),
        NUM("tendonMaintenance(5,1)", 320, 'h', r.tendonMaintenance(5, 1), r.setTendonMaintenance(5, 1, v)),
        NUM("tendonMaintenance(2,0)", 132 + 64 + 26, 'h', r.tendonMaintenance(2, 0), r.setTendonMaintenance(2, 0, v)),
        NUM("tendonCount", 1188, 'h', r.tendonCount(), r.setTendonCount(v)),
        NUM("anchorRank", 1190, 'b', r.anchorRank(), r.setAnchorRank(v)),
        NUM("skinFriction(0)", 1192, 'f', r.skinFriction(0), r.setSkinFriction(0, v)),
        NUM("skinFriction(1)", 1208, 'f', r.skinFriction(1), r.setSkinFriction(1, v)),
        NUM("safetyFactor", 1200, 'f', r.safetyFactor(), r.setSafetyFactor(v)),
        NUM("allowableFriction(0)", 1196, 'f', r.allowableFriction(0), r.setAllowableFriction(0, v)),
        NUM("allowableFriction(1)", 1212, 'f', r.allowableFriction(1), r.setAllowableFriction(1, v)),
        NUM("entrySafetyFactor(0)", 1200, 'f', r.entrySafetyFactor(0), r.setEntrySafetyFactor(0, v)),
        NUM("entrySafetyFactor(1)", 1216, 'f', r.entrySafetyFactor(1), r.setEntrySafetyFactor(1, v)),
        NUM("frictionIncreaseRate(0)", 1232, 'f', r.frictionIncreaseRate(0), r.setFrictionIncreaseRate(0, v)),
        NUM("frictionIncreaseRate(32)", 1232 + 60 * 32, 'f', r.frictionIncreaseRate(32), r.setFrictionIncreaseRate(32, v)),
        NUM("restraintSetting", 1224, 'b', r.restraintSetting(), r.setRestraintSetting(v)),
        NUM("conditionDrillOption", 3220, 'h', r.conditionDrillOption(), r.setConditionDrillOption(v)),
        NUM("conditionDrillDiameter", 3222, 'h', r.conditionDrillDiameter(), r.setConditionDrillDiameter(v)),
    });
}

TEST(AncDesignRecord, NamedTextFields)
{
    using R = AncDesignRecord;
    checkTextFields<R>("anc", {
        TXT("siteName", 0, r.siteName(), r.setSiteName(v)),
        TXT("surveyLineName", 4, r.surveyLineName(), r.setSurveyLineName(v)),
        TXT("remarks", 8, r.remarks(), r.setRemarks(v)),
        TXT("tendonText(0,0)", 148, r.tendonText(0, 0), r.setTendonText(0, 0, v)),
        TXT("tendonText(0,1)", 152, r.tendonText(0, 1), r.setTendonText(0, 1, v)),
        TXT("tendonText(32,1)", 132 + 32 * 32 + 20, r.tendonText(32, 1), r.setTendonText(32, 1, v)),
    });
}

TEST(AncDesignRecord, IndexesOutsideTheTablesRaise9)
{
    AncDesignRecord r;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"tendon 33", [&] { r.tendonGroup(33); }},
        {"tendon -1", [&] { r.setTendonType(-1, 1); }},
        {"tendon value 2", [&] { r.tendonValue(0, 2); }},
        {"tendon text 2", [&] { r.tendonText(0, 2); }},
        {"maintenance 2", [&] { r.tendonMaintenance(0, 2); }},
        {"entry 2", [&] { r.entryFlag(2); }},
        {"engine entry 33", [&] { r.tendonEngineEntry(33); }},
        {"offset 3224", [&] { r.u8(3224); }},
        {"padding at 14", [&] { r.i16(14); }},
        {"padding of a tendon entry", [&] { r.i16(132 + 6); }},
        {"padding of an engine entry", [&] { r.u8(1232 + 18); }},
    };
    for (const auto& [what, fn] : cases)
        EXPECT_EQ(errorOf(fn), vb::ErrSubscript) << what;
}

TEST(AncDesignRecord, EngineDataAndEntriesBeyondTheCountSurviveARoundTrip)
{
    AncDesignRecord r = readFixture<AncDesignRecord>("anc");
    ASSERT_EQ(r.tendonCount(), 3);
    r.setTendonText(20, 1, QStringLiteral("未登録の行"));
    r.setRaw(r.tendonEngineEntry(32) + 56, QByteArray("\x01\x02\x03\x04", 4));
    vb::BinaryFile f;
    r.write(f);
    f.seek(0);
    AncDesignRecord back;
    back.read(f);
    EXPECT_EQ(back.tendonText(20, 1), QStringLiteral("未登録の行"));
    EXPECT_EQ(back.tendonGroup(32), r.tendonGroup(32));
    EXPECT_EQ(back.raw(back.tendonEngineEntry(32) + 56, 4), QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(back.raw(1228, 4), r.raw(1228, 4));
    EXPECT_EQ(back, r);
}

TEST(AncDesignRecord, ANegativeTextCountHalfwayLeavesTheRecordAndPosition)
{
    const QByteArray bad = fixture(QStringLiteral("anc_negtext.img"));
    const AncDesignRecord before = readFixture<AncDesignRecord>("anc");
    AncDesignRecord r = before;
    vb::BinaryFile f(bad);
    EXPECT_EQ(errorOf([&] { r.read(f); }), vb::ErrInputPastEnd);
    EXPECT_EQ(f.pos(), 0);
    EXPECT_EQ(r, before);
}

// ---------------------------------------------------------------------------------------------

TEST(HanDesignRecord, NamedNumberFields)
{
    using R = HanDesignRecord;
    checkNumberFields<R>("han", {
        NUM("bodyType", 24, 'h', r.bodyType(), r.setBodyType(v)),
        NUM("designMethod", 32, 'h', r.designMethod(), r.setDesignMethod(v)),
        NUM("anchorLimit(0)", 56, 'f', r.anchorLimit(0), r.setAnchorLimit(0, v)),
        NUM("anchorLimit(1)", 60, 'f', r.anchorLimit(1), r.setAnchorLimit(1, v)),
        NUM("beamValuesFlag", 64, 'h', r.beamValuesFlag(), r.setBeamValuesFlag(v)),
        NUM("subgradeReaction", 96, 'f', r.subgradeReaction(), r.setSubgradeReaction(v)),
        NUM("beamElasticity", 100, 'f', r.beamElasticity(), r.setBeamElasticity(v)),
        NUM("beamOption", 104, 'h', r.beamOption(), r.setBeamOption(v)),
        NUM("allowableBearing", 108, 'f', r.allowableBearing(), r.setAllowableBearing(v)),
        NUM("bearingRequired", 112, 'h', r.bearingRequired(), r.setBearingRequired(v)),
        NUM("allowableStress(0)", 136, 'f', r.allowableStress(0), r.setAllowableStress(0, v)),
        NUM("allowableStress(5)", 156, 'f', r.allowableStress(5), r.setAllowableStress(5, v)),
        NUM("designStrength", 136, 'f', r.designStrength(), r.setDesignStrength(v)),
        NUM("allowableCompression", 140, 'f', r.allowableCompression(), r.setAllowableCompression(v)),
        NUM("allowableShear", 144, 'f', r.allowableShear(), r.setAllowableShear(v)),
        NUM("allowablePunchingShear", 148, 'f', r.allowablePunchingShear(), r.setAllowablePunchingShear(v)),
        NUM("allowableBond", 152, 'f', r.allowableBond(), r.setAllowableBond(v)),
        NUM("allowableTension", 156, 'f', r.allowableTension(), r.setAllowableTension(v)),
        NUM("anchorResult204", 204, 'f', r.anchorResult204(), r.setAnchorResult204(v)),
        NUM("resultTable(0)", 220, 'f', r.resultTable(0), r.setResultTable(0, v)),
        NUM("resultTable(6)", 244, 'f', r.resultTable(6), r.setResultTable(6, v)),
        NUM("resultTable(9)", 256, 'f', r.resultTable(9), r.setResultTable(9, v)),
        NUM("rebarTable(1,1)", 264, 'f', r.rebarTable(1, 1), r.setRebarTable(1, 1, v)),
        NUM("rebarTable(4,1)", 276, 'f', r.rebarTable(4, 1), r.setRebarTable(4, 1, v)),
        NUM("rebarTable(6,1)", 284, 'f', r.rebarTable(6, 1), r.setRebarTable(6, 1, v)),
        NUM("rebarTable(1,2)", 288, 'f', r.rebarTable(1, 2), r.setRebarTable(1, 2, v)),
        NUM("rebarTable(6,2)", 308, 'f', r.rebarTable(6, 2), r.setRebarTable(6, 2, v)),
        NUM("groupValue(0)", 312, 'f', r.groupValue(0), r.setGroupValue(0, v)),
        NUM("groupValue(1)", 316, 'f', r.groupValue(1), r.setGroupValue(1, v)),
        NUM("groupValue(4)", 328, 'f', r.groupValue(4), r.setGroupValue(4, v)),
        NUM("groupFlag", 332, 'h', r.groupFlag(), r.setGroupFlag(v)),
        NUM("rebarLengthMethod", 334, 'h', r.rebarLengthMethod(), r.setRebarLengthMethod(v)),
        NUM("calcCount", 354, 'h', r.calcCount(), r.setCalcCount(v)),
        NUM("anchorResult356", 356, 'f', r.anchorResult356(), r.setAnchorResult356(v)),
        NUM("anchorResult360", 360, 'f', r.anchorResult360(), r.setAnchorResult360(v)),
        NUM("anchorResult364", 364, 'f', r.anchorResult364(), r.setAnchorResult364(v)),
        NUM("anchorResult368", 368, 'f', r.anchorResult368(), r.setAnchorResult368(v)),
        NUM("anchorResult400", 400, 'f', r.anchorResult400(), r.setAnchorResult400(v)),
        NUM("largeDrill", 406, 'h', r.largeDrill(), r.setLargeDrill(v)),
        NUM("ultimateBearing", 416, 'f', r.ultimateBearing(), r.setUltimateBearing(v)),
        NUM("anchorResult760", 760, 'f', r.anchorResult760(), r.setAnchorResult760(v)),
        NUM("anchorResult768", 768, 'f', r.anchorResult768(), r.setAnchorResult768(v)),
        NUM("anchorResult780", 780, 'f', r.anchorResult780(), r.setAnchorResult780(v)),
        NUM("anchorResult1204", 1204, 'f', r.anchorResult1204(), r.setAnchorResult1204(v)),
        NUM("anchorResult1212", 1212, 'f', r.anchorResult1212(), r.setAnchorResult1212(v)),
        NUM("anchorResult1216", 1216, 'f', r.anchorResult1216(), r.setAnchorResult1216(v)),
        NUM("anchorResult1220", 1220, 'f', r.anchorResult1220(), r.setAnchorResult1220(v)),
        NUM("costCode(0)", 1260, 'h', r.costCode(0), r.setCostCode(0, v)),
        NUM("costCode(2)", 1264, 'h', r.costCode(2), r.setCostCode(2, v)),
        NUM("reactionBodyOption", 1304, 'h', r.reactionBodyOption(), r.setReactionBodyOption(v)),
        NUM("inputOption", 1306, 'h', r.inputOption(), r.setInputOption(v)),
    });
}

TEST(HanDesignRecord, NamedTextFieldsAndVariants)
{
    using R = HanDesignRecord;
    checkTextFields<R>("han", {
        TXT("siteName", 0, r.siteName(), r.setSiteName(v)),
        TXT("surveyLineName", 4, r.surveyLineName(), r.setSurveyLineName(v)),
        TXT("remarks", 8, r.remarks(), r.setRemarks(v)),
        TXT("material", 28, r.material(), r.setMaterial(v)),
        TXT("productName", 36, r.productName(), r.setProductName(v)),
        TXT("engineText(0)", 740, r.engineText(0), r.setEngineText(0, v)),
        TXT("engineText(4)", 756, r.engineText(4), r.setEngineText(4, v)),
    });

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
    EXPECT_EQ(r.engineTypeNumber(), r.bodyType() + 1);

    HanDesignRecord w;
    EXPECT_EQ(errorOf([&] { w.engineVariant(0); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.setEngineVariant(17, vb::Variant()); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.rebarTable(7, 1); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.rebarTable(1, 3); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.resultTable(10); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { w.dbl(392); }), 0); // the 8 bytes of unknown kind at 392 are stored
}

TEST(HanDesignRecord, UnknownVariantTypeCodeIsRefused)
{
    HanDesignRecord r;
    vb::BinaryFile f(fixture(QStringLiteral("han_badvariant.img")));
    EXPECT_EQ(errorOf([&] { r.read(f); }), vb::ErrTypeMismatch);
    EXPECT_EQ(f.pos(), 0);
    EXPECT_EQ(r, HanDesignRecord());
}

// ---------------------------------------------------------------------------------------------

TEST(HanAuxRecord, GroupsAndCodes)
{
    using R = HanAuxRecord;
    checkNumberFields<R>("hanaux", {
        NUM("group(1,1)", 22, 'h', r.groupValue(1, 1), r.setGroupValue(1, 1, v)),
        NUM("group(1,6)", 32, 'h', r.groupValue(1, 6), r.setGroupValue(1, 6, v)),
        NUM("group(2,1)", 34, 'h', r.groupValue(2, 1), r.setGroupValue(2, 1, v)),
        NUM("group(3,1)", 46, 'h', r.groupValue(3, 1), r.setGroupValue(3, 1, v)),
        NUM("group(4,6)", 68, 'h', r.groupValue(4, 6), r.setGroupValue(4, 6, v)),
        NUM("shapeCode22", 70, 'h', r.shapeCode22(), r.setShapeCode22(v)),
        NUM("shapeCode23", 72, 'h', r.shapeCode23(), r.setShapeCode23(v)),
    });

    HanAuxRecord r = readFixture<HanAuxRecord>("hanaux");
    r.copyGroup(HanAuxRecord::kEarthRetainingCopyGroup, HanAuxRecord::kEarthRetainingGroup);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(r.groupValue(3, k), 40 + k);
        EXPECT_EQ(r.groupValue(4, k), 40 + k);
        EXPECT_EQ(r.groupValue(2, k), 20 + k);
    }
    EXPECT_EQ(r.shapeCode22(), 1);
    EXPECT_EQ(errorOf([&] { r.groupValue(5, 1); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { r.groupValue(1, 7); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { r.copyGroup(0, 1); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { r.i16(74); }), vb::ErrSubscript); // trailing padding
}

TEST(GaisanSettings, NamedFields)
{
    using R = GaisanSettings;
    checkNumberFields<R>("gaisan", {
        NUM("oldAssociationMethod", 0, 'b', r.oldAssociationMethod(), r.setOldAssociationMethod(v)),
        NUM("drillingKind", 1, 'b', r.drillingKind(), r.setDrillingKind(v)),
        NUM("assemblyKind", 2, 'b', r.assemblyKind(), r.setAssemblyKind(v)),
        NUM("anchorageMethod", 12, 'h', r.anchorageMethod(), r.setAnchorageMethod(v)),
        NUM("maintenanceOn", 14, 'h', r.maintenanceOn(), r.setMaintenanceOn(v)),
        NUM("runOptionA", 16, 'h', r.runOptionA(), r.setRunOptionA(v)),
        NUM("runOptionB", 18, 'h', r.runOptionB(), r.setRunOptionB(v)),
        NUM("maintenanceSetting", 28, 'h', r.maintenanceSetting(), r.setMaintenanceSetting(v)),
        NUM("anchorScreenValueA", 48, 'h', r.anchorScreenValueA(), r.setAnchorScreenValueA(v)),
        NUM("anchorScreenValueB", 50, 'h', r.anchorScreenValueB(), r.setAnchorScreenValueB(v)),
        NUM("option52", 52, 'h', r.option52(), r.setOption52(v)),
        NUM("longValue60", 60, 'l', r.longValue60(), r.setLongValue60(v)),
        NUM("constructionDaysOn", 70, 'h', r.constructionDaysOn(), r.setConstructionDaysOn(v)),
        NUM("relocationOn", 84, 'h', r.relocationOn(), r.setRelocationOn(v)),
        NUM("relocationLength", 88, 'd', r.relocationLength(), r.setRelocationLength(v)),
        NUM("scaffoldOn", 96, 'h', r.scaffoldOn(), r.setScaffoldOn(v)),
        NUM("scaffoldWidth", 100, 'd', r.scaffoldWidth(), r.setScaffoldWidth(v)),
        NUM("scaffoldHeight", 108, 'd', r.scaffoldHeight(), r.setScaffoldHeight(v)),
        NUM("pedestalOn", 116, 'h', r.pedestalOn(), r.setPedestalOn(v)),
    });
    checkTextFields<R>("gaisan", {
        TXT("productivityFile", 4, r.productivityFile(), r.setProductivityFile(v)),
        TXT("unitPriceFile", 8, r.unitPriceFile(), r.setUnitPriceFile(v)),
        TXT("engineText", 56, r.engineText(), r.setEngineText(v)),
    });
    EXPECT_EQ(readFixture<GaisanSettings>("gaisan").scaffoldHeight(), vb::kUnsetDouble);
}

TEST(SaveEnvRecord, FiveTexts)
{
    using R = SaveEnvRecord;
    checkTextFields<R>("saveenv", {
        TXT("versionText", 0, r.versionText(), r.setVersionText(v)),
        TXT("osText", 4, r.osText(), r.setOsText(v)),
        TXT("memoryLoadText", 8, r.memoryLoadText(), r.setMemoryLoadText(v)),
        TXT("totalMemoryText", 12, r.totalMemoryText(), r.setTotalMemoryText(v)),
        TXT("freeMemoryText", 16, r.freeMemoryText(), r.setFreeMemoryText(v)),
        TXT("envText(3)", 12, r.envText(3), r.setEnvText(3, v)),
    });
}

// ---------------------------------------------------------------------------------------------
// The plain records against the fixtures.

namespace {

// Collects every field in declaration order as {kind, value}.
struct Collect {
    QJsonArray out;
    void add(const char* kind, const QJsonValue& v) { out.append(QJsonObject{{"kind", kind}, {"value", v}}); }
    void operator()(const int16_t& v) { add("I", v); }
    void operator()(const double& v) { add("D", v); }
    void operator()(const float& v) { add("S", static_cast<double>(v)); }
    void operator()(const QString& v) { add("T", v); }
    void operator()(const LengthRule& r) { LengthRule::visit(r, *this); }
};

template <class R> QJsonArray fieldsOf(const R& r)
{
    Collect c;
    R::visit(r, c);
    return c.out;
}

QJsonArray withoutMemory(const QJsonArray& fields)
{
    QJsonArray out;
    for (const QJsonValue& f : fields) {
        QJsonObject o = f.toObject();
        o.remove("memory");
        out.append(o);
    }
    return out;
}

} // namespace

template <class R> struct PlainTraits;
#define PLAIN(T, k, mem, used, img, txt)                                                                   \
    template <> struct PlainTraits<T> {                                                                    \
        static constexpr const char* key = k;                                                              \
        static constexpr int32_t memory = mem, usedSize = used, image = img, texts = txt;                  \
    };
PLAIN(SlopeProtection, "slope", 16, 16, 8, 1)
PLAIN(FrameConditions, "frame", 152, 152, 134, 0)
PLAIN(PlateConditions, "plate", 92, 90, 84, 0)
PLAIN(CrossConditions, "cross", 104, 104, 96, 0)
PLAIN(ContinuousConditions, "continuous", 112, 112, 102, 0)
PLAIN(NijiConditions, "niji", 60, 58, 54, 0)
PLAIN(ViewSettingsRecord, "view", 68, 68, 68, 0)
#undef PLAIN

template <class R> class PlainRecordTest : public ::testing::Test {};
using PlainTypes = ::testing::Types<SlopeProtection, FrameConditions, PlateConditions, CrossConditions,
                                    ContinuousConditions, NijiConditions, ViewSettingsRecord>;
TYPED_TEST_SUITE(PlainRecordTest, PlainTypes);

TYPED_TEST(PlainRecordTest, SizesOfMemoryAndImage)
{
    using T = PlainTraits<TypeParam>;
    const rec::RecordLayout& l = TypeParam::recordLayout();
    EXPECT_EQ(l.memorySize(), T::memory);
    EXPECT_EQ(l.usedSize(), T::usedSize);
    EXPECT_EQ(l.imageBytes(), T::image);
    EXPECT_EQ(l.textCount(), T::texts);
    EXPECT_EQ(l.variantCount(), 0);
}

TYPED_TEST(PlainRecordTest, ReadGivesEveryFieldInOrderAndTheMemoryImage)
{
    using T = PlainTraits<TypeParam>;
    const TypeParam r = readFixture<TypeParam>(T::key);
    EXPECT_EQ(fieldsOf(r), withoutMemory(expected(T::key).value("fields").toArray()));
    EXPECT_EQ(r.toImage().bytes(), memoryImage(T::key));

    vb::BinaryFile out;
    r.write(out);
    EXPECT_EQ(out.bytes(), image(T::key));
    TypeParam again;
    out.seek(0);
    again.read(out);
    EXPECT_EQ(again, r);
}

TYPED_TEST(PlainRecordTest, EveryTruncationRaises62AndChangesNothing)
{
    expectEveryTruncationRaises62<TypeParam>(PlainTraits<TypeParam>::key);
}

// Named fields sit where the stored positions put them: field i of the fixture holds 100 + i
// (Integer), i + 0.125 (Double) or i + 0.5 (Single).
TEST(PlainRecords, NamedFieldsAtTheirPositions)
{
    auto read = [](auto& r, const char* key) {
        vb::BinaryFile f(image(key));
        r.read(f);
    };
    SlopeProtection s;
    read(s, "slope");
    EXPECT_EQ(s.Use, 100);
    EXPECT_EQ(s.Name, QStringLiteral("のり面保護工（吹付）"));
    EXPECT_EQ(s.Tanka, 102);
    EXPECT_EQ(s.DailyOutput, 3.5f);

    FrameConditions fr;
    read(fr, "frame");
    EXPECT_EQ(fr.SpanCount, 2.125);      // stored at 10
    EXPECT_EQ(fr.HaridashiCut, 103);     // 18
    EXPECT_EQ(fr.HaridashiTop.Mode, 107); // 38
    EXPECT_EQ(fr.HaridashiRight.Factor, 18.125); // 102
    EXPECT_EQ(fr.KobariUse, 119);        // 110
    EXPECT_EQ(fr.BoxOutD1, 23.5f);       // 130

    PlateConditions p;
    read(p, "plate");
    EXPECT_EQ(p.KasouhariLimit, 101);
    EXPECT_EQ(p.HaichiType, 102);
    EXPECT_EQ(p.SizeTate.Mode, 103);     // 6
    EXPECT_EQ(p.AkiYoko.Factor, 14.125); // 70
    EXPECT_EQ(p.BoxOutD1, 15.5f);        // 78
    EXPECT_EQ(p.Reserved, 116);          // 82

    CrossConditions c;
    read(c, "cross");
    EXPECT_EQ(c.SizeTate.FixedValue, 2.125); // 4
    EXPECT_EQ(c.HariKoteiType, 113);     // 74
    EXPECT_EQ(c.HariNagasa, 15.125);     // 84
    EXPECT_EQ(c.BoxOutD1, 16.5f);        // 92

    ContinuousConditions co;
    read(co, "continuous");
    EXPECT_EQ(co.YokoSpanCount, 102);    // 4
    EXPECT_EQ(co.Reserved2, 6.125);      // 18
    EXPECT_EQ(co.HaridashiLeft.Mode, 113); // 62
    EXPECT_EQ(co.BoxOutD1, 19.5f);       // 98

    NijiConditions n;
    read(n, "niji");
    EXPECT_EQ(n.AkiTate.Factor, 3.125);  // 12
    EXPECT_EQ(n.MinSize, 8.125);         // 40
    EXPECT_EQ(n.MinByAnchorForce, 111);  // 52

    ViewSettingsRecord v;
    read(v, "view");
    EXPECT_EQ(v.Xstart, 0.125);
    EXPECT_EQ(v.Yend, 3.125);
    EXPECT_EQ(v.AxisFlag, 1);
    EXPECT_EQ(v.GridFlag, 0);
    EXPECT_EQ(v.ScaleIntervalY, 9.125);
}
