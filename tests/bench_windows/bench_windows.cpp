// What the engineer clicks after a search, through the code the windows run, on the realistic cut
// slope after a search of 500 patterns on its section screen (every case laid out, designed,
// fitted and priced by the real engines), the result list loaded and a valid pattern ticked:
//
// - the engines' reports in the print preview, first page shown (target under 300 ms each): the
//   anchor report (アンカー報告書), the cost sheets of the anchor work and of the reaction-body
//   work (概算工事費 アンカー工 / 反力体工) from the result list, the reaction-body report
//   (反力体設計計算書) from the range window;
// - the windows 反力体範囲別計算 (frmHanRept) and 比較表 (frmHikakuReport) from the click to the
//   window shown and painted once (target under 300 ms each);
// - the comparison workbook of three proposals and each Word output: the anchor list, the
//   selection conditions, the brief report, the installation ranges and the engines' reports
//   (target under 1 s each).
//
// The modal windows run their own loop; a zero timer started before the click paints the
// window once it is shown, does what the benchmark asks of it and closes it.
#include "windowbench.h"

#include "../layout/layout_support.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"
#include "design/ui/frmhanrept.h"
#include "engines/anchor/ui/installscreens.h"
#include "engines/cost/ui/installcostscreens.h"
#include "engines/reaction/ui/hanscreensui.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "reports/ui/enginereportsui.h"
#include "reports/ui/frmpreview.h"
#include "reports/ui/vireoviewer.h"
#include "results/kekkaform.h"
#include "results/ui/frmhikakureport.h"
#include "session/resultlisthost.h"
#include "session/sectionscreenhost.h"
#include "session/session.h"
#include "shell/programstate.h"
#include "shell/ui/programreports.h"
#include "shell/ui/proposalpicture.h"
#include "shell/ui/sectionscreen.h"
#include "standinwindows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The first page of a loaded preview shown in a maximised window of a 1366 × 768 screen.
void showFirstPage(reports::frmPreview& f)
{
    f.resize(1366, 740);
    f.show();
    QApplication::processEvents();
    QImage target(1366, 700, QImage::Format_RGB32);
    QPainter painter(&target);
    f.VireoViewCtrl1->render(&painter);
}

// With TELVOR_SNAPSHOT_DIR set, the first showing of each window a benchmark names is saved
// there as a picture, to look at.
void snapshot(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR");
    static QStringList saved;
    if (dir.isEmpty() || name.isEmpty() || saved.contains(name))
        return;
    saved << name;
    w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The program's windows as the session asks for them: the range window and the comparison
// window as the program opens them (modal), the engines' reports through the program's one
// output of them, the save path answered with a file of the benchmark's folder.
class BenchWindows final : public testsupport::StandInWindows {
public:
    Design* d = nullptr;
    session::Session* session = nullptr;
    std::array<int16_t, 2> saiyou{};
    int16_t webPage = 0;
    QString savePath;
    // The output of the engines' reports, on the session's Word frame, as the program owns it.
    std::unique_ptr<reports::EngineReportOutput> engineReports;
    // The name the modal window's picture is saved under (see snapshot()).
    QString shot;
    // Run on the modal window once it is shown and painted, before it is closed.
    std::function<void(QDialog&)> onWindow;

    void ShowHanRept(int16_t pattern, hanrept::DetailSource& source) override
    {
        designui::frmHanRept window(*d, source, session->RangeHost(), nullptr);
        window.setSaiyouFlag(&saiyou);
        closeWhenShown();
        window.ShowForm(pattern);
    }
    void ShowComparison(results::KekkaForm& form) override
    {
        session::Session* s = session;
        hikaku::ProposalPicture picture = shellui::ProposalPictureOf(*d);
        closeWhenShown();
        resultsui::ShowHikakuReport(
            *d, form, [s, picture](results::HikakuForm& f) { static_cast<void>(s->ExportComparison(f, picture)); }, nullptr, &webPage);
    }
    void EngineReport(const reports::EngineSheet& sheet, commands::EngineReportOutput output) override
    {
        static_cast<void>(engineReports->Output(sheet, output));
    }
    QString AskSavePath(const QString&, const QString&, const QString&) override { return savePath; }

private:
    void closeWhenShown()
    {
        QTimer::singleShot(0, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w)
                return;
            windowbench::paintOnce(*w);
            snapshot(*w, shot);
            if (onWindow)
                onWindow(*w);
            w->reject();
        });
    }
};

