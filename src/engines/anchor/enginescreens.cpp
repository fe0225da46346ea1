#include "engines/anchor/enginescreens.h"

namespace Ostrel16 {

namespace {
EngineScreens*& current()
{
    static EngineScreens* screens = nullptr;
    return screens;
}
} // namespace

EngineScreens* engineScreens() { return current(); }

EngineScreens* setEngineScreens(EngineScreens* screens)
{
    EngineScreens* before = current();
    current() = screens;
    return before;
}

} // namespace Ostrel16
