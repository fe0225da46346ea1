#pragma once
// The shared pieces of the case drawing: the two output devices of one drawing call, the
// drawing constants, the four-corner outline and the free-length line, the back-fill course
// under the reaction bodies (head offset and thickness), the names and groups of the
// reaction-body kinds.
//
// Lines always go to the drawing surface through the section view's transform (view =
// (world - minimum) x scale); in CAD mode, for an exported layer, the same geometry also
// goes to the CAD control as a polyline in world metres. The caller makes the layer current.
#include "drawing/cadlayers.h"
#include "geometry/mathmodule.h"
#include "geometry/viewtransform.h"
#include "layout/searchgeometry.h"
#include "platform/cadsink.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace draw {
class DrawSurface;
}

class Design;

namespace drawing {

// ---- drawing constants ----
// Free length and bond body: blue, solid, width 1.0, CAD layer 5.
constexpr int32_t kAnchorColor = 0xFF0000;
constexpr double kAnchorPenWidth = 1.0;
// Bond body: a rectangle 0.2 m wide (0.1 m each side of the anchor axis) of length La.
constexpr double kBondBodyWidth = 0.2;
// Dimension lines off the anchor: free length and bond length, whole anchor.
constexpr double kDimOffsetPart = 0.8;
constexpr double kDimOffsetWhole = 1.4;
// Row number: this far beyond the lower end of the bond body.
constexpr double kRowNumberBeyond = 0.3;
// Inclination mark: vertex beyond the row-number point; near and far arm points from the vertex.
constexpr double kAngleVertexBeyond = 1.0;
constexpr double kAngleArmNear = 0.5;
constexpr double kAngleArmFar = 3.0;
// Leader of the anchor: point beyond the row-number point; elbow offsets.
constexpr double kLeaderBeyond = 0.8;
constexpr double kLeaderOffsetX = 3.0;
constexpr double kLeaderOffsetYSingle = 4.0;
constexpr double kLeaderOffsetYRows = 2.0;
// Head-body search: anchor line from this far behind the head; face line to each side.
constexpr double kHeadSearchBehind = 5.0;
constexpr double kHeadSearchFace = 10.0;
// Reaction bodies: dark red (0x6000BF), width 1.0.
constexpr int32_t kBodyColor = 0x6000BF;
constexpr double kBodyPenWidth = 1.0;
// Overhang of the bodies that are not frames, at both ends of a range, m.
constexpr double kProductOverhang = 0.1;
// Leaders of the range bodies: elbow offsets.
constexpr double kBodyLeaderOffsetX = 1.5;
constexpr double kBodyLeaderOffsetY = 3.0;

// Pen styles handed to the drawing surface by the outlines: solid, and the dashed style of
// the drawing control.
constexpr int32_t kSurfaceSolid = 0;
constexpr int32_t kSurfaceDashed = 2;

// The devices and view of one drawing call.
struct CaseCanvas {
    const Design& design;
    draw::DrawSurface& surface;
    const DrawViewRecord& view; // the section view's transform; its Scale is the view scale
    cad::CadControl& cad;
    CadExportState& cadState;
    // The section screen's slope-direction flag (as last set when a slope range was drawn):
    // non-zero puts the head bodies on the +side of the face.
    int16_t Slope_flag = 0;

    bool cadMode() const;
    bool layerOut(int layer) const;
};

// One line between two world points on the drawing surface with the current pen.
void SurfaceLine(CaseCanvas& c, const PointXY& a, const PointXY& b);
// One polyline on the CAD control: line type, CreateLine, the points, EntryShape.
void CadPolyline(cad::CadControl& cad, int16_t lineType, std::span<const PointXY> points);

// Degrees to radians with π = 3.14159265358979, and back: the search's conversions.
using MathModule::DegToRad;
using MathModule::RadToDeg;

// Closed outline of four corners (indexes 0..3 for corners 1..4): pen colour, width and
// style (0 solid; 1 dashed, drawn with the surface's style 2; another style leaves the pen
// style as it is), the edges 1-4, 2-1, 3-2, 4-3 on the surface with `scale`; in CAD mode with
// `layerFlag` 1 also one closed polyline 1, 2, 3, 4, 1 (line type -1 for style 0, 4 for 1).
void Draw_Quad(CaseCanvas& c, double scale, const std::array<PointXY, 4>& corners, int32_t colour, double width,
               int16_t style, int16_t layerFlag);

// Free-length line from (x1, y1) toward (x2, y2) of the given length; (x2, y2) receive the end
// actually drawn. Blue, solid, width 1.0; in CAD mode with layer 5 exported also a polyline.
void Draw_Jiyutyo(CaseCanvas& c, double x1, double y1, double& x2, double& y2, double length);

// Thickness of the back-fill course under the reaction body, cm: the given thickness, else by
// its class (0 → 5, 1 → 10 … 7 → 70, other → 0). A given thickness that was never entered
// (-32768) counts as 0.
double GetBackfillThickness(const Design& d);
// Height by which the back-fill course raises the anchor head, m: with the back-fill and its
// head offset both on, the given offset (mm / 1000) or else the back-fill thickness (cm / 100);
// 0 otherwise. A given offset that was never entered (-32768) counts as 0.
double GetHeadOffset(const Design& d);

// Name of reaction-body kinds 1 to 5; empty for any other code.
QString GetHanTypeName(int16_t kind);

// Groups of the reaction-body kinds in the drawings.
enum class HanGroup { Frame, Block, Plate, Product };
// Frames 1, 2, 5; blocks 3, 4; plate 6; products 0 and below, 7 and above.
HanGroup HanGroupOf(int16_t kind);

// The fields of a reaction-body group record that the drawings read (one per slope range,
// slot 0 also for the bodies at the heads), as the reaction-body fitting left them.
struct HanGroupSizes {
    double SizeA = 0;   // frames: upper overhang m; blocks: block size m; plate: bearing-plate size m; others: width m
    double SizeB = 0;   // frames: lower overhang m; blocks: second block size m; plate: bearing-plate thickness m (0 none)
    float Width = 0;    // frames: section width mm; blocks: inner rectangle width mm; plate: plate width m
    float Thickness = 0; // height or thickness of the body, mm
    QString SpecText;   // products: the text of the fitted product
    std::array<double, 2> Pitch{}; // vertical anchor spacing and horizontal spacing a, m
};

// The reaction-body kind of the design (the reaction-body engine's type number); 0 without
// an engine.
int16_t CurrentHanKind(const Design& d);

} // namespace drawing
