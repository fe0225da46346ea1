/*
 * Draws the basic shapes of the case section and answers small questions about the reaction body
 * from the design. A shape goes to the surface first, with the pen set just before it; when the
 * CAD test passes, the same points go on to the CAD control through CadPolyline. The back-fill and
 * kind functions read the design without changing it, and their results steer the body drawing:
 * the group picks its branch, the offsets its position.
 */
#include "drawing/drawprims.h"

#include "platform/drawsurface.h"
#include "records/hantype.h"

#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/vbnum.h"

namespace drawing {

bool CaseCanvas::cadMode() const { return CadModeOn(design); }

bool CaseCanvas::layerOut(int layer) const { return CadLayerOut(design, cadState, layer); }

void SurfaceLine(CaseCanvas& c, const PointXY& a, const PointXY& b)
{
    basDrawAshiba::DrawLine(c.surface, c.view, a.X, a.Y, b.X, b.Y, c.view.Scale);
}

void CadPolyline(cad::CadControl& cad, int16_t lineType, std::span<const PointXY> points)
{
    cad.SetPropLineType(lineType);
    cad.CreateLine();
    for (const PointXY& p : points)
        cad.AddPoint(p.X, p.Y);
    cad.EntryShape();
}

void Draw_Quad(CaseCanvas& c, double scale, const std::array<PointXY, 4>& corners, int32_t colour, double width,
               int16_t style, int16_t layerFlag)
{
    c.surface.setPenColor(colour);
    c.surface.setPenWidth(width);
    if (style == 0)
        c.surface.setPenStyle(kSurfaceSolid);
    else if (style == 1)
        c.surface.setPenStyle(kSurfaceDashed);
    const auto edge = [&](int i, int j) {
        basDrawAshiba::DrawLine(c.surface, c.view, corners[static_cast<size_t>(i)].X, corners[static_cast<size_t>(i)].Y,
                                corners[static_cast<size_t>(j)].X, corners[static_cast<size_t>(j)].Y, scale);
    };
    // The indexes are zero-based, so edge(0, 3) is the edge from corner 1 to corner 4.
    edge(0, 3);
    edge(1, 0);
    edge(2, 1);
    edge(3, 2);
    // The caller supplies the layer flag here, whereas Draw_Jiyutyo asks layerOut itself. The
    // first corner is repeated at the end because the polyline holds just the points it is given.
    if (c.cadMode() && layerFlag == 1) {
        const std::array<PointXY, 5> ring = {corners[0], corners[1], corners[2], corners[3], corners[0]};
        CadPolyline(c.cad, style == 0 ? CadLineType::Continuous : CadLineType::Dashed, ring);
    }
}

void Draw_Jiyutyo(CaseCanvas& c, double x1, double y1, double& x2, double& y2, double length)
{
    // The incoming (x2, y2) gives the direction alone: from (0, 0) toward (3, 4) with length 10,
    // the caller gets back (6, 8).
    const PointXY end = MathModule::GetPointOnLine(SegmentXY{x1, y1, x2, y2}, length);
    x2 = end.X;
    y2 = end.Y;
    c.surface.setPenColor(kAnchorColor);
    c.surface.setPenStyle(kSurfaceSolid);
    c.surface.setPenWidth(kAnchorPenWidth);
    basDrawAshiba::DrawLine(c.surface, c.view, x1, y1, x2, y2, c.view.Scale);
    if (c.layerOut(CadLayerNo::Kouzoubutsu)) {
        const std::array<PointXY, 2> pts = {PointXY{x1, y1}, end};
        CadPolyline(c.cad, CadLineType::Continuous, pts);
    }
}

double GetBackfillThickness(const Design& d)
{
    const auto& u = d.HanSectionObjects.Uragome;
    if (!u)
        return 0;
    // The Enabled switch plays no part here; GetHeadOffset tests it before it asks for the
    // thickness.
    if (u->ThicknessGiven() != 0)
        return u->ThicknessCm() == vb::kUnsetInt ? 0.0 : u->ThicknessCm();
    switch (u->ThicknessClass()) {
    case 0: return 5;
    case 1: return 10;
    case 2: return 20;
    case 3: return 30;
    case 4: return 40;
    case 5: return 50;
    case 6: return 60;
    case 7: return 70;
    default: return 0;
    }
}

double GetHeadOffset(const Design& d)
{
    const auto& u = d.HanSectionObjects.Uragome;
    if (!u || u->HeadOffsetOn() == 0 || u->Enabled() == 0)
        return 0;
    // Class 3, for example, gives 30 cm and so raises the head by 0.3 m.
    if (u->HeadOffsetGiven() == 0)
        return GetBackfillThickness(d) / 100.0;
    // The unset mark is tested before the division, or -32768 would turn into an offset of -32.768
    // m.
    return u->HeadOffsetMm() == vb::kUnsetInt ? 0.0 : u->HeadOffsetMm() / 1000.0;
}

QString GetHanTypeName(int16_t kind)
{
    switch (hanTypeCode(kind)) {
    case HanTypeCode::FrameCastInPlace: return QStringLiteral("現場打コンクリートのり枠工");
    case HanTypeCode::FrameSprayed: return QStringLiteral("吹付のり枠工");
    case HanTypeCode::FlatBlock: return QStringLiteral("平板ブロック工");
    case HanTypeCode::CrossBlock: return QStringLiteral("十字ブロック工");
    case HanTypeCode::ContinuousPlate: return QStringLiteral("連続板工");
    default: return QString();
    }
}

HanGroup HanGroupOf(int16_t kind)
{
    switch (hanTypeCode(kind)) {
    case HanTypeCode::FrameCastInPlace:
    case HanTypeCode::FrameSprayed:
    case HanTypeCode::ContinuousPlate: return HanGroup::Frame;
    case HanTypeCode::FlatBlock:
    case HanTypeCode::CrossBlock: return HanGroup::Block;
    case HanTypeCode::RcPlate: return HanGroup::Plate;
    default: return HanGroup::Product;
    }
}

int16_t CurrentHanKind(const Design& d) { return d.HanEngine ? d.HanEngine->HanType() : 0; }

} // namespace drawing
