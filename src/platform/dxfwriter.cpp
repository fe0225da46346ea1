/*
 * Turns a CadDocument into the bytes of one complete DXF file. Writer first numbers the fixed
 * parts of the file, then settles the names of line types and layers, and then writes the entities
 * into a buffer of their own. While doing so it collects the extents and uses up handles, so the
 * tables and, last of all, the header are built afterwards from those results. The finished parts
 * are joined in file order, which differs from the order they are made in. Lengths given in paper
 * millimetres are multiplied by a single factor that follows from the drawing's scale. The free
 * functions at the end answer the same colour, name and scale questions outside a Writer.
 */
#include "platform/dxfwriter.h"

#include "platform/angles.h"
#include "platform/cadsink.h"
#include "platform/cp932.h"
#include "platform/vbnum.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace dxf {

using cad::CadDocument;
using cad::CadEntity;
using cad::CadPoint;
using cad::EntityKind;

namespace {

// A full turn in radians; angle sweeps are reduced by it.
constexpr double kTurn = 2 * angles::kPi;

// ---- line types ----

// One dash pattern in paper millimetres: positive a dash, negative a gap, 0 a dot.
using Pattern = std::vector<double>;

// The patterns of the pen styles that the colour styles name (their first number) and of
// the built-in line types.
std::optional<Pattern> penPattern(int style)
{
    // No value means continuous, so style 0 and the unlisted numbers need no pattern.
    // builtinLineType() dereferences the results for 1, 2 and 3 without a test, so these cases
    // must go on returning a pattern.
    switch (style) {
    case 1: return Pattern{3.0, -1.5};                        // dashed
    case 2: return Pattern{0.0, -1.0};                        // dotted
    case 3: return Pattern{6.0, -1.0, 0.0, -1.0};             // dash-dot
    case 4: return Pattern{6.0, -1.0, 0.0, -1.0, 0.0, -1.0};  // dash-dot-dot
    default: return std::nullopt;                             // continuous
    }
}

// One entry of the LTYPE table. In Writer::lineTypes_ the name is already cleaned and unique,
// while the description of a colour style keeps the style's name as the document has it.
struct LineTypeDef {
    QString name;
    QString description;
    Pattern pattern; // empty: continuous
};

// The built-in line types with a pattern; every other built-in number is continuous.
std::optional<LineTypeDef> builtinLineType(int32_t n)
{
    // The names are only proposals: collectLineTypes() changes one when a colour style has taken
    // it already.
    switch (n) {
    case 1: return LineTypeDef{QStringLiteral("TV_DASHED"), QStringLiteral("破線 __ __ __"), *penPattern(1)};
    case 2: return LineTypeDef{QStringLiteral("TV_DOTTED"), QStringLiteral("点線 . . . ."), *penPattern(2)};
    case 3: return LineTypeDef{QStringLiteral("TV_DASHDOT"), QStringLiteral("一点鎖線 ____ . ____ ."), *penPattern(3)};
    case 4: return LineTypeDef{QStringLiteral("TV_HIDDEN"), QStringLiteral("かくれ線 _ _ _ _"), Pattern{1.5, -0.75}};
    default: return std::nullopt;
    }
}

// A name that DXF accepts for a table entry: no control characters and none of <>/\":;?*|=`.
QString tableName(const QString& text)
{
    // Blanks at both ends go first, so a text of blanks gives an empty name and the caller has to
    // supply a substitute. Inside the text each bad character becomes one underscore: "A/B:1"
    // gives "A_B_1".
    static const QString forbidden = QStringLiteral("<>/\\\":;?*|=`");
    QString s = text.trimmed();
    for (QChar& c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c))
            c = QLatin1Char('_');
    }
    return s;
}

// Names already given in one table, compared as DXF compares them (ignoring case).
class NameSet {
public:
    // `wanted`, or `wanted` with "_" and `suffix` appended when that name is taken.
    QString unique(const QString& wanted, const QString& suffix)
    {
        // The upper-case form is what is compared and stored; the returned name keeps its own
        // case. With "Wall" taken and suffix "12" the next tries are "Wall_12", "Wall_121" and
        // "Wall_122", until one is free.
        QString name = wanted;
        for (int k = 0; taken_.contains(name.toUpper()); ++k)
            name = wanted + QLatin1Char('_') + suffix + (k > 0 ? QString::number(k) : QString());
        taken_.insert(name.toUpper());
        return name;
    }

private:
    QSet<QString> taken_;
};

// ---- groups ----

QByteArray number(double v)
{
    // Catches negative zero too, which would otherwise be written with a sign.
    if (v == 0)
        return QByteArrayLiteral("0.0");
    // Fifteen significant digits, always with a decimal point whatever the locale. A whole number
    // gets ".0" to stay recognisable as a real: 5 becomes "5.0", while 1e+20 already has an
    // exponent and stays as it is.
    QByteArray s = QByteArray::number(v, 'g', 15);
    if (!s.contains('.') && !s.contains('e'))
        s += ".0";
    return s;
}

