#include "strata/tikeilayers.h"

#include "geometry/viewtransform.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "model/layernames.h"
#include "strata/bridgeclient.h"
#include "strata/groundmap.h"
#include "strata/layercarry.h"
#include "strata/layerlines.h"
#include "strata/layerpolygons.h"
#include "strata/stratabottom.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace strata {

namespace {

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
// where the name does not say it whole.
QString tikeiLayerLabel(const Design& d, int layer, int16_t soil)
{
    const auto r = static_cast<size_t>(layer);
    return basZahyou::LayerWithSoil(r < d.TisouName.size() ? d.TisouName[r] : QString(), layer + 1, soil);
}

QString tikeiElevation(double y) { return QStringLiteral("標高 ") + QString::number(y, 'f', 3) + QStringLiteral(" m"); }

// The line of the section straight above p (the ground line or a stratum line), as the engineer
// names it; empty where none is.
QString tikeiLineAbove(const Design& d, const ZahyouPoint& p)
{
    int best = -1;
    double lowest = INFINITY;
    for (int line = 0; line <= 22; ++line) {
        if (line == 1 || line == 2)
            continue;
        const int n = std::min<int>(d.ZahyouCount[static_cast<size_t>(line)], ZahyouTable::kPoints);
        for (int i = 0; i + 1 < n; ++i) {
            const ZahyouPoint a = d.ZahyouXY.at(line, i), b = d.ZahyouXY.at(line, i + 1);
            if ((a.X > p.X) == (b.X > p.X))
                continue;
            const double y = a.Y + (p.X - a.X) * (b.Y - a.Y) / (b.X - a.X);
            if (y > p.Y && y < lowest) {
                lowest = y;
                best = line;
            }
        }
    }
    if (best < 0)
        return {};
    return best == 0 ? QStringLiteral("地表面") : QStringLiteral("地層線") + basZahyou::CircledNumber(best - 2);
}

// A polygon of the file named by where it lies: "地層線⑤の下の地盤（標高 100.000 m～120.000 m）".
QString tikeiGroundText(const Design& d, const std::vector<ZahyouPoint>& outline)
{
    double low = INFINITY, high = -INFINITY;
    for (const ZahyouPoint& p : outline) {
        low = std::min(low, p.Y);
        high = std::max(high, p.Y);
    }
    const std::optional<ZahyouPoint> inside = PointInsideOutline(outline);
    const QString above = inside ? tikeiLineAbove(d, *inside) : QString();
    return (above.isEmpty() ? QString() : above + QStringLiteral("の下の")) + QStringLiteral("地盤（")
           + tikeiElevation(low) + QStringLiteral("～") + QString::number(high, 'f', 3) + QStringLiteral(" m）");
}

// The file closed at `edge`: a feature for every polygon a reader finds there, and what keeps it
// from holding the layers as the section has them: more polygons than a reader keeps, or (the
// first of) two soils in one polygon, a soil whose ground lies wholly below the edge, or ground
// of no layer (below the recognition's edge) that a reader would make a layer without a soil.
struct TikeiEdgeTry {
    enum Fault { None, Merged, Hidden, Unseen, Unbuilt };
    std::vector<TikeiReaderLayer> read;
    std::vector<ConectXML::TikeiWriteInput::Feature> features;
    Fault fault = None;
    QString reason;
    bool tooMany() const { return static_cast<int>(read.size()) > ConectXML::kTikeiReaderLayers; }
    bool ok() const { return fault == None && !tooMany(); }
};

TikeiEdgeTry tryTikeiEdge(const Design& d, double edge)
{
    TikeiEdgeTry out;
    std::vector<TikeiHeldLayer> every;
    bool unbuilt = false;
    out.read = TikeiReaderLayers(d, edge, &every, &unbuilt);
    if (unbuilt) {
        // Layers the library could not build are not known to have no ground: nothing is planned.
        out.fault = TikeiEdgeTry::Unbuilt;
        out.reason = QStringLiteral("地層を作成できません");
        return out;
    }
    const bool allSoiled =
        !every.empty() && std::all_of(every.begin(), every.end(), [](const TikeiHeldLayer& l) { return l.Soil > 0; });
    auto fail = [&out](TikeiEdgeTry::Fault fault, const QString& reason) {
        if (out.fault == TikeiEdgeTry::None) {
            out.fault = fault;
            out.reason = reason;
        }
    };
    QStringList unseen; // ground of no layer, by where it lies
    for (const TikeiReaderLayer& polygon : out.read) {
        ConectXML::TikeiWriteInput::Feature f;
        f.outline = polygon.Outline;
        f.color = 0xFFFFFF;
        for (const TikeiHeldLayer& held : polygon.Layers) {
            const TikeiHeldLayer& first = polygon.Layers.front();
            if (held.Soil != first.Soil)
                fail(TikeiEdgeTry::Merged,
                     QStringLiteral("地層認識の下端より下で地層線が地層を分けていないため、")
                         + tikeiLayerLabel(d, first.Layer, first.Soil) + QStringLiteral("と")
                         + tikeiLayerLabel(d, held.Layer, held.Soil) + QStringLiteral("が一つの地層になります"));
        }
        if (!polygon.Layers.empty()) {
            f.soil = polygon.Layers.front().Soil;
            f.color = polygon.Layers.front().Color;
        } else if (allSoiled) {
            // Every layer the engineer recognised has a soil: this ground, which none of them
            // holds, would come back as a layer without one and stop the automatic design.
            fail(TikeiEdgeTry::Unseen, QString());
            unseen << tikeiGroundText(d, polygon.Outline);
        }
        out.features.push_back(std::move(f));
    }
    // Every such ground named, as the search names every ground of no layer it stops at.
    if (out.fault == TikeiEdgeTry::Unseen)
        out.reason = unseen.join(QStringLiteral("、"))
                     + QStringLiteral("はどの地層にも含まれず（地層認識の下端より下）地質がないため、"
                                      "読み込むと地質が未設定の地層になり、地質を設定するまで自動計算ができません");
    // A layer with a soil whose ground lies wholly below the edge would come back without it.
    for (const TikeiHeldLayer& layer : every) {
        if (layer.Soil <= 0)
            continue;
        const bool held = std::any_of(out.read.begin(), out.read.end(), [&](const TikeiReaderLayer& polygon) {
            return std::any_of(polygon.Layers.begin(), polygon.Layers.end(),
                               [&](const TikeiHeldLayer& h) { return h.Layer == layer.Layer; });
        });
        if (!held)
            fail(TikeiEdgeTry::Hidden, tikeiLayerLabel(d, layer.Layer, layer.Soil)
                                           + QStringLiteral("の地盤がすべてこの下端より下にあり、その地質を書けません"));
    }
    return out;
}

QString tikeiTooManyReason(const TikeiEdgeTry& t)
{
    return QStringLiteral("地層が%1層に分かれ、読み込める%2層を超えます").arg(t.read.size()).arg(ConectXML::kTikeiReaderLayers);
}

// Polygons of the file that share an edge (their outlines run along the same two vertices).
std::vector<std::pair<int, int>> tikeiNeighbours(const std::vector<TikeiReaderLayer>& read)
{
    std::map<std::array<long long, 4>, std::vector<int>> edges;
    auto key = [](const ZahyouPoint& p) {
        return std::pair{std::llround(p.X * 1e5), std::llround(p.Y * 1e5)};
    };
    for (size_t j = 0; j < read.size(); ++j) {
        const std::vector<ZahyouPoint>& ring = read[j].Outline;
        for (size_t i = 0; i < ring.size(); ++i) {
            auto a = key(ring[i]), b = key(ring[(i + 1) % ring.size()]);
            if (a == b)
                continue;
            if (b < a)
                std::swap(a, b);
            std::vector<int>& at = edges[{a.first, a.second, b.first, b.second}];
            if (at.empty() || at.back() != static_cast<int>(j))
                at.push_back(static_cast<int>(j));
        }
    }
    std::vector<std::pair<int, int>> out;
    for (const auto& [edge, polygons] : edges)
        for (size_t a = 0; a < polygons.size(); ++a)
            for (size_t b = a + 1; b < polygons.size(); ++b)
                out.emplace_back(std::min(polygons[a], polygons[b]), std::max(polygons[a], polygons[b]));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// What the engineer can do about more polygons than a reader keeps: the lines between two
// neighbouring layers of one soil, which can go; else the lines in general.
QString tikeiJoinAdvice(const Design& d, const TikeiEdgeTry& t)
{
    QStringList joins;
    std::vector<std::pair<int, int>> named;
    for (const auto& [a, b] : tikeiNeighbours(t.read)) {
        const TikeiReaderLayer& upper = t.read[static_cast<size_t>(a)];
        const TikeiReaderLayer& lower = t.read[static_cast<size_t>(b)];
        if (upper.Layers.empty() || lower.Layers.empty())
            continue;
        const TikeiHeldLayer& u = upper.Layers.front();
        const TikeiHeldLayer& l = lower.Layers.front();
        if (u.Soil <= 0 || u.Soil != l.Soil || u.Layer == l.Layer)
            continue;
        const std::pair<int, int> layers{std::min(u.Layer, l.Layer), std::max(u.Layer, l.Layer)};
        if (std::find(named.begin(), named.end(), layers) != named.end())
            continue;
        named.push_back(layers);
        const std::optional<ZahyouPoint> inside = PointInsideOutline(lower.Outline);
        const QString line = inside ? tikeiLineAbove(d, *inside) : QString();
        joins << QStringLiteral("・") + tikeiLayerLabel(d, u.Layer, u.Soil) + QStringLiteral("と")
                     + tikeiLayerLabel(d, l.Layer, l.Soil)
                     + (line.isEmpty() || line == QStringLiteral("地表面") ? QString()
                                                                           : QStringLiteral("（間の") + line + QStringLiteral("）"));
    }
    const int over = static_cast<int>(t.read.size()) - ConectXML::kTikeiReaderLayers;
    if (joins.isEmpty())
        return QStringLiteral("%1層以下にするには、地層線を削除するか、ほかの地層線につないで、地層を%2層減らしてください。")
            .arg(ConectXML::kTikeiReaderLayers)
            .arg(over);
    return QStringLiteral("%1層以下にするには、次の隣り合う同じ地質の地層の間の地層線を削除するかつなぎ直して、地層を%2層減らしてください。\n")
               .arg(ConectXML::kTikeiReaderLayers)
               .arg(over)
           + joins.join(QLatin1Char('\n'));
}

// The question before writing only the polygon features a reader keeps: the ones left named by
// where they lie, with the soils that are not written.
QString tikeiHeldPartQuestion(const Design& d, const TikeiEdgeTry& t, const QString& where)
{
    QStringList left;
    for (size_t j = static_cast<size_t>(ConectXML::kTikeiReaderLayers); j < t.read.size(); ++j) {
        QString text = QStringLiteral("・%1層目：").arg(j + 1) + tikeiGroundText(d, t.read[j].Outline);
        if (!t.read[j].Layers.empty() && t.read[j].Layers.front().Soil > 0)
            text += QStringLiteral("、") + tikeiLayerLabel(d, t.read[j].Layers.front().Layer, t.read[j].Layers.front().Soil)
                    + QStringLiteral("の地盤");
        left << text;
    }
    return where + tikeiTooManyReason(t) + QStringLiteral("。\n地層線はすべて保存し、地質は上から%1層目までを保存します。"
                                                          "次の地層は、読み込むと地質が未設定になります。\n")
                                               .arg(ConectXML::kTikeiReaderLayers)
           + left.join(QLatin1Char('\n')) + QStringLiteral("\n") + tikeiJoinAdvice(d, t)
           + QStringLiteral("\nこのまま保存しますか？（「いいえ」では保存しません。）");
}

// What the engineer can do where the view's edge cannot hold the layers.
QString tikeiWhatToDo(TikeiEdgeTry::Fault fault)
{
    switch (fault) {
    case TikeiEdgeTry::Hidden:
        return QStringLiteral("表示範囲の下端をその地層より下に下げてから保存してください。");
    case TikeiEdgeTry::Unseen:
        return QStringLiteral("表示範囲の下端で地層認識を行い、その地層に地質を設定してから保存してください。");
    case TikeiEdgeTry::Unbuilt:
        return QStringLiteral("地表面と地層線の座標を確認して下さい。");
    default:
        return QStringLiteral("表示範囲の下端を上げるか、地層線を表示範囲の下端まで延ばしてから保存してください。");
    }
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
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    if (ys.size() < 2)
        return std::nullopt;
    size_t gap = 0;
    for (size_t i = 1; i + 1 < ys.size(); ++i)
        if (ys[i + 1] - ys[i] > ys[gap + 1] - ys[gap])
            gap = i;
    const double y = (ys[gap] + ys[gap + 1]) / 2;
    std::vector<double> xs;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ZahyouPoint& a = ring[i];
        const ZahyouPoint& b = ring[(i + 1) % ring.size()];
        if ((a.Y > y) != (b.Y > y))
            xs.push_back(a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y));
    }
    std::sort(xs.begin(), xs.end());
    std::optional<ZahyouPoint> best;
    double width = 0;
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
        if (xs[k + 1] - xs[k] > width) {
            width = xs[k + 1] - xs[k];
            best = ZahyouPoint{(xs[k] + xs[k + 1]) / 2, y};
        }
    return best;
}


