#pragma once
// Saving a whole file in one step: the bytes go to a temporary file beside the target, which
// then takes the target's place by a rename. When anything fails the old file stays as it
// was (or there is still no file) and no temporary file is left behind. Every writer of a
// whole file (INI files, cost files, reaction-body data files, the interchange file, the
// files by number of vbfile, the outputs) saves through this function.
//
// The temporary file has no name while it is written, so a killed save leaves nothing. It is
// named only for the rename, by scratch::SaveTemplate
// ("<target>.telvor-save-<system>-<pid>-XXXXXX"), which is what a save killed in that instant
// can leave; the next start removes files of that name and of this system alone
// (filehold::RemoveLeftoversIn, through scratch::RemoveLeftSave). On a file system without
// unnamed files it bears that name from the start.
#include <QByteArray>
#include <QString>

#include <memory>

namespace savefile {

// Makes a write beyond the process's file-size limit (ulimit -f) fail with EFBIG, which the
// saves report as a full disk, instead of ending the process with SIGXFSZ and losing the
// design in the window. The program and its tools that write files call it first thing.
void ignoreFileSizeSignal();

// The reason of a save that ran out of room: "ディスクに空きがないか、ファイルの大きさが上限を超えています。"
QString diskFullText();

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

// A file saved by saveHeld, kept open by this process with the writer's lock its temporary file
// held (flock) until the object goes: a sweep that finds the file knows by that lock that its
// writer still runs (scratch::TakeIfFree), and the kernel lets go of it when the writer ends,
// however it ends.
class Held {
public:
    Held() = default;
    explicit Held(int fd) : fd_(fd) {}
    ~Held();
    Held(Held&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Held& operator=(Held&& other) noexcept;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Whether `path` still names the file held (not removed, not replaced by another).
    bool names(const QString& path) const;

private:
    int fd_ = -1;
};

// As save(), the saved file then kept open and locked in `held` (what it held before is let go
// first), so that it is locked from the instant its name appears.
Failure saveHeld(const QString& path, const QByteArray& bytes, Held* held, QString* reason = nullptr);

// Copies the file `source` over `target` in the same way: false (and `target` unchanged) when
// the source cannot be read, is no regular file, is larger than kMaxCopyBytes (refused by its
// size, unread) or the target cannot be written; `reason` (when given) then says why the target
// could not be written, as save()'s does (empty when the source could not be read).
bool copyOver(const QString& source, const QString& target, QString* reason = nullptr);
// The largest file copied: the program's own data files, master databases and shipped files,
// the largest of which holds a few megabytes.
constexpr qint64 kMaxCopyBytes = 256 * 1024 * 1024;

// Puts the entries of a folder (names made, renamed or removed in it) on the disk, as far as
// the file system does; nothing is reported.
void syncFolder(const QString& folder);

class Temporary;

// A temporary file with a name beside `target`, for a library that writes a file only by its
// name and opens it again itself (the master databases' SQLite): made new and empty under
// scratch::SaveTemplate, unique to this process and known as ours by the start's sweep if the
// writer is killed. commit() puts it in the target's place as save() does (on the disk first,
// then renamed over the target); until then, and whatever fails, it goes with the object.
class NamedTemporary {
public:
    explicit NamedTemporary(const QString& target);
    ~NamedTemporary();
    NamedTemporary(const NamedTemporary&) = delete;
    NamedTemporary& operator=(const NamedTemporary&) = delete;

    // Whether the file was made; failure() says why not.
    bool valid() const;
    // The file's path, for the library to open.
    QString name() const;
    // Failure::None, or why making or replacing failed (`reason` as save()'s).
    Failure failure(QString* reason = nullptr) const;
    // Puts the written file in the target's place; as save().
    Failure commit(QString* reason = nullptr);

private:
    std::unique_ptr<Temporary> file_;
    int error_ = 0;
};

// A scratch file that nobody else sees, for libraries that write only to a file they open by
// name and for files that grow piece by piece (the movie): it has no name in any folder (or
// loses its name at once), so it vanishes with the process, also when the process is killed.
// The writer opens `name()`; `bytes()` reads back what it wrote, which then goes through
// save(), or saveAs() copies it there without holding it in memory.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool valid() const { return fd_ >= 0; }
    // Why the file could not be made (Failure::None when it was), `reason` as save()'s.
    Failure failure(QString* reason = nullptr) const;
    // The name under which the library opens the file (and empties it).
    QByteArray name() const;
    // The whole content; false when it cannot be read.
    bool bytes(QByteArray* out) const;
    // Saves the whole content as the file `path` through save()'s temporary file and rename,
    // copied in pieces (for files too large to hold in memory at once); as save().
    Failure saveAs(const QString& path, QString* reason = nullptr) const;

private:
    int fd_ = -1;
    int error_ = 0;
};

// For the tests of what a killed save leaves: `hook` is called with the temporary file's name
// once it has one, just before it takes the target's place; with `named` the temporary files
// are named from the start, as on a file system without unnamed files. The program sets
// neither.
namespace testing {
void setBeforeReplace(void (*hook)(const QString& temporary));
void setNamedFromStart(bool named);
// Calls the hook of setBeforeReplace, when one is set, with `name`: the other renames and
// removals of a repair (a file moved aside, a note removed) are steps of it as a save's rename is.
void runBeforeReplace(const QString& name);
} // namespace testing

} // namespace savefile
