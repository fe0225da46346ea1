// The common terrain file: files of an independent generator, the 400-point check, entities,
// a read that fails half-way, and the write → read round trip.
#include "links/tikeixml.h"

#include "model/layernames.h"
#include "platform/cp932.h"
#include "platform/messages.h"

#include "links_support.h"
#include "fifoguard.h"
#include "sectionlines.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <limits>

using namespace ConectXML;
using linkstest::fixturePath;
using sectionlines::line;
using sectionlines::setLine;

namespace {

} // namespace

TEST(TikeiXml, ReadsAFileOfAnotherProgram)
{
    msg::ScriptedMessages messages;
    Design d;
    d.SuberiKeijyou[3] = 4;
    ASSERT_TRUE(ReadTikeiXml(fixturePath("terrain_full.xml"), d));
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(d.AncInput.siteName(), QStringLiteral("現場A")); // the part before the first comma
    EXPECT_EQ(d.AncInput.surveyLineName(), QStringLiteral("測線1"));
    EXPECT_EQ(d.AncInput.remarks(), QStringLiteral("備考です"));
    EXPECT_EQ(d.DrawRange.Xstart, -10);
    EXPECT_EQ(d.DrawRange.Xend, 110.5);
    EXPECT_EQ(d.DrawRange.Ystart, -20);
    EXPECT_EQ(d.DrawRange.Yend, 80);
    EXPECT_EQ(d.DrawRange.GridIntervalX, 5);
    EXPECT_EQ(d.DrawRange.GridIntervalY, 2.5);
    // The ground drops its repeated point; the slip surface shares its ends with the ground.
    EXPECT_EQ(line(d, 0), (std::vector<ZahyouPoint>{{0, 50}, {20, 50}, {40, 60}, {60, 70}}));
    EXPECT_EQ(line(d, 1), (std::vector<ZahyouPoint>{{20, 50}, {25, 40}, {35, 45}, {60, 70}}));
    EXPECT_EQ((std::vector<int16_t>(d.SuberiKeijyou.begin(), d.SuberiKeijyou.begin() + 4)),
              (std::vector<int16_t>{1, 0, 0, 0}));
    EXPECT_EQ(line(d, 2), (std::vector<ZahyouPoint>{{10, 30}, {50, 40}}));
    EXPECT_EQ(d.TeityakuKeijyou[1], 2);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(line(d, 3 + k), (std::vector<ZahyouPoint>{{0, 45.0 - k}, {60, 44.0 - k}})) << k;
    // "硬 岩" is no soil label; blanks around "軟岩" are dropped. Each layer takes the name the
    // program gives a layer of its soil (a name that is no soil stays as the file has it) and
    // the polygon's fill colour.
    EXPECT_EQ(d.TisouTishitu[0], 2);
    EXPECT_EQ(d.TisouTishitu[1], 0);
    EXPECT_EQ(d.TisouTishitu[2], 8);
    EXPECT_EQ(d.TisouName[0], QStringLiteral("①層 粘性土"));
    EXPECT_EQ(d.TisouName[1], QStringLiteral("硬 岩"));
    EXPECT_EQ(d.TisouName[2], QStringLiteral("③層 軟岩"));
    EXPECT_EQ(d.TisouColor[0], 0x80FF);
    EXPECT_EQ(d.TisouColor[1], 0xFF);
    EXPECT_EQ(d.TisouColor[2], 0xFF);
}

// The file's layer table replaces the old one whole: a layer whose fill colour is no colour is
// white, as a layer of a cleared table, never the colour the old layer of that number had.
TEST(TikeiXml, AFillColourThatIsNoColourGivesTheLayerWhite)
{
    struct Case {
        const char* text; // PAINT_COLOR as the file holds it
        int32_t color;    // the layer's colour after the read
    };
    const Case cases[] = {{"C0C0C0", 0xC0C0C0}, {"a0f0dc", 0xA0F0DC}, {"0", 0},           {"", 0xFFFFFF},
                          {"GG", 0xFFFFFF},     {"1000000", 0xFFFFFF}, {"-FF", 0xFFFFFF}, {"(no PROPERTY)", 0xFFFFFF}};
    Design d;
    d.TisouColor.fill(0x123456);
    msg::ScriptedMessages messages;
    ASSERT_TRUE(ReadTikeiXml(fixturePath("layer_colours.xml"), d));
    EXPECT_TRUE(messages.calls().empty());
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].text);
        EXPECT_EQ(d.TisouColor[k], cases[k].color);
        EXPECT_EQ(d.TisouTishitu[k], 3);
        EXPECT_EQ(d.TisouName[k], basZahyou::CircledNumber(static_cast<int>(k) + 1) + QStringLiteral("層 砂質土"));
    }
}

