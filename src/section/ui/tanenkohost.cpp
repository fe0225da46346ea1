/*
 * Lets the circular slip procedure work on the screen without knowing its widgets. Sheet calls go
 * to the screen, while drawing calls go to the view's surface with the view's current transform.
 * Pen and fill are set on that shared surface, separately from the drawing calls, so a caller sets
 * them before the shape that needs them.
 */
#include "section/ui/tanenkohost.h"

#include "platform/drawsurface.h"
#include "platform/windowrect.h"
#include "section/sectionview.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionviewwidget.h"

#include <QPushButton>

namespace sectionui {

namespace {
// Clearing and filling must name the same sheet, so both take the index from here.
constexpr int kSlipSheet = 1;
}

// Screen and view are held by reference and must outlive the host.
ScreenTanenkoHost::ScreenTanenkoHost(coordinate_INPUT& screen, SectionViewWidget& view)
    : TanenkoDialogHost(&screen), screen_(screen), view_(view)
{
}

void ScreenTanenkoHost::ClearSlipSheet() { screen_.ClearSheetTexts(kSlipSheet); }

void ScreenTanenkoHost::SetSlipSheetRow(int row, double X, double Y, const QString& shapeName)
{
    screen_.FillSheetRow(kSlipSheet, row, X, Y, shapeName);
}

void ScreenTanenkoHost::RedrawSection() { view_.ALL_Redraw(); }

double ScreenTanenkoHost::ViewScale() const { return view_.view().DrawView.Scale; }

void ScreenTanenkoHost::SetPen(int32_t penStyle, int32_t penColor, double penWidth)
{
    draw::DrawSurface& s = view_.surface();
    s.setPenStyle(penStyle);
    s.setPenColor(penColor);
    s.setPenWidth(penWidth);
}

void ScreenTanenkoHost::SetFill(int32_t fillColor, int32_t fillStyle)
{
    draw::DrawSurface& s = view_.surface();
    s.setFillColor(fillColor);
    s.setFillStyle(fillStyle);
}

void ScreenTanenkoHost::DrawMarker(double X, double Y, double logicalRadius)
{
    // The transform is fetched at each call, so a marker drawn after a new fit uses the new scale.
    const DrawViewRecord& v = view_.view().DrawView;
    basDrawAshiba::DrawMarker(view_.surface(), v, X, Y, logicalRadius, v.Scale);
}

void ScreenTanenkoHost::DrawPointMarker(double X, double Y) { view_.view().DrawPointMarker(X, Y); }

void ScreenTanenkoHost::DrawText(double X, double Y, const QString& text, int32_t align)
{
    const DrawViewRecord& v = view_.view().DrawView;
    basDrawAshiba::DrawText(view_.surface(), v, X, Y, text, align, v.Scale);
}

// Only schedules a repaint. Calling ALL_Redraw() here would clear the markers and labels just
// drawn.
void ScreenTanenkoHost::RefreshView() { view_.update(); }

void OpenCircleSlip(coordinate_INPUT& screen, ScreenTanenkoHost& host)
{
    // Both dialogs open just below the button, in twips (15 a pixel).
    QPushButton* b = screen.CmdTanenko;
    // Without a button the screen's top left corner is used. The vertical position is passed
    // first: a corner at x 200, y 340 gives 5100, then 3000.
    const QPoint corner = b ? b->mapToGlobal(QPoint(0, b->height())) : screen.mapToGlobal(QPoint(0, 0));
    circleslip::CmdTanenko_Click(screen.design(), host, static_cast<float>(toTwips(corner.y())),
                                 static_cast<float>(toTwips(corner.x())));
}

} // namespace sectionui