// A text value: CP932 bytes on one line.
QByteArray textValue(const QString& text)
{
    // A group's value is exactly one line, so a line break inside a text would shift every
    // following code and value. Control characters therefore become blanks before the conversion.
    QString s = text;
    for (QChar& c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return cp932::fromUnicode(s);
}

// Collects group pairs, the unit DXF is made of: a line with the code, then a line with the value.
// The typed methods only format the value and end in raw(), so the line layout is decided in one
// place.
class Groups {
public:
    // The value goes out unchanged; it must already be CP932 and hold no line break.
    void raw(int code, const QByteArray& value)
    {
        QByteArray c = QByteArray::number(code);
        // Codes are right-aligned to three places, so 0 is written with two blanks before it; a
        // four-digit code such as 1001 is left as it is.
        while (c.size() < 3)
            c.prepend(' ');
        out_ += c;
        out_ += "\r\n";
        out_ += value;
        out_ += "\r\n";
    }
    void text(int code, const QString& value) { raw(code, textValue(value)); }
    void str(int code, const char* value) { raw(code, QByteArray(value)); }
    void real(int code, double v) { raw(code, number(v)); }
    void integer(int code, int64_t v) { raw(code, QByteArray::number(v)); }
    // Handles are upper-case hexadecimal without a prefix: 26 is written as 1A.
    void handle(int code, uint32_t h) { raw(code, QByteArray::number(h, 16).toUpper()); }
    // The three coordinates lie ten codes apart: code 11 writes x as 11, y as 21 and z as 31. The
    // drawing is flat, so z is 0.
    void point(int code, double x, double y)
    {
        real(code, x);
        real(code + 10, y);
        real(code + 20, 0.0);
    }
    const QByteArray& bytes() const { return out_; }

private:
    QByteArray out_;
};

// The extents of what has been written. They start inside out, with the minimum at plus and the
// maximum at minus infinity, so the first add() sets both sides and no separate flag is needed.
struct Bounds {
    // The other three start values are computed from x0, so x0 must stay the first member
    // declared.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    void add(double x, double y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // True only while nothing was added; a single point gives x0 == x1 and counts as not empty.
    bool empty() const { return !(x0 <= x1 && y0 <= y1); }
};

// Guards the entity writers: a NaN or an infinity has no valid form in a DXF real.
bool finite(std::initializer_list<double> vs)
{
    return std::all_of(vs.begin(), vs.end(), [](double v) { return std::isfinite(v); });
}

// Entities may carry fewer values than their kind can use; a missing one reads as the fallback
// instead of reaching past the end.
double value(const CadEntity& e, size_t i, double fallback = 0)
{
    return i < e.values.size() ? e.values[i] : fallback;
}

// DXF alignment of a text: horizontal (72) and vertical (73) codes.
struct Align {
    // Both zero is the DXF default, for which text() writes neither code nor a second point.
    int h = 0; // 0 left, 1 centre, 2 right
    int v = 0; // 0 baseline, 1 bottom, 2 middle, 3 top
};

// The alignment codes of the CAD control.
Align alignOf(int16_t code)
{
    // Codes not listed here are treated as left on the baseline.
    switch (code) {
    case 0: return {0, 3};  // left, top
    case 2: return {2, 3};  // right, top
    case 6: return {1, 3};  // centre, top
    case 14: return {1, 1}; // centre, bottom
    case 16: return {0, 2}; // left, middle
    case 18: return {2, 2}; // right, middle
    default: return {0, 0}; // left, baseline
    }
}

// Indexed by the colour number itself. Row 0 only keeps the index equal to the number; the search
// in aciColor() starts at 1.
constexpr int kRgbOfAci[10][3] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                                  {0, 0, 255},   {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};

// ---- the writer ----

class Writer {
public:
    // Keeps a reference, so the document must outlive the writer and stay unchanged until run()
    // returns.
    explicit Writer(const CadDocument& doc) : doc_(doc), k_(metresPerPaperMm(doc)) {}

    // Meant for one call per Writer: handles, entity bytes and extents pile up in the members, and
    // a second call would add to those of the first.
    QByteArray run();

private:
    // The single source of handles, which makes them unique across the whole file.
    uint32_t next() { return handle_++; }

    // Tables that depend on the drawing.
    void collectLineTypes();
    void collectLayers();
    QString entityLineType(const CadEntity& e) const;

    // Entities.
    void common(const char* type, const char* subclass, int layerNo, const CadEntity& e);
    void polyline(int layerNo, const CadEntity& e, const std::vector<CadPoint>& pts);
    void line(int layerNo, const CadEntity& e, CadPoint a, CadPoint b);
    void arc(int layerNo, const CadEntity& e, double cx, double cy, double r, double a0, double a1);
    void text(int layerNo, const CadEntity& e, const QString& s, double x, double y, double height, double width,
              double rotation, double oblique, Align align);
    void entity(int layerNo, const CadEntity& e);
    void linearDim(int layerNo, const CadEntity& e);
    void angleDim(int layerNo, const CadEntity& e);

    QByteArray header() const;
    QByteArray tables();
    QByteArray objects() const;

    // The drawing being written; it is only read.
    const CadDocument& doc_;
    // Metres for one millimetre on paper. At scale 100 it is 0.1, so a text 3 mm high is written
    // 0.3 high.
    const double k_;
    // The next free handle. Counting starts at 1 because 0 stands for "no owner" in the tables and
    // the root dictionary.
    uint32_t handle_ = 1;
    // The ENTITIES section, kept apart because it is filled before the tables that precede it in
    // the file.
    Groups ents_;
    // Grows with each entity written; tables() and header() read it once it is complete.
    Bounds bounds_;

    // Fixed handles of the skeleton.
    uint32_t hVport_ = 0, hLtype_ = 0, hLayer_ = 0, hStyle_ = 0, hView_ = 0, hUcs_ = 0, hAppid_ = 0, hDimstyle_ = 0,
             hBlockRecord_ = 0;
    uint32_t hModel_ = 0, hPaper_ = 0, hModelBlock_ = 0, hModelEnd_ = 0, hPaperBlock_ = 0, hPaperEnd_ = 0;
    uint32_t hRoot_ = 0, hGroups_ = 0, hLayouts_ = 0, hMlineStyles_ = 0, hPlotStyles_ = 0, hPlaceholder_ = 0,
             hModelLayout_ = 0, hPaperLayout_ = 0, hMlineStandard_ = 0;

    // Line types by number, as written.
    std::map<int32_t, LineTypeDef> lineTypes_;
    // DXF names of the written layers by layer number.
    std::map<int, QString> layerNames_;
};

// Works on the finished map, so collectLineTypes() must have run. Numbers without an entry are the
// continuous ones.
QString Writer::entityLineType(const CadEntity& e) const
{
    const auto it = lineTypes_.find(e.lineType);
    return it != lineTypes_.end() ? it->second.name : QStringLiteral("Continuous");
}

void Writer::collectLineTypes()
{
    // The three standard names are claimed first, since tables() writes them itself; a colour
    // style called "Continuous" then gets its number appended.
    NameSet names;
    for (const char* n : {"ByBlock", "ByLayer", "Continuous"})
        names.unique(QString::fromLatin1(n), QString());
    // Every colour style, then the built-in numbers that a layer or an entity uses.
    const auto& styles = doc_.colorStyles();
    // Each style becomes a line type, used or not, under the number entities refer to it by: the
    // first style is kFirstStyle, the next one more.
    for (size_t i = 0; i < styles.size(); ++i) {
        const int32_t n = CadDocument::kFirstStyle + static_cast<int32_t>(i);
        QString name = tableName(styles[i].name);
        if (name.isEmpty())
            name = QStringLiteral("TV_STYLE");
        // A style whose pen has no pattern still gets an entry with an empty pattern, so its name
        // survives in the file as a continuous line type.
        LineTypeDef def{names.unique(name, QString::number(n)), styles[i].name, penPattern(styles[i].a).value_or(Pattern{})};
        lineTypes_[n] = def;
    }
    // Adds a built-in type at its first use. Numbers that are known already or belong to a colour
    // style are passed over.
    const auto use = [&](int32_t n) {
        if (lineTypes_.count(n) || doc_.style(n))
            return;
        // Continuous built-in numbers get no entry; that absence is what makes the later lookups
        // answer "Continuous".
        if (auto def = builtinLineType(n)) {
            // If a colour style is already named TV_DASHED, built-in type 1 becomes TV_DASHED_1.
            def->name = names.unique(def->name, QString::number(n));
            lineTypes_[n] = *def;
        }
    };
    // The layers' own line types count as well as those of the entities, because the LAYER table
    // names them too.
    for (int n = 0; n < CadDocument::kLayers; ++n) {
        const cad::CadLayer& l = doc_.layer(n);
        use(l.lineType);
        for (const CadEntity& e : l.entities)
            use(e.lineType);
    }
}

void Writer::collectLayers()
{
    NameSet names;
    // Layer "0" is written by tables() in any case, so no layer of the drawing may take its name.
    names.unique(QStringLiteral("0"), QString());
    for (int n = 0; n < CadDocument::kLayers; ++n) {
        const cad::CadLayer& l = doc_.layer(n);
        // Skips only layers with neither a name nor content. One with entities must stay even if
        // nameless, because run() walks the map filled here and would otherwise lose them.
        if (l.name.isEmpty() && l.romanName.isEmpty() && l.entities.empty())
            continue;
        // The roman name comes first, then the other name, then one made from the number, such as
        // "Layer7". The test comes after cleaning, since a name of blanks is empty only then.
        QString name = tableName(l.romanName);
        if (name.isEmpty())
            name = tableName(l.name);
        if (name.isEmpty())
            name = QStringLiteral("Layer%1").arg(n);
        // If layers 3 and 7 are both called WALL, they become WALL and WALL_7.
        layerNames_[n] = names.unique(name, QString::number(n));
    }
}

void Writer::common(const char* type, const char* subclass, int layerNo, const CadEntity& e)
{
    // Writes the groups that every entity starts with and takes a handle for it. Callers must do
    // all their checks first: after this call the entity has begun and cannot be taken back.
    ents_.str(0, type);
    ents_.handle(5, next());
    ents_.handle(330, hModel_);
    ents_.str(100, "AcDbEntity");
    // The operator would insert an empty name for an unknown number; this does not happen, as
    // run() passes only numbers that are in the map.
    ents_.text(8, layerNames_[layerNo]);
    const cad::CadLayer& l = doc_.layer(layerNo);
    const QString lt = entityLineType(e);
    const auto own = lineTypes_.find(l.lineType);
    const QString layerLt = own != lineTypes_.end() ? own->second.name : QStringLiteral("Continuous");
    // Without code 6 an entity follows its layer, so the line type is written only where the two
    // differ.
    if (lt != layerLt)
        ents_.text(6, lt);
    // Only a colour style carries a colour of its own; otherwise code 62 is left out and the
    // layer's colour applies.
    if (doc_.style(e.lineType))
        ents_.integer(62, aciColor(doc_, e.lineType));
    // Must come last here: the groups the caller writes next belong to this subclass.
    ents_.str(100, subclass);
}

void Writer::polyline(int layerNo, const CadEntity& e, const std::vector<CadPoint>& pts)
{
    // A single point has no extent to draw, and neither has an empty list.
    if (pts.size() < 2)
        return;
    // All points are checked before the first group goes out, so one bad coordinate drops the
    // entire polyline rather than leaving half of it.
    for (const CadPoint& p : pts) {
        if (!finite({p.x, p.y}))
            return;
    }
    common("LWPOLYLINE", "AcDbPolyline", layerNo, e);
    ents_.integer(90, static_cast<int64_t>(pts.size()));
    // Flag 0 is an open polyline; a closed outline has to repeat its first point at the end.
    ents_.integer(70, 0);
    for (const CadPoint& p : pts) {
        ents_.real(10, p.x);
        ents_.real(20, p.y);
        bounds_.add(p.x, p.y);
    }
}

void Writer::line(int layerNo, const CadEntity& e, CadPoint a, CadPoint b)
{
    // Drops lines without length, such as the extension line of a dimension that lies on its
    // measured point.
    if (a == b)
        return;
    // Goes out as a polyline of two vertices, so the checks and the extents are handled there.
    polyline(layerNo, e, {a, b});
}

void Writer::arc(int layerNo, const CadEntity& e, double cx, double cy, double r, double a0, double a1)
{
    if (!finite({cx, cy, r, a0, a1}) || r <= 0)
        return;
    // Anticlockwise from a0 to a1, as the drawing surface draws it: the same angle (or a whole
    // turn or more) is the full circle.
    const double span = a1 - a0;
    // fmod keeps the sign of the span, hence the absolute values in the next test.
    const double rest = std::fmod(span, kTurn);
    // Spans of 0 and of 2.5 turns both give a circle. From 270 to 90 degrees the span is minus
    // half a turn, so it stays an arc, running anticlockwise through 0.
    const bool full = std::abs(span) >= kTurn - 1e-12 ? true : std::abs(rest) <= 1e-12;
    // The extents take in the whole circle even when only an arc of it is drawn, so they can be
    // larger than the visible part.
    bounds_.add(cx - r, cy - r);
    bounds_.add(cx + r, cy + r);
    if (full) {
        common("CIRCLE", "AcDbCircle", layerNo, e);
        ents_.point(10, cx, cy);
        ents_.real(40, r);
        return;
    }
    // Brings an angle into the range from 0 up to 360: minus a quarter turn gives 270. The second
    // step is needed because fmod leaves negative angles negative.
    const auto degrees = [](double a) {
        double d = std::fmod(angles::RadToDeg(a), 360.0);
        if (d < 0)
            d += 360.0;
        return d;
    };
    // An arc has two subclass parts: centre and radius under AcDbCircle, the angles under AcDbArc.
    common("ARC", "AcDbCircle", layerNo, e);
    ents_.point(10, cx, cy);
    ents_.real(40, r);
    ents_.str(100, "AcDbArc");
    ents_.real(50, degrees(a0));
    ents_.real(51, degrees(a1));
}

void Writer::text(int layerNo, const CadEntity& e, const QString& s, double x, double y, double height, double width,
                  double rotation, double oblique, Align align)
{
    // An unusable text is left out without a message. The height must be positive because the
    // width factor below divides by it.
    if (s.isEmpty() || !finite({x, y, height, width, rotation, oblique}) || height <= 0)
        return;
    common("TEXT", "AcDbText", layerNo, e);
    ents_.point(10, x, y);
    ents_.real(40, height);
    ents_.text(1, s);
    const double deg = angles::RadToDeg(rotation);
    if (deg != 0)
        ents_.real(50, deg);
    // The width is written as a factor of the height: width 2 at height 4 gives 0.5. A width of 0
    // or less means none was given and leaves the factor at its default of 1.
    if (width > 0 && width != height)
        ents_.real(41, width / height);
    if (oblique != 0)
        ents_.real(51, angles::RadToDeg(oblique));
    // The style is defined in tables(), and both places must use the same name.
    ents_.str(7, "TELVOR");
    if (align.h != 0)
        ents_.integer(72, align.h);
    // With any alignment other than the default, readers place the text by this second point, so
    // it repeats the position.
    if (align.h != 0 || align.v != 0)
        ents_.point(11, x, y);
    // The subclass marker is written twice in a TEXT entity; the vertical alignment belongs to the
    // second part.
    ents_.str(100, "AcDbText");
    if (align.v != 0)
        ents_.integer(73, align.v);
    // Only the anchor counts for the extents, not the length of the text.
    bounds_.add(x, y);
}

// A linear dimension: the dimension line between its two ends, an extension line from each
// measured point to its end, an open arrow at each end and the measured length above the
// middle of the dimension line, on the side away from the measured points.
void Writer::linearDim(int layerNo, const CadEntity& e)
{
    // The highest index read below is 12, the text height in paper millimetres.
    if (e.values.size() < 13)
        return;
    const CadPoint a{e.values[0], e.values[1]}, b{e.values[2], e.values[3]};
    const CadPoint p1{e.values[4], e.values[5]}, p2{e.values[6], e.values[7]};
    const double h = e.values[12] * k_;
    if (!finite({a.x, a.y, b.x, b.y, p1.x, p1.y, p2.x, p2.y, h}))
        return;
    line(layerNo, e, a, b);
    line(layerNo, e, p1, a);
    line(layerNo, e, p2, b);
    // With both ends in one place there is no direction for arrows or text, so only the extension
    // lines drawn above remain.
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len <= 0 || h <= 0)
        return;
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    // An arrow is as long as the text is high but at most a third of the line, so the two never
    // meet: height 0.3 on a line of 0.6 gives 0.2.
    const double arrow = std::min(h, len / 3);
    // The sign turns the direction round for the second end, so that both arrows open towards the
    // middle of the line.
    for (const auto& [tip, s] : {std::pair{a, 1.0}, std::pair{b, -1.0}}) {
        const CadPoint back{tip.x + s * ux * arrow, tip.y + s * uy * arrow};
        // Three points make the open arrow: one wing end, the tip, the other wing end. Each wing
        // end lies a third of the arrow's length to the side.
        polyline(layerNo, e,
                 {CadPoint{back.x - uy * arrow / 3, back.y + ux * arrow / 3}, tip,
                  CadPoint{back.x + uy * arrow / 3, back.y - ux * arrow / 3}});
    }
    // Read from left to right (or upwards).
    double rx = ux, ry = uy;
    // Turns a direction that points left, or straight down, by half a turn. The tolerance makes a
    // nearly vertical line count as vertical; one running down from (0, 5) to (0, 0) has its text
    // reading upwards at 90 degrees.
    if (rx < -1e-9 || (std::abs(rx) <= 1e-9 && ry < 0)) {
        rx = -rx;
        ry = -ry;
    }
    const CadPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // The text's upward direction and the side away from the measured points.
    const double nx = -ry, ny = rx;
    const double awayX = mid.x - (p1.x + p2.x) / 2, awayY = mid.y - (p1.y + p2.y) / 2;
    // The sign of the dot product tells the side. For a horizontal line at y = 2 over points at y
    // = 0 it is positive, and for one at y = -2 negative; zero counts as above.
    const bool above = awayX * nx + awayY * ny >= 0;
    // A fifth of the text height separates text and line; below the line the offset is negative.
    const double gap = 0.2 * h * (above ? 1 : -1);
    // The number is the distance between the measured points, not the length of the dimension
    // line. Above the line the text stands on its bottom edge, below it hangs from its top, so it
    // grows away from the line either way.
    text(layerNo, e, linearDimText(std::hypot(p2.x - p1.x, p2.y - p1.y)), mid.x + nx * gap, mid.y + ny * gap, h, h,
         std::atan2(ry, rx), 0, Align{1, above ? 1 : 3});
}

