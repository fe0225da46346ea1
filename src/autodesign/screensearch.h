#pragma once
// The search and the drawing of a case on the section screen: the layout search runs on the
// screen's pane, progress bar, view and "中断" (the observer writes every result into the pane
// with its sheets, draws its rows on the view and adds the frames of the search's movie), and
// a chosen result is drawn on the screen's view with its boxes and sheets (Draw_Kekka). The
// screen's view comes in as CaseView; the hidden CAD control `VD5` and the state the drawings
// keep between calls live here.
#include "autodesign/flow.h"
#include "drawing/casedraw.h"
#include "drawing/caseform.h"
#include "layout/casetypes.h"
#include "layout/search.h"
#include "platform/aviwriter.h"
#include "platform/cadsink.h"
#include "platform/drawsurface.h"
#include "platform/outputs.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

class Design;

namespace sectionview {
class SectionView;
}

namespace autodesign {

// The section view of the screen as the search and the case drawing use it.
class CaseView {
public:
    virtual ~CaseView() = default;
    // The screen's section view with its drawing surface (null: nothing is drawn).
    virtual sectionview::SectionView* sectionView() = 0;
    // Paints the view again.
    virtual void RefreshView() = 0;
    // The view's picture, 600 × 600 pixels, encoded as one JPEG picture into `jpeg` (a frame
    // of the search's movie); false with a reason.
    virtual bool SaveMovieFrame(QByteArray& jpeg, QString& reason) = 0;
    // The screen's Slope_flag.
    virtual int16_t SlopeFlag() const = 0;
    // -1 when the scaffold switch "足場の描画を行う" is on, else 0.
    virtual int16_t DrawAshibaFlag() const = 0;
};

// The set-up of one case drawing on a section view, shared by the screen's drawing and every
// other drawing of a chosen result (the comparison workbook's pictures): the section drawn by
// the view, the rows laid out by the layout step of every case (the screen has no layout of its
// own) and labelled as `slopeFlag` says, the scaffold drawn when `drawAshibaFlag` is not 0. The
// view must outlive the hooks.
drawing::CaseDrawHooks CaseDrawSetUp(sectionview::SectionView& view, int16_t slopeFlag, int16_t drawAshibaFlag);

// Result `index` (from 0) of the master list drawn on `surface` as the section screen draws a
// chosen result on its view: the view set up on the design as the screen sets up its own when it
// opens (sectionview::SetUpSectionView: the display record, the lines with arcs, the slope
// ranges), the direction of the slip surface measured by drawing the section once, the scaffold
// switch as the screen sets it on opening, and the case drawing's set-up of the screen
// (CaseDrawSetUp), without the pane's boxes and sheets. The drawing changes nothing in the
// design (it collects no per-tendon records), and nothing reaches a CAD drawing.
// False, with the surface as it was, when the index names no result or the display record has
// no extent; false when the case could not be drawn.
bool DrawResultOnOwnSurface(Design& d, int index, draw::DrawSurface& surface, drawing::DrawnCase& drawn);

// The pane's two sheets and its bond-length, vertical-spacing and row-count boxes as the case
// drawing writes them.
class PaneFormSink final : public drawing::CaseFormSink {
public:
    explicit PaneFormSink(KekkaPane& pane) : pane_(pane) {}

    void ShowCaseGrids(const drawing::CaseGridValues& values) override;
    void ShowBondLength(double La, int32_t textColor) override;
    void ShowVerticalPitch(double pitch) override { pane_.VerticalSpacing = pitch; }
    void ShowRowCountColor(int32_t textColor) override;

private:
    KekkaPane& pane_;
};

// The figures of the pane's sheets of the last result, until the sheets are written.
// (At namespace scope: clang takes a nested aggregate with member initialisers for not
// default-constructible while its enclosing class is being defined.)
struct ScreenSheetFigures {
    int rows = 0;
    layout::RowArray<double> freeLengths{};
    layout::RowArray<double> totalLengths{};
    layout::RowArray<double> slipAngles{};
    layout::RowArray<int16_t> raisedFlags{};
    double a = 0;
    float slipGradient = 0;
    QString modeText;
    float maxFreeLength = 0;
};

// The search as the screen follows it: the pane shows every result, the view the rows of the
// case, the bar the results so far; "中断" is read between cases. The pane's sheets are written
// from the figures of the last result before each paint and at the end. Every case is drawn into the
// view once; the screen is painted and its input (the "中断" button) taken at most once per
// frame of the display (kShowInterval), the first case at once and the last one when the
// search hands the screen back. With a movie, one frame of the view per completed result; the
// first frame that cannot be taken or written ends the movie's frames (the search goes on). A
// frame that the disk did not take fails the movie's run at once (nothing can be saved); a
// picture that could not be taken, or the 2 GB of the file, only ends the frames, and those so
// far are saved.
class ScreenObserver final : public layout::SearchObserver {
public:
    ScreenObserver(SearchLink& link, CaseView& view, drawing::CadExportState& cadState, cad::CadControl& cad,
                   int16_t slopeFlag)
        : link_(link), view_(view), cadState_(cadState), cad_(cad), slopeFlag_(slopeFlag)
    {
    }

