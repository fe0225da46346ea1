#pragma once
// The case pipeline: the one way a case (a, m, α) is computed, by the search for every
// pattern and by the drawing of a stored result for the one it draws. A redraw is the same
// pipeline run again on the stored case, so it cannot come to other numbers than the search.
//
//   SetUpCase     the case into the design record and the working data
//   LayOutCase    error code 0, the rows laid out on the slope ranges, θ into the design record
//   DesignCase    the anchor engine designs every registered tendon specification
//   StrataBracket one init/exit bracket of the bridge library with the stratum polygons
//   CompleteCaseResult (layout/completion.h) per engine record: status, fit, free lengths,
//                 strata, height order, totals, scaffold area, exchange item
//   EndCaseRuns   both engines close their case run
#include "layout/completion.h"
#include "layout/search.h"
#include "links/trelinlibrary.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Design;

namespace layout {

// The steps a caller may replace: the drawing of a case lays its rows out with the screen's
// row labels; empty steps run the layout and the fitting of this layer.
struct CaseSteps {
    std::function<void(Design&, CaseWork&)> layout;
    FitStep fit;
};

// A case as the pipeline ran it.
struct CaseRun {
    int16_t Status = 0;     // s: what the layout and the engine left for the case
    double Theta = 0;       // θ of the case (two decimals)
    QString ThetaModeText;  // name of the mode that gave θ
    std::vector<KekkaRecord> Results; // the engine's records of the case
    CaseContext Context;    // what every completion of the case reads
};

// Puts the case into the design record (mode byte 0, spacing, rows, inclination start and
// end, inclination pitch 1.0, vertical spacing) and into the working data (CurA, CurRows,
// CurAlpha).
void SetUpCase(Design& d, CaseWork& w, double a, int16_t rows, double alpha);

// The layout of the set-up case: the engine's error code 0, the working data and the fit
// data of a new case, the rows laid out (by `steps.layout`, else Layout_Norimen on the
// section lines of `sd`), s from the error code, θ of the case into the design record.
void LayOutCase(Design& d, SearchData& sd, const CaseSteps& steps, CaseRun& run);

// The engine run of the laid-out case (Calc_CaseResults; `collectAncRecords` false keeps its
// per-tendon records from the program's collection), s from the engine's error code, and
// the context of the completions: reaction-body type, head offset, rounding unit in force,
// vertical spacing; the layout's free lengths kept as the base free lengths.
void DesignCase(Design& d, SearchData& sd, bool collectAncRecords, CaseRun& run);

// The ground line and the strata lines of the section as the bridge library takes them,
// gathered once per search (or drawn case).
struct StrataShapes {
    std::vector<double> groundX, groundY;
    std::vector<std::vector<double>> lineX, lineY;

    explicit StrataShapes(const Design& d);
    // Inside the caller's bracket: the stratum polygons down to `bottom`. False when the
    // library builds none.
    bool build(links::TrelInLibrary& lib, double bottom) const;
};

// The stratum polygons of the section inside one init/exit bracket of the bridge library,
// for the anchor lines of one case. polygons() is null when there is no library or it built
// no polygon.
class StrataBracket {
public:
    StrataBracket(const StrataShapes& shapes, links::TrelInLibrary* lib, double bottom);
    StrataBracket(const StrataBracket&) = delete;
    StrataBracket& operator=(const StrataBracket&) = delete;
    links::TrelInLibrary* polygons() const { return polygons_; }

private:
    std::optional<links::TrelInSession> session_;
    links::TrelInLibrary* polygons_ = nullptr;
};

// The end of a search or of a drawn case: the reaction-body engine's case run closed with
// the engine's type number of the design record's type, then the anchor engine's.
void EndCaseRuns(Design& d);

} // namespace layout
