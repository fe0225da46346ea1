#pragma once
// The dialog "地盤支持力の再設定" (frmInputShiji) of the upgrade of older project files: the
// current version takes the allowable bearing qa (and, for the continuous plate, the limit
// bearing) as whole numbers of 0 to 9999 kN/m², so a stored value with decimals is shown with
// its integer part for the user to confirm or change. It cannot be cancelled: only OK, with
// both boxes filled, closes it.
#include <QDialog>

#include <cstdint>

class NumberBox;
class QFrame;
class QLabel;
class QPushButton;

namespace projectfileui {

class frmInputShiji : public QDialog {
    Q_OBJECT
public:
    explicit frmInputShiji(QWidget* parent = nullptr);

    // Shows the dialog modally with the stored values and the reaction-body type code (the
    // limit row only for type 5); on return both values hold what the user confirmed.
    static void ShowForm(float& allowable, float& limit, int16_t type, QWidget* parent = nullptr);

    // Puts the stored values in: each box the integer part (toward minus infinity) of its value
    // (empty for an unset value or one that is not a number), each note the value with one
    // decimal.
    void Form_Load(float allowable, float limit, int16_t type);
    // OK: an empty box gives its message and keeps the dialog open (allowable first);
    // otherwise both values are taken and the dialog closes.
    void OKButton_Click();
    // Escape and the window manager's close do not close it.
    void reject() override {}

    float allowable() const { return allowable_; }
    float limit() const { return limit_; }

    NumberBox* imNShiji;
    QLabel* LblOLDValue;
    QFrame* FrameGRASP;
    NumberBox* imNGRASPShiji;
    QLabel* LblOLDGRASPValue;
    QFrame* notePanel;
    QLabel* noteRange;
    QLabel* noteOlder;
    QPushButton* OKButton;

private:
    float allowable_ = 0;
    float limit_ = 0;
    int16_t type_ = 0;
};

// The text of an old-value note: the stored value with one decimal between its fixed texts.
QString storedBearingNote(float value);

} // namespace projectfileui
