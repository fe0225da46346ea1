#pragma once
// What the window benches share: the one application of the bench program and a widget painted
// once as the screen would show it.
#include "../bench_reports/benchapp.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace windowbench {

// The bench program's application, made on first use (offscreen unless another platform is
// asked for) and kept to the end of the process.
inline QApplication& app() { return benchreports::app("bench_windows"); }

// Paints a widget once into a picture of its size, as the screen would show it.
inline void paintOnce(QWidget& w)
{
    QImage target(w.size(), QImage::Format_RGB32);
    QPainter painter(&target);
    w.render(&painter);
}

} // namespace windowbench
