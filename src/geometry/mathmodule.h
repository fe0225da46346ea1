#pragma once
// Plane geometry of the section (X to the right, Y upwards, metres; angles in radians):
// angles of vectors and segments, lengths, polar points, perpendicular feet, crossings of
// segments with segments, circular arcs and rays, parallel offsets of segments and
// polylines, rectangles. Stateless free functions used by the slope-range picking, the
// single circular slip surface, the scaffolding, the layout search and the drawings.
//
// Callers depend on the exact inclusive or strict tests, on the 15-digit rounding where a
// routine applies it, and on which outputs stay untouched when a routine gives up; those
// contracts are stated per routine. Where a formula would divide by zero the routine gives
// up in its documented way (result 0, outputs untouched) instead of handing out an infinite
// or NaN coordinate.
#include "platform/angles.h"

#include <array>
#include <cstdint>
#include <span>

// A point.
struct PointXY {
    double X = 0;
    double Y = 0;
    friend bool operator==(const PointXY&, const PointXY&) = default;
};

// A directed segment from (X1, Y1) to (X2, Y2).
struct SegmentXY {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    friend bool operator==(const SegmentXY&, const SegmentXY&) = default;
};

// A circular arc, angles counter-clockwise from +X. The field order is that of the bridge
// library's arc record, so arcs read from the bridge pass on unchanged.
struct ArcXY {
    double CenterX = 0;
    double CenterY = 0;
    double Radius = 0;
    double StartAngle = 0;
    double EndAngle = 0;
    friend bool operator==(const ArcXY&, const ArcXY&) = default;
};

namespace MathModule {

// π as the 15-digit literal the routines have always used (not the full-precision value),
// and the multiples derived from it.
constexpr double kPi = angles::kPi15;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoPi = kPi * 2.0;
constexpr double kThreeHalfPi = kPi * 3.0 / 2.0;

// Degrees to radians and back with that π: every conversion of the section's angles.
constexpr double DegToRad(double degrees) { return degrees * kPi / 180.0; }
constexpr double RadToDeg(double radians) { return radians * 180.0 / kPi; }

// The value rounded to 15 significant digits as its decimal text shows them (the general
// number text of the program, read back), found without text. Infinite and NaN values pass
// unchanged.
double R15(double x);

// True when |a - b| < 1e-6: the equality test of the shared comparison with "=".
inline bool EqualTol(double a, double b)
{
    const double d = a - b;
    return (d < 0 ? -d : d) < 1e-6;
}

// Angle of the vector (dx, dy) in [0, 2π); arguments in the order dy, dx. dx = 0 gives π/2
// for dy > 0, else 3π/2 (so the zero vector gives 3π/2).
double GetAngle(double dy, double dx);
// Angle of the vector A→B, rounded to 15 digits.
double GetAngle2P(const PointXY& A, const PointXY& B);
// Angle of S from its start to its end, rounded to 15 digits.
double GetAngleLine(const SegmentXY& S);
// a brought into [0, 2π) by whole turns.
double NormalizeAngle(double a);
// Distance A–B, rounded to 15 digits.
double GetLength2P(const PointXY& A, const PointXY& B);
// Length of S, not rounded.
double GetLineLength(const SegmentXY& S);
// (P.X + cos(a)·d, P.Y − sin(a)·d): the angle is taken in a frame whose Y axis points
// downwards, so a positive angle turns clockwise in the world frame.
PointXY GetPolarPoint(const PointXY& P, double a, double d);
// The point at distance d from the start of S in the direction of S; not rounded.
PointXY GetPointOnLine(const SegmentXY& S, double d);

// Foot of the perpendicular from P onto the line through S, always written; 1 when it lies
// strictly inside S (by X, or by Y for a segment vertical within 1e-6), else 0.
int16_t GetPerpendicularFoot(const PointXY& P, const SegmentXY& S, PointXY& foot);

// Crossing of S1 and S2. Result 3 on both segments, 2 on S1 only, 1 on S2 only, 0 on
// neither; mode 0 counts strict crossings only, mode 1 also touching ones. A shared end
// point (exact) writes that point and gives mode × 3. Both exactly vertical or both exactly
// horizontal: 0, Q untouched. Otherwise Q receives the crossing of the infinite lines
// whatever the code, except when the lines are parallel within 1e-6 (equal slopes, or both
// vertical within 1e-6 with one exactly vertical): then the result is 0 and Q untouched.
int16_t GetCrossPoint(int16_t mode, const SegmentXY& S1, const SegmentXY& S2, PointXY& Q);

// Up to two crossings of the circle of C with S that lie on S (ends included) and on the
// arc. Result 0, 1 or 2. With two, Q1 is the one nearer the start of S; with one, both
// outputs hold it; a tangent inside the arc gives 2 equal points; when the circle reaches
// the line but neither point qualifies, both outputs hold the second candidate. A segment
// shorter than 1e-6 in X and Y, a centre farther than the radius from the line, or a circle
// that yields no finite point (NaN or infinite centre or radius) gives 0 with the outputs
// untouched. StartAngle = EndAngle is a whole circle.
int16_t GetArcCrossLine(const ArcXY& C, const SegmentXY& S, PointXY& Q1, PointXY& Q2);

// The crossing of a ray of 10000 m from P (direction a when flag is 1, else π − a) with the
// arc C. Only a single crossing counts: result -1 with Q and the angle beta written;
// no crossing or two crossings give 0 with Q and beta untouched.
int16_t GetRayCrossArc(const PointXY& P, double a, const ArcXY& C, int16_t flag, PointXY& Q,
                       double& beta);

// S moved by d to the left of its direction (world frame); not rounded.
void OffsetLine(const SegmentXY& S, double d, SegmentXY& T);

// Parallel polyline at distance d, to the left of travel when side is 1, else to the right.
// points[0 .. n-1] are the input points 1 to n, out[0 .. k-1] receive the output points 1 to
// k, where k is the result: the number of points left after dropping each point that
// equals (exactly) the input point before it. k = 1 (or n = 0) writes nothing. A vertex
// where the neighbouring offset segments are parallel within 1e-6 is the offset end of the
// first of them. `unused` has no effect. The two arrays must not overlap. Error 9 when out holds fewer than k points or
// points fewer than n.
int16_t OffsetPolyline(std::span<const PointXY> points, int16_t n, double d, int16_t side,
                       std::span<PointXY> out, int16_t unused);

// Corners of a rectangle of width w whose axis starts at B and runs a length l at angle a
// (Y-downward frame, as GetPolarPoint): corners[0..3] = B + u, B − u, E − u, E + u with u
// the half-width vector and E the axis end. Returns 0.
int16_t GetRectPoints(const PointXY& B, double a, double w, double l, std::array<PointXY, 4>& corners);

} // namespace MathModule
