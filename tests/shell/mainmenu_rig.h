#pragma once
// A main window without a window: the command logic on a design with the scripted engines,
// a scripted window host (dialogs, caption, enabled state), a scripted project file that
// keeps designs as small text files, and scripted windows of the later subsystems. Every
// call that matters is recorded in one journal, in order.
#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/hanreportinfo.h"
#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "fakes/fakehancalc.h"
#include "screenstandins.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "projectfile/projectitems.h"
#include "shell/mainmenu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shellrig {

using Journal = std::vector<std::string>;

inline std::string str(const QString& s) { return s.toStdString(); }

// The reaction-body engine's screens, scripted.
class ScriptedHanScreens : public standins::CancellingHanScreens {
public:
    explicit ScriptedHanScreens(Journal& j) : journal(j) {}
    Journal& journal;
    int16_t settingsAnswer = 0;
    int16_t settingsState = 0;
    int16_t resultState = 0;
    int16_t safetyAnswer = 0;
    // Plays the user's edits: it may change the design record and the input set in place before
    // the dialog answers. Left empty, the dialog changes neither.
    std::function<void(HanDesignRecord&, Pavek16::HanInputSet&)> onSettings;

    int16_t SettingsDialog(Pavek16::HanCalc&, HanDesignRecord& r, HanAuxRecord&, Pavek16::HanInputSet& set,
                           const Pavek16::OwnerRect&, int16_t& state) override
    {
        journal.push_back("HanSettings");
        if (onSettings)
            onSettings(r, set);
        // The dialog reports twice, through this reference and through the return value. Both are
        // read after the hook has run, so a hook that changes settingsState or settingsAnswer
        // still affects the same call.
        state = settingsState;
        return settingsAnswer;
    }
    int16_t CalculationResult(Pavek16::HanCalc&, const HanDesignRecord&, const Pavek16::HanReportInfo&) override
    {
        journal.push_back("HanCalculate");
        return resultState;
    }
    std::function<void(Pavek16::HanInputSet&)> onSafety; // the factors as the user edits them
    int16_t SafetyFactorDialog(Pavek16::HanCalc&, Pavek16::HanInputSet& set) override
    {
        journal.push_back("SafetyFactors");
        if (onSafety)
            onSafety(set);
        return safetyAnswer;
    }
    int16_t ProductList(Pavek16::HanCalc&, int16_t typeCode, int16_t) override
    {
        // The type code is part of the entry, so a call with code 2 is found as "ProductList 2"
        // and not as "ProductList". The last argument is not recorded.
        journal.push_back("ProductList " + std::to_string(typeCode));
        return 0;
    }
    int16_t StandardSection(Pavek16::HanCalc&, int16_t, bool, bool, const Pavek16::OwnerRect&) override
    {
        journal.push_back("StandardSection");
        return standardAnswer;
    }
    int16_t standardAnswer = 0;
};

// The window host, scripted.
class ScriptedHost : public shell::MainWindowHost {
public:
    explicit ScriptedHost(Journal& j) : journal(j) {}
    Journal& journal;
    QString caption;
    QString district;
    WindowRect rect{1000, -300, 8000, 10500};
    bool enabled = true;
    // An entry that holds nullopt also means Cancel, which lets a test cancel the first dialog and
    // still answer the second.
    std::deque<std::optional<QString>> openAnswers; // empty queue: Cancel
    std::deque<std::optional<QString>> saveAnswers;
    // Whole requests are kept because the journal shows only the file name of a save request and
    // nothing of an open request.
    std::vector<shell::FileDialogRequest> saveRequests;
    std::vector<shell::FileDialogRequest> openRequests;
    bool shellOpenWorks = true;
    std::vector<QString> opened;
    // Runs after "Refresh" is journalled, so whatever the hook journals comes after that entry.
    std::function<void()> onRefresh;

