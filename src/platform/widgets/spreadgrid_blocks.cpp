// Operations on blocks of cells: clearing (Delete), copying, cutting, pasting tab-separated
// text and sorting rows.
#include "platform/widgets/spreadgrid.h"

#include "platform/widgets/numbertext.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid_view.h"
#include "platform/widgets/vbkeys.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

using namespace spread;

// Handles Delete for a single cell or a block. A return of 0 leaves the key to the caller. Once
// the key is Delete the result is -1 even when nothing was cleared, so a locked cell still counts
// as handled. Clearing goes through userInput() with an empty text, the same route that cut and
// paste take.
int16_t SpreadGrid::deleteKey(int keyCode)
{
    if (keyCode != vbkeys::vbKeyDelete)
        return 0;
    const Block b = selection();
    if (b.isSingle()) {
        const int c = activeCol();
        const int r = activeRow();
        if (!valid(c, r))
            return -1;
        const Cell& cell = at(c, r);
        if (cell.locked || cell.type == TypeStaticText)
            return -1;
        auto* le = qobject_cast<QLineEdit*>(delegate_->editor());
        const bool editing = le && delegate_->editorIndex() == model_->index(r - 1, c - 1);
        // With part of the text selected in the open editor, Delete belongs to that selection, so
        // the cell's stored value stays untouched.
        if (editing && le->hasSelectedText())
            return -1;
        // The open editor is emptied together with the cell; otherwise it would go on showing the
        // old text over a cleared cell.
        if (editing)
            le->clear();
        userInput(c, r, QString());
    } else {
        // The earlier redraw state is kept and put back at the end, so a caller that had already
        // switched painting off does not find it on again.
        const bool was = redraw_;
        setRedraw(false);
        batch_ = true;
        for (int r = b.row; r <= b.row2; ++r)
            for (int c = b.col; c <= b.col2; ++c)
                if (valid(c, r) && !at(c, r).locked && at(c, r).type != TypeStaticText)
                    userInput(c, r, QString());
        batch_ = false;
        // One recalculation after the loop, when all the cells of the block have their final
        // contents.
        recalc();
        setRedraw(was);
    }
    return -1;
}

// Builds the text from text(), so numbers are copied as shown, with their format. A block of two
// by two gives "a⇥b␍␊c⇥d␍␊", where ⇥ is a tab; the last row is ended as well, and pasteText()
// takes that last line end off again.
QString SpreadGrid::selectionText() const
{
    const Block b = selection();
    QString out;
    for (int r = b.row; r <= b.row2; ++r) {
        QStringList line;
        for (int c = b.col; c <= b.col2; ++c)
            line << text(c, r);
        out += line.join(QLatin1Char('\t'));
        out += QLatin1String("\r\n");
    }
    return out;
}

void SpreadGrid::copySelection()
{
    if (rows_ == 0 || cols_ == 0)
        return;
    QApplication::clipboard()->setText(selectionText());
}

void SpreadGrid::cutSelection()
{
    copySelection();
    const Block b = selection();
    const bool was = redraw_;
    setRedraw(false);
    batch_ = true;
    for (int r = b.row; r <= b.row2; ++r)
        for (int c = b.col; c <= b.col2; ++c)
            userInput(c, r, QString());
    batch_ = false;
    recalc();
    setRedraw(was);
}

// Splits the text into rows and cells and hands each one to userInput(), starting at the top-left
// of the selection. The size of the selection does not limit the paste. An empty cell in the text
// is passed on as an empty text, as Delete does.
int SpreadGrid::pasteText(const QString& text)
{
    if (rows_ == 0 || cols_ == 0 || text.isEmpty())
        return 0;
    QString t = text;
    // One final line end closes the last row and starts no new one. Left in place, "a␍␊" would
    // split into "a" and "", and the empty second line would be pasted into the row below. Further
    // line ends stay and count as empty rows.
    if (t.endsWith(QLatin1String("\r\n")))
        t.chop(2);
    else if (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    // CRLF stands first in the pattern so that the pair matches as one break; CR matched first
    // would turn it into two breaks with an empty row between them.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = t.split(lineBreak);
    const Block b = selection();
    int changedCells = 0;
    const bool was = redraw_;
    setRedraw(false);
    batch_ = true;
    // While pasting_ is set, refusals are gathered in pasteRefusal_ and pasteRefusals_ instead of
    // being told one by one. Both are reset here so that nothing from an earlier paste is reported
    // again.
    pasting_ = true;
    pasteRefusal_.clear();
    pasteRefusals_ = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int r = b.row + static_cast<int>(i);
        if (r > rows_)
            break;
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < cells.size(); ++j) {
            const int c = b.col + static_cast<int>(j);
            if (c > cols_)
                break;
            if (userInput(c, r, cells.at(j)))
                ++changedCells;
        }
    }
    batch_ = false;
    pasting_ = false;
    recalc();
    setRedraw(was);
    // The messages are put together after the flags, the formulas and the redraw state are back in
    // order, so the grid is consistent while the message is shown.
    QStringList told;
    // Rows past the grid's last row are told, never dropped without a word.
    if (const qsizetype beyond = lines.size() - (rows_ - b.row + 1); beyond > 0) {
        const QString sheet = accessibleName();
        told << (sheet.isEmpty() ? QString() : sheet + QStringLiteral("に"))
                    + QStringLiteral("貼り付けた%1行のうち、表の最後の行（%2行目）より後になる%3行は貼り付けませんでした。")
                          .arg(lines.size())
                          .arg(rows_)
                          .arg(beyond);
    }
    if (pasteRefusals_ > 0) {
        QString text = pasteRefusal_;
        // The first refusal is told in full and the rest as a number: 3 refused cells give the
        // first reason and a count of 2.
        if (pasteRefusals_ > 1)
            text += QStringLiteral("\n（ほかに%1個のセルも貼り付けませんでした。）").arg(pasteRefusals_ - 1);
        told << text;
    }
    if (!told.isEmpty())
        tablekit::showInputError(told.join(QLatin1Char('\n')));
    return changedCells;
}