namespace {

// Every slot of line l, counted or not.
std::vector<ZahyouPoint> row(const Design& d, int l)
{
    std::vector<ZahyouPoint> pts;
    for (int i = 0; i < ZahyouTable::kPoints; ++i)
        pts.push_back(d.ZahyouXY.at(l, i));
    return pts;
}

// A section with every line, shape codes on both coded lines, three stratum lines, three layers
// with soils, names and colours, and the three site texts.
Design everyPart()
{
    Design d;
    d.AncInput.setSiteName(QStringLiteral("元の地区"));
    d.AncInput.setSurveyLineName(QStringLiteral("元の測線"));
    d.AncInput.setRemarks(QStringLiteral("元の備考"));
    d.DrawRange.AxisFlag = 1;
    d.DrawRange.ScaleIntervalX = 20;
    setLine(d, 0, {{0, 50}, {20, 50}, {40, 60}, {60, 70}, {80, 70}});
    setLine(d, 1, {{20, 50}, {30, 40}, {50, 45}, {60, 70}});
    d.SuberiKeijyou[0] = 2;
    d.SuberiKeijyou[1] = 2;
    d.SuberiKeijyou[2] = 2;
    setLine(d, 2, {{0, 30}, {40, 35}, {80, 45}});
    d.TeityakuKeijyou[1] = 3;
    setLine(d, 3, {{0, 45}, {80, 55}});
    setLine(d, 4, {{0, 40}, {80, 50}});
    setLine(d, 5, {{0, 35}, {40, 38}, {80, 47}});
    for (size_t k = 0; k < 3; ++k) {
        d.TisouTishitu[k] = static_cast<int16_t>(4 + k);
        d.TisouName[k] = QStringLiteral("元の層%1").arg(k + 1);
        d.TisouColor[k] = static_cast<int32_t>(0x102030 * (k + 1));
    }
    return d;
}

} // namespace

