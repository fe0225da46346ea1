#include "ranges/scaffold.h"

#include "model/design.h"
#include "platform/vberror.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace basDrawAshiba;

namespace {

// Writes every call as one text line.
class LogPainter : public AshibaPainter {
public:
    // Holds the lines in call order, so comparing the whole vector also catches extra, lost or
    // swapped calls.
    std::vector<std::string> log;
    void SetPen(double w, int32_t c, int32_t s) override
    {
        log.push_back("pen " + num(w) + " " + std::to_string(c) + " " + std::to_string(s));
    }
    void DrawLine(double x1, double y1, double x2, double y2, double scale) override
    {
        log.push_back("line " + num(x1) + "," + num(y1) + " " + num(x2) + "," + num(y2) + " @" + num(scale));
    }
    // %g keeps six significant digits and drops trailing zeros, so 26.0 reads as 26. Finer
    // differences are left to the tolerance checks on the outlines. It is static because LogCad
    // formats its points with it too.
    static std::string num(double v)
    {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
};

// Records the CAD calls as text, with calls that take no value as bare words, so the grouping of
// create, points and entry shows in the sequence.
class LogCad : public AshibaCad {
public:
    std::vector<std::string> log;
    void SetCurrentLayer(int16_t l) override { log.push_back("layer " + std::to_string(l)); }
    void SetPropLineType(int16_t t) override { log.push_back("linetype " + std::to_string(t)); }
    void CreateLine() override { log.push_back("create"); }
    void AddPoint(double x, double y) override { log.push_back("point " + LogPainter::num(x) + "," + LogPainter::num(y)); }
    void EntryShape() override { log.push_back("entry"); }
};

// The ends are ground point numbers counted from 1, so 5 stands for the point at index 4. A
// lineType of 0 asks for one straight line between the ends, and 1 keeps the points between them.
struct Range {
    int16_t top, bottom, lineType;
};

// A design with scaffolding on, the given ground line and slope ranges.
std::unique_ptr<Design> makeDesign(const std::vector<PointXY>& ground, double haba, double hidaka,
                                   const std::vector<Range>& ranges = {})
{
    auto d = std::make_unique<Design>();
    // The switch is -1 for on and 0 for off.
    d->CostSettings.setScaffoldOn(-1);
    d->CostSettings.setScaffoldWidth(haba);
    d->CostSettings.setScaffoldHeight(hidaka);
    // Ground points fill row 0 from index 0, so range end n refers to index n - 1.
    for (size_t i = 0; i < ground.size(); ++i)
        d->ZahyouXY.at(0, static_cast<int>(i)) = {ground[i].X, ground[i].Y};
    d->ZahyouCount[0] = static_cast<int16_t>(ground.size());
    // The ranges take the first slots in order, and the slots after them keep the values a new
    // Design gives them. The caller must not pass more ranges than there are slots.
    for (size_t s = 0; s < ranges.size(); ++s) {
        d->NorimenRanges[s].TopIndex = ranges[s].top;
        d->NorimenRanges[s].BottomIndex = ranges[s].bottom;
        d->NorimenRanges[s].LineType = ranges[s].lineType;
    }
    return d;
}

// Plain copies let a test assert the number of points before it compares coordinates. A row that
// met no ground gives an empty vector.
std::vector<PointXY> outlineOf(const CDataAshibaItem& e)
{
    std::vector<PointXY> v;
    for (const auto& p : *e.AshibaPoints())
        v.push_back({p->PtX(), p->PtY()});
    return v;
}

// Level at 20, then a 45 degree face where y = 30 - x, then level at 0. The head (25, 5) therefore
// lies on the face.
const std::vector<PointXY> kWorkedGround{{0, 20}, {10, 20}, {30, 0}, {40, 0}};
// Two 45 degree faces, y = 40 - x above and y = 44 - x below, parted by a level berm from x = 20
// to 24.
const std::vector<PointXY> kBermGround{{0, 30}, {10, 30}, {20, 20}, {24, 20}, {34, 10}, {44, 10}};
// Area() returns this for a row that got no area, which keeps it apart from an area of 0. It is
// compared exactly.
constexpr double kUnset = -1E+308;

} // namespace

// A platform lies the scaffold height below its head, starts where that level meets the face and
// runs the width outward, where a support drops. For the head (25, 5) with height 1 and width 2
// the level is 4, so the platform runs from (26, 4) to (28, 4) and the support ends at (28, 2).
// The triangle has legs of 2 and an area of 2, and two such rows total 4.
TEST(Scaffold, OutlinesAndAreasOfTheWorkedCases)
{
    struct Row {
        std::vector<PointXY> outline;
        double area; // kUnset: no area
    };
    // rows holds one entry per head, including heads that meet no ground, so its size is also the
    // expected count.
    struct Case {
        const char* what;
        int16_t slopeFlag;
        std::vector<PointXY> ground;
        double haba, hidaka;
        std::vector<Range> ranges;
        std::vector<PointXY> heads; // as the callers pass them, highest first
        double total;
        std::vector<Row> rows;      // lowest row first
    };
    // In the second case the upper platform runs from (25, 5) to (27, 5). Its support meets the
    // lower platform at y = 4 before the face at y = 3, so the area is (2 + 1) / 2 = 1.5. The
    // straightened face falls 20 over a run of 24, so level 27 is met at x = 13.6 and the support
    // at x = 19.6 lands at y = 22, giving 6 x 5 / 2 = 15 instead of 18.
    const Case cases[] = {
        {"two rows, each support on the ground", 1, kWorkedGround, 2, 1, {}, {{15, 15}, {25, 5}}, 4.0,
         {{{{26, 4}, {28, 4}, {28, 2}}, 2.0}, {{{16, 14}, {18, 14}, {18, 12}}, 2.0}}},
        {"upper support stands on the platform below", 1, kWorkedGround, 2, 1, {}, {{24, 6}, {25, 5}}, 3.5,
         {{{{26, 4}, {28, 4}, {28, 2}}, 2.0}, {{{25, 5}, {27, 5}, {27, 4}, {26, 4}}, 1.5}}},
        {"walk back over a berm", 1, kBermGround, 12, 1, {}, {{12, 28}}, 60.0,
         {{{{13, 27}, {25, 27}, {25, 19}, {24, 20}, {20, 20}}, 60.0}}},
        // The worked case mirrored about X = 20: the scaffold reaches toward -X and the
        // areas, summed forward, are positive again.
        {"slope descending toward -X", 0, {{40, 20}, {30, 20}, {10, 0}, {0, 0}}, 2, 1, {}, {{25, 15}, {15, 5}}, 4.0,
         {{{{14, 4}, {12, 4}, {12, 2}}, 2.0}, {{{24, 14}, {22, 14}, {22, 12}}, 2.0}}},
        // A row that meets no ground keeps an empty entry, and the next row's support is
        // tested against the platform of the row before it.
        {"a row without ground between two rows", 1, kWorkedGround, 2, 1, {}, {{24, 6}, {35, -5}, {25, 5}}, 3.5,
         {{{{26, 4}, {28, 4}, {28, 2}}, 2.0}, {{}, kUnset}, {{{25, 5}, {27, 5}, {27, 4}, {26, 4}}, 1.5}}},
        {"row above the ground line", 1, kWorkedGround, 2, 1, {}, {{5, 30}, {25, 5}}, 2.0,
         {{{{26, 4}, {28, 4}, {28, 2}}, 2.0}, {{}, kUnset}}},
        // The support lands on the horizontal extension beyond the scaffold-side end.
        {"platform beyond the end of the ground", 1, kWorkedGround, 12, 1, {}, {{29, 1.5}}, 5.875,
         {{{{29.5, 0.5}, {41.5, 0.5}, {41.5, 0}, {40, 0}, {30, 0}}, 5.875}}},
        // Reaching toward -X over the end that is not extended: the support meets nothing.
        {"support meets nothing", 0, kWorkedGround, 2, 1, {}, {{35, 3}}, 0.0,
         {{{{28, 2}, {26, 2}}, kUnset}}},
        {"last point on a ground vertex: no area", 1, kWorkedGround, 2, 1, {}, {{27, 3}}, 0.0,
         {{{{28, 2}, {30, 2}, {30, 0}}, kUnset}}},
        {"first point on a ground vertex: no walk", 1, kWorkedGround, 2, 1, {}, {{9, 21}}, 2.0,
         {{{{10, 20}, {12, 20}, {12, 18}}, 2.0}}},
        {"berm kept without ranges", 1, kBermGround, 6, 1, {}, {{12, 28}}, 18.0,
         {{{{13, 27}, {19, 27}, {19, 21}}, 18.0}}},
        // A single-line range from ground point 5 (34,10) up to point 2 (10,30): the berm
        // inside it is replaced by the straight face.
        {"single-line range straightens the face", 1, kBermGround, 6, 1, {{2, 5, 0}}, {{12, 28}}, 15.0,
         {{{{13.6, 27}, {19.6, 27}, {19.6, 22}}, 15.0}}},
        {"continuous-line range keeps every point", 1, kBermGround, 6, 1, {{2, 5, 1}}, {{12, 28}}, 18.0,
         {{{{13, 27}, {19, 27}, {19, 21}}, 18.0}}},
        {"range whose upper end comes first is not straightened", 1, kBermGround, 6, 1, {{5, 2, 0}},
         {{12, 28}}, 18.0, {{{{13, 27}, {19, 27}, {19, 21}}, 18.0}}},
        {"range ends outside the ground line are ignored", 1, kBermGround, 6, 1, {{2, 40, 0}}, {{12, 28}}, 18.0,
         {{{{13, 27}, {19, 27}, {19, 21}}, 18.0}}},
    };
    for (const Case& c : cases) {
        auto d = makeDesign(c.ground, c.haba, c.hidaka, c.ranges);
        LogPainter painter;
        LogCad cadCtl;
        AshibaResult r;
        AshibaContext ctx;
        ctx.Slope_flag = c.slopeFlag;
        const double total = DrawAshiba(*d, ctx, painter, cadCtl, c.heads, static_cast<int16_t>(c.heads.size()),
                                        1.0, -1, &r);
        // The total is compared exactly because it comes back rounded to three decimals, while
        // coordinates and row areas get a tolerance.
        EXPECT_EQ(total, c.total) << c.what;
        EXPECT_EQ(r.total, total) << c.what;
        ASSERT_TRUE(r.list) << c.what;
        // The flag turns with the slope direction. It matches the order in which an outline must
        // be summed for its area to come out positive.
        EXPECT_EQ(r.list->IsDirectRight(), c.slopeFlag != 0 ? 0 : -1) << c.what;
        ASSERT_EQ(r.list->count(), static_cast<int16_t>(c.rows.size())) << c.what;
        for (size_t k = 0; k < c.rows.size(); ++k) {
            // item counts from 1, while the expected rows count from 0.
            const auto& entry = *r.list->item(static_cast<int>(k) + 1);
            const auto got = outlineOf(entry);
            // A wrong count stops the test here, before the loop could index past the expected
            // points.
            ASSERT_EQ(got.size(), c.rows[k].outline.size()) << c.what << " row " << k + 1;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(got[i].X, c.rows[k].outline[i].X, 1e-9) << c.what << " row " << k + 1 << " pt " << i + 1;
                EXPECT_NEAR(got[i].Y, c.rows[k].outline[i].Y, 1e-9) << c.what << " row " << k + 1 << " pt " << i + 1;
            }
            if (c.rows[k].area == kUnset) {
                EXPECT_EQ(entry.Area(), kUnset) << c.what << " row " << k + 1;
            } else {
                EXPECT_NEAR(entry.Area(), c.rows[k].area, 1e-9) << c.what << " row " << k + 1;
            }
        }
    }
}

