#pragma once
// Measuring the slope ranges on the ground line (line 0 of the section point store): the
// slope direction of the section, the slope length of a range along its chord or along the
// ground, and the gradient of a range's chord.
//
// Ground point number p (1-based, as the end indexes count) is the point stored at p - 1.
#include "model/design.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ranges {

// 1 when X of the last point of the section line is less than X of its first point (the line
// is stored from right to left), else 0; 0 for a line without points.
int16_t IsLineReversed(const Design& d, int line);
// 1 when the slip surface (line 1) descends towards increasing X, whichever way it is stored;
// 0 when it descends towards decreasing X, is level end to end, or has no points.
int16_t IsSlopeDownRight(const Design& d);

// The distance of two points rounded to 0.001 m (formatted "####0.000" and read back).
double GetDistance(const ZahyouPoint& p, const ZahyouPoint& q);
// The distance of two points rounded to 15 significant digits (MathModule.GetLength2P).
double Length2P(const ZahyouPoint& a, const ZahyouPoint& b);
// The angle of the vector a → b in [0, 2π), rounded to 15 significant digits
// (MathModule.GetAngle2P).
double Angle2P(const ZahyouPoint& a, const ZahyouPoint& b);

// Ground point number p (1-based); error 9 outside the store.
const ZahyouPoint& GroundPoint(const Design& d, int p);

// True when both end numbers are set and name a slot of the point store (1 to 501): a
// damaged project file cannot make the drawing or the dialog read outside the store.
bool EndsOnStore(const NorimenRange& r);

// A range of the working copy as the section drawing shows it.
struct RangeTrace {
    int16_t slopeFlag = 0; // IsSlopeDownRight at the time of the measurement
    int a = 0;             // the two end numbers in drawing order: (top, bottom) when the
    int b = 0;             // slope descends to the right, else (bottom, top)
    bool set = false;      // both ends set (on the store): the range is drawn and measured
    // The drawn pieces as pairs of ground point numbers: one chord (b, a) for "単線", every
    // ground segment between the two ends, lower number first, for "連続線".
    std::vector<std::pair<int, int>> pieces;
    // Slope length in m: the chord rounded to 0.001 m, or the sum of the segments each
    // rounded to 0.001 m; 0 when an end is not set.
    float length = 0;
};
// Measures slot `slot` (0 to 10) of the working copy. Error 9 outside the slots or when an
// end number lies outside the point store.
RangeTrace TraceRange(const Design& d, int slot);

// The gradient of a range's chord in degrees, one decimal: the angle of the vector from the
// lower to the upper end, rounded to 0.1, and 180 - that angle when it is above 90.
double SlopeGradient(const ZahyouPoint& upper, const ZahyouPoint& lower);

} // namespace ranges
