#include "engines/reaction/ui/screenplace.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Pavek16::ui {

void placeOnOwner(QWidget& dialog, int32_t left, int32_t top, int32_t height, int32_t width)
{
    dialog.adjustSize();
    const QSize size = dialog.size();
    QRect owner;
    if (width > 0 && height > 0) {
        owner = QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
    } else if (QWidget* parent = dialog.parentWidget()) {
        owner = QRect(parent->window()->mapToGlobal(QPoint(0, 0)), parent->window()->size());
    } else {
        return;
    }
    QPoint topLeft(owner.center().x() - size.width() / 2, owner.center().y() - size.height() / 2);
    QScreen* screen = QGuiApplication::screenAt(owner.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    dialog.move(topLeft);
}

} // namespace Pavek16::ui
