// The program's section screen runs the automatic design end to end: the flow's search on
// the realistic cut slope with our engines and the bridge library fills the pane and draws
// every case on the screen's view; a chosen result is drawn again with its bond length,
// vertical spacing and the row sheets.
#include "../../layout/layout_support.h"
#include "../../platform/filesizelimit.h"
#include "avicheck.h"
#include "realisticscreen.h"
#include "screens_support.h"
#include "speakingnotices.h"
#include "testsupport.h"

#include "autodesign/flow.h"
#include "autodesign/screensearch.h"
#include "autodesign/ui/autodesignparts.h"
#include "autodesign/ui/resultpane.h"
#include "drawing/cadlayers.h"
#include "drawing/ui/dlgexportcad.h"
#include "projectfile/projectfile.h"
#include "ranges/scaffold.h"

#include "platform/cadsink.h"
#include "platform/drawsurface.h"
#include "platform/outputs.h"
#include "platform/widgets/drawview.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/vbnum.h"
#include "links/trelinlink.h"
#include "section/sectionview.h"
#include "section/viewsetup.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionviewwidget.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

TEST(ScreenSearch, TheScreensSearchFillsThePaneDrawsEveryCaseAndRedrawsAChosenResult)
{
    ASSERT_TRUE(layouttest::bridge());
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeAlpha = {20, 35, 5}; // 120 patterns keep the frames of the movie few
    shell::ProgramState s;
    s.WindowSizes = {0, 8895, 12630, 0};
    shellui::SectionScreen screen(d, s);
    screen.ShowModeless();
    sectionui::coordinate_INPUT* w = screen.window();
    ASSERT_NE(w, nullptr);
    autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*w);
    ASSERT_NE(parts, nullptr);
    autodesign::AutoDesignFlow& flow = parts->flow();
    // The conditions of the design stand as confirmed; the result list is only recorded.
    flow.Hooks.openConditions = [](int32_t, int32_t) { return int16_t(-1); };
    std::vector<int16_t> listOpened;
    flow.Later.openResultList = [&](int16_t isCalc) { listOpened.push_back(isCalc); };
    msg::ScriptedMessages messages;
    // The movie: one frame of the view per completed result.
    QTemporaryDir movie;
    d.DougaSettei = {-1, movie.filePath(QStringLiteral("search.avi"))};

    flow.FlowButton(2);
    ASSERT_TRUE(messages.calls().empty()) << messages.calls().front().text.toStdString();
    ASSERT_GT(d.Results.KekkaCount, 0);
    EXPECT_EQ(listOpened, (std::vector<int16_t>{-1}));
    EXPECT_EQ(flow.pane.Counter[1], d.Results.KekkaCount);
    EXPECT_EQ(d.Results.KekkaMasterCount, d.Results.KekkaCount);
    EXPECT_EQ(flow.SelectedKekka, d.Results.KekkaCount - 1);
    EXPECT_EQ(d.GaisanFlags[1], 1);
    const testsupport::AviCheck avi = testsupport::checkAvi(d.DougaSettei.Path);
    EXPECT_EQ(avi.exitCode, 0) << avi.errors.toStdString();
    EXPECT_GT(avi.frames, 0);
    EXPECT_LE(avi.frames, d.Results.KekkaCount);
    // The search wrote each result into the pane with its sheets: the one shown last still
    // has one sheet row per row of its case and the name of the theta mode in the totals.
    EXPECT_EQ(flow.pane.RowSheet.size(), static_cast<size_t>(flow.pane.Rows));
    EXPECT_EQ(flow.pane.RowSheetLfColor.size(), flow.pane.RowSheet.size());
    EXPECT_FALSE(flow.pane.RowSheet.empty() || flow.pane.RowSheet[0][0].isEmpty());
    EXPECT_TRUE(QStringList({QStringLiteral("角度固定"), QStringLiteral("作図平均"), QStringLiteral("単純平均")})
                    .contains(flow.pane.TotalSheet[1][2]));
    // The last case drawn is on the view: the section and at least the bond bodies of its rows.
    EXPECT_GT(parts->surface()->items().size(), 20u);

    // A valid result chosen in the pane is drawn again with its figures and sheets.
    int16_t chosen = -1;
    for (int16_t i = 0; i < d.Results.KekkaMasterCount; ++i)
        if (d.Results.KekkaMasterList[static_cast<size_t>(i)].status() == 0) {
            chosen = i;
            break;
        }
    ASSERT_GE(chosen, 0);
    const KekkaRecord& r = d.Results.KekkaMasterList[static_cast<size_t>(chosen)];
    flow.Index_Set(chosen);
    EXPECT_EQ(flow.pane.Counter[1], chosen + 1);
    EXPECT_FLOAT_EQ(static_cast<float>(flow.pane.BondLength), r.bondLength());
    EXPECT_DOUBLE_EQ(flow.pane.VerticalSpacing, 3.5); // the fixed vertical spacing of the conditions
    EXPECT_EQ(flow.pane.RowSheet.size(), static_cast<size_t>(r.rows()));
    EXPECT_FALSE(flow.pane.TotalSheet[0][0].isEmpty());
    saveSnapshot(w, QStringLiteral("coordinate_INPUT_search"));
}

