#pragma once
// The kept copies of the master folder (TelvorData/AncDB00/): a working database that a repair,
// a take-over or its putting back would replace while it holds bytes is first moved aside whole
// with its journals to a kept copy beside it, named to the engineer (basDB's kept names,
// "<file>.<kind>-<number>-<UTC>Z"). This is the one place that gives such a name and moves a
// working file aside.
//
// The number of a kept copy comes from the program's own count (the file ".telvor-kept-count"
// in the folder: its header line and the last number given), never from a file in the folder
// that looks like a kept copy: a file named with the top number (a user's copy, anything) can
// neither stop a repair from keeping the engineer's file nor make it lose it. The sweep of
// older kept copies orders only the numbers the count has given: a numbered name above the
// count is none of the program's copies and is never removed. A folder of an earlier version
// has no count: it starts at 1, and the numbered copies that version made stay until the
// engineer removes them.
#include "masterfolder/foldernames.h"
#include "masterdb/basdb.h"

#include <QString>
#include <QStringList>

namespace masterfolder {

// The name of the count in the databases' folder.
inline constexpr const char* kCountName = names::kKeptCount;
// Its first line.
inline constexpr char kCountHeader[] = "TELVOR kept copies 1";

// The last number the count gave (0 when there is none, or it is not of its form).
qint64 LastKeptNumber();

// A new kept name for the working file `path` of the kind `kind`, numbered from the count
// (which is written before the name is given, so that no kill gives a number twice) and free
// in the folder, neither as a copy nor as a copy's journal. Empty, with `error` naming what is
// in the way (the count's file, or the last number reached), when none can be made: a change
// that needs it is then refused.
QString NewKeptName(const QString& path, basDB::KeptKind kind, QString* error);

// Moves the working file `path` (a database of the folder) and its journals aside to a new kept
// copy of the kind `kind`; true with the copy's path in `keptAs` (empty when nothing was there
// to move). A file and journals that hold no byte are moved too: nothing under the working
// name is ever removed by the program.
bool KeepAside(const QString& path, basDB::KeptKind kind, QString* keptAs, QString* error);

// The text that names the kept copies made (one line each) for the engineer; empty for none.
QString KeptCopiesText(const QStringList& keptPaths);

// Sweeps the older kept copies of `fileName` in the working folder beyond the newest
// basDB::kKeptCopies of each kind, only among the numbers the count gave (and the earlier
// form's copies), never one of `spared`; the paths removed go to `removed`.
void SweepOlderCopies(const QString& fileName, const QStringList& spared, QStringList* removed);

} // namespace masterfolder
