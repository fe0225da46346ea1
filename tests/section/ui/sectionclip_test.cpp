// The section drawing stays inside its frame: a line that runs below the view's lower edge (or
// beyond another edge) stops at the edge, and no marker or number of a point outside the view
// is drawn in the margin, where the axis numbers stand. Checked on the clipping itself, on the
// display list and on the picture rendered offscreen.
#include "section/sectionview.h"

#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/widgets/drawview.h"
#include "sectionlines.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

using namespace sectionview;
using sectionlines::setLine;

namespace {

// The view 0–100 × 90–130 of the sample, axes and grid off: only the section is drawn.
Design sectionBelowTheView()
{
    Design d;
    resetViewSettings(d.DrawRange);
    d.DrawRange.Xstart = 0;
    d.DrawRange.Xend = 80;
    d.DrawRange.Ystart = 90;
    d.DrawRange.Yend = 130;
    d.DrawRange.GridFlag = 0;
    d.DrawRange.AxisFlag = 0;
    setLine(d, 0, {{0, 100}, {10, 100}, {30, 110}, {52, 120}, {70, 120}});
    // A stratum line that dips to Y 60, far below the lower edge, and a point under the view.
    setLine(d, 3, {{0, 95}, {20, 60}, {40, 60}, {75, 108}});
    return d;
}

} // namespace

TEST(SectionClip, ASegmentIsCutAtTheEdgesOfTheBox)
{
    const ViewBox box{0, 80, 90, 130};
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        bool inside;
        double cx1, cy1, cx2, cy2;
    };
    const Case cases[] = {
        {"inside", 10, 100, 20, 120, true, 10, 100, 20, 120},
        {"down through the lower edge", 0, 95, 20, 60, true, 0, 95, 20.0 / 7.0, 90},
        {"up through the lower edge", 40, 60, 75, 108, true, 40 + 35.0 * 30.0 / 48.0, 90, 75, 108},
        {"wholly below", 20, 60, 40, 60, false, 0, 0, 0, 0},
        {"across both sides", -10, 100, 90, 100, true, 0, 100, 80, 100},
        {"along the lower edge", 10, 90, 30, 90, true, 10, 90, 30, 90},
        {"beyond the right edge", 85, 100, 95, 120, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(ClipToBox(box, x1, y1, x2, y2), c.inside);
        if (!c.inside)
            continue;
        EXPECT_NEAR(x1, c.cx1, 1e-9);
        EXPECT_NEAR(y1, c.cy1, 1e-9);
        EXPECT_NEAR(x2, c.cx2, 1e-9);
        EXPECT_NEAR(y2, c.cy2, 1e-9);
    }
}

TEST(SectionClip, NoPrimitiveOfTheSectionLiesOutsideTheFrame)
{
    Design d = sectionBelowTheView();
    draw::DrawSurface s;
    SectionView view(d, s);
    view.FitDrawRange(d.DrawRange);
    view.ALL_Redraw(0);
    // The frame in logical units: 0–5000 across (80 m), 0–2500 up (40 m).
    const double right = (view.Box.right - view.Box.left) * view.DrawView.Scale;
    const double top = (view.Box.top - view.Box.bottom) * view.DrawView.Scale;
    int lines = 0;
    for (const draw::DrawItem& it : s.items()) {
        const std::vector<QPointF> ends = it.kind == draw::PrimKind::Line ? std::vector<QPointF>{it.p1, it.p2}
                                                                          : std::vector<QPointF>{it.p1};
        lines += it.kind == draw::PrimKind::Line ? 1 : 0;
        for (const QPointF& p : ends) {
            EXPECT_GE(p.x(), -1e-6);
            EXPECT_LE(p.x(), right + 1e-6);
            EXPECT_GE(p.y(), -1e-6) << "drawn below the lower edge";
            EXPECT_LE(p.y(), top + 1e-6);
        }
    }
    // Ground 4 pieces; the stratum line its first and last pieces, cut at the edge.
    EXPECT_EQ(lines, 6);
}

TEST(SectionClip, TheMarginBelowTheFrameStaysBackground)
{
    Design d = sectionBelowTheView();
    draw::DrawSurface s;
    SectionView view(d, s);
    view.FitDrawRange(d.DrawRange);
    view.ALL_Redraw(0);
    const QImage image = drawview::renderImage(s, QSize(550, 550)).convertToFormat(QImage::Format_RGB32);
    // The coordinate window 5500 units from -250: the frame's lower edge (logical 0) is picture
    // row 525; rows 528 to 549 are the margin under it, rows 510 to 524 the frame above it,
    // where the stratum line runs down to the edge.
    const auto drawnIn = [&image](int fromRow, int toRow) {
        int drawn = 0;
        for (int y = fromRow; y <= toRow; ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += QColor(image.pixel(x, y)) != QColor(Qt::white) ? 1 : 0;
        return drawn;
    };
    EXPECT_EQ(drawnIn(528, 549), 0) << "the section is drawn into the margin";
    EXPECT_GT(drawnIn(510, 524), 0) << "the line does not reach the edge";
}
