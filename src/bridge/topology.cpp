// Polygon topology: the distinct vertices (nodes) of the stratum polygons and, per polygon,
// blank shape, water level and terrain, the node index of each vertex (links).
//
// Capacities: at most TRELIN_NODE_POINTS nodes; a polygon or blank shape of more than
// TRELIN_POLY_POINTS vertices, a water level or terrain of more than TRELIN_LINE_POINTS points
// is refused (-1). A vertex without a node (beyond the node limit) gets the index -1.
#include "bridge/model.h"
#include "bridge/ring.h"
#include "bridge/trelin.h"

#include <algorithm>

namespace trel {
namespace {

// Numbers the distinct corner points of the stratum polygons and tells which number each point of
// a polygon, blank, water level or terrain carries. nodeList builds the numbering afresh from the
// current polygon set, links looks points up in it, and the exports choose the shape and its
// direction. TrelIn_GetNode and cachedLink instead keep their results in state() after the first
// use and do not compare them with the polygons again, so after a change of shapes they hold good
// only once those caches are cleared.
constexpr std::size_t kMaxNodes = TRELIN_NODE_POINTS;

bool modelMissing()
{
    return !state().cond || !currentCase();
}

std::vector<Pt> reversed(const std::vector<Pt>& pts)
{
    return std::vector<Pt>(pts.rbegin(), pts.rend());
}

// The node list of the current polygon set; false when there is no terrain or polygon set.
bool nodeList(std::vector<Pt>& nodes)
{
    nodes.clear();
    const PolygonSet* set = polygonSet();
    if (!set)
        return false;
    for (const Shape& poly : *set) {
        // Numbers follow first sight, walking each polygon backwards: P1, P2, P3 gives P3 = 0, P2
        // = 1, P1 = 2, and a next polygon P2, P4, P3 adds just P4 = 3.
        for (const Pt& p : reversed(poly.pts)) {
            // Exact comparison without tolerance: points differing in the last bit are two nodes.
            // nodeIndex must compare the same way, or listed vertices would not be found.
            const bool known = std::any_of(nodes.begin(), nodes.end(), [&](const Pt& n) { return n.x == p.x && n.y == p.y; });
            if (!known) {
                nodes.push_back(p);
                // Stopping right at the limit keeps callers' arrays of TRELIN_NODE_POINTS entries
                // from being overrun.
                if (nodes.size() == kMaxNodes)
                    return true;
            }
        }
    }
    return true;
}

int nodeIndex(const std::vector<Pt>& nodes, const Pt& p)
{
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].x == p.x && nodes[i].y == p.y)
            return static_cast<int>(i);
    return -1;
}

int links(const std::vector<Pt>& pts, std::size_t capacity, int* out)
{
    // Tested before anything is written, so a refused shape leaves the array untouched.
    if (pts.size() > capacity || !out)
        return -1;
    std::vector<Pt> nodes;
    // The result can be ignored: without a polygon set the list is empty, each point gets -1 and
    // the point count is still returned.
    nodeList(nodes);
    for (std::size_t i = 0; i < pts.size(); ++i)
        out[i] = nodeIndex(nodes, pts[i]);
    return static_cast<int>(pts.size());
}

const std::vector<Shape>* blanks()
{
    return modelMissing() ? nullptr : &state().cond->blanks;
}

std::vector<Pt> orientedBlank(const Shape& s)
{
    // A ring of positive signed area is turned round; one of negative or zero area keeps its
    // order.
    return signedArea(s.pts) > 0 ? reversed(s.pts) : s.pts;
}

int cachedLink(std::array<LinkRow, 50>& rows, int row, int col, int count, int (*fill)(int, int*))
{
    if (row < 0 || row >= count)
        return -1;
    if (row >= static_cast<int>(rows.size()))
        return -1; // beyond the cache: no value
    LinkRow& r = rows[static_cast<std::size_t>(row)];
    // An empty row means not filled yet. A failed fill leaves it empty, so the next call tries
    // again.
    if (r.nodes.empty()) {
        // Large enough for either fill function, since links refuses shapes above this capacity.
        std::vector<int> tmp(TRELIN_POLY_POINTS);
        const int n = fill(row, tmp.data());
        if (n > 0)
            r.nodes.assign(tmp.begin(), tmp.begin() + n);
    }
    if (col < 0 || col >= static_cast<int>(r.nodes.size()))
        return -1;
    return r.nodes[static_cast<std::size_t>(col)];
}

} // namespace
} // namespace trel

using namespace trel;

extern "C" {

int TrelIn_GetPolygonNodes(double* x, double* y)
{
    if (modelMissing())
        return -1;
    std::vector<Pt> nodes;
    // A model without a polygon set answers 0, a missing model -1; the array pointers matter only
    // when there is a list to copy.
    if (!nodeList(nodes))
        return 0;
    if (!x || !y)
        return -1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        x[i] = nodes[i].x;
        y[i] = nodes[i].y;
    }
    return static_cast<int>(nodes.size());
}

