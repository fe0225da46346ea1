// A section lying wholly below the view's lower edge, through the program's windows: 自動計算
// says why it recognises no layer and what to do, and once the view is moved onto the section it
// recognises the layers there and opens its conditions.
#include "dayroads.h"
#include "sectionlines.h"

#include "autodesign/flow.h"
#include "conditions/ui/autocal.h"
#include "links/trelinlink.h"
#include "links/ui/dlgxml.h"
#include "model/design.h"
#include "platform/widgets/numberbox.h"
#include "section/strata.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/displayrangedialog.h"
#include "strata/layerpolygons.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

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

namespace {

// The soil of the design's layers at p, as the picture closes them at `edge`; -1 outside.
int belowEdgeSoilAt(const Design& d, double edge, const ZahyouPoint& p)
{
    DrawViewRecord view = kWorldView;
    view.Ymin = edge;
    auto buf = std::make_unique<links::TrelBuffers>();
    strata::ViewLayers shown;
    strata::MakeTisouPolygon(d, view, *buf, &shown);
    for (const strata::LayerPiece& piece : shown.Pieces)
        if (piece.Layer >= 0 && sectionlines::insideRing(piece.Outline, p.X, p.Y))
            return d.TisouTishitu[static_cast<size_t>(piece.Layer)];
    return -1;
}

} // namespace

// The sample typed 100 m higher with a bench and a block line, recognised at 190 by 「地層認識」,
// a bedrock line (0,100)–(170,120) below that edge, the view then moved to 100–330 by 表示範囲:
// データ互換 → 保存 asks first (the ground under the bedrock line holds no layer, and would read
// back as a layer without a soil), 「はい」 closes the file at 190; データ互換 → 読込 of it gives
// back the four layers with their soils, and 自動計算 opens its conditions, not refused.
TEST(BelowEdgeDay, ATerrainFileSavedBelowTheRecognitionsEdgeReadsBackWithEveryLayerSoiled)
{
    ASSERT_TRUE(kBelowEdgeDayFolders);
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("下端"), QStringLiteral("地形ファイル"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    sectionlines::lift(p.d, 100);
    sectionlines::setLine(p.d, 4, {{0, 199}, {35, 199}, {40, 205}, {50, 205}, {51, 191}, {75, 191}});
    sectionlines::setLine(p.d, 5, {{35, 199}, {35, 190}});
    sectionlines::setLine(p.d, 6, {{0, 100}, {170, 120}});
    p.d.DrawRange.Ystart = 190;
    p.d.DrawRange.Yend = 330;

    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    sectionui::coordinate_INPUT* w = s.window;
    s.window->DkFBTisouNinshiki->click();
    QApplication::processEvents();
    ASSERT_TRUE(p.d.Recognised.Inner);
    ASSERT_EQ(p.d.Recognised.Inner->size(), 4u);
    EXPECT_EQ(p.d.Recognised.Bottom, 190);
    // Every layer with a soil (the block divided off took its neighbour's; given here if not).
    w->SSTab1->setCurrentIndex(4);
    QApplication::processEvents();
    for (int row = 1; row <= 4; ++row)
        if (p.d.TisouTishitu[static_cast<size_t>(row - 1)] == 0) {
            w->SpdTisou->setText(3, row, QStringLiteral("砂質土"));
            w->strataCellChanged(3, row);
        }
    std::vector<std::pair<ZahyouPoint, int16_t>> soils;
    for (size_t k = 0; k < 4; ++k) {
        ASSERT_GT(p.d.TisouTishitu[k], 0);
        soils.emplace_back((*p.d.Recognised.Inner)[k], p.d.TisouTishitu[k]);
    }

    auto range = day::onTop<DisplayRangeDialog>(s.window, [&](DisplayRangeDialog* dlg) {
        dlg->yFrom->setValue(100);
        dlg->yTo->setValue(330);
        dlg->okClicked();
    });
    s.window->findChild<QToolButton*>(QStringLiteral("CmdScaleRange"))->click();
    EXPECT_TRUE(range->shown && range->closed());
    ASSERT_EQ(p.d.DrawRange.Ystart, 100);

    const QString terrain = QFileInfo(project).absolutePath() + QStringLiteral("/地形.xml");
    messages.clear();
    messages.queue(msg::vbYes); // close the file at the recognition's edge
    messages.queue(msg::vbNo);  // the file is not opened
    day::exchangeData(w, &linksui::DlgXML::CmdXML_1, terrain);
    ASSERT_TRUE(QFileInfo::exists(terrain)) << "no terrain file was written";
    ASSERT_FALSE(messages.calls().empty());
    const QString asked = messages.calls().front().text;
    EXPECT_TRUE(asked.contains(QStringLiteral("地層線④の下の地盤"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("地層認識の下端（標高 190.000 m）"))) << asked.toStdString();

    messages.clear();
    messages.queue(msg::vbOK); // the section shown is replaced
    day::exchangeData(w, &linksui::DlgXML::CmdXML_0, terrain);
    EXPECT_EQ(p.d.DrawRange.Ystart, 190);
    for (const auto& [at, soil] : soils)
        EXPECT_EQ(belowEdgeSoilAt(p.d, 190, at), soil) << "at (" << at.X << ", " << at.Y << ") read back";

    auto conditions = day::onTop<condui::Auto_Cal>(s.window, [](condui::Auto_Cal* c) {
        c->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    });
    messages.clear();
    s.window->DkFBFlow[2]->click();
    EXPECT_TRUE(conditions->shown && conditions->closed()) << "自動計算 was refused after the read";
    for (const msg::Request& r : messages.calls())
        EXPECT_FALSE(r.text.contains(QStringLiteral("未設定の地質があります"))) << r.text.toStdString();
    day::endWaits();
}