// ---- the search's movie on the sample project ------------------------------------------------

namespace {

// The sample project of examples/ on the program's section screen, its conditions confirmed
// (the conditions window is passed over) and the result list only recorded.
struct SampleScreen {
    Design d;
    shell::ProgramState state;
    std::unique_ptr<shellui::SectionScreen> screen;
    autodesignui::AutoDesignParts* parts = nullptr;
    autodesign::AutoDesignFlow* flow = nullptr;
    std::vector<int16_t> listOpened;
    QTemporaryDir folder;

    bool open()
    {
        layouttest::attachEngines(d);
        ResetNewDesign(d);
        if (!projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded)
            return false;
        state.WindowSizes = {0, 8895, 12630, 0};
        screen = std::make_unique<shellui::SectionScreen>(d, state);
        screen->ShowModeless();
        sectionui::coordinate_INPUT* w = screen->window();
        parts = w ? autodesignui::FindAutoDesign(*w) : nullptr;
        if (!parts)
            return false;
        flow = &parts->flow();
        flow->Hooks.openConditions = [](int32_t, int32_t) { return int16_t(-1); };
        flow->Later.openResultList = [this](int16_t isCalc) { listOpened.push_back(isCalc); };
        return true;
    }
};

// The screen as the search sees it, with "中断" pressed once `stopAfter` results are complete
// (the search reads it after the case in progress).
class StoppingLink final : public autodesign::SearchLink {
public:
    StoppingLink(autodesign::SearchLink& screen, int32_t stopAfter) : screen_(screen), stopAfter_(stopAfter) {}
    void SetProgressBarVisible(int16_t v) override { screen_.SetProgressBarVisible(v); }
    void SetPatternCount(int32_t count) override { screen_.SetPatternCount(count); }
    void SetResultCount(int32_t count) override
    {
        screen_.SetResultCount(count);
        if (count >= stopAfter_)
            screen_.StopRequest() = -1;
    }
    autodesign::KekkaPane& Pane() override { return screen_.Pane(); }
    void PaneChanged() override { screen_.PaneChanged(); }
    void DoEvents() override { screen_.DoEvents(); }
    int16_t& StopRequest() override { return screen_.StopRequest(); }
    int16_t DrawAshibaFlag() const override { return screen_.DrawAshibaFlag(); }

private:
    autodesign::SearchLink& screen_;
    int32_t stopAfter_;
};

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The sample's 48 patterns (one tendon specification, every case with its engine record) give
// one movie file of 48 frames of 600 × 600 encoded by Qt's JPEG writer, each in the index.
TEST(ScreenSearchMovie, TheSampleSearchRecordsOneFramePerResult)
{
    ASSERT_TRUE(layouttest::bridge());
    msg::ScriptedMessages messages;
    SampleScreen s;
    ASSERT_TRUE(s.open());
    s.d.DougaSettei = {-1, s.folder.filePath(QStringLiteral("サンプル探索.avi"))};

    s.flow->FlowButton(2);
    ASSERT_TRUE(messages.calls().empty()) << messages.calls().front().text.toStdString();
    ASSERT_EQ(s.d.Results.KekkaCount, 48);
    EXPECT_EQ(s.listOpened, (std::vector<int16_t>{-1}));
    const testsupport::AviCheck avi = testsupport::checkAvi(s.d.DougaSettei.Path, 48);
    EXPECT_EQ(avi.exitCode, 0) << avi.errors.toStdString();
    EXPECT_EQ(avi.summary, QStringLiteral("frames=48 fps=5 width=600 height=600"));
    EXPECT_EQ(entries(s.folder.path()), QStringList{QStringLiteral("サンプル探索.avi")});
    // With TELVOR_SNAPSHOT_DIR set, the movie is kept there to be played.
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
        QFile::copy(s.d.DougaSettei.Path, dir + QStringLiteral("/sample_search.avi"));
}

// "中断" after three completed results: the search ends after that case and the movie is
// closed with the three frames, playable; no result list opens. The same after the first.
TEST(ScreenSearchMovie, AStoppedSearchKeepsTheFramesSoFar)
{
    ASSERT_TRUE(layouttest::bridge());
    for (int32_t stopAfter : {3, 1}) {
        SCOPED_TRACE(stopAfter);
        msg::ScriptedMessages messages;
        SampleScreen s;
        ASSERT_TRUE(s.open());
        s.d.DougaSettei = {-1, s.folder.filePath(QStringLiteral("stopped.avi"))};
        // The screen's search, held here to read its movie's outcome.
        autodesign::ScreenSearch search(s.d, *s.parts);
        search.Connect(*s.flow);
        auto run = s.flow->Hooks.runSearch;
        s.flow->Hooks.runSearch = [run, stopAfter](autodesign::SearchLink& screen) {
            StoppingLink link(screen, stopAfter);
            run(link);
        };

        s.flow->FlowButton(2);
        ASSERT_TRUE(messages.calls().empty()) << messages.calls().front().text.toStdString();
        EXPECT_EQ(s.d.Results.KekkaCount, stopAfter);
        EXPECT_TRUE(s.listOpened.empty());
        // "中断" stops the search, not the movie: its run ends Done with the frames so far.
        EXPECT_EQ(search.Movie().outcome(), outputs::Outcome::Done);
        EXPECT_EQ(search.Movie().progressDone(), stopAfter);
        const testsupport::AviCheck avi = testsupport::checkAvi(s.d.DougaSettei.Path, stopAfter);
        EXPECT_EQ(avi.exitCode, 0) << avi.errors.toStdString();
    }
}

// A movie path that cannot be written refuses the search before it runs, with a message that
// names the path; nothing is computed, no file is left, no result list opens. The same for an
// empty path.
TEST(ScreenSearchMovie, AMoviePathThatCannotBeWrittenRefusesTheSearch)
{
    ASSERT_TRUE(layouttest::bridge());
    SampleScreen s;
    ASSERT_TRUE(s.open());
    autodesign::ScreenSearch search(s.d, *s.parts);
    search.Connect(*s.flow);
    const QString paths[] = {s.folder.filePath(QStringLiteral("missing/movie.avi")), QString()};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        msg::ScriptedMessages messages;
        s.d.DougaSettei = {-1, path};
        s.flow->FlowButton(2);
        ASSERT_EQ(messages.calls().size(), 1u);
        const QString text = messages.calls().front().text;
        EXPECT_EQ(search.Movie().outcome(), outputs::Outcome::Failed);
        EXPECT_EQ(search.Movie().failure(), text);
        EXPECT_TRUE(text.startsWith(QStringLiteral("動画ファイルを作成できないため、自動計算を行いません。")))
            << text.toStdString();
        if (!path.isEmpty()) {
            EXPECT_TRUE(text.contains(path));
        }
        EXPECT_EQ(s.d.Results.KekkaCount, 0);
        EXPECT_TRUE(s.listOpened.empty());
        EXPECT_TRUE(entries(s.folder.path()).isEmpty());
    }
    // A search that takes no frame (an inclination pitch of 0 runs no case) writes no file and
    // says so.
    {
        msg::ScriptedMessages messages;
        s.d.DougaSettei = {-1, s.folder.filePath(QStringLiteral("empty.avi"))};
        const AutoRange alpha = s.d.AutoRangeAlpha;
        s.d.AutoRangeAlpha.Pitch = 0;
        s.flow->FlowButton(2);
        s.d.AutoRangeAlpha = alpha;
        ASSERT_FALSE(messages.calls().empty());
        EXPECT_EQ(messages.calls().front().text,
                  QStringLiteral("動画に記録する計算結果がなかったため、動画ファイルは作成していません。"));
        EXPECT_EQ(search.Movie().outcome(), outputs::Outcome::Failed);
        EXPECT_TRUE(entries(s.folder.path()).isEmpty());
    }
    // The movie switched off: the same screen runs its search.
    msg::ScriptedMessages messages;
    s.d.DougaSettei = {0, QString()};
    s.flow->FlowButton(2);
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(s.d.Results.KekkaCount, 48);
}

