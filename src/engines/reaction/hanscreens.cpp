#include "engines/reaction/hanscreens.h"

#include "platform/screenhost.h"

namespace Pavek16 {

HanScreens& hanScreens() { return ScreenHost<HanScreens>::current(); }

HanScreens* setHanScreens(HanScreens* screens) { return ScreenHost<HanScreens>::install(screens); }

} // namespace Pavek16