TEST(Scaffold, TotalIsRoundedToThreeDecimalsButRowAreasAreNot)
{
    // Head on the straightened face at a third of a metre: areas with long fractions.
    auto d = makeDesign(kWorkedGround, 1.0 / 3.0, 1, {});
    LogPainter p;
    LogCad c;
    AshibaResult r;
    AshibaContext ctx;
    ctx.Slope_flag = 1;
    const std::vector<PointXY> heads{{25, 5}};
    // With a width of 1/3 on the 45 degree face both legs are 1/3, so the area is 1/18 =
    // 0.0555..., which rounds to 0.056.
    const double total = DrawAshiba(*d, ctx, p, c, heads, 1, 1.0, 0, &r);
    const double area = r.list->item(1)->Area();
    EXPECT_NEAR(area, (1.0 / 3.0) * (1.0 / 3.0) / 2, 1e-12); // right triangle, 45° face
    // The row entry keeps its full fraction, and the rounding shows in the returned total alone.
    EXPECT_NE(area, total);
    EXPECT_EQ(total, 0.056);
}

TEST(Scaffold, DrawingOfTheRows)
{
    // A width of 12 carries the platform from x = 13 to 25, past the berm. The support lands on
    // the lower face at y = 44 - 25 = 19, and the outline walks back through (24, 20) and (20,
    // 20).
    auto d = makeDesign(kBermGround, 12, 1);
    AshibaContext ctx;
    ctx.Slope_flag = 1;
    const std::vector<PointXY> heads{{12, 28}};
    {
        LogPainter p;
        LogCad c;
        DrawAshiba(*d, ctx, p, c, heads, 1, 2.5, -1);
        // Five outline points give four lines. The side along the upper face from (20, 20) back to
        // (13, 27) is not drawn, and the scale passes through unchanged.
        const std::vector<std::string> want{
            "pen 1 4013373 0",    "line 13,27 25,27 @2.5", "line 25,27 25,19 @2.5",
            "line 25,19 24,20 @2.5", "line 24,20 20,20 @2.5",
        };
        EXPECT_EQ(p.log, want);
    }
    {
        // Any other draw flag: the pen is still set per row, nothing is drawn.
        LogPainter p;
        LogCad c;
        // The area does not depend on the draw flag.
        EXPECT_EQ(DrawAshiba(*d, ctx, p, c, heads, 1, 2.5, 1), 60.0);
        EXPECT_EQ(p.log, std::vector<std::string>{"pen 1 4013373 0"});
    }
}

