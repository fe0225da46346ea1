#pragma once
// The dialog "アンカータイプ呼び名の一括入力" (`DlgSuuryouAncName`): the basis and the suffix of
// the names given to every anchor type at once. Its state is quantity::AncNameDialog.
#include "quantity/ancnamedialog.h"

#include <QDialog>

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TextBox;

namespace quantityui {

class DlgSuuryouAncName : public QDialog {
    Q_OBJECT
public:
    DlgSuuryouAncName(int16_t basis, const QString& suffix, QWidget* parent = nullptr);

    int16_t result() const { return state_.result(); }
    int16_t basis() const { return state_.basis(); }
    QString suffix() const { return state_.suffix(); }

    // Shows the dialog modally and writes its basis and suffix back into the caller's
    // variables (also when it was cancelled): -1 after "一括入力", 0 otherwise.
    static int16_t ShowForm(int16_t& basis, QString& suffix, QWidget* parent = nullptr);

    QRadioButton* OptDispType[2];
    QGroupBox* Frame1;
    QLabel* LbLName;
    QLabel* Label1;
    TextBox* imTAddString;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void fitToFont();

    quantity::AncNameDialog state_;
};

} // namespace quantityui
