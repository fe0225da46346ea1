#pragma once
// The commands of the main window `frmMainMenu`, as logic over the open design: the design
// steps and their chaining (calculation buttons ⇄ settings buttons), the earth-retaining
// anchors and steel wales, the File menu with its questions, dialogs and caption, the
// recent-file menu, the autosave tick, the reference, help and master-file menus, the
// changes of the site texts and of the required restraining force, and the end of the
// program.
//
// The window (frmMainMenu in shell/ui) owns the controls and hands every event to this
// object; what the commands need of the window (caption, dialogs, its place on the screen,
// its enabled state) they ask through MainWindowHost. Windows of other subsystems are
// reached through InstalledWindows, the project file through ProjectFileAccess. Tests script all
// three.
//
// Rules kept everywhere: a settings screen may set the unsaved-changes flag, never clear it;
// the main window is disabled only while the automatic-design screen is on view; a save that
// fails while "save first?" is being answered counts as Cancel; opening a file replaces the
// open design only when the whole file was read.
//
// Unsaved work: New, Open, a recent file and the end ask whether to save first exactly when a
// save would write other design data than the project file holds (UnsavedChanges: the design
// as the project file's writer would write it, compared with what it wrote or read when the
// design was last saved, opened or started anew; what a save records of the moment (program,
// machine, memory) aside). Every road of the main window that changes what a save writes marks
// the design unsaved (DesignModified, or AutoCalcModified while the closed automatic-design
// screen marks it already); a screen only looked at marks nothing.
//
// One project in two windows: the window knows its project file by what it last read or wrote
// of it (MainWindowState::KnownFile: its bytes as read or written). A save over that
// file when it holds other bytes now (another window or program saved it, or replaced it) asks
// first (ChangedFileQuestion: 上書き保存, 名前を付けて保存 with the save dialog, or キャンセル, which
// writes nothing); a file that has gone since is written without a question. While a project is
// open the window holds it (platform/filehold), and opening a file that another running program
// of this system holds says so (HeldFileNotice) and opens it all the same. The hold follows the
// open file: a save under another name moves it, New and the end give it up.
#include "model/commands.h"
#include "platform/filehold.h"
#include "platform/filemark.h"
#include "platform/windowrect.h"
#include "shell/installedwindows.h"
#include "shell/programstate.h"
#include "shell/projectaccess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class AncDesignRecord;
class AncTendonResult;
class Design;
class QuantityStep;

namespace Ostrel16 {
class CalcOption;
class CalcRunner;
} // namespace Ostrel16

namespace shell {

// A file dialog as the commands ask for it (the main window's one common dialog).
struct FileDialogRequest {
    QString Title;        // empty: the system's default title
    QString FileName;     // the name shown on entry
    QString Folder;       // the folder the dialog opens in (a FileName with a folder of its own wins)
    QString Filter;       // "description|pattern|description|pattern…"
    QString DefaultSuffix; // a save dialog: the suffix (without its dot) a name typed without one gets
    bool OverwritePrompt = false;
};

// The autosave settings as the dialog "自動保存" edits them.
struct AutosaveDialogValues {
    int16_t Minutes = 0;
    int16_t Enabled = 0; // check box, 0 or 1
    int16_t Confirm = 0; // check box, 0 or 1
};

// What the commands need of the main window and of this issue's own dialogs.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    virtual void setCaption(const QString& caption) = 0;
    // frmMainMenu.RefreshGenbaDisplay: the three site texts and Pr of the design into the
    // boxes (which raise their change events).
    virtual void RefreshGenbaDisplay() = 0;
    // The text of the first site-text box ("地区名").
    virtual QString districtText() const = 0;
    // The window's place in twips, each value rounded to a whole twip.
    virtual WindowRect windowRect() const = 0;
    virtual void setWindowTop(int32_t top) = 0;
    // Takes input and shows its taskbar button (true), or neither.
    virtual void setEnabledWithTaskbar(bool on) = 0;
    // Lets pending window events run once (the window layer's event loop).
    virtual void processEvents() = 0;
    // The recent-file items of the File menu changed.
    virtual void recentFileMenuChanged() = 0;

