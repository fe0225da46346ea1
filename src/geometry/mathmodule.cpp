#include "geometry/mathmodule.h"

#include "platform/decimalround.h"
#include "platform/vbraise.h"

#include <cmath>

namespace MathModule {

namespace {

inline bool finite(const PointXY& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// Strictly between two bounds given in either order.
inline bool strictlyBetween(double v, double a, double b)
{
    return a < b ? (a < v && v < b) : (b < v && v < a);
}

// Between two bounds given in either order, the bounds included.
inline bool between(double v, double a, double b)
{
    return a < b ? (a <= v && v <= b) : (b <= v && v <= a);
}

// One side of a polyline offset: both ends of q1→q2 moved by d·s along the left normal.
SegmentXY offsetSegment(const PointXY& q1, const PointXY& q2, double d, double s)
{
    const double e = NormalizeAngle(GetAngle(q2.Y - q1.Y, q2.X - q1.X) + kHalfPi);
    const double mx = std::cos(e) * d * s;
    const double my = std::sin(e) * d * s;
    return {q1.X + mx, q1.Y + my, q2.X + mx, q2.Y + my};
}

} // namespace

double R15(double x)
{
    // 15 significant digits, correctly rounded from the binary value and read back: the
    // digits of the program's general number text, found by exact arithmetic (no text, no
    // allocation: this runs inside the layout search).
    return decimalround::Round15(x);
}

double GetAngle(double dy, double dx)
{
    double a;
    if (dx != 0)
        a = std::atan(dy / dx);
    else
        a = dy > 0 ? kHalfPi : kThreeHalfPi;
    if (dx > 0 && dy < 0)
        a = a + kTwoPi;
    if (dx < 0)
        a = a + kPi;
    return a;
}

double GetAngle2P(const PointXY& A, const PointXY& B) { return R15(GetAngle(B.Y - A.Y, B.X - A.X)); }

double GetAngleLine(const SegmentXY& S) { return R15(GetAngle(S.Y2 - S.Y1, S.X2 - S.X1)); }

double NormalizeAngle(double a)
{
    if (!std::isfinite(a))
        return a; // no whole number of turns reaches it; the loops below would not end
    while (a < 0)
        a = a + kTwoPi;
    while (a >= kTwoPi)
        a = a - kTwoPi;
    return a;
}

double GetLength2P(const PointXY& A, const PointXY& B)
{
    const double dx = B.X - A.X;
    const double dy = B.Y - A.Y;
    return R15(std::sqrt(dx * dx + dy * dy));
}

double GetLineLength(const SegmentXY& S)
{
    const double dx = std::fabs(S.X2 - S.X1);
    const double dy = std::fabs(S.Y2 - S.Y1);
    return std::sqrt(dx * dx + dy * dy);
}

PointXY GetPolarPoint(const PointXY& P, double a, double d)
{
    return {std::cos(a) * d + P.X, P.Y - std::sin(a) * d};
}

PointXY GetPointOnLine(const SegmentXY& S, double d)
{
    return GetPolarPoint({S.X1, S.Y1}, -GetAngle(S.Y2 - S.Y1, S.X2 - S.X1), d);
}

int16_t GetPerpendicularFoot(const PointXY& P, const SegmentXY& S, PointXY& foot)
{
    if (EqualTol(S.X1, S.X2)) {
        foot = {S.X1, P.Y};
        return strictlyBetween(P.Y, S.Y1, S.Y2) ? 1 : 0;
    }
    if (EqualTol(S.Y1, S.Y2)) {
        foot = {P.X, S.Y1};
        return strictlyBetween(P.X, S.X1, S.X2) ? 1 : 0;
    }
    // Both differences are at least 1e-6 here, so m is finite and non-zero and m − n
    // (= m + 1/m) is never below 2 in magnitude.
    const double m = (S.Y2 - S.Y1) / (S.X2 - S.X1);
    const double n = -1 / m;
    const double b = S.Y1 - S.X1 * m;
    const double x = ((P.Y - P.X * n) - b) / (m - n);
    foot = {x, b + m * x};
    return strictlyBetween(x, S.X1, S.X2) ? 1 : 0;
}

int16_t GetCrossPoint(int16_t mode, const SegmentXY& S1, const SegmentXY& S2, PointXY& Q)
{
    const double X1 = S1.X1, Y1 = S1.Y1, X2 = S1.X2, Y2 = S1.Y2;
    const double X3 = S2.X1, Y3 = S2.Y1, X4 = S2.X2, Y4 = S2.Y2;

    // A shared end point is the crossing itself.
    if ((X1 == X3 && Y1 == Y3) || (X1 == X4 && Y1 == Y4)) {
        Q = {X1, Y1};
        return static_cast<int16_t>(mode * 3);
    }
    if ((X2 == X3 && Y2 == Y3) || (X2 == X4 && Y2 == Y4)) {
        Q = {X2, Y2};
        return static_cast<int16_t>(mode * 3);
    }
    if ((X1 == X2 && X3 == X4) || (Y1 == Y2 && Y3 == Y4))
        return 0;

    // Sides of P3, P4 against the line of S1 (A) and of P1, P2 against the line of S2 (W).
    const double c3 = (X2 - X1) * (Y3 - Y1) - (X3 - X1) * (Y2 - Y1);
    const double c4 = (X2 - X1) * (Y4 - Y1) - (X4 - X1) * (Y2 - Y1);
    const double c1 = (X4 - X3) * (Y1 - Y3) - (X1 - X3) * (Y4 - Y3);
    const double c2 = (X4 - X3) * (Y2 - Y3) - (X2 - X3) * (Y4 - Y3);
    const double A = c3 * c4;
    const double W = c1 * c2;

    int16_t code = 0;
    if (mode == 0) {
        if (A < 0 && W < 0)
            code = 3;
        else if (A > 0 && W < 0)
            code = 2;
        else if (A < 0 && W > 0)
            code = 1;
    } else {
        if (A <= 0 && W <= 0)
            code = 3;
        else if (A > 0 && W <= 0)
            code = 2;
        else if (A <= 0 && W > 0)
            code = 1;
    }

    // The crossing of the infinite lines.
    if (EqualTol(X1, X2)) {
        // S1 vertical within the tolerance: an exactly vertical S2 is parallel to it, and
        // its slope would be a division by zero.
        if (X4 == X3)
            return 0;
        const double m2 = (Y4 - Y3) / (X4 - X3);
        const double b2 = Y3 - m2 * X3;
        Q = {X1, m2 * X1 + b2};
    } else if (EqualTol(X3, X4)) {
        const double m1 = (Y2 - Y1) / (X2 - X1);
        const double b1 = Y1 - m1 * X1;
        Q = {X3, m1 * X3 + b1};
    } else {
        const double m1 = (Y2 - Y1) / (X2 - X1);
        const double b1 = Y1 - m1 * X1;
        const double m2 = (Y4 - Y3) / (X4 - X3);
        const double b2 = Y3 - m2 * X3;
        if (EqualTol(m1, m2))
            return 0;
        const double x = (b2 - b1) / (m1 - m2);
        Q = {x, m1 * x + b1};
    }
    return code;
}

int16_t GetArcCrossLine(const ArcXY& C, const SegmentXY& S, PointXY& Q1, PointXY& Q2)
{
    if (EqualTol(S.X1, S.X2) && EqualTol(S.Y1, S.Y2))
        return 0;
    const double dx = S.X2 - S.X1;
    const double dy = S.Y2 - S.Y1;
    const double L = R15(std::sqrt(dx * dx + dy * dy));
    const double dist = R15(std::fabs((C.CenterY - S.Y1) * dx / L - (C.CenterX - S.X1) * dy / L));
    if (dist > C.Radius)
        return 0;
    const double h = std::sqrt(C.Radius * C.Radius - dist * dist);
    const double t = (C.CenterY - S.Y1) * dy / L + (C.CenterX - S.X1) * dx / L;
    const PointXY F{S.X1 + dx * t / L, S.Y1 + dy * t / L};
    const PointXY K1{R15(F.X - dx * h / L), R15(F.Y - dy * h / L)};
    const PointXY K2{R15(F.X + dx * h / L), R15(F.Y + dy * h / L)};
    // A NaN radius passes the distance test above; an infinite centre or radius gives
    // infinite candidates. Neither is a crossing.
    if (!finite(K1) || !finite(K2))
        return 0;

    const bool byY = std::fabs(dy) >= std::fabs(dx);
    auto onSegment = [&](const PointXY& K) {
        return byY ? between(K.Y, S.Y1, S.Y2) : between(K.X, S.X1, S.X2);
    };
    double start = C.StartAngle;
    double end = C.EndAngle;
    if (start < 0)
        start += kTwoPi;
    if (end < 0)
        end += kTwoPi;
    auto onArc = [&](const PointXY& K) {
        const double a = GetAngle(K.Y - C.CenterY, K.X - C.CenterX);
        return start < end ? (start <= a && a <= end) : (a >= start || a <= end);
    };
    const bool pass1 = onSegment(K1) && onArc(K1);
    const bool pass2 = onSegment(K2) && onArc(K2);
    Q1 = pass1 ? K1 : K2;
    Q2 = K2;
    return static_cast<int16_t>((pass1 ? 1 : 0) + (pass2 ? 1 : 0));
}

int16_t GetRayCrossArc(const PointXY& P, double a, const ArcXY& C, int16_t flag, PointXY& Q, double& beta)
{
    const double e = flag == 1 ? a : kPi - a;
    const PointXY E = GetPolarPoint(P, e, 10000);
    PointXY K1, K2;
    if (GetArcCrossLine(C, {P.X, P.Y, E.X, E.Y}, K1, K2) != 1)
        return 0;
    Q = K1;
    const double gamma = GetAngle2P({C.CenterX, C.CenterY}, K1);
    const double t = flag == 1 ? kTwoPi - gamma : gamma - kPi;
    beta = kHalfPi - t;
    return -1;
}

void OffsetLine(const SegmentXY& S, double d, SegmentXY& T)
{
    const double e = GetAngle(S.Y2 - S.Y1, S.X2 - S.X1) + kHalfPi;
    T = {S.X1 + std::cos(e) * d, S.Y1 + std::sin(e) * d, S.X2 + std::cos(e) * d, S.Y2 + std::sin(e) * d};
}

int16_t OffsetPolyline(std::span<const PointXY> points, int16_t n, double d, int16_t side,
                       std::span<PointXY> out, int16_t /*unused*/)
{
    if (n <= 0)
        return 0;
    const size_t count = static_cast<size_t>(n);
    if (count > points.size())
        vb::raise(vb::ErrSubscript, QStringLiteral("OffsetPolyline"));
    // Compaction: a point is dropped when it equals the input point before it (not the last
    // kept one).
    auto repeated = [&](size_t i) {
        return i > 0 && points[i].X == points[i - 1].X && points[i].Y == points[i - 1].Y;
    };
    size_t k = 0;
    for (size_t i = 0; i < count; ++i)
        if (!repeated(i))
            ++k;
    if (k == 1)
        return 1;
    if (k > out.size())
        vb::raise(vb::ErrSubscript, QStringLiteral("OffsetPolyline"));

    // The kept points are read in one forward pass, three at a time, without a copy.
    size_t from = 0;
    auto nextKept = [&]() -> PointXY {
        while (repeated(from))
            ++from;
        return points[from++];
    };
    const double s = side == 1 ? 1.0 : -1.0;
    PointXY q0 = nextKept();
    PointXY q1 = nextKept();
    if (k == 2) {
        const SegmentXY A = offsetSegment(q0, q1, d, s);
        out[0] = {A.X1, A.Y1};
        out[1] = {A.X2, A.Y2};
        return 2;
    }
    for (size_t i = 0; i + 2 < k; ++i) {
        const PointXY q2 = nextKept();
        const SegmentXY A = offsetSegment(q0, q1, d, s);
        const SegmentXY B = offsetSegment(q1, q2, d, s);
        if (i == 0)
            out[0] = {A.X1, A.Y1};
        // Where the two offsets are parallel within the tolerance no crossing is written:
        // the vertex is then the offset of the shared point along the first segment.
        PointXY vertex{A.X2, A.Y2};
        GetCrossPoint(1, A, B, vertex);
        out[i + 1] = vertex;
        if (i + 3 == k)
            out[i + 2] = {B.X2, B.Y2};
        q0 = q1;
        q1 = q2;
    }
    return static_cast<int16_t>(k);
}

int16_t GetRectPoints(const PointXY& B, double a, double w, double l, std::array<PointXY, 4>& corners)
{
    const double b = kHalfPi - a;
    const PointXY u{std::cos(b) * w / 2, std::sin(b) * w / 2};
    const PointXY E{B.X + std::cos(a) * l, B.Y - std::sin(a) * l};
    corners[0] = {B.X + u.X, B.Y + u.Y};
    corners[1] = {B.X - u.X, B.Y - u.Y};
    corners[2] = {E.X - u.X, E.Y - u.Y};
    corners[3] = {E.X + u.X, E.Y + u.Y};
    return 0;
}

} // namespace MathModule
