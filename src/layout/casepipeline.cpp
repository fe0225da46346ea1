/*
 * Computes one case in steps over the shared SearchData: the design's records are copied in,
 * SetUpCase writes the case, LayOutCase places the rows and finds θ, and DesignCase runs the
 * engine and fills the context for the completions. The order matters, since each step reads what
 * the one before left in the working data and in CaseRun. Beside this, StrataShapes keeps the
 * polygon numbering across cases, and StrataBracket copies it while holding a library session
 * open.
 */
#include "layout/casepipeline.h"

#include "layout/norimenlayout.h"
#include "layout/searchgeometry.h"

#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "records/hantype.h"
#include "strata/layerpoints.h"
#include "strata/stratabottom.h"
#include "strata/unseenground.h"

#include <algorithm>

namespace layout {

StrataShapes::StrataShapes(const Design& d) : map(strata::GroundMapOf(d)) {}

int StrataShapes::build(links::TrelInLibrary& lib, double bottom) const { return map->HoldIn(lib, bottom); }

const StrataShapes::Numbered& StrataShapes::numbered(links::TrelInLibrary& lib, int count, double bottom) const
{
    // One entry is kept, matched on the exact bottom and count; a call with other values
    // overwrites it, so a reference returned earlier then shows the new numbering.
    if (!numbered_ || numbered_->bottom != bottom || numbered_->count != count) {
        Numbered n{bottom, count, {}, {}};
        const std::optional<std::vector<ZahyouPoint>>& layers = map->Layers;
        // The map's polygons at this bottom are these (the same lines closed at the same bottom):
        // their numbering and outlines are the map's, made once for every reader.
        const std::shared_ptr<const strata::GroundPolygons> held = map->PolygonsAt(bottom);
        const strata::GroundPolygons& built = *held;
        // The map's own numbering serves only when its count equals the library's, since the
        // indices must name the same polygons; otherwise the library's polygons are numbered
        // directly.
        if (built.Built && count == built.Count && count <= links::kTrelPolygons) {
            n.layers = built.LayerOf;
            n.unseen = strata::UnseenPolygonsOf(built.Outlines, n.layers, layers ? &built.Primary : nullptr,
                                                map->Parts.LayersBottom);
        } else {
            std::vector<int> primary;
            n.layers = strata::NumberPolygons(lib, count, layers ? &*layers : nullptr, &primary);
            n.unseen = strata::UnseenPolygonsOf(lib, n.layers, layers ? &primary : nullptr, map->Parts.LayersBottom);
        }
        numbered_ = std::move(n);
    }
    return *numbered_;
}

const std::vector<int16_t>& StrataShapes::numbering(links::TrelInLibrary& lib, int count, double bottom) const
{
    return numbered(lib, count, bottom).layers;
}

const std::vector<strata::UnseenPolygon>& StrataShapes::unseen(links::TrelInLibrary& lib, int count,
                                                              double bottom) const
{
    return numbered(lib, count, bottom).unseen;
}

StrataBracket::StrataBracket(const StrataShapes& shapes, links::TrelInLibrary* lib, double bottom)
{
    if (!lib)
        return;
    // The map's own building first, in a bracket of its own (never inside this one).
    (void)shapes.map->PolygonsAt(bottom);
    session_.emplace(*lib);
    const int count = shapes.build(*lib, bottom);
    // A negative count leaves polygons() null and both lists empty, though the session stays open
    // for the life of the bracket.
    if (count < 0)
        return;
    polygons_ = lib;
    layers_ = shapes.numbering(*lib, count, bottom);
    unseen_ = shapes.unseen(*lib, count, bottom);
}

void TakeDesignRecords(const Design& d, SearchData& sd, bool searchDrilling)
{
    sd.AncInput = d.AncInput;
    sd.AncCheckArgs = d.AncCheckArgs;
    sd.AncChecks = d.AncCheckSet ? *d.AncCheckSet : Ostrel16::CheckSet();
    sd.Fit.TakeDesignRecords(d);
    if (searchDrilling) {
        // The engine designs with the drilling diameter of the conditions.
        sd.AncInput.setDrillOption(sd.AncInput.sakukoukeiType());
        sd.AncInput.setFixedDrillDiameter(sd.AncInput.sakukoukeiValue());
    }
}

void SetUpCase(const Design& d, SearchData& sd, double a, int16_t rows, double alpha)
{
    CaseWork& w = sd.Work;
    w.CurA = a;
    w.CurRows = rows;
    w.CurAlpha = alpha;
    AncDesignRecord& in = sd.AncInput;
    in.setVerticalSpacing(GetVerticalPitch(d, a));
    in.setDesignKind(0);
    in.setHorizontalSpacing(static_cast<float>(a));
    in.setRows(rows);
    in.setInclination(static_cast<float>(alpha));
    in.setInclinationEnd(static_cast<float>(alpha));
    in.setInclinationPitch(1.0f);
}

void LayOutCase(const Design& d, SearchData& sd, const CaseSteps& steps, CaseRun& run)
{
    CaseWork& w = sd.Work;
    // Cleared before the layout so that the code read into run.Status below belongs to this case
    // and not to the previous one.
    if (d.AncEngine)
        d.AncCaseRun().setErrorCode(0);
    // Leaves CurA, CurRows and CurAlpha alone, so the values from SetUpCase survive into the
    // layout.
    w.ClearCase();
    sd.Fit.ResetCase();
    if (steps.layout)
        steps.layout(d, w);
    else
        Layout_Norimen(d, w, sd.Lines);
    run.Status = d.AncEngine ? d.AncEngine->ErrorCode() : 0;
    run.ThetaModeText.clear();
    run.Theta = GetSlopeAngle(d, w, sd.Lines.SlopeDownRight, d.ThetaMode, run.ThetaModeText);
    sd.AncInput.setSlipGradient(static_cast<float>(run.Theta));
}

void DesignCase(const Design& d, SearchData& sd, CaseRun& run)
{
    CaseWork& w = sd.Work;
    Calc_CaseResults(d, sd, run.Results);
    const int16_t code = d.AncEngine ? d.AncEngine->ErrorCode() : 0;
    // A zero code keeps the layout's status: a 4 from the layout stays 4 when the engine reports
    // 0.
    if (code != 0)
        run.Status = code;

    CaseContext& ctx = run.Context;
    ctx.CaseStatus = run.Status;
    ctx.Theta = run.Theta;
    ctx.HanType = d.HanEngine ? d.HanEngine->HanType() : 0;
    ctx.HeadOffset = GetHeadOffset(d);
    ctx.RoundUnit = GetRoundUnit(d, d.FreeLenRoundMode);
    ctx.VerticalPitch = GetVerticalPitch(d, w.CurA);
    w.FreeLenRoundUnitInForce = ctx.RoundUnit;
    // Copied before the first completion, which zeroes RowFreeLengths and refills it with rounded,
    // height-sorted values. Each specification rounds from this base: 7.2 m plus a head extra of
    // 0.35 at unit 0.5 gives 8.0, and the next one starts from 7.2 again.
    w.BaseFreeLengths = w.RowFreeLengths;
}

void EndCaseRuns(const Design& d)
{
    if (d.HanEngine)
        d.HanCaseRun().EndCaseRun(hanEngineType(d.HanInput.hanTypeIndex()));
    if (d.AncEngine)
        d.AncCaseRun().EndCaseRun();
}

} // namespace layout
