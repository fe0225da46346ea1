#include "conditions/ui/illustrations.h"

#include "platform/angles.h"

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
        const double dir = end == a ? ang : ang + angles::kPi;
        g.drawLine(end, end + QPointF(6 * std::cos(dir + 0.4), 6 * std::sin(dir + 0.4)));
        g.drawLine(end, end + QPointF(6 * std::cos(dir - 0.4), 6 * std::sin(dir - 0.4)));
    }
    g.drawText(QRectF(a.x(), a.y() - 16, b.x() - a.x(), 14), Qt::AlignCenter, label);
}

// Slope line from lower left to upper right, with the ground below it.
void slope(QPainter& g, QSize s)
{
    QPolygonF ground;
    const QLineF face = SlopeFace(s);
    ground << QPointF(0, s.height()) << face.p1() << face.p2() << QPointF(s.width(), face.p2().y())
           << QPointF(s.width(), s.height());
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

constexpr double kDegree = angles::kPi / 180;

// A point of the slope face: 0 its foot, 1 its crest.
QPointF facePoint(QSize s, double t) { return SlopeFace(s).pointAt(t); }

// The direction of an anchor inclined `angleDeg` below the horizontal, into the hill (the
// ground lies to the right of and below the face).
QPointF intoHill(double angleDeg) { return QPointF(std::cos(angleDeg * kDegree), std::sin(angleDeg * kDegree)); }

// The slip surface of the slip figures: from near the foot of the face down under the slope
// and up to the ground behind the crest.
QPainterPath slipSurface(QSize s)
{
    const double w = s.width(), h = s.height();
    QPainterPath path(facePoint(s, 0.04));
    path.quadTo(QPointF(w * 0.72, h * 1.0), QPointF(w * 0.97, h * 0.15));
    return path;
}

// Where a ray from `head` in direction `dir` first meets the path; the head itself when it
// does not.
QPointF firstCrossing(const QPainterPath& path, QPointF head, QPointF dir, double reach)
{
    const QLineF ray(head, head + dir * reach);
    QPointF best = head;
    double bestDistance = -1;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        for (int i = 1; i < poly.size(); ++i) {
            QPointF at;
            if (ray.intersects(QLineF(poly[i - 1], poly[i]), &at) != QLineF::BoundedIntersection)
                continue;
            const double d = QLineF(head, at).length();
            if (d > 1e-6 && (bestDistance < 0 || d < bestDistance)) {
                best = at;
                bestDistance = d;
            }
        }
    }
    return best;
}

constexpr double kSlipAnchorAngle = 20;
constexpr double kAttachAnchorAngle = 25;
constexpr double kAllowanceAnchorAngle = 25;

// The anchorage-ground line of the allowance figures, below the face.
QLineF anchorageLine(QSize s)
{
    const double w = s.width(), h = s.height();
    return QLineF(QPointF(w * 0.15, h), QPointF(w, h * 0.42));
}

// The anchors of the slip figure: three rows, each through the slip surface and on into the
// ground behind it.
std::vector<QLineF> slipAnchors(QSize s)
{
    std::vector<QLineF> out;
    const QPainterPath slip = slipSurface(s);
    const QPointF dir = intoHill(kSlipAnchorAngle);
    for (double t : {0.25, 0.45, 0.65}) {
        const QPointF head = facePoint(s, t);
        const QPointF cross = firstCrossing(slip, head, dir, s.width() * 2.0);
        out.emplace_back(head, cross + dir * (s.width() * 0.15));
    }
    return out;
}

// The allowance figures' anchor: through the anchorage line, the allowance, then the bonded
// length. Also gives the crossing with the line and the start of the bonded length.
QLineF allowanceAnchor(QSize s, bool perpendicular, QPointF* crossing = nullptr, QPointF* bondStart = nullptr)
{
    const double w = s.width();
    const QPointF head = facePoint(s, 0.45);
    const QPointF dir = intoHill(kAllowanceAnchorAngle);
    const QLineF line = anchorageLine(s);
    QPointF cross = head;
    QLineF(head, head + dir * (w * 2.0)).intersects(line, &cross);
    const double allowance = w * 0.1;
    // Measured square to the anchorage line, the same allowance is longer along the anchor.
    double along = allowance;
    if (perpendicular) {
        const double between = std::abs(std::sin((line.angleTo(QLineF(QPointF(), dir))) * kDegree));
        along = allowance / std::max(0.2, between);
    }
    const QPointF bond = cross + dir * along;
    if (crossing)
        *crossing = cross;
    if (bondStart)
        *bondStart = bond;
    return QLineF(head, bond + dir * (w * 0.15));
}

void drawAnchor(QPainter& g, const QLineF& anchor, double width = 2)
{
    g.setPen(QPen(kAnchor, width));
    g.drawLine(anchor);
    g.setPen(kInk);
}

