// The explanation pictures of the slip-surface angle, the attachment angle and the insertion
// allowance draw the anchors as they are installed: from the head on the slope face downward
// into the hill, at their inclination below the horizontal.
#include "conditions/ui/illustrations.h"

#include <gtest/gtest.h>

#include <QImage>

using condui::Figure;

namespace {

// Positive on the side of the face where the ground lies (below it in the picture).
double groundSide(const QLineF& face, QPointF p)
{
    const QPointF d = face.p2() - face.p1();
    const QPointF v = p - face.p1();
    return d.x() * v.y() - d.y() * v.x();
}

double distanceToLine(const QLineF& line, QPointF p)
{
    return std::abs(groundSide(line, p)) / line.length();
}

} // namespace

TEST(Illustrations, AnchorsGoFromTheFaceDownIntoTheHill)
{
    for (const QSize size : {QSize(260, 160), QSize(400, 240)}) {
        const QLineF face = condui::SlopeFace(size);
        // The ground of the pictures lies below the face: the lower right corner is in it.
        ASSERT_GT(groundSide(face, QPointF(size.width(), size.height())), 0);
        for (Figure f : {Figure::SlipAngleAverage, Figure::AttachAngle, Figure::AllowancePerpendicular,
                         Figure::AllowanceAlongAnchor}) {
            const std::vector<QLineF> anchors = condui::FigureAnchors(f, size);
            ASSERT_FALSE(anchors.empty()) << static_cast<int>(f);
            const QImage picture = condui::FigurePicture(f, size).toImage();
            for (const QLineF& a : anchors) {
                const QPointF head = a.p1(), tip = a.p2();
                EXPECT_LT(distanceToLine(face, head), 1.0) << "head on the face, figure " << static_cast<int>(f);
                EXPECT_GT(tip.y(), head.y() + 5) << "the tip lies lower than the head, figure " << static_cast<int>(f);
                EXPECT_GT(tip.x(), head.x()) << "into the hill, figure " << static_cast<int>(f);
                EXPECT_GT(groundSide(face, tip), 0) << "the tip in the ground, figure " << static_cast<int>(f);
                // Below the horizontal by the usual inclinations of an anchor (10 to 45 degrees).
                const double below = 360 - a.angle(); // angle() turns anticlockwise, Y grows downwards
                EXPECT_GE(below, 10) << static_cast<int>(f);
                EXPECT_LE(below, 45) << static_cast<int>(f);
                EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(tip)) << static_cast<int>(f);
                // What the picture draws there is the anchor.
                const QColor drawn = picture.pixelColor(a.pointAt(0.3).toPoint());
                EXPECT_GT(drawn.blue(), 120) << static_cast<int>(f);
                EXPECT_LT(drawn.red(), 120) << static_cast<int>(f);
            }
        }
    }
}
