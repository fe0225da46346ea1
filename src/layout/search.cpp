#include "layout/search.h"

#include "layout/completion.h"
#include "layout/norimenlayout.h"
#include "layout/searchgeometry.h"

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

// The ground line and the strata lines of the section as the bridge library takes them,
// gathered once per search.
struct StrataShapes {
    std::vector<double> groundX, groundY;
    std::vector<std::vector<double>> lineX, lineY;

    explicit StrataShapes(const Design& d)
    {
        const int n = std::clamp<int>(d.ZahyouCount[0], 0, links::kTrelLinePoints);
        for (int i = 0; i < n; ++i) {
            groundX.push_back(d.ZahyouXY.at(0, i).X);
            groundY.push_back(d.ZahyouXY.at(0, i).Y);
        }
        for (int line = 3; line <= 22; ++line) {
            const int c = std::min<int>(d.ZahyouCount[static_cast<size_t>(line)], links::kTrelLinePoints);
            if (c < 2)
                continue;
            lineX.emplace_back();
            lineY.emplace_back();
            for (int i = 0; i < c; ++i) {
                lineX.back().push_back(d.ZahyouXY.at(line, i).X);
                lineY.back().push_back(d.ZahyouXY.at(line, i).Y);
            }
        }
    }

    // Inside the caller's bracket: the stratum polygons down to `bottom`. False when the
    // library builds none.
    bool build(links::TrelInLibrary& lib, double bottom) const
    {
        if (groundX.size() < 2)
            return false;
        lib.AddShape(TrelShapeTerrain, static_cast<int>(groundX.size()), groundX.data(), groundY.data());
        for (size_t k = 0; k < lineX.size(); ++k)
            lib.AddShape(TrelShapeStratumLine, static_cast<int>(lineX[k].size()), lineX[k].data(), lineY[k].data());
        return lib.CreatePolygon(bottom, 0) >= 0;
    }
};

int16_t errorCode(const Design& d) { return d.AncEngine ? d.AncEngine->ErrorCode() : 0; }
void setErrorCode(Design& d, int16_t v)
{
    if (d.AncEngine)
        d.AncEngine->setErrorCode(v);
}

// The results of a case whose engine returned no record: one per registered tendon
// specification, with the case status (a case that failed without a reason of its own is
// "計算不能", never a valid pattern). α and θ are the Singles the engine was given.
void addFailedCase(Design& d, SearchData& sd, int16_t status)
{
    if (status == KekkaStatus::Ok || status == KekkaStatus::AngleOut)
        status = KekkaStatus::NotComputable;
    const CaseWork& w = sd.Work;
    const int specs = std::max<int>(0, d.AncInput.tendonCount());
    for (int j = 0; j < specs; ++j) {
        KekkaRecord r;
        r.setRows(w.CurRows);
        r.setInclination(d.AncInput.inclinationEnd());
        r.setHorizontalSpacing(static_cast<float>(w.CurA));
        r.setSlipAngle(d.AncInput.slipGradient());
        r.setStatus(status);
        r.setTendonName(StatusText(status, r.tendonName()));
        d.KekkaList.push_back(r);
        d.KekkaCostList.emplace_back();
        sd.Tables.CaseRowFreeLengths.emplace_back().fill(0);
        sd.Tables.CaseStrataLengths.emplace_back().fill(0);
        sd.Tables.CaseHanGroups.emplace_back();
        if (!d.TrelKekkaList)
            d.TrelKekkaList = std::make_shared<CDataTRELKekkaList>();
        d.TrelKekkaList->AddNew();
    }
    d.KekkaCount = static_cast<int16_t>(d.KekkaList.size());
}

bool pitchesPositive(const Design& d)
{
    return d.AutoRangeA.Pitch > 0 && d.AutoRangeRows.Pitch > 0 && d.AutoRangeAlpha.Pitch > 0;
}

// One case (a, m, α): layout, engine, completion of every result.
void runCase(Design& d, SearchData& sd, links::TrelInLibrary* lib, const StrataShapes& shapes,
             SearchObserver& observer, std::vector<KekkaRecord>& results, ResultRows& rows)
{
    CaseWork& w = sd.Work;
    int16_t s = 0;
    setErrorCode(d, 0);
    w.ClearCase();
    sd.Fit.ResetCase();
    d.AncInput.setInclination(static_cast<float>(w.CurAlpha));
    d.AncInput.setInclinationEnd(static_cast<float>(w.CurAlpha));
    d.AncInput.setInclinationPitch(1.0f);

    Layout_Norimen(d, w, sd.Lines);
    s = errorCode(d);
    QString modeText;
    const double theta = GetSlopeAngle(d, w, sd.Lines.SlopeDownRight, d.ThetaMode, modeText);
    d.AncInput.setSlipGradient(static_cast<float>(theta));

    Calc_CaseResults(d, results);
    const int c = static_cast<int>(results.size());
    if (errorCode(d) != 0)
        s = errorCode(d);

    CaseContext ctx;
    ctx.CaseStatus = s;
    ctx.Theta = theta;
    ctx.HanType = d.HanEngine ? d.HanEngine->HanType() : 0;
    ctx.HeadOffset = GetHeadOffset(d);
    ctx.RoundUnit = GetRoundUnit(d, d.FreeLenRoundMode);
    ctx.VerticalPitch = GetVerticalPitch(d, w.CurA);
    w.FreeLenRoundUnitInForce = ctx.RoundUnit;
    w.BaseFreeLengths = w.RowFreeLengths;
    {
        std::optional<links::TrelInSession> session;
        links::TrelInLibrary* polygons = nullptr;
        if (lib) {
            session.emplace(*lib);
            if (shapes.build(*lib, sd.Lines.PolygonBottom))
                polygons = lib;
        }
        for (int q = 0; q < c; ++q) {
            CompleteResult(d, sd, polygons, results[static_cast<size_t>(q)], static_cast<int16_t>(q), ctx, rows);
            observer.caseDrawn(d, sd, rows);
        }
        if (c == 0)
            addFailedCase(d, sd, errorCode(d));
    }
}

} // namespace

