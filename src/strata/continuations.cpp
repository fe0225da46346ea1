#include "strata/continuations.h"

#include "model/design.h"
#include "strata/bridgeclient.h"

#include <algorithm>
#include <cmath>

namespace strata {

namespace {

// True when `pt` lies within kStrataEdgeGap of a segment of the ground line or of a strata line
// other than `self` (a line that ends or turns on another divides there already).
bool onOtherLine(const Design& d, int self, const ZahyouPoint& pt)
{
    for (int line = 0; line <= kLastSectionLine; ++line) {
        if (line == self || line == 1 || line == 2)
            continue;
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (n < 2)
            continue;
        for (int i = 0; i + 1 < n; ++i)
            if (SegmentDistance(pt, d.ZahyouXY.at(line, i), d.ZahyouXY.at(line, i + 1)) <= kStrataEdgeGap)
                return true;
    }
    return false;
}

} // namespace

std::vector<StrataContinuation> StrataContinuations(const Design& d) { return StrataContinuations(d, d.Recognised); }

namespace {

// The rules of the pieces carried on below one edge, for one recognition of the design.
struct EdgeCarry {
    const Design& d;
    StrataBottomParts p;
    double left = 0, right = 0; // the section's sides: the verticals below the ground line's ends
    std::vector<StrataContinuation> out{};

