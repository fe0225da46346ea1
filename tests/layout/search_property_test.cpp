// The search over many generated sections (section_generator.h), headless with our engines
// and the bridge library: every result of every section keeps the design invariants, a
// mirrored section gives the same result list, a stop after k cases leaves exactly the first
// k cases with a consistent master copy, and drawing every result again changes none of the
// search's results. The number of sections is TELVOR_SEARCH_SECTIONS (default 160); a
// sanitizer run raises it.
#include "faultlist.h"
#include "platform/drawsurface.h"
#include "section_generator.h"

#include "drawing/casedraw.h"
#include "layout/norimenlayout.h"
#include "layout/search.h"
#include "layout/searchgeometry.h"
#include "platform/messages.h"
#include "ranges/rangemeasure.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <cstdlib>
#include <map>
#include <memory>
#include <iomanip>
#include <sstream>

namespace {

using namespace layout;
using sectiongen::Faults;
using sectiongen::SectionSpec;
using sectiongen::sectionCount;

// The texts that replace the tendon name, byte for byte as the result lists show them.
const std::map<int16_t, QString>& statusTexts()
{
    static const std::map<int16_t, QString> t = {
        {1, QStringLiteral("Td範囲外")},  {2, QStringLiteral("計算不能")},   {3, QStringLiteral("配置不可2")},
        {4, QStringLiteral("配置不可1")}, {5, QStringLiteral("ﾃﾝﾄﾞﾝなし")}, {6, QStringLiteral("La範囲外")},
    };
    return t;
}

// Where a head lies along the usable line of its range, as (distance from the start of the
// range's line, distance off the line); the usable part runs from the bottom exclusion to the
// line's length less the top exclusion.
struct OnRange {
    double along = 0, off = 1e9, from = 0, to = 0;
};

OnRange placeOnRange(const Design& d, const NorimenRange& r, const PointXY& h)
{
    std::vector<PointXY> line;
    const int step = r.TopIndex > r.BottomIndex ? 1 : -1;
    if (r.LineType == 0) {
        const ZahyouPoint& b = ranges::GroundPoint(d, r.BottomIndex);
        const ZahyouPoint& t = ranges::GroundPoint(d, r.TopIndex);
        line = {{b.X, b.Y}, {t.X, t.Y}};
    } else {
        for (int p = r.BottomIndex;; p += step) {
            const ZahyouPoint& g = ranges::GroundPoint(d, p);
            line.push_back({g.X, g.Y});
            if (p == r.TopIndex)
                break;
        }
    }
    OnRange o;
    double start = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double dx = line[i + 1].X - line[i].X, dy = line[i + 1].Y - line[i].Y;
        const double len = std::hypot(dx, dy);
        const double t = ((h.X - line[i].X) * dx + (h.Y - line[i].Y) * dy) / len;
        const double off = std::fabs((h.X - line[i].X) * dy - (h.Y - line[i].Y) * dx) / len;
        // Lengths along the ground are taken to 0.001 m: a head may lie half a millimetre past a
        // point.
        if (t >= -2e-3 && t <= len + 2e-3 && off < o.off) {
            o.off = off;
            o.along = start + t;
        }
        start += len;
    }
    o.from = r.JyogaiFlag == 1 ? r.JyogaiBottom : 0;
    o.to = start - (r.JyogaiFlag == 1 ? r.JyogaiTop : 0);
    return o;
}

