/*
 * Assembles a Word document as one pugixml tree and packs it into the bytes of a .docx file.
 * WordTemplate::read checks and cleans a template; WordDocument::append puts its blocks in front
 * of the body's section properties and gathers each placeholder into a marked run of its own,
 * which replaceText and replaceImage look up later. Table operations work on currentTable_, which
 * append and fillTable set. Each part caches handles to its marked runs, so a step that removes or
 * copies such runs must drop that cache. package() comes last, since it clears the marks and the
 * placeholders nobody replaced.
 */
#include "reports/worddocument.h"

#include "platform/vbraise.h"
#include "platform/zippackage.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace word {
namespace {

// Also the value a template must bind its w prefix to. A file saved in the strict variant of the
// format uses a different one and is refused by read().
const char* const kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kNsWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char* const kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char* const kNsPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";

// The marks of a placeholder run while the document is assembled (never written out).
const char* const kMarkName = "tvph";
// Holds the part's index in parts_. It is set and removed together with the name mark.
const char* const kMarkPart = "tvpart";

// Raises with an empty source, which WordBuilder::guarded fills in. It does not return, so the
// code after a failed check can rely on the condition.
[[noreturn]] void fail(const QString& text) { vb::raise(vb::ErrInvalidProcedureCall, {}, text); }

QString quoted(const QString& name) { return QStringLiteral("「") + name + QStringLiteral("」"); }

// Compares the name with its prefix, which is why read() insists on the w prefix. A null node
// gives false, so callers can pass the result of a failed lookup.
bool is(pugi::xml_node n, const char* name) { return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0; }

// Visits every node of the subtree below `root` (not `root` itself) in document order,
// without recursion (the depth of a template is not ours to trust). `visit` may change a
// node's attributes but not the tree.
template <class Visit> void forEachDescendant(pugi::xml_node root, Visit visit)
{
    // A null root has no first child, so nothing is visited.
    pugi::xml_node n = root.first_child();
    while (n) {
        visit(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // At the end of a branch, climbs to the nearest ancestor with a next sibling. Stopping at
        // root keeps the walk from running on into root's own siblings.
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

// Every element of the subtree below `root` named `name`, in document order.
std::vector<pugi::xml_node> descendants(pugi::xml_node root, const char* name)
{
    std::vector<pugi::xml_node> found;
    forEachDescendant(root, [&](pugi::xml_node n) {
        if (is(n, name))
            found.push_back(n);
    });
    return found;
}

// Looks at direct children only, unlike descendants(): the rows and cells of a table nested in a
// cell are not counted as those of the outer table.
std::vector<pugi::xml_node> children(pugi::xml_node parent, const char* name)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (is(c, name))
            out.push_back(c);
    return out;
}

// Inserts a child named `name` into `parent` at the place the schema's order gives it (the
// names in `order`), or returns the one that is there.
pugi::xml_node orderedChild(pugi::xml_node parent, const char* name, std::initializer_list<const char*> order)
{
    if (pugi::xml_node existing = parent.child(name))
        return existing;
    // The place is found through the names that come after the wanted one. For "w:tcBorders", a
    // cell that holds w:tcW and w:vAlign gets it in front of w:vAlign; a cell with w:tcW alone
    // gets it at the end. A name missing from the order is appended too.
    bool after = false;
    std::vector<const char*> later;
    for (const char* o : order) {
        if (after)
            later.push_back(o);
        if (std::strcmp(o, name) == 0)
            after = true;
    }
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        for (const char* o : later)
            if (is(c, o))
                return parent.insert_child_before(name, c);
    return parent.append_child(name);
}

// XML 1.0 allows tab, line feed and carriage return below 0x20 and no other control character
// there; U+FFFE and U+FFFF are excluded as well.
bool xmlUnsafe(char16_t u) { return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF; }

// Text without the characters XML cannot hold.
QString xmlSafe(const QString& text)
{
    // The usual text has nothing to drop and is returned as it is, without building a second
    // string.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return xmlUnsafe(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (xmlUnsafe(c.unicode()))
            continue;
        out.append(c);
    }
    return out;
}

// A reader may drop blanks at either end of a w:t unless xml:space says "preserve", so " kg" needs
// the attribute. The old attribute goes first, because the function is also used on a w:t that
// already has text and must not end up with two.
void setPlain(pugi::xml_node t, const QString& text)
{
    const QByteArray utf8 = xmlSafe(text).toUtf8();
    t.text().set(utf8.constData());
    t.remove_attribute("xml:space");
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        t.append_attribute("xml:space") = "preserve";
}

// Reads the run's first w:t, which is its whole text once normalizePlaceholders has split the
// runs. A run without one gives an empty text.
QString textOf(pugi::xml_node run)
{
    return QString::fromUtf8(run.child("w:t").text().get());
}

// The run's content: its text as w:t, line breaks as w:br, tabs as w:tab; its properties stay.
void setRunContent(pugi::xml_node run, const QString& text)
{
    // The next sibling is taken before the removal, as a removed node can no longer be asked for
    // it. Keeping w:rPr gives the new text the font and size of the placeholder.
    for (pugi::xml_node c = run.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (!is(c, "w:rPr"))
            run.remove_child(c);
        c = next;
    }
    // A plain text (no line break, no tab) is one w:t.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r' || c == u'\t'; })) {
        setPlain(run.append_child("w:t"), text);
        return;
    }
    // Both Windows and old Mac line ends become "\n" first, so "\r\n" makes one break, not two.
    // "A\tB\r\nC" then gives w:t A, w:tab, w:t B, w:br, w:t C.
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            run.append_child("w:br");
        const QStringList pieces = lines[i].split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < pieces.size(); ++j) {
            if (j > 0)
                run.append_child("w:tab");
            // An empty piece, as between two tabs in a row, writes no w:t; the tab or break
            // elements alone carry the layout.
            if (!pieces[j].isEmpty() || (pieces.size() == 1 && lines.size() == 1))
                setPlain(run.append_child("w:t"), pieces[j]);
        }
    }
}

// The properties are copied, not moved, because the source run may stay in the document or be
// split again.
pugi::xml_node newRunAfter(pugi::xml_node anchor, pugi::xml_node rPrFrom)
{
    pugi::xml_node run = anchor.parent().insert_child_after("w:r", anchor);
    if (pugi::xml_node rPr = rPrFrom.child("w:rPr"))
        run.append_copy(rPr);
    return run;
}

// Gives null for an unknown position. checkBorder turns that into a failure, so it has to run
// before a name from here reaches setBorder.
const char* borderName(int32_t border)
{
    switch (border) {
    case -1: return "w:top";
    case -2: return "w:left";
    case -3: return "w:bottom";
    case -4: return "w:right";
    default: return nullptr;
    }
}

