#include "drawing/cadexport.h"

#include "model/design.h"
#include "platform/cp932.h"
#include "platform/drawsurface.h"
#include "platform/uihelpers.h"
#include "platform/vbnum.h"
#include "platform/vbraise.h"
#include "ranges/rangemeasure.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace drawing {

// ---- sheets and scales ----

const std::array<CadPaper, kCadPaperCount>& CadPaperSize()
{
    static const std::array<CadPaper, kCadPaperCount> table = {{
        {QStringLiteral("A0 1189 × 841"), 1189, 841},
        {QStringLiteral("A1 841 × 594"), 841, 594},
        {QStringLiteral("A2 594 × 420"), 594, 420},
        {QStringLiteral("A3 420 × 297"), 420, 297},
        {QStringLiteral("A4 297 × 210"), 297, 210},
        {QStringLiteral("JIS B1 1030 × 728"), 1030, 728},
        {QStringLiteral("JIS B2 728 × 515"), 728, 515},
        {QStringLiteral("JIS B3 515 × 364"), 515, 364},
        {QStringLiteral("JIS B4 364 × 257"), 364, 257},
        {QStringLiteral("ISO B1 1000 × 707"), 1000, 707},
        {QStringLiteral("ISO B2 707 × 500"), 707, 500},
        {QStringLiteral("ISO B3 500 × 353"), 500, 353},
        {QStringLiteral("ISO B4 353 × 250"), 353, 250},
    }};
    return table;
}

int16_t GetPaperWidth(int16_t index)
{
    if (index < 0 || index >= kCadPaperCount)
        return 0;
    return CadPaperSize()[static_cast<size_t>(index)].width;
}

int16_t GetPaperHeight(int16_t index)
{
    if (index < 0 || index >= kCadPaperCount)
        return 0;
    return CadPaperSize()[static_cast<size_t>(index)].height;
}

const std::array<CadScaleEntry, kCadScaleCount>& CadScale()
{
    static const std::array<CadScaleEntry, kCadScaleCount> table = {{
        {QStringLiteral("1:1000"), 1000, 0.1},
        {QStringLiteral("1:500"), 500, 0.2},
        {QStringLiteral("1:200"), 200, 0.5},
        {QStringLiteral("1:100"), 100, 1.0},
        {QStringLiteral("1:50"), 50, 2.0},
        {QStringLiteral("1:20"), 20, 5.0},
        {QStringLiteral("1:10"), 10, 10.0},
    }};
    return table;
}

// ---- primitives ----

void DrawText(cad::CadControl& cad, double X, double Y, const QString& text, double size, int16_t align)
{
    cad.CreateText(text, X, Y, size, size, 0.0, 0.0, align);
    cad.EntryShape();
}

namespace {

// Length of the leader's shoulder, m: half the text's CP932 byte count rounded half to even,
// then halved and rounded down (20 bytes → 5, 7 → 2, 5 → 1, 0 → 0).
double ShoulderLength(const QString& text)
{
    const double half = static_cast<double>(cp932::byteLength(text)) / 2.0;
    const double n = std::nearbyint(half); // the default rounding: halves to the even integer
    return std::floor(n * 0.5);
}

} // namespace

void DrawLeader(const Design& d, cad::CadControl& cad, double X, double Y, double offsetX, double offsetY,
                int16_t alignV, int16_t alignH, double size, const QString& text1, const QString& text2)
{
    if (!CadModeOn(d))
        return;
    cad.CreateLeader(text1, size, size, 0.0);
    cad.AddPoint(X, Y);
    const double ex = alignH != 0 ? X + offsetX : X - offsetX;
    const double ey = alignV != 0 ? Y - offsetY : Y + offsetY;
    cad.AddPoint(ex, ey);
    const double m = ShoulderLength(text1);
    cad.AddPoint(alignH != 0 ? X + m : X - m, ey);
    cad.EntryShape();
    if (!text2.isEmpty())
        DrawText(cad, ex, ey - 0.3, text2, size, alignH != 0 ? int16_t{16} : int16_t{18});
}

void DrawSizeLine(const Design& d, cad::CadControl& cad, double X1, double Y1, double X2, double Y2, double size,
                  double dist, double angle)
{
    if (!CadModeOn(d))
        return;
    const bool downRight = ranges::IsSlopeDownRight(d) != 0;
    const double r = MathModule::DegToRad(downRight ? 270.0 - angle : angle - 90.0);
    const PointXY A = MathModule::GetPolarPoint(PointXY{X1, Y1}, r, dist);
    const PointXY B = MathModule::GetPolarPoint(PointXY{X2, Y2}, r, dist);
    const std::array<int16_t, 3> flags{0, 0, 67};
    const std::array<double, 4> settings{1.0, 2.0, 3.1, 10.0};
    if (!downRight)
        cad.CreateLinearDim({A.X, A.Y, B.X, B.Y, X1, Y1, X2, Y2}, flags, settings, size);
    else
        cad.CreateLinearDim({B.X, B.Y, A.X, A.Y, X2, Y2, X1, Y1}, flags, settings, size);
    cad.EntryShape();
}