// An angle mark: its two arms (inner point to outer point), the arc about the vertex at
// three quarters of the shorter arm between them, and its text when it is not blank.
void Writer::angleDim(int layerNo, const CadEntity& e)
{
    // Five points take up values 0 to 9, and the text height is value 10.
    if (e.values.size() < 11)
        return;
    const auto pt = [&](size_t i) { return CadPoint{e.values[i], e.values[i + 1]}; };
    const CadPoint v = pt(0), tl = pt(2), tr = pt(4), bl = pt(6), br = pt(8);
    const double h = e.values[10] * k_;
    if (!finite({v.x, v.y, tl.x, tl.y, tr.x, tr.y, bl.x, bl.y, br.x, br.y, h}))
        return;
    line(layerNo, e, tl, bl);
    line(layerNo, e, tr, br);
    // Both radii are measured from the vertex to the outer arm ends. An outer end on the vertex
    // has no direction, so no arc is drawn then.
    const double r1 = std::hypot(bl.x - v.x, bl.y - v.y), r2 = std::hypot(br.x - v.x, br.y - v.y);
    if (r1 > 0 && r2 > 0) {
        const double a1 = std::atan2(bl.y - v.y, bl.x - v.x), a2 = std::atan2(br.y - v.y, br.x - v.x);
        // The turn from the first arm anticlockwise to the second, brought into the range from 0
        // to one full turn.
        double sweep = std::fmod(a2 - a1, kTurn);
        if (sweep < 0)
            sweep += kTurn;
        // Arms in the same direction get no arc; arc() would take the equal angles for a full
        // circle.
        if (sweep > 1e-12 && std::abs(sweep - kTurn) > 1e-12) {
            // Chooses the smaller side of the angle. With arms at 10 and 300 degrees the sweep is
            // 290, so the arc runs from 300 to 10 and spans 70.
            if (sweep <= angles::kPi)
                arc(layerNo, e, v.x, v.y, 0.75 * std::min(r1, r2), a1, a2);
            else
                arc(layerNo, e, v.x, v.y, 0.75 * std::min(r1, r2), a2, a1);
        }
    }
    // The text is centred halfway between the outer ends of the two arms.
    if (!e.text.trimmed().isEmpty())
        text(layerNo, e, e.text, (bl.x + br.x) / 2, (bl.y + br.y) / 2, h, h, 0, 0, Align{1, 2});
}

