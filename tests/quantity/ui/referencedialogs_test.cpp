// The reference dialogs and the explanation dialogs of the quantity conditions window,
// offscreen on the small master written by Python: each opens at a size that shows its
// controls, takes a value with "代入" into the window's boxes through the installed hooks,
// and cancelling changes nothing.
#include "../quantitymaster_support.h"

#include "quantity/ui/dlgsuuryouexplain.h"
#include "quantity/ui/dlgsuuryouplatelist.h"
#include "quantity/ui/dlgsuuryousakukoukeilist.h"
#include "quantity/ui/dlgsuuryouyotyoulist.h"
#include "quantity/ui/referencedialogs.h"

#include "quantity/tendonmaster.h"

#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "boxtyping.h"
#include "enterkeys.h"
#include "screens_support.h"
#include "windowtidy.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace quantity;
using namespace quantityui;
using quantitytest::choose;

namespace {

// Shared ground for the dialog tests. A test either builds a dialog directly from args() and reads
// its model, or calls a window command such as CmdFai, which reaches the dialog through the
// installed hooks, and then reads the form's boxes.
struct RefDialogs : ::testing::Test {
    void SetUp() override
    {
        // A fatal check, because everything after it reads the master in this folder.
        ASSERT_TRUE(folder.ok);
        owner.resize(800, 600);
        InstallReferenceDialogs(*f, &owner);
        SetKouzaiList(*f);
        choose(f->CmbKouzai, 1, CmbKouzaiClick, *f);
        choose(f->CmbKouhouName, 1, CmbKouhouNameClick, *f);
        // Set directly, with no click handler passed as in the two choices above. Index 0 is the
        // first nominal name; the plate test overrides it with 2.
        f->CmbYobina.listIndex = 0;
    }

    // Opens the master on the form and lends that connection to the dialog. The row counts from 1
    // as the grids do, and 0 stands for no row chosen.
    ReferenceArgs args(int16_t row)
    {
        // -1 is the success value here, as it is for the dialogs' result.
        EXPECT_EQ(OpenTendonDB(*f), -1);
        ReferenceArgs a;
        a.tendon = f->ConnTendon;
        a.steel = 1;
        a.method = 1;
        a.row = row;
        a.methodName = QStringLiteral("工法A");
        a.label = QStringLiteral("工法名　　　　 ：　工法A");
        return a;
    }

    // Static so that the whenShown steps, which capture nothing, can call it.
    static void expectFits(QDialog* d)
    {
        EXPECT_LE(d->width(), 1366);
        EXPECT_LE(d->height(), 768);
        testsupport::expectTidyWindow(d);
    }

    // Members are destroyed in reverse order, so the form goes first, while the owner window given
    // to its hooks and the master folder still exist.
    quantitytest::MasterFolder folder;
    msg::ScriptedMessages messages;
    QWidget owner;
    std::unique_ptr<SuuryouForm> f = quantitytest::newForm();
};

} // namespace

TEST_F(RefDialogs, DrillingDialogOpensTidyWithItsGrids)
{
    DlgSuuryouSakukoukeiList d(args(1));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("削孔径の参照"));
    expectFits(&d);
    saveSnapshot(&d, QStringLiteral("DlgSuuryouSakukoukeiList"));
    EXPECT_EQ(d.SprdKikaku->maxRows(), 4);
    EXPECT_EQ(d.SprdKikaku->headerText(3, 1), QStringLiteral("二重管\nφ115"));
    EXPECT_EQ(d.SprdKikaku->text(1, 2), QStringLiteral("A-1"));
    EXPECT_EQ(d.SprdKikaku->text(3, 1), QStringLiteral("1"));
    EXPECT_EQ(d.SprdFai->text(5, 1), QStringLiteral("165"));
    EXPECT_EQ(d.imNFai->text(), QStringLiteral("115"));
    // The label passed in args() has a longer run of blanks before the colon; the dialog shows it
    // with a single wide one.
    EXPECT_EQ(d.LblKouhou->text(), QStringLiteral("工法名　：　工法A"));

    // A diameter the box refuses is told with the box's name, and the box keeps its diameter.
    msg::ScriptedMessages messages;
    // 1000 is the first whole number above the upper limit of 999.
    boxtyping::TypeAndLeave(d.imNFai, QStringLiteral("1000"));
    // The local recorder hides the fixture's member of the same name, so only the message caused
    // by this typing is counted.
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("削孔径は0～999の範囲で入力して下さい。"));
    EXPECT_EQ(d.imNFai->text(), QStringLiteral("115"));
}

