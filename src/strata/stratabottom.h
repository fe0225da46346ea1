#pragma once
// The elevation the stratum polygons are closed at wherever soils and drilling lengths are
// measured on them: the strata recognition (whose numbering of the layers the strata table and
// every measurement share), the search, a stored case computed again for a drawing or a
// hand-over, the single design's lengths by soil and the common terrain file's layers.
//
// It lies below the section and below every anchor that can be laid out on it: the lower of
// the lower edge the layers were recognised at (Design::Recognised) and the section's lowest
// point less the longest anchor the conditions allow. The layers keep the numbers of their
// recognition whatever this bottom is: each polygon closed at it is numbered by the layer whose
// inner point it holds (NumberPolygons). So neither the display range nor a condition moves a
// soil; where the recognition's edge already reaches below every anchor, the polygons are the
// recognition's, as they always were.
#include "model/sectionstate.h"

#include <QString>
#include <QStringList>

#include <cmath>

#include <cstdint>
#include <optional>
#include <vector>

class Design;

namespace links {
class TrelInLibrary;
}

namespace strata {

using links::TrelInLibrary;

// The parts of the bottom, for the tests and the notes.
struct StrataBottomParts {
    double ViewBottom = 0;    // the lower edge of the display range
    bool LayersHeld = false;  // the layers recorded hold for the lines (RecognisedLayersHold)
    double LayersBottom = 0;  // the edge the layers were recognised at, else the display range's
    bool HasSection = false;  // a point of the section was found
    double Lowest = 0;        // the section's lowest typed point
    double Extent = 0;        // the diagonal of the box of the section's typed points
    double Allowance = 0;     // the insertion allowance in force
    double FreeLength = 0;    // the longest free length: extent + 3 × allowance + 10 m, at least the minimum
    double BondLength = 0;    // the longest bond length the limits accept
    double Reach = 0;         // Lowest − (FreeLength + BondLength)
    double Bottom = 0;        // the lower of LayersBottom and Reach
};

// What the rounding of a free length and the body's head-side extra can add at most beyond the
// traced length: the largest rounding unit accepted (9.9 m) and the rest of 10 m.
inline constexpr double kFreeLengthSlack = 10.0;

StrataBottomParts StrataBottomOf(const Design& d);
// The same with the layers of `recognised` in place of those the design records (a recognition
// made for a design that is only read).
StrataBottomParts StrataBottomOf(const Design& d, const RecognisedLayers& recognised);

// The measuring bottom of the stratum polygons (StrataBottomOf(d).Bottom).
double StrataBottom(const Design& d);
double StrataBottom(const Design& d, const RecognisedLayers& recognised);

// How far a line's end may lie from the drawing's lower edge and still end on it: the gap the
// recognition closes at the section's sides (a line typed to the millimetre at the edge).
inline constexpr double kStrataEdgeGap = 0.001 + 1e-9;

// How far above the highest point of a polygon that holds no layer's point the layer above it is
// looked for (a millimetre: no layer of a section typed to the millimetre is thinner).
inline constexpr double kLayerProbeStep = 0.001;

// A stratum line carried on straight down, from (X, Top) to (X, Bottom).
struct StrataContinuation {
    double X = 0, Top = 0, Bottom = 0;
};

// The ground below the recognition's lower edge (StrataBottomParts::LayersBottom; for a design
// whose layers were never recognised on its lines, the display range's lower edge) is divided by
// every line as it runs, each part in the layer it continues. Where the polygons closed at that
// edge were divided by a line touching it, the layers would merge below it, so the line is
// carried on straight down to the measuring bottom from
// - an end that lies within kStrataEdgeGap of the edge (or, for such a design, of the section's
//   lowest point),
// - an end below the edge of a line that comes down across it (the line divided the layers at
//   the edge, and goes on dividing them below its end),
// - the lowest point of a dip: a run of points on or below the edge between two above it (the
//   layer under the line was seen in two parts, one each side of the dip),
// each more than the gap inside the section's sides and above the measuring bottom; an end or
// a dip's lowest point on another line or on the ground divides there already and is not
// carried. One piece a position, from the highest of its tops, left to right. A line wholly
// below the edge is taken as it runs: the ground it divides from every layer is no layer the
// engineer saw (UnseenGroundOf). The picture and the measuring polygons both take these pieces
// (strata::CreateTisouPolygon, layout::StrataShapes): so each layer is drawn on the ground it is
// measured on.
// The lines that ended or dipped at an earlier edge of RecognisedLayers::Earlier go on so below
// it as well.
std::vector<StrataContinuation> StrataContinuations(const Design& d);
std::vector<StrataContinuation> StrataContinuations(const Design& d, const RecognisedLayers& recognised);

// Of `candidates` (latest first), the edges at which a line of `d` ends or dips that carries on
// below them where no line ending at `bottom` does: what a recognition at `bottom` keeps as
// RecognisedLayers::Earlier.
std::vector<double> EarlierEdges(const Design& d, double bottom, const std::vector<double>& candidates);

// The layers of the section by their inner points (entry i: layer i + 1), as they were last
// recognised (Design::Recognised): the points recorded, or, after an open, those of the
// polygons closed at the recognition's edge, built here once in a bracket of its own (so never
// inside another) and kept with the design. Empty when that building makes none. None when the layers were never
// recognised on the design's lines as they are (a design made by a caller of its own): the
// measuring polygons are then numbered in their own order.
std::optional<std::vector<ZahyouPoint>> LayerPoints(const Design& d);

// The inner points of the polygons of the section closed at `bottom`, in their order (a
// building in a bracket of its own); empty when the library is missing or builds none. A
// polygon without an inner point gives a point that is no number.
// `carried` (StrataContinuations) divides the layers where it reaches above `bottom`.
std::vector<ZahyouPoint> LayerPointsAt(const Design& d, double bottom, const std::vector<StrataContinuation>& carried = {});

// Records the layers anew: the section closed at `bottom` (the view's lower edge when the
// engineer changed the lines or asked for the recognition), its polygons' inner points in their
// order, with the print of the lines (the soils kept by key stay, with the keys of the new layers);
// with `inner` given, those points (of a building the
// caller made at `bottom`) instead of a building of its own.
void RecordLayers(Design& d, double bottom, const std::vector<ZahyouPoint>* inner = nullptr);
// The recognition RecordLayers records, made without writing the design.
// `earlier` the edges of the recognitions before (latest first): those where lines still end or
// dip are kept (EarlierEdges) and carried on below as at the new edge.
RecognisedLayers RecognitionAt(const Design& d, double bottom, const std::vector<ZahyouPoint>* inner = nullptr,
                               const std::vector<double>& earlier = {});
// The inner points found again after an open are kept with the design (not saved).
void FindLayerPoints(Design& d);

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
};
// The polygons of the library's last building (entry j for polygon j of `layerOf`, numbered by
// NumberPolygons with its `primary`), each as above; `edge` is the recognition's lower edge
// (StrataBottomParts::LayersBottom). Every entry seen when the layers were never recognised.
std::vector<UnseenPolygon> UnseenPolygonsOf(TrelInLibrary& lib, const std::vector<int16_t>& layerOf,
                                            const std::vector<int>* primary, double edge);

