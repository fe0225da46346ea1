/*
 * Checks records that exist in two forms: a memory image with members at fixed offsets and padding
 * between them, and a packed file image without the padding. A RecordLayout describes the members,
 * and a RecordImage uses it to check each access and to read or write a BinaryFile. The fixtures
 * supply one record in both forms, so reading is compared with the memory form and writing with
 * the file form. Refused reads, writes and accesses must leave the record, and the file where it
 * is checked, as they were. The last test derives the layout from a structure's field visitor
 * instead of a hand-written table.
 */
#include "platform/recordimage.h"
#include "platform/vbnum.h"

#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using testsupport::errorOf;

namespace {

const testsupport::FixtureFolder recordFixture("records");

// An absent key yields an empty object, whose numbers read as 0, so the comparison with a real
// size fails instead of the test stopping here.
QJsonObject expected(const QString& key)
{
    return QJsonDocument::fromJson(recordFixture(QStringLiteral("records.json"))).object().value(key).toObject();
}

// The small layout of the fixture "generic": byte at 0, text at 4, double at 8, variant at
// 16, two entries of 8 bytes at 32 (16-bit at +0, single at +4), a nested record at 48 (text
// at +0, 16-bit at +4). 56 bytes in memory.
const rec::RecordLayout& entryLayout()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    // Bytes 2 and 3 of an entry belong to no member and are padding.
    static const rec::RecordLayout l(QStringLiteral("Entry"), 8, {rec::runAt(0, 2), rec::runAt(4, 4)});
    return l;
}
const rec::RecordLayout& nestedLayout()
{
    static const rec::RecordLayout l(QStringLiteral("Nested"), 8, {rec::textAt(0), rec::runAt(4, 2)});
    return l;
}
const rec::RecordLayout& genericLayout()
{
    // Members stand in rising offset order, as the layout demands. What they leave out is padding:
    // bytes 1 to 3, 34 and 35, 42 and 43, 54 and 55.
    static const rec::RecordLayout l(QStringLiteral("Generic"), 56,
                                     {rec::runAt(0, 1), rec::textAt(4), rec::runAt(8, 8), rec::variantAt(16),
                                      rec::arrayAt(32, 2, 8, entryLayout()), rec::recordAt(48, nestedLayout())});
    return l;
}

// Each call reads the fixture into a new record, so tests can also use the result as an untouched
// reference after changing a copy.
rec::RecordImage readGeneric()
{
    rec::RecordImage r(genericLayout());
    vb::BinaryFile f(recordFixture(QStringLiteral("generic.img")));
    r.read(f);
    return r;
}

} // namespace

TEST(RecordLayout, SizesAndSlotsFollowTheMembers)
{
    const rec::RecordLayout& l = genericLayout();
    const QJsonObject e = expected(QStringLiteral("generic"));
    EXPECT_EQ(l.memorySize(), e.value("memorySize").toInt());
    EXPECT_EQ(l.usedSize(), e.value("usedSize").toInt());
    EXPECT_EQ(l.imageBytes(), e.value("imageBytes").toInt());
    EXPECT_EQ(l.textCount(), 2);
    EXPECT_EQ(l.variantCount(), 1);
    EXPECT_EQ(l.textOffsets(), (std::vector<int32_t>{4, 48}));
    EXPECT_EQ(l.variantOffsets(), (std::vector<int32_t>{16}));
    // Slots are numbered from 0 in offset order: the text at 4 has slot 0, the nested one at 48
    // slot 1. An offset where no text begins gives -1.
    EXPECT_EQ(l.textSlot(48), 1);
    EXPECT_EQ(l.textSlot(49), -1);
    EXPECT_EQ(l.variantSlot(16), 0);
    EXPECT_EQ(l.variantSlot(20), -1);
    // Offset 36 is the single of the first entry: 32 for the array plus 4 within the entry.
    EXPECT_TRUE(l.isStored(36, 4));
    EXPECT_FALSE(l.isStored(34, 2)); // padding of the first entry
    EXPECT_FALSE(l.isStored(6, 4));  // inside the text slot
}

TEST(RecordLayout, ContradictoryTablesAreRefused)
{
    using M = std::vector<rec::Member>;
    // Each table is tried on a record of 16 bytes. The run of 18 bytes and the three entries of 8
    // bytes, 24 in all, pass its end; texts and variants must start at a multiple of 4.
    const std::vector<std::pair<const char*, M>> cases = {
        {"overlap", M{rec::runAt(0, 4), rec::runAt(2, 2)}},
        {"out of order", M{rec::runAt(4, 2), rec::runAt(0, 2)}},
        {"beyond the record", M{rec::runAt(0, 18)}},
        {"text off 4", M{rec::runAt(0, 2), rec::textAt(2)}},
        {"variant off 4", M{rec::variantAt(1)}},
        {"array beyond the record", M{rec::arrayAt(0, 3, 8, entryLayout())}},
        {"empty run", M{rec::runAt(0, 0)}},
    };
    for (const auto& [what, members] : cases)
        EXPECT_THROW(rec::RecordLayout(QStringLiteral("Bad"), 16, members), std::logic_error) << what;
}

