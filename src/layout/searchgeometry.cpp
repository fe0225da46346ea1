/*
 * Computes the rounded numbers, angles and lengths that a case is laid out and drawn with. The
 * rounding helpers hand the value to decimalround and raise a VB overflow error when it cannot be
 * rounded; the angle and distance functions round through RoundText, so equal inputs give equal
 * decimals. Nothing here writes the design or the case's working data: results go back as return
 * values or through modeText, soil and polygonOut.
 */
#include "layout/searchgeometry.h"

#include "platform/decimalround.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/vbraise.h"
#include "platform/vbnum.h"
#include "records/kekkarecord.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace layout {

double RoundText(double x, FixedMask mask)
{
    double v = 0;
    if (!decimalround::RoundDecimals(x, mask.places(), v))
        vb::raise(vb::ErrOverflow, QStringLiteral("Val"));
    return v;
}

double RoundedDifference(double a, double b)
{
    // Within a billion metres a rounded value lies within a millionth of a millimetre of its
    // whole millimetres, and the difference of the two doubles within as little of theirs.
    constexpr double kLimit = 1e9;
    // Written as a negated "less than", so a NaN takes the RoundText path as well as a value that
    // is too large.
    if (!(std::fabs(a) < kLimit && std::fabs(b) < kLimit))
        return RoundText(a - b, "0.000");
    // Adding and taking away 1.5 × 2^52 rounds a double below 2^51 to the nearest whole number.
    constexpr double kWhole = 6755399441055744.0;
    // Evaluation must keep the brackets: a build that reassociates floating-point sums would
    // cancel kWhole and lose the rounding. Example: 12.345 and 2.1 become 12345 and 2100, and
    // 10245 / 1000 gives 10.245.
    const double ma = (a * 1000 + kWhole) - kWhole, mb = (b * 1000 + kWhole) - kWhole;
    return (ma - mb) / 1000;
}

double RoundSingleText(float x, FixedMask mask)
{
    double v = 0;
    // The Single must not be widened first: 123.445 is held as about 123.4449997, which as a
    // double would round to 123.44.
    if (!decimalround::RoundSingleDecimals(x, mask.places(), v))
        vb::raise(vb::ErrOverflow, QStringLiteral("Val"));
    return v;
}

double RoundPatternText(double x, const char* pattern)
{
    const std::optional<int> decimals = fixedMaskPlaces(pattern);
    if (!decimals)
        return vb::Val(vb::Format(x, QString::fromLatin1(pattern)));
    double v = 0;
    if (!decimalround::RoundDecimals(x, *decimals, v))
        vb::raise(vb::ErrOverflow, QStringLiteral("Val"));
    return v;
}

double RoundSinglePatternText(float x, const char* pattern)
{
    const std::optional<int> decimals = fixedMaskPlaces(pattern);
    if (!decimals)
        return vb::Val(vb::Format(x, QString::fromLatin1(pattern)));
    double v = 0;
    if (!decimalround::RoundSingleDecimals(x, *decimals, v))
        vb::raise(vb::ErrOverflow, QStringLiteral("Val"));
    return v;
}

double ChordSlopeAngle(const PointXY& left, const PointXY& right, bool flag)
{
    double dx = 0, dy = 0;
    // Ordering the points by X keeps dx from being negative, so atan stays within ±90° whichever
    // point the caller names first.
    if (left.X >= right.X) {
        dx = left.X - right.X;
        dy = left.Y - right.Y;
    } else {
        dx = right.X - left.X;
        dy = right.Y - left.Y;
    }
    double a = 0;
    if (dx == 0)
        a = dy > 0 ? MathModule::kHalfPi : -MathModule::kHalfPi;
    else
        a = std::atan(dy / dx);
    // With flag false, a chord from (0, 10) to (10, 5) changes from -26.57 to 26.57.
    if (!flag)
        a = -a;
    return RoundText(RadToDeg(a), "0.00");
}

