#include "autodesign/screensearch.h"

#include "conditions/patterncount.h"
#include "drawing/anchorrows.h"
#include "drawing/cadlayers.h"
#include "drawing/casefit.h"
#include "drawing/headbody.h"
#include "drawing/structures.h"
#include "layout/norimenlayout.h"
#include "layout/rowsort.h"
#include "layout/searchgeometry.h"
#include "layout/unseenstop.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/vbnum.h"
#include "section/ashibatargets.h"
#include "section/sectionview.h"
#include "section/viewsetup.h"
#include "strata/unseenground.h"


#include <algorithm>
#include <cmath>
#include <memory>

namespace autodesign {

namespace {

QString gridText(const QVariant& v, const QString& pattern)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return vb::Format(v.toDouble(), pattern);
}

int32_t paneColor(int32_t gridColor) { return gridColor == drawing::kGridRed ? kPaneRed : kPaneBlack; }

// The failure of a movie that could not be saved, with the reason.
QString movieNotSavedText(const QString& reason) { return QStringLiteral("動画を保存できませんでした。\n") + reason; }

} // namespace

// ---- the pane as the case drawing writes it -------------------------------------------------------

void PaneFormSink::ShowCaseGrids(const drawing::CaseGridValues& values)
{
    pane_.RowSheet.clear();
    pane_.RowSheetLfColor.clear();
    for (const drawing::CaseGridRow& r : values.rows) {
        pane_.RowSheet.push_back({vb::Format(r.lf, QStringLiteral("0.00")), vb::Format(r.L, QStringLiteral("0.00")),
                                      vb::Format(r.theta, QStringLiteral("0.0"))});
        pane_.RowSheetLfColor.push_back(r.lfColor);
    }
    for (size_t line = 0; line < 2; ++line) {
        pane_.TotalSheet[line][0] = gridText(values.totals[line][0], QStringLiteral("0.00"));
        pane_.TotalSheet[line][1] = gridText(values.totals[line][1], QStringLiteral("0.00"));
        pane_.TotalSheet[line][2] = gridText(values.totals[line][2], QStringLiteral("0.0"));
    }
}

void PaneFormSink::ShowBondLength(double La, int32_t textColor)
{
    pane_.BondLength = La;
    pane_.BondLengthColor = paneColor(textColor);
}

void PaneFormSink::ShowRowCountColor(int32_t textColor) { pane_.RowsColor = paneColor(textColor); }

// ---- the search as the screen follows it ----------------------------------------------------------

void ScreenObserver::caseDrawn(const Design& d, const layout::SearchData& data, const layout::ResultRows& rows)
{
    if (rows.ResultIndex < 0 || static_cast<size_t>(rows.ResultIndex) >= d.Results.KekkaList.size())
        return;
    const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(rows.ResultIndex)];
    KekkaPane& p = link_.Pane();
    p.HorizontalSpacing = r.horizontalSpacing();
    p.VerticalSpacing = r.verticalSpacing();
    p.Rows = r.rows();
    // Red when the ranges did not take every row of the case.
    p.RowsColor = data.Work.RowsBoxColor == 0 ? kPaneBlack : kPaneRed;
    p.Inclination = r.inclination();
    p.BondLength = r.bondLength();
    p.BondLengthColor = rows.BondLengthRed ? kPaneRed : kPaneBlack;
    p.Td = r.td();
    p.AnchorKind = r.anchorKind();
    p.TendonText = r.tendonName();
    const int16_t status = r.status();
    p.TendonTextColor = status == 0 || status == KekkaStatus::AngleOut ? kPaneBlack : kPaneRed;
    keepSheets(d, data);
    link_.PaneChanged();
    if (sectionview::SectionView* v = view_.sectionView()) {
        drawRows(*v, d, data, r, rows);
        if (movie)
            takeFrame();
    }
}

void ScreenObserver::yield()
{
    link_.SetResultCount(static_cast<int32_t>(resultsSoFar()));
    const auto now = std::chrono::steady_clock::now();
    if (lastShown_ && now - *lastShown_ < kShowInterval) {
        unshown_ = true;
        return;
    }
    lastShown_ = now;
    unshown_ = false;
    fillSheets();
    if (view_.sectionView())
        view_.RefreshView();
    link_.DoEvents();
}

void ScreenObserver::showLast()
{
    fillSheets();
    if (!unshown_)
        return;
    unshown_ = false;
    if (view_.sectionView())
        view_.RefreshView();
}

