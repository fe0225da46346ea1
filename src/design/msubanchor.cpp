#include "design/msubanchor.h"

#include "design/bas_gaisan.h"
#include "model/design.h"
#include "platform/vbfile.h"
#include "platform/vbnum.h"
#include "ranges/norimenrecords.h"

#include <algorithm>
#include <memory>

namespace msubAnchor {

namespace {

// The steel code of the carbon-fibre tendons, which need the casing from cobble ground on.
constexpr int16_t kCarbonSteel = 4;
// The soil code of the ground that is not drilled; it counts as reaction-body thickness.
constexpr int kNotDrilled = 1;
constexpr int kFirstSoil = 2;
constexpr int kLastSoil = 10;
constexpr int16_t kDoubleTube = 1;
// Reaction-body product indexes of the PC frame and the metal frame.
constexpr int16_t kPcFrameProduct = 6;
constexpr int16_t kMetalFrameProduct = 12;

float chosenTd(const AncTendonResult& r) { return r.td(r.tdChoice() == 0 ? 0 : 1); }

int16_t hanryokuType(int16_t productIndex)
{
    if (productIndex == kPcFrameProduct)
        return 0;
    if (productIndex == kMetalFrameProduct)
        return 1;
    return 2;
}

// One anchor type from anchor cost row `row`; returns whether the row drills ground at or
// above `hardSoil`.
bool fillAncTyou(CDataAncTyouItem& item, const Ostrel16::GaisanAncRow& row, const SoilClassTable& classes,
                 int hardSoil)
{
    bool hard = false;
    for (int j = kFirstSoil; j <= kLastSoil; ++j) {
        const float length = row.DrillLengths[j];
        if (length == 0.0f)
            continue;
        if (j >= hardSoil)
            hard = true;
        const int16_t k = classes[static_cast<size_t>(j)];
        if (k < 1 || k > SakukouLengths::kCount)
            continue; // a soil without a drilling class adds to none
        const double current = item.SakukouList()->item(k);
        item.SetSakukouList((vb::isUnset(current) ? 0.0 : current) + static_cast<double>(length), k);
    }
    double head = row.HeadLength;
    if (row.DrillLengths[kNotDrilled] != 0.0f)
        head += static_cast<double>(row.DrillLengths[kNotDrilled]);
    item.setHanPlateAtusa(head);
    const double anchorLength = item.AnchorTyou();
    item.setAncName(vb::isUnset(anchorLength)
                        ? QString()
                        : vb::Format(anchorLength, QStringLiteral("0.0")) + QStringLiteral("m タイプ"));
    return hard;
}

} // namespace

void SetSuuryouJyouken(Design& d, const AncTendonResult& work, int16_t count)
{
    if (!d.SuuryouJyouken)
        d.SuuryouJyouken = std::make_shared<CDataSuuryouJyouken>();
    CDataSuuryouJyouken& q = *d.SuuryouJyouken;
    q.InitData();

    q.setKouzaiIndex(work.steelCode());
    q.setKouhouIndex(work.methodCode());
    q.setKikakuIndex(work.standardCode());
    q.setYobinaIndex(static_cast<int16_t>(work.namePosition() - 1));
    q.setTd(chosenTd(work));
    q.setYotyou(static_cast<double>(work.surplusLength()) / 1000.0);
    q.setLa(static_cast<double>(work.bondLength()));
    q.setFai(static_cast<double>(work.drillDiameter()));

    q.setPlateHaba(vb::kUnsetDouble);
    q.setPlateAtusa(vb::kUnsetDouble);

    q.setSEEEKousoku(d.AncInput.restraintSetting());
    q.setSSLExtention(work.extensionKits());
    q.setSSLHeisoutyou(static_cast<double>(work.coreClosureLength()));

    q.setBousyokuType(bas_Gaisan::GetBousyokuType(q.KouzaiIndex(), q.KouhouIndex(), q.KikakuIndex()));

    q.setKumitateType(d.CostSettings.assemblyKind());
    q.setTeityakuMethodType(d.CostSettings.anchorageMethod());
    q.setIsDaiza(d.CostSettings.pedestalOn() == -1 ? int16_t(0) : int16_t(1));
    q.setRSITyuunyuuType(d.RsiHoleType);
    q.setKusabiKousokugutyou(static_cast<double>(work.wedgeRestraintLength()));

    q.setHanryokuType(hanryokuType(d.HanInput.hanTypeIndex()));

    const int hardSoil = q.KouzaiIndex() == kCarbonSteel ? 7 : 8;
    int16_t method = d.CostSettings.drillingKind();

    CDataAncTyouList& list = *q.AnctyouList();
    list.Clear();
    const int n = std::clamp<int>(count, 0, Ostrel16::kGaisanRowCount);
    for (int i = 1; i <= n; ++i) {
        const auto item = list.AddNew();
        if (fillAncTyou(*item, d.GaisanInput.anc(i), d.SuuryouDoshitsu, hardSoil))
            method = kDoubleTube;
        // To 0.1 m as the result list's hand-over rounds the same pattern.
        item->RoundLengthsToTenths();
    }

    q.setSakukoutype(method);
    // The price drilled with the settings' method; the quantities say where theirs comes from,
    // and why when it differs.
    if (method == kDoubleTube && d.CostSettings.drillingKind() != kDoubleTube)
        q.setSakukoutypeNote(RaisedDrillingNote(hardSoil));
    else
        q.setSakukoutypeNote(bas_Gaisan::SettingsDrillingBasis(d));
}

void FillUnsetSiteConditions(const Design& d, CDataSuuryouJyouken& q)
{
    const GaisanSettings& c = d.CostSettings;
    if (q.Sakukoutype() < 0)
        q.setSakukoutype(c.drillingKind());
    if (q.KumitateType() < 0)
        q.setKumitateType(c.assemblyKind());
    if (q.TeityakuMethodType() < 0)
        q.setTeityakuMethodType(c.anchorageMethod());
    if (q.IsDaiza() < 0)
        q.setIsDaiza(c.pedestalOn() == -1 ? int16_t(0) : int16_t(1));
}

QString RaisedDrillingNote(int hardSoil)
{
    const QString ground = hardSoil <= 7 ? QStringLiteral("この鋼材で玉石以上") : QStringLiteral("軟岩以上");
    return ground + QStringLiteral("を削孔するため二重管（概算工事費の設定は単管）");
}

void CopyNorimenSet(Design& d) { ranges::CopyNorimenSet(d); }

QString GetLenStr(int16_t fnum) { return vb::File(fnum).readText(); }

void PutLenStr(int16_t fnum, const QString& text) { vb::File(fnum).writeText(text); }

} // namespace msubAnchor
