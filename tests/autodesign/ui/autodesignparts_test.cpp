// The automatic design on the section screen, off screen: a circle entered in the single
// circular slip surface dialog reaches the slip-surface sheet, the design and the drawing; a
// scripted search runs through the flow button with the screen busy, the progress bar and
// "中断" in place of the read-out, "自動計算中 ..." in place of the labels; "中断" only sets
// the stop request; the result pane shows a result and its step buttons draw it. The
// program's own screen opens the conditions window from the flow.
//
// With TELVOR_SNAPSHOT_DIR set, the screen is saved there at each stage as a PNG.
#include "screens_support.h"
#include "sessionrig.h"

#include "autodesign/ui/autodesignparts.h"
#include "autodesign/ui/resultpane.h"
#include "platform/drawsurface.h"

#include "conditions/ui/autocal.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "section/ashibatargets.h"
#include "section/strata_bridge.h"
#include "section/ui/circleslipdialog.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionscreenparts.h"
#include "section/ui/sectionviewwidget.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using sectionui::coordinate_INPUT;

namespace {

void put(Design& d, int line, std::initializer_list<ZahyouPoint> pts)
{
    int i = 0;
    for (const ZahyouPoint& p : pts)
        d.ZahyouXY.at(line, i++) = p;
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(pts.size());
}

// A slope falling to the right, one stratum line, scaffolding included, the real bridge
// library for the strata.
struct Screen {
    std::shared_ptr<links::TrelInLibrary> lib;
    Design d;
    std::array<int16_t, 2> flags{-1, -1};
    section::LayerColorTable colors{0xFFFFFF, 0xC8C8C8, 0x96FAFA, 0xA0F0DC, 0xE6E6AA, 0xC0FFC0,
                                    0xF0D2AA, 0xD2AAC8, 0xD2C8FA, 0xD2FFFF, 0x8CBED2};
    std::unique_ptr<section::BridgeStrataPolygons> strata;
    std::unique_ptr<coordinate_INPUT> w;
    autodesignui::AutoDesignParts* parts = nullptr;

    Screen()
    {
        QString error;
        lib = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
        EXPECT_TRUE(lib) << error.toStdString();
        links::TrelInLibrary::setShared(lib);
        ResetDesignData(d);
        d.UnitSystem = 1;
        put(d, 0, {{0, 30}, {12, 30}, {36, 8}, {40, 7}, {60, 7}});
        put(d, 3, {{0, 16}, {60, 0}});
        d.TisouTishitu[0] = 3;
        d.TisouTishitu[1] = 6;
        d.TisouName[0] = QStringLiteral("砂質土");
        d.TisouName[1] = QStringLiteral("軟岩");
        d.TisouColor[0] = colors[3];
        d.TisouColor[1] = colors[6];
        d.CostSettings.setScaffoldOn(-1);
        d.CostSettings.setScaffoldWidth(1.5);
        d.CostSettings.setScaffoldHeight(1.0);
        d.DrawRange.Xstart = 0;
        d.DrawRange.Xend = 60;
        d.DrawRange.Ystart = 0;
        d.DrawRange.Yend = 40;
        strata = std::make_unique<section::BridgeStrataPolygons>(d);
        section::SectionShell shell;
        shell.SaiyouFlag = &flags;
        shell.placement = [] { return section::SectionPlacement{0, 8895, 12630}; };
        shell.LayerColorDefaults = &colors;
        w = std::make_unique<coordinate_INPUT>(d, shell, strata.get());
        sectionui::AttachSectionParts(*w, d, strata.get());
        parts = &autodesignui::AttachAutoDesign(*w, d);
        parts->flow().SaiyouFlag = &flags;
        w->Form_Load();
        w->show();
    }
    ~Screen()
    {
        w.reset();
        links::TrelInLibrary::setShared(nullptr);
    }
    SectionViewWidget* view() const { return parts->view(); }
    autodesignui::KekkaPaneWidget& pane() const { return parts->pane(); }
};

// The logical point of a world point on the view.
QPointF logical(SectionViewWidget* v, double X, double Y)
{
    const DrawViewRecord& r = v->view().DrawView;
    return {basDrawAshiba::WorldToViewX(r, X), basDrawAshiba::WorldToViewY(r, Y)};
}

bool hasLineFrom(const draw::DrawSurface& s, QPointF p)
{
    for (const draw::DrawItem& it : s.items())
        if (it.kind == draw::PrimKind::Line &&
            ((std::abs(it.p1.x() - p.x()) < 1e-6 && std::abs(it.p1.y() - p.y()) < 1e-6) ||
             (std::abs(it.p2.x() - p.x()) < 1e-6 && std::abs(it.p2.y() - p.y()) < 1e-6)))
            return true;
    return false;
}

// Every box and label of the result pane that shows is seen whole across its width: nothing
// is cut at the pane's right edge (the pane scrolls only up and down).
void expectPaneRowsUncut(autodesignui::KekkaPaneWidget& pane, const char* when)
{
    auto* scroll = pane.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (QWidget* c : scroll->widget()->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(scroll->widget()))
            continue;
        const QRect seen = c->visibleRegion().boundingRect();
        if (seen.isEmpty())
            continue; // scrolled out of sight
        EXPECT_EQ(seen.left(), 0) << when << ": " << c->metaObject()->className();
        EXPECT_EQ(seen.right(), c->width() - 1) << when << ": " << c->metaObject()->className();
    }
}

} // namespace

