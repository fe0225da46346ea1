// The logic of the CAD import dialog.
#include "bridge/cad_import.h"

#include <algorithm>
#include <cmath>

namespace trelcad {

namespace {

// Kinds of the model's shapes that the import adds.
constexpr int kKindTerrain = 0;
constexpr int kKindStratum = 1;
constexpr int kKindWater = 2;

// Looks at the two end points only, not at vertices between them. The piece must have at least one
// point.
double minEndX(const Piece& p) { return std::min(p.xs.front(), p.xs.back()); }

} // namespace

// Reduces an entity to the points that measuring and the slip face work with: a polyline keeps all
// its vertices, an arc becomes its start, middle and end.
Piece makePiece(const CadEntity& entity)
{
    Piece p;
    if (entity.kind == EntityKind::Polyline) {
        p.xs = entity.xs;
        p.ys = entity.ys;
        return p;
    }
    const double a = entity.startAngle;
    // An arc that crosses angle zero gets a turn added to its end, or its middle would fall on the
    // opposite side. From 350 to 10 degrees, b becomes 370 and the middle 360; without the turn it
    // would be 180.
    double b = entity.endAngle;
    if (b < a)
        b += 6.2831853;
    for (const double t : {a, (a + b) / 2, b}) {
        p.xs.push_back(entity.cx + entity.radius * std::cos(t));
        p.ys.push_back(entity.cy + entity.radius * std::sin(t));
    }
    p.fromArc = true;
    return p;
}

// Chains the layer's entities into one slip face: turns each piece to run left to right, sorts the
// pieces by their left end, then joins them, merging points that coincide. The result is in
// drawing coordinates; a null layer gives an empty face.
SlideShape assembleSlide(const CadLayer* layer)
{
    SlideShape face;
    if (!layer)
        return face;
    std::vector<Piece> pieces;
    for (const CadEntity& e : layer->entities) {
        Piece p = makePiece(e);
        // Pieces without points are dropped here because the steps below read front() and back().
        if (!p.xs.empty())
            pieces.push_back(std::move(p));
    }
    for (Piece& p : pieces) {
        if (p.xs.back() < p.xs.front()) {
            // An arc's middle point stays in the middle when its three points are reversed, so
            // fromArc still holds.
            std::reverse(p.xs.begin(), p.xs.end());
            std::reverse(p.ys.begin(), p.ys.end());
        }
    }
    // Sorts by exchange. The pieces already run left to right, so the left end is also where each
    // one starts.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            if (minEndX(pieces[i]) > minEndX(pieces[j]))
                std::swap(pieces[i], pieces[j]);
        }
    }
    bool first = true;
    double prevX = 0, prevY = 0;
    for (const Piece& p : pieces) {
        for (size_t k = 0; k < p.xs.size(); ++k) {
            const double x = p.xs[k], y = p.ys[k];
            // A point within 0.001 of the previous one in both directions is merged into it. After
            // a piece ending at (10, 5), a piece starting at (10.0004, 5) adds no second point.
            // The tolerance is in drawing units, before the scale is applied.
            if (first || std::abs(x - prevX) > 0.001 || std::abs(y - prevY) > 0.001) {
                face.xs.push_back(x);
                face.ys.push_back(y);
                face.styles.push_back(0);
            }
            first = false;
            prevX = x;
            prevY = y;
            // Set even when the point was merged, so the joint takes the style of the piece that
            // starts there: a line's last point becomes an arc start (1) when an arc follows. The
            // arc's other two points get 0.
            face.styles.back() = (k == 0 && p.fromArc) ? 1 : 0;
        }
    }
    return face;
}