void drawSlipFigure(QPainter& g, QSize s, Figure f)
{
    const double w = s.width(), h = s.height();
    slope(g, s);
    g.setPen(QPen(kMark, 1.5));
    g.drawPath(slipSurface(s));
    g.setPen(kInk);
    if (f == Figure::SlipAngleAverage) {
        const std::vector<QLineF> anchors = slipAnchors(s);
        const QPainterPath slip = slipSurface(s);
        std::vector<QPointF> crossings;
        for (const QLineF& a : anchors) {
            drawAnchor(g, a);
            crossings.push_back(firstCrossing(slip, a.p1(), intoHill(kSlipAnchorAngle), w * 2.0));
        }
        // The drawing average: the line through the crossings of the lowest and the highest
        // anchor, and its angle θ against the horizontal.
        const QPointF low = crossings.front(), high = crossings.back();
        QLineF average(low, high);
        g.setPen(QPen(kMark, 1, Qt::DashLine));
        g.drawLine(QLineF(average.pointAt(-0.25), average.pointAt(1.15)));
        g.drawLine(QLineF(low, low + QPointF(w * 0.2, 0)));
        g.setPen(kInk);
        g.drawText(QRectF(low.x() + w * 0.1, low.y() - 16, 20, 14), Qt::AlignLeft, QStringLiteral("θ"));
    } else {
        g.drawText(QRectF(w * 0.05, h * 0.05, w * 0.5, 16), Qt::AlignLeft, QStringLiteral("ΣT, ΣS"));
        g.setPen(QPen(kAnchor, 3));
        g.drawLine(QPointF(w * 0.5, h * 0.5), QPointF(w * 0.7, h * 0.5));
        g.setPen(kInk);
        g.drawText(QRectF(w * 0.7, h * 0.45, w * 0.3, 16), Qt::AlignLeft, QStringLiteral("Pr"));
    }
}

QLineF attachAnchor(QSize s)
{
    const QPointF head = facePoint(s, 0.45);
    return QLineF(head, head + intoHill(kAttachAnchorAngle) * (s.width() * 0.4));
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
    const QLineF anchor = attachAnchor(s);
    const QPointF head = anchor.p1();
    const QLineF face = SlopeFace(s);
    const QPointF along = (face.p2() - face.p1()) / face.length();
    g.setPen(QPen(kInk, 3));
    g.drawLine(head - along * 20, head + along * 20);
    drawAnchor(g, anchor);
    // The normal of the face, into the ground.
    const QPointF normal(-along.y(), along.x());
    g.setPen(QPen(kMark, 1, Qt::DashLine));
    g.drawLine(head, head + normal * (w * 0.25));
    g.setPen(kMark);
    const QPointF mark = head + (normal + intoHill(kAttachAnchorAngle)) * (w * 0.09);
    g.drawText(QRectF(mark.x(), mark.y() - 8, 40, 16), Qt::AlignLeft, QStringLiteral("δ"));
    (void)h;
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
    const double w = s.width();
    slope(g, s);
    const QLineF line = anchorageLine(s);
    g.setPen(QPen(QColor(120, 80, 40), 2));
    g.drawLine(line);
    QPointF cross, bond;
    const QLineF anchor = allowanceAnchor(s, perpendicular, &cross, &bond);
    drawAnchor(g, anchor);
    // The bonded length beyond the allowance.
    drawAnchor(g, QLineF(bond, anchor.p2()), 5);
    g.setPen(QPen(kMark, 2));
    if (perpendicular) {
        // From the start of the bonded length square to the anchorage line.
        const QPointF along = (line.p2() - line.p1()) / line.length();
        const QPointF toLine(along.y(), -along.x()); // the side of the face
        const QPointF foot = bond + toLine * QPointF::dotProduct(cross - bond, toLine);
        g.drawLine(bond, foot);
    } else {
        g.drawLine(cross, bond);
    }
    g.setPen(kInk);
    g.drawText(QRectF(0, 0, w, 16), Qt::AlignLeft,
               perpendicular ? QStringLiteral("定着地盤線に直行方向") : QStringLiteral("アンカー打設方向"));
}

} // namespace

QLineF SlopeFace(QSize size)
{
    return QLineF(QPointF(0, size.height() * 0.85), QPointF(size.width() * 0.9, size.height() * 0.15));
}

std::vector<QLineF> FigureAnchors(Figure figure, QSize size)
{
    switch (figure) {
    case Figure::SlipAngleAverage: return slipAnchors(size);
    case Figure::AttachAngle: return {attachAnchor(size)};
    case Figure::AllowancePerpendicular: return {allowanceAnchor(size, true)};
    case Figure::AllowanceAlongAnchor: return {allowanceAnchor(size, false)};
    default: return {};
    }
}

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
