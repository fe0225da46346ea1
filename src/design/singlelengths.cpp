/*
 * Lays one result of the anchor engine's last run out on the slope to get its free lengths per row
 * and drilled lengths per stratum, or a message saying why there are none. Callers go through Of,
 * which stores the outcome in Design::LastRunLengths and runs LayOut only for an entry not yet
 * known. Nothing ties a stored entry to the inputs it came from, so it stays in force until Forget
 * empties the store.
 */
#include "design/singlelengths.h"

#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "layout/casepipeline.h"
#include "layout/completion.h"
#include "layout/norimenlayout.h"
#include "layout/searchgeometry.h"
#include "links/trelinlibrary.h"
#include "model/ancrecords.h"
#include "platform/vberror.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace singlelengths {

namespace {

constexpr int kSlopeRanges = 10;

bool hasSlopeRange(const Design& d)
{
    for (int i = 0; i < kSlopeRanges; ++i) {
        const NorimenRange& r = d.NorimenRanges[static_cast<size_t>(i)];
        // A range counts once both ends are set and differ: 2 to 5 passes, while 0 to 5 or 3 to 3
        // does not.
        if (r.TopIndex > 0 && r.BottomIndex > 0 && r.TopIndex != r.BottomIndex)
            return true;
    }
    return false;
}

// What the layout changes of the engines' state and the single calculation keeps (the layout
// reads the design and writes the case's own records, never the design's).
struct Kept {
    const Design& d;
    int16_t errorCode;
    explicit Kept(const Design& design)
        : d(design), errorCode(design.AncEngine ? design.AncEngine->ErrorCode() : int16_t(0))
    {
    }
    // Runs on every way out of LayOut after construction, exceptions included. The reaction record
    // is read from the design at this moment, so the design must outlive this object.
    ~Kept()
    {
        if (d.AncEngine)
            d.AncCaseRun().setErrorCode(errorCode);
        if (d.HanEngine) {
            d.HanCaseRun().PutRecord(d.HanInput);
            d.HanCaseRun().EndCaseRun(0);
        }
    }
};

// Known is set on failures too, so Of keeps the message and does not repeat the layout.
Design::LastRunRowLengths failed(const QString& why)
{
    Design::LastRunRowLengths out;
    out.Known = true;
    out.Why = why;
    return out;
}

} // namespace

