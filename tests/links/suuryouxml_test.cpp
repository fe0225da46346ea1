// The quantity-condition file of the CAD program: files of an independent generator (CP932,
// CRLF, indentation), the unset values, the rounding of the drilling lengths, and every fault
// that must leave the conditions as they were.
#include "links/suuryouxml.h"

#include "data/suuryoujyouken.h"
#include "platform/messages.h"

#include "links_support.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace ConectXML;
using linkstest::fixturePath;

namespace {

// Conditions that a read must either replace or leave alone: every field read from a file set
// to a value no file here holds, and two anchor types.
void fillBefore(CDataSuuryouJyouken& s)
{
    s.setYotyou(9.75);
    s.setLa(8.25);
    s.setTd(111.5f);
    s.setFai(90);
    s.setKouzai(QStringLiteral("前の鋼材"));
    s.setKouhou(QStringLiteral("前の工法"));
    s.setKikaku(QStringLiteral("前の規格"));
    s.setYobina(QStringLiteral("前の呼び名"));
    // Unlike the other fields set here, this one is not part of the file format, so it must still
    // be 3 after a successful read.
    s.setIsetu(3);
    // Rows are appended, not reset: a second call on the same object gives four. The loop counts
    // from 0 but the list from 1, so item(1) is 前0 with count 5 and item(2) is 前1 with count 6.
    for (int i = 0; i < 2; ++i) {
        const auto item = s.AnctyouList()->AddNew();
        item->setAncName(QStringLiteral("前%1").arg(i));
        item->setAncHonsuu(static_cast<int16_t>(5 + i));
        item->setHanPlateAtusa(0.25);
        item->SetSakukouList(6.5, 2);
    }
}

// Row and soil class both count from 1, the classes running to 5. Nothing is checked here, so a
// test asserts the row count before it asks for a length.
double length(const CDataSuuryouJyouken& s, int row, int soilClass)
{
    return s.AnctyouList()->item(row)->SakukouList()->item(soilClass);
}

} // namespace

TEST(SuuryouXml, AllEmptyTextsGiveTheUnsetValues)
{
    msg::ScriptedMessages messages;
    CDataSuuryouJyouken s;
    fillBefore(s);
    ASSERT_TRUE(ReadSuuryouXml(fixturePath(QStringLiteral("suuryou_empty.xml")), s));
    EXPECT_TRUE(messages.calls().empty());
    // The unset mark is assigned, not calculated, so exact comparison is right here.
    EXPECT_EQ(s.yotyou(), -1E+308);
    EXPECT_EQ(s.La(), -1E+308);
    EXPECT_EQ(s.fai(), -1E+308);
    // This field is a float, whose largest magnitude is about 3.4E+38; the -1E+308 of the double
    // fields would not fit, so it has an unset mark of its own.
    EXPECT_EQ(s.Td(), -1E+38f);
    EXPECT_EQ(s.kouzai(), QString());
    EXPECT_EQ(s.kouhou(), QString());
    EXPECT_EQ(s.kikaku(), QString());
    EXPECT_EQ(s.Yobina(), QString());
    // The one empty row replaced the two rows held before.
    ASSERT_EQ(s.AnctyouList()->count(), 1);
    const auto row = s.AnctyouList()->item(1);
    EXPECT_EQ(row->AncName(), QString());
    // The lowest 16-bit value marks an unset count. It comes from an empty text only: the same
    // number written out in a file is refused as out of range, as the fault cases below show.
    EXPECT_EQ(row->AncHonsuu(), -32768);
    EXPECT_EQ(row->HanPlateAtusa(), -1E+308);
    // The rows held before had lengths of their own, so a class skipped by the reader would show
    // up here.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(length(s, 1, k), -1E+308) << k;
    EXPECT_EQ(s.Isetu(), 3.0f); // a field the file does not hold stays
}

