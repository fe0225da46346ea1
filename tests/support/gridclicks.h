#pragma once
// Clicks on the program's grids as the mouse gives them, for the walks through the real windows.
#include "platform/widgets/spreadgrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>

namespace gridclicks {

// The mouse pressed on the tick box (the first column) of displayed row `row` (1-based):
// the grid ticks or unticks it on the press.
inline void PressTickBox(SpreadGrid& g, int row)
{
    const QPoint p = g.visualRect(g.model()->index(row - 1, 0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
}

} // namespace gridclicks
