#include "masterfolder/repair.h"

#include "masterdb/basdb.h"
#include "masterfolder/asidesweep.h"
#include "masterfolder/defaultcopy.h"
#include "masterfolder/foldernames.h"
#include "masterfolder/keptcopies.h"
#include "masterfolder/record.h"
#include "masterfolder/repairnote.h"
#include "masterfolder/takeover.h"
#include "platform/boundedfile.h"
#include "platform/savefile.h"
#include "platform/scratch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace masterfolder {

using basDB::KeptKind;

namespace {

QString relativeName(const QString& fileName) { return QStringLiteral("TelvorData/AncDB00/") + fileName; }

// The notice heads each database's lines with its path: the reasons do not name it again.
QString missingReason(const QString&)
{
    return QStringLiteral("ファイルがありませんでした。");
}

QString replacedReason() { return QStringLiteral("%1 がなかったため、このファイルも既定のデータに戻しました。").arg(basDB::kTmstFile); }

QString damagedReason(const QString&)
{
    return QStringLiteral("ファイルは壊れていたため、使えませんでした。");
}

// Whether the file holds the very bytes of its default copy as SQLite reads it (nothing of the
// engineer's in it).
bool sameAsDefault(const QString& path, const QString& fileName) { return masterfolder::IsDefaultAsRead(path, fileName); }

bool journalsHoldBytes(const QString& path)
{
    for (const QString& suffix : basDB::JournalSuffixes())
        if (QFileInfo(path + suffix).size() > 0)
            return true;
    return false;
}

// ---- the note of a repair -------------------------------------------------------------------
//
// Before a start changes the first working database it writes what it will do into a note in
// the folder (whole or not at all, as every save): for each database the reason's code, the
// kept name it moves the file (or its journals) to, the name, size and SHA-256 of every file it
// will move or replace, and whether that one is done (with the kept copies' records once made).
// A start killed half way leaves the note; the next start finishes the same repair from it,
// without judging the files anew (a set half taken back would look like other faults), and
// tells it whole. It goes by the note only when every file the note names is in a state the
// note's own steps lead to: as found, moved to its kept name, or its default landed. The note
// goes once every step is done.

const QString kNoteName = QLatin1String(names::kRecord);

QString notePath() { return basDB::WorkFolder() + kNoteName; }

using repairnote::PlannedFile;
using NoteRecord = repairnote::Record;
using repairnote::Repair;
using repairnote::Why;



// Whether anything (a link too, a link leading nowhere) stands under the name.
bool nameTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// What stands under the note's name, the name itself looked at (a link is not followed).
enum class NoteEntry { None, File, Link, Other };

NoteEntry noteEntry()
{
    struct stat st {};
    if (::lstat(QFile::encodeName(notePath()).constData(), &st) != 0)
        return NoteEntry::None;
    if (S_ISLNK(st.st_mode))
        return NoteEntry::Link;
    return S_ISREG(st.st_mode) ? NoteEntry::File : NoteEntry::Other;
}

// The record of the file `name` of the databases' folder as it is now; none when it cannot be
// read whole (missing, no regular file, a link leading nowhere, too large).
std::optional<NoteRecord> noteRecordOf(const QString& name)
{
    NoteRecord r;
    r.name = name;
    if (boundedfile::digest(basDB::WorkFolder() + name, record::kMaxRecordedSize, &r.sha256, &r.size) != boundedfile::Read::Ok)
        return std::nullopt;
    return r;
}

// Whether the two names are one regular file.
bool oneRegularFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 && ::lstat(QFile::encodeName(b).constData(), &sb) == 0
        && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// What stands under the name `name` of the databases' folder, held against `record`.
enum class Seen { Absent, Same, Other };

Seen seenAgainst(const QString& name, const NoteRecord* record)
{
    const QString path = basDB::WorkFolder() + name;
    if (!nameTaken(path))
        return Seen::Absent;
    if (!record || QFileInfo(path).size() != record->size)
        return Seen::Other;
    const std::optional<NoteRecord> now = noteRecordOf(name);
    return now && now->size == record->size && now->sha256 == record->sha256 ? Seen::Same : Seen::Other;
}

// A kept copy of the name ending in `ending` as recorded once made, else as its file was found.
const NoteRecord* keptRecordOf(const PlannedFile& p, const QString& ending)
{
    if (const NoteRecord* k = repairnote::RecordNamed(p.kept, p.keptAs + ending))
        return k;
    return repairnote::RecordNamed(p.found, p.name + ending);
}

bool isDefaultUnder(const PlannedFile& p, const QString& working)
{
    return sameAsDefault(basDB::WorkFolder() + working, p.name);
}

// A name of `p` the note found nothing under (the database itself when `ending` is empty, else a
// journal): nothing the note made either, and the working name empty, or the database's default
// landed there.
bool unfoundNameShowsItsState(const PlannedFile& p, const QString& ending)
{
    const QString working = p.name + ending;
    if (!p.keptAs.isEmpty() && seenAgainst(p.keptAs + ending, nullptr) != Seen::Absent)
        return false;
    if (p.done) // its default landed: nothing of the engineer's was put there since
        return !ending.isEmpty() || isDefaultUnder(p, working);
    if (seenAgainst(working, nullptr) == Seen::Absent)
        return true;
    return ending.isEmpty() && isDefaultUnder(p, working);
}

// A name of `p` the note found as `found`, once its default is in place: moved to its kept name
// when the note keeps it, and the database's default landed.
bool doneNameShowsItsState(const PlannedFile& p, const QString& ending)
{
    if (!p.keptAs.isEmpty() && seenAgainst(p.keptAs + ending, keptRecordOf(p, ending)) != Seen::Same)
        return false;
    return !ending.isEmpty() || isDefaultUnder(p, p.name + ending);
}

// A name of `p` the note found as `found`, its step not known done: still as found, or moved to
// its kept name (a rename keeps its bytes) with the default landed or not; with nothing to keep,
// an empty journal removed or the default landed over a file that held nothing.
bool pendingNameShowsItsState(const PlannedFile& p, const QString& ending, const NoteRecord* found)
{
    const bool keeps = !p.keptAs.isEmpty();
    const QString working = p.name + ending;
    const Seen w = seenAgainst(working, found);
    const Seen k = keeps ? seenAgainst(p.keptAs + ending, keptRecordOf(p, ending)) : Seen::Absent;
    if (w == Seen::Same && k == Seen::Absent)
        return true; // not moved yet
    // The database under its kept name as a second name too, its ready default not yet renamed
    // over the working name (a reset or a restore killed in between).
    if (keeps && ending.isEmpty() && w == Seen::Same && k == Seen::Same
        && oneRegularFile(basDB::WorkFolder() + working, basDB::WorkFolder() + p.keptAs))
        return true;
    if (keeps && k == Seen::Same)
        return w == Seen::Absent || (ending.isEmpty() && isDefaultUnder(p, working));
    if (!keeps && w == Seen::Absent && !ending.isEmpty())
        return true; // an empty journal that the copy of the default removed
    return !keeps && ending.isEmpty() && isDefaultUnder(p, working); // the default over a file that held nothing
}

// Whether each name of the database `p` is in a state the note's steps lead to (nothing else
// changes a file of the folder between a start killed and the next one): each file found is
// still as found, or moved to its kept name (a rename keeps its bytes) and the default landed
// in its place; nothing stands under a name the note did not find or make.
bool showsItsOwnState(const PlannedFile& p)
{
    for (const QString& e : repairnote::DatabaseEndings()) {
        const NoteRecord* found = repairnote::RecordNamed(p.found, p.name + e);
        const bool holds = !found ? unfoundNameShowsItsState(p, e)
            : p.done              ? doneNameShowsItsState(p, e)
                                  : pendingNameShowsItsState(p, e, found);
        if (!holds)
            return false;
    }
    return true;
}

// What a start found under the note's name, before it judges the set.
struct NoteFound {
    std::optional<Repair> repair; // a note the program wrote, which the files show
    NoteEntry entry = NoteEntry::None;
    QStringList untold; // the notices of notes an earlier start set aside and did not tell
    bool othersNotice = false; // another running program has still to tell its repair
    bool told = false; // a finished change's record whose files changed since, told, not set aside
};

QString whyText(const PlannedFile& p, repairnote::Action action);

// What a start tells of a finished change that was never told and whose files changed since:
// each database, what the change did and where its kept copy is, and what is not so any more.
QString untoldChangedText(const Repair& note)
{
    QString text = note.action == repairnote::Action::Repair
        ? QStringLiteral("前回の起動は、次のマスターデータベースを既定のデータから作り直しましたが、お知らせする前に終わっていました。"
                         "その後、ファイルが変わっています。")
        : QStringLiteral("前回、次のマスターデータベースを既定のデータに戻しましたが、お知らせする前にプログラムが終わっていました。"
                         "その後、ファイルが変わっています。");
    for (const PlannedFile& p : note.files) {
        const QString path = basDB::MasterDBPath(p.name);
        text += QStringLiteral("\n\n") + QDir::toNativeSeparators(path) + QLatin1Char('\n') + whyText(p, note.action);
        if (!p.keptAs.isEmpty() && !p.journalsOnly()) {
            const QString kept = basDB::WorkFolder() + p.keptAs;
            if (seenAgainst(p.keptAs, keptRecordOf(p, QString())) == Seen::Same)
                text += QStringLiteral("\n元のファイルは「%1」にあります。").arg(QDir::toNativeSeparators(kept));
            else if (nameTaken(kept))
                text += QStringLiteral("\n元のファイルは「%1」として残しましたが、その後、変わっています。").arg(QDir::toNativeSeparators(kept));
            else
                text += QStringLiteral("\n元のファイルは「%1」として残しましたが、その後、その名前のファイルはなくなっています"
                                       "（元の名前に戻したのかもしれません）。")
                            .arg(QDir::toNativeSeparators(kept));
        }
        if (!nameTaken(path))
            text += QStringLiteral("\nいまは、このファイルがありません。");
        else if (!sameAsDefault(path, p.name))
            text += QStringLiteral("\nいまは、このファイルは既定のデータではありません（その後、変わっています）。");
    }
    return text;
}

// A note set aside is told until the engineer has seen it: a mark
// (".telvor-untold-<the name it was set aside as>", empty) is made before the rename and removed
// once the notice is shown (ForgetToldRepair), so that a start killed in between leaves the
// next start to tell it.
const QString kUntoldMarkPrefix = QLatin1String(names::kUntoldPrefix);

QString untoldMarkOf(const QString& aside) { return basDB::WorkFolder() + kUntoldMarkPrefix + QFileInfo(aside).fileName(); }

QString setAsideText(const QString& aside)
{
    return QStringLiteral("「%1」は、このプログラムが書いた修復の記録ではないか、いまのファイルと合わないため、"
                          "それには従わずにマスターデータベースを調べ直しました。")
               .arg(QDir::toNativeSeparators(notePath()))
           + QStringLiteral("その記録は「%1」として残しました。").arg(QDir::toNativeSeparators(aside));
}

// The notices of the notes set aside by a start that was killed before it told them; a mark whose
// note is not there (a start killed before its rename) goes.
QStringList untoldAsides(RepairTelling& telling)
{
    QStringList out;
    const QString folder = basDB::WorkFolder();
    for (const QString& mark : QDir(folder).entryList({kUntoldMarkPrefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString aside = folder + mark.mid(kUntoldMarkPrefix.size());
        struct stat st {};
        if (!aside.startsWith(notePath() + QLatin1String(masterfolder::kRefusedInfix))
            || ::lstat(QFile::encodeName(aside).constData(), &st) != 0) {
            QFile::remove(folder + mark);
            continue;
        }
        out << setAsideText(aside);
        telling.asideMarks << folder + mark;
    }
    return out;
}

NoteFound lookAtNote(RepairTelling& telling)
{
    NoteFound out;
    // A repair another running program made and has not told yet is its to tell: it holds the
    // notice until then, and its note is neither followed nor set aside. One whose program was
    // killed before is this start's to tell.
    if (!HoldNotice(telling)) {
        out.othersNotice = true;
        return out;
    }
    out.untold = untoldAsides(telling);
    out.entry = noteEntry();
    if (out.entry != NoteEntry::File)
        return out;
    QByteArray bytes;
    if (record::ReadFile(notePath(), &bytes) != record::Read::Ok)
        return out;
    const record::Record parsed = record::Parse(bytes);
    const Repair* note = std::get_if<Repair>(&parsed);
    if (!note)
        return out;
    bool allDone = true;
    bool shows = true;
    for (const PlannedFile& p : note->files) {
        allDone = allDone && p.done;
        shows = shows && showsItsOwnState(p);
    }
    if (!shows) {
        // A change the program finished and could not tell (killed before its notice), whose
        // files changed since: told for every file, with what changed, and then gone; the set
        // is judged anew.
        if (allDone && !note->first) {
            out.untold << untoldChangedText(*note);
            out.told = true;
            telling.note = bytes;
        }
        return out;
    }
    out.repair = *note;
    telling.lastNote = bytes;
    return out;
}

// The advice of a note's place that a start cannot use.
QString moveAwayAdvice()
{
    return QStringLiteral("この名前はマスターデータベースの修復の記録に使います。この名前のものを別の場所へ移してください。");
}

// A note the start does not go by (one of another hand, or one the files do not show): a file
// or a link under the note's name is renamed aside ("<note>.refused-<UTC date and time>", a
// number added when taken), kept whole and never followed, so that the start's own note can be
// written; a folder, a FIFO or a device stays. The notice names it; `staysInPlace` is set when
// it still stands under the note's name.
QString setAsideForeignNote(NoteEntry entry, bool* staysInPlace, RepairTelling& telling)
{
    const QString path = notePath();
    const QString native = QDir::toNativeSeparators(path);
    *staysInPlace = true;
    if (entry == NoteEntry::Other) {
        const QString what = boundedfile::entryAt(path) == boundedfile::Entry::Folder ? boundedfile::folderMessage(path)
                                                                                       : boundedfile::notAFileMessage(path);
        return what + moveAwayAdvice();
    }
    const QString notFollowed = QStringLiteral("「%1」は、このプログラムが書いた修復の記録ではないか、いまのファイルと合わないため、"
                                               "それには従わずにマスターデータベースを調べ直しました。")
                                    .arg(native);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const int first = masterfolder::NextAsideNumber(path, stamp);
    for (int n = first; n < first + 100; ++n) {
        const QString aside = path + QLatin1String(masterfolder::kRefusedInfix) + stamp + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        // Its mark first, made new: a start killed after the rename tells it at the next start.
        QFile mark(untoldMarkOf(aside));
        if (!mark.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        mark.close();
        const int code = basDB::RenameWithoutReplace(path, aside);
        if (code != 0)
            mark.remove();
        if (code == EEXIST)
            continue;
        if (code != 0)
            break;
        telling.asideMarks << mark.fileName();
        *staysInPlace = false;
        return setAsideText(aside);
    }
    return notFollowed + QStringLiteral("その記録の名前を変えられなかったため、そのまま残しています。") + moveAwayAdvice();
}

// The refusal of a repair whose note cannot be written where something else stands.
QString notePlaceRefusal()
{
    const QString path = notePath();
    QString what;
    switch (boundedfile::entryAt(path)) {
    case boundedfile::Entry::Folder: what = boundedfile::folderMessage(path); break;
    case boundedfile::Entry::Other: what = boundedfile::notAFileMessage(path); break;
    default:
        what = QStringLiteral("「%1」は、このプログラムが書いた修復の記録ではありません。").arg(QDir::toNativeSeparators(path));
        break;
    }
    return what + QStringLiteral("マスターデータベースを修復する前に、その記録をこの名前で書きます。この名前のものを別の場所へ"
                                 "移してから、もう一度起動してください。");
}

// Saves the note; false when anything but nothing or a regular file stands under its name (a
// save never goes through a link nor replaces a folder). `why` says why it was not written.
bool writeNote(const Repair& r, RepairTelling& telling, QString* why = nullptr)
{
    const NoteEntry at = noteEntry();
    if (at != NoteEntry::None && at != NoteEntry::File) {
        if (why)
            *why = notePlaceRefusal();
        return false;
    }
    return record::Write(notePath(), r, &telling.lastNote, why);
}

// The refusal of a repair that cannot record a file it would move or replace.
QString unrecordedRefusal(const QString& path)
{
    QString what;
    switch (boundedfile::entryAt(path)) {
    case boundedfile::Entry::Folder: what = boundedfile::folderMessage(path); break;
    case boundedfile::Entry::Other: what = boundedfile::notAFileMessage(path); break;
    default: what = QStringLiteral("ファイル「%1」を読み込めません。").arg(QDir::toNativeSeparators(path)); break;
    }
    return what + QStringLiteral("この名前のものを別の場所へ移してから、もう一度起動してください。");
}

// Records every file the repair will move or replace, as it is now; the path of one that
// cannot be read whole goes to `unreadable`.
bool recordFound(Repair& r, QString* unreadable)
{
    for (PlannedFile& p : r.files) {
        if (p.done)
            continue;
        p.found.clear();
        for (const QString& e : repairnote::DatabaseEndings()) {
            if (e.isEmpty() && p.journalsOnly())
                continue;
            const QString path = basDB::MasterDBPath(p.name) + e;
            if (!nameTaken(path))
                continue;
            const std::optional<NoteRecord> now = noteRecordOf(p.name + e);
            if (!now) {
                *unreadable = path;
                return false;
            }
            p.found.push_back(*now);
        }
    }
    return true;
}

// The engineer's action that put the defaults back, by the name it has on the screen.
QString actionName(repairnote::Action action)
{
    return action == repairnote::Action::Restore ? QStringLiteral("「テンドン規格・削孔径を初期設定に戻す」")
                                                 : QStringLiteral("「初期状態に戻す」");
}

// The text of the notice for a database of a repair by its reason's code: the program's own.
QString whyText(const PlannedFile& p, repairnote::Action action)
{
    const QString path = basDB::MasterDBPath(p.name);
    if (action != repairnote::Action::Repair)
        return (p.why == Why::Missing ? QStringLiteral("ファイルがなかったため、") : QString()) + actionName(action)
            + QStringLiteral("で既定のデータに戻しました。前回の") + actionName(action)
            + QStringLiteral("の記録から、この起動で終えるか、まだお知らせしていなかったことをお知らせしています。");
    switch (p.why) {
    case Why::Missing: return missingReason(path);
    case Why::Replaced: return replacedReason();
    case Why::Damaged:
    case Why::Reset: break;
    }
    return damagedReason(path);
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
    // A journal the user may not read and write: the reason says what to do.
    if (*state == basDB::DatabaseState::NotAFile)
        return *reason;
    return {};
}

// What the start does with the set it finds, before it changes anything; the reason of each
// database in the start's own words (with what it found wrong) goes to `told`.
Repair judge(const std::vector<basDB::DatabaseState>& states, const std::vector<QString>& reasons, QStringList* told,
             std::vector<std::optional<KeptKind>>* toKeep)
{
    using basDB::DatabaseState;
    const QStringList files = basDB::MasterDBFiles();
    Repair r;
    const bool wholeSet = states[0] == DatabaseState::Missing; // dbTMST
    bool anyThere = false;
    // A file that holds bytes is kept before anything is put in its place; its kept name is given
    // once nothing refuses the repair.
    std::optional<KeptKind> keep;
    const auto keptName = [&keep](const QString&, KeptKind kind) {
        keep = kind;
        return QString();
    };
    for (size_t i = 0; i < states.size(); ++i) {
        const QString& f = files[static_cast<int>(i)];
        const QString path = basDB::MasterDBPath(f);
        PlannedFile p;
        p.name = f;
        QString reason;
        keep.reset();
        switch (states[i]) {
        case DatabaseState::Missing:
            // Whatever lies beside it is not the file: its journals alone are kept (when they
            // hold bytes), never played into the default copy or taken for the file.
            p.why = Why::Missing;
            reason = missingReason(path);
            if (journalsHoldBytes(path))
                p.keptAs = keptName(path, KeptKind::Damaged);
            break;
        case DatabaseState::Damaged:
            anyThere = true;
            p.why = Why::Damaged;
            if (basDB::HoldsBytes(path))
                p.keptAs = keptName(path, KeptKind::Damaged);
            reason = reasons[i];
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
            p.why = Why::Replaced;
            reason = replacedReason();
            if (basDB::HoldsBytes(path))
                p.keptAs = keptName(path, KeptKind::Replaced);
            break;
        }
        r.files.push_back(p);
        told->append(reason);
        toKeep->push_back(keep);
    }
    // A first start (no working database there, nothing beside them to keep) fills the folder
    // without a word.
    bool keeps = false;
    for (const std::optional<KeptKind>& k : *toKeep)
        keeps = keeps || k.has_value();
    r.first = wholeSet && !anyThere && !keeps;
    return r;
}

// One step of a repair, done again from where a kill left it (the note showed the state as one
// of its own): the file (or its journals) moved to the kept name, the kept copies recorded, the
// default copied unless it landed.
bool putReadyIn(PlannedFile& p, ReadyDefault* ready, QString* error);


// A working file still under its working name loses its kept second name, its journals back
// beside it (a change that stops before its default is put in leaves the file as it was).
void takeBackSecondName(const QString& path, const QString& kept)
{
    if (!oneRegularFile(path, kept))
        return;
    for (const QString& suffix : basDB::JournalSuffixes())
        if (nameTaken(kept + suffix) && !nameTaken(path + suffix))
            basDB::RenameWithoutReplace(kept + suffix, path + suffix);
    savefile::testing::runBeforeReplace(kept);
    ::unlink(QFile::encodeName(kept).constData());
    savefile::syncFolder(basDB::WorkFolder());
}

// With `ready` (the reset and the restore, whose defaults were made ready beside the working
// files), the working file keeps its name until the ready default is renamed over it: it gets
// its kept name as a second name first (its journals moved along), and nothing needs room on the
// disk once the defaults are ready. Without (a start finishing a record), the file is moved
// aside and its default copied in.
bool carryOut(PlannedFile& p, QString* error, ReadyDefault* ready = nullptr)
{
    const QString path = basDB::MasterDBPath(p.name);
    // Landed: whatever was there was moved before. A link that leads to the default's bytes is
    // no default landed: it is moved aside as the record says.
    if (!QFileInfo(path).isSymLink() && sameAsDefault(path, p.name))
        return true;
    if (ready && ready->isReady()) {
        const QString kept = p.keptAs.isEmpty() ? QString() : basDB::WorkFolder() + p.keptAs;
        if ((kept.isEmpty() || basDB::KeepBySecondName(path, kept, error)) && putReadyIn(p, ready, error))
            return true;
        // Not put in: the working file is left as it was, its second name and journals taken back.
        if (!kept.isEmpty())
            takeBackSecondName(path, kept);
        return false;
    }
    if (!p.keptAs.isEmpty()) {
        const QString kept = basDB::WorkFolder() + p.keptAs;
        if (!basDB::MoveAsideAs(path, kept, error))
            return false;
        p.kept.clear();
        for (const QString& e : repairnote::DatabaseEndings()) {
            if (!repairnote::RecordNamed(p.found, p.name + e))
                continue;
            if (const std::optional<NoteRecord> made = noteRecordOf(p.keptAs + e))
                p.kept.push_back(*made);
        }
    }
    // Whatever the note says, nothing of the engineer's is put under: a file or a journal that
    // still holds bytes under the working name stops the step.
    if (masterfolder::HoldsEngineersBytes(path, basDB::DefaultFolder() + p.name)) {
        *error = QStringLiteral("ファイル「%1」またはそのジャーナルにデータがあるため、既定のデータで置き換えませんでした。")
                     .arg(QDir::toNativeSeparators(path))
            + moveAway();
        return false;
    }
    return masterfolder::CopyDefault(p.name, error);
}

// The ready default renamed over the working name of `p`, once the file there is kept under its
// kept name too (or holds nothing of the engineer's) and no journal beside it holds a byte;
// empty journals go first, so that none is played into the default.
bool putReadyIn(PlannedFile& p, ReadyDefault* ready, QString* error)
{
    const QString path = basDB::MasterDBPath(p.name);
    const QString kept = p.keptAs.isEmpty() ? QString() : basDB::WorkFolder() + p.keptAs;
    p.kept.clear();
    for (const QString& e : repairnote::DatabaseEndings()) {
        if (kept.isEmpty() || !repairnote::RecordNamed(p.found, p.name + e))
            continue;
        if (const std::optional<NoteRecord> made = noteRecordOf(p.keptAs + e))
            p.kept.push_back(*made);
    }
    const bool secondName = !kept.isEmpty() && oneRegularFile(path, kept);
    bool journalBytes = journalsHoldBytes(path);
    for (const QString& suffix : basDB::JournalSuffixes())
        journalBytes = journalBytes
            || (boundedfile::entryAt(path + suffix) != boundedfile::Entry::Missing
                && boundedfile::entryAt(path + suffix) != boundedfile::Entry::File);
    if (journalBytes || (!secondName && masterfolder::HoldsEngineersBytes(path, basDB::DefaultFolder() + p.name))) {
        *error = QStringLiteral("ファイル「%1」またはそのジャーナルにデータがあるため、既定のデータで置き換えませんでした。")
                     .arg(QDir::toNativeSeparators(path))
            + moveAway();
        return false;
    }
    for (const QString& suffix : basDB::JournalSuffixes())
        if (boundedfile::entryAt(path + suffix) == boundedfile::Entry::File)
            QFile::remove(path + suffix);
    return ready->putIn(path, error);
}

// What one start's look at the master databases gives its caller.
struct StartLook {
    QStringList& failed;
    std::vector<RebuiltDatabase>* rebuilt;
    QStringList* refused;
    std::vector<UnprovidedFile>* unprovided;
    QStringList* notices;
    RepairTelling& telling; // what is left to do once the engineer has been told
    Repair finished;       // the repair this start finished, its note left until it is told
    QStringList finishedTold; // the reason told of each of its databases
    QStringList madeHere;  // the kept copies this start made (never swept)
};

void notProvided(StartLook& s, const QString& fileName, const QString& cause)
{
    s.failed.append(relativeName(fileName));
    if (s.unprovided)
        s.unprovided->push_back({basDB::MasterDBPath(fileName), cause});
}

// What the engineer is told of the steps of `repair` from `from` on that are done, each with its
// reason of `told`; `sweep`: the older kept copies of those databases go too.
void tellDone(StartLook& s, const Repair& repair, const QStringList& told, size_t from, bool sweep)
{
    for (size_t i = from; i < repair.files.size(); ++i) {
        const PlannedFile& p = repair.files[i];
        if (!p.done)
            continue;
        // The older kept copies of the databases this start kept one of go: the newest few of
        // each kind stay, and never one this start made.
        QStringList removed;
        if (sweep && !p.keptAs.isEmpty() && repair.action == repairnote::Action::Repair)
            masterfolder::SweepOlderCopies(p.name, s.madeHere, &removed);
        if (!s.rebuilt || repair.first)
            continue;
        RebuiltDatabase r;
        r.path = basDB::MasterDBPath(p.name);
        r.reason = told.value(static_cast<int>(i));
        if (!p.keptAs.isEmpty()) {
            const QString kept = basDB::WorkFolder() + p.keptAs;
            if (!p.journalsOnly() && QFileInfo::exists(kept))
                r.keptAs = kept;
            for (const QString& suffix : basDB::JournalSuffixes())
                if (QFileInfo::exists(kept + suffix))
                    r.keptJournals << kept + suffix;
        }
        r.removed = removed;
        s.rebuilt->push_back(r);
    }
}

// What one look at the set plans: the repair (a note's, or judged anew), the reason told of each
// of its databases, the kind each file to keep is kept as, and what the start found under the
// note's name and did not go by (told once, whatever the look ends in).
struct Pass {
    Repair repair;
    QStringList told;
    std::vector<std::optional<KeptKind>> toKeep;
    bool resumed = false;      // the note of a killed start, which the files show
    bool othersNotice = false; // another running program has still to tell its repair
    bool noteInPlace = false;  // something that is no note stays under the note's name
    size_t firstNew = 0;       // the first database of this look (after those finished before)
    QString notSeen;

    void tellNotSeen(StartLook& s)
    {
        if (!notSeen.isEmpty() && s.notices)
            s.notices->append(notSeen);
        notSeen.clear();
    }
    // Ends the look without a change: what was not followed is told.
    bool stop(StartLook& s)
    {
        tellNotSeen(s);
        return false;
    }
};

void refuse(StartLook& s, const QStringList& refusals)
{
    if (s.refused)
        *s.refused += refusals;
}

// Each name of the set as it is: false, with each refused name told, when one is refused.
bool lookAtSet(StartLook& s, std::vector<basDB::DatabaseState>* states, std::vector<QString>* reasons)
{
    QStringList refusals;
    for (const QString& f : basDB::MasterDBFiles()) {
        basDB::DatabaseState state = basDB::DatabaseState::Usable;
        QString reason;
        const QString why = refusal(basDB::MasterDBPath(f), f, &state, &reason);
        if (!why.isEmpty()) {
            s.failed.append(relativeName(f));
            refusals << why;
        }
        states->push_back(state);
        reasons->push_back(reason);
    }
    refuse(s, refusals);
    return refusals.isEmpty();
}

// The notes set aside: the newest few stay, the older ones go, told once. Those this start
// tells (set aside now, or left untold by a start killed before) are counted as told, so that
// what the setting aside of one more clears is told with it, never by the next start.
void sweepAsides(StartLook& s)
{
    QStringList toldHere;
    for (const QString& mark : s.telling.asideMarks)
        toldHere << QFileInfo(mark).fileName().mid(kUntoldMarkPrefix.size());
    const QString swept = masterfolder::AsideSweepText(masterfolder::SweepRefusedNotes(notePath(), toldHere));
    if (!swept.isEmpty() && s.notices)
        s.notices->append(swept);
}

// The repair of this look: a repair a killed start left is finished as it was begun, when the
// files show it; a note of another hand, or one the files do not show, is set aside and named,
// and the set judged anew. A second look after a repair this start finished but has not told
// yet holds both, so that a start killed before the notice tells both.
Pass planPass(StartLook& s, bool again, const std::vector<basDB::DatabaseState>& states, const std::vector<QString>& reasons)
{
    Pass p;
    const NoteFound note = again ? NoteFound{} : lookAtNote(s.telling);
    p.resumed = note.repair.has_value();
    p.othersNotice = note.othersNotice;
    if (!p.resumed && !note.told && note.entry != NoteEntry::None)
        p.notSeen = setAsideForeignNote(note.entry, &p.noteInPlace, s.telling);
    if (s.notices)
        *s.notices += note.untold;
    if (!again && !note.othersNotice)
        sweepAsides(s);
    if (p.resumed) {
        p.repair = *note.repair;
        for (const PlannedFile& f : p.repair.files)
            p.told.append(whyText(f, p.repair.action));
    } else {
        p.repair = judge(states, reasons, &p.told, &p.toKeep);
    }
    if (again && !p.repair.files.empty() && !s.finished.files.empty() && !s.finished.first
        && s.finished.action == p.repair.action) {
        p.firstNew = s.finished.files.size();
        p.toKeep.insert(p.toKeep.begin(), p.firstNew, std::nullopt);
        p.repair.files.insert(p.repair.files.begin(), s.finished.files.begin(), s.finished.files.end());
        p.told = s.finishedTold + p.told;
        p.repair.first = false;
    }
    return p;
}

// The note of another running program's repair, whose notice still waits, is neither followed
// nor written over: a repair this start needs waits until it is told.
bool waitsForOthersNotice(StartLook& s, const Pass& p)
{
    if (!p.othersNotice || noteEntry() == NoteEntry::None)
        return false;
    for (const PlannedFile& f : p.repair.files)
        if (!f.done)
            notProvided(s, f.name,
                        QStringLiteral("別に起動しているこのプログラムが、マスターデータベースの修復（記録「%1」）をまだお知らせして"
                                       "いないため、この起動では修復しませんでした。そのお知らせを閉じてから、もう一度起動してください。")
                            .arg(QDir::toNativeSeparators(notePath())));
    return true;
}

// What the repair needs, looked at before it changes anything: the names beside each default
// copy it copies from, the writers' hold of each working database it moves aside (kept in
// `holds` until the file is moved: another program writing it is waited for a few seconds, then
// named), and each default copy built (a start that cannot make one changes no working file).
bool needsMet(StartLook& s, const Pass& p, std::vector<std::unique_ptr<basDB::WriteHold>>& holds)
{
    QStringList refusals;
    for (size_t i = 0; i < p.repair.files.size(); ++i) {
        const PlannedFile& f = p.repair.files[i];
        if (f.done)
            continue;
        if (const QString side = basDB::SideFileRefusal(basDB::DefaultFolder() + f.name); !side.isEmpty()) {
            s.failed.append(relativeName(f.name));
            refusals << side + moveAway();
            continue;
        }
        // A file kept under the note's name, or one this start will give a kept name.
        const bool keeps = !f.keptAs.isEmpty() || (i < p.toKeep.size() && p.toKeep[i].has_value());
        if (!keeps || f.journalsOnly())
            continue;
        holds.push_back(std::make_unique<basDB::WriteHold>(basDB::MasterDBPath(f.name), kWriteHoldWaitMs));
        if (holds.back()->busy()) {
            s.failed.append(relativeName(f.name));
            refusals << holds.back()->reason() + QStringLiteral("そのプログラムを終了してから、もう一度起動してください。");
        }
    }
    refuse(s, refusals);
    if (!refusals.isEmpty())
        return false;
    bool defaults = true;
    for (const PlannedFile& f : p.repair.files) {
        QString error;
        // The default as SQLite reads it: one that cannot be read so (a journal beside it SQLite
        // cannot play) stops the repair before a working file is moved aside, named.
        QByteArray asRead;
        if (!f.done
            && (!basDB::BuildDefaultDatabase(f.name, &error)
                || !masterfolder::BytesAsRead(basDB::DefaultFolder() + f.name, &asRead, &error))) {
            notProvided(s, f.name, error);
            defaults = false;
        }
    }
    return defaults;
}

// Every database of the repair not done, told as not provided with `cause`.
void noneProvided(StartLook& s, const Repair& r, const QString& cause)
{
    for (const PlannedFile& f : r.files)
        if (!f.done)
            notProvided(s, f.name, cause);
}

// A repair judged anew is written into its note before its first change: what it will move or
// replace recorded as it is now, each file to keep given its kept name from the program's own
// count. A name that cannot be read, a note's place that holds something else (told at every
// start until it is gone), a kept name that cannot be made (named), or a file changed since it
// was recorded (another program's write in between: left to the next start) stops it before
// any change.
bool writeItsNote(StartLook& s, Pass& p)
{
    QString unreadable;
    if (!recordFound(p.repair, &unreadable)) {
        refuse(s, {unrecordedRefusal(unreadable)});
        s.failed.append(relativeName(QFileInfo(unreadable).fileName()));
        return false;
    }
    if (p.noteInPlace) {
        noneProvided(s, p.repair, notePlaceRefusal());
        return false;
    }
    QStringList noKeptName;
    for (size_t i = 0; i < p.repair.files.size() && i < p.toKeep.size(); ++i) {
        if (!p.toKeep[i])
            continue;
        PlannedFile& f = p.repair.files[i];
        QString error;
        f.keptAs = QFileInfo(NewKeptName(basDB::MasterDBPath(f.name), *p.toKeep[i], &error)).fileName();
        if (f.keptAs.isEmpty())
            noKeptName << error;
    }
    if (!noKeptName.isEmpty()) {
        for (const PlannedFile& f : p.repair.files)
            if (!f.done)
                s.failed.append(relativeName(f.name));
        refuse(s, noKeptName);
        return false;
    }
    for (const PlannedFile& f : p.repair.files) {
        if (!showsItsOwnState(f)) {
            s.failed.append(relativeName(f.name));
            return false;
        }
    }
    QString why;
    if (!writeNote(p.repair, s.telling, &why)) {
        noneProvided(s, p.repair, why);
        return false;
    }
    return true;
}

// Each step not done, in order, the note written after each: a step that fails leaves the rest
// for the next start, which finishes it from the note; what this one did is told now, with what
// it could not do.
bool carryOutAll(StartLook& s, Pass& p)
{
    for (size_t i = 0; i < p.repair.files.size(); ++i) {
        PlannedFile& f = p.repair.files[i];
        if (f.done)
            continue;
        QString error;
        if (!carryOut(f, &error)) {
            const QString kept = f.keptAs.isEmpty() ? QString() : basDB::WorkFolder() + f.keptAs;
            if (!f.journalsOnly() && !kept.isEmpty() && QFileInfo::exists(kept))
                error += QStringLiteral("\n元のファイルは「%1」として残しました。").arg(QDir::toNativeSeparators(kept));
            notProvided(s, f.name, error);
            for (size_t k = i + 1; k < p.repair.files.size(); ++k)
                if (!p.repair.files[k].done)
                    notProvided(s, p.repair.files[k].name,
                                QStringLiteral("前のファイルを用意できなかったため、この起動ではまだ既定のデータに戻していません。"));
            tellDone(s, p.repair, p.told, p.firstNew, false);
            return false;
        }
        if (!f.keptAs.isEmpty() && !s.madeHere.contains(f.keptAs))
            s.madeHere.append(f.keptAs);
        f.done = true;
        writeNote(p.repair, s.telling);
    }
    return true;
}

// The repair done: told (the kept copies of a repair finished from a note are this start's own
// too, none of them swept). A first start's filling is told to no one and its note goes now;
// that of a repair stays until the engineer has been told (ForgetToldNote), so that a start
// killed before its notice leaves it to the next start, which tells it.
void finishPass(StartLook& s, const Pass& p)
{
    for (const PlannedFile& f : p.repair.files)
        if (!f.keptAs.isEmpty() && !s.madeHere.contains(f.keptAs))
            s.madeHere.append(f.keptAs);
    tellDone(s, p.repair, p.told, p.firstNew, true);
    if (p.repair.first) {
        savefile::testing::runBeforeReplace(notePath());
        QFile::remove(notePath());
    } else {
        s.finished = p.repair;
        s.finishedTold = p.told;
        s.telling.note = s.telling.lastNote;
    }
}

// One look at the set and its repair; true when it finished a repair a killed start left, so
// that the set is looked at once more (`again`: that second look, which does not take the note
// of the repair just finished for one to do).
bool repairPass(StartLook& s, bool again)
{
    std::vector<basDB::DatabaseState> states;
    std::vector<QString> reasons;
    if (!lookAtSet(s, &states, &reasons))
        return false;
    Pass p = planPass(s, again, states, reasons);
    if (p.repair.files.empty())
        return p.stop(s);
    if (waitsForOthersNotice(s, p))
        return false;
    std::vector<std::unique_ptr<basDB::WriteHold>> holds;
    if (!needsMet(s, p, holds))
        return p.stop(s);
    if (!p.resumed && !writeItsNote(s, p))
        return p.stop(s);
    p.tellNotSeen(s);
    if (!carryOutAll(s, p))
        return false;
    finishPass(s, p);
    return p.resumed;
}

// A write of the folder's own files (a default's copy, the record, the count of kept copies)
// killed before its rename leaves its temporary file beside the file it was taking the place
// of, named as this version's saves or as an earlier version's ("<file>.telvor-save-<process
// id>-XXXXXX"). Only a holder of the folder writes them; one goes once its writer holds it no
// longer, whatever process runs under the number in its name.
void sweepLeftSaves()
{
    const QString folder = basDB::WorkFolder();
    QStringList own = basDB::MasterDBFiles();
    own << kNoteName << QLatin1String(names::kKeptCount);
    for (const QString& name : scratch::List(folder, QByteArray(scratch::kLeftoverPart)).names)
        for (const QString& file : std::as_const(own))
            if (name.startsWith(file + QLatin1String(".telvor-save-"))) {
                scratch::RemoveUnheldSave(folder, name);
                break;
            }
}

// The four working databases: a missing one is copied from its default, a damaged one moved
// aside (when it holds bytes) and copied from its default; when dbTMST is missing the others go
// back to their defaults too, each kept first. What is refused (a FIFO, a device, a folder, a
// link leading nowhere, a file another program writes, and the same under a journal's name)
// changes nothing and goes to `refused`; files not provided go to `failed`. A repair a killed
// start left is finished first, and the set then looked at again for what happened to it since.
RepairOutcome repairDatabases(RepairTelling& telling)
{
    RepairOutcome out;
    QDir().mkpath(basDB::WorkFolder());
    sweepLeftSaves();
    StartLook look{out.failed, &out.rebuilt, &out.refused, &out.unprovided, &out.notices, telling, {}, {}, {}};
    if (repairPass(look, false))
        repairPass(look, true);
    return out;
}

} // namespace

RepairOutcome RepairDatabases(RepairTelling& telling)
{
    telling.note.clear();
    telling.lastNote.clear();
    return repairDatabases(telling);
}

bool HoldNotice(RepairTelling& telling)
{
    if (!telling.hold)
        telling.hold = std::make_unique<appfolder::FolderLock>(appfolder::kNoticeLockName, QString(),
                                                               appfolder::FolderLock::Wait::No);
    return !telling.hold->takenByAnother();
}

void ForgetToldNote(RepairTelling& telling)
{
    for (const QString& mark : telling.asideMarks)
        QFile::remove(mark);
    telling.asideMarks.clear();
    if (telling.note.isEmpty())
        return;
    const appfolder::FillLock filling(appfolder::appPath());
    QByteArray bytes;
    if (!QFileInfo(notePath()).isSymLink() && record::ReadFile(notePath(), &bytes) == record::Read::Ok && bytes == telling.note) {
        savefile::testing::runBeforeReplace(notePath());
        QFile::remove(notePath());
    }
    telling.note.clear();
}

namespace {

// A putting back stops before its first change with `why`, naming the file.
DefaultsPutBack refusedPutBack(const QString& fileName, const QString& why)
{
    DefaultsPutBack out;
    out.failedFile = fileName;
    out.failure = why;
    return out;
}

// The record a putting back writes before its first change: each working database of
// `fileNames` that is not its default already, as it is now, with the kept name of each that
// holds the engineer's bytes. Empty `failure` when it can go on.
DefaultsPutBack planPutBack(const QStringList& fileNames, repairnote::Action action, Repair* r)
{
    r->action = action;
    for (const QString& name : fileNames) {
        const QString path = basDB::MasterDBPath(name);
        const QString defaultPath = basDB::DefaultFolder() + name;
        const bool holds = masterfolder::HoldsEngineersBytes(path, defaultPath);
        if (!holds && nameTaken(path) && sameAsDefault(path, name))
            continue; // its default already: nothing to do
        PlannedFile p;
        p.name = name;
        p.why = nameTaken(path) ? Why::Reset : Why::Missing;
        if (holds) {
            QString error;
            p.keptAs = QFileInfo(NewKeptName(path, KeptKind::Replaced, &error)).fileName();
            if (p.keptAs.isEmpty())
                return refusedPutBack(name, error);
        }
        r->files.push_back(p);
    }
    QString unreadable;
    if (!recordFound(*r, &unreadable))
        return refusedPutBack(QFileInfo(unreadable).fileName(), unrecordedRefusal(unreadable));
    return {};
}

} // namespace

DefaultsPutBack PutBackDefaultsRecorded(const QStringList& fileNames, repairnote::Action action, RepairTelling& telling)
{
    // Another program's repair whose notice still waits, or anything else under the record's
    // name, is neither followed nor written over: nothing changes.
    HoldNotice(telling);
    // A start clears a record of the program's (a file, or a link the start sets aside); a
    // folder, a FIFO or a device under the record's name stays until it is moved away.
    if (const NoteEntry entry = noteEntry(); entry == NoteEntry::File || entry == NoteEntry::Link)
        return refusedPutBack(kNoteName, QStringLiteral("「%1」に、まだ終わっていないかお知らせしていないマスターデータベースの変更の記録があるため、"
                                                        "何も変えませんでした。このプログラムを起動し直すと、その記録が片付きます。")
                                                 .arg(QDir::toNativeSeparators(notePath())));
    else if (entry != NoteEntry::None)
        return refusedPutBack(kNoteName, QStringLiteral("「%1」に、変更の記録ではないもの（フォルダーや FIFO など）があるため、何も変えませんでした。"
                                                        "これはプログラムの起動では片付きません。別の場所へ移すか削除してから、もう一度戻してください。")
                                                 .arg(QDir::toNativeSeparators(notePath())));
    // Every writers' hold first: a file another program writes changes nothing.
    std::vector<std::unique_ptr<basDB::WriteHold>> holds;
    for (const QString& name : fileNames) {
        holds.push_back(std::make_unique<basDB::WriteHold>(basDB::MasterDBPath(name), kWriteHoldWaitMs));
        if (holds.back()->busy())
            return refusedPutBack(name, holds.back()->reason() + QStringLiteral("そのプログラムを終了してから、もう一度戻してください。"));
    }
    // Every default made ready beside its working file before the first is touched (and removed
    // again at the end): a default that cannot be read, a name beside it that SQLite would not
    // pass, or a disk that cannot take it changes nothing, named.
    std::vector<std::unique_ptr<ReadyDefault>> ready;
    for (const QString& name : fileNames) {
        QString error;
        ready.push_back(std::make_unique<ReadyDefault>());
        if (!ready.back()->prepare(name, &error))
            return refusedPutBack(name, error);
    }
    Repair r;
    if (DefaultsPutBack refused = planPutBack(fileNames, action, &r); !refused.failure.isEmpty())
        return refused;
    DefaultsPutBack out;
    if (r.files.empty())
        return out;
    QString why;
    if (!writeNote(r, telling, &why))
        return refusedPutBack(kNoteName, why);
    // Each database in order, the record written after each: a kill is finished by the next
    // start from it and told there.
    for (size_t i = 0; i < r.files.size(); ++i) {
        PlannedFile& f = r.files[i];
        QString error;
        const qsizetype at = fileNames.indexOf(f.name);
        if (!carryOut(f, &error, at >= 0 ? ready[static_cast<size_t>(at)].get() : nullptr)) {
            out.failedFile = f.name;
            out.failure = error;
            // A file already moved aside waits for its default: the record stays for the next
            // start, which finishes it; the databases not begun are none of it any more.
            const bool begun = !f.keptAs.isEmpty() && nameTaken(basDB::WorkFolder() + f.keptAs);
            if (begun)
                out.kept << basDB::WorkFolder() + f.keptAs;
            for (size_t k = i + (begun ? 1 : 0); k < r.files.size(); ++k)
                out.notPutBack << basDB::MasterDBPath(r.files[k].name);
            r.files.erase(r.files.begin() + static_cast<std::ptrdiff_t>(i + (begun ? 1 : 0)), r.files.end());
            out.leftToNextStart = begun;
            if (r.files.empty()) {
                QFile::remove(notePath());
            } else {
                writeNote(r, telling);
                if (!begun)
                    telling.note = telling.lastNote;
            }
            return out;
        }
        f.done = true;
        writeNote(r, telling);
        out.putBack << basDB::MasterDBPath(f.name);
        if (!f.keptAs.isEmpty() && nameTaken(basDB::WorkFolder() + f.keptAs))
            out.kept << basDB::WorkFolder() + f.keptAs;
        savefile::testing::runBeforeReplace(basDB::MasterDBPath(f.name) + QStringLiteral(" put back"));
    }
    // Told by the caller; the record goes once it has been (ForgetToldNote).
    telling.note = telling.lastNote;
    return out;
}

QString DefaultsPutBackText(const DefaultsPutBack& d)
{
    const auto paths = [](const QStringList& list) {
        QStringList out;
        for (const QString& p : list)
            out << QDir::toNativeSeparators(p);
        return out.join(QLatin1Char('\n'));
    };
    QString text;
    if (!d.failure.isEmpty() && d.putBack.isEmpty() && !d.leftToNextStart)
        text += QStringLiteral("\n\nマスターデータベースは、どれも元のままです。");
    if (!d.putBack.isEmpty())
        text += QStringLiteral("\n\n既定のデータに戻したファイル：\n") + paths(d.putBack);
    if (d.leftToNextStart)
        text += QStringLiteral("\n\n次のファイルは別の名前で残しましたが、既定のデータをまだ置けていません。次の起動で既定のデータを置きます：\n")
            + QDir::toNativeSeparators(basDB::MasterDBPath(d.failedFile));
    if (!d.notPutBack.isEmpty())
        text += QStringLiteral("\n\n元のままのファイル：\n") + paths(d.notPutBack);
    return text + TakeOverKeptText(d.kept);
}

} // namespace masterfolder
