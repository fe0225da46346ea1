#pragma once
// What a write killed inside its transaction leaves beside an SQLite database (kill -9, a
// crash, a power cut): the file with some of the transaction's pages already written into it
// and a hot rollback journal beside it that holds the pages as they were at the last commit.
// Made for real on a working copy: the transaction runs with a page cache of two pages, so that
// SQLite syncs its journal and writes pages into the file before the commit (as it does for a
// long save), and the file and its journal are taken as they are at that instant; the working
// copy's transaction is then rolled back and the copy removed.
#include "testsupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace testsupport {

// The first bytes of a journal SQLite has synced (a hot journal when it is left).
inline const QByteArray kJournalMagic = QByteArray::fromHex("d9d505f920a163d7");

// Leaves the transaction of `statements` on the database `path` half written with a hot journal
// beside it. True when the file was changed by the transaction and the journal is hot.
inline bool leaveHotJournal(const QString& path, const QStringList& statements)
{
    const QString work = path + QStringLiteral(".hot-work");
    QFile::remove(work);
    QFile::remove(work + QStringLiteral("-journal"));
    if (!QFile::copy(path, work))
        return false;
    const QByteArray before = readFile(path);
    QByteArray file;
    QByteArray journal;
    const QString name = QStringLiteral("hotjournal ") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(work);
        if (db.open()) {
            QSqlQuery q(db);
            bool ok = q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.exec(QStringLiteral("PRAGMA cache_size = 2"))
                      && q.exec(QStringLiteral("BEGIN"));
            // Pages enough to be spilled: the cache holds two.
            ok = ok && q.exec(QStringLiteral("CREATE TABLE HotJournalFiller (b BLOB)"));
            for (int i = 0; ok && i < 200; ++i)
                ok = q.exec(QStringLiteral("INSERT INTO HotJournalFiller VALUES (randomblob(400))"));
            for (const QString& s : statements)
                ok = ok && q.exec(s);
            if (ok) {
                file = readFile(work);
                journal = readFile(work + QStringLiteral("-journal"));
            }
            q.exec(QStringLiteral("ROLLBACK"));
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QFile::remove(work);
    QFile::remove(work + QStringLiteral("-journal"));
    if (file.isEmpty() || file == before || !journal.startsWith(kJournalMagic))
        return false;
    writeFile(path, file);
    writeFile(path + QStringLiteral("-journal"), journal);
    return true;
}

// Whether a read-only open of `path` reads it (it fails while a hot journal waits beside it:
// "attempt to write a readonly database").
inline bool readsReadOnly(const QString& path)
{
    const QString name = QStringLiteral("readonly ") + path;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}


// Leaves the change of `statement` committed into a WAL beside the database `path` (the file in
// WAL mode and its "-wal" taken while the writer still has them open, before any checkpoint):
// SQLite reads the change, the file alone lacks it. True when the WAL holds it.
inline bool leaveCommittedWal(const QString& path, const QString& statement)
{
    const QString writer = path + QStringLiteral(".wal-work");
    for (const char* e : {"", "-wal", "-shm"})
        QFile::remove(writer + QLatin1String(e));
    if (!QFile::copy(path, writer))
        return false;
    bool ok = false;
    const QString name = QStringLiteral("walwriter ") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(writer);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            q.finish();
            ok = ok && q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")) && q.exec(statement) && q.numRowsAffected() > 0;
            q.finish();
            const QByteArray wal = readFile(writer + QStringLiteral("-wal"));
            ok = ok && !wal.isEmpty();
            if (ok) {
                writeFile(path, readFile(writer));
                writeFile(path + QStringLiteral("-wal"), wal);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    for (const char* e : {"", "-wal", "-shm"})
        QFile::remove(writer + QLatin1String(e));
    return ok;
}

} // namespace testsupport
