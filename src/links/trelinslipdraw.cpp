#include "links/trelinslipdraw.h"

#include <algorithm>

namespace links {

namespace {

constexpr int32_t kThickWidth = 12;
constexpr int32_t kThinWidth = 1;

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

void line(draw::DrawSurface& s, const DrawViewRecord& v, double x1, double y1, double x2, double y2)
{
    basDrawAshiba::DrawLine(s, v, x1, y1, x2, y2, v.Scale);
}

void arc(draw::DrawSurface& s, const DrawViewRecord& v, const TrelArc& a)
{
    basDrawAshiba::DrawArc(s, v, a.centerX, a.centerY, a.radius, a.startAngle, a.endAngle, v.Scale);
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

void DrawSuberiSegments(draw::DrawSurface& s, const DrawViewRecord& view, const TrelSegmentList& list)
{
    const int n = usableRecords(list);
    for (int i = 0; i + 1 < n; ++i) {
        const TrelSegment& a = list.Records[static_cast<std::size_t>(i)];
        const TrelSegment& b = list.Records[static_cast<std::size_t>(i + 1)];
        if (!a.ArcFlag) {
            thick(s);
            line(s, view, a.X, a.Y, b.X, b.Y);
            continue;
        }
        thin(s);
        line(s, view, a.Arc.centerX, a.Arc.centerY, a.X, a.Y);
        line(s, view, a.Arc.centerX, a.Arc.centerY, b.X, b.Y);
        thick(s);
        arc(s, view, a.Arc);
    }
}

void DrawTeityakuSegments(draw::DrawSurface& s, const DrawViewRecord& view, const TrelSegmentList& list)
{
    const int n = usableRecords(list);
    const TrelArc* open = nullptr; // the arc whose second radius is still to be drawn
    for (int i = 0; i < n; ++i) {
        const TrelSegment& p = list.Records[static_cast<std::size_t>(i)];
        if (open) {
            // The second radius of the arc that ended here runs from its centre, thin.
            thin(s);
            line(s, view, open->centerX, open->centerY, p.X, p.Y);
            open = nullptr;
        } else if (i > 0) {
            thick(s);
            basDrawAshiba::DrawLineTo(s, view, p.X, p.Y, view.Scale);
        } else {
            // The pen starts on point 0 (a dot when nothing else follows).
            if (p.ArcFlag)
                thin(s);
            else
                thick(s);
            line(s, view, p.X, p.Y, p.X, p.Y);
        }
        if (p.ArcFlag) {
            thin(s);
            line(s, view, p.X, p.Y, p.Arc.centerX, p.Arc.centerY);
            thick(s);
            arc(s, view, p.Arc);
            open = &p.Arc;
        }
    }
}

int16_t DrawSuberiLine(TrelInLibrary& lib, draw::DrawSurface& s, const DrawViewRecord& view, TrelBuffers& buf)
{
    preparePens(s);
    const int count = std::clamp<int>(buf.TrelSuberiCount, 0, kTrelLinePoints);
    const int16_t n = ReadSlideSegments(lib, count, buf.TrelSuberiX.data(), buf.TrelSuberiY.data(),
                                        buf.TrelSuberiStyle.data(), buf.SuberimenSegment, true);
    DrawSuberiSegments(s, view, buf.SuberimenSegment);
    return n;
}

int16_t DrawTeityakuLine(TrelInLibrary& lib, draw::DrawSurface& s, const DrawViewRecord& view, TrelBuffers& buf)
{
    preparePens(s);
    const int count = std::clamp<int>(buf.TrelTeityakuCount, 0, kTrelLinePoints);
    const int16_t n = ReadSlideSegments(lib, count, buf.TrelTeityakuX.data(), buf.TrelTeityakuY.data(),
                                        buf.TrelTeityakuStyle.data(), buf.TeityakuSegment, false);
    DrawTeityakuSegments(s, view, buf.TeityakuSegment);
    return n;
}

} // namespace links
