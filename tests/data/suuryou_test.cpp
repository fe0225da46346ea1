/*
 * Exercises CDataSuuryouJyouken: its starting values, its binary file form, the totals over its
 * anchor rows, and copying and comparing. fillSuuryou supplies one known set of values;
 * writtenRecord turns a record into bytes through Serialize, and readRecord does the reverse for a
 * chosen file version. The bytes are compared with stored fixtures, so a changed order or width of
 * a stored field shows up even if writer and reader still agree with each other.
 */
#include "data/suuryoujyouken.h"

#include "platform/cp932.h"
#include "platform/vbfile.h"

#include "datatest_support.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using datatest::rowA;
using datatest::rowC;
using datatest::U;
using testsupport::errorOf;
using testsupport::expectEachChangeIsSeen;
using testsupport::fixture;

namespace {

// The unset mark of the float fields Td, Isetu and Ashiba; U plays that part for the double
// fields.
constexpr float US = vb::kUnsetSingle;

QByteArray writtenRecord(CDataSuuryouJyouken& rec)
{
    // Saves with version 0, and the result still equals the v14 fixture: a low version does not
    // make the writer drop fields.
    return testsupport::written([&](int16_t f) { CDataSuuryouJyouken::Serialize(rec, f, testsupport::kSave, 0); });
}

// Reads the record from the bytes; returns the number of bytes consumed.
qint64 readRecord(const QByteArray& bytes, CDataSuuryouJyouken& rec, float docver)
{
    // docver picks the layout to expect, so it must suit the bytes; a wrong one shifts the fields
    // that follow a gate. Tests compare the returned count with the input size, which catches a
    // reader that stops early.
    return testsupport::readFrom(bytes,
                                 [&](int16_t f) { CDataSuuryouJyouken::Serialize(rec, f, testsupport::kLoad, docver); });
}

// The values of the fixture images.
void fillSuuryou(CDataSuuryouJyouken& r)
{
    // The two rows are added to whatever the list already holds, so the record should come in with
    // an empty list; a second call would leave four rows.
    r.setKouzaiIndex(3);
    r.setKouhouIndex(5);
    r.setKikakuIndex(12);
    r.setYobinaIndex(7);
    // The f suffix matters: expectCommonFields compares exactly with 123.456f, and the double
    // 123.456 is a different number.
    r.setTd(123.456f);
    r.setYotyou(1.5);
    r.setLa(4.0);
    r.setFai(115.0);
    r.setPlateHaba(300.0);
    r.setPlateAtusa(25.0);
    r.setSakukoutype(1);
    r.setIsBousyoku(0);
    r.setBousyokuType(1);
    r.setKumitateType(0);
    r.setTeityakuMethodType(1);
    r.setIsDaiza(0);
    r.setLossRitu(0.15f);
    r.setIsetu(2.0f);
    r.setAshiba(35.5f);
    r.AnctyouList()->Add(rowA());
    r.AnctyouList()->Add(rowC());
    r.setSEEEKousoku(1);
    r.setSSLExtention(2);
    r.setHanryokuType(2);
    r.setRSITyuunyuuType(0);
    r.setSSLHeisoutyou(0.75);
    r.setPrintSoukatu(0);
    r.setIsIsetu(-1);
    r.setIsAshiba(0);
    r.setSyousaiInfo(3);
    r.setInputType(0);
    // The leading space belongs to the text. In code page 932 the text takes 9 bytes, one for the
    // space and two for each of the four other characters; DamagedCountsRaise builds an offset on
    // that.
    r.setInputAddString(QStringLiteral(" 号タイプ"));
    r.setIchiranHeaderType(0);
    r.setKusabiKousokugutyou(0.3);
}

// Every stored field but the three that older versions lack.
void expectCommonFields(const CDataSuuryouJyouken& r)
{
    // TeityakuMethodType, IsDaiza and KusabiKousokugutyou are left to the callers, because their
    // expected values depend on the version.
    EXPECT_EQ(r.KouzaiIndex(), 3);
    EXPECT_EQ(r.KouhouIndex(), 5);
    EXPECT_EQ(r.KikakuIndex(), 12);
    EXPECT_EQ(r.YobinaIndex(), 7);
    EXPECT_EQ(r.Td(), 123.456f);
    EXPECT_EQ(r.yotyou(), 1.5);
    EXPECT_EQ(r.La(), 4.0);
    EXPECT_EQ(r.fai(), 115.0);
    EXPECT_EQ(r.PlateHaba(), 300.0);
    EXPECT_EQ(r.PlateAtusa(), 25.0);
    EXPECT_EQ(r.Sakukoutype(), 1);
    EXPECT_EQ(r.IsBousyoku(), 0);
    EXPECT_EQ(r.BousyokuType(), 1);
    EXPECT_EQ(r.KumitateType(), 0);
    EXPECT_EQ(r.LossRitu(), 0.15f);
    EXPECT_EQ(r.Isetu(), 2.0f);
    EXPECT_EQ(r.Ashiba(), 35.5f);
    EXPECT_EQ(r.SEEEKousoku(), 1);
    EXPECT_EQ(r.SSLExtention(), 2);
    EXPECT_EQ(r.HanryokuType(), 2);
    EXPECT_EQ(r.RSITyuunyuuType(), 0);
    EXPECT_EQ(r.SSLHeisoutyou(), 0.75);
    EXPECT_EQ(r.PrintSoukatu(), 0);
    EXPECT_EQ(r.IsIsetu(), -1);
    EXPECT_EQ(r.IsAshiba(), 0);
    EXPECT_EQ(r.SyousaiInfo(), 3);
    EXPECT_EQ(r.InputType(), 0);
    EXPECT_EQ(r.InputAddString(), QStringLiteral(" 号タイプ"));
    EXPECT_EQ(r.IchiranHeaderType(), 0);
    // item() counts from 1, and the loop below needs both rows, so the count is settled first. A
    // failed ASSERT leaves this helper alone; the calling test goes on.
    ASSERT_EQ(r.AnctyouList()->count(), 2);
    CDataSuuryouJyouken expected;
    fillSuuryou(expected);
    for (int i = 1; i <= 2; ++i)
        EXPECT_FALSE(r.AnctyouList()->item(i)->CheckModify(*expected.AnctyouList()->item(i))) << "row " << i;
}

} // namespace

