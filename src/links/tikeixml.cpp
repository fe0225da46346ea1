// The common terrain file: writer, check and reader.
#include "links/tikeixml.h"

#include "links/xmlmodule.h"
#include "model/layernames.h"
#include "platform/boundedfile.h"
#include "platform/messages.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace ConectXML {

namespace {

constexpr double kSameVertex = 1e-6;
constexpr double kCell = 1e-5;

const QString kGround = QStringLiteral("FT_GROUND");
const QString kSlide = QStringLiteral("FT_SLIDE");
const QString kTeityaku = QStringLiteral("FT_TEITYAKU");
const QString kStratumLine = QStringLiteral("FT_STRATUM_LINE");
const QString kStratumPolygon = QStringLiteral("FT_STRATUM_POLYGON");

// The head of every refusal of a file read: the file named, the reason on the lines after it.
QString failedText(const QString& path)
{
    return QStringLiteral("琉鷺共通地形XMLファイル「%1」を読み込めませんでした。").arg(QDir::toNativeSeparators(path));
}

bool validCoordinate(double v)
{
    return v >= -kTikeiMaxCoordinate && v <= kTikeiMaxCoordinate; // false for NaN
}

// The cell number of a coordinate. Beyond the range of a 64-bit cell number (from about
// 9.2E+13 m) the number is held at its end, and a NaN has cell 0, so that no coordinate is
// ever converted outside the integer range.
qint64 cellIndex(double v)
{
    constexpr double kEnd = 9.0e18;
    const double c = std::floor(v / kCell);
    if (!(c == c))
        return 0;
    return static_cast<qint64>(std::clamp(c, -kEnd, kEnd));
}

QPair<qint64, qint64> cellOf(double x, double y)
{
    return {cellIndex(x), cellIndex(y)};
}

double roundedTo3(double v) { return FixedText(v).toDouble(); }

// ---- writing ----

void appendFeature(pugi::xml_node root, const VertexPool& pool, const QString& type, const QString& name,
                   const QString& colorTag, const QString& color, const ZahyouPoint* points, int count,
                   const int16_t* codes)
{
    pugi::xml_node f = XMLModule::AppendElement(root, QStringLiteral("FEATURE"));
    XMLModule::AppendTextElement(f, QStringLiteral("FEATURE_TYPE"), type);
    XMLModule::AppendTextElement(f, QStringLiteral("NAME"), name);
    pugi::xml_node prop = XMLModule::AppendElement(f, QStringLiteral("PROPERTY"));
    XMLModule::AppendTextElement(prop, colorTag, color);
    if (count <= 0)
        return;
    pugi::xml_node shape = XMLModule::AppendElement(f, QStringLiteral("SHAPE"));
    for (int i = 0; i < count; ++i) {
        XMLModule::AppendTextElement(shape, QStringLiteral("VERTEX_NUM"),
                                     IntegerText(pool.FindVertex(points[i].X, points[i].Y)));
        if (codes)
            XMLModule::AppendTextElement(shape, QStringLiteral("ARC_TYPE"), IntegerText(codes[i]));
    }
}

std::vector<ZahyouPoint> linePoints(const Design& d, int line)
{
    std::vector<ZahyouPoint> pts;
    const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
    for (int i = 0; i < n; ++i)
        pts.push_back(d.ZahyouXY.at(line, i));
    return pts;
}

// The polygon features written: those given (up to the last with a soil code; one without a
// soil before it is written as 「未設定」, so that every later feature keeps its number), else
// layers 0 to 19 with a soil code and their polygon outline (empty when the build gave none).
struct SoilFeature {
    const std::vector<ZahyouPoint>* outline;
    int16_t soil;
    int32_t color;
};
std::vector<SoilFeature> soilLayers(const Design& d, const TikeiWriteInput& in)
{
    static const std::vector<ZahyouPoint> none;
    std::vector<SoilFeature> out;
    if (in.featuresGiven) {
        size_t last = 0;
        for (size_t f = 0; f < in.features.size(); ++f)
            if (in.features[f].soil > 0)
                last = f + 1;
        for (size_t f = 0; f < last; ++f) {
            const TikeiWriteInput::Feature& feature = in.features[f];
            out.push_back({&feature.outline, std::max<int16_t>(feature.soil, 0), feature.color});
        }
        return out;
    }
    for (int k = 0; k < 20; ++k) {
        const auto r = static_cast<size_t>(k);
        if (d.TisouTishitu[r] > 0)
            out.push_back({k < static_cast<int>(in.polygons.size()) ? &in.polygons[r] : &none, d.TisouTishitu[r],
                           d.TisouColor[r]});
    }
    return out;
}

// The outline a polygon feature carries: none when it has more points than a reader's check
// lets through (400 a feature); its number and soil name carry the layer.
int writtenOutlineCount(const SoilFeature& f)
{
    const int n = static_cast<int>(f.outline->size());
    return n > kTikeiMaxPoints ? 0 : n;
}

// The name of the section's line (0 … 22) as the sheets name it.
QString tikeiLineName(int line)
{
    switch (line) {
    case 0:
        return QStringLiteral("地表面");
    case 1:
        return QStringLiteral("すべり面");
    case 2:
        return QStringLiteral("定着地盤");
    default:
        return QStringLiteral("地層線") + basZahyou::CircledNumber(line - 2);
    }
}

// ---- reading ----

// One step of the reading that failed: the message is the common one with a detail line.
struct ReadError {
    QString detail;
};

QString childText(pugi::xml_node n) { return QString::fromUtf8(n.text().get()).trimmed(); }

pugi::xml_node required(const pugi::xml_document& doc, const char* xpath)
{
    const pugi::xml_node n = doc.select_node(xpath).node();
    if (!n)
        throw ReadError{QStringLiteral("%1 がありません。").arg(QString::fromLatin1(xpath + 2))};
    return n;
}

double fieldNumber(const QString& text, int16_t field, const char* what)
{
    QString t = text;
    double v = 0;
    if (!ReadNumber(GetField(t, QStringLiteral(","), field), v))
        throw ReadError{QStringLiteral("%1 の値が数値ではありません。").arg(QString::fromLatin1(what))};
    return v;
}

// A coordinate of the file: refused when no section can have it.
double coordinate(double v, const char* what)
{
    if (!validCoordinate(v))
        throw ReadError{QStringLiteral("%1 の座標が範囲を超えています。").arg(QString::fromLatin1(what))};
    return v;
}

TikeiLine readLine(pugi::xml_node shape, const std::vector<ZahyouPoint>& vertices, bool withCodes)
{
    TikeiLine line;
    if (!shape)
        return line;
    for (pugi::xml_node c : shape.children("VERTEX_NUM")) {
        int v = 0;
        if (!ReadInteger(childText(c), v) || v < 0 || v >= static_cast<int>(vertices.size()))
            throw ReadError{QStringLiteral("VERTEX_NUM が頂点を指していません。")};
        line.points.push_back(vertices[static_cast<size_t>(v)]);
    }
    if (!withCodes || !shape.child("ARC_TYPE"))
        return line;
    // The i-th ARC_TYPE is the shape code of the i-th point.
    line.hasCodes = true;
    for (pugi::xml_node c : shape.children("ARC_TYPE")) {
        int code = 0;
        if (!ReadInteger(childText(c), code) || code < -32768 || code > 32767)
            throw ReadError{QStringLiteral("ARC_TYPE が整数ではありません。")};
        line.codes.push_back(static_cast<int16_t>(code));
    }
    if (line.codes.size() < line.points.size())
        throw ReadError{QStringLiteral("ARC_TYPE が足りません。")};
    return line;
}

// The outline of a stratum polygon feature: its vertices in order; empty when it has no SHAPE or
// a VERTEX_NUM names no vertex (the layer is then placed by its order alone).
std::vector<ZahyouPoint> polygonOutline(pugi::xml_node shape, const std::vector<ZahyouPoint>& vertices)
{
    std::vector<ZahyouPoint> out;
    if (!shape)
        return out;
    for (pugi::xml_node c : shape.children("VERTEX_NUM")) {
        int v = 0;
        if (!ReadInteger(childText(c), v) || v < 0 || v >= static_cast<int>(vertices.size()))
            return {};
        out.push_back(vertices[static_cast<size_t>(v)]);
    }
    return out;
}

// True when the point lies inside the closed outline (even-odd rule).
bool insideOutline(const std::vector<ZahyouPoint>& ring, const ZahyouPoint& p)
{
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const ZahyouPoint& a = ring[i];
        const ZahyouPoint& b = ring[j];
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
            in = !in;
    }
    return in;
}