void setBorder(pugi::xml_node borders, const char* name, int32_t width, std::initializer_list<const char*> order)
{
    // The border may exist already. Its four attributes are removed and written again, so none
    // appears twice and a former style or colour is replaced. The width is in eighths of a point:
    // 4 is a line of half a point.
    pugi::xml_node b = orderedChild(borders, name, order);
    b.remove_attribute("w:val");
    b.remove_attribute("w:sz");
    b.remove_attribute("w:space");
    b.remove_attribute("w:color");
    b.append_attribute("w:val") = "single";
    b.append_attribute("w:sz") = width;
    b.append_attribute("w:space") = 0;
    b.append_attribute("w:color") = "000000";
}

// Callers run this before touching the tree, so a refused border changes nothing. The widths 2 to
// 96 are a quarter of a point to 12 points.
void checkBorder(int32_t border, int32_t width)
{
    if (!borderName(border))
        fail(QStringLiteral("罫線の位置 %1 は使えません。").arg(border));
    if (width < 2 || width > 96)
        fail(QStringLiteral("罫線の太さ %1 は使えません。").arg(width));
}

// A twip is 1/1440 inch. A4's 210 mm gives 11905.5, rounded to 11906, and 297 mm gives 16838.
int twips(double mm) { return static_cast<int>(std::lround(mm * 1440.0 / 25.4)); }

// The document's XML written as it is produced into pieces of a fixed size, each taken once:
// nothing grows, nothing is copied again, and the zip reads the pieces in order.
class PiecesWriter final : public pugi::xml_writer {
public:
    static constexpr qsizetype kPieceSize = 1024 * 1024;
    explicit PiecesWriter(std::vector<QByteArray>& pieces) : pieces_(pieces) {}
    void write(const void* data, size_t size) override
    {
        const char* at = static_cast<const char*>(data);
        while (size > 0) {
            // A new piece starts when there is none or the last is full. Its room is reserved at
            // once, so the appends below do not reallocate.
            if (pieces_.empty() || pieces_.back().size() == kPieceSize) {
                pieces_.emplace_back();
                pieces_.back().reserve(kPieceSize);
            }
            QByteArray& piece = pieces_.back();
            // Takes what still fits and leaves the rest for the next round: a single write of 2.5
            // MiB into an empty list ends as pieces of 1, 1 and 0.5 MiB.
            const qsizetype n = std::min(static_cast<qsizetype>(size), kPieceSize - piece.size());
            piece.append(at, n);
            at += n;
            size -= static_cast<size_t>(n);
        }
    }

private:
    std::vector<QByteArray>& pieces_;
};

