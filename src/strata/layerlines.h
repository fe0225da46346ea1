#pragma once
// The section's lines as every building of the layers hands them to the bridge library: the
// recognition, the keys of the layers, the carry of their soils, the search's measuring
// polygons, the picture and the common terrain file's layers all take these, so that what is
// measured is what is drawn. Each strata line's ends reach the line they were typed onto
// (geometry::ReachingEnds: an end typed within a millimetre of another line, which a project
// keeps to the millimetre, lies on it); the design, its sheets and its file keep the lines as
// typed. The common terrain file writes them as joined here, so that its reader finds the same
// layers.
#include "model/sectionstate.h"
#include "strata/bridgeclient.h"

#include <vector>

class Design;

namespace strata {

// By slot (kLayerLineSlots entries): 0 the ground line (its points whatever their number), 3 … 22
// the strata lines of two points or more; the other slots empty. Each line at most
// kTrelLinePoints points (`maxPoints` where fewer: a point reached is then not added to a line
// that holds as many).
std::vector<std::vector<ZahyouPoint>> LayerLines(const Design& d, int maxPoints = kTrelLinePoints);

// Hands the lines of the slots (as LayerLines or TypedLayerLines give them) to the library: the
// ground line as its terrain, each strata line of points as a stratum line.
void AddLayerLines(TrelInLibrary& lib, const std::vector<std::vector<ZahyouPoint>>& lines);

// The same slots with the lines as typed, as an earlier version built its layers on them.
std::vector<std::vector<ZahyouPoint>> TypedLayerLines(const Design& d);

// Whether some strata line's end reaches another line it was not typed on exactly (LayerLines
// moves it; a line that only takes a point where another's end lies on it moves none).
bool EndsReach(const Design& d);


} // namespace strata
