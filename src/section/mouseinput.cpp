/*
 * Turns presses, moves and releases on the section view into stored points, selections and zoom
 * steps. A press starts a click, a drag in a zoomed view cancels it, and the release decides what
 * happens. A plain click goes through DRAW_Picture_Aria, which converts it to world coordinates,
 * to clickAtWorld and, with mouse input ticked, on to SetPickedPoint, which writes the design
 * before the host updates sheet and view. armZoom only sets ZoomMode; the next release that
 * reaches ZoomStep carries the step out and clears it.
 */
#include "section/mouseinput.h"

#include "section/pointstore.h"

#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"

#include <cmath>

namespace sectionmouse {

QString CoordinateReadout(const DrawViewRecord& view, float x, float y)
{
    const double wx = basDrawAshiba::ViewToWorldX(view, static_cast<double>(x));
    const double wy = basDrawAshiba::ViewToWorldY(view, static_cast<double>(y));
    return QStringLiteral("( X , Y ) = ( ") + vb::Format(wx, QStringLiteral("#####0.000")) + QStringLiteral(" , ") +
           vb::Format(wy, QStringLiteral("#####0.000 ")) + QStringLiteral(")");
}

double FloorMm(double v)
{
    // 1E-7 mm absorbs the representation error of a value that is a whole millimetre
    // (12.345 * 1000 = 12344.999999999998) and is far below anything a click can resolve.
    return std::floor(v * 1000.0 + 1e-7) / 1000.0;
}

int16_t GetNearestPointOnLine(const Design& d, int16_t line, double& X, double& Y)
{
    if (line < 0 || line >= ZahyouTable::kLines)
        return -1;
    const int count = std::min<int>(d.ZahyouCount[static_cast<size_t>(line)], ZahyouTable::kPoints);
    double best = 999999999.9;
    int16_t bestIndex = -1;
    for (int k = 0; k < count; ++k) {
        const ZahyouPoint& p = d.ZahyouXY.at(line, k);
        const double dist = std::sqrt((p.X - X) * (p.X - X) + (p.Y - Y) * (p.Y - Y));
        if (dist < best) {
            best = dist;
            bestIndex = static_cast<int16_t>(k);
        }
    }
    // X and Y are the search point during the loop, so they are replaced only after it.
    if (bestIndex >= 0) {
        X = d.ZahyouXY.at(line, bestIndex).X;
        Y = d.ZahyouXY.at(line, bestIndex).Y;
    }
    return bestIndex;
}

bool GetNearestPoint(const Design& d, int16_t currentLine, double& X, double& Y)
{
    double best = 999999999.9;
    double bx = X;
    double by = Y;
    bool found = false;
    for (int16_t l = 0; l < ZahyouTable::kLines; ++l) {
        if (l == currentLine)
            continue;
        // GetNearestPointOnLine overwrites its arguments, so each line gets a fresh copy and is
        // measured from the clicked point, not from the last point found.
        double qx = X;
        double qy = Y;
        if (GetNearestPointOnLine(d, l, qx, qy) == -1)
            continue;
        const double dist = std::sqrt((qx - X) * (qx - X) + (qy - Y) * (qy - Y));
        if (dist < best) {
            best = dist;
            bx = qx;
            by = qy;
            found = true;
        }
    }
    X = bx;
    Y = by;
    return found;
}

int FindPointNear(const Design& d, int16_t line, double X, double Y)
{
    if (line < 0 || line >= ZahyouTable::kLines)
        return -1;
    const int count = std::min<int>(d.ZahyouCount[static_cast<size_t>(line)], ZahyouTable::kPoints);
    for (int k = 0; k < count; ++k) {
        const ZahyouPoint& p = d.ZahyouXY.at(line, k);
        // The first match is taken, not the nearest: with points 0.9 m and 0.1 m away, the one
        // with the lower index is returned.
        if (std::abs(p.X - X) < 1 && std::abs(p.Y - Y) < 1)
            return k;
    }
    return -1;
}

ZoomResult ZoomStep(int16_t& zoomCount, int16_t& zoomMode, double W, double H, double w, double h, double x, double y)
{
    zoomMode = 0;
    ++zoomCount;
    ZoomResult r;
    r.zoom = (zoomCount + 1) * 100.0;
    const double z = r.zoom / 100.0;
    // The point's place in the enlarged control less half the visible width. With W 800, w 40, x
    // 30 and z 2 the point lies at 1200 and the scroll is 800, which puts it mid-view. Nothing is
    // clamped: x 0 gives -400.
    r.scrollX = w != 0 ? z * (W * x / w) - W / 2 : 0;
    // y grows upwards and the scroll downwards, so the point's height is first taken from H. The
    // zero tests on w and h prevent a division by zero.
    r.scrollY = h != 0 ? z * (H - H * y / (-h)) - H / 2 : 0;
    return r;
}

void SectionMouse::mouseMove(int16_t, int16_t, float x, float y)
{
    host_.showReadout(CoordinateReadout(view_.DrawView, x, y));
    // In a view at 100 % a press never stops being a click; in a zoomed view a drag does.
    if (MouseDownFlag != 0 && ZoomCount != 0 && (x != MouseDownX || y != MouseDownY))
        ClickFlag = 0;
}

void SectionMouse::mousePress(int16_t, int16_t, float x, float y)
{
    MouseDownFlag = -1;
    MouseDownX = x;
    MouseDownY = y;
    ClickFlag = -1;
}

void SectionMouse::mouseRelease(int16_t button, int16_t shift, float x, float y)
{
    // With the strata table shown, a release matters only while a zoom step is armed.
    if (host_.isGeologyTab() && ZoomMode == 0)
        return;
    if (host_.isZahyouPaneVisible() && shift == kShiftOnly && host_.mouseInputChecked()) {
        // The nearest point of another line is entered with its own coordinates; with no
        // other point anywhere the clicked point itself, cut to millimetres.
        double X = basDrawAshiba::ViewToWorldX(view_.DrawView, static_cast<double>(x));
        double Y = basDrawAshiba::ViewToWorldY(view_.DrawView, static_cast<double>(y));
        if (!GetNearestPoint(design_, host_.currentLine(), X, Y)) {
            X = FloorMm(X);
            Y = FloorMm(Y);
        }
        // Goes past DRAW_Picture_Aria, which would convert from view units again and cut the
        // snapped coordinates, so that the point no longer matched the other line's exactly.
        clickAtWorld(X, Y);
        return;
    }
    // While a zoom step is armed no point is entered, so the click that places the zoom does not
    // also change the line.
    if (button == kButtonRight)
        host_.showPopup(x, y);
    else if (ZoomMode == 0 && host_.isZahyouPaneVisible() && ClickFlag != 0)
        DRAW_Picture_Aria(x, y, 0);
    if (ZoomMode != 0) {
        double W = 0, H = 0, w = 0, h = 0;
        host_.viewGeometry(W, H, w, h);
        host_.applyZoom(ZoomStep(ZoomCount, ZoomMode, W, H, w, h, static_cast<double>(x), static_cast<double>(y)));
    }
    MouseDownFlag = 0;
    host_.resetPointer();
}

void SectionMouse::DRAW_Picture_Aria(float x, float y, int16_t inputFg)
{
    // A typed point is already in world metres and is passed on unconverted.
    if (inputFg != 0) {
        host_.pickRangeEnd(static_cast<double>(x), static_cast<double>(y), inputFg);
        return;
    }
    clickAtWorld(FloorMm(basDrawAshiba::ViewToWorldX(view_.DrawView, static_cast<double>(x))),
                 FloorMm(basDrawAshiba::ViewToWorldY(view_.DrawView, static_cast<double>(y))));
}

// With mouse input disabled the point goes to the range pick; enabled but unticked, it selects a
// point of the current line; ticked, it is written to the line.
void SectionMouse::clickAtWorld(double X, double Y)
{
    const int16_t L = host_.currentLine();
    if (!host_.mouseInputEnabled()) {
        host_.pickRangeEnd(X, Y, 0);
    } else if (!host_.mouseInputChecked()) {
        // The redraw comes before the marker, which would otherwise be drawn over.
        host_.redraw();
        const int k = FindPointNear(design_, L, X, Y);
        if (k >= 0) {
            const ZahyouPoint& p = design_.ZahyouXY.at(L, k);
            view_.DrawPointMarker(p.X, p.Y);
            // k counts from 0 and sheet rows from 1, so point 0 is row 1.
            host_.setActiveCell(L, 1, k + 1);
        }
    }
    if (!host_.isZahyouPaneVisible())
        return;
    if (host_.mouseInputChecked())
        SetPickedPoint(X, Y, L);
}

bool SectionMouse::SetPickedPoint(double X, double Y, int16_t line)
{
    if (host_.isGeologyTab() || line < 0 || line >= ZahyouTable::kLines)
        return false;
    const int r = host_.activeRow(line);
    int16_t& count = design_.ZahyouCount[static_cast<size_t>(line)];
    int k = r;
    // With 5 points, active row 3 overwrites point 3, while row 9 appends point 6: a new point
    // always follows the last one and leaves no gap.
    const bool append = count < r;
    if (append) {
        if (count >= kMaxLinePoints) {
            msg::MsgBox(section::FullLineMessage(), msg::vbExclamation);
            return false;
        }
        ++count;
        k = count;
        // The slot may still hold a code from an earlier point. An overwritten point keeps its
        // code.
        if (line == 1)
            design_.SuberiKeijyou[static_cast<size_t>(k - 1)] = 0;
        else if (line == 2)
            design_.TeityakuKeijyou[static_cast<size_t>(k - 1)] = 0;
    }
    // Catches an active row below 1, which is never an append and would index before the table.
    if (k < 1 || k > kMaxLinePoints)
        return false;
    design_.ZahyouXY.at(line, k - 1) = ZahyouPoint{X, Y};
    host_.setPointCells(line, k, X, Y, append);
    // Moves on to the next row, so that successive clicks enter successive points.
    host_.setActiveCell(line, 1, k + 1);
    host_.redraw();
    host_.checkDuplicate(line);
    return true;
}

bool SectionMouse::armZoom()
{
    // A count of 5 still arms the sixth step, which gives 700 %; a count of 6 is refused.
    if (ZoomCount > kMaxZoomSteps - 1)
        return false;
    ZoomMode = -1;
    return true;
}

void SectionMouse::resetZoom()
{
    // ZoomCount 0 also makes mouseMove treat drags as clicks again.
    ZoomMode = 0;
    ZoomCount = 0;
    host_.applyZoom(ZoomResult{100, 0, 0});
    host_.resetPointer();
}

} // namespace sectionmouse
