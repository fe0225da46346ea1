// libFuzzer target of the files opened by number: every input is written to a file, opened for
// binary access through the bounded read of the file table and read as typed values, the kinds
// chosen by its own first bytes, until a read is refused; closing it leaves the file as it was.
// Built with -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run with
// tests/run_fuzz.sh binaryfile.
#include "platform/vberror.h"
#include "fuzzinput.h"
#include "platform/vbfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzsupport::InputFolder s(QStringLiteral(".bin"));
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!s.write(data, size))
        return 0;
    vb::FileTable& table = vb::FileTable::instance();
    const int16_t fnum = table.freeFile();
    table.open(fnum, s.input, vb::OpenMode::Binary);
    vb::BinaryFile& f = table.file(fnum);
    if (f.bytes() != input)
        std::abort();
    // The first 16 bytes choose the kinds of the reads, round and round.
    const qsizetype plan = std::min<qsizetype>(16, input.size());
    try {
        for (qsizetype i = 0; plan > 0 && i < 4096; ++i) {
            switch (static_cast<uint8_t>(input.at(i % plan)) % 9) {
            case 0: (void)f.readInt16(); break;
            case 1: (void)f.readInt32(); break;
            case 2: (void)f.readDouble(); break;
            case 3: (void)f.readSingle(); break;
            case 4: (void)f.readText(); break;
            case 5: (void)f.readVariant(); break;
            case 6: (void)f.readLine(); break;
            case 7: f.requireAvailable(f.readInt32(), 8); break;
            default: (void)f.readCurrency(); break;
            }
        }
    } catch (const vb::VbError&) {
        // a refused read ends the reading
    }
    table.close(fnum);
    QFile back(s.input);
    if (!back.open(QIODevice::ReadOnly) || back.readAll() != input)
        std::abort(); // reading writes nothing back
    return 0;
}
