// The engineer's acts on a layer's boundaries, views and saves, through the section screen as the
// program stacks it, on sections typed onto the sample's ground: the sample itself, a 1 m band
// under 地層線① and a 0.4 m band in the rock, a lens in the rock, a bench with a block under it,
// a step, a valley dipping below the view's edge, a line crossing the edge, and the sample moved
// across x = 0. Each layer is known by a point worked out by hand to lie in it whatever the act,
// and the soil the engineer chose for it in the 地質 sheet; after every act each point lies in
// that soil, the engineer is told nothing, and the patterns are priced as the same section given
// those soils directly (typed back: as before the act).
#include "dayrig.h"
#include "dayroads.h"
#include "keyboard.h"
#include "../results/ui/resultlist_support.h"
#include "sectionlines.h"

#include "strata/layercarry.h"
#include "strata/recordlayers.h"
#include "strata/stratabottom.h"
#include "model/commands.h"
#include "model/design.h"
#include "model/layernames.h"
#include "platform/messages.h"
#include "platform/widgets/spreadgrid.h"
#include "section/ui/coordinate_input.h"
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A layer as the engineer knows it: a point in it whatever the acts do, and the soil chosen.
struct ActsLayer {
    ZahyouPoint At;
    int16_t Soil = 0;
};

// A change of the edited line, and its name.
struct ActsChange {
    const char* Name;
    std::function<std::vector<ZahyouPoint>(std::vector<ZahyouPoint>)> Apply;
};

std::function<std::vector<ZahyouPoint>(std::vector<ZahyouPoint>)> actsShift(double dx, double dy,
                                                                           std::vector<int> only = {})
{
    return [=](std::vector<ZahyouPoint> pts) {
        for (size_t i = 0; i < pts.size(); ++i)
            if (only.empty() || std::find(only.begin(), only.end(), static_cast<int>(i)) != only.end()) {
                // To the millimetre, as the sheet keeps what is typed.
                pts[i].X = std::round((pts[i].X + dx) * 1000) / 1000;
                pts[i].Y = std::round((pts[i].Y + dy) * 1000) / 1000;
            }
        return pts;
    };
}

struct ActsSection {
    const char* Name;
    std::vector<std::pair<int, std::vector<ZahyouPoint>>> Lines; // typed over the sample's strata lines
    std::vector<ActsLayer> Layers;
    int Edited = 4;                   // the slot of the line the changes edit
    std::vector<ActsChange> Changes;  // each typed, then typed back
    double MoveX = 0;                 // every line of the sample moved along X first
};

// The sample's strata lines: 地層線① (0,99) (20,100) (40,106) (75,117); 地層線② (0,95) (30,97)
// (60,104) (75,108); its ground from (0,100) to (70,120). ② at x 20 lies at 96.33, at 40 at
// 99.33.
const std::vector<ActsSection>& actsSections()
{
    static const std::vector<ActsSection> s = {
        {"the sample",
         {},
         {{{20, 103}, 4}, {{20, 99}, 8}, {{20, 91}, 9}},
         4,
         {{"② corrected 3 m and 2 m up at its left points", actsShift(0, 0, {}) /* replaced below */},
          {"② thickened ×1.5 (1.5 m down)", actsShift(0, -1.5)},
          {"② thickened ×2 (3 m down)", actsShift(0, -3)},
          {"② thinned (1.5 m up)", actsShift(0, 1.5, {0, 1})},
          {"② reshaped at its third point (4 m down)", actsShift(0, -4, {2})}}},
        {"a 1 m band under ①",
         {{5, {{0, 98}, {20, 99}, {40, 105}, {75, 116}}}},
         {{{20, 101}, 4}, {{20, 99.5}, 3}, {{40, 102}, 8}, {{20, 91}, 9}},
         5,
         {{"its lower line 2 m lower (3 m thick)", actsShift(0, -2)},
          {"its lower line 0.5 m lower (×1.5)", actsShift(0, -0.5)},
          {"its lower line 0.5 m higher (thinned)", actsShift(0, 0.5)},
          {"its lower line reshaped at one point (2 m down)", actsShift(0, -2, {1})}}},
        {"a 0.4 m band in the rock under ②",
         {{5, {{0, 94.6}, {30, 96.6}, {60, 103.6}, {75, 107.6}}}},
         {{{20, 103}, 4}, {{20, 99}, 8}, {{20, 96.25}, 7}, {{20, 91}, 9}},
         5,
         {{"thickened ×10 (3.6 m lower)", actsShift(0, -3.6)},
          {"thickened ×1.5", actsShift(0, -0.2)},
          {"thickened ×3", actsShift(0, -0.8)},
          {"thinned to half", actsShift(0, 0.2)},
          {"reshaped at its third point (3 m down)", actsShift(0, -3, {2})}}},
        {"a lens in the rock",
         {{5, {{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}}}},
         {{{20, 103}, 4}, {{20, 99}, 8}, {{20, 91}, 9}, {{50, 93.5}, 6}},
         5,
         {{"thickened from 16 to 33.6 m²", actsShift(0, 2.2, {2, 3})},
          {"moved 3 m left and 1 m up", actsShift(-3, 1)}}},
        {"the bench with a block under it",
         {{4, {{0, 99}, {35, 99}, {40, 105}, {55, 105}, {56, 91}, {75, 91}}}, {5, {{35, 99}, {35, 90}}}},
         {{{20, 103}, 4}, {{60, 98}, 8}, {{20, 93}, 3}, {{45, 95}, 9}},
         5,
         {{"the block line moved to x 30", actsShift(-5, 0)}}},
        {"a step",
         {{4, {{0, 95}, {35, 95}, {35, 100}, {75, 100}}}},
         {{{20, 103}, 4}, {{20, 98.5}, 8}, {{50, 92}, 9}, {{20, 91}, 9}},
         4,
         {{"the step 1 m lower", actsShift(0, -1)}, {"its upper tread 2 m higher", actsShift(0, 2, {0, 1})}}},
        {"a valley dipping below the edge",
         {{4, {{0, 95}, {30, 97}, {40, 85}, {50, 100}, {60, 104}, {75, 108}}}},
         {{{20, 103}, 4}, {{20, 98}, 8}, {{20, 91}, 9}, {{55, 95}, 10}},
         4,
         {{"the valley's floor 3 m higher", actsShift(0, 3, {2})}}},
        {"a line crossing the edge",
         {{5, {{45, 100.5}, {45, 85}}}},
         {{{20, 103}, 4}, {{20, 99}, 8}, {{40, 92}, 9}, {{50, 92}, 10}},
         5,
         {{"the crossing line's lower end moved 5 m right", actsShift(5, 0, {1})}}},
        {"the sample across x = 0",
         {},
         {{{-10, 103}, 4}, {{-10, 99}, 8}, {{-10, 91}, 9}},
         4,
         {{"② thickened ×2 (3 m down)", actsShift(0, -3)}},
         -30},
    };
    return s;
}

// The correction of the sample's ②: (0,95)→(0,98), (30,97)→(30,99).
std::vector<ZahyouPoint> actsCorrected(std::vector<ZahyouPoint> pts)
{
    pts[0].Y = 98;
    pts[1].Y = 99;
    return pts;
}

// The soil the recognition the design holds gives the point: -1 outside every layer.
int16_t actsSoilAt(const Design& d, const ZahyouPoint& p)
{
    const auto ground = strata::LayerGroundsOf(d, d.Recognised);
    for (size_t i = 0; i < ground.size(); ++i)
        if (ground[i].Holds(p))
            return i < static_cast<size_t>(kStratumEntries) ? d.TisouTishitu[i] : int16_t(-1);
    return -1;
}

