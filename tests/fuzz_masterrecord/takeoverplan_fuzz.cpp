// The half of the master folder records' fuzz target (masterrecord_fuzz.cpp) on the plan of a take-over of older master data (masterfolder/takeoverplan.h), the
// file a start reads to finish a take-over a killed program left: every input is parsed twice (the
// same answer each time); a plan accepted starts with the header line of its version, holds a line
// of its state's word and knows only the four master databases; in version 1, a commit or
// rollback knows each of the four and there are no records; in version 2, each record names a
// copy of one of the four databases (or one of its journals) or a kept file "<database>.before"
// (or one of its journals), with a size of at most record::kMaxRecordedSize and a digest of 32 bytes, a
// staging plan has none, and a commit, rollback or done plan knows each of the four as existed and
// staged and keeps exactly the files that existed; written again by the program's writer it
// parses back to the same plan. The input also gives the values of a plan the writer writes (its
// version and state, which of the four files it knows and whether each was there, which copies
// and kept files it records): that plan parses back to them exactly when it is whole by the rules
// above, and is refused otherwise. Built with -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt);
// run with tests/run_fuzz.sh masterrecord.
#include "masterdb/basdb.h"
#include "masterfolder/record.h"
#include "masterfolder/takeoverplan.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

using masterfolder::takeoverplan::Plan;
using masterfolder::takeoverplan::PlanState;
using masterfolder::takeoverplan::Record;

QByteArray planStateWord(PlanState s)
{
    switch (s) {
    case PlanState::Staging: return "staging";
    case PlanState::Commit: return "commit";
    case PlanState::Rollback: return "rollback";
    case PlanState::Done: return "done";
    }
    return {};
}

// `name` is `base` or `base` with one of the journals' endings.
bool nameOf(const QString& name, const QString& base)
{
    if (name == base)
        return true;
    for (const QString& suffix : basDB::JournalSuffixes())
        if (name == base + suffix)
            return true;
    return false;
}

QString databaseOf(const QString& name, const QString& ending)
{
    for (const QString& db : basDB::MasterDBFiles())
        if (nameOf(name, db + ending))
            return db;
    return {};
}

bool recordsWellFormed(const std::map<QString, Record>& records, const QString& ending)
{
    for (const auto& [name, r] : records)
        if (databaseOf(name, ending).isEmpty() || name.contains(QLatin1Char('/')) || r.sha256.size() != 32 || r.size < 0
            || r.size > masterfolder::record::kMaxRecordedSize)
            return false;
    return true;
}

// Whether a plan is whole by the rules of its version and state.
bool whole(const Plan& plan)
{
    const QStringList databases = basDB::MasterDBFiles();
    for (const auto& entry : plan.existed)
        if (!databases.contains(entry.first))
            return false;
    const bool full = plan.state == PlanState::Commit || plan.state == PlanState::Rollback
        || (plan.version == 2 && plan.state == PlanState::Done);
    if (full && plan.existed.size() != 4)
        return false;
    // The copies a take-over is making: named in a staging plan of version 2 alone, each one of
    // the four databases, once.
    if (!plan.making.isEmpty() && (plan.version != 2 || plan.state != PlanState::Staging))
        return false;
    if (plan.making.size() != QSet<QString>(plan.making.begin(), plan.making.end()).size())
        return false;
    for (const QString& m : plan.making)
        if (!databases.contains(m))
            return false;
    // The folder of the copies: named in a staging plan of version 2 alone, "copying-" and 16
    // lower-case hexadecimal digits.
    if (!plan.copies.isEmpty()) {
        static const QRegularExpression copiesName(QRegularExpression::anchoredPattern(QStringLiteral("copying-[0-9a-f]{16}")));
        if (plan.version != 2 || plan.state != PlanState::Staging || !copiesName.match(plan.copies).hasMatch())
            return false;
    }
    if (plan.version == 1)
        return plan.staged.empty() && plan.kept.empty();
    if (!recordsWellFormed(plan.staged, {}) || !recordsWellFormed(plan.kept, QStringLiteral(".before")))
        return false;
    if (!full) {
        // A staging plan records only the copies it names as making (and their journals).
        for (const auto& entry : plan.staged)
            if (!plan.making.contains(databaseOf(entry.first, {})))
                return false;
        return plan.existed.empty() && plan.kept.empty();
    }
    for (const QString& db : databases)
        if (!plan.staged.count(db) || plan.existed.at(db) != (plan.kept.count(db + QStringLiteral(".before")) == 1))
            return false;
    for (const auto& entry : plan.kept)
        if (!plan.existed.at(databaseOf(entry.first, QStringLiteral(".before"))))
            return false;
    return true;
}

} // namespace

