// The reference and help menus of the main window (manuals, program overview, web pages,
// update check, version window), the reaction-body information and cost menus that open the
// engines' screens, and the restores of the default master files.
#include "shell/mainmenu.h"

#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "masterdb/basdb.h"
#include "masterfolder/takeover.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "records/haninputset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

const QString MainMenuLogic::kTechInfoName = QStringLiteral("TELVOR技術資料室");

namespace {

const QString kProductivityFile = QStringLiteral("Bugakari.b160");
const QString kUnitPriceFile = QStringLiteral("Tanka.t160");

// Copies `name` from `from` over the file of the same name in `to`: through a temporary file
// beside the target, so that a failed copy leaves the working file as it was.
bool copyNamedOver(const QString& from, const QString& to, const QString& name)
{
    QDir().mkpath(to);
    return savefile::copyOver(from + name, to + name);
}

void reportNotRestored(const QStringList& names)
{
    msg::MsgBox(QStringLiteral("次のファイルを初期設定に戻せませんでした。") + QLatin1Char('\r') + names.join(QLatin1Char('\r')),
                msg::vbOKOnly + msg::vbExclamation);
}

// The engine type numbers of the entries of "二次製品の規格(&S)", by menu index.
constexpr int16_t kProductTypes[15] = {14, 21, 22, 19, 23, 11, 15, 18, 6, 7, 17, 20, 16, 12, 8};

} // namespace

// ---- help -------------------------------------------------------------------------------------

namespace {

QString manualFile(commands::Manual manual)
{
    return manual == commands::Manual::Operation ? QStringLiteral("ManualSousa.pdf") : QStringLiteral("ManualGaisan.pdf");
}
QString manualTitle(commands::Manual manual)
{
    return manual == commands::Manual::Operation ? QStringLiteral("操作編") : QStringLiteral("概算工事費編");
}

} // namespace

QString MainMenuLogic::NoSupportPageText() { return QStringLiteral("サポートページはありません。"); }

QString MainMenuLogic::NoTechInfoPageText()
{
    return QStringLiteral("技術情報サービス「%1」のページはありません。").arg(kTechInfoName);
}

QString MainMenuLogic::NoUpdateServiceText() { return QStringLiteral("アップデートを確認するサービスはありません。"); }

QString MainMenuLogic::NoManualText(commands::Manual manual)
{
    return QStringLiteral("取り扱い説明書「%1」(%2) はこのプログラムに含まれていません。").arg(manualTitle(manual), manualFile(manual));
}

QString MainMenuLogic::ManualNotOpenedText(commands::Manual manual, const QString& path)
{
    return QStringLiteral("取り扱い説明書「%1」を開けませんでした。").arg(manualTitle(manual)) + QLatin1Char('\r')
        + QDir::toNativeSeparators(path);
}

void MainMenuLogic::mnuManual_Click(commands::Manual manual)
{
    const QString path = GetAppFolder(s_) + QStringLiteral("Manual/") + manualFile(manual);
    if (!QFileInfo(path).isFile()) {
        msg::MsgBox(NoManualText(manual), msg::vbOKOnly + msg::vbInformation);
        return;
    }
    if (!host_.shellOpen(path))
        msg::MsgBox(ManualNotOpenedText(manual, path), msg::vbOKOnly + msg::vbExclamation);
}

void MainMenuLogic::mnuGaiyou_Click()
{
    if (later_.DlgGaiyou)
        later_.DlgGaiyou->Show();
}

// The maker's web pages and update service do not exist: each entry says so.
void MainMenuLogic::mnuSupport_Click() { msg::MsgBox(NoSupportPageText(), msg::vbOKOnly + msg::vbInformation); }

void MainMenuLogic::mnuTechInfo_Click() { msg::MsgBox(NoTechInfoPageText(), msg::vbOKOnly + msg::vbInformation); }

void MainMenuLogic::mnuUpdate_Click() { msg::MsgBox(NoUpdateServiceText(), msg::vbOKOnly + msg::vbInformation); }

void MainMenuLogic::mnuVersion_Click() { host_.showVersionWindow(); }

// ---- reaction-body information --------------------------------------------------------------------
// The engines' screens of these menus edit their master tables, the project's standard sections
// and its safety factors; the design is marked when what a save writes changed.

void MainMenuLogic::mnuStandardSection_Click()
{
    ChangeMark mark(*this);
    const WindowRect rect = host_.windowRect();
    if (d_.HanEngine->GetStandardSection(0, -1, 0, -1, rect.left, rect.top, rect.height, rect.width) == -1)
        d_.HanSectionObjects.GenbaFrameList = d_.HanEngine->GetFrameList();
}

