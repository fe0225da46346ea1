#pragma once
// π and the conversions between degrees and radians of the layers below the plane geometry
// (the engines, the widgets). The section's own geometry works with its 15-digit π
// (MathModule::kPi, MathModule::DegToRad); these use the full-precision value.
#include <numbers>

namespace angles {

inline constexpr double kPi = std::numbers::pi;

constexpr double DegToRad(double degrees) { return degrees * kPi / 180.0; }
constexpr double RadToDeg(double radians) { return radians * 180.0 / kPi; }

} // namespace angles
