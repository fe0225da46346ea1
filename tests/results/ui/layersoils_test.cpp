// Every length by soil of every laid-out row of every result lies in the soil the engineer's
// recognition gives the ground there, whatever the view, the insertion allowance or the bottom
// the lengths are measured on. The insertion allowance changes the layout itself (other free
// lengths, other rows), so its results are not compared with another search's: each row of each
// result is measured again here, along its own line, against the polygons of the recognition the
// engineer saw (the section's lines closed at that recognition's lower edge, polygon i being
// layer i, a line ending on that edge dividing its layers, each layer carried straight down
// below the edge), and each soil's length must be what the search wrote.
#include "resultlist_support.h"
#include "sectionlines.h"
#include "shippedsample.h"

#include "bridge/trelin.h"
#include "layout/search.h"
#include "links/sectionimport.h"
#include "links/tikeixml.h"
#include "links/trelinlibrary.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "model/layernames.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "results/kekkaform.h"
#include "section/pointstore.h"
#include "strata/layerpolygons.h"
#include "strata/layerpoints.h"
#include "strata/recordlayers.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The sample typed 100 m higher with its second stratum line bent into a bench and a third line
// from the bench's foot at x 35 down to `foot`: the two blocks under the bench lie side by side.
// Closed at 190 the right one's centroid lies 2.0 m above the left one's; closed at 175 or lower
// (where the anchors' reach takes the measuring bottom) 0.1 to 1.0 m below it.
void layerSoilsTypeBench(Design& d, double foot)
{
    sectionlines::lift(d, 100);
    sectionlines::setLine(d, 4, {{0, 199}, {35, 199}, {40, 205}, {50, 205}, {51, 191}, {75, 191}});
    sectionlines::setLine(d, 5, {{35, 199}, {35, foot}});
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

// Below an edge the layers were seen at earlier (RecognisedLayers::Earlier), a strata line that
// ends or has its lowest point on or below that edge, inside the section's sides, goes on straight
// down (the layers it divided there stay two): an end of the bench's line on the edge, the lowest
// point of a valley, the end of a line that came down across it.
std::vector<resultlisttest::CarriedDown> layerSoilsCarried(const Design& d)
{
    std::vector<resultlisttest::CarriedDown> out;
    const int g = d.ZahyouCount[0];
    if (g < 2)
        return out;
    const double left = d.ZahyouXY.at(0, 0).X, right = d.ZahyouXY.at(0, g - 1).X;
    for (const double edge : d.Recognised.Earlier)
        for (int line = 3; line <= 22; ++line) {
            const int n = d.ZahyouCount[static_cast<size_t>(line)];
            for (int i = 0; i < n && n >= 2; ++i) {
                const ZahyouPoint p = d.ZahyouXY.at(line, i);
                const bool end = i == 0 || i == n - 1;
                const bool lowest = !end && p.Y < d.ZahyouXY.at(line, i - 1).Y && p.Y < d.ZahyouXY.at(line, i + 1).Y;
                if ((end || lowest) && p.Y <= edge + 0.001 && p.X > left + 0.001 && p.X < right - 0.001)
                    out.push_back({p.X, p.Y});
            }
        }
    return out;
}

// The ground as the engineer's recognition gives it: the section's lines closed at the
// recognition's lower edge (with the lines carried below its earlier edges), in a bracket of its
// own, polygon i being layer i.
class LayerSoilsGround {
public:
    LayerSoilsGround(links::TrelInLibrary& lib, const Design& d, double edge) : session_(lib), d_(d), edge_(edge)
    {
        count_ = resultlisttest::closeSectionLines(lib, d, edge, layerSoilsCarried(d));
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
    resultlisttest::RowsSeen seen;
    out.priced = resultlisttest::searchAndPrice(d, seen);

    const auto lib = links::TrelInLibrary::sharedQuietly();
    EXPECT_TRUE(lib);
    if (!lib)
        return out;
    // (Found before the ground's bracket: after an open they are found in a bracket of their own.)
    const std::vector<ZahyouPoint> inner = strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{});
    const LayerSoilsGround ground(*lib, d, d.Recognised.Bottom);
    EXPECT_GT(ground.count(), 0);
    // The recognition's numbering is the library's at its edge: layer i's point lies in polygon i.
    EXPECT_EQ(static_cast<int>(inner.size()), ground.count());
    for (size_t i = 0; i < inner.size(); ++i)
        EXPECT_EQ(lib->FindPolygon(inner[i].X, inner[i].Y), static_cast<int>(i)) << "layer " << i + 1;

    const auto measure = [&ground](const PointXY& h, const PointXY& t) { return ground.lengths(h, t); };
    seen.expectRowsMeasured(measure, out.rows, out.drilled);
    return out;
}

// The sample typed as `type` says under the view from `bottom` to `top`, recognised there (the
// recognition the typing causes), its soils as the sample's with the fourth layer 砂質土.
void layerSoilsTyped(Design& d, const std::function<void(Design&)>& type, double bottom, double top)
{
    type(d);
    layerSoilsView(d, bottom, top);
    strata::RecordLayers(d, std::min(bottom, top));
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
                 sectionlines::lift(s, -100);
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
                resultlisttest::saveAndReopen(d);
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
        ASSERT_EQ(strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{}).size(), 4u);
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
            resultlisttest::saveAndReopen(d);
        EXPECT_EQ(d.Recognised.Bottom, 190);
        const LayerSoilsSearch s = layerSoilsSearch(d);
        ASSERT_EQ(s.priced.size(), stored.size());
        for (size_t k = 0; k < stored.size(); ++k)
            EXPECT_EQ(s.priced[k], stored[k]) << "pattern " << k;
    }
}

