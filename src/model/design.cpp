/*
 * Resets the open design to the defaults of a new project, opens the engines' case run to a const
 * design, and decides whether facts recorded earlier still fit the design as it is now.
 * ResetNewDesign is the outermost reset: it has the engines fill their records, then runs the
 * smaller resets over them, and hands the unit system out at the end. Recognised layers are tied
 * to the section lines by a hash of those lines. Adopted patterns, confirmed tendons and quantity
 * cases are tied to the slope-anchor record by comparing spacing, rows and inclination within a
 * display tolerance.
 */
#include "model/design.h"

#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/hanreportinfo.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

void setRule(LengthRule& rule, int16_t mode, double fixedValue, double factor)
{
    rule.Mode = mode;
    rule.FixedValue = fixedValue;
    rule.Factor = factor;
}

// The fixed value keeps what it holds.
void setRuleKeepFixed(LengthRule& rule, int16_t mode, double factor)
{
    rule.Mode = mode;
    rule.Factor = factor;
}

// The four overhangs of a frame: half the spacing each.
template <class R> void resetHaridashi(R& r)
{
    setRule(r.HaridashiTop, 1, 0, 0.5);
    setRule(r.HaridashiBottom, 1, 0, 0.5);
    setRule(r.HaridashiLeft, 1, 0, 0.5);
    setRule(r.HaridashiRight, 1, 0, 0.5);
}

} // namespace

void resetSlopeProtection(::SlopeProtection& r)
{
    r.Use = 0;
    r.Name = QStringLiteral("のり枠");
    r.Tanka = 0;
    r.DailyOutput = vb::kUnsetSingle;
}

void resetFrameConditions(::FrameConditions& r)
{
    r.Reserved1 = 0;
    r.Reserved2 = 0;
    r.SpanCount = 4.0;
    r.HaridashiCut = 0;
    r.MinHaridashi = 0;
    r.Reserved3 = 1;
    r.Reserved4 = 0.5;
    resetHaridashi(r);
    r.KobariUse = 0;
    r.KobariInterval = 0;
    r.KobariShape = 0;
    r.KobariSize = 0;
    r.BoxOutD1 = 0;
}

void resetPlateConditions(::PlateConditions& r)
{
    r.KasouhariType = 2;
    // KasouhariLimit is kept.
    r.HaichiType = 1;
    setRule(r.SizeTate, 1, 0, 1.0);
    setRule(r.SizeYoko, 1, 0, 1.0);
    setRule(r.AkiTate, 1, 0, 0.5);
    setRule(r.AkiYoko, 1, 0, 0.5);
    r.BoxOutD1 = 0;
    r.Reserved = 0;
}

void resetCrossConditions(::CrossConditions& r)
{
    r.HaichiType = 1;
    setRuleKeepFixed(r.SizeTate, 1, 1.0);
    setRuleKeepFixed(r.SizeYoko, 1, 1.0);
    setRuleKeepFixed(r.AkiTate, 1, 0.5);
    setRuleKeepFixed(r.AkiYoko, 1, 0.5);
    r.HariKoteiType = 0;
    r.HariHaba = 0;
    r.HariNagasa = 0;
    r.BoxOutD1 = 0;
}

void resetContinuousConditions(::ContinuousConditions& r)
{
    r.KasouhariType = 2;
    // KasouhariLimit is kept.
    r.YokoSpanCount = 4;
    r.HaridashiCut = 0;
    r.MinHaridashi = 0;
    r.Reserved1 = 1;
    r.Reserved2 = 0.5;
    resetHaridashi(r);
    r.BoxOutD1 = 0;
}

void resetNijiConditions(::NijiConditions& r)
{
    r.HaichiType = 1;
    setRule(r.AkiTate, 1, 0, 0.5);
    setRule(r.AkiYoko, 1, 0, 0.5);
    r.MinSizeUse = 0;
    r.MinSize = vb::kUnsetDouble;
    r.NoneHaichi = 0;
    r.SemiSquare45 = 0;
    r.MinByAnchorForce = 0;
}

void resetViewSettings(ViewSettingsRecord& r)
{
    r.Xend = 100;
    r.Xstart = 0;
    r.Yend = 100;
    r.Ystart = 0;
    r.GridFlag = 1;
    r.AxisFlag = 1;
    r.GridIntervalX = 10;
    r.GridIntervalY = 10;
    r.ScaleIntervalX = 20;
    r.ScaleIntervalY = 20;
}


