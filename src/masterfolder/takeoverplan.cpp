#include "masterfolder/takeoverplan.h"

#include "masterdb/basdb.h"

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
    return {basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile, basDB::kTmstFile};
}

const QString kPlanKeptSuffix = QLatin1String(takeoverplan::kKeptSuffix);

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
    for (const QString& db : planFilesInOrder())
        if (isJournalOf(name, db + kPlanKeptSuffix))
            return db;
    return {};
}

bool isDecimal(const QByteArray& w)
{
    if (w.isEmpty() || w.size() > 15 || (w.size() > 1 && w[0] == '0'))
        return false;
    for (const char c : w)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isDigest(const QByteArray& w)
{
    if (w.size() != 64)
        return false;
    for (const char c : w)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}


} // namespace

QByteArray takeoverplan::Bytes(const Plan& plan)
{
    QByteArray text = QByteArray(plan.version == 1 ? kEarlierHeader : kHeader) + "\nstate " + stateWord(plan.state) + "\n";
    for (const auto& [name, there] : plan.existed)
        text += "existed " + name.toUtf8() + (there ? " 1\n" : " 0\n");
    if (plan.version == 1)
        return text;
    for (const QString& name : plan.making)
        text += "making " + name.toUtf8() + '\n';
    if (plan.untold)
        text += QByteArray("untold ") + stateWord(*plan.untold) + '\n';
    for (const QString& name : plan.keptCopies)
        text += "keptcopy " + name.toUtf8() + '\n';
    for (const auto& [word, records] : {std::pair{"staged ", &plan.staged}, std::pair{"kept ", &plan.kept}})
        for (const auto& [name, r] : *records)
            text += word + name.toUtf8() + ' ' + QByteArray::number(r.size) + ' ' + r.sha256.toHex() + '\n';
    return text;
}

std::optional<Plan> takeoverplan::Parse(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    Plan plan;
    if (lines.front() == QByteArray(kHeader))
        plan.version = 2;
    else if (lines.front() == QByteArray(kEarlierHeader))
        plan.version = 1;
    else
        return std::nullopt;
    const bool recorded = plan.version == 2;
    bool stated = false;
    for (const QByteArray& line : lines.mid(1)) {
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
                return std::nullopt;
        } else if (words[0] == "existed") {
            const QString name = words.size() == 3 ? QString::fromUtf8(words[1]) : QString();
            const bool known = planFilesInOrder().contains(name);
            if (!recorded) {
                if (known)
                    plan.existed[name] = words[2] == "1";
                continue;
            }
            if (!known || (words[2] != "0" && words[2] != "1") || plan.existed.count(name))
                return std::nullopt;
            plan.existed[name] = words[2] == "1";
        } else if (recorded && words[0] == "untold") {
            if (words.size() != 2 || plan.untold || (words[1] != "commit" && words[1] != "rollback"))
                return std::nullopt;
            plan.untold = words[1] == "commit" ? PlanState::Commit : PlanState::Rollback;
        } else if (recorded && words[0] == "keptcopy") {
            const QString name = words.size() == 2 ? QString::fromUtf8(words[1]) : QString();
            bool ofADatabase = false;
            for (const QString& db : planFilesInOrder())
                ofADatabase = ofADatabase || basDB::IsKeptNameOf(name, db);
            if (!ofADatabase || plan.keptCopies.contains(name))
                return std::nullopt;
            plan.keptCopies << name;
        } else if (recorded && words[0] == "making") {
            const QString name = words.size() == 2 ? QString::fromUtf8(words[1]) : QString();
            if (!planFilesInOrder().contains(name) || plan.making.contains(name))
                return std::nullopt;
            plan.making << name;
        } else if (recorded && (words[0] == "staged" || words[0] == "kept")) {
            if (words.size() != 4 || !isDecimal(words[2]) || !isDigest(words[3]))
                return std::nullopt;
            const QString name = QString::fromUtf8(words[1]);
            const bool staged = words[0] == "staged";
            if ((staged ? stagedDatabase(name) : keptDatabase(name)).isEmpty())
                return std::nullopt;
            std::map<QString, Record>& records = staged ? plan.staged : plan.kept;
            if (records.count(name))
                return std::nullopt;
            records[name] = Record{words[2].toLongLong(), QByteArray::fromHex(words[3])};
        }
    }
    if (!stated)
        return std::nullopt;
    const bool whole = plan.state != PlanState::Staging && (recorded || plan.state != PlanState::Done);
    // A commit or a rollback (and, in version 2, a done plan) knows each of the four files.
    if (whole && plan.existed.size() != 4)
        return std::nullopt;
    if (!recorded)
        return plan;
    if (!whole)
        return plan.existed.empty() && plan.staged.empty() && plan.kept.empty() && !plan.untold && plan.keptCopies.isEmpty()
            ? std::optional<Plan>(plan)
            : std::nullopt;
    if (!plan.making.isEmpty())
        return std::nullopt;
    if ((plan.untold && plan.state != PlanState::Done) || (!plan.untold && !plan.keptCopies.isEmpty()))
        return std::nullopt;
    // Each copy staged; a kept file exactly for each file that existed, its journals only with it.
    for (const QString& db : planFilesInOrder()) {
        if (!plan.staged.count(db))
            return std::nullopt;
        if (plan.existed.at(db) != (plan.kept.count(db + kPlanKeptSuffix) == 1))
            return std::nullopt;
    }
    for (const auto& [name, record] : plan.kept)
        if (!plan.existed.at(keptDatabase(name)))
            return std::nullopt;
    return plan;
}


} // namespace masterfolder
