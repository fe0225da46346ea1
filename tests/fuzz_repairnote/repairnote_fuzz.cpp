// libFuzzer target of the note of a master-database repair (shell/repairnote.h), the file a start
// reads before it judges the working databases: every input is parsed twice (the same answer each
// time); a note accepted names one or more files, each one of the four master databases, and a
// kept name that is empty or of the two forms the program writes ("<name>.damaged-<date>-<time>",
// "<name>.replaced-<date>-<time>", a number after them or not), with no '/', no ".." and no NUL,
// so that it stays a name in the databases' folder; written again by the program's writer it parses back to the same note. The
// input also gives the values of a note the writer writes (the first flag, then for each file its
// database, kind of kept name, stamp, flags and reason): that note parses back to them. Built
// with -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run with tests/run_fuzz.sh
// repairnote.
#include "masterdb/basdb.h"
#include "shell/repairnote.h"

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

using shell::repairnote::PlannedFile;
using shell::repairnote::Repair;

// Whether the kept name is one a note may give: empty, or of the database's own two forms, a
// plain name of the folder.
bool keptNameOfItsFile(const PlannedFile& p)
{
    if (p.keptAs.isEmpty())
        return true;
    if (!p.keptAs.startsWith(p.name + QStringLiteral(".damaged-")) && !p.keptAs.startsWith(p.name + QStringLiteral(".replaced-")))
        return false;
    if (p.keptAs.contains(QLatin1Char('/')) || p.keptAs.contains(QLatin1String("..")) || p.keptAs.contains(QChar()))
        return false;
    // The date and time of basDB::FreeKeptName, and a number after them or not.
    const QStringList stamp = p.keptAs.section(QLatin1Char('.'), -1).section(QLatin1Char('-'), 1).split(QLatin1Char('-'));
    if (stamp.size() < 2 || stamp.size() > 3 || stamp[0].size() != 8 || stamp[1].size() != 6
        || (stamp.size() == 3 && (stamp[2].isEmpty() || stamp[2].size() > 3)))
        return false;
    for (const QString& part : stamp)
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
    // Put in the folder of the databases, it names an entry of that folder.
    const QString folder = QStringLiteral("/telvor/TelvorData/AncDB00");
    return QFileInfo(QDir::cleanPath(folder + QLatin1Char('/') + p.keptAs)).absolutePath() == folder;
}

// A note as the start writes it, its values from the input.
Repair writtenNote(const uint8_t* data, size_t size)
{
    const QStringList databases = basDB::MasterDBFiles();
    Repair r;
    r.first = size > 0 && (data[0] & 1) != 0;
    size_t at = 1;
    while (at + 4 <= size && r.files.size() < 8) {
        const uint8_t how = data[at];
        const uint32_t stamp = uint32_t{data[at + 1]} | (uint32_t{data[at + 2]} << 8) | (uint32_t{data[at + 3]} << 16);
        at += 4;
        size_t end = at;
        while (end < size && data[end] != 0)
            ++end;
        PlannedFile p;
        p.name = databases[how % 4];
        p.reason = QString::fromUtf8(reinterpret_cast<const char*>(data) + at, static_cast<qsizetype>(end - at));
        at = end + 1;
        const int kind = (how >> 2) % 3; // none, damaged, replaced
        if (kind != 0)
            p.keptAs = p.name + (kind == 1 ? QStringLiteral(".damaged-") : QStringLiteral(".replaced-"))
                + QStringLiteral("2026%1-%2").arg(stamp % 10000, 4, 10, QLatin1Char('0')).arg(stamp % 1000000, 6, 10, QLatin1Char('0'))
                + ((how & 0x40) != 0 ? QStringLiteral("-%1").arg(stamp % 999 + 1) : QString());
        p.journalsOnly = (how & 0x20) != 0;
        p.done = (how & 0x80) != 0;
        r.files.push_back(p);
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<Repair> note = shell::repairnote::Parse(bytes);
    if (shell::repairnote::Parse(bytes) != note)
        std::abort(); // the same bytes, the same answer
    if (note) {
        if (note->files.empty())
            std::abort(); // a note names the files it repairs
        const QStringList databases = basDB::MasterDBFiles();
        for (const PlannedFile& p : note->files) {
            if (!databases.contains(p.name))
                std::abort(); // only the master databases are repaired
            if (!keptNameOfItsFile(p))
                std::abort(); // a kept name stays a name of its own file in the folder
        }
        if (shell::repairnote::Parse(shell::repairnote::Bytes(*note)) != note)
            std::abort(); // written again, it reads back the same
    }
    const Repair written = writtenNote(data, size);
    const std::optional<Repair> back = shell::repairnote::Parse(shell::repairnote::Bytes(written));
    if (written.files.empty() ? back.has_value() : back != written)
        std::abort(); // a note the program writes reads back to its values
    return 0;
}
