// Stability documents: recognised by their first bytes, refused with a message.
#include "bridge/stability.h"

#include "bridge/model.h"

#include "platform/boundedfile.h"
#include "platform/cp932.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstddef>
#include <cstring>

namespace trelstab {

namespace {

// Recognises stability documents by their head and copies the current case's names out to the
// caller. A chosen path goes through the bounded head reader to inspectDocument, which sorts the
// file by version and signature; whatever it finds, TrelIn_OpenSelect shows a message and answers
// 0. TrelIn_GetCasePac and TrelIn_GetMainName draw on the callbacks kept in one static model, so
// setStabilityModel has to run before they write anything; until then the caller's buffers stay
// untouched.
StabilityModel& model()
{
    static StabilityModel m;
    return m;
}

std::function<QString()>& pathChooser()
{
    static std::function<QString()> chooser;
    return chooser;
}

// The archive's text: false when the file ends inside it.
bool readArchiveText(QDataStream& in, QString& text)
{
    quint8 b = 0;
    in >> b;
    // In the little-endian order set by the caller, a lone 0C means 12 single bytes, while FF FE
    // FF 0C means 12 Unicode units, so 24 bytes follow.
    quint32 length = b;
    bool unicode = false;
    if (b == 0xFF) {
        quint16 w = 0;
        in >> w;
        if (w == 0xFFFE) { // a Unicode text: its length follows again
            unicode = true;
            in >> b;
            length = b;
            if (b == 0xFF) {
                in >> w;
                length = w;
            }
        } else {
            length = w;
        }
        // Both text forms share this step: a 16-bit length of 0xFFFF is a marker that the real
        // length follows in 32 bits. A one-byte length cannot reach it.
        if (length == 0xFFFF) {
            in >> length;
        }
    }
    // A read past the end leaves the stream's status failed, so this one test covers all the reads
    // above. The limit also keeps the buffer below to 8192 bytes.
    if (in.status() != QDataStream::Ok || length > 4096) // a signature is a short text
        return false;
    const qsizetype bytes = static_cast<qsizetype>(length) * (unicode ? 2 : 1);
    QByteArray raw(bytes, '\0');
    if (in.readRawData(raw.data(), static_cast<int>(bytes)) != bytes)
        return false;
    // fromUtf16 counts 16-bit units, so it gets length and not bytes.
    text = unicode ? QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), length)
                   : cp932::toUnicode(raw);
    return true;
}

// Copies a text into a fixed field of `width` bytes: at most width - 1 bytes, cut at a
// character boundary, then the terminator; the rest of the field is not touched.
void copyText(char* field, int width, const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const QByteArray one = cp932::fromUnicode(QString(c));
        // With a width of 82 and 80 bytes collected, a two-byte character would make 82, more than
        // 81, so the loop stops before it instead of storing half of it.
        if (bytes.size() + one.size() > width - 1)
            break;
        bytes += one;
    }
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
    // At most width - 1 bytes were collected, so the terminator stays inside the field; an empty
    // text writes just this byte.
    field[bytes.size()] = '\0';
}

QString chooseDocument()
{
    // An installed chooser comes before the application test, so it also works where no dialog
    // could be shown.
    if (pathChooser())
        return pathChooser()();
    // Without a QApplication no widget may be created; the empty path then counts as a cancel.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    QFileDialog dlg(nullptr, QString(), QString(), documentFilter());
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("qw7"));
    return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front() : QString();
}

} // namespace

DocumentKind inspectDocumentHead(const QByteArray& head, int32_t* version)
{
    QDataStream in(head);
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 v = 0;
    in >> v;
    QString signature;
    if (in.status() != QDataStream::Ok || !readArchiveText(in, signature))
        return DocumentKind::Unreadable;
    if (signature != QLatin1String("VORARIDO_DOC"))
        return DocumentKind::NotADocument;
    // Written just for a recognised document; with the other results the caller's value is left as
    // it was.
    if (version)
        *version = v;
    return DocumentKind::Document;
}

