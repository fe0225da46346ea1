#include "layout/search.h"

#include "layout/casepipeline.h"
#include "layout/completion.h"
#include "layout/norimenlayout.h"
#include "layout/searchgeometry.h"
#include "layout/unseenstop.h"

#include "conditions/patterncount.h"
#include "data/trelkekka.h"
#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "links/trelinlibrary.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace layout {

namespace {

// The results of a case whose engine returned no record: one per registered tendon
// specification, with the case status (a case that failed without a reason of its own is
// "計算不能", never a valid pattern). α and θ are the Singles the engine was given.
void addFailedCase(Design& d, const SearchData& sd, int16_t status)
{
    const CaseWork& w = sd.Work;
    const AncDesignRecord& in = sd.AncInput;
    if (status == KekkaStatus::Ok || status == KekkaStatus::AngleOut)
        status = KekkaStatus::NotComputable;
    const int specs = std::max<int>(0, in.tendonCount());
    for (int j = 0; j < specs; ++j) {
        CaseResult failed;
        KekkaRecord& r = failed.Record;
        r.setRows(w.CurRows);
        r.setInclination(in.inclinationEnd());
        r.setHorizontalSpacing(static_cast<float>(w.CurA));
        r.setSlipAngle(in.slipGradient());
        r.setStatus(status);
        r.setTendonName(StatusText(status, r.tendonName()));
        // The fixed tables keep their defaults for a result without a layout of its own.
        failed.GroupRows.fill(-1);
        d.Results.Append(failed);
    }
}

bool pitchesPositive(const Design& d)
{
    return d.AutoRangeA.Pitch > 0 && d.AutoRangeRows.Pitch > 0 && d.AutoRangeAlpha.Pitch > 0;
}

// The result just completed, when the stop for ground of no recognised layer made it the
// search's own "計算不能" (ResultRows::UnseenStopped, StoppedForUnseenGround), under each such
// ground of `drilled` (by polygon: every case's bracket numbers the same polygons alike), named
// as the result list shows its row.
void noteUnseenDrilled(const Design& d, const SectionLines& lines, const ResultRows& rows,
                       std::vector<strata::UnseenDrilled>& drilled, std::vector<int>& polygons)
{
    if (!rows.UnseenStopped || rows.ResultIndex < 0 ||
        static_cast<size_t>(rows.ResultIndex) >= d.Results.KekkaList.size())
        return;
    const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(rows.ResultIndex)];
    if (!StoppedForUnseenGround(r))
        return;
    for (int polygon : rows.UnseenDrilled) {
        if (polygon < 0 || static_cast<size_t>(polygon) >= lines.UnseenPolygons.size())
            continue;
        const auto at = std::find(polygons.begin(), polygons.end(), polygon);
        const auto k = static_cast<size_t>(at - polygons.begin());
        if (at == polygons.end()) {
            polygons.push_back(polygon);
            drilled.push_back({lines.UnseenPolygons[static_cast<size_t>(polygon)], {}, {}});
        }
        strata::UnseenDrilled& u = drilled[k];
        u.Results.push_back(rows.ResultIndex);
        u.Patterns << UnseenDrilledPattern(r.rows(), r.horizontalSpacing(), r.inclination(), r.tendonName());
    }
}

// One case (a, m, α): layout, engine, completion of every result.
void runCase(Design& d, SearchData& sd, links::TrelInLibrary* lib, const StrataShapes& shapes,
             SearchObserver& observer, CaseRun& run, ResultRows& rows, std::vector<strata::UnseenDrilled>& drilled,
             std::vector<int>& drilledPolygons)
{
    LayOutCase(d, sd, CaseSteps{}, run);
    DesignCase(d, sd, run);
    // The approximate cost reads the per-tendon records of every case in result order; the
    // cost step may keep them from being collected.
    if (d.GaisanFlags[0] != 1)
        AddAncRecords(d);
    const int c = static_cast<int>(run.Results.size());
    {
        StrataBracket bracket(shapes, lib, sd.Lines.PolygonBottom);
        sd.Lines.LayerOfPolygon = bracket.layers();
        sd.Lines.UnseenPolygons = bracket.unseen();
        for (int q = 0; q < c; ++q) {
            CompleteResult(d, sd, bracket.polygons(), run.Results[static_cast<size_t>(q)], static_cast<int16_t>(q),
                           run.Context, rows);
            noteUnseenDrilled(d, sd.Lines, rows, drilled, drilledPolygons);
            observer.caseDrawn(d, sd, rows);
        }
        if (c == 0)
            addFailedCase(d, sd, d.AncEngine ? d.AncEngine->ErrorCode() : 0);
    }
}

} // namespace

