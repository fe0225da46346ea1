// The section screen's "データ互換" and its lines with arcs, with the real bridge library: the
// chooser keeps the strata table quiet while it is open, a CAD drawing imported through the
// library's dialog becomes the section (recognised and fitted), and the slip surface is drawn
// with the arcs the library fits. With TELVOR_SNAPSHOT_DIR set, the screen with the arcs is
// saved there as a PNG.
#include "strata/recordlayers.h"
#include "links/tikeixml.h"
#include "links/trelinlibrary.h"
#include "links/ui/dlgxml.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "platform/widgets/spreadgrid.h"
#include "section/strata_bridge.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionimporthooks.h"
#include "section/ui/sectionscreenparts.h"
#include "section/ui/sectionviewwidget.h"
#include "sectionlines.h"

#include "../../layout/layout_support.h"
#include "../../projectfile/projectfile_support.h"
#include "bridgedialogdriver.h"

#include "conditions/conditionschecks.h"
#include "layout/search.h"
#include "section/linecopy.h"

#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using sectionui::coordinate_INPUT;

namespace {

// The program's library loaded from the build folder for the length of a test.
struct SharedLibrary {
    SharedLibrary()
    {
        QString error;
        auto lib = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
        EXPECT_TRUE(lib) << error.toStdString();
        links::TrelInLibrary::setShared(lib);
    }
    ~SharedLibrary() { links::TrelInLibrary::setShared(nullptr); }
};

struct Screen {
    Design d;
    std::array<int16_t, 2> flags{0, 0};
    section::LayerColorTable colors{0xFFFFFF, 0xC8C8C8, 0x96FAFA, 0xA0F0DC, 0xE6E6AA, 0xC0FFC0,
                                    0xF0D2AA, 0xD2AAC8, 0xD2C8FA, 0xD2FFFF, 0x8CBED2};
    section::BridgeStrataPolygons strata{d};
    std::unique_ptr<coordinate_INPUT> w;

    // The screen over a small section, or over the design `build` makes; `projectFile` the
    // file of the open project (none when empty).
    explicit Screen(const std::function<void(Design&)>& build = {}, const QString& projectFile = {})
    {
        if (build) {
            build(d);
        } else {
            ResetDesignData(d);
            sectionlines::setLine(d, 0, {{0, 20}, {10, 20}, {30, 5}, {40, 5}});
            sectionlines::setLine(d, 3, {{0, 12}, {40, 0}});
        }
        section::SectionShell shell;
        shell.SaiyouFlag = &flags;
        shell.placement = [] { return section::SectionPlacement{0, 8895, 12630}; };
        shell.LayerColorDefaults = &colors;
        if (!projectFile.isEmpty())
            shell.CurrentFilePath = [projectFile] { return projectFile; };
        w = std::make_unique<coordinate_INPUT>(d, shell, &strata);
        sectionui::AttachSectionParts(*w, d, &strata);
        w->Form_Load();
        w->show();
    }
    SectionViewWidget* view() const { return w->drawArea()->findChild<SectionViewWidget*>(); }
};

// Presses a button of the chooser "データ互換" as soon as it shows; notes whether the strata
// table was quiet meanwhile.
struct ChooserPress {
    ChooserPress(coordinate_INPUT& screen, QPushButton* linksui::DlgXML::*button)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, &screen, button] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* chooser = qobject_cast<linksui::DlgXML*>(w);
                if (!chooser || !chooser->isVisible() || pressed)
                    continue;
                pressed = true;
                strataQuiet = screen.SpdTisou->signalsBlocked();
                QMetaObject::invokeMethod(chooser->*button, "click", Qt::QueuedConnection);
            }
        });
        timer.start(10);
    }
    QTimer timer;
    bool pressed = false;
    bool strataQuiet = false;
};

int arcCount(const draw::DrawSurface& s)
{
    int n = 0;
    for (const draw::DrawItem& it : s.items())
        n += it.kind == draw::PrimKind::Circle && it.arc ? 1 : 0;
    return n;
}

// データ互換 → CAD on the fixtures' section drawing, its layers given as ground, stratum and slip
// surface and the erase question answered OK; true when the bridge's dialog was shown.
bool readSectionDrawing(Screen& s, msg::ScriptedMessages& messages)
{
    messages.queue(msg::vbOK); // the erase question
    ChooserPress press(*s.w, &linksui::DlgXML::FileMenuCADImport);
    bridgetest::CadDialogDriver driver(QStringLiteral(TELVOR_FIXTURE_DIR "/links_import/section_import.dxf"),
                                       {QStringLiteral("地表面"), QStringLiteral("地層"), QString(),
                                        QStringLiteral("すべり面")});
    s.w->DkFBZuvenFile->click();
    return driver.sawDialog;
}

// データ互換 → the common terrain file read from the realistic section, its question answered OK.
void readRealisticTerrain(Screen& s, msg::ScriptedMessages& messages)
{
    links::TrelInBridge bridge(links::TrelInLibrary::shared());
    links::SectionHooks hooks = sectionui::MakeImportHooks(*s.w, s.d, bridge, {});
    hooks.showChooser = [] { return links::DataExchangeChoice::ReadTikei; };
    hooks.askOpenPath = [] { return QStringLiteral(TELVOR_FIXTURE_DIR "/links/realistic_section.xml"); };
    messages.queue(msg::vbOK);
    links::DataExchangeCommand(s.d, hooks);
    ASSERT_EQ(s.d.ZahyouCount[0], 6) << "the file was not read";
}

} // namespace

