// TELVOR16: prepares the program folder and starts the program.
#include "platform/appfolder.h"
#include "shell/basdb.h"
#include "platform/widgets/messageboxpresenter.h"
#include "engines/cost/ancdb.h"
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
    // The reaction-body engine with the anchor side's master databases, and its screens.
    auto hanMasterDb = std::make_shared<Ostrel16::AncDB>();
    hanMasterDb->SetAppPath(appfolder::appPath());
    const auto hanEngine = Pavek16::startHanEngine(appfolder::appPath(), hanMasterDb);
    Pavek16::ui::installHanScreens(*hanEngine, hanEngine->dataFolder());
    out << "TELVOR16: program folder " << appfolder::appPath() << " (" << copied << " files provided)\n";
    for (const QString& f : failed)
        out << "  not copied: " << f << '\n';
    // The main window arrives with the application shell; until then the program stops
    // after preparing its folder.
    return failed.isEmpty() ? 0 : 1;
}
