#pragma once
// Saving a whole file in one step: the bytes go to a temporary file beside the target, which
// then takes the target's place by a rename. When anything fails the old file stays as it
// was (or there is still no file) and no temporary file is left behind. Every writer of a
// whole file (INI files, cost files, reaction-body data files, the interchange file, the
// files by number of vbfile) saves through this function.
#include <QByteArray>
#include <QString>

namespace savefile {

// Why a save failed.
enum class Failure {
    None,     // saved
    Access,   // the temporary file could not be made or could not replace the file
    DiskFull, // the bytes could not all be written (no room, a size limit)
};

// Makes `bytes` the whole content of the file `path`. Returns Failure::None when the file
// holds them; otherwise the file is unchanged and `reason` (when given) receives the
// system's description of the failure.
Failure save(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

} // namespace savefile
