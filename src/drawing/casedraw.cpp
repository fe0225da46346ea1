#include "drawing/casedraw.h"

#include "drawing/anchorrows.h"
#include "drawing/headbody.h"
#include "data/headthickness.h"
#include "drawing/structures.h"
#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "layout/completion.h"
#include "layout/search.h"
#include "layout/searchgeometry.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "ranges/rangemeasure.h"
#include "ranges/scaffold.h"
#include "section/ashibatargets.h"

#include <cmath>
#include <utility>

namespace drawing {

namespace {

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
    basDrawAshiba::AshibaCad& cad = c.cadMode() ? static_cast<basDrawAshiba::AshibaCad&>(cadTarget) : noCad;
    basDrawAshiba::AshibaResult result;
    const double area = basDrawAshiba::DrawAshiba(c.design, ctx, painter, cad,
                                                  std::span<const PointXY>(w.RowHeadPoints.data(), w.RowHeadPoints.size()),
                                                  w.RowsPlaced, c.view.Scale, drawFlag ? -1 : 0, &result);
    const basDrawAshiba::AshibaNotes& n = result.notes;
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

// The registered plate thickness of specification `spec` (0-based), m; 0 when the list has
// no such entry or its thickness was never entered.
double RegisteredThickness(const Design& d, int spec)
{
    return d.ThicknessList ? HeadThicknessAllowance(*d.ThicknessList, spec) : 0.0;
}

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

// Rows highest first; rows at equal height are exchanged when compared.
void SortRowsByHeight(layout::CaseWork& w, DrawnCase& drawn, layout::AncRowFreeLengths* kept)
{
    const int n = w.RowsPlaced;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const auto a = static_cast<size_t>(i);
            const auto b = static_cast<size_t>(j);
            if (w.RowHeadPoints[a].Y > w.RowHeadPoints[b].Y)
                continue;
            std::swap(w.RowHeadPoints[a], w.RowHeadPoints[b]);
            std::swap(w.RowTotalLengths[a], w.RowTotalLengths[b]);
            std::swap(w.RowFreeLengths[a], w.RowFreeLengths[b]);
            std::swap(w.RowSlipAngles[a], w.RowSlipAngles[b]);
            std::swap(w.MinFreeFlags[a], w.MinFreeFlags[b]);
            std::swap(drawn.HeadOffsets[a], drawn.HeadOffsets[b]);
            if (kept)
                std::swap((*kept)[a], (*kept)[b]);
        }
    }
}

} // namespace

int32_t BondLengthColor(const KekkaRecord& r, const AncLimits& limits)
{
    return layout::BondLengthRed(r, limits) ? kGridRed : kGridBlack;
}

