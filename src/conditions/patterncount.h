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

} // namespace cond
