/*
 * Wraps a drawing surface and a CAD control in short-lived adapters, so that one DrawAshiba run
 * feeds both.
 */
#include "section/ashibatargets.h"
#include "platform/drawsurface.h"

namespace basDrawAshiba {

void SurfaceAshibaPainter::SetPen(double penWidth, int32_t penColor, int32_t penStyle)
{
    surface_.setPenWidth(penWidth);
    surface_.setPenColor(penColor);
    surface_.setPenStyle(penStyle);
}

void SurfaceAshibaPainter::DrawLine(double X1, double Y1, double X2, double Y2, double viewScale)
{
    // The qualifier is needed: an unqualified DrawLine would find this member, which hides the
    // free function.
    basDrawAshiba::DrawLine(surface_, view_, X1, Y1, X2, Y2, viewScale);
}

double DrawAshibaOn(const Design& design, const AshibaContext& context, draw::DrawSurface& surface,
                    const DrawViewRecord& view, cad::CadControl& cad, std::span<const PointXY> rowHeads,
                    int16_t rowCount, int16_t drawFlag, AshibaResult* result)
{
    // Both adapters hold only references, so surface, view and cad must outlive the call.
    SurfaceAshibaPainter painter(surface, view);
    CadAshibaTarget target(cad);
    return DrawAshiba(design, context, painter, target, rowHeads, rowCount, view.Scale, drawFlag, result);
}

} // namespace basDrawAshiba