TEST(SuuryouJyouken, NewRecordHoldsItsCreationValues)
{
    CDataSuuryouJyouken r;
    EXPECT_EQ(r.KouzaiIndex(), -1);
    EXPECT_EQ(r.KouhouIndex(), -1);
    EXPECT_EQ(r.KikakuIndex(), -1);
    EXPECT_EQ(r.YobinaIndex(), -1);
    EXPECT_EQ(r.Td(), US);
    for (double v : {r.yotyou(), r.La(), r.fai(), r.PlateHaba(), r.PlateAtusa(), r.SSLHeisoutyou(),
                     r.KusabiKousokugutyou()})
        EXPECT_EQ(v, U);
    EXPECT_EQ(r.Sakukoutype(), -1);
    EXPECT_EQ(r.IsBousyoku(), -1);
    EXPECT_EQ(r.BousyokuType(), -1);
    EXPECT_EQ(r.KumitateType(), -1);
    EXPECT_EQ(r.TeityakuMethodType(), -1);
    EXPECT_EQ(r.IsDaiza(), -1);
    EXPECT_EQ(r.LossRitu(), 2.2f);
    EXPECT_EQ(r.Isetu(), US);
    EXPECT_EQ(r.Ashiba(), US);
    ASSERT_NE(r.AnctyouList(), nullptr);
    EXPECT_EQ(r.AnctyouList()->count(), 0);
    EXPECT_EQ(r.SEEEKousoku(), 0);
    EXPECT_EQ(r.SSLExtention(), -32768);
    EXPECT_EQ(r.HanryokuType(), -1);
    EXPECT_EQ(r.RSITyuunyuuType(), 1);
    EXPECT_EQ(r.PrintSoukatu(), -1);
    EXPECT_EQ(r.IsIsetu(), -1);
    EXPECT_EQ(r.IsAshiba(), -1);
    EXPECT_EQ(r.SyousaiInfo(), 0);
    EXPECT_EQ(r.InputType(), 1);
    EXPECT_EQ(r.InputAddString(), QStringLiteral(" タイプ"));
    EXPECT_EQ(r.IchiranHeaderType(), 1);
    for (const QString& s : {r.kouzai(), r.kouhou(), r.kikaku(), r.Yobina()})
        EXPECT_TRUE(s.isEmpty());

    // InitData brings every value back and gives a new, empty list.
    CDataSuuryouJyouken changed;
    fillSuuryou(changed);
    changed.setKouzai(QStringLiteral("PC鋼より線"));
    // Holding the old list keeps it alive past InitData, so its rows can still be counted and the
    // new list cannot turn up at the same address.
    const auto oldList = changed.AnctyouList();
    changed.InitData();
    // r is still a new record, so finding no difference also proves that InitData cleared the
    // transient kouzai text.
    EXPECT_FALSE(changed.CheckModify(r));
    EXPECT_NE(changed.AnctyouList(), oldList);
    EXPECT_EQ(oldList->count(), 2);
}

