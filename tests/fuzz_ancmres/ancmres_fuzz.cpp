// libFuzzer target of the anchor-calculation interchange file: every input is written to the
// file and read by each kind of reader through ReadAncMResFile (the bounded read, then the
// values). The file is gone after every read; a refused file leaves the values and the
// reaction-body record as they were. Built with -DTELVOR_FUZZ=ON by clang (see
// tests/CMakeLists.txt); run with tests/run_fuzz.sh ancmres.
#include "model/ancmres.h"
#include "fuzzinput.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzsupport::InputFolder s(QStringLiteral(".tmp"));
    for (const int16_t kind : {int16_t{0}, mdlMain::AncMResKind::SlopeAnchor, mdlMain::AncMResKind::EarthRetaining}) {
        if (!s.write(data, size))
            return 0;
        mdlMain::AncMResultValues result;
        result.Rows = 77;
        HanAuxRecord aux;
        aux.setGroupValue(1, 1, 55);
        const mdlMain::AncMResultValues resultBefore = result;
        const HanAuxRecord auxBefore = aux;
        const uint8_t read = mdlMain::ReadAncMResFile(s.input, kind, result, aux);
        if (QFile::exists(s.input))
            std::abort(); // read once, then gone, whatever it held
        if (read != 0 && read != 1)
            std::abort();
        if (read == 1 && (!(result == resultBefore) || !(aux == auxBefore)))
            std::abort(); // a refused file changes nothing
    }
    return 0;
}
