// libFuzzer target of the cost data files: every input is written to a file and read through
// the bounded reads of the engine's file cache and of the converter's text, then parsed; a text
// the converter takes, changed, must read again. Built with -DTELVOR_FUZZ=ON by clang
// (see tests/CMakeLists.txt); run with tests/run_fuzz.sh costdata.
#include "engines/cost/costdata.h"
#include "fuzzinput.h"
#include "engines/cost/costfileedit.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzsupport::InputFolder s(QStringLiteral(".t160"));
    if (!s.write(data, size))
        return 0;
    Ostrel16::CostDataCache& cache = Ostrel16::CostDataCache::instance();
    cache.clear(); // the same size and time would otherwise give the file parsed before
    const Ostrel16::CostDataFilePtr file = cache.file(s.input);
    if (!file->exists())
        std::abort(); // a small regular file is always read
    (void)file->isValid(Ostrel16::kKindUnitPrice);
    (void)file->value(QStringLiteral("A.GROUT"));
    Ostrel16::CostFileText text;
    QString error;
    if (text.load(s.input, error)) {
        if (!text.items().empty())
            (void)text.set(text.items().front().code, QStringLiteral("1.5"), QStringLiteral("fuzz"));
        Ostrel16::CostFileText again;
        if (!again.parse(text.bytes(), error))
            std::abort(); // what the converter writes, it reads
    } else if (error.isEmpty()) {
        std::abort(); // every refusal says why
    }
    return 0;
}