std::vector<TikeiReaderLayer> TikeiReaderLayers(const Design& d, double edge, std::vector<TikeiHeldLayer>* every,
                                                bool* failed)
{
    std::vector<TikeiReaderLayer> out;
    if (every)
        every->clear();
    bool none = false;
    bool& unbuilt = failed ? *failed : none;
    unbuilt = false;
    if (d.ZahyouCount[0] < 2 || !std::isfinite(edge))
        return out;
    // The section's layers as measured, closed at the edge: the ground each one holds there.
    DrawViewRecord view = kWorldView;
    view.Ymin = edge;
    auto buf = std::make_unique<TrelBuffers>();
    ViewLayers shown;
    const int built = MakeTisouPolygon(d, view, *buf, &shown);
    const int layers = std::min<int>(built, kStratumEntries);
    for (int i = 0; every && i < layers; ++i)
        every->push_back({i, shown.Soil[static_cast<size_t>(i)], shown.Color[static_cast<size_t>(i)]});

    // The lines as typed closed at the edge: that building of the ground map the layers were
    // built from.
    const std::shared_ptr<const GroundMap> map = shown.Map ? shown.Map : GroundMapOf(d);
    const auto lib = TrelInLibrary::sharedQuietly();
    unbuilt = built < 0 || !lib;
    if (!lib)
        return out;
    const std::shared_ptr<const GroundPolygons> held = map->PolygonsAt(edge, std::nullopt);
    const GroundPolygons& typed = *held;
    for (const std::vector<ZahyouPoint>& ring : typed.Outlines) {
        TikeiReaderLayer polygon;
        polygon.Outline = ring;
        out.push_back(std::move(polygon));
    }
    // Each piece of a layer lies in one polygon of the lines (the lines the section measures
    // with are those and their continuations below the recognition's edge).
    std::vector<std::map<int, double>> area(out.size());
    for (const LayerPiece& piece : shown.Pieces) {
        const std::optional<ZahyouPoint> p = PointInsideOutline(piece.Outline);
        if (!p || piece.Layer < 0)
            continue;
        const int j = typed.Find(p->X, p->Y);
        if (j >= 0 && j < static_cast<int>(out.size()))
            area[static_cast<size_t>(j)][piece.Layer] += tikeiRingArea(piece.Outline);
    }
    for (size_t j = 0; j < out.size(); ++j) {
        std::vector<std::pair<double, int>> byArea;
        for (const auto& [layer, a] : area[j])
            byArea.emplace_back(a, layer);
        std::stable_sort(byArea.begin(), byArea.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [a, layer] : byArea) {
            const auto r = static_cast<size_t>(layer);
            out[j].Layers.push_back({layer, r < shown.Soil.size() ? shown.Soil[r] : int16_t{0},
                                     r < shown.Color.size() ? shown.Color[r] : 0xFFFFFF});
        }
    }
    return out;
}