bool Draw_Kekka(Design& d, CaseCanvas& c, const CaseDrawArgs& args, const CaseDrawHooks& hooks, DrawnCase& drawn)
{
    if (&d != &c.design || !d.AncEngine || args.index < 0 || static_cast<size_t>(args.index) >= d.KekkaList.size())
        return false;
    KekkaRecord& record = d.KekkaList[static_cast<size_t>(args.index)];
    layout::CaseWork& w = drawn.Work;

    // 1-3: the pattern, a fresh case, the limits.
    const double a = vb::CDbl(vb::Format(args.interval, QStringLiteral("0.00")));
    const double alpha = vb::CDbl(vb::Format(args.inclination, QStringLiteral("0.0")));
    drawn.AncRecords.clear();
    drawn.Results.clear();
    drawn.HeadOffsets.fill(0);
    drawn.Bodies = CaseBodies{};
    w.ClearCase();
    d.AncEngine->GetLimits(w.CurAncLimits);

    // 4-6: the section, the case in the design record, the layout.
    if (hooks.recogniseStrata)
        hooks.recogniseStrata(c.surface);
    w.CurA = a;
    w.CurRows = args.rows;
    w.CurAlpha = alpha;
    d.AncInput.setDesignKind(0);
    d.AncInput.setHorizontalSpacing(static_cast<float>(a));
    d.AncInput.setRows(args.rows);
    d.AncInput.setInclination(static_cast<float>(alpha));
    d.AncInput.setInclinationEnd(static_cast<float>(alpha));
    d.AncInput.setInclinationPitch(1.0f);
    drawn.VerticalPitch = layout::GetVerticalPitch(d, a);
    d.AncInput.setVerticalSpacing(drawn.VerticalPitch);
    if (hooks.drawSection)
        hooks.drawSection(c.surface);
    if (hooks.layoutCase)
        hooks.layoutCase(d, w);
    if (hooks.form)
        hooks.form->ShowRowCountColor(layout::RowsBoxColorOf(w));

    // 7-8: theta, the engine.
    drawn.Theta = layout::GetSlopeAngle(d, w, ranges::IsSlopeDownRight(d), d.ThetaMode, drawn.ThetaModeName);
    d.AncInput.setSlipGradient(static_cast<float>(drawn.Theta));
    // The search keeps θ of every result as the engine is given it (the Single of the design
    // record, also for a case the engine designed nothing); the redraw stores the same value,
    // so that showing a result leaves it as the search stored it.
    record.setSlipAngle(d.AncInput.slipGradient());
    Ostrel16::CheckSet noChecks;
    d.AncEngine->CalculateCase(d.AncInput, d.AncCheckArgs.Second, d.AncCheckArgs.First,
                               d.AncCheckSet ? *d.AncCheckSet : noChecks);
    const int16_t n = d.AncEngine->ResultCount();
    drawn.ResultCount = n;
    if (n > 0) {
        drawn.Results.resize(static_cast<size_t>(n));
        d.AncEngine->GetResults(drawn.Results);
        drawn.AncRecords.resize(static_cast<size_t>(n) + 1);
        d.AncEngine->GetAncRecords(drawn.AncRecords);
    }

    // 9: the section form's boxes.
    if (hooks.form) {
        hooks.form->ShowBondLength(record.bondLength(), BondLengthColor(record, w.CurAncLimits));
        hooks.form->ShowVerticalPitch(drawn.VerticalPitch);
    }

    // 10-11: the rows.
    auto& tables = layout::searchData(d).Tables.CaseRowFreeLengths;
    layout::AncRowFreeLengths* kept =
        static_cast<size_t>(args.index) < tables.size() ? &tables[static_cast<size_t>(args.index)] : nullptr;
    const int16_t kind = CurrentHanKind(d);
    const double La = record.bondLength();
    const double headOffset = GetHeadOffset(d);
    bool fitGood = false;
    if (n > 0 && w.RowsPlaced > 0) {
        const auto spec = static_cast<int16_t>(args.index % n);
        w.CurrentSpec = spec;
        const CaseFitInput in = FitInputOf(w, drawn.VerticalPitch, spec, drawn.AncRecords);
        const int16_t fit =
            hooks.fitBodies ? hooks.fitBodies(d, in, record, drawn.Bodies) : FitCaseBodies(d, in, record, drawn.Bodies);
        // The bodies of a result whose status kept them from being placed (rows left over, a
        // line without crossings, a failed bond length or fit) are neither drawn nor counted
        // in the head offset, as the search did not count them in the result's free lengths.
        const int16_t status = record.status();
        fitGood = fit == 0 && (status == KekkaStatus::Ok || status == KekkaStatus::AngleOut);
        const double unit = layout::GetRoundUnit(d, d.FreeLenRoundMode);
        w.FreeLenRoundUnitInForce = unit;
        const float minFree = w.CurAncLimits.freeLengthMin();
        const double extra = d.ThicknessOther != 0 ? RegisteredThickness(d, spec) : 0.0;
        for (int i = 0; i < w.RowsPlaced && i < layout::kRowSlots; ++i) {
            const auto r = static_cast<size_t>(i);
            double h = 0, wd = 0;
            if (kind == 1 || kind == 2 || kind == 5) {
                const auto& sec = drawn.Bodies.RowSections[fitGood && i + 1 < kCaseRowSlots ? r + 1 : 0];
                h = sec[0] / 1000.0;
                wd = sec[1] / 1000.0;
            } else {
                h = drawn.Bodies.Groups[0].Thickness / 1000.0;
                wd = drawn.Bodies.Groups[0].Width / 1000.0;
            }
            const double J = h + headOffset + extra;
            double lf = RoundFreeLength(J, w.RowFreeLengths[r], unit);
            if (static_cast<float>(lf) < minFree) {
                lf = vb::CDbl(vb::CStr(minFree));
                w.MinFreeFlags[r] = 1;
            }
            w.RowTotalLengths[r] = La + lf;
            w.RowFreeLengths[r] = lf;
            drawn.HeadOffsets[r] = J;
            if (kept)
                (*kept)[r] = lf;
            const PointXY head = w.RowHeadPointsSorted[r];
            const AnchorPoints p = DrawAnchorRow(c, head, w.AnchorAngle, J, lf, La, record.inclination());
            if (fitGood)
                Draw_AnchorHead(c, kind, drawn.Bodies.Groups[0], head, p.F, w.HaichiWorkArrays[r].FaceAngle, headOffset,
                                h, wd);
        }
    }

    // 12-13: height order, the grids.
    SortRowsByHeight(w, drawn, kept);
    if (!args.noGrids && hooks.form)
        Fill_KekkaSheet(*hooks.form, w.RowsPlaced, w.RowFreeLengths, w.RowTotalLengths, w.RowSlipAngles, a,
                        drawn.Theta, drawn.ThetaModeName, w.MinFreeFlags, w.CurAncLimits.freeLengthMax());

    // 14-16: the bodies along the ranges, the scaffold, the texts.
    if (fitGood) {
        StructureInputs in{&w.KouzoubutsuList, &drawn.Bodies.Groups, drawn.Bodies.ProductName};
        Draw_Kouzoubutsu(c, in);
    }
    drawn.ScaffoldArea = DrawScaffold(c, w, hooks.drawScaffold);
    record.setScaffoldArea(drawn.ScaffoldArea);
    std::vector<RowNote> notes;
    notes.reserve(static_cast<size_t>(w.RowsPlaced));
    for (int i = 0; i < w.RowsPlaced && i < layout::kRowSlots; ++i) {
        const auto r = static_cast<size_t>(i);
        notes.push_back({w.RowHeadPoints[r], drawn.HeadOffsets[r], w.RowFreeLengths[r]});
    }
    QueueRowNotes(c, notes, w.AnchorAngle, record);

    // 17: close the case.
    drawn.RowsDrawn = w.RowsPlaced;
    w.HaichiDanCount = w.RowsPlaced;
    w.RowsPlaced = 0;
    w.SlipAngleSum = 0;
    w.SlipCrossCount = 0;
    w.RowHeadPoints.fill({});
    if (d.HanEngine)
        d.HanEngine->EndCaseRun(d.HanInput.hanTypeIndex());
    d.AncEngine->EndCaseRun();
    return true;
}

} // namespace drawing
