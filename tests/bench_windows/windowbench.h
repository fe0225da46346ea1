#pragma once
// What the window benches share: the one application of the bench program and a widget painted
// once as the screen would show it.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace windowbench {

// The bench program's application, made on first use on the offscreen platform unless another
// platform is asked for, and kept to the end of the process.
inline QApplication& app()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "bench_windows";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Paints a widget once into a picture of its size, as the screen would show it.
inline void paintOnce(QWidget& w)
{
    QImage target(w.size(), QImage::Format_RGB32);
    QPainter painter(&target);
    w.render(&painter);
}

} // namespace windowbench
