#include "ranges/rangedraw.h"

#include "ranges/norimenrecords.h"
#include "ranges/rangemeasure.h"

namespace ranges {

namespace {

double viewX(const ViewOrigin& v, double x) { return (x - v.Xmin) * v.Scale; }
double viewY(const ViewOrigin& v, double y) { return (y - v.Ymin) * v.Scale; }

void line(draw::DrawSurface& s, const ViewOrigin& v, const ZahyouPoint& p, const ZahyouPoint& q)
{
    s.DrawLine(viewX(v, p.X), viewY(v, p.Y), viewX(v, q.X), viewY(v, q.Y));
}

void marker(draw::DrawSurface& s, const ViewOrigin& v, const ZahyouPoint& p)
{
    s.setPenColor(kRangeColor);
    s.setFillColor(kRangeColor);
    s.setPenWidth(kEndMarkerPenWidth);
    s.setPenStyle(draw::PenStyle::Solid);
    s.setFillStyle(draw::FillStyle::Transparent);
    s.DrawCircle(viewX(v, p.X), viewY(v, p.Y), kEndMarkerRadius);
}

} // namespace

float Norimen_Line(draw::DrawSurface& s, const Design& d, const ViewOrigin& v, int slot, int16_t isSelect,
                   int16_t& slopeFlag)
{
    s.setPenStyle(draw::PenStyle::Solid);
    s.setPenWidth(kRangePenWidth);
    s.setPenColor(isSelect == -1 ? kSelectedRangeColor : kRangeColor);
    const RangeTrace t = TraceRange(d, slot);
    slopeFlag = t.slopeFlag;
    for (const auto& [from, to] : t.pieces)
        line(s, v, GroundPoint(d, from), GroundPoint(d, to));
    return t.length;
}

void Draw_NorimenRanges(draw::DrawSurface& s, const Design& d, const ViewOrigin& v, int16_t& slopeFlag)
{
    for (int r = 0; r < kRangeCount; ++r) {
        const NorimenRange& w = d.NorimenRangesWork[static_cast<size_t>(r)];
        for (int16_t p : {w.TopIndex, w.BottomIndex})
            if (p >= 1 && p <= ZahyouTable::kPoints)
                marker(s, v, GroundPoint(d, p));
        Norimen_Line(s, d, v, r, 0, slopeFlag);
    }
}

} // namespace ranges
