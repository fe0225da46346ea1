// The ground below the edge the layers were recognised at is measured as the engineer saw it and
// drawn as it is measured. Each section below is the sample changed as the engineer would type it,
// recognised under the view it is typed in, its layers soiled, searched and priced (and again
// with the view moved below the reach and with the insertion allowance 2.0): every laid-out row of
// every result is measured again along its own line against polygons worked by hand (a line that
// dips below the edge or crosses it divides the layers under it straight down from its lowest point
// or its end), each piece in the soil at its middle, and each soil's length must be what the
// search wrote. The picture and the common terrain file give each layer one outline, its hand
// polygon closed at the view's lower edge. Ground no recognised layer holds stops only the
// patterns whose anchors drill it, and names them; a recognition that finds no layer says why.
#include "resultlist_support.h"
#include "sectionlines.h"
#include "shippedsample.h"

#include "autodesign/flow.h"
#include "bridge/trelin.h"
#include "layout/search.h"
#include "layout/unseenstop.h"
#include "links/tikeixml.h"
#include "links/trelinlibrary.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "results/kekkaform.h"
#include "section/strata.h"
#include "section/strata_bridge.h"
#include "section/ui/sectionimporthooks.h"
#include "strata/layerpolygons.h"
#include "strata/layerpoints.h"
#include "strata/recordlayers.h"
#include "strata/unseenground.h"

#include "fakes/fakestrata.h"
#include "screenstandins.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using BelowEdgeRing = std::vector<ZahyouPoint>;

// Far below every anchor: the hand polygons' bottom.
constexpr double kBelowEdgeDeep = -10000;

// The elevation of a line (left to right) at x.
double belowEdgeYAt(const BelowEdgeRing& line, double x)
{
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const ZahyouPoint& a = line[i];
        const ZahyouPoint& b = line[i + 1];
        if (x >= std::min(a.X, b.X) && x <= std::max(a.X, b.X))
            return a.X == b.X ? std::max(a.Y, b.Y) : a.Y + (x - a.X) * (b.Y - a.Y) / (b.X - a.X);
    }
    return NAN;
}

// The points of a line (left to right) from x0 to x1, its elevations there included.
BelowEdgeRing belowEdgePart(const BelowEdgeRing& line, double x0, double x1)
{
    BelowEdgeRing out{{x0, belowEdgeYAt(line, x0)}};
    for (const ZahyouPoint& p : line)
        if (p.X > x0 && p.X < x1)
            out.push_back(p);
    out.push_back({x1, belowEdgeYAt(line, x1)});
    return out;
}

// The ring between an upper line and a lower one, both left to right over the same ends.
BelowEdgeRing belowEdgeBetween(const BelowEdgeRing& upper, const BelowEdgeRing& lower)
{
    BelowEdgeRing ring = upper;
    ring.insert(ring.end(), lower.rbegin(), lower.rend());
    return ring;
}

// The ring under a line (left to right) down to `bottom`.
BelowEdgeRing belowEdgeUnder(const BelowEdgeRing& line, double bottom)
{
    return belowEdgeBetween(line, {{line.front().X, bottom}, {line.back().X, bottom}});
}

struct BelowEdgeLayer {
    int16_t soil = 0;
    BelowEdgeRing ring;
};
using BelowEdgeGround = std::vector<BelowEdgeLayer>;

double belowEdgeArea(const BelowEdgeRing& ring)
{
    double a = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ZahyouPoint& p = ring[i];
        const ZahyouPoint& q = ring[(i + 1) % ring.size()];
        a += p.X * q.Y - q.X * p.Y;
    }
    return std::abs(a) / 2;
}

// The part of a ring at or above y = v (Sutherland–Hodgman against one half-plane).
BelowEdgeRing belowEdgeAbove(const BelowEdgeRing& ring, double v)
{
    BelowEdgeRing out;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ZahyouPoint& p = ring[i];
        const ZahyouPoint& q = ring[(i + 1) % ring.size()];
        const bool pin = p.Y >= v, qin = q.Y >= v;
        if (pin)
            out.push_back(p);
        if (pin != qin)
            out.push_back({p.X + (v - p.Y) * (q.X - p.X) / (q.Y - p.Y), v});
    }
    return out;
}

// The lengths by soil code of the line h–t through the hand-worked ground, as the search counts
// them: each piece between two boundaries in the soil at its middle (1 outside every layer),
// rounded to the millimetre, nothing for a soil code below 1; a last piece outside every layer
// (beyond the section's side) counted in the soil before it.
std::array<double, caseslots::kSoilCodes> belowEdgeLengths(const BelowEdgeGround& ground, const PointXY& h,
                                                           const PointXY& t)
{
    std::array<double, caseslots::kSoilCodes> out{};
    const double dx = t.X - h.X, dy = t.Y - h.Y;
    std::vector<double> at{0, 1};
    for (const BelowEdgeLayer& layer : ground)
        for (size_t i = 0; i < layer.ring.size(); ++i) {
            const ZahyouPoint& a = layer.ring[i];
            const ZahyouPoint& b = layer.ring[(i + 1) % layer.ring.size()];
            const double ex = b.X - a.X, ey = b.Y - a.Y;
            const double den = dx * ey - dy * ex;
            if (std::abs(den) < 1e-12)
                continue;
            const double s = ((a.X - h.X) * ey - (a.Y - h.Y) * ex) / den; // along h–t
            const double u = ((a.X - h.X) * dy - (a.Y - h.Y) * dx) / den; // along a–b
            if (u >= -1e-12 && u <= 1 + 1e-12)
                at.push_back(s);
        }
    std::erase_if(at, [](double s) { return s < 0 || s > 1; });
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end(), [](double a, double b) { return b - a < 1e-9; }), at.end());
    const double len = std::hypot(dx, dy);
    int16_t prev = 0;
    for (size_t k = 0; k + 1 < at.size(); ++k) {
        const double m = (at[k] + at[k + 1]) / 2;
        int16_t soil = 1;
        for (const BelowEdgeLayer& layer : ground)
            if (sectionlines::insideRing(layer.ring, h.X + m * dx, h.Y + m * dy)) {
                soil = layer.soil;
                break;
            }
        if (k + 2 == at.size() && k != 0 && soil == 1)
            soil = prev;
        prev = soil;
        if (soil >= 1 && soil < caseslots::kSoilCodes)
            out[static_cast<size_t>(soil)] += std::nearbyint((at[k + 1] - at[k]) * len * 1000) / 1000;
    }
    return out;
}

