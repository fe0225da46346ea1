// The program's drawing of a proposal: after a search on the realistic cut slope of the
// section screen, a result is drawn from the design on a surface of its own as the screen draws
// it, with the shortest and longest anchor of its rows, without collecting per-tendon records,
// without touching the screen's own drawing and without needing the screen; and the comparison
// workbook of real drawings and costs.
#include "../../layout/layout_support.h"
#include "../xlsx_support.h"
#include "realisticscreen.h"
#include "screens_support.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"
#include "engines/cost/gaisantable.h"
#include "platform/drawsurface.h"
#include "platform/widgets/drawview.h"
#include "results/hikakusheet.h"
#include "section/ui/coordinate_input.h"
#include "shell/ui/proposalpicture.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// The share of pixels that are not white.
double inked(const QImage& image)
{
    qint64 n = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++n;
    return double(n) / ((image.height() / 4.0) * (image.width() / 4.0));
}

// The number of pixels in which two pictures of the same size differ.
int pixelsDiffering(const QImage& x, const QImage& y)
{
    const QImage a = x.convertToFormat(QImage::Format_RGB32), b = y.convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int yy = 0; yy < a.height(); ++yy)
        for (int xx = 0; xx < a.width(); ++xx)
            differ += a.pixel(xx, yy) != b.pixel(xx, yy);
    return differ;
}

// The realistic section on its screen after a search over two spacings, two row counts and two
// inclinations, with the results the search found valid.
class ProposalPicture : public ::testing::Test {
protected:
    // The section falls to -x (mirror 1) or to +x (mirror -1); with `scaffolding` the cost
    // settings include a scaffolding, so the screen opens with its scaffold switch on.
    explicit ProposalPicture(double mirror = 1.0, bool scaffolding = false) : rig(mirror), scaffolding_(scaffolding) {}

    void SetUp() override
    {
        ASSERT_TRUE(layouttest::bridge());
        d.AutoRangeA = {2.5, 3.0, 0.5};
        d.AutoRangeRows = {4, 6, 2};
        d.AutoRangeAlpha = {25, 30, 5};
        if (scaffolding_) { // 1.5 m wide, 1.0 m below the anchor heads
            d.CostSettings.setScaffoldOn(-1);
            d.CostSettings.setScaffoldWidth(1.5);
            d.CostSettings.setScaffoldHeight(1.0);
        }
        ASSERT_TRUE(rig.show());
        parts = rig.parts;
        messages.emplace();
        rig.flow().FlowButton(2);
        ASSERT_GT(d.Results.KekkaCount, 1);
        for (int i = 0; i < d.Results.KekkaMasterCount; ++i)
            if (d.Results.KekkaMasterList[static_cast<size_t>(i)].status() == 0)
                valid.push_back(i);
        ASSERT_GE(valid.size(), 2u);
    }

    // Every valid result drawn as a proposal's picture has the pixels of the screen's own
    // drawing of it.
    void expectPicturesAreTheScreens()
    {
        const QSize size(400, 400);
        for (int i : valid) {
            SCOPED_TRACE(i);
            const hikaku::ProposalDrawing drawing = shellui::DrawProposalPicture(d, i, size);
            QImage picture;
            ASSERT_TRUE(picture.loadFromData(drawing.png, "PNG"));
            rig.flow().Index_Set(static_cast<int16_t>(i));
            const QImage shown = drawview::renderFittedImage(*parts->surface(), size);
            ASSERT_EQ(picture.size(), shown.size());
            EXPECT_EQ(pixelsDiffering(picture, shown), 0) << "items " << parts->surface()->items().size();
        }
    }

    testsupport::RealisticScreen rig;
    Design& d = rig.d;
    autodesignui::AutoDesignParts* parts = nullptr;
    std::optional<msg::ScriptedMessages> messages;
    std::vector<int> valid; // the results of status 0

private:
    bool scaffolding_;
};

