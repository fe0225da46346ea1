#pragma once
// What the XML exchange files share: the element functions that build a document, the
// common header with which every file written by the program begins, the path and text
// helpers, the number texts, and loading and saving a whole document in the Shift_JIS code
// page.
//
// Documents are pugixml documents held in UTF-8; the bytes of a file are CP932 and are
// converted before parsing and after writing. A document type declaration is skipped and no
// entity but the five predefined ones is ever expanded (an external entity stays the literal
// text "&name;"), so a file can never make the reader open another file.
#include <pugixml.hpp>

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace XMLModule {

// Creates an element of that name as the last child of `parent` and returns it.
pugi::xml_node AppendElement(pugi::xml_node parent, const QString& name);
// Creates an element of that name whose only child is a text node holding `text` unchanged.
void AppendTextElement(pugi::xml_node parent, const QString& name, const QString& text);
// Splits a path at its last folder separator ("\" or "/"): both outputs empty when the path
// is blank or has no separator.
void SplitPath(const QString& path, QString& folder, QString& fileName);
// Creates the folder part of a file path when it does not exist (only the last level).
void MakePathFolder(const QString& path);

// The version of this program that the header of every written file names (APP_VER).
inline constexpr int kAppVersionMajor = 16;
inline constexpr int kAppVersionMinor = 1;

// The version text of APP_VER: major, a full stop, minor as "00" (16, 1 → "16.01").
QString AppVersionText(int major, int minor);
// Builds the common header into an empty document (FILE_VERSION "1.00", APPLICATION with
// APP_NAME "TELVOR" and APP_VER) and returns the root element ZUVEN_APP_COMMON_DATASTRUCTURE.
pugi::xml_node BuildHeader(pugi::xml_document& doc, int major, int minor);
// The whole file in CP932 bytes, laid out by the one rule of every file the program writes:
// the declaration `<?xml version="1.0" encoding = "shift_jis"?>` on the first line, then one
// element a line, indented by one tab per level of nesting; an element with a text on one
// line (`<A>text</A>`, `<A></A>` for an empty text); &, < and > of a text as &amp;, &lt; and
// &gt;; CR LF at the end of every line, the last one too.
QByteArray DocumentBytes(const pugi::xml_document& doc);
// Parses the bytes of a whole file (CP932 unless the declaration or a byte-order mark says
// UTF-8). False with the reason in Japanese and the line of the fault ("XMLファイルを解析でき
// ませんでした。" and, on the next line, the fault and "（<n>行目）") when the file is not
// well-formed.
bool LoadDocument(const QByteArray& bytes, pugi::xml_document& doc, QString* reason);
// The fault of a parse status of the XML parser (pugi::xml_parse_status), in Japanese.
QString ParseFaultText(int status);

} // namespace XMLModule

namespace ConectXML {

// The node's text without surrounding blanks, or `defaultText` when that is empty.
QString GetNodeText(pugi::xml_node node, const QString& defaultText);
// The n-th field (from 1) of a list separated by `separator`; the result is also left in
// `text`. Fewer fields than n gives the last one; n below 1 gives the whole text.
QString GetField(QString& text, const QString& separator, int16_t n);

// Number texts written into the files: plain integer digits, the general number text (at
// most 15 significant digits, no trailing zeros, exponent form for very large and very small
// magnitudes, -1E+308 for the unset value) and the fixed "0.000" text.
QString IntegerText(int value);
QString NumberText(double value);
QString FixedText(double value);
// A number text read from a file: blanks around it ignored, a full stop as decimal point.
// False when the text is no number.
bool ReadNumber(const QString& text, double& value);
bool ReadInteger(const QString& text, int& value);

} // namespace ConectXML
