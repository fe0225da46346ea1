#pragma once
// A recognition of the layers over earlier ones. The layers are numbered anew, from the top down
// as the library numbers the polygons closed at the recognition's edge; what the engineer gave
// each earlier layer (its soil, name and colour) goes with its ground, not with its number.
//
// The ground of a layer is the polygon holding its inner point in the map the lengths are
// measured on: the lines closed at the measuring bottom, each carried on below the recognition's
// edge where it divided the layers there (StrataContinuations). A new layer takes the soil, name
// and colour
// - of the earlier layer whose ground it is again (the same ground above the higher of the two
//   edges): of the last recognition, else of the latest earlier one kept (lines put back as they
//   were give back the soils they had, also after edits in between or another view);
// - else of the earlier layer with which it shares the most ground, by area, below the lower of
//   the two edges; ground the last recognition did not hold (cut off by a higher edge) is
//   compared with the layers of the earlier recognitions that held it, latest first.
// The engineer is told only what truly happened, with the areas concerned: a layer divided (the
// smaller parts take the soil of the layer they came from), an earlier layer whose ground went
// into a layer of another soil (two became one), an earlier layer whose ground no layer holds
// now (kept for the next recognition that holds it), and a layer on ground new to every layer.
//
// A name the program gave ("②層 砂質土") is given again for the new number; one the engineer
// typed goes with the layer, and a part divided off is named by the program. The first
// recognition of a design keeps the soils by number.
#include "links/groundarea.h"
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
    // colour it took, -1 for none; FromEarlier: -1 when that layer is one of the last
    // recognition, else the entry of LayerGroundMemory::Earlier it was kept in.
    std::vector<int> From;
    std::vector<int> FromEarlier;
    // Per new layer: the area (m²) of the ground it shares with the layer it took them from.
    std::vector<double> Shared;
    // What the engineer is told (Japanese, one line a layer); empty when every soil stayed on its
    // ground one to one, or no earlier layer had a soil.
    QString Message;
};

// A layer's ground with the soil, name and colour it had when the lines left it.
struct GroundSoil {
    GroundShape Ground;
    int Layer = -1; // its number then (0-based)
    int16_t Soil = 0;
    QString Name;
    int32_t Color = 0xFFFFFF;
};

// The ground of an earlier recognition's layers.
struct EarlierGround {
    double Edge = 0; // its lower edge
    std::vector<GroundSoil> Layers;
};

// The ground of each layer of a recognition (RecognisedLayers::Ground) and what the recognitions
// before it held, kept for the session only.
struct LayerGroundMemory {
    double Edge = 0;
    std::vector<GroundShape> Layers;    // entry i: the ground of layer i + 1
    std::vector<EarlierGround> Earlier; // latest first, at most kEarlierGrounds
};
inline constexpr size_t kEarlierGrounds = 16;

// The ground of each layer of `recognised` (made on the lines of `d`): entry i the measuring
// polygon holding layer i + 1's inner point (empty for a layer whose point another layer's polygon
// holds first). Empty when the library is missing or the layers hold no point.
std::vector<GroundShape> LayerGroundsOf(const Design& d, const RecognisedLayers& recognised);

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
