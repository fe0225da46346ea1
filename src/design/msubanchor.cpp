#include "design/msubanchor.h"

#include "model/design.h"

namespace msubAnchor {

void SetSuuryouJyouken(Design&, const AncTendonResult&, int16_t) {}

} // namespace msubAnchor
