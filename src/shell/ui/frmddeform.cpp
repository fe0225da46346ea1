#include "shell/ui/frmddeform.h"

#include "shell/ui/takeoverdialog.h"

#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisanengine.h"
#include "platform/boundedfile.h"
#include "platform/ddeprotocol.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"
#include "reports/enginereports.h"
#include "reports/ui/enginereportsui.h"

#include <QApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace shellui {

// ---- the scripted answers ----------------------------------------------------------------------

bool DdeScriptedDialogs::Load(const QString& path, QString* reason)
{
    // A file of a few answers, through the one bounded reader: a FIFO or a device is refused
    // unopened, a larger file by its size.
    constexpr qint64 kMaxScriptBytes = 1024 * 1024;
    QByteArray bytes;
    QString why;
    switch (boundedfile::read(path, kMaxScriptBytes, &bytes)) {
    case boundedfile::Read::Ok: break;
    case boundedfile::Read::TooLarge: why = boundedfile::tooLargeMessage(path, kMaxScriptBytes); break;
    case boundedfile::Read::NotAFile: why = boundedfile::notAFileMessage(path); break;
    default: why = QStringLiteral("ファイル「%1」を読めません。").arg(path); break;
    }
    if (!why.isEmpty()) {
        if (reason)
            *reason = why;
        return false;
    }
    QTextStream in(bytes);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("tendon"))
            tendons_.push_back(value);
        else if (key == QLatin1String("settings"))
            settings_.push_back(value.trimmed());
        else if (key == QLatin1String("select"))
            selections_.push_back(value);
        else if (key == QLatin1String("wait"))
            waitMs_ = value.trimmed().toInt();
    }
    // Message boxes: the default answer, written where the driving process can read it.
    msg::setPresenter([](const msg::Request& r) {
        std::fprintf(stderr, "TELVOR16 message: %s\n", QString(r.text).replace(QChar(13), QLatin1Char(' ')).toUtf8().constData());
        std::fflush(stderr);
        return msg::defaultAnswer(r);
    });
    return true;
}

