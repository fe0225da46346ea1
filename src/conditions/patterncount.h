#pragma once
// The search ranges of the automatic design as the search walks them.
//
// Each range (start, end, pitch) is walked by a fixed-point counter of four decimals: start,
// end and pitch are taken as whole ten-thousandths. The walk visits start, start + pitch, ...
// while below the end, and always ends with one pass at the end value itself (1.0 to 2.0 by
// 0.3 visits 1.0, 1.3, 1.6, 1.9, 2.0). Values from 9999 up are never visited. A pitch of 0 or
// less, a start above the end or an unset bound gives no values, so that no walk can run
// without end.
//
// The pattern count is computed from the same counter in 64-bit arithmetic, so the count
// shown and checked always equals the number of cases the search runs, however wide the
// ranges are.
#include "model/sectionstate.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace cond {

// The values that the search visits for one range, in order.
std::vector<double> PatternSteps(double start, double end, double pitch);
std::vector<double> PatternSteps(const AutoRange& range);

// The number of values PatternSteps gives, without building them.
int64_t StepCount(double start, double end, double pitch);
int64_t StepCount(const AutoRange& range);

// The number of results a search produces: the product of the three range counts and the
// number of registered tendon specifications. 0 when any inclination bound is unset or any
// range gives no values.
int64_t GetCaseCount(const AutoRange& a, const AutoRange& rows, const AutoRange& alpha, int tendonCount);

// The largest number of results a search may produce.
constexpr int64_t kMaxPatterns = 500;

// The message that refuses a search of more than kMaxPatterns results.
QString PatternLimitMessage();

// The text of the pattern count label: empty below 1; the count in digits, shown as
// "9999999+" beyond seven digits (the display only is capped, the check uses the true count).
QString PatternCountText(int64_t count);

// The name of a range box of the conditions window: range 0 "水平間隔 a", 1 "施工段数 m",
// 2 "アンカー傾角 α"; part 0 "開始", 1 "終了", 2 "ピッチ" ("水平間隔 aの開始").
QString RangeBoxName(int range, int part);

// True when every range value the count needs is entered: no spacing or number of rows of 0
// (which its box shows empty), no unset inclination.
bool RangesEntered(const AutoRange& a, const AutoRange& rows, const AutoRange& alpha);

// The pattern count label of the conditions window. While a range value the count needs is not
// entered (a spacing or a number of rows of 0, which its box shows empty; an unset
// inclination), the label names the first such box in the window's order instead of a number
// ("水平間隔 aの開始が入力されていません。"): an emptied box never counts as 0. Otherwise
// PatternCountText of GetCaseCount.
QString PatternCountLabel(const AutoRange& a, const AutoRange& rows, const AutoRange& alpha, int tendonCount);

} // namespace cond
