#include "layout/fitters.h"

namespace layout {

int16_t Fit_NijiSeihin(FitContext&, double&, double&, int16_t&)
{
    return -1;
}

} // namespace layout
