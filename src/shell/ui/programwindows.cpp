#include "shell/ui/programwindows.h"

#include "autodesign/ui/autodesignparts.h"
#include "conditions/ui/explanations.h"
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "design/ui/frmanchorcalc.h"
#include "design/ui/frmhanrept.h"
#include "engines/anchor/ui/installscreens.h"
#include "engines/cost/ui/installcostscreens.h"
#include "engines/reaction/ui/hanscreensui.h"
#include "links/suuryouxml.h"
#include "links/trelinputxml.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/widgets/waitwindow.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "reports/ui/enginereportsui.h"
#include "reports/ui/frmpreview.h"
#include "results/ui/frmhikakureport.h"
#include "results/ui/frmkekka.h"
#include "results/ui/frmkekkaout.h"
#include "section/ui/coordinate_input.h"
#include "shell/commandline.h"
#include "shell/costpreparation.h"
#include "shell/programstate.h"
#include "shell/settingsfiles.h"
#include "shell/ui/frmddeform.h"
#include "shell/ui/programreports.h"
#include "shell/ui/proposalpicture.h"
#include "shell/ui/sectionscreen.h"
#include "shell/ui/shelldialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace shellui {

namespace {

class ForceNote final : public shell::RequiredForceNote {
public:
    explicit ForceNote(std::function<QWidget*()> owner) : owner_(std::move(owner)) {}
    void ShowForm(float& top, float& left) override { condui::frmHosokuDlg_ShowForm(owner_(), top, left); }

private:
    std::function<QWidget*()> owner_;
};

class Overview final : public shell::ProgramOverview {
public:
    explicit Overview(std::function<QWidget*()> owner) : owner_(std::move(owner)) {}
    void Show() override { condui::DlgGaiyou_Show(owner_()); }

private:
    std::function<QWidget*()> owner_;
};

// The window a dialog opens over: the modal window the engineer works in (the result window
// over the section screen), else the main window. A dialog owned by the main window while
// another window is in front would bring the main window up above that one.
QWidget* frontOwner(QWidget* main)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : main;
}

// "土質の設定" on the design's soil classes and its anchor cost rows.
class SoilClasses final : public shell::SoilClassDialog {
public:
    SoilClasses(Design& d, std::function<QWidget*()> owner) : d_(d), owner_(std::move(owner)) {}
    int16_t ShowForm(int16_t& count) override
    {
        return designui::DlgSuuryouDoshitsu::ShowForm(d_.SuuryouDoshitsu, d_.GaisanInput, count, frontOwner(owner_()));
    }

private:
    Design& d_;
    std::function<QWidget*()> owner_;
};

// "アンカー工計算", whose quantity hand-over asks the installed soil-class dialog.
class AnchorCalc final : public shell::AnchorCalcWindow {
public:
    AnchorCalc(Design& d, const shell::ProgramState& s, const shell::LaterWindows& later,
               std::function<QWidget*()> owner)
        : d_(d), s_(s), later_(later), owner_(std::move(owner))
    {
    }
    uint8_t ShowForm() override
    {
        const shell::LaterWindows& later = later_;
        designui::frmAnchorCalc window(
            d_,
            [&later](int16_t& count) -> int16_t {
                return later.DlgSuuryouDoshitsu ? later.DlgSuuryouDoshitsu->ShowForm(count) : int16_t(0);
            },
            owner_(), s_.StartMode == shell::StartModeCode::DdeServer);
        return window.ShowForm();
    }

private:
    Design& d_;
    const shell::ProgramState& s_;
    const shell::LaterWindows& later_;
    std::function<QWidget*()> owner_;
};

// "数量計算の条件" on the design's quantity conditions.
class QuantityWindow final : public shell::QuantityConditionsWindow {
public:
    QuantityWindow(Design& d, session::Session& session, std::function<QWidget*()> owner)
        : d_(d), session_(session), owner_(std::move(owner))
    {
    }
    void ShowForm(std::shared_ptr<CDataSuuryouJyouken>& conditions) override
    {
        quantityui::frmSuuryouJyouken window(d_, frontOwner(owner_()));
        // The quantity sheets and list reach the program's preview and printer, over the window
        // on top.
        quantity::SuuryouHooks& hooks = window.form().hooks;
        session::Session& s = session_;
        hooks.showPreview = [&s](int16_t tate, int16_t type, int16_t variant, int16_t header) {
            s.windows().showPreview(tate, s.Request(type, variant, header));
        };
        hooks.printNow = [&s](int16_t type, int16_t variant, int16_t header) {
            s.windows().printNow(s.Request(type, variant, header));
        };
        window.ShowForm(conditions);
    }

private:
    Design& d_;
    session::Session& session_;
    std::function<QWidget*()> owner_;
};

} // namespace

