// Every window of the program fits the smallest screen it supports, 1366 × 768 with room for
// the desktop's panel: it opens no larger than 1366 × 728 with its frame, and its OK, キャンセル
// and 閉じる buttons lie inside it, in sight (not scrolled away nor cut by a frame).
//
// With TELVOR_SNAPSHOT_DIR set, each window is also saved there as a PNG to be looked at.
#include "../../shell/ui/ownscreen_rig.h"
#include "../../shell/mainmenu_rig.h"
#include "messagefit.h"
#include "screens_support.h"

#include "conditions/ui/autocal.h"
#include "design/msubanchor.h"
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "design/ui/frmanchorcalc.h"
#include "masterfolder/repair.h"
#include "platform/widgets/messageboxpresenter.h"
#include "shell/mainmenu.h"
#include "conditions/ui/explanations.h"
#include "conditions/ui/pickers.h"
#include "drawing/cadlayers.h"
#include "drawing/ui/dlgexportcad.h"
#include "engines/anchor/calcrunner.h"
#include "engines/anchor/ui/allowabletables.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/anchor/ui/limitdialog.h"
#include "engines/anchor/ui/mastertables.h"
#include "engines/anchor/ui/runresultdialog.h"
#include "data/suuryoujyouken.h"
#include "quantity/ui/dlgsuuryouancname.h"
#include "quantity/ui/dlgsuuryouexplain.h"
#include "quantity/ui/dlgsuuryoutougou.h"
#include "engines/cost/costdata.h"
#include "engines/cost/gaisanengine.h"
#include "engines/cost/ui/costscreens.h"
#include "engines/cost/ui/costsettingsdialog.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/ui/hanscreensui.h"
#include "engines/reaction/ui/safetyfactordialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "links/ui/dlgxml.h"
#include "links/ui/frmvoraridoread.h"
#include "platform/widgets/screenfit.h"
#include "projectfile/ui/bearingdialog.h"
#include "projectfile/ui/siconvdialog.h"
#include "ranges/rangepickhost.h"
#include "ranges/ui/hosokujyogai.h"
#include "ranges/ui/norimenreplacement.h"
#include "ranges/ui/norimenselect.h"
#include "../../reports/briefshape.h"
#include "../../quantity/quantitymaster_support.h"
#include "../../quantity/suuryoureport_fixture.h"
#include "../../results/resultsrig.h"
#include "proposalrows.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "quantity/ui/frmsuuryoulist.h"
#include "quantity/tendonmaster.h"
#include "quantity/ui/dlgsuuryouplatelist.h"
#include "quantity/ui/dlgsuuryousakukoukeilist.h"
#include "quantity/ui/dlgsuuryouyotyoulist.h"
#include "bridge/cad_dialog.h"
#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "reports/ui/enginereportsui.h"
#include "reports/wordbuilder.h"
#include "shell/ui/frmddeform.h"
#include "bridge/cad_import.h"
#include "results/ui/frmhikakureport.h"
#include "results/ui/frmkekka.h"
#include "results/ui/frmsort.h"
#include "platform/widgets/waitwindow.h"
#include "reports/ui/frmpreview.h"
#include "section/ui/circleslipdialog.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/displayrangedialog.h"
#include "section/ui/sectiondialogs.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/sectionscreen.h"
#include "shell/ui/shelldialogs.h"
#include "shell/ui/takeoverdialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScrollBar>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace shellrig;

namespace {

// Picks out the buttons checkFits() inspects. The caption is compared whole, so one with a
// mnemonic ampersand or an added key hint does not count. 変換 counts as well, for a dialog whose
// main button carries that caption. A dialog with none of these four captions in sight fails the
// count at the end of checkFits(), so a new caption for a closing button has to be added here.
bool closesTheWindow(const QAbstractButton* b)
{
    const QString t = b->text();
    return t == QStringLiteral("OK") || t == QStringLiteral("キャンセル") || t == QStringLiteral("閉じる")
        || t == QStringLiteral("変換");
}

using screenfitcheck::visiblePart;

// The window as it opened: within the room, its closing buttons whole and in sight.
void checkFits(QWidget* window, const QString& name)
{
    // Delivers the pending show, resize and layout events first. Read before them, the sizes below
    // could be those from before the layout ran, also after a tab was switched on a window already
    // open.
    QApplication::processEvents();
    // The picture is taken ahead of the expectations, and these are all EXPECT, so a window that
    // fails still leaves its snapshot and reports every measure it misses in one run.
    saveSnapshot(window, QStringLiteral("fit_") + name);
    const QSize room = screenfit::maxClientSize();
    const QSize frame = window->frameGeometry().size();
    const QSize size = window->size();
    // Without a window manager the frame is not there: count it as the room's frame.
    const QSize withFrame = frame == size ? size + QSize(screenfit::kFrameWidth, screenfit::kFrameHeight) : frame;
    EXPECT_LE(withFrame.width(), screenfit::kScreenWidth) << name.toStdString() << " is " << size.width() << " wide";
    EXPECT_LE(withFrame.height(), screenfit::kAvailableHeight) << name.toStdString() << " is " << size.height() << " high";
    // The height without the frame is also held to the limit screenfit hands out. A desktop with a
    // thin frame could otherwise let a client area through the line above that is higher than
    // maxClientSize() allows.
    EXPECT_LE(size.height(), room.height()) << name.toStdString();
    screenfitcheck::expectCentredOnItsOwner(window, name);
    // A window that fits by scrolling its controls does not fit: each of its fitted scroll areas
    // shows its whole content. The slope range window alone scrolls: it stays narrow to stand
    // beside the section drawing, whose ground points it takes by a click.
    const bool scrollsByDesign = name == QStringLiteral("Norimen_Select");
    // The search goes through all descendants but takes only QScrollArea objects named
    // "scrollArea". Tables and lists that scroll their own rows are not of that class, so long
    // lists may scroll without failing here.
    for (const QScrollArea* area : window->findChildren<QScrollArea*>(QStringLiteral("scrollArea"))) {
        if (scrollsByDesign)
            break;
        // Pages behind the current tab are not visible to the window and are passed over. A window
        // with tabs is therefore covered only when checkFits() is called again for each page.
        if (!area->widget() || !area->isVisibleTo(window))
            continue;
        // The height must hold the larger of the two hints, the width only the minimum one. With a
        // size hint of 600 × 400 and a minimum of 500 × 450, `want` is 600 × 450: a viewport 550
        // wide and 450 high passes, one 430 high fails.
        const QSize want = area->widget()->sizeHint().expandedTo(area->widget()->minimumSizeHint());
        EXPECT_GE(area->viewport()->height(), want.height()) << name.toStdString() << " scrolls its controls";
        EXPECT_GE(area->viewport()->width(), area->widget()->minimumSizeHint().width())
            << name.toStdString() << " scrolls its controls sideways";
    }
    int closing = 0;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // findChildren() follows object ownership, so it also finds buttons of child dialogs that
        // are windows of their own. Comparing b->window() drops those, whose positions would mean
        // nothing inside this window.
        if (!closesTheWindow(b) || !b->isVisibleTo(window) || b->window() != window)
            continue;
        ++closing;
        // Both rectangles are in the window's coordinates, and they must be equal: a button cut by
        // a single pixel fails, and so does one scrolled entirely away.
        const QRect whole(b->mapTo(window, QPoint(0, 0)), b->size());
        EXPECT_EQ(visiblePart(b, window), whole)
            << name.toStdString() << ": " << b->text().toStdString() << " is cut or out of sight";
    }
    // Without this count a dialog whose buttons are all hidden would pass, since the loop above
    // would have nothing to compare. Windows that are not a QDialog, such as the main window, may
    // have no closing button.
    if (qobject_cast<QDialog*>(window)) {
        EXPECT_GT(closing, 0) << name.toStdString() << " shows no OK, キャンセル or 閉じる";
    }
}