TEST(SuuryouXml, AFileWithoutAnchorTypesKeepsTheRows)
{
    msg::ScriptedMessages messages;
    CDataSuuryouJyouken s;
    fillBefore(s);
    ASSERT_TRUE(ReadSuuryouXml(fixturePath(QStringLiteral("suuryou_no_list.xml")), s));
    EXPECT_EQ(s.yotyou(), 1.5);
    EXPECT_EQ(s.La(), 4.5);
    // The literal needs its f: 345.6 as a double differs from the nearest float, and the
    // comparison would fail.
    EXPECT_EQ(s.Td(), 345.6f);
    EXPECT_EQ(s.fai(), 135);
    EXPECT_EQ(s.kouzai(), QStringLiteral("ＰＣ鋼より線"));
    EXPECT_EQ(s.kouhou(), QStringLiteral("ＳＥＥＥ工法")); // without the blanks around it
    EXPECT_EQ(s.kikaku(), QStringLiteral("Ｆ型"));
    EXPECT_EQ(s.Yobina(), QStringLiteral("F100TA"));
    ASSERT_EQ(s.AnctyouList()->count(), 2);
    // The single fields above were replaced while the list was left alone: without a row in the
    // file, the old rows are not cleared.
    EXPECT_EQ(s.AnctyouList()->item(1)->AncName(), QStringLiteral("前0"));
    EXPECT_EQ(s.AnctyouList()->item(2)->AncHonsuu(), 6);
}

TEST(SuuryouXml, ThreeRowsReplaceTheListInFileOrder)
{
    msg::ScriptedMessages messages;
    CDataSuuryouJyouken s;
    fillBefore(s);
    // Starting with more rows than the file holds shows that the surplus goes too: overwriting in
    // place would leave four, appending would give seven.
    fillBefore(s); // four rows before
    ASSERT_TRUE(ReadSuuryouXml(fixturePath(QStringLiteral("suuryou_3rows.xml")), s));
    EXPECT_TRUE(messages.calls().empty());
    ASSERT_EQ(s.AnctyouList()->count(), 3);
    const auto a = s.AnctyouList()->item(1);
    EXPECT_EQ(a->AncName(), QStringLiteral("Ａタイプ"));
    EXPECT_EQ(a->AncHonsuu(), 12);
    EXPECT_EQ(a->HanPlateAtusa(), 0.3);
    EXPECT_EQ(length(s, 1, 1), 5.5);
    EXPECT_EQ(length(s, 1, 2), 2);
    // An empty length stays in its own class as unset; it does not move the 1.25 of class 4
    // forward.
    EXPECT_EQ(length(s, 1, 3), -1E+308);
    EXPECT_EQ(length(s, 1, 4), 1.25);
    EXPECT_EQ(length(s, 1, 5), -1E+308);
    const auto b = s.AnctyouList()->item(2);
    EXPECT_EQ(b->AncName(), QStringLiteral("Ｂタイプ"));
    EXPECT_EQ(b->AncHonsuu(), 7);
    EXPECT_EQ(b->HanPlateAtusa(), -1E+308);
    EXPECT_EQ(length(s, 2, 5), 8);
    const auto c = s.AnctyouList()->item(3);
    // A row without name and count is still a row: it is kept with unset values, and its plate
    // thickness is read.
    EXPECT_EQ(c->AncName(), QString());
    EXPECT_EQ(c->AncHonsuu(), -32768);
    EXPECT_EQ(c->HanPlateAtusa(), 0.45);
}

TEST(SuuryouXml, DrillingLengthsOfClassesOneToFourKeepThreeDecimalsClassFiveAsRead)
{
    msg::ScriptedMessages messages;
    CDataSuuryouJyouken s;
    ASSERT_TRUE(ReadSuuryouXml(fixturePath(QStringLiteral("suuryou_round.xml")), s));
    EXPECT_EQ(length(s, 1, 1), 1.235);
    EXPECT_EQ(length(s, 1, 2), 2.0);
    EXPECT_EQ(length(s, 1, 4), 0.1);
    // Rounded like the other classes this would be 1.235, so the extra decimals prove that class 5
    // skips the rounding.
    EXPECT_EQ(length(s, 1, 5), 1.23456);
}

