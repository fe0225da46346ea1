#pragma once
// The data screens of the reaction-body engine, apart from the screen: which tables of the
// data files (HanData, see handata.h) each screen shows, how their columns are captioned and
// checked, and the new text of a data file after an edit.
//
// A screen (TableScreen) holds the tables of one or more data files and shows them in tabs
// (the sheets of a tablekit table screen, see kitScreen).
// A tab shows some columns of one table, optionally only the rows whose value in one column
// is given (the products of one type, the sections of one type); the other columns and rows
// of the table are kept as they are. Screens either edit (OK stores), only show, let the user
// pick a row (its value in `pickColumn` comes back), or both.
//
// Reading and writing the files is the caller's: it hands a reader of the data folder to the
// screen builders and, after a confirmed edit, writes `sourceText()` of each source back.
#include "engines/reaction/handata.h"
#include "platform/tablescreen.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace Pavek16 {

// A tab: some columns of one table (tablekit columns named by the table's column names).
struct TableTab {
    QString caption;
    int table = 0; // index into TableScreen::tables
    std::vector<tablekit::Column> columns;
    QString filterColumn; // empty: every row
    QString filterValue;
    bool rowsFixed = false; // rows can be neither added nor deleted
    int minRows = 0;
};

struct TableSource {
    QString file;     // file name in the data folder
    QString text;     // its text as read
    int firstTable = 0;
    int tableCount = 0;
};

struct TableScreen {
    QString title;
    std::vector<TextTable> tables;
    std::vector<TableSource> sources;
    std::vector<TableTab> tabs;
    tablekit::Mode mode = tablekit::Mode::Edit;
    QString note;       // shown under the tabs
    QString pickColumn; // Pick / EditPick: the column whose value a pick hands back
    QString pickCaption = QStringLiteral("代入");
    int startTab = 0;

    // Filled by the screen.
    bool saved = false; // the tables were edited and confirmed: the caller writes them
    int pickedTab = -1;
    int pickedRow = -1; // index into the tab's table rows
    QString pickedValue;

    bool editable() const { return mode == tablekit::Mode::Edit || mode == tablekit::Mode::EditPick; }
    bool picks() const { return mode == tablekit::Mode::Pick || mode == tablekit::Mode::EditPick; }
};

// The text of a data file ("" when it cannot be read).
using DataFileReader = std::function<QString(const QString& file)>;

// Rows of the tab's table that the tab shows, in order.
std::vector<int> tabRowIndexes(const TableScreen& s, int tab);
// The shown cells of those rows, one text per tab column.
std::vector<QStringList> tabCells(const TableScreen& s, int tab);
// Replaces the tab's rows by `rows` (one text per tab column). `origins` gives for each row
// the position among the tab's shown rows that it comes from (-1: a new row); without it a
// row comes from the shown row at its own position. A row keeps the other columns of its
// origin; a new row takes the filter value and "" in the other columns (the source column:
// "ユーザー登録"). Rows of the table that the tab does not show stay where they are; the
// tab's rows fill the places of its shown rows in order, added ones follow its last row.
void setTabCells(TableScreen& s, int tab, const std::vector<QStringList>& rows, const std::vector<int>& origins = {});

// The screen's tabs as the sheets of a table screen: the shown cells of each tab, every row
// keyed by its position among the tab's shown rows; a unique number column knows the highest
// number of its whole table (a new row is numbered above it).
tablekit::Screen kitScreen(const TableScreen& s);
// The confirmed sheets back into the tables (setTabCells, the origins from the rows' keys);
// `saved` becomes true.
void takeSheets(TableScreen& s, const tablekit::Screen& sheets);
// A pick of the screen: the tab, the value and the picked row's index in the tab's table.
void takePick(TableScreen& s, const tablekit::Outcome& outcome);

// The new text of a source: comments and directives of the original text stay in place,
// the rows of each of its tables stand where that table's rows stood.
QString sourceText(const TableScreen& s, int source);
// The text of tables written from nothing.
QString formatTables(const std::vector<TextTable>& tables);

// --- the screens -----------------------------------------------------------------------------

// "コンクリートの許容応力度" (0), "鋼材の許容応力度" (1), "地盤の許容支持力" (2); any other
// index: "許容応力度" with the tabs of all three. Edit.
TableScreen allowableStressScreen(int16_t index, const DataFileReader& read);
// "異形鉄筋". Edit.
TableScreen rebarScreen(const DataFileReader& read);
// "土留め用の鋼材": 1 H形鋼, 2 溝形鋼, 3 等辺山形鋼, 4 不等辺山形鋼; any other index: the
// four kinds in four tabs. Edit.
TableScreen steelScreen(int16_t index, const DataFileReader& read);
// One screen of the tabs of several (their tables, sources and tabs in order).
TableScreen joinScreens(const QString& title, std::vector<TableScreen> parts);
// The catalogue of a product type (the record's type code), RC pressure plates (code 5)
// included; `editable` false shows it only.
TableScreen productScreen(int16_t typeCode, bool editable, const DataFileReader& read);
// "GRASP": the standard sections of every type, their common values and the box-out
// references. Edit.
TableScreen graspScreen(const DataFileReader& read);
// "標準断面": the standard sections of one type (`allTypes` false) or of all five, starting
// on `typeCode`; a pick adopts the standard sections ("選択").
TableScreen standardSectionScreen(int16_t typeCode, bool allTypes, bool editable, const DataFileReader& read);
// "アンカー箱抜径": the box-out references; a pick hands back D1.
TableScreen boxOutScreen(bool editable, const DataFileReader& read);

// The data files the builders read, and the shipped text of the two tables that the engine
// data may lack (ground bearing and steel grades); the builders fall back to them.
QString defaultBearingText();
QString defaultSteelGradeText();

} // namespace Pavek16
