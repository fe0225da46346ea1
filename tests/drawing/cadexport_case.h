#pragma once
// A realistic section for whole CAD exports (test support): ground with a toe and a crest,
// three strata, a circular slip surface, an anchorage ground, two slope ranges (one along the
// ground, one a single line) and a computed pattern of ten rows with cast-in-place frames and
// scaffolding, drawn through the case drawing while the export runs. The engines are the
// scripted stand-ins; the slip surface reaches the CAD control as the bridge library would
// hand it over (one arc with its two radii), the anchorage ground as one straight run.
//
//     cadtest::RealisticCadCase c;            // every layer on, A1 at 1:100
//     c.build();                              // or c.build(paperIndex, scaleIndex)
//     c.cad.SaveFile(path + ".dxf");          // the drawing of the hidden CAD control
//
// The section falls toward -x: ground y = 10 + 0.75x from x = 0 to 40, level beyond. The slip
// surface is the circle about (15, 55) of radius 45 between x = 3 and x = 56.
#include "drawing/cadexport.h"
#include "drawing/casedraw.h"
#include "fakes/fakeanccalc.h"
#include "fakes/fakehancalc.h"
#include "layout/search.h"
#include "model/design.h"
#include "platform/drawsurface.h"

#include <QTemporaryDir>
#include <QString>

#include <cmath>
#include <memory>
#include <vector>

namespace cadtest {

class RealisticCadCase : public drawing::CadExportHost {
public:
    static constexpr double kSlipCx = 15, kSlipCy = 55, kSlipR = 45;

    Design d;
    drawing::CadExportState state;
    drawing::CadExportSettings settings;
    cad::RecordingCad cad;     // the section screen's hidden CAD control
    cad::RecordingCad preview; // the dialog's preview control
    QTemporaryDir tempDir;     // holds the preview file for the life of the case
    QString previewFile = tempDir.filePath(QStringLiteral("preview.") + cad::CadDocument::DocumentExtension());
    DrawViewRecord view{-15, 65, -5, 60, 100};
    draw::DrawSurface surface;
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    Ostrel16::FakeAncCalc::CaseScript script;
    drawing::CaseDrawHooks hooks;
    drawing::DrawnCase drawn;
    std::vector<PointXY> labels{{-5, 8}, {20, 8}, {30, -2}};
    int redraws = 0;

    RealisticCadCase()
    {
        // Ground: a level toe, the slope, a level crest (points 1 to 11).
        setLine(0, {{-10, 10}, {0, 10}, {5, 13.75}, {10, 17.5}, {15, 21.25}, {20, 25}, {25, 28.75}, {30, 32.5},
                    {35, 36.25}, {40, 40}, {60, 40}});
        // The slip surface: points on the circle, each starting an arc.
        std::vector<PointXY> slip;
        for (const double x : {3.0, 10.0, 20.0, 30.0, 40.0, 50.0, 56.0})
            slip.push_back({x, slipY(x)});
        setLine(1, slip);
        for (size_t i = 0; i < slip.size(); ++i)
            d.SuberiKeijyou[i] = 1;
        setLine(2, {{0, 4}, {30, 8}, {60, 30}});
        // Two strata boundaries: three strata.
        setLine(3, {{-10, 6}, {20, 14}, {60, 32}});
        setLine(4, {{-10, 0}, {20, 5}, {60, 20}});
        d.TisouCount = 3;
        const char* names[] = {"盛土", "砂質土", "軟岩"};
        const int16_t soils[] = {1, 3, 6};
        for (size_t i = 0; i < 3; ++i) {
            d.TisouName[i] = QString::fromUtf8(names[i]);
            d.TisouTishitu[i] = soils[i];
        }
        // Range 1 along the ground from point 2 to point 6, range 2 a single line 7 to 10.
        d.NorimenRanges[0].BottomIndex = 2;
        d.NorimenRanges[0].TopIndex = 6;
        d.NorimenRanges[0].LineType = 1;
        d.NorimenRanges[1].BottomIndex = 7;
        d.NorimenRanges[1].TopIndex = 10;
        d.NorimenRanges[1].LineType = 0;
        d.DrawRange.ScaleIntervalX = 10;
        d.DrawRange.ScaleIntervalY = 10;
        d.AncInput.setPr(UnitSystemCode::SI, 150.0f);
        d.CostSettings.setScaffoldOn(-1);
        d.CostSettings.setScaffoldWidth(1.5);
        d.CostSettings.setScaffoldHeight(1.0);

        // The engines and the computed pattern.
        d.HanSectionObjects.Uragome = std::make_shared<Pavek16::Uragome>();
        han->setType(1); // cast-in-place frames
        d.HanEngine = han;
        d.AncEngine = anc;
        anc->limits.setFreeLengthMin(4.0f);
        anc->limits.setFreeLengthMax(45.0f);
        anc->limits.setBondLengthMax(10.0f);
        KekkaRecord r;
        r.setBondLength(4.5f);
        r.setInclination(36.9f);
        r.setTd(250.0f);
        r.setHorizontalSpacing(2.5f);
        r.setCaptionPrefix(QStringLiteral("ＳＥＥＥアンカー"));
        r.setProductName(QStringLiteral("タイプＦ"));
        r.setTendonName(QStringLiteral("F100"));
        script.results = {r};
        anc->onCalculate = [this](AncDesignRecord&) { anc->scriptCase(script); };
        d.Results.KekkaList = {r};
        d.Results.CaseRowFreeLengths.resize(2);
        d.VPitchFactor = 1.2;
        d.ThetaValue = 30;
        hooks.drawScaffold = true;
        hooks.layoutCase = [](const Design&, layout::CaseWork& w) {
            w.RowsPlaced = 10;
            w.AnchorAngle = std::atan2(-0.6, 0.8);
            // Five rows on each range, highest first within a range.
            for (size_t k = 0; k < 10; ++k) {
                const size_t group = k < 5 ? 0 : 1;
                const double x = group == 0 ? 18.0 - 3.5 * static_cast<double>(k)
                                            : 38.0 - 3.0 * static_cast<double>(k - 5);
                const PointXY head{x, 10.0 + x * 0.75};
                w.RowHeadPoints[k] = w.RowHeadPointsSorted[k] = head;
                w.RowFreeLengths[k] = 6.0 + 0.4 * static_cast<double>(k);
                w.RowSlipAngles[k] = 30;
                w.HaichiWorkArrays[k] = {head.X, head.Y, 36.9, 0};
                w.KouzoubutsuList[group].push_back(head);
            }
            w.GroupCounts[0] = 5;
            w.GroupCounts[1] = 5;
        };
        hooks.fitBodies = [](const Design&, const drawing::CaseFitInput&, const KekkaRecord&,
                             drawing::CaseBodies& out) {
            out.RowSections.fill({300, 300});
            out.Groups[0] = {0.5, 0.5, 300.0f, 300.0f, QString(), {3.0, 2.5}};
            out.Groups[1] = {0.5, 0.5, 300.0f, 300.0f, QString(), {3.0, 2.5}};
            out.FitResult = 0;
            return int16_t(0);
        };

        settings.title = QStringLiteral("グラウンドアンカー工 標準断面図");
        settings.dl = drawing::GetAutoDL(d);
        settings.soilTableLeft = true;
        settings.layerList.fill(1);
    }