int actsLayerAt(const Design& d, const ZahyouPoint& p)
{
    const auto ground = strata::LayerGroundsOf(d, d.Recognised);
    for (size_t i = 0; i < ground.size(); ++i)
        if (ground[i].Holds(p))
            return static_cast<int>(i);
    return -1;
}

// The design searched and priced as the result list prices it.
std::vector<QByteArray> actsPriced(Design& program)
{
    Design d = program;
    return resultlisttest::searchAndPrice(d);
}

// The same lines recognised afresh at the same edge, each layer given its soil directly (found
// by its point): the prices the engineer's soils must give.
std::vector<QByteArray> actsPricedByHand(Design& program, const std::vector<ActsLayer>& layers)
{
    Design d = program;
    d.Recognised = {};
    d.TisouTishitu.fill(0);
    (void)strata::RecogniseLayers(d, program.Recognised.Bottom);
    for (const ActsLayer& l : layers) {
        const int i = actsLayerAt(d, l.At);
        EXPECT_GE(i, 0) << "no layer at " << l.At.X << "," << l.At.Y;
        if (i >= 0)
            d.TisouTishitu[static_cast<size_t>(i)] = l.Soil;
    }
    return resultlisttest::searchAndPrice(d);
}

// The section screen on a copy of the sample.
class ActsScreen {
public:
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    sectionui::coordinate_INPUT* w = nullptr;
    QString path;

    bool open(const QString& walk, const QString& project = {})
    {
        path = project.isEmpty() ? day::copySample(QStringLiteral("地層の行い"), walk) : project;
        if (!p.start(QStringLiteral("\"%1\"").arg(path)))
            return false;
        day::Screen s = day::openSectionScreen(p);
        w = s.window;
        return w && day::activate(w);
    }

    // The 地質 tab shown: the layers as the lines now are.
    void showStrata()
    {
        w->SSTab1->setCurrentIndex(4);
        QApplication::processEvents();
    }

    // Line `slot` typed in its sheet as `pts` (as many points as it has, or the first points of
    // an empty line), then the 地質 tab shown.
    void typeLine(int slot, const std::vector<ZahyouPoint>& pts)
    {
        SpreadGrid* sheet = nullptr;
        if (slot == 0) {
            w->SSTab1->setCurrentIndex(0);
            sheet = w->vaSpread3[0];
        } else {
            w->SSTab1->setCurrentIndex(1);
            w->CmbTisouNo->setCurrentIndex(slot - 3);
            sheet = w->vaSpread3[3];
        }
        QApplication::processEvents();
        const std::vector<ZahyouPoint> was = sectionlines::line(p.d, slot);
        for (size_t i = 0; i < pts.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            for (const int col : {1, 2}) {
                const double v = col == 1 ? pts[i].X : pts[i].Y;
                if (i < was.size() && (col == 1 ? was[i].X : was[i].Y) == v)
                    continue;
                sheet->setFocus(Qt::MouseFocusReason);
                sheet->setActiveCell(col, row);
                QApplication::processEvents();
                ASSERT_TRUE(keyboard::type(QString::number(v) + QStringLiteral("\n")));
            }
        }
        ASSERT_EQ(sectionlines::line(p.d, slot), pts) << "the sheet did not take line " << slot;
        showStrata();
    }

    // Every point of line `slot` deleted in its sheet (削除, answered はい).
    void deleteLine(int slot)
    {
        w->SSTab1->setCurrentIndex(1);
        w->CmbTisouNo->setCurrentIndex(slot - 3);
        SpreadGrid* sheet = w->vaSpread3[3];
        QApplication::processEvents();
        sheet->setSelection(1, 1, 2, p.d.ZahyouCount[static_cast<size_t>(slot)]);
        messages.queue(msg::vbYes);
        w->deleteClicked(false);
        QApplication::processEvents();
        ASSERT_EQ(p.d.ZahyouCount[static_cast<size_t>(slot)], 0);
        showStrata();
    }

    // The soil chosen in the 地質 sheet for the layer holding `at`.
    void chooseSoil(const ZahyouPoint& at, int16_t soil)
    {
        showStrata();
        const int i = actsLayerAt(p.d, at);
        ASSERT_GE(i, 0) << "no layer at " << at.X << "," << at.Y;
        w->SpdTisou->setText(3, i + 1, basZahyou::GetTisituName(soil));
        w->strataCellChanged(3, i + 1); // as the sheet's choice tells it
        QApplication::processEvents();
        ASSERT_EQ(p.d.TisouTishitu[static_cast<size_t>(i)], soil);
    }

    // The view's lower edge moved as the 表示範囲 dialog's OK moves it, and 「地層認識」 pressed.
    void recogniseAt(double bottom)
    {
        p.d.DrawRange.Ystart = bottom;
        ASSERT_TRUE(w->hooks.FitView);
        w->hooks.FitView();
        QApplication::processEvents();
        w->DkFBTisouNinshiki->click();
        QApplication::processEvents();
    }

    // What the recognitions told since the last call (the carry's messages only).
    QStringList told()
    {
        QStringList out;
        for (const msg::Request& r : messages.calls())
            if (r.text.contains(QStringLiteral("地層を認識し直し")))
                out << r.text;
        messages.clear();
        return out;
    }

    // Each layer's point in the soil chosen for it.
    void expectSoils(const std::vector<ActsLayer>& layers, const std::string& after)
    {
        for (const ActsLayer& l : layers)
            EXPECT_EQ(actsSoilAt(p.d, l.At), l.Soil) << after << ": the soil at " << l.At.X << "," << l.At.Y;
    }

    // The section's lines typed over the sample's (every line moved along X first), recognised at
    // the sample's view, each layer given its soil in the 地質 sheet.
    void typeSection(const ActsSection& s)
    {
        if (s.MoveX != 0) {
            for (int l = 0; l < ZahyouTable::kLines; ++l)
                for (int i = 0; i < p.d.ZahyouCount[static_cast<size_t>(l)]; ++i)
                    p.d.ZahyouXY.at(l, i).X += s.MoveX;
            p.d.DrawRange.Xstart += s.MoveX;
            p.d.DrawRange.Xend += s.MoveX;
        }
        for (const auto& [slot, pts] : s.Lines)
            sectionlines::setLine(p.d, slot, pts);
        recogniseAt(90);
        for (const ActsLayer& l : s.Layers)
            chooseSoil(l.At, l.Soil);
        messages.clear();
    }
};

std::string actsJoined(const QStringList& said) { return said.join(QLatin1Char('\n')).toStdString(); }

