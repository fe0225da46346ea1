#pragma once
// "アンカー制限": the limits of the anchor design (AncLimits), one group per menu item:
//   0 アンカー傾角の制限            smallest and largest inclination of the automatic design,
//                                 of the single anchor calculation and of earth-retaining anchors
//   1 必要アンカー力の計算上の制限   largest design anchor force the calculation accepts
//   2 アンカー体長の制限            upper limit of La, minimum La, rounding unit of La, limit
//                                 of la for anchor class 6
//   3 アンカー自由長の制限          minimum and maximum free length
// "OK" checks the values, gives them to the engine and keeps them in the program folder.
#include "records/ancrecords.h"
#include "platform/widgets/screenkit.h"

#include <QDialog>

#include <cstdint>
#include <vector>

namespace Ostrel16 {
class AncCalc;
}

namespace Ostrel16::screens {

struct LimitField {
    QString caption;
    QString unit;
    float (AncLimits::*get)() const = nullptr; // the field of AncLimits
    void (AncLimits::*set)(float) = nullptr;
    QString format;
    double minValue = 0;
    double maxValue = 0;
};

class LimitForm {
public:
    explicit LimitForm(int16_t index);
    QString title() const;
    const std::vector<LimitField>& fields() const { return fields_; }
    // The working values (one per field), from and into a limits record.
    std::vector<float> values;
    void load(const AncLimits& limits);
    void store(AncLimits& limits) const;
    // The first problem, or empty.
    QString validate() const;

private:
    int16_t index_;
    std::vector<LimitField> fields_;
    std::vector<std::pair<int, int>> ordered_; // (smaller, larger) field pairs
};

class LimitDialogWindow : public QDialog {
    Q_OBJECT
public:
    LimitDialogWindow(LimitForm& form, QWidget* parent = nullptr);
    NumberBox* box(int field) const { return boxes_.at(static_cast<size_t>(field)); }
    QPushButton* okButton() const { return ok_; }
    void accept() override;

private:
    LimitForm& form_;
    std::vector<NumberBox*> boxes_;
    QPushButton* ok_;
};

// The screen on the engine's limits; -1 when the new limits were taken (and saved).
int LimitDialog(AncCalc& engine, int16_t index, const WindowRect& rect = {}, QWidget* parent = nullptr);

} // namespace Ostrel16::screens
