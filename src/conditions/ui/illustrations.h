#pragma once
// Our own simple drawings for the conditions window and its dialogs: the virtual beam width
// formulas, the semi-square product upright and turned, and the figures of the explanation
// dialogs. Each is drawn with QPainter into a pixmap of the given size.
#include <QLineF>
#include <QPixmap>
#include <QSize>

#include <vector>

namespace condui {

// Virtual beam width b of formula 0 to 7 (b = u + d … b = 2・h) over a plate on a beam.
QPixmap KasouhariPicture(int formula, QSize size = QSize(150, 90));
// The grey wash laid over the pictures that are not chosen.
QPixmap WashPicture(QSize size = QSize(150, 90));
// A semi-square product: 1 upright, 2 turned by 45 degrees.
QPixmap SemiSquarePicture(int image, QSize size = QSize(90, 90));

// Figures of the explanation dialogs.
enum class Figure {
    SlipAngleAverage,   // simple and drawing average of the slip-surface angle
    OverlappingBodies,  // bodies larger than the spacing, overlapping
    AttachAngle,        // attachment angle δ between anchor and body
    RequiredForce,      // driving and resisting forces on a slip surface
    ExclusionRestriction, // exclusions and restriction on a slope range
    RebarLength,        // rebar placement length in a beam section
    AllowancePerpendicular, // allowance measured perpendicular to the anchorage line
    AllowanceAlongAnchor,   // allowance measured along the anchor
};
QPixmap FigurePicture(Figure figure, QSize size = QSize(260, 160));

// The slope face of the figures, from its foot (lower left) to its crest (upper right); the
// ground lies below it.
QLineF SlopeFace(QSize size);
// The anchors a figure draws, each from its head on the slope face to its tip in the ground:
// installed into the hill at the inclination below the horizontal. Empty for a figure
// without anchors.
std::vector<QLineF> FigureAnchors(Figure figure, QSize size = QSize(260, 160));

} // namespace condui