struct BelowEdgeSearch {
    int results = 0;
    int rows = 0;
    std::array<double, caseslots::kSoilCodes> drilled{}; // metres checked in each soil
};

// `d` searched and priced; every laid-out row of every result measured against `ground`.
BelowEdgeSearch belowEdgeSearch(Design& d, const BelowEdgeGround& ground)
{
    BelowEdgeSearch out;
    resultlisttest::RowsSeen seen;
    (void)resultlisttest::searchAndPrice(d, seen);
    out.results = d.Results.KekkaCount;
    const auto measure = [&ground](const PointXY& h, const PointXY& t) { return belowEdgeLengths(ground, h, t); };
    seen.expectRowsMeasured(measure, out.rows, out.drilled);
    return out;
}

// The layer (0-based) whose recognised inner point lies inside `ring`, -1 for none.
int belowEdgeLayerIn(const Design& d, const BelowEdgeRing& ring)
{
    const std::vector<ZahyouPoint> inner = strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{});
    for (size_t i = 0; i < inner.size(); ++i)
        if (sectionlines::insideRing(ring, inner[i].X, inner[i].Y))
            return static_cast<int>(i);
    return -1;
}

// A section of the table: the sample changed by `type`, recognised at `edge`; its layers by hand
// (soil code, ring down to kBelowEdgeDeep), each soil given to the layer whose point lies in it.
struct BelowEdgeCase {
    const char* name;
    std::function<void(Design&)> type;
    double edge;
    std::function<BelowEdgeGround(const Design&)> hand;
};

// The section's right side: the ground line's last point (the strata lines run beyond it).
double belowEdgeSide(const Design& d) { return d.ZahyouXY.at(0, d.ZahyouCount[0] - 1).X; }

// The sample's layers ① between the ground and its first stratum line and ② between that line and
// `second`, each as the section holds it (from x 0 to the side).
BelowEdgeGround belowEdgeSampleLayers(const Design& d, const BelowEdgeRing& second)
{
    const double side = belowEdgeSide(d);
    const BelowEdgeRing ground = sectionlines::line(d, 0);
    const BelowEdgeRing first = belowEdgePart(sectionlines::line(d, 3), 0, side);
    return {{4, belowEdgeBetween(ground, first)}, {6, belowEdgeBetween(first, belowEdgePart(second, 0, side))}};
}

// The ground under `second` from x0 to x1, down to the hand polygons' bottom.
BelowEdgeLayer belowEdgeUnderPart(int16_t soil, const BelowEdgeRing& second, double x0, double x1)
{
    return {soil, belowEdgeUnder(belowEdgePart(second, x0, x1), kBelowEdgeDeep)};
}

// The sample's second stratum line (0,95) (30,97) (60,104) (75,108) bent into a valley dipping
// to 85.
const BelowEdgeRing kBelowEdgeValley{{0, 95}, {30, 97}, {40, 85}, {50, 100}, {60, 104}, {75, 108}};

const BelowEdgeCase kBelowEdgeCases[] = {
    // Recognised at the sample's view from 90, the valley crosses the edge at x 35.833 and
    // 43.333: four layers seen, the layer under the line in two parts. Below the edge the left
    // part lies under the valley's left arm and straight down from its lowest point (40,85), the
    // right part under its right arm; the valley's inside belongs to ② as the line runs.
    {"the valley",
     [](Design& d) { sectionlines::setLine(d, 4, kBelowEdgeValley); }, 90,
     [](const Design& d) {
         BelowEdgeGround g = belowEdgeSampleLayers(d, kBelowEdgeValley);
         g.push_back(belowEdgeUnderPart(8, kBelowEdgeValley, 0, 40));
         g.push_back(belowEdgeUnderPart(3, kBelowEdgeValley, 40, belowEdgeSide(d)));
         return g;
     }},
    // A line from the second line at (45,100.5) down across the edge at 90 to 85: it divided the
    // layer under the second line at the edge; below its end it goes on dividing it straight
    // down.
    {"the crossing line",
     [](Design& d) { sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{45, 100.5}, {45, 85}}); }, 90,
     [](const Design& d) {
         const BelowEdgeRing second = sectionlines::line(d, 4);
         BelowEdgeGround g = belowEdgeSampleLayers(d, second);
         g.push_back(belowEdgeUnderPart(8, second, 0, 45));
         g.push_back(belowEdgeUnderPart(3, second, 45, belowEdgeSide(d)));
         return g;
     }},
    // A line on the edge: the second line bent into a bench, a line from its foot
    // down to the view's edge at 90.
    {"the bench's line on the edge",
     [](Design& d) {
         sectionlines::setLine(d, 4, {{0, 99}, {35, 99}, {40, 105}, {55, 105}, {56, 91}, {75, 91}});
         sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{35, 99}, {35, 90}});
     },
     90,
     [](const Design& d) {
         const BelowEdgeRing second = sectionlines::line(d, 4);
         BelowEdgeGround g = belowEdgeSampleLayers(d, second);
         g.push_back(belowEdgeUnderPart(8, second, 0, 35));
         g.push_back(belowEdgeUnderPart(3, second, 35, belowEdgeSide(d)));
         return g;
     }},
};

