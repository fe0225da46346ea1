// The values of the grid's cells: what the program and the user may store in a cell of each
// type, the texts a number cell shows and edits (vb::Format through the cell's pattern), and
// the formulas that add cells.
#include "platform/widgets/spreadgrid.h"

#include "platform/vbnum.h"
#include "platform/widgets/numbertext.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid_view.h"

#include <QRegularExpression>
#include <QTimer>

using namespace spread;
using spread::detail::cellDecimals;
using spread::detail::lettersToColumn;

// The program's way into a cell: unlike userInput it asks neither for the lock nor for the number
// range, and it does not emit changed. The caller must pass a cell that exists.
void SpreadGrid::storeProgram(int col, int row, const QString& text)
{
    Cell& c = at(col, row);
    QString v = text;
    double d = 0;
    if (isNumberType(c.type)) {
        // Numbers are kept in one plain form of up to 15 significant digits, so "1.50" becomes
        // "1.5" and equal numbers compare equal as texts below. A text that is no number empties
        // the cell.
        v = (!text.isEmpty() && numbertext::parse(text, &d)) ? QString::number(d, 'g', 15) : QString();
    } else if (c.type == TypeCheckBox && !text.isEmpty()) {
        // Any number but 0 ticks the box, so "-1" is stored as "1"; a text that is neither a
        // number nor true or false gives "0". An empty text stays empty.
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true"))
            v = QStringLiteral("1");
        else if (t == QLatin1String("false"))
            v = QStringLiteral("0");
        else
            v = (numbertext::parse(text, &d) && d != 0) ? QStringLiteral("1") : QStringLiteral("0");
    }
    // An unchanged value ends here, which spares the repaint and the pass over the formulas.
    if (v == c.value)
        return;
    c.value = v;
    cellsChanged(col, row, col, row);
    recalc();
}

// A cell with a formula is closed to the user, since recalc would overwrite what was typed. Check
// boxes count as open here; callers that mean typing exclude them themselves.
bool SpreadGrid::acceptsInput(const Cell& c) const
{
    return !c.locked && c.type != TypeStaticText && c.type != TypeButton && c.formula.isEmpty();
}

void SpreadGrid::refuse(int col, int row, const QString& reason)
{
    emit refused(col, row, reason);
    // commitAndMoveOn reads this flag to keep the active cell in place.
    refusedInput_ = true;
    if (pasting_) {
        // During a paste no message opens for the single cell: the first reason is kept and the
        // others are just counted. Three bad cells leave pasteRefusals_ at 3 and the first cell's
        // text in pasteRefusal_.
        if (pasteRefusals_++ == 0)
            pasteRefusal_ = reason;
        return;
    }
    // Told as a number box tells its refusal, once the cell has finished with its editor, never
    // from inside the editor's commit.
    QTimer::singleShot(0, this, [reason] { tablekit::showInputError(reason); });
}

// Editors, clicks and Space all store through here. The result is true just when the value
// changed; a closed cell, a refused text and an unchanged value all give false, so callers cannot
// take false for a refusal. An empty text skips the checks by type and clears the cell.
bool SpreadGrid::userInput(int col, int row, const QString& text)
{
    if (!valid(col, row))
        return false;
    Cell& c = at(col, row);
    if (!acceptsInput(c))
        return false;
    QString v;
    if (!text.isEmpty()) {
        double d = 0;
        if (isNumberType(c.type)) {
            const bool number = numbertext::parse(text, &d);
            // Both limits belong to the allowed range.
            if (!number || d < c.number.minValue || d > c.number.maxValue) {
                // The cell by its sheet (the grid's name), its column and its row.
                const QString sheet = accessibleName();
                const QString header = cellName(col);
                // Sheet "S", column "H", row 3 and text "x" give "SのHの3行目「x」は"; an empty sheet or
                // column name is left out together with its の.
                const QString cell = (sheet.isEmpty() ? QString() : sheet + QStringLiteral("の"))
                                     + (header.isEmpty() ? QString() : header + QStringLiteral("の")) + QString::number(row)
                                     + QStringLiteral("行目「") + text.trimmed() + QStringLiteral("」は");
                refuse(col, row,
                       cell + (number ? numbertext::rangeText(c.number.minValue, c.number.maxValue, cellDecimals(c))
                                      : QStringLiteral("数値ではありません。")));
                return false;
            }
            v = QString::number(d, 'g', 15);
        } else if (c.type == TypeCheckBox) {
            const QString t = text.trimmed().toLower();
            // For "false" d keeps its starting 0. Other texts must be numbers, or the cell keeps
            // its value without a message.
            if (t == QLatin1String("true"))
                d = 1;
            else if (t != QLatin1String("false") && !numbertext::parse(text, &d))
                return false;
            v = d != 0 ? QStringLiteral("1") : QStringLiteral("0");
        } else if (c.type == TypeComboBox) {
            // A combo box without items takes any text.
            if (!c.comboItems.isEmpty() && !c.comboItems.contains(text))
                return false;
            v = text;
        } else {
            // Too long a text is cut rather than refused; a limit of 0 means none.
            v = c.maxEditLen > 0 ? text.left(c.maxEditLen) : text;
        }
    }
    if (v == c.value)
        return false;
    c.value = v;
    cellsChanged(col, row, col, row);
    // During a batch the formula cells keep their old results until recalc next runs. Outside one
    // they are worked out before changed is emitted, so its slots read fresh sums.
    if (!batch_)
        recalc();
    emit changed(col, row);
    return true;
}