TEST(SuuryouJyouken, WriterBytesEqualTheFixtures)
{
    CDataSuuryouJyouken fresh;
    EXPECT_EQ(writtenRecord(fresh), fixture("suuryou_default.bin"));

    CDataSuuryouJyouken filled;
    fillSuuryou(filled);
    filled.setKouzai(QStringLiteral("鋼材名")); // transient texts are never written
    // Grout is not part of a stored row: the bytes must equal the fixture although row 1 now has a
    // value.
    filled.AnctyouList()->item(1)->setGrout(0.5);
    EXPECT_EQ(writtenRecord(filled), fixture("suuryou_v14.bin"));

    CDataSuuryouJyouken emptyText;
    fillSuuryou(emptyText);
    // A null QString is written like any text of length 0. Its 16-bit count sits at offset 102.
    emptyText.setInputAddString(QString());
    emptyText.AnctyouList()->Clear();
    const QByteArray bytes = writtenRecord(emptyText);
    EXPECT_EQ(bytes, fixture("suuryou_empty_string.bin"));
    EXPECT_EQ(bytes.mid(102, 2), QByteArray("\0\0", 2)); // a count of 0 and no bytes
}

TEST(SuuryouJyouken, ReadingTheNewestLayout)
{
    const QByteArray bytes = fixture("suuryou_v14.bin");
    CDataSuuryouJyouken r;
    // The texts and the extra row are put in beforehand to tell two behaviours apart: reading
    // keeps the transient texts, which the file does not hold, but replaces the rows, so two
    // remain and not three.
    r.setKouzai(QStringLiteral("前の鋼材"));
    r.setYobina(QStringLiteral("前の呼び名"));
    r.AnctyouList()->AddNew();
    // 16.0 lies above the highest gate, and the v14 layout applies to it as well.
    EXPECT_EQ(readRecord(bytes, r, 16.0f), bytes.size());
    expectCommonFields(r);
    EXPECT_EQ(r.TeityakuMethodType(), 1);
    EXPECT_EQ(r.IsDaiza(), 0);
    EXPECT_EQ(r.KusabiKousokugutyou(), 0.3);
    EXPECT_EQ(r.kouzai(), QStringLiteral("前の鋼材")); // left as they were
    EXPECT_EQ(r.Yobina(), QStringLiteral("前の呼び名"));
    EXPECT_EQ(r.AnctyouList()->item(1)->Grout(), U);
}

