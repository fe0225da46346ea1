#pragma once
// "計算結果の並べ替え" (`frmSort`): three sort keys of the result list, each from the list the cost
// settings offer and with its direction; "初期値に戻す" puts the defaults back in the boxes and
// OK alone writes the project's sort keys. A fixed dialog centred on its owner.
#include "results/sortdialog.h"

#include <QDialog>

#include <array>
#include <cstdint>

class Design;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace resultsui {

class frmSort : public QDialog {
    Q_OBJECT
public:
    explicit frmSort(Design& d, QWidget* owner = nullptr);

    // Shows the dialog modally; -1 after OK (the keys are written), 0 after キャンセル or the
    // close box (the keys are as they were).
    int16_t ShowForm();

    const results::SortDialog& logic() const { return logic_; }

    std::array<QGroupBox*, 3> Frame1{};
    std::array<QComboBox*, 3> Combo1{};
    // Per key: [0] "昇順", [1] "降順".
    std::array<std::array<QRadioButton*, 2>, 3> sortkey{};
    QPushButton* CmdDefault;
    QPushButton* Command1;
    QPushButton* Command2;

private:
    void showChoices();
    void Command1_Click();

    Design& d_;
    results::SortDialog logic_;
    bool showing_ = false;
};

} // namespace resultsui
