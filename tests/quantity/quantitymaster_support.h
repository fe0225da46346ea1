#pragma once
// A program folder whose working tendon master is the small one of gen_quantity_master.py
// (or, with Shipped, the shipped data built the way the program builds it), and a
// quantity conditions state on it.
#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "quantity/suuryouform.h"
#include "data/suuryoujyouken.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace quantitytest {

class MasterFolder {
public:
    enum Source { Fixture, Shipped };
    explicit MasterFolder(Source source = Fixture)
    {
        appfolder::setAppPath(dir.path() + QStringLiteral("/"));
        if (source == Shipped) {
            appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
            ok = basDB::EnsureDefaultDatabases();
            return;
        }
        appfolder::setAssetsPath(QString());
        QDir().mkpath(dir.path() + QStringLiteral("/TelvorData/AncDB00"));
        ok = true;
        for (const QString& name : {basDB::kTmstFile, basDB::kTendonFile, basDB::kNameFile})
            ok = QFile::copy(QStringLiteral(TELVOR_FIXTURE_DIR "/quantity_master/") + name,
                             basDB::MasterDBPath(name)) &&
                 ok;
    }
    ~MasterFolder()
    {
        appfolder::setAppPath({});
        appfolder::setAssetsPath({});
    }
    // Takes one working file away, so that connecting to it fails.
    void remove(const QString& name) { QFile::remove(basDB::MasterDBPath(name)); }

    QTemporaryDir dir;
    bool ok = false;
};

// A conditions state with a fresh working copy.
inline std::unique_ptr<quantity::SuuryouForm> newForm()
{
    auto f = std::make_unique<quantity::SuuryouForm>();
    f->WorkJyouken = std::make_shared<CDataSuuryouJyouken>();
    return f;
}

// Chooses an item of a cascade list by its code and runs the list's click.
inline void choose(quantity::ListBox& list, int32_t code, void (*click)(quantity::SuuryouForm&),
                   quantity::SuuryouForm& f)
{
    list.selectData(code);
    click(f);
}

} // namespace quantitytest