int TrelIn_GetPolygonCount(void)
{
    if (modelMissing())
        return 0;
    const PolygonSet* set = polygonSet();
    return set ? static_cast<int>(set->size()) : 0;
}

int TrelIn_GetPolygonLink(int index, int* nodes)
{
    if (modelMissing())
        return -1;
    const PolygonSet* set = polygonSet();
    if (!set || index < 0 || index >= static_cast<int>(set->size()))
        return -1;
    // Reversed as in nodeList, so a first polygon of three distinct points yields 0, 1, 2.
    return links(reversed((*set)[static_cast<std::size_t>(index)].pts), TRELIN_POLY_POINTS, nodes);
}

int TrelIn_GetBlankCount(void)
{
    const auto* b = blanks();
    return b ? static_cast<int>(b->size()) : 0;
}

int TrelIn_GetPolygonLink_Blank(int index, int* nodes)
{
    const auto* b = blanks();
    if (!b || index < 0 || index >= static_cast<int>(b->size()))
        return -1;
    return links(orientedBlank((*b)[static_cast<std::size_t>(index)]), TRELIN_POLY_POINTS, nodes);
}

int TrelIn_GetPolygonLink_Waterline(int* nodes)
{
    if (modelMissing())
        return -1;
    const Shape* w = activeShape(kWaterLevel);
    if (!w)
        return -1;
    return links(w->pts, TRELIN_LINE_POINTS, nodes);
}

int TrelIn_GetNodeCount(void)
{
    std::vector<double> x(kMaxNodes), y(kMaxNodes);
    // Counts by building the full list into scratch arrays; without a model the answer is
    // therefore -1, not 0.
    return TrelIn_GetPolygonNodes(x.data(), y.data());
}

int TrelIn_GetNode(int index, double* x, double* y)
{
    State& st = state();
    if (!st.nodeCacheBuilt) {
        nodeList(st.nodeCache);
        // nodeList looks at the polygon set alone, so the model is tested separately here.
        if (modelMissing())
            st.nodeCache.clear();
        // Set even for an empty list, so an empty result is cached as well.
        st.nodeCacheBuilt = true;
    }
    if (index < 0 || index >= static_cast<int>(st.nodeCache.size()))
        return 0;
    if (x)
        *x = st.nodeCache[static_cast<std::size_t>(index)].x;
    if (y)
        *y = st.nodeCache[static_cast<std::size_t>(index)].y;
    return 1;
}

int TrelIn_GetLinkCount_Poly(int row)
{
    // Bad rows end here with 0, which leaves -1 to mean a polygon above the capacity.
    if (row < 0 || row >= TrelIn_GetPolygonCount())
        return 0;
    std::vector<int> tmp(TRELIN_POLY_POINTS);
    return TrelIn_GetPolygonLink(row, tmp.data());
}

int TrelIn_GetLink_Poly(int row, int col)
{
    // Without a model the count is 0, so cachedLink refuses the row before it looks at the cache.
    return cachedLink(state().polyRows, row, col, TrelIn_GetPolygonCount(), &TrelIn_GetPolygonLink);
}

int TrelIn_GetLinkCount_Blank(int row)
{
    if (row < 0 || row >= TrelIn_GetBlankCount())
        return 0;
    std::vector<int> tmp(TRELIN_POLY_POINTS);
    return TrelIn_GetPolygonLink_Blank(row, tmp.data());
}

int TrelIn_GetLink_Blank(int row, int col)
{
    return cachedLink(state().blankRows, row, col, TrelIn_GetBlankCount(), &TrelIn_GetPolygonLink_Blank);
}

int TrelIn_GetLinkCount_Waterline(void)
{
    if (modelMissing())
        return 0;
    const Shape* w = activeShape(kWaterLevel);
    return w ? static_cast<int>(w->pts.size()) : 0;
}

int TrelIn_GetLink_Waterline(int index, double* x, double* y)
{
    if (modelMissing())
        return -1;
    const Shape* w = activeShape(kWaterLevel);
    if (!w || index < 0 || index >= static_cast<int>(w->pts.size()))
        return -1;
    if (x)
        *x = w->pts[static_cast<std::size_t>(index)].x;
    if (y)
        *y = w->pts[static_cast<std::size_t>(index)].y;
    // Success is the index itself, so 0 is a valid answer here, unlike in TrelIn_GetNode, where 0
    // means failure.
    return index;
}

int TrelIn_GetTikeiLink(int* nodes)
{
    if (modelMissing())
        return -1;
    const Shape* terrain = activeShape(kTerrain);
    if (!terrain)
        return -1;
    // Below 1 covers both 0 and -1. This query may thus build the polygons itself, from the stored
    // bottom and with showMessage 0.
    if (TrelIn_GetNodeCount() < 1)
        TrelIn_CreatePolygon(state().modelBottom, 0);
    // Asked again because the build may have produced no nodes.
    if (TrelIn_GetNodeCount() < 1)
        return 0;
    return links(terrain->pts, TRELIN_LINE_POINTS, nodes);
}

} // extern "C"
