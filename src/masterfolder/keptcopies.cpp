#include "masterfolder/keptcopies.h"

#include "platform/boundedfile.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace masterfolder {

namespace {

QString countPath() { return basDB::WorkFolder() + QLatin1String(kCountName); }

// The count's file is its header, the last number given and the first number it gave. The
// previous version wrote the first two lines alone, and it numbered from 1 in a folder whatever
// copies were there: its count says only the last number it gave, and every copy numbered up to
// it may be that version's or an earlier one's. Such a count is read as that: the numbers this
// version gives start above it, and the copies up to it are an earlier version's (never
// removed).
constexpr qint64 kMaxCountBytes = 256;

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
        Ok,         // the numbers from `first` to `last` are the program's
        Unreadable, // something else under its name (a folder, a link, a FIFO, another form)
    } state = State::Missing;
    qint64 first = 1;
    qint64 last = 0;
    QString why; // what is wrong with an unreadable count, naming it
};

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
    const qint64 last = lines.size() >= 2 && lines[0] == kCountHeader ? lines[1].toLongLong(&ok) : 0;
    // Two lines (the previous version's): none of the numbers up to the last is proven ours.
    qint64 first = last + 1;
    bool firstOk = true;
    const bool threeLines = ok && lines.size() >= 3 && !lines[2].isEmpty();
    if (threeLines)
        first = lines[2].toLongLong(&firstOk);
    if (!ok || !firstOk || last <= 0 || last > basDB::kLastKeptNumber || first <= 0 || (threeLines && first > last)) {
        c.why = QStringLiteral("ファイル「%1」は、このプログラムが残したファイルを数える形ではありません。")
                    .arg(QDir::toNativeSeparators(path));
        return c;
    }
    // A count that cannot be written gives no number: the next would be given twice.
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        c.why = QStringLiteral("ファイル「%1」に書き込めません。").arg(QDir::toNativeSeparators(path));
        return c;
    }
    c.state = KeptCount::State::Ok;
    c.first = first;
    c.last = last;
    return c;
}

// The number of the kept name `name` of the numbered form ("…-<number>-<UTC>Z"), else 0.
qint64 keptNumber(const QString& name)
{
    if (!name.endsWith(QLatin1Char('Z')))
        return 0;
    return name.section(QLatin1Char('-'), -2, -2).toLongLong();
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
QString writeCount(qint64 first, qint64 last)
{
    const QByteArray bytes = QByteArray(kCountHeader) + '\n' + QByteArray::number(last) + '\n' + QByteArray::number(first) + '\n';
    QString why;
    if (savefile::save(countPath(), bytes, &why) == savefile::Failure::None)
        return {};
    return QStringLiteral("ファイル「%1」に書き込めません。").arg(QDir::toNativeSeparators(countPath())) + why;
}

} // namespace

qint64 LastKeptNumber()
{
    const KeptCount c = readCount();
    return c.state == KeptCount::State::Ok ? c.last : 0;
}

QString KeptCountNotice()
{
    const KeptCount c = readCount();
    QString why;
    if (c.state == KeptCount::State::Unreadable)
        why = c.why;
    else if (c.state == KeptCount::State::Ok && countAtTop(c.last))
        why = QStringLiteral("ファイル「%1」の番号が上限の %2 に達しています。")
                  .arg(QDir::toNativeSeparators(countPath()))
                  .arg(basDB::kLastKeptNumber);
    if (why.isEmpty())
        return {};
    return QStringLiteral("\n\n残したファイルの番号を数えるファイルを使えないため、残したファイルの名前はフォルダーの空いている名前から"
                          "選びました（%1）。古い順が番号からわからないため、このプログラムは残したファイルを削除しません。"
                          "要らない残したファイルを削除してから、「%2」を削除してください。次に残すときから、ふたたび番号を数えます。")
        .arg(why, QDir::toNativeSeparators(countPath()));
}

QString NewKeptName(const QString& path, basDB::KeptKind kind, QString* error)
{
    // From the count: one above the last number it gave; a folder without one (an earlier
    // version's, whose copies are numbered from the files) starts above every number there.
    const KeptCount c = readCount();
    qint64 from = 0;
    qint64 first = 1;
    if (c.state == KeptCount::State::Ok && !countAtTop(c.last)) {
        from = c.last + 1;
        first = c.first;
    } else if (c.state == KeptCount::State::Missing) {
        from = highestInFolder() + 1;
        first = from;
    }
    if (from > 0 && from < basDB::kLastKeptNumber) {
        const QString name = basDB::FreeKeptName(path, kind, from);
        // Written before the name is used: a start killed after it never gives the number again.
        if (!name.isEmpty() && writeCount(first, keptNumber(QFileInfo(name).fileName())).isEmpty())
            return name;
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
    // Only the numbers the count gave, in their order: a count at its top or unreadable tells
    // no order, and nothing is swept.
    const KeptCount c = readCount();
    if (c.state != KeptCount::State::Ok || countAtTop(c.last) || c.first > c.last)
        return;
    basDB::SweepKeptCopies(basDB::WorkFolder(), fileName, basDB::kKeptCopies, removed, spared, c.last, c.first);
}

} // namespace masterfolder
