#pragma once
// The program's start without its windows, as a DDE start or a measurement runs it: a new
// design, the start on the given program state, the release of the engines.
#include "model/design.h"
#include "shell/engineobjects.h"
#include "shell/programstate.h"
#include "shell/startup.h"

namespace testsupport {

// The windows of a start without windows: none, and nothing to install.
class NoWindows : public shell::StartupHost {
public:
    QStringList printerFontNames() override { return {}; }
    void showSplash() override {}
    void closeSplash() override {}
    void processEvents() override {}
    void setBusyCursor(bool) override {}
    void installOutputs() override {}
    void showMainWindow() override {}
    void startDdeService() override {}
    int16_t loadProjectFile(const QString&) override { return 0; }
    void readCadQuantityData(const QString&) override {}
    void openQuantityWindow() override {}
    void recentFileMenuChanged() override {}
};

// One start on a new design with the command line `arguments`; true when the start went on,
// false when it ended at a message.
inline bool startWithoutWindows(shell::ProgramState& state, const QString& arguments)
{
    Design design;
    NoWindows windows;
    const bool started = shell::StartProgram(design, state, windows, arguments);
    shell::ReleaseEngines(design);
    return started;
}

} // namespace testsupport