TEST(RecordImage, ReadPutsEveryMemberAtItsMemoryPosition)
{
    const rec::RecordImage r = readGeneric();
    // The whole memory form is compared first; the single reads below then show that the accessors
    // use the same offsets, such as 32 and 36 for the first array entry.
    EXPECT_EQ(r.bytes(), recordFixture(QStringLiteral("generic.mem")));
    EXPECT_EQ(r.text(4), QStringLiteral("汎用テキスト"));
    EXPECT_EQ(r.text(48), QStringLiteral("入れ子"));
    EXPECT_EQ(r.variant(16), vb::Variant::fromText(QStringLiteral("値")));
    EXPECT_EQ(r.dbl(8), vb::kUnsetDouble);
    EXPECT_EQ(r.i16(32), vb::kUnsetInt);
    EXPECT_EQ(r.sng(36), vb::kUnsetSingle);
    EXPECT_EQ(r.u8(0), 1);
}

TEST(RecordImage, WriteGivesTheFileImageAndRoundTrips)
{
    const QByteArray img = recordFixture(QStringLiteral("generic.img"));
    const rec::RecordImage r = readGeneric();
    EXPECT_EQ(r.fileImage(), img);

    vb::BinaryFile out;
    // Two bytes in front show that write adds the record at the current position and does not
    // assume an empty file.
    out.writeRaw("xy", 2);
    r.write(out);
    EXPECT_EQ(out.bytes(), QByteArray("xy") + img);

    rec::RecordImage back(genericLayout());
    vb::BinaryFile in(out.bytes());
    // Skips the two leading bytes. Reaching the end afterwards proves that read took exactly the
    // length of the record's image.
    in.seek(2);
    back.read(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(back, r);
    EXPECT_EQ(back.fileImage(), img);
}

TEST(RecordImage, EveryTruncationRaises62AndChangesNothing)
{
    const QByteArray img = recordFixture(QStringLiteral("generic.img"));
    rec::RecordImage r(genericLayout());
    // A text set beforehand makes a partial read visible: a blank record could not show that old
    // contents were cleared.
    r.setText(4, QStringLiteral("前の値"));
    const rec::RecordImage before = r;
    // Covers every proper prefix, from no bytes to one byte short, so the data breaks off inside
    // each kind of member, including within a text's count and its characters.
    for (qsizetype n = 0; n < img.size(); ++n) {
        vb::BinaryFile f(img.left(n));
        EXPECT_EQ(errorOf([&] { r.read(f); }), vb::ErrInputPastEnd) << "length " << n;
        // A failed read also puts the file position back to where it began.
        EXPECT_EQ(f.pos(), 0);
        EXPECT_EQ(r, before);
    }
}

TEST(RecordImage, NegativeTextCountAndUnknownVariantAreRefused)
{
    QByteArray img = recordFixture(QStringLiteral("generic.img"));
    rec::RecordImage r(genericLayout());

    QByteArray negative = img;
    negative[1] = '\xff'; // the count of the first text (after the byte at 0) becomes -1
    negative[2] = '\xff';
    vb::BinaryFile f1(negative);
    EXPECT_EQ(errorOf([&] { r.read(f1); }), vb::ErrInputPastEnd);

    // The variant's type code follows 1 + (2 + 12) + 8 bytes.
    QByteArray badType = img;
    // 1 + 14 + 8 is 23, so bytes 23 and 24 hold the type code, low byte first. They now say 9,
    // which read refuses.
    badType[23] = 9;
    badType[24] = 0;
    vb::BinaryFile f2(badType);
    EXPECT_EQ(errorOf([&] { r.read(f2); }), vb::ErrTypeMismatch);
    EXPECT_EQ(f2.pos(), 0);
    // The byte, the text and the double before the bad code were readable, yet none of them may
    // reach the record.
    EXPECT_EQ(r, rec::RecordImage(genericLayout()));
}

TEST(RecordImage, AccessOutsideTheStoredRunsRaises9)
{
    rec::RecordImage r(genericLayout());
    // An access must lie wholly inside one stored run. For example, dbl(52) needs bytes 52 to 59
    // of a 56-byte record, and setI32(32) starts on a 16-bit member but runs into the padding at
    // 34. Texts and variants answer only to the offset where they start, and the array of two
    // entries takes indexes 0 and 1.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"negative", [&] { r.i16(-2); }},
        {"past the end", [&] { r.u8(56); }},
        {"straddles the end", [&] { r.dbl(52); }},
        {"padding", [&] { r.setU8(2, 1); }},
        {"run into padding", [&] { r.setI32(32, 1); }},
        {"text slot as a number", [&] { r.i32(4); }},
        {"variant slot as a number", [&] { r.dbl(16); }},
        {"text at a non-text offset", [&] { r.text(8); }},
        {"text inside its slot", [&] { r.setText(6, QStringLiteral("x")); }},
        {"variant at a text", [&] { r.variant(4); }},
        {"raw into padding", [&] { r.setRaw(52, QByteArray(4, 'x')); }},
        {"entry past the count", [&] { r.entryOffset(32, 8, 2, 2); }},
        {"entry below 0", [&] { r.entryOffset(32, 8, 2, -1); }},
    };
    for (const auto& [what, fn] : cases)
        EXPECT_EQ(errorOf(fn), vb::ErrSubscript) << what;
    // The refused setters must not have stored even the part that would have fitted.
    EXPECT_EQ(r.bytes(), QByteArray(56, '\0'));
}

