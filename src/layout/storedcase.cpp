#include "layout/storedcase.h"

#include "layout/norimenlayout.h"
#include "layout/rowsort.h"
#include "layout/searchgeometry.h"

#include "engines/anchor/anccalc.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "ranges/rangemeasure.h"
#include "ranges/scaffold.h"
#include "strata/stratabottom.h"

#include <algorithm>
#include <span>
#include <utility>

namespace layout {

namespace {

// The scaffold area of the laid-out rows, as the completion of a result measures it: the rows'
// heads highest first, the platforms toward the side the slip surface descends to, nothing drawn.
double storedScaffoldArea(const Design& d, const SearchData& sd)
{
    const CaseWork& w = sd.Work;
    const int placed = std::clamp<int>(w.RowsPlaced, 0, kRowSlots);
    basDrawAshiba::NullAshibaPainter painter;
    basDrawAshiba::NullAshibaCad cad;
    basDrawAshiba::AshibaContext ctx;
    ctx.Slope_flag = sd.Lines.SlopeDownRight;
    ctx.SlopeDownRight = sd.Lines.SlopeDownRight;
    return basDrawAshiba::DrawAshiba(d, ctx, painter, cad,
                                     std::span<const PointXY>(w.RowHeadPoints.data(), static_cast<size_t>(placed)),
                                     static_cast<int16_t>(placed), 1.0, 0);
}

} // namespace

bool ComputeStoredCase(const Design& d, int index, float interval, int16_t rows, float inclination,
                       const CaseSteps& steps, StoredCase& out)
{
    if (!d.AncEngine || index < 0 || static_cast<size_t>(index) >= d.Results.KekkaList.size())
        return false;
    SearchData& sd = out.Case;
    CaseWork& w = sd.Work;

    // The pattern, a fresh case, the limits.
    const double a = vb::CDbl(vb::Format(interval, QStringLiteral("0.00")));
    const double alpha = vb::CDbl(vb::Format(inclination, QStringLiteral("0.0")));
    out.AncRecords.clear();
    out.Results.clear();
    out.Completed = false;
    w.ClearCase();
    d.AncEngine->GetLimits(w.CurAncLimits);

    // The design's records into the case's own, designed as the search designs; the case in
    // its record, the section lines, the layout.
    TakeDesignRecords(d, sd, true);
    SetUpCase(d, sd, a, rows, alpha);
    out.VerticalPitch = GetVerticalPitch(d, a);
    const auto lib = links::TrelInLibrary::sharedQuietly();
    if (lib) {
        PrepareSectionLines(d, *lib, sd.Lines);
    } else {
        sd.Lines = SectionLines{};
        sd.Lines.SlopeDownRight = ranges::IsSlopeDownRight(d);
        sd.Lines.PolygonBottom = strata::StrataBottom(d);
    }
    CaseRun run;
    LayOutCase(d, sd, steps, run);

    // θ, the engine.
    out.Theta = run.Theta;
    out.ThetaModeName = run.ThetaModeText;
    DesignCase(d, sd, run);
    const auto n = static_cast<int16_t>(run.Results.size());
    out.ResultCount = n;
    out.Results = run.Results;
    if (n > 0 && steps.fit) {
        out.AncRecords.resize(static_cast<size_t>(n) + 1);
        d.AncEngine->GetAncRecords(out.AncRecords);
    }

    // The result completed again as the search completed it; its rows end in height order.
    const int placed = std::clamp<int>(w.RowsPlaced, 0, kRowSlots);
    if (n > 0) {
        const auto q = static_cast<int16_t>(index % n);
        const StrataShapes shapes(d);
        StrataBracket bracket(shapes, lib.get(), sd.Lines.PolygonBottom);
        sd.Lines.LayerOfPolygon = bracket.layers();
        sd.Lines.UnseenPolygons = bracket.unseen();
        CompleteCaseResult(d, sd, bracket.polygons(), run.Results[static_cast<size_t>(q)], q, run.Context, out.Result,
                           out.Rows, steps.fit);
        out.Completed = true;
        out.Rows.ResultIndex = index;
        w.RowHeadPoints = out.Rows.SortedHeads;
    } else {
        // Nothing designed: the rows keep the layout's free lengths, in height order.
        SortRowsByHeight(std::span<PointXY>(w.RowHeadPoints.data(), static_cast<size_t>(placed)),
                         [&](size_t i, size_t j) {
                             std::swap(w.RowTotalLengths[i], w.RowTotalLengths[j]);
                             std::swap(w.RowFreeLengths[i], w.RowFreeLengths[j]);
                             std::swap(w.RowSlipAngles[i], w.RowSlipAngles[j]);
                             std::swap(w.MinFreeFlags[i], w.MinFreeFlags[j]);
                         });
    }
    out.ScaffoldArea = storedScaffoldArea(d, sd);
    EndCaseRuns(d);
    return true;
}

bool ComputeStoredCase(const Design& d, int index, StoredCase& out)
{
    if (index < 0 || static_cast<size_t>(index) >= d.Results.KekkaMasterList.size())
        return false;
    const KekkaRecord& m = d.Results.KekkaMasterList[static_cast<size_t>(index)];
    return ComputeStoredCase(d, index, m.horizontalSpacing(), m.rows(), m.inclination(), CaseSteps{}, out);
}

} // namespace layout
