// TELVOR16: checks that windows can be shown, then runs the program's start.
#include "engines/anchor/ui/installscreens.h"
#include "engines/cost/ui/installcostscreens.h"
#include "engines/reaction/ui/hanscreensui.h"
#include "platform/appfolder.h"
#include "platform/widgets/japaneseui.h"
#include "platform/widgets/messageboxpresenter.h"
#include "shell/commandline.h"
#include "shell/engineobjects.h"
#include "shell/program.h"
#include "shell/startup.h"

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QStringList>

#include <cstdio>

namespace {

// What the start needs of the windowing system before the window layer takes over.
class ProgramHost : public shell::StartupHost {
public:
    QStringList printerFontNames() override { return QFontDatabase::families(); }
    void processEvents() override { QApplication::processEvents(); }
    void setBusyCursor(bool busy) override
    {
        if (busy && !busy_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (!busy && busy_)
            QApplication::restoreOverrideCursor();
        busy_ = busy;
    }

private:
    bool busy_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    // Without a display the windowing system would end the program with its own message.
    if (!shell::HasDisplay(shell::CurrentDisplayEnvironment(argc, argv))) {
        std::fprintf(stderr, "%s\n", shell::kNoDisplayText.toUtf8().constData());
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TELVOR16"));
    jpui::installJapaneseUi(app); // Qt's own texts in Japanese, kanji in a Japanese font
#ifdef TELVOR_ASSETS_DIR
    if (qEnvironmentVariableIsEmpty("TELVOR_ASSETS"))
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
#endif
    msgui::install(); // every message box of the program is a real window from here on

    Design& design = shell::programDesign();
    shell::ProgramState& state = shell::programState();
    ProgramHost host;
    const QString commandLine = shell::JoinArguments(QApplication::arguments().mid(1));
    if (!shell::StartProgram(design, state, host, commandLine)) {
        shell::ReleaseEngines(design);
        return 1;
    }
    // The engines' screens: the windows answer each engine's screen operations.
    Ostrel16::ui::InstallScreens();
    Ostrel16::costui::InstallCostScreens();
    Pavek16::ui::InstallHanScreens();
    // The main window arrives with the window layer; until then the program ends after its
    // start.
    shell::ReleaseEngines(design);
    return 0;
}