// A fill colour: hexadecimal digits of a colour value 0 to FFFFFF (red in the lowest byte);
// nothing for any other text, so that the layer keeps the colour it has.
std::optional<int32_t> paintColor(const QString& text)
{
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    if (value > 0xFFFFFFu)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

bool isLineFeature(const QString& keyword)
{
    return keyword == kGround || keyword == kSlide || keyword == kTeityaku || keyword == kStratumLine;
}

void readFeatures(const pugi::xml_document& doc, const std::vector<ZahyouPoint>& vertices, TikeiFileData& data)
{
    for (const pugi::xpath_node& xn : doc.select_nodes("//FEATURE")) {
        const pugi::xml_node f = xn.node();
        const QString keyword = childText(f.child("FEATURE_TYPE"));
        const pugi::xml_node shape = f.child("SHAPE");
        if (keyword == kGround) {
            data.ground = readLine(shape, vertices, false);
        } else if (keyword == kSlide) {
            data.slide = readLine(shape, vertices, true);
        } else if (keyword == kTeityaku) {
            data.teityaku = readLine(shape, vertices, true);
        } else if (keyword == kStratumLine) {
            TikeiLine line = readLine(shape, vertices, false);
            if (static_cast<int>(data.strata.size()) >= kTikeiMaxStrata)
                throw ReadError{QStringLiteral("地層線が%1本を超えているため、読み込みできません。").arg(kTikeiMaxStrata)};
            data.strata.push_back(std::move(line));
        } else if (keyword == kStratumPolygon) {
            const pugi::xml_node name = f.child("NAME");
            const QString text = QString::fromUtf8(name.first_child().value()).trimmed();
            if (!name || text.isEmpty())
                throw ReadError{QStringLiteral("地層ポリゴンの NAME がありません。")};
            if (static_cast<int>(data.layers.size()) >= kTikeiMaxLayers)
                throw ReadError{QStringLiteral("地層ポリゴンが%1個を超えているため、読み込みできません（地層は%2層までです）。")
                                    .arg(kTikeiMaxLayers)
                                    .arg(kTikeiReaderLayers)};
            data.layers.push_back({text, basZahyou::GetTisituCode(text),
                                       paintColor(childText(f.child("PROPERTY").child("PAINT_COLOR"))),
                                       polygonOutline(shape, vertices)});
        }
    }
}

// The 400-point check over the line features (stratum polygons are not read and not checked).
bool pointsWithinLimit(const pugi::xml_document& doc)
{
    for (const pugi::xpath_node& xn : doc.select_nodes("//FEATURE")) {
        const pugi::xml_node f = xn.node();
        if (!isLineFeature(childText(f.child("FEATURE_TYPE"))))
            continue;
        int n = 0;
        for (pugi::xml_node c : f.child("SHAPE").children("VERTEX_NUM"))
            (void)c, ++n;
        if (n > kTikeiMaxPoints)
            return false;
    }
    return true;
}

// True when every vertex that the file would hold is one a section can have (a file the
// reader would refuse is not written).
bool sectionWritable(const Design& d, const TikeiWriteInput& in)
{
    auto valid = [](const ZahyouPoint& p) { return validCoordinate(p.X) && validCoordinate(p.Y); };
    for (int line = 0; line <= 22; ++line)
        for (const ZahyouPoint& p : linePoints(d, line))
            if (!valid(p))
                return false;
    for (const std::vector<ZahyouPoint>& line : in.layerLines)
        for (const ZahyouPoint& p : line)
            if (!valid(p))
                return false;
    for (const SoilFeature& f : soilLayers(d, in))
        for (const ZahyouPoint& p : *f.outline)
            if (!valid(p))
                return false;
    return !in.lowerEdge || validCoordinate(*in.lowerEdge);
}

bool readFileBytes(const QString& path, QByteArray& bytes)
{
    // The terrain file holds at most a few hundred lines of 400 points each; its text stays far
    // below this.
    constexpr qint64 kMaxTikeiFileBytes = 16 * 1024 * 1024;
    QString reason;
    switch (boundedfile::read(path, kMaxTikeiFileBytes, &bytes)) {
    case boundedfile::Read::Ok:
        return true;
    case boundedfile::Read::TooLarge:
        reason = boundedfile::tooLargeReason(kMaxTikeiFileBytes);
        break;
    case boundedfile::Read::NotAFile:
        reason = boundedfile::notAFileReason();
        break;
    case boundedfile::Read::Missing:
        reason = QStringLiteral("ファイルを開けませんでした。");
        break;
    case boundedfile::Read::Damaged:
        reason = QStringLiteral("ファイルを読み取れませんでした。");
        break;
    }
    msg::MsgBox(failedText(path) + QLatin1Char('\n') + reason, msg::vbExclamation);
    return false;
}

} // namespace

