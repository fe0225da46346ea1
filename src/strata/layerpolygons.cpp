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

// Polygon i of the library's last building: its outline into x and y and, in view
// coordinates, into `text`; the number of its points (-1 when the library has none).
int readOutline(TrelInLibrary& lib, int i, const DrawViewRecord& view, std::vector<double>& x, std::vector<double>& y,
                QString& text)
{
    int style = 0;
    const int n = lib.GetCoordinats(TrelShapeStratumPolygon, i, x.data(), y.data(), &style);
    text.clear();
    for (int j = 0; j < n; ++j) {
        text += wholePart(basDrawAshiba::WorldToViewX(view, x[static_cast<std::size_t>(j)])) + QLatin1Char(' ');
        text += wholePart(basDrawAshiba::WorldToViewY(view, y[static_cast<std::size_t>(j)])) + QLatin1Char(' ');
    }
    return n;
}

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

// The polygons of a building closed at `pictureBottom`, as the view shows them.
std::vector<PicturePiece> readPicturePieces(TrelInLibrary& lib, double pictureBottom, const DrawViewRecord& view)
{
    std::vector<PicturePiece> pieces;
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    const int shown = lib.CreatePolygon(pictureBottom, 0);
    for (int j = 0; j < shown && j < kTrelPolygons; ++j) {
        PicturePiece piece;
        const int n = readOutline(lib, j, view, x, y, piece.text);
        piece.x.assign(x.begin(), x.begin() + std::max(0, std::min(n, kTrelPolyPoints)));
        piece.y.assign(y.begin(), y.begin() + std::max(0, std::min(n, kTrelPolyPoints)));
        piece.hasInner = lib.GetPolyInner(j, &piece.innerX, &piece.innerY) != 0;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Row i of the buffers from the measuring polygon that holds layer i's inner point (`primary`),
// its inner point the layer's own (`layers`) or the polygon's.
void fillLayerRows(TrelInLibrary& lib, int rows, const std::vector<int>& primary, const std::vector<ZahyouPoint>* layers,
                   const DrawViewRecord& view, TrelBuffers& buf)
{
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    for (int i = 0; i < rows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        const int j = r < primary.size() ? primary[r] : -1;
        if (j < 0) {
            // A layer whose point no measuring polygon holds has no outline of its own.
            buf.TrelPolyDrawPoints[r].clear();
            buf.TrelPolyPointCount[r] = 0;
        } else {
            const int n = readOutline(lib, j, view, x, y, buf.TrelPolyDrawPoints[r]);
            buf.TrelPolyPointCount[r] = static_cast<int16_t>(n < 0 ? -1 : n);
            for (int k = 0; k < n; ++k) {
                buf.polyX(i, k) = x[static_cast<std::size_t>(k)];
                buf.polyY(i, k) = y[static_cast<std::size_t>(k)];
            }
        }
        double ix = 0, iy = 0;
        if (layers) {
            const ZahyouPoint& p = (*layers)[r];
            if (std::isfinite(p.X) && std::isfinite(p.Y)) {
                buf.TrelPolyInnerX[r] = p.X;
                buf.TrelPolyInnerY[r] = p.Y;
            }
        } else if (j >= 0 && lib.GetPolyInner(j, &ix, &iy) != 0) {
            buf.TrelPolyInnerX[r] = ix;
            buf.TrelPolyInnerY[r] = iy;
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
std::vector<int> pieceLayersOf(TrelInLibrary& lib, const std::vector<PicturePiece>& pieces, const MeasuredLayers& m,
                               std::vector<int>& firstPiece, std::vector<int>& pieceCount)
{
    firstPiece.assign(static_cast<std::size_t>(m.rows), -1);
    pieceCount.assign(static_cast<std::size_t>(m.rows), 0);
    std::vector<int> pieceLayer(pieces.size(), -1);
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        if (!pieces[j].hasInner)
            continue;
        const int polygon = lib.FindPolygon(pieces[j].innerX, pieces[j].innerY);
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

int16_t CreateTisouPolygon(TrelInLibrary& lib, double bottom, const DrawViewRecord& view, TrelBuffers& buf)
{
    return CreateTisouPolygon(lib, bottom, bottom, {}, nullptr, view, buf);
}

int16_t CreateTisouPolygon(TrelInLibrary& lib, double bottom, double pictureBottom,
                           const std::vector<StrataContinuation>& continued, const std::vector<ZahyouPoint>* layers,
                           const DrawViewRecord& view, TrelBuffers& buf, std::vector<LayerPiece>* pieceList,
                           const GroundPolygons* numbered)
{
    addBufferLines(lib, bottom, continued, buf);
    // The view's pieces first, so that the measuring polygons are the library's last building
    // (the one a search that follows finds kept).
    const bool twoBuildings = pictureBottom > bottom;
    const std::vector<PicturePiece> pieces = twoBuildings ? readPicturePieces(lib, pictureBottom, view)
                                                          : std::vector<PicturePiece>{};
    const int count = lib.CreatePolygon(bottom, 0);
    if (count < 0) {
        buf.TrelPolyCount = -1;
        return -1;
    }
    // Row i of the buffers is layer i: the measuring polygon that holds its inner point.
    MeasuredLayers m;
    m.polygons = std::min(count, kTrelPolygons);
    if (numbered && numbered->Built && numbered->Count == count && count <= kTrelPolygons && layers)
        m.layerOf = numbered->LayerOf, m.primary = numbered->Primary;
    else
        m.layerOf = NumberPolygons(lib, m.polygons, layers, &m.primary);
    const int total = layers ? static_cast<int>(std::min<std::size_t>(layers->size(), 32767)) : count;
    m.rows = std::min(total, kTrelPolygons);
    fillLayerRows(lib, m.rows, m.primary, layers, view, buf);
    std::vector<int> firstPiece, pieceCount;
    const std::vector<int> pieceLayer = pieceLayersOf(lib, pieces, m, firstPiece, pieceCount);
    if (pieceList)
        listLayerPieces(pieces, pieceLayer, twoBuildings, m, buf, *pieceList);
    drawRowsFromPieces(pieces, firstPiece, pieceCount, m.rows, buf);
    buf.TrelPolyCount = static_cast<int16_t>(std::min(total, 32767));
    return buf.TrelPolyCount;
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
    auto lib = TrelInLibrary::shared(); // a library that cannot load has shown its message
    if (!lib) {
        buf.TrelPolyCount = -1;
        return -1;
    }
    const std::vector<ZahyouPoint> none;
    const std::vector<ZahyouPoint>& layers = map->Layers ? *map->Layers : none;
    const double bottom = std::min(map->Parts.Bottom, view.Ymin);
    // Closed at the measuring bottom, the measuring polygons are the map's: numbered once for it
    // (built before this bracket, never inside it).
    const GroundPolygons* numbered = bottom == map->Parts.Bottom && map->Layers ? &map->Polygons() : nullptr;
    int16_t count = 0;
    {
        TrelInSession session(*lib);
        count = CreateTisouPolygon(*lib, bottom, view.Ymin, map->Continued, &layers, view, buf,
                                   shown ? &shown->Pieces : nullptr, numbered);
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