// The realistic section after a search of 500 patterns on its screen, the result list loaded
// with a valid pattern ticked; the program folder a copy of the built assets, the Word documents
// and workbooks written into a folder of their own and never opened.
struct AfterSearch {
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    Design d;
    shell::ProgramState state;
    BenchWindows windows;
    std::unique_ptr<session::Session> session;
    std::unique_ptr<shellui::SectionScreen> screen;
    results::KekkaForm list;
    QString error;

    AfterSearch()
    {
        copyAssets();
        appfolder::setAppPath(dir.path() + QLatin1Char('/'));
        if (!layouttest::bridge()) {
            error = QStringLiteral("the bridge library did not load");
            return;
        }
        layouttest::buildRealistic(d);
        d.AutoRangeRows = {4, 12, 2};
        d.AutoRangeAlpha = {16, 35, 1};
        state.WindowSizes = {0, 8895, 12630, 0};
        session = std::make_unique<session::Session>(d, windows);
        windows.d = &d;
        windows.session = session.get();
        windows.engineReports = std::make_unique<reports::EngineReportOutput>(session->WordOut());
        windows.savePath = dir.filePath(QStringLiteral("比較表.xlsx"));
        installOutputs();
        word::WordBuilder& wb = session->WordBuilder();
        wb.setDefaultTemplateFolder(dir.path() + QStringLiteral("/TelvorAuto/"));
        wb.setOutputFolder(outFolder());
        wb.setOpener([](const QString&) { return true; });
        windows.engineReports->setFormFolder(dir.path() + QStringLiteral("/TelvorData/Form/"));

        screen = std::make_unique<shellui::SectionScreen>(d, state);
        screen->Session = session.get();
        screen->ShowModeless();
        autodesignui::AutoDesignParts* parts = screen->window() ? autodesignui::FindAutoDesign(*screen->window()) : nullptr;
        if (!parts) {
            error = QStringLiteral("the section screen has no automatic design");
            return;
        }
        autodesign::AutoDesignFlow& flow = parts->flow();
        flow.Hooks.openConditions = [](int32_t, int32_t) { return int16_t(-1); };
        flow.Later.openResultList = [](int16_t) {};
        flow.FlowButton(2);
        if (d.Results.KekkaMasterCount != 500) {
            error = QStringLiteral("the search did not give 500 patterns");
            return;
        }
        list.Load(d, true);
        for (int row = 1; list.CheckedResultIndex(d) < 0 || recordTicked().status() != 0; ++row) {
            if (row > d.Results.KekkaCount) {
                error = QStringLiteral("no valid pattern to tick");
                return;
            }
            if (list.FindCheckedRow() != row)
                list.ClickCheckBox(row);
        }
        messages.clear();
    }
    ~AfterSearch()
    {
        Ostrel16::ui::InstallScreens();
        Ostrel16::costui::InstallCostScreens();
        Pavek16::ui::InstallHanScreens();
        screen.reset();
    }

    // The reports and the engines' screens of this session in force (the side roads' program
    // installs its own), and its program folder.
    void installOutputs()
    {
        appfolder::setAppPath(dir.path() + QLatin1Char('/'));
        shellui::InstallReports(d, *session);
        // The engines' reports go up through their screens to the session's outputs, as the
        // program's start installs them.
        session::EngineReportHandlers engineReports = session->EngineReports();
        Ostrel16::ui::InstallScreens(std::move(engineReports.anchor));
        Ostrel16::costui::InstallCostScreens(std::move(engineReports.cost));
        Pavek16::ui::InstallHanScreens(std::move(engineReports.reaction));
    }

