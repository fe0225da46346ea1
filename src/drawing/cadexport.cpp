// TEMPORARY stand-in of the CAD export build, for the export dialog's development only: the
// sheet and scale tables, GetAutoDL, and a build that sets the drawing up, defines the sixteen
// layers, draws the ground line, the title, the datum level and the sheet frame, redraws the
// case and then saves and reopens the preview. The full build replaces this file.
#include "drawing/cadexport.h"

#include "model/design.h"
#include "platform/uihelpers.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

struct ModeGuard {
    explicit ModeGuard(Design& d) : d_(d) { d_.CadOutMode = -1; }
    ~ModeGuard() { d_.CadOutMode = 0; }
    Design& d_;
};

constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

} // namespace

const std::array<CadPaper, kCadPaperCount>& CadPaperSize()
{
    static const std::array<CadPaper, kCadPaperCount> table = {{
        {QStringLiteral("A0 1189 × 841"), 1189, 841},
        {QStringLiteral("A1 841 × 594"), 841, 594},
        {QStringLiteral("A2 594 × 420"), 594, 420},
        {QStringLiteral("A3 420 × 297"), 420, 297},
        {QStringLiteral("A4 297 × 210"), 297, 210},
        {QStringLiteral("JIS B1 1030 × 728"), 1030, 728},
        {QStringLiteral("JIS B2 728 × 515"), 728, 515},
        {QStringLiteral("JIS B3 515 × 364"), 515, 364},
        {QStringLiteral("JIS B4 364 × 257"), 364, 257},
        {QStringLiteral("ISO B1 1000 × 707"), 1000, 707},
        {QStringLiteral("ISO B2 707 × 500"), 707, 500},
        {QStringLiteral("ISO B3 500 × 353"), 500, 353},
        {QStringLiteral("ISO B4 353 × 250"), 353, 250},
    }};
    return table;
}

int16_t GetPaperWidth(int16_t index)
{
    return index >= 0 && index < kCadPaperCount ? CadPaperSize()[static_cast<size_t>(index)].width : int16_t(0);
}

int16_t GetPaperHeight(int16_t index)
{
    return index >= 0 && index < kCadPaperCount ? CadPaperSize()[static_cast<size_t>(index)].height : int16_t(0);
}

const std::array<CadScaleEntry, kCadScaleCount>& CadScale()
{
    static const std::array<CadScaleEntry, kCadScaleCount> table = {{
        {QStringLiteral("1:1000"), 1000, 0.1},
        {QStringLiteral("1:500"), 500, 0.2},
        {QStringLiteral("1:200"), 200, 0.5},
        {QStringLiteral("1:100"), 100, 1.0},
        {QStringLiteral("1:50"), 50, 2.0},
        {QStringLiteral("1:20"), 20, 5.0},
        {QStringLiteral("1:10"), 10, 10.0},
    }};
    return table;
}

void DrawText(cad::CadControl& cad, double X, double Y, const QString& text, double size, int16_t align)
{
    cad.CreateText(text, X, Y, size, size, 0.0, 0.0, align);
    cad.EntryShape();
}

double GetAutoDL(const Design& d)
{
    bool any = false;
    float lowest = 0;
    for (int line = 0; line < ZahyouTable::kLines; ++line) {
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
        for (int i = 0; i < n; ++i) {
            const double y = d.ZahyouXY.at(line, i).Y;
            if (!(y < 999999))
                continue;
            const float v = static_cast<float>(y);
            if (!any || v < lowest)
                lowest = v;
            any = true;
        }
    }
    if (!any)
        return 0;
    return static_cast<double>(CommonEvent::RoundDown(lowest, -1));
}

