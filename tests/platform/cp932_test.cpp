/*
 * Converts between QString and CP932 bytes in both directions and compares the results with byte
 * files or with short literals. Characters with a single code have to survive the trip both ways.
 * Lookalikes, characters with two codes and unmappable characters come back changed, so each
 * direction has its own expected value. byteLength is held to the size that fromUnicode really
 * produces. The tests share nothing but the fixture files.
 */
#include "platform/cp932.h"

#include "platformtest_support.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using platformtest::fixture;

namespace {

struct RoundTrip {
    const char* fixture;
    const char16_t* text;
};

const RoundTrip kRoundTrips[] = {
    {"cp932_tilde.bin", u"～"},
    {"cp932_circled1.bin", u"①"},
    {"cp932_squaremeter.bin", u"㎡"},
    {"cp932_kou.bin", u"髙"},
    {"cp932_halfkana.bin", u"ｱｲｳ"},
    {"cp932_ideospace.bin", u"\u3000"},
    {"cp932_mixed.bin", u"No.1 測点 (ｱ) 12.5㎡が\u3000OK"},
    {"cp932_ascii.bin", u"Anchor 12.5"},
};

} // namespace

TEST(Cp932, RoundTripsMatchTheCodePageBytes)
{
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.fixture);
        const QString text = QString::fromUtf16(c.text);
        const QByteArray bytes = fixture(c.fixture);
        // Without this, an empty fixture would show up as several confusing mismatches; the
        // assertion ends the test at once.
        ASSERT_FALSE(bytes.isEmpty());
        // Hex with spaces makes a failure message show which byte differs.
        EXPECT_EQ(cp932::fromUnicode(text).toHex(' '), bytes.toHex(' '));
        EXPECT_EQ(cp932::toUnicode(bytes), text);
        EXPECT_EQ(cp932::toUnicode(bytes.constData(), bytes.size()), text);
        EXPECT_EQ(cp932::byteLength(text), bytes.size());
    }
}

TEST(Cp932, ByteLengthCountsDoubleByteCharactersTwice)
{
    EXPECT_EQ(cp932::byteLength(QString()), 0);
    EXPECT_EQ(cp932::byteLength(QStringLiteral("ｱｲｳ")), 3);
    // Three characters of two bytes each; the half-width katakana above take one byte each, and
    // the mixed text below is 1 + 2 + 1 = 4.
    EXPECT_EQ(cp932::byteLength(QStringLiteral("髙①～")), 6);
    EXPECT_EQ(cp932::byteLength(QStringLiteral("a\u3000b")), 4);
}

TEST(Cp932, LookalikesAreWrittenAsTheCodePageCharacter)
{
    // Wave dash and minus sign have no code of their own; they are written as the
    // full-width tilde and the full-width hyphen-minus and read back as those.
    struct Case {
        const char* fixture;
        const char16_t* written;
        const char16_t* readBack;
    };
    const Case cases[] = {
        {"cp932_wavedash.bin", u"\u301C", u"\uFF5E"},
        {"cp932_minus.bin", u"\u2212", u"\uFF0D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QByteArray bytes = fixture(c.fixture);
        EXPECT_EQ(cp932::fromUnicode(QString::fromUtf16(c.written)), bytes);
        EXPECT_EQ(cp932::toUnicode(bytes), QString::fromUtf16(c.readBack));
    }
}

TEST(Cp932, BothFormsOfAnIbmExtensionReadTheSameAndTheIbmFormIsWritten)
{
    const QByteArray nec = fixture("cp932_kou_nec.bin");
    const QByteArray ibm = fixture("cp932_kou.bin");
    // If both files held the same bytes, the last check would pass as a plain round trip and prove
    // nothing.
    ASSERT_NE(nec, ibm);
    EXPECT_EQ(cp932::toUnicode(nec), QStringLiteral("髙"));
    EXPECT_EQ(cp932::fromUnicode(cp932::toUnicode(nec)), ibm);
}

TEST(Cp932, SingleBytesOutsideTheConverterTableSurviveAReadAndAWrite)
{
    const QByteArray bytes = fixture("cp932_extra.bin");
    const QString expected = QString::fromUtf8(fixture("cp932_extra.utf8"));
    // Guards against missing files: two empty fixtures would compare equal below.
    ASSERT_EQ(expected.size(), 5);
    EXPECT_EQ(cp932::toUnicode(bytes), expected);
    EXPECT_EQ(cp932::fromUnicode(expected), bytes);
}

TEST(Cp932, UnmappableCharactersBecomeOneQuestionMark)
{
    // The last character is a surrogate pair, so the text has 7 UTF-16 units but must give 6
    // bytes: one question mark for the pair, not two.
    const QString text = QStringLiteral("A€B한C") + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(cp932::fromUnicode(text), QByteArray("A?B?C?"));
    EXPECT_EQ(cp932::byteLength(text), 6);
}

TEST(Cp932, InvalidBytesBecomeReplacementCharacters)
{
    struct Case {
        QByteArray bytes;
        const char16_t* text;
    };
    // In the last row only the lead byte is replaced; the line feed after it must not be swallowed
    // as a trail byte.
    const Case cases[] = {
        {QByteArray("A\x81", 2), u"A\uFFFD"},              // lead byte cut off at the end
        {QByteArray("\x85\x40X", 3), u"\uFFFDX"},          // unassigned pair: one character
        {QByteArray("\x81\n\x82\xA0", 4), u"\uFFFD\nあ"},  // lead byte before a line feed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        EXPECT_EQ(cp932::toUnicode(c.bytes), QString::fromUtf16(c.text));
    }
}

TEST(Cp932, LongTextsConvertCompletely)
{
    // Longer than the converter's working buffer in both directions.
    QString text;
    // Gives 1000 of each character, hence 2000 + 1000 + 1000 = 4000 bytes from 3000 characters.
    for (int i = 0; i < 3000; ++i)
        text += (i % 3 == 0) ? QStringLiteral("測") : (i % 3 == 1) ? QStringLiteral("ｱ") : QStringLiteral("x");
    const QByteArray bytes = cp932::fromUnicode(text);
    EXPECT_EQ(bytes.size(), 1000 * 2 + 1000 + 1000);
    EXPECT_EQ(cp932::toUnicode(bytes), text);
}