    // Only the latest caption is kept and nothing is journalled; a test compares the final text,
    // not the number of updates.
    void setCaption(const QString& c) override { caption = c; }
    void RefreshGenbaDisplay() override
    {
        journal.push_back("Refresh");
        if (onRefresh)
            onRefresh();
    }
    QString districtText() const override { return district; }
    WindowRect windowRect() const override { return rect; }
    void setWindowTop(int32_t top) override { rect.top = top; }
    void setEnabledWithTaskbar(bool on) override
    {
        // The flag and the journal serve different checks: enabled tells the state at the end,
        // while the ShowTaskbar and HideTaskbar entries tell when it changed relative to the
        // dialogs.
        enabled = on;
        journal.push_back(on ? "ShowTaskbar" : "HideTaskbar");
    }
    std::optional<QString> showOpenDialog(const shell::FileDialogRequest& r) override
    {
        openRequests.push_back(r);
        journal.push_back("OpenDialog");
        if (openAnswers.empty())
            return std::nullopt;
        auto a = openAnswers.front();
        openAnswers.pop_front();
        return a;
    }
    std::optional<QString> showSaveDialog(const shell::FileDialogRequest& r) override
    {
        saveRequests.push_back(r);
        // The entry carries the file name the logic offers, not the one the test answers with: an
        // offer of "a" answered with "b" still reads "SaveDialog a".
        journal.push_back("SaveDialog " + str(r.FileName));
        if (saveAnswers.empty())
            return std::nullopt;
        auto a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    bool shellOpen(const QString& what) override
    {
        // Recorded before the answer, so a refused open (shellOpenWorks false) is listed here as
        // well.
        opened.push_back(what);
        return shellOpenWorks;
    }
    void showVersionWindow() override { journal.push_back("Version"); }
    void showMasterTakeOver() override { journal.push_back("TakeOver"); }
    // The rest as windows closed at once: the settings windows cancelled, the timer and the
    // menu noted.
    int eventRounds = 0;
    int recentMenuChanges = 0;
    // Empty until the logic first sets the timer, which keeps "not touched" apart from "switched
    // off".
    std::optional<bool> timerOn;
    int16_t printSettingsAnswer = 0;
    int16_t autosaveAnswer = 0;
    void processEvents() override { ++eventRounds; }
    void recentFileMenuChanged() override { ++recentMenuChanges; }
    int16_t showPrintSettings(int16_t&) override { return printSettingsAnswer; }
    int16_t showAutosaveDialog(shell::AutosaveDialogValues&) override { return autosaveAnswer; }
    void setTimerEnabled(bool on) override { timerOn = on; }
};

// The project file, scripted: a design is kept as its site name in a text file.
class ScriptedFiles : public shell::ProjectFileAccess {
public:
    explicit ScriptedFiles(Journal& j) : journal(j) {}
    Journal& journal;
    bool saveFails = false;
    bool loadFails = false;
    int16_t oldVersion = 0;
    // Paths of successful saves only. The "Write" entry is journalled before the outcome is known,
    // so a failed save shows in the journal but not here.
    std::vector<QString> saved;

