// The File menu of the main window: New, Open, Save, Save As with the question about unsaved
// work, the common dialog and its remembered name, the proposal of a file name and the
// caption; the recent-file menu; print settings; the autosave dialog and tick; the project
// file around its reader and writer; the window's load and end; the site texts and Pr.
#include "shell/mainmenu.h"

#include "data/dkfileutil.h"
#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/hanreportinfo.h"
#include "links/trelinputxml.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "projectfile/projectfile.h"
#include "shell/engineobjects.h"
#include "shell/settingsfiles.h"
#include "shell/startup.h"
#include "shell/versioninfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace shell {

namespace {

QString fileNameOf(const QString& path) { return DkFileUtil::instance().GetFileName(path); }

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// A new design to read a project into: the open design's engine objects and the values no
// reset touches, with its own check settings (the reader fills them), reset as New and Open
// reset before a file is read. The open design is not touched; the new one shares its engine
// objects, which is why it is taken writable.
Design freshDesign(Design& open)
{
    Design fresh = open;
    if (open.AncCheckSet)
        fresh.AncCheckSet = std::make_shared<Ostrel16::CheckSet>(*open.AncCheckSet);
    if (fresh.AncEngine) {
        fresh.AncEngine->ResetRecord(fresh.AncInput);
        fresh.AncEngine->ResetRecord(fresh.DodomeAncInput);
    }
    InitDesignObjects(fresh);
    if (fresh.HanEngine)
        fresh.HanEngine->ResetRecords(fresh.HanInput, fresh.HanAuxInput);
    ResetDesignData(fresh);
    if (fresh.CostEngine) {
        int16_t option = 0;
        fresh.CostEngine->Reset(fresh.CostSettings, option);
    }
    return fresh;
}

// The tick's view of the File commands.
class TickActions : public AutosaveActions {
public:
    TickActions(MainMenuLogic& logic, MainWindowHost& host) : logic_(logic), host_(host) {}
    void processEvents() override { host_.processEvents(); }
    SaveOutcome saveAsFile(const QString& currentPath) override
    {
        SaveOutcome out;
        out.Result = logic_.SaveAsFile(QString(), currentPath, 0, 0, &out.Written);
        if (out.Written)
            out.Path = logic_.state().CurrentFilePath;
        return out;
    }
    void setCaption(const QString& caption) override
    {
        logic_.window().Caption = caption;
        host_.setCaption(caption);
    }
    void takeEngineRecord() override
    {
        if (logic_.design().HanEngine)
            logic_.design().HanEngine->GetRecord(logic_.design().HanInput);
    }
    int16_t saveProjectFile(const QString& path) override { return logic_.Save_AncFile(path); }

private:
    MainMenuLogic& logic_;
    MainWindowHost& host_;
};

} // namespace

// ---- texts ----------------------------------------------------------------------------------

QString OpenFileFilter()
{
    const QString older = QStringLiteral("*.tw12;*.tw11;*.tw10;*.tw9;*.tw8;*.tw7;*.tw6;*.tw5;*.tw4;*.tlw");
    const QString all = QStringLiteral("*.tw16;*.tw15;*.tw14;*.tw13;") + older;
    const QStringList pairs = {
        QStringLiteral("TELVOR Version16 ファイル (*.tw16)|*.tw16"),
        QStringLiteral("TELVOR Version15 ファイル (*.tw15)|*.tw15"),
        QStringLiteral("TELVOR Version14 ファイル (*.tw14)|*.tw14"),
        QStringLiteral("TELVOR Version13 ファイル (*.tw13)|*.tw13"),
        QStringLiteral("TELVOR Version1～12 ファイル (") + older + QStringLiteral(")|") + older,
        QStringLiteral("TELVOR 全バージョン ファイル (") + all + QStringLiteral(")|") + all,
        QStringLiteral("全てのファイル (*.*)|*.*"),
    };
    return pairs.join(QLatin1Char('|'));
}