// Records the rows of every completed result and counts the cases; stops after `stopAfter`.
// Every placed row must lie on the usable part of its range.
class Recorder : public SearchObserver {
public:
    void caseDrawn(const Design& d, const SearchData& data, const ResultRows& rows) override
    {
        if (rowsOf.size() <= static_cast<size_t>(rows.ResultIndex)) {
            rowsOf.resize(static_cast<size_t>(rows.ResultIndex) + 1, -1);
            thetaOf.resize(rowsOf.size(), std::nan(""));
        }
        rowsOf[static_cast<size_t>(rows.ResultIndex)] = rows.RowCount;
        // θ the simple average of the traced rows' slip angles, or the fixed value.
        const auto idx = static_cast<size_t>(rows.ResultIndex);
        if (d.ThetaMode == 0)
            thetaOf[idx] = d.ThetaValue;
        else if (d.ThetaMode == 2 && rows.RowCount > 1) {
            double sum = 0;
            for (int p = 0; p < rows.RowCount; ++p)
                sum += data.Work.RowSlipAngles[static_cast<size_t>(p)];
            thetaOf[idx] = std::round(sum / rows.RowCount * 100) / 100;
        }
        ++drawn;
        for (int p = 0; p < rows.RowCount && misplaced.empty(); ++p) {
            const AnchorRowLine& row = rows.Rows[static_cast<size_t>(p)];
            const NorimenRange& r = d.NorimenRanges[static_cast<size_t>(row.Slot)];
            const OnRange o = placeOnRange(d, r, row.Head);
            if (o.off > 1e-3 || o.along < o.from - 2e-3 || o.along > o.to + 2e-3) {
                std::ostringstream m;
                m << "result " << rows.ResultIndex << " row " << p << " of range " << row.Slot + 1 << " lies at "
                  << o.along << " (off " << o.off << ") outside " << o.from << " to " << o.to;
                misplaced = m.str();
            }
        }
    }
    std::string misplaced;
    std::vector<double> thetaOf; // θ each result should carry; NaN when not worked out here
    void yield() override { ++cases; }
    bool stopRequested() override { return stopAfter > 0 && cases >= stopAfter; }
    std::vector<int> rowsOf; // rows placed per result; -1 for a case without engine records
    int drawn = 0;
    int cases = 0;
    int stopAfter = 0;
    // The search's working data, kept after the search (the engine limits it ran with).
    std::unique_ptr<SearchData> data = std::make_unique<SearchData>();
};

// The offsets of the bytes in which two records differ, for the report.
std::string differingBytes(const rec::RecordImage& a, const rec::RecordImage& b)
{
    std::string out;
    for (int i = 0; i < a.bytes().size() && i < b.bytes().size(); ++i)
        if (a.bytes()[i] != b.bytes()[i])
            out += " +" + std::to_string(i);
    return out.empty() ? " texts" : out;
}

struct Snapshot {
    std::vector<KekkaRecord> list;
    std::vector<KekkaCostRecord> cost;
    std::vector<AncRowFreeLengths> free;
    StrataLengthTable strata;
    explicit Snapshot(Design& d)
        : list(d.Results.KekkaList), cost(d.Results.KekkaCostList), free(d.Results.CaseRowFreeLengths),
          strata(d.Results.CaseStrataLengths)
    {
    }
};

SearchOutcome run(Design& d, const SectionSpec& s, Recorder& rec, double mirror = 1)
{
    sectiongen::apply(d, s, mirror);
    return Calc_AllCases(d, rec, *rec.data);
}

// The unit of the free-length rounding in force, mm (0: no rounding).
long long unitMm(const SectionSpec& s)
{
    const double u = s.roundMode == 0 ? 0.5 : s.roundMode == 1 ? 1.0 : static_cast<float>(s.roundUnit);
    return std::llround(u * 1000);
}

