#include "engines/reaction/hanscreens.h"

namespace Pavek16 {

namespace {
HanScreens*& installedScreens()
{
    static HanScreens* screens = nullptr;
    return screens;
}
} // namespace

HanScreens& hanScreens()
{
    static HanScreens none;
    return installedScreens() ? *installedScreens() : none;
}

HanScreens* setHanScreens(HanScreens* screens)
{
    HanScreens* before = installedScreens();
    installedScreens() = screens;
    return before;
}

} // namespace Pavek16
