#include "strata/stratabottom.h"

#include "engines/anchor/anccalc.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "strata/bridgeclient.h"
#include "strata/groundmap.h"
#include "strata/layerkey.h"
#include "strata/layerlines.h"

#include <algorithm>
#include <cmath>


namespace strata {

double SegmentDistance(const ZahyouPoint& p, const ZahyouPoint& a, const ZahyouPoint& b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
}

namespace {

// The lines of the section: ground, slip surface, anchorage ground and the twenty strata lines.
constexpr int kLastSectionLine = 22;
// The first of the strata lines.
constexpr int kFirstStrataLine = 3;

// A finite value, else `fallback`.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

StrataBottomParts StrataBottomOf(const Design& d) { return StrataBottomOf(d, d.Recognised); }

StrataBottomParts StrataBottomOf(const Design& d, const RecognisedLayers& recognised)
{
    StrataBottomParts p;
    p.ViewBottom = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    p.LayersHeld = recognised.Recorded && recognised.Lines == StrataLinesPrint(d) && std::isfinite(recognised.Bottom);
    p.LayersBottom = p.LayersHeld ? recognised.Bottom : p.ViewBottom;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int line = 0; line <= kLastSectionLine; ++line) {
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (line != 0 && n < 2)
            continue; // a line of one point takes no part in the polygons or the anchor line
        for (int i = 0; i < n; ++i) {
            const ZahyouPoint& pt = d.ZahyouXY.at(line, i);
            if (!std::isfinite(pt.X) || !std::isfinite(pt.Y))
                continue;
            if (!p.HasSection) {
                xmin = xmax = pt.X;
                ymin = ymax = pt.Y;
                p.HasSection = true;
                continue;
            }
            xmin = std::min(xmin, pt.X);
            xmax = std::max(xmax, pt.X);
            ymin = std::min(ymin, pt.Y);
            ymax = std::max(ymax, pt.Y);
        }
    }
    if (!p.HasSection || !std::isfinite(p.LayersBottom)) {
        p.Bottom = p.LayersBottom;
        p.Reach = p.LayersBottom;
        return p;
    }
    p.Lowest = ymin;
    p.Extent = std::hypot(xmax - xmin, ymax - ymin);

    // The allowance as the search takes it; a point on the line offset by it lies in the box
    // widened by it on every side, whose diagonal is the extent and less than three times it.
    const int option = vb::CInt(d.AnchorageAllowanceOption);
    p.Allowance = std::abs(finiteOr(option == 0 ? 0.5 : option == 1 ? 1.0 : d.AnchorageAllowance, 0.0));

