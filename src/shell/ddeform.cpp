#include "shell/ddeform.h"

#include "shell/ddecost.h"
#include "shell/engineobjects.h"
#include "shell/versioninfo.h"

#include "engines/anchor/anccalc.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costscreenhost.h"
#include "engines/cost/gaisanengine.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/screenhost.h"
#include "platform/vbnum.h"
#include "platform/unixsocket.h"

#include <QTimer>

#include <cstdio>
#include <utility>
#include <vector>

namespace shell {

namespace {

constexpr double kNoTendonValue = -9E+32;

DdeFormView initialView()
{
    DdeFormView v;
    for (int i = 0; i < 6; ++i)
        v.CmdSelect[static_cast<size_t>(i)] = {QString(), false, true, 180, 480 + 480 * i, 2200, 375};
    v.CommandClose = {QStringLiteral("OK"), true, true, 2460, 3660, 1215, 375};
    v.CommandCancel = {QStringLiteral("キャンセル"), true, true, 3840, 3660, 1215, 375};
    v.LabelNowTitle = {QString(), true, true, 240, 120, 4575, 255};
    v.LabelRemark = {QString(), true, true, 180, 3360, 4575, 255};
    v.LabelInfoMain = {QString(), false, true, 2520, 540, 2535, 2715};
    v.LabelInfoSub[0] = {QString(), false, true, 120, 300, 2355, 375};
    v.LabelInfoValue[0] = {QString(), false, true, 1080, 120, 1395, 195};
    for (int i = 1; i < 9; ++i) {
        v.LabelInfoSub[static_cast<size_t>(i)] = {QString(), false, true, 120, 720 + 240 * (i - 1), 1110, 180};
        v.LabelInfoValue[static_cast<size_t>(i)] = {QString(), false, true, 1320, 720 + 240 * (i - 1), 1155, 195};
    }
    return v;
}

// A field of the tendon reply: the text before the first comma, taken off the front.
bool takeField(QString& rest, QString& field)
{
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    field = rest.left(comma);
    rest = rest.mid(comma + 1);
    return true;
}

double leadingNumber(const QString& text)
{
    try {
        return vb::Val(text);
    } catch (const std::exception&) {
        return 0;
    }
}

QString numberOrDashes(const QString& field, bool present, const QString& unit)
{
    const double v = present ? leadingNumber(field) : 0;
    if (v == kNoTendonValue)
        return QStringLiteral("---") + unit;
    return vb::CStr(v) + unit;
}

// The cost screens while a print request runs: the cost sheet of the request goes to the
// request's output; every screen is the one installed before (the program's), which come back
// when the request ends.
class PrintRequestScreens final : public Ostrel16::CostScreens {
public:
    explicit PrintRequestScreens(Ostrel16::CostReportHandler output)
        : output_(std::move(output)), before_(Ostrel16::setCostScreens(this))
    {
    }
    ~PrintRequestScreens() override { Ostrel16::setCostScreens(before_); }
    PrintRequestScreens(const PrintRequestScreens&) = delete;
    PrintRequestScreens& operator=(const PrintRequestScreens&) = delete;

    int16_t costSettings(Ostrel16::GaisanEngine& e, const WindowRect& r) override { return before().costSettings(e, r); }
    int16_t unitPrices(Ostrel16::GaisanEngine& e, int16_t index) override { return before().unitPrices(e, index); }
    int16_t materialInfo(Ostrel16::GaisanEngine& e) override { return before().materialInfo(e); }
    int16_t productivity(Ostrel16::GaisanEngine& e, Ostrel16::ProductivityTable t) override
    {
        return before().productivity(e, t);
    }
    int16_t convertFile() override { return before().convertFile(); }
    int16_t rsiOptions() override { return before().rsiOptions(); }
    bool costReport(const Ostrel16::GaisanTable& table, const Ostrel16::GaisanResult& result, int workKind) override
    {
        output_(table, result, workKind);
        return true;
    }

private:
    Ostrel16::CostScreens& before() const
    {
        if (!before_)
            ScreenHost<Ostrel16::CostScreens>::missing();
        return *before_;
    }