void Writer::entity(int layerNo, const CadEntity& e)
{
    switch (e.kind) {
    case EntityKind::Polyline:
        polyline(layerNo, e, e.points);
        break;
    case EntityKind::Arc:
        arc(layerNo, e, e.cx, e.cy, e.radius, e.startAngle, e.endAngle);
        break;
    case EntityKind::Text: {
        // The first point is the position if there is one; otherwise values 0 and 1 are.
        const CadPoint at = e.points.empty() ? CadPoint{value(e, 0), value(e, 1)} : e.points.front();
        // Value 2 is the width and 3 the height, both in paper millimetres; 4 is the oblique angle
        // and 5 the rotation, in radians. If value 3 is missing the height is 0, and text() writes
        // nothing.
        text(layerNo, e, e.text, at.x, at.y, value(e, 3) * k_, value(e, 2) * k_, value(e, 5), value(e, 4),
             alignOf(e.align));
        break;
    }
    case EntityKind::Leader: {
        // The polyline of its vertices; the text stands on the shoulder from the elbow on,
        // running the way the shoulder runs.
        if (e.points.size() < 2)
            break;
        polyline(layerNo, e, e.points);
        // A leader of two vertices has no shoulder: its text stands at the end.
        const CadPoint end = e.points.back();
        // With two vertices the first one only serves to find out which way the leader runs.
        const CadPoint elbow = e.points.size() >= 3 ? e.points[e.points.size() - 2] : e.points.front();
        const bool right = end.x >= elbow.x;
        const CadPoint at = e.points.size() >= 3 ? elbow : end;
        const double h = value(e, 1) * k_;
        // For vertices (0, 0), (2, 2), (5, 2) the text starts at x = 2, a fifth of its height
        // above the shoulder. If the shoulder runs to the left, the text is right-aligned at the
        // elbow and extends left.
        text(layerNo, e, e.text, at.x, at.y + 0.2 * h, h, value(e, 0) * k_, 0, 0, Align{right ? 0 : 2, 1});
        break;
    }
    case EntityKind::LinearDim:
        linearDim(layerNo, e);
        break;
    case EntityKind::AngleDim:
        angleDim(layerNo, e);
        break;
    case EntityKind::None:
        break;
    }
}

