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

// For a design just opened: where its file had no "LayerSoils" block (an earlier version's) and
// an end reaches, the strata table placed on the layers by the ground of the file's layers, and
// what the engineer is told (Japanese); empty when every layer keeps its number.
QString SettleEarlierVersionLayers(Design& d);

} // namespace strata
