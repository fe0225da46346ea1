// Building the stratum polygons from a terrain line and stratum lines.
#pragma once
#include "bridge/model.h"

#include <optional>
#include <vector>

namespace trel {

// Nodes the terrain, the stratum lines, the two vertical sides below the terrain's end points
// and the bottom line at `bottom` at all their crossings and returns the faces that lie inside
// the section (below the terrain, above the bottom, between the sides), each as one closed
// ring (see polybuild.cpp for orientation, start point, holes and order). With `closed` false
// no sides and no bottom are added: only the regions that the lines enclose themselves.
// None when no face can be formed.
std::optional<PolygonSet> buildPolygons(const std::vector<Pt>& terrain, const std::vector<const std::vector<Pt>*>& strata,
                                        double bottom, bool closed = true);

// How many times the stratum polygons were built from their lines since the library was
// loaded; a building handed back for the same input as the last is not counted.
unsigned long polygonBuildings();
// True for the set of the last building, which terrains share: copy it before changing it.
bool keptPolygons(const PolygonSet* set);

// Finishes the geometry library's context (when the library is unloaded).
void finishGeometry();

} // namespace trel
