/*
 * Checks the row that describes one anchor type, the list that holds such rows, and the bytes both
 * leave in a file. Rows are compared with CheckModify, where false means equal, and lengths not
 * given hold the unset value U. Serialize works in both directions: a third argument of 0 writes
 * and -1 reads. Written bytes are held against fixture files, and the same fixtures are read back,
 * whole, cut short or damaged. Failures are expected as Visual Basic error numbers: 6 for
 * overflow, 9 for an index out of range, 62 for reading past the end and 91 for a missing object.
 */
#include "data/anctyou.h"

#include "platform/vbfile.h"

#include "datatest_support.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using datatest::DeletesSingleItems;
using datatest::makeRow;
using datatest::rowA;
using datatest::rowC;
using datatest::U;
using testsupport::errorOf;
using testsupport::fixture;
using testsupport::readFrom;
using testsupport::written;

namespace {

// The middle row keeps its creation values, so each test using this list also meets an unset count
// and unset lengths between two filled rows.
void fillList3(CDataAncTyouList& list)
{
    list.Add(rowA());
    list.AddNew();
    list.Add(rowC());
}

// Entries count from 1 while the array counts from 0. The comparison is exact, so a rounded length
// must be the very double that the literal gives. A failed count check leaves this helper but not
// the calling test.
void expectLengths(const CDataAncTyouItem& r, std::array<double, 5> expected)
{
    ASSERT_EQ(r.SakukouList()->count(), 5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(r.SakukouList()->item(i), expected[static_cast<size_t>(i - 1)]) << "entry " << i;
}

} // namespace

// Checked while compiling: a list type that offers removal of a single item stops the build.
static_assert(!DeletesSingleItems<CDataAncTyouList>, "an anchor type is never removed singly");

// --- the row ---

TEST(AncTyouItem, NewRowHoldsItsCreationValues)
{
    CDataAncTyouItem r;
    EXPECT_EQ(r.AncName(), QString());
    // The smallest 16-bit number marks a count that has not been entered. TotalAncHonsuu leaves
    // such rows out.
    EXPECT_EQ(r.AncHonsuu(), -32768);
    EXPECT_EQ(r.HanPlateAtusa(), U);
    expectLengths(r, {U, U, U, U, U});
    EXPECT_EQ(r.Bikou(), QString());
    EXPECT_EQ(r.Grout(), U);
    EXPECT_EQ(r.SakukouTyou(), U);
    // Without a plate thickness the anchor length is 0 and not unset, which is why the name below
    // can still be formed as a number.
    EXPECT_EQ(r.AnchorTyou(), 0.0);
    EXPECT_EQ(r.GetAncName(), QStringLiteral("L=0.000m"));
}

// The drilled length adds the classes that are set: 3.25 + 4.5 = 7.75. The plate thickness makes
// it 8.25, and the extra length passed to TendonTyou makes that 9.75. An empty name is replaced by
// the anchor length to three decimals, and a name that was entered wins over it.
TEST(AncTyouItem, DerivedLengths)
{
    auto r = makeRow(QString(), 4, 0.5, {3.25, U, U, 4.5, U}, QString());
    EXPECT_DOUBLE_EQ(r->SakukouTyou(), 7.75);
    EXPECT_DOUBLE_EQ(r->AnchorTyou(), 8.25);
    EXPECT_DOUBLE_EQ(r->TendonTyou(1.5), 9.75);
    EXPECT_EQ(r->GetAncName(), QStringLiteral("L=8.250m"));
    r->setAncName(QStringLiteral("Ｂタイプ"));
    EXPECT_EQ(r->GetAncName(), QStringLiteral("Ｂタイプ"));

    // The two missing values are not treated alike. A thickness without any drilled class gives an
    // unset anchor length, while drilled classes without a thickness give 0. Callers have to test
    // for both.
    auto thicknessOnly = makeRow(QString(), 1, 0.5, {U, U, U, U, U}, QString());
    EXPECT_EQ(thicknessOnly->SakukouTyou(), U);
    EXPECT_EQ(thicknessOnly->AnchorTyou(), U);

    auto lengthsOnly = makeRow(QString(), 1, U, {2.0, U, U, U, 1.0}, QString());
    EXPECT_DOUBLE_EQ(lengthsOnly->SakukouTyou(), 3.0);
    EXPECT_EQ(lengthsOnly->AnchorTyou(), 0.0);
}

// The value comes first and the class second. The other entries are rounded to three decimals,
// 1.23456 to 1.235 and 2.0004 to 2.0, and unset entries stay unset.
TEST(AncTyouItem, SetSakukouListRoundsTheOtherEntriesAndReplacesTheCollection)
{
    auto r = makeRow(QString(), 1, 0.5, {1.23456, U, 9.9999, 2.0004, 7.0}, QString());
    // The old collection is kept to show that the call builds a new one. Rows that share a
    // collection after Copy depend on this.
    const SakukouLengthsPtr before = r->SakukouList();
    r->SetSakukouList(2.0, 3);
    expectLengths(*r, {1.235, U, 2.0, 2.0, 7.0});
    EXPECT_NE(r->SakukouList(), before);
    EXPECT_EQ(before->item(1), 1.23456); // the old collection is left as it was

    // The entry set is stored unchanged; it is rounded by the next call for another entry.
    r->SetSakukouList(0.12345, 5);
    EXPECT_EQ(r->SakukouList()->item(5), 0.12345);
    r->SetSakukouList(1.0, 1);
    EXPECT_EQ(r->SakukouList()->item(5), 0.123);

    // An index outside 1..5 rounds every entry and stores nothing.
    auto s = makeRow(QString(), 1, 0.5, {1.23456, U, U, U, 3.0001}, QString());
    s->SetSakukouList(99.0, 6);
    expectLengths(*s, {1.235, U, U, U, 3.0});
    s->SetSakukouList(99.0, 0);
    expectLengths(*s, {1.235, U, U, U, 3.0});
}

// The lengths to 0.1 m, closed on the largest class so that they add up to the anchor length
// rounded to 0.1 m; worked by hand.
TEST(AncTyouItem, RoundLengthsToTenthsClosesOnTheLargestClass)
{
    // The first plate and array are the input, platePlace and after the result expected from it. U
    // stands for a class that is not drilled or a thickness that is not given.
    struct Case {
        const char* what;
        double plate;
        std::array<double, 5> before;
        double platePlace;
        std::array<double, 5> after;
    };
    const Case cases[] = {
        // 0.40 + 3.04 + 2.03 + 5.06 = 10.53 → 10.5; 10.5 − (0.4 + 3.0 + 2.0) = 5.1.
        {"the documented example", 0.40, {3.04, 2.03, 5.06, U, U}, 0.4, {3.0, 2.0, 5.1, U, U}},
        // The sample's result 3: 0.3 + 4.939 + 7.643 + 0.618 = 13.500 → 13.5; each class alone
        // gives 4.9 + 7.6 + 0.6 = 13.1, 0.1 m short; 13.5 − (0.3 + 4.9 + 0.6) = 7.7.
        {"three classes of the sample", 0.3, {U, 4.939, U, 7.643, 0.618}, 0.3, {U, 4.9, U, 7.7, 0.6}},
        // Equal largest classes: the first takes the difference. 0.25 → 0.3; 1.25 + 1.25 + 0.25
        // = 2.75 → 2.8; 2.8 − (0.3 + 1.3) = 1.2.
        {"equal largest classes", 0.25, {1.25, 1.25, U, U, U}, 0.3, {1.2, 1.3, U, U, U}},
        // Already to 0.1 m: nothing moves.
        {"lengths to 0.1 m stay", 0.5, {3.2, U, U, 4.5, U}, 0.5, {3.2, U, U, 4.5, U}},
        // Nothing drilled: only the thickness is rounded.
        {"no class set", 0.46, {U, U, U, U, U}, 0.5, {U, U, U, U, U}},
        // No thickness: it stays unset and counts 0. 2.04 + 1.07 = 3.11 → 3.1; 3.1 − 1.1 = 2.0.
        {"no thickness", U, {2.04, 1.07, U, U, U}, U, {2.0, 1.1, U, U, U}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = makeRow(QString(), 1, c.plate, c.before, QString());
        // Both lengths are taken before the call, which overwrites the values they come from. When
        // no class is set, drilled is U and length means nothing, so the check of the sum is
        // skipped for that case.
        const double drilled = r->SakukouTyou();
        const double length = drilled + (vb::isUnset(c.plate) ? 0.0 : c.plate);
        r->RoundLengthsToTenths();
        if (vb::isUnset(c.platePlace)) {
            EXPECT_EQ(r->HanPlateAtusa(), U);
        } else {
            // A tolerance is needed because the closing class comes from a subtraction: 10.5 - 5.4
            // need not give the same double as the literal 5.1.
            EXPECT_NEAR(r->HanPlateAtusa(), c.platePlace, 1e-12);
        }
        double sum = vb::isUnset(c.platePlace) ? 0.0 : c.platePlace;
        for (int k = 1; k <= 5; ++k) {
            const double want = c.after[static_cast<size_t>(k - 1)];
            const double got = r->SakukouList()->item(k);
            if (vb::isUnset(want)) {
                EXPECT_EQ(got, U) << "class " << k;
                // Leaving the turn here also keeps the unset value out of the sum.
                continue;
            }
            EXPECT_NEAR(got, want, 1e-12) << "class " << k;
            sum += got;
        }
        // The lengths add up to the anchor length as the type's name shows it.
        if (!vb::isUnset(drilled)) {
            // Formatting to one decimal and reading the text back gives the target, for example
            // 10.53 becoming 10.5. Adding the classes rounded one by one could miss it by 0.1 m or
            // more.
            EXPECT_NEAR(sum, vb::Val(vb::Format(length, QStringLiteral("0.0"))), 1e-9);
        }
        // Rounding again changes nothing.
        const SakukouLengths once = *r->SakukouList();
        r->RoundLengthsToTenths();
        for (int k = 1; k <= 5; ++k)
            EXPECT_NEAR(r->SakukouList()->item(k), once.item(k), 1e-12) << "class " << k << " again";
    }
}

// After Copy both rows point to one collection. Setting entry 2 of a gives a a new collection
// holding 8.0, while b keeps the old one with that entry unset. Writing into the collection in
// place would change both rows.
TEST(AncTyouItem, CopySharesTheDrillingLengthsWithoutTheSharingShowing)
{
    auto a = rowA();
    a->setGrout(0.25);
    CDataAncTyouItem b;
    b.Copy(*a);
    EXPECT_FALSE(b.CheckModify(*a));
    EXPECT_EQ(b.SakukouList(), a->SakukouList()); // the same collection object
    EXPECT_EQ(b.Grout(), 0.25);

    a->SetSakukouList(8.0, 2);
    expectLengths(b, {3.25, U, U, 4.5, U});
    EXPECT_EQ(a->SakukouList()->item(2), 8.0);
}

// Each change touches one field by a small step: a trailing blank in the name, 0.5000001 for 0.5,
// or 0.0 where the value was unset. The comparison must therefore be exact and must tell zero from
// unset. A new field in the row needs an entry here.
TEST(AncTyouItem, CheckModifyComparesEveryField)
{
    const std::vector<std::pair<const char*, std::function<void(CDataAncTyouItem&)>>> changes = {
        {"AncName", [](CDataAncTyouItem& r) { r.setAncName(QStringLiteral("Ａ－１タイプ ")); }},
        {"AncHonsuu", [](CDataAncTyouItem& r) { r.setAncHonsuu(5); }},
        {"HanPlateAtusa", [](CDataAncTyouItem& r) { r.setHanPlateAtusa(0.5000001); }},
        {"SakukouList entry", [](CDataAncTyouItem& r) { r.SetSakukouList(0.0, 5); }},
        {"Bikou", [](CDataAncTyouItem& r) { r.setBikou(QString()); }},
        {"Grout", [](CDataAncTyouItem& r) { r.setGrout(0.0); }},
    };
    for (const auto& [name, change] : changes) {
        auto a = rowA();
        auto b = rowA(); // equal values in a separate collection
        EXPECT_FALSE(a->CheckModify(*b)) << name;
        change(*b);
        EXPECT_TRUE(a->CheckModify(*b)) << name;
        // Asked from both sides, because an answer that depended on which row is asked would pass
        // the first check alone.
        EXPECT_TRUE(b->CheckModify(*a)) << name;
    }
}

// A refused null leaves the five creation entries in place. Indexes 0 and 6 lie just outside the
// valid range 1 to 5.
TEST(AncTyouItem, NullCollectionAndOutOfRangeEntriesRaise)
{
    CDataAncTyouItem r;
    EXPECT_EQ(errorOf([&] { r.setSakukouList(nullptr); }), 91);
    expectLengths(r, {U, U, U, U, U});
    EXPECT_EQ(errorOf([&] { (void)r.SakukouList()->item(0); }), 9);
    EXPECT_EQ(errorOf([&] { (void)r.SakukouList()->item(6); }), 9);
}

// --- the list ---

TEST(AncTyouList, CopyAppendsToTheRowsItHolds)
{
    // Copy puts new rows behind those already held, so the first two objects stay the same and the
    // source rows arrive as 3 and 4. Callers who want a replacement must start from an empty list.
    CDataAncTyouList target;
    auto first = target.AddNew();
    first->setAncName(QStringLiteral("既存1"));
    auto second = target.AddNew();
    second->setAncName(QStringLiteral("既存2"));

    CDataAncTyouList source;
    source.Add(rowA());
    source.Add(rowC());
    target.Copy(source);

    ASSERT_EQ(target.count(), 4);
    EXPECT_EQ(target.item(1), first);
    EXPECT_EQ(target.item(2), second);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NE(target.item(i + 2), source.item(i)); // new row objects
        EXPECT_FALSE(target.item(i + 2)->CheckModify(*source.item(i)));
    }
    // The copied row is changed to 99 and its source still says 4, so the two are separate
    // objects.
    target.item(3)->setAncHonsuu(99);
    EXPECT_EQ(source.item(1)->AncHonsuu(), 4);

    // An empty source leaves the target as it is; a list copied onto itself doubles.
    CDataAncTyouList empty;
    target.Copy(empty);
    EXPECT_EQ(target.count(), 4);
    // The two rows present at the start must be added once, giving four. A loop that followed the
    // growing count would not end.
    source.Copy(source);
    ASSERT_EQ(source.count(), 4);
    EXPECT_FALSE(source.item(3)->CheckModify(*source.item(1)));
}

// The cases go from two empty lists to a different number of rows, then equal rows in separate
// objects, and last one changed remark in the middle row.
TEST(AncTyouList, CheckModify)
{
    CDataAncTyouList a, b;
    EXPECT_FALSE(a.CheckModify(b));
    fillList3(a);
    EXPECT_TRUE(a.CheckModify(b));
    fillList3(b);
    EXPECT_FALSE(a.CheckModify(b));
    b.item(2)->setBikou(QStringLiteral("変更"));
    EXPECT_TRUE(a.CheckModify(b));
}

// Counting the unset row would add -32768 to the total, giving -32761 where 4 + 3 = 7 is right.
TEST(AncTyouList, TotalAncHonsuuSkipsUnsetCounts)
{
    CDataAncTyouList list;
    EXPECT_EQ(list.TotalAncHonsuu(), 0);
    fillList3(list); // 4, unset, 3
    EXPECT_EQ(list.TotalAncHonsuu(), 7);

    CDataAncTyouList big;
    // The sum 60000 is beyond the 16-bit limit of 32767, and the total raises error 6 where it
    // could wrap round to a negative count.
    big.AddNew()->setAncHonsuu(30000);
    big.AddNew()->setAncHonsuu(30000);
    EXPECT_EQ(errorOf([&] { (void)big.TotalAncHonsuu(); }), 6);
}

// --- the file image ---

TEST(AncTyouSerialize, WriterBytesEqualTheFixtures)
{
    EXPECT_EQ(written([](int16_t f) { CDataAncTyouItem::Serialize(*rowA(), f, 0, 0); }),
              fixture("anctyou_row_a.bin"));

    // A fresh row is written in full, with its unset values as they are, so its size does not
    // depend on which values were entered.
    const QByteArray fresh = written([](int16_t f) {
        CDataAncTyouItem r;
        CDataAncTyouItem::Serialize(r, f, 0, 0);
    });
    EXPECT_EQ(fresh.size(), 56); // a row without name and remark
    EXPECT_EQ(fresh, fixture("anctyou_row_new.bin"));

    // An empty list is just its row count, four zero bytes.
    EXPECT_EQ(written([](int16_t f) {
                  CDataAncTyouList list;
                  CDataAncTyouList::Serialize(list, f, 0, 0);
              }),
              QByteArray("\0\0\0\0", 4));
    EXPECT_EQ(written([](int16_t f) {
                  CDataAncTyouList list;
                  fillList3(list);
                  CDataAncTyouList::Serialize(list, f, 0, 0);
              }),
              fixture("anctyou_list3.bin"));
}

// Reading replaces the rows held before, unlike Copy, which appends. The number of bytes used must
// equal the file's size, so nothing is left over for whatever would follow the list in a larger
// file.
TEST(AncTyouSerialize, ReadingGivesTheValuesAndReplacesTheRows)
{
    const QByteArray bytes = fixture("anctyou_list3.bin");
    CDataAncTyouList list;
    list.AddNew()->setAncName(QStringLiteral("前の行"));
    const qint64 used = readFrom(bytes, [&](int16_t f) { CDataAncTyouList::Serialize(list, f, -1, 16.0f); });
    EXPECT_EQ(used, bytes.size());
    ASSERT_EQ(list.count(), 3);

    const CDataAncTyouItem& a = *list.item(1);
    EXPECT_EQ(a.AncName(), QStringLiteral("Ａ－１タイプ"));
    EXPECT_EQ(a.AncHonsuu(), 4);
    EXPECT_EQ(a.HanPlateAtusa(), 0.5);
    expectLengths(a, {3.25, U, U, 4.5, U});
    EXPECT_EQ(a.Bikou(), QStringLiteral("法面上段"));
    EXPECT_EQ(a.Grout(), U);
    // The middle row was written with its creation values and must come back equal to a new row,
    // which shows that unset values survive the file.
    EXPECT_FALSE(list.item(2)->CheckModify(CDataAncTyouItem()));
    EXPECT_FALSE(list.item(3)->CheckModify(*rowC()));

    // Reading an empty list empties a list that held rows.
    readFrom(fixture("anctyou_list_empty.bin"), [&](int16_t f) { CDataAncTyouList::Serialize(list, f, -1, 16.0f); });
    EXPECT_EQ(list.count(), 0);
}

// A third has no short decimal form, so it shows that lengths are stored at full precision. The
// entry being set is not rounded, and it is the last one set, so it reaches the file unchanged.
// The grout value is lost on the way, yet the second image equals the first because that field is
// not part of it.
TEST(AncTyouSerialize, WriteReadWriteIsByteIdentical)
{
    CDataAncTyouList list;
    fillList3(list);
    list.item(1)->setGrout(0.3); // not stored
    list.item(3)->SetSakukouList(1.0 / 3.0, 2);
    const QByteArray first = written([&](int16_t f) { CDataAncTyouList::Serialize(list, f, 0, 0); });
    CDataAncTyouList back;
    readFrom(first, [&](int16_t f) { CDataAncTyouList::Serialize(back, f, -1, 16.0f); });
    EXPECT_EQ(back.item(1)->Grout(), U);
    EXPECT_EQ(back.item(3)->SakukouList()->item(2), 1.0 / 3.0);
    EXPECT_EQ(written([&](int16_t f) { CDataAncTyouList::Serialize(back, f, 0, 0); }), first);
}

TEST(AncTyouSerialize, EveryTruncationRaises62)
{
    for (const char* name : {"anctyou_list3.bin", "anctyou_list_m3.bin", "anctyou_list_m7.bin"}) {
        const QByteArray bytes = fixture(name);
        // Each length from zero bytes to one byte short of the whole is tried, so a cut falls
        // inside every field at least once.
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            CDataAncTyouList list;
            const int err = errorOf([&] {
                readFrom(bytes.left(n), [&](int16_t f) { CDataAncTyouList::Serialize(list, f, -1, 16.0f); });
            });
            ASSERT_EQ(err, 62) << name << " cut to " << n << " bytes";
            // Rows completed before the cut may remain in the list after the error. A caller that
            // catches it must not take the list for a complete one.
            EXPECT_LT(list.count(), 3) << name; // only the rows read in full
        }
    }
    const QByteArray row = fixture("anctyou_row_a.bin");
    for (qsizetype n = 0; n < row.size(); ++n) {
        CDataAncTyouItem r;
        EXPECT_EQ(errorOf([&] { readFrom(row.left(n), [&](int16_t f) { CDataAncTyouItem::Serialize(r, f, -1, 16.0f); }); }), 62)
            << "row cut to " << n << " bytes";
    }
}

