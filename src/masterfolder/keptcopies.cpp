#include "masterfolder/keptcopies.h"

#include "platform/boundedfile.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace masterfolder {

namespace {

QString countPath() { return basDB::WorkFolder() + QLatin1String(kCountName); }

// The count's file: its header, the last number given, and the name of each kept copy the
// program made ("made" lines, each written before the copy lands; a name goes once its copy and
// journals are gone). Only such a record proves a copy the program's own: the counts of earlier
// versions ("TELVOR kept copies 1" and the last number; the next version added the first number
// it gave, and wrote a two-line count it found back with a first number of 1, so that neither
// form tells whose copies lie below its last) say only which numbers were given, never whose
// copies those are.
//
//   TELVOR kept copies 2
//   last <number>
//   made <kept copy's name>
constexpr qint64 kMaxCountBytes = 64 * 1024;

// Whether the count can give a number: the top number (basDB::kLastKeptNumber) is never given,
// a name with it may be anyone's.
bool countAtTop(qint64 last) { return last + 1 >= basDB::kLastKeptNumber; }

bool entryTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The count as it stands in the folder.
struct KeptCount {
    enum class State {
        Missing,    // no count: a folder of an earlier version, or a first keeping
        Ok,         // the program's own record: the copies named in `made` are its own
        Earlier,    // an earlier version's count: the numbers up to `last` were given, by whom unknown
        Unreadable, // something else under its name (a folder, a link, a FIFO, another form)
    } state = State::Missing;
    qint64 last = 0;
    QStringList made; // the bare names of the copies the program made (Ok only)
    QString why;      // what is wrong with an unreadable count, naming it
};

// The number of the kept name `name` of the numbered form ("…-<number>-<UTC>Z"), else 0.
qint64 keptNumber(const QString& name)
{
    if (!name.endsWith(QLatin1Char('Z')))
        return 0;
    return name.section(QLatin1Char('-'), -2, -2).toLongLong();
}

// Whether `name` is a numbered kept copy's name of one of the master databases.
bool ownFormName(const QString& name)
{
    for (const QString& db : basDB::MasterDBFiles())
        if (basDB::IsKeptNameOf(name, db))
            return keptNumber(name) > 0;
    return false;
}

// A number of the count: decimal, from 1 to the top.
std::optional<qint64> countNumber(const QByteArray& word)
{
    bool ok = false;
    const qint64 n = word.toLongLong(&ok);
    if (!ok || n <= 0 || n > basDB::kLastKeptNumber || word != QByteArray::number(n))
        return std::nullopt;
    return n;
}

// The record's lines after its header; false when one is not of its form.
bool readOwnCount(const QList<QByteArray>& lines, KeptCount* c)
{
    bool haveLast = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty() && i == lines.size() - 1)
            break;
        if (line.startsWith("last ") && !haveLast) {
            const std::optional<qint64> n = countNumber(line.mid(5));
            if (!n)
                return false;
            c->last = *n;
            haveLast = true;
        } else if (line.startsWith("made ")) {
            const QString name = QString::fromUtf8(line.mid(5));
            if (!ownFormName(name) || c->made.contains(name) || name.toUtf8() != line.mid(5))
                return false;
            c->made << name;
        } else {
            return false;
        }
    }
    if (!haveLast)
        return false;
    for (const QString& name : c->made)
        if (keptNumber(name) > c->last)
            return false;
    return true;
}