    // The common dialog: the chosen file name, nullopt after Cancel.
    virtual std::optional<QString> showOpenDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> showSaveDialog(const FileDialogRequest& request) = 0;
    // DlgPrintSet.ShowForm and frmSet.ShowForm: -1 after OK (values written back), 0 after
    // Cancel.
    virtual int16_t showPrintSettings(int16_t& pageNo) = 0;
    virtual int16_t showAutosaveDialog(AutosaveDialogValues& values) = 0;
    // The version window, the master-data take-over dialog (both modal).
    virtual void showVersionWindow() = 0;
    virtual void showMasterTakeOver() = 0;
    // Opens a document or a web page with the desktop's program: false when it failed.
    virtual bool shellOpen(const QString& fileOrAddress) = 0;
    // The main window's minute timer of autosave runs (true) or stops.
    virtual void setTimerEnabled(bool on) = 0;
};

// State of the main window that the commands keep.
struct MainWindowState {
    // -1 while the open design comes from a file of an older version.
    int16_t OldVersionLoaded = 0;
    // The common dialog's file name, kept between uses.
    QString RememberedFileName;
    QString Caption;
    // The window takes input (false only while the automatic-design screen is on view).
    bool Enabled = true;
    // The design as its project file holds it: the design data a save wrote or would have
    // written when the design was last saved, opened or started anew (ProjectFileAccess::
    // DesignImage). nullopt: not known (the design could not be written); any design then
    // counts as unsaved.
    std::optional<QByteArray> StoredDesign;
    // The project file as this window last read or wrote it (no mark: none since New or the
    // start).
    filemark::Mark KnownFile;
};

// The question about unsaved work at the end of the program.
inline const QString kSaveBeforeEndPrompt = QStringLiteral("終了する前に保存しますか？");

// What the engineer is told when the single design's quantities, confirmed, hand the reaction body
// designed under another anchor over to the design handed over, named by its tendon.
QString BodyRedesignedMessage(const QString& tendonName);

// The question of a save over the project file `path` that another window or program changed
// since this window opened or saved it, and the captions of its three answers (vbYes 上書き保存,
// vbNo 名前を付けて保存, vbCancel キャンセル).
QString ChangedFileQuestion(const QString& path);
QStringList ChangedFileAnswers();
// The notice of an opened project file that other running programs of this system hold.
QString HeldFileNotice(const QString& path, const std::vector<filehold::Holder>& holders);

// Save_AncFile's result when nothing was written because the question over a changed file was
// answered キャンセル (or its save dialog was cancelled).
constexpr uint8_t kSaveNotWritten = 2;

// The texts of the common dialog's filters.
QString OpenFileFilter();
QString SaveFileFilter();
// The suffix of this version's project files, without its dot: "tw16".
QString ProjectFileSuffix();
// A path chosen in a save dialog with the suffix `suffix` (without its dot): a file name that
// does not end in it ("takai", "No.3") gets it ("takai.tw16", "No.3.tw16"), so that the open
// dialog's filter lists the file; a name ending in it (any case) stays as chosen.
QString WithSuffix(const QString& path, const QString& suffix);
QString WithProjectSuffix(const QString& path);
// frmMainMenu.RemoveAllOf / MakeFileNameSafe.
QString RemoveAllOf(const QString& character, QString& text);
QString MakeFileNameSafe(const QString& text);
// The caption of the main window for the current project path.
QString MainCaption(const QString& currentFilePath);
// The question after a failed check of a cost data file: `label` names the file's kind
// ("単価ファイルが見つからないか、" …), `fileName` is the file named by the cost settings.
QString CostFileQuestion(const QString& label, const QString& appFolder, const QString& fileName,
                         const QStringList& problems = {});

class MainMenuLogic {
public:
    MainMenuLogic(Design& d, ProgramState& s, MainWindowHost& host, ProjectFileAccess& files,
                  InstalledWindows later = {});

    Design& design() { return d_; }
    ProgramState& state() { return s_; }
    MainWindowState& window() { return w_; }
    const MainWindowState& window() const { return w_; }
    InstalledWindows& later() { return later_; }

    // ---- the window ----
    // What the load does besides building the controls: the stability file deleted, the
    // caption, the stored values shown, the unsaved-changes flag cleared last.
    void Form_Load();
    // The end: the autosave options and window sizes written, then "終了します。よろしいで
    // すか？" (default No); after Yes, unsaved work is asked about as before New
    // (kSaveBeforeEndPrompt: Yes saves, No does not, Cancel keeps the program). True when the
    // program ends: the engines are released. The menu's "終了(&X)" and the window's frame
    // both come here.
    bool Form_Unload();
    // Changes of the site texts and of Pr (nullopt: the box is empty).
    void imTxtGenba_Change(commands::SiteText which, const QString& text);
    void imNumAnchor_Change(std::optional<double> value);
    // The explanation beside Pr; `buttonTop`/`buttonLeft` are the button's place in its frame.
    void DkFlatBtn2_Click(int32_t buttonTop, int32_t buttonLeft);

