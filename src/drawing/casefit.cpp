/*
 * Fits the bodies of one case on a local FitWork and copies the results out, so no fit data
 * outlives the call. The case's layout figures go in first, then the groups are initialised from
 * the design, and only then does the fit run.
 */
#include "drawing/casefit.h"

#include "layout/fitting.h"
#include "model/design.h"
#include "records/hangrouprecord.h"

namespace drawing {

HanGroupSizes SizesOf(const Pavek16::HanGroupRecord& r)
{
    HanGroupSizes s;
    s.SizeA = r.Length1();
    s.SizeB = r.Length2();
    s.Width = r.SectionYoko();
    s.Thickness = r.SectionTate();
    s.SpecText = r.Spec1Name();
    // Vertical pitch first, then horizontal. HookFit writes the sizes back by the same mapping, so
    // a change here has to be made there too.
    s.Pitch = {r.TatePitch(), r.YokoPitch()};
    return s;
}

int16_t FitCaseBodies(const Design& d, const CaseFitInput& in, const KekkaRecord& record, CaseBodies& out)
{
    layout::FitWork work;
    work.ResetCase();
    work.CurA = in.CurA;
    work.VerticalPitch = in.VerticalPitch;
    work.CurrentSpec = in.CurrentSpec;
    for (size_t i = 0; i < in.Counts.size(); ++i) {
        work.Counts[i] = in.Counts[i];
        work.EndGaps[i].TopGap = in.TopGaps[i];
        work.EndGaps[i].BottomGap = in.BottomGaps[i];
        work.EndGaps[i].UsableLength = in.UsableLengths[i];
    }
    work.AncHanRecords = in.AncRecords;
    layout::Init_HanGroups(d, work);
    out.FitResult = layout::Fit_Hanryokutai(d, work, record);
    // The sizes are copied whatever the fit returned; callers have to look at FitResult.
    for (size_t i = 0; i < out.Groups.size(); ++i)
        out.Groups[i] = SizesOf(work.HanGroups[i]);
    for (size_t r = 0; r < out.RowSections.size(); ++r)
        out.RowSections[r] = {work.RowPositions[r].First, work.RowPositions[r].Second};
    out.ProductName = work.HanGroups[0].ProductName();
    return out.FitResult;
}

} // namespace drawing