// A read replaces what the file gives and leaves every other part of the section as it was,
// slot for slot: a line feature without points (a program without anchorage ground writes its
// feature empty), an empty site text, the stratum lines and the layer table of a file without
// them. Stratum lines given replace all twenty; a layer table given replaces the old one whole,
// and stratum lines given without polygons leave no layer with a soil.
TEST(TikeiXml, AReadReplacesOnlyWhatTheFileGives)
{
    struct Case {
        const char* file;
        bool ground, slide, teityaku, strata, layers; // given by the file
        const char *site, *line, *note;               // the texts it gives ("": none)
    };
    const Case cases[] = {
        {"terrain_full.xml", true, true, true, true, true, "現場A", "測線1", "備考です"},
        {"other_program.xml", true, true, false, false, false, "別現場", "", ""},
        {"strata_only.xml", false, false, false, true, true, "", "", ""},
        {"layers_only.xml", false, false, false, false, true, "", "測線L", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Design d = everyPart();
        const Design before = d;
        msg::ScriptedMessages messages;
        ASSERT_TRUE(ReadTikeiXml(fixturePath(QString::fromUtf8(c.file)), d));
        EXPECT_TRUE(messages.calls().empty());
        const auto part = [&](bool given, auto after, auto old, const char* what) {
            if (given)
                EXPECT_NE(after, old) << what << " is given and replaced";
            else
                EXPECT_EQ(after, old) << what << " is not given and stays";
        };
        part(c.ground, row(d, 0), row(before, 0), "ground");
        part(c.slide, row(d, 1), row(before, 1), "slip surface");
        part(c.slide, d.SuberiKeijyou, before.SuberiKeijyou, "slip-surface codes");
        part(c.teityaku, row(d, 2), row(before, 2), "anchorage ground");
        part(c.teityaku, d.TeityakuKeijyou, before.TeityakuKeijyou, "anchorage-ground codes");
        const auto strata = [](const Design& x) {
            std::vector<std::vector<ZahyouPoint>> rows;
            for (int l = 3; l <= 22; ++l)
                rows.push_back(row(x, l));
            return rows;
        };
        part(c.strata, strata(d), strata(before), "stratum lines");
        part(c.layers, d.TisouTishitu, before.TisouTishitu, "soils");
        part(c.layers, d.TisouName, before.TisouName, "layer names");
        part(c.layers, d.TisouColor, before.TisouColor, "layer colours");
        for (int l = 0; l < ZahyouTable::kLines; ++l)
            EXPECT_EQ(d.ZahyouCount[static_cast<size_t>(l)], static_cast<int16_t>(line(d, l).size()));
        // The site texts the file gives; nothing else of the design record changes.
        AncDesignRecord texts = before.AncInput;
        texts.setSiteName(*c.site ? QString::fromUtf8(c.site) : before.AncInput.siteName());
        texts.setSurveyLineName(*c.line ? QString::fromUtf8(c.line) : before.AncInput.surveyLineName());
        texts.setRemarks(*c.note ? QString::fromUtf8(c.note) : before.AncInput.remarks());
        EXPECT_EQ(d.AncInput.bytes(), texts.bytes());
        // The display range and grid always; the view's other settings stay.
        ViewSettingsRecord view = d.DrawRange;
        view.Xstart = view.Xend = view.Ystart = view.Yend = view.GridIntervalX = view.GridIntervalY = 0;
        EXPECT_EQ(view, before.DrawRange);
    }

    // What the partial files put in.
    Design d = everyPart();
    msg::ScriptedMessages messages;
    ASSERT_TRUE(ReadTikeiXml(fixturePath("other_program.xml"), d));
    EXPECT_EQ(line(d, 0), (std::vector<ZahyouPoint>{{0, 100}, {10, 100}, {20, 104}, {26, 108}, {32, 110}, {52, 120}, {75, 120}}));
    EXPECT_EQ(line(d, 1), (std::vector<ZahyouPoint>{{5, 100}, {20, 90}, {40, 95}, {60, 118}}));
    EXPECT_EQ(d.SuberiKeijyou, decltype(d.SuberiKeijyou){}); // no ARC_TYPE: straight, not the old arcs
    EXPECT_EQ(d.DrawRange.Xstart, -5);
    EXPECT_EQ(d.DrawRange.GridIntervalY, 5);
    d = everyPart();
    ASSERT_TRUE(ReadTikeiXml(fixturePath("strata_only.xml"), d));
    EXPECT_EQ(line(d, 3), (std::vector<ZahyouPoint>{{0, 96}, {75, 112}}));
    EXPECT_EQ(line(d, 4), (std::vector<ZahyouPoint>{{0, 91}, {40, 95}, {75, 106}}));
    EXPECT_EQ(d.ZahyouCount[5], 0); // the old third stratum line goes with the others
    EXPECT_EQ(row(d, 5), row(Design{}, 5));
    EXPECT_EQ(d.TisouTishitu, decltype(d.TisouTishitu){});
    EXPECT_EQ(d.TisouName[0], QString());
    EXPECT_EQ(d.TisouColor[0], 0xFFFFFF);
    d = everyPart();
    ASSERT_TRUE(ReadTikeiXml(fixturePath("layers_only.xml"), d));
    EXPECT_EQ(d.TisouTishitu[0], 3);
    EXPECT_EQ(d.TisouTishitu[1], 8);
    EXPECT_EQ(d.TisouTishitu[2], 0); // the old third layer goes with the table
    EXPECT_EQ(d.TisouName[1], QStringLiteral("②層 軟岩"));
    EXPECT_EQ(d.TisouColor[1], 0xFAC8D2);
    EXPECT_EQ(d.TisouColor[2], 0xFFFFFF);
}

TEST(TikeiXml, TheCheckRefusesLineFeaturesAbove400PointsOnly)
{
    struct Case {
        const char* file;
        bool accepted;
    };
    const Case cases[] = {{"ground_400.xml", true}, {"ground_401.xml", false}, {"polygon_600.xml", true}};
    for (const Case& c : cases) {
        msg::ScriptedMessages messages;
        EXPECT_EQ(CheckTikeiXml(fixturePath(c.file)), c.accepted) << c.file;
        if (c.accepted) {
            EXPECT_TRUE(messages.calls().empty());
            Design d;
            EXPECT_TRUE(ReadTikeiXml(fixturePath(c.file), d));
        } else {
            ASSERT_EQ(messages.calls().size(), 1u);
            EXPECT_EQ(messages.calls()[0].text,
                      QStringLiteral("琉鷺共通地形XMLファイル「") + fixturePath(c.file)
                          + QStringLiteral("」を読み込めませんでした。\n"
                                           "琉鷺共通地形XMLファイルの座標点が400点を超えているため、読み込みできません。"));
            EXPECT_EQ(messages.calls()[0].icon(), msg::vbExclamation);
        }
    }
}

TEST(TikeiXml, AnExternalEntityIsNeverExpanded)
{
    msg::ScriptedMessages messages;
    Design d;
    ASSERT_TRUE(ReadTikeiXml(fixturePath("doctype_entity.xml"), d));
    EXPECT_FALSE(d.AncInput.siteName().contains(QStringLiteral("SECRET")));
    EXPECT_EQ(d.AncInput.siteName(), QStringLiteral("&xxe;"));
    EXPECT_EQ(d.ZahyouCount[0], 2);
}

// The head of every refused read: the file named.
QString refusedHead(const QString& path)
{
    return QStringLiteral("琉鷺共通地形XMLファイル「") + path + QStringLiteral("」を読み込めませんでした。\n");
}

TEST(TikeiXml, AFailedReadLeavesTheSectionUntouched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two gigabytes that start like a terrain file, and a FIFO without a writer.
    const QString huge = dir.filePath(QStringLiteral("huge.xml"));
    testsupport::writeSparseFile(huge, testsupport::readFile(fixturePath("terrain_full.xml")), qint64(2) << 30);
    const QString pipe = dir.filePath(QStringLiteral("pipe.xml"));
    testsupport::FifoGuard fifo(pipe);
    ASSERT_TRUE(fifo.made());
    struct Case {
        QString path;
        int icon;
        const char* reason; // what follows the file's name
    };
    const Case cases[] = {
        {fixturePath("fails_halfway.xml"), msg::vbExclamation, "VERTEX_NUM が頂点を指していません。"},
        {fixturePath("bad_vertex.xml"), msg::vbExclamation, "VERTEX の値が数値ではありません。"},
        // vertices that no section can have
        {fixturePath("far_x_1e10.xml"), msg::vbExclamation, "VERTEX の座標が範囲を超えています。"},
        {fixturePath("far_y_minus_1e10.xml"), msg::vbExclamation, "VERTEX の座標"},
        {fixturePath("far_x_1e308.xml"), msg::vbExclamation, "VERTEX の座標"},
        {fixturePath("far_y_9e13.xml"), msg::vbExclamation, "VERTEX の座標"},
        // not well-formed: the parser's reason with the line of the fault
        {fixturePath("broken.xml"), 0, "XMLファイルを解析できませんでした。\n"},
        {fixturePath("bad_start_tag.xml"), 0, "XMLファイルを解析できませんでした。\n開始タグが正しくありません。（6行目）"},
        {fixturePath("no_such_file.xml"), msg::vbExclamation, "ファイルを開けませんでした。"},
        {huge, msg::vbExclamation, "大きすぎるため読み込めません（16,777,216 バイトを超えています）。"},
        {pipe, msg::vbExclamation, "通常のファイルではありません（FIFO、デバイスなど）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        fifo.rearm();
        Design d;
        d.AncInput.setSiteName(QStringLiteral("元の現場"));
        setLine(d, 0, {{1, 2}, {3, 4}, {5, 6}});
        setLine(d, 1, {{1, 1}, {2, 2}});
        d.DrawRange.Xend = 77;
        const Design before = d;
        msg::ScriptedMessages messages;
        EXPECT_FALSE(ReadTikeiXml(c.path, d));
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.startsWith(refusedHead(c.path) + QString::fromUtf8(c.reason)))
            << messages.calls()[0].text.toStdString();
        EXPECT_EQ(messages.calls()[0].icon(), c.icon);
        EXPECT_EQ(d.ZahyouXY, before.ZahyouXY);
        EXPECT_EQ(d.ZahyouCount, before.ZahyouCount);
        EXPECT_EQ(d.AncInput.siteName(), QStringLiteral("元の現場"));
        EXPECT_EQ(d.DrawRange, before.DrawRange);
        EXPECT_FALSE(fifo.rescued()); // the FIFO refused at once, never opened
    }
}

TEST(TikeiXml, WriteThenReadGivesTheSectionBack)
{
    Design d;
    d.AncInput.setSiteName(QStringLiteral("現場"));
    d.AncInput.setSurveyLineName(QStringLiteral("No.5"));
    d.AncInput.setRemarks(QStringLiteral("備考"));
    d.DrawRange.Xstart = 0;
    d.DrawRange.Xend = 120;
    d.DrawRange.Ystart = -10;
    d.DrawRange.Yend = 90;
    d.DrawRange.GridIntervalX = 10;
    d.DrawRange.GridIntervalY = 5;
    setLine(d, 0, {{0, 50}, {20, 50}, {40, 60.125}, {60, 70}});
    // The slip surface meets the ground at (20, 50), once within 1e-6.
    setLine(d, 1, {{20.0000004, 50}, {30, 40}, {60, 70}});
    d.SuberiKeijyou = {};
    d.SuberiKeijyou[0] = 1;
    d.SuberiKeijyou[1] = 3;
    setLine(d, 2, {{0, 0}, {60, 10}});
    d.TeityakuKeijyou = {};
    d.TeityakuKeijyou[1] = 5;
    setLine(d, 5, {{0, 30}, {60, 35}});  // stratum line 3
    setLine(d, 11, {{0, 20}, {60, 25}}); // stratum line 9
    d.TisouTishitu[0] = 2;
    d.TisouTishitu[1] = 10;
    d.TisouColor[0] = 0x0080FF;
    d.TisouColor[1] = 0xC0C0C0;
    TikeiWriteInput in;
    in.polygons = {{{0, 50}, {20, 50}, {0, 30}}, {{0, 30}, {60, 35}, {60, 0}, {0, 0}}};

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/sub/terrain.xml");
    ASSERT_TRUE(WriteTikeiXml(d, path, in));
    const QString text = cp932::toUnicode(testsupport::readFile(path));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding = \"shift_jis\"?>")));
    EXPECT_EQ(text.count(QStringLiteral("<VERTEX>")), 12); // 4 ground, 1 slip, 2 anchorage, 4 strata, 1 polygon
    EXPECT_TRUE(text.contains(QStringLiteral("<NAME>地層線3</NAME>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<NAME>地層線9</NAME>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<PAINT_COLOR>80FF</PAINT_COLOR>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<NAME>硬岩</NAME>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<GRID>10,5,10,5</GRID>")));

    Design back;
    msg::ScriptedMessages messages;
    ASSERT_TRUE(ReadTikeiXml(path, back));
    EXPECT_EQ(back.AncInput.siteName(), QStringLiteral("現場"));
    EXPECT_EQ(back.AncInput.surveyLineName(), QStringLiteral("No.5"));
    EXPECT_EQ(back.DrawRange.Xend, 120);
    EXPECT_EQ(back.DrawRange.GridIntervalY, 5);
    EXPECT_EQ(line(back, 0), line(d, 0));
    EXPECT_EQ(line(back, 1), (std::vector<ZahyouPoint>{{20, 50}, {30, 40}, {60, 70}}));
    EXPECT_EQ(back.SuberiKeijyou[0], 1);
    EXPECT_EQ(back.SuberiKeijyou[1], 3);
    EXPECT_EQ(back.TeityakuKeijyou[1], 5);
    // Stratum lines close up in file order.
    EXPECT_EQ(line(back, 3), line(d, 5));
    EXPECT_EQ(line(back, 4), line(d, 11));
    EXPECT_EQ(back.ZahyouCount[5], 0);
    EXPECT_EQ(back.TisouTishitu[0], 2);
    EXPECT_EQ(back.TisouTishitu[1], 10);
}

