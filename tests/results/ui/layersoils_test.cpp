// Every length by soil of every laid-out row of every result lies in the soil the engineer's
// recognition gives the ground there, whatever the view, the insertion allowance or the bottom
// the lengths are measured on. The insertion allowance changes the layout itself (other free
// lengths, other rows), so its results are not compared with another search's: each row of each
// result is measured again here, along its own line, against the polygons of the recognition the
// engineer saw (the section's lines closed at that recognition's lower edge, polygon i being
// layer i, a line ending on that edge dividing its layers, each layer carried straight down
// below the edge), and each soil's length must be what the search wrote.
#include "resultlist_support.h"
#include "shippedsample.h"

#include "bridge/trelin.h"
#include "layout/search.h"
#include "links/stratabottom.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "results/kekkaform.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

void layerSoilsSetLine(Design& d, int line, const std::vector<ZahyouPoint>& pts)
{
    for (size_t i = 0; i < pts.size(); ++i)
        d.ZahyouXY.at(line, static_cast<int>(i)) = pts[i];
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(pts.size());
}

// Every line of the section (the ground, the slip surface, the anchorage ground and the strata
// lines) moved by dy.
void layerSoilsLift(Design& d, double dy)
{
    for (int line = 0; line < ZahyouTable::kLines; ++line)
        for (int i = 0; i < d.ZahyouCount[static_cast<size_t>(line)]; ++i)
            d.ZahyouXY.at(line, i).Y += dy;
}

// The sample typed 100 m higher with its second stratum line bent into a bench and a third line
// from the bench's foot at x 35 down to `foot`: the two blocks under the bench lie side by side.
// Closed at 190 the right one's centroid lies 2.0 m above the left one's; closed at 175 or lower
// (where the anchors' reach takes the measuring bottom) 0.1 to 1.0 m below it.
void layerSoilsTypeBench(Design& d, double foot)
{
    layerSoilsLift(d, 100);
    layerSoilsSetLine(d, 4, {{0, 199}, {35, 199}, {40, 205}, {50, 205}, {51, 191}, {75, 191}});
    layerSoilsSetLine(d, 5, {{35, 199}, {35, foot}});
    d.TisouTishitu[3] = 3; // 砂質土
}

void layerSoilsView(Design& d, double bottom, double top)
{
    d.DrawRange.Ystart = bottom;
    d.DrawRange.Yend = top;
}

void layerSoilsAllowance2(Design& d)
{
    d.AnchorageAllowanceOption = 2;
    d.AnchorageAllowance = 2.0;
}

// The rows of every result as the search completed them, with the result.
class LayerSoilsRows : public layout::SearchObserver {
public:
    struct Completed {
        layout::ResultRows rows;
        CaseResult result;
    };
    std::vector<Completed> completed;

    void caseDrawn(const Design& d, const layout::SearchData&, const layout::ResultRows& rows) override
    {
        completed.push_back({rows, d.Results.At(rows.ResultIndex)});
    }
};

