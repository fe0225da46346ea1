/*
 * Holds a drawing in memory, builds it up call by call, saves and reopens it, and can log the
 * calls made on it. A Create call starts one pending entity with the current layer and line type,
 * AddPoint() extends it, and EntryShape() moves it into its layer; until then it is in no layer.
 * Reading back goes by SelectLayer(), then GetEntity() with an index. SaveFile() and OpenFile()
 * return 1 or 0 and leave the reason of a failure in fileError_. RecordingCad writes a log line
 * first and then runs the same call of CadDocument.
 */
#include "platform/cadsink.h"

#include "platform/boundedfile.h"
#include "platform/cadfile.h"
#include "platform/dxfwriter.h"
#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>

namespace cad {

// Paper, window and view option are not reset here; cadfile::read() sets all three itself after
// calling this.
void CadDocument::NewDrawing()
{
    for (CadLayer& l : layers_)
        l = CadLayer{};
    colors_.clear();
    pending_.reset();
    currentLayer_ = 0;
    lineType_ = -1;
    scale_ = 100;
    definingLayer_ = -1;
    selectedLayer_ = -1;
}

// A rebuild keeps the layer definitions and empties their content.
void CadDocument::ClearDrawing()
{
    for (CadLayer& l : layers_)
        l.entities.clear();
    // An entity begun before the clearing would otherwise be entered into the emptied drawing by
    // the next EntryShape().
    pending_.reset();
    definingLayer_ = -1;
    selectedLayer_ = -1;
}

// Only the styles go; layers and entities stay. Numbering starts again at kFirstStyle, so a line
// type still held by a layer or entity means whatever style is next added at that place.
void CadDocument::PrepareDrawing()
{
    colors_.clear();
}

// Returns the number by which style() finds the entry again: the first style added gets
// kFirstStyle, the second kFirstStyle + 1. The same name added twice makes two styles.
int32_t CadDocument::AddColor(const QString& name, int16_t a, int16_t b, int32_t color1, int32_t color2)
{
    colors_.push_back(CadColorStyle{name, a, b, color1, color2});
    // Style numbers follow the built-in line types (0 to 9).
    return kFirstStyle - 1 + static_cast<int32_t>(colors_.size());
}

// Null for a built-in line type or a number not yet given out. The pointer leads into the vector,
// so it holds only until styles are next added or cleared.
const CadColorStyle* CadDocument::style(int32_t number) const
{
    // Subtracted in 64 bits, because a number near the lowest int32_t would overflow in 32.
    const int64_t i = static_cast<int64_t>(number) - kFirstStyle;
    return i >= 0 && i < static_cast<int64_t>(colors_.size()) ? &colors_[static_cast<size_t>(i)] : nullptr;
}

void CadDocument::SetPaper(int16_t sheet, int16_t mode, double size, double x, double y)
{
    paper_ = Paper{sheet, mode, size, x, y};
}

void CadDocument::SetWindow(int16_t mode, double a, double b, double c, double d)
{
    window_ = Window{mode, a, b, c, d};
}

void CadDocument::SetScale(int16_t denominator) { scale_ = denominator; }
void CadDocument::SetViewOption(int32_t option) { viewOption_ = option; }

void CadDocument::SetLayerName(int16_t n, const QString& name, const QString& romanName)
{
    layer(n).name = name;
    layer(n).romanName = romanName;
    // From here until the next SetPropLineType() or Create call, a line type is meant for this
    // layer as well. SetLayerColor() in between does not end that state.
    definingLayer_ = clampLayer(n);
}

void CadDocument::SetLayerColor(int16_t n, int16_t color) { layer(n).color = color; }
void CadDocument::SetCurrentLayer(int16_t n) { currentLayer_ = static_cast<int16_t>(clampLayer(n)); }
// Serves two uses. After SetLayerName(3, ...), SetPropLineType(2) gives layer 3 the line type 2
// and makes 2 current for new entities; a following SetPropLineType(5) changes the current one
// alone.
void CadDocument::SetPropLineType(int16_t t)
{
    lineType_ = t;
    if (definingLayer_ >= 0)
        layer(definingLayer_).lineType = t;
    definingLayer_ = -1;
}

// Layer and line type are taken now, so changing them before EntryShape() does not affect this
// entity. A pending entity that was not entered is replaced and lost.
void CadDocument::begin(CadEntity e)
{
    e.layer = currentLayer_;
    e.lineType = lineType_;
    pending_ = std::move(e);
    // Ends a layer definition that set no line type, so that a later SetPropLineType() meant for
    // entities leaves the layer alone.
    definingLayer_ = -1;
}

// Starts without points; the vertices come from AddPoint().
void CadDocument::CreateLine()
{
    CadEntity e;
    e.kind = EntityKind::Polyline;
    begin(std::move(e));
}

void CadDocument::CreateArc(double cx, double cy, double radius, double startAngle, double endAngle)
{
    CadEntity e;
    e.kind = EntityKind::Arc;
    e.cx = cx;
    e.cy = cy;
    e.radius = radius;
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    begin(std::move(e));
}

// The position is kept twice, as the only point and as values[0] and values[1]; width, height,
// oblique and angle follow as values[2] to values[5]. Code that moves a text has to change both.
void CadDocument::CreateText(const QString& text, double x, double y, double width, double height, double oblique,
                             double angle, int16_t align)
{
    CadEntity e;
    e.kind = EntityKind::Text;
    e.text = text;
    e.align = align;
    e.points.push_back(CadPoint{x, y});
    e.values = {x, y, width, height, oblique, angle};
    begin(std::move(e));
}

// Has no coordinates of its own, so its points have to come from AddPoint() before EntryShape().
void CadDocument::CreateLeader(const QString& text, double width, double height, double extra)
{
    CadEntity e;
    e.kind = EntityKind::Leader;
    e.text = text;
    e.values = {width, height, extra};
    begin(std::move(e));
}

// Readers depend on the order in values: coordinates at 0 to 7, settings at 8 to 11, size at 12.
// The coordinates are also stored as four points.
void CadDocument::CreateLinearDim(const std::array<double, 8>& coords, const std::array<int16_t, 3>& flags,
                                  const std::array<double, 4>& settings, double size)
{
    CadEntity e;
    e.kind = EntityKind::LinearDim;
    e.values.assign(coords.begin(), coords.end());
    e.values.insert(e.values.end(), settings.begin(), settings.end());
    e.values.push_back(size);
    e.flags.assign(flags.begin(), flags.end());
    // Takes the coordinates in pairs: i = 0, 2, 4, 6 gives (0,1), (2,3), (4,5), (6,7).
    for (size_t i = 0; i + 1 < coords.size(); i += 2)
        e.points.push_back(CadPoint{coords[i], coords[i + 1]});
    begin(std::move(e));
}

// Laid out like the linear dimension but without settings: coordinates at 0 to 9, size at 10, and
// five points from the same pairs.
void CadDocument::CreateAngleDim(const std::array<double, 10>& coords, const std::array<int16_t, 3>& flags,
                                 const QString& text, double size)
{
    CadEntity e;
    e.kind = EntityKind::AngleDim;
    e.text = text;
    e.values.assign(coords.begin(), coords.end());
    e.values.push_back(size);
    e.flags.assign(flags.begin(), flags.end());
    for (size_t i = 0; i + 1 < coords.size(); i += 2)
        e.points.push_back(CadPoint{coords[i], coords[i + 1]});
    begin(std::move(e));
}

// Without a pending entity the point is dropped silently, as after EntryShape().
void CadDocument::AddPoint(double x, double y)
{
    if (pending_)
        pending_->points.push_back(CadPoint{x, y});
}

void CadDocument::EntryShape()
{
    if (!pending_)
        return;
    CadEntity e = std::move(*pending_);
    // Moving the content out leaves the optional engaged, so without the reset a second
    // EntryShape() would enter a hollow entity.
    pending_.reset();
    layer(e.layer).entities.push_back(std::move(e));
}

// ---- files ----

namespace {

// The extension of a path, lower case, without the dot ("" when it has none).
QString extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the start does not count, so ".dxf" has no extension, while "plan.v2.DXF" gives
    // "dxf".
    return dot <= 0 ? QString() : name.mid(dot + 1).toLower();
}

} // namespace