// ---- The later acts: a soil stays with its ground through every recognition ----
//
// Each section is typed, recognised under its view and soiled, one soil a layer, then searched:
// the baseline. Each later act is then taken on a fresh copy through the road the program takes
// for it (the recognition the screen's drawing causes, 「地層認識」, a terrain file written and
// read, the lines of a CAD drawing read, a save and an open, 行挿入), and the design is searched
// again: every row's lengths by soil must lie in the soil the recognition it holds gives its
// ground (layerSoilsSearch), every point of the ground above the baseline's edge must keep the
// soil the engineer gave it, and every pattern must be priced as before: no act, and no view,
// merges two layers the engineer saw.
namespace {

// One soil a layer, in the order of the recognition: 崩積土, 砂質土, 軟岩, 中硬岩, 硬岩, …, so that
// any exchange of two layers' soils shows.
void layerGroundSoilEach(Design& d)
{
    static constexpr int16_t kSoils[] = {4, 3, 8, 9, 10, 2, 5, 6, 7};
    const int layers = static_cast<int>(d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size());
    for (int i = 0; i < layers && i < kStratumEntries; ++i) {
        const int16_t soil = kSoils[static_cast<size_t>(i) % std::size(kSoils)];
        d.TisouTishitu[static_cast<size_t>(i)] = soil;
        d.TisouName[static_cast<size_t>(i)] = basZahyou::DefaultLayerName(i + 1, soil);
        d.TisouColor[static_cast<size_t>(i)] = 0x101010 * (i + 1);
    }
}

// The view the design shows, as the screen hands it to the recognition.
DrawViewRecord layerGroundView(const Design& d)
{
    DrawViewRecord v = kWorldView;
    v.Ymin = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    return v;
}

// The recognition the screen's drawing causes (`anew`: 「地層認識」); the messages it shows
// appended to `said`.
void layerGroundRecognise(Design& d, bool anew, QStringList& said)
{
    msg::ScriptedMessages messages;
    auto buf = std::make_unique<links::TrelBuffers>();
    strata::MakeTisouPolygon(d, layerGroundView(d), *buf, anew);
    for (const msg::Request& r : messages.calls())
        said << r.text;
}

// The soil at every point of a grid over the section above `edge` (a point a metre, off every
// typed coordinate), as the recognition the design holds gives it.
struct LayerGroundMap {
    std::vector<ZahyouPoint> at;
    std::vector<int16_t> soil;
};
LayerGroundMap layerGroundMap(const Design& d, double edge)
{
    LayerGroundMap m;
    double xmin = 1e300, xmax = -1e300, ytop = -1e300;
    for (int i = 0; i < d.ZahyouCount[0]; ++i) {
        const ZahyouPoint& p = d.ZahyouXY.at(0, i);
        xmin = std::min(xmin, p.X);
        xmax = std::max(xmax, p.X);
        ytop = std::max(ytop, p.Y);
    }
    const auto lib = links::TrelInLibrary::sharedQuietly();
    EXPECT_TRUE(lib);
    if (!lib)
        return m;
    (void)strata::LayerPoints(d); // found before the ground's bracket
    const LayerSoilsGround ground(*lib, d, d.Recognised.Bottom);
    for (double x = xmin + 0.37; x < xmax; x += 1.0)
        for (double y = edge + 0.41; y < ytop; y += 1.0) {
            if (ground.lib().FindPolygon(x, y) < 0)
                continue; // above the ground
            m.at.push_back({x, y});
            m.soil.push_back(ground.soilAt(x, y));
        }
    return m;
}

// A box of the ground whose soil an act may change (between a boundary's two positions).
struct LayerGroundBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool holds(const ZahyouPoint& p) const { return p.X > x0 && p.X < x1 && p.Y > y0 && p.Y < y1; }
};

