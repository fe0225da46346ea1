#include "layout/completion.h"

#include "layout/rowsort.h"
#include "layout/searchgeometry.h"

#include "data/headthickness.h"
#include "data/thickness.h"
#include "data/trelkekka.h"
#include "engines/anchor/anccalc.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "ranges/scaffold.h"
#include "records/hantype.h"
#include "records/uragome.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace layout {

namespace {

// The added plate thickness of the tendon specification (m); an unset entry adds nothing.
double addedThickness(const Design& d, int16_t spec)
{
    if (d.ThicknessOther != -1 || !d.ThicknessList)
        return 0;
    return HeadThicknessAllowance(*d.ThicknessList, spec);
}

// The bond-length checks: true when the result passes; `status` becomes 5 or 6 only from 0
// or 7.
bool bondLengthChecks(const KekkaRecord& r, const AncLimits& limits, int16_t& status)
{
    auto fail = [&](int16_t code) {
        if (status == KekkaStatus::Ok || status == KekkaStatus::AngleOut)
            status = code;
        return false;
    };
    const float La = r.bondLength();
    if (La == 0)
        return fail(KekkaStatus::NoTendon);
    const int16_t cls = r.anchorClass();
    if (cls == 6) {
        if (r.la() > limits.class6LaMax())
            return fail(KekkaStatus::LaOutOfRange);
    } else if (cls == 7) {
        if (r.overLimitFlag() != 0)
            return fail(KekkaStatus::LaOutOfRange);
    } else if (La > limits.bondLengthMax()) {
        return fail(KekkaStatus::LaOutOfRange);
    }
    return true;
}

// The lengths of the anchor line H–T per soil code into the strata table of the result, and
// the head extra length e of the row with them. Without stratum polygons the line has no
// segments and writes nothing, e included.
// The length of p1–p2 below the elevation `below` (the whole length for ∞), to the millimetre.
double lengthBelow(const PointXY& p1, const PointXY& p2, double below)
{
    double f = 1; // the share of the segment below
    if (std::isfinite(below)) {
        const double lo = std::min(p1.Y, p2.Y), hi = std::max(p1.Y, p2.Y);
        if (lo >= below)
            f = 0;
        else if (hi > below)
            f = (below - lo) / (hi - lo);
    }
    return std::nearbyint(f * GetDistance(p1, p2) * 1000) / 1000;
}

// Notes that a row drills ground of no recognised layer: a piece of the line in such a polygon,
// a millimetre long or more where the polygon holds it.
void noteUnseen(const std::vector<strata::UnseenPolygon>& unseen, int polygon, const PointXY& p1, const PointXY& p2,
                ResultRows& rows)
{
    if (polygon < 0 || static_cast<size_t>(polygon) >= unseen.size())
        return;
    const strata::UnseenPolygon& g = unseen[static_cast<size_t>(polygon)];
    if (!g.Unseen || !(lengthBelow(p1, p2, g.Below) > 0))
        return;
    if (std::find(rows.UnseenDrilled.begin(), rows.UnseenDrilled.end(), polygon) == rows.UnseenDrilled.end())
        rows.UnseenDrilled.push_back(polygon);
}

void measureStrata(const Design& d, links::TrelInLibrary& lib, const SectionLines& lines, const PointXY& h,
                   const PointXY& t, int row, double e, AncStrataLengths& strata, ResultRows& rows)
{
    const std::vector<int16_t>& layerOf = lines.LayerOfPolygon;
    std::array<double, TRELIN_CROSS_POINTS> xs{}, ys{};
    const int n = lib.GetCrossPointsByPolygon(h.X, h.Y, t.X, t.Y, xs.data(), ys.data());
    if (n < 0) {
        // The polygons are built, so the line has more crossings than the buffer holds: the
        // library wrote nothing; the row keeps its head extra and no soil lengths.
        ++rows.StrataRefused;
        strata[static_cast<size_t>(kHeadExtraBase + row)] = e;
        return;
    }
    if (n >= 2)
        strata[static_cast<size_t>(kHeadExtraBase + row)] = e;
    int16_t prev = 0;
    for (int a = 0; a + 1 < std::min(n, TRELIN_CROSS_POINTS); ++a) {
        int16_t soil = 0;
        int polygon = -1;
        const PointXY p1{xs[static_cast<size_t>(a)], ys[static_cast<size_t>(a)]};
        const PointXY p2{xs[static_cast<size_t>(a + 1)], ys[static_cast<size_t>(a + 1)]};
        const double len = SegmentSoilLength(d, lib, soil, p1, p2, layerOf, &polygon);
        noteUnseen(lines.UnseenPolygons, polygon, p1, p2, rows);
        if (a == n - 2 && a != 0 && soil == 1)
            soil = prev;
        prev = soil;
        if (soil >= 0 && soil < kSoilCodes)
            strata[static_cast<size_t>(soil * kRowSlots + row)] += len;
    }
}

} // namespace

