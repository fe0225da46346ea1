#pragma once
// Works the bridge library's dialog "CADから挿入" from the event loop as a user would, for the
// tests that run the real library: the dialog lives in the library, so it is found among the
// top-level windows by its class name and worked through its standard controls.
#include "filedialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace bridgetest {

inline QPushButton* buttonWithText(QWidget* parent, const QString& text)
{
    for (QPushButton* b : parent->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Opens the file through the file dialog, chooses a layer for each list by its name (an empty
// name leaves the list) and presses OK. Message boxes the library shows are recorded and
// closed; after 10 s every dialog is cancelled.
class CadDialogDriver : public QObject {
public:
    CadDialogDriver(QString path, QStringList layers) : path_(std::move(path)), layers_(std::move(layers))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(10);
    }
    QStringList libraryMessages;
    bool sawDialog = false;

private:
    void step()
    {
        if (++ticks_ > 1000) { // 10 s: give up and cancel, the test then fails on the result
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                libraryMessages << box->text();
                QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
                return;
            }
            if (auto* files = qobject_cast<QFileDialog*>(w)) {
                testsupport::typeFileName(files, path_);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                return;
            }
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->inherits("trelcad::CadImportDialog"))
                continue;
            sawDialog = true;
            const QList<QComboBox*> lists = w->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly);
            if (!opened_) {
                opened_ = true;
                QMetaObject::invokeMethod(buttonWithText(w, QStringLiteral("ファイルを開く")), "click",
                                          Qt::QueuedConnection);
                return;
            }
            if (okPressed_ || lists.isEmpty() || lists.front()->count() < 2)
                return; // the drawing is not open yet
            for (int r = 0; r < lists.size() && r < layers_.size(); ++r) {
                const int index = layers_[r].isEmpty() ? -1 : lists[r]->findText(layers_[r]);
                if (index > 0) {
                    lists[r]->setCurrentIndex(index);
                    emit lists[r]->activated(index);
                }
            }
            okPressed_ = true;
            QMetaObject::invokeMethod(buttonWithText(w, QStringLiteral("OK")), "click", Qt::QueuedConnection);
        }
    }

    QString path_;
    QStringList layers_;
    QTimer timer_;
    int ticks_ = 0;
    bool opened_ = false;
    bool okPressed_ = false;
};

} // namespace bridgetest