void checkResult(const Design& d, const SectionSpec& s, const AncLimits& limits, int k, int rowsPlaced, Faults& f)
{
    const CaseResults& sd = d.Results;
    const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(k)];
    const KekkaCostRecord& c = d.Results.KekkaCostList[static_cast<size_t>(k)];
    const AncRowFreeLengths& free = sd.CaseRowFreeLengths[static_cast<size_t>(k)];
    const int16_t st = r.status();
    if (st < 0 || st > 10)
        return f.add("result ", k, " status ", st);
    const auto& texts = statusTexts();
    const auto it = texts.find(st);
    if (it != texts.end() && r.tendonName() != it->second)
        f.add("result ", k, " status ", st, " shows '", r.tendonName().toStdString(), "'");
    if (it == texts.end())
        for (const auto& [code, text] : texts)
            if (r.tendonName() == text)
                f.add("result ", k, " status ", st, " carries the text of status ", code);

    // Td·f = Pr·a/m (both effects, tan φ of the conditions) for every designed result.
    if (r.td() > 0) {
        const double rad = (r.inclination() + r.slipAngle()) * 3.14159265358979 / 180;
        const double tanPhi = d.AncInput.tanPhi();
        const double fct = std::sin(rad) * tanPhi + std::cos(rad);
        const double rhs = s.pr * r.horizontalSpacing() / r.rows();
        if (std::fabs(r.td() * fct - rhs) > 2e-5 * rhs + 1e-4)
            f.add("result ", k, " Td·f ", r.td() * fct, " != Pr·a/m ", rhs);
    }
    if (st == KekkaStatus::Ok) {
        const float laMax = limits.bondLengthMax();
        if (!(r.bondLength() > 0) || r.bondLength() + 1e-4 < r.la() || r.bondLength() + 1e-4 < r.lsa()
            || (r.anchorClass() != 6 && r.anchorClass() != 7 && r.bondLength() > laMax))
            f.add("result ", k, " La ", r.bondLength(), " la ", r.la(), " lsa ", r.lsa(), " limit ", laMax);
        if (std::fabs(c.bondLength() - r.bondLength() * r.rows()) > 1e-6)
            f.add("result ", k, " bond length of the section ", c.bondLength());
    }
    if (st == KekkaStatus::Ok && rowsPlaced != r.rows())
        f.add("result ", k, " valid with ", rowsPlaced, " of ", r.rows(), " rows placed");
    if (r.bondLength() == 0 && st == KekkaStatus::Ok)
        f.add("result ", k, " valid without a bond length");

    // Free lengths: at least the minimum, on the unit in force, nothing behind the rows.
    const float lfMin = limits.freeLengthMin();
    const long long um = unitMm(s);
    double sum = 0;
    const int placed = std::max(0, rowsPlaced);
    for (int p = 0; p < kRowSlots; ++p) {
        const double v = free[static_cast<size_t>(p)];
        if (p >= placed) {
            if (v != 0)
                f.add("result ", k, " row ", p, " beyond the ", placed, " placed rows has ", v);
            continue;
        }
        sum += v;
        if (static_cast<float>(v) < lfMin)
            f.add("result ", k, " row ", p, " free length ", v, " below ", lfMin);
        const double mm = v * 1000;
        const bool whole = std::fabs(mm - std::nearbyint(mm)) < 1e-6;
        const bool onUnit = um <= 0 || (whole && std::llround(mm) % um == 0);
        const bool isMin = static_cast<float>(v) == lfMin;
        if (!isMin && !onUnit)
            f.add("result ", k, " row ", p, " free length ", v, " not on ", um, " mm");
    }
    // Strata: no row is longer in the ground than its anchor; the head extra is its own.
    const StrataLengthTable::View strata = sd.CaseStrataLengths[static_cast<size_t>(k)];
    for (int p = 0; p < placed; ++p) {
        double soil = 0;
        for (int code = 0; code < kSoilCodes; ++code)
            soil += strata[static_cast<size_t>(code * kRowSlots + p)];
        const double e = strata[static_cast<size_t>(kHeadExtraBase + p)];
        if (e < 0 || soil > free[static_cast<size_t>(p)] + r.bondLength() - e + 0.01)
            f.add("result ", k, " row ", p, " strata ", soil, " head extra ", e, " anchor ",
                  free[static_cast<size_t>(p)] + r.bondLength());
    }
    // The fixed tables: the groups of the ranges in use, the placement flag of the status.
    if (k < kResultSlots) {
        const auto& groups = sd.GroupRowTable[static_cast<size_t>(k)];
        int inGroups = 0;
        for (int slot = 0; slot < kRangeSlots; ++slot) {
            const NorimenRange& nr = d.NorimenRanges[static_cast<size_t>(slot)];
            const int16_t g = groups[static_cast<size_t>(slot)];
            if ((nr.TopIndex <= 0 || nr.BottomIndex <= 0) && g != -1)
                f.add("result ", k, " counts ", g, " rows in the unused range slot ", slot);
            inGroups += std::max<int>(0, g);
        }
        if (st == KekkaStatus::Ok && inGroups != placed)
            f.add("result ", k, " groups hold ", inGroups, " rows, ", placed, " placed");
        const int16_t flag = sd.PatternSpecs[static_cast<size_t>(k)].PlacementFlag;
        const bool placedBodies = st == KekkaStatus::Ok || st == KekkaStatus::AngleOut;
        if (placed > 0 && (flag == -1) != placedBodies)
            f.add("result ", k, " status ", st, " placement flag ", flag);
    }
    if (r.scaffoldArea() < 0)
        f.add("result ", k, " scaffold area ", r.scaffoldArea());
    if (std::fabs(c.lengthPer10m() - 10 / r.horizontalSpacing() * c.sectionLength()) > 1e-6 * (1 + c.lengthPer10m()))
        f.add("result ", k, " length per 10 m ", c.lengthPer10m());
    if (std::fabs(c.freeLength() - sum) > 1e-9)
        f.add("result ", k, " free length of the section ", c.freeLength(), " != ", sum);
    if (std::fabs(c.sectionLength() - (c.freeLength() + c.bondLength())) > 1e-9)
        f.add("result ", k, " section length ", c.sectionLength());
}

