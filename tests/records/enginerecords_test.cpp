// The byte-image design records against the fixtures: sizes, reading, writing, truncated
// files and whole-record copies.
#include "recordfixtures.h"

#include "records/designrecords.h"
#include "platform/vbnum.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace recordfixtures;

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
        if (kind == "u8") {
            EXPECT_EQ(r.u8(off), want) << off;
        } else if (kind == "i16") {
            EXPECT_EQ(r.i16(off), want) << off;
        } else if (kind == "i32") {
            EXPECT_EQ(r.i32(off), want) << off;
        } else if (kind == "f32") {
            EXPECT_EQ(r.sng(off), static_cast<float>(want)) << off;
        } else {
            EXPECT_EQ(r.dbl(off), want) << off;
        }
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