int VertexPool::FindVertex(double x, double y) const
{
    const auto [cx, cy] = cellOf(x, y);
    int best = -1;
    for (qint64 i = cx - 1; i <= cx + 1; ++i) {
        for (qint64 j = cy - 1; j <= cy + 1; ++j) {
            for (auto it = cells_.find({i, j}); it != cells_.end() && it.key() == QPair<qint64, qint64>(i, j); ++it) {
                const ZahyouPoint& p = points_[static_cast<size_t>(it.value())];
                if (std::abs(p.X - x) < kSameVertex && std::abs(p.Y - y) < kSameVertex && (best < 0 || it.value() < best))
                    best = it.value();
            }
        }
    }
    return best;
}

int VertexPool::AddVertex(double x, double y)
{
    const int found = FindVertex(x, y);
    if (found >= 0)
        return found;
    points_.push_back({x, y});
    const int index = static_cast<int>(points_.size()) - 1;
    cells_.insert(cellOf(x, y), index);
    return index;
}

QByteArray TikeiXmlBytes(const Design& d, const TikeiWriteInput& input)
{
    VertexPool pool;
    std::array<std::vector<ZahyouPoint>, 23> lines;
    for (int line = 0; line <= 22; ++line) {
        const auto l = static_cast<size_t>(line);
        const bool joined = line != 1 && line != 2 && l < input.layerLines.size() && !input.layerLines[l].empty();
        lines[l] = joined ? input.layerLines[l] : linePoints(d, line);
        for (const ZahyouPoint& p : lines[static_cast<size_t>(line)])
            pool.AddVertex(p.X, p.Y);
    }
    const auto layers = soilLayers(d, input);
    for (const SoilFeature& f : layers) {
        for (int i = 0; i < writtenOutlineCount(f); ++i)
            pool.AddVertex((*f.outline)[static_cast<size_t>(i)].X, (*f.outline)[static_cast<size_t>(i)].Y);
    }

    pugi::xml_document doc;
    pugi::xml_node root = XMLModule::BuildHeader(doc, input.versionMajor, input.versionMinor);
    pugi::xml_node site = XMLModule::AppendElement(root, QStringLiteral("SITE"));
    XMLModule::AppendTextElement(site, QStringLiteral("SITE_NAME"), d.AncInput.siteName());
    XMLModule::AppendTextElement(site, QStringLiteral("LINE_NAME"), d.AncInput.surveyLineName());
    XMLModule::AppendTextElement(site, QStringLiteral("NOTE"), d.AncInput.remarks());
    ViewSettingsRecord r = d.DrawRange;
    if (input.lowerEdge)
        (r.Ystart <= r.Yend ? r.Ystart : r.Yend) = *input.lowerEdge;
    XMLModule::AppendTextElement(site, QStringLiteral("AREA"),
                                 QStringList{NumberText(r.Xstart), NumberText(r.Xend), NumberText(r.Ystart),
                                             NumberText(r.Yend)}
                                     .join(QLatin1Char(',')));
    XMLModule::AppendTextElement(site, QStringLiteral("GRID"),
                                 QStringList{NumberText(r.GridIntervalX), NumberText(r.GridIntervalY),
                                             NumberText(r.GridIntervalX), NumberText(r.GridIntervalY)}
                                     .join(QLatin1Char(',')));
    pugi::xml_node list = XMLModule::AppendElement(root, QStringLiteral("VERTEX_LIST"));
    for (int i = 0; i < pool.VertexCount(); ++i) {
        XMLModule::AppendTextElement(list, QStringLiteral("VERTEX"),
                                     IntegerText(i) + QLatin1Char(',') + FixedText(pool.at(i).X) + QLatin1Char(',')
                                         + FixedText(pool.at(i).Y));
    }

    const QString line = QStringLiteral("LINE_COLOR");
    auto count = [&](int l) { return static_cast<int>(lines[static_cast<size_t>(l)].size()); };
    appendFeature(root, pool, kGround, QStringLiteral("地表面"), line, QStringLiteral("000000"), lines[0].data(),
                  count(0), nullptr);
    appendFeature(root, pool, kSlide, QStringLiteral("すべり面"), line, QStringLiteral("0000FF"), lines[1].data(),
                  count(1), d.SuberiKeijyou.data());
    appendFeature(root, pool, kTeityaku, QStringLiteral("定着地盤"), line, QStringLiteral("000000"), lines[2].data(),
                  count(2), d.TeityakuKeijyou.data());
    for (int l = 3; l <= 22; ++l) {
        if (count(l) > 0)
            appendFeature(root, pool, kStratumLine, QStringLiteral("地層線") + IntegerText(l - 2), line,
                          QStringLiteral("000000"), lines[static_cast<size_t>(l)].data(), count(l), nullptr);
    }
    for (const SoilFeature& f : layers) {
        appendFeature(root, pool, kStratumPolygon, basZahyou::GetTisituName(f.soil), QStringLiteral("PAINT_COLOR"),
                      QString::number(static_cast<uint32_t>(f.color), 16).toUpper(), f.outline->data(),
                      writtenOutlineCount(f), nullptr);
    }
    return XMLModule::DocumentBytes(doc);
}

