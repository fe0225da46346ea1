// The data of the table screens without a window: number texts by the program's rule, the
// stored and shown forms of the column kinds, the checks of a sheet and the rows a screen adds.
#include "platform/tablescreen.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tablekit;

TEST(TableNumbers, TextAndRoundingFollowTheProgramsRule)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.005, 2, "1.01"},   // the binary value lies below 1.005; the rule rounds its decimal text
        {2.675, 2, "2.68"},   //
        {0.125, 2, "0.13"},   // half away from zero
        {-0.125, 2, "-0.13"}, //
        {-0.001, 2, "0.00"},  // no sign on a value that rounds to zero
        {1234.5, 0, "1235"},  //
        {12, 1, "12.0"},      //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.value, c.decimals), QString::fromUtf8(c.text)) << c.value;
        EXPECT_DOUBLE_EQ(roundedNumber(c.value, c.decimals), QString::fromUtf8(c.text).toDouble()) << c.value;
    }
}

TEST(TableNumbers, ReadingTakesTheProgramsNumberForms)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1,234.5", true, 1234.5}, {" 12 ", true, 12}, {"1e3", true, 1000}, {"１２", true, 12},
        {"", false, 0},            {"abc", false, 0},  {"12abc", false, 0}, {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        double v = -7;
        EXPECT_EQ(readNumber(QString::fromUtf8(c.text), &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(TableColumns, CellsAreStoredAndShownThroughTheirColumn)
{
    const Column whole = Column::integer(QStringLiteral("No."), 0, 9999);
    const Column two = Column::real(QStringLiteral("値"), 2, 0, 99);
    EXPECT_EQ(whole.normalised(QStringLiteral(" 1,200.6 ")), QStringLiteral("1201"));
    EXPECT_EQ(two.normalised(QStringLiteral("0.355")), QStringLiteral("0.36"));
    EXPECT_EQ(two.normalised(QStringLiteral("1.005")), QStringLiteral("1.01"));
    EXPECT_EQ(two.normalised(QStringLiteral("2.50")), QStringLiteral("2.5"));
    EXPECT_EQ(two.normalised(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(two.normalised(QStringLiteral("abc")), QStringLiteral("abc"));

    const Column check = Column::check(QStringLiteral("検討"), QStringLiteral("-1"), QStringLiteral("0"));
    EXPECT_EQ(check.shown(QStringLiteral("-1")), QStringLiteral("1"));
    EXPECT_EQ(check.shown(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(check.stored(QStringLiteral("1")), QStringLiteral("-1"));
    EXPECT_EQ(check.stored(QStringLiteral("0")), QStringLiteral("0"));

    Column bar = Column::choice(QStringLiteral("径"), {QStringLiteral("1"), QStringLiteral("2")},
                                {QStringLiteral("D10"), QStringLiteral("D13")});
    bar.noneValue = QStringLiteral("0");
    EXPECT_EQ(bar.shown(QStringLiteral("2")), QStringLiteral("D13"));
    EXPECT_EQ(bar.stored(QStringLiteral("D13")), QStringLiteral("2"));
    EXPECT_EQ(bar.shown(QStringLiteral("0")), QString());
    EXPECT_EQ(bar.stored(QString()), QStringLiteral("0"));
    EXPECT_EQ(bar.shown(QStringLiteral("9")), QStringLiteral("9")); // an unknown value is shown as it is
}

namespace {

Sheet valueSheet(const QString& caption)
{
    Sheet s;
    s.caption = caption;
    Column name = Column::text(QStringLiteral("名称"), 8, 6);
    name.forbidden = QStringLiteral("|");
    Column bar = Column::choice(QStringLiteral("鉄筋\n径"), {QStringLiteral("1"), QStringLiteral("2")},
                                {QStringLiteral("D10"), QStringLiteral("D13")});
    s.columns = {Column::fixed(QStringLiteral("区分"), 4), name,
                 Column::real(QStringLiteral("値"), 1, 0.5, 9.5).distinct(), bar.optional()};
    s.rows = {{{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("1.0"), QStringLiteral("1")}, {}},
              {{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("2.0"), QString()}, {}}};
    return s;
}

} // namespace

TEST(TableSheets, TheFirstProblemIsNamedWithItsCell)
{
    struct Case {
        int row;
        int column;
        const char* text;
        const char* message; // without the sheet's name; nullptr: no problem
    };
    const Case cases[] = {
        {1, 2, "9.5", nullptr},
        {1, 0, "", nullptr}, // a fixed column is never checked
        {1, 2, "", "2行目の値が入力されていません。入力して下さい。"},
        {1, 2, "x", "2行目の値に数値を入力して下さい。"},
        {1, 2, "10", "2行目の値に範囲外の数値が入力されました。\r入力範囲：  0.5 ～ 9.5"},
        {1, 2, "1.00", "2行目の値「1.00」は1行目と重複しています。"},
        {1, 1, "長い名称", "2行目の名称が長すぎます。全角3文字以内で入力して下さい。"},
        {1, 1, "A|B", "2行目の名称に「|」は使用できません。"},
        {1, 3, "7", "2行目の鉄筋径が選択されていません。選択して下さい。"},
    };
    for (const char* caption : {"", "鋼材"}) {
        for (const Case& c : cases) {
            Sheet s = valueSheet(QString::fromUtf8(caption));
            s.setCell(c.row, c.column, QString::fromUtf8(c.text));
            const auto issue = s.check();
            if (!c.message) {
                EXPECT_FALSE(issue.has_value()) << c.text;
                continue;
            }
            ASSERT_TRUE(issue.has_value()) << c.message;
            const QString prefix = *caption ? QStringLiteral("「鋼材」の") : QString();
            EXPECT_EQ(issue->message, prefix + QString::fromUtf8(c.message));
            EXPECT_EQ(issue->row, c.row);
            EXPECT_EQ(issue->column, c.column);
        }
    }
}

TEST(TableSheets, RowCountAndTheSheetsOwnCheckComeAfterTheColumns)
{
    Sheet s = valueSheet(QString());
    s.extraCheck = [](const Sheet& sheet) {
        return sheet.number(1, 2) < sheet.number(0, 2) ? QStringLiteral("値は昇順に入力して下さい。") : QString();
    };
    EXPECT_FALSE(s.check().has_value());
    s.setCell(1, 2, QStringLiteral("0.5"));
    ASSERT_TRUE(s.check().has_value());
    EXPECT_EQ(s.check()->message, QStringLiteral("値は昇順に入力して下さい。"));
    EXPECT_EQ(s.check()->row, -1);
    s.setCell(0, 2, QString()); // a column's problem is reported first
    EXPECT_EQ(s.check()->message, QStringLiteral("1行目の値が入力されていません。入力して下さい。"));

    s.minRows = 3;
    EXPECT_EQ(s.check()->message, QStringLiteral("3行以上入力して下さい。"));
    s.caption = QStringLiteral("鋼材");
    EXPECT_EQ(s.check()->message, QStringLiteral("「鋼材」に3行以上入力して下さい。"));

    Screen screen;
    screen.sheets = {valueSheet(QString()), s};
    ASSERT_TRUE(screen.check().has_value());
    EXPECT_EQ(screen.check()->sheet, 1);
}

TEST(TableSheets, ANewRowIsClearedAndNumberedAboveTheOthers)
{
    Sheet s;
    Column no = Column::integer(QStringLiteral("No."), 1, 999).distinct();
    Column source = Column::text(QStringLiteral("出典"), 20).optional();
    source.newValue = QStringLiteral("ユーザー登録");
    s.columns = {no, Column::check(QStringLiteral("検討"), QStringLiteral("-1"), QStringLiteral("0")), source};
    s.rows = {{{QStringLiteral("4"), QStringLiteral("-1"), QStringLiteral("x")}, 0},
              {{QStringLiteral("2"), QStringLiteral("-1"), QStringLiteral("y")}, 1}};
    Row fresh = s.newRow();
    EXPECT_EQ(fresh.cells, (QStringList{QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("ユーザー登録")}));
    EXPECT_FALSE(fresh.key.isValid());
    // Numbers the sheet does not show (other rows of its table) count as well.
    s.columns[0].numberedAbove = 9;
    EXPECT_EQ(s.newRow().cells[0], QStringLiteral("10"));
}