// The one place the design reaches its engines through a const design: the doors of the case
// run, which hand on the run's calls alone.
AncCaseDoor Design::AncCaseRun() const { return AncCaseDoor(const_cast<Design*>(this)->AncEngine.get()); }
// The cast is needed because a const design's ConstShared gives out only a const engine. The door
// keeps a plain pointer and no share of the engine, so it must not outlive the design's hold on
// it. Callers test the door before running anything, since the forwarding calls below use the
// pointer unchecked.
HanCaseDoor Design::HanCaseRun() const { return HanCaseDoor(const_cast<Design*>(this)->HanEngine.get()); }

// These forwards can be const because they change only the engine behind the pointer, not the door
// itself.
void AncCaseDoor::setErrorCode(int16_t value) const { engine_->setErrorCode(value); }
// The second check value comes before the first. Both are int16_t references, so a swapped call
// would still compile.
void AncCaseDoor::CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1,
                                Ostrel16::CheckSet& checks) const
{
    engine_->CalculateCase(input, checkArg2, checkArg1, checks);
}
void AncCaseDoor::EndCaseRun() const { engine_->EndCaseRun(); }

void HanCaseDoor::PutRecord(const HanDesignRecord& record) const { engine_->PutRecord(record); }
void HanCaseDoor::EndCaseRun(int16_t type) const { engine_->EndCaseRun(type); }
void HanCaseDoor::FitFrame(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitFrameRecord& in,
                           Pavek16::HanInputSet& set, Pavek16::FitFrameRecord& out) const
{
    engine_->FitFrame(record, aux, in, set, out);
}
void HanCaseDoor::FitFlatBlock(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitHeibanRecord& in,
                               Pavek16::HanInputSet& set, Pavek16::FitHeibanRecord& out) const
{
    engine_->FitFlatBlock(record, aux, in, set, out);
}
void HanCaseDoor::FitCrossBlock(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitJyujiRecord& in,
                                Pavek16::HanInputSet& set, Pavek16::FitJyujiRecord& out) const
{
    engine_->FitCrossBlock(record, aux, in, set, out);
}
void HanCaseDoor::FitContinuousPlate(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitRenzokuRecord& in,
                                     Pavek16::HanInputSet& set, Pavek16::FitRenzokuRecord& out) const
{
    engine_->FitContinuousPlate(record, aux, in, set, out);
}
void HanCaseDoor::FitRcPlate(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitRcPlateRecord& in,
                             Pavek16::FitRcPlateRecord& out) const
{
    engine_->FitRcPlate(record, aux, in, out);
}
void HanCaseDoor::FitPlate(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitNijiRecord& in,
                           Pavek16::FitNijiRecord& out) const
{
    engine_->FitPlate(record, aux, in, out);
}

// The reference points into the list this design holds, so it is good until ProposalList is
// replaced or released. The resets in this file leave the list alone.
CDataProposalList& Design::proposals()
{
    if (!ProposalList)
        ProposalList = std::make_shared<CDataProposalList>();
    return *ProposalList;
}

void SetDefaultFlags(Design& d)
{
    d.RsiHoleType = 1;
    d.RsiPourCount = 1;
}

void InitIndexTable(SoilClassTable& table)
{
    // Soil codes 2 粘性土 … 10 硬岩 → classes 1 粘性土・砂質土, 2 レキ質土, 3 玉石混り土, 4 軟岩, 5 硬岩.
    static constexpr int16_t kClass[11] = {0, 0, 1, 1, 2, 2, 2, 3, 4, 5, 5};
    // Codes 0 and 1 are skipped, so those entries keep what they hold. Code 6 gives class 2, code
    // 7 class 3 and code 8 class 4. The loop runs to the table's size, so kClass has to grow along
    // with SoilClassTable.
    for (size_t code = 2; code < table.size(); ++code)
        table[code] = kClass[code];
}

void ClearStrataTable(Design& d)
{
    d.TisouTishitu.fill(0);
    d.TisouName.fill(QString());
    d.TisouColor.fill(0xFFFFFF);
    d.TisouLeft.fill({});
}