TEST(AutoDesignParts, ACircleEnteredInTheDialogReachesTheSheetTheDesignAndTheDrawing)
{
    Screen s;
    msg::ScriptedMessages messages;
    s.w->SSTab1->setCurrentIndex(2); // すべり面
    // Centre (24, 40), radius 25: it meets the ground's top and its slope once each.
    whenShown<sectionui::frmTanenko>([](sectionui::frmTanenko* dlg) {
        dlg->imNumber1[0]->setValue(24);
        dlg->imNumber1[1]->setValue(40);
        dlg->imNumber1[2]->setValue(25);
        dlg->CmdOK->click();
    });
    s.w->CmdTanenko->click();

    ASSERT_EQ(s.d.ZahyouCount[1], 3);
    EXPECT_EQ(s.d.TanenkoParam, (std::array<double, 3>{24, 40, 25}));
    SpreadGrid* sheet = s.w->vaSpread3[1];
    for (int row = 1; row <= 3; ++row) {
        const ZahyouPoint& p = s.d.ZahyouXY.at(1, row - 1);
        EXPECT_EQ(sheet->text(1, row), vb::Format(p.X, QStringLiteral("0.000")));
        EXPECT_EQ(sheet->text(2, row), vb::Format(p.Y, QStringLiteral("0.000")));
        EXPECT_EQ(sheet->text(3, row), QStringLiteral("円E"));
        EXPECT_EQ(s.d.SuberiKeijyou[static_cast<size_t>(row) - 1], 1);
    }
    EXPECT_TRUE(sheet->text(1, 4).isEmpty());
    // The crossing with the top: 24 - sqrt(25² - 10²) = 1.087 at Y 30; the arc's middle lies
    // on the circle, below the chord.
    const ZahyouPoint p0 = s.d.ZahyouXY.at(1, 0), p1 = s.d.ZahyouXY.at(1, 1), p2 = s.d.ZahyouXY.at(1, 2);
    EXPECT_NEAR(p0.X, 1.087, 0.0005);
    EXPECT_DOUBLE_EQ(p0.Y, 30);
    EXPECT_NEAR(std::hypot(p1.X - 24, p1.Y - 40), 25, 0.002);
    EXPECT_LT(p1.Y, (p0.Y + p2.Y) / 2);
    // Drawn: the slip surface from its first point.
    EXPECT_TRUE(hasLineFrom(s.view()->surface(), logical(s.view(), s.d.ZahyouXY.at(1, 0).X, s.d.ZahyouXY.at(1, 0).Y)));
    EXPECT_TRUE(messages.calls().empty());
    saveSnapshot(s.w.get(), QStringLiteral("coordinate_INPUT_circle"));
}

