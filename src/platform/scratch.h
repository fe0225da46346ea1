#pragma once
// The program's working folders in the system's temporary folder, and their cleanup. Every
// such folder is named "telvor-<kind>-<process id>-XXXXXX" and made with mode 0700; a folder
// that a killed program left behind is recognised by its name, its owner and its process id
// at the next start.
#include <QString>

namespace scratch {

// The template of a new working folder of `kind` for QTemporaryDir.
QString FolderTemplate(const QString& kind, const QString& parent = {});

// The template of a new working file of `kind` with the extension `extension` for
// QTemporaryFile ("telvor-<kind>-<process id>-XXXXXX.<extension>").
QString FileTemplate(const QString& kind, const QString& extension, const QString& parent = {});

// Removes in `parent` (default: the system's temporary folder) the folders and files of ours
// left by earlier runs: the working folders ("telvor-<kind>-…", owned by the user) of a process
// that no longer runs or older than a day, the empty folders of the result list's workbook
// ("telvor-list-…", which otherwise hold a workbook the user was shown), and the CAD export's
// preview files ("telvor-cadpreview-…", on the same terms). A folder or file of a running
// program stays. Returns the number removed.
int RemoveStale(const QString& parent = {});

// What a save killed between writing its temporary file and renaming it over the target
// leaves: a whole copy named "<target>.XXXXXX" (six letters or digits) beside the target.
// Removes those of the file `target`: regular files of the user, not links, that no process
// holds open. Returns the number removed.
int RemoveLeftSaves(const QString& target);
// The same for every file of the folder `folder` and its subfolders (the program folder, whose
// files are all the program's): each "<name>.<extension>.XXXXXX" beside its "<name>.<extension>",
// on the same terms.
int RemoveLeftSavesIn(const QString& folder);

} // namespace scratch
