/*
 * Turns a take-over plan into text and back, and decides whether a plan is consistent as a whole.
 * Parse picks the version from the header, has ReadLines decode the remaining lines one by one,
 * then lets Holds judge the result. Bytes goes the other way and checks nothing, so a plan built
 * in memory is known to keep the rules only once Holds has passed it. ReadLines and Holds both
 * branch on plan.version, which must be set before they run. Nothing here touches the disk; the
 * bytes come from and go to the caller.
 */
#include "masterfolder/takeoverplan.h"

#include "masterdb/basdb.h"
#include "masterfolder/record.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace masterfolder {

using takeoverplan::Plan;
using takeoverplan::PlanState;
using takeoverplan::Record;

namespace {

// The four files in the order the take-over handles them.
QStringList planFilesInOrder()
{
    // Holds compares the number of "existed" entries with a literal 4, so a change to this list
    // needs that number changed too.
    return {basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile, basDB::kTmstFile};
}

const QString kPlanKeptSuffix = QLatin1String(takeoverplan::kKeptSuffix);

// These words are the stored form: ReadLines compares against the same literals, so a word changed
// here alone makes written plans unreadable.
const char* stateWord(PlanState s)
{
    switch (s) {
    case PlanState::Staging: return "staging";
    case PlanState::Commit: return "commit";
    case PlanState::Rollback: return "rollback";
    case PlanState::Done: return "done";
    }
    return "staging";
}

// ---- the plan's bytes --------------------------------------------------------------------------

bool isJournalOf(const QString& name, const QString& base)
{
    if (name == base)
        return true;
    for (const QString& suffix : basDB::JournalSuffixes())
        if (name == base + suffix)
            return true;
    return false;
}

// The database a staged name belongs to ("<database>" or "<database><journal suffix>"); empty
// when it is none.
QString stagedDatabase(const QString& name)
{
    for (const QString& db : planFilesInOrder())
        if (isJournalOf(name, db))
            return db;
    return {};
}

// The database a kept name belongs to ("<database>.before", a journal suffix after it or not).
QString keptDatabase(const QString& name)
{
    // The journal suffix follows ".before" rather than the database name, so a name with the two
    // the other way round is not recognised.
    for (const QString& db : planFilesInOrder())
        if (isJournalOf(name, db + kPlanKeptSuffix))
            return db;
    return {};
}

} // namespace

bool takeoverplan::IsCopiesFolderName(const QString& name)
{
    const QString prefix = QLatin1String(kCopiesPrefix);
    // The exact length is checked first: 8 characters of prefix and 16 digits make 24, so a longer
    // name or one with a path after it fails. Upper-case digits fail below.
    if (name.size() != prefix.size() + 16 || !name.startsWith(prefix))
        return false;
    for (const QChar c : name.mid(prefix.size()))
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

QByteArray takeoverplan::Bytes(const Plan& plan)
{
    // Any version but 1 gets the header of version 2.
    QByteArray text = QByteArray(plan.version == 1 ? kEarlierHeader : kHeader) + "\nstate " + stateWord(plan.state) + "\n";
    for (const auto& [name, there] : plan.existed)
        text += "existed " + name.toUtf8() + (there ? " 1\n" : " 0\n");
    // The earlier form ends here; whatever else the plan holds is dropped without a sign.
    if (plan.version == 1)
        return text;
    for (const QString& name : plan.making)
        text += "making " + name.toUtf8() + '\n';
    if (!plan.copies.isEmpty())
        text += "copies " + plan.copies.toUtf8() + '\n';
    if (plan.untold)
        text += QByteArray("untold ") + stateWord(*plan.untold) + '\n';
    for (const QString& name : plan.keptCopies)
        text += "keptcopy " + name.toUtf8() + '\n';
    // Each record becomes four words split by single spaces, the digest as 64 hexadecimal digits
    // for its 32 bytes. A name with a space in it would give five words, which ReadLines refuses.
    // The maps are sorted by name, so equal plans give equal bytes.
    for (const auto& [word, records] : {std::pair{"staged ", &plan.staged}, std::pair{"kept ", &plan.kept}})
        for (const auto& [name, r] : *records)
            text += word + name.toUtf8() + ' ' + QByteArray::number(r.size) + ' ' + r.sha256.toHex() + '\n';
    return text;
}

// Decodes straight into the caller's plan, so after a false return it may be partly filled and
// must be discarded. Checks that need several lines together are left to Holds.
bool takeoverplan::ReadLines(const QList<QByteArray>& lines, Plan* out, OtherWords other)
{
    Plan& plan = *out;
    const bool recorded = plan.version == 2;
    bool stated = false;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == "state") {
            stated = true;
            if (words[1] == "staging")
                plan.state = PlanState::Staging;
            else if (words[1] == "commit")
                plan.state = PlanState::Commit;
            else if (words[1] == "rollback")
                plan.state = PlanState::Rollback;
            else if (words[1] == "done")
                plan.state = PlanState::Done;
            else
                return false;
        } else if (words[0] == "existed") {
            // A line without exactly three words gets an empty name, which is none of the four, so
            // words[2] is read only where it exists.
            const QString name = words.size() == 3 ? QString::fromUtf8(words[1]) : QString();
            const bool known = planFilesInOrder().contains(name);
            if (!recorded) {
                if (known)
                    plan.existed[name] = words[2] == "1";
                continue;
            }
            if (!known || (words[2] != "0" && words[2] != "1") || plan.existed.count(name))
                return false;
            plan.existed[name] = words[2] == "1";
        } else if (recorded && words[0] == "untold") {
            if (words.size() != 2 || plan.untold || (words[1] != "commit" && words[1] != "rollback"))
                return false;
            plan.untold = words[1] == "commit" ? PlanState::Commit : PlanState::Rollback;
        } else if (recorded && words[0] == "keptcopy") {
            const QString name = words.size() == 2 ? QString::fromUtf8(words[1]) : QString();
            if (plan.keptCopies.contains(name))
                return false;
            plan.keptCopies << name;
        } else if (recorded && words[0] == "making") {
            // A line with the wrong number of words puts an empty name into the list; Holds then
            // refuses the plan, since that is none of the four files.
            const QString name = words.size() == 2 ? QString::fromUtf8(words[1]) : QString();
            if (plan.making.contains(name))
                return false;
            plan.making << name;
        } else if (recorded && words[0] == "copies") {
            if (words.size() != 2 || !plan.copies.isEmpty() || !IsCopiesFolderName(QString::fromUtf8(words[1])))
                return false;
            plan.copies = QString::fromUtf8(words[1]);
        } else if (recorded && (words[0] == "staged" || words[0] == "kept")) {
            const std::optional<qint64> size = words.size() == 4 ? record::SizeWord(words[2]) : std::nullopt;
            const std::optional<QByteArray> digest = words.size() == 4 ? record::DigestWord(words[3]) : std::nullopt;
            if (!size || !digest)
                return false;
            const QString name = QString::fromUtf8(words[1]);
            std::map<QString, Record>& records = words[0] == "staged" ? plan.staged : plan.kept;
            if (records.count(name))
                return false;
            records[name] = Record{*size, *digest};
        } else if (other == OtherWords::Refuse) {
            // The empty piece after a final line break also lands here, so a caller that passes
            // Refuse must leave it out of the lines.
            return false;
        }
    }
    return stated;
}

