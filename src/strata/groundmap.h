#pragma once
// The ground map of a recognition: what the bridge library builds the layers of, gathered once
// from the design's lines and its recognition and shared, unchanged, by every reader of the
// layers — the search and a stored case (layout::StrataShapes), the single design's lengths by
// soil, the picture of the section and the CAD export (strata::MakeTisouPolygon), the common
// terrain file (strata::TikeiReaderLayers), the keys and the ground the layers are compared by.
// It is made again only when something it is made of changes: a line, the recognition, or the
// measuring bottom (a condition of the anchors); after an open, at its first reader. It is the one
// builder of the layers' polygons for its readers: each building (the measuring polygons, the
// picture at a view's edge, the keys' map, the terrain file's lines as typed) is made once for the
// map and read by every reader of it; the search's bracket has the library hold the measuring
// polygons for the anchor lines' crossings from the map's lines (HoldIn).
#include "model/sectionstate.h"
#include "strata/continuations.h"
#include "strata/stratabottom.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class Design;

namespace strata {

// One building of a ground map's polygons: its lines closed at one bottom, as the library builds
// them, numbered by the map's layers (NumberPolygons). The measuring polygons (GroundMap::Polygons)
// are the building at the measuring bottom (StrataBottomParts::Bottom); the picture, the keys and
// the terrain file take the buildings at the bottoms they close at.
struct GroundPolygons {
    // False when the library is missing or builds no polygon: the layers' ground is then unknown,
    // never none.
    bool Built = false;
    // The library's count of polygons (the search's anchor lines meet as many); -1 when the
    // library refused the building.
    int Count = 0;
    // The bottom the building is closed at.
    double Bottom = 0;
    // The outline of each polygon read (at most kTrelPolygons, each at most kTrelPolyPoints
    // points; one the library does not hand out whole is empty), in the library's order.
    std::vector<std::vector<ZahyouPoint>> Outlines;
    // The library's inner point of each polygon read (GetPolyInner); one that is no number for a
    // polygon without one.
    std::vector<ZahyouPoint> Inner;
    // The layer (0-based) of each polygon read, -1 for none, and the polygon of each layer's
    // inner point, -1 for none (NumberPolygons; without layers each polygon its own).
    std::vector<int16_t> LayerOf;
    std::vector<int> Primary;
    // Whether every polygon of the building was read whole (no more than kTrelPolygons, none
    // larger than the library hands out).
    bool Whole = false;

    // The polygon read that holds (x, y), as the library answers it of its building: the last in
    // its order whose outline holds the point by the even-odd rule; -1 for none (and for a point
    // the library refuses). The same answer as the library's wherever the building is Whole; else
    // a point only an unread polygon holds lies in none.
    int Find(double x, double y) const;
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
    // is compared by, the picture (so the CAD export and the terrain file).
    const GroundPolygons& Polygons() const;
    // The map's polygons closed at `bottom`, built once for the map at the first reader that asks
    // (in a bracket of their own: call it before opening a bracket): the lines and the pieces
    // carried down to `carriedTo` (AddLines: the measuring polygons and the keys to their own
    // bottom, the picture at a view's edge to the measuring bottom), or without `carriedTo` the
    // lines as typed (AddTypedLines: the terrain file's reader). Every reader of the same building
    // takes the same object while the map keeps it: the measuring polygons for the map's life,
    // the last few others besides (a view moved to edge after edge makes no pile of them).
    std::shared_ptr<const GroundPolygons> PolygonsAt(double bottom, std::optional<double> carriedTo) const;
    std::shared_ptr<const GroundPolygons> PolygonsAt(double bottom) const { return PolygonsAt(bottom, bottom); }
    // Inside the caller's bracket: the map's polygons closed at `bottom` handed to the library for
    // the questions only it answers while the bracket lasts (where a segment crosses them, the
    // search's anchor lines): the map's lines (AddLines) and the library's building of them, which
    // the library hands back from the map's own building when nothing was built between. The count
    // (-1 when it builds none). Counted by GroundPolygonHolds.
    int HoldIn(TrelInLibrary& lib, double bottom) const;

private:
    struct Building {
        std::once_flag Once;
        GroundPolygons Polygons;
    };
    // A building's key: the bits of its bottom and of the bottom the carried pieces reach (none:
    // no pieces).
    using BuildingKey = std::pair<uint64_t, std::optional<uint64_t>>;
    mutable std::mutex buildingsGuard_;
    mutable std::map<BuildingKey, std::shared_ptr<Building>> buildings_;
    // The keys of the buildings kept besides the measuring polygons, the latest last.
    mutable std::vector<BuildingKey> latest_;
};

// The map of the design's lines and its last recognition (the layers as LayerPoints gives them).
// Every reader of one recognition gets the same object until a line, the recognition or the
// measuring bottom changes.
std::shared_ptr<const GroundMap> GroundMapOf(const Design& d);
// The map of the design's lines with the recognition `recognised` (one made for a design that is
// only read, or the one a recognition is making), its layers those it holds.
std::shared_ptr<const GroundMap> GroundMapOf(const Design& d, const RecognisedLayers& recognised);

// Inside the caller's bracket: the library's last building (`count` its count, closed at
// `bottom`) read as a ground map reads it, numbered by `layers` (NumberPolygons; none: each
// polygon its own).
GroundPolygons ReadPolygons(TrelInLibrary& lib, int count, double bottom, const std::vector<ZahyouPoint>* layers);

// The number of maps made in this process (the tests count that readers share them).
std::size_t GroundMapsMade();
// The number of buildings of maps' polygons made in this process (GroundMap::Polygons and
// PolygonsAt), and of the maps' polygons handed to the library inside a caller's bracket
// (GroundMap::HoldIn): the tests count that no reader builds polygons of its own.
std::size_t GroundPolygonBuildings();
std::size_t GroundPolygonHolds();

// Whether p lies inside an outline of the map (even-odd: a ring that reaches into a hole by a cut
// and back leaves the hole out).
bool InsideOutline(const std::vector<ZahyouPoint>& ring, const ZahyouPoint& p);

} // namespace strata
