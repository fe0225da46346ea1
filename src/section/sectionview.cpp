#include "section/sectionview.h"

#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>

namespace sectionview {

DrawViewRecord FitTransform(ViewSettingsRecord& r)
{
    DrawViewRecord v;
    const double left = std::min(r.Xstart, r.Xend);
    const double right = std::max(r.Xstart, r.Xend);
    const double bottom = std::min(r.Ystart, r.Yend);
    const double top = std::max(r.Ystart, r.Yend);
    r.Xstart = left;
    r.Xend = right;
    r.Ystart = bottom;
    r.Yend = top;
    v.Xmin = left;
    v.Xmax = right;
    v.Ymin = bottom;
    v.Ymax = top;
    const double e = std::max(right - left, top - bottom);
    v.Scale = e != 0 ? kBoxSize / e : kNoExtentScale;
    return v;
}

std::vector<double> RunPositions(double from, double to, double step)
{
    std::vector<double> out;
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step))
        return out;
    const double start = (std::floor((from - kGridAllowance) / step) + 1) * step;
    if (start > to)
        return out;
    const double lines = std::floor((to - start) / step) + 1;
    if (lines > kMaxRunLines)
        return out;
    out.reserve(static_cast<size_t>(lines) + 1);
    for (double v = start; v <= to; v += step)
        out.push_back(v);
    return out;
}

bool DisplayRangeAcceptable(const ViewSettingsRecord& r)
{
    return r.Xend - r.Xstart != 0 && r.Yend - r.Ystart != 0 && r.GridIntervalX != 0 && r.GridIntervalY != 0 &&
           r.ScaleIntervalX != 0 && r.ScaleIntervalY != 0;
}

QString DisplayRangeRefusedMessage()
{
    return QStringLiteral("間違った値が入力されています。設定しなおしてください。");
}

QString AxisNumberText(double v) { return vb::CStr(v); }

bool InBox(const ViewBox& box, double x, double y)
{
    const double tol = 1e-9 * std::max({1.0, std::abs(box.right - box.left), std::abs(box.top - box.bottom)});
    return x >= box.left - tol && x <= box.right + tol && y >= box.bottom - tol && y <= box.top + tol;
}

bool ClipToBox(const ViewBox& box, double& x1, double& y1, double& x2, double& y2)
{
    // Liang–Barsky: the segment x1 + t·dx, y1 + t·dy, 0 <= t <= 1, against the four edges.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - box.left, box.right - x1, y1 - box.bottom, box.top - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false; // parallel to this edge and outside it
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double ax = x1, ay = y1;
    if (t1 < 1) {
        x2 = ax + t1 * dx;
        y2 = ay + t1 * dy;
    }
    if (t0 > 0) {
        x1 = ax + t0 * dx;
        y1 = ay + t0 * dy;
    }
    return true;
}

void SectionView::FitDrawRange(ViewSettingsRecord& range)
{
    DrawView = FitTransform(range);
    Box = ViewBox{range.Xstart, range.Xend, range.Ystart, range.Yend};
    surface_.setCoordinateWindow(kWindowLeft, kWindowSize, kWindowTop, -kWindowSize);
    surface_.setTextSize(kTextSize);
}

void SectionView::DrawGridAxes(draw::DrawSurface& s) const
{
    const ViewSettingsRecord& r = design_.DrawRange;
    const double scale = DrawView.Scale;
    s.setPenColor(kColorGrid);
    s.setTextColor(kColorBlack);
    s.setPenStyle(kPenStyleGrid);
    s.setPenWidth(1.0);
    if (r.GridFlag == 1) {
        for (double y : RunPositions(Box.bottom, Box.top, r.GridIntervalY))
            basDrawAshiba::DrawLine(s, DrawView, Box.left, y, Box.right, y, scale);
        for (double x : RunPositions(Box.left, Box.right, r.GridIntervalX))
            basDrawAshiba::DrawLine(s, DrawView, x, Box.bottom, x, Box.top, scale);
    }
    if (r.AxisFlag == 1) {
        s.setPenStyle(kPenStyleAxis);
        s.setPenColor(kColorBlack);
        basDrawAshiba::DrawLine(s, DrawView, Box.left, Box.bottom, Box.right, Box.bottom, scale);
        basDrawAshiba::DrawLine(s, DrawView, Box.left, Box.bottom, Box.left, Box.top, scale);
        const double gap = kNumberGap * (Box.right - Box.left);
        for (double y : RunPositions(Box.bottom, Box.top, r.ScaleIntervalY))
            basDrawAshiba::DrawText(s, DrawView, Box.left - gap, y + kNumberRise, AxisNumberText(y), kAlignNumbers,
                                    scale);
        for (double x : RunPositions(Box.left, Box.right, r.ScaleIntervalX))
            basDrawAshiba::DrawText(s, DrawView, x, Box.bottom, AxisNumberText(x), kAlignNumbers, scale);
    }
}