bool BondLengthRed(const KekkaRecord& r, const AncLimits& limits)
{
    switch (r.anchorClass()) {
    case 6: return r.la() > limits.class6LaMax();
    case 7: return r.overLimitFlag() != 0;
    default: return r.bondLength() > limits.bondLengthMax() || !(r.bondLength() > 0);
    }
}

namespace {

template <typename T, size_t N>
void swapAt(std::array<T, N>& a, size_t i, size_t j)
{
    std::swap(a[i], a[j]);
}

// Puts the placed rows in height order, highest first: the copy of the head points in layout
// order (RowHeadPointsSorted) into `rows.SortedHeads`, with the totals, the free lengths, the
// min-free flags, the result's free lengths and strata rows and, once per layout, the slip
// angles. `rows.SortedOrder` names the layout row of every sorted row.
void sortRows(CaseWork& w, AncRowFreeLengths& free, AncStrataLengths& strata, ResultRows& rows)
{
    const auto n = static_cast<size_t>(std::clamp<int>(w.RowsPlaced, 0, kRowSlots));
    const bool withSlipAngles = !w.SlipAnglesSorted;
    w.SlipAnglesSorted = true;
    rows.SortedHeads = w.RowHeadPointsSorted;
    for (size_t i = 0; i < rows.SortedOrder.size(); ++i)
        rows.SortedOrder[i] = static_cast<int16_t>(i);
    SortRowsByHeight(std::span<PointXY>(rows.SortedHeads.data(), n), [&](size_t i, size_t j) {
        swapAt(rows.SortedOrder, i, j);
        swapAt(w.RowTotalLengths, i, j);
        swapAt(w.RowFreeLengths, i, j);
        swapAt(w.MinFreeFlags, i, j);
        swapAt(free, i, j);
        for (size_t s = 0; s <= static_cast<size_t>(kSoilCodes); ++s) // eleven soil rows and the head-extra row
            swapAt(strata, s * kRowSlots + i, s * kRowSlots + j);
        if (withSlipAngles)
            swapAt(w.RowSlipAngles, i, j);
    });
}

std::shared_ptr<CDataTRELKekkaItem> exchangeItem(const Design& d, const SearchData& sd, const KekkaRecord& r,
                                                const AncStrataLengths& strata)
{
    const CaseWork& w = sd.Work;
    auto item = std::make_shared<CDataTRELKekkaItem>(w.TrelNoriList ? w.TrelNoriList
                                                                   : std::make_shared<CDataTRELKekkaNoriList>());
    const AncDesignRecord& in = sd.AncInput;
    // Two decimals as the text form gives them; a Single is taken with its own seven digits
    // (Td 123.445 as a Single reads "123.445" and gives 123.45).
    auto two = [](double v) { return RoundText(v, "0.00"); };
    auto twoSingle = [](float v) { return RoundSingleText(v, "0.00"); };
    item->setBookType(in.designStandard());
    item->setAncTaValid(r.validFlag());
    item->setAncName(r.productName());
    item->setAncSyubetu(r.anchorKind());
    item->setAncYobina(r.tendonName());
    item->setSyutyo(r.perimeter());
    item->setSakukoukei(r.drillDiameter());
    item->setSlopeType(d.ThetaMode);
    item->setSlopeValue(d.ThetaValue);
    item->setFormulaType(in.formulaKind());
    item->setHikitome(in.pullEffect());
    item->setSimetuke(in.tighteningEffect());
    item->setPhiType(in.frictionKind());
    item->setTanphi(in.tanPhi());
    item->setCoefficientType(in.anchorRank());
    item->setCoefficientTysValue(r.tysCoefficient());
    item->setCoefficientTusValue(r.tusCoefficient());
    item->setTau(twoSingle(in.skinFriction(d.UnitSystem == 0 ? 0 : 1)));
    item->setTaub(r.bondStress());
    item->setFs(twoSingle(in.safetyFactor()));
    item->setKakudo(two(w.CurAlpha));
    item->setSuihei(two(w.CurA));
    item->setTd(twoSingle(r.td()));
    item->setLa(twoSingle(r.bondLength()));
    item->setTys(r.tys());
    item->setTus(r.tus());
    auto lens = item->AncTyoList();
    if (!lens) {
        lens = std::make_shared<CDataAncLenList>();
        item->setAncTyoList(lens);
    }
    // The rows' items are made in one block; each is held through the block, which lives as
    // long as any of them.
    const int rows = std::clamp<int>(w.RowsPlaced, 0, kRowSlots);
    if (rows > 0) {
        const auto block = std::make_shared<CDataAncLenItem[]>(static_cast<size_t>(rows));
        lens->reserve(lens->size() + static_cast<size_t>(rows));
        for (int row = 1; row <= rows; ++row) {
            std::shared_ptr<CDataAncLenItem> len(block, &block[static_cast<size_t>(row - 1)]);
            len->setJiyutyo(w.RowFreeLengths[static_cast<size_t>(row - 1)]);
            len->setHanAtusa(strata[static_cast<size_t>(kHeadExtraBase + row - 1)]);
            lens->Add(std::move(len));
        }
    }
    return item;
}

} // namespace

