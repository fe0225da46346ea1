#pragma once
// The one save of the program's workbooks. A workbook is written whole in a scratch file that
// nobody sees (libxlsxwriter writes only to a file it opens by name), then takes the place of
// the user's file through savefile::save: a failure, a cancel or a killed program leaves the
// user's file as it was and no file of ours beside it. The template workbooks, edited in
// memory, save their bytes through Save.
#include "platform/outputs.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct lxw_workbook;

namespace workbookfile {

// The messages of a workbook that could not be written.
QString CreateFailedMessage(const QString& path); // "Excelファイルを作成できませんでした。" + path
QString FileInUseMessage();                       // the file is open elsewhere (or read-only)
// A workbook that ran out of room, in the user's folder or in the temporary folder where it is
// made (a full disk, a file-size limit; also one that did not read back whole):
// CreateFailedMessage and, on its own line, the reason every save gives,
// savefile::diskFullText.
QString DiskFullMessage(const QString& path);

// Whether `bytes` are a whole package: a zip whose every part reads to its end with the size
// and checksum it was written with, each XML part well formed to its end.
bool WholePackage(const QByteArray& bytes);

// Makes `bytes` the workbook at `path`. Failed with its message in `error`: the file in use
// (or read-only), a full disk, or a folder that is not there.
outputs::Outcome Save(const QString& path, const QByteArray& bytes, QString* error);

// What fills a new workbook: Done to save it, Cancelled to stop (nothing is saved), Failed
// with a message in its error.
using Fill = std::function<outputs::Outcome(lxw_workbook* workbook, QString* error)>;

// A new libxlsxwriter workbook filled by `fill`, checked whole (WholePackage: its library
// does not report a short write of its own temporary files), then saved at `path` as above.
// A workbook that cannot be made in the temporary folder is told with the reason: the
// system's, or DiskFullMessage when the folder has no room.
outputs::Outcome Write(const QString& path, const Fill& fill, QString* error);

} // namespace workbookfile