std::vector<PreviewLine> slidePreviewLines(const std::vector<SlideDrawPoint>& points)
{
    constexpr double kTurn = 6.283185307179586;
    std::vector<PreviewLine> out;
    // True while lastX and lastY hold a point that the next line may start from.
    bool penDown = false;
    double lastX = 0, lastY = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const SlideDrawPoint& s = points[i];
        // A point that is not finite breaks the line; drawing resumes at the next finite point
        // without bridging the gap.
        if (!std::isfinite(s.x) || !std::isfinite(s.y)) {
            penDown = false;
            continue;
        }
        if (!s.hasArc) {
            if (penDown)
                out.push_back({lastX, lastY, s.x, s.y});
            lastX = s.x;
            lastY = s.y;
            penDown = true;
            continue;
        }
        if (i > 0 && penDown)
            out.push_back({lastX, lastY, s.x, s.y});
        // A negative sweep means the arc passes angle zero, so one turn is added to keep it
        // running counterclockwise.
        double sweep = s.endAngle - s.startAngle;
        if (sweep < 0)
            sweep += kTurn;
        double fromX = s.cx + s.radius * std::cos(s.startAngle);
        double fromY = s.cy + s.radius * std::sin(s.startAngle);
        // Draws the arc as five chords of equal angle; a sweep of 1.5 radians is stepped by 0.3.
        for (int k = 1; k <= 5; ++k) {
            const double a = s.startAngle + 0.2 * k * sweep;
            const double toX = s.cx + s.radius * std::cos(a), toY = s.cy + s.radius * std::sin(a);
            out.push_back({fromX, fromY, toX, toY});
            fromX = toX;
            fromY = toY;
        }
        // No line leads from the arc to the next plain point, which only sets a new start.
        penDown = false;
    }
    return out;
}

CadImportLogic::CadImportLogic(CadDialogSettings settings) : settings_(std::move(settings)) {}

// Builds pairs of label and pattern, each closed by "|", with one more "|" ending the list.
// initialFilterIndex() counts on this order.
QString CadImportLogic::fileFilter() const
{
    QString f = QStringLiteral("VELDT5 ﾌｧｲﾙ(*.qzv)|*.qzv|");
    if (settings_.offerDwg)
        f += QStringLiteral("DWG ﾌｧｲﾙ(*.dwg)|*.dwg|");
    f += QStringLiteral("DXF ﾌｧｲﾙ(*.dxf)|*.dxf|");
    if (settings_.offerSxfStep)
        f += QStringLiteral("SXF ﾌｧｲﾙ (*.sfc)|*.sfc|STEP AP202 ﾌｧｲﾙ (*.p21)|*.p21|");
    f += QStringLiteral("全てのﾌｧｲﾙ(*.*)|*.*||");
    return f;
}

QString CadImportLogic::defaultExtension() const
{
    return settings_.defaultExt.isEmpty() ? QStringLiteral("qzv") : settings_.defaultExt;
}

QString CadImportLogic::initialFileName() const
{
    return QStringLiteral("*.") + defaultExtension();
}

int CadImportLogic::initialFilterIndex() const
{
    return settings_.offerDwg ? 2 : 1; // after the qzv entry and, when offered, the DWG entry
}

// Compares the last three characters without regard to case or a dot: "plan.DXF" gives 0,
// "plan.p21" gives 1.
int CadImportLogic::windowModeFor(const QString& path)
{
    const QString tail = path.right(3).toLower();
    return (tail == QLatin1String("dxf") || tail == QLatin1String("dwg")) ? 0 : 1;
}

// Nothing of the old drawing is touched until the new one has been read, so a failure leaves
// drawing, lists and selection as they were.
bool CadImportLogic::openFile(const QString& path, QString* message)
{
    CadReadResult r = readCadFile(path);
    if (!r.ok) {
        if (message)
            *message = r.message;
        return false;
    }
    drawing_ = std::move(r.drawing);
    hasDrawing_ = true;
    items_ = QStringList{unsetLayerItem()};
    for (const CadLayer& l : drawing_.layers()) {
        // Layers without entities are kept in the drawing but not offered in the lists.
        if (!l.entities.empty())
            items_ << l.name;
    }
    // The old indices and extents belong to the previous drawing's layers. Index 0 is the unset
    // item in every list.
    selected_.fill(0);
    extents_ = Extents{};
    return true;
}

void CadImportLogic::selectLayer(LayerRole role, int index)
{
    if (index >= 0 && index < items_.size())
        selected_[static_cast<int>(role)] = index;
}

QString CadImportLogic::selectedLayerName(LayerRole role) const
{
    return items_.value(selected_[static_cast<int>(role)], unsetLayerItem());
}

const CadLayer* CadImportLogic::chosenLayer(LayerRole role) const
{
    // Tests the index and not the name, so a layer that happens to be named like the unset item
    // can still be chosen.
    if (!hasDrawing_ || selected_[static_cast<int>(role)] == 0)
        return nullptr;
    return drawing_.layer(selectedLayerName(role));
}

