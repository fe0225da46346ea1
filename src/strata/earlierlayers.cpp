#include "strata/earlierlayers.h"

#include "bridge/trelin.h"
#include "model/design.h"
#include "model/layernames.h"
#include "strata/bridgeclient.h"
#include "strata/groundarea.h"
#include "strata/layercarry.h"
#include "strata/layerkey.h"
#include "strata/layerlines.h"
#include "strata/recordlayers.h"
#include "strata/stratabottom.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace strata {

namespace {

// Shared areas below this are no ground, m².
constexpr double kEarlierNoArea = 1e-6;

// The ground of each layer the earlier version recognised: the polygons of the lines as typed
// closed at `bottom`, in the library's order (the layers' numbers). Empty when none are built;
// a failed shape for each when the library is missing.
std::vector<GroundShape> earlierGrounds(const Design& d, double bottom)
{
    const auto lib = TrelInLibrary::sharedQuietly();
    if (!lib)
        return {};
    TrelInSession session(*lib);
    AddLayerLines(*lib, TypedLayerLines(d));
    const int count = std::min(lib->CreatePolygon(bottom, 0), kTrelPolygons);
    std::vector<GroundShape> out;
    std::vector<double> px(kTrelPolyPoints), py(kTrelPolyPoints);
    for (int j = 0; j < count; ++j) {
        int style = 0;
        const int m = std::min(lib->GetCoordinats(TrelShapeStratumPolygon, j, px.data(), py.data(), &style), kTrelPolyPoints);
        std::vector<ZahyouPoint> ring;
        for (int k = 0; k < m; ++k)
            ring.push_back({px[static_cast<size_t>(k)], py[static_cast<size_t>(k)]});
        out.push_back(GroundShape::FromRings({ring}));
    }
    return out;
}

QString earlierLayer(int i) { return basZahyou::CircledNumber(i + 1) + QStringLiteral("層"); }

// The head of what the engineer is told of an earlier version's project.
QString earlierHead() { return QStringLiteral("このプロジェクトは以前のバージョンで保存されました。"); }
QString earlierCheck() { return QStringLiteral("計算の前に、地質タブで次の地層の地質を確認してください。\n"); }

// The box around an outline.
LayerPlace earlierBox(const std::vector<ZahyouPoint>& ring)
{
    LayerPlace p;
    for (const ZahyouPoint& q : ring) {
        if (!std::isfinite(q.X) || !std::isfinite(q.Y))
            continue;
        if (!p.Known) {
            p = {true, q.X, q.X, q.Y, q.Y};
            continue;
        }
        p.X0 = std::min(p.X0, q.X);
        p.X1 = std::max(p.X1, q.X);
        p.Y0 = std::min(p.Y0, q.Y);
        p.Y1 = std::max(p.Y1, q.Y);
    }
    return p;
}

// A recognition the file's layers were kept by: its layers' keys (numbered as the earlier
// version numbered them) and places.
struct EarlierRecognition {
    std::vector<LayerKey> Keys;
    std::vector<LayerPlace> Places;
};

EarlierRecognition earlierRecognition(const Design& d, const RecognisedLayers& r, const std::array<int32_t, kLayerLineSlots>& ids)
{
    EarlierRecognition out;
    if (!r.Inner || r.Inner->empty())
        return out;
    out.Keys = LayerKeysOf(d, r, ids);
    out.Places = LayerPlacesOf(d, r);
    return out;
}

// How an earlier layer kept is named: its number then, its name where it says more than its soil,
// its soil.
QString earlierKept(const KeptLayerSoil& k)
{
    QString t = QStringLiteral("以前の") + earlierLayer(k.Layer);
    if (!k.Name.isEmpty() && !basZahyou::NameSaysSoil(k.Name, k.Soil))
        t += QStringLiteral("「") + k.Name + QStringLiteral("」");
    return t + QStringLiteral("（") + basZahyou::GetTisituName(k.Soil) + QStringLiteral("）");
}

} // namespace

