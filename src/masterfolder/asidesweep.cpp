#include "masterfolder/asidesweep.h"

#include "masterdb/basdb.h"
#include "masterfolder/record.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace masterfolder {

namespace {

// The mark of a note set aside that is still to be told.
QString untoldMark(const QString& folder, const QString& name) { return folder + QLatin1String(names::kUntoldPrefix) + name; }

enum class Entry { None, File, Link, Other };

Entry entryOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Entry::None;
    if (S_ISLNK(st.st_mode))
        return Entry::Link;
    return S_ISREG(st.st_mode) ? Entry::File : Entry::Other;
}

// Whether the regular file `path` is a record in the program's own form.
bool ownFormNote(const QString& path)
{
    QByteArray bytes;
    return record::ReadFile(path, &bytes) == record::Read::Ok && !std::holds_alternative<std::monostate>(record::Parse(bytes));
}

// What stands in the way of the folder of set-aside records `place`: the message naming it and
// what it is; empty when it is a folder (or none can be made: `made` false).
QString setAsideBlocked(const QString& place, bool made)
{
    const QString native = QDir::toNativeSeparators(place);
    switch (entryOf(place)) {
    case Entry::Link:
        return QStringLiteral("「%1」はシンボリックリンクです（指す先：「%2」）。").arg(native, QDir::toNativeSeparators(QFileInfo(place).symLinkTarget()));
    case Entry::File: return QStringLiteral("「%1」はファイルです。").arg(native);
    case Entry::Other:
        if (!QFileInfo(place).isDir())
            return QStringLiteral("「%1」は FIFO やデバイスなどです。").arg(native);
        return {};
    case Entry::None:
        return made ? QString() : QStringLiteral("フォルダー「%1」を作れません。").arg(native);
    }
    return {};
}

// Moves `path` into the folder of set-aside records under its own name (a number added when
// taken); the new path, or empty when it could not be moved (`blocked` then names what stands
// in the folder's place, when that is why).
QString moveIntoSetAside(const QString& folder, const QString& path, QString* blocked)
{
    // A folder of its own: a link or anything else under its name is not gone through.
    const QString place = folder + QLatin1String(kSetAsideFolderName);
    const Entry there = entryOf(place);
    if (there == Entry::None ? !QDir().mkpath(place) : there != Entry::Other || !QFileInfo(place).isDir()) {
        *blocked = setAsideBlocked(place, there != Entry::None);
        return {};
    }
    const QString name = QFileInfo(path).fileName();
    for (int n = 1; n < 100; ++n) {
        const QString to = place + QLatin1Char('/') + name + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        const int code = basDB::RenameWithoutReplace(path, to);
        if (code == 0)
            return to;
        if (code != EEXIST)
            break;
    }
    return {};
}

} // namespace

std::pair<QString, int> AsideAge(const QString& name, const QString& prefix)
{
    const QString rest = name.mid(prefix.size());
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {rest, 1};
    bool ok = false;
    const int n = rest.mid(dash + 1).toInt(&ok);
    return ok && n > 1 ? std::pair(rest.left(dash), n) : std::pair(rest, 1);
}

int NextAsideNumber(const QString& notePath, const QString& stamp)
{
    const QString prefix = QFileInfo(notePath).fileName() + QLatin1String(kRefusedInfix);
    int next = 1;
    const QStringList names = QDir(QFileInfo(notePath).absolutePath())
                                  .entryList({prefix + stamp + QStringLiteral("*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (const auto [at, n] = AsideAge(name, prefix); at == stamp)
            next = std::max(next, n + 1);
    return next;
}

AsideSweep SweepRefusedNotes(const QString& notePath, const QStringList& toldHere)
{
    AsideSweep out;
    const QString folder = QFileInfo(notePath).absolutePath() + QLatin1Char('/');
    const QString prefix = QFileInfo(notePath).fileName() + QLatin1String(kRefusedInfix);
    QStringList names = QDir(folder).entryList({prefix + QStringLiteral("*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    // Newest first: the names carry the UTC time they were set aside at and, after it, the
    // number added within that second.
    std::sort(names.begin(), names.end(),
              [&prefix](const QString& a, const QString& b) { return AsideAge(b, prefix) < AsideAge(a, prefix); });
    int kept = 0;
    for (const QString& name : names) {
        const QString path = folder + name;
        const Entry entry = entryOf(path);
        if (entry == Entry::Other || entry == Entry::None)
            continue;
        // A note this start tells is one of the told: it counts among the newest kept, so that
        // the start after it finds nothing more to sweep, and is never swept by the start that
        // tells it. One still to be told by another start counts for nothing.
        const bool tellsIt = toldHere.contains(name);
        if (!tellsIt && entryOf(untoldMark(folder, name)) != Entry::None)
            continue;
        if (++kept <= kRefusedKept || tellsIt)
            continue;
        if (entry == Entry::File && ownFormNote(path)) {
            savefile::testing::runBeforeReplace(path);
            if (QFile::remove(path)) {
                out.removed << path;
                continue;
            }
        }
        if (const QString to = moveIntoSetAside(folder, path, &out.blocked); !to.isEmpty())
            out.moved << to;
        else
            out.stuck << path;
    }
    if (!out.empty())
        savefile::syncFolder(folder);
    return out;
}

QString AsideSweepText(const AsideSweep& sweep)
{
    if (sweep.empty())
        return {};
    // A bounded number of names, then how many more and the folder where they all are: a
    // thousand notes make no line or window the engineer cannot read.
    // The rest of a list of removed notes is told by the folder they were removed from: they
    // are no longer there.
    const auto native = [](const QStringList& paths, bool removed = false) {
        QStringList out;
        for (const QString& p : paths.mid(0, kNamesTold))
            out << QDir::toNativeSeparators(p);
        if (paths.size() > kNamesTold)
            out << (removed ? QStringLiteral("ほか %1 件（すべてフォルダー「%2」から削除しました）")
                            : QStringLiteral("ほか %1 件（すべてフォルダー「%2」にあります）"))
                       .arg(paths.size() - kNamesTold)
                       .arg(QDir::toNativeSeparators(QFileInfo(paths.value(kNamesTold)).absolutePath()));
        return out.join(QLatin1Char('\n'));
    };
    QString text = QStringLiteral("マスターデータベースのフォルダーに、以前の起動が従わなかった修復の記録がたまっていたため、"
                                  "新しい %1 つを残して古いものを片付けました。")
                       .arg(kRefusedKept);
    if (!sweep.removed.isEmpty())
        text += QStringLiteral("\n\nこのプログラムが書いた形の記録で、いまのファイルと合わないため、削除しました：\n") + native(sweep.removed, true);
    if (!sweep.moved.isEmpty())
        text += QStringLiteral("\n\n次の記録は、削除せずに次の名前で移しました（必要がなければ削除してかまいません）：\n") + native(sweep.moved);
    if (!sweep.stuck.isEmpty()) {
        text += QStringLiteral("\n\n次の記録は移せなかったため、そのまま残しています：\n") + native(sweep.stuck);
        if (!sweep.blocked.isEmpty())
            text += QStringLiteral("\n\n移す先のフォルダーの場所に別のものがあります。") + sweep.blocked
                + QStringLiteral("これを別の場所へ移すか削除すると、次の起動で記録を移します。");
    }
    return text;
}

} // namespace masterfolder