TEST(SuuryouXml, CountsRoundHalfToEvenAndTheGridLimitsThemselvesPass)
{
    msg::ScriptedMessages messages;
    CDataSuuryouJyouken s;
    ASSERT_TRUE(ReadSuuryouXml(fixturePath(QStringLiteral("suuryou_half.xml")), s));
    ASSERT_EQ(s.AnctyouList()->count(), 3);
    // Half to even takes both 1.5 and 2.5 to 2, and both 3.5 and 4.5 to 4, so a tie never ends on
    // an odd count.
    EXPECT_EQ(s.AnctyouList()->item(1)->AncHonsuu(), 2);
    EXPECT_EQ(s.AnctyouList()->item(2)->AncHonsuu(), 4);
    EXPECT_EQ(s.AnctyouList()->item(3)->AncHonsuu(), 999);

    // The same object is read into three times; the counts 3, 2 and 100 also show that each read
    // replaces the rows of the one before.
    ASSERT_TRUE(ReadSuuryouXml(fixturePath(QStringLiteral("suuryou_limits.xml")), s));
    ASSERT_EQ(s.AnctyouList()->count(), 2);
    EXPECT_EQ(s.AnctyouList()->item(1)->AncName().size(), 30);
    EXPECT_EQ(s.AnctyouList()->item(1)->HanPlateAtusa(), 9.9);
    EXPECT_EQ(length(s, 1, 1), 999.9);
    EXPECT_EQ(length(s, 1, 5), 999.9);
    EXPECT_EQ(s.AnctyouList()->item(2)->AncHonsuu(), 999);

    ASSERT_TRUE(ReadSuuryouXml(fixturePath(QStringLiteral("suuryou_100rows.xml")), s));
    // One hundred rows is the last count accepted; the file with 101 is among the faults below.
    EXPECT_EQ(s.AnctyouList()->count(), 100);
    EXPECT_TRUE(messages.calls().empty());
}

// Every fault: one message naming the file and what is wrong, false, nothing changed.
TEST(SuuryouXml, AFaultyFileChangesNothing)
{
    struct Case {
        const char* file;
        // Matched as a part of the message, so an entry may stop early, as some of the range texts
        // do.
        const char* detail;
        int style;
    };
    // Faults in a second or third row show that good rows before them are not applied. 40000 is
    // beyond a 16-bit integer and must be reported as out of range, not wrapped to -25536. 1E+39
    // is a valid double but too large for a float, and counts as not numeric.
    const Case cases[] = {
        {"suuryou_missing_child.xml", "2番目の SURYOU_LIST の TAMAISHI がありません。", msg::vbExclamation},
        {"suuryou_missing_anc_child.xml", "ANCINFO の KIKAKU がありません。", msg::vbExclamation},
        {"suuryou_no_ancinfo.xml", "ANCINFO がありません。", msg::vbExclamation},
        {"suuryou_bad_ancnum.xml", "2番目の SURYOU_LIST の ANCNUM の値「abc」が数値ではありません。", msg::vbExclamation},
        {"suuryou_bad_ancnum_40000.xml", "3番目の SURYOU_LIST の ANCNUM の値「40000」が範囲（0～999）を超えています。",
         msg::vbExclamation},
        {"suuryou_over_ancnum.xml", "1番目の SURYOU_LIST の ANCNUM の値「1000」が範囲（0～999）を超えています。",
         msg::vbExclamation},
        {"suuryou_negative_ancnum.xml", "1番目の SURYOU_LIST の ANCNUM の値「-1」が範囲", msg::vbExclamation},
        {"suuryou_min16_ancnum.xml", "2番目の SURYOU_LIST の ANCNUM の値「-32768」が範囲（0～999）を超えています。",
         msg::vbExclamation},
        {"suuryou_over_atusa.xml", "3番目の SURYOU_LIST の HANRYOKUATUSA の値「10」が範囲（0～9.9）を超えています。",
         msg::vbExclamation},
        {"suuryou_over_kougan.xml", "2番目の SURYOU_LIST の KOUGAN の値「1000」が範囲（0～999.9）を超えています。",
         msg::vbExclamation},
        {"suuryou_negative_nangan.xml", "1番目の SURYOU_LIST の NANGAN の値「-0.5」が範囲", msg::vbExclamation},
        {"suuryou_bad_length.xml", "1番目の SURYOU_LIST の REKISHITUDO の値「1,5」が数値ではありません。",
         msg::vbExclamation},
        {"suuryou_long_name.xml", "1番目の SURYOU_LIST の ANCTYPE が30文字を超えています。", msg::vbExclamation},
        {"suuryou_bad_kajyuu.xml", "ANCINFO の KAJYUU の値「1E+39」が数値ではありません。", msg::vbExclamation},
        {"suuryou_bad_yotyou.xml", "ANCINFO の YOTYOU の値「1.5m」が数値ではありません。", msg::vbExclamation},
        {"suuryou_101rows.xml", "アンカータイプ数は、100までです。", msg::vbExclamation},
        {"suuryou_doctype.xml", "文書型定義（DOCTYPE）を含むファイルは読み込めません。", msg::vbExclamation},
        {"suuryou_broken.xml", "XMLファイルを解析できませんでした。", msg::vbOKOnly},
        {"no_such_file.xml", "ファイルがありません。", msg::vbExclamation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Made anew for each file, so that the single message expected below belongs to this case
        // alone.
        msg::ScriptedMessages messages;
        CDataSuuryouJyouken s;
        fillBefore(s);
        CDataSuuryouJyouken before;
        // The copy has to be taken before the read; CheckModify then compares against it and
        // returns false when nothing differs.
        before.Copy(s);
        const QString path = fixturePath(QString::fromUtf8(c.file));
        EXPECT_FALSE(ReadSuuryouXml(path, s));
        EXPECT_FALSE(s.CheckModify(before));
        EXPECT_EQ(s.AnctyouList()->count(), 2);
        // An assertion, not an expectation, because the next line takes the first element.
        ASSERT_EQ(messages.calls().size(), 1u);
        const msg::Request& m = messages.calls()[0];
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("数量条件ファイル「%1」を読み込めませんでした。\n").arg(path)))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.detail))) << m.text.toStdString();
        EXPECT_EQ(m.style, c.style);
        EXPECT_FALSE(m.text.contains(QStringLiteral("SECRET")));
    }
}

