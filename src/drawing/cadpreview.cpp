/*
 * Paints a CAD document onto a drawing surface and computes the view window through which it is
 * seen. Drawing goes layer by layer and entity by entity, with sizes, colours and alignments
 * translated on the way, and works purely in world metres. The window functions take a view and
 * return a new one without keeping state. A view takes effect only when ApplyCadView hands it to
 * the surface, so a changed view needs that call and then a redraw.
 */
#include "drawing/cadpreview.h"

#include "platform/angles.h"
#include "platform/drawsurface.h"
#include "platform/dxfwriter.h"

#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace drawing {

namespace {

constexpr double kPi = angles::kPi15;

// The line styles of the drawing's line types: -1 continuous, 1 dashed, 3 dash-dot, 4 dashed;
// a style number (10 and above) dashed.
int32_t penStyleOf(int16_t lineType)
{
    switch (lineType) {
    case 1:
    case 4: return draw::PenStyle::Dash;
    case 2: return draw::PenStyle::Dot;
    case 3: return draw::PenStyle::DashDot;
    default: return lineType >= 10 ? draw::PenStyle::Dash : draw::PenStyle::Solid;
    }
}

QPointF pt(const cad::CadPoint& p) { return QPointF(p.x, p.y); }

// A value list that is too short reads as 0, which gives a text height of 0, and text() then draws
// nothing.
double valueAt(const cad::CadEntity& e, size_t i) { return i < e.values.size() ? e.values[i] : 0.0; }

void text(draw::DrawSurface& s, double x, double y, const QString& t, double height, int32_t align)
{
    // Written as a negated comparison so that a NaN height is refused as well.
    if (t.trimmed().isEmpty() || !(height > 0))
        return;
    s.setTextSize(static_cast<float>(height));
    s.setTextAlign(align);
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.DrawText(t);
}

void drawPolyline(draw::DrawSurface& s, const std::vector<cad::CadPoint>& points)
{
    if (points.size() < 2)
        return;
    std::vector<QPointF> pts;
    pts.reserve(points.size());
    for (const cad::CadPoint& p : points)
        pts.push_back(pt(p));
    s.DrawPolyline(pts);
}

// Two short slashes across the ends of a dimension line.
void tick(draw::DrawSurface& s, QPointF at, double len)
{
    // One call draws one 45 degree stroke of total length len, centred on the point: len 0.35
    // gives d of about 0.124, and 2d times the root of 2 is 0.35 again.
    const double d = len / 2 / std::sqrt(2.0);
    s.DrawLine(at.x() - d, at.y() - d, at.x() + d, at.y() + d);
}

void drawEntity(const cad::CadDocument& doc, const cad::CadEntity& e, draw::DrawSurface& s, int32_t layerColor)
{
    const int32_t color = e.lineType >= 10 ? CadPreviewColor(doc, e.lineType) : layerColor;
    s.setPenColor(color);
    s.setTextColor(color);
    s.setPenWidth(0);
    s.setPenStyle(penStyleOf(e.lineType));
    switch (e.kind) {
    case cad::EntityKind::Polyline: drawPolyline(s, e.points); break;
    case cad::EntityKind::Arc:
        if (e.radius > 0)
            s.DrawArc(e.cx, e.cy, e.radius, e.startAngle, e.endAngle);
        break;
    case cad::EntityKind::Text: {
        if (e.points.empty())
            break;
        // The size sits at a different index of values in each kind: 3 here, 1 for a leader, 12
        // for a linear and 10 for an angle dimension.
        text(s, e.points.front().x, e.points.front().y, e.text, CadTextHeight(valueAt(e, 3), doc.scale()),
             CadPreviewAlign(e.align));
        break;
    }
    case cad::EntityKind::Leader: {
        // Leaders and dimensions are drawn solid whatever their line type; the colour chosen above
        // still holds.
        s.setPenStyle(draw::PenStyle::Solid);
        drawPolyline(s, e.points);
        if (e.points.size() >= 2) {
            // The text stands on the shoulder, the last piece of the leader.
            const cad::CadPoint& a = e.points[e.points.size() - 2];
            const cad::CadPoint& b = e.points.back();
            // The shoulder may run left or right from the elbow; starting at the smaller x keeps
            // the left-aligned text above it both ways.
            text(s, std::min(a.x, b.x), b.y, e.text, CadTextHeight(valueAt(e, 1), doc.scale()),
                 draw::TextAlign::LeftBottom);
        }
        break;
    }
    case cad::EntityKind::LinearDim: {
        if (e.points.size() < 4)
            break;
        s.setPenStyle(draw::PenStyle::Solid);
        // A and B are the ends of the dimension line, P1 and P2 the measured points from which the
        // extension lines start.
        const QPointF A = pt(e.points[0]), B = pt(e.points[1]), P1 = pt(e.points[2]), P2 = pt(e.points[3]);
        const double h = CadTextHeight(valueAt(e, 12), doc.scale());
        s.DrawLine(P1.x(), P1.y(), A.x(), A.y());
        s.DrawLine(P2.x(), P2.y(), B.x(), B.y());
        s.DrawLine(A.x(), A.y(), B.x(), B.y());
        tick(s, A, h);
        tick(s, B, h);
        // The text states the distance between the measured points, not the length of the drawn
        // line A to B.
        const double len = std::hypot(P2.x() - P1.x(), P2.y() - P1.y());
        text(s, (A.x() + B.x()) / 2, (A.y() + B.y()) / 2, dxf::linearDimText(len), h, draw::TextAlign::CenterBottom);
        break;
    }
    case cad::EntityKind::AngleDim: {
        if (e.points.size() < 5)
            break;
        s.setPenStyle(draw::PenStyle::Solid);
        // Point order is vertex, two near points, two far points. The far points end the arms; the
        // near ones place the arc.
        const QPointF V = pt(e.points[0]), nearA = pt(e.points[1]), nearB = pt(e.points[2]);
        const QPointF farA = pt(e.points[3]), farB = pt(e.points[4]);
        s.DrawLine(V.x(), V.y(), farA.x(), farA.y());
        s.DrawLine(V.x(), V.y(), farB.x(), farB.y());
        const double r = std::hypot(nearA.x() - V.x(), nearA.y() - V.y());
        if (r > 0) {
            double a0 = std::atan2(nearA.y() - V.y(), nearA.x() - V.x());
            double a1 = std::atan2(nearB.y() - V.y(), nearB.x() - V.x());
            // The arc between the arms the short way round, anticlockwise.
            double sweep = std::remainder(a1 - a0, 2 * kPi);
            if (sweep < 0) {
                std::swap(a0, a1);
                sweep = -sweep;
            }
            s.DrawArc(V.x(), V.y(), r, a0, a0 + sweep);
        }
        text(s, V.x(), V.y(), e.text, CadTextHeight(valueAt(e, 10), doc.scale()), draw::TextAlign::LeftMiddle);
        break;
    }
    case cad::EntityKind::None: break;
    }
}

void grow(double x, double y, double& xmin, double& ymin, double& xmax, double& ymax, bool& any)
{
    // A point with one non-finite coordinate is dropped whole, so it can neither stretch the
    // extents nor set any.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    xmin = std::min(xmin, x);
    ymin = std::min(ymin, y);
    xmax = std::max(xmax, x);
    ymax = std::max(ymax, y);
    any = true;
}

} // namespace