QByteArray Writer::header() const
{
    // Needs the final extents and the final handle count, so run() calls this after the entities
    // and the tables.
    Groups g;
    g.str(0, "SECTION");
    g.str(2, "HEADER");
    g.str(9, "$ACADVER");
    g.str(1, "AC1015");
    g.str(9, "$ACADMAINTVER");
    g.integer(70, 6);
    g.str(9, "$DWGCODEPAGE");
    // Has to agree with the encoding textValue() uses, or readers would misread the Japanese
    // texts.
    g.str(3, "ANSI_932");
    g.str(9, "$INSBASE");
    g.point(10, 0, 0);
    // Without any entity the extents are still infinite, so zeros are written in their place.
    const bool none = bounds_.empty();
    g.str(9, "$EXTMIN");
    g.point(10, none ? 0 : bounds_.x0, none ? 0 : bounds_.y0);
    g.str(9, "$EXTMAX");
    g.point(10, none ? 0 : bounds_.x1, none ? 0 : bounds_.y1);
    // The sheet, from the window that ties its centre to the section's.
    const CadDocument::Window& w = doc_.window();
    double lx0 = none ? 0 : bounds_.x0, ly0 = none ? 0 : bounds_.y0, lx1 = none ? 0 : bounds_.x1,
           ly1 = none ? 0 : bounds_.y1;
    // Without a usable window the limits stay equal to the extents.
    if (w.a > 0 && w.b > 0 && finite({w.a, w.b, w.c, w.d})) {
        lx0 = w.c - w.a * k_;
        lx1 = w.c + w.a * k_;
        ly0 = w.d - w.b * k_;
        ly1 = w.d + w.b * k_;
    }
    g.str(9, "$LIMMIN");
    g.real(10, lx0);
    g.real(20, ly0);
    g.str(9, "$LIMMAX");
    g.real(10, lx1);
    g.real(20, ly1);
    g.str(9, "$LTSCALE");
    g.real(40, 1.0);
    g.str(9, "$TEXTSTYLE");
    g.str(7, "TELVOR");
    g.str(9, "$CLAYER");
    g.str(8, "0");
    g.str(9, "$CELTYPE");
    g.str(6, "ByLayer");
    g.str(9, "$DIMSTYLE");
    g.str(2, "Standard");
    g.str(9, "$LUNITS");
    g.integer(70, 2);
    g.str(9, "$MEASUREMENT");
    g.integer(70, 1);
    // Unit 6 is the metre, matching the metres that k_ yields.
    g.str(9, "$INSUNITS");
    g.integer(70, 6);
    // The handle seed must be above every handle in the file. As the counter is already one past
    // the last, it can be written as it stands.
    g.str(9, "$HANDSEED");
    g.handle(5, handle_);
    g.str(0, "ENDSEC");

    g.str(0, "SECTION");
    g.str(2, "CLASSES");
    // Declares the object types beyond the basic set that objects() writes.
    for (const auto& [dxfName, cppName] : {std::pair{"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"},
                                           std::pair{"ACDBPLACEHOLDER", "AcDbPlaceHolder"},
                                           std::pair{"LAYOUT", "AcDbLayout"}}) {
        g.str(0, "CLASS");
        g.str(1, dxfName);
        g.str(2, cppName);
        g.str(3, "ObjectDBX Classes");
        g.integer(90, 0);
        g.integer(280, 0);
        g.integer(281, 0);
    }
    g.str(0, "ENDSEC");
    return g.bytes();
}

