// The section screen through the program's own start, windows and buttons on the sample project:
// its search, drawn case by case on the screen, comes to the figures of the search without a
// screen; and a pattern adopted by a hand-over stays the screen's after a new search, in the same
// process and in a fresh one on the saved project (the search's results are not saved): the
// list ticks it, and the screen, its CAD export and its brief report are of it (earlier versions
// ticked row 1 and stayed on the last result found).
#include "adoptionroads.h"
#include "dayroads.h"
#include "searchfigures.h"

#include "layout/search.h"
#include "projectfile/projectfile.h"

#include <iostream>

namespace adoptedsearch {

const bool kAdoptedSearchFolders = (day::Folders::instance(), true);

using adoption::expectScreenShowsResult;
using adoption::searchAgainExpectingTicked;

// The sample with a second tendon registered in アンカー設定 (φ12.7 beside φ15.2) searched through
// the section screen, every result priced as the list prices it; then searched again without a
// screen: every result has the same figures (every pattern, whether or not it drills a soil on
// every row).
TEST(AdoptedSearch, TheSampleWithTwoTendonsSearchedOnTheScreenHasTheFiguresOfTheSearchWithoutIt)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("画面の計算"), QStringLiteral("二つのテンドン"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    ASSERT_NO_FATAL_FAILURE(adoption::registerSecondTendon(p));

    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    const QPointer<sectionui::coordinate_INPUT> screen(s.window);
    day::Search search = day::searchThenList(s, {}, [](resultsui::frmKekka* list) { list->CmdClose->click(); });
    ASSERT_TRUE(day::waitFor([&] { return search.list->closed(); }, 600)) << "the search opened no result list";
    ASSERT_GT(p.d.Results.KekkaCount, 1);
    std::cout << "  the first case: " << p.d.Results.KekkaMasterList[0].tendonName().toStdString() << " / "
              << p.d.Results.KekkaMasterList[1].tendonName().toStdString() << "\n";
    const std::vector<testsupport::ResultFigures> onScreen = testsupport::pricedSearchFigures(p.d);
    if (screen && screen->isVisible())
        screen->CmdClose->click();
    day::settle(p, 30);

    const layout::SearchOutcome out = layout::Calc_AllCases(p.d);
    ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
    const std::vector<testsupport::ResultFigures> without = testsupport::pricedSearchFigures(p.d);
    testsupport::expectSameFigures(without, onScreen, p.d, "the sample with two tendons");
}

// A hand-over adopts list row 9 (not the first result); 計算開始 again with the same conditions:
// the list ticks that pattern, and once it is closed the screen, its CAD export and its brief
// report are of it, not of row 1 nor of the last result found.
TEST(AdoptedSearch, ANewSearchTicksTheAdoptedPatternAndTheScreenItsDrawingAndItsBriefReportShowIt)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("採用パターン"), QStringLiteral("再計算"));
    const QString out = day::emptyOutputFolder(QStringLiteral("再計算の出力"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    int adopted = -1;
    ASSERT_NO_FATAL_FAILURE(adoption::searchAndAdoptRow(p, 9, adopted));
    ASSERT_EQ(AdoptedResultOf(p.d), adopted);

    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    int again = -1;
    ASSERT_NO_FATAL_FAILURE(searchAgainExpectingTicked(p, s, again));
    EXPECT_EQ(again, adopted) << "the same conditions found the pattern elsewhere";
    const int last = p.d.Results.KekkaMasterCount - 1;
    ASSERT_NE(again, last) << "the adopted pattern is the last result: the walk proves nothing";
    std::cout << "  adopted: result " << again + 1 << ", " << adoption::anchorNoteOf(p.d.Results.KekkaMasterList[static_cast<size_t>(again)]).toStdString()
              << "; the last " << adoption::anchorNoteOf(p.d.Results.KekkaMasterList[static_cast<size_t>(last)]).toStdString() << "\n";
    expectScreenShowsResult(s, p.d, again, {0, last}, out, QStringLiteral("再計算"));
    if (s.window)
        s.window->CmdClose->click();
    day::settle(p, 30);
}

// Two tendons registered, a case's later tendon handed over and adopted, the project saved; a
// fresh program opens it (no results: the search's results are not saved) and searches: the list
// ticks the adopted pattern, and the screen, its CAD export and its brief report are of it, with
// its tendon.
TEST(AdoptedSearch, AfterAReopenTheSearchTicksTheAdoptedPatternAndTheScreenItsDrawingAndItsBriefReportShowIt)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("採用パターン"), QStringLiteral("開き直し"));
    const QString out = day::emptyOutputFolder(QStringLiteral("開き直しの出力"));
    adoption::TendonPair pair;
    {
        day::Program p;
        ASSERT_TRUE(p.start(project));
        ASSERT_NO_FATAL_FAILURE(adoption::registerSecondTendon(p));
        ASSERT_NO_FATAL_FAILURE(adoption::searchAndAdoptLater(p, pair));
        ASSERT_EQ(projectfile::Save_AncFile(p.d, project), 0);
    }

    day::Program again;
    ASSERT_TRUE(again.start(project));
    ASSERT_TRUE(again.d.Adopted.recorded());
    EXPECT_EQ(again.d.Results.KekkaMasterCount, 0) << "the search's results came back with the project";
    day::Screen s = day::openSectionScreen(again);
    ASSERT_NE(s.window, nullptr);
    int adopted = -1;
    ASSERT_NO_FATAL_FAILURE(searchAgainExpectingTicked(again, s, adopted));
    EXPECT_EQ(adopted, pair.later);
    const KekkaRecord& r = again.d.Results.KekkaMasterList[static_cast<size_t>(adopted)];
    EXPECT_EQ(r.tendonName(), pair.laterName);
    const int last = again.d.Results.KekkaMasterCount - 1;
    ASSERT_NE(adopted, last) << "the adopted pattern is the last result: the walk proves nothing";
    expectScreenShowsResult(s, again.d, adopted, {0, pair.earlier, last}, out, QStringLiteral("開き直し"));
    if (s.window)
        s.window->CmdClose->click();
    day::settle(again, 30);
}

} // namespace adoptedsearch
