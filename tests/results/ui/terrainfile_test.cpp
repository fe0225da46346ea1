// The common terrain file gives every reader the engineer's own lines and every soil on its own
// ground. Each section is typed, recognised at its edge and given a soil of its own for every
// layer, then written through 「データ互換」 → 保存 with the view at that edge and far below it,
// and read back twice: by a reader written on its own to the file's documentation
// (tests/tools/check_terrain_xml.py: it closes the file's lines at the file's lower edge and
// gives layer k the soil of the k-th polygon feature) and by 「データ互換」 → 読込. Both must give
// the lines point for point and, wherever the writer's section measures a soil, that soil.
#include "shippedsample.h"
#include "../../layout/section_generator.h"
#include "sectionlines.h"

#include "links/sectionimport.h"
#include "links/tikeixml.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "platform/messages.h"
#include "section/ui/sectionimporthooks.h"
#include "strata/layercarry.h"
#include "strata/layerlines.h"
#include "strata/layerpolygons.h"
#include "strata/recordlayers.h"
#include "strata/tikeilayers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using TfRing = std::vector<ZahyouPoint>;

// A soil of its own for each layer, so that a soil on another layer's ground shows.
constexpr int16_t kTfSoils[] = {4, 6, 8, 3, 9, 10, 2, 5, 7, 1};

// The ground of a design's layers as it measures them, closed at `bottom`: each piece with its
// layer's soil.
struct TfPiece {
    TfRing ring;
    int16_t soil = 0;
};
std::vector<TfPiece> tfMeasured(const Design& d, double bottom)
{
    DrawViewRecord view = kWorldView;
    view.Ymin = bottom;
    auto buf = std::make_unique<links::TrelBuffers>();
    strata::ViewLayers shown;
    strata::MakeTisouPolygon(d, view, *buf, &shown);
    std::vector<TfPiece> out;
    for (const strata::LayerPiece& piece : shown.Pieces)
        out.push_back({piece.Outline, d.TisouTishitu[static_cast<size_t>(piece.Layer)]});
    return out;
}

// The soil a design measures at a point; -1 outside every layer.
int tfSoilAt(const std::vector<TfPiece>& ground, const ZahyouPoint& p)
{
    for (const TfPiece& piece : ground)
        if (sectionlines::insideRing(piece.ring, p.X, p.Y))
            return piece.soil;
    return -1;
}

// The section recognised at `edge`, each layer given a soil of its own.
void tfRecognise(Design& d, double edge)
{
    d.DrawRange.Ystart = edge;
    strata::RecordLayers(d, edge);
    ASSERT_TRUE(d.Recognised.Inner);
    ASSERT_FALSE(d.Recognised.Inner->empty());
    ASSERT_LE(d.Recognised.Inner->size(), std::size(kTfSoils));
    for (size_t i = 0; i < d.Recognised.Inner->size(); ++i) {
        d.TisouTishitu[i] = kTfSoils[i];
        d.TisouColor[i] = 0x010203 * kTfSoils[i];
    }
}

// 「データ互換」 → 保存 to `path`, the question (if any) answered `answer`; the messages shown.
std::vector<msg::Request> tfSave(Design& d, const QString& path, int answer = msg::vbYes)
{
    links::SectionHooks hooks;
    hooks.showChooser = [] { return links::DataExchangeChoice::SaveTikei; };
    hooks.askSavePath = [&path] { return path; };
    hooks.tikeiWriteInput = [&d] { return sectionui::TikeiWriteInputOf(d); };
    msg::ScriptedMessages answers;
    if (!sectionui::TikeiWriteInputOf(d).question.isEmpty())
        answers.queue(answer);
    answers.queue(msg::vbNo); // the file is not opened
    links::DataExchangeCommand(d, hooks);
    return answers.calls();
}

// 「データ互換」 → 読込 of `path` into a new section.
Design tfRead(const QString& path)
{
    Design e;
    links::SectionHooks hooks;
    hooks.showChooser = [] { return links::DataExchangeChoice::ReadTikei; };
    hooks.askOpenPath = [&path] { return path; };
    hooks.recordLayers = [](Design& design, double bottom) { strata::RecordLayers(design, bottom); };
    msg::ScriptedMessages answers;
    answers.queue(msg::vbOK); // replace the section
    links::DataExchangeCommand(e, hooks);
    return e;
}

// The file as the independent reader reads it.
QJsonObject tfReadOnItsOwn(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/check_terrain_xml.py"), path});
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject file = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue& problem : file[QStringLiteral("problems")].toArray())
        ADD_FAILURE() << problem.toString().toStdString();
    return file;
}