KeptCount readCount()
{
    KeptCount c;
    const QString path = countPath();
    if (!entryTaken(path))
        return c;
    c.state = KeptCount::State::Unreadable;
    if (QFileInfo(path).isSymLink()) {
        c.why = QStringLiteral("ファイル「%1」はシンボリックリンクです。").arg(QDir::toNativeSeparators(path));
        return c;
    }
    switch (boundedfile::entryAt(path)) {
    case boundedfile::Entry::Folder: c.why = boundedfile::folderMessage(path); return c;
    case boundedfile::Entry::Other: c.why = boundedfile::notAFileMessage(path); return c;
    case boundedfile::Entry::Missing:
    case boundedfile::Entry::File: break;
    }
    QByteArray bytes;
    if (boundedfile::read(path, kMaxCountBytes, &bytes) != boundedfile::Read::Ok) {
        c.why = QStringLiteral("ファイル「%1」を読み込めません。").arg(QDir::toNativeSeparators(path));
        return c;
    }
    const QList<QByteArray> lines = bytes.split('\n');
    bool ok = false;
    KeptCount::State state = KeptCount::State::Unreadable;
    if (lines[0] == kCountHeader) {
        ok = readOwnCount(lines, &c);
        state = KeptCount::State::Ok;
    } else if (lines[0] == kEarlierCountHeader && lines.size() >= 2) {
        // Two lines, or three as the next version wrote them (its first number may be one it read
        // from a two-line count as 1): only the last number given is taken.
        const std::optional<qint64> last = countNumber(lines[1]);
        bool firstOk = true;
        if (lines.size() >= 3 && !lines[2].isEmpty()) {
            const std::optional<qint64> first = countNumber(lines[2]);
            firstOk = first && last && *first <= *last;
        }
        ok = last && firstOk;
        c.last = last.value_or(0);
        state = KeptCount::State::Earlier;
    }
    if (!ok) {
        c.made.clear();
        c.why = QStringLiteral("ファイル「%1」は、このプログラムが残したファイルを数える形ではありません。")
                    .arg(QDir::toNativeSeparators(path));
        return c;
    }
    // A count that cannot be written gives no number: the next would be given twice.
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        c.made.clear();
        c.why = QStringLiteral("ファイル「%1」に書き込めません。").arg(QDir::toNativeSeparators(path));
        return c;
    }
    c.state = state;
    return c;
}

// The highest number a kept copy of any master database in the folder carries, short of the
// top (a name with the top number may be anyone's, and nothing can be numbered above it).
qint64 highestInFolder()
{
    qint64 highest = 0;
    const QDir dir(basDB::WorkFolder());
    for (const QString& db : basDB::MasterDBFiles())
        for (const QString& entry : dir.entryList({db + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System))
            if (basDB::IsKeptNameOf(entry, db))
                if (const qint64 n = keptNumber(entry); n < basDB::kLastKeptNumber)
                    highest = std::max(highest, n);
    return highest;
}

// Writes the count; empty when written, else why not, naming its file.
QString writeCount(qint64 last, const QStringList& made)
{
    QByteArray bytes = QByteArray(kCountHeader) + "\nlast " + QByteArray::number(last) + '\n';
    for (const QString& name : made)
        bytes += "made " + name.toUtf8() + '\n';
    QString why;
    if (savefile::save(countPath(), bytes, &why) == savefile::Failure::None)
        return {};
    return QStringLiteral("ファイル「%1」に書き込めません。").arg(QDir::toNativeSeparators(countPath())) + why;
}

} // namespace

qint64 LastKeptNumber()
{
    const KeptCount c = readCount();
    return c.state == KeptCount::State::Ok || c.state == KeptCount::State::Earlier ? c.last : 0;
}

QString KeptCountNotice()
{
    const KeptCount c = readCount();
    QString why;
    if (c.state == KeptCount::State::Unreadable)
        why = c.why;
    else if ((c.state == KeptCount::State::Ok || c.state == KeptCount::State::Earlier) && countAtTop(c.last))
        // The number the file holds, and the top that no number given may reach.
        why = QStringLiteral("ファイル「%1」の番号が %2 に達し、これより上に使える番号がありません。")
                  .arg(QDir::toNativeSeparators(countPath()))
                  .arg(c.last);
    if (why.isEmpty())
        return {};
    return QStringLiteral("\n\n残したファイルの番号を数えるファイルを使えないため、残したファイルの名前はフォルダーの空いている名前から"
                          "選びました（%1）。古い順が番号からわからないため、このプログラムは残したファイルを削除しません。"
                          "要らない残したファイルを削除してから、「%2」を削除してください。次に残すときから、ふたたび番号を数えます。")
        .arg(why, QDir::toNativeSeparators(countPath()));
}