void ScreenObserver::takeFrame()
{
    if (!movieError.isEmpty())
        return;
    QByteArray jpeg;
    QString reason;
    if (view_.SaveMovieFrame(jpeg, reason) && movie->AddFrame(jpeg, &reason)) {
        if (movieRun)
            movieRun->setProgress(movie->FrameCount(), movieRun->progressTotal());
        return;
    }
    movieError = reason.isEmpty() ? QStringLiteral("コマの画像を作れませんでした。") : reason;
    // Nothing of the movie can be saved any more: its run has failed.
    if (movieRun && movie->Broken())
        static_cast<void>(movieRun->fail(movieNotSavedText(movieError)));
}

// The figures of the sheets of the result just completed: the case's rows (CurRows of them,
// highest head first as the completion sorted them), its spacing, theta and the name of its
// mode.
void ScreenObserver::keepSheets(const Design& d, const layout::SearchData& data)
{
    const layout::CaseWork& w = data.Work;
    SheetFigures& f = sheets_.emplace();
    layout::GetSlopeAngle(d, w, data.Lines.SlopeDownRight, d.ThetaMode, f.modeText);
    f.rows = w.CurRows;
    f.freeLengths = w.RowFreeLengths;
    f.totalLengths = w.RowTotalLengths;
    f.slipAngles = w.RowSlipAngles;
    f.raisedFlags = w.MinFreeFlags;
    f.a = w.CurA;
    f.slipGradient = data.AncInput.slipGradient();
    f.maxFreeLength = w.CurAncLimits.freeLengthMax();
}

// The sheets of the pane written from the figures last kept (they are written only before the
// screen shows them).
void ScreenObserver::fillSheets()
{
    if (!sheets_)
        return;
    const SheetFigures& f = *sheets_;
    // The theta the engine was given for the case (kept to two decimals as a Single).
    const double theta = vb::CDbl(vb::CStr(f.slipGradient));
    PaneFormSink sheets(link_.Pane());
    drawing::Fill_KekkaSheet(sheets, f.rows, f.freeLengths, f.totalLengths, f.slipAngles, f.a, theta, f.modeText,
                             f.raisedFlags, f.maxFreeLength);
    sheets_.reset();
    link_.PaneChanged();
}

size_t ScreenObserver::resultsSoFar() const
{
    return design ? static_cast<size_t>(std::max<int16_t>(design->Results.KekkaCount, 0)) : 0;
}

// The section once per case; then of every row the free length, the bond body and the
// reaction body under its head; the bodies along the ranges when the case's bodies were
// fitted; and the scaffolding when the screen's switch asks for it. The section does not
// change while the search runs: it is drawn once, and each later case takes away what the case
// before drew over it (drawn anew when something else redrew the view meanwhile).
void ScreenObserver::drawRows(sectionview::SectionView& v, const Design& d, const layout::SearchData& data,
                              const KekkaRecord& r, const layout::ResultRows& rows)
{
    const std::array<double, 3> key{r.horizontalSpacing(), static_cast<double>(r.rows()), r.inclination()};
    if (key != lastCase_) {
        lastCase_ = key;
        if (!section_ || !v.surface().rewindTo(*section_)) {
            v.ALL_Redraw(0);
            section_ = v.surface().mark();
        }
        layout::DrawRowLabels(v.surface(), v.DrawView, data.Work, slopeFlag_);
    }
    drawing::CaseCanvas c{d, v.surface(), v.DrawView, cad_, cadState_, slopeFlag_};
    const int16_t kind = drawing::CurrentHanKind(d);
    std::array<drawing::HanGroupSizes, drawing::kRangeSlots> groups{};
    for (size_t g = 0; g < groups.size(); ++g)
        groups[g] = drawing::SizesOf(data.Fit.HanGroups[g]);
    const double headOffset = drawing::GetHeadOffset(d);
    const int count = std::min<int>(rows.RowCount, layout::kRowSlots);
    std::vector<PointXY> heads;
    heads.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const layout::AnchorRowLine& row = rows.Rows[static_cast<size_t>(i)];
        const double angle = std::atan2(row.Tip.Y - row.Head.Y, row.Tip.X - row.Head.X);
        drawing::DrawAnchorRow(c, row.Head, angle, row.HeadExtra, row.FreeLength, row.BondLength, r.inclination());
        drawing::Draw_AnchorHead(c, kind, groups[0], row.Head, row.Tip, row.FaceAngle, headOffset, row.SectionHeight,
                                 row.SectionWidth);
        heads.push_back(row.Head);
    }
    if (rows.PlacementFlag == -1) {
        // The outlines are lengthened in place: the drawing gets its own copy of the case's.
        auto outlines = data.Work.KouzoubutsuList;
        drawing::StructureInputs in{&outlines, &groups, data.Fit.HanGroups[0].ProductName()};
        drawing::Draw_Kouzoubutsu(c, in);
    }
    if (link_.DrawAshibaFlag() != 0 && count > 0) {
        // Highest head first, rows at equal height exchanged, as the completion sorts them.
        layout::SortRowsByHeight(heads);
        basDrawAshiba::AshibaContext ctx;
        ctx.Slope_flag = slopeFlag_ != 0 ? 1 : 0;
        ctx.SlopeDownRight = data.Lines.SlopeDownRight;
        basDrawAshiba::SurfaceAshibaPainter painter(v.surface(), v.DrawView);
        basDrawAshiba::NullAshibaCad noCad;
        basDrawAshiba::DrawAshiba(d, ctx, painter, noCad, heads, static_cast<int16_t>(count), v.DrawView.Scale, -1);
    }
}

