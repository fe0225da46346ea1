#include "shell/provisioning.h"

#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "platform/savefile.h"

#include <QDateTime>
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

// Keeps a copy of a damaged file that holds bytes under a name of its own in its folder,
// before it is replaced: true with the copy's name in `kept` (empty when it held nothing).
bool keepDamaged(const QString& path, QString* kept)
{
    kept->clear();
    if (QFileInfo(path).size() <= 0)
        return true;
    const QString base =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 100; ++n) {
        const QString name = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (QFileInfo::exists(name))
            continue;
        if (!savefile::copyOver(path, name))
            return false;
        *kept = name;
        return true;
    }
    return false;
}

} // namespace

QStringList ProvisionMasterFiles(int majorVersion, std::vector<RebuiltDatabase>* rebuilt)
{
    QStringList failed;
    if (majorVersion != 16)
        return failed;
    const QString folder = appfolder::appPath();

    // The master databases: the working dbTMST decides for all four; a working file that is
    // there but damaged is rebuilt alone.
    QDir().mkpath(basDB::WorkFolder());
    const bool wholeSet = !QFileInfo(basDB::MasterDBPath(basDB::kTmstFile)).isFile();
    for (const QString& f : basDB::MasterDBFiles()) {
        const QString path = basDB::MasterDBPath(f);
        RebuiltDatabase damaged{path, {}, {}};
        if (!wholeSet && basDB::CheckDatabase(path, f, &damaged.reason) != basDB::DatabaseState::Damaged)
            continue;
        // A damaged file is replaced only once its bytes are kept.
        if ((!wholeSet && !keepDamaged(path, &damaged.keptAs)) || !basDB::CopyDefaultDatabase(f))
            failed.append(QStringLiteral("TelvorData/AncDB00/") + f);
        else if (!wholeSet && rebuilt)
            rebuilt->push_back(damaged);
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

QString RebuiltDatabasesText(const std::vector<RebuiltDatabase>& rebuilt)
{
    QString text = QStringLiteral("次のマスターデータベースは読み込めなかったため、既定のデータから作り直しました。");
    for (const RebuiltDatabase& r : rebuilt) {
        text += QStringLiteral("\n\n") + QDir::toNativeSeparators(r.path);
        if (!r.reason.isEmpty())
            text += QLatin1Char('\n') + r.reason;
        if (!r.keptAs.isEmpty())
            text += QStringLiteral("\n元のファイルは「%1」として残しました。").arg(QDir::toNativeSeparators(r.keptAs));
    }
    return text;
}

} // namespace shell
