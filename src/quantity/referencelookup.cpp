// The reference-value buttons of the quantity conditions: drilling diameter, surplus length
// and plate size from the tendon master.
#include "quantity/suuryouform.h"

namespace quantity {

void CmdFai(SuuryouForm&) {}
void CmdYotyou(SuuryouForm&) {}
void CmdSankou(SuuryouForm&) {}

} // namespace quantity