TEST(SuuryouJyouken, OlderLayoutsLeaveOutTheirMissingFields)
{
    struct Case {
        const char* file;
        float docver;
        int16_t teityaku;
        int16_t daiza;
        double kusabi;
    };
    // The versions bracket the gates: TeityakuMethodType is present at 12.0 but not at 11.999,
    // KusabiKousokugutyou at 13.002 but not at 13.001, IsDaiza at 14.0 but not at 13.5. A missing
    // field gets a fallback: -1, unset and 1, in that order. For IsDaiza this differs from the -1
    // of a new record, so the creation value cannot stand in for it.
    const Case cases[] = {
        {"suuryou_v14.bin", 14.0f, 1, 0, 0.3},
        {"suuryou_v14.bin", 14.001f, 1, 0, 0.3},
        {"suuryou_v13_002.bin", 13.002f, 1, 1, 0.3},
        {"suuryou_v13_002.bin", 13.5f, 1, 1, 0.3},
        {"suuryou_v13_001.bin", 13.001f, 1, 1, U},
        {"suuryou_v13_001.bin", 13.0f, 1, 1, U},
        {"suuryou_v13_001.bin", 12.001f, 1, 1, U},
        {"suuryou_v13_001.bin", 12.0f, 1, 1, U},
        {"suuryou_v11.bin", 11.02f, -1, 1, U},
        {"suuryou_v11.bin", 11.999f, -1, 1, U},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " read as " << c.docver);
        const QByteArray bytes = fixture(c.file);
        CDataSuuryouJyouken r;
        fillSuuryou(r); // every field a value that the reader must replace
        // 7 is neither a stored value nor a fallback here, so a field the reader leaves untouched
        // shows up as 7.
        r.setTeityakuMethodType(7);
        r.setIsDaiza(7);
        r.setKusabiKousokugutyou(7.0);
        EXPECT_EQ(readRecord(bytes, r, c.docver), bytes.size());
        expectCommonFields(r);
        EXPECT_EQ(r.TeityakuMethodType(), c.teityaku);
        EXPECT_EQ(r.IsDaiza(), c.daiza);
        EXPECT_EQ(r.KusabiKousokugutyou(), c.kusabi);
    }
    // Two 16-bit fields and one double make the difference: 2 + 2 + 8 = 12 bytes.
    EXPECT_EQ(fixture("suuryou_v14.bin").size() - fixture("suuryou_v11.bin").size(), 12);
}

TEST(SuuryouJyouken, VersionGatesCompareAsSingles)
{
    // 13.002 as a Single lies just below 13.002; a file version taken as a Single meets it.
    EXPECT_LT(static_cast<double>(CDataSuuryouJyouken::kVerKusabiKousokugutyou), 13.002);
    // The gate has to be compared in float. Tested against the double 13.002, a file version of
    // 13.002f would be too small; the 8 bytes of KusabiKousokugutyou would then stay unread and be
    // taken for the data that follows.
    EXPECT_EQ(CDataSuuryouJyouken::kVerKusabiKousokugutyou, 13.00199985504150390625);
    const float fromText = QStringLiteral("13.002").toFloat();
    CDataSuuryouJyouken r;
    const QByteArray bytes = fixture("suuryou_v13_002.bin");
    EXPECT_EQ(readRecord(bytes, r, fromText), bytes.size());
    EXPECT_EQ(r.KusabiKousokugutyou(), 0.3);
}

