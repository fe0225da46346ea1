#pragma once
// The layers' inner points and the numbering of the library's polygons by them.
#include "model/sectionstate.h"
#include "strata/continuations.h"

#include <cstdint>
#include <optional>
#include <vector>

class Design;

namespace links {
class TrelInLibrary;
}

namespace strata {

using links::TrelInLibrary;

// The layers of the section by their inner points (entry i: layer i + 1), as they were last
// recognised (Design::Recognised): the points recorded, or, after an open, those of the
// polygons closed at the recognition's edge, built here once in a bracket of its own (so never
// inside another) and kept with the design. Empty when that building makes none. None when the layers were never
// recognised on the design's lines as they are (a design made by a caller of its own): the
// measuring polygons are then numbered in their own order.
std::optional<std::vector<ZahyouPoint>> LayerPoints(const Design& d);

// The inner points of the polygons of the section closed at `bottom`, in their order (a
// building in a bracket of its own); empty when the library is missing or builds none. A
// polygon without an inner point gives a point that is no number.
// `carried` (StrataContinuations) divides the layers where it reaches above `bottom`.
std::vector<ZahyouPoint> LayerPointsAt(const Design& d, double bottom, const std::vector<StrataContinuation>& carried = {});

// The section's ground line and its strata lines of two points or more into the library, as every
// building of the layers takes them (LayerLines: the strata lines' ends reaching the lines they
// were typed onto).
void AddSectionLines(TrelInLibrary& lib, const Design& d);

// The inner point of each of the first `count` polygons of the library's last building; a point
// that is no number (NaN) for a polygon without one, which holds no layer's point.
std::vector<ZahyouPoint> PolygonInnerPoints(TrelInLibrary& lib, int count);

// The measuring polygons numbered by the layers: entry j is the layer (0-based) of polygon j of
// the library's last building (`count` polygons), -1 for none. A polygon takes the layer whose
// inner point it holds (the first layer, should it hold two); a polygon that holds none (a lens
// or a line wholly below the recognition's edge, which the engineer never saw as a layer) takes
// the layer of the polygon just above its highest point, and none when nothing lies above it.
// `primary` (when given) receives, for each layer, the polygon that holds its inner point, -1
// for none. Without `points` every polygon keeps its own number.
std::vector<int16_t> NumberPolygons(TrelInLibrary& lib, int count, const std::vector<ZahyouPoint>* points,
                                    std::vector<int>* primary = nullptr);

} // namespace strata
