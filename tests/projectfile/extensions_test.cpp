// The blocks after the project file's last item: the anchor of the slope body read from a file
// of the generator (a block of another program skipped, a longer content read as far as this
// version knows it), written by a save after the same items a save without it writes, and left
// unread, with the design's items read all the same, when it is damaged or not a block at all.
#include "projectfile_support.h"

#include "projectfile/extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace projectfile;
using pftest::EngineDesign;

namespace {

// The anchor the generator's anchor16 records.
BodyAnchor generatorsAnchor()
{
    const QJsonObject info = pftest::fixtureInfo(QStringLiteral("anchor16"));
    BodyAnchor a;
    a.From = static_cast<BodyAnchor::Road>(info.value(QStringLiteral("road")).toInt());
    const QJsonArray tendon = info.value(QStringLiteral("tendon")).toArray();
    for (int k = 0; k < 4; ++k)
        a.Tendon[static_cast<size_t>(k)] = static_cast<int16_t>(tendon.at(k).toInt());
    a.Inclination = static_cast<float>(info.value(QStringLiteral("inclination")).toDouble());
    a.DrillDiameter = static_cast<int16_t>(info.value(QStringLiteral("drillDiameter")).toInt());
    a.SlopeRange = static_cast<int16_t>(info.value(QStringLiteral("slopeRange")).toInt());
    return a;
}

// `bytes` opened as a project; the design read, or nothing with the failure recorded.
struct Opened {
    EngineDesign e;
    bool loaded = false;
    std::vector<msg::Request> messages;
};
std::unique_ptr<Opened> open(const QTemporaryDir& dir, const QByteArray& bytes)
{
    auto o = std::make_unique<Opened>();
    const QString path = pftest::fileWith(dir, QStringLiteral("blocks.tw16"), bytes);
    msg::ScriptedMessages msgs;
    o->loaded = Load_AncFile(o->e.d, path).loaded;
    o->messages = msgs.calls();
    QFile::remove(path);
    return o;
}

QByteArray saved(const QTemporaryDir& dir, Design& d)
{
    const QString out = dir.filePath(QStringLiteral("saved.tw16"));
    EXPECT_EQ(Save_AncFile(d, out, pftest::fixtureEnvironment()), kSaved);
    const QByteArray bytes = testsupport::readFile(out);
    QFile::remove(out);
    return bytes;
}

} // namespace

// The generator's file: the items of golden16, a block of another program, then the anchor with
// a longer content than this version knows. The anchor is read, the items are those of golden16
// (an earlier reader of the items, which stops after them, reads the same design), and a save
// writes the items again followed by the anchor's block alone.
TEST(ProjectFileBlocks, TheAnchorOfTheGeneratorsFileIsReadAndWrittenAfterTheSameItems)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QByteArray withAnchor = pftest::fixtureFile(QStringLiteral("anchor16"));
    ASSERT_TRUE(withAnchor.left(golden.size()) == golden);
    const auto o = open(dir, withAnchor);
    ASSERT_TRUE(o->loaded);
    EXPECT_TRUE(o->messages.empty());
    EXPECT_EQ(o->e.d.SlopeBodyAnchor, generatorsAnchor());

    const auto plain = open(dir, golden);
    ASSERT_TRUE(plain->loaded);
    EXPECT_FALSE(plain->e.d.SlopeBodyAnchor.recorded());
    EXPECT_TRUE(pftest::imageOf(o->e.d) == pftest::imageOf(plain->e.d)) << "the block changed what the items read";

    EXPECT_TRUE(saved(dir, o->e.d) == pftest::fixtureFile(QStringLiteral("anchoronly16")));
    EXPECT_TRUE(saved(dir, plain->e.d) == golden) << "a design without an anchor writes its items alone";
}

// A save writes the same items with or without a recorded anchor, the block after them; the
// design opened again holds the anchor. An anchor of each road and of the slope ranges' ends.
TEST(ProjectFileBlocks, ASavedAnchorIsReadBack)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const BodyAnchor anchors[] = {
        {BodyAnchor::Road::SingleDesign, {1, 10, 1, 1}, 15.0f, 115, 0},
        {BodyAnchor::Road::Range, {2, 3, 4, 5}, 37.5f, 0, 9},
        {BodyAnchor::Road::Range, {1, 8, 2, 7}, -12.25f, 999, 3},
    };
    for (const BodyAnchor& a : anchors) {
        const auto o = open(dir, golden);
        ASSERT_TRUE(o->loaded);
        o->e.d.SlopeBodyAnchor = a;
        const QByteArray bytes = saved(dir, o->e.d);
        EXPECT_TRUE(bytes.left(golden.size()) == golden) << "the items a save writes changed with the anchor";
        EXPECT_EQ(bytes.size(), golden.size() + 2 + BodyAnchorBlockName().size() + 4 + kBodyAnchorBlockBytes);
        const auto again = open(dir, bytes);
        ASSERT_TRUE(again->loaded);
        EXPECT_EQ(again->e.d.SlopeBodyAnchor, a);
    }
}

