// A soil stays with its ground through the section screen's own roads, as the engineer takes them
// on the sample: a lens typed into a new stratum line in the screen's sheet (the layer it divides
// off the rock named, with the soil it took), its soil chosen in the 地質 sheet; then, with the
// view moved below the section, the last ground point corrected by 0.5 m and typed back in the
// sheet, and 「地層認識」 pressed on the lines unchanged. After each, every point of the ground
// keeps the soil it was given and every pattern is priced as before.
#include "dayrig.h"
#include "dayroads.h"
#include "keyboard.h"
#include "../results/ui/resultlist_support.h"

#include "bridge/trelin.h"
#include "layout/search.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "model/layernames.h"
#include "platform/messages.h"
#include "platform/widgets/spreadgrid.h"
#include "results/kekkaform.h"
#include "section/ui/coordinate_input.h"
#include "strata/layercarry.h"

#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The soil of the recognition the design holds at every point of a 1 m grid over the sample's
// ground above its view's edge at 90 (the lines closed at the recognition's edge, polygon i
// layer i, in a bracket of their own).
std::vector<int16_t> layerRoadsSoilMap(const Design& d)
{
    std::vector<int16_t> out;
    const auto lib = links::TrelInLibrary::sharedQuietly();
    EXPECT_TRUE(lib);
    if (!lib)
        return out;
    links::TrelInSession session(*lib);
    resultlisttest::closeSectionLines(*lib, d, d.Recognised.Bottom);
    for (double x = 0.37; x < 70; x += 1.0)
        for (double y = 90.41; y < 120; y += 1.0) {
            const int j = lib->FindPolygon(x, y);
            out.push_back(j < 0 ? int16_t(-1) : j < kStratumEntries ? d.TisouTishitu[static_cast<size_t>(j)] : int16_t(0));
        }
    return out;
}

// A copy of the design searched and priced as the result list prices it, pattern by pattern.
std::vector<QByteArray> layerRoadsPriced(Design& program)
{
    Design d = program;
    return resultlisttest::searchAndPrice(d);
}

QStringList layerRoadsSaid(msg::ScriptedMessages& messages)
{
    QStringList out;
    for (const msg::Request& r : messages.calls())
        out << r.text;
    messages.clear();
    return out;
}

} // namespace

