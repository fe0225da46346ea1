#pragma once
// The world-to-view transform of every section drawing and the primitives that draw world
// points onto a drawing surface through it: the section view, the slope ranges, the strata
// polygons, the slip surface and anchorage ground drawn with the bridge library's arcs, the
// scaffolding and the drawn cases all map their points through this record.
//
// World coordinates are metres with Y upwards; logical coordinates are the surface's units.
// logical = (world - min) * scale on each axis, without a mirror: the section view's
// coordinate window has its Y axis pointing upwards. The primitives read only Xmin and Ymin
// of the record and take the scale as an argument (every caller passes the record's
// Scale); the conversions between view and world read the record's scale. The primitives set
// no pen, colour or width: they draw with what the caller set on the surface.

#include <QString>

#include <cstdint>

namespace draw {
class DrawSurface;
}

// The transform (`DrawView`): one per section drawing, set by the fit of the section view.
struct DrawViewRecord {
    double Xmin = 0;  // world X that maps to logical X 0, m
    double Xmax = 0;  // largest world X of the shown box, m
    double Ymin = 0;  // world Y that maps to logical Y 0, m
    double Ymax = 0;  // largest world Y of the shown box, m
    double Scale = 0; // logical units per metre on both axes
    friend bool operator==(const DrawViewRecord&, const DrawViewRecord&) = default;
};

// The transform that leaves world coordinates as they are (origin 0, scale 1): what a drawing
// uses when it has no view.
inline constexpr DrawViewRecord kWorldView{.Scale = 1};

namespace basDrawAshiba {

// An empty box (minimum above maximum), so that the first point widened into it sets both
// bounds: Xmin = Ymin = 9999.999, Xmax = Ymax = -9999.999.
void ResetDrawRange(DrawViewRecord& view);
// Widens the box by one point with plain minimum and maximum comparisons.
void WidenDrawRange(DrawViewRecord& view, double x, double y);

// Text at a world point shifted by a logical offset: current position (x(X) + offsetX,
// y(Y) + offsetY), the alignment, then the text.
void DrawTextOfs(draw::DrawSurface& s, const DrawViewRecord& view, double X, double Y, double offsetX, double offsetY,
                 const QString& text, int32_t align, double scale);
// Text at a world point.
void DrawText(draw::DrawSurface& s, const DrawViewRecord& view, double X, double Y, const QString& text, int32_t align,
              double scale);
// Line from the surface's current position to a world point.
void DrawLineTo(draw::DrawSurface& s, const DrawViewRecord& view, double X, double Y, double scale);
// Line between two world points (two equal points place the current position).
void DrawLine(draw::DrawSurface& s, const DrawViewRecord& view, double X1, double Y1, double X2, double Y2,
              double scale);
// Circle of a logical radius (not scaled) at a world point.
void DrawMarker(draw::DrawSurface& s, const DrawViewRecord& view, double X, double Y, double radius, double scale);
// Arc of world radius R about a world centre, from angle `start` to angle `end` (radians,
// passed on unchanged).
void DrawArc(draw::DrawSurface& s, const DrawViewRecord& view, double CX, double CY, double R, double start,
             double end, double scale);

// Conversions through the record's own scale. A record without a scale (0) maps every
// logical coordinate onto its minimum instead of dividing by zero.
double ViewToWorldX(const DrawViewRecord& view, double x);
double ViewToWorldY(const DrawViewRecord& view, double y);
double WorldToViewX(const DrawViewRecord& view, double X);
double WorldToViewY(const DrawViewRecord& view, double Y);

} // namespace basDrawAshiba
