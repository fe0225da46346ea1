#pragma once
// The program's start: the command line decides the mode, the engine objects are created and
// given their folders, the master files are provided, the master databases loaded, the design
// reset to a new design and the engines initialised; then, by mode, the DDE service starts
// (no window, no settings files) or the main window is shown and the settings files are read
// (a normal start opens the project named on the command line first and fills the
// recent-file menu).
//
// The windows (splash, main window, DDE window, quantity window) and the project-file reader
// are reached through StartupHost, which the window layer implements; every call of the
// default host does nothing.
#include "links/trelinputxml.h"
#include "shell/programstate.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class Design;

namespace shell {

class StartupHost {
public:
    virtual ~StartupHost() = default;

    // The font names of the printer (the system's font database here).
    virtual QStringList printerFontNames() = 0;
    // The splash window, shown without waiting, and closed again.
    virtual void showSplash() = 0;
    virtual void closeSplash() = 0;
    // Lets pending window events run once (the window layer's event loop).
    virtual void processEvents() = 0;
    // The hourglass (true) or the default mouse pointer.
    virtual void setBusyCursor(bool busy) = 0;
    // Installs what the windows use (the printed and Word outputs, the engines' screens) once
    // the engines are ready and before any window of the start opens.
    virtual void installOutputs() = 0;
    // Shows the main window without waiting.
    virtual void showMainWindow() = 0;
    // Loads the hidden DDE window, which starts the DDE service.
    virtual void startDdeService() = 0;
    // Reads a project file (the project-file reader, which reports its own failures and adds
    // a read file to the recent-file list): -1 when it was read.
    virtual int16_t loadProjectFile(const QString& path) = 0;
    // Reads the quantity data that the CAD program left (`path`) into the quantity conditions.
    virtual void readCadQuantityData(const QString& path) = 0;
    // Opens the quantity conditions window.
    virtual void openQuantityWindow() = 0;
    // The recent-file menu changed (ProgramState::RecentFileList.menu()).
    virtual void recentFileMenuChanged() = 0;
};

// The file names of the program folder that the start uses: the result exchange file of the
// stability program (one name, that of its writer) and the CAD program's quantity data.
using ConectXML::kTrelInputXmlName;
inline const QString kCadQuantityXmlName = QStringLiteral("tmpVD5.XML");

// The message of a start that cannot load the master databases; `reason` is the engine's
// reason, `missing` the master files that could not be provided, `folder` the folder of the
// working databases, named with what to do.
QString MasterDatabaseFailureText(const QString& reason, const QStringList& missing, const QString& folder = {});

// The start's sweep of what earlier runs that were killed left, of this system only (the working
// folders in the temporary folder, the records of killed holders, the copies of saves killed
// before their rename: see scratch and filehold), in the temporary folder, the private folder,
// the program folder `programFolder` and below it, the folders of the recent-file list and of
// the recent projects, the documents folder and the save dialogs' kept folders; each folder
// listed once. Returns the number of files and folders removed.
int RemoveLeftovers(const ProgramState& s, const QString& programFolder);

// Runs the start for the command line `commandLine` (the arguments re-joined). The program
// folder is s.AppFolder (GetAppFolder). Returns false when the program must end: the master
// databases could not be loaded, which a message has said (a DDE start, which shows no window,
// writes it on standard error).
bool StartProgram(Design& d, ProgramState& s, StartupHost& host, const QString& commandLine);

// The project file of a normal start: nothing for an empty command line; otherwise the path
// (CommandLineFilePath) is read, becomes the current file only when it was read, and the
// reaction-body engine is handed the design's reaction-body record.
void OpenCommandLineFile(Design& d, ProgramState& s, StartupHost& host, const QString& commandLine);

// The settings of the program folder, in order: autosave, stratum colours, window sizes, the
// version texts of the design, the print option (handed to both engines).
void ReadSettings(Design& d, ProgramState& s);

// ---- the display --------------------------------------------------------------------------

// What decides whether windows can be shown: the platform asked for ("-platform" argument,
// else QT_QPA_PLATFORM, possibly a list "a;b") and the display variables, with whether the
// display each names answers (a DISPLAY naming no server, ":77", is as none: the windowing
// system would end the program with its own English message and an abort).
struct DisplayEnvironment {
    QString Platform;
    QString Display;        // DISPLAY
    QString WaylandDisplay; // WAYLAND_DISPLAY
    bool DisplayAnswers = true;        // the X server that DISPLAY names accepted a connection
    bool WaylandDisplayAnswers = true; // the compositor's socket accepted a connection and answered
    bool WaylandPluginThere = true;    // the windowing system's Wayland platform is installed
};
// The environment of this process, each named display tried with a connection of its own
// (closed at once), given a few seconds to answer: one that accepts and says nothing counts as
// none, as does a Wayland display without the windowing system's Wayland platform.
DisplayEnvironment CurrentDisplayEnvironment(int argc, char** argv);
// True when one of the platforms asked for can show windows: an X11 platform needs DISPLAY,
// a Wayland platform WAYLAND_DISPLAY, each answering, the off-screen and frame-buffer
// platforms nothing; without a platform asked for, either display will do.
bool HasDisplay(const DisplayEnvironment& env);
// What the program writes when it has no display: one sentence, and where a display was named
// that did not answer, which one.
inline const QString kNoDisplayText =
    QStringLiteral("画面を表示できる環境（ディスプレイ）がないため起動できません。");
QString NoDisplayText(const DisplayEnvironment& env);
// The platform the windowing system is to open when none was asked for and only one of the two
// displays can be used ("xcb" or "wayland"), so that it does not try the other first (which
// ends the program with its own English text when that one is all it tries); empty when a
// platform was asked for or both can be used.
QString PlatformToOpen(const DisplayEnvironment& env);

} // namespace shell
