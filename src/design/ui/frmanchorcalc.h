#pragma once
// The single anchor calculation window "アンカー工計算" (`frmAnchorCalc`): the design conditions
// of one slope-anchor calculation with an explanatory figure, and the buttons "アンカー設定へ",
// "計算", "OK" and "キャンセル". The window copies between its controls and its logic
// (design/anchorcalc.h, design/singlerun.h); it owns the anchor engine's windows while "計算"
// runs. Modal; ShowForm returns 0 (closed by "OK" or "キャンセル"), 1 ("アンカー設定へ"),
// 2 (calculated) or 3 (quantity conditions made).
#include "design/anchorcalc.h"
#include "design/singlerun.h"

#include <QDialog>

#include <array>
#include <cstdint>

class Design;
class NumberBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace designui {

class frmAnchorCalc : public QDialog {
    Q_OBJECT
public:
    // `soilDialog`: the soil-class dialog of the quantity hand-over; `ddeServer`: the program
    // runs as DDE server.
    frmAnchorCalc(Design& d, singlerun::SoilClassDialog soilDialog, QWidget* owner = nullptr,
                  bool ddeServer = false);
    ~frmAnchorCalc() override;

    // Loads the window from the design's record, shows it modally and returns its result.
    uint8_t ShowForm();

    // ---- for the window's tests ----
    NumberBox* box(anchorcalc::Box b) const { return boxes_[static_cast<size_t>(b)]; }
    QPushButton* cmdButton(int index) const { return buttons_[static_cast<size_t>(index)]; }
    QCheckBox* ChkTd() const { return chkTd_; }
    QCheckBox* ChkTate() const { return chkTate_; }
    QRadioButton* OptSakukou(int index) const { return opt_[static_cast<size_t>(index)]; }
    QPushButton* CmdFai() const { return cmdFai_; }
    QLabel* LblSakukou() const { return lblSakukou_; }
    const anchorcalc::AnchorCalcInputs& inputs() const { return inputs_; }
    singlerun::AnchorCalcCommands& commands() { return commands_; }
    uint8_t result() const { return commands_.result(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    void connectControls();
    void pull();
    void applyEnabled();
    void onBoxChanged(anchorcalc::Box b);
    void onButton(int index);
    void onReference();

    anchorcalc::AnchorCalcInputs inputs_;
    singlerun::AnchorCalcCommands commands_;
    bool syncing_ = false;

    std::array<NumberBox*, anchorcalc::kBoxCount> boxes_{};
    std::array<QPushButton*, 4> buttons_{};
    std::array<QRadioButton*, 2> opt_{};
    std::array<QLabel*, 2> lblTd_{};
    std::array<QLabel*, 3> lblTate_{};
    std::array<QLabel*, 7> lblJyouken_{};
    QCheckBox* chkTd_ = nullptr;
    QCheckBox* chkTate_ = nullptr;
    QPushButton* cmdFai_ = nullptr;
    QLabel* lblSakukou_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QWidget* picture1_ = nullptr;
};

} // namespace designui