// Collects the output in one array, which read() needs in order to compare two versions of the
// blocks and parse them from a single buffer.
class ByteArrayWriter final : public pugi::xml_writer {
public:
    explicit ByteArrayWriter(QByteArray& out) : out_(out) {}
    void write(const void* data, size_t size) override
    {
        out_.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& out_;
};

std::vector<QByteArray> serialize(const pugi::xml_document& doc)
{
    std::vector<QByteArray> pieces;
    PiecesWriter writer(pieces);
    const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    // The declaration is written here because it carries standalone="yes", and pugixml's own is
    // switched off below. The minus one leaves out the terminating zero.
    writer.write(declaration, sizeof declaration - 1);
    // Raw format adds no indentation or line breaks, which would otherwise be new white space in
    // the document.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return pieces;
}

// The second flag keeps text made only of blanks when it is the sole child of its element. A w:t
// holding one space keeps it, while the indentation between elements is dropped.
const unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// The body's blocks (its elements but the section properties) as XML, one after the other.
QByteArray xmlOfBlocks(pugi::xml_node body)
{
    // The section properties stay out because the document has a single w:sectPr of its own at the
    // end of the body.
    QByteArray out;
    ByteArrayWriter writer(out);
    for (pugi::xml_node c = body.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !is(c, "w:sectPr"))
            c.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

// Goes into the package when no template brought a style sheet. The size 21 counts half points, so
// it is 10.5 points; the cell margins of 108 twips are 5.4 points.
const char* const kDefaultStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"ＭＳ 明朝\" w:eastAsia=\"ＭＳ 明朝\" "
    "w:hAnsi=\"ＭＳ 明朝\"/><w:sz w:val=\"21\"/><w:lang w:val=\"en-US\" w:eastAsia=\"ja-JP\"/></w:rPr>"
    "</w:rPrDefault><w:pPrDefault/></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
    "<w:tblPr><w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
    "</w:tblCellMar></w:tblPr></w:style></w:styles>";

// This and the lists below give orderedChild the sequence the schema demands. The place of a new
// element follows from the names listed after it, so an entry in the wrong position puts elements
// where the schema does not allow them.
const std::initializer_list<const char*> kSectOrder = {
    "w:headerReference", "w:footerReference", "w:footnotePr", "w:endnotePr", "w:type", "w:pgSz", "w:pgMar",
    "w:paperSrc", "w:pgBorders", "w:lnNumType", "w:pgNumType", "w:cols", "w:formProt", "w:vAlign",
    "w:noEndnote", "w:titlePg", "w:textDirection", "w:bidi", "w:rtlGutter", "w:docGrid", "w:printerSettings",
    "w:sectPrChange"};
const std::initializer_list<const char*> kTcPrOrder = {
    "w:cnfStyle", "w:tcW", "w:gridSpan", "w:hMerge", "w:vMerge", "w:tcBorders", "w:shd", "w:noWrap",
    "w:tcMar", "w:textDirection", "w:tcFitText", "w:vAlign", "w:hideMark", "w:headers", "w:cellIns",
    "w:cellDel", "w:cellMerge", "w:tcPrChange"};
const std::initializer_list<const char*> kTblPrOrder = {
    "w:tblStyle", "w:tblpPr", "w:tblOverlap", "w:bidiVisual", "w:tblStyleRowBandSize",
    "w:tblStyleColBandSize", "w:tblW", "w:jc", "w:tblCellSpacing", "w:tblInd", "w:tblBorders", "w:shd",
    "w:tblLayout", "w:tblCellMar", "w:tblLook", "w:tblCaption", "w:tblDescription", "w:tblPrChange"};
// Used for the borders of tables and of cells alike, so it holds the inner lines as well as the
// diagonals.
const std::initializer_list<const char*> kBorderOrder = {
    "w:top", "w:left", "w:start", "w:bottom", "w:right", "w:end", "w:insideH", "w:insideV", "w:tl2br", "w:tr2bl"};

} // namespace

// ---------------------------------------------------------------------------------------
// Templates

void WordTemplate::read(const QByteArray& docx, const QString& name)
{
    // Everything from an earlier read is dropped first, so a failed read does not leave the old
    // blocks under the new name.
    name_ = name;
    document_.reset();
    styles_.clear();
    blocksXml_.clear();
    zippackage::Reader pkg;
    if (!pkg.open(docx))
        fail(QStringLiteral("テンプレート%1は").arg(quoted(name)) + QStringLiteral("Word 文書（zip 形式）として読めません。"));
    QByteArray xml;
    switch (pkg.part("word/document.xml", kTemplatePartLimit, &xml)) {
    case zippackage::Reader::Read::Ok: break;
    case zippackage::Reader::Read::Missing: fail(QStringLiteral("テンプレート%1に本文がありません。").arg(quoted(name)));
    case zippackage::Reader::Read::TooLarge: fail(QStringLiteral("テンプレート%1の本文が大きすぎます。").arg(quoted(name)));
    case zippackage::Reader::Read::Damaged: fail(QStringLiteral("テンプレート%1が壊れています。").arg(quoted(name)));
    }
    // load_buffer works on a copy of its own, so the tree does not depend on xml after this
    // function returns.
    const pugi::xml_parse_result parsed =
        document_.load_buffer(xml.constData(), static_cast<size_t>(xml.size()), kParseOptions, pugi::encoding_utf8);
    if (!parsed)
        fail(QStringLiteral("テンプレート%1の本文が XML として読めません（%2 バイト目）。")
                 .arg(quoted(name))
                 .arg(parsed.offset));
    pugi::xml_node root = document_.document_element();
    if (!is(root, "w:document") || std::strcmp(root.attribute("xmlns:w").value(), kNsW) != 0
        || !root.child("w:body"))
        fail(QStringLiteral("テンプレート%1は Word 文書ではありません。").arg(quoted(name)));

    // The body may refer to nothing outside it: the other parts of the template are not
    // carried over (pictures, links, notes and comments would point nowhere).
    std::vector<std::string> relPrefixes{"r:"};
    // A template may bind another prefix to the relationships namespace. With xmlns:rel set to it,
    // "rel:" joins the list and rel:id is caught just like r:id.
    for (pugi::xml_attribute a : root.attributes()) {
        const std::string attr = a.name();
        if (attr.rfind("xmlns:", 0) == 0 && std::strcmp(a.value(), kNsR) == 0)
            relPrefixes.push_back(attr.substr(6) + ":");
    }
    pugi::xml_node body = root.child("w:body");
    std::vector<pugi::xml_node> strip;
    // The visitor must not change the tree, so nodes to be removed are collected in strip and
    // taken out after the walk.
    forEachDescendant(body, [&](pugi::xml_node n) {
        // This branch comes first because such references carry an r:id themselves and would
        // otherwise be refused by the check below.
        if (is(n, "w:headerReference") || is(n, "w:footerReference")) {
            strip.push_back(n); // the page set-up's headers and footers are the builder's
        } else if (n.type() == pugi::node_element) {
            for (pugi::xml_attribute a : n.attributes()) {
                const std::string attr = a.name();
                for (const std::string& p : relPrefixes)
                    if (attr.rfind(p, 0) == 0)
                        fail(QStringLiteral("テンプレート%1に図やリンクなど本文の外への参照があります。").arg(quoted(name)));
            }
            if (is(n, "w:footnoteReference") || is(n, "w:endnoteReference") || is(n, "w:commentReference"))
                fail(QStringLiteral("テンプレート%1に脚注やコメントがあります。").arg(quoted(name)));
            // Bookmarks carry ids and names that would repeat each time the template is appended.
            // Spelling marks stand between runs and add nothing to the content.
            if (is(n, "w:proofErr") || is(n, "w:bookmarkStart") || is(n, "w:bookmarkEnd"))
                strip.push_back(n);
            // These ids are meant to be unique within a document, which they would not be after a
            // second append.
            n.remove_attribute("w14:paraId");
            n.remove_attribute("w14:textId");
            // A template that happened to use the mark names would otherwise have runs taken for
            // placeholders by gatherMarkedRuns.
            n.remove_attribute(kMarkName);
            n.remove_attribute(kMarkPart);
        }
    });
    for (pugi::xml_node n : strip)
        n.parent().remove_child(n);

    QByteArray styles;
    switch (pkg.part("word/styles.xml", kTemplatePartLimit, &styles)) {
    case zippackage::Reader::Read::Ok: {
        pugi::xml_document check;
        // Parsed only to be sure that it is XML; the original bytes are what gets stored.
        if (!check.load_buffer(styles.constData(), static_cast<size_t>(styles.size())))
            fail(QStringLiteral("テンプレート%1のスタイルが XML として読めません。").arg(quoted(name)));
        styles_ = styles;
        break;
    }
    // Styles are optional: package() falls back to another template's style sheet or to the
    // default one.
    case zippackage::Reader::Read::Missing: break;
    case zippackage::Reader::Read::TooLarge: fail(QStringLiteral("テンプレート%1のスタイルが大きすぎます。").arg(quoted(name)));
    case zippackage::Reader::Read::Damaged: fail(QStringLiteral("テンプレート%1が壊れています。").arg(quoted(name)));
    }

    // The blocks as XML that a document parses into its own memory, where every copy of a
    // row shares the names and values of its model instead of holding its own. Only when
    // they read back to the same blocks (a text that the parse would change is copied).
    blocksXml_ = xmlOfBlocks(body);
    pugi::xml_document check;
    pugi::xml_node holder = check.append_child("b");
    // pugixml does not resolve namespaces, so the blocks parse without the declarations of their
    // root. If the text does not come back identical, blocksXml_ is emptied, which sends append()
    // to copying node by node.
    if (!holder.append_buffer(blocksXml_.constData(), static_cast<size_t>(blocksXml_.size()), kParseOptions,
                              pugi::encoding_utf8)
        || xmlOfBlocks(holder) != blocksXml_)
        blocksXml_.clear();
}

// ---------------------------------------------------------------------------------------
// The document

WordDocument::WordDocument()
{
    root_ = doc_.append_child("w:document");
    // Declared from the start because replaceImage writes elements and attributes with these
    // prefixes, whatever the templates declare.
    root_.append_attribute("xmlns:w") = kNsW;
    root_.append_attribute("xmlns:r") = kNsR;
    root_.append_attribute("xmlns:wp") = kNsWp;
    root_.append_attribute("xmlns:a") = kNsA;
    root_.append_attribute("xmlns:pic") = kNsPic;
    body_ = root_.append_child("w:body");
    // Stays the last element of the body: blocks, page breaks and filler paragraphs are inserted
    // before it.
    sectPr_ = body_.append_child("w:sectPr");
    // A4 portrait until a template or the page set-up says otherwise.
    const int32_t margins[6] = {20, 20, 15, 15, 10, 10};
    setPageSetup(margins, 210, 297);
    // The call above has just set the flag; the built-in default does not count as a requested
    // page set-up.
    pageSetup_ = false;
}

void WordDocument::append(const WordTemplate& t)
{
    pugi::xml_node troot = t.document().document_element();
    // The template's namespace declarations join the document's; a prefix may not change meaning.
    for (pugi::xml_attribute a : troot.attributes()) {
        const std::string attr = a.name();
        if (attr.rfind("xmlns:", 0) != 0)
            continue;
        // The blocks keep their prefixes when they are moved over, so one prefix bound to two
        // namespaces would give some blocks another meaning. The same binding again needs no
        // action.
        pugi::xml_attribute mine = root_.attribute(a.name());
        if (!mine)
            root_.append_attribute(a.name()) = a.value();
        else if (std::strcmp(mine.value(), a.value()) != 0)
            fail(QStringLiteral("テンプレート%1の名前空間 %2 が他のテンプレートと食い違います。")
                     .arg(quoted(t.name()), QString::fromUtf8(a.name())));
    }
    // The Ignorable attribute lists prefixes a reader may skip. The lists are merged without
    // repeats: "w14 wp14" and "w14 w15" become "w14 wp14 w15". This comes after the loop above
    // because a listed prefix must also be declared.
    for (pugi::xml_attribute a : troot.attributes()) {
        const std::string attr = a.name();
        if (attr.size() < 10 || attr.compare(attr.size() - 10, 10, ":Ignorable") != 0)
            continue;
        pugi::xml_attribute mine = root_.attribute(a.name());
        if (!mine)
            mine = root_.append_attribute(a.name());
        QStringList tokens = QString::fromUtf8(mine.value()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& tok : QString::fromUtf8(a.value()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!tokens.contains(tok))
                tokens.append(tok);
        mine.set_value(tokens.join(QLatin1Char(' ')).toUtf8().constData());
    }
    // The first style sheet found serves the whole document. Style ids in the blocks of later
    // templates are looked up in it.
    if (styles_.isEmpty() && !t.styles().isEmpty())
        styles_ = t.styles();

    pugi::xml_node tbody = troot.child("w:body");
    if (!sectionFromTemplate_) {
        // The first template's page set-up is the document's until PageSetup sets another.
        if (pugi::xml_node ts = tbody.child("w:sectPr")) {
            sectionFromTemplate_ = true;
            // Only page size, margins, columns and grid are taken over; the section's other
            // settings stay behind in the template.
            for (const char* keep : {"w:pgSz", "w:pgMar", "w:cols", "w:docGrid"}) {
                if (pugi::xml_node c = ts.child(keep)) {
                    if (pugi::xml_node old = sectPr_.child(keep))
                        sectPr_.remove_child(old);
                    // orderedChild finds the right place by creating an empty element there. The
                    // template's copy is put beside it, and the empty one is then removed.
                    pugi::xml_node placed = orderedChild(sectPr_, keep, kSectOrder);
                    sectPr_.insert_copy_after(c, placed);
                    sectPr_.remove_child(placed);
                }
            }
        }
    }

    // Two tables in a row would run together: a paragraph stays between them.
    pugi::xml_node last = sectPr_.previous_sibling();
    pugi::xml_node first;
    // Comments and other nodes that are not elements are passed over, so first is the block that
    // will really follow last.
    for (pugi::xml_node c = tbody.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && !is(c, "w:sectPr")) {
            first = c;
            break;
        }
    if (is(last, "w:tbl") && is(first, "w:tbl"))
        body_.insert_child_before("w:p", sectPr_);

    Part part;
    part.name = t.name();
    // The position the part will have once it is pushed onto parts_ below.
    const int index = static_cast<int>(parts_.size());
    pugi::xml_node holder;
    if (!t.blocksXml().isEmpty()) {
        // A temporary element into which the text is parsed. Its children are then moved out, not
        // copied, and the empty holder is removed.
        holder = body_.insert_child_before("tvblocks", sectPr_);
        if (!holder.append_buffer(t.blocksXml().constData(), static_cast<size_t>(t.blocksXml().size()),
                                  kParseOptions, pugi::encoding_utf8)) {
            // If the parse fails, the holder goes and the null handle leads to the copying branch.
            body_.remove_child(holder);
            holder = pugi::xml_node();
        }
    }
    if (holder) {
        for (pugi::xml_node c = holder.first_child(); c;) {
            // Taken before the move: afterwards the block's next sibling is the section
            // properties, not the next block of the template.
            const pugi::xml_node next = c.next_sibling();
            pugi::xml_node block = body_.insert_move_before(c, sectPr_);
            part.blocks.push_back(block);
            normalizePlaceholders(block, index, part);
            c = next;
        }
        body_.remove_child(holder);
    } else {
        for (pugi::xml_node c = tbody.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || is(c, "w:sectPr"))
                continue;
            pugi::xml_node copy = body_.insert_copy_before(c, sectPr_);
            part.blocks.push_back(copy);
            normalizePlaceholders(copy, index, part);
        }
    }
    parts_.push_back(std::move(part));
    // A part without a table leaves currentTable_ where it was, so table operations can still
    // reach the table of an earlier part.
    if (pugi::xml_node table = tableOfLastPart())
        currentTable_ = table;
}

// Gathers each placeholder of the paragraphs below `block` into one run of its own, marked
// with its name and part.
void WordDocument::normalizePlaceholders(pugi::xml_node block, int index, Part& part)
{
    // One to 64 characters between two number signs, without white space. "#NAME#" matches; "#1
    // and #" does not, because of its blanks, so ordinary number signs in a sentence survive.
    static const QRegularExpression kPlaceholder(QStringLiteral("#[^#\\s\\x{1}]{1,64}#"));
    std::vector<pugi::xml_node> paragraphs;
    // descendants() leaves out the block itself, so a block that is a paragraph is added by hand.
    // Paragraphs in table cells and text boxes come from the second step.
    if (is(block, "w:p"))
        paragraphs.push_back(block);
    for (pugi::xml_node p : descendants(block, "w:p"))
        paragraphs.push_back(p);

    for (pugi::xml_node p : paragraphs) {
        // The paragraph's own runs (not those of a text box inside one of them).
        std::vector<pugi::xml_node> runs;
        {
            // An explicit stack again replaces recursion. Children are pushed from last to first,
            // so they come off in document order. Wrappers such as links are entered; runs and
            // inner paragraphs are not.
            std::vector<pugi::xml_node> stack;
            for (pugi::xml_node c = p.last_child(); c; c = c.previous_sibling())
                stack.push_back(c);
            while (!stack.empty()) {
                pugi::xml_node n = stack.back();
                stack.pop_back();
                if (n.type() != pugi::node_element || is(n, "w:p") || is(n, "w:pPr"))
                    continue;
                if (is(n, "w:r")) {
                    runs.push_back(n);
                    continue;
                }
                for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
                    stack.push_back(c);
            }
        }
        // One content element a run.
        std::vector<pugi::xml_node> single;
        // A run holding text, a tab and more text becomes three runs with the same properties.
        // After that an offset in the paragraph's text leads to exactly one w:t. Runs without
        // content are left alone.
        for (pugi::xml_node r : runs) {
            std::vector<pugi::xml_node> content;
            for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element && !is(c, "w:rPr"))
                    content.push_back(c);
            if (content.empty())
                continue;
            single.push_back(r);
            pugi::xml_node prev = r;
            for (size_t i = 1; i < content.size(); ++i) {
                pugi::xml_node nr = newRunAfter(prev, r);
                nr.append_move(content[i]);
                single.push_back(nr);
                prev = nr;
            }
        }
        // Links a run to the offset of its first character in the joined text. For the runs "Dear
        // #NA" and "ME#," the text is "Dear #NAME#," and the starts are 0 and 8.
        struct Seg {
            pugi::xml_node run;
            qsizetype start;
        };
        std::vector<Seg> segs;
        QString text;
        for (pugi::xml_node r : single) {
            pugi::xml_node c = r.first_child();
            while (c && (c.type() != pugi::node_element || is(c, "w:rPr")))
                c = c.next_sibling();
            segs.push_back({r, text.size()});
            if (is(c, "w:t"))
                text += QString::fromUtf8(c.text().get());
            else
                text += QChar(1); // a tab, break or field: no placeholder runs across it
        }
        if (!text.contains(QLatin1Char('#')))
            continue;
        std::vector<std::pair<qsizetype, qsizetype>> matches;
        for (auto it = kPlaceholder.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            matches.emplace_back(m.capturedStart(), m.capturedEnd());
        }
        auto segAt = [&](qsizetype pos) { // the segment holding the character at pos
            // upper_bound finds the first run starting after pos, and the one before it holds the
            // character. An empty run shares its start with the next one and is passed over, since
            // the last run with that start wins.
            const auto after = std::upper_bound(segs.begin(), segs.end(), pos,
                                                [](qsizetype p, const Seg& s) { return p < s.start; });
            return static_cast<size_t>(after - segs.begin()) - 1;
        };
        // From the right, so that the runs to the left keep their offsets.
        for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
            const auto [s, e] = *m;
            // In the example above the match covers 5 to 11, so fi is 0 and li is 1: pre is "Dear
            // " and post is the rest of the second run from offset 3, the comma.
            const size_t fi = segAt(s);
            const size_t li = segAt(e - 1);
            pugi::xml_node f = segs[fi].run;
            pugi::xml_node l = segs[li].run;
            const QString pre = textOf(f).left(s - segs[fi].start);
            const QString post = textOf(l).mid(e - segs[li].start);
            const QString name = text.mid(s, e - s);
            // The placeholder takes the properties of the run in which it begins, and so will the
            // text that replaces it.
            pugi::xml_node ph = newRunAfter(f, f);
            setPlain(ph.append_child("w:t"), name);
            const QByteArray key = name.toUtf8();
            ph.append_attribute(kMarkName) = key.constData();
            ph.append_attribute(kMarkPart) = index;
            // Each name is noted once, however often it occurs in the part.
            if (!part.mayHold(key))
                part.marked.push_back(key);
            // The remainder takes its look from the last run, so this must come before that run is
            // removed.
            if (!post.isEmpty())
                setPlain(newRunAfter(ph, l).append_child("w:t"), post);
            // Removes the runs the placeholder reached into, the last one included. With the whole
            // match in one run there are none. The parent is asked for each run, as it may sit
            // inside a link.
            for (size_t i = fi + 1; i <= li; ++i)
                segs[i].run.parent().remove_child(segs[i].run);
            // The first run either disappears or is cut to the text before the placeholder.
            // Matches further left still read the right text from it, because only its end has
            // changed.
            if (pre.isEmpty())
                f.parent().remove_child(f);
            else
                setPlain(f.child("w:t"), pre);
        }
    }
}

