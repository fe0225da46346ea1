/*
 * Fills an Excel workbook template in memory and produces a new package from it. open() unpacks
 * the zip into a Package, whose parts stay raw bytes until their XML is asked for, and finds the
 * workbook, sheets and shared strings through the relationships. The editing methods take a sheet
 * number from 1 and change the same parsed trees in place, so each call sees what earlier ones
 * did. Copying sheets and rows also carries relations, content types, merges, defined names and
 * drawings along. save() serialises the parts and passes the bytes to workbookfile.
 */
#include "results/xlsxtemplate.h"

#include "platform/workbookfile.h"
#include "platform/zippackage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <pugixml.hpp>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

namespace xlsx {

namespace {

// Also the ceiling for the template file as a whole when open() reads it from disk.
constexpr qint64 kPartLimit = 128LL * 1024 * 1024;    // one part of a package
constexpr qint64 kPackageLimit = 512LL * 1024 * 1024; // all parts together
constexpr qint64 kPictureLimit = 64LL * 1024 * 1024;
constexpr int kMaxRows = 1048576;

// These types are written into new relations in full, but relIs() compares just the piece after
// the last slash, so packages with another namespace are still recognised when read.
const char* const kRelWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const kRelDrawing = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
const char* const kRelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char* const kCtWorksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char* const kCtDrawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
const char* const kNsRel = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kNsDocRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kNsXdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
const char* const kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";

// The local name of an element, without its prefix.
const char* local(const pugi::xml_node& n)
{
    const char* name = n.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isLocal(const pugi::xml_node& n, const char* name) { return std::strcmp(local(n), name) == 0; }

// The first child element with this local name, whatever its prefix; text nodes are passed over.
// With no match the result is an empty node, on which pugixml lookups give empty results again, so
// calls can be nested and tested once at the end.
pugi::xml_node child(const pugi::xml_node& n, const char* name)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && isLocal(c, name))
            return c;
    return {};
}

// Returns the prefix with its colon, "x:" for "x:row", or nothing. New elements are named with the
// prefix of a neighbour so that they land in the same namespace as the rest of the part.
std::string prefixOf(const pugi::xml_node& n)
{
    const char* name = n.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string(name, colon - name + 1) : std::string();
}

// The type of a relationship ends with its kind; strict and transitional packages differ in
// the namespace before it.
bool typeEndsWith(const pugi::xml_node& rel, const char* kind)
{
    const std::string_view t = rel.attribute("Type").value();
    const std::string_view k = kind;
    return t.size() >= k.size() && t.substr(t.size() - k.size()) == k;
}

// Compares the last path segment of both types, slash included: ".../relationships/image" matches
// any type that ends in "/image". A type without a slash matches nothing.
bool relIs(const pugi::xml_node& rel, const char* type)
{
    const char* t = rel.attribute("Type").value();
    const char* kind = std::strrchr(type, '/');
    const char* own = std::strrchr(t, '/');
    return kind && own && std::strcmp(kind, own) == 0;
}

QString qs(const char* s) { return QString::fromUtf8(s); }
std::string ss(const QString& s) { return s.toUtf8().toStdString(); }

QString folderOf(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

QString relsPartOf(const QString& part)
{
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file
           + QStringLiteral(".rels");
}

// The part a relationship of `source` points to.
QString resolveTarget(const QString& source, const QString& target)
{
    // A leading slash means the package root. Package keys carry no such slash, so it is cut off.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QString joined = folderOf(source);
    joined = joined.isEmpty() ? target : joined + QLatin1Char('/') + target;
    // Resolves the ".." steps, since parts are looked up by their exact name:
    // "../drawings/drawing1.xml" seen from "xl/worksheets/sheet1.xml" becomes
    // "xl/drawings/drawing1.xml".
    return QDir::cleanPath(joined);
}

// The relative target from `source` to `part`.
QString relativeTarget(const QString& source, const QString& part)
{
    // The slash in front makes both paths absolute, which keeps the working directory of the
    // process out of the result. From "xl/worksheets/sheet2.xml" to "xl/drawings/drawing3.xml"
    // this gives "../drawings/drawing3.xml".
    return QDir(QStringLiteral("/") + folderOf(source)).relativeFilePath(QStringLiteral("/") + part);
}

// Gives 0 for anything that is not a single cell, such as the "A" of a whole-column range;
// parseCellRef() never accepts row 0, so 0 cannot be mistaken for a real row.
int rowOfRef(const QString& ref)
{
    int r = 0, c = 0;
    return parseCellRef(ref, &r, &c) ? r : 0;
}

// Moves every row number above `row` of a cell reference ("$A$12" kept absolute) down by
// `count`. A range across the row so grows, one below it moves.
QString shiftRefText(const QString& text, int row, int count)
{
    static const QRegularExpression cell(QStringLiteral("(\\$?[A-Za-z]{1,3}\\$?)(\\d+)"));
    QString out;
    int last = 0;
    auto it = cell.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const int r = m.captured(2).toInt();
        // With row 10 and count 3, "A5:B12" becomes "A5:B15", "$A$12" becomes "$A$15" and
        // "A10:B10" stays, because the row itself is not above `row`. Each end of a range is
        // treated on its own.
        out += m.captured(1) + QString::number(r > row ? r + count : r);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

// A formula text's references after its sheet name: only the part after the last "!" of
// each comma-separated area is a reference.
QString shiftAreaList(const QString& formula, int row, int count)
{
    QStringList areas = formula.split(QLatin1Char(','));
    for (QString& a : areas) {
        // Without a "!" the index is -1, so left(0) is empty and the whole area is shifted.
        // Cutting at the "!" keeps a sheet name such as "AB12" from being moved like a cell.
        const int bang = a.lastIndexOf(QLatin1Char('!'));
        a = a.left(bang + 1) + shiftRefText(a.mid(bang + 1), row, count);
    }
    return areas.join(QLatin1Char(','));
}

// Inside a quoted sheet name an apostrophe is written twice: Bob's becomes 'Bob''s'.
QString quotedSheet(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + n + QLatin1Char('\'');
}

// Works in two passes, first the quoted form of the old name and then the bare one. The new name
// is put in quoted in both cases, which is valid for any name and spares a test of whether it
// needs quotes.
QString replaceSheetInFormula(QString formula, const QString& from, const QString& to)
{
    formula.replace(quotedSheet(from) + QLatin1Char('!'), quotedSheet(to) + QLatin1Char('!'));
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_\\p{L}][A-Za-z0-9_.\\p{L}]*$"));
    if (plainName.match(from).hasMatch()) {
        // The bare name must stand at the start or after a comma, an opening bracket or an equals
        // sign; otherwise "Sheet1" would also be replaced inside "MySheet1!A1".
        const QRegularExpression bare(QStringLiteral("(^|[,(=])") + QRegularExpression::escape(from)
                                      + QStringLiteral("!"));
        formula.replace(bare, QStringLiteral("\\1") + quotedSheet(to) + QStringLiteral("!"));
    }
    return formula;
}

// Decides whether setCell() stores a number or a text. Accepted are an optional minus, 1 to 15
// digits and an optional fraction after a point; "1,200", "+3", ".5", "1e5" and an empty text are
// not numbers here.
bool isPlainNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d{1,15}(\\.\\d+)?$"));
    return number.match(text).hasMatch();
}

// The package in memory.
struct Package {
    // Part names in the order they are written. The content of a part is either in `raw` or in
    // `xml`, never in both: doc() moves it to `xml`, putRaw() moves it back.
    std::vector<QString> order;
    std::map<QString, QByteArray> raw;
    std::map<QString, std::unique_ptr<pugi::xml_document>> xml;

    bool has(const QString& name) const { return raw.count(name) || xml.count(name); }

