// Fuzz target of the bridge library's reader of a stability document's head (the version and
// the signature text with its length prefixes, in bytes or UTF-16). Beyond the sanitizers it
// checks what the reader promises: a version only for a document, and the same answer for the
// input as for the input cut to the most bytes a head can take, which is all the reader of a
// file reads of it.
//
// Built with libFuzzer (TELVOR_FUZZ=ON, clang) or, in every other build, with a driver that
// runs the files given on the command line once each (the smoke test on the seed corpus).
#include "bridge/stability.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    int32_t version = -12345;
    const trelstab::DocumentKind kind = trelstab::inspectDocumentHead(bytes, &version);
    if (kind != trelstab::DocumentKind::Document && version != -12345)
        std::abort(); // a version handed out for a file that is no document
    int32_t again = -12345;
    if (trelstab::inspectDocumentHead(bytes.left(trelstab::kDocumentHeadBytes), &again) != kind
        || (kind == trelstab::DocumentKind::Document && again != version))
        std::abort(); // the head alone answers otherwise than the whole
    return 0;
}