bool WordDocument::Part::mayHold(const QByteArray& placeholder) const
{
    // Names are not taken off this list when their runs are replaced. A yes therefore means the
    // part may still have one; a no is certain and saves walking the part.
    return std::find(marked.begin(), marked.end(), placeholder) != marked.end();
}

// Walks the part's blocks once and keeps the handles until runsKnown is cleared, so a page with
// many placeholders is not searched again for each of them.
void WordDocument::gatherMarkedRuns(Part& part)
{
    if (part.runsKnown)
        return;
    part.runs.clear();
    auto gather = [&part](pugi::xml_node n) {
        // Testing for a first attribute is a quick way past nodes that have none, before names are
        // compared.
        if (n.first_attribute() && n.attribute(kMarkName) && is(n, "w:r"))
            part.runs.push_back(n);
    };
    for (pugi::xml_node b : part.blocks) {
        // The walk leaves out its root, so the block itself is looked at separately.
        gather(b);
        forEachDescendant(b, gather);
    }
    part.runsKnown = true;
}

// The runs of the part marked with the placeholder's name, in document order, taken off the
// part's list: the caller replaces them and removes their marks.
std::vector<pugi::xml_node> WordDocument::takeMarkedRuns(Part& part, const QByteArray& placeholder)
{
    std::vector<pugi::xml_node> found;
    if (!part.mayHold(placeholder))
        return found;
    gatherMarkedRuns(part);
    const auto named = [&](pugi::xml_node r) { return placeholder == r.attribute(kMarkName).value(); };
    // Copied out first and erased afterwards with the same test; both steps keep the document
    // order of the runs.
    std::copy_if(part.runs.begin(), part.runs.end(), std::back_inserter(found), named);
    if (!found.empty())
        part.runs.erase(std::remove_if(part.runs.begin(), part.runs.end(), named), part.runs.end());
    return found;
}

