#pragma once
// The three explanation dialogs of the "解説" buttons of the quantity conditions window:
// `DlgSuuryouInfo` "アンカー数量について", `DlgSuuryouLoss` "ロス率について" and
// `DlgSuuryouIsetu` "移設工および足場工について". Fixed texts and one button "閉じる".
#include <QDialog>

class QPushButton;

namespace quantityui {

class DlgSuuryouExplain : public QDialog {
    Q_OBJECT
public:
    // 0 the anchor quantities, 1 the loss ratio, 2 the machine moves and the scaffolding.
    explicit DlgSuuryouExplain(int which, QWidget* parent = nullptr);

    // Shows the dialog of `which` modally over `parent`.
    static void ShowForm(int which, QWidget* parent = nullptr);

    // The caption of each dialog.
    static QString caption(int which);

    QPushButton* CmdClose;
};

} // namespace quantityui