struct LayerGroundSection {
    const char* name;
    std::function<void(Design&)> type; // typed, recognised under its view, soiled
    double elsewhere;                   // a view's lower edge away from the recognition's
    // Every row measured again against the recognition's polygons (layerSoilsSearch); not where
    // a stratum line dips below the recognition's edge, whose ground below it that measure does
    // not follow: there the prices alone are compared.
    bool rowsByHand = true;
    // A boundary moved (`moved` true) and typed back (false), and the ground between its two
    // positions: the only ground whose soil the move may change.
    std::function<void(Design&, bool moved)> move = nullptr;
    LayerGroundBox between{};
    // The lower edge of a view cut high: it holds some of the layers, not all (0: 110).
    double high = 0;
};

std::vector<QByteArray> layerGroundSearch(Design& d, bool rowsByHand)
{
    return rowsByHand ? layerSoilsSearch(d).priced : resultlisttest::searchAndPrice(d);
}

// The second stratum line bent into a bench and a line from its foot to the edge at 90, as the
// sample's view shows it (Y 90).
void layerGroundBench(Design& d)
{
    sectionlines::setLine(d, 4, {{0, 99}, {35, 99}, {40, 105}, {55, 105}, {56, 91}, {75, 91}});
    sectionlines::setLine(d, 5, {{35, 99}, {35, 90}});
}

