#pragma once
// The layers of a project saved by an earlier version. That version built the layers on the
// strata lines as typed; this one takes each line's end typed within a millimetre of another line
// onto it (LayerLines). Where that moves an end, the layers may differ in count and ground from
// those the file's strata table was numbered by: its soils, names and colours are then placed on
// the layers by the ground each of the file's layers held (built again on the lines as typed, at
// the edge the file's layers were recognised at), and the engineer is told which layers to check.
//
// A file saved by this version after such a recognition carries the "LayerSoils" block
// (LayerSoilMemory::Reaching), so it is never taken for an earlier version's.
#include "strata/layerlines.h"

#include <QString>

class Design;

namespace strata {

// For a design just opened whose "LayerSoils" block keeps layers without their places (the
// version before places were kept: pieces of one layer known by their number among the pieces of
// the same sides, counted left to right over the faces of the map of the keys and the layers of
// each face, LayerKeysOf): each such layer given the place of the ground that number named, found
// on the file's own lines at the file's own edge and at each earlier edge it kept (the latest
// recognition where the number named a layer; else a face the edge cut off whole), so that it is
// paired with this version's pieces by its ground, never by its number. A layer whose ground the
// lines no longer build is not kept, and the engineer is told which layers to check (Japanese);
// empty when every layer found its place. A block with places is left as it is.
QString PlaceEarlierKeptLayers(Design& d);

// For a design just opened: where its file had no "LayerSoils" block (an earlier version's) and
// an end reaches, the strata table placed on the layers by the ground of the file's layers, and
// what the engineer is told (Japanese); empty when every layer keeps its number.
QString SettleEarlierVersionLayers(Design& d);

} // namespace strata