QByteArray Writer::tables()
{
    // Takes a handle for each record, which is why it is not const and must run before header().
    // Besides the TABLES section it writes the BLOCKS section.
    Groups g;
    // Opens a table. The count passed in has to match the records that follow, and the caller
    // closes the table with ENDTAB.
    const auto table = [&](const char* name, uint32_t h, int count) {
        g.str(0, "TABLE");
        g.str(2, name);
        g.handle(5, h);
        g.handle(330, 0);
        g.str(100, "AcDbSymbolTable");
        g.integer(70, count);
    };
    // Starts a table record with a new handle; the owner is the handle of its table.
    const auto record = [&](const char* type, const char* subclass, uint32_t owner) {
        g.str(0, type);
        g.handle(5, next());
        g.handle(330, owner);
        g.str(100, "AcDbSymbolTableRecord");
        g.str(100, subclass);
    };
    g.str(0, "SECTION");
    g.str(2, "TABLES");

    // The active viewport shows the whole drawing.
    table("VPORT", hVport_, 1);
    record("VPORT", "AcDbViewportTableRecord", hVport_);
    g.str(2, "*Active");
    g.integer(70, 0);
    const bool none = bounds_.empty();
    // The lower limit keeps a drawing of one point or one straight line from giving a zero size,
    // which would break the division for the aspect ratio.
    const double w = none ? 1 : std::max(bounds_.x1 - bounds_.x0, 1e-6);
    const double h = none ? 1 : std::max(bounds_.y1 - bounds_.y0, 1e-6);
    g.real(10, 0.0);
    g.real(20, 0.0);
    g.real(11, 1.0);
    g.real(21, 1.0);
    g.real(12, none ? 0 : (bounds_.x0 + bounds_.x1) / 2);
    g.real(22, none ? 0 : (bounds_.y0 + bounds_.y1) / 2);
    g.real(13, 0.0);
    g.real(23, 0.0);
    g.real(14, 0.5);
    g.real(24, 0.5);
    g.real(15, 0.5);
    g.real(25, 0.5);
    g.point(16, 0, 0);
    g.raw(36, "1.0");
    g.point(17, 0, 0);
    // The height of the view leaves a margin of 5 %. For a drawing 20 wide and 10 high it is 10.5,
    // and the ratio of 2 makes the view 21 wide.
    g.real(40, h * 1.05);
    g.real(41, w / h);
    g.real(42, 50.0);
    g.real(43, 0.0);
    g.real(44, 0.0);
    g.real(50, 0.0);
    g.real(51, 0.0);
    g.integer(71, 0);
    g.integer(72, 1000);
    g.integer(73, 1);
    g.integer(74, 3);
    g.integer(75, 0);
    g.integer(76, 0);
    g.integer(77, 0);
    g.integer(78, 0);
    g.integer(281, 0);
    g.integer(65, 0);
    g.str(0, "ENDTAB");

    table("LTYPE", hLtype_, 3 + static_cast<int>(lineTypes_.size()));
    const auto ltype = [&](const QString& name, const QString& description, const Pattern& pattern) {
        record("LTYPE", "AcDbLinetypeTableRecord", hLtype_);
        g.text(2, name);
        g.integer(70, 0);
        g.text(3, description);
        g.integer(72, 65);
        g.integer(73, static_cast<int64_t>(pattern.size()));
        // The total is the length of one repeat, gaps included. Dashes of 3 and gaps of 1.5 at a
        // factor of 0.1 give 0.3, -0.15 and a total of 0.45.
        double total = 0;
        for (double d : pattern)
            total += std::abs(d) * k_;
        g.real(40, total);
        for (double d : pattern) {
            g.real(49, d * k_);
            g.integer(74, 0);
        }
    };
    // These three are the fixed part of the count given when the table was opened.
    ltype(QStringLiteral("ByBlock"), QString(), {});
    ltype(QStringLiteral("ByLayer"), QString(), {});
    ltype(QStringLiteral("Continuous"), QStringLiteral("実線 ________"), {});
    for (const auto& [n, def] : lineTypes_)
        ltype(def.name, def.description, def.pattern);
    g.str(0, "ENDTAB");

    table("LAYER", hLayer_, 1 + static_cast<int>(layerNames_.size()));
    const auto layer = [&](const QString& name, int color, const QString& lineType, const QString* description) {
        record("LAYER", "AcDbLayerTableRecord", hLayer_);
        g.text(2, name);
        g.integer(70, 0);
        g.integer(62, color);
        g.text(6, lineType);
        g.integer(370, -3);
        // Refers to the "Normal" plot style, which objects() writes under this handle.
        g.handle(390, hPlaceholder_);
        // Extended data is only valid under an application name registered in the APPID table, so
        // the same name is listed there.
        if (description) {
            // The Japanese name as the layer's description.
            g.str(1001, "AcAecLayerStandard");
            g.str(1000, "");
            g.text(1000, *description);
        }
    };
    // The standard layer carries no description and is the one added to the count of the table.
    layer(QStringLiteral("0"), 7, QStringLiteral("Continuous"), nullptr);
    for (const auto& [n, name] : layerNames_) {
        const cad::CadLayer& l = doc_.layer(n);
        const auto lt = lineTypes_.find(l.lineType);
        layer(name, aciColor(doc_, l.color), lt != lineTypes_.end() ? lt->second.name : QStringLiteral("Continuous"),
              &l.name);
    }
    g.str(0, "ENDTAB");

    table("STYLE", hStyle_, 2);
    const auto style = [&](const char* name, const char* font) {
        record("STYLE", "AcDbTextStyleTableRecord", hStyle_);
        g.str(2, name);
        g.integer(70, 0);
        // Height 0 means not fixed, so each text keeps the height given in its own entity.
        g.real(40, 0.0);
        g.real(41, 1.0);
        g.real(50, 0.0);
        g.integer(71, 0);
        g.real(42, 2.5);
        g.str(3, font);
        g.str(4, "");
    };
    style("Standard", "txt");
    // The style that text() and the header refer to by name.
    style("TELVOR", "msgothic.ttc");
    g.str(0, "ENDTAB");

    table("VIEW", hView_, 0);
    g.str(0, "ENDTAB");
    table("UCS", hUcs_, 0);
    g.str(0, "ENDTAB");

    table("APPID", hAppid_, 2);
    for (const char* name : {"ACAD", "AcAecLayerStandard"}) {
        record("APPID", "AcDbRegAppTableRecord", hAppid_);
        g.str(2, name);
        g.integer(70, 0);
    }
    g.str(0, "ENDTAB");

    table("DIMSTYLE", hDimstyle_, 1);
    g.str(100, "AcDbDimStyleTable");
    g.str(0, "DIMSTYLE");
    // A dimension style carries its handle under code 105 instead of 5, so record() cannot be used
    // for it.
    g.handle(105, next());
    g.handle(330, hDimstyle_);
    g.str(100, "AcDbSymbolTableRecord");
    g.str(100, "AcDbDimStyleTableRecord");
    g.str(2, "Standard");
    g.integer(70, 0);
    g.str(0, "ENDTAB");

    table("BLOCK_RECORD", hBlockRecord_, 2);
    for (const auto& [h2, name, layout] : {std::tuple{hModel_, "*Model_Space", hModelLayout_},
                                           std::tuple{hPaper_, "*Paper_Space", hPaperLayout_}}) {
        g.str(0, "BLOCK_RECORD");
        // Uses the handle reserved in run(), because the entities already written name the model
        // space record as their owner.
        g.handle(5, h2);
        g.handle(330, hBlockRecord_);
        g.str(100, "AcDbSymbolTableRecord");
        g.str(100, "AcDbBlockTableRecord");
        g.str(2, name);
        // Links the block to its layout; the layout points back to the block in objects().
        g.handle(340, layout);
    }
    g.str(0, "ENDTAB");
    g.str(0, "ENDSEC");

    g.str(0, "SECTION");
    g.str(2, "BLOCKS");
    // Both blocks are empty pairs of begin and end, since the entities themselves stand in the
    // ENTITIES section.
    for (const auto& [owner, begin, end, name] : {std::tuple{hModel_, hModelBlock_, hModelEnd_, "*Model_Space"},
                                                  std::tuple{hPaper_, hPaperBlock_, hPaperEnd_, "*Paper_Space"}}) {
        g.str(0, "BLOCK");
        g.handle(5, begin);
        g.handle(330, owner);
        g.str(100, "AcDbEntity");
        g.str(8, "0");
        g.str(100, "AcDbBlockBegin");
        g.str(2, name);
        g.integer(70, 0);
        g.point(10, 0, 0);
        g.str(3, name);
        g.str(1, "");
        g.str(0, "ENDBLK");
        g.handle(5, end);
        g.handle(330, owner);
        g.str(100, "AcDbEntity");
        g.str(8, "0");
        g.str(100, "AcDbBlockEnd");
    }
    g.str(0, "ENDSEC");
    return g.bytes();
}

