#include "shell/ui/formkit.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace shellui {

QFont japaneseFont(double pointSize)
{
    QFont f;
    f.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAexGothic"),
                   QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                   QStringLiteral("Noto Sans Mono CJK JP")});
    f.setPointSizeF(pointSize);
    return f;
}

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsRect(left, top, width, height));
}

QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(px(left), px(top));
    label->adjustSize();
    return label;
}

namespace {

// The slope of the pictures: ground line, a slope, the anchors through it.
void drawSlope(QPainter& p, const QRectF& r, const QColor& ground, int anchors)
{
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + r.height() * 0.25);
    path.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.25);
    path.lineTo(r.right(), r.bottom() - r.height() * 0.1);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    p.fillPath(path, ground);
    p.setPen(QPen(ground.darker(160), 1.5));
    p.drawPath(path);
    QPen anchor(QColor(40, 40, 140), 2.0);
    anchor.setCapStyle(Qt::RoundCap);
    p.setPen(anchor);
    for (int i = 0; i < anchors; ++i) {
        const double t = (i + 1.0) / (anchors + 1.0);
        const QPointF head(r.left() + r.width() * (0.35 + 0.65 * t),
                           r.top() + r.height() * (0.25 + 0.65 * t));
        p.drawLine(head, head + QPointF(-r.width() * 0.35, r.height() * 0.12));
        p.fillRect(QRectF(head - QPointF(2.5, 2.5), QSizeF(5, 5)), QColor(200, 60, 40));
    }
}

} // namespace

QPixmap stepPicture(StepPicture kind, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, size - 4, size - 4);
    QColor base;
    switch (kind) {
    case StepPicture::AnchorSettings:
    case StepPicture::ReactionSettings:
    case StepPicture::CostSettings: base = QColor(232, 240, 250); break;
    case StepPicture::RetainingAnchor:
    case StepPicture::Wale: base = QColor(240, 236, 226); break;
    case StepPicture::Quantities: base = QColor(236, 246, 232); break;
    default: base = QColor(250, 242, 226); break;
    }
    p.setPen(QPen(base.darker(150), 1));
    p.setBrush(base);
    p.drawRoundedRect(r, 5, 5);
    const QRectF inner = r.adjusted(5, 5, -5, -5);
    switch (kind) {
    case StepPicture::AnchorSettings:
    case StepPicture::AnchorCalc:
        drawSlope(p, inner, QColor(196, 170, 120), 2);
        break;
    case StepPicture::ReactionSettings:
    case StepPicture::ReactionCalc: {
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.setBrush(QColor(200, 200, 200));
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                p.drawRect(QRectF(inner.left() + i * inner.width() / 2 + 2, inner.top() + j * inner.height() / 2 + 2,
                                  inner.width() / 2 - 4, inner.height() / 2 - 4));
        break;
    }
    case StepPicture::CostSettings: {
        p.setPen(QPen(QColor(60, 110, 60), 2));
        p.setFont(japaneseFont(size / 3.0));
        p.drawText(inner, Qt::AlignCenter, QStringLiteral("￥"));
        break;
    }
    case StepPicture::AutoDesign:
        drawSlope(p, inner, QColor(170, 200, 140), 4);
        break;
    case StepPicture::RetainingAnchor:
    case StepPicture::Wale: {
        p.setPen(QPen(QColor(80, 80, 80), 3));
        p.drawLine(QPointF(inner.center().x(), inner.top()), QPointF(inner.center().x(), inner.bottom()));
        p.setPen(QPen(QColor(40, 40, 140), 2));
        const int rows = kind == StepPicture::Wale ? 1 : 2;
        for (int i = 0; i < rows; ++i) {
            const double y = inner.top() + inner.height() * (i + 1) / (rows + 1);
            p.drawLine(QPointF(inner.center().x(), y), QPointF(inner.right(), y + inner.height() * 0.15));
            if (kind == StepPicture::Wale)
                p.fillRect(QRectF(inner.center().x() - 6, y - 3, 12, 6), QColor(120, 120, 160));
        }
        break;
    }
    case StepPicture::Quantities: {
        p.setPen(QPen(QColor(70, 70, 70), 1));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(inner.left(), inner.top() + i * inner.height() / 3),
                       QPointF(inner.right(), inner.top() + i * inner.height() / 3));
        p.drawLine(QPointF(inner.left() + inner.width() / 3, inner.top()),
                   QPointF(inner.left() + inner.width() / 3, inner.bottom()));
        break;
    }
    }
    return pm;
}

QPixmap slopePicture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(214, 232, 248));
    sky.setColorAt(1, QColor(250, 252, 255));
    p.fillRect(pm.rect(), sky);
    drawSlope(p, QRectF(4, 8, size.width() - 8, size.height() - 12), QColor(196, 170, 120), 3);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return pm;
}

QPixmap productPicture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, size.width(), size.height());
    back.setColorAt(0, QColor(24, 58, 110));
    back.setColorAt(1, QColor(70, 120, 180));
    p.fillRect(pm.rect(), back);
    const QRectF slope(size.width() * 0.45, size.height() * 0.35, size.width() * 0.5, size.height() * 0.55);
    drawSlope(p, slope, QColor(196, 170, 120), 4);
    p.setPen(Qt::white);
    QFont title = japaneseFont(size.height() / 12.0);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(size.width() * 0.06, size.height() * 0.1, size.width() * 0.9, size.height() * 0.2),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TELVOR"));
    p.setFont(japaneseFont(size.height() / 32.0));
    p.drawText(QRectF(size.width() * 0.06, size.height() * 0.3, size.width() * 0.5, size.height() * 0.1),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("グラウンドアンカー設計"));
    return pm;
}

} // namespace shellui