QString PlaceEarlierKeptLayers(Design& d)
{
    const std::shared_ptr<const LayerSoilMemory> was = d.Recognised.Memory;
    if (!was || was->Soils.empty())
        return {};
    // A block with places is this version's: its numbers are its own.
    if (std::any_of(was->Soils.begin(), was->Soils.end(), [](const KeptLayerSoil& k) { return k.Place.Known; }))
        return {};
    auto memory = std::make_shared<LayerSoilMemory>(*was);
    // The recognitions the numbers may have been given at, the latest first: the file's own, then
    // those of its earlier edges, each with the edges before it carried on below.
    std::vector<EarlierRecognition> recognitions;
    std::vector<KeyedFace> cutOff;
    std::vector<LayerKey> recorded;
    const bool hold = RecognisedLayersHold(d) && std::isfinite(d.Recognised.Bottom) && d.ZahyouCount[0] >= 2;
    if (hold) {
        FindLayerPoints(d);
        recognitions.push_back(earlierRecognition(d, d.Recognised, memory->LineIds));
        recorded = recognitions.front().Keys;
        // Lines the library cannot build (or no library): nothing is decided, nothing dropped.
        if (recorded.empty())
            return {};
        cutOff = FacesWithoutLayers(d, d.Recognised, memory->LineIds);
        const std::vector<double>& earlier = d.Recognised.Earlier;
        for (size_t e = 0; e < earlier.size(); ++e) {
            const std::vector<double> before(earlier.begin() + static_cast<std::ptrdiff_t>(e) + 1, earlier.end());
            recognitions.push_back(earlierRecognition(d, RecognitionAt(d, earlier[e], nullptr, before), memory->LineIds));
        }
    }
    std::vector<KeptLayerSoil> unplaced;
    for (KeptLayerSoil& k : memory->Soils) {
        for (const EarlierRecognition& r : recognitions) {
            for (size_t j = 0; j < r.Keys.size() && j < r.Places.size() && !k.Place.Known; ++j)
                if (r.Keys[j] == k.Key)
                    k.Place = r.Places[j];
            if (k.Place.Known)
                break;
        }
        for (const KeyedFace& f : cutOff)
            if (!k.Place.Known && f.Key == k.Key)
                k.Place = earlierBox(f.Ring);
        if (!k.Place.Known)
            unplaced.push_back(k);
    }
    std::erase_if(memory->Soils, [](const KeptLayerSoil& k) { return !k.Place.Known; });
    d.Recognised.Memory = std::move(memory);

    QStringList lines;
    for (const KeptLayerSoil& k : unplaced) {
        if (k.Soil <= 0)
            continue;
        QStringList same;
        for (size_t i = 0; i < recorded.size() && i < static_cast<size_t>(kStratumEntries); ++i)
            if (!k.Key.Sides.empty() && recorded[i].Sides == k.Key.Sides)
                same << earlierLayer(static_cast<int>(i)) + QStringLiteral("（") + basZahyou::GetTisituName(d.TisouTishitu[i])
                            + QStringLiteral("）");
        lines << QStringLiteral("・")
                     + (same.isEmpty() ? QString() : same.join(QStringLiteral("・")) + QStringLiteral("と同じ地層線に区切られた"))
                     + earlierKept(k);
    }
    if (lines.isEmpty())
        return {};
    return earlierHead()
           + QStringLiteral("保存されたときに認識されていなかった地層のうち、次のものは、保存された地層線と認識の下端から地盤を決められなかったため、地質を引き継ぎませんでした。")
           + earlierCheck() + lines.join(QLatin1Char('\n'));
}

