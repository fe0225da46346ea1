// The CAD export's sheet through the program's windows: the sample's section continued level far
// beyond the sheet, 表示範囲 set on its slope, beside it and below it, データ互換 → CADへ書出し
// → 出力 at each, and the DXF file read back with ezdxf (tests/tools/check_cad_sheet.py).
#include "dayroads.h"

#include "autodesign/ui/autodesignparts.h"
#include "model/design.h"
#include "section/sectionview.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/displayrangedialog.h"
#include "platform/widgets/numberbox.h"

#include <QApplication>
#include <QProcess>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <iostream>

#include <gtest/gtest.h>

namespace {

const bool kCadSheetDayFolders = (day::Folders::instance(), true);

// The lines of tests/tools/check_cad_sheet.py on `dxf` with `args` (A1 at 1:100).
QString cadSheetCheck(const QString& dxf, const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/check_cad_sheet.py"), dxf,
                        QStringLiteral("42.05"), QStringLiteral("29.7")} + args);
    if (!p.waitForFinished(-1))
        return QStringLiteral("the check did not finish");
    return (QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError())).trimmed();
}

// 表示範囲 on the section screen set to x0 … x1, y0 … y1 with OK.
void cadSheetView(day::Screen& s, double x0, double x1, double y0, double y1)
{
    auto range = day::onTop<DisplayRangeDialog>(s.window, [&](DisplayRangeDialog* dlg) {
        dlg->xFrom->setValue(x0);
        dlg->xTo->setValue(x1);
        dlg->yFrom->setValue(y0);
        dlg->yTo->setValue(y1);
        dlg->okClicked();
    });
    s.window->findChild<QToolButton*>(QStringLiteral("CmdScaleRange"))->click();
    EXPECT_TRUE(range->shown && range->closed()) << "表示範囲 showed no dialog";
}

// The sample's extent: every stored point of every line.
struct Extent {
    double left = 1e300, right = -1e300, low = 1e300, high = -1e300;
};
Extent extentOf(const Design& d)
{
    Extent e;
    for (int line = 0; line < ZahyouTable::kLines; ++line)
        for (int i = 0; i < d.ZahyouCount[static_cast<size_t>(line)]; ++i) {
            const ZahyouPoint& q = d.ZahyouXY.at(line, i);
            e.left = std::min(e.left, q.X), e.right = std::max(e.right, q.X);
            e.low = std::min(e.low, q.Y), e.high = std::max(e.high, q.Y);
        }
    return e;
}

// One view of the section screen and where the sheet must stand for it.
struct SheetView {
    std::string what;
    double x0, x1, y0, y1;
    bool atView;       // the sheet at the view's middle
    QString holdsMore; // layers the frame must hold whole besides the slope ranges and the soil table
};

// Each view set through 表示範囲, the drawing exported through データ互換 → CADへ書出し and read
// back: the sheet at the view's middle where it says so, and at every view the slope ranges, the
// soil table and the datum-level marks inside the frame and some ground on it.
void exportAtViews(day::Screen& s, const QString& out, const QString& stem, const std::vector<SheetView>& views)
{
    auto* parts = autodesignui::FindAutoDesign(*s.window);
    ASSERT_NE(parts, nullptr);
    int n = 0;
    for (const SheetView& v : views) {
        SCOPED_TRACE(v.what);
        cadSheetView(s, v.x0, v.x1, v.y0, v.y1);
        sectionview::SectionView* shown = parts->sectionView();
        ASSERT_NE(shown, nullptr);
        const DrawViewRecord view = shown->DrawView;
        const QString dxf = out + QStringLiteral("/%1%2.dxf").arg(stem).arg(++n);
        day::exportDrawing(s, dxf);
        QStringList holds{QStringLiteral("Norimen"), QStringLiteral("TisouTable")};
        if (!v.holdsMore.isEmpty())
            holds << v.holdsMore;
        QStringList args{QStringLiteral("--holds"), holds.join(QLatin1Char(',')), QStringLiteral("--meets"),
                         QStringLiteral("Tikeisen")};
        if (v.atView)
            args << QStringLiteral("--centre") << QString::number((view.Xmin + view.Xmax) / 2, 'g', 17)
                 << QString::number((view.Ymin + view.Ymax) / 2, 'g', 17);
        EXPECT_EQ(cadSheetCheck(dxf, args).toStdString(), "ok") << "view x " << view.Xmin << " … " << view.Xmax
                                                                << ", y " << view.Ymin << " … " << view.Ymax;
    }
}

} // namespace

