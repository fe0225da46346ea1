// The program's host of the result list: the closing hand-overs unload the result window and
// the section window once the handler has returned and then continue in the main window; the
// detail window's hand-over reaches the result window through it; a run-time error of a
// hand-over ends with its message.
#include "../../results/resultsrig.h"
#include "../../shell/mainmenu_rig.h"

#include "autodesign/ui/autodesignparts.h"
#include "section/ui/coordinate_input.h"
#include "shell/ui/hanrepthost.h"
#include "shell/ui/kekkahost.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/sectionscreen.h"

#include <QCoreApplication>

using namespace shellrig;

namespace {

// The program's windows on the main-menu rig, with the fixture's results in the design, the
// result list loaded and result 0 ticked.
struct HostRig {
    Rig r;
    std::shared_ptr<Ostrel16::FakeGaisanCalc> calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    results::KekkaForm form;
    std::unique_ptr<shellui::ProgramWindows> windows;

    // With `ownScreen` the program's own section screen, opened.
    explicit HostRig(bool ownScreen = false)
    {
        const std::vector<CaseResult> all = resultstest::fixtureResults();
        r.d.Results.StartSearch(all.size());
        for (const CaseResult& c : all)
            r.d.Results.Append(c);
        r.d.Results.KekkaCount = static_cast<int16_t>(all.size());
        r.d.Results.TakeMasterCopy();
        ancrecords::ensureLists(r.d);
        for (size_t k = 1; k <= all.size(); ++k)
            r.d.AncRecords[k] = resultstest::handOverTendon();
        r.d.NewGaisanCalc = [this] { return calc; };
        form.Load(r.d, true);
        for (int row = 1; row <= form.SpreadBaseList.maxRows(); ++row)
            if (form.SpreadBaseList.text(results::col::ResultIndex, row) == QStringLiteral("0"))
                form.ClickCheckBox(row);
        shell::LaterWindows later = r.later;
        if (ownScreen)
            later.coordinate_INPUT = nullptr;
        windows = std::make_unique<shellui::ProgramWindows>(r.d, r.s, r.files, later);
        windows->showMainWindow();
        r.screen.loaded = true;
        if (ownScreen)
            windows->mainWindow()->logic().later().coordinate_INPUT->ShowModeless();
        host().unloadResultsWindow = [this] { r.journal.push_back("Results.Unload"); };
        r.journal.clear();
    }
    shellui::ProgramKekkaHost& host() { return windows->programKekkaHost(); }
    // The automatic design on the program's own section screen.
    autodesign::AutoDesignFlow& flow()
    {
        auto* screen = static_cast<shellui::SectionScreen*>(windows->mainWindow()->logic().later().coordinate_INPUT);
        return autodesignui::FindAutoDesign(*screen->window())->flow();
    }
};

} // namespace

TEST(KekkaHost, TheProgramGivesTheResultWindowItsHost)
{
    HostRig h;
    EXPECT_EQ(h.windows->kekkaHost(), &h.host());
}

// The quantity hand-over asks for the soil classes at once; the windows close and the quantity
// window opens only when the event loop runs again, in that order.
TEST(KekkaHost, QuantityHandOverClosesBothWindowsThenOpensTheQuantityWindow)
{
    HostRig h;
    h.r.soil.answers = {-1};
    h.host().AncSuuryouList(h.form, nullptr);
    EXPECT_EQ(h.r.journal, (Journal{"Soil 3"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(h.r.journal, (Journal{"Soil 3", "Results.Unload", "Screen.Unload", "Quantity"}));
    EXPECT_EQ(h.r.s.Steps.SaiyouFlag[0], -1);
    EXPECT_EQ(h.r.d.GaisanFlags[0], 0);
}

TEST(KekkaHost, DetailedDesignClosesBothWindowsThenOpensTheAnchorSettings)
{
    HostRig h;
    h.r.messages.queue(msg::vbYes);
    h.host().SettingAnchor(h.form, nullptr);
    EXPECT_TRUE(h.r.journal.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(h.r.journal, (Journal{"Results.Unload", "Screen.Unload", "AncSettings"}));
    EXPECT_EQ(h.r.d.AncInput.verticalGiven(), -1);
}

// The detail window's hand-over to the reaction-body settings unloads the open result window.
TEST(KekkaHost, TheDetailWindowsHandOverUnloadsTheResultWindow)
{
    HostRig h;
    h.windows->hanReptHost().CompleteHandOver();
    ASSERT_FALSE(h.r.journal.empty());
    EXPECT_EQ(h.r.journal.front(), "Results.Unload");
}

// A run-time error of the cost engine ends the hand-over with a message of its description.
TEST(KekkaHost, ARunTimeErrorOfAHandOverEndsWithItsMessage)
{
    HostRig h;
    h.calc->onCalc = [](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput&) {
        vb::raise(vb::ErrPathFileAccess, QStringLiteral("Calc"), QStringLiteral("単価ファイルを読めません。"));
    };
    h.host().Hanryokutai(h.form, nullptr);
    ASSERT_FALSE(h.r.messages.calls().empty());
    EXPECT_EQ(h.r.messages.calls().back().text, QStringLiteral("単価ファイルを読めません。"));
    EXPECT_EQ(h.r.d.GaisanFlags[0], 0);
}

// A hand-over draws its pattern on the section window; the search's per-tendon records stay.
TEST(KekkaHost, AHandOverDrawsOnTheSectionWindowAndKeepsTheSearchRecords)
{
    HostRig h(true);
    auto db = std::make_shared<Ostrel16::FakeAncDB>();
    h.r.d.NewAncDB = [db] { return db; };
    h.r.d.AncRecords[1].setTd(1, 123.0f);
    h.host().Gaisan(h.form, 0, nullptr);
    EXPECT_EQ(h.flow().pane.Counter[1], 1);
    EXPECT_EQ(db->count("Calc"), 1);
    EXPECT_FLOAT_EQ(h.r.d.AncRecords[1].td(1), 123.0f);
    EXPECT_EQ(h.r.d.GaisanFlags[0], 0);
    h.windows->mainWindow()->logic().later().coordinate_INPUT->Unload();
}
