/*
 * Decides which stratum polygons a terrain file is written with, and at which lower edge the
 * section's layers are closed. PlanTikeiLayers tries the bottom of the view first and then the
 * edge of the layer recognition; the outcome is plain features, features with a question, or a
 * refusal. Each try goes through tryTikeiEdge, which judges the polygons that TikeiReaderLayers
 * builds from the lines alone and matches with the section's measured layers. PointInsideOutline
 * supplies the point by which a measured piece is found in such a polygon. The design is only
 * read; a changed edge travels in the returned plan.
 */
#include "links/tikeilayers.h"

#include "geometry/viewtransform.h"
#include "links/layercarry.h"
#include "links/stratabottom.h"
#include "links/trelinlibrary.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "model/layernames.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace links {

namespace {

// Shoelace sum over the closed ring; the absolute value makes the direction of the outline
// irrelevant. The ring (0,0), (2,0), (2,1), (0,1) sums to 4 and gives 2; an empty ring gives 0.
double tikeiRingArea(const std::vector<ZahyouPoint>& ring)
{
    double a = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ZahyouPoint& p = ring[i];
        const ZahyouPoint& q = ring[(i + 1) % ring.size()];
        a += p.X * q.Y - q.X * p.Y;
    }
    return std::abs(a) / 2;
}

// The name of a layer in a message: its name in the strata table, else its number, with its soil
// where the name does not say it.
QString tikeiLayerLabel(const Design& d, int layer, int16_t soil)
{
    // A negative layer becomes a huge index here, so the bound test below sends it to the numbered
    // label too.
    const auto r = static_cast<size_t>(layer);
    const QString name = r < d.TisouName.size() && !d.TisouName[r].isEmpty()
                             ? QStringLiteral("「") + d.TisouName[r] + QStringLiteral("」")
                             : basZahyou::CircledNumber(layer + 1) + QStringLiteral("層");
    const QString soilName = basZahyou::GetTisituName(soil);
    if (name.contains(soilName))
        return name;
    return name + QStringLiteral("（") + soilName + QStringLiteral("）");
}

QString tikeiElevation(double y) { return QStringLiteral("標高 ") + QString::number(y, 'f', 3) + QStringLiteral(" m"); }

// The file closed at `edge`: its features, or why it cannot hold the layers there.
struct TikeiEdgeTry {
    // PlanTikeiLayers picks the closing advice of its refusal by this value; Merged has no test of
    // its own there and takes the last text.
    enum Fault { None, TooMany, Merged, Hidden };
    bool ok = false;
    std::vector<ConectXML::TikeiWriteInput::Feature> features;
    QString reason;
    Fault fault = None;
};

// Tests in order: too many polygons, two soils in one polygon, a soil left without a polygon. The
// first fault ends the try, and the features may then be incomplete, so they count only when ok is
// true.
TikeiEdgeTry tryTikeiEdge(const Design& d, double edge)
{
    TikeiEdgeTry out;
    std::vector<TikeiHeldLayer> every;
    const std::vector<TikeiReaderLayer> read = TikeiReaderLayers(d, edge, &every);
    if (static_cast<int>(read.size()) > ConectXML::kTikeiReaderLayers) {
        out.fault = TikeiEdgeTry::TooMany;
        out.reason = QStringLiteral("地層が%1層に分かれ、読み込める%2層を超えます").arg(read.size()).arg(ConectXML::kTikeiReaderLayers);
        return out;
    }
    for (const TikeiReaderLayer& polygon : read) {
        ConectXML::TikeiWriteInput::Feature f;
        f.outline = polygon.Outline;
        f.color = 0xFFFFFF;
        for (const TikeiHeldLayer& held : polygon.Layers) {
            const TikeiHeldLayer& first = polygon.Layers.front();
            // Soils are compared, not layer numbers: two layers of the same soil may share a
            // polygon without loss.
            if (held.Soil != first.Soil) {
                out.fault = TikeiEdgeTry::Merged;
                out.reason = QStringLiteral("地層認識の下端より下で地層線が地層を分けていないため、")
                             + tikeiLayerLabel(d, first.Layer, first.Soil) + QStringLiteral("と")
                             + tikeiLayerLabel(d, held.Layer, held.Soil) + QStringLiteral("が一つの地層になります");
                return out;
            }
        }
        // The front layer has the largest area in the polygon. A polygon without layers stays
        // white and is still added, so the features after it keep their numbers.
        if (!polygon.Layers.empty()) {
            f.soil = polygon.Layers.front().Soil;
            f.color = polygon.Layers.front().Color;
        }
        out.features.push_back(std::move(f));
    }
    // A layer with a soil whose ground lies wholly below the edge would come back without it.
    for (const TikeiHeldLayer& layer : every) {
        // A layer without a soil code has nothing to lose in the file, so its absence is no fault.
        if (layer.Soil <= 0)
            continue;
        const bool held = std::any_of(read.begin(), read.end(), [&](const TikeiReaderLayer& polygon) {
            return std::any_of(polygon.Layers.begin(), polygon.Layers.end(),
                               [&](const TikeiHeldLayer& h) { return h.Layer == layer.Layer; });
        });
        if (!held) {
            out.fault = TikeiEdgeTry::Hidden;
            out.reason = tikeiLayerLabel(d, layer.Layer, layer.Soil) + QStringLiteral("の地盤がすべてこの下端より下にあり、その地質を書けません");
            return out;
        }
    }
    out.ok = true;
    return out;
}

} // namespace

