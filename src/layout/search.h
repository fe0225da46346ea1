#pragma once
// The automatic design search, headless: walks every pattern of horizontal spacing a,
// number of rows m and inclination α, lays the rows of each case out on the slope ranges,
// traces every anchor line, has the anchor engine design every registered tendon
// specification of the case, completes one result per engine record and leaves the result
// lists, their master copy and the side tables in the design.
//
// Whoever shows the search (the section form, the movie, a test) follows it through a
// SearchObserver: one call per completed result with its laid-out rows, one yield per case,
// and the stop request read between cases.
#include "layout/casework.h"
#include "layout/fitting.h"

#include "model/caseresults.h"
#include "model/design.h"
#include "records/checkset.h"
#include "records/designrecords.h"
#include "records/kekkarecord.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class Design;

namespace layout {

// The working data of the case pipeline (layout/casepipeline.h), owned by whoever runs it: the
// search has one for its run, the computation of a stored case one of its own. The results the
// search completes go to the design's results (model/caseresults.h).
struct SearchData {
    // The design records the case is computed with (TakeDesignRecords of casepipeline.h): the
    // design's, copied when a run starts, then written by the case's set-up, its θ and the
    // anchor engine's design, so that computing a case never writes the design's own. After a
    // computation AncInput holds the case as a design record: spacing, rows, inclination,
    // vertical spacing and θ. The reaction-body records the fits hand their engine are the fit
    // data's (Fit.HanInput, Fit.HanAuxInput).
    AncDesignRecord AncInput;
    CheckArgPair AncCheckArgs;
    Ostrel16::CheckSet AncChecks;
    CaseWork Work;
    // The reaction-body groups of the case (Fit.HanGroups) and the engine's per-tendon
    // records the fitting reads.
    FitWork Fit;
    SectionLines Lines;
    // The result being completed, before it is appended.
    CaseResult Scratch;
    // The rows of Scratch's strata lengths that may hold values (the rows of the result
    // completed last): a result clears those instead of the whole table.
    int ScratchStrataRows = kRowSlots;
};

// One anchor row of a completed result, as drawn: the head H on the ground, the outer end
// O = H − e·d (e the head extra length), the end of the free length F = O + lf·d and the tip
// T = H + (La + lf − e)·d, d the anchor direction.
struct AnchorRowLine {
    PointXY Head;
    PointXY Outer;
    PointXY FreeEnd;
    PointXY Tip;
    double FreeLength = 0; // rounded free length lf, m
    double HeadExtra = 0;  // head extra length e, m
    double BondLength = 0; // La, m
    double FaceAngle = 0;  // face angle of the row, degrees
    int16_t Slot = 0;      // slope-range slot
    int16_t MinFree = 0;   // 1 when lf was raised to the minimum free length
    double SectionHeight = 0; // section of the reaction body under the head, m
    double SectionWidth = 0;
};

// The laid-out rows of one completed result, in layout order, with its status.
struct ResultRows {
    int ResultIndex = 0;
    int16_t Status = 0;
    int16_t PlacementFlag = 0; // -1 the reaction bodies were fitted
    int16_t RowCount = 0;
    // The section form shows La in red: its class check failed (la over the class 6 limit,
    // the engine's flag for class 7, else La over its limit or not above 0).
    bool BondLengthRed = false;
    // Rows whose line the bridge library would not measure through the strata (no
    // polygons, or more crossings than its buffer of 51 points holds); their strata
    // lengths stay 0.
    int16_t StrataRefused = 0;
    // The stratum polygons of ground no recognised layer holds that a row drills between its
    // head and the end of its bond length (SectionLines::UnseenPolygons), each once.
    std::vector<int> UnseenDrilled;
    // The stop for that ground, as CompleteCaseResult decides it for the search, a stored case
    // and the single design alike: some row drills it, so the lengths by soil are unknown and
    // nothing of the pattern is priced. A pattern that was to be priced is then the search's own
    // "計算不能" with its tendon's name (StoppedForUnseenGround); one whose status already leaves
    // it unpriced keeps that status.
    bool UnseenStopped = false;
    RowArray<AnchorRowLine> Rows{};
    // The height order of the rows: the head points highest first, and the layout row of
    // every sorted row.
    RowArray<PointXY> SortedHeads{};
    RowArray<int16_t> SortedOrder{};
};

// What the caller of the search sees while it runs. Every call has an empty default.
class SearchObserver {
public:
    virtual ~SearchObserver() = default;
    // A result was completed ("case drawn"): its index in KekkaList and its rows. The movie
    // takes one frame here.
    virtual void caseDrawn(const Design& d, const SearchData& data, const ResultRows& rows)
    {
        (void)d, (void)data, (void)rows;
    }
    // Once per case, after its results: the caller processes its pending events here.
    virtual void yield() {}
    // Read after each case: true ends the search after the case in progress.
    virtual bool stopRequested() { return false; }
};

// How a search ended.
struct SearchOutcome {
    int64_t PatternCount = 0; // results GetCaseCount announced
    int CasesRun = 0;         // cases (a, m, α) run
    bool Stopped = false;     // ended by a stop request
    QString Error;            // why the search could not run (empty when it ran)
    // Ground of no recognised layer that anchors of the search drill, with the results it
    // stopped, in the order met (UnseenDrilledMessage tells the engineer).
    std::vector<strata::UnseenDrilled> UnseenDrilled;
};

// Calc_AllCases: the search over the three search ranges of the design's conditions. Returns
// at once (with nothing changed) when a pitch is not positive or the pattern count is 0.
SearchOutcome Calc_AllCases(Design& d, SearchObserver& observer);
SearchOutcome Calc_AllCases(Design& d);
// The same on the caller's working data, which keeps the last case afterwards.
SearchOutcome Calc_AllCases(Design& d, SearchObserver& observer, SearchData& data);

// Calc_CaseResults: the anchor engine designs every registered tendon specification for the
// case written into the working data's design record; `results` is sized by the records the
// engine returns. The engine keeps the per-tendon records of the run (the search collects them).
void Calc_CaseResults(const Design& d, SearchData& sd, std::vector<KekkaRecord>& results);

} // namespace layout