TEST(SuuryouJyouken, WriteReadWriteIsByteIdentical)
{
    CDataSuuryouJyouken a;
    fillSuuryou(a);
    // 1/7 has no finite binary form and fills the whole mantissa of a double, so a detour through
    // Single would change the bytes.
    a.AnctyouList()->item(2)->SetSakukouList(1.0 / 7.0, 4);
    const QByteArray first = writtenRecord(a);
    CDataSuuryouJyouken b;
    readRecord(first, b, 16.0f);
    EXPECT_FALSE(b.CheckModify(a));
    EXPECT_EQ(writtenRecord(b), first);

    // An older file is written back in the newest layout.
    CDataSuuryouJyouken old;
    readRecord(fixture("suuryou_v11.bin"), old, 11.02f);
    // Writing stores the fallbacks as ordinary values: once saved again, a v11 record reads back
    // with TeityakuMethodType -1 and IsDaiza 1 under version 14 too.
    CDataSuuryouJyouken expected;
    fillSuuryou(expected);
    expected.setTeityakuMethodType(-1);
    expected.setIsDaiza(1);
    expected.setKusabiKousokugutyou(U);
    EXPECT_EQ(writtenRecord(old), writtenRecord(expected));
}

TEST(SuuryouJyouken, EveryTruncationRaises62)
{
    const std::pair<const char*, float> images[] = {
        {"suuryou_v14.bin", 16.0f},
        {"suuryou_v13_001.bin", 13.001f},
        {"suuryou_v11.bin", 11.02f},
        {"suuryou_default.bin", 16.0f},
    };
    for (const auto& image : images) {
        const char* name = image.first;
        const float docver = image.second;
        const QByteArray bytes = fixture(name);
        // Cuts at each length from 0 to one byte short, so the end falls between fields as well as
        // inside them. A new record per cut keeps the leftovers of one failed read out of the
        // next. Error 62 is Visual Basic's "Input past end of file".
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            CDataSuuryouJyouken r;
            ASSERT_EQ(errorOf([&] { readRecord(bytes.left(n), r, docver); }), 62)
                << name << " cut to " << n << " bytes";
        }
    }
}

TEST(SuuryouJyouken, DamagedCountsRaise)
{
    const QByteArray good = fixture("suuryou_v14.bin");
    const qsizetype addStringAt = 102;
    // 104 is the first byte of the text, behind its 2-byte count. After 9 bytes of text come 2 + 8
    // bytes of fixed fields, so the row count starts at 104 + 9 + 2 + 8 = 123. The check below
    // ends the test if a layout change moves it, before patches hit the wrong bytes.
    const qsizetype listAt = 104 + cp932::byteLength(QStringLiteral(" 号タイプ")) + 2 + 8;
    ASSERT_EQ(good.mid(listAt, 4), QByteArray("\2\0\0\0", 4));

    // Replaces as many bytes as it puts in, so the length and later offsets hold. It works on a
    // copy, so the cases do not build on each other.
    const auto patched = [&](qsizetype at, const QByteArray& with) {
        QByteArray b = good;
        b.replace(at, with.size(), with);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        int error;
    };
    // The counts are little-endian: ff 7f is 32767, fe ff is -2, ff ff ff 7f is 2147483647 and 30
    // 75 00 00 is 30000. The two row counts fail differently: 2147483647 does not fit 16 bits and
    // raises overflow, error 6, while 30000 fits and raises 62 because the file has too few rows.
    const Case cases[] = {
        {"text count past the end", patched(addStringAt, QByteArray("\xff\x7f", 2)), 62},
        {"negative text count", patched(addStringAt, QByteArray("\xfe\xff", 2)), 62},
        {"row count beyond 16 bits", patched(listAt, QByteArray("\xff\xff\xff\x7f", 4)), 6},
        {"row count past the end", patched(listAt, QByteArray("\x30\x75\0\0", 4)), 62},
    };
    for (const Case& c : cases) {
        CDataSuuryouJyouken r;
        EXPECT_EQ(errorOf([&] { readRecord(c.bytes, r, 16.0f); }), c.error) << c.what;
    }
}

