// The wrapping of a text that is wider than its box: lines cut where they fill the box at 80 %
// narrowing, after a space where the line has one, never before a closing mark, at most as
// many as the box holds; and the builder's estimate of the lines by the CP932 width.
#include "reports/textwrap.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Every character one unit wide.
double units(const QString& s) { return static_cast<double>(s.size()); }

} // namespace

TEST(TextWrap, LinesAreCutWhereTheyFillTheirWidth)
{
    struct Case {
        const char* what;
        const char* text;
        double limit;
        int maxLines;
        QStringList lines;
    };
    const Case cases[] = {
        {"fits: one line", "アンカー", 4, 3, {QStringLiteral("アンカー")}},
        {"cut by characters", "アンカー鋼材加工組立挿入", 5, 3,
         {QStringLiteral("アンカー鋼"), QStringLiteral("材加工組立"), QStringLiteral("挿入")}},
        {"after a space in the second half", "SEEE F70TA 4S15.2", 9, 3,
         {QStringLiteral("SEEE"), QStringLiteral("F70TA"), QStringLiteral("4S15.2")}},
        {"a line never begins with a closing mark", "鋼材加工・組立、挿入", 7, 3,
         {QStringLiteral("鋼材加工・組"), QStringLiteral("立、挿入")}},
        {"what the box cannot hold stays on the last line", "一二三四五六七八九十", 3, 2,
         {QStringLiteral("一二三"), QStringLiteral("四五六七八九十")}},
        {"one line at most", "一二三四五六", 2, 1, {QStringLiteral("一二三四五六")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(QString::fromUtf8(c.text), units, c.limit, c.maxLines), c.lines) << c.what;
}

// A number, and any run of Latin letters and digits, is never cut: a line ends before it, and a
// run wider than a line by itself stands whole on a line of its own (the renderer narrows it).
TEST(TextWrap, NumbersAndLatinRunsAreNeverCut)
{
    struct Case {
        const char* what;
        const char* text;
        double limit;
        int maxLines;
        QStringList lines;
    };
    const Case cases[] = {
        {"a quantity wider than its line", "1200.000", 7, 3, {QStringLiteral("1200.000")}},
        {"a total after its label", "合計14218.010", 8, 3, {QStringLiteral("合計"), QStringLiteral("14218.010")}},
        {"thousands and decimals", "金額1,234,567円", 6, 3,
         {QStringLiteral("金額"), QStringLiteral("1,234,567"), QStringLiteral("円")}},
        {"a sign stays with its digits", "差-12.5", 4, 3, {QStringLiteral("差"), QStringLiteral("-12.5")}},
        {"a name of letters and digits", "鋼材4S15.2", 5, 3, {QStringLiteral("鋼材"), QStringLiteral("4S15.2")}},
        {"a unit", "地盤反力度kN/m2", 7, 3, {QStringLiteral("地盤反力度"), QStringLiteral("kN/m2")}},
        {"a per cent", "ロス率12.5%", 6, 3, {QStringLiteral("ロス率"), QStringLiteral("12.5%")}},
        {"a run too wide keeps its closing mark", "12345678）あ", 4, 3,
         {QStringLiteral("12345678）"), QStringLiteral("あ")}},
        {"a run past the last line stays on it", "長さ12.50m及び13.75m", 5, 2,
         {QStringLiteral("長さ"), QStringLiteral("12.50m及び13.75m")}},
        {"Japanese text still wraps by characters", "削孔長10m超過", 4, 3,
         {QStringLiteral("削孔長"), QStringLiteral("10m超"), QStringLiteral("過")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(QString::fromUtf8(c.text), units, c.limit, c.maxLines), c.lines) << c.what;
}

// 10 pt: an em is 352.78 (0.01 mm), a CP932 byte half of it. A box 4000 wide holds lines of
// 4000 / 0.8 = 5000 = 28.3 bytes: 14 full-width characters; 40 of them take 3 lines, which
// at 1.15 em a line are 3 × 352.78 × 1.15 = 1217.1 high.
TEST(TextWrap, TheEstimateCountsFullWidthCharactersAsTwoBytes)
{
    const TextFont font{QStringLiteral("ＭＳ 明朝"), 10.0, false, false};
    EXPECT_NEAR(EmOf(10.0), 352.78, 0.01);
    EXPECT_EQ(EstimatedLines(QString(14, QChar(u'あ')), font, 4000), 1);
    EXPECT_EQ(EstimatedLines(QString(15, QChar(u'あ')), font, 4000), 2);
    EXPECT_EQ(EstimatedLines(QString(40, QChar(u'あ')), font, 4000), 3);
    EXPECT_EQ(EstimatedLines(QString(28, QLatin1Char('a')), font, 4000), 1);
    // 29 Latin letters are one run: never cut, one line narrowed further; with spaces they wrap.
    EXPECT_EQ(EstimatedLines(QString(29, QLatin1Char('a')), font, 4000), 1);
    EXPECT_EQ(EstimatedLines(QStringLiteral("aaaaaaaaaaaaaa aaaaaaaaaaaaaa"), font, 4000), 2);
    EXPECT_EQ(EstimatedLines(QString(), font, 4000), 1);
    EXPECT_NEAR(LinesHeight(3, font), 1217.1, 0.1);
}
