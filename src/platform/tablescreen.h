#pragma once
// The data of the table screens: screens that edit, show or pick from one or more tables of
// values (sheets, one per tab), loaded from their data and saved back. No widgets here: the
// window (platform/widgets/screenkit.h) copies a Screen into its grids and, when the user
// confirms, reads the grids back, checks them (Screen::check) and only then replaces the
// sheets' rows.
//
// Cells are texts in their stored form: a number as its source writes it ("0.80"), a check
// box as one of its two stored values, a choice as its stored value. A grid shows a number
// through vb::Format with the column's decimals (1.005 with two decimals shows "1.01"); a
// number the user did not change keeps its stored text, a typed one is stored rounded to the
// column's decimals by the same rule. Numbers are read with the program's conversion
// (vb::IsNumeric / vb::CDbl).
//
// A Source loads a screen from its data and saves the confirmed screen back; tablekit::show
// (screenkit.h) runs load, screen and save.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tablekit {

// Reads a number text by the program's rules; false for empty or non-number text.
bool readNumber(const QString& text, double* value);
// A number as text with `decimals` decimals (vb::Format, "0.00" for two).
QString numberText(double value, int decimals);
// A number rounded to `decimals` decimals by the rule of numberText.
double roundedNumber(double value, int decimals);

enum class ColumnKind {
    Static,  // shown only
    Text,    // free text
    Integer, // a whole number
    Real,    // a number with `decimals` decimals
    Check,   // a check box; `values` holds the stored ticked and cleared values
    Choice,  // one of `values`, shown as `texts`
};

struct Column {
    QString caption; // "\n" breaks it into two header lines
    ColumnKind kind = ColumnKind::Static;
    int decimals = 0;
    double minValue = 0;
    double maxValue = 999999999;
    bool required = false; // an empty cell is a problem
    bool unique = false;   // no two rows of the sheet alike
    int maxBytes = 0;      // Text: CP932 bytes, 0 no limit
    QString forbidden;     // characters a cell may not hold (separators of the source)
    double width = 8;      // characters
    QStringList values;    // Check: ticked, cleared ("1", "0" when empty); Choice: stored values
    QStringList texts;     // Choice: the texts shown for `values`
    QString noneValue;     // Choice: the stored value shown as an empty cell (null: none)
    QString newValue;      // the cell of a row added on the screen
    double numberedAbove = 0; // unique Integer: a new row's number lies above this one too
    QString name;          // the column's name in its source

    // The builders: a column of each kind; Text, Integer, Real and Choice are required.
    static Column fixed(const QString& caption, double width);
    static Column text(const QString& caption, double width, int maxBytes = 0);
    static Column integer(const QString& caption, double minValue, double maxValue, double width = 7);
    static Column real(const QString& caption, int decimals, double minValue, double maxValue, double width = 8);
    static Column check(const QString& caption, const QString& ticked = QStringLiteral("1"),
                        const QString& cleared = QStringLiteral("0"), double width = 5);
    static Column choice(const QString& caption, QStringList values, QStringList texts, double width = 9);
    Column& named(const QString& sourceName);
    Column& optional();
    Column& distinct();

    bool isNumber() const { return kind == ColumnKind::Integer || kind == ColumnKind::Real; }
    int shownDecimals() const { return kind == ColumnKind::Real ? decimals : 0; }
    // The grid text of a stored cell and the stored text of a grid cell.
    QString shown(const QString& stored) const;
    QString stored(const QString& shown) const;
    // A cell as it is stored: trimmed; a number rounded to the column's decimals.
    QString normalised(const QString& text) const;
    // The caption on one line (messages).
    QString plainCaption() const;
};

struct Row {
    QStringList cells; // one stored text per column
    QVariant key;      // what the source needs to save the row; invalid for a row added on the screen
};

struct Issue {
    int sheet = 0;
    int row = -1;    // -1: the sheet as a whole
    int column = -1;
    QString message;
};

class Sheet {
public:
    QString caption; // the tab; messages name it ("「caption」の2行目の…")
    std::vector<Column> columns;
    std::vector<Row> rows;
    bool rowsFixed = true; // rows can be neither added nor deleted
    int minRows = 0;
    // A check of the whole sheet after the columns' own (returns the message, or empty).
    std::function<QString(const Sheet&)> extraCheck;

    const QString& cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    bool isEmpty(int row, int column) const { return cell(row, column).trimmed().isEmpty(); }
    // The number in a cell (0 when empty or not a number).
    double number(int row, int column) const;
    // The column of a source name; -1 when none.
    int columnOf(const QString& name) const;
    // A row as the screen adds it: check boxes cleared, a unique whole number one above the
    // others, the columns' new values.
    Row newRow() const;
    // The first missing, malformed, out-of-range or repeated value.
    std::optional<Issue> check() const;

private:
    QString item(int row, int column) const;
};

enum class Mode {
    Edit,     // "OK" stores, "キャンセル"
    View,     // "閉じる"
    Pick,     // a pick ("選択" or the pick caption), "キャンセル"
    EditPick, // edit, and either store ("OK") or store and pick
};

struct Screen {
    QString title;
    QString note; // a line under the tables
    std::vector<Sheet> sheets;
    Mode mode = Mode::Edit;
    QString pickCaption = QStringLiteral("選択");
    bool pickRow = true;   // a pick names the current row of the current sheet
    QString pickColumn;    // … whose value in this column (source name) it hands back; it must hold one
    int startSheet = 0;

    bool editable() const { return mode == Mode::Edit || mode == Mode::EditPick; }
    bool picks() const { return mode == Mode::Pick || mode == Mode::EditPick; }
    Sheet& sheet(int i = 0) { return sheets[static_cast<size_t>(i)]; }
    const Sheet& sheet(int i = 0) const { return sheets[static_cast<size_t>(i)]; }
    // The first problem of any sheet.
    std::optional<Issue> check() const;
};

// What a shown screen ended with.
struct Outcome {
    bool confirmed = false; // "OK" or a pick: the sheets hold the screen's values
    bool picked = false;
    int sheet = -1;         // the picked sheet
    int row = -1;           // its picked row; -1 when the pick names none
    QString value;          // the row's value in the pick column
    bool saved = false;     // the source saved the confirmed values
    // -1 when the values were saved, 0 otherwise: the answer of most table screens.
    int16_t savedAnswer() const { return saved ? -1 : 0; }
};

// Loads a screen from its data and saves it back. Both answer false with a Japanese reason
// (empty when the source has told the user itself).
class Source {
public:
    virtual ~Source() = default;
    virtual bool load(Screen& screen, QString& error) = 0;
    virtual bool save(const Screen& screen, QString& error) = 0;
};

} // namespace tablekit