TEST(SectionImportHooks, TheChooserClosedChangesNothingAndTheStrataTableHearsAgain)
{
    Screen s;
    ChooserPress press(*s.w, &linksui::DlgXML::cmdClose);
    s.w->DkFBZuvenFile->click();
    EXPECT_TRUE(press.pressed);
    EXPECT_TRUE(press.strataQuiet);
    EXPECT_FALSE(s.w->SpdTisou->signalsBlocked());
    EXPECT_EQ(s.d.ZahyouCount[0], 4);
    EXPECT_EQ(s.d.ZahyouCount[3], 2);
}

TEST(SectionImportHooks, ACadDrawingBecomesTheRecognisedSection)
{
    SharedLibrary library;
    Screen s;
    msg::ScriptedMessages messages;
    ASSERT_TRUE(readSectionDrawing(s, messages));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(s.d.ZahyouCount[0], 3);
    EXPECT_EQ(s.d.ZahyouXY.at(3, 0), (ZahyouPoint{0, 12}));
    EXPECT_EQ(s.d.ZahyouXY.at(3, 1), (ZahyouPoint{30, 15})); // the earlier stratum line is replaced
    EXPECT_EQ(s.d.ZahyouCount[4], 2);
    EXPECT_EQ(s.d.ZahyouCount[1], 3);
    // Ground and two stratum lines: three layers, listed in the strata table.
    EXPECT_EQ(s.w->TisouRowCount, 3);
    EXPECT_EQ(s.w->SpdTisou->maxRows(), 3);
    EXPECT_FALSE(s.w->SpdTisou->signalsBlocked());
    EXPECT_EQ(s.d.DrawRange.Xstart, 0);
    EXPECT_EQ(s.d.DrawRange.Xend, 40);
    EXPECT_EQ(s.d.DrawRange.Ystart, -10);
    EXPECT_EQ(s.d.DrawRange.Yend, 60);
    EXPECT_EQ(s.view()->view().Box.left, 0);
    EXPECT_EQ(s.view()->view().Box.top, 60);
}

TEST(SectionImportHooks, TheSlipSurfaceIsDrawnWithTheArcsOfItsShapeCodes)
{
    SharedLibrary library;
    Screen s;
    const std::array<ZahyouPoint, 3> slip{{{5, 15}, {10, 20}, {15, 15}}};
    for (size_t i = 0; i < slip.size(); ++i) {
        s.d.ZahyouXY.at(1, static_cast<int>(i)) = slip[i];
        s.d.SuberiKeijyou[i] = 1; // 円E over three points: two arcs of one circle
    }
    s.d.ZahyouCount[1] = 3;
    s.w->hooks.ALL_Redraw();
    EXPECT_EQ(arcCount(s.view()->surface()), 2);
    // With TELVOR_SNAPSHOT_DIR set, the screen is saved there to be looked at.
    const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        s.w->grab().save(dir + QStringLiteral("/coordinate_INPUT_slip_arcs.png"));

    s.d.SuberiKeijyou.fill(0); // straight: no arc
    s.w->hooks.ALL_Redraw();
    EXPECT_EQ(arcCount(s.view()->surface()), 0);
}

TEST(SectionImportHooks, WithoutTheLibraryTheLinesAreStraightAndNoRedrawStopsTheUser)
{
    if (links::TrelInLibrary::load())
        GTEST_SKIP() << "the library is on the search path";
    links::TrelInLibrary::setShared(nullptr);
    Design d;
    const std::array<ZahyouPoint, 3> slip{{{5, 15}, {10, 20}, {15, 15}}};
    for (size_t i = 0; i < slip.size(); ++i) {
        d.ZahyouXY.at(1, static_cast<int>(i)) = slip[i];
        d.SuberiKeijyou[i] = 1;
    }
    d.ZahyouCount[1] = 3;
    msg::ScriptedMessages messages;
    draw::DrawSurface s;
    const DrawViewRecord view{0, 100, 0, 100, 2};
    links::TrelBuffers buf;
    sectionui::DrawArcLine(d, s, view, 1, view.Scale, buf);
    EXPECT_TRUE(messages.calls().empty());
    ASSERT_EQ(s.items().size(), 2u);
    EXPECT_EQ(s.items()[1].p2, QPointF(30, 30));
}

