#include "platform/tablescreen.h"

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>

namespace tablekit {

namespace {

QString plainMask(int decimals)
{
    QString m = QStringLiteral("0");
    if (decimals > 0)
        m += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return m;
}

} // namespace

bool readNumber(const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !vb::IsNumeric(t))
        return false;
    try {
        const double v = vb::CDbl(t);
        if (!std::isfinite(v))
            return false;
        if (value)
            *value = v;
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

QString numberText(double value, int decimals)
{
    QString t = vb::Format(value, plainMask(std::max(0, decimals)));
    // A value that rounds to zero is written without its sign.
    if (t.startsWith(QLatin1Char('-')) && t.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        t.remove(0, 1);
    return t;
}

double roundedNumber(double value, int decimals)
{
    return vb::CDbl(numberText(value, decimals));
}

// ---------------------------------------------------------------------------------------------
// Column

Column Column::fixed(const QString& caption, double width)
{
    Column c;
    c.caption = caption;
    c.width = width;
    return c;
}

Column Column::text(const QString& caption, double width, int maxBytes)
{
    Column c = fixed(caption, width);
    c.kind = ColumnKind::Text;
    c.required = true;
    c.maxBytes = maxBytes;
    return c;
}

Column Column::integer(const QString& caption, double minValue, double maxValue, double width)
{
    Column c = fixed(caption, width);
    c.kind = ColumnKind::Integer;
    c.required = true;
    c.minValue = minValue;
    c.maxValue = maxValue;
    return c;
}

Column Column::real(const QString& caption, int decimals, double minValue, double maxValue, double width)
{
    Column c = integer(caption, minValue, maxValue, width);
    c.kind = ColumnKind::Real;
    c.decimals = decimals;
    return c;
}

Column Column::check(const QString& caption, const QString& ticked, const QString& cleared, double width)
{
    Column c = fixed(caption, width);
    c.kind = ColumnKind::Check;
    c.values = {ticked, cleared};
    return c;
}

Column Column::choice(const QString& caption, QStringList values, QStringList texts, double width)
{
    Column c = fixed(caption, width);
    c.kind = ColumnKind::Choice;
    c.required = true;
    c.values = std::move(values);
    c.texts = std::move(texts);
    return c;
}

Column& Column::named(const QString& sourceName)
{
    name = sourceName;
    return *this;
}

Column& Column::optional()
{
    required = false;
    return *this;
}

Column& Column::distinct()
{
    unique = true;
    return *this;
}

QString Column::shown(const QString& storedText) const
{
    const QString t = storedText.trimmed();
    switch (kind) {
    case ColumnKind::Check:
        return t == values.value(0, QStringLiteral("1")) ? QStringLiteral("1") : QStringLiteral("0");
    case ColumnKind::Choice: {
        if (!noneValue.isNull() && t == noneValue)
            return {};
        const int i = static_cast<int>(values.indexOf(t));
        return i >= 0 ? texts.value(i) : storedText;
    }
    default:
        return storedText;
    }
}

QString Column::stored(const QString& shownText) const
{
    switch (kind) {
    case ColumnKind::Check:
        return shownText == QLatin1String("1") ? values.value(0, QStringLiteral("1")) : values.value(1, QStringLiteral("0"));
    case ColumnKind::Choice: {
        if (!noneValue.isNull() && shownText.isEmpty())
            return noneValue;
        const int i = static_cast<int>(texts.indexOf(shownText));
        return i >= 0 ? values.value(i) : shownText;
    }
    case ColumnKind::Static:
        return shownText;
    default:
        return normalised(shownText);
    }
}

QString Column::normalised(const QString& text) const
{
    const QString t = text.trimmed();
    double v = 0;
    if (!isNumber() || !readNumber(t, &v))
        return t;
    return vb::CStr(roundedNumber(v, shownDecimals()));
}

QString Column::plainCaption() const
{
    return QString(caption).remove(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------------------------
// Sheet

const QString& Sheet::cell(int row, int column) const
{
    static const QString none;
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return none;
    const QStringList& cells = rows[static_cast<size_t>(row)].cells;
    return column >= 0 && column < cells.size() ? cells[column] : none;
}

void Sheet::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0)
        return;
    QStringList& cells = rows[static_cast<size_t>(row)].cells;
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

double Sheet::number(int row, int column) const
{
    double v = 0;
    return readNumber(cell(row, column), &v) ? v : 0.0;
}

int Sheet::columnOf(const QString& name) const
{
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].name == name)
            return static_cast<int>(c);
    return -1;
}

Row Sheet::newRow() const
{
    Row fresh;
    for (size_t c = 0; c < columns.size(); ++c) {
        const Column& col = columns[c];
        if (col.kind == ColumnKind::Check) {
            fresh.cells << col.values.value(1, QStringLiteral("0"));
        } else if (col.kind == ColumnKind::Integer && col.unique) {
            double top = col.numberedAbove;
            for (size_t r = 0; r < rows.size(); ++r)
                top = std::max(top, number(static_cast<int>(r), static_cast<int>(c)));
            fresh.cells << vb::CStr(std::floor(top) + 1);
        } else {
            fresh.cells << col.newValue;
        }
    }
    return fresh;
}

QString Sheet::item(int row, int column) const
{
    const QString where = QStringLiteral("%1行目の%2").arg(row + 1).arg(columns[static_cast<size_t>(column)].plainCaption());
    return caption.isEmpty() ? where : QStringLiteral("「") + caption + QStringLiteral("」の") + where;
}

std::optional<Issue> Sheet::check() const
{
    if (static_cast<int>(rows.size()) < minRows) {
        const QString what = QStringLiteral("%1行以上入力して下さい。").arg(minRows);
        return Issue{0, -1, -1, caption.isEmpty() ? what : QStringLiteral("「") + caption + QStringLiteral("」に") + what};
    }
    const auto issue = [](int row, int column, QString message) { return Issue{0, row, column, std::move(message)}; };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const Column& col = columns[static_cast<size_t>(c)];
            if (col.kind == ColumnKind::Static || col.kind == ColumnKind::Check)
                continue;
            const QString v = cell(r, c).trimmed();
            if (col.kind == ColumnKind::Choice && !col.noneValue.isNull() && v == col.noneValue) {
                if (col.required)
                    return issue(r, c, item(r, c) + QStringLiteral("が選択されていません。選択して下さい。"));
                continue;
            }
            if (v.isEmpty()) {
                if (col.required)
                    return issue(r, c, msg::NotEntered(item(r, c)));
                continue;
            }
            if (col.isNumber()) {
                double d = 0;
                if (!readNumber(v, &d))
                    return issue(r, c, item(r, c) + QStringLiteral("に数値を入力して下さい。"));
                if (d < col.minValue || d > col.maxValue)
                    return issue(r, c, item(r, c) + QStringLiteral("に範囲外の数値が入力されました。") + QLatin1Char('\r') +
                                           QStringLiteral("入力範囲：  %1 ～ %2").arg(vb::CStr(col.minValue), vb::CStr(col.maxValue)));
            } else if (col.kind == ColumnKind::Choice) {
                if (!col.values.contains(v))
                    return issue(r, c, item(r, c) + QStringLiteral("が選択されていません。選択して下さい。"));
            } else if (col.maxBytes > 0 && cp932::byteLength(v) > col.maxBytes) {
                return issue(r, c, item(r, c) + QStringLiteral("が長すぎます。全角%1文字以内で入力して下さい。").arg(col.maxBytes / 2));
            }
            for (const QChar ch : col.forbidden)
                if (v.contains(ch))
                    return issue(r, c, item(r, c) + QStringLiteral("に「") + ch + QStringLiteral("」は使用できません。"));
            if (col.unique) {
                const QString mine = col.normalised(v);
                for (int p = 0; p < r; ++p)
                    if (col.normalised(cell(p, c)) == mine)
                        return issue(r, c, item(r, c) + QStringLiteral("「") + v + QStringLiteral("」は") +
                                               QString::number(p + 1) + QStringLiteral("行目と重複しています。"));
            }
        }
    }
    if (extraCheck) {
        const QString message = extraCheck(*this);
        if (!message.isEmpty())
            return Issue{0, -1, -1, message};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Screen

std::optional<Issue> Screen::check() const
{
    for (int s = 0; s < static_cast<int>(sheets.size()); ++s) {
        if (auto issue = sheets[static_cast<size_t>(s)].check()) {
            issue->sheet = s;
            return issue;
        }
    }
    return std::nullopt;
}

} // namespace tablekit
