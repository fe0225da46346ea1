// The scaffold area a result keeps is the area of the outlines the section screen draws for it:
// the search measures it from the rows in height order toward the side the slip surface descends
// to, at scale 1 and without drawing; the screen draws the outlines on the direction flag its
// range drawing measures, at the view's scale. On the realistic section as drawn and mirrored,
// with scaffolding on, every result's stored area equals the area of the outlines drawn the
// screen's way, and computing a result again keeps it.
#include "layout_support.h"

#include "layout/search.h"
#include "layout/storedcase.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "ranges/rangedraw.h"
#include "ranges/scaffold.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>

TEST(ScaffoldBasis, TheDrawnOutlinesMeasureTheStoredArea)
{
    ASSERT_TRUE(layouttest::bridge());
    msg::ScriptedMessages messages;
    for (const double mirror : {1.0, -1.0}) {
        Design d;
        layouttest::buildRealistic(d, mirror);
        d.CostSettings.setScaffoldOn(-1);
        d.CostSettings.setScaffoldWidth(1.5);
        d.CostSettings.setScaffoldHeight(1.0);
        ASSERT_TRUE(layout::Calc_AllCases(d).Error.isEmpty());
        // The screen's direction flag, as its drawing of the ranges measures it.
        draw::DrawSurface surface;
        const DrawViewRecord view{d.DrawRange.Xstart, d.DrawRange.Xend, d.DrawRange.Ystart, d.DrawRange.Yend, 10};
        int16_t slopeFlag = -5;
        ranges::Draw_NorimenRanges(surface, d, view, slopeFlag);
        EXPECT_EQ(slopeFlag, mirror > 0 ? 0 : 1);
        int withArea = 0;
        auto stored = std::make_unique<layout::StoredCase>();
        for (int k = 0; k < d.Results.KekkaCount; ++k) {
            const double searched = d.Results.KekkaList[static_cast<size_t>(k)].scaffoldArea();
            ASSERT_TRUE(layout::ComputeStoredCase(d, k, *stored));
            EXPECT_EQ(stored->ScaffoldArea, searched) << "result " << k;
            EXPECT_EQ(d.Results.KekkaList[static_cast<size_t>(k)].scaffoldArea(), searched) << "result " << k;
            const layout::CaseWork& w = stored->Case.Work;
            basDrawAshiba::NullAshibaPainter painter;
            basDrawAshiba::NullAshibaCad cad;
            basDrawAshiba::AshibaContext ctx;
            ctx.Slope_flag = slopeFlag;
            ctx.SlopeDownRight = slopeFlag;
            const double drawn = basDrawAshiba::DrawAshiba(
                d, ctx, painter, cad, std::span<const PointXY>(w.RowHeadPoints.data(), w.RowHeadPoints.size()),
                w.RowsPlaced, view.Scale, -1);
            EXPECT_EQ(drawn, searched) << "result " << k << (mirror > 0 ? "" : " mirrored");
            if (searched > 0)
                ++withArea;
        }
        EXPECT_GT(withArea, 0);
    }
}
