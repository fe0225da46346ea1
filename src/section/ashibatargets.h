#pragma once
// The two targets of the scaffolding outlines on the real drawing objects: the pen and the
// lines on a section drawing surface through its world-to-view transform, and the outline
// entities on the CAD control. The search and the drawing of one computed case pass them to
// basDrawAshiba::DrawAshiba with the section view's transform and the hidden CAD control.
#include "platform/cadsink.h"
#include "ranges/scaffold.h"
#include "geometry/viewtransform.h"

namespace draw {
class DrawSurface;
}

namespace basDrawAshiba {

// Pen settings and world lines on a drawing surface. The transform is read at every line,
// so the painter follows a fit of the view made after it was created.
class SurfaceAshibaPainter final : public AshibaPainter {
public:
    SurfaceAshibaPainter(draw::DrawSurface& surface, const DrawViewRecord& view) : surface_(surface), view_(view) {}
    void SetPen(double penWidth, int32_t penColor, int32_t penStyle) override;
    void DrawLine(double X1, double Y1, double X2, double Y2, double viewScale) override;

private:
    draw::DrawSurface& surface_;
    const DrawViewRecord& view_;
};

// The outline calls forwarded to the CAD control, in world metres.
class CadAshibaTarget final : public AshibaCad {
public:
    explicit CadAshibaTarget(cad::CadControl& cad) : cad_(cad) {}
    void SetCurrentLayer(int16_t layer) override { cad_.SetCurrentLayer(layer); }
    void SetPropLineType(int16_t lineType) override { cad_.SetPropLineType(lineType); }
    void CreateLine() override { cad_.CreateLine(); }
    void AddPoint(double x, double y) override { cad_.AddPoint(x, y); }
    void EntryShape() override { cad_.EntryShape(); }

private:
    cad::CadControl& cad_;
};

// DrawAshiba on a section drawing surface (through `view`, at its scale) and a CAD control.
double DrawAshibaOn(const Design& design, const AshibaContext& context, draw::DrawSurface& surface,
                    const DrawViewRecord& view, cad::CadControl& cad, std::span<const PointXY> rowHeads,
                    int16_t rowCount, int16_t drawFlag, AshibaResult* result = nullptr);

} // namespace basDrawAshiba
