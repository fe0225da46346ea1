#include "strata/layerlines.h"

#include "geometry/reachingends.h"
#include "model/design.h"
#include "strata/bridgeclient.h"

#include <algorithm>

namespace strata {

std::vector<std::vector<ZahyouPoint>> LayerLines(const Design& d, int maxPoints)
{
    std::vector<std::vector<PointXY>> typed(static_cast<size_t>(kLayerLineSlots));
    for (int line = 0; line < kLayerLineSlots; ++line) {
        if (line == 1 || line == 2)
            continue; // the slip surface and the anchorage ground make no layer
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (line != 0 && n < 2)
            continue;
        std::vector<PointXY>& pts = typed[static_cast<size_t>(line)];
        pts.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            pts.push_back({d.ZahyouXY.at(line, i).X, d.ZahyouXY.at(line, i).Y});
    }
    const std::vector<std::vector<PointXY>> reaching = geometry::ReachingEnds(typed, static_cast<size_t>(std::max(maxPoints, 0)));
    std::vector<std::vector<ZahyouPoint>> out(reaching.size());
    for (size_t k = 0; k < reaching.size(); ++k) {
        out[k].reserve(reaching[k].size());
        for (const PointXY& p : reaching[k])
            out[k].push_back({p.X, p.Y});
    }
    return out;
}

} // namespace strata
