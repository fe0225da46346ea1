#pragma once
// Helpers of the link tests: generated fixtures, and the lines of a design's section as points.
#include "model/design.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace linkstest {

// The path of a generated file below the fixture folder of these tests.
inline QString fixturePath(const QString& name) { return QStringLiteral(TELVOR_FIXTURE_DIR "/links/") + name; }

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

} // namespace linkstest
