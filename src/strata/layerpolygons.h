#pragma once
// The layers' polygons of the section as the bridge library builds them: the recognised layers
// numbered by their inner points, the polygons closed at the measuring bottom, and the picture
// of each layer as the view shows it.
#include "bridge/trelin.h"
#include "geometry/viewtransform.h"
#include "links/trelinlink.h"
#include "strata/bridgeclient.h"
#include "strata/continuations.h"

#include <cstdint>
#include <memory>
#include <vector>

class Design;

namespace strata {

struct GroundMap;
struct GroundPolygons;

using links::TrelBuffers;

// Takes the stratum polygons of the section (ground line and every strata line of 2 points
// or more) from the ground map of its recognition (GroundMap::PolygonsAt, each building made once
// for the map) and reads them into the buffers, row i for layer i + 1 as the
// layers were recognised (Design::Recognised): the polygons closed at the measuring bottom
// (strata/stratabottom.h) numbered by the layers' inner points (NumberPolygons), their outlines
// in metres; for the picture the view's outline and label point of each layer, as a building
// closed at view.Ymin gives them (see CreateTisouPolygon). With `anew` (「地層認識」) the layers
// are recognised anew at view.Ymin; when the layers recorded were not recognised on the lines as
// they are, anew at the edge of the last recognition (strata::RecognitionEdge; view.Ymin when no
// layer is found there); either giving each new layer the soil, name and colour of the layer with
// the same bounding lines, and telling the engineer where those lines changed (strata/layercarry.h).
// Otherwise they are those recorded. The count is
// the number of layers. 0 when the ground line has fewer than 2 points (buffers unchanged); -1
// when the library cannot load or builds no polygon (with a message naming the reason).
int16_t MakeTisouPolygon(Design& design, const DrawViewRecord& view, TrelBuffers& buf, bool anew);
// One piece of a layer as a view shows it: a polygon of the building closed at the view's lower
// edge, in metres, and the layer (0-based) whose ground it lies on. A layer that edge cuts is
// several pieces; a layer wholly below it none.
struct LayerPiece {
    int Layer = -1;
    std::vector<ZahyouPoint> Outline;
};

// What a view shows of the layers of a design that is only read (MakeTisouPolygon below).
struct ViewLayers {
    // The soil code and fill colour of each layer as the rows are numbered: the design's own, or,
    // where its lines changed since the last recognition, as that change recognises them (each
    // layer with the soil of the layer with the same bounding lines).
    std::array<int16_t, kStratumEntries> Soil{};
    std::array<int32_t, kStratumEntries> Color{};
    // The pieces above the view's lower edge, by layer, each layer's from the top down as the
    // library gives them; ground that holds no layer's point (below the recognition's edge) is
    // none.
    std::vector<LayerPiece> Pieces;
    // The ground map the layers were built from (strata::GroundMapOf).
    std::shared_ptr<const GroundMap> Map;
};

// The same for a design that is only read, nothing of it written: the layers of the last
// recognition; where the lines changed since, recognised as that change is recognised (at the
// edge of the last recognition, each new layer with the soil of the layer with the same bounding
// lines: strata::RecogniseLayers) on a copy; never recognised, numbered as a recognition at view.Ymin
// numbers them. `shown` (when given) receives the soils the rows are numbered by, the pieces
// of the layers at the view's lower edge.
int16_t MakeTisouPolygon(const Design& design, const DrawViewRecord& view, TrelBuffers& buf,
                         ViewLayers* shown = nullptr);
// Inside the caller's bracket: hands the terrain and stratum buffers to the library, builds
// the polygons closed at `bottom` and reads them back (at most 51 rows; the count is the
// library's). -1 when the library builds none.
int16_t CreateTisouPolygon(TrelInLibrary& lib, double bottom, const DrawViewRecord& view, TrelBuffers& buf);
// The same, the rows numbered by `layers` (their inner points; none: the library's order) and
// the picture taken from a building closed higher, at `pictureBottom` (the view's lower edge):
// a layer that one polygon of that building falls in (by its inner point) gets that polygon's
// view outline and inner point, so that the view draws and labels it as it always did; a layer
// that the edge cuts into several pieces keeps its whole outline and is labelled at its highest
// piece; a layer wholly below the view keeps its own. The polygons closed at `bottom` are built
// last and stay the library's. With `pictureBottom` not above `bottom` one building serves both.
// `continued` (strata::StrataContinuations) joins the stratum lines for the measuring building
// only, after the picture's. The count is the number of layers (of the library's polygons
// without `layers`). `pieces` (when given) receives every piece of a layer at `pictureBottom`
// (with one building: each layer's polygon), by layer. The screen, the CAD export and the terrain
// file take the same layers from the ground map's buildings (GroundMap::PolygonsAt), never from a
// building of their own (MakeTisouPolygon).
int16_t CreateTisouPolygon(TrelInLibrary& lib, double bottom, double pictureBottom,
                           const std::vector<StrataContinuation>& continued, const std::vector<ZahyouPoint>* layers,
                           const DrawViewRecord& view, TrelBuffers& buf, std::vector<LayerPiece>* pieces = nullptr);

} // namespace strata
