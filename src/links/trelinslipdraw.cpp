#include "links/trelinslipdraw.h"

#include <algorithm>

namespace links {

namespace {

constexpr int32_t kThickWidth = 12;
constexpr int32_t kThinWidth = 1;

// The section view's mapping of a world point: (world - minimum) × scale.
struct ViewMap {
    const TrelViewTransform& v;
    double x(double X) const { return (X - v.Xmin) * v.Scale; }
    double y(double Y) const { return (Y - v.Ymin) * v.Scale; }
    double r(double R) const { return R * v.Scale; }
};

void thick(draw::DrawSurface& s)
{
    s.setPenStyle(draw::PenStyle::Solid);
    s.setPenWidth(kThickWidth);
}

void thin(draw::DrawSurface& s)
{
    s.setPenStyle(draw::PenStyle::Dot);
    s.setPenWidth(kThinWidth);
}

void line(draw::DrawSurface& s, const ViewMap& m, double x1, double y1, double x2, double y2)
{
    s.DrawLine(m.x(x1), m.y(y1), m.x(x2), m.y(y2));
}

void arc(draw::DrawSurface& s, const ViewMap& m, const TrelArc& a)
{
    s.DrawArc(m.x(a.centerX), m.y(a.centerY), m.r(a.radius), a.startAngle, a.endAngle);
}

// The pens before the library is asked: thin, transparent fill in the back colour.
void preparePens(draw::DrawSurface& s)
{
    thin(s);
    s.setFillStyle(draw::FillStyle::Transparent);
    s.setFillColor(s.backColor());
}

int usableRecords(const TrelSegmentList& list)
{
    return std::clamp<int>(list.Count, 0, kTrelSegments);
}

} // namespace

void DrawSuberiSegments(draw::DrawSurface& s, const TrelViewTransform& view, const TrelSegmentList& list)
{
    const ViewMap m{view};
    const int n = usableRecords(list);
    for (int i = 0; i + 1 < n; ++i) {
        const TrelSegment& a = list.Records[static_cast<std::size_t>(i)];
        const TrelSegment& b = list.Records[static_cast<std::size_t>(i + 1)];
        if (!a.ArcFlag) {
            thick(s);
            line(s, m, a.X, a.Y, b.X, b.Y);
            continue;
        }
        thin(s);
        line(s, m, a.Arc.centerX, a.Arc.centerY, a.X, a.Y);
        line(s, m, a.Arc.centerX, a.Arc.centerY, b.X, b.Y);
        thick(s);
        arc(s, m, a.Arc);
    }
}

void DrawTeityakuSegments(draw::DrawSurface& s, const TrelViewTransform& view, const TrelSegmentList& list)
{
    const ViewMap m{view};
    const int n = usableRecords(list);
    const TrelArc* open = nullptr; // the arc whose second radius is still to be drawn
    for (int i = 0; i < n; ++i) {
        const TrelSegment& p = list.Records[static_cast<std::size_t>(i)];
        if (open) {
            // The second radius of the arc that ended here runs from its centre, thin.
            thin(s);
            line(s, m, open->centerX, open->centerY, p.X, p.Y);
            open = nullptr;
        } else if (i > 0) {
            thick(s);
            s.LineTo(m.x(p.X), m.y(p.Y));
        } else {
            // The pen starts on point 0 (a dot when nothing else follows).
            if (p.ArcFlag)
                thin(s);
            else
                thick(s);
            line(s, m, p.X, p.Y, p.X, p.Y);
        }
        if (p.ArcFlag) {
            thin(s);
            line(s, m, p.X, p.Y, p.Arc.centerX, p.Arc.centerY);
            thick(s);
            arc(s, m, p.Arc);
            open = &p.Arc;
        }
    }
}

int16_t DrawSuberiLine(TrelInLibrary& lib, draw::DrawSurface& s, const TrelViewTransform& view, TrelBuffers& buf)
{
    preparePens(s);
    const int count = std::clamp<int>(buf.TrelSuberiCount, 0, kTrelLinePoints);
    const int16_t n = ReadSlideSegments(lib, count, buf.TrelSuberiX.data(), buf.TrelSuberiY.data(),
                                        buf.TrelSuberiStyle.data(), buf.SuberimenSegment, true);
    DrawSuberiSegments(s, view, buf.SuberimenSegment);
    return n;
}

int16_t DrawTeityakuLine(TrelInLibrary& lib, draw::DrawSurface& s, const TrelViewTransform& view, TrelBuffers& buf)
{
    preparePens(s);
    const int count = std::clamp<int>(buf.TrelTeityakuCount, 0, kTrelLinePoints);
    const int16_t n = ReadSlideSegments(lib, count, buf.TrelTeityakuX.data(), buf.TrelTeityakuY.data(),
                                        buf.TrelTeityakuStyle.data(), buf.TeityakuSegment, false);
    DrawTeityakuSegments(s, view, buf.TeityakuSegment);
    return n;
}

} // namespace links
