// A whole CAD export of a realistic section written as DXF and read back by ezdxf (its audit
// included) and GDAL's ogrinfo (tests/tools/check_cad_export.py): the sixteen layers with
// their names, descriptions, colours and line types, as many entities per layer as the CAD
// control held, every text, the sheet frame and the title where the sheet puts them.
#include "cadexport_case.h"

#include "drawing/cadlayers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString kindName(cad::EntityKind k)
{
    switch (k) {
    case cad::EntityKind::Polyline: return QStringLiteral("polyline");
    case cad::EntityKind::Arc: return QStringLiteral("arc");
    case cad::EntityKind::Text: return QStringLiteral("text");
    case cad::EntityKind::Leader: return QStringLiteral("leader");
    case cad::EntityKind::LinearDim: return QStringLiteral("lineardim");
    case cad::EntityKind::AngleDim: return QStringLiteral("angledim");
    case cad::EntityKind::None: break;
    }
    return QStringLiteral("none");
}

// The colour index and line type each layer of the export must carry in the DXF file.
struct LayerLook {
    int color;
    const char* linetype;
};
constexpr LayerLook kLooks[drawing::kCadLayerCount] = {
    {1, "Continuous"}, {1, "Continuous"}, {1, "TV_DASHED"}, {1, "TV_DASHED"}, {1, "Continuous"},
    {1, "Continuous"}, {7, "Continuous"}, {1, "Continuous"}, {7, "Continuous"}, {2, "Continuous"},
    {8, "Continuous"}, {1, "Continuous"}, {1, "Continuous"}, {1, "Continuous"}, {1, "Continuous"},
    {2, "Continuous"},
};

QJsonArray xy(double x, double y) { return QJsonArray{x, y}; }

QJsonObject drawingOf(const cad::CadDocument& cad, double cx, double cy, double hw, double hh, double titleSize,
                      double prSize, const QString& title)
{
    QJsonArray layers;
    for (int n = 0; n < drawing::kCadLayerCount; ++n) {
        const cad::CadLayer& l = cad.layer(n);
        QJsonArray entities;
        for (const cad::CadEntity& e : l.entities) {
            QJsonArray pts;
            for (const cad::CadPoint& p : e.points)
                pts.append(xy(p.x, p.y));
            entities.append(QJsonObject{{QStringLiteral("kind"), kindName(e.kind)},
                                        {QStringLiteral("text"), e.text},
                                        {QStringLiteral("points"), pts}});
        }
        layers.append(QJsonObject{{QStringLiteral("no"), n},
                                  {QStringLiteral("roman"), drawing::CadLayerTable()[size_t(n)].romanName},
                                  {QStringLiteral("name"), drawing::CadLayerTable()[size_t(n)].name},
                                  {QStringLiteral("color"), kLooks[n].color},
                                  {QStringLiteral("linetype"), QString::fromLatin1(kLooks[n].linetype)},
                                  {QStringLiteral("entities"), entities}});
    }
    const QJsonArray frame{xy(cx + hw, cy + hh), xy(cx - hw, cy + hh), xy(cx - hw, cy - hh), xy(cx + hw, cy - hh),
                           xy(cx + hw, cy + hh)};
    const QJsonArray texts{
        QJsonObject{{QStringLiteral("layer"), QStringLiteral("Title")},
                    {QStringLiteral("text"), title},
                    {QStringLiteral("x"), cx},
                    {QStringLiteral("y"), cy + hh - 2},
                    {QStringLiteral("height"), titleSize}},
        QJsonObject{{QStringLiteral("layer"), QStringLiteral("Pr")},
                    {QStringLiteral("text"), QStringLiteral("必要抑止力 Pr = 150.0 (kN/m)")},
                    {QStringLiteral("x"), cx},
                    {QStringLiteral("y"), cy + hh - 7},
                    {QStringLiteral("height"), prSize}},
    };
    return QJsonObject{{QStringLiteral("layers"), layers},
                       {QStringLiteral("frame"), frame},
                       {QStringLiteral("texts"), texts}};
}

QString runCheck(const QString& dxfPath, const QJsonObject& drawingJson, const QString& folder)
{
    const QString jsonPath = folder + QStringLiteral("/drawing.json");
    QFile f(jsonPath);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + jsonPath;
    f.write(QJsonDocument(drawingJson).toJson());
    f.close();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/check_cad_export.py"), dxfPath, jsonPath});
    if (!p.waitForFinished(-1))
        return QStringLiteral("the check did not finish");
    return (QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError())).trimmed();
}

} // namespace

// Every layer on, at two sheets and scales: A1 at 1:100 and A3 at 1:1000. At both the title is
// 2 m and the required force 0.5 m high in the section (paper millimetres at the scale).
TEST(CadExportDxf, ARealisticSectionReadsBackWhole)
{
    const struct {
        int16_t paper, scale;
        double hw, hh;
    } cases[] = {{1, 3, 42.05, 29.7}, {3, 0, 210.0, 148.5}};
    for (const auto& k : cases) {
        cadtest::RealisticCadCase c;
        c.build(k.paper, k.scale);
        QTemporaryDir dir;
        const QString dxfPath = dir.filePath(QStringLiteral("section.dxf"));
        ASSERT_NE(c.cad.SaveFile(dxfPath), 0) << c.cad.LastFileError().toStdString();
        const double cx = (c.view.Xmin + c.view.Xmax) / 2.0;
        const double cy = (c.view.Ymin + c.view.Ymax) / 2.0;
        const QString result =
            runCheck(dxfPath, drawingOf(c.cad, cx, cy, k.hw, k.hh, 2.0, 0.5, c.settings.title), dir.path());
        EXPECT_EQ(result.toStdString(), "ok") << "paper " << k.paper << " scale " << k.scale;
    }
}

// The sheet frame holds the section at any view: centred on the view's middle while the sheet
// there holds every stored point of the section, else on the section's middle along that axis.
// The section's points lie at x -10 … 60 and y 0 … 40 (ground 10 … 40, stratum line 2 down to 0);
// A1 at 1:100 is 84.1 × 59.4 m. Read back from the DXF, the frame lies where worked out by hand
// and holds every point of the ground and stratum lines.
TEST(CadExportDxf, TheSheetFrameHoldsTheSectionAtAnyView)
{
    const struct {
        const char* what;
        DrawViewRecord view;
        double cx, cy;
    } cases[] = {
        {"the view fitted to the section (its middle)", {-15, 65, -5, 60, 100}, 25.0, 27.5},
        {"the view's lower edge at -100 (middle y -20)", {-15, 65, -100, 60, 100}, 25.0, 20.0},
        {"the view moved beside the section (middle x 240)", {200, 280, -5, 60, 100}, 25.0, 27.5},
        {"the view far below and beside", {200, 280, -300, -200, 100}, 25.0, 20.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        cadtest::RealisticCadCase c;
        c.view = k.view;
        c.build(1, 3);
        QTemporaryDir dir;
        const QString dxfPath = dir.filePath(QStringLiteral("section.dxf"));
        ASSERT_NE(c.cad.SaveFile(dxfPath), 0) << c.cad.LastFileError().toStdString();
        QJsonObject drawing = drawingOf(c.cad, k.cx, k.cy, 42.05, 29.7, 2.0, 0.5, c.settings.title);
        drawing.insert(QStringLiteral("holds"), QJsonArray{QStringLiteral("Tikeisen"), QStringLiteral("Tisousen")});
        EXPECT_EQ(runCheck(dxfPath, drawing, dir.path()).toStdString(), "ok");
    }
}
