#include "ranges/rangemeasure.h"

#include "geometry/mathmodule.h"
#include "platform/vbnum.h"
#include "platform/vbraise.h"

#include <algorithm>
#include <cmath>

namespace ranges {

namespace {

PointXY xy(const ZahyouPoint& p) { return {p.X, p.Y}; }

int16_t pointCount(const Design& d, int line) { return d.ZahyouCount[static_cast<size_t>(line)]; }

} // namespace

int16_t IsLineReversed(const Design& d, int line)
{
    const int n = pointCount(d, line);
    if (n <= 0)
        return 0;
    return d.ZahyouXY.at(line, n - 1).X < d.ZahyouXY.at(line, 0).X ? 1 : 0;
}

int16_t IsSlopeDownRight(const Design& d)
{
    const int n = pointCount(d, 1);
    if (n <= 0)
        return 0;
    const double first = d.ZahyouXY.at(1, 0).Y;
    const double last = d.ZahyouXY.at(1, n - 1).Y;
    // On a line stored right to left the last point is the left end, so a higher last point means
    // descent to the right: first (10, 5) and last (0, 8) give 1.
    if (IsLineReversed(d, 1) == 1)
        return last > first ? 1 : 0;
    return last < first ? 1 : 0;
}

double GetDistance(const ZahyouPoint& p, const ZahyouPoint& q)
{
    const double dx = std::fabs(q.X - p.X);
    const double dy = std::fabs(q.Y - p.Y);
    return vb::CDbl(vb::Format(std::sqrt(dx * dx + dy * dy), QStringLiteral("####0.000")));
}

double Length2P(const ZahyouPoint& a, const ZahyouPoint& b) { return MathModule::GetLength2P(xy(a), xy(b)); }

double Angle2P(const ZahyouPoint& a, const ZahyouPoint& b) { return MathModule::GetAngle2P(xy(a), xy(b)); }

const ZahyouPoint& GroundPoint(const Design& d, int p) { return d.ZahyouXY.at(0, p - 1); }

bool EndsOnStore(const NorimenRange& r)
{
    auto on = [](int p) { return p >= 1 && p <= ZahyouTable::kPoints; };
    return on(r.TopIndex) && on(r.BottomIndex);
}

RangeTrace TraceRange(const Design& d, int slot)
{
    if (slot < 0 || slot >= kNorimenSlots)
        vb::raise(vb::ErrSubscript, QStringLiteral("Norimen_Line"));
    const NorimenRange& r = d.NorimenRangesWork[static_cast<size_t>(slot)];
    RangeTrace t;
    t.slopeFlag = IsSlopeDownRight(d);
    t.a = t.slopeFlag != 0 ? r.TopIndex : r.BottomIndex;
    t.b = t.slopeFlag != 0 ? r.BottomIndex : r.TopIndex;
    // The flag, a and b are already filled here; the early return leaves no pieces and length 0.
    if (!EndsOnStore(r))
        return t;
    t.set = true;
    if (r.LineType == 0) {
        t.pieces.emplace_back(t.b, t.a);
        t.length = static_cast<float>(GetDistance(GroundPoint(d, t.b), GroundPoint(d, t.a)));
        return t;
    }
    double sum = 0;
    // Either end may have the lower number: ends 7 and 4 give the segments 4-5, 5-6 and 6-7.
    for (int p = std::min(t.a, t.b); p < std::max(t.a, t.b); ++p) {
        t.pieces.emplace_back(p, p + 1);
        // Rounding comes before adding: three segments of 1.0004 m give 3.000, not 3.001.
        sum += GetDistance(GroundPoint(d, p), GroundPoint(d, p + 1));
    }
    t.length = static_cast<float>(sum);
    return t;
}

double SlopeGradient(const ZahyouPoint& upper, const ZahyouPoint& lower)
{
    const double a = vb::CDbl(vb::Format(MathModule::RadToDeg(Angle2P(lower, upper)), QStringLiteral("0.0")));
    // Folds the angle so that both slope directions give the same gradient: 135 becomes 45.
    return a > 90 ? 180 - a : a;
}

} // namespace ranges
