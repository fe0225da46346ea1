// The program's section screen runs the automatic design end to end: the flow's search on
// the realistic cut slope with our engines and the bridge library fills the pane and draws
// every case on the screen's view; a chosen result is drawn again with its bond length,
// vertical spacing and the row sheets.
#include "../../layout/layout_support.h"
#include "screens_support.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"

#include "platform/drawsurface.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionviewwidget.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

TEST(ScreenSearch, TheScreensSearchFillsThePaneDrawsEveryCaseAndRedrawsAChosenResult)
{
    ASSERT_TRUE(layouttest::bridge());
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeAlpha = {20, 35, 5}; // 120 patterns keep the frames of the movie few
    shell::ProgramState s;
    s.WindowSizes = {0, 8895, 12630, 0};
    shellui::SectionScreen screen(d, s);
    screen.ShowModeless();
    sectionui::coordinate_INPUT* w = screen.window();
    ASSERT_NE(w, nullptr);
    autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*w);
    ASSERT_NE(parts, nullptr);
    autodesign::AutoDesignFlow& flow = parts->flow();
    // The conditions of the design stand as confirmed; the result list is only recorded.
    flow.Hooks.openConditions = [](int32_t, int32_t) { return int16_t(-1); };
    std::vector<int16_t> listOpened;
    flow.Later.openResultList = [&](int16_t isCalc) { listOpened.push_back(isCalc); };
    msg::ScriptedMessages messages;
    // The movie: one frame of the view per completed result into the chosen folder.
    QTemporaryDir movie;
    d.DougaSettei = {-1, movie.path() + QStringLiteral("/frames")};

    flow.FlowButton(2);
    ASSERT_TRUE(messages.calls().empty()) << messages.calls().front().text.toStdString();
    ASSERT_GT(d.Results.KekkaCount, 0);
    EXPECT_EQ(listOpened, (std::vector<int16_t>{-1}));
    EXPECT_EQ(flow.pane.Counter[1], d.Results.KekkaCount);
    EXPECT_EQ(d.Results.KekkaMasterCount, d.Results.KekkaCount);
    EXPECT_EQ(flow.SelectedKekka, d.Results.KekkaCount - 1);
    EXPECT_EQ(d.GaisanFlags[1], 1);
    const QStringList frames = QDir(d.DougaSettei.Path).entryList({QStringLiteral("frame_*.png")}, QDir::Files);
    EXPECT_EQ(frames.size(), d.Results.KekkaCount);
    EXPECT_EQ(QImage(QDir(d.DougaSettei.Path).filePath(QStringLiteral("frame_00001.png"))).size(), QSize(600, 600));
    // The search wrote each result into the pane with its sheets: the one shown last still
    // has one sheet row per row of its case and the name of the theta mode in the totals.
    EXPECT_EQ(flow.pane.RowSheet.size(), static_cast<size_t>(flow.pane.Rows));
    EXPECT_EQ(flow.pane.RowSheetLfColor.size(), flow.pane.RowSheet.size());
    EXPECT_FALSE(flow.pane.RowSheet.empty() || flow.pane.RowSheet[0][0].isEmpty());
    EXPECT_TRUE(QStringList({QStringLiteral("角度固定"), QStringLiteral("作図平均"), QStringLiteral("単純平均")})
                    .contains(flow.pane.TotalSheet[1][2]));
    // The last case drawn is on the view: the section and at least the bond bodies of its rows.
    EXPECT_GT(parts->surface()->items().size(), 20u);

    // A valid result chosen in the pane is drawn again with its figures and sheets.
    int16_t chosen = -1;
    for (int16_t i = 0; i < d.Results.KekkaMasterCount; ++i)
        if (d.Results.KekkaMasterList[static_cast<size_t>(i)].status() == 0) {
            chosen = i;
            break;
        }
    ASSERT_GE(chosen, 0);
    const KekkaRecord& r = d.Results.KekkaMasterList[static_cast<size_t>(chosen)];
    flow.Index_Set(chosen);
    EXPECT_EQ(flow.pane.Counter[1], chosen + 1);
    EXPECT_FLOAT_EQ(static_cast<float>(flow.pane.BondLength), r.bondLength());
    EXPECT_DOUBLE_EQ(flow.pane.VerticalSpacing, 3.5); // the fixed vertical spacing of the conditions
    EXPECT_EQ(flow.pane.RowSheet.size(), static_cast<size_t>(r.rows()));
    EXPECT_FALSE(flow.pane.TotalSheet[0][0].isEmpty());
    saveSnapshot(w, QStringLiteral("coordinate_INPUT_search"));
}
