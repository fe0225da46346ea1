// A program's writes of the settings files of its program folder, for the tests of programs that
// write them at one moment. It reads the settings as the program's start does (ReadSettings),
// takes the changes of its arguments and writes them as the road named does.
//
//   telvor-settings-writer <folder> <road> [<name>=<value> ...]
//
// Roads: "end" (the program's end: Telvorwin.ini and AncSystem.ini, WriteSettingsAtExit),
// "colours" (the colour dialog's OK: TelvorColor.ini, WriteChangedColors), "print" (the print
// settings' OK: PrintSet.ini, WritePrintIni), "sizes" (the end's write of AncSystem.ini alone,
// which the end makes after Telvorwin.ini's, WriteSystemIni) and "start" (the start's read alone: it says the
// colours and the page option it read, "colours <c0> … <c10>" and "page <n>"). Names: minutes,
// web (Telvorwin.ini), height, kekka (AncSystem.ini), colour0 … colour10 (TelvorColor.ini), page
// (PrintSet.ini).
//
// It says "read" on its standard output once the start's read is done, "waiting" whenever a hold
// of the folder finds it taken, and ends with 0 when its road wrote what it had to (for the end:
// both files), 1 when not, 2 for wrong arguments. With TELVOR_KILL_AT="<step> <file name>" in its
// environment it kills itself (SIGKILL) at that step of its write of that file: "held" (the hold
// taken, nothing read), "replacing" (the new file whole under its temporary name, just before it
// replaces the file) or "written" (replaced, the hold still kept), saying "killed at <step>" on
// its standard output first.
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/savefile.h"
#include "shell/programstate.h"
#include "shell/settingsfiles.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QByteArray killStep;
QString killFile;

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void atStep(const char* step, const QString& file)
{
    if (killStep == step && QFileInfo(file).fileName().startsWith(killFile)) {
        say(QByteArray("killed at ").append(step).constData());
        ::kill(::getpid(), SIGKILL);
    }
}

void atReplace(const QString& temporary) { atStep("replacing", temporary); }

bool applyChange(shell::ProgramState& s, const QString& argument)
{
    const QString name = argument.section(QLatin1Char('='), 0, 0);
    bool ok = false;
    const int value = argument.section(QLatin1Char('='), 1).toInt(&ok);
    if (!ok)
        return false;
    if (name == QLatin1String("minutes"))
        s.Autosave.AutoSaveMinutes = static_cast<int16_t>(value);
    else if (name == QLatin1String("web"))
        s.WebPageValue = static_cast<int16_t>(value);
    else if (name == QLatin1String("height"))
        s.WindowSizes.AutoCalcHeight = value;
    else if (name == QLatin1String("kekka"))
        s.WindowSizes.KekkaHeight = value;
    else if (name == QLatin1String("page"))
        s.PrintPageNo = static_cast<int16_t>(value);
    else if (name.startsWith(QLatin1String("colour"))) {
        const int index = name.mid(6).toInt(&ok);
        if (!ok || index < 0 || index >= static_cast<int>(s.LayerColorDefaults.size()))
            return false;
        s.LayerColorDefaults[static_cast<size_t>(index)] = value;
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    savefile::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    if (const char* at = std::getenv("TELVOR_KILL_AT")) {
        const QString spec = QString::fromLocal8Bit(at);
        killStep = spec.section(QLatin1Char(' '), 0, 0).toLatin1();
        killFile = spec.section(QLatin1Char(' '), 1);
        savefile::testing::setBeforeReplace(atReplace);
    }
    shell::testing::setSettingsStep(atStep);
    appfolder::testing::setBeforeWait([](const QString&) { say("waiting"); });

    shell::ProgramState s;
    s.AppFolder = args[1].endsWith(QLatin1Char('/')) ? args[1] : args[1] + QLatin1Char('/');
    Design d;
    shell::ReadSettings(d, s);
    say("read");
    for (qsizetype i = 3; i < args.size(); ++i)
        if (!applyChange(s, args[i]))
            return 2;

    const QString road = args[2];
    if (road == QLatin1String("end")) {
        shell::WriteSettingsAtExit(s);
        // What was written is what the program then holds as stored.
        const bool written = s.Stored->WindowSizes == s.WindowSizes && s.Stored->WebPageValue == s.WebPageValue
                          && s.Stored->Autosave.AutoSaveMinutes == s.Autosave.AutoSaveMinutes;
        return written ? 0 : 1;
    }
    if (road == QLatin1String("sizes"))
        return shell::WriteSystemIni(s.AppFolder, s.WindowSizes, &s.Stored->WindowSizes) ? 0 : 1;
    if (road == QLatin1String("colours"))
        return shell::WriteChangedColors(s) ? 0 : 1;
    if (road == QLatin1String("print"))
        return shell::WritePrintIni(s.AppFolder, s.PrintPageNo) ? 0 : 1;
    if (road == QLatin1String("start")) {
        QByteArray line("colours");
        for (const int32_t c : s.LayerColorDefaults)
            line += ' ' + QByteArray::number(c);
        say(line.constData());
        say(QByteArray("page ").append(QByteArray::number(s.PrintPageNo)).constData());
        return 0;
    }
    return 2;
}
