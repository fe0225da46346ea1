/*
 * Runs one Word output as a bracket: Start sets up an empty WordDocument, the operations in
 * between hand their work to it, and Finish packs it and saves the file under a new name. The
 * operations on the document first ask writing(), so after a cancel, a bad folder or a failure
 * they quietly do nothing. Those that can raise go through guarded(), which marks the output
 * failed and names the operation in the error. The slower ones call step() first, so that the wait
 * window can hear a Cancel between two pieces of work.
 */
#include "reports/wordbuilder.h"

#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/savefile.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "platform/zippackage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace word {

// The index is a position, not a handle: once row 3 is deleted, the former row 4 is row 3.
// Deleting several rows therefore goes from the bottom up.
void WordRow::Delete() { b_->DeleteCurrentTableRow(index_); }
int32_t WordRows::Count() const { return b_->CurrentTableRowCount(); }
void WordSelection::EndKey(int32_t unit) const { b_->MoveToEnd(unit); }

// The stored type picks the text: fractions go through vb::CStr, whole numbers are written in
// plain decimal. An empty QVariant ends in the default case and gives an empty text, so its
// placeholder simply disappears.
QString valueText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double: return vb::CStr(value.toDouble());
    case QMetaType::Float: return vb::CStr(value.toFloat());
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    // Unsigned types have a branch of their own, because a value above the signed 64-bit range
    // would turn negative in toLongLong.
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return QString::number(value.toULongLong());
    // QVariant's own conversion would give "true" and "false" in lower case.
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

