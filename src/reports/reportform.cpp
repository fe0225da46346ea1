/*
 * Turns a form file into a ReportForm and answers lookups on forms and built pages. ReadReportForm
 * loads the bytes, returns the kept form if path and content match, and otherwise calls
 * ParseReportForm, which walks the XML and fills the parts through readItems. The small attribute
 * readers throw ParseError on a bad value; ParseReportForm catches it and hands back a message
 * instead of a form. The kept forms are shared by all callers in the process and guarded by a
 * mutex.
 */
#include "reports/reportform.h"

#include "platform/boundedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <vector>

namespace reports {

QStringList ReportPage::textList() const
{
    QStringList out;
    for (const PageText& t : texts)
        out << t.text;
    return out;
}

// An empty result means either that the field is not among the texts or that its text is empty;
// hasField tells the two apart.
QString ReportPage::fieldText(const QString& field) const
{
    for (const PageText& t : texts)
        if (t.source == field)
            return t.text;
    return {};
}

bool ReportPage::hasField(const QString& field) const
{
    for (const PageText& t : texts)
        if (t.source == field)
            return true;
    // A picture field leaves an image and not necessarily a text, so both lists have to be
    // searched.
    for (const PageImage& i : images)
        if (i.source == field)
            return true;
    return false;
}

// The pointer leads into the `fields` vector: it holds only while the part lives and the vector is
// not changed. The match is exact, including case.
const FormField* FormPart::field(const QString& name) const
{
    for (const FormField& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

// Returns null for a form without parts or an unknown name, so the caller has to test it. The
// pointer stays good only as long as the form does.
const FormPart* ReportForm::part(const QString& name) const
{
    if (parts.empty())
        return nullptr;
    if (name.isEmpty())
        return &parts.front();
    for (const FormPart& p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

QString MissingFormMessage(const QString& path)
{
    return QStringLiteral("帳票フォームファイルが見つかりません。\n%1").arg(QDir::toNativeSeparators(path));
}

QString BadFormMessage(const QString& path, const QString& detail)
{
    return QStringLiteral("帳票フォームファイルを読めません。\n%1\n%2").arg(QDir::toNativeSeparators(path), detail);
}

QString MissingPartMessage(const QString& path, const QString& part)
{
    return QStringLiteral("帳票フォーム「%1」に部品「%2」がありません。")
        .arg(QFileInfo(path).fileName(), part);
}

QString MissingFieldMessage(const QString& path, const QString& part, const QString& field)
{
    // For a named part the place reads "file.vfm：part"; for the single unnamed part it is the file
    // name alone.
    const QString where = part.isEmpty() ? QFileInfo(path).fileName()
                                         : QFileInfo(path).fileName() + QStringLiteral("：") + part;
    return QStringLiteral("帳票フォーム「%1」にフィールド「%2」がありません。").arg(where, field);
}

QString MissingPictureMessage(const QString& field, const QString& picture)
{
    if (picture.isEmpty())
        return QStringLiteral("帳票の画像フィールド「%1」に載せる画像がありません。").arg(field);
    return QStringLiteral("帳票の画像フィールド「%1」の画像ファイルを読めません。\n%2")
        .arg(field, QDir::toNativeSeparators(picture));
}

namespace {

// Coordinates and sizes beyond a metre are no form's; the bound keeps every later sum finite.
constexpr double kMaxCoord = 100000.0;

// Carries the reason from a nested attribute reader straight out to ParseReportForm, which adds
// the path. It must not escape from there, as callers expect a FormReadResult.
struct ParseError {
    QString detail;
};

// pugixml gives an empty string for an attribute that is not there, so the readers below see
// "missing" and "empty" alike unless they test the attribute itself.
QString text(const pugi::char_t* s)
{
    return QString::fromUtf8(s);
}

QString where(const pugi::xml_node& n)
{
    return QStringLiteral("<%1>（%2 バイト目）").arg(text(n.name())).arg(n.offset_debug());
}

// Only an attribute that is present is checked; `def` is returned as it is, so it has to lie
// within the range already. Both bounds are allowed values: with 1 to 200, "200" passes and
// "200.5" throws.
double number(const pugi::xml_node& n, const char* attr, double def, double lo, double hi)
{
    const pugi::xml_attribute a = n.attribute(attr);
    if (!a)
        return def;
    bool ok = false;
    const double v = text(a.value()).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < lo || v > hi)
        throw ParseError{QStringLiteral("%1 の %2=\"%3\" は数値として使えません。")
                             .arg(where(n), text(attr), text(a.value()))};
    return v;
}

double required(const pugi::xml_node& n, const char* attr, double lo, double hi)
{
    // Tested here because number() would quietly give the default 0 for a missing coordinate. An
    // empty attribute passes this test and then fails in number().
    if (!n.attribute(attr))
        throw ParseError{QStringLiteral("%1 に %2 がありません。").arg(where(n), text(attr))};
    return number(n, attr, 0, lo, hi);
}

bool flag(const pugi::xml_node& n, const char* attr)
{
    const QString v = text(n.attribute(attr).value()).trimmed();
    if (v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("false"))
        return false;
    if (v == QLatin1String("1") || v == QLatin1String("true"))
        return true;
    throw ParseError{QStringLiteral("%1 の %2=\"%3\" は 0 か 1 です。").arg(where(n), text(attr), v)};
}

// The position may be negative, which puts the box left of or above the part's corner; width and
// height may not.
Box box(const pugi::xml_node& n)
{
    Box b;
    b.x = required(n, "x", -kMaxCoord, kMaxCoord);
    b.y = required(n, "y", -kMaxCoord, kMaxCoord);
    b.w = required(n, "w", 0, kMaxCoord);
    b.h = required(n, "h", 0, kMaxCoord);
    return b;
}

HAlign halign(const pugi::xml_node& n)
{
    const QString v = text(n.attribute("align").value());
    if (v.isEmpty() || v == QLatin1String("left"))
        return HAlign::Left;
    if (v == QLatin1String("center"))
        return HAlign::Center;
    if (v == QLatin1String("right"))
        return HAlign::Right;
    throw ParseError{QStringLiteral("%1 の align=\"%2\" は left、center、right のどれかです。").arg(where(n), v)};
}

VAlign valign(const pugi::xml_node& n)
{
    const QString v = text(n.attribute("valign").value());
    if (v.isEmpty() || v == QLatin1String("middle"))
        return VAlign::Middle;
    if (v == QLatin1String("top"))
        return VAlign::Top;
    if (v == QLatin1String("bottom"))
        return VAlign::Bottom;
    throw ParseError{QStringLiteral("%1 の valign=\"%2\" は top、middle、bottom のどれかです。").arg(where(n), v)};
}

// Starts from the inherited font and replaces only what the element states, so fonts pass down
// from form to part to item.
TextFont font(const pugi::xml_node& n, const TextFont& def)
{
    TextFont f = def;
    if (n.attribute("font"))
        f.name = text(n.attribute("font").value());
    f.size = number(n, "size", def.size, 1, 200);
    // The presence test matters: flag() gives false for a missing attribute, which would switch
    // off an inherited bold. With bold="1" on the form, a field without the attribute stays bold
    // and one with bold="0" does not.
    if (n.attribute("bold"))
        f.bold = flag(n, "bold");
    if (n.attribute("italic"))
        f.italic = flag(n, "italic");
    return f;
}

LineStyle lineStyle(const pugi::xml_node& n)
{
    const QString v = text(n.attribute("style").value());
    if (v.isEmpty() || v == QLatin1String("solid"))
        return LineStyle::Solid;
    if (v == QLatin1String("dash"))
        return LineStyle::Dash;
    if (v == QLatin1String("dot"))
        return LineStyle::Dot;
    throw ParseError{QStringLiteral("%1 の style=\"%2\" は solid、dash、dot のどれかです。").arg(where(n), v)};
}

QString colour(const pugi::xml_node& n, const char* attr)
{
    const QString v = text(n.attribute(attr).value()).trimmed();
    if (v.isEmpty())
        return {};
    static const QString hex = QStringLiteral("0123456789abcdefABCDEF");
    // Seven characters with a leading '#': "#FF8000" passes, while "#F80" and "red" throw. The
    // loop stops at the first character that is no hex digit.
    bool ok = v.size() == 7 && v[0] == QLatin1Char('#');
    for (int i = 1; ok && i < v.size(); ++i)
        ok = hex.contains(v[i]);
    if (!ok)
        throw ParseError{QStringLiteral("%1 の %2=\"%3\" は #rrggbb の色です。").arg(where(n), text(attr), v)};
    return v;
}

// Reads the drawing items of a part from `node` (a <part>, or a <form> without parts).
void readItems(const pugi::xml_node& node, FormPart& part, const TextFont& def)
{
    // The set lives for one call, so two parts may each have a field of the same name. Within one
    // part a second one is refused, because FormPart::field would never reach it.
    std::set<QString> names;
    for (const pugi::xml_node& c : node.children()) {
        // Text between the elements is also a child node and is passed over.
        if (c.type() != pugi::node_element)
            continue;
        const QString kind = text(c.name());
        if (kind == QLatin1String("line")) {
            PageLine l;
            l.x1 = required(c, "x1", -kMaxCoord, kMaxCoord);
            l.y1 = required(c, "y1", -kMaxCoord, kMaxCoord);
            l.x2 = required(c, "x2", -kMaxCoord, kMaxCoord);
            l.y2 = required(c, "y2", -kMaxCoord, kMaxCoord);
            // A line or frame without a width gets 10, that is 0.1 mm.
            l.width = number(c, "width", 10, 0, 1000);
            l.style = lineStyle(c);
            part.lines.push_back(l);
        } else if (kind == QLatin1String("box")) {
            PageRect r;
            r.box = box(c);
            r.width = number(c, "width", 10, 0, 1000);
            r.fill = colour(c, "fill");
            part.boxes.push_back(r);
        } else if (kind == QLatin1String("text")) {
            FormFixedText t;
            t.box = box(c);
            t.font = font(c, def);
            t.align = halign(c);
            t.valign = valign(c);
            t.text = text(c.child_value());
            part.texts.push_back(t);
        } else if (kind == QLatin1String("field")) {
            FormField f;
            f.name = text(c.attribute("name").value());
            if (f.name.isEmpty())
                throw ParseError{QStringLiteral("%1 に name がありません。").arg(where(c))};
            if (!names.insert(f.name).second)
                throw ParseError{QStringLiteral("フィールド「%1」が二つあります。").arg(f.name)};
            f.box = box(c);
            f.font = font(c, def);
            f.align = halign(c);
            f.valign = valign(c);
            f.format = text(c.attribute("format").value());
            f.image = flag(c, "image");
            f.text = text(c.child_value());
            part.fields.push_back(f);
        } else if (kind != QLatin1String("part")) {
            // <part> is let through because ParseReportForm also runs this over the root, whose
            // parts it reads on its own. Any other unknown element fails the whole form, so a
            // misspelt tag does not silently vanish from the print.
            throw ParseError{QStringLiteral("%1 は帳票フォームの要素ではありません。").arg(where(c))};
        }
    }
}

} // namespace

FormReadResult ParseReportForm(const QByteArray& bytes, const QString& path)
{
    FormReadResult r;
    pugi::xml_document doc;
    // The encoding is fixed to UTF-8 rather than detected, in line with text(), which decodes
    // names and values as UTF-8.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        r.error = BadFormMessage(path, QStringLiteral("XML の誤り：%1（%2 バイト目）")
                                           .arg(QString::fromUtf8(parsed.description()))
                                           .arg(parsed.offset));
        return r;
    }
    const pugi::xml_node root = doc.document_element();
    if (text(root.name()) != QLatin1String("form")) {
        r.error = BadFormMessage(path, QStringLiteral("最上位の要素が <form> ではありません。"));
        return r;
    }
    try {
        // Filled as a local object and moved into the result only at the end, so a throw on the
        // way leaves r.form null and ok() false.
        auto form = std::make_shared<ReportForm>();
        form->path = path;
        form->name = text(root.attribute("name").value());
        TextFont def;
        def.name = QStringLiteral("ＭＳ 明朝");
        // The root's attributes override the built-in start of "ＭＳ 明朝" at 10.5 points, and the
        // outcome is the base for the parts and loose items.
        def = font(root, def);
        std::set<QString> partNames;
        bool hasParts = false;
        for (const pugi::xml_node& c : root.children("part")) {
            hasParts = true;
            FormPart p;
            p.name = text(c.attribute("name").value());
            if (p.name.isEmpty())
                throw ParseError{QStringLiteral("%1 に name がありません。").arg(where(c))};
            // Names must be unique, since ReportForm::part returns the first match.
            if (!partNames.insert(p.name).second)
                throw ParseError{QStringLiteral("部品「%1」が二つあります。").arg(p.name)};
            p.height = number(c, "height", 0, 0, kMaxCoord);
            readItems(c, p, font(c, def));
            form->parts.push_back(std::move(p));
        }
        // The root is read for loose items even when there are parts, so that a form mixing the
        // two is refused rather than printed without them.
        FormPart top;
        top.height = number(root, "height", 0, 0, kMaxCoord);
        readItems(root, top, def);
        const bool topItems = !top.lines.empty() || !top.boxes.empty() || !top.texts.empty() || !top.fields.empty();
        if (hasParts && topItems)
            throw ParseError{QStringLiteral("<part> の外に描く要素があります。")};
        // A form without <part> becomes one unnamed part, even when it has no items, so a parsed
        // form has at least one part and an empty part name always finds it.
        if (!hasParts)
            form->parts.push_back(std::move(top));
        r.form = std::move(form);
    } catch (const ParseError& e) {
        r.error = BadFormMessage(path, e.detail);
    }
    return r;
}

namespace {

// The forms a process has read, by their file and its content: every report opened again reads
// the same few forms, and a form is parsed once for as long as its file stays as it was. The
// bytes are compared, so a form file changed in any way is read anew.
struct KeptForm {
    QString path;
    QByteArray bytes;
    std::shared_ptr<const ReportForm> form;
};

// Limits the number of forms kept, not their total size; each entry also holds the file's bytes
// for the comparison.
constexpr size_t kFormsKept = 64;

} // namespace

// The file is read on each call, as only its bytes can show whether it changed; a match saves the
// parsing alone. Failures come back as a message in `error` with no form.
FormReadResult ReadReportForm(const QString& path)
{
    // A form describes a page or two in a few ten kB; through the one bounded reader, a larger
    // file is refused by its size and a FIFO or a device unopened.
    constexpr qint64 kMaxFormFileBytes = 16 * 1024 * 1024;
    QByteArray bytes;
    const boundedfile::Read read = boundedfile::read(path, kMaxFormFileBytes, &bytes);
    if (read != boundedfile::Read::Ok) {
        FormReadResult r;
        switch (read) {
        case boundedfile::Read::TooLarge: r.error = BadFormMessage(path, boundedfile::tooLargeReason(kMaxFormFileBytes)); break;
        case boundedfile::Read::NotAFile: r.error = BadFormMessage(path, boundedfile::notAFileReason()); break;
        case boundedfile::Read::Damaged:
            r.error = BadFormMessage(path, QStringLiteral("ファイルを読み取れませんでした。"));
            break;
        // Every outcome without its own case is reported as a missing form.
        default: r.error = MissingFormMessage(path); break;
        }
        return r;
    }
    static std::mutex guard;
    static std::vector<KeptForm> kept;
    {
        // The lock covers the search and the copying of the shared pointer. The form behind it is
        // const, so callers can read it together without the lock.
        const std::lock_guard<std::mutex> lock(guard);
        for (const KeptForm& k : kept)
            if (k.path == path && k.bytes == bytes) {
                FormReadResult r;
                r.form = k.form;
                return r;
            }
    }
    // Parsed outside the lock, so a long parse does not hold up other readers. Two threads may
    // therefore parse the same file at once, and the one that stores last stays in the list.
    FormReadResult r = ParseReportForm(bytes, path);
    // A form that failed to parse is not kept, so the next call parses it again.
    if (r.ok()) {
        const std::lock_guard<std::mutex> lock(guard);
        // Removing the entries of this path first keeps one version per file, and a changed file
        // does not push out another form.
        kept.erase(std::remove_if(kept.begin(), kept.end(), [&path](const KeptForm& k) { return k.path == path; }),
                   kept.end());
        // The front entry is the one stored longest ago; a hit does not move its entry back. With
        // 64 kept, storing another path drops the first. Callers still holding the dropped form
        // keep it alive through their shared pointer.
        if (kept.size() >= kFormsKept)
            kept.erase(kept.begin());
        kept.push_back({path, bytes, r.form});
    }
    return r;
}

} // namespace reports
