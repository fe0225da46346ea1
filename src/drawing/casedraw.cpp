/*
 * Computes one stored result again into the caller's DrawnCase and paints it on the canvas.
 * Draw_Kekka has the section drawn, runs the stored-case computation with the hooks as its steps,
 * and then draws rows, heads, structures, scaffold and notes from the resulting working data. The
 * local helpers carry body sizes between the pipeline's group records and the drawing's own
 * CaseBodies, in whichever direction the fit hook makes necessary. Completed rows are held in
 * layout order, while the per-row arrays of the working data are in height order, with SortedOrder
 * linking the two. The last step clears part of the working data, so all drawing from it has to
 * come earlier.
 */
#include "drawing/casedraw.h"

#include "drawing/anchorrows.h"
#include "drawing/headbody.h"
#include "drawing/structures.h"
#include "layout/completion.h"
#include "layout/storedcase.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "ranges/rangemeasure.h"
#include "ranges/scaffold.h"
#include "section/ashibatargets.h"
#include "section/sectionview.h"

#include <algorithm>
#include <span>

namespace drawing {

namespace {

// Reads RowHeadPoints and RowsPlaced, so it has to run before Draw_Kekka clears them. The painter
// draws on the surface, while the leader and dimension are only queued in the CAD notes.
double DrawScaffold(CaseCanvas& c, const layout::CaseWork& w, bool drawFlag)
{
    basDrawAshiba::AshibaContext ctx;
    ctx.Slope_flag = c.Slope_flag != 0 ? 1 : 0;
    ctx.SlopeDownRight = ranges::IsSlopeDownRight(c.design);
    ctx.CadLayerOutlines = c.cadState.flag(CadLayerNo::Asiba);
    ctx.CadLayerNotes = c.cadState.flag(CadLayerNo::AsibaText);
    basDrawAshiba::SurfaceAshibaPainter painter(c.surface, c.view);
    // Outside a CAD export the CAD control receives nothing, not even a layer selection.
    basDrawAshiba::CadAshibaTarget cadTarget(c.cad);
    basDrawAshiba::NullAshibaCad noCad;
    // The cast gives both arms the base type; the two target classes are siblings and would
    // otherwise have no common reference type here.
    basDrawAshiba::AshibaCad& cad = c.cadMode() ? static_cast<basDrawAshiba::AshibaCad&>(cadTarget) : noCad;
    basDrawAshiba::AshibaResult result;
    const double area = basDrawAshiba::DrawAshiba(c.design, ctx, painter, cad,
                                                  std::span<const PointXY>(w.RowHeadPoints.data(), w.RowHeadPoints.size()),
                                                  w.RowsPlaced, c.view.Scale, drawFlag ? -1 : 0, &result);
    const basDrawAshiba::AshibaNotes& n = result.notes;
    // One set of notes yields two entries, a leader with the text and a dimension line, both on
    // the same layer.
    if (n.queued) {
        auto leader = c.cadState.notes.CadArrowList->AddNew();
        leader->setX(n.X);
        leader->sety(n.y);
        leader->setoffsetX(n.offsetX);
        leader->setoffsetY(n.offsetY);
        leader->setStringValue1(n.StringValue1);
        leader->setTextAlignH(n.TextAlignH);
        leader->setTextAlignV(n.TextAlignV);
        leader->setLayerNo(n.LayerNo);
        auto dim = c.cadState.notes.CadSizeLineList->AddNew();
        dim->setX1(n.X1);
        dim->setY1(n.Y1);
        dim->setX2(n.X2);
        dim->setY2(n.Y2);
        dim->setdist(n.dist);
        dim->setangle(n.angle);
        dim->setLayerNo(n.LayerNo);
    }
    return area;
}

// Copies every range slot, unused ones included, so that a slot number means the same range in the
// fit as in the layout.
CaseFitInput FitInputOf(const layout::CaseWork& w, double vp, int16_t spec, const std::vector<AncTendonResult>& recs)
{
    CaseFitInput in;
    in.CurA = w.CurA;
    in.VerticalPitch = vp;
    in.CurrentSpec = spec;
    for (size_t i = 0; i < in.Counts.size(); ++i) {
        in.Counts[i] = w.GroupCounts[i];
        in.TopGaps[i] = w.RangeEndGaps[i].TopGap;
        in.BottomGaps[i] = w.RangeEndGaps[i].BottomGap;
        in.UsableLengths[i] = w.RangeEndGaps[i].UsableLength;
    }
    in.AncRecords = recs;
    return in;
}

// The fit of the caller's hook in the pipeline: the hook sees the case's layout and fills
// the drawing's bodies; the sizes the completion reads go back into the group records and
// the row sections of the working data.
layout::FitStep HookFit(const CaseDrawHooks& hooks, DrawnCase& drawn)
{
    // Both captures are references, so the step may only be called while the hooks and the drawn
    // case live; Draw_Kekka uses it within its own call. The anchor records are read when the step
    // runs, not when it is made.
    return [&hooks, &drawn](const Design& d, layout::SearchData& sd, double vp, const KekkaRecord& r) {
        layout::CaseWork& w = sd.Work;
        const CaseFitInput in = FitInputOf(w, vp, w.CurrentSpec, drawn.AncRecords);
        const int16_t fit = hooks.fitBodies(d, in, r, drawn.Bodies);
        // The shorter of the two arrays sets the end here and in the group loop below, so neither
        // side is read or written past its slots.
        for (size_t i = 0; i < w.RowPositions.size() && i < drawn.Bodies.RowSections.size(); ++i)
            w.RowPositions[i] = {drawn.Bodies.RowSections[i][0], drawn.Bodies.RowSections[i][1]};
        for (size_t g = 0; g < sd.Fit.HanGroups.size() && g < drawn.Bodies.Groups.size(); ++g) {
            Pavek16::HanGroupRecord& rec = sd.Fit.HanGroups[g];
            const HanGroupSizes& z = drawn.Bodies.Groups[g];
            rec.setLength1(z.SizeA);
            rec.setLength2(z.SizeB);
            rec.setSectionYoko(z.Width);
            rec.setSectionTate(z.Thickness);
            rec.setSpec1Name(z.SpecText);
            rec.setTatePitch(z.Pitch[0]);
            rec.setYokoPitch(z.Pitch[1]);
        }
        // The product name is kept on group 0 alone; BodiesOf reads it from the same place.
        sd.Fit.HanGroups[0].setProductName(drawn.Bodies.ProductName);
        return fit;
    };
}

// The bodies as the drawing reads them, from the pipeline's fit.
void BodiesOf(const layout::SearchData& sd, int16_t fit, CaseBodies& out)
{
    // The reverse of the copy in HookFit, used when no hook has filled the bodies and the
    // pipeline's own fit holds the sizes.
    out.FitResult = fit;
    for (size_t g = 0; g < out.Groups.size(); ++g)
        out.Groups[g] = SizesOf(sd.Fit.HanGroups[g]);
    for (size_t r = 0; r < out.RowSections.size(); ++r)
        out.RowSections[r] = {sd.Work.RowPositions[r].First, sd.Work.RowPositions[r].Second};
    out.ProductName = sd.Fit.HanGroups[0].ProductName();
}

} // namespace

int32_t BondLengthColor(const KekkaRecord& r, const AncLimits& limits)
{
    return layout::BondLengthRed(r, limits) ? kGridRed : kGridBlack;
}

bool Draw_Kekka(const Design& d, CaseCanvas& c, const CaseDrawArgs& args, const CaseDrawHooks& hooks,
                DrawnCase& drawn)
{
    // The canvas must refer to the very same design object, since addresses are compared; an equal
    // copy is turned away. All checks come before the first write, so on false the drawn case
    // keeps its former content.
    if (&d != &c.design || !d.AncEngine || args.index < 0
        || static_cast<size_t>(args.index) >= d.Results.KekkaList.size())
        return false;
    const auto index = static_cast<size_t>(args.index);
    layout::CaseWork& w = drawn.Case.Work;
    drawn.HeadOffsets.fill(0);
    // Has to be reset before the computation, because the fit hook fills these bodies while
    // ComputeStoredCase runs.
    drawn.Bodies = CaseBodies{};
    drawn.Form = CaseFormValues{};

    // The section, then the case computed again as the search computed it, into the drawn case;
    // the drawing draws from it, its rows labelled first.
    if (hooks.recogniseStrata)
        hooks.recogniseStrata(c.surface);
    // Comes after the strata hook, which clears the surface, and before the rows, so that the case
    // lies on top of the section.
    if (hooks.section)
        hooks.section->ALL_Redraw(0);
    layout::CaseSteps steps;
    steps.layout = hooks.layoutCase.function();
    if (hooks.fitBodies)
        steps.fit = HookFit(hooks, drawn);
    layout::ComputeStoredCase(d, args.index, args.interval, args.rows, args.inclination, steps, drawn);
    if (hooks.labelRows)
        hooks.labelRows(c.surface, c.view, w);
    // Going through the text removes the float's tail: 2.4f widened to double is about 2.4000001,
    // but "2.40" reads back as 2.4. The grids divide by this value.
    const double a = vb::CDbl(vb::Format(args.interval, QStringLiteral("0.00")));

    // The section form's boxes.
    const KekkaRecord& record = d.Results.KekkaList[index];
    // The boxes are filled whether or not the computation was completed; Filled is what
    // ShowCaseForm tests.
    if (hooks.fillForm) {
        drawn.Form.Filled = true;
        drawn.Form.RowCountColor = layout::RowsBoxColorOf(w);
        drawn.Form.BondLength = record.bondLength();
        drawn.Form.BondLengthColor = BondLengthColor(record, w.CurAncLimits);
        drawn.Form.VerticalPitch = drawn.VerticalPitch;
    }

    // The rows drawn in layout order.
    const int16_t kind = CurrentHanKind(d);
    const double headOffset = GetHeadOffset(d);
    bool fitGood = false;
    // The count indexes fixed arrays of kRowSlots entries, so it is held within them for every
    // loop below.
    const int placed = std::clamp<int>(w.RowsPlaced, 0, layout::kRowSlots);
    // Without a completed case no row is drawn, and the head offsets stay at the zeros set above.
    if (drawn.Completed) {
        // The flag is a VB truth value: -1 means the bodies were placed. Heads and structures are
        // drawn only then, as they need fitted sizes.
        fitGood = drawn.Rows.PlacementFlag == -1;
        if (!hooks.fitBodies)
            BodiesOf(drawn.Case, fitGood ? 0 : -1, drawn.Bodies);
        for (int i = 0; i < placed; ++i) {
            const layout::AnchorRowLine& row = drawn.Rows.Rows[static_cast<size_t>(i)];
            const AnchorPoints p =
                DrawAnchorRow(c, row.Head, w.AnchorAngle, row.HeadExtra, row.FreeLength, row.BondLength,
                              record.inclination());
            if (fitGood)
                Draw_AnchorHead(c, kind, drawn.Bodies.Groups[0], row.Head, p.F, row.FaceAngle, headOffset,
                                row.SectionHeight, row.SectionWidth);
        }
        for (int i = 0; i < placed; ++i) {
            // SortedOrder gives the layout position of the i-th row by height. With an order of 2,
            // 0, 1 the first offset comes from Rows[2], which puts the offsets in step with
            // RowHeadPoints and RowFreeLengths.
            const auto from = static_cast<size_t>(drawn.Rows.SortedOrder[static_cast<size_t>(i)]);
            drawn.HeadOffsets[static_cast<size_t>(i)] = drawn.Rows.Rows[from].HeadExtra;
        }
    }

    // The grids.
    if (!args.noGrids && hooks.fillForm)
        drawn.Form.Grids = BuildCaseGrids(w.RowsPlaced, w.RowFreeLengths, w.RowTotalLengths, w.RowSlipAngles, a,
                                          drawn.Theta, drawn.ThetaModeName, w.MinFreeFlags,
                                          w.CurAncLimits.freeLengthMax());

    // The bodies along the ranges, the scaffold (its area is the computed one), the texts.
    if (fitGood) {
        StructureInputs in{&w.KouzoubutsuList, &drawn.Bodies.Groups, drawn.Bodies.ProductName};
        Draw_Kouzoubutsu(c, in);
    }
    // Drawn without regard to the fit; the returned area is not used, since the computed case
    // already has one.
    DrawScaffold(c, w, hooks.drawScaffold);
    std::vector<RowNote> notes;
    notes.reserve(static_cast<size_t>(placed));
    for (int i = 0; i < placed; ++i) {
        const auto r = static_cast<size_t>(i);
        notes.push_back({w.RowHeadPoints[r], drawn.HeadOffsets[r], w.RowFreeLengths[r]});
    }
    QueueRowNotes(c, notes, w.AnchorAngle, d.Results.KekkaList[index]);

    // Close the case.
    drawn.RowsDrawn = w.RowsPlaced;
    // The count is copied before RowsPlaced goes to 0, so RowsDrawn and HaichiDanCount are what
    // hold it afterwards.
    w.HaichiDanCount = w.RowsPlaced;
    w.RowsPlaced = 0;
    w.SlipAngleSum = 0;
    w.SlipCrossCount = 0;
    w.RowHeadPoints.fill({});
    return true;
}

std::vector<std::pair<PointXY, PointXY>> AnchorLinesOf(const DrawnCase& drawn)
{
    std::vector<std::pair<PointXY, PointXY>> out;
    if (!drawn.Completed)
        return out;
    const layout::CaseWork& w = drawn.Case.Work;
    const int placed = std::clamp<int>(w.RowsPlaced, 0, layout::kRowSlots);
    for (int i = 0; i < placed; ++i) {
        const layout::AnchorRowLine& row = drawn.Rows.Rows[static_cast<size_t>(i)];
        const AnchorPoints p = AnchorGeometry(row.Head, w.AnchorAngle, row.HeadExtra, row.FreeLength, row.BondLength);
        out.emplace_back(p.S0, p.Z);
    }
    return out;
}

} // namespace drawing
