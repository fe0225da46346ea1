#pragma once
// A copy of a database as SQLite reads it. The bytes of a database file alone are not what
// SQLite reads: a hot journal beside it (a change its program never committed) is rolled back
// at the next open, and in WAL mode the committed changes may still lie in its "-wal". A copy
// the program makes of a database (the take-over's copy of an older file) takes the file with
// its journals ("-journal", "-wal"; the "-shm" is SQLite's index of the WAL, made anew) and
// opens the copy where it lies, so that SQLite settles it there: the hot journal rolled back,
// the WAL's committed frames written into the file, the file left in rollback-journal mode
// with no journal beside it. The source and the names beside it are only read. A journal that
// SQLite would not play (an empty one, as SQLite's TRUNCATE journal mode leaves after every
// write; one whose header is zeroed, as its PERSIST mode leaves; a WAL without a frame) is no
// journal: it is not copied and stops nothing. A database that is a symbolic link has its
// journals beside the file it leads to, where SQLite keeps them: they are taken from there.
#include <QString>

namespace masterfolder {

// Whether SQLite would play the journal `journal` ("<database>-journal" or "-wal") into its
// database: a regular file that is not empty and, for a rollback journal, whose header is not
// zeroed. A journal that cannot be read here counts as one.
bool JournalWouldPlay(const QString& journal);

// Copies the database `from` as SQLite reads it to `to` (a name in a folder of the program's
// own, with no journal beside it). False with `error` naming the file when a name beside the
// source is no regular file (a FIFO, a folder, a link: refused unopened), a file cannot be
// copied, or the copy cannot be settled; a copy left half made is only ever under `to` and its
// journals' names.
bool CopyAsRead(const QString& from, const QString& to, QString* error);

} // namespace masterfolder
