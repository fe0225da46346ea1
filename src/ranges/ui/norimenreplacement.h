#pragma once
// "のり面指定範囲の並べ替え" (`Norimen_Replacement`): gives each of the ten ranges a new
// place in the order of the ranges. Modal; the caller's order is changed only on OK.
#include "ranges/norimenrecords.h"
#include "ranges/priority.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QPushButton;
class SpreadGrid;

namespace ranges::ui {

class Norimen_Replacement : public QDialog {
    Q_OBJECT
public:
    // `replace`: in, the current slot of each range (0 to 9); out on OK only, the slot each
    // range moves to. `norinagasa`: the slope length of each range, -1 for none (shown empty).
    // -1 when closed through OK after the check passed, else 0.
    static int16_t ShowForm(PriorityOrder& replace, const std::array<double, kRangeCount>& norinagasa,
                            QWidget* owner = nullptr);

    Norimen_Replacement(const PriorityOrder& replace, const std::array<double, kRangeCount>& norinagasa,
                        QWidget* owner = nullptr);
    int16_t okFlag() const { return OkFlag; }
    PriorityOrder priority() const { return places_.Order(); }

    SpreadGrid* SprdList;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void showPlaces();
    void onChanged(int col, int row);
    void onOK();

    PriorityPlaces places_;
    int16_t OkFlag = 0;
};

} // namespace ranges::ui
