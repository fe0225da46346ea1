#include "data/checkcontrol.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/vbraise.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::errorOf;

namespace {

TEST(CheckControl, FormatValueShowsUnsetAsEmpty)
{
    using CheckControl::FormatValue;
    EXPECT_EQ(FormatValue(vb::kUnsetDouble, vb::kUnsetDouble, QStringLiteral("0.000")), QString());
    EXPECT_EQ(FormatValue(2.5, vb::kUnsetDouble, QStringLiteral("0.000")), QStringLiteral("2.500"));
    EXPECT_EQ(FormatValue(int16_t(0), vb::kUnsetInt, QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(FormatValue(vb::kUnsetInt, vb::kUnsetInt, QStringLiteral("0")), QString());
    // The unset value written as a plain literal still compares as a 16-bit integer.
    EXPECT_EQ(FormatValue(int16_t(-32768), -32768, QStringLiteral("0")), QString());
    EXPECT_EQ(FormatValue(int16_t(5), -32768, QStringLiteral("0")), QStringLiteral("5"));
    EXPECT_EQ(FormatValue(vb::kUnsetSingle, vb::kUnsetSingle, QStringLiteral("0.0")), QString());
    EXPECT_EQ(FormatValue(0.0, vb::kUnsetDouble, QStringLiteral("0.0")), QStringLiteral("0.0"));
    // A Single is rounded from its own 7-digit text: 2.675f shows as 2.68.
    EXPECT_EQ(FormatValue(2.675f, vb::kUnsetSingle, QStringLiteral("0.00")), QStringLiteral("2.68"));
    // The Single sentinel widened to a Double is not the Double sentinel.
    EXPECT_FALSE(FormatValue(static_cast<double>(vb::kUnsetSingle), vb::kUnsetDouble, QStringLiteral("0")).isEmpty());
    EXPECT_EQ(FormatValue(1234.5, vb::kUnsetDouble, QStringLiteral("#,##0.0")), QStringLiteral("1,234.5"));
}

TEST(CheckControl, OnlyTheEmptyTextReadsAsUnset)
{
    EXPECT_EQ(CheckControl::StrToDbl(QString()), vb::kUnsetDouble);
    EXPECT_EQ(CheckControl::StrToDbl(QStringLiteral("")), vb::kUnsetDouble);
    EXPECT_EQ(CheckControl::StrToSng(QString()), vb::kUnsetSingle);
    EXPECT_TRUE(vb::isUnset(CheckControl::StrToSng(QString())));
    EXPECT_EQ(CheckControl::StrToInt(QString()), vb::kUnsetInt);
    // One blank is not the empty text.
    EXPECT_EQ(CheckControl::StrToDbl(QStringLiteral(" ")), 0.0);
    EXPECT_EQ(CheckControl::StrToSng(QStringLiteral(" ")), 0.0f);
    EXPECT_EQ(CheckControl::StrToInt(QStringLiteral(" ")), 0);
}

TEST(CheckControl, ReadsNumbers)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12.5", 12.5},
        {" 12.5 ", 12.5},
        {"-0.25", -0.25},
        {"1,234.5", 1234.5},
        {"1.5e2", 150},
        {"１２．５", 12.5},
        // Not a number as a whole: the leading number.
        {"12abc", 12},
        {"abc", 0},
        {"1 2", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CheckControl::StrToDbl(text), c.expected);
        EXPECT_EQ(CheckControl::StrToSng(text), static_cast<float>(c.expected));
    }
    EXPECT_EQ(CheckControl::StrToSng(QStringLiteral("0.1")), 0.1f);
    EXPECT_EQ(CheckControl::StrToSng(QStringLiteral("-1E+38")), vb::kUnsetSingle);
    EXPECT_EQ(CheckControl::StrToDbl(QStringLiteral("-1E+308")), vb::kUnsetDouble);
}

TEST(CheckControl, StrToIntRoundsHalfToEven)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"0", 0}, {"12", 12}, {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2.51", 3},
        {"32767", 32767}, {"-32768", -32768}, {"1,000", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckControl::StrToInt(QString::fromLatin1(c.text)), c.expected);
    }
    EXPECT_TRUE(vb::isUnset(CheckControl::StrToInt(QStringLiteral("-32768"))));
}

TEST(CheckControl, OutOfRangeRaisesOverflow)
{
    EXPECT_EQ(errorOf([] { CheckControl::StrToInt(QStringLiteral("32768")); }), vb::ErrOverflow);
    EXPECT_EQ(errorOf([] { CheckControl::StrToInt(QStringLiteral("32767.5")); }), vb::ErrOverflow);
    EXPECT_EQ(errorOf([] { CheckControl::StrToSng(QStringLiteral("1e39")); }), vb::ErrOverflow);
    EXPECT_EQ(errorOf([] { CheckControl::StrToDbl(QStringLiteral("1e400")); }), vb::ErrOverflow);
    EXPECT_EQ(errorOf([] { CheckControl::StrToDbl(QStringLiteral("1e400abc")); }), vb::ErrOverflow);
}

TEST(CheckControl, MissingEntryMessage)
{
    msg::ScriptedMessages script;
    CheckControl::ShowInputErrMsg(0, QStringLiteral("プレート幅"));
    ASSERT_EQ(script.calls().size(), 1u);
    const msg::Request& r = script.calls()[0];
    EXPECT_EQ(r.text, QStringLiteral("プレート幅が入力されていません。入力して下さい。"));
    EXPECT_EQ(r.icon(), msg::vbInformation);
    EXPECT_EQ(r.buttons(), msg::vbOKOnly);
    EXPECT_EQ(r.title, msg::appTitle());
}

TEST(CheckControl, OtherKindsShowNothing)
{
    msg::ScriptedMessages script;
    for (int16_t kind : {int16_t(1), int16_t(-1), int16_t(2)})
        CheckControl::ShowInputErrMsg(kind, QStringLiteral("プレート幅"));
    EXPECT_TRUE(script.calls().empty());
}

} // namespace
