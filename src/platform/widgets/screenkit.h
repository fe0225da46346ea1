#pragma once
// The windows of the engines' screens: placing a screen over its owner, the input-check
// message, number boxes that show unset values empty, and the table screen that shows a
// tablekit::Screen (platform/tablescreen.h) in one grid per sheet.
//
// The table screen works on copies: its grids hold the sheets' cells; "OK" (or a pick) reads
// the grids back, checks them (the first problem is shown titled "入力条件エラー" and its cell
// made current) and only then replaces the sheets' rows. "キャンセル" and "閉じる" leave the
// screen as it was.
//
// Buttons by mode: Edit "行追加" and "行削除" (sheets whose rows are not fixed), "OK",
// "キャンセル"; View "閉じる"; Pick the pick button and "キャンセル"; EditPick the row
// buttons, the pick button, "OK" and "キャンセル". The pick button (or "OK" when the screen
// does not pick) is the default button.
//
// The window opens at a size that shows every column (as far as the screen allows); columns
// are at least as wide as their header lines, numbers are right-aligned.
#include "platform/tablescreen.h"
#include "platform/windowrect.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class NumberBox;
class SpreadGrid;
class QPushButton;
class QTabWidget;

namespace tablekit {

// Leaves the Enter key to the window's designated default button: every other push button
// stops being an automatic default, so that Enter in an input box never presses the first
// button of the window (a reference list, a "参考値" …). A window without a designated
// default ignores Enter.
void keepEnterForDefault(QWidget* window);
// Centres the window over the owner's rectangle (twips, 15 a pixel) or, without one, over its
// parent, and keeps it on the screen. A window that was never given a size takes its size hint
// first; a window that was is not shrunk. It also applies keepEnterForDefault.
void placeOver(QWidget* window, const WindowRect& rect);

// The input-check message of the screens (title "入力条件エラー").
inline const QString kInputErrorTitle = QStringLiteral("入力条件エラー");
void showInputError(const QString& text);

// A number box with a display pattern and a range.
NumberBox* makeNumberBox(QWidget* parent, const QString& format, double minValue, double maxValue);
// The same, named as its label reads (the name of the box in refusedBoxMessage).
NumberBox* makeNumberBox(QWidget* parent, const QString& name, const QString& format, double minValue,
                         double maxValue);
// The check of a window's number boxes before its values are taken: for the first enabled box
// that still holds a refused text (a button pressed without the focus leaving the box, by a
// shortcut key), "<name>は" and the range to enter ("足場の幅は0.01～99.99の範囲で入力して
// 下さい。"); empty when every box holds what was typed. A box the focus left has told its
// refusal itself and holds the value it kept.
QString refusedBoxMessage(const QWidget* window);
// A single in a box: an unset value (-1E+38, not a number) shows an empty box.
void showSingle(NumberBox* box, float value);
// The box as a single: empty gives the unset value -1E+38.
float singleOf(const NumberBox* box);

class ScreenDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScreenDialog(Screen& screen, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    SpreadGrid* grid(int sheet = 0) const { return grids_[static_cast<size_t>(sheet)]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* pickButton() const { return pick_; }
    QPushButton* closeButton() const { return close_; }
    const Outcome& outcome() const { return outcome_; }

    // The rows of a sheet as its grid holds them, in their stored form; a number the user
    // left as it was keeps its stored text.
    std::vector<Row> rows(int sheet) const;

    // What the buttons do; false when a value, a missing row or a missing value stopped it.
    bool confirm();
    bool pick();
    void addRow();
    void deleteRow();
    void cancel();

private:
    void buildButtons();
    void setupGrid(int sheet);
    void showRows(int sheet, const std::vector<Row>& rows);
    void fitColumns(int sheet);
    bool store();
    void fitSize();

    Screen& screen_;
    QTabWidget* tabs_;
    std::vector<SpreadGrid*> grids_;
    // Per sheet: the rows as loaded, and per grid row the loaded row it shows (-1: added).
    std::vector<std::vector<Row>> originals_;
    std::vector<std::vector<int>> origins_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* pick_ = nullptr;
    QPushButton* close_ = nullptr;
    Outcome outcome_;
};

// Shows a screen modally over `rect`; its outcome.
Outcome showScreen(Screen& screen, const WindowRect& rect = {}, QWidget* parent = nullptr);

// Loads, shows and saves: a source that cannot be read is reported and not shown; a confirmed
// editable screen is saved (a failure is reported, and the outcome is not saved).
Outcome show(Source& source, const WindowRect& rect = {}, QWidget* parent = nullptr);

} // namespace tablekit