    AncLimits limits;
    if (d.AncEngine)
        d.AncEngine->GetLimits(limits);
    const double freeMin = finiteOr(static_cast<double>(limits.freeLengthMin()), 0.0);
    p.FreeLength = std::max(p.Extent + 3 * p.Allowance + kFreeLengthSlack, freeMin);
    p.BondLength = std::max({finiteOr(static_cast<double>(limits.bondLengthMax()), 0.0),
                             finiteOr(static_cast<double>(limits.class6LaMax()), 0.0),
                             finiteOr(static_cast<double>(limits.bondLengthMin()), 0.0), 0.0});
    p.Reach = p.Lowest - (p.FreeLength + p.BondLength);
    p.Bottom = std::min(p.LayersBottom, p.Reach);
    return p;
}

double StrataBottom(const Design& d) { return StrataBottomOf(d).Bottom; }

double StrataBottom(const Design& d, const RecognisedLayers& recognised)
{
    return StrataBottomOf(d, recognised).Bottom;
}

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

void AddSectionLines(TrelInLibrary& lib, const Design& d)
{
    const std::vector<std::vector<ZahyouPoint>> lines = LayerLines(d);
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

std::vector<ZahyouPoint> LayerPointsAt(const Design& d, double bottom, const std::vector<StrataContinuation>& carried)
{
    std::vector<ZahyouPoint> out;
    if (d.ZahyouCount[0] < 2 || !std::isfinite(bottom))
        return out;
    const auto lib = TrelInLibrary::sharedQuietly();
    if (!lib)
        return out;
    TrelInSession session(*lib);
    AddSectionLines(*lib, d);
    for (const StrataContinuation& c : carried) {
        const double cx[2] = {c.X, c.X};
        const double cy[2] = {c.Top, std::max(c.Bottom, bottom)};
        if (cy[0] - cy[1] > kStrataEdgeGap)
            lib->AddShape(TrelShapeStratumLine, 2, cx, cy);
    }
    return PolygonInnerPoints(*lib, std::min(lib->CreatePolygon(bottom, 0), kTrelPolygons));
}

std::optional<std::vector<ZahyouPoint>> LayerPoints(const Design& d)
{
    if (!RecognisedLayersHold(d) || !std::isfinite(d.Recognised.Bottom))
        return std::nullopt;
    if (d.Recognised.Inner)
        return d.Recognised.Inner;
    // After an open, until the writable road keeps them with the design (FindLayerPoints): found
    // once and kept here, outside the design, by the lines and the edge they follow from.
    struct Found {
        uint64_t Lines = 0;
        double Bottom = 0;
        std::vector<double> Earlier;
        std::vector<ZahyouPoint> Inner;
    };
    static std::vector<Found> found;
    for (const Found& f : found)
        if (f.Lines == d.Recognised.Lines && f.Bottom == d.Recognised.Bottom && f.Earlier == d.Recognised.Earlier)
            return f.Inner;
    std::vector<ZahyouPoint> inner = LayerPointsAt(d, d.Recognised.Bottom, StrataContinuations(d, d.Recognised));
    if (inner.empty())
        return inner; // (no library, or no layer: nothing to keep)
    if (found.size() >= 8)
        found.erase(found.begin());
    found.push_back({d.Recognised.Lines, d.Recognised.Bottom, d.Recognised.Earlier, std::move(inner)});
    return found.back().Inner;
}

RecognisedLayers RecognitionAt(const Design& d, double bottom, const std::vector<ZahyouPoint>* inner,
                               const std::vector<double>& earlier)
{
    RecognisedLayers r;
    r.Recorded = true;
    r.Bottom = bottom;
    r.Lines = StrataLinesPrint(d);
    r.Section = RecognisedLinesOf(d);
    r.Earlier = EarlierEdges(d, bottom, earlier);
    r.Inner = inner ? *inner : LayerPointsAt(d, bottom, StrataContinuations(d, r));
    return r;
}

void RecordLayers(Design& d, double bottom, const std::vector<ZahyouPoint>* inner)
{
    std::shared_ptr<const LayerSoilMemory> memory = d.Recognised.Memory;
    d.Recognised = RecognitionAt(d, bottom, inner);
    // The layers kept stay known by their keys: those of the layers recorded are the strata
    // table's, the others are kept beside it.
    if (memory && d.Recognised.Inner && !d.Recognised.Inner->empty())
        d.Recognised.Keys = std::make_shared<const std::vector<LayerKey>>(LayerKeysOf(d, d.Recognised, memory->LineIds));
    d.Recognised.Memory = std::move(memory);
}

void FindLayerPoints(Design& d)
{
    if (RecognisedLayersHold(d) && !d.Recognised.Inner)
        d.Recognised.Inner = LayerPoints(d);
}

std::vector<ZahyouPoint> PolygonInnerPoints(TrelInLibrary& lib, int count)
{
    std::vector<ZahyouPoint> out;
    for (int i = 0; i < count; ++i) {
        ZahyouPoint p;
        if (lib.GetPolyInner(i, &p.X, &p.Y) == 0)
            p = {std::nan(""), std::nan("")};
        out.push_back(p);
    }
    return out;
}

namespace {

// The polygon of the library's last building just above the highest point of polygon j, -1 for
// none.
int polygonAbove(TrelInLibrary& lib, int j)
{
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    int style = 0;
    const int m = lib.GetCoordinats(TrelShapeStratumPolygon, j, x.data(), y.data(), &style);
    int top = -1;
    for (int k = 0; k < std::min(m, kTrelPolyPoints); ++k)
        if (top < 0 || y[static_cast<size_t>(k)] > y[static_cast<size_t>(top)])
            top = k;
    if (top < 0)
        return -1;
    int above = lib.FindPolygon(x[static_cast<size_t>(top)], y[static_cast<size_t>(top)] + kLayerProbeStep);
    // A highest point on the section's side finds nothing beside it: looked for above the middle
    // of each edge at that point instead.
    for (int side : {-1, 1}) {
        if (above >= 0)
            break;
        const int count = std::min(m, kTrelPolyPoints);
        const auto k = static_cast<size_t>((top + side + count) % count);
        const auto t = static_cast<size_t>(top);
        above = lib.FindPolygon((x[t] + x[k]) / 2, (y[t] + y[k]) / 2 + kLayerProbeStep);
    }
    return above;
}

} // namespace

std::vector<int16_t> NumberPolygons(TrelInLibrary& lib, int count, const std::vector<ZahyouPoint>* points,
                                    std::vector<int>* primary)
{
    const int n = std::max(0, count);
    std::vector<int16_t> layer(static_cast<size_t>(n), -1);
    if (!points) {
        for (int j = 0; j < n; ++j)
            layer[static_cast<size_t>(j)] = static_cast<int16_t>(std::min(j, 32767));
        if (primary) {
            primary->resize(static_cast<size_t>(n));
            for (int j = 0; j < n; ++j)
                (*primary)[static_cast<size_t>(j)] = j;
        }
        return layer;
    }
    if (primary)
        primary->assign(points->size(), -1);
    for (size_t i = 0; i < points->size(); ++i) {
        const ZahyouPoint& p = (*points)[i];
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            continue;
        const int j = lib.FindPolygon(p.X, p.Y);
        if (j < 0 || j >= n)
            continue;
        if (primary)
            (*primary)[i] = j;
        if (layer[static_cast<size_t>(j)] < 0)
            layer[static_cast<size_t>(j)] = static_cast<int16_t>(std::min<size_t>(i, 32767));
    }
    // A polygon that holds no layer's point takes the layer just above its highest point (a lens
    // or a line below the recognition's edge lies inside, or under, a layer the engineer saw).
    std::vector<int> above(static_cast<size_t>(n), -1);
    for (int j = 0; j < n; ++j)
        if (layer[static_cast<size_t>(j)] < 0)
            above[static_cast<size_t>(j)] = polygonAbove(lib, j);
    // Followed upwards through polygons that hold none themselves, at most once through each.
    for (int j = 0; j < n; ++j) {
        int k = j;
        for (int steps = 0; steps <= n && k >= 0 && k < n && layer[static_cast<size_t>(k)] < 0; ++steps)
            k = above[static_cast<size_t>(k)];
        if (layer[static_cast<size_t>(j)] < 0 && k >= 0 && k < n)
            layer[static_cast<size_t>(j)] = layer[static_cast<size_t>(k)];
    }
    return layer;
}

} // namespace strata

namespace strata {

namespace {

// The strata line (3 … 22) nearest to p, 0 when the ground line is nearer or there is none.
int lineAt(const Design& d, const ZahyouPoint& p)
{
    int best = 0;
    double bestDistance = INFINITY;
    for (int line = 0; line <= kLastSectionLine; ++line) {
        if (line == 1 || line == 2)
            continue;
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (n < 2)
            continue;
        for (int i = 0; i + 1 < n; ++i) {
            const double dist = SegmentDistance(p, d.ZahyouXY.at(line, i), d.ZahyouXY.at(line, i + 1));
            if (dist < bestDistance) {
                bestDistance = dist;
                best = line;
            }
        }
    }
    return best;
}

// The middle of the edge of outline (x, y, m points) that bounds it from above at its highest
// point `top` into g.Under: the outline runs one way round, so an edge along its upper side runs
// against the way its lower edges run; of the two edges at `top`, the longer across such one.
void markUnder(const std::vector<double>& x, const std::vector<double>& y, int m, int top, UnseenPolygon& g)
{
    double twiceArea = 0;
    for (int k = 0; k < m; ++k) {
        const auto a = static_cast<size_t>(k), b = static_cast<size_t>((k + 1) % m);
        twiceArea += x[a] * y[b] - x[b] * y[a];
    }
    if (m < 3 || twiceArea == 0)
        return;
    // Counter-clockwise, the inside lies left of every edge: below an edge that runs leftwards.
    const double above = twiceArea > 0 ? -1.0 : 1.0;
    double run = 0;
    for (int k : {(top + m - 1) % m, top}) {
        const auto a = static_cast<size_t>(k), b = static_cast<size_t>((k + 1) % m);
        const double dx = (x[b] - x[a]) * above;
        if (dx > run) {
            run = dx;
            g.UnderX = (x[a] + x[b]) / 2;
            g.UnderY = (y[a] + y[b]) / 2;
        }
    }
}

} // namespace

std::vector<UnseenPolygon> UnseenPolygonsOf(TrelInLibrary& lib, const std::vector<int16_t>& layerOf,
                                            const std::vector<int>* primary, double edge)
{
    const size_t n = layerOf.size();
    std::vector<UnseenPolygon> out(n);
    if (!primary)
        return out;
    std::vector<int> holds(n, 0); // layers' points each polygon holds
    for (size_t i = 0; i < primary->size(); ++i) {
        const int j = (*primary)[i];
        if (j < 0 || static_cast<size_t>(j) >= n)
            continue;
        if (++holds[static_cast<size_t>(j)] == 2)
            out[static_cast<size_t>(j)].OtherLayer = static_cast<int>(i);
    }
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    for (size_t j = 0; j < n; ++j) {
        if (holds[j] == 1)
            continue;
        UnseenPolygon& g = out[j];
        g.Layer = layerOf[j];
        g.Below = holds[j] == 0 ? INFINITY : edge;
        int style = 0;
        const int m =
            std::min(lib.GetCoordinats(TrelShapeStratumPolygon, static_cast<int>(j), x.data(), y.data(), &style),
                     kTrelPolyPoints);
        int top = -1;
        for (int k = 0; k < m; ++k)
            if (top < 0 || y[static_cast<size_t>(k)] > y[static_cast<size_t>(top)])
                top = k;
        if (top < 0)
            continue; // no outline: no segment is ever found in it
        g.Unseen = true;
        g.TopX = x[static_cast<size_t>(top)];
        g.Top = holds[j] == 0 ? y[static_cast<size_t>(top)] : std::min(edge, y[static_cast<size_t>(top)]);
        markUnder(x, y, m, top, g);
    }
    return out;
}

int LineUnder(const Design& d, const UnseenPolygon& g)
{
    if (std::isfinite(g.UnderX) && std::isfinite(g.UnderY))
        return lineAt(d, {g.UnderX, g.UnderY});
    return lineAt(d, {g.TopX, g.Top});
}

UnseenGroundReport UnseenGroundOf(const Design& d)
{
    UnseenGroundReport report;
    const std::shared_ptr<const GroundMap> map = GroundMapOf(d);
    const std::optional<std::vector<ZahyouPoint>>& points = map->Layers;
    if (!points || points->empty() || d.ZahyouCount[0] < 2)
        return report;
    const StrataBottomParts& p = map->Parts;
    if (!std::isfinite(p.Bottom))
        return report;
    const auto lib = TrelInLibrary::sharedQuietly();
    if (!lib)
        return report;
    TrelInSession session(*lib);
    map->AddLines(*lib);
    const int count = std::min(lib->CreatePolygon(p.Bottom, 0), kTrelPolygons);
    if (count <= 0)
        return report;
    std::vector<int> primary;
    const std::vector<int16_t> layerOf = NumberPolygons(*lib, count, &*points, &primary);
    const std::vector<UnseenPolygon> polygons = UnseenPolygonsOf(*lib, layerOf, &primary, p.LayersBottom);
    for (size_t i = 0; i < primary.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (primary[i] >= 0 && primary[k] == primary[i])
                report.Merged.emplace_back(static_cast<int>(k), static_cast<int>(i));
    for (const UnseenPolygon& g : polygons) {
        if (!g.Unseen || g.OtherLayer >= 0 || !(g.Top > p.Reach))
            continue;
        report.Unseen.push_back({LineUnder(d, g), g.Top, g.Layer});
    }
    std::sort(report.Unseen.begin(), report.Unseen.end(),
              [](const UnseenGround& a, const UnseenGround& b) { return a.Top > b.Top; });
    return report;
}

} // namespace strata