    const KekkaRecord& recordTicked() const
    {
        return d.Results.KekkaMasterList[static_cast<size_t>(list.CheckedResultIndex(d))];
    }
    QString outFolder() const { return dir.path() + QStringLiteral("/out"); }
    session::ResultListHost& host() { return session->ResultHost(); }
    // The documents written so far removed (the next one then gets the same name).
    void clearOutputs()
    {
        // With TELVOR_SNAPSHOT_DIR set, the first document of each name is kept there.
        if (const QString keep = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !keep.isEmpty()) {
            QFileInfoList written = QDir(outFolder()).entryInfoList(QDir::Files);
            written << QFileInfo(windows.savePath);
            for (const QFileInfo& file : written)
                if (file.exists() && !QFile::exists(keep + QLatin1Char('/') + file.fileName()))
                    QFile::copy(file.filePath(), keep + QLatin1Char('/') + file.fileName());
        }
        QDir(outFolder()).removeRecursively();
        QDir().mkpath(outFolder());
        QFile::remove(windows.savePath);
        messages.clear();
        windows.asked.clear();
    }

private:
    void copyAssets()
    {
        const QString from = QStringLiteral(TELVOR_BUILT_ASSETS_DIR);
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = dir.path() + file.mid(from.size());
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
        QDir().mkpath(outFolder());
    }
};

AfterSearch& fixture()
{
    windowbench::app();
    static AfterSearch* f = new AfterSearch; // kept to the end of the process
    return *f;
}

bool ready(benchmark::State& state)
{
    AfterSearch& f = fixture();
    if (!f.error.isEmpty()) {
        static std::string reason; // the library keeps the pointer
        reason = f.error.toStdString();
        state.SkipWithError(reason.c_str());
        return false;
    }
    f.installOutputs();
    f.clearOutputs();
    return true;
}

// An engine report's preview from the click: `click` runs the button's code path; the preview
// the engine's handler loads shows its first page.
void enginePreview(benchmark::State& state, const QString& shot, const std::function<void(AfterSearch&)>& click)
{
    if (!ready(state))
        return;
    AfterSearch& f = fixture();
    int shown = 0;
    int pages = 0;
    f.windows.engineReports->setPreviewShown([&](reports::frmPreview& p) {
        ++shown;
        showFirstPage(p);
        snapshot(p, shot);
        pages = p.VireoViewCtrl1->PageCount();
    });
    for (auto _ : state)
        click(f);
    f.windows.engineReports->setPreviewShown({});
    if (shown != static_cast<int>(state.iterations()))
        state.SkipWithError("the preview was not shown at every click");
    state.counters["pages"] = pages;
}

void BM_PreviewAnchorReport(benchmark::State& state)
{
    enginePreview(state, QStringLiteral("preview_anchor_report"),
                  [](AfterSearch& f) { f.host().AnchorReport(f.list, commands::EngineReportOutput::Preview); });
}
BENCHMARK(BM_PreviewAnchorReport)->Unit(benchmark::kMillisecond);

void BM_PreviewCostSheetAnchorWork(benchmark::State& state)
{
    enginePreview(state, QStringLiteral("preview_cost_anchor_work"), [](AfterSearch& f) { f.host().Gaisan(f.list, commands::CostWorkKind::Anchor); });
}
BENCHMARK(BM_PreviewCostSheetAnchorWork)->Unit(benchmark::kMillisecond);

void BM_PreviewCostSheetReactionBodyWork(benchmark::State& state)
{
    enginePreview(state, QStringLiteral("preview_cost_reaction_body_work"),
                  [](AfterSearch& f) { f.host().Gaisan(f.list, commands::CostWorkKind::ReactionBody); });
}
BENCHMARK(BM_PreviewCostSheetReactionBodyWork)->Unit(benchmark::kMillisecond);