// For a window the test has built itself. show() does not block, even for a dialog, so the check
// runs straight after it. The caller keeps ownership: these windows live on the stack or in a
// unique_ptr, so none of them may be set to delete itself on close.
void checkShown(QWidget* window, const QString& name)
{
    window->show();
    checkFits(window, name);
    window->close();
}

// Opens a modal window through `open`, checks it as soon as it shows and closes it.
void checkModal(const QString& name, const std::function<void()>& open)
{
    // The flag, the counter and the polling function are shared and captured by value, because a
    // queued timer holds its own copy of the function and may still fire after this call has
    // returned. References to locals would then dangle.
    auto seen = std::make_shared<bool>(false);
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [name, seen, tries, poll] {
        // Takes whichever modal window is on top, without asking what it is. `open` must therefore
        // bring up the wanted window first; a message box shown before it would be checked and
        // closed in its place.
        QWidget* w = QApplication::activeModalWidget();
        if (w) {
            *seen = true;
            checkFits(w, name);
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
            // Closing the window ends its event loop, which lets open() return. No timer is set
            // again, so a second modal window opened by the same call would not be closed from
            // here.
            return;
        }
        // Looks again every 5 ms while the count is below 1000: 999 waits, so about five seconds
        // at the least before it gives up.
        if (++*tries < 1000)
            QTimer::singleShot(5, *poll);
    };
    // Has to be queued before open(), which blocks until the modal window is closed. The zero
    // timer fires once that window's event loop runs, and from inside that loop the window is
    // measured and dismissed.
    QTimer::singleShot(0, *poll);
    open();
    EXPECT_TRUE(*seen) << name.toStdString() << " did not open";
}

// QFile::copy() never overwrites, so an earlier copy is removed first; that there was none is no
// error. The folder is made as needed. The ASSERT leaves only this helper, not the test that
// called it: the failure is recorded and the test goes on.
void copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
}

} // namespace

TEST(WindowsFitTheScreen, TheMainWindowAndTheSectionScreen)
{
    Rig r;
    OwnScreenWindows w(r);
    shellui::frmMainMenu* main = w.main;
    ASSERT_NE(main, nullptr);
    checkFits(main, QStringLiteral("frmMainMenu"));
    shell::SectionScreenWindow* screen = w.screen;
    ASSERT_NE(screen, nullptr);
    screen->ShowModeless();
    // The cast is unchecked and holds only while the rig installs a shellui::SectionScreen behind
    // the interface. The widget is asked for after ShowModeless(), and the screen is put away by
    // its own Unload() rather than by closing the widget.
    auto* section = static_cast<shellui::SectionScreen*>(screen)->window();
    ASSERT_NE(section, nullptr);
    checkFits(section, QStringLiteral("coordinate_INPUT"));
    screen->Unload();
}

