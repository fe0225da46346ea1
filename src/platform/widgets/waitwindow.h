#pragma once
// The wait window of long outputs (Word documents, Excel tables, printing): a small window over
// its owner that says the output is running, shows how far it has come when the output tells
// it, and offers キャンセル. The owner stays blocked while it is shown; the output yields to
// the event loop between its steps (processEvents) so that the button answers.
// It is the wait view of an output's feedback (outputs::Feedback): shown by the feedback's
// begin() over its owner, closed by end(), its キャンセル requests the feedback's cancel, which
// the output reads; OnCancelButtonClicked and cancelled() tell the same to a window that waits.
#include "platform/outputs.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace Hourglass2 {

class WaitWindow : public QDialog, public outputs::WaitView {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* parent = nullptr);

    // Shows the window over the owner (centred on it), blocking the other windows.
    void Show(QWidget* owner);
    // Removes the window.
    void Close();
    // How far the output has come: `done` of `total` steps; a total of 0 shows no figure.
    void setProgress(int done, int total);
    void setMessage(const QString& text);
    // キャンセル was pressed since the window was last shown.
    bool cancelled() const { return cancelled_; }

    // The wait view of an output's feedback, over the window's parent.
    void ShowWait(outputs::Feedback& feedback) override;
    void SetWaitMessage(const QString& text) override { setMessage(text); }
    void SetWaitProgress(int done, int total) override { setProgress(done, total); }
    void DoEvents() override;
    void CloseWait() override;

    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* progressBar() const { return bar_; }

signals:
    // キャンセル was pressed (once).
    void OnCancelButtonClicked();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cancel();

    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool cancelled_ = false;
    outputs::Feedback* feedback_ = nullptr;
};

} // namespace Hourglass2