// ---- the build ----

namespace {

// A stored coordinate at or above this marks a missing section line.
constexpr double kMissingCoordinate = 99999999.0;
// Coordinates from this value up do not count for the automatic datum level.
constexpr double kAutoDLLimit = 999999.0;
// More ticks than this on one axis means a scale-number interval that cannot be meant: that
// axis gets its line but no ticks and numbers.
constexpr double kMaxGridTicks = 5000.0;

// RGB(r, g, b) as the CAD control takes it: red in the low byte.
constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// CadOutMode is -1 for the life of one build and 0 again when it ends, however it ends.
class CadOutModeScope {
public:
    explicit CadOutModeScope(Design& d) : d_(d) { d_.CadOutMode = -1; }
    ~CadOutModeScope() { d_.CadOutMode = 0; }
    CadOutModeScope(const CadOutModeScope&) = delete;
    CadOutModeScope& operator=(const CadOutModeScope&) = delete;

private:
    Design& d_;
};

// One build: the design, its export state, the devices and the sheet geometry.
struct Build {
    Design& d;
    CadExportState& state;
    CadExportHost& host;
    const CadExportSettings& settings;
    cad::CadControl& cad;
    DrawViewRecord view;
    DrawViewRecord grid; // the grid's box: the view's, or within the sheet moved away from it
    double cx = 0, cy = 0, hw = 0, hh = 0, top = 0, f = 1;
    int16_t arcStyle = 0;
    int16_t frameStyle = 0;
};

// Section line `line` as stored, without its points that are missing or not a finite number.
std::vector<PointXY> StoredLineOf(const Design& d, int line)
{
    const int count = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
    std::vector<PointXY> points;
    for (int i = 0; i < count; ++i) {
        const ZahyouPoint& p = d.ZahyouXY.at(line, i);
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || p.X >= kMissingCoordinate || p.Y >= kMissingCoordinate)
            continue;
        points.push_back({p.X, p.Y});
    }
    return points;
}

// The section's lines: ground, slip surface, anchorage ground and strata lines.
std::vector<std::vector<PointXY>> SectionLinesOf(const Design& d)
{
    std::vector<std::vector<PointXY>> lines;
    for (int line = 0; line <= 22; ++line) {
        std::vector<PointXY> points = StoredLineOf(d, line);
        if (!points.empty())
            lines.push_back(std::move(points));
    }
    return lines;
}

// A box of the section's metres; empty (low > high) along an axis without extent.
struct SheetBox {
    double x0 = 1, x1 = 0, y0 = 1, y1 = 0;
    bool empty() const { return x0 > x1 || y0 > y1; }
};

SheetBox ExtentOfLines(const std::vector<std::vector<PointXY>>& lines)
{
    SheetBox box;
    bool any = false;
    for (const auto& line : lines) {
        for (const PointXY& p : line) {
            box.x0 = any ? std::min(box.x0, p.X) : p.X;
            box.x1 = any ? std::max(box.x1, p.X) : p.X;
            box.y0 = any ? std::min(box.y0, p.Y) : p.Y;
            box.y1 = any ? std::max(box.y1, p.Y) : p.Y;
            any = true;
        }
    }
    return box;
}

