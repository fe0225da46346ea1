// The layers as the section screen draws them, through the real bridge library: every name
// stands inside its own layer's outline as filled, over no other name and off the slip surface,
// on the sample, the bench and the valley at their recognised edge and with the view from -100,
// and on a section whose layers thin out at the toe; a closed lens typed into the sheet is told
// what it makes, without a box that would take the next key, and the picture draws no line
// nobody typed.
//
// With TELVOR_SNAPSHOT_DIR set, each screen is saved there as a PNG.
#include "keyboard.h"
#include "sectionlines.h"

#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "fakes/fakehancalc.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "platform/widgets/spreadgrid.h"
#include "projectfile/projectfile.h"
#include "section/layerlabels.h"
#include "section/pointstore.h"
#include "section/sectionview.h"
#include "section/strata_bridge.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionscreenparts.h"
#include "section/ui/sectionviewwidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

using sectionui::coordinate_INPUT;
using sectionview::ViewBox;

namespace {

// The bridge library, shared for the test's life.
struct PictureLibrary {
    std::shared_ptr<links::TrelInLibrary> lib;
    PictureLibrary()
    {
        QString error;
        lib = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
        EXPECT_TRUE(lib) << error.toStdString();
        links::TrelInLibrary::setShared(lib);
    }
    ~PictureLibrary() { links::TrelInLibrary::setShared(nullptr); }
};

// The section screen with its view on a design: the sample as shipped, or a section of its own.
struct PictureScreen {
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    std::shared_ptr<Ostrel16::FakeGaisanEngine> cost = std::make_shared<Ostrel16::FakeGaisanEngine>();
    Design d;
    std::array<int16_t, 2> flags{0, 0};
    section::LayerColorTable colors{0xFFFFFF, 0xC8C8C8, 0x96FAFA, 0xA0F0DC, 0xE6E6AA, 0xC0FFC0,
                                    0xF0D2AA, 0xD2AAC8, 0xD2C8FA, 0xD2FFFF, 0x8CBED2};
    section::BridgeStrataPolygons strata{d};
    std::unique_ptr<coordinate_INPUT> w;