    // ---- design steps ----
    void cmdAnchor_Click(commands::DesignStep step);
    void cmdSuuryouList_Click() { OpenfrmSuuryouJyouken(); }
    // "数量計算の条件" on the design's quantity conditions: true when the engineer confirmed them
    // (OK or 計算書作成). Opened by a hand-over, `step` holds what the hand-over wrote before it:
    // left without confirming, that is put back (model/quantitystep.h).
    bool OpenfrmSuuryouJyouken(const QuantityStep* step = nullptr);
    // 0 when every reaction-body input needed is present, else the code of the first missing.
    int16_t CheckHanInputs() const;
    void ShowHanInputError(int16_t code) const;
    // Rows 1 to 4 of the rebar table and the allowable bearing capacity at 0 or above.
    void ClampHanRecord();
    void ReloadAutoDesignScreen();
    // The main window without (hide) and with (show) its taskbar button and input.
    void HideTaskbar();
    void ShowTaskbar();

    // ---- settings ----
    void cmdCommon_Click(commands::SettingsScreen screen);
    void mnuAKikakuX_Click(commands::TendonMaterial material);
    void mnuASakuX_Click(commands::TendonMaterial material);
    void mnuAKyoX_Click(commands::AnchorAllowable value);
    void mnuALimitX_Click(commands::AnchorLimit limit);

    // ---- earth-retaining anchors and steel wales ----
    void cmdDodome_Click(commands::RetainingWork work);
    // ~AncMRes.tmp of an earth-retaining calculation into HanInput: 0 when it was read.
    uint8_t TakeOverAncMResult();
    // Rounds of an earth-retaining run after which the program ends it (an engine that keeps
    // asking for more would otherwise hold the program for ever).
    static constexpr int kMaxRunRounds = 10000;

    // ---- File menu ----
    // True when a save would write other design data than the project file holds as the design
    // was last saved, opened or started anew (a new design: anything entered since); the record
    // of the moment of a save (program, machine, memory) aside. A design that cannot be written
    // counts as changed. Looks only: changes nothing.
    bool UnsavedChanges();
    void mnuFileX_Click(commands::FileCommand command);
    // Asks (when Ask is -1), proposes a name, shows the save dialog when needed and writes:
    // 2 cancelled, 7 declined, 6 asked and answered Yes, 0 not asked. `written` tells whether
    // the file was written (a failed write keeps 6 or 0).
    int32_t SaveAsFile(const QString& Prompt, const QString& Path, int16_t Ask, int16_t ForceDialog,
                       bool* written = nullptr);
    // The project file: version texts, write, then flags and recent list: 0 written, 1 failed,
    // kSaveNotWritten cancelled. A save over the file this window knows (KnownFile) that holds
    // other bytes now asks first (ChangedFileQuestion); its answer 名前を付けて保存 shows the save
    // dialog and writes where it chose. `written` receives the path written.
    uint8_t Save_AncFile(const QString& path, QString* written = nullptr);
    // Reads into a fresh design that replaces the open one only when the whole file was read:
    // -1 read (caption, engines' unit flags and recent list updated, the file known and held,
    // the notice given when other programs hold it), 0 failed.
    int16_t Load_AncFile(const QString& path);
    void mnuRecentFile_Click(int16_t Index);
    void mnuReacentFileDelete_Click();
    void mnuPrint_Click();
    void mnuFileAutosave_Click();
    // One minute of Timer1: true when a save was attempted.
    bool Timer1_Timer();
    // The recent-file menu filled from the store (start-up).
    void ShowRecentFiles();

    // ---- reference and help menus ----
    void mnuManual_Click(commands::Manual manual);
    void mnuGaiyou_Click();
    void mnuSupport_Click();
    void mnuTechInfo_Click();
    void mnuUpdate_Click();
    void mnuVersion_Click();
    void mnuStandardSection_Click();
    void mnuRebar_Click();
    void mnuBoxOut_Click();
    void mnuAllowableStress_Click(commands::ReactionAllowable value);
    void mnuSafetyFactor_Click();
    // Menu index 0 to 14 of "二次製品の規格(&S)".
    void mnuProduct_Click(int16_t Index);
    void mnuGrasp_Click();
    void mnuSteel_Click(commands::RetainingSteel section);
    // The hidden screens (the anchor association's, the aramid FRP anchors') open nothing.
    void OpenBugakariScreen(commands::Productivity screen);
    void mnuTanka_Click(commands::UnitPrices prices);
    void mnuMaterialInfo_Click();
    void mnuSearchTable_Click();

