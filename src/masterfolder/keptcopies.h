#pragma once
// The kept copies of the master folder (TelvorData/AncDB00/): a working database that a repair,
// a take-over or its putting back would replace while it holds bytes is first moved aside whole
// with its journals to a kept copy beside it, named to the engineer (basDB's kept names,
// "<file>.<kind>-<number>-<UTC>Z"). This is the one place that gives such a name and moves a
// working file aside.
//
// The number of a kept copy comes from the program's own count (the file ".telvor-kept-count"
// in the folder: its header line, the last number given and the name of each copy it made,
// written before the copy lands), never from a file in the folder that looks like a kept copy: a
// file named with the top number (a user's copy, anything) can neither stop a repair from keeping
// the engineer's file nor make it lose it. The sweep of older kept copies removes only copies
// the count names: a copy it does not name (an earlier version's of either form, the engineer's)
// is none of the program's and is never removed, and beside one nothing of its kind goes. The
// counts of earlier versions, in each form they were written and rewritten in, say which numbers
// were given and never whose copies lie below: the count starts above them and above every
// number a kept copy in the folder carries (short of the top), so that the copies those versions
// made rank older than every new one and stay until the engineer removes them. A count
// at its top, or one that cannot be read or written, never stops the keeping: the copy takes
// the next free name, the engineer is told (KeptCountNotice), and nothing is swept.
#include "masterfolder/foldernames.h"
#include "masterdb/basdb.h"

#include <QString>
#include <QStringList>

namespace masterfolder {

// The name of the count in the databases' folder.
inline constexpr const char* kCountName = names::kKeptCount;
// Its first line, and that of the counts of earlier versions (which prove no copy the program's).
inline constexpr char kCountHeader[] = "TELVOR kept copies 2";
inline constexpr char kEarlierCountHeader[] = "TELVOR kept copies 1";

// The last number the count gave (0 when there is none, or it is not of its form).
qint64 LastKeptNumber();

// What the engineer is told beside the kept copies named when the count is at its top or cannot
// be read (names taken from the free ones, nothing swept, what to do); empty when it serves.
QString KeptCountNotice();

// A new kept name for the working file `path` of the kind `kind`, numbered from the count
// (which is written before the name is given, so that no kill gives a number twice) and free
// in the folder, neither as a copy nor as a copy's journal; when the count cannot give one (at
// its top, unreadable, not written), the next free name in the folder. Empty, with `error`,
// only when no name at all is free: a change that needs it is then refused.
QString NewKeptName(const QString& path, basDB::KeptKind kind, QString* error);

// Moves the working file `path` (a database of the folder) and its journals aside to a new kept
// copy of the kind `kind`; true with the copy's path in `keptAs` (empty when nothing was there
// to move). A file and journals that hold no byte are moved too: nothing under the working
// name is ever removed by the program.
bool KeepAside(const QString& path, basDB::KeptKind kind, QString* keptAs, QString* error);

// The text that names the kept copies made (one line each) for the engineer; empty for none.
QString KeptCopiesText(const QStringList& keptPaths);

// Sweeps the older kept copies of `fileName` in the working folder beyond the newest
// basDB::kKeptCopies of each kind, only among the numbers the count gave, never one of
// `spared`; the paths removed go to `removed`. Nothing is swept while the count is at its top
// or unreadable.
void SweepOlderCopies(const QString& fileName, const QStringList& spared, QStringList* removed);

} // namespace masterfolder
