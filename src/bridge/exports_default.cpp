// Default definitions of the exports of the stability-document reader and the CAD import.
// They are weak: the reader's and the import's own definitions replace them when they are
// linked into the library. Until then each answers with its failure result.
#include "bridge/model.h"
#include "bridge/trelin.h"

#define TRELIN_WEAK __attribute__((weak))

extern "C" {

TRELIN_WEAK int TrelIn_Load(const char*)
{
    return 0;
}

TRELIN_WEAK int TrelIn_OpenSelect(char*)
{
    return 0;
}

TRELIN_WEAK void TrelIn_GetCasePac(TrelCasePac*) {}

TRELIN_WEAK void TrelIn_GetMainName(char*) {}

TRELIN_WEAK void TrelIn_SetDefaultExt(const char* ext)
{
    trel::state().defaultExt = ext ? ext : "";
}

TRELIN_WEAK int TrelIn_OpenCadFile(const char*, int, int, int, int, int, int, int, int)
{
    return 0;
}

TRELIN_WEAK double TrelIn_GetModelBottom(void)
{
    return trel::state().modelBottom;
}

} // extern "C"
