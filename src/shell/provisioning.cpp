#include "shell/provisioning.h"
#include "shell/repairnote.h"

#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "platform/boundedfile.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <optional>
#include <utility>

namespace shell {

using basDB::KeptKind;

namespace {

// Copies `from` to `to` (making its folder): the copy appears under its name only when whole.
bool copyFile(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    return savefile::copyOver(from, to);
}

QString relativeName(const QString& fileName) { return QStringLiteral("TelvorData/AncDB00/") + fileName; }

// The notice heads each database's lines with its path: the reason does not name it again.
QString missingReason(const QString&)
{
    return QStringLiteral("ファイルがありませんでした。");
}

QString replacedReason() { return QStringLiteral("%1 がなかったため、このファイルも既定のデータに戻しました。").arg(basDB::kTmstFile); }

// ---- the note of a repair -------------------------------------------------------------------
//
// Before a start changes the first working database it writes what it will do into a note in
// the folder (whole or not at all, as every save): for each database the reason, the kept name
// it moves the file (or its journals) to, and whether that one is done. A start killed half way
// leaves the note; the next start finishes the same repair from it, without judging the files
// anew (a set half taken back would look like other faults), and tells it whole. The note goes
// once every step is done.

const QString kNoteName = QStringLiteral(".telvor-rebuild");

QString notePath() { return basDB::WorkFolder() + kNoteName; }

using repairnote::PlannedFile;
using repairnote::Repair;

// The bytes of the note as this start last wrote or read it, and those of the note of a repair
// it finished that waits until the engineer has been told (ForgetToldRepair).
QByteArray& noteAsKnown()
{
    static QByteArray bytes;
    return bytes;
}
QByteArray& untoldNote()
{
    static QByteArray bytes;
    return bytes;
}
// This start's hold of the notice (appfolder::kNoticeLockName), from its look at the note until
// it has told the repair.
std::unique_ptr<appfolder::FolderLock>& noticeHold()
{
    static std::unique_ptr<appfolder::FolderLock> hold;
    return hold;
}

// A save writes through a symbolic link to the file it leads to: a link under the note's name
// goes first, so that the note never lands on a file elsewhere. `why` says why it was not written.
bool writeNote(const Repair& r, QString* why = nullptr)
{
    if (QFileInfo(notePath()).isSymLink())
        QFile::remove(notePath());
    const QByteArray bytes = repairnote::Bytes(r);
    if (savefile::save(notePath(), bytes, why) != savefile::Failure::None) {
        if (why && boundedfile::entryAt(notePath()) == boundedfile::Entry::Folder)
            *why = QStringLiteral("修復の記録「%1」の場所にフォルダーがあるため、修復を始められません。"
                                  "このフォルダーを別の場所へ移してください。")
                       .arg(QDir::toNativeSeparators(notePath()));
        return false;
    }
    noteAsKnown() = bytes;
    return true;
}

// The repair a killed start left; false when there is none (or none that this program wrote:
// a name of another database or a kept name of another form is not taken).
bool readNote(Repair* r)
{
    // A repair another running program made and has not told yet is its to tell: it holds the
    // notice until then. One whose program was killed before is this start's to tell.
    noticeHold() = std::make_unique<appfolder::FolderLock>(appfolder::kNoticeLockName, QString(),
                                                           appfolder::FolderLock::Wait::No);
    if (noticeHold()->takenByAnother())
        return false;
    // The start writes its note as a file of its own: a link under its name is none of its notes.
    QByteArray bytes;
    if (QFileInfo(notePath()).isSymLink() || boundedfile::read(notePath(), 1024 * 1024, &bytes) != boundedfile::Read::Ok)
        return false;
    std::optional<Repair> note = repairnote::Parse(bytes);
    if (!note)
        return false;
    *r = std::move(*note);
    noteAsKnown() = bytes;
    return true;
}

// Whether the file holds the very bytes of its default copy (nothing of the engineer's in it).
bool sameAsDefault(const QString& path, const QString& fileName)
{
    QByteArray mine;
    QByteArray theirs;
    return boundedfile::read(path, savefile::kMaxCopyBytes, &mine) == boundedfile::Read::Ok
           && boundedfile::read(basDB::DefaultFolder() + fileName, savefile::kMaxCopyBytes, &theirs) == boundedfile::Read::Ok
           && mine == theirs;
}

bool journalsHoldBytes(const QString& path)
{
    for (const QString& suffix : basDB::JournalSuffixes())
        if (QFileInfo(path + suffix).size() > 0)
            return true;
    return false;
}

QString moveAway() { return QStringLiteral("この名前のものを別の場所へ移してから、もう一度起動してください。"); }

// How long the start waits for another program's write to a database it moves aside.
constexpr int kWriteHoldWaitMs = 5000;

// What a name of the set is that the start refuses before it changes anything: a FIFO, a
// device, a folder, a link that leads nowhere, a database another program is writing. Empty
// when the start may go on; the state of the file goes to `state`.
QString refusal(const QString& path, const QString& fileName, basDB::DatabaseState* state, QString* reason)
{
    const QString again = QStringLiteral("もう一度起動してください。");
    const QFileInfo info(path);
    const boundedfile::Entry entry = boundedfile::entryAt(path);
    switch (entry) {
    case boundedfile::Entry::Folder:
        return boundedfile::folderMessage(path) + moveAway();
    case boundedfile::Entry::Other:
        return boundedfile::notAFileMessage(path) + moveAway();
    case boundedfile::Entry::Missing:
        // A link that leads nowhere may lead to the engineer's file on a drive that is not there
        // now: it is neither followed nor replaced.
        if (info.isSymLink())
            return QStringLiteral("ファイル「%1」はシンボリックリンクですが、その指す先「%2」にファイルがありません。"
                                  "リンクの先のドライブやフォルダーを使えるようにするか、リンクを取り除いてから、")
                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.symLinkTarget()))
                   + again;
        break;
    case boundedfile::Entry::File: break;
    }
    // The names SQLite opens beside it, as the name itself, whatever the file is: the file is
    // not judged by them (a folder there would make a sound file look unreadable).
    if (const QString side = basDB::SideFileRefusal(path); !side.isEmpty())
        return side + moveAway();
    if (entry == boundedfile::Entry::Missing) {
        *state = basDB::DatabaseState::Missing;
        return {};
    }
    *state = basDB::CheckDatabase(path, fileName, reason);
    if (*state == basDB::DatabaseState::Busy)
        return *reason + QStringLiteral("そのプログラムを終了してから、") + again;
    return {};
}

