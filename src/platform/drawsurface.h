#pragma once
// The drawing surface: a retained picture of lines, arcs, circles, polygons, polylines and
// texts in logical coordinates. Every drawing of the program (the section view, the drawn
// results, the CAD preview, the reports) writes its primitives here; the window that shows a
// surface (platform/widgets/drawview.h) paints the list with QPainter, zooms, scrolls,
// copies, saves and prints it. The surface itself is plain data: tests read the display
// list directly.
//
// Drawing model. Each primitive is drawn with the settings current when it is added (pen
// colour, width and style, fill colour and style, text colour, alignment and size); setting
// a value changes only the primitives added afterwards. Clear() empties the picture and
// keeps the settings. Lines and texts use and move the current position: a line leaves it at
// its end, so LineTo continues a polyline piece by piece.
//
// Coordinates. The coordinate window (left, width, top, height) maps logical coordinates
// onto the picture: logical x = left is the picture's left edge, x = left + width its right
// edge, y = top the upper edge and y = top + height the lower edge. A negative height makes
// Y grow upwards.
//
// Colours are 32-bit values 0x00BBGGRR or system colours 0x800000nn, as stored everywhere
// in the program; the window translates them when it paints.
#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

namespace draw {

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 no pen, 6 solid (inside).
namespace PenStyle {
constexpr int32_t Solid = 0;
constexpr int32_t Dash = 1;
constexpr int32_t Dot = 2;
constexpr int32_t DashDot = 3;
constexpr int32_t DashDotDot = 4;
constexpr int32_t None = 5;
constexpr int32_t InsideSolid = 6;
} // namespace PenStyle

// Fill styles: 0 solid, 1 transparent (outline only), 2 to 7 hatches (horizontal, vertical,
// upward diagonal, downward diagonal, cross, diagonal cross).
namespace FillStyle {
constexpr int32_t Solid = 0;
constexpr int32_t Transparent = 1;
} // namespace FillStyle

// Text alignment code: horizontal part (code % 3: 0 left, 1 centre, 2 right) and vertical
// part (code / 3: 0 top, 1 bottom, 2 baseline, 3 middle) of the text's box relative to the
// current position. Code 1 (centred, hanging below the position) is what the section view
// uses for its numbers.
namespace TextAlign {
constexpr int32_t LeftTop = 0;
constexpr int32_t CenterTop = 1;
constexpr int32_t RightTop = 2;
constexpr int32_t LeftBottom = 3;
constexpr int32_t CenterBottom = 4;
constexpr int32_t RightBottom = 5;
constexpr int32_t LeftBaseline = 6;
constexpr int32_t CenterBaseline = 7;
constexpr int32_t RightBaseline = 8;
constexpr int32_t LeftMiddle = 9;
constexpr int32_t CenterMiddle = 10;
constexpr int32_t RightMiddle = 11;
} // namespace TextAlign

// The settings a primitive is drawn with.
struct DrawStyle {
    int32_t penColor = 0;
    double penWidth = 1.0;   // logical units; 0 or less = the thinnest line
    int32_t penStyle = PenStyle::Solid;
    int32_t fillColor = 0xFFFFFF;
    int32_t fillStyle = FillStyle::Transparent;
    int32_t textColor = 0;
    int32_t textAlign = TextAlign::LeftTop;
    float textSize = 100.0f; // height of a text line, logical units
    friend bool operator==(const DrawStyle&, const DrawStyle&) = default;
};

enum class PrimKind : uint8_t {
    Line,     // p1 → p2
    Circle,   // centre p1, radius r; an arc when `arc` is set (angles a0 → a1, radians)
    Polygon,  // closed, filled by the fill settings: points[first .. first + count)
    Polyline, // open: points[first .. first + count)
    Text,     // at p1, texts[first]
};

// One primitive of the display list.
struct DrawItem {
    PrimKind kind = PrimKind::Line;
    uint32_t style = 0; // index into DrawSurface::styles()
    QPointF p1;
    QPointF p2;
    double r = 0;
    double a0 = 0;
    double a1 = 0;
    bool arc = false;
    int32_t first = 0;
    int32_t count = 0;
};

// The coordinate window of the picture.
struct CoordWindow {
    double left = 0;
    double width = 1000;
    double top = 0;
    double height = 1000;
    friend bool operator==(const CoordWindow&, const CoordWindow&) = default;
};

class DrawSurface {
public:
    DrawSurface();
    virtual ~DrawSurface() = default;