// ---- the search and the case drawing of the screen -----------------------------------------------

namespace {

// Begins the run of the movie and opens its file; false when the file cannot be made (the run
// has then ended Failed with the message that refuses the search).
bool beginMovie(outputs::Feedback& run, avi::MjpegWriter& movie, const QString& path)
{
    run.begin();
    QString reason;
    if (movie.Open(path, &reason))
        return true;
    QString text = QStringLiteral("動画ファイルを作成できないため、自動計算を行いません。\n");
    if (!path.isEmpty())
        text += path + QLatin1Char('\n');
    static_cast<void>(run.fail(text + reason));
    static_cast<void>(run.end(outputs::Outcome::Failed));
    return false;
}

// Ends the run of the movie at the end of the search (also after its "中断" or its failure):
// the frames so far become the file (Done), or nothing is written and the run fails with the
// message why (no frame; a frame that the disk did not take, already failed by the observer;
// the file could not be completed or saved).
outputs::Outcome endMovie(outputs::Feedback& run, avi::MjpegWriter& movie, const QString& frameError)
{
    QString reason;
    if (movie.Finish(&reason))
        return run.end(outputs::Outcome::Done);
    if (run.failure().isEmpty()) {
        if (!reason.isEmpty())
            static_cast<void>(run.fail(movieNotSavedText(reason)));
        else
            static_cast<void>(run.fail(QStringLiteral("動画に記録する計算結果がなかったため、動画ファイルは作成していません。")
                     + (frameError.isEmpty() ? QString() : QLatin1Char('\n') + frameError)));
    }
    return run.end(outputs::Outcome::Failed);
}

// What the user is told of the movie's run just ended: Done, where the file went (after the
// warning that the frames stopped early, when they did); Failed, the message why, and nothing
// said as saved. The movie has no cancel of its own.
void tellMovie(const outputs::Feedback& run, const QString& path, const QString& frameError)
{
    switch (run.outcome()) {
    case outputs::Outcome::Done:
        if (!frameError.isEmpty())
            msg::MsgBox(QStringLiteral("動画のコマを記録できなくなりました。それまでの%1コマを保存しました。\n")
                                .arg(run.progressDone())
                            + frameError,
                        msg::vbOKOnly + msg::vbExclamation);
        outputs::AnnounceWritten(outputs::MovieFile(), path);
        break;
    case outputs::Outcome::Failed:
        msg::MsgBox(run.failure(), msg::vbOKOnly + msg::vbExclamation);
        break;
    case outputs::Outcome::Cancelled:
        break;
    }
}

} // namespace

void ScreenSearch::Run(SearchLink& link, AutoDesignFlow& flow)
{
    Design& d = d_;
    // The movie runs on its feedback from the opening of its file to its save, as every long
    // output. It has no cancel of its own: the screen's "中断" stops the search, and the movie
    // then on purpose keeps the frames so far and saves them (its run ends Done); a search
    // that fails keeps them too.
    std::unique_ptr<avi::MjpegWriter> movie;
    if (d.DougaSettei.Flag == -1) {
        movie = std::make_unique<avi::MjpegWriter>();
        if (!beginMovie(movie_, *movie, d.DougaSettei.Path)) {
            tellMovie(movie_, d.DougaSettei.Path, QString());
            // The search does not run and no result list follows.
            link.StopRequest() = -1;
            return;
        }
    }
    link.StopRequest() = 0;
    const int64_t n = cond::GetCaseCount(d.AutoRangeA, d.AutoRangeRows, d.AutoRangeAlpha, d.AncInput.tendonCount());
    const int32_t patterns = static_cast<int32_t>(std::clamp<int64_t>(n, 0, cond::kMaxPatterns));
    link.SetPatternCount(patterns);
    link.SetProgressBarVisible(-1);
    ScreenObserver observer(link, view_, cadState_, cad_, view_.SlopeFlag());
    observer.design = &d;
    observer.movie = movie.get();
    if (movie) {
        movie_.setProgress(0, patterns);
        observer.movieRun = &movie_;
    }
    const auto closeMovie = [&] {
        if (!movie)
            return;
        // The run keeps the outcome, which the notice tells from it.
        static_cast<void>(endMovie(movie_, *movie, observer.movieError));
        tellMovie(movie_, d.DougaSettei.Path, observer.movieError);
    };
    layout::SearchOutcome out;
    try {
        out = layout::Calc_AllCases(d, observer);
        observer.showLast();
    } catch (...) {
        // A search that failed shows its last result and keeps the frames it took.
        observer.showLast();
        link.SetProgressBarVisible(0);
        closeMovie();
        throw;
    }
    link.SetResultCount(d.Results.KekkaCount);
    link.SetProgressBarVisible(0);
    // The pattern adopted, when the new results hold it, else the last result found.
    flow.SelectAfterSearch();
    closeMovie();
    if (!out.Error.isEmpty()) {
        msg::MsgBox(out.Error, msg::vbOKOnly + msg::vbInformation);
        // A search that could not run opens no result list.
        link.StopRequest() = -1;
    } else if (!out.UnseenDrilled.empty()) {
        // The patterns whose anchors drill ground of no recognised layer, before the list shows
        // them unpriced.
        msg::MsgBox(layout::UnseenDrilledMessage(d, out.UnseenDrilled), msg::vbOKOnly + msg::vbInformation);
    }
}

