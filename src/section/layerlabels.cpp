#include "section/layerlabels.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace section {

namespace {

using sectionview::ViewBox;

// The clear room kept around a name, in text heights.
constexpr double kLabelClearance = 0.15;
// The places tried across a layer's box at most, along each axis.
constexpr int kLabelGridSteps = 48;

bool labelPointInRing(const std::vector<QPointF>& ring, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[j];
        if ((a.y() > y) != (b.y() > y) && x < (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

bool labelSegmentMeetsBox(const ViewBox& box, QPointF a, QPointF b)
{
    double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
    if (std::max(x1, x2) < box.left || std::min(x1, x2) > box.right || std::max(y1, y2) < box.bottom
        || std::min(y1, y2) > box.top)
        return false;
    return sectionview::ClipToBox(box, x1, y1, x2, y2);
}

bool labelBoxesMeet(const ViewBox& a, const ViewBox& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

ViewBox labelGrown(const ViewBox& b, double by) { return {b.left - by, b.right + by, b.bottom - by, b.top + by}; }

// The name's box (with its clear room) lies inside the frame and inside the ring, and no edge
// of the ring or line over the layers meets it.
using LabelLines = std::vector<std::pair<QPointF, QPointF>>;

bool labelFits(const LayerLabelRequest& r, const LayerLabelRoom& room, const LabelLines& lines, QPointF anchor)
{
    const ViewBox box = labelGrown(LayerLabelBox(r.name, room.textSize, anchor), kLabelClearance * room.textSize);
    if (box.left < room.frame.left || box.right > room.frame.right || box.bottom < room.frame.bottom
        || box.top > room.frame.top)
        return false;
    const size_t n = r.outline.size();
    if (n < 3)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (labelSegmentMeetsBox(box, r.outline[i], r.outline[(i + 1) % n]))
            return false;
    for (const auto& [a, b] : lines)
        if (labelSegmentMeetsBox(box, a, b))
            return false;
    // No edge meets the box: it lies wholly inside the ring or wholly outside it.
    return labelPointInRing(r.outline, (box.left + box.right) / 2, (box.bottom + box.top) / 2);
}

} // namespace

ViewBox LayerLabelBox(const QString& name, double textSize, QPointF anchor)
{
    return sectionview::TextExtent(name, textSize, 1, anchor.x(), anchor.y());
}

std::vector<QPointF> LayerOutlinePoints(const QString& drawPoints)
{
    const QStringList words = drawPoints.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<QPointF> ring;
    ring.reserve(static_cast<size_t>(words.size() / 2));
    for (qsizetype i = 0; i + 1 < words.size(); i += 2) {
        bool okX = false, okY = false;
        const double x = words[i].toDouble(&okX);
        const double y = words[i + 1].toDouble(&okY);
        if (!okX || !okY)
            return {};
        ring.emplace_back(x, y);
    }
    return ring;
}

namespace {

// The places of the names not placed yet (`placed` empty) at one text size, clear of the boxes
// already `taken`.
void placeLabelsAtSize(const std::vector<LayerLabelRequest>& requests, const LayerLabelRoom& room,
                       std::vector<std::optional<PlacedLayerLabel>>& placed, std::vector<ViewBox>& taken)
{
    const size_t count = requests.size();
    // Every place of each layer where its name fits, its own layer and lines alone counted.
    std::vector<std::vector<QPointF>> places(count);
    std::vector<bool> stays(count, false);
    std::vector<LabelLines> nearLines(count);
    for (size_t i = 0; i < count; ++i) {
        const LayerLabelRequest& r = requests[i];
        if (placed[i] || r.name.isEmpty() || r.outline.size() < 3)
            continue;
        double left = room.frame.right, right = room.frame.left, bottom = room.frame.top, top = room.frame.bottom;
        for (const QPointF& p : r.outline) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            bottom = std::min(bottom, p.y());
            top = std::max(top, p.y());
        }
        // Only the lines that reach the layer's box can meet a name inside it.
        LabelLines& lines = nearLines[i];
        const ViewBox layerBox{left, right, bottom, top};
        for (const auto& line : room.lines)
            if (labelSegmentMeetsBox(labelGrown(layerBox, 1), line.first, line.second))
                lines.push_back(line);
        stays[i] = r.preferred && labelFits(r, room, lines, *r.preferred);
        left = std::max(left, room.frame.left);
        right = std::min(right, room.frame.right);
        bottom = std::max(bottom, room.frame.bottom);
        top = std::min(top, room.frame.top);
        if (right <= left || top <= bottom)
            continue;
        // Steps of an eighth of the text's height, fewer over a large layer.
        const double fine = room.textSize * sectionview::kTextLineHeight / 8;
        const double stepX = std::max(fine, (right - left) / kLabelGridSteps);
        const double stepY = std::max(fine, (top - bottom) / kLabelGridSteps);
        for (double y = top - stepY / 2; y > bottom; y -= stepY)
            for (double x = left + stepX / 2; x < right; x += stepX)
                if (labelFits(r, room, lines, {x, y}))
                    places[i].emplace_back(x, y);
    }
    // The names that stay where they were first, then the layers with the least room, so that a
    // large layer gives way to a small one.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (stays[a] != stays[b])
            return static_cast<bool>(stays[a]);
        return places[a].size() < places[b].size();
    });
    const double gap = kLabelClearance * room.textSize;
    const auto clearOfTaken = [&](const LayerLabelRequest& r, QPointF at) {
        const ViewBox box = labelGrown(LayerLabelBox(r.name, room.textSize, at), gap);
        return std::none_of(taken.begin(), taken.end(), [&](const ViewBox& t) { return labelBoxesMeet(box, t); });
    };
    for (const size_t i : order) {
        const LayerLabelRequest& r = requests[i];
        if (placed[i])
            continue;
        std::optional<QPointF> at;
        if (stays[i] && clearOfTaken(r, *r.preferred)) {
            at = *r.preferred;
        } else {
            std::vector<QPointF> free;
            for (const QPointF& p : places[i])
                if (clearOfTaken(r, p))
                    free.push_back(p);
            if (!free.empty()) {
                QPointF middle(0, 0);
                for (const QPointF& p : free)
                    middle += p;
                middle /= static_cast<double>(free.size());
                at = *std::min_element(free.begin(), free.end(), [&](const QPointF& a, const QPointF& b) {
                    const QPointF da = a - middle, db = b - middle;
                    return QPointF::dotProduct(da, da) < QPointF::dotProduct(db, db);
                });
            }
        }
        if (at) {
            placed[i] = PlacedLayerLabel{*at, room.textSize};
            taken.push_back(LayerLabelBox(r.name, room.textSize, *at));
        }
    }
}

} // namespace

std::vector<std::optional<PlacedLayerLabel>> PlaceLayerLabels(const std::vector<LayerLabelRequest>& requests,
                                                              const LayerLabelRoom& room)
{
    std::vector<std::optional<PlacedLayerLabel>> placed(requests.size());
    if (!(room.textSize > 0) || room.frame.right <= room.frame.left || room.frame.top <= room.frame.bottom)
        return placed;
    std::vector<ViewBox> taken;
    for (const double size : kLayerLabelSizes) {
        LayerLabelRoom at = room;
        at.textSize = room.textSize * size;
        placeLabelsAtSize(requests, at, placed, taken);
    }
    return placed;
}

} // namespace section
