#pragma once
// The plan of a take-over of older master data (TelvorData/AncDB00/.takeover/plan, text): the
// state the take-over reached and, from the commit on, which of the four working files were there
// and the size and SHA-256 digest of every file the take-over staged in its folder or keeps there
// (shell/mastertakeover.h). Its bytes are made and parsed here; the file, its path and its bounded
// read belong to the take-over and the start.
//
//   TELVOR take-over 2
//   state staging|commit|rollback|done
//   making <file>                      (staging only: each master database the take-over copies
//                                       into its folder, written before the first copy)
//   copies <folder>                    (staging only: the folder inside the take-over's folder,
//                                       "copying-" and 16 lower-case hexadecimal digits drawn at
//                                       random, that the take-over makes after this line is
//                                       written and makes its copies in; with "staged" lines of
//                                       each copy once it is made, upgraded and checked there,
//                                       written before it is linked into the take-over's folder:
//                                       a start removes from the folder of a killed take-over
//                                       that folder's copies and the copies so recorded, nothing
//                                       else)
//   existed <file> 0|1                 (from the commit on: each of the four master databases)
//   staged <name> <size> <sha256>      (from the commit on: each upgraded copy in the folder,
//                                       <name> a database, or one of its journals)
//   kept <name> <size> <sha256>        (from the commit on: each working file as it will be kept
//                                       in the folder, <name> "<database>.before", or one of
//                                       its journals after it)
//   untold commit|rollback             (done only: a start finished the take-over's commit or its
//                                       putting back and has still to tell the engineer; the plan
//                                       stays until it has)
//   keptcopy <name>                    (with "untold": a kept copy beside the working files, of a
//                                       working file the take-over or its putting back replaced)
//
// The sizes are decimal, the digests 64 lower-case hexadecimal digits. Version 1 of the program
// wrote "TELVOR take-over 1" and neither "staged" nor "kept": such a plan is read (version 1) so
// that the start can name it, but it proves nothing of the files beside it. The program now
// writes its plans in the one form of the records of an unfinished change
// (masterfolder/record.h), whose take-over lines are those of version 2 after the header.
#include <QByteArray>
#include <QString>

#include <QList>
#include <QStringList>

#include <map>
#include <optional>

namespace masterfolder::takeoverplan {

enum class PlanState { Staging, Commit, Rollback, Done };

// What the plan knows of one file in the folder of the take-over.
struct Record {
    qint64 size = 0;
    QByteArray sha256; // 32 bytes
    friend bool operator==(const Record&, const Record&) = default;
};

struct Plan {
    int version = 2; // 1: the earlier form, without records
    PlanState state = PlanState::Staging;
    std::map<QString, bool> existed;  // whether each working file was there at the commit
    std::map<QString, Record> staged; // by name in the folder: each upgraded copy and its journals
    std::map<QString, Record> kept;   // by name in the folder: "<database>.before" and its journals
    QStringList making;               // staging: the databases the take-over copies into its folder
    QString copies;                   // staging: the folder its copies are made in (CopiesFolderName)
    std::optional<PlanState> untold;  // done: what a start finished (commit or rollback), not yet told
    QStringList keptCopies;           // with `untold`: the kept copies' names beside the working files
    friend bool operator==(const Plan&, const Plan&) = default;
};

// The first line of every plan this program writes, and of the earlier form.
inline constexpr char kHeader[] = "TELVOR take-over 2";
inline constexpr char kEarlierHeader[] = "TELVOR take-over 1";
// The suffix of a working file kept in the folder of the take-over, its journals after it.
inline constexpr char kKeptSuffix[] = ".before";

// The prefix of the folder a take-over makes its copies in; 16 lower-case hexadecimal digits
// follow it.
inline constexpr char kCopiesPrefix[] = "copying-";

// Whether `name` is a name of the folder of the copies: kCopiesPrefix and 16 lower-case
// hexadecimal digits.
bool IsCopiesFolderName(const QString& name);

// The plan's bytes (the header of its version; records only in version 2).
QByteArray Bytes(const Plan& plan);

// The plan of the bytes; none when they are no plan of this kind: no header line of either
// version, no state or a state of another word. A plan of version 2 is refused besides when an
// "existed", "staged" or "kept" line is not of its form (a name of another file, a size that is
// no decimal number, a digest that is not 64 lower-case hexadecimal digits, a value of "existed"
// other than 0 or 1) or names a file twice; when a staging plan has records ("making" lines of
// the four databases, each once, and one "copies" line of a name IsCopiesFolderName takes, are a
// staging plan's alone, with "staged" lines of those only;
// "untold" of "commit" or "rollback" is
// a done plan's alone, once, "keptcopy" lines of kept copies' names of the four databases only with
// it); and when a commit, a
// rollback or a done plan does not name each of the four files as existed and staged, or keeps
// a file that did not exist (or one that existed is not kept, or a journal without its file).
// In version 1, "existed" lines of other files are passed over and a commit or rollback must name
// each of the four. Lines of other words are passed over in both.
std::optional<Plan> Parse(const QByteArray& bytes);

// The lines of a plan after its header (of `plan->version`; the one record form's take-over lines
// are those of version 2) decoded into `plan`, each line's words only: false when a line of a
// known word is not of its form or names a file twice, or no state is given. The rules of the
// whole are Holds's.
// A line of another word is passed over in the earlier text (as it always was) and refuses the
// plan in the one record form (`other`).
enum class OtherWords { PassOver, Refuse };
bool ReadLines(const QList<QByteArray>& lines, Plan* plan, OtherWords other = OtherWords::PassOver);

// Whether the plan holds to the rules above, whichever form it was read from. A staging plan may
// record each copy it has made (a "staged" line of a database it names as making, or of one of
// its journals): a start removes from the folder of a killed take-over only the copies as
// recorded, so that nothing the take-over did not write is removed.
bool Holds(const Plan& plan);

} // namespace masterfolder::takeoverplan