drawing::CaseDrawHooks CaseDrawSetUp(sectionview::SectionView& view, int16_t slopeFlag, int16_t drawAshibaFlag)
{
    drawing::CaseDrawHooks hooks;
    hooks.section = &view;
    // The rows are laid out by the one layout step of every case; the screen labels them.
    hooks.labelRows = decltype(hooks.labelRows)::bind(
        [](int16_t flag, draw::DrawSurface& surface, const DrawViewRecord& v, const layout::CaseWork& work) {
            layout::DrawRowLabels(surface, v, work, flag);
        },
        slopeFlag);
    hooks.drawScaffold = drawAshibaFlag != 0;
    return hooks;
}

bool DrawResultOnOwnSurface(Design& d, int index, draw::DrawSurface& surface, drawing::DrawnCase& drawn)
{
    if (index < 0 || static_cast<size_t>(index) >= d.Results.KekkaMasterList.size()
        || d.DrawRange.Xstart == d.DrawRange.Xend || d.DrawRange.Ystart == d.DrawRange.Yend)
        return false;

    sectionview::SectionView view(d, surface);
    auto lineBuffers = std::make_unique<links::TrelBuffers>();
    DisplayValue<int16_t> slopeFlag = 0;
    sectionview::SetUpSectionView(d, view, *lineBuffers, slopeFlag);
    view.ALL_Redraw(0);
    const drawing::CaseDrawHooks hooks = CaseDrawSetUp(view, slopeFlag, sectionview::ScaffoldSwitchOnOpening(d));

    const KekkaRecord& master = d.Results.KekkaMasterList[static_cast<size_t>(index)];
    drawing::CaseDrawArgs args;
    args.index = index;
    args.interval = master.horizontalSpacing();
    args.rows = master.rows();
    args.inclination = master.inclination();
    args.noGrids = true;

    cad::CadDocument hiddenCad; // nothing reaches it outside a CAD export
    drawing::CadExportState cadState;
    drawing::CaseCanvas canvas{d, surface, view.DrawView, hiddenCad, cadState, slopeFlag};
    return drawing::Draw_Kekka(d, canvas, args, hooks, drawn);
}

void ScreenSearch::DrawCase(KekkaPane& pane, int16_t index, float a, int16_t rows, float alpha, bool fillSheets)
{
    sectionview::SectionView* view = view_.sectionView();
    if (!view)
        return;
    PaneFormSink form(pane);
    drawing::CaseDrawHooks hooks = CaseDrawSetUp(*view, view_.SlopeFlag(), view_.DrawAshibaFlag());
    hooks.fillForm = true;
    drawing::CaseDrawArgs args;
    args.index = index;
    args.interval = a;
    args.rows = rows;
    args.inclination = alpha;
    args.noGrids = !fillSheets;
    drawing::CaseCanvas c{d_, view->surface(), view->DrawView, cad_, cadState_, view_.SlopeFlag()};
    if (drawing::Draw_Kekka(d_, c, args, hooks, drawn_))
        drawing::ShowCaseForm(form, drawn_.Form);
    view_.RefreshView();
}

void ScreenSearch::Connect(AutoDesignFlow& flow)
{
    AutoDesignFlow* f = &flow;
    flow.Hooks.runSearch = [this, f](SearchLink& link) { Run(link, *f); };
    flow.Hooks.drawCase = [this](KekkaPane& pane, int16_t index, float a, int16_t rows, float alpha, bool fillSheets) {
        DrawCase(pane, index, a, rows, alpha, fillSheets);
    };
}

} // namespace autodesign