// Whether the segment a-b has a point inside `box` (its edges included): the segment is cut
// to the box along both axes in turn (Liang-Barsky).
bool SegmentMeetsSheet(const PointXY& a, const PointXY& b, const SheetBox& box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const auto cut = [&t0, &t1](double p, double q) {
        // p t <= q must hold along the segment a + t (b - a).
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    return cut(-dx, a.X - box.x0) && cut(dx, box.x1 - a.X) && cut(-dy, a.Y - box.y0) && cut(dy, box.y1 - a.Y);
}

// Whether the sheet `box` shows any of the section's lines.
bool SheetShowsSection(const SheetBox& box, const std::vector<std::vector<PointXY>>& lines)
{
    for (const auto& line : lines) {
        if (line.size() == 1 && SegmentMeetsSheet(line[0], line[0], box))
            return true;
        for (size_t i = 1; i < line.size(); ++i)
            if (SegmentMeetsSheet(line[i - 1], line[i], box))
                return true;
    }
    return false;
}

// Whether the part `box` of the view shows part of the slope: a stretch of a section line
// between the slope's ends along x, or an anchor.
bool ShowsSlope(const SheetBox& box, const std::vector<std::vector<PointXY>>& lines, std::pair<double, double> slopeX,
                const std::vector<std::pair<PointXY, PointXY>>& anchors)
{
    const SheetBox cut{std::max(box.x0, slopeX.first), std::min(box.x1, slopeX.second), box.y0, box.y1};
    if (!cut.empty() && SheetShowsSection(cut, lines))
        return true;
    for (const auto& [head, end] : anchors)
        if (SegmentMeetsSheet(head, end, box))
            return true;
    return false;
}

// The extent along y of the section lines between the slope's ends along x, and of the anchors.
std::pair<double, double> SlopeHeightOf(const std::vector<std::vector<PointXY>>& lines, std::pair<double, double> slopeX,
                                        const std::vector<std::pair<PointXY, PointXY>>& anchors)
{
    double low = 1, high = 0;
    const auto take = [&low, &high](double y) {
        const bool first = low > high;
        low = first ? y : std::min(low, y);
        high = first ? y : std::max(high, y);
    };
    const auto within = [&slopeX](double x) { return slopeX.first <= x && x <= slopeX.second; };
    for (const auto& line : lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            if (within(line[i].X))
                take(line[i].Y);
            if (i == 0)
                continue;
            // Where the stretch before the point crosses an end of the slope.
            const PointXY& a = line[i - 1];
            const PointXY& b = line[i];
            for (const double x : {slopeX.first, slopeX.second})
                if ((a.X - x) * (b.X - x) < 0)
                    take(a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X));
        }
    }
    for (const auto& [head, end] : anchors) {
        take(head.Y);
        take(end.Y);
    }
    return {low, high};
}

// Along one axis: the sheet's centre `c` (half size `half`) stays where the sheet holds the
// section's extent low … high already (the slope's, where the section is longer than the
// sheet); else it goes to the middle of that extent.
double HoldingCentre(double c, double half, double low, double high, std::pair<double, double> slope)
{
    if (high - low > 2 * half && slope.first <= slope.second) {
        low = slope.first;
        high = slope.second;
    }
    constexpr double kSlack = 1e-9;
    if (c - half <= low + kSlack && high - kSlack <= c + half)
        return c;
    return (low + high) / 2;
}

} // namespace

PointXY SheetCentre(const DrawViewRecord& view, double hw, double hh, const std::vector<std::vector<PointXY>>& lines,
                    const SlopeExtent& slope, const std::vector<std::pair<PointXY, PointXY>>& anchors)
{
    const std::pair<double, double> slopeX{slope.x0, slope.x1};
    PointXY c{(view.Xmin + view.Xmax) / 2, (view.Ymin + view.Ymax) / 2};
    SheetBox section = ExtentOfLines(lines);
    if (section.empty() || !std::isfinite(c.X) || !std::isfinite(c.Y))
        return c;
    // The part of the view that the sheet at its middle covers.
    const SheetBox seen{std::max(std::min(view.Xmin, view.Xmax), c.X - hw), std::min(std::max(view.Xmin, view.Xmax), c.X + hw),
                        std::max(std::min(view.Ymin, view.Ymax), c.Y - hh), std::min(std::max(view.Ymin, view.Ymax), c.Y + hh)};
    if (!seen.empty() && ShowsSlope(seen, lines, slopeX, anchors))
        return c;
    for (const auto& [head, end] : anchors)
        for (const PointXY& p : {head, end}) {
            section.x0 = std::min(section.x0, p.X);
            section.x1 = std::max(section.x1, p.X);
            section.y0 = std::min(section.y0, p.Y);
            section.y1 = std::max(section.y1, p.Y);
        }
    c.X = HoldingCentre(c.X, hw, section.x0, section.x1, slopeX);
    c.Y = HoldingCentre(c.Y, hh, section.y0, section.y1, {slope.y0, slope.y1});
    return c;
}

