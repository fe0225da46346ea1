#include "layout/anchorline.h"

#include "layout/searchgeometry.h"

#include <cmath>

namespace layout {

namespace {

ArcXY arcOf(const links::TrelSegment& s)
{
    return {s.Arc.centerX, s.Arc.centerY, s.Arc.radius, s.Arc.startAngle, s.Arc.endAngle};
}

int16_t pieceCount(const links::TrelSegmentList& list)
{
    return std::min<int16_t>(list.Count, static_cast<int16_t>(links::kTrelSegments));
}

// The first slip-surface piece in stored order that the line crosses: its point and the
// slip angle there (degrees).
bool slipCrossing(const SectionLines& lines, const SegmentXY& line, const PointXY& head, double alphaRad,
                  int16_t arcFlag, PointXY& q, double& angle)
{
    const auto& recs = lines.Suberi.Records;
    const int n = pieceCount(lines.Suberi);
    for (int i = 0; i + 1 < n; ++i) {
        const auto& a = recs[static_cast<size_t>(i)];
        if (a.ArcFlag != 0) {
            double beta = 0;
            if (MathModule::GetRayCrossArc(head, alphaRad, arcOf(a), arcFlag, q, beta) != 0) {
                angle = RadToDeg(beta);
                return true;
            }
            continue;
        }
        const auto& b = recs[static_cast<size_t>(i + 1)];
        if (MathModule::GetCrossPoint(1, line, {a.X, a.Y, b.X, b.Y}, q) != 3)
            continue;
        if (a.X == b.X)
            angle = 90;
        else {
            angle = RadToDeg(std::atan((a.Y - b.Y) / (a.X - b.X)));
            if (lines.SlopeDownRight == 1)
                angle = -angle;
        }
        return true;
    }
    return false;
}

// The anchorage crossing farthest along the anchor (smallest X when the slope falls towards
// +x, largest otherwise; of equal X the first found).
bool anchorageCrossing(const SectionLines& lines, const SegmentXY& line, const PointXY& head, double alphaRad,
                       int16_t arcFlag, PointXY& best)
{
    const auto& recs = lines.Teityaku.Records;
    const auto& pts = lines.AnchoragePoints;
    const int n = std::min<int>(lines.AnchorageCount, static_cast<int>(pts.size()));
    bool found = false;
    auto take = [&](const PointXY& q) {
        if (!found || (lines.SlopeDownRight == 1 ? q.X < best.X : q.X > best.X))
            best = q;
        found = true;
    };
    for (int i = 0; i + 1 < n; ++i) {
        const auto& rec = recs[static_cast<size_t>(i)];
        PointXY q;
        if (rec.ArcFlag != 0) {
            ArcXY arc = arcOf(rec);
            if (lines.YotyouType == 0)
                arc.Radius += lines.Allowance;
            double beta = 0;
            if (MathModule::GetRayCrossArc(head, alphaRad, arc, arcFlag, q, beta) != 0)
                take(q);
            continue;
        }
        const PointXY& a = pts[static_cast<size_t>(i)];
        const PointXY& b = pts[static_cast<size_t>(i + 1)];
        if (MathModule::GetCrossPoint(1, line, {a.X, a.Y, b.X, b.Y}, q) == 3)
            take(q);
    }
    return found;
}

} // namespace

void PrepareAnchoragePoints(SectionLines& lines)
{
    const int n = std::max<int>(0, pieceCount(lines.Teityaku));
    std::vector<PointXY> stored(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        stored[static_cast<size_t>(i)] = {lines.Teityaku.Records[static_cast<size_t>(i)].X,
                                          lines.Teityaku.Records[static_cast<size_t>(i)].Y};
    if (n < 2) {
        lines.AnchoragePoints.clear();
        lines.AnchorageCount = 0;
        return;
    }
    if (lines.YotyouType != 0) {
        lines.AnchoragePoints = std::move(stored);
        lines.AnchorageCount = static_cast<int16_t>(n);
        return;
    }
    // Below the line: right of travel for a line stored left to right, left of it otherwise.
    lines.AnchoragePoints.assign(static_cast<size_t>(n), PointXY{});
    const int16_t side = lines.TeityakuReversed == 1 ? 1 : 0;
    const int16_t k = MathModule::OffsetPolyline(stored, static_cast<int16_t>(n), lines.Allowance, side,
                                                 lines.AnchoragePoints, 0);
    lines.AnchorageCount = k < 2 ? 0 : k;
}

TraceResult Trace_AnchorLine(CaseWork& w, const SectionLines& lines, double alpha, const PointXY& head, double angle)
{
    w.AnchorAngle = DegToRad(360 - angle);
    const PointXY end{head.X + 10000 * std::cos(w.AnchorAngle), head.Y + 10000 * std::sin(w.AnchorAngle)};
    const SegmentXY line{head.X, head.Y, end.X, end.Y};
    const int16_t arcFlag = lines.SlopeDownRight == 1 ? 0 : 1;
    const double alphaRad = DegToRad(alpha);

    PointXY slip;
    double slipAngle = 0;
    if (!slipCrossing(lines, line, head, alphaRad, arcFlag, slip, slipAngle))
        return TraceResult::NoSlipCrossing;
    if (w.SlipCrossCount < kRowSlots)
        w.SlipCrossPoints[static_cast<size_t>(w.SlipCrossCount++)] = slip;

    PointXY anchor;
    if (!anchorageCrossing(lines, line, head, alphaRad, arcFlag, anchor))
        return TraceResult::NoAnchorageCrossing;
    if (lines.YotyouType == 1)
        anchor = MathModule::GetPointOnLine({anchor.X, anchor.Y, head.X, head.Y}, -lines.Allowance);
    if (w.RowsPlaced >= kRowSlots)
        return TraceResult::RowsFull;
    const auto r = static_cast<size_t>(w.RowsPlaced);
    w.RowFreeLengths[r] = GetDistance(anchor, head);
    w.RowSlipAngles[r] = slipAngle;
    w.RowHeadPoints[r] = head;
    w.RowHeadPointsSorted[r] = head;
    w.SlipAngleSum += slipAngle;
    ++w.RowsPlaced;
    return TraceResult::Traced;
}

} // namespace layout
