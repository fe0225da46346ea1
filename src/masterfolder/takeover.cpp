#include "masterfolder/takeover.h"

#include "masterdb/basdb.h"
#include "masterfolder/defaultcopy.h"
#include "masterfolder/foldernames.h"
#include "masterfolder/keptcopies.h"
#include "masterfolder/readcopy.h"
#include "masterfolder/record.h"
#include "masterfolder/takeoverplan.h"
#include "platform/appfolder.h"
#include "platform/boundedfile.h"
#include "platform/savefile.h"
#include "platform/scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace masterfolder {

namespace {

// The four files in the order the actions handle them.
QStringList filesInOrder()
{
    return {basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile, basDB::kTmstFile};
}

void (*stepHook)(const char*, const QString&) = nullptr;

void step(const char* name, const QString& file = {})
{
    if (stepHook)
        stepHook(name, file);
}

// ---- what lies under a name -------------------------------------------------------------------

using takeoverplan::Plan;
using takeoverplan::PlanState;
using takeoverplan::Record;

const QString kPlanName = QLatin1String(names::kStagePlan);
// The suffix of a working file kept in the folder of the take-over, its journals after it.
const QString kKeptSuffix = QLatin1String(takeoverplan::kKeptSuffix);
const QString kInterrupted = QStringLiteral("前回の旧バージョンのデータの取り込みは、途中で終わっていました。");

QString stagePath(const QString& name) { return StageFolder() + name; }
QString workPath(const QString& name) { return basDB::WorkFolder() + name; }
// The folder's own name, without the separator after it (which would follow a link).
QString stageEntry() { return basDB::WorkFolder() + QLatin1String(names::kStage); }

enum class StageKind { Missing, File, Folder, Link, Fifo, Other };

// What stands under the name itself (a link is a link, never followed).
StageKind takeOverKindAt(const QString& path, struct stat* out = nullptr)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return StageKind::Missing;
    if (out)
        *out = st;
    if (S_ISREG(st.st_mode))
        return StageKind::File;
    if (S_ISDIR(st.st_mode))
        return StageKind::Folder;
    if (S_ISLNK(st.st_mode))
        return StageKind::Link;
    return S_ISFIFO(st.st_mode) ? StageKind::Fifo : StageKind::Other;
}

bool isEntry(const QString& path) { return takeOverKindAt(path) != StageKind::Missing; }

// Whether two names are one regular file.
bool sameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return takeOverKindAt(a, &sa) == StageKind::File && takeOverKindAt(b, &sb) == StageKind::File && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

// The size and digest of the regular file under `path` (a link or anything else is none).
std::optional<Record> recordOf(const QString& path)
{
    if (takeOverKindAt(path) != StageKind::File)
        return std::nullopt;
    Record r;
    if (boundedfile::digest(path, savefile::kMaxCopyBytes, &r.sha256, &r.size) != boundedfile::Read::Ok)
        return std::nullopt;
    return r;
}

// Whether the regular file under `path` is the one `record` describes: its size first, then its
// digest.
bool matches(const QString& path, const Record* record)
{
    struct stat st {};
    if (!record || takeOverKindAt(path, &st) != StageKind::File || static_cast<qint64>(st.st_size) != record->size)
        return false;
    const std::optional<Record> there = recordOf(path);
    return there && *there == *record;
}

const Record* recordIn(const std::map<QString, Record>& records, const QString& name)
{
    const auto it = records.find(name);
    return it == records.end() ? nullptr : &it->second;
}

// ---- the plan ----------------------------------------------------------------------------------

// Written whole and on the disk before anything that follows it (record::Write).
bool writePlan(const Plan& plan, QString* reason)
{
    return record::Write(stagePath(kPlanName), plan, nullptr, reason);
}

enum class PlanRead { None, Unreadable, Ok };

// The plan in the folder. The take-over writes it as a file of its own: a link, a folder or a
// FIFO under its name, a file too large or not of its form is no plan of it.
PlanRead readPlan(Plan* plan)
{
    const QString path = stagePath(kPlanName);
    const StageKind kind = takeOverKindAt(path);
    if (kind == StageKind::Missing)
        return PlanRead::None;
    QByteArray bytes;
    if (kind != StageKind::File || record::ReadFile(path, &bytes) != record::Read::Ok)
        return PlanRead::Unreadable;
    const record::Record parsed = record::Parse(bytes);
    const Plan* read = std::get_if<Plan>(&parsed);
    if (!read)
        return PlanRead::Unreadable;
    *plan = *read;
    return PlanRead::Ok;
}

// ---- where each file stands --------------------------------------------------------------------

// The names of one database's files in the take-over (its staged copy, its kept working file and
// the working file), the record of its staged copy and whether the plan found a working file.
struct TakeOverPlaces {
    QString staged, kept, work;
    const Record* copy = nullptr;
    bool existed = false;
};

TakeOverPlaces placesOf(const Plan& plan, const QString& name)
{
    TakeOverPlaces at;
    at.staged = stagePath(name);
    at.kept = stagePath(name + kKeptSuffix);
    at.work = workPath(name);
    at.copy = recordIn(plan.staged, name);
    const auto there = plan.existed.find(name);
    at.existed = there != plan.existed.end() && there->second;
    return at;
}

// Where a commit left one file: not begun (the working file as the plan found it, the copy
// staged), kept (the working file also, or only, under its kept name) or replaced (the copy
// under the working name).
enum class Position { Untouched, Kept, Replaced };