TEST_F(RefDialogs, DrillingDialogTakesTheDiameterIntoTheWindow)
{
    // A starting value that differs from every diameter picked below, so 135 at the end can only
    // have come from the dialog.
    f->box(Box::Sakukoukei) = QStringLiteral("90");
    // The step has to be registered before CmdFai is called: it works the dialog while that call
    // is still running, and the box is checked as soon as the call returns.
    whenShown<DlgSuuryouSakukoukeiList>([](DlgSuuryouSakukoukeiList* d) {
        d->SprdFai->setActiveCell(4, 1); // the first cell chosen in the common diameters
        EXPECT_EQ(d->imNFai->text(), QStringLiteral("146"));
        d->SprdKikaku->setActiveCell(1, 3); // a name empties the box
        EXPECT_EQ(d->imNFai->text(), QString());
        // The box was just emptied, so a diameter is chosen again before taking it: column 3 gives
        // 135.
        d->SprdFai->setActiveCell(3, 1);
        d->CmdDainyuu->click();
        // If the take was refused the dialog would stay open and hold up the command; rejecting it
        // lets the test go on and fail at the checks below.
        if (d->isVisible())
            d->reject();
    });
    CmdFai(*f);
    EXPECT_EQ(f->box(Box::Sakukoukei), QStringLiteral("135"));
    // No connection to the master stays in the form once the command is done.
    EXPECT_EQ(f->ConnTendon, nullptr);

    // The second round starts from the 135 left by the first, so an unchanged box shows that
    // cancelling wrote nothing.
    whenShown<DlgSuuryouSakukoukeiList>([](DlgSuuryouSakukoukeiList* d) { d->CmdCancel->click(); });
    CmdFai(*f);
    EXPECT_EQ(f->box(Box::Sakukoukei), QStringLiteral("135"));
}

TEST_F(RefDialogs, SurplusDialogTakesTheActiveRowInMetres)
{
    whenShown<DlgSuuryouYotyouList>([](DlgSuuryouYotyouList* d) {
        expectFits(d);
        saveSnapshot(d, QStringLiteral("DlgSuuryouYotyouList"));
        EXPECT_EQ(d->SprdKikaku->text(2, 1), QStringLiteral("1500"));
        // No row is picked here: the dialog already opens on one. The grid holds millimetres and
        // the box metres with three decimals, so 1500 becomes 1.500.
        d->CmdDainyuu->click();
        if (d->isVisible())
            d->reject();
    });
    CmdYotyou(*f);
    EXPECT_EQ(f->box(Box::Yotyou), QStringLiteral("1.500"));
}

TEST_F(RefDialogs, SurplusDialogWithoutRowAsksForOne)
{
    // Row 0 leaves the dialog without a choice, so the first click gives the message and the
    // result stays 0 instead of -1.
    DlgSuuryouYotyouList d(args(0));
    d.CmdDainyuu->click();
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("代入する規格を選択して下さい。"));
    EXPECT_EQ(d.model().result, 0);
    // A row chosen in the grid is taken, also after the focus has left the grid.
    d.SprdKikaku->setActiveCell(1, 2);
    // The signal is sent by hand, with -1, -1 as the cell moved to. The chosen row 2 must survive
    // it, which the 1200 below confirms.
    emit d.SprdKikaku->leaveCell(1, 2, -1, -1); // the focus moves to the button
    d.CmdDainyuu->click();
    EXPECT_EQ(d.model().result, -1);
    EXPECT_EQ(d.model().surplusMm, 1200);
}

TEST_F(RefDialogs, PlateDialogShowsTheKindChosenByItsNumber)
{
    // The list index counts from 0 and grid rows from 1, so index 2 is row 3, the row read in the
    // dialog below.
    f->CmbYobina.listIndex = 2; // kind 4 has a side and no thickness
    whenShown<DlgSuuryouPlateList>([](DlgSuuryouPlateList* d) {
        expectFits(d);
        saveSnapshot(d, QStringLiteral("DlgSuuryouPlateList"));
        EXPECT_EQ(d->CmbPlateType->count(), 2);
        EXPECT_EQ(d->SprdKikaku->text(2, 3), QStringLiteral("250"));
        d->CmbPlateType->setCurrentIndex(1);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test sends
        // it itself.
        emit d->CmbPlateType->activated(1);
        EXPECT_EQ(d->SprdKikaku->text(2, 3), QStringLiteral("320"));
        d->CmdDainyuu->click();
        if (d->isVisible())
            d->reject();
    });
    // Filled beforehand so that the empty box at the end proves the take cleared the thickness,
    // not that it was empty all along.
    f->box(Box::PlateThick) = QStringLiteral("25");
    CmdSankou(*f);
    EXPECT_EQ(f->box(Box::PlateH), QStringLiteral("320"));
    EXPECT_EQ(f->box(Box::PlateThick), QString());
}