void WordDocument::forgetMarkedRuns()
{
    // Clears the lists of all parts, because the table being changed need not belong to the last
    // one. They are gathered again when next needed.
    for (Part& part : parts_) {
        part.runs.clear();
        part.runsKnown = false;
    }
}

// Goes from the newest open part backwards and stops at the first that holds the name, replacing
// all its occurrences there. With the same template appended twice and not finished, the first
// call fills the second copy and the next call the first. The placeholder includes its number
// signs. Text put in is not searched for placeholders.
int WordDocument::replaceText(const QString& placeholder, const QString& text)
{
    const QByteArray key = placeholder.toUtf8();
    for (int p = static_cast<int>(parts_.size()) - 1; p >= firstOpenPart_; --p) {
        const std::vector<pugi::xml_node> runs = takeMarkedRuns(parts_[static_cast<size_t>(p)], key);
        if (runs.empty())
            continue;
        for (pugi::xml_node r : runs) {
            setRunContent(r, text);
            r.remove_attribute(kMarkName);
            r.remove_attribute(kMarkPart);
        }
        return static_cast<int>(runs.size());
    }
    return 0;
}

int WordDocument::replaceImage(const QString& placeholder, const QByteArray& png, double widthMm, double heightMm)
{
    // Written as a negated condition so that NaN, for which each comparison is false, is refused
    // as well.
    if (!(widthMm > 0 && heightMm > 0 && widthMm < 1000 && heightMm < 1000))
        fail(QStringLiteral("図の大きさ %1 × %2 mm は使えません。").arg(widthMm).arg(heightMm));
    const QByteArray key = placeholder.toUtf8();
    for (int p = static_cast<int>(parts_.size()) - 1; p >= firstOpenPart_; --p) {
        const std::vector<pugi::xml_node> runs = takeMarkedRuns(parts_[static_cast<size_t>(p)], key);
        if (runs.empty())
            continue;
        // Number and relationship id come from the position in media_. package() builds the same
        // "rIdImage" numbers from its loop, so the two must stay in step. The picture is stored
        // only once a run is found, and all runs of this call share it.
        const QString media = QStringLiteral("image%1.png").arg(media_.size() + 1);
        const QString rel = QStringLiteral("rIdImage%1").arg(media_.size() + 1);
        media_.emplace_back(media, png);
        // Drawings are measured in units of 1/36000 mm: a width of 50 mm is 1800000.
        const long long cx = std::llround(widthMm * 36000.0);
        const long long cy = std::llround(heightMm * 36000.0);
        for (pugi::xml_node r : runs) {
            setRunContent(r, {});
            // Setting an empty text leaves an empty w:t behind. It is removed as well, so that the
            // run holds its properties and the drawing only.
            for (pugi::xml_node c = r.first_child(); c;) {
                pugi::xml_node next = c.next_sibling();
                if (!is(c, "w:rPr"))
                    r.remove_child(c);
                c = next;
            }
            r.remove_attribute(kMarkName);
            r.remove_attribute(kMarkPart);
            // Counts through the whole document, because each drawing needs an id of its own even
            // when several show the same picture.
            const int id = ++drawingId_;
            // An inline drawing sits in the line like a character, so it stays where the
            // placeholder was and moves with the text.
            pugi::xml_node inl = r.append_child("w:drawing").append_child("wp:inline");
            for (const char* d : {"distT", "distB", "distL", "distR"})
                inl.append_attribute(d) = 0;
            pugi::xml_node ext = inl.append_child("wp:extent");
            ext.append_attribute("cx") = cx;
            ext.append_attribute("cy") = cy;
            pugi::xml_node docPr = inl.append_child("wp:docPr");
            docPr.append_attribute("id") = id;
            docPr.append_attribute("name") = QStringLiteral("図 %1").arg(id).toUtf8().constData();
            inl.append_child("wp:cNvGraphicFramePr").append_child("a:graphicFrameLocks").append_attribute("noChangeAspect") = 1;
            pugi::xml_node data = inl.append_child("a:graphic").append_child("a:graphicData");
            data.append_attribute("uri") = kNsPic;
            pugi::xml_node pic = data.append_child("pic:pic");
            pugi::xml_node nv = pic.append_child("pic:nvPicPr");
            pugi::xml_node cNvPr = nv.append_child("pic:cNvPr");
            cNvPr.append_attribute("id") = 0;
            cNvPr.append_attribute("name") = media.toUtf8().constData();
            nv.append_child("pic:cNvPicPr");
            pugi::xml_node fill = pic.append_child("pic:blipFill");
            fill.append_child("a:blip").append_attribute("r:embed") = rel.toUtf8().constData();
            // The picture is stretched to fill the given size; its own proportions are not
            // consulted.
            fill.append_child("a:stretch").append_child("a:fillRect");
            pugi::xml_node sp = pic.append_child("pic:spPr");
            pugi::xml_node xfrm = sp.append_child("a:xfrm");
            pugi::xml_node off = xfrm.append_child("a:off");
            off.append_attribute("x") = 0;
            off.append_attribute("y") = 0;
            // Repeats the size of wp:extent: that one reserves the room in the line, this one
            // sizes the picture itself.
            pugi::xml_node aext = xfrm.append_child("a:ext");
            aext.append_attribute("cx") = cx;
            aext.append_attribute("cy") = cy;
            pugi::xml_node geom = sp.append_child("a:prstGeom");
            geom.append_attribute("prst") = "rect";
            geom.append_child("a:avLst");
        }
        return static_cast<int>(runs.size());
    }
    return 0;
}