TEST(SuuryouJyouken, Totals)
{
    CDataSuuryouJyouken empty;
    // With no contributing row these sums give the unset mark, which keeps "nothing known" apart
    // from 0. TotalAncHonsuu differs and gives 0.
    EXPECT_EQ(empty.TotalGrout(), U);
    EXPECT_EQ(empty.TotalSakukouTyou(), U);
    for (int16_t k = 1; k <= 5; ++k)
        EXPECT_EQ(empty.TotalSakukouTyouDoshitu(k), U);
    EXPECT_EQ(empty.TotalAncHonsuu(), 0.0);

    CDataSuuryouJyouken r;
    fillSuuryou(r); // rows: 4 anchors of 3.25 + 4.5 m, 3 anchors of 1.0 + 2.0 + 0.5 m
    EXPECT_EQ(r.TotalGrout(), U); // no grout volume: unset, not 0
    r.AnctyouList()->item(1)->setGrout(0.5);
    // The value per anchor times the anchors of the row: 0.5 * 4 = 2.0. Row 2 has no grout and is
    // passed over; adding its unset mark would spoil the sum.
    EXPECT_DOUBLE_EQ(r.TotalGrout(), 2.0);
    // 31 + 10.5 = 41.5. The totals by index below split the same sum: 16 + 6 + 18 + 1.5 = 41.5,
    // with nothing at index 3.
    EXPECT_DOUBLE_EQ(r.TotalSakukouTyou(), 7.75 * 4 + 3.5 * 3);
    EXPECT_DOUBLE_EQ(r.TotalSakukouTyouDoshitu(1), 3.25 * 4 + 1.0 * 3);
    EXPECT_DOUBLE_EQ(r.TotalSakukouTyouDoshitu(2), 2.0 * 3);
    EXPECT_EQ(r.TotalSakukouTyouDoshitu(3), U);
    EXPECT_DOUBLE_EQ(r.TotalSakukouTyouDoshitu(4), 4.5 * 4);
    EXPECT_DOUBLE_EQ(r.TotalSakukouTyouDoshitu(5), 0.5 * 3);
    // Valid indexes run from 1 to 5; a value just outside gives unset and raises no error.
    EXPECT_EQ(r.TotalSakukouTyouDoshitu(0), U);
    EXPECT_EQ(r.TotalSakukouTyouDoshitu(6), U);
    EXPECT_EQ(r.TotalAncHonsuu(), 7.0);

    // A row without any drilling length adds nothing to the drilling totals.
    r.AnctyouList()->AddNew()->setAncHonsuu(10);
    EXPECT_DOUBLE_EQ(r.TotalSakukouTyou(), 7.75 * 4 + 3.5 * 3);
    // The anchors of the row without lengths do count here: 7 + 10 = 17.
    EXPECT_EQ(r.TotalAncHonsuu(), 17.0);
}

TEST(SuuryouJyouken, CopyAppendsNewRowsAndCopiesEveryField)
{
    CDataSuuryouJyouken source;
    fillSuuryou(source);
    source.setKouzai(QStringLiteral("鋼材"));
    source.setKouhou(QStringLiteral("工法"));
    source.setKikaku(QStringLiteral("規格"));
    source.setYobina(QStringLiteral("呼び名"));

    CDataSuuryouJyouken copy;
    copy.Copy(source);
    // The copy is equal because its list started empty; transient texts are carried over too.
    EXPECT_FALSE(copy.CheckModify(source));
    EXPECT_EQ(copy.kouzai(), QStringLiteral("鋼材"));
    EXPECT_NE(copy.AnctyouList(), source.AnctyouList());
    ASSERT_EQ(copy.AnctyouList()->count(), 2);
    for (int i = 1; i <= 2; ++i)
        EXPECT_NE(copy.AnctyouList()->item(i), source.AnctyouList()->item(i));
    copy.AnctyouList()->item(1)->setAncHonsuu(9);
    EXPECT_EQ(source.AnctyouList()->item(1)->AncHonsuu(), 4);

    // The own rows are kept: the copy's rows come after them.
    CDataSuuryouJyouken holding;
    auto own = holding.AnctyouList()->AddNew();
    // Rows are added to the one already there, 1 + 2 = 3, so the result differs from the source. A
    // caller that wants an equal record must start with an empty list.
    holding.Copy(source);
    ASSERT_EQ(holding.AnctyouList()->count(), 3);
    EXPECT_EQ(holding.AnctyouList()->item(1), own);
    EXPECT_TRUE(holding.CheckModify(source));
}

