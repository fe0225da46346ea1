// The plain records of the program against the fixtures.
#include "recordfixtures.h"

#include "records/designrecords.h"
#include "platform/vbnum.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace recordfixtures;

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
