#pragma once
// What the engineer is told of the patterns a search stopped for ground of no recognised layer
// (the stop itself is decided by CompleteCaseResult, ResultRows::UnseenStopped): the ground, the
// line it lies under, the patterns as the result list shows them, how many of how many, and
// what to do.
#include "strata/unseenground.h"

#include <QString>

#include <cstdint>
#include <vector>

class Design;

namespace layout {

// The name of a stopped pattern as the result list shows its row: rows, spacing ("0.00"),
// inclination ("0.0") and tendon.
QString UnseenDrilledPattern(int16_t rows, double spacing, double inclination, const QString& tendon);

// The message after a search of `d` whose results of `drilled` it stopped. "ほかのパターンは計算済み"
// only where some result of the search was not stopped.
QString UnseenDrilledMessage(const Design& d, const std::vector<strata::UnseenDrilled>& drilled);

} // namespace layout
