// The common terrain file gives every reader the engineer's own lines and every soil on its own
// ground. Each section is typed, recognised at its edge and given a soil of its own for every
// layer, then written through 「データ互換」 → 保存 with the view at that edge and far below it,
// and read back twice: by a reader written on its own to the file's documentation
// (tests/tools/check_terrain_xml.py: it closes the file's lines at the file's lower edge and
// gives layer k the soil of the k-th polygon feature) and by 「データ互換」 → 読込. Both must give
// the lines point for point and, wherever the writer's section measures a soil, that soil.
#include "shippedsample.h"
#include "sectionlines.h"

#include "links/sectionimport.h"
#include "links/stratabottom.h"
#include "links/tikeilayers.h"
#include "links/tikeixml.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "platform/messages.h"
#include "section/ui/sectionimporthooks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
    links::ViewLayers shown;
    links::MakeTisouPolygon(d, view, *buf, &shown);
    std::vector<TfPiece> out;
    for (const links::LayerPiece& piece : shown.Pieces)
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
    links::RecordLayers(d, edge);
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

// The file written from `d` read by both readers: the lines as typed, and every soil of `d` on
// its own ground (checked at a point of every piece of `d`'s layers closed at `deep`).
void tfExpectReadBackWhole(const Design& d, const QString& path, double fileEdge, double deep)
{
    const std::vector<TfPiece> truth = tfMeasured(d, deep);
    ASSERT_FALSE(truth.empty());

    const QJsonObject own = tfReadOnItsOwn(path);
    EXPECT_TRUE(own[QStringLiteral("accepted")].toBool()) << own[QStringLiteral("refused")].toString().toStdString();
    EXPECT_EQ(own[QStringLiteral("bottom")].toDouble(), fileEdge);
    const QJsonObject lines = own[QStringLiteral("lines")].toObject();
    tfExpectSameLine(tfJsonLine(lines[QStringLiteral("ground")]), sectionlines::line(d, 0), "ground (own reader)");
    const QJsonArray strata = lines[QStringLiteral("strata")].toArray();
    const std::vector<TfRing> typed = tfStrata(d);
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
        const std::optional<ZahyouPoint> p = links::PointInsideOutline(piece.ring);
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
    tfExpectSameLine(sectionlines::line(e, 0), sectionlines::line(d, 0), "ground (read back)");
    EXPECT_EQ(tfStrata(e).size(), typed.size());
    for (size_t l = 0; l < std::min(typed.size(), tfStrata(e).size()); ++l)
        tfExpectSameLine(tfStrata(e)[l], typed[l], "stratum line (read back)");
    const std::vector<TfPiece> read = tfMeasured(e, deep);
    for (const TfPiece& piece : truth) {
        const std::optional<ZahyouPoint> p = links::PointInsideOutline(piece.ring);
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
    {"the line on the edge",
     [](Design& d) { sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{45, 107.571}, {50, 100}}); }, 100,
     // From 102 the sliver left of the line lies wholly below the view: closed there, the file
     // would not hold its soil.
     {{102, true}, {90, true}}},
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
// either way both readers get the lines as typed and every soil on its own ground.
TEST(TerrainFile, BothReadersGetTheLinesAsTypedAndEverySoilOnItsOwnGround)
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

// A line of 25 teeth recognised below them (two layers): a view whose edge cuts the ground under
// the line into 26 pockets would give a reader 27 layers, more than it keeps; the engineer is asked
// and the file holds the two layers, closed at the recognition's edge. Recognised at that view
// itself (27 layers), it cannot be written at all: told with what to do, nothing written. A file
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
    EXPECT_EQ(links::TikeiReaderLayers(d, 8).size(), 27u);

    const ConectXML::TikeiWriteInput in = sectionui::TikeiWriteInputOf(d);
    EXPECT_TRUE(in.question.contains(QStringLiteral("地層が27層に分かれ"))) << in.question.toStdString();
    ASSERT_TRUE(in.lowerEdge);
    EXPECT_EQ(*in.lowerEdge, 0);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/teeth.xml");
    tfSave(d, path);
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_NO_FATAL_FAILURE(tfExpectReadBackWhole(d, path, 0, kTfFar));

    // Recognised at 8: 27 layers, no edge that holds them within what a reader keeps.
    d.DrawRange.Ystart = 8;
    links::RecordLayers(d, 8);
    ASSERT_EQ(d.Recognised.Inner->size(), 27u);
    const QString refused = dir.path() + QStringLiteral("/refused.xml");
    const std::vector<msg::Request> said = tfSave(d, refused);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said.front().text.contains(QStringLiteral("地層が27層に分かれ"))) << said.front().text.toStdString();
    EXPECT_TRUE(said.front().text.contains(QStringLiteral("保存してください")));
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
