// A start of the program as "TELVOR16 /DDE" makes it, with the program's own start (the sweep,
// the filling of the program folder, the master databases loaded by the anchor engine) and no
// window: the tests run two of them at one moment on one empty program folder (TELVOR_HOME).
// It says "ready" on its standard output and starts when a line arrives on its standard input;
// it ends with 0 when the start went on, 1 when it ended at a message (written, as every
// message of the start, on its standard error).
#include "platform/messages.h"
#include "platform/savefile.h"
#include "startwithoutwindows.h"

#include <QCoreApplication>

#include <cstdio>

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
    shell::ProgramState state;
    return testsupport::startWithoutWindows(state, QStringLiteral("/DDE")) ? 0 : 1;
}