uint64_t StrataLinesPrint(const Design& d)
{
    // This is the 64-bit FNV offset basis, and the multiplier in mix is the FNV prime. Changing
    // either, or the order in which values are mixed, would make prints already recorded stop
    // matching their lines.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const void* bytes, size_t n) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < n; ++i) {
            // The XOR comes before the multiplication; the other order would be FNV-1 and give
            // different prints.
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    constexpr int kLastStrataLine = 22;
    for (int line = 0; line <= kLastStrataLine; ++line) {
        if (line == 1 || line == 2)
            continue; // the slip surface and the anchorage ground make no layer
        // The stored count is clamped so that a wrong one cannot lead the loop past the points of
        // a line.
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
        if (line != 0 && n < 2)
            continue; // a line of one point takes no part in the layers
        const int32_t tag = line * 1000 + n;
        mix(&tag, sizeof tag);
        for (int i = 0; i < n; ++i) {
            const ZahyouPoint& pt = d.ZahyouXY.at(line, i);
            // The coordinates are brought to their stored form before hashing because mix compares
            // bytes: the slightest difference left in a double would change the print.
            const double x = KeptCoordinate(pt.X), y = KeptCoordinate(pt.Y);
            mix(&x, sizeof x);
            mix(&y, sizeof y);
        }
    }
    return h;
}

bool RecognisedLayersHold(const Design& d)
{
    return d.Recognised.Recorded && d.Recognised.Lines == StrataLinesPrint(d);
}

// When the recorded layers still fit the lines, only their copy of the lines is rebuilt. Otherwise
// the record is made anew from the view's lower edge, or left unrecorded when that edge is not a
// finite number.
void SettleOpenedLayers(Design& d)
{
    if (RecognisedLayersHold(d) && std::isfinite(d.Recognised.Bottom)) {
        d.Recognised.Section = RecognisedLinesOf(d);
        return;
    }
    // The memory of the layers' soils stays: it is known by the lines, not by this recognition.
    std::shared_ptr<const LayerSoilMemory> memory = std::move(d.Recognised.Memory);
    // This clears the whole record, so the memory has to be moved out before it and put back after
    // it.
    d.Recognised = {};
    d.Recognised.Memory = std::move(memory);
    // The view may be stored with its ends either way round, so the smaller one is taken: 0 and
    // 100 give 0, as do 100 and 0.
    const double bottom = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    if (!std::isfinite(bottom))
        return;
    d.Recognised.Recorded = true;
    d.Recognised.Bottom = bottom;
    // With the print taken from the present lines, RecognisedLayersHold stays true until a line
    // that counts is changed.
    d.Recognised.Lines = StrataLinesPrint(d);
    d.Recognised.Section = RecognisedLinesOf(d);
}

// The rule for which lines take part must stay the same as in StrataLinesPrint, or a matching
// print would no longer mean matching lines. The points are copied as they stand, without the
// rounding the print applies.
std::shared_ptr<const std::vector<std::vector<ZahyouPoint>>> RecognisedLinesOf(const Design& d)
{
    auto out = std::make_shared<std::vector<std::vector<ZahyouPoint>>>();
    constexpr int kLastStrataLine = 22;
    for (int line = 0; line <= kLastStrataLine; ++line) {
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
        if (line == 1 || line == 2 || (line != 0 && n < 2)) {
            out->emplace_back();
            continue;
        }
        std::vector<ZahyouPoint> points;
        points.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            points.push_back(d.ZahyouXY.at(line, i));
        out->push_back(std::move(points));
    }
    return out;
}

void ClearUnsetArray(Design& d)
{
    d.TanenkoParam.fill(vb::kUnsetDouble);
}

void InitLayerDefault(Design& d, int16_t index)
{
    if (index < 0 || index >= kNorimenSlots)
        vb::raise(vb::ErrSubscript, QStringLiteral("InitLayerDefault"));
    NorimenRange& r = d.NorimenRanges[static_cast<size_t>(index)];
    r.LineType = 0;
    r.TopIndex = 0;
    r.JyogaiTop = 0;
    r.BottomIndex = 0;
    r.JyogaiBottom = 0;
    r.JyogaiFlag = 0;
    r.Memo.clear();
    r.HaitiType = 4;
    // Only entries 1 to 4 are written here.
    r.HaitiValue[1] = 0;
    r.HaitiValue[2] = 0;
    r.HaitiValue[3] = 0.5;
    r.HaitiValue[4] = 0.5;
    r.SeigenType = 1;
    r.SeigenKeisuu = 0.5;
    r.SeigenLength = -32768;
    // A slot put back to its defaults no longer waits for its ends to be picked again.
    d.NorimenEndsTaken[static_cast<size_t>(index)] = false;
}