TEST(Scaffold, ScaffoldingOffOrNoRows)
{
    auto d = makeDesign(kWorkedGround, 2, 1);
    AshibaContext ctx;
    ctx.Slope_flag = 1;
    // CAD output is fully switched on, so an empty log below comes from the scaffold switch and
    // not from the CAD settings.
    ctx.CadLayerOutlines = 1;
    ctx.CadLayerNotes = 1;
    d->CadOutMode = -1;
    const std::vector<PointXY> heads{{15, 15}, {25, 5}};
    {
        // Switched off, the call returns 0 without touching the painter or the CAD side and leaves
        // the result without a list.
        d->CostSettings.setScaffoldOn(0);
        LogPainter p;
        LogCad c;
        AshibaResult r;
        EXPECT_EQ(DrawAshiba(*d, ctx, p, c, heads, 2, 1.0, -1, &r), 0.0);
        EXPECT_TRUE(p.log.empty());
        EXPECT_TRUE(c.log.empty());
        EXPECT_FALSE(r.list);
        // The design is shared with the blocks below, which need scaffolding on again.
        d->CostSettings.setScaffoldOn(-1);
    }
    {
        LogPainter p;
        LogCad c;
        AshibaResult r;
        // The count argument decides, not the size of heads. With 0 rows the layer is still
        // selected, but no notes are queued.
        EXPECT_EQ(DrawAshiba(*d, ctx, p, c, heads, 0, 1.0, -1, &r), 0.0);
        EXPECT_TRUE(p.log.empty());
        EXPECT_EQ(c.log, std::vector<std::string>{"layer 7"});
        EXPECT_FALSE(r.notes.queued);
    }
    {
        LogPainter p;
        LogCad c;
        // Three rows are asked for with only two heads, which must raise an error.
        EXPECT_THROW(DrawAshiba(*d, ctx, p, c, heads, 3, 1.0, -1), vb::VbError);
    }
}

