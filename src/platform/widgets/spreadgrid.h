#pragma once
// The spreadsheet grid of the windows, addressed like the spreadsheet control it replaces:
// columns and rows count from 1; column 0 is the row header and row 0 the column header.
// Cell settings take -1 for "every column" or "every row"; a setting for a whole column is
// remembered and given to rows added later.
//
// Cells: a type (text, static text, number kinds, check box, combo box, button), a lock, an
// alignment, fore and back colours, a number format (decimals or a display pattern, thousands
// separator, smallest and largest value), a maximum text length, and an optional formula that
// adds cells ("F#+G#": columns F and G of the same row).
//
// Text and value: text() is the cell as shown (a number through its format, "" when empty; a
// check box "1" or "0"); value() is the stored value (a number as plain digits). setText() on a
// number cell takes a number text (commas allowed) and empties the cell for anything else.
//
// Editing: typing on a cell starts a fresh text that replaces the cell; F2 or a double click
// edits the cell's text. Locked and static cells cannot be edited. A typed or pasted number
// outside the cell's range, or text that is not a number, leaves the cell as it was, and the
// grid says so (refused): a typed text once the cell has taken its editor back, a paste in
// one message after it, the first cell refused and the count of the others.
//
// Keys: Delete clears the current cell or every unlocked, non-static cell of the selected block
// (deleteKey()); Ctrl+C / Ctrl+X / Ctrl+V copy, cut and paste tab-separated text (rows by CRLF,
// LF or CR; cells by tab), as Excel does; paste skips locked and static cells.
// Enter in a sheet (a grid with a cell that takes typed text) moves on as a spreadsheet does:
// an open editor hands its text to the cell first, then the active cell goes one row down
// (Shift+Enter: up), to the column where the Tab keys of that row began (X Tab Y Enter: the
// next row's X); in the last row it stays. A text the cell refused keeps the cell active, to be
// typed again. Enter never reaches the window's buttons from a sheet; a grid without such a
// cell (a list to choose from) leaves Enter to its window.
//
// Notifications: changed(col, row) when the user changes a cell (typing, Delete, paste, cut, a
// check box); leaveCell(col, row, newCol, newRow) when the active cell moves (newCol and newRow
// -1 when the focus leaves the grid); clicked, dblClicked, rightClicked (col, row; 0 for a
// header); buttonClicked(col, row, buttonDown) for check boxes (1 ticked, 0 cleared) and
// buttons; keyDown(keyCode, shift); topLeftChanged when the grid scrolls.
#include <QStringList>
#include <QTableView>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QKeyEvent;
class SpreadModel;
class SpreadDelegate;
class SpreadHeaderView;

namespace spread {

// Cell types, numbered as the spreadsheet control numbers them.
enum CellType : int {
    TypeDate = 0,
    TypeEdit = 1,
    TypeFloat = 2,
    TypeInteger = 3,
    TypeStaticText = 5,
    TypeButton = 7,
    TypeComboBox = 8,
    TypeCheckBox = 10,
    TypeCurrency = 12,
    TypeNumber = 13,
};
// Horizontal alignment (TypeHAlign) and vertical alignment (TypeVAlign).
enum HAlign : int { HAlignLeft = 0, HAlignRight = 1, HAlignCenter = 2 };
enum VAlign : int { VAlignTop = 0, VAlignBottom = 1, VAlignCenter = 2 };
// Automatic header texts.
enum HeaderDisplay : int { DisplayBlank = 0, DisplayNumbers = 1, DisplayLetters = 2 };

bool isNumberType(int type);

struct NumberFormat {
    int decimals = 2;
    double minValue = std::numeric_limits<double>::lowest();
    double maxValue = std::numeric_limits<double>::max();
    bool separator = false; // thousands separator ","
    QString mask;           // a display pattern; when set it replaces decimals and separator
};

struct Cell {
    QString value;
    int type = TypeEdit;
    bool locked = false;
    int hAlign = -1; // -1: by type (numbers right, others left)
    int vAlign = VAlignCenter;
    std::optional<int32_t> backColor;
    std::optional<int32_t> foreColor;
    NumberFormat number;
    int maxEditLen = 0; // characters; 0 no limit
    QStringList comboItems;
    QString buttonText;
    QString formula;