TEST(LayerRoads, ALensTypedInTheSheetKeepsEverySoilOnItsGroundThroughACorrectionAndTheRecognition)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(day::copySample(QStringLiteral("地層"), QStringLiteral("レンズ"))));
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    sectionui::coordinate_INPUT* w = s.window;
    ASSERT_TRUE(day::activate(w));
    ASSERT_EQ(std::min(p.d.DrawRange.Ystart, p.d.DrawRange.Yend), 90);
    messages.clear();

    // 地層線 ③ (line 5), empty in the sample: the lens (48,92)–(56,94) in the rock mass.
    ASSERT_EQ(p.d.ZahyouCount[5], 0);
    const QString rockName = p.d.TisouName[2];
    w->SSTab1->setCurrentIndex(1);
    w->CmbTisouNo->setCurrentIndex(2);
    SpreadGrid* sheet = w->vaSpread3[3];
    sheet->setFocus(Qt::MouseFocusReason);
    sheet->setActiveCell(1, 1);
    QApplication::processEvents();
    ASSERT_TRUE(keyboard::type(QStringLiteral("48\t92\n56\t92\n56\t94\n48\t94\n48\t92\n")));
    ASSERT_EQ(p.d.ZahyouCount[5], 5);
    // The screen shows the layers as the typing left them.
    w->SSTab1->setCurrentIndex(4);
    QApplication::processEvents();
    ASSERT_TRUE(p.d.Recognised.Inner);
    ASSERT_EQ(p.d.Recognised.Inner->size(), 4u);
    EXPECT_EQ(p.d.Recognised.Bottom, 90);
    int lens = -1;
    for (size_t i = 0; i < p.d.Recognised.Inner->size(); ++i) {
        const ZahyouPoint& q = (*p.d.Recognised.Inner)[i];
        if (q.X > 48 && q.X < 56 && q.Y > 92 && q.Y < 94)
            lens = static_cast<int>(i);
    }
    ASSERT_GE(lens, 0);
    // The lens divided off the rock took its soil, and the engineer was told; the program names
    // the part divided off, and the rock keeps the name it had.
    EXPECT_EQ(p.d.TisouTishitu[static_cast<size_t>(lens)], 9);
    EXPECT_EQ(p.d.TisouName[static_cast<size_t>(lens)], basZahyou::DefaultLayerName(lens + 1, 9));
    EXPECT_EQ(p.d.TisouName[2], rockName);
    const QStringList divided = layerRoadsSaid(messages);
    ASSERT_FALSE(divided.isEmpty());
    EXPECT_TRUE(divided.back().contains(QStringLiteral("中硬岩"))) << divided.back().toStdString();
    EXPECT_TRUE(divided.back().contains(QStringLiteral("分かれた"))) << divided.back().toStdString();

    // Its soil chosen in the 地質 sheet.
    w->SpdTisou->setText(3, lens + 1, QStringLiteral("砂質土"));
    w->strataCellChanged(3, lens + 1); // as the sheet's choice tells it
    QApplication::processEvents();
    ASSERT_EQ(p.d.TisouTishitu[static_cast<size_t>(lens)], 3);
    // The name the program gave follows the soil chosen (the picture labels 砂質土 ground so).
    EXPECT_EQ(p.d.TisouName[static_cast<size_t>(lens)], basZahyou::DefaultLayerName(lens + 1, 3));
    EXPECT_EQ(w->SpdTisou->text(2, lens + 1), basZahyou::DefaultLayerName(lens + 1, 3));
    const std::vector<int16_t> ground = layerRoadsSoilMap(p.d);
    const std::vector<QByteArray> priced = layerRoadsPriced(p.d);
    ASSERT_FALSE(priced.empty());
    messages.clear();

    // The view moved below the section; the last ground point corrected by 0.5 m, far from every
    // anchor, then typed back.
    // (as the 表示範囲 dialog's OK sets it and fits the view to it)
    p.d.DrawRange.Ystart = -100;
    ASSERT_TRUE(w->hooks.FitView);
    w->hooks.FitView();
    QApplication::processEvents();
    w->SSTab1->setCurrentIndex(0);
    sheet = w->vaSpread3[0];
    const int n = p.d.ZahyouCount[0];
    const double y = p.d.ZahyouXY.at(0, n - 1).Y;
    for (const double typed : {y + 0.5, y}) {
        SCOPED_TRACE(typed);
        sheet->setFocus(Qt::MouseFocusReason);
        sheet->setActiveCell(2, n);
        QApplication::processEvents();
        ASSERT_TRUE(keyboard::type(QString::number(typed) + QStringLiteral("\n")));
        ASSERT_EQ(p.d.ZahyouXY.at(0, n - 1).Y, typed);
        w->SSTab1->setCurrentIndex(4);
        QApplication::processEvents();
        EXPECT_EQ(p.d.Recognised.Bottom, 90) << "recognised at the view of the moment";
        EXPECT_EQ(layerRoadsSoilMap(p.d), ground) << "a soil left its ground";
        for (const QString& said : layerRoadsSaid(messages))
            ADD_FAILURE() << "message: " << said.toStdString();
        w->SSTab1->setCurrentIndex(0);
    }
    EXPECT_EQ(layerRoadsPriced(p.d), priced);

    // 「地層認識」 at the view from -100 (or lower, as the view's frame fits), the lines unchanged: the same layers, each soil where it was.
    w->DkFBTisouNinshiki->click();
    QApplication::processEvents();
    EXPECT_LE(p.d.Recognised.Bottom, -100) << "not recognised at the view's lower edge";
    EXPECT_EQ(layerRoadsSoilMap(p.d), ground) << "a soil left its ground";
    for (const QString& said : layerRoadsSaid(messages))
        ADD_FAILURE() << "message: " << said.toStdString();
    EXPECT_EQ(layerRoadsPriced(p.d), priced);
    day::settle(p);
}

