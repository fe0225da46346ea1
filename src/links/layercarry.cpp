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
#include <utility>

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
    // What each layer had with its earlier soils goes with the soil it took from the last
    // recognition.
    if (plan.Carry.ByGround) {
        const std::array<LeftSoils, kStratumEntries> left = d.TisouLeft;
        d.TisouLeft.fill({});
        for (size_t j = 0; j < plan.Carry.From.size() && j < left.size(); ++j) {
            const int from = plan.Carry.From[j];
            if (from >= 0 && from < kStratumEntries && j < plan.Carry.FromEarlier.size() && plan.Carry.FromEarlier[j] < 0)
                d.TisouLeft[j] = left[static_cast<size_t>(from)];
        }
    }
    return std::move(plan.Carry);
}

namespace {

// Areas below this are no ground (the noise of the polygons' arithmetic), m².
constexpr double kCarryNoArea = 1e-6;

// Two pieces are the same ground when they differ by less than this, m² (a millimetre's sliver
// along 10 m, or a millionth of the piece).
double carrySameTolerance(double area) { return 0.01 + 1e-6 * area; }

// The lines of `lines` (the first the ground line) in a design of their own, with what the measuring
// bottom and the continuations of `d` take (its view, its allowance): the earlier lines' ground
// when no ground was kept with them.
void carryPutLines(Design& into, const SectionLineSet& lines)
{
    into.ZahyouCount.fill(0);
    int line = 0;
    for (const std::vector<ZahyouPoint>& pts : lines) {
        if (line > 22)
            break;
        const int n = std::min<int>(static_cast<int>(pts.size()), ZahyouTable::kPoints - 1);
        for (int i = 0; i < n; ++i)
            into.ZahyouXY.at(line, i) = pts[static_cast<size_t>(i)];
        into.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(n);
        line = line == 0 ? 3 : line + 1;
    }
}

std::vector<GroundShape> carryEarlierGrounds(const Design& d, const RecognisedLayers& before,
                                             const std::optional<std::vector<ZahyouPoint>>& inner)
{
    if (!inner || inner->empty())
        return {};
    RecognisedLayers r = before;
    r.Inner = inner;
    if (before.Lines == StrataLinesPrint(d))
        return LayerGroundsOf(d, r);
    if (!before.Section)
        return {};
    auto lines = std::make_unique<Design>();
    lines->DrawRange = d.DrawRange;
    lines->AnchorageAllowance = d.AnchorageAllowance;
    lines->AnchorageAllowanceOption = d.AnchorageAllowanceOption;
    carryPutLines(*lines, *before.Section);
    r.Lines = StrataLinesPrint(*lines);
    return LayerGroundsOf(*lines, r);
}

// One layer of an earlier recognition a new layer may take its soil from.
struct CarrySource {
    int Entry = -1; // -1 the last recognition, else the entry of the earlier ones
    int Layer = -1;
    double Edge = 0;
    GroundShape Ground;
    int16_t Soil = 0;
    QString Name;
    int32_t Color = 0xFFFFFF;
};

} // namespace

std::vector<GroundShape> LayerGroundsOf(const Design& d, const RecognisedLayers& recognised)
{
    std::vector<GroundShape> out;
    if (!recognised.Inner || recognised.Inner->empty() || d.ZahyouCount[0] < 2)
        return out;
    const double bottom = StrataBottom(d, recognised);
    if (!std::isfinite(bottom))
        return out;
    const std::vector<StrataContinuation> carried = StrataContinuations(d, recognised);
    const auto lib = TrelInLibrary::sharedQuietly();
    if (!lib)
        return out;
    TrelInSession session(*lib);
    carryAddLines(*lib, *RecognisedLinesOf(d));
    for (const StrataContinuation& c : carried) {
        const double cx[2] = {c.X, c.X};
        const double cy[2] = {c.Top, c.Bottom};
        lib->AddShape(TrelShapeStratumLine, 2, cx, cy);
    }
    const int count = std::min(lib->CreatePolygon(bottom, 0), kTrelPolygons);
    if (count <= 0)
        return out;
    std::vector<int> primary;
    (void)NumberPolygons(*lib, count, &*recognised.Inner, &primary);
    out.resize(recognised.Inner->size());
    std::vector<bool> taken(static_cast<size_t>(count), false);
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    for (size_t i = 0; i < primary.size() && i < out.size(); ++i) {
        const int j = primary[i];
        if (j < 0 || j >= count || taken[static_cast<size_t>(j)])
            continue;
        taken[static_cast<size_t>(j)] = true;
        int style = 0;
        const int m = std::min(lib->GetCoordinats(TrelShapeStratumPolygon, j, x.data(), y.data(), &style), kTrelPolyPoints);
        std::vector<ZahyouPoint> ring;
        for (int k = 0; k < m; ++k)
            ring.push_back({x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]});
        out[i] = GroundShape::FromRings({ring});
    }
    return out;
}

