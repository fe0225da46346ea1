#include "strata/layerkey.h"

#include "model/design.h"
#include "strata/bridgeclient.h"
#include "strata/groundmap.h"
#include "strata/layerlines.h"
#include "strata/stratabottom.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace strata {

namespace {

// How far a ring's vertex may lie from the typed segment it runs along, m (the library nodes on a
// grid of a micrometre).
constexpr double kKeyAlong = 1e-4;
// Edges shorter than this name no line, m.
constexpr double kKeyShortest = 1e-6;

struct KeySegment {
    ZahyouPoint A, B;
    int32_t Id = 0;
};

// The typed segments, found by the column of the section they lie over.
class KeySegmentIndex {
public:
    KeySegmentIndex(const std::vector<std::vector<ZahyouPoint>>& lines, const std::vector<int32_t>& ids)
    {
        for (size_t k = 0; k < lines.size() && k < ids.size(); ++k)
            for (size_t i = 0; i + 1 < lines[k].size(); ++i) {
                const ZahyouPoint& a = lines[k][i];
                const ZahyouPoint& b = lines[k][i + 1];
                if (std::isfinite(a.X) && std::isfinite(a.Y) && std::isfinite(b.X) && std::isfinite(b.Y) && !(a == b))
                    segments_.push_back({a, b, ids[k]});
            }
        if (segments_.empty())
            return;
        xmin_ = segments_.front().A.X;
        double xmax = xmin_;
        for (const KeySegment& s : segments_) {
            xmin_ = std::min({xmin_, s.A.X, s.B.X});
            xmax = std::max({xmax, s.A.X, s.B.X});
        }
        const size_t columns = std::max<size_t>(1, segments_.size() / 2);
        width_ = std::max((xmax - xmin_) / static_cast<double>(columns), 1e-3);
        cells_.resize(columns + 1);
        for (size_t s = 0; s < segments_.size(); ++s) {
            const double lo = std::min(segments_[s].A.X, segments_[s].B.X) - kKeyAlong;
            const double hi = std::max(segments_[s].A.X, segments_[s].B.X) + kKeyAlong;
            for (size_t c = cell(lo); c <= cell(hi); ++c)
                cells_[c].push_back(static_cast<uint32_t>(s));
        }
    }

    // The side of every typed line the edge p–q runs along (the interior on the edge's left when
    // `ccw`, else on its right) into `out`.
    void sidesOf(const ZahyouPoint& p, const ZahyouPoint& q, bool ccw, std::vector<LayerSide>& out) const
    {
        if (segments_.empty() || std::hypot(q.X - p.X, q.Y - p.Y) < kKeyShortest)
            return;
        for (const uint32_t s : cells_[cell((p.X + q.X) / 2)]) {
            const KeySegment& g = segments_[s];
            if (SegmentDistance(p, g.A, g.B) > kKeyAlong || SegmentDistance(q, g.A, g.B) > kKeyAlong)
                continue;
            const double along = (q.X - p.X) * (g.B.X - g.A.X) + (q.Y - p.Y) * (g.B.Y - g.A.Y);
            if (along == 0)
                continue;
            out.push_back({g.Id, static_cast<int16_t>((along > 0) == ccw ? 1 : -1)});
        }
    }

private:
    size_t cell(double x) const
    {
        const double c = std::floor((x - xmin_) / width_);
        if (!(c > 0))
            return 0;
        return std::min(static_cast<size_t>(c), cells_.size() - 1);
    }

    std::vector<KeySegment> segments_;
    std::vector<std::vector<uint32_t>> cells_;
    double xmin_ = 0, width_ = 1;
};

std::vector<LayerSide> keySidesOf(const std::vector<ZahyouPoint>& ring, const KeySegmentIndex& index)
{
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ZahyouPoint& a = ring[i];
        const ZahyouPoint& b = ring[(i + 1) % ring.size()];
        twice += a.X * b.Y - b.X * a.Y;
    }
    std::vector<LayerSide> sides;
    for (size_t i = 0; i < ring.size() && ring.size() >= 3; ++i)
        index.sidesOf(ring[i], ring[(i + 1) % ring.size()], twice > 0, sides);
    std::sort(sides.begin(), sides.end(), [](const LayerSide& a, const LayerSide& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Side < b.Side;
    });
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    return sides;
}

} // namespace

std::vector<LayerSide> RingSides(const std::vector<ZahyouPoint>& ring, const std::vector<std::vector<ZahyouPoint>>& lines,
                                 const std::vector<int32_t>& ids)
{
    return keySidesOf(ring, KeySegmentIndex(lines, ids));
}

double LayerKeyBottom(const Design& d, double edge)
{
    double lowest = edge;
    for (int line = 0; line < kLayerLineSlots; ++line) {
        if (line == 1 || line == 2)
            continue;
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        for (int i = 0; i < n; ++i)
            if (std::isfinite(d.ZahyouXY.at(line, i).Y))
                lowest = std::min(lowest, d.ZahyouXY.at(line, i).Y);
    }
    return lowest - 1.0;
}

