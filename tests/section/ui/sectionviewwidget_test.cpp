// The section view as the screen embeds it: a typed point appears in the drawing, a click
// enters a point, the popup, the Shift hint and the zoom; the display-range dialog's checks.
#include "section/ui/sectionviewwidget.h"

#include "model/design.h"
#include "platform/messages.h"
#include "platform/widgets/drawview.h"
#include "platform/widgets/numberbox.h"
#include "section/ui/displayrangedialog.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Holds no points, and its view range is reset rather than left as constructed. The expected
// numbers in these tests rest on that range: X ends at 100 and one world unit is 50 drawing units.
Design newDesign()
{
    Design d;
    resetViewSettings(d.DrawRange);
    return d;
}

// Delivers the event synchronously, so the widget's handler has run by the time this returns and a
// test can check its effect on the next line. A click takes two calls, press and then release.
void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The last button argument is the set still held down: the pressed button for a press, none
    // for a release. A move sent with NoButton is therefore a hover, not a drag.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                  mods);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(SectionViewWidget, TypedPointAppearsInTheDrawingInRed)
{
    Design d = newDesign();
    d.ZahyouXY.at(0, 0) = ZahyouPoint{20, 40};
    d.ZahyouXY.at(0, 1) = ZahyouPoint{60, 10};
    d.ZahyouCount[0] = 2;
    SectionViewWidget w(d);
    w.resize(500, 500);
    w.show();
    w.ALL_Redraw();
    const draw::DrawSurface& s = w.surface();
    bool marker = false;
    // The circle sought belongs to the last point: world (60, 10) at 50 drawing units each gives
    // (3000, 500).
    for (const draw::DrawItem& it : s.items())
        if (it.kind == draw::PrimKind::Circle && it.p1 == QPointF(3000, 500) && s.styleOf(it).penColor == 255)
            marker = true;
    EXPECT_TRUE(marker);
    // The painted picture holds red pixels of the current line.
    const QImage img = w.drawView()->grab().toImage();
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            // A near-red test rather than an exact one, so pixels blended a little with the
            // background still count.
            if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80)
                ++red;
        }
    EXPECT_GT(red, 20);
    // The factor comes to 14.7 times the shorter side of the drawing view, so a side of 400 pixels
    // would give 5880.
    EXPECT_DOUBLE_EQ(w.vW(), 0.98 * 15 * std::min(w.drawView()->width(), w.drawView()->height()));
}

