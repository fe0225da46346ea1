#include "strata/layercarry.h"

#include "bridge/trelin.h"
#include "model/design.h"
#include "model/layernames.h"
#include "strata/bridgeclient.h"
#include "strata/groundmap.h"
#include "strata/layerkey.h"
#include "strata/layerpoints.h"
#include "strata/recordlayers.h"
#include "strata/stratabottom.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace strata {

namespace {

using SectionLineSet = std::vector<std::vector<ZahyouPoint>>;

// Areas below this are no ground (the noise of the polygons' arithmetic), m².
constexpr double kCarryNoArea = 1e-6;

// "③層" for layer index 2.
QString carryLayer(int i) { return basZahyou::CircledNumber(i + 1) + QStringLiteral("層"); }

QString carryArea(double a) { return QString::number(a, 'f', 1) + QStringLiteral(" m²"); }

// The lines of `lines` (by slot, RecognisedLinesOf) in a design of their own, with what the
// measuring bottom and the continuations of `d` take (its view, its allowance).
std::unique_ptr<Design> carryLinesDesign(const Design& d, const SectionLineSet& lines)
{
    auto into = std::make_unique<Design>();
    into->DrawRange = d.DrawRange;
    into->AnchorageAllowance = d.AnchorageAllowance;
    into->AnchorageAllowanceOption = d.AnchorageAllowanceOption;
    into->ZahyouCount.fill(0);
    for (size_t line = 0; line < lines.size() && line < static_cast<size_t>(kLayerLineSlots); ++line) {
        const int n = std::min<int>(static_cast<int>(lines[line].size()), ZahyouTable::kPoints - 1);
        for (int i = 0; i < n; ++i)
            into->ZahyouXY.at(static_cast<int>(line), i) = lines[line][static_cast<size_t>(i)];
        into->ZahyouCount[line] = static_cast<int16_t>(n);
    }
    return into;
}

// The earlier layers as they were recognised: the design of their lines (`d` itself while the
// lines are those) and the recognition with its inner points; none when they are not known.
struct CarryBefore {
    std::unique_ptr<Design> Own;
    const Design* Lines = nullptr;
    RecognisedLayers Layers;
};
std::optional<CarryBefore> carryBeforeOf(const Design& d)
{
    const RecognisedLayers& before = d.Recognised;
    if (!before.Recorded || !std::isfinite(before.Bottom))
        return std::nullopt;
    CarryBefore b;
    b.Layers = before;
    if (RecognisedLayersHold(d)) {
        b.Lines = &d;
        if (!b.Layers.Inner)
            b.Layers.Inner = LayerPoints(d);
    } else if (before.Section && before.Section->size() == static_cast<size_t>(kLayerLineSlots)) {
        b.Own = carryLinesDesign(d, *before.Section);
        b.Lines = b.Own.get();
        b.Layers.Lines = StrataLinesPrint(*b.Own);
        if (!b.Layers.Inner)
            b.Layers.Inner = LayerPointsAt(*b.Own, before.Bottom, StrataContinuations(*b.Own, b.Layers));
    } else {
        return std::nullopt;
    }
    if (!b.Layers.Inner || b.Layers.Inner->empty())
        return std::nullopt;
    return b;
}

// Keeps the strata table's soil, name and colour of each layer under its key, latest first.
void carryRemember(LayerSoilMemory& m, const std::vector<LayerKey>& keys, const std::array<int16_t, kStratumEntries>& soil,
                   const std::array<QString, kStratumEntries>& name, const std::array<int32_t, kStratumEntries>& color)
{
    const size_t n = std::min<size_t>(keys.size(), kStratumEntries);
    for (size_t i = n; i-- > 0;) {
        if (keys[i].Sides.empty())
            continue;
        std::erase_if(m.Soils, [&](const KeptLayerSoil& k) { return k.Key == keys[i]; });
        m.Soils.insert(m.Soils.begin(), {keys[i], static_cast<int16_t>(i), soil[i], name[i], color[i], {}});
    }
    if (m.Soils.size() > kKeptLayerSoils)
        m.Soils.resize(kKeptLayerSoils);
}

// A slot whose line is gone gets a new identity when a kept layer names its old one (the line
// typed into it next is another line), and the layers named by a line that is gone are
// forgotten.
void carryRetire(LayerSoilMemory& m, const Design& d)
{
    auto named = [&m](int32_t id) {
        return std::any_of(m.Soils.begin(), m.Soils.end(), [id](const KeptLayerSoil& k) {
            return std::any_of(k.Key.Sides.begin(), k.Key.Sides.end(), [id](const LayerSide& s) { return s.Line == id; });
        });
    };
    for (int line = 3; line < kLayerLineSlots; ++line)
        if (d.ZahyouCount[static_cast<size_t>(line)] < 2 && named(m.LineIds[static_cast<size_t>(line)]))
            m.LineIds[static_cast<size_t>(line)] = m.NextLineId++;
    std::erase_if(m.Soils, [&m, &d](const KeptLayerSoil& k) {
        return std::any_of(k.Key.Sides.begin(), k.Key.Sides.end(), [&](const LayerSide& s) {
            for (int line = 0; line < kLayerLineSlots; ++line)
                if (m.LineIds[static_cast<size_t>(line)] == s.Line)
                    return line != 0 && d.ZahyouCount[static_cast<size_t>(line)] < 2;
            return true;
        });
    });
}

const KeptLayerSoil* carryKept(const LayerSoilMemory& m, const LayerKey& key)
{
    if (key.Sides.empty())
        return nullptr;
    auto at = std::find_if(m.Soils.begin(), m.Soils.end(), [&key](const KeptLayerSoil& k) { return k.Key == key; });
    return at == m.Soils.end() ? nullptr : &*at;
}

// Keeps what each earlier layer had with the soils it left, under its key.
void carryRememberLeft(LayerSoilMemory& m, const std::vector<LayerKey>& keys,
                       const std::array<LeftSoils, kStratumEntries>& left)
{
    const size_t n = std::min<size_t>(keys.size(), kStratumEntries);
    for (size_t i = 0; i < n; ++i) {
        if (keys[i].Sides.empty())
            continue;
        std::erase_if(m.Left, [&](const std::pair<LayerKey, LeftSoils>& l) { return l.first == keys[i]; });
        m.Left.emplace_back(keys[i], left[i]);
    }
}

// Whether two words given to a layer say the same: a name that only says the soil is the same
// name under any number.
bool carrySameWord(int16_t soil, const QString& name, int32_t color, const KeptWhole& w)
{
    if (soil != w.Soil || color != w.Color)
        return false;
    return name == w.Name
           || (soil > 0 && basZahyou::NameSaysSoil(name, soil) && basZahyou::NameSaysSoil(w.Name, w.Soil));
}

// A kept layer whose ground went into a layer the engineer has since given another soil, name or
// colour takes that word: the last word given to the whole is the last word for each part of it.
void carryTakeWholeWord(LayerSoilMemory& m)
{
    for (size_t pass = 0; pass <= m.Soils.size(); ++pass) {
        bool changed = false;
        for (KeptLayerSoil& part : m.Soils) {
            const KeptLayerSoil* whole = carryKept(m, part.Within.Key);
            if (!whole || carrySameWord(whole->Soil, whole->Name, whole->Color, part.Within))
                continue;
            part.Soil = whole->Soil;
            part.Name = whole->Name;
            part.Color = whole->Color;
            part.Within = {};
            changed = true;
        }
        if (!changed)
            return;
    }
}

// How a new layer came by its soil.
enum class CarryWay { None, Key, Ground, Divided, Below, Failed };

// Where the ground of an earlier layer that no new layer goes on as went: the new layer holding
// the most of it (-1 none), that area, and the area of its ground in the view.
struct CarryInto {
    int Layer = -1;
    double Shared = 0;
    double Seen = 0;
    bool Failed = false;
};

// The working of one recognition over the layers before it.
class CarrySteps {
public:
    CarrySteps(const Design& d, const CarryBefore& before, const RecognisedLayers& now, const LayerSoilMemory& memory,
               std::vector<LayerKey> beforeKeys)
        : d_(d), before_(before), now_(now), memory_(memory), beforeKeys_(std::move(beforeKeys)), keys_(*now.Keys)
    {
        layers_ = std::min<size_t>({now.Inner->size(), keys_.size(), kStratumEntries});
        olds_ = std::min<size_t>(before.Layers.Inner->size(), kStratumEntries);
        way_.assign(layers_, CarryWay::None);
        from_.assign(layers_, KeptLayerSoil{});
        shared_.assign(layers_, 0.0);
        source_.assign(layers_, -1);
    }