// An empty result means that the path can be saved. SaveFile() asks this before it builds any
// bytes.
QString CadDocument::SaveRefusal(const QString& path)
{
    const QString ext = extensionOf(path);
    if (ext == QLatin1String("dxf") || ext == DocumentExtension())
        return {};
    // The formats of the export's save dialog by the name it gives them; any other by its
    // extension.
    QString format;
    if (ext.isEmpty())
        format = QStringLiteral("拡張子なし");
    else if (ext == QLatin1String("qzv"))
        format = QStringLiteral("VELDT5");
    else if (ext == QLatin1String("sfc"))
        format = QStringLiteral("SXF");
    else if (ext == QLatin1String("p21"))
        format = QStringLiteral("STEP AP202");
    else
        format = ext.toUpper();
    return FormatRefusal(format);
}

QString CadDocument::FormatRefusal(const QString& formatName)
{
    return QStringLiteral("この形式（%1）への書き出しには対応していません。DXFファイル (*.dxf) を選んでください。")
        .arg(formatName);
}

int16_t CadDocument::SaveFile(const QString& path)
{
    fileError_ = SaveRefusal(path);
    if (!fileError_.isEmpty())
        return 0;
    // Only two extensions get past SaveRefusal(), so whatever is not DXF here is the document
    // format.
    const QByteArray bytes = extensionOf(path) == QLatin1String("dxf") ? dxf::write(*this) : cadfile::write(*this);
    QString reason;
    if (savefile::save(path, bytes, &reason) != savefile::Failure::None) {
        // Both texts go into one arg() call, so a "%2" within the file name is not taken for the
        // place of the reason.
        fileError_ = QStringLiteral("ファイル「%1」を書き込めませんでした。\n%2").arg(QFileInfo(path).fileName(), reason);
        return 0;
    }
    return 1;
}

