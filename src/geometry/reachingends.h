#pragma once
// Where the ends of the section's strata lines reach. A project keeps every coordinate to the
// millimetre, so an end typed onto a sloping line can only be typed next to it: up to half a
// millimetre off in X and in Y, short of the line or just past it. Taken as typed, such a line
// stops short (the layers either side of it merge) or pokes through (a sliver of a layer). The
// layers are built of the lines with each such end moved onto the line it was typed onto.
//
// The rule, for the lines `lines` (entry 0 the ground line, the others the strata lines; a line
// of fewer than two points takes no part and comes back as it is):
// - Only the first and last points of the strata lines move; the ground line and every inner
//   point stay as typed.
// - An end reaches a line other than its own when it lies within kReachGap of it.
// - Ends of different lines within kReachGap of each other meet at one point (a junction; a
//   single end is a junction of its own). The lines near a junction are the lines within
//   kReachGap of one of its ends, other than the lines whose ends it holds.
// - No line near: a single end stays; the ends of a junction meet at the first of them (by line,
//   the first point before the last).
// - An end of the junction already on a near line (within kReachOn): the junction meets there.
// - Else two near lines that cross (or touch) within kReachGap of an end: the junction meets at
//   the crossing nearest to its ends.
// - Else on the nearest line (the first line on a tie): where the end's own segment crosses it
//   (an end typed past it: the overshoot is cut, the line keeps its course), else at its nearest
//   point (an end typed short of it; near a vertex that point may be the vertex itself).
// - Each end is decided from where it was typed against the lines as the last round left them,
//   round after round until no end moves (an end taken onto a line whose own end moved follows
//   it); at most one round more than there are lines.
// - A point computed on a sloping line lies on it only to the last bit: each line an end reaches
//   takes the point as a vertex of its own (where it is none already and the line holds fewer
//   than `maxPoints` points), so that the lines meet there exactly. No point of it moves.
#include "geometry/mathmodule.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace geometry {

// A millimetre, the resolution a project keeps a coordinate at: a point typed on a sloping line
// lies at most √2/2 mm from it, and no layer is typed thinner. The nanometre added keeps a gap
// typed as a millimetre inside the bound whatever its binary rounding.
inline constexpr double kReachGap = 0.001 + 1e-9;
// A point within this of a line lies on it: far below the micrometre grid the polygons are built
// on, far above the rounding of a foot computed on a line.
inline constexpr double kReachOn = 1e-9;

// The lines with each strata line's ends moved (and the points reached added) as stated above.
std::vector<std::vector<PointXY>> ReachingEnds(const std::vector<std::vector<PointXY>>& lines,
                                               std::size_t maxPoints = SIZE_MAX);

} // namespace geometry