TEST(RecordImage, PaddingStaysZeroAndNeverReachesTheFile)
{
    rec::RecordImage r(genericLayout());
    r.setU8(0, 0xff);
    r.setDbl(8, 1.5);
    // Offset 40 is the 16-bit member of the second entry, 32 + 1 * 8, and 44 is its single.
    r.setI16(40, -1);
    r.setSng(44, 2.0f);
    r.setI16(52, 7);
    r.setText(48, QStringLiteral("あ"));
    // The fixed part is 1 for the byte, 8 for the double, 2 * (2 + 4) for the entries and 2 for
    // the nested number, 23 in all. Each text adds a 2-byte count, so the image has 31 bytes.
    const QByteArray image = r.fileImage();
    // 23 fixed bytes, two texts (0 and 2 bytes) and an empty variant (its type code only).
    EXPECT_EQ(image.size(), 23 + 2 + 4 + 2);
    for (int32_t off : {1, 2, 3, 34, 35, 42, 43, 54, 55})
        EXPECT_EQ(r.bytes().at(off), '\0') << off;
}

TEST(RecordImage, TextTooLongForTheFileWritesNothing)
{
    rec::RecordImage r(genericLayout());
    r.setU8(0, 5);
    // The count in front of a text is a signed 16-bit number, at most 32767, so 40000 bytes cannot
    // be described.
    r.setText(48, QString(20000, QChar(0x3042))); // 40000 bytes in CP932
    vb::BinaryFile out;
    out.writeRaw("ab", 2);
    EXPECT_EQ(errorOf([&] { r.write(out); }), vb::ErrOverflow);
    // The byte at 0 comes before the long text in the file, so an unchanged buffer shows that no
    // earlier member was written either.
    EXPECT_EQ(out.bytes(), QByteArray("ab"));
}

TEST(RecordImage, CopiesAreIndependentAndKeepTheirLayout)
{
    rec::RecordImage a = readGeneric();
    rec::RecordImage b(genericLayout());
    b = a;
    EXPECT_EQ(b, a);
    b.setText(4, QStringLiteral("変更"));
    b.setVariant(16, vb::Variant::fromInt16(3));
    b.setI16(52, 99);
    EXPECT_EQ(a.text(4), QStringLiteral("汎用テキスト"));
    EXPECT_EQ(a.variant(16).type, vb::vbString);
    EXPECT_EQ(a.i16(52), readGeneric().i16(52));

    rec::RecordImage other(nestedLayout());
    // Assignment works only between records of the same layout; here a Generic record is refused
    // by a Nested one.
    EXPECT_EQ(errorOf([&] { other = a; }), vb::ErrTypeMismatch);

    a.clear();
    EXPECT_EQ(a, rec::RecordImage(genericLayout()));
}

