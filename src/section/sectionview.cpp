/*
 * Draws the section's grid, axes, lines and ranges onto a surface, cut to the displayed frame when
 * clipping is on. FitDrawRange has to come first, as it sets the transform DrawView and the frame
 * Box that the drawing methods share. Lines drawn here are clipped in world coordinates before
 * they are transformed. What a hook draws is already in view coordinates, so it is taken off the
 * surface and replayed through the clipping functions. ALL_Redraw fixes the order in which the
 * layers of the picture cover each other.
 */
#include "section/sectionview.h"

#include "model/design.h"
#include "platform/angles.h"
#include "platform/drawsurface.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>

namespace sectionview {

DrawViewRecord FitTransform(ViewSettingsRecord& r)
{
    DrawViewRecord v;
    // Swapped limits are put in order and also written back to the caller's record, so
    // FitDrawRange can build its box straight from it.
    const double left = std::min(r.Xstart, r.Xend);
    const double right = std::max(r.Xstart, r.Xend);
    const double bottom = std::min(r.Ystart, r.Yend);
    const double top = std::max(r.Ystart, r.Yend);
    r.Xstart = left;
    r.Xend = right;
    r.Ystart = bottom;
    r.Yend = top;
    v.Xmin = left;
    v.Xmax = right;
    v.Ymin = bottom;
    v.Ymax = top;
    // The larger extent sets one scale for both directions, so shapes keep their proportions: 40
    // wide and 20 high gives kBoxSize / 40. A range without extent takes the fixed scale instead
    // of dividing by zero.
    const double e = std::max(right - left, top - bottom);
    v.Scale = e != 0 ? kBoxSize / e : kNoExtentScale;
    return v;
}

std::vector<double> RunPositions(double from, double to, double step)
{
    std::vector<double> out;
    // Written as a negated comparison so that a step that is not a number is refused along with
    // zero and negative ones.
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step))
        return out;
    // The first multiple of step above from, less a small allowance that lets a multiple lying on
    // from itself count. From 3 with step 5, the run starts at 5.
    const double start = (std::floor((from - kGridAllowance) / step) + 1) * step;
    if (start > to)
        return out;
    // Counted before anything is stored: from 5 to 20 by 5 gives 4. Above the limit the result is
    // empty, not a shortened run.
    const double lines = std::floor((to - start) / step) + 1;
    if (lines > kMaxRunLines)
        return out;
    // One place more than counted, as the repeated addition below can round differently from the
    // division.
    out.reserve(static_cast<size_t>(lines) + 1);
    for (double v = start; v <= to; v += step)
        out.push_back(v);
    return out;
}

bool DisplayRangeAcceptable(const ViewSettingsRecord& r)
{
    // Only zero extents and zero intervals are refused. Swapped limits pass because FitTransform
    // puts them in order.
    return r.Xend - r.Xstart != 0 && r.Yend - r.Ystart != 0 && r.GridIntervalX != 0 && r.GridIntervalY != 0 &&
           r.ScaleIntervalX != 0 && r.ScaleIntervalY != 0;
}

QString DisplayRangeRefusedMessage()
{
    return QStringLiteral("間違った値が入力されています。設定しなおしてください。");
}

QString AxisNumberText(double v) { return vb::CStr(v); }

bool InBox(const ViewBox& box, double x, double y)
{
    // The tolerance grows with the longer side, so points on an edge still count after rounding: a
    // box 100 wide allows 1e-7.
    const double tol = 1e-9 * std::max({1.0, std::abs(box.right - box.left), std::abs(box.top - box.bottom)});
    return x >= box.left - tol && x <= box.right + tol && y >= box.bottom - tol && y <= box.top + tol;
}

