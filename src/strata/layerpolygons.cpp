#include "strata/layerpolygons.h"

#include "model/design.h"
#include "platform/messages.h"
#include "strata/bridgeclient.h"
#include "strata/groundmap.h"
#include "strata/idlelines.h"
#include "strata/layercarry.h"
#include "strata/layerpoints.h"
#include "strata/recordlayers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace strata {

namespace {

// The whole part of a view coordinate: the largest whole number not above it.
QString wholePart(double v)
{
    return QString::number(static_cast<long long>(std::floor(v)));
}

// An outline of a building in view coordinates, as the picture draws it.
QString viewText(const std::vector<ZahyouPoint>& ring, const DrawViewRecord& view)
{
    QString text;
    for (const ZahyouPoint& p : ring) {
        text += wholePart(basDrawAshiba::WorldToViewX(view, p.X)) + QLatin1Char(' ');
        text += wholePart(basDrawAshiba::WorldToViewY(view, p.Y)) + QLatin1Char(' ');
    }
    return text;
}

// The number of points of an outline as the library hands it out: -1 for one it does not.
int outlineCount(const std::vector<ZahyouPoint>& ring) { return ring.empty() ? -1 : static_cast<int>(ring.size()); }

// A polygon of the building closed at the view's lower edge, as the view shows it.
struct PicturePiece {
    QString text;
    std::vector<double> x, y; // the outline in metres
    double innerX = 0, innerY = 0;
    bool hasInner = false;
};

// The lines of the buffers into the library, then those carried down below the recognition's
// edge: they divide the layers there, in the picture as in the measuring polygons, down to
// `bottom`.
void addBufferLines(TrelInLibrary& lib, double bottom, const std::vector<StrataContinuation>& continued, TrelBuffers& buf)
{
    lib.AddShape(TrelShapeTerrain, buf.TrelTikeiCount, buf.TrelTikeiX.data(), buf.TrelTikeiY.data());
    for (int k = 0; k < buf.TrelTisouLineCount && k < kTrelLines; ++k)
        lib.AddShape(TrelShapeStratumLine, buf.TrelTisouCount[static_cast<std::size_t>(k)], &buf.tisouX(0, k),
                     &buf.tisouY(0, k));
    AddContinued(lib, continued, bottom);
}

// The polygons of the building closed at the view's lower edge, as the view shows them.
std::vector<PicturePiece> picturePieces(const GroundPolygons& shown, const DrawViewRecord& view)
{
    std::vector<PicturePiece> pieces;
    for (std::size_t j = 0; j < shown.Outlines.size(); ++j) {
        PicturePiece piece;
        const std::vector<ZahyouPoint>& ring = shown.Outlines[j];
        piece.text = viewText(ring, view);
        for (const ZahyouPoint& p : ring) {
            piece.x.push_back(p.X);
            piece.y.push_back(p.Y);
        }
        if (j < shown.Inner.size() && std::isfinite(shown.Inner[j].X) && std::isfinite(shown.Inner[j].Y)) {
            piece.hasInner = true;
            piece.innerX = shown.Inner[j].X;
            piece.innerY = shown.Inner[j].Y;
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Row i of the buffers from the measuring polygon that holds layer i's inner point (`primary`),
// its inner point the layer's own (`layers`) or the polygon's.
void fillLayerRows(const GroundPolygons& measured, int rows, const std::vector<int>& primary,
                   const std::vector<ZahyouPoint>* layers, const DrawViewRecord& view, TrelBuffers& buf)
{
    for (int i = 0; i < rows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        const int j = r < primary.size() ? primary[r] : -1;
        if (j < 0 || static_cast<std::size_t>(j) >= measured.Outlines.size()) {
            // A layer whose point no measuring polygon holds has no outline of its own.
            buf.TrelPolyDrawPoints[r].clear();
            buf.TrelPolyPointCount[r] = 0;
        } else {
            const std::vector<ZahyouPoint>& ring = measured.Outlines[static_cast<std::size_t>(j)];
            buf.TrelPolyDrawPoints[r] = viewText(ring, view);
            buf.TrelPolyPointCount[r] = static_cast<int16_t>(outlineCount(ring));
            for (std::size_t k = 0; k < ring.size(); ++k) {
                buf.polyX(i, static_cast<int>(k)) = ring[k].X;
                buf.polyY(i, static_cast<int>(k)) = ring[k].Y;
            }
        }
        if (layers) {
            const ZahyouPoint& p = (*layers)[r];
            if (std::isfinite(p.X) && std::isfinite(p.Y)) {
                buf.TrelPolyInnerX[r] = p.X;
                buf.TrelPolyInnerY[r] = p.Y;
            }
        } else if (j >= 0 && static_cast<std::size_t>(j) < measured.Inner.size()
                   && std::isfinite(measured.Inner[static_cast<std::size_t>(j)].X)) {
            buf.TrelPolyInnerX[r] = measured.Inner[static_cast<std::size_t>(j)].X;
            buf.TrelPolyInnerY[r] = measured.Inner[static_cast<std::size_t>(j)].Y;
        }
    }
}

// The measuring building's numbering, as the view's pieces meet it.
struct MeasuredLayers {
    int polygons = 0;          // the measuring polygons read
    int rows = 0;              // the layers written to the buffers
    std::vector<int16_t> layerOf; // the layer of each measuring polygon
    std::vector<int> primary;  // the measuring polygon of each layer's inner point
};

// Each piece of the view belongs to the layer of the measuring polygon that holds its inner
// point (entry j: the layer of piece j, -1 for none); `firstPiece` and `pieceCount` say, by layer,
// where its pieces begin and how many there are.
std::vector<int> pieceLayersOf(const GroundPolygons& measured, const std::vector<PicturePiece>& pieces,
                               const MeasuredLayers& m, std::vector<int>& firstPiece, std::vector<int>& pieceCount)
{
    firstPiece.assign(static_cast<std::size_t>(m.rows), -1);
    pieceCount.assign(static_cast<std::size_t>(m.rows), 0);
    std::vector<int> pieceLayer(pieces.size(), -1);
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        if (!pieces[j].hasInner)
            continue;
        const int polygon = measured.Find(pieces[j].innerX, pieces[j].innerY);
        if (polygon < 0 || polygon >= m.polygons)
            continue;
        const int layer = m.layerOf[static_cast<std::size_t>(polygon)];
        if (layer < 0 || layer >= m.rows)
            continue;
        // Ground no layer's point lies in (below the recognition's edge) is no layer the
        // engineer saw: it is not drawn as one.
        if (m.primary[static_cast<std::size_t>(layer)] != polygon)
            continue;
        const auto r = static_cast<std::size_t>(layer);
        pieceLayer[j] = layer;
        if (pieceCount[r]++ == 0)
            firstPiece[r] = static_cast<int>(j);
    }
    return pieceLayer;
}

// Every piece of a layer, by layer: those of the view's building, or with one building each
// layer's measuring polygon.
void listLayerPieces(const std::vector<PicturePiece>& pieces, const std::vector<int>& pieceLayer, bool twoBuildings,
                     const MeasuredLayers& m, TrelBuffers& buf, std::vector<LayerPiece>& out)
{
    out.clear();
    for (int i = 0; i < m.rows; ++i) {
        if (twoBuildings) {
            for (std::size_t j = 0; j < pieces.size(); ++j)
                if (pieceLayer[j] == i) {
                    LayerPiece piece{i, {}};
                    for (std::size_t k = 0; k < pieces[j].x.size(); ++k)
                        piece.Outline.push_back({pieces[j].x[k], pieces[j].y[k]});
                    out.push_back(std::move(piece));
                }
            continue;
        }
        const auto r = static_cast<std::size_t>(i);
        if (r >= m.primary.size() || m.primary[r] < 0)
            continue;
        LayerPiece piece{i, {}};
        for (int k = 0; k < buf.TrelPolyPointCount[r]; ++k)
            piece.Outline.push_back({buf.polyX(i, k), buf.polyY(i, k)});
        out.push_back(std::move(piece));
    }
}

// A layer that one piece falls in is drawn with that piece's outline and labelled at its inner
// point, as a building at the view's edge always drew it; a layer that the edge cuts into several
// pieces is filled with its whole outline and labelled at its highest piece; a layer wholly below
// the view keeps its own outline and inner point.
void drawRowsFromPieces(const std::vector<PicturePiece>& pieces, const std::vector<int>& firstPiece,
                        const std::vector<int>& pieceCount, int rows, TrelBuffers& buf)
{
    for (int i = 0; i < rows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        if (firstPiece[r] < 0)
            continue;
        const PicturePiece& piece = pieces[static_cast<std::size_t>(firstPiece[r])];
        if (pieceCount[r] == 1) {
            buf.TrelPolyDrawPoints[r] = piece.text;
            buf.TrelPolyPointCount[r] = static_cast<int16_t>(piece.x.size());
            for (std::size_t k = 0; k < piece.x.size(); ++k) {
                buf.polyX(i, static_cast<int>(k)) = piece.x[k];
                buf.polyY(i, static_cast<int>(k)) = piece.y[k];
            }
        }
        buf.TrelPolyInnerX[r] = piece.innerX;
        buf.TrelPolyInnerY[r] = piece.innerY;
    }
}

} // namespace

namespace {

// The layers into the buffers from the building closed at the measuring bottom (`measured`) and,
// when the view's lower edge lies above it, the building closed at that edge (`shown`): see
// CreateTisouPolygon. `layers` none: the rows are the measuring polygons in the library's order.
int16_t layersFromBuildings(const GroundPolygons& measured, const GroundPolygons* shown,
                            const std::vector<ZahyouPoint>* layers, const DrawViewRecord& view, TrelBuffers& buf,
                            std::vector<LayerPiece>* pieceList)
{
    const int count = measured.Count;
    if (count < 0) {
        buf.TrelPolyCount = -1;
        return -1;
    }
    const bool twoBuildings = shown != nullptr;
    const std::vector<PicturePiece> pieces = shown ? picturePieces(*shown, view) : std::vector<PicturePiece>{};
    // Row i of the buffers is layer i: the measuring polygon that holds its inner point.
    MeasuredLayers m;
    m.polygons = std::min(count, kTrelPolygons);
    m.layerOf = measured.LayerOf;
    m.primary = measured.Primary;
    const int total = layers ? static_cast<int>(std::min<std::size_t>(layers->size(), 32767)) : count;
    m.rows = std::min(total, kTrelPolygons);
    fillLayerRows(measured, m.rows, m.primary, layers, view, buf);
    std::vector<int> firstPiece, pieceCount;
    const std::vector<int> pieceLayer = pieceLayersOf(measured, pieces, m, firstPiece, pieceCount);
    if (pieceList)
        listLayerPieces(pieces, pieceLayer, twoBuildings, m, buf, *pieceList);
    drawRowsFromPieces(pieces, firstPiece, pieceCount, m.rows, buf);
    buf.TrelPolyCount = static_cast<int16_t>(std::min(total, 32767));
    return buf.TrelPolyCount;
}

} // namespace

int16_t CreateTisouPolygon(TrelInLibrary& lib, double bottom, const DrawViewRecord& view, TrelBuffers& buf)
{
    return CreateTisouPolygon(lib, bottom, bottom, {}, nullptr, view, buf);
}

int16_t CreateTisouPolygon(TrelInLibrary& lib, double bottom, double pictureBottom,
                           const std::vector<StrataContinuation>& continued, const std::vector<ZahyouPoint>* layers,
                           const DrawViewRecord& view, TrelBuffers& buf, std::vector<LayerPiece>* pieceList)
{
    addBufferLines(lib, bottom, continued, buf);
    // The view's pieces first, so that the measuring polygons are the library's last building
    // (the one a search that follows finds kept).
    std::optional<GroundPolygons> shown;
    if (pictureBottom > bottom)
        shown = ReadPolygons(lib, lib.CreatePolygon(pictureBottom, 0), pictureBottom, nullptr);
    const GroundPolygons measured = ReadPolygons(lib, lib.CreatePolygon(bottom, 0), bottom, layers);
    return layersFromBuildings(measured, shown ? &*shown : nullptr, layers, view, buf, pieceList);
}

namespace {

// The lines of a ground map into the transfer buffers.
void copyMapLines(const GroundMap& map, TrelBuffers& buf)
{
    std::copy(map.GroundX.begin(), map.GroundX.end(), buf.TrelTikeiX.begin());
    std::copy(map.GroundY.begin(), map.GroundY.end(), buf.TrelTikeiY.begin());
    buf.TrelTikeiCount = static_cast<int16_t>(map.GroundX.size());
    const int lines = std::min<int>(static_cast<int>(map.LineX.size()), kTrelLines);
    for (int k = 0; k < lines; ++k) {
        const std::vector<double>& x = map.LineX[static_cast<size_t>(k)];
        const std::vector<double>& y = map.LineY[static_cast<size_t>(k)];
        std::copy(x.begin(), x.end(), &buf.tisouX(0, k));
        std::copy(y.begin(), y.end(), &buf.tisouY(0, k));
        buf.TrelTisouCount[static_cast<size_t>(k)] = static_cast<int16_t>(x.size());
    }
    buf.TrelTisouLineCount = static_cast<int16_t>(lines);
}

// The layers of a ground map numbered by its layers' inner points into the buffers, the picture
// at the view's lower edge, the measuring polygons at the lower of the measuring bottom and that
// edge. `shown` (when given) receives the map and the pieces of the layers at the view's edge.
int16_t makeLayers(const std::shared_ptr<const GroundMap>& map, const DrawViewRecord& view, TrelBuffers& buf,
                   ViewLayers* shown = nullptr)
{
    copyMapLines(*map, buf);
    if (shown)
        shown->Map = map;
    if (!TrelInLibrary::shared()) { // a library that cannot load has shown its message
        buf.TrelPolyCount = -1;
        return -1;
    }
    // The map's buildings: the measuring polygons closed at the lower of the measuring bottom and
    // the view's edge, and, when the view's edge lies above the measuring bottom, the picture
    // closed at that edge (the pieces carried down to the measuring bottom, as the measuring
    // polygons take them).
    const double bottom = std::min(map->Parts.Bottom, view.Ymin);
    const std::shared_ptr<const GroundPolygons> measuredHeld = map->PolygonsAt(bottom);
    const GroundPolygons& measured = *measuredHeld;
    const std::shared_ptr<const GroundPolygons> picture = view.Ymin > bottom ? map->PolygonsAt(view.Ymin, bottom) : nullptr;
    int16_t count = 0;
    if (map->Layers) {
        count = layersFromBuildings(measured, picture.get(), &*map->Layers, view, buf, shown ? &shown->Pieces : nullptr);
    } else {
        // Layers never recognised on these lines: no row, no piece.
        GroundPolygons none = measured;
        none.LayerOf.assign(none.LayerOf.size(), -1);
        none.Primary.clear();
        const std::vector<ZahyouPoint> noLayers;
        count = layersFromBuildings(none, picture.get(), &noLayers, view, buf, shown ? &shown->Pieces : nullptr);
    }
    if (count < 0)
        msg::MsgBox(QStringLiteral("地層を作成できませんでした。\n地表面と地層線の座標を確認して下さい。"),
                    msg::vbInformation);
    return count;
}

} // namespace

int16_t MakeTisouPolygon(Design& design, const DrawViewRecord& view, TrelBuffers& buf, bool anew)
{
    if (design.ZahyouCount[0] < 2)
        return 0;
    // 「地層認識」 recognises at the view's lower edge, and so does a change of the lines after a
    // recognition that found no layer; any other change of the lines at the edge of the last
    // recognition (the view's when that edge holds no layer of the lines now), so that an edit
    // away from a layer, and its undo, leave every layer as it was. Each new layer takes the
    // soil of the layer with the same bounding lines.
    const bool noneFound = design.Recognised.Inner && design.Recognised.Inner->empty();
    if (anew || noneFound || !RecognisedLayersHold(design)) {
        const double edge = (anew || noneFound) ? view.Ymin : RecognitionEdge(design, view.Ymin);
        const LayerCarry carry = RecogniseLayers(design, edge, view.Ymin);
        QString said = carry.Message;
        // 「地層認識」 tells of a line that parts no layer from another (an end stopped short).
        if (anew)
            if (const QString idle = IdleLinesNote(IdleLinesOf(design, *GroundMapOf(design, design.Recognised)));
                !idle.isEmpty())
                said += (said.isEmpty() ? QString() : QStringLiteral("\n\n")) + idle;
        if (!said.isEmpty())
            msg::MsgBox(said, msg::vbInformation);
    } else {
        FindLayerPoints(design);
    }
    return makeLayers(GroundMapOf(design, design.Recognised), view, buf);
}

int16_t MakeTisouPolygon(const Design& design, const DrawViewRecord& view, TrelBuffers& buf, ViewLayers* shown)
{
    if (design.ZahyouCount[0] < 2)
        return 0;
    // The layers of the last recognition where they hold for the lines, as the writable road
    // takes them.
    const bool noneFound = design.Recognised.Inner && design.Recognised.Inner->empty();
    if (std::shared_ptr<const GroundMap> map = noneFound ? nullptr : GroundMapOf(design); map && map->Layers) {
        if (shown) {
            shown->Soil = design.TisouTishitu;
            shown->Color = design.TisouColor;
        }
        return makeLayers(map, view, buf, shown);
    }
    // The lines changed since (or were never recognised): recognised as that change is, without
    // recording it, so that every soil stays on the ground it was given on.
    const double edge = noneFound ? view.Ymin : RecognitionEdge(design, view.Ymin);
    const LayerRecognition now = RecognitionOf(design, edge, view.Ymin);
    if (shown) {
        shown->Soil = now.Soil;
        shown->Color = now.Color;
    }
    return makeLayers(GroundMapOf(design, now.Recognised), view, buf, shown);
}

} // namespace strata