    void ByKeys();
    void ByGround();
    void Place(LayerRecognition& plan) const;
    void Forget(LayerSoilMemory& m) const;
    void Join(LayerSoilMemory& m, const LayerRecognition& plan);
    QString Told();

private:
    const std::vector<GroundShape>& beforeGround();
    const std::vector<GroundShape>& nowGround();
    GroundShape groundOf(const std::vector<GroundShape>& g, size_t i) const { return i < g.size() ? g[i] : GroundShape{}; }
    KeptLayerSoil beforeSoil(size_t i) const
    {
        const LayerKey key = i < beforeKeys_.size() ? beforeKeys_[i] : LayerKey{};
        return {key, static_cast<int16_t>(i), d_.TisouTishitu[i], d_.TisouName[i], d_.TisouColor[i], {}};
    }
    bool goesOn(size_t i) const; // an earlier layer whose key a new layer has
    void takeByGround(size_t j);
    void markDivided();
    QString sourceText(const KeptLayerSoil& s) const;
    bool tookOn(size_t i) const;
    const CarryInto& intoOf(size_t i);
    void tellGone(QStringList& lines);

    const Design& d_;
    const CarryBefore& before_;
    const RecognisedLayers& now_;
    const LayerSoilMemory& memory_;
    std::vector<LayerKey> beforeKeys_;
    std::vector<LayerKey> keys_;
    size_t layers_ = 0, olds_ = 0;
    std::vector<CarryWay> way_;
    std::vector<KeptLayerSoil> from_;
    std::vector<double> shared_;
    std::vector<int> source_; // by ground: the earlier layer
    std::optional<std::vector<GroundShape>> beforeGround_, nowGround_;
    std::vector<std::optional<CarryInto>> into_;
};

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
    if (!plan.Carry.FromLast.empty()) {
        const std::array<LeftSoils, kStratumEntries> left = d.TisouLeft;
        d.TisouLeft.fill({});
        for (size_t j = 0; j < plan.Carry.FromLast.size() && j < left.size(); ++j) {
            const int from = plan.Carry.FromLast[j];
            if (from >= 0 && from < kStratumEntries)
                d.TisouLeft[j] = left[static_cast<size_t>(from)];
        }
        // A layer no layer of the last recognition goes on as, given its soil by its key (seen
        // again after a view cut it off): what it had then.
        const LayerSoilMemory* memory = d.Recognised.Memory.get();
        const std::vector<LayerKey>* keys = d.Recognised.Keys.get();
        for (size_t j = 0; memory && keys && j < plan.Carry.FromLast.size() && j < keys->size() && j < left.size(); ++j) {
            if (plan.Carry.FromLast[j] >= 0 || j >= plan.Carry.ByKey.size() || !plan.Carry.ByKey[j])
                continue;
            for (const auto& [key, had] : memory->Left)
                if (key == (*keys)[j])
                    d.TisouLeft[j] = had;
        }
    }
    return std::move(plan.Carry);
}

