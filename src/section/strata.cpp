#include "section/strata.h"

#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>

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

QString NoLayersMessage(const Design& d)
{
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

bool GroundLineClosed(const Design& d)
{
    const int n = d.ZahyouCount[SectionLine::Ground];
    return n >= 1 && d.ZahyouXY.at(SectionLine::Ground, 0) == d.ZahyouXY.at(SectionLine::Ground, n - 1);
}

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

void StrataRecognition::Draw_TikeiPolygon(StrataCanvas& canvas)
{
    canvas.Clear();
    canvas.ResetPens();
    const int layers = bridge_ ? std::clamp<int>(d_.TisouCount, 0, kMaxLayers) : 0;
    for (int i = 0; i < layers; ++i)
        if (d_.TisouTishitu[static_cast<size_t>(i)] >= 0)
            canvas.FillPolygon(d_.TisouColor[static_cast<size_t>(i)], bridge_->PolyDrawPoints(i));
    for (int i = 0; i < layers; ++i)
        if (d_.TisouTishitu[static_cast<size_t>(i)] >= 0)
            canvas.LayerLabel(d_.TisouName[static_cast<size_t>(i)], bridge_->PolyInnerX(i), bridge_->PolyInnerY(i));
    canvas.DrawSlipAndAnchorage();
    canvas.DrawGridAxes();
    canvas.DrawRanges();
}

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
    if (bridge_)
        bridge_->SetRecogniseAnew(false);
    return ok;
}

QString ChooseSoil(Design& d, int row, int16_t soilCode, const LayerColorTable& defaults, const QString& nameCell)
{
    if (row < 1 || row > kStratumEntries)
        return nameCell;
    const auto i = static_cast<size_t>(row - 1);
    const int16_t code = (soilCode >= 0 && soilCode <= 10) ? soilCode : int16_t(0);
    // A name the program gave (none, or the row's number and the soil it named) follows the
    // soil; a name the engineer typed stays.
    const bool given = d.TisouName[i].isEmpty() || d.TisouName[i] == DefaultLayerName(row, d.TisouTishitu[i]);
    d.TisouTishitu[i] = code;
    d.TisouColor[i] = defaults[static_cast<size_t>(code)];
    QString name = nameCell;
    if (given)
        name = DefaultLayerName(row, code);
    d.TisouName[i] = name;
    return name;
}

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
