/*
 * Gives each recognised layer a key that describes it by the typed lines around it: which lines
 * bound its polygon, and on which side of each. LayerKeysOf gathers the lines with their ids,
 * indexes their segments by column, and has the library close the polygons below the whole
 * section. The polygon holding a layer's inner point is then read back, and each of its edges is
 * matched to the typed segments it runs along. Layers that end up with equal sides are told apart
 * by a number counted from left to right.
 */
#include "links/layerkey.h"

#include "bridge/trelin.h"
#include "links/layerlines.h"
#include "links/stratabottom.h"
#include "links/trelinlibrary.h"
#include "model/design.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace links {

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

// Projects p onto the segment and clamps to its ends, so a point beyond an end is measured to that
// end: p (5, 2) against (0, 0)–(4, 0) gives t = 1.25, clamped to 1, and a distance of about 2.24.
// A segment without length is measured as the point a.
double keySegmentDistance(const ZahyouPoint& p, const ZahyouPoint& a, const ZahyouPoint& b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
}

// The typed segments, found by the column of the section they lie over.
class KeySegmentIndex {
public:
    KeySegmentIndex(const std::vector<std::vector<ZahyouPoint>>& lines, const std::vector<int32_t>& ids)
    {
        // Lines and ids are matched by position; a line beyond the end of `ids` is left out.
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
        // About two segments a column. Ten segments over 50 m give 5 columns of 10 m, and a sixth
        // cell for x = xmax, where the floor gives 5. The least width keeps the division in cell()
        // defined when all segments stand on one vertical.
        const size_t columns = std::max<size_t>(1, segments_.size() / 2);
        width_ = std::max((xmax - xmin_) / static_cast<double>(columns), 1e-3);
        cells_.resize(columns + 1);
        for (size_t s = 0; s < segments_.size(); ++s) {
            // Widened by the tolerance so that an edge lying slightly beside a steep segment still
            // finds it in its own column.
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
        // One column is enough: when both ends of the edge are within the tolerance of a segment,
        // so is its midpoint, and the segment is entered in every column of its widened range.
        for (const uint32_t s : cells_[cell((p.X + q.X) / 2)]) {
            const KeySegment& g = segments_[s];
            if (keySegmentDistance(p, g.A, g.B) > kKeyAlong || keySegmentDistance(q, g.A, g.B) > kKeyAlong)
                continue;
            // The sign tells whether the edge runs with the typed direction. For a line typed from
            // (0, 0) to (10, 0), a counterclockwise polygon above runs with it and gets 1; one
            // below runs against it and gets -1.
            const double along = (q.X - p.X) * (g.B.X - g.A.X) + (q.Y - p.Y) * (g.B.Y - g.A.Y);
            if (along == 0)
                continue;
            out.push_back({g.Id, static_cast<int16_t>((along > 0) == ccw ? 1 : -1)});
        }
    }

private:
    // Clamps to the first and last column; the negated test also sends NaN to column 0. Needs
    // cells_ filled, which is why sidesOf returns early without segments.
    size_t cell(double x) const
    {
        const double c = std::floor((x - xmin_) / width_);
        if (!(c > 0))
            return 0;
        return std::min(static_cast<size_t>(c), cells_.size() - 1);
    }

    std::vector<KeySegment> segments_;
    // Per column, indices into segments_; a long segment stands in several columns.
    std::vector<std::vector<uint32_t>> cells_;
    double xmin_ = 0, width_ = 1;
};

std::vector<LayerSide> keySidesOf(const std::vector<ZahyouPoint>& ring, const KeySegmentIndex& index)
{
    // Twice the signed area, positive for a counterclockwise ring; the library's ring may thus run
    // either way round.
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ZahyouPoint& a = ring[i];
        const ZahyouPoint& b = ring[(i + 1) % ring.size()];
        twice += a.X * b.Y - b.X * a.Y;
    }
    std::vector<LayerSide> sides;
    for (size_t i = 0; i < ring.size() && ring.size() >= 3; ++i)
        index.sidesOf(ring[i], ring[(i + 1) % ring.size()], twice > 0, sides);
    // Sorted and without duplicates, the sides compare equal whatever vertex the ring starts at
    // and however many edges a line is split into. A line with the polygon on both sides keeps two
    // entries.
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

// One metre below the lowest finite point or the edge, whichever is lower: edge -10 and lowest
// point -12.5 give -13.5.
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
    // Parallel vectors: Ids[k] belongs to Points[k], as KeySegmentIndex expects.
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

// The sides of the face of the library's last building (`count` faces) that holds each point.
std::vector<LayerKey> keyFacesHolding(TrelInLibrary& lib, int count, const std::vector<ZahyouPoint>& inner,
                                      const KeySegmentIndex& index)
{
    // Each face is read once, at the first point found in it; the optional tells a face not yet
    // read from one without sides. Points outside every face leave their key's sides empty.
    std::vector<std::optional<std::vector<LayerSide>>> faces(static_cast<size_t>(count));
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    std::vector<LayerKey> keys(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        if (!std::isfinite(inner[i].X) || !std::isfinite(inner[i].Y))
            continue;
        const int j = lib.FindPolygon(inner[i].X, inner[i].Y);
        if (j < 0 || j >= count)
            continue;
        std::optional<std::vector<LayerSide>>& face = faces[static_cast<size_t>(j)];
        if (!face) {
            int style = 0;
            const int m = std::min(lib.GetCoordinats(TrelShapeStratumPolygon, j, x.data(), y.data(), &style), kTrelPolyPoints);
            std::vector<ZahyouPoint> ring;
            for (int k = 0; k < m; ++k)
                ring.push_back({x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]});
            face = keySidesOf(ring, index);
        }
        keys[i].Sides = *face;
    }
    return keys;
}

