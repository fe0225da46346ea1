/*
 * Shows the tables of a Screen in a modal dialog, one grid per sheet, and hands the user's edits
 * or pick back to the caller. show() loads the Screen from its Source, runs the dialog and saves
 * after a confirmed edit. Inside the dialog the grids hold the edits; they reach the Screen only
 * through store(), once every sheet has passed its check. Sheets, grids, originals_ and origins_
 * share one index, and origins_ ties each grid row to the row it was loaded from. Grid rows and
 * columns count from 1, those of the Screen from 0. Helpers for placing windows and for number
 * boxes complete it.
 */
#include "platform/widgets/screenkit.h"

#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tablekit {

namespace {

// Rows a table screen shows without scrolling when it opens.
constexpr int kOpeningRows = 16;
const QString kPickErrorTitle = QStringLiteral("選択エラー");

QPushButton* button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A point on no screen falls back to the primary screen; without any screen the result is an
// invalid rectangle, which callers test with isValid().
QRect availableArea(const QPoint& at)
{
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The tolerance is relative above 1 and fixed at 1e-12 below it: against 2000 a difference of up
// to 2e-9 still counts as the same. A text that is no number equals nothing, not even itself.
bool sameNumber(const QString& a, const QString& b)
{
    double x = 0;
    double y = 0;
    if (!readNumber(a, &x) || !readNumber(b, &y))
        return false;
    return std::fabs(x - y) <= 1e-12 * std::max(1.0, std::fabs(y));
}

} // namespace

// Push buttons in a dialog are auto-default from the start, so the one with the focus would take
// Enter. Call this after the default button is chosen and all buttons exist, since later ones are
// not reached.
void keepEnterForDefault(QWidget* window)
{
    if (!window)
        return;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (!b->isDefault())
            b->setAutoDefault(false);
    }
}

