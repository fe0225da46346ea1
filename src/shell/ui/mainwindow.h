#pragma once
// frmMainMenu: the main window. The common information of the job (district, survey line,
// remarks), the required restraining force Pr, the design steps (settings, then calculation),
// the earth-retaining buttons, the quantity button and the menu bar. Every event goes to the
// command logic (shell/mainmenu.h); this window owns the controls, the common dialog, the
// autosave timer and the dialogs of the shell.
#include "shell/mainmenu.h"

#include <QMainWindow>

#include <array>
#include <memory>

class NumberBox;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TextBox;

namespace shellui {

class frmMainMenu : public QMainWindow, public shell::MainWindowHost {
    Q_OBJECT
public:
    frmMainMenu(Design& d, shell::ProgramState& s, shell::ProjectFileAccess& files, shell::InstalledWindows later = {},
                QWidget* parent = nullptr);
    ~frmMainMenu() override;

    shell::MainMenuLogic& logic() { return *logic_; }
    // Runs the window's load (caption, stored values shown, unsaved mark cleared).
    void Form_Load();
    // Starts or stops the autosave timer as the settings say.
    void syncTimer();

    // ---- controls (names as the layout gives them) ----
    QGroupBox* fraGenba;
    std::array<QLabel*, 3> lblGenba{};
    std::array<TextBox*, 3> imTxtGenba{};
    QLabel* Image1;
    QGroupBox* fraAnchor0;
    QGroupBox* fraCommon;
    QLabel* lblAnchor0;
    NumberBox* imNumAnchor;
    QLabel* lblAnchor2;
    QPushButton* DkFlatBtn2;
    std::array<QToolButton*, 3> cmdCommon{};
    QGroupBox* Frame2;
    std::array<QToolButton*, 4> cmdAnchor{}; // index 1 does not exist
    QGroupBox* fraDodome;
    std::array<QToolButton*, 2> cmdDodome{};
    QToolButton* cmdSuuryouList;
    QTimer* Timer1;

    // ---- menus ----
    QMenu* mnuFile;
    std::array<QAction*, 6> mnuFileX{}; // 0, 1, 4, 5 (2 and 3 unused)
    QAction* mnuFileAutosave;
    QAction* mnuPrint;
    std::array<QAction*, 11> mnuRecentFile{}; // 0 the separator
    QAction* mnuReacentFileDelete;
    QAction* mnuClose;
    QMenu* mnuASet;
    QMenu* mnuHSet;
    QMenu* mnuGaisan;
    QMenu* mnuDataConv;
    QMenu* mnuHelp;

    // ---- MainWindowHost ----
    void setCaption(const QString& caption) override;
    void RefreshGenbaDisplay() override;
    // After an older file was converted to SI units: the next refresh sets the required
    // restraining force box up for SI values (0 to 9999, "###0.0") and shows the SI value,
    // also when it is 0.
    void PrepareSiPrBox() { siPrBoxPending_ = true; }
    QString districtText() const override;
    WindowRect windowRect() const override;
    void setWindowTop(int32_t top) override;
    void setEnabledWithTaskbar(bool on) override;
    void processEvents() override;
    void recentFileMenuChanged() override;
    std::optional<QString> showOpenDialog(const shell::FileDialogRequest& request) override;
    std::optional<QString> showSaveDialog(const shell::FileDialogRequest& request) override;
    int16_t showPrintSettings(int16_t& pageNo) override;
    int16_t showAutosaveDialog(shell::AutosaveDialogValues& values) override;
    void showVersionWindow() override;
    void showMasterTakeOver() override;
    bool shellOpen(const QString& fileOrAddress) override;
    void setTimerEnabled(bool on) override;

    // The Qt name filters of a filter text "description|pattern|…".
    static QStringList nameFilters(const QString& filter);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void buildMenus();
    void buildFileMenu();
    void buildAnchorMenu();
    void buildReactionMenu();
    void buildCostMenu();
    void buildHelpMenu();
    void connectControls();
    QToolButton* stepButton(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                            int picture);

    Design& d_;
    shell::ProgramState& s_;
    std::unique_ptr<shell::MainMenuLogic> logic_;
    bool ending_ = false;
    bool siPrBoxPending_ = false;
};

} // namespace shellui
