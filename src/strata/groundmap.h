#pragma once
// The ground map of a recognition: what the bridge library builds the layers of, gathered once
// from the design's lines and its recognition and shared, unchanged, by every reader of the
// layers — the search and a stored case (layout::StrataShapes), the single design's lengths by
// soil, the picture of the section and the CAD export (strata::MakeTisouPolygon), the common
// terrain file (strata::TikeiReaderLayers), the keys and the ground the layers are compared by.
// It is made again only when something it is made of changes: a line, the recognition, or the
// measuring bottom (a condition of the anchors); after an open, at its first reader.
#include "model/sectionstate.h"
#include "strata/continuations.h"
#include "strata/stratabottom.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class Design;

namespace strata {

// The measuring polygons of a ground map: its lines with the pieces carried down, closed at the
// measuring bottom (StrataBottomParts::Bottom), as the library builds them, numbered by the map's
// layers (NumberPolygons).
struct GroundPolygons {
    // False when the library is missing or builds no polygon: the layers' ground is then unknown,
    // never none.
    bool Built = false;
    // The library's count of polygons (the search's anchor lines meet as many).
    int Count = 0;
    // The outline of each polygon read (at most kTrelPolygons, each at most kTrelPolyPoints
    // points), in the library's order.
    std::vector<std::vector<ZahyouPoint>> Outlines;
    // The layer (0-based) of each polygon read, -1 for none, and the polygon of each layer's
    // inner point, -1 for none (NumberPolygons; without layers each polygon its own).
    std::vector<int16_t> LayerOf;
    std::vector<int> Primary;
};

struct GroundMap {
    // The ground line (every point the library takes) and each strata line (3 … 22) of two
    // points or more, in order, as every building of the layers takes them (LayerLines: as typed,
    // each strata line's ends reaching the line they were typed onto).
    std::vector<double> GroundX, GroundY;
    std::vector<std::vector<double>> LineX, LineY;
    // The lines carried on straight down below the recognition's edge (StrataContinuations).
    std::vector<StrataContinuation> Continued;
    // The measuring bottom and the recognition's edge (StrataBottomOf).
    StrataBottomParts Parts;
    // The layers by their inner points (entry i: layer i + 1); none when the layers were never
    // recognised on these lines (the polygons then keep the library's numbers).
    std::optional<std::vector<ZahyouPoint>> Layers;

    // Whether the ground line has points enough to close any polygon.
    bool HasGround() const { return GroundX.size() >= 2; }
    // Inside the caller's bracket: the ground line and the strata lines (ends reaching).
    void AddTypedLines(TrelInLibrary& lib) const;
    // The same, then the lines carried down, each down to `bottom` (AddContinued): for a building
    // closed at `bottom`.
    void AddLines(TrelInLibrary& lib, double bottom) const;

    // The measuring polygons, built once for the map (in a bracket of their own, at the first
    // reader that asks: call it before opening a bracket) and read by every reader of the ground
    // the layers are measured on: the search's numbering, the unseen ground, the ground each layer
    // is compared by.
    const GroundPolygons& Polygons() const;

private:
    mutable std::once_flag polygonsOnce_;
    mutable GroundPolygons polygons_;
};

// The map of the design's lines and its last recognition (the layers as LayerPoints gives them).
// Every reader of one recognition gets the same object until a line, the recognition or the
// measuring bottom changes.
std::shared_ptr<const GroundMap> GroundMapOf(const Design& d);
// The map of the design's lines with the recognition `recognised` (one made for a design that is
// only read, or the one a recognition is making), its layers those it holds.
std::shared_ptr<const GroundMap> GroundMapOf(const Design& d, const RecognisedLayers& recognised);

// The number of maps made in this process (the tests count that readers share them).
std::size_t GroundMapsMade();
// The number of buildings of maps' measuring polygons made in this process (GroundMap::Polygons).
std::size_t GroundPolygonBuildings();

// Whether p lies inside an outline of the map (even-odd: a ring that reaches into a hole by a cut
// and back leaves the hole out).
bool InsideOutline(const std::vector<ZahyouPoint>& ring, const ZahyouPoint& p);

} // namespace strata
