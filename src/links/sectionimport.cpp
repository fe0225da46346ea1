// The data-exchange command of the section screen and its imports.
#include "links/sectionimport.h"


#include "model/layernames.h"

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
const QString kOverLimit = QStringLiteral("点を超えているため、読み込みできません。");

bool valid(const ZahyouPoint& p)
{
    return p.X >= -kImportCoordinateLimit && p.X <= kImportCoordinateLimit && p.Y >= -kImportCoordinateLimit
           && p.Y <= kImportCoordinateLimit;
}

double rounded(double v) { return vb::Format(v, QStringLiteral("0.000")).toDouble(); }

bool askErase(const QString& question = kEraseQuestion)
{
    return msg::MsgBox(question, msg::vbOKCancel + msg::vbInformation) == msg::vbOK;
}

// The points of a line that the section takes, rounded, with the shape code of each: valid
// points only; for the ground a point equal to the previous buffer point is dropped.
struct StoredLine {
    std::vector<ZahyouPoint> points;
    std::vector<int16_t> codes;
};
StoredLine storedPoints(const ImportedLine& src, bool dropRepeats)
{
    StoredLine out;
    const int n = std::min<int>(src.count, static_cast<int>(src.points.size()));
    for (int k = 0; k < n && static_cast<int>(out.points.size()) < ZahyouTable::kPoints; ++k) {
        const ZahyouPoint& p = src.points[static_cast<size_t>(k)];
        if (!valid(p))
            continue;
        if (dropRepeats && k > 0 && p == src.points[static_cast<size_t>(k - 1)])
            continue;
        out.points.push_back({rounded(p.X), rounded(p.Y)});
        out.codes.push_back(static_cast<int16_t>(k < static_cast<int>(src.styles.size()) ? src.styles[static_cast<size_t>(k)] : 0));
    }
    return out;
}

// Stores the points of a line the section takes; with `whole` the slots behind them and the
// line's shape codes are emptied first. Returns the count stored.
int storeLine(Design& d, int line, const ImportedLine& src, bool dropRepeats, int16_t* codes, bool whole = false)
{
    const StoredLine l = storedPoints(src, dropRepeats);
    if (whole) {
        for (int i = 0; i < ZahyouTable::kPoints; ++i)
            d.ZahyouXY.at(line, i) = ZahyouPoint{};
        if (codes)
            std::fill(codes, codes + ZahyouTable::kPoints, int16_t{0});
    }
    for (size_t i = 0; i < l.points.size(); ++i) {
        d.ZahyouXY.at(line, static_cast<int>(i)) = l.points[i];
        if (codes)
            codes[i] = l.codes[i];
    }
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(l.points.size());
    return static_cast<int>(l.points.size());
}

bool bringsPoint(const ImportedLine& src) { return !storedPoints(src, false).points.empty(); }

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

bool resultsPresent(const Design& d) { return d.Results.KekkaCount > 0 || d.Results.KekkaMasterCount > 0; }

// The single circle (centre and radius) is entered.
bool tanenkoSet(const Design& d)
{
    return std::none_of(d.TanenkoParam.begin(), d.TanenkoParam.end(), [](double v) { return vb::isUnset(v); })
           && d.TanenkoParam[2] > 0;
}

// A file names a layer by its soil alone: a layer of the new table keeps the name the engineer
// gave a layer of the same soil, instead of its soil's default name, wherever the file put it.
// The layer of the same row keeps its own name first; the other names the engineer gave go by
// their soil, in the order of their rows. A name that is only its old row's default name
// ("③層 軟岩") follows no soil: the layer gets the default of its new row.
void keepLayerNames(Design& d, const std::array<int16_t, kStratumEntries>& soils, const std::array<QString, kStratumEntries>& names)
{
    std::array<bool, kStratumEntries> used{};  // the old row's name went to a layer
    std::array<bool, kStratumEntries> named{}; // the new row took an old name
    const auto defaultNamed = [&d](size_t k) {
        return d.TisouName[k] == basZahyou::DefaultLayerName(static_cast<int>(k) + 1, d.TisouTishitu[k]);
    };
    for (size_t k = 0; k < names.size(); ++k) {
        const int16_t soil = d.TisouTishitu[k];
        if (soil > 0 && soil == soils[k] && !names[k].isEmpty() && defaultNamed(k)) {
            d.TisouName[k] = names[k];
            used[k] = named[k] = true;
        }
    }
    for (size_t k = 0; k < names.size(); ++k) {
        const int16_t soil = d.TisouTishitu[k];
        if (soil <= 0 || named[k] || !defaultNamed(k))
            continue;
        for (size_t j = 0; j < names.size(); ++j) {
            if (used[j] || soils[j] != soil || names[j].isEmpty()
                || names[j] == basZahyou::DefaultLayerName(static_cast<int>(j) + 1, soil))
                continue;
            d.TisouName[k] = names[j];
            used[j] = named[k] = true;
            break;
        }
    }
}

