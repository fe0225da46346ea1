// Sorting, moving, naming and merging the anchor types of the quantity conditions.
#include "quantity/suuryouform.h"

namespace quantity {

void CmdSort(SuuryouForm&, int16_t) {}
void MoveAnchorRow(SuuryouForm&, int16_t) {}
void CmbSetAncName(SuuryouForm&) {}
void MergeAncTyou(SuuryouForm&) {}

} // namespace quantity