// The project file fixture `file` put in place of the day's copy of the sample at `path`, writable
// as the engineer's own file is.
bool putFixtureAt(const QString& file, const QString& path)
{
    QFile::remove(path);
    return QFile::copy(QStringLiteral(TELVOR_FIXTURE_DIR "/projectfile/") + file, path)
           && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

// Every change of a boundary typed in its sheet and typed back, on every section: each layer
// keeps the soil chosen for it, nothing is told, and the prices are those of the same section
// given those soils directly; typed back, those of before.
TEST(LayerActs, EveryBoundaryChangedAndTypedBackKeepsEachLayerItsSoilAndItsPrice)
{
    for (const ActsSection& s : actsSections()) {
        SCOPED_TRACE(s.Name);
        ActsScreen r;
        ASSERT_TRUE(r.open(QString::fromUtf8(s.Name)));
        ASSERT_NO_FATAL_FAILURE(r.typeSection(s));
        r.expectSoils(s.Layers, "typed");
        const std::vector<QByteArray> before = actsPriced(r.p.d);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before, actsPricedByHand(r.p.d, s.Layers)) << "the section as typed is priced otherwise than by hand";
        const std::vector<ZahyouPoint> typed = sectionlines::line(r.p.d, s.Edited);
        for (const ActsChange& c : s.Changes) {
            SCOPED_TRACE(c.Name);
            const std::vector<ZahyouPoint> changed = std::string(c.Name).starts_with("② corrected")
                                                         ? actsCorrected(typed)
                                                         : c.Apply(typed);
            ASSERT_NO_FATAL_FAILURE(r.typeLine(s.Edited, changed));
            EXPECT_TRUE(r.told().isEmpty()) << actsJoined(r.told());
            r.expectSoils(s.Layers, "changed");
            EXPECT_EQ(actsPriced(r.p.d), actsPricedByHand(r.p.d, s.Layers)) << "priced otherwise than by hand";
            ASSERT_NO_FATAL_FAILURE(r.typeLine(s.Edited, typed));
            const QStringList said = r.told();
            EXPECT_TRUE(said.isEmpty()) << actsJoined(said);
            r.expectSoils(s.Layers, "typed back");
            EXPECT_EQ(actsPriced(r.p.d), before) << "typed back, priced otherwise than before";
        }
        day::settle(r.p);
    }
}

namespace {

// The child run: this test program started again as the program's next start on the project
// saved, the section's index and the project handed over in these variables.
constexpr const char* kActsReopenProject = "TELVOR_ACTS_REOPEN";
constexpr const char* kActsReopenSection = "TELVOR_ACTS_SECTION";

// The fresh program on the project saved with the section's first change typed and its layers
// cut off by a high view: recognised at the sample's view again, every layer has its soil and
// nothing is told; the change typed back, the same, priced as the section given its soils.
void actsReopenedChild()
{
    const ActsSection& s = actsSections()[static_cast<size_t>(qEnvironmentVariable(kActsReopenSection).toInt())];
    SCOPED_TRACE(s.Name);
    ActsScreen r;
    ASSERT_TRUE(r.open(QString(), qEnvironmentVariable(kActsReopenProject)));
    r.showStrata();
    r.messages.clear();
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(90));
    const QStringList back = r.told();
    EXPECT_TRUE(back.isEmpty()) << actsJoined(back);
    r.expectSoils(s.Layers, "seen again in a fresh program");
    EXPECT_EQ(actsPriced(r.p.d), actsPricedByHand(r.p.d, s.Layers)) << "priced otherwise than by hand";
    std::vector<ZahyouPoint> typed = sectionlines::line(r.p.d, s.Edited);
    // Typed back: the change was the first of the section's.
    const ActsChange& c = s.Changes.front();
    for (size_t i = 0; i < typed.size(); ++i) {
        // The inverse of a shift: the same shift negated.
        const std::vector<ZahyouPoint> one = c.Apply(std::vector<ZahyouPoint>(typed.size(), ZahyouPoint{0, 0}));
        typed[i].X = std::round((typed[i].X - one[i].X) * 1000) / 1000;
        typed[i].Y = std::round((typed[i].Y - one[i].Y) * 1000) / 1000;
    }
    if (std::string(c.Name).starts_with("② corrected"))
        typed = sectionlines::line(r.p.d, s.Edited), typed[0].Y = 95, typed[1].Y = 97;
    ASSERT_NO_FATAL_FAILURE(r.typeLine(s.Edited, typed));
    const QStringList said = r.told();
    EXPECT_TRUE(said.isEmpty()) << actsJoined(said);
    r.expectSoils(s.Layers, "typed back in a fresh program");
    EXPECT_EQ(actsPriced(r.p.d), actsPricedByHand(r.p.d, s.Layers)) << "typed back, priced otherwise than by hand";
    day::settle(r.p);
}

// This test program started again on `project` as the program's next start: its output when it
// failed.
std::string actsFreshProgram(const QString& project, size_t section)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(day::Folders::kInheritedRoot), day::Folders::instance().root());
    env.insert(QString::fromLatin1(kActsReopenProject), project);
    env.insert(QString::fromLatin1(kActsReopenSection), QString::number(section));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LayerActs.AViewDecidesNoSoilAndWhatItCutsOffComesBackAfterCountsAndAFreshProgram")});
    const bool ended = child.waitForFinished(-1);
    const QString said = QString::fromUtf8(child.readAll());
    if (ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        return {};
    return said.toStdString();
}

} // namespace