QString TikeiLineLimitMessage(const Design& d)
{
    for (int line = 0; line <= 22; ++line) {
        const int n = d.ZahyouCount[static_cast<size_t>(line)];
        if (n > kTikeiMaxPoints)
            return QStringLiteral("%1の座標点が%2点あり、琉鷺共通地形XMLファイルで読み込める%3点を超えています。\n"
                                  "%1の座標点を%3点以下にしてから保存してください。")
                .arg(tikeiLineName(line))
                .arg(n)
                .arg(kTikeiMaxPoints);
    }
    return {};
}

bool WriteTikeiXml(const Design& d, const QString& path, const TikeiWriteInput& input)
{
    if (const QString limit = TikeiLineLimitMessage(d); !limit.isEmpty()) {
        msg::MsgBox(QStringLiteral("琉鷺共通地形XMLファイル「%1」を保存できませんでした。\n%2").arg(path, limit),
                    msg::vbExclamation);
        return false;
    }
    if (!sectionWritable(d, input)) {
        msg::MsgBox(QStringLiteral("琉鷺共通地形XMLファイル「%1」を保存できませんでした。\n座標が範囲を超えています。").arg(path),
                    msg::vbExclamation);
        return false;
    }
    const QByteArray bytes = TikeiXmlBytes(d, input);
    XMLModule::MakePathFolder(path);
    QString reason;
    if (savefile::save(path, bytes, &reason) != savefile::Failure::None) {
        msg::MsgBox(QStringLiteral("琉鷺共通地形XMLファイル「%1」を保存できませんでした。\n%2").arg(path, reason),
                    msg::vbExclamation);
        return false;
    }
    return true;
}

