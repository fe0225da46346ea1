// The CAD control's in-memory drawing: entities built by Create…/AddPoint/EntryShape on the
// current layer with the current line type, a harmless EntryShape with nothing under
// construction, the reading members, and the recording of calls.
#include "platform/cadsink.h"

#include "testsupport.h"

using cad::CadDocument;
using cad::EntityKind;

TEST(CadDocument, PolylineGoesToTheCurrentLayerWithTheCurrentLineType)
{
    CadDocument d;
    d.SetCurrentLayer(7);
    d.SetPropLineType(-1);
    d.CreateLine();
    d.AddPoint(26, 4);
    d.AddPoint(28, 4);
    d.AddPoint(28, 2);
    d.AddPoint(26, 4);
    EXPECT_TRUE(d.layer(7).entities.empty()); // not committed yet
    d.EntryShape();
    ASSERT_EQ(d.layer(7).entities.size(), 1u);
    const cad::CadEntity& e = d.layer(7).entities[0];
    EXPECT_EQ(e.kind, EntityKind::Polyline);
    EXPECT_EQ(e.lineType, -1);
    EXPECT_EQ(e.layer, 7);
    ASSERT_EQ(e.points.size(), 4u);
    EXPECT_EQ(e.points[2], (cad::CadPoint{28, 2}));
    EXPECT_FALSE(d.building());
}

TEST(CadDocument, EntryShapeWithoutAnEntityIsHarmless)
{
    CadDocument d;
    d.EntryShape();
    d.AddPoint(1, 2); // no entity under construction: ignored
    d.EntryShape();
    EXPECT_TRUE(d.allEntities().empty());
    // A second EntryShape after a commit adds nothing.
    d.CreateLine();
    d.AddPoint(0, 0);
    d.AddPoint(1, 1);
    d.EntryShape();
    d.EntryShape();
    EXPECT_EQ(d.allEntities().size(), 1u);
}

TEST(CadDocument, EveryEntityKindKeepsItsArguments)
{
    CadDocument d;
    d.SetCurrentLayer(8);
    d.CreateLeader(QStringLiteral("足場面積 4.000 (m2)"), 1.5, 1.5, 0.0);
    d.AddPoint(18, 14);
    d.AddPoint(20, 16);
    d.AddPoint(25, 16);
    d.EntryShape();
    d.CreateLinearDim({18, 14, 16, 14, 18, 14, 16, 14}, {0, 0, 67}, {1.0, 2.0, 3.1, 10.0}, 2.5);
    d.EntryShape();
    d.CreateText(QStringLiteral("10"), 5, 6, 2, 2, 0.0, 1.57, 18);
    d.EntryShape();
    d.SetCurrentLayer(2);
    d.SetPropLineType(3);
    d.CreateArc(1, 2, 3, 0.25, 1.25);
    d.EntryShape();
    ASSERT_EQ(d.layer(8).entities.size(), 3u);
    EXPECT_EQ(d.layer(8).entities[0].kind, EntityKind::Leader);
    EXPECT_EQ(d.layer(8).entities[0].text, QStringLiteral("足場面積 4.000 (m2)"));
    EXPECT_EQ(d.layer(8).entities[0].points.size(), 3u);
    const cad::CadEntity& dim = d.layer(8).entities[1];
    EXPECT_EQ(dim.kind, EntityKind::LinearDim);
    EXPECT_EQ(dim.flags, (std::vector<int16_t>{0, 0, 67}));
    EXPECT_EQ(dim.values.back(), 2.5);
    EXPECT_EQ(dim.points.size(), 4u);
    const cad::CadEntity& text = d.layer(8).entities[2];
    EXPECT_EQ(text.align, 18);
    EXPECT_EQ(text.values[5], 1.57);
    const cad::CadEntity& arc = d.layer(2).entities[0];
    EXPECT_EQ(arc.kind, EntityKind::Arc);
    EXPECT_EQ(arc.lineType, 3);
    EXPECT_EQ(arc.radius, 3);
    EXPECT_EQ(arc.endAngle, 1.25);
}