// The sample recognised with the rock under its second stratum line as a third layer: its hand
// ground (the rock 8), each recognised layer given the soil of its hand polygon.
void belowEdgeSoilSampleWithRock(Design& d, BelowEdgeGround& ground)
{
    const BelowEdgeRing second = sectionlines::line(d, 4);
    ground = belowEdgeSampleLayers(d, second);
    ground.push_back(belowEdgeUnderPart(8, second, 0, belowEdgeSide(d)));
    for (const BelowEdgeLayer& layer : ground) {
        const int i = belowEdgeLayerIn(d, layer.ring);
        ASSERT_GE(i, 0);
        d.TisouTishitu[static_cast<size_t>(i)] = layer.soil;
    }
}

// The case typed and recognised, its soils given by the hand polygons.
BelowEdgeGround belowEdgeTyped(Design& d, const BelowEdgeCase& c)
{
    c.type(d);
    d.DrawRange.Ystart = c.edge;
    strata::RecordLayers(d, c.edge); // the recognition the typing causes
    BelowEdgeGround g = c.hand(d);
    const int layers = static_cast<int>(strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{}).size());
    EXPECT_EQ(layers, static_cast<int>(g.size()));
    for (const BelowEdgeLayer& layer : g) {
        const int i = belowEdgeLayerIn(d, layer.ring);
        EXPECT_GE(i, 0) << "no layer was recognised in a hand polygon";
        if (i >= 0)
            d.TisouTishitu[static_cast<size_t>(i)] = layer.soil;
    }
    return g;
}

// Each case typed, recognised and soiled, then viewed from the edge it was recognised at and from
// below the reach: `check` on the design, its hand ground and the view's lower edge.
void belowEdgeEachView(const std::function<void(Design&, const BelowEdgeGround&, double)>& check)
{
    for (const BelowEdgeCase& c : kBelowEdgeCases) {
        SCOPED_TRACE(c.name);
        for (double view : {c.edge, -100.0}) {
            SCOPED_TRACE(view);
            resultlisttest::ShippedSample sample;
            ASSERT_TRUE(sample.ok);
            Design& d = sample.d;
            const BelowEdgeGround ground = belowEdgeTyped(d, c);
            d.DrawRange.Ystart = view;
            check(d, ground, view);
        }
    }
}

// A terrain file's layers read into a design of their own, as "データ互換" → 読込 takes them
// (recognised at the file's lower edge, each soil placed on its polygon); every outline checked
// to stay above the file's lower edge `view`. Empty when the read found no layer.
std::optional<Design> belowEdgeReadBack(const ConectXML::TikeiFileData& file, double view)
{
    for (const ConectXML::TikeiLayer& layer : file.layers)
        for (const ZahyouPoint& p : layer.outline)
            EXPECT_GE(p.Y, view - 1e-9) << "a polygon below the file's lower edge";
    Design e;
    ConectXML::ApplyTikeiFile(file, e);
    strata::RecordLayers(e, std::min(e.DrawRange.Ystart, e.DrawRange.Yend));
    EXPECT_TRUE(e.Recognised.Inner);
    if (!e.Recognised.Inner)
        return std::nullopt;
    ConectXML::PlaceTikeiLayers(file, *e.Recognised.Inner, e);
    return e;
}

} // namespace

TEST(BelowEdge, EveryRowIsMeasuredOnTheHandWorkedGround)
{
    const std::pair<const char*, std::function<void(Design&)>> later[] = {
        {"as recognised", [](Design&) {}},
        {"viewed from -100", [](Design& d) { d.DrawRange.Ystart = -100; }},
        {"allowance 2.0",
         [](Design& d) {
             d.AnchorageAllowanceOption = 2;
             d.AnchorageAllowance = 2.0;
         }},
        {"saved and opened again", resultlisttest::saveAndReopen},
    };
    for (const BelowEdgeCase& c : kBelowEdgeCases) {
        SCOPED_TRACE(c.name);
        for (const auto& [what, change] : later) {
            SCOPED_TRACE(what);
            resultlisttest::ShippedSample sample;
            ASSERT_TRUE(sample.ok);
            Design& d = sample.d;
            const BelowEdgeGround ground = belowEdgeTyped(d, c);
            change(d);
            EXPECT_TRUE(strata::UnseenGroundOf(d).empty());
            const BelowEdgeSearch s = belowEdgeSearch(d, ground);
            EXPECT_GT(s.results, 0);
            EXPECT_GT(s.rows, 0);
            // The rows drill the left part under the line (the fourth layer, whose soil a merge
            // with the third below the edge ignored), so an exchange or a merge would show.
            EXPECT_GT(s.drilled[8], 1.0);
        }
    }
}

// The picture and the common terrain file: each layer one outline, the hand polygon closed at the
// view's lower edge (the edge it was recognised at, and a view below the reach).
TEST(BelowEdge, EachLayerIsDrawnOnceOnTheGroundItIsMeasuredOn)
{
    belowEdgeEachView([](Design& d, const BelowEdgeGround& ground, double view) {
        DrawViewRecord world = kWorldView;
        world.Ymin = view;
        auto buf = std::make_unique<links::TrelBuffers>();
        msg::ScriptedMessages quiet;
        const int16_t n = strata::MakeTisouPolygon(std::as_const(d), world, *buf);
        ASSERT_EQ(n, static_cast<int16_t>(ground.size()));
        for (const BelowEdgeLayer& layer : ground) {
            const int i = belowEdgeLayerIn(d, layer.ring);
            ASSERT_GE(i, 0);
            BelowEdgeRing outline;
            for (int k = 0; k < buf->TrelPolyPointCount[static_cast<size_t>(i)]; ++k)
                outline.push_back({buf->polyX(i, k), buf->polyY(i, k)});
            const BelowEdgeRing want = belowEdgeAbove(layer.ring, view);
            EXPECT_NEAR(belowEdgeArea(outline), belowEdgeArea(want), 1e-6) << "layer " << i + 1;
            double lowest = INFINITY;
            for (const ZahyouPoint& p : outline)
                lowest = std::min(lowest, p.Y);
            EXPECT_GE(lowest, view - 1e-9) << "layer " << i + 1 << " reaches below the view's lower edge";
            // Its label lies on its own ground.
            EXPECT_TRUE(sectionlines::insideRing(want, buf->TrelPolyInnerX[static_cast<size_t>(i)],
                                        buf->TrelPolyInnerY[static_cast<size_t>(i)]))
                << "layer " << i + 1;
        }
    });
}