    // ---- the picture ----
    virtual void Clear();
    bool isEmpty() const { return items_.empty(); }

    // ---- settings (apply to the primitives added afterwards) ----
    virtual void setPenColor(int32_t c);
    virtual void setPenWidth(double w);
    virtual void setPenStyle(int32_t s);
    virtual void setFillColor(int32_t c);
    virtual void setFillStyle(int32_t s);
    virtual void setTextColor(int32_t c);
    virtual void setTextAlign(int32_t a);
    virtual void setTextSize(float size);
    virtual void setBackColor(int32_t c);
    int32_t penColor() const { return current_.penColor; }
    double penWidth() const { return current_.penWidth; }
    int32_t penStyle() const { return current_.penStyle; }
    int32_t fillColor() const { return current_.fillColor; }
    int32_t fillStyle() const { return current_.fillStyle; }
    int32_t textColor() const { return current_.textColor; }
    int32_t textAlign() const { return current_.textAlign; }
    float textSize() const { return current_.textSize; }
    int32_t backColor() const { return backColor_; }
    const DrawStyle& currentStyle() const { return current_; }

    // ---- current position ----
    virtual void setCurrentX(double x);
    virtual void setCurrentY(double y);
    double currentX() const { return cur_.x(); }
    double currentY() const { return cur_.y(); }

    // ---- primitives ----
    // A line from (x1, y1) to (x2, y2); the current position moves to its end.
    virtual void DrawLine(double x1, double y1, double x2, double y2);
    // A line from the current position to (x, y), which becomes the current position.
    virtual void LineTo(double x, double y);
    // A full circle of radius r about (x, y).
    virtual void DrawCircle(double x, double y, double r);
    // An arc of radius r about (x, y) from angle a0 to angle a1 (radians, anticlockwise in a
    // window whose Y grows upwards).
    virtual void DrawArc(double x, double y, double r, double a0, double a1);
    // A closed polygon filled by the fill settings; fewer than two points draw nothing.
    virtual void DrawPolygon(const std::vector<QPointF>& points);
    // A polygon given as text: the integer logical coordinates x, y of each point in turn,
    // separated by blanks. Returns false (and draws nothing) when the text holds an odd count
    // of numbers or a word that is not an integer.
    virtual bool DrawPolygonText(const QString& points);
    // An open polyline; fewer than two points draw nothing.
    virtual void DrawPolyline(const std::vector<QPointF>& points);
    // Text at the current position with the current alignment.
    virtual void DrawText(const QString& text);

    // ---- coordinate window, size, zoom, scroll (read by the window that shows the surface) ----
    virtual void setCoordinateWindow(double left, double width, double top, double height);
    const CoordWindow& coordinateWindow() const { return window_; }
    // Logical point → position in a picture of `pictureWidth` × `pictureHeight` units.
    QPointF toPicture(QPointF logical, double pictureWidth, double pictureHeight) const;
    QPointF fromPicture(QPointF picture, double pictureWidth, double pictureHeight) const;
    // Size of the picture at zoom 100 %, in twips (1/1440 inch); 0 = the size of the window.
    virtual void setPageSize(double width, double height);
    double pageWidth() const { return pageWidth_; }
    double pageHeight() const { return pageHeight_; }
    // Zoom percentage (100 = the page size), at least 10 and at most 1000.
    virtual void setZoom(double percent);
    double zoom() const { return zoom_; }
    // Scroll position of the picture in its window, in pixels from its top left corner.
    virtual void setScroll(double x, double y);
    double scrollX() const { return scrollX_; }
    double scrollY() const { return scrollY_; }

    // ---- the display list ----
    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<DrawStyle>& styles() const { return styles_; }
    const std::vector<QPointF>& points() const { return points_; }
    const std::vector<QString>& texts() const { return texts_; }
    const DrawStyle& styleOf(const DrawItem& it) const { return styles_[it.style]; }
    const QString& textOf(const DrawItem& it) const { return texts_[static_cast<size_t>(it.first)]; }
    // The points of a polygon or polyline.
    std::vector<QPointF> pointsOf(const DrawItem& it) const;
    // The bounding box of the primitives in logical units (texts by their anchor point, arcs
    // by the part of their circle they draw); invalid for an empty picture.
    bool bounds(double& xmin, double& ymin, double& xmax, double& ymax) const;