// Where the commit of `name` stands, when the files are as the plan recorded them; else none,
// and `off` names the file that is not.
std::optional<Position> commitPosition(const Plan& plan, const QString& name, QString* off)
{
    const TakeOverPlaces at = placesOf(plan, name);
    const Record* before = at.existed ? recordIn(plan.kept, name + kKeptSuffix) : nullptr;
    if (!isEntry(at.staged)) {
        // Replaced: the copy is the working file; the working file, when there was one, kept.
        if (!matches(at.work, at.copy)) {
            *off = at.work;
            return std::nullopt;
        }
        if (at.existed ? !matches(at.kept, before) : isEntry(at.kept)) {
            *off = at.kept;
            return std::nullopt;
        }
        return Position::Replaced;
    }
    // A copy that the start puts over a working file is the one the take-over checked: its
    // bytes, and a sound database at the data level.
    if (!matches(at.staged, at.copy) || basDB::CheckDatabase(at.staged, name) != basDB::DatabaseState::Usable
        || basDB::GetDBVersion(at.staged) != basDB::kDataLevel) {
        *off = at.staged;
        return std::nullopt;
    }
    if (!isEntry(at.kept)) {
        if (at.existed ? !matches(at.work, before) : isEntry(at.work)) {
            *off = at.work;
            return std::nullopt;
        }
        return Position::Untouched;
    }
    if (!at.existed || !matches(at.kept, before)) {
        *off = at.kept;
        return std::nullopt;
    }
    if (isEntry(at.work) && !sameFile(at.work, at.kept)) {
        *off = at.work;
        return std::nullopt;
    }
    return Position::Kept;
}

// What putting a file back does: nothing (never committed, or already back), the kept file
// renamed back, or the copy the commit put under a name that had no file removed.
enum class Undo { Nothing, Restore, Remove };

std::optional<Undo> rollbackAction(const Plan& plan, const QString& name, QString* off)
{
    const TakeOverPlaces at = placesOf(plan, name);
    if (at.existed) {
        const Record* before = recordIn(plan.kept, name + kKeptSuffix);
        if (!isEntry(at.kept)) {
            // Never kept (the copy still staged) or already back; but the copy under the working
            // name without the kept file would leave the engineer's file nowhere.
            if (!isEntry(at.staged) && matches(at.work, at.copy)) {
                *off = at.kept;
                return std::nullopt;
            }
            return Undo::Nothing;
        }
        if (!matches(at.kept, before)) {
            *off = at.kept;
            return std::nullopt;
        }
        // The kept file goes back over nothing, over its own second name, or over what the
        // commit put there.
        if (!isEntry(at.work) || sameFile(at.work, at.kept) || matches(at.work, at.copy) || matches(at.work, before))
            return Undo::Restore;
        *off = at.work;
        return std::nullopt;
    }
    if (isEntry(at.kept)) {
        *off = at.kept;
        return std::nullopt;
    }
    if (!isEntry(at.work))
        return Undo::Nothing;
    // Only the copy the commit put under the working name goes; a file that came there while the
    // copy was still staged is someone else's and stays.
    if (!isEntry(at.staged) && matches(at.work, at.copy))
        return Undo::Remove;
    if (isEntry(at.staged) && matches(at.staged, at.copy))
        return Undo::Nothing;
    *off = at.work;
    return std::nullopt;
}

// Whether the rollback of `name` is done: the copy is gone from the folder and from the working
// name, and the working file is back as the plan found it (or, when there was none, none).
bool putBack(const Plan& plan, const QString& name)
{
    if (isEntry(stagePath(name)) || isEntry(stagePath(name + kKeptSuffix)))
        return false;
    const auto there = plan.existed.find(name);
    if (there == plan.existed.end() || !there->second)
        return !isEntry(workPath(name));
    return matches(workPath(name), recordIn(plan.kept, name + kKeptSuffix));
}

// What a start does with the plan: carries it out in its state, when every file is where that
// state puts it. A commit of which a file is already put back was being taken back without a
// plan that says so (its "rollback" could not be written): it is taken back too. None when a file
// is not as the plan recorded it (`off` names it).
std::optional<PlanState> courseOf(const Plan& plan, QString* off)
{
    const auto each = [](auto&& found) {
        for (const QString& name : filesInOrder())
            if (!found(name))
                return false;
        return true;
    };
    const auto undone = [&plan, off](const QString& n) { return rollbackAction(plan, n, off).has_value(); };
    switch (plan.state) {
    case PlanState::Commit: {
        QString first;
        if (each([&plan, &first](const QString& n) { return commitPosition(plan, n, &first).has_value(); }))
            return PlanState::Commit;
        bool begun = false;
        for (const QString& name : filesInOrder())
            begun = begun || putBack(plan, name);
        if (begun && each(undone))
            return PlanState::Rollback;
        *off = first;
        return std::nullopt;
    }
    case PlanState::Rollback:
        return each(undone) ? std::optional<PlanState>(PlanState::Rollback) : std::nullopt;
    case PlanState::Staging:
    case PlanState::Done:
        break;
    }
    return plan.state;
}

// ---- the moves ---------------------------------------------------------------------------------

// How long the take-over waits for another program's write to a working database.
constexpr int kTakeOverHoldWaitMs = 5000;

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Each rename and removal of the take-over's files is a step of the tests that kill the program
// before it (savefile::testing::runBeforeReplace; nothing in the program).
void beforeChange(const QString& what) { savefile::testing::runBeforeReplace(what); }

bool renameFile(const QString& from, const QString& to, QString* reason)
{
    beforeChange(from + QStringLiteral(" -> ") + to);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (reason)
        *reason = QStringLiteral("ファイル '%1' を '%2' へ移せません。（%3）")
                      .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), systemReason());
    return false;
}

bool unlinkFile(const QString& path, QString* reason)
{
    beforeChange(path);
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return true;
    if (reason)
        *reason = QStringLiteral("ファイル '%1' を削除できません。（%2）").arg(QDir::toNativeSeparators(path), systemReason());
    return false;
}

// The renames of the folder on the disk.
void syncFolder(const QString& folder) { savefile::syncFolder(folder); }

// Moves the journals beside `from` to the same endings beside `to` (a journal goes with its
// file; none is left to be played into another file).
bool moveJournals(const QString& from, const QString& to, QString* reason)
{
    for (const QString& suffix : basDB::JournalSuffixes())
        if (isEntry(from + suffix) && !isEntry(to + suffix) && !renameFile(from + suffix, to + suffix, reason))
            return false;
    return true;
}

QString mismatchReason(const QString& off)
{
    return QStringLiteral("取り込みの記録とファイル '%1' が合いません。").arg(QDir::toNativeSeparators(off));
}