LayerRecognition RecognitionOf(const Design& d, double bottom, double fallback)
{
    LayerRecognition plan;
    LayerCarry& out = plan.Carry;
    // The earlier layers: their inner points and the lines they were recognised on.
    const RecognisedLayers& before = d.Recognised;
    std::shared_ptr<const SectionLineSet> beforeLines = before.Section;
    if (!beforeLines && RecognisedLayersHold(d))
        beforeLines = RecognisedLinesOf(d);
    std::optional<std::vector<ZahyouPoint>> beforeInner;
    if (before.Recorded && std::isfinite(before.Bottom)) {
        if (before.Inner)
            beforeInner = before.Inner;
        else if (RecognisedLayersHold(d))
            beforeInner = LayerPoints(d);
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

    // The ground of the earlier layers: kept with their recognition, else found again from the
    // lines they were recognised on.
    std::vector<GroundShape> earlier;
    std::vector<EarlierGround> kept;
    if (const std::shared_ptr<const LayerGroundMemory>& m = before.Ground) {
        kept = m->Earlier;
        if (m->Edge == before.Bottom && beforeInner && m->Layers.size() == beforeInner->size())
            earlier = m->Layers;
    }
    if (earlier.empty() && beforeInner && !beforeInner->empty())
        earlier = carryEarlierGrounds(d, before, beforeInner);
    const int olds = static_cast<int>(std::min<size_t>(earlier.size(), kStratumEntries));

    // What this recognition keeps for the next: its layers' ground, and the earlier layers'
    // ground with the soils the lines leave them with.
    auto memory = std::make_shared<LayerGroundMemory>();
    memory->Edge = now.Bottom;
    if (now.Inner && !now.Inner->empty())
        memory->Layers = LayerGroundsOf(d, now);
    if (olds > 0) {
        EarlierGround last;
        last.Edge = before.Bottom;
        for (int i = 0; i < olds; ++i) {
            const auto o = static_cast<size_t>(i);
            if (earlier[o].Empty())
                continue;
            last.Layers.push_back({earlier[o], i, soils[o], names[o], colors[o]});
        }
        memory->Earlier.push_back(std::move(last));
    }
    for (const EarlierGround& e : kept)
        if (memory->Earlier.size() < kEarlierGrounds)
            memory->Earlier.push_back(e);
    now.Ground = memory;

    // Layers recognised where none was found before (the section lay below the view's edge)
    // keep the soils by number, as a first recognition does.
    if (!beforeInner || beforeInner->empty() || !now.Inner || olds == 0)
        return plan;
    // A recognition that finds no layer (the section below the edge) changes nothing of the
    // strata table: the recognition says why, and the next one on the section keeps the soils
    // by number.
    if (now.Inner->empty())
        return plan;
    out.ByGround = true;
    const int layers = static_cast<int>(std::min<size_t>(now.Inner->size(), kStratumEntries));
    const std::vector<GroundShape>& ground = memory->Layers;
    auto groundOf = [&ground](int j) { return static_cast<size_t>(j) < ground.size() ? ground[static_cast<size_t>(j)] : GroundShape{}; };

    // The layers a new one may take its soil from: the last recognition's, then those kept from
    // the ones before, latest first.
    std::vector<CarrySource> sources;
    for (int i = 0; i < olds; ++i) {
        const auto o = static_cast<size_t>(i);
        sources.push_back({-1, i, before.Bottom, earlier[o], soils[o], names[o], colors[o]});
    }
    for (size_t k = 1; k < memory->Earlier.size(); ++k)
        for (const GroundSoil& g : memory->Earlier[k].Layers)
            sources.push_back({static_cast<int>(k - 1), g.Layer, memory->Earlier[k].Edge, g.Ground, g.Soil, g.Name, g.Color});

    out.From.assign(static_cast<size_t>(layers), -1);
    out.FromEarlier.assign(static_cast<size_t>(layers), -1);
    out.Shared.assign(static_cast<size_t>(layers), 0.0);
    std::vector<int> chosen(static_cast<size_t>(layers), -1); // the source (index into sources)
    std::vector<bool> same(static_cast<size_t>(layers), false);

    // The same ground again: above the higher of the two edges, no more than a sliver apart
    // (each piece cut at each edge once; only pieces of about the same area compared whole).
    std::vector<GroundShape> sourceAbove(sources.size());
    std::vector<double> sourceArea(sources.size(), 0.0);
    for (size_t s = 0; s < sources.size(); ++s) {
        sourceAbove[s] = sources[s].Ground.Above(std::max(now.Bottom, sources[s].Edge));
        sourceArea[s] = sourceAbove[s].Area();
    }
    for (int j = 0; j < layers; ++j) {
        const GroundShape mine = groundOf(j);
        if (mine.Empty())
            continue;
        std::vector<std::pair<double, GroundShape>> cut; // the layer above each edge met
        for (size_t s = 0; s < sources.size() && chosen[static_cast<size_t>(j)] < 0; ++s) {
            const double top = std::max(now.Bottom, sources[s].Edge);
            auto at = std::find_if(cut.begin(), cut.end(), [top](const auto& c) { return c.first == top; });
            if (at == cut.end()) {
                cut.emplace_back(top, mine.Above(top));
                at = cut.end() - 1;
            }
            const GroundShape& a = at->second;
            const double area = a.Area();
            const double tolerance = carrySameTolerance(area);
            if (area <= carrySameTolerance(0) || std::abs(sourceArea[s] - area) > tolerance
                || a.SymmetricDifferenceArea(sourceAbove[s]) > tolerance)
                continue;
            chosen[static_cast<size_t>(j)] = static_cast<int>(s);
            same[static_cast<size_t>(j)] = true;
            out.Shared[static_cast<size_t>(j)] = area;
        }
    }
    // A recognition that finds every layer as it was keeps no second copy of them: the
    // recognitions kept stay those before.
    bool unchanged = layers == olds;
    for (int j = 0; j < layers && unchanged; ++j) {
        const int s = chosen[static_cast<size_t>(j)];
        unchanged = s >= 0 && sources[static_cast<size_t>(s)].Entry == -1 && sources[static_cast<size_t>(s)].Layer == j;
    }
    if (unchanged)
        memory->Earlier = kept;
    // Else the most ground shared, below the lower of the two edges: with the last recognition's
    // layers where it held the ground, with the latest earlier one that held it elsewhere.
    std::vector<GroundShape> known(sources.size());
    {
        GroundShape covered;
        int entry = -2;
        GroundShape entryGround;
        for (size_t s = 0; s < sources.size(); ++s) {
            if (sources[s].Entry != entry) {
                covered = covered.Union(entryGround);
                entryGround = {};
                entry = sources[s].Entry;
            }
            const GroundShape piece = sources[s].Ground.Above(std::min(now.Bottom, sources[s].Edge));
            known[s] = piece.Difference(covered);
            entryGround = entryGround.Union(piece);
        }
    }
    for (int j = 0; j < layers; ++j) {
        if (chosen[static_cast<size_t>(j)] >= 0)
            continue;
        const GroundShape mine = groundOf(j);
        double best = kCarryNoArea;
        for (size_t s = 0; s < sources.size(); ++s) {
            const double a = mine.Intersection(known[s]).Area();
            if (a > best) {
                best = a;
                chosen[static_cast<size_t>(j)] = static_cast<int>(s);
                out.Shared[static_cast<size_t>(j)] = a;
            }
        }
    }
    // A source taken by several new layers was divided: the one that is its ground again, else
    // the one sharing the most of it, goes on as it; the others are parts divided off.
    std::vector<bool> divided(static_cast<size_t>(layers), false);
    for (int j = 0; j < layers; ++j) {
        const int s = chosen[static_cast<size_t>(j)];
        if (s < 0)
            continue;
        for (int k = 0; k < layers; ++k) {
            if (k == j || chosen[static_cast<size_t>(k)] != s)
                continue;
            const bool kFirst = same[static_cast<size_t>(k)] && !same[static_cast<size_t>(j)];
            const bool kMore = same[static_cast<size_t>(k)] == same[static_cast<size_t>(j)]
                               && (out.Shared[static_cast<size_t>(k)] > out.Shared[static_cast<size_t>(j)]
                                   || (out.Shared[static_cast<size_t>(k)] == out.Shared[static_cast<size_t>(j)] && k < j));
            if (kFirst || kMore)
                divided[static_cast<size_t>(j)] = true;
        }
    }
    for (int j = 0; j < layers; ++j) {
        const int s = chosen[static_cast<size_t>(j)];
        if (s >= 0) {
            out.From[static_cast<size_t>(j)] = sources[static_cast<size_t>(s)].Layer;
            out.FromEarlier[static_cast<size_t>(j)] = sources[static_cast<size_t>(s)].Entry;
        }
    }

    // The strata table on the new layers (cleared as ClearStrataTable clears it).
    plan.Soil.fill(0);
    plan.Name.fill(QString());
    plan.Color.fill(0xFFFFFF);
    for (int j = 0; j < layers; ++j) {
        const int s = chosen[static_cast<size_t>(j)];
        if (s < 0)
            continue;
        const CarrySource& from = sources[static_cast<size_t>(s)];
        const auto n = static_cast<size_t>(j);
        plan.Soil[n] = from.Soil;
        plan.Color[n] = from.Color;
        // A name that only says the soil takes the new number; a part divided off is named by
        // the program.
        const bool given = from.Soil > 0 && basZahyou::NameSaysSoil(from.Name, from.Soil);
        if (divided[n] && from.Soil > 0)
            plan.Name[n] = basZahyou::DefaultLayerName(j + 1, from.Soil);
        else if (given)
            plan.Name[n] = basZahyou::FollowingLayerName(from.Name, from.Soil, j + 1, from.Soil);
        else if (!divided[n])
            plan.Name[n] = from.Name;
    }

    // What the engineer is told, when a layer had a soil.
    bool anySoil = false;
    for (const CarrySource& s : sources)
        anySoil = anySoil || s.Soil > 0;
    if (!anySoil)
        return plan;
    auto area = [](double a) { return QString::number(a, 'f', 1) + QStringLiteral(" m²"); };
    auto sourceText = [&](const CarrySource& s) {
        QString t = QStringLiteral("以前の") + carryLayer(s.Layer);
        if (!s.Name.isEmpty() && s.Name != basZahyou::DefaultLayerName(s.Layer + 1, s.Soil))
            t += QStringLiteral("「") + s.Name + QStringLiteral("」");
        return t + QStringLiteral("（") + basZahyou::GetTisituName(s.Soil) + QStringLiteral("）");
    };
    QStringList lines;
    for (int j = 0; j < layers; ++j) {
        const int s = chosen[static_cast<size_t>(j)];
        if (s < 0)
            lines << QStringLiteral("・") + carryLayer(j) + QStringLiteral("（") + area(groundOf(j).Area())
                         + QStringLiteral("）は以前のどの地層の地盤も含まないため、地質は未設定です。");
        else if (divided[static_cast<size_t>(j)] && sources[static_cast<size_t>(s)].Soil > 0)
            lines << QStringLiteral("・") + carryLayer(j) + QStringLiteral("（") + area(out.Shared[static_cast<size_t>(j)])
                         + QStringLiteral("）は") + sourceText(sources[static_cast<size_t>(s)])
                         + QStringLiteral("の地盤から分かれた地層のため、同じ地質としました。");
    }
    // The last recognition's layers no new layer goes on as: where their ground went.
    const double floorEdge = std::min(now.Bottom, before.Bottom);
    for (int i = 0; i < olds; ++i) {
        const CarrySource& gone = sources[static_cast<size_t>(i)];
        if (gone.Soil <= 0 || std::find(chosen.begin(), chosen.end(), i) != chosen.end())
            continue;
        const GroundShape was = gone.Ground.Above(floorEdge);
        int into = -1;
        double most = kCarryNoArea;
        for (int j = 0; j < layers; ++j) {
            const double a = groundOf(j).Intersection(was).Area();
            if (a > most) {
                most = a;
                into = j;
            }
        }
        if (into < 0) {
            lines << QStringLiteral("・") + sourceText(gone) + QStringLiteral("の地盤（") + area(was.Area())
                         + QStringLiteral("）は、どの地層にも含まれなくなりました。再び地層として認識されると、その地層の地質に戻ります。");
            continue;
        }
        const int s = chosen[static_cast<size_t>(into)];
        if (s < 0)
            continue; // told as ground new to every layer
        const CarrySource& kept = sources[static_cast<size_t>(s)];
        // Its ground went back to the soil it had before (lines put back): nothing was lost.
        if (kept.Soil == gone.Soil && kept.Color == gone.Color)
            continue;
        lines << QStringLiteral("・") + sourceText(gone) + QStringLiteral("の地盤（") + area(most) + QStringLiteral("）は")
                     + sourceText(kept) + QStringLiteral("と一つの地層になり、") + carryLayer(into)
                     + QStringLiteral("の地質は") + basZahyou::GetTisituName(kept.Soil) + QStringLiteral("です。");
    }
    if (!lines.isEmpty())
        out.Message = QStringLiteral("地層を認識し直し、各地層に以前その地盤にあった地層の地質・名称・色を引き継ぎました。\n"
                                     "次の地層を確認し、地質タブで地質を設定してください。\n")
                      + lines.join(QLatin1Char('\n'));
    return plan;
}

} // namespace links
