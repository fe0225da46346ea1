// The section drawing stays inside its frame: a line that runs below the view's lower edge (or
// beyond another edge) stops at the edge, and no marker or number of a point outside the view
// is drawn in the margin, where the axis numbers stand; so do the slip surface and the
// anchorage ground drawn with their arcs through the bridge library and the slope ranges.
// Checked on the clipping itself, on the display list and on the picture rendered offscreen.
#include "section/sectionview.h"

#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/angles.h"
#include "platform/drawsurface.h"
#include "platform/widgets/drawview.h"
#include "ranges/ui/norimenselect.h"
#include "ranges/rangedraw.h"
#include "section/strata_bridge.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionscreenparts.h"
#include "section/ui/sectionviewwidget.h"
#include "section/viewsetup.h"
#include "sectionlines.h"

#include "../../layout/layout_support.h"

#include <gtest/gtest.h>

#include <QColor>
#include <functional>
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
    int texts = 0;
    for (const draw::DrawItem& it : s.items()) {
        std::vector<QPointF> ends{it.p1};
        if (it.kind == draw::PrimKind::Line)
            ends.push_back(it.p2);
        if (it.kind == draw::PrimKind::Text) {
            // A point's number (the first of each line stands on the left edge) by its whole extent.
            const ViewBox e = TextExtent(s.textOf(it), s.styleOf(it).textSize, s.styleOf(it).textAlign, it.p1.x(), it.p1.y());
            ends = {{e.left, e.bottom}, {e.right, e.top}};
            ++texts;
        }
        lines += it.kind == draw::PrimKind::Line ? 1 : 0;
        for (const QPointF& p : ends) {
            EXPECT_GE(p.x(), -1e-6) << "drawn left of the frame";
            EXPECT_LE(p.x(), right + 1e-6) << "drawn right of the frame";
            EXPECT_GE(p.y(), -1e-6) << "drawn below the lower edge";
            EXPECT_LE(p.y(), top + 1e-6) << "drawn above the frame";
        }
    }
    EXPECT_GT(texts, 0) << "no point numbered";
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
    // The frame's left edge (logical 0) is picture column 25, where the ground and the stratum
    // line begin, numbered "1": columns 0 to 22 are the margin beside it.
    int left = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x <= 22; ++x)
            left += QColor(image.pixel(x, y)) != QColor(Qt::white) ? 1 : 0;
    EXPECT_EQ(left, 0) << "a point's number is drawn into the margin";
}