bool ClipToBox(const ViewBox& box, double& x1, double& y1, double& x2, double& y2)
{
    // Liang–Barsky: the segment x1 + t·dx, y1 + t·dy, 0 <= t <= 1, against the four edges.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0;
    double t1 = 1;
    // Each p is the segment's movement towards one edge and q the room left to that edge at the
    // start; a negative p means the segment is entering there, a positive one leaving.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - box.left, box.right - x1, y1 - box.bottom, box.top - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false; // parallel to this edge and outside it
            continue;
        }
        // Entering edges raise t0 and leaving edges lower t1. In a box from 0 to 10, the segment
        // (-5, 5) to (15, 5) gets t0 = 0.25 and t1 = 0.75, which leaves (0, 5) to (10, 5).
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // Nothing remains once entry lies after exit. Equality passes, so a segment touching a
        // corner yields a single point; on false the arguments are unchanged.
        if (t0 > t1)
            return false;
    }
    const double ax = x1, ay = y1;
    // An end that lies inside is not recalculated and keeps its exact value. The polyline case in
    // replay relies on this when it compares ends to see whether a line left the box.
    if (t1 < 1) {
        x2 = ax + t1 * dx;
        y2 = ay + t1 * dy;
    }
    if (t0 > 0) {
        x1 = ax + t0 * dx;
        y1 = ay + t0 * dy;
    }
    return true;
}