    // The whole export on `cad` (and `preview`) for one sheet and scale.
    void build(int16_t paperIndex = 1, int16_t scaleIndex = 3)
    {
        drawing::ExportDrawing(d, state, *this, settings, cad, preview, previewFile, paperIndex, scaleIndex, -1, -1);
    }

    // The section continued level to x = `x`: the ground, the anchorage ground and both strata
    // lines get one more point at their last height.
    void continueLevelTo(double x)
    {
        for (const int line : {0, 2, 3, 4}) {
            const int16_t n = d.ZahyouCount[static_cast<size_t>(line)];
            d.ZahyouXY.at(line, n) = {x, d.ZahyouXY.at(line, n - 1).Y};
            d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(n + 1);
        }
    }

    static double slipY(double x) { return kSlipCy - std::sqrt(kSlipR * kSlipR - (x - kSlipCx) * (x - kSlipCx)); }

    // ---- the section screen ----
    void RecogniseStrata() override {}
    void RedrawCase() override
    {
        ++redraws;
        surface.Clear();
        drawing::CaseCanvas canvas{d, surface, view, cad, state, 0};
        drawing::Draw_Kekka(d, canvas, drawing::CaseDrawArgs{0, 2.5f, 10, 36.87f, false}, hooks, drawn);
    }
    int16_t CadSuberiLine(cad::CadControl& c, int16_t arcStyle) override
    {
        const ZahyouPoint& a = d.ZahyouXY.at(1, 0);
        const ZahyouPoint& b = d.ZahyouXY.at(1, d.ZahyouCount[1] - 1);
        c.SetPropLineType(3);
        c.CreateArc(kSlipCx, kSlipCy, kSlipR, angleOf(a), angleOf(b));
        c.EntryShape();
        c.SetPropLineType(arcStyle);
        for (const ZahyouPoint* p : {&a, &b}) {
            c.CreateLine();
            c.AddPoint(kSlipCx, kSlipCy);
            c.AddPoint(p->X, p->Y);
            c.EntryShape();
        }
        return 2;
    }
    int16_t CadTeityakuLine(cad::CadControl& c, int16_t) override
    {
        c.SetPropLineType(3);
        c.CreateLine();
        for (int i = 0; i < d.ZahyouCount[2]; ++i)
            c.AddPoint(d.ZahyouXY.at(2, i).X, d.ZahyouXY.at(2, i).Y);
        c.EntryShape();
        return d.ZahyouCount[2];
    }
    PointXY StratumLabelPoint(int i) const override
    {
        return i >= 0 && i < static_cast<int>(labels.size()) ? labels[static_cast<size_t>(i)] : PointXY{};
    }
    DrawViewRecord DrawView() const override { return view; }
    std::vector<std::pair<PointXY, PointXY>> ShownAnchors() const override { return {}; }
    savefolders::SaveFolders* SaveFolders() override { return nullptr; }

private:
    void setLine(int line, const std::vector<PointXY>& points)
    {
        d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            d.ZahyouXY.at(line, static_cast<int>(i)) = {points[i].X, points[i].Y};
    }
    // The angle of a point seen from the slip circle's centre, counter-clockwise from +x in
    // [0, 2π).
    static double angleOf(const ZahyouPoint& p)
    {
        const double a = std::atan2(p.Y - kSlipCy, p.X - kSlipCx);
        return a < 0 ? a + 2 * MathModule::kPi : a;
    }
};

} // namespace cadtest
