#pragma once
// The program's working folders in the system's temporary folder, and their cleanup. Every
// such folder is named "telvor-<kind>-<process id>-XXXXXX" and made with mode 0700; a folder
// that a killed program left behind is recognised by its name, its owner and its process id
// at the next start (the saves' temporary files beside the user's files by their writer's lock).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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

// The mark of this system in the names of the saves' temporary files: eight hexadecimal
// digits of a hash of the machine's identity (/etc/machine-id, else /var/lib/dbus/machine-id),
// its host name and the process-id namespace the program runs in. A sweep can prove a file
// left by a killed save only when it sees the process that made it, and it sees only the
// processes of its own machine and namespace: a file on a shared folder (a network share, a
// USB stick) made by a program on another machine, or in another container, bears another
// mark and stays.
QString SystemMark();

// The name of a save's temporary file beside `target` while it takes the target's place:
// "<target's name>.telvor-save-<system mark>-<process id>-XXXXXX" (the name cut, at a whole
// character, so that the whole stays within the system's 255 bytes). No user names a file so;
// the start removes only files of this form and of this system's mark, so a file of any other
// name beside the user's file (a backup "x.tw16.backup", a copy "x.tw16.AbC123") is never
// touched. The X are for the save to fill with letters or digits.
QString SaveTemplate(const QString& target);

// The path beside `target` named by its file name followed by `tail`, the name cut at a whole
// character so that the whole stays within the 255 bytes a folder takes for a name.
QString NameBeside(const QString& target, const QString& tail);

// What a save killed between naming its temporary file and renaming it over the target
// leaves: a whole copy named by SaveTemplate beside the target. The start's sweep
// (filehold::RemoveLeftoversIn) removes those of the folders it sweeps entry by entry, through
// this: removes the entry `name` of the folder `folder` when it is such a copy (named by SaveTemplate,
// of this system's mark (SystemMark), a regular file of the user, not a link) whose writer holds
// it no longer: every save holds its temporary file locked from its making to its end and the
// kernel lets go of that lock when the writer ends, however it ends. A version before this one
// took no such lock; its running save holds the file open, and a file held open anywhere else stays
// too. Whether a process of the number in the name runs is never asked: a number in
// use again says nothing of the file. A name without the system's mark (another machine's, or
// as a version before the mark named them, "<file>.telvor-save-<process id>-XXXXXX") stays:
// its writer's lock may not be seen from here. True when it was removed.
bool RemoveLeftSave(const QString& folder, const QString& name);

// The same for a folder the caller's own record names and that only a holder of the program
// folder writes in (appfolder::FillLock): removes the entry `name` of `folder` when it is a
// save's temporary file (named by SaveTemplate, or as a version before this one named them),
// a regular file of the user, not a link, whose writer holds it no longer (every save holds its
// temporary file locked from its making to its end, and the kernel lets go of that lock when the
// writer ends, however it ends), and that holds what its writer writes there (`holdsOurs`, given
// the file's path; none: anything). What a process of the same number does is never asked: a
// number in use again (after a reboot, or once the numbers wrap) says nothing of the file. True
// when it was removed.
bool RemoveUnheldSave(const QString& folder, const QString& name, const std::function<bool(const QString& path)>& holdsOurs = {});

// One listing of the folder `folder` (its entries as the system gives them, unsorted, no stat
// of each): the names that contain `part` (bytes of the file system's encoding; every name when
// it is empty; dot files included) and, with `subfolders`, the paths of its subfolders that are no symbolic links.
// Nothing when it cannot be listed.
struct Listing {
    QStringList names;
    QStringList folders;
};
Listing List(const QString& folder, const QByteArray& part, bool subfolders = false);

// The part of every name of a file that a save, a hold or another program of this system leaves
// beside the user's files (".telvor-"): a sweep lists a folder once for all of them.
inline constexpr char kLeftoverPart[] = ".telvor-";

// For the tests of what a program of another machine leaves on a shared folder: the mark this
// process gives its files instead of SystemMark's (empty: its own). The program never sets it.
namespace testing {
void setSystemMark(const QString& mark);
} // namespace testing

} // namespace scratch