TEST(CadDocument, ReadingLayersAndEntities)
{
    CadDocument d;
    d.SetLayerName(3, QStringLiteral("地層線"), QStringLiteral("STRATA"));
    d.SetCurrentLayer(3);
    d.CreateLine();
    d.AddPoint(0, 0);
    d.AddPoint(10, -2);
    d.EntryShape();
    d.CreateArc(5, 5, 2, 0, 3.14);
    d.EntryShape();
    int32_t count = -1;
    EXPECT_EQ(d.GetLayerName(3, count), QStringLiteral("地層線"));
    EXPECT_EQ(count, 2);
    d.GetLayerName(4, count);
    EXPECT_EQ(count, 0);
    d.GetLayerName(300, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(d.SelectLayer(1, QStringLiteral("地層線")), 2);
    cad::CadEntity e;
    EXPECT_EQ(d.GetEntity(0, e), EntityKind::Polyline);
    EXPECT_EQ(e.points.size(), 2u);
    EXPECT_EQ(d.GetEntity(1, e), EntityKind::Arc);
    EXPECT_EQ(e.cx, 5);
    EXPECT_EQ(d.GetEntity(2, e), EntityKind::None);
    d.ReleaseLayer();
    EXPECT_EQ(d.GetEntity(0, e), EntityKind::None);
    EXPECT_EQ(d.SelectLayer(1, QStringLiteral("ない")), 0);
}

TEST(CadDocument, ClearKeepsLayerDefinitionsNewDrawingDropsThem)
{
    CadDocument d;
    d.SetLayerName(7, QStringLiteral("足場"), QStringLiteral("ASHIBA"));
    d.SetCurrentLayer(7);
    d.CreateLine();
    d.AddPoint(0, 0);
    d.EntryShape();
    d.ClearDrawing();
    EXPECT_TRUE(d.allEntities().empty());
    EXPECT_EQ(d.layer(7).name, QStringLiteral("足場"));
    d.NewDrawing();
    EXPECT_TRUE(d.layer(7).name.isEmpty());
    EXPECT_EQ(d.currentLayer(), 0);
}

TEST(RecordingCad, RecordsTheCallsOfAScaffoldOutline)
{
    cad::RecordingCad c;
    c.SetCurrentLayer(7);
    c.SetPropLineType(-1);
    c.CreateLine();
    c.AddPoint(26, 4);
    c.AddPoint(28, 4);
    c.AddPoint(26, 4);
    c.EntryShape();
    const std::vector<QString> want = {
        QStringLiteral("SetCurrentLayer 7"), QStringLiteral("SetPropLineType -1"), QStringLiteral("CreateLine"),
        QStringLiteral("AddPoint 26 4"),     QStringLiteral("AddPoint 28 4"),      QStringLiteral("AddPoint 26 4"),
        QStringLiteral("EntryShape"),
    };
    EXPECT_EQ(c.calls(), want);
    EXPECT_EQ(c.layer(7).entities.size(), 1u);
}

// A layer's own line type is the first one set after its definition, before anything is
// drawn: layer 6 is defined without becoming current, and the slip-surface layer's content
// sets other line types afterwards.
TEST(CadDocument, TheLineTypeSetAfterADefinitionBelongsToThatLayer)
{
    CadDocument d;
    d.SetLayerName(2, QStringLiteral("すべり面"), QStringLiteral("Suberimen"));
    d.SetLayerColor(2, 1);
    d.SetCurrentLayer(2);
    d.SetPropLineType(1);
    d.SetPropLineType(3); // the content's line type
    d.CreateArc(0, 0, 1, 0, 1);
    d.EntryShape();
    d.SetPropLineType(10);
    d.SetLayerName(5, QStringLiteral("構造物"), QStringLiteral("Kouzoubutsu"));
    d.SetCurrentLayer(5);
    d.SetPropLineType(-1);
    d.SetLayerName(6, QStringLiteral("構造物旗揚げ"), QStringLiteral("Kouzoubutsu-Text"));
    d.SetPropLineType(4);
    EXPECT_EQ(d.layer(2).lineType, 1);
    EXPECT_EQ(d.layer(2).entities.at(0).lineType, 3);
    EXPECT_EQ(d.layer(5).lineType, -1);
    EXPECT_EQ(d.layer(6).lineType, 4);
    EXPECT_EQ(d.layer(7).lineType, -1); // never defined
}

TEST(CadDocument, StylesAreNumberedFromTenAndFoundByNumber)
{
    CadDocument d;
    EXPECT_EQ(d.AddColor(QStringLiteral("円弧R"), 2, 1, 0xFF00FF, 0xFF00FF), 10);
    EXPECT_EQ(d.AddColor(QStringLiteral("枠線"), 0, 4, 0x00FFFF, 0x00FFFF), 11);
    ASSERT_NE(d.style(11), nullptr);
    EXPECT_EQ(d.style(11)->name, QStringLiteral("枠線"));
    EXPECT_EQ(d.style(9), nullptr);
    EXPECT_EQ(d.style(12), nullptr);
}