// On every section: 「地層認識」 at a lower view (-100) and back at 90 with no line changed
// changes no soil and no price and tells nothing. The section's first change typed; 「地層認識」
// at 110 cuts the layers below it off (told so, and told nothing became one); the ground's last
// point typed 0.5 m up and back ten times (twenty recognitions); 上書き保存. A fresh program
// opens the project, recognises at 90 and types the change back: every layer has its soil.
TEST(LayerActs, AViewDecidesNoSoilAndWhatItCutsOffComesBackAfterCountsAndAFreshProgram)
{
    if (!qEnvironmentVariableIsEmpty(kActsReopenProject)) {
        actsReopenedChild();
        return;
    }
    const std::vector<ActsSection>& sections = actsSections();
    for (size_t k = 0; k < sections.size(); ++k) {
        const ActsSection& s = sections[k];
        SCOPED_TRACE(s.Name);
        ActsScreen r;
        ASSERT_TRUE(r.open(QStringLiteral("view-") + QString::fromUtf8(s.Name)));
        ASSERT_NO_FATAL_FAILURE(r.typeSection(s));
        const std::vector<QByteArray> before = actsPriced(r.p.d);
        ASSERT_FALSE(before.empty());
        for (const double bottom : {-100.0, 90.0}) {
            SCOPED_TRACE(bottom);
            ASSERT_NO_FATAL_FAILURE(r.recogniseAt(bottom));
            EXPECT_LE(r.p.d.Recognised.Bottom, bottom);
            const QStringList said = r.told();
            EXPECT_TRUE(said.isEmpty()) << actsJoined(said);
            r.expectSoils(s.Layers, "recognised at another view");
            EXPECT_EQ(actsPriced(r.p.d), before) << "a view changed a price";
        }
        const ActsChange& c = s.Changes.front();
        const std::vector<ZahyouPoint> typed = sectionlines::line(r.p.d, s.Edited);
        ASSERT_NO_FATAL_FAILURE(r.typeLine(s.Edited, std::string(c.Name).starts_with("② corrected")
                                                         ? actsCorrected(typed) : c.Apply(typed)));
        EXPECT_TRUE(r.told().isEmpty());
        const size_t layers = r.p.d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size();
        ASSERT_NO_FATAL_FAILURE(r.recogniseAt(110));
        EXPECT_LT(r.p.d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size(), layers);
        const QStringList cut = r.told();
        ASSERT_EQ(cut.size(), 1);
        EXPECT_TRUE(cut[0].contains(QStringLiteral("どの地層にも含まれなくなりました"))) << cut[0].toStdString();
        EXPECT_FALSE(cut[0].contains(QStringLiteral("一つの地層"))) << cut[0].toStdString();
        std::vector<ZahyouPoint> ground = sectionlines::line(r.p.d, 0);
        for (int n = 0; n < 20; ++n) {
            ground.back().Y += n % 2 == 0 ? 0.5 : -0.5;
            ASSERT_NO_FATAL_FAILURE(r.typeLine(0, ground));
            const QStringList said = r.told();
            ASSERT_TRUE(said.isEmpty()) << n << ": " << actsJoined(said);
        }
        r.w->CmdClose->click();
        day::settle(r.p);
        r.p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(r.p);
        ASSERT_NE(testsupport::readFile(r.path), testsupport::readFile(QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")))
            << "上書き保存 wrote nothing";
        const std::string failed = actsFreshProgram(r.path, k);
        EXPECT_TRUE(failed.empty()) << "the fresh program:\n" << failed;
    }
}

// On the sample: a line typed between ① and ② divides the 軟岩 layer (told, with the area of the
// part divided off worked by hand: 203.1 m² above it, 220.0 m² below), the part above given
// 砂質土; the line deleted, the two became one (told, the 地質 sheet showing the one layer); typed
// again into the same slot it is a new line: the part above takes 軟岩 again, not the 砂質土 of
// the line deleted; the slot then given a lens in the rock: no old soil comes back either.
TEST(LayerActs, ALineAddedDeletedAndTypedAgainIsToldTrulyAndBringsBackNoOldSoil)
{
    ActsScreen r;
    ASSERT_TRUE(r.open(QStringLiteral("line")));
    r.showStrata();
    r.messages.clear();
    const std::vector<ZahyouPoint> line{{0, 97}, {30, 100}, {60, 108}, {75, 112}};
    const auto sheetShows = [&r](const std::vector<ActsLayer>& layers) {
        for (const ActsLayer& l : layers) {
            const int i = actsLayerAt(r.p.d, l.At);
            ASSERT_GE(i, 0);
            EXPECT_EQ(r.w->SpdTisou->text(3, i + 1), basZahyou::GetTisituName(l.Soil)) << "row " << i + 1;
        }
    };
    ASSERT_NO_FATAL_FAILURE(r.typeLine(5, line));
    QStringList said = r.told();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("・②層（203.1 m²）は以前の②層（軟岩）の地盤から分かれた地層のため")))
        << said[0].toStdString();
    EXPECT_FALSE(said[0].contains(QStringLiteral("一つの地層"))) << said[0].toStdString();
    r.expectSoils({{{20, 103}, 4}, {{20, 99.5}, 8}, {{20, 97.5}, 8}, {{20, 91}, 9}}, "divided");
    ASSERT_NO_FATAL_FAILURE(sheetShows({{{20, 99.5}, 8}, {{20, 97.5}, 8}}));
    ASSERT_NO_FATAL_FAILURE(r.chooseSoil({20, 99.5}, 3));
    r.messages.clear();

    ASSERT_NO_FATAL_FAILURE(r.deleteLine(5));
    said = r.told();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(
        QStringLiteral("・以前の②層（砂質土）の地盤（203.1 m²）は以前の③層（軟岩）と一つの地層になり、②層の地質は軟岩です。")))
        << said[0].toStdString();
    r.expectSoils({{{20, 103}, 4}, {{20, 99.5}, 8}, {{20, 97.5}, 8}, {{20, 91}, 9}}, "deleted");
    ASSERT_NO_FATAL_FAILURE(sheetShows({{{20, 99.5}, 8}}));

    ASSERT_NO_FATAL_FAILURE(r.typeLine(5, line));
    said = r.told();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("分かれた"))) << said[0].toStdString();
    r.expectSoils({{{20, 103}, 4}, {{20, 99.5}, 8}, {{20, 97.5}, 8}, {{20, 91}, 9}}, "typed again");

    ASSERT_NO_FATAL_FAILURE(r.deleteLine(5));
    r.messages.clear();
    ASSERT_NO_FATAL_FAILURE(r.typeLine(5, {{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}}));
    r.expectSoils({{{20, 103}, 4}, {{20, 99.5}, 8}, {{52, 93}, 9}, {{20, 91}, 9}}, "a lens in the slot");
    day::settle(r.p);
}

// The first act with its prices: the sample's ② corrected 3 m and 2 m up at its left
// points, ② set to 砂質土 in the 地質 sheet, the points typed back: ② is 砂質土 (the engineer's last
// word, not the 軟岩 it had before), nothing is told, and every pattern is priced as the sample
// given ② 砂質土 directly.
TEST(LayerActs, ASoilChosenBetweenACorrectionAndItsPuttingBackIsPricedAsGivenDirectly)
{
    ActsScreen r;
    ASSERT_TRUE(r.open(QStringLiteral("corrected")));
    r.showStrata();
    r.messages.clear();
    const std::vector<ZahyouPoint> typed = sectionlines::line(r.p.d, 4);
    ASSERT_NO_FATAL_FAILURE(r.typeLine(4, actsCorrected(typed)));
    ASSERT_NO_FATAL_FAILURE(r.chooseSoil({45, 103}, 3));
    ASSERT_NO_FATAL_FAILURE(r.typeLine(4, typed));
    const QStringList said = r.told();
    EXPECT_TRUE(said.isEmpty()) << actsJoined(said);
    const std::vector<ActsLayer> layers{{{20, 103}, 4}, {{20, 98}, 3}, {{45, 103}, 3}, {{20, 91}, 9}};
    r.expectSoils(layers, "typed back");
    EXPECT_EQ(actsPriced(r.p.d), actsPricedByHand(r.p.d, layers));
    day::settle(r.p);
}

// What a recognition tells of a new layer is the ground the engineer can see: a line typed from
// ② down across the view's edge at 90 divides the rock; the part left of it (311.3 m² above 90,
// by hand, against 337.1 m² right of it) is told as divided off with its own area. A lens typed
// below the edge is no layer; recognised at -100 it is one, told with its 16.0 m², of the rock's
// soil as it was measured.
TEST(LayerActs, ANewLayerIsToldWithTheAreaOfItsGroundInTheView)
{
    ActsScreen r;
    ASSERT_TRUE(r.open(QStringLiteral("areas")));
    r.showStrata();
    r.messages.clear();
    ASSERT_NO_FATAL_FAILURE(r.typeLine(5, {{45, 100.5}, {45, 60}}));
    QStringList said = r.told();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("（311.3 m²）は以前の③層（中硬岩）の地盤から分かれた地層のため")))
        << said[0].toStdString();
    r.expectSoils({{{40, 92}, 9}, {{50, 92}, 9}}, "divided");

    ASSERT_NO_FATAL_FAILURE(r.typeLine(6, {{20, 85}, {28, 85}, {28, 87}, {20, 87}, {20, 85}}));
    said = r.told();
    EXPECT_TRUE(said.isEmpty()) << actsJoined(said);
    // The sheet's note on the closed line says what becomes of a lens below the edge.
    r.w->SSTab1->setCurrentIndex(1);
    r.w->CmbTisouNo->setCurrentIndex(3);
    QApplication::processEvents();
    const auto* note = r.w->findChild<QLabel*>(QStringLiteral("LblLineNote_3"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QStringLiteral("地層認識の下端より下にある部分は地層にならず"))) << note->text().toStdString();
    EXPECT_FALSE(note->text().contains(QStringLiteral("下端より下にある部分が一つの地層"))) << note->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(-100));
    said = r.told();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("（16.0 m²）は以前の")) && said[0].contains(QStringLiteral("の地盤として測られていたため")))
        << said[0].toStdString();
    r.expectSoils({{{24, 86}, 9}, {{40, 92}, 9}, {{50, 92}, 9}}, "seen below the edge");
    day::settle(r.p);
}

