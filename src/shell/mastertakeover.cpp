#include "shell/mastertakeover.h"
#include "shell/takeoverplan.h"

#include "engines/anchor/anccalc.h"
#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "platform/boundedfile.h"
#include "platform/messages.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace shell {

const QString MasterTakeOver::kAccessNote =
    QStringLiteral("旧バージョンのデータは Access 形式 (.mdb) のため、このプログラムでは読み込めません。");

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

// ---- the plan ----------------------------------------------------------------------------------

const QString kPlanName = QStringLiteral("plan");
// The suffix of a working file kept in the folder of the take-over, its journals after it.
const QString kKeptSuffix = QStringLiteral(".before");

using takeoverplan::Plan;
using takeoverplan::PlanState;

QString stagePath(const QString& name) { return MasterTakeOver::StageFolder() + name; }
QString workPath(const QString& name) { return basDB::WorkFolder() + name; }

// Written whole and on the disk before anything that follows it (savefile::save).
bool writePlan(const Plan& plan, QString* reason)
{
    return savefile::save(stagePath(kPlanName), takeoverplan::Bytes(plan), reason) == savefile::Failure::None;
}

// The plan in the folder; none when there is no readable plan of this kind.
std::optional<Plan> readPlan()
{
    // The take-over writes its plan as a file of its own: a link under its name is none of its plans.
    QByteArray bytes;
    if (QFileInfo(stagePath(kPlanName)).isSymLink()
        || boundedfile::read(stagePath(kPlanName), 64 * 1024, &bytes) != boundedfile::Read::Ok)
        return std::nullopt;
    return takeoverplan::Parse(bytes);
}

// ---- the moves ---------------------------------------------------------------------------------

bool isEntry(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool renameFile(const QString& from, const QString& to, QString* reason)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (reason)
        *reason = QStringLiteral("ファイル '%1' を '%2' へ移せません。（%3）")
                      .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), systemReason());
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

// The commit of one file, from wherever a kill left it: the working file kept in the folder of
// the take-over (a second name, else moved), then the upgraded copy renamed over the working
// name. A file whose copy is no longer staged is done.
bool commitFile(const QString& name, QString* reason)
{
    const QString staged = stagePath(name);
    if (!isEntry(staged))
        return true;
    const QString work = workPath(name);
    const QString kept = stagePath(name + kKeptSuffix);
    if (isEntry(work) && !isEntry(kept)) {
        if (!moveJournals(work, kept, reason))
            return false;
        if (::link(QFile::encodeName(work).constData(), QFile::encodeName(kept).constData()) != 0
            && !renameFile(work, kept, reason))
            return false;
        syncFolder(MasterTakeOver::StageFolder());
        step("kept", name);
    }
    // A journal beside the working name now would belong to no file of this set.
    if (!moveJournals(work, kept, reason) || !renameFile(staged, work, reason))
        return false;
    syncFolder(basDB::WorkFolder());
    step("replaced", name);
    return true;
}

bool commitAll(QString* reason)
{
    for (const QString& name : filesInOrder())
        if (!commitFile(name, reason))
            return false;
    return true;
}

// The rollback of one file: the kept working file back under its name with its journals; a
// working name that had no file loses the copy the commit put there. A copy never committed is
// left to the removal of the folder.
bool restoreFile(const QString& name, bool existed, QString* reason)
{
    const QString work = workPath(name);
    const QString kept = stagePath(name + kKeptSuffix);
    if (isEntry(kept)) {
        if (!renameFile(kept, work, reason))
            return false;
        // Of a file kept by a second name, the second name may stay (the same file): it goes.
        if (isEntry(kept))
            ::unlink(QFile::encodeName(kept).constData());
        if (!moveJournals(kept, work, reason))
            return false;
    } else if (!existed && !isEntry(stagePath(name)) && isEntry(work)) {
        if (::unlink(QFile::encodeName(work).constData()) != 0) {
            if (reason)
                *reason = QStringLiteral("ファイル '%1' を削除できません。（%2）").arg(QDir::toNativeSeparators(work), systemReason());
            return false;
        }
    }
    syncFolder(basDB::WorkFolder());
    step("restored", name);
    return true;
}

bool restoreAll(const Plan& plan, QString* reason)
{
    for (const QString& name : filesInOrder()) {
        const auto it = plan.existed.find(name);
        if (!restoreFile(name, it != plan.existed.end() && it->second, reason))
            return false;
    }
    return true;
}

