#pragma once
// A recognition of the layers over earlier ones. The layers are numbered anew, from the top down
// as the library numbers the polygons closed at the recognition's edge; what the engineer gave
// each layer (its soil, name and colour) goes with the layer as the engineer knows it: by the
// section lines that bound it and the side of each (its key, strata/layerkey.h), not by its
// number, area, shape or place.
//
// Pieces of a layer with the same lines and sides (a layer parted by a dip of the line above it,
// by an outcrop, by the view's edge) are each a layer of its own: a recognition gives a new piece
// the number (LayerKey::Order) of the kept piece whose place (the box of its ground seen, along
// the lines first) it overlaps the most, one to one, and every other kept piece a number no new
// piece has; so a piece that appears takes no kept piece's soil by its place in the order, and
// takes by ground the soil of the piece it was parted from.
//
// A recognition first keeps what the strata table holds for the earlier layers under their keys
// (the engineer's last word), then gives each new layer the soil, name and colour kept for its
// key: a boundary thickened, thinned, moved, reshaped, corrected and put back, another view,
// any number of recognitions, a save and a reopen change none. Only a layer whose key no layer
// had (a line added, deleted, joined to another or no longer reaching another) is given the
// soil of the earlier layer with which it shares the most ground (below the lower of the two
// edges); ground shared with none where a layer lay that a view cut off (kept, promised back),
// whose lines are the new layer's with a line more or fewer (a lens, a short line, a block line
// typed in or beside it meanwhile), is that layer seen again (a second layer on it a part divided
// off); other ground takes the soil of the earlier layer just above its highest point (ground
// newly seen below the edge, as it was measured), else of the new layer above it that kept its
// soil, else none. Then the engineer is
// told what truly happened, with the areas of the ground in the view: a layer divided off (it
// takes the soil of the layer it came from), two earlier layers whose ground is now one layer of
// another soil than one of them, an earlier layer whose ground no layer holds now (its soil is
// kept for when it is seen again), a layer on ground new to every layer, a layer whose ground
// could not be compared, and a layer a view cut off whose soil cannot come back (a line bounding
// it deleted meanwhile, or its ground seen again under other lines in another soil).
//
// A name the program gave ("②層 砂質土") is given again for the new number; one the engineer
// typed goes with the layer, and a part divided off is named by the program. The first
// recognition of a design keeps the soils by number.
#include "model/sectionstate.h"
#include "strata/groundarea.h"

#include <QString>

#include <array>
#include <limits>
#include <vector>

class Design;

namespace strata {

// What a recognition did with the earlier layers' soils.
struct LayerCarry {
    // Per new layer (entry j: layer j + 1): the number (0-based) the layer it took its soil, name
    // and colour from had then, -1 for none; whether that was by its key; and, when by ground,
    // the area (m²) of the ground they share.
    std::vector<int> From;
    std::vector<bool> ByKey;
    std::vector<double> Shared;
    // Per new layer: the layer (0-based) of the last recognition it goes on as, by its key or its
    // ground, -1 for none; empty when there was no last recognition (the layers kept by number).
    std::vector<int> FromLast;
    // What the engineer is told (Japanese, one line a layer); empty when every layer kept its
    // key, or no earlier layer had a soil.
    QString Message;
};

// The ground of each layer of `recognised` (made on the lines of `d`): entry i the measuring
// polygon holding layer i + 1's inner point (empty for a layer whose point another layer's polygon
// holds first). Empty when the library is missing or the layers hold no point.
std::vector<GroundShape> LayerGroundsOf(const Design& d, const RecognisedLayers& recognised);

// Where the ground of each layer of `recognised` lies (entry i: layer i + 1), as a recognition
// keeps it with the layer: the box around the part of its measuring polygon above the edge.
std::vector<LayerPlace> LayerPlacesOf(const Design& d, const RecognisedLayers& recognised);

// Records the layers anew at `bottom` (strata::RecordLayers), the soils, names and colours of the
// strata table placed on the new layers as above. When no layer is found at `bottom` and
// `fallback` is a number, the layers are recognised at `fallback` instead.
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

} // namespace strata
