// The generated sections (section_generator.h) recognised at their own view: their strata lines
// run down to 25 m below the ground, often below the view's lower edge, where the ground they
// divide is no layer the engineer saw. Each section is searched: it runs, and a result is
// "計算不能" for that ground exactly when a row of it drills such ground from its head to the end
// of its bond length, as worked here again along every row: the row cut at every polygon
// boundary the library finds, each piece taken in the polygon at its middle, a polygon that
// holds none of the layers' inner points such ground whole, one that holds two of them below the
// recognition's edge only. What the search tells names each such result once, and nothing when
// no row drills any; each such ground is named under the line it lies under (probed just under
// that line beside its highest point, where two lines often cross); then a section whose ground
// of no layer lies only under lines wholly below its edge is priced, cell for cell, as the same
// section without those lines.
#include "section_generator.h"

#include "layout/casepipeline.h"
#include "layout/search.h"
#include "layout/unseenstop.h"
#include "links/trelinlibrary.h"
#include "links/trelinlink.h"
#include "platform/messages.h"
#include "strata/stratabottom.h"
#include "strata/layerpoints.h"
#include "strata/recordlayers.h"
#include "strata/unseenground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <vector>

namespace {

// The rows of every result as the search laid them out: head and end of bond length.
class GeneratedUnseenRows : public layout::SearchObserver {
public:
    std::map<int, std::vector<std::pair<PointXY, PointXY>>> rows;
    void caseDrawn(const Design&, const layout::SearchData&, const layout::ResultRows& r) override
    {
        auto& out = rows[r.ResultIndex];
        for (int p = 0; p < r.RowCount; ++p)
            out.emplace_back(r.Rows[static_cast<size_t>(p)].Head, r.Rows[static_cast<size_t>(p)].Tip);
    }
};

// The length of p–q below `below` (all of it for ∞).
double generatedUnseenBelow(const PointXY& p, const PointXY& q, double below)
{
    const double len = std::hypot(q.X - p.X, q.Y - p.Y);
    if (!std::isfinite(below))
        return len;
    const double lo = std::min(p.Y, q.Y), hi = std::max(p.Y, q.Y);
    if (lo >= below)
        return 0;
    return hi <= below ? len : len * (below - lo) / (hi - lo);
}

// The distance of p from the segment a–b.
double generatedUnseenDistance(const ZahyouPoint& p, const ZahyouPoint& a, const ZahyouPoint& b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
}

// The highest elevation of polygon j's outline.
double generatedUnseenTop(links::TrelInLibrary& lib, int j)
{
    std::vector<double> x(links::kTrelPolyPoints), y(links::kTrelPolyPoints);
    int style = 0;
    const int m = std::min(lib.GetCoordinats(TrelShapeStratumPolygon, j, x.data(), y.data(), &style), links::kTrelPolyPoints);
    double top = -INFINITY;
    for (int k = 0; k < m; ++k)
        top = std::max(top, y[static_cast<size_t>(k)]);
    return top;
}

// Whether ground of no layer whose highest point is `top` lies under section line `line` there:
// along a segment of the line through that point, just under it, lies a polygon that holds no
// layer's point and reaches up to that point.
bool generatedUnseenUnder(const Design& d, links::TrelInLibrary& lib, const std::map<int, int>& holds, int line,
                          const ZahyouPoint& top)
{
    const int n = d.ZahyouCount[static_cast<size_t>(line)];
    for (int i = 0; i + 1 < n; ++i) {
        const ZahyouPoint a = d.ZahyouXY.at(line, i), b = d.ZahyouXY.at(line, i + 1);
        if (generatedUnseenDistance(top, a, b) > 1e-6)
            continue;
        // A wedge between two lines that cross at its top is thin there: probed ever closer.
        for (const ZahyouPoint& far : {a, b}) {
            const double len = std::hypot(far.X - top.X, far.Y - top.Y);
            if (len < 1e-6)
                continue;
            for (const double along : {0.002, 0.01, 0.05, 0.25, 1.0})
                for (const double under : {1.0 / 50, 1.0 / 1000}) {
                    const double step = std::min(along, len / 2);
                    const double px = top.X + (far.X - top.X) * step / len;
                    const double py = top.Y + (far.Y - top.Y) * step / len - step * under;
                    const int j = lib.FindPolygon(px, py);
                    if (j >= 0 && !holds.count(j) && std::abs(generatedUnseenTop(lib, j) - top.Y) < 1e-6)
                        return true;
                }
        }
    }
    return false;
}

} // namespace