// The sample typed 110 m lower, across 0, and recognised at the default view (Y 0 to 100): its
// second stratum line (0,-15) (30,-13) (60,-6) (75,-2) lies wholly below the edge, so the rock
// under it is no layer the engineer saw: ① and ② only. 自動計算 opens its conditions without a
// word and the search runs; the patterns whose anchors drill the rock are "計算不能", and the
// engineer is told the line, the elevation the rock starts at (the line at the section's side
// x 70, −6 + 10 × 4 / 15 = −3.333) and the patterns, with what to do. Fitted (the view from −20)
// and recognised there, the rock is the third layer: the patterns named are exactly those whose
// rows drill it, and every other pattern is priced as that search prices it, cell for cell.
TEST(BelowEdge, GroundBelowTheEdgeThatNoLayerHoldsStopsOnlyThePatternsThatDrillItAndNamesThem)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    Design& d = sample.d;
    resultlisttest::lowerBelowItsView(d);
    ASSERT_EQ(strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{}).size(), 2u);
    const BelowEdgeGround seen = belowEdgeSampleLayers(d, sectionlines::line(d, 4));
    for (const BelowEdgeLayer& layer : seen) {
        const int i = belowEdgeLayerIn(d, layer.ring);
        ASSERT_GE(i, 0);
        d.TisouTishitu[static_cast<size_t>(i)] = layer.soil;
    }
    d.TisouName[1] = QStringLiteral("②層 砂礫");

    // 自動計算 opens its conditions without a word.
    {
        d.NorimenRangesWork = d.NorimenRanges;
        standins::SilentSectionScreen screen;
        autodesign::AutoDesignFlow flow(d, screen);
        bool opened = false;
        flow.Hooks.openConditions = [&](int32_t, int32_t) { return opened = true, int16_t(0); };
        msg::ScriptedMessages messages;
        flow.FlowButton(2);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(messages.calls().empty());
    }

    msg::ScriptedMessages quiet;
    const layout::SearchOutcome outcome = layout::Calc_AllCases(d);
    ASSERT_TRUE(outcome.Error.isEmpty());
    results::KekkaForm form;
    form.Load(d, true);
    const std::vector<QByteArray> priced = resultlisttest::pricedResults(d);
    ASSERT_EQ(outcome.UnseenDrilled.size(), 1u);
    const strata::UnseenDrilled& rock = outcome.UnseenDrilled[0];
    EXPECT_TRUE(rock.Ground.Unseen);
    EXPECT_NEAR(rock.Ground.Top, -10.0 / 3, 1e-6);
    EXPECT_EQ(rock.Ground.Layer, 1);
    ASSERT_FALSE(rock.Results.empty());
    ASSERT_LT(rock.Results.size(), priced.size()) << "every pattern drills the rock: nothing left priced";
    ASSERT_EQ(rock.Patterns.size(), rock.Results.size());
    std::vector<bool> named(priced.size(), false);
    for (int k : rock.Results) {
        ASSERT_TRUE(k >= 0 && static_cast<size_t>(k) < priced.size());
        EXPECT_FALSE(named[static_cast<size_t>(k)]) << "result " << k + 1 << " named twice";
        named[static_cast<size_t>(k)] = true;
        const CaseResult r = d.Results.At(k);
        EXPECT_EQ(r.Record.status(), KekkaStatus::NotComputable) << "result " << k + 1;
        EXPECT_TRUE(StoppedForUnseenGround(r.Record)) << "result " << k + 1;
        EXPECT_NE(r.Record.tendonName(), QStringLiteral("計算不能")) << "result " << k + 1;
        EXPECT_EQ(d.Results.KekkaCostList[static_cast<size_t>(k)].lengthPer10m(), 0) << "result " << k + 1;
    }
    const QString word = layout::UnseenDrilledMessage(d, outcome.UnseenDrilled);
    for (const QString& part : {QStringLiteral("地層線 ②の下、標高 -3.333 m 以深（「②層 砂礫」の下）"),
                                QStringLiteral("：%1 パターン").arg(rock.Results.size()), rock.Patterns[0],
                                QStringLiteral("計算不能"), QStringLiteral("「地層認識」"),
                                QStringLiteral("表示範囲の下端")})
        EXPECT_TRUE(word.contains(part)) << word.toStdString();

    // Fitted and recognised there: three layers, nothing unseen, every row on the hand ground.
    d.DrawRange.Ystart = -20;
    strata::RecordLayers(d, -20);
    BelowEdgeGround ground;
    ASSERT_NO_FATAL_FAILURE(belowEdgeSoilSampleWithRock(d, ground));
    ASSERT_EQ(strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{}).size(), ground.size());
    EXPECT_TRUE(strata::UnseenGroundOf(d).empty());
    resultlisttest::RowsSeen rows;
    const std::vector<QByteArray> recognised = resultlisttest::searchAndPrice(d, rows);
    ASSERT_EQ(recognised.size(), priced.size());
    int drillingRock = 0;
    for (size_t k = 0; k < priced.size(); ++k) {
        const CaseResult r = d.Results.At(static_cast<int>(k));
        double rockMetres = 0;
        for (int s = 0; s < r.StrataRows; ++s)
            rockMetres += r.StrataLengths[static_cast<size_t>(8 * caseslots::kRowSlots + s)];
        if (r.Record.status() == KekkaStatus::Ok || r.Record.status() == KekkaStatus::AngleOut) {
            EXPECT_EQ(named[k], rockMetres > 0) << "result " << k + 1 << ": " << rockMetres << " m in the rock";
        }
        drillingRock += rockMetres > 0 ? 1 : 0;
        if (!named[k]) {
            EXPECT_EQ(priced[k], recognised[k]) << "result " << k + 1;
        }
    }
    EXPECT_GT(drillingRock, 0);
    const BelowEdgeSearch s = belowEdgeSearch(d, ground);
    EXPECT_GT(s.rows, 0);
    EXPECT_GT(s.drilled[8], 1.0);
}