// The sample as it comes (shorter than A1 at 1:100, 84.1 m): at its own view the sheet stands at
// the view's middle; at views beside it on either side, just past its ends, the sheet is moved to
// hold the whole section (before, a view 310 … 370 right of it gave a frame 297.95 … 382.05 of a
// strip of level lines, and one at -80 … -20 a frame -92.05 … -7.95).
TEST(CadSheetDay, TheSheetHoldsTheSampleAtEveryViewBesideIt)
{
    ASSERT_TRUE(kCadSheetDayFolders);
    msg::ScriptedMessages messages;
    const QString project = day::copySample(QStringLiteral("CAD用紙"), QStringLiteral("断面のまま"));
    const QString out = day::emptyOutputFolder(QStringLiteral("CAD用紙の出力（断面のまま）"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    const Extent e = extentOf(p.d);
    ASSERT_LT(e.left, e.right);
    const ViewSettingsRecord sampleView = p.d.DrawRange;
    std::cout << "  the sample: x " << e.left << " … " << e.right << ", y " << e.low << " … " << e.high << "; view x "
              << sampleView.Xstart << " … " << sampleView.Xend << ", y " << sampleView.Ystart << " … "
              << sampleView.Yend << "\n";
    const bool fits = e.right - e.left <= 84.1 && e.high - e.low <= 59.4;
    const QString whole = fits ? QStringLiteral("Tikeisen") : QString();
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    const double y0 = sampleView.Ystart, y1 = sampleView.Yend;
    exportAtViews(s, out, QStringLiteral("断面"),
                  {
                      {"its own view", sampleView.Xstart, sampleView.Xend, y0, y1, true, QString()},
                      {"just past its right end", e.right + 10, e.right + 70, y0, y1, false, whole},
                      {"just past its left end", e.left - 70, e.left - 10, y0, y1, false, whole},
                      {"far beside it on the right", e.right + 300, e.right + 360, y0, y1, false, whole},
                      {"far beside it on the left", e.left - 360, e.left - 300, y0, y1, false, whole},
                  });
    if (s.window->isVisible())
        s.window->CmdClose->click();
    day::settle(p, 30);
    day::endWaits();
}

// The sample's ground continued level 250 m beyond the section (far longer than A1 at 1:100,
// 84.1 m). At its own view on the slope the sheet stands at the middle of the view the screen
// shows and holds its slope ranges; at a view on its level ground only, just past its end,
// beside it on either side and below it the sheet is moved onto the slope and holds them too
// (before, a view on the level ground or just past the end kept the sheet there, with level lines
// and no slope on it). At every view the datum-level marks lie inside the frame.
TEST(CadSheetDay, TheSheetStandsAtTheViewOnTheSlopeAndMovesOntoItFromEverywhereElse)
{
    ASSERT_TRUE(kCadSheetDayFolders);
    msg::ScriptedMessages messages;
    const QString project = day::copySample(QStringLiteral("CAD用紙"), QStringLiteral("長い断面"));
    const QString out = day::emptyOutputFolder(QStringLiteral("CAD用紙の出力"));
    day::Program p;
    ASSERT_TRUE(p.start(project));

    // The section as the engineer typed it on: the ground, and every line that runs with it to its
    // right end, continued level 250 m beyond the section's right end.
    double left = 1e300, right = -1e300, low = 1e300, high = -1e300;
    for (int line = 0; line < ZahyouTable::kLines; ++line)
        for (int i = 0; i < p.d.ZahyouCount[static_cast<size_t>(line)]; ++i) {
            const ZahyouPoint& q = p.d.ZahyouXY.at(line, i);
            left = std::min(left, q.X), right = std::max(right, q.X);
            low = std::min(low, q.Y), high = std::max(high, q.Y);
        }
    ASSERT_LT(left, right);
    const int16_t groundPoints = p.d.ZahyouCount[0];
    ASSERT_GE(groundPoints, 2);
    const double groundEnd = p.d.ZahyouXY.at(0, groundPoints - 1).X;
    const double end = right + 250;
    int continued = 0;
    for (int line = 0; line < ZahyouTable::kLines; ++line) {
        const int16_t n = p.d.ZahyouCount[static_cast<size_t>(line)];
        if (line == 1 || n < 1 || n >= ZahyouTable::kPoints)
            continue;
        const ZahyouPoint last = p.d.ZahyouXY.at(line, n - 1);
        if (line != 0 && std::abs(last.X - groundEnd) > 1e-9)
            continue; // a line ending inside the section stays as it is
        p.d.ZahyouXY.at(line, n) = {end, last.Y};
        p.d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(n + 1);
        ++continued;
    }
    const ViewSettingsRecord sampleView = p.d.DrawRange;
    std::cout << "  the sample: lines continued from x " << groundEnd << ": " << continued << "; x " << left
              << " … " << right << ", y " << low << " … " << high << "; view x " << sampleView.Xstart << " … "
              << sampleView.Xend << ", y " << sampleView.Ystart << " … " << sampleView.Yend << "\n";

    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    const double y0 = sampleView.Ystart, y1 = sampleView.Yend;
    exportAtViews(s, out, QStringLiteral("長い断面"),
                  {
                      {"on the slope", sampleView.Xstart, sampleView.Xend, y0, y1, true, QString()},
                      {"on its level ground only", groundEnd + 100, groundEnd + 160, y0, y1, false, QString()},
                      {"just past its right end", end + 5, end + 45, y0, y1, false, QString()},
                      {"beside the section on the right", end + 200, end + 300, y0, y1, false, QString()},
                      {"beside the section on the left", left - 300, left - 200, y0, y1, false, QString()},
                      {"below the section", sampleView.Xstart, sampleView.Xend, low - 400, low - 300, false, QString()},
                  });
    if (s.window->isVisible())
        s.window->CmdClose->click();
    day::settle(p, 30);
    day::endWaits();
}