    explicit PictureScreen(bool sample)
    {
        d.AncEngine = anc;
        d.HanEngine = han;
        d.CostEngine = cost;
        d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
        ResetNewDesign(d);
        if (sample) {
            EXPECT_TRUE(projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded);
        }
    }
    void open()
    {
        section::SectionShell shell;
        shell.SaiyouFlag = &flags;
        shell.placement = [] { return section::SectionPlacement{0, 8895, 12630}; };
        shell.LayerColorDefaults = &colors;
        w = std::make_unique<coordinate_INPUT>(d, shell, &strata);
        sectionui::AttachSectionParts(*w, d, &strata);
        w->Form_Load();
        w->show();
        w->activateWindow();
        QElapsedTimer wait;
        wait.start();
        while (!w->isActiveWindow() && wait.elapsed() < 2000)
            QApplication::processEvents();
    }
    SectionViewWidget* view() const { return w->drawArea()->findChild<SectionViewWidget*>(); }
    // The view from `bottom` and the layers drawn again there.
    void viewFrom(double bottom)
    {
        d.DrawRange.Ystart = bottom;
        w->hooks.FitView();
        w->RecogniseStrata(0);
    }
    // Every layer without a soil given one, named as the strata table names it.
    void soilEveryLayer(int16_t soil)
    {
        for (int i = 0; i < d.TisouCount; ++i) {
            const auto k = static_cast<size_t>(i);
            if (d.TisouTishitu[k] == 0)
                d.TisouTishitu[k] = soil;
            if (d.TisouName[k].isEmpty())
                d.TisouName[k] = section::DefaultLayerName(i + 1, d.TisouTishitu[k]);
        }
        w->RecogniseStrata(0);
    }
    void snapshot(const QString& name) const
    {
        const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR");
        if (!dir.isEmpty())
            w->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
    }
};

bool picInRing(const std::vector<QPointF>& ring, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[j];
        if ((a.y() > y) != (b.y() > y) && x < (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

// A segment and the inside of a box meet: some of 64 points along it lies strictly inside.
bool picSegmentInBox(QPointF a, QPointF b, const ViewBox& box)
{
    for (int k = 0; k <= 64; ++k) {
        const QPointF p = a + (b - a) * (k / 64.0);
        if (p.x() > box.left && p.x() < box.right && p.y() > box.bottom && p.y() < box.top)
            return true;
    }
    return false;
}

// The box lies inside the ring: its corners and middle inside, no edge of the ring in it.
bool picBoxInRing(const ViewBox& box, const std::vector<QPointF>& ring)
{
    for (const QPointF p : {QPointF(box.left, box.bottom), QPointF(box.right, box.bottom), QPointF(box.left, box.top),
                            QPointF(box.right, box.top), QPointF((box.left + box.right) / 2, (box.bottom + box.top) / 2)})
        if (!picInRing(ring, p.x(), p.y()))
            return false;
    for (size_t i = 0; i < ring.size(); ++i)
        if (picSegmentInBox(ring[i], ring[(i + 1) % ring.size()], box))
            return false;
    return true;
}

struct PicLabel {
    QString text;
    ViewBox box;
};

// The names drawn, the red lines (the slip surface) as segments, of the view's picture.
void picReadPicture(const draw::DrawSurface& s, const Design& d, std::vector<PicLabel>& labels,
                    std::vector<std::pair<QPointF, QPointF>>& red)
{
    for (const draw::DrawItem& it : s.items()) {
        const draw::DrawStyle& st = s.styleOf(it);
        if (it.kind == draw::PrimKind::Text) {
            const QString text = s.textOf(it);
            for (int i = 0; i < d.TisouCount; ++i)
                if (!text.isEmpty() && text == d.TisouName[static_cast<size_t>(i)]) {
                    labels.push_back({text, sectionview::TextExtent(text, st.textSize, st.textAlign, it.p1.x(), it.p1.y())});
                    break;
                }
            continue;
        }
        if (st.penColor != 0x0000FF)
            continue;
        if (it.kind == draw::PrimKind::Line) {
            red.emplace_back(it.p1, it.p2);
        } else if (it.kind == draw::PrimKind::Polyline) {
            const std::vector<QPointF> pts = s.pointsOf(it);
            for (size_t k = 1; k < pts.size(); ++k)
                red.emplace_back(pts[k - 1], pts[k]);
        } else if (it.kind == draw::PrimKind::Circle && it.arc) {
            double span = it.a1 - it.a0;
            if (span <= 0)
                span += 2 * std::numbers::pi;
            const auto on = [&](int k) {
                const double a = it.a0 + span * k / 256;
                return QPointF(it.p1.x() + it.r * std::cos(a), it.p1.y() + it.r * std::sin(a));
            };
            for (int k = 1; k <= 256; ++k)
                red.emplace_back(on(k - 1), on(k));
        }
    }
}

// Every name inside the frame and inside the outline of a layer of that name as filled, over no
// other name and off the red lines; the layers holding `named` (world points) all named.
void picCheckLabels(PictureScreen& s, const std::vector<QPointF>& named)
{
    SectionViewWidget* view = s.view();
    ASSERT_NE(view, nullptr);
    const DrawViewRecord& v = view->view().DrawView;
    const ViewBox& b = view->view().Box;
    const ViewBox frame{basDrawAshiba::WorldToViewX(v, b.left), basDrawAshiba::WorldToViewX(v, b.right),
                        basDrawAshiba::WorldToViewY(v, b.bottom), basDrawAshiba::WorldToViewY(v, b.top)};
    std::vector<std::vector<QPointF>> rings;
    for (int i = 0; i < s.d.TisouCount; ++i)
        rings.push_back(section::LayerOutlinePoints(s.strata.PolyDrawPoints(i)));
    std::vector<PicLabel> labels;
    std::vector<std::pair<QPointF, QPointF>> red;
    picReadPicture(view->surface(), s.d, labels, red);
    EXPECT_FALSE(red.empty()) << "the slip surface is drawn";
    std::vector<bool> labelled(rings.size(), false);
    for (size_t n = 0; n < labels.size(); ++n) {
        const PicLabel& l = labels[n];
        SCOPED_TRACE(l.text.toStdString());
        EXPECT_TRUE(l.box.left >= frame.left && l.box.right <= frame.right && l.box.bottom >= frame.bottom
                    && l.box.top <= frame.top);
        int layer = -1;
        for (size_t i = 0; i < rings.size(); ++i)
            if (!labelled[i] && l.text == s.d.TisouName[i] && picBoxInRing(l.box, rings[i]))
                layer = static_cast<int>(i);
        EXPECT_GE(layer, 0) << "a name not inside its own layer at " << l.box.left << " " << l.box.bottom;
        if (layer >= 0)
            labelled[static_cast<size_t>(layer)] = true;
        for (size_t m = 0; m < n; ++m)
            EXPECT_FALSE(l.box.left < labels[m].box.right && labels[m].box.left < l.box.right
                         && l.box.bottom < labels[m].box.top && labels[m].box.bottom < l.box.top)
                << "over " << labels[m].text.toStdString();
        for (const auto& [p, q] : red)
            EXPECT_FALSE(picSegmentInBox(p, q, l.box)) << "on the slip surface";
    }
    for (const QPointF& w : named) {
        const QPointF p(basDrawAshiba::WorldToViewX(v, w.x()), basDrawAshiba::WorldToViewY(v, w.y()));
        bool found = false;
        for (size_t i = 0; i < rings.size(); ++i)
            if (picInRing(rings[i], p.x(), p.y())) {
                found = true;
                EXPECT_TRUE(labelled[i]) << "the layer holding " << w.x() << ", " << w.y() << " is not named";
            }
        EXPECT_TRUE(found) << "no layer holds " << w.x() << ", " << w.y();
    }
}

} // namespace

// The sample, the bench and the valley recognised at 90, looked at from 90 and from -100; a
// section whose layers thin out at the toe. Each named where it has room, and the roomy layers
// named.
TEST(LayerPicture, EveryNameStandsInsideItsOwnLayerOverNoOther)
{
    PictureLibrary library;
    ASSERT_TRUE(library.lib);
    struct Case {
        const char* what;
        bool sample;
        std::function<void(Design&)> type; // lines typed before the recognition at the view's edge
        double edge;
        std::vector<QPointF> namedAtEdge, namedFar;
    };
    const Case cases[] = {
        {"the sample", true, {}, 90, {{40, 94}, {66, 113}}, {{40, 0}}},
        {"the bench", true,
         [](Design& d) {
             sectionlines::setLine(d, 4, {{0, 99}, {35, 99}, {40, 105}, {55, 105}, {56, 91}, {75, 91}});
             sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{35, 99}, {35, 90}});
         },
         90, {{60, 95}}, {{60, 0}, {20, 0}}},
        {"the valley", true,
         [](Design& d) {
             sectionlines::setLine(d, 4, {{0, 95}, {30, 97}, {40, 85}, {50, 100}, {60, 104}, {75, 108}});
         },
         90, {}, {{20, 0}, {60, 0}}},
        {"layers thinning out at the toe", false,
         [](Design& d) {
             sectionlines::setLine(d, 0, {{0, 20}, {10, 20}, {30, 5}, {60, 5}});
             sectionlines::setLine(d, 1, {{8, 20}, {20, 9}, {32, 5}});
             sectionlines::setLine(d, 3, {{0, 14}, {27, 7.25}});
             sectionlines::setLine(d, 4, {{0, 13.6}, {27.4, 6.95}});
             sectionlines::setLine(d, 5, {{0, 13.3}, {27.8, 6.65}});
             sectionlines::setLine(d, 6, {{0, 13.1}, {28.2, 6.35}});
             sectionlines::setLine(d, 7, {{0, 8}, {60, 0}});
             d.DrawRange.Xstart = 0;
             d.DrawRange.Xend = 60;
             d.DrawRange.Yend = 25;
         },
         -5, {{5, 17}, {40, 1}}, {{40, -50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msg::ScriptedMessages script;
        PictureScreen s(c.sample);
        if (c.type)
            c.type(s.d);
        s.d.DrawRange.Ystart = c.edge;
        s.open();
        if (c.type)
            s.w->RecogniseStrataAnew(0);
        else
            s.w->RecogniseStrata(0);
        s.soilEveryLayer(7);
        ASSERT_GT(s.d.TisouCount, 2);
        {
            SCOPED_TRACE("at the edge");
            picCheckLabels(s, c.namedAtEdge);
            s.snapshot(QStringLiteral("layerpicture_%1_edge").arg(&c - cases));
        }
        s.viewFrom(-100);
        {
            SCOPED_TRACE("from -100");
            picCheckLabels(s, c.namedFar);
            s.snapshot(QStringLiteral("layerpicture_%1_far").arg(&c - cases));
        }
    }
}

// A closed lens typed into the sheet of 地層線②, point by point through the keyboard: every key
// lands in the sheet (no box opens after a cell's edit to take the next one), the note under
// the sheet says what the closed line makes, the lens is a layer of its own, and the outline
// the picture draws has no line with the same layer on both sides (the cut that joins the lens
// to the layer around it, which nobody typed).
TEST(LayerPicture, AClosedLensIsToldTrulyAndDrawnAsTyped)
{
    PictureLibrary library;
    ASSERT_TRUE(library.lib);
    msg::ScriptedMessages script;
    PictureScreen s(false);
    sectionlines::setLine(s.d, 0, {{0, 260}, {50, 260}, {80, 270}, {160, 270}});
    sectionlines::setLine(s.d, 3, {{0, 250}, {100, 250}, {160, 255}});
    s.d.DrawRange.Xstart = 0;
    s.d.DrawRange.Xend = 160;
    s.d.DrawRange.Ystart = 200;
    s.d.DrawRange.Yend = 280;
    s.open();
    s.w->RecogniseStrataAnew(0);
    ASSERT_EQ(s.d.TisouCount, 2);

    s.w->SSTab1->setCurrentIndex(1);
    s.w->CmbTisouNo->setCurrentIndex(1);
    SpreadGrid* g = s.w->vaSpread3[3];
    g->setFocus(Qt::MouseFocusReason);
    g->setActiveCell(1, 1);
    QApplication::processEvents();
    ASSERT_TRUE(keyboard::type(QStringLiteral("120\t240\n135\t240\n135\t245\n120\t245\n120\t240\n")));
    EXPECT_TRUE(script.calls().empty()) << script.calls()[0].text.toStdString();
    const std::vector<ZahyouPoint> lens{{120, 240}, {135, 240}, {135, 245}, {120, 245}, {120, 240}};
    EXPECT_EQ(sectionlines::line(s.d, 4), lens);
    // The next key goes on into the sheet: the next row's X.
    EXPECT_EQ(g->activeRow(), 6);
    ASSERT_TRUE(keyboard::type(QStringLiteral("7")));
    EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == g);
    keyboard::press(Qt::Key_Escape, QString());
    auto* note = s.w->findChild<QLabel*>(QStringLiteral("LblLineNote_3"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), section::LineEntryNote(s.d, 4, 0));
    EXPECT_TRUE(note->text().contains(QStringLiteral("囲まれた部分（地表面より下）が一つの地層になります。")));
    EXPECT_FALSE(note->text().contains(QStringLiteral("後戻り")));

    s.w->RecogniseStrata(0);
    ASSERT_EQ(s.d.TisouCount, 3); // the lens is a layer of its own
    s.soilEveryLayer(9);
    s.snapshot(QStringLiteral("layerpicture_lens"));
    std::vector<std::vector<QPointF>> rings;
    for (int i = 0; i < s.d.TisouCount; ++i)
        rings.push_back(section::LayerOutlinePoints(s.strata.PolyDrawPoints(i)));
    const auto layerAt = [&](QPointF p) {
        for (size_t i = 0; i < rings.size(); ++i)
            if (picInRing(rings[i], p.x(), p.y()))
                return static_cast<int>(i);
        return -1;
    };
    // The layers' fills and outlines come first in the picture, before the names.
    const draw::DrawSurface& surface = s.view()->surface();
    int outlines = 0;
    for (const draw::DrawItem& it : surface.items()) {
        if (it.kind == draw::PrimKind::Polygon) {
            EXPECT_EQ(surface.styleOf(it).penStyle, draw::PenStyle::None); // the fill draws no outline
            continue;
        }
        if (it.kind != draw::PrimKind::Polyline)
            break;
        const std::vector<QPointF> pts = surface.pointsOf(it);
        for (size_t k = 1; k < pts.size(); ++k) {
            const QPointF a = pts[k - 1], b = pts[k];
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (len < 1e-9)
                continue;
            ++outlines;
            const QPointF mid = (a + b) / 2;
            const QPointF normal(-(b.y() - a.y()) / len * 3, (b.x() - a.x()) / len * 3);
            EXPECT_NE(layerAt(mid + normal), layerAt(mid - normal))
                << "a line nobody typed from " << a.x() << ", " << a.y() << " to " << b.x() << ", " << b.y();
        }
    }
    EXPECT_GT(outlines, 8);
}
