#include "ranges/scaffold.h"

#include "model/design.h"
#include "platform/vbnum.h"
#include "platform/vbraise.h"

#include <vector>

namespace basDrawAshiba {

namespace {

// X of the horizontal extension of the ground line on the scaffold side.
constexpr double kExtensionX = 9999;
// X of the two ends of a row's scaffold line, and Y of the foot of a support line.
constexpr double kScaffoldLineEnd = 9999.999;
constexpr double kSupportBottom = -9999.0;
// Start of the search for the crossing nearest the head.
constexpr double kFarthest = 9999999.0;
// A point lies on a ground segment when it is nearer than this to its foot on it.
constexpr double kOnSegment = 0.00001;

// The ground polyline of one call: position p (1-based) is element p - 1.
using Polyline = std::vector<PointXY>;

inline SegmentXY segmentAt(const Polyline& poly, size_t i) // ground segment i, 1-based
{
    const PointXY& a = poly[i - 1];
    const PointXY& b = poly[i];
    return {a.X, a.Y, b.X, b.Y};
}

// Position 1 carries the scaffold-side end of the ground line horizontally out to ±9999,
// followed by the ground points from that end on. Only the two end points decide the
// direction; the line is not sorted.
void buildGround(const Design& d, bool towardPlusX, Polyline& poly)
{
    const int n = d.ZahyouCount[0];
    poly.clear();
    if (n <= 0)
        return;
    if (n > ZahyouTable::kPoints)
        vb::raise(vb::ErrSubscript, QStringLiteral("DrawAshiba"));
    poly.reserve(static_cast<size_t>(n) + 1);
    const ZahyouPoint& first = d.ZahyouXY.at(0, 0);
    const ZahyouPoint& last = d.ZahyouXY.at(0, n - 1);
    const bool storedRightToLeft = first.X >= last.X;
    // toward +X the larger-X end leads, toward -X the smaller-X end.
    const bool forward = towardPlusX ? storedRightToLeft : !storedRightToLeft;
    const ZahyouPoint& lead = forward ? first : last;
    poly.push_back({towardPlusX ? kExtensionX : -kExtensionX, lead.Y});
    for (int k = 0; k < n; ++k) {
        const ZahyouPoint& p = d.ZahyouXY.at(0, forward ? k : n - 1 - k);
        poly.push_back({p.X, p.Y});
    }
}

// Single-line ranges: the ground points strictly between the range's lower and upper end
// are dropped, when the lower end comes first along the polyline.
void straightenRanges(const Design& d, Polyline& poly)
{
    const int n = d.ZahyouCount[0];
    for (int slot = 0; slot <= 9; ++slot) {
        const NorimenRange& r = d.NorimenRanges[static_cast<size_t>(slot)];
        if (r.TopIndex == 0 || r.BottomIndex == 0 || r.LineType != 0 || r.BottomIndex == r.TopIndex + 1)
            continue;
        // A range end outside the ground line names no point of it.
        if (r.TopIndex < 1 || r.TopIndex > n || r.BottomIndex < 1 || r.BottomIndex > n)
            continue;
        const ZahyouPoint& bottom = d.ZahyouXY.at(0, r.BottomIndex - 1);
        const ZahyouPoint& top = d.ZahyouXY.at(0, r.TopIndex - 1);
        size_t noted[3];
        int notes = 0;
        bool bottomSeen = false;
        for (size_t pos = 1; pos <= poly.size() && notes < 3; ++pos) {
            const PointXY& p = poly[pos - 1];
            if (p.X == bottom.X && p.Y == bottom.Y) {
                noted[notes++] = pos;
                bottomSeen = true;
            }
            if (bottomSeen && notes < 3 && p.X == top.X && p.Y == top.Y) {
                noted[notes++] = pos;
                break;
            }
        }
        if (notes != 2 || noted[1] <= noted[0] + 1)
            continue;
        // Positions noted[0] + 1 .. noted[1] - 1 (1-based) are elements noted[0] .. noted[1] - 2.
        poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(noted[0]),
                   poly.begin() + static_cast<std::ptrdiff_t>(noted[1] - 1));
    }
}

// The first ground segment (1-based) on which Q lies, 0 for none: its foot must lie strictly
// inside the segment and nearer than 0.00001 m.
size_t segmentOf(const Polyline& poly, const PointXY& Q)
{
    for (size_t i = 1; i < poly.size(); ++i) {
        PointXY foot;
        if (MathModule::GetPerpendicularFoot(Q, segmentAt(poly, i), foot) == 1 &&
            MathModule::GetLength2P(Q, foot) < kOnSegment)
            return i;
    }
    return 0;
}

void appendPoint(CDataPointList& outline, const PointXY& p)
{
    auto pt = outline.AddNew();
    pt->setPtX(p.X);
    pt->setPtY(p.Y);
}

PointXY pointAt(const CDataPointList& outline, int position)
{
    const auto p = outline.item(position);
    return {p->PtX(), p->PtY()};
}

struct RowState {
    bool hasPrevious = false;
    SegmentXY previous; // the platform of the last row that built one
};

// One anchor row: its outline and area into `entry`, its lines on the surface.
void buildRow(const Polyline& poly, const PointXY& H, double w, double hidaka, int16_t directRight,
              AshibaPainter& surface, double viewScale, bool draw, RowState& state, CDataAshibaItem& entry)
{
    const SegmentXY line{-kScaffoldLineEnd, H.Y - hidaka, kScaffoldLineEnd, H.Y - hidaka};
    // The crossing nearest the head; of equally near ones the first found.
    double best = kFarthest;
    PointXY P1{};
    bool found = false;
    for (size_t i = 1; i < poly.size(); ++i) {
        PointXY q;
        if (MathModule::GetCrossPoint(1, line, segmentAt(poly, i), q) != 3)
            continue;
        const double dist = MathModule::GetLength2P(H, q);
        if (dist < best) {
            best = dist;
            P1 = q;
            found = true;
        }
    }
    if (!found)
        return;

    CDataPointList& outline = *entry.AshibaPoints();
    const PointXY P2{P1.X + w, P1.Y};
    if (draw)
        surface.DrawLine(P1.X, P1.Y, P2.X, P2.Y, viewScale);
    appendPoint(outline, P1);
    appendPoint(outline, P2);

    const SegmentXY support{P2.X, P2.Y, P2.X, kSupportBottom};
    PointXY P3;
    bool onPlatform = false;
    if (state.hasPrevious && MathModule::GetCrossPoint(1, support, state.previous, P3) == 3) {
        if (draw)
            surface.DrawLine(P2.X, P2.Y, P3.X, P3.Y, viewScale);
        appendPoint(outline, P3);
        appendPoint(outline, {state.previous.X1, state.previous.Y1});
        onPlatform = true;
    }
    if (!onPlatform) {
        for (size_t i = 1; i < poly.size(); ++i) {
            if (MathModule::GetCrossPoint(1, support, segmentAt(poly, i), P3) == 3) {
                if (draw)
                    surface.DrawLine(P2.X, P2.Y, P3.X, P3.Y, viewScale);
                appendPoint(outline, P3);
                break;
            }
        }
    }
    state.previous = {P1.X, P1.Y, P2.X, P2.Y};
    state.hasPrevious = true;

    // Back along the ground from the outline's last point to its first.
    const size_t sF = segmentOf(poly, pointAt(outline, 1));
    const size_t sL = segmentOf(poly, pointAt(outline, outline.count()));
    if (sL == 0)
        return;
    if (sF != sL) {
        for (size_t pos = sL + 1; pos <= sF; ++pos) {
            const PointXY& g = poly[pos - 1];
            if (draw) {
                const PointXY from = pointAt(outline, outline.count());
                surface.DrawLine(from.X, from.Y, g.X, g.Y, viewScale);
            }
            appendPoint(outline, g);
        }
    }
    entry.setArea(GetPolygonArea(outline, directRight));
}

void writeCad(const CDataAshibaList& list, const AshibaContext& ctx, double total, AshibaCad& cad,
              AshibaNotes& notes)
{
    if (ctx.CadLayerOutlines == 1) {
        for (const auto& entry : list) {
            const CDataPointList& outline = *entry->AshibaPoints();
            if (outline.count() == 0)
                continue;
            cad.SetPropLineType(-1);
            cad.CreateLine();
            for (const auto& p : outline)
                cad.AddPoint(p->PtX(), p->PtY());
            const PointXY first = pointAt(outline, 1);
            cad.AddPoint(first.X, first.Y);
            cad.EntryShape();
        }
    }
    if (ctx.CadLayerNotes == 1 && list.count() > 0) {
        const CDataPointList& top = *list.item(list.count())->AshibaPoints();
        if (top.count() >= 2) {
            const PointXY P1 = pointAt(top, 1);
            const PointXY P2 = pointAt(top, 2);
            notes = AshibaNotes{};
            notes.queued = true;
            notes.X = P2.X;
            notes.y = P2.Y;
            notes.TextAlignH = ctx.SlopeDownRight == 1 ? 1 : 0;
            notes.StringValue1 = QStringLiteral("足場面積 ") + vb::Format(total, QStringLiteral("0.000")) +
                                 QStringLiteral(" (m2)");
            notes.X1 = P2.X;
            notes.Y1 = P2.Y;
            notes.X2 = P1.X;
            notes.Y2 = P1.Y;
            cad.EntryShape();
        }
    }
}

} // namespace

