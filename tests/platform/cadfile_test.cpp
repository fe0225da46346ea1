// The CAD document file (the export's preview file) and the CAD control's SaveFile and
// OpenFile: the round trip keeps every layer and entity, files of the generator read back,
// damaged, cut, foreign and later files are refused with a reason and change nothing, other
// formats are refused before anything is written, and a failed save keeps the older file.
#include "platform/cadfile.h"
#include "platform/cadsink.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "filesizelimit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

using cad::CadDocument;
using cad::CadEntity;
using cad::EntityKind;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const testsupport::FixtureFolder cadFixture("cadfile");

// A drawing with every kind of entity, two styles, sixteen named layers and one unnamed layer
// with content, texts outside CP932 included.
void buildDrawing(CadDocument& d)
{
    d.NewDrawing();
    d.SetViewOption(-1);
    d.PrepareDrawing();
    const auto arcStyle = static_cast<int16_t>(d.AddColor(QStringLiteral("円弧R"), 2, 1, 0xFF00FF, 0xFF00FF));
    const auto frameStyle = static_cast<int16_t>(d.AddColor(QStringLiteral("枠線"), 0, 4, 0x00FFFF, 0x00FFFF));
    d.SetPaper(1, 1, 10.0, 0.0, 0.0);
    d.SetWindow(1, 420.5, 297, 45.25, -12.5);
    d.SetScale(200);
    for (int n = 0; n < 16; ++n) {
        d.SetLayerName(static_cast<int16_t>(n), QStringLiteral("層%1").arg(n), QStringLiteral("Layer-%1").arg(n));
        d.SetLayerColor(static_cast<int16_t>(n), n == 15 ? frameStyle : static_cast<int16_t>(n % 3));
        d.SetCurrentLayer(static_cast<int16_t>(n));
        d.SetPropLineType(n == 2 ? 1 : -1);
    }
    d.SetCurrentLayer(2);
    d.SetPropLineType(3);
    d.CreateArc(10, 30, 25, 4.0, 5.25);
    d.EntryShape();
    d.SetPropLineType(arcStyle);
    d.CreateLine();
    d.AddPoint(10, 30);
    d.AddPoint(-6.341, 11.081);
    d.EntryShape();
    d.SetCurrentLayer(6);
    d.SetPropLineType(-1);
    d.CreateText(QStringLiteral("①～㎡ｱｲｳ 😀"), 12.5, 7.25, 3.5, 3.5, 0.0, 1.57, 16);
    d.EntryShape();
    d.CreateLeader(QStringLiteral("SEEE F70TA  (12.7mm×4)"), 3.5, 3.5, 0.0);
    d.AddPoint(10, 20);
    d.AddPoint(13, 18);
    d.AddPoint(15, 18);
    d.EntryShape();
    d.CreateLinearDim({0, 0.8, 5, 0.8, 0, 0, 5, 0}, {0, 0, 67}, {1.0, 2.0, 3.1, 10.0}, 2.5);
    d.EntryShape();
    d.CreateAngleDim({1, 1, 1.5, 1.5, 1.5, 1, 4, 4, 4, 1}, {0, 1, 0}, QStringLiteral(" "), 3.5);
    d.EntryShape();
    d.SetCurrentLayer(15);
    d.CreateLine();
    for (const auto& [x, y] : std::initializer_list<std::pair<double, double>>{
             {134.1, 79.4}, {-34.1, 79.4}, {-34.1, -39.4}, {134.1, -39.4}, {134.1, 79.4}})
        d.AddPoint(x, y);
    d.EntryShape();
    d.SetCurrentLayer(200); // never defined
    d.CreateLine();
    d.AddPoint(std::nan(""), -0.0);
    d.EntryShape();
    d.SetCurrentLayer(6);
    d.CreateLine(); // under construction: not part of the file
    d.AddPoint(1, 1);
}