bool ParseTikeiXml(const QByteArray& bytes, TikeiFileData& data, QString* message, int* style)
{
    pugi::xml_document doc;
    QString reason;
    if (!XMLModule::LoadDocument(bytes, doc, &reason)) {
        *message = reason;
        *style = msg::vbOKOnly;
        return false;
    }
    if (!pointsWithinLimit(doc)) {
        *message = QStringLiteral("琉鷺共通地形XMLファイルの座標点が") + IntegerText(kTikeiMaxPoints)
                   + QStringLiteral("点を超えているため、読み込みできません。");
        *style = msg::vbExclamation;
        return false;
    }
    TikeiFileData out;
    try {
        QString t = childText(required(doc, "//SITE/SITE_NAME"));
        out.siteName = GetField(t, QStringLiteral(","), 1);
        t = childText(required(doc, "//SITE/LINE_NAME"));
        out.lineName = GetField(t, QStringLiteral(","), 1);
        t = childText(required(doc, "//SITE/NOTE"));
        out.note = GetField(t, QStringLiteral(","), 1);
        const QString area = childText(required(doc, "//SITE/AREA"));
        for (int16_t k = 0; k < 4; ++k)
            out.area[static_cast<size_t>(k)] = fieldNumber(area, static_cast<int16_t>(k + 1), "AREA");
        const QString grid = childText(required(doc, "//SITE/GRID"));
        out.gridX = fieldNumber(grid, 1, "GRID");
        out.gridY = fieldNumber(grid, 2, "GRID");
        std::vector<ZahyouPoint> vertices;
        for (pugi::xml_node v : required(doc, "//VERTEX_LIST").children()) {
            if (v.type() != pugi::node_element)
                continue;
            const QString text = childText(v);
            vertices.push_back({coordinate(fieldNumber(text, 2, "VERTEX"), "VERTEX"),
                                coordinate(fieldNumber(text, 3, "VERTEX"), "VERTEX")});
        }
        readFeatures(doc, vertices, out);
    } catch (const ReadError& e) {
        *message = e.detail;
        *style = msg::vbExclamation;
        return false;
    }
    data = std::move(out);
    return true;
}

