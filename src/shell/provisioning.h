#pragma once
// The master files of the program folder: every working file the engines need is copied from
// its default copy when it is missing, at every start.
//
//   TelvorData/AncDB00/  the four master databases, from TelvorData/Default/ (the default
//                        databases are built from their shipped SQL when missing or damaged).
//                        First every name of the set is looked at: a FIFO, a device, a folder,
//                        a symbolic link that leads nowhere or a database another program is
//                        writing refuses the start, and nothing is changed; so does anything but
//                        a regular file under a journal's name beside a database, or beside a
//                        default copy the repair needs (basDB::SideFileRefusal). A database is
//                        moved aside only under its writers' hold (basDB::WriteHold). A journal that a
//                        write killed in its transaction left beside a file is rolled back
//                        (basDB::SettleDatabase). A missing file is copied from its default,
//                        whatever lies beside it: its journals are kept aside on their own when
//                        they hold bytes ("<file>.damaged-<date>-<time>-journal"), never played
//                        into the copy. One that cannot be opened, is no database (an empty or
//                        cut file), lacks its tables or fails SQLite's quick check is moved aside
//                        whole with its journals when it holds bytes ("<file>.damaged-<date>-
//                        <time>") and copied from its default. The working dbTMST decides for
//                        the set: when it is missing, all four go back to their defaults, in the
//                        order dbTMST, dbTENDON, dbNAME, dbAncKensaku, a sound one that is not
//                        its default already moved aside first ("<file>.replaced-<date>-<time>").
//                        What a start will do is written into a note (".telvor-rebuild",
//                        masterfolder/repairnote.h) before its first change, with the name, size and
//                        SHA-256 of every file it will move or replace: a start killed half way
//                        is finished by the next one from the note and told whole (a first
//                        start's filling without a word), when the files show that state (each
//                        as found, moved to its kept name, or its default landed). A note the
//                        program did not write, or one the files do not show, is not followed:
//                        a file or a link in its place is renamed aside
//                        (".telvor-rebuild.refused-<UTC date and time>"), a folder, a FIFO or a
//                        device left, each
//                        named to the engineer, and the set judged anew; a repair that needs the
//                        note's place where something else stays is refused, naming it. The note
//                        of a repair stays until the engineer has been told (ForgetToldRepair).
//                        The newest basDB::kKeptCopies kept copies of each kind of each
//                        database stay (ordered by the number in their names), older ones are
//                        removed, never one the same start made.
//   AncEsty/             Bugakari.b160 and Tanka.t160, each from AncEsty/Default/ when missing.
//   HanData/             every file of HanData/Default/ that HanData/ lacks; files present are
//                        never overwritten.
#include "platform/appfolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace shell {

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
// databases, carried as a value from ProvisionMasterFiles to ForgetToldRepair: the note of the
// repair it finished, the marks of the notes it set aside, and its hold of the notice.
struct RepairTelling {
    QByteArray note;        // the note of the repair it finished, as it left it (empty: none)
    QByteArray lastNote;    // the note as the start last wrote or read it
    QStringList asideMarks; // the marks of the notes it set aside and tells
    std::unique_ptr<appfolder::FolderLock> hold; // its hold of the notice, until it has told
    bool takeOverUntold = false; // the plan of a left take-over it finished waits to be told
};

// Takes the start's hold of the notice (appfolder::kNoticeLockName) when it has none yet: true
// when this start holds it, false when another running program does (what that one left is its
// to tell).
bool HoldNotice(RepairTelling& telling);

// Provisions the program folder (appfolder::appPath()) when `majorVersion` is 16, the version
// whose files these are. Returns the files (relative to the program folder) that were needed
// but could not be provided; the working databases taken back to their defaults go to
// `rebuilt` (none on a first start, which finds no working database); the messages of the
// names refused for what they are (a FIFO, a device, a folder, a link, under a database's name
// or a journal's name beside it, or a database another program is writing) to `refused`; the
// working databases not provided, each with its cause, to `unprovided`; what the start found
// under the repair note's name and did not go by, to `notices` (each a text for the engineer).
// The caller holds the folder (appfolder::FillLock) while it runs. The note of a repair it
// finished stays until ForgetToldRepair(`telling`) (without `telling`, for the next start to
// tell).
QStringList ProvisionMasterFiles(int majorVersion, std::vector<RebuiltDatabase>* rebuilt = nullptr,
                                 QStringList* refused = nullptr, std::vector<UnprovidedFile>* unprovided = nullptr,
                                 QStringList* notices = nullptr, RepairTelling* telling = nullptr);

// Removes the note of the repair this process's start finished, once the engineer has been told
// of it (the box closed, the line written): a start killed before that leaves the note, and the
// next start tells the repair. Only the note as this start left it is removed, holding the
// folder (appfolder::FillLock): one that another start has written since stays. The notes this
// start set aside and told (`notices`) are told no more: a start killed before tells them at the
// next start.
void ForgetToldRepair(RepairTelling& telling);

// The notice of the working databases the start could not provide: each named with its cause
// and what it is used for, and that every start says so until they are provided.
QString UnprovidedFilesText(const std::vector<UnprovidedFile>& unprovided);

// The notice of the start that took working databases back to their defaults: each named with
// its reason and, where kept, the kept copy's name; how to take a copy back; how many kept
// copies stay and which older ones this start removed.
QString RebuiltDatabasesText(const std::vector<RebuiltDatabase>& rebuilt);

} // namespace shell