QString SettleEarlierVersionLayers(Design& d)
{
    if (!RecognisedLayersHold(d) || !std::isfinite(d.Recognised.Bottom) || d.ZahyouCount[0] < 2 || !EndsReach(d))
        return {};
    // A file of this version: its table is numbered by these layers, and its next save says so
    // again.
    if (d.Recognised.Memory) {
        if (!d.Recognised.Memory->Reaching) {
            auto memory = std::make_shared<LayerSoilMemory>(*d.Recognised.Memory);
            memory->Reaching = true;
            d.Recognised.Memory = std::move(memory);
        }
        return {};
    }
    const double bottom = d.Recognised.Bottom;
    FindLayerPoints(d);
    if (!d.Recognised.Inner || d.Recognised.Inner->empty())
        return {};
    const std::vector<GroundShape> was = earlierGrounds(d, bottom);
    const std::vector<GroundShape> now = LayerGroundsOf(d, d.Recognised);
    const size_t layers = std::min<size_t>(now.size(), kStratumEntries);
    const size_t olds = std::min<size_t>(was.size(), kStratumEntries);
    // Each layer: the file's layer whose ground it shares the most of (-1 none), and that area.
    std::vector<int> from(layers, -1);
    std::vector<double> shared(layers, 0);
    bool failed = was.empty() || now.empty();
    for (size_t j = 0; j < layers; ++j) {
        const GroundShape mine = now[j].Above(bottom);
        failed = failed || mine.Failed();
        double best = kEarlierNoArea;
        for (size_t i = 0; i < olds; ++i) {
            const double a = mine.Intersection(was[i]).Area();
            if (std::isnan(a))
                failed = true;
            else if (a > best) {
                best = a;
                from[j] = static_cast<int>(i);
            }
        }
        shared[j] = best;
    }
    bool same = layers == olds && !failed;
    for (size_t j = 0; j < layers && same; ++j)
        same = from[j] == static_cast<int>(j);
    if (same)
        return {};

    // The table as the file gave it; the layers it was numbered by found no longer.
    const std::array<int16_t, kStratumEntries> soil = d.TisouTishitu;
    const std::array<QString, kStratumEntries> name = d.TisouName;
    const std::array<int32_t, kStratumEntries> color = d.TisouColor;
    auto memory = std::make_shared<LayerSoilMemory>();
    memory->Reaching = true;
    d.Recognised.Memory = memory;
    d.TisouLeft.fill({});
    QStringList lines;
    const QString head = earlierHead() + QStringLiteral("地層線の端を、1 mm 以内にある線の上に合わせて地層を認識したため、地層が")
                         + QString::number(olds) + QStringLiteral("層から") + QString::number(layers) + QStringLiteral("層になりました。\n");
    if (failed) {
        // No ground to compare: the table stays by number, and every layer is to be checked.
        for (size_t j = 0; j < layers; ++j)
            lines << QStringLiteral("・") + earlierLayer(static_cast<int>(j)) + QStringLiteral("（") + basZahyou::GetTisituName(soil[j])
                         + QStringLiteral("）");
        return head + QStringLiteral("地盤を計算できなかったため、地質は番号のまま引き継ぎました。") + earlierCheck()
               + lines.join(QLatin1Char('\n'));
    }
    d.TisouTishitu.fill(0);
    d.TisouName.fill(QString());
    d.TisouColor.fill(0xFFFFFF);
    for (size_t j = 0; j < layers; ++j) {
        const QString area = QStringLiteral("（") + QString::number(now[j].Above(bottom).Area(), 'f', 1) + QStringLiteral(" m²）");
        const int i = from[j];
        if (i < 0) {
            lines << QStringLiteral("・") + earlierLayer(static_cast<int>(j)) + area
                         + QStringLiteral("は保存された地層の地盤を含まないため、地質は未設定です。");
            continue;
        }
        const auto k = static_cast<size_t>(i);
        d.TisouTishitu[j] = soil[k];
        d.TisouColor[j] = color[k];
        const bool given = soil[k] > 0 && basZahyou::NameSaysSoil(name[k], soil[k]);
        d.TisouName[j] = given ? basZahyou::FollowingLayerName(name[k], soil[k], static_cast<int>(j) + 1, soil[k]) : name[k];
        if (i == static_cast<int>(j) && std::count(from.begin(), from.end(), i) == 1)
            continue;
        lines << QStringLiteral("・") + earlierLayer(static_cast<int>(j)) + area + QStringLiteral("は保存された")
                     + earlierLayer(i) + QStringLiteral("（") + basZahyou::GetTisituName(soil[k])
                     + QStringLiteral("）の地盤にあるため、同じ地質としました。");
    }
    return head + QStringLiteral("各地層に、保存されたときその地盤にあった地層の地質・名称・色を割り当てました。") + earlierCheck()
           + lines.join(QLatin1Char('\n'));
}

} // namespace strata