namespace {

// The lines as the library takes them (LayerLines: the ground line and every strata line of two
// points or more, the ends reaching the lines they were typed onto), with the identity of each.
struct KeyLines {
    std::vector<std::vector<ZahyouPoint>> Points;
    std::vector<int32_t> Ids;
};
KeyLines keyBuildingLines(const Design& d, const std::array<int32_t, kLayerLineSlots>& lineIds)
{
    KeyLines out;
    const std::vector<std::vector<ZahyouPoint>> lines = LayerLines(d);
    for (int line = 0; line < kLayerLineSlots; ++line) {
        if (line == 1 || line == 2)
            continue;
        if (line != 0 && lines[static_cast<size_t>(line)].empty())
            continue;
        out.Points.push_back(lines[static_cast<size_t>(line)]);
        out.Ids.push_back(lineIds[static_cast<size_t>(line)]);
    }
    return out;
}

// A face of the map of the keys: the sides of its ring, and its leftmost point (the
// highest of those), which orders faces of the same sides left to right.
struct KeyFace {
    std::vector<LayerSide> Sides;
    std::pair<double, double> Left{HUGE_VAL, HUGE_VAL};
};

// Every face of the map, so that faces of the same sides are ordered among all of them, not
// only among those a view shows: a piece cut off by a high view takes no other piece's place.
std::vector<KeyFace> keyFaces(const GroundPolygons& map, int count, const KeySegmentIndex& index)
{
    std::vector<KeyFace> faces(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        const std::vector<ZahyouPoint>& ring = map.Outlines[static_cast<size_t>(j)];
        KeyFace& f = faces[static_cast<size_t>(j)];
        for (const ZahyouPoint& p : ring)
            f.Left = std::min(f.Left, std::pair(p.X, -p.Y));
        f.Sides = keySidesOf(ring, index);
    }
    return faces;
}

// The key of the face holding each layer's inner point. Layers with the same sides are numbered
// left to right over every face of those sides (a face not in the view keeps its place); the
// layers of one face (a face the view's edge cuts in two) take the places after it, left to right
// by their inner points.
std::vector<LayerKey> keyFacesHolding(const GroundPolygons& map, int count, const std::vector<ZahyouPoint>& inner,
                                      const KeySegmentIndex& index)
{
    const std::vector<KeyFace> faces = keyFaces(map, count, index);
    std::vector<int> faceOf(inner.size(), -1);
    for (size_t i = 0; i < inner.size(); ++i)
        if (std::isfinite(inner[i].X) && std::isfinite(inner[i].Y))
            if (const int j = map.Find(inner[i].X, inner[i].Y); j >= 0 && j < count)
                faceOf[i] = j;
    // Before face a in the order of faces of the same sides: its leftmost point, then its number.
    auto before = [&faces](int a, int b) {
        return faces[static_cast<size_t>(a)].Left != faces[static_cast<size_t>(b)].Left
                   ? faces[static_cast<size_t>(a)].Left < faces[static_cast<size_t>(b)].Left
                   : a < b;
    };
    auto along = [&inner](size_t i) { return std::pair(inner[i].X, -inner[i].Y); };
    std::vector<LayerKey> keys(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        const int j = faceOf[i];
        if (j < 0)
            continue;
        const std::vector<LayerSide>& sides = faces[static_cast<size_t>(j)].Sides;
        keys[i].Sides = sides;
        int order = 0;
        for (int k = 0; k < count; ++k)
            if (k != j && faces[static_cast<size_t>(k)].Sides == sides && before(k, j))
                ++order;
        // The further layers of the faces before it, and those of its own face left of it.
        for (size_t o = 0; o < inner.size(); ++o) {
            const int k = faceOf[o];
            if (o == i || k < 0 || faces[static_cast<size_t>(k)].Sides != sides)
                continue;
            if (k == j ? along(o) < along(i) || (along(o) == along(i) && o < i) : before(k, j)) {
                bool first = true; // the first layer of a face before it is counted with the face
                for (size_t q = 0; q < inner.size() && k != j; ++q)
                    if (faceOf[q] == k && (along(q) < along(o) || (along(q) == along(o) && q < o)))
                        first = false;
                order += k == j || !first ? 1 : 0;
            }
        }
        keys[i].Order = static_cast<int16_t>(std::min(order, kStratumEntries - 1));
    }
    return keys;
}

} // namespace

std::vector<LayerKey> LayerKeysOf(const Design& d, const RecognisedLayers& recognised,
                                  const std::array<int32_t, kLayerLineSlots>& lineIds)
{
    if (!recognised.Inner || recognised.Inner->empty() || d.ZahyouCount[0] < 2 || !std::isfinite(recognised.Bottom))
        return {};
    const KeyLines built = keyBuildingLines(d, lineIds);
    const KeySegmentIndex index(built.Points, built.Ids);
    // The map of the recognition closed at the keys' bottom: its building there, shared with every
    // reader of that bottom.
    const std::shared_ptr<const GroundPolygons> faces =
        GroundMapOf(d, recognised)->PolygonsAt(LayerKeyBottom(d, recognised.Bottom));
    const int count = static_cast<int>(faces->Outlines.size());
    if (!faces->Built || count <= 0)
        return {};
    return keyFacesHolding(*faces, count, *recognised.Inner, index);
}

} // namespace strata