// The folder of the take-over removed: its plan first marked done, so that a kill meanwhile
// leaves nothing to finish.
void removeStage(bool markDone)
{
    if (markDone && isEntry(stagePath(kPlanName))) {
        Plan done;
        done.state = PlanState::Done;
        writePlan(done, nullptr);
        step("done");
    }
    QDir stage(MasterTakeOver::StageFolder());
    for (const QString& entry : stage.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry != kPlanName)
            stage.remove(entry);
    stage.remove(kPlanName);
    QDir().rmdir(MasterTakeOver::StageFolder());
}

// Whether a working file (or one of its journals) was kept in the folder of the take-over.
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

bool load(Ostrel16::IAncCalc& engine)
{
    int16_t loaded = 0;
    engine.LoadMasterDB(loaded);
    return loaded != 0;
}

void failed(const QString& reason)
{
    msg::MsgBox(QStringLiteral("取り込みに失敗しました。") + (reason.isEmpty() ? QString() : QLatin1Char('\r') + reason),
                msg::vbOKOnly + msg::vbInformation);
}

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

} // namespace

QByteArray takeoverplan::Bytes(const Plan& plan)
{
    QByteArray text = QByteArray(kHeader) + "\nstate " + stateWord(plan.state) + "\n";
    for (const auto& [name, there] : plan.existed)
        text += "existed " + name.toUtf8() + (there ? " 1\n" : " 0\n");
    return text;
}

std::optional<Plan> takeoverplan::Parse(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.front() != QByteArray(kHeader))
        return std::nullopt;
    Plan plan;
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
        } else if (words.size() == 3 && words[0] == "existed" && filesInOrder().contains(QString::fromUtf8(words[1]))) {
            plan.existed[QString::fromUtf8(words[1])] = words[2] == "1";
        }
    }
    if (!stated)
        return std::nullopt;
    // A commit or a rollback knows each of the four files.
    if ((plan.state == PlanState::Commit || plan.state == PlanState::Rollback) && plan.existed.size() != 4)
        return std::nullopt;
    return plan;
}

namespace testing {
void setTakeOverStep(void (*hook)(const char*, const QString&)) { stepHook = hook; }
} // namespace testing

QString MasterTakeOver::StageFolder() { return basDB::WorkFolder() + QStringLiteral(".takeover/"); }

QString MasterTakeOver::FinishLeftTakeOver()
{
    if (!QFileInfo(StageFolder()).isDir())
        return {};
    const QString interrupted = QStringLiteral("前回の旧バージョンのデータの取り込みは、途中で終わっていました。");
    const std::optional<Plan> plan = readPlan();
    if (!plan && keptFileStaged()) {
        // No plan to go by, yet a working file was kept here, so the commit had begun: what was
        // kept is the engineer's data before the take-over, and it stays where it is.
        return interrupted
            + QStringLiteral("取り込みの記録を読めないため、この起動では終えられませんでした。取り込む前のマスターデータベースは、"
                             "名前の終わりに「%1」を付けて次のフォルダーに残っています。必要なファイルを元の名前に戻してから、"
                             "このフォルダーを削除してください。\n\nフォルダー：\n")
                  .arg(kKeptSuffix)
            + QDir::toNativeSeparators(StageFolder());
    }
    if (!plan || plan->state == PlanState::Done) {
        // Nothing of the working set was touched yet (no plan), or all was done but the removal.
        removeStage(false);
        return {};
    }
    QString reason;
    switch (plan->state) {
    case PlanState::Staging:
        removeStage(false);
        return interrupted + QStringLiteral("マスターデータベースは取り込む前のままです。取り込むには、もう一度取り込みを行ってください。");
    case PlanState::Commit:
        if (!commitAll(&reason))
            break;
        removeStage(true);
        return interrupted + QStringLiteral("この起動で取り込みを最後まで行いました。4 つのマスターデータベースは、すべて取り込んだデータです。");
    case PlanState::Rollback:
        if (!restoreAll(*plan, &reason))
            break;
        removeStage(true);
        return interrupted + QStringLiteral("この起動で取り込む前のデータに戻しました。マスターデータベースは取り込む前のままです。");
    case PlanState::Done: break;
    }
    return interrupted + QStringLiteral("この起動では終えられませんでした。次の起動でもう一度終えます。\n\n") + reason
        + QStringLiteral("\n\nフォルダー：\n") + QDir::toNativeSeparators(StageFolder());
}