TEST(WindowsFitTheScreen, TheConditionsWindowItsTabsAndPickers)
{
    Rig r;
    {
        condui::Auto_Cal w(r.d);
        w.show();
        for (QTabWidget* tabs : w.findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) {
                // Only the current page is visible to the window, so each page is brought to the
                // front before its scroll areas and buttons are judged. The check also catches a
                // window that grows when a larger page comes up.
                tabs->setCurrentIndex(i);
                checkFits(&w, QStringLiteral("Auto_Cal_tab%1").arg(i));
            }
        // A last look at the window under its plain name, with every tab widget left on its last
        // page.
        checkFits(&w, QStringLiteral("Auto_Cal"));
    }
    {
        condui::frmH4 w;
        checkShown(&w, QStringLiteral("frmH4"));
    }
    {
        condui::frmHosokuSakukou w;
        checkShown(&w, QStringLiteral("frmHosokuSakukou"));
    }
    {
        condui::DlgSelectPlate w(r.d.AncInput, r.anc.get());
        checkShown(&w, QStringLiteral("DlgSelectPlate"));
    }
    using E = condui::Explanation;
    for (E kind : {E::HosokuKakudo, E::PriorityTa, E::NoneHaichi, E::AncToritukekaku, E::TdLimit, E::HosokuDlg,
                   E::HosokuJyogaikukan, E::HaitiLen, E::SounyuYotyou, E::Gaiyou}) {
        // The window is fitted to its text before it is shown, so the size judged is the one its
        // content asks for. The object name serves as the name in failures and snapshots, which
        // tells the kinds apart without a list of names here.
        auto dialog = condui::MakeExplanation(kind);
        dialog->adjustSize();
        checkShown(dialog.get(), dialog->objectName());
    }
}

// "土質の設定" with the most anchor rows the cost input holds, each drilling every soil class: its
// lists scroll inside it, its buttons in sight.
TEST(WindowsFitTheScreen, TheSoilClassDialogWithEveryRow)
{
    msg::ScriptedMessages messages;
    SoilClassTable table{};
    InitIndexTable(table);
    Ostrel16::GaisanInput rows;
    // Anchor rows are addressed from 1, so the loop includes kGaisanRowCount itself. The dialog is
    // given the same count, which leaves none of its rows without drill lengths.
    for (int r = 1; r <= Ostrel16::kGaisanRowCount; ++r)
        for (float& length : rows.anc(r).DrillLengths)
            length = 1.5f;
    designui::DlgSuuryouDoshitsu w(table, rows, static_cast<int16_t>(Ostrel16::kGaisanRowCount));
    checkShown(&w, QStringLiteral("DlgSuuryouDoshitsu"));
}

TEST(WindowsFitTheScreen, TheRangeDialogs)
{
    Rig r;
    ranges::MeasuringHost host(r.d);
    {
        ranges::ui::Norimen_Select w(r.d, host);
        // Opened by its own ShowForm(), hence checkFits() directly instead of checkShown(). The
        // name passed next must stay exactly "Norimen_Select": checkFits() compares it to excuse
        // this window's scroll area, and under another name the scrolling would be reported as a
        // failure.
        w.ShowForm(0, 0, 0);
        checkFits(&w, QStringLiteral("Norimen_Select"));
        w.hide();
    }
    {
        ranges::PriorityOrder order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::array<double, ranges::kRangeCount> lengths;
        lengths.fill(-1);
        ranges::ui::Norimen_Replacement w(order, lengths);
        checkShown(&w, QStringLiteral("Norimen_Replacement"));
    }
    {
        ranges::ui::frmHosokuJyogaikukan w;
        checkShown(&w, QStringLiteral("frmHosokuJyogaikukan"));
    }
}

TEST(WindowsFitTheScreen, TheSectionDialogs)
{
    {
        sectionui::frmZahyouCopy w;
        checkShown(&w, QStringLiteral("frmZahyouCopy"));
    }
    {
        sectionui::Enko_type w;
        checkShown(&w, QStringLiteral("Enko_type"));
    }
    {
        section::LayerColorTable defaults{};
        const section::LayerColorTable builtIn{};
        sectionui::DlgTisouColor w(defaults, builtIn, [] {});
        checkShown(&w, QStringLiteral("DlgTisouColor"));
    }
    {
        sectionui::frmTanenko w;
        checkShown(&w, QStringLiteral("frmTanenko"));
    }
    {
        sectionui::frmTanenkoList w;
        checkShown(&w, QStringLiteral("frmTanenkoList"));
    }
    {
        DisplayRangeDialog w;
        checkShown(&w, QStringLiteral("DisplayRangeDialog"));
    }
}

TEST(WindowsFitTheScreen, TheShellLinkAndProjectFileDialogs)
{
    Rig r;
    {
        shellui::frmSet w;
        checkShown(&w, QStringLiteral("frmSet"));
    }
    {
        shellui::DlgPrintSet w;
        checkShown(&w, QStringLiteral("DlgPrintSet"));
    }
    {
        shellui::DlgVersion w(r.prog(), 16, 0);
        checkShown(&w, QStringLiteral("DlgVersion"));
    }
    {
        shellui::frmSplash w;
        checkShown(&w, QStringLiteral("frmSplash"));
    }
    {
        shellui::DlgMsgBoxVer1600 w(r.prog());
        checkShown(&w, QStringLiteral("DlgMsgBoxVer1600"));
    }
    {
        shellui::DlgAncDataRefer w(*r.anc);
        checkShown(&w, QStringLiteral("DlgAncDataRefer"));
    }
    {
        shellui::frmDDETendonSelect w;
        checkShown(&w, QStringLiteral("frmDDETendonSelect"));
    }
    {
        linksui::DlgXML w;
        checkShown(&w, QStringLiteral("DlgXML"));
    }
    {
        linksui::frmVorarIDORead w;
        checkShown(&w, QStringLiteral("frmVorarIDORead"));
    }
    {
        // The export dialog asks its host for drawing work and for what is on the screen. This
        // host draws nothing, answers 0 for both lines, has no anchors and no save folders (null),
        // and gives numbers only for the view. A method added to the interface as pure virtual
        // needs an answer here too.
        struct NoScreen final : drawing::CadExportHost {
            void RecogniseStrata() override {}
            void RedrawCase() override {}
            int16_t CadSuberiLine(cad::CadControl&, int16_t) override { return 0; }
            int16_t CadTeityakuLine(cad::CadControl&, int16_t) override { return 0; }
            PointXY StratumLabelPoint(int) const override { return {}; }
            DrawViewRecord DrawView() const override { return {-10, 60, -10, 50, 10}; }
            std::vector<std::pair<PointXY, PointXY>> ShownAnchors() const override { return {}; }
            savefolders::SaveFolders* SaveFolders() override { return nullptr; }
        } host;
        // Document, state and host are declared ahead of the dialog that works on them, so they
        // are destroyed after it.
        cad::CadDocument vd5;
        drawing::CadExportState state;
        state.CadLayerFlags = drawing::DefaultCadLayerFlags();
        drawingui::DlgExportCAD w(r.d, vd5, state, host);
        checkShown(&w, QStringLiteral("DlgExportCAD"));
    }
    {
        projectfileui::frmSIConv w;
        checkShown(&w, QStringLiteral("frmSIConv"));
    }
    {
        projectfileui::frmInputShiji w;
        checkShown(&w, QStringLiteral("frmInputShiji"));
    }
}

