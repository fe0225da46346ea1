// Imports through the bridge library.
#include "links/bridgeimport.h"

#include <algorithm>
#include <array>

namespace links {

namespace {

constexpr int kKindTerrain = 0;
constexpr int kKindStratum = 1;
constexpr int kKindSlide = 3;
constexpr int kKindPolygon = 6;

// One shape into a line; a refused shape that exists counts as oversize.
ImportedLine readLine(BridgeApi& bridge, int kind, int index, bool withStyles)
{
    std::array<double, kBridgeLineCapacity> x{};
    std::array<double, kBridgeLineCapacity> y{};
    std::array<int, kBridgeLineCapacity> style{};
    ImportedLine line;
    const int n = bridge.getCoordinats(kind, index, x.data(), y.data(), withStyles ? style.data() : nullptr);
    if (n < 0 || n > kBridgeLineCapacity) {
        // The library answers -1 both for a missing shape and for one too large for the buffers,
        // so the shape count tells them apart. With 3 stratum lines, -1 for index 1 becomes
        // kBridgeOversize (402), while -1 for index 3 stays -1.
        line.count = (n > kBridgeLineCapacity || index < bridge.getShapeCount(kind)) ? kBridgeOversize : -1;
        return line;
    }
    line.count = n;
    for (int i = 0; i < n; ++i) {
        line.points.push_back({x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]});
        if (withStyles)
            line.styles.push_back(style[static_cast<size_t>(i)]);
    }
    return line;
}

void readStrata(BridgeApi& bridge, BridgeImport& out)
{
    const int n = std::min(bridge.getShapeCount(kKindStratum), kBridgeMaxStrataLines);
    out.tisou.clear();
    // A refused line still takes its place, so an index in tisou is the library's own stratum
    // index. A count of zero or below leaves the list empty.
    for (int i = 0; i < n; ++i)
        out.tisou.push_back(readLine(bridge, kKindStratum, i, false));
}

// Closes the library's bracket on every way out.
struct Bracket {
    explicit Bracket(BridgeApi& b) : bridge(b) { bridge.init(); }
    ~Bracket() { bridge.exit(); }
    BridgeApi& bridge;
};

} // namespace

int16_t ReadCadData(BridgeApi& bridge, BridgeImport& out)
{
    Bracket bracket(bridge);
    if (bridge.openCadFile(QString(), -1, -1, 0, -1, -1, -1, 0, -1) == 0)
        return 0;
    // Read into a local first: after a cancel `out` keeps its old contents, and on success it is
    // replaced whole, so no polygons or case of an earlier import linger in it.
    BridgeImport read;
    read.tikei = readLine(bridge, kKindTerrain, 0, false);
    readStrata(bridge, read);
    read.suberi = readLine(bridge, kKindSlide, 0, true);
    out = std::move(read);
    return -1;
}

int16_t ReadTrelFile(BridgeApi& bridge, BridgeImport& out)
{
    Bracket bracket(bridge);
    const int answer = bridge.openSelect();
    if (answer == 0)
        return 0;
    BridgeImport read;
    read.tikei = readLine(bridge, kKindTerrain, 0, false);
    read.suberi = readLine(bridge, kKindSlide, 0, true);
    readStrata(bridge, read);
    // The full count is kept even when fewer polygons are read: 60 polygons give a polyCount of 60
    // and 51 entries in polys.
    read.polyCount = bridge.getShapeCount(kKindPolygon);
    // The section takes at most 20 layers and refuses more; the first 51 are read all the same.
    for (int i = 0; i < std::min(read.polyCount, kBridgeMaxPolygons); ++i) {
        // getTisoProperty leaves its argument unchanged when it finds nothing, so a reused object
        // would pass on the previous polygon's names and colour.
        ImportedPolygon p; // a fresh property for every polygon
        bridge.getTisoProperty(i, p.property);
        double x = 0, y = 0;
        // hasInner tells a real point at (0, 0) from no point.
        if (bridge.getPolyInner(i, x, y) != 0) {
            p.hasInner = true;
            p.innerX = x;
            p.innerY = y;
        }
        read.polys.push_back(std::move(p));
    }
    read.hasCase = bridge.getCasePac(read.caseRange);
    out = std::move(read);
    return static_cast<int16_t>(answer == 0 ? 0 : -1);
}

} // namespace links