// What the start does with the set it finds, before it changes anything.
Repair judge(const std::vector<basDB::DatabaseState>& states, const std::vector<QString>& reasons)
{
    using basDB::DatabaseState;
    const QStringList files = basDB::MasterDBFiles();
    Repair r;
    const bool wholeSet = states[0] == DatabaseState::Missing; // dbTMST
    bool anyThere = false;
    for (size_t i = 0; i < states.size(); ++i) {
        const QString& f = files[static_cast<int>(i)];
        const QString path = basDB::MasterDBPath(f);
        PlannedFile p;
        p.name = f;
        switch (states[i]) {
        case DatabaseState::Missing:
            // Whatever lies beside it is not the file: its journals alone are kept (when they
            // hold bytes), never played into the default copy or taken for the file.
            p.reason = missingReason(path);
            p.journalsOnly = true;
            if (journalsHoldBytes(path))
                p.keptAs = QFileInfo(basDB::FreeKeptName(path, KeptKind::Damaged)).fileName();
            break;
        case DatabaseState::Damaged:
            anyThere = true;
            if (basDB::HoldsBytes(path))
                p.keptAs = QFileInfo(basDB::FreeKeptName(path, KeptKind::Damaged)).fileName();
            p.reason = reasons[i];
            break;
        case DatabaseState::Usable:
        case DatabaseState::Unsettled:
        case DatabaseState::Busy:
        case DatabaseState::NotAFile:
            anyThere = true;
            // The missing dbTMST decides for the set: a sound file goes back to its default
            // too, kept first unless it is its default already. A file another program is
            // writing never gets here.
            if (!wholeSet || states[i] != DatabaseState::Usable)
                continue;
            if (sameAsDefault(path, f) && !journalsHoldBytes(path))
                continue;
            p.reason = replacedReason();
            if (basDB::HoldsBytes(path))
                p.keptAs = QFileInfo(basDB::FreeKeptName(path, KeptKind::Replaced)).fileName();
            break;
        }
        r.files.push_back(p);
    }
    // A first start (no working database there, nothing beside them to keep) fills the folder
    // without a word.
    bool keeps = false;
    for (const PlannedFile& p : r.files)
        keeps = keeps || !p.keptAs.isEmpty();
    r.first = wholeSet && !anyThere && !keeps;
    return r;
}

