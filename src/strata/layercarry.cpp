#include "strata/layercarry.h"

#include "bridge/trelin.h"
#include "model/design.h"
#include "model/layernames.h"
#include "strata/bridgeclient.h"
#include "strata/groundmap.h"
#include "strata/layerkey.h"
#include "strata/layerlines.h"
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

// Keeps the strata table's soil, name and colour of each layer under its key, latest first, with
// where its ground lies.
void carryRemember(LayerSoilMemory& m, const std::vector<LayerKey>& keys, const std::array<int16_t, kStratumEntries>& soil,
                   const std::array<QString, kStratumEntries>& name, const std::array<int32_t, kStratumEntries>& color,
                   const std::vector<LayerPlace>& places)
{
    const size_t n = std::min<size_t>(keys.size(), kStratumEntries);
    for (size_t i = n; i-- > 0;) {
        if (keys[i].Sides.empty())
            continue;
        std::erase_if(m.Soils, [&](const KeptLayerSoil& k) { return k.Key == keys[i]; });
        const LayerPlace place = i < places.size() ? places[i] : LayerPlace{};
        m.Soils.insert(m.Soils.begin(), {keys[i], static_cast<int16_t>(i), soil[i], name[i], color[i], {}, place});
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

// The ring of the measuring polygon of each layer of a recognition (entry i: the polygon holding
// layer i + 1's inner point; empty for a layer whose point another layer's polygon holds first).
// None when the layers hold no point; failed when the building could not be made.
struct CarryRings {
    std::vector<std::vector<ZahyouPoint>> Rings;
    bool None = true;
    bool Failed = false;
    size_t Layers = 0;
};

CarryRings carryRingsOf(const Design& d, const RecognisedLayers& recognised)
{
    CarryRings out;
    if (!recognised.Inner || recognised.Inner->empty() || d.ZahyouCount[0] < 2)
        return out;
    const std::shared_ptr<const GroundMap> map = GroundMapOf(d, recognised);
    const double bottom = map->Parts.Bottom;
    if (!std::isfinite(bottom))
        return out;
    out.None = false;
    out.Layers = recognised.Inner->size();
    // A building that cannot be made gives no ground to compare: every layer's ground failed,
    // never none. The map builds the measuring polygons once for every reader.
    const GroundPolygons& built = map->Polygons();
    if (!built.Built) {
        out.Failed = true;
        return out;
    }
    const std::vector<int>& primary = built.Primary;
    const int count = static_cast<int>(built.Outlines.size());
    out.Rings.resize(recognised.Inner->size());
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (size_t i = 0; i < primary.size() && i < out.Rings.size(); ++i) {
        const int j = primary[i];
        if (j < 0 || j >= count || taken[static_cast<size_t>(j)])
            continue;
        taken[static_cast<size_t>(j)] = true;
        out.Rings[i] = built.Outlines[static_cast<size_t>(j)];
    }
    return out;
}

std::vector<GroundShape> carryGroundsOf(const CarryRings& r)
{
    if (r.None)
        return {};
    if (r.Failed)
        return std::vector<GroundShape>(r.Layers, GroundShape::FailedShape());
    std::vector<GroundShape> out(r.Rings.size());
    for (size_t i = 0; i < r.Rings.size(); ++i)
        if (!r.Rings[i].empty())
            out[i] = GroundShape::FromRings({r.Rings[i]});
    return out;
}

// The box around the part of `ring` at or above `edge` (the ground the engineer sees of it).
LayerPlace carryPlaceOf(const std::vector<ZahyouPoint>& ring, double edge)
{
    LayerPlace p;
    auto take = [&p](double x, double y) {
        if (!p.Known) {
            p = {true, x, x, y, y};
            return;
        }
        p.X0 = std::min(p.X0, x);
        p.X1 = std::max(p.X1, x);
        p.Y0 = std::min(p.Y0, y);
        p.Y1 = std::max(p.Y1, y);
    };
    for (size_t k = 0; k < ring.size(); ++k) {
        const ZahyouPoint& a = ring[k];
        const ZahyouPoint& b = ring[(k + 1) % ring.size()];
        if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
            continue;
        if (a.Y >= edge)
            take(a.X, a.Y);
        if ((a.Y < edge) != (b.Y < edge))
            take(a.X + (b.X - a.X) * (edge - a.Y) / (b.Y - a.Y), edge);
    }
    return p;
}

std::vector<LayerPlace> carryPlacesOf(const CarryRings& r, double edge)
{
    std::vector<LayerPlace> out(r.Layers);
    for (size_t i = 0; i < r.Rings.size() && i < out.size(); ++i)
        out[i] = carryPlaceOf(r.Rings[i], edge);
    return out;
}

// Places closer than this along X lie apart, m.
constexpr double kCarryPlaceApart = 1e-6;

// How far two places overlap along X and along Y (negative: apart by that much).
std::pair<double, double> carryOverlap(const LayerPlace& a, const LayerPlace& b)
{
    return {std::min(a.X1, b.X1) - std::max(a.X0, b.X0), std::min(a.Y1, b.Y1) - std::max(a.Y0, b.Y0)};
}

// Pieces of a layer with the same lines and sides are one layer to the engineer each: the new
// pieces (`keys`, `places`) go on as the pieces kept whose ground they lie on. Of the pieces with
// the same sides, each kept piece and each new piece are paired by how far their places overlap
// along the lines (then across them; the latest kept first), one to one; a kept piece without a
// place (none of its ground showed above its edge) pairs with the new piece of its number. The
// pieces an earlier version kept by their number alone are given places when its project opens
// (strata::PlaceEarlierKeptLayers), or not kept. Each kept piece then
// takes the number of its new piece, and every other kept piece a number no new piece has, so
// that a piece that appears (a dip of a line, a view, an outcrop) takes no kept piece's soil by
// its number, and a piece cut off keeps its own until it is seen again. The numbers of the
// earlier layers (`beforeKeys`), of the wholes the kept pieces went into and of what they left
// are renumbered alike.
void carryFollowPieces(LayerSoilMemory& m, const std::vector<LayerKey>& keys, const std::vector<LayerPlace>& places,
                       std::vector<LayerKey>& beforeKeys)
{
    std::vector<std::vector<LayerSide>> groups;
    auto addGroup = [&groups](const std::vector<LayerSide>& sides) {
        if (!sides.empty() && std::find(groups.begin(), groups.end(), sides) == groups.end())
            groups.push_back(sides);
    };
    for (const KeptLayerSoil& k : m.Soils)
        addGroup(k.Key.Sides);
    for (const std::vector<LayerSide>& sides : groups) {
        std::vector<size_t> pieces, kept;
        for (size_t j = 0; j < keys.size() && j < static_cast<size_t>(kStratumEntries); ++j)
            if (keys[j].Sides == sides)
                pieces.push_back(j);
        for (size_t e = 0; e < m.Soils.size(); ++e)
            if (m.Soils[e].Key.Sides == sides)
                kept.push_back(e);
        struct Pairing {
            bool ByPlace;
            double Along, Across;
            size_t Piece, Kept;
        };
        std::vector<Pairing> pairs;
        for (const size_t j : pieces)
            for (const size_t e : kept) {
                const LayerPlace here = j < places.size() ? places[j] : LayerPlace{};
                const LayerPlace& was = m.Soils[e].Place;
                if (here.Known && was.Known) {
                    const auto [along, across] = carryOverlap(here, was);
                    if (along > kCarryPlaceApart)
                        pairs.push_back({true, along, across, j, e});
                } else if (keys[j].Order == m.Soils[e].Key.Order) {
                    pairs.push_back({false, 0, 0, j, e});
                }
            }
        std::stable_sort(pairs.begin(), pairs.end(), [](const Pairing& a, const Pairing& b) {
            if (a.ByPlace != b.ByPlace)
                return a.ByPlace;
            if (a.Along != b.Along)
                return a.Along > b.Along;
            if (a.Across != b.Across)
                return a.Across > b.Across;
            return a.Kept < b.Kept;
        });
        std::vector<int> numberOf(m.Soils.size(), -1); // the new number of each kept piece
        std::vector<bool> pieceTaken(keys.size(), false);
        for (const Pairing& p : pairs)
            if (!pieceTaken[p.Piece] && numberOf[p.Kept] < 0) {
                pieceTaken[p.Piece] = true;
                numberOf[p.Kept] = keys[p.Piece].Order;
            }
        std::vector<int> used;
        for (const size_t j : pieces)
            used.push_back(keys[j].Order);
        auto free = [&used](int n) { return std::find(used.begin(), used.end(), n) == used.end(); };
        for (const size_t e : kept) {
            if (numberOf[e] >= 0)
                continue;
            int n = m.Soils[e].Key.Order;
            for (int c = 0; !free(n) && c < kStratumEntries; ++c)
                n = c;
            if (free(n)) {
                numberOf[e] = n;
                used.push_back(n);
            }
        }
        // Renumbered all at once: old number → new, -1 for a kept piece no number is left for.
        std::vector<std::pair<int16_t, int>> renumber;
        for (const size_t e : kept)
            renumber.emplace_back(m.Soils[e].Key.Order, numberOf[e]);
        auto newNumber = [&renumber](int16_t old) {
            for (const auto& [from, to] : renumber)
                if (from == old)
                    return to;
            return -1;
        };
        for (KeptLayerSoil& k : m.Soils) {
            if (k.Key.Sides == sides)
                k.Key.Order = static_cast<int16_t>(newNumber(k.Key.Order));
            if (k.Within.Key.Sides == sides) {
                const int to = newNumber(k.Within.Key.Order);
                if (to < 0)
                    k.Within = {};
                else
                    k.Within.Key.Order = static_cast<int16_t>(to);
            }
        }
        std::erase_if(m.Soils, [](const KeptLayerSoil& k) { return k.Key.Order < 0; });
        for (auto& [key, had] : m.Left)
            if (key.Sides == sides)
                key.Order = static_cast<int16_t>(newNumber(key.Order));
        std::erase_if(m.Left, [](const std::pair<LayerKey, LeftSoils>& l) { return l.first.Order < 0; });
        for (LayerKey& key : beforeKeys)
            if (key.Sides == sides) {
                const int to = newNumber(key.Order);
                if (to >= 0)
                    key.Order = static_cast<int16_t>(to);
            }
    }
}

// Whether the lines and sides of one layer are those of the other with lines more or fewer (a
// line typed inside it or beside it, or taken away).
bool carrySidesWithin(const std::vector<LayerSide>& a, const std::vector<LayerSide>& b)
{
    auto less = [](const LayerSide& x, const LayerSide& y) { return x.Line != y.Line ? x.Line < y.Line : x.Side < y.Side; };
    if (a.empty() || b.empty())
        return false;
    return std::includes(a.begin(), a.end(), b.begin(), b.end(), less)
           || std::includes(b.begin(), b.end(), a.begin(), a.end(), less);
}

// How a new layer came by its soil: by its key, by the ground it shares with an earlier layer, as
// a part divided off, by the layer it lies under, back as a layer a view cut off, or not at all.
enum class CarryWay { None, Key, Ground, Divided, Below, Back, Failed };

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
               std::vector<LayerKey> beforeKeys, const CarryRings& nowRings, const CarryRings* beforeRings)
        : d_(d), before_(before), now_(now), memory_(memory), beforeKeys_(std::move(beforeKeys)), keys_(*now.Keys),
          nowRings_(nowRings), beforeRings_(beforeRings)
    {
        layers_ = std::min<size_t>({now.Inner->size(), keys_.size(), kStratumEntries});
        olds_ = std::min<size_t>(before.Layers.Inner->size(), kStratumEntries);
        way_.assign(layers_, CarryWay::None);
        from_.assign(layers_, KeptLayerSoil{});
        shared_.assign(layers_, 0.0);
        source_.assign(layers_, -1);
        places_ = now.Places ? *now.Places : std::vector<LayerPlace>{};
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
        return {key, static_cast<int16_t>(i), d_.TisouTishitu[i], d_.TisouName[i], d_.TisouColor[i], {}, {}};
    }
    bool goesOn(size_t i) const; // an earlier layer whose key a new layer has
    void takeByGround(size_t j);
    void takeBack(size_t j);
    void takeBelow(size_t j);
    void markDivided();
    QString sourceText(const KeptLayerSoil& s) const;
    bool tookOn(size_t i) const;
    const CarryInto& intoOf(size_t i);
    void tellGone(QStringList& lines);
    void tellUnkept(QStringList& lines, const std::vector<KeptLayerSoil>& retired);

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
    const CarryRings& nowRings_;
    const CarryRings* beforeRings_;
    std::vector<LayerPlace> places_;
public:
    // Layers kept that a view had cut off and whose lines were deleted meanwhile.
    std::vector<KeptLayerSoil> Retired;
private:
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
    return carryGroundsOf(carryRingsOf(d, recognised));
}

