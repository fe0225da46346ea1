#include "conditions/ui/illustrations.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace condui {

namespace {

const QColor kInk(40, 40, 40);
const QColor kGround(200, 170, 120);
const QColor kConcrete(190, 190, 190);
const QColor kAnchor(0, 0, 200);
const QColor kMark(200, 0, 0);

QPixmap blank(QSize size)
{
    QPixmap p(size);
    p.fill(Qt::white);
    return p;
}

void arrowLine(QPainter& g, QPointF a, QPointF b, const QString& label)
{
    g.drawLine(a, b);
    const double ang = std::atan2(b.y() - a.y(), b.x() - a.x());
    for (QPointF end : {a, b}) {
        const double dir = end == a ? ang : ang + M_PI;
        g.drawLine(end, end + QPointF(6 * std::cos(dir + 0.4), 6 * std::sin(dir + 0.4)));
        g.drawLine(end, end + QPointF(6 * std::cos(dir - 0.4), 6 * std::sin(dir - 0.4)));
    }
    g.drawText(QRectF(a.x(), a.y() - 16, b.x() - a.x(), 14), Qt::AlignCenter, label);
}

// Slope line from lower left to upper right, with the ground below it.
void slope(QPainter& g, QSize s)
{
    QPolygonF ground;
    ground << QPointF(0, s.height()) << QPointF(0, s.height() * 0.85) << QPointF(s.width() * 0.9, s.height() * 0.15)
           << QPointF(s.width(), s.height() * 0.15) << QPointF(s.width(), s.height());
    g.setPen(kInk);
    g.setBrush(kGround);
    g.drawPolygon(ground);
    g.setBrush(Qt::NoBrush);
}

} // namespace