TEST_F(ProposalPicture, DrawsAResultAsTheSectionScreenShowsItAndFeedsTheWorkbook)
{
    const size_t screenItems = parts->surface()->items().size();
    const int16_t collected = d.AncRecordCount;
    d.GaisanFlags[0] = 0;
    const hikaku::ProposalPicture picture = shellui::ProposalPictureOf(d);
    const hikaku::ProposalDrawing drawing = picture(valid[0]);
    ASSERT_FALSE(drawing.png.isEmpty());
    QImage image;
    ASSERT_TRUE(image.loadFromData(drawing.png, "PNG"));
    EXPECT_EQ(image.size(), QSize(shellui::kProposalPicturePixels, shellui::kProposalPicturePixels));
    EXPECT_GT(inked(image), 0.01);
    EXPECT_GT(drawing.shortest, 0);
    EXPECT_LT(drawing.shortest, 9999);
    EXPECT_GE(drawing.longest, drawing.shortest);
    // The per-tendon records were kept out and the flag is as it was; the screen's own
    // drawing is untouched.
    EXPECT_EQ(d.AncRecordCount, collected);
    EXPECT_EQ(d.GaisanFlags[0], 0);
    EXPECT_EQ(parts->surface()->items().size(), screenItems);
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
        image.save(dir + QStringLiteral("/proposal_drawing.png"));

    // A display record without extent, or an index that names no result: no picture (and the
    // flag as it was).
    const ViewSettingsRecord range = d.DrawRange;
    d.DrawRange.Xend = d.DrawRange.Xstart;
    EXPECT_TRUE(picture(valid[0]).png.isEmpty());
    d.DrawRange = range;
    EXPECT_TRUE(picture(d.Results.KekkaMasterCount).png.isEmpty());
    EXPECT_TRUE(picture(-1).png.isEmpty());
    EXPECT_EQ(d.GaisanFlags[0], 0);

    // The workbook of two proposals with these drawings and the cost engine's lists.
    results::ProposalSet p;
    p.Title = QStringLiteral("アンカー工法による比較表");
    p.SlotCount = 2;
    for (int k = 0; k < 2; ++k) {
        results::ProposalSlot& slot = p.Slots[static_cast<size_t>(k)];
        const KekkaRecord& r = d.Results.KekkaMasterList[static_cast<size_t>(valid[static_cast<size_t>(k)])];
        slot.Used = -1;
        slot.Index = static_cast<int16_t>(valid[static_cast<size_t>(k)]);
        slot.AncMethod = r.anchorMethod();
        slot.Dan = r.rows();
        slot.La = r.bondLength();
    }
    hikaku::SheetSettings settings = hikaku::SettingsOf(d);
    settings.templatePath = QStringLiteral(TELVOR_ASSETS_DIR "/TelvorAuto/Default/template比較表.xlsx");
    settings.pictureFolder = QStringLiteral(TELVOR_ASSETS_DIR "/HanData/BMP/");
    hikaku::WriteHooks hooks;
    hooks.picture = picture;
    std::vector<int> rows;
    hooks.cost = [this, &rows](int index) {
        auto t = hikaku::ProposalCostTable(d, index);
        rows.push_back(t ? t->ItemCount(Ostrel16::GaisanTable::kGroupList) : -1);
        return t;
    };
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("比較表.xlsx"));
    QString error;
    ASSERT_EQ(hikaku::WriteComparisonWorkbook(p, settings, target, hooks, &error), outputs::Outcome::Done) << error.toStdString();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GT(rows[0], 0); // the pattern was priced
    const QJsonObject s1 = xlsxcheck::sheets(target)[0].toObject();
    EXPECT_EQ(xlsxcheck::text(s1, QStringLiteral("D12")), p.Slots[0].AncMethod);
    EXPECT_FALSE(xlsxcheck::text(s1, QStringLiteral("D14")).isEmpty()); // the anchor lengths
    EXPECT_EQ(s1.value(QStringLiteral("pictures")).toArray().size(), 2); // two drawings, no product
    EXPECT_FALSE(xlsxcheck::text(s1, QStringLiteral("D19")).isEmpty()); // the first cost item
    EXPECT_TRUE(messages->calls().empty());
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
        QFile::copy(target, dir + QStringLiteral("/proposal_workbook.xlsx"));

    // The picture is drawn from the design alone: with the section screen closed it is the same.
    rig.screen.reset();
    parts = nullptr;
    QImage closed;
    ASSERT_TRUE(closed.loadFromData(picture(valid[0]).png, "PNG"));
    ASSERT_EQ(closed.size(), image.size());
    EXPECT_EQ(pixelsDiffering(closed, image), 0);
}

