/*
 * Lengthens each range's row of face points by the body's overhang and draws frames as a band
 * along the result. Draw_Kouzoubutsu takes the slots in order: it builds a base line along the
 * ground, removes repeated points, offsets the line by back-fill and body height, then draws the
 * band and, in a CAD export, adds the leader. The helpers share one convention: ground indexes are
 * zero-based and run from the lower end of the range to the upper, in whichever direction the
 * indexes go. The moved ends are written back to the caller's list.
 */
#include "drawing/structures.h"

#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/vbnum.h"
#include "ranges/rangemeasure.h"

#include <cmath>
#include <vector>

namespace drawing {

namespace {

// Distances and remaining lengths of the overhang walk are kept to the millimetre.
double r3(double v) { return vb::CDbl(vb::Format(v, QStringLiteral("0.000"))); }

// Ground point n (0-based) of line 0.
PointXY G(const Design& d, int n)
{
    const ZahyouPoint& p = d.ZahyouXY.at(0, n);
    return {p.X, p.Y};
}

double dist(const PointXY& a, const PointXY& b) { return MathModule::GetLength2P(a, b); }

// The point at signed distance `along` from `from` in the direction of `to`. When the two
// points coincide there is no direction: the direction toward `inward` (the range's other
// end) stands in for it, so a row lying exactly on the range's end point still lengthens
// along the range rather than straight down.
PointXY pointFrom(const PointXY& from, const PointXY& to, double along, const PointXY& inward)
{
    if (from == to) {
        // With the range's two ends also coinciding there is no direction at all, so the point
        // stays where it is.
        if (inward == from)
            return from;
        return MathModule::GetPointOnLine(SegmentXY{from.X, from.Y, inward.X, inward.Y}, along);
    }
    return MathModule::GetPointOnLine(SegmentXY{from.X, from.Y, to.X, to.Y}, along);
}

// The ground index j of the first segment (G[j], G[j+dir]) from `bottom` toward `top` on
// which the foot of P lies strictly inside; -1 when there is none.
int footSegment(const Design& d, const PointXY& P, int bottom, int top, int dir)
{
    // The segment starting at `top` would lie outside the range, so the loop stops before it.
    // `dir` must lead from `bottom` to `top`, or the loop would not meet its end.
    for (int j = bottom; j != top; j += dir) {
        const PointXY a = G(d, j);
        const PointXY b = G(d, j + dir);
        PointXY foot{};
        if (MathModule::GetPerpendicularFoot(P, SegmentXY{a.X, a.Y, b.X, b.Y}, foot) == 1)
            return j;
    }
    return -1;
}

// Lengthens a continuous range of several ground segments along the ground; fills `base`.
// False when an end row lies on no segment of the range.
bool lengthenContinuous(const Design& d, std::vector<PointXY>& pts, int bottom, int top, double lowOver,
                        double upOver, std::vector<PointXY>& base)
{
    const int groundCount = d.ZahyouCount[0];
    // An index must lie within the stored ground points and also within the table's fixed size
    // before G may read it.
    const auto onGround = [&](int k) { return k >= 0 && k < groundCount && k < ZahyouTable::kPoints; };
    // The lower end of a range may have the smaller or the larger ground index, so the walks step
    // by `dir` instead of by +1.
    const int dir = bottom < top ? 1 : -1;

    // Lower end.
    const int jL = footSegment(d, pts.front(), bottom, top, dir);
    if (jL < 0)
        return false;
    int lowStart = jL;
    // A is the first ground vertex that goes into the base line. Without a move past a vertex,
    // that is the upper end of the segment holding the lowest row.
    int A = jL + dir;
    bool inserted = false;
    {
        const PointXY P = pts.front();
        const PointXY g = G(d, jL);
        const double dd = r3(dist(P, g));
        // The overhang ends inside the row's own segment: a row 2.0 m from the lower vertex with
        // an overhang of 0.5 m gets its end 1.5 m from that vertex.
        if (lowOver <= dd) {
            pts.front() = pointFrom(g, P, r3(dd - lowOver), G(d, jL + dir));
        } else {
            // R is the overhang still to be laid beyond the vertex. With overhang 1.5 and 0.4 m to
            // the vertex, R is 1.1; a segment of 0.8 m leaves 0.3, and the next of 1.0 m gives
            // -0.7. The end then lies 0.7 m back from that segment's far vertex.
            double R = r3(lowOver - dd);
            // The walk may use up to two ground segments below the range's lower end. If they or
            // the ground run out first, the end point is not moved.
            for (int k = jL; k != bottom - 2 * dir; k -= dir) {
                if (!onGround(k) || !onGround(k - dir))
                    break;
                const PointXY gk = G(d, k);
                const PointXY gn = G(d, k - dir);
                R = r3(R - r3(dist(gk, gn)));
                if (R <= 0) {
                    const PointXY E = pointFrom(gn, gk, -R, gk);
                    // The row's own point gives way to the vertex where the last segment starts,
                    // and the new end goes in front of it. The outline thus grows by one point and
                    // still bends with the ground.
                    pts.front() = gk;
                    pts.insert(pts.begin(), E);
                    inserted = true;
                    lowStart = k;
                    A = k;
                    break;
                }
            }
        }
    }

    // Upper end.
    const int jU = footSegment(d, pts.back(), bottom, top, dir);
    if (jU < 0)
        return false;
    // D is the last ground vertex of the base line, at first the lower vertex of the segment
    // holding the highest row.
    int D = jU;
    {
        const PointXY P = pts.back();
        const PointXY g = G(d, jU + dir);
        const double dd = r3(dist(P, g));
        if (upOver <= dd) {
            pts.back() = pointFrom(g, P, r3(dd - upOver), G(d, jU));
        } else {
            double R = r3(upOver - dd);
            // Unlike the lower walk, this one stops at the range's upper end. If the overhang is
            // not used up by then, the last point stays at its row.
            for (int k = jU + dir; k != top; k += dir) {
                const PointXY gk = G(d, k);
                const PointXY gn = G(d, k + dir);
                R = r3(R - r3(dist(gk, gn)));
                if (R <= 0) {
                    pts.back() = pointFrom(gn, gk, -R, gk);
                    D = k;
                    break;
                }
            }
        }
    }

    base.clear();
    // Both ends lie on one ground segment, so no vertex between them is needed. If the lower end
    // passed a vertex, `pts` already holds that vertex.
    if (lowStart == D) {
        if (inserted)
            base = pts;
        else
            base = {pts.front(), pts.back()};
        return true;
    }
    base.push_back(pts.front());
    const int step = D >= A ? 1 : -1;
    // The end test comes after the push, so a single vertex (A equal to D) is still taken. With
    // the ends on segments 2 and 4 and no vertex passed, the base is the lower end, vertices 3 and
    // 4, and the upper end.
    for (int k = A;; k += step) {
        base.push_back(G(d, k));
        if (k == D)
            break;
    }
    base.push_back(pts.back());
    return true;
}

// Lengthens a straight range (or one of a single segment) toward its two end points.
void lengthenStraight(const Design& d, std::vector<PointXY>& pts, int bottom, int top, double lowOver, double upOver,
                      std::vector<PointXY>& base)
{
    const PointXY gb = G(d, bottom);
    const PointXY gt = G(d, top);
    const PointXY first = pts.front();
    const PointXY last = pts.back();
    // The distance counts from the range's end point, positive toward the row. A row 0.3 m inside
    // with an overhang of 0.5 m gives -0.2, which is 0.2 m beyond the end; a row 0.8 m inside
    // gives 0.3, still within the range.
    pts.front() = pointFrom(gb, first, -r3(lowOver - dist(first, gb)), gt);
    pts.back() = pointFrom(gt, last, -r3(upOver - dist(last, gt)), gb);
    base = {pts.front(), pts.back()};
}

// The points of `base` with each point equal to the one before it left out.
std::vector<PointXY> distinctRun(const std::vector<PointXY>& base)
{
    std::vector<PointXY> out;
    out.reserve(base.size());
    // A repeated point would make a segment of no length, which has no direction to offset from.
    for (const PointXY& p : base)
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    return out;
}

std::vector<PointXY> offsetRun(const std::vector<PointXY>& base, double distance)
{
    // A positive distance lies to the right of the direction of travel.
    std::vector<PointXY> out(base.size());
    MathModule::OffsetPolyline(base, static_cast<int16_t>(base.size()), distance, 0, out, 0);
    return out;
}

QString plain(double v) { return vb::CStr(v); }
QString plain(float v) { return vb::CStr(v); }

QString leaderText(const Design& d, HanGroup group, int16_t kind, const HanGroupSizes& own,
                   const HanGroupSizes& slot0, double t, const QString& productName)
{
    const QString times = QStringLiteral("×");
    switch (group) {
    case HanGroup::Frame:
        // The sign of t only tells the side of the face, so it is dropped: 0.3 and -0.3 both read
        // 300. Frames take their figures from the range's own record, the other groups from slot
        // 0.
        return GetHanTypeName(kind) + QStringLiteral("(") + plain(std::fabs(t) * 1000.0) + times + plain(own.Width)
            + times + plain(own.Pitch[0] * 1000.0) + times + plain(own.Pitch[1] * 1000.0) + QStringLiteral(")");
    case HanGroup::Block:
        return GetHanTypeName(kind) + QStringLiteral(" (") + plain(slot0.Thickness) + times + plain(slot0.Width)
            + times + plain(slot0.SizeA * 1000.0) + times + plain(slot0.SizeB * 1000.0) + QStringLiteral(")");
    case HanGroup::Plate:
        // A bearing-plate thickness of 0 leaves the leader's first text empty.
        if (slot0.SizeB == 0)
            return QString();
        return productName + QStringLiteral(" (") + GetRCCode(slot0.Thickness, slot0.Width) + QStringLiteral(",")
            + GetBPCode(static_cast<float>(slot0.SizeB), static_cast<float>(slot0.SizeA)) + QStringLiteral(")");
    case HanGroup::Product:
        return productName + QStringLiteral(" (") + slot0.SpecText
            + (d.NijiConditions.SemiSquare45 == -1 ? QStringLiteral(" 斜め配置") : QString()) + QStringLiteral(")");
    }
    return QString();
}

void drawFrameBand(CaseCanvas& c, const std::vector<PointXY>& base, const std::vector<PointXY>& outer, double h)
{
    const bool cadOn = c.cadMode();
    const bool out5 = c.layerOut(CadLayerNo::Kouzoubutsu);
    const auto segment = [&](const PointXY& a, const PointXY& b) {
        SurfaceLine(c, a, b);
        if (cadOn) {
            c.cad.SetCurrentLayer(CadLayerNo::Kouzoubutsu);
            if (out5) {
                const std::array<PointXY, 2> two = {a, b};
                CadPolyline(c.cad, CadLineType::Continuous, two);
            }
        }
    };
    // The line at h is the top of the back-fill and the underside of the frame. With h at 0 it
    // would repeat the base line.
    if (h != 0) {
        const std::vector<PointXY> top = offsetRun(base, h);
        for (size_t l = 0; l + 1 < top.size(); ++l)
            segment(top[l], top[l + 1]);
    }
    for (size_t l = 0; l + 1 < base.size(); ++l) {
        segment(base[l], base[l + 1]);
        segment(outer[l], outer[l + 1]);
    }
    // The two end caps go to the surface alone; Draw_Kouzoubutsu sends them to the CAD control
    // after the band.
    SurfaceLine(c, base.front(), outer.front());
    SurfaceLine(c, base.back(), outer.back());
}

} // namespace

QString GetRCCode(float thickness, float width)
{
    return QStringLiteral("RC") + vb::Format(width * 10.0f, QStringLiteral("00"))
        + vb::Format(thickness / 10.0f, QStringLiteral("00"));
}

QString GetBPCode(float thickness, float size)
{
    return QStringLiteral("BP") + vb::Format(size * 100.0f, QStringLiteral("00"))
        + vb::Format(thickness * 1000.0f, QStringLiteral("00"));
}

void Draw_Kouzoubutsu(CaseCanvas& c, StructureInputs& in)
{
    const Design& d = c.design;
    const int16_t kind = CurrentHanKind(d);
    const HanGroup group = HanGroupOf(kind);
    c.surface.setPenColor(kBodyColor);
    c.surface.setPenStyle(kSurfaceSolid);
    c.surface.setPenWidth(kBodyPenWidth);
    if (!in.KouzoubutsuList || !in.HanGroups)
        return;
    const auto& groups = *in.HanGroups;
    const double s = ranges::IsSlopeDownRight(d) != 0 ? 1.0 : -1.0;
    const double headOffset = GetHeadOffset(d);

    for (int i = 0; i < kRangeSlots - 1; ++i) {
        // The caller's list is changed through this reference, so it must hold fresh row points at
        // each call. A second pass would apply the overhang to ends already moved.
        std::vector<PointXY>& slot = (*in.KouzoubutsuList)[static_cast<size_t>(i)];
        if (slot.empty())
            continue;
        if (c.cadMode()) {
            c.cad.SetCurrentLayer(CadLayerNo::Kouzoubutsu);
            c.cad.SetPropLineType(CadLineType::Continuous);
        }

        std::vector<PointXY> pts = slot;
        // A single row is doubled so that its lower and upper ends can move apart.
        if (pts.size() == 1)
            pts.push_back(pts.front());

        const NorimenRange& range = d.NorimenRanges[static_cast<size_t>(i)];
        if (!ranges::EndsOnStore(range))
            continue;
        // The range stores one-based point numbers; the ground table is read from 0.
        const int top = range.TopIndex - 1;
        const int bottom = range.BottomIndex - 1;
        const HanGroupSizes& own = groups[static_cast<size_t>(i)];
        const double lowOver = group == HanGroup::Frame ? own.SizeB : kProductOverhang;
        const double upOver = group == HanGroup::Frame ? own.SizeA : kProductOverhang;

        std::vector<PointXY> base;
        // Neighbouring end points span one segment, which is straight whatever the line type says.
        if (range.LineType != 0 && std::abs(bottom - top) != 1) {
            if (!lengthenContinuous(d, pts, bottom, top, lowOver, upOver, base)) {
                // The outline keeps what was done to it before the end that lies on no
                // ground segment (the doubled point, a moved lower end).
                slot = pts;
                return;
            }
        } else {
            lengthenStraight(d, pts, bottom, top, lowOver, upOver, base);
        }
        slot = pts;

        base = distinctRun(base);
        if (base.size() < 2)
            continue;
        // Both heights carry the sign of the side: 300 mm on a 0.2 m course with s at -1 gives t =
        // -0.3 and h = -0.2, so the outer line lies at -0.5.
        const double t = s * own.Thickness / 1000.0;
        const double h = s * headOffset;
        const std::vector<PointXY> outer = offsetRun(base, t + h);
        if (group == HanGroup::Frame)
            drawFrameBand(c, base, outer, h);

        // For groups other than frames nothing has been drawn so far; from here on the outline
        // serves to place the leader.
        if (!c.cadMode())
            continue;
        c.cad.SetCurrentLayer(CadLayerNo::Kouzoubutsu);
        if (group == HanGroup::Frame && c.layerOut(CadLayerNo::Kouzoubutsu)) {
            const std::array<PointXY, 2> cap1 = {base.front(), outer.front()};
            const std::array<PointXY, 2> cap2 = {base.back(), outer.back()};
            CadPolyline(c.cad, CadLineType::Continuous, cap1);
            CadPolyline(c.cad, CadLineType::Continuous, cap2);
        }
        // The text has a layer switch of its own, so the outline can be exported without its
        // leader.
        if (!c.layerOut(CadLayerNo::KouzoubutsuText))
            continue;
        auto leader = c.cadState.notes.CadArrowList->AddNew();
        leader->setX(outer.back().X);
        leader->sety(outer.back().Y);
        leader->setoffsetX(kBodyLeaderOffsetX);
        leader->setoffsetY(kBodyLeaderOffsetY);
        leader->setTextAlignV(0);
        leader->setTextAlignH(ranges::IsSlopeDownRight(d) != 0 ? 1 : 0);
        leader->setLayerNo(CadLayerNo::KouzoubutsuText);
        leader->setStringValue1(leaderText(d, group, kind, own, groups[0], t, in.HanryokuName));
        const auto& u = d.HanSectionObjects.Uragome;
        if (u && u->Enabled() == -1)
            leader->setStringValue2(QStringLiteral("ざぶとんわく裏込め工(t=") + plain(GetBackfillThickness(d))
                                    + QStringLiteral("cm)"));
    }
}

} // namespace drawing
