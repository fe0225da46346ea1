#pragma once
// A text wider than its box is never drawn smaller than its form's size: it is narrowed to
// fit down to 80 % of its width (kNarrowest), and a text still wider wraps onto further lines
// at its own size. The lines are cut where they fill the box at that narrowing, after a space
// where the line has one, and never begin with a closing mark ("、", "）" …). A number and any
// run of Latin letters and digits ("14218.010", "-12.5", "4S15.2", "kN/m2") is never cut: a
// run wider than its line stands whole on a line of its own, narrowed as far as it must be
// where it is drawn, at its size.
//
// The renderer wraps with the fonts' own widths (`WrapText`); a builder that lays out rows
// before they are drawn estimates a text's lines from its CP932 width (`EstimatedLines`: a
// byte is half an em, at least as wide as the fonts draw it), so the row it grows for a long
// text is never too low.
#include "reports/reportpages.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace reports {

inline constexpr double kNarrowest = 0.8;
// A line's pitch in ems: the height of a line of the report fonts with a little air.
inline constexpr double kLinePitchEm = 1.15;
// An em of a font of `pointSize` points, in 0.01 mm.
inline constexpr double EmOf(double pointSize) { return pointSize * 2540.0 / 72.0; }

// The lines of `text` each no wider than `limit` by `advance`, at most `maxLines` (at least
// one): what does not fit the last of them stays on it. A text that fits is one line.
QStringList WrapText(const QString& text, const std::function<double(const QString&)>& advance, double limit,
                     int maxLines);

// The lines a text of `font` needs in a box `boxWidth` wide (0.01 mm), by its CP932 width.
int EstimatedLines(const QString& text, const TextFont& font, double boxWidth);
// The height (0.01 mm) that `lines` lines of `font` take.
double LinesHeight(int lines, const TextFont& font);

} // namespace reports
