#pragma once
// A recognition of the layers recorded with the design: the section closed at an edge, its
// layers' inner points, the print of the lines and the keys of the layers.
#include "model/sectionstate.h"

#include <vector>

class Design;

namespace strata {

// Records the layers anew: the section closed at `bottom` (the view's lower edge when the
// engineer changed the lines or asked for the recognition), its polygons' inner points in their
// order, with the print of the lines (the soils kept by key stay, with the keys of the new layers);
// with `inner` given, those points (of a building the
// caller made at `bottom`) instead of a building of its own.
void RecordLayers(Design& d, double bottom, const std::vector<ZahyouPoint>* inner = nullptr);
// The recognition RecordLayers records, made without writing the design.
// `earlier` the edges of the recognitions before (latest first): those where lines still end or
// dip are kept (EarlierEdges) and carried on below as at the new edge.
RecognisedLayers RecognitionAt(const Design& d, double bottom, const std::vector<ZahyouPoint>* inner = nullptr,
                               const std::vector<double>& earlier = {});
// The inner points found again after an open are kept with the design (not saved).
void FindLayerPoints(Design& d);

} // namespace strata
