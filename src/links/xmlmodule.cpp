// XML document helpers of the exchange files.
#include "links/xmlmodule.h"

#include "platform/cp932.h"
#include "platform/vbnum.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace XMLModule {

namespace {

// pugixml takes its char strings as UTF-8, so names and texts pass through here on their way into
// the tree.
std::string utf8(const QString& s) { return s.toStdString(); }

// True when the first line's declaration names UTF-8 or the bytes start with its mark.
bool declaresUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    if (!bytes.startsWith("<?xml"))
        return false;
    // Only the declaration is searched, so a "utf-8" further down in the data does not count.
    // Without a closing "?>" the searched part is empty and the answer is false.
    const qsizetype end = bytes.indexOf("?>");
    const QByteArray decl = bytes.left(end < 0 ? 0 : end).toLower();
    return decl.contains("utf-8") || decl.contains("utf8");
}

} // namespace

// pugixml copies the name into the document, so the temporary string may end with this statement.
pugi::xml_node AppendElement(pugi::xml_node parent, const QString& name)
{
    return parent.append_child(utf8(name).c_str());
}

// The text becomes a character-data child of the new element, and pugixml escapes characters such
// as "<" and "&" when saving; callers pass plain text.
void AppendTextElement(pugi::xml_node parent, const QString& name, const QString& text)
{
    pugi::xml_node e = parent.append_child(utf8(name).c_str());
    e.append_child(pugi::node_pcdata).set_value(utf8(text).c_str());
}

// Both kinds of slash count and the last one cuts: "C:\data/a.xml" gives "C:\data" and "a.xml". A
// path without any slash, even a bare file name, leaves both results empty.
void SplitPath(const QString& path, QString& folder, QString& fileName)
{
    folder.clear();
    fileName.clear();
    const QString p = path.trimmed();
    if (p.isEmpty())
        return;
    const qsizetype cut = std::max(p.lastIndexOf(QLatin1Char('\\')), p.lastIndexOf(QLatin1Char('/')));
    if (cut < 0)
        return;
    folder = p.left(cut);
    fileName = p.mid(cut + 1);
}

// Takes the path of a file, not of a folder: the part behind the last slash is dropped. mkdir()
// makes one level only, so the parent folder has to exist already.
void MakePathFolder(const QString& path)
{
    QString folder, fileName;
    SplitPath(path, folder, fileName);
    if (folder.isEmpty() || QFileInfo::exists(folder))
        return;
    QDir().mkdir(folder);
}

// The minor number is padded to two digits: 3 and 5 give "3.05", 3 and 12 give "3.12".
QString AppVersionText(int major, int minor)
{
    return QString::number(major) + QLatin1Char('.') + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
}

// Expects an empty document, as a second call would append a second root element. The caller hangs
// its data under the returned root, behind APPLICATION.
pugi::xml_node BuildHeader(pugi::xml_document& doc, int major, int minor)
{
    pugi::xml_node root = AppendElement(doc, QStringLiteral("ZUVEN_APP_COMMON_DATASTRUCTURE"));
    AppendTextElement(root, QStringLiteral("FILE_VERSION"), QStringLiteral("1.00"));
    pugi::xml_node app = AppendElement(root, QStringLiteral("APPLICATION"));
    AppendTextElement(app, QStringLiteral("APP_NAME"), QStringLiteral("TELVOR"));
    AppendTextElement(app, QStringLiteral("APP_VER"), AppVersionText(major, minor));
    return root;
}

QByteArray DocumentBytes(const pugi::xml_document& doc)
{
    std::ostringstream out;
    // pugixml would add a declaration of its own; it is switched off because the next statement
    // puts the one naming shift_jis in front.
    doc.save(out, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding = \"shift_jis\"?>\n")
                   + QString::fromStdString(out.str());
    // Runs on the joined text so that the declaration's line end is changed too, and before the
    // conversion to CP932, while the text is still Unicode.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return cp932::fromUnicode(text);
}