namespace {

// The soil the recognition the design holds gives the point (x, y): -1 outside every layer.
int16_t layerRoadsSoilAt(const Design& d, double x, double y)
{
    const auto lib = links::TrelInLibrary::sharedQuietly();
    EXPECT_TRUE(lib);
    if (!lib)
        return -1;
    links::TrelInSession session(*lib);
    resultlisttest::closeSectionLines(*lib, d, d.Recognised.Bottom);
    const int j = lib->FindPolygon(x, y);
    return j < 0 ? int16_t(-1) : j < kStratumEntries ? d.TisouTishitu[static_cast<size_t>(j)] : int16_t(0);
}

// The view's lower edge moved as the 表示範囲 dialog's OK moves it, and 「地層認識」 pressed.
void layerRoadsRecogniseAt(sectionui::coordinate_INPUT* w, Design& d, double bottom)
{
    d.DrawRange.Ystart = bottom;
    ASSERT_TRUE(w->hooks.FitView);
    w->hooks.FitView();
    QApplication::processEvents();
    w->DkFBTisouNinshiki->click();
    QApplication::processEvents();
}

} // namespace

// The sample as shipped (① 崩積土, ② 軟岩, ③ 中硬岩, recognised at 90): 地層線② corrected in its
// sheet at its two left points, (0,95)→(0,98) and (30,97)→(30,99), as a boring finds the rock
// 2–3 m higher on the left. The rock takes the ground between the two positions and keeps its
// 中硬岩 (its ground is the most of the new rock's), ② keeps its 軟岩 on what is left of it, and
// nothing is said: no two layers became one. Typed back, every soil is where it was and every
// pattern priced as before. Then 「地層認識」 at a view cut high (110, the rock below it) names
// the rock's ground no layer holds, and at 90 again gives it back its 中硬岩 without a word.
TEST(LayerRoads, ABoundaryMovedAndTypedBackAndADetourThroughAHighViewKeepEverySoilOnItsGround)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(day::copySample(QStringLiteral("地層"), QStringLiteral("境界"))));
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    sectionui::coordinate_INPUT* w = s.window;
    ASSERT_TRUE(day::activate(w));
    ASSERT_EQ(std::min(p.d.DrawRange.Ystart, p.d.DrawRange.Yend), 90);
    w->SSTab1->setCurrentIndex(4);
    QApplication::processEvents();
    ASSERT_EQ(p.d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size(), 3u);
    ASSERT_EQ(p.d.TisouTishitu[1], 8);
    ASSERT_EQ(p.d.TisouTishitu[2], 9);
    const std::vector<int16_t> ground = layerRoadsSoilMap(p.d);
    const std::vector<QByteArray> priced = layerRoadsPriced(p.d);
    ASSERT_FALSE(priced.empty());
    EXPECT_EQ(layerRoadsSoilAt(p.d, 17.14, 98.0), 8); // ②'s own inner point
    messages.clear();

    // 地層線② (line 4) in the strata sheet, its two left elevations typed.
    auto typeLeftPoints = [&](double first, double second) {
        w->SSTab1->setCurrentIndex(1);
        w->CmbTisouNo->setCurrentIndex(1);
        SpreadGrid* sheet = w->vaSpread3[3];
        QApplication::processEvents();
        for (const auto& [row, y] : {std::pair{1, first}, std::pair{2, second}}) {
            sheet->setFocus(Qt::MouseFocusReason);
            sheet->setActiveCell(2, row);
            QApplication::processEvents();
            ASSERT_TRUE(keyboard::type(QString::number(y) + QStringLiteral("\n")));
        }
        ASSERT_EQ(p.d.ZahyouXY.at(4, 0), (ZahyouPoint{0, first}));
        ASSERT_EQ(p.d.ZahyouXY.at(4, 1), (ZahyouPoint{30, second}));
        w->SSTab1->setCurrentIndex(4);
        QApplication::processEvents();
    };
    typeLeftPoints(98, 99);
    EXPECT_EQ(p.d.Recognised.Bottom, 90);
    for (const QString& said : layerRoadsSaid(messages))
        ADD_FAILURE() << "message: " << said.toStdString();
    // ②'s old inner point now lies in the rock, which keeps 中硬岩; ② above the new line keeps 軟岩.
    EXPECT_EQ(layerRoadsSoilAt(p.d, 17.14, 98.0), 9);
    EXPECT_EQ(layerRoadsSoilAt(p.d, 50, 92), 9);
    EXPECT_EQ(layerRoadsSoilAt(p.d, 45, 103), 8);

    typeLeftPoints(95, 97);
    for (const QString& said : layerRoadsSaid(messages))
        ADD_FAILURE() << "message: " << said.toStdString();
    EXPECT_EQ(layerRoadsSoilMap(p.d), ground) << "a soil left its ground";
    EXPECT_EQ(layerRoadsPriced(p.d), priced);

    // A detour through a view cut high, and back.
    layerRoadsRecogniseAt(w, p.d, 110);
    EXPECT_GE(p.d.Recognised.Bottom, 110);
    const QStringList high = layerRoadsSaid(messages);
    ASSERT_EQ(high.size(), 1);
    EXPECT_TRUE(high[0].contains(QStringLiteral("中硬岩"))) << high[0].toStdString();
    EXPECT_TRUE(high[0].contains(QStringLiteral("どの地層にも含まれなくなりました"))) << high[0].toStdString();
    layerRoadsRecogniseAt(w, p.d, 90);
    EXPECT_EQ(p.d.Recognised.Bottom, 90);
    for (const QString& said : layerRoadsSaid(messages))
        ADD_FAILURE() << "message: " << said.toStdString();
    EXPECT_EQ(p.d.TisouTishitu[2], 9);
    EXPECT_EQ(layerRoadsSoilMap(p.d), ground) << "a soil left its ground";
    EXPECT_EQ(layerRoadsPriced(p.d), priced);
    day::settle(p);
}

