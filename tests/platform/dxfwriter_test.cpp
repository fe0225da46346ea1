// The DXF writer of the CAD control, read back by ezdxf (Debian's python3-ezdxf, audit
// included) and GDAL's ogrinfo through tests/tools/check_dxf.py: each entity kind alone, the
// Japanese texts in CP932, the rotation in degrees, sizes in paper millimetres at the
// drawing's scale, the alignment codes, and a drawing of the sixteen export layers.
#include "platform/cadsink.h"
#include "platform/cp932.h"
#include "platform/dxfwriter.h"

#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using cad::CadDocument;

namespace {

constexpr double kPi = std::numbers::pi;

QJsonArray xy(double x, double y) { return QJsonArray{x, y}; }

QJsonArray points(std::initializer_list<std::pair<double, double>> pts)
{
    QJsonArray a;
    for (const auto& [x, y] : pts)
        a.append(xy(x, y));
    return a;
}

// Writes the drawing's DXF and the expectations into a temporary folder and runs the check
// script; "ok" or the differences it found.
QString check(const QString& mode, const CadDocument& d, const QJsonObject& expect)
{
    // The folder and both files go when this object is destroyed, so the script has to finish
    // before the function returns.
    QTemporaryDir dir;
    const QString dxfPath = dir.filePath(QStringLiteral("drawing.dxf"));
    const QString jsonPath = dir.filePath(QStringLiteral("expect.json"));
    testsupport::writeFile(dxfPath, dxf::write(d));
    testsupport::writeFile(jsonPath, QJsonDocument(expect).toJson());
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/check_dxf.py"), mode, dxfPath, jsonPath});
    // -1 waits without a time limit. A false result also covers a Python that could not be
    // started.
    if (!p.waitForFinished(-1))
        return QStringLiteral("the check did not finish");
    // Error output is joined to the result, so a script that prints "ok" but also writes a warning
    // or a traceback no longer equals "ok" and fails the test with that text in the message.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

// A drawing at 1:100 with the ground-line layer defined and current.
void groundLayer(CadDocument& d, int16_t scale = 100)
{
    // The layer is named and coloured first, then made current, and the line type is set last.
    // Entities drawn by the caller afterwards land on this layer, which is why on() can add its
    // name to each expectation.
    d.NewDrawing();
    d.SetScale(scale);
    d.SetLayerName(0, QStringLiteral("地形線"), QStringLiteral("Tikeisen"));
    d.SetLayerColor(0, 1);
    d.SetCurrentLayer(0);
    // Line type -1 is written as Continuous.
    d.SetPropLineType(-1);
}

// Takes the object by value, so the layer name is added to a copy and the caller's expectation
// stays as it was.
QJsonObject on(QJsonObject entity)
{
    entity.insert(QStringLiteral("layer"), QStringLiteral("Tikeisen"));
    return entity;
}

} // namespace

TEST(DxfWriter, EachEntityKindAlone)
{
    // Half the width of the expected arrowheads, about 0.083. Their length is 0.25, which is also
    // what 2.5 paper millimetres come to at 1:100.
    const double third = 0.25 / 3;
    const struct Case {
        const char* name;
        std::function<void(CadDocument&)> draw;
        // An expectation may name just some properties of an entity. The right-to-left dimension,
        // for example, gives its five lines by type alone, because only the text matters there.
        QJsonArray want;
    } cases[] = {
        {"polyline",
         [](CadDocument& d) {
             // Every shape here is made in this order: a Create call, then its points if it has
             // them, then EntryShape.
             d.CreateLine();
             d.AddPoint(0, 0);
             d.AddPoint(10, 5);
             d.AddPoint(20, 5.5);
             d.EntryShape();
         },
         {on({{"type", "LWPOLYLINE"}, {"points", points({{0, 0}, {10, 5}, {20, 5.5}})}, {"closed", false}})}},
        {"a polyline of one point is not written",
         [](CadDocument& d) {
             // One point and no points at all are both tried; neither makes a line, so the wanted
             // list is empty.
             d.CreateLine();
             d.AddPoint(3, 4);
             d.EntryShape();
             d.CreateLine();
             d.EntryShape();
         },
         {}},
        {"arc, radians to degrees",
         [](CadDocument& d) {
             d.CreateArc(1, 2, 3, 0, kPi / 2);
             d.EntryShape();
         },
         {on({{"type", "ARC"}, {"center", xy(1, 2)}, {"radius", 3.0}, {"start_angle", 0.0}, {"end_angle", 90.0}})}},
        {"arc through angle 0, anticlockwise",
         [](CadDocument& d) {
             // The start, 270 degrees, is greater than the end, 45, and the two must not be
             // swapped: DXF arcs run anticlockwise from start to end. In the second arc -90
             // degrees has to come out as 270.
             d.CreateArc(0, 0, 2, 1.5 * kPi, kPi / 4);
             d.EntryShape();
             d.CreateArc(0, 0, 2, -kPi / 2, kPi / 2);
             d.EntryShape();
         },
         {on({{"type", "ARC"}, {"start_angle", 270.0}, {"end_angle", 45.0}}),
          on({{"type", "ARC"}, {"start_angle", 270.0}, {"end_angle", 90.0}})}},
        {"full circles",
         [](CadDocument& d) {
             // A circle is recognised in two ways: by a span of a full turn, as here, and by equal
             // start and end angles, as in the next arc, which must not vanish as an arc of no
             // length.
             d.CreateArc(5, 6, 1.5, 0, 2 * kPi);
             d.EntryShape();
             d.CreateArc(5, 6, 2.5, 1.0, 1.0);
             d.EntryShape();
             d.CreateArc(5, 6, 0, 0, 1); // no radius: not written
             d.EntryShape();
         },
         {on({{"type", "CIRCLE"}, {"center", xy(5, 6)}, {"radius", 1.5}}), on({{"type", "CIRCLE"}, {"radius", 2.5}})}},
        {"text: height, rotation 1.57 rad, alignment",
         [](CadDocument& d) {
             // Size 5 at 1:100 is a height of 0.5. 1.57 radians is about 89.95 degrees and is
             // expected as that, not rounded to a right angle. Alignment 18 is right and middle,
             // codes 2 and 2.
             d.CreateText(QStringLiteral("～"), 10, 20, 5, 5, 0.0, 1.57, 18);
             d.EntryShape();
             d.CreateText(QString(), 10, 20, 5, 5, 0.0, 0.0, 18); // empty: not written
             d.EntryShape();
         },
         {on({{"type", "TEXT"},
              {"text", "～"},
              {"height", 0.5},
              {"rotation", 1.57 * 180 / kPi},
              {"style", "TELVOR"},
              {"halign", 2},
              {"valign", 2},
              {"insert", xy(10, 20)},
              {"align_point", xy(10, 20)}})}},
        {"leader: the polyline and the text on the shoulder",
         [](CadDocument& d) {
             // The text starts at the second vertex, where the shoulder begins, raised by 0.07, a
             // fifth of its height of 0.35: 18 becomes 18.07. This shoulder runs right, so the
             // text is left-aligned. The next one runs left from x 7 to 5, so its text is
             // right-aligned at x 7 and still lies over the shoulder.
             d.CreateLeader(QStringLiteral("足場"), 3.5, 3.5, 0.0);
             d.AddPoint(10, 20);
             d.AddPoint(13, 18);
             d.AddPoint(15, 18);
             d.EntryShape();
             d.CreateLeader(QStringLiteral("左へ"), 3.5, 3.5, 0.0);
             d.AddPoint(10, 20);
             d.AddPoint(7, 22);
             d.AddPoint(5, 22);
             d.EntryShape();
             // Neither the line nor the text may appear, though the text is not empty.
             d.CreateLeader(QStringLiteral("一点"), 3.5, 3.5, 0.0); // one vertex: not written
             d.AddPoint(10, 20);
             d.EntryShape();
         },
         {on({{"type", "LWPOLYLINE"}, {"points", points({{10, 20}, {13, 18}, {15, 18}})}}),
          on({{"type", "TEXT"}, {"text", "足場"}, {"height", 0.35}, {"halign", 0}, {"valign", 1},
              {"insert", xy(13, 18.07)}}),
          on({{"type", "LWPOLYLINE"}, {"points", points({{10, 20}, {7, 22}, {5, 22}})}}),
          on({{"type", "TEXT"}, {"text", "左へ"}, {"halign", 2}, {"valign", 1}, {"insert", xy(7, 22.07)}})}},
        {"linear dimension: lines, arrows and the measured length",
         [](CadDocument& d) {
             // The first four numbers are the ends of the dimension line and the last four are the
             // measured points, from which the two extension lines rise to y 0.8. The text is the
             // length between the ends, 5.00, centred at x 2.5 and 0.05 above the line, a fifth of
             // its height of 0.25.
             d.CreateLinearDim({0, 0.8, 5, 0.8, 0, 0, 5, 0}, {0, 0, 67}, {1.0, 2.0, 3.1, 10.0}, 2.5);
             d.EntryShape();
         },
         {on({{"type", "LWPOLYLINE"}, {"points", points({{0, 0.8}, {5, 0.8}})}}),
          on({{"type", "LWPOLYLINE"}, {"points", points({{0, 0}, {0, 0.8}})}}),
          on({{"type", "LWPOLYLINE"}, {"points", points({{5, 0}, {5, 0.8}})}}),
          on({{"type", "LWPOLYLINE"}, {"points", points({{0.25, 0.8 + third}, {0, 0.8}, {0.25, 0.8 - third}})}}),
          on({{"type", "LWPOLYLINE"}, {"points", points({{4.75, 0.8 + third}, {5, 0.8}, {4.75, 0.8 - third}})}}),
          on({{"type", "TEXT"}, {"text", "5.00"}, {"height", 0.25}, {"rotation", 0.0}, {"halign", 1}, {"valign", 1},
              {"insert", xy(2.5, 0.85)}})}},
        {"linear dimension given right to left reads left to right",
         [](CadDocument& d) {
             // The same dimension with its ends swapped. Following the direction of the line would
             // turn the text by 180 degrees and put it below; rotation 0 and y 0.85 show that it
             // stays upright and above.
             d.CreateLinearDim({5, 0.8, 0, 0.8, 5, 0, 0, 0}, {0, 0, 67}, {1.0, 2.0, 3.1, 10.0}, 2.5);
             d.EntryShape();
         },
         {on({{"type", "LWPOLYLINE"}}), on({{"type", "LWPOLYLINE"}}), on({{"type", "LWPOLYLINE"}}),
          on({{"type", "LWPOLYLINE"}}), on({{"type", "LWPOLYLINE"}}),
          on({{"type", "TEXT"}, {"text", "5.00"}, {"rotation", 0.0}, {"valign", 1}, {"insert", xy(2.5, 0.85)}})}},
        {"angle mark: its arms and the arc between them",
         [](CadDocument& d) {
             // The points are the centre, the inner ends of both arms and then their outer ends.
             // The arm through (4, 4) lies at 45 degrees and the one through (4, 1) at 0, so the
             // arc runs from the second arm to the first. Its radius of 2.25 is three quarters of
             // the distance 3 from (1, 1) to (4, 1). The blank text gives no TEXT entity.
             d.CreateAngleDim({1, 1, 1.5, 1.5, 1.5, 1, 4, 4, 4, 1}, {0, 1, 0}, QStringLiteral(" "), 3.5);
             d.EntryShape();
         },
         {on({{"type", "LWPOLYLINE"}, {"points", points({{1.5, 1.5}, {4, 4}})}}),
          on({{"type", "LWPOLYLINE"}, {"points", points({{1.5, 1}, {4, 1}})}}),
          on({{"type", "ARC"}, {"center", xy(1, 1)}, {"radius", 2.25}, {"start_angle", 0.0}, {"end_angle", 45.0}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so the entities of one case cannot turn up in the next.
        CadDocument d;
        groundLayer(d);
        c.draw(d);
        EXPECT_EQ(check(QStringLiteral("ezdxf"), d, QJsonObject{{"entities", c.want}}), QStringLiteral("ok"));
    }
}

// Texts and names are CP932 bytes, never UTF-8, and ezdxf decodes them by the header's code
// page: wave dash, circled digit, square metre, half-width katakana.
TEST(DxfWriter, JapaneseTextsAreCp932)
{
    CadDocument d;
    groundLayer(d);
    d.SetLayerName(4, QStringLiteral("地層名"), QStringLiteral("Tisoumei"));
    d.SetCurrentLayer(4);
    const QStringList texts = {QStringLiteral("～"), QStringLiteral("①"), QStringLiteral("㎡"),
                               QStringLiteral("ｱｲｳｴｵ ｶﾞ"), QStringLiteral("盛土 γt=18.0 (kN/m3) φ=30°")};
    QJsonArray want;
    for (const QString& t : texts) {
        d.CreateText(t, 1, 2, 5, 5, 0, 0, 6);
        d.EntryShape();
        want.append(QJsonObject{{"type", "TEXT"}, {"layer", "Tisoumei"}, {"text", t}});
    }
    const QJsonObject expect{{"header", QJsonObject{{"$DWGCODEPAGE", "ANSI_932"}}},
                             {"layers", QJsonObject{{"Tisoumei", QJsonObject{{"description", "地層名"}}}}},
                             {"entities", want}};
    EXPECT_EQ(check(QStringLiteral("ezdxf"), d, expect), QStringLiteral("ok"));
    // The script compares decoded texts, which says nothing about the bytes when taken alone, so
    // the bytes are looked at here as well.
    const QByteArray bytes = dxf::write(d);
    // The line ends on both sides make each text match as a complete value line, not as a part of
    // a longer one.
    for (const QString& t : texts)
        EXPECT_TRUE(bytes.contains("\r\n" + cp932::fromUnicode(t) + "\r\n")) << t.toStdString();
    EXPECT_TRUE(bytes.contains(cp932::fromUnicode(QStringLiteral("地層名"))));
    EXPECT_FALSE(bytes.contains(QStringLiteral("～").toUtf8()));
    EXPECT_FALSE(bytes.contains(QStringLiteral("地層名").toUtf8()));
}

// Sizes are paper millimetres: at 1:100 the title 20 is 2 m, at 1:1000 the title 2.0 is also
// 2 m; a drawing without a scale is taken at 1:100.
TEST(DxfWriter, SizesArePaperMillimetresAtTheScale)
{
    const struct {
        int16_t scale;
        double size;
        // Size times scale divided by 1000. At 1:200 a size of 2.5 gives 0.5, and at 1:10 it takes
        // 50 to give the same. Scale 0 must not give height 0: 5 is taken at 1:100 and gives 0.5.
        double metres;
    } cases[] = {{100, 20, 2.0}, {1000, 2.0, 2.0}, {200, 5 * 0.5, 0.5}, {10, 50, 0.5}, {0, 5, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        CadDocument d;
        groundLayer(d, c.scale);
        d.CreateText(QStringLiteral("表題"), 0, 0, c.size, c.size, 0, 0, 6);
        d.EntryShape();
        // Height and width are passed equal, which has to come out as a width factor of 1 at every
        // scale.
        EXPECT_EQ(check(QStringLiteral("ezdxf"), d,
                        QJsonObject{{"entities", QJsonArray{QJsonObject{{"height", c.metres}, {"width", 1.0}}}}}),
                  QStringLiteral("ok"));
    }
}

// The alignment codes of the control as DXF's horizontal and vertical codes, with the second
// alignment point at the text's point; any other code is the plain left-baseline text.
TEST(DxfWriter, AlignmentCodes)
{
    // In these rows a code is the sum of a horizontal part (0 left, 2 right, 6 centre) and a
    // vertical part (0 top, 8 bottom, 16 middle). So 14 = 6 + 8 is centre and bottom, DXF 1 and 1,
    // and 18 = 2 + 16 is right and middle, DXF 2 and 2.
    const struct {
        int16_t code;
        int h;
        int v;
    } cases[] = {{0, 0, 3}, {2, 2, 3}, {6, 1, 3}, {14, 1, 1}, {16, 0, 2}, {18, 2, 2}};
    CadDocument d;
    groundLayer(d);
    QJsonArray want;
    for (const auto& c : cases) {
        // The code is also the x coordinate and part of the text, so a mismatch tells which row it
        // came from.
        d.CreateText(QStringLiteral("A%1").arg(c.code), c.code, 7, 5, 5, 0, 0, c.code);
        d.EntryShape();
        want.append(QJsonObject{{"text", QStringLiteral("A%1").arg(c.code)},
                                {"halign", c.h},
                                {"valign", c.v},
                                {"insert", xy(c.code, 7)},
                                {"align_point", xy(c.code, 7)}});
    }
    // Code 5 is not in the table. No alignment point is expected for it, since DXF places a
    // left-baseline text by its insertion point alone.
    d.CreateText(QStringLiteral("A5"), 5, 7, 5, 5, 0, 0, 5);
    d.EntryShape();
    want.append(QJsonObject{{"text", "A5"}, {"halign", 0}, {"valign", 0}, {"insert", xy(5, 7)}});
    EXPECT_EQ(check(QStringLiteral("ezdxf"), d, QJsonObject{{"entities", want}}), QStringLiteral("ok"));
}

namespace {

struct LayerDef {
    int16_t no;
    const char* name;
    // The roman name becomes the layer's name in the DXF file; the Japanese one becomes its
    // description.
    const char* roman;
    int16_t color; // -1: the frame style
    // -1 is continuous and 1 is dashed, given to SetPropLineType once the layer is current.
    int16_t lineType;
};

// The sixteen layers of the export in the order it defines them.
constexpr LayerDef kLayers[] = {
    {0, "地形線", "Tikeisen", 1, -1},        {1, "地層線", "Tisousen", 1, -1},
    {2, "すべり面", "Suberimen", 1, 1},      {3, "定着地盤", "Teityakujiban", 1, 1},
    {4, "地層名", "Tisoumei", 1, -1},        {9, "のり面範囲", "Norimen", 2, -1},
    {5, "構造物", "Kouzoubutsu", 1, -1},     {6, "構造物旗揚げ", "Kouzoubutsu-Text", 0, -1},
    {7, "足場", "Asiba", 1, -1},             {8, "足場旗揚げ", "Asiba-Text", 0, -1},
    {10, "目盛線", "Grid", 8, -1},           {11, "タイトル", "Title", 1, -1},
    {12, "抑止力", "Pr", 1, -1},             {13, "土質表", "TisouTable", 1, -1},
    {14, "DL標高", "DL-Line", 1, -1},        {15, "用紙枠", "Paper", -1, -1},
};

// A drawing built with the export's calls: the two styles, the sheet, the sixteen layers and
// some content on most of them; layer 40 gets an entity without being defined.
void sixteenLayers(CadDocument& d)
{
    d.NewDrawing();
    d.PrepareDrawing();
    // The number AddColor returns serves as a line type as well as a colour: this one goes to
    // SetPropLineType for the radius lines, and frameStyle goes to SetLayerColor. Both styles must
    // exist before the layer loop uses their numbers.
    const auto arcStyle = static_cast<int16_t>(d.AddColor(QStringLiteral("円弧R"), 2, 1, 0xFF00FF, 0xFF00FF));
    const auto frameStyle = static_cast<int16_t>(d.AddColor(QStringLiteral("枠線"), 0, 4, 0x00FFFF, 0x00FFFF));
    d.SetPaper(1, 1, 10.0, 0.0, 0.0);
    d.SetWindow(1, 841 / 2.0, 594 / 2.0, 45, 10);
    d.SetScale(100);
    // Enters one complete polyline on whatever layer and with whatever line type are current at
    // the call, so the order of the calls in the loop decides where a shape ends up.
    const auto line = [&](std::initializer_list<std::pair<double, double>> pts) {
        d.CreateLine();
        for (const auto& [x, y] : pts)
            d.AddPoint(x, y);
        d.EntryShape();
    };
    const auto text = [&](const QString& s, double x, double y, double size, int16_t align) {
        d.CreateText(s, x, y, size, size, 0, 0, align);
        d.EntryShape();
    };
    for (const LayerDef& l : kLayers) {
        d.SetLayerName(l.no, QString::fromUtf8(l.name), QString::fromUtf8(l.roman));
        d.SetLayerColor(l.no, l.color < 0 ? frameStyle : l.color);
        // Layer 6 is named and coloured but not made current, so layer 5 stays current for the
        // rest of this pass. The leader for layer 6 is drawn after the loop.
        if (l.no != 6)
            d.SetCurrentLayer(l.no);
        d.SetPropLineType(l.lineType);
        switch (l.no) {
        case 0: line({{0, 10}, {30, 10}, {60, 30}, {90, 30}}); break;
        case 1: line({{0, 5}, {90, 20}}); line({{0, 0}, {90, 12}}); break;
        case 2:
            // The arc and the radius lines get line types of their own, 3 and then the arc style.
            // The layer itself is still expected to be dashed, from the type 1 set just before.
            d.SetPropLineType(3);
            d.CreateArc(50, 60, 45, 4.0, 5.2);
            d.EntryShape();
            d.SetPropLineType(arcStyle);
            // The radius lines run from the arc's centre (50, 60) to points near its two ends.
            line({{50, 60}, {20, 26}});
            line({{50, 60}, {72, 21}});
            break;
        case 4: text(QStringLiteral("盛土"), 20, 8, 5, 6); text(QStringLiteral("砂岩①"), 60, 15, 5, 6); break;
        case 5: line({{40, 18}, {52, 12}}); break;
        case 8: line({{40, 19}, {44, 19}}); break; // current layer 8 while the case is redrawn
        case 11: text(QStringLiteral("法面アンカー設計図"), 45, 37.7, 20, 6); break;
        case 12: text(QStringLiteral("必要抑止力 Pr = 150.0 (kN/m)"), 45, 32.7, 5, 6); break;
        case 14:
            line({{0, 0}, {4, 0}});
            text(QStringLiteral("DL = 0.0"), 2, 0, 5, 14);
            break;
        // The sheet of 841 by 594 mm at 1:100 about the window's centre (45, 10): 45 ± 42.05 gives
        // 87.05 and 2.95, and 10 ± 29.7 gives 39.7 and -19.7. The first point is repeated to bring
        // the outline back to its start.
        case 15: line({{87.05, 39.7}, {2.95, 39.7}, {2.95, -19.7}, {87.05, -19.7}, {87.05, 39.7}}); break;
        default: break;
        }
    }
    d.SetCurrentLayer(6);
    d.CreateLeader(QStringLiteral("SEEE F70TA  (12.7mm×4)"), 3.5, 3.5, 0);
    d.AddPoint(52, 12);
    d.AddPoint(55, 10);
    d.AddPoint(57, 10);
    d.EntryShape();
    // Layer 40 has no name, so it is expected in the file as Layer40.
    d.SetCurrentLayer(40);
    line({{1, 1}, {2, 2}});
}

} // namespace

// ezdxf reads the sixteen layers with their roman names, colours, line types and Japanese
// descriptions, finds a line type for every one used, and its audit finds nothing to report
// or mend; layers never defined and empty are not written.
TEST(DxfWriter, SixteenLayersPassTheAudit)
{
    CadDocument d;
    sixteenLayers(d);
    QJsonObject layers;
    for (const LayerDef& l : kLayers) {
        // The frame style is yellow, which is 2. Colour 0 is written as 7, because 0 means "by
        // block" in DXF. The remaining numbers in the table pass unchanged.
        const int aci = l.color < 0 ? 2 : (l.color == 0 ? 7 : l.color);
        layers.insert(QString::fromUtf8(l.roman),
                      QJsonObject{{"color", aci},
                                  {"linetype", l.lineType == 1 ? "TV_DASHED" : "Continuous"},
                                  {"description", QString::fromUtf8(l.name)}});
    }
    layers.insert(QStringLiteral("Layer40"), QJsonObject{{"color", 7}, {"description", ""}});
    const QJsonObject expect{
        {"header", QJsonObject{{"$ACADVER", "AC1015"}, {"$DWGCODEPAGE", "ANSI_932"}, {"$INSUNITS", 6}}},
        {"layers", layers},
        {"only_layers", true},
        {"linetypes", QJsonObject{{"円弧R", 2}, {"枠線", 0}, {"TV_DASHED", 2}, {"TV_DASHDOT", 4}}},
    };
    EXPECT_EQ(check(QStringLiteral("ezdxf"), d, expect), QStringLiteral("ok"));
    // The radius lines are drawn in the arc-radius style's line type and colour (magenta).
    CadDocument alone;
    // A second drawing is built because the loop below empties its layers; only entities are
    // removed, and the styles they refer to stay defined.
    sixteenLayers(alone);
    // CadDocument::kLayers is the document's number of layers, not the table of the same name in
    // this file.
    for (int n = 0; n < CadDocument::kLayers; ++n) {
        if (n != 2)
            alone.layer(n).entities.clear();
    }
    // The radius lines carry colour 6 themselves, while the arc has 256, the DXF value for "by
    // layer".
    const QJsonObject radius{{"type", "LWPOLYLINE"}, {"layer", "Suberimen"}, {"linetype", "円弧R"}, {"color", 6}};
    EXPECT_EQ(check(QStringLiteral("ezdxf"), alone,
                    QJsonObject{{"entities", QJsonArray{QJsonObject{{"type", "ARC"}, {"linetype", "TV_DASHDOT"},
                                                                    {"color", 256}},
                                                        radius, radius}}}),
              QStringLiteral("ok"));
}

// GDAL reads the same drawing: features and texts per layer as written.
TEST(DxfWriter, GdalAgreesOnLayersCountsAndTexts)
{
    CadDocument d;
    sixteenLayers(d);
    // A leader counts as two features, its line and its text, hence 2 for Kouzoubutsu-Text.
    // Suberimen has the arc and two radius lines. Layers that are defined but hold nothing, such
    // as Grid, are left out of the counts.
    const QJsonObject expect{
        {"counts", QJsonObject{{"Tikeisen", 1},
                               {"Tisousen", 2},
                               {"Suberimen", 3},
                               {"Tisoumei", 2},
                               {"Kouzoubutsu", 1},
                               {"Kouzoubutsu-Text", 2},
                               {"Asiba-Text", 1},
                               {"Title", 1},
                               {"Pr", 1},
                               {"DL-Line", 2},
                               {"Paper", 1},
                               {"Layer40", 1}}},
        {"texts", QJsonObject{{"Tisoumei", QJsonArray{"盛土", "砂岩①"}},
                              {"Kouzoubutsu-Text", QJsonArray{"SEEE F70TA  (12.7mm×4)"}},
                              {"Title", QJsonArray{"法面アンカー設計図"}},
                              {"Pr", QJsonArray{"必要抑止力 Pr = 150.0 (kN/m)"}},
                              {"DL-Line", QJsonArray{"DL = 0.0"}}}},
    };
    EXPECT_EQ(check(QStringLiteral("ogr"), d, expect), QStringLiteral("ok"));
}

TEST(DxfWriter, ColourNumbersAndTheLinearDimensionText)
{
    CadDocument d;
    // The added styles are numbered from 10 in the order they are added: this one is 10 and the
    // next is 11. The colour and line type checks below depend on that order.
    d.AddColor(QStringLiteral("円弧R"), 2, 1, 0xFF00FF, 0xFF00FF);
    d.AddColor(QStringLiteral("枠線"), 0, 4, 0x00FFFF, 0x00FFFF);
    const struct {
        int32_t color;
        int aci;
    } cases[] = {{0, 7}, {1, 1}, {2, 2}, {8, 8}, {10, 6}, {11, 2}, {12, 7}, {-1, 7}, {300, 7}};
    // 10 and 11 resolve to the nearest DXF colours of the two styles, magenta 6 and yellow 2.
    // Numbers with no style behind them, 12, -1 and 300, fall back to 7.
    for (const auto& c : cases)
        EXPECT_EQ(dxf::aciColor(d, c.color), c.aci) << c.color;
    EXPECT_EQ(dxf::linearDimText(5), QStringLiteral("5.00"));
    EXPECT_EQ(dxf::linearDimText(12.345), QStringLiteral("12.35"));
    // Two decimals are kept even when the value rounds away to nothing.
    EXPECT_EQ(dxf::linearDimText(0.004), QStringLiteral("0.00"));
    EXPECT_EQ(dxf::lineTypeName(d, -1), QStringLiteral("Continuous"));
    EXPECT_EQ(dxf::lineTypeName(d, 3), QStringLiteral("TV_DASHDOT"));
    EXPECT_EQ(dxf::lineTypeName(d, 10), QStringLiteral("円弧R"));
    // 7 is neither a built-in type with a name here nor an added style, so it falls back to the
    // continuous line.
    EXPECT_EQ(dxf::lineTypeName(d, 7), QStringLiteral("Continuous"));
}