SearchData& searchData(Design& d)
{
    if (!d.SearchWork)
        d.SearchWork = std::make_shared<SearchData>();
    return *d.SearchWork;
}

SearchOutcome Calc_AllCases(Design& d)
{
    SearchObserver quiet;
    return Calc_AllCases(d, quiet);
}

void Calc_CaseResults(Design& d, std::vector<KekkaRecord>& results)
{
    results.clear();
    if (!d.AncEngine)
        return;
    if (!d.AncCheckSet)
        d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    d.AncEngine->CalculateCase(d.AncInput, d.AncCheckArgs.Second, d.AncCheckArgs.First, *d.AncCheckSet);
    const int16_t c = d.AncEngine->ResultCount();
    if (c > 0) {
        results.resize(static_cast<size_t>(c));
        d.AncEngine->GetResults(results);
    }
    // The approximate cost reads the per-tendon records of every case in result order; the
    // cost step may keep them from being collected.
    if (d.GaisanFlags[0] != 1)
        AddAncRecords(d);
}

SearchOutcome Calc_AllCases(Design& d, SearchObserver& observer)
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

    SearchData& sd = searchData(d);
    CaseWork& w = sd.Work;
    // The result window prices the new results afresh.
    d.GaisanFlags[1] = 1;
    d.KekkaCount = 0;
    ancrecords::restart(d);
    d.KekkaList.clear();
    d.KekkaCostList.clear();
    d.KekkaMasterList.clear();
    d.KekkaMasterCostList.clear();
    d.KekkaMasterCount = 0;
    d.TrelKekkaList = std::make_shared<CDataTRELKekkaList>();
    const auto n = static_cast<size_t>(out.PatternCount);
    d.KekkaList.reserve(n);
    d.KekkaCostList.reserve(n);
    sd.Tables.Reset(-1);
    sd.Tables.CaseRowFreeLengths.clear();
    sd.Tables.CaseStrataLengths.clear();
    sd.Tables.CaseHanGroups.clear();
    sd.Tables.CaseRowFreeLengths.reserve(n);
    sd.Tables.CaseStrataLengths.reserve(n);
    sd.Tables.CaseHanGroups.reserve(n);
    w.ClearCase();
    w.FaceAngles.fill(0);
    w.AttachAngles.fill(0);
    d.AncEngine->GetLimits(w.CurAncLimits);
    // The engine designs with the drilling diameter of the conditions.
    d.AncInput.setDrillOption(d.AncInput.sakukoukeiType());
    d.AncInput.setFixedDrillDiameter(d.AncInput.sakukoukeiValue());
    PrepareSectionLines(d, *lib, sd.Lines);
    const StrataShapes shapes(d);

    const auto as = cond::PatternSteps(d.AutoRangeA);
    const auto ms = cond::PatternSteps(d.AutoRangeRows);
    const auto alphas = cond::PatternSteps(d.AutoRangeAlpha);
    std::vector<KekkaRecord> results;
    results.reserve(static_cast<size_t>(std::max<int>(1, d.AncInput.tendonCount())));
    auto rows = std::make_unique<ResultRows>();
    for (double a : as) {
        w.CurA = a;
        d.AncInput.setVerticalSpacing(GetVerticalPitch(d, a));
        d.AncInput.setDesignKind(0);
        d.AncInput.setHorizontalSpacing(static_cast<float>(a));
        for (double m : ms) {
            w.CurRows = static_cast<int16_t>(std::lround(m));
            d.AncInput.setRows(w.CurRows);
            for (double alpha : alphas) {
                w.CurAlpha = alpha;
                runCase(d, sd, lib.get(), shapes, observer, results, *rows);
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

    if (d.HanEngine)
        d.HanEngine->EndCaseRun(static_cast<int16_t>(d.HanInput.hanTypeIndex() + 1));
    d.AncEngine->EndCaseRun();
    if (d.KekkaCount > 0) {
        d.KekkaMasterList = d.KekkaList;
        d.KekkaMasterCostList = d.KekkaCostList;
    }
    d.AncRecordCount = 0;
    d.KekkaMasterCount = d.KekkaCount;
    return out;
}

} // namespace layout
