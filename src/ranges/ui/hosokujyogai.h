#pragma once
// "除外区間と制限区間の違いについて" (`frmHosokuJyogaikukan`): how exclusions and the
// restriction zone differ, in four lines of text over a picture. Shown modal by the range
// dialog; nothing is passed or returned.
#include <QDialog>

class QPushButton;

namespace ranges::ui {

class frmHosokuJyogaikukan : public QDialog {
    Q_OBJECT
public:
    explicit frmHosokuJyogaikukan(QWidget* owner = nullptr);
    static void ShowForm(QWidget* owner);
    QPushButton* CmdClose;
};

} // namespace ranges::ui