void checkSearch(Design& d, const SectionSpec& s, const SearchOutcome& out, const Recorder& rec, Faults& f)
{
    if (!out.Error.isEmpty())
        return f.add("search refused: ", out.Error.toStdString());
    const int specs = s.tendons;
    const int64_t count = cond::GetCaseCount(s.a, s.rows, s.alpha, 1);
    if (out.CasesRun != count || rec.cases != count)
        f.add("cases run ", out.CasesRun, " yields ", rec.cases, " of ", count);
    if (d.Results.KekkaCount != out.CasesRun * specs)
        f.add("results ", d.Results.KekkaCount, " for ", out.CasesRun, " cases × ", specs, " specifications");
    const CaseResults& sd = d.Results;
    const size_t n = d.Results.KekkaList.size();
    if (static_cast<size_t>(d.Results.KekkaCount) != n || d.Results.KekkaCostList.size() != n
        || sd.CaseRowFreeLengths.size() != n || sd.CaseStrataLengths.size() != n
        || sd.CaseHanGroups.size() != n || d.Results.TrelKekkaList->count() != static_cast<int>(n))
        return f.add("side tables sized unlike the ", n, " results");
    if (sd.PatternSpecs.size() != kResultSlots || sd.GroupRowTable.size() != kResultSlots)
        f.add("fixed tables of ", sd.PatternSpecs.size(), " and ", sd.GroupRowTable.size());
    if (d.Results.KekkaMasterCount != d.Results.KekkaCount || !(d.Results.KekkaMasterList == d.Results.KekkaList)
        || !(d.Results.KekkaMasterCostList == d.Results.KekkaCostList))
        f.add("master copy differs from the working list");
    // The user's entries stay as entered.
    if (d.FreeLenRoundUnit != s.roundUnit || d.AnchorageAllowance != s.allowance)
        f.add("the search changed the user's unit or allowance");
    if (!rec.misplaced.empty())
        f.add(rec.misplaced);
    for (size_t k = 0; k < n; ++k) {
        const double theta = k < rec.thetaOf.size() ? rec.thetaOf[k] : std::nan("");
        if (!std::isnan(theta) && std::fabs(d.Results.KekkaList[k].slipAngle() - theta) > 1e-4)
            f.add("result ", k, " θ ", d.Results.KekkaList[k].slipAngle(), " not ", theta);
        const int placed = k < rec.rowsOf.size() ? rec.rowsOf[k] : -1;
        checkResult(d, s, rec.data->Work.CurAncLimits, static_cast<int>(k), placed, f);
    }
}

