#pragma once
// The hold of an open project file. While a program of this system has a project open it keeps
// a record of it, and a program that opens the same file finds the records of the others that
// still run, so that it can say so (it opens the file all the same).
//
// Where the records are:
// - On this machine, always: in the user's private folder of the program
//   (unixsocket::PrivateFolder(), $XDG_RUNTIME_DIR/telvor, which the system empties at logout),
//   in its folder "holds": "<16 hexadecimal digits of the SHA-256 of the file's path>-<process
//   id>.hold". Nothing is written into the user's folder for it.
// - Beside the file, only when its folder is on a file system shared over the network (NFS,
//   SMB/CIFS, a FUSE mount such as the desktop's network folders, and the cluster file systems):
//   "<file name>.telvor-hold-<system mark>-<process id>", the name cut as a save's temporary
//   file's is (scratch::SaveTemplate), so that the programs of other machines that open the file
//   from the share find it. Every program looks for these beside the file it opens, whatever
//   the file system.
// Each record is a short text: "TELVOR16 hold", then "path=", "pid=", "start=" (the process's
// start time in the kernel's ticks since boot, for earlier versions, which go by it), "lock=1",
// "system=" (scratch::SystemMark) and "host=" lines. Its holder keeps each record open and
// locked (flock, savefile::saveHeld: locked from the instant its name appears) for as long as
// it holds the file; the kernel lets go of that lock when the holder ends, however it ends.
// Earlier versions wrote no "lock" line and took no lock.
//
// Which records count (a holder that has ended is never reported), by their lock and what they
// hold, never by whether a process of a number in them runs:
// - A record of this system's mark and this version's form counts while its lock is held. This
//   process's own records never count.
// - A record of another system's mark (another machine, another container), whose holder's lock
//   cannot be asked from here, a record of an earlier version's form, which no lock tells, and a
//   record on a file system without locks count while their file's modification time is less
//   than kForeignFresh old. Every holder, of this version and of the earlier ones, touches its
//   records every kRefresh while it holds the file (and writes one again that has gone), so a
//   record that went kForeignFresh without it belongs to a program that ended without removing
//   it (killed, its machine switched off) and is passed over.
//
// A record whose name gives another process than its text does counts for no one.
//
// A record goes when its program holds another file, starts a new design or ends. The records
// of a killed program stay until a start of the program or an open of the file removes them,
// which it does only for records of this system's mark (regular files of the user, no links,
// named as above) whose lock no one holds: one of this version's form at once, one of an
// earlier version's form once it is no longer fresh (its holder, were it running, writes it
// again within kRefresh), a file under a record's name that is no record at once; and so for
// the temporary file of a record whose write was killed in the instant of its rename. A record
// of another system's mark is never removed: nothing proves that its program has ended.
#include "platform/savefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

class QTimer;

namespace filehold {

// How often a holder touches its records, and how long a record of another system counts
// without that.
constexpr std::chrono::seconds kRefresh{120};
constexpr std::chrono::seconds kForeignFresh{600};

// Another program of this system that holds a file.
struct Holder {
    bool thisMachine = false; // a holder of this system (this machine and process-id namespace)
    qint64 pid = 0;
    QString host; // the host name it recorded
};

// One record's values.
struct Record {
    QString path;
    qint64 pid = 0;
    qint64 start = -1; // -1: unknown
    QString system;
    QString host;
    bool locked = false; // "lock=1": its holder keeps it locked (this version's form)
};

// The text of the record of `r`, as a holder writes it (its values hold no line break; the
// system mark is Latin-1).
QByteArray RecordText(const Record& r);
// The record in `bytes`, a record file's text; false when it is none of this form (the head line
// first, a pid above 0 and a system mark).
bool ParseRecord(const QByteArray& bytes, Record* out);

// The programs other than this one that hold `path` and still run (by the rules above), each
// once.
std::vector<Holder> Holders(const QString& path);

// This program's hold of one file: taken by Take, given up by Release, by a Take of another
// file and with the object.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // Holds `path`, the file held before released first. False when no record could be written
    // (the private folder unusable): the file is then open all the same, unseen by the others.
    bool Take(const QString& path);
    void Release();
    // The file held; empty when none.
    const QString& path() const { return path_; }
    // Touches the records, and writes again one that has gone (the timer calls it every
    // kRefresh while a file is held).
    void Refresh();
    // The records written for the file held.
    const QStringList& records() const { return records_; }

private:
    QString path_;
    QStringList records_;
    std::vector<savefile::Held> locks_; // each record's, in the order of records_
    std::unique_ptr<QTimer> timer_;
};

// The start's sweep of the private folder: removes the records of this system whose holder has
// ended (as above), and the temporary files of records whose write was killed in the instant of its
// rename ("<record>.telvor-save-<system mark>-<process id>-XXXXXX", of this system's mark, their
// writer's lock free: scratch::RemoveLeftSave). Returns the number removed.
int RemoveStaleHolds();
// The sweep of a folder where the user's files are: what killed programs of this system left in
// it, found in one listing of the folder: the records beside every file of the folder whose
// holder has ended (as above; a record of another system's mark stays), and the temporary
// files of saves killed before their rename, records' among them (scratch::RemoveLeftSave).
// Returns the number removed.
int RemoveLeftoversIn(const QString& folder);
// The same in each of `folders` and in each of `trees` with every folder below it (links not
// followed), each folder listed once however often it is named (by another path or through a
// link too): the start's sweep of the folders of the recent projects and of the outputs. A folder
// of `left` (and what lies below it) is not swept: its owner judges what lies in it by more than
// its name and lock (the take-over's folder keeps a file under its plan's temporary name that
// holds no plan).
int RemoveLeftoversIn(const QStringList& folders, const QStringList& trees, const QStringList& left = {});

// Whether `folder` is on a file system shared over the network.
bool SharedFolder(const QString& folder);

// For the tests: every folder counts as shared (true) or as its file system says (false, the
// program's setting).
namespace testing {
void setSharedFolders(bool shared);
} // namespace testing

} // namespace filehold
