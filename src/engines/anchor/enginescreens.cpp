#include "engines/anchor/enginescreens.h"

namespace Ostrel16 {

namespace {
EngineScreens*& installed()
{
    static EngineScreens* screens = nullptr;
    return screens;
}
} // namespace

int16_t EngineScreens::ancSettings(AncCalc&, SingleRun&, const AncDesignRecord& record, int16_t&, int16_t&, CheckSet&,
                                   rec::RecordImage&, const WindowRect&, int16_t&, int16_t&, int16_t&, int16_t&,
                                   AncDesignRecord& out, uint8_t& nextStep)
{
    out = record;
    nextStep = 0;
    return 0;
}

int16_t EngineScreens::limits(AncCalc&, int16_t) { return 0; }
int16_t EngineScreens::allowable(int16_t) { return 0; }
int16_t EngineScreens::drillDiameters(int16_t) { return 0; }
int16_t EngineScreens::tendonStandards(int16_t, QString*) { return 0; }
int16_t EngineScreens::searchTable() { return 0; }

EngineScreens& engineScreens()
{
    static EngineScreens none;
    return installed() ? *installed() : none;
}

EngineScreens* setEngineScreens(EngineScreens* screens)
{
    EngineScreens* before = installed();
    installed() = screens;
    return before;
}

} // namespace Ostrel16