ConectXML::TikeiWriteInput PlanTikeiLayers(const Design& d)
{
    ConectXML::TikeiWriteInput in;
    in.featuresGiven = true;
    if (const QString limit = ConectXML::TikeiLineLimitMessage(d); !limit.isEmpty()) {
        in.refusal = QStringLiteral("琉鷺共通地形XMLファイルに保存できません。\n") + limit;
        return in;
    }
    // The lines as the layers are built of them, so that a reader of the file finds the same
    // layers (each no longer than a reader takes).
    in.layerLines = LayerLines(d, ConectXML::kTikeiMaxPoints);
    if (d.ZahyouCount[0] < 2)
        return in; // no layer: the lines alone
    const double viewBottom = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    const double viewTop = std::max(d.DrawRange.Ystart, d.DrawRange.Yend);
    TikeiEdgeTry atView = tryTikeiEdge(d, viewBottom);
    if (atView.ok()) {
        in.features = std::move(atView.features);
        return in;
    }
    const QString atViewText = QStringLiteral("表示範囲の下端（") + tikeiElevation(viewBottom) + QStringLiteral("）で地層を閉じると、");
    const QString why = atViewText + (atView.fault != TikeiEdgeTry::None ? atView.reason : tikeiTooManyReason(atView))
                        + QStringLiteral("。");
    // The edge the layers were recognised at holds them as the engineer gave their soils.
    const double edge = RecognitionEdge(d, viewBottom);
    std::optional<TikeiEdgeTry> atEdge;
    if (std::isfinite(edge) && edge != viewBottom && edge < viewTop) {
        atEdge = tryTikeiEdge(d, edge);
        if (atEdge->ok()) {
            in.features = std::move(atEdge->features);
            in.lowerEdge = edge;
            in.question = why + QStringLiteral("\n地層認識の下端（") + tikeiElevation(edge)
                          + QStringLiteral("）で地層を閉じ、ファイルの表示範囲の下端をその標高として保存しますか？\n（「いいえ」では保存しません。")
                          + (atView.fault == TikeiEdgeTry::Unseen
                                 ? QStringLiteral("表示範囲の下端で地層認識を行い、その地層に地質を設定してから保存することもできます。）")
                                 : QStringLiteral("表示範囲を変えてから保存し直すこともできます。）"));
            return in;
        }
    }
    // More polygons than a reader keeps at every edge, each soil where it belongs otherwise: the
    // file holds the lines as typed and the soils of the layers a reader keeps, the rest named.
    for (TikeiEdgeTry* t : {&atView, atEdge ? &*atEdge : nullptr}) {
        if (!t || t->fault != TikeiEdgeTry::None)
            continue;
        const bool view = t == &atView;
        in.question = tikeiHeldPartQuestion(
            d, *t, view ? atViewText : QStringLiteral("地層認識の下端（") + tikeiElevation(edge) + QStringLiteral("）で地層を閉じると、"));
        t->features.resize(static_cast<size_t>(ConectXML::kTikeiReaderLayers));
        in.features = std::move(t->features);
        if (!view)
            in.lowerEdge = edge;
        return in;
    }
    in.refusal = QStringLiteral("琉鷺共通地形XMLファイルに保存できません。\n") + why + QStringLiteral("\n")
                 + tikeiWhatToDo(atView.fault);
    return in;
}

} // namespace strata
