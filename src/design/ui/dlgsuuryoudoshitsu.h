#pragma once
// The dialog "土質の設定" (`DlgSuuryouDoshitsu`): the drilling class of each soil type of the
// section for the quantity calculation, beside the lengths each anchor row drills in each soil.
// Its working state and rules are soilclass::SoilClassForm (design/soilclass.h).
#include "design/soilclass.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class SpreadGrid;

namespace designui {

class DlgSuuryouDoshitsu : public QDialog {
    Q_OBJECT
public:
    // The dialog on the stored classes `table` and anchor cost rows 1 to `count` of `rows`
    // (a copy of their drilling lengths is kept); `entry` says whether the engineer gives the
    // lengths (soilclass::LengthEntry).
    DlgSuuryouDoshitsu(SoilClassTable& table, Ostrel16::GaisanInput& rows, int16_t count,
                       QWidget* parent = nullptr, const soilclass::LengthEntry& entry = {});
    ~DlgSuuryouDoshitsu() override;

    // -1 after "数量計算へ", 0 otherwise.
    int16_t result() const { return form_->result(); }

    // Shows the dialog modally: -1 after "数量計算へ", which stores the chosen classes into
    // `table`; 0 after "キャンセル" or the close box, with `table` unchanged. The count is
    // never changed, the rows only by the lengths the engineer gave, on "数量計算へ".
    static int16_t ShowForm(SoilClassTable& table, Ostrel16::GaisanInput& rows, int16_t count,
                            QWidget* parent = nullptr, const soilclass::LengthEntry& entry = {});

    SpreadGrid* SprdDoshitsu;
    QLabel* Label1[3];
    QPushButton* CmbDefault;
    QGroupBox* Frame1;
    QLabel* Label3;
    SpreadGrid* sprDigDepth;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void fitToFont();
    void showChoices();
    bool okClicked();

    SoilClassTable& table_;
    Ostrel16::GaisanInput& rows_;
    std::unique_ptr<soilclass::SoilClassForm> form_;
};

} // namespace designui