    Ostrel16::CostReportHandler output_;
    Ostrel16::CostScreens* before_;
};

} // namespace

QString DdeApplicationTitle(int major, int minor)
{
    return QStringLiteral("TELVOR Version ") + vb::CStr(double(major) + double(minor) / 100.0);
}

QString DdeStartFailureText(const QString& reason)
{
    QString t = QStringLiteral("DDEサービスを開始できませんでした。");
    if (!reason.isEmpty())
        t += QStringLiteral("\n\n") + reason;
    return t;
}

int DdeGraceMs(const QString& setting)
{
    bool ok = false;
    const int seconds = setting.trimmed().toInt(&ok);
    if (!ok || seconds < 1 || seconds > 3600)
        return dde::DdeServer::kDefaultGraceMs;
    return seconds * 1000;
}

QString DdePrintFailureText(bool accepted)
{
    return accepted ? QStringLiteral("印刷要求の出力ができませんでした。")
                    : QStringLiteral("印刷要求のデータが正しくないため、出力できませんでした。");
}

std::array<std::pair<QString, QString>, 9> TendonInfoLabels(const QString& reply)
{
    QString rest = reply;
    std::array<QString, 6> f;
    std::array<bool, 6> present{};
    for (size_t i = 0; i < 6; ++i)
        present[i] = takeField(rest, f[i]);
    std::array<std::pair<QString, QString>, 9> labels;
    labels[0] = {present[0] ? QStringLiteral("鋼材名：") + f[0] : QStringLiteral("鋼材名： ---"), QString()};
    labels[1] = {QStringLiteral("鋼材種別"), present[1] ? f[1] : QStringLiteral("---")};
    labels[2] = {QStringLiteral("規格名"), present[2] ? f[2] : QStringLiteral("---")};
    labels[3] = {QStringLiteral("周長 U"), numberOrDashes(f[3], present[3], QStringLiteral(" (mm)"))};
    labels[4] = {QStringLiteral("削孔径 da"), numberOrDashes(f[4], present[4], QStringLiteral(" (mm)"))};
    labels[5] = {QStringLiteral("引張荷重 Tus"), numberOrDashes(f[5], present[5], QStringLiteral("  (kN)"))};
    labels[6] = {QStringLiteral("降伏荷重 Tys"), numberOrDashes(rest, true, QStringLiteral("  (kN)"))};
    return labels;
}

// Counts a running dialog: endings asked for meanwhile wait for it.
struct DdeForm::DialogScope {
    explicit DialogScope(DdeForm& f) : form(f) { ++form.dialogDepth_; }
    ~DialogScope() { --form.dialogDepth_; }
    DdeForm& form;
};

DdeForm::DdeForm(Design& d, DdeDialogs& dialogs, DdeFormHost host, QString appFolder, QString folder)
    : d_(d), dialogs_(dialogs), host_(std::move(host)), appFolder_(std::move(appFolder)), folder_(std::move(folder)),
      callback_(d, *this), view_(initialView())
{
    server_.setCallback(&callback_);
    // The client waits without a frame while the menu or a dialog of the service is open.
    server_.idleHeld = [this] { return view_.Visible || dialogDepth_ > 0 || activeDialog_; };
    if (!host_.later)
        host_.later = [](std::function<void()> step) { QTimer::singleShot(0, std::move(step)); };
}

DdeForm::~DdeForm() { server_.Stop(); }

QString DdeForm::CostFolder() const
{
    QString f = appFolder_;
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + QStringLiteral("AncEsty/");
}

void DdeForm::changed()
{
    if (host_.refresh)
        host_.refresh();
}

void DdeForm::post(const QString& item)
{
    server_.PostAdvise(item);
    if (host_.posted)
        host_.posted(item);
}

int16_t DdeForm::Form_Load(bool ddeServerMode)
{
    commandMode_ = 0;
    activeDialog_ = false;
    SetInformLabels(false);
    SetCommandMenu(0);
    msg::setAppTitle(DdeApplicationTitle(kProgramMajorVersion, kProgramMinorVersion));
    view_.Caption = QStringLiteral("テンドン規格の選択");

    int16_t started = dde::DdeServer::kFailed;
    if (ddeServerMode) {
        QString reason;
        const QString folder = folder_.isEmpty() ? unixsocket::PrivateFolder() : folder_;
        if (!unixsocket::CheckPrivateFolder(folder, true, &reason))
            started = dde::DdeServer::kFailed;
        else
            started = server_.Start(folder, &reason);
        // A server start shows no message box whatever fails: no one is there to press it, and the
        // program that started it would wait for good. The reason goes on standard error, in one
        // line, and the program ends with its code.
        const auto tell = [](const QString& text) { msg::WriteErrorLine(text); };
        if (started == dde::DdeServer::kAnotherServer) {
            tell(dde::AnotherServerText());
            server_.Stop();
            if (host_.quit)
                host_.quit(3);
            return started;
        }
        if (started != dde::DdeServer::kRunning) {
            // Nothing could end a hidden program without its service: it ends here.
            tell(DdeStartFailureText(reason));
            if (host_.quit)
                host_.quit(1);
            return started;
        }
    }
    const int16_t registered = server_.Registered() ? vb::True : vb::False;
    if (d_.AncEngine)
        d_.AncEngine->SetDdeServerFlag(registered);
    if (d_.CostEngine) {
        d_.CostEngine->SetDdeServerFlag(registered);
        int16_t option = -1;
        d_.CostEngine->Reset(d_.CostSettings, option);
        d_.CostEngine->SetSettings(d_.CostSettings);
    }
    view_.Top = host_.ScreenHeight / 10;
    view_.Left = host_.ScreenWidth / 10;
    view_.Visible = false;
    changed();
    return started;
}

void DdeForm::SetCommandMenu(int16_t mode)
{
    DdeFormView& v = view_;
    v.LabelNowTitle.Caption.clear();
    v.LabelRemark.Caption.clear();
    for (auto& b : v.CmdSelect) {
        b.Caption.clear();
        b.Visible = false;
    }
    v.CommandClose.Visible = true;
    v.CommandCancel.Visible = true;
    if (mode == 1) {
        v.LabelNowTitle.Caption = QStringLiteral("テンドン規格 (選択)");
        const QString names[] = {QStringLiteral("PC鋼線より線"), QStringLiteral("複合PC鋼より線束"),
                                 QStringLiteral("炭素繊維より線")};
        for (int i = 0; i < 3; ++i) {
            v.CmdSelect[static_cast<size_t>(i)].Caption = names[i];
            v.CmdSelect[static_cast<size_t>(i)].Visible = true;
        }
        v.LabelRemark.Top = v.CmdSelect[5].Bottom() + 120;
        v.Height = v.CommandClose.Bottom() + host_.FrameHeight + 120;
        if (mode != commandMode_)
            SetInformLabels(false);
        v.Visible = true;
    } else if (mode == 3) {
        v.Visible = false;
        v.LabelNowTitle.Caption = QStringLiteral("概算工事費 (設定欄)");
        v.LabelRemark.Caption = QStringLiteral("※ 単価の編集は TELVOR 本体で行ってください");
        v.CmdSelect[0].Caption = QStringLiteral("概算工事費設定");
        v.CmdSelect[1].Caption = QStringLiteral("閉じる");
        v.CmdSelect[0].Visible = true;
        v.CmdSelect[1].Visible = true;
        v.LabelRemark.Top = v.CmdSelect[1].Bottom() + 120;
        v.Height = v.LabelRemark.Bottom() + host_.FrameHeight + 120;
        SetInformLabels(false);
    } else if (mode == 0) {
        v.Height = v.CommandClose.Bottom() + host_.FrameHeight + 120;
    }
    commandMode_ = mode;
    changed();
    if (mode != 0 && v.Visible && host_.foreground)
        host_.foreground();
}

void DdeForm::SetCommandEnable(bool flag)
{
    if (commandMode_ != 3)
        return;
    activeDialog_ = !flag;
    view_.CmdSelect[0].Enabled = flag;
    changed();
}

void DdeForm::SetInformLabels(bool show)
{
    DdeFormView& v = view_;
    v.LabelInfoMain.Caption.clear();
    v.LabelInfoMain.Visible = false;
    for (size_t i = 0; i < 9; ++i) {
        v.LabelInfoSub[i].Caption.clear();
        v.LabelInfoSub[i].Visible = false;
        v.LabelInfoValue[i].Visible = false;
    }
    if (show && commandMode_ == 1) {
        v.LabelInfoMain.Caption = QStringLiteral("現在の選択内容");
        v.LabelInfoMain.Visible = true;
        const auto labels = TendonInfoLabels(d_.AncEngine ? d_.AncEngine->GetDdeReply() : QString());
        for (size_t i = 0; i < 9; ++i) {
            v.LabelInfoSub[i].Caption = labels[i].first;
            v.LabelInfoValue[i].Caption = labels[i].second;
            v.LabelInfoSub[i].Visible = true;
            v.LabelInfoValue[i].Visible = true;
        }
        v.LabelInfoValue[0].Visible = false;
    }
    changed();
}

void DdeForm::CmdSelect_Click(int index)
{
    if (index < 0 || index > 5 || view_.CmdSelect[static_cast<size_t>(index)].Caption.isEmpty() || ending_)
        return;
    if (commandMode_ == 1) {
        static constexpr int16_t kMaterial[] = {0, 1, 3};
        if (index > 2)
            return;
        activeDialog_ = true;
        {
            DialogScope scope(*this);
            dialogs_.TendonStandard(d_, kMaterial[index]);
        }
        activeDialog_ = false;
        if (d_.AncEngine && !d_.AncEngine->GetDdeReply().isEmpty()) {
            SetInformLabels(true);
            post(dde::kItemTendonKikaku);
        }
    } else if (commandMode_ == 3) {
        if (index == 0)
            CmdSelect_Option_Gaisan();
        else if (index == 1)
            CommonEnding();
    }
}

void DdeForm::CommandClose_Click()
{
    if (commandMode_ == 1 && d_.AncEngine) {
        d_.AncEngine->SetDdeReply(QStringLiteral("SERVERCLOSE"));
        post(dde::kItemTendonKikaku);
    }
    CommonEnding();
}

void DdeForm::CommandCancel_Click()
{
    if (commandMode_ == 1 && d_.AncEngine) {
        d_.AncEngine->SetDdeReply(QStringLiteral("SERVERCANCEL"));
        post(dde::kItemTendonKikaku);
    }
    CommonEnding();
}

void DdeForm::SetTendon(const QString& text)
{
    view_.Visible = false;
    timerEnabled_ = false;
    changed();
    sendingText_ = text;
    QString edited = sendingText_;
    {
        DialogScope scope(*this);
        dialogs_.TendonSelection(edited);
    }
    sendingText_ = edited;
    post(dde::kItemSetTendon);
    // The poke is answered first, then the program ends.
    endLater();
}

void DdeForm::TimerEndCall_Timer()
{
    if (!timerEnabled_ && !endPending_)
        return;
    if ((endWorkFlag_ || endPending_) && dialogDepth_ == 0)
        CommonEnding();
}

void DdeForm::Foreground()
{
    if (host_.foreground)
        host_.foreground();
}

void DdeForm::AppliEnd()
{
    endWorkFlag_ = true;
    endLater();
}

void DdeForm::endLater()
{
    host_.later([this] { CommonEnding(); });
}

void DdeForm::CommonEnding()
{
    if (ending_)
        return;
    if (dialogDepth_ > 0) {
        // The dialog closes first; the timer then ends the program.
        endPending_ = true;
        return;
    }
    ending_ = true;
    // ReleaseServerObjects: the engines in the order of the program's end, then the service.
    ReleaseEngines(d_);
    server_.Stop();
    view_.Visible = false;
    changed();
    if (host_.quit)
        host_.quit(0);
}

void DdeForm::CmdSelect_Option_Gaisan()
{
    if (!d_.CostEngine || ending_)
        return;
    d_.CostEngine->SetDdeReply(QString());
    activeDialog_ = true;
    int16_t option = 0;
    d_.CostEngine->Reset(d_.CostSettings, option);
    d_.CostEngine->SetSettings(d_.CostSettings);
    const std::vector<Ostrel16::GaisanCostRow> slope(2), retaining(2);
    d_.CostEngine->SettingExchange(slope, retaining);
    {
        DialogScope scope(*this);
        dialogs_.CostSettings(d_, view_.Left, view_.Top, view_.Height, view_.Width);
    }
    if (!d_.CostEngine) // the program ended under the dialog
        return;
    GaisanSettings settings = d_.CostSettings;
    d_.CostEngine->SettingExchange(settings);
    d_.CostSettings = settings;
    const bool accepted = d_.CostEngine->GetDdeReply() == QLatin1String("DIALOGOK");
    d_.CostEngine->SetDdeReply(QRV3DRead::GaisanKohiReply(accepted, d_.CostSettings));
    post(dde::kItemGaisanKohi);
    activeDialog_ = false;
}

void DdeForm::CmdSelect_Execute_Gaisan(const QString& request)
{
    if (!d_.CostEngine || !d_.AncEngine || ending_)
        return;
    QRV3DRead::ExecuteCostRequest(d_, CostFolder(), request, [this](const QString& item) { post(item); });
}

void DdeForm::RunPrintRequest(const QString& item, const QString& request)
{
    if (ending_)
        return;
    view_.Visible = false;
    changed();
    bool accepted = false;
    bool output = false;
    bool handled = false;
    {
        PrintRequestScreens screens([&](const Ostrel16::GaisanTable& table, const Ostrel16::GaisanResult& result,
                                        int workKind) {
            handled = true;
            output = host_.printOutput && host_.printOutput(item, table, result, workKind);
        });
        try {
            if (d_.CostEngine && d_.AncEngine)
                accepted = QRV3DRead::RunPrintRequest(d_, CostFolder(), request, [this](const QString& i) { post(i); });
        } catch (const std::exception&) {
            accepted = handled;
        }
    }
    // A failed output has said why; a request that made no output at all says so here.
    if (!accepted || !handled)
        msg::MsgBox(DdePrintFailureText(accepted), msg::vbExclamation);
    (void)output;
    endWorkFlag_ = true;
}

} // namespace shell
