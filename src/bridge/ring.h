// Plane routines on closed rings (the stratum polygons): point in polygon, inner points, areas,
// bounding boxes and segment crossings.
#pragma once
#include "bridge/model.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace trel {

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

Box boundingBox(const std::vector<Pt>& ring);
// Signed area (positive when the ring turns counter-clockwise).
double signedArea(const std::vector<Pt>& ring);
// Even-odd test: true when p lies inside the closed ring (the last point joins the first).
bool insideRing(const std::vector<Pt>& ring, Pt p);
// A point strictly inside the ring (even-odd rule), away from its edges; none for a ring of
// fewer than 3 points or without area.
std::optional<Pt> innerPoint(const std::vector<Pt>& ring);
// The edges of a closed ring sorted into vertical columns of equal width, so that a segment
// is tested only against the edges of the columns it passes, and into horizontal bands of
// equal height over the heights where the ring's points lie (its n/32 lowest and highest points
// left out: a stratum polygon closed far below the section keeps fine bands where the anchors
// are; heights below and above fall into the first and the last band), so that a point is
// tested only against the edges of its band (an edge lies in every column and band its box
// reaches). The edges of a column are in the order of their
// lowest Y, and the column keeps the greatest height of its edges, so that a segment looks
// only at the edges of a column that reach the heights it passes there.
struct EdgeIndex {
    struct Edge {
        Pt p, q;
        double ylo, yhi;
        int firstColumn;
    };
    Box box;
    double x0 = 0, width = 1;
    std::vector<std::vector<Edge>> columns;
    std::vector<double> columnHeights; // the greatest yhi − ylo of each column's edges
    std::vector<double> columnLow, columnHigh; // the lowest ylo and the highest yhi of them
    // A margin for heights within the box: far above the rounding of any crossing there (a
    // billionth of the box's largest coordinate), far below a column's width.
    double margin = 0;
    double y0 = 0, height = 1;
    std::vector<std::vector<Edge>> bands;
    static std::shared_ptr<const EdgeIndex> build(const std::vector<Pt>& ring);
};
const EdgeIndex& edgeIndex(const Shape& polygon);
// insideRing(polygon.pts, p) through the polygon's edge index: the same answer.
bool insideRing(const Shape& polygon, Pt p);

// Parameters t in [0, 1] along a→b where the segment meets the edges of the closed ring.
void crossParams(const std::vector<Pt>& ring, Pt a, Pt b, std::vector<double>& out);
// The same through the ring's edge index.
void crossParams(const Shape& polygon, Pt a, Pt b, std::vector<double>& out);

} // namespace trel