// ---- the movie as one long output on its feedback --------------------------------------------

namespace {

// The screen's view as the search takes the movie's frames from it, with `befall` done just
// before the frame of result `at` (from 1) is taken; everything else is the screen's.
class BefallingView final : public autodesign::CaseView {
public:
    BefallingView(autodesign::CaseView& screen, int at, std::function<bool(QString&)> befall)
        : screen_(screen), at_(at), befall_(std::move(befall))
    {
    }
    sectionview::SectionView* sectionView() override { return screen_.sectionView(); }
    void RefreshView() override { screen_.RefreshView(); }
    // `befall` answers false (with a reason) when the picture itself is not to be taken.
    bool SaveMovieFrame(QByteArray& jpeg, QString& reason) override
    {
        if (++frames_ == at_ && befall_ && !befall_(reason))
            return false;
        return screen_.SaveMovieFrame(jpeg, reason);
    }
    int16_t SlopeFlag() const override { return screen_.SlopeFlag(); }
    int16_t DrawAshibaFlag() const override { return screen_.DrawAshibaFlag(); }

private:
    autodesign::CaseView& screen_;
    int frames_ = 0;
    int at_;
    std::function<bool(QString&)> befall_;
};

// Every file and folder beneath `folder`, by its path from there, hidden ones included.
QStringList treeOf(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

} // namespace

// The search's movie runs on its feedback: the cases differ only in what befalls the movie
// before the frame of the third result. Nothing: Done, the notice names the file, which holds
// all 48 frames in place of the older one. The picture cannot be taken: the frames stop, the
// two so far are saved (Done, after the warning). Its folder removed, or replaced by a plain
// file (a path that no one, root included, can write to), or the disk full: Failed with the
// Japanese message why, nothing said as saved, no file of ours left anywhere (neither the movie
// nor a temporary file), and on the full disk the older movie as it was. The search itself
// goes on to its end each time and its result list follows.
TEST(ScreenSearchMovie, TheMoviesRunEndsDoneOrFailedWithItsMessageAndLeavesNoFileOnFailure)
{
    ASSERT_TRUE(layouttest::bridge());
    enum class Befall { Nothing, PictureFails, FolderRemoved, FolderBecomesAFile, DiskFull };
    struct Case {
        const char* name;
        Befall befall;
        outputs::Outcome outcome;
        int frames;             // recorded (and in the saved movie when Done)
        QStringList tree;       // beneath the test's folder afterwards
        bool olderKept;         // the older movie byte for byte
    };
    const QString kOut = QStringLiteral("out");
    const QString kMovie = QStringLiteral("out/探索.avi");
    const Case cases[] = {
        {"nothing befalls it", Befall::Nothing, outputs::Outcome::Done, 48, {kOut, kMovie}, false},
        {"the picture cannot be taken", Befall::PictureFails, outputs::Outcome::Done, 2, {kOut, kMovie}, false},
        {"its folder removed", Befall::FolderRemoved, outputs::Outcome::Failed, 48, {}, false},
        {"its folder replaced by a file", Befall::FolderBecomesAFile, outputs::Outcome::Failed, 48, {kOut}, false},
        {"the disk full", Befall::DiskFull, outputs::Outcome::Failed, 2, {kOut, kMovie}, true},
    };
    const QByteArray older("an older movie, kept whole");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SpeakingNotices speaking;
        msg::ScriptedMessages messages;
        QStringList opened;
        const outputs::ScopedOpener opener([&opened](const QString& path) {
            opened << path;
            return true;
        });
        SampleScreen s;
        ASSERT_TRUE(s.open());
        const QString folder = s.folder.filePath(kOut);
        const QString path = s.folder.filePath(kMovie);
        ASSERT_TRUE(QDir().mkpath(folder));
        testsupport::writeFile(path, older);
        s.d.DougaSettei = {-1, path};

        std::optional<platformtest::FileSizeLimit> diskFull;
        BefallingView view(*s.parts, 3, [&](QString& reason) {
            switch (c.befall) {
            case Befall::Nothing:
                break;
            case Befall::PictureFails:
                reason = QStringLiteral("画像を作れません。");
                return false;
            case Befall::FolderRemoved:
                EXPECT_TRUE(QDir(folder).removeRecursively());
                break;
            case Befall::FolderBecomesAFile:
                EXPECT_TRUE(QDir(folder).removeRecursively());
                testsupport::writeFile(folder, "a plain file");
                break;
            case Befall::DiskFull:
                diskFull.emplace(1);
                break;
            }
            return true;
        });
        autodesign::ScreenSearch search(s.d, view);
        search.Connect(*s.flow);

        s.flow->FlowButton(2);
        diskFull.reset();

        EXPECT_EQ(s.d.Results.KekkaCount, 48);
        EXPECT_EQ(s.listOpened, (std::vector<int16_t>{-1}));
        const outputs::Feedback& movie = search.Movie();
        EXPECT_FALSE(movie.running());
        EXPECT_EQ(movie.outcome(), c.outcome);
        EXPECT_EQ(movie.progressDone(), c.frames);
        EXPECT_EQ(movie.progressTotal(), 48);
        EXPECT_EQ(treeOf(s.folder.path()), c.tree);
        const QString written = outputs::WrittenMessage(outputs::MovieFile(), path);
        QStringList said;
        for (const msg::Request& r : messages.calls())
            said << r.text;
        if (c.outcome == outputs::Outcome::Done) {
            EXPECT_TRUE(movie.failure().isEmpty());
            EXPECT_EQ(said.size(), c.befall == Befall::PictureFails ? 2 : 1) << said.join(u'|').toStdString();
            EXPECT_EQ(said.last(), written);
            if (c.befall == Befall::PictureFails) {
                EXPECT_EQ(said.first(),
                          QStringLiteral("動画のコマを記録できなくなりました。それまでの2コマを保存しました。\n画像を作れません。"));
            }
            EXPECT_EQ(opened, QStringList{path});
            const testsupport::AviCheck avi = testsupport::checkAvi(path, c.frames);
            EXPECT_EQ(avi.exitCode, 0) << avi.errors.toStdString();
        } else {
            const QString prefix = QStringLiteral("動画を保存できませんでした。\n");
            EXPECT_TRUE(movie.failure().startsWith(prefix)) << movie.failure().toStdString();
            EXPECT_GT(movie.failure().size(), prefix.size()); // and the reason
            EXPECT_EQ(said, QStringList{movie.failure()});
            EXPECT_FALSE(said.join(u'|').contains(QStringLiteral("保存しました")));
            EXPECT_TRUE(opened.isEmpty());
        }
        if (c.olderKept) {
            EXPECT_EQ(testsupport::readFile(path), older);
        }
    }
}

