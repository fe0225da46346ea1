// The windows of the links subsystem, offscreen: the strata settings dialog and the
// data-exchange chooser.
#include "links/ui/dlgxml.h"
#include "links/ui/frmvoraridoread.h"

#include "model/design.h"
#include "platform/widgets/spreadgrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

using linksui::DlgXML;
using linksui::frmVorarIDORead;

namespace {

// Rows are numbered from 1: names and soilNames leave index 0 unused, while colors is filled by
// push_back and so starts at 0. Row 2 thus has names[2] but colors[1].
links::GeologyRows threeRows()
{
    links::GeologyRows rows;
    rows.count = 3;
    const char* names[] = {"表土", "砂層", "基盤"};
    for (int r = 1; r <= 3; ++r) {
        rows.names[static_cast<size_t>(r)] = QString::fromUtf8(names[r - 1]);
        rows.soilNames[static_cast<size_t>(r)] = QStringLiteral("土質%1").arg(r);
        // Each row gets a colour of its own, a multiple of the first, so a swapped row shows: row
        // 2 gives 0x020406.
        rows.colors.push_back(0x010203 * r);
    }
    return rows;
}

// Runs `act` on the dialog that opens next.
template <class Dialog>
void whenShown(std::function<void(Dialog&)> act)
{
    // Call this before the dialog is opened. A timer of zero only fires once an event loop runs,
    // here the one that serves the open dialog, so the action can work the dialog while ShowForm
    // has not yet returned.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Hidden dialogs and windows of other types are passed over. If none matches, act is
            // not run and nothing is reported.
            if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) {
                act(*d);
                return;
            }
        }
    });
}

} // namespace

TEST(StrataSettingsDialog, LoadFillsRowsAndClearsTheSoilOfTheFirstLayers)
{
    Design d;
    d.TisouTishitu = {};
    // Layers 0 to 4 start with a soil other than 0, so that both a cleared layer and a kept one
    // can be told from the starting state.
    for (int i = 0; i < 5; ++i)
        d.TisouTishitu[static_cast<size_t>(i)] = 4;
    frmVorarIDORead dlg;
    dlg.load(d, threeRows());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("地質設定"));
    EXPECT_EQ(dlg.vaSpread1->maxRows(), 3);
    // The grid takes the column first, then the row, both from 1: (1, 2) is the name of the second
    // stratum.
    EXPECT_EQ(dlg.vaSpread1->text(1, 2), QStringLiteral("砂層"));
    EXPECT_EQ(dlg.vaSpread1->text(2, 3), QStringLiteral("土質3"));
    EXPECT_EQ(dlg.vaSpread1->text(4, 1), QStringLiteral("表土"));
    EXPECT_EQ(dlg.vaSpread1->text(5, 1), QStringLiteral("未設定"));
    EXPECT_EQ(dlg.vaSpread1->backColor(3, 2), 0x020406);
    EXPECT_EQ(dlg.vaSpread1->headerText(1, 1), QStringLiteral("VorarIDO"));
    EXPECT_EQ(dlg.vaSpread1->headerText(5, 2), QStringLiteral("地質"));
    // The soil of layers 0 to 2 is cleared on opening; layer 3 keeps its soil.
    EXPECT_EQ(d.TisouTishitu[2], 0);
    EXPECT_EQ(d.TisouTishitu[3], 4);
    EXPECT_EQ(frmVorarIDORead::soilChoices().size(), 11);
    EXPECT_EQ(frmVorarIDORead::soilChoices()[6], QStringLiteral("砂 礫"));
}

TEST(StrataSettingsDialog, OkHandsBackTheChosenCodesAndCancelTheCodesOfTheLastOk)
{
    Design d;
    links::GeologyRows rows = threeRows();
    whenShown<frmVorarIDORead>([](frmVorarIDORead& dlg) {
        // Column 5 holds the soil choice. Row 2 is left alone and must come back as 0, the code of
        // an unset soil.
        dlg.vaSpread1->setText(5, 1, QStringLiteral("粘性土"));
        dlg.vaSpread1->setText(5, 3, QStringLiteral("硬 岩"));
        dlg.CmdOK->click();
    });
    EXPECT_EQ(frmVorarIDORead::ShowForm(d, rows), -1);
    EXPECT_EQ(rows.selected[1], 2);
    EXPECT_EQ(rows.selected[2], 0);
    EXPECT_EQ(rows.selected[3], 10);

    // These rows are fresh, so the codes found in them after Cancel can only come from what the
    // previous OK left behind between the two calls.
    links::GeologyRows again = threeRows();
    whenShown<frmVorarIDORead>([](frmVorarIDORead& dlg) {
        dlg.vaSpread1->setText(5, 1, QStringLiteral("軟岩"));
        dlg.CmdCancel->click();
    });
    EXPECT_EQ(frmVorarIDORead::ShowForm(d, again), 0);
    EXPECT_EQ(again.selected[1], 2); // the last OK's code, not the cancelled choice
    EXPECT_EQ(again.selected[3], 10);
}

TEST(StrataSettingsDialog, NoRowsGivesAnEmptyGridAndOkStillAnswers)
{
    Design d;
    links::GeologyRows rows;
    whenShown<frmVorarIDORead>([](frmVorarIDORead& dlg) {
        EXPECT_EQ(dlg.vaSpread1->maxRows(), 0);
        dlg.CmdOK->click();
    });
    EXPECT_EQ(frmVorarIDORead::ShowForm(d, rows), -1);
}

TEST(DataExchangeChooser, EachButtonReturnsItsCodeAndCloseReturnsMinusOne)
{
    struct Case {
        QPushButton* DlgXML::*button;
        int16_t code;
    };
    const Case cases[] = {{&DlgXML::CmdXML_0, 0},          {&DlgXML::CmdXML_1, 1}, {&DlgXML::CmdVorarIDO, 2},
                          {&DlgXML::CmdVELDT5, 3},         {&DlgXML::FileMenuCADImport, 4},
                          {&DlgXML::cmdClose, -1}};
    for (const Case& c : cases) {
        // The button is a pointer to member, so one loop serves them all; c is captured by
        // reference and outlives the ShowForm call below.
        whenShown<DlgXML>([&c](DlgXML& dlg) { (dlg.*c.button)->click(); });
        EXPECT_EQ(DlgXML::ShowForm(1500, 1500), c.code);
    }
    whenShown<DlgXML>([](DlgXML& dlg) { dlg.close(); });
    EXPECT_EQ(DlgXML::ShowForm(0, 0), -1);
}

TEST(DataExchangeChooser, TheCadExportPromisesOnlyTheDxfItWrites)
{
    DlgXML dlg;
    const QString tip = dlg.CmdVELDT5->toolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("DXF"))) << tip.toStdString();
    // DXF must appear in capitals, but the other formats are refused in any case.
    for (const char* other : {"QZV", "SXF", "DWG", "P21", "SFC"})
        EXPECT_FALSE(tip.contains(QLatin1String(other), Qt::CaseInsensitive)) << other;
}