    // Whether `y` lies on the edge the layers were seen at.
    bool onEdge(double y) const
    {
        if (p.LayersHeld)
            return std::abs(y - p.LayersBottom) <= kStrataEdgeGap;
        return std::abs(y - p.ViewBottom) <= kStrataEdgeGap || std::abs(y - p.Lowest) <= kStrataEdgeGap;
    }
    bool inside(const ZahyouPoint& pt) const
    {
        return std::isfinite(pt.X) && std::isfinite(pt.Y) && pt.X - left > kStrataEdgeGap && right - pt.X > kStrataEdgeGap
               && pt.Y > p.Bottom;
    }
    void add(const ZahyouPoint& from)
    {
        for (StrataContinuation& c : out)
            if (c.X == from.X) {
                c.Top = std::max(c.Top, from.Y);
                return;
            }
        out.push_back({from.X, from.Y, p.Bottom});
    }
    void carryLine(int line, int n);
};

// The pieces one strata line of `n` points carries on below the edge.
void EdgeCarry::carryLine(int line, int n)
{
    const double edge = p.LayersBottom;
    auto at = [&](int i) -> const ZahyouPoint& { return d.ZahyouXY.at(line, i); };
    auto under = [&](int i) { return at(i).Y <= edge + kStrataEdgeGap; }; // on or below the edge
    // An end on the edge divided its layers there.
    for (int i : {0, n - 1})
        if (inside(at(i)) && onEdge(at(i).Y))
            add(at(i));
    if (!(std::isfinite(edge) && edge > p.Bottom))
        return;
    // An end below the edge of a line that came down across it: the line divided the layers at
    // the edge, and goes on dividing them from its end straight down.
    for (int e : {0, n - 1}) {
        const int step = e == 0 ? 1 : -1;
        if (!under(e) || onEdge(at(e).Y) || !inside(at(e)) || onOtherLine(d, line, at(e)))
            continue;
        int i = e;
        while (i >= 0 && i < n && under(i))
            i += step;
        if (i >= 0 && i < n) // the line reaches above the edge
            add(at(e));
    }
    // A dip: a run of points on or below the edge between two above it. The layer under the line
    // was seen in two parts, one each side of the dip; below the dip they stay parted straight
    // down from its lowest point.
    for (int i = 1; i + 1 < n;) {
        if (!under(i) || under(i - 1)) {
            ++i;
            continue;
        }
        int j = i, low = i;
        while (j < n && under(j)) {
            if (at(j).Y < at(low).Y)
                low = j;
            ++j;
        }
        if (j < n && inside(at(low)) && !onOtherLine(d, line, at(low)))
            add(at(low));
        i = j;
    }
}

// The pieces carried on below one edge (StrataContinuations for a recognition without earlier edges).
std::vector<StrataContinuation> continuationsAtEdge(const Design& d, const RecognisedLayers& recognised)
{
    const int ground = std::clamp<int>(d.ZahyouCount[0], 0, kTrelLinePoints);
    if (ground < 2)
        return {};
    EdgeCarry carry{d, StrataBottomOf(d, recognised)};
    if (!carry.p.HasSection || !std::isfinite(carry.p.Bottom))
        return {};
    const double first = d.ZahyouXY.at(0, 0).X;
    const double last = d.ZahyouXY.at(0, ground - 1).X;
    carry.left = std::min(first, last);
    carry.right = std::max(first, last);
    for (int line = kFirstStrataLine; line <= kLastSectionLine; ++line) {
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (n >= 2)
            carry.carryLine(line, n);
    }
    std::sort(carry.out.begin(), carry.out.end(),
              [](const StrataContinuation& a, const StrataContinuation& b) { return a.X < b.X; });
    return std::move(carry.out);
}

// `recognised` seen at `edge` alone.
RecognisedLayers atEdgeAlone(const RecognisedLayers& recognised, double edge)
{
    RecognisedLayers r = recognised;
    r.Bottom = edge;
    r.Earlier.clear();
    return r;
}

} // namespace

std::vector<StrataContinuation> StrataContinuations(const Design& d, const RecognisedLayers& recognised)
{
    std::vector<StrataContinuation> out = continuationsAtEdge(d, recognised);
    const StrataBottomParts p = StrataBottomOf(d, recognised);
    if (!p.LayersHeld || recognised.Earlier.empty())
        return out;
    // The lines that ended or dipped at an earlier edge go on dividing below it, down to this
    // recognition's measuring bottom.
    for (const double edge : recognised.Earlier)
        for (StrataContinuation c : continuationsAtEdge(d, atEdgeAlone(recognised, edge))) {
            auto same = std::find_if(out.begin(), out.end(), [&](const StrataContinuation& o) { return o.X == c.X; });
            if (same != out.end()) {
                same->Top = std::max(same->Top, c.Top);
                continue;
            }
            c.Bottom = p.Bottom;
            if (c.Top > c.Bottom)
                out.push_back(c);
        }
    std::sort(out.begin(), out.end(), [](const StrataContinuation& a, const StrataContinuation& b) { return a.X < b.X; });
    return out;
}

std::vector<double> EarlierEdges(const Design& d, double bottom, const std::vector<double>& candidates)
{
    std::vector<double> out;
    RecognisedLayers now;
    now.Recorded = true;
    now.Lines = StrataLinesPrint(d);
    now.Bottom = bottom;
    const std::vector<StrataContinuation> own = continuationsAtEdge(d, now);
    for (const double edge : candidates) {
        if (!std::isfinite(edge) || edge == bottom || std::find(out.begin(), out.end(), edge) != out.end())
            continue;
        bool adds = false;
        for (const StrataContinuation& c : continuationsAtEdge(d, atEdgeAlone(now, edge)))
            adds = adds || std::none_of(own.begin(), own.end(), [&](const StrataContinuation& o) { return o.X == c.X; });
        if (adds)
            out.push_back(edge);
        if (out.size() >= kEarlierEdges)
            break;
    }
    return out;
}

void AddContinued(TrelInLibrary& lib, const std::vector<StrataContinuation>& carried, double bottom)
{
    for (const StrataContinuation& c : carried) {
        if (!(c.Top - bottom > kStrataEdgeGap))
            continue;
        const double cx[2] = {c.X, c.X};
        const double cy[2] = {c.Top, bottom};
        lib.AddShape(TrelShapeStratumLine, 2, cx, cy);
    }
}

} // namespace strata