TEST(SectionViewWidget, ClickEntersAPointAndRightClickOpensThePopup)
{
    Design d = newDesign();
    SectionViewWidget w(d);
    bool checked = true;
    // Captured by reference: setting checked to false further down switches mouse input off
    // without installing the callback again.
    w.Link.mouseInputChecked = [&] { return checked; };
    QString readout;
    w.Link.showReadout = [&](const QString& t) { readout = t; };
    w.resize(400, 400);
    w.show();
    w.ALL_Redraw();
    QWidget* vp = w.drawView()->viewport();
    const QPointF at = w.drawView()->toViewport(QPointF(2500, 2500)); // world (50, 50)
    sendMouse(vp, QEvent::MouseMove, at, Qt::NoButton);
    EXPECT_TRUE(readout.startsWith(QStringLiteral("( X , Y ) = ( ")));
    sendMouse(vp, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(vp, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    ASSERT_EQ(d.ZahyouCount[0], 1);
    // Half a unit of tolerance leaves room for the trip through viewport pixels and for the cut to
    // three decimals.
    EXPECT_NEAR(d.ZahyouXY.at(0, 0).X, 50, 0.5);
    EXPECT_NEAR(d.ZahyouXY.at(0, 0).Y, 50, 0.5);
    // Cut to whole millimetres.
    EXPECT_DOUBLE_EQ(d.ZahyouXY.at(0, 0).X * 1000, std::round(d.ZahyouXY.at(0, 0).X * 1000));

    checked = false;
    sendMouse(vp, QEvent::MouseButtonPress, at, Qt::RightButton);
    sendMouse(vp, QEvent::MouseButtonRelease, at, Qt::RightButton);
    // The popup is already visible when the release returns, so opening it must not block. A menu
    // run in its own event loop would hold the test here.
    EXPECT_TRUE(w.popupMenu()->isVisible());
    const QList<QAction*> acts = w.popupMenu()->actions();
    ASSERT_EQ(acts.size(), 3);
    EXPECT_EQ(acts[0]->text(), QStringLiteral("地形図コピー"));
    EXPECT_EQ(acts[1]->text(), QStringLiteral("地形図ファイル出力"));
    EXPECT_EQ(acts[2]->text(), QStringLiteral("画面印刷"));
    w.popupMenu()->hide();
    EXPECT_EQ(d.ZahyouCount[0], 1);
}

TEST(SectionViewWidget, ZoomStepAndReset)
{
    Design d = newDesign();
    SectionViewWidget w(d);
    w.resize(400, 400);
    w.show();
    // Only prepares the zoom; the click that follows carries it out, taking the factor from 100 to
    // 200.
    ASSERT_TRUE(w.zoomIn());
    QWidget* vp = w.drawView()->viewport();
    sendMouse(vp, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton);
    sendMouse(vp, QEvent::MouseButtonRelease, QPointF(100, 100), Qt::LeftButton);
    EXPECT_EQ(w.surface().zoom(), 200);
    EXPECT_EQ(w.mouse().ZoomCount, 1);
    EXPECT_EQ(d.ZahyouCount[0], 0); // a zoom click enters nothing
    w.resetZoom();
    EXPECT_EQ(w.surface().zoom(), 100);
    EXPECT_EQ(w.mouse().ZoomCount, 0);
}

TEST(SectionViewWidget, ShiftHintAndCopyMessage)
{
    Design d = newDesign();
    SectionViewWidget w(d);
    w.show();
    EXPECT_FALSE(w.shiftHintVisible());
    w.setShiftHintVisible(true);
    EXPECT_TRUE(w.shiftHintVisible());
    w.setShiftHintVisible(false);
    EXPECT_FALSE(w.shiftHintVisible());
    // Has to exist before copyPicture, whose message it records for the checks below.
    msg::ScriptedMessages messages;
    w.copyPicture();
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("地形をクリップボードにコピーしました。"));
}

TEST(DisplayRangeDialog, RefusesZeroIntervalsAndAcceptsReversedEnds)
{
    ViewSettingsRecord r;
    resetViewSettings(r);
    // Shared by the three dialogs below, so the call counts add up: 1 after the first refusal, 2
    // after the second, and still 2 once the third is accepted without a message.
    msg::ScriptedMessages messages;
    {
        DisplayRangeDialog dlg;
        dlg.load(r);
        dlg.gridX->setValue(0);
        dlg.okClicked();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QStringLiteral("間違った値が入力されています。設定しなおしてください。"));
        EXPECT_EQ(messages.calls()[0].icon(), msg::vbExclamation);
    }
    {
        DisplayRangeDialog dlg;
        dlg.load(r);
        dlg.yTo->setValue(0); // no height
        dlg.okClicked();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(messages.calls().size(), 2u);
    }
    {
        DisplayRangeDialog dlg;
        dlg.load(r);
        dlg.xFrom->setValue(100);
        dlg.xTo->setValue(0);
        dlg.gridY->setValue(-5); // a negative interval passes
        dlg.axisFlag->click();
        dlg.okClicked();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The dialog hands reversed ends on as typed. Putting them in order happens later, in
        // ShowDisplayRange.
        EXPECT_EQ(dlg.working().Xstart, 100);
        EXPECT_EQ(dlg.working().Xend, 0);
        EXPECT_EQ(dlg.working().GridIntervalY, -5);
        EXPECT_EQ(dlg.working().AxisFlag, 0);
        EXPECT_EQ(messages.calls().size(), 2u);
    }
}

TEST(DisplayRangeDialog, OkFitsAndCancelKeepsTheRecord)
{
    Design d = newDesign();
    SectionViewWidget w(d);
    // Cancel: the record stays.
    QTimer::singleShot(0, [] {
        // The timer can fire only inside the event loop that ShowDisplayRange runs, when the
        // dialog is already open. It is looked up among the top-level widgets because the test has
        // no pointer to it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<DisplayRangeDialog*>(top)) {
                dlg->xTo->setValue(300);
                dlg->reject();
            }
    });
    // The return value tells the two ways out apart: 0 for cancel, -1 for OK.
    EXPECT_EQ(w.ShowDisplayRange(), 0);
    EXPECT_EQ(d.DrawRange.Xend, 100);
    // OK with reversed ends: stored ordered and fitted.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<DisplayRangeDialog*>(top)) {
                dlg->xFrom->setValue(150);
                dlg->xTo->setValue(0);
                dlg->okClicked();
            }
    });
    EXPECT_EQ(w.ShowDisplayRange(), -1);
    EXPECT_EQ(d.DrawRange.Xstart, 0);
    EXPECT_EQ(d.DrawRange.Xend, 150);
    // The width is now 150 instead of 100, so the scale falls from 50 to about 33.3 and the 150
    // units again fill 5000 drawing units.
    EXPECT_DOUBLE_EQ(w.view().DrawView.Scale, 5000.0 / 150);
}
