#pragma once
// The CAD export dialog "CADへ書出し" (DlgExportCAD): the sheet, the scale, the layers, the
// title, the datum level and the side of the soil table of the drawing, its preview, and the
// save of the drawing to a CAD file. Every change rebuilds the drawing on the section screen's
// hidden CAD control (drawing::ExportDrawing); "出力" saves that drawing (DXF only,
// drawing/cadsave.h).
//
// The preview `CADOUT` shows the drawing reopened from the preview file, a unique file in the
// user's temporary folder that the dialog deletes when it closes. The wheel zooms about the
// pointer, a drag with the left button moves the drawing, the right button's menu
// "初期状態に戻す" shows the whole drawing again.
#include "drawing/cadexport.h"
#include "drawing/cadpreview.h"
#include "platform/cadsink.h"
#include "platform/outputs.h"
#include "platform/widgets/drawview.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class Design;
class NumberBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
namespace scratch {
class WorkFolder;
}
class SpreadGrid;
class TextBox;

namespace drawingui {

// The preview's CAD document: ZoomAll and Redraw reach the view that shows it.
class PreviewDocument final : public cad::CadDocument {
public:
    std::function<void()> onZoomAll;
    std::function<void()> onRedraw;
    void ZoomAll() override
    {
        if (onZoomAll)
            onZoomAll();
    }
    void Redraw() override
    {
        if (onRedraw)
            onRedraw();
    }
};

// The preview control: a CAD document drawn on a drawing surface, zoomed and moved with the
// mouse.
class CadPreviewView final : public DrawSurfaceView {
    Q_OBJECT
public:
    explicit CadPreviewView(QWidget* parent = nullptr);
    ~CadPreviewView() override;

    // The document shown (not owned).
    void setDocument(const cad::CadDocument* doc);
    // Draws the document again in the present view.
    void redrawDocument();
    // The whole drawing (ZoomAll, and "初期状態に戻す").
    void zoomAll();
    void zoomAt(QPointF pixel, double factor);
    void panBy(QPointF pixels);

    const drawing::CadViewWindow& viewWindow() const { return view_; }
    draw::DrawSurface& drawSurface() { return surface_; }
    // The right button's menu and its one command "初期状態に戻す".
    QMenu* contextMenu() const { return menu_; }

protected:
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QSizeF pixels() const;
    void applyView();

    draw::DrawSurface surface_;
    const cad::CadDocument* doc_ = nullptr;
    drawing::CadViewWindow view_;
    bool fitted_ = false;
    bool dragging_ = false;
    QPoint dragFrom_;
    QMenu* menu_ = nullptr;
};

class DlgExportCAD final : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog (the first build included) for the section screen's hidden CAD control
    // `vd5`, the export state its drawings read and the screen's part of the build.
    DlgExportCAD(Design& d, cad::CadDocument& vd5, drawing::CadExportState& state, drawing::CadExportHost& host,
                 QWidget* owner = nullptr);
    ~DlgExportCAD() override;

    // DlgExportCAD.ShowForm: the layer flags to their defaults, the dialog modal over `owner`;
    // the preview file is gone when it returns.
    static void ShowForm(Design& d, cad::CadDocument& vd5, drawing::CadExportState& state,
                         drawing::CadExportHost& host, QWidget* owner = nullptr);

    // How ShowForm runs the dialog (exec() unless a test sets another); an empty function
    // restores exec().
    using Runner = std::function<int(DlgExportCAD&)>;
    static void setRunner(Runner runner);
    // The save dialog: returns the chosen name ("" when cancelled) and the chosen entry of
    // `filters` in `filter`. The program's asks with a file dialog; tests set their own.
    using SavePathAsker = std::function<QString(QWidget* parent, const QString& title, const QStringList& filters,
                                                int& filter)>;
    static void setSavePathAsker(SavePathAsker asker);

    // ---- the dialog's operations ----
    void InitControls();
    void SetAllLayers(int16_t value);
    void ShowComment(int16_t value);
    // DlgExportCAD.ExportDrawing with the dialog's settings, sheet and scale.
    void ExportDrawing(int16_t newDrawing, int16_t zoomAll);
    // What the build reads of the dialog.
    drawing::CadExportSettings settings() const;
    // "出力": the save dialog, then the file in the chosen format; the outcome the save told.
    outputs::Outcome Save();

    const QString& previewFile() const { return previewFile_; }
    const cad::CadDocument& previewDocument() const { return preview_; }
    int16_t busy() const { return busy_; }

    // ---- controls ----
    QLabel* LblTitle;
    TextBox* imTTitle;
    QLabel* LblPaper;
    QComboBox* CmbPaperSize;
    QLabel* LblScale;
    QComboBox* CmbScale;
    QWidget* FrameDL;
    QCheckBox* ChkAutoDL;
    QLabel* LblDL;
    NumberBox* imNDL;
    QLabel* LblDLUnit;
    QPushButton* CmdON;
    QPushButton* CmdOFF;
    SpreadGrid* SprdList;
    QLabel* LblComment;
    QWidget* FrameTable;
    std::array<QRadioButton*, 2> OptTable{};
    CadPreviewView* CADOUT;
    QLabel* Label4;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void build();
    void connectHandlers();
    void rebuildIfIdle(int16_t zoomAll);
    // A box lost the focus: the drawing is built again once the event that moved the focus
    // (a mouse press) has reached its control; not when the focus went to 出力 (which builds
    // it before saving) or 閉じる.
    void rebuildAfterLeave();

    Design& d_;
    cad::CadDocument& vd5_;
    drawing::CadExportState& state_;
    drawing::CadExportHost& host_;
    PreviewDocument preview_;
    std::unique_ptr<scratch::WorkFolder> previewFolder_;
    QString previewFile_;
    int16_t busy_ = 0;
    // A build is running: the section screen's redraw lets waiting events run, so a build asked
    // for meanwhile runs after it and a save waits for it.
    bool exporting_ = false;
    bool again_ = false;
    int16_t againZoom_ = 0;
};

} // namespace drawingui