// データ互換 → 読み込み of a terrain file replaces the terrain only. The realistic project, with
// the engineer's own search ranges, pitches, box-out diameters and reaction-body conditions,
// reads the same section from a terrain file through the screen's own clearing: the question
// says what is replaced and what stays, every layout condition is as typed, and 計算開始 passes
// its checks without a word and searches as many patterns as before.
TEST(SectionImportHooks, ATerrainFileReadKeepsTheLayoutConditionsAndTheSearchRuns)
{
    SharedLibrary library;
    Screen s([](Design& d) {
        layouttest::buildRealistic(d);
        // The engineer's own conditions, none of them a default.
        d.FrameConditions.BoxOutD1 = 135;
        d.PlateConditions.BoxOutD1 = 120;
        d.CrossConditions.BoxOutD1 = 110;
        d.ContinuousConditions.BoxOutD1 = 100;
        d.FrameConditions.SpanCount = 3;
        d.AnchorageAllowance = 0.8;
        d.FreeLenRoundUnit = 1.0;
        d.SakukoukeiType = 1;
        d.SakukoukeiValue = 135;
        d.TekkinLengthType[0] = 1;
        d.HanInputOption = 1;
        d.SlopeProtection.Use = 1;
        d.SlopeProtection.Tanka = 1200;
        d.SlopeProtection.DailyOutput = 40;
        d.NijiConditions.MinSizeUse = 1;
        d.ThetaValue = 30;
    });
    const Design before = s.d;
    const auto conditionsPass = [](const Design& d) {
        cond::AutoCalState state = cond::CopyInConditions(d);
        msg::ScriptedMessages quiet;
        const int16_t passed = cond::CheckInput(d, state);
        EXPECT_TRUE(quiet.calls().empty()) << quiet.calls()[0].text.toStdString();
        return passed == -1;
    };
    ASSERT_TRUE(conditionsPass(s.d));
    const int patterns = layout::Calc_AllCases(s.d).PatternCount;
    ASSERT_GT(patterns, 0);

    msg::ScriptedMessages messages;
    readRealisticTerrain(s, messages);
    ASSERT_EQ(messages.calls().size(), 1u);
    const QString question = messages.calls()[0].text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("現在表示している地形データを、読み込むファイルの内容で次のとおり置き換えます。")))
        << question.toStdString();
    for (const char* named : {"地表面", "すべり面", "定着地盤", "地層線", "配置条件", "アンカー箱抜径", "そのまま残るもの"})
        EXPECT_TRUE(question.contains(QString::fromUtf8(named))) << named;
    ASSERT_EQ(s.d.ZahyouCount[0], 6); // the file's section is read
    EXPECT_EQ(s.d.AncInput.siteName(), QStringLiteral("現場R"));

    const Design& d = s.d;
    EXPECT_EQ(d.AutoRangeA, before.AutoRangeA);
    EXPECT_EQ(d.AutoRangeRows, before.AutoRangeRows);
    EXPECT_EQ(d.AutoRangeAlpha, before.AutoRangeAlpha);
    EXPECT_EQ(d.VPitchMode, before.VPitchMode);
    EXPECT_EQ(d.VPitchFactor, before.VPitchFactor);
    EXPECT_EQ(d.VPitchFixed, before.VPitchFixed);
    EXPECT_EQ(d.ThetaMode, before.ThetaMode);
    EXPECT_EQ(d.ThetaValue, before.ThetaValue);
    EXPECT_EQ(d.FreeLenRoundMode, before.FreeLenRoundMode);
    EXPECT_EQ(d.FreeLenRoundUnit, before.FreeLenRoundUnit);
    EXPECT_EQ(d.AnchorageAllowanceOption, before.AnchorageAllowanceOption);
    EXPECT_EQ(d.AnchorageAllowance, before.AnchorageAllowance);
    EXPECT_EQ(d.SlopeProtection, before.SlopeProtection);
    EXPECT_EQ(d.SakukoukeiType, before.SakukoukeiType);
    EXPECT_EQ(d.SakukoukeiValue, before.SakukoukeiValue);
    EXPECT_EQ(d.TekkinLengthType, before.TekkinLengthType);
    EXPECT_EQ(d.HanInputOption, before.HanInputOption);
    EXPECT_EQ(d.FrameConditions, before.FrameConditions);
    EXPECT_EQ(d.PlateConditions, before.PlateConditions);
    EXPECT_EQ(d.CrossConditions, before.CrossConditions);
    EXPECT_EQ(d.ContinuousConditions, before.ContinuousConditions);
    EXPECT_EQ(d.NijiConditions, before.NijiConditions);
    // The slope ranges lie on points the file holds too: kept with their own settings.
    for (size_t k = 0; k < 2; ++k)
        EXPECT_EQ(d.NorimenRanges[k], before.NorimenRanges[k]) << k;

    EXPECT_TRUE(conditionsPass(s.d));
    const layout::SearchOutcome again = layout::Calc_AllCases(s.d);
    EXPECT_TRUE(again.Error.isEmpty()) << again.Error.toStdString();
    EXPECT_EQ(again.PatternCount, patterns);
    EXPECT_GT(s.d.Results.KekkaCount, 0);
}

// A CAD drawing read through the library's dialog replaces the terrain in the same way: the
// engineer's search ranges and box-out diameter stay.
TEST(SectionImportHooks, ACadDrawingKeepsTheLayoutConditions)
{
    SharedLibrary library;
    Screen s;
    s.d.FrameConditions.BoxOutD1 = 135;
    s.d.AutoRangeA = {2.0, 3.0, 0.25};
    s.d.AutoRangeRows = {4, 14, 2};
    s.d.AutoRangeAlpha = {20, 35, 1};
    s.d.VPitchMode = 1;
    s.d.VPitchFixed = 3.5;
    const Design before = s.d;
    msg::ScriptedMessages messages;
    ASSERT_TRUE(readSectionDrawing(s, messages));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("配置条件")));
    ASSERT_EQ(s.d.ZahyouCount[0], 3); // the drawing is read
    EXPECT_EQ(s.d.FrameConditions, before.FrameConditions);
    EXPECT_EQ(s.d.AutoRangeA, before.AutoRangeA);
    EXPECT_EQ(s.d.AutoRangeRows, before.AutoRangeRows);
    EXPECT_EQ(s.d.AutoRangeAlpha, before.AutoRangeAlpha);
    EXPECT_EQ(s.d.VPitchMode, before.VPitchMode);
    EXPECT_EQ(s.d.VPitchFixed, before.VPitchFixed);
}

// The screen's own 全削除 still clears everything it always did: the layout conditions go back
// to their defaults with the terrain.
TEST(SectionImportHooks, TheScreensClearAllStillResetsTheLayoutConditions)
{
    Screen s;
    s.d.FrameConditions.BoxOutD1 = 135;
    s.d.AutoRangeA = {2.0, 3.0, 0.25};
    Design defaults;
    InitGlobalDefaults(defaults);
    msg::ScriptedMessages messages;
    messages.queue(msg::vbYes);
    s.w->CmdAllDelete->click();
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(s.d.ZahyouCount[0], 0);
    EXPECT_EQ(s.d.FrameConditions, defaults.FrameConditions);
    EXPECT_EQ(s.d.AutoRangeA, defaults.AutoRangeA);
}