// Pieces of one layer with the same bounding lines and sides: 地層線① lifted above the sample's
// ground between x 11 and 24 cuts the layer above it in two, a thin piece on the left given 砂質土
// and the large one on the right 崩積土. 「地層認識」 at 110 cuts the left piece off (below the view):
// the right piece keeps its 崩積土 (it does not take the left piece's place and soil), and the
// engineer is told only of the ground cut off. Back at 90 every piece has its soil and every
// pattern its price.
TEST(LayerActs, APieceCutOffByAViewGivesNoOtherPieceItsSoil)
{
    ActsScreen r;
    ASSERT_TRUE(r.open(QStringLiteral("pieces")));
    const ActsSection s{"pieces",
                        {{3, {{0, 99}, {10, 99.5}, {15, 104}, {20, 106}, {40, 106}, {75, 117}}}},
                        {{{5, 99.6}, 3}, {{40, 108}, 4}, {{20, 98}, 8}, {{20, 91}, 9}},
                        4,
                        {}};
    ASSERT_NO_FATAL_FAILURE(r.typeSection(s));
    r.expectSoils(s.Layers, "typed");
    const std::vector<QByteArray> before = actsPriced(r.p.d);
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(110));
    const QStringList cut = r.told();
    ASSERT_EQ(cut.size(), 1);
    EXPECT_FALSE(cut[0].contains(QStringLiteral("一つの地層"))) << cut[0].toStdString();
    EXPECT_EQ(actsSoilAt(r.p.d, {40, 112}), 4) << "the piece on the right took the soil of the piece cut off";
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(90));
    const QStringList back = r.told();
    EXPECT_TRUE(back.isEmpty()) << actsJoined(back);
    r.expectSoils(s.Layers, "seen again");
    EXPECT_EQ(actsPriced(r.p.d), before);
    day::settle(r.p);
}

// A name the engineer typed for ② in the 地質 sheet goes with the layer through a correction and
// its putting back, a view cut high and back, and a save and an open.
TEST(LayerActs, ANameTypedGoesWithItsLayerThroughEveryAct)
{
    ActsScreen r;
    ASSERT_TRUE(r.open(QStringLiteral("name")));
    r.showStrata();
    const ZahyouPoint second{20, 98};
    const auto nameAt = [&r](const ZahyouPoint& at) {
        const int i = actsLayerAt(r.p.d, at);
        return i < 0 ? QStringLiteral("(none)") : r.p.d.TisouName[static_cast<size_t>(i)];
    };
    const int row = actsLayerAt(r.p.d, second) + 1;
    ASSERT_GT(row, 0);
    r.w->SpdTisou->setText(2, row, QStringLiteral("風化岩"));
    r.w->strataCellChanged(2, row);
    ASSERT_EQ(nameAt(second), QStringLiteral("風化岩"));
    const std::vector<ZahyouPoint> typed = sectionlines::line(r.p.d, 4);
    ASSERT_NO_FATAL_FAILURE(r.typeLine(4, actsCorrected(typed)));
    EXPECT_EQ(nameAt({45, 103}), QStringLiteral("風化岩"));
    ASSERT_NO_FATAL_FAILURE(r.typeLine(4, typed));
    EXPECT_EQ(nameAt(second), QStringLiteral("風化岩"));
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(110));
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(90));
    EXPECT_EQ(nameAt(second), QStringLiteral("風化岩"));
    r.messages.clear();
    r.w->CmdClose->click();
    day::settle(r.p);
    r.p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
    day::settle(r.p);
    Design opened = r.p.d;
    int16_t old = 0;
    ASSERT_EQ(r.p.files.LoadDesign(opened, r.path, old), -1);
    (void)strata::RecogniseLayers(opened, 90);
    const int i = actsLayerAt(opened, second);
    ASSERT_GE(i, 0);
    EXPECT_EQ(opened.TisouName[static_cast<size_t>(i)], QStringLiteral("風化岩"));
    EXPECT_EQ(opened.TisouTishitu[static_cast<size_t>(i)], 8);
}

// The sample's rock has a colour of its own (not 中硬岩's default). Made 硬岩 in the 地質 sheet,
// cut off by a view at 110 and seen again at 90 (its 硬岩 kept), then 中硬岩 chosen back: the rock
// gets back its own colour and its name, as it does without the detour.
TEST(LayerActs, ASoilChosenBackAfterTheLayerWasCutOffGivesBackItsColour)
{
    ActsScreen r;
    ASSERT_TRUE(r.open(QStringLiteral("colour")));
    r.showStrata();
    const ZahyouPoint rock{20, 91};
    const auto at = [&r](const ZahyouPoint& p) { return static_cast<size_t>(std::max(0, actsLayerAt(r.p.d, p))); };
    const int32_t colour = r.p.d.TisouColor[at(rock)];
    const QString name = r.p.d.TisouName[at(rock)];
    ASSERT_NE(colour, r.p.s.LayerColorDefaults[9]) << "the sample's rock has the default colour";
    ASSERT_NO_FATAL_FAILURE(r.chooseSoil(rock, 10));
    ASSERT_NE(r.p.d.TisouColor[at(rock)], colour);
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(110));
    ASSERT_LT(r.p.d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size(), 3u) << "the view at 110 did not cut the rock off";
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(90));
    ASSERT_EQ(actsSoilAt(r.p.d, rock), 10);
    ASSERT_NO_FATAL_FAILURE(r.chooseSoil(rock, 9));
    EXPECT_EQ(r.p.d.TisouColor[at(rock)], colour) << "the soil chosen back did not give back the rock's colour";
    EXPECT_EQ(r.p.d.TisouName[at(rock)], name);
    EXPECT_EQ(r.w->SpdTisou->backColor(4, static_cast<int>(at(rock)) + 1).value_or(-1), colour);
}

namespace {

// The child run of the test below: the project saved with the two blocks one layer and that layer
// given a soil, handed over in this variable.
constexpr const char* kActsWholeProject = "TELVOR_ACTS_WHOLE";

const ZahyouPoint kActsLeftBlock{20, 93}, kActsRightBlock{45, 95};
const std::vector<ZahyouPoint> kActsBlockLine{{35, 99}, {35, 90}}, kActsBlockLineShort{{35, 97}, {35, 90}};

// The bench's layers with the blocks given `left` and `right`.
std::vector<ActsLayer> actsBenchLayers(int16_t left, int16_t right)
{
    return {{{20, 103}, 4}, {{60, 98}, 8}, {kActsLeftBlock, left}, {kActsRightBlock, right}};
}

// The block line typed back to the bench: each block in its soil, nothing told of 中硬岩 coming
// back, priced as the bench given those soils directly.
void actsPartedAgain(ActsScreen& r, int16_t left, int16_t right, const std::string& after)
{
    ASSERT_NO_FATAL_FAILURE(r.typeLine(5, kActsBlockLine));
    const QStringList said = r.told();
    EXPECT_TRUE(said.isEmpty()) << after << ": " << actsJoined(said);
    const std::vector<ActsLayer> layers = actsBenchLayers(left, right);
    r.expectSoils(layers, after);
    EXPECT_EQ(actsPriced(r.p.d), actsPricedByHand(r.p.d, layers)) << after << ": priced otherwise than by hand";
}

// The fresh program on the project saved: the block line typed back, both blocks 砂礫.
void actsWholeReopenedChild()
{
    ActsScreen r;
    ASSERT_TRUE(r.open(QString(), qEnvironmentVariable(kActsWholeProject)));
    r.showStrata();
    r.messages.clear();
    ASSERT_NO_FATAL_FAILURE(actsPartedAgain(r, 6, 6, "typed back in a fresh program"));
    day::settle(r.p);
}

struct ActsWholeCase {
    const char* Name;
    int16_t Whole;       // the soil set on the one layer (0: none set)
    bool FreshProgram;   // saved and reopened in a fresh program before the line is typed back
    int16_t Left, Right; // the blocks' soils typed back
};

} // namespace

