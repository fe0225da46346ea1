#pragma once
// The key of each recognised layer (LayerKey): the section lines that bound it and the side of
// each it lies on, as an engineer names a layer ("the sand between 地層線① and 地層線③", "the
// rock right of the block line").
//
// The keys are read off one map of the typed lines: the ground line and the strata lines (their
// ends reaching the lines they were typed onto, as every building takes them: LayerLines), with
// the lines carried on below the edges the layers were seen at (StrataContinuations), closed
// below every point of the section (so the view's edge bounds no piece of it): the ground map's
// building at LayerKeyBottom (GroundMap::PolygonsAt), made once for the recognition. The bridge
// library gives each face as one counter-clockwise ring (holes joined by a cut, clockwise) whose
// every edge lies along one typed segment, a carried line, a side of the section or the bottom:
// an edge running the way its typed segment runs has the face on the line's left, one running
// against it on its right. Sides, bottom, carried lines and cuts name nothing. Each recognised
// layer takes the key of the face holding its inner point; layers with the same lines and sides
// (a layer cut by a dip of the line above it or by the ground line, two layers of one face) are
// ordered left to right over every face of the map, so that a piece a view cuts off takes no other
// piece's place. A recognition then gives each piece the number of the piece kept whose ground it
// lies on (strata/layercarry.h), so that no piece is known by that order.
#include "model/sectionstate.h"

#include <vector>

class Design;

namespace strata {

// The keys of the layers of `recognised` (made on the lines of `d`), entry i for layer i + 1;
// `lineIds` gives the identity of the line of each slot. Empty when the library is missing or
// the layers hold no point; a layer whose point no face holds has a key without sides.
std::vector<LayerKey> LayerKeysOf(const Design& d, const RecognisedLayers& recognised,
                                  const std::array<int32_t, kLayerLineSlots>& lineIds);

// A face of the map of the keys that holds no layer of a recognition (ground its edge cuts off
// whole): its key, numbered among the faces and layers of the same sides as LayerKeysOf numbers
// the layers, and its outline.
struct KeyedFace {
    LayerKey Key;
    std::vector<ZahyouPoint> Ring;
};
std::vector<KeyedFace> FacesWithoutLayers(const Design& d, const RecognisedLayers& recognised,
                                          const std::array<int32_t, kLayerLineSlots>& lineIds);

// The elevation the map of the keys is closed at: a metre below the lowest point of the section
// and below `edge`.
double LayerKeyBottom(const Design& d, double edge);

// The sides of a ring of a face (counter-clockwise, holes clockwise) along the typed lines:
// `lines[k]` the points of the line of identity `ids[k]`. Sorted, one a line and side.
std::vector<LayerSide> RingSides(const std::vector<ZahyouPoint>& ring, const std::vector<std::vector<ZahyouPoint>>& lines,
                                 const std::vector<int32_t>& ids);

} // namespace strata
