#pragma once
// "安全係数": the safety factors of the limit-state check that new designs start from.
// Answer -1 when confirmed ("OK", the factors changed), 0 when cancelled (unchanged). Every
// factor that the check needs must be entered and above 0 ("入力条件エラー").
#include "records/sectionobjects.h"

#include <QDialog>

#include <cstdint>

namespace Pavek16::ui {

class GammaGrid;

class SafetyFactorDialog : public QDialog {
    Q_OBJECT
public:
    explicit SafetyFactorDialog(GammaKeisuu& factors, QWidget* parent = nullptr);
    static int16_t run(GammaKeisuu& factors, QWidget* parent = nullptr);

    int16_t answer() const { return answer_; }
    GammaGrid* grid() const { return grid_; }
    bool confirm();

private:
    GammaKeisuu& factors_;
    GammaGrid* grid_;
    int16_t answer_ = 0;
};

} // namespace Pavek16::ui
