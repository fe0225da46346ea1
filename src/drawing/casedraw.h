#pragma once
// Drawing one computed case (Draw_Kekka): the pattern is computed again as the search computed
// it (layout::ComputeStoredCase: layout, anchor engine, completion of the result with its fit,
// free lengths, strata, height order and scaffold area) on working data of the drawing's own
// (the DrawnCase), and the drawing draws from that: its rows (free length, bond body, the body
// under every head), the section form's boxes and grids, the bodies along the ranges and the
// scaffold, and in a CAD export the dimensions, row numbers, inclination mark and the anchor's
// leader are queued. The drawn case stays readable in the DrawnCase afterwards (the screen's
// brief report reads it).
//
// The drawing only shows the case: it reads a const Design and writes the computed case, the
// canvas and the section form, so that a write into the design is a compile error here and in
// every hook, and a hand-over or a report reads the same figures whatever a screen shows. The
// objects the design shares are const through it too (model/constshared.h), and the hooks are
// DisplayHooks (model/displayhook.h): functions without captures, bound to nothing through
// which the design can be written; the section view drawn under the case reads the design as a
// const one.
//
// The parts that belong to the section form and to the layout search come in as hooks.
#include "drawing/casefit.h"
#include "drawing/caseform.h"
#include "drawing/drawprims.h"
#include "layout/casework.h"
#include "layout/search.h"
#include "layout/storedcase.h"
#include "model/caseresults.h"
#include "model/displayhook.h"

#include <QString>

#include <utility>
#include <vector>

class Design;

namespace sectionview {
class SectionView;
}

namespace drawing {

// What Draw_Kekka reads of its caller and of the subsystems beside it.
struct CaseDrawHooks {
    // The section form's strata recognition on the surface (it clears the surface and draws
    // the section; a missing ground line is reported by the form).
    DisplayHook<void(draw::DrawSurface&)> recogniseStrata;
    // The section view the case is drawn over (the section form's strata, slip surface,
    // anchorage ground and ranges): redrawn whole (`ALL_Redraw(0)`) before the case; none: the
    // section is not drawn.
    sectionview::SectionView* section = nullptr;
    // A stand-in of the layout of the case's rows, for tests that draw without the bridge
    // library; empty (as the program leaves it): the search's layout on the section lines of the
    // drawing, the one layout step of every case.
    DisplayHook<void(const Design&, layout::CaseWork&)> layoutCase;
    // Labels the rows of the computed case on the surface in the canvas's view (the section
    // screen's row numbers); empty: no labels.
    DisplayHook<void(draw::DrawSurface&, const DrawViewRecord&, const layout::CaseWork&)> labelRows;
    // The fitting of the case's bodies; empty: the search's fitting on the drawing's own data.
    DisplayHook<int16_t(const Design&, const CaseFitInput&, const KekkaRecord&, CaseBodies&)> fitBodies;
    // True: the values of the section form (bond-length box, vertical-spacing box and grids)
    // are left in the drawn case (DrawnCase::Form) for the caller to show; the hooks hold no
    // path to the form.
    bool fillForm = false;
    // The section form's scaffold check box ("足場を描画").
    bool drawScaffold = false;
};

// The arguments of one drawing.
struct CaseDrawArgs {
    int index = 0;        // result index in KekkaList (from 0)
    float interval = 0;   // horizontal spacing a of the pattern, m
    int16_t rows = 0;     // number of rows
    float inclination = 0; // inclination alpha, degrees
    bool noGrids = false;  // true leaves the section form's grids alone
};

// The drawn case, readable after the drawing: the case as computed again (layout::StoredCase:
// Case.Work holds the rows in the height order of the drawing) and what only the drawing keeps.
struct DrawnCase : layout::StoredCase {
    layout::RowArray<double> HeadOffsets{}; // J of each row, in the same order
    CaseBodies Bodies;
    int16_t RowsDrawn = 0;                     // HaichiDanCount
    CaseFormValues Form;                       // the section form's values (CaseDrawHooks::fillForm)
};

// Colour of the bond-length box for a result: red (kGridRed) when its bond length fails the
// check of the engine's anchor class (class 6: la above the class-6 limit; class 7: the
// engine's check flag set; any other class: La not above 0 or above the La limit), else black.
int32_t BondLengthColor(const KekkaRecord& r, const AncLimits& limits);

// Draws pattern `args.index` of the KekkaList of `d` (the design the canvas draws), computed
// again by layout::ComputeStoredCase into `drawn`. False (and nothing drawn) when the index
// names no result, the design has no anchor engine or the canvas draws another design.
bool Draw_Kekka(const Design& d, CaseCanvas& c, const CaseDrawArgs& args, const CaseDrawHooks& hooks,
                DrawnCase& drawn);

// The anchors of a drawn case, each from its head to the end of its bond body, as the drawing
// placed them; none when the case was not completed.
std::vector<std::pair<PointXY, PointXY>> AnchorLinesOf(const DrawnCase& drawn);

} // namespace drawing
