#pragma once
// The CAD document file: the whole in-memory drawing (scale, view option, paper, window,
// colour styles, every layer with its names, colour and line type, every entity with every
// field) as the export dialog saves and reopens it for its preview. docs/cad-output.md
// gives the byte layout.
#include <QByteArray>
#include <QString>

namespace cad {
class CadDocument;
}

namespace cadfile {

// The first bytes of every document file.
inline constexpr char kMagic[] = "TVCADDOC";
inline constexpr int kMagicSize = 8;
// The layout this program writes; a file of a later layout is refused.
inline constexpr int16_t kVersion = 1;
// The largest document file read: the preview's drawing of one section holds a few thousand
// entities, a few hundred kilobytes; a larger file is refused before it is read.
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Bytes of the SHA-256 digest that closes the file.
inline constexpr int kDigestSize = 32;

// The document's file image. The entity under construction (not committed) is not part of it.
QByteArray write(const cad::CadDocument& doc);

// Reads a file image into `doc`, which should be a new document. False, with the reason in
// Japanese, when the bytes are not a document file, are of a later layout, are damaged or cut
// short; `doc` is then unusable and the caller keeps its own drawing.
bool read(const QByteArray& bytes, cad::CadDocument& doc, QString* reason = nullptr);

// The body followed by its digest, as write() closes a file (for generators and the fuzz
// target, which build bodies of their own).
QByteArray seal(const QByteArray& body);

} // namespace cadfile