// Moves the lower limit of the search past every existing part. After three parts it is 3, so the
// loops in replaceText and replaceImage find nothing until another part is appended.
void WordDocument::finishPart() { firstOpenPart_ = static_cast<int>(parts_.size()); }

pugi::xml_node WordDocument::tableOfLastPart() const
{
    if (parts_.empty())
        return {};
    // Tables that are blocks themselves are tried first in all blocks. Only then are nested ones
    // considered, so a table inside a text box does not win over a later top-level one.
    for (pugi::xml_node b : parts_.back().blocks)
        if (is(b, "w:tbl"))
            return b;
    for (pugi::xml_node b : parts_.back().blocks) {
        const auto inner = descendants(b, "w:tbl");
        if (!inner.empty())
            return inner.front();
    }
    return {};
}

pugi::xml_node WordDocument::requireTable(const char* what) const
{
    if (currentTable_.empty())
        fail(QStringLiteral("%1の対象となる表がありません。").arg(QString::fromUtf8(what)));
    return currentTable_;
}

pugi::xml_node WordDocument::tableRow(pugi::xml_node table, int32_t row) const
{
    const auto rows = children(table, "w:tr");
    // Rows count from 1: row 1 is the first element, and 0 is refused like a row beyond the end.
    if (row < 1 || row > static_cast<int32_t>(rows.size()))
        fail(QStringLiteral("表に %1 行目がありません（%2 行の表）。").arg(row).arg(rows.size()));
    return rows[static_cast<size_t>(row - 1)];
}

namespace {
// The test for a null ancestor matters because setCellText passes the paragraph properties, which
// a cell need not have.
bool within(pugi::xml_node n, pugi::xml_node ancestor)
{
    if (!ancestor)
        return false;
    for (pugi::xml_node a = n.parent(); a; a = a.parent())
        if (a == ancestor)
            return true;
    return false;
}

void setCellText(pugi::xml_node tc, const QString& text)
{
    pugi::xml_node p0 = tc.child("w:p");
    pugi::xml_node pPr = p0.child("w:pPr");
    // The properties of the first run below the paragraph that has any.
    pugi::xml_node rPr;
    // rPr stays null until a run with properties turns up, and later runs no longer change it.
    forEachDescendant(p0, [&](pugi::xml_node n) {
        if (!rPr && is(n, "w:r"))
            rPr = n.child("w:rPr");
    });
    // The old paragraphs go below: their properties move to the new paragraph uncopied.
    pugi::xml_node p = tc.append_child("w:p");
    if (pPr)
        p.append_move(pPr);
    pugi::xml_node run = p.append_child("w:r");
    // pPr has already moved into the new paragraph. Moving properties out of it would change the
    // paragraph, so in that case they are copied.
    if (rPr && within(rPr, pPr))
        run.append_copy(rPr); // the paragraph's properties keep what they hold
    else if (rPr)
        run.append_move(rPr);
    setRunContent(run, text);
    // Removes everything in front of the new paragraph except the cell's properties, further
    // paragraphs and nested tables included. The cell thus ends with a paragraph, as the format
    // requires.
    for (pugi::xml_node c = tc.first_child(); c != p;) {
        pugi::xml_node next = c.next_sibling();
        if (!is(c, "w:tcPr"))
            tc.remove_child(c);
        c = next;
    }
}
} // namespace