TEST(Scaffold, CadExportOfOutlinesLeaderAndDimension)
{
    auto d = makeDesign(kWorkedGround, 2, 1);
    const std::vector<PointXY> heads{{15, 15}, {25, 5}};
    AshibaContext ctx;
    ctx.Slope_flag = 1;
    ctx.SlopeDownRight = 1;
    ctx.CadLayerOutlines = 1;
    ctx.CadLayerNotes = 1;
    d->CadOutMode = -1;

    LogPainter p;
    LogCad c;
    AshibaResult r;
    EXPECT_EQ(DrawAshiba(*d, ctx, p, c, heads, 2, 1.0, -1, &r), 4.0);
    // Each CAD outline repeats its first point to close the shape, unlike the painted one, and the
    // lower row comes first. The last entry has no create before it and belongs to the notes.
    const std::vector<std::string> want{
        "layer 7",
        "linetype -1", "create", "point 26,4", "point 28,4", "point 28,2", "point 26,4", "entry",
        "linetype -1", "create", "point 16,14", "point 18,14", "point 18,12", "point 16,14", "entry",
        "entry",
    };
    EXPECT_EQ(c.log, want);
    ASSERT_TRUE(r.notes.queued);
    // The leader starts at the outer end of the highest platform, the second point of (16, 14),
    // (18, 14), (18, 12).
    EXPECT_EQ(r.notes.X, 18.0);
    EXPECT_EQ(r.notes.y, 14.0);
    EXPECT_EQ(r.notes.offsetX, 2.0);
    EXPECT_EQ(r.notes.offsetY, 2.0);
    EXPECT_EQ(r.notes.TextAlignV, 0);
    EXPECT_EQ(r.notes.TextAlignH, 1);
    EXPECT_EQ(r.notes.LayerNo, 8);
    EXPECT_EQ(r.notes.StringValue1, QStringLiteral("足場面積 4.000 (m2)"));
    // The dimension spans the same platform, from its outer end at x = 18 to its inner end at x =
    // 16.
    EXPECT_EQ(r.notes.X1, 18.0);
    EXPECT_EQ(r.notes.Y1, 14.0);
    EXPECT_EQ(r.notes.X2, 16.0);
    EXPECT_EQ(r.notes.Y2, 14.0);
    EXPECT_EQ(r.notes.dist, 1.0);
    EXPECT_EQ(r.notes.angle, 0.0);

    // Elbow to the left when the slope does not descend to the right.
    ctx.SlopeDownRight = 0;
    // The same result object is reused, so this call must overwrite the alignment left by the
    // first one.
    DrawAshiba(*d, ctx, p, c, heads, 2, 1.0, -1, &r);
    EXPECT_EQ(r.notes.TextAlignH, 0);

    // Only the notes layer: no outline entities, the closing EntryShape still comes.
    ctx.CadLayerOutlines = 0;
    // The log still holds the two exports above and must be emptied before the comparison.
    c.log.clear();
    DrawAshiba(*d, ctx, p, c, heads, 2, 1.0, -1, &r);
    EXPECT_EQ(c.log, (std::vector<std::string>{"layer 7", "entry"}));
}

