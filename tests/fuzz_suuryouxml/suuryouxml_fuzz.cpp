// libFuzzer target of the CAD program's quantity-condition file: every input is parsed as a
// whole file. A refusal must say why; a file that is read is put into fresh conditions, whose
// anchor types are exactly the file's rows within the grid's limits. Built with
// -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run with tests/run_fuzz.sh suuryouxml.
#include "data/suuryoujyouken.h"
#include "links/suuryouxml.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ConectXML::SuuryouXmlData parsed;
    ConectXML::SuuryouXmlError error;
    if (!ConectXML::ParseSuuryouXml(bytes, parsed, error)) {
        if (error.Detail.isEmpty())
            std::abort(); // every refusal gives its reason
        return 0;
    }
    if (parsed.Rows.size() > static_cast<size_t>(ConectXML::kSuuryouMaxTypes) || (!parsed.HasRows && !parsed.Rows.empty()))
        std::abort();
    CDataSuuryouJyouken target;
    target.AnctyouList()->AddNew();
    ConectXML::ApplySuuryouXml(parsed, target);
    const int expected = parsed.HasRows ? static_cast<int>(parsed.Rows.size()) : 1;
    if (target.AnctyouList()->count() != expected)
        std::abort();
    for (const ConectXML::SuuryouXmlRow& r : parsed.Rows) {
        if (r.AncName.size() > 30 || (r.AncHonsuu != -32768 && (r.AncHonsuu < 0 || r.AncHonsuu > 999)))
            std::abort();
        for (double v : r.Sakukou)
            if (v != -1E+308 && !(v >= 0 && v <= 999.9))
                std::abort();
    }
    return 0;
}