// Replaces the parts an import gives: `fill` puts the file's lines (and layers) in. The results
// of the search go with a line they were made on, the single circle with the slip surface it
// made, the ends of the slope ranges that are no points of a new ground line with that line
// (KeepSlopeRanges); the layers keep the names of their soils (keepLayerNames).
void replaceParts(Design& d, const ImportParts& parts, const SectionHooks& hooks, const std::function<void()>& fill)
{
    if (parts.section())
        call(hooks.clearResults);
    const auto soils = d.TisouTishitu;
    const auto names = d.TisouName;
    if (parts.layers || parts.layersCleared)
        call(hooks.resetTisouTable);
    const NorimenRangeSet ranges = d.NorimenRanges;
    const std::vector<ZahyouPoint> ground = groundLine(d);
    fill();
    if (parts.layers)
        keepLayerNames(d, soils, names);
    if (parts.slide)
        ClearUnsetArray(d);
    if (parts.ground)
        KeepSlopeRanges(ranges, ground, d);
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
    const ImportParts parts = TikeiImportParts(data);
    if (!askErase(ImportQuestion(d, parts, ConectXML::StoredGroundLine(data), ImportRange::FromFile)))
        return;
    replaceParts(d, parts, hooks, [&] {
        ConectXML::ApplyTikeiFile(data, d);
        // The lines read are recognised at the lower edge of the file's view, and each layer takes
        // the soil of the polygon the file wrote on its ground.
        if (parts.layers && hooks.recordLayers) {
            hooks.recordLayers(d, std::min(d.DrawRange.Ystart, d.DrawRange.Yend));
            if (d.Recognised.Inner)
                ConectXML::PlaceTikeiLayers(data, *d.Recognised.Inner, d);
        }
    });
    d.AncDataBackup = d.AncInput;
    call(hooks.showReadTikei);
}