double CadTextHeight(double size, int16_t denominator) { return size * static_cast<double>(denominator) / 1000.0; }

int32_t CadPreviewColor(const cad::CadDocument& doc, int32_t colorNo)
{
    if (colorNo >= 10) {
        const auto& styles = doc.colorStyles();
        // Style numbers start at 10, so 12 means styles[2]; a number past the list falls back to
        // white.
        const size_t i = static_cast<size_t>(colorNo - 10);
        if (i < styles.size())
            return styles[i].color1 & 0xFFFFFF;
        return 0xFFFFFF;
    }
    switch (colorNo) {
    case 1: return 0x0000FF;
    case 2: return 0x00FFFF;
    case 3: return 0x00FF00;
    case 4: return 0xFFFF00;
    case 5: return 0xFF0000;
    case 6: return 0xFF00FF;
    case 8: return 0x808080;
    case 9: return 0xC0C0C0;
    default: return 0xFFFFFF;
    }
}

int32_t CadPreviewAlign(int16_t code)
{
    using namespace draw::TextAlign;
    switch (code) {
    case 0: return LeftTop;
    case 1: return CenterMiddle;
    case 2: return RightTop;
    case 6: return CenterTop;
    case 14: return CenterBottom;
    case 16: return LeftMiddle;
    case 18: return RightMiddle;
    default: return LeftBaseline;
    }
}

void DrawCadDocument(const cad::CadDocument& doc, draw::DrawSurface& s)
{
    s.Clear();
    s.setBackColor(0x000000);
    s.setFillStyle(draw::FillStyle::Transparent);
    // Later layers are painted over earlier ones, so the layer number also decides what stays
    // visible on overlap.
    for (int n = 0; n < cad::CadDocument::kLayers; ++n) {
        const cad::CadLayer& layer = doc.layer(n);
        if (layer.entities.empty())
            continue;
        const int32_t color = CadPreviewColor(doc, layer.color);
        for (const cad::CadEntity& e : layer.entities)
            drawEntity(doc, e, s, color);
    }
}

