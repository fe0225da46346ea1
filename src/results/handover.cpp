#include "results/handover.h"

#include "design/bas_gaisan.h"
#include "design/msubanchor.h"
#include "design/singlebody.h"
#include "engines/anchor/anccalc.h"
#include "engines/reaction/hanreportinfo.h"
#include "layout/storedcase.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "results/kekkaform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace results {

namespace {

// Runs `f` when the scope ends, whichever way it ends.
template <typename F>
class AtExit {
public:
    explicit AtExit(F f) : f_(std::move(f)) {}
    ~AtExit() { f_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    F f_;
};

// The hourglass for the rest of the hand-over; the default pointer again when it ends.
class Hourglass {
public:
    explicit Hourglass(KekkaHost& h) : h_(h) { set(true); }
    ~Hourglass() { set(false); }
    void set(bool on)
    {
        if (on_ != on)
            h_.SetHourglass(on);
        on_ = on;
    }

private:
    KekkaHost& h_;
    bool on_ = false;
};

// Every hand-over leaves byte 0 of GaisanFlags at 0.
auto flagBackToZero(Design& d)
{
    return AtExit([&d] { d.GaisanFlags[0] = 0; });
}

void info(const QString& text) { msg::MsgBox(text, msg::vbOKOnly + msg::vbInformation); }

const KekkaRecord& recordOf(const Design& d, int idx) { return d.Results.KekkaList[static_cast<size_t>(idx)]; }

// The slots (0 to 10) of result idx's ranges with a group-table entry, in range order: group g
// belongs to slot groupSlots()[g − 1].
std::vector<int> groupSlots(const Design& d, int idx)
{
    std::vector<int> ranges;
    const std::vector<GroupRowEntry>& table = d.Results.GroupRowTable;
    if (idx < 0 || static_cast<size_t>(idx) >= table.size())
        return ranges;
    const GroupRowEntry& e = table[static_cast<size_t>(idx)];
    for (size_t s = 0; s < e.size(); ++s)
        if (e[s] >= 0)
            ranges.push_back(static_cast<int>(s));
    return ranges;
}

// The members of group g of result idx (0 when the group has no range).
int32_t membersOf(const Design& d, int idx, const std::vector<int>& ranges, int g)
{
    if (g < 1 || static_cast<size_t>(g) > ranges.size())
        return 0;
    return d.Results.GroupRowTable[static_cast<size_t>(idx)][static_cast<size_t>(ranges[static_cast<size_t>(g) - 1])];
}

// Element `element` (from 1) of an engine list; 0 past its end.
int32_t elementOf(const std::vector<int32_t>& list, int64_t element)
{
    if (element < 1 || element > static_cast<int64_t>(list.size()))
        return 0;
    return list[static_cast<size_t>(element - 1)];
}

// A pattern whose pricing found no record gives no cost of another pattern.
void priceOrClear(Design& d, int idx, uint8_t mode, int16_t kind)
{
    if (!bas_Gaisan::SetGaisanData(d, idx + 1, mode, kind, 1)) {
        d.GaisanResult0 = {};
        d.GaisanResult1 = {};
        d.GaisanResultMaint = {};
    }
}

} // namespace

QString NoQuantityMessage()
{
    return QStringLiteral("計算不能なデータのため、[数量計算(アンカー工)]には進めません。");
}

QString NoHanryokutaiMessage()
{
    return QStringLiteral("計算不能なデータのため、[反力体範囲別計算]には進めません｡ ");
}

QString NoSettingAnchorMessage()
{
    return QStringLiteral("計算不能なデータのため、[アンカー設定へ(詳細計算)]には進めません。");
}

QString NoGaisanMessage()
{
    return QStringLiteral("計算不能なデータのため、[概算工事費]には進めません。");
}

bool IsDesigned(const KekkaRecord& k)
{
    return DesignedResult(k);
}

QString NotDesignedMessage(const QString& message, const KekkaRecord& k)
{
    const int16_t status = k.status();
    if (!KekkaStatus::replacesTendonName(status))
        return message;
    // The text the list shows in the tendon column.
    QString shown = k.tendonName().trimmed();
    if (shown.isEmpty())
        shown = KekkaStatus::text(status);
    // The search's own "計算不能" names its reason as the list shows it beside the tendon.
    const QString reason = StoppedForUnseenGround(k)
                               ? QStringLiteral("（") + KekkaStatus::UnseenGroundText() + QStringLiteral("）")
                               : QString();
    return message + QChar(13) + QStringLiteral("テンドン規格「") + shown + QStringLiteral("」") + reason
           + QStringLiteral("：") + StatusExplanation(k);
}

QString SettingAnchorQuestion()
{
    return QStringLiteral("今すぐ計算結果を閉じ、選択している配置条件でアンカーの詳細計算を行いますか？") + QChar(13);
}

void ShowNoCheckMessage()
{
    msg::MsgBox(NoCheckMessage(), msg::vbOKOnly + msg::vbExclamation, SelectionErrorTitle());
}

int CheckedIndexOrMessage(const KekkaForm& form, const Design& d)
{
    const int idx = form.CheckedResultIndex(d);
    // The lists of the design hold the result as well as the grid names it.
    if (idx < 0 || static_cast<size_t>(idx) >= d.Results.KekkaList.size()) {
        ShowNoCheckMessage();
        return -1;
    }
    return idx;
}

PatternPosition PatternOf(const Design& d, int idx)
{
    const int n = std::max<int>(d.AncInput.tendonCount(), 1);
    PatternPosition p;
    p.Pattern = idx / n;
    p.Spec = static_cast<int16_t>(idx - p.Pattern * n + 1);
    return p;
}

std::optional<msubAnchor::TypedTypes> MakeSuuryouJyouken(Design& d, int recordNumber)
{
    if (recordNumber < 1 || recordNumber > ancrecords::kCapacity
        || static_cast<size_t>(recordNumber) >= d.AncRecords.size())
        return std::nullopt;
    const AncTendonResult r = d.AncRecords[static_cast<size_t>(recordNumber)];
    // The one way of every road that confirms a tendon: the drilling method by the design's rule
    // (the engine's drilling information gives the same), what the engineer typed kept.
    const std::shared_ptr<const CDataSuuryouJyouken> typed = msubAnchor::TypedQuantitiesOf(d);
    return msubAnchor::MakeConfirmedQuantities(d, r, r.rows(), typed.get(), false);
}

std::optional<msubAnchor::TypedTypes> RetakeQuantitiesForAdoption(Design& d, int idx, const QString& tendonName)
{
    // Conditions of another design than the one just adopted: the earth-retaining run's, of
    // another case, or of another tendon.
    if (!d.Adopted.recorded() || idx < 0 || static_cast<size_t>(idx) + 1 >= d.AncRecords.size())
        return std::nullopt;
    const AncTendonResult r = d.AncRecords[static_cast<size_t>(idx) + 1];
    if (!msubAnchor::QuantitiesOfAnotherDesign(d, r))
        return std::nullopt;
    // The rows of the pattern as its hand-over to the quantities takes them, on the soil classes
    // given before; the conditions made as every road that confirms a tendon for the pattern
    // makes them, the drilling method by the design's rule among them.
    bas_Gaisan::CreateGaisanCalc(d);
    auto release = AtExit([&d] { bas_Gaisan::ReleaseGaisanCalc(d); });
    if (!bas_Gaisan::SetSakukouType(d, idx + 1))
        return std::nullopt;
    const bool retaining = msubAnchor::RetainingQuantities(d);
    if (retaining && !msubAnchor::MayReplaceRetainingQuantities(d, tendonName, false))
        return std::nullopt;
    const std::shared_ptr<const CDataSuuryouJyouken> typed = msubAnchor::TypedQuantitiesOf(d);
    msubAnchor::TypedTypes types = msubAnchor::MakeConfirmedQuantities(d, r, r.rows(), typed.get(), true);
    types.retainingReplaced = retaining;
    return types;
}

void SetHanReportValues(Design& d, int idx)
{
    if (idx < 0 || static_cast<size_t>(idx) >= d.Results.KekkaList.size())
        return;
    if (!d.HanReportData)
        d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
    const KekkaRecord& k = recordOf(d, idx);
    singlebody::SetReportHeading(*d.HanReportData, singlebody::HeadingOf(d, k));
    // The force the range's calculation designs with, as the engine writes it when it calculates.
    d.HanReportData->AncValue = vb::Format(k.td(), QStringLiteral("0.00"));
}

ListAmounts ListAmountsOf(const Design& d, int idx)
{
    ListAmounts a;
    const std::vector<KekkaCostRecord>& costs = d.Results.KekkaCostList;
    if (idx < 0 || static_cast<size_t>(idx) >= costs.size())
        return a;
    const KekkaCostRecord& c = costs[static_cast<size_t>(idx)];
    auto orNone = [](int32_t v) { return v >= 0 ? v : int32_t(-1); };
    // The list shows no anchor cost for a pattern without anchor length per 10 m.
    a.Anchor = c.lengthPer10m() > 0 ? orNone(c.anchorCost()) : -1;
    a.Han = orNone(c.bodyCost());
    a.Maint = d.CostSettings.maintenanceOn() == -1 ? orNone(c.maintenanceCost()) : -1;
    return a;
}

std::vector<int32_t> ShareAmount(int32_t total, const std::vector<int64_t>& weights)
{
    std::vector<int32_t> out(weights.size(), Ostrel16::kNoAmount);
    if (total < 0)
        return out;
    std::vector<size_t> parts;
    int64_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        if (weights[i] >= 0) {
            parts.push_back(i);
            sum += weights[i];
        }
    if (parts.empty())
        return out;
    // Equal weights when none carries any.
    auto weight = [&](size_t i) { return sum > 0 ? weights[i] : int64_t(1); };
    const int64_t whole = sum > 0 ? sum : static_cast<int64_t>(parts.size());
    std::vector<std::pair<int64_t, size_t>> remainders;
    int64_t given = 0;
    for (size_t i : parts) {
        // total · w / W in exact integers: the product of a 32-bit total and a 64-bit weight
        // needs 128 bits.
        const __int128 exact = static_cast<__int128>(total) * weight(i);
        const auto q = static_cast<int64_t>(exact / whole);
        const auto r = static_cast<int64_t>(exact % whole);
        out[i] = static_cast<int32_t>(q);
        given += q;
        remainders.emplace_back(r, i);
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    for (size_t k = 0; given < total && k < remainders.size(); ++k, ++given)
        ++out[remainders[k].second];
    return out;
}

void FillGroupCosts(const Design& d, int idx, Pavek16::HanGroupSet& groups, const ListAmounts& totals)
{
    const std::vector<int> ranges = groupSlots(d, idx);
    const int count = std::clamp<int>(groups[0].GroupCount(), 0, static_cast<int>(groups.size()));
    const Ostrel16::GaisanResult& r0 = d.GaisanResult0;
    const Ostrel16::GaisanResult& r1 = d.GaisanResult1;
    const Ostrel16::GaisanResult& rm = d.GaisanResultMaint;
    // The anchors per 10 m of anchor row p of the cost input.
    auto per10 = [&d](int64_t p) {
        if (p < 1 || p > Ostrel16::kGaisanRowCount)
            return 0.0;
        return std::max(0.0, static_cast<double>(d.GaisanInput.anc(static_cast<int>(p)).AnchorsPer10m));
    };
    auto yenWeight = [](int32_t value, double factor) -> int64_t {
        if (value == Ostrel16::kNoAmount || value < 0)
            return -1;
        return std::llround(static_cast<double>(value) * factor);
    };

    // What the engine priced for each part, per 10 m; one running position over the members of
    // every group.
    std::vector<int64_t> memberWeights;
    std::vector<int64_t> hanWeights;
    std::vector<int64_t> maintWeights;
    std::vector<int32_t> memberCounts;
    int64_t p = 1;
    for (int g = 1; g <= count; ++g) {
        const int32_t m = std::max<int32_t>(membersOf(d, idx, ranges, g), 0);
        memberCounts.push_back(m);
        double anchors = 0;
        for (int32_t i = 0; i < m; ++i, ++p) {
            memberWeights.push_back(yenWeight(elementOf(r0.AnchorRowCosts, p), per10(p)));
            anchors += per10(p);
        }
        hanWeights.push_back(yenWeight(elementOf(r1.HanGroupCosts, g), 1.0));
        maintWeights.push_back(yenWeight(elementOf(rm.MaintGroupValues, g), anchors));
    }
    const std::vector<int32_t> members = ShareAmount(totals.Anchor, memberWeights);
    const std::vector<int32_t> han = ShareAmount(totals.Han, hanWeights);
    const std::vector<int32_t> maint = ShareAmount(totals.Maint, maintWeights);

    size_t next = 0;
    for (int g = 1; g <= count; ++g) {
        Pavek16::HanGroupRecord& rec = groups[static_cast<size_t>(g) - 1];
        const auto k = static_cast<size_t>(g) - 1;
        const int32_t m = memberCounts[k];
        rec.setScreenValues(hanrept::kHanCost, han[k]);
        rec.setScreenValues(hanrept::kMaintCost, maint[k]);
        rec.Members.assign(static_cast<size_t>(std::max(m, 1)), 0);
        for (int32_t i = 0; i < m; ++i, ++next)
            rec.Members[static_cast<size_t>(i)] = members[next];
    }
}

Pavek16::HanGroupSet GroupsByRange(const Design& d, int idx, const Pavek16::HanGroupSet& compact)
{
    Pavek16::HanGroupSet byRange;
    const std::vector<int> ranges = groupSlots(d, idx);
    const int count = std::clamp<int>(compact[0].GroupCount(), 0, static_cast<int>(compact.size()));
    for (int g = 1; g <= count && static_cast<size_t>(g) <= ranges.size(); ++g)
        byRange[static_cast<size_t>(ranges[static_cast<size_t>(g) - 1])] = compact[static_cast<size_t>(g) - 1];
    return byRange;
}

// ---------------------------------------------------------------------------------------------
// The buttons

void AdoptPattern(Design& d, int idx, const layout::StoredCase& pattern, KekkaHost& host)
{
    d.AncInput = pattern.Case.AncInput;
    // The pattern is the case with the tendon of its result: its per-tendon record of the search
    // names it, as the quantity conditions take it.
    AdoptedPattern adopted;
    if (idx >= 0 && static_cast<size_t>(idx) + 1 < d.AncRecords.size()) {
        const AncTendonResult& t = d.AncRecords[static_cast<size_t>(idx) + 1];
        adopted.Recorded = true;
        adopted.Spacing = d.AncInput.horizontalSpacing();
        adopted.Rows = d.AncInput.rows();
        adopted.Inclination = d.AncInput.inclination();
        adopted.Tendon = {t.steelCode(), t.methodCode(), t.standardCode(), t.tendonNumber()};
    }
    d.Adopted = adopted;
    if (std::array<int16_t, 2>* flags = host.SaiyouFlags())
        (*flags)[0] = -1;
}

void AncSuuryouList(KekkaForm& form, Design& d, KekkaHost& host)
{
    auto flag = flagBackToZero(d);
    const int idx = CheckedIndexOrMessage(form, d);
    if (idx < 0)
        return;
    const KekkaRecord& k = recordOf(d, idx);
    if (!IsDesigned(k)) {
        info(NotDesignedMessage(NoQuantityMessage(), k));
        return;
    }
    bas_Gaisan::CreateGaisanCalc(d);
    if (!bas_Gaisan::SetSakukouType(d, idx + 1)) {
        // No per-tendon record of the search for the pattern: nothing to take the rows from.
        info(NoQuantityMessage());
        return;
    }
    // The pattern computed again, to be adopted once the engineer goes on to the quantities.
    const auto pattern = std::make_unique<layout::StoredCase>();
    if (!layout::ComputeStoredCase(d, idx, *pattern)) {
        info(NoQuantityMessage());
        return;
    }
    int16_t rows = d.AncRecords[static_cast<size_t>(idx) + 1].rows();
    if (host.SoilDialog(rows) != commands::SoilDialogAnswer::ToQuantity)
        return;
    const QString tendonName = k.tendonName();
    // The earth-retaining run's conditions go only when the engineer says so: いいえ goes no further.
    if (msubAnchor::RetainingQuantities(d) && !msubAnchor::MayReplaceRetainingQuantities(d, tendonName, true))
        return;
    AdoptPattern(d, idx, *pattern, host);
    // The conditions of the pattern's tendon made as every road that confirms a tendon makes them,
    // keeping what the engineer typed: the types' counts and remarks by their place while the
    // conditions were of this case (another tendon of it, or the same), else by their anchor
    // length. What could not be kept, and counts that go to the types of another case, are said
    // before the window shows them.
    if (const std::optional<msubAnchor::TypedTypes> types = MakeSuuryouJyouken(d, idx + 1); types && types->told())
        info(msubAnchor::QuantitiesRetakenMessage(tendonName, *types));
    host.ToQuantityWindow();
}

void Hanryokutai(KekkaForm& form, Design& d, KekkaHost& host)
{
    auto flag = flagBackToZero(d);
    const int idx = CheckedIndexOrMessage(form, d);
    if (idx < 0)
        return;
    if (recordOf(d, idx).td() == 0) {
        info(NoHanryokutaiMessage());
        return;
    }
    hanrept::DetailSource source;
    {
        d.GaisanFlags[0] = 1;
        Hourglass pointer(host);
        const auto stored = std::make_unique<layout::StoredCase>();
        const bool computed = layout::ComputeStoredCase(d, idx, *stored);
        bas_Gaisan::CreateGaisanCalc(d);
        auto release = AtExit([&d] { bas_Gaisan::ReleaseGaisanCalc(d); });
        priceOrClear(d, idx, 0, 1);
        // The groups of the pattern as the search stored them, their costs from this pricing
        // on the basis of the result list: its amounts per 10 m of slope shared over the ranges.
        Pavek16::HanGroupSet groups = d.Results.At(idx).HanGroups;
        const ListAmounts totals = ListAmountsOf(d, idx);
        FillGroupCosts(d, idx, groups, totals);
        source.HanGroups = GroupsByRange(d, idx, groups);
        if (computed) {
            source.FaceAngles = stored->Case.Work.FaceAngles;
            source.AttachAngles = stored->Case.Work.AttachAngles;
        }
        if (d.CostSettings.maintenanceOn() == -1)
            source.HanGroupCount = totals.Maint >= 0 ? totals.Maint : Ostrel16::kNoAmount;
        else
            source.HanGroupCount = 0;
        SetHanReportValues(d, idx);
        // Priced and ready: only now is the pattern shown.
        host.ShowOnSection(static_cast<int16_t>(idx));
    }
    host.ShowHanRept(static_cast<int16_t>(idx + 1), source);
}

void Gaisan(KekkaForm& form, Design& d, commands::CostWorkKind kind, KekkaHost& host)
{
    auto flag = flagBackToZero(d);
    const int idx = CheckedIndexOrMessage(form, d);
    if (idx < 0)
        return;
    // A pattern the search stopped for the ground its anchors drill is never priced: its lengths
    // by soil would be those of the layer above.
    if (const KekkaRecord& k = recordOf(d, idx); StoppedForUnseenGround(k)) {
        info(NotDesignedMessage(NoGaisanMessage(), k));
        return;
    }
    Hourglass pointer(host);
    // A pattern that cannot be computed again is not priced.
    if (!layout::ComputeStoredCase(d, idx, *std::make_unique<layout::StoredCase>())) {
        pointer.set(false);
        info(NoGaisanMessage());
        return;
    }
    if (d.AncEngine) {
        // The options of the calculations that follow, for the time of this request.
        Ostrel16::CalcOption option(*d.AncEngine);
        option.Reset();
        option.SetMode(1);
        option.SetRsiHoleType(d.RsiHoleType);
        option.SetRsiPourCount(d.RsiPourCount);
    }
    bas_Gaisan::CreateGaisanDB(d);
    auto release = AtExit([&d] { bas_Gaisan::ReleaseGaisanDB(d); });
    bas_Gaisan::SetGaisanData(d, idx + 1, 1, commands::Number(kind), 1);
    // Priced: only now is the pattern shown.
    host.ShowOnSection(static_cast<int16_t>(idx));
}

void SettingAnchor(KekkaForm& form, Design& d, KekkaHost& host)
{
    auto flag = flagBackToZero(d);
    const int idx = CheckedIndexOrMessage(form, d);
    if (idx < 0)
        return;
    const KekkaRecord& k = recordOf(d, idx);
    if (!IsDesigned(k)) {
        info(NotDesignedMessage(NoSettingAnchorMessage(), k));
        return;
    }
    if (msg::MsgBox(SettingAnchorQuestion(), msg::vbYesNo + msg::vbInformation) != msg::vbYes)
        return;
    const auto pattern = std::make_unique<layout::StoredCase>();
    {
        Hourglass pointer(host);
        d.GaisanFlags[0] = 1;
        // The pattern computed again: its design record is what the single design takes over.
        if (!layout::ComputeStoredCase(d, idx, *pattern)) {
            pointer.set(false);
            info(NoSettingAnchorMessage());
            return;
        }
        bas_Gaisan::CreateGaisanCalc(d);
        auto release = AtExit([&d] { bas_Gaisan::ReleaseGaisanCalc(d); });
        priceOrClear(d, idx, 0, 1);
        // The record and the price are the pattern's: only now is it shown.
        host.ShowOnSection(static_cast<int16_t>(idx));
    }
    d.GaisanFlags[0] = 0;
    const QString tendonName = k.tendonName();
    AdoptPattern(d, idx, *pattern, host);
    // One pattern, one tendon: another tendon of the case the quantity conditions are of makes them
    // again (earlier versions kept them beside the new adoption).
    if (const std::optional<msubAnchor::TypedTypes> types = RetakeQuantitiesForAdoption(d, idx, tendonName))
        info(msubAnchor::QuantitiesRetakenMessage(tendonName, *types));
    // The single design takes the vertical spacing as given.
    d.AncInput.setVerticalGiven(-1);
    host.ToAnchorSettings();
}

void AnchorReport(KekkaForm& form, Design& d, commands::EngineReportOutput output, KekkaHost& host)
{
    auto flag = flagBackToZero(d);
    const int idx = CheckedIndexOrMessage(form, d);
    if (idx < 0)
        return;
    std::vector<double> lengths;
    const auto stored = std::make_unique<layout::StoredCase>();
    bool computed = false;
    {
        d.GaisanFlags[0] = 1;
        Hourglass pointer(host);
        computed = layout::ComputeStoredCase(d, idx, *stored);
        if (computed)
            lengths.assign(stored->Case.Work.RowTotalLengths.begin(), stored->Case.Work.RowTotalLengths.end());
    }
    // The report of the pattern's design record, as computed again (the design's record when the
    // pattern could not be computed).
    if (d.AncEngine)
        d.AncEngine->PrintAnchorReport(computed ? stored->Case.AncInput : d.AncInput, PatternOf(d, idx).Spec, lengths,
                                       commands::Number(output));
    // Reported: only now is the pattern shown.
    Hourglass pointer(host);
    host.ShowOnSection(static_cast<int16_t>(idx));
}

} // namespace results