    // Copies everything but the value.
    void takeStyle(const Cell& other);
};

struct Block {
    int col = 0;
    int row = 0;
    int col2 = 0;
    int row2 = 0;
    bool isSingle() const { return col == col2 && row == row2; }
};

struct SortKey {
    int col = 1;
    bool ascending = true;
};

} // namespace spread

class SpreadGrid : public QTableView {
    Q_OBJECT
public:
    explicit SpreadGrid(QWidget* parent = nullptr);
    ~SpreadGrid() override;
    using QTableView::edit;

    // --- size ---
    int maxCols() const { return cols_; }
    int maxRows() const { return rows_; }
    void setMaxCols(int cols);
    void setMaxRows(int rows);

    // --- text and value ---
    QString text(int col, int row) const;
    void setText(int col, int row, const QString& text);
    QString value(int col, int row) const;
    void setValue(int col, int row, const QString& value) { setText(col, row, value); }
    void setFloat(int col, int row, double value);
    // Empties the text of a cell, a column (row -1), a row (col -1) or every cell (-1, -1),
    // keeping the formatting.
    void clearText(int col, int row);
    void clearText(int col, int row, int col2, int row2);

    // --- cell settings (-1 for every column / every row) ---
    void setCellType(int col, int row, int type);
    int cellType(int col, int row) const;
    void setLock(int col, int row, bool locked);
    bool isLocked(int col, int row) const;
    void setHAlign(int col, int row, int align);
    int hAlign(int col, int row) const;
    void setVAlign(int col, int row, int align);
    void setBackColor(int col, int row, int32_t color);
    void setBackColor(int col, int row, int col2, int row2, int32_t color);
    void resetBackColor(int col, int row);
    std::optional<int32_t> backColor(int col, int row) const;
    void setForeColor(int col, int row, int32_t color);
    std::optional<int32_t> foreColor(int col, int row) const;
    void setNumberFormat(int col, int row, const spread::NumberFormat& format);
    spread::NumberFormat numberFormat(int col, int row) const;
    void setDecimals(int col, int row, int decimals);
    void setNumberRange(int col, int row, double minValue, double maxValue);
    void setTypeMaxEditLen(int col, int row, int chars);
    void setComboItems(int col, int row, const QStringList& items);
    void setButtonText(int col, int row, const QString& text);
    void setFormula(int col, int row, const QString& formula);
    const spread::Cell* cell(int col, int row) const;

    // --- headers ---
    void setColHeaderRows(int rows);
    int colHeaderRows() const { return headerRows_; }
    // Header row 1 is the top one; row 0 of setText/text addresses the last header row.
    void setHeaderText(int col, int headerRow, const QString& text);
    QString headerText(int col, int headerRow) const;
    // Joins a header cell with its neighbours to the right and below.
    void setHeaderSpan(int col, int headerRow, int colSpan, int rowSpan);
    void setCornerText(const QString& text);
    QString cornerText() const { return corner_; }
    void setColHeaderDisplay(int display);
    void setRowHeaderDisplay(int display);
    void setColHeadersShown(bool shown);
    void setRowHeadersShown(bool shown);
    // Heights in points: a header row, a data row, every data row.
    void setHeaderRowHeight(int headerRow, double points);
    void setRowHeight(int row, double points);
    // Widths in characters of the grid's font; column 0 is the row header.
    void setColWidth(int col, double chars);
    double colWidth(int col) const;
    // Widens the column (never narrows it) so that its widest cell text and each line of its
    // own header texts show whole; headers joined over several columns and tick boxes are left
    // out.
    void widenToTexts(int col);
    void setColHidden(int col, bool hidden);
    bool isColHidden(int col) const;