TEST(SectionClip, AnArcIsCutAtTheEdgesOfTheBox)
{
    const ViewBox box{0, 80, 90, 130};
    constexpr double pi = angles::kPi;
    struct Case {
        const char* what;
        double cx, cy, r, a0, a1;
        std::vector<std::pair<double, double>> pieces;
    };
    const Case cases[] = {
        {"a whole circle inside", 40, 110, 10, 0, 0, {{0, 2 * pi}}},
        {"the lower half through the lower edge", 40, 95, 10, pi, 2 * pi, {{pi, 7 * pi / 6}, {11 * pi / 6, 2 * pi}}},
        {"through 0 (end below start), in below the edge", 40, 95, 10, 5 * pi / 3, pi / 3, {{11 * pi / 6, 7 * pi / 3}}},
        {"wholly below", 40, 60, 5, 0, pi, {}},
        {"beyond the right edge, touching it", 80, 110, 10, -pi / 2, pi / 2, {}},
        // Centre (20, 150), radius² 2725: from (-22.2, 119.3) down to Y 97.8 and up to (62.2, 119.3),
        // in through the left edge where cos θ = -20 / r.
        {"a slip circle's arc in through the left edge", 20, 150, std::sqrt(2725.0), 1.2 * pi, 1.8 * pi,
         {{2 * pi - std::acos(-20 / std::sqrt(2725.0)), 1.8 * pi}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pieces = ClipArcToBox(box, c.cx, c.cy, c.r, c.a0, c.a1);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_NEAR(pieces[k].first, c.pieces[k].first, 1e-9);
            EXPECT_NEAR(pieces[k].second, c.pieces[k].second, 1e-9);
        }
    }
}

TEST(SectionClip, EveryKindOfPrimitiveIsClippedToTheBox)
{
    const ViewBox box{0, 100, 0, 100};
    struct Case {
        const char* what;
        std::function<void(draw::DrawSurface&)> draw;
        std::vector<QString> expected; // each primitive drawn: kind and points
    };
    const auto describe = [](const draw::DrawSurface& s) {
        std::vector<QString> out;
        for (const draw::DrawItem& it : s.items()) {
            QString t;
            switch (it.kind) {
            case draw::PrimKind::Line:
                t = QStringLiteral("Line %1 %2 %3 %4").arg(it.p1.x()).arg(it.p1.y()).arg(it.p2.x()).arg(it.p2.y());
                break;
            case draw::PrimKind::Circle:
                t = it.arc ? QStringLiteral("Arc %1 %2").arg(it.a0, 0, 'f', 4).arg(it.a1, 0, 'f', 4)
                           : QStringLiteral("Circle %1 %2").arg(it.p1.x()).arg(it.p1.y());
                break;
            case draw::PrimKind::Polygon:
            case draw::PrimKind::Polyline:
                t = it.kind == draw::PrimKind::Polygon ? QStringLiteral("Polygon") : QStringLiteral("Polyline");
                for (const QPointF& p : s.pointsOf(it))
                    t += QStringLiteral(" %1,%2").arg(p.x()).arg(p.y());
                break;
            case draw::PrimKind::Text:
                t = QStringLiteral("Text ") + s.textOf(it);
                break;
            }
            out.push_back(t);
        }
        return out;
    };
    const Case cases[] = {
        {"a line out through the bottom", [](draw::DrawSurface& s) { s.DrawLine(50, 50, 50, -50); },
         {QStringLiteral("Line 50 50 50 0")}},
        {"a line wholly outside", [](draw::DrawSurface& s) { s.DrawLine(-10, -10, -20, -50); }, {}},
        {"a polyline out and back in", [](draw::DrawSurface& s) { s.DrawPolyline({{10, 50}, {30, -50}, {50, 50}, {70, 60}}); },
         {QStringLiteral("Polyline 10,50 20,0"), QStringLiteral("Polyline 40,0 50,50 70,60")}},
        {"a polygon across the bottom",
         [](draw::DrawSurface& s) { s.DrawPolygon({{10, 50}, {90, 50}, {90, -50}, {10, -50}}); },
         {QStringLiteral("Polygon 10,50 90,50 90,0 10,0")}},
        {"a marker inside and one below", [](draw::DrawSurface& s) {
             s.DrawCircle(10, 10, 3);
             s.DrawCircle(10, -10, 3);
         },
         {QStringLiteral("Circle 10 10")}},
        {"an arc out through the bottom", [](draw::DrawSurface& s) { s.DrawArc(50, 0, 10, 0, angles::kPi * 1.5); },
         {QStringLiteral("Arc 0.0000 3.1416")}},
        {"a text inside and one below", [](draw::DrawSurface& s) {
             s.setCurrentX(10);
             s.setCurrentY(10);
             s.DrawText(QStringLiteral("in"));
             s.setCurrentX(10);
             s.setCurrentY(-10);
             s.DrawText(QStringLiteral("out"));
         },
         {QStringLiteral("Text in")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw::DrawSurface from, to;
        from.setPenColor(255);
        from.setPenWidth(7);
        c.draw(from);
        DrawClippedOnto(from, box, to);
        EXPECT_EQ(describe(to), c.expected);
        for (const draw::DrawItem& it : to.items()) {
            EXPECT_EQ(to.styleOf(it).penColor, 255);
            EXPECT_EQ(to.styleOf(it).penWidth, 7);
        }
        EXPECT_EQ(to.penColor(), 255); // left with the settings drawn with
    }
}

namespace {

// The program's library loaded from the build folder for the length of a test.
struct ClipLibrary {
    ClipLibrary()
    {
        QString error;
        auto lib = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
        EXPECT_TRUE(lib) << error.toStdString();
        links::TrelInLibrary::setShared(lib);
    }
    ~ClipLibrary() { links::TrelInLibrary::setShared(nullptr); }
};

// Every point a primitive draws (a line's ends, an arc's points every degree, a marker's centre,
// a polyline's or polygon's points, the corners of a text's extent), in logical units.
std::vector<QPointF> drawnPoints(const draw::DrawSurface& s, const draw::DrawItem& it)
{
    switch (it.kind) {
    case draw::PrimKind::Line:
        return {it.p1, it.p2};
    case draw::PrimKind::Circle: {
        if (!it.arc)
            return {it.p1};
        double span = it.a1 - it.a0;
        if (span <= 0)
            span += 2 * angles::kPi;
        std::vector<QPointF> out;
        for (int k = 0; k <= 360; ++k) {
            const double a = it.a0 + span * k / 360;
            out.emplace_back(it.p1.x() + it.r * std::cos(a), it.p1.y() + it.r * std::sin(a));
        }
        return out;
    }
    case draw::PrimKind::Polygon:
    case draw::PrimKind::Polyline:
        return s.pointsOf(it);
    case draw::PrimKind::Text: {
        const ViewBox e = TextExtent(s.textOf(it), s.styleOf(it).textSize, s.styleOf(it).textAlign, it.p1.x(), it.p1.y());
        return {{e.left, e.bottom}, {e.right, e.top}};
    }
    }
    return {};
}

} // namespace

// The realistic section as the screen sets up its view, with its slip circle (every point an arc
// point), anchorage ground and slope ranges, viewed where they run out of the frame: the slip
// surface and the anchorage ground (drawn with their arcs through the library), the ranges and
// their end markers stop at the frame, and the part inside is still drawn.
TEST(SectionClip, TheLinesDrawnWithArcsAndTheSlopeRangesStayInsideTheFrame)
{
    ClipLibrary library;
    struct Case {
        const char* what;
        double xs, xe, ys, ye;
    };
    const Case cases[] = {
        {"Y from 105: the slip circle, the anchorage ground and the lower range's foot below", 0, 80, 105, 130},
        {"X 20 to 60: both ranges' outer ends and every line's ends beside the frame", 20, 60, 80, 130},
        {"Y 112 to 125: ranges through the top and the bottom", 0, 80, 112, 125},
    };
    // The direction of the slip surface the ranges measure, with the whole section in view.
    int16_t wholeFlag = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Design d;
        layouttest::buildRealistic(d);
        for (size_t k = 0; k < 10; ++k)
            d.NorimenRangesWork[k] = d.NorimenRanges[k];
        d.DrawRange.Xstart = c.xs;
        d.DrawRange.Xend = c.xe;
        d.DrawRange.Ystart = c.ys;
        d.DrawRange.Yend = c.ye;
        d.DrawRange.GridFlag = 0;
        d.DrawRange.AxisFlag = 0;
        draw::DrawSurface s;
        SectionView view(d, s);
        links::TrelBuffers buffers;
        DisplayValue<int16_t> slopeFlag = 0;
        if (wholeFlag == -1) {
            Design whole = d;
            draw::DrawSurface ws;
            SectionView wv(whole, ws);
            links::TrelBuffers wb;
            DisplayValue<int16_t> flag = -1;
            whole.DrawRange.Xstart = 0;
            whole.DrawRange.Xend = 80;
            whole.DrawRange.Ystart = 70;
            whole.DrawRange.Yend = 130;
            SetUpSectionView(whole, wv, wb, flag);
            wv.ALL_Redraw(1);
            wholeFlag = flag;
        }
        SetUpSectionView(d, view, buffers, slopeFlag);
        view.ALL_Redraw(1);
        const double right = (view.Box.right - view.Box.left) * view.DrawView.Scale;
        const double top = (view.Box.top - view.Box.bottom) * view.DrawView.Scale;
        int arcs = 0, outside = 0, rangeColoured = 0;
        for (const draw::DrawItem& it : s.items()) {
            arcs += it.kind == draw::PrimKind::Circle && it.arc ? 1 : 0;
            rangeColoured += s.styleOf(it).penColor == ranges::kRangeColor ? 1 : 0;
            for (const QPointF& p : drawnPoints(s, it))
                outside += p.x() < -1e-6 || p.x() > right + 1e-6 || p.y() < -1e-6 || p.y() > top + 1e-6 ? 1 : 0;
        }
        EXPECT_EQ(outside, 0) << "points drawn outside the frame";
        EXPECT_GT(arcs, 0) << "the slip surface is drawn with its arcs";
        EXPECT_GT(rangeColoured, 0) << "the ranges are drawn";
        EXPECT_EQ(slopeFlag, wholeFlag) << "the ranges still measure the slip surface's direction";
    }
}

// The section screen itself over the realistic section viewed from Y 112: the strata
// recognition fills the layers, which reach far below the view, and names them; the range
// dialog opened beside the screen draws every range and the selected one over the section.
// Nothing of it is drawn outside the frame, and the layers and ranges are drawn inside it.
TEST(SectionClip, TheScreensStrataAndTheRangeDialogsRangesStayInsideTheFrame)
{
    ClipLibrary library;
    Design d;
    std::array<int16_t, 2> flags{0, 0};
    section::LayerColorTable colors{0xFFFFFF, 0xC8C8C8, 0x96FAFA, 0xA0F0DC, 0xE6E6AA, 0xC0FFC0,
                                    0xF0D2AA, 0xD2AAC8, 0xD2C8FA, 0xD2FFFF, 0x8CBED2};
    section::BridgeStrataPolygons strata{d};
    layouttest::buildRealistic(d);
    d.DrawRange.Ystart = 112; // range 1, (32, 110) to (52, 120), runs in through the lower edge
    d.DrawRange.GridFlag = 0; // the axis numbers stand in the margin: no axes, only the section
    d.DrawRange.AxisFlag = 0;
    section::SectionShell shell;
    shell.SaiyouFlag = &flags;
    shell.placement = [] { return section::SectionPlacement{0, 8895, 12630}; };
    shell.LayerColorDefaults = &colors;
    auto w = std::make_unique<sectionui::coordinate_INPUT>(d, shell, &strata);
    sectionui::AttachSectionParts(*w, d, &strata);
    w->Form_Load();
    w->show();
    SectionViewWidget* widget = w->drawArea()->findChild<SectionViewWidget*>();
    ASSERT_NE(widget, nullptr);
    const SectionView& view = widget->view();
    const draw::DrawSurface& s = widget->surface();
    const double right = (view.Box.right - view.Box.left) * view.DrawView.Scale;
    const double top = (view.Box.top - view.Box.bottom) * view.DrawView.Scale;
    const auto outside = [&] {
        int n = 0;
        for (const draw::DrawItem& it : s.items())
            for (const QPointF& p : drawnPoints(s, it))
                n += p.x() < -1e-6 || p.x() > right + 1e-6 || p.y() < -1e-6 || p.y() > top + 1e-6 ? 1 : 0;
        return n;
    };
    const auto count = [&](const std::function<bool(const draw::DrawItem&)>& which) {
        return std::count_if(s.items().begin(), s.items().end(), which);
    };

    ASSERT_EQ(w->RecogniseStrata(0), -1);
    EXPECT_EQ(outside(), 0) << "the strata drawn outside the frame";
    // The first layer and the corner of the second above Y 112; the third lies wholly below.
    EXPECT_EQ(count([](const draw::DrawItem& it) { return it.kind == draw::PrimKind::Polygon; }), 2);

    w->hooks.OpenRangeDialog();
    auto* dialog = w->findChild<ranges::ui::Norimen_Select*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(outside(), 0) << "the range dialog's ranges drawn outside the frame";
    EXPECT_GT(count([&s](const draw::DrawItem& it) { return s.styleOf(it).penColor == ranges::kSelectedRangeColor; }), 0)
        << "the selected range is drawn";
    dialog->close();
}