namespace {

// The realistic project with every part an import may touch: ground, slip surface and
// anchorage ground with shape codes, two stratum lines and three layers with soils, names and
// colours, two slope ranges, the single circle and the three site texts.
void buildEveryPart(Design& d)
{
    layouttest::buildRealistic(d);
    d.FrameConditions.BoxOutD1 = 135;
    d.TeityakuKeijyou[1] = 2;
    for (size_t k = 0; k < 3; ++k) {
        d.TisouName[k] = QStringLiteral("元の層%1").arg(k + 1);
        d.TisouColor[k] = 0x405060 + static_cast<int32_t>(k);
    }
    d.TanenkoParam = {20, 150, 52.2};
    d.AncInput.setSiteName(QStringLiteral("元の地区"));
    d.AncInput.setSurveyLineName(QStringLiteral("元の測線"));
    d.AncInput.setRemarks(QStringLiteral("元の備考"));
}

// What an import replaced.
struct Replaced {
    bool ground = false, slide = false, strata = false, siteName = false;
};

// `before` with the parts an import replaced taken from `after` (the display range always): when
// the import changed nothing else, the save writes it byte for byte as `after`.
Design withReplacedParts(Design& before, const Design& after, const Replaced& r)
{
    Design expected = before;
    const auto takeLine = [&](int l) {
        for (int i = 0; i < ZahyouTable::kPoints; ++i)
            expected.ZahyouXY.at(l, i) = after.ZahyouXY.at(l, i);
        expected.ZahyouCount[static_cast<size_t>(l)] = after.ZahyouCount[static_cast<size_t>(l)];
    };
    if (r.ground) {
        takeLine(0);
        expected.NorimenRanges = after.NorimenRanges;
        expected.NorimenRangesWork = after.NorimenRangesWork;
    }
    if (r.slide) {
        takeLine(1);
        expected.SuberiKeijyou = after.SuberiKeijyou;
        expected.TanenkoParam = after.TanenkoParam;
    }
    if (r.strata) {
        for (int l = 3; l <= 22; ++l)
            takeLine(l);
        expected.TisouTishitu = after.TisouTishitu;
        expected.TisouName = after.TisouName;
        expected.TisouColor = after.TisouColor;
    }
    if (r.siteName)
        expected.AncInput.setSiteName(after.AncInput.siteName());
    expected.DrawRange = after.DrawRange;
    return expected;
}

} // namespace

