#pragma once
// The wait window of long outputs (Word documents, Excel tables, printing): a small window over
// its owner that says the output is running, shows how far it has come when the output tells
// it, and offers キャンセル. The owner stays blocked while it is shown; the output yields to
// the event loop between its steps (processEvents) so that the button answers, and reads the
// cancel through OnCancelButtonClicked, cancelled() or the cancel object its キャンセル requests.
// It is the wait view of an output's feedback (outputs::Feedback): shown by the feedback's
// begin() over its owner, closed by end(), its キャンセル requests the feedback's cancel.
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
    bool cancelled() const { return cancel_obj_->requested(); }
    // The cancel object of the output that runs: the window's own, or `cancel` after
    // useCancel (which must outlive the window). Show resets it.
    const outputs::Cancel& cancelObject() const { return *cancel_obj_; }
    void useCancel(outputs::Cancel& cancel) { cancel_obj_ = &cancel; }

    // The wait view of an output's feedback, over the window's parent.
    void showWait(outputs::Feedback& feedback) override;
    void setWaitMessage(const QString& text) override { setMessage(text); }
    void setWaitProgress(int done, int total) override { setProgress(done, total); }
    void letEventsRun() override;
    void closeWait() override;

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
    outputs::Cancel own_;
    outputs::Cancel* cancel_obj_ = &own_;
    outputs::Feedback* feedback_ = nullptr;
};

} // namespace Hourglass2
