// What the session hands the windows: the automatic design's later windows and the result list's
// previews and prints go to session::Windows, and a report asked for from the result list or the
// range window travels as a request that carries its context, taken when it was asked for.
#include "../results/resultsrig.h"

#include "model/design.h"
#include "reports/reportrequest.h"
#include "results/listoutputs.h"
#include "platform/outputs.h"
#include "quantity/suuryouform.h"
#include "session/session.h"
#include "autodesign/laterwindows.h"
#include "standinwindows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The windows as a journal of what was asked, keeping the last request.
class RequestWindows final : public testsupport::StandInWindows {
public:
    std::vector<std::string> journal;
    std::optional<reports::ReportRequest> request;
    int16_t tate = 1;

    void EnableWindow(bool on) override { journal.push_back(on ? "enable" : "disable"); }
    void ShowPreview(commands::PageOrientation t, const reports::ReportRequest& r) override
    {
        journal.push_back("preview");
        tate = commands::Number(t);
        request = r;
    }
    void PrintNow(const reports::ReportRequest& r) override
    {
        journal.push_back("print");
        request = r;
    }
    void ShowWait(outputs::Feedback& c) override
    {
        journal.push_back(c.cancelRequested() ? "wait (cancelled)" : "wait");
        cancel = &c;
    }
    void CloseWait() override { journal.push_back("close wait"); }
    void ForceForegroundWindow() override { journal.push_back("raise"); }
    outputs::Feedback* cancel = nullptr;
};

} // namespace

// The cost list previewed from the result list carries the list's rows as shown when the button
// was pressed, in the order shown; the selection conditions printed carry their own context.
TEST(SessionRequests, TheResultListsReportsCarryTheirContext)
{
    resultstest::Rig r;
    RequestWindows w;
    session::Session s(r.d, w);
    r.form.Load(r.d, true);

    s.ResultHost().Ichiran(r.form, commands::ReportOutput::Preview, commands::CostListKind::AmountsAndDays);
    ASSERT_TRUE(w.request.has_value());
    EXPECT_EQ(w.tate, 0);
    EXPECT_EQ(w.request->ReportType, commands::ReportType::CostList);
    EXPECT_EQ(w.request->Variant, 1);
    ASSERT_TRUE(w.request->CostList.has_value());
    const auto& grid = w.request->CostList->Grid;
    ASSERT_EQ(grid, r.form.KekkaGridText);
    ASSERT_GT(grid.size(), static_cast<size_t>(results::col::ResultIndex));
    ASSERT_GE(grid[results::col::ResultIndex].size(), static_cast<size_t>(r.form.SpreadBaseList.maxRows()));
    for (int row = 1; row <= r.form.SpreadBaseList.maxRows(); ++row)
        EXPECT_EQ(grid[results::col::ResultIndex][static_cast<size_t>(row - 1)],
                  r.form.SpreadBaseList.text(results::col::ResultIndex, row));
    EXPECT_FALSE(w.request->Sentei.has_value());
    // The list is read only while the button's handler runs.
    EXPECT_EQ(s.ResultList(), nullptr);

    w.journal.clear();
    w.request.reset();
    s.ResultHost().AncJyouken(r.form, commands::ReportOutput::Print);
    EXPECT_EQ(w.journal, (std::vector<std::string>{"disable", "print", "enable"}));
    ASSERT_TRUE(w.request.has_value());
    EXPECT_EQ(w.request->ReportType, commands::ReportType::SelectionConditions);
    EXPECT_TRUE(w.request->Sentei.has_value());
    EXPECT_FALSE(w.request->CostList.has_value());
}

// A request is a value: the range texts it carries are those of the moment it was made, whatever
// the range window writes afterwards; a brief report asked without a section screen carries no
// values (its builder refuses).
TEST(SessionRequests, ARequestKeepsTheContextOfItsMoment)
{
    Design d;
    RequestWindows w;
    session::Session s(d, w);
    s.RangeTexts().Title = QStringLiteral("(現場打コンクリートのり枠工)");
    s.RangeTexts().TotalGoukei = QStringLiteral("1,500");
    const reports::ReportRequest r = s.Request(commands::ReportType::RangeList, 3);
    s.RangeTexts().Title = QStringLiteral("(プレキャスト)");
    ASSERT_TRUE(r.Ranges.has_value());
    EXPECT_EQ(r.Ranges->Title, QStringLiteral("(現場打コンクリートのり枠工)"));
    EXPECT_EQ(r.Ranges->TotalGoukei, QStringLiteral("1,500"));
    EXPECT_EQ(r.Variant, 3);

    const reports::ReportRequest brief = s.Request(commands::ReportType::Brief);
    EXPECT_FALSE(brief.Brief.has_value());
    s.printOptions = [] { return session::PrintOptions{-1, 0, 0}; };
    EXPECT_EQ(s.Request(commands::ReportType::CoordinateTables).PrintPageNo, -1);
}

