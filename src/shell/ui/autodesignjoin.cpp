#include "shell/ui/autodesignjoin.h"

#include "conditions/patterncount.h"
#include "drawing/anchorrows.h"
#include "drawing/cadlayers.h"
#include "drawing/casedraw.h"
#include "drawing/casefit.h"
#include "drawing/caseform.h"
#include "drawing/headbody.h"
#include "drawing/structures.h"
#include "layout/norimenlayout.h"
#include "layout/rowsort.h"
#include "layout/search.h"
#include "layout/searchgeometry.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/widgets/drawview.h"
#include "platform/vbnum.h"
#include "section/ashibatargets.h"
#include "section/autodesign.h"
#include "section/sectionview.h"
#include "section/ui/autodesignparts.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionviewwidget.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <memory>

namespace shellui {

namespace {

QString gridText(const QVariant& v, const QString& pattern)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return vb::Format(v.toDouble(), pattern);
}

// The pane's two sheets and its bond-length and vertical-spacing boxes as the case drawing
// writes them.
class PaneFormSink final : public drawing::CaseFormSink {
public:
    explicit PaneFormSink(section::KekkaPane& pane) : pane_(pane) {}

    void ShowCaseGrids(const drawing::CaseGridValues& values) override
    {
        pane_.SpdKekkaList.clear();
        pane_.SpdKekkaListLfColor.clear();
        for (const drawing::CaseGridRow& r : values.rows) {
            pane_.SpdKekkaList.push_back({vb::Format(r.lf, QStringLiteral("0.00")), vb::Format(r.L, QStringLiteral("0.00")),
                                          vb::Format(r.theta, QStringLiteral("0.0"))});
            pane_.SpdKekkaListLfColor.push_back(r.lfColor);
        }
        for (size_t line = 0; line < 2; ++line) {
            pane_.vaSpread2[line][0] = gridText(values.totals[line][0], QStringLiteral("0.00"));
            pane_.vaSpread2[line][1] = gridText(values.totals[line][1], QStringLiteral("0.00"));
            pane_.vaSpread2[line][2] = gridText(values.totals[line][2], QStringLiteral("0.0"));
        }
    }
    void ShowBondLength(double La, int32_t textColor) override
    {
        pane_.imNumber9 = La;
        pane_.imNumber9Color = textColor == drawing::kGridRed ? section::kPaneRed : section::kPaneBlack;
    }
    void ShowVerticalPitch(double pitch) override { pane_.imNumber6 = pitch; }
    void ShowRowCountColor(int32_t textColor) override
    {
        pane_.imNumber7Color = textColor == drawing::kGridRed ? section::kPaneRed : section::kPaneBlack;
    }

private:
    section::KekkaPane& pane_;
};

// What the screen keeps for the search and the drawing: the CAD state of the drawings and
// the last drawn case (the hand-overs of the results read it).
struct JoinState {
    drawing::CadExportState cadState;
    drawing::DrawnCase drawn;
};

// The search as the screen follows it: the pane shows every result, the view the rows of
// the case, the bar the results so far; "中断" is read between cases.
class ScreenObserver final : public layout::SearchObserver {
public:
    ScreenObserver(section::SearchLink& link, SectionViewWidget* view, JoinState& st, cad::CadControl& cad,
                   int16_t slopeFlag)
        : link_(link), view_(view), st_(st), cad_(cad), slopeFlag_(slopeFlag)
    {
    }