// A point inside a closed outline: on the horizontal through the middle of the widest gap
// between its vertices' heights, the middle of the widest stretch inside it (even-odd rule).
// None for an outline without area.
std::optional<ZahyouPoint> PointInsideOutline(const std::vector<ZahyouPoint>& ring)
{
    std::vector<double> ys;
    for (const ZahyouPoint& p : ring)
        ys.push_back(p.Y);
    std::sort(ys.begin(), ys.end());
    // Equal heights are merged so that each gap has a height above zero; a flat outline leaves one
    // height and ends below.
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    if (ys.size() < 2)
        return std::nullopt;
    // On equal gaps the lower one stays. Heights 0, 1 and 4 choose the gap from 1 to 4 and the
    // horizontal 2.5.
    size_t gap = 0;
    for (size_t i = 1; i + 1 < ys.size(); ++i)
        if (ys[i + 1] - ys[i] > ys[gap + 1] - ys[gap])
            gap = i;
    const double y = (ys[gap] + ys[gap + 1]) / 2;
    std::vector<double> xs;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ZahyouPoint& a = ring[i];
        const ZahyouPoint& b = ring[(i + 1) % ring.size()];
        // Only an edge with its ends on different sides of y is used, so the divisor is never zero
        // and horizontal edges drop out.
        if ((a.Y > y) != (b.Y > y))
            xs.push_back(a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y));
    }
    std::sort(xs.begin(), xs.end());
    std::optional<ZahyouPoint> best;
    double width = 0;
    // Sorted crossings pair up as entry and exit. The triangle (0,0), (4,0), (0,4) is cut at y = 2
    // in x = 0 and x = 2, which gives the point (1, 2).
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
        if (xs[k + 1] - xs[k] > width) {
            width = xs[k + 1] - xs[k];
            best = ZahyouPoint{(xs[k] + xs[k + 1]) / 2, y};
        }
    return best;
}


// The measured section supplies layers with soils and colours, the library supplies polygons from
// the lines alone, and the two are joined by area. `every` receives the section's layers even when
// no polygon can be built.
std::vector<TikeiReaderLayer> TikeiReaderLayers(const Design& d, double edge, std::vector<TikeiHeldLayer>* every)
{
    std::vector<TikeiReaderLayer> out;
    if (every)
        every->clear();
    if (d.ZahyouCount[0] < 2 || !std::isfinite(edge))
        return out;
    // The section's layers as measured, closed at the edge: the ground each one holds there.
    DrawViewRecord view = kWorldView;
    view.Ymin = edge;
    auto buf = std::make_unique<TrelBuffers>();
    ViewLayers shown;
    const int layers = std::min<int>(MakeTisouPolygon(d, view, *buf, &shown), kStratumEntries);
    for (int i = 0; every && i < layers; ++i)
        every->push_back({i, shown.Soil[static_cast<size_t>(i)], shown.Color[static_cast<size_t>(i)]});

    const auto lib = TrelInLibrary::sharedQuietly();
    if (!lib)
        return out;
    // The session must outlive the FindPolygon calls below, which ask about the polygons created
    // here.
    TrelInSession session(*lib);
    AddSectionLines(*lib, d);
    const int count = std::min(lib->CreatePolygon(edge, 0), kTrelPolygons);
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    for (int j = 0; j < count; ++j) {
        TikeiReaderLayer polygon;
        int style = 0;
        // Capped at the length of the arrays, so the copy below stays inside them.
        const int n = std::min(lib->GetCoordinats(TrelShapeStratumPolygon, j, x.data(), y.data(), &style), kTrelPolyPoints);
        for (int k = 0; k < n; ++k)
            polygon.Outline.push_back({x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]});
        // Added even with an empty outline: the position in `out` must equal the library's polygon
        // number, which FindPolygon returns.
        out.push_back(std::move(polygon));
    }
    // Each piece of a layer lies in one polygon of the lines as typed (the lines the section
    // measures with are those and their continuations below the recognition's edge).
    std::vector<std::map<int, double>> area(out.size());
    for (const LayerPiece& piece : shown.Pieces) {
        // An inner point is used because the vertices of a piece lie on borders shared with its
        // neighbours.
        const std::optional<ZahyouPoint> p = PointInsideOutline(piece.Outline);
        if (!p || piece.Layer < 0)
            continue;
        const int j = lib->FindPolygon(p->X, p->Y);
        if (j >= 0 && j < static_cast<int>(out.size()))
            area[static_cast<size_t>(j)][piece.Layer] += tikeiRingArea(piece.Outline);
    }
    for (size_t j = 0; j < out.size(); ++j) {
        std::vector<std::pair<double, int>> byArea;
        for (const auto& [layer, a] : area[j])
            byArea.emplace_back(a, layer);
        // Largest area first; the map lists layers in ascending order and the sort is stable, so
        // equal areas keep the lower layer in front. Areas 12, 30 and 12 of layers 2, 4 and 5 give
        // 4, 2, 5.
        std::stable_sort(byArea.begin(), byArea.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [a, layer] : byArea) {
            const auto r = static_cast<size_t>(layer);
            out[j].Layers.push_back({layer, r < shown.Soil.size() ? shown.Soil[r] : int16_t{0},
                                     r < shown.Color.size() ? shown.Color[r] : 0xFFFFFF});
        }
    }
    return out;
}