ProgramWindows::ProgramWindows(Design& d, shell::ProgramState& s, shell::ProjectFileAccess& files,
                               shell::LaterWindows later)
    : d_(d), s_(s), files_(files), later_(later), session_(std::make_unique<session::Session>(d, *this))
{
    session_->printOptions = [this] {
        return session::PrintOptions{s_.PrintPageNo, s_.PrinterHasMTExtra, s_.PrinterHasTimes};
    };
    if (!later_.coordinate_INPUT) {
        section_ = std::make_unique<SectionScreen>(d_, s_);
        later_.coordinate_INPUT = section_.get();
    }
    auto owner = [this]() -> QWidget* { return topWindow(); };
    if (!later_.frmHosokuDlg) {
        forceNote_ = std::make_unique<ForceNote>(owner);
        later_.frmHosokuDlg = forceNote_.get();
    }
    if (!later_.DlgGaiyou) {
        overview_ = std::make_unique<Overview>(owner);
        later_.DlgGaiyou = overview_.get();
    }
    if (!later_.Gaisan) {
        gaisan_ = std::make_unique<shell::DesignCostPreparation>(d_, s_);
        later_.Gaisan = gaisan_.get();
    }
    if (!later_.DlgSuuryouDoshitsu) {
        soilClasses_ = std::make_unique<SoilClasses>(d_, owner);
        later_.DlgSuuryouDoshitsu = soilClasses_.get();
    }
    if (!later_.frmAnchorCalc) {
        anchorCalc_ = std::make_unique<AnchorCalc>(d_, s_, later_, owner);
        later_.frmAnchorCalc = anchorCalc_.get();
    }
    if (!later_.frmSuuryouJyouken) {
        quantity_ = std::make_unique<QuantityWindow>(d_, *session_, owner);
        later_.frmSuuryouJyouken = quantity_.get();
    }
    session_->ResultHost().SaiyouFlag = &s_.Steps.SaiyouFlag;
    // The section screen's automatic design and its result list reach the windows through the
    // session, which forwards to these windows.
    if (section_) {
        section_->ResultHost = &session_->ResultHost();
        section_->Session = session_.get();
        section_->AutoDesignWindows = session_->AutoDesignWindows();
    }
    unloadResultsWindow = [] {
        if (resultsui::frmKekka* list = resultsui::frmKekka::OpenInstance())
            list->Unload();
    };
    // The engines' reports and the anchor and cost engines' screens open over the window on top.
    reports::EngineReports().setTopWindow([this] { return topWindow(); });
    Ostrel16::ui::SetScreenOwner([this] { return topWindow(); });
    Ostrel16::costui::SetScreenOwner([this] { return topWindow(); });
}

QWidget* ProgramWindows::topWindow() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return main_.get();
}

void ProgramWindows::closeResultList()
{
    if (unloadResultsWindow)
        unloadResultsWindow();
}

void ProgramWindows::unloadSectionScreen()
{
    if (later_.coordinate_INPUT && later_.coordinate_INPUT->IsLoaded())
        later_.coordinate_INPUT->Unload();
}

void ProgramWindows::openFromMainWindow(session::NextWindow next)
{
    if (!main_)
        return;
    switch (next) {
    case session::NextWindow::QuantityConditions: main_->logic().OpenfrmSuuryouJyouken(); break;
    case session::NextWindow::AnchorSettings: main_->logic().cmdCommon_Click(0); break;
    case session::NextWindow::ReactionBodySettings: main_->logic().cmdCommon_Click(1); break;
    }
}

void ProgramWindows::post(std::function<void()> task) { QTimer::singleShot(0, std::move(task)); }

bool ProgramWindows::saveSectionPicture(const QString& path, QString* reason)
{
    auto* screen = dynamic_cast<SectionScreen*>(later_.coordinate_INPUT);
    if (!screen) {
        if (reason)
            *reason = QStringLiteral("断面図の画面がありません。");
        return false;
    }
    return screen->SaveSectionPicture(path, reason);
}

