#include "shell/ui/programwindows.h"

#include "conditions/ui/explanations.h"
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "design/ui/frmanchorcalc.h"
#include "design/ui/frmhanrept.h"
#include "engines/anchor/ui/installscreens.h"
#include "engines/cost/ui/installcostscreens.h"
#include "engines/reaction/ui/hanscreensui.h"
#include "links/suuryouxml.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/savefolders.h"
#include "platform/widgets/openinghold.h"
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
#include <QFontMetrics>
#include <QPrinterInfo>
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
    commands::SoilDialogAnswer ShowForm(int16_t& count) override
    {
        return static_cast<commands::SoilDialogAnswer>(
            designui::DlgSuuryouDoshitsu::ShowForm(d_.SuuryouDoshitsu, d_.GaisanInput, count, frontOwner(owner_()),
                                                   soilclass::EntryOf(d_)));
    }

private:
    Design& d_;
    std::function<QWidget*()> owner_;
};

// "アンカー工計算", whose quantity hand-over asks the installed soil-class dialog.
class AnchorCalc final : public shell::AnchorCalcWindow {
public:
    AnchorCalc(Design& d, const shell::ProgramState& s, const shell::InstalledWindows& later,
               std::function<QWidget*()> owner)
        : d_(d), s_(s), later_(later), owner_(std::move(owner))
    {
    }
    commands::AnchorCalcNext ShowForm() override
    {
        const shell::InstalledWindows& later = later_;
        designui::frmAnchorCalc window(
            d_,
            [&later](int16_t& count) {
                return later.DlgSuuryouDoshitsu ? later.DlgSuuryouDoshitsu->ShowForm(count)
                                                : commands::SoilDialogAnswer::Cancelled;
            },
            owner_(), s_.StartMode == shell::StartModeCode::DdeServer);
        return static_cast<commands::AnchorCalcNext>(window.ShowForm());
    }

private:
    Design& d_;
    const shell::ProgramState& s_;
    const shell::InstalledWindows& later_;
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
        // on top, through the session's host.
        session_.QuantityOutputs().Connect(window.form().hooks);
        window.ShowForm(conditions);
    }

private:
    Design& d_;
    session::Session& session_;
    std::function<QWidget*()> owner_;
};

} // namespace

ProgramWindows::ProgramWindows(Design& d, shell::ProgramState& s, shell::ProjectFileAccess& files,
                               shell::InstalledWindows later)
    : d_(d), s_(s), files_(files), later_(later), session_(std::make_unique<session::Session>(d, *this))
{
    session_->printOptions = [this] {
        return session::PrintOptions{s_.PrintPageNo, s_.PrinterHasMTExtra, s_.PrinterHasTimes};
    };
    session_->programFolder = [this] { return shell::GetAppFolder(s_); };
    // The save dialogs of the outputs open in the project's folder.
    session_->SaveFolders().projectFile = [this] { return s_.CurrentFilePath; };
    // The folders of the saves are kept beside the recent-file list, for the next start's sweep.
    session_->SaveFolders().store = [this] { return s_.RecentFileList.storePath(); };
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
    // The section screen's later windows and its result list run in the session, which shows
    // them through these windows.
    if (section_)
        section_->Session = session_.get();
    unloadResultsWindow = [this] {
        if (resultList_)
            resultList_->Unload();
    };
    // The engines' reports and the anchor and cost engines' screens open over the window on top.
    engineReports_ = std::make_unique<reports::EngineReportOutput>(session_->WordOut());
    engineReports_->setTopWindow([this] { return topWindow(); });
    engineReports_->setSaveFolders(&session_->SaveFolders());
    Ostrel16::ui::SetScreenOwner([this] { return topWindow(); });
    Ostrel16::costui::SetScreenOwner([this] { return topWindow(); });
}

QWidget* ProgramWindows::topWindow() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* section = loadedSectionWindow(); section && section->isVisible())
        return section;
    return main_.get();
}

void ProgramWindows::CloseResultList()
{
    if (unloadResultsWindow)
        unloadResultsWindow();
}

void ProgramWindows::UnloadSectionScreen()
{
    if (later_.coordinate_INPUT && later_.coordinate_INPUT->IsLoaded())
        later_.coordinate_INPUT->Unload();
}