    // ---- coming back to an earlier picture ----
    // How far the display list reached at one moment, with the settings and the current
    // position of that moment.
    struct Mark {
        const DrawSurface* surface = nullptr;
        uint64_t clears = 0;
        size_t items = 0;
        size_t styles = 0;
        size_t points = 0;
        size_t texts = 0;
        DrawStyle style;
        bool styleDirty = true;
        QPointF position;
        int32_t backColor = 0;
    };
    Mark mark() const;
    // Takes away every primitive drawn after `m` and puts back its settings, position and
    // back colour: the picture is the one `m` was taken of, at the cost of what is taken away.
    // False, with nothing changed, when `m` is another surface's or the picture was cleared or
    // replaced since.
    bool rewindTo(const Mark& m);

    // Raised by every change of the picture, the window, the zoom or the scroll.
    uint64_t revision() const { return revision_; }
    // The listener hears of the first change after each acknowledgeChanges(): the window that
    // shows the surface schedules one repaint then and acknowledges when it paints, so a
    // rebuild of thousands of primitives costs one notification.
    using ChangeListener = void (*)(void* context);
    void setChangeListener(ChangeListener fn, void* context);
    void acknowledgeChanges() { notified_ = false; }

    // ---- the surface's own picture file ----
    // Saves the display list, the settings and the window; false with `reason` set when the
    // file cannot be written (the old file stays as it was).
    bool SaveDrawing(const QString& path, QString* reason = nullptr) const;
    // Replaces the picture by one saved with SaveDrawing; false (and the picture unchanged)
    // for a file that is not one or is damaged.
    bool LoadDrawing(const QString& path, QString* reason = nullptr);

protected:
    void changed();

private:
    uint32_t styleIndex();
    void addItem(DrawItem it);

    DrawStyle current_;
    bool styleDirty_ = true;
    int32_t backColor_ = 0xFFFFFF;
    QPointF cur_;
    CoordWindow window_;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    double zoom_ = 100;
    double scrollX_ = 0;
    double scrollY_ = 0;
    std::vector<DrawItem> items_;
    std::vector<DrawStyle> styles_;
    std::vector<QPointF> points_;
    std::vector<QString> texts_;
    uint64_t revision_ = 0;
    // Counts the clearings and replacements of the display list (a mark before one is void).
    uint64_t clears_ = 0;
    ChangeListener listener_ = nullptr;
    bool notified_ = false;
    void* listenerContext_ = nullptr;
};

// A surface that also writes every call as one line of text ("PenColor 255",
// "Line 0 0 10 10", "Text 20"): tests compare the order of settings and primitives.
class RecordingDrawSurface : public DrawSurface {
public:
    const std::vector<QString>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    void Clear() override;
    void setPenColor(int32_t c) override;
    void setPenWidth(double w) override;
    void setPenStyle(int32_t s) override;
    void setFillColor(int32_t c) override;
    void setFillStyle(int32_t s) override;
    void setTextColor(int32_t c) override;
    void setTextAlign(int32_t a) override;
    void setTextSize(float size) override;
    void setBackColor(int32_t c) override;
    void setCurrentX(double x) override;
    void setCurrentY(double y) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void LineTo(double x, double y) override;
    void DrawCircle(double x, double y, double r) override;
    void DrawArc(double x, double y, double r, double a0, double a1) override;
    void DrawPolygon(const std::vector<QPointF>& points) override;
    bool DrawPolygonText(const QString& points) override;
    void DrawPolyline(const std::vector<QPointF>& points) override;
    void DrawText(const QString& text) override;
    void setCoordinateWindow(double left, double width, double top, double height) override;
    void setPageSize(double width, double height) override;
    void setZoom(double percent) override;
    void setScroll(double x, double y) override;

private:
    void log(const QString& line) { calls_.push_back(line); }
    std::vector<QString> calls_;
};

} // namespace draw
