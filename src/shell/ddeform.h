#pragma once
// The DDE window's logic (`frmDDEForm`), without the window: the one window of the program as
// DDE server. It starts the service, holds what the callback reads (CommandMode,
// ActiveDialog, SendingText, EndWorkFlag), builds the tendon and cost menus and the labels of
// the chosen tendon, runs the cost settings exchange, the cost and print requests and the
// tendon selection, and ends the program.
//
// Every ending delivers the pending advise data first (posts are written at once) and then
// runs CommonEnding: the engines released, the service stopped and its socket removed, the
// program ended. An ending asked for while a dialog runs waits for the dialog to close.
//
// Places and sizes are in twips, as the window lays them out.
#include "links/ddecallback.h"
#include "links/ddeserver.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class Design;

namespace Ostrel16 {
class GaisanTable;
struct GaisanResult;
} // namespace Ostrel16

namespace shell {

// The modal dialogs of the server: the real windows, or a script (DdeScriptedDialogs).
class DdeDialogs {
public:
    virtual ~DdeDialogs() = default;
    // The anchor engine's tendon standard dialog for a material code (0, 1 or 3); the engine
    // leaves the chosen tendon as its pending reply.
    virtual void TendonStandard(Design& d, int16_t material) = 0;
    // The cost engine's settings dialog; a confirmed dialog leaves the reply "DIALOGOK".
    virtual void CostSettings(Design& d, int32_t left, int32_t top, int32_t height, int32_t width) = 0;
    // The tendon selection dialog: the edited text after OK, "" after Cancel.
    virtual void TendonSelection(QString& text) = 0;
};

// What the window shows.
struct DdeFormView {
    struct Control {
        QString Caption;
        bool Visible = false;
        bool Enabled = true;
        int32_t Left = 0, Top = 0, Width = 0, Height = 0;
        int32_t Bottom() const { return Top + Height; }
    };
    QString Caption;
    bool Visible = false;
    int32_t Left = 0, Top = 0, Width = 5250, Height = 4125;
    std::array<Control, 6> CmdSelect;
    Control CommandClose, CommandCancel, LabelNowTitle, LabelRemark, LabelInfoMain;
    std::array<Control, 9> LabelInfoSub;
    std::array<Control, 9> LabelInfoValue;
};

// The window's parts that the logic drives.
struct DdeFormHost {
    // The view changed (the window copies it).
    std::function<void()> refresh;
    // Called after each post of an item (the transport has sent the advise data when the
    // client advises it); may be empty.
    std::function<void(const QString& item)> posted;
    // Brings the window to the front.
    std::function<void()> foreground;
    // Runs a step after the transaction being served has been answered.
    std::function<void(std::function<void()>)> later;
    // Ends the program with the code (every window closed).
    std::function<void(int)> quit;
    // The output of a print request's cost sheet: the item names the output (DDE_KOZO_WORD
    // the Word document, the other two the default printer). False when nothing was output
    // (a message said why).
    std::function<bool(const QString& item, const Ostrel16::GaisanTable&, const Ostrel16::GaisanResult&, int)>
        printOutput;
    // The screen in twips (the window's first place: a tenth of each).
    int32_t ScreenWidth = 0, ScreenHeight = 0;
    // The window's frame and title (outer height less inner height, twips).
    int32_t FrameHeight = 0;
};

// The application title of the server: "TELVOR Version " and major + minor / 100 in the
// shortest decimal form (16 and 1 give 16.01, 16 and 10 give 16.1).
QString DdeApplicationTitle(int major, int minor);
// The message of a service that cannot start.
QString DdeStartFailureText(const QString& reason);
// The message of a print request that output nothing.
QString DdePrintFailureText(bool accepted);
// The grace of a silent conversation from its setting: a whole number of seconds from 1 to
// 3600; anything else (also an empty setting) gives the default, 3 s. In milliseconds.
int DdeGraceMs(const QString& setting);

// The nine label pairs of a pending tendon reply (item name, value).
std::array<std::pair<QString, QString>, 9> TendonInfoLabels(const QString& reply);

class DdeForm : public dde::DdeWindowHooks {
public:
    // `folder`: the folder of the service's socket (checked and made by Form_Load); empty:
    // the user's private folder of the program.
    DdeForm(Design& d, DdeDialogs& dialogs, DdeFormHost host, QString appFolder, QString folder = {});
    ~DdeForm() override;

    // Form_Load. Returns the start result of the service: 0 running, 1 failed (a message and
    // a line on standard error, the program ends with 1), 3 another server answers (the
    // message, the program ends with 3).
    int16_t Form_Load(bool ddeServerMode = true);

    // ---- what the callback asks (DdeWindowHooks) ----
    bool ActiveDialog() const override { return activeDialog_; }
    void SetCommandMenu(int16_t mode) override;
    void SetCommandEnable(bool flag) override;
    void CmdSelect_Option_Gaisan() override;
    void CmdSelect_Execute_Gaisan(const QString& request) override;
    void RunPrintRequest(const QString& item, const QString& request) override;
    void SetTendon(const QString& text) override;
    QString SendingText() const override { return sendingText_; }
    void Foreground() override;
    void AppliEnd() override;

    // ---- the window's controls ----
    void SetInformLabels(bool show);
    void CmdSelect_Click(int index);
    void CommandClose_Click();
    void CommandCancel_Click();
    void TimerEndCall_Timer();
    void CommonEnding();

    int16_t CommandMode() const { return commandMode_; }
    bool EndWorkFlag() const { return endWorkFlag_; }
    bool TimerEnabled() const { return timerEnabled_; }
    bool Ending() const { return ending_; }
    const DdeFormView& View() const { return view_; }
    dde::DdeServer& Server() { return server_; }
    dde::DdeCallback& Callback() { return callback_; }
    // The folder AncEsty of the program with a closing separator.
    QString CostFolder() const;

private:
    void post(const QString& item);
    void changed();
    void endLater();
    struct DialogScope;

    Design& d_;
    DdeDialogs& dialogs_;
    DdeFormHost host_;
    QString appFolder_;
    QString folder_;
    dde::DdeServer server_;
    dde::DdeCallback callback_;
    DdeFormView view_;
    int16_t commandMode_ = 0;
    bool activeDialog_ = false;
    QString sendingText_;
    bool endWorkFlag_ = false;
    bool timerEnabled_ = true;
    bool ending_ = false;
    int dialogDepth_ = 0;
    bool endPending_ = false;
};

} // namespace shell
