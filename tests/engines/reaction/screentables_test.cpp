// The data screens apart from the windows: tabs over the engine's text tables, checks of
// edited rows, the rewritten file text, and the screens built on the shipped data.
#include "engines/reaction/screentables.h"
#include "engines/reaction/settingsmodel.h"

#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Pavek16;

namespace {

const char* const kTwoTypes =
    "# header comment\n"
    "@table products\n"
    "@columns type|shape|code|name|V|source\n"
    "22|0|1|薄型 1000|1.00|own\n"
    "23|0|1|十字 1000|1.00|own\n"
    "22|0|2|薄型 1200|1.20|own\n"
    "23|1|2|十字セミ 1000|1.00|own\n"
    "\n"
    "# trailing comment\n";

DataFileReader assetReader()
{
    return [](const QString& file) {
        QFile f(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/") + file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
}

TableScreen typeScreen(const QString& type)
{
    TableScreen s;
    TableSource src;
    src.file = QStringLiteral("NijiESCON.dat");
    src.text = QString::fromUtf8(kTwoTypes);
    s.tables = parseTables(src.text);
    src.tableCount = 1;
    s.sources.push_back(src);
    TableTab t;
    t.caption = QStringLiteral("薄型");
    t.table = 0;
    tablekit::Column code = tablekit::Column::integer(QStringLiteral("No."), 1, 999).named(QStringLiteral("code")).distinct();
    tablekit::Column name = tablekit::Column::text(QStringLiteral("規格名"), 24).named(QStringLiteral("name"));
    t.columns = {code, name};
    for (tablekit::Column& c : t.columns)
        c.forbidden = QStringLiteral("|");
    t.filterColumn = QStringLiteral("type");
    t.filterValue = type;
    s.tabs.push_back(t);
    return s;
}

TEST(ScreenTables, ATabShowsAndReplacesOnlyItsRows)
{
    TableScreen s = typeScreen(QStringLiteral("23"));
    const auto cells = tabCells(s, 0);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1], (QStringList{QStringLiteral("2"), QStringLiteral("十字セミ 1000")}));

    // Row 1 renamed, row 2 deleted, a new row 3: the new row takes nothing of the deleted one.
    setTabCells(s, 0, {{QStringLiteral("1"), QStringLiteral("十字 1100")}, {QStringLiteral("3"), QStringLiteral("新規")}},
                {0, -1});
    const TextTable& t = s.tables[0];
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0].join('|'), QStringLiteral("22|0|1|薄型 1000|1.00|own"));
    EXPECT_EQ(t.rows[1].join('|'), QStringLiteral("23|0|1|十字 1100|1.00|own")); // other columns kept
    EXPECT_EQ(t.rows[2].join('|'), QStringLiteral("22|0|2|薄型 1200|1.20|own")); // rows of others stay in place
    EXPECT_EQ(t.rows[3].join('|'), QStringLiteral("23||3|新規||ユーザー登録")); // the filter value, the source

    // Without origins a row comes from the shown row at its place.
    TableScreen p = typeScreen(QStringLiteral("23"));
    setTabCells(p, 0, {{QStringLiteral("7"), QStringLiteral("a")}, {QStringLiteral("8"), QStringLiteral("b")}});
    EXPECT_EQ(p.tables[0].rows[3].join('|'), QStringLiteral("23|1|8|b|1.00|own"));
}

TEST(ScreenTables, TheFileTextKeepsItsCommentsAndTakesTheNewRows)
{
    TableScreen s = typeScreen(QStringLiteral("22"));
    setTabCells(s, 0, {{QStringLiteral("5"), QStringLiteral("薄型 1500")}});
    const QString text = sourceText(s, 0);
    EXPECT_EQ(text, QStringLiteral("# header comment\n"
                                   "@table products\n"
                                   "@columns type|shape|code|name|V|source\n"
                                   "22|0|5|薄型 1500|1.00|own\n"
                                   "23|0|1|十字 1000|1.00|own\n"
                                   "23|1|2|十字セミ 1000|1.00|own\n"
                                   "\n"
                                   "# trailing comment\n"));
    // Read again, the file gives the screen's tables.
    const auto again = parseTables(text);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].rows, s.tables[0].rows);
}

