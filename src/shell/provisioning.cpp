#include "shell/provisioning.h"

#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

// Copies `from` to `to` (making its folder): the copy appears under its name only when whole.
bool copyFile(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    return savefile::copyOver(from, to);
}

} // namespace

QStringList ProvisionMasterFiles(int majorVersion)
{
    QStringList failed;
    if (majorVersion != 16)
        return failed;
    const QString folder = appfolder::appPath();

    // The master databases: the working dbTMST decides for all four.
    QDir().mkpath(basDB::WorkFolder());
    if (!QFileInfo(basDB::MasterDBPath(basDB::kTmstFile)).isFile()) {
        for (const QString& f : basDB::MasterDBFiles())
            if (!basDB::CopyDefaultDatabase(f))
                failed.append(QStringLiteral("TelvorData/AncDB00/") + f);
    }

    // The productivity and unit-price files of the cost engine.
    for (const char* file : {"Bugakari.b160", "Tanka.t160"}) {
        const QString name = QLatin1String(file);
        const QString target = folder + QStringLiteral("AncEsty/") + name;
        if (!QFileInfo(target).isFile() && !copyFile(folder + QStringLiteral("AncEsty/Default/") + name, target))
            failed.append(QStringLiteral("AncEsty/") + name);
    }

    // The data files of the reaction-body engine, in the order of their names.
    const QDir defaults(folder + QStringLiteral("HanData/Default"));
    for (const QString& name : defaults.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString target = folder + QStringLiteral("HanData/") + name;
        if (!QFileInfo(target).isFile() && !copyFile(defaults.filePath(name), target))
            failed.append(QStringLiteral("HanData/") + name);
    }
    return failed;
}

} // namespace shell