// The sample moved 200 m down under its view from 90: the recognition finds no layer and says
// why and what to do; with the view moved onto the section the next recognition finds its three
// layers there, and every row is measured on them.
TEST(BelowEdge, ARecognitionThatFindsNoLayerSaysWhyAndTheNextOneOnTheSectionFindsThem)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    Design& d = sample.d;
    sectionlines::lift(d, -200);
    ASSERT_EQ(d.DrawRange.Ystart, 90);
    section::BridgeStrataPolygons bridge(d);
    bridge.viewTransform = [&d] {
        DrawViewRecord v = kWorldView;
        v.Ymin = d.DrawRange.Ystart;
        return v;
    };
    section::StrataRecognition recognition(d, &bridge);
    fakes::RecordingStrataCanvas canvas;
    int16_t rows = -1;
    {
        msg::ScriptedMessages messages;
        EXPECT_EQ(recognition.RecogniseStrata(canvas, -1, rows), 0);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, section::NoLayersMessage(d));
        EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("標高 90.000 m"))) << messages.calls()[0].text.toStdString();
        EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("表示範囲を断面に合わせて")));
    }
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(d.TisouCount, 0);

    d.DrawRange.Ystart = -120;
    {
        msg::ScriptedMessages messages;
        recognition.RecogniseStrata(canvas, 0, rows);
        EXPECT_TRUE(messages.calls().empty());
    }
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(d.Recognised.Bottom, -120);
    BelowEdgeGround ground;
    ASSERT_NO_FATAL_FAILURE(belowEdgeSoilSampleWithRock(d, ground));
    const BelowEdgeSearch s = belowEdgeSearch(d, ground);
    EXPECT_GT(s.rows, 0);
    EXPECT_GT(s.drilled[8], 1.0);
}

// The common terrain file written at the view the layers were recognised at and at a view below
// the reach: its lines as typed, its polygons closed where those lines divide the layers as they
// are measured (the recognition's edge); read into a new section, every soil lands on its own
// hand polygon.
TEST(BelowEdge, TheCommonTerrainFileReadBackGivesEverySoilItsOwnGround)
{
    belowEdgeEachView([](Design& d, const BelowEdgeGround& ground, double view) {
        msg::ScriptedMessages quiet;
        // What "データ互換" → 保存 writes.
        const ConectXML::TikeiWriteInput in = sectionui::TikeiWriteInputOf(d);
        ASSERT_EQ(in.features.size(), ground.size());

        ConectXML::TikeiFileData file;
        ASSERT_TRUE(ConectXML::ParseTikeiXml(ConectXML::TikeiXmlBytes(d, in), file, nullptr, nullptr));
        const std::optional<Design> read = belowEdgeReadBack(file, view);
        ASSERT_TRUE(read);
        const Design& e = *read;
        ASSERT_EQ(e.Recognised.Inner->size(), ground.size());
        for (const BelowEdgeLayer& layer : ground) {
            const int i = belowEdgeLayerIn(e, layer.ring);
            ASSERT_GE(i, 0);
            EXPECT_EQ(e.TisouTishitu[static_cast<size_t>(i)], layer.soil) << "layer " << i + 1;
        }
    });
}

namespace {

// ---- the views above and below the recognition's edge ----

// A lens of another rock inside the rock mass, away from every anchor.
const BelowEdgeRing kBelowEdgeLens{{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}};
// A line from the first stratum line down across the second to the edge at 100.
const BelowEdgeRing kBelowEdgeToEdge{{45, 107.571}, {50, 100}};
// The edge of a recognition far below the section.
constexpr double kBelowEdgeFar = -100;

// Where the segment a–b crosses a line (left to right).
ZahyouPoint belowEdgeCrossing(const BelowEdgeRing& line, const ZahyouPoint& a, const ZahyouPoint& b)
{
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const ZahyouPoint& p = line[i];
        const ZahyouPoint& q = line[i + 1];
        const double den = (b.X - a.X) * (q.Y - p.Y) - (b.Y - a.Y) * (q.X - p.X);
        if (den == 0)
            continue;
        const double s = ((p.X - a.X) * (q.Y - p.Y) - (p.Y - a.Y) * (q.X - p.X)) / den;
        const double u = ((p.X - a.X) * (b.Y - a.Y) - (p.Y - a.Y) * (b.X - a.X)) / den;
        if (s >= 0 && s <= 1 && u >= 0 && u <= 1)
            return {a.X + s * (b.X - a.X), a.Y + s * (b.Y - a.Y)};
    }
    return {NAN, NAN};
}

// The sample's two top layers and the whole rock under its second stratum line: the ground of a
// recognition far below, where a line that ends above it divides no layer.
BelowEdgeGround belowEdgeUnderWhole(const Design& d)
{
    const BelowEdgeRing second = sectionlines::line(d, 4);
    BelowEdgeGround g = belowEdgeSampleLayers(d, second);
    g.push_back(belowEdgeUnderPart(8, second, 0, belowEdgeSide(d)));
    return g;
}