    void caseDrawn(const Design& d, const layout::SearchData& data, const layout::ResultRows& rows) override
    {
        if (rows.ResultIndex < 0 || static_cast<size_t>(rows.ResultIndex) >= d.Results.KekkaList.size())
            return;
        const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(rows.ResultIndex)];
        section::KekkaPane& p = link_.Pane();
        p.imNumber5 = r.horizontalSpacing();
        p.imNumber6 = r.verticalSpacing();
        p.imNumber7 = r.rows();
        // Red when the ranges did not take every row of the case.
        p.imNumber7Color = data.Work.RowsBoxColor == 0 ? section::kPaneBlack : section::kPaneRed;
        p.imNumber8 = r.inclination();
        p.imNumber9 = r.bondLength();
        p.imNumber9Color = rows.BondLengthRed ? section::kPaneRed : section::kPaneBlack;
        p.imNumber11 = r.td();
        p.Label15 = r.anchorKind();
        p.Label16 = r.tendonName();
        const int16_t status = r.status();
        p.LabelColor = status == 0 || status == KekkaStatus::AngleOut ? section::kPaneBlack : section::kPaneRed;
        fillSheets(d, data);
        link_.PaneChanged();
        if (view_) {
            drawRows(d, data, r, rows);
            if (d.DougaSettei.Flag == -1)
                takeFrame(d.DougaSettei.Path);
        }
    }
    void yield() override
    {
        link_.SetResultCount(results_ = static_cast<int32_t>(resultsSoFar()));
        if (view_)
            view_->update();
        link_.DoEvents();
    }
    bool stopRequested() override { return link_.StopRequest() == -1; }

    const Design* design = nullptr;
    // Why the movie stopped taking frames (empty while it runs or when it is off).
    QString movieError;

private:
    // The movie of the search: one PNG frame of the view per completed result, numbered from
    // 1 in the chosen folder, 600 × 600 pixels. The first frame that cannot be written ends
    // the movie (the search goes on).
    void takeFrame(const QString& folder)
    {
        if (!movieError.isEmpty() || folder.isEmpty())
            return;
        if (frames_ == 0 && !QDir().mkpath(folder)) {
            movieError = folder;
            return;
        }
        ++frames_;
        const QString file = QDir(folder).filePath(QStringLiteral("frame_%1.png").arg(frames_, 5, 10, QLatin1Char('0')));
        QString reason;
        if (!drawview::savePng(view_->surface(), QSize(600, 600), file, &reason))
            movieError = reason.isEmpty() ? file : reason;
    }

    // The sheets of the result just completed: the case's rows (CurRows of them, highest head
    // first as the completion sorted them), its spacing, theta and the name of its mode.
    void fillSheets(const Design& d, const layout::SearchData& data)
    {
        const layout::CaseWork& w = data.Work;
        QString modeText;
        layout::GetSlopeAngle(d, w, data.Lines.SlopeDownRight, d.ThetaMode, modeText);
        // The theta the engine was given for the case (kept to two decimals as a Single).
        const double theta = vb::CDbl(vb::CStr(d.AncInput.slipGradient()));
        PaneFormSink sheets(link_.Pane());
        drawing::Fill_KekkaSheet(sheets, w.CurRows, w.RowFreeLengths, w.RowTotalLengths, w.RowSlipAngles, w.CurA, theta,
                                 modeText, w.MinFreeFlags, w.CurAncLimits.freeLengthMax());
    }

    size_t resultsSoFar() const
    {
        return design ? static_cast<size_t>(std::max<int16_t>(design->Results.KekkaCount, 0)) : 0;
    }

    // The section once per case; then of every row the free length, the bond body and the
    // reaction body under its head; the bodies along the ranges when the case's bodies were
    // fitted; and the scaffolding when the screen's switch asks for it.
    void drawRows(const Design& d, const layout::SearchData& data, const KekkaRecord& r, const layout::ResultRows& rows)
    {
        const std::array<double, 3> key{r.horizontalSpacing(), static_cast<double>(r.rows()), r.inclination()};
        if (key != lastCase_) {
            lastCase_ = key;
            view_->view().ALL_Redraw(0);
            layout::DrawRowLabels(view_->surface(), view_->view().DrawView, data.Work, slopeFlag_);
        }
        drawing::CaseCanvas c{d, view_->surface(), view_->view().DrawView, cad_, st_.cadState, slopeFlag_};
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
            drawing::Draw_AnchorHead(c, kind, groups[0], row.Head, row.Tip, row.FaceAngle, headOffset,
                                     row.SectionHeight, row.SectionWidth);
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
            basDrawAshiba::SurfaceAshibaPainter painter(view_->surface(), view_->view().DrawView);
            basDrawAshiba::NullAshibaCad noCad;
            basDrawAshiba::DrawAshiba(d, ctx, painter, noCad, heads, static_cast<int16_t>(count),
                                      view_->view().DrawView.Scale, -1);
        }
    }

    section::SearchLink& link_;
    SectionViewWidget* view_;
    JoinState& st_;
    cad::CadControl& cad_;
    int16_t slopeFlag_;
    int32_t results_ = 0;
    int frames_ = 0;
    std::array<double, 3> lastCase_{-1, -1, -1};
};

} // namespace