// A FIFO (without a writer, which would block a plain open), a folder and a device are no
// files; neither is a file beyond 4 MiB. A file of exactly 4 MiB is read.
TEST(SuuryouXml, OnlyARegularFileOfAtMostFourMiBIsRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.xml"));
    // The owner may read and write the FIFO, so a refusal comes from its kind and not from missing
    // permission.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray good = testsupport::readFile(fixturePath(QStringLiteral("suuryou_3rows.xml")));
    const QString exact = dir.filePath(QStringLiteral("exact.xml"));
    // Blanks after the root element are allowed in XML, so the padding brings the file to exactly
    // 4,194,304 bytes and leaves its content as it was.
    testsupport::writeFile(exact, good + QByteArray(ConectXML::kSuuryouMaxFileBytes - good.size(), ' '));
    const QString over = dir.filePath(QStringLiteral("over.xml"));
    // One byte more than the file above and otherwise the same, so only the size can decide.
    testsupport::writeFile(over, good + QByteArray(ConectXML::kSuuryouMaxFileBytes + 1 - good.size(), ' '));

    struct Case {
        QString path;
        const char* detail; // null: read
    };
    const Case cases[] = {
        {fifo, "通常のファイルではありません"},
        {dir.path(), "通常のファイルではありません"},
        {QStringLiteral("/dev/null"), "通常のファイルではありません"},
        {over, "ファイルが大きすぎます（4MiBまで）。"},
        {exact, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        msg::ScriptedMessages messages;
        CDataSuuryouJyouken s;
        fillBefore(s);
        QString reason;
        // The check gives its reason through the pointer and shows no message itself: after both
        // calls, exactly one message is expected.
        EXPECT_EQ(CheckSuuryouXmlPath(c.path, &reason), c.detail == nullptr);
        const bool read = ReadSuuryouXml(c.path, s);
        if (!c.detail) {
            EXPECT_TRUE(read);
            EXPECT_EQ(s.AnctyouList()->count(), 3);
            EXPECT_TRUE(messages.calls().empty());
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.detail))) << reason.toStdString();
        EXPECT_EQ(s.AnctyouList()->count(), 2);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.contains(QString::fromUtf8(c.detail)));
    }
}

// The parse step alone reads into its own object: a fault half-way through the rows leaves
// the caller's data as it was.
TEST(SuuryouXml, ParseFillsTheDataOnlyWhenTheWholeFileIsRead)
{
    SuuryouXmlData data;
    SuuryouXmlError error;
    ASSERT_TRUE(ParseSuuryouXml(testsupport::readFile(fixturePath(QStringLiteral("suuryou_3rows.xml"))), data, error));
    ASSERT_EQ(data.Rows.size(), 3u);
    // The same object is passed again, still holding the three rows of the good file, so anything
    // written before the fault is found would be seen.
    EXPECT_FALSE(ParseSuuryouXml(testsupport::readFile(fixturePath(QStringLiteral("suuryou_missing_child.xml"))),
                                 data, error));
    // The XML itself is well formed; a missing element is a fault of content and does not set this
    // flag.
    EXPECT_FALSE(error.ParseError);
    EXPECT_EQ(data.Rows.size(), 3u);
    // These rows count from 0, unlike the list of the conditions, so index 1 is the second row,
    // the very one that is faulty in the other file.
    EXPECT_EQ(data.Rows[1].AncName, QStringLiteral("Ｂタイプ"));
}
