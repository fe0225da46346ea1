#pragma once
// Mouse input on the section view: the read-out of the world coordinates under the pointer,
// points entered into the current line by clicking (cut to whole millimetres towards minus
// infinity), the selection of a point of the current line, the Shift-click that takes the
// nearest point of another line, the one-step zoom at the pointer and the popup menu.
//
// The logic keeps the mouse state of the section screen and reaches the screen's controls
// (tabs, check box, sheets, popup, the view's zoom and scroll) through `SectionMouseHost`;
// it writes points into the design's section point store and redraws through the section
// view.
#include "section/zahyoucodes.h"
#include "section/sectionview.h"

#include <QString>

#include <cstdint>

class Design;

namespace sectionmouse {

// Most points of one section line: section::kMaxLinePoints (section/zahyoucodes.h).
using section::kMaxLinePoints;

constexpr int16_t kButtonRight = 2;
constexpr int16_t kShiftOnly = 1;
constexpr int kMaxZoomSteps = 6; // the zoom button arms a step while ZoomCount <= 5

// "( X , Y ) = ( 12.345 , 6.789 )": the unrounded world point under view point (x, y).
QString CoordinateReadout(const DrawViewRecord& view, float x, float y);

// A world coordinate cut to whole millimetres towards minus infinity (12.3456 -> 12.345,
// -0.0004 -> -0.001). A value that is a whole millimetre up to the binary representation
// (12.345 stored as 12.34499999…) keeps its millimetre.
double FloorMm(double v);

// Index (0-based) of the point of `line` nearest to (X, Y), which replaces X and Y; of equal
// distances the lower index wins. -1 and X, Y unchanged when the line holds no point.
int16_t GetNearestPointOnLine(const Design& d, int16_t line, double& X, double& Y);
// Replaces (X, Y) by the nearest point of any line 0 to 23 but `currentLine`; of equal
// distances the lower line wins. Returns false (X, Y unchanged) when no other line holds a
// point.
bool GetNearestPoint(const Design& d, int16_t currentLine, double& X, double& Y);
// The first point (0-based, index order) of `line` within 1 m of (X, Y) on both axes
// (strictly); -1 when none.
int FindPointNear(const Design& d, int16_t line, double X, double Y);

struct ZoomResult {
    double zoom = 100;   // percent
    double scrollX = 0;  // in the units of the control size passed
    double scrollY = 0;
};
// One zoom step at view point (x, y) of a control of W x H whose coordinate window is
// w x h wide and high (h negative with Y upwards): ZoomMode off, ZoomCount up by one, zoom
// (ZoomCount + 1) * 100 %, scroll positions that bring the point near the middle.
ZoomResult ZoomStep(int16_t& zoomCount, int16_t& zoomMode, double W, double H, double w, double h, double x,
                    double y);

// The section screen's side of the mouse input.
class SectionMouseHost {
public:
    virtual ~SectionMouseHost() = default;
    virtual bool isGeologyTab() const = 0;          // the strata-table tab "地質" is shown
    virtual bool isZahyouPaneVisible() const = 0;   // the coordinate pane (not the result pane)
    virtual bool mouseInputEnabled() const = 0;     // "マウス入力" enabled
    virtual bool mouseInputChecked() const = 0;     // "マウス入力" ticked
    virtual int16_t currentLine() const = 0;        // the line of the visible tab
    virtual int activeRow(int16_t line) const = 0;  // 1-based active row of the line's sheet
    virtual void setActiveCell(int16_t line, int col, int row) = 0;
    // Row `row` of the line's sheet shows the point (and, when `newPoint` on lines 1 and 2,
    // the label of shape code 0).
    virtual void setPointCells(int16_t line, int row, double X, double Y, bool newPoint) = 0;
    virtual void redraw() = 0;                                  // the whole section
    virtual void pickRangeEnd(double X, double Y, int16_t inputFg) = 0; // slope-range dialog open
    virtual void checkDuplicate(int16_t line) = 0;
    virtual void showReadout(const QString& text) = 0;
    virtual void showPopup(float x, float y) = 0;
    // The control's size (W, H) and the width and height of its coordinate window (w, h).
    virtual void viewGeometry(double& W, double& H, double& w, double& h) const = 0;
    virtual void applyZoom(const ZoomResult& z) = 0;
    virtual void resetPointer() = 0;
};

class SectionMouse {
public:
    SectionMouse(Design& design, sectionview::SectionView& view, SectionMouseHost& host)
        : design_(design), view_(view), host_(host)
    {
    }

    int16_t ZoomCount = 0;
    int16_t ZoomMode = 0;
    int16_t MouseDownFlag = 0;
    float MouseDownX = 0;
    float MouseDownY = 0;
    int16_t ClickFlag = -1;

    void mouseMove(int16_t button, int16_t shift, float x, float y);
    void mousePress(int16_t button, int16_t shift, float x, float y);
    void mouseRelease(int16_t button, int16_t shift, float x, float y);

    // A clicked view point (inputFg 0) or a world point typed in the slope-range dialog
    // (inputFg -1, range pick only).
    void DRAW_Picture_Aria(float x, float y, int16_t inputFg);
    // Writes a point into `line` at the active row of its sheet (appends when the row lies
    // past the last point). Returns false when nothing was written: the strata table shown,
    // or the line already holds 400 points (with a message).
    bool SetPickedPoint(double X, double Y, int16_t line);

    // The zoom button: arms one step unless six were taken; returns whether it did.
    bool armZoom();
    // The size-reset button.
    void resetZoom();

private:
    // The click part of DRAW_Picture_Aria on world point (X, Y) already cut or snapped.
    void clickAtWorld(double X, double Y);

    Design& design_;
    sectionview::SectionView& view_;
    SectionMouseHost& host_;
};

} // namespace sectionmouse