TEST(WindowsFitTheScreen, TheAnchorEngineScreens)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.ok);
    msg::ScriptedMessages messages;
    for (const bool retaining : {false, true}) {
        Ostrel16::screens::MasterTendonCatalog catalog;
        Ostrel16::screens::AncSettingsForm form(&catalog);
        // The kind is set on the form before the dialog is built over it, so the dialog starts out
        // in that kind. Each pass makes a new catalog and form, and nothing of the first kind
        // carries over into the second.
        if (retaining)
            form.designKind = AncDesignRecord::kEarthRetainingAnchors;
        Ostrel16::screens::AncSettingsDialog w(form, &catalog);
        checkShown(&w, retaining ? QStringLiteral("AncSettingsDialogRetaining") : QStringLiteral("AncSettingsDialog"));
    }
    for (int16_t index : {1, 2}) {
        Ostrel16::screens::LimitForm form(index);
        form.load(AncLimits());
        Ostrel16::screens::LimitDialogWindow w(form);
        checkShown(&w, QStringLiteral("LimitDialog%1").arg(index));
    }
    {
        Ostrel16::SingleRun run;
        Ostrel16::screens::RunResultDialog w(run);
        checkShown(&w, QStringLiteral("RunResultDialog"));
    }
    // These functions build and run their modal window themselves and return only when it is
    // closed. There is no widget here to show, so checkModal() finds the window from a timer. The
    // same holds for the other checkModal() calls in these tests.
    for (int16_t index : {1, 2})
        checkModal(QStringLiteral("AllowableDialog%1").arg(index), [index] { Ostrel16::screens::AllowableDialog(index); });
    for (int16_t material : {1, 2}) {
        checkModal(QStringLiteral("TendonStandardDialog%1").arg(material),
                   [material] { Ostrel16::screens::TendonStandardDialog(material); });
        checkModal(QStringLiteral("DrillDiameterDialog%1").arg(material),
                   [material] { Ostrel16::screens::DrillDiameterDialog(material); });
    }
    checkModal(QStringLiteral("SearchTableDialog"), [] { Ostrel16::screens::SearchTableDialog(); });
}

TEST(WindowsFitTheScreen, TheCostEngineScreens)
{
    ProgramFolder folder;
    msg::ScriptedMessages messages;
    // Each price file is put both in the cost folder and in its Default folder, before the engine
    // is created. The names are appended directly, so the paths depend on costFolder() ending in a
    // separator.
    for (const QString& name : {QStringLiteral("Tanka.t160"), QStringLiteral("Bugakari.b160")}) {
        copyFile(QStringLiteral(TELVOR_ASSETS_DIR "/AncEsty/") + name, Ostrel16::costFolder() + name);
        copyFile(QStringLiteral(TELVOR_ASSETS_DIR "/AncEsty/") + name, Ostrel16::costFolder() + QStringLiteral("Default/") + name);
    }
    Ostrel16::GaisanEngine engine;
    int16_t option = 0;
    GaisanSettings settings;
    // The same settings record passes through Reset() and then SetSettings() before any window
    // opens, because the dialogs at the end of this test work on this engine and the settings
    // window on this record.
    engine.Reset(settings, option);
    engine.SetSettings(settings);
    {
        Ostrel16::costui::CostSettingsForm form;
        form.load(settings, std::vector<Ostrel16::GaisanCostRow>(12), std::vector<Ostrel16::GaisanCostRow>(4));
        Ostrel16::costui::CostSettingsWindow w(form);
        checkShown(&w, QStringLiteral("CostSettingsWindow"));
    }
    {
        Ostrel16::costui::RsiOptionWindow w;
        checkShown(&w, QStringLiteral("RsiOptionWindow"));
    }
    {
        Ostrel16::costui::ConvertFileWindow w;
        checkShown(&w, QStringLiteral("ConvertFileWindow"));
    }
    // The engine is captured by reference and the index by value. The reference holds because
    // checkModal() calls the function before it returns and the engine lives to the end of the
    // test.
    for (int16_t index : {1, 2, 3})
        checkModal(QStringLiteral("TankaDialog%1").arg(index), [&engine, index] { Ostrel16::costui::TankaDialog(engine, index); });
    checkModal(QStringLiteral("MaterialInfoDialog"), [&engine] { Ostrel16::costui::MaterialInfoDialog(engine); });
    checkModal(QStringLiteral("BugakariMlitDialog"), [&engine] { Ostrel16::costui::BugakariMlitDialog(engine); });
    checkModal(QStringLiteral("BugakariHanDialog"), [&engine] { Ostrel16::costui::BugakariHanDialog(engine); });
    checkModal(QStringLiteral("BugakariMaintDialog"), [&engine] { Ostrel16::costui::BugakariMaintDialog(engine); });
}