void saveTikei(Design& d, const SectionHooks& hooks)
{
    call(hooks.uncheckMouseInput);
    // What the file can hold is told before a name is asked for: a section it cannot hold is
    // not written, and one it holds only closed at the recognition's edge is written so only
    // when the engineer agrees.
    const ConectXML::TikeiWriteInput input = hooks.tikeiWriteInput ? hooks.tikeiWriteInput() : ConectXML::TikeiWriteInput{};
    if (!input.refusal.isEmpty()) {
        msg::MsgBox(input.refusal, msg::vbExclamation);
        return;
    }
    if (!input.question.isEmpty() && msg::MsgBox(input.question, msg::vbYesNo + msg::vbQuestion) != msg::vbYes)
        return;
    const QString path = hooks.askSavePath ? hooks.askSavePath() : QString();
    if (path.isEmpty())
        return;
    if (ConectXML::WriteTikeiXml(d, path, input))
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

void TransferPoints(const BridgeImport& imp, const ImportParts& parts, Design& d)
{
    if (parts.ground)
        storeLine(d, 0, imp.tikei, true, nullptr, true);
    if (parts.strata) {
        const ImportedLine none;
        for (size_t k = 0; k < static_cast<size_t>(kBridgeMaxStrataLines); ++k)
            storeLine(d, 3 + static_cast<int>(k), k < imp.tisou.size() ? imp.tisou[k] : none, false, nullptr, true);
        // Drawn again by the recognition that follows, which places the soils on the new
        // layers by the ground each holds.
        d.TisouCount = 0;
    }
    if (parts.slide)
        storeLine(d, 1, imp.suberi, false, d.SuberiKeijyou.data(), true);
}

std::vector<ZahyouPoint> ImportedGround(const BridgeImport& imp) { return storedPoints(imp.tikei, true).points; }

ImportParts TikeiImportParts(const ConectXML::TikeiFileData& data)
{
    ImportParts p;
    p.ground = data.givesGround();
    p.slide = data.givesSlide();
    p.teityaku = data.givesTeityaku();
    p.strata = data.givesStrata();
    p.layers = data.givesLayers() && !data.layers.empty();
    p.layersCleared = data.givesLayers() && data.layers.empty();
    p.siteName = !data.siteName.isEmpty();
    p.lineName = !data.lineName.isEmpty();
    p.note = !data.note.isEmpty();
    return p;
}

ImportParts CadImportParts(const BridgeImport& imp)
{
    ImportParts p;
    p.ground = bringsPoint(imp.tikei);
    p.slide = bringsPoint(imp.suberi);
    for (size_t k = 0; k < imp.tisou.size() && k < static_cast<size_t>(kBridgeMaxStrataLines); ++k)
        p.strata = p.strata || bringsPoint(imp.tisou[k]);
    // The layers of the new stratum lines take their soils at the recognition that follows, by
    // the lines that bound them (strata/layercarry.h).
    return p;
}

QString ImportQuestion(const Design& d, const ImportParts& parts, const std::vector<ZahyouPoint>& newGround,
                       ImportRange range)
{
    QStringList replaced, erased, kept;
    const auto part = [&](bool given, const QString& name) { (given ? replaced : kept) << name; };
    part(parts.ground, QStringLiteral("地表面"));
    part(parts.slide, QStringLiteral("すべり面"));
    part(parts.teityaku, QStringLiteral("定着地盤"));
    part(parts.strata, QStringLiteral("地層線"));
    const QString layers = QStringLiteral("地質（土質・名称・色）");
    if (parts.layersCleared)
        erased << layers;
    else if (parts.strata && !parts.layers)
        kept << QStringLiteral("地質（土質・名称・色。読み込んだ地層線の各地層が、その地盤にあった地層のものを引き継ぎます）");
    else
        part(parts.layers, layers);
    part(parts.siteName, QStringLiteral("地区名"));
    part(parts.lineName, QStringLiteral("測線名"));
    part(parts.note, QStringLiteral("備考"));
    replaced << (range == ImportRange::FromFile ? QStringLiteral("表示範囲・グリッド間隔")
                                                : QStringLiteral("表示範囲（読み込んだ断面に合わせます）"));

    // The slope ranges with an end, by their numbers. A new ground keeps a range whose ends
    // are points of it; of any other range it takes the ends alone, and its settings stay in
    // its slot for the ends to be picked again.
    const auto numbers = [](const std::vector<size_t>& ranges) {
        QStringList out;
        for (size_t slot : ranges)
            out << QStringLiteral("範囲%1").arg(slot + 1);
        return out.join(QStringLiteral("・"));
    };
    SlopeRangeOutcome outcome;
    if (parts.ground) {
        outcome = SlopeRangesOnGround(d.NorimenRanges, groundLine(d), newGround);
    } else {
        for (size_t slot = 0; slot < static_cast<size_t>(kSlopeRangeCount); ++slot)
            if (d.NorimenRanges[slot].TopIndex != 0 || d.NorimenRanges[slot].BottomIndex != 0)
                outcome.kept.push_back(slot);
    }
    if (!outcome.dropped.empty())
        erased << QStringLiteral("配置のり面の") + numbers(outcome.dropped) + QStringLiteral("の端点（新しい地表面上にありません）");
    if (!outcome.kept.empty())
        kept << QStringLiteral("配置のり面の") + numbers(outcome.kept);
    if (!outcome.dropped.empty())
        kept << QStringLiteral("配置のり面の") + numbers(outcome.dropped) + QStringLiteral("の端点以外の設定（端点は選び直してください）");
    if (tanenkoSet(d))
        (parts.slide ? erased : kept) << QStringLiteral("単円弧の設定");
    if (resultsPresent(d))
        (parts.section() ? erased : kept) << QStringLiteral("計算結果");
    kept << QStringLiteral("配置条件（アンカー配置・反力体形状・アンカー箱抜径など）");

    const QString sep = QStringLiteral("、");
    QString text = QStringLiteral("現在表示している地形データを、読み込むファイルの内容で次のとおり置き換えます。\n")
                   + QStringLiteral("置き換えるもの：") + replaced.join(sep) + QLatin1Char('\n');
    if (!erased.isEmpty())
        text += QStringLiteral("消去するもの：") + erased.join(sep) + QLatin1Char('\n');
    text += QStringLiteral("そのまま残るもの：") + kept.join(sep) + QLatin1Char('\n') + QStringLiteral("よろしいですか？");
    return text;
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

QString ProposedTikeiFileName(const QString& projectPath)
{
    const QString base = QFileInfo(projectPath).completeBaseName();
    return base.trimmed().isEmpty() ? QString() : base + QStringLiteral(".xml");
}

SlopeRangeOutcome SlopeRangesOnGround(const NorimenRangeSet& ranges, const std::vector<ZahyouPoint>& groundBefore,
                                      const std::vector<ZahyouPoint>& ground)
{
    SlopeRangeOutcome out;
    out.ranges = ranges;
    const int oldCount = static_cast<int>(groundBefore.size());
    // The number of the end `index` on the new ground; 0 when it is no point of it (or names
    // no point of the ground before, as in a damaged file).
    const auto onGround = [&](int16_t index) -> int16_t {
        if (index < 1 || index > oldCount)
            return 0;
        return pointNumberOn(ground, groundBefore[static_cast<size_t>(index - 1)]);
    };
    for (size_t k = 0; k < static_cast<size_t>(kSlopeRangeCount) && k < ranges.size(); ++k) {
        const NorimenRange& r = ranges[k];
        if (r.TopIndex == 0 && r.BottomIndex == 0)
            continue; // no end: nothing to look for
        const int16_t top = r.TopIndex == 0 ? 0 : onGround(r.TopIndex);
        const int16_t bottom = r.BottomIndex == 0 ? 0 : onGround(r.BottomIndex);
        NorimenRange& after = out.ranges[k];
        if ((r.TopIndex != 0 && top == 0) || (r.BottomIndex != 0 && bottom == 0)) {
            // An end is gone: both are picked again on the new ground; every other setting of
            // the range stays in its slot.
            after.TopIndex = 0;
            after.BottomIndex = 0;
            out.dropped.push_back(k);
            continue;
        }
        after.TopIndex = top;
        after.BottomIndex = bottom;
        out.kept.push_back(k);
    }
    return out;
}

void KeepSlopeRanges(const NorimenRangeSet& before, const std::vector<ZahyouPoint>& groundBefore, Design& d)
{
    const SlopeRangeOutcome outcome = SlopeRangesOnGround(before, groundBefore, groundLine(d));
    for (size_t k = 0; k < static_cast<size_t>(kSlopeRangeCount); ++k)
        d.NorimenRanges[k] = outcome.ranges[k];
    // A range whose ends the read took waits for them, named before the search, whatever its slot
    // holds besides.
    for (const size_t k : outcome.dropped)
        d.NorimenEndsTaken[k] = true;
    // The spare slot after the ten ranges names points of the ground before.
    d.NorimenRanges[10].TopIndex = d.NorimenRanges[10].BottomIndex = 0;
    d.NorimenRangesWork[10].TopIndex = d.NorimenRangesWork[10].BottomIndex = 0;
    // The ranges as they now are are in force: the section drawing, the range pick and the
    // check before the search read the working copy.
    for (size_t k = 0; k < static_cast<size_t>(kSlopeRangeCount); ++k)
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
    const ImportParts parts = CadImportParts(imp);
    if (!parts.section()) {
        // Every point lies beyond the coordinates a section takes: nothing would be read.
        msg::MsgBox(QStringLiteral("CADデータに読み込める座標点がありません（座標は±%1 mの範囲で読み込みます）。")
                        .arg(vb::Format(kImportCoordinateLimit, QStringLiteral("0.000"))),
                    msg::vbInformation);
        return;
    }
    if (!askErase(ImportQuestion(d, parts, ImportedGround(imp), ImportRange::FittedToSection)))
        return;
    replaceParts(d, parts, hooks, [&] { TransferPoints(imp, parts, d); });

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