// ---- a slope falling to +x -------------------------------------------------------------------

// The realistic slope mirrored, so that it falls towards +x, searched with scaffolding (1.5 m
// wide, 1.0 m below the anchor heads): the screen's full redraw sets its slope flag to 1, the
// case drawn again on the screen keeps the scaffold area that the search priced (the drawing
// leaves the result as it was), and the CAD export labels the scaffold with that
// area and draws each row's outline reaching out toward +x.
TEST(ScreenSearch, OnASlopeFallingToPlusXTheDrawnScaffoldIsTheOnePriced)
{
    ASSERT_TRUE(layouttest::bridge());
    Design d;
    layouttest::buildRealistic(d, -1);
    d.AutoRangeA = {3.0, 3.0, 1};
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeAlpha = {30, 35, 5};
    d.CostSettings.setScaffoldOn(-1);
    d.CostSettings.setScaffoldWidth(1.5);
    d.CostSettings.setScaffoldHeight(1.0);
    shell::ProgramState s;
    s.WindowSizes = {0, 8895, 12630, 0};
    shellui::SectionScreen screen(d, s);
    screen.ShowModeless();
    sectionui::coordinate_INPUT* w = screen.window();
    ASSERT_NE(w, nullptr);
    autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*w);
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(w->Slope_flag, 1);
    w->ChkDrawAshiba->setChecked(true);
    autodesign::AutoDesignFlow& flow = parts->flow();
    // The conditions are confirmed as their window confirms them.
    flow.Hooks.openConditions = [&d](int32_t, int32_t) {
        d.JyoukenKakuteiFlag = -1;
        return int16_t(-1);
    };
    flow.Later.openResultList = [](int16_t) {};
    msg::ScriptedMessages messages;

    flow.FlowButton(2);
    ASSERT_TRUE(messages.calls().empty()) << messages.calls().front().text.toStdString();
    int16_t chosen = -1;
    for (int16_t i = 0; i < d.Results.KekkaCount; ++i)
        if (d.Results.KekkaList[static_cast<size_t>(i)].status() == 0) {
            chosen = i;
            break;
        }
    ASSERT_GE(chosen, 0);
    const double priced = d.Results.KekkaList[static_cast<size_t>(chosen)].scaffoldArea();
    ASSERT_GT(priced, 0);

    flow.Index_Set(chosen);
    EXPECT_EQ(w->Slope_flag, 1);
    EXPECT_DOUBLE_EQ(d.Results.KekkaList[static_cast<size_t>(chosen)].scaffoldArea(), priced);

    // The CAD export draws the shown case again with its scaffold and the area's label.
    drawingui::DlgExportCAD::setRunner([](drawingui::DlgExportCAD& dlg) {
        dlg.ExportDrawing(-1, 0);
        return 0;
    });
    screen.OpenCadExport(); // the screen's CAD export, as the session opens it
    drawingui::DlgExportCAD::setRunner(nullptr);
    QStringList labels;
    int outlines = 0;
    for (const cad::CadEntity& e : parts->VD5().allEntities()) {
        if (e.text.startsWith(QStringLiteral("足場面積")))
            labels << e.text;
        // Each row's outline starts at the ground and reaches out toward +x, the side the
        // slope falls to.
        if (e.layer == basDrawAshiba::kAshibaLayer && e.points.size() >= 3) {
            ++outlines;
            EXPECT_NEAR(e.points[1].x - e.points[0].x, 1.5, 1e-9);
            EXPECT_DOUBLE_EQ(e.points[1].y, e.points[0].y);
        }
    }
    EXPECT_EQ(outlines, 4);
    EXPECT_EQ(labels, QStringList{QStringLiteral("足場面積 ") + vb::Format(priced, QStringLiteral("0.000"))
                                  + QStringLiteral(" (m2)")});
    EXPECT_DOUBLE_EQ(d.Results.KekkaList[static_cast<size_t>(chosen)].scaffoldArea(), priced);
    screen.Unload();
}

