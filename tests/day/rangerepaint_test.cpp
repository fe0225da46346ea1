// 表示範囲の設定 on every tab of the section screen, through the program's windows: after OK the
// picture is the one the tab paints when it is shown, the layers on the 地質 tab among it (it
// stayed unpainted there until the tab changed).
#include "dayroads.h"

#include "section/ui/displayrangedialog.h"

#include <QImage>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace rangerepaint {

const bool kRangeRepaintFolders = (day::Folders::instance(), true);

QImage pictureOf(day::Screen& s)
{
    QApplication::processEvents();
    return s.window->drawArea()->grab().toImage();
}

TEST(RangeRepaintDay, AfterOkInTheDisplayRangeEveryTabShowsItsPicture)
{
    ASSERT_TRUE(kRangeRepaintFolders);
    msg::ScriptedMessages messages;
    const QString project = day::copySample(QStringLiteral("表示範囲"), QStringLiteral("タブ"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    for (int tab = 0; tab <= 4; ++tab) {
        SCOPED_TRACE(tab);
        s.window->SSTab1->setCurrentIndex(tab);
        const double lower = p.d.DrawRange.Ystart;
        auto range = day::onTop<DisplayRangeDialog>(s.window, [&](DisplayRangeDialog* dlg) {
            dlg->yFrom->setValue(lower - 1);
            dlg->okClicked();
        });
        s.window->findChild<QToolButton*>(QStringLiteral("CmdScaleRange"))->click();
        ASSERT_TRUE(range->shown && range->closed());
        ASSERT_EQ(p.d.DrawRange.Ystart, lower - 1);
        const QImage afterOk = pictureOf(s);
        // The same tab shown again paints its picture.
        s.window->SSTab1->setCurrentIndex(tab == 0 ? 1 : 0);
        s.window->SSTab1->setCurrentIndex(tab);
        const QImage shown = pictureOf(s);
        EXPECT_TRUE(afterOk == shown) << "the picture after OK is not the tab's";
    }
    if (s.window)
        s.window->CmdClose->click();
    day::settle(p, 30);
    day::endWaits();
}

} // namespace rangerepaint