// The line of kBelowEdgeToEdge as the layers take it: typed 0.43 mm short of the first stratum
// line (which runs through (45, 107.5714286)), it starts at its foot on that line.
BelowEdgeRing belowEdgeToEdgeReaching(const Design& d)
{
    const BelowEdgeRing first = sectionlines::line(d, 3);
    const ZahyouPoint p = kBelowEdgeToEdge[0];
    for (size_t i = 0; i + 1 < first.size(); ++i) {
        const ZahyouPoint a = first[i], b = first[i + 1];
        if (p.X < a.X || p.X > b.X)
            continue;
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double t = ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / (dx * dx + dy * dy);
        return {{a.X + t * dx, a.Y + t * dy}, kBelowEdgeToEdge[1]};
    }
    return kBelowEdgeToEdge;
}

// The sample's top layer and the layer between its two stratum lines divided by that line (each
// part the engineer's 砂礫), for the line from the first stratum line across the second; `cross`
// receives where it crosses the second.
BelowEdgeGround belowEdgeDividedBand(const Design& d, ZahyouPoint& cross)
{
    const double side = belowEdgeSide(d);
    const BelowEdgeRing second = sectionlines::line(d, 4);
    const BelowEdgeRing line = belowEdgeToEdgeReaching(d);
    cross = belowEdgeCrossing(second, line[0], line[1]);
    BelowEdgeGround g = belowEdgeSampleLayers(d, second);
    g.pop_back();
    const BelowEdgeRing first = sectionlines::line(d, 3);
    BelowEdgeRing left = belowEdgePart(first, 0, line[0].X);
    const BelowEdgeRing leftUnder = belowEdgePart(second, 0, cross.X);
    left.insert(left.end(), leftUnder.rbegin(), leftUnder.rend());
    BelowEdgeRing right = belowEdgePart(first, line[0].X, side);
    const BelowEdgeRing rightUnder = belowEdgePart(second, cross.X, side);
    right.insert(right.end(), rightUnder.rbegin(), rightUnder.rend());
    g.push_back({6, left});
    g.push_back({6, right});
    return g;
}

// A section of the table of views: typed, recognised at `edge` (or far below), shown and written
// at each of `views`. The hand ground lists a lens before the rock around it: a point belongs to
// the first ring that holds it.
struct BelowEdgeViewCase {
    const char* name;
    std::function<void(Design&)> type;
    double edge;
    std::vector<double> views;
    std::function<BelowEdgeGround(const Design&)> atEdge;
    std::function<BelowEdgeGround(const Design&)> far;
};

std::vector<BelowEdgeViewCase> belowEdgeViewCases()
{
    std::vector<BelowEdgeViewCase> out;
    // The valley, the crossing line and the bench's line on the edge: recognised far below, the
    // rock under the second line is one layer that a view at 90 or 95 cuts in two pieces.
    for (const BelowEdgeCase& c : kBelowEdgeCases)
        out.push_back({c.name, c.type, c.edge, {c.edge, 95, kBelowEdgeFar}, c.hand, belowEdgeUnderWhole});
    // The lens: a view from 93 cuts it.
    auto lens = [](const Design& d) {
        const BelowEdgeRing second = sectionlines::line(d, 4);
        BelowEdgeGround g = belowEdgeSampleLayers(d, second);
        g.push_back({7, kBelowEdgeLens});
        g.push_back(belowEdgeUnderPart(8, second, 0, belowEdgeSide(d)));
        return g;
    };
    out.push_back({"the lens", [](Design& d) { sectionlines::setLine(d, sectionlines::freeStrataLine(d), kBelowEdgeLens); }, 90,
                   {90, 93, kBelowEdgeFar}, lens, lens});
    // The line ending on the edge at 100: below the second line it divides the rock into a sliver
    // on its left and the rest, each straight down from its end (50,100); viewed from 102 the
    // sliver is gone, from 90 and −100 both go on down.
    out.push_back({"the line ending on the view's edge",
                   [](Design& d) { sectionlines::setLine(d, sectionlines::freeStrataLine(d), kBelowEdgeToEdge); }, 100,
                   {100, 102, 90, kBelowEdgeFar},
                   [](const Design& d) {
                       const BelowEdgeRing second = sectionlines::line(d, 4);
                       const double side = belowEdgeSide(d);
                       ZahyouPoint cross;
                       BelowEdgeGround g = belowEdgeDividedBand(d, cross);
                       BelowEdgeRing right = belowEdgePart(second, cross.X, side);
                       right.insert(right.end(), {{side, kBelowEdgeDeep}, {50, kBelowEdgeDeep}, {50, 100}});
                       BelowEdgeRing left = belowEdgePart(second, 0, cross.X);
                       left.insert(left.end(), {{50, 100}, {50, kBelowEdgeDeep}, {0, kBelowEdgeDeep}});
                       g.push_back({8, right});
                       g.push_back({3, left});
                       return g;
                   },
                   [](const Design& d) {
                       ZahyouPoint cross;
                       BelowEdgeGround g = belowEdgeDividedBand(d, cross);
                       g.push_back(belowEdgeUnderPart(8, sectionlines::line(d, 4), 0, belowEdgeSide(d)));
                       return g;
                   }});
    return out;
}

// The ring (index in `ground`) a point belongs to, -1 for none.
int belowEdgeRingAt(const BelowEdgeGround& ground, double x, double y)
{
    for (size_t k = 0; k < ground.size(); ++k)
        if (sectionlines::insideRing(ground[k].ring, x, y))
            return static_cast<int>(k);
    return -1;
}

// The area of the ground of ring k above `view`: its ring less the rings before it that lie
// inside it (a lens).
double belowEdgeOwnArea(const BelowEdgeGround& ground, size_t k, double view)
{
    double a = belowEdgeArea(belowEdgeAbove(ground[k].ring, view));
    for (size_t j = 0; j < k; ++j) {
        const bool within = std::all_of(ground[j].ring.begin(), ground[j].ring.end(), [&](const ZahyouPoint& p) {
            return sectionlines::insideRing(ground[k].ring, p.X, p.Y);
        });
        if (within)
            a -= belowEdgeArea(belowEdgeAbove(ground[j].ring, view));
    }
    return a;
}