TEST(Scaffold, NoCadOutputOutsideAnExportOrWithoutDrawing)
{
    auto d = makeDesign(kWorkedGround, 2, 1);
    const std::vector<PointXY> heads{{15, 15}, {25, 5}};
    AshibaContext ctx;
    ctx.Slope_flag = 1;
    ctx.CadLayerOutlines = 1;
    ctx.CadLayerNotes = 1;
    struct Case {
        int16_t cadOutMode, drawFlag;
    };
    // Shapes and notes need both the design's CAD mode and the draw flag at -1. Each case drops
    // one of them, which leaves the layer call and the total of 4.
    for (const Case k : {Case{0, -1}, Case{-1, 0}}) {
        d->CadOutMode = k.cadOutMode;
        LogPainter p;
        LogCad c;
        AshibaResult r;
        EXPECT_EQ(DrawAshiba(*d, ctx, p, c, heads, 2, 1.0, k.drawFlag, &r), 4.0);
        EXPECT_EQ(c.log, std::vector<std::string>{"layer 7"});
        EXPECT_FALSE(r.notes.queued);
    }
}

TEST(Scaffold, NoNotesWhenTheHighestRowHasNoOutline)
{
    auto d = makeDesign(kWorkedGround, 2, 1);
    d->CadOutMode = -1;
    AshibaContext ctx;
    ctx.Slope_flag = 1;
    ctx.CadLayerOutlines = 1;
    ctx.CadLayerNotes = 1;
    // The upper row's level of 29 lies above the ground's top of 20, so that row adds nothing and
    // the total is the lower row's 2.
    const std::vector<PointXY> heads{{5, 30}, {25, 5}}; // the upper row is above the ground
    LogPainter p;
    LogCad c;
    AshibaResult r;
    EXPECT_EQ(DrawAshiba(*d, ctx, p, c, heads, 2, 1.0, -1, &r), 2.0);
    // The notes hang on the highest row and do not fall back to the row below it.
    EXPECT_FALSE(r.notes.queued);
    // Only the lower row's outline is written, and no closing EntryShape for notes.
    const std::vector<std::string> want{"layer 7", "linetype -1", "create", "point 26,4", "point 28,4",
                                        "point 28,2", "point 26,4", "entry"};
    EXPECT_EQ(c.log, want);
}