    // Parses a part on first use and returns the same tree from then on, so edits accumulate in
    // it. A part that does not parse gives nullptr and stays in `raw`, to be written back byte for
    // byte. The pointer stays valid while other parts are added, since the map owns each document
    // through a unique_ptr; replacing or removing this part ends it.
    pugi::xml_document* doc(const QString& name)
    {
        auto it = xml.find(name);
        if (it != xml.end())
            return it->second.get();
        auto r = raw.find(name);
        if (r == raw.end())
            return nullptr;
        auto d = std::make_unique<pugi::xml_document>();
        if (!d->load_buffer(r->second.constData(), static_cast<size_t>(r->second.size())))
            return nullptr;
        // load_buffer() works on its own copy of the bytes, so they can go once the parse has
        // succeeded. Leaving them would give the part two contents.
        raw.erase(r);
        return (xml[name] = std::move(d)).get();
    }

    // Makes a part from XML text or replaces an existing one, which keeps its place in `order`.
    // `text` must be well formed with a root element, because the callers go on with
    // document_element() at once.
    pugi::xml_document* create(const QString& name, const char* text)
    {
        auto d = std::make_unique<pugi::xml_document>();
        d->load_string(text);
        if (!has(name))
            order.push_back(name);
        raw.erase(name);
        return (xml[name] = std::move(d)).get();
    }

    // Stores bytes under a name and drops the parsed tree it may have had; nodes taken from that
    // tree are no longer usable. The next doc() call parses the new bytes.
    void putRaw(const QString& name, const QByteArray& bytes)
    {
        if (!has(name))
            order.push_back(name);
        xml.erase(name);
        raw[name] = bytes;
    }

    // The current content of a part: the tree with its edits when it has been parsed, else the
    // bytes as read. An unknown name gives an empty array.
    QByteArray bytesOf(const QString& name) const
    {
        auto it = xml.find(name);
        if (it != xml.end()) {
            std::ostringstream out;
            // format_raw adds no indentation or line breaks between the elements.
            it->second->save(out, "", pugi::format_raw, pugi::encoding_utf8);
            const std::string s = out.str();
            return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
        }
        auto r = raw.find(name);
        return r == raw.end() ? QByteArray() : r->second;
    }

    void remove(const QString& name)
    {
        raw.erase(name);
        xml.erase(name);
        order.erase(std::remove(order.begin(), order.end(), name), order.end());
    }

    // A part name not yet taken: prefix + number + suffix.
    QString freeName(const QString& prefix, const QString& suffix) const
    {
        // The numbers are tried from 1 and gaps are used: with image1.png and image3.png present
        // the answer is image2.png. Names are compared without regard to case because a package
        // may not hold two parts that differ in case alone. Nothing is reserved, so the caller
        // must store the part before asking for the next name.
        for (int i = 1;; ++i) {
            const QString name = prefix + QString::number(i) + suffix;
            bool taken = has(name);
            for (const QString& o : order)
                taken = taken || o.compare(name, Qt::CaseInsensitive) == 0;
            if (!taken)
                return name;
        }
    }
};

// Reads every entry of the zip into `raw`. On false the package may be partly filled; open() then
// throws the whole Impl away.
bool readPackage(const QByteArray& bytes, Package* pkg)
{
    zippackage::Reader zip;
    if (!zip.open(bytes))
        return false;
    qint64 total = 0;
    for (const zippackage::Reader::Entry& e : zip.entries()) {
        QByteArray data;
        if (zip.partAt(e.index, kPartLimit, &data) != zippackage::Reader::Read::Ok)
            return false;
        // The sum is tested before the part is stored, so a package of many parts, each within its
        // own limit, is still stopped once the total passes kPackageLimit.
        total += data.size();
        if (total > kPackageLimit)
            return false;
        pkg->order.push_back(e.name);
        pkg->raw[e.name] = data;
    }
    return true;
}

// Serialises the parts and zips them. `cancelled` may be empty; otherwise it is asked after each
// part. `wasCancelled` lets the caller tell a stop by the user from a failed write, as both return
// false.
bool writePackage(const Package& pkg, QByteArray* out, const std::function<bool()>& cancelled, bool* wasCancelled)
{
    *wasCancelled = false;
    std::vector<std::pair<QString, QByteArray>> parts;
    std::vector<QString> names = pkg.order;
    auto ct = std::find(names.begin(), names.end(), QStringLiteral("[Content_Types].xml"));
    // Moves the content types to the front and leaves the order of the others alone: [a, types, b]
    // becomes [types, a, b].
    if (ct != names.end())
        std::rotate(names.begin(), ct, ct + 1);
    for (const QString& n : names) {
        parts.emplace_back(n, pkg.bytesOf(n));
        if (cancelled && cancelled()) {
            *wasCancelled = true;
            return false;
        }
    }
    return zippackage::write(parts, out);
}

} // namespace

QString fileInUseMessage() { return workbookfile::FileInUseMessage(); }

// Column letters have no zero digit, hence the -1 in each step. Column 28 gives remainder 1, "B",
// then (28 - 1) / 26 = 1 gives "A" in front: "AB". Column 26 gives "Z" and ends, as 25 / 26 is 0.
// Zero or less gives an empty name.
QString columnName(int column)
{
    QString name;
    while (column > 0) {
        const int rem = (column - 1) % 26;
        name.prepend(QChar(u'A' + rem));
        column = (column - 1) / 26;
    }
    return name;
}

QString cellRef(int row, int column) { return columnName(column) + QString::number(row); }

// Reads one cell reference with or without "$": "$B$12" gives row 12 and column 2. The whole text
// must be used up, so a range such as "A1:B2" fails. The outputs are written on success only.
// Sizes are capped at three letters and seven digits, which keeps the sums within an int; whether
// the cell lies on a worksheet is not tested.
bool parseCellRef(const QString& ref, int* row, int* column)
{
    int i = 0, c = 0, r = 0;
    while (i < ref.size() && ref[i] == QLatin1Char('$'))
        ++i;
    const int colStart = i;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, the reverse of columnName().
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        ++i;
        if (i - colStart > 3)
            return false;
    }
    if (i == colStart)
        return false;
    if (i < ref.size() && ref[i] == QLatin1Char('$'))
        ++i;
    const int rowStart = i;
    while (i < ref.size() && ref[i].isDigit() && ref[i].unicode() < 128) {
        r = r * 10 + (ref[i].unicode() - u'0');
        ++i;
        if (i - rowStart > 7)
            return false;
    }
    if (i == rowStart || i != ref.size() || r < 1)
        return false;
    *row = r;
    *column = c;
    return true;
}

// All state of an open book and the edits on it. Most methods rely on open() having succeeded: it
// has checked that the workbook, the sheet list, the content types and every sheet part can be
// parsed, so the pointers to them are used here without another test.
struct TemplateBook::Impl {
    Package pkg;
    QString workbookPart;
    QString sharedPart;
    std::vector<QString> shared; // the texts of the shared string table, read once
    std::map<std::pair<int, QString>, int> numberStyles; // (style, number format) → style made

    // Built afresh by sheets() on each call. `node` is a handle into the workbook's tree, so
    // writing to its attributes changes the workbook; `part` is empty when the sheet's relation is
    // not found.
    struct Sheet {
        pugi::xml_node node; // <sheet> of the workbook
        QString part;
    };

    pugi::xml_document* workbook() { return pkg.doc(workbookPart); }
    pugi::xml_node sheetsNode() { return child(workbook()->document_element(), "sheets"); }

