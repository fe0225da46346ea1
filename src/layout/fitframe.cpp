#include "layout/fitters.h"

namespace layout {

int16_t Fit_NoriWaku(FitContext&, double&, int16_t& code)
{
    code = 0;
    return -1;
}

int16_t Fit_Renzokuban(FitContext&, double&, int16_t&)
{
    return -1;
}

} // namespace layout
