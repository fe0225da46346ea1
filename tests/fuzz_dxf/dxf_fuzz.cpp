// libFuzzer target of the DXF reader of the bridge library's CAD import: every input is written
// to a file and read through readCadFile (the bounded read, the refusal of other formats by
// their first bytes, then the DXF text). A refusal names the file and says why, and holds no
// drawing; a drawing read keeps every polyline's two coordinate lists of one length. Built with
// -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run with tests/run_fuzz.sh dxf.
#include "bridge/cad_model.h"
#include "fuzzinput.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzsupport::InputFolder s(QStringLiteral(".dxf"));
    if (!s.write(data, size))
        return 0;
    const trelcad::CadReadResult r = trelcad::readCadFile(s.input);
    if (!r.ok) {
        const QString head = trelcad::readFailedMessage(s.input) + QLatin1Char('\n');
        if (!r.message.startsWith(head) || r.message.size() == head.size() || !r.drawing.empty())
            std::abort(); // named, with its reason, and nothing read
        return 0;
    }
    for (const trelcad::CadLayer& layer : r.drawing.layers())
        for (const trelcad::CadEntity& e : layer.entities)
            if (e.xs.size() != e.ys.size())
                std::abort();
    // The bytes alone give the same outcome as the file.
    if (!trelcad::readDxf(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))).ok)
        std::abort();
    return 0;
}
