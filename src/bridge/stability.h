#pragma once
// Stability documents of the maker's 2D stability program. A document starts with its data
// version (32-bit) and the signature text "VORARIDO_DOC"; everything after them is written by
// the stability program's own libraries in a form of their own, which this library does not
// know. So a document is recognised, but its section is never read: TrelIn_Load and
// TrelIn_OpenSelect answer failure, and TrelIn_OpenSelect tells the user that such documents
// cannot be read here and how to bring the section over through the common terrain file.
#include "bridge/trelin.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace trelstab {

// What the first bytes of a file say.
enum class DocumentKind {
    Unreadable,   // the file cannot be opened or ends before the signature
    NotADocument, // the signature is not exactly "VORARIDO_DOC"
    Document,     // a stability document of the given version
};

// The most bytes the version and the signature can take: the version, the longest length
// prefix and a text of 4096 characters of two bytes.
inline constexpr qint64 kDocumentHeadBytes = 4 + 10 + 2 * 4096;

// Reads the version and the signature (a text with the archive's length prefix: one byte,
// or 0xFF and 16 bits, or 0xFF 0xFFFF and 32 bits; a Unicode text marked by 0xFF 0xFFFE)
// from the first bytes of a file.
DocumentKind inspectDocumentHead(const QByteArray& head, int32_t* version);
// The same of the file at `path`, whose head is read through the bounded reader (a FIFO or a
// device refused unopened). Unless it is a document, `reason` names the file and says why.
DocumentKind inspectDocument(const QString& path, int32_t* version, QString* reason = nullptr);
// "VorarIDOファイルの読み込みに失敗しました。" and, on its second line, the reason.
QString readFailedMessage(const QString& reason);

// The open-file dialog's filter of the stability documents.
QString documentFilter();
// The message after a document was recognised.
QString unreadableDocumentMessage(int32_t version);

// What the exports need of the library's model, installed by the library's frame: whether
// the model exists (a TrelIn_Init since the last TrelIn_Exit), the name of the current case
// (false when there is none), the release into an empty model (TrelIn_Init). The frame also
// writes the package of the current case and the site name from its own model (false, and
// nothing written, without a model or a case); without these two the exports write the case
// name and empty texts and zero values.
struct StabilityModel {
    std::function<bool()> hasModel;
    std::function<bool(QString& caseName)> currentCase;
    std::function<void()> reset;
    std::function<bool(TrelCasePac* pac)> writeCasePac;
    std::function<bool(char* name)> writeMainName;
};
void setStabilityModel(StabilityModel model);
// The file dialog of TrelIn_OpenSelect; replaceable for tests. An empty text is a cancel.
void setDocumentPathChooser(std::function<QString()> chooser);

} // namespace trelstab

#ifndef TRELIN_STAB_EXPORT
#define TRELIN_STAB_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
// 1 when the document was read into the model; a stability document cannot be read here, so
// the answer is 0, and the model is left as it was.
TRELIN_STAB_EXPORT int TrelIn_Load(const char* path);
// File dialog, then: a file that is not a readable document gets "VorarIDOファイルの読み込みに
// 失敗しました。" with the file and the reason on its second line, a stability document the
// message that it cannot be read here; 0 either way (0 without a message after a cancelled
// dialog).
TRELIN_STAB_EXPORT int TrelIn_OpenSelect(char* path);
// The package of the current case (the caller's record of 320 bytes): nothing is written
// without a model or a current case; otherwise the case, the document texts, the model area
// and the settings as the model holds them.
TRELIN_STAB_EXPORT void TrelIn_GetCasePac(TrelCasePac* pac);
// The site name of the model (at most 255 bytes and the terminator); nothing without a model.
TRELIN_STAB_EXPORT void TrelIn_GetMainName(char* name);
}
