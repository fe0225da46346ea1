/*
 * Drives two modal dialogs, one for a circle's X, Y and radius and one for picking an arc, and
 * then the click routine that runs both. ShowForm blocks until its dialog closes, so a test first
 * arms an action with whenShown and then makes the call; the action works the widgets from inside
 * the dialog's event loop. Tests of what is displayed skip this and call load on a dialog that is
 * never shown. The last test goes through the whole path, with ScreenHost recording the rows sent
 * back to the sheet.
 */
#include "section/ui/circleslipdialog.h"

#include "model/design.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace sectionui;

namespace {

// Runs `act` on the modal dialog of type D as soon as one is shown.
template <class D>
void whenShown(std::function<void(D&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    // Both captures are copies because whenShown returns before the first tick, when its own
    // variables are gone.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // The cast ignores a modal window of another type, so actions for two dialogs can wait
        // side by side.
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, so a nested event loop inside it cannot trigger it a
            // second time. Deletion is deferred because this is the timer's own signal.
            timer->stop();
            timer->deleteLater();
            act(*d);
        }
    });
    timer->start();
}

} // namespace

TEST(TanenkoDialog, BoxesShowTheValuesOrStayEmpty)
{
    frmTanenko dlg;
    dlg.load(12.5, vb::kUnsetDouble, -3);
    EXPECT_EQ(dlg.imNumber1[0]->text(), QStringLiteral("12.500"));
    EXPECT_TRUE(dlg.imNumber1[1]->isEmpty());
    EXPECT_EQ(dlg.imNumber1[2]->text(), QStringLiteral("-3.000"));
    EXPECT_EQ(dlg.imNumber1[0]->minValue(), -9999.0);
    EXPECT_EQ(dlg.imNumber1[0]->maxValue(), 9999.0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("単円弧の設定"));
}

TEST(TanenkoDialog, ShowFormGivesValuesBackOnlyOnOk)
{
    struct Case {
        const char* what;
        std::function<void(frmTanenko&)> act;
        // -1 after OK, 0 after Cancel or the close box.
        int16_t result;
        double X, y, R;
    };
    const Case cases[] = {
        {"OK with a changed and an emptied box",
         [](frmTanenko& d) {
             d.imNumber1[0]->setValue(20.25);
             // An emptied box comes back as vb::kUnsetDouble, not as 0 or the earlier 3.
             d.imNumber1[2]->clear();
             d.CmdOK->click();
         },
         -1, 20.25, 2, vb::kUnsetDouble},
        // A negative radius is not refused here; the crossing finds no arc for it.
        {"OK with a negative radius",
         [](frmTanenko& d) {
             d.imNumber1[2]->setValue(-4);
             d.CmdOK->click();
         },
         -1, 1, 2, -4},
        {"Cancel", [](frmTanenko& d) { d.CmdCancel->click(); }, 0, 1, 2, 3},
        {"close box", [](frmTanenko& d) { d.close(); }, 0, 1, 2, 3},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so a cancelled dialog must leave exactly 1, 2, 3.
        double X = 1, y = 2, R = 3;
        whenShown<frmTanenko>(c.act);
        EXPECT_EQ(frmTanenko::ShowForm(1500, 3000, X, y, R), c.result) << c.what;
        EXPECT_EQ(X, c.X) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
        EXPECT_EQ(R, c.R) << c.what;
    }
}

TEST(TanenkoDialog, OpensAtTheGivenCorner)
{
    QPoint at;
    whenShown<frmTanenko>([&at](frmTanenko& d) {
        at = d.pos();
        d.CmdCancel->click();
    });
    double X = 0, y = 0, R = 0;
    frmTanenko::ShowForm(1500, 3000, X, y, R);
    // The first argument is the top and the second the left, at 15 units to a pixel: 3000 / 15 =
    // 200 across, 1500 / 15 = 100 down.
    EXPECT_EQ(at, QPoint(200, 100));
}