bool TikeiFileData::givesStrata() const
{
    return std::any_of(strata.begin(), strata.end(), [](const TikeiLine& l) { return !l.points.empty(); });
}

std::vector<ZahyouPoint> StoredGroundLine(const TikeiFileData& data)
{
    if (!data.ground)
        return {};
    // Compaction in place: a point equal to the slot before it (the rounded previous point
    // until the first drop, the previous point as read after it) is dropped.
    std::vector<ZahyouPoint> held = data.ground->points;
    size_t j = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        if (i > 0 && held[i] == held[i - 1])
            continue;
        held[j++] = {roundedTo3(held[i].X), roundedTo3(held[i].Y)};
    }
    held.resize(std::min<size_t>(j, ZahyouTable::kPoints));
    return held;
}

namespace {

// The name a layer read takes: the name the program gives a layer of its soil, the feature's
// own name when it is no soil name, none for 「未設定」.
QString readLayerName(int row, const TikeiLayer& layer)
{
    if (layer.soilCode > 0)
        return basZahyou::DefaultLayerName(row + 1, layer.soilCode);
    return layer.name == basZahyou::GetTisituName(int16_t{0}) ? QString() : layer.name;
}

} // namespace

void ApplyTikeiFile(const TikeiFileData& data, Design& d)
{
    if (!data.siteName.isEmpty())
        d.AncInput.setSiteName(data.siteName);
    if (!data.lineName.isEmpty())
        d.AncInput.setSurveyLineName(data.lineName);
    if (!data.note.isEmpty())
        d.AncInput.setRemarks(data.note);
    d.DrawRange.Xstart = data.area[0];
    d.DrawRange.Xend = data.area[1];
    d.DrawRange.Ystart = data.area[2];
    d.DrawRange.Yend = data.area[3];
    d.DrawRange.GridIntervalX = data.gridX;
    d.DrawRange.GridIntervalY = data.gridY;

    // A line given replaces the old one whole: its points (to the millimetre the project file
    // keeps, so that a save and an open give back the section read), the slots behind them and
    // its shape codes.
    auto store = [&d](int line, const std::vector<ZahyouPoint>& points, int16_t* codes, const TikeiLine* coded) {
        for (int i = 0; i < ZahyouTable::kPoints; ++i)
            d.ZahyouXY.at(line, i) = ZahyouPoint{};
        const int n = std::min<int>(static_cast<int>(points.size()), ZahyouTable::kPoints);
        for (int i = 0; i < n; ++i) {
            const ZahyouPoint& p = points[static_cast<size_t>(i)];
            d.ZahyouXY.at(line, i) = {KeptCoordinate(p.X), KeptCoordinate(p.Y)};
        }
        d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(n);
        if (!codes)
            return;
        std::fill(codes, codes + ZahyouTable::kPoints, int16_t{0});
        if (coded && coded->hasCodes) {
            for (int i = 0; i < n; ++i)
                codes[i] = coded->codes[static_cast<size_t>(i)];
        }
    };
    if (data.givesGround())
        store(0, StoredGroundLine(data), nullptr, nullptr);
    if (data.givesSlide())
        store(1, data.slide->points, d.SuberiKeijyou.data(), &*data.slide);
    if (data.givesTeityaku())
        store(2, data.teityaku->points, d.TeityakuKeijyou.data(), &*data.teityaku);
    if (data.givesStrata()) {
        for (size_t m = 0; m < static_cast<size_t>(kTikeiMaxStrata); ++m)
            store(3 + static_cast<int>(m), m < data.strata.size() ? data.strata[m].points : std::vector<ZahyouPoint>{},
                  nullptr, nullptr);
    }
    if (data.givesLayers()) {
        ClearStrataTable(d);
        d.TisouCount = 0; // drawn again by the next recognition
        for (size_t k = 0; k < data.layers.size() && k < d.TisouTishitu.size(); ++k) {
            const TikeiLayer& layer = data.layers[k];
            d.TisouTishitu[k] = layer.soilCode;
            d.TisouName[k] = readLayerName(static_cast<int>(k), layer);
            if (layer.color)
                d.TisouColor[k] = *layer.color;
        }
    }
}