TfRing tfJsonLine(const QJsonValue& v)
{
    TfRing out;
    for (const QJsonValue& p : v.toArray())
        out.push_back({p.toArray()[0].toDouble(), p.toArray()[1].toDouble()});
    return out;
}

void tfExpectSameLine(const TfRing& got, const TfRing& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, 1e-9) << what << " point " << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 1e-9) << what << " point " << i;
    }
}

// The design's strata lines of two points or more, in order.
std::vector<TfRing> tfStrata(const Design& d)
{
    std::vector<TfRing> out;
    for (int l = 3; l <= 22; ++l)
        if (d.ZahyouCount[static_cast<size_t>(l)] >= 2)
            out.push_back(sectionlines::line(d, l));
    return out;
}

// The lines a file written from `d` holds, as its vertices' text gives them (to the millimetre):
// the ground line and the strata lines of two points or more as the layers are built of them
// (an end typed within a millimetre of another line on it, the point it reaches a vertex of that
// line).
TfRing tfToMillimetre(TfRing line)
{
    for (ZahyouPoint& p : line)
        p = {std::round(p.X * 1000) / 1000, std::round(p.Y * 1000) / 1000};
    return line;
}
TfRing tfWrittenGround(const Design& d)
{
    return tfToMillimetre(strata::LayerLines(d, ConectXML::kTikeiMaxPoints)[0]);
}
std::vector<TfRing> tfWrittenStrata(const Design& d)
{
    const std::vector<TfRing> joined = strata::LayerLines(d, ConectXML::kTikeiMaxPoints);
    std::vector<TfRing> out;
    for (int l = 3; l <= 22; ++l)
        if (d.ZahyouCount[static_cast<size_t>(l)] >= 2)
            out.push_back(tfToMillimetre(joined[static_cast<size_t>(l)]));
    return out;
}

// The file written from `d` read by both readers: the lines as the layers are built of them, and every soil of `d` on
// its own ground (checked at a point of every piece of `d`'s layers closed at `deep`).
void tfExpectReadBackWhole(const Design& d, const QString& path, double fileEdge, double deep)
{
    const std::vector<TfPiece> truth = tfMeasured(d, deep);
    ASSERT_FALSE(truth.empty());

    const QJsonObject own = tfReadOnItsOwn(path);
    EXPECT_TRUE(own[QStringLiteral("accepted")].toBool()) << own[QStringLiteral("refused")].toString().toStdString();
    EXPECT_EQ(own[QStringLiteral("bottom")].toDouble(), fileEdge);
    const QJsonObject lines = own[QStringLiteral("lines")].toObject();
    tfExpectSameLine(tfJsonLine(lines[QStringLiteral("ground")]), tfWrittenGround(d), "ground (own reader)");
    const QJsonArray strata = lines[QStringLiteral("strata")].toArray();
    const std::vector<TfRing> typed = tfWrittenStrata(d);
    ASSERT_EQ(strata.size(), static_cast<qsizetype>(typed.size()));
    for (size_t l = 0; l < typed.size(); ++l)
        tfExpectSameLine(tfJsonLine(strata[static_cast<qsizetype>(l)]), typed[l], "stratum line (own reader)");
    const QJsonArray layers = own[QStringLiteral("layers")].toArray();
    ASSERT_FALSE(layers.isEmpty());
    EXPECT_LE(layers.size(), ConectXML::kTikeiReaderLayers);
    for (qsizetype k = 0; k < layers.size(); ++k) {
        const QJsonObject layer = layers[k].toObject();
        const QJsonArray inner = layer[QStringLiteral("inner")].toArray();
        EXPECT_EQ(layer[QStringLiteral("soil")].toInt(), tfSoilAt(truth, {inner[0].toDouble(), inner[1].toDouble()}))
            << "layer " << k + 1 << " of the own reader";
    }
    // Every piece of ground above the file's edge lies in a layer of that soil (the smallest
    // outline that holds it: a lens lies within the outline of the layer around it).
    for (const TfPiece& piece : tfMeasured(d, fileEdge)) {
        const std::optional<ZahyouPoint> p = strata::PointInsideOutline(piece.ring);
        ASSERT_TRUE(p);
        int soil = -1;
        double smallest = INFINITY;
        for (const QJsonValue& v : layers) {
            const QJsonObject layer = v.toObject();
            const double area = layer[QStringLiteral("area")].toDouble();
            if (area < smallest && sectionlines::insideRing(tfJsonLine(layer[QStringLiteral("points")]), p->X, p->Y)) {
                soil = layer[QStringLiteral("soil")].toInt();
                smallest = area;
            }
        }
        EXPECT_EQ(soil, piece.soil) << "ground at (" << p->X << ", " << p->Y << ") in the own reader";
    }

    const Design e = tfRead(path);
    tfExpectSameLine(sectionlines::line(e, 0), tfWrittenGround(d), "ground (read back)");
    EXPECT_EQ(tfStrata(e).size(), typed.size());
    for (size_t l = 0; l < std::min(typed.size(), tfStrata(e).size()); ++l)
        tfExpectSameLine(tfStrata(e)[l], typed[l], "stratum line (read back)");
    const std::vector<TfPiece> read = tfMeasured(e, deep);
    for (const TfPiece& piece : truth) {
        const std::optional<ZahyouPoint> p = strata::PointInsideOutline(piece.ring);
        ASSERT_TRUE(p);
        EXPECT_EQ(tfSoilAt(read, *p), piece.soil) << "ground at (" << p->X << ", " << p->Y << ") read back";
    }
}