SearchOutcome Calc_AllCases(Design& d)
{
    SearchObserver quiet;
    return Calc_AllCases(d, quiet);
}

SearchOutcome Calc_AllCases(Design& d, SearchObserver& observer)
{
    auto data = std::make_unique<SearchData>();
    return Calc_AllCases(d, observer, *data);
}

void Calc_CaseResults(const Design& d, SearchData& sd, std::vector<KekkaRecord>& results)
{
    if (!d.AncEngine) {
        results.clear();
        return;
    }
    d.AncCaseRun().CalculateCase(sd.AncInput, sd.AncCheckArgs.Second, sd.AncCheckArgs.First, sd.AncChecks);
    const int16_t c = d.AncEngine->ResultCount();
    // The records of the last case are kept and cleared, so that a case builds none.
    results.resize(static_cast<size_t>(std::max<int16_t>(c, 0)));
    for (KekkaRecord& r : results)
        r.clear();
    if (c > 0)
        d.AncEngine->GetResults(results);
}

SearchOutcome Calc_AllCases(Design& d, SearchObserver& observer, SearchData& sd)
{
    SearchOutcome out;
    if (!d.AncEngine) {
        out.Error = QStringLiteral("アンカーの計算エンジンがありません。");
        return out;
    }
    if (!pitchesPositive(d))
        return out;
    out.PatternCount = cond::GetCaseCount(d.AutoRangeA, d.AutoRangeRows, d.AutoRangeAlpha, d.AncInput.tendonCount());
    if (out.PatternCount <= 0)
        return out;
    if (out.PatternCount > cond::kMaxPatterns) {
        out.Error = cond::PatternLimitMessage();
        return out;
    }
    // The library shows why it cannot load; the results of the last search stay.
    auto lib = links::TrelInLibrary::shared();
    if (!lib) {
        out.Error = QStringLiteral("地層の計算ライブラリを読み込めないため、自動設計を実行できません。");
        return out;
    }

    CaseWork& w = sd.Work;
    // The result window prices the new results afresh.
    d.GaisanFlags[1] = 1;
    ancrecords::restart(d);
    d.Results.StartSearch(static_cast<size_t>(out.PatternCount));
    w.ClearCase();
    w.FaceAngles.fill(0);
    w.AttachAngles.fill(0);
    d.AncEngine->GetLimits(w.CurAncLimits);
    // The cases are designed on the working data's own copy of the design records, with the
    // drilling diameter of the conditions; the design's records stay as they are.
    TakeDesignRecords(d, sd, true);
    PrepareSectionLines(d, *lib, sd.Lines);
    const StrataShapes shapes(d);

    const auto as = cond::PatternSteps(d.AutoRangeA);
    const auto ms = cond::PatternSteps(d.AutoRangeRows);
    const auto alphas = cond::PatternSteps(d.AutoRangeAlpha);
    std::vector<int> drilledPolygons; // the polygon of each entry of out.UnseenDrilled
    CaseRun run;
    run.Results.reserve(static_cast<size_t>(std::max<int>(1, d.AncInput.tendonCount())));
    auto rows = std::make_unique<ResultRows>();
    // The calculation-input set of the fits is made once for the whole run.
    struct RunOfFits {
        FitWork& fit;
        explicit RunOfFits(FitWork& f) : fit(f) { fit.StartRun(); }
        ~RunOfFits() { fit.EndRun(); }
    } runOfFits(sd.Fit);
    for (double a : as) {
        for (double m : ms) {
            for (double alpha : alphas) {
                SetUpCase(d, sd, a, static_cast<int16_t>(std::lround(m)), alpha);
                runCase(d, sd, lib.get(), shapes, observer, run, *rows, out.UnseenDrilled, drilledPolygons);
                ++out.CasesRun;
                observer.yield();
                w.EndCase();
                if (observer.stopRequested()) {
                    out.Stopped = true;
                    break;
                }
            }
            if (out.Stopped)
                break;
        }
        if (out.Stopped)
            break;
    }

    EndCaseRuns(d);
    d.Results.TakeMasterCopy();
    d.AncRecordCount = 0;
    return out;
}

} // namespace layout
