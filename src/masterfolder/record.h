#pragma once
// The one reader of the records of an unfinished change in the master folder: the repair's note
// (".telvor-rebuild", masterfolder/repairnote.h, which the dbTMST rule's repair writes too) and
// the take-over's plan (".takeover/plan", masterfolder/takeoverplan.h). Every such record is
// read here, with one bound, and taken by its own form, each with the meaning it has always had
// (the earlier forms as their readers take them); the repair goes by a note only, the take-over
// by a plan only, and the sweep of set-aside notes knows any record of the program's form.
#include "masterfolder/repairnote.h"
#include "masterfolder/takeoverplan.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace masterfolder::record {

// The largest record read: a note of the four databases with their records, or a plan, fills a
// few KiB.
inline constexpr qint64 kMaxRecordBytes = 64 * 1024;

// A record of the program's own form, or none.
using Record = std::variant<std::monostate, repairnote::Repair, takeoverplan::Plan>;

// The record of the bytes: a take-over's plan when its header says so, else a repair's note;
// none when they are neither (or larger than kMaxRecordBytes).
Record Parse(const QByteArray& bytes);

// Reads the record file `path` whole, bounded by kMaxRecordBytes; only a regular file is read
// (boundedfile::read). Read::Ok with its bytes in `bytes`.
enum class Read { Ok, Missing, Unreadable };
Read ReadFile(const QString& path, QByteArray* bytes);

} // namespace masterfolder::record
