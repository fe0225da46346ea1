// The frame of the library: the test export, the model's lifetime between TrelIn_Init and
// TrelIn_Exit, and the release when the library is unloaded.
#include "bridge/model.h"
#include "bridge/trelin.h"

#include <cstring>

extern "C" {

int TrelIn_Test(char* text)
{
    static const char kText[] = "TrelIn.dll Test";
    static_assert(sizeof(kText) == 16);
    if (text)
        std::memcpy(text, kText, sizeof(kText));
    return 1;
}

void TrelIn_Init(void)
{
    trel::init();
}

void TrelIn_Exit(void)
{
    trel::release();
}

} // extern "C"

namespace {
// A caller that forgot the closing TrelIn_Exit leaves nothing behind when it unloads us.
__attribute__((destructor)) void releaseOnUnload()
{
    trel::release();
}
} // namespace