void ProgramWindows::OpenFromMainWindow(session::NextWindow next)
{
    if (!main_)
        return;
    switch (next) {
    case session::NextWindow::QuantityConditions: {
        // What the result list's hand-over wrote before it, put back unless the engineer confirms.
        const std::optional<QuantityStep> step = session_->TakeQuantityStep();
        main_->logic().OpenfrmSuuryouJyouken(step ? &*step : nullptr);
        break;
    }
    case session::NextWindow::AnchorSettings: main_->logic().cmdCommon_Click(commands::SettingsScreen::Anchor); break;
    case session::NextWindow::ReactionBodySettings: main_->logic().cmdCommon_Click(commands::SettingsScreen::ReactionBody); break;
    }
}

void ProgramWindows::Post(std::function<void()> task) { QTimer::singleShot(0, std::move(task)); }

resultsui::frmKekka* ProgramWindows::openResultList() const { return resultList_.data(); }

results::KekkaHost* ProgramWindows::kekkaHost() { return &session_->ResultHost(); }

SectionScreen* ProgramWindows::sectionScreen() const { return dynamic_cast<SectionScreen*>(later_.coordinate_INPUT); }

QWidget* ProgramWindows::loadedSectionWindow() const
{
    SectionScreen* screen = sectionScreen();
    if (!screen || !screen->window() || !screen->IsLoaded())
        return nullptr;
    return screen->window();
}

// ---- the windows of the automatic design on the section screen ----

// The result list over the section screen; its hand-overs and outputs go to the session's host.
void ProgramWindows::ShowResultList(bool afterSearch, const std::function<void(results::KekkaForm&)>& connect)
{
    QWidget* owner = loadedSectionWindow();
    resultsui::frmKekka list(d_, &session_->ResultHost(), owner ? owner : topWindow());
    list.setHeightStore(&s_.WindowSizes.KekkaHeight);
    list.setCheckedRowStore(&keptCheckedRow_);
    if (connect)
        connect(list.form());
    QPointer<resultsui::frmKekka> outer = resultList_;
    resultList_ = &list;
    struct Restore {
        QPointer<resultsui::frmKekka>& open;
        QPointer<resultsui::frmKekka> outer;
        ~Restore() { open = outer; }
    } restore{resultList_, outer};
    list.ShowForm(afterSearch);
}

void ProgramWindows::ShowStatusExplanation()
{
    QWidget* owner = loadedSectionWindow();
    resultsui::ShowKekkaOUT(owner ? owner : topWindow());
}

void ProgramWindows::OpenCadExport()
{
    if (SectionScreen* screen = sectionScreen(); screen && loadedSectionWindow())
        screen->OpenCadExport();
}

void ProgramWindows::SetSectionBusy(bool busy)
{
    if (SectionScreen* screen = sectionScreen())
        screen->SetBusy(busy);
}

// ---- what the hosts' hand-overs and outputs open ----

void ProgramWindows::SetHourglass(bool hourglass)
{
    if (hourglass) {
        hourglassOver_ = topWindow();
        if (hourglassOver_)
            hourglassOver_->setCursor(Qt::WaitCursor);
    } else if (hourglassOver_) {
        hourglassOver_->unsetCursor();
        hourglassOver_ = nullptr;
    }
}

commands::SoilDialogAnswer ProgramWindows::SoilDialog(int16_t& rows)
{
    return later_.DlgSuuryouDoshitsu ? later_.DlgSuuryouDoshitsu->ShowForm(rows) : commands::SoilDialogAnswer::Cancelled;
}

void ProgramWindows::ShowHanRept(int16_t pattern, hanrept::DetailSource& source)
{
    designui::frmHanRept window(d_, source, session_->RangeHost(), topWindow());
    window.setSaiyouFlag(&s_.Steps.SaiyouFlag);
    window.ShowForm(pattern);
}

// The comparison window, its proposals drawn from the design as the section screen draws a
// chosen result.
void ProgramWindows::ShowComparison(results::KekkaForm& form)
{
    session::Session* s = session_.get();
    hikaku::ProposalPicture picture = ProposalPictureOf(d_);
    // The workbook tells its own outcome (the notice naming it, or why it was not written); the
    // comparison window stays as it is either way.
    resultsui::ShowHikakuReport(
        d_, form, [s, picture](results::HikakuForm& f) { static_cast<void>(s->ExportComparison(f, picture)); },
        topWindow(), &s_.WebPageValue);
}

void ProgramWindows::ShowPreview(commands::PageOrientation orientation, const reports::ReportRequest& request)
{
    reports::frmPreview preview(session_->Builders(), topWindow());
    preview.setSaveFolders(session_->SaveFolders());
    if (preparePreview)
        preparePreview(preview);
    preview.ShowRequest(commands::Number(orientation), request);
}