void InitLayerDefaults(Design& d)
{
    for (int16_t i = 0; i <= 9; ++i)
        InitLayerDefault(d, i);
}

void InitSortKeys(Design& d)
{
    d.Results.ResetSortKeys();
}

void InitGlobalDefaults(Design& d)
{
    for (int i = 0; i <= 2; ++i) {
        d.AutoRangeA.value(i) = 0;
        d.AutoRangeRows.value(i) = 0;
        d.AutoRangeAlpha.value(i) = vb::kUnsetDouble;
    }
    d.VPitchMode = 0;
    d.VPitchFactor = 1.0;
    d.VPitchFixed = 0;
    d.ThetaMode = 1; // "作図平均"
    d.ThetaValue = vb::kUnsetDouble;
    d.FreeLenRoundMode = 0;
    d.FreeLenRoundUnit = 0.5;
    d.AnchorageAllowanceOption = 1;
    d.AnchorageAllowance = 0.5;
    resetSlopeProtection(d.SlopeProtection);
    d.SakukoukeiType = 0;
    d.SakukoukeiValue = 0;
    // The fill has to come before the line for entry 3, which it would otherwise wipe.
    d.TekkinLengthType.fill(0);
    d.TekkinLengthType[3] = 1; // cross blocks: from the core cover
    d.HanInputOption = 0;
    resetFrameConditions(d.FrameConditions);
    resetPlateConditions(d.PlateConditions);
    resetCrossConditions(d.CrossConditions);
    resetContinuousConditions(d.ContinuousConditions);
    resetNijiConditions(d.NijiConditions);
}

// The check set and the anchor engine are reset in place, so whoever shares them sees the reset.
// The quantity conditions and the thickness list are replaced by new objects, so a shared pointer
// taken earlier goes on holding the previous design's data.
void InitDesignObjects(Design& d)
{
    d.AncCheckArgs.Second = 1;
    d.AncCheckArgs.First = 0;
    if (d.AncCheckSet)
        d.AncCheckSet->Reset();
    if (d.AncEngine)
        d.AncEngine->ResetForNewDesign();
    SetDefaultFlags(d);
    for (NorimenRange& r : d.NorimenRanges)
        r.MaxAnc = vb::kUnsetInt;
    d.SuuryouJyouken = std::make_shared<CDataSuuryouJyouken>();
    InitIndexTable(d.SuuryouDoshitsu);
    d.AttachAngleLimit = vb::kUnsetDouble;
    d.ThicknessList = std::make_shared<CDataThicknessList>();
    d.ThicknessOther = 0;
    d.ReportTitles = {QStringLiteral("標準断面図"), QStringLiteral("アンカー工法による比較表")};
}

