#pragma once
// A recognition of the layers over earlier ones. The layers are numbered anew, from the top down
// as the library numbers the polygons closed at the recognition's edge; what the engineer gave
// each earlier layer (its soil, name and colour) goes with its ground, not with its number:
//
// - a new layer that holds an earlier layer's inner point takes that layer's soil, name and
//   colour (of several, the first that has a soil: they became one, and the engineer is told);
// - a new layer that holds none takes those of the earlier layer its own inner point lies in
//   (a layer a new line divided off: told);
// - a new layer on ground no earlier layer held gets no soil (told);
// - an earlier layer with a soil whose ground no new layer holds is named (told).
//
// A name the program gave ("②層 砂質土") is given again for the new number; one the engineer
// typed goes as it is. The first recognition of a design, and one over layers whose ground is not
// known (recorded by a caller of its own), keep the soils by number.
#include "model/sectionstate.h"

#include <QString>

#include <array>
#include <limits>
#include <vector>

class Design;

namespace links {

// What a recognition did with the earlier layers' soils.
struct LayerCarry {
    // The earlier layers' ground was known: the soils were placed by it.
    bool ByGround = false;
    // Per new layer (entry j: layer j + 1): the earlier layer (0-based) whose soil, name and
    // colour it took, -1 for none.
    std::vector<int> From;
    // What the engineer is told (Japanese, one line a layer); empty when every soil stayed on its
    // ground one to one, or no earlier layer had a soil.
    QString Message;
};

// Records the layers anew at `bottom` (links::RecordLayers), the soils, names and colours of the
// strata table placed on the new layers by their ground as above. When no layer is found at
// `bottom` and `fallback` is a number, the layers are recognised at `fallback` instead.
LayerCarry RecogniseLayers(Design& d, double bottom, double fallback = std::numeric_limits<double>::quiet_NaN());

// What RecogniseLayers records, made without writing the design: the layers recognised and the
// strata table placed on them.
struct LayerRecognition {
    RecognisedLayers Recognised;
    std::array<int16_t, kStratumEntries> Soil{};
    std::array<QString, kStratumEntries> Name;
    std::array<int32_t, kStratumEntries> Color{};
    LayerCarry Carry;
};
LayerRecognition RecognitionOf(const Design& d, double bottom, double fallback = std::numeric_limits<double>::quiet_NaN());

// The edge a change of the lines is recognised at: that of the engineer's last recognition,
// else (none recorded) the view's lower edge `viewBottom`.
double RecognitionEdge(const Design& d, double viewBottom);

} // namespace links
