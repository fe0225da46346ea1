#include "links/layercarry.h"

#include "bridge/trelin.h"
#include "links/stratabottom.h"
#include "links/trelinlibrary.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "model/layernames.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace links {

namespace {

using SectionLineSet = std::vector<std::vector<ZahyouPoint>>;

bool carryFinite(const ZahyouPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// The lines into the library: the first the ground line, the others strata lines.
void carryAddLines(TrelInLibrary& lib, const SectionLineSet& lines)
{
    std::vector<double> x, y;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::vector<ZahyouPoint>& line = lines[k];
        const int n = std::min<int>(static_cast<int>(line.size()), kTrelLinePoints);
        x.resize(static_cast<size_t>(n));
        y.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = line[static_cast<size_t>(i)].X;
            y[static_cast<size_t>(i)] = line[static_cast<size_t>(i)].Y;
        }
        lib.AddShape(k == 0 ? TrelShapeTerrain : TrelShapeStratumLine, n, x.data(), y.data());
    }
}

// The polygons of `lines` closed at `bottom`, in a bracket of their own: the inner point of each
// (a point that is no number for a polygon without one), and, for each of `probes`, the layer
// holding it: the polygon's own number, or with `layers` (the inner points that number the
// layers on these lines) the layer NumberPolygons gives the polygon; -1 outside every polygon.
struct CarryBuilding {
    std::vector<ZahyouPoint> inner;
    std::vector<int> found;
};
CarryBuilding carryBuild(const SectionLineSet& lines, double bottom, const std::vector<ZahyouPoint>& probes,
                         const std::vector<ZahyouPoint>* layers)
{
    CarryBuilding out;
    out.found.assign(probes.size(), -1);
    if (lines.empty() || lines.front().size() < 2 || !std::isfinite(bottom))
        return out;
    const auto lib = TrelInLibrary::sharedQuietly();
    if (!lib)
        return out;
    TrelInSession session(*lib);
    carryAddLines(*lib, lines);
    const int count = std::min(lib->CreatePolygon(bottom, 0), kTrelPolygons);
    out.inner = PolygonInnerPoints(*lib, count);
    if (count <= 0)
        return out;
    const std::vector<int16_t> layerOf = layers ? NumberPolygons(*lib, count, layers) : std::vector<int16_t>{};
    for (size_t k = 0; k < probes.size(); ++k) {
        if (!carryFinite(probes[k]))
            continue;
        const int j = lib->FindPolygon(probes[k].X, probes[k].Y);
        if (j < 0 || j >= count)
            continue;
        out.found[k] = layers ? (static_cast<size_t>(j) < layerOf.size() ? layerOf[static_cast<size_t>(j)] : -1) : j;
    }
    return out;
}

// "③層" for layer index 2.
QString carryLayer(int i) { return basZahyou::CircledNumber(i + 1) + QStringLiteral("層"); }

} // namespace

double RecognitionEdge(const Design& d, double viewBottom)
{
    if (d.Recognised.Recorded && std::isfinite(d.Recognised.Bottom))
        return d.Recognised.Bottom;
    return viewBottom;
}

LayerCarry RecogniseLayers(Design& d, double bottom, double fallback)
{
    LayerRecognition plan = RecognitionOf(d, bottom, fallback);
    d.Recognised = std::move(plan.Recognised);
    d.TisouTishitu = plan.Soil;
    d.TisouName = plan.Name;
    d.TisouColor = plan.Color;
    return std::move(plan.Carry);
}

