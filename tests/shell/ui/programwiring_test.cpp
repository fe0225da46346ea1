// The program's own wiring of the engines' reports: the start's install on the program's windows
// (ProgramWindows::installOutputs) puts the engines' screens in place with the session's outputs
// of their reports, so that a report each engine asks for opens in the program's preview.
#include "../../reports/enginesheets_support.h"
#include "../mainmenu_rig.h"

#include "engines/anchor/enginescreens.h"
#include "engines/anchor/ui/installscreens.h"
#include "engines/cost/costscreenhost.h"
#include "engines/cost/ui/installcostscreens.h"
#include "engines/reaction/hanscreens.h"
#include "engines/reaction/ui/hanscreensui.h"
#include "reports/ui/enginereportsui.h"
#include "reports/ui/frmpreview.h"
#include "shell/ui/programwindows.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The engines' screens in place before the test, back afterwards.
struct KeepEngineScreens {
    Ostrel16::EngineScreens* anchor = Ostrel16::setEngineScreens(nullptr);
    Ostrel16::CostScreens* cost = Ostrel16::setCostScreens(nullptr);
    KeepEngineScreens()
    {
        Ostrel16::setEngineScreens(anchor);
        Ostrel16::setCostScreens(cost);
    }
    ~KeepEngineScreens()
    {
        Ostrel16::setEngineScreens(anchor);
        Ostrel16::setCostScreens(cost);
    }
};

// The screens the program installed, taken out again (with the anchor engine's result screen).
struct RemoveProgramScreens {
    ~RemoveProgramScreens()
    {
        Ostrel16::ui::RemoveScreens();
        Ostrel16::costui::RemoveCostScreens();
        Pavek16::ui::RemoveHanScreens();
    }
};

class ProgramWiring : public CostTest {
protected:
    void SetUp() override
    {
        CostTest::SetUp();
        twoRowPattern();
        db.SetAppPath(tmp_.path());
        reaction.print(); // a calculation made, for the report of a result window
    }
    enginesheets::AnchorCase anchor;
    enginesheets::ReactionCase reaction;
    Ostrel16::AncDB db;
};

} // namespace

TEST_F(ProgramWiring, TheStartsInstallSendsEachEnginesReportToTheProgramsPreview)
{
    KeepEngineScreens keep;
    shellrig::Rig r;
    shellui::ProgramWindows windows(r.d, r.s, r.files, r.later);
    windows.installOutputs();
    RemoveProgramScreens removeAfterwards;
    reports::EngineReportOutput& output = windows.engineReportOutput();
    output.setFormFolder(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorData/Form/"));
    std::vector<QString> firstPages;
    output.setPreviewShown([&](reports::frmPreview& p) { firstPages.push_back(p.lblPage->text()); });

    const struct {
        const char* what;
        std::function<void()> ask;
    } requests[] = {
        {"the anchor design report", [&] { anchor.engine->PrintAnchorReport(anchor.record, 1, anchor.lengths, 1); }},
        {"the cost sheet of the anchor work",
         [&] {
             Ostrel16::GaisanResult result;
             db.Calc(settings_, mode_, input_, result);
         }},
        {"the reaction-body report of a calculation made",
         [&] { reaction.calc.ShowReport(reaction.printed, reaction.printedName, reaction.report); }},
    };
    for (const auto& request : requests) {
        firstPages.clear();
        request.ask();
        ASSERT_EQ(firstPages.size(), 1u) << request.what;
        EXPECT_TRUE(firstPages[0].startsWith(QStringLiteral("P.1/"))) << request.what;
        EXPECT_TRUE(r.messages.calls().empty()) << request.what << ": " << shellrig::texts(r.messages).front();
    }
}
