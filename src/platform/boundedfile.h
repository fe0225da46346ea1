#pragma once
// The one bounded read of a whole file. Every reader of a file from outside takes its bytes
// through it with the largest size its format can have: a larger file is refused by its size
// before a byte is read, so a huge or endless file (a 2 GB file that starts like a project, a
// device) costs no memory and no time. Only a regular file (or a symbolic link to one) is
// opened: a FIFO, a device or a socket is refused by what it is before it is opened, so a FIFO
// without a writer named in a file dialog never blocks the program.
#include <QByteArray>
#include <QString>

namespace boundedfile {

enum class Read {
    Ok,       // the whole file is in `out`
    Missing,  // it cannot be opened (missing, a folder, no permission)
    NotAFile, // a FIFO, a device or a socket: refused unopened, nothing read
    TooLarge, // larger than the limit: nothing read
    Damaged,  // it could not be read whole
};

// The whole of the file at `path`, read at its own size when that is at most `limit` bytes.
Read read(const QString& path, qint64 limit, QByteArray* out);
// The first `count` bytes of the file at `path` (fewer when it is shorter), opened as `read`
// opens it: for a reader that tells a file of another kind by its head before reading it whole.
Read readHead(const QString& path, qint64 count, QByteArray* out);

// Whether the file at `path` holds exactly `expected`, opened as `read` opens it: its size is
// asked first (a file of another size differs without a byte read), then its bytes are read in
// blocks and compared, the reading stopped at the first block that differs. A file that grew
// while it was read differs too.
enum class Match {
    Same,     // the file holds `expected`, byte for byte
    Differs,  // it holds other bytes
    Missing,  // it cannot be opened (missing, a folder, no permission)
    NotAFile, // a FIFO, a device or a socket: refused unopened
    Damaged,  // it could not be read
};
Match compare(const QString& path, const QByteArray& expected);

// The SHA-256 of the file at `path` and its size, opened as `read` opens it and read in blocks
// (no copy of it held), when it is at most `limit` bytes: for a record of a file that is moved,
// not read, and may be larger than anything read whole. A file that grew or shrank while it was
// read is Damaged.
Read digest(const QString& path, qint64 limit, qint64* size, QByteArray* sha256);

// 「ファイル「<path>」は大きすぎるため読み込めません（<n> バイトを超えています）。」: the message of a
// refused file, naming it and the limit of its kind.
QString tooLargeMessage(const QString& path, qint64 limit);
// The same without the file's name (「大きすぎるため読み込めません（…）。」), for a list that names
// the file at the head of each line.
QString tooLargeReason(qint64 limit);

// 「ファイル「<path>」は通常のファイルではありません（FIFO、デバイスなど）。」: the message of a file
// refused for what it is, and its reason without the name.
QString notAFileMessage(const QString& path);
QString notAFileReason();

// What stands under a name, asked of the name alone (nothing is opened, a symbolic link is
// followed): for a file that a library opens itself (a database), refused before it is handed
// over when it is no regular file, so that a FIFO never holds the open.
enum class Entry {
    Missing, // nothing of that name (or it cannot be asked)
    File,    // a regular file
    Folder,  // a folder
    Other,   // a FIFO, a device or a socket
};
Entry entryAt(const QString& path);
// 「ファイル「<path>」はフォルダーです。」: the message of a folder where a file belongs.
QString folderMessage(const QString& path);

} // namespace boundedfile
