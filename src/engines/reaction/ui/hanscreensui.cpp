#include "engines/reaction/ui/hanscreensui.h"

#include "engines/reaction/ui/safetyfactordialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "engines/reaction/ui/tabledialog.h"

namespace Pavek16::ui {

int16_t HanScreensUi::settingsDialog(HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou, Uragome& uragome,
                                     GenbaFrameListPtr frames, const WindowPlace& place, int16_t& nextStep)
{
    return SettingsDialog::run(han, aux, seinou, uragome, std::move(frames), place.left, place.top, place.height,
                               place.width, nextStep, owner_);
}

int16_t HanScreensUi::safetyFactorDialog(GammaKeisuu& factors)
{
    return SafetyFactorDialog::run(factors, owner_);
}

int16_t HanScreensUi::tableDialog(TableScreen& screen, const WindowPlace& place)
{
    return TableDialog::run(screen, place.left, place.top, place.height, place.width, owner_);
}

HanScreensUi& installHanScreens(QWidget* owner)
{
    static HanScreensUi screens;
    if (owner)
        screens.setOwner(owner);
    setHanScreens(&screens);
    return screens;
}

} // namespace Pavek16::ui