// The section searched as it is and mirrored: the invariants hold for every result and the
// two result lists agree. Adds the statuses seen to `statuses`.
void checkSearchAndMirror(const SectionSpec& s, Faults& f, std::map<int16_t, int>& statuses)
{
    Design d, m;
    Recorder rec, recM;
    const SearchOutcome out = run(d, s, rec);
    checkSearch(d, s, out, rec, f);
    const SearchOutcome outM = run(m, s, recM, -1);
    checkSearch(m, s, outM, recM, f);
    for (const KekkaRecord& r : d.Results.KekkaList)
        ++statuses[r.status()];
    if (m.Results.KekkaCount != d.Results.KekkaCount)
        return f.add("mirror gives ", m.Results.KekkaCount, " results, not ", d.Results.KekkaCount);
    for (size_t k = 0; k < d.Results.KekkaList.size(); ++k) {
        const KekkaRecord& a = d.Results.KekkaList[k];
        const KekkaRecord& b = m.Results.KekkaList[k];
        const double la = d.Results.KekkaCostList[k].sectionLength(), lb = m.Results.KekkaCostList[k].sectionLength();
        if (a.status() != b.status() || a.tendonName() != b.tendonName() || a.td() != b.td()
            || a.bondLength() != b.bondLength() || a.slipAngle() != b.slipAngle() || std::fabs(la - lb) > 1e-9)
            f.add("mirror differs at result ", k, ": status ", a.status(), "/", b.status(), " Td ", a.td(), "/",
                  b.td(), " La ", a.bondLength(), "/", b.bondLength(), " θ ", a.slipAngle(), "/", b.slipAngle(),
                  " L ", la, "/", lb);
    }
}

// A stop after `k` cases leaves the results of the first k cases, k × the specifications, the
// same as a full search's, with a master copy of them.
void checkStop(const SectionSpec& s, int k, Faults& f)
{
    Design full, part;
    Recorder all;
    run(full, s, all);
    if (all.cases <= k)
        return;
    Recorder rec;
    rec.stopAfter = k;
    const SearchOutcome out = run(part, s, rec);
    if (!out.Stopped || out.CasesRun != k)
        f.add("stop after ", k, " ran ", out.CasesRun, " cases");
    if (part.Results.KekkaCount != k * s.tendons || part.Results.KekkaMasterCount != part.Results.KekkaCount
        || !(part.Results.KekkaMasterList == part.Results.KekkaList) || !(part.Results.KekkaMasterCostList == part.Results.KekkaCostList))
        f.add("stop after ", k, ": ", part.Results.KekkaCount, " results, master ", part.Results.KekkaMasterCount);
    for (size_t i = 0; i < part.Results.KekkaList.size() && i < full.Results.KekkaList.size(); ++i)
        if (!(part.Results.KekkaList[i] == full.Results.KekkaList[i]) || !(part.Results.KekkaCostList[i] == full.Results.KekkaCostList[i]))
            f.add("stopped result ", i, " differs from the full search");
}

