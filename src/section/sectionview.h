#pragma once
// The section view: fits the display range (`DrawRange`) onto the drawing surface, draws the
// grid, the axes with their numbers and every section line with its point markers and
// numbers, and redraws the whole section on request.
//
// The longer side of the display range maps onto 5000 logical units of a surface whose
// coordinate window is 5500 x 5500 units (left -250, top 5250, Y upwards), a 5 % margin
// round the 5000 box.
//
// The slip surface and the anchorage ground may carry arcs, which only the bridge library
// turns into points: their shape is drawn by the hook `drawArcLine` that the screen connects
// to the link module. Without a hook the two lines are drawn as straight pieces between their
// points. The slope ranges are drawn by the hook `drawRanges`.
#include "records/designrecords.h"
#include "geometry/viewtransform.h"
#include "model/displayhook.h"
#include "model/sectionstate.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace draw {
class DrawSurface;
}
namespace links {
struct TrelBuffers;
}

class Design;

namespace sectionview {

constexpr double kBoxSize = 5000;        // logical length of the longer side of the range
constexpr double kWindowSize = 5500;     // coordinate window width and height
constexpr double kWindowLeft = -250;
constexpr double kWindowTop = 5250;
constexpr float kTextSize = 5000.0f / 55.0f; // text height, logical units
constexpr double kNoExtentScale = 10;
constexpr double kMarkerRadius = 10;     // point marker, logical units
constexpr double kGridAllowance = 0.05;  // m below the lower end for the first grid line
constexpr double kNumberRise = 0.5;      // m of a Y number above its grid value
constexpr double kNumberGap = 0.02;      // share of the range width between Y axis and numbers
constexpr double kViewShare = 0.98;      // share of the control's smaller side used
// A grid or number run that would draw more lines than this draws none: an interval far too
// small for the range (a typing slip such as 0.0001 m over 1000 m) would otherwise build
// millions of primitives.
constexpr int kMaxRunLines = 2000;
// Coordinate that marks a missing line (older files).
constexpr double kMissingLine = 99999999;

constexpr int32_t kColorBlack = 0;
constexpr int32_t kColorRed = 255;
constexpr int32_t kColorGrid = static_cast<int32_t>(0x8000000Fu); // system button face
constexpr int32_t kPenStyleGrid = 2;
constexpr int32_t kPenStyleAxis = 6;
constexpr int32_t kAlignNumbers = 1;
// The room a text takes, in text heights (the surface's text size, the pixel size of its font):
// a character at most one wide (a Japanese character's advance; a Latin one's is less), a line
// at most 1.5 tall, of which 0.3 below the baseline (the line of the Japanese fonts the
// picture is drawn in is 1.16 to 1.45). Upper bounds: a text kept inside the frame by them is
// drawn inside it.
constexpr double kTextCharWidth = 1.0;
constexpr double kTextLineHeight = 1.5;
constexpr double kTextDescent = 0.3;

// The view box of the section screen, m: the normalised display range.
struct ViewBox {
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
    friend bool operator==(const ViewBox&, const ViewBox&) = default;
};

// The view's hooks are display hooks (model/displayhook.h): functions without captures, bound
// to nothing through which the design can be written. The view hands each its design (const),
// its transform and what else it draws with.
struct SectionDrawHooks {
    // The transfer buffers the arcs are drawn through (the screen's line buffers, which a CAD
    // export reads after the drawing); handed to `drawArcLine`.
    links::TrelBuffers* lineBuffers = nullptr;
    // Draws line 1 (slip surface) or 2 (anchorage ground) with its arcs on the surface, in
    // the pen colour already set, at the given scale.
    DisplayHook<void(const Design&, const DrawViewRecord&, links::TrelBuffers*, draw::DrawSurface&, int line,
                     double scale)>
        drawArcLine;
    // Draws the slope ranges.
    DisplayHook<void(const Design&, const DrawViewRecord&, draw::DrawSurface&)> drawRanges;
};

// Orders the record's ends (start <= end on each axis) and returns the transform for it:
// scale 5000 / the longer side, 10 when the range has no extent.
DrawViewRecord FitTransform(ViewSettingsRecord& range);

// Round_DrawArea (the display range onto the grid) is in model/sectionstate.h.

// The check of the display-range dialog's OK: false when the width, the height, either grid
// interval or either number interval is 0 (reversed ends pass; the fit orders them).
bool DisplayRangeAcceptable(const ViewSettingsRecord& range);
// The message of a refused display range.
QString DisplayRangeRefusedMessage();

// The positions of one grid or number run: from (floor((from - 0.05) / step) + 1) * step
// while <= to, each the previous plus step. Empty for a step that is not positive, for
// values that are not finite, and for a run of more than kMaxRunLines positions.
std::vector<double> RunPositions(double from, double to, double step);

// The text of an axis number: the shortest general form.
QString AxisNumberText(double v);

// The part of the segment (x1, y1)–(x2, y2) inside the view box, edges included, in place;
// false when no part of it is inside. The section lines are drawn clipped to the frame: a line
// running below the view's lower edge (or beyond any other) stops at the edge instead of
// crossing the axis numbers into the margin.
bool ClipToBox(const ViewBox& box, double& x1, double& y1, double& x2, double& y2);
// Whether (x, y) lies in the view box, edges included.
bool InBox(const ViewBox& box, double x, double y);
// The pieces of the arc of radius r about (cx, cy) from angle a0 anticlockwise to a1 (radians;
// the whole circle when a1 <= a0 is a turn less, as the surface draws it) inside the box, as
// (start, end) angles with start < end, in the arc's order; empty when no piece is inside.
std::vector<std::pair<double, double>> ClipArcToBox(const ViewBox& box, double cx, double cy, double r, double a0,
                                                     double a1);
// The box a text takes on a surface whose Y runs upwards: `text` in a line `size` high, placed
// about (x, y) by the alignment code (draw::TextAlign), reckoned by kTextCharWidth,
// kTextLineHeight and kTextDescent.
ViewBox TextExtent(const QString& text, double size, int32_t align, double x, double y);
// The anchor (x, y) of such a text moved in by what its box crosses the edges of `box`, so that
// the text stands wholly inside it (a text wider or taller than the box: from its left or top
// edge); the anchor itself where the box holds the text.
QPointF KeepTextInBox(const ViewBox& box, const QString& text, double size, int32_t align, double x, double y);
// Draws the primitives of `from` onto `to`, each with its own settings, clipped to `box` (in
// the surfaces' logical units, Y upwards): lines, polylines and arcs cut at the edges, polygons
// cut to the box, a full circle (a point's marker) only when its centre lies in it, and a text
// only when its anchor does, moved in so that the whole text stands inside (KeepTextInBox; a
// layer's name on the lower edge hung over the axis numbers before). `to` is left with the
// settings and current position `from` ended with.
void DrawClippedOnto(const draw::DrawSurface& from, const ViewBox& box, draw::DrawSurface& to);

class SectionView {
public:
    SectionView(const Design& design, draw::DrawSurface& surface) : design_(design), surface_(surface) {}

