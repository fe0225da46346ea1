// The print preview's logic as tables: the fitting zoom, the fixed zoom entries, the place of
// the viewer after a resize, the page label and buttons, and the refusal of a report type whose
// builder is not there.
#include "platform/messages.h"
#include "platform/vberror.h"
#include "reports/previewlogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace reports;

// The table pins three outcomes. Mode 0 fits the page width alone, mode 1 gives the smaller of the
// width and height fits, and every zoom is held between 25 and 150. A portrait page is 2200 / 254
// * 1440 = 12472 twips wide, so a 9000 wide viewer gives 72.16 and rounds to 72, while 1000 gives
// about 8 and is raised to 25.
TEST(CalcFitZoom, FitsTheViewerAsATable)
{
    struct Case {
        double w, h;
        int16_t tate;
        int mode;
        // No value is the answer when a size that the mode reads is zero, negative or not a
        // number.
        std::optional<int> zoom;
    };
    const Case cases[] = {
        {9000, 11000, -1, 1, 63},   // whole portrait page: height fit 62.996 → 63
        {9000, 11000, -1, 0, 72},   // page width: 72.16 → 72
        {9000, 11000, 0, 0, 52},    // landscape page width 17461 twips: 51.54 → 52
        {100000, 100000, -1, 1, 150},
        {100000, 100000, -1, 0, 150},
        {1000, 1000, -1, 1, 25},
        {1000, 1000, -1, 0, 25},
        {0, 11000, -1, 0, std::nullopt},
        {9000, -1, -1, 1, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), 500, -1, 0, std::nullopt},
        {9000, -1, -1, 0, 72},      // the width alone does not read the height
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalcFitZoom(c.w, c.h, c.tate, c.mode), c.zoom) << c.w << " x " << c.h << " tate " << c.tate
                                                                    << " mode " << c.mode;
    }
}

TEST(CalcFitZoom, RoundsHalvesToEven)
{
    // A viewer exactly 72.5 % and 73.5 % of a portrait page's width.
    const float page = 2200.0f / 254.0f * 1440.0f;
    // Rounding halves up would give 73 here, so this is the check that tells the two rules apart;
    // 73.5 becomes 74 under both.
    EXPECT_EQ(CalcFitZoom(page * 0.725f, 1e6, -1, 0), 72);
    EXPECT_EQ(CalcFitZoom(page * 0.735f, 1e6, -1, 0), 74);
}

TEST(ZoomList, FixedEntriesNeverDependOnTheOrientation)
{
    // Asserted rather than expected, because entries 5 and 6 are indexed right after it.
    ASSERT_EQ(ZoomEntries().size(), 7);
    EXPECT_EQ(ZoomEntries()[5], QStringLiteral("ページ幅を基準に"));
    EXPECT_EQ(ZoomEntries()[6], QStringLiteral("ページ全体を表示"));
    const int fixed[] = {150, 100, 75, 50, 25};
    // This viewer's width fit is 72 upright and 52 sideways, so a fixed entry that took the
    // fitting path would show at once.
    for (int i = 0; i < 5; ++i)
        for (int16_t tate : {int16_t(-1), int16_t(0)})
            EXPECT_EQ(ZoomForEntry(i, 9000, 11000, tate), fixed[i]);
    // Entries 6 and 5 must agree with modes 1 and 0 of CalcFitZoom for the same viewer.
    EXPECT_EQ(ZoomForEntry(6, 9000, 11000, -1), 63);
    EXPECT_EQ(ZoomForEntry(5, 9000, 11000, -1), 72);
}

TEST(ResizeRule, PlacesTheViewerOrKeepsADimension)
{
    const ViewerPlace before{120, 630, 7485, 7365};
    // The viewer gets the window's width less 700 and its height less 1250: 15000 gives 14300 and
    // 10000 gives 8750. The old position, 120 and 630, is replaced in every case.
    EXPECT_EQ(ResizeViewer(15000, 10000, before), (ViewerPlace{200, 700, 14300, 8750}));
    // A width of 600 would leave -100, so the old width 7485 stays while the height still follows
    // the window.
    EXPECT_EQ(ResizeViewer(600, 10000, before), (ViewerPlace{200, 700, 7485, 8750}));
    // Exactly 1250 leaves a height of 0, which is refused like a negative one.
    EXPECT_EQ(ResizeViewer(15000, 1250, before), (ViewerPlace{200, 700, 14300, 7365}));
    EXPECT_EQ(ResizeViewer(700, 1000, before), (ViewerPlace{200, 700, 7485, 7365}));
}