const LayerGroundSection kLayerGroundSections[] = {
    {"the bench at the sample's view",
     [](Design& d) {
         layerSoilsTyped(d, layerGroundBench, 90, 130);
         layerGroundSoilEach(d);
     },
     // 「地層認識」 at -100: the line at x 35 that ended on the edge at 90 goes on below it, so the
     // blocks under the bench stay two, each with its soil (before, they became one and the
     // right block took the left one's 中硬岩 by area).
     -100, true,
     [](Design& d, bool moved) {
         // Issue 76's bench: the block's line from (35,99)–(35,90) to (55,105)–(55,90).
         sectionlines::setLine(d, 5, moved ? std::vector<ZahyouPoint>{{55, 105}, {55, 90}}
                                           : std::vector<ZahyouPoint>{{35, 99}, {35, 90}});
     },
     // At 106 the bench's ground lies below the view: the two blocks are cut off.
     LayerGroundBox{35, 90, 55, 105.1}, 106},
    {"the sample as shipped",
     [](Design& d) { layerSoilsTyped(d, [](Design&) {}, 90, 130); },
     -100, true,
     [](Design& d, bool moved) {
         // 地層線② corrected at its two left points (a boring finds the rock 2–3 m higher on the
         // left): (0,95)→(0,98), (30,97)→(30,99).
         ASSERT_EQ(d.ZahyouCount[4], 4);
         d.ZahyouXY.at(4, 0) = moved ? ZahyouPoint{0, 98} : ZahyouPoint{0, 95};
         d.ZahyouXY.at(4, 1) = moved ? ZahyouPoint{30, 99} : ZahyouPoint{30, 97};
     },
     LayerGroundBox{0, 94.9, 60, 104.1}},
    {"the lens",
     [](Design& d) {
         layerSoilsTyped(
             d, [](Design& s) { sectionlines::setLine(s, 5, {{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}}); }, 90,
             130);
         layerGroundSoilEach(d);
     },
     -100},
    {"the line on the view's edge",
     [](Design& d) {
         layerSoilsTyped(d, [](Design& s) { sectionlines::setLine(s, 5, {{45, 107.571}, {50, 100}}); }, 100, 130);
         layerGroundSoilEach(d);
     },
     // (At 90 the line ending on the edge at 100 goes on below it: nothing becomes one.)
     90, false},
    {"the section typed at 190-330",
     [](Design& d) {
         layerSoilsTyped(d, [](Design& s) { layerSoilsTypeBench(s, 190); }, 190, 330);
         layerGroundSoilEach(d);
     },
     // At 0 the blocks under the bench stay two (the line ending on the edge at 190 goes on).
     0, true, nullptr, {}, 210},
    // The second line bent into a valley dipping below the edge at 90: the layer under it seen
    // in two parts, one again when recognised lower.
    {"the valley",
     [](Design& d) {
         layerSoilsTyped(
             d,
             [](Design& s) {
                 sectionlines::setLine(s, 4, {{0, 95}, {30, 97}, {40, 85}, {50, 100}, {60, 104}, {75, 108}});
             },
             90, 130);
         layerGroundSoilEach(d);
     },
     // At -100 the two parts stay two: the dip's lowest point goes on dividing them below 90.
     -100, false},
    // A line from the second line down across the edge at 90 to 85.
    {"the crossing line",
     [](Design& d) {
         layerSoilsTyped(d, [](Design& s) { sectionlines::setLine(s, 5, {{45, 100.5}, {45, 85}}); }, 90, 130);
         layerGroundSoilEach(d);
     },
     // At -100 the two parts stay two: the line goes on dividing them below its end.
     -100, false},
};

// A look at the design between an act's steps: the soils outside the box must be those of the
// baseline, and every row must lie in the soils of the layers it holds then.
using LayerGroundLook = std::function<void(Design&, const LayerGroundBox& changing)>;

struct LayerGroundAct {
    const char* name;
    // What the engineer does, through the program's roads; `said` receives the messages shown.
    std::function<void(Design&, const LayerGroundSection&, QStringList& said, const LayerGroundLook& look)> act;
    bool anew; // 「地層認識」: the merge of its section may follow
    bool cutsOff = false; // one message: the ground a view cut high no longer holds
};

// The lines of the design as a CAD drawing's read hands them over (the ground and the strata).
links::BridgeImport layerGroundDrawing(const Design& d)
{
    links::BridgeImport imp;
    auto line = [&d](int l) {
        links::ImportedLine out;
        for (int i = 0; i < d.ZahyouCount[static_cast<size_t>(l)]; ++i)
            out.points.push_back(d.ZahyouXY.at(l, i));
        out.count = static_cast<int>(out.points.size());
        return out;
    };
    imp.tikei = line(0);
    for (int l = 3; l <= 22; ++l)
        if (d.ZahyouCount[static_cast<size_t>(l)] >= 2)
            imp.tisou.push_back(line(l));
    return imp;
}

// The last point of the ground line: away from every anchor.
ZahyouPoint& layerGroundFarPoint(Design& d) { return d.ZahyouXY.at(0, d.ZahyouCount[0] - 1); }

