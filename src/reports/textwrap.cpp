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
        // Keep a surrogate pair whole.
        if (n < rest.size() && rest.at(n).isLowSurrogate())
            ++n;
        qsizetype cut = n;
        // After the last space of the line, when that leaves the line at least half full.
        const qsizetype space = rest.left(n + 1).lastIndexOf(QLatin1Char(' '));
        if (space > 0 && space >= n / 2)
            cut = space + 1;
        // A closing mark stays on the line before it.
        while (cut < rest.size() && cut > 1 && closingMark(rest.at(cut)))
            --cut;
        if (cut <= 0)
            cut = n;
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