// One step of a repair, done again from its start after a kill: the file (or its journals)
// moved to the kept name unless that happened, the default copied unless it landed.
bool carryOut(const PlannedFile& p, QString* error)
{
    const QString path = basDB::MasterDBPath(p.name);
    const QString kept = p.keptAs.isEmpty() ? QString() : basDB::WorkFolder() + p.keptAs;
    const bool there = boundedfile::entryAt(path) == boundedfile::Entry::File;
    bool landed = false;
    if (p.journalsOnly)
        landed = there; // the file was missing: what is there now is the default copy
    else if (!kept.isEmpty())
        landed = there && QFileInfo::exists(kept); // moved, and the copy took the name
    else
        landed = there && basDB::CheckDatabase(path, p.name) == basDB::DatabaseState::Usable;
    if (landed)
        return true;
    if (!kept.isEmpty() && !basDB::MoveAsideAs(path, kept, error))
        return false;
    return basDB::CopyDefaultDatabase(p.name, error);
}

// What one start's look at the master databases gives its caller.
struct StartLook {
    QStringList& failed;
    std::vector<RebuiltDatabase>* rebuilt;
    QStringList* refused;
    std::vector<UnprovidedFile>* unprovided;
    Repair finished; // the repair this start finished, its note left until it is told
};

void notProvided(StartLook& s, const QString& fileName, const QString& cause)
{
    s.failed.append(relativeName(fileName));
    if (s.unprovided)
        s.unprovided->push_back({basDB::MasterDBPath(fileName), cause});
}

// What the engineer is told of the steps of `repair` from `from` on that are done.
void tellDone(StartLook& s, const Repair& repair, size_t from, bool sweep)
{
    for (size_t i = from; i < repair.files.size(); ++i) {
        const PlannedFile& p = repair.files[i];
        if (!p.done)
            continue;
        // The older kept copies of the databases this start kept one of go: the newest few of
        // each kind stay.
        QStringList removed;
        if (sweep && !p.keptAs.isEmpty())
            basDB::SweepKeptCopies(basDB::WorkFolder(), p.name, basDB::kKeptCopies, &removed);
        if (!s.rebuilt || repair.first)
            continue;
        RebuiltDatabase told;
        told.path = basDB::MasterDBPath(p.name);
        told.reason = p.reason;
        if (!p.keptAs.isEmpty()) {
            const QString kept = basDB::WorkFolder() + p.keptAs;
            if (!p.journalsOnly && QFileInfo::exists(kept))
                told.keptAs = kept;
            for (const QString& suffix : basDB::JournalSuffixes())
                if (QFileInfo::exists(kept + suffix))
                    told.keptJournals << kept + suffix;
        }
        told.removed = removed;
        s.rebuilt->push_back(told);
    }
}