double DrawAshiba(const Design& design, const AshibaContext& context, AshibaPainter& drawSurface,
                  AshibaCad& cadControl, std::span<const PointXY> rowHeads, int16_t rowCount,
                  double viewScale, int16_t drawFlag, AshibaResult* result)
{
    if (result)
        *result = AshibaResult{};
    if (design.CostSettings.scaffoldOn() == 0)
        return 0;
    if (rowCount > 0 && static_cast<size_t>(rowCount) > rowHeads.size())
        vb::raise(vb::ErrSubscript, QStringLiteral("DrawAshiba"));

    auto list = std::make_shared<CDataAshibaList>();
    cadControl.SetCurrentLayer(kAshibaLayer);
    const bool towardPlusX = context.Slope_flag != 0;
    const double haba = design.CostSettings.scaffoldWidth();
    const double w = towardPlusX ? haba : -haba;

    // The polyline buffer is kept between calls: the layout search calls this for every
    // case, and nothing on the way allocates per ground segment.
    static thread_local Polyline poly;
    buildGround(design, towardPlusX, poly);
    straightenRanges(design, poly);

    list->setIsDirectRight(towardPlusX ? vb::False : vb::True);
    const double hidaka = design.CostSettings.scaffoldHeight();
    const bool draw = drawFlag == -1;
    RowState state;
    list->reserve(rowCount > 0 ? static_cast<size_t>(rowCount) : 0);
    for (int k = rowCount - 1; k >= 0; --k) {
        auto entry = list->AddNew();
        drawSurface.SetPen(kAshibaPenWidth, kAshibaPenColor, kAshibaPenStyle);
        buildRow(poly, rowHeads[static_cast<size_t>(k)], w, hidaka, list->IsDirectRight(), drawSurface,
                 viewScale, draw, state, *entry);
    }

    const double total = vb::Val(vb::Format(list->GetTotalArea(), QStringLiteral("0.000")));
    AshibaNotes notes;
    if (design.CadOutMode == -1 && draw)
        writeCad(*list, context, total, cadControl, notes);
    if (result) {
        result->total = total;
        result->list = std::move(list);
        result->notes = std::move(notes);
    }
    return total;
}

double GetPolygonArea(const CDataPointList& outline, int16_t directRight)
{
    const int count = outline.count();
    if (count == 0)
        return 0;
    // The closed sequence p1 .. pm, m = count + 1, pm = p1: read in place, not copied.
    auto at = [&](int i) { return pointAt(outline, i == count + 1 ? 1 : i); };
    const int m = count + 1;
    double sum = 0;
    if (directRight == -1) {
        for (int i = 1; i <= m - 1; ++i) {
            const PointXY a = at(i), b = at(i + 1);
            sum += (a.X - b.X) * (a.Y + b.Y);
        }
    } else {
        for (int i = m; i >= 2; --i) {
            const PointXY a = at(i), b = at(i - 1);
            sum += (a.X - b.X) * (a.Y + b.Y);
        }
    }
    return sum / 2;
}

} // namespace basDrawAshiba