// Each import of データ互換 on a section with every line and the site names replaces what its
// file gives and nothing else: a DXF drawing with 地形 alone chosen, one with 地形, 地層 and すべり面,
// and a terrain file of a program without anchorage ground and strata. The anchorage ground
// stays in every one (the next 計算開始 used to stop at 「定着地盤が入力されていません。」), the
// slope range whose ends lie on the new ground stays, renumbered to its points there, the other
// goes; what the save writes is, but for the parts replaced, byte for byte what it wrote before;
// and the question names what is replaced, what goes and what stays.
TEST(SectionImportHooks, EachImportReplacesOnlyWhatItsFileGives)
{
    SharedLibrary library;
    const std::vector<ZahyouPoint> regraded = {{0, 100}, {10, 100}, {20, 104}, {26, 108}, {32, 110}, {52, 120}, {75, 120}};
    const QString head = QStringLiteral("現在表示している地形データを、読み込むファイルの内容で次のとおり置き換えます。\n");
    const QString conditions = QStringLiteral("配置条件（アンカー配置・反力体形状・アンカー箱抜径など）");
    struct Case {
        const char* what;
        QStringList layers; // the dialog's choices; empty: the terrain file
        Replaced replaced;
        QString question;
    };
    const Case cases[] = {
        {"DXF, 地形 alone", {QStringLiteral("地表面")}, {true, false, false, false},
         head + QStringLiteral("置き換えるもの：地表面、表示範囲（読み込んだ断面に合わせます）\n"
                               "消去するもの：配置のり面の範囲2の端点（新しい地表面上にありません）\n"
                               "そのまま残るもの：すべり面、定着地盤、地層線、地質（土質・名称・色）、地区名、測線名、備考、"
                               "配置のり面の範囲1、配置のり面の範囲2の端点以外の設定（端点は選び直してください）、"
                               "単円弧の設定、")
             + conditions + QStringLiteral("\nよろしいですか？")},
        {"DXF, 地形 地層 すべり面",
         {QStringLiteral("地表面"), QStringLiteral("地層"), QString(), QStringLiteral("すべり面")},
         {true, true, true, false},
         head + QStringLiteral("置き換えるもの：地表面、すべり面、地層線、表示範囲（読み込んだ断面に合わせます）\n"
                               "消去するもの：配置のり面の範囲2の端点（新しい地表面上にありません）、"
                               "単円弧の設定\n"
                               "そのまま残るもの：定着地盤、"
                               "地質（土質・名称・色。読み込んだ地層線の各地層が、その地盤にあった地層のものを引き継ぎます）、"
                               "地区名、測線名、備考、配置のり面の範囲1、"
                               "配置のり面の範囲2の端点以外の設定（端点は選び直してください）、")
             + conditions + QStringLiteral("\nよろしいですか？")},
        {"terrain file of another program", {}, {true, true, false, true},
         head + QStringLiteral("置き換えるもの：地表面、すべり面、地区名、表示範囲・グリッド間隔\n"
                               "消去するもの：配置のり面の範囲2の端点（新しい地表面上にありません）、単円弧の設定\n"
                               "そのまま残るもの：定着地盤、地層線、地質（土質・名称・色）、測線名、備考、配置のり面の範囲1、"
                               "配置のり面の範囲2の端点以外の設定（端点は選び直してください）、")
             + conditions + QStringLiteral("\nよろしいですか？")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s(buildEveryPart);
        Design before = s.d;
        msg::ScriptedMessages messages;
        messages.queue(msg::vbOK);
        if (c.layers.isEmpty()) {
            links::TrelInBridge bridge(links::TrelInLibrary::shared());
            links::SectionHooks hooks = sectionui::MakeImportHooks(*s.w, s.d, bridge, {});
            hooks.showChooser = [] { return links::DataExchangeChoice::ReadTikei; };
            hooks.askOpenPath = [] { return QStringLiteral(TELVOR_FIXTURE_DIR "/links/other_program.xml"); };
            links::DataExchangeCommand(s.d, hooks);
        } else {
            ChooserPress press(*s.w, &linksui::DlgXML::FileMenuCADImport);
            bridgetest::CadDialogDriver driver(
                QStringLiteral(TELVOR_FIXTURE_DIR "/links_import/realistic_regraded.dxf"), c.layers);
            s.w->DkFBZuvenFile->click();
            ASSERT_TRUE(driver.sawDialog);
        }
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, c.question);

        const Design& d = s.d;
        EXPECT_EQ(sectionlines::line(d, 0), regraded);
        EXPECT_EQ(sectionlines::line(d, 2), sectionlines::line(before, 2)); // the anchorage ground stays
        // The upper range ((52, 120) to (32, 110)) lies on the new ground, at its points 6 and 5.
        NorimenRange upper = before.NorimenRanges[0];
        upper.TopIndex = 6;
        upper.BottomIndex = 5;
        EXPECT_EQ(d.NorimenRanges[0], upper);
        NorimenRange lower = before.NorimenRanges[1]; // (30, 110) is gone: its ends alone go
        lower.TopIndex = lower.BottomIndex = 0;
        EXPECT_EQ(d.NorimenRanges[1], lower);
        EXPECT_EQ(d.NorimenRangesWork[0], upper);
        EXPECT_EQ(d.NorimenRangesWork[1], lower);
        if (c.replaced.strata) {
            EXPECT_EQ(sectionlines::line(d, 3), (std::vector<ZahyouPoint>{{0, 96}, {75, 112}}));
            // Each layer of the new lines holds the ground of the layer of its number before:
            // the soils stay, and nothing is said.
            EXPECT_EQ(d.TisouTishitu, before.TisouTishitu);
        }
        if (c.replaced.siteName) {
            EXPECT_EQ(d.AncInput.siteName(), QStringLiteral("別現場"));
            EXPECT_EQ(d.AncDataBackup.bytes(), d.AncInput.bytes());
        }
        EXPECT_TRUE(pftest::imageOf(s.d) == pftest::imageOf(withReplacedParts(before, d, c.replaced)))
            << "the save writes more than the parts replaced anew";

        // The conditions pass and the search runs on the imported section with the anchorage
        // ground it kept.
        cond::AutoCalState state = cond::CopyInConditions(d);
        msg::ScriptedMessages quiet;
        EXPECT_EQ(cond::CheckInput(d, state), -1);
        EXPECT_TRUE(quiet.calls().empty()) << quiet.calls()[0].text.toStdString();
        const layout::SearchOutcome search = layout::Calc_AllCases(s.d);
        EXPECT_TRUE(search.Error.isEmpty()) << search.Error.toStdString();
        EXPECT_GT(search.PatternCount, 0);
    }
}


// Two imports in a row on one screen: a drawing's ground alone, then a terrain file of the same
// ground with its slip surface. The second finds the range the first kept on its points and
// keeps it as it is, and the range whose ends the first took still without ends; the anchorage ground, the stratum lines and the layers that neither gives
// are still the engineer's.
TEST(SectionImportHooks, TwoImportsInARowKeepWhatNeitherGives)
{
    SharedLibrary library;
    Screen s(buildEveryPart);
    const Design before = s.d;
    {
        msg::ScriptedMessages messages;
        messages.queue(msg::vbOK);
        ChooserPress press(*s.w, &linksui::DlgXML::FileMenuCADImport);
        bridgetest::CadDialogDriver driver(QStringLiteral(TELVOR_FIXTURE_DIR "/links_import/realistic_regraded.dxf"),
                                           {QStringLiteral("地表面")});
        s.w->DkFBZuvenFile->click();
        ASSERT_TRUE(driver.sawDialog);
        ASSERT_EQ(messages.calls().size(), 1u);
    }
    const Design afterDrawing = s.d;
    links::TrelInBridge bridge(links::TrelInLibrary::shared());
    links::SectionHooks hooks = sectionui::MakeImportHooks(*s.w, s.d, bridge, {});
    hooks.showChooser = [] { return links::DataExchangeChoice::ReadTikei; };
    hooks.askOpenPath = [] { return QStringLiteral(TELVOR_FIXTURE_DIR "/links/other_program.xml"); };
    msg::ScriptedMessages messages;
    messages.queue(msg::vbOK);
    links::DataExchangeCommand(s.d, hooks);
    ASSERT_EQ(messages.calls().size(), 1u);
    const QString question = messages.calls()[0].text;
    EXPECT_TRUE(question.contains(QStringLiteral("そのまま残るもの：定着地盤、地層線、地質（土質・名称・色）、測線名、備考、配置のり面の範囲1、")))
        << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("範囲2"))) << question.toStdString();
    EXPECT_EQ(s.d.NorimenRanges, afterDrawing.NorimenRanges);
    EXPECT_EQ(sectionlines::line(s.d, 1), (std::vector<ZahyouPoint>{{5, 100}, {20, 90}, {40, 95}, {60, 118}}));
    for (int l : {2, 3, 4})
        EXPECT_EQ(sectionlines::line(s.d, l), sectionlines::line(before, l)) << "line " << l;
    EXPECT_EQ(s.d.TeityakuKeijyou, before.TeityakuKeijyou);
    EXPECT_EQ(s.d.TisouTishitu, before.TisouTishitu);
    EXPECT_EQ(s.d.TisouName, before.TisouName);
    EXPECT_EQ(s.d.TisouColor, before.TisouColor);
}