// `p` counts from 1. The checks up to the bond length return before any engine state is touched,
// so they need no restoring.
Design::LastRunRowLengths LayOut(Design& d, int p)
{
    if (!d.AncEngine || p < 1 || p > d.AncEngine->ResultCount())
        return failed(QStringLiteral("アンカーの設計結果がないため、削孔長を求められません。"));
    if (d.ZahyouCount[0] < 2 || d.ZahyouCount[1] < 2 || d.ZahyouCount[2] < 2)
        return failed(QStringLiteral("断面（地表面・すべり面・定着地盤）が入力されていないため、"
                                     "自由長と土質別の削孔長を求められません。"));
    if (!hasSlopeRange(d))
        return failed(QStringLiteral("法面範囲が設定されていないため、アンカーを配置できず、"
                                     "自由長と土質別の削孔長を求められません。"));
    auto lib = links::TrelInLibrary::shared();
    if (!lib)
        return failed(QStringLiteral("地層の計算ライブラリを読み込めないため、土質別の削孔長を求められません。"));

    std::vector<KekkaRecord> results(static_cast<size_t>(d.AncEngine->ResultCount()));
    d.AncEngine->GetResults(results);
    const KekkaRecord record = results[static_cast<size_t>(p - 1)];
    // Written as a negation so that a NaN length is refused along with zero and negative ones.
    if (!(record.bondLength() > 0))
        return failed(QStringLiteral("テンドンが決まらないため、削孔長を求められません。"));

    // Declared outside the try block, so the state is put back only after the working objects
    // inside it are destroyed.
    Kept kept(d);
    Design::LastRunRowLengths out;
    out.Known = true;
    try {
        auto sd = std::make_unique<layout::SearchData>();
        layout::CaseWork& w = sd->Work;
        w.ClearCase();
        d.AncEngine->GetLimits(w.CurAncLimits);
        layout::PrepareSectionLines(d, *lib, sd->Lines);
        // The single design's own record, as it designed.
        layout::TakeDesignRecords(d, *sd, false);
        const AncDesignRecord& in = d.AncInput;
        layout::SetUpCase(d, *sd, in.horizontalSpacing(), in.rows(), in.inclination());
        layout::CaseRun run;
        layout::LayOutCase(d, *sd, layout::CaseSteps{}, run);
        if (w.RowsPlaced <= 0)
            return failed(QStringLiteral("法面範囲にアンカーを配置できないため、自由長と土質別の削孔長を求められません。"));
        // Fewer rows than designed is not a failure: with 3 of 5 placed, the note goes into Why
        // and Valid still becomes true. Valid, not an empty Why, tells success.
        if (w.RowsPlaced != in.rows())
            out.Why = QStringLiteral("法面範囲に配置できたのは %1 段です（設計は %2 段）。").arg(w.RowsPlaced).arg(in.rows());

        layout::CaseContext ctx;
        ctx.CaseStatus = 0;
        ctx.Theta = run.Theta;
        ctx.HanType = d.HanEngine ? d.HanEngine->HanType() : int16_t(0);
        ctx.HeadOffset = layout::GetHeadOffset(d);
        ctx.RoundUnit = layout::GetRoundUnit(d, d.FreeLenRoundMode);
        ctx.VerticalPitch = layout::GetVerticalPitch(d, w.CurA);
        w.FreeLenRoundUnitInForce = ctx.RoundUnit;
        w.BaseFreeLengths = w.RowFreeLengths;

        const layout::StrataShapes shapes(d);
        layout::StrataBracket bracket(shapes, lib.get(), sd->Lines.PolygonBottom);
        sd->Lines.LayerOfPolygon = bracket.layers();
        sd->Lines.UnseenPolygons = bracket.unseen();
        if (!bracket.polygons())
            return failed(QStringLiteral("地層の区分が作れないため、土質別の削孔長を求められません。"));
        CaseResult result;
        auto rows = std::make_unique<layout::ResultRows>();
        layout::CompleteCaseResult(d, *sd, bracket.polygons(), record, static_cast<int16_t>(p - 1), ctx, result, *rows);
        // Both stops are tested before anything is copied to `out`, so partial lengths are not
        // returned.
        if (rows->StrataRefused > 0)
            return failed(QStringLiteral("アンカーが地層と交わる点が多すぎるため、土質別の削孔長を求められません。"));
        // The pipeline's own stop for ground of no recognised layer, as the search takes it.
        if (rows->UnseenStopped)
            return failed(QStringLiteral("アンカーが地層認識の下端より下の、認識された地層に属さない地盤を削孔するため、"
                                         "土質別の削孔長を求められません。表示範囲の下端をこの地盤より下に移して"
                                         "「地層認識」を行い、その地層に地質を設定してください。"));
        out.Rows = rows->RowCount;
        out.FreeLengths = result.RowFreeLengths;
        out.StrataLengths = result.StrataLengths;
        out.Valid = true;
    } catch (const vb::VbError& e) {
        return failed(QStringLiteral("アンカーを断面に配置できませんでした。") + e.description());
    } catch (const std::exception& e) {
        return failed(QStringLiteral("アンカーを断面に配置できませんでした。") + QString::fromLocal8Bit(e.what()));
    }
    return out;
}

// The reference points into the store, which a later call with a larger `p` may resize and Forget
// empties; copy the entry to keep it.
const Design::LastRunRowLengths& Of(Design& d, int p)
{
    static const Design::LastRunRowLengths none = failed(QStringLiteral("アンカーの設計結果がありません。"));
    if (p < 1 || p >= ancrecords::kLastRunEntries)
        return none;
    // Slot 0 stays unused: p = 3 on an empty store makes four entries, and 1 and 2 are worked out
    // when asked for.
    if (d.LastRunLengths.size() <= static_cast<size_t>(p))
        d.LastRunLengths.resize(static_cast<size_t>(p) + 1);
    Design::LastRunRowLengths& e = d.LastRunLengths[static_cast<size_t>(p)];
    // `e` stays bound while LayOut runs, so LayOut must not resize LastRunLengths.
    if (!e.Known)
        e = LayOut(d, p);
    return e;
}

void Forget(Design& d) { d.LastRunLengths.clear(); }

} // namespace singlelengths
