// The reaction-body data screens on real tables, shown on the table screen: what they show, and
// what OK, a pick and Cancel leave in the tables.
#include "engines/reaction/screentables.h"
#include "platform/messages.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"

#include "hanscreens_support.h"

#include <QFile>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Pavek16;
using tablekit::ScreenDialog;

namespace {

DataFileReader assetReader()
{
    return [](const QString& file) {
        QFile f(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/") + file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
}

int columnOf(const TableScreen& s, int tab, const char* name)
{
    const auto& cols = s.tabs[static_cast<size_t>(tab)].columns;
    for (size_t c = 0; c < cols.size(); ++c)
        if (cols[c].name == QLatin1String(name))
            return static_cast<int>(c) + 1;
    return -1;
}

std::vector<QStringList> cellsOf(const std::vector<tablekit::Row>& rows)
{
    std::vector<QStringList> cells;
    for (const tablekit::Row& r : rows)
        cells.push_back(r.cells);
    return cells;
}

TEST(DataScreens, ShowTheTabsOfTheScreen)
{
    TableScreen s = productScreen(7, true, assetReader());
    tablekit::Screen k = kitScreen(s);
    ScreenDialog dlg(k);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("二次製品の規格（樹脂受圧板）"));
    ASSERT_EQ(dlg.tabs()->count(), 1);
    SpreadGrid* g = dlg.grid(0);
    EXPECT_EQ(g->maxRows(), 15);
    EXPECT_EQ(g->text(columnOf(s, 0, "shape"), 6), QStringLiteral("セミスクエア")); // a choice shows its text
    EXPECT_EQ(g->text(columnOf(s, 0, "name"), 1), QStringLiteral("樹脂受圧板クロス 800"));
    EXPECT_EQ(g->text(columnOf(s, 0, "discontinued"), 1), QStringLiteral("0"));
    EXPECT_EQ(cellsOf(dlg.rows(0)), tabCells(s, 0)); // shown and read back, the cells are the table's
}

TEST(DataScreens, OkStoresTheEditedRowsAndCancelDoesNot)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        TableScreen s = rebarScreen(assetReader());
        tablekit::Screen k = kitScreen(s);
        ScreenDialog dlg(k);
        dlg.grid(0)->setText(columnOf(s, 0, "mass"), 2, QStringLiteral("1.234"));
        clickButton(dlg, ok ? "cmdOK" : "cmdCancel");
        EXPECT_EQ(dlg.outcome().confirmed, ok);
        if (ok) {
            takeSheets(s, k);
            EXPECT_EQ(tabCells(s, 0)[1].value(columnOf(s, 0, "mass") - 1), QStringLiteral("1.234"));
        } else {
            EXPECT_EQ(cellsOf(k.sheet().rows), tabCells(s, 0));
        }
    }
}

TEST(DataScreens, ABadCellIsReportedAndTheScreenStaysOpen)
{
    TableScreen s = rebarScreen(assetReader());
    tablekit::Screen k = kitScreen(s);
    msg::ScriptedMessages script;
    ScreenDialog dlg(k);
    dlg.grid(0)->setText(columnOf(s, 0, "name"), 3, QStringLiteral("D10")); // repeats row 1
    EXPECT_FALSE(dlg.confirm());
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, QStringLiteral("「異形鉄筋」の3行目の呼び名「D10」は1行目と重複しています。"));
    EXPECT_EQ(script.calls()[0].title, QStringLiteral("入力条件エラー"));
    EXPECT_FALSE(dlg.outcome().confirmed);
    EXPECT_EQ(cellsOf(k.sheet().rows), tabCells(s, 0));
    EXPECT_EQ(dlg.grid(0)->activeRow(), 3);
}

TEST(DataScreens, RowsAreAddedAndDeletedAfterAsking)
{
    TableScreen s = steelScreen(2, assetReader()); // channels
    tablekit::Screen k = kitScreen(s);
    msg::ScriptedMessages script;
    ScreenDialog dlg(k);
    SpreadGrid* g = dlg.grid(0);
    const int rows = g->maxRows();
    dlg.addRow();
    ASSERT_EQ(g->maxRows(), rows + 1);
    EXPECT_EQ(g->text(columnOf(s, 0, "no"), rows + 1), QStringLiteral("10")); // above every number of the table
    EXPECT_EQ(g->text(columnOf(s, 0, "source"), rows + 1), QStringLiteral("ユーザー登録"));

    g->setActiveCell(1, 1);
    script.queue(msg::vbNo);
    dlg.deleteRow();
    EXPECT_EQ(g->maxRows(), rows + 1);
    EXPECT_EQ(script.calls().back().defaultButton(), msg::vbDefaultButton2);
    script.queue(msg::vbYes);
    dlg.deleteRow();
    EXPECT_EQ(g->maxRows(), rows);

    // The new channel is entered, the first one is gone, the H sections stay.
    const int last = g->maxRows();
    const char* values[][2] = {{"name", "[-150×75×6.5×10"}, {"H", "150"}, {"B", "75"}, {"t1", "6.5"}, {"t2", "10"},
                               {"A", "23.71"}, {"Ix", "861"}, {"Zx", "115"}, {"mass", "18.6"}};
    for (const auto& v : values)
        g->setText(columnOf(s, 0, v[0]), last, QString::fromUtf8(v[1]));
    ASSERT_TRUE(dlg.confirm());
    takeSheets(s, k);
    const TextTable& t = s.tables[0];
    int channels = 0;
    int hs = 0;
    for (const QStringList& r : t.rows) {
        channels += r.value(2) == QLatin1String("C");
        hs += r.value(2) == QLatin1String("H");
    }
    EXPECT_EQ(channels, rows);
    EXPECT_EQ(hs, 5);
    const QStringList& added = t.rows[static_cast<size_t>(tabRowIndexes(s, 0).back())];
    EXPECT_EQ(added.value(1), QStringLiteral("[-150×75×6.5×10"));
    EXPECT_EQ(added.value(2), QStringLiteral("C")); // the tab's kind
}