namespace {

// The 地質 sheet as it shows: for each row its number, name, soil and colour.
QStringList strataSheetRows(const coordinate_INPUT& w)
{
    QStringList rows;
    for (int r = 1; r <= w.SpdTisou->maxRows(); ++r)
        rows << QStringList{w.SpdTisou->text(1, r), w.SpdTisou->text(2, r), w.SpdTisou->text(3, r),
                            QString::number(w.SpdTisou->backColor(4, r).value_or(-1))}
                    .join(QLatin1Char('|'));
    return rows;
}


} // namespace

// A terrain read fills the 地質 sheet from the design whichever tab it finds shown: read with the
// 地質 tab shown, the sheet at once holds the file's three layers (崩積土, 砂礫, 軟岩) as the tab
// shows them when it is clicked after a read on any other tab; before, it stayed empty until
// another tab was clicked.
TEST(SectionImportHooks, ATerrainReadFillsTheStrataSheetWhicheverTabIsShown)
{
    SharedLibrary library;
    QStringList expected;
    {
        Screen s;
        s.w->SSTab1->setCurrentIndex(0);
        msg::ScriptedMessages messages;
        readRealisticTerrain(s, messages);
        s.w->SSTab1->setCurrentIndex(4);
        expected = strataSheetRows(*s.w);
    }
    ASSERT_EQ(expected.size(), 3);
    EXPECT_TRUE(expected[0].contains(QStringLiteral("崩積土"))) << expected.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(expected[2].contains(QStringLiteral("軟岩"))) << expected.join(QLatin1Char('\n')).toStdString();
    for (int tab = 0; tab <= 4; ++tab) {
        Screen s;
        s.w->SSTab1->setCurrentIndex(tab);
        ASSERT_EQ(s.w->SSTab1->currentIndex(), tab);
        msg::ScriptedMessages messages;
        readRealisticTerrain(s, messages);
        EXPECT_EQ(s.w->SSTab1->currentIndex(), tab) << "the read moved to another tab";
        if (tab == 4) {
            EXPECT_EQ(strataSheetRows(*s.w), expected) << "read with the 地質 tab shown";
            EXPECT_EQ(s.d.TisouCount, 3);
        }
        s.w->SSTab1->setCurrentIndex(tab == 4 ? 0 : 4);
        s.w->SSTab1->setCurrentIndex(4);
        EXPECT_EQ(strataSheetRows(*s.w), expected) << "tab " << tab;
    }
}

namespace {

// The slope ranges named in one line of an import's question: the ranges kept whole, those
// whose ends go and those whose settings alone stay.
struct NamedRanges {
    std::set<int> whole, ends, settings;
};
NamedRanges namedRanges(const QString& question, const QString& heading)
{
    NamedRanges out;
    for (const QString& line : question.split(QLatin1Char('\n'))) {
        if (!line.startsWith(heading))
            continue;
        static const QRegularExpression named(QStringLiteral("配置のり面の((?:範囲\\d+・?)+)(の端点以外の設定|の端点)?"));
        for (auto it = named.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            std::set<int>& into = m.captured(2).isEmpty() ? out.whole : m.captured(2) == QStringLiteral("の端点") ? out.ends : out.settings;
            for (const QString& r : m.captured(1).split(QStringLiteral("・")))
                into.insert(r.mid(2).toInt());
        }
    }
    return out;
}

} // namespace

