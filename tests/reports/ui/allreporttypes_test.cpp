// Every report type of the print preview, 0 to 6, opens in the preview through the program's
// own registrations on one design: the brief report, the installation ranges, the selection
// conditions, the coordinate tables, the cost list and the two quantity reports, each with its
// pages, its orientation and no message.
#include "../briefcase.h"
#include "../../quantity/suuryoureport_fixture.h"

#include "design/hanreportstr.h"
#include "platform/messages.h"
#include "records/checkset.h"
#include "reports/ui/frmpreview.h"
#include "results/kekkaform.h"
#include "../reportinputs.h"
#include "previewpages.h"
#include "sessionrig.h"
#include "shell/ui/programreports.h"

#include <QApplication>
#include <QLabel>

#include <memory>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// The design of the brief report's case with something for every other report: coordinate
// lines, a result list text table of 12 patterns, a range report of two ranges, checks in
// groups 1 and 5, and the quantity tables of three anchor types marked for printing.
struct AllReports {
    briefcase::Case c{10, 1};
    briefcase::ProgramFolder folder{QStringLiteral(TELVOR_ASSETS_DIR)};
    msg::ScriptedMessages messages;
    testsupport::TestSession program{c.d};
    // The open result list whose grid text the cost list reads.
    results::KekkaForm list;
    std::unique_ptr<session::UsingResultList> listOpen;

    AllReports()
    {
        Design& d = c.d;
        shellui::InstallReports(d, program.session);
        c.showOnScreen();
        program.session.SectionHost().Attach(
            {nullptr, &c.pane, &c.drawn, [this](QString*) { return c.screen.Picture(); }});

        d.ZahyouCount[0] = 4;
        for (int i = 0; i < 4; ++i)
            d.ZahyouXY.at(0, i) = {i * 10.0, 30 - i * 5.0};

        const int patterns = 12;
        d.Results.KekkaMasterCount = patterns;
        auto& grid = list.KekkaGridText;
        grid.assign(32, std::vector<QString>(patterns));
        for (int r = 0; r < patterns; ++r) {
            grid[2][r] = QStringLiteral("3");
            grid[3][r] = QStringLiteral("2.50");
            grid[4][r] = QStringLiteral("30.0");
            grid[5][r] = QStringLiteral("350.0");
            grid[7][r] = QStringLiteral("F100");
            grid[10][r] = QStringLiteral("4.5");
            grid[11][r] = QStringLiteral("8.0");
            grid[12][r] = QStringLiteral("4.5");
            grid[13][r] = QStringLiteral("12.5");
            grid[14][r] = QStringLiteral("37.5");
            grid[15][r] = QStringLiteral("1,200");
            grid[16][r] = QStringLiteral("12.5");
            grid[17][r] = QStringLiteral("800");
            grid[18][r] = QString::number(2000 + r);
            grid[20][r] = QStringLiteral("2.50");
            grid[21][r] = QStringLiteral("2.50");
            grid[22][r] = QStringLiteral("300");
            grid[23][r] = QStringLiteral("300");
        }

        reporttest::fillReportInputs(d, program.session, 3, 20);
        listOpen = std::make_unique<session::UsingResultList>(program.session, list);
    }
};

struct TypeCase {
    int16_t type;
    int16_t tate;
    int16_t reptNum;
    int pages;
};

// The request of a case as the program gathers it when the report is asked for.
reports::ReportRequest requestOf(const AllReports& all, const TypeCase& t)
{
    return all.program.session.Request(static_cast<commands::ReportType>(t.type), t.reptNum, 0);
}

} // namespace

TEST(AllReportTypes, ThePreviewOpensOnEveryReportType)
{
    AllReports all;
    const TypeCase cases[] = {
        {0, -1, 0, 2},  // brief report: page 1 and the stage table
        {1, 0, 1, 1},   // installation ranges of the frames
        {2, -1, 0, 1},  // selection conditions
        {3, -1, 0, 1},  // coordinate tables
        {4, 0, 0, 2},   // cost list of 12 patterns: 10 + 2
        {5, -1, 0, 5},  // summary, three sheets, aggregate
        {6, -1, 0, 1},  // three types and the total column in one block
    };
    for (const TypeCase& t : cases) {
        SCOPED_TRACE(t.type);
        all.messages.clear();
        frmPreview w(all.program.session.Builders());
        ASSERT_TRUE(w.LoadRequest(t.tate, requestOf(all, t)))
            << (all.messages.calls().empty() ? std::string() : all.messages.calls()[0].text.toStdString());
        w.resize(1000, 700);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.ReportType(), t.type);
        EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.1/%1").arg(t.pages));
        EXPECT_TRUE(all.messages.calls().empty());
        w.close();
    }
}

// The report types of several pages through the program's own registrations: each page turned
// to on demand shows what the viewer drawing every page at once shows.
TEST(AllReportTypes, PagesDrawnWhenTurnedToAreThePagesDrawnAllAtOnce)
{
    using previewpages::Turn;
    AllReports all;
    const TypeCase cases[] = {
        {0, -1, 0, 2}, // brief report
        {4, 0, 0, 2},  // cost list
        {5, -1, 0, 5}, // quantity sheets
    };
    for (const TypeCase& t : cases) {
        SCOPED_TRACE(t.type);
        std::vector<Turn> turns = {{Turn::Jump, t.pages}, {Turn::Prev}, {Turn::Jump, 1}};
        for (int p = 2; p <= t.pages; ++p)
            turns.push_back({Turn::Next});
        previewpages::expectSamePagesOnDemand(
            all.program.session.Builders(), [&](frmPreview& w) { return w.LoadRequest(t.tate, requestOf(all, t)); },
            2, turns);
        EXPECT_TRUE(all.messages.calls().empty());
    }
}