// ---- the picture of the drawn case ---------------------------------------------------------

// The section with a chosen case drawn, as the reports, the comparison workbook and the movie
// take it: the drawing (slip circle included) fills the frame at one scale and sits in its
// middle, on a slope falling either way. The slip circle's arcs count by what they draw, not by
// their whole circle, whose upper part lies far above the section.
TEST(ScreenSearch, ThePictureOfADrawnCaseFillsItsFrameCentred)
{
    ASSERT_TRUE(layouttest::bridge());
    for (const double mirror : {1.0, -1.0}) {
        SCOPED_TRACE(mirror > 0 ? "falling to -x" : "falling to +x");
        testsupport::RealisticScreen rig(mirror);
        Design& d = rig.d;
        d.AutoRangeA = {3.0, 3.0, 1};
        d.AutoRangeRows = {4, 4, 1};
        d.AutoRangeAlpha = {30, 35, 5};
        ASSERT_TRUE(rig.show(true));
        shellui::SectionScreen& screen = *rig.screen;
        autodesignui::AutoDesignParts* parts = rig.parts;
        autodesign::AutoDesignFlow& flow = rig.flow();
        msg::ScriptedMessages messages;
        flow.FlowButton(2);
        ASSERT_TRUE(messages.calls().empty()) << messages.calls().front().text.toStdString();
        ASSERT_GT(d.Results.KekkaCount, 0);
        flow.Index_Set(0);

        for (const QSize size : {QSize(600, 600), QSize(900, 500)}) {
            SCOPED_TRACE(size.width());
            const QImage img = drawview::renderFittedImage(*parts->surface(), size);
            ASSERT_EQ(img.size(), size);
            int left = size.width(), right = -1, top = size.height(), bottom = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 200) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            ASSERT_GE(right, 0);
            // One side spans the frame less small margins; both ways the empty bands on either
            // side are alike (texts stand a little past their anchor points).
            const double wFill = double(right - left + 1) / size.width();
            const double hFill = double(bottom - top + 1) / size.height();
            EXPECT_GE(std::max(wFill, hFill), 0.9) << wFill << " " << hFill;
            EXPECT_NEAR(left, size.width() - 1 - right, 0.04 * size.width());
            EXPECT_NEAR(top, size.height() - 1 - bottom, 0.04 * size.height());
        }
        screen.Unload();
    }
}

