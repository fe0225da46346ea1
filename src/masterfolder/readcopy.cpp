#include "masterfolder/readcopy.h"

#include "masterdb/basdb.h"
#include "platform/boundedfile.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace masterfolder {

bool JournalWouldPlay(const QString& journal)
{
    // Asked of the name alone: a name that is no regular file is refused before, by
    // basDB::SideFileRefusal.
    if (boundedfile::entryAt(journal) != boundedfile::Entry::File)
        return false;
    QByteArray head;
    if (boundedfile::readHead(journal, 1, &head) != boundedfile::Read::Ok)
        return true; // not readable here: SQLite is not kept from it either; the copy says so
    // Empty (what SQLite's TRUNCATE journal mode leaves), or its header zeroed (PERSIST): SQLite
    // takes it for no journal. A WAL without a frame gives nothing either.
    return !head.isEmpty() && (journal.endsWith(QLatin1String("-wal")) || head[0] != '\0');
}

bool CopyAsRead(const QString& from, const QString& to, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // The names beside the source are looked at as beside a working database: SQLite would open
    // a FIFO there and wait for good.
    if (const QString side = basDB::SideFileRefusal(from); !side.isEmpty())
        return fail(side);
    switch (boundedfile::entryAt(from)) {
    case boundedfile::Entry::File: break;
    case boundedfile::Entry::Folder: return fail(boundedfile::folderMessage(from));
    case boundedfile::Entry::Other: return fail(boundedfile::notAFileMessage(from));
    case boundedfile::Entry::Missing:
        return fail(QStringLiteral("ファイル「%1」が見つかりません。").arg(QDir::toNativeSeparators(from)));
    }
    // The copy's own journals first gone: none of another file may be played into it.
    for (const QString& suffix : basDB::JournalSuffixes())
        QFile::remove(to + suffix);
    QString why;
    if (!savefile::copyOver(from, to, &why))
        return fail(QStringLiteral("ファイル「%1」をコピーできません。").arg(QDir::toNativeSeparators(from))
                    + (why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why)));
    // The journals SQLite would play, from where it keeps them: beside the file a link leads to.
    const QString behind = basDB::DatabaseFileBehind(from);
    for (const char* suffix : {"-journal", "-wal"}) {
        const QString side = behind + QLatin1String(suffix);
        if (!JournalWouldPlay(side))
            continue;
        if (!savefile::copyOver(side, to + QLatin1String(suffix), &why))
            return fail(QStringLiteral("ファイル「%1」をコピーできません。").arg(QDir::toNativeSeparators(side))
                        + (why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why)));
    }
    if (const QString reason = basDB::SettleCopy(to); !reason.isEmpty())
        return fail(QStringLiteral("ファイル「%1」のコピーを SQLite で開けません。（%2）").arg(QDir::toNativeSeparators(from), reason));
    for (const QString& suffix : basDB::JournalSuffixes())
        if (boundedfile::entryAt(to + suffix) != boundedfile::Entry::Missing)
            return fail(QStringLiteral("ファイル「%1」のコピーのジャーナルを片付けられません。").arg(QDir::toNativeSeparators(from)));
    return true;
}

} // namespace masterfolder