SlopeExtent SlopeExtentOf(const Design& d, const std::vector<std::pair<PointXY, PointXY>>& anchors)
{
    double low = 1, high = 0;
    const auto take = [&low, &high](double x) {
        if (!std::isfinite(x) || x >= kMissingCoordinate)
            return;
        const bool first = low > high;
        low = first ? x : std::min(low, x);
        high = first ? x : std::max(high, x);
    };
    // The slope ranges: the ground points from the lower end to the upper end of each.
    const std::vector<PointXY> ground = StoredLineOf(d, 0);
    const int groundCount = std::clamp<int>(d.ZahyouCount[0], 0, ZahyouTable::kPoints);
    for (size_t slot = 0; slot < std::min<size_t>(10, d.NorimenRanges.size()); ++slot) {
        const NorimenRange& r = d.NorimenRanges[slot];
        if (r.TopIndex <= 0 || r.BottomIndex <= 0)
            continue;
        const int from = std::min<int>(r.TopIndex, r.BottomIndex);
        const int to = std::min<int>(std::max<int>(r.TopIndex, r.BottomIndex), groundCount);
        for (int j = from; j <= to; ++j)
            take(d.ZahyouXY.at(0, j - 1).X);
    }
    // The slip surface, which meets the ground at the toe and behind the crest.
    for (const PointXY& p : StoredLineOf(d, 1))
        take(p.X);
    // Without either: the ground from the first to the last stretch that is not level; without
    // that, the whole section.
    if (low > high)
        for (size_t i = 1; i < ground.size(); ++i)
            if (std::abs(ground[i].Y - ground[i - 1].Y) > 1e-3) {
                take(ground[i - 1].X);
                take(ground[i].X);
            }
    if (low > high) {
        const SheetBox all = ExtentOfLines(SectionLinesOf(d));
        if (!all.empty()) {
            take(all.x0);
            take(all.x1);
        }
    }
    for (const auto& [head, end] : anchors) {
        take(head.X);
        take(end.X);
    }
    SlopeExtent out{low, high, 1, 0};
    if (low > high)
        return out;
    std::tie(out.y0, out.y1) = SlopeHeightOf({ground, StoredLineOf(d, 1)}, {low, high}, anchors);
    if (out.y0 > out.y1)
        std::tie(out.y0, out.y1) = SlopeHeightOf(SectionLinesOf(d), {low, high}, anchors);
    return out;
}

namespace {

// The x extent of the datum-level marks: the view's, within the sheet; the sheet's own where the
// view lies wholly beside it or the sheet was moved along x away from the view's middle (the view
// then shows none of the slope).
std::pair<double, double> DLExtentOf(const DrawViewRecord& view, double cx, double hw)
{
    if (cx != (view.Xmin + view.Xmax) / 2)
        return {cx - hw, cx + hw};
    const double low = std::max(view.Xmin, cx - hw);
    const double high = std::min(view.Xmax, cx + hw);
    if (low < high)
        return {low, high};
    return {cx - hw, cx + hw};
}

// The grid's box: the view's where the sheet stands at its middle; where the sheet was moved
// away from the view (which then shows none of the slope), the section's extent within the
// sheet, clear of its edges by room for the ticks and their numbers (the sheet itself where the
// section lies beside that room).
DrawViewRecord GridBoxOf(const DrawViewRecord& view, double cx, double cy, double hw, double hh,
                         const std::vector<std::vector<PointXY>>& lines)
{
    if (cx == (view.Xmin + view.Xmax) / 2 && cy == (view.Ymin + view.Ymax) / 2)
        return view;
    const double mx = std::min(3.0, hw / 4), my = std::min(3.0, hh / 4);
    DrawViewRecord grid = view;
    grid.Xmin = cx - hw + mx;
    grid.Xmax = cx + hw - mx;
    grid.Ymin = cy - hh + my;
    grid.Ymax = cy + hh - my;
    const SheetBox section = ExtentOfLines(lines);
    const double x0 = std::max(grid.Xmin, section.x0), x1 = std::min(grid.Xmax, section.x1);
    const double y0 = std::max(grid.Ymin, section.y0), y1 = std::min(grid.Ymax, section.y1);
    if (x0 < x1 && y0 < y1) {
        grid.Xmin = x0;
        grid.Xmax = x1;
        grid.Ymin = y0;
        grid.Ymax = y1;
    }
    return grid;
}

void ReadLayerFlags(CadExportState& state, const CadExportSettings& settings)
{
    state.CadLayerFlags = settings.layerList;
}

// One polyline through `points`; nothing for fewer than two points.
void Polyline(cad::CadControl& cad, const std::vector<PointXY>& points)
{
    if (points.size() < 2)
        return;
    cad.CreateLine();
    for (const PointXY& p : points)
        cad.AddPoint(p.X, p.Y);
    cad.EntryShape();
}

void DrawSegment(cad::CadControl& cad, double x1, double y1, double x2, double y2)
{
    cad.CreateLine();
    cad.AddPoint(x1, y1);
    cad.AddPoint(x2, y2);
    cad.EntryShape();
}

// Section line `slot` as one polyline in stored order (slots 1 and 2 are the bridge
// library's). Nothing for a missing line or one of fewer than two points.
void DrawLine(const Design& d, cad::CadControl& cad, int slot)
{
    if (!CadModeOn(d) || slot == 1 || slot == 2)
        return;
    const int count = std::min<int>(d.ZahyouCount[static_cast<size_t>(slot)], ZahyouTable::kPoints);
    if (count < 1)
        return;
    const ZahyouPoint& first = d.ZahyouXY.at(slot, 0);
    if (first.X >= kMissingCoordinate || first.Y >= kMissingCoordinate)
        return;
    std::vector<PointXY> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const ZahyouPoint& p = d.ZahyouXY.at(slot, i);
        points.push_back({p.X, p.Y});
    }
    Polyline(cad, points);
}