// The whole drawing is replaced only when the file was read to its end without a fault.
int16_t CadDocument::OpenFile(const QString& path)
{
    fileError_.clear();
    QByteArray bytes;
    switch (boundedfile::read(path, cadfile::kMaxFileBytes, &bytes)) {
    case boundedfile::Read::Ok:
        break;
    case boundedfile::Read::TooLarge:
        fileError_ = boundedfile::tooLargeMessage(path, cadfile::kMaxFileBytes);
        return 0;
    case boundedfile::Read::NotAFile:
        fileError_ = boundedfile::notAFileMessage(path);
        return 0;
    case boundedfile::Read::Missing:
    case boundedfile::Read::Damaged:
        fileError_ = QStringLiteral("ファイル「%1」を開けませんでした。").arg(QFileInfo(path).fileName());
        return 0;
    }
    // Read into a plain CadDocument, so that a failure leaves the present drawing whole and the
    // calls cadfile::read() makes are not logged when this object is a RecordingCad.
    CadDocument loaded;
    QString reason;
    if (!cadfile::read(bytes, loaded, &reason)) {
        fileError_ = QStringLiteral("ファイル「%1」を読み込めませんでした。\n%2").arg(QFileInfo(path).fileName(), reason);
        return 0;
    }
    CadDocument& self = *this;
    // Replaces the whole state, so a pending entity and a layer selection of the old drawing are
    // gone too.
    self = std::move(loaded);
    return 1;
}

// A number out of range gives an empty name and a count of 0. An unnamed layer also gives an empty
// name, but with its real count.
QString CadDocument::GetLayerName(int16_t n, int32_t& entityCount)
{
    if (n < 0 || n >= kLayers) {
        entityCount = 0;
        return {};
    }
    entityCount = static_cast<int32_t>(layers_[static_cast<size_t>(n)].entities.size());
    return layers_[static_cast<size_t>(n)].name;
}

