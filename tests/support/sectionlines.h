#pragma once
// The lines of a design's section as lists of points, for tests that set up or read back a
// section without its screen.
#include "model/design.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sectionlines {

// The points of line l of the section.
inline std::vector<ZahyouPoint> line(const Design& d, int l)
{
    std::vector<ZahyouPoint> pts;
    for (int i = 0; i < d.ZahyouCount[static_cast<size_t>(l)]; ++i)
        pts.push_back(d.ZahyouXY.at(l, i));
    return pts;
}

// Makes line l of the section these points.
inline void setLine(Design& d, int l, const std::vector<ZahyouPoint>& pts)
{
    for (size_t i = 0; i < pts.size(); ++i)
        d.ZahyouXY.at(l, static_cast<int>(i)) = pts[i];
    d.ZahyouCount[static_cast<size_t>(l)] = static_cast<int16_t>(pts.size());
}

// The first strata line (3 to 22) without points; -1 when every one has points.
inline int freeStrataLine(const Design& d)
{
    for (int l = 3; l <= 22; ++l)
        if (d.ZahyouCount[static_cast<size_t>(l)] == 0)
            return l;
    return -1;
}

// Every line of the section (the ground, the slip surface, the anchorage ground and the strata
// lines) moved by dy.
inline void lift(Design& d, double dy)
{
    for (int l = 0; l < ZahyouTable::kLines; ++l)
        for (int i = 0; i < d.ZahyouCount[static_cast<size_t>(l)]; ++i)
            d.ZahyouXY.at(l, i).Y += dy;
}

// Whether (x, y) lies inside the closed outline `ring` (even-odd rule).
inline bool insideRing(const std::vector<ZahyouPoint>& ring, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const ZahyouPoint& a = ring[i];
        const ZahyouPoint& b = ring[j];
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
            in = !in;
    }
    return in;
}

} // namespace sectionlines