// The sample's second stratum line bent into a valley dipping to 85 (crossing the edge at 90).
const TfRing kTfValley{{0, 95}, {30, 97}, {40, 85}, {50, 100}, {60, 104}, {75, 108}};

struct TfCase {
    const char* name;
    std::function<void(Design&)> type;
    double edge;
    // Views written at besides the edge and −100 (one that cuts a layer into pieces, one below
    // the edge), each with whether the file is closed at the edge after the question.
    std::vector<std::pair<double, bool>> more = {};
    // Closed at the edge after the question when written at −100.
    bool askedFar = true;
    // Done after the soils were given, not recognised yet.
    std::function<void(Design&)> later = {};
};

const TfCase kTfCases[] = {
    // Ground (0,10) (20,10) (20.01,12) (25,12) (25.01,0.1) (30,0.1), a line from the foot of the
    // step down to the edge at 0: below it the two blocks stay apart only as the section
    // measures them.
    {"the step section",
     [](Design& d) {
         for (int l = 3; l <= 22; ++l)
             sectionlines::setLine(d, l, {});
         sectionlines::setLine(d, 0, {{0, 10}, {20, 10}, {20.01, 12}, {25, 12}, {25.01, 0.1}, {30, 0.1}});
         sectionlines::setLine(d, 3, {{20, 10}, {20, 0}});
         d.DrawRange.Xstart = 0;
         d.DrawRange.Xend = 30;
         d.DrawRange.Yend = 20;
     },
     0},
    {"the bench",
     [](Design& d) {
         sectionlines::setLine(d, 4, {{0, 99}, {35, 99}, {40, 105}, {55, 105}, {56, 91}, {75, 91}});
         sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{35, 99}, {35, 90}});
     },
     90, {{95, false}}},
    {"the valley", [](Design& d) { sectionlines::setLine(d, 4, kTfValley); }, 90, {{95, false}}},
    // The line runs from 地層線①'s vertex (40,106), so that a reader of the lines as typed and the
    // layers (whose line ends reach the lines they were typed onto) divide the same ground.
    {"the line on the edge",
     [](Design& d) { sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{40, 106}, {50, 100}}); }, 100,
     // From 102 the sliver left of the line lies wholly below the view: closed there, the file
     // would not hold its soil.
     {{102, true}, {90, true}}},
    // The same wedge cut by a line whose end is typed 0.29 mm under 地層線① (whose course at X 48
    // is 108.5143): the layers are built with the end on 地層線①, and so is the file written, the
    // point a vertex of both lines; written as typed, a reader would find the wedge one with the
    // rock beside it.
    {"an end typed 0.29 mm under 地層線①",
     [](Design& d) { sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{48, 108.514}, {53, 100}}); }, 100,
     {{90, true}}},
    // A lens of another rock inside the rock mass: a layer with a hole around it.
    {"the lens",
     [](Design& d) {
         sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}});
     },
     // It divides nothing below the edge that the lines as typed do not.
     90, {{93, false}}, false},
    // The valley with the ground line's last point corrected by 0.5 m since, not recognised yet:
    // written as that change is recognised.
    {"the valley, a far ground point corrected since", [](Design& d) { sectionlines::setLine(d, 4, kTfValley); }, 90,
     {{95, false}}, true, [](Design& d) { d.ZahyouXY.at(0, d.ZahyouCount[0] - 1).Y += 0.5; }},
};

constexpr double kTfFar = -100;

} // namespace

