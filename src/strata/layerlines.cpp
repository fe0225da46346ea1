/*
 * Turns the design's fixed table of line points into one polyline per slot and passes such
 * polylines to the library as shapes. LayerLines and TypedLayerLines filter the slots alike, the
 * first also passing them through ReachingEnds, so EndsReach can compare the two slot by slot.
 */
#include "strata/layerlines.h"

#include "geometry/reachingends.h"
#include "model/design.h"
#include "strata/bridgeclient.h"

#include <algorithm>

namespace strata {

// Skipped slots stay as empty entries instead of being dropped, so an index into the list given to
// ReachingEnds is still the slot number.
std::vector<std::vector<ZahyouPoint>> LayerLines(const Design& d, int maxPoints)
{
    std::vector<std::vector<PointXY>> typed(static_cast<size_t>(kLayerLineSlots));
    for (int line = 0; line < kLayerLineSlots; ++line) {
        if (line == 1 || line == 2)
            continue; // the slip surface and the anchorage ground make no layer
        // The clamp keeps the loop inside the slot's points whatever count is stored: -3 reads
        // none.
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        // One point makes no segment, so a strata line needs two; the ground line goes through
        // even with none.
        if (line != 0 && n < 2)
            continue;
        std::vector<PointXY>& pts = typed[static_cast<size_t>(line)];
        pts.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            pts.push_back({d.ZahyouXY.at(line, i).X, d.ZahyouXY.at(line, i).Y});
    }
    // A negative maxPoints is raised to 0 first, since the cast alone would turn it into a huge
    // limit.
    const std::vector<std::vector<PointXY>> reaching = geometry::ReachingEnds(typed, static_cast<size_t>(std::max(maxPoints, 0)));
    std::vector<std::vector<ZahyouPoint>> out(reaching.size());
    for (size_t k = 0; k < reaching.size(); ++k) {
        out[k].reserve(reaching[k].size());
        for (const PointXY& p : reaching[k])
            out[k].push_back({p.X, p.Y});
    }
    return out;
}

std::vector<std::vector<ZahyouPoint>> TypedLayerLines(const Design& d)
{
    std::vector<std::vector<ZahyouPoint>> out(static_cast<size_t>(kLayerLineSlots));
    for (int line = 0; line < kLayerLineSlots; ++line) {
        if (line == 1 || line == 2)
            continue;
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (line != 0 && n < 2)
            continue;
        for (int i = 0; i < n; ++i)
            out[static_cast<size_t>(line)].push_back(d.ZahyouXY.at(line, i));
    }
    return out;
}

bool EndsReach(const Design& d)
{
    // Only the ends move; a point a line takes where another's end lies on it changes no layer.
    const std::vector<std::vector<ZahyouPoint>> reaching = LayerLines(d);
    const std::vector<std::vector<ZahyouPoint>> typed = TypedLayerLines(d);
    // Starts at 1, so the ground line's own ends are not compared.
    for (size_t line = 1; line < typed.size() && line < reaching.size(); ++line) {
        const std::vector<ZahyouPoint>& a = typed[line];
        const std::vector<ZahyouPoint>& b = reaching[line];
        if (a.empty() || b.empty())
            continue;
        // The comparison has no tolerance: an end moved by any amount counts.
        if (!(a.front() == b.front()) || !(a.back() == b.back()))
            return true;
    }
    return false;
}

// Position alone decides the shape: entry 0 goes in as terrain even when empty, so a shortened
// list must still begin with the ground line.
void AddLayerLines(TrelInLibrary& lib, const std::vector<std::vector<ZahyouPoint>>& lines)
{
    std::vector<double> x, y;
    for (size_t line = 0; line < lines.size(); ++line) {
        if (line != 0 && lines[line].empty())
            continue;
        x.clear();
        y.clear();
        for (const ZahyouPoint& p : lines[line]) {
            x.push_back(p.X);
            y.push_back(p.Y);
        }
        lib.AddShape(line == 0 ? TrelShapeTerrain : TrelShapeStratumLine, static_cast<int>(x.size()), x.data(), y.data());
    }
}

} // namespace strata
