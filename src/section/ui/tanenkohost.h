#pragma once
// The single circular slip surface on the section screen: the procedure's host over the
// screen's slip-surface sheet and its section view. The dialogs open over the screen at the
// place the procedure gives; the sheet rows are written without passing through the sheet's
// own entry handling (the procedure has already stored the points); the markers and labels
// are drawn on the view's surface through the view's transform.
#include "section/ui/circleslipdialog.h"

class SectionViewWidget;

namespace sectionui {

class coordinate_INPUT;

class ScreenTanenkoHost final : public TanenkoDialogHost {
public:
    ScreenTanenkoHost(coordinate_INPUT& screen, SectionViewWidget& view);

    void ClearSlipSheet() override;
    void SetSlipSheetRow(int row, double X, double Y, const QString& shapeName) override;
    void RedrawSection() override;
    double ViewScale() const override;
    void SetPen(int32_t penStyle, int32_t penColor, double penWidth) override;
    void SetFill(int32_t fillColor, int32_t fillStyle) override;
    void DrawMarker(double X, double Y, double logicalRadius) override;
    void DrawPointMarker(double X, double Y) override;
    void DrawText(double X, double Y, const QString& text, int32_t align) override;
    void RefreshView() override;

private:
    coordinate_INPUT& screen_;
    SectionViewWidget& view_;
};

// The click on "単円弧の設定": the dialogs at the place the screen and the button give.
void OpenCircleSlip(coordinate_INPUT& screen, ScreenTanenkoHost& host);

} // namespace sectionui