// Every read through the real command, of a section moved (200 m down, 10 m right), of the same
// section, of a file without a ground line and of drawings, over range 1 alone and over ranges 1
// and 3 with a gap between them: the question names each range with an end once, either kept
// whole or its ends going and its settings staying, and the read does what it named. A range
// kept names the same points of the new ground; a range whose ends go keeps every other setting
// (memo, 連続線, the layout rule, the restriction and its fixed length) in its slot; an empty slot
// stays as it was.
TEST(SectionImportHooks, TheQuestionNamesEachSlopeRangeAsTheReadLeavesIt)
{
    SharedLibrary library;
    struct Read {
        const char* what;
        const char* file;  // in links/ (a terrain file) or links_import/ (a drawing)
        QStringList layers; // the drawing dialog's choices
        std::set<int> keptWhole; // ranges whose ends are points of the new ground
    };
    const QString none;
    const Read reads[] = {
        {"terrain file, section 200 m lower", "realistic_moved_down.xml", {}, {}},
        {"terrain file, section 10 m right", "realistic_moved_right.xml", {}, {}},
        {"terrain file, the same section", "realistic_section.xml", {}, {1, 3}},
        {"terrain file without a ground line", "strata_only.xml", {}, {1, 3}},
        {"drawing, section 200 m lower", "realistic_moved_down.dxf",
         {QStringLiteral("地表面"), none, none, QStringLiteral("すべり面")}, {}},
        {"drawing, ground regraded below the upper range", "realistic_regraded.dxf", {QStringLiteral("地表面")}, {1}},
    };
    struct Ranges {
        const char* what;
        bool third; // the lower range in slot 2 (range 3), slot 1 empty
    };
    for (const Ranges& rs : {Ranges{"range 1 alone", false}, Ranges{"ranges 1 and 3", true}}) {
        for (const Read& r : reads) {
            SCOPED_TRACE(std::string(rs.what) + ", " + r.what);
            Screen s([&rs](Design& d) {
                layouttest::buildRealistic(d);
                d.NorimenRanges[0].Memo = QStringLiteral("上段");
                const NorimenRange lower = d.NorimenRanges[1];
                InitLayerDefault(d, 1);
                d.NorimenRanges[1].MaxAnc = -32768;
                if (rs.third) {
                    d.NorimenRanges[2] = lower;
                    d.NorimenRanges[2].Memo = QStringLiteral("下段");
                }
            });
            const Design before = s.d;
            msg::ScriptedMessages messages;
            messages.queue(msg::vbOK);
            if (r.layers.isEmpty()) {
                links::TrelInBridge bridge(links::TrelInLibrary::shared());
                links::SectionHooks hooks = sectionui::MakeImportHooks(*s.w, s.d, bridge, {});
                hooks.showChooser = [] { return links::DataExchangeChoice::ReadTikei; };
                const QString path = QStringLiteral(TELVOR_FIXTURE_DIR "/links/") + QString::fromUtf8(r.file);
                hooks.askOpenPath = [path] { return path; };
                links::DataExchangeCommand(s.d, hooks);
            } else {
                ChooserPress press(*s.w, &linksui::DlgXML::FileMenuCADImport);
                bridgetest::CadDialogDriver driver(
                    QStringLiteral(TELVOR_FIXTURE_DIR "/links_import/") + QString::fromUtf8(r.file), r.layers);
                s.w->DkFBZuvenFile->click();
                ASSERT_TRUE(driver.sawDialog);
            }
            ASSERT_EQ(messages.calls().size(), 1u);
            const QString question = messages.calls()[0].text;
            SCOPED_TRACE(question.toStdString());
            const NamedRanges gone = namedRanges(question, QStringLiteral("消去するもの："));
            const NamedRanges stay = namedRanges(question, QStringLiteral("そのまま残るもの："));

            const std::set<int> withEnds = rs.third ? std::set<int>{1, 3} : std::set<int>{1};
            std::set<int> kept, dropped;
            for (int n : withEnds)
                (r.keptWhole.count(n) ? kept : dropped).insert(n);
            EXPECT_TRUE(gone.whole.empty() && gone.settings.empty());
            EXPECT_EQ(gone.ends, dropped);
            EXPECT_EQ(stay.settings, dropped);
            EXPECT_EQ(stay.whole, kept);
            EXPECT_TRUE(stay.ends.empty());

            const Design& d = s.d;
            const auto groundPoint = [](const Design& x, int16_t index) { return x.ZahyouXY.at(0, index - 1); };
            for (int n = 1; n <= 10; ++n) {
                SCOPED_TRACE(n);
                const NorimenRange& was = before.NorimenRanges[static_cast<size_t>(n - 1)];
                const NorimenRange& is = d.NorimenRanges[static_cast<size_t>(n - 1)];
                NorimenRange settings = is;
                settings.TopIndex = was.TopIndex;
                settings.BottomIndex = was.BottomIndex;
                EXPECT_EQ(settings, was); // every setting but the ends stays
                // The working copy the drawing and the check before the search read.
                const NorimenRange& work = d.NorimenRangesWork[static_cast<size_t>(n - 1)];
                EXPECT_EQ(work.TopIndex, is.TopIndex);
                EXPECT_EQ(work.BottomIndex, is.BottomIndex);
                EXPECT_EQ(work.Memo, is.Memo);
                EXPECT_EQ(work.LineType, is.LineType);
                if (kept.count(n)) {
                    ASSERT_GT(is.TopIndex, 0);
                    ASSERT_GT(is.BottomIndex, 0);
                    EXPECT_EQ(groundPoint(d, is.TopIndex), groundPoint(before, was.TopIndex));
                    EXPECT_EQ(groundPoint(d, is.BottomIndex), groundPoint(before, was.BottomIndex));
                } else {
                    EXPECT_EQ(is.TopIndex, 0);
                    EXPECT_EQ(is.BottomIndex, 0);
                }
            }
        }
    }
}