    // Returns 0 for success and 1 for failure, the reverse of LoadDesign, where 0 is the failure.
    // Only the file name is journalled, because the folder is a temporary one whose path differs
    // from run to run.
    uint8_t SaveDesign(Design& d, const QString& path) override
    {
        journal.push_back("Write " + str(QFileInfo(path).fileName()));
        // Leaves before the file is opened, so an existing file keeps its content; opening it with
        // WriteOnly would already have emptied it.
        if (saveFails) {
            msg::MsgBox(QStringLiteral("書き込めません"));
            return 1;
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(d.AncInput.siteName().toUtf8());
        saved.push_back(path);
        return 0;
    }
    // Returns -1, the Visual Basic True, when the design was read and 0 when it was not. The
    // old-version value is written only on success, so after a failure the caller still has what
    // it passed in.
    int16_t LoadDesign(Design& d, const QString& path, int16_t& old) override
    {
        journal.push_back("Read " + str(QFileInfo(path).fileName()));
        if (loadFails) {
            // A reader that fails half-way has already changed what it was given.
            d.AncInput.setSiteName(QStringLiteral("半分読んだ"));
            msg::MsgBox(QStringLiteral("ファイル読み込みに失敗しました。"));
            return 0;
        }
        QFile f(path);
        // A missing file fails without a message and without touching the design, unlike
        // loadFails, which does both. An empty file is read successfully and gives an empty site
        // name.
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        d.AncInput.setSiteName(QString::fromUtf8(f.readAll()));
        old = oldVersion;
        return -1;
    }
    // What a save would write is told as the program's writer tells it: every change of the
    // design, not its site name alone, counts.
    std::optional<QByteArray> DesignImage(const Design& d) override
    {
        try {
            return projectfile::DesignImage(d);
        } catch (const vb::VbError&) {
            // A design the writer rejects with a VbError has no image, and the caller gets
            // nullopt. Other exceptions pass through to the test.
            return std::nullopt;
        }
    }
};

// Stands in for the modeless section screen and keeps loaded and visible as separate states, since
// a screen can be loaded without being shown.
class ScriptedAutoScreen : public shell::SectionScreenWindow {
public:
    explicit ScriptedAutoScreen(Journal& j) : journal(j) {}
    Journal& journal;
    bool loaded = false;
    bool visible = false;
    bool canShow = true; // false: the screen cannot come up
    int16_t state = 0;
    WindowRect rect{0, 0, 6000, 9000};

