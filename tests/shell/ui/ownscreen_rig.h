#pragma once
// The program's windows over a shell rig with the program's own section screen in place of the
// rig's stand-in, the main window shown: the windows as the program stacks them.
#include "../mainmenu_rig.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"

namespace shellrig {

struct OwnScreenWindows {
    explicit OwnScreenWindows(Rig& r) : windows(r.d, r.s, r.files, ownScreen(r.later))
    {
        windows.showMainWindow();
        main = windows.mainWindow();
        screen = main ? main->logic().later().coordinate_INPUT : nullptr;
    }
    shellui::ProgramWindows windows;
    shellui::frmMainMenu* main = nullptr;
    shell::SectionScreenWindow* screen = nullptr;

private:
    static shell::InstalledWindows ownScreen(shell::InstalledWindows later)
    {
        later.coordinate_INPUT = nullptr;
        return later;
    }
};

} // namespace shellrig
