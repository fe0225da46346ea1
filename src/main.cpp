// TELVOR16: prepares the program folder and starts the program.
#include "engines/anchor/engines.h"
#include "engines/anchor/ui/installscreens.h"
#include "platform/appfolder.h"
#include "shell/basdb.h"
#include "platform/widgets/messageboxpresenter.h"
#include "engines/reaction/hanstartup.h"
#include "engines/reaction/ui/hanscreensui.h"

#include <QApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TELVOR16"));
#ifdef TELVOR_ASSETS_DIR
    if (qEnvironmentVariableIsEmpty("TELVOR_ASSETS"))
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
#endif
    msgui::install(); // every message box of the program is a real window from here on
    QStringList failed;
    const int copied = appfolder::provisionFromAssets(&failed);
    // The master databases are built from their shipped SQL where they are missing.
    basDB::EnsureDefaultDatabases();
    QTextStream out(stdout);
    out << "TELVOR16: program folder " << appfolder::appPath() << " (" << copied << " files provided)\n";
    for (const QString& f : failed)
        out << "  not copied: " << f << '\n';
    // The engines: their screens, then the engines themselves with the master databases.
    Ostrel16::ui::InstallScreens();
    QString engineError;
    if (!Ostrel16::InitEngines(appfolder::appPath(), &engineError)) {
        out << "  the master databases cannot be read: " << engineError << '\n';
        return 1;
    }
    // The reaction-body engine works with the anchor side's master-database object; then its screens.
    const auto hanEngine = Pavek16::startHanEngine(appfolder::appPath(), Ostrel16::engines().AncMasterDB);
    Pavek16::ui::installHanScreens(*hanEngine, hanEngine->dataFolder());
    // The main window arrives with the application shell; until then the program stops
    // after preparing its folder and starting the engines.
    Ostrel16::ReleaseEngines();
    return failed.isEmpty() ? 0 : 1;
}