// The ground as the engineer's recognition gives it: the section's lines closed at the
// recognition's lower edge, in a bracket of its own, polygon i being layer i.
class LayerSoilsGround {
public:
    LayerSoilsGround(links::TrelInLibrary& lib, const Design& d, double edge) : session_(lib), d_(d), edge_(edge)
    {
        auto add = [&](int kind, int line) {
            const int n = d.ZahyouCount[static_cast<size_t>(line)];
            std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                x[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).X;
                y[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).Y;
            }
            lib.AddShape(kind, n, x.data(), y.data());
        };
        add(TrelShapeTerrain, 0);
        for (int line = 3; line <= 22; ++line)
            if (d.ZahyouCount[static_cast<size_t>(line)] >= 2)
                add(TrelShapeStratumLine, line);
        count_ = lib.CreatePolygon(edge, 0);
        // Below the edge each layer goes on straight down: the pieces there are cut at every
        // corner of a polygon on the edge.
        std::vector<double> x(TRELIN_POLY_POINTS), y(TRELIN_POLY_POINTS);
        for (int j = 0; j < count_; ++j) {
            int style = 0;
            const int m = lib.GetCoordinats(TrelShapeStratumPolygon, j, x.data(), y.data(), &style);
            std::vector<ZahyouPoint> ring;
            for (int k = 0; k < std::min(m, TRELIN_POLY_POINTS); ++k) {
                ring.push_back({x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]});
                if (std::abs(y[static_cast<size_t>(k)] - edge) < 1e-6)
                    edgeXs_.push_back(x[static_cast<size_t>(k)]);
            }
            rings_.push_back(ring);
        }
    }

    links::TrelInLibrary& lib() const { return session_.lib(); }
    int count() const { return count_; }
    const std::vector<std::vector<ZahyouPoint>>& rings() const { return rings_; }

    // The soil code at p: the layer holding p, or, below the edge, the layer a millimetre above
    // the edge straight over p; 1 outside every layer.
    int16_t soilAt(double x, double y) const
    {
        const int j = lib().FindPolygon(x, y > edge_ ? y : edge_ + 0.001);
        if (j < 0)
            return 1;
        return j < kStratumEntries ? d_.TisouTishitu[static_cast<size_t>(j)] : 0;
    }

    // The lengths by soil code of the line h–t, as the search counts them: each piece between
    // two boundaries in the soil at its middle, rounded to the millimetre, nothing for a soil
    // code below 1; a last piece outside every layer (beyond the section's side) counted in the
    // soil before it.
    std::array<double, caseslots::kSoilCodes> lengths(const PointXY& h, const PointXY& t) const
    {
        std::array<double, caseslots::kSoilCodes> out{};
        std::vector<double> at{0, 1};
        const double dx = t.X - h.X, dy = t.Y - h.Y;
        const double len2 = dx * dx + dy * dy;
        std::array<double, TRELIN_CROSS_POINTS> xs{}, ys{};
        const int n = lib().GetCrossPointsByPolygon(h.X, h.Y, t.X, t.Y, xs.data(), ys.data());
        for (int k = 0; k < n; ++k)
            at.push_back(((xs[static_cast<size_t>(k)] - h.X) * dx + (ys[static_cast<size_t>(k)] - h.Y) * dy) / len2);
        if (dy != 0)
            at.push_back((edge_ - h.Y) / dy);
        if (dx != 0)
            for (double x : edgeXs_) {
                const double s = (x - h.X) / dx;
                if (h.Y + s * dy < edge_)
                    at.push_back(s);
            }
        std::erase_if(at, [](double s) { return s < 0 || s > 1; });
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end(), [](double a, double b) { return b - a < 1e-9; }), at.end());
        int16_t prev = 0;
        for (size_t k = 0; k + 1 < at.size(); ++k) {
            const double m = (at[k] + at[k + 1]) / 2;
            int16_t soil = soilAt(h.X + m * dx, h.Y + m * dy);
            if (k + 2 == at.size() && k != 0 && soil == 1)
                soil = prev;
            prev = soil;
            if (soil >= 1 && soil < caseslots::kSoilCodes)
                out[static_cast<size_t>(soil)] += std::nearbyint((at[k + 1] - at[k]) * std::sqrt(len2) * 1000) / 1000;
        }
        return out;
    }

private:
    links::TrelInSession session_;
    const Design& d_;
    double edge_;
    int count_ = -1;
    std::vector<double> edgeXs_;
    std::vector<std::vector<ZahyouPoint>> rings_;
};

// What one search gave.
struct LayerSoilsSearch {
    std::vector<QByteArray> priced; // per result: status, tendon, prices, free lengths, lengths by soil
    int rows = 0;                   // laid-out rows checked
    std::array<double, caseslots::kSoilCodes> drilled{}; // metres checked in each soil
};

// `d` searched and priced; every laid-out row of every result checked against the recognition
// the design holds (its edge and its lines, which must still be those recognised).
LayerSoilsSearch layerSoilsSearch(Design& d)
{
    LayerSoilsSearch out;
    EXPECT_TRUE(RecognisedLayersHold(d)) << "the lines are no longer those recognised";
    LayerSoilsRows seen;
    {
        msg::ScriptedMessages quiet;
        const layout::SearchOutcome o = layout::Calc_AllCases(d, seen);
        EXPECT_TRUE(o.Error.isEmpty()) << o.Error.toStdString();
        results::KekkaForm form;
        form.Load(d, true);
    }
    out.priced = resultlisttest::pricedResults(d);

    const auto lib = links::TrelInLibrary::sharedQuietly();
    EXPECT_TRUE(lib);
    if (!lib)
        return out;
    // (Found before the ground's bracket: after an open they are found in a bracket of their own.)
    const std::vector<ZahyouPoint> inner = links::LayerPoints(d).value_or(std::vector<ZahyouPoint>{});
    const LayerSoilsGround ground(*lib, d, d.Recognised.Bottom);
    EXPECT_GT(ground.count(), 0);
    // The recognition's numbering is the library's at its edge: layer i's point lies in polygon i.
    EXPECT_EQ(static_cast<int>(inner.size()), ground.count());
    for (size_t i = 0; i < inner.size(); ++i)
        EXPECT_EQ(lib->FindPolygon(inner[i].X, inner[i].Y), static_cast<int>(i)) << "layer " << i + 1;

    for (const LayerSoilsRows::Completed& c : seen.completed) {
        const layout::ResultRows& rows = c.rows;
        EXPECT_EQ(rows.StrataRefused, 0) << "result " << rows.ResultIndex;
        for (int s = 0; s < rows.RowCount; ++s) {
            const int row = rows.SortedOrder[static_cast<size_t>(s)];
            const layout::AnchorRowLine& line = rows.Rows[static_cast<size_t>(row)];
            const auto want = ground.lengths(line.Head, line.Tip);
            for (int soil = 0; soil < caseslots::kSoilCodes; ++soil) {
                const double got = c.result.StrataLengths[static_cast<size_t>(soil * caseslots::kRowSlots + s)];
                EXPECT_NEAR(got, want[static_cast<size_t>(soil)], 0.003)
                    << "result " << rows.ResultIndex << " row " << s << " soil " << soil;
                out.drilled[static_cast<size_t>(soil)] += got;
            }
            ++out.rows;
        }
    }
    return out;
}

