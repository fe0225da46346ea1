#include "layout/anchorline.h"

#include "layout/searchgeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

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

// The reach of one anchor line: the line from its head and a margin. A piece lying wholly on
// one side of the line, farther than the margin, cannot be crossed, whatever the rounding of
// the exact crossing does, so it is passed over before that crossing is computed: the
// search then costs about the same on a slip surface of 400 points as on one of 20.
struct Reach {
    PointXY From, To;
    double Length = 0;

    Reach(const PointXY& from, const PointXY& to) : From(from), To(to), Length(std::hypot(to.X - from.X, to.Y - from.Y))
    {
    }

    double side(double x, double y) const { return (To.X - From.X) * (y - From.Y) - (To.Y - From.Y) * (x - From.X); }

    // True when every corner of the box lies farther than the margin on the same side. NaN
    // never passes.
    bool outOf(double x0, double y0, double x1, double y1, double scale) const
    {
        // 5 cm and a millionth of the coordinates: far beyond the rounding of the crossings
        // (which near a tangent reaches micrometres), far below the spacing of the pieces.
        const double limit = (0.05 + 1e-6 * scale) * Length;
        const double s[4] = {side(x0, y0), side(x1, y0), side(x0, y1), side(x1, y1)};
        bool above = true, below = true;
        for (double v : s) {
            above = above && v > limit;
            below = below && v < -limit;
        }
        return above || below;
    }

    bool cannotCross(const PointXY& a, const PointXY& b) const
    {
        const double scale = std::max({std::fabs(a.X), std::fabs(a.Y), std::fabs(b.X), std::fabs(b.Y),
                                       std::fabs(From.X), std::fabs(From.Y)});
        return outOf(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y), scale);
    }

    // `slot` tells the piece apart from the others of the section (its line and number).
    bool cannotCross(const ArcXY& c, size_t slot) const
    {
        const ArcBox& b = arcBox(c, slot);
        const double scale = std::max({std::fabs(c.CenterX), std::fabs(c.CenterY), std::fabs(c.Radius),
                                       std::fabs(From.X), std::fabs(From.Y)});
        return outOf(b.X0, b.Y0, b.X1, b.Y1, scale);
    }

    // Slots of the kept arc boxes: the pieces of the slip surface, then those of the anchorage.
    static constexpr size_t kArcSlots = 2 * static_cast<size_t>(links::kTrelSegments);

private:
    struct ArcBox {
        ArcXY Arc;
        double X0, Y0, X1, Y1;
    };

    // The box of the arc's own points: its ends and the quadrant points its angles run through
    // (the whole circle when its angles wrap round or lie outside one turn). The arcs of a
    // section are the same for every row of every case: the box of each piece is kept and used
    // again while the piece's arc has the same values.
    static const ArcBox& arcBox(const ArcXY& c, size_t slot)
    {
        thread_local std::array<ArcBox, kArcSlots> kept{};
        thread_local std::array<bool, kArcSlots> used{};
        slot %= kArcSlots;
        ArcBox& b = kept[slot];
        if (used[slot] && std::memcmp(&b.Arc, &c, sizeof c) == 0)
            return b;
        double s = c.StartAngle, e = c.EndAngle;
        if (s < 0)
            s += MathModule::kTwoPi;
        if (e < 0)
            e += MathModule::kTwoPi;
        const double r = c.Radius;
        double x0 = c.CenterX - r, x1 = c.CenterX + r, y0 = c.CenterY - r, y1 = c.CenterY + r;
        if (s < e && s >= 0 && e <= MathModule::kTwoPi) {
            const double sx = c.CenterX + r * std::cos(s), sy = c.CenterY + r * std::sin(s);
            const double ex = c.CenterX + r * std::cos(e), ey = c.CenterY + r * std::sin(e);
            x0 = std::min(sx, ex);
            x1 = std::max(sx, ex);
            y0 = std::min(sy, ey);
            y1 = std::max(sy, ey);
            for (int k = 0; k <= 4; ++k) {
                const double q = k * MathModule::kHalfPi;
                if (q < s || q > e)
                    continue;
                const int axis = k % 4;
                if (axis == 0)
                    x1 = c.CenterX + r;
                else if (axis == 1)
                    y1 = c.CenterY + r;
                else if (axis == 2)
                    x0 = c.CenterX - r;
                else
                    y0 = c.CenterY - r;
            }
        }
        b = {c, x0, y0, x1, y1};
        used[slot] = true;
        return b;
    }
};

// The ray that the crossing with an arc follows from the head (as the arc crossing draws it).
Reach arcRay(const PointXY& head, double alphaRad, int16_t arcFlag)
{
    const double e = arcFlag == 1 ? alphaRad : MathModule::kPi - alphaRad;
    return Reach(head, MathModule::GetPolarPoint(head, e, 10000));
}

// The first slip-surface piece in stored order that the line crosses: its point and the
// slip angle there (degrees).
bool slipCrossing(const SectionLines& lines, const SegmentXY& line, const PointXY& head, double alphaRad,
                  int16_t arcFlag, PointXY& q, double& angle)
{
    const auto& recs = lines.Suberi.Records;
    const int n = pieceCount(lines.Suberi);
    const Reach straight({line.X1, line.Y1}, {line.X2, line.Y2});
    const Reach ray = arcRay(head, alphaRad, arcFlag);
    for (int i = 0; i + 1 < n; ++i) {
        const auto& a = recs[static_cast<size_t>(i)];
        if (a.ArcFlag != 0) {
            if (!lines.EveryPieceExactly && ray.cannotCross(arcOf(a), static_cast<size_t>(i)))
                continue;
            double beta = 0;
            if (MathModule::GetRayCrossArc(head, alphaRad, arcOf(a), arcFlag, q, beta) != 0) {
                angle = RadToDeg(beta);
                return true;
            }
            continue;
        }
        const auto& b = recs[static_cast<size_t>(i + 1)];
        if (!lines.EveryPieceExactly && straight.cannotCross(PointXY{a.X, a.Y}, PointXY{b.X, b.Y}))
            continue;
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
    const Reach straight({line.X1, line.Y1}, {line.X2, line.Y2});
    const Reach ray = arcRay(head, alphaRad, arcFlag);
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
            if (!lines.EveryPieceExactly && ray.cannotCross(arc, links::kTrelSegments + static_cast<size_t>(i)))
                continue;
            double beta = 0;
            if (MathModule::GetRayCrossArc(head, alphaRad, arc, arcFlag, q, beta) != 0)
                take(q);
            continue;
        }
        const PointXY& a = pts[static_cast<size_t>(i)];
        const PointXY& b = pts[static_cast<size_t>(i + 1)];
        if (!lines.EveryPieceExactly && straight.cannotCross(a, b))
            continue;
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
