/*
 * Checks what drawing the slope ranges puts on a surface, by comparing the recorded calls as text
 * with lists worked out by hand. A rig supplies the ground line, slip surface, view and slope
 * flag; the tests set range ends in the working copy, draw through the free functions or the host,
 * and then read back calls, length and flag. The lists are compared in order, so a pen setting
 * that moves fails as well.
 */
#include "model/design.h"
#include "platform/drawsurface.h"
#include "ranges/rangedraw.h"
#include "ranges/rangepickhost.h"

#include "testsupport.h"

#include <gtest/gtest.h>

using namespace ranges;

namespace {

// Ground points 1 to 4: (10, 20) (12, 18) (15, 14) (20, 13); the slip surface falls to the
// right. View: origin (10, 10), 100 logical units a metre.
struct DrawRig {
    Design d;
    draw::RecordingDrawSurface s;
    DrawViewRecord v{.Xmin = 10, .Ymin = 10, .Scale = 100};
    // Starts at 0, so the 1 expected after drawing can only have been written by the draw call.
    int16_t flag = 0;
    DrawRig()
    {
        const ZahyouPoint g[] = {{10, 20}, {12, 18}, {15, 14}, {20, 13}};
        for (int k = 0; k < 4; ++k)
            d.ZahyouXY.at(0, k) = g[k];
        d.ZahyouCount[0] = 4;
        d.ZahyouXY.at(1, 0) = {10, 15};
        d.ZahyouXY.at(1, 1) = {20, 10};
        d.ZahyouCount[1] = 2;
    }
    QStringList calls() const
    {
        QStringList out;
        for (const QString& c : s.calls())
            out << c;
        return out;
    }
};

} // namespace

TEST(RangeDraw, RangesDrawTheirEndMarkersAndChordsSlotTenNever)
{
    DrawRig r;
    r.d.NorimenRangesWork[0].TopIndex = 1;
    r.d.NorimenRangesWork[0].BottomIndex = 3;
    r.d.NorimenRangesWork[1].TopIndex = 4; // only its upper end: a circle and no line
    r.d.NorimenRangesWork[10].TopIndex = 1;
    r.d.NorimenRangesWork[10].BottomIndex = 2;
    Draw_NorimenRanges(r.s, r.d, r.v, r.flag);
    const QStringList marker{"PenColor 16711680", "FillColor 16711680", "PenWidth 12", "PenStyle 0", "FillStyle 1"};
    const QStringList rangeLine{"PenStyle 0", "PenWidth 15", "PenColor 16711680"};
    QStringList expected;
    // Point 3 (15, 14) lands at ((15 - 10) * 100, (14 - 10) * 100) = (500, 400), and point 1 (10,
    // 20) at (0, 1000).
    expected << marker << "Circle 0 1000 12" << marker << "Circle 500 400 12" << rangeLine
             << "Line 500 400 0 1000"; // from the lower end to the upper end (slope falls to the right)
    expected << marker << "Circle 1000 300 12" << rangeLine;
    // Slots without ends still set the line pen, so eight pen triples follow with no circle or
    // line.
    for (int slot = 2; slot < 10; ++slot)
        expected << rangeLine;
    EXPECT_EQ(r.calls(), expected);
    EXPECT_EQ(r.flag, 1);
}

TEST(RangeDraw, TheSelectedGroundRangeIsCyanAlongEverySegment)
{
    DrawRig r;
    NorimenRange& w = r.d.NorimenRangesWork[2];
    w.TopIndex = 4; // exchanged ends draw the same segments
    w.BottomIndex = 1;
    w.LineType = 1;
    const float length = Norimen_Line(r.s, r.d, r.v, 2, -1, r.flag);
    EXPECT_EQ(r.calls(), (QStringList{"PenStyle 0", "PenWidth 15", "PenColor 16776960", "Line 0 1000 200 800",
                                      "Line 200 800 500 400", "Line 500 400 1000 300"}));
    // The steps are √(4 + 4), √(9 + 16) and √(25 + 1), each taken to three decimals.
    EXPECT_FLOAT_EQ(length, 2.828f + 5.0f + 5.099f);
}

TEST(RangeDraw, TheSurfaceHostDrawsOnItsPictureAndKeepsTheFlag)
{
    DrawRig r;
    r.d.NorimenRangesWork[0].TopIndex = 1;
    r.d.NorimenRangesWork[0].BottomIndex = 2;
    int redraws = 0;
    int enabled = 0;
    SurfaceHost host(r.d, r.s, [&] { return r.v; }, [&] { ++redraws; }, [&] { ++enabled; });
    EXPECT_EQ(host.SlopeFlag(), 0) << "0 before the first measurement";
    EXPECT_FLOAT_EQ(host.NorimenLine(0, 0), 2.828f);
    EXPECT_EQ(host.SlopeFlag(), 1);
    EXPECT_EQ(r.calls().last(), QStringLiteral("Line 200 800 0 1000"));
    host.RedrawSection();
    host.EnableSectionControls();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(enabled, 1);
}