// Written at the edge the layers were recognised at, or at a view above it that cuts a layer into
// pieces, the file is closed at the view without a word (each piece a polygon of the layer's
// soil, in the order a reader numbers them). With the view below the edge, where the lines as
// typed no longer divide the layers the section measures, or above it where a layer lies wholly
// below the view, the engineer is asked first and the file is closed at the recognition's edge;
// either way both readers get the lines as the layers are built of them (an end typed within a
// millimetre of another line on it) and every soil on its own ground.
TEST(TerrainFile, BothReadersGetTheLinesAsTheLayersAreBuiltAndEverySoilOnItsOwnGround)
{
    for (const TfCase& c : kTfCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<double, bool>> views{{c.edge, false}, {kTfFar, c.askedFar}};
        views.insert(views.end(), c.more.begin(), c.more.end());
        for (const auto& [view, closedAtEdge] : views) {
            SCOPED_TRACE(testing::Message() << "view from " << view);
            resultlisttest::ShippedSample sample;
            ASSERT_TRUE(sample.ok);
            Design& d = sample.d;
            c.type(d);
            ASSERT_NO_FATAL_FAILURE(tfRecognise(d, c.edge));
            if (c.later)
                c.later(d);
            d.DrawRange.Ystart = view;
            const ConectXML::TikeiWriteInput in = sectionui::TikeiWriteInputOf(d);
            EXPECT_TRUE(in.refusal.isEmpty()) << in.refusal.toStdString();
            EXPECT_EQ(in.question.isEmpty(), !closedAtEdge) << in.question.toStdString();
            const double fileEdge = in.lowerEdge.value_or(view);
            EXPECT_EQ(fileEdge, closedAtEdge ? c.edge : view);

            QTemporaryDir dir;
            const QString path = dir.path() + QStringLiteral("/section.xml");
            const std::vector<msg::Request> said = tfSave(d, path);
            ASSERT_TRUE(QFile::exists(path));
            if (closedAtEdge) {
                ASSERT_FALSE(said.empty());
                EXPECT_TRUE(said.front().text.contains(QStringLiteral("地層認識の下端（標高 %1 m）").arg(c.edge, 0, 'f', 3)))
                    << said.front().text.toStdString();
            }
            EXPECT_EQ(d.DrawRange.Ystart, view) << "the writing changed the view";
            ASSERT_NO_FATAL_FAILURE(tfExpectReadBackWhole(d, path, fileEdge, kTfFar));
        }
    }
}

// Answered 「いいえ」, the question leaves no file.
TEST(TerrainFile, AQuestionAnsweredNoWritesNothing)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    Design& d = sample.d;
    kTfCases[0].type(d);
    ASSERT_NO_FATAL_FAILURE(tfRecognise(d, 0));
    d.DrawRange.Ystart = kTfFar;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/section.xml");
    const std::vector<msg::Request> said = tfSave(d, path, msg::vbNo);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said.front().style & msg::vbYesNo);
    EXPECT_FALSE(QFile::exists(path));
}

// A stratum line of 400 points that ends on the recognised edge, the view far below: the file
// holds its 400 points (before, 401, and the program refused its own file), every reader's check
// lets it through (a polygon outline beyond 400 points is written without its SHAPE) and both
// readers give every soil its ground. One point more is refused before anything is written, with
// the line named.
TEST(TerrainFile, AFourHundredPointLineIsWrittenAsTypedAndOneMoreIsTold)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    Design& d = sample.d;
    for (int l = 3; l <= 22; ++l)
        sectionlines::setLine(d, l, {});
    sectionlines::setLine(d, 0, {{0, 20}, {100, 20}});
    TfRing line;
    for (int i = 0; i < 399; ++i)
        line.push_back({i * 0.125, 10 + (i % 2) * 0.25});
    line.push_back({50, 0});
    sectionlines::setLine(d, 3, line);
    d.DrawRange.Xstart = 0;
    d.DrawRange.Xend = 100;
    d.DrawRange.Yend = 30;
    ASSERT_NO_FATAL_FAILURE(tfRecognise(d, 0));
    ASSERT_EQ(d.Recognised.Inner->size(), 2u);
    d.DrawRange.Ystart = kTfFar;

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/section.xml");
    tfSave(d, path);
    ASSERT_TRUE(QFile::exists(path));
    ConectXML::TikeiFileData file;
    ASSERT_TRUE(ConectXML::LoadTikeiXml(path, file));
    ASSERT_EQ(file.strata.size(), 1u);
    EXPECT_EQ(file.strata[0].points.size(), 400u);
    ASSERT_NO_FATAL_FAILURE(tfExpectReadBackWhole(d, path, 0, kTfFar));

    // One point more: told, with the line and what to do, and nothing written.
    sectionlines::setLine(d, 3, [&] {
        TfRing more = line;
        more.insert(more.end() - 1, {49.95, 10});
        return more;
    }());
    const QString second = dir.path() + QStringLiteral("/more.xml");
    const std::vector<msg::Request> said = tfSave(d, second);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said.front().text.contains(QStringLiteral("地層線①の座標点が401点あり"))) << said.front().text.toStdString();
    EXPECT_TRUE(said.front().text.contains(QStringLiteral("400点以下にしてから保存してください")));
    EXPECT_FALSE(QFile::exists(second));
}