TEST(SuuryouJyouken, CheckModifyComparesEveryField)
{
    using R = CDataSuuryouJyouken;
    // Each entry moves the record away from what fillSuuryou gives, so a value changed there must
    // not coincide with the one used here. A new compared field needs its own entry. The transient
    // texts count as differences although they are not stored, and so does a single trailing space
    // in InputAddString.
    const std::vector<std::function<void(R&)>> changes = {
        [](R& r) { r.setKouzaiIndex(4); },
        [](R& r) { r.setKouhouIndex(4); },
        [](R& r) { r.setKikakuIndex(4); },
        [](R& r) { r.setYobinaIndex(4); },
        [](R& r) { r.setTd(123.457f); },
        [](R& r) { r.setYotyou(1.6); },
        [](R& r) { r.setLa(4.1); },
        [](R& r) { r.setFai(116.0); },
        [](R& r) { r.setPlateHaba(301.0); },
        [](R& r) { r.setPlateAtusa(26.0); },
        [](R& r) { r.setSakukoutype(0); },
        [](R& r) { r.setIsBousyoku(-1); },
        [](R& r) { r.setBousyokuType(0); },
        [](R& r) { r.setKumitateType(1); },
        [](R& r) { r.setTeityakuMethodType(0); },
        [](R& r) { r.setIsDaiza(1); },
        [](R& r) { r.setLossRitu(0.2f); },
        [](R& r) { r.setIsetu(3.0f); },
        [](R& r) { r.setAshiba(36.0f); },
        [](R& r) { r.AnctyouList()->item(2)->setBikou(QString()); },
        [](R& r) { r.AnctyouList()->AddNew(); },
        [](R& r) { r.setSEEEKousoku(0); },
        [](R& r) { r.setSSLExtention(3); },
        [](R& r) { r.setHanryokuType(1); },
        [](R& r) { r.setRSITyuunyuuType(1); },
        [](R& r) { r.setSSLHeisoutyou(0.8); },
        [](R& r) { r.setPrintSoukatu(-1); },
        [](R& r) { r.setIsIsetu(0); },
        [](R& r) { r.setIsAshiba(-1); },
        [](R& r) { r.setSyousaiInfo(4); },
        [](R& r) { r.setInputType(1); },
        [](R& r) { r.setInputAddString(QStringLiteral(" 号タイプ ")); },
        [](R& r) { r.setIchiranHeaderType(1); },
        [](R& r) { r.setKusabiKousokugutyou(0.4); },
        [](R& r) { r.setKouzai(QStringLiteral("a")); },
        [](R& r) { r.setKouhou(QStringLiteral("a")); },
        [](R& r) { r.setKikaku(QStringLiteral("a")); },
        [](R& r) { r.setYobina(QStringLiteral("a")); },
    };
    expectEachChangeIsSeen<R>(fillSuuryou, changes);
}

TEST(SuuryouJyouken, NullAnchorTypeListIsRefused)
{
    CDataSuuryouJyouken r;
    const auto list = r.AnctyouList();
    // 91 is Visual Basic's "Object variable not set". The setter has to refuse before it stores
    // anything, so that the former list stays in place.
    EXPECT_EQ(errorOf([&] { r.setAnctyouList(nullptr); }), 91);
    EXPECT_EQ(r.AnctyouList(), list);
    auto other = std::make_shared<CDataAncTyouList>();
    // The record takes the passed object itself, not a copy, so later changes through other show
    // in the record.
    r.setAnctyouList(other);
    EXPECT_EQ(r.AnctyouList(), other);
}
