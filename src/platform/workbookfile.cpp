#include "platform/workbookfile.h"

#include "platform/savefile.h"
#include "platform/scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
    return QStringLiteral("ディスクの空き容量が不足しているため、Excelファイルを保存できませんでした。\n")
           + QDir::toNativeSeparators(path);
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
    const QTemporaryDir work(scratch::FolderTemplate(QStringLiteral("xlsx")));
    QByteArray tmpdir = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    lxw_workbook* wb =
        scratch.valid() && work.isValid() ? workbook_new_opt(scratch.name().constData(), &options) : nullptr;
    if (!wb) {
        if (error)
            *error = CreateFailedMessage(path);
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
    QByteArray bytes;
    if (closed != LXW_NO_ERROR || !scratch.bytes(&bytes) || bytes.isEmpty()) {
        if (error)
            *error = CreateFailedMessage(path);
        return outputs::Outcome::Failed;
    }
    return Save(path, bytes, error);
}

} // namespace workbookfile