QString NewKeptName(const QString& path, basDB::KeptKind kind, QString* error)
{
    // From the count: one above the last number it gave; above every number in the folder as well
    // after an earlier version's count (which numbered from 1 whatever copies were there); a
    // folder without one (an earlier version's, whose copies are numbered from the files) starts
    // above every number there. The program's own record names the new copy before it lands.
    const KeptCount c = readCount();
    qint64 from = 0;
    QStringList made;
    if (c.state == KeptCount::State::Ok && !countAtTop(c.last)) {
        from = c.last + 1;
        made = c.made;
    } else if (c.state == KeptCount::State::Earlier && !countAtTop(c.last)) {
        from = std::max(c.last, highestInFolder()) + 1;
    } else if (c.state == KeptCount::State::Missing) {
        from = highestInFolder() + 1;
    }
    if (from > 0 && from < basDB::kLastKeptNumber) {
        const QString name = basDB::FreeKeptName(path, kind, from);
        // Written before the name is used: a start killed after it never gives the number again.
        if (!name.isEmpty()) {
            const QString bare = QFileInfo(name).fileName();
            made.removeAll(bare);
            made << bare;
            if (writeCount(keptNumber(bare), made).isEmpty())
                return name;
        }
    }
    // A count at its top, unreadable or not written never stops the keeping of the engineer's
    // file: the next free name, above every copy in the folder where there is room (told by
    // KeptCountNotice, and no copy is swept while it holds).
    QString name = basDB::FreeKeptName(path, kind, std::min(highestInFolder() + 1, basDB::kLastKeptNumber - 1));
    if (name.isEmpty())
        name = basDB::FreeKeptName(path, kind, 1);
    if (name.isEmpty() && error)
        *error = QStringLiteral("ファイル「%1」を残す名前を作れません（残したファイルの番号がすべて使われています）。")
                     .arg(QDir::toNativeSeparators(path));
    return name;
}

bool KeepAside(const QString& path, basDB::KeptKind kind, QString* keptAs, QString* error)
{
    keptAs->clear();
    bool there = entryTaken(path);
    for (const QString& suffix : basDB::JournalSuffixes())
        there = there || entryTaken(path + suffix);
    if (!there)
        return true;
    const QString name = NewKeptName(path, kind, error);
    if (name.isEmpty())
        return false;
    if (!basDB::MoveAsideAs(path, name, error))
        return false;
    // A journal whose kept name was taken in between stays beside the working name: it is not
    // the program's to remove, and the change that follows is refused.
    for (const QString& suffix : basDB::JournalSuffixes()) {
        if (entryTaken(path + suffix)) {
            if (error)
                *error = QStringLiteral("ファイル「%1」を「%2」へ移せません（その名前のファイルがあります）。")
                             .arg(QDir::toNativeSeparators(path + suffix), QDir::toNativeSeparators(name + suffix));
            *keptAs = name;
            return false;
        }
    }
    *keptAs = name;
    savefile::syncFolder(QFileInfo(path).absolutePath());
    return true;
}

QString KeptCopiesText(const QStringList& keptPaths)
{
    QString text;
    for (const QString& k : keptPaths)
        text += QStringLiteral("\n元のファイルは「%1」として残しました。").arg(QDir::toNativeSeparators(k));
    return text;
}

void SweepOlderCopies(const QString& fileName, const QStringList& spared, QStringList* removed)
{
    // Only the copies the program's own record names, in the order of their numbers: an earlier
    // version's count names none, and a count at its top or unreadable tells no order; then
    // nothing is swept.
    const KeptCount c = readCount();
    if (c.state != KeptCount::State::Ok || countAtTop(c.last))
        return;
    QStringList own;
    for (const QString& name : c.made)
        if (basDB::IsKeptNameOf(name, fileName))
            own << name;
    if (own.isEmpty())
        return;
    basDB::SweepOwnKeptCopies(basDB::WorkFolder(), fileName, own, basDB::kKeptCopies, removed, spared);
    // The names of this database's copies that are gone, with their journals, leave the record.
    QStringList made = c.made;
    made.removeIf([&fileName](const QString& name) {
        if (!basDB::IsKeptNameOf(name, fileName))
            return false;
        const QString copy = basDB::WorkFolder() + name;
        bool there = entryTaken(copy);
        for (const QString& suffix : basDB::JournalSuffixes())
            there = there || entryTaken(copy + suffix);
        return !there;
    });
    if (made != c.made)
        writeCount(c.last, made);
}

} // namespace masterfolder
