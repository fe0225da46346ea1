#pragma once
// One stored result computed again from the design alone, as the search computed it: the
// design's records taken into working data of the case's own with the search's drilling
// diameter, the case set up in the case's design record (SetUpCase), the section lines of the
// bridge library, the layout on the slope ranges with θ into the case's record (LayOutCase),
// the anchor engine's design on that record (DesignCase), the result completed again
// (CompleteCaseResult: the rows in height order, their free and total lengths, the strata, the
// fit) and both engines' case runs closed. The scaffold area is measured as the search measures
// it: from the rows in height order, the platforms toward the side the slip surface descends to
// (IsSlopeDownRight), nothing drawn.
//
// The design is only read: the computation writes the case (StoredCase) and the engines' run
// state, never a record, a result or a list of the design, so a case computed to be shown, to
// be priced or to be reported changes nothing a save would write. The case's design record
// (Case.AncInput) holds what the pattern stands for as a design record: its spacing, rows,
// inclination, vertical spacing and θ; a hand-over that adopts the pattern takes it over into
// the design's (results/handover.h). The search's per-tendon records are never added to.
//
// The hand-overs of the result list take their figures from it, whether a section screen is
// open or not; the drawing of a result (drawing::Draw_Kekka) draws what it computes.
#include "layout/casepipeline.h"
#include "layout/search.h"
#include "model/caseresults.h"

#include <QString>

#include <cstdint>
#include <vector>

class Design;

namespace layout {

// A stored result as computed again.
struct StoredCase {
    // The pipeline's working data; Case.AncInput holds the case as a design record (spacing,
    // rows, inclination, vertical spacing, θ), Case.Work the rows in height order, with their
    // free lengths, total lengths (La + lf) and slip angles, and each range's face and
    // attachment angles.
    SearchData Case;
    // The result as the pipeline completed it again (Completed false when the engine returned no
    // record for the case), and its rows in layout order.
    CaseResult Result;
    ResultRows Rows;
    bool Completed = false;
    std::vector<KekkaRecord> Results;        // the engine's records of the case
    std::vector<AncTendonResult> AncRecords; // its per-tendon records (entry 0 unused), for a caller's own fit
    int16_t ResultCount = 0;
    double Theta = 0;
    QString ThetaModeName;
    double VerticalPitch = 0; // m
    double ScaffoldArea = 0;  // m², to 0.001
};

// Computes result `index` (from 0) of the KekkaList again for the pattern of horizontal spacing
// `interval` (m, taken to 0.01), `rows` rows and inclination `inclination` (degrees, taken to
// 0.1). `steps` may replace the layout and the fit of this layer (tests draw with stand-ins);
// with a fit of its own the engine's per-tendon records of the case are fetched into
// out.AncRecords before the completion. False, with nothing computed, when the index names no
// result or the design has no anchor engine.
bool ComputeStoredCase(const Design& d, int index, float interval, int16_t rows, float inclination,
                       const CaseSteps& steps, StoredCase& out);

// The same for the pattern the master list stores at `index` (its spacing, rows and inclination),
// with this layer's layout and fit: what the hand-overs of the result list read.
bool ComputeStoredCase(const Design& d, int index, StoredCase& out);

} // namespace layout
