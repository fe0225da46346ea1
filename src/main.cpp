// TELVOR16: prepares the program folder and starts the program.
#include "engines/anchor/ui/installscreens.h"
#include "engines/cost/ui/installcostscreens.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/ui/hanscreensui.h"
#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "platform/widgets/japaneseui.h"
#include "platform/widgets/messageboxpresenter.h"
#include "shell/engineobjects.h"
#include "shell/program.h"

#include <QApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TELVOR16"));
    jpui::installJapaneseUi(app); // Qt's own texts in Japanese, kanji in a Japanese font
#ifdef TELVOR_ASSETS_DIR
    if (qEnvironmentVariableIsEmpty("TELVOR_ASSETS"))
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
#endif
    msgui::install(); // every message box of the program is a real window from here on
    QTextStream out(stdout);
    Design& design = shell::programDesign();
    // The engine objects and their folders, then the master files, then the databases.
    shell::CreateEngines(design, appfolder::appPath());
    QStringList failed;
    const int copied = appfolder::provisionFromAssets(&failed);
    // The master databases are built from their shipped SQL where they are missing.
    basDB::EnsureDefaultDatabases();
    out << "TELVOR16: program folder " << appfolder::appPath() << " (" << copied << " files provided)\n";
    for (const QString& f : failed)
        out << "  not copied: " << f << '\n';
    QString engineError;
    if (!shell::LoadMasterDatabases(design, &engineError)) {
        out << "  the master databases cannot be read: " << engineError << '\n';
        return 1;
    }
    // The engines' screens.
    Ostrel16::ui::InstallScreens();
    Ostrel16::costui::InstallCostScreens();
    Pavek16::ui::installHanScreens(*design.HanEngine, design.HanEngine->dataFolder());
    ResetNewDesign(design);
    shell::InitEngines(design);
    // The main window arrives with the application shell; until then the program stops
    // after preparing its folder and starting the engines.
    shell::ReleaseEngines(design);
    return failed.isEmpty() ? 0 : 1;
}