// Bytes that do not declare UTF-8 are read as CP932, which fits what DocumentBytes() writes. On
// success `reason` is left untouched, and it may be null.
bool LoadDocument(const QByteArray& bytes, pugi::xml_document& doc, QString* reason)
{
    // The parser gets UTF-8 either way. The encoding is passed to it explicitly, since converted
    // text may still carry a declaration that names shift_jis.
    const QByteArray text = declaresUtf8(bytes) ? bytes : cp932::toUnicode(bytes).toUtf8();
    // parse_default leaves out parse_doctype: a document type declaration is skipped whole,
    // and an entity reference other than the predefined five stays as its literal text.
    const pugi::xml_parse_result r =
        doc.load_buffer(text.constData(), static_cast<size_t>(text.size()), pugi::parse_default, pugi::encoding_utf8);
    if (r)
        return true;
    if (reason) {
        // The line of the fault: the same in the file as in the text converted for the parser.
        const qsizetype end = std::clamp<qsizetype>(static_cast<qsizetype>(r.offset), 0, text.size());
        const qsizetype line = QByteArrayView(text.constData(), end).count('\n') + 1;
        *reason = QStringLiteral("XMLファイルを解析できませんでした。\n%1（%2行目）")
                      .arg(ParseFaultText(static_cast<int>(r.status)))
                      .arg(line);
    }
    return false;
}

QString ParseFaultText(int status)
{
    switch (static_cast<pugi::xml_parse_status>(status)) {
    case pugi::status_unrecognized_tag: return QStringLiteral("タグの書き方が正しくありません。");
    case pugi::status_bad_pi: return QStringLiteral("XML宣言または処理命令（<?…?>）が正しくありません。");
    case pugi::status_bad_comment: return QStringLiteral("コメント（<!--…-->）が正しくありません。");
    case pugi::status_bad_cdata: return QStringLiteral("CDATAセクションが正しくありません。");
    case pugi::status_bad_doctype: return QStringLiteral("文書型宣言（<!DOCTYPE…>）が正しくありません。");
    case pugi::status_bad_pcdata: return QStringLiteral("要素の文字列が正しくありません。");
    case pugi::status_bad_start_element: return QStringLiteral("開始タグが正しくありません。");
    case pugi::status_bad_attribute: return QStringLiteral("属性が正しくありません。");
    case pugi::status_bad_end_element: return QStringLiteral("終了タグが正しくありません。");
    case pugi::status_end_element_mismatch: return QStringLiteral("開始タグと終了タグが対応していません（途中で終わっているファイルを含みます）。");
    case pugi::status_no_document_element: return QStringLiteral("要素がありません（空のファイルです）。");
    case pugi::status_out_of_memory: return QStringLiteral("メモリが足りません。");
    // Also catches status_ok and the file and internal errors, so a caller should ask for a text
    // only after a failed parse.
    default: return QStringLiteral("XMLファイルの形式が正しくありません。");
    }
}

} // namespace XMLModule

namespace ConectXML {

// A null node has the empty text in pugixml, so a missing element, an empty one and one holding
// only blanks all give the default. The default itself is returned untrimmed.
QString GetNodeText(pugi::xml_node node, const QString& defaultText)
{
    const QString t = QString::fromUtf8(node.text().get()).trimmed();
    return t.isEmpty() ? defaultText : t;
}

// Cuts `text` itself down to field n, counted from 1, so a caller that wants another field needs a
// fresh copy. For "a,b,c" and n = 2, the first pass leaves "b,c" and the second "b". With fewer
// than n fields the last one remains: "a,b" and n = 3 give "b".
QString GetField(QString& text, const QString& separator, int16_t n)
{
    for (int i = 1; i <= n; ++i) {
        const qsizetype at = text.indexOf(separator);
        if (i == n) {
            if (at >= 0)
                text = text.left(at);
        } else {
            if (at < 0)
                break;
            text = text.mid(at + separator.size());
        }
    }
    return text;
}

QString IntegerText(int value) { return QString::number(value); }

QString NumberText(double value) { return vb::CStr(value); }

QString FixedText(double value) { return vb::Format(value, QStringLiteral("0.000")); }

bool ReadNumber(const QString& text, double& value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Only whole numbers within the range of int pass: "12.5" fails and leaves `value` as it was.
bool ReadInteger(const QString& text, int& value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

} // namespace ConectXML
