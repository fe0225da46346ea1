#pragma once
// Common parts of the engine screens: placing a screen over the main window (its rectangle in
// twips), number boxes that show unset values empty, and the table screens that edit one
// table of values (a sheet) loaded from and saved to its data file.
//
// A table screen works on a TableSheet, plain data: the screen copies the sheet into its
// grid, and on "OK" reads the grid back into a copy, checks it (TableSheet::validate, the
// first problem is shown with the title "入力条件エラー") and only then replaces the sheet.
// "キャンセル" leaves the sheet as it was. A SheetSource loads the sheet from its data and
// saves it back; showSheet() runs load, screen and save and answers -1 (saved) or 0.
#include "platform/windowrect.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

class NumberBox;
class SpreadGrid;
class QDialogButtonBox;
class QLabel;
class QPushButton;

namespace Ostrel16::screens {

// The main window's rectangle as the program hands it.
using ::WindowRect;

// Centres the window over the rectangle (15 twips a pixel); an empty rectangle leaves it.
void placeOver(QWidget* window, const WindowRect& rect);

// Title and icon of the input-check messages of the screens.
inline const QString kInputErrorTitle = QStringLiteral("入力条件エラー");
void showInputError(const QString& text);

// A number box with a display pattern and a range.
NumberBox* makeNumberBox(QWidget* parent, const QString& format, double minValue, double maxValue);
// A single in a box: an unset value (-1E+38, not a number) shows an empty box.
void showSingle(NumberBox* box, float value);
// The box as a single: empty gives the unset value -1E+38.
float singleOf(const NumberBox* box);

// ---------------------------------------------------------------------------------------------
// A table of values.

struct SheetColumn {
    enum Kind { Static, Text, Number, Check }; // Check: "1" ticked, "0" not
    QString header;
    Kind kind = Static;
    int decimals = 0;          // Number
    double minValue = 0;       // Number
    double maxValue = 1e9;     // Number
    bool required = false;     // Number / Text: an empty cell is a problem
    int maxBytes = 0;          // Text: CP932 bytes, 0 = no limit
    double width = 10;         // characters
};

struct SheetRow {
    QStringList cells; // one text per column: numbers as plain decimals, "" = empty
    QVariant key;      // what the source needs to save the row
};

class TableSheet {
public:
    QString title;
    QString note; // a line above the table
    std::vector<SheetColumn> columns;
    std::vector<SheetRow> rows;

    const QString& cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    bool isEmpty(int row, int column) const { return cell(row, column).trimmed().isEmpty(); }
    // The number in a cell (0 when empty or not a number).
    double number(int row, int column) const;

    // A check of the whole table beyond the columns' own (returns the message, or empty).
    std::function<QString(const TableSheet&)> extraCheck;

    // The first problem of the values, as the message the screen shows; empty when none.
    QString validate() const;
};

// Loads a sheet from its data and saves it back. Both answer false with a Japanese reason.
class SheetSource {
public:
    virtual ~SheetSource() = default;
    virtual bool load(TableSheet& sheet, QString& error) = 0;
    virtual bool save(const TableSheet& sheet, QString& error) = 0;
};

// The table screen.
class TableSheetDialog : public QDialog {
    Q_OBJECT
public:
    explicit TableSheetDialog(TableSheet& sheet, QWidget* parent = nullptr);
    SpreadGrid* grid() const { return grid_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    // A further button that confirms the screen like "OK" and remembers the current row.
    QPushButton* addChoiceButton(const QString& caption);
    QPushButton* choiceButton() const { return choice_; }
    // The row (0-based) current when the choice button was pressed; -1 otherwise.
    int chosenRow() const { return chosenRow_; }
    // The grid into a copy of the sheet, checked; true (and the sheet replaced) when valid.
    bool takeGrid();

    void accept() override;

private:
    TableSheet& sheet_;
    SpreadGrid* grid_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* choice_ = nullptr;
    int chosenRow_ = -1;
};

// Loads, shows and saves a sheet: -1 when the screen was confirmed and the data saved, 0
// otherwise (cancelled, or the data could not be read or written: a message says why).
int showSheet(SheetSource& source, const WindowRect& rect = {}, QWidget* parent = nullptr);
// The same with a choice button: `chosen` receives the chosen row (-1 when none).
int showSheet(SheetSource& source, const QString& choiceCaption, int& chosen, const WindowRect& rect = {},
              QWidget* parent = nullptr);

} // namespace Ostrel16::screens
