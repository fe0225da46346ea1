#pragma once
// The sample project as it opens in a program folder of its own: the anchor engine on the
// shipped tendon master (built the way the program builds it), the shipped cost files in the
// folder, the cost master on the shipped assets. Not searched: a test changes what it needs
// and then searches.
#include "../../layout/layout_support.h"
#include "../../quantity/quantitymaster_support.h"

#include "engines/anchor/calcrunner.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costdata.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "projectfile/projectfile.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace resultlisttest {

struct ShippedSample {
    quantitytest::MasterFolder master{quantitytest::MasterFolder::Shipped};
    Design d;
    bool ok = false;

    ShippedSample()
    {
        const QString cost = master.dir.path() + QStringLiteral("/AncEsty/");
        QDir().mkpath(cost);
        for (const char* name : {"Tanka.t160", "Bugakari.b160"})
            QFile::copy(QStringLiteral(TELVOR_ASSETS_DIR "/AncEsty/") + QString::fromLatin1(name),
                        cost + QString::fromLatin1(name));
        Ostrel16::CostDataCache::instance().clear();
        if (!master.ok || !layouttest::bridge())
            return;
        layouttest::attachEngines(d);
        ResetNewDesign(d);
        if (!projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded)
            return;
        d.AncEngine->SetDataFolder(master.dir.path() + QStringLiteral("/TelvorData/"));
        d.AncEngine->SetDBFolder(QStringLiteral("AncDB00/"));
        int16_t loaded = 0;
        d.AncEngine->LoadMasterDB(loaded);
        auto costMaster = std::make_shared<Ostrel16::AncDB>();
        costMaster->SetAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        d.AncMasterDB = costMaster;
        ancrecords::ensureLists(d);
        ok = loaded == -1;
    }
    ~ShippedSample()
    {
        if (d.AncEngine)
            d.AncEngine->Run().setPresenter(nullptr);
        Ostrel16::CostDataCache::instance().clear();
    }
    ShippedSample(const ShippedSample&) = delete;
    ShippedSample& operator=(const ShippedSample&) = delete;
};

} // namespace resultlisttest
