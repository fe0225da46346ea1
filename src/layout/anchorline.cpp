#include "layout/anchorline.h"

#include "layout/searchgeometry.h"

#include <algorithm>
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

// The box of an arc's own points: its ends and the quadrant points its angles run through
// (the whole circle when its angles wrap round or lie outside one turn).
PieceBox arcBoxOf(const ArcXY& c)
{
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
    const double scale = std::max({std::fabs(c.CenterX), std::fabs(c.CenterY), std::fabs(c.Radius)});
    return {x0, y0, x1, y1, scale};
}

PieceBox segmentBoxOf(const PointXY& a, const PointXY& b)
{
    const double scale = std::max({std::fabs(a.X), std::fabs(a.Y), std::fabs(b.X), std::fabs(b.Y)});
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y), scale};
}

void widen(PieceBox& into, bool& has, const PieceBox& b)
{
    if (!has) {
        into = b;
        has = true;
        return;
    }
    into.X0 = std::min(into.X0, b.X0);
    into.Y0 = std::min(into.Y0, b.Y0);
    into.X1 = std::max(into.X1, b.X1);
    into.Y1 = std::max(into.Y1, b.Y1);
    into.Scale = std::max(into.Scale, b.Scale);
}

bool finiteBox(const PieceBox& b)
{
    return std::isfinite(b.X0) && std::isfinite(b.Y0) && std::isfinite(b.X1) && std::isfinite(b.Y1) &&
           std::isfinite(b.Scale);
}

// The boxes of the pieces between `points` points; `arcOfPiece(i)` gives the arc of piece i
// or nothing for a straight piece, `pointOf(i)` point i.
template <typename ArcOf, typename PointOf>
void buildPieceBoxes(PieceBoxes& boxes, int points, ArcOf arcOfPiece, PointOf pointOf)
{
    boxes.Pieces.clear();
    boxes.Blocks.clear();
    boxes.Points = std::max(points, 0);
    const int pieces = std::max(points - 1, 0);
    boxes.Pieces.resize(static_cast<size_t>(pieces));
    boxes.Blocks.resize(static_cast<size_t>((pieces + kPieceBlock - 1) / kPieceBlock));
    for (int i = 0; i < pieces; ++i) {
        ArcXY arc;
        const bool isArc = arcOfPiece(i, arc);
        const PieceBox b = isArc ? arcBoxOf(arc) : segmentBoxOf(pointOf(i), pointOf(i + 1));
        boxes.Pieces[static_cast<size_t>(i)] = b;
        PieceBlock& block = boxes.Blocks[static_cast<size_t>(i / kPieceBlock)];
        if (isArc)
            widen(block.Arcs, block.HasArcs, b);
        else
            widen(block.Straight, block.HasStraight, b);
        if (!finiteBox(b))
            block.Open = true;
    }
    boxes.Groups.clear();
    boxes.Groups.resize((boxes.Blocks.size() + kBlockGroup - 1) / kBlockGroup);
    for (size_t k = 0; k < boxes.Blocks.size(); ++k) {
        const PieceBlock& block = boxes.Blocks[k];
        PieceBlock& group = boxes.Groups[k / kBlockGroup];
        if (block.HasStraight)
            widen(group.Straight, group.HasStraight, block.Straight);
        if (block.HasArcs)
            widen(group.Arcs, group.HasArcs, block.Arcs);
        group.Open = group.Open || block.Open;
    }
}

// The reach of one anchor line: the line from its head and a margin. A piece lying wholly on
// one side of the line, farther than the margin, cannot be crossed, whatever the rounding of
// the exact crossing does, so it is passed over before that crossing is computed; a block of
// pieces whose box lies so is passed over whole.
struct Reach {
    PointXY From, To;
    double Length = 0;
    double FromScale = 0;

    Reach(const PointXY& from, const PointXY& to)
        // The length only scales the margin, so the last bit of hypot's care is not needed.
        : From(from), To(to),
          Length(std::sqrt((to.X - from.X) * (to.X - from.X) + (to.Y - from.Y) * (to.Y - from.Y))),
          FromScale(std::max(std::fabs(from.X), std::fabs(from.Y)))
    {
    }

    double side(double x, double y) const { return (To.X - From.X) * (y - From.Y) - (To.Y - From.Y) * (x - From.X); }

