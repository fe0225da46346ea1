#pragma once
// Where the section view names its layers: each name inside its own layer's ground as the view
// shows it, over no other name and crossed by no line drawn over the layers (the slip surface,
// the anchorage ground), all in the view's logical units (Y upwards).
#include "section/sectionview.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace section {

// One layer's name to place: its outline ring as the picture fills it (view units; a lens's
// ring joined to it by a cut counts as a hole) and the point it was named at so far (the
// layer's inner point), which it keeps where the name fits there.
struct LayerLabelRequest {
    QString name;
    std::vector<QPointF> outline;
    std::optional<QPointF> preferred;
};

// What the names must keep clear of: the frame of the view (every name stands inside it), the
// height of the text (the surface's text size) and the lines drawn over the layers, as segments.
struct LayerLabelRoom {
    sectionview::ViewBox frame;
    double textSize = 0;
    std::vector<std::pair<QPointF, QPointF>> lines;
};

// Where a name goes and the height of its text.
struct PlacedLayerLabel {
    QPointF at;
    double textSize = 0;
};
// The text sizes a name is tried at, in the room's text size: a name that fits nowhere at the
// full size is tried smaller once.
constexpr double kLayerLabelSizes[] = {1.0, 0.75};

// The anchor of each name (alignment 1: centred, hanging below the anchor) and its text size,
// in the order of the requests; none for a name that fits nowhere in its layer as the view
// shows it (a sliver too thin for it, a layer outside the view), which is then not drawn. A name
// is placed at its preferred point where it fits there whole; else at the place of its layer
// where it fits nearest the middle of all such places, the layers with the least room placed
// first; the names that fit nowhere at the full size are then tried at the smaller one.
std::vector<std::optional<PlacedLayerLabel>> PlaceLayerLabels(const std::vector<LayerLabelRequest>& requests,
                                                              const LayerLabelRoom& room);

// The box a placed name takes (sectionview::TextExtent of alignment 1).
sectionview::ViewBox LayerLabelBox(const QString& name, double textSize, QPointF anchor);

// The outline ring of a layer from its outline text (view coordinates, "x y x y … ").
std::vector<QPointF> LayerOutlinePoints(const QString& drawPoints);

} // namespace section