DocumentKind inspectDocument(const QString& path, int32_t* version, QString* reason)
{
    // Only the head is read, through the one bounded reader: a FIFO or a device is refused
    // unopened, a huge file costs no more than its head.
    QByteArray head;
    const boundedfile::Read read = boundedfile::readHead(path, kDocumentHeadBytes, &head);
    const QString shown = QDir::toNativeSeparators(path);
    QString why;
    // Stays Unreadable unless the head was read, so the failed reads below need to set the message
    // alone.
    DocumentKind kind = DocumentKind::Unreadable;
    switch (read) {
    case boundedfile::Read::Ok:
        kind = inspectDocumentHead(head, version);
        if (kind == DocumentKind::Unreadable)
            why = QStringLiteral("ファイル「%1」はVorarIDOのデータファイルではありません（データの先頭が途中で終わっています）。").arg(shown);
        else if (kind == DocumentKind::NotADocument)
            why = QStringLiteral("ファイル「%1」はVorarIDOのデータファイルではありません。").arg(shown);
        break;
    case boundedfile::Read::NotAFile: why = boundedfile::notAFileMessage(path); break;
    case boundedfile::Read::Missing:
        // The folder test comes first because exists() is true for a folder too.
        why = QFileInfo(path).isDir()   ? QStringLiteral("「%1」はフォルダです。").arg(shown)
              : QFileInfo::exists(path) ? QStringLiteral("ファイル「%1」を開けませんでした。").arg(shown)
                                        : QStringLiteral("ファイル「%1」が見つかりませんでした。").arg(shown);
        break;
    case boundedfile::Read::TooLarge: // a head is never too large
    case boundedfile::Read::Damaged: why = QStringLiteral("ファイル「%1」を読み取れませんでした。").arg(shown); break;
    }
    // For a recognised document this stores an empty text, so no older reason stays behind.
    if (reason)
        *reason = why;
    return kind;
}

QString readFailedMessage(const QString& reason)
{
    return QStringLiteral("VorarIDOファイルの読み込みに失敗しました。\n") + reason;
}

QString documentFilter()
{
    // The last entry admits any name, so the head of the file decides, not its extension.
    return QStringLiteral("VorarIDO Version7 DataFile (*.qw7);;VorarIDO Version6 DataFile (*.qw6);;"
                          "VorarIDO Versions (*.q55 *.qw5 *.q45 *.qw4 *.qw3 *.qw2 *.qrw);;全てのファイル(*.*) (*)");
}

QString unreadableDocumentMessage(int32_t version)
{
    return QStringLiteral("このVorarIDOファイル（データバージョン%1）の断面データは、このプログラムでは読み込めません。\n"
                          "VorarIDOで琉鷺共通地形データ（XML形式）に保存し、「データ互換」の「読み込み」から取り込んでください。")
        .arg(version);
}

// Replaces the whole set of callbacks; members may be left empty, as the exports test each one
// before calling it.
void setStabilityModel(StabilityModel m) { model() = std::move(m); }
// An empty function brings the built-in file dialog back.
void setDocumentPathChooser(std::function<QString()> chooser) { pathChooser() = std::move(chooser); }

} // namespace trelstab

extern "C" {

TRELIN_STAB_EXPORT int TrelIn_Load(const char* path)
{
    (void)path; // recognised or not, a document's section cannot be read here
    return 0;
}

TRELIN_STAB_EXPORT int TrelIn_OpenSelect(char* path)
{
    using namespace trelstab;
    trel::LibraryMessages presenter;
    const QString chosen = chooseDocument();
    if (chosen.isEmpty())
        return 0;
    int32_t version = 0;
    QString reason;
    if (inspectDocument(chosen, &version, &reason) != DocumentKind::Document) {
        msg::MsgBox(readFailedMessage(reason), msg::vbOKOnly);
        return 0;
    }
    // Reached for a recognised document alone, so version holds the number read from the file.
    msg::MsgBox(unreadableDocumentMessage(version), msg::vbOKOnly + msg::vbExclamation);
    (void)path; // no case was chosen: the path is not handed back
    return 0;
}

TRELIN_STAB_EXPORT void TrelIn_GetCasePac(TrelCasePac* pac)
{
    using namespace trelstab;
    if (!pac)
        return;
    // An installed writer has the last word: its result is not looked at, and the fallback below
    // is not tried after it.
    if (model().writeCasePac) {
        model().writeCasePac(pac);
        return;
    }
    QString caseName;
    // Each callback is tested before it is called, and the case is asked for only once a model
    // exists.
    if (!model().hasModel || !model().hasModel() || !model().currentCase || !model().currentCase(caseName))
        return;
    copyText(pac->caseName, sizeof pac->caseName, caseName);
    copyText(pac->lineName, sizeof pac->lineName, QString());
    copyText(pac->remarks, sizeof pac->remarks, QString());
    const TrelCasePac zero{};
    // Clears everything from areaLeft to the end in one go, 320 - 248 = 72 bytes. This relies on
    // the numeric fields standing together behind the texts; a field moved ahead of areaLeft would
    // keep the caller's bytes.
    std::memcpy(&pac->areaLeft, &zero.areaLeft, sizeof(TrelCasePac) - offsetof(TrelCasePac, areaLeft));
}

TRELIN_STAB_EXPORT void TrelIn_GetMainName(char* name)
{
    using namespace trelstab;
    if (!name)
        return;
    if (model().writeMainName) {
        model().writeMainName(name);
        return;
    }
    // Without a writer, an existing model gives an empty name; with no model the buffer is not
    // touched.
    if (model().hasModel && model().hasModel())
        name[0] = '\0';
}

} // extern "C"
