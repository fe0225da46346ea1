#pragma once
// The note of a repair of the master databases (TelvorData/AncDB00/.telvor-rebuild; JSON in earlier versions, now the
// one record form of masterfolder/record.h): what
// a start will do with each working database, written before its first change, so that a start
// killed half way is finished by the next one. Its rules are kept here; the one
// writer and reader of the file are masterfolder/record.h, and the comparison of what it
// records with the files on the disk is the repair's (masterfolder/repair.h).
//
// The note records, before the first move, the name, size and SHA-256 of every file the repair
// will move or replace (`found`), and of each kept copy once it is made (`kept`): a start goes by
// a note only on files it can show the note's repair made or found. What the engineer is told of
// a database is the program's own text for the note's reason code (`Why`), never text of the
// note.
//
// The JSON form here is the one earlier versions wrote, still read with its meaning; the program
// now writes its notes in the one form of the records of an unfinished change
// (masterfolder/record.h), held to the same rules (Holds).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace masterfolder::repairnote {

// The first line of a note's form: {"form": "TELVOR repair 2", …}. A note without it (one of an
// earlier version, which recorded no digests) is none of this program's.
inline constexpr const char* kForm = "TELVOR repair 2";

// Why a database goes back to its default.
enum class Why {
    Missing,  // the file was missing: only its journals are kept
    Damaged,  // it could not be used
    Replaced, // it was sound, and the missing dbTMST took the set back
    Reset,    // the engineer put the defaults back (初期状態に戻す, or the menu's restore)
};

// What wrote the record: a start's repair, or the engineer's putting back of the defaults
// (the take-over dialog's reset of all four, the main menu's restore of the three tendon
// databases). A putting back goes by the same steps and is finished from its record the same way.
enum class Action { Repair, Reset, Restore };

// A file under a name of the folder as the start found or made it.
struct Record {
    QString name;      // the bare file name in the databases' folder
    qint64 size = 0;
    QByteArray sha256; // 32 bytes
    friend bool operator==(const Record&, const Record&) = default;
};

// One working database of the repair.
struct PlannedFile {
    QString name;              // the database's file name
    Why why = Why::Damaged;
    QString keptAs;            // the kept copy's name in the folder; empty: nothing to keep
    bool done = false;
    std::vector<Record> found; // the file and its journals as found, before the first move
    std::vector<Record> kept;  // the kept copy and its journals, once made
    bool journalsOnly() const { return why == Why::Missing; }
    friend bool operator==(const PlannedFile&, const PlannedFile&) = default;
};

struct Repair {
    Action action = Action::Repair;
    bool first = false; // the filling of a first start: told to no one
    std::vector<PlannedFile> files;
    friend bool operator==(const Repair&, const Repair&) = default;
};

// The note's bytes: an object with "form" (kForm), "first" and "files", each file an object with
// "name", "why" ("missing", "damaged", "replaced"), "keptAs", "done", "found" and "kept", these
// two arrays of objects with "name", "size" and "sha256" (64 lower-case hexadecimal digits).
QByteArray Bytes(const Repair& r);

// The repair of the note's bytes; none when they are of another form, hold no file, or hold one
// this program does not write:
//  - a name that is none of the master databases (basDB::MasterDBFiles), or one named twice;
//  - a reason code of another word;
//  - a kept name of another form than a kept copy of that database (basDB::IsKeptNameOf), or a
//    kept name with nothing found to keep;
//  - a found record of another name than the database and its journals ("-journal", "-wal",
//    "-shm"), the database itself recorded for a missing one or not recorded for another; a kept
//    record of another name than the kept copy and its journals, or of a file not found; a
//    record named twice, a size that is no whole number from 0 to record::kMaxRecordedSize, a
//    digest of another form;
//  - a first start's note that is not all four databases missing, with nothing kept and nothing
//    found but empty journals;
//  - a sound file replaced (`replaced`) in a repair that does not name dbTMST missing;
//  - of a putting back of the defaults: a first start's, a reason other than `missing` or
//    `reset`, a `reset` in a repair, or (the menu's restore) dbAncKensaku.
// The JSON form is only decoded here; its repair is then held to the rules (Holds), as the one
// form's is: one rule for every form.
std::optional<Repair> Parse(const QByteArray& bytes);

// Whether the repair holds to the rules above: every record read, of whichever form, is taken
// only when it does.
bool Holds(const Repair& r);

// The endings a database's records are kept under: the database itself, then its journals.
QStringList DatabaseEndings();

// The record of `name` among `records`, or none.
const Record* RecordNamed(const std::vector<Record>& records, const QString& name);

} // namespace masterfolder::repairnote
