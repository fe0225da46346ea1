// Where the layers' names go: inside their own layer, over no other name and off the lines drawn
// over the layers; and the outline drawn without the cut that joins a lens to its layer.
#include "section/layerlabels.h"
#include "section/strata.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using section::LayerLabelRequest;
using section::LayerLabelRoom;
using sectionview::ViewBox;

std::vector<QPointF> labelsTestRect(double left, double bottom, double right, double top)
{
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

bool labelsTestInside(const ViewBox& inner, const ViewBox& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom
           && inner.top <= outer.top;
}

bool labelsTestMeet(const ViewBox& a, const ViewBox& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// A frame of 1000 × 1000, text 10 high: a name of three characters takes 30 × 15.
LayerLabelRoom labelsTestRoom()
{
    LayerLabelRoom room;
    room.frame = {0, 1000, 0, 1000};
    room.textSize = 10;
    return room;
}

} // namespace

// Two layers one over the other, the boundary at y 500; the names' points lie on the boundary
// (a layer cut at the view's edge keeps its point there): each name moves into its own layer
// and they do not meet. A name whose point holds it whole stays there.
TEST(LayerLabels, EachNameStandsInsideItsOwnLayerAndOverNoOther)
{
    const ViewBox upper{0, 1000, 500, 1000};
    const ViewBox lower{0, 1000, 0, 500};
    const struct {
        const char* what;
        std::optional<QPointF> upperPoint, lowerPoint;
        bool upperStays, lowerStays;
    } cases[] = {
        {"both points on the boundary", QPointF(500, 505), QPointF(505, 500), false, false},
        {"the same point for both", QPointF(500, 500), QPointF(500, 500), false, false},
        {"points that hold the names", QPointF(200, 800), QPointF(700, 300), true, true},
        {"no points", std::nullopt, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<LayerLabelRequest> requests{
            {QStringLiteral("中硬岩"), labelsTestRect(0, 500, 1000, 1000), c.upperPoint},
            {QStringLiteral("中硬岩"), labelsTestRect(0, 0, 1000, 500), c.lowerPoint},
        };
        const auto at = section::PlaceLayerLabels(requests, labelsTestRoom());
        ASSERT_EQ(at.size(), 2u);
        ASSERT_TRUE(at[0] && at[1]);
        const ViewBox a = section::LayerLabelBox(requests[0].name, at[0]->textSize, at[0]->at);
        const ViewBox b = section::LayerLabelBox(requests[1].name, at[1]->textSize, at[1]->at);
        EXPECT_EQ(at[0]->textSize, 10);
        EXPECT_EQ(at[1]->textSize, 10);
        EXPECT_TRUE(labelsTestInside(a, upper));
        EXPECT_TRUE(labelsTestInside(b, lower));
        EXPECT_FALSE(labelsTestMeet(a, b));
        EXPECT_EQ(at[0]->at == c.upperPoint.value_or(QPointF(-1, -1)), c.upperStays);
        EXPECT_EQ(at[1]->at == c.lowerPoint.value_or(QPointF(-1, -1)), c.lowerStays);
    }
}

// A line drawn over the layer (the slip surface) through the name's point: the name moves off
// it. A sliver thinner than the text gets no name rather than one over its neighbours; a layer
// outside the frame none either; a layer with room only for a smaller text gets it smaller.
TEST(LayerLabels, ANameKeepsOffTheLinesAndOutOfSliversItCannotFit)
{
    LayerLabelRoom room = labelsTestRoom();
    room.lines = {{QPointF(0, 100), QPointF(1000, 900)}};
    const std::vector<LayerLabelRequest> requests{
        {QStringLiteral("崩積土"), labelsTestRect(0, 0, 1000, 1000), QPointF(500, 500)},
        {QStringLiteral("⑦層 玉石"), labelsTestRect(0, 300, 1000, 310), QPointF(500, 308)},
        {QStringLiteral("砂質土"), labelsTestRect(1100, 0, 1500, 400), QPointF(1200, 300)},
        {QStringLiteral("礫質土"), labelsTestRect(0, 320, 1000, 335), QPointF(500, 330)},
    };
    const auto at = section::PlaceLayerLabels(requests, room);
    ASSERT_TRUE(at[0]);
    const ViewBox box = section::LayerLabelBox(requests[0].name, at[0]->textSize, at[0]->at);
    double x1 = 0, y1 = 100, x2 = 1000, y2 = 900;
    EXPECT_FALSE(sectionview::ClipToBox(box, x1, y1, x2, y2)) << at[0]->at.x() << " " << at[0]->at.y();
    EXPECT_TRUE(labelsTestInside(box, {0, 1000, 0, 1000}));
    EXPECT_EQ(at[0]->textSize, 10);
    EXPECT_FALSE(at[1]);
    EXPECT_FALSE(at[2]);
    ASSERT_TRUE(at[3]);
    EXPECT_EQ(at[3]->textSize, 7.5);
    EXPECT_TRUE(labelsTestInside(section::LayerLabelBox(requests[3].name, 7.5, at[3]->at), {0, 1000, 320, 335}));
}

// A layer with a lens: its ring runs round the lens through a cut there and back. No name
// stands over the lens or on the cut; the lens's own name stands inside the lens.
TEST(LayerLabels, ALayerAroundALensIsNamedBesideTheLensNotOverIt)
{
    // The layer 0…1000 × 0…1000 with the lens 300…700 × 300…700, cut in from the left at y 700.
    const std::vector<QPointF> around{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 700},
                                      {300, 700}, {700, 700}, {700, 300}, {300, 300}, {300, 700}, {0, 700}};
    const std::vector<LayerLabelRequest> requests{
        {QStringLiteral("中硬岩"), around, QPointF(500, 500)},
        {QStringLiteral("玉石"), labelsTestRect(300, 300, 700, 700), QPointF(500, 520)},
    };
    const auto at = section::PlaceLayerLabels(requests, labelsTestRoom());
    ASSERT_TRUE(at[0] && at[1]);
    const ViewBox outer = section::LayerLabelBox(requests[0].name, at[0]->textSize, at[0]->at);
    EXPECT_FALSE(labelsTestMeet(outer, {300, 700, 300, 700})) << at[0]->at.x() << " " << at[0]->at.y();
    EXPECT_EQ(at[1]->at, QPointF(500, 520));
}

// The outline drawn of a layer around a lens leaves out the cut, run both ways, and keeps every
// other edge; a ring without a cut is one closed run.
TEST(LayerLabels, TheOutlineLeavesOutTheCutToALens)
{
    const QString around = QStringLiteral("0 0 100 0 100 100 0 100 0 70 30 70 70 70 70 30 30 30 30 70 0 70 ");
    const std::vector<std::vector<QPointF>> runs = section::LayerOutlineRuns(around);
    int edges = 0;
    for (const auto& run : runs) {
        for (size_t k = 1; k < run.size(); ++k) {
            ++edges;
            const QPointF mid = (run[k - 1] + run[k]) / 2;
            EXPECT_FALSE(mid.y() == 70 && mid.x() > 0 && mid.x() < 30) << "the cut drawn at " << mid.x();
        }
    }
    EXPECT_EQ(edges, 9); // the outer ring's five edges (one split at (0,70)) and the lens's four
    const auto plain = section::LayerOutlineRuns(QStringLiteral("0 0 10 0 10 10 "));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].size(), 4u);
    EXPECT_EQ(plain[0].front(), plain[0].back());
}