// Two lenses typed below the edge the sample was recognised at (90), every layer with a soil, the
// view far below: closed at the view, each lens would be read back as a layer without a soil. The
// question names both, as the search names every ground of no layer it stops at, and the file is
// closed at the recognition's edge.
TEST(TerrainFile, TheQuestionNamesEveryGroundOfNoLayer)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    Design& d = sample.d;
    ASSERT_NO_FATAL_FAILURE(tfRecognise(d, 90));
    sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{10, 80}, {20, 80}, {20, 82}, {10, 82}, {10, 80}});
    sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{40, 70}, {50, 70}, {50, 72}, {40, 72}, {40, 70}});
    ASSERT_NO_FATAL_FAILURE(tfRecognise(d, 90));
    d.DrawRange.Ystart = kTfFar;
    const ConectXML::TikeiWriteInput in = sectionui::TikeiWriteInputOf(d);
    ASSERT_TRUE(in.lowerEdge);
    EXPECT_EQ(*in.lowerEdge, 90);
    EXPECT_TRUE(in.question.contains(QStringLiteral("の下の地盤（標高 80.000 m～82.000 m）"))) << in.question.toStdString();
    EXPECT_TRUE(in.question.contains(QStringLiteral("の下の地盤（標高 70.000 m～72.000 m）"))) << in.question.toStdString();
    EXPECT_TRUE(in.question.contains(QStringLiteral("はどの地層にも含まれず"))) << in.question.toStdString();
}

// A line of 25 teeth recognised below them (two layers): a view whose edge cuts the ground under
// the line into 26 pockets would give a reader 27 layers, more than it keeps; the engineer is asked
// and the file holds the two layers, closed at the recognition's edge. Recognised at that view
// itself (27 layers), the engineer is asked whether to write what a reader keeps, the rest named. A file
// of more polygon features than a section holds is refused on reading, not read with soils lost.
TEST(TerrainFile, ASectionCutIntoMoreLayersThanAReaderKeepsIsToldBeforeWriting)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    Design& d = sample.d;
    for (int l = 3; l <= 22; ++l)
        sectionlines::setLine(d, l, {});
    sectionlines::setLine(d, 0, {{0, 20}, {100, 20}});
    TfRing teeth{{0, 12}};
    for (int i = 0; i < 25; ++i) {
        teeth.push_back({4.0 * i + 2, 5});
        teeth.push_back({4.0 * i + 4, 12});
    }
    sectionlines::setLine(d, 3, teeth);
    d.DrawRange.Xstart = 0;
    d.DrawRange.Xend = 100;
    d.DrawRange.Yend = 30;
    ASSERT_NO_FATAL_FAILURE(tfRecognise(d, 0));
    ASSERT_EQ(d.Recognised.Inner->size(), 2u);
    d.DrawRange.Ystart = 8;
    EXPECT_EQ(strata::TikeiReaderLayers(d, 8).size(), 27u);

    const ConectXML::TikeiWriteInput in = sectionui::TikeiWriteInputOf(d);
    EXPECT_TRUE(in.question.contains(QStringLiteral("地層が27層に分かれ"))) << in.question.toStdString();
    ASSERT_TRUE(in.lowerEdge);
    EXPECT_EQ(*in.lowerEdge, 0);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/teeth.xml");
    tfSave(d, path);
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_NO_FATAL_FAILURE(tfExpectReadBackWhole(d, path, 0, kTfFar));

    // Recognised at 8: 27 layers, no edge that holds them within what a reader keeps. Asked
    // whether to write the lines and the soils of the first 20 layers (the rest named);
    // 「いいえ」 writes nothing.
    d.DrawRange.Ystart = 8;
    strata::RecordLayers(d, 8);
    ASSERT_EQ(d.Recognised.Inner->size(), 27u);
    const QString refused = dir.path() + QStringLiteral("/refused.xml");
    const std::vector<msg::Request> said = tfSave(d, refused, msg::vbNo);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said.front().style & msg::vbYesNo);
    EXPECT_TRUE(said.front().text.contains(QStringLiteral("地層が27層に分かれ"))) << said.front().text.toStdString();
    EXPECT_TRUE(said.front().text.contains(QStringLiteral("上から20層目までを保存します")));
    EXPECT_TRUE(said.front().text.contains(QStringLiteral("27層目：地層線①の下の地盤")));
    EXPECT_FALSE(QFile::exists(refused));

    // A file of 22 polygon features (written by an earlier version at such a view) is refused.
    QByteArray bytes = ConectXML::TikeiXmlBytes(d, [] {
        ConectXML::TikeiWriteInput many;
        many.featuresGiven = true;
        for (int k = 0; k < 22; ++k)
            many.features.push_back({{{0, 0}, {1, 0}, {1, 1}}, 3, 0});
        return many;
    }());
    ConectXML::TikeiFileData data;
    QString message;
    int style = 0;
    EXPECT_FALSE(ConectXML::ParseTikeiXml(bytes, data, &message, &style));
    EXPECT_TRUE(message.contains(QStringLiteral("地層ポリゴンが21個を超えている"))) << message.toStdString();
}