LayerRecognition RecognitionOf(const Design& d, double bottom, double fallback)
{
    LayerRecognition plan;
    LayerCarry& out = plan.Carry;
    // The earlier layers: their inner points and the lines they were recognised on.
    const RecognisedLayers before = d.Recognised;
    std::shared_ptr<const SectionLineSet> beforeLines = before.Section;
    if (!beforeLines && RecognisedLayersHold(d))
        beforeLines = RecognisedLinesOf(d);
    std::optional<std::vector<ZahyouPoint>> beforeInner;
    if (before.Recorded && std::isfinite(before.Bottom)) {
        if (before.Inner)
            beforeInner = before.Inner;
        else if (beforeLines)
            beforeInner = carryBuild(*beforeLines, before.Bottom, {}, nullptr).inner;
    }
    const auto soils = d.TisouTishitu;
    const auto names = d.TisouName;
    const auto colors = d.TisouColor;
    plan.Soil = soils;
    plan.Name = names;
    plan.Color = colors;

    RecognisedLayers& now = plan.Recognised;
    now = RecognitionAt(d, bottom);
    if (now.Inner && now.Inner->empty() && std::isfinite(fallback) && fallback != bottom)
        now = RecognitionAt(d, fallback);
    // Layers recognised where none was found before (the section lay below the view's edge)
    // keep the soils by number, as a first recognition does.
    if (!beforeInner || beforeInner->empty() || !now.Inner)
        return plan;
    // A recognition that finds no layer (the section below the edge) changes nothing of the
    // strata table: the recognition says why, and the next one on the section keeps the soils
    // by number.
    if (now.Inner->empty())
        return plan;
    out.ByGround = true;
    const std::vector<ZahyouPoint>& inner = *now.Inner;
    const std::vector<ZahyouPoint>& earlier = *beforeInner;
    const int layers = static_cast<int>(std::min<size_t>(inner.size(), kStratumEntries));
    const int olds = static_cast<int>(std::min<size_t>(earlier.size(), kStratumEntries));

    // Which new layer holds each earlier layer's inner point (the new polygons are the layers).
    const std::vector<int> holder = carryBuild(*RecognisedLinesOf(d), now.Bottom, earlier, nullptr).found;
    // Which earlier layer each new layer's inner point lay in.
    const std::vector<int> within = beforeLines ? carryBuild(*beforeLines, before.Bottom, inner, &earlier).found
                                                : std::vector<int>(inner.size(), -1);

    out.From.assign(static_cast<size_t>(layers), -1);
    std::vector<bool> divided(static_cast<size_t>(layers), false);
    for (int j = 0; j < layers; ++j) {
        int first = -1, soiled = -1;
        for (int i = 0; i < olds; ++i) {
            if (static_cast<size_t>(i) >= holder.size() || holder[static_cast<size_t>(i)] != j)
                continue;
            if (first < 0)
                first = i;
            if (soiled < 0 && soils[static_cast<size_t>(i)] > 0)
                soiled = i;
        }
        int from = soiled >= 0 ? soiled : first;
        if (from < 0 && static_cast<size_t>(j) < within.size()) {
            const int w = within[static_cast<size_t>(j)];
            if (w >= 0 && w < olds) {
                from = w;
                divided[static_cast<size_t>(j)] = true;
            }
        }
        out.From[static_cast<size_t>(j)] = from;
    }

    // The strata table on the new layers (cleared as ClearStrataTable clears it).
    plan.Soil.fill(0);
    plan.Name.fill(QString());
    plan.Color.fill(0xFFFFFF);
    for (int j = 0; j < layers; ++j) {
        const int i = out.From[static_cast<size_t>(j)];
        if (i < 0)
            continue;
        const auto o = static_cast<size_t>(i);
        const auto n = static_cast<size_t>(j);
        plan.Soil[n] = soils[o];
        plan.Color[n] = colors[o];
        const bool given = soils[o] > 0 && names[o] == basZahyou::DefaultLayerName(i + 1, soils[o]);
        plan.Name[n] = given ? basZahyou::DefaultLayerName(j + 1, soils[o]) : names[o];
    }

    // What the engineer is told, when an earlier layer had a soil.
    bool anySoil = false;
    for (int i = 0; i < olds; ++i)
        anySoil = anySoil || soils[static_cast<size_t>(i)] > 0;
    if (!anySoil)
        return plan;
    auto earlierText = [&](int i) {
        const auto o = static_cast<size_t>(i);
        QString t = QStringLiteral("以前の") + carryLayer(i);
        if (!names[o].isEmpty() && names[o] != basZahyou::DefaultLayerName(i + 1, soils[o]))
            t += QStringLiteral("「") + names[o] + QStringLiteral("」");
        return t + QStringLiteral("（") + basZahyou::GetTisituName(soils[o]) + QStringLiteral("）");
    };
    QStringList lines;
    for (int j = 0; j < layers; ++j) {
        const int i = out.From[static_cast<size_t>(j)];
        if (i < 0)
            lines << QStringLiteral("・") + carryLayer(j)
                         + QStringLiteral("は以前のどの地層の地盤も含まないため、地質は未設定です。");
        else if (divided[static_cast<size_t>(j)] && soils[static_cast<size_t>(i)] > 0
                 && std::count(out.From.begin(), out.From.end(), i) > 1)
            lines << QStringLiteral("・") + carryLayer(j) + QStringLiteral("は") + earlierText(i)
                         + QStringLiteral("の地盤から分かれた地層のため、同じ地質としました。");
    }
    for (int i = 0; i < olds; ++i) {
        const auto o = static_cast<size_t>(i);
        if (soils[o] <= 0 || std::find(out.From.begin(), out.From.end(), i) != out.From.end())
            continue;
        const int j = o < holder.size() ? holder[o] : -1;
        if (j >= 0 && j < layers) {
            const int kept = out.From[static_cast<size_t>(j)];
            lines << QStringLiteral("・") + earlierText(i) + QStringLiteral("は") + earlierText(kept)
                         + QStringLiteral("と一つの地層になり、") + carryLayer(j) + QStringLiteral("の地質は")
                         + basZahyou::GetTisituName(soils[static_cast<size_t>(kept)]) + QStringLiteral("です。");
        } else {
            lines << QStringLiteral("・") + earlierText(i) + QStringLiteral("の地盤は、どの地層にも含まれなくなりました。");
        }
    }
    if (!lines.isEmpty())
        out.Message = QStringLiteral("地層を認識し直し、各地層に以前その地盤にあった地層の地質・名称・色を引き継ぎました。\n"
                                     "次の地層を確認し、地質タブで地質を設定してください。\n")
                      + lines.join(QLatin1Char('\n'));
    return plan;
}

} // namespace links