void MainMenuLogic::mnuRebar_Click()
{
    ChangeMark mark(*this);
    d_.HanEngine->RebarDialog();
}

void MainMenuLogic::mnuBoxOut_Click()
{
    ChangeMark mark(*this);
    float diameter = 0.0f;
    d_.HanEngine->GetBoxOutD1(diameter, -1);
}

void MainMenuLogic::mnuAllowableStress_Click(commands::ReactionAllowable value)
{
    ChangeMark mark(*this);
    d_.HanEngine->AllowableStressDialog(commands::Number(value));
}

void MainMenuLogic::mnuSafetyFactor_Click()
{
    // The screen edits the safety factors of the project's performance coefficients.
    ChangeMark mark(*this);
    const std::optional<QByteArray> before = designImage();
    if (!d_.HanSectionObjects.SeinouKeisuu)
        d_.HanSectionObjects.SeinouKeisuu = Pavek16::SeinouKeisuu::NewDefault();
    Pavek16::HanInputSet set;
    set.setSeinouKeisuu(d_.HanSectionObjects.SeinouKeisuu);
    if (d_.HanEngine->SafetyFactorDialog(set) == -1 && changedSince(before))
        d_.DesignModified = -1;
}

void MainMenuLogic::mnuProduct_Click(int16_t Index)
{
    if (Index < 0 || Index >= static_cast<int16_t>(std::size(kProductTypes)))
        return;
    ChangeMark mark(*this);
    d_.HanEngine->ProductList(kProductTypes[Index], -1);
}

void MainMenuLogic::mnuGrasp_Click()
{
    ChangeMark mark(*this);
    d_.HanEngine->GraspDialog();
}

void MainMenuLogic::mnuSteel_Click(commands::RetainingSteel section)
{
    ChangeMark mark(*this);
    d_.HanEngine->SteelDialog(commands::Number(section));
}

// ---- approximate cost ------------------------------------------------------------------------------

bool MainMenuLogic::costFileValid(bool productivity)
{
    uint8_t valid = 0;
    if (productivity)
        d_.CostEngine->IsBugakariFileValid(valid);
    else
        d_.CostEngine->IsTankaFileValid(valid);
    return valid != 0;
}

bool MainMenuLogic::costEntryChecked(bool productivity, const QString& label)
{
    d_.CostEngine->SetSettings(d_.CostSettings);
    if (costFileValid(productivity))
        return true;
    const QString file = productivity ? d_.CostSettings.productivityFile() : d_.CostSettings.unitPriceFile();
    const QStringList problems =
        productivity ? d_.CostEngine->BugakariFileProblems() : d_.CostEngine->TankaFileProblems();
    if (msg::MsgBox(CostFileQuestion(label, GetAppFolder(s_), file, problems), msg::vbYesNo + msg::vbInformation)
        == msg::vbYes)
        cmdCommon_Click(commands::SettingsScreen::Cost);
    return false;
}

void MainMenuLogic::OpenBugakariScreen(commands::Productivity screen)
{
    using commands::Productivity;
    // The productivity screens edit the cost engine's files; the design is marked only when
    // what a save writes changed.
    ChangeMark mark(*this);
    if (!costEntryChecked(true, QStringLiteral("歩掛ファイルが見つからないか、")))
        return;
    Ostrel16::IGaisanEngine& cost = *d_.CostEngine;
    switch (screen) {
    case Productivity::NationalStandard: cost.BugakariMlitDialog(); break;
    case Productivity::NmAnchor: cost.BugakariNmDialog(); break;
    case Productivity::ReactionBody: cost.BugakariHanDialog(); break;
    case Productivity::SslQsa: cost.BugakariSslDialog(); break;
    case Productivity::Rsi: cost.BugakariRsiDialog(); break;
    case Productivity::Maintenance: cost.BugakariMaintDialog(); break;
    case Productivity::AnchorAssociation:
    case Productivity::AramidFrp: break;
    }
}

void MainMenuLogic::mnuTanka_Click(commands::UnitPrices prices)
{
    ChangeMark mark(*this);
    // The cost engine numbers its unit-price screens from 1.
    if (costEntryChecked(false, QStringLiteral("単価ファイルが見つからないか、")))
        d_.CostEngine->TankaDialog(static_cast<int16_t>(commands::Number(prices) + 1));
}

