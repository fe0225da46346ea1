#pragma once
// The layers a common terrain file gives its reader. A reader takes the file's ground line and
// strata lines as they are, closes them at the file's lower edge (the lower Y of its display
// range), numbers the polygons in the library's order and gives layer k the soil named by the
// k-th polygon feature. The file holds the engineer's lines as the layers are built of them (an
// end typed within a millimetre of another line written on it: LayerLines), so its polygon
// features are those polygons, in that order, each with the soil of the ground it holds in the section's
// layers as they are measured (below the recognition's edge each line goes on dividing its
// layers, which the lines as typed do not say).
#include "links/tikeixml.h"

#include <QString>

#include <optional>
#include <vector>

class Design;

namespace strata {

// The polygon features of the file and the edge they are closed at:
// - at the display range's lower edge when there every polygon holds the ground of one soil,
//   every layer with a soil has ground above it, no polygon is ground of no layer (below the
//   recognition's edge) while every layer has a soil (read back, it would be a layer without a
//   soil that stops the automatic design), and there are no more polygons than a reader keeps
//   (ConectXML::kTikeiReaderLayers);
// - else at the edge the layers were recognised at, when that edge gives them, with the
//   question to ask before writing (`question`, `lowerEdge` set);
// - else, where only the number of polygons is too many (at the view's edge, else at the
//   recognition's), the lines as typed and the features of the polygons a reader keeps, with
//   the question that names the polygons left and the neighbouring layers of one soil whose
//   line can go;
// - else nothing: `refusal` says why and what to do. So is a line of more points than a
//   reader takes, and layers the library could not build.
ConectXML::TikeiWriteInput PlanTikeiLayers(const Design& d);

// A point inside a closed outline: on the horizontal through the middle of the widest gap
// between its vertices' heights, the middle of the widest stretch inside it (even-odd rule).
// None for an outline without area.
std::optional<ZahyouPoint> PointInsideOutline(const std::vector<ZahyouPoint>& ring);

// One polygon of the file as its reader numbers it: its outline, and the section's layers whose
// ground it holds (by area, largest first), each with its soil code and fill colour.
struct TikeiHeldLayer {
    int Layer = -1; // 0-based
    int16_t Soil = 0;
    int32_t Color = 0;
};
struct TikeiReaderLayer {
    std::vector<ZahyouPoint> Outline;
    std::vector<TikeiHeldLayer> Layers;
};
// The polygons of the section's lines closed at `edge` (as every building of the layers takes
// the lines, LayerLines: each strata line's ends reaching the line they were typed onto, as the
// file writes them), in the library's order, each
// with the layers (as the section measures them closed at `edge`) whose ground it holds.
// `every` (when given) receives every layer of the section with its soil and colour, also one
// whose ground lies wholly below `edge`. `failed` (when given) is set when the section's layers
// could not be built (no library, or a building of the layers it could not make): the polygons
// are then unknown, never none.
std::vector<TikeiReaderLayer> TikeiReaderLayers(const Design& d, double edge,
                                                std::vector<TikeiHeldLayer>* every = nullptr, bool* failed = nullptr);

} // namespace strata