TEST(AutoDesignParts, AScriptedSearchRunsWithTheScreenBusyAndStopsOnInterrupt)
{
    Screen s;
    msg::ScriptedMessages messages;
    put(s.d, 1, {{4, 30}, {22, 14}, {38, 7.5}});
    s.d.SuberiKeijyou = {1, 1, 1};
    put(s.d, 2, {{2, 26}, {30, 2}, {60, 1}});
    s.d.NorimenRangesWork[0].TopIndex = 2;
    s.d.NorimenRangesWork[0].BottomIndex = 3;
    s.d.NorimenRanges[0] = s.d.NorimenRangesWork[0];
    s.d.AutoRangeA = {2.0, 3.0, 0.5};
    s.d.AutoRangeRows = {3, 5, 1};
    s.d.AutoRangeAlpha = {25, 35, 5};
    s.d.VPitchMode = -1;
    s.d.VPitchFixed = 2.5;

    autodesign::AutoDesignFlow& flow = s.parts->flow();
    bool listOpened = false;
    flow.Hooks.openConditions = [&](int32_t, int32_t) {
        s.d.JyoukenKakuteiFlag = -1;
        return int16_t(-1);
    };
    flow.Later.openResultList = [&](int16_t) { listOpened = true; };
    // The case drawing: the section again, the anchor heads on the slope, the scaffolding.
    flow.Hooks.drawCase = [&](autodesign::KekkaPane& p, int16_t, float, int16_t rows, float, bool) {
        s.view()->ALL_Redraw();
        s.w->Draw_TikeiPolygon(*s.w->hooks.StrataCanvas);
        std::vector<PointXY> heads;
        for (int k = 0; k < rows; ++k) {
            const double t = (k + 1.0) / (rows + 1.0);
            heads.push_back({12 + 24 * t, 30 - 22 * t});
        }
        std::reverse(heads.begin(), heads.end());
        std::sort(heads.begin(), heads.end(), [](const PointXY& a, const PointXY& b) { return a.Y > b.Y; });
        basDrawAshiba::AshibaContext ctx;
        ctx.Slope_flag = 1;
        basDrawAshiba::DrawAshibaOn(s.d, ctx, *s.parts->surface(), s.view()->view().DrawView, s.parts->VD5(), heads,
                                    static_cast<int16_t>(rows), s.parts->DrawAshibaFlag());
        p.VerticalSpacing = 2.5;
        p.BondLength = 4.5;
        p.RowsColor = rows == 3 ? autodesign::kPaneRed : autodesign::kPaneBlack; // the ranges took fewer rows
        p.RowSheet.assign(static_cast<size_t>(rows), {QStringLiteral("6.5"), QStringLiteral("11.0"),
                                                          QStringLiteral("32.5")});
        // Free lengths: within the limits, above the maximum, raised to the minimum.
        p.RowSheetLfColor = {0, 255, 0xFF0000};
        p.RowSheetLfColor.resize(static_cast<size_t>(rows), 0);
        p.TotalSheet = {{{QStringLiteral("19.5"), QStringLiteral("33.0"), QString()},
                        {QStringLiteral("78.0"), QStringLiteral("132.0"), QString()}}};
    };
    struct Seen {
        int16_t busy = 0;
        bool bar = false, quit = false, readout = true, autoText = false, labels = true, flowEnabled = true;
    } seen;
    flow.Hooks.runSearch = [&](autodesign::SearchLink& link) {
        link.StopRequest() = 0;
        link.SetPatternCount(18);
        link.SetProgressBarVisible(-1);
        s.d.Results.KekkaList.clear();
        s.d.Results.KekkaCount = 0;
        for (int i = 0; i < 18; ++i) {
            KekkaRecord r;
            r.setAnchorKind(QStringLiteral("永久"));
            r.setTendonName(i == 1 ? KekkaStatus::text(KekkaStatus::NoTendon) : QStringLiteral("SEEE F100TA"));
            r.setStatus(i == 1 ? KekkaStatus::NoTendon : 0);
            r.setRows(static_cast<int16_t>(3 + i % 3));
            r.setHorizontalSpacing(2.0f + 0.5f * static_cast<float>(i / 9));
            r.setInclination(25.0f + 5.0f * static_cast<float>((i / 3) % 3));
            r.setTd(312.4f);
            s.d.Results.KekkaList.push_back(r);
            s.d.Results.KekkaCostList.emplace_back();
            ++s.d.Results.KekkaCount;
            link.Pane().AnchorKind = r.anchorKind();
            link.Pane().TendonText = r.tendonName();
            link.PaneChanged();
            link.SetResultCount(s.d.Results.KekkaCount);
            if (i == 1) {
                seen.busy = s.w->FormBusy;
                seen.bar = s.w->ProgressBar1->isVisible();
                seen.quit = s.w->QuitCalcButton->isVisible() && s.w->QuitCalcButton->isEnabled();
                seen.readout = s.w->Label_ShowXY->isVisible();
                seen.autoText = s.pane().imTAuto->isVisible();
                seen.labels = s.pane().Label15->isVisible();
                seen.flowEnabled = s.w->DkFBFlow[2]->isEnabled();
                expectPaneRowsUncut(s.pane(), "searching");
                saveSnapshot(s.w.get(), QStringLiteral("coordinate_INPUT_searching"));
                // The engineer interrupts and answers Yes: only the request is set.
                messages.queue(msg::vbYes);
                s.w->QuitCalcButton->click();
                EXPECT_EQ(link.StopRequest(), -1);
            }
            link.DoEvents();
            if (link.StopRequest() == -1)
                break;
        }
        link.SetProgressBarVisible(0);
        s.d.Results.KekkaMasterList = s.d.Results.KekkaList;
        s.d.Results.KekkaMasterCostList = s.d.Results.KekkaCostList;
        s.d.Results.KekkaMasterCount = s.d.Results.KekkaCount;
    };

    s.w->DkFBFlow[2]->click();
    // The only message was the question of "中断".
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, autodesign::QuitCalcQuestion());

    EXPECT_EQ(seen.busy, -1);
    EXPECT_TRUE(seen.bar);
    EXPECT_TRUE(seen.quit);
    EXPECT_FALSE(seen.readout);
    EXPECT_TRUE(seen.autoText);
    EXPECT_FALSE(seen.labels);
    EXPECT_FALSE(seen.flowEnabled);
    // Stopped after two results: no list; the screen is free again and shows the results.
    EXPECT_FALSE(listOpened);
    EXPECT_EQ(s.d.Results.KekkaMasterCount, 2);
    EXPECT_EQ(s.w->FormBusy, 0);
    EXPECT_FALSE(s.w->ProgressBar1->isVisible());
    EXPECT_TRUE(s.w->Label_ShowXY->isVisible());
    EXPECT_TRUE(s.w->DkFBFlow[2]->isEnabled());
    EXPECT_TRUE(s.w->resultPane()->isVisible());
    EXPECT_EQ(s.w->IsZahyouPaneVisible(), 0);
    EXPECT_EQ(s.flags, (std::array<int16_t, 2>{0, 0}));
    EXPECT_EQ(s.pane().imNumber2[0]->text(), QStringLiteral("2.50")); // fixed vertical spacing

    // "《" shows the first result and draws it with its scaffolding.
    s.parts->VD5().ClearDrawing();
    s.pane().Command20[0]->click();
    EXPECT_EQ(s.pane().imNCounter[1]->value(), 1);
    EXPECT_EQ(s.pane().imNCounter[0]->value(), 2);
    EXPECT_EQ(s.pane().Label15->text(), QStringLiteral("永久"));
    EXPECT_EQ(s.pane().imNumber7->text(), QStringLiteral("3"));
    EXPECT_EQ(s.pane().imNumber7->foreColor(), autodesign::kPaneRed);
    EXPECT_EQ(s.pane().SpdKekkaList->maxRows(), 3);
    EXPECT_EQ(s.pane().SpdKekkaList->text(2, 1), QStringLiteral("11.0"));
    // Each row's free length in its own colour: black, red above the maximum, blue raised.
    EXPECT_EQ(s.pane().SpdKekkaList->foreColor(1, 1).value_or(-1), 0);
    EXPECT_EQ(s.pane().SpdKekkaList->foreColor(1, 2).value_or(-1), 255);
    EXPECT_EQ(s.pane().SpdKekkaList->foreColor(1, 3).value_or(-1), 0xFF0000);
    int grey = 0;
    for (const draw::DrawItem& it : s.view()->surface().items())
        grey += it.kind == draw::PrimKind::Line && s.view()->surface().styleOf(it).penColor == basDrawAshiba::kAshibaPenColor;
    EXPECT_GE(grey, 6); // platform and support of each of the three rows
    s.pane().Command20[2]->click();
    EXPECT_EQ(s.pane().Label16->text(), QStringLiteral("ﾃﾝﾄﾞﾝなし"));
    expectPaneRowsUncut(s.pane(), "result shown");
    saveSnapshot(s.w.get(), QStringLiteral("coordinate_INPUT_result"));

    // "座標表示" goes back to the coordinate pane.
    s.pane().CmdReplace1->click();
    EXPECT_EQ(s.w->IsZahyouPaneVisible(), -1);
}