// The commit of one file, from wherever a kill left it: the working file kept in the folder of
// the take-over (a second name, else moved), then the upgraded copy renamed over the working
// name. Each file is first found as the plan recorded it; one that is not stops the commit
// before any rename.
bool commitFile(const Plan& plan, const QString& name, QString* reason)
{
    QString off;
    const std::optional<Position> at = commitPosition(plan, name, &off);
    if (!at) {
        if (reason)
            *reason = mismatchReason(off);
        return false;
    }
    if (*at == Position::Replaced)
        return true;
    const QString staged = stagePath(name);
    const QString work = workPath(name);
    const QString kept = stagePath(name + kKeptSuffix);
    if (*at == Position::Untouched && isEntry(work)) {
        if (!moveJournals(work, kept, reason))
            return false;
        beforeChange(work + QStringLiteral(" -> ") + kept);
        if (::link(QFile::encodeName(work).constData(), QFile::encodeName(kept).constData()) != 0
            && !renameFile(work, kept, reason))
            return false;
        syncFolder(StageFolder());
        step("kept", name);
    }
    // A journal beside the working name now would belong to no file of this set.
    if (!moveJournals(work, kept, reason) || !renameFile(staged, work, reason))
        return false;
    syncFolder(basDB::WorkFolder());
    step("replaced", name);
    return true;
}

bool commitAll(const Plan& plan, QString* reason)
{
    for (const QString& name : filesInOrder())
        if (!commitFile(plan, name, reason))
            return false;
    return true;
}

// The rollback of one file: the kept working file back under its name with its journals as
// they were kept; a working name that had no file loses the copy the commit put there. A copy
// never committed is left to the removal of the folder.
// A working file that holds bytes is never removed or renamed over: it is moved aside to a kept
// copy first (`kept` names it), so that even a plan that matches and is wrong loses nothing.
bool keepWorking(const QString& work, QStringList* kept, QString* reason)
{
    QString keptAs;
    beforeChange(work);
    if (!masterfolder::KeepAside(work, basDB::KeptKind::Replaced, &keptAs, reason))
        return false;
    if (!keptAs.isEmpty())
        kept->append(keptAs);
    return true;
}

bool restoreFile(const Plan& plan, const QString& name, QString* reason, QStringList* keptCopies)
{
    QString off;
    const std::optional<Undo> undo = rollbackAction(plan, name, &off);
    if (!undo) {
        if (reason)
            *reason = mismatchReason(off);
        return false;
    }
    const QString work = workPath(name);
    const QString kept = stagePath(name + kKeptSuffix);
    if (*undo == Undo::Restore) {
        // Of a file kept by a second name, the second name goes (renamed over its own file, it
        // would stay).
        if (sameFile(work, kept)) {
            if (!unlinkFile(kept, reason))
                return false;
        } else if ((isEntry(work) && !keepWorking(work, keptCopies, reason)) || !renameFile(kept, work, reason)) {
            return false;
        }
        for (const QString& suffix : basDB::JournalSuffixes())
            if (matches(kept + suffix, recordIn(plan.kept, name + kKeptSuffix + suffix)) && !isEntry(work + suffix)
                && !renameFile(kept + suffix, work + suffix, reason))
                return false;
    } else if (*undo == Undo::Remove && !keepWorking(work, keptCopies, reason)) {
        return false;
    }
    syncFolder(basDB::WorkFolder());
    step("restored", name);
    return true;
}

bool restoreAll(const Plan& plan, QString* reason, QStringList* keptCopies)
{
    for (const QString& name : filesInOrder())
        if (!restoreFile(plan, name, reason, keptCopies))
            return false;
    return true;
}

// Whether the file `path` holds a plan of a take-over in one of the program's forms.
bool holdsPlan(const QString& path)
{
    QByteArray bytes;
    return record::ReadFile(path, &bytes) == record::Read::Ok && std::holds_alternative<Plan>(record::Parse(bytes));
}

// What lies in the folder of the take-over besides its plan. The temporary file of a write of
// the plan killed at its rename (scratch::SaveTemplate's name) is the program's own and goes,
// judged by what it holds (a plan) and by its writer's lock (let go when the writer ended): the
// caller holds the program folder, so no writer of a plan is at work.
QStringList stageEntries()
{
    QStringList names = QDir(StageFolder())
                            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    names.removeAll(kPlanName);
    names.removeIf([](const QString& name) {
        return name.startsWith(kPlanName + QLatin1String(scratch::kLeftoverPart))
            && scratch::RemoveUnheldSave(StageFolder(), name, holdsPlan);
    });
    return names;
}

// The plan and the folder go when nothing else is left in it; what is left, by name.
QStringList removeEmptyStage()
{
    const QStringList left = stageEntries();
    if (left.isEmpty()) {
        unlinkFile(stagePath(kPlanName), nullptr);
        beforeChange(stageEntry());
        ::rmdir(QFile::encodeName(stageEntry()).constData());
    }
    return left;
}