void expectSameEntity(const CadEntity& a, const CadEntity& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_EQ(a.lineType, b.lineType);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.align, b.align);
    EXPECT_EQ(a.flags, b.flags);
    // Bit for bit, NaN and -0 included.
    const auto bits = [](const CadEntity& e) {
        std::vector<double> v{e.cx, e.cy, e.radius, e.startAngle, e.endAngle};
        for (const cad::CadPoint& p : e.points) {
            v.push_back(p.x);
            v.push_back(p.y);
        }
        v.insert(v.end(), e.values.begin(), e.values.end());
        return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size() * sizeof(double)));
    };
    EXPECT_EQ(a.points.size(), b.points.size());
    EXPECT_EQ(a.values.size(), b.values.size());
    EXPECT_EQ(bits(a), bits(b));
}

void expectSameDocument(const CadDocument& a, const CadDocument& b)
{
    EXPECT_EQ(a.scale(), b.scale());
    EXPECT_EQ(a.viewOption(), b.viewOption());
    EXPECT_EQ(a.paper(), b.paper());
    EXPECT_EQ(a.window(), b.window());
    EXPECT_EQ(a.currentLayer(), b.currentLayer());
    EXPECT_EQ(a.lineType(), b.lineType());
    ASSERT_EQ(a.colorStyles().size(), b.colorStyles().size());
    for (size_t i = 0; i < a.colorStyles().size(); ++i) {
        const cad::CadColorStyle &x = a.colorStyles()[i], &y = b.colorStyles()[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(std::tuple(x.a, x.b, x.color1, x.color2), std::tuple(y.a, y.b, y.color1, y.color2));
    }
    for (int n = 0; n < CadDocument::kLayers; ++n) {
        SCOPED_TRACE(n);
        const cad::CadLayer &x = a.layer(n), &y = b.layer(n);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.romanName, y.romanName);
        EXPECT_EQ(x.color, y.color);
        EXPECT_EQ(x.lineType, y.lineType);
        ASSERT_EQ(x.entities.size(), y.entities.size());
        for (size_t i = 0; i < x.entities.size(); ++i)
            expectSameEntity(x.entities[i], y.entities[i]);
    }
}

} // namespace

TEST(CadDocumentFile, TheRoundTripKeepsEveryLayerAndEntity)
{
    QTemporaryDir dir;
    CadDocument d;
    buildDrawing(d);
    const QString path = dir.filePath(QStringLiteral("preview.TVCAD"));
    ASSERT_EQ(d.SaveFile(path), 1) << d.LastFileError().toStdString();
    EXPECT_TRUE(d.LastFileError().isEmpty());
    EXPECT_TRUE(d.building()); // saving leaves the entity under construction alone

    CadDocument back;
    back.SetLayerName(40, QStringLiteral("古い層"), QStringLiteral("OLD")); // replaced by the file's drawing
    ASSERT_EQ(back.OpenFile(path), 1) << back.LastFileError().toStdString();
    EXPECT_TRUE(back.layer(40).name.isEmpty());
    EXPECT_FALSE(back.building());
    EXPECT_EQ(back.layer(200).entities.size(), 1u);
    EXPECT_EQ(back.layer(6).entities.size(), 4u);
    EXPECT_EQ(back.allEntities().size(), 8u);
    // Every field, by comparison with the drawing that was saved (less the entity under
    // construction).
    d.EntryShape();
    d.layer(6).entities.pop_back();
    expectSameDocument(d, back);
    // The reading members serve the reopened drawing.
    EXPECT_EQ(back.SelectLayer(0, QStringLiteral("層6")), 4);
    CadEntity e;
    EXPECT_EQ(back.GetEntity(0, e), EntityKind::Text);
    EXPECT_EQ(e.text, QStringLiteral("①～㎡ｱｲｳ 😀"));
}