TEST(GeneratedUnseen, AtTheirOwnViewOnlyThePatternsThatDrillGroundOfNoLayerAreStoppedAndNamed)
{
    const auto lib = layouttest::bridge();
    ASSERT_TRUE(lib);
    int sectionsWithUnseen = 0, rowsChecked = 0, named = 0, priced = 0, compared = 0, grounds = 0, mended = 0;
    const int count = sectiongen::sectionCount();
    for (int seed = 1; seed <= count; ++seed) {
        const sectiongen::SectionSpec spec = sectiongen::generate(static_cast<uint64_t>(seed));
        SCOPED_TRACE(spec.name);
        Design d;
        sectiongen::apply(d, spec);
        strata::RecordLayers(d, spec.yBottom);
        const std::vector<ZahyouPoint> inner = strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{});
        if (inner.empty() || strata::UnseenGroundOf(d).empty())
            continue;
        ++sectionsWithUnseen;
        for (size_t i = 0; i < inner.size() && i < static_cast<size_t>(kStratumEntries); ++i)
            if (d.TisouTishitu[i] == 0)
                d.TisouTishitu[i] = 4;

        GeneratedUnseenRows seen;
        layout::SearchOutcome out;
        {
            msg::ScriptedMessages quiet;
            out = layout::Calc_AllCases(d, seen);
        }
        ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
        std::map<int, int> told; // result → times named
        for (const strata::UnseenDrilled& u : out.UnseenDrilled) {
            EXPECT_EQ(u.Results.size(), static_cast<size_t>(u.Patterns.size()));
            for (int k : u.Results)
                ++told[k];
        }

        // The rows worked again in the measuring polygons of the search.
        const layout::StrataShapes shapes(d);
        layout::StrataBracket bracket(shapes, lib.get(), strata::StrataBottom(d));
        ASSERT_NE(bracket.polygons(), nullptr);
        const double edge = spec.yBottom;
        std::map<int, int> holds;
        for (const ZahyouPoint& p : inner)
            ++holds[lib->FindPolygon(p.X, p.Y)];
        for (const auto& [k, rows] : seen.rows) {
            double drilled = 0;
            for (const auto& [h, t] : rows) {
                std::array<double, TRELIN_CROSS_POINTS> xs{}, ys{};
                const int n = lib->GetCrossPointsByPolygon(h.X, h.Y, t.X, t.Y, xs.data(), ys.data());
                for (int a = 0; a + 1 < n; ++a) {
                    const PointXY p{xs[static_cast<size_t>(a)], ys[static_cast<size_t>(a)]};
                    const PointXY q{xs[static_cast<size_t>(a + 1)], ys[static_cast<size_t>(a + 1)]};
                    const int j = lib->FindPolygon((p.X + q.X) / 2, (p.Y + q.Y) / 2);
                    if (j < 0)
                        continue;
                    const int held = holds.count(j) ? holds[j] : 0;
                    if (held == 0)
                        drilled += std::nearbyint(generatedUnseenBelow(p, q, INFINITY) * 1000) / 1000;
                    else if (held >= 2)
                        drilled += std::nearbyint(generatedUnseenBelow(p, q, edge) * 1000) / 1000;
                }
                ++rowsChecked;
            }
            const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(k)];
            const bool isNamed = told.count(k) > 0;
            // A piece under a millimetre is rounded away piece by piece, so only a clear metre
            // count decides here.
            // Never priced: "計算不能", or a status that leaves it unpriced already.
            if (drilled >= 0.002 && !KekkaStatus::replacesTendonName(r.status())) {
                ADD_FAILURE() << "result " << k + 1 << " drills " << drilled << " m of ground of no layer, status "
                              << r.status();
            }
            if (drilled == 0) {
                EXPECT_FALSE(isNamed) << "result " << k + 1 << " named without drilling such ground";
            }
            if (isNamed) {
                EXPECT_EQ(told[k], 1) << "result " << k + 1;
                EXPECT_EQ(r.status(), KekkaStatus::NotComputable) << "result " << k + 1;
                ++named;
            } else if (r.status() == KekkaStatus::Ok) {
                ++priced;
            }
        }
        // What the engineer is told: each ground of no layer of the section, drilled or not, under
        // the line it lies under (where two lines cross at its highest point too), and "the
        // others" only when there are others.
        for (const strata::UnseenPolygon& g : bracket.unseen()) {
            if (!g.Unseen || g.OtherLayer >= 0)
                continue;
            const int line = strata::LineUnder(d, g);
            ++grounds;
            EXPECT_TRUE(line >= 3 && generatedUnseenUnder(d, *lib, holds, line, {g.TopX, g.Top}))
                << "the ground at (" << g.TopX << ", " << g.Top << ") is named under line " << line;
            // The line nearest its highest point, as earlier versions named it.
            int nearest = 0;
            double best = INFINITY;
            for (int l = 3; l <= 22; ++l)
                for (int i = 0; i + 1 < d.ZahyouCount[static_cast<size_t>(l)]; ++i) {
                    const double dist = generatedUnseenDistance({g.TopX, g.Top}, d.ZahyouXY.at(l, i),
                                                                d.ZahyouXY.at(l, i + 1));
                    if (dist < best)
                        best = dist, nearest = l;
                }
            mended += nearest != line ? 1 : 0;
        }
        if (!out.UnseenDrilled.empty()) {
            const QString word = layout::UnseenDrilledMessage(d, out.UnseenDrilled);
            EXPECT_EQ(word.contains(QStringLiteral("ほかのパターンは計算済みです")),
                      static_cast<int>(told.size()) < d.Results.KekkaCount)
                << told.size() << " of " << d.Results.KekkaCount << " stopped";
        }
        if (!out.UnseenDrilled.empty())
            continue;
        // Nothing drills it: the section without its lines wholly below the edge (where they
        // divide no recognised layer), recognised at the same view, is priced the same, cell for
        // cell, when that leaves it no ground of no layer.
        Design without;
        sectiongen::apply(without, spec);
        int removed = 0;
        for (int line = 3; line <= 22; ++line) {
            const int n = without.ZahyouCount[static_cast<size_t>(line)];
            bool below = n >= 2;
            for (int i = 0; i < n && below; ++i)
                below = without.ZahyouXY.at(line, i).Y < edge;
            if (below) {
                without.ZahyouCount[static_cast<size_t>(line)] = 0;
                ++removed;
            }
        }
        strata::RecordLayers(without, spec.yBottom);
        if (removed == 0 || !strata::UnseenGroundOf(without).empty())
            continue;
        without.TisouTishitu = d.TisouTishitu;
        {
            msg::ScriptedMessages quiet;
            const layout::SearchOutcome plain = layout::Calc_AllCases(without);
            ASSERT_TRUE(plain.Error.isEmpty());
            EXPECT_TRUE(plain.UnseenDrilled.empty());
        }
        ASSERT_EQ(without.Results.KekkaList.size(), d.Results.KekkaList.size());
        for (size_t k = 0; k < d.Results.KekkaList.size(); ++k) {
            EXPECT_TRUE(without.Results.KekkaList[k] == d.Results.KekkaList[k]) << "result " << k + 1;
            EXPECT_TRUE(without.Results.KekkaCostList[k] == d.Results.KekkaCostList[k]) << "result " << k + 1;
            EXPECT_EQ(without.Results.CaseRowFreeLengths[k], d.Results.CaseRowFreeLengths[k]) << "result " << k + 1;
            const auto a = without.Results.CaseStrataLengths[k], b = d.Results.CaseStrataLengths[k];
            for (size_t i = 0; i < a.size(); ++i)
                ASSERT_EQ(a[i], b[i]) << "result " << k + 1 << " entry " << i;
        }
        ++compared;
    }
    std::cout << "  " << grounds << " grounds named by the line they lie under, " << mended
              << " of them not the line nearest their highest point\n";
    std::cout << "  " << compared << " of them priced cell for cell as without the lines wholly below their edge\n";
    std::cout << "  " << sectionsWithUnseen << " sections with ground of no layer within reach, " << rowsChecked
              << " rows, " << named << " results named, " << priced << " priced\n";
    EXPECT_GT(sectionsWithUnseen, 0);
    EXPECT_GT(priced, 0);
    EXPECT_GT(compared, 0);
}