// A non-empty refusal means nothing is to be written; a question comes together with the features
// and the lower edge it asks about.
ConectXML::TikeiWriteInput PlanTikeiLayers(const Design& d)
{
    ConectXML::TikeiWriteInput in;
    in.featuresGiven = true;
    if (const QString limit = ConectXML::TikeiLineLimitMessage(d); !limit.isEmpty()) {
        in.refusal = QStringLiteral("琉鷺共通地形XMLファイルに保存できません。\n") + limit;
        return in;
    }
    if (d.ZahyouCount[0] < 2)
        return in; // no layer: the lines alone
    // The range may be stored either way up: Ystart 50 and Yend 10 give bottom 10 and top 50.
    const double viewBottom = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    const double viewTop = std::max(d.DrawRange.Ystart, d.DrawRange.Yend);
    TikeiEdgeTry atView = tryTikeiEdge(d, viewBottom);
    if (atView.ok) {
        in.features = std::move(atView.features);
        return in;
    }
    const QString why = QStringLiteral("表示範囲の下端（") + tikeiElevation(viewBottom) + QStringLiteral("）で地層を閉じると、")
                        + atView.reason + QStringLiteral("。");
    // The edge the layers were recognised at holds them as the engineer gave their soils.
    const double edge = RecognitionEdge(d, viewBottom);
    // An edge equal to the view's bottom would only repeat the failed try, and one at or above the
    // top would leave the file an empty or inverted range.
    if (std::isfinite(edge) && edge != viewBottom && edge < viewTop) {
        TikeiEdgeTry atEdge = tryTikeiEdge(d, edge);
        if (atEdge.ok) {
            in.features = std::move(atEdge.features);
            // TikeiXmlBytes writes this in place of the lower end of AREA; the design's own range
            // stays.
            in.lowerEdge = edge;
            in.question = why + QStringLiteral("\n地層認識の下端（") + tikeiElevation(edge)
                          + QStringLiteral("）で地層を閉じ、ファイルの表示範囲の下端をその標高として保存しますか？\n"
                                           "（「いいえ」では保存しません。表示範囲を変えてから保存し直すこともできます。）");
            return in;
        }
    }
    // The reason given is that of the view's bottom, also when the recognition's edge was tried
    // and failed.
    in.refusal = QStringLiteral("琉鷺共通地形XMLファイルに保存できません。\n") + why + QStringLiteral("\n")
                 + (atView.fault == TikeiEdgeTry::TooMany
                        ? QStringLiteral("地層が%1層以下になるよう表示範囲の下端を下げるか地層線を変更してから保存してください。")
                              .arg(ConectXML::kTikeiReaderLayers)
                    : atView.fault == TikeiEdgeTry::Hidden
                        ? QStringLiteral("表示範囲の下端をその地層より下に下げてから保存してください。")
                        : QStringLiteral("表示範囲の下端を上げるか、地層線を表示範囲の下端まで延ばしてから保存してください。"));
    return in;
}

} // namespace links
