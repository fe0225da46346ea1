#pragma once
// The sweep of the repair notes a start did not go by. A note under ".telvor-rebuild" that the
// program did not write, or that the files do not show, is renamed aside to
// ".telvor-rebuild.refused-<UTC date and time>" and told (shell/provisioning.h). Left alone,
// every such start would leave one more; the sweep keeps the newest kRefusedKept of them beside
// the databases and clears the older ones, each told once:
//  - a record in the program's own form (record::Parse takes it): a record of a change that
//    the files no longer show, nothing of the engineer's: removed;
//  - anything else (a file of another form, a link): it may be the engineer's, and is moved
//    whole, a link as a link, into the one folder of set-aside records ".telvor-set-aside"
//    beside the databases, which the program never empties.
// A note still to be told (its ".telvor-untold-" mark there) is not swept. The notes the
// sweeping start itself tells (set aside by it, or left untold by a start killed before) count
// among the told, so that the start that sets the newest aside clears the oldest in its own
// notice and the next start has nothing to say. A folder, a FIFO or a device under such a name
// is never touched.
#include "masterfolder/foldernames.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace masterfolder {

// The beginning of the names of the notes set aside, after the note's own name.
inline constexpr const char* kRefusedInfix = names::kRefusedInfix;
// The folder of the set-aside records in the databases' folder.
inline constexpr const char* kSetAsideFolderName = names::kSetAsideFolder;
// How many notes set aside stay beside the databases.
inline constexpr int kRefusedKept = 3;
// How many names of each list a notice of the sweep tells; the rest by their number and folder.
inline constexpr int kNamesTold = 10;

struct AsideSweep {
    QStringList removed; // the paths of the program's own notes removed
    QStringList moved;   // the paths the others were moved to
    QStringList stuck;   // the paths of those that could not be moved (they stay, told again)
    QString blocked;     // what stands in the place of the folder of set-aside records, named
    bool empty() const { return removed.isEmpty() && moved.isEmpty() && stuck.isEmpty(); }
};

// The age of a set-aside note by its name after `prefix` ("<note>.refused-"): the UTC time it was
// set aside at, then the number added when a note was set aside at that time already (1 for
// none); later is newer. Compared as numbers, so that "-10" comes after "-9".
std::pair<QString, int> AsideAge(const QString& name, const QString& prefix);

// The number to add to the name of a note set aside at `stamp` beside `notePath`: one above every
// number of that time in the folder (1 when there is none), so that a note set aside after the
// sweep removed an earlier one of the same second is never named as older than those it follows.
int NextAsideNumber(const QString& notePath, const QString& stamp);

// Sweeps the notes set aside beside the note `notePath` (its folder's ".telvor-rebuild.refused-*"
// entries); `toldHere`: the names of those the start tells in the same notice (counted among the
// newest kept, never swept).
AsideSweep SweepRefusedNotes(const QString& notePath, const QStringList& toldHere);

// The notice of a sweep for the engineer; empty when it did nothing.
QString AsideSweepText(const AsideSweep& sweep);

} // namespace masterfolder