// The sample names its layers by their soils (「崩積土」, 「中硬岩」). A soil chosen in the 地質
// sheet renames such a layer after it (a 硬岩 layer is not left named 「中硬岩」), also across a
// 「地層認識」; the soil chosen back gives back the name and the colour the layer had with it.
TEST(LayerRoads, TheSamplesLayersNamedByTheirSoilsFollowTheSoilChosenAndGetBackTheirOwn)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(day::copySample(QStringLiteral("地層"), QStringLiteral("名称"))));
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    sectionui::coordinate_INPUT* w = s.window;
    w->SSTab1->setCurrentIndex(4);
    QApplication::processEvents();
    const auto rowNamed = [&p](const QString& name) {
        for (int k = 0; k < kStratumEntries; ++k)
            if (p.d.TisouName[static_cast<size_t>(k)] == name)
                return k + 1;
        return -1;
    };
    const auto choose = [w](int row, const QString& soil) {
        w->SpdTisou->setText(3, row, soil);
        w->strataCellChanged(3, row); // as the sheet's choice tells it
        QApplication::processEvents();
    };
    const struct {
        const char* name;
        const char* other;
    } kLayers[] = {{"中硬岩", "硬岩"}, {"崩積土", "砂質土"}};
    for (const auto& c : kLayers) {
        const QString name = QString::fromUtf8(c.name), other = QString::fromUtf8(c.other);
        SCOPED_TRACE(c.name);
        const int row = rowNamed(name);
        ASSERT_GT(row, 0) << "the sample has no layer 「" << c.name << "」";
        const auto i = static_cast<size_t>(row - 1);
        ASSERT_EQ(basZahyou::GetTisituName(p.d.TisouTishitu[i]), name);
        const int32_t colour = p.d.TisouColor[i];

        choose(row, other);
        EXPECT_EQ(p.d.TisouName[i], other);
        EXPECT_EQ(w->SpdTisou->text(2, row), other);
        EXPECT_EQ(w->SpdTisou->backColor(4, row).value_or(-1), p.d.TisouColor[i]);
        w->DkFBTisouNinshiki->click();
        QApplication::processEvents();
        EXPECT_EQ(p.d.TisouName[i], other) << "the recognition renamed the layer";

        choose(row, QStringLiteral("未設定"));
        EXPECT_EQ(p.d.TisouName[i], QString());
        choose(row, name);
        EXPECT_EQ(p.d.TisouName[i], name);
        EXPECT_EQ(w->SpdTisou->text(2, row), name);
        EXPECT_EQ(p.d.TisouColor[i], colour) << "the soil chosen back did not give back its colour";
        EXPECT_EQ(w->SpdTisou->backColor(4, row).value_or(-1), colour);
    }
    // A name the engineer typed stays.
    const int row = rowNamed(QStringLiteral("中硬岩"));
    w->SpdTisou->setText(2, row, QStringLiteral("岩盤"));
    w->strataCellChanged(2, row);
    choose(row, QStringLiteral("硬岩"));
    EXPECT_EQ(p.d.TisouName[static_cast<size_t>(row - 1)], QStringLiteral("岩盤"));
}