// The folder of a finished take-over removed: its plan first marked done (a kill meanwhile leaves
// nothing to finish), then each file it recorded that is still as recorded; anything else stays,
// named. A plan that cannot be marked done stays as it is, for the next start to finish.
QStringList clearStage(const Plan& plan, bool markDone, QStringList* keptCopies, std::optional<PlanState> untold = std::nullopt)
{
    // A working file the commit kept in the folder is the engineer's: it goes beside the working
    // files as a kept copy with its journals, named to the engineer, never removed. Its kept name
    // is chosen first, so that the plan marked done names it until it is told; one whose kept
    // name cannot be made stays, named.
    std::map<QString, QString> keptNames;
    for (const QString& db : filesInOrder()) {
        const QString kept = db + kKeptSuffix;
        if (!matches(stagePath(kept), recordIn(plan.kept, kept)))
            continue;
        const QString keptAs = masterfolder::NewKeptName(workPath(db), basDB::KeptKind::Replaced, nullptr);
        if (!keptAs.isEmpty())
            keptNames[kept] = keptAs;
    }
    if (markDone) {
        Plan done = plan;
        done.state = PlanState::Done;
        done.making.clear();
        if (untold) {
            done.untold = untold;
            for (const QString& k : *keptCopies)
                done.keptCopies << QFileInfo(k).fileName();
            for (const auto& [kept, keptAs] : keptNames)
                done.keptCopies << QFileInfo(keptAs).fileName();
        }
        if (!writePlan(done, nullptr))
            return stageEntries();
        step("done");
    }
    for (const auto& [name, record] : plan.staged)
        if (matches(stagePath(name), &record))
            unlinkFile(stagePath(name), nullptr);
    for (const auto& [kept, keptAs] : keptNames) {
        beforeChange(stagePath(kept) + QStringLiteral(" -> ") + keptAs);
        if (basDB::MoveAsideAs(stagePath(kept), keptAs, nullptr) || QFileInfo::exists(keptAs))
            keptCopies->append(keptAs);
    }
    syncFolder(basDB::WorkFolder());
    // A plan whose finishing is still to be told stays until it is (ForgetToldTakeOver).
    if ((markDone && untold) || plan.untold)
        return stageEntries();
    return removeEmptyStage();
}

// The copies of a take-over that did not reach its commit: the databases' names its plan says it
// was making, with their journals, regular files only (the working set was not touched). A file
// the plan does not name stays, named.
QStringList clearCopies(const QStringList& making)
{
    for (const QString& name : making) {
        QStringList names{name};
        for (const QString& suffix : basDB::JournalSuffixes())
            names << name + suffix;
        for (const QString& n : names)
            if (takeOverKindAt(stagePath(n)) == StageKind::File)
                unlinkFile(stagePath(n), nullptr);
    }
    return removeEmptyStage();
}

// The folder a staging plan names as the one its copies are made in (drawn at random and
// recorded before it was made: no other hand made it), emptied of what the copies and SQLite's
// settling of them leave there (the databases the plan was making and their journals, regular
// files) and removed; anything else in it stays, named.
void clearCopiesFolder(const Plan& plan)
{
    if (plan.copies.isEmpty())
        return;
    const QString folder = stagePath(plan.copies) + QLatin1Char('/');
    if (takeOverKindAt(stagePath(plan.copies)) != StageKind::Folder)
        return;
    for (const QString& name : plan.making)
        for (const QString& ending : QStringList{QString()} + basDB::JournalSuffixes())
            if (takeOverKindAt(folder + name + ending) == StageKind::File)
                unlinkFile(folder + name + ending, nullptr);
    // A copy's save killed at its rename leaves its temporary file (scratch::SaveTemplate's name)
    // in this folder of the program's own: it goes once its writer holds it no longer.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.contains(QLatin1String(scratch::kLeftoverPart)))
            scratch::RemoveUnheldSave(folder, name);
    beforeChange(stagePath(plan.copies));
    ::rmdir(QFile::encodeName(stagePath(plan.copies)).constData());
}

// The copies a killed take-over's staging plan records as it made them, and its folder of
// copies: only those go (a file under a name it was making that it did not record, the
// engineer's or another hand's, stays, named).
QStringList clearRecordedCopies(const Plan& plan)
{
    clearCopiesFolder(plan);
    for (const auto& [name, record] : plan.staged)
        if (matches(stagePath(name), &record))
            unlinkFile(stagePath(name), nullptr);
    return removeEmptyStage();
}

// The copies of a killed take-over of the versions before this one, whose staging plan names no
// folder of copies (the earliest form names no databases either: it copied all four): it made each copy under its database's name in the take-over's folder and
// recorded it after (a "staged" line), then upgraded it there in place, recording it again; a
// kill between a copy and its record leaves a copy its plan names as making but records
// otherwise or not at all. The plan names the databases it was making, and from the working
// set and the older files it copied nothing was moved or changed in its staging: each file
// under a name it was making (the database and its journals, what its upgrade left), and the
// temporary file of a save of it whose writer holds it no longer, is its own and goes. That
// version's staging plan named all four databases as making, always, and no folder of copies
// (isEarlierStaging); a staging plan of another making is held to this version's rule: only the
// copies it recorded go.
bool isEarlierStaging(const Plan& plan)
{
    QStringList making = plan.making;
    QStringList all = filesInOrder();
    making.sort();
    all.sort();
    return plan.state == PlanState::Staging && plan.copies.isEmpty() && making == all;
}

