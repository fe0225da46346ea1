/*
 * Prepares a section view for drawing: fits it to the design's range and installs two hooks that
 * the view calls while it draws. One draws a section line, through the external library where
 * possible and otherwise as straight segments; the other draws the slope ranges and hands back the
 * measured direction. The buffers and the flag are kept by address, so both must live as long as
 * the hooks can be called.
 */
#include "section/viewsetup.h"

#include "links/trelinlibrary.h"
#include "links/trelinslipdraw.h"
#include "model/design.h"
#include "ranges/rangedraw.h"
#include "section/sectionview.h"

#include <algorithm>
#include <utility>

namespace sectionview {

namespace {

// Copies a section line with its shape codes into a line's transfer buffers.
template <class Xs, class Ys, class Styles>
int16_t copyLine(const Design& d, int line, const int16_t* codes, Xs& xs, Ys& ys, Styles& styles)
{
    // The count is held between zero and the buffers' capacity; points beyond it are dropped.
    // `codes` must hold at least as many entries as are copied.
    const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, links::kTrelLinePoints);
    for (int i = 0; i < n; ++i) {
        xs[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).X;
        ys[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).Y;
        styles[static_cast<size_t>(i)] = codes[i];
    }
    return static_cast<int16_t>(n);
}

void drawStraight(const Design& d, draw::DrawSurface& s, const DrawViewRecord& view, int line, double scale)
{
    const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
    // Starts at the second point, joining each to the one before: 4 points give 3 segments, and
    // none or one draws nothing.
    for (int i = 1; i < n; ++i) {
        const ZahyouPoint& a = d.ZahyouXY.at(line, i - 1);
        const ZahyouPoint& b = d.ZahyouXY.at(line, i);
        basDrawAshiba::DrawLine(s, view, a.X, a.Y, b.X, b.Y, scale);
    }
}

} // namespace

void DrawArcLine(const Design& d, draw::DrawSurface& s, const DrawViewRecord& view, int line, double scale,
                 links::TrelBuffers& buf)
{
    auto lib = links::TrelInLibrary::sharedQuietly();
    if (!lib || (line != 1 && line != 2)) {
        drawStraight(d, s, view, line, scale);
        return;
    }
    // The library calls take their scale from the view record, so the requested one is set in a
    // copy and the caller's view stays unchanged.
    DrawViewRecord t = view;
    t.Scale = scale;
    if (line == 1) {
        // The count returned is the clamped one, so it matches what the buffers really hold.
        buf.TrelSuberiCount = copyLine(d, 1, d.SuberiKeijyou.data(), buf.TrelSuberiX, buf.TrelSuberiY, buf.TrelSuberiStyle);
        links::DrawSuberiLine(*lib, s, t, buf);
    } else {
        buf.TrelTeityakuCount =
            copyLine(d, 2, d.TeityakuKeijyou.data(), buf.TrelTeityakuX, buf.TrelTeityakuY, buf.TrelTeityakuStyle);
        links::DrawTeityakuLine(*lib, s, t, buf);
    }
}

void SetUpSectionView(Design& d, SectionView& view, links::TrelBuffers& lineBuffers,
                      DisplayValue<int16_t>& slopeFlag)
{
    view.FitDrawRange(d.DrawRange);
    view.Hooks.lineBuffers = &lineBuffers;
    view.Hooks.drawArcLine = [](const Design& dd, const DrawViewRecord& v, links::TrelBuffers* buf,
                                draw::DrawSurface& s, int line, double scale) {
        // The buffers come in as a pointer that may be null; the line is then still drawn, but
        // straight.
        if (buf)
            DrawArcLine(dd, s, v, line, scale, *buf);
        else
            drawStraight(dd, s, v, line, scale);
    };
    // Every whole redraw measures the ranges, and with them the direction of the slip surface
    // that the scaffolding, the row labels and the case drawings read.
    view.Hooks.drawRanges = decltype(view.Hooks.drawRanges)::bind(
        [](DisplayValue<int16_t>* measured, const Design& dd, const DrawViewRecord& v, draw::DrawSurface& s) {
            // The measurement writes to a plain integer, which is then assigned to the display
            // value once. Starting at 0 gives a defined result if nothing is written.
            int16_t flag = 0;
            ranges::Draw_NorimenRanges(s, dd, v, flag);
            *measured = flag;
        },
        &slopeFlag);
}

// Reduces the setting to two values: -1 stays -1, and anything else, 1 included, becomes 0.
int16_t ScaffoldSwitchOnOpening(const Design& d) { return d.CostSettings.scaffoldOn() == -1 ? int16_t(-1) : int16_t(0); }

} // namespace sectionview
