#pragma once
// The strata lines carried on straight down below the edge the layers were recognised at, and
// how every building of the layers puts them into the bridge library.
#include "model/sectionstate.h"
#include "strata/stratabottom.h"

#include <vector>

class Design;

namespace links {
class TrelInLibrary;
}

namespace strata {

using links::TrelInLibrary;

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

// The pieces `carried` into the library (inside the caller's bracket) for a building closed at
// `bottom`: each from its top straight down to `bottom`, those whose top lies more than
// kStrataEdgeGap above it (a piece that ends on the building's own edge divides nothing there).
// Every building of the layers adds them so.
void AddContinued(TrelInLibrary& lib, const std::vector<StrataContinuation>& carried, double bottom);

} // namespace strata
