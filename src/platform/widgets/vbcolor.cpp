/*
 * Turns stored colour values into QColor and back, and puts colours on widgets through their
 * palettes. toQColor relies on translate, which looks up system colours in the application's
 * palette at the time of the call, so a colour already set on a widget does not follow a later
 * palette change. Failure travels as a value: -1 from translate becomes an invalid QColor, and the
 * two setters ignore that.
 */
#include "platform/widgets/vbcolor.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace vbcolor {

namespace {

// The colour of a system element by its index; false for an index that has none.
bool systemColor(int index, QColor* out)
{
    // Index 1 and index 25 are fixed colours; the others take the palette role nearest to the
    // element, so several indexes share one colour.
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0: *out = pal.color(QPalette::Mid); return true;                 // scroll bar
    case 1: *out = QColor(58, 110, 165); return true;                     // desktop
    case 2: *out = pal.color(QPalette::Active, QPalette::Highlight); return true;   // active caption
    case 3: *out = pal.color(QPalette::Inactive, QPalette::Mid); return true;       // inactive caption
    case 4: *out = pal.color(QPalette::Window); return true;              // menu
    case 5: *out = pal.color(QPalette::Base); return true;                // window background
    case 6: *out = pal.color(QPalette::Shadow); return true;              // window frame
    case 7: *out = pal.color(QPalette::WindowText); return true;          // menu text
    case 8: *out = pal.color(QPalette::Text); return true;                // window text
    case 9: *out = pal.color(QPalette::Active, QPalette::HighlightedText); return true; // caption text
    case 10: case 11: *out = pal.color(QPalette::Window); return true;    // borders
    case 12: *out = pal.color(QPalette::Dark); return true;               // application workspace
    case 13: *out = pal.color(QPalette::Active, QPalette::Highlight); return true;
    case 14: *out = pal.color(QPalette::Active, QPalette::HighlightedText); return true;
    case 15: *out = pal.color(QPalette::Button); return true;             // button face
    case 16: *out = pal.color(QPalette::Dark); return true;               // button shadow
    case 17: *out = pal.color(QPalette::Disabled, QPalette::Text); return true; // grey text
    case 18: *out = pal.color(QPalette::ButtonText); return true;
    case 19: *out = pal.color(QPalette::Inactive, QPalette::WindowText); return true;
    case 20: *out = pal.color(QPalette::Light); return true;              // button highlight
    case 21: *out = pal.color(QPalette::Shadow); return true;             // 3-D dark shadow
    case 22: *out = pal.color(QPalette::Midlight); return true;           // 3-D light
    case 23: *out = pal.color(QPalette::ToolTipText); return true;
    case 24: *out = pal.color(QPalette::ToolTipBase); return true;
    case 25: *out = QColor(0, 0, 0); return true;
    case 26: *out = pal.color(QPalette::Link); return true;               // hot-tracked item
    // lighter(130) raises the brightness by 30%, which sets this colour apart from the caption of
    // index 2.
    case 27: *out = pal.color(QPalette::Active, QPalette::Highlight).lighter(130); return true;
    case 28: *out = pal.color(QPalette::Inactive, QPalette::Mid).lighter(120); return true;
    case 29: *out = pal.color(QPalette::Active, QPalette::Highlight); return true; // menu highlight
    case 30: *out = pal.color(QPalette::Window); return true;             // menu bar
    default: return false;
    }
}

} // namespace

int32_t translate(int32_t color)
{
    // Unsigned, so that the shift brings in zeros: 0x8000000F gives 0x80 as its high byte and not
    // a negative number.
    const uint32_t u = static_cast<uint32_t>(color);
    const uint32_t high = u >> 24;
    if (high == 0x00 || high == 0x02)
        return static_cast<int32_t>(u & 0xFFFFFF);
    if (high == 0x80) {
        // The index must stand alone in the low byte: 0x80000105 fails instead of being read as
        // index 5.
        if ((u & 0x00FFFF00u) != 0)
            return -1;
        QColor c;
        if (!systemColor(static_cast<int>(u & 0xFF), &c))
            return -1;
        return fromQColor(c);
    }
    // -1 cannot be mistaken for a colour, since a successful result lies between 0 and 0xFFFFFF.
    return -1;
}

QColor toQColor(int32_t color)
{
    const int32_t t = translate(color);
    if (t == -1)
        return QColor();
    // Red is the lowest byte: 0xC56A31 gives 0x31, 0x6A, 0xC5, which is RGB(49, 106, 197).
    return QColor(t & 0xFF, (t >> 8) & 0xFF, (t >> 16) & 0xFF);
}

int32_t fromQColor(const QColor& color)
{
    const QColor c = color.toRgb();
    return rgb(c.red(), c.green(), c.blue());
}

void setBackColor(QWidget* widget, const QColor& color)
{
    // An untranslatable colour value arrives here as an invalid QColor and leaves the widget as it
    // was.
    if (!widget || !color.isValid())
        return;
    // Starting from the widget's own palette keeps the other roles, so text and background colours
    // can be set in either order.
    QPalette pal = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Input fields and lists paint with Base, plain widgets with Window; setting both serves
        // either kind.
        pal.setColor(group, QPalette::Base, color);
        pal.setColor(group, QPalette::Window, color);
    }
    widget->setPalette(pal);
}

void setForeColor(QWidget* widget, const QColor& color)
{
    if (!widget || !color.isValid())
        return;
    QPalette pal = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Text is the role of input fields and lists, WindowText that of labels and other plain
        // widgets.
        pal.setColor(group, QPalette::Text, color);
        pal.setColor(group, QPalette::WindowText, color);
    }
    widget->setPalette(pal);
}

} // namespace vbcolor