namespace {

// The sample typed 100 m higher with its second stratum line bent into a bench and a line from
// the bench's foot at x 35 down to 190, recognised at 190 (the view 190 to 330), each layer given
// a soil of its own, with a bedrock line (0,100)–(170,120) typed since, 70 to 100 m below every
// anchor and below the recognition's edge: no layer holds the ground under it.
void tfTypedWithBedrock(Design& d)
{
    sectionlines::lift(d, 100);
    sectionlines::setLine(d, 4, {{0, 199}, {35, 199}, {40, 205}, {50, 205}, {51, 191}, {75, 191}});
    sectionlines::setLine(d, 5, {{35, 199}, {35, 190}});
    d.DrawRange.Yend = 330;
    tfRecognise(d, 190);
    sectionlines::setLine(d, 6, {{0, 100}, {170, 120}});
}

// Every layer the design recognises has a soil: the automatic design is not refused for one.
void tfExpectEveryLayerSoiled(const Design& d)
{
    ASSERT_TRUE(d.Recognised.Inner);
    ASSERT_FALSE(d.Recognised.Inner->empty());
    for (size_t k = 0; k < d.Recognised.Inner->size(); ++k)
        EXPECT_GT(d.TisouTishitu[k], 0) << "layer " << k + 1 << " read back without a soil";
}

} // namespace

// The typed section recognised at 190 with the bedrock line below that edge, saved with the view
// at 100 to 330: closed at 100, the ground under the bedrock line would come back as a layer
// without a soil (none of the engineer's layers holds it) and stop the automatic design until the
// engineer gave a soil to ground no anchor drills. The engineer is asked first (with the two
// blocks under the bench of one soil, told of that ground by the line it lies under; with a soil
// each, of the blocks that would merge); answered 「はい」 the file is closed at the recognition's
// edge, and both readers give back the four layers, every soil on its own ground, none without a
// soil. Recognised at the view's edge and that ground given a soil, it is written at the view.
TEST(TerrainFile, GroundOfNoLayerBelowTheRecognitionsEdgeIsAskedAboutAndReadsBackWithEverySoil)
{
    for (const bool oneSoil : {true, false}) {
        SCOPED_TRACE(oneSoil ? "the blocks of one soil" : "a soil a block");
        resultlisttest::ShippedSample sample;
        ASSERT_TRUE(sample.ok);
        Design& d = sample.d;
        ASSERT_NO_FATAL_FAILURE(tfTypedWithBedrock(d));
        ASSERT_EQ(d.Recognised.Inner->size(), 4u);
        if (oneSoil) {
            d.TisouTishitu[3] = d.TisouTishitu[2];
            d.TisouColor[3] = d.TisouColor[2];
        }
        d.DrawRange.Ystart = 100;

        const ConectXML::TikeiWriteInput in = sectionui::TikeiWriteInputOf(d);
        EXPECT_TRUE(in.refusal.isEmpty()) << in.refusal.toStdString();
        if (oneSoil) {
            EXPECT_TRUE(in.question.contains(QStringLiteral("地層線④の下の地盤（標高 100.000 m～108.235 m）"))) << in.question.toStdString();
            EXPECT_TRUE(in.question.contains(QStringLiteral("地質が未設定の地層になり"))) << in.question.toStdString();
        }
        EXPECT_TRUE(in.question.contains(QStringLiteral("地層認識の下端（標高 190.000 m）で地層を閉じ"))) << in.question.toStdString();
        ASSERT_TRUE(in.lowerEdge);
        EXPECT_EQ(*in.lowerEdge, 190);

        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/bedrock.xml");
        tfSave(d, path);
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_EQ(d.DrawRange.Ystart, 100) << "the writing changed the view";
        ASSERT_NO_FATAL_FAILURE(tfExpectReadBackWhole(d, path, 190, kTfFar));
        const QJsonObject own = tfReadOnItsOwn(path);
        for (const QJsonValue& layer : own[QStringLiteral("layers")].toArray())
            EXPECT_GT(layer.toObject()[QStringLiteral("soil")].toInt(), 0) << "a layer without a soil in the own reader";
        ASSERT_NO_FATAL_FAILURE(tfExpectEveryLayerSoiled(tfRead(path)));
        if (!oneSoil)
            continue;

        // A view whose top lies below the recognition's edge cannot be closed there: refused,
        // with what to do, nothing written.
        d.DrawRange.Yend = 150;
        const ConectXML::TikeiWriteInput low = sectionui::TikeiWriteInputOf(d);
        EXPECT_TRUE(low.refusal.contains(QStringLiteral("地層線④の下の地盤"))) << low.refusal.toStdString();
        EXPECT_TRUE(low.refusal.contains(QStringLiteral("表示範囲の下端で地層認識を行い、その地層に地質を設定してから保存してください。")))
            << low.refusal.toStdString();
        d.DrawRange.Yend = 330;

        // Recognised at the view's edge, the ground under the bedrock line a layer of its own
        // without a soil until the engineer gives it one: then written at the view without a word.
        msg::ScriptedMessages quiet;
        strata::RecogniseLayers(d, 100);
        ASSERT_TRUE(d.Recognised.Inner);
        ASSERT_GE(d.Recognised.Inner->size(), 5u);
        for (size_t k = 0; k < d.Recognised.Inner->size(); ++k)
            if (d.TisouTishitu[k] == 0)
                d.TisouTishitu[k] = 10;
        const ConectXML::TikeiWriteInput given = sectionui::TikeiWriteInputOf(d);
        EXPECT_TRUE(given.question.isEmpty()) << given.question.toStdString();
        EXPECT_FALSE(given.lowerEdge);
        const QString second = dir.path() + QStringLiteral("/given.xml");
        tfSave(d, second);
        ASSERT_NO_FATAL_FAILURE(tfExpectReadBackWhole(d, second, 100, kTfFar));
        ASSERT_NO_FATAL_FAILURE(tfExpectEveryLayerSoiled(tfRead(second)));
    }
}

