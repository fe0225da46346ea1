/*
 * Draws the slope ranges by turning ground point numbers into points and passing them to the
 * basDrawAshiba routines with the view's scale. TraceRange decides which pieces a range has, so
 * the lines drawn and the length returned come from one measurement.
 */
#include "ranges/rangedraw.h"

#include "platform/drawsurface.h"
#include "ranges/norimenrecords.h"
#include "ranges/rangemeasure.h"

namespace ranges {

namespace {

void line(draw::DrawSurface& s, const DrawViewRecord& v, const ZahyouPoint& p, const ZahyouPoint& q)
{
    basDrawAshiba::DrawLine(s, v, p.X, p.Y, q.X, q.Y, v.Scale);
}

void marker(draw::DrawSurface& s, const DrawViewRecord& v, const ZahyouPoint& p)
{
    s.setPenColor(kRangeColor);
    s.setFillColor(kRangeColor);
    s.setPenWidth(kEndMarkerPenWidth);
    s.setPenStyle(draw::PenStyle::Solid);
    s.setFillStyle(draw::FillStyle::Transparent);
    basDrawAshiba::DrawMarker(s, v, p.X, p.Y, kEndMarkerRadius, v.Scale);
}

} // namespace

float Norimen_Line(draw::DrawSurface& s, const Design& d, const DrawViewRecord& v, int slot, int16_t isSelect,
                   int16_t& slopeFlag)
{
    s.setPenStyle(draw::PenStyle::Solid);
    s.setPenWidth(kRangePenWidth);
    s.setPenColor(isSelect == -1 ? kSelectedRangeColor : kRangeColor);
    // The trace fills the flag even when an end is missing, so slopeFlag is refreshed although no
    // piece is drawn.
    const RangeTrace t = TraceRange(d, slot);
    slopeFlag = t.slopeFlag;
    for (const auto& [from, to] : t.pieces)
        line(s, v, GroundPoint(d, from), GroundPoint(d, to));
    return t.length;
}

void Draw_NorimenRanges(draw::DrawSurface& s, const Design& d, const DrawViewRecord& v, int16_t& slopeFlag)
{
    for (int r = 0; r < kRangeCount; ++r) {
        const NorimenRange& w = d.NorimenRangesWork[static_cast<size_t>(r)];
        // The two ends are tested separately, so a range with only one end set still shows that
        // marker.
        for (int16_t p : {w.TopIndex, w.BottomIndex})
            if (p >= 1 && p <= ZahyouTable::kPoints)
                marker(s, v, GroundPoint(d, p));
        Norimen_Line(s, d, v, r, 0, slopeFlag);
    }
}

} // namespace ranges
