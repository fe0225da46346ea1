/*
 * Finds the strata lines that separate no two layers and words a note about them. IdleLinesOf
 * walks each line's segments, looks up the measuring polygon a little to either side of each
 * midpoint, and keeps a line that touches the ground but never has two different polygons beside
 * it. For a kept line it also measures how near each end comes to another line, and IdleLinesNote
 * turns those results into text. The map must be one made from the same design, since the lines
 * are read from the design and the polygons from the map.
 */
#include "strata/idlelines.h"

#include "model/design.h"
#include "model/layernames.h"
#include "strata/groundmap.h"
#include "strata/layerlines.h"
#include "strata/stratabottom.h"

#include <QStringList>

#include <cmath>

namespace strata {

namespace {

// How far beside a segment its two sides are looked at, m (a millimetre: no layer is thinner).
constexpr double kIdleProbe = 0.001;
// How far an end may lie from a line to be told as stopping short of it, m.
constexpr double kIdleNear = 0.1;

// The polygon of `map` that holds p, -1 for none.
int idlePolygonAt(const GroundPolygons& polygons, const ZahyouPoint& p)
{
    for (size_t j = 0; j < polygons.Outlines.size(); ++j)
        if (InsideOutline(polygons.Outlines[j], p))
            return static_cast<int>(j);
    return -1;
}

// The line (0 the ground, 3 … 22) nearest to the end p of line `self`, within kIdleNear.
IdleLine::ShortEnd idleShortEnd(const std::vector<std::vector<ZahyouPoint>>& lines, size_t self, const ZahyouPoint& p)
{
    IdleLine::ShortEnd out;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k == self)
            continue;
        // Comparing i + 1 with the size lets an empty slot or a single point pass without the
        // unsigned size wrapping below zero.
        for (size_t i = 0; i + 1 < lines[k].size(); ++i) {
            const double gap = SegmentDistance(p, lines[k][i], lines[k][i + 1]);
            // The strict comparison keeps the lower line number when two lines are equally near.
            if (gap <= kIdleNear && (out.Line < 0 || gap < out.Gap)) {
                out.Line = static_cast<int>(k);
                out.Gap = gap;
            }
        }
    }
    return out;
}

QString idleLineName(int line)
{
    return line == 0 ? QStringLiteral("地表面") : QStringLiteral("地層線") + basZahyou::CircledNumber(line - 2);
}

} // namespace

std::vector<IdleLine> IdleLinesOf(const Design& d, const GroundMap& map)
{
    std::vector<IdleLine> out;
    // The first call may build the polygons in a library bracket of its own, so call this outside
    // any open bracket.
    const GroundPolygons& polygons = map.Polygons();
    if (!polygons.Built)
        return out;
    const std::vector<std::vector<ZahyouPoint>> lines = LayerLines(d);
    for (size_t l = kFirstStrataLine; l < lines.size(); ++l) {
        const std::vector<ZahyouPoint>& line = lines[l];
        if (line.size() < 2)
            continue;
        bool inGround = false, divides = false;
        for (size_t i = 0; i + 1 < line.size() && !divides; ++i) {
            const ZahyouPoint& a = line[i];
            const ZahyouPoint& b = line[i + 1];
            const double length = std::hypot(b.X - a.X, b.Y - a.Y);
            // Written negated so that a length that is no number is skipped too, along with
            // segments too short to divide by.
            if (!(length > 2 * kIdleProbe))
                continue;
            const ZahyouPoint mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
            // The segment's unit normal scaled to the probe: from (0, 0) to (4, 0) the points
            // looked at are (2, 0.001) and (2, -0.001).
            const double nx = -(b.Y - a.Y) / length * kIdleProbe, ny = (b.X - a.X) / length * kIdleProbe;
            const int left = idlePolygonAt(polygons, {mid.X + nx, mid.Y + ny});
            const int right = idlePolygonAt(polygons, {mid.X - nx, mid.Y - ny});
            inGround = inGround || left >= 0 || right >= 0;
            divides = left >= 0 && right >= 0 && left != right;
        }
        // A line wholly outside the ground, or with only skipped segments, is not reported.
        if (!inGround || divides)
            continue;
        out.push_back({static_cast<int>(l), idleShortEnd(lines, l, line.front()), idleShortEnd(lines, l, line.back())});
    }
    return out;
}

QString IdleLinesNote(const std::vector<IdleLine>& lines)
{
    if (lines.empty())
        return {};
    QStringList text;
    for (const IdleLine& l : lines) {
        QStringList ends;
        for (const auto& [end, name] : {std::pair{l.First, QStringLiteral("始点")}, std::pair{l.Last, QStringLiteral("終点")}})
            if (end.Line >= 0)
                ends << name + QStringLiteral("が") + idleLineName(end.Line)
                            + QStringLiteral("まで %1 mm 届いていません").arg(end.Gap * 1000, 0, 'f', 1);
        text << QStringLiteral("・") + idleLineName(l.Line) + QStringLiteral("は地層を分けていません")
                    + (ends.isEmpty() ? QString() : QStringLiteral("（") + ends.join(QStringLiteral("、")) + QStringLiteral("）"))
                    + QStringLiteral("。");
    }
    return QStringLiteral("次の地層線は、両側が同じ地層のため、地層の境界になっていません。\n") + text.join(QLatin1Char('\n'))
           + QStringLiteral("\n線の端は、ほかの線から 1 mm 以内に入力するとその線に届きます。");
}

} // namespace strata
