#include "reports/textwrap.h"

#include "platform/cp932.h"

#include <algorithm>

namespace reports {

namespace {

// Marks that close a phrase: a line never begins with one.
bool closingMark(QChar c)
{
    static const QString marks = QStringLiteral("、。，．,.）)」』】〕］]・：:；;！!？?ー");
    return marks.contains(c);
}

// A Latin letter or digit: the runs of them are never cut.
bool latinAlnum(QChar c)
{
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

// True when a line may not end before `at` of `text`: inside a run of Latin letters and digits,
// with the marks that hold a number or a name together between two of them ("1,200.000",
// "1:0.5", "kN/m2", "SEEE-F70"), a sign before its digits ("-12.5") and a per cent after them;
// and between the two halves of a surrogate pair.
bool holdsTogether(const QString& text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return false;
    const QChar before = text.at(at - 1);
    const QChar after = text.at(at);
    if (after.isLowSurrogate())
        return true;
    static const QString joiners = QStringLiteral(".,:/-");
    const auto alnumAt = [&text](qsizetype i) { return i >= 0 && i < text.size() && latinAlnum(text.at(i)); };
    if (latinAlnum(before) && latinAlnum(after))
        return true;
    if (latinAlnum(before) && joiners.contains(after) && alnumAt(at + 1))
        return true;
    if (joiners.contains(before) && latinAlnum(after) && alnumAt(at - 2))
        return true;
    if ((before == QLatin1Char('-') || before == QLatin1Char('+')) && after.isDigit() && !alnumAt(at - 2))
        return true;
    return after == QLatin1Char('%') && before.isDigit();
}

} // namespace

QStringList WrapText(const QString& text, const std::function<double(const QString&)>& advance, double limit,
                     int maxLines)
{
    maxLines = std::max(1, maxLines);
    if (text.isEmpty() || limit <= 0 || advance(text) <= limit)
        return {text};
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty() && lines.size() < maxLines - 1) {
        if (advance(rest) <= limit)
            break;
        // The longest start of the rest that fits (one character at least).
        qsizetype n = 1;
        while (n < rest.size() && advance(rest.left(n + 1)) <= limit)
            ++n;
        qsizetype cut = n;
        // After the last space of the line, when that leaves the line at least half full.
        const qsizetype space = rest.left(n + 1).lastIndexOf(QLatin1Char(' '));
        if (space > 0 && space >= n / 2)
            cut = space + 1;
        // Never inside a number or a run of Latin letters and digits, and a closing mark stays
        // on the line before it.
        const auto noCut = [&rest](qsizetype at) {
            return at < rest.size() && (holdsTogether(rest, at) || closingMark(rest.at(at)));
        };
        while (cut > 0 && noCut(cut))
            --cut;
        // A run wider than the line by itself stays whole on a line of its own, narrowed to
        // fit where it is drawn.
        if (cut <= 0) {
            cut = n;
            while (noCut(cut))
                ++cut;
        }
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut);
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
    }
    if (!rest.isEmpty())
        lines << rest;
    return lines;
}

int EstimatedLines(const QString& text, const TextFont& font, double boxWidth)
{
    if (text.isEmpty() || boxWidth <= 0)
        return 1;
    const double halfEm = EmOf(font.size > 0 ? font.size : 10.5) / 2.0;
    const auto byWidth = [halfEm](const QString& s) { return static_cast<double>(cp932::byteLength(s)) * halfEm; };
    return static_cast<int>(WrapText(text, byWidth, boxWidth / kNarrowest, 1000).size());
}

double LinesHeight(int lines, const TextFont& font)
{
    return std::max(1, lines) * EmOf(font.size > 0 ? font.size : 10.5) * kLinePitchEm;
}

} // namespace reports
