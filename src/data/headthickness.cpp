#include "data/headthickness.h"

#include "platform/vbnum.h"

double HeadThicknessAllowance(const CDataThicknessList& list, int32_t currentSpec)
{
    if (currentSpec < 0 || currentSpec >= list.count())
        return 0;
    const int16_t mm = list.item(currentSpec + 1)->Thickness();
    return vb::isUnset(mm) ? 0.0 : mm / 1000.0;
}