bool MasterTakeOver::TakeOver()
{
    const QString older = basDB::DataFolder();
    if (!QFileInfo(older + basDB::kTmstFile).isFile()) {
        const bool access = QFileInfo(older + QStringLiteral("dbTMST.mdb")).isFile();
        msg::MsgBox(access ? kAccessNote : QStringLiteral("旧バージョンのデータがありません。"),
                    msg::vbOKOnly + msg::vbInformation);
        return false;
    }
    if (msg::MsgBox(QStringLiteral("旧バージョンのデータを取り込みます。") + QLatin1Char('\r')
                        + QStringLiteral("実行してもよろしいですか？"),
                    msg::vbYesNo + msg::vbExclamation)
        != msg::vbYes)
        return false;

    // The folder is held as a start holds it while it fills it (a start beside this program
    // waits, and this waits for a start that is filling), until the copies are loaded or put
    // back; the message of a failure comes after the hold.
    QString failure;
    {
        const appfolder::FillLock filling;
        // What another program's killed take-over left is finished first.
        FinishLeftTakeOver();
        if (QFileInfo(StageFolder()).isDir()) {
            failure = QStringLiteral("前回の取り込みの残りを片付けられません：") + QDir::toNativeSeparators(StageFolder());
        } else {
            QDir().mkpath(StageFolder());
            Plan plan;
            QString reason;
            if (!writePlan(plan, &reason))
                failure = reason;
            // The copies, each at the data level, all four sound: the working set is untouched
            // until then.
            for (const QString& name : filesInOrder()) {
                if (!failure.isEmpty())
                    break;
                if (!savefile::copyOver(older + name, stagePath(name)))
                    failure = QStringLiteral("ファイルをコピーできません：") + name;
                else
                    step("copied", name);
            }
            if (failure.isEmpty()
                && !basDB::UpgradeMasterDB(StageFolder(), [](const QString& name) { step("upgraded", name); }))
                failure = QStringLiteral("旧バージョンのデータを Version 11.02 のデータにできないため、取り込みませんでした。");
            for (const QString& name : filesInOrder()) {
                if (!failure.isEmpty())
                    break;
                QString why;
                if (basDB::CheckDatabase(stagePath(name), name, &why) != basDB::DatabaseState::Usable
                    || basDB::GetDBVersion(stagePath(name)) != basDB::kDataLevel)
                    failure = QStringLiteral("旧バージョンのデータを読み込めないため、取り込みませんでした。")
                        + (why.isEmpty() ? QString() : QLatin1Char('\r') + why);
            }
            if (!failure.isEmpty()) {
                removeStage(false);
            } else {
                step("checked");
                // From the plan on, a kill is finished by the next start.
                plan.state = PlanState::Commit;
                for (const QString& name : filesInOrder())
                    plan.existed[name] = isEntry(workPath(name));
                if (!writePlan(plan, &reason)) {
                    removeStage(false);
                    failure = reason;
                } else {
                    step("committed");
                    const bool committed = commitAll(&reason);
                    if (committed && load(engine_)) {
                        step("loaded");
                        removeStage(true);
                    } else {
                        // The working set as it was, loaded again.
                        plan.state = PlanState::Rollback;
                        QString back;
                        bool restored = false;
                        if (writePlan(plan, &back)) {
                            step("rolling back");
                            restored = restoreAll(plan, &back);
                            if (restored)
                                removeStage(true);
                        }
                        load(engine_);
                        const QString why = committed ? QStringLiteral("旧バージョンのデータを読み込めないため、") : reason + QLatin1Char('\r');
                        failure = restored ? why + QStringLiteral("取り込む前のデータに戻しました。")
                                           : why + QStringLiteral("取り込む前のデータに戻せませんでした。次の起動で片付けます。\r") + back;
                    }
                }
            }
        }
    }
    if (!failure.isEmpty()) {
        failed(failure);
        return false;
    }
    return true;
}

bool MasterTakeOver::ResetToDefault()
{
    if (msg::MsgBox(QStringLiteral("Version 11.02 の初期状態に戻します。") + QLatin1Char('\r')
                        + QStringLiteral("実行してもよろしいですか？"),
                    msg::vbYesNo + msg::vbExclamation)
        != msg::vbYes)
        return false;
    QStringList notCopied;
    bool loaded = false;
    {
        // Held as a start holds the folder while it fills it.
        const appfolder::FillLock filling;
        for (const QString& name : filesInOrder()) {
            QString error;
            if (!basDB::CopyDefaultDatabase(name, &error))
                notCopied << name;
        }
        loaded = load(engine_);
    }
    if (!loaded || !notCopied.isEmpty()) {
        failed(notCopied.isEmpty() ? QString() : QStringLiteral("ファイルをコピーできません：") + notCopied.join(QStringLiteral("、")));
        return false;
    }
    return true;
}

} // namespace shell