// Everything the file holds comes back: the site texts, the display range and grid, every
// line with its shape codes, and each layer's soil, name and colour (two layers of one soil
// in colours of their own included).
TEST(TikeiXml, WhatIsWrittenIsReadBackWhole)
{
    Design d;
    d.AncInput.setSiteName(QStringLiteral("○○地区"));
    d.AncInput.setSurveyLineName(QStringLiteral("測線 No.12+5.0"));
    d.AncInput.setRemarks(QStringLiteral("平成の崩壊"));
    d.DrawRange.Xstart = -12.5;
    d.DrawRange.Xend = 130;
    d.DrawRange.Ystart = 20;
    d.DrawRange.Yend = 95.25;
    d.DrawRange.GridIntervalX = 5;
    d.DrawRange.GridIntervalY = 2.5;
    setLine(d, 0, {{0, 40}, {15.5, 40}, {35.125, 55.5}, {60, 72.25}, {80, 72.25}});
    setLine(d, 1, {{15.5, 40}, {30, 36.75}, {50, 45}, {60, 72.25}});
    d.SuberiKeijyou = {};
    d.SuberiKeijyou[1] = 2;
    d.SuberiKeijyou[2] = 4;
    setLine(d, 2, {{0, 25}, {40, 30}, {80, 45}});
    d.TeityakuKeijyou = {};
    d.TeityakuKeijyou[0] = 1;
    d.TeityakuKeijyou[2] = 5;
    setLine(d, 3, {{0, 35}, {80, 50}});
    setLine(d, 4, {{0, 28}, {40, 31}, {80, 40}});
    d.TisouTishitu[0] = 4;
    d.TisouTishitu[1] = 8;
    d.TisouTishitu[2] = 8;
    d.TisouName[0] = basZahyou::DefaultLayerName(1, 4);
    d.TisouName[1] = basZahyou::DefaultLayerName(2, 8);
    d.TisouName[2] = basZahyou::DefaultLayerName(3, 8);
    d.TisouColor[0] = 0xE6E6AA;
    d.TisouColor[1] = 0xD2C8FA;
    d.TisouColor[2] = 0x102030; // a soil's second layer in a colour of its own
    TikeiWriteInput in;
    in.polygons = {{{0, 40}, {15.5, 40}, {0, 35}}, {{0, 35}, {80, 50}, {80, 40}, {0, 28}}, {{0, 28}, {80, 40}, {80, 20}, {0, 20}}};

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/terrain.xml");
    msg::ScriptedMessages messages;
    ASSERT_TRUE(WriteTikeiXml(d, path, in));

    Design back; // cleared as the section screen clears it before a read
    ClearStrataTable(back);
    ASSERT_TRUE(ReadTikeiXml(path, back));
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(back.AncInput.siteName(), d.AncInput.siteName());
    EXPECT_EQ(back.AncInput.surveyLineName(), d.AncInput.surveyLineName());
    EXPECT_EQ(back.AncInput.remarks(), d.AncInput.remarks());
    EXPECT_EQ(back.DrawRange.Xstart, d.DrawRange.Xstart);
    EXPECT_EQ(back.DrawRange.Xend, d.DrawRange.Xend);
    EXPECT_EQ(back.DrawRange.Ystart, d.DrawRange.Ystart);
    EXPECT_EQ(back.DrawRange.Yend, d.DrawRange.Yend);
    EXPECT_EQ(back.DrawRange.GridIntervalX, d.DrawRange.GridIntervalX);
    EXPECT_EQ(back.DrawRange.GridIntervalY, d.DrawRange.GridIntervalY);
    for (int l = 0; l < 23; ++l)
        EXPECT_EQ(line(back, l), line(d, l)) << "line " << l;
    EXPECT_EQ(back.SuberiKeijyou, d.SuberiKeijyou);
    EXPECT_EQ(back.TeityakuKeijyou, d.TeityakuKeijyou);
    EXPECT_EQ(back.TisouTishitu, d.TisouTishitu);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(back.TisouName[k], d.TisouName[k]) << k;
        EXPECT_EQ(back.TisouColor[k], d.TisouColor[k]) << k;
    }
    EXPECT_TRUE(back.TisouName[3].isEmpty()); // no fourth layer in the file
}