void ResetDesignData(Design& d)
{
    d.ZahyouXY.Erase();
    // This loop covers every slot, including the last one, which InitLayerDefaults passes over.
    for (NorimenRange& r : d.NorimenRanges) {
        r.TopIndex = 0;
        r.BottomIndex = 0;
    }
    for (NorimenRange& r : d.NorimenRangesWork) {
        r.TopIndex = 0;
        r.BottomIndex = 0;
    }
    d.NorimenEndsTaken.fill(false);
    d.NoriPickTop = 0;
    d.NoriPickBottom = 0;
    d.ZahyouCount.fill(0);
    d.SuberiKeijyou.fill(0);
    // A new design starts with straight points on both lines, not with the arc codes of
    // the design before.
    d.TeityakuKeijyou.fill(0);
    ClearStrataTable(d);
    ClearUnsetArray(d);
    d.UnitSystem = UnitSystemCode::SI;
    d.CadOutMode = 0;
    // In a full reset these three settings come after the anchor engine has reset AncInput, and so
    // override what it put there. DodomeAncInput is left as the engine made it.
    d.AncInput.setAnchorRank(1);
    d.AncInput.setPullEffect(1);
    d.AncInput.setFormulaKind(1);
    resetViewSettings(d.DrawRange);
    InitLayerDefaults(d);
    InitGlobalDefaults(d);
    HanSectionObjectSet& s = d.HanSectionObjects;
    s.DanmenCommon = std::make_shared<Pavek16::DanmenCommon>();
    s.TekkinRange = std::make_shared<Pavek16::TekkinRange>();
    s.StirrupRange = std::make_shared<Pavek16::StirrupRange>();
    s.SeinouKeisuu = Pavek16::SeinouKeisuu::NewDefault(); // the engine's performance coefficients
    // The empty list remains only when the design has no reaction-body engine; otherwise the
    // engine's frame list takes its place.
    s.GenbaFrameList = std::make_shared<Pavek16::GenbaFrameList>();
    if (d.HanEngine)
        s.GenbaFrameList = d.HanEngine->GetFrameList();
    s.Uragome = std::make_shared<Pavek16::Uragome>();
    d.Results.Clear();
    // These records describe the design before. They are matched by a few figures only, so one
    // left behind could fit the new design by chance, for instance through the same spacing, rows
    // and inclination.
    d.SlopeBodyAnchor = {};
    d.SlopeBodyAnchorBackup = {};
    d.Adopted = {};
    d.QuantitiesCase = {};
    d.QuantitiesDesign = {};
    d.SingleConfirmed = {};
    d.Recognised = {};
    d.DesignModified = 0;
    d.AutoCalcModified = 0;
    d.JyoukenKakuteiFlag = 0;
    d.CaseValid = 0;
}

void ResetNewDesign(Design& d)
{
    if (d.AncEngine) {
        d.AncEngine->ResetRecord(d.AncInput);
        d.AncEngine->ResetRecord(d.DodomeAncInput);
    }
    InitDesignObjects(d);
    if (d.HanEngine)
        d.HanEngine->ResetRecords(d.HanInput, d.HanAuxInput);
    InitSortKeys(d);
    ResetDesignData(d);
    // The unit system goes out after ResetDesignData, which sets it to SI. Handed over any
    // earlier, the engines would get the previous design's units.
    if (d.AncEngine)
        d.AncEngine->SetUnitFlag(d.UnitSystem);
    // This engine takes a yes or no instead of the code: 0 gives false, and any other value counts
    // as SI.
    if (d.HanEngine)
        d.HanEngine->SetUnitFlag(d.UnitSystem != UnitSystemCode::Gravitational);
    if (d.CostEngine) {
        int16_t option = 0;
        d.CostEngine->Reset(d.CostSettings, option);
        d.CostEngine->SetSettings(d.CostSettings);
    }
}

// ---- the adopted pattern ----

namespace {

// Spacings and inclinations are singles a record keeps as typed or computed to 0.01 m and 0.1°:
// equal within half the last place a screen shows.
bool sameFigure(float a, float b, float half) { return std::fabs(static_cast<double>(a) - b) < half; }

} // namespace

// A pattern has a single inclination, so both ends of the record's inclination must match it; a
// record running from 20° to 25° does not hold a 20° pattern. The tolerances are strict: a spacing
// of 2.504 m matches 2.50 m, and 2.51 m does not.
bool AdoptedPattern::heldBy(const AncDesignRecord& r) const
{
    return Recorded && r.rows() == Rows && sameFigure(r.horizontalSpacing(), Spacing, 0.005f)
        && sameFigure(r.inclination(), Inclination, 0.05f) && sameFigure(r.inclinationEnd(), Inclination, 0.05f);
}

std::optional<std::array<int16_t, 4>> AdoptedTendonOf(const Design& d)
{
    if (!d.Adopted.heldBy(d.AncInput))
        return std::nullopt;
    return d.Adopted.Tendon;
}

std::optional<std::array<int16_t, 4>> PreferredTendonOf(const Design& d)
{
    if (const std::optional<std::array<int16_t, 4>> adopted = AdoptedTendonOf(d))
        return adopted;
    if (d.SingleConfirmed.heldBy(d.AncInput))
        return d.SingleConfirmed.Tendon;
    return std::nullopt;
}

