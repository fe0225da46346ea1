#pragma once
// The picker dialogs of the conditions window:
//   frmH4             the virtual beam width formula of flat blocks and continuous plates and
//                     whether the member section limits it (ShowForm: -1 OK, 0 otherwise; the
//                     values are written back only on OK)
//   frmHosokuSakukou  the drilling diameters of the cost standards (ShowForm: -1 after 代入
//                     with the chosen diameter, 0 after キャンセル; the caller's diameter
//                     otherwise: the caller keeps the last one)
//   DlgSelectPlate    the plate kind of every registered tendon specification (shows only)
#include "records/designrecords.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class QRadioButton;
class SpreadGrid;

namespace Ostrel16 {
class IAncCalc;
}

namespace condui {

class frmH4 : public QDialog {
    Q_OBJECT
public:
    explicit frmH4(QWidget* owner = nullptr);
    static int16_t ShowForm(QWidget* owner, int16_t& formula, int16_t& limit);

    // For the window and its tests.
    void load(int16_t formula, int16_t limit);
    int16_t formula() const { return formula_; }
    int16_t limit() const { return limit_; }
    int16_t result() const { return result_; }
    QRadioButton* formulaOption(int i) const { return options_[static_cast<size_t>(i)]; }
    QRadioButton* limitOption(int i) const { return limits_[static_cast<size_t>(i)]; }
    QLabel* picture(int i) const { return pictures_[static_cast<size_t>(i)]; }
    void pressOk();
    void pressCancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectFormula(int index);

    std::array<QRadioButton*, 8> options_{};
    std::array<QLabel*, 8> pictures_{};
    std::array<QRadioButton*, 2> limits_{};
    int16_t formula_ = 0;
    int16_t limit_ = 0;
    int16_t result_ = 0;
};

class frmHosokuSakukou : public QDialog {
    Q_OBJECT
public:
    // `kept`: the diameter that the window gives back when 代入 finds no row.
    explicit frmHosokuSakukou(QWidget* owner = nullptr, int32_t kept = 0);
    // `diameter` in: the caller's kept diameter; out: the chosen one (or the kept one).
    static int16_t ShowForm(QWidget* owner, int32_t& diameter);

    SpreadGrid* grid() const { return grid_; }
    int16_t result() const { return result_; }
    // "代入": the diameter of the active row 1 to 5 (another row keeps the last one).
    void assign();
    // The diameter of the last 代入 (the one handed in before the first).
    int32_t keptDiameter() const { return kept_; }

private:
    SpreadGrid* grid_;
    int16_t result_ = 0;
    int32_t kept_ = 0;
};

class DlgSelectPlate : public QDialog {
    Q_OBJECT
public:
    DlgSelectPlate(const AncDesignRecord& record, const Ostrel16::IAncCalc* engine, QWidget* owner = nullptr);
    SpreadGrid* grid() const { return grid_; }

private:
    SpreadGrid* grid_;
};

} // namespace condui