std::vector<LayerPlace> LayerPlacesOf(const Design& d, const RecognisedLayers& recognised)
{
    return carryPlacesOf(carryRingsOf(d, recognised), recognised.Bottom);
}

namespace {

const std::vector<GroundShape>& CarrySteps::beforeGround()
{
    if (!beforeGround_)
        beforeGround_ = carryGroundsOf(beforeRings_ ? *beforeRings_ : carryRingsOf(*before_.Lines, before_.Layers));
    return *beforeGround_;
}

const std::vector<GroundShape>& CarrySteps::nowGround()
{
    if (!nowGround_)
        nowGround_ = carryGroundsOf(nowRings_);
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
    }
}

// A new layer on ground no earlier layer held, where a layer kept lay that a view cut off (its
// ground in no layer of the last recognition, promised its soil when seen again) and whose lines
// are the layer's, or those with a line more or fewer (typed inside it or beside it while it was
// not seen): that layer seen again. The first new layer on it goes on as it (unless one has its
// key); a further one (the kept layer divided by a line typed meanwhile, or carried on below the
// edge of the view that cut it off) is a part divided off from it.
void CarrySteps::takeBack(size_t j)
{
    const LayerPlace here = j < places_.size() ? places_[j] : LayerPlace{};
    if (!here.Known || keys_[j].Sides.empty())
        return;
    const KeptLayerSoil* best = nullptr;
    std::pair<double, double> most{0, 0};
    for (const KeptLayerSoil& k : memory_.Soils) {
        if (!k.Place.Known || !k.Within.Key.Sides.empty() || !carrySidesWithin(k.Key.Sides, keys_[j].Sides))
            continue;
        if (std::find(beforeKeys_.begin(), beforeKeys_.end(), k.Key) != beforeKeys_.end())
            continue; // seen in the last recognition: its ground is compared as such
        bool otherwise = false; // kept for a layer that goes on as it otherwise than by its key
        for (size_t n = 0; n < layers_; ++n)
            otherwise = otherwise || (n != j && keys_[n] == k.Key && way_[n] != CarryWay::Key);
        if (otherwise)
            continue;
        const std::pair<double, double> o = carryOverlap(here, k.Place);
        if (o.first <= kCarryPlaceApart || o.second <= kCarryPlaceApart)
            continue;
        if (!best || o > most) {
            most = o;
            best = &k;
        }
    }
    if (!best)
        return;
    // Seen again already: by its key (a piece of it with its lines as they were), or by an
    // earlier new layer on it.
    bool taken = false;
    for (size_t k = 0; k < layers_; ++k)
        taken = taken || (k != j && way_[k] == CarryWay::Key && keys_[k] == best->Key)
                || (k < j && (way_[k] == CarryWay::Back || way_[k] == CarryWay::Divided) && source_[k] < 0
                    && from_[k].Key == best->Key);
    way_[j] = taken ? CarryWay::Divided : CarryWay::Back;
    from_[j] = *best;
}

