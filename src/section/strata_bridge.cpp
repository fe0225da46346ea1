#include "section/strata_bridge.h"

#include "model/design.h"
#include "strata/layerpolygons.h"

namespace section {

int16_t BridgeStrataPolygons::MakeTisouPolygon()
{
    const DrawViewRecord view = viewTransform ? viewTransform() : kWorldView;
    // Once: the drawings that follow the engineer's recognition take the layers it recorded.
    const bool anew = anew_;
    anew_ = false;
    return strata::MakeTisouPolygon(d_, view, buf_, anew);
}

// A polygon number outside the last build reads as an empty polygon.
QString BridgeStrataPolygons::PolyDrawPoints(int i) const
{
    return valid(i) ? buf_.TrelPolyDrawPoints[static_cast<size_t>(i)] : QString();
}

double BridgeStrataPolygons::PolyInnerX(int i) const
{
    return valid(i) ? buf_.TrelPolyInnerX[static_cast<size_t>(i)] : 0.0;
}

double BridgeStrataPolygons::PolyInnerY(int i) const
{
    return valid(i) ? buf_.TrelPolyInnerY[static_cast<size_t>(i)] : 0.0;
}

} // namespace section