TEST(AncTyouSerialize, DamagedCounts)
{
    struct Case {
        const char* file;
        int error;
    };
    const Case cases[] = {
        {"anctyou_list_count_over.bin", 6},     // beyond the 16-bit count
        {"anctyou_list_count_damaged.bin", 62}, // more rows than the file holds
        {"anctyou_list_m_damaged.bin", 62},     // more lengths than the file holds
        {"anctyou_list_m_negative.bin", 62},
        {"anctyou_list_name_damaged.bin", 62},  // a text count past the end
    };
    for (const Case& c : cases) {
        CDataAncTyouList list;
        // The list is filled first so that the zero count below proves it was emptied before the
        // error was raised. The old rows are lost even when the file cannot be read.
        fillList3(list);
        const int err = errorOf([&] {
            readFrom(fixture(c.file), [&](int16_t f) { CDataAncTyouList::Serialize(list, f, -1, 16.0f); });
        });
        EXPECT_EQ(err, c.error) << c.file;
        EXPECT_EQ(list.count(), 0) << c.file; // emptied, nothing half-read appended
    }
}

// A negative number of rows counts as none and raises no error, while a negative number of lengths
// inside a row raises 62.
TEST(AncTyouSerialize, NegativeCountReadsNoRows)
{
    const QByteArray bytes = fixture("anctyou_list_count_negative.bin");
    CDataAncTyouList list;
    fillList3(list);
    // The file is opened here directly because the test looks at its position afterwards. Four
    // bytes, the count, are consumed, and the next value read is the marker that follows them.
    vb::ScopedFile file{bytes};
    CDataAncTyouList::Serialize(list, file.number(), -1, 16.0f);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(file.file().pos(), 4);
    EXPECT_EQ(file.file().readInt16(), 0x1234);
}