results::KekkaHost* ProgramWindows::kekkaHost() { return &session_->ResultHost(); }

SectionScreen* ProgramWindows::sectionScreen() const { return dynamic_cast<SectionScreen*>(later_.coordinate_INPUT); }

autodesignui::AutoDesignParts* ProgramWindows::sectionParts() const
{
    SectionScreen* screen = sectionScreen();
    if (!screen || !screen->window() || !screen->IsLoaded())
        return nullptr;
    return autodesignui::FindAutoDesign(*screen->window());
}

// ---- the windows of the automatic design on the section screen ----

void ProgramWindows::openResultList(int16_t isCalc)
{
    autodesignui::AutoDesignParts* parts = sectionParts();
    if (SectionScreen* screen = sectionScreen(); screen && parts)
        screen->OpenResultList(parts->flow(), isCalc);
}

void ProgramWindows::showStatusExplanation()
{
    SectionScreen* screen = sectionScreen();
    resultsui::ShowKekkaOUT(screen && screen->window() ? screen->window() : topWindow());
}

// The result shown is the one the stability program finds in the exchange file.
void ProgramWindows::writeResultExchange(int16_t number)
{
    ConectXML::WriteTrelInputXml(d_, shell::GetAppFolder(s_), number);
}

void ProgramWindows::briefReport(int index)
{
    if (SectionScreen* screen = sectionScreen())
        screen->BriefReport(index);
}

void ProgramWindows::briefReportWord()
{
    if (SectionScreen* screen = sectionScreen())
        screen->BriefReportWord();
}

void ProgramWindows::coordinateTables(int index)
{
    if (SectionScreen* screen = sectionScreen())
        screen->CoordinateTables(index);
}

void ProgramWindows::exportCad()
{
    if (SectionScreen* screen = sectionScreen())
        screen->OpenCadExport();
}

// ---- what the result list's hand-overs and outputs open ----

const layout::CaseWork* ProgramWindows::drawResult(int16_t index)
{
    autodesignui::AutoDesignParts* parts = sectionParts();
    if (!parts)
        return nullptr;
    parts->flow().Index_Set(index);
    return &parts->Drawn().Case.Work;
}

void ProgramWindows::setHourglass(bool on)
{
    if (on) {
        hourglassOver_ = topWindow();
        if (hourglassOver_)
            hourglassOver_->setCursor(Qt::WaitCursor);
    } else if (hourglassOver_) {
        hourglassOver_->unsetCursor();
        hourglassOver_ = nullptr;
    }
}

int16_t ProgramWindows::soilClasses(int16_t& rows)
{
    return later_.DlgSuuryouDoshitsu ? later_.DlgSuuryouDoshitsu->ShowForm(rows) : int16_t(0);
}

void ProgramWindows::showRangeDetail(int16_t pattern, hanrept::DetailSource& source)
{
    designui::frmHanRept window(d_, source, session_->RangeHost(), topWindow());
    window.setSaiyouFlag(&s_.Steps.SaiyouFlag);
    window.ShowForm(pattern);
}

// The comparison window, its proposals drawn from the design as the section screen draws a
// chosen result.
void ProgramWindows::showComparison(results::KekkaForm& form)
{
    session::Session* s = session_.get();
    hikaku::ProposalPicture picture = ProposalPictureOf(d_);
    resultsui::ShowHikakuReport(
        d_, form, [s, picture](results::HikakuForm& f) { s->ExportComparison(f, picture); }, topWindow(),
        &s_.WebPageValue);
}

void ProgramWindows::showPreview(int16_t tate, const reports::ReportRequest& request)
{
    reports::frmPreview preview(session_->Builders(), topWindow());
    preview.ShowRequest(tate, request);
}

void ProgramWindows::printNow(const reports::ReportRequest& request)
{
    reports::frmPreview preview(session_->Builders(), topWindow());
    preview.PrintRequest(request);
}

void ProgramWindows::enableTopWindow(bool enabled)
{
    if (!enabled) {
        disabled_ = topWindow();
        if (disabled_)
            disabled_->setEnabled(false);
        return;
    }
    QWidget* w = disabled_ ? disabled_.data() : topWindow();
    disabled_ = nullptr;
    if (w)
        w->setEnabled(true);
}

