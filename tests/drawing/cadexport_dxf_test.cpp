// A whole CAD export of a realistic section written as DXF and read back by ezdxf (its audit
// included) and GDAL's ogrinfo (tests/tools/check_cad_export.py): the sixteen layers with
// their names, descriptions, colours and line types, as many entities per layer as the CAD
// control held, every text, the sheet frame and the title where the sheet puts them.
#include "cadexport_case.h"

#include "drawing/cadlayers.h"
#include "platform/vbnum.h"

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

namespace {

QJsonObject textAt(const QString& layer, const QString& text, double x, double y, double height)
{
    return QJsonObject{{QStringLiteral("layer"), layer},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("x"), x},
                       {QStringLiteral("y"), y},
                       {QStringLiteral("height"), height}};
}

QJsonArray romanNames(std::initializer_list<const char*> names)
{
    QJsonArray a;
    for (const char* n : names)
        a.append(QString::fromLatin1(n));
    return a;
}

// A sheet placed at one view, A1 at 1:100 (84.1 × 59.4 m), worked out by hand.
struct SheetAtView {
    const char* what;
    double continuedTo; // the section continued level to this x (0: as it is, x -10 … 60)
    DrawViewRecord view;
    double cx, cy;     // the sheet's centre
    double dl0, dl1;   // the datum-level marks' outer ends
    const char* shows; // "slope": the frame holds the anchors and the slope ranges
};

// The whole drawing at `k`, written as DXF and read back by ezdxf and GDAL: the frame, title,
// required force, soil table and datum level where the sheet puts them; every datum-level mark
// and the soil table inside the frame; where `shows` says so, the anchors and slope ranges
// inside it too; at every view some of the strata lines on the sheet.
void expectSheet(const SheetAtView& k)
{
    SCOPED_TRACE(k.what);
    cadtest::RealisticCadCase c;
    if (k.continuedTo > 0)
        c.continueLevelTo(k.continuedTo);
    c.view = k.view;
    c.build(1, 3);
    QTemporaryDir dir;
    const QString dxfPath = dir.filePath(QStringLiteral("section.dxf"));
    ASSERT_NE(c.cad.SaveFile(dxfPath), 0) << c.cad.LastFileError().toStdString();
    constexpr double hw = 42.05, hh = 29.7;
    QJsonObject drawing = drawingOf(c.cad, k.cx, k.cy, hw, hh, 2.0, 0.5, c.settings.title);
    const double top = k.cy + hh - 2;
    const QString dl = QStringLiteral("DL = ") + vb::Format(c.settings.dl, QStringLiteral("0.0"));
    QJsonArray texts = drawing.value(QStringLiteral("texts")).toArray();
    texts.append(textAt(QStringLiteral("TisouTable"), QStringLiteral("土質定数"), k.cx - hw + 4 + 9, top - 4.3, 0.5));
    texts.append(textAt(QStringLiteral("DL-Line"), dl, k.dl0 + 2, c.settings.dl, 0.5));
    texts.append(textAt(QStringLiteral("DL-Line"), dl, k.dl1 - 2, c.settings.dl, 0.5));
    drawing.insert(QStringLiteral("texts"), texts);
    const bool slope = QString::fromLatin1(k.shows) == QStringLiteral("slope");
    drawing.insert(QStringLiteral("holds"), slope ? romanNames({"TisouTable", "DL-Line", "Kouzoubutsu", "Norimen"})
                                                  : romanNames({"TisouTable", "DL-Line"}));
    drawing.insert(QStringLiteral("meets"), romanNames({"Tisousen"}));
    EXPECT_EQ(runCheck(dxfPath, drawing, dir.path()).toStdString(), "ok");
}

} // namespace

// The sheet stands at the view's middle wherever the view shows, on the sheet there, part of the
// slope, longer than the sheet or not: the section runs from x -10 to 60 (70 m), to 75 (85 m) or
// on level to 300; its slope ranges lie at x 0 … 40, its slip surface at x 3 … 56, its points
// at y 0 … 40. Where the view shows none of the slope (beside the section on either side, just
// past its end, below it, on its level ground only, or wider than the sheet with the slope off
// the sheet at its middle), the sheet is moved to hold the section along each axis where it does
// not already: to the section's middle where the section fits the sheet, to the slope's middle
// (28) where it is longer. The datum-level marks stand at the view's ends within the sheet, at
// the frame where the view reaches beyond it, lies beside it or the sheet was moved. Before, the sheet stayed at the
// view's middle wherever it touched any line: a strip of level lines beside the slope.
TEST(CadExportDxf, TheSheetStandsAtTheViewsMiddleWhereverItShowsTheSlope)
{
    const SheetAtView cases[] = {
        {"70 m, the view fitted to the section", 0, {-15, 65, -5, 60, 100}, 25, 27.5, -15, 65, "slope"},
        {"70 m, a view just past its end", 0, {62, 100, -5, 60, 100}, 25, 27.5, -17.05, 67.05, "slope"},
        {"70 m, a view beside it on the other side", 0, {-120, -70, -5, 60, 100}, 25, 27.5, -17.05, 67.05, "slope"},
        {"85 m, the view on the slope", 75, {-10, 50, -5, 60, 100}, 20, 27.5, -10, 50, "slope"},
        {"level to 300, the view on the slope", 300, {-10, 50, -5, 60, 100}, 20, 27.5, -10, 50, "slope"},
        {"level to 300, a view wider than the sheet", 300, {-20, 310, -5, 60, 100}, 28, 27.5, -14.05, 70.05, "slope"},
        {"level to 300, a view on its level ground", 300, {100, 180, -5, 60, 100}, 28, 27.5, -14.05, 70.05, "slope"},
        {"85 m, a view beside it", 75, {200, 280, -5, 60, 100}, 28, 27.5, -14.05, 70.05, "slope"},
        {"85 m, a view beside it on the other side", 75, {-200, -120, -5, 60, 100}, 28, 27.5, -14.05, 70.05, "slope"},
        {"level to 300, a view beside it", 300, {400, 480, -5, 60, 100}, 28, 27.5, -14.05, 70.05, "slope"},
        {"85 m, a view below it", 75, {-10, 50, -300, -200, 100}, 20, 20, -10, 50, "slope"},
        {"level to 300, a view beside and below it", 300, {400, 480, -300, -200, 100}, 28, 20, -14.05, 70.05,
         "slope"},
    };
    for (const auto& k : cases)
        expectSheet(k);
}

// A view reaching far below the section: the sheet at its middle shows the lowest stratum line
// (y 0 … 5 against the sheet's -49.7 … 9.7), so the sheet stays there; a view reaching further
// down shows none of it on the sheet (-99.7 … -40.3), and the sheet is moved up onto the
// section's middle, 20. Before, the first also moved to 20 (the sheet there did not hold every
// point), leaving the view the engineer framed.
TEST(CadExportDxf, AViewReachingBelowTheSectionKeepsTheSheetWhileItShowsTheSection)
{
    const SheetAtView cases[] = {
        {"the view's lower edge at -100 (middle -20)", 0, {-15, 65, -100, 60, 100}, 25, -20, -15, 65, ""},
        {"the view's lower edge at -200 (middle -70)", 0, {-15, 65, -200, 60, 100}, 25, 20, -15, 65, "slope"},
    };
    for (const auto& k : cases)
        expectSheet(k);
}