TEST(AutoDesignParts, TheProgramsScreenOpensTheConditionsWindowFromTheFlow)
{
    QString error;
    auto lib = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
    ASSERT_TRUE(lib) << error.toStdString();
    links::TrelInLibrary::setShared(lib);
    {
        Design d;
        ResetDesignData(d);
        put(d, 0, {{0, 30}, {12, 30}, {36, 8}, {60, 7}});
        put(d, 1, {{4, 30}, {22, 14}, {38, 7.5}});
        put(d, 2, {{2, 26}, {30, 2}, {60, 1}});
        d.TisouTishitu[0] = 3;
        d.NorimenRanges[0].TopIndex = 2;
        d.NorimenRanges[0].BottomIndex = 3;
        shell::ProgramState s;
        s.WindowSizes = {0, 8895, 12630, 0};
        s.Steps.SaiyouFlag = {-1, -1};
        shellui::SectionScreen screen(d, s);
        screen.ShowModeless();
        coordinate_INPUT* w = screen.window();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(autodesignui::FindAutoDesign(*w), nullptr);
        msg::ScriptedMessages messages;
        bool shown = false;
        whenShown<condui::Auto_Cal>([&](condui::Auto_Cal* dlg) {
            shown = true;
            dlg->reject();
        });
        w->DkFBFlow[2]->click();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(messages.calls().empty());
        // Closed without "計算開始": no search, the adoption flags stay.
        EXPECT_EQ(s.Steps.SaiyouFlag, (std::array<int16_t, 2>{-1, -1}));
        EXPECT_EQ(w->IsZahyouPaneVisible(), -1);

        // Confirmed conditions start the program's search; one that cannot run (no anchor
        // engine here) says why, and no result list follows.
        autodesign::AutoDesignFlow& flow = autodesignui::FindAutoDesign(*w)->flow();
        flow.Hooks.openConditions = [&](int32_t, int32_t) {
            d.AutoRangeA = {2.0, 2.0, 0.5};
            d.AutoRangeRows = {3, 3, 1};
            d.AutoRangeAlpha = {30, 30, 5};
            d.JyoukenKakuteiFlag = -1;
            return int16_t(-1);
        };
        bool listOpened = false;
        flow.Later.openResultList = [&](int16_t) { listOpened = true; };
        w->DkFBFlow[2]->click();
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QStringLiteral("アンカーの計算エンジンがありません。"));
        EXPECT_FALSE(listOpened);
        EXPECT_EQ(s.Steps.SaiyouFlag, (std::array<int16_t, 2>{0, 0}));
        EXPECT_EQ(w->FormBusy, 0);
        EXPECT_FALSE(w->ProgressBar1->isVisible());
        EXPECT_TRUE(w->DkFBFlow[2]->isEnabled());
    }
    links::TrelInLibrary::setShared(nullptr);
}

