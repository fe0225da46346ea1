// The terrain file's question for a section cut into more layers than a reader keeps, opened as
// the engineer opens it — the section screen's データ互換 → 共通地形ファイル 保存 — and shown in
// the program's real message box: the box fits 1366 × 768 with its はい and いいえ in sight (before,
// it was 834 px high, its buttons below the screen), centred on the section screen, and every
// layer it names a scroll away. いいえ writes nothing; はい writes the file.
#include "dayroads.h"
#include "messagefit.h"
#include "sectionlines.h"

#include "links/tikeixml.h"
#include "links/ui/dlgxml.h"
#include "model/design.h"
#include "platform/widgets/numberbox.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/displayrangedialog.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const bool kTallQuestionDayFolders = (day::Folders::instance(), true);

} // namespace

// A stratum line of 25 teeth across the section and 19 short lines cutting the ground above it
// into blocks, all of one soil, recognised below the teeth and then at a view whose lower edge
// cuts the ground under the teeth into pockets: 46 layers at every edge, 26 of them beyond what
// a reader keeps, each named in the question with the neighbours of one soil that could be
// joined — some fifty lines, higher than the screen (the box was 978 px high before its text
// scrolled). Every message of the walk is shown in a real box and checked the same way.
TEST(TallQuestionDay, TheTerrainFilesQuestionForMoreLayersThanAReaderKeepsFitsTheScreen)
{
    ASSERT_TRUE(kTallQuestionDayFolders);
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("画面"), QStringLiteral("地形ファイルの問い"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    for (int l = 3; l <= 22; ++l)
        sectionlines::setLine(p.d, l, {});
    sectionlines::setLine(p.d, 0, {{0, 20}, {100, 20}});
    // Line ① of 25 teeth; lines ② to ⑳ stand from the ground down to the teeth's tops and cut
    // the ground above them into blocks.
    constexpr int kTeeth = 25;
    std::vector<ZahyouPoint> teeth{{0, 12}};
    for (int i = 0; i < kTeeth; ++i) {
        teeth.push_back({4.0 * i + 2, 5});
        teeth.push_back({4.0 * i + 4, 12});
    }
    sectionlines::setLine(p.d, 3, teeth);
    for (int l = 4; l <= 22; ++l) {
        const double x = 4.0 * (l - 3) + 4;
        sectionlines::setLine(p.d, l, {{x, 20}, {x, 12}});
    }
    p.d.DrawRange.Xstart = 0;
    p.d.DrawRange.Xend = 100;
    p.d.DrawRange.Ystart = 0;
    p.d.DrawRange.Yend = 30;

    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    sectionui::coordinate_INPUT* w = s.window;
    screenfitcheck::RealBoxes boxes;
    // Recognised below the teeth: 21 layers, all of one soil.
    w->DkFBTisouNinshiki->click();
    QApplication::processEvents();
    ASSERT_TRUE(p.d.Recognised.Inner);
    for (size_t k = 0; k < p.d.Recognised.Inner->size(); ++k)
        p.d.TisouTishitu[k] = 4;
    // Then, 表示範囲 set to a lower edge that cuts the pockets under the line, recognised there.
    auto range = day::onTop<DisplayRangeDialog>(w, [](DisplayRangeDialog* dlg) {
        dlg->yFrom->setValue(8);
        dlg->yTo->setValue(30);
        dlg->okClicked();
    });
    w->findChild<QToolButton*>(QStringLiteral("CmdScaleRange"))->click();
    EXPECT_TRUE(range->shown && range->closed());
    ASSERT_EQ(p.d.DrawRange.Ystart, 8);
    w->DkFBTisouNinshiki->click();
    QApplication::processEvents();
    ASSERT_EQ(p.d.Recognised.Bottom, 8);

    const QString terrain = QFileInfo(project).absolutePath() + QStringLiteral("/地形.xml");
    for (const int answer : {msg::vbNo, msg::vbYes}) {
        SCOPED_TRACE(answer == msg::vbYes ? "はい" : "いいえ");
        QFile::remove(terrain);
        const size_t before = boxes.calls().size();
        boxes.queue(answer);
        if (answer == msg::vbYes)
            boxes.queue(msg::vbNo); // the written file is not opened
        // いいえ asks for no file name.
        day::exchangeData(w, &linksui::DlgXML::CmdXML_1, answer == msg::vbYes ? terrain : QString());
        ASSERT_GT(boxes.calls().size(), before) << "データ互換 → 保存 asked nothing";
        const msg::Request& asked = boxes.calls()[before];
        EXPECT_TRUE(asked.style & msg::vbYesNo);
        EXPECT_TRUE(asked.text.contains(QStringLiteral("上から20層目までを保存します"))) << asked.text.toStdString();
        // Every layer past the twentieth named, one line each: the text is higher than the screen.
        int named = 0;
        for (const QString& line : asked.text.split(QLatin1Char('\n')))
            named += line.startsWith(QStringLiteral("・")) && line.contains(QStringLiteral("層目：")) ? 1 : 0;
        EXPECT_GE(named, 20) << asked.text.toStdString();
        EXPECT_GE(asked.text.count(QLatin1Char('\n')), 45) << asked.text.toStdString();
        EXPECT_GT(boxes.sizes()[before].height(), 0) << "the question was not seen";
        EXPECT_EQ(QFileInfo::exists(terrain), answer == msg::vbYes);
    }
    day::endWaits();
}
