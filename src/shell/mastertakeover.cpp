#include "shell/mastertakeover.h"

#include "engines/anchor/anccalc.h"
#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "platform/boundedfile.h"
#include "platform/messages.h"
#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace shell {

const QString MasterTakeOver::kAccessNote =
    QStringLiteral("旧バージョンのデータは Access 形式 (.mdb) のため、このプログラムでは読み込めません。");

namespace {

// The four files in the order the actions handle them.
QStringList filesInOrder()
{
    return {basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile, basDB::kTmstFile};
}

// Copies `source` over `target` through a temporary file beside it.
bool copyOver(const QString& source, const QString& target) { return savefile::copyOver(source, target); }

// The working set as it stands, to be put back.
class WorkingSet {
public:
    WorkingSet()
    {
        // Read as a copy reads them (savefile::copyOver): a file the copy could not take is not
        // kept, as a missing one.
        for (const QString& name : filesInOrder()) {
            QByteArray bytes;
            if (boundedfile::read(basDB::WorkFolder() + name, savefile::kMaxCopyBytes, &bytes) == boundedfile::Read::Ok)
                files_[name] = std::move(bytes);
        }
    }
    void restore() const
    {
        for (const QString& name : filesInOrder()) {
            const QString path = basDB::WorkFolder() + name;
            const auto it = files_.find(name);
            if (it == files_.end()) {
                QFile::remove(path);
                continue;
            }
            savefile::save(path, it->second);
        }
    }

private:
    std::map<QString, QByteArray> files_;
};

bool load(Ostrel16::IAncCalc& engine)
{
    int16_t loaded = 0;
    engine.LoadMasterDB(loaded);
    return loaded != 0;
}

void failed(const QString& reason)
{
    msg::MsgBox(QStringLiteral("取り込みに失敗しました。") + (reason.isEmpty() ? QString() : QLatin1Char('\r') + reason),
                msg::vbOKOnly + msg::vbInformation);
}

} // namespace

bool MasterTakeOver::TakeOver()
{
    const QString older = basDB::DataFolder();
    if (!QFileInfo(older + basDB::kTmstFile).isFile()) {
        const bool access = QFileInfo(older + QStringLiteral("dbTMST.mdb")).isFile();
        msg::MsgBox(access ? kAccessNote : QStringLiteral("旧バージョンのデータがありません。"),
                    msg::vbOKOnly + msg::vbInformation);
        return false;
    }
    if (msg::MsgBox(QStringLiteral("旧バージョンのデータを取り込みます。") + QLatin1Char('\r')
                        + QStringLiteral("実行してもよろしいですか？"),
                    msg::vbYesNo + msg::vbExclamation)
        != msg::vbYes)
        return false;

    // The folder is held as a start holds it while it fills it (a start beside this program
    // waits, and this waits for a start that is filling), until the copies are loaded or put
    // back; the message of a failure comes after the hold.
    QString failure;
    {
        const appfolder::FillLock filling;
        const WorkingSet before;
        for (const QString& name : filesInOrder()) {
            if (!copyOver(older + name, basDB::WorkFolder() + name)) {
                before.restore();
                load(engine_);
                failure = QStringLiteral("ファイルをコピーできません：") + name;
                break;
            }
        }
        if (failure.isEmpty()) {
            basDB::UpgradeMasterDB(basDB::WorkFolder());
            if (!load(engine_)) {
                before.restore();
                load(engine_);
                failure = QStringLiteral("旧バージョンのデータを読み込めないため、取り込む前のデータに戻しました。");
            }
        }
    }
    if (!failure.isEmpty()) {
        failed(failure);
        return false;
    }
    return true;
}

bool MasterTakeOver::ResetToDefault()
{
    if (msg::MsgBox(QStringLiteral("Version 11.02 の初期状態に戻します。") + QLatin1Char('\r')
                        + QStringLiteral("実行してもよろしいですか？"),
                    msg::vbYesNo + msg::vbExclamation)
        != msg::vbYes)
        return false;
    QStringList notCopied;
    bool loaded = false;
    {
        // Held as a start holds the folder while it fills it.
        const appfolder::FillLock filling;
        for (const QString& name : filesInOrder()) {
            QString error;
            if (!basDB::CopyDefaultDatabase(name, &error))
                notCopied << name;
        }
        loaded = load(engine_);
    }
    if (!loaded || !notCopied.isEmpty()) {
        failed(notCopied.isEmpty() ? QString() : QStringLiteral("ファイルをコピーできません：") + notCopied.join(QStringLiteral("、")));
        return false;
    }
    return true;
}

} // namespace shell
