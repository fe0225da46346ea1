#include "layout/fitters.h"

namespace layout {

int16_t Fit_HeibanBlock(FitContext&, double&, int16_t&)
{
    return -1;
}

int16_t Fit_JyujiBlock(FitContext&, double&, int16_t&)
{
    return -1;
}

} // namespace layout
