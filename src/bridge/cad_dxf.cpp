// The DXF reader of the CAD import and the refusal of the CAD formats that cannot be read.
#include "bridge/cad_model.h"

#include "platform/angles.h"
#include "platform/boundedfile.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace trelcad {

namespace {

// A full circle: the end angle that CIRCLE passes, and the amount CadEntity::arc adds when an
// arc's end does not lie past its start.
constexpr double kTurn = 2 * angles::kPi15;
// The widest angle one chord of a flattened arc may span, ten degrees in radians, so a quarter
// turn takes about nine chords.
constexpr double kMaxChordAngle = 10.0 * angles::kPi15 / 180.0;

// One group of the file: its code, its value and the line number of the code (from 1).
struct Group {
    int code = 0;
    QByteArray value;
    // The value stands on the next line of the file, so a value that cannot be read is reported as
    // line + 1.
    int line = 0;
};

QString damagedMessage(int line)
{
    return QStringLiteral("DXFファイルの内容が正しくありません（%1行目）。\nファイルが壊れている可能性があります。")
        .arg(line);
}

QString notDxfMessage() { return QStringLiteral("DXF形式（テキスト）のファイルではありません。"); }

QString unreadableFormatMessage(const QString& format)
{
    return QStringLiteral("%1形式のファイルは読み込みできません。\nDXF形式（テキスト）で保存したファイルを指定してください。")
        .arg(format);
}

// Splits the text into groups. False (with the failing line) when a code is not a number.
bool tokenize(const QByteArray& bytes, std::vector<Group>& groups, int& badLine)
{
    // Splitting at the line feed and cutting one carriage return takes both kinds of line end.
    // Codes are trimmed here; values stay raw and each reader trims them.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    // A final line feed leaves one empty line behind.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    groups.reserve(static_cast<size_t>(lines.size() / 2));
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        bool ok = false;
        const int code = lines[i].trimmed().toInt(&ok);
        if (!ok) {
            badLine = static_cast<int>(i) + 1;
            return false;
        }
        groups.push_back({code, lines[i + 1], static_cast<int>(i) + 1});
    }
    if (lines.size() % 2 != 0) { // a code without its value
        badLine = static_cast<int>(lines.size());
        return false;
    }
    return true;
}

enum class TextCode { Cp932, Utf8, Latin1 };

// The encoding of the drawing's texts from its header variables.
TextCode textCode(const std::vector<Group>& g)
{
    QByteArray version;
    QByteArray codePage;
    // A header variable is a group of code 9 holding its name, with its value in the very next
    // group. All groups are scanned, so the last occurrence of a name wins.
    for (size_t i = 0; i + 1 < g.size(); ++i) {
        if (g[i].code != 9)
            continue;
        const QByteArray name = g[i].value.trimmed();
        if (name == "$ACADVER")
            version = g[i + 1].value.trimmed().toUpper();
        else if (name == "$DWGCODEPAGE")
            codePage = g[i + 1].value.trimmed().toUpper();
    }
    // From AC1021 on, DXF text is UTF-8 whatever the code page says, so the version is tested
    // first. "AC1027" gives 1027 and ends here; "AC1015" gives 1015 and goes on to the code page.
    if (version.startsWith("AC") && version.mid(2).toInt() >= 1021)
        return TextCode::Utf8;
    if (codePage.isEmpty() || codePage == "ANSI_932" || codePage == "DOS932")
        return TextCode::Cp932;
    if (codePage == "ANSI_1252")
        return TextCode::Latin1;
    // A code page not listed above is read like a missing one, as CP932.
    return TextCode::Cp932;
}