QStringList clearEarlierStaging(const Plan& plan)
{
    for (const QString& entry : QDir(StageFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        for (const QString& name : plan.making)
            if (entry.startsWith(name + QLatin1String(scratch::kLeftoverPart)))
                scratch::RemoveUnheldSave(StageFolder(), entry);
    return clearCopies(plan.making);
}

// Whether a working file (or one of its journals) is kept in the folder of the take-over.
bool keptFileStaged()
{
    for (const QString& name : filesInOrder()) {
        if (isEntry(stagePath(name + kKeptSuffix)))
            return true;
        for (const QString& suffix : basDB::JournalSuffixes())
            if (isEntry(stagePath(name + kKeptSuffix + suffix)))
                return true;
    }
    return false;
}

// What a start says of a left take-over it finished: its commit carried to the end, or the
// working set put back.
QString finishedText(PlanState finished)
{
    // What the folder holds now: a working database that is its default is named as such (the
    // record, perhaps of another hand, may have put the defaults there or taken them for the
    // data before).
    QStringList defaults;
    for (const QString& name : filesInOrder())
        if (IsDefaultAsRead(workPath(name), name))
            defaults << QDir::toNativeSeparators(workPath(name));
    const QString asDefault = defaults.isEmpty()
        ? QString()
        : QStringLiteral("ただし、次のマスターデータベースは既定のデータと同じです。\n") + defaults.join(QLatin1Char('\n'));
    if (finished == PlanState::Commit)
        return kInterrupted
            + (defaults.isEmpty()
                   ? QStringLiteral("この起動で取り込みを最後まで行いました。4 つのマスターデータベースは、すべて取り込んだデータです。")
                   : QStringLiteral("この起動で取り込みの記録のとおりに最後まで行いました。") + asDefault);
    // A working file the record says was not there is not there after the putting back: the
    // start puts its default in (and says so). When the set then holds nothing but defaults (the
    // record's "before" was the defaults or nothing, perhaps a record of another hand), that is
    // what is said, never that the engineer's data came back.
    QStringList missing;
    for (const QString& name : filesInOrder())
        if (!isEntry(workPath(name)))
            missing << QDir::toNativeSeparators(workPath(name));
    const QString none = missing.isEmpty()
        ? QString()
        : QStringLiteral("\n取り込みの記録では次のマスターデータベースは取り込む前にはなかったため、既定のデータを入れます。\n")
            + missing.join(QLatin1Char('\n'));
    if (defaults.size() + missing.size() == filesInOrder().size())
        return kInterrupted
            + QStringLiteral("この起動で、取り込みの記録にある取り込む前のファイルに戻しました。4 つのマスターデータベースは、"
                             "どれも既定のデータと同じです。")
            + none;
    return kInterrupted + QStringLiteral("この起動で取り込む前のデータに戻しました。")
        + (defaults.isEmpty() ? QString() : QStringLiteral("このうち、次のマスターデータベースは既定のデータと同じです。\n") + defaults.join(QLatin1Char('\n')))
        + none;
}

// Whether the working set is what a finished take-over left: each working file the copy it put
// there (a commit) or the file it kept and put back (a putting back).
bool workingSetShows(const Plan& plan, PlanState finished, QStringList* off)
{
    for (const QString& name : filesInOrder()) {
        const TakeOverPlaces at = placesOf(plan, name);
        const bool holds = finished == PlanState::Commit ? matches(at.work, at.copy)
            : at.existed                                 ? matches(at.work, recordIn(plan.kept, name + kKeptSuffix))
                                                         : !isEntry(at.work);
        if (!holds)
            *off << QDir::toNativeSeparators(at.work);
    }
    return off->isEmpty();
}

// The plan of a take-over whose finishing was told: it goes with the folder when nothing else is
// left there; else it stays, done, without what was told.
void forgetToldPlan()
{
    Plan plan;
    if (takeOverKindAt(stageEntry()) != StageKind::Folder || readPlan(&plan) != PlanRead::Ok || plan.version != 2
        || plan.state != PlanState::Done || !plan.untold)
        return;
    if (!removeEmptyStage().isEmpty()) {
        plan.untold.reset();
        plan.keptCopies.clear();
        writePlan(plan, nullptr);
    }
}

// The plan of a finished take-over that the caller tells goes once it has told
// (ForgetToldRepair); without a caller that tells, it goes now.
void tellOrForget(RepairTelling* telling)
{
    if (telling)
        telling->takeOverUntold = true;
    else
        forgetToldPlan();
}

// What the engineer is told of the working files a take-over, its finishing or its putting back
// moved aside instead of removing or replacing them.
QString keptText(const QStringList& kept)
{
    if (kept.isEmpty())
        return {};
    QStringList names;
    for (const QString& k : kept)
        names << QDir::toNativeSeparators(k);
    // How one is taken back, where the engineer reads the names: the working file under that name
    // is in use by this program and stands in the way.
    const QString example = QFileInfo(kept.first()).fileName();
    const QString working = example.section(QStringLiteral(".replaced-"), 0, 0).section(QStringLiteral(".damaged-"), 0, 0);
    return QStringLiteral("\n\n置き換えたマスターデータベースのファイルは、削除せずに次の名前で残しました。\n")
        + names.join(QLatin1Char('\n'))
        + QStringLiteral("\n\n残したファイルを使うには、このプログラムを閉じてから、いまのファイル（例：「%1」）を別のフォルダーへ"
                         "移し、残したファイル（例：「%2」）の名前を元の名前（「%1」）に変えてください。「-journal」で終わる同じ"
                         "名前のファイルがあれば、その名前も元の名前に「-journal」を付けたものに変えてください。")
              .arg(working, example)
        + KeptCountNotice();
}

QString folderLine() { return QStringLiteral("\n\nフォルダー：\n") + QDir::toNativeSeparators(StageFolder()); }

// What a start tells of the files it left in the folder of the take-over.
QString leftText(const QStringList& left)
{
    if (left.isEmpty())
        return {};
    // A working file the take-over kept in its folder and could not move beside the working
    // files (no kept name could be made) is the engineer's, and said so.
    QStringList kept;
    QStringList others;
    for (const QString& name : left)
        (name.contains(kKeptSuffix) ? kept : others) << name;
    QString text;
    if (!kept.isEmpty())
        text += QStringLiteral("\n\n取り込みのフォルダーに、取り込む前のマスターデータベースが次の名前で残っています"
                               "（ほかの名前で残せませんでした）。必要なファイルは、名前の終わりの「%1」を除いた名前に戻してください。\n")
                    .arg(kKeptSuffix)
            + kept.join(QStringLiteral("、"));
    if (!others.isEmpty())
        text += QStringLiteral("\n\n取り込みのフォルダーには、取り込みで作ったものと確かめられない次のものが残っています。"
                               "中身を確かめてから、フォルダーごと削除してください。削除するまで、旧バージョンのデータの"
                               "取り込みはできません。\n")
            + others.join(QStringLiteral("、"));
    return text + folderLine();
}

// What a start tells of a folder whose plan proves nothing of its files: it changed nothing.
QString unprovenText(const QString& why)
{
    const QString keep = keptFileStaged()
        ? QStringLiteral("取り込む前のマスターデータベースは、名前の終わりに「%1」を付けてこのフォルダーに残っています。"
                         "必要なファイルを元の名前に戻してから、このフォルダーを削除してください。")
              .arg(kKeptSuffix)
        : QStringLiteral("中身を確かめてから、このフォルダーを削除してください。");
    return kInterrupted + why
        + QStringLiteral("この起動では、マスターデータベースにもこのフォルダーにも触れていません。") + keep
        + QStringLiteral("削除するまで、旧バージョンのデータの取り込みはできません。") + folderLine();
}

// What a start tells of a name of the folder that is no folder of the take-over.
QString notOursText(StageKind kind)
{
    const QString what = kind == StageKind::Link ? QStringLiteral("シンボリックリンク")
        : kind == StageKind::File                ? QStringLiteral("ファイル")
        : kind == StageKind::Fifo                ? QStringLiteral("FIFO")
                                            : QStringLiteral("デバイスなど");
    return QStringLiteral("マスターデータベースのフォルダーの「.takeover」は、旧バージョンのデータの取り込みのフォルダーでは"
                          "ありません（%1）。この起動では、これにも、")
               .arg(what)
        + (kind == StageKind::Link ? QStringLiteral("そのリンク先にも、") : QString())
        + QStringLiteral("マスターデータベースにも触れていません。確かめてから取り除いてください。取り除くまで、"
                         "旧バージョンのデータの取り込みはできません。\n\n場所：\n")
        + QDir::toNativeSeparators(stageEntry());
}

// What the next start will do with the folder as it is now (a plan of every state, none, or
// one that does not match), for a take-over that could not finish its own putting back.
QString nextStartText()
{
    if (!isEntry(stageEntry()))
        return {};
    Plan plan;
    QString off;
    if (takeOverKindAt(stageEntry()) == StageKind::Folder && readPlan(&plan) == PlanRead::Ok && plan.version == 2) {
        const std::optional<PlanState> course = courseOf(plan, &off);
        if (course == PlanState::Commit)
            return QStringLiteral("次の起動で取り込みを最後まで行います。");
        if (course == PlanState::Rollback)
            return QStringLiteral("次の起動で取り込む前のデータに戻します。");
        if (course)
            return QStringLiteral("次の起動で取り込みのフォルダーを片付けます。");
    }
    return QStringLiteral("次の起動は、取り込みの記録と合わないため何も変えず、このフォルダーを知らせます。")
        + (keptFileStaged() ? QStringLiteral("取り込む前のマスターデータベースは、名前の終わりに「%1」を付けて残っています。").arg(kKeptSuffix)
                            : QString())
        + folderLine();
}

} // namespace

namespace testing {
void setTakeOverStep(void (*hook)(const char*, const QString&)) { stepHook = hook; }
} // namespace testing

QString TakeOverKeptText(const QStringList& kept) { return keptText(kept); }

void ForgetToldTakeOver()
{
    const appfolder::FillLock filling(appfolder::appPath());
    forgetToldPlan();
}

QString StageFolder() { return basDB::WorkFolder() + QLatin1String(names::kStage) + QLatin1Char('/'); }

namespace {

// The plan of the take-over a killed program left, when the folder proves it its own; else
// none, with what the start tells in `told` (empty when there was nothing to finish).
std::optional<Plan> provenLeftPlan(QString* told)
{
    told->clear();
    const StageKind kind = takeOverKindAt(stageEntry());
    if (kind == StageKind::Missing)
        return std::nullopt;
    // The folder of the take-over is a folder of its own in the program folder: whatever else
    // lies under its name (a link to another folder, a file, a FIFO) is never followed or opened.
    if (kind != StageKind::Folder) {
        *told = notOursText(kind);
        return std::nullopt;
    }
    Plan plan;
    switch (readPlan(&plan)) {
    case PlanRead::None:
        // A kill between the folder's making and its first plan leaves it empty; anything else in
        // it was not put there by a take-over of this program.
        if (!removeEmptyStage().isEmpty())
            *told = unprovenText(QStringLiteral("取り込みの記録がないため、このフォルダーのファイルを取り込みで作ったものと確かめられません。"));
        return std::nullopt;
    case PlanRead::Unreadable:
        *told = unprovenText(QStringLiteral("取り込みの記録を読めないため、このフォルダーのファイルを取り込みで作ったものと確かめられません。"));
        return std::nullopt;
    case PlanRead::Ok:
        break;
    }
    if (plan.version == 1 && plan.state == PlanState::Staging) {
        // The earlier form's staging: the four databases copied under their names into the
        // folder, the working set not yet touched; what it was making goes as the next
        // version's staging does.
        Plan earlier = plan;
        earlier.making = filesInOrder();
        *told = kInterrupted + QStringLiteral("マスターデータベースは取り込む前のままです。取り込むには、もう一度取り込みを行ってください。")
            + leftText(clearEarlierStaging(earlier));
        return std::nullopt;
    }
    if (plan.version == 1) {
        // The earlier form names no size or digest of its files: it proves nothing of them.
        *told = unprovenText(QStringLiteral("取り込みの記録が以前の版の形式で、ファイルの大きさとダイジェストを持たないため、"
                                            "このフォルダーのファイルを取り込みで作ったものと確かめられません。"));
        return std::nullopt;
    }
    return plan;
}

// A take-over that had put everything in place: only its stage is cleared, and a notice no start
// has told yet is told now.
QString finishDoneTakeOver(const Plan& plan, RepairTelling* telling)
{
    // All was done but the removal; or a start finished it and was killed before it told.
    QStringList kept;
    const QString left = leftText(clearStage(plan, false, &kept));
    if (!plan.untold)
        return kept.isEmpty() ? left : kInterrupted + keptText(kept) + left;
    // Another running start holds the notice: it is that start's to tell.
    if (telling && !HoldNotice(*telling))
        return {};
    QStringList named;
    for (const QString& k : plan.keptCopies)
        if (QFileInfo::exists(workPath(k)))
            named << workPath(k);
    named += kept;
    // Told only as what the folder holds: a record whose working set is not the one it says it
    // left (another hand's, or changed since) is told as such.
    QStringList off;
    const QString finished = workingSetShows(plan, *plan.untold, &off)
        ? finishedText(*plan.untold)
        : kInterrupted
            + QStringLiteral("取り込みの記録は終わったことになっていますが、次のマスターデータベースはその記録が置いたものではありません。"
                             "この起動では、マスターデータベースを変えていません。\n")
            + off.join(QLatin1Char('\n'));
    const QString text = finished + left + keptText(named);
    tellOrForget(telling);
    return text;
}

// A take-over in the middle of its commit or of its putting back: carried to its end.
QString finishMovingTakeOver(const Plan& plan, PlanState course, RepairTelling* telling)
{
    QString reason;
    QStringList kept;
    if (course == PlanState::Commit ? !commitAll(plan, &reason) : !restoreAll(plan, &reason, &kept))
        return kInterrupted + QStringLiteral("この起動では終えられませんでした。次の起動でもう一度終えます。\n\n") + reason
            + keptText(kept) + folderLine();
    // What this start finished is told before the plan goes (ForgetToldTakeOver): a start
    // killed before its notice leaves the plan, and the next start tells it.
    if (telling && !HoldNotice(*telling))
        telling = nullptr;
    const QString left = leftText(clearStage(plan, true, &kept, telling ? std::optional(course) : std::nullopt));
    const QString text = finishedText(course) + left + keptText(kept);
    tellOrForget(telling);
    return text;
}

} // namespace

QString FinishLeftTakeOver(RepairTelling* telling)
{
    QString told;
    const std::optional<Plan> plan = provenLeftPlan(&told);
    if (!plan)
        return told;
    // Before any rename, each file where the plan says it is.
    QString off;
    const std::optional<PlanState> course = courseOf(*plan, &off);
    if (!course)
        return unprovenText(QStringLiteral("取り込みの記録とファイル「%1」が合わないため、このフォルダーのファイルを"
                                           "取り込みで作ったものと確かめられません。")
                                .arg(QDir::toNativeSeparators(off)));
    switch (*course) {
    case PlanState::Done:
        return finishDoneTakeOver(*plan, telling);
    case PlanState::Staging:
        return kInterrupted + QStringLiteral("マスターデータベースは取り込む前のままです。取り込むには、もう一度取り込みを行ってください。")
            + leftText(isEarlierStaging(*plan) ? clearEarlierStaging(*plan) : clearRecordedCopies(*plan));
    case PlanState::Commit:
    case PlanState::Rollback:
        break;
    }
    return finishMovingTakeOver(*plan, *course, telling);
}

namespace {

// The stage made here and now, after what another program's killed take-over left is finished
// (so that no folder of another's is taken for it); the failure, or empty.
QString openStage()
{
    const QString left = FinishLeftTakeOver();
    if (isEntry(stageEntry()))
        return QStringLiteral("前回の取り込みの残りを片付けられません：") + QDir::toNativeSeparators(stageEntry())
            + (left.isEmpty() ? QString() : QLatin1Char('\r') + left);
    if (::mkdir(QFile::encodeName(stageEntry()).constData(), 0777) != 0)
        return QStringLiteral("フォルダー '%1' を作れません。（%2）").arg(QDir::toNativeSeparators(stageEntry()), systemReason());
    return {};
}

// A name for the folder of the copies: kCopiesPrefix and 16 hexadecimal digits drawn at random.
QString newCopiesName()
{
    const quint64 drawn = QRandomGenerator::system()->generate64();
    return QLatin1String(takeoverplan::kCopiesPrefix) + QStringLiteral("%1").arg(drawn, 16, 16, QLatin1Char('0'));
}

// The copies as SQLite reads the older files (a change their program never committed rolled
// back, a WAL's committed changes in), each at the data level, all four sound: the working set
// is untouched until then. Every copy is recorded before it lands in the take-over's folder:
// the plan names the folder of the copies (a name drawn at random) before it is made, the
// copies are made, upgraded and checked there, then the plan records each as it is and only
// then is it linked into the take-over's folder. A start that finds the folder of a killed
// take-over so removes every copy of its own, whatever moment the kill chose, and nothing else.
QString stageCopies(Plan& plan)
{
    plan.copies = newCopiesName();
    QString reason;
    if (!writePlan(plan, &reason))
        return reason;
    const QString copiesEntry = stagePath(plan.copies);
    const QString copies = copiesEntry + QLatin1Char('/');
    beforeChange(copiesEntry);
    if (::mkdir(QFile::encodeName(copiesEntry).constData(), 0777) != 0)
        return QStringLiteral("フォルダー '%1' を作れません。（%2）").arg(QDir::toNativeSeparators(copiesEntry), systemReason());
    const QString older = basDB::DataFolder();
    for (const QString& name : filesInOrder()) {
        QString why;
        if (!CopyAsRead(older + name, copies + name, &why))
            return QStringLiteral("ファイルをコピーできません：") + name + QLatin1Char('\r') + why;
        step("copied", name);
    }
    if (!basDB::UpgradeMasterDB(copies, [](const QString& name) { step("upgraded", name); }))
        return QStringLiteral("旧バージョンのデータを Version 11.02 のデータにできないため、取り込みませんでした。");
    for (const QString& name : filesInOrder()) {
        QString why;
        if (basDB::CheckDatabase(copies + name, name, &why) != basDB::DatabaseState::Usable
            || basDB::GetDBVersion(copies + name) != basDB::kDataLevel)
            return QStringLiteral("旧バージョンのデータを読み込めないため、取り込みませんでした。")
                + (why.isEmpty() ? QString() : QLatin1Char('\r') + why);
    }
    // Recorded, then linked in (a name already taken there is refused: nothing is replaced).
    QStringList landing;
    for (const QString& name : filesInOrder())
        for (const QString& ending : QStringList{QString()} + basDB::JournalSuffixes())
            if (isEntry(copies + name + ending)) {
                const std::optional<Record> r = recordOf(copies + name + ending);
                if (!r)
                    return QStringLiteral("ファイル '%1' を読めません。取り込みませんでした。")
                        .arg(QDir::toNativeSeparators(copies + name + ending));
                plan.staged[name + ending] = *r;
                landing << name + ending;
            }
    if (!writePlan(plan, &reason))
        return reason;
    for (const QString& name : landing) {
        beforeChange(copies + name + QStringLiteral(" -> ") + stagePath(name));
        if (::link(QFile::encodeName(copies + name).constData(), QFile::encodeName(stagePath(name)).constData()) != 0)
            return QStringLiteral("ファイル '%1' を作れません。（%2）取り込みませんでした。")
                .arg(QDir::toNativeSeparators(stagePath(name)), systemReason());
        if (!unlinkFile(copies + name, &reason))
            return reason;
    }
    beforeChange(copiesEntry);
    if (::rmdir(QFile::encodeName(copiesEntry).constData()) != 0)
        return QStringLiteral("フォルダー '%1' を削除できません。（%2）").arg(QDir::toNativeSeparators(copiesEntry), systemReason());
    syncFolder(StageFolder());
    return {};
}

// Each working database's writers' hold, as the start takes it before it moves a database
// aside: another program in the middle of a write is waited for, then named, and nothing is
// recorded or moved until every hold is taken.
QString holdWorkingSet(std::vector<std::unique_ptr<basDB::WriteHold>>& holds)
{
    for (const QString& name : filesInOrder()) {
        holds.push_back(std::make_unique<basDB::WriteHold>(workPath(name), kTakeOverHoldWaitMs));
        if (holds.back()->busy())
            return holds.back()->reason()
                + QStringLiteral("そのプログラムを終了してから、もう一度取り込んでください。取り込みませんでした。");
    }
    return {};
}

// The plan of the commit: from it on, a kill is finished by the next start. It names the size
// and digest of each copy and of each working file as it will be kept, so that nothing is
// renamed or removed that is not as the take-over left it; a file the take-over cannot know
// again by its digest is not replaced.
QString recordWorkingSet(Plan& plan)
{
    plan.state = PlanState::Commit;
    QString failure;
    const auto record = [&](std::map<QString, Record>& into, const QString& path, const QString& as) {
        if (const std::optional<Record> r = recordOf(path)) {
            into[as] = *r;
            return;
        }
        const StageKind kind = takeOverKindAt(path);
        failure = kind == StageKind::File && QFileInfo(path).size() > savefile::kMaxCopyBytes
            ? boundedfile::tooLargeMessage(path, savefile::kMaxCopyBytes)
            : kind == StageKind::File ? QStringLiteral("ファイル '%1' を読めません。").arg(QDir::toNativeSeparators(path))
                                      : QStringLiteral("ファイル '%1' は通常のファイルではありません。").arg(QDir::toNativeSeparators(path));
        failure += QStringLiteral("取り込みませんでした。");
    };
    for (const QString& name : filesInOrder()) {
        const QString work = workPath(name);
        const StageKind there = takeOverKindAt(work);
        plan.existed[name] = there != StageKind::Missing;
        record(plan.staged, stagePath(name), name);
        if (there != StageKind::Missing)
            record(plan.kept, work, name + kKeptSuffix);
        for (const QString& suffix : basDB::JournalSuffixes()) {
            if (isEntry(stagePath(name + suffix)))
                record(plan.staged, stagePath(name + suffix), name + suffix);
            if (there != StageKind::Missing && isEntry(work + suffix))
                record(plan.kept, work + suffix, name + kKeptSuffix + suffix);
        }
        if (!failure.isEmpty())
            break;
    }
    return failure;
}

// The working set as it was, loaded again, after a commit that failed (`why`) or a load that
// did: the plan says so first; when it cannot (a full disk), the files are put back all the
// same, each checked against the plan of the commit, and the commit's plan goes last. The
// message of the failure, with what was put back or what the next start will do.
QString rollBack(Plan& plan, const QString& why, const std::function<bool()>& load)
{
    plan.state = PlanState::Rollback;
    QString back;
    const bool planned = writePlan(plan, &back);
    if (planned)
        step("rolling back");
    QString undo;
    QStringList kept;
    const bool restored = restoreAll(plan, &undo, &kept);
    const bool gone = restored && clearStage(plan, planned, &kept, PlanState::Rollback).isEmpty();
    load();
    if (restored)
        return why + QStringLiteral("取り込む前のデータに戻しました。") + (gone ? QString() : QLatin1Char('\r') + nextStartText())
            + keptText(kept);
    return why + QStringLiteral("取り込む前のデータに戻せませんでした。") + nextStartText() + QLatin1Char('\r')
        + (planned ? undo : back + QLatin1Char('\r') + undo) + keptText(kept);
}

// The commit: the plan written, each working file kept in the stage and the copy renamed over
// it, the holds let go and the engine loading the copies; when it cannot, the working set is
// put back. Once loaded, the plan stays, done, naming the kept copies, until the message that
// names them was shown: a kill before leaves the next start to tell it.
TakeOverOutcome commitAndLoad(Plan& plan, std::vector<std::unique_ptr<basDB::WriteHold>>& holds,
                              const std::function<bool()>& load)
{
    step("checked");
    plan.making.clear();
    plan.copies.clear();
    QString reason;
    if (!writePlan(plan, &reason)) {
        holds.clear();
        clearCopies(filesInOrder());
        return {reason, {}};
    }
    step("committed");
    const bool committed = commitAll(plan, &reason);
    // The working files are the copies now: another program writes them again.
    holds.clear();
    if (committed && load()) {
        step("loaded");
        QStringList kept;
        clearStage(plan, true, &kept, PlanState::Commit);
        return {{}, keptText(kept)};
    }
    return {rollBack(plan, committed ? QStringLiteral("旧バージョンのデータを読み込めないため、") : reason + QLatin1Char('\r'), load), {}};
}

} // namespace

TakeOverOutcome TakeOverOlder(const std::function<bool()>& load)
{
    if (const QString failure = openStage(); !failure.isEmpty())
        return {failure, {}};
    Plan plan;
    plan.making = filesInOrder();
    std::vector<std::unique_ptr<basDB::WriteHold>> holds;
    QString failure = stageCopies(plan);
    if (failure.isEmpty())
        failure = holdWorkingSet(holds);
    if (failure.isEmpty())
        failure = recordWorkingSet(plan);
    if (!failure.isEmpty()) {
        holds.clear();
        clearCopiesFolder(plan);
        clearCopies(plan.making);
        return {failure, {}};
    }
    return commitAndLoad(plan, holds, load);
}

} // namespace masterfolder
