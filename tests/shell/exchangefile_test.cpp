// The result exchange file of the stability program at the main window's moments: no file
// stays after the main window ends or after the automatic-design screen opens afresh; a
// screen shown as it is keeps the file of the result it shows.
#include "mainmenu_rig.h"

#include "testsupport.h"

#include "links/trelinputxml.h"

using namespace shellrig;

namespace {

QString exchangeFile(const Rig& r) { return r.prog() + ConectXML::kTrelInputXmlName; }

} // namespace

TEST(ExchangeFileCallers, TheMainWindowsEndAndAFreshAutomaticDesignLeaveNoFile)
{
    struct Case {
        const char* name;
        std::function<void(Rig&)> act;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"the main window ends", [](Rig& r) {
             r.d.DesignModified = 0;
             r.d.AutoCalcModified = 0;
             r.messages.queue(msg::vbYes); // "終了します。よろしいですか？"
             EXPECT_TRUE(r.m().Form_Unload());
         }, false},
        {"the main window is asked to end and stays", [](Rig& r) {
             r.messages.queue(msg::vbNo);
             EXPECT_FALSE(r.m().Form_Unload());
         }, true},
        {"the main window loads", [](Rig& r) { r.m().Form_Load(); }, false},
        {"the automatic design of a new design opens its screen afresh",
         [](Rig& r) { r.m().cmdAnchor_Click(commands::DesignStep::AutoDesign); }, false},
        {"a changed design reloads the loaded screen", [](Rig& r) {
             r.screen.loaded = true;
             r.d.AutoCalcModified = -1;
             r.d.DesignModified = -1;
             r.m().cmdAnchor_Click(commands::DesignStep::AutoDesign);
         }, false},
        {"a screen closed before is shown as it is, with its result", [](Rig& r) {
             r.screen.loaded = true;
             r.d.AutoCalcModified = -1;
             r.d.DesignModified = 0;
             r.m().cmdAnchor_Click(commands::DesignStep::AutoDesign);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        testsupport::writeFile(exchangeFile(r), "<result/>");
        c.act(r);
        EXPECT_EQ(QFile::exists(exchangeFile(r)), c.stays);
    }
}
