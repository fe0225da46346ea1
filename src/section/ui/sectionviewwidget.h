#pragma once
// The section view as the section screen embeds it: the drawing surface's window with the
// section drawn on it, the mouse input, the Shift hint over its top left corner, the popup
// menu ("地形図コピー", "地形図ファイル出力", "画面印刷"), the zoom and size-reset commands
// and the display-range command.
//
// The screen tells the view about its own controls (tabs, "マウス入力", the point sheets,
// the slope-range dialog) through `SectionScreenLink`; a callback left empty answers as a
// screen showing the ground tab with the coordinate pane and mouse input off.
#include "platform/drawsurface.h"
#include "section/mouseinput.h"
#include "section/sectionview.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace savefolders {
class SaveFolders;
}

class Design;
class DrawSurfaceView;
class QFrame;
class QLabel;
class QMenu;

struct SectionScreenLink {
    std::function<bool()> isGeologyTab;
    std::function<bool()> isZahyouPaneVisible;
    std::function<bool()> mouseInputEnabled;
    std::function<bool()> mouseInputChecked;
    std::function<int16_t()> currentLine;
    std::function<int(int16_t line)> activeRow;
    std::function<void(int16_t line, int col, int row)> setActiveCell;
    std::function<void(int16_t line, int row, double X, double Y, bool newPoint)> setPointCells;
    std::function<void(double X, double Y, int16_t inputFg)> pickRangeEnd;
    std::function<void(int16_t line)> checkDuplicate;
    std::function<void(const QString& text)> showReadout;
    // Called after a whole redraw of the section (the screen draws its result over it).
    std::function<void()> afterRedraw;
    // The save folders of the run, where the picture file is asked for (none: the documents
    // folder, nothing remembered).
    savefolders::SaveFolders* saveFolders = nullptr;
};

class SectionViewWidget : public QWidget, private sectionmouse::SectionMouseHost {
    Q_OBJECT
public:
    explicit SectionViewWidget(Design& design, QWidget* parent = nullptr);
    ~SectionViewWidget() override;

    SectionScreenLink Link;

    sectionview::SectionView& view() { return *view_; }
    sectionmouse::SectionMouse& mouse() { return *mouse_; }
    draw::DrawSurface& surface() { return *surface_; }
    DrawSurfaceView* drawView() const { return drawView_; }

    // Fits the view to the design's display range.
    void FitDrawRange();
    // Clears and redraws the whole section.
    void ALL_Redraw();
    // The display-range command: the dialog, and after OK the fit and a redraw. Returns the
    // dialog's result (-1 OK, 0 cancel).
    int ShowDisplayRange();
    // The zoom button: arms one step (not after six); the size-reset button.
    bool zoomIn();
    void resetZoom();
    // Copy, picture file, print, with their messages.
    void copyPicture();
    void savePictureFile();
    void printPicture();
    // The usable view size, twips (0.98 × the smaller side of the drawing control).
    double vW() const { return viewSize_; }
    double vH() const { return viewSize_; }
    // The Shift hint over the view's top left corner.
    void setShiftHintVisible(bool on);
    bool shiftHintVisible() const;
    QMenu* popupMenu() const { return popup_; }

signals:
    void redrawn();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // SectionMouseHost
    bool isGeologyTab() const override;
    bool isZahyouPaneVisible() const override;
    bool mouseInputEnabled() const override;
    bool mouseInputChecked() const override;
    int16_t currentLine() const override;
    int activeRow(int16_t line) const override;
    void setActiveCell(int16_t line, int col, int row) override;
    void setPointCells(int16_t line, int row, double X, double Y, bool newPoint) override;
    void redraw() override;
    void pickRangeEnd(double X, double Y, int16_t inputFg) override;
    void checkDuplicate(int16_t line) override;
    void showReadout(const QString& text) override;
    void showPopup(float x, float y) override;
    void viewGeometry(double& W, double& H, double& w, double& h) const override;
    void applyZoom(const sectionmouse::ZoomResult& z) override;
    void resetPointer() override;

    void SetViewSize();

    Design& design_;
    std::unique_ptr<draw::DrawSurface> surface_;
    std::unique_ptr<sectionview::SectionView> view_;
    std::unique_ptr<sectionmouse::SectionMouse> mouse_;
    DrawSurfaceView* drawView_ = nullptr;
    QFrame* hint_ = nullptr;
    QMenu* popup_ = nullptr;
    double viewSize_ = 0;
};
