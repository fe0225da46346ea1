// The input check of the quantity conditions.
#include "quantity/suuryouform.h"

namespace quantity {

int16_t CheckInput(SuuryouForm&) { return 0; }

} // namespace quantity