void ExportDrawing(Design& d, CadExportState& state, CadExportHost& host, const CadExportSettings& settings,
                   cad::CadControl& cad, cad::CadControl& preview, const QString& previewFile, int16_t paperIndex,
                   int16_t scaleIndex, int16_t newDrawing, int16_t zoomAll)
{
    ModeGuard mode(d);
    state.CadLayerFlags = settings.layerList;
    state.notes.Renew();

    // The middle of the ground line stands for the middle of the section view here.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;
    const int n0 = std::clamp<int>(d.ZahyouCount[0], 0, ZahyouTable::kPoints);
    for (int i = 0; i < n0; ++i) {
        const ZahyouPoint& p = d.ZahyouXY.at(0, i);
        xmin = any ? std::min(xmin, p.X) : p.X;
        xmax = any ? std::max(xmax, p.X) : p.X;
        ymin = any ? std::min(ymin, p.Y) : p.Y;
        ymax = any ? std::max(ymax, p.Y) : p.Y;
        any = true;
    }
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    const int16_t paper = std::clamp<int16_t>(paperIndex, 0, kCadPaperCount - 1);
    const CadScaleEntry& sc = CadScale()[static_cast<size_t>(std::clamp<int16_t>(scaleIndex, 0, kCadScaleCount - 1))];
    const double hw = sc.denominator / 1000.0 * GetPaperWidth(paper) / 2;
    const double hh = sc.denominator / 1000.0 * GetPaperHeight(paper) / 2;
    const double top = cy + hh - 2;
    const double f = sc.factor;

    if (newDrawing == -1) {
        preview.NewDrawing();
        preview.SetViewOption(-1);
        cad.NewDrawing();
    } else {
        preview.ClearDrawing();
        cad.ClearDrawing();
    }
    cad.PrepareDrawing();
    cad.AddColor(QStringLiteral("円弧R"), 2, 1, rgb(255, 0, 255), rgb(255, 0, 255));
    const auto frameStyle =
        static_cast<int16_t>(cad.AddColor(QStringLiteral("枠線"), 0, 4, rgb(255, 255, 0), rgb(255, 255, 0)));
    cad.SetPaper(paper, 1, 10.0, 0.0, 0.0);
    cad.SetWindow(1, GetPaperWidth(paper) / 2.0, GetPaperHeight(paper) / 2.0, cx, cy);
    cad.SetScale(sc.denominator);

    for (int16_t n : kCadLayerDefineOrder) {
        const CadLayerDef& def = CadLayerTable()[static_cast<size_t>(n)];
        cad.SetLayerName(n, def.name, def.romanName);
        cad.SetLayerColor(n, def.colorFromFrameStyle ? frameStyle : def.color);
        if (n != CadLayerNo::KouzoubutsuText)
            cad.SetCurrentLayer(n);
        cad.SetPropLineType(def.lineType);
        const bool on = state.CadLayerFlags[static_cast<size_t>(n)] == 1;
        if (n == CadLayerNo::AsibaText)
            host.RedrawCase();
        if (!on)
            continue;
        switch (n) {
        case CadLayerNo::Tikeisen:
            if (n0 > 1) {
                cad.CreateLine();
                for (int i = 0; i < n0; ++i)
                    cad.AddPoint(d.ZahyouXY.at(0, i).X, d.ZahyouXY.at(0, i).Y);
                cad.EntryShape();
            }
            break;
        case CadLayerNo::Title: DrawText(cad, cx, top, settings.title, 20 * f, 6); break;
        case CadLayerNo::DLLine: {
            const QString label = QStringLiteral("DL = ") + vb::Format(settings.dl, QStringLiteral("0.0"));
            cad.CreateLine();
            cad.AddPoint(xmin, settings.dl);
            cad.AddPoint(xmin + 4, settings.dl);
            cad.EntryShape();
            DrawText(cad, xmin + 2, settings.dl, label, 5 * f, 14);
            break;
        }
        case CadLayerNo::Paper:
            cad.CreateLine();
            cad.AddPoint(cx + hw, cy + hh);
            cad.AddPoint(cx - hw, cy + hh);
            cad.AddPoint(cx - hw, cy - hh);
            cad.AddPoint(cx + hw, cy - hh);
            cad.AddPoint(cx + hw, cy + hh);
            cad.EntryShape();
            break;
        default: break;
        }
    }

    if (zoomAll == -1)
        cad.ZoomAll();
    cad.Redraw();
    cad.SaveFile(previewFile);
    if (preview.OpenFile(previewFile) == 0) {
        // Until the document file is written, the preview takes a copy of the drawing.
        auto* from = dynamic_cast<cad::CadDocument*>(&cad);
        auto* to = dynamic_cast<cad::CadDocument*>(&preview);
        if (from && to)
            static_cast<cad::CadDocument&>(*to) = *from;
    }
    if (zoomAll == -1)
        preview.ZoomAll();
    preview.Redraw();
}

} // namespace drawing