// A button of the range window, opened from the result list, timed from its click to its end.
void inRangeWindow(benchmark::State& state, const std::function<QPushButton*(designui::frmHanRept&)>& button,
                   const std::function<void(AfterSearch&)>& after = {})
{
    AfterSearch& f = fixture();
    for (auto _ : state) {
        double seconds = 0;
        f.windows.onWindow = [&](QDialog& w) {
            auto* range = qobject_cast<designui::frmHanRept*>(&w);
            if (!range)
                return;
            QElapsedTimer t;
            t.start();
            button(*range)->click();
            seconds = t.nsecsElapsed() / 1e9;
        };
        f.host().Hanryokutai(f.list);
        f.windows.onWindow = {};
        state.SetIterationTime(seconds);
        if (after) {
            after(f);
            f.clearOutputs();
        }
    }
}

void BM_PreviewReactionBodyReport(benchmark::State& state)
{
    if (!ready(state))
        return;
    int shown = 0;
    reports::EngineReportOutput& output = *fixture().windows.engineReports;
    output.setPreviewShown([&](reports::frmPreview& p) {
        ++shown;
        showFirstPage(p);
        snapshot(p, QStringLiteral("preview_reaction_body_report"));
    });
    inRangeWindow(state, [](designui::frmHanRept& w) { return w.CmdHanReportOut; });
    output.setPreviewShown({});
    if (shown != static_cast<int>(state.iterations()))
        state.SkipWithError("the preview was not shown at every click");
}
BENCHMARK(BM_PreviewReactionBodyReport)->UseManualTime()->Unit(benchmark::kMillisecond);

// A window from the click on the result list to the window shown and painted once.
void openWindow(benchmark::State& state, const QString& shot, const std::function<void(AfterSearch&)>& click)
{
    if (!ready(state))
        return;
    AfterSearch& f = fixture();
    f.windows.shot = shot;
    for (auto _ : state) {
        QElapsedTimer t;
        double seconds = -1;
        f.windows.onWindow = [&](QDialog&) { seconds = t.nsecsElapsed() / 1e9; };
        t.start();
        click(f);
        f.windows.onWindow = {};
        if (seconds < 0) {
            state.SkipWithError("the window was not shown");
            break;
        }
        state.SetIterationTime(seconds);
    }
    f.windows.shot.clear();
}