// What follows the items and is not a whole block of this program is left unread without a word,
// as a reader of the items leaves it: the design's items are read, no anchor is recorded. Every
// cut of the generator's blocks, and blocks whose values no road records.
TEST(ProjectFileBlocks, WhatIsNoWholeBlockIsLeftUnread)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QByteArray withAnchor = pftest::fixtureFile(QStringLiteral("anchor16"));
    const QByteArray items = pftest::imageOf(open(dir, golden)->e.d);
    for (qsizetype size = golden.size(); size < withAnchor.size(); ++size) {
        SCOPED_TRACE(size);
        const auto o = open(dir, withAnchor.left(size));
        ASSERT_TRUE(o->loaded);
        EXPECT_TRUE(o->messages.empty());
        EXPECT_FALSE(o->e.d.SlopeBodyAnchor.recorded());
        EXPECT_TRUE(pftest::imageOf(o->e.d) == items);
    }

    // The anchor's content at the end of anchoronly16, its values replaced.
    const QByteArray only = pftest::fixtureFile(QStringLiteral("anchoronly16"));
    const qsizetype content = only.size() - kBodyAnchorBlockBytes;
    struct Case {
        const char* what;
        qsizetype offset; // into the content
        QByteArray value;
    };
    const auto int16 = [](int16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const auto single = [](float v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const Case cases[] = {
        {"no road", 0, int16(0)},
        {"a road of no program", 0, int16(3)},
        {"an inclination that is no number", 10, single(std::numeric_limits<float>::quiet_NaN())},
        {"an inclination beyond 90°", 10, single(120.0f)},
        {"a negative drilling diameter", 14, int16(-5)},
        {"slope range 11", 16, int16(10)},
        {"a negative slope range", 16, int16(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = only;
        bytes.replace(content + c.offset, c.value.size(), c.value);
        const auto o = open(dir, bytes);
        ASSERT_TRUE(o->loaded);
        EXPECT_TRUE(o->messages.empty());
        EXPECT_FALSE(o->e.d.SlopeBodyAnchor.recorded());
    }

    // Bytes that only look like a block: a name of 0 or 200 bytes, a length beyond the file.
    const QByteArray lookalikes[] = {
        golden + int16(0) + QByteArray(30, 'x'),
        golden + int16(200) + QByteArray(300, 'x'),
        golden + int16(10) + QByteArray("BodyAnchor") + QByteArray("\xff\xff\xff\x7f", 4) + QByteArray(18, '\0'),
        golden + QByteArray(4096, '\xFF'),
    };
    for (const QByteArray& bytes : lookalikes) {
        const auto o = open(dir, bytes);
        ASSERT_TRUE(o->loaded);
        EXPECT_TRUE(o->messages.empty());
        EXPECT_FALSE(o->e.d.SlopeBodyAnchor.recorded());
        EXPECT_TRUE(saved(dir, o->e.d) == golden);
    }
}

// Opening another project (or a new one) leaves no anchor of the design before.
TEST(ProjectFileBlocks, AProjectWithoutTheBlockRecordsNoAnchorOfTheDesignBefore)
{
    QTemporaryDir dir;
    EngineDesign e;
    e.d.SlopeBodyAnchor = {BodyAnchor::Road::SingleDesign, {1, 10, 1, 1}, 15.0f, 115, 0};
    const QString path = pftest::fileWith(dir, QStringLiteral("plain.tw16"), pftest::fixtureFile(QStringLiteral("golden16")));
    msg::ScriptedMessages msgs;
    ASSERT_TRUE(Load_AncFile(e.d, path).loaded);
    EXPECT_FALSE(e.d.SlopeBodyAnchor.recorded());
    EXPECT_FALSE(e.d.SlopeBodyAnchorBackup.recorded());
    e.d.SlopeBodyAnchor = {BodyAnchor::Road::Range, {1, 10, 1, 1}, 30.0f, 135, 2};
    ResetNewDesign(e.d);
    EXPECT_FALSE(e.d.SlopeBodyAnchor.recorded());
}

// The adopted pattern of the generator's file (after the body's anchor) is read; a save writes
// the generator's bytes again; opened again, a new project or a file without the block records
// none. A content a search never lays out (no spacing, no rows, an inclination that is no angle)
// is left unread.
TEST(ProjectFileBlocks, TheAdoptedPatternIsReadAndWrittenAfterTheAnchor)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QByteArray adopted = pftest::fixtureFile(QStringLiteral("adopted16"));
    const QJsonObject info = pftest::fixtureInfo(QStringLiteral("adopted16"));
    AdoptedPattern expected;
    expected.Recorded = true;
    expected.Spacing = static_cast<float>(info.value(QStringLiteral("spacing")).toDouble());
    expected.Rows = static_cast<int16_t>(info.value(QStringLiteral("rows")).toInt());
    expected.Inclination = static_cast<float>(info.value(QStringLiteral("inclination")).toDouble());
    const QJsonArray tendon = info.value(QStringLiteral("tendon")).toArray();
    for (int k = 0; k < 4; ++k)
        expected.Tendon[static_cast<size_t>(k)] = static_cast<int16_t>(tendon.at(k).toInt());

    const auto o = open(dir, adopted);
    ASSERT_TRUE(o->loaded);
    EXPECT_TRUE(o->messages.empty());
    EXPECT_EQ(o->e.d.Adopted, expected);
    EXPECT_TRUE(o->e.d.SlopeBodyAnchor.recorded());
    EXPECT_TRUE(saved(dir, o->e.d) == adopted);
    EXPECT_FALSE(open(dir, golden)->e.d.Adopted.recorded());
    EXPECT_FALSE(open(dir, pftest::fixtureFile(QStringLiteral("anchoronly16")))->e.d.Adopted.recorded());

    // A file without the block, opened over a design that held one, and a new project.
    const QString path = pftest::fileWith(dir, QStringLiteral("plain.tw16"), golden);
    {
        msg::ScriptedMessages msgs;
        ASSERT_TRUE(Load_AncFile(o->e.d, path).loaded);
    }
    EXPECT_FALSE(o->e.d.Adopted.recorded());
    o->e.d.Adopted = expected;
    ResetNewDesign(o->e.d);
    EXPECT_FALSE(o->e.d.Adopted.recorded());

    const qsizetype content = adopted.size() - kAdoptedPatternBlockBytes;
    const auto int16 = [](int16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const auto single = [](float v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const struct {
        const char* what;
        qsizetype offset;
        QByteArray value;
    } cases[] = {
        {"no spacing", 0, single(0.0f)},
        {"a spacing that is no number", 0, single(std::numeric_limits<float>::quiet_NaN())},
        {"no rows", 4, int16(0)},
        {"an inclination beyond 90°", 6, single(95.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = adopted;
        bytes.replace(content + c.offset, c.value.size(), c.value);
        const auto damaged = open(dir, bytes);
        ASSERT_TRUE(damaged->loaded);
        EXPECT_TRUE(damaged->messages.empty());
        EXPECT_FALSE(damaged->e.d.Adopted.recorded());
        EXPECT_TRUE(damaged->e.d.SlopeBodyAnchor.recorded());
    }
    // Cut anywhere inside the block: the anchor before it is read, the pattern is not.
    for (qsizetype size = adopted.size() - kAdoptedPatternBlockBytes - 4; size < adopted.size(); ++size) {
        const auto cut = open(dir, adopted.left(size));
        ASSERT_TRUE(cut->loaded);
        EXPECT_FALSE(cut->e.d.Adopted.recorded()) << size;
        EXPECT_TRUE(cut->e.d.SlopeBodyAnchor.recorded()) << size;
    }
}

// The layers as last recognised: a file without the block opens with its stored view's lower
// edge; an edge other than the view's is written in the block and read back; lines that no
// longer give the block's print open with the view's edge again.
TEST(ProjectFileBlocks, TheRecognisedLayersComeBackWithTheProject)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    auto o = open(dir, golden);
    ASSERT_TRUE(o->loaded);
    Design& d = o->e.d;
    const double viewEdge = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    EXPECT_TRUE(d.Recognised.Recorded);
    EXPECT_EQ(d.Recognised.Bottom, viewEdge);
    EXPECT_EQ(d.Recognised.Lines, StrataLinesPrint(d));
    EXPECT_FALSE(d.Recognised.Inner.has_value());

    // Recognised under a view 40 m lower, then the view put back.
    d.Recognised.Bottom = viewEdge - 40;
    const QByteArray withBlock = saved(dir, d);
    const QByteArray name = StrataLayersBlockName().toLatin1();
    ASSERT_EQ(withBlock.size(), golden.size() + 2 + name.size() + 4 + kStrataLayersBlockBytes);
    EXPECT_EQ(withBlock.left(golden.size()), golden);
    const auto again = open(dir, withBlock);
    ASSERT_TRUE(again->loaded);
    EXPECT_EQ(again->e.d.Recognised.Bottom, viewEdge - 40);
    EXPECT_TRUE(RecognisedLayersHold(again->e.d));
    EXPECT_TRUE(saved(dir, again->e.d) == withBlock);

    // The ground line's last point moved: the block no longer fits, and is neither used nor
    // written again.
    Design& moved = again->e.d;
    const int last = moved.ZahyouCount[0] - 1;
    ASSERT_GE(last, 1);
    moved.ZahyouXY.at(0, last).Y += 0.5;
    EXPECT_FALSE(RecognisedLayersHold(moved));
    const QByteArray stale = saved(dir, moved);
    EXPECT_EQ(stale.size(), golden.size());
    // Its bytes with the old block appended, as another program could leave them.
    const auto staleOpened = open(dir, stale + withBlock.mid(golden.size()));
    ASSERT_TRUE(staleOpened->loaded);
    EXPECT_EQ(staleOpened->e.d.Recognised.Bottom, viewEdge);

    // A new project records none.
    ResetNewDesign(d);
    EXPECT_FALSE(d.Recognised.Recorded);
}

// The reason beside the quantity conditions' drilling method: the generator's file holds it in a
// block after the items and opens with it, and a save writes the same bytes; a file without the
// block (an earlier version's) opens with the method alone and is saved as it was; a reason given
// to the conditions is written and read back; a reason of another method than the conditions', or
// a block cut short, is not taken, and the items are read all the same.
TEST(ProjectFileBlocks, TheDrillingReasonComesBackWithTheConditions)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QByteArray withNote = pftest::fixtureFile(QStringLiteral("drillingnote16"));
    const QJsonObject info = pftest::fixtureInfo(QStringLiteral("drillingnote16"));
    const QString note = info.value(QStringLiteral("note")).toString();
    ASSERT_FALSE(note.isEmpty());
    ASSERT_TRUE(withNote.left(golden.size()) == golden);

    const auto o = open(dir, withNote);
    ASSERT_TRUE(o->loaded);
    EXPECT_TRUE(o->messages.empty());
    ASSERT_TRUE(o->e.d.SuuryouJyouken);
    EXPECT_EQ(o->e.d.SuuryouJyouken->Sakukoutype(), info.value(QStringLiteral("method")).toInt());
    EXPECT_EQ(o->e.d.SuuryouJyouken->SakukoutypeNote(), note);
    EXPECT_TRUE(saved(dir, o->e.d) == withNote);

    const auto plain = open(dir, golden);
    ASSERT_TRUE(plain->loaded);
    EXPECT_TRUE(plain->e.d.SuuryouJyouken->SakukoutypeNote().isEmpty());
    EXPECT_TRUE(saved(dir, plain->e.d) == golden) << "an earlier file is not saved as it was";
    o->e.d.SuuryouJyouken->setSakukoutypeNote(QString());
    EXPECT_TRUE(pftest::imageOf(o->e.d) == pftest::imageOf(plain->e.d)) << "the block changed what the items read";

    // A reason given to the conditions of the earlier file: written after the items, read back.
    const QString settings = QStringLiteral("二重管（概算工事費の設定）");
    plain->e.d.SuuryouJyouken->setSakukoutypeNote(settings);
    const QByteArray bytes = saved(dir, plain->e.d);
    EXPECT_TRUE(bytes.left(golden.size()) == golden);
    const auto again = open(dir, bytes);
    ASSERT_TRUE(again->loaded);
    EXPECT_EQ(again->e.d.SuuryouJyouken->SakukoutypeNote(), settings);

    // The file without the block opened over a design that held a reason: none.
    {
        const QString path = pftest::fileWith(dir, QStringLiteral("plain.tw16"), golden);
        msg::ScriptedMessages msgs;
        ASSERT_TRUE(Load_AncFile(again->e.d, path).loaded);
        EXPECT_TRUE(again->e.d.SuuryouJyouken->SakukoutypeNote().isEmpty());
    }

    // The reason of 単管 beside conditions drilled with 二重管 is not taken.
    const qsizetype content = golden.size() + 2 + DrillingNoteBlockName().size() + 4;
    QByteArray otherMethod = withNote;
    const int16_t single = 0;
    otherMethod.replace(content, 2, QByteArray(reinterpret_cast<const char*>(&single), 2));
    const auto other = open(dir, otherMethod);
    ASSERT_TRUE(other->loaded);
    EXPECT_TRUE(other->messages.empty());
    EXPECT_TRUE(other->e.d.SuuryouJyouken->SakukoutypeNote().isEmpty());
    EXPECT_EQ(other->e.d.SuuryouJyouken->Sakukoutype(), 1);

    // Cut anywhere inside the block: the items are read, the reason is not.
    for (qsizetype size = golden.size() + 1; size < withNote.size(); ++size) {
        const auto cut = open(dir, withNote.left(size));
        ASSERT_TRUE(cut->loaded) << size;
        EXPECT_TRUE(cut->e.d.SuuryouJyouken->SakukoutypeNote().isEmpty()) << size;
    }
}

// What the recognitions keep of the layers: the generator's file holds a layer kept beside the
// line identities and opens with it, and a save writes the same bytes; a file without the block
// (an earlier version's) opens with nothing kept and is saved as it was; a memory that holds only
// the layers recorded (the strata table holds them) writes no block; an earlier edge is written
// with the recognition and read back; a block cut anywhere is not taken, and the items are read
// all the same.
TEST(ProjectFileBlocks, TheLayersKeptComeBackWithTheProject)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QByteArray withSoils = pftest::fixtureFile(QStringLiteral("layersoils16"));
    const QJsonObject info = pftest::fixtureInfo(QStringLiteral("layersoils16"));
    ASSERT_TRUE(withSoils.left(golden.size()) == golden);

    const auto o = open(dir, withSoils);
    ASSERT_TRUE(o->loaded);
    EXPECT_TRUE(o->messages.empty());
    const std::shared_ptr<const LayerSoilMemory> m = o->e.d.Recognised.Memory;
    ASSERT_TRUE(m);
    EXPECT_EQ(m->LineIds[5], info.value(QStringLiteral("slot5")).toInt());
    EXPECT_EQ(m->LineIds[4], 4);
    EXPECT_EQ(m->NextLineId, info.value(QStringLiteral("next")).toInt());
    ASSERT_EQ(m->Soils.size(), 1u);
    const KeptLayerSoil& k = m->Soils.front();
    const QJsonArray sides = info.value(QStringLiteral("sides")).toArray();
    ASSERT_EQ(k.Key.Sides.size(), static_cast<size_t>(sides.size()));
    for (qsizetype i = 0; i < sides.size(); ++i) {
        EXPECT_EQ(k.Key.Sides[static_cast<size_t>(i)].Line, sides.at(i).toArray().at(0).toInt());
        EXPECT_EQ(k.Key.Sides[static_cast<size_t>(i)].Side, sides.at(i).toArray().at(1).toInt());
    }
    EXPECT_EQ(k.Key.Order, info.value(QStringLiteral("order")).toInt());
    EXPECT_EQ(k.Layer, info.value(QStringLiteral("layer")).toInt());
    EXPECT_EQ(k.Soil, info.value(QStringLiteral("soil")).toInt());
    EXPECT_EQ(k.Name, info.value(QStringLiteral("name")).toString());
    EXPECT_EQ(k.Color, info.value(QStringLiteral("color")).toInt());
    EXPECT_TRUE(saved(dir, o->e.d) == withSoils);

    const auto plain = open(dir, golden);
    ASSERT_TRUE(plain->loaded);
    EXPECT_FALSE(plain->e.d.Recognised.Memory);
    EXPECT_TRUE(saved(dir, plain->e.d) == golden) << "an earlier file is not saved as it was";

    // The layer kept is one of the layers recorded: the strata table holds it, nothing to write.
    Design& d = plain->e.d;
    ASSERT_TRUE(RecognisedLayersHold(d));
    d.Recognised.Memory = m;
    d.Recognised.Keys = std::make_shared<const std::vector<LayerKey>>(std::vector<LayerKey>{k.Key});
    EXPECT_TRUE(saved(dir, d) == golden);

    // An earlier edge of the layers recorded: the recognition and the block are written, and read back.
    const double viewEdge = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    d.Recognised.Earlier = {viewEdge + 7.5};
    const QByteArray withEdge = saved(dir, d);
    EXPECT_TRUE(withEdge.left(golden.size()) == golden);
    EXPECT_TRUE(withEdge.contains(StrataLayersBlockName().toLatin1()));
    const auto again = open(dir, withEdge);
    ASSERT_TRUE(again->loaded);
    EXPECT_EQ(again->e.d.Recognised.Earlier, std::vector<double>{viewEdge + 7.5});
    EXPECT_TRUE(RecognisedLayersHold(again->e.d));
    EXPECT_TRUE(saved(dir, again->e.d) == withEdge);

    // Cut anywhere inside the block: the items are read, nothing is kept.
    for (qsizetype size = golden.size() + 1; size < withSoils.size(); ++size) {
        const auto cut = open(dir, withSoils.left(size));
        ASSERT_TRUE(cut->loaded) << size;
        EXPECT_FALSE(cut->e.d.Recognised.Memory) << size;
    }
}

// A kept layer's ground that went into another layer when the two became one: the generator's
// file opens with that layer and the word it was given then, and a save writes the same bytes;
// the file of the block without it opens with none (above); a whole with no sides is not written.
TEST(ProjectFileBlocks, TheLayerAKeptLayersGroundWentIntoComesBackWithTheProject)
{
    QTemporaryDir dir;
    const QByteArray withSoils = pftest::fixtureFile(QStringLiteral("layersoils16"));
    const QByteArray withWithin = pftest::fixtureFile(QStringLiteral("layerwithin16"));
    const QJsonObject info = pftest::fixtureInfo(QStringLiteral("layerwithin16"));

    const auto o = open(dir, withWithin);
    ASSERT_TRUE(o->loaded);
    const std::shared_ptr<const LayerSoilMemory> m = o->e.d.Recognised.Memory;
    ASSERT_TRUE(m);
    ASSERT_EQ(m->Soils.size(), 1u);
    const KeptWhole& w = m->Soils.front().Within;
    const QJsonArray sides = info.value(QStringLiteral("sides")).toArray();
    ASSERT_EQ(w.Key.Sides.size(), static_cast<size_t>(sides.size()));
    for (qsizetype i = 0; i < sides.size(); ++i) {
        EXPECT_EQ(w.Key.Sides[static_cast<size_t>(i)].Line, sides.at(i).toArray().at(0).toInt());
        EXPECT_EQ(w.Key.Sides[static_cast<size_t>(i)].Side, sides.at(i).toArray().at(1).toInt());
    }
    EXPECT_EQ(w.Key.Order, info.value(QStringLiteral("order")).toInt());
    EXPECT_EQ(w.Soil, info.value(QStringLiteral("soil")).toInt());
    EXPECT_EQ(w.Name, info.value(QStringLiteral("name")).toString());
    EXPECT_EQ(w.Color, info.value(QStringLiteral("color")).toInt());
    EXPECT_TRUE(saved(dir, o->e.d) == withWithin);

    // The same kept layer with no whole: the block as before.
    Design& d = o->e.d;
    LayerSoilMemory none = *m;
    none.Soils.front().Within = {};
    d.Recognised.Memory = std::make_shared<const LayerSoilMemory>(none);
    EXPECT_TRUE(saved(dir, d) == withSoils);

    // Cut anywhere inside the block: the items are read, nothing is kept.
    for (qsizetype size = withWithin.size() - 1; size > withSoils.size() - 60; --size) {
        const auto cut = open(dir, withWithin.left(size));
        ASSERT_TRUE(cut->loaded) << size;
        EXPECT_FALSE(cut->e.d.Recognised.Memory) << size;
    }
}

// The case the quantity conditions were made from. An earlier version's file of an adopted pattern
// whose tendon the conditions hold opens with the adopted case and is saved as it was; a file whose
// conditions are of another case (the generator's block) opens with that case and is saved as it
// was; a case that is the adopted one writes no block, none while the adoption would give one
// writes the block of none, and each reads back as it was. A content that is no case is read as
// none; a block cut short leaves the case the file gives without it.
TEST(ProjectFileBlocks, TheQuantitiesCaseComesBackAsItWasMade)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QByteArray earlier = pftest::fixtureFile(QStringLiteral("adoptedconditions16"));
    const QByteArray withCase = pftest::fixtureFile(QStringLiteral("quantitiescase16"));
    const QJsonObject info = pftest::fixtureInfo(QStringLiteral("quantitiescase16"));
    const auto caseOf = [&info](const char* key) {
        const QJsonArray v = info.value(QLatin1String(key)).toArray();
        QuantityCase c;
        c.Recorded = true;
        c.Spacing = static_cast<float>(v.at(0).toDouble());
        c.Rows = static_cast<int16_t>(v.at(1).toInt());
        c.Inclination = static_cast<float>(v.at(2).toDouble());
        c.InclinationEnd = static_cast<float>(v.at(3).toDouble());
        return c;
    };
    const QuantityCase adoptedCase = caseOf("adopted");
    const QuantityCase otherCase = caseOf("case");
    ASSERT_TRUE(withCase.left(earlier.size()) == earlier);

    // No adoption, or an adoption of another tendon than the conditions': no case.
    EXPECT_FALSE(open(dir, golden)->e.d.QuantitiesCase.recorded());
    const auto otherTendon = open(dir, pftest::fixtureFile(QStringLiteral("adopted16")));
    EXPECT_FALSE(otherTendon->e.d.QuantitiesCase.recorded());
    EXPECT_TRUE(saved(dir, otherTendon->e.d) == pftest::fixtureFile(QStringLiteral("adopted16")));

    const auto e = open(dir, earlier);
    ASSERT_TRUE(e->loaded);
    EXPECT_TRUE(e->messages.empty());
    EXPECT_EQ(e->e.d.QuantitiesCase, adoptedCase);
    EXPECT_TRUE(saved(dir, e->e.d) == earlier) << "an earlier file is not saved as it was";

    const auto o = open(dir, withCase);
    ASSERT_TRUE(o->loaded);
    EXPECT_TRUE(o->messages.empty());
    EXPECT_EQ(o->e.d.QuantitiesCase, otherCase);
    EXPECT_EQ(o->e.d.Adopted.Spacing, adoptedCase.Spacing);
    EXPECT_TRUE(saved(dir, o->e.d) == withCase);
    // The items are those of the file without the block.
    EXPECT_TRUE(pftest::imageOf(o->e.d) == pftest::imageOf(e->e.d));

    // Made again for the adopted case: no block.
    o->e.d.QuantitiesCase = adoptedCase;
    EXPECT_TRUE(saved(dir, o->e.d) == earlier);
    // None, where the adoption would give one: the block of none, read back as none.
    o->e.d.QuantitiesCase = {};
    const QByteArray none = saved(dir, o->e.d);
    ASSERT_EQ(none.size(), earlier.size() + 2 + QuantitiesCaseBlockName().size() + 4 + kQuantitiesCaseBlockBytes);
    EXPECT_TRUE(none.left(earlier.size()) == earlier);
    EXPECT_TRUE(none.mid(none.size() - kQuantitiesCaseBlockBytes) == QByteArray(kQuantitiesCaseBlockBytes, '\0'));
    const auto noneAgain = open(dir, none);
    ASSERT_TRUE(noneAgain->loaded);
    EXPECT_FALSE(noneAgain->e.d.QuantitiesCase.recorded());
    EXPECT_TRUE(saved(dir, noneAgain->e.d) == none);

    // A content that is no case: none; cut anywhere inside the block: the case of the adoption.
    const qsizetype content = withCase.size() - kQuantitiesCaseBlockBytes;
    QByteArray noRows = withCase;
    const int16_t zero = 0;
    noRows.replace(content + 4, 2, QByteArray(reinterpret_cast<const char*>(&zero), 2));
    const auto damaged = open(dir, noRows);
    ASSERT_TRUE(damaged->loaded);
    EXPECT_FALSE(damaged->e.d.QuantitiesCase.recorded());
    EXPECT_TRUE(damaged->e.d.Adopted.recorded());
    for (qsizetype size = earlier.size() + 1; size < withCase.size(); ++size) {
        const auto cut = open(dir, withCase.left(size));
        ASSERT_TRUE(cut->loaded) << size;
        EXPECT_EQ(cut->e.d.QuantitiesCase, adoptedCase) << size;
    }

    // A new project records none.
    ResetNewDesign(e->e.d);
    EXPECT_FALSE(e->e.d.QuantitiesCase.recorded());
}

// The earth-retaining run's quantity conditions say so in the block of their case (none, then
// Integer 1): the generator's file opens with the mark and is saved as it was; the mark written by a
// save reads back; the block of none alone (14 bytes, as before) is no mark; a new project has none.
TEST(ProjectFileBlocks, TheEarthRetainingConditionsComeBackMarked)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QByteArray marked = pftest::fixtureFile(QStringLiteral("retainingconditions16"));
    ASSERT_TRUE(marked.left(golden.size()) == golden);
    const auto m = open(dir, marked);
    ASSERT_TRUE(m->loaded);
    EXPECT_TRUE(m->messages.empty());
    EXPECT_TRUE(m->e.d.QuantitiesCase.earthRetaining());
    EXPECT_FALSE(m->e.d.QuantitiesCase.recorded());
    EXPECT_TRUE(saved(dir, m->e.d) == marked) << "the mark is not saved as it was read";

    const auto g = open(dir, golden);
    ASSERT_TRUE(g->loaded);
    EXPECT_FALSE(g->e.d.QuantitiesCase.earthRetaining());
    g->e.d.QuantitiesCase = QuantityCase::OfEarthRetainingRun();
    EXPECT_TRUE(saved(dir, g->e.d) == marked);
    // Without the Integer: the block of none, read as no mark.
    const QByteArray none = marked.left(marked.size() - 2);
    QByteArray shortened = none;
    const int32_t shortLength = kQuantitiesCaseBlockBytes;
    shortened.replace(golden.size() + 2 + QuantitiesCaseBlockName().size(), 4,
                      QByteArray(reinterpret_cast<const char*>(&shortLength), 4));
    const auto n = open(dir, shortened);
    ASSERT_TRUE(n->loaded);
    EXPECT_FALSE(n->e.d.QuantitiesCase.earthRetaining());
    EXPECT_FALSE(n->e.d.QuantitiesCase.recorded());

    ResetNewDesign(m->e.d);
    EXPECT_FALSE(m->e.d.QuantitiesCase.earthRetaining());
}

// The tendon the single design last confirmed comes back with its case: the generator's block is
// read and saved as it was, a save writes it, a file without it has none, a content that is no case
// or is cut short is none, and a new project has none.
TEST(ProjectFileBlocks, TheTendonLastConfirmedComesBackWithItsCase)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QByteArray withTendon = pftest::fixtureFile(QStringLiteral("confirmedtendon16"));
    const QJsonObject info = pftest::fixtureInfo(QStringLiteral("confirmedtendon16"));
    const QJsonArray c = info.value(QLatin1String("case")).toArray();
    const QJsonArray t = info.value(QLatin1String("tendon")).toArray();
    SingleDesignTendon expected;
    expected.Case.Recorded = true;
    expected.Case.Spacing = static_cast<float>(c.at(0).toDouble());
    expected.Case.Rows = static_cast<int16_t>(c.at(1).toInt());
    expected.Case.Inclination = static_cast<float>(c.at(2).toDouble());
    expected.Case.InclinationEnd = static_cast<float>(c.at(3).toDouble());
    for (int k = 0; k < 4; ++k)
        expected.Tendon[static_cast<size_t>(k)] = static_cast<int16_t>(t.at(k).toInt());

    const auto w = open(dir, withTendon);
    ASSERT_TRUE(w->loaded);
    EXPECT_TRUE(w->messages.empty());
    EXPECT_EQ(w->e.d.SingleConfirmed, expected);
    EXPECT_TRUE(saved(dir, w->e.d) == withTendon);

    const auto g = open(dir, golden);
    ASSERT_TRUE(g->loaded);
    EXPECT_FALSE(g->e.d.SingleConfirmed.recorded());
    g->e.d.SingleConfirmed = expected;
    EXPECT_TRUE(saved(dir, g->e.d) == withTendon);

    // Spacing 0: no case; cut anywhere inside the block: none, the items read.
    const qsizetype content = withTendon.size() - kConfirmedTendonBlockBytes;
    QByteArray noSpacing = withTendon;
    noSpacing.replace(content, 4, QByteArray(4, '\0'));
    EXPECT_FALSE(open(dir, noSpacing)->e.d.SingleConfirmed.recorded());
    for (qsizetype size = golden.size() + 1; size < withTendon.size(); ++size) {
        const auto cut = open(dir, withTendon.left(size));
        ASSERT_TRUE(cut->loaded) << size;
        EXPECT_FALSE(cut->e.d.SingleConfirmed.recorded()) << size;
    }

    ResetNewDesign(w->e.d);
    EXPECT_FALSE(w->e.d.SingleConfirmed.recorded());
}

