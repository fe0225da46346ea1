#include "geometry/reachingends.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <optional>

namespace geometry {

namespace {

using ReachLines = std::vector<std::vector<PointXY>>;

// An end of a strata line: its line, its point (first or last), where it was typed and the point
// typed next to it on its line.
struct ReachEnd {
    std::size_t Line = 0;
    std::size_t Index = 0;
    PointXY Typed;
    PointXY Next;
};

double reachDistance(const PointXY& a, const PointXY& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// The distance of p from the segment a–b and the nearest point of the segment (an end of it
// exactly where the nearest point is an end).
double reachSegmentFoot(const PointXY& p, const PointXY& a, const PointXY& b, PointXY& foot)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0.0;
    if (!(t > 0))
        foot = a;
    else if (!(t < 1))
        foot = b;
    else
        foot = {a.X + t * dx, a.Y + t * dy};
    return reachDistance(p, foot);
}

// True when the box of the segment a–b widened by the gap holds p (a cheap test before the
// distance).
bool reachSegmentNear(const PointXY& p, const PointXY& a, const PointXY& b)
{
    return p.X >= std::min(a.X, b.X) - kReachGap && p.X <= std::max(a.X, b.X) + kReachGap
           && p.Y >= std::min(a.Y, b.Y) - kReachGap && p.Y <= std::max(a.Y, b.Y) + kReachGap;
}

// The box of a line's points (empty for a line without a finite point).
struct ReachBox {
    double X0 = INFINITY, X1 = -INFINITY, Y0 = INFINITY, Y1 = -INFINITY;
    // True when the box widened by the gap holds p.
    bool near(const PointXY& p) const
    {
        return p.X >= X0 - kReachGap && p.X <= X1 + kReachGap && p.Y >= Y0 - kReachGap && p.Y <= Y1 + kReachGap;
    }
};
std::vector<ReachBox> reachBoxes(const ReachLines& lines)
{
    std::vector<ReachBox> out(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k)
        for (const PointXY& p : lines[k]) {
            if (!std::isfinite(p.X) || !std::isfinite(p.Y))
                continue;
            out[k].X0 = std::min(out[k].X0, p.X);
            out[k].X1 = std::max(out[k].X1, p.X);
            out[k].Y0 = std::min(out[k].Y0, p.Y);
            out[k].Y1 = std::max(out[k].Y1, p.Y);
        }
    return out;
}

// The nearest point of `line` to p within the gap, with its distance; none beyond it.
struct ReachFoot {
    double Distance = 0;
    PointXY Point;
};
std::optional<ReachFoot> reachNearest(const std::vector<PointXY>& line, const PointXY& p)
{
    std::optional<ReachFoot> best;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (!reachSegmentNear(p, line[i], line[i + 1]))
            continue;
        PointXY foot;
        const double d = reachSegmentFoot(p, line[i], line[i + 1], foot);
        if (d <= kReachGap && (!best || d < best->Distance))
            best = ReachFoot{d, foot};
    }
    return best;
}

// The crossing of the segments a1–b1 and a2–b2 (a touch included), on the first; none for
// parallel segments or segments that do not meet.
std::optional<PointXY> reachCrossing(const PointXY& a1, const PointXY& b1, const PointXY& a2, const PointXY& b2)
{
    const double d1x = b1.X - a1.X, d1y = b1.Y - a1.Y;
    const double d2x = b2.X - a2.X, d2y = b2.Y - a2.Y;
    const double den = d1x * d2y - d1y * d2x;
    if (!(std::abs(den) > 1e-12 * std::hypot(d1x, d1y) * std::hypot(d2x, d2y)))
        return std::nullopt;
    const double t = ((a2.X - a1.X) * d2y - (a2.Y - a1.Y) * d2x) / den;
    const PointXY q{a1.X + t * d1x, a1.Y + t * d1y};
    PointXY foot1, foot2;
    if (reachSegmentFoot(q, a1, b1, foot1) > kReachOn || reachSegmentFoot(q, a2, b2, foot2) > kReachOn)
        return std::nullopt;
    return foot1;
}

// The crossing of lines `one` and `two` within the gap of p nearest to it, with its distance.
std::optional<ReachFoot> reachCrossingNear(const std::vector<PointXY>& one, const std::vector<PointXY>& two,
                                           const PointXY& p)
{
    std::optional<ReachFoot> best;
    for (std::size_t i = 0; i + 1 < one.size(); ++i) {
        if (!reachSegmentNear(p, one[i], one[i + 1]))
            continue;
        for (std::size_t k = 0; k + 1 < two.size(); ++k) {
            if (!reachSegmentNear(p, two[k], two[k + 1]))
                continue;
            const std::optional<PointXY> q = reachCrossing(one[i], one[i + 1], two[k], two[k + 1]);
            if (!q)
                continue;
            const double d = reachDistance(*q, p);
            if (d <= kReachGap && (!best || d < best->Distance))
                best = ReachFoot{d, *q};
        }
    }
    return best;
}

// The ends of the strata lines, grouped into junctions: ends of different lines within the gap
// of each other (and of each other's neighbours), each junction in the order of its ends.
std::vector<std::vector<ReachEnd>> reachJunctions(const ReachLines& lines)
{
    std::vector<ReachEnd> ends;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        if (lines[k].size() < 2)
            continue;
        const std::size_t last = lines[k].size() - 1;
        ends.push_back({k, 0, lines[k].front(), lines[k][1]});
        ends.push_back({k, last, lines[k].back(), lines[k][last - 1]});
    }
    std::vector<std::size_t> root(ends.size());
    std::iota(root.begin(), root.end(), std::size_t{0});
    auto find = [&](std::size_t a) {
        while (root[a] != a)
            a = root[a] = root[root[a]];
        return a;
    };
    for (std::size_t a = 0; a < ends.size(); ++a)
        for (std::size_t b = a + 1; b < ends.size(); ++b)
            if (ends[a].Line != ends[b].Line && reachDistance(ends[a].Typed, ends[b].Typed) <= kReachGap) {
                const std::size_t ra = find(a), rb = find(b);
                root[std::max(ra, rb)] = std::min(ra, rb);
            }
    std::vector<std::vector<ReachEnd>> out;
    std::vector<std::size_t> slot(ends.size(), ends.size());
    for (std::size_t a = 0; a < ends.size(); ++a) {
        const std::size_t r = find(a);
        if (slot[r] == ends.size()) {
            slot[r] = out.size();
            out.emplace_back();
        }
        out[slot[r]].push_back(ends[a]);
    }
    return out;
}