// ---- how often the search paints the screen ------------------------------------------------------

namespace {

// The screen's side of the search, counting the passes of the message loop and the results
// reported.
class CountingLink final : public autodesign::SearchLink {
public:
    void SetProgressBarVisible(int16_t) override {}
    void SetPatternCount(int32_t) override {}
    void SetResultCount(int32_t) override { ++resultCounts; }
    autodesign::KekkaPane& Pane() override { return pane; }
    void PaneChanged() override {}
    void DoEvents() override { ++passes; }
    int16_t& StopRequest() override { return stop; }
    int16_t DrawAshibaFlag() const override { return 0; }

    autodesign::KekkaPane pane;
    int16_t stop = 0;
    int resultCounts = 0;
    int passes = 0;
};

// A section view that records the revision of its surface at every paint.
class CountingView final : public autodesign::CaseView {
public:
    CountingView(Design& d) : view(d, surface) { view.FitDrawRange(d.DrawRange); }
    sectionview::SectionView* sectionView() override { return &view; }
    void RefreshView() override { painted.push_back(surface.revision()); }
    bool SaveMovieFrame(QByteArray&, QString&) override { return false; }
    int16_t SlopeFlag() const override { return 0; }
    int16_t DrawAshibaFlag() const override { return 0; }

    draw::DrawSurface surface;
    sectionview::SectionView view;
    std::vector<uint64_t> painted;
};

} // namespace

// Every case of a 500-pattern search is drawn and reported, but the screen is painted (and
// its input taken) at most once per frame of the display: the first case at once, then no
// more often than the interval allows, and the last case when the search ends.
TEST(ScreenSearch, TheSearchPaintsTheScreenAtMostOncePerFrameAndShowsTheLastCase)
{
    ASSERT_TRUE(layouttest::bridge());
    msg::ScriptedMessages messages;
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeRows = {4, 12, 2};
    d.AutoRangeAlpha = {16, 35, 1};
    CountingLink link;
    CountingView view(d);
    drawing::CadExportState cadState;
    cad::CadDocument cad;
    autodesign::ScreenObserver observer(link, view, cadState, cad, 0);
    observer.design = &d;

    const auto start = std::chrono::steady_clock::now();
    const layout::SearchOutcome out = layout::Calc_AllCases(d, observer);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(out.CasesRun, 500);
    EXPECT_EQ(link.resultCounts, 500);
    ASSERT_FALSE(view.painted.empty());
    const auto frames = elapsed / autodesign::ScreenObserver::kShowInterval;
    EXPECT_LE(static_cast<long long>(view.painted.size()), frames + 1);
    EXPECT_EQ(view.painted.size(), static_cast<size_t>(link.passes));

    // The end of the search shows what the last case drew, once.
    observer.showLast();
    EXPECT_EQ(view.painted.back(), view.surface.revision());
    const size_t paints = view.painted.size();
    observer.showLast();
    EXPECT_EQ(view.painted.size(), paints);
}

// ---- what the screen shows of the search ---------------------------------------------------------

namespace {

// At every paint of the pane's boxes during the search: what the boxes show, and what the pane
// of the search holds at that moment, as "shown | held" texts.
class PanePaintWatch final : public QObject {
public:
    PanePaintWatch(autodesignui::KekkaPaneWidget& w, const autodesign::KekkaPane& pane) : w_(w), pane_(pane) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        const auto shown = [](const NumberBox* b) { return static_cast<const QLineEdit*>(b)->text(); };
        if (o == w_.imNCounter[1])
            pairs.push_back({shown(w_.imNCounter[1]), vb::Format(pane_.Counter[1], QStringLiteral("####0"))});
        else if (o == w_.imNumber5)
            pairs.push_back({shown(w_.imNumber5), vb::Format(pane_.HorizontalSpacing, QStringLiteral("####0.00"))});
        else if (o == w_.imNumber7)
            pairs.push_back({shown(w_.imNumber7), vb::Format(pane_.Rows, QStringLiteral("####0"))});
        else if (o == w_.imNumber8)
            pairs.push_back({shown(w_.imNumber8), vb::Format(pane_.Inclination, QStringLiteral("####0.0"))});
        else if (o == w_.imNumber9)
            pairs.push_back({shown(w_.imNumber9), vb::Format(pane_.BondLength, QStringLiteral("####0.0"))});
        else if (o == w_.Label16 && w_.Label16->isVisible())
            pairs.push_back({w_.Label16->text(), pane_.TendonText});
        else if (o == w_.SpdKekkaList)
            pairs.push_back({QString::number(w_.SpdKekkaList->maxRows()), QString::number(pane_.Rows)});
        else if (o == bar && bar->isVisible())
            pairs.push_back({QString::number(bar->value()) + QLatin1Char('/') + QString::number(bar->maximum()),
                             QString::number(pane_.Counter[1]) + QStringLiteral("/500")});
        return false;
    }