// The stratum polygons of a written file as the independent reader finds them
// (tests/tools/check_terrain_xml.py): their areas by name; a problem it names fails the test.
std::map<QString, double> belowEdgeReadAreas(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/check_terrain_xml.py"), path});
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject file = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue& problem : file[QStringLiteral("problems")].toArray())
        ADD_FAILURE() << problem.toString().toStdString();
    std::map<QString, double> out;
    for (const QJsonValue& polygon : file[QStringLiteral("polygons")].toArray())
        out[polygon.toObject()[QStringLiteral("name")].toString()] += polygon.toObject()[QStringLiteral("area")].toDouble();
    return out;
}

// A colour of its own for each soil, so that a fill names the soil it paints.
int32_t belowEdgeSoilColor(int16_t soil) { return 0x010203 * soil; }

// The section typed and recognised at `edge`, each layer given the soil (and its colour) of the
// hand ring that holds its point; the hand ground.
BelowEdgeGround belowEdgeRecognisedAt(Design& d, const BelowEdgeViewCase& c, double edge)
{
    c.type(d);
    d.DrawRange.Ystart = edge;
    strata::RecordLayers(d, edge);
    const BelowEdgeGround g = edge == c.edge ? c.atEdge(d) : c.far(d);
    const std::vector<ZahyouPoint> inner = strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{});
    EXPECT_EQ(inner.size(), g.size());
    std::vector<int> held(g.size(), 0);
    for (size_t i = 0; i < inner.size(); ++i) {
        const int k = belowEdgeRingAt(g, inner[i].X, inner[i].Y);
        EXPECT_GE(k, 0) << "layer " << i + 1 << " lies on no hand ring";
        if (k < 0)
            continue;
        ++held[static_cast<size_t>(k)];
        d.TisouTishitu[i] = g[static_cast<size_t>(k)].soil;
        d.TisouColor[i] = belowEdgeSoilColor(g[static_cast<size_t>(k)].soil);
    }
    for (size_t k = 0; k < g.size(); ++k)
        EXPECT_EQ(held[k], 1) << "hand ring " << k << " is not one layer";
    return g;
}

// What is done after the soils were given: nothing, or the ground line's last point (away from
// every anchor and every layer but the first) corrected by 0.5 m and not yet recognised.
struct BelowEdgeLater {
    const char* name;
    std::function<void(Design&)> act;
};
const BelowEdgeLater kBelowEdgeLater[] = {
    {"as recognised", [](Design&) {}},
    {"a far ground point corrected since", [](Design& d) { d.ZahyouXY.at(0, d.ZahyouCount[0] - 1).Y += 0.5; }},
};

} // namespace