// Twenty stratum lines across the section make 21 layers at every edge: more than a reader keeps
// (and than a recognition takes). The engineer is asked whether to write the lines as typed and
// the soils of the first 20 layers, told which layer is left (by the line it lies under) and
// which neighbouring layers of one soil could be joined; answered 「はい」 the file reads back as
// the section was: the lines, and each of the 20 layers with its own soil, in both readers.
TEST(TerrainFile, MoreLayersThanAReaderKeepsAtEveryEdgeAreWrittenAsFarAsTheFileHoldsThemAndTheRestNamed)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    Design& d = sample.d;
    for (int l = 3; l <= 22; ++l)
        sectionlines::setLine(d, l, {{0, 32.0 - l}, {100, 32.0 - l}});
    sectionlines::setLine(d, 0, {{0, 30}, {100, 30}});
    d.DrawRange.Xstart = 0;
    d.DrawRange.Xend = 100;
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 40;
    strata::RecordLayers(d, 0);
    ASSERT_EQ(d.Recognised.Inner->size(), 21u);
    // Each layer a soil of its own but the fourth and fifth (both 軟岩).
    for (size_t k = 0; k < 20; ++k) {
        d.TisouTishitu[k] = static_cast<int16_t>(2 + k % 9);
        d.TisouColor[k] = static_cast<int32_t>(0x010101 * (k + 1));
    }
    d.TisouTishitu[3] = d.TisouTishitu[4] = 8;

    for (const double view : {0.0, -50.0}) {
        SCOPED_TRACE(testing::Message() << "view from " << view);
        d.DrawRange.Ystart = view;
        const ConectXML::TikeiWriteInput in = sectionui::TikeiWriteInputOf(d);
        EXPECT_TRUE(in.refusal.isEmpty()) << in.refusal.toStdString();
        EXPECT_TRUE(in.question.contains(QStringLiteral("地層が21層に分かれ"))) << in.question.toStdString();
        EXPECT_TRUE(in.question.contains(QStringLiteral("21層目：地層線⑳の下の地盤"))) << in.question.toStdString();
        EXPECT_TRUE(in.question.contains(QStringLiteral("④層（軟岩）と⑤層（軟岩）（間の地層線④）"))) << in.question.toStdString();
        EXPECT_FALSE(in.question.contains(QStringLiteral("下端を下げ"))) << in.question.toStdString();
        EXPECT_FALSE(in.lowerEdge);

        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/twenty.xml");
        const std::vector<msg::Request> said = tfSave(d, path);
        ASSERT_FALSE(said.empty());
        EXPECT_TRUE(said.front().style & msg::vbYesNo);
        ASSERT_TRUE(QFile::exists(path));

        const QJsonObject own = tfReadOnItsOwn(path);
        EXPECT_TRUE(own[QStringLiteral("accepted")].toBool());
        const QJsonArray strata = own[QStringLiteral("lines")].toObject()[QStringLiteral("strata")].toArray();
        EXPECT_EQ(strata.size(), 20);
        const QJsonArray layers = own[QStringLiteral("layers")].toArray();
        ASSERT_EQ(layers.size(), 21);
        for (qsizetype k = 0; k < layers.size(); ++k) {
            // Layer k lies between the lines at 30 − k and 29 − k (the last down to the edge).
            const QJsonArray inner = layers[k].toObject()[QStringLiteral("inner")].toArray();
            const int row = static_cast<int>(std::floor(30 - inner[1].toDouble()));
            EXPECT_EQ(layers[k].toObject()[QStringLiteral("soil")].toInt(), row < 20 ? d.TisouTishitu[static_cast<size_t>(row)] : 0)
                << "layer at " << inner[1].toDouble() << " of the own reader";
        }
        const Design e = tfRead(path);
        tfExpectSameLine(sectionlines::line(e, 22), sectionlines::line(d, 22), "the twentieth line (read back)");
        for (size_t k = 0; k < 20; ++k) {
            EXPECT_EQ(e.TisouTishitu[k], d.TisouTishitu[k]) << "layer " << k + 1 << " read back";
            EXPECT_EQ(e.TisouColor[k], d.TisouColor[k]) << "layer " << k + 1 << " read back";
        }
        EXPECT_EQ(e.TisouTishitu[20], 0);
    }
}

