#pragma once
// Completion of one result of a case: for each record the anchor engine returned, the status
// is settled (bond-length checks, reaction-body fit), every row's head extra length and
// rounded free length worked out, each anchor line measured through the strata, the rows
// sorted by head height, the lengths totalled and the exchange item for the stability
// program added.
#include "layout/search.h"

#include "model/caseresults.h"

#include <QString>

#include <cstdint>
#include <functional>

class Design;
class KekkaRecord;

namespace links {
class TrelInLibrary;
}

namespace layout {

// What the case run hands to each completion.
struct CaseContext {
    int16_t CaseStatus = 0;   // s: the status the layout and the engine left for the case
    double Theta = 0;         // θ of the case
    int16_t HanType = 0;      // the reaction-body engine's type number (HanCalc::HanType)
    double HeadOffset = 0;    // head offset of the back-fill (m)
    float RoundUnit = 0;      // free-length rounding unit in force (m)
    double VerticalPitch = 0; // vertical spacing of the case (m)
};

// The fitting of a case's reaction bodies for one result: the groups go to `sd.Fit`, the row
// sizes to `sd.Work.RowPositions`; returns a FitResult code. The drawing of a case may put
// its own in; empty: Fit_Hanryokutai on the working data (FitResult::Fitted without a
// reaction-body engine).
using FitStep = std::function<int16_t(const Design&, SearchData&, double verticalPitch, const KekkaRecord&)>;

// The head extra length of the back-fill under the reaction body (m): the given head offset,
// else the back-fill thickness, when both the back-fill and its head offset are on; else 0.
double GetHeadOffset(const Design& d);

// Rounds x up to a multiple of `unit` in whole millimetres (a value already on a multiple
// stays); a unit of 0 leaves x as it is.
double RoundUpFreeLength(double x, double unit);

// The rounded free length of a row before the minimum: head extra e plus the layout's free
// length rounded up to the unit; a unit of 0 keeps the layout's free length as it is (the
// head extra is not added).
double RowFreeLength(double headExtra, double baseFreeLength, double unit);

// The colour rule of La on the section form: red when the class check of the bond-length
// checks fails (la over the class 6 limit, the engine's flag for class 7), and for the other
// classes when La is over its limit or not above 0.
bool BondLengthRed(const KekkaRecord& r, const AncLimits& limits);

// True for the reaction-body types whose bodies are sized per row (the frames and the
// continuous plate), by the engine's type number.
bool BodiesPerRow(int16_t engineType);

// Completes engine record `q` of the current case into `out` (the result record, its cost
// record, its side tables and its exchange item), inside the case's bracket of the bridge
// library `lib` whose stratum polygons are built (null when the bridge holds none: the
// strata lengths and the head extra lengths of the result then stay 0). `rows` receives the
// laid-out rows of the result (rows.ResultIndex is left to the caller). The working data
// keeps the rows of the result in height order. The design is only read. Returns the status of
// the result.
int16_t CompleteCaseResult(const Design& d, SearchData& sd, links::TrelInLibrary* lib, const KekkaRecord& record,
                           int16_t q, const CaseContext& ctx, CaseResult& out, ResultRows& rows,
                           const FitStep& fit = {});

// The same, appended to the design's results as result KekkaCount (rows.ResultIndex set).
int16_t CompleteResult(Design& d, SearchData& sd, links::TrelInLibrary* lib, const KekkaRecord& record, int16_t q,
                       const CaseContext& ctx, ResultRows& rows);

} // namespace layout
