#pragma once
// Ground that the lines divide from every recognised layer: where it lies, the line it lies
// under and the layer it would be measured in.
#include "model/sectionstate.h"

#include <QStringList>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

class Design;

namespace links {
class TrelInLibrary;
}

namespace strata {

using links::TrelInLibrary;

// Ground that the lines divide from every layer of the recognition: a measuring polygon that
// holds no layer's inner point (a lens or a line below the recognition's edge, the ground under
// a section's part below it), which NumberPolygons gives to the layer above it; or two layers
// whose inner points one measuring polygon holds (merged below the edge). Only ground an anchor
// can reach (its top above StrataBottomParts::Reach) is named.
struct UnseenGround {
    int Line = 0;     // the section line bounding it at its top (3 … 22), 0 for the ground or none
    double Top = 0;   // the elevation of its highest point, m
    int Layer = -1;   // the layer (0-based) its lengths would be measured in, -1 for none
};
struct UnseenGroundReport {
    std::vector<UnseenGround> Unseen;
    std::vector<std::pair<int, int>> Merged; // layers (0-based) measured as one polygon
    bool empty() const { return Unseen.empty() && Merged.empty(); }
};
// The report for the design's recognition (the layers as LayerPoints gives them), built in a
// bracket of its own; empty when the layers were never recognised on the lines or the library
// is missing. It names what lies above the reach: what an anchor might drill. The search itself
// is stopped only by what an anchor of it does drill (UnseenPolygon, layout::UnseenDrilledMessage).
UnseenGroundReport UnseenGroundOf(const Design& d);

// A measuring polygon of the library's last building as the search meets it: whether it holds
// ground that no recognised layer holds, and where. A polygon that holds no layer's inner point
// is such ground whole; one that holds two layers' points (merged below the recognition's edge)
// is such ground below that edge, the ground above it being the layers the engineer saw.
struct UnseenPolygon {
    bool Unseen = false;      // it holds ground no recognised layer holds
    double Below = INFINITY;  // that ground lies below this elevation (the whole polygon: ∞)
    double TopX = 0, Top = 0; // the polygon's highest point
    int Layer = -1;           // the layer (0-based) its lengths would be measured in, -1 for none
    int OtherLayer = -1;      // merged: the second layer whose point it holds
    // A point inside an edge of its outline that bounds it from above at its highest point (the
    // longer of two), which lies along the line the ground is under; no number when none does.
    double UnderX = NAN, UnderY = NAN;
    // The layer (0-based) the ground lies under: that of the polygon just above that edge (so a
    // layer that only touches the ground at its highest point is not it); Layer where there is no
    // such edge or nothing lies above it.
    int Over = -1;
};
// The polygons of the library's last building (entry j for polygon j of `layerOf`, numbered by
// NumberPolygons with its `primary`), each as above; `edge` is the recognition's lower edge
// (StrataBottomParts::LayersBottom). Every entry seen when the layers were never recognised.
std::vector<UnseenPolygon> UnseenPolygonsOf(TrelInLibrary& lib, const std::vector<int16_t>& layerOf,
                                            const std::vector<int>* primary, double edge);
// The same of polygons given by their outlines (entry j for polygon j: a ground map's, GroundPolygons).
std::vector<UnseenPolygon> UnseenPolygonsOf(const std::vector<std::vector<ZahyouPoint>>& outlines,
                                            const std::vector<int16_t>& layerOf, const std::vector<int>* primary,
                                            double edge);

// The section line (3 … 22) ground `g` lies under, 0 for the ground line or none: the line along
// the edge that bounds it from above at its highest point. Where two lines meet at that point,
// the one the ground lies under, not the lower-numbered.
int LineUnder(const Design& d, const UnseenPolygon& g);

// Ground of no recognised layer that anchors of a search drill, with the patterns whose anchors
// drill it (by the order of the results, 0-based, and as the engineer reads them).
struct UnseenDrilled {
    UnseenPolygon Ground;
    std::vector<int> Results;
    QStringList Patterns;
};

} // namespace strata