// A flag of -1 sums forward, which makes anticlockwise outlines positive, while 0 and 1 reverse
// the sign. The triangle (26, 4), (28, 4), (28, 2) runs clockwise, so it gives -2 forward and 2
// backward.
TEST(Scaffold, PolygonAreaBothDirections)
{
    struct Case {
        const char* what;
        std::vector<PointXY> pts;
        int16_t directRight;
        double area;
    };
    const Case cases[] = {
        {"anticlockwise square forward", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, -1, 4.0},
        {"anticlockwise square backward", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 0, -4.0},
        {"clockwise triangle forward", {{26, 4}, {28, 4}, {28, 2}}, -1, -2.0},
        {"clockwise triangle backward", {{26, 4}, {28, 4}, {28, 2}}, 0, 2.0},
        {"any other flag sums backward", {{26, 4}, {28, 4}, {28, 2}}, 1, 2.0},
        {"a single point", {{3, 3}}, -1, 0.0},
        {"empty", {}, -1, 0.0},
    };
    for (const Case& c : cases) {
        CDataPointList outline;
        for (const PointXY& p : c.pts) {
            // AddNew appends a point and hands it back to be filled.
            auto q = outline.AddNew();
            q->setPtX(p.X);
            q->setPtY(p.Y);
        }
        EXPECT_EQ(GetPolygonArea(outline, c.directRight), c.area) << c.what;
        // The outline keeps its count, so no closing point may be left behind in it.
        EXPECT_EQ(outline.count(), static_cast<int16_t>(c.pts.size())) << c.what;
    }
}
