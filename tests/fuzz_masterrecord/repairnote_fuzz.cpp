// The half of the master folder records' fuzz target (masterrecord_fuzz.cpp) on the note of a master-database repair (masterfolder/repairnote.h), the file a start
// reads before it judges the working databases: every input is parsed twice (the same answer each
// time); a note accepted names one to four files, each one of the four master databases once,
// with a kept name that is empty or of the forms of a kept copy of that database (the program's
// "<name>.damaged-<number>-<yyyyMMdd>T<HHmmss>Z" and ".replaced-", or an earlier version's
// "<name>.damaged-<yyyyMMdd>-<HHmmss>", a number after it or not), with no '/', no ".." and no
// NUL, so that it stays a name in the databases' folder; its records name only the database and
// its journals (found) or the kept copy and its journals (kept), each once, with a size from 0 to
// the largest copy and a digest of 32 bytes; a first start's note is the four databases missing,
// nothing kept, nothing found but empty journals; written again by the program's writer it parses
// back to the same note. The input also gives the values of a note the writer writes (the first
// flag, then for each file its database, reason, kind and form of kept name, number, records and
// done flag): that note parses back to them. Built with -DTELVOR_FUZZ=ON by clang (see
// tests/CMakeLists.txt); run with tests/run_fuzz.sh masterrecord.
#include "masterdb/basdb.h"
#include "masterfolder/record.h"
#include "masterfolder/repairnote.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

using masterfolder::repairnote::PlannedFile;
using masterfolder::repairnote::Record;
using masterfolder::repairnote::Repair;
using masterfolder::repairnote::Why;

