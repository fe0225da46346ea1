// A start of the program as "TELVOR16 /DDE" makes it, with the program's own start (the sweep,
// the filling of the program folder, the master databases loaded by the anchor engine) and no
// window: the tests run two of them at one moment on one empty program folder (TELVOR_HOME).
// It says "ready" on its standard output and starts when a line arrives on its standard input;
// it ends with 0 when the start went on, 1 when it ended at a message (written, as every
// message of the start, on its standard error).
//
// With TELVOR_KILL_AT_STEP=<n> in its environment it kills itself (SIGKILL) just before the
// n-th rename or removal of its start's saves and repairs (counted from 1), saying
// "killed at <n>: <name>" on its standard error first; with TELVOR_KILL_STEPS_IN=<text> only
// the steps on names that hold the text are counted; with TELVOR_TELL_STEPS=1 as well it says
// "step <n>: <name>" on its standard error before each step it counts (TELVOR_KILL_AT_STEP=0:
// a start that is never killed lists its steps).
//
// With TELVOR_FILE_SIZE_LIMIT=<bytes> no file it writes may grow beyond that (RLIMIT_FSIZE): a
// write beyond fails as on a full disk. With TELVOR_START_MODE=window it starts as the program
// with its windows does (its notices are message boxes, here written on standard error); with
// TELVOR_KILL_AT_NOTICE=<text> it kills itself (SIGKILL) instead of showing a notice that holds
// the text, saying "killed at notice" first.
#include "platform/messages.h"
#include "platform/savefile.h"
#include "startwithoutwindows.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::atomic<int> stepsLeft{0};
std::atomic<int> stepsDone{0};
QString stepsIn;
bool tellSteps = false;

void countStep(const QString& name)
{
    if (!name.contains(stepsIn))
        return;
    const int n = ++stepsDone;
    if (tellSteps) {
        std::fprintf(stderr, "step %d: %s\n", n, name.toUtf8().constData());
        std::fflush(stderr);
    }
    if (--stepsLeft == 0) {
        std::fprintf(stderr, "killed at %d: %s\n", n, name.toUtf8().constData());
        std::fflush(stderr);
        ::kill(::getpid(), SIGKILL);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // As the program does first thing.
    msg::holdStandardStreams();
    msg::ignoreBrokenPipeSignal();
    savefile::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TELVOR16"));
    static const QString killAtNotice = QString::fromLocal8Bit(qgetenv("TELVOR_KILL_AT_NOTICE"));
    msg::setPresenter([](const msg::Request& r) {
        if (!killAtNotice.isEmpty() && r.text.contains(killAtNotice)) {
            std::fprintf(stderr, "killed at notice\n");
            std::fflush(stderr);
            ::kill(::getpid(), SIGKILL);
        }
        std::fprintf(stderr, "%s\n", r.text.toUtf8().constData());
        return msg::defaultAnswer(r);
    });
    if (const char* limit = std::getenv("TELVOR_FILE_SIZE_LIMIT")) {
        const rlimit fsize{static_cast<rlim_t>(std::atoll(limit)), static_cast<rlim_t>(std::atoll(limit))};
        ::setrlimit(RLIMIT_FSIZE, &fsize);
    }
    if (const char* at = std::getenv("TELVOR_KILL_AT_STEP")) {
        stepsLeft = std::atoi(at);
        stepsIn = QString::fromLocal8Bit(qgetenv("TELVOR_KILL_STEPS_IN"));
        tellSteps = qgetenv("TELVOR_TELL_STEPS") == "1";
        savefile::testing::setBeforeReplace(countStep);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    shell::ProgramState state;
    const bool window = qgetenv("TELVOR_START_MODE") == "window";
    return testsupport::startWithoutWindows(state, window ? QString() : QStringLiteral("/DDE")) ? 0 : 1;
}