TEST(WindowsFitTheScreen, TheReactionBodyEngineScreens)
{
    QTemporaryDir dir;
    appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
    msg::ScriptedMessages messages;
    Pavek16::HanCalc calc;
    calc.SetDataFolder(dir.path() + QStringLiteral("/HanData/"));
    HanDesignRecord record;
    HanAuxRecord aux;
    calc.ResetRecords(record, aux);
    // Put in place ahead of the dialog and calculation calls on `calc` below, which have to bring
    // up windows for checkModal() to find.
    Pavek16::ui::InstallHanScreens();
    {
        Pavek16::SeinouKeisuu seinou;
        Pavek16::Uragome uragome;
        Pavek16::ui::SettingsDialog w(record, aux, seinou, uragome);
        checkShown(&w, QStringLiteral("HanSettingsDialog"));
    }
    {
        Pavek16::GammaKeisuu factors;
        Pavek16::ui::SafetyFactorDialog w(factors);
        checkShown(&w, QStringLiteral("SafetyFactorDialog"));
    }
    checkModal(QStringLiteral("RebarDialog"), [&calc] { calc.RebarDialog(); });
    checkModal(QStringLiteral("GraspDialog"), [&calc] { calc.GraspDialog(); });
    checkModal(QStringLiteral("SteelDialog"), [&calc] { calc.SteelDialog(1); });
    checkModal(QStringLiteral("AllowableStressDialog"), [&calc] { calc.AllowableStressDialog(1); });
    checkModal(QStringLiteral("ProductList"), [&calc] { calc.ProductList(6, -1); });
    {
        // The result windows of the single calculations.
        Pavek16::HanInputSet set;
        Pavek16::HanReportInfo report;
        HanDesignRecord result;
        checkModal(QStringLiteral("CalculationResult"), [&] { calc.Calculate(record, aux, set, report, result); });
        // Set only now, so that the calculation above ran without them. The next call captures
        // `record` by reference and so sees a wale Td of 300 and a spacing of 2.5.
        record.setWaleTd(300);
        record.setWaleSpacing(2.5f);
        int16_t modified = 0;
        checkModal(QStringLiteral("WaleResult"), [&] { calc.CalcDodome(record, aux, modified, result); });
    }
    // The installed screens and the assets path outlast this test's locals, so they are undone by
    // hand for the tests that follow in the same process. The checks above are all EXPECT and
    // always reach these lines; an ASSERT added to this test body would return before them.
    Pavek16::ui::RemoveHanScreens();
    appfolder::setAssetsPath({});
}

// The print preview opens maximised on a report (the whole screen, whatever its size); its
// normal size fits the room as every window's does, and the captions of its row — the page label at
// its widest, the zoom list's longest entry, the buttons — are whole. The wait window of its
// printing fits as well.
TEST(WindowsFitTheScreen, ThePrintPreviewAndTheWaitWindow)
{
    msg::ScriptedMessages messages;
    reports::BuilderTable table;
    table.setBuilder(0, [](Vireolib80::Report& r, const reports::BuildArgs&) { return briefshape::build(r, 101); });
    reports::frmPreview w(table);
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    w.show();
    checkFits(&w, QStringLiteral("frmPreview"));
    // The text is changed after the layout ran, and no events are processed before the widths are
    // read. width() is therefore still the width laid out earlier, while sizeHint() already counts
    // the long text: the row must have kept room for it from the start.
    w.lblPage->setText(QStringLiteral("P.10/12"));
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // Only direct children count, which leaves out the inner parts of the combo box and of
        // other compound widgets.
        if (c->parentWidget() != &w || !(qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c)
                                         || qobject_cast<QComboBox*>(c)))
            continue;
        EXPECT_GE(c->width(), c->sizeHint().width()) << c->metaObject()->className() << " is cut";
    }
    // geometry() is relative to the parent, so only children of the same parent can be compared.
    // Each pair comes up in both orders, and an overlap is reported twice. Neighbours that merely
    // touch pass: one at x 0 with width 10 ends at pixel 9 and does not meet one that starts at
    // 10.
    for (QWidget* a : w.findChildren<QWidget*>())
        for (QWidget* b : w.findChildren<QWidget*>())
            if (a != b && a->parentWidget() == &w && b->parentWidget() == &w && a->isVisible() && b->isVisible()) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->metaObject()->className() << " and " << b->metaObject()->className() << " overlap";
            }
    w.close();
    Hourglass2::WaitWindow wait;
    wait.Show(nullptr);
    checkFits(&wait, QStringLiteral("WaitWindow"));
    wait.Close();
}

namespace {

// A message shown through the program's one presenter, checked as it opens: within the room of
// the smallest screen, every button whole and in sight, and the whole text readable — in the
// box, or in its scrolling text where the text is higher than the screen holds. Closed by its
// escape button.
void checkMessage(const QString& name, const msg::Request& request)
{
    // Works as checkModal() does: the timer is queued first, present() blocks, and the box is
    // measured and closed from inside its own event loop. The shared state is captured by value
    // for the same reason as there.
    auto seen = std::make_shared<bool>(false);
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [name, request, seen, tries, poll] {
        // The cast gives null both when no modal window is open yet and when the one on top is not
        // a message box, so in either case the timer simply looks again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++*tries < 1000)
                QTimer::singleShot(5, *poll);
            return;
        }
        *seen = true;
        QApplication::processEvents();
        saveSnapshot(box, QStringLiteral("fit_msg_") + name);
        screenfitcheck::expectMessageFits(box, name, request.text);
        // Not every box has an escape button; one without it is ended by reject(). Either way its
        // event loop ends and present() returns.
        if (QAbstractButton* escape = box->escapeButton())
            escape->click();
        else
            box->reject();
    };
    QTimer::singleShot(0, *poll);
    msgui::present(request);
    EXPECT_TRUE(*seen) << name.toStdString() << " did not open";
}