QString decodeText(const QByteArray& raw, TextCode code)
{
    const QByteArray bytes = raw.trimmed();
    QString text;
    switch (code) {
    case TextCode::Utf8: text = QString::fromUtf8(bytes); break;
    case TextCode::Latin1: text = QString::fromLatin1(bytes); break;
    case TextCode::Cp932: text = cp932::toUnicode(bytes); break;
    }
    // Most texts hold no escape and return here without the cost of the expression.
    if (!text.contains(QLatin1String("\\U+")) && !text.contains(QLatin1String("\\u+")))
        return text;
    // An escape needs exactly four hex digits: "\U+8868" becomes the one character U+8868, while a
    // shorter run of digits stays in the text as written. Being static, the expression is compiled
    // once.
    static const QRegularExpression escape(QStringLiteral("\\\\[Uu]\\+([0-9A-Fa-f]{4})"));
    QString out;
    qsizetype last = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

// Reads the entities of one section, or the layer table; fails on a damaged group.
class DxfReader {
public:
    DxfReader(const std::vector<Group>& groups, TextCode code) : g_(groups), code_(code) {}

    bool run(CadDrawing& drawing, QString& message);

private:
    // Reads a coordinate, radius or angle. Text that is no number, and also "inf" or "nan",
    // records the line of the value and fails, which ends the reading of the whole file.
    bool number(const Group& grp, double& v)
    {
        bool ok = false;
        v = grp.value.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            fail(grp.line + 1);
            return false;
        }
        return true;
    }
    void fail(int line) { failLine_ = line; }

    // Index of the next group with code 0 at or after i.
    size_t nextEntity(size_t i) const
    {
        // Gives g_.size() when no such group is left, so callers can use the result as the
        // exclusive end of an entity's groups.
        while (i < g_.size() && g_[i].code != 0)
            ++i;
        return i;
    }
    // Both section readers move i themselves and, on success, leave it on the ENDSEC group or past
    // the last group. run() tells the two apart and steps over ENDSEC.
    bool readTables(size_t& i, CadDrawing& drawing);
    bool readEntities(size_t& i, CadDrawing& drawing);
    bool readSimple(const QByteArray& type, size_t begin, size_t end, CadDrawing& drawing);
    bool readPolyline(size_t& i, CadDrawing& drawing);

    // Held by reference: the caller's vector has to outlive the reader, as it does in readDxf.
    const std::vector<Group>& g_;
    TextCode code_;
    // Stays 0 until number() fails. A failure with 0 here means the groups ran out, which run()
    // words as a file cut short.
    int failLine_ = 0;
};

// Walks the file section by section, skipping groups between sections and stopping at EOF. On
// failure the drawing may already hold layers and entities; readDxf throws them away.
bool DxfReader::run(CadDrawing& drawing, QString& message)
{
    size_t i = 0;
    bool sawSection = false;
    while (i < g_.size()) {
        const Group& grp = g_[i];
        if (grp.code == 0 && grp.value.trimmed() == "EOF")
            break;
        if (!(grp.code == 0 && grp.value.trimmed() == "SECTION")) {
            ++i;
            continue;
        }
        sawSection = true;
        ++i;
        // The section's name must be the group right after SECTION. When the file ends there, i is
        // past the end, so the last group supplies the line number.
        if (i >= g_.size() || g_[i].code != 2) {
            message = damagedMessage(i < g_.size() ? g_[i].line : g_.back().line);
            return false;
        }
        const QByteArray name = g_[i].value.trimmed();
        ++i;
        bool ok = true;
        if (name == "TABLES")
            ok = readTables(i, drawing);
        else if (name == "ENTITIES")
            ok = readEntities(i, drawing);
        // Every section, read or not, must end with ENDSEC.
        while (ok && i < g_.size() && !(g_[i].code == 0 && g_[i].value.trimmed() == "ENDSEC"))
            ++i;
        if (!ok || i >= g_.size()) {
            message = failLine_ > 0 ? damagedMessage(failLine_)
                                    : QStringLiteral("DXFファイルが途中で終わっています。\nファイルが壊れている可能性があります。");
            return false;
        }
        ++i; // ENDSEC
    }
    // Pairs of lines that happen to start with numbers pass tokenize, so a text without one
    // SECTION is turned away here.
    if (!sawSection) {
        message = notDxfMessage();
        return false;
    }
    return true;
}

bool DxfReader::readTables(size_t& i, CadDrawing& drawing)
{
    // Entries of other tables also start with code 0 and a name in code 2; this flag keeps them
    // from becoming layers.
    bool inLayerTable = false;
    while (i < g_.size()) {
        const Group& grp = g_[i];
        const QByteArray v = grp.value.trimmed();
        if (grp.code == 0 && v == "ENDSEC")
            return true;
        if (grp.code == 0 && v == "TABLE") {
            inLayerTable = i + 1 < g_.size() && g_[i + 1].code == 2 && g_[i + 1].value.trimmed() == "LAYER";
        } else if (grp.code == 0 && v == "ENDTAB") {
            inLayerTable = false;
        } else if (inLayerTable && grp.code == 0 && v == "LAYER") {
            // The entry's groups run up to the next code 0. The first code 2 among them is the
            // layer's name, and the search stops there.
            const size_t end = nextEntity(i + 1);
            for (size_t k = i + 1; k < end; ++k) {
                if (g_[k].code == 2) {
                    const QString name = decodeText(g_[k].value, code_);
                    // Registers the layer even if no entity ever uses it. A repeated name adds
                    // nothing, and names past kMaxLayers are dropped without failing the file.
                    if (!drawing.layer(name) && static_cast<int>(drawing.layers().size()) < kMaxLayers)
                        drawing.layerFor(name);
                    break;
                }
            }
            // end is already the next code 0 group, which may be ENDTAB or ENDSEC, so the
            // increment at the bottom of the loop must be skipped.
            i = end;
            continue;
        }
        ++i;
    }
    return true;
}