TEST(ScreenTables, ATableTheFileLacksIsAddedFromTheShippedText)
{
    const QString steel = QStringLiteral("# steel\n@table steel\n@columns no|name|kind|source\n1|H-200|H|x\n");
    TableScreen s = allowableStressScreen(1, [steel](const QString& f) {
        return f == QLatin1String("Steel.dat") ? steel : assetReader()(f);
    });
    ASSERT_EQ(s.tabs.size(), 2u);
    EXPECT_EQ(s.tabs[1].caption, QStringLiteral("鋼材"));
    const auto grades = tabCells(s, 1);
    ASSERT_EQ(grades.size(), 2u);
    EXPECT_EQ(grades[0].value(0), QStringLiteral("SS400"));
    const QString text = sourceText(s, 1);
    EXPECT_TRUE(text.startsWith(steel)) << text.toStdString();
    EXPECT_EQ(parseTables(text).size(), 2u);
    EXPECT_TRUE(text.contains(QStringLiteral("@table steelgrade")));
}

TEST(ScreenTables, TheSheetsOfATabCheckItsRowsAndNameTheTab)
{
    struct Case {
        std::vector<QStringList> rows;
        const char* message;
        int row;
        int column;
    };
    const Case cases[] = {
        {{{"1", "A"}, {"2", "B"}}, nullptr, -1, -1},
        {{{"1", "A"}, {"", "B"}}, "「薄型」の2行目のNo.が入力されていません。入力して下さい。", 1, 0},
        {{{"x", "A"}}, "「薄型」の1行目のNo.に数値を入力して下さい。", 0, 0},
        {{{"1000", "A"}}, "「薄型」の1行目のNo.に範囲外の数値が入力されました。\r入力範囲：  1 ～ 999", 0, 0},
        {{{"3", "A"}, {"3.0", "B"}}, "「薄型」の2行目のNo.「3.0」は1行目と重複しています。", 1, 0},
        {{{"1", "A|B"}}, "「薄型」の1行目の規格名に「|」は使用できません。", 0, 1},
    };
    TableScreen s = typeScreen(QStringLiteral("22"));
    for (const Case& c : cases) {
        tablekit::Screen k = kitScreen(s);
        k.sheet().rows.clear();
        for (const QStringList& r : c.rows)
            k.sheet().rows.push_back({r, {}});
        const auto issue = k.check();
        if (!c.message) {
            EXPECT_FALSE(issue.has_value());
            continue;
        }
        ASSERT_TRUE(issue.has_value()) << c.message;
        EXPECT_EQ(issue->message, QString::fromUtf8(c.message));
        EXPECT_EQ(issue->sheet, 0);
        EXPECT_EQ(issue->row, c.row);
        EXPECT_EQ(issue->column, c.column);
    }
    s.tabs[0].minRows = 1;
    tablekit::Screen empty = kitScreen(s);
    empty.sheet().rows.clear();
    const auto issue = empty.check();
    ASSERT_TRUE(issue.has_value());
    EXPECT_EQ(issue->message, QStringLiteral("「薄型」に1行以上入力して下さい。"));
}

TEST(ScreenTables, ConfirmedSheetsGoBackIntoTheirTablesByTheirKeys)
{
    TableScreen s = typeScreen(QStringLiteral("23"));
    tablekit::Screen k = kitScreen(s);
    ASSERT_EQ(k.sheet().rows.size(), 2u);
    EXPECT_EQ(k.sheet().rows[1].key.toInt(), 1);
    EXPECT_DOUBLE_EQ(k.sheet().columns[0].numberedAbove, 2.0); // the highest number of the whole table
    // The first row deleted, the second renamed, a row added.
    std::vector<tablekit::Row> rows = {k.sheet().rows[1], k.sheet().newRow()};
    rows[0].cells[1] = QStringLiteral("十字セミ 1100");
    rows[1].cells[1] = QStringLiteral("新規");
    EXPECT_EQ(rows[1].cells[0], QStringLiteral("3"));
    k.sheet().rows = rows;
    takeSheets(s, k);
    EXPECT_TRUE(s.saved);
    const TextTable& t = s.tables[0];
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[1].join('|'), QStringLiteral("23|1|2|十字セミ 1100|1.00|own")); // the row keeps its other columns
    EXPECT_EQ(t.rows[2].join('|'), QStringLiteral("22|0|2|薄型 1200|1.20|own"));     // rows of others stay in place
    EXPECT_EQ(t.rows[3].join('|'), QStringLiteral("23||3|新規||ユーザー登録"));

    tablekit::Outcome pick;
    pick.picked = true;
    pick.sheet = 0;
    pick.row = 1;
    pick.value = QStringLiteral("3");
    takePick(s, pick);
    EXPECT_EQ(s.pickedTab, 0);
    EXPECT_EQ(s.pickedRow, 3); // the picked row's place in the table
    EXPECT_EQ(s.pickedValue, QStringLiteral("3"));
}