TEST(TikeiXml, AnEmptySectionWritesTheThreeLineFeaturesWithoutShape)
{
    Design d;
    const QString text = cp932::toUnicode(TikeiXmlBytes(d, TikeiWriteInput{}));
    EXPECT_EQ(text.count(QStringLiteral("<FEATURE>")), 3);
    EXPECT_FALSE(text.contains(QStringLiteral("<SHAPE>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<VERTEX_LIST />")) || text.contains(QStringLiteral("<VERTEX_LIST/>")));
}

TEST(TikeiXml, AFailedSaveIsReportedWithTheFileNameAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/x/y/terrain.xml"); // two missing levels
    msg::ScriptedMessages messages;
    Design d;
    EXPECT_FALSE(WriteTikeiXml(d, path, TikeiWriteInput{}));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(path));

    // A read-only folder: the file already there stays whole.
    const QString ro = dir.path() + QStringLiteral("/ro");
    QDir().mkdir(ro);
    const QString old = ro + QStringLiteral("/terrain.xml");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    messages.clear();
    const bool saved = WriteTikeiXml(d, old, TikeiWriteInput{});
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!saved) { // (a test run with root rights may write anyway)
        EXPECT_EQ(testsupport::readFile(old), QByteArray("old"));
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.contains(old));
    }
}