// The first multiple of `interval` above `from` - 0.05 and how many ticks from there to `to`;
// 0 ticks for an interval that is not a positive finite number or would give too many.
int GridTicks(double from, double to, double interval, double& first)
{
    if (!std::isfinite(interval) || !(interval > 0) || !std::isfinite(from) || !std::isfinite(to))
        return 0;
    first = (std::floor((from - 0.05) / interval) + 1.0) * interval;
    if (first > to)
        return 0;
    const double n = std::floor((to - first) / interval) + 1.0;
    if (!(n <= kMaxGridTicks))
        return 0;
    return static_cast<int>(n);
}

void DrawGrid(const Build& b, double size)
{
    const DrawViewRecord& v = b.grid;
    DrawSegment(b.cad, v.Xmin, v.Ymin, v.Xmax, v.Ymin);
    DrawSegment(b.cad, v.Xmin, v.Ymin, v.Xmin, v.Ymax);
    const double px = b.d.DrawRange.ScaleIntervalX;
    const double py = b.d.DrawRange.ScaleIntervalY;
    double x0 = 0;
    const int nx = GridTicks(v.Xmin, v.Xmax, px, x0);
    for (int k = 0; k < nx; ++k) {
        const double x = x0 + k * px;
        if (x > v.Xmax)
            break;
        DrawSegment(b.cad, x, v.Ymin, x, v.Ymin - 1);
        b.cad.CreateText(vb::CStr(x), x, v.Ymin - 1.2, size, size, 0.0, 1.57, 18);
        b.cad.EntryShape();
    }
    double y0 = 0;
    const int ny = GridTicks(v.Ymin, v.Ymax, py, y0);
    for (int k = 0; k < ny; ++k) {
        const double y = y0 + k * py;
        if (y > v.Ymax)
            break;
        DrawSegment(b.cad, v.Xmin, y, v.Xmin - 1, y);
        b.cad.CreateText(vb::CStr(y), v.Xmin - 1.2, y, size, size, 0.0, 0.0, 18);
        b.cad.EntryShape();
    }
}

void DrawDLLine(cad::CadControl& cad, double dl, double xmin, double xmax, double f)
{
    const QString label = QStringLiteral("DL = ") + vb::Format(dl, QStringLiteral("0.0"));
    DrawSegment(cad, xmin, dl, xmin + 4, dl);
    DrawText(cad, xmin + 2, dl, label, 5 * f, 14);
    DrawSegment(cad, xmax, dl, xmax - 4, dl);
    DrawText(cad, xmax - 2, dl, label, 5 * f, 14);
}

// The soil table's header lines, metres.
constexpr double kSoilHeaderHeight = 0.4;
constexpr double kSoilHeaderPitch = 0.6;
constexpr double kSoilHeaderClear = 0.15;