TEST(ScreenTables, ScreensOnTheShippedData)
{
    const DataFileReader read = assetReader();

    TableScreen resin = productScreen(7, true, read);
    EXPECT_EQ(resin.title, QStringLiteral("二次製品の規格（樹脂受圧板）"));
    ASSERT_EQ(resin.sources.size(), 1u);
    EXPECT_EQ(resin.sources[0].file, QStringLiteral("NijiPUC.dat"));
    EXPECT_EQ(tabCells(resin, 0).size(), 15u);
    EXPECT_EQ(resin.tabs[0].columns[0].kind, tablekit::ColumnKind::Choice); // the shapes of the type
    EXPECT_EQ(resin.tabs[0].columns[0].texts,
              (QStringList{QStringLiteral("クロス"), QStringLiteral("セミスクエア"), QStringLiteral("スクエア")}));

    TableScreen slim = productScreen(23, false, read);
    EXPECT_EQ(slim.mode, tablekit::Mode::View);
    for (int row : tabRowIndexes(slim, 0))
        EXPECT_EQ(slim.tables[0].rows[static_cast<size_t>(row)].value(0), QStringLiteral("23"));

    TableScreen rc = productScreen(5, true, read);
    ASSERT_EQ(rc.tabs.size(), 2u); // thickness standards and base plates
    EXPECT_EQ(tabCells(rc, 0).size(), 6u);

    TableScreen h = steelScreen(1, read);
    EXPECT_EQ(h.title, QStringLiteral("土留め用の鋼材（Ｈ形鋼）"));
    for (const QStringList& r : tabCells(h, 0))
        EXPECT_TRUE(r.value(1).startsWith(QLatin1String("H-")));
    EXPECT_TRUE(tabCells(steelScreen(3, read), 0).empty()); // no angles shipped

    TableScreen bearing = allowableStressScreen(2, read); // no Bearing.dat: the shipped table
    EXPECT_EQ(tabCells(bearing, 0).size(), 10u);
    EXPECT_EQ(bearing.sources[0].file, QStringLiteral("Bearing.dat"));

    TableScreen one = standardSectionScreen(HanTypeCode::FlatBlock, false, false, read);
    ASSERT_EQ(one.tabs.size(), 1u);
    EXPECT_EQ(one.mode, tablekit::Mode::Pick);
    EXPECT_EQ(tabCells(one, 0).size(), 6u);
    for (const tablekit::Column& c : one.tabs[0].columns)
        EXPECT_NE(c.name, QStringLiteral("width")); // flat blocks have no beam width

    TableScreen all = standardSectionScreen(HanTypeCode::CrossBlock, true, true, read);
    EXPECT_EQ(all.tabs.size(), 6u); // five types and the common values
    EXPECT_EQ(all.startTab, HanTypeCode::CrossBlock);
    EXPECT_EQ(all.mode, tablekit::Mode::EditPick);

    TableScreen box = boxOutScreen(false, read);
    EXPECT_EQ(box.pickColumn, QStringLiteral("D1"));
    EXPECT_EQ(tabCells(box, 0).size(), 5u);

    TableScreen grasp = graspScreen(read);
    EXPECT_EQ(grasp.tabs.size(), 7u);
    EXPECT_EQ(grasp.sources.size(), 1u);
}

TEST(ScreenTables, AnUnchangedScreenWritesItsFileBackUnchanged)
{
    const DataFileReader read = assetReader();
    for (const char* file : {"Rebar.dat", "GRASP.dat", "NijiPC.dat", "Concrete.dat"}) {
        SCOPED_TRACE(file);
        TableScreen s = QLatin1String(file) == QLatin1String("Rebar.dat")   ? rebarScreen(read)
                        : QLatin1String(file) == QLatin1String("GRASP.dat") ? graspScreen(read)
                        : QLatin1String(file) == QLatin1String("NijiPC.dat") ? productScreen(6, true, read)
                                                                             : allowableStressScreen(0, read);
        for (int t = 0; t < static_cast<int>(s.tabs.size()); ++t)
            setTabCells(s, t, tabCells(s, t));
        EXPECT_EQ(sourceText(s, 0), read(QString::fromLatin1(file)));
    }
}

} // namespace