// The project's own generated sections (the first 16 seeds), each recognised at its view and given
// a soil a layer, written through 「データ互換」 → 保存 at its view: none is refused (before, three
// whose lines cut the ground into more than 20 layers were, with advice to lower the view's edge).
// Where the file holds every polygon, both readers give every soil its own ground; where it holds
// the first 20, the own reader gives each of those the soil the section measures at its point.
TEST(TerrainFile, TheGeneratedSectionsAreWrittenAndReadBackWithTheirSoils)
{
    ASSERT_TRUE(layouttest::bridge()); // the layers are recognised by the bridge library
    int written = 0, heldPart = 0;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        const sectiongen::SectionSpec spec = sectiongen::generate(seed);
        SCOPED_TRACE(spec.name);
        Design d;
        sectiongen::apply(d, spec);
        strata::RecordLayers(d, spec.yBottom);
        if (!d.Recognised.Inner || d.Recognised.Inner->empty())
            continue;
        for (size_t k = 0; k < d.Recognised.Inner->size() && k < 20; ++k) {
            d.TisouTishitu[k] = kTfSoils[k % std::size(kTfSoils)];
            d.TisouColor[k] = static_cast<int32_t>(0x010203 * (k + 1));
        }
        const ConectXML::TikeiWriteInput in = sectionui::TikeiWriteInputOf(d);
        EXPECT_TRUE(in.refusal.isEmpty()) << in.refusal.toStdString();
        if (!in.refusal.isEmpty())
            continue;
        const double fileEdge = in.lowerEdge.value_or(std::min(d.DrawRange.Ystart, d.DrawRange.Yend));
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/generated.xml");
        tfSave(d, path);
        ASSERT_TRUE(QFile::exists(path));
        ++written;
        if (strata::TikeiReaderLayers(d, fileEdge).size() <= static_cast<size_t>(ConectXML::kTikeiReaderLayers)) {
            ASSERT_NO_FATAL_FAILURE(tfExpectReadBackWhole(d, path, fileEdge, fileEdge - 100));
            continue;
        }
        ++heldPart;
        EXPECT_TRUE(in.question.contains(QStringLiteral("上から20層目までを保存します"))) << in.question.toStdString();
        const std::vector<TfPiece> truth = tfMeasured(d, fileEdge);
        const QJsonArray layers = tfReadOnItsOwn(path)[QStringLiteral("layers")].toArray();
        for (qsizetype k = 0; k < std::min<qsizetype>(layers.size(), ConectXML::kTikeiReaderLayers); ++k) {
            const QJsonArray inner = layers[k].toObject()[QStringLiteral("inner")].toArray();
            const int soil = tfSoilAt(truth, {inner[0].toDouble(), inner[1].toDouble()});
            EXPECT_EQ(layers[k].toObject()[QStringLiteral("soil")].toInt(), std::max(soil, 0)) << "layer " << k + 1;
        }
    }
    std::cout << "  " << written << " generated sections written, " << heldPart << " as far as the file holds them\n";
    EXPECT_GT(written, 10);
}