// Layers with the same sides: numbered left to right by their inner points.
void keyOrder(std::vector<LayerKey>& keys, const std::vector<ZahyouPoint>& inner)
{
    std::vector<size_t> order(inner.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto along = [&](size_t i) {
        // From left to right, the higher point first at equal X. Points that are no number go
        // last, since NaN would break the ordering the sort relies on.
        return std::isfinite(inner[i].X) && std::isfinite(inner[i].Y) ? std::pair(inner[i].X, -inner[i].Y)
                                                                       : std::pair(HUGE_VAL, HUGE_VAL);
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return along(a) < along(b); });
    for (size_t a = 0; a < order.size(); ++a) {
        // Counts the equal keys already passed: three layers with the same sides at X = 5, 20 and
        // 12 get 0, 2 and 1.
        int16_t n = 0;
        for (size_t b = 0; b < a; ++b)
            if (keys[order[b]].Sides == keys[order[a]].Sides)
                ++n;
        keys[order[a]].Order = n;
    }
}

} // namespace

// Entry i of the result is the key of inner point i. The result is empty when there is nothing to
// build on, the library is missing or no polygon closes.
std::vector<LayerKey> LayerKeysOf(const Design& d, const RecognisedLayers& recognised,
                                  const std::array<int32_t, kLayerLineSlots>& lineIds)
{
    if (!recognised.Inner || recognised.Inner->empty() || d.ZahyouCount[0] < 2 || !std::isfinite(recognised.Bottom))
        return {};
    const KeyLines built = keyBuildingLines(d, lineIds);
    const KeySegmentIndex index(built.Points, built.Ids);
    const double bottom = LayerKeyBottom(d, recognised.Bottom);
    const std::vector<StrataContinuation> carried = StrataContinuations(d, recognised);
    const auto lib = TrelInLibrary::sharedQuietly();
    if (!lib)
        return {};
    TrelInSession session(*lib);
    AddSectionLines(*lib, d);
    for (const StrataContinuation& c : carried) {
        const double cx[2] = {c.X, c.X};
        // Cut off at the closing bottom and dropped if nothing remains above it: with the bottom
        // at -13.5, a continuation from -10 to -20 ends at -13.5. These verticals divide faces but
        // are not in the index, so they add no side of their own.
        const double cy[2] = {c.Top, std::max(c.Bottom, bottom)};
        if (cy[0] > cy[1])
            lib->AddShape(TrelShapeStratumLine, 2, cx, cy);
    }
    const int count = std::min(lib->CreatePolygon(bottom, 0), kTrelPolygons);
    if (count <= 0)
        return {};
    std::vector<LayerKey> keys = keyFacesHolding(*lib, count, *recognised.Inner, index);
    keyOrder(keys, *recognised.Inner);
    return keys;
}

} // namespace links