bool takeoverplan::Holds(const Plan& plan)
{
    if (plan.version != 1 && plan.version != 2)
        return false;
    const bool recorded = plan.version == 2;
    // A done plan of version 1 is exempt: it may lack "existed" entries, while one of version 2
    // needs all four.
    const bool whole = plan.state != PlanState::Staging && (recorded || plan.state != PlanState::Done);
    // A commit or a rollback (and, in version 2, a done plan) knows each of the four files.
    if (whole && plan.existed.size() != 4)
        return false;
    // Four distinct keys, each one of the four names, means every database has its entry, so the
    // at() calls further down cannot throw for a whole plan.
    for (const auto& [name, there] : plan.existed)
        if (!planFilesInOrder().contains(name))
            return false;
    if (!recorded)
        return plan.staged.empty() && plan.kept.empty() && plan.making.isEmpty() && plan.copies.isEmpty() && !plan.untold
            && plan.keptCopies.isEmpty();
    if (!plan.copies.isEmpty() && !IsCopiesFolderName(plan.copies))
        return false;
    // Names of the four databases only: the copies and their journals, the kept files and theirs,
    // the kept copies' names beside the working files; a size the plan gives, a digest's length.
    for (const QString& name : plan.making)
        if (!planFilesInOrder().contains(name))
            return false;
    for (const QString& name : plan.keptCopies) {
        bool ofADatabase = false;
        for (const QString& db : planFilesInOrder())
            ofADatabase = ofADatabase || basDB::IsKeptNameOf(name, db);
        if (!ofADatabase)
            return false;
    }
    for (const auto& [name, r] : plan.staged)
        if (stagedDatabase(name).isEmpty() || r.size < 0 || r.size > record::kMaxRecordedSize || r.sha256.size() != 32)
            return false;
    for (const auto& [name, r] : plan.kept)
        if (keptDatabase(name).isEmpty() || r.size < 0 || r.size > record::kMaxRecordedSize || r.sha256.size() != 32)
            return false;
    if (!whole) {
        // A staging plan records each copy once made, and only the copies it names as making.
        if (!plan.existed.empty() || !plan.kept.empty() || plan.untold || !plan.keptCopies.isEmpty())
            return false;
        // A journal is traced to its database first, so its record needs that database among the
        // "making" names, not the journal's own name.
        for (const auto& [name, r] : plan.staged)
            if (!plan.making.contains(stagedDatabase(name)))
                return false;
        return true;
    }
    if (!plan.making.isEmpty() || !plan.copies.isEmpty())
        return false;
    // Kept copies are tied to "untold", which is itself tied to Done, so a commit or rollback plan
    // can carry neither.
    if ((plan.untold && plan.state != PlanState::Done) || (!plan.untold && !plan.keptCopies.isEmpty()))
        return false;
    // Each copy staged; a kept file exactly for each file that existed, its journals only with it.
    for (const QString& db : planFilesInOrder()) {
        if (!plan.staged.count(db))
            return false;
        // Both directions are caught: existed 1 without a ".before" record compares true with
        // false, and existed 0 with one compares false with true; either refuses the plan.
        if (plan.existed.at(db) != (plan.kept.count(db + kPlanKeptSuffix) == 1))
            return false;
    }
    // The main files are settled by the loop above; this catches a journal recorded as kept for a
    // database that was not there.
    for (const auto& [name, record] : plan.kept)
        if (!plan.existed.at(keptDatabase(name)))
            return false;
    return true;
}

std::optional<Plan> takeoverplan::Parse(const QByteArray& bytes)
{
    // split gives at least one piece even for empty input, so front() is valid. The header must
    // match the whole line: a carriage return at its end is enough to refuse the plan.
    const QList<QByteArray> lines = bytes.split('\n');
    Plan plan;
    if (lines.front() == QByteArray(kHeader))
        plan.version = 2;
    else if (lines.front() == QByteArray(kEarlierHeader))
        plan.version = 1;
    else
        return std::nullopt;
    if (!ReadLines(lines.mid(1), &plan) || !Holds(plan))
        return std::nullopt;
    return plan;
}


} // namespace masterfolder
