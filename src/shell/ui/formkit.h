#pragma once
// Placing the controls of the shell's windows as their layouts give them (positions and sizes
// in twips, 15 twips a pixel), the Japanese font of these windows, and the pictures the
// windows draw for themselves (step buttons, the slope picture, the splash).
#include "platform/windowrect.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace shellui {

inline QRect twipsRect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

// "ＭＳ ゴシック" and, where it is missing, the Japanese gothic fonts of the system.
QFont japaneseFont(double pointSize = 9.0);

// Puts the widget at a place given in twips.
void placeTwips(QWidget* w, int left, int top, int width, int height);
// A label sized to its text at a place given in twips.
QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top);

// The pictures: a step button's picture by its kind, the slope picture of the common
// information, and the product picture of the splash and the version window.
enum class StepPicture { AnchorSettings, ReactionSettings, CostSettings, AnchorCalc, ReactionCalc, AutoDesign,
                         RetainingAnchor, Wale, Quantities };
QPixmap stepPicture(StepPicture kind, int size = 44);
QPixmap slopePicture(const QSize& size);
QPixmap productPicture(const QSize& size);

} // namespace shellui