TEST(RecordImage, ACopyAndItsSourceStayApartWhicheverSideIsWrittenOrCleared)
{
    const rec::RecordImage blank(genericLayout());
    const rec::RecordImage source = readGeneric();
    const double d8 = source.dbl(8);

    rec::RecordImage a(source); // copy construction
    a.setText(4, QStringLiteral("変更"));
    // Setting an equal value is a case of its own: it must neither touch the source nor undo the
    // change made to the copy just before.
    a.setText(48, source.text(48)); // the same text again
    a.setDbl(8, d8);                // the same value again
    a.setVariant(16, vb::Variant::fromInt16(3));
    a.setI16(52, static_cast<int16_t>(source.i16(52) + 1));
    EXPECT_EQ(source, readGeneric());
    EXPECT_EQ(a.text(4), QStringLiteral("変更"));
    EXPECT_EQ(a.dbl(8), d8);
    EXPECT_EQ(a.i16(52), source.i16(52) + 1);

    rec::RecordImage b(source);
    b.clear(); // cleared while shared with its source
    EXPECT_EQ(b, blank);
    EXPECT_EQ(source, readGeneric());
    // Writes to the cleared record, so that the checks on blank and fresh below would notice
    // storage shared between empty records.
    b.setU8(0, 7);
    b.setText(48, QStringLiteral("入れ子"));
    a.clear(); // cleared while held alone
    EXPECT_EQ(a, blank);
    a.setText(4, QStringLiteral("x"));
    // Writing a cleared or new record never reaches another new one.
    const rec::RecordImage fresh(genericLayout());
    EXPECT_EQ(fresh, blank);
    EXPECT_EQ(fresh.u8(0), 0);
    EXPECT_TRUE(fresh.text(48).isNull());
    EXPECT_EQ(fresh.bytes(), QByteArray(56, '\0'));

    // An empty text is kept as given, apart from no text at all.
    rec::RecordImage e(genericLayout());
    e.setText(4, QStringLiteral(""));
    EXPECT_FALSE(e.text(4).isNull());
    EXPECT_TRUE(e.text(4).isEmpty());
    e.setText(4, QString());
    EXPECT_TRUE(e.text(4).isNull());
}

// A plain structure laid out by its field visitor.
namespace {
// The visitor, not the compiler's own placement, decides order and offsets. S can be deduced as a
// const or a plain structure, so one visitor serves both writing from it and reading into it.
struct Inner {
    static constexpr const char* kRecordName = "Inner";
    int16_t Mode = 0;
    double Value = 0;
    template <class S, class V> static void visit(S& s, V&& v)
    {
        v(s.Mode);
        v(s.Value);
    }
    friend bool operator==(const Inner&, const Inner&) = default;
};
// Rule is passed to the visitor as a single field, though its members end up directly among those
// of Outer. A new field must also be added to visit, at its place in the file order.
struct Outer {
    static constexpr const char* kRecordName = "Outer";
    uint8_t Flag = 0;
    QString Name;
    int16_t Count = 0;
    Inner Rule;
    float Last = 0;
    template <class S, class V> static void visit(S& s, V&& v)
    {
        v(s.Flag);
        v(s.Name);
        v(s.Count);
        v(s.Rule);
        v(s.Last);
    }
    friend bool operator==(const Outer&, const Outer&) = default;
};
} // namespace

// Numbers and texts start at a multiple of their size, but of 4 at most: after Rule.Mode at 10 the
// double goes to 12, not 16.
TEST(FieldRecord, FieldsAreLaidOutFlatByTheAlignmentRule)
{
    const rec::RecordLayout& l = rec::layoutOf<Outer>();
    // Flag 0, Name 4, Count 8, Rule.Mode 10, Rule.Value 12, Last 20: 24 bytes.
    EXPECT_EQ(l.memorySize(), 24);
    // Counts the fixed bytes only, 17 here; the text's count and characters come on top when the
    // record is written.
    EXPECT_EQ(l.imageBytes(), 1 + 2 + 2 + 8 + 4);
    EXPECT_EQ(l.textOffsets(), (std::vector<int32_t>{4}));
    EXPECT_TRUE(l.isStored(12, 8));
    EXPECT_TRUE(l.isStored(20, 4));

    Outer o;
    o.Flag = 3;
    o.Name = QStringLiteral("名前");
    o.Count = -2;
    o.Rule = {1, 0.5};
    o.Last = 1.25f;
    const rec::RecordImage image = rec::toImage(o);
    EXPECT_EQ(image.i16(10), 1);
    EXPECT_EQ(image.dbl(12), 0.5);
    EXPECT_EQ(image.sng(20), 1.25f);

    vb::BinaryFile f;
    rec::writeRecord(o, f);
    // 17 fixed bytes, 2 for the text's count and 4 for two characters of 2 bytes each, 23 in all.
    EXPECT_EQ(f.size(), 17 + 2 + 4);
    Outer back;
    // Writing leaves the position behind the record, so it must go back to the start before
    // reading.
    f.seek(0);
    rec::readRecord(back, f);
    EXPECT_EQ(back, o);

    // A short file leaves the structure as it was.
    Outer keep;
    keep.Count = 9;
    // Only the last byte of Last is cut off, so Count could already be read when the error comes;
    // keep must still hold its 9.
    vb::BinaryFile shortFile(f.bytes().left(f.size() - 1));
    EXPECT_EQ(errorOf([&] { rec::readRecord(keep, shortFile); }), vb::ErrInputPastEnd);
    EXPECT_EQ(keep.Count, 9);
}