void DrawSoilTable(const Design& d, cad::CadControl& cad, double x0, double top, double f)
{
    constexpr std::array<double, 6> widths{2.0, 5.5, 2.5, 2.5, 2.5, 3.0};
    constexpr double total = 18.0;
    std::array<double, 7> E{};
    std::array<double, 7> C{}; // C[k], k = 1 … 6
    E[0] = x0;
    for (size_t k = 1; k <= 6; ++k) {
        E[k] = E[k - 1] + widths[k - 1];
        C[k] = E[k - 1] + widths[k - 1] / 2;
    }
    const double size = 5 * f;

    DrawText(cad, x0 + 9, top - 4.3, QStringLiteral("土質定数"), size, 6);

    DrawSegment(cad, x0, top - 5.5, x0 + total, top - 5.5);
    for (double e : E)
        DrawSegment(cad, e, top - 5.5, e, top - 7.5);
    DrawSegment(cad, x0, top - 7.5, x0 + total, top - 7.5);

    // The headers fit their cells: three lines at 0.6 m pitch in the 2 m band, each at most
    // 0.4 m high (a clear 0.2 m between lines) and narrower where it would otherwise reach the
    // column lines (0.15 m clear each side; a full-width character is as wide as it is high).
    // Sizes are paper millimetres: h metres are 10 · f · h.
    auto headerSize = [f](const QString& text, double column) {
        const double ems = static_cast<double>(cp932::byteLength(text)) / 2.0;
        const double h = ems > 0 ? std::min(kSoilHeaderHeight, (column - 2 * kSoilHeaderClear) / ems) : kSoilHeaderHeight;
        return 10.0 * f * h;
    };
    const std::array<std::array<QString, 3>, 6> header = {{
        {QStringLiteral("No."), QString(), QString()},
        {QStringLiteral("地層名"), QString(), QString()},
        {QStringLiteral("湿潤重量"), QStringLiteral("γt"), QStringLiteral("(kN/m3)")},
        {QStringLiteral("飽和重量"), QStringLiteral("γsat"), QStringLiteral("(kN/m3)")},
        // Cohesion is a stress.
        {QStringLiteral("粘着力"), QStringLiteral("C"), QStringLiteral("(kN/m2)")},
        {QStringLiteral("内部摩擦角"), QStringLiteral("φ"), QStringLiteral("(°)")},
    }};
    for (size_t k = 0; k < header.size(); ++k)
        for (size_t line = 0; line < 3; ++line)
            if (!header[k][line].isEmpty())
                DrawText(cad, C[k + 1], top - 5.7 - kSoilHeaderPitch * static_cast<double>(line), header[k][line],
                         headerSize(header[k][line], widths[k]), 6);

    double textLine = top - 7.8;
    double rowLine = top - 7.5;
    const int strata = std::clamp<int>(d.TisouCount, 0, kStratumEntries);
    for (int i = 0; i < strata; ++i) {
        if (d.TisouTishitu[static_cast<size_t>(i)] < 0)
            continue;
        DrawText(cad, C[1], textLine, vb::CStr(i + 1), size, 6);
        DrawText(cad, C[2], textLine, d.TisouName[static_cast<size_t>(i)], size, 6);
        DrawText(cad, E[3] - 0.1, textLine, QStringLiteral("0.00"), size, 2);
        DrawText(cad, E[4] - 0.2, textLine, QStringLiteral("0.00"), size, 2);
        DrawText(cad, E[5] - 0.3, textLine, QStringLiteral("0.00"), size, 2);
        DrawText(cad, E[6] - 0.4, textLine, QStringLiteral("0.000"), size, 2);
        textLine -= 1;
        rowLine -= 1;
        DrawSegment(cad, x0, rowLine, x0 + total, rowLine);
    }
    for (double e : E)
        DrawSegment(cad, e, top - 5.5, e, rowLine);
}

// The committed slope ranges as polylines on the ground line: a continuous range through
// every ground point between its two ends, a single-line range from its top to its bottom.
void DrawSlopeRanges(const Design& d, cad::CadControl& cad)
{
    for (int i = 0; i <= 9; ++i) {
        const NorimenRange& r = d.NorimenRanges[static_cast<size_t>(i)];
        if (r.TopIndex <= 0 || r.BottomIndex <= 0)
            continue;
        if (!ranges::EndsOnStore(r))
            continue;
        std::vector<PointXY> points;
        auto add = [&](int number) {
            const ZahyouPoint& p = ranges::GroundPoint(d, number);
            points.push_back({p.X, p.Y});
        };
        if (r.LineType == 1) {
            // From the bottom end to the top end, whichever way the numbers run (on a slope
            // falling to +x the bottom number is the larger).
            const int step = r.TopIndex >= r.BottomIndex ? 1 : -1;
            for (int j = r.BottomIndex;; j += step) {
                add(j);
                if (j == r.TopIndex)
                    break;
            }
        } else {
            add(r.TopIndex);
            add(r.BottomIndex);
        }
        Polyline(cad, points);
    }
}