// Writes value only on success. The X0 and Y0 setters rely on this when they pass their members
// directly: a refused text keeps the old number.
bool CadImportLogic::readNumber(const QString& text, double& value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool CadImportLogic::setScaleText(const QString& text)
{
    double v = 0;
    if (!readNumber(text, v) || v < kMinScale || v > kMaxScale)
        return false;
    scale_ = v;
    return true;
}

bool CadImportLogic::setX0Text(const QString& text) { return readNumber(text, x0_); }
bool CadImportLogic::setY0Text(const QString& text) { return readNumber(text, y0_); }

bool CadImportLogic::setYbText(const QString& text, bool* changed)
{
    double v = 0;
    if (!readNumber(text, v))
        return false;
    // Written only when the text was a number, and compared exactly with the bottom held so far.
    if (changed)
        *changed = v != yb_;
    yb_ = v;
    return true;
}

// These two use the extents stored by the last measureExtents(); convert() passes freshly computed
// ones to the overloads below.
double CadImportLogic::correctX(double x) const { return correctX(x, extents_); }
double CadImportLogic::correctY(double y) const { return correctY(y, extents_); }

double CadImportLogic::correctX(double x, const Extents& ext) const
{
    // With the minimum specified, the drawing's left edge lands on x0_: for xmin 100, scale 0.001
    // and x0_ 5, an x of 2100 gives 2000 * 0.001 + 5 = 7. Without it, the same x is only scaled,
    // to 2.1.
    return specifyMinimum_ ? (x - ext.xmin) * scale_ + x0_ : x * scale_;
}

double CadImportLogic::correctY(double y, const Extents& ext) const
{
    return specifyMinimum_ ? (y - ext.ymin) * scale_ + y0_ : y * scale_;
}

size_t CadImportLogic::entitiesUsed(LayerRole role, const CadLayer& layer) const
{
    // Terrain and water are one line each, so just the first entity of their layer counts; the
    // other roles use them all.
    const bool firstOnly = role == LayerRole::Terrain || role == LayerRole::Water;
    return firstOnly ? std::min<size_t>(1, layer.entities.size()) : layer.entities.size();
}

bool CadImportLogic::measureExtents()
{
    extents_ = computeExtents();
    return extents_.found();
}

// The first role in order that yields extents decides them alone; the roles after it are not
// looked at.
Extents CadImportLogic::computeExtents() const
{
    Extents ext;
    for (int r = 0; r < kRoleCount; ++r) {
        const auto role = static_cast<LayerRole>(r);
        const CadLayer* layer = chosenLayer(role);
        if (!layer)
            continue;
        for (size_t i = 0; i < entitiesUsed(role, *layer); ++i) {
            const Piece p = makePiece(layer->entities[i]);
            // A piece of fewer than two points ends this role's measuring, and what was gathered
            // before it stays.
            if (p.xs.size() < 2)
                break;
            // For x only the two ends of the piece count, for y every point does.
            ext.xmin = std::min({ext.xmin, p.xs.front(), p.xs.back()});
            ext.xmax = std::max({ext.xmax, p.xs.front(), p.xs.back()});
            for (const double y : p.ys) {
                ext.ymin = std::min(ext.ymin, y);
                ext.ymax = std::max(ext.ymax, y);
            }
        }
        if (ext.found())
            break;
    }
    return ext;
}

// Unlike computeExtents(), takes the heights of all chosen roles together. The correction uses the
// stored extents, so measureExtents() has to run first when the minimum is specified.
bool CadImportLogic::runAutoBottom()
{
    double low = 0, high = 0;
    bool any = false;
    for (int r = 0; r < kRoleCount; ++r) {
        const auto role = static_cast<LayerRole>(r);
        const CadLayer* layer = chosenLayer(role);
        if (!layer)
            continue;
        for (size_t i = 0; i < entitiesUsed(role, *layer); ++i) {
            const Piece p = makePiece(layer->entities[i]);
            if (p.xs.size() < 2)
                break;
            for (const double y : p.ys) {
                low = any ? std::min(low, y) : y;
                high = any ? std::max(high, y) : y;
                any = true;
            }
        }
    }
    if (!any)
        return false;
    // Puts the bottom half the drawing's height below its lowest point, then cuts the fraction
    // toward zero. Uncorrected heights from 12 to 31 give 12 - 9.5 = 2.5 and so 2; a result of
    // -2.5 would become -2.
    yb_ = std::trunc(correctY(low - 0.5 * (high - low)));
    return true;
}

std::vector<Piece> CadImportLogic::layerPieces(LayerRole role) const
{
    std::vector<Piece> out;
    const CadLayer* layer = chosenLayer(role);
    // The slip face is not a list of separate pieces; previewSlide() assembles it instead.
    if (!layer || role == LayerRole::Slide)
        return out;
    for (size_t i = 0; i < entitiesUsed(role, *layer); ++i) {
        Piece p = makePiece(layer->entities[i]);
        if (p.xs.size() > 1)
            out.push_back(std::move(p));
    }
    return out;
}

// Hands over the face in drawing coordinates, whereas convert() corrects it first.
void CadImportLogic::previewSlide(CadModelSink& sink) const
{
    const SlideShape face = assembleSlide(chosenLayer(LayerRole::Slide));
    if (face.empty())
        sink.clearCurrentSlide();
    else
        sink.setCurrentSlide(face);
}

// Works in two stages: everything is corrected and checked in local copies, and only then is the
// sink changed. Every false return comes before the first change. An empty message with false
// means there was nothing to convert.
bool CadImportLogic::convert(CadModelSink& sink, QString* message) const
{
    if (message)
        message->clear();
    if (!hasDrawing_)
        return false;
    bool anyEntity = false;
    for (int r = 0; r < kRoleCount; ++r) {
        const CadLayer* layer = chosenLayer(static_cast<LayerRole>(r));
        anyEntity = anyEntity || (layer && !layer->entities.empty());
    }
    if (!anyEntity)
        return false;

    // The extents of the correction, as the last preview measured them.
    const Extents ext = computeExtents();

    // Every shape in corrected coordinates first: a coordinate that no section can have
    // (beyond ±1E+9 m, or overflowing with the scale) refuses the whole drawing, and the
    // model stays as it was.
    struct Line {
        int kind;
        std::vector<double> xs, ys;
    };
    std::vector<Line> shapes;
    bool valid = true;
    auto check = [&valid](double v) {
        // One bad value makes the whole result invalid. NaN fails both comparisons and so is
        // refused as well.
        valid = valid && v >= -kMaxCoordinate && v <= kMaxCoordinate;
        return v;
    };
    const std::array<std::pair<LayerRole, int>, 3> lines{
        {{LayerRole::Terrain, kKindTerrain}, {LayerRole::Strata, kKindStratum}, {LayerRole::Water, kKindWater}}};
    for (const auto& [role, kind] : lines) {
        const CadLayer* layer = chosenLayer(role);
        if (!layer)
            continue;
        for (size_t i = 0; i < entitiesUsed(role, *layer); ++i) {
            // Takes the entity's own points and not makePiece, so an arc reaches the model as its
            // fine chords and not as three points.
            Line l{kind, layer->entities[i].xs, layer->entities[i].ys};
            for (size_t k = 0; k < l.xs.size(); ++k) {
                l.xs[k] = check(correctX(l.xs[k], ext));
                l.ys[k] = check(correctY(l.ys[k], ext));
            }
            shapes.push_back(std::move(l));
        }
    }
    // The pieces are joined before the correction, so the scale does not affect which points
    // merge.
    SlideShape face = assembleSlide(chosenLayer(LayerRole::Slide));
    for (size_t k = 0; k < face.xs.size(); ++k) {
        face.xs[k] = check(correctX(face.xs[k], ext));
        face.ys[k] = check(correctY(face.ys[k], ext));
    }
    if (!valid) {
        if (message)
            *message = QStringLiteral("補正後の座標が範囲（±1E+9 m）を超えています。倍率と座標の指定を確かめてください。");
        return false;
    }

    // From here on the old model is gone, so anything that can refuse the drawing belongs above
    // this line.
    sink.resetModel();
    for (const Line& l : shapes)
        sink.addShape(l.kind, static_cast<int>(l.xs.size()), l.xs.data(), l.ys.data());
    // A drawing without a slip face is still a success; the current slide is cleared so that none
    // from the preview or the old model remains.
    if (face.empty()) {
        sink.clearCurrentSlide();
        return true;
    }
    sink.addSlideFace(face);
    sink.setCurrentSlide(face);
    return true;
}

} // namespace trelcad
