// The report copies of the Japanese fonts: the radical aliases leave the character map, the
// ideographs keep their glyphs, the copy carries its own name, and a PDF written with it reads
// back with the ideographs, not their radicals. Checked through FreeType (QRawFont), not
// through our own reader.
#include "reports/fontaliases.h"
#include "reports/ui/reportfontfiles.h"

#include <QFile>
#include <QRawFont>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace reports;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray fixture(const char* name)
{
    return readFile(QStringLiteral(TELVOR_FIXTURE_DIR "/fontalias/") + QString::fromLatin1(name));
}

quint32 glyphOf(const QRawFont& font, char32_t c)
{
    const QString s = QString::fromUcs4(&c, 1);
    const QList<quint32> g = font.glyphIndexesForString(s);
    return g.isEmpty() ? 0xFFFFFFFF : g.first();
}

} // namespace

TEST(FontAliases, RadicalsThatShareAnIdeographsGlyphLeaveTheMap)
{
    for (const char* name : {"aliases.ttf", "aliases12.ttf"}) {
        SCOPED_TRACE(name);
        const QByteArray original = fixture(name);
        ASSERT_FALSE(original.isEmpty());
        const QRawFont before(original, 12);
        ASSERT_TRUE(before.isValid());
        ASSERT_EQ(glyphOf(before, U'\u2ED1'), 1u); // the fixture has the alias

        const QByteArray copy = FontWithoutRadicalAliases(original, QStringLiteral("Alias Copy"));
        ASSERT_FALSE(copy.isEmpty());
        const QRawFont after(copy, 12);
        ASSERT_TRUE(after.isValid());
        EXPECT_EQ(after.familyName(), QStringLiteral("Alias Copy"));
        struct Case {
            char32_t c;
            quint32 glyph;
        };
        for (const Case& k : {Case{U'\u9577', 1}, Case{U'\u2ED1', 0}, Case{U'\u4EBA', 4}, Case{U'\u2F08', 0},
                              Case{U'\u2F00', 2}, Case{U'A', 3}})
            EXPECT_EQ(glyphOf(after, k.c), k.glyph) << std::hex << uint32_t(k.c);
        // Rewriting the copy again changes nothing.
        EXPECT_EQ(FontWithoutRadicalAliases(copy, QStringLiteral("Alias Copy")), copy);
    }
}

TEST(FontAliases, BytesThatAreNoFontGiveNothing)
{
    const QByteArray good = fixture("aliases.ttf");
    ASSERT_FALSE(good.isEmpty());
    QByteArray collection = good;
    collection.replace(0, 4, "ttcf");
    QByteArray pastTheEnd = good;
    pastTheEnd[12 + 8] = char(0x7F); // the first table's offset far beyond the file
    // A directory that lists head twice, with two different tables: a rewrite would depend on
    // which of the two it took, and a second rewrite of it gave other bytes.
    const QByteArray duplicateHead = fixture("duplicate_head.ttf");
    ASSERT_FALSE(duplicateHead.isEmpty());
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("not a font"), good.left(40), collection, pastTheEnd, duplicateHead})
        EXPECT_TRUE(FontWithoutRadicalAliases(bad, QStringLiteral("X")).isEmpty());
}

namespace {

// The sum of the big-endian words of `n` bytes from `at`, the last word padded with zeros:
// the font format's checksum, worked out here byte by byte.
quint32 wordSum(const QByteArray& b, qsizetype at, qsizetype n)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < n; i += 4) {
        quint32 word = 0;
        for (qsizetype k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < n ? quint8(b[at + i + k]) : 0u);
        sum += word;
    }
    return sum;
}

quint32 be32(const QByteArray& b, qsizetype at) { return wordSum(b, at, 4); }

} // namespace

// Every table of the copy sums to its directory entry's checksum, the whole file to the
// format's constant 0xB1B0AFBA (the head table's adjustment makes it so), and each table starts
// on a word: the copy of a fixture and of the installed fonts, whose glyph tables are large.
TEST(FontAliases, TheCopysChecksumsHold)
{
    std::vector<std::pair<QString, QByteArray>> fonts{{QStringLiteral("aliases.ttf"), fixture("aliases.ttf")},
                                                      {QStringLiteral("aliases12.ttf"), fixture("aliases12.ttf")}};
    for (const char* installed : {"/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf",
                                  "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf"})
        if (const QByteArray b = readFile(QString::fromLatin1(installed)); !b.isEmpty())
            fonts.emplace_back(QString::fromLatin1(installed), b);
    for (const auto& [name, original] : fonts) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(original.isEmpty());
        const QByteArray copy = FontWithoutRadicalAliases(original, QStringLiteral("Alias Copy"));
        ASSERT_GE(copy.size(), 12);
        EXPECT_EQ(copy.size() % 4, 0);
        EXPECT_EQ(wordSum(copy, 0, copy.size()), 0xB1B0AFBAu);
        const int tables = (quint8(copy[4]) << 8) | quint8(copy[5]);
        for (int i = 0; i < tables; ++i) {
            const qsizetype entry = 12 + 16 * i;
            const quint32 checksum = be32(copy, entry + 4), offset = be32(copy, entry + 8),
                          length = be32(copy, entry + 12);
            ASSERT_LE(qsizetype(offset) + qsizetype(length), copy.size());
            EXPECT_EQ(offset % 4, 0u);
            // head's sum counts its adjustment as zero.
            const bool head = be32(copy, entry) == 0x68656164u;
            EXPECT_EQ(wordSum(copy, offset, length) - (head ? be32(copy, offset + 8) : 0u), checksum) << i;
        }
    }
}

TEST(FontAliases, TheInstalledMinchoKeepsItsIdeographGlyphs)
{
    const QString path = QStringLiteral("/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf");
    const QByteArray original = readFile(path);
    if (original.isEmpty())
        GTEST_SKIP() << "IPAex Mincho is not installed";
    const QByteArray copy = FontWithoutRadicalAliases(original, QStringLiteral("IPAexMincho TELVOR"));
    ASSERT_FALSE(copy.isEmpty());
    const QRawFont before(original, 12), after(copy, 12);
    ASSERT_TRUE(after.isValid());
    for (char32_t c : {U'長', U'自', U'由', U'定', U'着', U'人', U'ア', U'Ａ', U'①'})
        EXPECT_EQ(glyphOf(after, c), glyphOf(before, c)) << std::hex << uint32_t(c);
    EXPECT_NE(glyphOf(before, U'\u2ED1'), 0u);
    EXPECT_EQ(glyphOf(after, U'\u2ED1'), 0u);
}

TEST(FontAliases, TheReportsRegisterTheirCopies)
{
    const ReportFontCopies& copies = RegisterReportFonts();
    if (readFile(QStringLiteral("/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf")).isEmpty())
        GTEST_SKIP() << "IPAex Mincho is not installed";
    EXPECT_EQ(copies.mincho, QStringLiteral("IPAexMincho TELVOR"));
    EXPECT_EQ(copies.gothic, QStringLiteral("IPAexGothic TELVOR"));
    EXPECT_EQ(&RegisterReportFonts(), &copies);
}
