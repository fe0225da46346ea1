// The anchor-type grid without its window: cell texts, formulas, selection, Delete key.
#include "quantity/ancgrid.h"

#include "platform/vbnum.h"

#include <algorithm>

namespace quantity {

namespace {

AncColumnSpec textColumn(int maxLength, double width)
{
    AncColumnSpec s;
    s.kind = AncCellKind::Text;
    s.maxLength = maxLength;
    s.width = width;
    return s;
}

AncColumnSpec numberColumn(int decimals, double maxValue, bool locked, double width, QString formula = {})
{
    AncColumnSpec s;
    s.kind = AncCellKind::Number;
    s.decimals = decimals;
    s.minValue = 0;
    s.maxValue = maxValue;
    s.locked = locked;
    s.rightAligned = true;
    s.width = width;
    s.formula = std::move(formula);
    return s;
}

const std::array<AncColumnSpec, kAncColumns + 1>& columns()
{
    static const std::array<AncColumnSpec, kAncColumns + 1> cols = [] {
        std::array<AncColumnSpec, kAncColumns + 1> c{};
        c[ColName] = textColumn(30, 11.38);
        c[ColHonsuu] = numberColumn(0, 999, false, 6.12);
        c[ColHonsuu].rightBorder = true;
        c[ColTotalLength] = textColumn(10, 0);
        c[ColTotalLength].locked = true;
        c[ColTotalLength].rightAligned = true;
        c[ColAncLength] = numberColumn(1, 99999.9, true, 7.12, QStringLiteral("F#+G#"));
        c[ColFreeLength] = numberColumn(1, 99999.9, true, 7.12);
        c[ColPlate] = numberColumn(1, 9.9, false, 7.25);
        c[ColDrillLength] = numberColumn(1, 99999.9, true, 6.87, QStringLiteral("H#+I#+J#+K#+L#"));
        for (int k = ColSoil1; k <= ColSoil5; ++k)
            c[k] = numberColumn(1, 999.9, false, 6.5);
        c[ColGrout] = numberColumn(2, 999.99, true, 6.25);
        c[ColGrout].rightBorder = true;
        c[ColBikou] = textColumn(60, 10.5);
        return c;
    }();
    return cols;
}

QString decimalsMask(int decimals)
{
    return decimals <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}

bool readNumber(const QString& text, double* v)
{
    if (text.trimmed().isEmpty() || !vb::IsNumeric(text))
        return false;
    *v = vb::CDbl(text);
    return true;
}

} // namespace

const AncColumnSpec& ancColumn(int c)
{
    static const AncColumnSpec none;
    return c >= 1 && c <= kAncColumns ? columns()[c] : none;
}

const std::vector<AncHeaderCell>& ancHeaderCells()
{
    const QChar lf(10);
    static const std::vector<AncHeaderCell> cells = {
        {1, 0, 3, 1, QStringLiteral("No")},
        {1, 1, 3, 1, QStringLiteral("アンカータイプ") + lf + QStringLiteral("呼び名")},
        {1, 2, 3, 1, QStringLiteral("本数") + lf + QStringLiteral("(本/式)")},
        {1, 3, 1, 10, QStringLiteral("アンカー1本当たり数量　(m/本)")},
        {2, 3, 2, 1, QStringLiteral("全長") + lf + QStringLiteral("(ﾃﾝﾄﾞﾝ長)") + lf + QStringLiteral("(m)")},
        {2, 4, 2, 1, QStringLiteral("ｱﾝｶｰ長") + lf + QStringLiteral("(m)")},
        {2, 5, 2, 1, QStringLiteral("自由長") + lf + QStringLiteral("(m)")},
        {2, 6, 2, 1, QStringLiteral("反力体等") + lf + QStringLiteral("厚さ(m)")},
        {2, 7, 2, 1, QStringLiteral("削孔長") + lf + QStringLiteral("(m)")},
        {2, 8, 1, 5, QStringLiteral("削孔土質 (m)")},
        {3, 8, 1, 1, QStringLiteral("粘性土・") + lf + QStringLiteral("砂質土")},
        {3, 9, 1, 1, QStringLiteral("レキ質土")},
        {3, 10, 1, 1, QStringLiteral("玉石") + lf + QStringLiteral("混り土")},
        {3, 11, 1, 1, QStringLiteral("軟岩")},
        {3, 12, 1, 1, QStringLiteral("硬岩")},
        {1, 13, 3, 1, QStringLiteral("グラウト") + lf + QStringLiteral("(m3/本)")},
        {1, 14, 3, 1, QStringLiteral("備考")},
    };
    return cells;
}

const std::array<double, 3>& ancHeaderRowHeights()
{
    static const std::array<double, 3> h = {10.23, 10.91, 19.09};
    return h;
}

void AncGrid::setRowCount(int n)
{
    cells_.resize(static_cast<size_t>(std::max(1, n)));
    activeRow_ = std::clamp(activeRow_, 1, rowCount());
}

bool AncGrid::valid(int col, int row) const
{
    return col >= 1 && col <= kAncColumns && row >= 1 && row <= rowCount();
}

double AncGrid::formulaValue(const QString& formula, int row) const
{
    double sum = 0;
    for (const QString& term : formula.split(QLatin1Char('+'))) {
        const QString t = term.trimmed();
        if (t.size() < 2)
            continue;
        const int col = t.at(0).toUpper().unicode() - 'A' + 1;
        if (!valid(col, row))
            continue;
        // Every source adds what it shows (a number cell its value to the column's decimals),
        // so that the shown cells add up to the shown sum and the sheets, which take the cells
        // as shown, get that sum too. A source that is itself a formula cell adds its own sum
        // (the anchor length adds the drilling length, which adds the five soil classes).
        const AncColumnSpec& source = ancColumn(col);
        double v = 0;
        if (!source.formula.isEmpty() && source.formula != formula)
            v = formulaValue(source.formula, row);
        else if (!readNumber(cells_[row - 1][col], &v))
            continue;
        sum += vb::CDbl(vb::Format(v, decimalsMask(source.decimals)));
    }
    return sum;
}

QString AncGrid::value(int col, int row) const
{
    if (!valid(col, row))
        return {};
    const AncColumnSpec& spec = ancColumn(col);
    if (!spec.formula.isEmpty())
        return QString::number(formulaValue(spec.formula, row), 'g', 15);
    return cells_[row - 1][col];
}

QString AncGrid::text(int col, int row) const
{
    if (!valid(col, row))
        return {};
    const AncColumnSpec& spec = ancColumn(col);
    if (spec.kind == AncCellKind::Text)
        return cells_[row - 1][col];
    double v = 0;
    if (!spec.formula.isEmpty())
        v = formulaValue(spec.formula, row);
    else if (!readNumber(cells_[row - 1][col], &v))
        return {};
    return vb::Format(v, decimalsMask(spec.decimals));
}

void AncGrid::setText(int col, int row, const QString& text)
{
    if (!valid(col, row))
        return;
    const AncColumnSpec& spec = ancColumn(col);
    if (!spec.formula.isEmpty())
        return;
    QString& cell = cells_[row - 1][col];
    if (spec.kind == AncCellKind::Text) {
        cell = spec.maxLength > 0 ? text.left(spec.maxLength) : text;
        return;
    }
    double v = 0;
    cell = readNumber(text, &v) ? QString::number(v, 'g', 15) : QString();
}

bool AncGrid::typeText(int col, int row, const QString& text)
{
    if (!valid(col, row))
        return false;
    const AncColumnSpec& spec = ancColumn(col);
    if (spec.locked || !spec.formula.isEmpty())
        return false;
    if (spec.kind == AncCellKind::Number && !text.isEmpty()) {
        double v = 0;
        if (!readNumber(text, &v) || v < spec.minValue || v > spec.maxValue)
            return false;
    }
    setText(col, row, text);
    return true;
}

void AncGrid::clearRow(int row)
{
    if (row >= 1 && row <= rowCount())
        cells_[row - 1] = Row{};
}

void AncGrid::clearAll()
{
    for (Row& r : cells_)
        r = Row{};
}

void AncGrid::setActiveCell(int col, int row)
{
    activeCol_ = std::clamp(col, 1, kAncColumns);
    activeRow_ = std::clamp(row, 1, rowCount());
}

int AncGrid::selFirstRow() const
{
    return block_.empty() ? activeRow_ : std::clamp(std::min(block_.row1, block_.row2), 1, rowCount());
}

int AncGrid::selLastRow() const
{
    return block_.empty() ? activeRow_ : std::clamp(std::max(block_.row1, block_.row2), 1, rowCount());
}

void AncGrid::deleteKey()
{
    auto clearCell = [this](int c, int r) {
        const AncColumnSpec& spec = ancColumn(c);
        if (valid(c, r) && !spec.locked && spec.formula.isEmpty())
            cells_[r - 1][c].clear();
    };
    if (block_.empty()) {
        clearCell(activeCol_, activeRow_);
        return;
    }
    const int c1 = std::max(1, std::min(block_.col1, block_.col2));
    const int c2 = std::min(kAncColumns, std::max(block_.col1, block_.col2));
    for (int r = selFirstRow(); r <= selLastRow(); ++r)
        for (int c = c1; c <= c2; ++c)
            clearCell(c, r);
}

} // namespace quantity
