#pragma once
// A design with a slip surface, a back-fill object and a scripted reaction-body engine, drawn
// onto a recording surface and a recording CAD control through a view of scale 100 whose
// minimum is (0, 0): a view coordinate is the world coordinate × 100.
#include "drawing/drawprims.h"
#include "fakes/fakehancalc.h"
#include "model/design.h"
#include "platform/drawsurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace drawtest {

constexpr double kScale = 100.0;

struct Bench {
    Design design;
    draw::RecordingDrawSurface surface;
    cad::RecordingCad cad;
    drawing::CadExportState cadState;
    DrawViewRecord view{0, 200, 0, 200, kScale};
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    drawing::CaseCanvas canvas{design, surface, view, cad, cadState, 1};

    Bench()
    {
        design.HanEngine = han;
        design.HanSectionObjects.Uragome = std::make_shared<Pavek16::Uragome>();
        slipFallsRight(true);
    }
    // The slip surface (line 1): two points falling toward +x, or toward -x.
    void slipFallsRight(bool right)
    {
        design.ZahyouCount[1] = 2;
        design.ZahyouXY.at(1, 0) = {0, right ? 30.0 : 10.0};
        design.ZahyouXY.at(1, 1) = {50, right ? 10.0 : 30.0};
    }
    // CAD mode and the flags of layers 5 and 6.
    void cadMode(bool on, int16_t flag5 = 1, int16_t flag6 = 1)
    {
        design.CadOutMode = on ? -1 : 0;
        cadState.CadLayerFlags.fill(1);
        cadState.CadLayerFlags[5] = flag5;
        cadState.CadLayerFlags[6] = flag6;
    }
};

// One line of the surface in world metres, with the pen it was drawn with.
struct WorldLine {
    PointXY a, b;
    int32_t color = 0;
    int32_t style = 0;
    double width = 0;
};

inline std::vector<WorldLine> worldLines(const draw::DrawSurface& s)
{
    std::vector<WorldLine> out;
    for (const auto& it : s.items()) {
        if (it.kind != draw::PrimKind::Line)
            continue;
        const auto& st = s.styleOf(it);
        out.push_back({{it.p1.x() / kScale, it.p1.y() / kScale}, {it.p2.x() / kScale, it.p2.y() / kScale},
                       st.penColor, st.penStyle, st.penWidth});
    }
    return out;
}

// Polylines of one CAD layer.
inline std::vector<cad::CadEntity> cadPolylines(const cad::CadDocument& c, int layer)
{
    std::vector<cad::CadEntity> out;
    for (const auto& e : c.layer(layer).entities)
        if (e.kind == cad::EntityKind::Polyline)
            out.push_back(e);
    return out;
}

inline void expectNear(const PointXY& p, double x, double y, const char* what, double tol = 1e-9)
{
    EXPECT_NEAR(p.X, x, tol) << what;
    EXPECT_NEAR(p.Y, y, tol) << what;
}

} // namespace drawtest