// Drawing every result of a search again (as the result pane does, from the master copy)
// leaves every result and side table of the search as it was.
void checkDrawing(const SectionSpec& s, Faults& f)
{
    Design d;
    Recorder rec;
    run(d, s, rec);
    const Snapshot before(d);
    draw::RecordingDrawSurface surface;
    cad::RecordingCad cad;
    drawing::CadExportState cadState;
    const DrawViewRecord view{d.DrawRange.Xstart, d.DrawRange.Xend, d.DrawRange.Ystart, d.DrawRange.Yend, 10};
    drawing::CaseCanvas canvas{d, surface, view, cad, cadState, ranges::IsSlopeDownRight(d)};
    // The drawing's layout is the search's own (no layout hook), as on the section screen.
    const drawing::CaseDrawHooks hooks;
    drawing::DrawnCase drawn;
    for (int k = 0; k < d.Results.KekkaMasterCount; ++k) {
        const KekkaRecord& m = d.Results.KekkaMasterList[static_cast<size_t>(k)];
        surface.Clear();
        drawing::Draw_Kekka(d, canvas, {k, m.horizontalSpacing(), m.rows(), m.inclination(), false}, hooks, drawn);
    }
    const Snapshot after(d);
    for (size_t k = 0; k < before.list.size(); ++k) {
        const KekkaRecord& a = before.list[k];
        const KekkaRecord& b = after.list[k];
        if (!(a == b))
            f.add("result ", k, " (status ", a.status(), ") changed by its drawing at", differingBytes(a, b), ": θ ",
                  a.slipAngle(), "→", b.slipAngle());
        if (!(before.cost[k] == after.cost[k]))
            f.add("cost record ", k, " changed by its drawing");
        if (before.free[k] != after.free[k])
            for (int p = 0; p < kRowSlots; ++p)
                if (before.free[k][static_cast<size_t>(p)] != after.free[k][static_cast<size_t>(p)]) {
                    f.add("result ", k, " (status ", a.status(), ") row ", p, " free length ",
                          before.free[k][static_cast<size_t>(p)], "→", after.free[k][static_cast<size_t>(p)]);
                    break;
                }
        if (before.strata[k] != after.strata[k])
            f.add("strata lengths ", k, " changed by its drawing");
    }
}

class SearchProperty : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layouttest::bridge()); }
    msg::ScriptedMessages messages;
};

TEST_F(SearchProperty, GeneratedSectionsKeepTheInvariantsAndMirror)
{
    std::string report;
    int results = 0;
    std::map<int16_t, int> statuses;
    for (int seed = 1; seed <= sectionCount(); ++seed) {
        const SectionSpec s = sectiongen::generate(static_cast<uint64_t>(seed));
        Faults f(s.name);
        checkSearchAndMirror(s, f, statuses);
        if (!f.empty())
            report += f.text();
    }
    EXPECT_TRUE(report.empty()) << report;
    for (const auto& [st, n] : statuses)
        results += n;
    // The generator reaches the outcomes that matter: valid patterns, the layout's failures,
    // failed bond lengths and fits.
    EXPECT_GT(statuses[KekkaStatus::Ok], results / 20);
    for (int16_t st : {KekkaStatus::NotPlaceable2, KekkaStatus::NotPlaceable1, KekkaStatus::LaOutOfRange,
                       KekkaStatus::NoAllowableSpec})
        EXPECT_GT(statuses[st], 0) << "status " << st;
}

TEST_F(SearchProperty, StopAfterKCasesLeavesTheFirstKCases)
{
    std::string report;
    for (int seed = 3; seed <= sectionCount(); seed += 4) {
        const SectionSpec s = sectiongen::generate(static_cast<uint64_t>(seed));
        Faults f(s.name);
        checkStop(s, 1 + seed % 5, f);
        if (!f.empty())
            report += f.text();
    }
    EXPECT_TRUE(report.empty()) << report;
}

TEST_F(SearchProperty, DrawingEveryResultChangesNoResult)
{
    std::string report;
    for (int seed = 2; seed <= sectionCount(); seed += 3) {
        const SectionSpec s = sectiongen::generate(static_cast<uint64_t>(seed));
        Faults f(s.name);
        checkDrawing(s, f);
        if (!f.empty())
            report += f.text();
    }
    EXPECT_TRUE(report.empty()) << report;
}

