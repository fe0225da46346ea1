/*
 * Shows a modal window while an output runs and passes a wish to cancel back to it. ShowWait
 * stores the feedback and opens the window, DoEvents lets clicks through between steps, and
 * CloseWait hides it and drops the feedback. The button, Escape and closing the window all lead to
 * cancel(), which acts once per showing.
 */
#include "platform/widgets/waitwindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Hourglass2 {

WaitWindow::WaitWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("処理中"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    auto* v = new QVBoxLayout(this);
    text_ = new QLabel(QStringLiteral("処理中です。しばらくお待ち下さい。"), this);
    bar_ = new QProgressBar(this);
    // A range of 0 to 0 makes the bar a moving busy sign until a total is known.
    bar_->setRange(0, 0);
    bar_->setTextVisible(true);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setAutoDefault(false);
    v->addWidget(text_);
    v->addWidget(bar_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel_);
    row->addStretch();
    v->addLayout(row);
    connect(cancel_, &QPushButton::clicked, this, &WaitWindow::cancel);
    setMinimumWidth(320);
    adjustSize();
}

void WaitWindow::Show(QWidget* owner)
{
    // The window is reused, so the last run's cancel is undone before it appears.
    cancelled_ = false;
    cancel_->setEnabled(true);
    if (owner) {
        QWidget* top = owner->window();
        const QPoint centre = top->geometry().center();
        adjustSize();
        move(centre - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

void WaitWindow::Close()
{
    hide();
}

void WaitWindow::ShowWait(outputs::Feedback& feedback)
{
    // Stored before events are processed, as a click may already reach cancel() there.
    feedback_ = &feedback;
    Show(parentWidget());
    QCoreApplication::processEvents();
}

void WaitWindow::DoEvents() { QCoreApplication::processEvents(); }

void WaitWindow::CloseWait()
{
    Close();
    feedback_ = nullptr;
}

void WaitWindow::setProgress(int done, int total)
{
    if (total <= 0) {
        bar_->setRange(0, 0);
        return;
    }
    bar_->setRange(0, total);
    // QProgressBar ignores a value beyond its range, so 12 of 10 is set as 10.
    bar_->setValue(std::min(done, total));
    bar_->setFormat(QStringLiteral("%v / %m"));
}

void WaitWindow::setMessage(const QString& text)
{
    text_->setText(text);
}

void WaitWindow::cancel()
{
    if (cancelled_)
        return;
    // Set before anyone is told, so a call that comes back in here returns at once.
    cancelled_ = true;
    if (feedback_)
        feedback_->requestCancel();
    cancel_->setEnabled(false);
    emit OnCancelButtonClicked();
}

void WaitWindow::closeEvent(QCloseEvent* e)
{
    // The window goes when the output ends; closing it is asking to cancel.
    cancel();
    // Refusing the event keeps the window up; Close() uses hide(), which does not come through
    // here.
    e->ignore();
}

void WaitWindow::keyPressEvent(QKeyEvent* e)
{
    // QDialog would hide the window on Escape while the output is still running.
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // Enter presses nothing
    QDialog::keyPressEvent(e);
}

} // namespace Hourglass2