std::vector<std::pair<double, double>> ClipArcToBox(const ViewBox& box, double cx, double cy, double r, double a0,
                                                     double a1)
{
    std::vector<std::pair<double, double>> out;
    constexpr double kTurn = 2 * angles::kPi;
    double span = a1 - a0;
    // An end angle not after the start means the arc passes through zero, so 350° to 10° spans
    // 20°. Equal angles give a full turn.
    if (span <= 0)
        span += kTurn;
    if (!(r > 0) || !(span > 0))
        return out;
    // The angles, measured from a0 along the arc, where the circle meets an edge's line.
    std::vector<double> cuts{0, span};
    // acos lies between 0 and π, so -1 is free to mean that the circle does not reach the edge's
    // line.
    const auto meet = [&](double offset) { // cos or sin of the angle equals offset / r
        return std::abs(offset) <= r ? std::acos(std::clamp(offset / r, -1.0, 1.0)) : -1.0;
    };
    const auto addCut = [&](double angle) {
        // Brings the angle to a distance from a0 within one turn; only cuts strictly inside the
        // arc are kept, as both ends are in the list already.
        double t = std::fmod(angle - a0, kTurn);
        if (t < 0)
            t += kTurn;
        if (t > 0 && t < span)
            cuts.push_back(t);
    };
    // A vertical edge is met at the two angles with the same cosine, a and -a.
    for (const double x : {box.left, box.right}) {
        const double a = meet(x - cx);
        if (a >= 0) {
            addCut(a);
            addCut(-a);
        }
    }
    for (const double y : {box.bottom, box.top}) {
        const double a = meet(y - cy); // sin θ = (y - cy) / r: θ = π/2 ∓ acos
        if (a >= 0) {
            addCut(angles::kPi / 2 - a);
            addCut(angles::kPi / 2 + a);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    // Between two neighbouring cuts the arc crosses no edge, so its middle decides for the whole
    // piece. A full circle of radius 5 about (0, 0), in a box whose only edge within reach is X =
    // 3, is cut at about 0.927 and 5.356; only the piece between them is kept.
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double t0 = cuts[k], t1 = cuts[k + 1];
        // Equal cuts, as at a corner of the box or where the circle just touches an edge, enclose
        // no arc.
        if (!(t1 > t0))
            continue;
        const double mid = a0 + (t0 + t1) / 2;
        if (!InBox(box, cx + r * std::cos(mid), cy + r * std::sin(mid)))
            continue;
        if (!out.empty() && std::abs(out.back().second - (a0 + t0)) < 1e-12)
            out.back().second = a0 + t1; // goes on from the piece before
        else
            out.emplace_back(a0 + t0, a0 + t1);
    }
    return out;
}

ViewBox TextExtent(const QString& text, double size, int32_t align, double x, double y)
{
    const double width = kTextCharWidth * size * static_cast<double>(text.size());
    const double height = kTextLineHeight * size;
    // The remainder picks left, centre or right; the second remainder keeps a negative code within
    // 0 to 2, so -1 gives 2.
    const int across = ((align % 3) + 3) % 3;
    const double left = across == 0 ? x : across == 1 ? x - width / 2 : x - width;
    double bottom = y - kTextDescent * size; // on the baseline
    // Codes go in groups of three by height, and the group not listed stays on the baseline. Code
    // 7 is thus centred (7 % 3 = 1) on the baseline (7 / 3 = 2).
    switch (align / 3) {
    case 0: bottom = y - height; break;     // hanging below its top
    case 1: bottom = y; break;              // standing on its bottom
    case 3: bottom = y - height / 2; break; // about its middle
    default: break;
    }
    return ViewBox{left, left + width, bottom, bottom + height};
}

QPointF KeepTextInBox(const ViewBox& box, const QString& text, double size, int32_t align, double x, double y)
{
    const ViewBox e = TextExtent(text, size, align, x, y);
    double dx = 0;
    double dy = 0;
    // The left test follows and counts the shift already made, so text wider than the box starts
    // at the left edge and runs over on the right. In height the top wins in the same way.
    if (e.right > box.right)
        dx = box.right - e.right;
    if (e.left + dx < box.left)
        dx = box.left - e.left;
    if (e.bottom < box.bottom)
        dy = box.bottom - e.bottom;
    if (e.top + dy > box.top)
        dy = box.top - e.top;
    // Returns the moved anchor point, not a corner of the text, so the caller draws with the same
    // alignment.
    return {x + dx, y + dy};
}

namespace {

void putStyle(draw::DrawSurface& s, const draw::DrawStyle& st)
{
    s.setPenColor(st.penColor);
    s.setPenWidth(st.penWidth);
    s.setPenStyle(st.penStyle);
    s.setFillColor(st.fillColor);
    s.setFillStyle(st.fillStyle);
    s.setTextColor(st.textColor);
    s.setTextAlign(st.textAlign);
    s.setTextSize(st.textSize);
}

// The polygon cut to the box (Sutherland–Hodgman, one edge after the other).
std::vector<QPointF> clipPolygon(const ViewBox& box, std::vector<QPointF> poly)
{
    struct Edge {
        int axis;     // 0 x, 1 y
        double value;
        bool keepAbove;
    };
    // Each pass cuts the outline at one edge and hands its result to the next, so the order of
    // edges does not matter but all four must run.
    const Edge edges[] = {{0, box.left, true}, {0, box.right, false}, {1, box.bottom, true}, {1, box.top, false}};
    for (const Edge& e : edges) {
        if (poly.empty())
            break;
        const auto coord = [&e](const QPointF& p) { return e.axis == 0 ? p.x() : p.y(); };
        const auto inside = [&](const QPointF& p) { return e.keepAbove ? coord(p) >= e.value : coord(p) <= e.value; };
        std::vector<QPointF> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const QPointF& a = poly[i];
            const QPointF& b = poly[(i + 1) % poly.size()];
            if (inside(a))
                out.push_back(a);
            // The crossing is added after a and before b, which keeps the outline in order.
            // Exactly one of the two is inside, so their coordinates differ and the division is
            // sound. Cutting the triangle (0,0), (4,0), (0,4) at X <= 2 gives (0,0), (2,0), (2,2),
            // (0,4).
            if (inside(a) != inside(b)) {
                const double t = (e.value - coord(a)) / (coord(b) - coord(a));
                out.push_back(a + t * (b - a));
            }
        }
        poly = std::move(out);
    }
    return poly;
}

// Draws the primitives of `from` from item `first` on onto `to`, clipped to `box` unless it is
// null; `to` ends with the settings and position `from` ended with.
void replay(const draw::DrawSurface& from, size_t first, const ViewBox* clip, draw::DrawSurface& to)
{
    // Stands for no clipping, so most cases below need no separate branch.
    static const ViewBox kEverywhere{-1e300, 1e300, -1e300, 1e300};
    const ViewBox& box = clip ? *clip : kEverywhere;
    for (size_t n = first; n < from.items().size(); ++n) {
        const draw::DrawItem& it = from.items()[n];
        putStyle(to, from.styleOf(it));
        switch (it.kind) {
        case draw::PrimKind::Line: {
            double x1 = it.p1.x(), y1 = it.p1.y(), x2 = it.p2.x(), y2 = it.p2.y();
            if (ClipToBox(box, x1, y1, x2, y2))
                to.DrawLine(x1, y1, x2, y2);
            break;
        }
        case draw::PrimKind::Circle:
            if (!it.arc) {
                // A full circle, such as a point marker, is kept or dropped whole by its centre
                // and may reach over the edge.
                if (InBox(box, it.p1.x(), it.p1.y()))
                    to.DrawCircle(it.p1.x(), it.p1.y(), it.r);
                break;
            }
            // Copied as it is, so the angles do not pass through the cutting arithmetic.
            if (!clip) {
                to.DrawArc(it.p1.x(), it.p1.y(), it.r, it.a0, it.a1);
                break;
            }
            for (const auto& [a0, a1] : ClipArcToBox(box, it.p1.x(), it.p1.y(), it.r, it.a0, it.a1))
                to.DrawArc(it.p1.x(), it.p1.y(), it.r, a0, a1);
            break;
        case draw::PrimKind::Polyline: {
            // Runs of pieces that stay joined inside the box.
            const std::vector<QPointF> pts = from.pointsOf(it);
            std::vector<QPointF> run;
            const auto flush = [&] {
                if (run.size() >= 2)
                    to.DrawPolyline(run);
                run.clear();
            };
            for (size_t k = 1; k < pts.size(); ++k) {
                double x1 = pts[k - 1].x(), y1 = pts[k - 1].y(), x2 = pts[k].x(), y2 = pts[k].y();
                if (!ClipToBox(box, x1, y1, x2, y2)) {
                    flush();
                    continue;
                }
                const QPointF a(x1, y1), b(x2, y2);
                // The line came back in at another place than it left, so a new run begins here
                // and no stroke joins the two along the frame.
                if (!run.empty() && run.back() != a)
                    flush();
                if (run.empty())
                    run.push_back(a);
                run.push_back(b);
                // The clipped end differs from the real point, so the rest of this segment lies
                // outside and the run must end.
                if (b != pts[k])
                    flush(); // left the box
            }
            flush();
            break;
        }
        case draw::PrimKind::Polygon: {
            const std::vector<QPointF> clipped = clipPolygon(box, from.pointsOf(it));
            // Fewer than three corners enclose no area.
            if (clipped.size() >= 3)
                to.DrawPolygon(clipped);
            break;
        }
        case draw::PrimKind::Text:
            // The anchor point decides whether the text appears; once accepted, it is moved so
            // that its estimated extent fits the box.
            if (InBox(box, it.p1.x(), it.p1.y())) {
                const draw::DrawStyle& st = from.styleOf(it);
                const QPointF at = clip ? KeepTextInBox(box, from.textOf(it), st.textSize, st.textAlign, it.p1.x(), it.p1.y())
                                        : it.p1;
                to.setCurrentX(at.x());
                to.setCurrentY(at.y());
                to.DrawText(from.textOf(it));
            }
            break;
        }
    }
    // Settings made after the last item belong to no item, and skipped items may have changed
    // some, so the final state is copied explicitly.
    putStyle(to, from.currentStyle());
    to.setCurrentX(from.currentX());
    to.setCurrentY(from.currentY());
}

} // namespace