// Centres the window over `rect`, or over its parent's window when `rect` is empty, and keeps it
// on the screen that holds the owner's centre. With neither, the position is left as it is.
void placeOver(QWidget* window, const WindowRect& rect)
{
    if (!window)
        return;
    keepEnterForDefault(window);
    // Centring needs the final size; a window that was given a size explicitly keeps it.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QRect owner;
    if (!rect.isEmpty()) {
        owner = toPixelRect(rect);
    } else if (QWidget* parent = window->parentWidget()) {
        owner = parent->window()->frameGeometry();
    } else {
        return;
    }
    // The window is kept on the screen with its frame: its own once it has been shown, else the
    // owner's (a window not yet shown has none), as the toolkit places a dialog.
    QSize frame = window->frameGeometry().size() - window->size();
    if (frame.isEmpty())
        if (QWidget* parent = window->parentWidget())
            frame = parent->window()->frameGeometry().size() - parent->window()->size();
    // The lower bound of 0 keeps a negative difference from making the window count as smaller
    // than it is.
    const QSize size = window->size() + frame.expandedTo(QSize(0, 0));
    QPoint topLeft(owner.center().x() - size.width() / 2, owner.center().y() - size.height() / 2);
    const QRect area = availableArea(owner.center());
    if (area.isValid()) {
        // std::clamp needs its lower bound not above its upper one, hence the inner max. On an
        // area from 0 to 1365 a window 1400 wide would give an upper bound of -35; it becomes 0,
        // so the window starts at the left edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    window->move(topLeft);
}

void showInputError(const QString& text)
{
    msg::MsgBox(text, msg::vbOKOnly + msg::vbInformation, kInputErrorTitle);
}

NumberBox* makeNumberBox(QWidget* parent, const QString& format, double minValue, double maxValue)
{
    auto* box = new NumberBox(parent);
    box->setDisplayFormat(format);
    box->setRange(minValue, maxValue);
    return box;
}

// The accessible name is what boxName() looks at first, so the box's messages use `name` rather
// than a label's caption.
NumberBox* makeNumberBox(QWidget* parent, const QString& name, const QString& format, double minValue,
                         double maxValue)
{
    NumberBox* box = makeNumberBox(parent, format, minValue, maxValue);
    box->setAccessibleName(name);
    return box;
}

// Gives the message of the first enabled box that holds a refusal, and an empty text when none
// does. Disabled boxes are passed over, because the user could not correct them. `window` must not
// be null.
QString refusedBoxMessage(const QWidget* window)
{
    for (const NumberBox* box : window->findChildren<NumberBox*>()) {
        if (!box->isEnabled())
            continue;
        const QString reason = box->refusal();
        if (reason.isEmpty())
            continue;
        return box->boxName().isEmpty() ? reason : box->boxName() + QStringLiteral("は") + reason;
    }
    return {};
}

// NaN, the infinities and the unset marker all empty the box, so none of them appears as a number.
// singleOf() goes the other way and turns an empty box into the unset marker.
void showSingle(NumberBox* box, float value)
{
    if (!std::isfinite(value) || vb::isUnset(value))
        box->clear();
    else
        box->setValue(value);
}

float singleOf(const NumberBox* box)
{
    return box->isEmpty() ? vb::kUnsetSingle : static_cast<float>(box->value());
}

// ---------------------------------------------------------------------------------------------
// ScreenDialog

ScreenDialog::ScreenDialog(Screen& screen, QWidget* parent) : QDialog(parent), screen_(screen), tabs_(new QTabWidget(this))
{
    // The order in the constructor matters: setupGrid() gives the columns their types before
    // showRows() fills them, fitColumns() measures the filled cells, buildButtons() adds to the
    // layout made before it, and fitSize() comes last, when everything is in place.
    setWindowTitle(screen_.title);
    setObjectName(QStringLiteral("frmTableScreen"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    tabs_->setObjectName(QStringLiteral("tabTables"));
    // A single sheet without a caption needs no tab.
    tabs_->setTabBarAutoHide(screen_.sheets.size() == 1 && screen_.sheets.front().caption.isEmpty());
    for (size_t s = 0; s < screen_.sheets.size(); ++s) {
        auto* grid = new SpreadGrid(tabs_);
        grid->setObjectName(QStringLiteral("sprdTable%1").arg(s));
        grids_.push_back(grid);
        tabs_->addTab(grid, screen_.sheets[s].caption);
        setupGrid(static_cast<int>(s));
        const std::vector<Row>& rows = screen_.sheets[s].rows;
        std::vector<int> origins(rows.size());
        // At first each grid row stems from the loaded row at the same index; addRow() and
        // deleteRow() keep this list in step afterwards.
        for (size_t i = 0; i < rows.size(); ++i)
            origins[i] = static_cast<int>(i);
        originals_.push_back(rows);
        origins_.push_back(std::move(origins));
        showRows(static_cast<int>(s), rows);
        fitColumns(static_cast<int>(s));
    }
    // A start sheet out of range leaves the tab that is already current.
    if (screen_.startSheet >= 0 && screen_.startSheet < tabs_->count())
        tabs_->setCurrentIndex(screen_.startSheet);

    auto* layout = new QVBoxLayout(this);
    if (!screen_.note.isEmpty()) {
        auto* note = new QLabel(screen_.note, this);
        note->setObjectName(QStringLiteral("lblNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addWidget(tabs_, 1);
    buildButtons();
    fitSize();
}

// Row buttons appear when the screen is editable and at least one sheet lets its rows change;
// addRow() and deleteRow() still test the current sheet, as others may be fixed.
void ScreenDialog::buildButtons()
{
    auto* row = new QHBoxLayout;
    bool rowButtons = false;
    for (const Sheet& s : screen_.sheets)
        rowButtons = rowButtons || !s.rowsFixed;
    if (screen_.editable() && rowButtons) {
        QPushButton* add = button(this, QStringLiteral("行追加"), "cmdAddRow");
        QPushButton* del = button(this, QStringLiteral("行削除"), "cmdDeleteRow");
        connect(add, &QPushButton::clicked, this, &ScreenDialog::addRow);
        connect(del, &QPushButton::clicked, this, &ScreenDialog::deleteRow);
        row->addWidget(add);
        row->addWidget(del);
    }
    row->addStretch();
    if (screen_.picks()) {
        pick_ = button(this, screen_.pickCaption, "cmdPick");
        connect(pick_, &QPushButton::clicked, this, &ScreenDialog::pick);
        row->addWidget(pick_);
    }
    if (screen_.editable()) {
        ok_ = button(this, QStringLiteral("OK"), "cmdOK");
        connect(ok_, &QPushButton::clicked, this, &ScreenDialog::confirm);
        row->addWidget(ok_);
    }
    if (screen_.mode == Mode::View) {
        close_ = button(this, QStringLiteral("閉じる"), "cmdClose");
        connect(close_, &QPushButton::clicked, this, &ScreenDialog::cancel);
        row->addWidget(close_);
    } else {
        cancel_ = button(this, QStringLiteral("キャンセル"), "cmdCancel");
        connect(cancel_, &QPushButton::clicked, this, &ScreenDialog::cancel);
        row->addWidget(cancel_);
    }
    // Enter goes to the pick button, else to OK, else to Close. Cancel is never made the default.
    QPushButton* preferred = pick_ ? pick_ : ok_ ? ok_ : close_;
    if (preferred)
        preferred->setDefault(true);
    // Relies on the vertical layout that the constructor has already installed.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Sets up the columns before there are any rows: the row argument -1 addresses the whole column,
// so rows added later get the same type, format and lock.
void ScreenDialog::setupGrid(int sheet)
{
    SpreadGrid& g = *grids_[static_cast<size_t>(sheet)];
    const Sheet& s = screen_.sheets[static_cast<size_t>(sheet)];
    CommonControl::SetSpreadStyle(g);
    bool twoLines = false;
    for (const Column& c : s.columns)
        twoLines = twoLines || c.caption.contains(QLatin1Char('\n'));
    g.setColHeaderRows(twoLines ? 2 : 1);
    g.setMaxCols(static_cast<int>(s.columns.size()));
    g.setColWidth(0, 4);
    const QFontMetrics fm(g.font());
    // Column widths are counted in widths of the digit "0"; at least 1 pixel keeps the divisions
    // below valid.
    const double digit = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    for (size_t i = 0; i < s.columns.size(); ++i) {
        const Column& column = s.columns[i];
        const int col = static_cast<int>(i) + 1;
        const QStringList lines = column.caption.split(QLatin1Char('\n'));
        double width = column.width;
        // Only the first two lines of a caption are shown. The column's own width is a minimum: a
        // caption of 84 pixels with digits of 7 needs 84 / 7 + 1 = 13.
        for (int h = 0; h < lines.size() && h < 2; ++h) {
            g.setHeaderText(col, twoLines ? h + 1 : 1, lines[h]);
            width = std::max(width, fm.horizontalAdvance(lines[h]) / digit + 1.0);
        }
        // A one-line caption among two-line ones fills both header rows.
        if (twoLines && lines.size() == 1) {
            g.setHeaderText(col, 2, QString());
            g.setHeaderSpan(col, 1, 1, 2);
        }
        g.setColWidth(col, width);
        switch (column.kind) {
        case ColumnKind::Static:
            g.setCellType(col, -1, spread::TypeStaticText);
            break;
        case ColumnKind::Text:
            g.setCellType(col, -1, spread::TypeEdit);
            // A limit of 0 or less sets no maximum length.
            if (column.maxBytes > 0)
                g.setTypeMaxEditLen(col, -1, column.maxBytes);
            break;
        case ColumnKind::Integer:
        case ColumnKind::Real: {
            spread::NumberFormat fmt;
            fmt.decimals = column.shownDecimals();
            fmt.minValue = column.minValue;
            fmt.maxValue = column.maxValue;
            g.setCellType(col, -1, column.kind == ColumnKind::Integer ? spread::TypeInteger : spread::TypeFloat);
            g.setNumberFormat(col, -1, fmt);
            break;
        }
        case ColumnKind::Check:
            g.setCellType(col, -1, spread::TypeCheckBox);
            break;
        case ColumnKind::Choice:
            g.setCellType(col, -1, spread::TypeComboBox);
            g.setComboItems(col, -1, column.texts);
            break;
        }
        // A screen that is not editable locks every column; a static column is locked in any case.
        g.setLock(col, -1, !screen_.editable() || column.kind == ColumnKind::Static);
    }
}

// Replaces the whole content of the grid. It does not touch origins_, so a caller that changes the
// number of rows must change that list too.
void ScreenDialog::showRows(int sheet, const std::vector<Row>& rows)
{
    SpreadGrid& g = *grids_[static_cast<size_t>(sheet)];
    const Sheet& s = screen_.sheets[static_cast<size_t>(sheet)];
    g.setRedraw(false);
    g.setMaxRows(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < s.columns.size(); ++c) {
            const Column& column = s.columns[c];
            // value() gives an empty text for a missing cell, so a row shorter than the column
            // list is allowed.
            const QString stored = rows[r].cells.value(static_cast<int>(c));
            const int col = static_cast<int>(c) + 1;
            const int row = static_cast<int>(r) + 1;
            double v = 0;
            // An empty or unreadable text in a number column is not turned into 0; it takes the
            // text path.
            if (column.isNumber() && readNumber(stored, &v))
                g.setFloat(col, row, v);
            else
                g.setText(col, row, column.shown(stored));
        }
    }
    g.setRedraw(true);
}

void ScreenDialog::fitColumns(int sheet)
{
    // Cells as wide as their texts, up to a limit; a longer text has its tooltip.
    constexpr double kWidestColumn = 40;
    SpreadGrid& g = *grids_[static_cast<size_t>(sheet)];
    const QFontMetrics fm(g.font());
    const double digit = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    for (int c = 1; c <= g.maxCols(); ++c) {
        // Starts from the width set by setupGrid(), so a column only grows. The limit applies to
        // the cell texts: a text 60 digits wide asks for 40, while a column already 50 wide stays
        // at 50.
        double width = g.colWidth(c);
        for (int r = 1; r <= g.maxRows(); ++r)
            width = std::max(width, std::min(kWidestColumn, fm.horizontalAdvance(g.text(c, r)) / digit + 2.0));
        if (g.cellType(c, 1) == spread::TypeComboBox)
            width += 2; // the drop-down button
        g.setColWidth(c, width);
    }
}

// Reads the grid back as rows, with unsaved edits. A row that was loaded gets its key from its
// original; an added row has origin -1 and no key copied.
std::vector<Row> ScreenDialog::rows(int sheet) const
{
    const SpreadGrid& g = *grids_[static_cast<size_t>(sheet)];
    const Sheet& s = screen_.sheets[static_cast<size_t>(sheet)];
    const std::vector<int>& origins = origins_[static_cast<size_t>(sheet)];
    const std::vector<Row>& originals = originals_[static_cast<size_t>(sheet)];
    std::vector<Row> out;
    for (int r = 1; r <= g.maxRows(); ++r) {
        // The origin indexes the rows as loaded, not as they stand now. After row 2 of 3 is
        // deleted, origins_ is {0, 2}, and grid row 2 is compared with the third loaded row.
        const int origin = r - 1 < static_cast<int>(origins.size()) ? origins[static_cast<size_t>(r - 1)] : -1;
        const Row* was = origin >= 0 ? &originals[static_cast<size_t>(origin)] : nullptr;
        Row row;
        if (was)
            row.key = was->key;
        for (size_t c = 0; c < s.columns.size(); ++c) {
            const Column& column = s.columns[c];
            const QString raw = g.value(static_cast<int>(c) + 1, r);
            const QString before = was ? was->cells.value(static_cast<int>(c)) : QString();
            // A number the user left as it was keeps the text its source wrote.
            if (was && column.isNumber() && sameNumber(raw, before))
                row.cells << before;
            else
                row.cells << column.stored(raw);
        }
        out.push_back(std::move(row));
    }
    return out;
}

// Checks all sheets on a copy and writes the rows to screen_ only when every check has passed; a
// refusal leaves screen_ as it was and the dialog open. A screen that is not editable has nothing
// to store and succeeds.
bool ScreenDialog::store()
{
    if (!screen_.editable())
        return true;
    std::vector<Sheet> sheets = screen_.sheets;
    for (size_t s = 0; s < sheets.size(); ++s)
        sheets[s].rows = rows(static_cast<int>(s));
    for (int s = 0; s < static_cast<int>(sheets.size()); ++s) {
        const auto issue = sheets[static_cast<size_t>(s)].check();
        if (!issue)
            continue;
        showInputError(issue->message);
        // The sheet at fault is brought to the front before its grid is given the focus, so that
        // the user sees the cell meant.
        tabs_->setCurrentIndex(s);
        SpreadGrid* g = grids_[static_cast<size_t>(s)];
        // A negative row means that the issue belongs to no single row, and the active cell stays.
        // A negative column falls back to the first one.
        if (issue->row >= 0)
            g->setActiveCell(std::max(0, issue->column) + 1, issue->row + 1);
        g->setFocus(Qt::OtherFocusReason);
        return false;
    }
    for (size_t s = 0; s < sheets.size(); ++s)
        screen_.sheets[s].rows = std::move(sheets[s].rows);
    return true;
}

bool ScreenDialog::confirm()
{
    if (!store())
        return false;
    // The outcome must be complete before accept() ends the dialog's exec(), as showScreen() reads
    // it right after.
    outcome_ = Outcome{};
    outcome_.confirmed = true;
    accept();
    return true;
}

// Closes the dialog with the current row as the choice. When the screen does not pick rows, no
// active row is needed and the outcome's row is -1. On an editable screen a pick also stores the
// edits, so a failed check stops it.
bool ScreenDialog::pick()
{
    const int s = tabs_->currentIndex();
    if (s < 0)
        return false;
    const SpreadGrid& g = *grids_[static_cast<size_t>(s)];
    const int row = g.activeRow();
    if (screen_.pickRow && (row < 1 || row > g.maxRows())) {
        msg::MsgBox(QStringLiteral("選択する行がありません。"), msg::vbOKOnly + msg::vbExclamation, kPickErrorTitle);
        return false;
    }
    // The picked value as the grid shows it, before the rows are stored.
    QString value;
    if (screen_.pickRow && !screen_.pickColumn.isEmpty()) {
        const Sheet& sheet = screen_.sheets[static_cast<size_t>(s)];
        const int c = sheet.columnOf(screen_.pickColumn);
        // A pick column that is not found leaves the value empty, and the pick is then refused
        // like an empty cell.
        if (c >= 0)
            value = sheet.columns[static_cast<size_t>(c)].stored(g.value(c + 1, row));
        if (value.isEmpty()) {
            msg::MsgBox(msg::NotEntered(QStringLiteral("選択した行には値"), msg::StatementOnly),
                        msg::vbOKOnly + msg::vbExclamation,
                        kPickErrorTitle);
            return false;
        }
    }
    if (!store())
        return false;
    // A pick counts as confirmed too, so show() saves the edits of an editable screen after it.
    outcome_ = Outcome{};
    outcome_.confirmed = true;
    outcome_.picked = true;
    outcome_.sheet = s;
    outcome_.row = screen_.pickRow ? row - 1 : -1;
    outcome_.value = value;
    accept();
    return true;
}

void ScreenDialog::addRow()
{
    const int s = tabs_->currentIndex();
    if (s < 0 || !screen_.editable() || screen_.sheets[static_cast<size_t>(s)].rowsFixed)
        return;
    // Works on a copy filled from the grid: newRow() and the redraw see the edits made so far,
    // while screen_ stays unchanged until store().
    Sheet now = screen_.sheets[static_cast<size_t>(s)];
    now.rows = rows(s);
    now.rows.push_back(now.newRow());
    // -1 marks the new row as having no original; it must be appended together with the row, or
    // rows() would match later rows wrongly.
    origins_[static_cast<size_t>(s)].push_back(-1);
    showRows(s, now.rows);
    grids_[static_cast<size_t>(s)]->setActiveCell(1, static_cast<int>(now.rows.size()));
}

void ScreenDialog::deleteRow()
{
    const int s = tabs_->currentIndex();
    if (s < 0 || !screen_.editable() || screen_.sheets[static_cast<size_t>(s)].rowsFixed)
        return;
    SpreadGrid& g = *grids_[static_cast<size_t>(s)];
    const int row = g.activeRow();
    if (row < 1 || row > g.maxRows())
        return;
    // The second button, No, is the default, so a hasty Enter deletes nothing.
    const int answer = msg::MsgBox(QStringLiteral("%1行目を削除します。よろしいですか？").arg(row),
                                   msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2);
    if (answer != msg::vbYes)
        return;
    // The rows are read before the origin is erased; the other way round, each row below the
    // deleted one would take the key and original of its neighbour.
    std::vector<Row> now = rows(s);
    now.erase(now.begin() + (row - 1));
    auto& origins = origins_[static_cast<size_t>(s)];
    origins.erase(origins.begin() + (row - 1));
    showRows(s, now);
    // The selection stays at the same place, on the row that moved up, or goes to the new last
    // row: deleting row 3 of 3 selects row 2.
    if (!now.empty())
        g.setActiveCell(1, std::min(row, static_cast<int>(now.size())));
}

void ScreenDialog::cancel()
{
    // A fresh outcome drops anything set before, so the caller sees neither a confirmation nor a
    // pick.
    outcome_ = Outcome{};
    reject();
}

void ScreenDialog::fitSize()
{
    // Every grid at the size that shows its columns and the first rows; the window around them,
    // within the screen.
    QSize want;
    for (SpreadGrid* g : grids_)
        want = want.expandedTo(g->contentSize(kOpeningRows));
    const QRect area = availableArea(QPoint(0, 0));
    // Leaves room for the buttons and the frame: an area of 1920 × 1040 limits the grids to 1728 ×
    // 693.
    if (area.isValid())
        want = want.boundedTo(QSize(area.width() * 9 / 10, area.height() * 2 / 3));
    // The wanted size serves as a minimum only while adjustSize() works out the window; it is
    // lowered below so that the user can shrink the window again.
    for (SpreadGrid* g : grids_)
        g->setMinimumSize(want);
    adjustSize();
    // resize() marks the window as sized (WA_Resized), so placeOver() does not adjust it again
    // with the lowered minimums.
    resize(size());
    for (SpreadGrid* g : grids_)
        g->setMinimumSize(QSize(120, 60));
}

// ---------------------------------------------------------------------------------------------

Outcome showScreen(Screen& screen, const WindowRect& rect, QWidget* parent)
{
    ScreenDialog dialog(screen, parent);
    placeOver(&dialog, rect);
    // exec() blocks until the dialog is accepted or rejected; placing comes first, so the window
    // opens where it belongs.
    dialog.exec();
    return dialog.outcome();
}

// Runs load, dialog and save in turn. A failed load shows no dialog and returns a default outcome;
// an empty error text means that it fails without a message.
Outcome show(Source& source, const WindowRect& rect, QWidget* parent)
{
    Screen screen;
    QString error;
    if (!source.load(screen, error)) {
        if (!error.isEmpty())
            msg::MsgBox(error, msg::vbOKOnly + msg::vbExclamation);
        return {};
    }
    Outcome outcome = showScreen(screen, rect, parent);
    if (outcome.confirmed && screen.editable()) {
        // Text left by load() must not be shown as the reason of a failed save.
        error.clear();
        // After a failed save the outcome still says confirmed; `saved` tells the caller whether
        // the data was written.
        outcome.saved = source.save(screen, error);
        if (!outcome.saved && !error.isEmpty())
            msg::MsgBox(error, msg::vbOKOnly + msg::vbExclamation);
    }
    return outcome;
}

} // namespace tablekit