// The section line (3 … 22) ground `g` lies under, 0 for the ground line or none: the line along
// the edge that bounds it from above at its highest point. Where two lines meet at that point,
// the one the ground lies under, not the lower-numbered.
int LineUnder(const Design& d, const UnseenPolygon& g);

// The distance of p from the segment a–b (from a alone when a and b coincide).
double SegmentDistance(const ZahyouPoint& p, const ZahyouPoint& a, const ZahyouPoint& b);

// Ground of no recognised layer that anchors of a search drill, with the patterns whose anchors
// drill it (by the order of the results, 0-based, and as the engineer reads them).
struct UnseenDrilled {
    UnseenPolygon Ground;
    std::vector<int> Results;
    QStringList Patterns;
};

// The section's ground line and its strata lines of two points or more into the library, as every
// building of the layers takes them (LayerLines: the strata lines' ends reaching the lines they
// were typed onto).
void AddSectionLines(TrelInLibrary& lib, const Design& d);

// The inner point of each of the first `count` polygons of the library's last building; a point
// that is no number (NaN) for a polygon without one, which holds no layer's point.
std::vector<ZahyouPoint> PolygonInnerPoints(TrelInLibrary& lib, int count);

// The measuring polygons numbered by the layers: entry j is the layer (0-based) of polygon j of
// the library's last building (`count` polygons), -1 for none. A polygon takes the layer whose
// inner point it holds (the first layer, should it hold two); a polygon that holds none (a lens
// or a line wholly below the recognition's edge, which the engineer never saw as a layer) takes
// the layer of the polygon just above its highest point, and none when nothing lies above it.
// `primary` (when given) receives, for each layer, the polygon that holds its inner point, -1
// for none. Without `points` every polygon keeps its own number.
std::vector<int16_t> NumberPolygons(TrelInLibrary& lib, int count, const std::vector<ZahyouPoint>* points,
                                    std::vector<int>* primary = nullptr);

} // namespace strata
