// Drawing the pattern that a hand-over names leaves the search's per-tendon records as they are:
// the drawn case takes its own, the collected records, their count and position stay, and the
// switch of their collection (byte 0 of GaisanFlags) is the same afterwards, also when the
// engine fails in the middle of the drawing. Nor does the drawing leave anything of its case in
// the design: the design record, the stored result and its free lengths are as they were, so a
// hand-over reads the same figures whatever the screen drew last.
#include "../drawing/drawing_support.h"

#include "drawing/casedraw.h"
#include "fakes/fakeanccalc.h"
#include "model/ancrecords.h"
#include "platform/vberror.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace drawing;

namespace {

KekkaRecord designed()
{
    KekkaRecord r;
    r.setBondLength(3.0f);
    r.setInclination(36.9f);
    r.setTd(250.0f);
    r.setHorizontalSpacing(2.5f);
    return r;
}

AncTendonResult tendon(float td)
{
    AncTendonResult t;
    t.setRows(2);
    t.setTd(1, td);
    return t;
}

struct DrawBench : drawtest::Bench {
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    CaseDrawHooks hooks;
    DrawnCase drawn;

    DrawBench()
    {
        design.AncEngine = anc;
        design.Results.KekkaList = {designed(), designed()};
        design.Results.CaseRowFreeLengths.resize(2);
        hooks.layoutCase = [](const Design&, layout::CaseWork& w) {
            w.RowsPlaced = 1;
            w.AnchorAngle = std::atan2(-0.6, 0.8);
            w.RowHeadPoints[0] = w.RowHeadPointsSorted[0] = {22, 7};
            w.RowFreeLengths[0] = 5.2;
            w.GroupCounts[0] = 1;
        };
        // The search collected the records of results 0 and 1.
        ancrecords::ensureLists(design);
        design.AncRecords[1] = tendon(501.0f);
        design.AncRecords[2] = tendon(502.0f);
        design.AncRecordCount = 0; // as the search leaves it
        design.AncRecordPos = 1;
        // The engine's run of the drawn case returns records of its own.
        Ostrel16::FakeAncCalc::CaseScript script;
        script.results = {designed(), designed()};
        script.ancRecords = {tendon(901.0f), tendon(902.0f)};
        anc->scriptCase(script);
    }
    bool draw() { return Draw_Kekka(design, canvas, CaseDrawArgs{1, 2.5f, 2, 36.87f, true}, hooks, drawn); }
};

} // namespace

// Whatever the switch holds when a pattern is drawn, the collected records stay the search's.
TEST(HandOverDrawing, ADrawnPatternLeavesTheSearchRecords)
{
    for (uint8_t flag : {uint8_t(0), uint8_t(1)}) {
        DrawBench b;
        b.design.GaisanFlags[0] = flag;
        ASSERT_TRUE(b.draw());
        EXPECT_FLOAT_EQ(b.design.AncRecords[1].td(1), 501.0f) << int(flag);
        EXPECT_FLOAT_EQ(b.design.AncRecords[2].td(1), 502.0f) << int(flag);
        EXPECT_EQ(b.design.AncRecordCount, 0);
        EXPECT_EQ(b.design.AncRecordPos, 1);
        EXPECT_EQ(b.design.GaisanFlags[0], flag);
    }
}

// An engine failure during the drawing leaves the switch as it was: left at 1, it would keep the
// next search from collecting its records, whose pricing would then read the last search's.
TEST(HandOverDrawing, AnEngineFailureLeavesTheCollectionSwitchAsItWas)
{
    DrawBench b;
    b.anc->onCalculate = [](AncDesignRecord&) { vb::raise(vb::ErrOverflow, QStringLiteral("CalculateCase")); };
    b.design.GaisanFlags[0] = 0;
    EXPECT_THROW(b.draw(), vb::VbError);
    EXPECT_EQ(b.design.GaisanFlags[0], 0);
    EXPECT_FLOAT_EQ(b.design.AncRecords[1].td(1), 501.0f);
}

// The drawn case is not the one the design holds (another spacing, rows, inclination and θ in the
// design record; another θ, scaffold area and free lengths stored with the result) and the engine
// writes into the record it designs: after the drawing, and after a drawing the engine breaks
// off, the design holds what it held before, byte for byte, while the drawing drew its own case.
TEST(HandOverDrawing, TheDrawingLeavesNothingOfItsCaseInTheDesign)
{
    for (const bool engineFails : {false, true}) {
        SCOPED_TRACE(engineFails ? "engine fails" : "drawn");
        DrawBench b;
        AncDesignRecord& record = b.design.AncInput;
        record.setHorizontalSpacing(4.0f);
        record.setRows(5);
        record.setInclination(20.0f);
        record.setSlipGradient(41.0f);
        record.setVerticalSpacing(4.4f);
        b.design.Results.KekkaList[1].setSlipAngle(12.5f);
        b.design.Results.KekkaList[1].setScaffoldArea(77.0);
        b.design.Results.CaseRowFreeLengths[1] = {9.0, 8.0};
        b.anc->onCalculate = [engineFails](AncDesignRecord& in) {
            in.setPr(0, 999.0f);
            if (engineFails)
                vb::raise(vb::ErrOverflow, QStringLiteral("CalculateCase"));
        };
        const QByteArray recordBefore = record.fileImage();
        const KekkaRecord resultBefore = b.design.Results.KekkaList[1];
        const AncRowFreeLengths freeBefore = b.design.Results.CaseRowFreeLengths[1];
        if (engineFails) {
            EXPECT_THROW(b.draw(), vb::VbError);
        } else {
            ASSERT_TRUE(b.draw());
            EXPECT_EQ(b.drawn.RowsDrawn, 1);
            EXPECT_NE(b.drawn.Case.Work.RowFreeLengths[0], 9.0); // its own case
        }
        EXPECT_EQ(record.fileImage(), recordBefore);
        EXPECT_TRUE(b.design.Results.KekkaList[1] == resultBefore);
        EXPECT_EQ(b.design.Results.CaseRowFreeLengths[1], freeBefore);
    }
}
