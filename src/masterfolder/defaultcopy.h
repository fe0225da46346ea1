#pragma once
// The default databases as the working folder gets them. A default copy
// (TelvorData/Default/<file>) is put under a working name as SQLite reads it (CopyAsRead: a hot
// journal beside it rolled back, a WAL's committed frames in, the copy in rollback-journal mode
// with no journal beside it), never over a working file that holds the engineer's bytes. "The
// default's bytes" that tell a landed default from a file of the engineer's are those of that
// copy, so that a default in WAL mode or with a journal beside it is known again under the
// working name.
#include <QByteArray>
#include <QString>

namespace masterfolder {

// The bytes of the database `path` as SQLite reads it: the file itself when no journal lies
// beside it and it is in rollback-journal mode, else those of a copy of it settled by SQLite in
// a working folder of this process. False with `error` naming the file when it cannot be read
// or copied (a FIFO, a folder or a link under a journal's name beside it is refused unopened).
bool BytesAsRead(const QString& path, QByteArray* bytes, QString* error = nullptr);

// Whether the file `path` holds the very bytes of the default database `fileName` as SQLite
// reads it (a file that holds nothing of the engineer's).
bool IsDefaultAsRead(const QString& path, const QString& fileName);

// Puts the default of the master database `fileName` under its working name as SQLite reads
// it, building the default first when it is missing or damaged (basDB::BuildDefaultDatabase).
// Refused, with `error` naming the file, when the working file or one of its journals holds a
// byte of the engineer's (HoldsEngineersBytes): it is first moved aside (KeepAside), never
// written over. Empty journals under the working name go; the working file is replaced whole
// or not at all.
bool CopyDefault(const QString& fileName, QString* error);

// A default made ready beside its working file before the working file is touched: the
// default as SQLite reads it, written whole under a save's temporary name of this process
// beside it. A default that cannot be read, or a disk that cannot take it, stops the change
// before anything is moved, naming the file. What was made ready goes with the object.
class ReadyDefault {
public:
    ReadyDefault() = default;
    ~ReadyDefault();
    ReadyDefault(const ReadyDefault&) = delete;
    ReadyDefault& operator=(const ReadyDefault&) = delete;

    // Builds the default of `fileName` when needed and writes it beside the working file.
    bool prepare(const QString& fileName, QString* error);

    // Whether a default is ready (prepared and not yet put in).
    bool isReady() const { return !ready_.isEmpty(); }

    // Puts the ready default in under the working name `target` by a rename over it: no second
    // copy is written, so a disk that took the ready default cannot stop it for room. False with
    // `error` naming the file when the rename fails.
    bool putIn(const QString& target, QString* error);

private:
    QString ready_;
};

// Whether the file `path` or one of its journals holds a byte that would be lost if something
// were put in its place: a file that is the default's very bytes, as SQLite reads the default
// (BytesAsRead), holds nothing of the engineer's.
bool HoldsEngineersBytes(const QString& path, const QString& defaultPath);

} // namespace masterfolder
