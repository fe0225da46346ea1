#pragma once
// The window of the CAD import "CADから挿入": the drawing view, the four layer lists, the
// correction boxes, the automatic bottom, OK and Cancel, and the preview painted below the
// drawing. The window only moves values between its controls and CadImportLogic.
#include "bridge/cad_import.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class NumberBox;
class QGroupBox;

namespace trelcad {

class CadImportDialog;

// The drawing as opened (the view of the whole drawing, all layers).
class CadDrawingView : public QWidget {
    Q_OBJECT
public:
    explicit CadDrawingView(const CadImportDialog& dialog, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const CadImportDialog& dialog_;
};

// The preview of the chosen layers in corrected coordinates.
class CadPreview : public QWidget {
    Q_OBJECT
public:
    explicit CadPreview(CadImportDialog& dialog, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CadImportDialog& dialog_;
};

class CadImportDialog : public QDialog {
    Q_OBJECT
public:
    // `modelBottom` is the library's model bottom, which the automatic bottom and the yb box set.
    CadImportDialog(CadDialogSettings settings, CadModelSink& sink, double& modelBottom, QWidget* parent = nullptr);

    CadImportLogic& logic() { return logic_; }
    const CadImportLogic& logic() const { return logic_; }
    CadModelSink& sink() { return sink_; }

    // The file dialog: asks for a path (the filter of the offer flags, the default extension);
    // replaceable for tests. An empty text is a cancel.
    std::function<QString()> askPath;

    // "ファイルを開く" with a chosen path: a file that cannot be read is reported in a box
    // titled "CADファイル読み込み" and the dialog keeps its state.
    void openFile(const QString& path);
    // Takes over the boxes; false for an invalid text: the scale told as every number box tells
    // a refusal (its name and range, "入力条件エラー") with the scale kept, a coordinate box
    // after the standard prompt with the focus back in it.
    bool takeValues();
    // Measures the extents, runs the automatic bottom and rebuilds the slip face, then repaints.
    void refreshPreview();
    // The OK button: true when the model was replaced by the drawing; false leaves the model
    // (with the message for the user when the corrected coordinates cannot be taken).
    bool okConversion(QString* message = nullptr);

    std::array<QLabel*, kRoleCount> layerLabels{};
    std::array<QComboBox*, kRoleCount> layerLists{};
    QPushButton* btnOpen;
    // 倍率: a number box of the program's rule (its range told with its name as it is left).
    NumberBox* edtScale;
    QCheckBox* chkMinimum;
    QLineEdit* edtX0;
    QLineEdit* edtY0;
    QGroupBox* grpBottom;
    QCheckBox* chkAutoBottom;
    QLabel* lblYb;
    QLineEdit* edtYb;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    CadDrawingView* drawingView;
    CadPreview* preview;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showValues();
    void enableBoxes();
    bool takeBox(QLineEdit* box); // x, y, yb
    bool takeScale();

    CadImportLogic logic_;
    CadModelSink& sink_;
    double& modelBottom_;
    bool converted_ = false;
};

// Runs the dialog for TrelIn_OpenCadFile: 1 when the model was replaced, else 0. Tests
// replace the modal run by a function that works the dialog and returns its result.
int runCadImport(const CadDialogSettings& settings, CadModelSink& sink, double& modelBottom);
void setCadDialogRunner(std::function<int(CadImportDialog&)> runner);

} // namespace trelcad
