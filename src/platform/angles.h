#pragma once
// π, the one home of its value, and the conversions between degrees and radians of the
// layers below the plane geometry (the engines, the widgets).
//
// Two values, each kept where results have always been computed with it: kPi is the
// full-precision value (the engines, the widgets, the drawings); kPi15 is the 15-digit
// literal 3.14159265358979 with which the section's geometry (MathModule), the CAD file's
// arcs, the grout volumes of the quantity sheets and the angle φ of the reports have always
// been computed, so that their numbers and texts stay as they were.
//
// No <numbers> here: the header reaches windows' headers through the geometry, and Qt's moc
// cannot read that standard header; the literal below is the same double as std::numbers::pi.

namespace angles {

inline constexpr double kPi = 3.141592653589793238462643383279502884;
inline constexpr double kPi15 = 3.14159265358979;

constexpr double DegToRad(double degrees) { return degrees * kPi / 180.0; }
constexpr double RadToDeg(double radians) { return radians * 180.0 / kPi; }

} // namespace angles