void SectionView::DrawZahyouLine(int32_t c, int16_t line)
{
    draw::DrawSurface& s = surface_;
    s.setPenColor(c);
    s.setTextColor(c);
    s.setFillColor(c);
    s.setPenWidth(1.0);
    s.setPenStyle(draw::PenStyle::Solid);
    if (line < 0 || line >= ZahyouTable::kLines)
        return;
    const int count = std::min<int>(design_.ZahyouCount[static_cast<size_t>(line)], ZahyouTable::kPoints);
    if (count < 1)
        return;
    const ZahyouPoint& p0 = design_.ZahyouXY.at(line, 0);
    if (p0.X >= kMissingLine || p0.Y >= kMissingLine)
        return;
    const double scale = DrawView.Scale;
    const auto marker = [&](const ZahyouPoint& p, const QString& number) {
        if (clips() && !InBox(Box, p.X, p.Y))
            return;
        basDrawAshiba::DrawMarker(s, DrawView, p.X, p.Y, kMarkerRadius, scale);
        basDrawAshiba::DrawText(s, DrawView, p.X, p.Y, number, kAlignNumbers, scale);
    };
    marker(p0, QStringLiteral("1"));
    const bool ownSegments = line != 1 && line != 2;
    for (int i = 1; i < count; ++i) {
        const ZahyouPoint& p = design_.ZahyouXY.at(line, i);
        marker(p, QString::number(i + 1));
        if (ownSegments)
            drawClipped(s, design_.ZahyouXY.at(line, i - 1), p);
    }
    if (line == 1)
        DrawSuberimen(s, c);
    else if (line == 2)
        DrawTeityakuJiban(s, c);
}

void SectionView::drawArcLine(draw::DrawSurface& s, int line, int32_t c)
{
    s.setPenColor(c);
    if (Hooks.drawArcLine) {
        Hooks.drawArcLine(s, line, DrawView.Scale);
        return;
    }
    const int count = std::min<int>(design_.ZahyouCount[static_cast<size_t>(line)], ZahyouTable::kPoints);
    for (int i = 1; i < count; ++i)
        drawClipped(s, design_.ZahyouXY.at(line, i - 1), design_.ZahyouXY.at(line, i));
}

void SectionView::drawClipped(draw::DrawSurface& s, const ZahyouPoint& from, const ZahyouPoint& to) const
{
    double x1 = from.X, y1 = from.Y, x2 = to.X, y2 = to.Y;
    if (!clips() || ClipToBox(Box, x1, y1, x2, y2))
        basDrawAshiba::DrawLine(s, DrawView, x1, y1, x2, y2, DrawView.Scale);
}

void SectionView::DrawSuberimen(draw::DrawSurface& s, int32_t c) { drawArcLine(s, 1, c); }
void SectionView::DrawTeityakuJiban(draw::DrawSurface& s, int32_t c) { drawArcLine(s, 2, c); }

void SectionView::DrawPointMarker(double X, double Y)
{
    surface_.setPenColor(kColorRed);
    surface_.setPenWidth(12);
    surface_.setPenStyle(draw::PenStyle::Solid);
    surface_.setFillStyle(draw::FillStyle::Transparent);
    basDrawAshiba::DrawMarker(surface_, DrawView, X, Y, 20, DrawView.Scale);
}

void SectionView::ALL_Redraw(int16_t currentLine)
{
    surface_.Clear();
    DrawGridAxes(surface_);
    for (int16_t l = 0; l <= 22; ++l)
        if (l != currentLine)
            DrawZahyouLine(kColorBlack, l);
    DrawZahyouLine(kColorRed, currentLine);
    if (Hooks.drawRanges)
        Hooks.drawRanges(surface_);
}

double SectionView::SetViewSize(double controlWidth, double controlHeight)
{
    const double s = kViewShare * std::min(controlWidth, controlHeight);
    surface_.setPageSize(s, s);
    return s;
}

} // namespace sectionview