// The bench's block line typed 2 m short of the bench makes the two blocks one layer, of the sand
// (the larger ground, told). The engineer's word for that layer is the word for both blocks when
// the line is typed back, also through a save and a fresh program; with no word set, each block
// takes back its own soil. A word set on the right block after they parted wins over the older
// word of the whole when they become one and part again.
TEST(LayerActs, ASoilSetOnTwoBlocksThatBecameOneHoldsForBothWhenTheyPart)
{
    if (!qEnvironmentVariableIsEmpty(kActsWholeProject)) {
        actsWholeReopenedChild();
        return;
    }
    const ActsWholeCase cases[] = {
        {"no word set on the one layer", 0, false, 3, 9},
        {"砂礫 set on the one layer", 6, false, 6, 6},
        {"砂礫 set on the one layer, saved, a fresh program", 6, true, 6, 6},
    };
    const ActsSection& bench = actsSections()[4];
    ASSERT_EQ(std::string(bench.Name), "the bench with a block under it");
    for (const ActsWholeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ActsScreen r;
        ASSERT_TRUE(r.open(QStringLiteral("whole-") + QString::fromUtf8(c.Name)));
        ASSERT_NO_FATAL_FAILURE(r.typeSection(bench));
        ASSERT_NO_FATAL_FAILURE(r.typeLine(5, kActsBlockLineShort));
        const QStringList merged = r.told();
        ASSERT_EQ(merged.size(), 1);
        EXPECT_TRUE(merged[0].contains(QStringLiteral("一つの地層"))) << merged[0].toStdString();
        ASSERT_EQ(actsLayerAt(r.p.d, kActsLeftBlock), actsLayerAt(r.p.d, kActsRightBlock));
        r.expectSoils(actsBenchLayers(3, 3), "one layer");
        if (c.Whole > 0) {
            ASSERT_NO_FATAL_FAILURE(r.chooseSoil(kActsRightBlock, c.Whole));
        }
        if (!c.FreshProgram) {
            ASSERT_NO_FATAL_FAILURE(actsPartedAgain(r, c.Left, c.Right, "typed back"));
            day::settle(r.p);
            continue;
        }
        r.w->CmdClose->click();
        day::settle(r.p);
        r.p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(r.p);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(day::Folders::kInheritedRoot), day::Folders::instance().root());
        env.insert(QString::fromLatin1(kActsWholeProject), r.path);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=LayerActs.ASoilSetOnTwoBlocksThatBecameOneHoldsForBothWhenTheyPart")});
        ASSERT_TRUE(child.waitForFinished(-1));
        EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            << "the fresh program:\n" << child.readAll().toStdString();
    }

    // The later word: parted with both blocks 砂礫, the right block set to 中硬岩; one layer again
    // (the one layer's 砂礫) and parted: the right block 中硬岩, the left 砂礫.
    ActsScreen r;
    ASSERT_TRUE(r.open(QStringLiteral("whole-later")));
    ASSERT_NO_FATAL_FAILURE(r.typeSection(bench));
    ASSERT_NO_FATAL_FAILURE(r.typeLine(5, kActsBlockLineShort));
    r.messages.clear();
    ASSERT_NO_FATAL_FAILURE(r.chooseSoil(kActsRightBlock, 6));
    ASSERT_NO_FATAL_FAILURE(actsPartedAgain(r, 6, 6, "parted"));
    ASSERT_NO_FATAL_FAILURE(r.chooseSoil(kActsRightBlock, 9));
    r.messages.clear();
    ASSERT_NO_FATAL_FAILURE(r.typeLine(5, kActsBlockLineShort));
    r.expectSoils(actsBenchLayers(6, 6), "one layer again");
    r.messages.clear();
    ASSERT_NO_FATAL_FAILURE(actsPartedAgain(r, 6, 9, "parted again"));
    day::settle(r.p);
}

// Pieces of one layer told apart by their ground: the sample's 地層線② typed as a valley dipping
// below the view's edge with a shallow dip left of it, 地層認識 at 90, the rock left of the valley
// 中硬岩 and right of it 軟岩. 「地層認識」 at 95 (the dip parts the left piece again: told as parted
// from it, of its soil) and back at 90, no line changed; then a second dip typed into ② right of
// the valley (its point (60,104) typed (62,88): a piece appearing on the right) and typed back: every piece keeps its soil, nothing
// is told of two layers becoming one, and every pattern is priced as the same lines given those
// soils directly.
TEST(LayerActs, PiecesOfTheRockKeepTheirSoilsThroughViewsAndADipTypedAndTakenAway)
{
    ActsScreen r;
    ASSERT_TRUE(r.open(QStringLiteral("valley pieces")));
    const ActsSection s{"valley pieces",
                        {{4, {{0, 95}, {5, 95.3}, {10, 93}, {15, 96}, {30, 97}, {40, 85}, {50, 100}, {60, 104}, {75, 108}}}},
                        {{{20, 103}, 4}, {{20, 99}, 8}, {{20, 91}, 9}, {{25, 95.5}, 9}, {{60, 95}, 8}},
                        4,
                        {}};
    ASSERT_NO_FATAL_FAILURE(r.typeSection(s));
    r.expectSoils(s.Layers, "typed");
    const std::vector<QByteArray> before = actsPriced(r.p.d);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before, actsPricedByHand(r.p.d, s.Layers));
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(95));
    r.expectSoils({{{20, 103}, 4}, {{20, 99}, 8}, {{25, 95.5}, 9}, {{60, 98}, 8}}, "at 95");
    const QStringList parted = r.told();
    for (const QString& t : parted)
        EXPECT_FALSE(t.contains(QStringLiteral("未設定")) || t.contains(QStringLiteral("一つの地層"))) << t.toStdString();
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(90));
    QStringList said = r.told();
    EXPECT_TRUE(said.isEmpty()) << actsJoined(said);
    r.expectSoils(s.Layers, "back at 90");
    EXPECT_EQ(actsPriced(r.p.d), before) << "a view changed a price";

    const std::vector<ZahyouPoint> typed = sectionlines::line(r.p.d, 4);
    std::vector<ZahyouPoint> dipped = typed;
    dipped[7] = {62, 88};
    ASSERT_NO_FATAL_FAILURE(r.typeLine(4, dipped));
    said = r.told();
    for (const QString& t : said)
        EXPECT_FALSE(t.contains(QStringLiteral("未設定")) || t.contains(QStringLiteral("一つの地層"))) << t.toStdString();
    const std::vector<ActsLayer> dippedLayers{{{20, 103}, 4}, {{20, 99}, 8}, {{20, 91}, 9}, {{55, 92}, 8}, {{68, 95}, 8}};
    r.expectSoils(dippedLayers, "a second dip typed");
    EXPECT_EQ(actsPriced(r.p.d), actsPricedByHand(r.p.d, dippedLayers)) << "a second dip: priced otherwise than by hand";
    ASSERT_NO_FATAL_FAILURE(r.typeLine(4, typed));
    said = r.told();
    EXPECT_TRUE(said.isEmpty()) << actsJoined(said);
    r.expectSoils(s.Layers, "the dip taken away");
    EXPECT_EQ(actsPriced(r.p.d), before) << "the dip taken away: priced otherwise than before";
    day::settle(r.p);
}

