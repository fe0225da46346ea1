// The three closing hand-overs out of the result list, on the program's real windows stacked as
// the program stacks them: the section screen, the result list "自動計算結果" modal over it, the
// soil classes "土質の設定" or the range window "反力体設置範囲別詳細" modal over the list. Each
// hand-over closes the windows it leaves only after their modal loops have returned (the list is
// a child of the section screen), then lands in the main window's next window with the values
// handed over. The sanitizer build of this program catches a window freed under its own loop.
//
// Also: a preview of an engine's report opened while the result list is open belongs to the
// list (the window on top) and its page turn and "閉じる" work.
#include "../../results/resultsrig.h"
#include "../../shell/mainmenu_rig.h"
#include "screens_support.h"

#include "autodesign/ui/autodesignparts.h"
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "platform/widgets/spreadgrid.h"
#include "design/ui/frmhanrept.h"
#include "model/ancrecords.h"
#include "reports/enginereports.h"
#include "reports/ui/enginereportsui.h"
#include "reports/ui/frmpreview.h"
#include "results/ui/frmkekka.h"
#include "section/ui/coordinate_input.h"
#include "session/session.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/sectionscreen.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using shellrig::Journal;

namespace {

// The program's windows on the main-menu rig with the fixture's results, the program's own
// section screen open and its own soil-class dialog; the windows the hand-overs land in are the
// rig's journalled ones ("Quantity", "AncSettings", "HanSettings").
struct StackRig {
    shellrig::Rig r;
    std::shared_ptr<Ostrel16::FakeGaisanCalc> calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    std::unique_ptr<shellui::ProgramWindows> windows;
    shellui::SectionScreen* screen = nullptr;

    StackRig()
    {
        const int count = resultstest::loadFixtureResults(r.d);
        ancrecords::ensureLists(r.d);
        for (int k = 1; k <= count; ++k)
            r.d.AncRecords[static_cast<size_t>(k)] = resultstest::handOverTendon();
        // Every pattern has three anchor rows on its first range.
        for (GroupRowEntry& rows : r.d.Results.GroupRowTable) {
            rows.fill(-1);
            rows[0] = 3;
        }
        r.d.NewGaisanCalc = [this] { return calc; };
        shell::InstalledWindows later = r.later;
        later.coordinate_INPUT = nullptr;
        later.DlgSuuryouDoshitsu = nullptr;
        windows = std::make_unique<shellui::ProgramWindows>(r.d, r.s, r.files, later);
        windows->showMainWindow();
        screen = static_cast<shellui::SectionScreen*>(windows->mainWindow()->logic().later().coordinate_INPUT);
        screen->ShowModeless();
        // The first row is ticked, kept from an earlier opening.
        windows->keptCheckedRow() = 1;
        r.journal.clear();
    }
    ~StackRig()
    {
        if (screen->IsLoaded())
            screen->Unload();
    }
    // The result list opened as the section screen's step button opens it: modal, its loop
    // running until it closes; `inside` runs on it once it is shown.
    void openResultList(std::function<void(resultsui::frmKekka*)> inside)
    {
        autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*screen->window());
        ASSERT_NE(parts, nullptr);
        whenShown<resultsui::frmKekka>(std::move(inside));
        parts->flow().Later.openResultList(0);
    }
    // The event loop turns until the hand-over is done (or a second has passed).
    void settle()
    {
        for (int i = 0; i < 100 && windows->programSession().PendingHandOver(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::processEvents();
    }
};

// Runs `act` on the print preview as soon as it is shown, whoever it belongs to.
void whenPreviewOpen(std::function<void(reports::frmPreview*)> act)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, tries, poll] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<reports::frmPreview*>(w); p && p->isVisible()) {
                act(p);
                return;
            }
        if (++*tries > 1000) {
            ADD_FAILURE() << "the print preview did not open";
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}

} // namespace

// "数量計算（アンカー工）" → "土質の設定" → "数量計算へ": the soil dialog belongs to the list, the list
// and the section screen close after their loops, then the quantity conditions window opens on
// the conditions made of the ticked pattern, which it confirms.
TEST(HandOverStack, QuantityFromTheSoilClassesLandsInTheQuantityWindow)
{
    StackRig h;
    h.r.quantity.onShow = [](CDataSuuryouJyouken&) {}; // "数量計算の条件" confirmed as handed over
    bool soilOnList = false;
    bool listOpenAfterSoil = false;
    h.openResultList([&](resultsui::frmKekka* list) {
        whenShown<designui::DlgSuuryouDoshitsu>([&, list](designui::DlgSuuryouDoshitsu* soil) {
            soilOnList = soil->parentWidget() == list;
            // The fixture's patterns have no section, so their rows drill nothing and the dialog
            // takes the lengths as the engineer types them: 10 m of the first soil per row.
            if (soil->Frame1->title().contains(QStringLiteral("入力")))
                for (int row = 1; row <= soil->sprDigDepth->maxRows(); ++row)
                    soil->sprDigDepth->setText(1, row, QStringLiteral("10"));
            soil->OKButton->click();
        });
        list->CmdAncSuuryouList->click();
        listOpenAfterSoil = list->isVisible();
    });
    EXPECT_TRUE(soilOnList);
    EXPECT_TRUE(listOpenAfterSoil); // nothing closed inside the button's handler
    EXPECT_EQ(h.windows->openResultList(), nullptr);
    h.settle();
    EXPECT_EQ(h.r.only("Quantity"), (Journal{"Quantity"}));
    EXPECT_FALSE(h.screen->IsLoaded());
    // Set by the hand-over and taken over (back to 0) when the section screen unloaded.
    EXPECT_EQ(h.r.s.Steps.SaiyouFlag[0], 0);
    EXPECT_EQ(h.r.d.GaisanFlags[0], 0);
    // The conditions made of the ticked pattern's tendon.
    ASSERT_TRUE(h.r.d.SuuryouJyouken);
    EXPECT_GT(h.r.d.SuuryouJyouken->Td(), 0.0f);
    EXPECT_GT(h.r.d.SuuryouJyouken->La(), 0.0);
}