// The buttons of the screen whose windows other subsystems build: without them each says so;
// the program's screen hands the windows it is given to the flow.
TEST(AutoDesignParts, TheButtonsOfWindowsNotBuiltSaySoAndTheProgramsScreenPassesItsWindowsOn)
{
    Screen s;
    msg::ScriptedMessages messages;
    autodesignui::KekkaPaneWidget& pane = s.pane();
    EXPECT_EQ(pane.CmdPrint[0]->toolTip(), QStringLiteral("印刷プレビュー"));
    EXPECT_EQ(pane.CmdPrint[1]->text(), QStringLiteral("簡易報告書印刷"));
    EXPECT_EQ(pane.CmdPrint[1]->toolTip(), QStringLiteral("地形の報告書印刷"));
    EXPECT_EQ(pane.CmdPrintWord->toolTip(), QStringLiteral("地形の報告書印刷"));

    // No result shown: the brief reports ask for a search first.
    pane.CmdPrint[0]->click();
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("表示するデータがありません。自動計算を行って下さい。"));

    messages.clear();
    s.parts->flow().pane.Counter = {4, 1};
    auto* tables = s.w->findChild<QAbstractButton*>(QStringLiteral("CmdZahyou"));
    auto* word = s.w->findChild<QAbstractButton*>(QStringLiteral("CmdZahyouWord"));
    ASSERT_TRUE(tables && word);
    const std::vector<QAbstractButton*> buttons{pane.DkFErrNo, pane.CmdPrint[0], pane.CmdPrint[1], pane.CmdPrintWord,
                                                tables, word};
    for (QAbstractButton* b : buttons)
        b->click();
    ASSERT_EQ(messages.calls().size(), buttons.size());
    for (const msg::Request& m : messages.calls()) {
        EXPECT_EQ(m.text, QStringLiteral("この機能の画面が組み込まれていないため、実行できません。"));
        EXPECT_EQ(m.icon(), msg::vbInformation);
    }

    // The program's screen: the session given before its first opening runs its buttons' later
    // windows.
    QString error;
    auto lib = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
    links::TrelInLibrary::setShared(lib);
    {
        Design d;
        ResetDesignData(d);
        shell::ProgramState ps;
        ps.WindowSizes = {0, 8895, 12630, 0};
        testsupport::TestSession program{d};
        shellui::SectionScreen screen(d, ps);
        screen.Session = &program.session;
        screen.ShowModeless();
        messages.clear();
        autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*screen.window());
        ASSERT_NE(parts, nullptr);
        parts->pane().DkFErrNo->click();
        screen.window()->findChild<QAbstractButton*>(QStringLiteral("CmdZahyou"))->click();
        EXPECT_EQ(program.windows.asked, (std::vector<std::string>{"ShowStatusExplanation", "ShowPreview"}));
        EXPECT_TRUE(messages.calls().empty());
        EXPECT_EQ(parts->flow().SaiyouFlag, &ps.Steps.SaiyouFlag);
    }
    links::TrelInLibrary::setShared(nullptr);
}