TEST(TanenkoListDialog, OneRowPerArcBetweenConsecutiveCrossings)
{
    frmTanenkoList dlg;
    // Four crossings give three arcs. The last Y is 13.5, unlike the first, so a mix-up of the two
    // ends would show in row 3.
    dlg.load({6, 7, 13, 14}, {13, 6, 6, 13.5});
    SpreadGrid& g = *dlg.SprdSuberi;
    ASSERT_EQ(g.maxRows(), 3);
    EXPECT_EQ(g.maxCols(), 4);
    EXPECT_EQ(g.text(0, 1), QStringLiteral("円弧1"));
    EXPECT_EQ(g.text(0, 3), QStringLiteral("円弧3"));
    EXPECT_EQ(g.headerText(1, 1), QStringLiteral("左端座標"));
    EXPECT_EQ(g.headerText(3, 1), QStringLiteral("右端座標"));
    EXPECT_EQ(g.headerText(2, 2), QStringLiteral("Y座標(m)"));
    EXPECT_EQ(g.headerText(3, 2), QStringLiteral("X座標(m)"));
    // Row 3: crossing 3 on the left, crossing 4 on the right.
    EXPECT_EQ(g.text(1, 3), QStringLiteral("13.000"));
    EXPECT_EQ(g.text(2, 3), QStringLiteral("6.000"));
    EXPECT_EQ(g.text(3, 3), QStringLiteral("14.000"));
    EXPECT_EQ(g.text(4, 3), QStringLiteral("13.500"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("円弧の選択"));
}

TEST(TanenkoListDialog, ShowFormReturnsTheActiveRow)
{
    const QList<double> xs{6, 7, 13, 14}, ys{13, 6, 6, 13};
    int16_t index = 0;
    whenShown<frmTanenkoList>([](frmTanenkoList& d) {
        // Cells are addressed column first; the index handed back is the row, counted from 1.
        d.SprdSuberi->setActiveCell(2, 2);
        d.CmdOK->click();
    });
    EXPECT_EQ(frmTanenkoList::ShowForm(0, 0, xs, ys, index), -1);
    EXPECT_EQ(index, 2);

    index = 0;
    whenShown<frmTanenkoList>([](frmTanenkoList& d) {
        // Row 3 is active here, yet Cancel must leave the index at 0.
        d.SprdSuberi->setActiveCell(1, 3);
        d.CmdCancel->click();
    });
    EXPECT_EQ(frmTanenkoList::ShowForm(0, 0, xs, ys, index), 0);
    EXPECT_EQ(index, 0);

    whenShown<frmTanenkoList>([](frmTanenkoList& d) { d.close(); });
    EXPECT_EQ(frmTanenkoList::ShowForm(0, 0, xs, ys, index), 0);
}

namespace {

// The section screen's side, with its sheet and view left out.
class ScreenHost : public TanenkoDialogHost {
public:
    using TanenkoDialogHost::TanenkoDialogHost;
    std::vector<QString> rows;
    void ClearSlipSheet() override {}
    void SetSlipSheetRow(int, double X, double Y, const QString& shape) override
    {
        // The row number is not kept, so the test compares the order of the calls.
        rows.push_back(vb::CStr(X) + QLatin1Char(' ') + vb::CStr(Y) + QLatin1Char(' ') + shape);
    }
    void RedrawSection() override {}
    double ViewScale() const override { return 1; }
    void SetPen(int32_t, int32_t, double) override {}
    void SetFill(int32_t, int32_t) override {}
    void DrawMarker(double, double, double) override {}
    void DrawPointMarker(double, double) override {}
    void DrawText(double, double, const QString&, int32_t) override {}
    void RefreshView() override {}
};

} // namespace

TEST(TanenkoDialogHost, TheClickRunsThroughBothDialogs)
{
    Design d;
    // A trench with walls at X = 7 and X = 13. The circle round (10, 10) with radius 5 meets the
    // top, Y = 13, at X = 6 and 14, and the walls at Y = 6, hence three arcs.
    const double ground[][2] = {{0, 13}, {7, 13}, {7, 0}, {13, 0}, {13, 13}, {20, 13}};
    for (int i = 0; i < 6; ++i)
        d.ZahyouXY.at(0, i) = {ground[i][0], ground[i][1]};
    d.ZahyouCount[0] = 6;
    d.TanenkoParam = {vb::kUnsetDouble, vb::kUnsetDouble, vb::kUnsetDouble};
    QWidget owner;
    ScreenHost host(&owner);
    whenShown<frmTanenko>([](frmTanenko& dlg) {
        dlg.imNumber1[0]->setValue(10);
        dlg.imNumber1[1]->setValue(10);
        dlg.imNumber1[2]->setValue(5);
        dlg.CmdOK->click();
    });
    // Armed before the click, since that one call runs both dialogs; this timer keeps polling
    // while the first is open.
    whenShown<frmTanenkoList>([](frmTanenkoList& list) {
        EXPECT_EQ(list.SprdSuberi->maxRows(), 3);
        list.SprdSuberi->setActiveCell(1, 2);
        list.CmdOK->click();
    });
    circleslip::CmdTanenko_Click(d, host, 0, 0);
    // Arc 2 runs from (7, 6) to (13, 6) through the circle's lowest point, 10 - 5 = 5.
    EXPECT_EQ(host.rows, (std::vector<QString>{QStringLiteral("7 6 円E"), QStringLiteral("10 5 円E"),
                                               QStringLiteral("13 6 円E")}));
    EXPECT_EQ(d.ZahyouCount[1], 3);
}