bool allDigits(const QString& s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

// Whether the kept name is one a note may give: empty, or of the database's own forms, a plain
// name of the folder.
bool keptNameOfItsFile(const PlannedFile& p)
{
    if (p.keptAs.isEmpty())
        return true;
    QString rest;
    for (const char* kind : {".damaged-", ".replaced-"})
        if (p.keptAs.startsWith(p.name + QLatin1String(kind)))
            rest = p.keptAs.mid(p.name.size() + static_cast<int>(qstrlen(kind)));
    if (rest.isEmpty() || p.keptAs.contains(QLatin1Char('/')) || p.keptAs.contains(QLatin1String("..")) || p.keptAs.contains(QChar()))
        return false;
    const QStringList parts = rest.split(QLatin1Char('-'));
    if (parts.size() == 2 && parts[0].size() >= 6 && parts[0].size() <= 9 && allDigits(parts[0])) {
        // The number, then the UTC date and time.
        const QString& stamp = parts[1];
        if (stamp.size() != 16 || stamp[8] != QLatin1Char('T') || stamp[15] != QLatin1Char('Z')
            || !allDigits(stamp.left(8)) || !allDigits(stamp.mid(9, 6)))
            return false;
    } else {
        // The earlier form: the date and time, and a number after them or not.
        if (parts.size() < 2 || parts.size() > 3 || parts[0].size() != 8 || parts[1].size() != 6
            || (parts.size() == 3 && parts[2].size() > 3))
            return false;
        for (const QString& part : parts)
            if (!allDigits(part))
                return false;
    }
    // Put in the folder of the databases, it names an entry of that folder.
    const QString folder = QStringLiteral("/telvor/TelvorData/AncDB00");
    return QFileInfo(QDir::cleanPath(folder + QLatin1Char('/') + p.keptAs)).absolutePath() == folder;
}

// Whether the records are of the names `allowed` only, each once, with a size and digest of
// their kinds.
bool recordsOfNames(const std::vector<Record>& records, const QStringList& allowed)
{
    QStringList seen;
    for (const Record& r : records) {
        if (!allowed.contains(r.name) || seen.contains(r.name) || r.size < 0 || r.size > masterfolder::record::kMaxRecordedSize || r.sha256.size() != 32)
            return false;
        seen << r.name;
    }
    return true;
}

// A sound file is replaced only by the repair of the missing dbTMST, which names it missing.
bool replacesOnlyWithoutTmst(const Repair& note)
{
    bool replaces = false;
    bool tmstMissing = false;
    for (const PlannedFile& p : note.files) {
        replaces = replaces || p.why == Why::Replaced;
        tmstMissing = tmstMissing || (p.name == basDB::kTmstFile && p.why == Why::Missing);
    }
    return !replaces || tmstMissing;
}

// Whether every file found with bytes has a kept name.
bool keepsWhatHoldsBytes(const Repair& note)
{
    for (const PlannedFile& p : note.files)
        for (const Record& r : p.found)
            if (r.size > 0 && p.keptAs.isEmpty())
                return false;
    return true;
}

bool holdsItsInvariants(const Repair& note)
{
    const QStringList databases = basDB::MasterDBFiles();
    if (note.files.empty() || note.files.size() > 4)
        return false;
    QStringList names;
    for (const PlannedFile& p : note.files) {
        if (!databases.contains(p.name) || names.contains(p.name))
            return false; // only the master databases are repaired, each once
        names << p.name;
        if (!keptNameOfItsFile(p))
            return false; // a kept name stays a name of its own file in the folder
        QStringList found;
        QStringList kept;
        for (const QString& e : QStringList{QString()} + basDB::JournalSuffixes()) {
            if (e.isEmpty() && p.why == Why::Missing)
                continue;
            found << p.name + e;
            if (!p.keptAs.isEmpty())
                kept << p.keptAs + e;
        }
        if (!recordsOfNames(p.found, found) || !recordsOfNames(p.kept, kept))
            return false;
        // Nothing that holds bytes is put under without a kept name.
        for (const Record& r : p.found)
            if (r.size > 0 && p.keptAs.isEmpty())
                return false;
        if (note.first) {
            if (p.why != Why::Missing || !p.keptAs.isEmpty())
                return false;
            for (const Record& r : p.found)
                if (r.size != 0)
                    return false;
        }
    }
    return (!note.first || note.files.size() == 4) && replacesOnlyWithoutTmst(note);
}

// A record of `name` with its size and digest from the input.
Record recordOf(const QString& name, const uint8_t* data, size_t size, size_t at)
{
    Record r;
    r.name = name;
    r.size = at < size ? data[at] * 4099 : 0;
    QByteArray digest(32, '\0');
    for (int i = 0; i < 32; ++i)
        digest[i] = static_cast<char>(at + static_cast<size_t>(i) < size ? data[at + static_cast<size_t>(i)] : i);
    r.sha256 = digest;
    return r;
}

// A note as the start writes it, its values from the input.
Repair writtenNote(const uint8_t* data, size_t size)
{
    const QStringList databases = basDB::MasterDBFiles();
    const QStringList journals = basDB::JournalSuffixes();
    Repair r;
    r.first = size > 0 && (data[0] & 1) != 0;
    size_t at = 1;
    QStringList named;
    while (at + 6 <= size && r.files.size() < 4) {
        const uint8_t how = data[at];
        const uint8_t which = data[at + 1];
        const uint32_t stamp = uint32_t{data[at + 2]} | (uint32_t{data[at + 3]} << 8) | (uint32_t{data[at + 4]} << 16);
        const uint8_t records = data[at + 5];
        at += 6;
        PlannedFile p;
        p.name = databases[how % 4];
        if (named.contains(p.name))
            continue;
        named << p.name;
        p.why = r.first ? Why::Missing : static_cast<Why>((how >> 2) % 3);
        const int kind = r.first ? 0 : (how >> 4) % 3; // none, damaged, replaced
        if (kind != 0) {
            const QString base = p.name + (kind == 1 ? QStringLiteral(".damaged-") : QStringLiteral(".replaced-"));
            if ((which & 1) != 0)
                p.keptAs = base + QStringLiteral("%1-2026%2T%3Z")
                                      .arg(stamp % 1000000000, 6 + static_cast<int>(which >> 6), 10, QLatin1Char('0'))
                                      .arg(stamp % 10000, 4, 10, QLatin1Char('0'))
                                      .arg(stamp % 1000000, 6, 10, QLatin1Char('0'));
            else
                p.keptAs = base + QStringLiteral("2026%1-%2").arg(stamp % 10000, 4, 10, QLatin1Char('0')).arg(stamp % 1000000, 6, 10, QLatin1Char('0'))
                    + ((which & 2) != 0 ? QStringLiteral("-%1").arg(stamp % 999 + 1) : QString());
        }
        if (p.why != Why::Missing)
            p.found.push_back(recordOf(p.name, data, size, at));
        for (int j = 0; j < journals.size(); ++j) {
            if ((records & (1 << j)) == 0)
                continue;
            Record journal = recordOf(p.name + journals[j], data, size, at + static_cast<size_t>(j) + 1);
            if (r.first)
                journal.size = 0;
            p.found.push_back(journal);
        }
        if (!p.keptAs.isEmpty() && p.found.empty())
            p.found.push_back(recordOf(p.name + journals[0], data, size, at));
        if (!p.keptAs.isEmpty() && (records & 0x10) != 0)
            for (const Record& f : p.found)
                p.kept.push_back(recordOf(p.keptAs + f.name.mid(p.name.size()), data, size, at + 7));
        p.done = (how & 0x80) != 0;
        r.files.push_back(p);
    }
    return r;
}

} // namespace

int fuzzRepairNote(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<Repair> note = masterfolder::repairnote::Parse(bytes);
    if (masterfolder::repairnote::Parse(bytes) != note)
        std::abort(); // the same bytes, the same answer
    if (note) {
        if (!holdsItsInvariants(*note))
            std::abort(); // only the forms the program writes are taken
        if (masterfolder::repairnote::Parse(masterfolder::repairnote::Bytes(*note)) != note)
            std::abort(); // written again, it reads back the same
    }
    const Repair written = writtenNote(data, size);
    const std::optional<Repair> back = masterfolder::repairnote::Parse(masterfolder::repairnote::Bytes(written));
    const bool valid = !written.files.empty() && (!written.first || written.files.size() == 4) && keepsWhatHoldsBytes(written)
        && replacesOnlyWithoutTmst(written);
    if (valid ? back != written : back.has_value())
        std::abort(); // a note the program writes reads back to its values
    return 0;
}