const LayerGroundAct kLayerGroundActs[] = {
    {"a ground point corrected by 0.5 m and typed back, the view elsewhere",
     [](Design& d, const LayerGroundSection& s, QStringList& said, const LayerGroundLook&) {
         layerSoilsView(d, s.elsewhere, s.elsewhere + 240);
         layerGroundFarPoint(d).Y += 0.5;
         layerGroundRecognise(d, false, said);
         layerGroundFarPoint(d).Y -= 0.5;
         layerGroundRecognise(d, false, said);
     },
     false},
    {"「地層認識」 at another view",
     [](Design& d, const LayerGroundSection& s, QStringList& said, const LayerGroundLook&) {
         layerSoilsView(d, s.elsewhere, s.elsewhere + 240);
         layerGroundRecognise(d, true, said);
     },
     true},
    {"a terrain file written and read back, then saved and opened with the view elsewhere",
     [](Design& d, const LayerGroundSection& s, QStringList& said, const LayerGroundLook&) {
         QTemporaryDir dir;
         const QString path = dir.path() + QStringLiteral("/section.xml");
         links::SectionHooks hooks;
         int16_t choice = links::DataExchangeChoice::SaveTikei;
         hooks.showChooser = [&choice] { return choice; };
         hooks.askSavePath = [&path] { return path; };
         hooks.askOpenPath = [&path] { return path; };
         hooks.recordLayers = [](Design& design, double bottom) { strata::RecordLayers(design, bottom); };
         hooks.tikeiWriteInput = [&d] {
             ConectXML::TikeiWriteInput in;
             auto buf = std::make_unique<links::TrelBuffers>();
             const int16_t count = strata::MakeTisouPolygon(std::as_const(d), layerGroundView(d), *buf);
             for (int i = 0; i < std::min<int>(count, links::kTrelPolygons); ++i) {
                 std::vector<ZahyouPoint> outline;
                 for (int j = 0; j < buf->TrelPolyPointCount[static_cast<size_t>(i)]; ++j)
                     outline.push_back({buf->polyX(i, j), buf->polyY(i, j)});
                 in.polygons.push_back(std::move(outline));
             }
             return in;
         };
         {
             msg::ScriptedMessages answers;
             links::DataExchangeCommand(d, hooks);
             ASSERT_TRUE(QFile::exists(path));
             choice = links::DataExchangeChoice::ReadTikei;
             answers.queue(msg::vbOK); // replace the section
             links::DataExchangeCommand(d, hooks);
         }
         layerGroundRecognise(d, false, said);
         layerSoilsView(d, s.elsewhere, s.elsewhere + 240);
         resultlisttest::saveAndReopen(d);
         layerGroundRecognise(d, false, said);
     },
     false},
    {"the lines of a CAD drawing of the section, its last ground point 0.5 m higher, read and typed back",
     [](Design& d, const LayerGroundSection&, QStringList& said, const LayerGroundLook&) {
         links::BridgeImport imp = layerGroundDrawing(d);
         imp.tikei.points.back().Y += 0.5;
         links::TransferPoints(imp, links::CadImportParts(imp), d);
         layerSoilsView(d, d.DrawRange.Ystart - 7, d.DrawRange.Yend);
         layerGroundRecognise(d, false, said);
         layerGroundFarPoint(d).Y -= 0.5;
         layerGroundRecognise(d, false, said);
     },
     false},
    {"a stratum point typed finer than a millimetre, saved with the view elsewhere and opened",
     [](Design& d, const LayerGroundSection& s, QStringList& said, const LayerGroundLook&) {
         // The first strata line's first point moved 0.4 mm outwards, along the section's side.
         d.ZahyouXY.at(3, 0).Y += 0.0004;
         layerGroundRecognise(d, false, said);
         layerSoilsView(d, s.elsewhere, s.elsewhere + 240);
         resultlisttest::saveAndReopen(d);
         EXPECT_TRUE(RecognisedLayersHold(d)) << "the layers recorded were lost at the open";
         layerGroundRecognise(d, false, said);
     },
     false},
    {"行挿入 in the first strata line, the view elsewhere, saved and opened",
     [](Design& d, const LayerGroundSection& s, QStringList& said, const LayerGroundLook&) {
         layerSoilsView(d, s.elsewhere, s.elsewhere + 240);
         ASSERT_EQ(section::InsertZahyouPoint(d, 3, 2), section::EntryResult::Stored);
         layerGroundRecognise(d, false, said);
         resultlisttest::saveAndReopen(d);
         EXPECT_TRUE(RecognisedLayersHold(d)) << "the layers recorded were lost at the open";
         layerGroundRecognise(d, false, said);
     },
     false},
    {"a boundary moved past its neighbour's ground, then typed back",
     [](Design& d, const LayerGroundSection& s, QStringList& said, const LayerGroundLook& look) {
         if (!s.move)
             return;
         s.move(d, true);
         layerGroundRecognise(d, false, said);
         look(d, s.between);
         s.move(d, false);
         layerGroundRecognise(d, false, said);
     },
     false},
    {"「地層認識」 at a view cut high, then at the recognition's own view again",
     [](Design& d, const LayerGroundSection& s, QStringList& said, const LayerGroundLook&) {
         const double edge = d.Recognised.Bottom;
         const size_t layers = d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size();
         // (The sample's rock lies wholly below 110: 地層線② rises to 108.)
         const double high = s.high != 0 ? s.high : 110;
         layerSoilsView(d, high, high + 240);
         layerGroundRecognise(d, true, said);
         const size_t held = d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size();
         EXPECT_GT(held, 0u);
         EXPECT_LT(held, layers) << "the view at " << high << " cuts no layer off";
         layerSoilsView(d, edge, edge + 240);
         layerGroundRecognise(d, true, said);
     },
     false, true},
};

} // namespace

