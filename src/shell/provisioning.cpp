#include "shell/provisioning.h"

#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "platform/boundedfile.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

using basDB::KeptKind;

namespace {

// Copies `from` to `to` (making its folder): the copy appears under its name only when whole.
bool copyFile(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    return savefile::copyOver(from, to);
}

QString relativeName(const QString& fileName) { return QStringLiteral("TelvorData/AncDB00/") + fileName; }

QString missingReason(const QString& path)
{
    return QStringLiteral("ファイル '%1' がありませんでした。").arg(QDir::toNativeSeparators(path));
}

// The journals of a database that is missing (its file moved or deleted since) are moved aside
// as a kept copy of their own before the default copy takes the name: played into the new
// file, they would mix old pages into it.
bool keepOrphanJournals(const QString& path, KeptKind kind)
{
    bool any = false;
    for (const QString& suffix : basDB::JournalSuffixes())
        any = any || QFileInfo::exists(path + suffix);
    if (!any)
        return true;
    QString keptAs;
    return basDB::MoveAside(path, kind, &keptAs);
}

// The four working databases, each on its own: a missing one is copied from its default, a
// damaged one moved aside (when it holds bytes) and copied from its default; when dbTMST is
// missing the other three go back to their defaults too, each kept first. Refused names go to
// `refused`, files not provided to `failed`.
void provisionDatabases(QStringList& failed, std::vector<RebuiltDatabase>* rebuilt, QStringList* refused)
{
    QDir().mkpath(basDB::WorkFolder());
    const QStringList files = basDB::MasterDBFiles();

    // A FIFO, a device or a folder under a database's name: refused at once, nothing opened.
    QStringList notFiles;
    for (const QString& f : files) {
        const QString path = basDB::MasterDBPath(f);
        const boundedfile::Entry entry = boundedfile::entryAt(path);
        if (entry == boundedfile::Entry::Folder || entry == boundedfile::Entry::Other) {
            failed.append(relativeName(f));
            notFiles << (entry == boundedfile::Entry::Folder ? boundedfile::folderMessage(path)
                                                             : boundedfile::notAFileMessage(path))
                            + QStringLiteral("この名前のものを別の場所へ移してから、もう一度起動してください。");
        }
    }
    if (!notFiles.isEmpty()) {
        if (refused)
            *refused += notFiles;
        return;
    }

    bool anyThere = false;
    for (const QString& f : files)
        anyThere = anyThere || QFileInfo(basDB::MasterDBPath(f)).isFile();
    const bool wholeSet = !QFileInfo(basDB::MasterDBPath(basDB::kTmstFile)).isFile();
    for (const QString& f : files) {
        const QString path = basDB::MasterDBPath(f);
        RebuiltDatabase told{path, {}, {}};
        bool keptWhole = true;
        if (wholeSet) {
            // The missing dbTMST decides for the set: every file goes back to its default, each
            // that holds bytes kept first. A first start (no file there) has nothing to tell.
            if (!QFileInfo(path).isFile()) {
                told.reason = missingReason(path);
                keptWhole = keepOrphanJournals(path, KeptKind::Replaced);
            } else {
                told.reason = QStringLiteral("%1 がなかったため、このファイルも既定のデータに戻しました。").arg(basDB::kTmstFile);
                basDB::SettleDatabase(path);
                if (basDB::HoldsBytes(path))
                    keptWhole = basDB::MoveAside(path, KeptKind::Replaced, &told.keptAs);
            }
        } else {
            switch (basDB::CheckDatabase(path, f, &told.reason)) {
            case basDB::DatabaseState::Usable:
            case basDB::DatabaseState::Busy:
            case basDB::DatabaseState::NotAFile:
                continue;
            case basDB::DatabaseState::Missing:
                told.reason = missingReason(path);
                keptWhole = keepOrphanJournals(path, KeptKind::Damaged);
                break;
            case basDB::DatabaseState::Damaged:
                // Replaced only once its bytes are kept: moved aside whole with its journals.
                if (basDB::HoldsBytes(path))
                    keptWhole = basDB::MoveAside(path, KeptKind::Damaged, &told.keptAs);
                break;
            }
        }
        if (!keptWhole || !basDB::CopyDefaultDatabase(f)) {
            failed.append(relativeName(f));
            continue;
        }
        if (rebuilt && (!wholeSet || anyThere))
            rebuilt->push_back(told);
    }

    // The older kept copies go: the newest few of each database stay.
    for (const QString& f : files)
        basDB::SweepKeptCopies(basDB::WorkFolder(), f);
}

} // namespace

QStringList ProvisionMasterFiles(int majorVersion, std::vector<RebuiltDatabase>* rebuilt, QStringList* refused)
{
    QStringList failed;
    if (majorVersion != 16)
        return failed;
    const QString folder = appfolder::appPath();

    provisionDatabases(failed, rebuilt, refused);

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
    QString text = QStringLiteral("次のマスターデータベースを既定のデータから作り直しました。");
    bool kept = false;
    for (const RebuiltDatabase& r : rebuilt) {
        text += QStringLiteral("\n\n") + QDir::toNativeSeparators(r.path);
        if (!r.reason.isEmpty())
            text += QLatin1Char('\n') + r.reason;
        if (!r.keptAs.isEmpty()) {
            text += QStringLiteral("\n元のファイルは「%1」として残しました。").arg(QDir::toNativeSeparators(r.keptAs));
            kept = true;
        }
    }
    if (kept)
        text += QStringLiteral("\n\n残したファイルは、データベースごとに新しいものから %1 つまで保存され、それより古いものは次回以降の起動時に削除されます。")
                    .arg(basDB::kKeptCopies);
    return text;
}

} // namespace shell
