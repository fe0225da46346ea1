#include "strata/earlierlayers.h"

#include "bridge/trelin.h"
#include "model/design.h"
#include "model/layernames.h"
#include "strata/bridgeclient.h"
#include "strata/groundarea.h"
#include "strata/layercarry.h"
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

} // namespace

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
    const QString head = QStringLiteral("このプロジェクトは以前のバージョンで保存されました。地層線の端を、1 mm 以内にある線の上に合わせて地層を認識したため、地層が")
                         + QString::number(olds) + QStringLiteral("層から") + QString::number(layers) + QStringLiteral("層になりました。\n");
    if (failed) {
        // No ground to compare: the table stays by number, and every layer is to be checked.
        for (size_t j = 0; j < layers; ++j)
            lines << QStringLiteral("・") + earlierLayer(static_cast<int>(j)) + QStringLiteral("（") + basZahyou::GetTisituName(soil[j])
                         + QStringLiteral("）");
        return head + QStringLiteral("地盤を計算できなかったため、地質は番号のまま引き継ぎました。計算の前に、地質タブで次の地層の地質を確認してください。\n")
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
    return head + QStringLiteral("各地層に、保存されたときその地盤にあった地層の地質・名称・色を割り当てました。計算の前に、地質タブで次の地層の地質を確認してください。\n")
           + lines.join(QLatin1Char('\n'));
}

} // namespace strata