// One look at the set and its repair; true when it finished a repair a killed start left, so
// that the set is looked at once more (`again`: that second look, which does not take the note
// of the repair just finished for one to do).
bool repairPass(StartLook& s, bool again)
{
    const QStringList files = basDB::MasterDBFiles();

    QStringList refusals;
    std::vector<basDB::DatabaseState> states;
    std::vector<QString> reasons;
    for (const QString& f : files) {
        basDB::DatabaseState state = basDB::DatabaseState::Usable;
        QString reason;
        const QString why = refusal(basDB::MasterDBPath(f), f, &state, &reason);
        if (!why.isEmpty()) {
            s.failed.append(relativeName(f));
            refusals << why;
        }
        states.push_back(state);
        reasons.push_back(reason);
    }
    if (!refusals.isEmpty()) {
        if (s.refused)
            *s.refused += refusals;
        return false;
    }

    // A repair a killed start left is finished as it was begun.
    Repair repair;
    const bool resumed = !again && readNote(&repair);
    if (!resumed)
        repair = judge(states, reasons);
    if (repair.files.empty())
        return false;
    // A second repair after one this start finished but has not told yet: its note holds both,
    // so that a start killed before the notice tells both.
    size_t firstNew = 0;
    if (again && !s.finished.files.empty() && !s.finished.first) {
        firstNew = s.finished.files.size();
        repair.files.insert(repair.files.begin(), s.finished.files.begin(), s.finished.files.end());
        repair.first = false;
    }

    // What the repair needs is looked at before it changes anything: the names beside each
    // default copy it copies from, and the writers' hold of each working database it moves
    // aside, kept until the file is moved (another program writing it is waited for a few
    // seconds, then named).
    std::vector<std::unique_ptr<basDB::WriteHold>> holds;
    for (const PlannedFile& p : repair.files) {
        if (p.done)
            continue;
        if (const QString side = basDB::SideFileRefusal(basDB::DefaultFolder() + p.name); !side.isEmpty()) {
            s.failed.append(relativeName(p.name));
            refusals << side + moveAway();
            continue;
        }
        if (p.keptAs.isEmpty() || p.journalsOnly)
            continue;
        holds.push_back(std::make_unique<basDB::WriteHold>(basDB::MasterDBPath(p.name), kWriteHoldWaitMs));
        if (holds.back()->busy()) {
            s.failed.append(relativeName(p.name));
            refusals << holds.back()->reason() + QStringLiteral("そのプログラムを終了してから、もう一度起動してください。");
        }
    }
    if (!refusals.isEmpty()) {
        if (s.refused)
            *s.refused += refusals;
        return false;
    }

    // The default copies first: a start that cannot make one changes no working file.
    bool defaults = true;
    for (const PlannedFile& p : repair.files) {
        QString error;
        if (!p.done && !basDB::BuildDefaultDatabase(p.name, &error)) {
            notProvided(s, p.name, error);
            defaults = false;
        }
    }
    if (!defaults)
        return false;
    if (!resumed) {
        QString why;
        if (!writeNote(repair, &why)) {
            for (const PlannedFile& p : repair.files)
                if (!p.done)
                    notProvided(s, p.name, why);
            return false;
        }
    }
    for (size_t i = 0; i < repair.files.size(); ++i) {
        PlannedFile& p = repair.files[i];
        if (p.done)
            continue;
        QString error;
        if (!carryOut(p, &error)) {
            // Left for the next start, which finishes it from the note. What this one did is
            // told now, with what it could not do: the files after it are still as they were.
            const QString kept = p.keptAs.isEmpty() ? QString() : basDB::WorkFolder() + p.keptAs;
            if (!p.journalsOnly && !kept.isEmpty() && QFileInfo::exists(kept))
                error += QStringLiteral("\n元のファイルは「%1」として残しました。").arg(QDir::toNativeSeparators(kept));
            notProvided(s, p.name, error);
            for (size_t k = i + 1; k < repair.files.size(); ++k)
                if (!repair.files[k].done)
                    notProvided(s, repair.files[k].name,
                                QStringLiteral("前のファイルを用意できなかったため、この起動ではまだ既定のデータに戻していません。"));
            tellDone(s, repair, firstNew, false);
            return false;
        }
        p.done = true;
        writeNote(repair);
    }

    tellDone(s, repair, firstNew, true);
    // A first start's filling is told to no one: its note goes now. That of a repair stays
    // until the engineer has been told (ForgetToldRepair), so that a start killed before its
    // notice leaves it to the next start, which tells it.
    if (repair.first) {
        savefile::testing::runBeforeReplace(notePath());
        QFile::remove(notePath());
    } else {
        s.finished = repair;
        untoldNote() = noteAsKnown();
    }
    return resumed;
}