void LayerContent(Build& b, int16_t n)
{
    Design& d = b.d;
    cad::CadControl& cad = b.cad;
    switch (n) {
    case CadLayerNo::Tikeisen: DrawLine(d, cad, 0); break;
    case CadLayerNo::Tisousen:
        for (int s = 1; s <= 22; ++s)
            DrawLine(d, cad, s);
        break;
    case CadLayerNo::Suberimen:
        b.host.RecogniseStrata();
        b.host.CadSuberiLine(cad, b.arcStyle);
        break;
    case CadLayerNo::Teityakujiban:
        b.host.RecogniseStrata();
        b.host.CadTeityakuLine(cad, b.arcStyle);
        break;
    case CadLayerNo::Tisoumei: {
        const int strata = std::clamp<int>(d.TisouCount, 0, kStratumEntries);
        for (int i = 0; i < strata; ++i) {
            if (d.TisouTishitu[static_cast<size_t>(i)] < 0)
                continue;
            const PointXY p = b.host.StratumLabelPoint(i);
            DrawText(cad, p.X, p.Y, d.TisouName[static_cast<size_t>(i)], 5 * b.f, 6);
        }
        break;
    }
    case CadLayerNo::Norimen: DrawSlopeRanges(d, cad); break;
    case CadLayerNo::Grid: DrawGrid(b, 5 * b.f); break;
    case CadLayerNo::Title: DrawText(cad, b.cx, b.top, b.settings.title, 20 * b.f, 6); break;
    case CadLayerNo::Pr:
        DrawText(cad, b.cx, b.top - 5,
                 QStringLiteral("必要抑止力 Pr = ") + vb::Format(d.AncInput.pr(UnitSystemCode::SI), QStringLiteral("0.0")) +
                     QStringLiteral(" (kN/m)"),
                 5 * b.f, 6);
        break;
    case CadLayerNo::TisouTable: {
        const double x0 = b.settings.soilTableLeft ? b.cx - b.hw + 4 : b.cx + b.hw - 22;
        DrawSoilTable(d, cad, x0, b.top, b.f);
        break;
    }
    case CadLayerNo::DLLine: {
        const auto [xmin, xmax] = DLExtentOf(b.view, b.cx, b.hw);
        DrawDLLine(cad, b.settings.dl, xmin, xmax, b.f);
        break;
    }
    case CadLayerNo::Paper:
        Polyline(cad, {{b.cx + b.hw, b.cy + b.hh},
                       {b.cx - b.hw, b.cy + b.hh},
                       {b.cx - b.hw, b.cy - b.hh},
                       {b.cx + b.hw, b.cy - b.hh},
                       {b.cx + b.hw, b.cy + b.hh}});
        break;
    default: break; // 5 to 8: the case drawing's
    }
}

// The queued annotations, list by list, each on its own layer, sizes scaled by f.
void ReplayNotes(const Build& b)
{
    const Design& d = b.d;
    cad::CadControl& cad = b.cad;
    const CadNoteLists& notes = b.state.notes;
    const double f = b.f;
    for (int i = 1; i <= notes.CadFontList->count(); ++i) {
        const auto it = notes.CadFontList->item(i);
        cad.SetCurrentLayer(it->LayerNo());
        DrawText(cad, it->X(), it->y(), it->StringValue(), it->fontsize() * f, it->TextAlign());
    }
    for (int i = 1; i <= notes.CadArrowList->count(); ++i) {
        const auto it = notes.CadArrowList->item(i);
        cad.SetCurrentLayer(it->LayerNo());
        DrawLeader(d, cad, it->X(), it->y(), it->offsetX(), it->offsetY(), it->TextAlignV(), it->TextAlignH(),
                   it->fontsize() * f, it->StringValue1(), it->StringValue2());
    }
    for (int i = 1; i <= notes.CadSizeLineList->count(); ++i) {
        const auto it = notes.CadSizeLineList->item(i);
        cad.SetCurrentLayer(it->LayerNo());
        DrawSizeLine(d, cad, it->X1(), it->Y1(), it->X2(), it->Y2(), it->fontsize() * f, it->dist(), it->angle());
    }
    for (int i = 1; i <= notes.CadAngleList->count(); ++i) {
        const auto it = notes.CadAngleList->item(i);
        const double size = it->fontsize() * f;
        cad.SetCurrentLayer(it->LayerNo());
        cad.CreateAngleDim({it->X(), it->y(), it->TopLeftX(), it->TopLeftY(), it->TopRightX(), it->TopRightY(),
                            it->BottomLeftX(), it->BottomLeftY(), it->BottomRightX(), it->BottomRightY()},
                           {0, 1, 0}, QStringLiteral(" "), size);
        cad.EntryShape();
        const PointXY bl{it->BottomLeftX(), it->BottomLeftY()};
        const PointXY br{it->BottomRightX(), it->BottomRightY()};
        const PointXY M = MathModule::GetPointOnLine(SegmentXY{bl.X, bl.Y, br.X, br.Y}, MathModule::GetLength2P(bl, br) / 2);
        cad.SetCurrentLayer(it->LayerNo());
        DrawText(cad, it->TextAlign() == 0 ? M.X + 0.3 : M.X - 0.3, M.Y, it->AngleValue(), size, it->TextAlign());
    }
}

} // namespace

