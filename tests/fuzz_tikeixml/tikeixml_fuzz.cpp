// libFuzzer target of the common terrain file: every input is parsed as a whole file. A refusal
// must say why; a file that is read is put into a fresh design, whose lines and layers stay
// within the section's limits, and what the program then writes of that design it must read
// back with the same lines. Built with -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run
// with tests/run_fuzz.sh tikeixml.
#include "links/tikeixml.h"
#include "model/design.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ConectXML::TikeiFileData parsed;
    QString message;
    int style = 0;
    if (!ConectXML::ParseTikeiXml(bytes, parsed, &message, &style)) {
        if (message.isEmpty())
            std::abort(); // every refusal gives its reason
        return 0;
    }
    if (parsed.strata.size() > static_cast<size_t>(ConectXML::kTikeiMaxStrata)
        || parsed.layers.size() > static_cast<size_t>(ConectXML::kTikeiMaxLayers))
        std::abort();
    for (const ConectXML::TikeiLayer& layer : parsed.layers)
        if (layer.color && (*layer.color < 0 || *layer.color > 0xFFFFFF))
            std::abort();

    Design d;
    ConectXML::ApplyTikeiFile(parsed, d);
    for (int l = 0; l < ZahyouTable::kLines; ++l)
        if (d.ZahyouCount[static_cast<size_t>(l)] < 0 || d.ZahyouCount[static_cast<size_t>(l)] > ZahyouTable::kPoints)
            std::abort();

    // What the program writes of the section it read, it reads back (the slip surface and the
    // anchorage ground point for point; the ground line is compacted again on every read).
    ConectXML::TikeiFileData back;
    if (!ConectXML::ParseTikeiXml(ConectXML::TikeiXmlBytes(d, ConectXML::TikeiWriteInput{}), back, &message, &style))
        std::abort();
    Design again;
    ConectXML::ApplyTikeiFile(back, again);
    for (int l = 1; l <= 2; ++l)
        if (again.ZahyouCount[static_cast<size_t>(l)] != d.ZahyouCount[static_cast<size_t>(l)])
            std::abort();
    return 0;
}
