// The grid's keys and mouse: starting an edit, Delete, the clipboard keys, Space, Enter and Tab,
// clicks on check boxes and buttons, and the notifications of a moving active cell.
#include "platform/widgets/spreadgrid.h"

#include "platform/widgets/spreadgrid_view.h"
#include "platform/widgets/vbkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace spread;

// --- keys and mouse ---

bool SpreadGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The flag is up just while the base call runs, because that call creates the editor and fills
    // it through SpreadDelegate::setEditorData, which reads it. It must drop again afterwards, or
    // a later refill of an open editor would blank its text.
    freshEdit_ = trigger == QAbstractItemView::AnyKeyPressed;
    const bool opened = QTableView::edit(index, trigger, event);
    freshEdit_ = false;
    return opened;
}

// keyDown goes out first, so its slots hear even the keys that are consumed below. Each key
// handled here is accepted and returns; the rest falls through to QTableView, which also starts
// the editing of a cell.
void SpreadGrid::keyPressEvent(QKeyEvent* e)
{
    const int code = vbkeys::keyCode(e->key());
    emit keyDown(code, vbkeys::shiftState(e->modifiers()));
    if (code == vbkeys::vbKeyDelete && e->modifiers() == Qt::NoModifier && deleteKeyClears_) {
        deleteKey(code);
        e->accept();
        return;
    }
    if (clipboardKeys_) {
        if (e->matches(QKeySequence::Copy)) {
            copySelection();
            e->accept();
            return;
        }
        if (e->matches(QKeySequence::Cut)) {
            cutSelection();
            e->accept();
            return;
        }
        if (e->matches(QKeySequence::Paste)) {
            pasteFromClipboard();
            e->accept();
            return;
        }
    }
    // A grid without a cell to type in lets Enter fall through to the base class.
    if (isEnterKey(e) && takesTypedText()) {
        // In a sheet Enter moves on; it never goes on to a button of the window.
        moveOnEnter(e->modifiers() & Qt::ShiftModifier);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        // The base call moves the current cell before it returns, so currentChanged runs inside it
        // and learns from tabbing_ that the move came from Tab.
        tabbing_ = true;
        QTableView::keyPressEvent(e);
        tabbing_ = false;
        return;
    }
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
        const int c = activeCol();
        const int r = activeRow();
        if (valid(c, r) && at(c, r).type == TypeCheckBox) {
            // A check box closed to input still swallows Space, without a toggle or a signal.
            if (acceptsInput(at(c, r))) {
                // Just "1" counts as on, so an empty cell is off: Space stores "1" in it and
                // buttonClicked carries the new state, 1.
                const bool on = at(c, r).value == QLatin1String("1");
                userInput(c, r, on ? QStringLiteral("0") : QStringLiteral("1"));
                emit buttonClicked(c, r, on ? 0 : 1);
            }
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void SpreadGrid::mousePressEvent(QMouseEvent* e)
{
    // The index is taken before the base class handles the press, as that can move the current
    // cell and scroll another one under the mouse.
    const QModelIndex i = indexAt(e->position().toPoint());
    QTableView::mousePressEvent(e);
    if (!i.isValid())
        return;
    const int c = i.column() + 1;
    const int r = i.row() + 1;
    if (e->button() == Qt::RightButton) {
        emit rightClicked(c, r);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    emit clicked(c, r);
    // The cell is looked up after clicked has been emitted, so its type and lock are the ones the
    // slots of that signal left behind.
    Cell& cell = at(c, r);
    if (cell.type == TypeCheckBox && acceptsInput(cell)) {
        const bool on = cell.value == QLatin1String("1");
        userInput(c, r, on ? QStringLiteral("0") : QStringLiteral("1"));
        emit buttonClicked(c, r, on ? 0 : 1);
    } else if (cell.type == TypeButton && !cell.locked) {
        // acceptsInput turns every button cell down, so the lock is tested directly here. A button
        // has no state, and its signal carries 0.
        emit buttonClicked(c, r, 0);
    }
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent* e) { QTableView::mouseReleaseEvent(e); }

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid())
        emit dblClicked(i.column() + 1, i.row() + 1);
    const Cell* c = i.isValid() ? &at(i.column() + 1, i.row() + 1) : nullptr;
    if (c && (c->type == TypeCheckBox || c->type == TypeButton)) {
        // A second click on a check box toggles it again, as a single click does.
        mousePressEvent(e);
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

// Shift is let through because it reverses the move, and the keypad flag because the keypad's
// Enter carries it. Enter with Ctrl or Alt is not an Enter key in this sense.
bool SpreadGrid::isEnterKey(const QKeyEvent* e) const
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
           && (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

// Check boxes take input but no typing, so a grid of check boxes, buttons and locked cells answers
// false. The scan stops at the first cell that fits.
bool SpreadGrid::takesTypedText() const
{
    for (const Cell& c : cells_)
        if (acceptsInput(c) && c.type != TypeCheckBox)
            return true;
    return false;
}

void SpreadGrid::moveOnEnter(bool back)
{
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return;
    const int row = i.row() + 1;
    // After Tab keys in a row, Enter returns to the column they began in: Tab from column 2 to
    // column 4 of row 3 sets tabRow_ 3 and tabStartCol_ 2, so Enter goes to column 2 of row 4. The
    // range test covers a grid that has lost columns since.
    const int col = tabRow_ == row && tabStartCol_ >= 1 && tabStartCol_ <= cols_ ? tabStartCol_ : i.column() + 1;
    const int next = back ? row - 1 : row + 1;
    // On the last row, or on the first with Shift, the active cell stays where it is.
    if (next < 1 || next > rows_)
        return;
    setActiveCell(col, next);
}

// commitData runs through setModelData and SpreadModel::setData to userInput before the emit
// returns, so refusedInput_ already tells the outcome on the next lines. The flag must be cleared
// first, as an earlier refusal would hold the cell back. The editor closes either way, and after a
// refusal the active cell stays.
void SpreadGrid::commitAndMoveOn(QWidget* editor, bool back)
{
    refusedInput_ = false;
    emit delegate_->commitData(editor);
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!refusedInput_)
        moveOnEnter(back);
}

void SpreadGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The Tab keys of a row remember the column they began in; any other move forgets it.
    if (tabbing_ && previous.isValid() && current.isValid() && current.row() == previous.row()) {
        // Just the first Tab in a row records the start; later ones find tabRow_ already set and
        // keep it. Both fields count from 1, so 0 means that no run of Tabs is going on.
        if (tabRow_ != current.row() + 1) {
            tabRow_ = current.row() + 1;
            tabStartCol_ = previous.column() + 1;
        }
    } else {
        tabRow_ = 0;
        tabStartCol_ = 0;
    }
    QTableView::currentChanged(current, previous);
    // With no previous cell there is nothing to leave. A target of -1, -1 says that no cell
    // follows.
    if (previous.isValid() && current != previous) {
        emit leaveCell(previous.column() + 1, previous.row() + 1,
                       current.isValid() ? current.column() + 1 : -1, current.isValid() ? current.row() + 1 : -1);
    }
}

// An open editor is a descendant of the grid, so focus going from the grid into it or back is no
// leaving. When the focus really goes elsewhere, the active cell is reported as left although it
// remains the current one.
void SpreadGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    if (inside(old) && !inside(now) && currentIndex().isValid())
        emit leaveCell(activeCol(), activeRow(), -1, -1);
}
