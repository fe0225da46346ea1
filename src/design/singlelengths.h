#pragma once
// The rows of a design of the single anchor calculation on the section: the design's case
// (horizontal spacing a, rows m, inclination α) laid out on the slope ranges, each anchor line
// traced through the slip surface to the anchorage ground, the reaction bodies fitted, and each
// row's rounded free length and lengths by soil code worked out exactly as the automatic design
// completes a result of the same case. The approximate cost of the run's records then prices
// the anchors the design would place, and the quantities take them over.
//
// The single calculation keeps its own record: the design record, the reaction-body records
// and the engine's error code are as they were afterwards, and the anchor engine is not asked
// to design anything (its last design, the run's, stays the one it reports).
#include "model/design.h"

#include <QString>

#include <cstdint>

namespace singlelengths {

// The rows of record `p` (1 to the records of the last run) of the run's design, laid out on
// the design's section. The result says why when they cannot be laid out (no section or slope
// range, no bridge library, no row placed, no design for the record).
Design::LastRunRowLengths LayOut(Design& d, int p);

// The entry of record p for the run in progress, laid out on first use.
const Design::LastRunRowLengths& Of(Design& d, int p);

// A new run: nothing laid out yet.
void Forget(Design& d);

} // namespace singlelengths
