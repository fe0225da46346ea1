#pragma once
// The preview of a CAD drawing: the document's entities drawn on a drawing surface in the
// drawing's world metres, and the view window of the preview (fit, zoom about a point, pan).
//
// Sizes: the document's text and dimension sizes are paper millimetres at the drawing's scale,
// so a size s stands s × denominator / 1000 m high in the section (at 1:100 a title of 20 is
// 2 m). Colours: the layer's colour number (1 red, 2 yellow, 3 green, 4 cyan, 5 blue,
// 6 magenta, 7 and 0 white, 8 dark grey, 9 light grey) or, for a style number made by
// AddColor, the style's colour, on a black ground. An entity drawn with a style number as its
// line type takes that style's colour.
#include "platform/cadsink.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>

namespace draw {
class DrawSurface;
}

namespace drawing {

// The height in metres of a text or dimension of `size` in a drawing at 1:`denominator`.
double CadTextHeight(double size, int16_t denominator);
// The colour (0x00BBGGRR) of a colour or style number of `doc`.
int32_t CadPreviewColor(const cad::CadDocument& doc, int32_t colorNo);
// The surface's alignment of a text alignment code of the drawing: 2 right and hanging,
// 6 centred and hanging, 14 centred on the baseline, 16 left and 18 right at mid-height,
// 0 left and hanging, 1 centred at mid-height; any other code left on the baseline.
int32_t CadPreviewAlign(int16_t code);
// Draws every entity of every layer of `doc` on `s` (after clearing it) in world metres:
// polylines (fewer than two points draw nothing), arcs, texts, leaders (their vertices and
// their text on the shoulder) and dimensions (lines, arcs and the value text). The surface
// keeps its coordinate window.
void DrawCadDocument(const cad::CadDocument& doc, draw::DrawSurface& s);

// The extents of the drawing in metres (texts by their anchor point); false for an empty one.
bool CadDrawingExtents(const cad::CadDocument& doc, double& xmin, double& ymin, double& xmax, double& ymax);

// What a preview of `pixels` shows: the world point at its centre and metres per pixel.
struct CadViewWindow {
    double cx = 0;
    double cy = 0;
    double metresPerPixel = 1;
    friend bool operator==(const CadViewWindow&, const CadViewWindow&) = default;
};
// The whole drawing with a margin of 2 % on each side (ZoomAll); an empty drawing shows 100 m
// about the origin.
CadViewWindow FitCadView(const cad::CadDocument& doc, QSizeF pixels);
// Zoomed by `factor` (> 1 closer) about the pixel `at`, which keeps its world point.
CadViewWindow ZoomCadView(const CadViewWindow& v, QSizeF pixels, QPointF at, double factor);
// Moved with the mouse by `delta` pixels (the picture follows the pointer).
CadViewWindow PanCadView(const CadViewWindow& v, QPointF delta);
// Gives the surface the coordinate window of `v` for `pixels` (y upward).
void ApplyCadView(draw::DrawSurface& s, const CadViewWindow& v, QSizeF pixels);

} // namespace drawing