void ProgramWindows::PrintNow(const reports::ReportRequest& request)
{
    reports::frmPreview preview(session_->Builders(), topWindow());
    preview.setSaveFolders(session_->SaveFolders());
    if (preparePreview)
        preparePreview(preview);
    preview.PrintRequest(request);
}

void ProgramWindows::EnableWindow(bool enabled)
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

void ProgramWindows::ShowWait(outputs::Feedback& feedback)
{
    if (wait_)
        wait_->CloseWait();
    // Over the window on top as it is now; its キャンセル requests the feedback's cancel.
    wait_ = std::make_unique<Hourglass2::WaitWindow>(topWindow());
    wait_->ShowWait(feedback);
}

void ProgramWindows::CloseWait()
{
    if (!wait_)
        return;
    wait_->CloseWait();
    wait_.reset();
}

void ProgramWindows::ForceForegroundWindow()
{
    if (QWidget* w = topWindow()) {
        w->raise();
        w->activateWindow();
    }
}

void ProgramWindows::SetWaitMessage(const QString& message)
{
    if (wait_)
        wait_->setMessage(message);
}

void ProgramWindows::SetWaitProgress(int done, int total)
{
    if (wait_)
        wait_->setProgress(done, total);
}

void ProgramWindows::DoEvents() { QCoreApplication::processEvents(); }

QString ProgramWindows::AskSavePath(const QString& title, const QString& start, const QString& filter)
{
    return QFileDialog::getSaveFileName(topWindow(), title, start, filter);
}

// The engine's report goes through the program's one output of them, whose windows belong to
// the window on top.
void ProgramWindows::EngineReport(const reports::EngineSheet& sheet, commands::EngineReportOutput output)
{
    // Each output has told its outcome itself (the notice of the written file, or why nothing was
    // made); the engine that asked goes on the same either way.
    static_cast<void>(engineReports_->Output(sheet, output));
}

ProgramWindows::~ProgramWindows()
{
    wait_.reset();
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
    dde_ = std::make_unique<frmDDEForm>(d_, *engineReports_, shell::GetAppFolder(s_), std::move(scripted));
    dde_->Load();
}

void ProgramWindows::installOutputs()
{
    InstallReports(d_, *session_);
    // The engines' reports go up through their screens to the session's outputs.
    session::EngineReportHandlers reports = session_->EngineReports();
    Ostrel16::ui::InstallScreens(std::move(reports.anchor));
    Ostrel16::costui::InstallCostScreens(std::move(reports.cost));
    Pavek16::ui::InstallHanScreens(std::move(reports.reaction));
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
    // Once the main window has painted, what the section screen's opening, the first preview and
    // the first of the engines' screens would otherwise load at their click, a step between
    // events each, every step waiting while a window opens.
    static bool loading = false;
    if (!loading) {
        loading = true;
        openinghold::HoldUntilPainted(*main_);
        loadAheadFrom(main_.get(), 0);
    }
}

void ProgramWindows::loadAheadFrom(QWidget* main, int step)
{
    openinghold::WhenFree(main, [main, step] {
        if (LoadFirstWindowResources(*main, step))
            loadAheadFrom(main, step + 1);
    });
}

bool LoadFirstWindowResources(const QWidget& main, int step)
{
    // The section screen's: the pictures of its buttons, the texts it shows (a part a step), a
    // coordinate sheet.
    if (step == 0) {
        sectionui::LoadScreenPictures(main);
        return true;
    }
    if (sectionui::LoadScreenTexts(step - 1))
        return true;
    switch (step - 1 - sectionui::kScreenTextParts) {
    case 0:
        sectionui::LoadScreenSheet();
        return true;
    // The printer support (a plug-in with the print system's libraries), which every preview's
    // printer loads on the first preview of a process.
    case 1:
        (void)QPrinterInfo::defaultPrinterName();
        return true;
    // The font engines of the application's Japanese families, regular and bold, as the
    // engines' screens and the preview's bars draw their texts.
    case 2:
    case 3: {
        QFont font = QApplication::font();
        font.setBold(step - 1 - sectionui::kScreenTextParts == 3);
        (void)QFontMetrics(font).horizontalAdvance(QStringLiteral("反力体設定 アンカー工計算 123.4"));
        return true;
    }
    default:
        return false;
    }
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
