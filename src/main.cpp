// TELVOR16: checks that windows can be shown, runs the program's start and then the main
// window until it is closed.
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/widgets/japaneseui.h"
#include "platform/widgets/messageboxpresenter.h"
#include "projectfile/ui/bearingdialog.h"
#include "projectfile/ui/siconvdialog.h"
#include "reports/ui/reportfontfiles.h"
#include "shell/commandline.h"
#include "shell/engineobjects.h"
#include "shell/program.h"
#include "shell/projectaccess.h"
#include "shell/startup.h"
#include "shell/ui/frmddeform.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/shelldialogs.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    // A standard stream the program was started without takes no file the program opens.
    msg::holdStandardStreams();
    // From the first file the start writes on, a write over the file-size limit is a failure
    // that is reported, never the end of the program.
    savefile::ignoreFileSizeSignal();
    // Nor does a line on standard error that no one reads any more, or a reply to a client that
    // has gone: a server whose partner stopped reading its standard error serves on.
    msg::ignoreBrokenPipeSignal();
    // Without a display the windowing system would end the program with its own message.
    // A display that is named but does not answer (within a few seconds) counts as none.
    const shell::DisplayEnvironment display = shell::CurrentDisplayEnvironment(argc, argv);
    if (!shell::HasDisplay(display)) {
        msg::WriteErrorLine(shell::NoDisplayText(display));
        return 2;
    }
    // Only the display that can be used is opened (the windowing system would try the other
    // first and end the program when it cannot); the programs started later choose their own.
    const QString platform = shell::PlatformToOpen(display);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());
    QApplication app(argc, argv);
    if (!platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    QApplication::setApplicationName(QStringLiteral("TELVOR16"));
    jpui::installJapaneseUi(app); // Qt's own texts in Japanese, kanji in a Japanese font
    QApplication::setQuitOnLastWindowClosed(false); // the main window's end decides
#ifdef TELVOR_ASSETS_DIR
    if (qEnvironmentVariableIsEmpty("TELVOR_ASSETS"))
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
#endif
    msg::setAppTitle(QStringLiteral("TELVOR Version16"));
    msgui::install(); // every message box of the program is a real window from here on
    msgui::installDesktopOpener(); // and a written file opens in the desktop's application

    Design& design = shell::programDesign();
    shell::ProgramState& state = shell::programState();
    // The project file's reader and writer.
    shell::ProjectFiles projectFiles;
    shellui::ProgramWindows windows(design, state, projectFiles);
    projectFiles.oldVersionNotice = [&windows, &state] {
        shellui::DlgMsgBoxVer1600 notice(state.AppFolder, windows.mainWindow());
        notice.exec();
    };
    projectFiles.soilColors = &state.LayerColorDefaults;
    projectFiles.askBearing = [&windows](float& allowable, float& limit, int16_t type) {
        projectfileui::frmInputShiji::ShowForm(allowable, limit, type, windows.mainWindow());
    };
    projectFiles.chooseSiFactor = [&windows] {
        const float factor = projectfileui::frmSIConv::ChooseFactor(windows.mainWindow());
        if (windows.mainWindow())
            windows.mainWindow()->PrepareSiPrBox();
        return factor;
    };
    const QString commandLine = shell::JoinArguments(QApplication::arguments().mid(1));
    if (!shell::StartProgram(design, state, windows, commandLine)) {
        shell::ReleaseEngines(design);
        return 1;
    }
    // The printed and Word outputs and the engines' screens were installed by the start
    // (ProgramWindows::installOutputs), before its first window opened. The reports' fonts are
    // made meanwhile on a thread of their own, so that the first preview need not wait for them.
    reports::PrepareReportFonts();
    // Whichever way the program ends below, the making of the copies has finished before the
    // application object goes (this is destroyed first).
    struct FontsMade {
        ~FontsMade() { reports::AwaitReportFontsMaking(); }
    } fontsMade;

    if (shellui::frmDDEForm* dde = windows.ddeWindow()) {
        // A DDE start: the hidden DDE window serves until an ending of its own.
        const int rc = dde->Finished() ? dde->ExitCode() : app.exec();
        if (design.AncEngine)
            shell::ReleaseEngines(design);
        return rc;
    }
    shellui::frmMainMenu* main = windows.mainWindow();
    if (!main) {
        shell::ReleaseEngines(design);
        return 0;
    }
    main->syncTimer();
    const int rc = app.exec();
    if (design.AncEngine)
        shell::ReleaseEngines(design);
    return rc;
}
