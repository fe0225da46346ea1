/*
 * Reads, checks and writes the number texts of the input widgets. The decimals of a display
 * pattern, and whether they are optional, shape the plain editing pattern and the bounds named in
 * a range text. The validators judge a text by its characters while it is typed. parse() turns a
 * whole text into a Double and takes more than they accept: commas, a plus sign, an exponent and
 * blanks around it.
 */
#include "platform/widgets/numbertext.h"

#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <QRegularExpression>

#include <limits>

namespace numbertext {

// At least one digit is required: "5." and ".5" pass, "-" and "." do not. `value` may be null for
// a mere test, and it is left untouched on failure.
bool parse(const QString& text, double* value)
{
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d[\d,]*(\.\d*)?|\.\d+)([eE][+-]?\d{1,3})?$)"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    // The pattern says what a box takes as a number; the value is the program's conversion.
    try {
        const double v = vb::CDbl(t);
        if (value)
            *value = v;
        return true;
    } catch (const vb::VbError&) {
        return false; // beyond the range of a Double
    }
}

// Counting stops at the first other character, so "0.00%" gives 2.
int maskDecimals(const QString& mask)
{
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            ++n;
        else
            break;
    }
    return n;
}

// A single "0" among the decimals makes them fixed: "0.#0" is false, "0.##" is true.
bool optionalDecimals(const QString& mask)
{
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    if (dot < 0 || dot + 1 >= mask.size() || mask.at(dot + 1) != QLatin1Char('#'))
        return false;
    for (qsizetype i = dot + 1; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('0'))
            return false;
        if (c != QLatin1Char('#'))
            break;
    }
    return true;
}

QString editMask(int decimals, bool optional)
{
    QString m = QStringLiteral("0");
    if (decimals > 0)
        m += QLatin1Char('.') + QString(decimals, optional ? QLatin1Char('#') : QLatin1Char('0'));
    return m;
}

QString formatted(double value, const QString& mask)
{
    QString t = vb::Format(value, mask);
    // Under "0.##" the number 1 comes back as "1."; only that lone point is cut.
    if (optionalDecimals(mask) && t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

QString rangeText(double minValue, double maxValue, int decimals, bool optional)
{
    const QString pattern = editMask(decimals, optional);
    const bool low = minValue > std::numeric_limits<double>::lowest();
    const bool high = maxValue < std::numeric_limits<double>::max();
    if (low && high)
        return formatted(minValue, pattern) + QStringLiteral("～") + formatted(maxValue, pattern)
               + QStringLiteral("の範囲で入力して下さい。");
    if (low)
        return formatted(minValue, pattern) + QStringLiteral("以上の値を入力して下さい。");
    return formatted(maxValue, pattern) + QStringLiteral("以下の値を入力して下さい。");
}

NumberValidator::NumberValidator(int decimals, bool allowNegative, QObject* parent)
    : QValidator(parent), decimals_(decimals), allowNegative_(allowNegative)
{
}

QValidator::State NumberValidator::validate(QString& input, int& /*pos*/) const
{
    if (input.isEmpty())
        return Acceptable;
    qsizetype i = 0;
    if (input.at(0) == QLatin1Char('-')) {
        if (!allowNegative_)
            return Invalid;
        i = 1;
    }
    bool point = false;
    int decimals = 0;
    int digits = 0;
    for (; i < input.size(); ++i) {
        const QChar c = input.at(i);
        // isDigit() also accepts the digits of other scripts, full-width ones included; the limit
        // of 128 leaves 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
            if (point && ++decimals > decimals_)
                return Invalid;
        } else if (c == QLatin1Char('.')) {
            if (point || decimals_ <= 0)
                return Invalid;
            point = true;
        } else {
            return Invalid;
        }
    }
    // A lone "-" or "." may still become a number, so it is not refused yet.
    return digits > 0 ? Acceptable : Intermediate;
}

QValidator::State TypedNumberValidator::validate(QString& input, int& pos) const
{
    const State state = NumberValidator::validate(input, pos);
    if (state != Invalid)
        return state;
    const qsizetype start = input.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype i = start; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (!(c == QLatin1Char('.') || (c.isDigit() && c.unicode() < 128)))
            return refusedText_;
    }
    // Here the text holds only digits and points after an optional "-". "1.234" at two decimals
    // stays Invalid, so the key is dropped; "-5" where negatives are not allowed goes in as
    // refused text.
    return start == 1 && !allowsNegative() ? refusedText_ : Invalid;
}

} // namespace numbertext