TEST_F(RefDialogs, EnterOnTheChosenRowTakesItAndEscapeCancels)
{
    // Each reference dialog with a row chosen in its table: Enter in the table or in the list of
    // kinds presses "代入", Esc closes the dialog as "キャンセル" does.
    struct Case {
        const char* what;
        // A factory rather than a dialog, since each case needs two fresh ones: one closed by
        // Enter, one by Esc.
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<QWidget*(QDialog*)> focus;
        std::function<int16_t(QDialog*)> result;
    };
    const Case cases[] = {
        {"plate, table",
         [this] { return std::make_unique<DlgSuuryouPlateList>(args(1), &owner); },
         [](QDialog* d) { return static_cast<QWidget*>(static_cast<DlgSuuryouPlateList*>(d)->SprdKikaku); },
         [](QDialog* d) { return static_cast<DlgSuuryouPlateList*>(d)->model().result; }},
        {"plate, kind list",
         [this] { return std::make_unique<DlgSuuryouPlateList>(args(1), &owner); },
         [](QDialog* d) { return static_cast<QWidget*>(static_cast<DlgSuuryouPlateList*>(d)->CmbPlateType); },
         [](QDialog* d) { return static_cast<DlgSuuryouPlateList*>(d)->model().result; }},
        {"surplus length",
         [this] { return std::make_unique<DlgSuuryouYotyouList>(args(1), &owner); },
         [](QDialog* d) { return static_cast<QWidget*>(static_cast<DlgSuuryouYotyouList*>(d)->SprdKikaku); },
         [](QDialog* d) { return static_cast<DlgSuuryouYotyouList*>(d)->model().result; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QDialog> d = c.open();
        d->show();
        QApplication::processEvents();
        QWidget* focus = c.focus(d.get());
        // The kind list is no grid, so that case relies on the row 1 given by args(1).
        if (auto* grid = qobject_cast<SpreadGrid*>(focus))
            grid->setActiveCell(1, 1);
        enterkeys::pressEnter(focus);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(c.result(d.get()), -1);

        std::unique_ptr<QDialog> e = c.open();
        e->show();
        QApplication::processEvents();
        QWidget* control = c.focus(e.get());
        control->setFocus();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers at once, and Qt passes a key the control leaves unaccepted up to its
        // parents, which is how Esc can reach the dialog.
        QApplication::sendEvent(control, &esc);
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(e->result(), QDialog::Rejected);
        EXPECT_EQ(c.result(e.get()), 0);
    }
    // With a row chosen, neither key may bring up a message such as the request to choose a row.
    EXPECT_TRUE(messages.calls().empty());
}

TEST_F(RefDialogs, ExplanationDialogsShowTheirTextsAndClose)
{
    struct Case {
        int which;
        const char* caption;
        const char* line;
    };
    const Case cases[] = {
        {0, "アンカー数量について", "「本数」は、工事一式当たりのアンカー本数を入力して下さい。"},
        {1, "ロス率について", "国土交通省土木工事積算基準"},
        {2, "移設工および足場工について",
         "「ボーリングマシン移設」および「足場工」は、工事一式当たりの数量を入力して下さい。"},
    };
    for (const Case& c : cases) {
        // Guards against a hook that opens nothing: the checks inside the step would then never
        // run, and the test would pass unnoticed.
        bool seen = false;
        // Capturing the locals by reference relies on the hook returning only after the dialog has
        // closed.
        whenShown<DlgSuuryouExplain>([&](DlgSuuryouExplain* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
            bool found = false;
            for (QLabel* l : d->findChildren<QLabel*>())
                found = found || l->text() == QString::fromUtf8(c.line);
            EXPECT_TRUE(found) << c.line;
            expectFits(d);
            saveSnapshot(d, d->objectName());
            seen = true;
            d->CmdClose->click();
        });
        f->hooks.showExplanation(c.which);
        EXPECT_TRUE(seen);
    }
}