// The four working databases: a missing one is copied from its default, a damaged one moved
// aside (when it holds bytes) and copied from its default; when dbTMST is missing the others go
// back to their defaults too, each kept first. What is refused (a FIFO, a device, a folder, a
// link leading nowhere, a file another program writes, and the same under a journal's name)
// changes nothing and goes to `refused`; files not provided go to `failed`. A repair a killed
// start left is finished first, and the set then looked at again for what happened to it since.
void provisionDatabases(QStringList& failed, std::vector<RebuiltDatabase>* rebuilt, QStringList* refused,
                        std::vector<UnprovidedFile>* unprovided)
{
    QDir().mkpath(basDB::WorkFolder());
    untoldNote().clear();
    noticeHold().reset();
    StartLook look{failed, rebuilt, refused, unprovided, {}};
    if (repairPass(look, false))
        repairPass(look, true);
}

} // namespace

QByteArray repairnote::Bytes(const Repair& r)
{
    QJsonArray files;
    for (const PlannedFile& p : r.files) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), p.name);
        o.insert(QStringLiteral("reason"), p.reason);
        o.insert(QStringLiteral("keptAs"), p.keptAs);
        o.insert(QStringLiteral("journalsOnly"), p.journalsOnly);
        o.insert(QStringLiteral("done"), p.done);
        files.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("first"), r.first);
    root.insert(QStringLiteral("files"), files);
    return QJsonDocument(root).toJson();
}

std::optional<Repair> repairnote::Parse(const QByteArray& bytes)
{
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    const QStringList databases = basDB::MasterDBFiles();
    Repair r;
    r.first = root.value(QStringLiteral("first")).toBool();
    for (const QJsonValue& v : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject o = v.toObject();
        PlannedFile p;
        p.name = o.value(QStringLiteral("name")).toString();
        p.reason = o.value(QStringLiteral("reason")).toString();
        p.keptAs = o.value(QStringLiteral("keptAs")).toString();
        p.journalsOnly = o.value(QStringLiteral("journalsOnly")).toBool();
        p.done = o.value(QStringLiteral("done")).toBool();
        // Only a name of the form basDB::FreeKeptName gives: a NUL, a '/' or other characters
        // would move the file to a name the notice cannot tell.
        const bool keptNameOk = p.keptAs.isEmpty() || basDB::IsKeptNameOf(p.keptAs, p.name);
        if (!databases.contains(p.name) || !keptNameOk)
            return std::nullopt;
        r.files.push_back(p);
    }
    if (r.files.empty())
        return std::nullopt;
    return r;
}

QStringList ProvisionMasterFiles(int majorVersion, std::vector<RebuiltDatabase>* rebuilt, QStringList* refused,
                                 std::vector<UnprovidedFile>* unprovided)
{
    QStringList failed;
    if (majorVersion != 16)
        return failed;
    const QString folder = appfolder::appPath();

    provisionDatabases(failed, rebuilt, refused, unprovided);

    // The productivity and unit-price files of the cost engine.
    for (const char* file : {"Bugakari.b160", "Tanka.t160"}) {
        const QString name = QLatin1String(file);
        const QString target = folder + QStringLiteral("AncEsty/") + name;
        if (!QFileInfo(target).isFile() && !copyFile(folder + QStringLiteral("AncEsty/Default/") + name, target))
            failed.append(QStringLiteral("AncEsty/") + name);
    }

    // The data files of the reaction-body engine, in the order of their names.
    const QDir defaults(folder + QStringLiteral("HanData/Default"));
    for (const QString& name : defaults.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString target = folder + QStringLiteral("HanData/") + name;
        if (!QFileInfo(target).isFile() && !copyFile(defaults.filePath(name), target))
            failed.append(QStringLiteral("HanData/") + name);
    }
    return failed;
}

void ForgetToldRepair()
{
    if (untoldNote().isEmpty()) {
        noticeHold().reset();
        return;
    }
    const appfolder::FillLock filling(appfolder::appPath());
    QByteArray bytes;
    if (!QFileInfo(notePath()).isSymLink() && boundedfile::read(notePath(), 1024 * 1024, &bytes) == boundedfile::Read::Ok
        && bytes == untoldNote()) {
        savefile::testing::runBeforeReplace(notePath());
        QFile::remove(notePath());
    }
    untoldNote().clear();
    noticeHold().reset();
}