// Small sections written by hand, each of which once broke an invariant; every check runs on
// each.
SectionSpec fixedSection(const char* name, sectiongen::Line ground, sectiongen::Line slip, sectiongen::Line anchorage,
                         std::vector<sectiongen::RangeSpec> ranges)
{
    SectionSpec s;
    s.name = name;
    s.ground = std::move(ground);
    s.slip = std::move(slip);
    s.anchorage = std::move(anchorage);
    s.ranges = std::move(ranges);
    s.yBottom = 60;
    s.yTop = 140;
    return s;
}

sectiongen::RangeSpec range(int slot, int top, int bottom, int16_t lineType, int16_t rule, double value)
{
    sectiongen::RangeSpec r;
    r.slot = slot;
    r.r.TopIndex = static_cast<int16_t>(top);
    r.r.BottomIndex = static_cast<int16_t>(bottom);
    r.r.LineType = lineType;
    r.r.HaitiType = rule;
    r.r.HaitiValue[static_cast<size_t>(rule)] = value;
    r.r.SeigenType = 2;
    r.r.SeigenLength = 1.0;
    r.r.MaxAnc = -32768;
    return r;
}

std::vector<SectionSpec> fixedSections()
{
    // A cut slope rising towards +x over two faces, a circular slip surface, an anchorage
    // ground below it; range 1 along the upper face's ground, range 2 on the lower face's chord.
    const sectiongen::Line ground{{{0, 100}, {10, 100}, {30, 110}, {32, 110}, {52, 120}, {75, 120}}, {}};
    sectiongen::Line circle;
    for (double x = 5; x <= 60.001; x += 5) {
        circle.pts.emplace_back(x, 150 - std::sqrt(2725 - (x - 20) * (x - 20)));
        circle.shapes.push_back(1);
    }
    const sectiongen::Line anchorage{{{0, 90}, {40, 100}, {80, 112}}, {0, 0, 0}};
    std::vector<SectionSpec> out;

    // 14 rows at 3.5 m do not fit ("配置不可2"), 12 do; frames; θ the simple average, which a
    // Single does not hold exactly.
    SectionSpec leftOver =
        fixedSection("rows left over, frames", ground, circle, anchorage,
                     {range(0, 5, 4, 1, 0, 0), range(1, 3, 2, 0, 2, 1.5)});
    leftOver.hanTypeIndex = 0;
    leftOver.vPitch = 3.5;
    leftOver.thetaMode = 2;
    leftOver.rows = {10, 14, 2};
    leftOver.alpha = {20, 30, 5};
    leftOver.a = {2.0, 2.5, 0.5};
    out.push_back(leftOver);

    // Few rows on the same section with the plotted average and three specifications.
    SectionSpec fits = leftOver;
    fits.name = "rows that fit, plotted average";
    fits.rows = {2, 6, 2};
    fits.thetaMode = 1;
    fits.tendons = 3;
    out.push_back(fits);

    // A straight slip surface that starts above the lower face: the rows there miss it
    // ("配置不可1").
    SectionSpec shortSlip = fixedSection("slip surface short of the lower face", ground,
                                         {{{33, 110}, {45, 108}, {62, 120}}, {0, 0, 0}}, anchorage,
                                         {range(0, 3, 2, 0, 0, 0), range(1, 5, 4, 0, 3, 0.5)});
    shortSlip.rows = {2, 6, 2};
    out.push_back(shortSlip);

    // An anchorage ground far below the drawing, offset at right angles, cut by exclusions.
    SectionSpec deep = fixedSection("anchorage below the drawing", ground, circle, {{{0, 10}, {80, 12}}, {0, 0}},
                                    {range(0, 5, 2, 1, 0, 0)});
    deep.ranges[0].r.JyogaiFlag = 1;
    deep.ranges[0].r.JyogaiTop = 4.0;
    deep.ranges[0].r.JyogaiBottom = 3.0;
    deep.rows = {3, 5, 2};
    deep.hanTypeIndex = 6;
    out.push_back(deep);
    return out;
}

