#pragma once
// Where an engine finds the windows of its screens. The window layer installs its
// implementation of the engine's screen interface at start-up; until then (and in tests of
// logic) the interface itself answers, whose every screen is "cancelled". One host per
// screen interface.
template <class Screens> class ScreenHost {
public:
    // The screens in use: the installed ones, else the interface's own answers.
    static Screens& current()
    {
        static Screens none;
        return installed() ? *installed() : none;
    }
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
