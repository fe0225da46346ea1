/*
 * Has the bridge build soil layers from the design, paints them and tells the user why a
 * recognition gave no usable result. RecogniseStrata refuses a closed ground line, then calls
 * Tisou_Ninshiki, which stores the layer count before Draw_TikeiPolygon paints from it; the checks
 * of count and soils come after the drawing. The design's Tisou arrays are the shared state,
 * indexed from 0, while the row functions take rows from 1. ChooseSoil changes a layer's soil,
 * name and colour together, and the two colour functions read the result. LayerOutlineRuns stands
 * apart and splits an outline into drawable runs.
 */
#include "section/strata.h"

#include "model/design.h"
#include "section/layerlabels.h"
#include "platform/messages.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace section {

QString MissingGroundMessage() { return msg::NotEntered(QStringLiteral("地表線"), msg::StatementOnly); }

QString ClosedGroundMessage()
{
    return QStringLiteral("地表面の入力が間違っています。地表面は囲む必要がありません。") + QLatin1Char('\n')
           + QStringLiteral("地表面のみとして下さい。");
}

QString UnsetSoilMessage() { return QStringLiteral("未設定の地質があります。地質の設定を行ってください。"); }

QString TooManyLayersMessage(int layers)
{
    return QString::number(layers) + QStringLiteral(" 層の地層が作成されました。") + QString::number(kMaxLayers)
           + QStringLiteral("層以下になるよう地層線を変更してください。");
}

// Picks between two explanations. With the display range's lower end at 10 m and the highest
// ground point at 8 m, the whole ground line lies below the view and the text asks for the range
// to be fitted; otherwise it asks for the coordinates to be checked.
QString NoLayersMessage(const Design& d)
{
    // The ends may be stored in either order, so the smaller one is the lower edge.
    const double view = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    const int n = std::clamp<int>(d.ZahyouCount[SectionLine::Ground], 0, ZahyouTable::kPoints);
    double top = -INFINITY;
    for (int i = 0; i < n; ++i)
        top = std::max(top, d.ZahyouXY.at(SectionLine::Ground, i).Y);
    if (n >= 2 && std::isfinite(view) && top <= view)
        return QStringLiteral("断面が表示範囲の下端（標高 ") + QString::number(view, 'f', 3)
               + QStringLiteral(" m）より下にあるため、地層を認識できませんでした。") + QLatin1Char('\n')
               + QStringLiteral("表示範囲を断面に合わせてから「地層認識」を行ってください。");
    return QStringLiteral("地層を認識できませんでした。") + QLatin1Char('\n')
           + QStringLiteral("地表面と地層線の座標を確認して下さい。");
}