int AdoptedResultOf(const Design& d)
{
    const AdoptedPattern& a = d.Adopted;
    if (!a.recorded())
        return -1;
    // The stored count and the list's real length may differ, so the smaller one limits the
    // search.
    const int count = std::min<int>(d.Results.KekkaMasterCount, static_cast<int>(d.Results.KekkaMasterList.size()));
    for (int k = 0; k < count; ++k) {
        // The per-tendon records count from 1, so result k belongs to record k + 1. With four
        // entries in AncRecords, only results 0 to 2 can be compared.
        if (static_cast<size_t>(k) + 1 >= d.AncRecords.size())
            break;
        const KekkaRecord& r = d.Results.KekkaMasterList[static_cast<size_t>(k)];
        const AncTendonResult& t = d.AncRecords[static_cast<size_t>(k) + 1];
        // The order is steel, method, standard, tendon number, the same as in
        // AdoptedPattern::Tendon; the arrays are compared entry by entry. If several results
        // match, the first one is returned.
        const std::array<int16_t, 4> tendon{t.steelCode(), t.methodCode(), t.standardCode(), t.tendonNumber()};
        if (r.rows() == a.Rows && sameFigure(r.horizontalSpacing(), a.Spacing, 0.005f)
            && sameFigure(r.inclination(), a.Inclination, 0.05f) && tendon == a.Tendon)
            return k;
    }
    return -1;
}

// The figures are copied unrounded; the tolerance is applied when cases are compared.
QuantityCase QuantityCase::Of(const AncDesignRecord& r)
{
    QuantityCase c;
    c.Recorded = true;
    c.Spacing = r.horizontalSpacing();
    c.Rows = r.rows();
    c.Inclination = r.inclination();
    c.InclinationEnd = r.inclinationEnd();
    return c;
}

// No figures are recorded for such a run. It is told apart by its flag alone, and heldBy is false
// for it whatever the slope-anchor record holds.
QuantityCase QuantityCase::OfEarthRetainingRun()
{
    QuantityCase c;
    c.EarthRetaining = true;
    return c;
}

bool QuantityCase::sameAs(const QuantityCase& o) const
{
    // Without figures on both sides, only the kind of case can be compared. Two unknown cases are
    // the same, an unknown case and an earth-retaining run are not, and a recorded case never
    // equals an unrecorded one.
    if (!Recorded || !o.Recorded)
        return Recorded == o.Recorded && earthRetaining() == o.earthRetaining();
    // Unlike an adopted pattern, a case has its own end inclination, so a range from 20° to 25°
    // equals only another such range.
    return Rows == o.Rows && sameFigure(Spacing, o.Spacing, 0.005f) && sameFigure(Inclination, o.Inclination, 0.05f)
        && sameFigure(InclinationEnd, o.InclinationEnd, 0.05f);
}

bool QuantityCase::heldBy(const AncDesignRecord& r) const { return Recorded && sameAs(Of(r)); }

QuantityCase InferredQuantitiesCase(const Design& d)
{
    const AdoptedPattern& a = d.Adopted;
    const CDataSuuryouJyouken* q = d.SuuryouJyouken.get();
    // A negative steel index is taken as no tendon chosen. The tendon number, Tendon[3], is not
    // compared, so conditions for another tendon of the same steel, method and standard still get
    // the adopted case.
    if (!a.recorded() || !q || q->KouzaiIndex() < 0 || q->KouzaiIndex() != a.Tendon[0]
        || q->KouhouIndex() != a.Tendon[1] || q->KikakuIndex() != a.Tendon[2])
        return {};
    QuantityCase c;
    c.Recorded = true;
    c.Spacing = a.Spacing;
    c.Rows = a.Rows;
    c.Inclination = a.Inclination;
    // The adopted pattern has only one inclination, so it serves as both ends.
    c.InclinationEnd = a.Inclination;
    return c;
}

bool ForgetChangedAdoption(Design& d)
{
    // False covers two cases: nothing was adopted, or the adoption still fits. Only Adopted is
    // cleared afterwards; the quantity case and the body's anchor stay recorded.
    if (!d.Adopted.recorded() || d.Adopted.heldBy(d.AncInput))
        return false;
    d.Adopted = {};
    return true;
}