    // The relations of a part. Without `create`, nullptr means the part has none; with it, an
    // empty relations part is made, so the result can be used directly.
    pugi::xml_document* rels(const QString& part, bool create)
    {
        const QString name = relsPartOf(part);
        if (pugi::xml_document* d = pkg.doc(name))
            return d;
        if (!create)
            return nullptr;
        return pkg.create(name, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
    }

    // Adds a relation under the lowest free id and returns that id, which the caller has to write
    // into the element that refers to the target. With rId1 and rId3 taken the new one is rId2.
    // `target` is written as given, so it must already be relative to `source` or start with a
    // slash.
    QString addRel(const QString& source, const char* type, const QString& target)
    {
        pugi::xml_node root = rels(source, true)->document_element();
        std::set<std::string> ids;
        for (pugi::xml_node r : root.children())
            ids.insert(r.attribute("Id").value());
        std::string id;
        for (int i = 1;; ++i) {
            id = "rId" + std::to_string(i);
            if (!ids.count(id))
                break;
        }
        pugi::xml_node r = root.append_child("Relationship");
        r.append_attribute("Id") = id.c_str();
        r.append_attribute("Type") = type;
        r.append_attribute("Target") = ss(target).c_str();
        return qs(id.c_str());
    }

    pugi::xml_node findRel(const QString& source, const char* id)
    {
        pugi::xml_document* d = rels(source, false);
        if (!d)
            return {};
        for (pugi::xml_node r : d->document_element().children())
            if (std::strcmp(r.attribute("Id").value(), id) == 0)
                return r;
        return {};
    }

    // Content types name parts with a leading slash, unlike the keys of Package. No search for an
    // existing entry is made, so this is meant for a part that has just been created.
    void addOverride(const QString& part, const char* type)
    {
        pugi::xml_document* d = pkg.doc(QStringLiteral("[Content_Types].xml"));
        if (!d)
            return;
        pugi::xml_node o = d->document_element().append_child("Override");
        o.append_attribute("PartName") = ss(QLatin1Char('/') + part).c_str();
        o.append_attribute("ContentType") = type;
    }

    std::string overrideOf(const QString& part)
    {
        pugi::xml_document* d = pkg.doc(QStringLiteral("[Content_Types].xml"));
        if (!d)
            return {};
        const std::string name = ss(QLatin1Char('/') + part);
        for (pugi::xml_node o : d->document_element().children())
            if (isLocal(o, "Override") && name == o.attribute("PartName").value())
                return o.attribute("ContentType").value();
        return {};
    }

    // One entry per extension covers all parts with it, so pictures need no override of their own.
    // An entry that already exists is kept, whatever its case. New ones go to the front, ahead of
    // the overrides.
    void addDefault(const char* extension, const char* type)
    {
        pugi::xml_document* d = pkg.doc(QStringLiteral("[Content_Types].xml"));
        if (!d)
            return;
        for (pugi::xml_node o : d->document_element().children())
            if (isLocal(o, "Default") && qs(o.attribute("Extension").value()).compare(qs(extension), Qt::CaseInsensitive) == 0)
                return;
        pugi::xml_node o = d->document_element().prepend_child("Default");
        o.append_attribute("Extension") = extension;
        o.append_attribute("ContentType") = type;
    }

    // Lists the sheets in workbook order; the index plus 1 is the sheet number used by the public
    // methods. Nothing is cached, so the list is right after a copy or a rename.
    std::vector<Sheet> sheets()
    {
        std::vector<Sheet> out;
        pugi::xml_node s = sheetsNode();
        for (pugi::xml_node n = s.first_child(); n; n = n.next_sibling()) {
            if (!isLocal(n, "sheet"))
                continue;
            const char* rid = nullptr;
            for (pugi::xml_attribute a : n.attributes()) {
                const char* name = a.name();
                const char* colon = std::strrchr(name, ':');
                // The relation id is told by its local name because its prefix is up to the
                // package. The colon is required, so an attribute without a prefix is not taken
                // for it.
                if (colon && std::strcmp(colon + 1, "id") == 0)
                    rid = a.value();
            }
            pugi::xml_node rel = rid ? findRel(workbookPart, rid) : pugi::xml_node();
            out.push_back({n, rel ? resolveTarget(workbookPart, qs(rel.attribute("Target").value())) : QString()});
        }
        return out;
    }

    // Turns a sheet number from 1 into its entry and makes sure its part parses; after true,
    // pkg.doc(out->part) is not null. `error` may be nullptr.
    bool sheetAt(int sheet, Sheet* out, QString* error)
    {
        const auto all = sheets();
        if (sheet < 1 || sheet > static_cast<int>(all.size()) || !pkg.doc(all[sheet - 1].part)) {
            if (error)
                *error = QStringLiteral("ワークシート %1 がありません。").arg(sheet);
            return false;
        }
        *out = all[sheet - 1];
        return true;
    }

    pugi::xml_node sheetData(const Sheet& s) { return child(pkg.doc(s.part)->document_element(), "sheetData"); }

    // The text of a cell by its storage type: "s" is an index into the shared strings, "inlineStr"
    // joins the text elements held in the cell, and anything else gives the stored value as it
    // stands. An index outside the table gives an empty text.
    QString textOf(const pugi::xml_node& c) const
    {
        const char* t = c.attribute("t").value();
        if (std::strcmp(t, "s") == 0) {
            const long i = std::strtol(child(c, "v").text().get(), nullptr, 10);
            return i >= 0 && i < static_cast<long>(shared.size()) ? shared[static_cast<size_t>(i)] : QString();
        }
        if (std::strcmp(t, "inlineStr") == 0) {
            QString s;
            for (pugi::xpath_node t2 : child(c, "is").select_nodes(".//*[local-name()='t']"))
                s += qs(t2.node().text().get());
            return s;
        }
        return qs(child(c, "v").text().get());
    }

    // The first cell, in row order, whose whole text is `text`.
    pugi::xml_node findCell(const Sheet& s, const QString& text)
    {
        // A key that stands in several cells is therefore filled one cell per call: once the first
        // is overwritten, the next call finds the second.
        for (pugi::xml_node r : sheetData(s).children())
            for (pugi::xml_node c : r.children())
                if (isLocal(c, "c") && textOf(c) == text)
                    return c;
        return {};
    }

    // Finds a cell or, with `create`, adds it. Rows and cells must stay in ascending order in the
    // file, so a new one goes in before the first that is greater: row 5 among rows 3 and 8 is
    // inserted before 8. Without `create` a gap gives an empty node and the sheet is left
    // unchanged.
    pugi::xml_node cellAt(const Sheet& s, int row, int column, bool create)
    {
        pugi::xml_node data = sheetData(s);
        if (!data)
            return {};
        const std::string pre = prefixOf(data);
        pugi::xml_node rowNode;
        for (pugi::xml_node r : data.children()) {
            const int rn = r.attribute("r").as_int();
            if (rn == row) {
                rowNode = r;
                break;
            }
            if (rn > row) {
                if (!create)
                    return {};
                rowNode = data.insert_child_before((pre + "row").c_str(), r);
                rowNode.append_attribute("r") = row;
                break;
            }
        }
        if (!rowNode) {
            if (!create)
                return {};
            rowNode = data.append_child((pre + "row").c_str());
            rowNode.append_attribute("r") = row;
        }
        for (pugi::xml_node c : rowNode.children()) {
            int r = 0, col = 0;
            // A cell without a readable reference cannot be ordered by column and is passed over.
            if (!parseCellRef(qs(c.attribute("r").value()), &r, &col))
                continue;
            if (col == column)
                return c;
            if (col > column) {
                if (!create)
                    return {};
                pugi::xml_node n = rowNode.insert_child_before((pre + "c").c_str(), c);
                n.append_attribute("r") = ss(cellRef(row, column)).c_str();
                return n;
            }
        }
        if (!create)
            return {};
        pugi::xml_node n = rowNode.append_child((pre + "c").c_str());
        n.append_attribute("r") = ss(cellRef(row, column)).c_str();
        return n;
    }

    // Removes the value, formula or inline text and the type, which would otherwise describe
    // content that is gone. The style attribute stays, so the cell keeps the formatting of the
    // template.
    static void emptyCell(pugi::xml_node c)
    {
        c.remove_attribute("t");
        while (c.first_child())
            c.remove_child(c.first_child());
    }

    // Writes the text into the cell itself instead of the shared string table: an entry there may
    // be used by other cells, which must not change with this one. An empty text leaves an empty,
    // still formatted cell.
    static void writeText(pugi::xml_node c, const QString& text)
    {
        emptyCell(c);
        if (text.isEmpty())
            return;
        const std::string pre = prefixOf(c);
        c.append_attribute("t") = "inlineStr";
        pugi::xml_node t = c.append_child((pre + "is").c_str()).append_child((pre + "t").c_str());
        // Without this attribute blanks at the start and end of the text could be dropped on
        // reading.
        t.append_attribute("xml:space") = "preserve";
        t.text() = ss(text).c_str();
    }

    // A cell without a type holds a number. `text` must already be in the file's notation, with a
    // point as decimal sign and no grouping.
    static void writeNumber(pugi::xml_node c, const QString& text)
    {
        emptyCell(c);
        c.append_child((prefixOf(c) + "v").c_str()).text() = ss(text).c_str();
    }

    // The workbook's style sheet, or nothing when the workbook has none.
    pugi::xml_document* styles()
    {
        if (pugi::xml_document* r = rels(workbookPart, false))
            for (pugi::xml_node rel : r->document_element().children())
                if (typeEndsWith(rel, "/styles"))
                    return pkg.doc(resolveTarget(workbookPart, qs(rel.attribute("Target").value())));
        return nullptr;
    }

    // The number of a cell style that is style `base` with the number format `format`, added
    // to the style sheet once for each style and format; -1 without a usable style sheet.
    int numberStyle(int base, const QString& format)
    {
        const auto known = numberStyles.find({base, format});
        if (known != numberStyles.end())
            return known->second;
        pugi::xml_document* doc = styles();
        if (!doc)
            return -1;
        pugi::xml_node sheet = doc->document_element();
        pugi::xml_node xfs = child(sheet, "cellXfs");
        if (!xfs)
            return -1;
        // A cell style is known by its position among the xf elements, so other nodes must not be
        // counted.
        std::vector<pugi::xml_node> cellXfs;
        for (pugi::xml_node x = xfs.first_child(); x; x = x.next_sibling())
            if (x.type() == pugi::node_element && isLocal(x, "xf"))
                cellXfs.push_back(x);
        if (base < 0 || base >= static_cast<int>(cellXfs.size()))
            return -1;
        // The format's number: a built-in one, one the workbook defines, or a new one.
        static const std::map<QString, int> builtIn = {
            {QStringLiteral("0"), 1}, {QStringLiteral("0.00"), 2}, {QStringLiteral("#,##0"), 3},
            {QStringLiteral("#,##0.00"), 4}};
        int id = -1;
        if (const auto b = builtIn.find(format); b != builtIn.end())
            id = b->second;
        const std::string pre = prefixOf(sheet);
        if (id < 0) {
            pugi::xml_node fmts = child(sheet, "numFmts");
            int highest = 163; // the workbook's own formats are numbered from 164
            for (pugi::xml_node f = fmts.first_child(); f; f = f.next_sibling()) {
                if (f.type() != pugi::node_element || !isLocal(f, "numFmt"))
                    continue;
                // The highest number is followed through the whole list even after a match, so a
                // new format never reuses one: with 176 as the highest, the new format gets 177,
                // and in a workbook without own formats it gets 164.
                highest = std::max(highest, f.attribute("numFmtId").as_int());
                if (qs(f.attribute("formatCode").value()) == format)
                    id = f.attribute("numFmtId").as_int();
            }
            if (id < 0) {
                if (!fmts) {
                    // The number formats are the first element a style sheet may hold, hence the
                    // insertion at the front.
                    fmts = sheet.prepend_child((pre + "numFmts").c_str());
                    fmts.append_attribute("count") = 0;
                }
                id = highest + 1;
                pugi::xml_node f = fmts.append_child((pre + "numFmt").c_str());
                f.append_attribute("numFmtId") = id;
                f.append_attribute("formatCode") = ss(format).c_str();
                int count = 0;
                for (pugi::xml_node n = fmts.first_child(); n; n = n.next_sibling())
                    count += n.type() == pugi::node_element ? 1 : 0;
                if (!fmts.attribute("count"))
                    fmts.append_attribute("count");
                fmts.attribute("count") = count;
            }
        }
        // The copy takes over font, borders, fill and alignment of the base style. It is appended
        // at the end because cells refer to styles by position and existing positions must not
        // move: with 12 styles, 0 to 11, the new one is number 12 and the count becomes 13.
        pugi::xml_node xf = xfs.append_copy(cellXfs[static_cast<size_t>(base)]);
        if (!xf.attribute("numFmtId"))
            xf.append_attribute("numFmtId");
        xf.attribute("numFmtId") = id;
        // Marks the number format of this entry as the one to apply.
        if (!xf.attribute("applyNumberFormat"))
            xf.append_attribute("applyNumberFormat");
        xf.attribute("applyNumberFormat") = 1;
        const int style = static_cast<int>(cellXfs.size());
        if (!xfs.attribute("count"))
            xfs.append_attribute("count");
        xfs.attribute("count") = style + 1;
        numberStyles[{base, format}] = style;
        return style;
    }

    // The position of a sheet among the workbook's sheets, from 0 (localSheetId).
    int positionOf(const Sheet& s)
    {
        // Two handles are equal when they point to the same element, so the sheet is found even
        // among freshly built entries. The answer counts from 0, one less than the public sheet
        // number.
        int i = 0;
        for (const Sheet& o : sheets()) {
            if (o.node == s.node)
                return i;
            ++i;
        }
        return -1;
    }

    // Removes the list of formula cells, which no longer fits once rows are inserted or sheets
    // copied; Excel builds it again when it is absent. The part, its content type and its relation
    // go together, as a leftover of any of them would point to nothing.
    void dropCalcChain()
    {
        pugi::xml_document* r = rels(workbookPart, false);
        if (!r)
            return;
        for (pugi::xml_node rel = r->document_element().first_child(); rel;) {
            // Taken before the removal, since a removed node no longer leads to its neighbour.
            pugi::xml_node next = rel.next_sibling();
            if (typeEndsWith(rel, "/calcChain")) {
                const QString part = resolveTarget(workbookPart, qs(rel.attribute("Target").value()));
                pkg.remove(part);
                if (pugi::xml_document* ct = pkg.doc(QStringLiteral("[Content_Types].xml"))) {
                    const std::string name = ss(QLatin1Char('/') + part);
                    for (pugi::xml_node o = ct->document_element().first_child(); o;) {
                        pugi::xml_node n2 = o.next_sibling();
                        if (name == o.attribute("PartName").value())
                            ct->document_element().remove_child(o);
                        o = n2;
                    }
                }
                r->document_element().remove_child(rel);
            }
            rel = next;
        }
    }

    // The sheet's drawing part, made when `create` and there is none.
    QString drawingOf(const Sheet& s, bool create)
    {
        pugi::xml_node root = pkg.doc(s.part)->document_element();
        if (pugi::xml_node dr = child(root, "drawing")) {
            for (pugi::xml_attribute a : dr.attributes()) {
                const char* colon = std::strrchr(a.name(), ':');
                if (colon && std::strcmp(colon + 1, "id") == 0)
                    if (pugi::xml_node rel = findRel(s.part, a.value()))
                        return resolveTarget(s.part, qs(rel.attribute("Target").value()));
            }
        }
        if (!create)
            return {};
        // A new drawing needs four things: the part, its content type, the relation from the
        // sheet, and the drawing element carrying the relation's id. The part is created first
        // because freeName() alone does not hold the name.
        const QString part = pkg.freeName(QStringLiteral("xl/drawings/drawing"), QStringLiteral(".xml"));
        pkg.create(part, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                         "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"/>");
        addOverride(part, kCtDrawing);
        const QString id = addRel(s.part, kRelDrawing, relativeTarget(s.part, part));
        // The drawing element stands before these elements of a worksheet, else last.
        static const char* const after[] = {"legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects",
                                            "controls", "webPublishItems", "tableParts", "extLst"};
        pugi::xml_node before;
        for (pugi::xml_node c = root.first_child(); c && !before; c = c.next_sibling())
            for (const char* n : after)
                if (isLocal(c, n)) {
                    // The order of elements in a worksheet is fixed, so the first of the later
                    // ones found marks the place. Setting `before` also ends the outer loop.
                    before = c;
                    break;
                }
        const std::string name = prefixOf(root) + "drawing";
        pugi::xml_node dr = before ? root.insert_child_before(name.c_str(), before) : root.append_child(name.c_str());
        std::string rPrefix;
        // The id attribute needs a prefix bound to the relationships namespace; the one declared
        // on the root is reused. If there is none, "r" is declared, or "rr" and so on when "r"
        // already stands for something else.
        for (pugi::xml_attribute a : root.attributes())
            if (std::strncmp(a.name(), "xmlns:", 6) == 0 && std::strcmp(a.value(), kNsDocRel) == 0)
                rPrefix = a.name() + 6;
        if (rPrefix.empty()) {
            rPrefix = "r";
            while (root.attribute(("xmlns:" + rPrefix).c_str()))
                rPrefix += "r";
            root.append_attribute(("xmlns:" + rPrefix).c_str()) = kNsDocRel;
        }
        dr.append_attribute((rPrefix + ":id").c_str()) = ss(id).c_str();
        return part;
    }

    // The prefix the drawing part uses for a namespace, declared on its root when missing.
    static std::string nsPrefix(pugi::xml_node root, const char* uri, const char* preferred)
    {
        // When the namespace is the root's default one, its elements are written without a prefix.
        // Otherwise the result includes the colon, as in "xdr:".
        if (std::strcmp(root.attribute("xmlns").value(), uri) == 0)
            return {};
        for (pugi::xml_attribute a : root.attributes())
            if (std::strncmp(a.name(), "xmlns:", 6) == 0 && std::strcmp(a.value(), uri) == 0)
                return std::string(a.name() + 6) + ":";
        std::string p = preferred;
        while (root.attribute(("xmlns:" + p).c_str()))
            p += "x";
        root.append_attribute(("xmlns:" + p).c_str()) = uri;
        return p + ":";
    }

    // Puts a picture at the top left corner of a cell, counted from 1. `cx` and `cy` are in the
    // file's own length unit. The sheet leads to the drawing, and the drawing leads to the image
    // through its own relations, so `rid` belongs to the drawing part and not to the sheet.
    void addPicture(const Sheet& s, int row, int column, const QByteArray& png, long long cx, long long cy)
    {
        const QString drawing = drawingOf(s, true);
        pugi::xml_node root = pkg.doc(drawing)->document_element();
        const QString media = pkg.freeName(QStringLiteral("xl/media/image"), QStringLiteral(".png"));
        pkg.putRaw(media, png);
        addDefault("png", "image/png");
        const QString rid = addRel(drawing, kRelImage, relativeTarget(drawing, media));

        const std::string x = nsPrefix(root, kNsXdr, "xdr");
        const std::string a = nsPrefix(root, kNsA, "a");
        const std::string r = nsPrefix(root, kNsDocRel, "r");
        // Shape ids must differ within a drawing, so the new one is one above the highest found at
        // any depth; in an empty drawing it is 1.
        unsigned maxId = 0;
        for (pugi::xpath_node n : root.select_nodes(".//*[local-name()='cNvPr']"))
            maxId = std::max(maxId, n.node().attribute("id").as_uint());
        const unsigned id = maxId + 1;

        auto el = [](pugi::xml_node parent, const std::string& name) { return parent.append_child(name.c_str()); };
        pugi::xml_node anchor = el(root, x + "oneCellAnchor");
        pugi::xml_node from = el(anchor, x + "from");
        // Anchors count from 0: the cell in row 12, column 3 is written as row 11, column 2.
        el(from, x + "col").text() = column - 1;
        el(from, x + "colOff").text() = 0;
        el(from, x + "row").text() = row - 1;
        el(from, x + "rowOff").text() = 0;
        pugi::xml_node ext = el(anchor, x + "ext");
        // A one-cell anchor stores the size itself, so the picture keeps it whatever the widths
        // and heights of the cells beneath. The same size is repeated below in the shape's own
        // transform.
        ext.append_attribute("cx") = cx;
        ext.append_attribute("cy") = cy;
        pugi::xml_node pic = el(anchor, x + "pic");
        pugi::xml_node nv = el(pic, x + "nvPicPr");
        pugi::xml_node cNvPr = el(nv, x + "cNvPr");
        cNvPr.append_attribute("id") = id;
        cNvPr.append_attribute("name") = ("Picture " + std::to_string(id)).c_str();
        el(el(nv, x + "cNvPicPr"), a + "picLocks").append_attribute("noChangeAspect") = 1;
        pugi::xml_node fill = el(pic, x + "blipFill");
        el(fill, a + "blip").append_attribute((r + "embed").c_str()) = ss(rid).c_str();
        el(el(fill, a + "stretch"), a + "fillRect");
        pugi::xml_node sp = el(pic, x + "spPr");
        pugi::xml_node xfrm = el(sp, a + "xfrm");
        pugi::xml_node off = el(xfrm, a + "off");
        off.append_attribute("x") = 0;
        off.append_attribute("y") = 0;
        pugi::xml_node aext = el(xfrm, a + "ext");
        aext.append_attribute("cx") = cx;
        aext.append_attribute("cy") = cy;
        pugi::xml_node geom = el(sp, a + "prstGeom");
        geom.append_attribute("prst") = "rect";
        el(geom, a + "avLst");
        // Holds nothing, but an anchor has to end with this element.
        el(anchor, x + "clientData");
    }

    bool placePicture(int sheet, const QString& key, const QString& file, double w, double h, int percent,
                      QString* error)
    {
        QByteArray bytes;
        if (QFileInfo(file).isFile()) {
            if (zippackage::readFile(file, kPictureLimit, &bytes) != zippackage::Reader::Read::Ok)
                bytes.clear();
            if (bytes.isEmpty())
                bytes = QByteArray(1, '\0'); // an unreadable or too large file is not a picture
        }
        return placePictureData(sheet, key, bytes, file, w, h, percent, error);
    }

    // The picture's bytes (empty: no picture, the cell is only emptied); `label` names it in
    // a message.
    bool placePictureData(int sheet, const QString& key, QByteArray bytes, const QString& label, double w, double h,
                          int percent, QString* error)
    {
        // The sheet, the key and the image are all checked before anything is added, so a call
        // that fails leaves the book as it was.
        Sheet s;
        if (!sheetAt(sheet, &s, error))
            return false;
        const QString text = QLatin1Char('#') + key + QLatin1Char('#');
        pugi::xml_node cell = findCell(s, text);
        if (!cell) {
            if (error)
                *error = missingKey(key);
            return false;
        }
        if (!bytes.isEmpty()) {
            QImage image;
            if (!image.loadFromData(bytes) || image.isNull()) {
                if (error)
                    *error = QStringLiteral("画像ファイルを読み込めません。\n") + QDir::toNativeSeparators(label);
                return false;
            }
            // A PNG is stored byte for byte; any other format Qt can read is converted, because
            // addPicture() always names the part ".png". The image is already decoded, so `bytes`
            // can be cleared and reused as the output buffer.
            if (!bytes.startsWith("\x89PNG\r\n\x1a\n")) {
                QBuffer buf(&bytes);
                bytes.clear();
                buf.open(QIODevice::WriteOnly);
                image.save(&buf, "PNG");
            }
            if (percent > 0) {
                // A resolution is stored per metre; it stands for a whole number of dots per inch.
                auto dpi = [](int dotsPerMeter) { return dotsPerMeter > 0 ? std::max(1L, std::lround(dotsPerMeter * 0.0254)) : 96L; };
                const float factor = static_cast<float>(percent) / 100.0f;
                // With a percentage the size follows from the pixels and the resolution, and `w`
                // and `h` as passed are ignored. An image 600 pixels wide at 3780 dots per metre
                // has 3780 * 0.0254 = 96.01, rounded 96 dpi, so 600 * 72 / 96 = 450 points; at 50
                // percent it is 225. Without a resolution 96 dpi is assumed.
                w = image.width() * 72.0 / static_cast<double>(dpi(image.dotsPerMeterX())) * factor;
                h = image.height() * 72.0 / static_cast<double>(dpi(image.dotsPerMeterY())) * factor;
            }
            int row = 0, col = 0;
            parseCellRef(qs(cell.attribute("r").value()), &row, &col);
            addPicture(s, row, col, bytes, std::llround(w * kEmuPerPoint), std::llround(h * kEmuPerPoint));
        }
        // The key goes in both cases, with a picture and without one.
        emptyCell(cell);
        return true;
    }

    static QString missingKey(const QString& key)
    {
        return QStringLiteral("テンプレートに差し込み位置「#%1#」がありません。").arg(key);
    }

    void shiftDrawing(const Sheet& s, int row, int count)
    {
        const QString drawing = drawingOf(s, false);
        pugi::xml_document* d = drawing.isEmpty() ? nullptr : pkg.doc(drawing);
        if (!d)
            return;
        for (pugi::xml_node anchor : d->document_element().children())
            for (const char* end : {"from", "to"})
                if (pugi::xml_node r = child(child(anchor, end), "row")) {
                    // Drawing rows count from 0, so ">= row" here means the same as "> row" for
                    // cell references. With row 10 and count 3, index 10 (row 11) becomes 13 and
                    // index 9 (row 10) stays. Both ends are moved separately, so a picture that
                    // spans the insertion grows with it.
                    const int zeroBased = r.text().as_int();
                    if (zeroBased >= row)
                        r.text() = zeroBased + count;
                }
    }
};

TemplateBook::TemplateBook() : d(std::make_unique<Impl>()) {}
TemplateBook::~TemplateBook() = default;

// Loads a template and checks everything the other methods later take for granted. The book held
// before is dropped at the start, and a failure leaves an empty one, so there is no mixture of two
// templates.
bool TemplateBook::open(const QString& path, QString* error)
{
    d = std::make_unique<Impl>();
    auto fail = [&](const QString& text) {
        if (error)
            *error = text + QLatin1Char('\n') + QDir::toNativeSeparators(path);
        d = std::make_unique<Impl>();
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("テンプレートファイルが見つかりません。"));
    QByteArray bytes;
    const zippackage::Reader::Read read = zippackage::readFile(path, kPartLimit, &bytes);
    if (read == zippackage::Reader::Read::Missing)
        return fail(QStringLiteral("テンプレートファイルを開けません。"));
    if (read != zippackage::Reader::Read::Ok || !readPackage(bytes, &d->pkg))
        return fail(QStringLiteral("テンプレートファイルが Excel ブックとして読み込めません。"));
    // The package's own relations name the workbook part, so it is not assumed to lie at a fixed
    // path.
    pugi::xml_document* top = d->pkg.doc(QStringLiteral("_rels/.rels"));
    if (top)
        for (pugi::xml_node r : top->document_element().children())
            if (typeEndsWith(r, "/officeDocument"))
                d->workbookPart = resolveTarget(QString(), qs(r.attribute("Target").value()));
    // The order of the tests counts: sheetsNode() and sheets() use the workbook's tree without a
    // check, so workbook() has to be tested before them.
    if (d->workbookPart.isEmpty() || !d->workbook() || !d->sheetsNode() || d->sheets().empty()
        || !d->pkg.doc(QStringLiteral("[Content_Types].xml")))
        return fail(QStringLiteral("テンプレートファイルが Excel ブックとして読み込めません。"));
    // Each sheet must have a part that parses and holds cell data, so a workbook with a sheet of
    // another kind, such as a chart sheet, is refused here.
    for (const Impl::Sheet& s : d->sheets())
        if (s.part.isEmpty() || !d->pkg.doc(s.part) || !d->sheetData(s))
            return fail(QStringLiteral("テンプレートファイルが Excel ブックとして読み込めません。"));
    if (pugi::xml_document* r = d->rels(d->workbookPart, false))
        for (pugi::xml_node rel : r->document_element().children())
            if (typeEndsWith(rel, "/sharedStrings"))
                d->sharedPart = resolveTarget(d->workbookPart, qs(rel.attribute("Target").value()));
    if (!d->sharedPart.isEmpty())
        if (pugi::xml_document* sst = d->pkg.doc(d->sharedPart))
            for (pugi::xml_node si : sst->document_element().children()) {
                // Only string entries count, and an entry without text still adds an empty one,
                // because cells refer to the table by position and a skipped entry would shift all
                // that follow.
                if (!isLocal(si, "si"))
                    continue;
                QString s;
                // The text runs of the entry; phonetic runs are not part of the text.
                for (pugi::xpath_node t : si.select_nodes(".//*[local-name()='t' and not(ancestor::*[local-name()='rPh'])]"))
                    s += qs(t.node().text().get());
                d->shared.push_back(s);
            }
    return true;
}

int TemplateBook::sheetCount() const { return static_cast<int>(d->sheets().size()); }

QString TemplateBook::sheetName(int sheet) const
{
    const auto all = d->sheets();
    return sheet >= 1 && sheet <= static_cast<int>(all.size()) ? qs(all[sheet - 1].node.attribute("name").value())
                                                               : QString();
}

// Renames a sheet after checking the name: not empty, at most 31 characters, none of the forbidden
// characters, no apostrophe at either end, and no other sheet with the same name in any case. The
// sheet itself is left out of that comparison, so changing only the case of its name is allowed.
bool TemplateBook::renameSheet(int sheet, const QString& name, QString* error)
{
    Impl::Sheet s;
    if (!d->sheetAt(sheet, &s, error))
        return false;
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    bool clash = false;
    int i = 1;
    for (const Impl::Sheet& o : d->sheets()) {
        clash = clash || (i != sheet && qs(o.node.attribute("name").value()).compare(name, Qt::CaseInsensitive) == 0);
        ++i;
    }
    if (name.isEmpty() || name.size() > 31 || bad.match(name).hasMatch() || name.startsWith(QLatin1Char('\''))
        || name.endsWith(QLatin1Char('\'')) || clash) {
        if (error)
            *error = QStringLiteral("シート名「%1」は使えません。").arg(name);
        return false;
    }
    // Read before the name is overwritten, as the defined names below are searched for it. Print
    // areas and print titles are such names.
    const QString old = qs(s.node.attribute("name").value());
    s.node.attribute("name") = ss(name).c_str();
    if (pugi::xml_node names = child(d->workbook()->document_element(), "definedNames"))
        for (pugi::xml_node n : names.children())
            n.text() = ss(replaceSheetInFormula(qs(n.text().get()), old, name)).c_str();
    return true;
}

// Copies a sheet as it stands now, with the values already filled in, and places the copy behind
// sheet `after`. Returns the number of the copy, or 0 on failure. Sheets behind it have a number
// one higher from then on, so numbers kept by the caller have to be adjusted.
int TemplateBook::copySheet(int source, int after, const QString& name, QString* error)
{
    Impl::Sheet src, anchor;
    if (!d->sheetAt(source, &src, error) || !d->sheetAt(after, &anchor, error))
        return 0;
    for (const Impl::Sheet& o : d->sheets())
        if (qs(o.node.attribute("name").value()).compare(name, Qt::CaseInsensitive) == 0 || name.isEmpty()) {
            if (error)
                *error = QStringLiteral("シート名「%1」は使えません。").arg(name);
            return 0;
        }
    Package& pkg = d->pkg;
    const QString part = pkg.freeName(QStringLiteral("xl/worksheets/sheet"), QStringLiteral(".xml"));
    // Going through bytes gives the copy a tree of its own; changes to one sheet do not reach the
    // other.
    pkg.putRaw(part, pkg.bytesOf(src.part));
    pugi::xml_document* sheetDoc = pkg.doc(part);
    // Only one sheet of a workbook is selected; a copy never is.
    for (pugi::xpath_node v : sheetDoc->select_nodes("//*[local-name()='sheetView']"))
        v.node().remove_attribute("tabSelected");
    std::string ct = d->overrideOf(src.part);
    d->addOverride(part, ct.empty() ? kCtWorksheet : ct.c_str());

    // The copy's relations: drawings and other parts of the sheet copied, pictures shared.
    if (pugi::xml_document* srcRels = d->rels(src.part, false)) {
        pugi::xml_document* newRels = d->rels(part, true);
        for (pugi::xml_node rel : srcRels->document_element().children()) {
            // The relation keeps its id, so the references inside the copied sheet XML still fit;
            // just the target changes further down. External targets and images stay shared
            // between the two sheets.
            pugi::xml_node copy = newRels->document_element().append_copy(rel);
            if (std::strcmp(rel.attribute("TargetMode").value(), "External") == 0 || relIs(rel, kRelImage))
                continue;
            const QString target = resolveTarget(src.part, qs(rel.attribute("Target").value()));
            if (!pkg.has(target))
                continue;
            const QString folder = folderOf(target);
            QString base = target.mid(folder.size() + 1);
            const int dot = base.lastIndexOf(QLatin1Char('.'));
            const QString ext = dot < 0 ? QString() : base.mid(dot);
            base = base.left(dot < 0 ? base.size() : dot);
            // Strips the number from the name so that freeName() can count anew:
            // "xl/drawings/drawing12.xml" gives base "drawing" and extension ".xml", and with
            // drawing1 taken and drawing2 free the copy becomes drawing2.xml.
            while (!base.isEmpty() && base.back().isDigit())
                base.chop(1);
            const QString newTarget = pkg.freeName(folder + QLatin1Char('/') + base, ext);
            pkg.putRaw(newTarget, pkg.bytesOf(target));
            const QString targetRels = relsPartOf(target);
            // The part's relations are copied unchanged. Their relative targets still hold because
            // the copy lies in the same folder, so both drawings refer to the same image files.
            if (pkg.has(targetRels))
                pkg.putRaw(relsPartOf(newTarget), pkg.bytesOf(targetRels));
            const std::string type = d->overrideOf(target);
            if (!type.empty())
                d->addOverride(newTarget, type.c_str());
            copy.attribute("Target") = ss(relativeTarget(part, newTarget)).c_str();
        }
    }

    // The workbook: the sheet entry after `after`, its relation, and its own print names.
    const int srcPos = d->positionOf(src);
    // Both positions count from 0 and are taken before the new entry goes in. Behind sheet 2,
    // whose position is 1, the copy gets position 2 and the method returns 3.
    const int newPos = d->positionOf(anchor) + 1;
    const QString rid = d->addRel(d->workbookPart, kRelWorksheet, relativeTarget(d->workbookPart, part));
    unsigned maxId = 0;
    for (const Impl::Sheet& o : d->sheets())
        maxId = std::max(maxId, o.node.attribute("sheetId").as_uint());
    // The entry is a copy of its neighbour's, so it keeps the namespace declarations it uses.
    pugi::xml_node entry = d->sheetsNode().insert_copy_after(anchor.node, anchor.node);
    entry.attribute("name") = ss(name).c_str();
    entry.attribute("sheetId") = maxId + 1;
    // The neighbour may be hidden, and the copied entry would be hidden with it.
    entry.remove_attribute("state");
    for (pugi::xml_attribute a : entry.attributes()) {
        const char* colon = std::strrchr(a.name(), ':');
        if (colon && std::strcmp(colon + 1, "id") == 0)
            a = ss(rid).c_str();
    }

    const QString srcName = qs(src.node.attribute("name").value());
    if (pugi::xml_node names = child(d->workbook()->document_element(), "definedNames")) {
        // The source's own names are collected first and copied after the loop, so the copies,
        // which already carry the new position, are not seen by the renumbering.
        std::vector<pugi::xml_node> own;
        for (pugi::xml_node n : names.children()) {
            pugi::xml_attribute local = n.attribute("localSheetId");
            if (!local)
                continue;
            if (local.as_int() == srcPos)
                own.push_back(n);
            // Names are tied to sheets by position, so those at or behind the new sheet move up by
            // one: with newPos 2, id 2 becomes 3 and id 1 stays. The source test above comes
            // first, as it needs the old value.
            if (local.as_int() >= newPos)
                local = local.as_int() + 1;
        }
        for (pugi::xml_node n : own) {
            pugi::xml_node c = names.insert_copy_after(n, n);
            c.attribute("localSheetId") = newPos;
            c.text() = ss(replaceSheetInFormula(qs(n.text().get()), srcName, name)).c_str();
        }
    }
    d->dropCalcChain();
    return newPos + 1;
}

// Repeats a row `count` times directly below itself and moves what lies beneath. After the cells,
// each other place that stores row numbers is adjusted in turn: dimension, merges, formatting and
// validation ranges, links, page breaks, the sheet's defined names and the drawing. A count of
// zero or less succeeds without a change.
bool TemplateBook::insertRowCopies(int sheet, int row, int count, QString* error)
{
    Impl::Sheet s;
    if (!d->sheetAt(sheet, &s, error))
        return false;
    if (count <= 0)
        return true;
    pugi::xml_node data = d->sheetData(s);
    int lastRow = 0;
    for (pugi::xml_node r : data.children())
        lastRow = std::max(lastRow, r.attribute("r").as_int());
    // Row numbers are read as given (a damaged sheet may carry any); the sums are taken wide.
    if (row < 1 || static_cast<long long>(lastRow) + count > kMaxRows || static_cast<long long>(row) + count > kMaxRows) {
        if (error)
            *error = QStringLiteral("行 %1 の複写 %2 行はワークシートに収まりません。").arg(row).arg(count);
        return false;
    }
    // The number is stored on the row and again in each of its cells, and the two must agree. The
    // column is kept.
    auto moveRow = [](pugi::xml_node r, int to) {
        r.attribute("r") = to;
        for (pugi::xml_node c : r.children()) {
            int rr = 0, col = 0;
            if (parseCellRef(qs(c.attribute("r").value()), &rr, &col))
                c.attribute("r") = ss(cellRef(to, col)).c_str();
        }
    };
    pugi::xml_node original;
    // The rows below are renumbered before the copies go in, so no number occurs twice. As all of
    // them move by the same amount, their order in the file stays right.
    for (pugi::xml_node r : data.children()) {
        const int rn = r.attribute("r").as_int();
        if (rn == row)
            original = r;
        else if (rn > row)
            moveRow(r, rn + count);
    }
    // A row without content may have no element; the space is then opened and there is nothing to
    // copy.
    if (original) {
        pugi::xml_node at = original;
        for (int i = 1; i <= count; ++i) {
            // Each copy is placed behind the previous one, which keeps the rows ascending; `at`
            // has to follow along.
            at = data.insert_copy_after(original, at);
            moveRow(at, row + i);
            // A copy keeps the values, not the formulas: a formula would need its references
            // moved and a shared formula may have only one master.
            for (pugi::xml_node c : at.children())
                if (pugi::xml_node f = child(c, "f"))
                    c.remove_child(f);
        }
    }
    pugi::xml_node root = d->pkg.doc(s.part)->document_element();
    if (pugi::xml_node dim = child(root, "dimension"))
        dim.attribute("ref") = ss(shiftRefText(qs(dim.attribute("ref").value()), row, count)).c_str();
    if (pugi::xml_node merges = child(root, "mergeCells")) {
        // Merges lying wholly in the row are repeated for each copy. With row 10 and count 2,
        // "B10:D10" stays and adds "B11:D11" and "B12:D12"; "B9:D10" is not repeated, and
        // "B12:D12" from below moves to "B14:D14". They are collected first so that the loop does
        // not run over its own additions.
        std::vector<pugi::xml_node> onRow;
        for (pugi::xml_node m : merges.children()) {
            const QString ref = qs(m.attribute("ref").value());
            const QStringList ends = ref.split(QLatin1Char(':'));
            if (ends.size() == 2 && rowOfRef(ends[0]) == row && rowOfRef(ends[1]) == row)
                onRow.push_back(m);
            m.attribute("ref") = ss(shiftRefText(ref, row, count)).c_str();
        }
        for (pugi::xml_node m : onRow) {
            const QString ref = qs(m.attribute("ref").value());
            for (int i = 1; i <= count; ++i) {
                static const QRegularExpression digits(QStringLiteral("\\d+"));
                QString moved = ref;
                moved.replace(digits, QString::number(row + i));
                merges.append_copy(m).attribute("ref") = ss(moved).c_str();
            }
        }
        if (pugi::xml_attribute n = merges.attribute("count"))
            n = static_cast<unsigned>(std::distance(merges.children().begin(), merges.children().end()));
    }
    // One attribute may list several ranges separated by blanks; shiftRefText() moves the rows in
    // each of them and leaves the rest of the text alone.
    for (const char* list : {"conditionalFormatting", "dataValidations", "hyperlinks"})
        for (pugi::xpath_node n : root.select_nodes((".//*[local-name()='" + std::string(list) + "']/descendant-or-self::*[@sqref or @ref]").c_str())) {
            for (const char* attr : {"sqref", "ref"})
                if (pugi::xml_attribute a = n.node().attribute(attr))
                    a = ss(shiftRefText(qs(a.value()), row, count)).c_str();
        }
    // Here the row itself counts as well: with row 10 and count 3, a break at 10 moves to 13,
    // behind the last copy, and one at 9 stays.
    if (pugi::xml_node breaks = child(root, "rowBreaks"))
        for (pugi::xml_node b : breaks.children())
            if (b.attribute("id").as_int() >= row)
                b.attribute("id") = b.attribute("id").as_int() + count;
    // Only names tied to this sheet are shifted, such as its print area: "$A$1:$F$40" becomes
    // "$A$1:$F$43" when 3 rows are added above row 40.
    const int pos = d->positionOf(s);
    if (pugi::xml_node names = child(d->workbook()->document_element(), "definedNames"))
        for (pugi::xml_node n : names.children())
            if (n.attribute("localSheetId") && n.attribute("localSheetId").as_int() == pos)
                n.text() = ss(shiftAreaList(qs(n.text().get()), row, count)).c_str();
    d->shiftDrawing(s, row, count);
    d->dropCalcChain();
    return true;
}

// Replaces the first cell whose whole text is "#key#"; a key inside a longer text is not found.
// The cell's style stays.
bool TemplateBook::setTextAt(int sheet, const QString& key, const QString& text, QString* error)
{
    Impl::Sheet s;
    if (!d->sheetAt(sheet, &s, error))
        return false;
    pugi::xml_node cell = d->findCell(s, QLatin1Char('#') + key + QLatin1Char('#'));
    if (!cell) {
        if (error)
            *error = Impl::missingKey(key);
        return false;
    }
    Impl::writeText(cell, text);
    return true;
}

// Writes a value into the cell of a key and gives the cell a style with the wanted number format,
// derived from the style it has. An infinite or undefined value empties the cell and still counts
// as success.
bool TemplateBook::setNumberAt(int sheet, const QString& key, double value, const QString& format, QString* error)
{
    Impl::Sheet s;
    if (!d->sheetAt(sheet, &s, error))
        return false;
    pugi::xml_node cell = d->findCell(s, QLatin1Char('#') + key + QLatin1Char('#'));
    if (!cell) {
        if (error)
            *error = Impl::missingKey(key);
        return false;
    }
    if (!std::isfinite(value)) {
        Impl::writeText(cell, QString());
        return true;
    }
    // 17 significant digits are enough to get the same double back when the file is read; rounding
    // for display is left to the number format.
    Impl::writeNumber(cell, QString::number(value, 'g', 17));
    const int style = d->numberStyle(cell.attribute("s").as_int(0), format);
    // Without a usable style sheet the number is still written and the cell keeps the style it
    // had.
    if (style >= 0) {
        if (!cell.attribute("s"))
            cell.append_attribute("s");
        cell.attribute("s") = style;
    }
    return true;
}

bool TemplateBook::setCell(int sheet, int row, int column, const QString& text, QString* error)
{
    Impl::Sheet s;
    if (!d->sheetAt(sheet, &s, error))
        return false;
    // 16384 is column XFD, the last one of a worksheet. The test also keeps cellAt() from creating
    // rows or cells with numbers below 1.
    if (row < 1 || row > kMaxRows || column < 1 || column > 16384) {
        if (error)
            *error = QStringLiteral("セル (%1, %2) はワークシートの外です。").arg(row).arg(column);
        return false;
    }
    pugi::xml_node cell = d->cellAt(s, row, column, true);
    // "-12.5" is stored as a number, "1,200" or "12%" as text. An empty text empties the cell,
    // though a missing cell has been created by then.
    if (isPlainNumber(text))
        Impl::writeNumber(cell, text);
    else
        Impl::writeText(cell, text);
    return true;
}

bool TemplateBook::setPictureAt(int sheet, const QString& key, const QString& picture, double widthPt,
                                double heightPt, QString* error)
{
    // Percent 0 selects the size given in points.
    return d->placePicture(sheet, key, picture, widthPt, heightPt, 0, error);
}

bool TemplateBook::setPictureDataAt(int sheet, const QString& key, const QByteArray& picture, const QString& label,
                                    double widthPt, double heightPt, QString* error)
{
    return d->placePictureData(sheet, key, picture, label, widthPt, heightPt, 0, error);
}

bool TemplateBook::setPictureScaledAt(int sheet, const QString& key, const QString& picture, int percent,
                                      QString* error)
{
    // Raised to at least 1, because 0 would select the given size, which is 0 by 0 here.
    return d->placePicture(sheet, key, picture, 0, 0, std::max(percent, 1), error);
}

// Empties each cell that holds one of the keys, not just the first as the set methods do, so
// leftovers of a key used several times go too. Keys that do not occur and an unknown sheet are
// passed over silently.
void TemplateBook::clearPlaceholders(int sheet, const QStringList& keys)
{
    Impl::Sheet s;
    if (!d->sheetAt(sheet, &s, nullptr))
        return;
    QSet<QString> texts;
    for (const QString& k : keys)
        texts.insert(QLatin1Char('#') + k + QLatin1Char('#'));
    for (pugi::xml_node r : d->sheetData(s).children())
        for (pugi::xml_node c : r.children())
            if (isLocal(c, "c") && texts.contains(d->textOf(c)))
                Impl::emptyCell(c);
}

QString TemplateBook::cellText(int sheet, int row, int column) const
{
    Impl::Sheet s;
    if (!d->sheetAt(sheet, &s, nullptr))
        return {};
    // Called without `create`, so reading a cell does not add rows or cells to the sheet.
    pugi::xml_node c = d->cellAt(s, row, column, false);
    return c ? d->textOf(c) : QString();
}

// Packs the book and hands it over for writing. The parts are only read, so the book can be edited
// further and saved again. A cancel is reported without setting an error text.
outputs::Outcome TemplateBook::save(const QString& path, QString* error, const std::function<bool()>& cancelled)
{
    QByteArray bytes;
    bool wasCancelled = false;
    if (!writePackage(d->pkg, &bytes, cancelled, &wasCancelled)) {
        if (wasCancelled)
            return outputs::Outcome::Cancelled;
        if (error)
            *error = QStringLiteral("Excelファイルを作成できませんでした。");
        return outputs::Outcome::Failed;
    }
    // Last chance to stop: `path` is not passed on until the complete package is in memory, so a
    // cancel up to here does not touch the target file.
    if (cancelled && cancelled())
        return outputs::Outcome::Cancelled;
    return workbookfile::Save(path, bytes, error);
}

} // namespace xlsx