QString SpreadGrid::mask(const Cell& c) const
{
    // The cell's own mask wins over separator and decimals. Without one, a separator and 2
    // decimals give "#,##0.00", and no separator with 0 decimals gives "0".
    if (!c.number.mask.isEmpty())
        return c.number.mask;
    const bool separator = c.number.separator;
    QString m = separator ? QStringLiteral("#,##0") : QStringLiteral("0");
    const int dec = cellDecimals(c);
    if (dec > 0)
        m += QLatin1Char('.') + QString(dec, QLatin1Char('0'));
    return m;
}

QString SpreadGrid::displayText(const Cell& c) const
{
    if (c.value.isEmpty())
        return {};
    if (isNumberType(c.type)) {
        double d = 0;
        // A number cell may hold a text that does not parse, for instance after its type was
        // changed; it is then shown as it stands.
        if (numbertext::parse(c.value, &d))
            return vb::Format(d, mask(c));
    }
    return c.value;
}

QString SpreadGrid::editText(const Cell& c) const
{
    if (c.value.isEmpty())
        return {};
    if (isNumberType(c.type)) {
        double d = 0;
        // The editor's pattern follows the number of decimals and not the display mask.
        if (numbertext::parse(c.value, &d))
            return vb::Format(d, numbertext::editMask(cellDecimals(c)));
    }
    return c.value;
}

// --- formulas: sums and differences of cells and numbers ("F#+G#", "A1-B1+2") ---

bool SpreadGrid::evaluate(const QString& formula, int row, double* result) const
{
    // One term at a time is taken from the front: an optional sign, then either column letters
    // with a row number or #, or a plain number. # stands for the row of the formula itself, so
    // "F#+G#" in row 3 adds F3 and G3.
    static const QRegularExpression term(QStringLiteral(R"(^\s*([+-]?)\s*(?:([A-Za-z]+)(#|\d+)|(\d+(?:\.\d*)?|\.\d+))\s*)"));
    QString rest = formula;
    if (rest.startsWith(QLatin1Char('=')))
        rest.remove(0, 1);
    double sum = 0;
    bool first = true;
    while (!rest.trimmed().isEmpty()) {
        const QRegularExpressionMatch m = term.match(rest);
        // Every term after the first needs its sign, so "A1 B1" fails, and so does "A1*2", whose
        // rest "*2" matches no term. On failure *result is left untouched.
        if (!m.hasMatch() || (!first && m.captured(1).isEmpty()))
            return false;
        double v = 0;
        if (!m.captured(2).isEmpty()) {
            const int c = lettersToColumn(m.captured(2));
            const int r = m.captured(3) == QLatin1String("#") ? row : m.captured(3).toInt();
            // A reference outside the grid counts as 0 and does not fail the formula.
            if (valid(c, r))
                numbertext::parse(at(c, r).value, &v);
        } else {
            v = m.captured(4).toDouble();
        }
        // With A1 = 5 and B1 = 3, "A1-B1+2" runs 5, 2, 4.
        sum += m.captured(1) == QLatin1String("-") ? -v : v;
        rest = rest.mid(m.capturedLength(0));
        first = false;
    }
    *result = sum;
    return true;
}

void SpreadGrid::recalc()
{
    // A grid that was never given a formula has nothing to work out (and a large one is
    // filled cell by cell without a pass over all its cells each time).
    if (!hasFormulas_)
        return;
    // Cells are worked out row by row, so a formula that reads a later formula cell needs another
    // pass. With A1 "B1", B1 "C1" and C1 = 5, the first pass sets B1, the second A1, and the third
    // finds nothing to change and ends. The limit of 8 stops cells that refer to each other in a
    // circle.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        for (int r = 1; r <= rows_; ++r) {
            for (int c = 1; c <= cols_; ++c) {
                Cell& cell = at(c, r);
                if (cell.formula.isEmpty())
                    continue;
                double v = 0;
                // A formula that cannot be read empties its cell. The 15 digits also drop the tail
                // of binary fractions, so 0.1+0.2 gives "0.3" and not a new text at each pass.
                const QString nv = evaluate(cell.formula, r, &v) ? QString::number(v, 'g', 15) : QString();
                if (nv != cell.value) {
                    cell.value = nv;
                    cellsChanged(c, r, c, r);
                    any = true;
                }
            }
        }
        if (!any)
            break;
    }
}
