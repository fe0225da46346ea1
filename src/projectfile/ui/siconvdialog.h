#pragma once
// The SI unit conversion dialog "SI単位変換" (frmSIConv): the user picks the factor by which a
// design stored in gravitational units is converted. It has no cancel button and no close box;
// 変換 without a chosen factor shows "係数エラー" and keeps it open.
#include <QDialog>

#include <cstdint>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace projectfileui {

class frmSIConv : public QDialog {
    Q_OBJECT
public:
    explicit frmSIConv(QWidget* parent = nullptr);

    // Shows the dialog modally; -1 however it closes.
    int16_t ShowForm();
    // The chosen factor as a Single (the first of the list until one is chosen and confirmed).
    float factor() const { return factor_; }
    // The factor chosen in a dialog shown over `parent`.
    static float ChooseFactor(QWidget* parent = nullptr);

    // 変換: takes the chosen factor and closes; with none chosen, the message and nothing else.
    void OKButton_Click();
    // Escape and the window manager's close do not close it: only 変換 does.
    void reject() override {}

    QLabel* Label5_0;
    QFrame* Frame1;
    QLabel* Label5_1;
    QLabel* Label11;
    QComboBox* cboCoef;
    QPushButton* OKButton;

private:
    float factor_;
};

} // namespace projectfileui