int32_t CadDocument::SelectLayer(int16_t, const QString& layerName)
{
    // Cleared first, so that a failed search does not leave GetEntity() reading the layer selected
    // before.
    selectedLayer_ = -1;
    for (int n = 0; n < kLayers; ++n) {
        // An empty name matches nothing, or it would select the first unnamed layer. Of layers
        // with the same name the lowest number wins.
        if (layers_[static_cast<size_t>(n)].name == layerName && !layerName.isEmpty()) {
            selectedLayer_ = n;
            return static_cast<int32_t>(layers_[static_cast<size_t>(n)].entities.size());
        }
    }
    // 0 is also the result for a layer found empty.
    return 0;
}

// Indexes run from 0 to one below the count SelectLayer() returned. On None, `entity` is left as
// it was; otherwise it receives a copy.
EntityKind CadDocument::GetEntity(int32_t index, CadEntity& entity)
{
    if (selectedLayer_ < 0)
        return EntityKind::None;
    const auto& list = layers_[static_cast<size_t>(selectedLayer_)].entities;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return EntityKind::None;
    entity = list[static_cast<size_t>(index)];
    return entity.kind;
}

void CadDocument::ReleaseLayer() { selectedLayer_ = -1; }

// Copies in rising layer number, and within a layer in the order of entry. The pending entity is
// not among them.
std::vector<CadEntity> CadDocument::allEntities() const
{
    std::vector<CadEntity> all;
    for (const CadLayer& l : layers_)
        all.insert(all.end(), l.entities.begin(), l.entities.end());
    return all;
}

// Puts a finished entity straight into a layer, past the pending one. Its own layer number is
// overwritten, but its line type is kept, unlike in begin().
void CadDocument::addEntity(int16_t layerNo, CadEntity e)
{
    e.layer = static_cast<int16_t>(clampLayer(layerNo));
    layer(e.layer).entities.push_back(std::move(e));
}

// ---- recording ----

namespace {
// Ten significant digits hide rounding noise in the log: 0.1 + 0.2 is written as 0.3.
QString n(double v) { return QString::number(v, 'g', 10); }
// A space goes before each number, so the result can follow a call's name directly: {1, 2.5} gives
// " 1 2.5".
template <size_t N> QString list(const std::array<double, N>& a)
{
    QString s;
    for (double v : a)
        s += QLatin1Char(' ') + n(v);
    return s;
}
template <size_t N> QString list(const std::array<int16_t, N>& a)
{
    QString s;
    for (int16_t v : a)
        s += QLatin1Char(' ') + QString::number(v);
    return s;
}
} // namespace

