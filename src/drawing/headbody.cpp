/*
 * Places one reaction body beneath an anchor head and draws it as rectangles laid square to the
 * slope face. Draw_AnchorHead finds the resting point by crossing lines and hands it to
 * Draw_Hanryokutai, which picks the widths by group and passes each rectangle to Draw_Quad. The
 * search takes its side of the face from the canvas's Slope_flag, the drawing from the slope
 * direction of the design.
 */
#include "drawing/headbody.h"

#include "records/hantype.h"

#include "ranges/rangemeasure.h"

namespace drawing {

void Draw_Hanryokutai(CaseCanvas& c, int16_t kind, const HanGroupSizes& slot0, const PointXY& P, double a, double T,
                      double W0, double H)
{
    // Layer 5 is made current whatever the mode: outside an export it only selects the
    // layer of the CAD control, which receives nothing else.
    c.cad.SetCurrentLayer(CadLayerNo::Kouzoubutsu);
    const HanGroup group = HanGroupOf(kind);
    double W = 0;
    double W2 = 0;
    switch (group) {
    case HanGroup::Frame: W = W0; break;
    case HanGroup::Block:
        W = slot0.SizeA;
        W2 = slot0.Width / 1000.0;
        break;
    case HanGroup::Plate: W = slot0.Width; break;
    case HanGroup::Product: W = slot0.SizeA; break;
    }
    const double sigma = ranges::IsSlopeDownRight(c.design) != 0 ? 1.0 : -1.0;
    // The face runs along -a, so 90 - a is the direction square to it: a face angle of 30 gives 60
    // degrees.
    const double theta = DegToRad(90.0 - a);
    const double scale = c.view.Scale;
    const int16_t flag5 = c.cadState.flag(CadLayerNo::Kouzoubutsu);

    std::array<PointXY, 4> corners{};
    MathModule::GetRectPoints(P, theta, W, sigma * T, corners);
    Draw_Quad(c, scale, corners, kBodyColor, kBodyPenWidth, hanTypeCode(kind) == HanTypeCode::ContinuousPlate ? 1 : 0, flag5);

    // The back-fill lies on the other side of P from the body, hence the opposite sign. Frames get
    // theirs from the band in Draw_Kouzoubutsu.
    if (H != 0 && group != HanGroup::Frame) {
        MathModule::GetRectPoints(P, theta, W, -sigma * H, corners);
        Draw_Quad(c, scale, corners, kBodyColor, kBodyPenWidth, 0, flag5);
    }
    if (group == HanGroup::Block) {
        MathModule::GetRectPoints(P, theta, W2, sigma * T, corners);
        Draw_Quad(c, scale, corners, kBodyColor, kBodyPenWidth, hanTypeCode(kind) == HanTypeCode::FlatBlock ? 1 : 0, flag5);
    }
}

bool Draw_AnchorHead(CaseCanvas& c, int16_t kind, const HanGroupSizes& slot0, const PointXY& head,
                     const PointXY& freeEnd, double faceAngle, double headOffset, double bodyHeight,
                     double bodyWidth)
{
    const double s = c.Slope_flag != 0 ? 1.0 : -1.0;
    // The negative distance goes away from the free end. The centre line lies off the face and may
    // cross the anchor's axis behind the head, where a segment starting at the head would miss it.
    const PointXY behind =
        MathModule::GetPointOnLine(SegmentXY{head.X, head.Y, freeEnd.X, freeEnd.Y}, -kHeadSearchBehind);
    const SegmentXY anchor{behind.X, behind.Y, freeEnd.X, freeEnd.Y};
    const double faceRad = DegToRad(faceAngle);
    const PointXY f1 = MathModule::GetPolarPoint(head, -faceRad, kHeadSearchFace);
    const PointXY f2 = MathModule::GetPolarPoint(head, -faceRad, -kHeadSearchFace);
    const SegmentXY face{f1.X, f1.Y, f2.X, f2.Y};

    SegmentXY centre{};
    MathModule::OffsetLine(face, s * (bodyHeight / 2.0 + headOffset), centre);
    PointXY C{};
    if (MathModule::GetCrossPoint(1, centre, anchor, C) != 3)
        return false;

    SegmentXY base{};
    MathModule::OffsetLine(face, s * headOffset, base);
    // The two cases differ by 180 degrees, so the 10 m line from C points back to the face on
    // either side: face angle 30 gives -60 or 120.
    const double e = s > 0 ? faceAngle - 90.0 : faceAngle + 90.0;
    const PointXY toward = MathModule::GetPolarPoint(C, -DegToRad(e), -kHeadSearchFace);
    PointXY E{};
    if (MathModule::GetCrossPoint(1, SegmentXY{C.X, C.Y, toward.X, toward.Y}, base, E) != 3)
        return false;

    Draw_Hanryokutai(c, kind, slot0, E, faceAngle, bodyHeight, bodyWidth, headOffset);
    return true;
}

} // namespace drawing
