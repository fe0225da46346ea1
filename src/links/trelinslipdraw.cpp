#include "links/trelinslipdraw.h"
#include "platform/drawsurface.h"

#include <algorithm>
#include <vector>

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

// Line type of the line's own straight runs and arcs in the CAD drawing.
constexpr int16_t kCadLineType = 3;

// The draw points of a line as the library hands them back, read in a bracket of their own; a
// point that cannot be read repeats the one before. The count is the library's.
int16_t ReadDrawPoints(TrelInLibrary& lib, int count, const double* x, const double* y, const int32_t* style,
                       std::vector<TrelSegment>& points)
{
    TrelInSession session(lib);
    lib.SetSlideShape(count, x, y, style);
    const int n = lib.GetSlidePointsCount();
    TrelSegment work;
    for (int i = 0; i < n; ++i) {
        int hasArc = 0;
        TrelArc a = work.Arc;
        if (lib.GetSlidePoint(i, &work.X, &work.Y, &hasArc, &a) == 1) {
            work.ArcFlag = static_cast<int16_t>(hasArc);
            work.Arc = a;
        }
        points.push_back(work);
    }
    return static_cast<int16_t>(std::max(-1, std::min(n, 32767)));
}

void CadTwoPointLine(cad::CadControl& cad, double x1, double y1, double x2, double y2)
{
    cad.CreateLine();
    cad.AddPoint(x1, y1);
    cad.AddPoint(x2, y2);
    cad.EntryShape();
}

// Straight runs as polylines, arcs with their radii, into the current layer.
void CadSlipEntities(cad::CadControl& cad, int16_t radiusLineType, const std::vector<TrelSegment>& points)
{
    std::vector<const TrelSegment*> run; // the open straight run
    auto closeRun = [&] {
        if (run.size() >= 2) {
            cad.SetPropLineType(kCadLineType);
            cad.CreateLine();
            for (const TrelSegment* p : run)
                cad.AddPoint(p->X, p->Y);
            cad.EntryShape();
        }
        run.clear();
    };
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const TrelSegment& p = points[i];
        if (!p.ArcFlag) {
            run.push_back(&p);
            continue;
        }
        // The straight run ends exactly where the arc starts.
        if (!run.empty())
            run.push_back(&p);
        closeRun();
        const TrelArc& a = p.Arc;
        cad.SetPropLineType(kCadLineType);
        cad.CreateArc(a.centerX, a.centerY, a.radius, a.startAngle, a.endAngle);
        cad.EntryShape();
        cad.SetPropLineType(radiusLineType);
        CadTwoPointLine(cad, a.centerX, a.centerY, p.X, p.Y);
        // Past the last point the library gives nothing new: the point read last stands.
        const TrelSegment& next = i + 1 < n ? points[i + 1] : p;
        CadTwoPointLine(cad, a.centerX, a.centerY, next.X, next.Y);
    }
    closeRun();
}

int16_t CadSlipLine(TrelInLibrary& lib, cad::CadControl& cad, int16_t radiusLineType, int count, const double* x,
                    const double* y, const int32_t* style, TrelSegmentList& list)
{
    std::vector<TrelSegment> points;
    const int16_t n = ReadDrawPoints(lib, std::clamp(count, 0, kTrelLinePoints), x, y, style, points);
    list.Count = n;
    CadSlipEntities(cad, radiusLineType, points);
    return n;
}

} // namespace

int16_t CadSuberiLine(TrelInLibrary& lib, cad::CadControl& cad, int16_t radiusLineType, TrelBuffers& buf)
{
    return CadSlipLine(lib, cad, radiusLineType, buf.TrelSuberiCount, buf.TrelSuberiX.data(), buf.TrelSuberiY.data(),
                       buf.TrelSuberiStyle.data(), buf.SuberimenSegment);
}

int16_t CadTeityakuLine(TrelInLibrary& lib, cad::CadControl& cad, int16_t radiusLineType, TrelBuffers& buf)
{
    return CadSlipLine(lib, cad, radiusLineType, buf.TrelTeityakuCount, buf.TrelTeityakuX.data(),
                       buf.TrelTeityakuY.data(), buf.TrelTeityakuStyle.data(), buf.TeityakuSegment);
}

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
