#pragma once
// The case pipeline: the one way a case (a, m, α) is computed, by the search for every
// pattern and by the computation of a stored result (layout/storedcase.h) for a hand-over or a
// drawing. A redraw is the same pipeline run again on the stored case, so it cannot come to
// other numbers than the search.
//
// The pipeline reads the design and never writes it: the design records a case is computed
// with are the working data's own (TakeDesignRecords), and everything a case sets up, lays out
// and designs goes there. Only the search itself writes the design (its results and the
// per-tendon records it collects).
//
//   TakeDesignRecords  the design's records copied into the working data, once per run
//   SetUpCase     the case into the working data's design record and its case fields
//   LayOutCase    error code 0, the rows laid out on the slope ranges, θ into the case's record
//   DesignCase    the anchor engine designs every registered tendon specification
//   StrataBracket one init/exit bracket of the bridge library with the stratum polygons
//   CompleteCaseResult (layout/completion.h) per engine record: status, fit, free lengths,
//                 strata, height order, totals, scaffold area, exchange item
//   EndCaseRuns   both engines close their case run
#include "layout/completion.h"
#include "layout/search.h"
#include "links/trelinlibrary.h"
#include "strata/groundmap.h"
#include "strata/unseenground.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Design;

namespace layout {

// The steps a caller may replace (tests draw with stand-ins of the layout and the fit); empty
// steps run the layout and the fitting of this layer.
struct CaseSteps {
    std::function<void(const Design&, CaseWork&)> layout;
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

// The design records of a run of the pipeline, into the working data: the slope-anchor design
// record, the engine's check arguments and check settings, and (into the fit data) the two
// reaction-body records. `searchDrilling` also gives the copy the drilling diameter the search
// designs with: the layout conditions' (their copy in the design record), as every case of a
// search and every stored case computed again is designed.
void TakeDesignRecords(const Design& d, SearchData& sd, bool searchDrilling);

// Puts the case into the working data's design record (mode byte 0, spacing, rows, inclination
// start and end, inclination pitch 1.0, vertical spacing) and into its case fields (CurA,
// CurRows, CurAlpha).
void SetUpCase(const Design& d, SearchData& sd, double a, int16_t rows, double alpha);

// The layout of the set-up case: the engine's error code 0, the working data and the fit
// data of a new case, the rows laid out (by `steps.layout`, else Layout_Norimen on the
// section lines of `sd`), s from the error code, θ of the case into the working data's
// design record.
void LayOutCase(const Design& d, SearchData& sd, const CaseSteps& steps, CaseRun& run);

// The engine run of the laid-out case on the working data's design record (Calc_CaseResults),
// s from the engine's error code, and the context of the completions: reaction-body type, head
// offset, rounding unit in force, vertical spacing; the layout's free lengths kept as the base
// free lengths. The engine keeps the per-tendon records of the run; the search collects them
// (AddAncRecords), nothing else does.
void DesignCase(const Design& d, SearchData& sd, CaseRun& run);

// The ground map of the section's last recognition (strata::GroundMapOf: the lines as the bridge
// library takes them, the pieces that carry them down below the recognition's edge, the layers'
// inner points by which the polygons are numbered), the same object for every case of a search
// and for every reader of that recognition.
struct StrataShapes {
    std::shared_ptr<const strata::GroundMap> map;

    explicit StrataShapes(const Design& d);
    // Inside the caller's bracket: the map's stratum polygons down to `bottom` (strata::StrataBottom,
    // which the pieces reach) held by the library for the anchor lines' crossings
    // (strata::GroundMap::HoldIn). Their count; -1 when the library builds none.
    int build(links::TrelInLibrary& lib, double bottom) const;

    // The layer of each polygon of a building at `bottom` (strata::NumberPolygons), found at
    // the first bracket and kept for every later one at the same bottom: the same lines give the
    // same polygons in the same order, so a search numbers them once, not in every case.
    const std::vector<int16_t>& numbering(links::TrelInLibrary& lib, int count, double bottom) const;
    // Of each polygon of that building, the ground no recognised layer holds
    // (strata::UnseenPolygonsOf), found and kept with the numbering.
    const std::vector<strata::UnseenPolygon>& unseen(links::TrelInLibrary& lib, int count, double bottom) const;

private:
    struct Numbered {
        double bottom = 0;
        int count = 0;
        std::vector<int16_t> layers;
        std::vector<strata::UnseenPolygon> unseen;
    };
    const Numbered& numbered(links::TrelInLibrary& lib, int count, double bottom) const;
    mutable std::optional<Numbered> numbered_;
};

// The stratum polygons of the section inside one init/exit bracket of the bridge library,
// for the anchor lines of one case: the ground map's, built by it beforehand and held by the
// library for the crossings only it answers (strata::GroundMap::HoldIn), numbered by the map. polygons() is null when there is no library or it built
// no polygon.
class StrataBracket {
public:
    StrataBracket(const StrataShapes& shapes, links::TrelInLibrary* lib, double bottom);
    StrataBracket(const StrataBracket&) = delete;
    StrataBracket& operator=(const StrataBracket&) = delete;
    links::TrelInLibrary* polygons() const { return polygons_; }
    // The layer of each polygon (strata::NumberPolygons), for SectionLines::LayerOfPolygon.
    const std::vector<int16_t>& layers() const { return layers_; }
    // The ground no recognised layer holds, by polygon (StrataShapes::unseen).
    const std::vector<strata::UnseenPolygon>& unseen() const { return unseen_; }

private:
    std::vector<int16_t> layers_;
    std::vector<strata::UnseenPolygon> unseen_;
    std::optional<links::TrelInSession> session_;
    links::TrelInLibrary* polygons_ = nullptr;
};

// The end of a search or of a computed case: the reaction-body engine's case run closed with
// the engine's type number of the design record's type, then the anchor engine's.
void EndCaseRuns(const Design& d);

} // namespace layout