QString SaveFileFilter() { return QStringLiteral("TELVOR Version16 ファイル (*.tw16)|*.tw16|"); }

QString ProjectFileSuffix() { return QStringLiteral("tw16"); }

QString WithSuffix(const QString& path, const QString& suffix)
{
    const QString ending = QLatin1Char('.') + suffix;
    if (path.isEmpty() || suffix.isEmpty() || path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    return path + ending;
}

QString WithProjectSuffix(const QString& path) { return WithSuffix(path, ProjectFileSuffix()); }

QString RemoveAllOf(const QString& character, QString& text)
{
    if (character.isEmpty())
        return text;
    for (qsizetype at = text.indexOf(character); at >= 0; at = text.indexOf(character))
        text = text.left(at) + text.mid(at + character.size());
    return text;
}

QString MakeFileNameSafe(const QString& text)
{
    QString t = text;
    static const char* const kRemoved[] = {"\r\n", "\r", "\n", "\\", "/", ":", "*", "?", "\"", "<", ">", "|"};
    for (const char* c : kRemoved)
        RemoveAllOf(QString::fromLatin1(c), t);
    return t;
}

QString ChangedFileQuestion(const QString& path)
{
    return QStringLiteral("ファイル「") + QDir::toNativeSeparators(path)
        + QStringLiteral("」は、開いた後（または保存した後）に、ほかのウィンドウまたはプログラムによって変更されています。\n"
                         "上書き保存すると、その変更は失われます。\n"
                         "別のファイルに保存するときは［名前を付けて保存］を選んでください。");
}

QStringList ChangedFileAnswers()
{
    return {QStringLiteral("上書き保存"), QStringLiteral("名前を付けて保存"), QStringLiteral("キャンセル")};
}

QString HeldFileNotice(const QString& path, const std::vector<filehold::Holder>& holders)
{
    QString text = QStringLiteral("このファイルは、ほかに起動しているTELVORでも開かれています。\n");
    text += QStringLiteral("ファイル名：") + QDir::toNativeSeparators(path);
    for (const filehold::Holder& h : holders) {
        text += QStringLiteral("\n開いているTELVOR：");
        if (h.thisMachine)
            text += QStringLiteral("このコンピュータ");
        else
            text += QStringLiteral("別のコンピュータ「") + h.host + QStringLiteral("」");
        text += QStringLiteral("（プロセスID %1）").arg(h.pid);
    }
    text += QStringLiteral("\n両方で変更して保存すると、先に保存した内容が失われるおそれがあります。"
                           "ほかで変更されたファイルに上書き保存するときは、保存する前に確認します。");
    return text;
}

QString MainCaption(const QString& currentFilePath)
{
    const QString name = fileNameOf(currentFilePath);
    return name.isEmpty() ? msg::appTitle() : msg::appTitle() + QStringLiteral(" - [") + name + QLatin1Char(']');
}

// ---- the object -------------------------------------------------------------------------------

MainMenuLogic::MainMenuLogic(Design& d, ProgramState& s, MainWindowHost& host, ProjectFileAccess& files,
                             InstalledWindows later)
    : d_(d), s_(s), host_(host), files_(files), later_(later)
{
    rememberStoredDesign();
}

// ---- unsaved work ------------------------------------------------------------------------------

std::optional<QByteArray> MainMenuLogic::designImage() { return files_.DesignImage(d_); }

void MainMenuLogic::rememberStoredDesign() { w_.StoredDesign = designImage(); }

bool MainMenuLogic::UnsavedChanges()
{
    if (!w_.StoredDesign)
        return true;
    const std::optional<QByteArray> now = designImage();
    return !now || *now != *w_.StoredDesign;
}

bool MainMenuLogic::changedSince(const std::optional<QByteArray>& before)
{
    const std::optional<QByteArray> after = designImage();
    return !before || !after || *before != *after;
}

void MainMenuLogic::markIfChanged(const std::optional<QByteArray>& before)
{
    if (!changedSince(before))
        return;
    // While the automatic-design screen, closed, marks the design unsaved (AutoCalcModified), its
    // mark stands for this change too: DesignModified would also make the screen load afresh at
    // its next opening, without the search's results, which no road but a search, a read and a
    // new design may take.
    if (d_.AutoCalcModified != -1)
        d_.DesignModified = -1;
}

// ---- the window -------------------------------------------------------------------------------

void MainMenuLogic::Form_Load()
{
    ConectXML::DeleteTrelInputXml(GetAppFolder(s_));
    w_.Caption = msg::appTitle();
    host_.setCaption(w_.Caption);
    host_.RefreshGenbaDisplay();
    // Last, so that the change events of the refresh leave no mark.
    d_.DesignModified = 0;
    rememberStoredDesign();
}

bool MainMenuLogic::Form_Unload()
{
    const QString& folder = GetAppFolder(s_);
    // Only what this program changed: another program on the same folder keeps its own. A file
    // that cannot be written is told, never passed over.
    for (const QString& file : WriteSettingsAtExit(s_))
        TellSettingsNotSaved(folder, file, true);
    if (msg::MsgBox(QStringLiteral("終了します。よろしいですか？"),
                    msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2)
        != msg::vbYes)
        return false;
    // Coordinates typed into the section screen's sheets and not in their lines are asked about
    // before the save question (a save would leave them out).
    if (!goOnWithoutUntakenRows(commands::TypedRowsRoad::End))
        return false;
    // Unsaved work is asked about as New asks: Yes saves first, No ends without saving,
    // Cancel (or a save that did not happen) keeps the program running.
    if (!saveFirst(kSaveBeforeEndPrompt))
        return false;
    if (later_.coordinate_INPUT)
        later_.coordinate_INPUT->DropUntakenRows();
    ReleaseEngines(d_);
    d_.HanReportData.reset();
    ConectXML::DeleteTrelInputXml(folder);
    releaseFile();
    return true;
}

void MainMenuLogic::imTxtGenba_Change(commands::SiteText which, const QString& text)
{
    d_.DesignModified = -1;
    switch (which) {
    case commands::SiteText::District: d_.AncInput.setSiteName(text); break;
    case commands::SiteText::SurveyLine: d_.AncInput.setSurveyLineName(text); break;
    case commands::SiteText::Remarks: d_.AncInput.setRemarks(text); break;
    }
    copySiteTexts();
}

void MainMenuLogic::copySiteTexts()
{
    const QString& site = d_.AncInput.siteName();
    const QString& line = d_.AncInput.surveyLineName();
    const QString& remarks = d_.AncInput.remarks();
    d_.HanInput.setSiteName(site);
    d_.HanInput.setSurveyLineName(line);
    d_.HanInput.setRemarks(remarks);
    for (AncDesignRecord* r : {&d_.AncDataBackup, &d_.DodomeAncInput}) {
        r->setSiteName(site);
        r->setSurveyLineName(line);
        r->setRemarks(remarks);
    }
}

void MainMenuLogic::imNumAnchor_Change(std::optional<double> value)
{
    d_.DesignModified = -1;
    d_.AncInput.setPr(d_.UnitSystem, value ? static_cast<float>(*value) : 0.0f);
}

void MainMenuLogic::DkFlatBtn2_Click(int32_t buttonTop, int32_t buttonLeft)
{
    if (!later_.frmHosokuDlg)
        return;
    const WindowRect rect = host_.windowRect();
    float top = static_cast<float>(rect.top + 3300 + buttonTop);
    float left = static_cast<float>(rect.left + 300 + buttonLeft);
    later_.frmHosokuDlg->ShowForm(top, left);
}

// ---- the project file ------------------------------------------------------------------------

uint8_t MainMenuLogic::Save_AncFile(const QString& path, QString* written)
{
    QString target = path;
    // Over the file this window knows, which holds other bytes now: another window or program
    // saved it since. A file that has gone is written again without a word.
    if (w_.KnownFile.valid() && filemark::SameFile(w_.KnownFile.path, path)
        && filemark::Compare(w_.KnownFile) == filemark::State::Changed) {
        const int answer = msg::MsgBox(ChangedFileQuestion(path),
                                       msg::vbYesNoCancel + msg::vbExclamation + msg::vbDefaultButton3, QString(),
                                       ChangedFileAnswers());
        if (answer == msg::vbNo) {
            FileDialogRequest request;
            request.FileName = path;
            request.Folder = QFileInfo(path).absolutePath();
            request.Filter = SaveFileFilter();
            request.DefaultSuffix = ProjectFileSuffix();
            request.OverwritePrompt = true;
            const std::optional<QString> chosen = host_.showSaveDialog(request);
            if (!chosen || chosen->isEmpty())
                return kSaveNotWritten;
            // The file chosen is written without a second question, the file asked about too:
            // the dialog's own question about overwriting it has just been answered.
            target = WithProjectSuffix(*chosen);
            w_.RememberedFileName = target;
        } else if (answer != msg::vbYes) {
            return kSaveNotWritten;
        }
    }
    MakeVersionTexts(d_);
    const uint8_t result = files_.SaveDesign(d_, target);
    if (result != 0)
        return result;
    d_.DesignModified = 0;
    d_.AutoCalcModified = 0;
    rememberStoredDesign();
    takeFile(target);
    s_.RecentFileList.AddRecentFile(target);
    host_.recentFileMenuChanged();
    if (written)
        *written = target;
    return 0;
}

void MainMenuLogic::takeFile(const QString& path)
{
    lastProjectFolder_ = QFileInfo(path).absolutePath();
    w_.KnownFile = files_.FileMark(path);
    if (!filemark::SameFile(hold_.path(), path))
        hold_.Take(path);
}

QString MainMenuLogic::projectFolder() const
{
    if (!lastProjectFolder_.isEmpty() && QFileInfo(lastProjectFolder_).isDir())
        return lastProjectFolder_;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void MainMenuLogic::releaseFile()
{
    w_.KnownFile = filemark::Mark();
    hold_.Release();
}

bool MainMenuLogic::knownFileGone() const
{
    const QString& path = s_.CurrentFilePath;
    return w_.KnownFile.valid() && filemark::SameFile(w_.KnownFile.path, path) && !QFileInfo::exists(path)
        && !QFileInfo(path).isSymLink() && QFileInfo(path).absoluteDir().exists();
}

int16_t MainMenuLogic::Load_AncFile(const QString& path)
{
    if (path.isEmpty()) {
        msg::MsgBox(QStringLiteral("ファイルを指定してください"), msg::vbOKOnly + msg::vbExclamation);
        return 0;
    }
    if (const QString refusal = projectfile::PathRefusal(path); !refusal.isEmpty()) {
        msg::MsgBox(refusal, msg::vbOKOnly + msg::vbExclamation);
        return 0;
    }
    Design fresh = freshDesign(d_);
    int16_t oldVersion = 0;
    try {
        if (files_.LoadDesign(fresh, path, oldVersion) != -1)
            return 0;
    } catch (const vb::VbError& e) {
        msg::MsgBox(QStringLiteral("ファイル読み込みに失敗しました。") + QLatin1Char('\r') + e.description(),
                    msg::vbOKOnly + msg::vbExclamation);
        return 0;
    }
    // The whole file was read: it becomes the open design.
    d_ = std::move(fresh);
    d_.HanInputOption = 0;
    w_.OldVersionLoaded = oldVersion;
    w_.Caption = msg::appTitle() + QStringLiteral(" - [") + fileNameOf(path) + QLatin1Char(']');
    host_.setCaption(w_.Caption);
    if (d_.AncEngine)
        d_.AncEngine->SetUnitFlag(d_.UnitSystem);
    if (d_.HanEngine)
        d_.HanEngine->SetUnitFlag(d_.UnitSystem != UnitSystemCode::Gravitational);
    s_.RecentFileList.AddRecentFile(path);
    host_.recentFileMenuChanged();
    // The site texts go into every record as the text boxes put them there, on every open: a
    // box's change event copies them only when its text changes, so the bytes a save wrote
    // depended on the project open before (the same texts left the file's own copies).
    copySiteTexts();
    host_.RefreshGenbaDisplay();
    // A design just read holds no unsaved change (the boxes' change events of the refresh
    // leave no mark).
    d_.DesignModified = 0;
    rememberStoredDesign();
    // The file as read, held from now; the programs that held it before are told.
    const std::vector<filehold::Holder> holders = filehold::Holders(path);
    takeFile(path);
    if (!holders.empty())
        msg::MsgBox(HeldFileNotice(path, holders), msg::vbOKOnly + msg::vbInformation);
    return -1;
}

// ---- the File menu ---------------------------------------------------------------------------

void MainMenuLogic::mnuFileX_Click(commands::FileCommand command)
{
    switch (command) {
    case commands::FileCommand::New: newDesign(); break;
    case commands::FileCommand::Open: openDesign(); break;
    case commands::FileCommand::Save:
        if (goOnWithoutUntakenRows(commands::TypedRowsRoad::Save))
            saveDesign();
        break;
    case commands::FileCommand::SaveAs:
        if (goOnWithoutUntakenRows(commands::TypedRowsRoad::Save))
            saveDesignAs();
        break;
    }
}

bool MainMenuLogic::goOnWithoutUntakenRows(commands::TypedRowsRoad road)
{
    return !later_.coordinate_INPUT || later_.coordinate_INPUT->GoOnWithoutUntakenRows(road);
}

bool MainMenuLogic::saveFirst(const QString& prompt)
{
    // Asked exactly when a save would write other design data than the file holds: a screen
    // only looked at, or a change taken back, leaves nothing to save.
    if (!UnsavedChanges())
        return true;
    bool written = false;
    const int32_t result = SaveAsFile(prompt, s_.CurrentFilePath, -1, -1, &written);
    if (result == 2)
        return false;
    // Yes with a save that failed: the unsaved work would be lost, so the command stops.
    return result != 6 || written;
}

void MainMenuLogic::setFileCaption()
{
    w_.Caption = MainCaption(s_.CurrentFilePath);
    host_.setCaption(w_.Caption);
}

void MainMenuLogic::newDesign()
{
    if (!saveFirst(QStringLiteral("新規作成する前に保存しますか？")))
        return;
    InitSortKeys(d_);
    s_.Autosave.AutoSaveCounter = 0;
    d_.AncEngine->ResetRecord(d_.AncInput);
    d_.AncEngine->ResetRecord(d_.DodomeAncInput);
    InitDesignObjects(d_);
    d_.HanEngine->ResetRecords(d_.HanInput, d_.HanAuxInput);
    ResetDesignData(d_);
    d_.HanInputOption = 0;
    d_.AncEngine->SetUnitFlag(d_.UnitSystem);
    d_.HanEngine->SetUnitFlag(d_.UnitSystem != UnitSystemCode::Gravitational);
    int16_t option = 0;
    d_.CostEngine->Reset(d_.CostSettings, option);
    d_.CostEngine->SetSettings(d_.CostSettings);
    if (later_.Gaisan)
        later_.Gaisan->ClearGaisanRows();

    w_.RememberedFileName.clear();
    s_.CurrentFilePath.clear();
    releaseFile();
    host_.RefreshGenbaDisplay();
    d_.AutoCalcModified = 0;
    d_.DesignModified = 0;
    w_.OldVersionLoaded = 0;
    d_.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
    setFileCaption();
    d_.DesignModified = 0;
    rememberStoredDesign();
}

void MainMenuLogic::openDesign()
{
    if (!saveFirst(QStringLiteral("ファイルを開く前に保存しますか？")))
        return;
    w_.RememberedFileName.clear();
    FileDialogRequest request;
    request.Title = QStringLiteral("ファイルを開く");
    request.Folder = projectFolder();
    request.Filter = OpenFileFilter();
    const std::optional<QString> chosen = host_.showOpenDialog(request);
    if (!chosen)
        return;
    w_.RememberedFileName = *chosen;
    if (!fileExists(*chosen) || Load_AncFile(*chosen) != -1) {
        // Nothing was opened: the open design, its path and its caption stay.
        w_.RememberedFileName = s_.CurrentFilePath;
        return;
    }
    d_.AutoCalcModified = 0;
    s_.CurrentFilePath = *chosen;
    ClampHanRecord();
    if (later_.Gaisan)
        later_.Gaisan->ClearGaisanRows();
    if (d_.HanEngine)
        d_.HanEngine->PutRecord(d_.HanInput);
    d_.DesignModified = 0;
    d_.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
    setFileCaption();
    d_.DesignModified = 0;
    // The design as opened, its reaction-body record clamped: what a save of it would write.
    rememberStoredDesign();
}

void MainMenuLogic::saveDesign()
{
    // The boxes are shown again with what was saved; that is no change of the design.
    auto refresh = [this] {
        const int16_t modified = d_.DesignModified;
        host_.RefreshGenbaDisplay();
        d_.DesignModified = modified;
    };
    if (w_.OldVersionLoaded == -1) {
        bool written = false;
        if (SaveAsFile(QString(), s_.CurrentFilePath, 0, 0, &written) == 2)
            return;
        if (written)
            w_.OldVersionLoaded = 0;
        refresh();
        setFileCaption();
    } else if (fileExists(s_.CurrentFilePath) || knownFileGone()) {
        // The file this window read or wrote, also when it has gone since: written where it was.
        QString written;
        if (Save_AncFile(s_.CurrentFilePath, &written) == 0 && written != s_.CurrentFilePath) {
            // Written under another name after the question over a changed file.
            s_.CurrentFilePath = written;
            w_.RememberedFileName = written;
        }
        refresh();
        setFileCaption();
    } else {
        SaveAsFile(QStringLiteral("名前を付けて保存を行います。"), QString(), -1, -1);
        setFileCaption();
    }
}

void MainMenuLogic::saveDesignAs()
{
    bool written = false;
    if (SaveAsFile(QString(), s_.CurrentFilePath, 0, -1, &written) == 2)
        return;
    if (written)
        w_.OldVersionLoaded = 0;
    const int16_t modified = d_.DesignModified;
    host_.RefreshGenbaDisplay();
    d_.DesignModified = modified;
    setFileCaption();
}

int32_t MainMenuLogic::SaveAsFile(const QString& Prompt, const QString& Path, int16_t Ask, int16_t ForceDialog,
                                  bool* written)
{
    if (written)
        *written = false;
    int32_t result = 0;
    if (Ask == -1) {
        const int answer = msg::MsgBox(Prompt, msg::vbYesNoCancel + msg::vbExclamation);
        if (answer == msg::vbCancel)
            return 2;
        if (answer == msg::vbNo)
            return 7;
        result = 6;
    }

    // The dialog opens in the folder of the file, or of the project last read or written, or in
    // the documents folder (never in the program folder).
    QString proposal;
    QString folder = projectFolder();
    if (!Path.isEmpty()) {
        proposal = Path;
        if (const QFileInfo info(Path); info.isAbsolute() && info.absoluteDir().exists())
            folder = info.absolutePath();
        if (!Path.contains(QStringLiteral(".tw16")) && Path.contains(QLatin1Char('.'))) {
            // A file of an older version is never overwritten by a save: the dialog comes.
            w_.RememberedFileName.clear();
            const QString name = fileNameOf(Path);
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                proposal = name.left(dot);
        }
    } else {
        const QString safe = MakeFileNameSafe(host_.districtText());
        if (!safe.isEmpty())
            proposal = QDir(folder).filePath(safe);
    }

    QString target = w_.RememberedFileName;
    const bool confirmEach = s_.Autosave.AutoSaveEnabled == 1 && s_.Autosave.AutoSaveConfirm == 1;
    if (ForceDialog == -1 || w_.RememberedFileName.isEmpty() || confirmEach) {
        w_.RememberedFileName = proposal;
        FileDialogRequest request;
        request.FileName = proposal;
        request.Folder = folder;
        request.Filter = SaveFileFilter();
        request.DefaultSuffix = ProjectFileSuffix();
        request.OverwritePrompt = true;
        const std::optional<QString> chosen = host_.showSaveDialog(request);
        if (!chosen || chosen->isEmpty())
            return 2;
        // A name typed without a suffix is written as this version's project file, which 開く
        // lists (the dialog adds the suffix; earlier versions wrote the bare name).
        target = WithProjectSuffix(*chosen);
        w_.RememberedFileName = target;
    }
    QString writtenTo;
    const uint8_t saved = Save_AncFile(target, &writtenTo);
    if (saved == kSaveNotWritten)
        return 2;
    if (saved != 0)
        return result;
    // Under another name when the question over a changed file was answered so.
    target = writtenTo;
    w_.RememberedFileName = target;
    if (written)
        *written = true;
    s_.CurrentFilePath = target;
    w_.Caption = msg::appTitle() + QStringLiteral(" - [") + fileNameOf(target) + QLatin1Char(']');
    host_.setCaption(w_.Caption);
    return result;
}

// ---- recent files, print settings, autosave ------------------------------------------------------

void MainMenuLogic::ShowRecentFiles()
{
    s_.RecentFileList.ShowRecentFiles();
    host_.recentFileMenuChanged();
}

void MainMenuLogic::mnuRecentFile_Click(int16_t Index)
{
    if (Index < 1 || Index > RecentFiles::kMaxEntries)
        return;
    const QString path = s_.RecentFileList.menu().Items[static_cast<size_t>(Index - 1)].Caption;
    if (!saveFirst(QStringLiteral("ファイルを開く前に保存しますか？")))
        return;
    if (Load_AncFile(path) != -1)
        return;
    s_.CurrentFilePath = path;
    w_.RememberedFileName = path;
    if (d_.HanEngine)
        d_.HanEngine->PutRecord(d_.HanInput);
    if (later_.Gaisan)
        later_.Gaisan->ClearGaisanRows();
    d_.AutoCalcModified = 0;
    d_.DesignModified = 0;
    d_.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
}

void MainMenuLogic::mnuReacentFileDelete_Click()
{
    if (s_.RecentFileList.DeleteRecentFileList())
        host_.recentFileMenuChanged();
}

void MainMenuLogic::mnuPrint_Click()
{
    int16_t pageNo = s_.PrintPageNo;
    if (host_.showPrintSettings(pageNo) != -1)
        return;
    s_.PrintPageNo = pageNo;
    SetPrintPageNo(d_, pageNo);
    if (!WritePrintIni(GetAppFolder(s_), pageNo))
        TellSettingsNotSaved(GetAppFolder(s_), kPrintSetFileName);
}

void MainMenuLogic::mnuFileAutosave_Click()
{
    AutosaveDialogValues v{s_.Autosave.AutoSaveMinutes, s_.Autosave.AutoSaveEnabled, s_.Autosave.AutoSaveConfirm};
    if (host_.showAutosaveDialog(v) != -1)
        return;
    ApplyAutosaveDialog(s_.Autosave, v.Minutes, v.Enabled, v.Confirm);
    host_.setTimerEnabled(s_.Autosave.TimerEnabled);
}

bool MainMenuLogic::Timer1_Timer()
{
    TickActions actions(*this, host_);
    return AutosaveTick(s_.Autosave, s_.CurrentFilePath, actions);
}

} // namespace shell
