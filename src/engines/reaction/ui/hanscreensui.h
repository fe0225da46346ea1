#pragma once
// The window layer's screens of the reaction-body engine: the engine's screen operations
// (screenhooks.h) open these dialogs. The program installs them once at start-up.
#include "engines/reaction/screenhooks.h"

#include <QPointer>
#include <QWidget>

namespace Pavek16::ui {

class HanScreensUi : public HanScreens {
public:
    explicit HanScreensUi(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    int16_t settingsDialog(HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou, Uragome& uragome,
                           GenbaFrameListPtr frames, const WindowPlace& place, int16_t& nextStep) override;
    int16_t safetyFactorDialog(GammaKeisuu& factors) override;
    int16_t tableDialog(TableScreen& screen, const WindowPlace& place) override;

private:
    QPointer<QWidget> owner_;
};

// Installs the program's screens (one instance for the whole run); `owner` becomes the
// parent of the screens. Returns the instance.
HanScreensUi& installHanScreens(QWidget* owner = nullptr);

} // namespace Pavek16::ui