void ExportDrawing(Design& d, CadExportState& state, CadExportHost& host, const CadExportSettings& settings,
                   cad::CadControl& cad, cad::CadControl& preview, const QString& previewFile, int16_t paperIndex,
                   int16_t scaleIndex, int16_t newDrawing, int16_t zoomAll)
{
    // 1. The mode, the flags and new annotation lists.
    const CadOutModeScope mode(d);
    ReadLayerFlags(state, settings);
    state.notes.Renew();

    // 2. The sheet in the section's metres.
    if (scaleIndex < 0 || scaleIndex >= kCadScaleCount)
        vb::raise(vb::ErrSubscript, QStringLiteral("CadScale"));
    const CadScaleEntry& scale = CadScale()[static_cast<size_t>(scaleIndex)];
    const double width = GetPaperWidth(paperIndex);
    const double height = GetPaperHeight(paperIndex);
    Build b{d, state, host, settings, cad, host.DrawView(), {}};
    b.hw = scale.denominator / 1000.0 * width / 2;
    b.hh = scale.denominator / 1000.0 * height / 2;
    const auto lines = SectionLinesOf(d);
    // The anchors of the shown result, where one is shown.
    const std::vector<std::pair<PointXY, PointXY>> anchors =
        d.JyoukenKakuteiFlag == -1 ? host.ShownAnchors() : std::vector<std::pair<PointXY, PointXY>>{};
    const PointXY centre = SheetCentre(b.view, b.hw, b.hh, lines, SlopeExtentOf(d, anchors), anchors);
    b.cx = centre.X;
    b.cy = centre.Y;
    b.grid = GridBoxOf(b.view, b.cx, b.cy, b.hw, b.hh, lines);
    b.top = b.cy + b.hh - 2;
    b.f = scale.factor;

    // 3. Empty drawings.
    if (newDrawing == -1) {
        preview.NewDrawing();
        preview.SetViewOption(-1);
        cad.NewDrawing();
    } else {
        preview.ClearDrawing();
        cad.ClearDrawing();
    }

    // 4. Styles, sheet, window and scale.
    cad.PrepareDrawing();
    b.arcStyle = static_cast<int16_t>(cad.AddColor(QStringLiteral("円弧R"), 2, 1, Rgb(255, 0, 255), Rgb(255, 0, 255)));
    b.frameStyle = static_cast<int16_t>(cad.AddColor(QStringLiteral("枠線"), 0, 4, Rgb(255, 255, 0), Rgb(255, 255, 0)));
    cad.SetPaper(paperIndex, 1, 10.0, 0.0, 0.0);
    cad.SetWindow(1, width / 2, height / 2, b.cx, b.cy);
    cad.SetScale(scale.denominator);

    // 5. The layers and their contents; the case drawing after layer 8.
    for (const int16_t n : kCadLayerDefineOrder) {
        const CadLayerDef& def = CadLayerTable()[static_cast<size_t>(n)];
        cad.SetLayerName(n, def.name, def.romanName);
        cad.SetLayerColor(n, def.colorFromFrameStyle ? b.frameStyle : def.color);
        if (n != CadLayerNo::KouzoubutsuText)
            cad.SetCurrentLayer(n);
        cad.SetPropLineType(def.lineType);
        if (state.flag(n) == 1)
            LayerContent(b, n);
        if (n == CadLayerNo::AsibaText)
            host.RedrawCase();
    }

    // 6. The queued annotations.
    ReplayNotes(b);

    // 7. Fit, save the preview file and show it.
    if (zoomAll == -1)
        cad.ZoomAll();
    cad.Redraw();
    cad.SaveFile(previewFile);
    preview.OpenFile(previewFile);
    if (zoomAll == -1)
        preview.ZoomAll();
    preview.Redraw();
    // 8. The mode returns to 0 with `mode`.
}

double GetAutoDL(const Design& d)
{
    bool any = false;
    double lowest = 0;
    for (int line = 0; line < ZahyouTable::kLines; ++line) {
        const int count = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
        for (int i = 0; i < count; ++i) {
            const double y = d.ZahyouXY.at(line, i).Y;
            if (!(y < kAutoDLLimit))
                continue;
            if (!any || y < lowest)
                lowest = y;
            any = true;
        }
    }
    if (!any)
        return 0;
    return static_cast<double>(CommonEvent::RoundDown(static_cast<float>(lowest), -1));
}

} // namespace drawing