void DrawClippedOnto(const draw::DrawSurface& from, const ViewBox& box, draw::DrawSurface& to) { replay(from, 0, &box, to); }

template <class Draw>
void SectionView::drawHookClipped(draw::DrawSurface& s, Draw&& hook) const
{
    // Marks where the hook's items begin, so that what was drawn earlier is left alone.
    const draw::DrawSurface::Mark before = s.mark();
    hook(s);
    if (!clips() || s.items().size() == before.items)
        return;
    // What the hook drew is taken off the surface and drawn again, clipped.
    draw::DrawSurface drawn;
    // Copied unclipped before the rewind, which removes these items from s. The copy also carries
    // the settings the hook ended with.
    replay(s, before.items, nullptr, drawn);
    // If the surface cannot go back, the hook's drawing stays there unclipped; drawing it again
    // would double it.
    if (!s.rewindTo(before))
        return;
    // The recorded items are in view coordinates, so the frame has to be converted from world
    // coordinates before it can cut them.
    const ViewBox logical = logicalBox();
    replay(drawn, 0, &logical, s);
}

ViewBox SectionView::logicalBox() const
{
    return ViewBox{basDrawAshiba::WorldToViewX(DrawView, Box.left), basDrawAshiba::WorldToViewX(DrawView, Box.right),
                   basDrawAshiba::WorldToViewY(DrawView, Box.bottom), basDrawAshiba::WorldToViewY(DrawView, Box.top)};
}

