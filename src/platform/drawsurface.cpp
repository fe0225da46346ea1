/*
 * Keeps a picture as a list of items that refer by index to shared lists of styles, points and
 * texts, so it can be measured, cut back to an earlier state, saved and loaded. Pen, fill and text
 * settings gather in current_ and are stored as a style only when an item is added; drawing calls
 * build an item and hand it to addItem, which gives it its style and reports the change. Between
 * clears and rewinds the lists only grow, and marks rest on that. Coordinates stay as the caller
 * gave them and are mapped through the coordinate window by toPicture and fromPicture. The
 * recording variant logs each call it overrides, then passes it on to the base.
 */
#include "platform/drawsurface.h"

#include "platform/angles.h"
#include "platform/boundedfile.h"
#include "platform/savefile.h"
#include "platform/vberror.h"
#include "platform/vbfile.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace draw {

DrawSurface::DrawSurface()
{
    window_ = CoordWindow{};
}

// Every change raises the revision, but the listener hears only the first one while notified_ is
// clear, so a long run of drawing calls costs one call. The flag is set before the call, so a
// change made inside the listener does not call it again.
void DrawSurface::changed()
{
    ++revision_;
    if (listener_ && !notified_) {
        notified_ = true;
        listener_(listenerContext_);
    }
}

// The context is handed back to the listener as it is. A null listener switches notification off;
// the revision still counts.
void DrawSurface::setChangeListener(ChangeListener fn, void* context)
{
    listener_ = fn;
    listenerContext_ = context;
}

// Settings, cursor, back colour, coordinate window and page size survive; only the drawn content
// goes. The raised clears_ makes older marks invalid, even once the lists have grown back to their
// old lengths.
void DrawSurface::Clear()
{
    items_.clear();
    styles_.clear();
    points_.clear();
    texts_.clear();
    styleDirty_ = true;
    ++clears_;
    changed();
}

// Records list lengths, not copies, so a mark is cheap whatever the size of the picture.
// Coordinate window, page size, zoom and scroll are not part of it and are not brought back by
// rewindTo.
DrawSurface::Mark DrawSurface::mark() const
{
    return Mark{this,           clears_,  items_.size(), styles_.size(), points_.size(),
                texts_.size(),  current_, styleDirty_,   cur_,           backColor_};
}

// Undoes everything drawn since the mark by cutting the lists back to their recorded lengths. A
// mark of another surface, from before a Clear or a load, or longer than a present list is
// refused, and then nothing has been altered.
bool DrawSurface::rewindTo(const Mark& m)
{
    if (m.surface != this || m.clears != clears_ || m.items > items_.size() || m.styles > styles_.size()
        || m.points > points_.size() || m.texts > texts_.size())
        return false;
    items_.resize(m.items);
    styles_.resize(m.styles);
    points_.resize(m.points);
    texts_.resize(m.texts);
    current_ = m.style;
    // Must come back together with current_ and the style list: a clean flag says that the last
    // stored style equals current_, and styleIndex relies on that without comparing.
    styleDirty_ = m.styleDirty;
    cur_ = m.position;
    backColor_ = m.backColor;
    changed();
    return true;
}

// The style of the next primitive: the last one stored while no setting changed.
uint32_t DrawSurface::styleIndex()
{
    if (styleDirty_ || styles_.empty()) {
        // Only the last stored style is compared. A pen colour set from 1 to 2 and back to 1
        // between two items stores nothing new, whereas a return to a style further back in the
        // list stores it a second time.
        if (styles_.empty() || !(styles_.back() == current_))
            styles_.push_back(current_);
        styleDirty_ = false;
    }
    return static_cast<uint32_t>(styles_.size() - 1);
}

// The one way into items_ for the drawing calls. A caller that stores points or texts must do so
// before this call, since the listener may run from here and should find the item's data in place.
void DrawSurface::addItem(DrawItem it)
{
    it.style = styleIndex();
    items_.push_back(it);
    changed();
}

