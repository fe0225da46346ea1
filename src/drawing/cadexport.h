#pragma once
// The CAD export: the sheet and scale tables, the three annotation primitives that write
// into the CAD control, and the build of the whole layered drawing of the section with the
// shown result for one sheet and scale (DlgExportCAD.ExportDrawing).
//
// Coordinates are the section's world metres, y upward. Sizes handed to the CAD control are
// paper millimetres at the drawing's scale (docs/cad-output.md).
#include "drawing/cadlayers.h"
#include "geometry/mathmodule.h"
#include "geometry/viewtransform.h"
#include "platform/cadsink.h"
#include "platform/savefolders.h"

#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class Design;

namespace drawing {

// ---- sheets and scales ----

// One sheet of the export: its text in the dialog's paper list and its landscape size, mm.
struct CadPaper {
    QString listText;
    int16_t width = 0;
    int16_t height = 0;
};
constexpr int kCadPaperCount = 13;
// CadPaperSize: A0 … ISO B4 by sheet index.
const std::array<CadPaper, kCadPaperCount>& CadPaperSize();
// Width and height of sheet `index` in mm; 0 for an index outside the table.
int16_t GetPaperWidth(int16_t index);
int16_t GetPaperHeight(int16_t index);

// One scale of the export: its text in the dialog's scale list, the denominator and the size
// factor 100 / denominator.
struct CadScaleEntry {
    QString listText;
    int16_t denominator = 0;
    double factor = 0;
};
constexpr int kCadScaleCount = 7;
// CadScale: "1:1000" … "1:10" by scale index.
const std::array<CadScaleEntry, kCadScaleCount>& CadScale();

// ---- primitives (they never draw on the screen) ----

// A text of `size` at (X, Y) with the CAD control's alignment code; written whatever the mode.
void DrawText(cad::CadControl& cad, double X, double Y, const QString& text, double size, int16_t align);
// A leader from the pointed-at point (X, Y) to its elbow and shoulder carrying text1, text2
// (when not empty) 0.3 m below the elbow. Nothing unless the design's CadOutMode is -1.
void DrawLeader(const Design& d, cad::CadControl& cad, double X, double Y, double offsetX, double offsetY,
                int16_t alignV, int16_t alignH, double size, const QString& text1, const QString& text2);
// A linear dimension between (X1, Y1) and (X2, Y2), its line `dist` off the measured points
// in the direction derived from `angle` (degrees) and the slope direction. Nothing unless
// CadOutMode is -1.
void DrawSizeLine(const Design& d, cad::CadControl& cad, double X1, double Y1, double X2, double Y2, double size,
                  double dist, double angle);

// ---- the build ----

// What the build reads of the export dialog.
struct CadExportSettings {
    QString title;                                     // the title box (layer 11)
    double dl = 0;                                     // the datum-level box (layer 14)
    bool soilTableLeft = true;                         // "左側" set (layer 13)
    std::array<int16_t, kCadLayerCount> layerList{};   // column 1 of the layer list, 1 on / 0 off
};

// What the build needs of the section screen. Its hidden CAD control, the export state that
// its case drawing reads and the preview control are handed to ExportDrawing.
class CadExportHost {
public:
    virtual ~CadExportHost() = default;
    // coordinate_INPUT.Tisou_Ninshiki on the screen's drawing, messages suppressed: rebuilds the
    // stratum polygons, their label points and the slip-surface and anchorage-ground buffers.
    virtual void RecogniseStrata() = 0;
    // coordinate_INPUT.ReDrawKekka: the shown result drawn again on the screen. While
    // CadOutMode is -1 the case drawing also sends its lines to the hidden CAD control and
    // queues its annotations in the export state.
    virtual void RedrawCase() = 0;
    // TrelIn.CadSuberiLine / TrelIn.CadTeityakuLine: the slip surface / anchorage ground with
    // their arcs into `cad`'s current layer, radius lines with `arcStyle`. The draw-point count.
    virtual int16_t CadSuberiLine(cad::CadControl& cad, int16_t arcStyle) = 0;
    virtual int16_t CadTeityakuLine(cad::CadControl& cad, int16_t arcStyle) = 0;
    // The label point of stratum polygon i (TrelPolyInnerX, TrelPolyInnerY) as the last
    // recognition left it.
    virtual PointXY StratumLabelPoint(int i) const = 0;
    // The section view's range (DrawView): its middle is the sheet's centre wherever it shows
    // the slope (ExportDrawing), its box the grid's and the datum-level marks' extent.
    virtual DrawViewRecord DrawView() const = 0;
    // The anchors of the result the screen shows, as it last drew them: each from its head to
    // the end of its bond body; none while no result is shown.
    virtual std::vector<std::pair<PointXY, PointXY>> ShownAnchors() const = 0;
    // The save folders of the run, where the save dialog of "出力" opens and which remember the
    // file chosen (null: the documents folder, nothing remembered).
    virtual savefolders::SaveFolders* SaveFolders() = 0;
};

// DlgExportCAD.ExportDrawing: builds the drawing on `cad` for sheet `paperIndex` and scale
// `scaleIndex`, saves it as `previewFile` and opens that in `preview`. The sheet stands at the
// middle of the view wherever the view shows, on the sheet there, part of the section's slope
// (SheetCentre); elsewhere it is moved to hold the section. newDrawing -1 starts new
// drawings in both controls, any other value clears them; zoomAll -1 fits both views at the
// end. CadOutMode is -1 while it runs and 0 after it, also when it fails.
void ExportDrawing(Design& d, CadExportState& state, CadExportHost& host, const CadExportSettings& settings,
                   cad::CadControl& cad, cad::CadControl& preview, const QString& previewFile, int16_t paperIndex,
                   int16_t scaleIndex, int16_t newDrawing, int16_t zoomAll);

// The section's slope, from its toe to its crest (SlopeExtentOf), m: empty along an axis where
// the first bound lies above the second.
struct SlopeExtent {
    double x0 = 1, x1 = 0, y0 = 1, y1 = 0;
};

// Where the sheet of half width `hw` and half height `hh` (m) stands for the view `view` of the
// section `lines` (as stored, missing points left out), given its slope `slope` (SlopeExtentOf)
// and the anchors shown.
//
// At the view's middle wherever the part of the view that the sheet there covers shows part of
// the slope: some stretch of a section line between the slope's ends, or an anchor. Elsewhere
// (a view beside the section on either side, past its ends, below or above it, or one on level
// ground only) the sheet is moved to hold the section: along each axis where the sheet at the
// view's middle does not hold it already, onto the middle of the section where the section fits
// the sheet, else onto the middle of the slope. Without any section line: the view's middle.
PointXY SheetCentre(const DrawViewRecord& view, double hw, double hh, const std::vector<std::vector<PointXY>>& lines,
                    const SlopeExtent& slope, const std::vector<std::pair<PointXY, PointXY>>& anchors);

// The section's slope, from its toe to its crest. Along x: what the slope ranges and the slip
// surface span; without either, the stretch of the ground line that is not level; without that,
// the whole section; and the anchors shown. Along y: the ground and the slip surface within
// that stretch and the anchors (every section line there where those have no point in it).
SlopeExtent SlopeExtentOf(const Design& d, const std::vector<std::pair<PointXY, PointXY>>& anchors);

// DlgExportCAD.GetAutoDL: the lowest y of all stored points of the 24 section lines rounded
// down to a multiple of 10 m (as a Single, in four-decimal fixed point); 0 without points.
double GetAutoDL(const Design& d);

} // namespace drawing