// Splits an outline into the polylines to stroke, leaving out the cuts that join a hole to its
// surround. The ring A B C A E F G E has the edges A-E and E-A, each the reverse of the other, so
// the result is E F G E and A B C A. A ring without cuts gives one run ending on its first point;
// two points give none, as both edges are cuts.
std::vector<std::vector<QPointF>> LayerOutlineRuns(const QString& drawPoints)
{
    std::vector<QPointF> ring;
    for (const QPointF& p : LayerOutlinePoints(drawPoints))
        if (ring.empty() || ring.back() != p)
            ring.push_back(p);
    // The closing edge is formed by the modulo in edgeTo, so a repeated first point would add an
    // edge of no length, which is its own reverse and would count as a cut.
    while (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    const size_t n = ring.size();
    if (n < 2)
        return {};
    // Edge k runs from point k to point k + 1 (the last back to the first). A cut is an edge
    // whose reverse is an edge of the same ring.
    const auto edgeFrom = [&](size_t k) { return ring[k]; };
    const auto edgeTo = [&](size_t k) { return ring[(k + 1) % n]; };
    using Edge = std::array<double, 4>;
    std::set<Edge> edges;
    for (size_t k = 0; k < n; ++k)
        edges.insert({edgeFrom(k).x(), edgeFrom(k).y(), edgeTo(k).x(), edgeTo(k).y()});
    std::vector<bool> cut(n, false);
    // All edges must be in the set before this pass, since the reverse of an edge may come later
    // in the ring.
    for (size_t k = 0; k < n; ++k)
        cut[k] = edges.count({edgeTo(k).x(), edgeTo(k).y(), edgeFrom(k).x(), edgeFrom(k).y()}) != 0;
    std::vector<std::vector<QPointF>> runs;
    // Start after a cut, so that no run is broken at the ring's first point.
    size_t start = 0;
    for (size_t k = 0; k < n; ++k)
        if (cut[k]) {
            start = (k + 1) % n;
            break;
        }
    std::vector<QPointF> run;
    for (size_t i = 0; i < n; ++i) {
        const size_t k = (start + i) % n;
        if (cut[k]) {
            if (run.size() >= 2)
                runs.push_back(std::move(run));
            // The vector may just have been moved from; clearing it gives a known empty state for
            // the next run.
            run.clear();
            continue;
        }
        if (run.empty())
            run.push_back(edgeFrom(k));
        run.push_back(edgeTo(k));
    }
    if (run.size() >= 2)
        runs.push_back(std::move(run));
    return runs;
}

bool GroundLineClosed(const Design& d)
{
    // An empty line is not closed, and testing n first keeps the index n - 1 from becoming -1.
    const int n = d.ZahyouCount[SectionLine::Ground];
    return n >= 1 && d.ZahyouXY.at(SectionLine::Ground, 0) == d.ZahyouXY.at(SectionLine::Ground, n - 1);
}

// Returns the bridge's count as it came, negative or above kMaxLayers, so that RecogniseStrata can
// tell these cases apart; only the stored TisouCount is clamped.
int16_t StrataRecognition::Tisou_Ninshiki(StrataCanvas& canvas, int16_t nonMessage)
{
    canvas.Clear();
    if (d_.ZahyouCount[SectionLine::Ground] < 2) {
        // No layers without a ground line: nothing of an earlier recognition stays drawn.
        d_.TisouCount = 0;
        canvas.DrawGridAxes();
        if (nonMessage == 0)
            msg::MsgBox(MissingGroundMessage(), msg::vbInformation);
        selectTab(0);
        canvas.DrawSlipAndAnchorage();
        canvas.DrawGridAxes();
        canvas.DrawRanges();
        return 0;
    }
    if (actions_.mouseInputOff)
        actions_.mouseInputOff();
    const int16_t n = bridge_ ? bridge_->MakeTisouPolygon() : int16_t(0);
    // A failed build (-1) draws no layer.
    d_.TisouCount = static_cast<int16_t>(std::clamp<int>(n, 0, kMaxLayers));
    Draw_TikeiPolygon(canvas);
    return n;
}

// Paints from the stored count and the bridge's polygons without recognising again. Fills come
// first, then names, lines and grid, so that no fill covers them. A layer with a negative soil
// code gets neither fill nor name; code 0, soil not set, gets both.
void StrataRecognition::Draw_TikeiPolygon(StrataCanvas& canvas)
{
    canvas.Clear();
    canvas.ResetPens();
    const int layers = bridge_ ? std::clamp<int>(d_.TisouCount, 0, kMaxLayers) : 0;
    for (int i = 0; i < layers; ++i)
        if (d_.TisouTishitu[static_cast<size_t>(i)] >= 0)
            canvas.FillPolygon(d_.TisouColor[static_cast<size_t>(i)], bridge_->PolyDrawPoints(i));
    std::vector<StrataCanvas::LayerName> names;
    for (int i = 0; i < layers; ++i)
        if (d_.TisouTishitu[static_cast<size_t>(i)] >= 0)
            names.push_back({d_.TisouName[static_cast<size_t>(i)], bridge_->PolyInnerX(i), bridge_->PolyInnerY(i),
                             bridge_->PolyDrawPoints(i)});
    canvas.LayerLabels(names);
    canvas.DrawSlipAndAnchorage();
    canvas.DrawGridAxes();
    canvas.DrawRanges();
}

// Returns vb::True only for 1 to kMaxLayers layers, with every soil set if checkSoil asks for it.
// A closed ground line returns before rowCount is written, so the caller's value stands.
int16_t StrataRecognition::RecogniseStrata(StrataCanvas& canvas, int16_t checkSoil, int16_t& rowCount)
{
    if (GroundLineClosed(d_)) {
        msg::MsgBox(ClosedGroundMessage(), msg::vbInformation);
        selectTab(0);
        return vb::False;
    }
    const int16_t n = Tisou_Ninshiki(canvas, 0);
    // A build that failed (-1) shows no rows and is no success.
    rowCount = std::max<int16_t>(n, 0);
    // A build that failed has said why; a recognition that found no layer says why here.
    if (n == 0 && d_.ZahyouCount[SectionLine::Ground] >= 2) {
        // A ground line of fewer than two points also gives 0, but Tisou_Ninshiki has already
        // reported it; the count test avoids a second message.
        msg::MsgBox(NoLayersMessage(d_), msg::vbInformation);
        selectTab(0);
    }
    if (n <= 0)
        return vb::False;
    if (n > kMaxLayers) {
        msg::MsgBox(TooManyLayersMessage(n), msg::vbInformation);
        rowCount = kMaxLayers;
        selectTab(1);
        return vb::False;
    }
    if (checkSoil != vb::True)
        return vb::True;
    // Runs after the kMaxLayers check, which keeps k - 1 within the layers the design stores.
    for (int k = 1; k <= n; ++k) {
        if (d_.TisouTishitu[static_cast<size_t>(k - 1)] == 0) {
            msg::MsgBox(UnsetSoilMessage(), msg::vbInformation);
            selectTab(4);
            return vb::False;
        }
    }
    return vb::True;
}

int16_t StrataRecognition::RecogniseStrataAnew(StrataCanvas& canvas, int16_t checkSoil, int16_t& rowCount)
{
    if (bridge_)
        bridge_->SetRecogniseAnew(true);
    const int16_t ok = RecogniseStrata(canvas, checkSoil, rowCount);
    // Every early return of RecogniseStrata comes back through here, so the flag does not carry
    // over into the next ordinary recognition.
    if (bridge_)
        bridge_->SetRecogniseAnew(false);
    return ok;
}

// Returns the text for the name cell. A row out of range or an unchanged soil returns nameCell and
// writes nothing.
QString ChooseSoil(Design& d, int row, int16_t soilCode, const LayerColorTable& defaults, const QString& nameCell)
{
    if (row < 1 || row > kStratumEntries)
        return nameCell;
    const auto i = static_cast<size_t>(row - 1);
    // Codes outside 0 to 10 become 0, so 12 clears the soil.
    const int16_t code = (soilCode >= 0 && soilCode <= 10) ? soilCode : int16_t(0);
    const int16_t was = d.TisouTishitu[i];
    if (code == was)
        return nameCell;
    LeftSoils& left = d.TisouLeft[i];
    // What the layer had with the soil it leaves, for when that soil is chosen back.
    if (was >= 1 && was <= 10) {
        const int32_t own = d.TisouColor[i];
        // The colour is kept only if it differs from the soil's default; otherwise choosing the
        // soil back takes the default in force then. A layer recoloured under soil 3, changed to 5
        // and back to 3, regains its own colour.
        left[static_cast<size_t>(was)] =
            LeftSoil{d.TisouName[i], own != defaults[static_cast<size_t>(was)] ? std::optional(own) : std::nullopt};
    }
    const std::optional<LeftSoil> back = left[static_cast<size_t>(code)];
    // A name that only says the soil follows it; one the engineer typed stays.
    QString name = nameCell;
    if (d.TisouName[i].isEmpty() || basZahyou::NameSaysSoil(d.TisouName[i], was)) {
        name = back && basZahyou::NameSaysSoil(back->Name, code)
                   ? basZahyou::FollowingLayerName(back->Name, code, row, code)
                   : basZahyou::FollowingLayerName(d.TisouName[i], was, row, code);
    }
    // The design is written last because the steps above still need the old soil, colour and name.
    d.TisouTishitu[i] = code;
    d.TisouColor[i] = back && back->Color ? *back->Color : defaults[static_cast<size_t>(code)];
    d.TisouName[i] = name;
    return name;
}

// The layer's own colour shows only once a soil is set; LayerColorPickable uses the same limit, so
// a colour can be picked just where it would be seen.
int32_t LayerCellColor(const Design& d, int row, const LayerColorTable& defaults)
{
    if (row < 1 || row > kStratumEntries)
        return defaults[0];
    const auto i = static_cast<size_t>(row - 1);
    return d.TisouTishitu[i] < 1 ? defaults[0] : d.TisouColor[i];
}

bool LayerColorPickable(const Design& d, int row)
{
    return row >= 1 && row <= kStratumEntries && d.TisouTishitu[static_cast<size_t>(row - 1)] >= 1;
}

} // namespace section
