// The take-over of older master data (データ参照 → 取り込み) as the program makes it, in a process
// of its own on the program folder TELVOR_HOME: the program's start without windows, then the
// take-over on the engine the start made, its question answered Yes. The tests kill it at each
// of its steps.
//
//   telvor-take-over [<n>] [--load-fails] [--rollback-plan-fails] [--reset | --restore]
//       says "step <k> <name> <file>" on its standard output after each step of the take-over;
//       with n > 0 it kills itself (SIGKILL) right after the n-th. With --load-fails the engine
//       that loads the taken-over files is a stand-in that cannot load them, so that the
//       take-over puts the working set back. With --rollback-plan-fails the plan's rename fails
//       once the last working file is replaced (its temporary file is gone at that rename, as
//       when a full disk stops the write), so that the plan that says "rollback" is never written.
//       With --reset it runs 初期状態に戻す instead (its question answered Yes), with --restore the main
//       menu's restore of the three tendon databases; n then counts the renames and removals of
//       their saves and moves (it kills itself just before the n-th).
//
// Ends with 0 when the data were taken over, 1 when the take-over failed or the start ended at
// a message (the messages on standard error), 2 for wrong arguments.
#include "fakes/fakeanccalc.h"
#include "masterdb/basdb.h"
#include "masterfolder/repair.h"
#include "masterfolder/takeover.h"
#include "platform/appfolder.h"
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
bool putsBack = false;
int writes = 0;

void beforeReplace(const QString& temporary)
{
    if (putsBack && ++writes == killAt)
        ::kill(::getpid(), SIGKILL);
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
    QString mode;
    for (const QString& a : QCoreApplication::arguments().mid(1)) {
        bool number = false;
        const int n = a.toInt(&number);
        if (number)
            killAt = n;
        else if (a == QLatin1String("--load-fails"))
            loadFails = true;
        else if (a == QLatin1String("--rollback-plan-fails"))
            rollbackPlanFails = true;
        else if (a == QLatin1String("--reset") || a == QLatin1String("--restore"))
            mode = a;
        else
            return 2;
    }
    msg::setPresenter([](const msg::Request& r) {
        std::fprintf(stderr, "%s\n", r.text.toUtf8().constData());
        // The take-over's question is answered Yes; every other box its default.
        return r.text.startsWith(QStringLiteral("旧バージョンのデータを取り込みます。"))
                || r.text.startsWith(QStringLiteral("Version 11.02 の初期状態に戻します。"))
            ? msg::vbYes
            : msg::defaultAnswer(r);
    });
    Design design;
    shell::ProgramState state;
    testsupport::NoWindows windows;
    if (!shell::StartProgram(design, state, windows, QStringLiteral("/DDE"))) {
        shell::ReleaseEngines(design);
        return 1;
    }
    putsBack = !mode.isEmpty();
    if (!putsBack)
        shell::testing::setTakeOverStep(&onStep);
    savefile::testing::setBeforeReplace(&beforeReplace);
    if (mode == QLatin1String("--restore")) {
        // As the main menu's restore does it.
        masterfolder::RepairTelling telling;
        masterfolder::DefaultsPutBack done;
        {
            const appfolder::FillLock filling;
            done = masterfolder::PutBackDefaultsRecorded({basDB::kTmstFile, basDB::kTendonFile, basDB::kNameFile},
                                                         masterfolder::repairnote::Action::Restore, telling);
        }
        std::fprintf(stderr, "%s\n", (done.failedFile + done.failure + masterfolder::DefaultsPutBackText(done)
                                      + masterfolder::TakeOverKeptText(done.kept)).toUtf8().constData());
        masterfolder::ForgetToldNote(telling);
        shell::ReleaseEngines(design);
        return done.failure.isEmpty() ? 0 : 1;
    }
    Ostrel16::FakeAncCalc cannotLoad;
    cannotLoad.masterLoaded = 0;
    shell::MasterTakeOver takeOver(loadFails ? static_cast<Ostrel16::IAncCalc&>(cannotLoad) : *design.AncEngine);
    const bool done = mode == QLatin1String("--reset") ? takeOver.ResetToDefault() : takeOver.TakeOver();
    shell::ReleaseEngines(design);
    return done ? 0 : 1;
}