// The sample as shipped, the first act through the screen: 地層線② corrected in its sheet
// at its two left points, ② set to 砂質土 in the 地質 sheet, the points typed back: ② keeps
// 砂質土 (the engineer's last word, over the 軟岩 it had before), the rock its 中硬岩, and nothing is
// said (no layer became one with itself). Then 「地層認識」 at a view cut high (the rock cut off),
// the project saved and opened into a design of its own and recognised at 90: the rock's 中硬岩
// comes back, told nothing.
TEST(LayerRoads, ASoilChosenBetweenACorrectionAndItsPuttingBackHoldsAndACutOffRockComesBackAfterASave)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(day::copySample(QStringLiteral("地層"), QStringLiteral("最後の指定"))));
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    sectionui::coordinate_INPUT* w = s.window;
    ASSERT_TRUE(day::activate(w));
    w->SSTab1->setCurrentIndex(4);
    QApplication::processEvents();
    ASSERT_EQ(p.d.TisouTishitu[1], 8);
    ASSERT_EQ(p.d.TisouTishitu[2], 9);
    messages.clear();
    auto typeLeftPoints = [&](double first, double second) {
        w->SSTab1->setCurrentIndex(1);
        w->CmbTisouNo->setCurrentIndex(1);
        SpreadGrid* sheet = w->vaSpread3[3];
        QApplication::processEvents();
        for (const auto& [row, y] : {std::pair{1, first}, std::pair{2, second}}) {
            sheet->setFocus(Qt::MouseFocusReason);
            sheet->setActiveCell(2, row);
            QApplication::processEvents();
            ASSERT_TRUE(keyboard::type(QString::number(y) + QStringLiteral("\n")));
        }
        w->SSTab1->setCurrentIndex(4);
        QApplication::processEvents();
    };
    typeLeftPoints(98, 99);
    ASSERT_EQ(layerRoadsSoilAt(p.d, 45, 103), 8);
    ASSERT_EQ(p.d.TisouTishitu[1], 8);
    w->SpdTisou->setText(3, 2, QStringLiteral("砂質土"));
    w->strataCellChanged(3, 2); // as the sheet's choice tells it
    QApplication::processEvents();
    ASSERT_EQ(p.d.TisouTishitu[1], 3);
    typeLeftPoints(95, 97);
    for (const QString& said : layerRoadsSaid(messages))
        ADD_FAILURE() << "message: " << said.toStdString();
    EXPECT_EQ(layerRoadsSoilAt(p.d, 45, 103), 3);
    EXPECT_EQ(layerRoadsSoilAt(p.d, 17.14, 98.0), 3);
    EXPECT_EQ(layerRoadsSoilAt(p.d, 50, 92), 9);

    layerRoadsRecogniseAt(w, p.d, 110);
    const QStringList high = layerRoadsSaid(messages);
    ASSERT_EQ(high.size(), 1);
    EXPECT_TRUE(high[0].contains(QStringLiteral("どの地層にも含まれなくなりました"))) << high[0].toStdString();
    const QString path = day::Folders::instance().root() + QStringLiteral("/cut-high.tw16");
    Design saved = p.d;
    ASSERT_EQ(p.files.SaveDesign(saved, path), 0);
    Design opened = p.d;
    int16_t old = 0;
    ASSERT_EQ(p.files.LoadDesign(opened, path, old), -1);
    const strata::LayerCarry back = strata::RecogniseLayers(opened, 90);
    EXPECT_TRUE(back.Message.isEmpty()) << back.Message.toStdString();
    EXPECT_EQ(layerRoadsSoilAt(opened, 50, 92), 9);
    EXPECT_EQ(layerRoadsSoilAt(opened, 45, 103), 3);
    day::settle(p);
}