TEST_F(SearchProperty, FixedSectionsKeepTheInvariants)
{
    std::string report;
    std::map<int16_t, int> statuses;
    for (const SectionSpec& s : fixedSections()) {
        Faults f(s.name);
        checkSearchAndMirror(s, f, statuses);
        checkStop(s, 1, f);
        checkDrawing(s, f);
        if (!f.empty())
            report += f.text();
    }
    EXPECT_TRUE(report.empty()) << report;
    for (int16_t st : {KekkaStatus::Ok, KekkaStatus::NotPlaceable2, KekkaStatus::NotPlaceable1})
        EXPECT_GT(statuses[st], 0) << "status " << st;
}

} // namespace

namespace {

// The continuous range laid out with the ground segments measured once per search and with
// every segment measured afresh: the same rows, faces, end gaps and status, bit for bit, also
// with a lower exclusion that cuts the first segments and with the section mirrored.
TEST_F(SearchProperty, GroundSegmentsMeasuredOnceLayOutAsMeasuredAfresh)
{
    for (const double mirror : {1.0, -1.0}) {
        for (const double exclusion : {0.0, 2.345}) {
            Design d;
            layouttest::buildEveryLine400(d, mirror);
            NorimenRange& upper = d.NorimenRanges[0];
            upper.JyogaiFlag = exclusion > 0 ? 1 : 0;
            upper.JyogaiBottom = exclusion;
            upper.JyogaiTop = exclusion / 2;
            SectionLines measured, afresh;
            PrepareSectionLines(d, *layouttest::bridge(), measured);
            ASSERT_FALSE(measured.GroundSegments.empty());
            afresh = measured;
            afresh.GroundSegments.clear();
            for (const double a : {2.0, 2.75}) {
                for (const int16_t rows : {int16_t(4), int16_t(12)}) {
                    CaseWork one, two;
                    int16_t codes[2] = {0, 0};
                    int run = 0;
                    for (auto [w, lines] : {std::pair{&one, &measured}, std::pair{&two, &afresh}}) {
                        d.AncEngine->setErrorCode(0);
                        w->ClearCase();
                        w->CurA = a;
                        w->CurRows = rows;
                        w->CurAlpha = 25;
                        Layout_Norimen(d, *w, *lines);
                        codes[run++] = d.AncEngine->ErrorCode();
                    }
                    const std::string at = "mirror " + std::to_string(mirror) + " exclusion "
                                           + std::to_string(exclusion) + " a " + std::to_string(a) + " rows "
                                           + std::to_string(rows);
                    EXPECT_EQ(codes[0], codes[1]) << at;
                    ASSERT_EQ(one.RowsPlaced, two.RowsPlaced) << at;
                    ASSERT_GT(one.RowsPlaced, 0) << at;
                    for (size_t r = 0; r < static_cast<size_t>(one.RowsPlaced); ++r) {
                        EXPECT_EQ(one.RowHeadPoints[r], two.RowHeadPoints[r]) << at << " row " << r;
                        EXPECT_EQ(std::bit_cast<uint64_t>(one.HaichiWorkArrays[r].FaceAngle),
                                  std::bit_cast<uint64_t>(two.HaichiWorkArrays[r].FaceAngle))
                            << at << " row " << r;
                    }
                    for (size_t s = 0; s < one.RangeEndGaps.size(); ++s) {
                        EXPECT_EQ(one.RangeEndGaps[s].TopGap, two.RangeEndGaps[s].TopGap) << at;
                        EXPECT_EQ(one.RangeEndGaps[s].BottomGap, two.RangeEndGaps[s].BottomGap) << at;
                        EXPECT_EQ(one.RangeEndGaps[s].UsableLength, two.RangeEndGaps[s].UsableLength) << at;
                    }
                }
            }
        }
    }
}

} // namespace