bool DxfReader::readEntities(size_t& i, CadDrawing& drawing)
{
    while (i < g_.size()) {
        const Group& grp = g_[i];
        const QByteArray type = grp.value.trimmed();
        if (grp.code != 0) {
            ++i;
            continue;
        }
        if (type == "ENDSEC")
            return true;
        // A POLYLINE spreads over several code 0 groups (VERTEX, SEQEND), so readPolyline gets i
        // itself and moves it past them; the other entities end at the next code 0.
        if (type == "POLYLINE") {
            if (!readPolyline(i, drawing))
                return false;
            continue;
        }
        const size_t end = nextEntity(i + 1);
        if (!readSimple(type, i + 1, end, drawing))
            return false;
        i = end;
    }
    return true;
}

// LINE, LWPOLYLINE, ARC and CIRCLE; other entities are skipped.
bool DxfReader::readSimple(const QByteArray& type, size_t begin, size_t end, CadDrawing& drawing)
{
    if (type != "LINE" && type != "LWPOLYLINE" && type != "ARC" && type != "CIRCLE")
        return true;
    // The defaults stand for groups the entity leaves out: layer "0", coordinates 0, and angles
    // from 0 to 360 degrees.
    QString layerName = QStringLiteral("0");
    bool paperSpace = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0, a1 = 0, a2 = 360;
    int flags = 0;
    std::vector<double> xs, ys;
    for (size_t k = begin; k < end; ++k) {
        const Group& grp = g_[k];
        double v = 0;
        switch (grp.code) {
        case 8: layerName = decodeText(grp.value, code_); break;
        case 67: paperSpace = grp.value.trimmed().toInt() == 1; break;
        case 70: flags = grp.value.trimmed().toInt(); break;
        // These codes are parsed before the paper space test, so a damaged number fails the file
        // even in an entity that would be skipped.
        case 10: case 20: case 11: case 21: case 40: case 50: case 51:
            if (!number(grp, v))
                return false;
            // Each code 10 opens a new vertex with y = 0, and the code 20 after it fills that y
            // in. The groups 10=0, 20=0, 10=5, 20=3 give xs {0, 5} and ys {0, 3}. LINE, ARC and
            // CIRCLE use x1 and y1 instead.
            if (grp.code == 10) {
                x1 = v;
                xs.push_back(v);
                ys.push_back(0);
            } else if (grp.code == 20) {
                y1 = v;
                // A code 20 before any code 10 has no vertex to go to.
                if (!ys.empty())
                    ys.back() = v;
            } else if (grp.code == 11) x2 = v;
            else if (grp.code == 21) y2 = v;
            else if (grp.code == 40) r = v;
            else if (grp.code == 50) a1 = v;
            else a2 = v;
            break;
        default: break;
        }
    }
    // Leaves before the layer is looked up, so an entity in paper space does not create a layer
    // either.
    if (paperSpace)
        return true;
    CadEntity e;
    if (type == "LINE") {
        e = CadEntity::polyline({x1, x2}, {y1, y2});
    } else if (type == "LWPOLYLINE") {
        if (xs.empty())
            return true;
        // Bit 1 marks a closed polyline. Its first vertex is repeated at the end so that the
        // closing side exists as points; a single vertex has no side to close.
        if ((flags & 1) && xs.size() > 1) {
            xs.push_back(xs.front());
            ys.push_back(ys.front());
        }
        e = CadEntity::polyline(std::move(xs), std::move(ys));
    } else if (type == "ARC") {
        // DXF gives the angles in degrees, while CadEntity holds radians.
        e = CadEntity::arc(x1, y1, r, a1 * angles::kPi15 / 180.0, a2 * angles::kPi15 / 180.0);
    } else {
        e = CadEntity::arc(x1, y1, r, 0.0, kTurn);
    }
    // layer() only gives a const pointer, so a known layer is fetched again through layerFor for
    // writing. When kMaxLayers is reached, entities on unknown layers are dropped while those on
    // known layers still go in.
    CadLayer* layer = drawing.layer(layerName) ? &drawing.layerFor(layerName) : nullptr;
    if (!layer && static_cast<int>(drawing.layers().size()) < kMaxLayers)
        layer = &drawing.layerFor(layerName);
    if (layer)
        layer->entities.push_back(std::move(e));
    return true;
}