void SectionView::FitDrawRange(ViewSettingsRecord& range)
{
    // FitTransform puts the range in order, so the Box on the next line has its left below its
    // right and its bottom below its top.
    DrawView = FitTransform(range);
    Box = ViewBox{range.Xstart, range.Xend, range.Ystart, range.Yend};
    // The negative height makes Y grow upwards on the page.
    surface_.setCoordinateWindow(kWindowLeft, kWindowSize, kWindowTop, -kWindowSize);
    surface_.setTextSize(kTextSize);
}

void SectionView::DrawGridAxes(draw::DrawSurface& s) const
{
    const ViewSettingsRecord& r = design_.DrawRange;
    const double scale = DrawView.Scale;
    s.setPenColor(kColorGrid);
    s.setTextColor(kColorBlack);
    s.setPenStyle(kPenStyleGrid);
    s.setPenWidth(1.0);
    if (r.GridFlag == 1) {
        // RunPositions returns nothing for an interval that is not positive, so such a grid draws
        // no lines.
        for (double y : RunPositions(Box.bottom, Box.top, r.GridIntervalY))
            basDrawAshiba::DrawLine(s, DrawView, Box.left, y, Box.right, y, scale);
        for (double x : RunPositions(Box.left, Box.right, r.GridIntervalX))
            basDrawAshiba::DrawLine(s, DrawView, x, Box.bottom, x, Box.top, scale);
    }
    if (r.AxisFlag == 1) {
        s.setPenStyle(kPenStyleAxis);
        s.setPenColor(kColorBlack);
        basDrawAshiba::DrawLine(s, DrawView, Box.left, Box.bottom, Box.right, Box.bottom, scale);
        basDrawAshiba::DrawLine(s, DrawView, Box.left, Box.bottom, Box.left, Box.top, scale);
        // A share of the displayed width, so the distance of the numbers from the axis follows the
        // range.
        const double gap = kNumberGap * (Box.right - Box.left);
        for (double y : RunPositions(Box.bottom, Box.top, r.ScaleIntervalY))
            basDrawAshiba::DrawText(s, DrawView, Box.left - gap, y + kNumberRise, AxisNumberText(y), kAlignNumbers,
                                    scale);
        for (double x : RunPositions(Box.left, Box.right, r.ScaleIntervalX))
            basDrawAshiba::DrawText(s, DrawView, x, Box.bottom, AxisNumberText(x), kAlignNumbers, scale);
    }
}

void SectionView::DrawZahyouLine(int32_t c, int16_t line)
{
    draw::DrawSurface& s = surface_;
    s.setPenColor(c);
    s.setTextColor(c);
    s.setFillColor(c);
    s.setPenWidth(1.0);
    s.setPenStyle(draw::PenStyle::Solid);
    // The settings above are already changed when the line turns out to have nothing to draw;
    // later drawing must set its own.
    if (line < 0 || line >= ZahyouTable::kLines)
        return;
    const int count = std::min<int>(design_.ZahyouCount[static_cast<size_t>(line)], ZahyouTable::kPoints);
    if (count < 1)
        return;
    const ZahyouPoint& p0 = design_.ZahyouXY.at(line, 0);
    // A first point at or above this limit marks the whole line as absent, whatever its count
    // says.
    if (p0.X >= kMissingLine || p0.Y >= kMissingLine)
        return;
    const double scale = DrawView.Scale;
    const auto marker = [&](const ZahyouPoint& p, const QString& number) {
        if (clips() && !InBox(Box, p.X, p.Y))
            return;
        basDrawAshiba::DrawMarker(s, DrawView, p.X, p.Y, kMarkerRadius, scale);
        // Without clipping the number goes straight to its point. With clipping it is placed in
        // view coordinates by hand, because KeepTextInBox works there.
        if (!clips()) {
            basDrawAshiba::DrawText(s, DrawView, p.X, p.Y, number, kAlignNumbers, scale);
            return;
        }
        // The number stands wholly inside the frame: a point's on an edge is moved in.
        const QPointF at = KeepTextInBox(logicalBox(), number, s.textSize(), kAlignNumbers,
                                         basDrawAshiba::WorldToViewX(DrawView, p.X), basDrawAshiba::WorldToViewY(DrawView, p.Y));
        s.setCurrentX(at.x());
        s.setCurrentY(at.y());
        s.setTextAlign(kAlignNumbers);
        s.DrawText(number);
    };
    marker(p0, QStringLiteral("1"));
    const bool ownSegments = line != 1 && line != 2;
    for (int i = 1; i < count; ++i) {
        const ZahyouPoint& p = design_.ZahyouXY.at(line, i);
        marker(p, QString::number(i + 1));
        if (ownSegments)
            drawClipped(s, design_.ZahyouXY.at(line, i - 1), p);
    }
    if (line == 1)
        DrawSuberimen(s, c);
    else if (line == 2)
        DrawTeityakuJiban(s, c);
}

