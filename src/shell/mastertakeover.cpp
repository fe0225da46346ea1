#include "shell/mastertakeover.h"

#include "engines/anchor/anccalc.h"
#include "masterdb/basdb.h"
#include "masterfolder/takeover.h"
#include "platform/appfolder.h"
#include "platform/messages.h"

#include <QFileInfo>

namespace shell {

const QString MasterTakeOver::kAccessNote =
    QStringLiteral("旧バージョンのデータは Access 形式 (.mdb) のため、このプログラムでは読み込めません。");

namespace {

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

namespace testing {
void setTakeOverStep(void (*hook)(const char*, const QString&)) { masterfolder::testing::setTakeOverStep(hook); }
} // namespace testing

void MasterTakeOver::ForgetToldTakeOver() { masterfolder::ForgetToldTakeOver(); }

QString MasterTakeOver::StageFolder() { return masterfolder::StageFolder(); }

QString MasterTakeOver::FinishLeftTakeOver(RepairTelling* telling) { return masterfolder::FinishLeftTakeOver(telling); }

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
    masterfolder::TakeOverOutcome outcome;
    {
        const appfolder::FillLock filling;
        outcome = masterfolder::TakeOverOlder([this] { return load(engine_); });
    }
    if (!outcome.failure.isEmpty()) {
        failed(outcome.failure);
        ForgetToldTakeOver();
        return false;
    }
    // The working files it replaced, where they were kept.
    if (!outcome.done.isEmpty())
        msg::MsgBox(QStringLiteral("旧バージョンのデータを取り込みました。") + outcome.done, msg::vbOKOnly + msg::vbInformation);
    ForgetToldTakeOver();
    return true;
}

bool MasterTakeOver::ResetToDefault()
{
    if (msg::MsgBox(QStringLiteral("Version 11.02 の初期状態に戻します。") + QLatin1Char('\r')
                        + QStringLiteral("実行してもよろしいですか？"),
                    msg::vbYesNo + msg::vbExclamation)
        != msg::vbYes)
        return false;
    // Each working database that holds the engineer's bytes is moved aside to a kept copy before
    // its default is put in its place (masterfolder::PutBackDefaults); the kept copies are named.
    QString notCopied;
    QStringList kept;
    bool loaded = false;
    {
        // Held as a start holds the folder while it fills it.
        const appfolder::FillLock filling;
        notCopied = masterfolder::PutBackDefaults(&kept);
        loaded = load(engine_);
    }
    if (!loaded || !notCopied.isEmpty()) {
        failed(notCopied + masterfolder::TakeOverKeptText(kept));
        return false;
    }
    if (!kept.isEmpty())
        msg::MsgBox(QStringLiteral("Version 11.02 の初期状態に戻しました。") + masterfolder::TakeOverKeptText(kept),
                    msg::vbOKOnly + msg::vbInformation);
    return true;
}

} // namespace shell
