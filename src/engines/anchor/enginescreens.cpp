#include "engines/anchor/enginescreens.h"

#include "platform/screenhost.h"

namespace Ostrel16 {

EngineScreens& engineScreens() { return ScreenHost<EngineScreens>::current(); }

EngineScreens* setEngineScreens(EngineScreens* screens) { return ScreenHost<EngineScreens>::install(screens); }

} // namespace Ostrel16