// POLYLINE with its VERTEX entries up to SEQEND (2D polylines; meshes and polyface meshes are
// skipped).
bool DxfReader::readPolyline(size_t& i, CadDrawing& drawing)
{
    QString layerName = QStringLiteral("0");
    int flags = 0;
    bool paperSpace = false;
    size_t end = nextEntity(i + 1);
    for (size_t k = i + 1; k < end; ++k) {
        if (g_[k].code == 8)
            layerName = decodeText(g_[k].value, code_);
        else if (g_[k].code == 70)
            flags = g_[k].value.trimmed().toInt();
        else if (g_[k].code == 67)
            paperSpace = g_[k].value.trimmed().toInt() == 1;
    }
    std::vector<double> xs, ys;
    i = end;
    // i is on a code 0 group here, since nextEntity put it there, so comparing the value alone is
    // enough.
    while (i < g_.size() && g_[i].value.trimmed() == "VERTEX") {
        end = nextEntity(i + 1);
        double x = 0, y = 0;
        for (size_t k = i + 1; k < end; ++k) {
            if (g_[k].code == 10 && !number(g_[k], x))
                return false;
            if (g_[k].code == 20 && !number(g_[k], y))
                return false;
        }
        xs.push_back(x);
        ys.push_back(y);
        i = end;
    }
    if (i >= g_.size())
        return false; // cut off before SEQEND
    // If another entity follows in place of SEQEND, i stays on it and readEntities reads it as the
    // next entity.
    if (g_[i].value.trimmed() == "SEQEND")
        i = nextEntity(i + 1);
    // Bits 16 and 64 mark the two mesh kinds. The test comes after the vertices so that i has
    // already passed them and readEntities does not meet them as entities.
    if (paperSpace || (flags & (16 | 64)) || xs.empty())
        return true;
    if ((flags & 1) && xs.size() > 1) {
        xs.push_back(xs.front());
        ys.push_back(ys.front());
    }
    CadLayer* layer = drawing.layer(layerName) ? &drawing.layerFor(layerName) : nullptr;
    if (!layer && static_cast<int>(drawing.layers().size()) < kMaxLayers)
        layer = &drawing.layerFor(layerName);
    if (layer)
        layer->entities.push_back(CadEntity::polyline(std::move(xs), std::move(ys)));
    return true;
}

// The format that a file's name or first bytes say it is, when it is one that cannot be read.
QString refusedFormat(const QString& path, const QByteArray& head)
{
    // The extension decides before the first bytes do, in any letter case. The byte tests catch a
    // file under another name, such as a DWG saved as ".dxf". An empty result lets the file be
    // tried as DXF.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("qzv"))
        return QStringLiteral("QZV");
    if (ext == QLatin1String("dwg") || head.startsWith("AC10") || head.startsWith("AC1."))
        return QStringLiteral("DWG");
    if (ext == QLatin1String("sfc") || ext == QLatin1String("sfz"))
        return QStringLiteral("SXF");
    if (ext == QLatin1String("p21") || ext == QLatin1String("stp") || ext == QLatin1String("step")
        || head.startsWith("ISO-10303-21"))
        return QStringLiteral("STEP AP202");
    return {};
}

} // namespace

CadEntity CadEntity::polyline(std::vector<double> xs, std::vector<double> ys)
{
    CadEntity e;
    e.kind = EntityKind::Polyline;
    e.xs = std::move(xs);
    e.ys = std::move(ys);
    return e;
}

