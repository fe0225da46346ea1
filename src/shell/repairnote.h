#pragma once
// The note of a repair of the master databases (TelvorData/AncDB00/.telvor-rebuild, JSON): what
// a start will do with each working database, written before its first change, so that a start
// killed half way is finished by the next one (shell/provisioning.h). Its bytes are made and
// parsed here; the file, its path and its bounded read belong to the start.
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace shell::repairnote {

// One working database of the repair.
struct PlannedFile {
    QString name;              // the database's file name
    QString reason;            // what the notice says of it
    QString keptAs;            // the kept copy's name in the folder; empty: nothing to keep
    bool journalsOnly = false; // the file was missing: only its journals are kept
    bool done = false;
    friend bool operator==(const PlannedFile&, const PlannedFile&) = default;
};

struct Repair {
    bool first = false; // the filling of a first start: told to no one
    std::vector<PlannedFile> files;
    friend bool operator==(const Repair&, const Repair&) = default;
};

// The note's bytes (an object with "first" and "files", each file an object of the fields above).
QByteArray Bytes(const Repair& r);

// The repair of the note's bytes; none when they hold no file, or one that this program does not
// write: a name that is none of the master databases (basDB::MasterDBFiles), or a kept name of
// another form than basDB::FreeKeptName's "<name>.damaged-<yyyyMMdd>-<HHmmss>" or
// "<name>.replaced-<yyyyMMdd>-<HHmmss>", a number "-<n>" (1 to 3 digits) after it or not.
std::optional<Repair> Parse(const QByteArray& bytes);

} // namespace shell::repairnote