    // --- active cell, selection, scrolling ---
    void setActiveCell(int col, int row);
    int activeCol() const;
    int activeRow() const;
    spread::Block selection() const;
    void setSelection(int col, int row, int col2, int row2);
    // When off, no block of cells can be selected (only the active cell).
    void setAllowBlockSelection(bool allow);
    int topRow() const;
    void setTopRow(int row);
    int leftCol() const;

    // The size that shows every column and up to `visibleRows` rows without scrolling.
    QSize contentSize(int visibleRows) const;

    // --- painting ---
    void setRedraw(bool on);
    bool redraw() const { return redraw_; }

    // --- look ---
    void setHeaderForeColor(int32_t color);
    void setHeaderBackColor(int32_t color);
    void setHeaderShadowColor(int32_t color);
    int32_t headerBackColor() const { return headerBack_; }
    int32_t headerForeColor() const { return headerFore_; }
    int32_t headerShadowColor() const { return headerShadow_; }
    void setSelBackColor(int32_t color);
    void setSelForeColor(int32_t color);
    int32_t selBackColor() const { return selBack_; }
    int32_t selForeColor() const { return selFore_; }
    // The background of locked cells that have no colour of their own; nullopt for none.
    void setLockBackColor(std::optional<int32_t> color);
    void setFontName(const QString& family);
    QString fontName() const { return fontName_; }
    // Flat look (no 3-D frame).
    void setFlat(bool flat);
    bool isFlat() const { return flat_; }
    void setClipboardKeys(bool on) { clipboardKeys_ = on; }
    bool clipboardKeys() const { return clipboardKeys_; }
    // The grid clears cells on Delete by itself (on by default); a window that gives the
    // Delete key another meaning switches it off and handles keyDown.
    void setDeleteKeyClears(bool on) { deleteKeyClears_ = on; }

    // True when a cell of the grid takes typed text (unlocked, not static, not a check box or
    // button, no formula): the grid is a sheet and Enter moves on in it.
    bool takesTypedText() const;

    // --- operations ---
    // Delete-key handling: any key but Delete (46) returns 0 and changes nothing. Delete on
    // a single cell clears it unless it is locked, static or has text selected in its
    // editor; on a block it clears every unlocked, non-static cell. Returns -1 for Delete.
    int16_t deleteKey(int keyCode);
    // The selected block as tab-separated text: cells by tab, rows ended by CRLF.
    QString selectionText() const;
    void copySelection();
    void cutSelection();
    // Pastes tab-separated text at the top-left cell of the selection; cells beyond the
    // grid are dropped, locked and static cells are skipped. Returns the cells changed. The
    // cells that refused their text, and the rows past the grid's last row, are told in one
    // message at the end.
    int pasteText(const QString& text);
    int pasteFromClipboard();
    // Sorts the rows row..row2 (cells col..col2 move with their rows) by the keys in
    // order. Numbers compare as numbers, texts as texts, numbers before texts; empty cells
    // go last in either direction. Equal rows keep their order.
    void sortRows(int col, int row, int col2, int row2, const std::vector<spread::SortKey>& keys);

signals:
    void changed(int col, int row);
    void leaveCell(int col, int row, int newCol, int newRow);
    void clicked(int col, int row);
    void dblClicked(int col, int row);
    void rightClicked(int col, int row);
    void buttonClicked(int col, int row, int buttonDown);
    void keyDown(int keyCode, int shift);
    // A text that a number cell did not take, typed or pasted: `reason` names the cell by its
    // column header and row and says what to enter ("距離 X(m)の3行目「abc」は数値ではありません。").
    // The cell keeps what it held. The grid itself shows the reason in a message.
    void refused(int col, int row, const QString& reason);
    void topLeftChanged(int oldLeft, int oldTop, int newLeft, int newTop);

protected:
    using QTableView::setSelection; // the view's own, beside the cells' block above
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class SpreadModel;
    friend class SpreadDelegate;
    friend class SpreadHeaderView;