// Ground no earlier layer held (newly seen below the edge): the layer it lies under as it was
// measured; else (ground under a layer seen again) the new layer above it that kept its soil.
void CarrySteps::takeBelow(size_t j)
{
    const std::vector<GroundShape>& was = beforeGround();
    const std::optional<ZahyouPoint> top = groundOf(nowGround(), j).Highest();
    if (!top)
        return;
    const ZahyouPoint above{top->X, top->Y + kLayerProbeStep};
    for (size_t i = 0; i < olds_ && i < was.size(); ++i)
        if (was[i].Holds(above)) {
            way_[j] = CarryWay::Below;
            source_[j] = static_cast<int>(i);
            from_[j] = beforeSoil(i);
            return;
        }
    for (size_t k = 0; k < layers_; ++k)
        if (k != j && (way_[k] == CarryWay::Key || way_[k] == CarryWay::Back) && groundOf(nowGround(), k).Holds(above)) {
            way_[j] = CarryWay::Divided;
            from_[j] = from_[k];
            return;
        }
}

void CarrySteps::ByGround()
{
    for (size_t j = 0; j < layers_; ++j)
        if (way_[j] == CarryWay::None)
            takeByGround(j);
    for (size_t j = 0; j < layers_; ++j)
        if (way_[j] == CarryWay::None)
            takeBack(j);
    for (size_t j = 0; j < layers_; ++j)
        if (way_[j] == CarryWay::None)
            takeBelow(j);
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
        out.ByKey[j] = way_[j] == CarryWay::Key || way_[j] == CarryWay::Back;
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
        // A layer seen again under lines of another key lives on under the new one.
        if (way_[j] == CarryWay::Back && !(from_[j].Key == keys_[j])) {
            const LayerKey& old = from_[j].Key;
            std::erase_if(m.Soils, [&old](const KeptLayerSoil& k) { return k.Key == old; });
            continue;
        }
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

// A layer a view cut off (kept, promised its soil when seen again) that cannot come back: a line
// bounding it was deleted meanwhile, or its ground is seen again but no new layer goes on as it
// (its lines changed otherwise than by a line more or fewer), a new layer holding it in another
// soil. The engineer is told which, so that the promise is kept or withdrawn aloud.
void CarrySteps::tellUnkept(QStringList& lines, const std::vector<KeptLayerSoil>& retired)
{
    auto promised = [this](const KeptLayerSoil& k) {
        return k.Place.Known && k.Within.Key.Sides.empty() && k.Soil > 0
               && std::find(beforeKeys_.begin(), beforeKeys_.end(), k.Key) == beforeKeys_.end();
    };
    for (const KeptLayerSoil& k : retired)
        if (promised(k))
            lines << QStringLiteral("・表示範囲の下に隠れていた") + sourceText(k)
                         + QStringLiteral("は、その境界の地層線が削除されたため、再び認識されても地質は戻りません。");
    for (const KeptLayerSoil& k : memory_.Soils) {
        if (!promised(k) || k.Place.Y1 <= now_.Bottom + kCarryPlaceApart)
            continue;
        bool kept = false;
        for (size_t j = 0; j < layers_ && !kept; ++j)
            kept = keys_[j] == k.Key || ((way_[j] == CarryWay::Back || way_[j] == CarryWay::Divided) && from_[j].Key == k.Key);
        if (kept)
            continue;
        // The new layer of another soil, not by its own key, that overlaps its place the most.
        int into = -1;
        double most = 0;
        for (size_t j = 0; j < layers_ && j < places_.size(); ++j) {
            if (way_[j] == CarryWay::Key || way_[j] == CarryWay::Back || !places_[j].Known)
                continue;
            const auto [along, across] = carryOverlap(places_[j], k.Place);
            const int16_t soil = way_[j] == CarryWay::None || way_[j] == CarryWay::Failed ? int16_t(0) : from_[j].Soil;
            if (along > kCarryPlaceApart && across > kCarryPlaceApart && soil != k.Soil && along * across > most) {
                most = along * across;
                into = static_cast<int>(j);
            }
        }
        if (into >= 0)
            lines << QStringLiteral("・表示範囲の下に隠れていた") + sourceText(k)
                         + QStringLiteral("は、その間に地層線が変わったため同じ地層として認識できず、地質を戻せませんでした。")
                         + carryLayer(into) + QStringLiteral("の地質を確認してください。");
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
        if (way_[j] == CarryWay::Key || way_[j] == CarryWay::Ground || way_[j] == CarryWay::Back)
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
    tellUnkept(lines, Retired);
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
    std::optional<CarryRings> beforeRings;
    if (before) {
        beforeKeys = before->Layers.Keys ? *before->Layers.Keys : LayerKeysOf(*before->Lines, before->Layers, memory->LineIds);
        std::vector<LayerPlace> beforePlaces;
        if (before->Layers.Places) {
            beforePlaces = *before->Layers.Places;
        } else {
            beforeRings = carryRingsOf(*before->Lines, before->Layers);
            beforePlaces = carryPlacesOf(*beforeRings, before->Layers.Bottom);
        }
        carryRemember(*memory, beforeKeys, d.TisouTishitu, d.TisouName, d.TisouColor, beforePlaces);
        carryRememberLeft(*memory, beforeKeys, d.TisouLeft);
    }
    const std::vector<KeptLayerSoil> keptBefore = memory->Soils;
    carryRetire(*memory, d);
    std::vector<KeptLayerSoil> retired;
    for (const KeptLayerSoil& k : keptBefore)
        if (std::find(memory->Soils.begin(), memory->Soils.end(), k) == memory->Soils.end())
            retired.push_back(k);
    carryTakeWholeWord(*memory);
    memory->Reaching = EndsReach(d);

    plan.Recognised = carryRecognitionAt(d, bottom, fallback);
    RecognisedLayers& now = plan.Recognised;
    now.Memory = memory;
    // A recognition that finds no layer (the section below the edge) changes nothing of the
    // strata table: the recognition says why.
    if (!now.Inner || now.Inner->empty())
        return plan;
    now.Keys = std::make_shared<const std::vector<LayerKey>>(LayerKeysOf(d, now, memory->LineIds));
    const CarryRings nowRings = carryRingsOf(d, now);
    now.Places = std::make_shared<const std::vector<LayerPlace>>(carryPlacesOf(nowRings, now.Bottom));
    carryFollowPieces(*memory, *now.Keys, *now.Places, beforeKeys);
    if (!before) {
        carryByNumber(plan, *memory);
    } else {
        CarrySteps steps(d, *before, now, *memory, std::move(beforeKeys), nowRings, beforeRings ? &*beforeRings : nullptr);
        steps.Retired = std::move(retired);
        steps.ByKeys();
        steps.ByGround();
        steps.Place(plan);
        plan.Carry.Message = steps.Told();
        steps.Forget(*memory);
        steps.Join(*memory, plan);
    }
    carryRemember(*memory, *now.Keys, plan.Soil, plan.Name, plan.Color, *now.Places);
    std::erase_if(memory->Left, [&m = *memory](const std::pair<LayerKey, LeftSoils>& l) {
        return !carryKept(m, l.first);
    });
    return plan;
}

} // namespace strata