namespace {

// Limits the template file itself; the parts unpacked from it have their own limit in
// WordTemplate::read.
constexpr qint64 kTemplateFileLimit = 64 * 1024 * 1024;
constexpr qint64 kPictureFileLimit = 64 * 1024 * 1024;

// "C:\Docs" becomes "C:/Docs/", so a file name can be appended directly. An empty folder stays
// empty, since a lone slash would mean the root of the file system.
QString folderWithSlash(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void processEvents()
{
    // Without an application object there are no events to deliver.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

WordBuilder::WordBuilder() : yield_(processEvents) {}
WordBuilder::~WordBuilder() = default;

// doc_ is null before the first Start and after Finish, so operations outside the bracket stop
// here too.
bool WordBuilder::writing() const { return open_ && Status() == 0 && !failed_ && doc_; }

int32_t WordBuilder::Status() const
{
    // The cancel is read afresh at each call and not stored in status_. An earlier 3 or 4 takes
    // precedence over it.
    if (open_ && status_ == 0 && feedback_ && feedback_->cancelRequested())
        return kStatusCancelled;
    return status_;
}

// Between steps the wait window gets its turn; its Cancel may set Status to 2.
void WordBuilder::step()
{
    // The yield can run the Cancel button's code, so callers test writing() again after step(),
    // not before it.
    if (writing() && yield_)
        yield_();
}

template <class F>
auto WordBuilder::guarded(const char* operation, F&& f) -> decltype(f())
{
    // Number and description stay as they were; only the source is replaced. failed_ is set before
    // the rethrow, so a caller that swallows the error still gets no file.
    try {
        return f();
    } catch (const vb::VbError& e) {
        failed_ = true;
        throw vb::VbError(e.number(), QStringLiteral("WordBuilder.Builder.") + QString::fromLatin1(operation),
                          e.description());
    }
}

QString WordBuilder::outputFolder() const
{
    if (!outputFolder_.isEmpty())
        return outputFolder_;
    // Qt gives an empty text when the system knows no such folder; Start tests for that.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

namespace {
// A long document takes tens of megabytes of small blocks that are freed at its end. By its
// default the C library gives them back to the system at once, and the next output faults
// every page in again, which costs more than building the document. From the first output
// on, the process keeps up to 64 MiB of freed memory for the next one, and blocks below
// 32 MiB come from that memory instead of a mapping of their own.
void keepFreedMemory()
{
#ifdef __GLIBC__
    static std::once_flag once;
    // mallopt works on the whole process, so the first Start of whichever builder does it and
    // later ones skip it. Setting these values also turns off glibc's own adjustment of the
    // mapping threshold.
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}
} // namespace

void WordBuilder::Start()
{
    keepFreedMemory();
    // The bracket is open even when a check below fails. The status then keeps writing() false,
    // and Finish closes the bracket without a file.
    open_ = true;
    status_ = 0;
    statusText_.clear();
    failed_ = false;
    savedFile_.clear();
    // SetDocumentName has to come after Start, because the name goes back to this default here.
    documentName_ = QStringLiteral("Word文書");
    doc_ = std::make_unique<WordDocument>();
    templates_.clear();
    templateFolder_ = folderWithSlash(defaultTemplateFolder_.isEmpty()
                                          ? appfolder::appPath() + QStringLiteral("TelvorAuto/")
                                          : defaultTemplateFolder_);
    // This check comes first and returns, so when both folders are unusable the status is 3, not
    // 4.
    if (!QFileInfo(templateFolder_).isDir()) {
        status_ = kStatusNoTemplates;
        statusText_ = QStringLiteral("Word のテンプレートのフォルダがありません。\n") + QDir::toNativeSeparators(templateFolder_);
        return;
    }
    const QString out = outputFolder();
    // mkpath creates the folder with its parents and also succeeds when it exists already, hence
    // the separate test for writing.
    if (out.isEmpty() || !QDir().mkpath(out) || !QFileInfo(out).isWritable()) {
        status_ = kStatusNoOutputFolder;
        statusText_ = QStringLiteral("Word 文書の保存先フォルダに書き込めません。\n") + QDir::toNativeSeparators(out);
    }
}

void WordBuilder::SetStatus(int32_t value)
{
    // Only a cancel is written from outside; it ends the writing of this output.
    if (open_ && value == kStatusCancelled)
        status_ = kStatusCancelled;
}

// A missing folder in mid-output sets status 3, which stops the rest and makes Finish drop the
// parts already built.
void WordBuilder::TemplateFolder(const QString& folder)
{
    if (!writing())
        return;
    templateFolder_ = folderWithSlash(folder);
    if (!QFileInfo(templateFolder_).isDir()) {
        status_ = kStatusNoTemplates;
        statusText_ = QStringLiteral("Word のテンプレートのフォルダがありません。\n") + QDir::toNativeSeparators(templateFolder_);
    }
}

void WordBuilder::AppendTemplate(const QString& fileName)
{
    step();
    if (!writing())
        return;
    guarded("AppendTemplate", [&] {
        QString name = fileName;
        // "Page.doc" becomes "Page.docx" and "PAGE.DOC" becomes "PAGE.DOCx", which matters where
        // file names are case-sensitive.
        if (name.endsWith(QStringLiteral(".doc"), Qt::CaseInsensitive))
            name += QLatin1Char('x');
        const QString path = templateFolder_ + name;
        // The key is the full path, so the same file name in another template folder is read as a
        // template of its own.
        if (const auto read = templates_.find(path); read != templates_.end()) {
            doc_->append(*read->second);
            return;
        }
        if (!QFileInfo(path).isFile())
            vb::raise(vb::ErrFileNotFound, {},
                      QStringLiteral("テンプレート「%1」がありません。\n%2").arg(name, QDir::toNativeSeparators(path)));
        QByteArray bytes;
        switch (zippackage::readFile(path, kTemplateFileLimit, &bytes)) {
        case zippackage::Reader::Read::Ok: break;
        case zippackage::Reader::Read::TooLarge:
            vb::raise(vb::ErrInvalidProcedureCall, {}, QStringLiteral("テンプレート「%1」が大きすぎます。").arg(name));
        default:
            vb::raise(vb::ErrFileNotFound, {},
                      QStringLiteral("テンプレート「%1」を読めません。\n%2").arg(name, QDir::toNativeSeparators(path)));
        }
        auto t = std::make_unique<WordTemplate>();
        t->read(bytes, name);
        doc_->append(*t);
        templates_.emplace(path, std::move(t));
    });
}

// There is no step() here, so no events run between the texts of a page. The result 0 means either
// that nothing matched or that the output is not being written.
int32_t WordBuilder::ReplaceText(const QString& placeholder, const QVariant& value, int16_t)
{
    if (!writing())
        return 0;
    return guarded("ReplaceText", [&] { return doc_->replaceText(placeholder, valueText(value)); });
}

int32_t WordBuilder::ReplaceImage(const QString& placeholder, const QString& picturePath, double width, double height)
{
    step();
    if (!writing())
        return 0;
    return guarded("ReplaceImage", [&] {
        const QString shown = QDir::toNativeSeparators(picturePath);
        if (!QFileInfo(picturePath).isFile())
            vb::raise(vb::ErrFileNotFound, {}, QStringLiteral("図のファイル「%1」がありません。").arg(shown));
        QByteArray png;
        switch (zippackage::readFile(picturePath, kPictureFileLimit, &png)) {
        case zippackage::Reader::Read::Ok: break;
        case zippackage::Reader::Read::TooLarge:
            vb::raise(vb::ErrInvalidProcedureCall, {}, QStringLiteral("図のファイル「%1」が大きすぎます。").arg(shown));
        default: vb::raise(vb::ErrFileNotFound, {}, QStringLiteral("図のファイル「%1」を読めません。").arg(shown));
        }
        // The document stores every picture as a .png part with that content type, so the first
        // eight bytes must be the PNG signature, whatever the file's extension says.
        if (!png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
            vb::raise(vb::ErrInvalidProcedureCall, {}, QStringLiteral("図のファイル「%1」は PNG ではありません。").arg(shown));
        return doc_->replaceImage(placeholder, png, width, height);
    });
}

void WordBuilder::FillTable(const std::vector<const WordTableRow*>& rows, int32_t columnCount, int32_t rowCount,
                            int32_t& firstRow, int32_t)
{
    step();
    if (!writing())
        return;
    // firstRow is passed on by value; the caller's variable comes back unchanged.
    guarded("FillTable", [&] { doc_->fillTable(rows, columnCount, rowCount, firstRow); });
}

void WordBuilder::SetRowBorder(int32_t row, int32_t border, int32_t width)
{
    if (!writing())
        return;
    guarded("SetRowBorder", [&] { doc_->setRowBorder(row, border, width); });
}

void WordBuilder::SetTableBorder(int32_t border, int32_t width)
{
    if (!writing())
        return;
    guarded("SetTableBorder", [&] { doc_->setTableBorder(border, width); });
}

void WordBuilder::NewPage()
{
    step();
    if (!writing())
        return;
    // Needs no guarded(): WordDocument::newPage has no check that raises.
    doc_->newPage();
}

// Placeholders of the parts appended so far can no longer be replaced after this.
void WordBuilder::FinishPart()
{
    if (writing())
        doc_->finishPart();
}

// The end of an output's content: every part so far is complete.
void WordBuilder::Finalize(int32_t)
{
    if (writing())
        doc_->finishPart();
}

void WordBuilder::PageNumbers(int32_t alignment, int32_t firstPage)
{
    if (!writing())
        return;
    guarded("PageNumbers", [&] { doc_->setPageNumbers(alignment, firstPage); });
}

void WordBuilder::PageSetup(int32_t top, int32_t bottom, int32_t left, int32_t right, int32_t header,
                            int32_t footer, int32_t paperWidth, int32_t paperHeight)
{
    if (!writing())
        return;
    // setPageSetup reads the six margins by position, in exactly this order.
    const int32_t margins[6] = {top, bottom, left, right, header, footer};
    guarded("PageSetup", [&] { doc_->setPageSetup(margins, paperWidth, paperHeight); });
}

int32_t WordBuilder::CurrentTableRowCount()
{
    if (!writing())
        return 0;
    return guarded("CurrentTable", [&] { return doc_->tableRowCount(); });
}

void WordBuilder::DeleteCurrentTableRow(int32_t row)
{
    if (!writing())
        return;
    guarded("CurrentTable", [&] { doc_->deleteTableRow(row); });
}

void WordBuilder::Fail(const QString&)
{
    // The reason is not kept; the mark lasts until the next Start.
    if (open_)
        failed_ = true;
}

// A name such as "A/B:C" becomes "A_B_C" and gets the current date and time. A second file within
// the same second gets "_2", the next "_3".
QString WordBuilder::uniquePath(const QString& folder) const
{
    QString base = documentName_;
    for (QChar& c : base)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    base += QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString dir = folderWithSlash(folder);
    QString path = dir + base + QStringLiteral(".docx");
    for (int i = 2; QFileInfo::exists(path); ++i)
        path = dir + base + QStringLiteral("_%1.docx").arg(i);
    return path;
}

void WordBuilder::Finish()
{
    if (!open_)
        return;
    // Closed before anything can raise, and the document moves into a local, so it is freed on
    // each way out and later operations find nothing to write to. With open_ false, Status() no
    // longer asks the feedback, so the test below asks it directly.
    open_ = false;
    const std::unique_ptr<WordDocument> doc = std::move(doc_);
    templates_.clear();
    // Cancelled, impossible, failed or empty: no file, nothing opened.
    if (status_ != 0 || (feedback_ && feedback_->cancelRequested()) || failed_ || !doc || doc->partCount() == 0)
        return;
    const QByteArray bytes = guarded("Finish", [&] { return doc->package(); });
    const QString path = uniquePath(outputFolder());
    QString reason;
    // Runs outside guarded(), so the error spells out its full source itself.
    const savefile::Failure f = savefile::save(path, bytes, &reason);
    if (f != savefile::Failure::None)
        vb::raise(f == savefile::Failure::DiskFull ? vb::ErrDiskFull : vb::ErrPathFileAccess,
                  QStringLiteral("WordBuilder.Builder.Finish"),
                  QStringLiteral("Word 文書「%1」を保存できませんでした。\n%2").arg(QDir::toNativeSeparators(path), reason));
    // Set only after the save succeeded; Start had emptied it.
    savedFile_ = path;
    if (beforeNotice_)
        beforeNotice_();
    outputs::AnnounceWritten(outputs::WordFile(), path, opener_);
}

} // namespace word
