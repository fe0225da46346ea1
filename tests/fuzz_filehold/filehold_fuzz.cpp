// libFuzzer target of the hold records of open project files (platform/filehold.h): every input
// is parsed as a record's text, then written beside a project file as the record of another
// machine's program ("0badcafe", process 4242), and in the private folder as the record of
// process 2147480001 (no holder keeps it locked), and the project's holders asked for; a line
// "path=@" is written as "path=" and the project's path. A record accepted has a pid above 0 and
// a system mark, and its text written again parses back to it; the holders name that program
// exactly when the input is a record of it of at most 4096 bytes (the most a record file is
// read), and the private folder's record exactly when it is one of the project, of process
// 2147480001 (the number of its name) and either of another system or of this one without a
// lock (an earlier version's form), which count while fresh; one of this system with "lock=1"
// whose lock no one holds counts for no one. A sweep of the private folder then removes no
// record of another system nor one of an earlier version's form (fresh), and removes a file that
// is no record and a record of this system with "lock=1". The input also gives values for the
// record writer, whose text must parse back to them (the lock's mark by the input's length). Built with -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt);
// run with tests/run_fuzz.sh filehold.
#include "platform/filehold.h"
#include "platform/scratch.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool sameHoldRecord(const filehold::Record& a, const filehold::Record& b)
{
    return a.path == b.path && a.pid == b.pid && a.start == b.start && a.system == b.system && a.host == b.host
        && a.locked == b.locked;
}

// A folder with a project file and the name of the record beside it of the other machine's
// program.
struct HoldFolder {
    HoldFolder()
    {
        scratch::testing::setSystemMark(QStringLiteral("5e1f5e1f"));
        QFile f(dir.filePath(QStringLiteral("p.tvr")));
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        project = QFileInfo(f.fileName()).canonicalFilePath();
        record = scratch::NameBeside(project, QStringLiteral(".telvor-hold-0badcafe-4242"));
        // The private folder as the program makes it, the user's alone.
        const QString runtime = QFileInfo(dir.filePath(QStringLiteral("runtime"))).absoluteFilePath();
        const QString holds = runtime + QStringLiteral("/telvor/holds");
        if (!QDir().mkpath(holds))
            std::abort();
        for (const QString& folder : {runtime + QStringLiteral("/telvor"), holds})
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const QByteArray key =
            QCryptographicHash::hash(QFile::encodeName(project), QCryptographicHash::Sha256).toHex().left(16);
        local = holds + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral("-2147480001.hold");
    }
    QTemporaryDir dir;
    QString project;
    QString record;
    QString local;
};

qint64 holdNumber(const uint8_t* data)
{
    qint64 v = 0;
    std::memcpy(&v, data, sizeof v);
    return v;
}

// The values of a record the writer can write, from the input: two numbers, then the path, the
// system mark and the host, parted by zero bytes, without line breaks.
void checkWrittenRecord(const uint8_t* data, size_t size)
{
    if (size < 16)
        return;
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data) + 16, static_cast<qsizetype>(size - 16)).split('\0');
    auto part = [&parts](qsizetype i) { return i < parts.size() ? parts[i] : QByteArray(); };
    filehold::Record r;
    r.pid = holdNumber(data);
    r.start = holdNumber(data + 8);
    r.path = QString::fromUtf8(part(0)).remove(QLatin1Char('\n'));
    r.system = QString::fromLatin1(part(1)).remove(QLatin1Char('\n'));
    r.host = QString::fromUtf8(part(2)).remove(QLatin1Char('\n'));
    r.locked = size % 2 == 1;
    filehold::Record back;
    const bool parsed = filehold::ParseRecord(filehold::RecordText(r), &back);
    if (parsed != (r.pid > 0 && !r.system.isEmpty()))
        std::abort(); // a written record is refused exactly when it has no pid or no system mark
    if (parsed && !sameHoldRecord(back, r))
        std::abort(); // a written record reads back to its values
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const HoldFolder h;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    filehold::Record r;
    const bool accepted = filehold::ParseRecord(bytes, &r);
    if (accepted) {
        if (r.pid <= 0 || r.system.isEmpty() || !bytes.startsWith("TELVOR16 hold\n"))
            std::abort();
        filehold::Record again;
        if (!filehold::ParseRecord(filehold::RecordText(r), &again) || !sameHoldRecord(again, r))
            std::abort(); // what was read, written again, reads back the same
    }
    // The same bytes as the record of the other machine's program beside the project, and as a
    // record of the private folder.
    QByteArray written = bytes;
    written.replace("path=@\n", "path=" + QFile::encodeName(h.project) + '\n');
    for (const QString& file : {h.record, h.local}) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(written) != written.size())
            return 0;
    }
    filehold::Record w;
    const bool writtenAccepted = written.size() <= 4096 && filehold::ParseRecord(written, &w);
    // A record file is read when it is at most 4096 bytes long.
    const bool ofThatProgram = writtenAccepted && w.system == QStringLiteral("0badcafe") && w.pid == 4242;
    const bool ofThisSystem = writtenAccepted && w.system == QStringLiteral("5e1f5e1f");
    const bool localCounts =
        writtenAccepted && w.pid == 2147480001 && w.path == h.project && (!ofThisSystem || !w.locked);
    const std::vector<filehold::Holder> holders = filehold::Holders(h.project);
    if (holders.size() != (ofThatProgram || localCounts ? 1u : 0u))
        std::abort(); // a record counts (it is fresh) exactly when it is one of that program
    if (ofThatProgram && (holders[0].thisMachine || holders[0].pid != 4242 || holders[0].host != w.host))
        std::abort();
    if (localCounts && (holders[0].thisMachine != ofThisSystem || holders[0].pid != 2147480001 || holders[0].host != w.host))
        std::abort();
    // The sweep of the private folder: a record of another system, and a fresh one of an earlier
    // version's form, stay; one that is none, or of this system with a lock no one holds, goes.
    filehold::RemoveStaleHolds();
    const bool stays = writtenAccepted && (!ofThisSystem || !w.locked);
    if (stays != QFileInfo::exists(h.local))
        std::abort();
    checkWrittenRecord(data, size);
    return 0;
}