    // The least time between two paints of the screen during the search (60 a second).
    static constexpr std::chrono::microseconds kShowInterval{16667};

    void caseDrawn(const Design& d, const layout::SearchData& data, const layout::ResultRows& rows) override;
    void yield() override;
    // Writes the pane's sheets of the last result, and paints the view with the last case when
    // a case was drawn since the last paint (the end of the search).
    void showLast();
    bool stopRequested() override { return link_.StopRequest() == -1; }

    const Design* design = nullptr;
    // The open movie of the search (null: the movie setting is off).
    avi::MjpegWriter* movie = nullptr;
    // The run of the movie's feedback (null: none is followed): its progress is the frames
    // written, and a frame that the disk did not take fails it with the movie's message.
    outputs::Feedback* movieRun = nullptr;
    // Why the movie stopped taking frames (empty while it runs or when it is off).
    QString movieError;

private:
    void takeFrame();
    void keepSheets(const Design& d, const layout::SearchData& data);
    void fillSheets();
    size_t resultsSoFar() const;
    void drawRows(sectionview::SectionView& v, const Design& d, const layout::SearchData& data, const KekkaRecord& r,
                  const layout::ResultRows& rows);

    SearchLink& link_;
    CaseView& view_;
    drawing::CadExportState& cadState_;
    cad::CadControl& cad_;
    int16_t slopeFlag_;
    // The figures of the pane's sheets of the last result, until the sheets are written.
    using SheetFigures = ScreenSheetFigures;
    std::optional<SheetFigures> sheets_;
    std::array<double, 3> lastCase_{-1, -1, -1};
    // The view's surface just after the section was drawn for the first case.
    std::optional<draw::DrawSurface::Mark> section_;
    // When the screen was last painted (none yet: the first case is shown at once).
    std::optional<std::chrono::steady_clock::time_point> lastShown_;
    bool unshown_ = false;
};

// The search and the case drawing of one screen, with its hidden CAD control.
class ScreenSearch {
public:
    ScreenSearch(Design& d, CaseView& view) : d_(d), view_(view) {}

    // The hidden CAD control `VD5` of the screen.
    cad::CadDocument& VD5() { return cad_; }
    // The CAD state (layer flags, annotation lists) that the case drawing on VD5 reads; the
    // CAD export builds with it.
    drawing::CadExportState& CadState() { return cadState_; }
    // The case last drawn on the screen (its rows are what the brief design report prints).
    const drawing::DrawnCase& Drawn() const { return drawn_; }

    // Calc_AllCases on the screen. With the movie setting on (DougaSettei.Flag -1) the movie
    // is a long output on its own feedback (Movie()), whose run begins with the opening of the
    // file: a path that cannot be written fails the run with its message and the search does
    // not run (it counts as stopped: no result list follows). Then the pattern count and the
    // bar, the search, the count of results, the bar hidden, the last result selected; the
    // movie's run ends, also after a stop or a failure of the search, with the frames so far
    // saved (Done: the notice names the file) or with nothing written (Failed: no frame, a
    // frame the disk did not take, or the file could not be saved; the message says why and
    // an older file stays); then the message of a search that could not run (which then
    // counts as stopped).
    void Run(SearchLink& link, AutoDesignFlow& flow);
    // The feedback of the search's movie: its last run's outcome, failure and frames written
    // (progressDone() of progressTotal() patterns).
    const outputs::Feedback& Movie() const { return movie_; }
    // Draw_Kekka of result `index` on the screen's view, writing the pane's boxes and, with
    // fillSheets, its sheets.
    void DrawCase(KekkaPane& pane, int16_t index, float a, int16_t rows, float alpha, bool fillSheets);
    // Fills the flow's search and case-drawing hooks with Run and DrawCase.
    void Connect(AutoDesignFlow& flow);

private:
    Design& d_;
    CaseView& view_;
    cad::CadDocument cad_;
    // The CAD state of the drawings and the last drawn case (the hand-overs of the results
    // read it).
    drawing::CadExportState cadState_;
    drawing::DrawnCase drawn_;
    // The movie's feedback. It has no wait window and no cancel of its own: the search shows
    // its progress on the screen's bar, and the screen's "中断" stops the search, after which
    // the movie on purpose keeps the frames so far and saves them (the run ends Done).
    outputs::Feedback movie_;
};

} // namespace autodesign
