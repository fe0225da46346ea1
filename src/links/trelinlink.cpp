#include "links/trelinlink.h"

#include "links/layercarry.h"
#include "links/layerlines.h"
#include "links/stratabottom.h"
#include "model/design.h"
#include "platform/cp932.h"
#include "platform/messages.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace links {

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

} // namespace

int16_t CreateTisouPolygon(TrelInLibrary& lib, double bottom, const DrawViewRecord& view, TrelBuffers& buf)
{
    return CreateTisouPolygon(lib, bottom, bottom, {}, nullptr, view, buf);
}

int16_t CreateTisouPolygon(TrelInLibrary& lib, double bottom, double pictureBottom,
                           const std::vector<StrataContinuation>& continued, const std::vector<ZahyouPoint>* layers,
                           const DrawViewRecord& view, TrelBuffers& buf, std::vector<LayerPiece>* pieceList)
{
    lib.AddShape(TrelShapeTerrain, buf.TrelTikeiCount, buf.TrelTikeiX.data(), buf.TrelTikeiY.data());
    for (int k = 0; k < buf.TrelTisouLineCount && k < kTrelLines; ++k)
        lib.AddShape(TrelShapeStratumLine, buf.TrelTisouCount[static_cast<std::size_t>(k)], &buf.tisouX(0, k),
                     &buf.tisouY(0, k));
    // The lines carried down below the recognition's edge divide the layers there, in the
    // picture as in the measuring polygons, down to the bottom of this building.
    for (const StrataContinuation& c : continued) {
        const double cx[2] = {c.X, c.X};
        const double cy[2] = {c.Top, std::min(c.Bottom, bottom)};
        lib.AddShape(TrelShapeStratumLine, 2, cx, cy);
    }
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);

    // The view's pieces first, so that the measuring polygons are the library's last building
    // (the one a search that follows finds kept).
    std::vector<PicturePiece> pieces;
    if (pictureBottom > bottom) {
        const int shown = lib.CreatePolygon(pictureBottom, 0);
        for (int j = 0; j < shown && j < kTrelPolygons; ++j) {
            PicturePiece piece;
            const int n = readOutline(lib, j, view, x, y, piece.text);
            piece.x.assign(x.begin(), x.begin() + std::max(0, std::min(n, kTrelPolyPoints)));
            piece.y.assign(y.begin(), y.begin() + std::max(0, std::min(n, kTrelPolyPoints)));
            piece.hasInner = lib.GetPolyInner(j, &piece.innerX, &piece.innerY) != 0;
            pieces.push_back(std::move(piece));
        }
    }

    const int count = lib.CreatePolygon(bottom, 0);
    if (count < 0) {
        buf.TrelPolyCount = -1;
        return -1;
    }
    const int polygons = std::min(count, kTrelPolygons);
    // Row i of the buffers is layer i: the measuring polygon that holds its inner point.
    std::vector<int> primary;
    const std::vector<int16_t> layerOf = NumberPolygons(lib, polygons, layers, &primary);
    const int total = layers ? static_cast<int>(std::min<std::size_t>(layers->size(), 32767)) : count;
    const int rows = std::min(total, kTrelPolygons);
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

    // Each piece of the view belongs to the layer of the measuring polygon that holds its inner
    // point. A layer that one piece falls in is drawn with that piece's outline and labelled at
    // its inner point, as a building at the view's edge always drew it; a layer that the edge
    // cuts into several pieces is filled with its whole outline and labelled at its highest
    // piece; a layer wholly below the view keeps its own outline and inner point.
    std::vector<int> firstPiece(static_cast<std::size_t>(rows), -1), pieceCount(static_cast<std::size_t>(rows), 0);
    std::vector<int> pieceLayer(pieces.size(), -1);
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        if (!pieces[j].hasInner)
            continue;
        const int polygon = lib.FindPolygon(pieces[j].innerX, pieces[j].innerY);
        if (polygon < 0 || polygon >= polygons)
            continue;
        const int layer = layerOf[static_cast<std::size_t>(polygon)];
        if (layer < 0 || layer >= rows)
            continue;
        // Ground no layer's point lies in (below the recognition's edge) is no layer the
        // engineer saw: it is not drawn as one.
        if (primary[static_cast<std::size_t>(layer)] != polygon)
            continue;
        const auto r = static_cast<std::size_t>(layer);
        pieceLayer[j] = layer;
        if (pieceCount[r]++ == 0)
            firstPiece[r] = static_cast<int>(j);
    }
    if (pieceList) {
        pieceList->clear();
        if (pictureBottom > bottom) {
            for (int i = 0; i < rows; ++i)
                for (std::size_t j = 0; j < pieces.size(); ++j)
                    if (pieceLayer[j] == i) {
                        LayerPiece piece{i, {}};
                        for (std::size_t k = 0; k < pieces[j].x.size(); ++k)
                            piece.Outline.push_back({pieces[j].x[k], pieces[j].y[k]});
                        pieceList->push_back(std::move(piece));
                    }
        } else {
            // One building: each layer's measuring polygon is its piece.
            for (int i = 0; i < rows; ++i) {
                const auto r = static_cast<std::size_t>(i);
                if (r >= primary.size() || primary[r] < 0)
                    continue;
                LayerPiece piece{i, {}};
                for (int k = 0; k < buf.TrelPolyPointCount[r]; ++k)
                    piece.Outline.push_back({buf.polyX(i, k), buf.polyY(i, k)});
                pieceList->push_back(std::move(piece));
            }
        }
    }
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
    buf.TrelPolyCount = static_cast<int16_t>(std::min(total, 32767));
    return buf.TrelPolyCount;
}

