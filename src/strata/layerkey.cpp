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
    std::vector<ZahyouPoint> Ring;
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
        f.Ring = ring;
    }
    return faces;
}

// The face of the map's building holding each point (-1 none).
std::vector<int> keyFaceOf(const GroundPolygons& map, int count, const std::vector<ZahyouPoint>& inner)
{
    std::vector<int> faceOf(inner.size(), -1);
    for (size_t i = 0; i < inner.size(); ++i)
        if (std::isfinite(inner[i].X) && std::isfinite(inner[i].Y))
            if (const int j = map.Find(inner[i].X, inner[i].Y); j >= 0 && j < count)
                faceOf[i] = j;
    return faceOf;
}

// The numbering of the layers and faces of the same sides: over every face of those sides left
// to right (a face not in the view keeps its place); the layers of one face (a face the view's
// edge cuts in two) take the places after it, left to right by their inner points.
class KeyNumbering {
public:
    KeyNumbering(const std::vector<KeyFace>& faces, const std::vector<ZahyouPoint>& inner, std::vector<int> faceOf)
        : faces_(faces), inner_(inner), faceOf_(std::move(faceOf))
    {
    }

    // The number of layer i (in face faceOf[i]).
    int layer(size_t i) const
    {
        const int j = faceOf_[i];
        int order = facesBefore(j);
        for (size_t o = 0; o < inner_.size(); ++o) {
            const int k = faceOf_[o];
            if (o == i || k < 0 || faces_[static_cast<size_t>(k)].Sides != faces_[static_cast<size_t>(j)].Sides)
                continue;
            if (k == j ? along(o) < along(i) || (along(o) == along(i) && o < i) : before(k, j))
                order += k == j || !firstOfFace(o) ? 1 : 0;
        }
        return order;
    }

    // The number of face j, which holds no layer: after the faces of the same sides before it and
    // the further layers of those faces.
    int face(int j) const
    {
        int order = facesBefore(j);
        for (size_t o = 0; o < inner_.size(); ++o) {
            const int k = faceOf_[o];
            if (k >= 0 && k != j && faces_[static_cast<size_t>(k)].Sides == faces_[static_cast<size_t>(j)].Sides
                && before(k, j) && !firstOfFace(o))
                ++order;
        }
        return order;
    }

private:
    // Before face a in the order of faces of the same sides: its leftmost point, then its number.
    bool before(int a, int b) const
    {
        return faces_[static_cast<size_t>(a)].Left != faces_[static_cast<size_t>(b)].Left
                   ? faces_[static_cast<size_t>(a)].Left < faces_[static_cast<size_t>(b)].Left
                   : a < b;
    }
    std::pair<double, double> along(size_t i) const { return std::pair(inner_[i].X, -inner_[i].Y); }
    int facesBefore(int j) const
    {
        int order = 0;
        for (int k = 0; k < static_cast<int>(faces_.size()); ++k)
            if (k != j && faces_[static_cast<size_t>(k)].Sides == faces_[static_cast<size_t>(j)].Sides && before(k, j))
                ++order;
        return order;
    }
    // The first layer of its face is counted with the face.
    bool firstOfFace(size_t o) const
    {
        for (size_t q = 0; q < inner_.size(); ++q)
            if (q != o && faceOf_[q] == faceOf_[o] && (along(q) < along(o) || (along(q) == along(o) && q < o)))
                return false;
        return true;
    }

    const std::vector<KeyFace>& faces_;
    const std::vector<ZahyouPoint>& inner_;
    std::vector<int> faceOf_;
};

// The faces of the key map of a recognition (closed at LayerKeyBottom, the map's building there,
// shared with every reader of that bottom) and the face holding each layer's inner point; none
// when the map builds no face.
struct KeyMapFaces {
    std::vector<KeyFace> Faces;
    std::vector<int> FaceOf;
};
std::optional<KeyMapFaces> keyMapFaces(const Design& d, const RecognisedLayers& recognised,
                                       const std::array<int32_t, kLayerLineSlots>& lineIds)
{
    const KeyLines built = keyBuildingLines(d, lineIds);
    const KeySegmentIndex index(built.Points, built.Ids);
    const std::shared_ptr<const GroundPolygons> keyMap =
        GroundMapOf(d, recognised)->PolygonsAt(LayerKeyBottom(d, recognised.Bottom));
    const int count = static_cast<int>(keyMap->Outlines.size());
    if (!keyMap->Built || count <= 0)
        return std::nullopt;
    return KeyMapFaces{keyFaces(*keyMap, count, index), keyFaceOf(*keyMap, count, *recognised.Inner)};
}

} // namespace

std::vector<LayerKey> LayerKeysOf(const Design& d, const RecognisedLayers& recognised,
                                  const std::array<int32_t, kLayerLineSlots>& lineIds)
{
    if (!recognised.Inner || recognised.Inner->empty() || d.ZahyouCount[0] < 2 || !std::isfinite(recognised.Bottom))
        return {};
    const std::optional<KeyMapFaces> map = keyMapFaces(d, recognised, lineIds);
    if (!map)
        return {};
    const std::vector<ZahyouPoint>& inner = *recognised.Inner;
    const KeyNumbering numbering(map->Faces, inner, map->FaceOf);
    std::vector<LayerKey> keys(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        const int j = map->FaceOf[i];
        if (j < 0)
            continue;
        keys[i].Sides = map->Faces[static_cast<size_t>(j)].Sides;
        keys[i].Order = static_cast<int16_t>(std::min(numbering.layer(i), kStratumEntries - 1));
    }
    return keys;
}

std::vector<KeyedFace> FacesWithoutLayers(const Design& d, const RecognisedLayers& recognised,
                                          const std::array<int32_t, kLayerLineSlots>& lineIds)
{
    if (!recognised.Inner || d.ZahyouCount[0] < 2 || !std::isfinite(recognised.Bottom))
        return {};
    const std::optional<KeyMapFaces> map = keyMapFaces(d, recognised, lineIds);
    if (!map)
        return {};
    const std::vector<KeyFace>& faces = map->Faces;
    const std::vector<int>& faceOf = map->FaceOf;
    const KeyNumbering numbering(faces, *recognised.Inner, faceOf);
    std::vector<KeyedFace> out;
    for (int j = 0; j < static_cast<int>(faces.size()); ++j) {
        const KeyFace& f = faces[static_cast<size_t>(j)];
        if (f.Sides.empty() || std::find(faceOf.begin(), faceOf.end(), j) != faceOf.end())
            continue;
        out.push_back({{f.Sides, static_cast<int16_t>(std::min(numbering.face(j), kStratumEntries - 1))}, f.Ring});
    }
    return out;
}

} // namespace strata
