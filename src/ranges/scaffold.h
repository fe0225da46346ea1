#pragma once
// Scaffolding of a slope-anchor pattern (basDrawAshiba): under each anchor row a horizontal
// platform is set a fixed height below the anchor head, reaching outward from the ground by
// the scaffold width; a vertical support runs from its outer end down to the ground, or to
// the platform of the row below; the ground between closes the outline. DrawAshiba builds
// the outline of every row, its signed area, draws the outlines, writes them to the CAD
// drawing during a CAD export, and returns the pattern's total scaffold area in m² rounded
// to 0.001 (stored by the caller in the case result and read by the approximate cost).
//
// What the scaffolding reads of the open design: the ground line (line 0 of the section
// point store), the committed slope ranges, the scaffolding settings of the cost settings
// (AshibaUse, AshibaHaba, AshibaHidaka) and CadOutMode. What it reads of the section screen
// and the CAD export comes in AshibaContext.
#include "data/ashiba.h"
#include "geometry/mathmodule.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class Design;

namespace basDrawAshiba {

// The scaffold pen: width 1.0, grey 61/61/61, solid.
constexpr double kAshibaPenWidth = 1.0;
constexpr int32_t kAshibaPenColor = 4013373;
constexpr int32_t kAshibaPenStyle = 0;
// CAD layers of the outlines and of the area leader with the width dimension.
constexpr int16_t kAshibaLayer = 7;
constexpr int16_t kAshibaNoteLayer = 8;

// The drawing calls of the scaffolding: the pen of the case's drawing surface and a line
// between two world points through the section view's transform with the given view scale.
// The section drawing implements it over its surface.
class AshibaPainter {
public:
    virtual ~AshibaPainter() = default;
    virtual void SetPen(double penWidth, int32_t penColor, int32_t penStyle) = 0;
    virtual void DrawLine(double X1, double Y1, double X2, double Y2, double viewScale) = 0;
};

// The members of the CAD control that the scaffolding calls (X and Y in world metres).
// EntryShape with no entity under construction must be harmless.
class AshibaCad {
public:
    virtual ~AshibaCad() = default;
    virtual void SetCurrentLayer(int16_t layer) = 0;
    virtual void SetPropLineType(int16_t lineType) = 0;
    virtual void CreateLine() = 0;
    virtual void AddPoint(double x, double y) = 0;
    virtual void EntryShape() = 0;
};

// Targets that take nothing: the scaffold measured without being drawn (the search), or its
// CAD calls outside a CAD export.
class NullAshibaPainter final : public AshibaPainter {
public:
    void SetPen(double, int32_t, int32_t) override {}
    void DrawLine(double, double, double, double, double) override {}
};
class NullAshibaCad final : public AshibaCad {
public:
    void SetCurrentLayer(int16_t) override {}
    void SetPropLineType(int16_t) override {}
    void CreateLine() override {}
    void AddPoint(double, double) override {}
    void EntryShape() override {}
};

// What DrawAshiba reads besides the design.
struct AshibaContext {
    int16_t Slope_flag = 0;       // of the section screen: 1 = the slip surface descends toward +X
    int16_t SlopeDownRight = 0;   // the layout's IsSlopeDownRight at the call: 1 puts the leader's elbow right
    int16_t CadLayerOutlines = 0; // CadLayerFlags(7): 1 = the outlines are exported
    int16_t CadLayerNotes = 0;    // CadLayerFlags(8): 1 = the leader and the dimension are exported
};

// The two annotations of a CAD export, for the caller to queue in its leader and dimension
// lists (the CAD export draws them later). Members not named keep a new item's values.
struct AshibaNotes {
    bool queued = false;
    // Leader: at the outer end of the highest platform.
    double X = 0, y = 0;
    double offsetX = 2.0, offsetY = 2.0;
    int16_t TextAlignV = 0;
    int16_t TextAlignH = 0; // 1 elbow to the right, 0 to the left
    int16_t LayerNo = kAshibaNoteLayer;
    QString StringValue1;   // "足場面積 " + total "0.000" + " (m2)"
    // Linear dimension of the platform width: outer end to ground crossing.
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double dist = 1.0;
    double angle = 0;
};

// Everything one call produced besides the drawing and the CAD entities.
struct AshibaResult {
    double total = 0;                       // the returned total
    std::shared_ptr<CDataAshibaList> list;  // outlines and areas, lowest row first; null when AshibaUse is 0
    AshibaNotes notes;
};

// The total scaffold area of the pattern in m², rounded to three decimals; 0 when AshibaUse
// is 0 (nothing drawn, neither target called). rowHeads[0 .. rowCount-1] are the anchor
// heads sorted highest first. drawFlag -1 draws the outlines and allows the CAD output; any
// other value draws and creates nothing (the pen is still set per row and layer 7 still
// selected). `result`, when given, receives the outlines and the CAD annotations.
// Error 9 when rowCount exceeds rowHeads.
double DrawAshiba(const Design& design, const AshibaContext& context, AshibaPainter& drawSurface,
                  AshibaCad& cadControl, std::span<const PointXY> rowHeads, int16_t rowCount,
                  double viewScale, int16_t drawFlag, AshibaResult* result = nullptr);

// Signed area of the polygon of `outline` closed by its first point: directRight -1 sums
// forward (the shoelace sum, positive anticlockwise with Y upwards), any other value
// backward (the opposite sign). The outline is not changed.
double GetPolygonArea(const CDataPointList& outline, int16_t directRight);

} // namespace basDrawAshiba
