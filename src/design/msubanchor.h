#pragma once
// Small procedures that several windows share (`msubAnchor`): the quantity conditions built
// from the result of a single anchor calculation, the copy of the committed slope ranges into
// their working set, and the length-prefixed text fields of the project file.
#include "records/ancrecords.h"

#include <cstdint>

class Design;

namespace msubAnchor {

// Rebuilds the design's quantity conditions (`SuuryouJyouken`, the same object, reset) from
// the per-tendon record `work` of a design and the first `count` anchor cost rows of
// `GaisanInput`, with the soil classes of `SuuryouDoshitsu`: one anchor type per row.
void SetSuuryouJyouken(Design& d, const AncTendonResult& work, int16_t count);

} // namespace msubAnchor