// The save dialog of the common terrain file (データ互換 → 保存) proposes the project's name with
// ".xml" in the project's folder, as the CAD drawing's dialog proposes it with ".dxf"; a design
// without a project file gets no name. The dialog cancelled writes nothing.
TEST(SectionImportHooks, TheTerrainSaveDialogProposesTheProjectsName)
{
    SharedLibrary library;
    QTemporaryDir dir;
    struct Case {
        const char* project; // below the folder, "" for none
        const char* name;    // the name proposed
    };
    const Case cases[] = {{"現場A.tw16", "現場A.xml"}, {"old.v15.TW16", "old.v15.xml"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        const QString project = *c.project ? QDir(dir.path()).filePath(QString::fromUtf8(c.project)) : QString();
        Screen s({}, project);
        links::TrelInBridge bridge(links::TrelInLibrary::shared());
        links::SectionHooks hooks = sectionui::MakeImportHooks(*s.w, s.d, bridge, {});
        QString proposed, folder, title;
        bool seen = false;
        // The dialog looked at and cancelled as soon as it shows.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!f || seen)
                return;
            seen = true;
            if (auto* name = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                proposed = name->text();
            folder = f->directory().absolutePath();
            title = f->windowTitle();
            f->reject();
        });
        poll.start(5);
        msg::ScriptedMessages messages;
        hooks.showChooser = [] { return links::DataExchangeChoice::SaveTikei; };
        links::DataExchangeCommand(s.d, hooks);
        ASSERT_TRUE(seen) << "保存 showed no save dialog";
        EXPECT_EQ(title, links::tikeiSaveTitle());
        EXPECT_EQ(proposed, QString::fromUtf8(c.name));
        if (*c.project) {
            EXPECT_EQ(QDir(folder), QDir(dir.path()));
        }
        EXPECT_TRUE(messages.calls().empty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

// 「データ互換」 → 保存 on the screen with the step section recognised at 0 and the view from −100,
// where the lines as typed no longer divide its two blocks: the question comes before the save
// dialog; 「いいえ」 shows no dialog and writes nothing, 「はい」 writes the file closed at 0, its
// polygon features in the order a reader numbers them there, each block's soil on its block.
TEST(SectionImportHooks, TheTerrainSaveAsksBeforeItsDialogWhereTheViewsEdgeCannotHoldTheSoils)
{
    SharedLibrary library;
    Screen s([](Design& d) {
        ResetDesignData(d);
        sectionlines::setLine(d, 0, {{0, 10}, {20, 10}, {20.01, 12}, {25, 12}, {25.01, 0.1}, {30, 0.1}});
        sectionlines::setLine(d, 3, {{20, 10}, {20, 0}});
        d.DrawRange.Xstart = 0;
        d.DrawRange.Xend = 30;
        d.DrawRange.Ystart = 0;
        d.DrawRange.Yend = 20;
    });
    strata::RecordLayers(s.d, 0);
    ASSERT_TRUE(s.d.Recognised.Inner);
    ASSERT_EQ(s.d.Recognised.Inner->size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        s.d.TisouTishitu[i] = (*s.d.Recognised.Inner)[i].X < 20 ? 8 : 3; // 軟岩 left, 砂質土 under the step
    s.d.DrawRange.Ystart = -100;

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/step.xml");
    for (const int answer : {msg::vbNo, msg::vbYes}) {
        SCOPED_TRACE(answer);
        bool dialogShown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!f || dialogShown)
                return;
            dialogShown = true;
            f->selectFile(path);
            QMetaObject::invokeMethod(f, "accept", Qt::QueuedConnection);
        });
        poll.start(5);
        msg::ScriptedMessages messages;
        messages.queue(answer);
        messages.queue(msg::vbNo); // the file written is not opened
        ChooserPress press(*s.w, &linksui::DlgXML::CmdXML_1);
        s.w->DkFBZuvenFile->click();
        ASSERT_TRUE(press.pressed);
        ASSERT_FALSE(messages.calls().empty());
        const QString asked = messages.calls().front().text;
        EXPECT_TRUE(asked.contains(QStringLiteral("表示範囲の下端（標高 -100.000 m）で地層を閉じると"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("②層（軟岩）と①層（砂質土）が一つの地層になります"))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("地層認識の下端（標高 0.000 m）で地層を閉じ"))) << asked.toStdString();
        EXPECT_EQ(dialogShown, answer == msg::vbYes);
        EXPECT_EQ(QFile::exists(path), answer == msg::vbYes);
    }
    ConectXML::TikeiFileData file;
    ASSERT_TRUE(ConectXML::LoadTikeiXml(path, file));
    EXPECT_EQ(std::min(file.area[2], file.area[3]), 0);
    ASSERT_EQ(file.strata.size(), 1u);
    EXPECT_EQ(file.strata[0].points, (std::vector<ZahyouPoint>{{20, 10}, {20, 0}}));
    // At 0 a reader numbers the block under the step (centroid 5.95 m high) before the left one (5 m).
    ASSERT_EQ(file.layers.size(), 2u);
    EXPECT_EQ(file.layers[0].soilCode, 3);
    EXPECT_EQ(file.layers[1].soilCode, 8);
    EXPECT_EQ(s.d.DrawRange.Ystart, -100) << "the save changed the view";
}

// A row typed below an empty row of a sheet and not in its line goes with the section a terrain
// file replaces, told after the read's own question, naming the row.
TEST(SectionImportHooks, ATerrainFileReadTellsTheRowsTypedAndNotTakenThatGoWithTheSection)
{
    SharedLibrary library;
    Screen s;
    SpreadGrid* g = s.w->vaSpread3[0];
    g->setText(1, 7, QStringLiteral("60"));
    g->setText(2, 7, QStringLiteral("5"));
    s.w->sheetChanged(0, 2, 7);
    ASSERT_EQ(s.w->UntakenRows().size(), 1u);
    const Design before = s.d;
    msg::ScriptedMessages messages;
    readRealisticTerrain(s, messages);
    ASSERT_EQ(messages.calls().size(), 2u);
    EXPECT_EQ(messages.calls()[1].text,
              section::UntakenRowsDroppedMessage(before, {{0, 7, true, true}}, section::RowsDropped::FileRead));
    EXPECT_EQ(messages.calls()[1].style, msg::vbInformation);
    EXPECT_TRUE(s.w->UntakenRows().empty());
    EXPECT_TRUE(g->text(1, 7).isEmpty());
}
