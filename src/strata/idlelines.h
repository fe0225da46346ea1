#pragma once
// Strata lines that divide no ground: a line that ends short of the line it was meant to reach
// (beyond the millimetre within which an end reaches it) and so parts no layer from another.
// The engineer is told of them at 「地層認識」.
#include "model/sectionstate.h"

#include <QString>

#include <vector>

class Design;

namespace strata {

struct GroundMap;

// A strata line that divides no ground, with where its ends stop short.
struct IdleLine {
    int Line = 0; // 3 … 22
    // For each end (first, last) that lies near another line without reaching it: the nearest
    // line (0 the ground line, 3 … 22) and the distance, m; Line -1 for an end near none.
    struct ShortEnd {
        int Line = -1;
        double Gap = 0;
    };
    ShortEnd First, Last;
};

// The strata lines of `d` (as the layers are built of them) that lie in the ground of `map`'s
// measuring polygons and have the same polygon on both sides of every segment.
std::vector<IdleLine> IdleLinesOf(const Design& d, const GroundMap& map);

// The note told at 「地層認識」 of those lines; empty when there is none.
QString IdleLinesNote(const std::vector<IdleLine>& lines);

} // namespace strata