// A layer promised back comes back with its soil whatever was typed in it meanwhile: the sample's
// ② layer given 砂質土, 「地層認識」 at 110 cuts the rock (中硬岩) off, told it comes back; a lens
// typed in the rock then (in the sheet of 地層線③); back at 90 the rock is 中硬岩 and so is the lens
// (parted from it), nothing is told as unset or as measured under the sand, and every pattern is
// priced as the same lines given those soils directly.
TEST(LayerActs, ALayerCutOffComesBackWithItsSoilWhenALensWasTypedInItMeanwhile)
{
    ActsScreen r;
    ASSERT_TRUE(r.open(QStringLiteral("promise")));
    r.showStrata();
    ASSERT_NO_FATAL_FAILURE(r.chooseSoil({20, 99}, 3));
    r.messages.clear();
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(110));
    const QStringList cut = r.told();
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut[0].contains(QStringLiteral("再び地層として認識されると"))) << cut[0].toStdString();
    ASSERT_NO_FATAL_FAILURE(r.typeLine(5, {{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}}));
    r.messages.clear();
    ASSERT_NO_FATAL_FAILURE(r.recogniseAt(90));
    const QStringList back = r.told();
    for (const QString& t : back)
        EXPECT_FALSE(t.contains(QStringLiteral("未設定")) || t.contains(QStringLiteral("として測られていた"))) << t.toStdString();
    const std::vector<ActsLayer> layers{{{20, 103}, 4}, {{20, 99}, 3}, {{20, 91}, 9}, {{52, 93}, 9}};
    r.expectSoils(layers, "seen again");
    EXPECT_EQ(actsPriced(r.p.d), actsPricedByHand(r.p.d, layers)) << "seen again: priced otherwise than by hand";
    day::settle(r.p);
}

// A project of an earlier version (the generator's reach16: no block after its last item, its
// strata table numbered on the lines as typed, where 地層線③'s end stops 0.45 mm short of ② and
// the wedge between them is one layer with the rock under both): opened by the program, the
// engineer is told at once that the layers are now four and which to check; each soil lies on
// the ground the file gave it (the wedge and the rock 軟岩, none unset), as the same lines given
// those soils directly; 上書き保存 and a fresh program's open: nothing told, nothing moved.
TEST(LayerActs, AnEarlierProjectOpensWithEachSoilOnItsGroundAndTellsWhichToCheck)
{
    const QString path = day::copySample(QStringLiteral("以前の版"), QStringLiteral("reach"));
    ASSERT_TRUE(putFixtureAt(QStringLiteral("reach16.tw16"), path));
    const std::vector<ActsLayer> layers{{{20, 29}, 4}, {{20, 20}, 3}, {{30, 14}, 8}, {{30, 5}, 8}};
    const auto soilsOf = [&layers](const Design& d) {
        std::vector<int16_t> out;
        for (const ActsLayer& l : layers)
            out.push_back(actsSoilAt(d, l.At));
        return out;
    };
    std::vector<int16_t> expected;
    for (const ActsLayer& l : layers)
        expected.push_back(l.Soil);
    std::array<int16_t, kStratumEntries> table{};
    {
        msg::ScriptedMessages messages;
        day::DesktopCatcher desktop;
        day::Program p;
        ASSERT_TRUE(p.start(QStringLiteral("\"%1\"").arg(path)));
        QStringList told;
        for (const msg::Request& q : messages.calls())
            if (q.text.contains(QStringLiteral("以前のバージョンで保存されました")))
                told << q.text;
        ASSERT_EQ(told.size(), 1) << "opening told nothing of the layers";
        EXPECT_TRUE(told[0].contains(QStringLiteral("3層から4層"))) << told[0].toStdString();
        const int wedge = actsLayerAt(p.d, {30, 14});
        ASSERT_GE(wedge, 0);
        EXPECT_TRUE(told[0].contains(QStringLiteral("・") + basZahyou::CircledNumber(wedge + 1) + QStringLiteral("層（")))
            << told[0].toStdString();
        EXPECT_EQ(soilsOf(p.d), expected) << "opened";
        table = p.d.TisouTishitu;
        Design direct = p.d;
        direct.Recognised = {};
        direct.TisouTishitu.fill(0);
        (void)strata::RecogniseLayers(direct, p.d.Recognised.Bottom);
        for (const ActsLayer& l : layers)
            if (const int i = actsLayerAt(direct, l.At); i >= 0)
                direct.TisouTishitu[static_cast<size_t>(i)] = l.Soil;
        EXPECT_EQ(direct.TisouTishitu, table) << "not the table of the same lines given those soils directly";
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p);
    }
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program again;
    ASSERT_TRUE(again.start(QStringLiteral("\"%1\"").arg(path)));
    for (const msg::Request& q : messages.calls())
        EXPECT_FALSE(q.text.contains(QStringLiteral("以前のバージョン"))) << q.text.toStdString();
    Design opened = again.d;
    strata::FindLayerPoints(opened); // as the screen finds them
    EXPECT_EQ(soilsOf(opened), expected) << "saved and opened again";
    EXPECT_EQ(again.d.TisouTishitu, table);
    day::settle(again);
}

// The outcrop: 地層線① lifted above the sample's ground between x 11 and 24 parts the layer above
// it in two, the thin piece on the left given 砂質土, the large one on the right 崩積土. A second
// outcrop typed into ① at x 5 parts the thin piece again, a piece appearing left of both: both its
// parts stay 砂質土 (neither takes the right piece's 崩積土 by its place in the order), the right
// piece and the layers under ① keep theirs, nothing is told as unset or as two layers become
// one, and every pattern is priced as the same lines given those soils directly; the outcrop
// taken away (its rows deleted), every price as before.
TEST(LayerActs, ASecondOutcropLeavesEachPieceOfTheLayerAboveItsSoil)
{
    ActsScreen r;
    ASSERT_TRUE(r.open(QStringLiteral("outcrop")));
    const std::vector<ZahyouPoint> one{{0, 99}, {10, 99.5}, {15, 104}, {20, 106}, {40, 106}, {75, 117}};
    const ActsSection s{"outcrop", {{3, one}}, {{{5, 99.6}, 3}, {{40, 108}, 4}, {{20, 98}, 8}, {{20, 91}, 9}}, 3, {}};
    ASSERT_NO_FATAL_FAILURE(r.typeSection(s));
    const std::vector<QByteArray> before = actsPriced(r.p.d);
    ASSERT_FALSE(before.empty());
    // The ground's elevation at x, as typed.
    const std::vector<ZahyouPoint> ground = sectionlines::line(r.p.d, 0);
    const auto groundAt = [&ground](double x) {
        for (size_t i = 0; i + 1 < ground.size(); ++i)
            if (ground[i].X <= x && x <= ground[i + 1].X && ground[i + 1].X > ground[i].X)
                return ground[i].Y + (ground[i + 1].Y - ground[i].Y) * (x - ground[i].X) / (ground[i + 1].X - ground[i].X);
        return ground.front().Y;
    };
    const double top = std::round((groundAt(5) + 1) * 1000) / 1000;
    const std::vector<ZahyouPoint> two{{0, 99}, {4, 99.2}, {5, top}, {6, 99.3}, {10, 99.5}, {15, 104}, {20, 106}, {40, 106}, {75, 117}};
    ASSERT_NO_FATAL_FAILURE(r.typeLine(3, two));
    const QStringList said = r.told();
    for (const QString& t : said)
        EXPECT_FALSE(t.contains(QStringLiteral("未設定")) || t.contains(QStringLiteral("一つの地層"))) << t.toStdString();
    const std::vector<ActsLayer> layers{{{2, 99.6}, 3}, {{8, 99.8}, 3}, {{40, 108}, 4}, {{20, 98}, 8}, {{20, 91}, 9}};
    ASSERT_NE(actsLayerAt(r.p.d, {2, 99.6}), actsLayerAt(r.p.d, {8, 99.8})) << "the second outcrop parted nothing";
    r.expectSoils(layers, "a second outcrop");
    EXPECT_EQ(actsPriced(r.p.d), actsPricedByHand(r.p.d, layers)) << "a second outcrop: priced otherwise than by hand";

    // Taken away: the first six rows typed back, the last three deleted.
    ASSERT_NO_FATAL_FAILURE(r.typeLine(3, {one[0], one[1], one[2], one[3], one[4], one[5], two[6], two[7], two[8]}));
    r.w->SSTab1->setCurrentIndex(1);
    r.w->CmbTisouNo->setCurrentIndex(0);
    QApplication::processEvents();
    r.w->vaSpread3[3]->setSelection(1, 7, 2, 9);
    r.messages.queue(msg::vbYes);
    r.w->deleteClicked(false);
    QApplication::processEvents();
    ASSERT_EQ(sectionlines::line(r.p.d, 3), one);
    r.showStrata();
    r.expectSoils(s.Layers, "taken away");
    EXPECT_EQ(actsPriced(r.p.d), before) << "the outcrop taken away: priced otherwise than before";
    day::settle(r.p);
}

