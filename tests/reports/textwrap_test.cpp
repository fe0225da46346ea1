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
    EXPECT_EQ(EstimatedLines(QString(29, QLatin1Char('a')), font, 4000), 2);
    EXPECT_EQ(EstimatedLines(QString(), font, 4000), 1);
    EXPECT_NEAR(LinesHeight(3, font), 1217.1, 0.1);
}
