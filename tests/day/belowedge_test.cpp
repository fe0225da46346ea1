// A section lying wholly below the view's lower edge, through the program's windows: 自動計算
// says why it recognises no layer and what to do, and once the view is moved onto the section it
// recognises the layers there and opens its conditions.
#include "dayroads.h"

#include "autodesign/flow.h"
#include "conditions/ui/autocal.h"
#include "model/design.h"
#include "section/strata.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/displayrangedialog.h"
#include "platform/widgets/numberbox.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const bool kBelowEdgeDayFolders = (day::Folders::instance(), true);

int belowEdgeDaySaid(const msg::ScriptedMessages& messages, const QString& text)
{
    int n = 0;
    for (const msg::Request& r : messages.calls())
        n += r.text == text ? 1 : 0;
    return n;
}

} // namespace

TEST(BelowEdgeDay, ASectionBelowTheViewIsToldAndRecognisedOnceTheViewIsMovedOntoIt)
{
    ASSERT_TRUE(kBelowEdgeDayFolders);
    msg::ScriptedMessages messages;
    const QString project = day::copySample(QStringLiteral("下端"), QStringLiteral("表示範囲の下"));
    day::Program p;
    ASSERT_TRUE(p.start());
    shellui::frmMainMenu* main = p.main();
    auto opened = day::answerFileDialog(main, project);
    main->mnuFileX[1]->trigger();
    ASSERT_TRUE(opened->shown && opened->closed());

    // The sample moved 200 m down under its view, as the engineer typed it there.
    for (int line = 0; line < ZahyouTable::kLines; ++line)
        for (int i = 0; i < p.d.ZahyouCount[static_cast<size_t>(line)]; ++i)
            p.d.ZahyouXY.at(line, i).Y -= 200;
    const double viewFrom = p.d.DrawRange.Ystart, viewTo = p.d.DrawRange.Yend;

    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.flow, nullptr);

    // 自動計算: no layer, the reason and what to do; the conditions stay closed.
    const QString word = section::NoLayersMessage(p.d);
    EXPECT_TRUE(word.contains(QStringLiteral("表示範囲の下端"))) << word.toStdString();
    auto refused = day::onTop<condui::Auto_Cal>(s.window, [](condui::Auto_Cal* c) {
        ADD_FAILURE() << "the conditions opened on a section without layers";
        c->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    }, 2);
    messages.clear();
    s.window->DkFBFlow[2]->click();
    QApplication::processEvents();
    refused->abandoned = true;
    EXPECT_FALSE(refused->shown);
    EXPECT_EQ(belowEdgeDaySaid(messages, word), 1) << "自動計算 ended without a word";
    EXPECT_EQ(p.d.TisouCount, 0);

    // 表示範囲 moved onto the section; 自動計算 recognises its layers there and opens the
    // conditions (cancelled here).
    auto range = day::onTop<DisplayRangeDialog>(s.window, [&](DisplayRangeDialog* dlg) {
        dlg->yFrom->setValue(viewFrom - 200);
        dlg->yTo->setValue(viewTo - 200);
        dlg->okClicked();
    });
    s.window->findChild<QToolButton*>(QStringLiteral("CmdScaleRange"))->click();
    EXPECT_TRUE(range->shown && range->closed());
    EXPECT_EQ(p.d.DrawRange.Ystart, viewFrom - 200);

    auto conditions = day::onTop<condui::Auto_Cal>(s.window, [](condui::Auto_Cal* c) {
        c->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    });
    messages.clear();
    s.window->DkFBFlow[2]->click();
    EXPECT_TRUE(conditions->shown && conditions->closed());
    EXPECT_EQ(belowEdgeDaySaid(messages, word), 0);
    EXPECT_GE(p.d.TisouCount, 3);
    EXPECT_EQ(p.d.Recognised.Bottom, viewFrom - 200);
    day::endWaits();
}
