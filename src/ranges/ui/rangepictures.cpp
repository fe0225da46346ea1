#include "ranges/ui/rangepictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <vector>

namespace ranges::ui {

namespace {

// The slope is drawn from its upper end at the top left to its lower end at the bottom right,
// in a frame of 100 × 60 units scaled to the picture.
const std::vector<QPointF> kGround = {{8, 10}, {30, 20}, {48, 26}, {70, 42}, {92, 50}};

QPixmap blank(const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    return pm;
}

void toUnits(QPainter& p, const QSize& size)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 100.0, size.height() / 60.0);
}

void endMarks(QPainter& p, const QPointF& top, const QPointF& bottom)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(top, 2.2, 2.2);
    p.drawEllipse(bottom, 2.2, 2.2);
}

QPointF along(const QPointF& a, const QPointF& b, double t) { return a + (b - a) * t; }

} // namespace

QPixmap haniPicture(int index, const QSize& size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    toUnits(p, size);
    const bool ground = index >= 3;
    const bool cut = index == 2 || index == 4;
    // The ground line in grey, the range in blue over it.
    p.setPen(QPen(QColor(128, 128, 128), 1.0));
    p.drawPolyline(kGround.data(), static_cast<int>(kGround.size()));
    const QPointF top = kGround.front();
    const QPointF bottom = kGround.back();
    p.setPen(QPen(QColor(0, 0, 255), 2.0));
    if (ground)
        p.drawPolyline(kGround.data(), static_cast<int>(kGround.size()));
    else
        p.drawLine(top, bottom);
    if (cut) {
        // The cut stretches at both ends in red.
        p.setPen(QPen(QColor(255, 0, 0), 3.0));
        if (ground) {
            p.drawLine(top, along(top, kGround[1], 0.7));
            p.drawLine(along(kGround[3], bottom, 0.3), bottom);
        } else {
            p.drawLine(top, along(top, bottom, 0.18));
            p.drawLine(along(top, bottom, 0.82), bottom);
        }
    }
    endMarks(p, top, bottom);
    return pm;
}

QPixmap haitiPicture(int index, const QSize& size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    toUnits(p, size);
    const QPointF top(10, 10);
    const QPointF bottom(90, 50);
    p.setPen(QPen(QColor(128, 128, 128), 1.0));
    p.drawLine(top, bottom);
    endMarks(p, top, bottom);
    // Four rows at equal spacing; the rule decides where the first lies.
    const int rule = std::clamp(index - 1, 0, 4);
    double first = 0.2;
    if (rule == 1 || rule == 3)
        first = 0.1;
    else if (rule == 2 || rule == 4)
        first = 0.9 - 0.6;
    p.setPen(QPen(QColor(200, 0, 0), 2.0));
    for (int i = 0; i < 4; ++i) {
        const QPointF h = along(top, bottom, first + 0.2 * i);
        p.drawLine(h, h + QPointF(-8, 10));
    }
    // The offset of the first row from the end it is counted from.
    p.setPen(QPen(QColor(0, 128, 0), 1.0, Qt::DashLine));
    if (rule == 1 || rule == 3)
        p.drawLine(top + QPointF(0, -5), along(top, bottom, first) + QPointF(0, -5));
    else if (rule == 2 || rule == 4)
        p.drawLine(bottom + QPointF(0, -5), along(top, bottom, first + 0.6) + QPointF(0, -5));
    else {
        p.drawLine(top + QPointF(0, -5), along(top, bottom, first) + QPointF(0, -5));
        p.drawLine(bottom + QPointF(0, -5), along(top, bottom, first + 0.6) + QPointF(0, -5));
    }
    return pm;
}

} // namespace ranges::ui