    bool IsLoaded() const override { return loaded; }
    bool IsVisible() const override { return visible; }
    void ShowModeless() override
    {
        journal.push_back("Screen.Show");
        loaded = true;
        // With canShow false the screen ends up loaded but not visible, the state the logic meets
        // when the screen fails to come up.
        visible = canShow;
    }
    void Form_Load() override { journal.push_back("Screen.Form_Load"); }
    void Unload() override
    {
        journal.push_back("Screen.Unload");
        loaded = visible = false;
    }
    void ShowKekkaList() override { journal.push_back("Screen.ShowKekkaList"); }
    void ShowAdoptedResult() override { ++adoptedShown; }
    int adoptedShown = 0;
    int16_t WindowState() const override { return state; }
    WindowRect Rect() const override { return rect; }
    void Move(int32_t left, int32_t top) override
    {
        rect.left = left;
        rect.top = top;
    }
    // The scripted screen's sheets hold no rows waiting.
    bool GoOnWithoutUntakenRows(commands::TypedRowsRoad) override { return true; }
    void DropUntakenRows() override {}
};

// Plays the anchor calculation window: the hook stores what the window would leave in the design,
// then the next queued answer tells the logic where to go.
class ScriptedAnchorCalc : public shell::AnchorCalcWindow {
public:
    explicit ScriptedAnchorCalc(Journal& j) : journal(j) {}
    Journal& journal;
    std::deque<uint8_t> answers; // empty: 0
    std::function<void()> onShow; // plays the window: what it stores into the design
    commands::AnchorCalcNext ShowForm() override
    {
        journal.push_back("AnchorCalc");
        if (onShow)
            onShow();
        if (answers.empty())
            return commands::AnchorCalcNext::Closed;
        // The byte is cast unchecked, so a test must queue numeric values that AnchorCalcNext
        // defines. The hook runs before the queue is looked at and may therefore still add an
        // answer for this call.
        const uint8_t a = answers.front();
        answers.pop_front();
        return static_cast<commands::AnchorCalcNext>(a);
    }
};

class ScriptedQuantity : public shell::QuantityConditionsWindow {
public:
    explicit ScriptedQuantity(Journal& j) : journal(j) {}
    Journal& journal;
    // The two flags as the record held them when the window opened, taken before the hook can
    // change anything.
    int16_t seenAshiba = 0, seenIsetu = 0;
    // Plays the window's OK with its values, on the window's own copy that OK hands over in place
    // of the record it was shown (none: the window is cancelled).
    std::function<void(CDataSuuryouJyouken&)> onShow;
    void ShowForm(std::shared_ptr<CDataSuuryouJyouken>& c) override
    {
        journal.push_back("Quantity");
        seenAshiba = c->IsAshiba();
        seenIsetu = c->IsIsetu();
        if (!onShow)
            return;
        auto confirmed = std::make_shared<CDataSuuryouJyouken>();
        confirmed->Copy(*c);
        onShow(*confirmed);
        // Replaces the caller's pointer instead of writing into the shown record, so other holders
        // of the old record keep its old values. On cancel the caller's pointer stays the same
        // object.
        c = confirmed;
    }
};

// Answers the soil class dialog from a queue. The count is journalled as it came in, for example
// "Soil 3", and is left unchanged although the dialog could write to it.
class ScriptedSoil : public shell::SoilClassDialog {
public:
    explicit ScriptedSoil(Journal& j) : journal(j) {}
    Journal& journal;
    std::deque<int16_t> answers; // empty: 0 (Cancel)
    commands::SoilDialogAnswer ShowForm(int16_t& count) override
    {
        journal.push_back("Soil " + std::to_string(count));
        if (answers.empty())
            return commands::SoilDialogAnswer::Cancelled;
        const int16_t a = answers.front();
        answers.pop_front();
        return static_cast<commands::SoilDialogAnswer>(a);
    }
};

// Records the cost preparation steps with their arguments, so a test can check both their order
// and their values. The database steps and SetHandOverRows do nothing and leave no entry.
class ScriptedGaisan : public shell::CostPreparation {
public:
    explicit ScriptedGaisan(Journal& j) : journal(j) {}
    Journal& journal;
    void ClearGaisanRows() override { journal.push_back("ClearGaisanRows"); }
    void SetHanCostType(int16_t t) override { journal.push_back("HanCostType " + std::to_string(t)); }
    void ClearSakukouTyo() override { journal.push_back("ClearSakukouTyo"); }
    // The entry is named "AddAncRecords", not after the method; a search of the journal must use
    // that text.
    void CollectStepRecords() override { journal.push_back("AddAncRecords"); }
    void SetStepRecordValue(int16_t index, float v) override
    {
        // The value is cut to a whole number, so index 1 with 2.9 gives "StepValue 1 2". Fractions
        // cannot be checked through the journal.
        journal.push_back("StepValue " + std::to_string(index) + " " + std::to_string(static_cast<int>(v)));
    }
    void CreateGaisanDB() override {}
    void SetGaisanData(int16_t index, uint8_t mode, int16_t kind, uint8_t option, int16_t value) override
    {
        // The fields follow the parameter order: index 3, mode 1, kind 2, option 0 and value 50
        // give "Price 3 1 2 0 50". std::to_string prints the uint8_t values as numbers, not as
        // characters.
        journal.push_back("Price " + std::to_string(index) + " " + std::to_string(mode) + " " + std::to_string(kind)
                          + " " + std::to_string(option) + " " + std::to_string(value));
    }
    void ReleaseGaisanDB() override {}
    void SetHandOverRows(int16_t) override {}
    std::function<void()> onSetSuuryouJyouken; // plays what the conditions' build writes
    void SetSuuryouJyouken(AncTendonResult&, int16_t count) override
    {
        journal.push_back("SetSuuryouJyouken " + std::to_string(count));
        if (onSetSuuryouJyouken)
            onSetSuuryouJyouken();
    }
};

// The whole rig. With `programFiles` the project file is the program's own reader and writer
// instead of the scripted one.
class Rig {
public:
    explicit Rig(bool programFiles = false)
    {
        appfolder::setAppPath(prog());
        QDir().mkpath(prog());
        d.AncEngine = anc;
        d.HanEngine = han;
        d.CostEngine = cost;
        d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
        d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
        // The screens are process-wide and set through a raw pointer, so hanScreens must outlive
        // this setting. The earlier pointer is kept for the destructor to restore.
        previousHanScreens_ = Pavek16::setHanScreens(hanScreens.get());
        ResetNewDesign(d);
        s.AppFolder = prog();
        s.RecentFileList = shell::RecentFiles(dir.filePath(QStringLiteral("config/recent.ini")));
        s.Autosave.AutoSaveMinutes = 10;
        s.Autosave.AutoSaveConfirm = 1;
        // These are plain pointers to Rig's own members; they stay valid as long as the Rig is
        // neither moved nor destroyed.
        later.coordinate_INPUT = &screen;
        later.frmAnchorCalc = &anchorCalc;
        later.frmSuuryouJyouken = &quantity;
        later.DlgSuuryouDoshitsu = &soil;
        later.Gaisan = &gaisan;
        // The two accessors are unrelated classes, so one is cast to the shared base to give the
        // conditional a common type; the reference then binds to the chosen member itself. With
        // the real files, no "Write" or "Read" entries appear.
        shell::ProjectFileAccess& access = programFiles ? static_cast<shell::ProjectFileAccess&>(realFiles) : files;
        logic = std::make_unique<shell::MainMenuLogic>(d, s, host, access, later);
        // Every engine screen is journalled.
        anc->onSettings = [this](const AncDesignRecord&, AncDesignRecord&, int16_t&, int16_t&) {
            journal.push_back("AncSettings");
        };
        cost->onSettings = [this](Ostrel16::FakeGaisanEngine&) { journal.push_back("CostSettings"); };
    }
    ~Rig()
    {
        // Done in the destructor body, before the members go, so the global pointer never refers
        // to destroyed screens.
        Pavek16::setHanScreens(previousHanScreens_);
        appfolder::setAppPath({});
    }

