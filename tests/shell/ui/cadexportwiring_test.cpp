// The section screen opens the CAD export from its data-exchange chooser and from the
// automatic design, on its own hidden CAD control.
#include "ownscreen_rig.h"
#include "../mainmenu_rig.h"
#include "screens_support.h"

#include "autodesign/ui/autodesignparts.h"
#include "drawing/ui/dlgexportcad.h"
#include "links/ui/dlgxml.h"
#include "section/ui/coordinate_input.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/sectionscreen.h"

#include <QApplication>
#include <QPushButton>

using namespace shellrig;

// Takes one section screen through the CAD export twice, first by its DataExchange hook and then
// by ExportCad of the automatic design flow. A runner stands in for the dialog and counts the
// openings, while layer names read from VD5 show that each export drew there.
TEST(CadExportWiring, TheDataExchangeChoiceAndTheAutomaticDesignOpenTheDialogOnTheScreensCadControl)
{
    Rig r;
    OwnScreenWindows w(r);
    shellui::frmMainMenu* main = w.main;
    ASSERT_NE(main, nullptr);
    shell::SectionScreenWindow* screen = w.screen;
    ASSERT_NE(screen, nullptr);
    r.d.ZahyouCount[0] = 2;
    r.d.ZahyouXY.at(0, 0) = {0, 30};
    r.d.ZahyouXY.at(0, 1) = {40, 12};
    screen->ShowModeless();
    auto* window = static_cast<shellui::SectionScreen*>(screen)->window();
    ASSERT_NE(window, nullptr);
    autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*window);
    ASSERT_NE(parts, nullptr);

    int openings = 0;
    drawingui::DlgExportCAD::setRunner([&](drawingui::DlgExportCAD& dlg) {
        ++openings;
        EXPECT_EQ(dlg.settings().layerList, drawing::DefaultCadLayerFlags());
        return 0;
    });
    // "データ互換" → "CAD書き出し".
    whenShown<linksui::DlgXML>([](linksui::DlgXML* chooser) { chooser->CmdVELDT5->click(); });
    ASSERT_TRUE(window->hooks.DataExchange);
    // The chooser's click is arranged before this call, since the opening is counted as soon as it
    // returns.
    window->hooks.DataExchange();
    EXPECT_EQ(openings, 1);
    // The build went into the screen's hidden CAD control.
    EXPECT_EQ(parts->VD5().layer(15).romanName, QStringLiteral("Paper"));
    EXPECT_EQ(r.d.CadOutMode, 0);

    // Starts a new drawing so the layer name checked below comes from the second export.
    parts->VD5().NewDrawing();
    parts->flow().ExportCad();
    EXPECT_EQ(openings, 2);
    EXPECT_EQ(parts->VD5().layer(0).romanName, QStringLiteral("Tikeisen"));
    // The runner refers to the local counter, so it must not outlive this test.
    drawingui::DlgExportCAD::setRunner(nullptr);
    screen->Unload();
}