// The style setters report no change, because nothing visible differs until an item uses the
// setting. Setting several of them in a row leads to one stored style at most.
void DrawSurface::setPenColor(int32_t c) { current_.penColor = c; styleDirty_ = true; }
void DrawSurface::setPenWidth(double w) { current_.penWidth = w; styleDirty_ = true; }
void DrawSurface::setPenStyle(int32_t s) { current_.penStyle = s; styleDirty_ = true; }
void DrawSurface::setFillColor(int32_t c) { current_.fillColor = c; styleDirty_ = true; }
void DrawSurface::setFillStyle(int32_t s) { current_.fillStyle = s; styleDirty_ = true; }
void DrawSurface::setTextColor(int32_t c) { current_.textColor = c; styleDirty_ = true; }
void DrawSurface::setTextAlign(int32_t a) { current_.textAlign = a; styleDirty_ = true; }
void DrawSurface::setTextSize(float size) { current_.textSize = size; styleDirty_ = true; }
// The back colour belongs to the whole surface and not to a style, so it takes effect at once and
// counts as a change.
void DrawSurface::setBackColor(int32_t c)
{
    backColor_ = c;
    changed();
}

// Moving the cursor draws nothing, hence no change is reported. LineTo and DrawText start from it.
void DrawSurface::setCurrentX(double x) { cur_.setX(x); }
void DrawSurface::setCurrentY(double y) { cur_.setY(y); }

void DrawSurface::DrawLine(double x1, double y1, double x2, double y2)
{
    DrawItem it;
    it.kind = PrimKind::Line;
    it.p1 = QPointF(x1, y1);
    it.p2 = QPointF(x2, y2);
    // The cursor ends at the second point, which lets LineTo continue a chain of segments.
    cur_ = it.p2;
    addItem(it);
}

void DrawSurface::LineTo(double x, double y)
{
    DrawLine(cur_.x(), cur_.y(), x, y);
}

// Leaves the cursor where it was. The radius is stored with its sign; bounds uses its absolute
// value.
void DrawSurface::DrawCircle(double x, double y, double r)
{
    DrawItem it;
    it.kind = PrimKind::Circle;
    it.p1 = QPointF(x, y);
    it.r = r;
    addItem(it);
}

// Stored under the same kind as a full circle, told apart by the arc flag alone. Angles are in
// radians, and an end angle not above the start is taken by bounds as lying one turn further on.
void DrawSurface::DrawArc(double x, double y, double r, double a0, double a1)
{
    DrawItem it;
    it.kind = PrimKind::Circle;
    it.p1 = QPointF(x, y);
    it.r = r;
    it.a0 = a0;
    it.a1 = a1;
    it.arc = true;
    addItem(it);
}

void DrawSurface::DrawPolygon(const std::vector<QPointF>& pts)
{
    // Fewer than two points are dropped without an item, a style or a change report.
    if (pts.size() < 2)
        return;
    DrawItem it;
    it.kind = PrimKind::Polygon;
    // The length of the shared list before the insert is the index of the item's first point, so
    // it has to be read first.
    it.first = static_cast<int32_t>(points_.size());
    it.count = static_cast<int32_t>(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
    addItem(it);
}

// Reads whole numbers in x y pairs: "0 0 10 0 10 5" gives three points, while "1.5 2" or an odd
// number of words gives false. All words are parsed before drawing, so a rejected text leaves no
// partial shape.
bool DrawSurface::DrawPolygonText(const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() % 2 != 0)
        return false;
    std::vector<QPointF> pts;
    pts.reserve(static_cast<size_t>(words.size() / 2));
    for (qsizetype i = 0; i + 1 < words.size(); i += 2) {
        bool okX = false;
        bool okY = false;
        const long long x = words[i].toLongLong(&okX);
        const long long y = words[i + 1].toLongLong(&okY);
        if (!okX || !okY)
            return false;
        pts.emplace_back(static_cast<double>(x), static_cast<double>(y));
    }
    // An empty text or a single pair passes the parse but draws nothing, and the result is still
    // true.
    DrawPolygon(pts);
    return true;
}

