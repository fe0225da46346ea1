#include "shell/engineobjects.h"

#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costscreenhost.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/hanreportinfo.h"

namespace shell {

namespace {

// The program folder with one closing separator.
QString withSeparator(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The cost engine reports what it priced to the single anchor calculation that asked: the
// run of the design's anchor engine.
class SingleRunCostListener : public Ostrel16::CostRunListener {
public:
    void postCurrentCost(int32_t cost, float days) override
    {
        if (run_)
            run_->postCurrentCost(cost, days);
    }
    void postCurrentCostList(std::vector<QStringList> rows) override
    {
        if (run_)
            run_->postCurrentCostList(std::move(rows));
    }
    void postCurrentCostReason(const QString& reason) override
    {
        if (run_)
            run_->postCurrentCostReason(reason);
    }
    void setRun(Ostrel16::SingleRun* run) { run_ = run; }

private:
    Ostrel16::SingleRun* run_ = nullptr;
};

SingleRunCostListener& costListener()
{
    static SingleRunCostListener listener;
    return listener;
}

} // namespace

void CreateEngines(Design& d, const QString& appFolder)
{
    std::shared_ptr<Ostrel16::AncCalc> anc;
    if (!d.AncEngine)
        d.AncEngine = anc = std::make_shared<Ostrel16::AncCalc>();
    if (!d.HanEngine)
        d.HanEngine = std::make_shared<Pavek16::HanCalc>();
    if (!d.CostEngine)
        d.CostEngine = std::make_shared<Ostrel16::GaisanEngine>();
    if (!d.AncMasterDB)
        d.AncMasterDB = std::make_shared<Ostrel16::AncDB>();
    d.HanEngine->SetAncDB(d.AncMasterDB.shared());
    if (!d.AncCheckSet)
        d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    if (!d.HanReportData)
        d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
    costListener().setRun(&d.AncEngine->Run());
    Ostrel16::setCostRunListener(&costListener());

    const QString folder = withSeparator(appFolder);
    d.AncEngine->SetAppPath(folder);
    d.HanEngine->SetAppPath(folder);
    d.AncMasterDB->SetAppPath(folder);
    d.AncMasterDB->SetDBFolder(QStringLiteral("TelvorData/AncDB00/"));
    d.AncEngine->SetDataFolder(folder + QStringLiteral("TelvorData/"));
    d.HanEngine->SetDataFolder(folder + QStringLiteral("HanData/"));
    d.AncEngine->SetDBFolder(QStringLiteral("AncDB00/"));
}

bool LoadMasterDatabases(Design& d, QString* error)
{
    int16_t loaded = 0;
    d.AncEngine->LoadMasterDB(loaded);
    if (loaded == 0) {
        if (error)
            *error = d.AncEngine->LastError();
        return false;
    }
    return true;
}

void InitEngines(Design& d)
{
    int16_t ready = 0;
    d.HanEngine->Init(ready);
    d.AncEngine->Init(ready);
    d.AncMasterDB->Init(ready);
}

void ReleaseEngines(Design& d)
{
    if (d.AncEngine)
        d.AncEngine->Run().setState(Ostrel16::SingleRun::kStateIdle);
    costListener().setRun(nullptr);
    d.AncEngine.reset();
    if (d.HanEngine)
        d.HanEngine->SetAncDB(nullptr);
    d.HanEngine.reset();
    d.CostEngine.reset();
    d.AncMasterDB.reset();
    d.AncCheckSet.reset();
    d.HanSectionObjects = HanSectionObjectSet();
    if (Ostrel16::costRunListener() == &costListener())
        Ostrel16::setCostRunListener(nullptr);
}

bool StartEngines(Design& d, const QString& appFolder, QString* error)
{
    CreateEngines(d, appFolder);
    if (!LoadMasterDatabases(d, error))
        return false;
    ResetNewDesign(d);
    InitEngines(d);
    return true;
}

} // namespace shell
