#pragma once
// The program's working folders in the system's temporary folder, and their cleanup. Every
// such folder is named "telvor-<kind>-<process id>-held-XXXXXX", made with mode 0700 and held by
// its program through a lock on a file in it for as long as it is in use; a folder that a killed
// program left behind is recognised by its name, its owner and that lock, free once its program
// has ended, at the next start (the saves' temporary files beside the user's files by their
// writer's lock too). The number in a name only keeps names apart: no sweep asks whether a
// process of that number runs.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace scratch {

// What the kernel says of the lock (flock) that a writer holds on its file for as long as it
// writes or uses it.
enum class WriterLock {
    Held,    // another open of the file holds it (one of this process's own too)
    Free,    // no one holds it: taken here through the descriptor asked about, until it closes
    Unknown, // the file system gives no such locks (or would not answer)
};
// Asks about the open file `fd` by trying to take its lock without waiting: exclusive, else
// shared where the file system takes no exclusive lock through a descriptor opened for reading.
WriterLock TakeIfFree(int fd);

// A working folder of this program in `parent` (default: the system's temporary folder), named
// "telvor-<kind>-<process id>-held-XXXXXX", mode 0700. It holds an empty file ".telvor-held" that
// the object keeps locked (flock) for as long as it lives, locked from the instant its name
// appears: the next start's sweep (RemoveStale) leaves the folder while that lock is held and
// removes it once it is free, which the kernel makes it when the program ends, however it ends.
// The folder goes with the object unless setAutoRemove(false) (its lock goes all the same).
class WorkFolder {
public:
    explicit WorkFolder(const QString& kind, const QString& parent = {});
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString errorString() const { return dir_.errorString(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    void setAutoRemove(bool remove) { autoRemove_ = remove; }
    // Whether the lock could be taken (a file system without locks takes none; the sweep then
    // goes by the folder's age).
    bool locked() const { return lock_ >= 0; }

private:
    QTemporaryDir dir_;
    int lock_ = -1;
    bool autoRemove_ = true;
};

// The name of the file in a working folder whose lock its program holds.
inline constexpr char kHeldMark[] = ".telvor-held";

// Removes in `parent` (default: the system's temporary folder) the folders and files of ours
// left by earlier runs, owned by the user, no links: the working folders
// ("telvor-<kind>-<number>-held-…") whose lock no one holds, a folder of the result list's
// workbook ("telvor-list-…") only when it holds nothing else (a workbook there is one the user
// was shown), and, as earlier versions named them, without a lock ("telvor-<kind>-[<number>-]…"
// of the kinds those versions made, and the CAD export's preview files
// "telvor-cadpreview-[<number>-]….<extension>"), those whose newest entry is older than a day
// (such a version's folder serves one output and is written in within minutes while in use;
// the program that made it is never asked after by its number). A working folder whose lock file
// is missing, or on a file system without locks, goes by that age too. Returns the number
// removed.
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

// Removes the file `path` when it is a regular file of the user, no link, whose writer's lock no
// one holds (TakeIfFree: taken here, and held while it is judged and removed) and that
// `removable` (given the path and the descriptor it is locked through; none: any) lets go; the
// name is checked to still lead to the file judged. True when it was removed.
bool RemoveIfUnheld(const QString& path, const std::function<bool(const QString& path, int fd)>& removable = {});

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