QString UnprovidedFilesText(const std::vector<UnprovidedFile>& unprovided)
{
    QString text = QStringLiteral("次のマスターデータベースを用意できませんでした。");
    for (const UnprovidedFile& u : unprovided) {
        text += QStringLiteral("\n\n") + QDir::toNativeSeparators(u.path);
        if (!u.cause.isEmpty())
            text += QLatin1Char('\n') + u.cause;
        const QString name = QFileInfo(u.path).fileName();
        QString uses;
        if (name == basDB::kTmstFile)
            uses = QStringLiteral("鋼材の種類・工法・規格（設計とテンドンの一覧）");
        else if (name == basDB::kTendonFile)
            uses = QStringLiteral("テンドン（設計、テンドン規格・削孔径の画面）");
        else if (name == basDB::kNameFile)
            uses = QStringLiteral("プレートと頭部の名前（数量の画面のプレートの種類）");
        else if (name == basDB::kKensakuFile)
            uses = QStringLiteral("自動設計の検索の工法（検索条件一覧表）");
        if (!uses.isEmpty())
            text += QStringLiteral("\nこのファイルの内容：") + uses;
    }
    text += QStringLiteral("\n\nこのファイルを使う画面や計算は、用意できるまで正しく動きません。ディスクの空き、"
                           "フォルダーに書き込めることを確かめ、原因を取り除いてから、もう一度起動してください。"
                           "用意できるまで、起動するたびにお知らせします。");
    return text;
}

QString RebuiltDatabasesText(const std::vector<RebuiltDatabase>& rebuilt)
{
    const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
    QString text = QStringLiteral("次のマスターデータベースを既定のデータから作り直しました。");
    QString example;
    QString exampleKept;
    QStringList removed;
    for (const RebuiltDatabase& r : rebuilt) {
        text += QStringLiteral("\n\n") + native(r.path);
        if (!r.reason.isEmpty())
            text += QLatin1Char('\n') + r.reason;
        if (!r.keptAs.isEmpty()) {
            text += QStringLiteral("\n元のファイルは「%1」として残しました。").arg(native(r.keptAs));
            for (const QString& j : r.keptJournals)
                text += QStringLiteral("\nそのジャーナルも「%1」として残しました（元に戻すときに、残したファイルと組で使います）。")
                            .arg(native(j));
            if (example.isEmpty()) {
                example = r.path;
                exampleKept = r.keptAs;
            }
        } else {
            // A journal beside a missing file holds only the pages a change was about to
            // overwrite: it brings back nothing without its database.
            for (const QString& j : r.keptJournals)
                text += QStringLiteral("\nそばにジャーナルだけがあったため、それを「%1」として残しました。ジャーナルは変更前の"
                                       "ページの一部だけを持つもので、これだけではデータを取り戻せません。調べる必要がなければ"
                                       "削除してかまいません。")
                            .arg(native(j));
        }
        removed += r.removed;
    }
    if (!example.isEmpty())
        text += QStringLiteral("\n\n残したファイルを元に戻すには、このプログラムを閉じてから、作り直したファイル（例：「%1」）を"
                               "別のフォルダーへ移し、残したファイル（例：「%2」）の名前を作り直したファイルの名前に変えてください。"
                               "「-journal」で終わる同じ名前のファイルがあれば、その名前も作り直したファイルの名前に「-journal」を"
                               "付けたものに変えてください。")
                    .arg(native(QFileInfo(example).fileName()), native(QFileInfo(exampleKept).fileName()));
    if (!example.isEmpty() || !removed.isEmpty())
        text += QStringLiteral("\n\n残したファイルは、データベースごとに、壊れていたもの（.damaged-）と置き換えたもの（.replaced-）を"
                               "それぞれ新しいものから %1 つまで残します。")
                    .arg(basDB::kKeptCopies);
    if (!removed.isEmpty())
        text += QStringLiteral("この起動で、それより古い次のファイルを削除しました。\n") + native(removed.join(QLatin1Char('\n')));
    return text;
}

} // namespace shell
