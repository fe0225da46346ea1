#pragma once
// The program's working folders in the system's temporary folder, and their cleanup. Every
// such folder is named "telvor-<kind>-<process id>-XXXXXX" and made with mode 0700; a folder
// that a killed program left behind is recognised by its name, its owner and its process id
// at the next start.
#include <QString>

namespace scratch {

// The template of a new working folder of `kind` for QTemporaryDir.
QString FolderTemplate(const QString& kind, const QString& parent = {});

// Removes in `parent` (default: the system's temporary folder) the folders of ours left by
// earlier runs: the working folders ("telvor-<kind>-…", owned by the user) of a process that
// no longer runs or older than a day, and the empty folders of the result list's workbook
// ("telvor-list-…", which otherwise hold a workbook the user was shown). A folder of a
// running program stays. Returns the number removed.
int RemoveStale(const QString& parent = {});

} // namespace scratch