bool CadDrawingExtents(const cad::CadDocument& doc, double& xmin, double& ymin, double& xmax, double& ymax)
{
    // The reversed limits let the first finite point set all four values. They stay reversed when
    // false is returned, so callers must not use them then.
    xmin = ymin = std::numeric_limits<double>::max();
    xmax = ymax = std::numeric_limits<double>::lowest();
    bool any = false;
    for (int n = 0; n < cad::CadDocument::kLayers; ++n)
        for (const cad::CadEntity& e : doc.layer(n).entities) {
            if (e.kind == cad::EntityKind::Arc) {
                // The ends and every quarter point the arc passes.
                double a0 = e.startAngle, a1 = e.endAngle;
                // An end below the start is lifted by full turns: 350 to 10 degrees becomes 350 to
                // 370.
                while (a1 < a0)
                    a1 += 2 * kPi;
                grow(e.cx + e.radius * std::cos(a0), e.cy + e.radius * std::sin(a0), xmin, ymin, xmax, ymax, any);
                grow(e.cx + e.radius * std::cos(a1), e.cy + e.radius * std::sin(a1), xmin, ymin, xmax, ymax, any);
                // The ends alone would miss the bulge. From 30 to 200 degrees q starts at 1, adds
                // the points at 90 and 180, and stops before 270. The bound on q ends the loop for
                // huge angles.
                for (int q = static_cast<int>(std::ceil(a0 / (kPi / 2))); q * (kPi / 2) <= a1 && q < 1000; ++q)
                    grow(e.cx + e.radius * std::cos(q * kPi / 2), e.cy + e.radius * std::sin(q * kPi / 2), xmin, ymin,
                         xmax, ymax, any);
                continue;
            }
            // Such a polyline draws nothing, so it must not widen the view either.
            if (e.kind == cad::EntityKind::Polyline && e.points.size() < 2)
                continue;
            for (const cad::CadPoint& p : e.points)
                grow(p.x, p.y, xmin, ymin, xmax, ymax, any);
        }
    return any;
}

CadViewWindow FitCadView(const cad::CadDocument& doc, QSizeF pixels)
{
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (!CadDrawingExtents(doc, xmin, ymin, xmax, ymax)) {
        xmin = ymin = -50;
        xmax = ymax = 50;
    }
    // The lower bounds keep a single point or a flat line from giving a scale of 0, and an empty
    // pixel area from dividing by 0.
    const double w = std::max(xmax - xmin, 1e-6);
    const double h = std::max(ymax - ymin, 1e-6);
    const double pw = std::max(pixels.width(), 1.0);
    const double ph = std::max(pixels.height(), 1.0);
    CadViewWindow v;
    v.cx = (xmin + xmax) / 2;
    v.cy = (ymin + ymax) / 2;
    // The larger ratio fits both directions: 200 m by 50 m on 800 by 400 pixels gives 0.25 and
    // 0.125, so 0.26 with the margin.
    v.metresPerPixel = std::max(w / pw, h / ph) * 1.04; // 2 % margin each side
    return v;
}

CadViewWindow ZoomCadView(const CadViewWindow& v, QSizeF pixels, QPointF at, double factor)
{
    // Zero, negative, NaN and infinite factors leave the view as it is.
    if (!(factor > 0) || !std::isfinite(factor))
        return v;
    CadViewWindow z = v;
    // The world point under the pointer before and after stays the same.
    const double dx = at.x() - pixels.width() / 2;
    // Pixel y runs downward and world y upward, hence the opposite signs for dy below.
    const double dy = at.y() - pixels.height() / 2;
    const double wx = v.cx + dx * v.metresPerPixel;
    const double wy = v.cy - dy * v.metresPerPixel;
    z.metresPerPixel = std::clamp(v.metresPerPixel / factor, 1e-5, 1e6);
    // Uses the clamped scale, so the point stays put even at the zoom limits. With cx 0, 0.1 m per
    // pixel and dx 100, wx is 10; factor 2 gives 0.05 and a new cx of 5.
    z.cx = wx - dx * z.metresPerPixel;
    z.cy = wy + dy * z.metresPerPixel;
    return z;
}

CadViewWindow PanCadView(const CadViewWindow& v, QPointF delta)
{
    CadViewWindow p = v;
    // The centre moves against the drag: 50 pixels to the right at 0.1 m per pixel shift it 5 m to
    // the left.
    p.cx -= delta.x() * v.metresPerPixel;
    p.cy += delta.y() * v.metresPerPixel;
    return p;
}

void ApplyCadView(draw::DrawSurface& s, const CadViewWindow& v, QSizeF pixels)
{
    const double w = std::max(pixels.width(), 1.0) * v.metresPerPixel;
    const double h = std::max(pixels.height(), 1.0) * v.metresPerPixel;
    // The window starts at the top left corner in world metres; the negative height makes y grow
    // upward.
    s.setCoordinateWindow(v.cx - w / 2, w, v.cy + h / 2, -h);
}

} // namespace drawing
