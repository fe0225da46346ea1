// Arcs of the slip drawing object (see slide.cpp for the rule).
#pragma once
#include "bridge/model.h"

#include <optional>
#include <vector>

namespace trel {

struct Circle {
    double cx = 0, cy = 0, r = 0;
};

// The circle through three points; none when they lie on one line or coincide.
std::optional<Circle> circleThrough(Pt a, Pt b, Pt c);
// The arc piece from `from` to `to` on the circle through a, b, c (walked in the order a, b, c).
std::optional<SlideArc> arcPiece(Pt from, Pt to, Pt a, Pt b, Pt c);
// The drawing object of a slip face from its points and shape codes.
std::vector<SlidePoint> buildDrawObject(const std::vector<Pt>& pts, const std::vector<uint32_t>& style);

} // namespace trel