// Each section of the table recognised at its edge and far below it, shown and written at views
// above, on and below that edge (with its lines as recognised, and with a ground point corrected
// since): the common terrain file holds each layer's ground above its lower edge once (the view's,
// or the recognition's where the lines as typed do not divide the layers at the view's), one
// feature a polygon of the lines as typed closed there, each with the soil of its ground, and
// leaves the design as it was; the picture fills each layer once, in its own soil's colour, on
// exactly its ground above the view and labels it there; the file read back gives every soil its
// own ground.
TEST(BelowEdge, AtEveryViewTheFileAndThePictureHoldEachLayerOnceOnItsOwnGround)
{
    for (const BelowEdgeViewCase& c : belowEdgeViewCases()) {
        SCOPED_TRACE(c.name);
        for (const double edge : {c.edge, kBelowEdgeFar}) {
            SCOPED_TRACE(testing::Message() << "recognised at " << edge);
            for (const BelowEdgeLater& later : kBelowEdgeLater) {
                SCOPED_TRACE(later.name);
                for (const double view : c.views) {
                    SCOPED_TRACE(testing::Message() << "view from " << view);
                    resultlisttest::ShippedSample sample;
                    ASSERT_TRUE(sample.ok);
                    Design& d = sample.d;
                    belowEdgeRecognisedAt(d, c, edge);
                    later.act(d);
                    const BelowEdgeGround ground = edge == c.edge ? c.atEdge(d) : c.far(d);
                    d.DrawRange.Ystart = view;
                    std::vector<double> own(ground.size());
                    for (size_t k = 0; k < ground.size(); ++k)
                        own[k] = belowEdgeOwnArea(ground, k, view);

                    // The file's polygons: each piece closed at the view's edge, each soil's ground once.
                    const RecognisedLayers recorded = d.Recognised;
                    const auto soils = d.TisouTishitu;
                    msg::ScriptedMessages quiet;
                    const ConectXML::TikeiWriteInput in = sectionui::TikeiWriteInputOf(d);
                    EXPECT_TRUE(d.Recognised == recorded) << "the writing recorded a recognition";
                    EXPECT_EQ(d.TisouTishitu, soils) << "the writing changed the strata table";
                    // Closed at the view's edge, or, where the lines as typed do not divide the
                    // layers there, at the recognition's edge (asked before writing).
                    const double fileEdge = in.lowerEdge.value_or(view);
                    EXPECT_EQ(in.question.isEmpty(), !in.lowerEdge);
                    EXPECT_TRUE(in.refusal.isEmpty()) << in.refusal.toStdString();
                    std::vector<double> fileOwn(ground.size());
                    for (size_t k = 0; k < ground.size(); ++k)
                        fileOwn[k] = belowEdgeOwnArea(ground, k, fileEdge);
                    std::array<double, caseslots::kSoilCodes> written{}, want{};
                    for (size_t f = 0; f < in.features.size(); ++f) {
                        const ConectXML::TikeiWriteInput::Feature& feature = in.features[f];
                        ASSERT_GE(feature.outline.size(), 3u);
                        for (const ZahyouPoint& p : feature.outline)
                            EXPECT_GE(p.Y, fileEdge - 1e-9) << "feature " << f << " reaches below the file's edge";
                        for (size_t g = 0; g < f; ++g)
                            EXPECT_NE(in.features[g].outline, feature.outline) << "features " << g << " and " << f;
                        ASSERT_GT(feature.soil, 0);
                        EXPECT_EQ(feature.color, belowEdgeSoilColor(feature.soil));
                        written[static_cast<size_t>(feature.soil)] += belowEdgeArea(feature.outline);
                    }
                    for (size_t k = 0; k < ground.size(); ++k)
                        want[static_cast<size_t>(ground[k].soil)] += fileOwn[k];
                    for (int soil = 0; soil < caseslots::kSoilCodes; ++soil)
                        EXPECT_NEAR(written[static_cast<size_t>(soil)], want[static_cast<size_t>(soil)], 1e-6)
                            << "soil " << soil;

                    // Read back as 「データ互換」 reads it: every layer found at the file's edge takes
                    // the soil of its own ground, and every ground above the edge is a layer.
                    {
                        QTemporaryDir dir;
                        const QString path = dir.path() + QStringLiteral("/section.xml");
                        ASSERT_TRUE(ConectXML::WriteTikeiXml(d, path, in));
                        // Read on its own: closed at its lower edge, each outline once, each soil's
                        // ground above the view (to the millimetre its vertices are written to).
                        const std::map<QString, double> areas = belowEdgeReadAreas(path);
                        for (int soil = 1; soil < caseslots::kSoilCodes; ++soil) {
                            const auto it = areas.find(basZahyou::GetTisituName(static_cast<int16_t>(soil)));
                            EXPECT_NEAR(it == areas.end() ? 0.0 : it->second, want[static_cast<size_t>(soil)], 0.2)
                                << "soil " << soil << " as the file's own reader finds it";
                        }
                        ConectXML::TikeiFileData file;
                        ASSERT_TRUE(ConectXML::LoadTikeiXml(path, file));
                        EXPECT_EQ(file.layers.size(), in.features.size());
                        const std::optional<Design> read = belowEdgeReadBack(file, fileEdge);
                        ASSERT_TRUE(read);
                        const Design& e = *read;
                        std::vector<bool> found(ground.size(), false);
                        for (size_t i = 0; i < e.Recognised.Inner->size(); ++i) {
                            const ZahyouPoint& p = (*e.Recognised.Inner)[i];
                            const int k = belowEdgeRingAt(ground, p.X, p.Y);
                            ASSERT_GE(k, 0) << "layer " << i + 1 << " read back lies on no hand ring";
                            found[static_cast<size_t>(k)] = true;
                            EXPECT_EQ(e.TisouTishitu[i], ground[static_cast<size_t>(k)].soil)
                                << "layer " << i + 1 << " read back";
                        }
                        for (size_t k = 0; k < ground.size(); ++k)
                            EXPECT_EQ(found[k], fileOwn[k] > 1e-6) << "hand ring " << k << " read back";
                    }

                    // The picture, as the section screen draws it: each layer filled once in its own
                    // soil's colour, on its ground above the view, labelled there.
                    const auto held = std::make_unique<links::TrelBuffers>();
                    links::TrelBuffers& buffers = *held;
                    section::BridgeStrataPolygons bridge(d, buffers);
                    bridge.viewTransform = [view] {
                        DrawViewRecord v = kWorldView;
                        v.Ymin = view;
                        return v;
                    };
                    section::StrataRecognition recognition(d, &bridge);
                    fakes::RecordingStrataCanvas canvas;
                    const int16_t n = recognition.Tisou_Ninshiki(canvas, -1);
                    ASSERT_EQ(n, static_cast<int16_t>(ground.size()));
                    EXPECT_EQ(canvas.count(QStringLiteral("fill")), n);
                    EXPECT_EQ(canvas.count(QStringLiteral("label")), n);
                    std::vector<int> painted(ground.size(), 0);
                    for (int i = 0; i < n; ++i) {
                        const auto r = static_cast<size_t>(i);
                        const ZahyouPoint p = (*d.Recognised.Inner)[r];
                        const int k = belowEdgeRingAt(ground, p.X, p.Y);
                        ASSERT_GE(k, 0);
                        const BelowEdgeLayer& hand = ground[static_cast<size_t>(k)];
                        EXPECT_EQ(d.TisouTishitu[r], hand.soil) << "layer " << i + 1;
                        BelowEdgeRing outline;
                        for (int j = 0; j < buffers.TrelPolyPointCount[r]; ++j)
                            outline.push_back({buffers.polyX(i, j), buffers.polyY(i, j)});
                        const double shown = belowEdgeArea(belowEdgeAbove(outline, view));
                        EXPECT_NEAR(shown, own[static_cast<size_t>(k)], 1e-6) << "layer " << i + 1;
                        if (own[static_cast<size_t>(k)] <= 1e-6)
                            continue;
                        ++painted[static_cast<size_t>(k)];
                        EXPECT_EQ(belowEdgeRingAt(ground, buffers.TrelPolyInnerX[r], buffers.TrelPolyInnerY[r]), k)
                            << "layer " << i + 1 << " is labelled off its ground";
                        EXPECT_GE(buffers.TrelPolyInnerY[r], view) << "layer " << i + 1 << " is labelled below the view";
                        const QString fill = QStringLiteral("fill %1 ").arg(belowEdgeSoilColor(hand.soil), 6, 16, QLatin1Char('0'));
                        EXPECT_TRUE(canvas.calls.contains(fill + buffers.TrelPolyDrawPoints[r].trimmed()))
                            << "layer " << i + 1 << " is not filled in its soil's colour";
                    }
                    for (size_t k = 0; k < ground.size(); ++k)
                        EXPECT_EQ(painted[k], own[k] > 1e-6 ? 1 : 0) << "hand ring " << k;
                }
            }
        }
    }
}
