// A start of the program as "TELVOR16 /DDE" makes it, with the program's own start (the sweep,
// the filling of the program folder, the master databases loaded by the anchor engine) and no
// window: the tests run two of them at one moment on one empty program folder (TELVOR_HOME).
// It says "ready" on its standard output and starts when a line arrives on its standard input;
// it ends with 0 when the start went on, 1 when it ended at a message (written, as every
// message of the start, on its standard error).
#include "model/design.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "shell/engineobjects.h"
#include "shell/programstate.h"
#include "shell/startup.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The windows of a DDE start: none.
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

} // namespace

int main(int argc, char** argv)
{
    savefile::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TELVOR16"));
    msg::setPresenter([](const msg::Request& r) {
        std::fprintf(stderr, "%s\n", r.text.toUtf8().constData());
        return msg::defaultAnswer(r);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    Design design;
    shell::ProgramState state;
    NoWindows windows;
    const bool started = shell::StartProgram(design, state, windows, QStringLiteral("/DDE"));
    shell::ReleaseEngines(design);
    return started ? 0 : 1;
}
