#include "projectfile/upgrades.h"

#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "platform/messages.h"
#include "projectfile/oldversions.h"
#include "projectfile/siconv.h"
#include "projectfile/signatures.h"

#include <algorithm>
#include <cmath>

namespace projectfile {

namespace {

const QString kCR = QStringLiteral("\r");
const QString kLF = QStringLiteral("\n");
const QString kOlderVersion = QStringLiteral("検討する場合は旧バージョンをお使いください。");

void notice(const QString& text) { msg::MsgBox(text, msg::vbOKOnly + msg::vbInformation); }

void append(QString& list, const QString& entry)
{
    if (!list.isEmpty())
        list += kLF;
    list += entry;
}

// Copies tendon row `from` over row `to` (its 32 bytes and its 60-byte engine block).
void moveRow(AncDesignRecord& r, int32_t from, int32_t to)
{
    CopyAncRecordRow(r, from, to);
    r.setTendonEngineData(to, r.tendonEngineData(from));
}

// Visits the rows in use (at most 33, the count taken before the pass); `keep` decides each
// row (it may change the row, and names a removed row in its entry). Kept rows close up with
// their engine blocks; positions from the new count on keep their old contents.
template <class Keep> void compactRows(AncDesignRecord& r, QString& list, Keep keep)
{
    const int32_t visit = std::clamp<int32_t>(r.tendonCount(), 0, AncDesignRecord::kTendonEntries);
    int32_t n = 0;
    for (int32_t i = 0; i < visit; ++i) {
        QString entry;
        if (!keep(r, i, entry)) {
            r.setTendonCount(static_cast<int16_t>(r.tendonCount() - 1));
            append(list, entry);
            continue;
        }
        if (n != i)
            moveRow(r, i, n);
        ++n;
    }
}

bool isWhole(float v) { return v == std::floor(v); }

int16_t hanType(const Design& d) { return d.HanInput.hanTypeIndex(); }

void mortarNotice(Design& d, const QString& what)
{
    SetHanryokuMortar(d.HanInput);
    notice(what + QStringLiteral("は削除されています。反力体の設定をし直してください。") + kCR + kOlderVersion);
}

// Step 3 of the upgrade: files up to 4.00.
void upgradeUpTo400(Design& d, QString& list, const UpgradeHooks& hooks)
{
    compactRows(d.AncInput, list, [](AncDesignRecord& r, int32_t i, QString& entry) {
        if (r.tendonGroup(i) == 1 && r.tendonMethod(i) == 4) {
            entry = QStringLiteral("　・フロテックアンカー");
            return false;
        }
        return true;
    });
    if (d.CostSettings.oldAssociationMethod() == 1) {
        notice(QStringLiteral("このファイルは、積算方式が日本アンカー協会が選択されているファイルです。") + kCR
               + QStringLiteral("『日本アンカー協会』 → 『国土交通省』に変更します。") + kCR + kCR + kCR
               + QStringLiteral("(注意)　Version 5 以降では日本アンカー協会の積算方式は削除されています。計算を行う場合は、旧バージョンをお使い下さい。")
               + kCR);
        d.CostSettings.setOldAssociationMethod(0);
    }
    float qa = d.HanInput.qa();
    float ql = d.HanInput.ultimateBearing();
    const int16_t type = hanType(d);
    if (!isWhole(qa) || (type == 5 && !isWhole(ql))) {
        if (hooks.askBearing) {
            hooks.askBearing(qa, ql, type);
        } else {
            qa = std::floor(qa);
            ql = std::floor(ql);
        }
        d.HanInput.setQa(qa);
        d.HanInput.setUltimateBearing(ql);
    }
}

// Step 4 of the upgrade: files up to 7.002.
void upgradeUpTo7002(Design& d, QString& list)
{
    CompactSlopeRanges(d);
    if (d.FrameConditions.HaridashiCut == 0) {
        d.FrameConditions.HaridashiCut = 1;
        d.FrameConditions.MinHaridashi = 0;
    }
    if (d.ContinuousConditions.HaridashiCut == 0) {
        d.ContinuousConditions.HaridashiCut = 1;
        d.ContinuousConditions.MinHaridashi = 0;
    }
    // The fixed beam of cross blocks is gone: both sizes become fixed lengths of the beam.
    CrossConditions& cross = d.CrossConditions;
    if (cross.HaichiType == 2) {
        cross.HaichiType = 0;
        cross.SizeTate.Mode = 0;
        cross.SizeYoko.Mode = 0;
        cross.SizeTate.FixedValue = cross.HariNagasa;
        cross.SizeYoko.FixedValue = cross.HariNagasa;
    }
    if (d.HanInput.subgradeReaction() > 9999.9f)
        d.HanInput.setSubgradeReaction(0);
    compactRows(d.AncInput, list, [](AncDesignRecord& r, int32_t i, QString& entry) {
        const int16_t g = r.tendonGroup(i);
        const int16_t m = r.tendonMethod(i);
        const int16_t t = r.tendonType(i);
        if (g == 2 && m == 1 && t == 2) {
            entry = QStringLiteral("　・SEEEグラウンドアンカー(F-TB型)");
            return false;
        }
        if (g == 2 && m == 1 && (t == 3 || t == 4))
            r.setTendonType(i, static_cast<int16_t>(t - 1));
        if (g == 1 && m == 6)
            r.setTendonText(i, 0, QStringLiteral("KTB・荷重分散型永久アンカー"));
        return true;
    });
}

} // namespace

void SetHanryokuMortar(HanDesignRecord& r)
{
    r.setHanTypeIndex(1);
    r.setTypeSubCode(0);
    r.setMaterial(QStringLiteral("モルタル"));
    r.setDesignMethod(1);
}

void RemoveDeletedAnchors(const QByteArray& signature, AncDesignRecord& r, QString& list)
{
    const bool upTo12001 = !IsSigAfter12001(signature);
    compactRows(r, list, [upTo12001](AncDesignRecord& rec, int32_t i, QString& entry) {
        const int16_t g = rec.tendonGroup(i);
        const int16_t m = rec.tendonMethod(i);
        const int16_t t = rec.tendonType(i);
        if (g == 3 && m == 2)
            entry = QStringLiteral("　・PCねじこん");
        else if (g == 3 && m == 3)
            entry = QStringLiteral("　・ネジボン");
        else if (g == 1 && m == 11)
            entry = QStringLiteral("　・OPCアンカー");
        else if (g == 1 && m == 12)
            entry = QStringLiteral("　・PDGアンカー");
        else if (g == 5 && m == 1) {
            QString spec = rec.tendonText(i, 1);
            if (spec.isEmpty())
                spec = t == 0 ? QStringLiteral("φ7.4") : QStringLiteral("φ6.0");
            entry = QStringLiteral("　・アラミドFRPグラウンドアンカー (") + spec + QLatin1Char(')');
        } else if (g == 3 && m == 1)
            entry = QStringLiteral("　・ゲビンデスターブPC鋼棒");
        else if (g == 3 && m == 4)
            entry = QStringLiteral("　・EGS永久アンカー");
        else if (g == 9)
            entry = QStringLiteral("　・ユーザ登録　") + rec.tendonText(i, 0) + QStringLiteral(" (") + rec.tendonText(i, 1)
                + QLatin1Char(')');
        else if (g == 1 && m == 9 && upTo12001) {
            if (t == 0)
                entry = QStringLiteral("　・SuperMCアンカー SMC4");
            else if (t == 1 || t == 2)
                rec.setTendonType(i, static_cast<int16_t>(t - 1));
        }
        return entry.isEmpty();
    });
}

void CheckDeletedHanryoku(Design& d, const QByteArray& signature)
{
    if (hanType(d) == 13)
        mortarNotice(d, QStringLiteral("ダクタイルフレーム"));
    if (!IsSigAfter8041(signature)) {
        const bool upgrade = IsSigAfter7002(signature) ? hanType(d) != 16
                                                      : !(hanType(d) == 16 && d.HanInput.shapeCode16() != 0);
        if (upgrade && d.HanEngine) {
            HanDesignRecord upgraded;
            d.HanEngine->UpgradeRecord(d.HanInput, upgraded);
            d.HanInput = upgraded;
        }
        if (hanType(d) == 15 && d.HanInput.shapeCode15() == 1) {
            d.HanInput.setShapeCode15(0);
            mortarNotice(d, QStringLiteral("GET受圧板[スター型]"));
        }
    }
    if (!IsSigAfter11021(signature)) {
        if (hanType(d) == 9)
            mortarNotice(d, QStringLiteral("クロースビーム"));
        if (hanType(d) == 10)
            mortarNotice(d, QStringLiteral("KKE受圧板"));
    }
}

void CompactSlopeRanges(Design& d)
{
    constexpr int kRanges = 10;
    auto complete = [](const NorimenRange& r) { return r.TopIndex != 0 && r.BottomIndex != 0; };
    auto partlySet = [](const NorimenRange& r) { return r.TopIndex != 0 || r.BottomIndex != 0; };
    bool gap = false;
    bool needed = false;
    for (int i = 0; i < kRanges && !needed; ++i) {
        const NorimenRange& r = d.NorimenRanges[static_cast<size_t>(i)];
        if (gap && partlySet(r))
            needed = true;
        if (r.TopIndex == 0 || r.BottomIndex == 0)
            gap = true;
    }
    if (!needed)
        return;
    int n = 0;
    for (int i = 0; i < kRanges; ++i) {
        const NorimenRange src = d.NorimenRanges[static_cast<size_t>(i)];
        if (!complete(src))
            continue;
        NorimenRange& dst = d.NorimenRanges[static_cast<size_t>(n)];
        dst.TopIndex = src.TopIndex;
        dst.BottomIndex = src.BottomIndex;
        dst.HaitiValue = src.HaitiValue;
        dst.HaitiType = src.HaitiType;
        dst.JyogaiFlag = src.JyogaiFlag;
        for (int k = 0; k <= 2; ++k)
            dst.Jyogai(k) = src.Jyogai(k);
        dst.LineType = src.LineType;
        dst.Memo = src.Memo;
        ++n;
    }
    for (int i = n; i < kRanges; ++i)
        InitLayerDefault(d, static_cast<int16_t>(i));
}

void UpgradeOldData(Design& d, uint8_t convertFlag, const QByteArray& signature, const UpgradeHooks& hooks)
{
    if (convertFlag == 1)
        ConvertToSI(d, hooks.chooseSiFactor ? hooks.chooseSiFactor() : SiFactorValue(0));
    QString list;
    if (!IsSigAfter400(signature)) {
        for (int32_t i = 0; i < AncDesignRecord::kTendonEntries; ++i)
            if (d.AncInput.tendonMethod(i) == 3) {
                d.AncInput.setTendonMethod(i, 14);
                SortAncRecordRows(d.AncInput);
                break;
            }
        upgradeUpTo400(d, list, hooks);
    }
    if (!IsSigAfter7002(signature))
        upgradeUpTo7002(d, list);

    RemoveDeletedAnchors(signature, d.AncInput, list);
    if (!list.isEmpty())
        notice(QStringLiteral("のり面アンカー工で選択されてるアンカーで、以下のアンカーが削除されています。") + kCR
               + kOlderVersion + kCR + kCR + list);
    list.clear();
    RemoveDeletedAnchors(signature, d.DodomeAncInput, list);
    if (!list.isEmpty())
        notice(QStringLiteral("土留めアンカー工で選択されてるアンカーで、以下のアンカーが削除されています。") + kCR
               + kOlderVersion + kCR + kCR + list);

    CheckDeletedHanryoku(d, signature);

    bool switched = false;
    for (AncDesignRecord* r : {&d.AncInput, &d.DodomeAncInput})
        if (d.AncEngine && !d.AncEngine->IsRecordValid(*r)) {
            r->setDesignStandard(0);
            switched = true;
        }
    if (switched)
        notice(QStringLiteral("以下のアンカー工法は、建築基準に対応していないため、") + kLF
               + QStringLiteral("地盤工学会基準に切り替えました。") + kLF + kLF + kLF
               + QStringLiteral("   ・QSA型永久アンカー") + kLF
               + QStringLiteral("   ・RSIグラウンドアンカー（RSI-F-U、RSI-KS）") + kLF
               + QStringLiteral("   ・SSL永久アンカー（CE型、M型、P型）") + kLF + QStringLiteral("   ・くさび型アンカー"));

    for (int16_t& count : d.ZahyouCount)
        count = std::min<int16_t>(count, 400);

    if (d.HanInput.shapeCode11() == 3) {
        notice(QStringLiteral("選択されているFFU受圧板(スクエア[複合タイプ])は削除されましたので、FFU受圧板(スクエア)に変更しました。")
               + kLF + QStringLiteral("反力体設定を確認してください。"));
        d.HanInput.setShapeCode11(1);
    }
    if (d.NijiConditions.HaichiType == 1)
        d.NijiConditions.MinByAnchorForce = 0;
}

void UpgradeOldHanryoku(Design& d)
{
    if (d.HanInput.shapeCode11() == 0) {
        notice(QStringLiteral("選択されているFFU受圧板(クロス)は削除されましたので、FFU受圧板(スクエア)に変更しました。") + kLF
               + QStringLiteral("反力体設定を確認してください。"));
        d.HanInput.setShapeCode11(1);
    }
    if (hanType(d) == 14)
        mortarNotice(d, QStringLiteral("ACRフレーム"));
}

} // namespace projectfile
