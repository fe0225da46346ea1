/*
 * Works out where an anchor's points lie, draws the anchor and queues the annotations of the CAD
 * drawing. DrawAnchorRow handles one anchor and queues its dimensions, while QueueRowNotes is
 * given the rows together, since its texts depend on a row's place in the list. Both append to the
 * lists in c.cadState.notes, which the export draws after its layers, so nothing queued here is
 * visible at once.
 */
#include "drawing/anchorrows.h"

#include "layout/completion.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/vbnum.h"
#include "ranges/rangemeasure.h"

#include <cmath>

namespace drawing {

namespace {

PointXY beyond(const PointXY& p, double d, double ux, double uy) { return {p.X + d * ux, p.Y + d * uy}; }

// The points are stored as they are; DrawSizeLine applies the offset later. It takes the
// inclination in degrees, whereas anchorAngle in this code is in radians.
void queueDimension(CaseCanvas& c, const PointXY& a, const PointXY& b, double dist, float inclination)
{
    auto item = c.cadState.notes.CadSizeLineList->AddNew();
    item->setX1(a.X);
    item->setY1(a.Y);
    item->setX2(b.X);
    item->setY2(b.Y);
    item->setdist(dist);
    item->setangle(inclination);
    item->setLayerNo(CadLayerNo::KouzoubutsuText);
}

} // namespace

// Without a unit the head offset is left out of the result: 0.3 and 7.2 give 7.2, while a unit of
// 1.0 rounds their sum 7.5 up to 8.0.
double RoundFreeLength(double headOffset, double rawFreeLength, double unit)
{
    if (unit == 0)
        return rawFreeLength;
    return layout::RoundUpFreeLength(headOffset + rawFreeLength, unit);
}

// The points are chained, each measured from the one before. A head at x = 0 with angle 0, J =
// 0.3, lf = 8 and La = 3 gives S0 at -0.3, F at 7.7 and Z at 10.7.
AnchorPoints AnchorGeometry(const PointXY& head, double anchorAngle, double J, double lf, double La)
{
    const double ux = std::cos(anchorAngle);
    const double uy = std::sin(anchorAngle);
    AnchorPoints p;
    p.S0 = beyond(head, -J, ux, uy);
    p.F = beyond(p.S0, lf, ux, uy);
    p.Z = beyond(p.F, La, ux, uy);
    return p;
}

AnchorPoints DrawAnchorRow(CaseCanvas& c, const PointXY& head, double anchorAngle, double J, double lf, double La,
                           float inclination)
{
    if (c.cadMode())
        c.cad.SetCurrentLayer(CadLayerNo::Kouzoubutsu);
    AnchorPoints p = AnchorGeometry(head, anchorAngle, J, lf, La);
    // The free-length line ends where its length says; the bond body starts there.
    PointXY end = beyond(p.S0, La + lf, std::cos(anchorAngle), std::sin(anchorAngle));
    Draw_Jiyutyo(c, p.S0.X, p.S0.Y, end.X, end.Y, lf);
    p.F = end;
    std::array<PointXY, 4> corners{};
    MathModule::GetRectPoints(p.F, -anchorAngle, kBondBodyWidth, La, corners);
    Draw_Quad(c, c.view.Scale, corners, kAnchorColor, kAnchorPenWidth, 0, c.cadState.flag(CadLayerNo::Kouzoubutsu));
    p.Z = beyond(p.F, La, std::cos(anchorAngle), std::sin(anchorAngle));
    if (c.layerOut(CadLayerNo::KouzoubutsuText)) {
        queueDimension(c, p.S0, p.F, kDimOffsetPart, inclination);
        queueDimension(c, p.F, p.Z, kDimOffsetPart, inclination);
        // The overall dimension stands farther out than the two partial ones, so that their lines
        // do not fall together.
        queueDimension(c, p.S0, p.Z, kDimOffsetWhole, inclination);
    }
    return p;
}

// The order of the rows carries meaning: the index gives the number, the first row gets the angle
// mark and the last one the leader.
void QueueRowNotes(CaseCanvas& c, std::span<const RowNote> rows, double anchorAngle, const KekkaRecord& record)
{
    if (!c.layerOut(CadLayerNo::KouzoubutsuText) || rows.empty())
        return;
    const bool downRight = ranges::IsSlopeDownRight(c.design) != 0;
    const double ux = std::cos(anchorAngle);
    const double uy = std::sin(anchorAngle);
    const double La = record.bondLength();
    // A single row is row 0 and carries number, mark and leader alike. The empty list has returned
    // above, so size() - 1 cannot wrap around.
    const size_t leaderRow = rows.size() == 1 ? 0 : rows.size() - 1;
    auto& notes = c.cadState.notes;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RowNote& r = rows[i];
        // J is taken off because lf counts from a point J before the head. With La = 3, lf = 8, J
        // = 0.3 and 0.3 beyond, T lies 11.0 from the head.
        const PointXY T = beyond(r.head, La + r.lf - r.J + kRowNumberBeyond, ux, uy);
        auto text = notes.CadFontList->AddNew();
        text->setX(T.X);
        text->sety(T.Y);
        text->setStringValue(QString::number(i + 1));
        text->setTextAlign(downRight ? 18 : 16);
        text->setLayerNo(CadLayerNo::KouzoubutsuText);

        if (i == 0) {
            const PointXY V = beyond(T, kAngleVertexBeyond, ux, uy);
            const PointXY A1 = beyond(T, kAngleVertexBeyond + kAngleArmNear, ux, uy);
            const PointXY A2 = beyond(T, kAngleVertexBeyond + kAngleArmFar, ux, uy);
            auto mark = notes.CadAngleList->AddNew();
            mark->setX(V.X);
            mark->sety(V.Y);
            // One arm continues along the anchor and the other is level, towards +x or, on a slope
            // falling to the right, towards -x. The left and right corners swap with it.
            if (!downRight) {
                mark->setTopLeftX(A1.X);
                mark->setTopLeftY(A1.Y);
                mark->setTopRightX(V.X + kAngleArmNear);
                mark->setTopRightY(V.Y);
                mark->setBottomLeftX(A2.X);
                mark->setBottomLeftY(A2.Y);
                mark->setBottomRightX(V.X + kAngleArmFar);
                mark->setBottomRightY(V.Y);
                // ReplayNotes puts the angle text to the right of the mark for 0 and to the left
                // for any other value.
                mark->setTextAlign(0);
            } else {
                mark->setTopRightX(A1.X);
                mark->setTopRightY(A1.Y);
                mark->setTopLeftX(V.X - kAngleArmNear);
                mark->setTopLeftY(V.Y);
                mark->setBottomRightX(A2.X);
                mark->setBottomRightY(A2.Y);
                mark->setBottomLeftX(V.X - kAngleArmFar);
                mark->setBottomLeftY(V.Y);
                mark->setTextAlign(2);
            }
            mark->setLayerNo(CadLayerNo::KouzoubutsuText);
            // The text comes from the record and is not measured from the arms: 30 is written as
            // "30.0°".
            mark->setAngleValue(vb::Format(record.inclination(), QStringLiteral("0.0")) + QStringLiteral("°"));
        }

        if (i == leaderRow) {
            const PointXY at = beyond(T, kLeaderBeyond, ux, uy);
            auto leader = notes.CadArrowList->AddNew();
            leader->setX(at.X);
            leader->sety(at.Y);
            leader->setoffsetX(kLeaderOffsetX);
            leader->setoffsetY(rows.size() == 1 ? kLeaderOffsetYSingle : kLeaderOffsetYRows);
            // DrawLeader subtracts the y offset for a non-zero value here; the horizontal flag
            // below likewise adds the x offset for 1 and subtracts it for 0.
            leader->setTextAlignV(1);
            leader->setTextAlignH(downRight ? 0 : 1);
            leader->setLayerNo(CadLayerNo::KouzoubutsuText);
            leader->setStringValue1(record.captionPrefix() + QStringLiteral("  ") + record.productName()
                                    + QStringLiteral(" (") + record.tendonName() + QStringLiteral(")"));
            leader->setStringValue2(QStringLiteral("Td = ") + vb::Format(record.td(), QStringLiteral("0.0"))
                                    + QStringLiteral(" kN/本、ctc = ")
                                    + vb::Format(record.horizontalSpacing(), QStringLiteral("0.00"))
                                    + QStringLiteral(" m"));
        }
    }
}

} // namespace drawing
