#pragma once
// The repair of the master folder TelvorData/AncDB00/ at every start: the four master databases
// from their defaults in TelvorData/Default/ (built from their shipped SQL when missing or
// damaged), as the start finds them. The shell calls it and shows what it returns.
//
//   the four master databases, from TelvorData/Default/ (the default
//   databases are built from their shipped SQL when missing or damaged).
//   First every name of the set is looked at: a FIFO, a device, a folder,
//   a symbolic link that leads nowhere or a database another program is
//   writing refuses the start, and nothing is changed; so does anything but
//   a regular file under a journal's name beside a database, or beside a
//   default copy the repair needs (basDB::SideFileRefusal). A database is
//   moved aside only under its writers' hold (basDB::WriteHold). A journal that a
//   write killed in its transaction left beside a file is rolled back
//   (basDB::SettleDatabase). A missing file is copied from its default,
//   whatever lies beside it: its journals are kept aside on their own when
//   they hold bytes ("<file>.damaged-<date>-<time>-journal"), never played
//   into the copy. One that cannot be opened, is no database (an empty or
//   cut file), lacks its tables or fails SQLite's quick check is moved aside
//   whole with its journals when it holds bytes ("<file>.damaged-<date>-
//   <time>") and copied from its default. The working dbTMST decides for
//   the set: when it is missing, all four go back to their defaults, in the
//   order dbTMST, dbTENDON, dbNAME, dbAncKensaku, a sound one that is not
//   its default already moved aside first ("<file>.replaced-<date>-<time>").
//   What a start will do is written into a note (".telvor-rebuild",
//   masterfolder/repairnote.h) before its first change, with the name, size and
//   SHA-256 of every file it will move or replace: a start killed half way
//   is finished by the next one from the note and told whole (a first
//   start's filling without a word), when the files show that state (each
//   as found, moved to its kept name, or its default landed). A note the
//   program did not write, or one the files do not show, is not followed:
//   a file or a link in its place is renamed aside
//   (".telvor-rebuild.refused-<UTC date and time>"), a folder, a FIFO or a
//   device left, each
//   named to the engineer, and the set judged anew; a repair that needs the
//   note's place where something else stays is refused, naming it. The note
//   of a repair stays until the engineer has been told (ForgetToldRepair).
//   The newest basDB::kKeptCopies kept copies of each kind of each
//   database stay (ordered by the number in their names), older ones are
//   removed, never one the same start made.
//   A temporary file that a killed write of a database's default, of the note or of the
//   count left ("<file>.telvor-save-…", of this version or an earlier one) is removed once no
//   writer holds its lock.
//   The notes earlier starts set aside are swept to a few (masterfolder/asidesweep.h); each
//   default lands as SQLite reads it (masterfolder/defaultcopy.h); kept copies are named from the
//   program's own count (masterfolder/keptcopies.h).
#include "masterfolder/repairnote.h"
#include "platform/appfolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace masterfolder {

// A working master database that the start took back to its default: missing, damaged, or
// replaced because dbTMST was missing.
struct RebuiltDatabase {
    QString path;   // the working file
    QString reason; // what was wrong with it, or why it was replaced
    QString keptAs; // where the file was kept (empty: it held nothing, or was missing)
    QStringList keptJournals; // where its journals were kept
    QStringList removed;      // the older kept copies of this database that the start removed
};

// A working master database the start needed to provide (copy from its default, or take back
// to it) and could not: the file, and why (the likely cause: a full disk, a folder that may not
// be written, a folder in the place of the repair's note, …).
struct UnprovidedFile {
    QString path;
    QString cause;
};

// What a start has still to do once the engineer has been told of what it did with the master
// databases, carried as a value from the repair to the shell's ForgetToldRepair: the note of the
// repair it finished, the marks of the notes it set aside, and its hold of the notice.
struct RepairTelling {
    QByteArray note;        // the note of the repair it finished, as it left it (empty: none)
    QByteArray lastNote;    // the note as the start last wrote or read it
    QStringList asideMarks; // the marks of the notes it set aside and tells
    std::unique_ptr<appfolder::FolderLock> hold; // its hold of the notice, until it has told
    bool takeOverUntold = false; // the plan of a left take-over it finished waits to be told
};

// What one start's repair of the four databases gives the shell to show.
struct RepairOutcome {
    QStringList failed;                   // the files not provided, relative to the program folder
    std::vector<RebuiltDatabase> rebuilt; // the databases taken back to their defaults
    QStringList refused;                  // the names refused for what they are, each a message
    std::vector<UnprovidedFile> unprovided; // the databases not provided, each with its cause
    QStringList notices;                  // what it found under the note's name and did not go by
};

// Takes the start's hold of the notice (appfolder::kNoticeLockName) when it has none yet: true
// when this start holds it, false when another running program does (what that one left is its
// to tell).
bool HoldNotice(RepairTelling& telling);

// Looks at the four working databases and repairs them (see above); the caller holds the folder
// (appfolder::FillLock). A repair it finished keeps its note until ForgetToldNote(`telling`).
RepairOutcome RepairDatabases(RepairTelling& telling);

// Once the engineer has been told: removes the marks of the notes set aside and told, and the
// note of the repair this start finished, only as this start left it (holding the folder): one
// that another start has written since stays.
void ForgetToldNote(RepairTelling& telling);

// What a putting back of the defaults did: the databases whose defaults landed, the kept copies
// of the engineer's files it made, and, when it stopped, the file and why, and the databases it
// left as they were (a file it had moved aside already: its default is put by the next start,
// from the record, `leftToNextStart`).
struct DefaultsPutBack {
    QString failure; // empty: every database named is its default
    QString failedFile;
    QStringList putBack;
    QStringList kept;
    QStringList notPutBack;
    bool leftToNextStart = false;
};

// Puts the defaults of the databases `fileNames` back (the take-over dialog's reset: all four;
// the main menu's restore: dbTMST, dbTENDON, dbNAME), the caller holding the folder
// (appfolder::FillLock): each writers' hold taken first, then the record of the change written
// (kind reset or restore, as a repair's: masterfolder/record.h) with each file as found and the
// kept name of each that holds the engineer's bytes, then each file moved aside and its
// default put in its place, the record written after each. A start that finds the record of a
// putting back that was killed finishes it and tells it, naming each kept copy. The record
// stays until the caller has told (ForgetToldNote(`telling`)). Anything under the record's name
// (a repair not yet told, another hand's) stops it before any change.
DefaultsPutBack PutBackDefaultsRecorded(const QStringList& fileNames, repairnote::Action action, RepairTelling& telling);

// The lines that say which databases went back, which stayed, and where each kept copy is.
QString DefaultsPutBackText(const DefaultsPutBack& done);

} // namespace masterfolder
