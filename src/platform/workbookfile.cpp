#include "platform/workbookfile.h"

#include "platform/savefile.h"
#include "platform/scratch.h"
#include "platform/zippackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <xlsxwriter.h>

namespace workbookfile {

QString CreateFailedMessage(const QString& path)
{
    return QStringLiteral("Excelファイルを作成できませんでした。\n") + QDir::toNativeSeparators(path);
}

QString FileInUseMessage()
{
    return QStringLiteral("保存しようとしたファイルが開かれているため、Excelファイルへの出力ができませんでした。");
}

QString DiskFullMessage(const QString& path)
{
    return CreateFailedMessage(path) + QLatin1Char('\n') + savefile::diskFullText();
}

bool WholePackage(const QByteArray& bytes)
{
    zippackage::Reader package;
    if (!package.open(bytes))
        return false;
    const std::vector<zippackage::Reader::Entry> entries = package.entries();
    if (entries.empty())
        return false;
    // No part of a workbook of ours comes near this; the package itself is in memory already.
    constexpr qint64 kPartLimit = qint64(1) << 30;
    for (const zippackage::Reader::Entry& e : entries) {
        QByteArray part;
        // Read whole: libzip checks each part's size and checksum at its end.
        if (package.partAt(e.index, kPartLimit, &part) != zippackage::Reader::Read::Ok)
            return false;
        if (!e.name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)
            && !e.name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive))
            continue;
        // The checksum is that of the bytes the library found in its temporary file, so an XML
        // part cut short there is caught by its end: it must close its root element.
        QXmlStreamReader xml(part);
        bool element = false;
        while (!xml.atEnd())
            element = xml.readNext() == QXmlStreamReader::StartElement || element;
        if (xml.hasError() || !element)
            return false;
    }
    return true;
}

outputs::Outcome Save(const QString& path, const QByteArray& bytes, QString* error)
{
    switch (savefile::save(path, bytes)) {
    case savefile::Failure::None:
        return outputs::Outcome::Done;
    case savefile::Failure::DiskFull:
        if (error)
            *error = DiskFullMessage(path);
        return outputs::Outcome::Failed;
    case savefile::Failure::Access:
        break;
    }
    // A folder that is not there is no file in use.
    if (error)
        *error = QFileInfo(QFileInfo(path).absolutePath()).isDir() ? FileInUseMessage() : CreateFailedMessage(path);
    return outputs::Outcome::Failed;
}

outputs::Outcome Write(const QString& path, const Fill& fill, QString* error)
{
    const savefile::Scratch scratch;
    // libxlsxwriter's own temporary files (named for a moment while they are made) go into a
    // working folder of ours, which the next start removes if the writer is killed.
    const scratch::WorkFolder work(QStringLiteral("xlsx"));
    QByteArray tmpdir = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    lxw_workbook* wb =
        scratch.valid() && work.isValid() ? workbook_new_opt(scratch.name().constData(), &options) : nullptr;
    if (!wb) {
        // The temporary folder would not take the scratch file or the working folder.
        if (error) {
            QString reason;
            const bool full = !scratch.valid() && scratch.failure(&reason) == savefile::Failure::DiskFull;
            if (scratch.valid() && !work.isValid())
                reason = work.errorString();
            *error = full               ? DiskFullMessage(path)
                     : reason.isEmpty() ? CreateFailedMessage(path)
                                        : CreateFailedMessage(path) + QLatin1Char('\n') + reason;
        }
        return outputs::Outcome::Failed;
    }
    QString fillError;
    const outputs::Outcome filled = fill ? fill(wb, &fillError) : outputs::Outcome::Done;
    // The workbook is closed on every path: it frees what libxlsxwriter holds.
    const lxw_error closed = workbook_close(wb);
    if (filled != outputs::Outcome::Done) {
        if (filled == outputs::Outcome::Failed && error)
            *error = fillError.isEmpty() ? CreateFailedMessage(path) : fillError;
        return filled;
    }
    // The package is written into the scratch file in the temporary folder at the close: a
    // close that fails there (the memory aside) ran out of room, as a full temporary folder or a
    // file-size limit makes it.
    QByteArray bytes;
    if (closed == LXW_ERROR_MEMORY_MALLOC_FAILED) {
        if (error)
            *error = CreateFailedMessage(path);
        return outputs::Outcome::Failed;
    }
    if (closed != LXW_NO_ERROR || !scratch.bytes(&bytes) || bytes.isEmpty()) {
        if (error)
            *error = DiskFullMessage(path);
        return outputs::Outcome::Failed;
    }
    // libxlsxwriter writes each sheet to a temporary file first and does not tell when a write
    // there stopped short (a full disk, a file-size limit): the package is read back whole
    // before it may replace the user's file.
    if (!WholePackage(bytes)) {
        if (error)
            *error = DiskFullMessage(path);
        return outputs::Outcome::Failed;
    }
    return Save(path, bytes, error);
}

} // namespace workbookfile