// The row firstRow, counted from 1, is the pattern that rowCount copies replace. In a table of
// heading, model and total, firstRow 2 with three rows gives five rows: the heading, rows 2 to 4
// filled, and the total.
void WordDocument::fillTable(const std::vector<const WordTableRow*>& rows, int32_t columnCount, int32_t rowCount,
                             int32_t firstRow)
{
    pugi::xml_node table = tableOfLastPart();
    if (!table)
        fail(QStringLiteral("テンプレート%1に表がありません。").arg(quoted(parts_.empty() ? QString() : parts_.back().name)));
    if (rowCount < 0 || static_cast<size_t>(rowCount) > rows.size())
        fail(QStringLiteral("表に入れる行が %1 行ありません。").arg(rowCount));
    if (columnCount < 0)
        fail(QStringLiteral("表の列数 %1 は使えません。").arg(columnCount));
    pugi::xml_node model = tableRow(table, firstRow);
    // The rows written are copies of the model row and go in front of it; only marked runs
    // in the model (copied, then removed with it) change what the part's list must hold.
    bool modelMarked = false;
    forEachDescendant(model, [&](pugi::xml_node n) {
        modelMarked = modelMarked || (n.first_attribute() && n.attribute(kMarkName));
    });
    if (modelMarked) {
        parts_.back().runs.clear();
        parts_.back().runsKnown = false;
    }
    for (int32_t i = 0; i < rowCount; ++i) {
        const WordTableRow* source = rows[static_cast<size_t>(i)];
        const int32_t tableRowNo = firstRow + i;
        if (!source)
            fail(QStringLiteral("表の %1 行目に入れる行がありません。").arg(tableRowNo));
        // Each copy goes directly in front of the model, so the rows come out in the order of the
        // source. The model itself is not written to and stays a clean pattern for the next copy.
        pugi::xml_node row = table.insert_copy_before(model, model);
        // Counts the w:tc elements of the row, so a cell spanning several grid columns is one
        // column here.
        const auto cells = children(row, "w:tc");
        for (int32_t item = 0; item < columnCount; ++item) {
            // Columns count from 1, and zero or less marks an item that has no place in the table.
            const int32_t column = source->Colums(item);
            if (column <= 0)
                continue;
            const QString value = source->Values(item);
            // The cell keeps what the model row had. The column is checked only after this, so an
            // item without a value may name a column the row lacks.
            if (value == kNoCellValue)
                continue;
            if (column > static_cast<int32_t>(cells.size()))
                fail(QStringLiteral("表の %1 行目に %2 列目がありません（%3 列の行）。")
                         .arg(tableRowNo)
                         .arg(column)
                         .arg(cells.size()));
            setCellText(cells[static_cast<size_t>(column - 1)], value);
        }
    }
    // The model is removed last, after the final copy has been made from it.
    table.remove_child(model);
    currentTable_ = table;
}

int32_t WordDocument::tableRowCount() const
{
    return static_cast<int32_t>(children(requireTable("行数"), "w:tr").size());
}

void WordDocument::deleteTableRow(int32_t row)
{
    // The row may hold marked runs, and handles to removed nodes must not remain in the lists.
    forgetMarkedRuns();
    pugi::xml_node table = requireTable("行の削除");
    // A table has to keep at least one row, so this is checked before the row number.
    if (children(table, "w:tr").size() <= 1)
        fail(QStringLiteral("表の最後の 1 行は削除できません。"));
    table.remove_child(tableRow(table, row));
}

void WordDocument::setRowBorder(int32_t row, int32_t border, int32_t width)
{
    // Checked before the tree is touched, so a wrong position or width leaves the row as it was.
    checkBorder(border, width);
    pugi::xml_node tr = tableRow(requireTable("罫線"), row);
    // The line is set on each cell of the row. Position -2 therefore draws the left edge of every
    // cell, not just that of the row.
    for (pugi::xml_node tc : children(tr, "w:tc")) {
        pugi::xml_node tcPr = tc.child("w:tcPr");
        // The properties must be the first element of a cell, hence prepend.
        if (!tcPr)
            tcPr = tc.prepend_child("w:tcPr");
        setBorder(orderedChild(tcPr, "w:tcBorders", kTcPrOrder), borderName(border), width, kBorderOrder);
    }
}

void WordDocument::setTableBorder(int32_t border, int32_t width)
{
    checkBorder(border, width);
    pugi::xml_node table = requireTable("罫線");
    pugi::xml_node tblPr = table.child("w:tblPr");
    if (!tblPr)
        tblPr = table.prepend_child("w:tblPr");
    setBorder(orderedChild(tblPr, "w:tblBorders", kTblPrOrder), borderName(border), width, kBorderOrder);
    // A cell's own border would hide the table's: the outer cells take it as well.
    const auto rows = children(table, "w:tr");
    std::vector<pugi::xml_node> edge;
    // Only the top and bottom lines reach into cells: those of the first or the last row. For left
    // and right the table's own property is all that changes.
    if (border == -1 && !rows.empty())
        edge = children(rows.front(), "w:tc");
    else if (border == -3 && !rows.empty())
        edge = children(rows.back(), "w:tc");
    for (pugi::xml_node tc : edge) {
        pugi::xml_node tcPr = tc.child("w:tcPr");
        // Only cells that already have a line on this side are changed; the others show the
        // table's border anyway.
        if (pugi::xml_node b = tcPr.child("w:tcBorders"))
            if (b.child(borderName(border)))
                setBorder(b, borderName(border), width, kBorderOrder);
    }
}

void WordDocument::newPage()
{
    // The break gets a paragraph of its own, which belongs to no part, so placeholder searches do
    // not look at it.
    pugi::xml_node p = body_.insert_child_before("w:p", sectPr_);
    p.append_child("w:r").append_child("w:br").append_attribute("w:type") = "page";
}

// Alignment is 0 left, 1 centred, 2 right. firstPage is a switch, not a starting number: zero
// leaves the number off the first page. The values are only stored here; the footers are made
// during packaging.
void WordDocument::setPageNumbers(int32_t alignment, int32_t firstPage)
{
    if (alignment < 0 || alignment > 2)
        fail(QStringLiteral("ページ番号の位置 %1 は使えません。").arg(alignment));
    pageNumbers_ = true;
    pageNumberAlign_ = alignment;
    firstPageNumbered_ = firstPage != 0;
}

