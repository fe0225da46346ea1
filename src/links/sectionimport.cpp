// The data-exchange command of the section screen and its imports.
#include "links/sectionimport.h"

#include "geometry/viewtransform.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/vbnum.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

namespace links {

namespace {

const QString kEraseQuestion = QStringLiteral("現在表示している地形データが消去されます。よろしいですか？");
// A terrain file or a CAD drawing replaces the terrain only: the question says what goes and
// what stays.
const QString kTerrainReadQuestion =
    QStringLiteral("現在表示している地形データが消去されます。\n"
                   "地表面線・すべり面・定着地盤・地層を読み込むファイルの内容に置き換え、計算結果を消去します。\n"
                   "配置条件（アンカー配置・反力体形状・アンカー箱抜径など）は入力されたまま残ります。\n"
                   "よろしいですか？");
const QString kOverLimit = QStringLiteral("点を超えているため、読み込みできません。");

bool valid(const ZahyouPoint& p)
{
    return p.X >= -kImportCoordinateLimit && p.X <= kImportCoordinateLimit && p.Y >= -kImportCoordinateLimit
           && p.Y <= kImportCoordinateLimit;
}

double rounded(double v) { return vb::Format(v, QStringLiteral("0.000")).toDouble(); }

bool askErase(const QString& question = kEraseQuestion)
{
    return msg::MsgBox(question, msg::vbOKCancel + msg::vbExclamation) == msg::vbOK;
}

// Stores the valid points of a line; for the ground a point equal to the previous buffer
// point is dropped. Returns the count stored.
int storeLine(Design& d, int line, const ImportedLine& src, bool dropRepeats, int16_t* codes)
{
    int stored = 0;
    const int n = std::min<int>(src.count, static_cast<int>(src.points.size()));
    for (int k = 0; k < n && stored < ZahyouTable::kPoints; ++k) {
        const ZahyouPoint& p = src.points[static_cast<size_t>(k)];
        if (!valid(p))
            continue;
        if (dropRepeats && k > 0 && p == src.points[static_cast<size_t>(k - 1)])
            continue;
        d.ZahyouXY.at(line, stored) = {rounded(p.X), rounded(p.Y)};
        if (codes)
            codes[stored] = static_cast<int16_t>(k < static_cast<int>(src.styles.size()) ? src.styles[static_cast<size_t>(k)] : 0);
        ++stored;
    }
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(stored);
    return stored;
}

void setGridDefaults(ViewSettingsRecord& r)
{
    r.GridIntervalX = 10;
    r.GridIntervalY = 10;
    r.ScaleIntervalX = 20;
    r.ScaleIntervalY = 20;
    r.AxisFlag = 1;
    r.GridFlag = 1;
}

// Switches the strata table's notifications off for the command and on again at its end.
struct NotificationsOff {
    explicit NotificationsOff(const SectionHooks& h) : hooks(h)
    {
        if (hooks.setStrataNotifications)
            hooks.setStrataNotifications(false);
    }
    ~NotificationsOff()
    {
        if (hooks.setStrataNotifications)
            hooks.setStrataNotifications(true);
    }
    const SectionHooks& hooks;
};

void call(const std::function<void()>& f)
{
    if (f)
        f();
}

std::vector<ZahyouPoint> groundLine(const Design& d)
{
    std::vector<ZahyouPoint> out;
    const int n = std::clamp<int>(d.ZahyouCount[0], 0, ZahyouTable::kPoints);
    for (int i = 0; i < n; ++i)
        out.push_back(d.ZahyouXY.at(0, i));
    return out;
}

// The number (from 1) of the first point of the line within 0.0005 m of p; 0 when none is.
int16_t pointNumberOn(const std::vector<ZahyouPoint>& line, const ZahyouPoint& p)
{
    for (size_t i = 0; i < line.size(); ++i)
        if (std::abs(line[i].X - p.X) < 0.0005 && std::abs(line[i].Y - p.Y) < 0.0005)
            return static_cast<int16_t>(i + 1);
    return 0;
}

void readTikei(Design& d, const SectionHooks& hooks)
{
    call(hooks.uncheckMouseInput);
    const QString path = hooks.askOpenPath ? hooks.askOpenPath() : QString();
    if (path.isEmpty())
        return;
    ConectXML::TikeiFileData data;
    if (!ConectXML::LoadTikeiXml(path, data)) // the check and the reading, with their messages
        return;
    if (!askErase(kTerrainReadQuestion))
        return;
    const NorimenRangeSet ranges = d.NorimenRanges;
    const std::vector<ZahyouPoint> ground = groundLine(d);
    // The terrain alone: the layout conditions stay as the engineer typed them.
    call(hooks.clearTerrain);
    ConectXML::ApplyTikeiFile(data, d);
    KeepSlopeRanges(ranges, ground, d);
    d.AncDataBackup = d.AncInput;
    call(hooks.showReadTikei);
}

void saveTikei(Design& d, const SectionHooks& hooks)
{
    call(hooks.uncheckMouseInput);
    const QString path = hooks.askSavePath ? hooks.askSavePath() : QString();
    if (path.isEmpty())
        return;
    if (ConectXML::WriteTikeiXml(d, path, hooks.tikeiWriteInput ? hooks.tikeiWriteInput() : ConectXML::TikeiWriteInput{}))
        outputs::AnnounceWritten(tikeiFileKind(), path);
}

} // namespace

QString ImportLimitMessage(const BridgeImport& imp, bool stabilityDocument)
{
    const QString limit = QString::number(kImportMaxPoints);
    const QString source = stabilityDocument ? QStringLiteral("VorarIDOデータ") : QStringLiteral("CADデータ");
    if (imp.tikei.count > kImportMaxPoints)
        return source + (stabilityDocument ? QStringLiteral("(地表面)") : QStringLiteral("(地形)"))
               + QStringLiteral("の座標点が") + limit + kOverLimit;
    for (const ImportedLine& l : imp.tisou) {
        if (l.count <= kImportMaxPoints)
            continue;
        if (!stabilityDocument)
            return source + QStringLiteral("(地層)の座標点が") + limit + kOverLimit;
        return source + QStringLiteral("(地層線)の座標点が") + limit + kOverLimit + QStringLiteral("\n\n")
               + QStringLiteral("地層認識後の地層線座標を取り込むため、VorarIDOの入力画面に表示されている座標点と一致しないことがあります。")
               + QStringLiteral("\n") + QStringLiteral("地層認識前に、地層線座標を減らす必要があります。");
    }
    if (imp.suberi.count > kImportMaxPoints)
        return source + QStringLiteral("(すべり面)の座標点が") + limit + kOverLimit;
    return {};
}

void TransferPoints(const BridgeImport& imp, Design& d)
{
    storeLine(d, 0, imp.tikei, true, nullptr);
    for (size_t k = 0; k < imp.tisou.size() && k < static_cast<size_t>(kBridgeMaxStrataLines); ++k)
        storeLine(d, 3 + static_cast<int>(k), imp.tisou[k], false, nullptr);
    storeLine(d, 1, imp.suberi, false, d.SuberiKeijyou.data());
}

QString TikeiDialogFolder(const QString& projectPath)
{
    if (!projectPath.isEmpty()) {
        const QFileInfo info(projectPath);
        if (info.absoluteDir().exists())
            return info.absolutePath();
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void KeepSlopeRanges(const NorimenRangeSet& before, const std::vector<ZahyouPoint>& groundBefore, Design& d)
{
    const std::vector<ZahyouPoint> ground = groundLine(d);
    const int oldCount = static_cast<int>(groundBefore.size());
    size_t slot = 0; // the kept ranges stay in their order, from the first slot
    for (size_t k = 0; k < 10 && k < before.size(); ++k) {
        const NorimenRange& r = before[k];
        if (r.TopIndex < 1 || r.BottomIndex < 1 || r.TopIndex > oldCount || r.BottomIndex > oldCount)
            continue;
        const int16_t top = pointNumberOn(ground, groundBefore[static_cast<size_t>(r.TopIndex - 1)]);
        const int16_t bottom = pointNumberOn(ground, groundBefore[static_cast<size_t>(r.BottomIndex - 1)]);
        if (top == 0 || bottom == 0)
            continue;
        NorimenRange kept = r;
        kept.TopIndex = top;
        kept.BottomIndex = bottom;
        d.NorimenRanges[slot++] = kept;
    }
    // A range kept is in force: the section drawing, the range pick and the check before the
    // search read the working copy, which the clearing emptied.
    for (size_t k = 0; k < 10; ++k)
        d.NorimenRangesWork[k] = d.NorimenRanges[k];
}

bool SectionExtent(const Design& d, double& xmin, double& xmax, double& ymin, double& ymax)
{
    DrawViewRecord box;
    basDrawAshiba::ResetDrawRange(box);
    bool any = false;
    for (int line = 0; line < ZahyouTable::kLines; ++line) {
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
        for (int i = 0; i < n; ++i) {
            const ZahyouPoint& p = d.ZahyouXY.at(line, i);
            basDrawAshiba::WidenDrawRange(box, p.X, p.Y);
            any = true;
        }
    }
    xmin = box.Xmin;
    xmax = box.Xmax;
    ymin = box.Ymin;
    ymax = box.Ymax;
    return any;
}

void Import_CadData(Design& d, const SectionHooks& hooks)
{
    if (!hooks.bridge)
        return;
    BridgeImport imp;
    if (ReadCadData(*hooks.bridge, imp) != -1)
        return;
    const QString limit = ImportLimitMessage(imp, false);
    if (!limit.isEmpty()) {
        msg::MsgBox(limit, msg::vbInformation);
        return;
    }
    if (!askErase(kTerrainReadQuestion))
        return;
    // The terrain alone: the layout conditions stay as the engineer typed them.
    call(hooks.clearTerrain);
    TransferPoints(imp, d);

    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    const bool any = SectionExtent(d, xmin, xmax, ymin, ymax);
    ViewSettingsRecord& r = d.DrawRange;
    setGridDefaults(r);
    r.Xstart = any ? xmin : 0;
    r.Xend = any ? xmax + 10 : 100;
    r.Ystart = any ? ymin - 10 : 0;
    r.Yend = any ? ymax + 20 : 100;
    ::Round_DrawArea(r);

    call(hooks.showImported);
    if (hooks.recogniseStrata)
        hooks.recogniseStrata(-1);
    call(hooks.moveSheetEnd);
    call(hooks.showCoordinatePane);
}

void Import_TrelData(Design& d, const SectionHooks& hooks)
{
    if (!hooks.bridge)
        return;
    BridgeImport imp;
    if (ReadTrelFile(*hooks.bridge, imp) == 0)
        return;
    QString limit = ImportLimitMessage(imp, true);
    if (limit.isEmpty() && imp.polyCount > kImportMaxLayers) {
        // The geology dialog and the layer tables hold 20 layers.
        limit = QStringLiteral("VorarIDOデータの地層が%1を超えているため、読み込みできません。").arg(kImportMaxLayers);
    }
    if (!limit.isEmpty()) {
        msg::MsgBox(limit, msg::vbInformation);
        return;
    }
    if (!askErase())
        return;
    call(hooks.resetTisouTable);
    call(hooks.clearZahyouData);
    TransferPoints(imp, d);

    GeologyRows rows;
    const int polys = std::max(0, std::min<int>(imp.polyCount, static_cast<int>(imp.polys.size())));
    for (int i = 0; i < polys; ++i) {
        const TisoProperty& p = imp.polys[static_cast<size_t>(i)].property;
        if (!p.name.isEmpty())
            ++rows.count;
        rows.names[static_cast<size_t>(i + 1)] = p.name;
        rows.soilNames[static_cast<size_t>(i + 1)] = p.soilName;
        rows.colors.push_back(p.color);
    }

    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    SectionExtent(d, xmin, xmax, ymin, ymax);
    if (imp.hasCase) {
        xmin = std::min(xmin, imp.caseRange.xLeft);
        xmax = std::max(xmax, imp.caseRange.xRight);
        ymin = std::min(ymin, imp.caseRange.yBottom);
        ymax = std::max(ymax, imp.caseRange.yTop);
    }
    ViewSettingsRecord& r = d.DrawRange;
    r.Xstart = xmin;
    r.Xend = xmax;
    r.Ystart = ymin;
    r.Yend = ymax;
    setGridDefaults(r);

    call(hooks.showImported);
    std::vector<ZahyouPoint> inner = hooks.recogniseStrata ? hooks.recogniseStrata(0) : std::vector<ZahyouPoint>{};
    call(hooks.moveSheetEnd);
    if (!hooks.showGeologyDialog || hooks.showGeologyDialog(rows) != -1)
        return;

    // Each recognised layer takes the name (and, with a chosen soil, the soil and colour) of
    // the first imported polygon whose inner point lies within 0.5 m in X and in Y.
    const int layers = std::min({polys, static_cast<int>(inner.size()), kImportMaxLayers + 1});
    for (int i = 0; i < layers; ++i) {
        for (int j = 0; j < polys; ++j) {
            const ImportedPolygon& p = imp.polys[static_cast<size_t>(j)];
            if (!p.hasInner || std::abs(inner[static_cast<size_t>(i)].X - p.innerX) > 0.5
                || std::abs(inner[static_cast<size_t>(i)].Y - p.innerY) > 0.5)
                continue;
            const int16_t soil = rows.selected[static_cast<size_t>(j + 1)];
            if (soil != 0) {
                d.TisouColor[static_cast<size_t>(i)] = p.property.color;
                d.TisouTishitu[static_cast<size_t>(i)] = soil;
            }
            d.TisouName[static_cast<size_t>(i)] = p.property.name;
            break;
        }
    }
    if (hooks.recogniseStrata)
        hooks.recogniseStrata(0);
}

void DataExchangeCommand(Design& d, const SectionHooks& hooks)
{
    NotificationsOff off(hooks);
    const int16_t code = hooks.showChooser ? hooks.showChooser() : DataExchangeChoice::Closed;
    switch (code) {
    case DataExchangeChoice::ReadTikei: readTikei(d, hooks); break;
    case DataExchangeChoice::SaveTikei: saveTikei(d, hooks); break;
    case DataExchangeChoice::ImportStability: Import_TrelData(d, hooks); break;
    case DataExchangeChoice::ExportCad: call(hooks.exportCad); break;
    case DataExchangeChoice::ImportCad: Import_CadData(d, hooks); break;
    default: break;
    }
}

} // namespace links