QByteArray Writer::objects() const
{
    // Works only with handles reserved at the start and takes no new ones.
    Groups g;
    g.str(0, "SECTION");
    g.str(2, "OBJECTS");
    // Writes a dictionary with its entries, each a name and the handle of its object. The object
    // itself has to be written under that same handle further down.
    const auto dictionary = [&](const char* type, uint32_t h, uint32_t owner,
                                std::initializer_list<std::pair<const char*, uint32_t>> entries) {
        g.str(0, type);
        g.handle(5, h);
        g.handle(330, owner);
        g.str(100, "AcDbDictionary");
        g.integer(281, 1);
        for (const auto& [name, entry] : entries) {
            g.str(3, name);
            g.handle(350, entry);
        }
    };
    // The root dictionary has no owner and must be the first object of the section.
    dictionary("DICTIONARY", hRoot_, 0,
               {{"ACAD_GROUP", hGroups_},
                {"ACAD_LAYOUT", hLayouts_},
                {"ACAD_MLINESTYLE", hMlineStyles_},
                {"ACAD_PLOTSTYLENAME", hPlotStyles_}});
    dictionary("DICTIONARY", hGroups_, hRoot_, {});
    dictionary("DICTIONARY", hLayouts_, hRoot_, {{"Model", hModelLayout_}, {"Layout1", hPaperLayout_}});
    dictionary("DICTIONARY", hMlineStyles_, hRoot_, {{"Standard", hMlineStandard_}});
    dictionary("ACDBDICTIONARYWDFLT", hPlotStyles_, hRoot_, {{"Normal", hPlaceholder_}});
    // Continues the dictionary just written: this kind has a second part naming its default entry,
    // so nothing may come between.
    g.str(100, "AcDbDictionaryWithDefault");
    g.handle(340, hPlaceholder_);
    g.str(0, "ACDBPLACEHOLDER");
    g.handle(5, hPlaceholder_);
    g.handle(330, hPlotStyles_);

    for (const auto& [h, name, block, tab] : {std::tuple{hModelLayout_, "Model", hModel_, 0},
                                              std::tuple{hPaperLayout_, "Layout1", hPaper_, 1}}) {
        g.str(0, "LAYOUT");
        g.handle(5, h);
        g.handle(330, hLayouts_);
        g.str(100, "AcDbPlotSettings");
        g.str(1, "");
        g.str(2, "none_device");
        g.str(4, "");
        g.str(6, "");
        for (int code : {40, 41, 42, 43})
            g.real(code, 0.0);
        g.real(44, 841.0);
        g.real(45, 594.0);
        for (int code : {46, 47, 48, 49, 140, 141})
            g.real(code, 0.0);
        g.real(142, 1.0);
        g.real(143, 1.0);
        // The value 1024 marks the layout as the model tab.
        g.integer(70, tab == 0 ? 1024 : 0);
        g.integer(72, 1);
        g.integer(73, 0);
        g.integer(74, 5);
        g.str(7, "");
        g.integer(75, 16);
        g.real(147, 1.0);
        g.real(148, 0.0);
        g.real(149, 0.0);
        g.str(100, "AcDbLayout");
        g.str(1, name);
        g.integer(70, 1);
        g.integer(71, tab);
        g.real(10, 0.0);
        g.real(20, 0.0);
        g.real(11, 841.0);
        g.real(21, 594.0);
        g.point(12, 0, 0);
        g.point(14, 1e20, 1e20);
        g.raw(34, "1e+20");
        g.point(15, -1e20, -1e20);
        g.raw(35, "-1e+20");
        g.real(146, 0.0);
        g.point(13, 0, 0);
        g.real(16, 1.0);
        g.real(26, 0.0);
        g.real(36, 0.0);
        g.real(17, 0.0);
        g.real(27, 1.0);
        g.real(37, 0.0);
        g.integer(76, 1);
        // The handle of the layout's block record, the other half of the link made in tables().
        g.handle(330, block);
    }
    g.str(0, "MLINESTYLE");
    g.handle(5, hMlineStandard_);
    g.str(102, "{ACAD_REACTORS");
    g.handle(330, hMlineStyles_);
    g.str(102, "}");
    g.handle(330, hMlineStyles_);
    g.str(100, "AcDbMlineStyle");
    g.str(2, "Standard");
    g.integer(70, 0);
    g.str(3, "");
    g.integer(62, 256);
    g.real(51, 90.0);
    g.real(52, 90.0);
    // The number of elements, which must match the offsets in the loop below.
    g.integer(71, 2);
    for (double offset : {0.5, -0.5}) {
        g.real(49, offset);
        g.integer(62, 256);
        g.str(6, "BYLAYER");
    }
    g.str(0, "ENDSEC");
    // Ends the whole file, so this part has to stay the last one that run() joins.
    g.str(0, "EOF");
    return g.bytes();
}