// The proposal's picture is the screen's own drawing of the same result, pixel for pixel, for
// every kind of pattern the search found (the view and the drawing set-up are the screen's: its
// display record with the text size of its numbers and row labels, its arcs, ranges, slope and
// scaffold); the table below adds the section falling the other way (the row labels stand on
// the side the slope direction measured by the ranges says) and the scaffolding.
TEST_F(ProposalPicture, HasThePixelsOfTheScreensDrawingOfTheResult)
{
    expectPicturesAreTheScreens();
}

// The sections of the table below, each against the screen's own drawing.
struct SectionCase {
    const char* name;
    double mirror;
    bool scaffolding;
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class ProposalPictureOf : public ProposalPicture, public ::testing::WithParamInterface<SectionCase> {
protected:
    ProposalPictureOf() : ProposalPicture(GetParam().mirror, GetParam().scaffolding) {}
};

TEST_P(ProposalPictureOf, TheSectionHasThePixelsOfTheScreensDrawingOfTheResult)
{
    // The screen measured the slip surface descending toward +X on the mirrored section, and
    // opened with its scaffold switch as the cost settings say.
    EXPECT_EQ(parts->SlopeFlag(), GetParam().mirror < 0 ? 1 : 0);
    EXPECT_EQ(parts->DrawAshibaFlag(), GetParam().scaffolding ? -1 : 0);
    expectPicturesAreTheScreens();
    if (GetParam().scaffolding) {
        // The scaffolding is in the picture: without it in the cost settings the picture differs.
        QImage with, without;
        ASSERT_TRUE(with.loadFromData(shellui::DrawProposalPicture(d, valid[0], QSize(400, 400)).png, "PNG"));
        d.CostSettings.setScaffoldOn(0);
        ASSERT_TRUE(without.loadFromData(shellui::DrawProposalPicture(d, valid[0], QSize(400, 400)).png, "PNG"));
        ASSERT_EQ(with.size(), without.size());
        EXPECT_GT(pixelsDiffering(with, without), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, ProposalPictureOf,
                         ::testing::Values(SectionCase{"FallingToPlusX", -1.0, false},
                                           SectionCase{"WithScaffolding", 1.0, true}),
                         [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// The brief report's section picture is the drawing fitted, in the format a PNG of it reads back
// as; a picture held keeps its pixels while another drawing is made, and a later picture of the
// same drawing has the pixels of the first.
TEST(SectionPicture, IsTheDrawingFittedAndAPictureHeldKeepsItsPixels)
{
    draw::DrawSurface a, b;
    for (draw::DrawSurface* s : {&a, &b})
        s->setCoordinateWindow(0, 100, 100, -100);
    a.DrawLine(0, 0, 100, 100);
    b.DrawLine(0, 100, 100, 0);
    b.DrawLine(0, 50, 100, 50);
    QImage first = shellui::SurfacePicture(a);
    const QSize side(shellui::kSurfacePicturePixels, shellui::kSurfacePicturePixels);
    ASSERT_EQ(first.size(), side);
    EXPECT_EQ(first.format(), QImage::Format_ARGB32);
    EXPECT_EQ(first.dotsPerMeterX(), 11811);
    const QImage firstPixels = first.copy();
    EXPECT_GT(inked(firstPixels), 0.0);
    QImage fitted = drawview::renderFittedImage(a, side);
    fitted.convertTo(QImage::Format_ARGB32);
    EXPECT_EQ(pixelsDiffering(fitted, firstPixels), 0) << "the picture is the drawing fitted";

    QImage second = shellui::SurfacePicture(b);
    EXPECT_EQ(pixelsDiffering(first, firstPixels), 0) << "a picture held is never drawn into";
    EXPECT_GT(pixelsDiffering(second, firstPixels), 0);

    first = QImage();
    second = QImage();
    const QImage again = shellui::SurfacePicture(a);
    EXPECT_EQ(again.format(), QImage::Format_ARGB32);
    EXPECT_EQ(pixelsDiffering(again, firstPixels), 0);
}

} // namespace
