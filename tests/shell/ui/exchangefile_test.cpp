// The section screen writes the result exchange file of the stability program for the result
// it shows: the step buttons of its result pane move through the results and the file follows.
#include "../mainmenu_rig.h"
#include "screens_support.h"

#include "sessionrig.h"
#include "testsupport.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"
#include "autodesign/ui/resultpane.h"
#include "links/trelinputxml.h"
#include "section/ui/coordinate_input.h"
#include "shell/ui/sectionscreen.h"

#include <QPushButton>

using namespace shellrig;

TEST(SectionScreenExchange, TheResultShownIsTheResultInTheFile)
{
    Rig r;
    r.d.ZahyouCount[0] = 4;
    for (int i = 0; i < 4; ++i)
        r.d.ZahyouXY.at(0, i) = {i * 10.0, 30 - i * 5.0};
    r.d.ZahyouCount[1] = 6;
    for (int i = 0; i < 6; ++i)
        r.d.ZahyouXY.at(1, i) = {i * 6.0, 28 - i * 4.0};
    // Three results of a search, each with an exchange item of its own.
    r.d.Results.StartSearch(3);
    std::vector<std::shared_ptr<CDataTRELKekkaItem>> items;
    for (int k = 0; k < 3; ++k) {
        CaseResult c;
        c.Exchange = std::make_shared<CDataTRELKekkaItem>();
        c.Exchange->setAncName(QStringLiteral("アンカー%1").arg(k + 1));
        c.Exchange->setTd(100.0 * (k + 1));
        items.push_back(c.Exchange);
        r.d.Results.Append(c);
    }
    r.d.Results.TakeMasterCopy();
    r.d.JyoukenKakuteiFlag = -1;

    // The session writes the exchange file in the program folder.
    testsupport::TestSession program{r.d};
    program.session.programFolder = [&r] { return r.prog(); };
    shellui::SectionScreen screen{r.d, r.s};
    screen.Session = &program.session;
    screen.ShowModeless();
    sectionui::coordinate_INPUT* window = screen.window();
    ASSERT_NE(window, nullptr);
    autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*window);
    ASSERT_NE(parts, nullptr);
    const QString file = r.prog() + ConectXML::kTrelInputXmlName;

    struct Step {
        int button; // first, previous, next, last
        int result; // from 0
    };
    for (const Step& s : {Step{3, 2}, Step{1, 1}, Step{0, 0}, Step{2, 1}}) {
        SCOPED_TRACE(s.button);
        parts->pane().Command20[static_cast<size_t>(s.button)]->click();
        EXPECT_EQ(testsupport::readFile(file), ConectXML::TrelInputXmlBytes(*items[static_cast<size_t>(s.result)]));
    }
    EXPECT_TRUE(r.messages.calls().empty());
    screen.Unload();
}
