#include "shell/mastertakeover.h"

#include "engines/anchor/anccalc.h"
#include "masterdb/basdb.h"
#include "masterfolder/takeover.h"
#include "platform/appfolder.h"
#include "platform/messages.h"

#include <QDir>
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
                    msg::vbYesNo + msg::vbInformation)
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
                    msg::vbYesNo + msg::vbInformation)
        != msg::vbYes)
        return false;
    // Each working database that holds the engineer's bytes is moved aside to a kept copy before
    // its default is put in its place, under the record of the change, which a start finishes
    // and tells when this program is killed (masterfolder::PutBackDefaultsRecorded); the
    // databases put back and the kept copies are named.
    RepairTelling telling;
    masterfolder::DefaultsPutBack done;
    bool loaded = false;
    {
        // Held as a start holds the folder while it fills it.
        const appfolder::FillLock filling;
        done = masterfolder::PutBackDefaultsRecorded(
            {basDB::kKensakuFile, basDB::kNameFile, basDB::kTendonFile, basDB::kTmstFile}, masterfolder::repairnote::Action::Reset,
            telling);
        loaded = load(engine_);
    }
    const QString what = masterfolder::DefaultsPutBackText(done);
    if (!done.failure.isEmpty()) {
        msg::MsgBox(QStringLiteral("初期状態に戻せませんでした。") + QLatin1Char('\r') + QDir::toNativeSeparators(basDB::MasterDBPath(done.failedFile))
                        + QLatin1Char('\r') + done.failure + what,
                    msg::vbOKOnly + msg::vbExclamation);
        masterfolder::ForgetToldNote(telling);
        return false;
    }
    if (!loaded) {
        failed(what.trimmed());
        masterfolder::ForgetToldNote(telling);
        return false;
    }
    if (done.putBack.isEmpty())
        msg::MsgBox(QStringLiteral("マスターデータベースは、すでに Version 11.02 の初期状態になっています。変更したファイルはありません。"),
                    msg::vbOKOnly + msg::vbInformation);
    else
        msg::MsgBox(QStringLiteral("Version 11.02 の初期状態に戻しました。") + what, msg::vbOKOnly + msg::vbInformation);
    masterfolder::ForgetToldNote(telling);
    return true;
}

} // namespace shell