void JoinSearchAndDrawing(sectionui::coordinate_INPUT& screen, sectionui::AutoDesignParts& parts, Design& d)
{
    auto st = std::make_shared<JoinState>();
    section::AutoDesignFlow& flow = parts.flow();
    sectionui::coordinate_INPUT* scr = &screen;
    sectionui::AutoDesignParts* p = &parts;

    flow.Hooks.runSearch = [st, scr, p, &d](section::SearchLink& link) {
        link.StopRequest() = 0;
        const int64_t n =
            cond::GetCaseCount(d.AutoRangeA, d.AutoRangeRows, d.AutoRangeAlpha, d.AncInput.tendonCount());
        link.SetPatternCount(static_cast<int32_t>(std::clamp<int64_t>(n, 0, cond::kMaxPatterns)));
        link.SetProgressBarVisible(-1);
        ScreenObserver observer(link, p->view(), *st, p->VD5(), scr->Slope_flag);
        observer.design = &d;
        const layout::SearchOutcome out = layout::Calc_AllCases(d, observer);
        link.SetResultCount(d.Results.KekkaCount);
        link.SetProgressBarVisible(0);
        // The last result found is the one selected.
        p->flow().SelectedKekka = static_cast<int16_t>(d.Results.KekkaCount - 1);
        if (!observer.movieError.isEmpty())
            msg::MsgBox(QStringLiteral("動画を保存できませんでした。\n") + observer.movieError,
                        msg::vbOKOnly + msg::vbExclamation);
        if (!out.Error.isEmpty()) {
            msg::MsgBox(out.Error, msg::vbOKOnly + msg::vbInformation);
            // A search that could not run opens no result list.
            link.StopRequest() = -1;
        }
    };

    flow.Hooks.drawCase = [st, scr, p, &d](section::KekkaPane& pane, int16_t index, float a, int16_t rows,
                                           float alpha, bool fillSheets) {
        SectionViewWidget* view = p->view();
        if (!view)
            return;
        PaneFormSink form(pane);
        drawing::CaseDrawHooks hooks;
        hooks.drawSection = [view](draw::DrawSurface&) { view->view().ALL_Redraw(0); };
        hooks.layoutCase = [view, scr](Design& design, layout::CaseWork& work) {
            auto lib = links::TrelInLibrary::sharedQuietly();
            if (!lib)
                return;
            layout::SectionLines lines;
            layout::PrepareSectionLines(design, *lib, lines);
            layout::Layout_Norimen(design, work, lines);
            layout::DrawRowLabels(view->surface(), view->view().DrawView, work, scr->Slope_flag);
        };
        hooks.form = &form;
        hooks.drawScaffold = p->DrawAshibaFlag() != 0;
        drawing::CaseDrawArgs args;
        args.index = index;
        args.interval = a;
        args.rows = rows;
        args.inclination = alpha;
        args.noGrids = !fillSheets;
        drawing::CaseCanvas c{d, view->surface(), view->view().DrawView, p->VD5(), st->cadState, scr->Slope_flag};
        drawing::Draw_Kekka(d, c, args, hooks, st->drawn);
        view->update();
    };
}

} // namespace shellui
