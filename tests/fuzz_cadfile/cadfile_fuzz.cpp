// libFuzzer target of the CAD document-file reader: every input is read as a whole file and,
// sealed with its digest, as a body, so that damaged contents get past the digest. A drawing
// that loads is written again as a document file and as DXF; the document file must read
// back and write the same bytes. Built with -DTELVOR_FUZZ=ON by clang (see
// tests/CMakeLists.txt); run with tests/run_fuzz.sh cadfile.
#include "platform/cadfile.h"
#include "platform/cadsink.h"
#include "platform/dxfwriter.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& bytes : {raw, cadfile::seal(raw)}) {
        auto doc = std::make_unique<cad::CadDocument>();
        QString reason;
        if (!cadfile::read(bytes, *doc, &reason)) {
            if (reason.isEmpty())
                std::abort(); // every refusal gives its reason
            continue;
        }
        const QByteArray again = cadfile::write(*doc);
        auto copy = std::make_unique<cad::CadDocument>();
        if (!cadfile::read(again, *copy, &reason) || cadfile::write(*copy) != again)
            std::abort();
        (void)dxf::write(*doc);
    }
    return 0;
}