void SectionView::drawArcLine(draw::DrawSurface& s, int line, int32_t c)
{
    s.setPenColor(c);
    // A connected hook draws the whole line and its output is clipped afterwards. Without one, the
    // points are joined by straight segments.
    if (Hooks.drawArcLine) {
        drawHookClipped(s, [this, line](draw::DrawSurface& on) {
            Hooks.drawArcLine(design_, DrawView, Hooks.lineBuffers, on, line, DrawView.Scale);
        });
        return;
    }
    const int count = std::min<int>(design_.ZahyouCount[static_cast<size_t>(line)], ZahyouTable::kPoints);
    for (int i = 1; i < count; ++i)
        drawClipped(s, design_.ZahyouXY.at(line, i - 1), design_.ZahyouXY.at(line, i));
}

void SectionView::drawClipped(draw::DrawSurface& s, const ZahyouPoint& from, const ZahyouPoint& to) const
{
    // Working copies, since ClipToBox moves the ends it is given. Without clipping it is not
    // called and the full segment is drawn.
    double x1 = from.X, y1 = from.Y, x2 = to.X, y2 = to.Y;
    if (!clips() || ClipToBox(Box, x1, y1, x2, y2))
        basDrawAshiba::DrawLine(s, DrawView, x1, y1, x2, y2, DrawView.Scale);
}

void SectionView::DrawSuberimen(draw::DrawSurface& s, int32_t c) { drawArcLine(s, 1, c); }
void SectionView::DrawTeityakuJiban(draw::DrawSurface& s, int32_t c) { drawArcLine(s, 2, c); }

void SectionView::DrawInFrame(const std::function<void(draw::DrawSurface&)>& draw)
{
    if (draw)
        drawHookClipped(surface_, draw);
}

void SectionView::DrawPointMarker(double X, double Y)
{
    surface_.setPenColor(kColorRed);
    surface_.setPenWidth(12);
    surface_.setPenStyle(draw::PenStyle::Solid);
    surface_.setFillStyle(draw::FillStyle::Transparent);
    basDrawAshiba::DrawMarker(surface_, DrawView, X, Y, 20, DrawView.Scale);
}

void SectionView::ALL_Redraw(int16_t currentLine)
{
    surface_.Clear();
    DrawGridAxes(surface_);
    // The current line is left out here and drawn after the others, so its red lies over any black
    // line it crosses. The grid comes first, beneath everything, and the ranges come last.
    for (int16_t l = 0; l <= 22; ++l)
        if (l != currentLine)
            DrawZahyouLine(kColorBlack, l);
    DrawZahyouLine(kColorRed, currentLine);
    DrawRanges(surface_);
}

void SectionView::DrawRanges(draw::DrawSurface& s) const
{
    if (Hooks.drawRanges)
        drawHookClipped(s, [this](draw::DrawSurface& on) { Hooks.drawRanges(design_, DrawView, on); });
}

double SectionView::SetViewSize(double controlWidth, double controlHeight)
{
    // The page is a square measured on the shorter side, so a control of 800 by 600 gets
    // kViewShare of 600 both ways.
    const double s = kViewShare * std::min(controlWidth, controlHeight);
    surface_.setPageSize(s, s);
    return s;
}

} // namespace sectionview
