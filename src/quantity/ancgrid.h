#pragma once
// The anchor-type grid of the quantity conditions window (`SprdAnchorInf`) without the window:
// rows 1 to rowCount() of columns 1 to 14, each cell's stored text and its text as shown, the
// column kinds, decimals, limits and locks, the two formula columns, the active cell and the
// selected block, and the Delete-key rule. The window copies it into its spreadsheet grid and
// hands every edit back through setText / deleteKey.
//
// Columns: 1 name, 2 count, 3 total (tendon) length, 4 anchor length (= 6 + 7), 5 free
// length, 6 reaction-body thickness, 7 drilling length (= 8 + … + 12), 8 to 12 drilling
// lengths of the five drilling soil classes, 13 grout per anchor, 14 remarks.
//
// A number cell stores the number as given (setText takes any number text; anything else
// empties it) and shows it through vb::Format with the column's decimals. A formula cell adds
// its source cells as they show (each to its column's decimals; an empty source counts 0), so
// it always shows a number and the shown cells of a row add up to its shown sums.
// Text cells are cut to their column's maximum length.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace quantity {

constexpr int kAncColumns = 14;
constexpr int kMaxAncRows = 100;

// Grid columns by name.
enum AncCol : int {
    ColName = 1,
    ColHonsuu = 2,
    ColTotalLength = 3,
    ColAncLength = 4,
    ColFreeLength = 5,
    ColPlate = 6,
    ColDrillLength = 7,
    ColSoil1 = 8, // drilling soil class k is column ColSoil1 + k - 1
    ColSoil5 = 12,
    ColGrout = 13,
    ColBikou = 14,
};

enum class AncCellKind { Text, Number };

struct AncColumnSpec {
    AncCellKind kind = AncCellKind::Text;
    int maxLength = 0;   // Text: characters, 0 no limit
    int decimals = 0;    // Number
    double minValue = 0; // Number: typed values outside the limits are refused
    double maxValue = 0;
    bool locked = false; // not typed by the engineer
    bool rightAligned = false;
    QString formula;     // "F#+G#": columns F and G of the same row
    double width = 0;    // the spreadsheet's width units; 0 the grid's default
    bool rightBorder = false;
};
// Column c (1 to 14).
const AncColumnSpec& ancColumn(int c);

// One joined header cell: the header row (1 to 3), the column, the rows and columns it
// spans, and its text (LF breaks a line).
struct AncHeaderCell {
    int row = 1;
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
    QString text;
};
const std::vector<AncHeaderCell>& ancHeaderCells();
// Heights of the three header rows and of every data row (the spreadsheet's height units).
const std::array<double, 3>& ancHeaderRowHeights();
constexpr double kAncRowHeight = 11.5;

// The selected block, inclusive; rows 0 means no block.
struct AncBlock {
    int col1 = 0;
    int row1 = 0;
    int col2 = 0;
    int row2 = 0;
    bool empty() const { return row1 <= 0 || row2 <= 0; }
};

class AncGrid {
public:
    AncGrid() { setRowCount(1); }

    int rowCount() const { return static_cast<int>(cells_.size()); }
    // Rows added at the end are empty; rows beyond n are dropped. At least one row stays.
    void setRowCount(int n);

    // The cell as shown: a number through its column's decimals, a formula cell worked out,
    // "" for an empty cell. Outside the grid: "".
    QString text(int col, int row) const;
    // The stored text (a number as given, before the column's rounding for display).
    QString value(int col, int row) const;
    // Writes a cell the way the program writes it (not subject to locks or limits): a number
    // cell takes a number text and is emptied by anything else; a text cell is cut to its
    // maximum length. A formula cell ignores the write. Outside the grid: nothing.
    void setText(int col, int row, const QString& text);
    // What the engineer types: refused (false, nothing changed) on a locked or formula cell
    // and for a number outside the column's limits or a text that is not a number; an empty
    // text empties the cell.
    bool typeText(int col, int row, const QString& text);
    // Empties every cell of a row / of the grid.
    void clearRow(int row);
    void clearAll();

    int activeCol() const { return activeCol_; }
    int activeRow() const { return activeRow_; }
    // Moves the active cell (kept inside the grid).
    void setActiveCell(int col, int row);
    const AncBlock& selection() const { return block_; }
    void setSelection(const AncBlock& block) { block_ = block; }
    void clearSelection() { block_ = {}; }
    // The rows the selection spans, or the active row alone when there is no block.
    int selFirstRow() const;
    int selLastRow() const;

    // The Delete key: empties every unlocked cell of the selected block, or the active cell
    // when there is no block (a locked or formula cell stays).
    void deleteKey();

private:
    using Row = std::array<QString, kAncColumns + 1>;
    bool valid(int col, int row) const;
    double formulaValue(const QString& formula, int row) const;
    std::vector<Row> cells_;
    int activeCol_ = 1;
    int activeRow_ = 1;
    AncBlock block_;
};

} // namespace quantity
