#pragma once
// The one writer and the one reader of the records of an unfinished change in the master
// folder: the repair's note (".telvor-rebuild", masterfolder/repairnote.h, which the dbTMST
// rule's repair writes too) and the take-over's plan (".takeover/plan",
// masterfolder/takeoverplan.h). Every such record is written here in one form, whichever its
// kind, and read here, with one bound; the earlier forms (the note's JSON, the plan's text of
// either version) are still read, each with the meaning it has always had. The repair goes by
// a repair only, the take-over by a take-over only, and the sweep of set-aside notes knows any
// record of the program's forms.
//
// The form, text in lines that each end with a line feed:
//
//   TELVOR change 1
//   kind repair|reset|restore|take-over
//
// then, of a repair (and of the engineer's putting back of the defaults: "reset", 初期状態に戻す
// of all four, "restore", the main menu's restore of the three tendon databases, whose files
// give the reason "reset", or "missing" for a file that was not there):
//
//   first 0|1                          (once: the filling of a first start)
//   file <database> missing|damaged|replaced|reset 0|1 [<kept name>]
//                                      (each database of the repair: its reason, whether its
//                                       default is in place, its kept copy's name if any)
//   found <name> <size> <sha256>       (after its file line: the database or a journal as found)
//   kept <name> <size> <sha256>        (after its file line: the kept copy or a journal, made)
//
// held to the rules of the note (repairnote::Holds), and of a take-over the lines of a plan of
// version 2 after its header ("state", "making", "copies", "existed", "staged", "kept",
// "untold", "keptcopy"), held to the rules of the plan (takeoverplan::Holds). In this form a
// line of another word refuses the record, whichever its kind, and a size or digest is read by
// one reader (SizeWord, DigestWord). Each earlier form is read
// into the same record and held to the same rules: one rule for every form. Sizes are decimal, digests 64 lower-case
// hexadecimal digits.
#include "masterfolder/repairnote.h"
#include "masterfolder/takeoverplan.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace masterfolder::record {

// The largest record read: a note of the four databases with their records, or a plan, fills a
// few KiB.
inline constexpr qint64 kMaxRecordBytes = 64 * 1024;

// The largest size a record gives for a file it names, in every form and kind, and the largest
// file a repair records (read once in blocks for its digest, boundedfile::digest): far beyond
// any database of the program. It is the larger of the two bounds the note (64 GiB) and the
// plan (15 decimal digits) each kept before, so that no record read before is refused; a note's
// JSON number holds it exactly (below 2^53). The take-over records only the files it copies or
// keeps, under its own lower bound (savefile::kMaxCopyBytes).
inline constexpr qint64 kMaxRecordedSize = 999'999'999'999'999;

// The words of a record's size and digest, read alike in every kind and form that has them: a
// size is decimal, from "0" to kMaxRecordedSize, without a leading zero (as the program writes
// it); a digest 64 lower-case hexadecimal digits (its 32 bytes returned). None for other words.
std::optional<qint64> SizeWord(const QByteArray& word);
std::optional<QByteArray> DigestWord(const QByteArray& word);

// A record of the program's own form, or none.
using Record = std::variant<std::monostate, repairnote::Repair, takeoverplan::Plan>;

// The first line of the form.
inline constexpr char kHeader[] = "TELVOR change 1";

// The record of the bytes: of the form when its first line is kHeader; else a take-over's plan
// when its header says so, else a repair's note; none when they are neither (or larger than
// kMaxRecordBytes).
Record Parse(const QByteArray& bytes);

// The bytes of the record in the form (empty for none). A plan is written as version 2.
QByteArray Bytes(const Record& record);

// Writes the record to `path` in the form, whole and on the disk or not at all (savefile::save);
// the bytes written go to `written`. False with `why` saying why it was not written.
bool Write(const QString& path, const Record& record, QByteArray* written, QString* why);

// Reads the record file `path` whole, bounded by kMaxRecordBytes; only a regular file is read
// (boundedfile::read). Read::Ok with its bytes in `bytes`.
enum class Read { Ok, Missing, Unreadable };
Read ReadFile(const QString& path, QByteArray* bytes);

} // namespace masterfolder::record