// The generator writes the layout from its table: the reader takes every field, and the
// writer gives the same bytes back.
TEST(CadDocumentFile, AGeneratedFileReadsBackAndIsWrittenTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.tvcad"));
    writeFile(path, cadFixture(QStringLiteral("sample.tvcad")));
    CadDocument d;
    ASSERT_EQ(d.OpenFile(path), 1) << d.LastFileError().toStdString();
    EXPECT_EQ(d.scale(), 200);
    EXPECT_EQ(d.viewOption(), -1);
    EXPECT_EQ(d.currentLayer(), 6);
    EXPECT_EQ(d.lineType(), 4);
    EXPECT_EQ(d.paper(), (CadDocument::Paper{1, 1, 10.0, 0.0, 0.0}));
    EXPECT_EQ(d.window(), (CadDocument::Window{1, 420.5, 297.0, 50.0, 20.0}));
    ASSERT_EQ(d.colorStyles().size(), 2u);
    EXPECT_EQ(d.style(11)->name, QStringLiteral("枠線"));
    EXPECT_EQ(d.style(10)->color1, 0xFF00FF);
    EXPECT_EQ(d.layer(0).romanName, QStringLiteral("Tikeisen"));
    EXPECT_EQ(d.layer(2).name, QStringLiteral("すべり面"));
    EXPECT_EQ(d.layer(2).lineType, 1);
    EXPECT_EQ(d.layer(15).color, 11);
    EXPECT_TRUE(d.layer(1).name.isEmpty());
    ASSERT_EQ(d.layer(2).entities.size(), 2u);
    const CadEntity& arc = d.layer(2).entities[0];
    EXPECT_EQ(arc.kind, EntityKind::Arc);
    EXPECT_EQ(arc.lineType, 3);
    EXPECT_EQ(std::tuple(arc.cx, arc.cy, arc.radius, arc.startAngle, arc.endAngle), std::tuple(10.0, 30.0, 25.0, 4.0, 5.25));
    EXPECT_EQ(d.layer(2).entities[1].lineType, 10);
    ASSERT_EQ(d.layer(6).entities.size(), 4u);
    const CadEntity& text = d.layer(6).entities[0];
    EXPECT_EQ(text.layer, 6);
    EXPECT_EQ(text.text, QStringLiteral("①～㎡ｱｲｳ"));
    EXPECT_EQ(text.align, 16);
    EXPECT_EQ(text.values, (std::vector<double>{12.5, 7.25, 3.5, 3.5, 0.0, 1.57}));
    EXPECT_EQ(d.layer(6).entities[1].points.size(), 3u);
    EXPECT_EQ(d.layer(6).entities[2].flags, (std::vector<int16_t>{0, 0, 67}));
    EXPECT_EQ(d.layer(6).entities[3].values.back(), 3.5);
    EXPECT_EQ(d.layer(15).entities.at(0).points.size(), 5u);

    const QString again = dir.filePath(QStringLiteral("again.tvcad"));
    ASSERT_EQ(d.SaveFile(again), 1);
    EXPECT_EQ(readFile(again), cadFixture(QStringLiteral("sample.tvcad")));
}

// A file that is not a document, cut short, damaged, of a later layout or inconsistent gives
// 0 and its reason, and the drawing stays as it was.
TEST(CadDocumentFile, BadFilesAreRefusedAndTheDrawingStays)
{
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"foreign.tvcad", "CAD図面ファイルではありません。"},
        {"truncated.tvcad", "ファイルが壊れているか、途中で切れています。"},
        {"flipped.tvcad", "ファイルが壊れているか、途中で切れています。"},
        {"later.tvcad", "このプログラムより新しい版で保存されたCAD図面ファイルです。"},
        {"layerorder.tvcad", "ファイルが壊れています。"},
        {"hugecount.tvcad", "ファイルが途中で切れています。"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFile(path, cadFixture(QString::fromLatin1(c.name)));
        CadDocument d;
        buildDrawing(d);
        d.EntryShape();
        const size_t before = d.allEntities().size();
        EXPECT_EQ(d.OpenFile(path), 0);
        EXPECT_EQ(d.LastFileError(),
                  QStringLiteral("ファイル「%1」を読み込めませんでした。\n").arg(QString::fromLatin1(c.name)) +
                      QString::fromUtf8(c.reason));
        EXPECT_EQ(d.allEntities().size(), before);
        EXPECT_EQ(d.scale(), 200);
        EXPECT_EQ(d.layer(6).name, QStringLiteral("層6"));
    }
    // Every prefix of a good file is refused (never read past its end).
    const QByteArray good = cadFixture(QStringLiteral("sample.tvcad"));
    for (qsizetype n = 0; n < good.size(); n += 7) {
        CadDocument d;
        EXPECT_FALSE(cadfile::read(good.left(n), d)) << n;
    }
    CadDocument d;
    EXPECT_EQ(d.OpenFile(dir.filePath(QStringLiteral("missing.tvcad"))), 0);
    EXPECT_TRUE(d.LastFileError().startsWith(QStringLiteral("ファイル「missing.tvcad」を開けませんでした。")));
}