// The design values the quantity conditions were made from come back as written: the generator's
// block is read field for field and saved as it was, a save writes it, a file without it (an
// earlier version's) has none and is saved without it, conditions of no design write none, a
// content cut short or with a count of types out of range is none, and a new project has none.
TEST(ProjectFileBlocks, TheConditionsDesignValuesComeBackAsWritten)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QByteArray withValues = pftest::fixtureFile(QStringLiteral("quantitiesdesign16"));
    const QJsonObject info = pftest::fixtureInfo(QStringLiteral("quantitiesdesign16"));
    ASSERT_TRUE(withValues.left(golden.size()) == golden);
    QuantityDesignValues expected;
    expected.Recorded = true;
    const QJsonArray t = info.value(QLatin1String("tendon")).toArray();
    for (int k = 0; k < 4; ++k)
        expected.Tendon[static_cast<size_t>(k)] = static_cast<int16_t>(t.at(k).toInt());
    expected.Td = static_cast<float>(info.value(QLatin1String("td")).toDouble());
    expected.Yotyou = info.value(QLatin1String("yotyou")).toDouble();
    expected.La = info.value(QLatin1String("la")).toDouble();
    expected.Fai = info.value(QLatin1String("fai")).toDouble();
    expected.Restraint = static_cast<int16_t>(info.value(QLatin1String("restraint")).toInt());
    expected.Extension = static_cast<int16_t>(info.value(QLatin1String("extension")).toInt());
    expected.Closure = info.value(QLatin1String("closure")).toDouble();
    expected.Fitting = info.value(QLatin1String("fitting")).toDouble();
    expected.Reaction = static_cast<int16_t>(info.value(QLatin1String("reaction")).toInt());
    expected.Injection = static_cast<int16_t>(info.value(QLatin1String("injection")).toInt());
    for (const QJsonValue type : info.value(QLatin1String("types")).toArray()) {
        const QJsonArray a = type.toArray();
        QuantityDesignValues::Type ty;
        ty.Head = a.at(0).toDouble();
        for (int k = 0; k < 5; ++k)
            ty.Drilled[static_cast<size_t>(k)] = a.at(k + 1).toDouble();
        expected.Types.push_back(ty);
    }
    ASSERT_EQ(expected.Types.size(), 2u);

    const auto w = open(dir, withValues);
    ASSERT_TRUE(w->loaded);
    EXPECT_TRUE(w->messages.empty());
    EXPECT_EQ(w->e.d.QuantitiesDesign, expected);
    EXPECT_TRUE(saved(dir, w->e.d) == withValues) << "the values are not saved as they were read";

    const auto g = open(dir, golden);
    ASSERT_TRUE(g->loaded);
    EXPECT_FALSE(g->e.d.QuantitiesDesign.recorded());
    EXPECT_TRUE(saved(dir, g->e.d) == golden) << "an earlier version's file is not saved as it was";
    g->e.d.QuantitiesDesign = expected;
    EXPECT_TRUE(saved(dir, g->e.d) == withValues);
    // Conditions that hold no design: no values written.
    g->e.d.SuuryouJyouken->setKouzaiIndex(-1);
    const QByteArray ofNoDesign = saved(dir, g->e.d);
    g->e.d.QuantitiesDesign = {};
    EXPECT_TRUE(saved(dir, g->e.d) == ofNoDesign) << "values written for conditions of no design";

    // A count of types past what the content holds, or out of range: none; cut anywhere: none, the
    // items read.
    const qsizetype count = golden.size() + 2 + QuantitiesDesignBlockName().size() + 4 + kQuantitiesDesignBlockBytes - 2;
    for (const int16_t types : {int16_t(3), int16_t(-1), int16_t(501)}) {
        QByteArray wrong = withValues;
        wrong.replace(count, 2, QByteArray(reinterpret_cast<const char*>(&types), 2));
        const auto o = open(dir, wrong);
        ASSERT_TRUE(o->loaded) << types;
        EXPECT_FALSE(o->e.d.QuantitiesDesign.recorded()) << types;
    }
    for (qsizetype size = golden.size() + 1; size < withValues.size(); size += 7) {
        const auto cut = open(dir, withValues.left(size));
        ASSERT_TRUE(cut->loaded) << size;
        EXPECT_FALSE(cut->e.d.QuantitiesDesign.recorded()) << size;
    }

    ResetNewDesign(w->e.d);
    EXPECT_FALSE(w->e.d.QuantitiesDesign.recorded());
}
