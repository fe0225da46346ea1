// The DXF reader of the CAD import: layers, entity kinds, text encodings, damaged files and
// the CAD formats that cannot be read.
#include "bridge_cad_support.h"
#include "bridge/cad_model.h"

#include "fifoguard.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace trelcad;
using cadtest::fixturePath;

namespace {

const CadLayer& layerOf(const CadDrawing& d, const QString& name)
{
    const CadLayer* l = d.layer(name);
    if (!l) {
        ADD_FAILURE() << "missing layer " << name.toStdString();
        static const CadLayer none;
        return none;
    }
    return *l;
}

} // namespace

TEST(Dxf, ReadsLayersInDrawingOrderWithAJapaneseNameInCp932)
{
    const CadReadResult r = readCadFile(fixturePath("layers_cp932.dxf"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    QStringList names;
    for (const CadLayer& l : r.drawing.layers())
        names << l.name;
    // The layer table first, then layers met only at an entity; a text-only layer never
    // enters, a paper-space entity is not read.
    EXPECT_EQ(names, (QStringList{"0", "GROUND", "地層", "EMPTY", "SLIP", "CIRC", "BOX"}));
    EXPECT_TRUE(layerOf(r.drawing, "EMPTY").entities.empty());
    EXPECT_EQ(r.drawing.layer("TEXTS"), nullptr);
    EXPECT_EQ(r.drawing.layer("PAPER"), nullptr);
}

TEST(Dxf, ReadsEachEntityKindWithItsPoints)
{
    const CadReadResult r = readCadFile(fixturePath("layers_cp932.dxf"));
    ASSERT_TRUE(r.ok);
    const CadEntity& ground = layerOf(r.drawing, "GROUND").entities.at(0);
    EXPECT_EQ(ground.kind, EntityKind::Polyline);
    EXPECT_EQ(ground.xs, (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(ground.ys, (std::vector<double>{10, 12, 20}));

    const CadEntity& stratum = layerOf(r.drawing, "地層").entities.at(0);
    EXPECT_EQ(stratum.xs, (std::vector<double>{0, 10}));
    EXPECT_EQ(stratum.ys, (std::vector<double>{5, 8}));

    const CadLayer& slip = layerOf(r.drawing, "SLIP");
    ASSERT_EQ(slip.entities.size(), 2u);
    EXPECT_EQ(slip.entities[0].xs, (std::vector<double>{2, 6, 9})); // POLYLINE + VERTEX
    EXPECT_EQ(slip.entities[0].ys, (std::vector<double>{12, 9, 15}));
    const CadEntity& a = slip.entities[1];
    EXPECT_EQ(a.kind, EntityKind::Arc);
    EXPECT_DOUBLE_EQ(a.radius, 2.0);
    EXPECT_NEAR(a.startAngle, 0.0, 1e-12);
    EXPECT_NEAR(a.endAngle, 3.14159265358979 / 2, 1e-12);
    // The arc's point list runs from its start to its end on the circle, chords of 10 degrees.
    ASSERT_EQ(a.xs.size(), 10u);
    EXPECT_NEAR(a.xs.front(), 2.0, 1e-12);
    EXPECT_NEAR(a.ys.back(), 2.0, 1e-9);
    for (size_t k = 0; k < a.xs.size(); ++k)
        EXPECT_NEAR(std::hypot(a.xs[k], a.ys[k]), 2.0, 1e-12);

    const CadEntity& c = layerOf(r.drawing, "CIRC").entities.at(0);
    EXPECT_EQ(c.kind, EntityKind::Arc);
    EXPECT_NEAR(c.endAngle - c.startAngle, 2 * 3.14159265358979, 1e-12);

    // A closed LWPOLYLINE ends at its first point.
    const CadEntity& box = layerOf(r.drawing, "BOX").entities.at(0);
    EXPECT_EQ(box.xs, (std::vector<double>{0, 1, 1, 0}));
    EXPECT_EQ(box.ys, (std::vector<double>{0, 0, 1, 0}));
}

TEST(Dxf, NewerDrawingsAreUtf8AndEscapesAreDecoded)
{
    const CadReadResult r = readCadFile(fixturePath("layers_utf8.dxf"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.drawing.layers().size(), 2u);
    EXPECT_EQ(r.drawing.layers()[0].name, QStringLiteral("すべり面"));
    EXPECT_EQ(r.drawing.layers()[1].name, QStringLiteral("地形"));
}

// Every refusal names the file and says what is wrong with it: damaged, not a DXF text, too
// large for a drawing, no regular file (a FIFO, refused at once), missing.
TEST(Dxf, EveryRefusalNamesTheFileAndTheReasonAndGivesNoDrawing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString huge = dir.filePath(QStringLiteral("huge.dxf"));
    testsupport::writeSparseFile(huge, testsupport::readFile(fixturePath("layers_cp932.dxf")), qint64(2) << 30);
    const QString pipe = dir.filePath(QStringLiteral("pipe.dxf"));
    testsupport::FifoGuard fifo(pipe);
    ASSERT_TRUE(fifo.made());
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {fixturePath("cut_off.dxf"), "DXFファイルが途中で終わっています。"},
        {fixturePath("bad_number.dxf"), "（12行目）"},
        {fixturePath("bad_code.dxf"), "（5行目）"},
        {fixturePath("not_dxf.dxf"), "DXF形式（テキスト）のファイルではありません。"},
        {fixturePath("random_bytes.dxf"), "DXF形式（テキスト）のファイルではありません。"},
        {huge, "大きすぎるため読み込めません（134,217,728 バイトを超えています）。"},
        {pipe, "通常のファイルではありません（FIFO、デバイスなど）。"},
        {fixturePath("no_such_file.dxf"), "ファイルが見つかりませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        fifo.rearm();
        const CadReadResult r = readCadFile(c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.drawing.empty());
        const QString head = QStringLiteral("CADファイル「") + c.path + QStringLiteral("」を読み込めませんでした。\n");
        EXPECT_TRUE(r.message.startsWith(head)) << r.message.toStdString();
        EXPECT_TRUE(r.message.mid(head.size()).contains(QString::fromUtf8(c.reason))) << r.message.toStdString();
        EXPECT_FALSE(fifo.rescued());
    }
}

TEST(Dxf, OtherCadFormatsAreRefusedByNameOrContent)
{
    struct Case {
        const char* file;
        const char* format;
    };
    const Case cases[] = {
        {"drawing.qzv", "QZV形式"},       {"drawing.dwg", "DWG形式"},
        {"dwg_content.dxf", "DWG形式"},   {"drawing.sfc", "SXF形式"},
        {"drawing.p21", "STEP AP202形式"}, {"binary.dxf", "バイナリDXF形式"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CadReadResult r = readCadFile(fixturePath(c.file));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.drawing.empty());
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("CADファイル「") + fixturePath(c.file) + QStringLiteral("」")))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QLatin1Char('\n') + QString::fromUtf8(c.format))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("読み込みできません")));
    }
}

TEST(Dxf, ArbitraryBytesNeverCrashTheReader)
{
    // Every cut of a valid drawing either reads or gives a message.
    const QByteArray good = testsupport::fixture("bridge_cad/layers_cp932.dxf");
    for (qsizetype n = 0; n < good.size(); n += 7) {
        const CadReadResult r = readDxf(good.left(n));
        if (!r.ok) {
            EXPECT_FALSE(r.message.isEmpty());
        }
    }
}