namespace {

// The lines of the design as the layers are built of them (LayerLines) into the transfer
// buffers; false when the ground line has fewer than 2 points (the buffers unchanged).
bool copySectionLines(const Design& design, TrelBuffers& buf)
{
    if (design.ZahyouCount[0] < 2)
        return false;
    const std::vector<std::vector<ZahyouPoint>> lines = LayerLines(design);
    for (size_t i = 0; i < lines[0].size(); ++i) {
        buf.TrelTikeiX[i] = lines[0][i].X;
        buf.TrelTikeiY[i] = lines[0][i].Y;
    }
    buf.TrelTikeiCount = static_cast<int16_t>(lines[0].size());
    int k = 0;
    for (size_t line = 1; line < lines.size(); ++line) {
        if (lines[line].empty())
            continue;
        for (size_t i = 0; i < lines[line].size(); ++i) {
            buf.tisouX(static_cast<int>(i), k) = lines[line][i].X;
            buf.tisouY(static_cast<int>(i), k) = lines[line][i].Y;
        }
        buf.TrelTisouCount[static_cast<size_t>(k)] = static_cast<int16_t>(lines[line].size());
        ++k;
    }
    buf.TrelTisouLineCount = static_cast<int16_t>(k);
    return true;
}

// The layers of `recognised` numbered by `layers` (their inner points) into the buffers, the
// picture at the view's lower edge, the measuring polygons at the lower of the measuring bottom
// and that edge.
int16_t makeLayers(const Design& design, const RecognisedLayers& recognised, const std::vector<ZahyouPoint>& layers,
                   const DrawViewRecord& view, TrelBuffers& buf, std::vector<LayerPiece>* pieces = nullptr)
{
    auto lib = TrelInLibrary::shared(); // a library that cannot load has shown its message
    if (!lib) {
        buf.TrelPolyCount = -1;
        return -1;
    }
    int16_t count = 0;
    {
        TrelInSession session(*lib);
        const double bottom = std::min(StrataBottom(design, recognised), view.Ymin);
        count = CreateTisouPolygon(*lib, bottom, view.Ymin, StrataContinuations(design, recognised), &layers, view, buf,
                                   pieces);
    }
    if (count < 0)
        msg::MsgBox(QStringLiteral("地層を作成できませんでした。\n地表面と地層線の座標を確認して下さい。"),
                    msg::vbInformation);
    return count;
}

} // namespace

int16_t MakeTisouPolygon(Design& design, const DrawViewRecord& view, TrelBuffers& buf, bool anew)
{
    if (!copySectionLines(design, buf))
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
        if (!carry.Message.isEmpty())
            msg::MsgBox(carry.Message, msg::vbInformation);
    } else {
        FindLayerPoints(design);
    }
    const std::vector<ZahyouPoint> layers = design.Recognised.Inner.value_or(std::vector<ZahyouPoint>{});
    return makeLayers(design, design.Recognised, layers, view, buf);
}