std::vector<GroundShape> LayerGroundsOf(const Design& d, const RecognisedLayers& recognised)
{
    std::vector<GroundShape> out;
    if (!recognised.Inner || recognised.Inner->empty() || d.ZahyouCount[0] < 2)
        return out;
    const std::shared_ptr<const GroundMap> map = GroundMapOf(d, recognised);
    if (!std::isfinite(map->Parts.Bottom))
        return out;
    // A building that cannot be made gives no ground to compare: every layer's ground failed,
    // never none.
    const GroundPolygons& built = map->Polygons();
    if (!built.Built)
        return std::vector<GroundShape>(recognised.Inner->size(), GroundShape::FailedShape());
    const std::vector<int>& primary = built.Primary;
    const int count = static_cast<int>(built.Outlines.size());
    out.resize(recognised.Inner->size());
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (size_t i = 0; i < primary.size() && i < out.size(); ++i) {
        const int j = primary[i];
        if (j < 0 || j >= count || taken[static_cast<size_t>(j)])
            continue;
        taken[static_cast<size_t>(j)] = true;
        out[i] = GroundShape::FromRings({built.Outlines[static_cast<size_t>(j)]});
    }
    return out;
}

namespace {

const std::vector<GroundShape>& CarrySteps::beforeGround()
{
    if (!beforeGround_)
        beforeGround_ = LayerGroundsOf(*before_.Lines, before_.Layers);
    return *beforeGround_;
}

const std::vector<GroundShape>& CarrySteps::nowGround()
{
    if (!nowGround_)
        nowGround_ = LayerGroundsOf(d_, now_);
    return *nowGround_;
}

// Each new layer the soil kept for its key.
void CarrySteps::ByKeys()
{
    for (size_t j = 0; j < layers_; ++j)
        if (const KeptLayerSoil* k = carryKept(memory_, keys_[j])) {
            way_[j] = CarryWay::Key;
            from_[j] = *k;
        }
}

bool CarrySteps::goesOn(size_t i) const
{
    if (i >= beforeKeys_.size() || beforeKeys_[i].Sides.empty())
        return false;
    return std::find(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(layers_), beforeKeys_[i])
           != keys_.begin() + static_cast<std::ptrdiff_t>(layers_);
}

// A new layer whose key no layer had: the soil of the earlier layer it shares the most ground
// with, else of the one just above its highest point.
void CarrySteps::takeByGround(size_t j)
{
    const std::vector<GroundShape>& was = beforeGround();
    const GroundShape mine = groundOf(nowGround(), j);
    const double floor = std::min(now_.Bottom, before_.Layers.Bottom);
    double best = kCarryNoArea;
    bool failed = mine.Failed();
    for (size_t i = 0; i < olds_ && i < was.size(); ++i) {
        const double a = mine.Intersection(was[i].Above(floor)).Area();
        if (std::isnan(a))
            failed = true;
        else if (a > best) {
            best = a;
            source_[j] = static_cast<int>(i);
        }
    }
    if (failed) {
        way_[j] = CarryWay::Failed;
        source_[j] = -1;
        return;
    }
    if (source_[j] >= 0) {
        way_[j] = CarryWay::Ground;
        shared_[j] = best;
        from_[j] = beforeSoil(static_cast<size_t>(source_[j]));
        return;
    }
    // Ground no earlier layer held (newly seen below the edge): the layer it lies under.
    const std::optional<ZahyouPoint> top = mine.Highest();
    for (size_t i = 0; top && i < olds_ && i < was.size(); ++i)
        if (was[i].Holds({top->X, top->Y + kLayerProbeStep})) {
            way_[j] = CarryWay::Below;
            source_[j] = static_cast<int>(i);
            from_[j] = beforeSoil(i);
            return;
        }
}

void CarrySteps::ByGround()
{
    for (size_t j = 0; j < layers_; ++j)
        if (way_[j] == CarryWay::None)
            takeByGround(j);
    markDivided();
}

// An earlier layer taken by ground by several new layers, or by a new layer while it goes on
// under its key, was divided: the new layer with its key, else the one sharing the most of it,
// goes on as it; the others are parts divided off.
void CarrySteps::markDivided()
{
    for (size_t j = 0; j < layers_; ++j) {
        if (way_[j] != CarryWay::Ground)
            continue;
        const auto i = static_cast<size_t>(source_[j]);
        bool other = goesOn(i);
        for (size_t k = 0; k < layers_ && !other; ++k)
            other = k != j && way_[k] == CarryWay::Ground && source_[k] == source_[j]
                    && (shared_[k] > shared_[j] || (shared_[k] == shared_[j] && k < j));
        if (other)
            way_[j] = CarryWay::Divided;
    }
}

// The strata table on the new layers (cleared as ClearStrataTable clears it).
void CarrySteps::Place(LayerRecognition& plan) const
{
    plan.Soil.fill(0);
    plan.Name.fill(QString());
    plan.Color.fill(0xFFFFFF);
    LayerCarry& out = plan.Carry;
    out.From.assign(layers_, -1);
    out.ByKey.assign(layers_, false);
    out.Shared = shared_;
    out.FromLast.assign(layers_, -1);
    for (size_t j = 0; j < layers_; ++j) {
        if (way_[j] != CarryWay::Key)
            out.FromLast[j] = source_[j];
        else
            for (size_t i = 0; i < olds_ && i < beforeKeys_.size(); ++i)
                if (beforeKeys_[i] == keys_[j]) {
                    out.FromLast[j] = static_cast<int>(i);
                    break;
                }
    }
    for (size_t j = 0; j < layers_; ++j) {
        if (way_[j] == CarryWay::None || way_[j] == CarryWay::Failed)
            continue;
        const KeptLayerSoil& from = from_[j];
        out.From[j] = from.Layer;
        out.ByKey[j] = way_[j] == CarryWay::Key;
        plan.Soil[j] = from.Soil;
        plan.Color[j] = from.Color;
        // A name that only says the soil takes the new number; a part divided off is named by
        // the program.
        const bool given = from.Soil > 0 && basZahyou::NameSaysSoil(from.Name, from.Soil);
        const bool divided = way_[j] == CarryWay::Divided || way_[j] == CarryWay::Below;
        if (divided && from.Soil > 0)
            plan.Name[j] = basZahyou::DefaultLayerName(static_cast<int>(j) + 1, from.Soil);
        else if (given)
            plan.Name[j] = basZahyou::FollowingLayerName(from.Name, from.Soil, static_cast<int>(j) + 1, from.Soil);
        else if (!divided)
            plan.Name[j] = from.Name;
    }
}

// An earlier layer a new layer goes on as by its ground lives on under the new key: its old key
// is forgotten, so that lines put back later give the layer its latest soil, not an older one.
void CarrySteps::Forget(LayerSoilMemory& m) const
{
    for (size_t j = 0; j < layers_; ++j) {
        if (way_[j] != CarryWay::Ground || static_cast<size_t>(source_[j]) >= beforeKeys_.size())
            continue;
        const LayerKey& old = beforeKeys_[static_cast<size_t>(source_[j])];
        if (!(old == keys_[j]))
            std::erase_if(m.Soils, [&old](const KeptLayerSoil& k) { return k.Key == old; });
    }
}

QString CarrySteps::sourceText(const KeptLayerSoil& s) const
{
    // The layer's number always; its name only where it says more than its soil (a typed name,
    // not the program's name under any number nor the soil's own name).
    QString t = QStringLiteral("以前の") + carryLayer(s.Layer);
    if (!s.Name.isEmpty() && !basZahyou::NameSaysSoil(s.Name, s.Soil))
        t += QStringLiteral("「") + s.Name + QStringLiteral("」");
    return t + QStringLiteral("（") + basZahyou::GetTisituName(s.Soil) + QStringLiteral("）");
}

const CarryInto& CarrySteps::intoOf(size_t i)
{
    if (into_.size() < olds_)
        into_.resize(olds_);
    if (into_[i])
        return *into_[i];
    const std::vector<GroundShape>& now = nowGround();
    const GroundShape seen = groundOf(beforeGround(), i).Above(before_.Layers.Bottom);
    CarryInto to;
    to.Shared = kCarryNoArea;
    to.Seen = seen.Area();
    to.Failed = seen.Failed();
    for (size_t j = 0; j < layers_; ++j) {
        const double a = groundOf(now, j).Intersection(seen).Area();
        to.Failed = to.Failed || std::isnan(a);
        if (a > to.Shared) {
            to.Shared = a;
            to.Layer = static_cast<int>(j);
        }
    }
    return *(into_[i] = to);
}

// An earlier layer that no new layer goes on as and whose ground went into a new layer became
// one with it: its kept soil stays for its key (lines put back untouched give it back), with the
// word the new layer was given, so that a word set on the new layer later is said of it too.
void CarrySteps::Join(LayerSoilMemory& m, const LayerRecognition& plan)
{
    for (size_t i = 0; i < olds_ && i < beforeKeys_.size(); ++i) {
        if (beforeKeys_[i].Sides.empty() || goesOn(i) || tookOn(i))
            continue;
        auto part = std::find_if(m.Soils.begin(), m.Soils.end(), [&](const KeptLayerSoil& k) { return k.Key == beforeKeys_[i]; });
        if (part == m.Soils.end())
            continue;
        const CarryInto& to = intoOf(i);
        if (to.Failed || to.Layer < 0)
            continue;
        const auto j = static_cast<size_t>(to.Layer);
        if (way_[j] == CarryWay::None || way_[j] == CarryWay::Failed || keys_[j].Sides.empty())
            continue;
        part->Within = {keys_[j], plan.Soil[j], plan.Name[j], plan.Color[j]};
    }
}

// The earlier layers whose key no new layer has and no new layer goes on as: where their ground
// went.
void CarrySteps::tellGone(QStringList& lines)
{
    for (size_t i = 0; i < olds_; ++i) {
        const KeptLayerSoil gone = beforeSoil(i);
        if (gone.Soil <= 0 || goesOn(i) || tookOn(i))
            continue;
        const CarryInto& to = intoOf(i);
        const int into = to.Layer;
        const double most = to.Shared;
        if (to.Failed) {
            lines << QStringLiteral("・") + sourceText(gone)
                         + QStringLiteral("の地盤を計算できなかったため、どの地層に含まれるか確認できませんでした。");
            continue;
        }
        if (into < 0) {
            lines << QStringLiteral("・") + sourceText(gone) + QStringLiteral("の地盤（") + carryArea(to.Seen)
                         + QStringLiteral("）は、どの地層にも含まれなくなりました。再び地層として認識されると、その地層の地質に戻ります。");
            continue;
        }
        const auto j = static_cast<size_t>(into);
        if (way_[j] == CarryWay::None || way_[j] == CarryWay::Failed)
            continue; // told as ground new to every layer
        const KeptLayerSoil& kept = from_[j];
        if (kept.Soil == gone.Soil && kept.Color == gone.Color)
            continue; // its ground keeps its soil
        lines << QStringLiteral("・") + sourceText(gone) + QStringLiteral("の地盤（") + carryArea(most) + QStringLiteral("）は")
                     + sourceText(kept) + QStringLiteral("と一つの地層になり、") + carryLayer(into)
                     + QStringLiteral("の地質は") + basZahyou::GetTisituName(kept.Soil) + QStringLiteral("です。");
    }
}

// An earlier layer a new layer goes on as by its ground.
bool CarrySteps::tookOn(size_t i) const
{
    for (size_t j = 0; j < layers_; ++j)
        if (way_[j] == CarryWay::Ground && source_[j] == static_cast<int>(i))
            return true;
    return false;
}

// What the engineer is told, when a layer had a soil: each new layer that did not keep its key,
// then the earlier layers that no new layer goes on as.
QString CarrySteps::Told()
{
    bool anySoil = false;
    for (size_t i = 0; i < olds_; ++i)
        anySoil = anySoil || d_.TisouTishitu[i] > 0;
    for (size_t j = 0; j < layers_; ++j)
        anySoil = anySoil || from_[j].Soil > 0;
    if (!anySoil)
        return {};
    QStringList lines;
    for (size_t j = 0; j < layers_; ++j) {
        if (way_[j] == CarryWay::Key || way_[j] == CarryWay::Ground)
            continue;
        const QString layer = QStringLiteral("・") + carryLayer(static_cast<int>(j));
        if (way_[j] == CarryWay::Failed) {
            lines << layer + QStringLiteral("は地盤を計算できなかったため、以前の地層と比べられませんでした。地質は未設定です。");
            continue;
        }
        const QString area = QStringLiteral("（") + carryArea(groundOf(nowGround(), j).Above(now_.Bottom).Area()) + QStringLiteral("）");
        if (way_[j] == CarryWay::None)
            lines << layer + area + QStringLiteral("は以前のどの地層の地盤も含まないため、地質は未設定です。");
        else if (from_[j].Soil > 0 && way_[j] == CarryWay::Divided)
            lines << layer + area + QStringLiteral("は") + sourceText(from_[j]) + QStringLiteral("の地盤から分かれた地層のため、同じ地質としました。");
        else if (from_[j].Soil > 0)
            lines << layer + area + QStringLiteral("は") + sourceText(from_[j]) + QStringLiteral("の地盤として測られていたため、同じ地質としました。");
    }
    bool anyGone = false;
    for (size_t i = 0; i < olds_; ++i)
        anyGone = anyGone || !goesOn(i);
    if (anyGone)
        tellGone(lines);
    if (lines.isEmpty())
        return {};
    return QStringLiteral("地層を認識し直し、各地層に以前その地盤にあった地層の地質・名称・色を引き継ぎました。\n"
                          "次の地層を確認し、地質タブで地質を設定してください。\n")
           + lines.join(QLatin1Char('\n'));
}

// The recognition at `bottom` (at `fallback` when it finds no layer), the lines carried on below
// the edges of the recognitions before as they are measured.
RecognisedLayers carryRecognitionAt(const Design& d, double bottom, double fallback)
{
    std::vector<double> earlier;
    if (d.Recognised.Recorded && std::isfinite(d.Recognised.Bottom)) {
        earlier.push_back(d.Recognised.Bottom);
        earlier.insert(earlier.end(), d.Recognised.Earlier.begin(), d.Recognised.Earlier.end());
    }
    RecognisedLayers now = RecognitionAt(d, bottom, nullptr, earlier);
    if (now.Inner && now.Inner->empty() && std::isfinite(fallback) && fallback != bottom)
        now = RecognitionAt(d, fallback, nullptr, earlier);
    return now;
}

// The layers of a recognition without earlier layers (the first, or the section was below the
// view's edge): the soil kept for a layer's key, else the soil of its number.
void carryByNumber(LayerRecognition& plan, const LayerSoilMemory& memory)
{
    const std::vector<LayerKey>& keys = *plan.Recognised.Keys;
    for (size_t j = 0; j < keys.size() && j < static_cast<size_t>(kStratumEntries); ++j)
        if (const KeptLayerSoil* k = carryKept(memory, keys[j])) {
            plan.Soil[j] = k->Soil;
            plan.Color[j] = k->Color;
            plan.Name[j] = k->Soil > 0 && basZahyou::NameSaysSoil(k->Name, k->Soil)
                               ? basZahyou::FollowingLayerName(k->Name, k->Soil, static_cast<int>(j) + 1, k->Soil)
                               : k->Name;
        }
}

} // namespace