double GetHeadOffset(const Design& d)
{
    const auto& u = d.HanSectionObjects.Uragome;
    return u ? u->HeadOffsetM() : 0;
}

double RoundUpFreeLength(double x, double unit)
{
    // The unit is taken in whole millimetres (a Single unit such as 0.3 would carry binary
    // noise into every multiple). x is a sum of millimetre values; a few ulps of binary noise
    // in it do not count as a part of a millimetre.
    const long long um = std::llround(unit * 1000);
    if (um <= 0)
        return x;
    double xm = x * 1000;
    if (std::fabs(xm - std::nearbyint(xm)) < 1e-6)
        xm = std::nearbyint(xm);
    long long q = static_cast<long long>(std::floor(xm / static_cast<double>(um)));
    if (static_cast<double>(q * um) < xm)
        ++q;
    return static_cast<double>(q * um) / 1000.0;
}

double RowFreeLength(double headExtra, double baseFreeLength, double unit)
{
    if (std::llround(unit * 1000) <= 0)
        return baseFreeLength;
    return RoundUpFreeLength(headExtra + baseFreeLength, unit);
}

bool BodiesPerRow(int16_t engineType)
{
    const int16_t code = hanTypeCode(engineType);
    return code == HanTypeCode::FrameCastInPlace || code == HanTypeCode::FrameSprayed
        || code == HanTypeCode::ContinuousPlate;
}