namespace {

// A step of the walk on an earlier project: what the engineer does, then where each layer is.
struct ActsEarlierStep {
    const char* Name;
    std::function<void(ActsScreen&)> Act;
    std::vector<ActsLayer> Layers;
};

struct ActsEarlierCase {
    const char* File; // the generator's project of the version before places were kept
    std::vector<ActsLayer> Opened;
    std::vector<ActsEarlierStep> Steps;
};

} // namespace

// Projects saved by the version before pieces of a layer kept their places (the generator's
// piecesvalley16 and piecesoutcrop16: the sample with a valley in 地層線② saved at 100, the rock
// left of the valley kept as a piece cut off, and with an outcrop of 地層線① saved at 100.5, the
// thin piece left of it kept so): opened through the program nothing is told; 「地層認識」 at lower
// views, and a second outcrop typed while the thin piece is cut off, leave every piece in the soil
// the file gave it — the valley's middle piece is never the sand's soil above it, the part a second
// outcrop parts off never unset — nothing is told as unset, and every pattern is priced as the
// same lines given those soils directly.
TEST(LayerActs, AnEarlierProjectsPiecesKeepTheirSoilsThroughViewsAndEdits)
{
    const ActsEarlierCase cases[] = {
        {"piecesvalley16.tw16",
         {{{20, 103}, 4}, {{40, 101}, 8}, {{60, 102}, 8}},
         {{"at 95", [](ActsScreen& r) { r.recogniseAt(95); },
           {{{20, 103}, 4}, {{20, 99}, 8}, {{2, 95.05}, 9}, {{25, 95.5}, 9}, {{60, 98}, 8}}},
          {"at 90", [](ActsScreen& r) { r.recogniseAt(90); },
           {{{20, 103}, 4}, {{20, 99}, 8}, {{20, 91}, 9}, {{25, 95.5}, 9}, {{60, 95}, 8}}}}},
        {"piecesoutcrop16.tw16",
         {{{40, 108}, 4}, {{30, 101}, 8}, {{60, 102}, 9}},
         {{"a second outcrop typed at 100.5",
           [](ActsScreen& r) {
               r.typeLine(3, {{0, 99}, {4, 99.2}, {5, 101}, {6, 99.3}, {10, 99.5}, {15, 104}, {20, 106}, {40, 106}, {75, 117}});
           },
           {{{40, 108}, 4}, {{30, 101}, 8}, {{60, 102}, 9}}},
          {"at 90", [](ActsScreen& r) { r.recogniseAt(90); },
           {{{2, 99.6}, 3}, {{8, 99.8}, 3}, {{40, 108}, 4}, {{20, 98}, 8}, {{20, 91}, 9}}}}},
    };
    for (const ActsEarlierCase& c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = day::copySample(QStringLiteral("以前の版の地層"), QString::fromLatin1(c.File));
        ASSERT_TRUE(putFixtureAt(QString::fromLatin1(c.File), path));
        ActsScreen r;
        ASSERT_TRUE(r.open(QString(), path));
        for (const msg::Request& q : r.messages.calls())
            EXPECT_FALSE(q.text.contains(QStringLiteral("以前のバージョン"))) << q.text.toStdString();
        r.messages.clear();
        r.showStrata();
        r.expectSoils(c.Opened, "opened");
        for (const ActsEarlierStep& s : c.Steps) {
            SCOPED_TRACE(s.Name);
            s.Act(r);
            if (::testing::Test::HasFatalFailure())
                return;
            for (const QString& t : r.told())
                EXPECT_FALSE(t.contains(QStringLiteral("未設定"))) << t.toStdString();
            r.expectSoils(s.Layers, s.Name);
            EXPECT_EQ(actsPriced(r.p.d), actsPricedByHand(r.p.d, s.Layers)) << s.Name << ": priced otherwise than by hand";
        }
        day::settle(r.p);
    }
}

// A project of the version before pieces kept their places whose block keeps a piece its lines no
// longer build (the generator's piecesgone16: the sample, the rock's right piece of a valley typed
// away kept as number 1, 軟岩): opened through the program the engineer is told at once which
// layer to check (the rock, 中硬岩), and the valley typed into ② again parts the rock in two that
// both take its 中硬岩 by their ground, never the kept 軟岩 by a number, priced as the same lines
// given those soils directly.
TEST(LayerActs, AnEarlierProjectsPieceItsLinesNoLongerBuildIsToldOnOpening)
{
    const QString path = day::copySample(QStringLiteral("以前の版の地層"), QStringLiteral("gone"));
    ASSERT_TRUE(putFixtureAt(QStringLiteral("piecesgone16.tw16"), path));
    ActsScreen r;
    ASSERT_TRUE(r.open(QString(), path));
    QStringList told;
    for (const msg::Request& q : r.messages.calls())
        if (q.text.contains(QStringLiteral("以前のバージョンで保存されました")))
            told << q.text;
    r.messages.clear();
    ASSERT_EQ(told.size(), 1) << "opening told nothing of the piece";
    EXPECT_TRUE(told[0].contains(QStringLiteral("計算の前に、地質タブで次の地層の地質を確認してください。"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("・③層（中硬岩）と同じ地層線に区切られた以前の④層（軟岩）"))) << told[0].toStdString();
    r.showStrata();
    r.expectSoils({{{20, 103}, 4}, {{20, 99}, 8}, {{20, 91}, 9}}, "opened");
    ASSERT_NO_FATAL_FAILURE(
        r.typeLine(4, {{0, 95}, {5, 95.3}, {10, 93}, {15, 96}, {30, 97}, {40, 85}, {50, 100}, {60, 104}, {75, 108}}));
    const std::vector<ActsLayer> layers{{{20, 103}, 4}, {{20, 99}, 8}, {{20, 91}, 9}, {{60, 95}, 9}};
    r.expectSoils(layers, "the valley typed");
    EXPECT_EQ(actsPriced(r.p.d), actsPricedByHand(r.p.d, layers)) << "the valley typed: priced otherwise than by hand";
    day::settle(r.p);
}
