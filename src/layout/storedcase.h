#pragma once
// One stored result computed again from the design alone, as the search computed it: the case
// into the design record (SetUpCase), the section lines of the bridge library, the layout on the
// slope ranges with θ into the design record (LayOutCase), the anchor engine's design without
// collecting per-tendon records (DesignCase), the result completed again (CompleteCaseResult:
// the rows in height order, their free and total lengths, the strata, the fit) and both engines'
// case runs closed. The scaffold area is measured as the search measures it: from the rows in
// height order, the platforms toward the side the slip surface descends to (IsSlopeDownRight),
// nothing drawn.
//
// What it leaves in the design is what a chosen result stands for: the design record holds the
// pattern's spacing, rows, inclination, vertical spacing and θ (the single design and the
// engine's report take them over), and the stored result keeps θ, the scaffold area and its
// rows' free lengths as the search stored them. The per-tendon records of the search and the
// switch of their collection (byte 0 of GaisanFlags) are left as they were on every path, an
// engine failure included.
//
// The hand-overs of the result list take their figures from it, whether a section screen is open
// or not. The drawing of a result (drawing::Draw_Kekka) draws what ComputeCaseToShow computes:
// the same computation, with the design put back as it was, so that showing a case changes no
// figure of the design.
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
    // The pipeline's working data; Case.Work holds the rows in height order, with their free
    // lengths, total lengths (La + lf) and slip angles, and each range's face and attachment
    // angles.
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
// 0.1). `steps` may replace the layout and the fit of this layer (the drawing lays its rows out
// with the screen's labels; tests put stand-ins in); with a fit of its own the engine's
// per-tendon records of the case are fetched into out.AncRecords before the completion. False,
// with nothing changed, when the index names no result or the design has no anchor engine.
bool ComputeStoredCase(Design& d, int index, float interval, int16_t rows, float inclination, const CaseSteps& steps,
                       StoredCase& out);

// The same for the pattern the master list stores at `index` (its spacing, rows and inclination),
// with this layer's layout and fit: what the hand-overs of the result list read.
bool ComputeStoredCase(Design& d, int index, StoredCase& out);

// The same computation for a case that is only shown: afterwards the design is as it was before
// (the design record, the engine's check arguments and check values, and the stored result's
// record and row free lengths are put back, whichever way the computation ends); `out` holds the
// case as computed.
bool ComputeCaseToShow(Design& d, int index, float interval, int16_t rows, float inclination, const CaseSteps& steps,
                       StoredCase& out);

} // namespace layout