int fuzzTakeOverPlan(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<Plan> plan = masterfolder::takeoverplan::Parse(bytes);
    if (masterfolder::takeoverplan::Parse(bytes) != plan)
        std::abort(); // the same bytes, the same answer
    if (plan) {
        const QList<QByteArray> lines = bytes.split('\n');
        const QByteArray header = plan->version == 2 ? masterfolder::takeoverplan::kHeader : masterfolder::takeoverplan::kEarlierHeader;
        if ((plan->version != 1 && plan->version != 2) || lines.front() != header)
            std::abort(); // a plan starts with the header line of its version
        if (!lines.contains("state " + planStateWord(plan->state)))
            std::abort(); // its state is one it states
        if (!whole(*plan))
            std::abort(); // only the master databases, their copies and kept files, each as its state needs
        if (masterfolder::takeoverplan::Parse(masterfolder::takeoverplan::Bytes(*plan)) != plan)
            std::abort(); // written again, it reads back the same
    }
    // A plan the program writes, from the first bytes: the version and state, then for each file
    // whether the plan knows it and whether it was there, then which copies and kept files (each
    // file's or one of its journals') it records.
    if (size >= 4) {
        const QStringList databases = basDB::MasterDBFiles();
        const QStringList journals = basDB::JournalSuffixes();
        Plan written;
        written.version = (data[0] & 0x80) ? 1 : 2;
        written.state = static_cast<PlanState>(data[0] % 4);
        for (int i = 0; i < 4; ++i) {
            if (data[1] & (1 << i))
                written.existed[databases[i]] = (data[1] & (0x10 << i)) != 0;
            const QString db = databases[i];
            const QByteArray sha = QByteArray(32, static_cast<char>(data[2] ^ i));
            const qint64 at = static_cast<qint64>(data[3]) * (i + 1);
            if (data[2] & (1 << i))
                written.staged[db] = Record{at, sha};
            if (data[2] & (0x10 << i))
                written.kept[db + QStringLiteral(".before")] = Record{at + 1, sha};
            if ((data[3] & (1 << i)) && !journals.isEmpty())
                written.kept[db + QStringLiteral(".before") + journals[i % journals.size()]] = Record{0, sha};
            if ((data[3] & (0x10 << i)) && !journals.isEmpty())
                written.staged[db + journals[(i + 1) % journals.size()]] = Record{masterfolder::record::kMaxRecordedSize, sha};
        }
        if (size >= 5)
            for (int i = 0; i < 4; ++i)
                if (data[4] & (1 << i))
                    written.making << databases[(i + data[4] / 16) % 4];
        if (size >= 6 && (data[5] & 1))
            written.copies = QStringLiteral("copying-%1").arg(static_cast<qulonglong>(data[5]) * 0x0101010101010101ull, 16, 16, QLatin1Char('0'));
        const std::optional<Plan> back = masterfolder::takeoverplan::Parse(masterfolder::takeoverplan::Bytes(written));
        // A plan of version 1 is written without its records: it reads back without them.
        Plan expected = written;
        if (expected.version == 1) {
            expected.staged.clear();
            expected.kept.clear();
            expected.making.clear();
            expected.copies.clear();
        }
        if (whole(expected) ? back != expected : back.has_value())
            std::abort(); // it reads back to its values, or is refused as a plan that is not whole
    }
    return 0;
}
