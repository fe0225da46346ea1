#pragma once
// Tools of the engine screen tests: a program folder with the shipped master databases, and
// a way to act on a modal screen once it is shown (the screens run their own event loop).
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "masterdb/basdb.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// With TELVOR_SNAPSHOT_DIR set, saves the window as <name>.png there to be looked at.
inline void saveSnapshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Runs `act` on the modal screen of type D as soon as it is shown; closes any other screen
// that shows up instead and reports it.
template <class D> void whenShown(std::function<void(D*)> act)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, timer, poll] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<D*>(w)) {
            act(d);
            return;
        }
        if (timer->elapsed() > 5000) {
            ADD_FAILURE() << "the screen did not open";
            if (w)
                w->close();
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// A program folder of its own with the working set of the master databases.
class ProgramFolder {
public:
    ProgramFolder()
    {
        appfolder::setAppPath(dir.path() + QStringLiteral("/"));
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
        QStringList failed;
        ok = basDB::EnsureDefaultDatabases(&failed);
    }
    ~ProgramFolder()
    {
        appfolder::setAppPath({});
        appfolder::setAssetsPath({});
    }
    QString path() const { return dir.path() + QStringLiteral("/"); }
    QTemporaryDir dir;
    bool ok = false;
};
