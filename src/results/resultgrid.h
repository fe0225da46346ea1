#pragma once
// One spreadsheet of the result window without a window: its header rows, its cells as they
// are displayed (text, cell type, alignment, colours, lock), hidden columns, column widths,
// the active cell. Columns and rows count from 1 as the grid control counts them; row 0 is
// the header, column 0 the row-number column. A cell or column outside the grid reads empty
// and ignores writes.
#include <QString>

#include <cstdint>
#include <vector>

namespace results {

// Colours as the grids take them (0x00BBGGRR).
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kRed = 0x0000FF;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kHighlight = 0xE1FFE1; // the checked row, RGB(225, 255, 225)

// The grid control's cell types by their numbers.
enum class CellType : int16_t {
    Text = 1,
    CheckBox = 10,
    Integer = 3,
    Currency = 12, // whole amounts with thousands separators, no symbol
    Number = 13,   // a number shown with a fixed count of decimals
};

enum class HAlign : int16_t { Left = 0, Right = 1, Centre = 2 };

struct GridCell {
    CellType type = CellType::Text;
    HAlign align = HAlign::Left;
    int16_t decimals = 0;    // Number cells
    QString text;            // as displayed
    uint32_t foreColor = kBlack;
    uint32_t backColor = kWhite;
    bool locked = false;
};

class ResultGrid {
public:
    static constexpr int kHeaderRows = 4;

    explicit ResultGrid(int cols = 0);

    int maxCols() const { return static_cast<int>(colHidden_.size()) - 1; }
    int maxRows() const { return static_cast<int>(rows_.size()) - 1; }
    // The data rows 1 to `rows`, each cell of the column's default type; old rows are dropped.
    void setMaxRows(int rows);

    // Column defaults for new rows: type, alignment and decimals.
    void setColumnType(int col, CellType type, HAlign align, int16_t decimals = 0);
    void setColumnWidth(int col, double width);
    double columnWidth(int col) const;
    void setColumnHidden(int col, bool hidden);
    bool columnHidden(int col) const;

    // Header row 1 to 4 of a column (row 0 the corner cell's column).
    void setHeader(int headerRow, int col, const QString& text);
    QString header(int headerRow, int col) const;
    void setCorner(const QString& text) { corner_ = text; }
    QString corner() const { return corner_; }

    GridCell& cell(int col, int row);
    const GridCell& cell(int col, int row) const;
    bool contains(int col, int row) const;
    // The displayed text (empty outside the grid).
    QString text(int col, int row) const { return cell(col, row).text; }

    // Writes a value as the cell's type shows it: a Number cell formats it with its decimals,
    // an Integer cell rounds it, a Currency cell writes "#,##0", a Text cell CStr; an empty
    // text empties the cell; a text that is no number goes into the cell as it stands.
    void setNumber(int col, int row, double value);
    void setText(int col, int row, const QString& text);
    // A plain text cell with its alignment and colour.
    void makeTextCell(int col, int row, HAlign align, uint32_t color);

    // The check box of column 1 (value 1 ticked, 0 not).
    bool checked(int row) const;
    void setChecked(int row, bool on);

    // Back colour of columns from..to (to -1: the last) of rows `fromRow` to `toRow`.
    void paintRows(int fromCol, int fromRow, int toRow, uint32_t color);
    // Every cell back to white.
    void clearBackColors();
    void lockColumns(int fromCol, int toCol);

    void setActiveCell(int col, int row) { activeCol_ = col; activeRow_ = row; }
    int activeCol() const { return activeCol_; }
    int activeRow() const { return activeRow_; }
    void setTopRow(int row) { topRow_ = row; }
    int topRow() const { return topRow_; }
    void setRedraw(bool on) { redraw_ = on; }
    bool redraw() const { return redraw_; }

    // Whole rows reordered: row i of the result is old row order[i - 1].
    void reorderRows(const std::vector<int>& order);

    // The visible columns in order.
    std::vector<int> visibleColumns() const;

private:
    std::vector<std::vector<GridCell>> rows_; // [row][col], row 0 and col 0 unused for cells
    std::vector<GridCell> columnDefault_;
    std::vector<bool> colHidden_;
    std::vector<double> colWidth_;
    std::vector<std::vector<QString>> headers_; // [header row 1..4][col]
    QString corner_;
    int activeCol_ = 0;
    int activeRow_ = 0;
    int topRow_ = 1;
    bool redraw_ = true;
    GridCell outside_;
};

// The displayed text of a number in a cell of that type.
QString displayNumber(CellType type, int16_t decimals, double value);

} // namespace results