int SpreadGrid::pasteFromClipboard() { return pasteText(QApplication::clipboard()->text()); }

// --- sorting ---

void SpreadGrid::sortRows(int col, int row, int col2, int row2, const std::vector<SortKey>& keys)
{
    // A -1 at either end selects the full range of columns or rows; other bounds are cut to the
    // grid. Fewer than two rows leave nothing to sort.
    if (col == -1 || col2 == -1) { col = 1; col2 = cols_; }
    if (row == -1 || row2 == -1) { row = 1; row2 = rows_; }
    col = std::max(col, 1);
    row = std::max(row, 1);
    col2 = std::min(col2, cols_);
    row2 = std::min(row2, rows_);
    if (col > col2 || row >= row2 || keys.empty())
        return;

    struct Key {
        int kind; // 0 number, 1 text, 2 empty
        double number;
        QString text;
    };
    const auto keyOf = [this](int c, int r) {
        const Cell& cell = at(c, r);
        if (cell.value.isEmpty())
            return Key{2, 0, {}};
        double d = 0;
        // A number cell whose value does not parse falls through to the text kind and is compared
        // by what it shows.
        if ((isNumberType(cell.type) || cell.type == TypeCheckBox) && numbertext::parse(cell.value, &d))
            return Key{0, d, {}};
        return Key{1, 0, displayText(cell)};
    };

    std::vector<int> order(static_cast<size_t>(row2 - row + 1));
    std::iota(order.begin(), order.end(), row);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortKey& k : keys) {
            if (k.col < 1 || k.col > cols_)
                continue;
            const Key ka = keyOf(k.col, a);
            const Key kb = keyOf(k.col, b);
            // Empties are settled before the direction is applied, which keeps them last when
            // descending. Two empties tie, and the next key decides.
            if (ka.kind == 2 || kb.kind == 2) {
                if (ka.kind == kb.kind)
                    continue;
                return kb.kind == 2; // empty cells last in either direction
            }
            int cmp = 0;
            // Numbers rank before texts when ascending; a descending key turns this round too, so
            // texts then come before numbers.
            if (ka.kind != kb.kind)
                cmp = ka.kind < kb.kind ? -1 : 1;
            else if (ka.kind == 0)
                cmp = ka.number < kb.number ? -1 : (ka.number > kb.number ? 1 : 0);
            else
                cmp = QString::compare(ka.text, kb.text);
            if (cmp != 0)
                return k.ascending ? cmp < 0 : cmp > 0;
        }
        // No key told the rows apart. Returning false both ways marks them as equal, and
        // stable_sort keeps their present order.
        return false;
    });

    // The cells are copied out before any is written back, since a target row may still be the
    // source of another. Values 3, empty, 1 in rows 1 to 3 give the order 3, 1, 2; the copies lie
    // in that order, row by row, and k reads them back in the same sequence.
    std::vector<Cell> moved;
    moved.reserve(order.size() * static_cast<size_t>(col2 - col + 1));
    for (int r : order)
        for (int c = col; c <= col2; ++c)
            moved.push_back(at(c, r));
    size_t k = 0;
    for (int r = row; r <= row2; ++r)
        for (int c = col; c <= col2; ++c)
            at(c, r) = moved[k++];
    cellsChanged(col, row, col2, row2);
    // Formulas moved along with their cells and name columns of their own row, so they are worked
    // out again for the new rows.
    recalc();
}