QPixmap KasouhariPicture(int formula, QSize size)
{
    QPixmap p = blank(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const QRectF beam(w * 0.1, h * 0.45, w * 0.8, h * 0.35);
    g.setPen(kInk);
    g.setBrush(kConcrete);
    g.drawRect(beam);
    const bool withPlate = formula < 4;
    const double plateW = withPlate ? w * 0.24 : 0;
    if (withPlate)
        g.fillRect(QRectF(w * 0.5 - plateW / 2, h * 0.4, plateW, h * 0.05), Qt::black);
    // The spread of the load at 45 degrees through d or h, once or twice.
    const bool twice = formula % 2 == 1;
    const bool byHeight = (formula / 2) % 2 == 1;
    const double depth = byHeight ? beam.height() : beam.height() * 0.75;
    const double spread = twice ? depth : depth / 2;
    const double left = w * 0.5 - plateW / 2 - spread, right = w * 0.5 + plateW / 2 + spread;
    g.setPen(QPen(kMark, 1, Qt::DashLine));
    g.drawLine(QPointF(w * 0.5 - plateW / 2, h * 0.45), QPointF(left, h * 0.45 + depth));
    g.drawLine(QPointF(w * 0.5 + plateW / 2, h * 0.45), QPointF(right, h * 0.45 + depth));
    g.setPen(kMark);
    arrowLine(g, QPointF(left, h * 0.92), QPointF(right, h * 0.92), QStringLiteral("b"));
    g.setPen(kInk);
    static const char* const kText[8] = {"b = u + d", "b = u + 2・d", "b = u + h", "b = u + 2・h",
                                         "b = d", "b = 2・d", "b = h", "b = 2・h"};
    g.drawText(QRectF(0, 0, w, h * 0.35), Qt::AlignCenter, QString::fromUtf8(kText[formula & 7]));
    return p;
}

QPixmap WashPicture(QSize size)
{
    QPixmap p(size);
    p.fill(QColor(128, 128, 128));
    return p;
}

QPixmap SemiSquarePicture(int image, QSize size)
{
    QPixmap p = blank(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.translate(size.width() / 2.0, size.height() / 2.0);
    if (image == 2)
        g.rotate(45);
    const double a = size.width() * 0.3;
    QPainterPath path;
    path.addRoundedRect(QRectF(-a, -a, 2 * a, 2 * a), a * 0.45, a * 0.45);
    g.setPen(kInk);
    g.setBrush(kConcrete);
    g.drawPath(path);
    g.setBrush(kAnchor);
    g.drawEllipse(QPointF(0, 0), 4, 4);
    return p;
}

namespace {

void anchorFrom(QPainter& g, QPointF head, double angleDeg, double length)
{
    const double r = angleDeg * M_PI / 180;
    g.setPen(QPen(kAnchor, 2));
    g.drawLine(head, head + QPointF(-length * std::cos(r), length * std::sin(r)));
    g.setPen(kInk);
}

void drawSlipFigure(QPainter& g, QSize s, Figure f)
{
    const double w = s.width(), h = s.height();
    slope(g, s);
    g.setPen(QPen(kMark, 1.5));
    g.drawArc(QRectF(w * 0.05, -h * 0.9, w * 1.3, h * 1.7), 200 * 16, 70 * 16);
    g.setPen(kInk);
    if (f == Figure::SlipAngleAverage) {
        for (int i = 0; i < 3; ++i)
            anchorFrom(g, QPointF(w * (0.3 + 0.2 * i), h * (0.66 - 0.17 * i)), 20, w * 0.35);
        g.setPen(QPen(kMark, 1, Qt::DashLine));
        g.drawLine(QPointF(w * 0.02, h * 0.55), QPointF(w * 0.5, h * 0.2));
        g.setPen(kInk);
        g.drawText(QRectF(0, 0, w, 16), Qt::AlignLeft, QStringLiteral("θ"));
    } else {
        g.drawText(QRectF(w * 0.05, h * 0.05, w * 0.5, 16), Qt::AlignLeft, QStringLiteral("ΣT, ΣS"));
        g.setPen(QPen(kAnchor, 3));
        g.drawLine(QPointF(w * 0.5, h * 0.5), QPointF(w * 0.7, h * 0.5));
        g.setPen(kInk);
        g.drawText(QRectF(w * 0.7, h * 0.45, w * 0.3, 16), Qt::AlignLeft, QStringLiteral("Pr"));
    }
}

void drawBodies(QPainter& g, QSize s, Figure f)
{
    const double w = s.width(), h = s.height();
    if (f == Figure::OverlappingBodies) {
        g.setPen(kInk);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) {
                const QPointF c(w * (0.25 + 0.25 * i), h * (0.3 + 0.4 * j));
                g.setBrush(QColor(190, 190, 190, 160));
                g.drawRect(QRectF(c.x() - w * 0.16, c.y() - h * 0.25, w * 0.32, h * 0.5));
                g.setBrush(kAnchor);
                g.drawEllipse(c, 3, 3);
            }
        g.setBrush(Qt::NoBrush);
        return;
    }
    // Attachment angle: a body on the slope face and the anchor at an angle δ to its normal.
    slope(g, s);
    const QPointF head(w * 0.5, h * 0.5);
    const double face = std::atan2(h * 0.7, w * 0.9);
    g.setPen(QPen(kInk, 3));
    g.drawLine(head - QPointF(20 * std::cos(face), -20 * std::sin(face)),
               head + QPointF(20 * std::cos(face), -20 * std::sin(face)));
    anchorFrom(g, head, 15, w * 0.45);
    g.setPen(QPen(kMark, 1, Qt::DashLine));
    g.drawLine(head, head + QPointF(-w * 0.4 * std::sin(face), w * 0.4 * std::cos(face)));
    g.setPen(kMark);
    g.drawText(QRectF(w * 0.2, h * 0.6, 40, 16), Qt::AlignLeft, QStringLiteral("δ"));
}

void drawRanges(QPainter& g, QSize s)
{
    const double w = s.width(), h = s.height();
    slope(g, s);
    const QPointF a(w * 0.1, h * 0.78), b(w * 0.85, h * 0.2);
    auto at = [&](double t) { return a + (b - a) * t; };
    g.setPen(QPen(kMark, 4));
    g.drawLine(a, at(0.15));
    g.drawLine(at(0.85), b);
    g.setPen(QPen(Qt::darkGreen, 4));
    g.drawLine(at(0.3), at(0.7));
    g.setPen(kInk);
    g.drawText(QRectF(0, 0, w, 16), Qt::AlignLeft, QStringLiteral("除外区間（赤）　制限区間（緑）"));
}

void drawRebar(QPainter& g, QSize s)
{
    const double w = s.width(), h = s.height();
    const QRectF beam(w * 0.3, h * 0.15, w * 0.4, h * 0.6);
    g.setPen(kInk);
    g.setBrush(kConcrete);
    g.drawRect(beam);
    g.setBrush(Qt::black);
    const double cover = beam.width() * 0.15;
    for (double x : {beam.left() + cover, beam.right() - cover})
        for (double y : {beam.top() + cover, beam.bottom() - cover})
            g.drawEllipse(QPointF(x, y), 4, 4);
    g.setBrush(Qt::NoBrush);
    g.setPen(kMark);
    arrowLine(g, QPointF(beam.left() + cover - 4, h * 0.88), QPointF(beam.right() - cover + 4, h * 0.88),
              QStringLiteral("配置長"));
}

void drawAllowance(QPainter& g, QSize s, bool perpendicular)
{
    const double w = s.width(), h = s.height();
    slope(g, s);
    g.setPen(QPen(QColor(120, 80, 40), 2));
    g.drawLine(QPointF(0, h * 0.95), QPointF(w, h * 0.35));
    const QPointF head(w * 0.75, h * 0.25);
    anchorFrom(g, head, 25, w * 0.75);
    const double r = 25 * M_PI / 180;
    const QPointF tip = head + QPointF(-w * 0.75 * std::cos(r), w * 0.75 * std::sin(r));
    g.setPen(kMark);
    if (perpendicular)
        g.drawLine(tip, tip + QPointF(-0.5 * h * 0.3, -h * 0.3 * 0.8));
    else
        g.drawLine(tip, tip + QPointF(w * 0.15 * std::cos(r), -w * 0.15 * std::sin(r)));
    g.drawText(QRectF(0, 0, w, 16), Qt::AlignLeft,
               perpendicular ? QStringLiteral("定着地盤線に直行方向") : QStringLiteral("アンカー打設方向"));
}

} // namespace

QPixmap FigurePicture(Figure figure, QSize size)
{
    QPixmap p = blank(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (figure) {
    case Figure::SlipAngleAverage:
    case Figure::RequiredForce: drawSlipFigure(g, size, figure); break;
    case Figure::OverlappingBodies:
    case Figure::AttachAngle: drawBodies(g, size, figure); break;
    case Figure::ExclusionRestriction: drawRanges(g, size); break;
    case Figure::RebarLength: drawRebar(g, size); break;
    case Figure::AllowancePerpendicular: drawAllowance(g, size, true); break;
    case Figure::AllowanceAlongAnchor: drawAllowance(g, size, false); break;
    }
    return p;
}

} // namespace condui
