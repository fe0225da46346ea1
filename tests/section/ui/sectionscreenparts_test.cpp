// The section screen with its parts: the section view in the drawing area draws what the
// sheets hold, the slope-range button opens the range dialog beside it, and the strata are
// recognised through the real bridge library and filled on the view.
//
// With TELVOR_SNAPSHOT_DIR set, the screen with its strata is saved there as a PNG.
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/drawview.h"
#include "platform/widgets/spreadgrid.h"
#include "ranges/ui/norimenselect.h"
#include "section/strata_bridge.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionscreenparts.h"
#include "section/ui/sectionviewwidget.h"
#include "sectionlines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>

using sectionui::coordinate_INPUT;

namespace {

int countKind(const draw::DrawSurface& s, draw::PrimKind kind)
{
    int n = 0;
    for (const draw::DrawItem& item : s.items())
        n += item.kind == kind ? 1 : 0;
    return n;
}

struct PartsScreen {
    Design d;
    std::array<int16_t, 2> flags{0, 0};
    section::LayerColorTable colors{0xFFFFFF, 0xC8C8C8, 0x96FAFA, 0xA0F0DC, 0xE6E6AA, 0xC0FFC0,
                                    0xF0D2AA, 0xD2AAC8, 0xD2C8FA, 0xD2FFFF, 0x8CBED2};
    section::BridgeStrataPolygons strata{d};
    std::unique_ptr<coordinate_INPUT> w;

    PartsScreen()
    {
        ResetDesignData(d);
        // A slope falling to the right with one stratum line across it.
        sectionlines::setLine(d, 0, {{0, 20}, {10, 20}, {30, 5}, {40, 5}});
        sectionlines::setLine(d, 3, {{0, 12}, {40, 0}});
        section::SectionShell shell;
        shell.SaiyouFlag = &flags;
        shell.placement = [] { return section::SectionPlacement{0, 8895, 12630}; };
        shell.LayerColorDefaults = &colors;
        w = std::make_unique<coordinate_INPUT>(d, shell, &strata);
        sectionui::AttachSectionParts(*w, d, &strata);
        w->Form_Load();
        w->show();
    }
    SectionViewWidget* view() const { return w->drawArea()->findChild<SectionViewWidget*>(); }
};

} // namespace

TEST(SectionScreenParts, TheViewDrawsTheSectionAndTheRangeDialogOpensBesideIt)
{
    PartsScreen s;
    SectionViewWidget* view = s.view();
    ASSERT_NE(view, nullptr);
    s.w->hooks.ALL_Redraw();
    EXPECT_GT(countKind(view->surface(), draw::PrimKind::Line), 3); // grid, axes and the ground line

    s.w->hooks.OpenRangeDialog();
    auto* dialog = s.w->findChild<ranges::ui::Norimen_Select*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal()); // stays open beside the drawing
    dialog->close();
}

TEST(SectionScreenParts, StrataAreRecognisedThroughTheBridgeLibraryAndFilledOnTheView)
{
    QString error;
    auto lib = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
    ASSERT_TRUE(lib) << error.toStdString();
    links::TrelInLibrary::setShared(lib);
    {
        PartsScreen s;
        EXPECT_EQ(s.w->RecogniseStrata(0), -1);
        EXPECT_EQ(s.d.TisouCount, 2); // above and below the stratum line
        EXPECT_EQ(countKind(s.view()->surface(), draw::PrimKind::Polygon), 2);
        EXPECT_NE(s.strata.PolyDrawPoints(0), s.strata.PolyDrawPoints(1));
        EXPECT_TRUE(s.strata.PolyDrawPoints(2).isEmpty()); // beyond the last build
        // With TELVOR_SNAPSHOT_DIR set, the screen is saved there to be looked at.
        const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR");
        if (!dir.isEmpty())
            s.w->grab().save(dir + QStringLiteral("/coordinate_INPUT_strata.png"));
    }
    links::TrelInLibrary::setShared(nullptr);
}

// A point entered by a click with マウス入力 shows in the sheet of its line at once, the next
// free row active; a row typed below the sheet's empty next row, waiting there, follows it into
// the line, as when the point is typed.
TEST(SectionScreenParts, APointClickedShowsInTheSheetAndTakesAWaitingRowAlong)
{
    msg::ScriptedMessages script;
    PartsScreen s;
    SpreadGrid* g = s.w->vaSpread3[0];
    g->setText(1, 6, QStringLiteral("60"));
    g->setText(2, 6, QStringLiteral("5"));
    s.w->sheetChanged(0, 2, 6);
    ASSERT_EQ(s.d.ZahyouCount[0], 4);
    ASSERT_EQ(s.w->UntakenRows().size(), 1u);

    s.w->Check2->setChecked(true);
    SectionViewWidget* view = s.view();
    ASSERT_NE(view, nullptr);
    s.w->hooks.ALL_Redraw();
    QApplication::processEvents();
    QWidget* vp = view->drawView()->viewport();
    const QPointF at = vp->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, vp->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    ASSERT_EQ(s.d.ZahyouCount[0], 6) << "the clicked point and the waiting row";
    EXPECT_EQ(g->text(1, 5), vb::Format(s.d.ZahyouXY.at(0, 4).X, QStringLiteral("0.000")));
    EXPECT_EQ(s.d.ZahyouXY.at(0, 5), (ZahyouPoint{60, 5}));
    EXPECT_EQ(g->text(1, 6), QStringLiteral("60.000"));
    EXPECT_TRUE(s.w->UntakenRows().empty());
    EXPECT_EQ(g->activeRow(), 7);
}
