// The take-over of older master data (データ参照 → 取り込み) as the program makes it, in a process
// of its own on the program folder TELVOR_HOME: the program's start without windows, then the
// take-over on the engine the start made, its question answered Yes. The tests kill it at each
// of its steps.
//
//   telvor-take-over [<n>] [--load-fails] [--rollback-plan-fails]
//       says "step <k> <name> <file>" on its standard output after each step of the take-over;
//       with n > 0 it kills itself (SIGKILL) right after the n-th. With --load-fails the engine
//       that loads the taken-over files is a stand-in that cannot load them, so that the
//       take-over puts the working set back. With --rollback-plan-fails the plan's rename fails
//       once the last working file is replaced (its temporary file is gone at that rename, as
//       when a full disk stops the write), so that the plan that says "rollback" is never written.
//
// Ends with 0 when the data were taken over, 1 when the take-over failed or the start ended at
// a message (the messages on standard error), 2 for wrong arguments.
#include "fakes/fakeanccalc.h"
#include "masterdb/basdb.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "shell/engineobjects.h"
#include "shell/mastertakeover.h"
#include "shell/programstate.h"
#include "startwithoutwindows.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

int killAt = 0;
int steps = 0;
bool rollbackPlanFails = false;
bool replacedAll = false;

void onStep(const char* name, const QString& file)
{
    ++steps;
    std::printf("step %d %s %s\n", steps, name, file.toUtf8().constData());
    std::fflush(stdout);
    if (rollbackPlanFails && std::strcmp(name, "replaced") == 0 && file == basDB::kTmstFile)
        replacedAll = true;
    if (steps == killAt)
        ::kill(::getpid(), SIGKILL);
}

// The plan's write after the commit fails: its temporary file is removed just before its rename.
void beforeReplace(const QString& temporary)
{
    if (replacedAll && temporary.contains(QLatin1String("/.takeover/plan.telvor-save")))
        ::unlink(QFile::encodeName(temporary).constData());
}

} // namespace

int main(int argc, char** argv)
{
    savefile::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TELVOR16"));
    bool loadFails = false;
    for (const QString& a : QCoreApplication::arguments().mid(1)) {
        bool number = false;
        const int n = a.toInt(&number);
        if (number)
            killAt = n;
        else if (a == QLatin1String("--load-fails"))
            loadFails = true;
        else if (a == QLatin1String("--rollback-plan-fails"))
            rollbackPlanFails = true;
        else
            return 2;
    }
    msg::setPresenter([](const msg::Request& r) {
        std::fprintf(stderr, "%s\n", r.text.toUtf8().constData());
        // The take-over's question is answered Yes; every other box its default.
        return r.text.startsWith(QStringLiteral("旧バージョンのデータを取り込みます。")) ? msg::vbYes : msg::defaultAnswer(r);
    });
    Design design;
    shell::ProgramState state;
    testsupport::NoWindows windows;
    if (!shell::StartProgram(design, state, windows, QStringLiteral("/DDE"))) {
        shell::ReleaseEngines(design);
        return 1;
    }
    shell::testing::setTakeOverStep(&onStep);
    savefile::testing::setBeforeReplace(&beforeReplace);
    Ostrel16::FakeAncCalc cannotLoad;
    cannotLoad.masterLoaded = 0;
    shell::MasterTakeOver takeOver(loadFails ? static_cast<Ostrel16::IAncCalc&>(cannotLoad) : *design.AncEngine);
    const bool done = takeOver.TakeOver();
    shell::ReleaseEngines(design);
    return done ? 0 : 1;
}