LayerRecognition RecognitionOf(const Design& d, double bottom, double fallback)
{
    LayerRecognition plan;
    plan.Soil = d.TisouTishitu;
    plan.Name = d.TisouName;
    plan.Color = d.TisouColor;
    // The engineer's last word: the strata table under the keys of the layers it was given to.
    const std::optional<CarryBefore> before = carryBeforeOf(d);
    auto memory = std::make_shared<LayerSoilMemory>(d.Recognised.Memory ? *d.Recognised.Memory : LayerSoilMemory{});
    std::vector<LayerKey> beforeKeys;
    if (before) {
        beforeKeys = before->Layers.Keys ? *before->Layers.Keys : LayerKeysOf(*before->Lines, before->Layers, memory->LineIds);
        carryRemember(*memory, beforeKeys, d.TisouTishitu, d.TisouName, d.TisouColor);
        carryRememberLeft(*memory, beforeKeys, d.TisouLeft);
    }
    carryRetire(*memory, d);
    carryTakeWholeWord(*memory);

    plan.Recognised = carryRecognitionAt(d, bottom, fallback);
    RecognisedLayers& now = plan.Recognised;
    now.Memory = memory;
    // A recognition that finds no layer (the section below the edge) changes nothing of the
    // strata table: the recognition says why.
    if (!now.Inner || now.Inner->empty())
        return plan;
    now.Keys = std::make_shared<const std::vector<LayerKey>>(LayerKeysOf(d, now, memory->LineIds));
    if (!before) {
        carryByNumber(plan, *memory);
    } else {
        CarrySteps steps(d, *before, now, *memory, std::move(beforeKeys));
        steps.ByKeys();
        steps.ByGround();
        steps.Place(plan);
        plan.Carry.Message = steps.Told();
        steps.Forget(*memory);
        steps.Join(*memory, plan);
    }
    carryRemember(*memory, *now.Keys, plan.Soil, plan.Name, plan.Color);
    std::erase_if(memory->Left, [&m = *memory](const std::pair<LayerKey, LeftSoils>& l) {
        return !carryKept(m, l.first);
    });
    return plan;
}

} // namespace strata