TEST(TikeiXml, ASectionWithAPointNoSectionCanHaveIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/terrain.xml");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    struct Case {
        int line;
        ZahyouPoint p;
    };
    const Case cases[] = {
        {0, {1e14, 5}},         // beyond the range of the vertex pool's cell numbers
        {3, {2, -1.0000001e9}}, // a stratum line just beyond the bound
        {1, {std::numeric_limits<double>::quiet_NaN(), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Design d;
        setLine(d, 0, {{0, 10}, {20, 10}});
        setLine(d, c.line, {{0, 5}, c.p});
        msg::ScriptedMessages messages;
        EXPECT_FALSE(WriteTikeiXml(d, path, TikeiWriteInput{}));
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("座標が範囲を超えています")));
        EXPECT_EQ(testsupport::readFile(path), QByteArray("old"));
    }
    // The bound itself is a coordinate a section can have.
    Design d;
    setLine(d, 0, {{-1e9, 10}, {1e9, 10}});
    msg::ScriptedMessages messages;
    EXPECT_TRUE(WriteTikeiXml(d, path, TikeiWriteInput{}));
    Design back;
    ASSERT_TRUE(ReadTikeiXml(path, back));
    EXPECT_EQ(line(back, 0), line(d, 0));
}

TEST(TikeiXml, VertexPoolMergesPointsCloserThan1e6)
{
    VertexPool pool;
    EXPECT_EQ(pool.AddVertex(0, 0), 0);
    EXPECT_EQ(pool.AddVertex(1, 1), 1);
    EXPECT_EQ(pool.AddVertex(1 + 9e-7, 1 - 9e-7), 1);
    EXPECT_EQ(pool.AddVertex(0, 5), 2);
    EXPECT_EQ(pool.AddVertex(1e-6, 5), 3); // 1e-6 apart: two vertices, though "0.000" is equal
    EXPECT_EQ(pool.AddVertex(-5e-7, 4e-7), 0);
    EXPECT_EQ(pool.FindVertex(0.00001, 0), -1);
    EXPECT_EQ(pool.VertexCount(), 4);
}
