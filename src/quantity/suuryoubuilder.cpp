// "計算書作成": the quantity report of the anchor types through the cost engine.
#include "quantity/suuryouform.h"

namespace quantity {

void CmdMakeSuuryouList(SuuryouForm&) {}

} // namespace quantity