// The pane written again with the same sheets keeps them; a change of any text or colour,
// or a return to sheets shown before, is written whole.
TEST(AutoDesignParts, ThePanesSheetsFollowEveryChangeOfTheirTextsAndColours)
{
    autodesignui::KekkaPaneWidget pane;
    autodesign::KekkaPane a;
    a.RowSheet = {{QStringLiteral("5.50"), QStringLiteral("9.00"), QStringLiteral("30.0")},
                  {QStringLiteral("6.00"), QStringLiteral("9.50"), QStringLiteral("31.0")}};
    a.RowSheetLfColor = {0, 255};
    a.TotalSheet = {{{QStringLiteral("11.50"), QStringLiteral("18.50"), QStringLiteral("30.5")},
                     {QStringLiteral("5.75"), QStringLiteral("9.25"), QStringLiteral("作図平均")}}};
    autodesign::KekkaPane b = a;
    b.RowSheet.push_back({QStringLiteral("7.00"), QStringLiteral("10.00"), QStringLiteral("32.0")});
    b.RowSheetLfColor.push_back(0);
    autodesign::KekkaPane recoloured = a;
    recoloured.RowSheetLfColor = {255, 0};
    autodesign::KekkaPane retotalled = a;
    retotalled.TotalSheet[1][2] = QStringLiteral("単純平均");

    const auto expectShown = [&pane](const autodesign::KekkaPane& p, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(pane.SpdKekkaList->maxRows(), static_cast<int>(p.RowSheet.size()));
        for (size_t r = 0; r < p.RowSheet.size(); ++r) {
            EXPECT_EQ(pane.SpdKekkaList->foreColor(1, static_cast<int>(r) + 1).value_or(-1), p.RowSheetLfColor[r]);
            for (int c = 1; c <= 3; ++c)
                EXPECT_EQ(pane.SpdKekkaList->text(c, static_cast<int>(r) + 1), p.RowSheet[r][static_cast<size_t>(c) - 1]);
        }
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                EXPECT_EQ(pane.vaSpread2->text(c, r), p.TotalSheet[static_cast<size_t>(r) - 1][static_cast<size_t>(c) - 1]);
    };
    pane.showPane(a);
    expectShown(a, "first");
    pane.showPane(a);
    expectShown(a, "again");
    pane.showPane(b);
    expectShown(b, "a row more");
    pane.showPane(a);
    expectShown(a, "back");
    pane.showPane(recoloured);
    expectShown(recoloured, "recoloured");
    pane.showPane(retotalled);
    expectShown(retotalled, "another mode");
}

// The bar of the search takes its range and value at once and is painted later with the
// screen: it is left able to paint.
TEST(AutoDesignParts, TheProgressBarTakesItsValueAndStaysAbleToPaint)
{
    Screen s;
    s.w->SetProgressBarVisible(-1);
    s.parts->SetProgress(500, 120);
    EXPECT_EQ(s.w->ProgressBar1->maximum(), 500);
    EXPECT_EQ(s.w->ProgressBar1->value(), 120);
    EXPECT_TRUE(s.w->ProgressBar1->updatesEnabled());
    s.parts->SetProgress(500, 500);
    EXPECT_EQ(s.w->ProgressBar1->value(), 500);
    EXPECT_TRUE(s.w->ProgressBar1->updatesEnabled());
}