// "アンカー設定へ（詳細計算）" → "はい": the list and the section screen close after their loops, then
// the anchor settings open with the vertical spacing as given.
TEST(HandOverStack, DetailedAnchorDesignLandsInTheAnchorSettings)
{
    StackRig h;
    h.r.messages.queue(msg::vbYes);
    bool listOpenAfterClick = false;
    h.openResultList([&](resultsui::frmKekka* list) {
        list->CmdSettingAnchor->click();
        listOpenAfterClick = list->isVisible();
        EXPECT_TRUE(h.r.journal.empty());
    });
    EXPECT_TRUE(listOpenAfterClick);
    EXPECT_TRUE(h.screen->IsLoaded()); // the step button's handler has not returned yet
    h.settle();
    EXPECT_EQ(h.r.only("AncSettings"), (Journal{"AncSettings"}));
    EXPECT_FALSE(h.screen->IsLoaded());
    EXPECT_EQ(h.r.d.AncInput.verticalGiven(), -1);
    // Set by the hand-over and taken over (back to 0) when the section screen unloaded.
    EXPECT_EQ(h.r.s.Steps.SaiyouFlag[0], 0);
}

// "反力体範囲別計算" → "反力体設定へ（詳細計算）" → "はい": three modal loops deep; the range window
// closes itself, the list after it, the section screen last, then the reaction-body settings
// open with the range's body adopted.
TEST(HandOverStack, DetailedReactionBodyDesignFromTheRangeWindowLandsInTheReactionBodySettings)
{
    StackRig h;
    h.r.messages.queue(msg::vbYes);
    bool rangeOnList = false;
    bool listOpenAfterRange = false;
    QPointer<designui::frmHanRept> range;
    h.openResultList([&](resultsui::frmKekka* list) {
        whenShown<designui::frmHanRept>([&, list](designui::frmHanRept* shown) {
            range = shown;
            rangeOnList = shown->parentWidget() == list;
            shown->Command4->click();
        });
        list->CmdHanryokutai->click();
        listOpenAfterRange = list->isVisible();
    });
    EXPECT_TRUE(rangeOnList);
    EXPECT_TRUE(listOpenAfterRange);
    EXPECT_TRUE(range.isNull()); // gone with the handler that showed it
    h.settle();
    EXPECT_TRUE(h.r.messages.calls().size() == 1u) << shellrig::texts(h.r.messages).back();
    EXPECT_EQ(h.r.only("HanSettings"), (Journal{"HanSettings"}));
    EXPECT_FALSE(h.screen->IsLoaded());
    // Set by the hand-over and taken over (back to 0) when the section screen unloaded.
    EXPECT_EQ(h.r.s.Steps.SaiyouFlag[1], 0);
}

// A preview of an engine's report asked through the session while the result list is open is the
// list's child, in front of it and modal; its page turn and "閉じる" work, and the list is on top
// again afterwards.
TEST(HandOverStack, AnEngineReportPreviewOverTheResultListIsUsable)
{
    StackRig h;
    reports::EngineSheet sheet = reports::CostDetailSheet(Ostrel16::GaisanTable{}, Ostrel16::GaisanResult{}, 0);
    ASSERT_TRUE(sheet.ok()) << sheet.error.toStdString();
    const reports::SheetLine line = sheet.lines.back();
    sheet.lines.assign(150, line); // several pages
    h.windows->engineReportOutput().setFormFolder(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorData/Form/"));

    QWidget* previewParent = nullptr;
    bool previewOnTop = false;
    QString firstPage, secondPage;
    bool listOnTopAfter = false;
    h.openResultList([&](resultsui::frmKekka* list) {
        whenPreviewOpen([&](reports::frmPreview* p) {
            previewParent = p->parentWidget();
            previewOnTop = p->isVisible() && p->window() == p && p->parentWidget() == list && p->isModal();
            firstPage = p->lblPage->text();
            saveSnapshot(p, QStringLiteral("preview_over_result_list"));
            p->cmdNext->click();
            secondPage = p->lblPage->text();
            p->cmdClose->click();
        });
        // As the cost engine's report handler asks for it: through the session's windows.
        h.windows->programSession().windows().EngineReport(sheet, commands::EngineReportOutput::Preview);
        EXPECT_TRUE(h.r.messages.calls().empty()) << shellrig::texts(h.r.messages).front();
        listOnTopAfter = QApplication::activeModalWidget() == list;
        EXPECT_EQ(previewParent, list);
        list->CmdClose->click();
    });
    EXPECT_TRUE(previewOnTop);
    EXPECT_TRUE(firstPage.startsWith(QStringLiteral("P.1/"))) << firstPage.toStdString();
    EXPECT_TRUE(secondPage.startsWith(QStringLiteral("P.2/"))) << secondPage.toStdString();
    EXPECT_TRUE(listOnTopAfter);
    EXPECT_EQ(h.windows->openResultList(), nullptr);
}
