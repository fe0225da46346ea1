#include "engines/anchor/engines.h"

#include "engines/anchor/calcrunner.h"

namespace Ostrel16 {

Engines& engines()
{
    // The run exists before the objects, so that it is still there when they are dropped at
    // the end of the program (an engine leaves the run as it goes).
    SingleRun::engine();
    static Engines objects;
    return objects;
}

bool InitEngines(const QString& appPath, QString* error)
{
    Engines& e = engines();
    if (!e.AncEngine)
        e.AncEngine = std::make_shared<AncCalc>();
    if (!e.CostEngine)
        e.CostEngine = std::make_shared<GaisanEngine>();
    if (!e.AncMasterDB)
        e.AncMasterDB = std::make_shared<AncDB>();
    if (!e.AncCheckSet)
        e.AncCheckSet = std::make_shared<CheckSet>();

    QString folder = appPath;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    AncCalc& anc = *e.AncEngine;
    anc.SetAppPath(folder);
    e.AncMasterDB->SetAppPath(folder);
    e.AncMasterDB->SetDBFolder(QStringLiteral("TelvorData/AncDB00/"));
    anc.SetDataFolder(folder + QStringLiteral("TelvorData/"));
    anc.SetDBFolder(QStringLiteral("AncDB00/"));
    int16_t loaded = 0;
    anc.LoadMasterDB(loaded);
    if (loaded == 0) {
        if (error)
            *error = anc.LastError();
        return false;
    }
    e.AncCheckSet->Reset();
    GaisanSettings settings;
    int16_t option = 0;
    e.CostEngine->Reset(settings, option);
    e.CostEngine->SetSettings(settings);
    int16_t ready = 0;
    anc.Init(ready);
    e.AncMasterDB->Init(ready);
    return true;
}

void ReleaseEngines()
{
    Engines& e = engines();
    SingleRun::engine().setState(SingleRun::kStateIdle);
    e.AncEngine.reset();
    e.CostEngine.reset();
    e.AncMasterDB.reset();
    e.AncCheckSet.reset();
}

} // namespace Ostrel16