// Where the ends of a junction meet, and the lines other than theirs that point lies on.
struct ReachMeet {
    PointXY Point;
    std::vector<std::size_t> On;
};

// Where the ends of `junction` meet, against the lines `now`.
ReachMeet reachTarget(const std::vector<ReachEnd>& junction, const ReachLines& now, const std::vector<ReachBox>& boxes)
{
    auto member = [&](std::size_t line) {
        return std::any_of(junction.begin(), junction.end(), [&](const ReachEnd& e) { return e.Line == line; });
    };
    struct Near {
        std::size_t Line = 0;
        const ReachEnd* End = nullptr;
        ReachFoot Foot;
    };
    std::vector<Near> near;
    for (std::size_t j = 0; j < now.size(); ++j) {
        if (now[j].size() < 2 || member(j))
            continue;
        for (const ReachEnd& e : junction)
            if (boxes[j].near(e.Typed))
                if (const std::optional<ReachFoot> f = reachNearest(now[j], e.Typed))
                    near.push_back({j, &e, *f});
    }
    if (near.empty())
        return {junction.front().Typed, {}};
    // An end already on a line: the junction meets there.
    for (const ReachEnd& e : junction)
        for (const Near& n : near)
            if (n.End == &e && n.Foot.Distance <= kReachOn)
                return {e.Typed, {n.Line}};
    // Two lines crossing within the gap: at the crossing.
    std::optional<ReachFoot> crossing;
    std::vector<std::size_t> crossed;
    for (std::size_t a = 0; a < near.size(); ++a)
        for (std::size_t b = 0; b < near.size(); ++b) {
            if (near[a].Line >= near[b].Line)
                continue;
            for (const ReachEnd& e : junction)
                if (const std::optional<ReachFoot> q = reachCrossingNear(now[near[a].Line], now[near[b].Line], e.Typed))
                    if (!crossing || q->Distance < crossing->Distance) {
                        crossing = q;
                        crossed = {near[a].Line, near[b].Line};
                    }
        }
    if (crossing)
        return {crossing->Point, crossed};
    // The nearest line: where the end's own segment crosses it (an end typed past it), else its
    // nearest point.
    const Near* best = &near.front();
    for (const Near& n : near)
        if (n.Foot.Distance < best->Foot.Distance)
            best = &n;
    const std::vector<PointXY> own = {best->End->Next, best->End->Typed};
    if (const std::optional<ReachFoot> cut = reachCrossingNear(now[best->Line], own, best->End->Typed))
        return {cut->Point, {best->Line}};
    return {best->Foot.Point, {best->Line}};
}

// `line` with `p` (which lies on it) as a vertex of its own, unless it is one already or the line
// holds `maxPoints` points.
void reachInsert(std::vector<PointXY>& line, const PointXY& p, std::size_t maxPoints)
{
    std::size_t at = 0;
    double best = INFINITY;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == p || line[i + 1] == p)
            return;
        PointXY foot;
        const double d = reachSegmentFoot(p, line[i], line[i + 1], foot);
        if (d < best) {
            best = d;
            at = i + 1;
        }
    }
    if (at > 0 && best <= kReachOn && line.size() < maxPoints)
        line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), p);
}

// Two sets of lines that hold the same points (a coordinate that is no number equal to another).
bool reachSame(const ReachLines& a, const ReachLines& b)
{
    auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    for (std::size_t k = 0; k < a.size(); ++k)
        for (std::size_t i = 0; i < a[k].size(); ++i)
            if (!same(a[k][i].X, b[k][i].X) || !same(a[k][i].Y, b[k][i].Y))
                return false;
    return true;
}

} // namespace

std::vector<std::vector<PointXY>> ReachingEnds(const std::vector<std::vector<PointXY>>& lines, std::size_t maxPoints)
{
    const std::vector<std::vector<ReachEnd>> junctions = reachJunctions(lines);
    ReachLines now = lines;
    std::vector<ReachMeet> meets;
    for (std::size_t round = 0; round <= lines.size(); ++round) {
        ReachLines next = lines;
        const std::vector<ReachBox> boxes = reachBoxes(now);
        meets.clear();
        for (const std::vector<ReachEnd>& junction : junctions) {
            meets.push_back(reachTarget(junction, now, boxes));
            for (const ReachEnd& e : junction)
                next[e.Line][e.Index] = meets.back().Point;
        }
        const bool settled = reachSame(next, now);
        now = std::move(next);
        if (settled)
            break;
    }
    // A point computed on a sloping line is on it only to the last bit or so: the line reached
    // takes it as a vertex, so that the lines meet there exactly.
    for (const ReachMeet& m : meets)
        for (const std::size_t j : m.On)
            reachInsert(now[j], m.Point, maxPoints);
    return now;
}

} // namespace geometry