// The sample typed as `type` says under the view from `bottom` to `top`, recognised there (the
// recognition the typing causes), its soils as the sample's with the fourth layer 砂質土.
void layerSoilsTyped(Design& d, const std::function<void(Design&)>& type, double bottom, double top)
{
    type(d);
    layerSoilsView(d, bottom, top);
    links::RecordLayers(d, std::min(bottom, top));
}

// `d` saved and opened again in a temporary folder.
void layerSoilsReopen(Design& d)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/soils.tw16");
    msg::ScriptedMessages quiet;
    ASSERT_EQ(projectfile::Save_AncFile(d, path), projectfile::kSaved);
    d.Recognised = {};
    ASSERT_TRUE(projectfile::Load_AncFile(d, path).loaded);
}

struct LayerSoilsCase {
    const char* name;
    std::function<void(Design&)> type; // the section typed and recognised
    std::function<void(Design&)> later; // what the engineer changes afterwards
};

const LayerSoilsCase kLayerSoilsCases[] = {
    // Typed above the default view (Y 0 to 100), the line under the bench typed down to that
    // view's edge: recognised there.
    {"typed above the default view, allowance 1.0",
     [](Design& d) { layerSoilsTyped(d, [](Design& s) { layerSoilsTypeBench(s, 0); }, 0, 100); }, [](Design&) {}},
    {"typed above the default view, allowance 2.0",
     [](Design& d) { layerSoilsTyped(d, [](Design& s) { layerSoilsTypeBench(s, 0); }, 0, 100); },
     layerSoilsAllowance2},
    {"typed above the default view, the view moved onto the section",
     [](Design& d) { layerSoilsTyped(d, [](Design& s) { layerSoilsTypeBench(s, 0); }, 0, 100); },
     [](Design& d) { layerSoilsView(d, 180, 340); }},
    {"typed above the default view, the view moved onto the section, allowance 2.0",
     [](Design& d) { layerSoilsTyped(d, [](Design& s) { layerSoilsTypeBench(s, 0); }, 0, 100); },
     [](Design& d) {
         layerSoilsView(d, 180, 340);
         layerSoilsAllowance2(d);
     }},
    // Typed under the view moved onto it (Y 190 to 330), the line under the bench ending on that
    // view's edge: the measuring bottom lies below the edge, where the blocks' centroids change
    // their order with its depth, and the allowance moves it.
    {"typed under the view 190-330, allowance 1.0",
     [](Design& d) { layerSoilsTyped(d, [](Design& s) { layerSoilsTypeBench(s, 190); }, 190, 330); },
     [](Design&) {}},
    {"typed under the view 190-330, allowance 2.0",
     [](Design& d) { layerSoilsTyped(d, [](Design& s) { layerSoilsTypeBench(s, 190); }, 190, 330); },
     layerSoilsAllowance2},
    {"typed under the view 190-330, the default view",
     [](Design& d) { layerSoilsTyped(d, [](Design& s) { layerSoilsTypeBench(s, 190); }, 190, 330); },
     [](Design& d) { layerSoilsView(d, 0, 100); }},
    {"typed under the view 190-330, viewed at 180-340 with the allowance 2.0",
     [](Design& d) { layerSoilsTyped(d, [](Design& s) { layerSoilsTypeBench(s, 190); }, 190, 330); },
     [](Design& d) {
         layerSoilsView(d, 180, 340);
         layerSoilsAllowance2(d);
     }},
    // The sample as shipped and its bench at its own view (Y 90), the allowance 2.0.
    {"the sample, allowance 2.0", [](Design&) {}, layerSoilsAllowance2},
    {"the bench at the sample's view, allowance 2.0",
     [](Design& d) {
         layerSoilsTyped(
             d,
             [](Design& s) {
                 layerSoilsTypeBench(s, 190);
                 layerSoilsLift(s, -100);
             },
             90, 130);
     },
     layerSoilsAllowance2},
};

} // namespace