    DrawViewRecord DrawView; // the transform of this view
    ViewBox Box;             // the view box
    SectionDrawHooks Hooks;

    draw::DrawSurface& surface() { return surface_; }

    // Fits DrawView, the view box and the surface's coordinate window to the record, and
    // normalises the record.
    void FitDrawRange(ViewSettingsRecord& range);
    // Grid, axes and numbers as the design's display record says.
    void DrawGridAxes(draw::DrawSurface& s) const;
    // One section line with its markers and numbers in colour c, clipped to the view box: the
    // pieces outside the box are not drawn, nor the markers and numbers of points outside it.
    void DrawZahyouLine(int32_t c, int16_t line);
    void DrawSuberimen(draw::DrawSurface& s, int32_t c);
    void DrawTeityakuJiban(draw::DrawSurface& s, int32_t c);
    // The red marker of a selected point: pen 255, width 12, solid, no fill, radius 20.
    void DrawPointMarker(double X, double Y);
    // The slope ranges through the hook `drawRanges` (nothing without it), clipped to the view box.
    void DrawRanges(draw::DrawSurface& s) const;
    // What `draw` puts on the view's surface, clipped to the view box as the hooks' drawings are
    // (the range dialog's ranges drawn over the section).
    void DrawInFrame(const std::function<void(draw::DrawSurface&)>& draw);
    // Clears the surface and draws grid, axes, every line in black but the current one, the
    // current line in red, and the slope ranges, the ranges clipped to the view box as the
    // lines are.
    void ALL_Redraw(int16_t currentLine);
    // Picture size and the usable view size from the size of the control (twips): the
    // smaller side times 0.98. Returns that size (vW = vH).
    double SetViewSize(double controlWidth, double controlHeight);

private:
    void drawArcLine(draw::DrawSurface& s, int line, int32_t c);
    // A piece of a section line, clipped to the view box.
    void drawClipped(draw::DrawSurface& s, const ZahyouPoint& from, const ZahyouPoint& to) const;
    // A view box with an extent on both axes clips; one not fitted yet, or of no extent, does not.
    bool clips() const { return Box.right > Box.left && Box.top > Box.bottom; }
    // The view box in the surface's logical units.
    ViewBox logicalBox() const;
    // What a hook draws, clipped to the view box: the hook draws on `s` (seeing what is drawn
    // before it and the settings), then its primitives are taken off and drawn again clipped.
    template <class Draw>
    void drawHookClipped(draw::DrawSurface& s, Draw&& hook) const;

    const Design& design_;
    draw::DrawSurface& surface_;
};

} // namespace sectionview