// With three lengths in the file the last two classes stay unset. With seven, the first five are
// kept and the other two are read and dropped. The remark comes after the lengths, so its correct
// text shows that reading went on at the right byte.
TEST(AncTyouSerialize, OtherLengthCountsKeepTheFiveClassesAndStayAligned)
{
    CDataAncTyouList list;
    const QByteArray shortRow = fixture("anctyou_list_m3.bin");
    EXPECT_EQ(readFrom(shortRow, [&](int16_t f) { CDataAncTyouList::Serialize(list, f, -1, 16.0f); }),
              shortRow.size());
    ASSERT_EQ(list.count(), 1);
    expectLengths(*list.item(1), {1.0, 2.0, 3.0, U, U});
    EXPECT_EQ(list.item(1)->Bikou(), QStringLiteral("短い"));

    const QByteArray longRow = fixture("anctyou_list_m7.bin");
    EXPECT_EQ(readFrom(longRow, [&](int16_t f) { CDataAncTyouList::Serialize(list, f, -1, 16.0f); }),
              longRow.size());
    ASSERT_EQ(list.count(), 1);
    expectLengths(*list.item(1), {1.0, 2.0, 3.0, 4.0, 5.0});
    EXPECT_EQ(list.item(1)->Bikou(), QStringLiteral("長い"));
}
