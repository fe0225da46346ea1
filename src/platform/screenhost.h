#pragma once
// Where an engine finds the windows of its screens. The window layer installs its
// implementation of the engine's screen interface at start-up; the interfaces have no answers
// of their own, so a screen asked for before any was installed is a run-time error that names
// it, never a silent "cancelled". Tests of logic install stand-ins of their own. One host per
// screen interface.
#include "platform/vbraise.h"

#include <QString>

template <class Screens> class ScreenHost {
public:
    // The screens in use; raises a run-time error when none were installed.
    static Screens& current()
    {
        if (!installed())
            vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("画面"),
                      QStringLiteral("画面が組み込まれていないため、開けません。"));
        return *installed();
    }
    // True when screens are installed.
    static bool ready() { return installed() != nullptr; }
    // Installs `screens` (not owned; null removes) and returns the ones it replaces.
    static Screens* install(Screens* screens)
    {
        Screens* before = installed();
        installed() = screens;
        return before;
    }

private:
    static Screens*& installed()
    {
        static Screens* screens = nullptr;
        return screens;
    }
};