QByteArray Writer::run()
{
    // Handles of the skeleton are given out first because its parts refer to each other, and the
    // entities to the model space, before those parts are written.
    for (uint32_t* h : {&hVport_, &hLtype_, &hLayer_, &hStyle_, &hView_, &hUcs_, &hAppid_, &hDimstyle_,
                        &hBlockRecord_, &hModel_, &hPaper_, &hModelBlock_, &hModelEnd_, &hPaperBlock_, &hPaperEnd_,
                        &hRoot_, &hGroups_, &hLayouts_, &hMlineStyles_, &hPlotStyles_, &hPlaceholder_,
                        &hModelLayout_, &hPaperLayout_, &hMlineStandard_})
        *h = next();
    // Names come before entities, as common() looks up both line types and layers while writing.
    collectLineTypes();
    collectLayers();
    ents_.str(0, "SECTION");
    ents_.str(2, "ENTITIES");
    // Goes through the layers in ascending number and keeps the order of the entities within each.
    for (const auto& [n, name] : layerNames_) {
        for (const CadEntity& e : doc_.layer(n).entities)
            entity(n, e);
    }
    ents_.str(0, "ENDSEC");
    // Stored in a variable first, so that all handles are taken by the time header() writes the
    // seed.
    const QByteArray t = tables();
    const QByteArray o = objects();
    return header() + t + ents_.bytes() + o;
}

} // namespace

// A scale of 0 or less is replaced by 100, which gives 0.1, so the factor is always positive.
double metresPerPaperMm(const CadDocument& doc) { return (doc.scale() > 0 ? doc.scale() : 100) / 1000.0; }

// Two decimals: a distance of 5 reads "5.00".
QString linearDimText(double length) { return vb::Format(length, QStringLiteral("0.00")); }

int aciColor(const CadDocument& doc, int32_t color)
{
    // Numbers 1 to 9 are DXF colour numbers already and pass unchanged.
    if (color >= 1 && color <= 9)
        return color;
    if (const cad::CadColorStyle* s = doc.style(color)) {
        // VB colours: red in the low byte.
        const int r = s->color1 & 0xFF, g = (s->color1 >> 8) & 0xFF, b = (s->color1 >> 16) & 0xFF;
        // Looks for the table colour with the smallest sum of squared differences. A style with
        // red 255 and no green or blue matches colour 1 exactly, at distance 0.
        int best = 7;
        long bestDistance = std::numeric_limits<long>::max();
        for (int i = 1; i <= 9; ++i) {
            const long dr = r - kRgbOfAci[i][0], dg = g - kRgbOfAci[i][1], db = b - kRgbOfAci[i][2];
            const long d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lower number when two colours are equally near.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }
    // A number that is neither a plain colour nor a style gets the default colour, the one layer
    // "0" has.
    return 7;
}

QString lineTypeName(const CadDocument& doc, int32_t lineType)
{
    // Gives the name before any clash is resolved: for two styles of the same name it returns that
    // name twice, while the file has a number appended to the second.
    if (const cad::CadColorStyle* s = doc.style(lineType)) {
        const QString name = tableName(s->name);
        return name.isEmpty() ? QStringLiteral("TV_STYLE") : name;
    }
    if (auto def = builtinLineType(lineType))
        return def->name;
    return QStringLiteral("Continuous");
}

// Each call uses a fresh Writer, so handles and extents start anew.
QByteArray write(const CadDocument& doc) { return Writer(doc).run(); }

} // namespace dxf