    QString prog() const { return dir.path() + QStringLiteral("/prog/"); }
    QString file(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // A project file that the scripted reader reads as a design of this site name.
    QString project(const QString& name, const QString& site)
    {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(site.toUtf8());
        // The QFile closes as the function returns, so the content is on disk by the time the
        // caller uses the path.
        return file(name);
    }
    shell::MainMenuLogic& m() { return *logic; }
    // The journal entries that start with `prefix`.
    Journal only(const std::string& prefix) const
    {
        Journal out;
        for (const auto& e : journal)
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }
    // Compares the whole entry, arguments included: saw("Soil") is false when the journal holds
    // "Soil 3".
    bool saw(const std::string& entry) const
    {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }

    // Members are built in this order and destroyed in reverse. The folder and the journal come
    // first because later initialisers take the journal by reference, and logic comes last so that
    // it is gone before anything it works on.
    QTemporaryDir dir;
    Journal journal;
    msg::ScriptedMessages messages;
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    std::shared_ptr<Ostrel16::FakeGaisanEngine> cost = std::make_shared<Ostrel16::FakeGaisanEngine>();
    std::shared_ptr<ScriptedHanScreens> hanScreens = std::make_shared<ScriptedHanScreens>(journal);
    Pavek16::HanScreens* previousHanScreens_ = nullptr;
    Design d;
    shell::ProgramState s;
    ScriptedHost host{journal};
    ScriptedFiles files{journal};
    shell::ProjectFiles realFiles;
    ScriptedAutoScreen screen{journal};
    ScriptedAnchorCalc anchorCalc{journal};
    ScriptedQuantity quantity{journal};
    ScriptedSoil soil{journal};
    ScriptedGaisan gaisan{journal};
    shell::InstalledWindows later;
    std::unique_ptr<shell::MainMenuLogic> logic;
};

// The texts of the message boxes shown so far.
inline std::vector<std::string> texts(const msg::ScriptedMessages& m)
{
    std::vector<std::string> out;
    for (const auto& r : m.calls())
        out.push_back(r.text.toStdString());
    return out;
}

} // namespace shellrig