int16_t CompleteCaseResult(const Design& d, SearchData& sd, links::TrelInLibrary* lib, const KekkaRecord& record,
                           int16_t q, const CaseContext& ctx, CaseResult& out, ResultRows& rows, const FitStep& fit)
{
    CaseWork& w = sd.Work;

    int16_t t = ctx.CaseStatus;
    if (d.AncEngine)
        d.AncCaseRun().setErrorCode(0);
    w.RowTotalLengths.fill(0);
    w.RowFreeLengths.fill(0);
    w.MinFreeFlags.fill(0);

    out.Record = record;
    out.Cost = KekkaCostRecord();
    out.RowFreeLengths.fill(0);
    const bool scratch = &out == &sd.Scratch;
    if (scratch) {
        // Only the rows of the last result can hold values: each soil's block and the head
        // extras.
        const auto rowsUsed = static_cast<size_t>(std::clamp(sd.ScratchStrataRows, 0, kRowSlots));
        for (size_t block = 0; block <= static_cast<size_t>(kSoilCodes); ++block)
            std::fill_n(out.StrataLengths.begin() + static_cast<std::ptrdiff_t>(block * kRowSlots), rowsUsed, 0.0);
    } else {
        out.StrataLengths.fill(0);
    }
    out.PatternSpec = HanPatternSpec{};
    out.GroupRows = w.GroupCounts;
    KekkaRecord& r = out.Record;
    KekkaCostRecord& cost = out.Cost;
    AncRowFreeLengths& free = out.RowFreeLengths;
    AncStrataLengths& strata = out.StrataLengths;

    r.setVerticalSpacing(static_cast<float>(ctx.VerticalPitch));
    const double La = r.bondLength();
    const bool valid = bondLengthChecks(r, w.CurAncLimits, t);
    if (valid) {
        cost.setBondLength(La * r.rows());
    } else {
        cost.setBondLength(0);
        r.setTendonName(QString());
        r.setLsa(0);
    }

    rows.BondLengthRed = BondLengthRed(r, w.CurAncLimits);
    rows.RowCount = static_cast<int16_t>(std::clamp<int>(w.RowsPlaced, 0, kRowSlots));
    out.StrataRows = rows.RowCount;
    if (scratch)
        sd.ScratchStrataRows = rows.RowCount;
    rows.PlacementFlag = 0;
    rows.StrataRefused = 0;
    rows.UnseenDrilled.clear();
    int16_t placement = 0;
    const bool perRow = BodiesPerRow(ctx.HanType);
    const PointXY dir{std::cos(w.AnchorAngle), std::sin(w.AnchorAngle)};
    for (int p = 0; p < rows.RowCount; ++p) {
        const auto P = static_cast<size_t>(p);
        if (p == 0) {
            w.CurrentSpec = q;
            int16_t f = FitResult::Fitted;
            if (fit)
                f = fit(d, sd, ctx.VerticalPitch, r);
            else if (d.HanEngine)
                f = Fit_Hanryokutai(d, w, ctx.VerticalPitch, sd.Fit, r);
            if (t == KekkaStatus::Ok || t == KekkaStatus::AngleOut) {
                t = StatusOfFit(t, f);
                placement = f == FitResult::Fitted ? -1 : 0;
            }
        }
        HanPatternSpec spec;
        spec.Text = sd.Fit.HanGroups[0].ProductName();
        spec.PlacementFlag = placement;
        double b = 0, c = 0;
        if (perRow) {
            spec.VerticalSize = static_cast<float>(ctx.VerticalPitch);
            spec.HorizontalSize = static_cast<float>(w.CurA);
            RowSectionPair& pair = w.RowPositions[std::min<size_t>(P + 1, kRowSlots - 1)];
            if (placement == -1) {
                if (AllRowSectionsEqual(w) == -1) {
                    spec.Thickness = pair.First;
                    spec.BeamWidth = pair.Second;
                }
            } else {
                pair = {};
            }
            b = pair.First / 1000.0;
            c = pair.Second / 1000.0;
        } else {
            const auto& g0 = sd.Fit.HanGroups[0];
            spec.VerticalSize = static_cast<float>(g0.Length1());
            spec.HorizontalSize = static_cast<float>(g0.Length2());
            spec.Thickness = g0.SectionTate();
            spec.BeamWidth = g0.SectionYoko();
            b = g0.SectionTate() / 1000.0;
            // The body under the head is drawn with the group's horizontal size; it adds
            // nothing to the head extra.
            c = g0.SectionYoko() / 1000.0;
        }
        out.PatternSpec = spec;

        const double e = b + ctx.HeadOffset + addedThickness(d, w.CurrentSpec);
        double lf = RowFreeLength(e, w.BaseFreeLengths[P], ctx.RoundUnit);
        if (static_cast<float>(lf) < w.CurAncLimits.freeLengthMin()) {
            lf = w.CurAncLimits.freeLengthMin();
            w.MinFreeFlags[P] = 1;
        }
        w.RowFreeLengths[P] = lf;
        w.RowTotalLengths[P] = La + lf;
        free[P] = lf;

        const PointXY H = w.RowHeadPoints[P];
        AnchorRowLine& line = rows.Rows[P];
        line.Head = H;
        line.Outer = {H.X - e * dir.X, H.Y - e * dir.Y};
        line.Tip = {H.X + (La + lf - e) * dir.X, H.Y + (La + lf - e) * dir.Y};
        line.FreeEnd = {line.Outer.X + lf * dir.X, line.Outer.Y + lf * dir.Y};
        line.FreeLength = lf;
        line.HeadExtra = e;
        line.BondLength = La;
        line.FaceAngle = w.HaichiWorkArrays[P].FaceAngle;
        line.Slot = w.HaichiWorkArrays[P].Slot;
        line.SectionHeight = b;
        line.SectionWidth = c;
        line.MinFree = w.MinFreeFlags[P];

        if (lib)
            measureStrata(d, *lib, sd.Lines, H, line.Tip, p, e, strata, rows);
    }
    // The stop for ground of no recognised layer, decided here for every caller of the
    // pipeline: a row that drills it leaves the lengths by soil unknown, so the pattern is not
    // priced as the soil of the layer above it. A pattern that was to be priced becomes "計算不能"
    // and keeps its tendon's name, which tells it from the engine's own (StoppedForUnseenGround).
    rows.UnseenStopped = !rows.UnseenDrilled.empty();
    if (rows.UnseenStopped && !KekkaStatus::replacesTendonName(t))
        t = KekkaStatus::NotComputable;
    else
        r.setTendonName(StatusText(t, r.tendonName()));
    r.setStatus(t);
    out.HanGroups = sd.Fit.HanGroups;

    sortRows(w, free, strata, rows);
    cost.setFreeLength(GetTotalFreeLength(w, w.RowsPlaced));
    cost.setSectionLength(cost.freeLength() + cost.bondLength());
    const float a = sd.AncInput.horizontalSpacing();
    cost.setLengthPer10m(a != 0 ? 10 / a * cost.sectionLength() : 0);

    {
        // Measured without drawing: the caller draws the case from its rows.
        basDrawAshiba::NullAshibaPainter painter;
        basDrawAshiba::NullAshibaCad cad;
        basDrawAshiba::AshibaContext actx;
        actx.Slope_flag = sd.Lines.SlopeDownRight;
        actx.SlopeDownRight = sd.Lines.SlopeDownRight;
        r.setScaffoldArea(basDrawAshiba::DrawAshiba(d, actx, painter, cad, rows.SortedHeads, rows.RowCount, 1.0, 0));
    }
    out.Exchange = exchangeItem(d, sd, r, strata);
    rows.Status = t;
    rows.PlacementFlag = placement;
    return t;
}

int16_t CompleteResult(Design& d, SearchData& sd, links::TrelInLibrary* lib, const KekkaRecord& record, int16_t q,
                       const CaseContext& ctx, ResultRows& rows)
{
    CaseResult& out = sd.Scratch;
    const int16_t t = CompleteCaseResult(d, sd, lib, record, q, ctx, out, rows);
    rows.ResultIndex = d.Results.Append(out);
    return t;
}

} // namespace layout
