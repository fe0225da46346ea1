/*
 * Maps world points to a surface's logical coordinates and back, and keeps the box that the
 * mapping starts from. A box is reset, then widened point by point; its minimum becomes the origin
 * that the drawing calls subtract before scaling. Those calls hold no state of their own, but text
 * and continued lines go through the surface's current position, so their order matters.
 */
#include "geometry/viewtransform.h"
#include "platform/drawsurface.h"

#include <algorithm>

namespace basDrawAshiba {

namespace {
// With Xmin = -5 and scale 20, X = 3 gives (3 + 5) * 20 = 160.
double vx(const DrawViewRecord& v, double X, double scale) { return (X - v.Xmin) * scale; }
double vy(const DrawViewRecord& v, double Y, double scale) { return (Y - v.Ymin) * scale; }
} // namespace

void ResetDrawRange(DrawViewRecord& view)
{
    // Scale is left untouched. The bounds only give way to coordinates within ±9999.999.
    view.Xmin = 9999.999;
    view.Ymin = 9999.999;
    view.Xmax = -9999.999;
    view.Ymax = -9999.999;
}

void WidenDrawRange(DrawViewRecord& view, double x, double y)
{
    view.Xmin = std::min(view.Xmin, x);
    view.Xmax = std::max(view.Xmax, x);
    view.Ymin = std::min(view.Ymin, y);
    view.Ymax = std::max(view.Ymax, y);
}

void DrawTextOfs(draw::DrawSurface& s, const DrawViewRecord& view, double X, double Y, double offsetX, double offsetY,
                 const QString& text, int32_t align, double scale)
{
    // The offset is added after scaling, so it keeps its logical size at every scale.
    s.setCurrentX(vx(view, X, scale) + offsetX);
    s.setCurrentY(vy(view, Y, scale) + offsetY);
    s.setTextAlign(align);
    s.DrawText(text);
}

void DrawText(draw::DrawSurface& s, const DrawViewRecord& view, double X, double Y, const QString& text, int32_t align,
              double scale)
{
    DrawTextOfs(s, view, X, Y, 0.0, 0.0, text, align, scale);
}

void DrawLineTo(draw::DrawSurface& s, const DrawViewRecord& view, double X, double Y, double scale)
{
    s.LineTo(vx(view, X, scale), vy(view, Y, scale));
}

void DrawLine(draw::DrawSurface& s, const DrawViewRecord& view, double X1, double Y1, double X2, double Y2,
              double scale)
{
    s.DrawLine(vx(view, X1, scale), vy(view, Y1, scale), vx(view, X2, scale), vy(view, Y2, scale));
}

void DrawMarker(draw::DrawSurface& s, const DrawViewRecord& view, double X, double Y, double radius, double scale)
{
    s.DrawCircle(vx(view, X, scale), vy(view, Y, scale), radius);
}

void DrawArc(draw::DrawSurface& s, const DrawViewRecord& view, double CX, double CY, double R, double start,
             double end, double scale)
{
    // One scale on both axes keeps the arc circular and its angles valid.
    s.DrawArc(vx(view, CX, scale), vy(view, CY, scale), R * scale, start, end);
}

double ViewToWorldX(const DrawViewRecord& view, double x)
{
    // Undoes WorldToViewX: 160 / 20 - 5 = 3.
    return view.Scale != 0 ? x / view.Scale + view.Xmin : view.Xmin;
}

double ViewToWorldY(const DrawViewRecord& view, double y)
{
    return view.Scale != 0 ? y / view.Scale + view.Ymin : view.Ymin;
}

double WorldToViewX(const DrawViewRecord& view, double X) { return (X - view.Xmin) * view.Scale; }
double WorldToViewY(const DrawViewRecord& view, double Y) { return (Y - view.Ymin) * view.Scale; }

} // namespace basDrawAshiba