TEST(PageLabel, ReadsPageOfCountAndEnablesTheButtons)
{
    // Next is open while the page is below the count and previous from page 2 on, so a report of
    // one page has both closed.
    struct Case {
        int page, count;
        const char* label;
        bool next, prev;
    };
    const Case cases[] = {
        {1, 1, "P.1/1", false, false},
        {1, 4, "P.1/4", true, false},
        {2, 5, "P.2/5", true, true},
        {4, 4, "P.4/4", false, true},
        {10, 12, "P.10/12", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageLabel(c.page, c.count), QString::fromLatin1(c.label));
        EXPECT_EQ(NextEnabled(c.page, c.count), c.next) << c.label;
        EXPECT_EQ(PrevEnabled(c.page), c.prev) << c.label;
    }
}

TEST(Builders, EveryTypeWithoutABuilderIsRefusedByName)
{
    BuilderTable table;
    for (int type = 0; type < kReportTypeCount; ++type) {
        const BuiltReport r = BuildReport(table, type, {});
        EXPECT_FALSE(r.ok());
        // The refusal must come back as the result's error, with an empty document, and not as an
        // exception.
        EXPECT_EQ(r.error, BuilderMissingMessage(type));
        EXPECT_TRUE(r.error.startsWith(ReportTypeName(type))) << r.error.toStdString();
        EXPECT_EQ(r.document.pageCount(), 0);
    }
    EXPECT_EQ(BuilderMissingMessage(0), QStringLiteral("簡易報告書を作成する処理が組み込まれていないため、印刷できません。"));
}

TEST(Builders, ARegisteredBuilderReplacesTheRefusalAndGetsItsArguments)
{
    BuilderTable table;
    BuildArgs seen;
    table.setBuilder(4, [&seen](Vireolib80::Report& r, const BuildArgs& a) -> int16_t {
        // Copied out because the arguments are checked after BuildReport has returned.
        seen = a;
        r.Start();
        r.End();
        return 0;
    });
    BuildArgs args;
    args.ReportScale = 50;
    args.Rept_Num = 1;
    const BuiltReport r = BuildReport(table, 4, args);
    // A builder that returns 0 and draws no page still succeeds, as long as it raises no error and
    // closes the report.
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(seen.ReportScale, 50);
    EXPECT_EQ(seen.Rept_Num, 1);
    EXPECT_FALSE(table.hasBuilder(0));
}

TEST(Builders, ABuilderThatFailsOrLeavesTheReportOpenShowsNoPages)
{
    BuilderTable table;
    // Draws a page, then names a form that is not there.
    table.setBuilder(0, [](Vireolib80::Report& r, const BuildArgs&) -> int16_t {
        r.Start();
        r.NewPage();
        // The error raised here leaves the builder before End, and the page already drawn must not
        // reach the preview.
        r.setFormName(QStringLiteral("/nowhere/簡易報告書1.vfm"));
        r.End();
        return 2;
    });
    // Catches the failure and goes on, as a builder with its own error branch would.
    table.setBuilder(4, [](Vireolib80::Report& r, const BuildArgs&) -> int16_t {
        r.Start();
        try {
            // Swallowing the exception does not clear the failure: the report remembers it, so the
            // result below is still refused although the builder returned 1.
            r.setFormName(QStringLiteral("/nowhere/List_Title_Niji.vfm"));
        } catch (const vb::VbError&) {
        }
        r.End();
        return 1;
    });
    table.setBuilder(2, [](Vireolib80::Report& r, const BuildArgs&) -> int16_t {
        r.Start();
        return 1; // never closed
    });
    for (int type : {0, 4}) {
        const BuiltReport r = BuildReport(table, type, {});
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.contains(QStringLiteral("帳票フォームファイルが見つかりません。"))) << r.error.toStdString();
        EXPECT_EQ(r.document.pageCount(), 0);
    }
    // No library error exists in this case, so the message has to be made from the report type's
    // name.
    const BuiltReport open = BuildReport(table, 2, {});
    EXPECT_FALSE(open.ok());
    EXPECT_TRUE(open.error.contains(ReportTypeName(2)));
}