void DdeScriptedDialogs::wait() const
{
    if (waitMs_ <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(waitMs_, &loop, &QEventLoop::quit);
    loop.exec();
}

void DdeScriptedDialogs::TendonStandard(Design& d, int16_t material)
{
    (void)material;
    wait();
    QString reply;
    if (!tendons_.empty()) {
        reply = tendons_.front();
        tendons_.pop_front();
    }
    if (d.AncEngine)
        d.AncEngine->SetDdeReply(reply);
}

void DdeScriptedDialogs::CostSettings(Design& d, int32_t, int32_t, int32_t, int32_t)
{
    wait();
    QString answer;
    if (!settings_.empty()) {
        answer = settings_.front();
        settings_.pop_front();
    }
    if (d.CostEngine && answer == QLatin1String("ok"))
        d.CostEngine->SetDdeReply(QStringLiteral("DIALOGOK"));
}

void DdeScriptedDialogs::TendonSelection(QString& text)
{
    wait();
    if (selections_.empty()) {
        text.clear();
        return;
    }
    text = selections_.front();
    selections_.pop_front();
}

// ---- the window ----------------------------------------------------------------------------------

frmDDEForm::frmDDEForm(Design& d, reports::EngineReportOutput& engineReports, const QString& appFolder,
                       std::unique_ptr<shell::DdeDialogs> dialogs, const QString& socketFolder)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), scripted_(std::move(dialogs))
{
    for (int i = 0; i < 6; ++i) {
        CmdSelect[static_cast<size_t>(i)] = new QPushButton(this);
        connect(CmdSelect[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { logic_->CmdSelect_Click(i); });
    }
    CommandClose = new QPushButton(this);
    CommandCancel = new QPushButton(this);
    // Enter in the window presses nothing by itself.
    for (QPushButton* b : CmdSelect)
        b->setAutoDefault(false);
    CommandClose->setAutoDefault(false);
    CommandCancel->setAutoDefault(false);
    connect(CommandClose, &QPushButton::clicked, this, [this] { logic_->CommandClose_Click(); });
    connect(CommandCancel, &QPushButton::clicked, this, [this] { logic_->CommandCancel_Click(); });
    LabelNowTitle = new QLabel(this);
    LabelRemark = new QLabel(this);
    LabelInfoMain = new QGroupBox(this);
    for (size_t i = 0; i < 9; ++i) {
        LabelInfoSub[i] = new QLabel(LabelInfoMain);
        LabelInfoValue[i] = new QLabel(LabelInfoMain);
        LabelInfoValue[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    TimerEndCall = new QTimer(this);
    TimerEndCall->setInterval(1000);
    connect(TimerEndCall, &QTimer::timeout, this, [this] { logic_->TimerEndCall_Timer(); });

    shell::DdeFormHost host;
    host.refresh = [this] { refresh(); };
    host.foreground = [this] {
        if (isVisible())
            basWindow::ForceForegroundWindow(this);
    };
    host.quit = [this](int code) { quit(code); };
    host.printOutput = [&engineReports](const QString& item, const Ostrel16::GaisanTable& table,
                                        const Ostrel16::GaisanResult& result, int workKind) {
        const reports::EngineSheet sheet = reports::CostDetailSheet(table, result, workKind);
        if (item == dde::kItemKozoWord)
            return engineReports.Word(sheet) == outputs::Outcome::Done;
        return engineReports.PrintDirect(sheet);
    };
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        host.ScreenWidth = toTwips(screen->geometry().width());
        host.ScreenHeight = toTwips(screen->geometry().height());
    }
    // The frame and title of a window of this kind, as the platform draws it (0 offscreen).
    host.FrameHeight = toTwips(frameGeometry().height() - geometry().height());
    shell::DdeDialogs& used = scripted_ ? *scripted_ : static_cast<shell::DdeDialogs&>(*this);
    logic_ = std::make_unique<shell::DdeForm>(d, used, std::move(host), appFolder, socketFolder);
    setFixedSize(px(5250), px(4125));
    // While the window is hidden the program serves another program: an output's notice
    // would hold that program's request, so the outputs say nothing then.
    quietBefore_ = outputs::setQuietWhen([this] { return !isVisible(); });
}

frmDDEForm::~frmDDEForm() { outputs::setQuietWhen(std::move(quietBefore_)); }

bool frmDDEForm::Load()
{
    logic_->Server().setGrace(shell::DdeGraceMs(qEnvironmentVariable(kDdeIdleVariable)));
    logic_->Form_Load(true);
    if (finished_)
        return false;
    TimerEndCall->start();
    return true;
}

void frmDDEForm::TendonStandard(Design& d, int16_t material)
{
    if (d.AncEngine)
        d.AncEngine->TendonStandardDialog(material);
}

void frmDDEForm::CostSettings(Design& d, int32_t left, int32_t top, int32_t height, int32_t width)
{
    int16_t result = 0;
    if (d.CostEngine)
        d.CostEngine->SettingsDialog(left, top, height, width, result);
}

void frmDDEForm::TendonSelection(QString& text) { frmDDETendonSelect::ShowForm(text, this); }

void frmDDEForm::refresh()
{
    const shell::DdeFormView& v = logic_->View();
    setWindowTitle(v.Caption);
    auto place = [](QWidget* w, const shell::DdeFormView::Control& c) {
        w->setGeometry(px(c.Left), px(c.Top), px(c.Width), px(c.Height));
        w->setVisible(c.Visible);
        w->setEnabled(c.Enabled);
    };
    for (size_t i = 0; i < 6; ++i) {
        CmdSelect[i]->setText(v.CmdSelect[i].Caption);
        place(CmdSelect[i], v.CmdSelect[i]);
    }
    CommandClose->setText(v.CommandClose.Caption);
    CommandCancel->setText(v.CommandCancel.Caption);
    place(CommandClose, v.CommandClose);
    place(CommandCancel, v.CommandCancel);
    LabelNowTitle->setText(v.LabelNowTitle.Caption);
    LabelRemark->setText(v.LabelRemark.Caption);
    place(LabelNowTitle, v.LabelNowTitle);
    place(LabelRemark, v.LabelRemark);
    LabelInfoMain->setTitle(v.LabelInfoMain.Caption);
    place(LabelInfoMain, v.LabelInfoMain);
    for (size_t i = 0; i < 9; ++i) {
        LabelInfoSub[i]->setText(v.LabelInfoSub[i].Caption);
        LabelInfoValue[i]->setText(v.LabelInfoValue[i].Caption);
        place(LabelInfoSub[i], v.LabelInfoSub[i]);
        place(LabelInfoValue[i], v.LabelInfoValue[i]);
    }
    TimerEndCall->setProperty("ddeTimerOn", logic_->TimerEnabled());
    const int frame = frameGeometry().height() - geometry().height();
    setFixedSize(px(v.Width), std::max(1, px(v.Height) - frame));
    move(px(v.Left), px(v.Top));
    setVisible(v.Visible);
}

void frmDDEForm::quit(int code)
{
    finished_ = true;
    exitCode_ = code;
    TimerEndCall->stop();
    hide();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this)
            w->close();
    QCoreApplication::exit(code);
}

} // namespace shellui