int16_t MakeTisouPolygon(const Design& design, const DrawViewRecord& view, TrelBuffers& buf, ViewLayers* shown)
{
    if (!copySectionLines(design, buf))
        return 0;
    // The layers of the last recognition where they hold for the lines, as the writable road
    // takes them.
    const bool noneFound = design.Recognised.Inner && design.Recognised.Inner->empty();
    if (const std::optional<std::vector<ZahyouPoint>> held = noneFound ? std::nullopt : LayerPoints(design)) {
        if (shown) {
            shown->Soil = design.TisouTishitu;
            shown->Color = design.TisouColor;
        }
        return makeLayers(design, design.Recognised, *held, view, buf, shown ? &shown->Pieces : nullptr);
    }
    // The lines changed since (or were never recognised): recognised as that change is, without
    // recording it, so that every soil stays on the ground it was given on.
    const double edge = noneFound ? view.Ymin : RecognitionEdge(design, view.Ymin);
    const LayerRecognition now = RecognitionOf(design, edge, view.Ymin);
    if (shown) {
        shown->Soil = now.Soil;
        shown->Color = now.Color;
    }
    return makeLayers(design, now.Recognised, now.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}), view, buf,
                      shown ? &shown->Pieces : nullptr);
}

int16_t ReadImportedPolygons(TrelInLibrary& lib, TrelBuffers& buf)
{
    const int count = lib.GetShapeCount(TrelShapeStratumPolygon);
    if (count < 0)
        return -1;
    if (count > kTrelMaxImportedLayers) {
        msg::MsgBox(QStringLiteral("%1 層の地層があるため、読み込みできません。%2層以下にして下さい。")
                        .arg(count)
                        .arg(kTrelMaxImportedLayers),
                    msg::vbInformation);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        const auto s = static_cast<std::size_t>(i);
        TrelTisoProperty prop{}; // cleared for each polygon
        lib.GetTisoProperty(&prop, i);
        buf.TrelPolyName[s] = cp932::toUnicode(prop.name, qstrnlen(prop.name, sizeof prop.name));
        buf.TrelPolySoilName[s] = cp932::toUnicode(prop.soilName, qstrnlen(prop.soilName, sizeof prop.soilName));
        buf.TrelPolyColor[s] = prop.color;
        double ix = 0, iy = 0;
        if (lib.GetPolyInner(i, &ix, &iy) != 0) {
            buf.TrelPolyInnerX[s] = ix;
            buf.TrelPolyInnerY[s] = iy;
            buf.TrelImportInnerX[s] = ix;
            buf.TrelImportInnerY[s] = iy;
        }
    }
    buf.TrelPolyCount = static_cast<int16_t>(count);
    buf.TrelImportPolyCount = static_cast<int16_t>(count);
    return static_cast<int16_t>(count);
}

int16_t ReadSlideSegments(TrelInLibrary& lib, int count, const double* x, const double* y, const int32_t* style,
                          TrelSegmentList& list, bool clearAll)
{
    TrelInSession session(lib);
    lib.SetSlideShape(count, x, y, style);
    const int n = lib.GetSlidePointsCount();
    list.Count = static_cast<int16_t>(std::max(-1, std::min(n, 32767)));
    if (clearAll)
        list.Records.fill(TrelSegment{});
    TrelSegment work;
    for (int i = 0; i < n; ++i) {
        int hasArc = 0;
        TrelArc arc = work.Arc;
        if (lib.GetSlidePoint(i, &work.X, &work.Y, &hasArc, &arc) == 1) {
            work.ArcFlag = static_cast<int16_t>(hasArc);
            work.Arc = arc;
        }
        if (i < kTrelSegments)
            list.Records[static_cast<std::size_t>(i)] = work;
    }
    return list.Count;
}

int16_t ReadSuberiSegments(TrelBuffers& buf)
{
    auto lib = TrelInLibrary::shared();
    if (!lib)
        return buf.SuberimenSegment.Count = -1;
    const int n = std::clamp<int>(buf.TrelSuberiCount, 0, kTrelLinePoints);
    return ReadSlideSegments(*lib, n, buf.TrelSuberiX.data(), buf.TrelSuberiY.data(), buf.TrelSuberiStyle.data(),
                             buf.SuberimenSegment, true);
}

int16_t ReadTeityakuSegments(TrelBuffers& buf)
{
    auto lib = TrelInLibrary::shared();
    if (!lib)
        return buf.TeityakuSegment.Count = -1;
    const int n = std::clamp<int>(buf.TrelTeityakuCount, 0, kTrelLinePoints);
    return ReadSlideSegments(*lib, n, buf.TrelTeityakuX.data(), buf.TrelTeityakuY.data(), buf.TrelTeityakuStyle.data(),
                             buf.TeityakuSegment, false);
}

} // namespace links