    spread::Cell& at(int col, int row) { return cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))]; }
    const spread::Cell& at(int col, int row) const { return cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))]; }
    bool valid(int col, int row) const { return col >= 1 && col <= cols_ && row >= 1 && row <= rows_; }
    template <typename F> void applyStyle(int col, int row, F&& f);
    void cellsChanged(int col, int row, int col2, int row2);
    QString displayText(const spread::Cell& c) const;
    QString editText(const spread::Cell& c) const;
    QString mask(const spread::Cell& c) const;
    // Stores input from the user (typing, paste, Delete) after checking it; true when the
    // cell changed.
    bool userInput(int col, int row, const QString& text);
    bool acceptsInput(const spread::Cell& c) const;
    // A cell that refused a text: the signal, and the message (gathered while pasting).
    void refuse(int col, int row, const QString& reason);
    void storeProgram(int col, int row, const QString& text);
    void recalc();
    bool evaluate(const QString& formula, int row, double* result) const;
    QString rowHeaderLabel(int row) const;
    QString colHeaderLabel(int col, int headerRow) const;
    // The column's name in a message: the lowest header text over it (joined cells included),
    // else its letter or number.
    QString cellName(int col) const;
    std::pair<int, int> headerSpan(int col, int headerRow) const;
    bool headerCovered(int col, int headerRow) const;
    int headerRowPixels(int headerRow) const;
    int headerPixels() const;
    void applyLook();
    void applyWidths();
    int charsToPixels(double chars) const;
    void onFocusChanged(QWidget* old, QWidget* now);
    bool isEnterKey(const QKeyEvent* e) const;
    // The move of Enter: one row down (up with `back`) to the column where the row's Tab keys
    // began; nothing in the first or last row.
    void moveOnEnter(bool back);
    // Enter in an open editor: the editor's text to the cell, the editor closed, then the move
    // unless the cell refused the text.
    void commitAndMoveOn(QWidget* editor, bool back);
    void emitTopLeft();

    int cols_ = 0;
    int rows_ = 0;
    std::vector<spread::Cell> cells_;
    std::vector<spread::Cell> colTemplate_;
    spread::Cell sheetTemplate_;

    int headerRows_ = 1;
    std::map<std::pair<int, int>, QString> headerText_;          // (col, headerRow)
    std::map<std::pair<int, int>, std::pair<int, int>> spans_;    // (col, headerRow) → (cols, rows)
    std::map<int, QString> rowHeaderText_;
    std::map<int, double> headerRowHeight_;
    std::map<int, double> colWidthChars_;
    QString corner_;
    int colHeaderDisplay_ = spread::DisplayLetters;
    int rowHeaderDisplay_ = spread::DisplayNumbers;

    int32_t headerFore_ = 0;
    int32_t headerBack_ = static_cast<int32_t>(0x8000000F);
    int32_t headerShadow_ = 0x808080;
    int32_t selBack_ = static_cast<int32_t>(0x8000000D);
    int32_t selFore_ = static_cast<int32_t>(0x8000000E);
    std::optional<int32_t> lockBack_;
    QString fontName_;
    bool flat_ = false;
    bool clipboardKeys_ = true;
    bool deleteKeyClears_ = true;
    bool redraw_ = true;
    bool freshEdit_ = false;
    // Tab or Backtab is moving the active cell; the column where the Tab keys of row
    // tabRow_ began (0: none).
    bool tabbing_ = false;
    int tabStartCol_ = 0;
    int tabRow_ = 0;
    // A cell refused the text that an editor handed it (set by refuse()).
    bool refusedInput_ = false;
    bool batch_ = false;
    // While pasting: the first refusal and how many cells refused.
    bool pasting_ = false;
    QString pasteRefusal_;
    int pasteRefusals_ = 0;
    bool hasFormulas_ = false;
    int lastLeft_ = 1;
    int lastTop_ = 1;

    SpreadModel* model_ = nullptr;
    SpreadDelegate* delegate_ = nullptr;
    SpreadHeaderView* hHeader_ = nullptr;
    SpreadHeaderView* vHeader_ = nullptr;
    QLabel* cornerLabel_ = nullptr;
};