    // ---- master-file maintenance ----
    void mnuRestoreBugakari_Click();
    void mnuRestoreTanka_Click();
    void mnuRestoreProducts_Click();
    void mnuRestoreAncDB_Click();
    void mnuDataRefer_Click();
    void mnuConvertFile_Click();

    // The name of the technical-information service in the help menu's caption.
    static const QString kTechInfoName;
    // The plain messages of the help menu's entries that have nothing to show: no web page,
    // no update service, a manual or Readme that is not shipped.
    static QString NoSupportPageText();
    static QString NoTechInfoPageText();
    static QString NoUpdateServiceText();
    static QString NoManualText(commands::Manual manual);
    static QString ManualNotOpenedText(commands::Manual manual, const QString& path);

private:
    // Unsaved work: the design data a save would write (nullopt: it cannot be written), the
    // design now taken as what its project file holds, and the mark of a road that changed it.
    std::optional<QByteArray> designImage();
    void rememberStoredDesign();
    // Whether what a save writes differs from `before` (a design that cannot be written counts
    // as changed).
    bool changedSince(const std::optional<QByteArray>& before);
    void markIfChanged(const std::optional<QByteArray>& before);
    // The site texts of AncInput (地区名, 測線, 備考) copied into the reaction-body record, the
    // backup and the earth-retaining record, as the main window's text boxes hold them.
    void copySiteTexts();
    // Marks the design unsaved when a road of the main window, from the mark's making to its
    // end, changed what a save writes.
    class ChangeMark {
    public:
        explicit ChangeMark(MainMenuLogic& m) : m_(m), before_(m.designImage()) {}
        ~ChangeMark() { m_.markIfChanged(before_); }
        ChangeMark(const ChangeMark&) = delete;
        ChangeMark& operator=(const ChangeMark&) = delete;

    private:
        MainMenuLogic& m_;
        std::optional<QByteArray> before_;
    };
    // Design steps.
    bool costFilesAccepted();
    bool costValuesComplete(const AncDesignRecord& record, bool siteValues);
    void runAutoDesign();
    void runAnchorCalculation();
    void runReactionCalculation();
    // The reaction body under the single design's anchors, as OK designs it: the engine's count
    // of calculations, then 反力体計算, or the reaction-body settings when their inputs are
    // incomplete.
    void designBodyOfSingleDesign();
    void showAutoDesignScreen();
    // Settings.
    void anchorSettings();
    void reactionSettings();
    void costSettings();
    // Earth-retaining anchors. The run returns true when it went on to the wale's design (an
    // anchor design taken or handed over and its results read).
    bool runRetainingAnchors();
    void retainingSettings(AncTendonResult& work, bool first);
    void retainingRound(AncTendonResult& work, bool& handedOff, Ostrel16::CalcRunner& runner,
                        Ostrel16::CalcOption& option);
    void copyRetainingLimits();
    bool retainingChecks();
    // Whether the earth-retaining run's hand-over may replace the quantity conditions: asked when
    // they hold what the engineer typed (msubAnchor::TypedConditionsOf), はい to replace them.
    bool mayReplaceQuantities();
    // File commands.
    void newDesign();
    void openDesign();
    void saveDesign();
    void saveDesignAs();
    bool saveFirst(const QString& prompt);
    // Asks the section screen about the coordinates typed into its sheets and not in their
    // lines before a road that leaves them out; false when the engineer stops it.
    bool goOnWithoutUntakenRows(commands::TypedRowsRoad road);
    // The file this window knows has gone, its folder still there: Save writes it again.
    bool knownFileGone() const;
    // Knows and holds `path`, just read or written.
    void takeFile(const QString& path);
    void releaseFile();
    // The folder the project's file dialogs open in: that of the project last read or written
    // in this run, else the user's documents folder, else the home folder; never the program
    // folder nor the folder the program was started from.
    QString projectFolder() const;
    void setFileCaption();
    // Menus.
    bool costFileValid(bool productivity);
    bool costEntryChecked(bool productivity, const QString& label);
    bool restoreFiles(const QString& question, const QString& defaultFolder, const QString& workFolder,
                      const QStringList& names);

    Design& d_;
    ProgramState& s_;
    MainWindowHost& host_;
    ProjectFileAccess& files_;
    InstalledWindows later_;
    MainWindowState w_;
    // The hold of the open project file.
    filehold::Hold hold_;
    // The folder of the project last read or written in this run (projectFolder()).
    QString lastProjectFolder_;
};

} // namespace shell