    std::vector<std::pair<QString, QString>> pairs;
    QProgressBar* bar = nullptr;

private:
    autodesignui::KekkaPaneWidget& w_;
    const autodesign::KekkaPane& pane_;
};

} // namespace

// The pane and the bar are written only when the screen is painted, but every paint during the
// search shows the result the search has just completed: the counter, the pattern, the bond
// length, the tendon, a sheet row per row and the bar's results so far as the search holds
// them at that moment.
TEST(ScreenSearch, EveryPaintDuringTheSearchShowsThePaneAsTheSearchHoldsIt)
{
    ASSERT_TRUE(layouttest::bridge());
    testsupport::RealisticScreen rig;
    rig.d.AutoRangeRows = {4, 12, 2};
    rig.d.AutoRangeAlpha = {16, 35, 1};
    ASSERT_TRUE(rig.show());
    QCoreApplication::processEvents();
    autodesignui::KekkaPaneWidget& w = rig.parts->pane();
    PanePaintWatch watch(w, rig.flow().pane);
    watch.bar = rig.window()->ProgressBar1;
    for (QObject* o : std::initializer_list<QObject*>{w.imNCounter[1], w.imNumber5, w.imNumber7, w.imNumber8,
                                                      w.imNumber9, w.Label16, w.SpdKekkaList, watch.bar})
        o->installEventFilter(&watch);
    msg::ScriptedMessages messages;

    rig.flow().FlowButton(2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(messages.calls().empty()) << messages.calls().front().text.toStdString();
    ASSERT_EQ(rig.d.Results.KekkaCount, 500);
    ASSERT_FALSE(watch.pairs.empty());
    for (const auto& [shown, held] : watch.pairs)
        EXPECT_EQ(shown, held);
    // The last paint shows the end of the search: all its results counted.
    bool counterShown = false;
    for (auto it = watch.pairs.rbegin(); it != watch.pairs.rend() && !counterShown; ++it)
        if (it->first == QStringLiteral("500"))
            counterShown = true;
    EXPECT_TRUE(counterShown);
}

// After the search the screen shows its last result: the picture of the screen is the one it
// has when the pane is written anew from the search's pane, every box and sheet of the pane holds
// the last result, and the bar is hidden.
TEST(ScreenSearch, AfterTheSearchTheScreenShowsTheLastResultAsWritingThePaneAnewShowsIt)
{
    ASSERT_TRUE(layouttest::bridge());
    testsupport::RealisticScreen rig;
    rig.d.AutoRangeRows = {4, 12, 2};
    rig.d.AutoRangeAlpha = {16, 35, 1};
    ASSERT_TRUE(rig.show());
    sectionui::coordinate_INPUT* screen = rig.window();
    msg::ScriptedMessages messages;
    rig.flow().FlowButton(2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(messages.calls().empty()) << messages.calls().front().text.toStdString();
    ASSERT_EQ(rig.d.Results.KekkaCount, 500);
    const QImage shown = screen->grab().toImage();
    saveSnapshot(screen, QStringLiteral("coordinate_INPUT_after_search"));

    const autodesign::KekkaPane& pane = rig.flow().pane;
    const KekkaRecord& last = rig.d.Results.KekkaList[499];
    EXPECT_FLOAT_EQ(static_cast<float>(pane.HorizontalSpacing), last.horizontalSpacing());
    EXPECT_EQ(pane.Rows, last.rows());
    EXPECT_EQ(pane.Counter[1], 500);
    autodesignui::KekkaPaneWidget& w = rig.parts->pane();
    const auto text = [](const NumberBox* b) { return static_cast<const QLineEdit*>(b)->text(); };
    EXPECT_EQ(text(w.imNCounter[1]), QStringLiteral("500"));
    EXPECT_EQ(text(w.imNumber5), vb::Format(pane.HorizontalSpacing, QStringLiteral("####0.00")));
    EXPECT_EQ(text(w.imNumber7), vb::Format(pane.Rows, QStringLiteral("####0")));
    EXPECT_EQ(text(w.imNumber8), vb::Format(pane.Inclination, QStringLiteral("####0.0")));
    EXPECT_EQ(text(w.imNumber9), vb::Format(pane.BondLength, QStringLiteral("####0.0")));
    EXPECT_EQ(w.Label16->text(), pane.TendonText);
    EXPECT_FALSE(screen->ProgressBar1->isVisible());
    EXPECT_EQ(screen->ProgressBar1->value(), 0);
    EXPECT_EQ(screen->ProgressBar1->maximum(), 500);

    w.showPane(pane);
    screen->repaint();
    QCoreApplication::processEvents();
    const QImage anew = screen->grab().toImage();
    ASSERT_EQ(anew.size(), shown.size());
    EXPECT_TRUE(anew == shown);
}

// ---- the section under the cases ----------------------------------------------------------------

namespace {

// A section view set up as the screen sets up its own: the section's arc lines from the bridge
// library and the ranges with their slope direction.
class FullSectionView final : public autodesign::CaseView {
public:
    explicit FullSectionView(Design& d) : view(d, surface)
    {
        sectionview::SetUpSectionView(d, view, buffers, slopeFlag);
    }
    sectionview::SectionView* sectionView() override { return &view; }
    void RefreshView() override {}
    bool SaveMovieFrame(QByteArray&, QString&) override { return false; }
    int16_t SlopeFlag() const override { return slopeFlag; }
    int16_t DrawAshibaFlag() const override { return 0; }

    draw::DrawSurface surface;
    links::TrelBuffers buffers;
    sectionview::SectionView view;
    DisplayValue<int16_t> slopeFlag = 0;
};

// Where two pictures of the section first differ: primitive by primitive their places and
// texts, then the pictures as painted (the settings a kind of primitive does not use may
// differ); empty when they are the same.
std::string firstDifference(const draw::DrawSurface& a, const draw::DrawSurface& b)
{
    if (a.items().size() != b.items().size())
        return "items " + std::to_string(a.items().size()) + " against " + std::to_string(b.items().size());
    for (size_t i = 0; i < a.items().size(); ++i) {
        const draw::DrawItem& x = a.items()[i];
        const draw::DrawItem& y = b.items()[i];
        const bool same = x.kind == y.kind && x.p1 == y.p1 && x.p2 == y.p2 && x.r == y.r && x.a0 == y.a0
                          && x.a1 == y.a1 && x.arc == y.arc
                          && (x.kind == draw::PrimKind::Text ? a.textOf(x) == b.textOf(y)
                                                              : a.pointsOf(x) == b.pointsOf(y));
        if (!same)
            return "item " + std::to_string(i);
    }
    for (const QSize size : {QSize(900, 900), QSize(1400, 700)})
        if (drawview::renderImage(a, size) != drawview::renderImage(b, size))
            return "the picture of " + std::to_string(size.width()) + " x " + std::to_string(size.height());
    return {};
}

// The screen's observer on one view; every so many cases the same case is also drawn on a copy
// of the view as the case found it by an observer of its own, which draws the section anew.
class ComparingObserver final : public layout::SearchObserver {
public:
    ComparingObserver(Design& d, CountingLink& link) : screenView_(d), freshView_(d), link_(link)
    {
        screenView_.view.ALL_Redraw(0); // measures the slope's direction
        screen_ = std::make_unique<autodesign::ScreenObserver>(link_, screenView_, cadState_, cad_,
                                                               screenView_.slopeFlag);
        screen_->design = &d;
    }
    void caseDrawn(const Design& d, const layout::SearchData& data, const layout::ResultRows& rows) override
    {
        // Halfway the view is redrawn by something else (as a resized window redraws it).
        if (cases == 250)
            screenView_.view.ALL_Redraw(0);
        const bool compare = cases++ % 37 == 0;
        // The view as the case finds it, settings included, drawn on by an observer that has
        // not drawn the section yet.
        if (compare)
            freshView_.surface = screenView_.surface;
        screen_->caseDrawn(d, data, rows);
        if (!compare)
            return;
        autodesign::ScreenObserver fresh(link_, freshView_, cadState_, cad_, screenView_.slopeFlag);
        fresh.design = &d;
        fresh.caseDrawn(d, data, rows);
        ++compared;
        const std::string diff = firstDifference(screenView_.surface, freshView_.surface);
        if (!diff.empty())
            differences.push_back("case " + std::to_string(cases) + ": " + diff);
    }
    void yield() override { screen_->yield(); }

    int cases = 0;
    int compared = 0;
    std::vector<std::string> differences;

private:
    FullSectionView screenView_;
    FullSectionView freshView_;
    CountingLink& link_;
    drawing::CadExportState cadState_;
    cad::CadDocument cad_;
    std::unique_ptr<autodesign::ScreenObserver> screen_;
};

} // namespace

// The section is drawn once per search and every later case is drawn over it after what the
// case before drew is taken away: every case's picture is, primitive by primitive, the one
// the section drawn anew under the case gives, also after something else redrew the view.
TEST(ScreenSearch, EveryCaseOfTheSearchIsDrawnOverTheSectionAsOverTheSectionDrawnAnew)
{
    ASSERT_TRUE(layouttest::bridge());
    msg::ScriptedMessages messages;
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeRows = {4, 12, 2};
    d.AutoRangeAlpha = {16, 35, 1};
    CountingLink link;
    ComparingObserver observer(d, link);
    const layout::SearchOutcome out = layout::Calc_AllCases(d, observer);
    ASSERT_EQ(out.CasesRun, 500);
    EXPECT_GE(observer.compared, 10);
    EXPECT_TRUE(observer.differences.empty()) << observer.differences.front();
}