void PlaceTikeiLayers(const TikeiFileData& data, const std::vector<ZahyouPoint>& inner, Design& d)
{
    if (data.layers.empty() || inner.empty())
        return;
    for (const TikeiLayer& layer : data.layers)
        if (layer.outline.size() < 3)
            return; // a feature without its region: the layers stay placed by order
    // The feature of each layer: the first whose outline holds the layer's point.
    const size_t rows = std::min(inner.size(), d.TisouTishitu.size());
    std::vector<const TikeiLayer*> of(rows, nullptr);
    std::vector<bool> used(data.layers.size(), false);
    for (size_t k = 0; k < rows; ++k) {
        const ZahyouPoint& p = inner[k];
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            continue;
        for (size_t f = 0; f < data.layers.size(); ++f) {
            if (!insideOutline(data.layers[f].outline, p))
                continue;
            of[k] = &data.layers[f];
            used[f] = true;
            break;
        }
    }
    // A feature whose outline holds no layer's point was not written on these lines' layers (an
    // outline of another section, or of another edge than the file's lower edge): the file's
    // order stands, as earlier versions read every file.
    if (std::find(used.begin(), used.end(), false) != used.end())
        return;
    ClearStrataTable(d);
    for (size_t k = 0; k < rows; ++k) {
        if (const TikeiLayer* found = of[k]) {
            const TikeiLayer& layer = *found;
            d.TisouTishitu[k] = layer.soilCode;
            d.TisouName[k] = readLayerName(static_cast<int>(k), layer);
            if (layer.color)
                d.TisouColor[k] = *layer.color;
        }
    }
}

bool LoadTikeiXml(const QString& path, TikeiFileData& data)
{
    QByteArray bytes;
    if (!readFileBytes(path, bytes))
        return false;
    QString message;
    int style = 0;
    if (!ParseTikeiXml(bytes, data, &message, &style)) {
        msg::MsgBox(failedText(path) + QLatin1Char('\n') + message, style);
        return false;
    }
    return true;
}

bool CheckTikeiXml(const QString& path)
{
    TikeiFileData data;
    return LoadTikeiXml(path, data);
}

bool ReadTikeiXml(const QString& path, Design& d)
{
    TikeiFileData data;
    if (!LoadTikeiXml(path, data))
        return false;
    ApplyTikeiFile(data, d);
    return true;
}

} // namespace ConectXML