// Only DXF and the document file are written; every other format is refused by its name
// before anything is written.
TEST(CadDocumentFile, OtherFormatsAreRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* file;
        const char* format;
    } cases[] = {
        {"drawing.dwg", "DWG"},     {"drawing.DWG", "DWG"},         {"drawing.qzv", "VELDT5"},
        {"drawing.sfc", "SXF"},     {"drawing.p21", "STEP AP202"},  {"drawing", "拡張子なし"},
        {"drawing.pdf", "PDF"},     {"drawing.dxf.bak", "BAK"},     {".dxf", "拡張子なし"},
    };
    QTemporaryDir dir;
    CadDocument d;
    buildDrawing(d);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        EXPECT_EQ(d.SaveFile(path), 0);
        const QString want =
            QStringLiteral("この形式（%1）への書き出しには対応していません。DXFファイル (*.dxf) を選んでください。")
                .arg(QString::fromUtf8(c.format));
        EXPECT_EQ(d.LastFileError(), want);
        EXPECT_EQ(CadDocument::SaveRefusal(path), want);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    for (const char* ok : {"a.dxf", "a.DXF", "a.Dxf", "a.tvcad"}) {
        EXPECT_TRUE(CadDocument::SaveRefusal(QString::fromLatin1(ok)).isEmpty()) << ok;
        EXPECT_EQ(d.SaveFile(dir.filePath(QString::fromLatin1(ok))), 1) << ok;
    }
}

// A save that cannot complete reports 0 with the reason and leaves the older file as it was,
// with no temporary file beside it.
TEST(CadDocumentFile, ASaveOnAFullDiskKeepsTheOlderFile)
{
    CadDocument d;
    buildDrawing(d);
    for (const char* name : {"out.dxf", "out.tvcad"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(name));
        const QByteArray old("an older drawing\r\n");
        writeFile(path, old);
        int16_t result = 0;
        {
            const platformtest::FileSizeLimit limit(256);
            result = d.SaveFile(path);
        }
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(d.LastFileError().startsWith(QStringLiteral("ファイル「%1」を書き込めませんでした。\n").arg(QString::fromLatin1(name))))
            << d.LastFileError().toStdString();
        EXPECT_EQ(readFile(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QString::fromLatin1(name)});
    }
}

// The same for a folder that cannot be written (skipped when the tests run with the rights to
// write there anyway).
TEST(CadDocumentFile, ASaveIntoAReadOnlyFolderKeepsTheOlderFile)
{
    CadDocument d;
    buildDrawing(d);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/out.dxf");
    writeFile(path, "older\r\n");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::access(folder.toLocal8Bit().constData(), W_OK) == 0) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "the tests run with the rights to write into a read-only folder";
    }
    EXPECT_EQ(d.SaveFile(path), 0);
    EXPECT_FALSE(d.LastFileError().isEmpty());
    EXPECT_EQ(readFile(path), QByteArray("older\r\n"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The recording control writes the two calls and still saves and opens.
TEST(CadDocumentFile, TheRecordingControlLogsAndSaves)
{
    QTemporaryDir dir;
    cad::RecordingCad c;
    buildDrawing(c);
    c.EntryShape();
    c.clearCalls();
    const QString path = dir.filePath(QStringLiteral("p.tvcad"));
    EXPECT_EQ(c.SaveFile(path), 1);
    EXPECT_EQ(c.OpenFile(path), 1);
    EXPECT_EQ(c.calls(), (std::vector<QString>{QStringLiteral("SaveFile ") + path, QStringLiteral("OpenFile ") + path}));
    EXPECT_EQ(c.allEntities().size(), 9u);
    EXPECT_EQ(c.SaveFile(dir.filePath(QStringLiteral("p.dwg"))), 0);
    EXPECT_FALSE(c.LastFileError().isEmpty());
}