TEST(LayerSoils, EveryLengthBySoilIsInTheSoilTheRecognitionGivesItsGroundUnderEitherAllowanceAndAnyView)
{
    for (const LayerSoilsCase& c : kLayerSoilsCases) {
        SCOPED_TRACE(c.name);
        for (bool reopen : {false, true}) {
            SCOPED_TRACE(reopen ? "saved and opened again" : "as typed");
            resultlisttest::ShippedSample sample;
            ASSERT_TRUE(sample.ok);
            Design& d = sample.d;
            c.type(d);
            c.later(d);
            if (reopen)
                layerSoilsReopen(d);
            const LayerSoilsSearch s = layerSoilsSearch(d);
            ASSERT_FALSE(s.priced.empty());
            EXPECT_GT(s.rows, 0);
            // The rows pass through more than one soil, so that an exchange would show.
            int soils = 0;
            for (double m : s.drilled)
                soils += m > 1 ? 1 : 0;
            EXPECT_GE(soils, 2);
        }
    }
}

// The section typed under the view Y 190 to 330, the line under the bench ending on that edge,
// 36 patterns. Recognised there, its layers are numbered as the library numbers the polygons
// closed at 190: from the top down by their centroids. By hand: ① above the first stratum line;
// ② between it and the bench; the blocks under the bench closed at 190: the left one (x 0 to 35,
// 190 to 199) has its centroid at 194.5; the right one (x 35 to the ground's end at 70 under
// (35,199) (40,205) (50,205) (51,191) (70,191): area 60 + 150 + 8 + 19 = 237 m²,
// ∫(t² − 190²)/2 dx = 46,572.2) at 196.507, so it is ③ and the left one ④. Closed at the
// measuring bottom, below the anchors, the two change places (the left one's centroid is higher
// from a bottom of about 177 m down), and only the layers' inner points keep their soils. Viewed at 180 to 340 (below every anchor), and saved so and opened again,
// every pattern keeps its status, tendon, prices and lengths by soil.
TEST(LayerSoils, TheSectionTypedAt190To330ViewedAt180To340KeepsItsNumbersAndEveryPrice)
{
    auto typed = [](Design& d) {
        layerSoilsTyped(d, [](Design& s) { layerSoilsTypeBench(s, 190); }, 190, 330);
        d.AutoRangeRows = {3, 5, 1};
    };
    std::vector<QByteArray> stored;
    {
        resultlisttest::ShippedSample sample;
        ASSERT_TRUE(sample.ok);
        Design& d = sample.d;
        typed(d);
        ASSERT_EQ(links::LayerPoints(d).value_or(std::vector<ZahyouPoint>{}).size(), 4u);
        // The centroids of the polygons closed at 190 descend with the numbers.
        const auto lib = links::TrelInLibrary::sharedQuietly();
        ASSERT_TRUE(lib);
        {
            const LayerSoilsGround ground(*lib, d, 190);
            ASSERT_EQ(ground.count(), 4);
            // ① at (60, 216) between the first stratum line (212.3) and the ground (220), ② at
            // (60, 200) above the bench (191), ③ at (60, 190.5) under it, ④ at (10, 195).
            const ZahyouPoint at[] = {{60, 216}, {60, 200}, {60, 190.5}, {10, 195}};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(lib->FindPolygon(at[i].X, at[i].Y), i) << "layer " << i + 1;
            std::vector<double> cy;
            for (const std::vector<ZahyouPoint>& ring : ground.rings()) {
                double a = 0, sy = 0;
                for (size_t k = 0; k < ring.size(); ++k) {
                    const ZahyouPoint& p = ring[k];
                    const ZahyouPoint& q = ring[(k + 1) % ring.size()];
                    const double c = p.X * q.Y - q.X * p.Y;
                    a += c;
                    sy += (p.Y + q.Y) * c;
                }
                cy.push_back(sy / (3 * a));
            }
            EXPECT_GT(cy[0], cy[1]);
            EXPECT_GT(cy[1], cy[2]);
            EXPECT_NEAR(cy[2], 196.507, 0.001);
            EXPECT_NEAR(cy[3], 194.5, 1e-9);
        }
        const LayerSoilsSearch s = layerSoilsSearch(d);
        stored = s.priced;
    }
    ASSERT_EQ(stored.size(), 36u);

    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "saved with the view at 180-340 and opened again" : "viewed at 180-340");
        resultlisttest::ShippedSample sample;
        ASSERT_TRUE(sample.ok);
        Design& d = sample.d;
        typed(d);
        layerSoilsView(d, 180, 340);
        if (reopen)
            layerSoilsReopen(d);
        EXPECT_EQ(d.Recognised.Bottom, 190);
        const LayerSoilsSearch s = layerSoilsSearch(d);
        ASSERT_EQ(s.priced.size(), stored.size());
        for (size_t k = 0; k < stored.size(); ++k)
            EXPECT_EQ(s.priced[k], stored[k]) << "pattern " << k;
    }
}