// The style is the sum of one button set, an icon and, where wanted, a default button. Left empty,
// the button texts ask for no captions of their own; in the cases below only the changed-file
// question passes some.
msg::Request messageOf(const QString& text, int style, const QStringList& buttonTexts = {})
{
    msg::Request r;
    r.text = text;
    r.style = style;
    r.buttonTexts = buttonTexts;
    return r;
}

} // namespace

// Every message box fits the smallest screen with its buttons in sight, shown through the one
// presenter with the longest texts the program gives: a list that runs past the screen's height
// scrolls inside the box (before, the terrain file's question for a section of more than 20
// layers was 834 px high, its はい / いいえ below a 1366 × 768 screen).
TEST(WindowsFitTheScreen, TheMessageBoxesWithTheirLongestTexts)
{
    // The terrain file's question where a reader keeps the soils of the first 20 layers: one
    // line for every layer beyond them (a section of 80 layers).
    QString layers = QStringLiteral("表示範囲の下端（-35.000 m）で地層を閉じると、地層が 80 層になり、読み込むプログラムは上から 20 層までしか地質を読みません。\n"
                                    "地層線はすべて保存し、地質は上から20層目までを保存します。次の地層は、読み込むと地質が未設定になります。\n");
    // Sixty lines, for layers 21 to 80. The first arg() fills both %1, the second both %2 with the
    // last digit, the third %3. Layer 21 reads x 11.500～21.750 m down to -21.250 m, and layer 80
    // reads x 10.500～20.750 m down to -80.250 m.
    for (int j = 21; j <= 80; ++j)
        layers += QStringLiteral("・%1層目：地表面の x 1%2.500～2%2.750 m の下、標高 -%3.250 m まで、第%1層（粘性土）の地盤\n").arg(j).arg(j % 10).arg(j);
    layers += QStringLiteral("地層を減らすときは、同じ地質の隣り合う地層の間の地層線を削除してください。\n"
                             "このまま保存しますか？（「いいえ」では保存しません。）");

    // The restore's report at its longest: every database put back and kept under a long folder.
    masterfolder::DefaultsPutBack done;
    const QString folder = QStringLiteral("/home/engineer/とても長い名前のフォルダー/TELVOR Version16/プログラム/TelvorData/AncDB00/");
    // Each of the four databases goes into both lists with its full path, so the report has eight
    // long paths to show.
    for (const char* name : {"dbTMST.mdb", "dbTENDON.mdb", "dbNAME.mdb", "dbAncKensaku.mdb"}) {
        done.putBack << folder + QString::fromLatin1(name);
        done.kept << folder + QString::fromLatin1(name) + QStringLiteral(".replaced-20261218-104512-3");
    }
    QStringList problems;
    for (int i = 1; i <= 40; ++i)
        problems << QStringLiteral("%1行目：単価コード「A%2」の単価が数値ではありません。").arg(i).arg(1000 + i);
    // A run of 160 letters without a space or a slash gives word wrapping no place to break, so
    // the box has to cope with a single word that is wider than ordinary text.
    const QString longPath = QStringLiteral("/home/engineer/") + QString(160, QLatin1Char('x')) + QStringLiteral("/斜面サンプル.tw16");

    // The name goes into the trace and the snapshot's file name, so it must be unique in the list.
    // The last case is the opposite extreme, a single short line, so that what is done for long
    // texts is also seen not to spoil a small box.
    const struct {
        const char* name;
        msg::Request request;
    } cases[] = {
        {"terrain_layers", messageOf(layers, msg::vbYesNo + msg::vbQuestion)},
        {"restore_done", messageOf(QStringLiteral("アンカー規格・削孔径を初期設定に戻しました。") + masterfolder::DefaultsPutBackText(done),
                                   msg::vbOKOnly + msg::vbInformation)},
        {"cost_file", messageOf(shell::CostFileQuestion(QStringLiteral("単価ファイルが見つからないか、"), folder, QStringLiteral("Tanka.t160"), problems),
                                msg::vbYesNo + msg::vbInformation)},
        {"typed_conditions",
         messageOf(msubAnchor::ReplaceTypedConditionsQuestion({QStringLiteral("プレート"), QStringLiteral("ロス率"), QStringLiteral("移設"),
                                                                QStringLiteral("足場"), QStringLiteral("本数"), QStringLiteral("備考")}),
                   msg::vbYesNo + msg::vbQuestion + msg::vbDefaultButton2)},
        {"changed_file", messageOf(shell::ChangedFileQuestion(longPath), msg::vbYesNoCancel + msg::vbExclamation + msg::vbDefaultButton3,
                                   shell::ChangedFileAnswers())},
        {"short", messageOf(QStringLiteral("終了します。よろしいですか？"), msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checkMessage(QString::fromLatin1(c.name), c.request);
    }
}

namespace {

// A merge list of `rows` anchor types with the longest names and remarks the grid takes.
void fillLongestAnchorTypes(CDataAncTyouList& list, int rows)
{
    // The number in the name and the remark keeps the rows distinct. The count 100 + i has three
    // digits in every row: 60 rows run from 101 to 160. AddNew() supplies the item, whose fields
    // are then set in place.
    for (int i = 1; i <= rows; ++i) {
        auto item = list.AddNew();
        item->setAncName(QStringLiteral("アンカー%1-長い名前の型").arg(i));
        item->setAncHonsuu(static_cast<int16_t>(100 + i));
        item->setHanPlateAtusa(0.3);
        item->setSakukouList(std::make_shared<SakukouLengths>(std::array<double, 5>{5.2, 4.5, 3.5, 2.5, 1.5}));
        item->setBikou(QStringLiteral("備考：法肩から%1段目・受圧板は現場打ち・頭部背面処理あり").arg(i));
    }
}

// Takes the CAD import's shapes and keeps none.
struct CadSink : trelcad::CadModelSink {
    void resetModel() override {}
    // Hands out running numbers from 0: the first shape gets 0, the second 1. Only the count is
    // kept, none of the coordinates.
    int addShape(int, int, const double*, const double*) override { return shapes++; }
    void addSlideFace(const trelcad::SlideShape&) override {}
    void setCurrentSlide(const trelcad::SlideShape&) override {}
    void clearCurrentSlide() override {}
    std::vector<trelcad::SlideDrawPoint> slideDrawPoints() const override { return {}; }
    int shapes = 0;
};

} // namespace

// The windows the screens above leave out, each opened over an owner with its longest content
// (the most rows, the longest names): within the room of 1366 × 768, every closing button whole
// and in sight, centred on its owner. A list longer than the window holds scrolls inside it.
TEST(WindowsFitTheScreen, TheOtherWindowsWithTheirLongestContent)
{
    Rig r;
    msg::ScriptedMessages messages;
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("TELVOR Version16"));
    // The owner stands away from the screen's corner, with its centre at x 200 + 450 = 650 and y
    // 100 + 280 = 380. A window left at a default position can thus be told from one centred on
    // its owner.
    owner.setGeometry(200, 100, 900, 560);
    owner.show();
    Ostrel16::SingleRun run;
    {
        // Sixty equal rows of seven columns whose figures agree (8.00 m at 10,710 is 85,680), the
        // last column holding a long remark. The first row then gets the longest name. They are
        // posted under 1, the same number the CostListDialog case below passes to show them.
        std::vector<QStringList> lines(60, QStringList{QStringLiteral("削孔"), QStringLiteral("単管 φ135 軟岩"), QStringLiteral("m"),
                                                       QStringLiteral("8.00"), QStringLiteral("10,710"), QStringLiteral("85,680"),
                                                       QStringLiteral("φ165の削孔単価区分がありません（土質別の削孔長を確認）")});
        lines[0][1] = QStringLiteral("SEEE F70TA 永久アンカー用 4S15.2 エポキシ樹脂被覆 シース・スペーサー共");
        run.postCostList(1, lines);
    }
    CDataAncTyouList source, merged;
    fillLongestAnchorTypes(source, 60);
    fillLongestAnchorTypes(merged, 60);
    // The quantity conditions with 60 anchor types of the longest names; the quantity results
    // of 20 types, each sheet and list of 60 rows with the longest work item names.
    QTemporaryDir slotDir;
    // The quantity conditions window gets a folder of this test's own for its slot. The directory
    // object is declared before the cases, so it is still there when the window opens.
    quantity::MailslotOptions slot;
    slot.Folder = slotDir.path();
    slot.LocalAddress = [] { return QString(); };
    auto quantityConditions = std::make_shared<CDataSuuryouJyouken>();
    quantityConditions->setYotyou(1.5);
    quantityConditions->setLa(4.5);
    fillLongestAnchorTypes(*quantityConditions->AnctyouList(), 60);
    // Items of the summary sheet are addressed from 1 to Count() inclusive, which is how the loop
    // below reaches each of them to give it the long name.
    auto quantityReport = qtyfixture::makeReport(20, 60, [](int) { return 60; });
    for (int j = 1; j <= quantityReport.SoukatuHyou->Count(); ++j)
        quantityReport.SoukatuHyou->Item(j)->Syubetu = QStringLiteral("ボーリングマシン運搬・据付・解体（斜面上 足場上作業）");
    // The result list at its most rows, the proposals' comparison at its most.
    resultstest::Rig results;
    results.fillRepeated(500);
    Design proposals;
    testsupport::addProposalRows(proposals, 40);
    proposals.ReportTitles[1] = QStringLiteral("県道○○線 法面対策工 第2工区 グラウンドアンカー工による比較表（永久アンカー・受圧板比較）");
    int16_t webPage = 0;
    // The reference dialogs of the quantity conditions on the tendon master of the fixtures; the
    // rig's program folder stays the program's for the other windows.
    const QString program = r.prog();
    quantitytest::MasterFolder master;
    ASSERT_TRUE(master.ok);
    std::unique_ptr<quantity::SuuryouForm> form = quantitytest::newForm();
    quantity::SetKouzaiList(*form);
    // The choices are made from the top down as a user would make them: steel, then method, each
    // with its click handler run, then the first designation. OpenTendonDB() comes after them, and
    // the test goes on only if it answers -1.
    quantitytest::choose(form->CmbKouzai, 1, quantity::CmbKouzaiClick, *form);
    quantitytest::choose(form->CmbKouhouName, 1, quantity::CmbKouhouNameClick, *form);
    form->CmbYobina.listIndex = 0;
    ASSERT_EQ(quantity::OpenTendonDB(*form), -1);
    quantity::ReferenceArgs reference;
    // The list dialogs open much later, in the loop at the end, and work on this connection. The
    // form it comes from and the master folder are therefore kept to the end of the test.
    reference.tendon = form->ConnTendon;
    reference.steel = 1;
    reference.method = 1;
    reference.row = 1;
    reference.methodName = QStringLiteral("永久アンカー工法 SEEE F70TA 4S15.2 エポキシ樹脂被覆");
    reference.label = QStringLiteral("工法名　　　　 ：　") + reference.methodName;
    // Put back only after the tendon database was opened, since the opening above needs the
    // fixtures' folder.
    appfolder::setAppPath(program);
    // The CAD import over a drawing of sixty layers of the longest names.
    CadSink cadSink;
    double cadBottom = 0;
    // The DDE window at its menu of three tendon kinds, the end's buttons below.
    Design ddeDesign;
    word::WordBuilder wordBuilder;
    word::WordOut wordOut(wordBuilder, {});
    reports::EngineReportOutput engineReports(wordOut);
    QTemporaryDir ddeFolder;
    ddeDesign.AncEngine = std::make_shared<Ostrel16::FakeAncCalc>();
    ddeDesign.CostEngine = std::make_shared<Ostrel16::FakeGaisanEngine>();
    // Each case holds a function that builds its window, not the window, so that only one exists
    // at a time. The functions capture the locals above by reference, and whatever they use must
    // be declared before this table. The owner comes in as an argument.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>(QWidget*)> open;
    } cases[] = {
        {"DlgSuuryouExplain0", [](QWidget* o) { return std::make_unique<quantityui::DlgSuuryouExplain>(0, o); }},
        {"DlgSuuryouExplain1", [](QWidget* o) { return std::make_unique<quantityui::DlgSuuryouExplain>(1, o); }},
        {"DlgSuuryouExplain2", [](QWidget* o) { return std::make_unique<quantityui::DlgSuuryouExplain>(2, o); }},
        {"DlgSuuryouAncName",
         [](QWidget* o) { return std::make_unique<quantityui::DlgSuuryouAncName>(int16_t{1}, QString(20, QChar(0x30A2)), o); }},
        {"DlgSuuryouTougou",
         [&](QWidget* o) {
             return std::make_unique<quantityui::DlgSuuryouTougou>(QStringLiteral("SEEE F70TA 永久アンカー用 4S15.2"), source, merged, o);
         }},
        {"frmAnchorCalc",
         [&](QWidget* o) {
             return std::make_unique<designui::frmAnchorCalc>(r.d, [](int16_t&) { return commands::SoilDialogAnswer::Cancelled; }, o);
         }},
        {"CostListDialog", [&](QWidget* o) { return std::make_unique<Ostrel16::screens::CostListDialog>(run, int16_t{1}, o); }},
        {"frmSuuryouJyouken",
         [&](QWidget* o) {
             auto w = std::make_unique<quantityui::frmSuuryouJyouken>(r.d, o, slot);
             // Constructed and then loaded in a separate step. Without this call the window would
             // be measured before it was given its sixty anchor types. The result list and the
             // quantity results below are loaded the same way.
             w->Form_Load(*quantityConditions);
             return w;
         }},
        {"frmSuuryouList",
         [&](QWidget* o) {
             auto w = std::make_unique<quantityui::frmSuuryouList>(quantityReport, o);
             w->Load(0, 0);
             return w;
         }},
        {"frmKekka",
         [&](QWidget* o) {
             auto w = std::make_unique<resultsui::frmKekka>(results.d, nullptr, o);
             w->Form_Load(true);
             return w;
         }},
        {"frmSort", [&](QWidget* o) { return std::make_unique<resultsui::frmSort>(results.d, o); }},
        {"frmHikakuReport", [&](QWidget* o) { return std::make_unique<resultsui::frmHikakuReport>(proposals, nullptr, &webPage, o); }},
        {"DlgSuuryouPlateList", [&](QWidget* o) { return std::make_unique<quantityui::DlgSuuryouPlateList>(reference, o); }},
        {"DlgSuuryouSakukoukeiList", [&](QWidget* o) { return std::make_unique<quantityui::DlgSuuryouSakukoukeiList>(reference, o); }},
        {"DlgSuuryouYotyouList", [&](QWidget* o) { return std::make_unique<quantityui::DlgSuuryouYotyouList>(reference, o); }},
        {"CadImportDialog",
         [&](QWidget* o) {
             auto w = std::make_unique<trelcad::CadImportDialog>(trelcad::CadDialogSettings{}, cadSink, cadBottom, o);
             // The drawing is read before the lists are touched, because the entries to choose
             // from come with it. Each list is then set to its last entry. A place in layerLists
             // may be null and is skipped, and an empty list gets index -1, which means no
             // selection.
             w->openFile(QStringLiteral(TELVOR_FIXTURE_DIR "/bridge_cad/many_layers.dxf"));
             for (QComboBox* list : w->layerLists)
                 if (list)
                     list->setCurrentIndex(list->count() - 1);
             return w;
         }},
        {"frmDDEForm",
         [&](QWidget*) {
             // This window takes no owner and is a top-level window without a parent. Its folder
             // is passed with a closing slash, and its dialogs are scripted ones. The command menu
             // is chosen before the window is handed back, so that the menu is on it when it is
             // measured.
             auto w = std::make_unique<shellui::frmDDEForm>(ddeDesign, engineReports, ddeFolder.path() + QStringLiteral("/"),
                                                             std::make_unique<shellui::DdeScriptedDialogs>(),
                                                             ddeFolder.path() + QStringLiteral("/telvor"));
             w->logic().SetCommandMenu(1);
             return w;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> w = c.open(&owner);
        // A plain QWidget with a parent would be drawn inside the owner, and checkFits() would
        // skip all its buttons because their window() would be the owner. The flag makes it a
        // window of its own that still has its owner. It must come before show(), since changing
        // window flags hides a widget.
        w->setWindowFlag(Qt::Dialog);
        w->show();
        checkFits(w.get(), QString::fromLatin1(c.name));
        // Closed here and deleted at the end of each pass, before the owner is. Deleting a child
        // first takes it off its parent's list, so the owner does not delete it again.
        w->close();
    }
}