void WordDocument::setPageSetup(const int32_t margins[6], int32_t paperWidth, int32_t paperHeight)
{
    // All values, in millimetres, are checked before anything is stored or removed, so a refused
    // set-up leaves the former one intact.
    for (int i = 0; i < 6; ++i)
        if (margins[i] < 0 || margins[i] > 200)
            fail(QStringLiteral("余白 %1 mm は使えません。").arg(margins[i]));
    if (paperWidth < 50 || paperWidth > 1000 || paperHeight < 50 || paperHeight > 1000)
        fail(QStringLiteral("用紙の大きさ %1 × %2 mm は使えません。").arg(paperWidth).arg(paperHeight));
    std::copy(margins, margins + 6, margins_);
    paperWidth_ = paperWidth;
    paperHeight_ = paperHeight;
    pageSetup_ = true;
    // The old elements are removed, not updated, so that nothing of them remains, such as the
    // landscape mark of a former page size.
    if (pugi::xml_node old = sectPr_.child("w:pgSz"))
        sectPr_.remove_child(old);
    if (pugi::xml_node old = sectPr_.child("w:pgMar"))
        sectPr_.remove_child(old);
    pugi::xml_node sz = orderedChild(sectPr_, "w:pgSz", kSectOrder);
    sz.append_attribute("w:w") = twips(paperWidth);
    sz.append_attribute("w:h") = twips(paperHeight);
    // The attribute only names the orientation; width and height must already be given as the page
    // lies, for example 297 by 210.
    if (paperWidth > paperHeight)
        sz.append_attribute("w:orient") = "landscape";
    pugi::xml_node mar = orderedChild(sectPr_, "w:pgMar", kSectOrder);
    // Must match the order of the margins array, which puts top and bottom before left and right.
    const char* names[6] = {"w:top", "w:bottom", "w:left", "w:right", "w:header", "w:footer"};
    for (int i = 0; i < 6; ++i)
        mar.append_attribute(names[i]) = twips(margins[i]);
    mar.append_attribute("w:gutter") = 0;
}

void WordDocument::finalizeBody()
{
    // Placeholders nobody replaced leave no trace, and the marks go (only the parts' runs
    // carry them, both marks or none).
    for (Part& part : parts_) {
        // Uses the list if it is known and walks the part otherwise, so closed parts are cleared
        // as well.
        gatherMarkedRuns(part);
        for (pugi::xml_node r : part.runs) {
            setRunContent(r, {});
            r.remove_attribute(kMarkName);
            r.remove_attribute(kMarkPart);
        }
        part.runs.clear();
    }
    // The body ends with a paragraph (a table may not close it).
    pugi::xml_node last = sectPr_.previous_sibling();
    if (!is(last, "w:p"))
        body_.insert_child_before("w:p", sectPr_);
    // Cleared before the new references are written, so that they appear once even if the body is
    // finalized again. children() returns a list of its own, which makes removing inside the loop
    // possible.
    for (pugi::xml_node ref : children(sectPr_, "w:footerReference"))
        sectPr_.remove_child(ref);
    for (pugi::xml_node ref : children(sectPr_, "w:headerReference"))
        sectPr_.remove_child(ref);
    if (pugi::xml_node t = sectPr_.child("w:titlePg"))
        sectPr_.remove_child(t);
    if (pageNumbers_) {
        pugi::xml_node ref = sectPr_.prepend_child("w:footerReference");
        ref.append_attribute("w:type") = "default";
        // This id and rIdFooter2 must match the relationships that package() writes.
        ref.append_attribute("r:id") = "rIdFooter1";
        if (!firstPageNumbered_) {
            pugi::xml_node first = sectPr_.insert_child_after("w:footerReference", ref);
            first.append_attribute("w:type") = "first";
            first.append_attribute("r:id") = "rIdFooter2";
            // titlePg makes the first page use its own footer, which is empty. The page still
            // counts, so the second page shows 2.
            orderedChild(sectPr_, "w:titlePg", kSectOrder);
        }
    }
}

QByteArray WordDocument::package()
{
    // Must come before the tree is written out, or the marks and unused placeholders would end up
    // in the file.
    finalizeBody();
    std::vector<QByteArray> document = serialize(doc_);

    QByteArray contentTypes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "wordprocessingml.styles+xml\"/>";
    QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/styles\" Target=\"styles.xml\"/>";
    std::vector<std::pair<QString, QByteArray>> parts;
    // A footer takes three entries that agree: the part itself, its content type and its
    // relationship. All are made under the same conditions finalizeBody uses for the references.
    if (pageNumbers_) {
        static const char* const kFooterType =
            "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";
        static const char* const kFooterRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
        const char* jc = pageNumberAlign_ == 0 ? "left" : pageNumberAlign_ == 2 ? "right" : "center";
        const QByteArray head = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                           "<w:ftr xmlns:w=\"") + kNsW + "\">";
        // The number is a PAGE field built from begin, instruction, separator, result and end. The
        // "1" is just the stored result, which Word replaces with the real number on each page.
        parts.emplace_back(QStringLiteral("word/footer1.xml"),
                           head + "<w:p><w:pPr><w:jc w:val=\"" + jc + "\"/></w:pPr>"
                                  "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                                  "<w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
                                  "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                                  "<w:r><w:t>1</w:t></w:r>"
                                  "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p></w:ftr>");
        contentTypes += QByteArray("<Override PartName=\"/word/footer1.xml\" ContentType=\"") + kFooterType + "\"/>";
        rels += QByteArray("<Relationship Id=\"rIdFooter1\" Type=\"") + kFooterRel + "\" Target=\"footer1.xml\"/>";
        if (!firstPageNumbered_) {
            parts.emplace_back(QStringLiteral("word/footer2.xml"), head + "<w:p/></w:ftr>");
            contentTypes += QByteArray("<Override PartName=\"/word/footer2.xml\" ContentType=\"") + kFooterType + "\"/>";
            rels += QByteArray("<Relationship Id=\"rIdFooter2\" Type=\"") + kFooterRel + "\" Target=\"footer2.xml\"/>";
        }
    }
    // Needs no content type for each picture, since the default for the png extension covers them
    // all.
    for (size_t i = 0; i < media_.size(); ++i) {
        rels += QStringLiteral("<Relationship Id=\"rIdImage%1\" Type=\"http://schemas.openxmlformats.org/"
                               "officeDocument/2006/relationships/image\" Target=\"media/%2\"/>")
                    .arg(i + 1)
                    .arg(media_[i].first)
                    .toUtf8();
        parts.emplace_back(QStringLiteral("word/media/") + media_[i].first, media_[i].second);
    }
    contentTypes += "</Types>";
    rels += "</Relationships>";

    std::vector<zippackage::PiecedPart> all;
    all.push_back({QStringLiteral("[Content_Types].xml"), {contentTypes}});
    all.push_back({QStringLiteral("_rels/.rels"),
                   {QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                               "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>")}});
    all.push_back({QStringLiteral("word/document.xml"), std::move(document)});
    all.push_back({QStringLiteral("word/_rels/document.xml.rels"), {rels}});
    // Written in every case, because the content types and the relationships above name it
    // unconditionally.
    all.push_back({QStringLiteral("word/styles.xml"), {styles_.isEmpty() ? QByteArray(kDefaultStyles) : styles_}});
    for (auto& [name, bytes] : parts)
        all.push_back({name, {bytes}});
    QByteArray zip;
    if (!zippackage::write(all, &zip))
        fail(QStringLiteral("Word 文書を zip にまとめられませんでした。"));
    return zip;
}

} // namespace word