    // True when every corner of the box lies farther than the margin on the same side: the
    // side of the box's centre less the most its corners reach either way (the side is linear
    // in the point). NaN never passes.
    bool outOf(const PieceBox& b) const
    {
        // 5 cm and a millionth of the coordinates: far beyond the rounding of the crossings
        // (which near a tangent reaches micrometres), far below the spacing of the pieces.
        const double scale = std::max(b.Scale, FromScale);
        const double limit = (0.05 + 1e-6 * scale) * Length;
        const double reach = (std::fabs(To.X - From.X) * (b.Y1 - b.Y0) + std::fabs(To.Y - From.Y) * (b.X1 - b.X0)) / 2;
        return std::fabs(side((b.X0 + b.X1) / 2, (b.Y0 + b.Y1) / 2)) - reach > limit;
    }
};

// True when neither the straight pieces of the block reach the straight line nor its arcs the
// arc ray.
bool blockOutOf(const PieceBlock& b, const Reach& straight, const Reach& ray)
{
    return !b.Open && (!b.HasStraight || straight.outOf(b.Straight)) && (!b.HasArcs || ray.outOf(b.Arcs));
}

// The kept boxes when they belong to these `points` points and the pieces may be passed over.
const PieceBoxes* boxesFor(const PieceBoxes& boxes, int points, bool everyPieceExactly)
{
    if (everyPieceExactly || boxes.Points != std::max(points, 0))
        return nullptr;
    return &boxes;
}

// The ray that the crossing with an arc follows from the head (as the arc crossing draws it).
Reach arcRay(const PointXY& head, double alphaRad, int16_t arcFlag)
{
    const double e = arcFlag == 1 ? alphaRad : MathModule::kPi - alphaRad;
    return Reach(head, MathModule::GetPolarPoint(head, e, 10000));
}

// Calls `visit(i)` for the pieces 0 to points − 2 in order that the anchor line may cross,
// until it answers true (then true). Without kept boxes every piece is visited, each tested
// against the reach by its own box unless every piece is to be crossed exactly.
template <typename IsArc, typename BoxOf, typename Visit>
bool eachPieceInReach(const PieceBoxes* boxes, bool everyPieceExactly, int points, const Reach& straight,
                      const Reach& ray, IsArc isArc, BoxOf boxOf, Visit visit)
{
    const int pieces = points - 1;
    for (int b0 = 0; b0 < pieces; b0 += kPieceBlock) {
        // A group out of reach holds only blocks out of reach (their boxes lie in its box); a
        // line of one block has no group to pass over.
        const int block = b0 / kPieceBlock;
        if (boxes && block % kBlockGroup == 0 && boxes->Blocks.size() > 1
            && blockOutOf(boxes->Groups[static_cast<size_t>(block / kBlockGroup)], straight, ray)) {
            b0 += (kBlockGroup - 1) * kPieceBlock;
            continue;
        }
        if (boxes && blockOutOf(boxes->Blocks[static_cast<size_t>(block)], straight, ray))
            continue;
        const int end = std::min(pieces, b0 + kPieceBlock);
        for (int i = b0; i < end; ++i) {
            if (!everyPieceExactly) {
                const Reach& reach = isArc(i) ? ray : straight;
                if (boxes ? reach.outOf(boxes->Pieces[static_cast<size_t>(i)]) : reach.outOf(boxOf(i)))
                    continue;
            }
            if (visit(i))
                return true;
        }
    }
    return false;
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
    auto isArc = [&](int i) { return recs[static_cast<size_t>(i)].ArcFlag != 0; };
    auto boxOf = [&](int i) {
        const auto& a = recs[static_cast<size_t>(i)];
        if (a.ArcFlag != 0)
            return arcBoxOf(arcOf(a));
        const auto& b = recs[static_cast<size_t>(i + 1)];
        return segmentBoxOf({a.X, a.Y}, {b.X, b.Y});
    };
    return eachPieceInReach(boxesFor(lines.SlipBoxes, n, lines.EveryPieceExactly), lines.EveryPieceExactly, n,
                            straight, ray, isArc, boxOf, [&](int i) {
        const auto& a = recs[static_cast<size_t>(i)];
        if (a.ArcFlag != 0) {
            double beta = 0;
            if (MathModule::GetRayCrossArc(head, alphaRad, arcOf(a), arcFlag, q, beta) != 0) {
                angle = RadToDeg(beta);
                return true;
            }
            return false;
        }
        const auto& b = recs[static_cast<size_t>(i + 1)];
        if (MathModule::GetCrossPoint(1, line, {a.X, a.Y, b.X, b.Y}, q) != 3)
            return false;
        if (a.X == b.X)
            angle = 90;
        else {
            angle = RadToDeg(std::atan((a.Y - b.Y) / (a.X - b.X)));
            if (lines.SlopeDownRight == 1)
                angle = -angle;
        }
        return true;
    });
}

