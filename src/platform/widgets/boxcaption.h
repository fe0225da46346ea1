#pragma once
// The caption that names a number box in its messages (NumberBox::boxName) when the box has no
// accessible name: the label, check or option button its layout places just before it.
#include <QString>

class NumberBox;
class QWidget;

namespace boxcaption {

// The widget a layout places just before `w` on its row: its form label, the nearest widget to
// its left in a grid, the widget before it in a row; nullptr when there is none.
const QWidget* widgetBefore(const QWidget* w);
// The caption a widget shows: a label's text or a check or option button's; empty for any other.
QString captionOf(const QWidget* w);
// The widget whose caption names `box` when it has no accessible name: widgetBefore(box) when
// that shows a caption; nullptr otherwise.
const QWidget* captionWidget(const NumberBox& box);

} // namespace boxcaption