void ProgramWindows::showWait(outputs::Cancel& cancel)
{
    QWidget* owner = topWindow();
    if (!wait_)
        wait_ = std::make_unique<Hourglass2::WaitWindow>(owner);
    wait_->useCancel(cancel);
    wait_->Show(owner);
}

void ProgramWindows::closeWait()
{
    if (!wait_)
        return;
    wait_->Close();
    wait_.reset();
}

void ProgramWindows::raiseTopWindow()
{
    if (QWidget* w = topWindow()) {
        w->raise();
        w->activateWindow();
    }
}

void ProgramWindows::setWaitMessage(const QString& message)
{
    if (wait_)
        wait_->setMessage(message);
}

void ProgramWindows::setWaitProgress(int done, int total)
{
    if (wait_)
        wait_->setProgress(done, total);
}

void ProgramWindows::letEventsRun() { QCoreApplication::processEvents(); }

QString ProgramWindows::askSavePath(const QString& title, const QString& start, const QString& filter)
{
    return QFileDialog::getSaveFileName(topWindow(), title, start, filter);
}

// The engine's report goes through the program's one output of them, whose windows belong to
// the window on top.
void ProgramWindows::engineReport(const reports::EngineSheet& sheet, int16_t output)
{
    reports::EngineReports().Output(sheet, output);
}

ProgramWindows::~ProgramWindows()
{
    wait_.reset();
    reports::EngineReports().setTopWindow({});
    reports::EngineReports().setWordOut(nullptr);
    Ostrel16::ui::SetScreenOwner({});
    Ostrel16::costui::SetScreenOwner({});
    Pavek16::ui::SetHanScreenOwner({});
    if (busy_)
        QApplication::restoreOverrideCursor();
}

QStringList ProgramWindows::printerFontNames() { return QFontDatabase::families(); }

void ProgramWindows::showSplash()
{
    splash_ = std::make_unique<frmSplash>();
    splash_->show();
}

void ProgramWindows::closeSplash() { splash_.reset(); }

void ProgramWindows::processEvents() { QApplication::processEvents(); }

void ProgramWindows::setBusyCursor(bool busy)
{
    if (busy && !busy_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!busy && busy_)
        QApplication::restoreOverrideCursor();
    busy_ = busy;
}

void ProgramWindows::startDdeService()
{
    std::unique_ptr<shell::DdeDialogs> scripted;
    const QString script = qEnvironmentVariable(kDdeScriptVariable);
    if (!script.isEmpty()) {
        auto answers = std::make_unique<DdeScriptedDialogs>();
        QString reason;
        if (!answers->Load(script, &reason))
            std::fprintf(stderr, "TELVOR16: %s\n", reason.toLocal8Bit().constData());
        else
            scripted = std::move(answers);
    }
    dde_ = std::make_unique<frmDDEForm>(d_, shell::GetAppFolder(s_), std::move(scripted));
    dde_->Load();
}

void ProgramWindows::installOutputs()
{
    InstallReports(d_, *session_);
    Ostrel16::ui::InstallScreens();
    Ostrel16::costui::InstallCostScreens();
    Pavek16::ui::InstallHanScreens();
    Pavek16::ui::SetHanScreenOwner([this] { return topWindow(); });
}

void ProgramWindows::showMainWindow()
{
    if (!main_) {
        main_ = std::make_unique<frmMainMenu>(d_, s_, files_, later_);
        if (section_)
            section_->attach(main_.get());
    }
    main_->show();
    main_->Form_Load();
}

int16_t ProgramWindows::loadProjectFile(const QString& path)
{
    return main_ ? main_->logic().Load_AncFile(path) : int16_t(0);
}

// The CAD program's quantity-condition file into the design's quantity conditions: a file that
// is not there is no error; a file that cannot be read says so and changes nothing.
void ProgramWindows::readCadQuantityData(const QString& path)
{
    if (!d_.SuuryouJyouken || !QFileInfo::exists(path))
        return;
    ConectXML::ReadSuuryouXml(path, *d_.SuuryouJyouken);
}

void ProgramWindows::openQuantityWindow()
{
    if (main_)
        main_->logic().OpenfrmSuuryouJyouken();
}

void ProgramWindows::recentFileMenuChanged()
{
    if (main_)
        main_->recentFileMenuChanged();
}

} // namespace shellui