// The arc of anchorage piece i as the anchor line meets it: widened by the allowance at right
// angles.
ArcXY anchorageArc(const SectionLines& lines, int i)
{
    ArcXY arc = arcOf(lines.Teityaku.Records[static_cast<size_t>(i)]);
    if (lines.YotyouType == 0)
        arc.Radius += lines.Allowance;
    return arc;
}

int anchoragePointCount(const SectionLines& lines)
{
    return std::min<int>(lines.AnchorageCount, static_cast<int>(lines.AnchoragePoints.size()));
}

// The anchorage crossing farthest along the anchor (smallest X when the slope falls towards
// +x, largest otherwise; of equal X the first found).
bool anchorageCrossing(const SectionLines& lines, const SegmentXY& line, const PointXY& head, double alphaRad,
                       int16_t arcFlag, PointXY& best)
{
    const auto& recs = lines.Teityaku.Records;
    const auto& pts = lines.AnchoragePoints;
    const int n = anchoragePointCount(lines);
    bool found = false;
    const Reach straight({line.X1, line.Y1}, {line.X2, line.Y2});
    const Reach ray = arcRay(head, alphaRad, arcFlag);
    auto take = [&](const PointXY& q) {
        if (!found || (lines.SlopeDownRight == 1 ? q.X < best.X : q.X > best.X))
            best = q;
        found = true;
    };
    auto isArc = [&](int i) { return recs[static_cast<size_t>(i)].ArcFlag != 0; };
    auto boxOf = [&](int i) {
        if (recs[static_cast<size_t>(i)].ArcFlag != 0)
            return arcBoxOf(anchorageArc(lines, i));
        return segmentBoxOf(pts[static_cast<size_t>(i)], pts[static_cast<size_t>(i + 1)]);
    };
    eachPieceInReach(boxesFor(lines.AnchorageBoxes, n, lines.EveryPieceExactly), lines.EveryPieceExactly, n,
                     straight, ray, isArc, boxOf, [&](int i) {
        PointXY q;
        if (recs[static_cast<size_t>(i)].ArcFlag != 0) {
            double beta = 0;
            if (MathModule::GetRayCrossArc(head, alphaRad, anchorageArc(lines, i), arcFlag, q, beta) != 0)
                take(q);
            return false;
        }
        const PointXY& a = pts[static_cast<size_t>(i)];
        const PointXY& b = pts[static_cast<size_t>(i + 1)];
        if (MathModule::GetCrossPoint(1, line, {a.X, a.Y, b.X, b.Y}, q) == 3)
            take(q);
        return false;
    });
    return found;
}

// The boxes of both lines' pieces for the points they have now.
void buildSectionBoxes(SectionLines& lines)
{
    const auto& slip = lines.Suberi.Records;
    buildPieceBoxes(
        lines.SlipBoxes, pieceCount(lines.Suberi),
        [&](int i, ArcXY& arc) {
            if (slip[static_cast<size_t>(i)].ArcFlag == 0)
                return false;
            arc = arcOf(slip[static_cast<size_t>(i)]);
            return true;
        },
        [&](int i) { return PointXY{slip[static_cast<size_t>(i)].X, slip[static_cast<size_t>(i)].Y}; });
    buildPieceBoxes(
        lines.AnchorageBoxes, anchoragePointCount(lines),
        [&](int i, ArcXY& arc) {
            if (lines.Teityaku.Records[static_cast<size_t>(i)].ArcFlag == 0)
                return false;
            arc = anchorageArc(lines, i);
            return true;
        },
        [&](int i) { return lines.AnchoragePoints[static_cast<size_t>(i)]; });
}

} // namespace

namespace {

void prepareAnchoragePointsOnly(SectionLines& lines)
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

} // namespace

void PrepareAnchoragePoints(SectionLines& lines)
{
    prepareAnchoragePointsOnly(lines);
    buildSectionBoxes(lines);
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