void MainMenuLogic::mnuMaterialInfo_Click()
{
    ChangeMark mark(*this);
    if (costEntryChecked(false, QStringLiteral("材料情報ファイルが見つからないか、")))
        d_.CostEngine->MaterialInfoDialog();
}

// ---- master-file maintenance -------------------------------------------------------------------------

bool MainMenuLogic::restoreFiles(const QString& question, const QString& defaultFolder, const QString& workFolder,
                                 const QStringList& names)
{
    ChangeMark mark(*this);
    if (msg::MsgBox(question, msg::vbYesNo + msg::vbInformation) != msg::vbYes)
        return false;
    const QString& app = GetAppFolder(s_);
    QStringList failed;
    for (const QString& name : names)
        if (!copyNamedOver(app + defaultFolder, app + workFolder, name))
            failed << name;
    if (!failed.isEmpty())
        reportNotRestored(failed);
    return true;
}

void MainMenuLogic::mnuRestoreBugakari_Click()
{
    restoreFiles(QStringLiteral("歩掛ファイル (") + kProductivityFile + QStringLiteral(") を初期設定に戻してもよろしいですか？"),
                 QStringLiteral("AncEsty/Default/"), QStringLiteral("AncEsty/"), {kProductivityFile});
}

void MainMenuLogic::mnuRestoreTanka_Click()
{
    restoreFiles(QStringLiteral("単価/材料情報ファイル (") + kUnitPriceFile
                     + QStringLiteral(") を初期設定に戻してもよろしいですか？"),
                 QStringLiteral("AncEsty/Default/"), QStringLiteral("AncEsty/"), {kUnitPriceFile});
}

void MainMenuLogic::mnuRestoreProducts_Click()
{
    ChangeMark mark(*this);
    if (msg::MsgBox(QStringLiteral("二次製品の規格を初期設定に戻してもよろしいですか？"), msg::vbYesNo + msg::vbInformation)
        != msg::vbYes)
        return;
    // The engine copies the sixteen product files from their default copies and takes them over.
    if (!d_.HanEngine->RestoreProducts())
        reportNotRestored({QStringLiteral("HanData/Default の二次製品の規格ファイル")});
}

void MainMenuLogic::mnuRestoreAncDB_Click()
{
    ChangeMark mark(*this);
    if (msg::MsgBox(QStringLiteral("アンカー規格・削孔径を初期設定に戻してもよろしいですか？"),
                    msg::vbYesNo + msg::vbInformation)
        != msg::vbYes)
        return;
    // Three of the four master databases; the method lists of the search stay. Each working
    // file that holds the engineer's bytes is moved aside to a kept copy before its default is
    // put in its place, under its writers' hold and the record of the change, which a start
    // finishes and tells when this program is killed (masterfolder::PutBackDefaultsRecorded).
    // The folder is held as a start holds it while it fills it (a start beside this program
    // waits, and this waits for a start that is filling).
    masterfolder::RepairTelling telling;
    masterfolder::DefaultsPutBack done;
    {
        const appfolder::FillLock filling;
        done = masterfolder::PutBackDefaultsRecorded({basDB::kTmstFile, basDB::kTendonFile, basDB::kNameFile},
                                                     masterfolder::repairnote::Action::Restore, telling);
    }
    if (!done.failure.isEmpty())
        msg::MsgBox(QStringLiteral("次のファイルを初期設定に戻せませんでした。") + QLatin1Char('\r') + done.failedFile
                        + QLatin1Char('\r') + done.failure + masterfolder::DefaultsPutBackText(done),
                    msg::vbOKOnly + msg::vbExclamation);
    else if (done.putBack.isEmpty())
        msg::MsgBox(QStringLiteral("アンカー規格・削孔径は、すでに初期設定になっています。変更したファイルはありません。"),
                    msg::vbOKOnly + msg::vbInformation);
    else
        msg::MsgBox(QStringLiteral("アンカー規格・削孔径を初期設定に戻しました。") + masterfolder::DefaultsPutBackText(done),
                    msg::vbOKOnly + msg::vbInformation);
    masterfolder::ForgetToldNote(telling);
    int16_t loaded = 0;
    d_.AncEngine->LoadMasterDB(loaded);
}

void MainMenuLogic::mnuDataRefer_Click()
{
    ChangeMark mark(*this);
    host_.showMasterTakeOver();
}

void MainMenuLogic::mnuConvertFile_Click()
{
    ChangeMark mark(*this);
    d_.CostEngine->ConvertFileDialog();
}

} // namespace shell