void BM_OpenRangeWindow(benchmark::State& state)
{
    openWindow(state, QStringLiteral("range_window"), [](AfterSearch& f) { f.host().Hanryokutai(f.list); });
}
BENCHMARK(BM_OpenRangeWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenComparisonWindow(benchmark::State& state)
{
    openWindow(state, QStringLiteral("comparison_window"), [](AfterSearch& f) { f.host().HikakuTable(f.list); });
}
BENCHMARK(BM_OpenComparisonWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the workbook and the Word outputs ----

// The written file checked after each output.
void expectWritten(benchmark::State& state, AfterSearch& f, const QString& suffix)
{
    const QString folder = suffix == QStringLiteral("xlsx") ? QFileInfo(f.windows.savePath).path() : f.outFolder();
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.") + suffix}, QDir::Files);
    if (files.isEmpty()) {
        static std::string reason; // the library keeps the pointer
        reason = ("nothing written: " + (f.messages.calls().empty() ? QString() : f.messages.calls().front().text))
                     .toStdString();
        state.SkipWithError(reason.c_str());
    }
}

void BM_ComparisonWorkbook3Proposals(benchmark::State& state)
{
    if (!ready(state))
        return;
    AfterSearch& f = fixture();
    for (auto _ : state) {
        double seconds = 0;
        f.windows.onWindow = [&](QDialog& w) {
            auto* window = qobject_cast<resultsui::frmHikakuReport*>(&w);
            if (!window)
                return;
            for (int row = 3, ticked = 0; ticked < 3 && row <= window->form().SpreadBaseList.maxRows(); ++row)
                if (window->form().SetTick(row, true))
                    ++ticked;
            QElapsedTimer t;
            t.start();
            window->CmdExcel_Click();
            seconds = t.nsecsElapsed() / 1e9;
        };
        f.host().HikakuTable(f.list);
        f.windows.onWindow = {};
        state.SetIterationTime(seconds);
        expectWritten(state, f, QStringLiteral("xlsx"));
        f.clearOutputs();
    }
}
BENCHMARK(BM_ComparisonWorkbook3Proposals)->UseManualTime()->Unit(benchmark::kMillisecond);

// A Word output from its click, the document removed after each.
void wordOutput(benchmark::State& state, const std::function<void(AfterSearch&)>& click)
{
    if (!ready(state))
        return;
    AfterSearch& f = fixture();
    for (auto _ : state) {
        click(f);
        state.PauseTiming();
        expectWritten(state, f, QStringLiteral("docx"));
        f.clearOutputs();
        if (state.error_occurred())
            break; // the timer may not run again once an error is set
        state.ResumeTiming();
    }
}

void BM_WordAnchorList(benchmark::State& state)
{
    wordOutput(state, [](AfterSearch& f) { f.host().Ichiran(f.list, commands::ReportOutput::Word, commands::CostListKind::Amounts); });
}
BENCHMARK(BM_WordAnchorList)->Unit(benchmark::kMillisecond);

void BM_WordSelectionConditions(benchmark::State& state)
{
    wordOutput(state, [](AfterSearch& f) { f.host().AncJyouken(f.list, commands::ReportOutput::Word); });
}
BENCHMARK(BM_WordSelectionConditions)->Unit(benchmark::kMillisecond);

void BM_WordBriefReport(benchmark::State& state)
{
    wordOutput(state, [](AfterSearch& f) { f.session->SectionHost().BriefReport(commands::ReportOutput::Word); });
}
BENCHMARK(BM_WordBriefReport)->Unit(benchmark::kMillisecond);

void BM_WordAnchorReport(benchmark::State& state)
{
    wordOutput(state, [](AfterSearch& f) { f.host().AnchorReport(f.list, commands::EngineReportOutput::Word); });
}
BENCHMARK(BM_WordAnchorReport)->Unit(benchmark::kMillisecond);

void BM_WordInstallationRanges(benchmark::State& state)
{
    if (!ready(state))
        return;
    inRangeWindow(
        state, [](designui::frmHanRept& w) { return w.CmdWordOut; },
        [&state](AfterSearch& f) { expectWritten(state, f, QStringLiteral("docx")); });
}
BENCHMARK(BM_WordInstallationRanges)->UseManualTime()->Unit(benchmark::kMillisecond);

// The Word button of an engine report's preview, timed from its click.
void engineWord(benchmark::State& state, const std::function<void(AfterSearch&)>& click)
{
    if (!ready(state))
        return;
    AfterSearch& f = fixture();
    double seconds = 0;
    f.windows.engineReports->setPreviewShown([&](reports::frmPreview& p) {
        QElapsedTimer t;
        t.start();
        p.cmdWord->click();
        seconds = t.nsecsElapsed() / 1e9;
    });
    for (auto _ : state) {
        seconds = 0;
        click(f);
        state.SetIterationTime(seconds);
        expectWritten(state, f, QStringLiteral("docx"));
        f.clearOutputs();
    }
    f.windows.engineReports->setPreviewShown({});
}

void BM_WordCostSheetAnchorWork(benchmark::State& state)
{
    engineWord(state, [](AfterSearch& f) { f.host().Gaisan(f.list, commands::CostWorkKind::Anchor); });
}
BENCHMARK(BM_WordCostSheetAnchorWork)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WordCostSheetReactionBodyWork(benchmark::State& state)
{
    engineWord(state, [](AfterSearch& f) { f.host().Gaisan(f.list, commands::CostWorkKind::ReactionBody); });
}
BENCHMARK(BM_WordCostSheetReactionBodyWork)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WordReactionBodyReport(benchmark::State& state)
{
    engineWord(state, [](AfterSearch& f) {
        f.windows.onWindow = [](QDialog& w) {
            if (auto* range = qobject_cast<designui::frmHanRept*>(&w))
                range->CmdHanReportOut->click();
        };
        f.host().Hanryokutai(f.list);
        f.windows.onWindow = {};
    });
}
BENCHMARK(BM_WordReactionBodyReport)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