TEST(LayerSoils, EverySoilStaysWithItsGroundThroughEveryLaterRecognition)
{
    for (const LayerGroundSection& s : kLayerGroundSections) {
        SCOPED_TRACE(s.name);
        std::vector<QByteArray> baseline;
        LayerGroundMap map;
        double edge = 0;
        {
            resultlisttest::ShippedSample sample;
            ASSERT_TRUE(sample.ok);
            s.type(sample.d);
            edge = sample.d.Recognised.Bottom;
            map = layerGroundMap(sample.d, edge);
            baseline = layerGroundSearch(sample.d, s.rowsByHand);
        }
        ASSERT_FALSE(baseline.empty());
        ASSERT_FALSE(map.at.empty());
        for (const LayerGroundAct& a : kLayerGroundActs) {
            SCOPED_TRACE(a.name);
            resultlisttest::ShippedSample sample;
            ASSERT_TRUE(sample.ok);
            Design& d = sample.d;
            s.type(d);
            QStringList said;
            const LayerGroundLook look = [&](Design& now, const LayerGroundBox& changing) {
                SCOPED_TRACE("between the steps");
                const LayerGroundMap m = layerGroundMap(now, edge);
                ASSERT_EQ(m.at.size(), map.at.size());
                int others = 0;
                for (size_t k = 0; k < m.at.size(); ++k)
                    if (!changing.holds(map.at[k]) && m.soil[k] != map.soil[k] && ++others <= 2)
                        ADD_FAILURE() << "the soil at (" << map.at[k].X << ", " << map.at[k].Y << ") went from "
                                      << map.soil[k] << " to " << m.soil[k];
                EXPECT_EQ(others, 0);
                EXPECT_FALSE(layerGroundSearch(now, s.rowsByHand).empty());
            };
            a.act(d, s, said, look);
            if (a.cutsOff) {
                // Told once, at the view cut high, which ground no layer holds now; nothing at the
                // way back, where every soil comes back to its ground.
                ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(said[0].contains(QStringLiteral("どの地層にも含まれなくなりました"))) << said[0].toStdString();
                EXPECT_FALSE(said[0].contains(QStringLiteral("一つの地層"))) << said[0].toStdString();
            } else {
                // No view decides a soil: 「地層認識」 at another view says nothing either.
                EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
            }
            const LayerGroundMap now = layerGroundMap(d, edge);
            EXPECT_EQ(now.at.size(), map.at.size());
            int moved = 0;
            for (size_t k = 0; k < std::min(map.at.size(), now.at.size()); ++k)
                if (now.soil[k] != map.soil[k] && ++moved <= 2)
                    ADD_FAILURE() << "the soil at (" << map.at[k].X << ", " << map.at[k].Y << ") went from "
                                  << map.soil[k] << " to " << now.soil[k];
            EXPECT_EQ(moved, 0);
            const std::vector<QByteArray> priced = layerGroundSearch(d, s.rowsByHand);
            EXPECT_EQ(priced.size(), baseline.size());
            int changed = 0;
            for (size_t k = 0; k < std::min(baseline.size(), priced.size()); ++k)
                changed += priced[k] != baseline[k] ? 1 : 0;
            EXPECT_EQ(changed, 0) << "patterns priced otherwise than before the act";
        }
    }
}
