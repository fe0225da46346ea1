#pragma once
// The single circular slip surface of the section screen ("単円弧の設定"): the engineer gives
// a circle by centre and radius; the circle is crossed with the ground line and the arc
// between two consecutive crossings, the part of the circle below the ground, becomes the
// slip surface, stored as three points (the two crossings and the arc's middle point) with
// the arc shape code 1 ("円E"). With more than two crossings the engineer chooses the arc.
//
// The slip surface in place is replaced only when a new arc has been computed: a circle
// without two crossings, an empty input or a cancelled choice leave it as it was.
#include "geometry/mathmodule.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Design;

namespace circleslip {

// The crossing table holds at most this many crossings.
constexpr int kMaxTanenkoCross = 100;
// Two crossings nearer than this (m) are one: where the circle passes through a ground
// point, both segments meeting there report it.
constexpr double kCrossMergeTolerance = 0.0005;
// Logical radius of the centre marker.
constexpr double kCentreMarkerRadius = 10;
// Red, as the section view stores colours (0x00BBGGRR).
constexpr int32_t kRed = 0x000000FF;

// What the procedure needs of the section screen: its two dialogs, the slip-surface sheet
// and its drawn view. The screen implements it.
class TanenkoHost {
public:
    virtual ~TanenkoHost() = default;
    // frmTanenko.ShowForm: the three values in, back only on OK; -1 OK, 0 otherwise.
    virtual int16_t ShowTanenkoForm(float Ftop, float FLeft, double& X, double& y, double& R) = 0;
    // frmTanenkoList.ShowForm: the crossings' X and Y in table order; -1 OK with the chosen
    // arc's number (1 = crossings 1-2) in retIndex, 0 otherwise.
    virtual int16_t ShowTanenkoListForm(float Ftop, float FLeft, const QList<double>& retSuberiListX,
                                        const QList<double>& retSuberiListY, int16_t& retIndex) = 0;
    // The texts of every cell of the slip-surface sheet emptied.
    virtual void ClearSlipSheet() = 0;
    // One row (1-based) of the slip-surface sheet: X, Y and the shape name.
    virtual void SetSlipSheetRow(int row, double X, double Y, const QString& shapeName) = 0;
    // The whole section drawn again from the section point store.
    virtual void RedrawSection() = 0;

    // ---- drawing on the section view, in world metres ----
    virtual double ViewScale() const = 0;
    virtual void SetPen(int32_t penStyle, int32_t penColor, double penWidth) = 0;
    virtual void SetFill(int32_t fillColor, int32_t fillStyle) = 0;
    // A circle of a logical radius about a world point.
    virtual void DrawMarker(double X, double Y, double logicalRadius) = 0;
    // The red point marker of the coordinate sheets.
    virtual void DrawPointMarker(double X, double Y) = 0;
    virtual void DrawText(double X, double Y, const QString& text, int32_t align) = 0;
    virtual void RefreshView() = 0;
};

// Top-left corner of both dialogs (twips) from the screen's and the button's positions.
float TanenkoFormTop(float screenTop, float buttonTop);
float TanenkoFormLeft(float screenLeft, float buttonLeft);

// Crosses the circle (X, Y, R) with every ground segment in order and fills `crossings`
// (at most 100; a crossing within the tolerance of the one before is not added again).
// Returns 0 for fewer than two crossings, 1 for exactly two, 2 for three or more.
int16_t GetTanenkoCross(const Design& d, double X, double Y, double R, std::vector<PointXY>& crossings);

// The three slip-surface points of the arc of the circle between crossings A and B: A, the
// middle of the arc that lies below the ground line, B; each rounded to 0.001 m.
std::array<PointXY, 3> TanenkoArcPoints(const Design& d, double X, double Y, double R, const PointXY& A,
                                        const PointXY& B);

// True when the ground line passes above the point (an odd number of ground segments
// crosses the vertical ray upwards from it).
bool IsBelowGround(const Design& d, const PointXY& P);

// The click on "単円弧の設定": dialog, crossings, choice, slip surface, sheet and view.
void CmdTanenko_Click(Design& d, TanenkoHost& host, float Ftop, float FLeft);

} // namespace circleslip