double GetSlopeAngle(const Design& d, const CaseWork& w, int16_t slopeDownRight, int16_t mode, QString& modeText)
{
    double theta = 0;
    switch (mode) {
    case 0:
        theta = d.ThetaValue;
        modeText = QStringLiteral("角度固定");
        break;
    case 1: {
        modeText = QStringLiteral("作図平均");
        const int n = std::min<int>(w.SlipCrossCount, kRowSlots);
        // One crossing or none gives no chord, so the angle of the first row stands in.
        if (n <= 1) {
            theta = w.RowSlipAngles[0];
            break;
        }
        // The chord joins the outermost crossings by X, since the crossings need not be in order;
        // of equal X the first found is kept.
        int lo = 0, hi = 0;
        for (int i = 1; i < n; ++i) {
            if (w.SlipCrossPoints[static_cast<size_t>(i)].X < w.SlipCrossPoints[static_cast<size_t>(lo)].X)
                lo = i;
            if (w.SlipCrossPoints[static_cast<size_t>(i)].X > w.SlipCrossPoints[static_cast<size_t>(hi)].X)
                hi = i;
        }
        theta = ChordSlopeAngle(w.SlipCrossPoints[static_cast<size_t>(lo)], w.SlipCrossPoints[static_cast<size_t>(hi)],
                                slopeDownRight == 0);
        break;
    }
    case 2:
        modeText = QStringLiteral("単純平均");
        // Only the traced rows add their angle to the sum, so only they are counted.
        if (w.SlipAngleSum != 0 && w.RowsPlaced > 1)
            theta = w.SlipAngleSum / w.RowsPlaced;
        else
            theta = w.RowSlipAngles[0];
        break;
    default:
        theta = 0;
        break;
    }
    return RoundText(theta, "0.00");
}

double GetVerticalPitch(const Design& d, double curA)
{
    // A non-zero mode ignores a; otherwise a factor of 0.5 with a = 3.0 gives 1.5.
    return d.VPitchMode != 0 ? d.VPitchFixed : d.VPitchFactor * curA;
}

float GetRoundUnit(const Design& d, double mode)
{
    if (mode == 0)
        return 0.5f;
    if (mode == 1)
        return 1.0f;
    return static_cast<float>(d.FreeLenRoundUnit);
}

double GetTotalFreeLength(const CaseWork& w, int n)
{
    double sum = 0;
    for (int i = 0; i < std::min(n, kRowSlots); ++i)
        sum += w.RowFreeLengths[static_cast<size_t>(i)];
    return sum;
}

double GetMaxMinAnchorLength(const CaseWork& w, int16_t flag)
{
    // The starting value is also the answer when the first entry is 0: -1 for the maximum, 9999
    // for the minimum.
    double v = flag != 0 ? -1 : 9999;
    for (double x : w.RowTotalLengths) {
        // Rows must fill the table from entry 0 without a gap, because lengths after a zero are
        // not looked at.
        if (x == 0)
            break;
        v = flag != 0 ? std::max(v, x) : std::min(v, x);
    }
    return v;
}

double Supplement180(double x) { return 180.0 - x; }

int16_t AllRowSectionsEqual(const CaseWork& w)
{
    // RowPositions is read from entry 1 here, hence the bound of kRowSlots - 1. With fewer than
    // two rows nothing is compared and the answer is -1.
    const int n = std::min<int>(w.RowsPlaced, kRowSlots - 1);
    for (int r = 2; r <= n; ++r)
        if (!(w.RowPositions[static_cast<size_t>(r)] == w.RowPositions[1]))
            return 0;
    return -1;
}

double GetDistance(const PointXY& p, const PointXY& q)
{
    const double dx = q.X - p.X, dy = q.Y - p.Y;
    return RoundText(std::sqrt(dx * dx + dy * dy), "####0.000");
}

double SegmentSoilLength(const Design& d, links::TrelInLibrary& lib, int16_t& soil, const PointXY& p1,
                         const PointXY& p2, const std::vector<int16_t>& layerOf, int* polygonOut)
{
    // The midpoint decides for the whole segment, so callers need to split a line where it crosses
    // a polygon boundary. The polygon is reported before any return, even when the length comes
    // out as 0.
    const int polygon = lib.FindPolygon((p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2);
    if (polygonOut)
        *polygonOut = polygon;
    int layer = polygon;
    // A polygon beyond the end of layerOf gets layer -1: polygon 4 with a table of four entries
    // ends as soil 0 and length 0.
    if (polygon >= 0 && !layerOf.empty())
        layer = static_cast<size_t>(polygon) < layerOf.size() ? layerOf[static_cast<size_t>(polygon)] : -1;
    // This tests the polygon and not the layer, because -1 as a layer also marks a polygon without
    // a layer. Outside every polygon the length still counts, as soil 1.
    if (polygon < 0)
        soil = 1;
    else if (layer >= 0 && layer < kStratumEntries)
        soil = d.TisouTishitu[static_cast<size_t>(layer)];
    else
        soil = 0; // a polygon of no layer the strata table holds: not counted
    if (soil < 1 || soil >= kSoilCodes)
        return 0;
    return std::nearbyint(GetDistance(p1, p2) * 1000) / 1000;
}

QString StatusText(int16_t status, const QString& text)
{
    if (KekkaStatus::replacesTendonName(status))
        return KekkaStatus::text(status);
    return text;
}

} // namespace layout