// Keeps the arc twice: as centre, radius and angles in radians, from which makePiece takes three
// points, and as chord points in xs and ys, which convert() hands to the model.
CadEntity CadEntity::arc(double cx, double cy, double radius, double startAngle, double endAngle)
{
    CadEntity e;
    e.kind = EntityKind::Arc;
    e.cx = cx;
    e.cy = cy;
    e.radius = radius;
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    // An end at or before the start gets one turn more, so equal angles mean a full circle. From
    // 350 to 5 degrees the end becomes 365 and the sweep 15; 15 / 10 rounds up to 2 chords, with
    // points at 350, 357.5 and 365 degrees. The stored endAngle stays as given.
    double end = endAngle;
    if (end <= startAngle)
        end += kTurn;
    const double sweep = end - startAngle;
    const int n = std::max(2, static_cast<int>(std::ceil(sweep / kMaxChordAngle)));
    // n chords need n + 1 points, so k runs up to n and both ends of the arc are included.
    for (int k = 0; k <= n; ++k) {
        const double t = startAngle + sweep * k / n;
        e.xs.push_back(cx + radius * std::cos(t));
        e.ys.push_back(cy + radius * std::sin(t));
    }
    return e;
}

const CadLayer* CadDrawing::layer(const QString& name) const
{
    for (const CadLayer& l : layers_) {
        if (l.name == name)
            return &l;
    }
    return nullptr;
}

// Finds or creates the layer without regard to kMaxLayers; the readers above test the limit before
// they call it with a new name.
CadLayer& CadDrawing::layerFor(const QString& name)
{
    for (CadLayer& l : layers_) {
        if (l.name == name)
            return l;
    }
    layers_.push_back(CadLayer{name, {}});
    return layers_.back();
}

CadReadResult readDxf(const QByteArray& bytes)
{
    CadReadResult r;
    if (bytes.startsWith("AutoCAD Binary DXF")) {
        r.message = unreadableFormatMessage(QStringLiteral("バイナリDXF"));
        return r;
    }
    std::vector<Group> groups;
    int badLine = 0;
    if (!tokenize(bytes, groups, badLine)) {
        // A file whose very first line is no group code is no DXF at all.
        r.message = badLine == 1 ? notDxfMessage() : damagedMessage(badLine);
        return r;
    }
    DxfReader reader(groups, textCode(groups));
    if (!reader.run(r.drawing, r.message)) {
        // Drops what was read before the damage, so a failed result carries no half-filled
        // drawing.
        r.drawing = CadDrawing{};
        return r;
    }
    r.ok = true;
    return r;
}

CadReadResult readCadFile(const QString& path)
{
    // A drawing of a site's plan or sections; a larger file is refused before it is read.
    constexpr qint64 kMaxCadFileBytes = 128 * 1024 * 1024;
    // Holds the first 32 bytes at first, then the whole file once its format has not been refused.
    QByteArray bytes;
    QString reason;
    // A file of another kind is told by its name or its first bytes, before it is read whole.
    boundedfile::Read read = boundedfile::readHead(path, 32, &bytes);
    if (read == boundedfile::Read::Ok) {
        const QString refused = refusedFormat(path, bytes);
        if (!refused.isEmpty())
            reason = unreadableFormatMessage(refused);
        else
            read = boundedfile::read(path, kMaxCadFileBytes, &bytes);
    }
    // A reason already set is a refused format; otherwise the outcome of the last read decides,
    // which is the whole file's if its head could be read.
    if (reason.isEmpty()) {
        switch (read) {
        case boundedfile::Read::Ok: {
            CadReadResult r = readDxf(bytes);
            if (r.ok)
                return r;
            reason = r.message;
            break;
        }
        case boundedfile::Read::TooLarge:
            reason = boundedfile::tooLargeReason(kMaxCadFileBytes);
            break;
        case boundedfile::Read::NotAFile:
            reason = boundedfile::notAFileReason();
            break;
        case boundedfile::Read::Missing:
            // Missing also comes back for a file that is there but cannot be opened, hence the
            // second look at the path.
            reason = QFileInfo::exists(path) ? QStringLiteral("ファイルにアクセスできませんでした。")
                                             : QStringLiteral("ファイルが見つかりませんでした。");
            break;
        case boundedfile::Read::Damaged:
            reason = QStringLiteral("ファイルを読み取れませんでした。");
            break;
        }
    }
    CadReadResult r;
    r.message = readFailedMessage(path) + QLatin1Char('\n') + reason;
    return r;
}

QString readFailedMessage(const QString& path)
{
    return QStringLiteral("CADファイル「%1」を読み込めませんでした。").arg(QDir::toNativeSeparators(path));
}

} // namespace trelcad