// The qualified call runs the base version; an unqualified one would call this method again
// without end.
void RecordingCad::NewDrawing() { log(QStringLiteral("NewDrawing")); CadDocument::NewDrawing(); }
void RecordingCad::ClearDrawing() { log(QStringLiteral("ClearDrawing")); CadDocument::ClearDrawing(); }
void RecordingCad::PrepareDrawing() { log(QStringLiteral("PrepareDrawing")); CadDocument::PrepareDrawing(); }
int32_t RecordingCad::AddColor(const QString& name, int16_t a, int16_t b, int32_t c1, int32_t c2)
{
    log(QStringLiteral("AddColor %1 %2 %3 %4 %5").arg(name).arg(a).arg(b).arg(c1).arg(c2));
    // The base's number is handed on, so callers get the same style numbers with or without
    // recording.
    return CadDocument::AddColor(name, a, b, c1, c2);
}
void RecordingCad::SetPaper(int16_t sheet, int16_t mode, double size, double x, double y)
{
    log(QStringLiteral("SetPaper %1 %2 ").arg(sheet).arg(mode) + n(size) + QLatin1Char(' ') + n(x) + QLatin1Char(' ') + n(y));
    CadDocument::SetPaper(sheet, mode, size, x, y);
}
void RecordingCad::SetWindow(int16_t mode, double a, double b, double c, double d)
{
    log(QStringLiteral("SetWindow %1").arg(mode) + list(std::array<double, 4>{a, b, c, d}));
    CadDocument::SetWindow(mode, a, b, c, d);
}
void RecordingCad::SetScale(int16_t d) { log(QStringLiteral("SetScale %1").arg(d)); CadDocument::SetScale(d); }
void RecordingCad::SetViewOption(int32_t o) { log(QStringLiteral("SetViewOption %1").arg(o)); CadDocument::SetViewOption(o); }
void RecordingCad::SetLayerName(int16_t l, const QString& name, const QString& roman)
{
    log(QStringLiteral("SetLayerName %1 %2 %3").arg(l).arg(name, roman));
    CadDocument::SetLayerName(l, name, roman);
}
void RecordingCad::SetLayerColor(int16_t l, int16_t c)
{
    log(QStringLiteral("SetLayerColor %1 %2").arg(l).arg(c));
    CadDocument::SetLayerColor(l, c);
}
void RecordingCad::SetCurrentLayer(int16_t l) { log(QStringLiteral("SetCurrentLayer %1").arg(l)); CadDocument::SetCurrentLayer(l); }
void RecordingCad::SetPropLineType(int16_t t) { log(QStringLiteral("SetPropLineType %1").arg(t)); CadDocument::SetPropLineType(t); }
void RecordingCad::CreateLine() { log(QStringLiteral("CreateLine")); CadDocument::CreateLine(); }
void RecordingCad::CreateArc(double cx, double cy, double r, double a0, double a1)
{
    log(QStringLiteral("CreateArc") + list(std::array<double, 5>{cx, cy, r, a0, a1}));
    CadDocument::CreateArc(cx, cy, r, a0, a1);
}
void RecordingCad::CreateText(const QString& text, double x, double y, double w, double h, double ob, double angle,
                              int16_t align)
{
    log(QStringLiteral("CreateText ") + text + list(std::array<double, 6>{x, y, w, h, ob, angle}) +
        QStringLiteral(" %1").arg(align));
    CadDocument::CreateText(text, x, y, w, h, ob, angle, align);
}
void RecordingCad::CreateLeader(const QString& text, double w, double h, double extra)
{
    log(QStringLiteral("CreateLeader ") + text + list(std::array<double, 3>{w, h, extra}));
    CadDocument::CreateLeader(text, w, h, extra);
}
void RecordingCad::CreateLinearDim(const std::array<double, 8>& coords, const std::array<int16_t, 3>& flags,
                                   const std::array<double, 4>& settings, double size)
{
    log(QStringLiteral("CreateLinearDim") + list(coords) + list(flags) + list(settings) + QLatin1Char(' ') + n(size));
    CadDocument::CreateLinearDim(coords, flags, settings, size);
}
void RecordingCad::CreateAngleDim(const std::array<double, 10>& coords, const std::array<int16_t, 3>& flags,
                                  const QString& text, double size)
{
    // Brackets mark where the text begins and ends between the numbers.
    log(QStringLiteral("CreateAngleDim") + list(coords) + list(flags) + QStringLiteral(" [") + text +
        QStringLiteral("] ") + n(size));
    CadDocument::CreateAngleDim(coords, flags, text, size);
}
void RecordingCad::AddPoint(double x, double y)
{
    log(QStringLiteral("AddPoint ") + n(x) + QLatin1Char(' ') + n(y));
    CadDocument::AddPoint(x, y);
}
void RecordingCad::EntryShape() { log(QStringLiteral("EntryShape")); CadDocument::EntryShape(); }
// Logged only: like Redraw(), it changes nothing in the document.
void RecordingCad::ZoomAll() { log(QStringLiteral("ZoomAll")); }
void RecordingCad::Redraw() { log(QStringLiteral("Redraw")); }
int16_t RecordingCad::SaveFile(const QString& path)
{
    // Logged before the attempt, so a refused or failed save appears in the log as well.
    log(QStringLiteral("SaveFile ") + path);
    return CadDocument::SaveFile(path);
}
int16_t RecordingCad::OpenFile(const QString& path)
{
    log(QStringLiteral("OpenFile ") + path);
    return CadDocument::OpenFile(path);
}

} // namespace cad