// The range window's outputs go through the session: the preview (landscape) and the print carry
// report type 1 with the window's layout code and the range texts of the moment; its wait window
// gets the session's one cancel, fresh for each output and over with it; a cancelled output
// brings the window on top back.
TEST(SessionRequests, TheRangeWindowsOutputsGoThroughTheSession)
{
    Design d;
    RequestWindows w;
    session::Session s(d, w);
    hanrept::HanReptHost& host = s.RangeHost();
    host.ReportTexts().Title = QStringLiteral("(現場打コンクリートのり枠工)");

    const struct {
        std::function<void()> press;
        const char* asked;
        int16_t tate;
    } cases[] = {
        {[&] { host.ShowPreview(2); }, "preview", 0},
        {[&] { host.PrintNow(2); }, "print", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        w.journal.clear();
        w.request.reset();
        w.tate = 1;
        c.press();
        EXPECT_EQ(w.journal, (std::vector<std::string>{c.asked}));
        ASSERT_TRUE(w.request.has_value());
        EXPECT_EQ(w.request->ReportType, commands::ReportType::RangeList);
        EXPECT_EQ(w.request->Variant, 2);
        EXPECT_EQ(w.tate, c.tate);
        ASSERT_TRUE(w.request->Ranges.has_value());
        EXPECT_EQ(w.request->Ranges->Title, QStringLiteral("(現場打コンクリートのり枠工)"));
    }

    w.journal.clear();
    s.OutputFeedback().requestCancel(); // left over from an earlier output
    host.ShowWait();
    EXPECT_EQ(w.cancel, &s.OutputFeedback());
    w.cancel->requestCancel(); // キャンセル on the wait window
    host.CloseWait();          // no output ended the run
    host.ForceForegroundWindow();
    EXPECT_EQ(w.journal, (std::vector<std::string>{"wait", "close wait", "raise"}));
    EXPECT_FALSE(s.OutputFeedback().running());
    EXPECT_EQ(s.OutputFeedback().outcome(), outputs::Outcome::Failed);
}

// The quantity conditions window's sheets and list, connected through the session's host, are
// previewed and printed on a request of their type, variant and header.
TEST(SessionRequests, TheQuantityWindowsOutputsGoThroughTheSession)
{
    Design d;
    RequestWindows w;
    session::Session s(d, w);
    quantity::SuuryouHooks hooks;
    s.QuantityOutputs().Connect(hooks);
    ASSERT_TRUE(hooks.showPreview && hooks.printNow);

    const struct {
        std::function<void()> press;
        const char* asked;
        commands::ReportType type;
        int16_t variant, header, tate;
    } cases[] = {
        {[&] { hooks.showPreview(commands::PageOrientation::Portrait, commands::ReportType::QuantitySheets, 0, 0); },
         "preview", commands::ReportType::QuantitySheets, 0, 0, -1},
        {[&] { hooks.showPreview(commands::PageOrientation::Landscape, commands::ReportType::QuantityList, 1, 2); },
         "preview", commands::ReportType::QuantityList, 1, 2, 0},
        {[&] { hooks.printNow(commands::ReportType::QuantityList, 0, 1); }, "print", commands::ReportType::QuantityList,
         0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        w.journal.clear();
        w.request.reset();
        w.tate = 1;
        c.press();
        EXPECT_EQ(w.journal, (std::vector<std::string>{c.asked}));
        ASSERT_TRUE(w.request.has_value());
        EXPECT_EQ(w.request->ReportType, c.type);
        EXPECT_EQ(w.request->Variant, c.variant);
        EXPECT_EQ(w.request->HeaderType, c.header);
        EXPECT_EQ(w.tate, c.tate);
    }
}

// The session's Word builder closes the output's wait window before it says where the document
// went (the builder calls this once the file is saved, before the notice).
TEST(SessionRequests, TheWordNoticeComesAfterTheWaitWindowCloses)
{
    Design d;
    RequestWindows w;
    session::Session s(d, w);
    s.RangeHost().ShowWait();
    ASSERT_TRUE(s.WordBuilder().beforeNotice());
    s.WordBuilder().beforeNotice()();
    EXPECT_EQ(w.journal, (std::vector<std::string>{"wait", "close wait"}));
}