void DrawSurface::DrawPolyline(const std::vector<QPointF>& pts)
{
    if (pts.size() < 2)
        return;
    DrawItem it;
    it.kind = PrimKind::Polyline;
    it.first = static_cast<int32_t>(points_.size());
    it.count = static_cast<int32_t>(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
    // Unlike a polygon, a polyline moves the cursor to its last point, as a chain of LineTo calls
    // would.
    cur_ = pts.back();
    addItem(it);
}

// Anchors the text at the cursor and does not advance it. Here first is an index into texts_, not
// into points_ as for polygons.
void DrawSurface::DrawText(const QString& text)
{
    DrawItem it;
    it.kind = PrimKind::Text;
    it.p1 = cur_;
    it.first = static_cast<int32_t>(texts_.size());
    it.count = 1;
    texts_.push_back(text);
    addItem(it);
}

// Stored items are not converted, so a new window changes where toPicture puts everything already
// drawn.
void DrawSurface::setCoordinateWindow(double left, double width, double top, double height)
{
    window_ = CoordWindow{left, width, top, height};
    changed();
}

// With left -10, width 20 and a picture 400 wide, x = 0 lands at 10 · 20 = 200. With top 50,
// height -100 and a picture 200 high, y = 25 lands at -25 · -2 = 50. A window of zero width or
// height puts that coordinate at 0 instead of dividing by zero.
QPointF DrawSurface::toPicture(QPointF p, double w, double h) const
{
    const double sx = window_.width != 0 ? w / window_.width : 0;
    const double sy = window_.height != 0 ? h / window_.height : 0;
    // A window whose height is negative has its top at the larger Y; (y - top) / height is
    // then positive below the top, as it is for a positive height.
    return QPointF((p.x() - window_.left) * sx, (p.y() - window_.top) * sy);
}

// The inverse of toPicture for non-zero sizes: in the same example picture y = 50 gives 50 / 200 ·
// -100 + 50 = 25. A picture of zero width or height gives the window's left or top.
QPointF DrawSurface::fromPicture(QPointF p, double w, double h) const
{
    const double lx = w != 0 ? p.x() / w * window_.width : 0;
    const double ly = h != 0 ? p.y() / h * window_.height : 0;
    return QPointF(window_.left + lx, window_.top + ly);
}

void DrawSurface::setPageSize(double width, double height)
{
    pageWidth_ = std::max(0.0, width);
    pageHeight_ = std::max(0.0, height);
    changed();
}

void DrawSurface::setZoom(double percent)
{
    // Percent, held between 10 and 1000: a request for 5 becomes 10.
    zoom_ = std::clamp(percent, 10.0, 1000.0);
    changed();
}

void DrawSurface::setScroll(double x, double y)
{
    scrollX_ = x;
    scrollY_ = y;
    changed();
}

// Returns a copy. Other kinds give an empty list, which also keeps a text's first from being used
// as a point index.
std::vector<QPointF> DrawSurface::pointsOf(const DrawItem& it) const
{
    if (it.kind != PrimKind::Polygon && it.kind != PrimKind::Polyline)
        return {};
    return std::vector<QPointF>(points_.begin() + it.first, points_.begin() + it.first + it.count);
}

// Works in the coordinates of the items, before any window mapping. Returns false for an empty
// picture and then leaves the four outputs unset. Pen width is not counted, and a text counts with
// its anchor point only.
bool DrawSurface::bounds(double& xmin, double& ymin, double& xmax, double& ymax) const
{
    bool any = false;
    auto widen = [&](double x, double y) {
        if (!any) {
            xmin = xmax = x;
            ymin = ymax = y;
            any = true;
            return;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    };
    for (const DrawItem& it : items_) {
        switch (it.kind) {
        case PrimKind::Line:
            widen(it.p1.x(), it.p1.y());
            widen(it.p2.x(), it.p2.y());
            break;
        case PrimKind::Circle: {
            const double cx = it.p1.x(), cy = it.p1.y(), r = std::abs(it.r);
            if (!it.arc) {
                widen(cx - r, cy - r);
                widen(cx + r, cy + r);
                break;
            }
            // An arc reaches its two ends and those of the four extreme points of its circle
            // that its span passes, not the whole circle (a slip circle's centre lies far above
            // the section).
            double span = it.a1 - it.a0;
            // From 3π/2 to π/2 the difference is -π, and one added turn makes the span π. Equal
            // angles become a full turn.
            if (span <= 0)
                span += 2 * angles::kPi;
            widen(cx + r * std::cos(it.a0), cy + r * std::sin(it.a0));
            widen(cx + r * std::cos(it.a0 + span), cy + r * std::sin(it.a0 + span));
            // With the start in [-π, π] and a span of at most one turn, the arc ends by 3π, so the
            // quarter turns from q = -2 (-π) to q = 6 (3π) are enough. An arc from π/4 to 3π/4
            // passes only q = 1, which adds the point at cy + r.
            const double start = std::remainder(it.a0, 2 * angles::kPi); // in [-pi, pi]
            for (int q = -2; q <= 6; ++q) {
                const double a = q * angles::kPi / 2;
                if (a > start && a < start + span)
                    widen(cx + r * std::cos(a), cy + r * std::sin(a));
            }
            break;
        }
        case PrimKind::Polygon:
        case PrimKind::Polyline:
            for (int32_t k = 0; k < it.count; ++k)
                widen(points_[static_cast<size_t>(it.first + k)].x(), points_[static_cast<size_t>(it.first + k)].y());
            break;
        case PrimKind::Text:
            widen(it.p1.x(), it.p1.y());
            break;
        }
    }
    return any;
}

// ---- picture file ----
//
// Layout (little-endian): the 8 bytes "TWDRAW01"; back colour (32-bit); coordinate window
// (4 doubles); page width and height (doubles); style count (32-bit) and per style pen
// colour, pen width, pen style, fill colour, fill style, text colour, text alignment
// (32-bit but for the double width) and text size (single); point count and the points
// (2 doubles each); text count and the texts (16-bit count + CP932 bytes); item count and
// per item kind (byte), arc flag (byte), style index (32-bit), p1, p2 (4 doubles), r, a0, a1
// (doubles), first and count (32-bit).

namespace {
// The array also holds a terminating zero, which is why the size is given separately as 8.
constexpr char kMagic[] = "TWDRAW01";
constexpr qint64 kMagicSize = 8;
// 36 bytes per style and 70 per item, as SaveDrawing writes them. LoadDrawing checks the counts in
// a file with these sizes, so a new field must change the writer, the reader and the constant
// together.
constexpr qint64 kStyleBytes = 4 + 8 + 4 + 4 + 4 + 4 + 4 + 4;
constexpr qint64 kItemBytes = 1 + 1 + 4 + 32 + 24 + 8;
} // namespace

// Builds the whole file in memory before anything goes to disk. Zoom, scroll, cursor and the
// current settings are not stored.
bool DrawSurface::SaveDrawing(const QString& path, QString* reason) const
{
    vb::BinaryFile f;
    f.writeRaw(kMagic, kMagicSize);
    f.writeInt32(backColor_);
    f.writeDouble(window_.left);
    f.writeDouble(window_.width);
    f.writeDouble(window_.top);
    f.writeDouble(window_.height);
    f.writeDouble(pageWidth_);
    f.writeDouble(pageHeight_);
    f.writeInt32(static_cast<int32_t>(styles_.size()));
    for (const DrawStyle& s : styles_) {
        f.writeInt32(s.penColor);
        f.writeDouble(s.penWidth);
        f.writeInt32(s.penStyle);
        f.writeInt32(s.fillColor);
        f.writeInt32(s.fillStyle);
        f.writeInt32(s.textColor);
        f.writeInt32(s.textAlign);
        f.writeSingle(s.textSize);
    }
    f.writeInt32(static_cast<int32_t>(points_.size()));
    for (const QPointF& p : points_) {
        f.writeDouble(p.x());
        f.writeDouble(p.y());
    }
    f.writeInt32(static_cast<int32_t>(texts_.size()));
    // A text that cannot be written ends the save here, before savefile::save, so the file at the
    // path has not been touched.
    try {
        for (const QString& t : texts_)
            f.writeText(t);
    } catch (const vb::VbError& e) {
        if (reason)
            *reason = e.description();
        return false;
    }
    // Items come last because the loader checks their indexes against the lists it has already
    // read.
    f.writeInt32(static_cast<int32_t>(items_.size()));
    for (const DrawItem& it : items_) {
        f.writeByte(static_cast<uint8_t>(it.kind));
        f.writeByte(it.arc ? 1 : 0);
        f.writeInt32(static_cast<int32_t>(it.style));
        f.writeDouble(it.p1.x());
        f.writeDouble(it.p1.y());
        f.writeDouble(it.p2.x());
        f.writeDouble(it.p2.y());
        f.writeDouble(it.r);
        f.writeDouble(it.a0);
        f.writeDouble(it.a1);
        f.writeInt32(it.first);
        f.writeInt32(it.count);
    }
    return savefile::save(path, f.bytes(), reason) == savefile::Failure::None;
}

// Returns false with a reason for a file that cannot be read or does not hold together. The
// cursor, current settings, zoom and scroll stay as they were after a successful load.
bool DrawSurface::LoadDrawing(const QString& path, QString* reason)
{
    // The drawing file of a section's picture: a few thousand shapes, far below the limit.
    constexpr qint64 kMaxDrawingFileBytes = 64 * 1024 * 1024;
    QByteArray bytes;
    switch (boundedfile::read(path, kMaxDrawingFileBytes, &bytes)) {
    case boundedfile::Read::Ok:
        break;
    case boundedfile::Read::TooLarge:
        if (reason)
            *reason = boundedfile::tooLargeMessage(path, kMaxDrawingFileBytes);
        return false;
    case boundedfile::Read::NotAFile:
        if (reason)
            *reason = boundedfile::notAFileMessage(path);
        return false;
    case boundedfile::Read::Missing:
    case boundedfile::Read::Damaged:
        if (reason)
            *reason = QStringLiteral("ファイル「%1」を開けませんでした。").arg(path);
        return false;
    }
    vb::BinaryFile f(std::move(bytes));
    // Everything is read into a separate surface and taken over only at the end, so a file that
    // fails halfway leaves the present picture whole.
    DrawSurface loaded;
    try {
        if (f.readBytes(kMagicSize) != QByteArray(kMagic, kMagicSize))
            vb::raise(vb::ErrInputPastEnd, QStringLiteral("DrawSurface"), QStringLiteral("図形ファイルが壊れています。"));
        loaded.backColor_ = f.readInt32();
        loaded.window_.left = f.readDouble();
        loaded.window_.width = f.readDouble();
        loaded.window_.top = f.readDouble();
        loaded.window_.height = f.readDouble();
        loaded.pageWidth_ = f.readDouble();
        loaded.pageHeight_ = f.readDouble();
        const int32_t ns = f.readInt32();
        // The count comes from the file, so it is checked against the record size before the loop
        // starts to fill the list. The points, texts and items below do the same.
        f.requireAvailable(ns, kStyleBytes);
        for (int32_t i = 0; i < ns; ++i) {
            DrawStyle s;
            s.penColor = f.readInt32();
            s.penWidth = f.readDouble();
            s.penStyle = f.readInt32();
            s.fillColor = f.readInt32();
            s.fillStyle = f.readInt32();
            s.textColor = f.readInt32();
            s.textAlign = f.readInt32();
            s.textSize = f.readSingle();
            loaded.styles_.push_back(s);
        }
        const int32_t np = f.readInt32();
        f.requireAvailable(np, 16);
        for (int32_t i = 0; i < np; ++i) {
            const double x = f.readDouble();
            loaded.points_.emplace_back(x, f.readDouble());
        }
        const int32_t nt = f.readInt32();
        // Two bytes is the least a text can take: its 16-bit length with no characters.
        f.requireAvailable(nt, 2);
        for (int32_t i = 0; i < nt; ++i)
            loaded.texts_.push_back(f.readText());
        const int32_t ni = f.readInt32();
        f.requireAvailable(ni, kItemBytes);
        for (int32_t i = 0; i < ni; ++i) {
            DrawItem it;
            const uint8_t kind = f.readByte();
            it.arc = f.readByte() != 0;
            // A negative index turns into a very large unsigned one (-1 becomes 4294967295) and so
            // fails the range test below.
            it.style = static_cast<uint32_t>(f.readInt32());
            // Read into separate variables because the order in which C++ evaluates function
            // arguments is not fixed; two reads inside one QPointF call could swap x and y.
            const double x1 = f.readDouble();
            const double y1 = f.readDouble();
            const double x2 = f.readDouble();
            const double y2 = f.readDouble();
            it.p1 = QPointF(x1, y1);
            it.p2 = QPointF(x2, y2);
            it.r = f.readDouble();
            it.a0 = f.readDouble();
            it.a1 = f.readDouble();
            it.first = f.readInt32();
            it.count = f.readInt32();
            // Every index must stay inside the lists it refers to.
            bool ok = kind <= static_cast<uint8_t>(PrimKind::Text) && it.style < loaded.styles_.size();
            it.kind = static_cast<PrimKind>(kind);
            // The sum is formed in 64 bits, since first = 2147483647 with count = 1 would overflow
            // 32 bits. Later readers such as bounds and pointsOf use the range without checking it
            // again.
            if (ok && (it.kind == PrimKind::Polygon || it.kind == PrimKind::Polyline))
                ok = it.first >= 0 && it.count >= 0 &&
                     static_cast<int64_t>(it.first) + it.count <= static_cast<int64_t>(loaded.points_.size());
            if (ok && it.kind == PrimKind::Text)
                ok = it.first >= 0 && static_cast<size_t>(it.first) < loaded.texts_.size();
            if (!ok)
                vb::raise(vb::ErrInputPastEnd, QStringLiteral("DrawSurface"), QStringLiteral("図形ファイルが壊れています。"));
            loaded.items_.push_back(it);
        }
    } catch (const vb::VbError& e) {
        if (reason)
            *reason = e.description();
        return false;
    }
    items_ = std::move(loaded.items_);
    styles_ = std::move(loaded.styles_);
    points_ = std::move(loaded.points_);
    texts_ = std::move(loaded.texts_);
    // Marks taken before the load describe lists that are gone; the new count makes rewindTo
    // refuse them.
    ++clears_;
    backColor_ = loaded.backColor_;
    window_ = loaded.window_;
    pageWidth_ = loaded.pageWidth_;
    pageHeight_ = loaded.pageHeight_;
    // The settings in current_ are not those of the file. Without this the next item would
    // silently take the last loaded style.
    styleDirty_ = true;
    changed();
    return true;
}

// ---- recording surface ----

namespace {
// Ten significant digits keep rounding noise out of the log: 0.1 + 0.2 reads 0.3. Values that
// differ only beyond the tenth digit therefore log alike.
QString num(double v) { return QString::number(v, 'g', 10); }
// Each number brings its own leading space, so the result can follow the call name directly:
// "Polygon 0 0 10 5".
QString pointsText(const std::vector<QPointF>& pts)
{
    QString s;
    for (const QPointF& p : pts)
        s += QLatin1Char(' ') + num(p.x()) + QLatin1Char(' ') + num(p.y());
    return s;
}
} // namespace

// The overrides log first and then call the base, so the log holds what was asked for, including
// calls the base ignores, such as a polygon of one point.
void RecordingDrawSurface::Clear() { log(QStringLiteral("Clear")); DrawSurface::Clear(); }
void RecordingDrawSurface::setPenColor(int32_t c) { log(QStringLiteral("PenColor %1").arg(c)); DrawSurface::setPenColor(c); }
void RecordingDrawSurface::setPenWidth(double w) { log(QStringLiteral("PenWidth ") + num(w)); DrawSurface::setPenWidth(w); }
void RecordingDrawSurface::setPenStyle(int32_t s) { log(QStringLiteral("PenStyle %1").arg(s)); DrawSurface::setPenStyle(s); }
void RecordingDrawSurface::setFillColor(int32_t c) { log(QStringLiteral("FillColor %1").arg(c)); DrawSurface::setFillColor(c); }
void RecordingDrawSurface::setFillStyle(int32_t s) { log(QStringLiteral("FillStyle %1").arg(s)); DrawSurface::setFillStyle(s); }
void RecordingDrawSurface::setTextColor(int32_t c) { log(QStringLiteral("TextColor %1").arg(c)); DrawSurface::setTextColor(c); }
void RecordingDrawSurface::setTextAlign(int32_t a) { log(QStringLiteral("TextAlign %1").arg(a)); DrawSurface::setTextAlign(a); }
// The float is widened to double before it is formatted, so 9.6f logs as 9.600000381.
void RecordingDrawSurface::setTextSize(float s) { log(QStringLiteral("TextSize ") + num(s)); DrawSurface::setTextSize(s); }
void RecordingDrawSurface::setBackColor(int32_t c) { log(QStringLiteral("BackColor %1").arg(c)); DrawSurface::setBackColor(c); }
void RecordingDrawSurface::setCurrentX(double x) { log(QStringLiteral("CurrentX ") + num(x)); DrawSurface::setCurrentX(x); }
void RecordingDrawSurface::setCurrentY(double y) { log(QStringLiteral("CurrentY ") + num(y)); DrawSurface::setCurrentY(y); }
void RecordingDrawSurface::DrawLine(double x1, double y1, double x2, double y2)
{
    log(QStringLiteral("Line ") + num(x1) + QLatin1Char(' ') + num(y1) + QLatin1Char(' ') + num(x2) + QLatin1Char(' ') + num(y2));
    DrawSurface::DrawLine(x1, y1, x2, y2);
}
void RecordingDrawSurface::LineTo(double x, double y)
{
    log(QStringLiteral("LineTo ") + num(x) + QLatin1Char(' ') + num(y));
    // Calls the base DrawLine directly with the cursor as its start, so the call is logged as
    // LineTo and not as a Line too.
    DrawSurface::DrawLine(currentX(), currentY(), x, y);
}
void RecordingDrawSurface::DrawCircle(double x, double y, double r)
{
    log(QStringLiteral("Circle ") + num(x) + QLatin1Char(' ') + num(y) + QLatin1Char(' ') + num(r));
    DrawSurface::DrawCircle(x, y, r);
}
void RecordingDrawSurface::DrawArc(double x, double y, double r, double a0, double a1)
{
    log(QStringLiteral("Arc ") + num(x) + QLatin1Char(' ') + num(y) + QLatin1Char(' ') + num(r) + QLatin1Char(' ') + num(a0) +
        QLatin1Char(' ') + num(a1));
    DrawSurface::DrawArc(x, y, r, a0, a1);
}
void RecordingDrawSurface::DrawPolygon(const std::vector<QPointF>& pts)
{
    log(QStringLiteral("Polygon") + pointsText(pts));
    DrawSurface::DrawPolygon(pts);
}
bool RecordingDrawSurface::DrawPolygonText(const QString& pts)
{
    // The text is logged as given, before it is parsed, so a rejected one appears in the log as
    // well.
    log(QStringLiteral("PolygonText ") + pts);
    return DrawSurface::DrawPolygonText(pts);
}
void RecordingDrawSurface::DrawPolyline(const std::vector<QPointF>& pts)
{
    log(QStringLiteral("Polyline") + pointsText(pts));
    DrawSurface::DrawPolyline(pts);
}
void RecordingDrawSurface::DrawText(const QString& text)
{
    log(QStringLiteral("Text ") + text);
    DrawSurface::DrawText(text);
}
void RecordingDrawSurface::setCoordinateWindow(double left, double width, double top, double height)
{
    log(QStringLiteral("CoordinateWindow ") + num(left) + QLatin1Char(' ') + num(width) + QLatin1Char(' ') + num(top) +
        QLatin1Char(' ') + num(height));
    DrawSurface::setCoordinateWindow(left, width, top, height);
}
void RecordingDrawSurface::setPageSize(double w, double h)
{
    log(QStringLiteral("PageSize ") + num(w) + QLatin1Char(' ') + num(h));
    DrawSurface::setPageSize(w, h);
}
// Logs the requested percentage and not the clamped one: setZoom(5) logs "Zoom 5" while the
// surface holds 10. Negative page sizes are likewise logged before the base raises them to 0.
void RecordingDrawSurface::setZoom(double p) { log(QStringLiteral("Zoom ") + num(p)); DrawSurface::setZoom(p); }
void RecordingDrawSurface::setScroll(double x, double y)
{
    log(QStringLiteral("Scroll ") + num(x) + QLatin1Char(' ') + num(y));
    DrawSurface::setScroll(x, y);
}

} // namespace draw