TEST(DataScreens, APickHandsBackTheValueOfTheActiveRow)
{
    TableScreen s = boxOutScreen(false, assetReader());
    tablekit::Screen k = kitScreen(s);
    ScreenDialog dlg(k);
    EXPECT_EQ(dlg.okButton(), nullptr); // nothing to edit
    dlg.grid(0)->setActiveCell(2, 3);
    ASSERT_TRUE(dlg.pick());
    EXPECT_TRUE(dlg.outcome().picked);
    takePick(s, dlg.outcome());
    EXPECT_EQ(s.pickedValue, QStringLiteral("165"));
    EXPECT_EQ(s.pickedRow, 2);
    EXPECT_FALSE(s.saved);
}

TEST(DataScreens, APickOfAnEmptyValueIsRefused)
{
    TableScreen s = boxOutScreen(true, assetReader());
    tablekit::Screen k = kitScreen(s);
    msg::ScriptedMessages script;
    ScreenDialog dlg(k);
    dlg.addRow();
    EXPECT_FALSE(dlg.pick());
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].title, QStringLiteral("選択エラー"));
    EXPECT_FALSE(dlg.outcome().confirmed);
}

TEST(DataScreens, EditAndPickStoresOnOkWithoutPicking)
{
    msg::ScriptedMessages script;
    TableScreen s = standardSectionScreen(HanTypeCode::FrameCastInPlace, true, true, assetReader());
    tablekit::Screen k = kitScreen(s);
    ScreenDialog dlg(k);
    EXPECT_EQ(dlg.tabs()->currentIndex(), 0);
    dlg.grid(0)->setText(columnOf(s, 0, "use"), 1, QStringLiteral("0"));
    clickButton(dlg, "cmdOK");
    EXPECT_TRUE(dlg.outcome().confirmed);
    EXPECT_FALSE(dlg.outcome().picked);
    takeSheets(s, k);
    EXPECT_EQ(tabCells(s, 0)[0].value(columnOf(s, 0, "use") - 1), QStringLiteral("0"));

    TableScreen p = standardSectionScreen(HanTypeCode::ContinuousPlate, false, false, assetReader());
    tablekit::Screen pk = kitScreen(p);
    ScreenDialog pickDlg(pk);
    clickButton(pickDlg, "cmdPick");
    EXPECT_TRUE(pickDlg.outcome().picked); // the standard sections were chosen
    EXPECT_EQ(pickDlg.outcome().sheet, 0);
    EXPECT_EQ(pickDlg.outcome().row, -1); // the whole type, no row
}

TEST(DataScreens, EveryScreenTakesItsShippedDataBackUnchanged)
{
    const DataFileReader read = assetReader();
    std::vector<TableScreen> screens = {
        allowableStressScreen(0, read), allowableStressScreen(1, read), allowableStressScreen(2, read),
        rebarScreen(read), steelScreen(1, read), steelScreen(2, read), productScreen(5, true, read),
        productScreen(6, true, read), productScreen(16, true, read), productScreen(23, true, read),
        graspScreen(read), standardSectionScreen(0, true, true, read), boxOutScreen(true, read)};
    for (TableScreen& s : screens) {
        SCOPED_TRACE(s.title.toStdString());
        msg::ScriptedMessages script;
        tablekit::Screen k = kitScreen(s);
        ScreenDialog dlg(k);
        EXPECT_TRUE(dlg.confirm());
        if (!script.calls().empty())
            ADD_FAILURE() << script.calls().front().text.toStdString();
        takeSheets(s, k);
        for (int i = 0; i < static_cast<int>(s.sources.size()); ++i) {
            const QString shipped = read(s.sources[static_cast<size_t>(i)].file);
            if (shipped.isEmpty())
                continue;
            // A table the file lacked is added at its end; everything else is written as it was.
            const QString text = sourceText(s, i);
            EXPECT_TRUE(text == shipped || (text.startsWith(shipped) && parseTables(text).size() > parseTables(shipped).size()))
                << text.toStdString();
        }
    }
}

TEST(DataScreens, AShowOnlyScreenLocksItsCells)
{
    TableScreen s = productScreen(23, false, assetReader());
    tablekit::Screen k = kitScreen(s);
    ScreenDialog dlg(k);
    EXPECT_TRUE(dlg.grid(0)->isLocked(1, 1));
    EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("cmdAddRow")), nullptr);
    clickButton(dlg, "cmdClose");
    EXPECT_FALSE(dlg.outcome().confirmed);
}

TEST(DataScreens, AScreenIsShownModallyOverItsOwner)
{
    TableScreen s = allowableStressScreen(0, assetReader());
    tablekit::Screen k = kitScreen(s);
    whenModal([](QDialog& d) { clickButton(d, "cmdOK"); });
    EXPECT_TRUE(tablekit::showScreen(k, {1500, 1500, 6000, 9000}).confirmed);
}

} // namespace
