/*
 * Designs and checks the structure that takes an anchor's reaction (concrete frames, blocks and
 * plates, bought products) and the steel wale of an earth-retaining wall. The values of a record
 * and its input set are first turned by basisOf into one set of design values in kN, m and N/mm²;
 * the design functions then return a choice with its checks and a fault code. The Fit methods
 * answer for one trial layout, while Calculate and PrintReport both run calculateBody, which fills
 * the result record and the report. Tables are read on demand and shared between calculators with
 * the same data folder. Between calls the object keeps the current record and the latest checks
 * and fault, so a new run replaces what the previous one left there.
 */
#include "engines/reaction/hancalc.h"

#include "platform/savefile.h"
#include "platform/screenhost.h"
#include "platform/vbnum.h"
#include "engines/reaction/settingsmodel.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace Pavek16 {

namespace {

// One tonne-force is 9.80665 kN, so a record in the older units with Td = 30 stands for about
// 294.2 kN.
constexpr double kGravity = 9.80665;

// One set of tables per data folder, read at its first use.
std::map<QString, std::shared_ptr<HanData>>& dataCache()
{
    // Being local to the function, the map is built at the first call and does not depend on the
    // initialisation order of other statics.
    static std::map<QString, std::shared_ptr<HanData>> cache;
    return cache;
}

// Calculators that name the same folder get the same HanData object, so a change made in place
// through one of them is seen by the others. The key is the folder text as given: two spellings of
// one folder count as two entries.
std::shared_ptr<HanData> sharedData(const QString& folder)
{
    // operator[] adds an empty slot for an unknown folder, and the reference lets the load below
    // fill that slot directly. If the load gave a null pointer, the next call would try again.
    auto& slot = dataCache()[folder];
    if (!slot)
        slot = HanData::load(folder);
    return slot;
}

// Allowable bending and shear stress of the wale steel (N/mm²): the default grade of the
// steel-grade table (its first row), SS400 for temporary works when the table is empty.
std::pair<double, double> waleAllowables(const HanData& data)
{
    // Rows without both values are passed over, so the pair comes from a single grade: bending
    // from one row is not combined with shear from another.
    for (const SteelGrade& g : data.steelGrades())
        if (g.bending > 0 && g.shear > 0)
            return {g.bending, g.shear};
    return {210.0, 120.0};
}

// Rounds to the 16-bit range of the record fields. A value outside it gives 0 instead of a wrapped
// number, for example 40000 becomes 0 and not -25536.
int16_t toInt16(double v)
{
    // The comparisons are negated on purpose: NaN fails both of them and so ends up here as well,
    // before CInt sees it.
    if (!(v > -32768.5) || !(v < 32767.5))
        return 0;
    return vb::CInt(v);
}

// The rebar table of the design record after a fit: rows 1 width, 2 height (mm), 3 bar
// counts, 4 bar diameter, 5 stirrup diameter, 6 stirrup pitch (mm); column 1 the vertical,
// column 2 the horizontal member or direction.
void writeRebarTable(HanDesignRecord& r, double width, double height, int bars1, int bars2, const RebarSize* bar,
                     const RebarSize* stirrup, double pitch)
{
    // Both columns get the same section, bar and stirrup; the bar count is the one value that may
    // differ between them. A null bar or stirrup writes zeros, which clears what an earlier fit
    // left in those rows.
    for (int c = 1; c <= 2; ++c) {
        r.setRebarTable(1, c, static_cast<float>(width));
        r.setRebarTable(2, c, static_cast<float>(height));
        r.setRebarTable(3, c, static_cast<float>(c == 1 ? bars1 : bars2));
        r.setRebarTable(4, c, bar ? static_cast<float>(bar->diameter) : 0.0f);
        r.setRebarTable(5, c, stirrup ? static_cast<float>(stirrup->diameter) : 0.0f);
        r.setRebarTable(6, c, stirrup ? static_cast<float>(pitch) : 0.0f);
    }
}

// The three section objects of a fit's answer in one allocation: each reference shares the
// ownership of the block, which lives while any of them does.
struct SectionRefsBlock {
    DanmenCommon common;
    TekkinRange tekkin;
    StirrupRange stirrup;
};

// Packs a choice into the three objects that callers exchange. The common part is copied from the
// input set, so changing the answer does not touch the set.
SectionRefs refsOf(const DanmenCommon& common, const SectionChoice& c)
{
    SectionRefs refs;
    const auto block = std::make_shared<SectionRefsBlock>();
    refs.DanmenCommonRef = DanmenCommonPtr(block, &block->common);
    refs.DanmenCommonRef->CopyFrom(common);
    refs.TekkinRangeRef = TekkinRangePtr(block, &block->tekkin);
    refs.StirrupRangeRef = StirrupRangePtr(block, &block->stirrup);
    if (c.bar) {
        // The chosen bar is written as both the smallest and the largest size. When
        // calculationCandidates reads these values back as rebarMin and rebarMax, the range has
        // shrunk to this one bar.
        refs.TekkinRangeRef->setRebarValue1(static_cast<int16_t>(c.bar->index));
        refs.TekkinRangeRef->setRebarValue2(static_cast<int16_t>(c.bar->index));
        refs.TekkinRangeRef->setRebarValue3(toInt16(c.bars));
    }
    StirrupRange& s = *refs.StirrupRangeRef;
    // Flags in these records follow the VB convention, -1 for true and 0 for false.
    // calculationCandidates tests for exactly -1, so writing 1 here would switch the stirrups off.
    s.setStirrupValue1(c.stirrup ? -1 : 0);
    s.setStirrupValue2(c.stirrup ? static_cast<int16_t>(c.stirrup->index) : 0);
    s.setStirrupValue3(static_cast<int16_t>(c.stirrup ? c.legs : 0));
    // The lower and the upper pitch get the same value, for the same reason as the bar sizes: a
    // repeated calculation stays with the chosen pitch.
    s.setStirrupValue4(toInt16(c.pitch));
    s.setStirrupValue5(toInt16(c.pitch));
    return refs;
}

// Copies a choice and its checks into the result fields of the record. A null choice means that
// nothing was designed and sets the values to 0.
void writeResults(HanDesignRecord& r, const SectionChoice* c, const CheckList& checks, double td, int16_t code)
{
    // The record has a fixed number of item slots, so surplus checks are dropped. Slots beyond n
    // are zeroed below because the record is usually a copy of one that may still hold older
    // results.
    const int n = std::min(checks.count(), static_cast<int>(HanDesignRecord::kResultItems.count));
    for (int i = 0; i < HanDesignRecord::kResultItems.count; ++i) {
        if (i < n) {
            r.setResultItemKind(i, static_cast<float>(static_cast<int>(checks[i].kind)));
            r.setResultItemDemand(i, static_cast<float>(checks[i].demand));
            // An item that is not checked has no limit: the unset value.
            r.setResultItemLimit(i, checks[i].checked ? static_cast<float>(checks[i].limit) : vb::kUnsetSingle);
        } else {
            r.setResultItemKind(i, 0);
            r.setResultItemDemand(i, 0);
            r.setResultItemLimit(i, 0);
        }
    }
    r.setResultItemCount(static_cast<int16_t>(n));
    r.setResultMoment(c ? static_cast<float>(c->moment) : 0.0f);
    r.setResultShear(c ? static_cast<float>(c->shear) : 0.0f);
    r.setResultPressure(c ? static_cast<float>(c->pressure) : 0.0f);
    r.setResultBeta(c ? static_cast<float>(c->beta) : 0.0f);
    r.setResultShare(c ? static_cast<float>(c->share) : 0.0f);
    r.setResultWidth(c ? static_cast<float>(c->width) : 0.0f);
    // The deflection is stored multiplied by 1000, so 0.0042 in the choice becomes 4.2 in the
    // record.
    r.setResultDeflection(c ? static_cast<float>(c->deflection * 1000) : 0.0f);
    // A force that is infinite or not a number is stored as 0, since this also runs for a
    // calculation rejected because of its force.
    r.setResultTd(static_cast<float>(std::isfinite(td) ? td : 0.0));
    // The codes used by the callers: -1 a suitable choice was found, 0 the calculation ran but
    // nothing suits, 1 it could not run. Records not yet calculated hold vb::kUnsetInt, so 0 must
    // not be taken for "no result".
    r.setResultCode(code);
}

// The ground bearing of a bought product: checked against qa when qa is used and the choice
// is not by the anchor force alone; otherwise reported as not checked.
void addProductBearing(CheckList& checks, double pressure, const DesignBasis& b, const ProductRequest& r)
{
    // Both conditions are needed: with haichiType 1 alone, or with the anchor-force option under
    // another haichiType, the pressure is still compared with qa.
    const bool byForceOnly = r.haichiType == 1 && r.minByAnchorForce;
    if (b.bearingUsed && !byForceOnly)
        checks.add(CheckKind::Bearing, pressure, b.qa);
    else
        checks.addUnchecked(CheckKind::Bearing, pressure);
}

// The part of a fit's answer that every sectioned reaction body shares: the bars (and the
// stirrups where the body has them), the section objects and the chosen section's values.
template <class Out>
void writeChosenSection(Out& out, HanInputSet& set, const SectionChoice& c, bool withStirrups)
{
    // The bar and the candidate are dereferenced without a test, so this may run only for a choice
    // with found set. The fits return before this call otherwise.
    out.setSpec1Name(c.bar->name);
    out.setSpec1No(toInt16(c.bars));
    out.setSpec2Name(withStirrups && c.stirrup ? c.stirrup->name : QString());
    // With stirrups this number is their pitch and not a count, unlike Spec1No, which holds the
    // number of bars.
    out.setSpec2No(withStirrups && c.stirrup ? toInt16(c.pitch) : 0);
    out.Refs = refsOf(*set.GenbaFrame()->DanmenCommon(), c);
    out.setSectionCode(static_cast<int16_t>(c.candidate->position));
    out.setSectionValues(0, static_cast<float>(c.cover));
    out.setSectionValues(1, static_cast<float>(c.depth));
}

} // namespace

HanCalc::HanCalc()
{
    // Just the folder name is set here; the tables are read when something first asks for them, so
    // SetDataFolder can still redirect the calculator at no cost.
    dataFolder_ = shippedDataFolder();
}

HanCalc::~HanCalc() = default;

void HanCalc::SetAppPath(const QString& path) { appPath_ = path; }

// Drops this object's hold on the tables, and the next call of data() fetches those of the new
// folder. The cache keeps the old folder's tables, so switching back does not read them again.
void HanCalc::SetDataFolder(const QString& folder)
{
    dataFolder_ = folder;
    data_.reset();
}

// Callable from const methods because filling data_ is a delayed load and not a change of the
// calculator's settings. Once set, data_ stays until SetDataFolder or ReloadData drops it.
void HanCalc::ensureData() const
{
    if (!data_)
        data_ = sharedData(dataFolder_);
}

// The reference belongs to the shared tables. Do not keep it across ReloadData, which may release
// the last owner of the object.
const HanData& HanCalc::data() const
{
    ensureData();
    return *data_;
}

void HanCalc::Init(int16_t& result)
{
    ensureData();
    // Gives 1 when the loaded tables report something missing and 0 otherwise. The tables stay in
    // use in both cases; the caller decides what to do.
    result = data_->missing().isEmpty() ? 0 : 1;
}

void HanCalc::ReloadData()
{
    // The cache entry has to go as well: resetting data_ alone would bring back the same cached
    // object and read nothing. Other calculators that already hold the old tables keep them until
    // they drop them.
    dataCache().erase(dataFolder_);
    data_.reset();
    ensureData();
}

double HanCalc::toKN(double force) const { return si_ ? force : force * kGravity; }

// Answers for the current record, which PutRecord, ResetRecords, a calculation or the settings
// window sets. The Fit methods do not change it.
int16_t HanCalc::HanType() const { return hanEngineType(current_.hanTypeIndex()); }

void HanCalc::PutRecord(const HanDesignRecord& record) { current_ = record; }

// Forgets the checks of the last case, while the last fault stays readable.
void HanCalc::EndCaseRun(int16_t /*type*/) { lastChecks_.clear(); }

// ---------------------------------------------------------------------------------------------
// Defaults of the records

void HanCalc::ResetRecords(HanDesignRecord& r, HanAuxRecord& aux)
{
    r.clear(); // every number 0, every text empty, every variant Empty
    r.setHanTypeIndex(HanTypeCode::FrameCastInPlace);
    r.setMaterial(QStringLiteral("コンクリート"));
    r.setDesignMethod(1); // allowable stresses
    r.setHanName(QStringLiteral("現場打コンクリートのり枠工"));
    r.setShapeCode11(1); // FFU plates: square
    r.setSubgradeReaction(2.0f); // 2.0 × 10⁴ kN/m³
    r.setBeamElasticity(2.5f);   // 2.5 × 10⁴ N/mm²
    r.setQa(200.0f);
    // -1 turns the bearing check against qa on; basisOf treats any other value as off.
    r.setQaFlag(-1);
    r.setDesignStrength(24.0f);
    r.setAllowableCompression(8.0f);
    r.setAllowableShear(0.39f);
    r.setAllowablePunchingShear(0.90f);
    r.setAllowableBond(1.6f);
    r.setAllowableTension(180.0f);
    r.setUltimateBearing(600.0f);
    // Marks the record as not calculated. The 0 left by clear() would read as "calculated, nothing
    // suitable".
    r.setResultCode(vb::kUnsetInt);
    const auto [bending, shear] = waleAllowables(data());
    r.setWaleAllowBending(static_cast<float>(bending));
    r.setWaleAllowShear(static_cast<float>(shear));
    // Defaults of the layout at +1216/+1220, kept so that new records match the saved ones; the
    // anchor take-over overwrites them and the wale design does not read them.
    r.setWalePlateSide(1.0f);
    r.setWaleDrillDiameter(3.0f);
    r.setWaleResult(vb::kUnsetInt);
    r.setType17Choice1(1); // type 17: choices 1 of the two option arrays
    r.setType17Options1(1, 0.10f);
    r.setType17Options1(2, 0.20f);
    r.setType17Options1(3, 0.30f);
    r.setType17Choice2(1);
    r.setType17Options2(1, 0.10f);
    r.setType17Options2(2, 0.15f);
    r.setType17Options2(3, 0.20f);
    r.setReactionBodyOption(-1);

    // The auxiliary record is cleared first and then gets its exceptions, because some of its
    // fields mean "not set" by a special value and not by 0.
    aux.clear();
    aux.setEngineValue(0, vb::kUnsetSingle);
    aux.setEngineValue(1, vb::kUnsetSingle);
    aux.setEngineReal(vb::kUnsetDouble);
    for (int g = 1; g <= 4; ++g) {
        aux.setGroupValue(g, 5, -1);
        aux.setGroupValue(g, 6, -1);
    }
    // The fresh record also becomes the current one, so HanType and GetSectionTableText answer for
    // the default type from here on.
    current_ = r;
}

void HanCalc::UpgradeRecord(const HanDesignRecord& record, HanDesignRecord& result) const
{
    // Works on a copy and fills in just the values that are missing, so allowables already stored
    // in the record survive. The current record is left alone.
    result = record;
    const auto [bending, shear] = waleAllowables(data());
    // Written as "not greater than 0" so that zero, negative values and NaN all get the default.
    if (!(result.waleAllowBending() > 0))
        result.setWaleAllowBending(static_cast<float>(bending));
    if (!(result.waleAllowShear() > 0))
        result.setWaleAllowShear(static_cast<float>(shear));
    if (!(result.walePlateSide() > 0))
        result.setWalePlateSide(1.0f);
    if (!(result.waleDrillDiameter() > 0))
        result.setWaleDrillDiameter(3.0f);
    // Results of an older engine are not ours: marked as not calculated.
    result.setResultCode(vb::kUnsetInt);
    result.setWaleResult(vb::kUnsetInt);
}

// ---------------------------------------------------------------------------------------------
// Design values

DesignBasis HanCalc::basisOf(const HanDesignRecord& r, const SeinouKeisuu& seinou) const
{
    // This is the one place where the calculator's unit setting meets the record's strengths and
    // ground values. The design functions receive converted values and need not know the setting;
    // the force itself goes through toKN.
    const HanData& tables = data();
    DesignBasis b;
    const double force = si_ ? 1.0 : kGravity;     // tf → kN
    // One kgf/cm² is 0.0980665 N/mm², so an allowable of 80 becomes about 7.85 N/mm².
    const double stress = si_ ? 1.0 : kGravity / 100; // kgf/cm² → N/mm²
    // The result is in kN/m³: 2.0 gives 20000 in SI, while 2.0 kgf/cm³ gives 19613.3.
    b.k = r.subgradeReaction() * (si_ ? 1e4 : kGravity * 1e3);   // 10⁴ kN/m³ (SI) or kgf/cm³
    // The result is in kN/m²: 2.5 gives 25,000,000 in SI and 24,516,625 from the older unit.
    b.E = r.beamElasticity() * (si_ ? 1e7 : kGravity * 1e6);     // 10⁴ N/mm² (SI) or 10⁵ kgf/cm²
    b.bearingUsed = r.qaFlag() == -1;
    // Pressures use the force factor alone because the area is in m² under both settings: tf/m² to
    // kN/m² is again a factor of 9.80665.
    b.qa = r.qa() * force;
    b.qu = r.ultimateBearing() * force;
    const int16_t typeCode = r.hanTypeIndex();
    // Limit state design exists for the two frame types alone. Another type whose record holds
    // method 0 is designed with allowable stresses.
    b.limitState = r.designMethod() == 0
        && (typeCode == HanTypeCode::FrameCastInPlace || typeCode == HanTypeCode::FrameSprayed);
    b.allowable.compression = r.allowableCompression() * stress;
    b.allowable.shear = r.allowableShear() * stress;
    b.allowable.punching = r.allowablePunchingShear() * stress;
    b.allowable.bond = r.allowableBond() * stress;
    b.allowable.tension = r.allowableTension() * stress;
    // The upper shear limit is not in the record; it is looked up by design strength, which must
    // be in N/mm² before the lookup.
    b.allowable.shearMax = tables.concreteFor(r.designStrength() * stress).shearMax;
    b.allowable.modular = 15;

    // These values are filled in whatever the design method, and v refers to b.limit, so each
    // assignment goes straight into the result.
    LimitStateValues& v = b.limit;
    v.fck = seinou.DesignStrength();
    v.Ec = seinou.YoungModulus();
    v.fyk = seinou.RebarYieldStrength();
    v.Es = seinou.RebarYoungModulus();
    v.fwyk = seinou.StirrupYieldStrength();
    v.k1 = seinou.SurfaceShapeFactor();
    v.k2 = seinou.QualityFactor();
    // Entered in millionths: 150 becomes 0.00015.
    v.shrinkage = seinou.ShrinkageValue() * 1e-6;
    // Types 0 to 2 stand for fixed factors and type 3 takes the value entered by the user. An
    // unknown type has no factor to fall back on, so it marks the limit state values as invalid.
    switch (seinou.CrackWidthFactorType()) {
    case 0:
        v.crackFactor = 0.005;
        break;
    case 1:
        v.crackFactor = 0.004;
        break;
    case 2:
        v.crackFactor = 0.0035;
        break;
    case 3:
        v.crackFactor = seinou.CrackWidthFactorValue();
        break;
    default:
        v.valid = false;
    }
    v.stirrupLimit = seinou.ShearRebarStressLimit();
    // The coefficient groups do not map one to one: Gamma6 alone supplies the two load factors,
    // the web and stirrup factors and the permanent share. Check the index as well as the group
    // when changing a line here.
    const GammaKeisuu& g = *seinou.GammaKeisuu();
    v.gammaC = g.Gamma1(1);
    v.gammaS = g.Gamma2(1);
    v.gammaBBending = g.Gamma3(1);
    v.gammaBShear = g.Gamma3(2);
    v.gammaBWeb = g.Gamma6(3);
    v.gammaBStirrup = g.Gamma6(4);
    v.gammaI = g.Gamma5(1);
    v.gammaIService = g.Gamma5(2);
    b.loadFactor = g.Gamma6(1);
    b.serviceLoadFactor = g.Gamma6(2);
    b.analysisFactor = g.Gamma4(1);
    b.serviceAnalysisFactor = g.Gamma4(2);
    b.permanentShare = g.Gamma6(5);
    // An unset value (-1E+38) or one that is not finite makes the check impossible; left in,
    // the product of two unset factors alone is 1E+76.
    for (double f : {v.gammaC, v.gammaS, v.gammaBBending, v.gammaBShear, v.gammaBWeb, v.gammaBStirrup, v.gammaI,
                     v.gammaIService, b.loadFactor, b.serviceLoadFactor, b.analysisFactor, b.serviceAnalysisFactor,
                     b.permanentShare, v.k1, v.k2, v.stirrupLimit, v.fwyk, v.fck, v.Ec, v.fyk, v.Es, v.crackFactor})
        if (!(f > 0) || !std::isfinite(f))
            v.valid = false;
    // Tested apart from the factors above because a shrinkage of exactly 0 is allowed, while a
    // factor of 0 is not.
    if (!(v.shrinkage >= 0) || !std::isfinite(v.shrinkage))
        v.valid = false;

    b.rebarLengthMethod = r.tekkinLength();
    b.stirrupsIgnored = r.stirrupNote() != 0;
    // Width and box-out are the record's own values here. The fits overwrite them with those of
    // their request, and so must do it after calling basisOf.
    b.plateWidth = r.groupValue(1);
    b.boxOut = r.groupValue(2);
    b.largeDrill = r.largeDrill();
    return b;
}

// ---------------------------------------------------------------------------------------------
// Fits

void HanCalc::FitFrame(HanDesignRecord& record, HanAuxRecord& /*aux*/, const FitFrameRecord& in, HanInputSet& set,
                       FitFrameRecord& out)
{
    // The answer starts as a copy of the request, so fields that no step writes keep their input.
    // The section references are then emptied, so a failed fit does not hand back the request's
    // sections as its own.
    out = in;
    out.Refs = {};
    // Found stays 0 through every early return and becomes -1 only once a section is known.
    out.setFound(0);
    DesignBasis b = basisOf(record, *set.SeinouKeisuu());
    b.boxOut = in.BoxOutD1();
    FrameGeometry g;
    // Index 0 is the vertical and index 1 the horizontal direction. OverhangA holds the upper and
    // left overhangs, OverhangB the lower and right ones.
    g.vp = in.Pitches(0);
    g.a = in.Pitches(1);
    g.tateSpans = in.Spans(0);
    g.yokoSpans = in.Spans(1);
    g.upper = in.OverhangA(0);
    g.left = in.OverhangA(1);
    g.lower = in.OverhangB(0);
    g.right = in.OverhangB(1);
    // The candidate list and scratch_ are members so that a run of many fits can reuse them. Their
    // content belongs to the latest call, so two fits must not run on one calculator at the same
    // time.
    candidatesOf(*set.GenbaFrame()->DanmenList(), candidates_);
    const SectionChoice c = designFrame(g, toKN(in.Td()), b, candidates_, data(), scratch_);
    // Checks and fault are stored before the test of found, so the caller can still ask why a
    // trial failed.
    lastChecks_ = c.checks;
    lastFault_ = c.fault;
    if (!c.found)
        return;
    out.setFound(-1);
    out.setBeamWidth(toInt16(c.width));
    out.setBeamHeight(toInt16(c.height));
    writeChosenSection(out, set, c, true);
    // This goes into the caller's design record and not into the answer. calculationCandidates
    // later reads width, height and bar count from that table, which is how a fitted section
    // reaches Calculate.
    writeRebarTable(record, c.width, c.height, c.bars, c.bars, c.bar, c.stirrup, c.pitch);
}

void HanCalc::FitFlatBlock(HanDesignRecord& record, HanAuxRecord& /*aux*/, const FitHeibanRecord& in,
                           HanInputSet& set, FitHeibanRecord& out)
{
    out = in;
    out.Refs = {};
    out.setFound(0);
    DesignBasis b = basisOf(record, *set.SeinouKeisuu());
    // The request's values replace the record's here, as a fit is run for a trial layout that the
    // record does not hold yet.
    b.plateWidth = in.TendonValue();
    b.boxOut = in.BoxOutD1();
    b.kasouhariType = in.KasouhariType();
    b.kasouhariLimit = in.KasouhariLimit();
    // The overhangs run from the anchor to the edge, so the full side is twice that: 1.2 m gives a
    // block of 2.4 m.
    const double V = 2.0 * in.OverhangA(0);
    const double H = 2.0 * in.OverhangA(1);
    candidatesOf(*set.GenbaFrame()->DanmenList(), candidates_);
    const SectionChoice c = designFlatBlock(V, H, toKN(in.Td()), b, candidates_, data(), scratch_);
    lastChecks_ = c.checks;
    lastFault_ = c.fault;
    if (!c.found)
        return;
    // For plates the candidate's "bars" is the bar spacing in mm, not a count. A side of 2.0 m at
    // 150 mm gives floor(13.33) + 1 = 14 bars, the one added being the bar that closes the last
    // space.
    const int across = static_cast<int>(std::floor(V * 1000 / c.candidate->bars)) + 1;
    out.setFound(-1);
    out.setSectionSize1(toInt16(c.height));
    out.setSectionSize2(static_cast<float>(c.width));
    writeChosenSection(out, set, c, false);
    // Column 2 gets the count worked out from the spacing. The null stirrup sets rows 5 and 6 to
    // 0.
    writeRebarTable(record, c.width, c.height, c.bars, across, c.bar, nullptr, 0);
}

void HanCalc::FitCrossBlock(HanDesignRecord& record, HanAuxRecord& /*aux*/, const FitJyujiRecord& in, HanInputSet& set,
                            FitJyujiRecord& out)
{
    out = in;
    out.Refs = {};
    out.setFound(0);
    DesignBasis b = basisOf(record, *set.SeinouKeisuu());
    b.boxOut = in.BoxOutD1();
    const double V = 2.0 * in.OverhangA(0);
    const double H = 2.0 * in.OverhangA(1);
    candidatesOf(*set.GenbaFrame()->DanmenList(), candidates_);
    const SectionChoice c = designCrossBlock(V, H, toKN(in.Td()), b, candidates_, data(), scratch_);
    lastChecks_ = c.checks;
    lastFault_ = c.fault;
    if (!c.found)
        return;
    out.setFound(-1);
    // Size 1 is the width and size 2 the height here. The flat block and the continuous plate
    // store them the other way round, with the thickness first.
    out.setSectionSize1(toInt16(c.width));
    out.setSectionSize2(toInt16(c.height));
    writeChosenSection(out, set, c, true);
    writeRebarTable(record, c.width, c.height, c.bars, c.bars, c.bar, c.stirrup, c.pitch);
}

void HanCalc::FitContinuousPlate(HanDesignRecord& record, HanAuxRecord& /*aux*/, const FitRenzokuRecord& in,
                                 HanInputSet& set, FitRenzokuRecord& out)
{
    out = in;
    out.Refs = {};
    out.setFound(0);
    DesignBasis b = basisOf(record, *set.SeinouKeisuu());
    b.plateWidth = in.TendonValue();
    b.boxOut = in.BoxOutD1();
    b.kasouhariType = in.KasouhariType();
    b.kasouhariLimit = in.KasouhariLimit();
    // The anchors are laid out as for the frame, with several spans and four separate overhangs,
    // but the candidates are plate thicknesses and no stirrups are written.
    FrameGeometry g;
    g.vp = in.Pitches(0);
    g.a = in.Pitches(1);
    g.tateSpans = in.Spans(0);
    g.yokoSpans = in.Spans(1);
    g.upper = in.OverhangA(0);
    g.left = in.OverhangA(1);
    g.lower = in.OverhangB(0);
    g.right = in.OverhangB(1);
    candidatesOf(*set.GenbaFrame()->DanmenList(), candidates_);
    const SectionChoice c = designContinuousPlate(g, toKN(in.Td()), b, candidates_, data(), scratch_);
    lastChecks_ = c.checks;
    lastFault_ = c.fault;
    if (!c.found)
        return;
    out.setFound(-1);
    out.setSectionSize1(toInt16(c.height));
    out.setSectionSize2(static_cast<float>(c.width));
    writeChosenSection(out, set, c, false);
    // Unlike the flat block, both directions get the same bar count.
    writeRebarTable(record, c.width, c.height, c.bars, c.bars, c.bar, nullptr, 0);
}

void HanCalc::FitRcPlate(HanDesignRecord& record, HanAuxRecord& /*aux*/, const FitRcPlateRecord& in,
                         FitRcPlateRecord& out)
{
    out = in;
    out.setFound(0);
    // This type is designed without limit state values, so an empty set of coefficients is enough.
    // It is never changed and therefore shared by all calls.
    static const SeinouKeisuu none;
    const DesignBasis b = basisOf(record, none);
    const double x = in.TrialSides(0);
    // Cleared before the size test, so a side that is rejected at once does not leave the checks
    // of the previous trial behind.
    lastChecks_.clear();
    lastFault_ = InputFault::None;
    // The small allowance keeps a side that equals the room from being rejected through rounding.
    if (x > in.MaxSides(0) + 1e-6) // larger than the room: not placed
        return;
    const RcPlateChoice c = designRcPlate(x, toKN(in.Td()), b, data());
    lastChecks_ = c.checks;
    lastFault_ = c.fault;
    // The ground pressure is reported for a side that fails too, so it is written before the test
    // of found.
    out.setGroundPressure(static_cast<float>(c.pressure));
    if (!c.found)
        return;
    out.setFound(-1);
    out.setProductCode(static_cast<int16_t>(c.standard->code));
    // "%1" occurs twice and one argument fills both places: a side of 1.5 and a thickness of 0.25
    // give "RC受圧板 1.50×1.50×0.25".
    out.setProductName2(QStringLiteral("RC受圧板 %1×%1×%2")
                            .arg(vb::Format(x, QStringLiteral("0.00")), vb::Format(c.standard->thickness,
                                                                                  QStringLiteral("0.00"))));
    out.setPlateLength(static_cast<float>(x));
    out.setPlateSize(static_cast<float>(c.standard->thickness));
    out.setSpec1Name(c.bar->name);
    out.setSpec1No(toInt16(c.bars));
    out.setSpec2Name(QString());
    out.setSpec2No(0);
    // The base plate is tabled in mm and the answer wants metres, so 250 becomes 0.25. The
    // concrete plate's thickness is already in metres and is turned into mm for the rebar table
    // below.
    out.setPlateLengths(0, static_cast<float>(c.basePlate->side / 1000));
    out.setPlateLengths(1, static_cast<float>(c.basePlate->thickness / 1000));
    writeRebarTable(record, x * 1000, c.standard->thickness * 1000, c.bars, c.bars, c.bar, nullptr, 0);
}

void HanCalc::FitPlate(HanDesignRecord& record, HanAuxRecord& aux, const FitNijiRecord& in, FitNijiRecord& out)
{
    out = in;
    out.setFound(0);
    // Stays 0 on success. When nothing is found, the code from chooseProduct replaces it and tells
    // the caller the reason.
    out.setResultCode(0);
    static const SeinouKeisuu none;
    const DesignBasis b = basisOf(record, none);
    ProductRequest r;
    r.typeCode = record.hanTypeIndex();
    // The shape may depend on both records, so the auxiliary record is needed although this method
    // changes nothing in it.
    r.shape = productShapeCode(record, aux, r.typeCode);
    r.room = in.RoomLength();
    r.vSpace = in.Spaces(0);
    r.hSpace = in.Spaces(1);
    r.maxV = in.MaxSides(0);
    r.maxH = in.MaxSides(1);
    r.haichiType = in.HaichiType();
    r.td = toKN(in.Td());
    r.minSizeUse = in.MinSizeUse() == -1;
    // A negative minimum or NaN counts as no minimum.
    r.minSize = in.MinSize() > 0 ? in.MinSize() : 0;
    r.noneHaichi = in.NoneHaichi() == -1;
    r.semiSquare45 = in.SemiSquare45() == -1;
    // This option counts as set with any value other than 0, while the three flags above must be
    // exactly -1.
    r.minByAnchorForce = in.MinByAnchorForce() != 0;
    lastChecks_.clear();
    const ProductChoice c = chooseProduct(r, b, data());
    lastFault_ = c.fault;
    if (!c.found) {
        out.setResultCode(static_cast<int16_t>(c.resultCode));
        return;
    }
    const Product& p = *c.product;
    // Added after the choice is made, so it reports the pressure of the chosen product and takes
    // no part in selecting it.
    addProductBearing(lastChecks_, c.pressure, b, r);
    out.setFound(-1);
    out.setProductCode(static_cast<int16_t>(p.code));
    out.setProductName(p.name);
    out.setProductSizes(0, static_cast<float>(p.V));
    out.setProductSizes(1, static_cast<float>(p.H));
    out.setPlateLengths(0, static_cast<float>(c.extentV));
    out.setPlateLengths(1, static_cast<float>(c.extentH));
    out.setProductValue1(static_cast<float>(p.allowable));
    out.setProductValue2(static_cast<float>(c.pressure));
    out.setPlateSize(static_cast<float>(p.thickness));
    out.setProductValue3(static_cast<float>(p.mass));
    out.setProductFlag(c.tilted ? -1 : 0);
    // A product with no area of its own counts as a full rectangle: 1.5 by 2.0 gives 3.0.
    out.setProductValue4(static_cast<float>(p.area > 0 ? p.area : p.V * p.H));
    // A bought product has no bars to show, so the counts of an earlier concrete fit are removed
    // in both columns. The other rows of the table keep their content.
    record.setRebarTable(3, 1, 0);
    record.setRebarTable(3, 2, 0);
}

// ---------------------------------------------------------------------------------------------
// Single calculations

void HanCalc::Calculate(const HanDesignRecord& record, HanAuxRecord& aux, HanInputSet& set, HanReportInfo& report,
                        HanDesignRecord& result)
{
    // The order matters: the body makes the input record current, and the result has to replace it
    // before the window opens, because the window is given this calculator and may ask it for the
    // current type.
    calculateBody(record, aux, set, report, result);
    current_ = result;
    state_ = hanScreens().CalculationResult(*this, result, report);
}

void HanCalc::calculateBody(const HanDesignRecord& record, HanAuxRecord& aux, HanInputSet& set,
                            HanReportInfo& report, HanDesignRecord& result)
{
    // The result starts as a full copy of the input. reportFault relies on it, since it reads the
    // geometry and ground values for its message from the result.
    result = record;
    current_ = record;
    report.ClearResults();
    lastChecks_.clear();
    lastFault_ = InputFault::None;
    const int16_t code = record.hanTypeIndex();
    report.TypeNumber = hanEngineType(code);
    if (const HanTypeChoice* type = findHanType(code))
        report.TypeName = type->name;
    // Assumed until shown otherwise; reportFault takes it back when the input does not allow a
    // calculation.
    report.Calculated = true;
    DesignBasis b = basisOf(record, *set.SeinouKeisuu());
    // The kasouhari settings are taken over for the two plate types alone; for other types the
    // basis keeps its initial values.
    if (code == HanTypeCode::FlatBlock || code == HanTypeCode::ContinuousPlate) {
        b.kasouhariType = record.kasouhariType();
        b.kasouhariLimit = record.kasouhariLimit();
    }
    const double td = toKN(record.td());
    // The branches rely on the numeric order of the type codes: the sectioned types form one
    // unbroken range. A new code placed inside that range would be designed as a frame.
    if (code >= HanTypeCode::FrameCastInPlace && code <= HanTypeCode::ContinuousPlate)
        calculateSectioned(code, record, set, b, td, report, result);
    else if (code == HanTypeCode::RcPlate)
        calculateRcPlate(record, b, td, report, result);
    else
        calculateProduct(record, aux, b, td, report, result);
    // Has to come last, as it formats what the chosen branch wrote into the result and looks at
    // report.Calculated.
    SetReportFigures(result, report);
}

// Turns the stored figures into text. An empty text means "does not apply", which the windows can
// tell from a true 0.00.
void HanCalc::SetReportFigures(const HanDesignRecord& result, HanReportInfo& report)
{
    // The figures of the design as the result window and the report show them, written once.
    report.AncValue = report.Calculated ? vb::Format(result.resultTd(), QStringLiteral("0.00")) : QString();
    report.MomentValue.clear();
    report.ShearValue.clear();
    report.PressureValue.clear();
    if (!report.Calculated)
        return;
    // Moment and shear appear together or not at all: if just one of them is 0, it is shown as
    // "0.00" beside the other. A bought product has neither, so both stay empty.
    if (result.resultMoment() != 0 || result.resultShear() != 0) {
        report.MomentValue = vb::Format(result.resultMoment(), QStringLiteral("0.00"));
        report.ShearValue = vb::Format(result.resultShear(), QStringLiteral("0.00"));
    }
    if (result.resultPressure() != 0)
        report.PressureValue = vb::Format(result.resultPressure(), QStringLiteral("0.00"));
}

// Returns true when the fault ended the calculation; the result and report are then complete and
// the caller must return at once. With None it records that state and returns false.
bool HanCalc::reportFault(InputFault fault, double td, HanReportInfo& report, HanDesignRecord& result)
{
    lastFault_ = fault;
    if (fault == InputFault::None)
        return false;
    lastChecks_.clear();
    // The values the calculation was given (the result still holds the record's) beside the
    // reason, and where they are given: a calculation that cannot run designed nothing.
    auto m = [](double v) { return vb::Format(v, QStringLiteral("0.00")) + QStringLiteral(" m"); };
    // Row 1 holds the numbers of spans, row 2 the spacings, row 3 the upper and left and row 4 the
    // lower and right overhangs. Column 1 is vertical and column 2 horizontal, or upper/lower and
    // left/right.
    auto A = [&result](int r, int c) { return static_cast<double>(result.geometry(r, c)); };
    QString values;
    switch (fault) {
    case InputFault::TdMissing:
    case InputFault::TdInvalid:
        values = QStringLiteral("Td = ") + vb::Format(std::isfinite(td) ? td : 0.0, QStringLiteral("0.00"))
            + QStringLiteral(" kN");
        break;
    case InputFault::SpacingInvalid:
        values = QStringLiteral("縦間隔 ") + m(A(2, 1)) + QStringLiteral("、水平間隔 ") + m(A(2, 2));
        break;
    case InputFault::SpansInvalid:
        values = QStringLiteral("縦スパン数 ") + vb::Format(A(1, 1), QStringLiteral("0"))
            + QStringLiteral("、横スパン数 ") + vb::Format(A(1, 2), QStringLiteral("0"));
        break;
    case InputFault::SizeInvalid:
        // A single block is described by its full sides, so a stored 1.2 appears as 2.40 m. For
        // the other types the overhangs are the sizes in question, and the case falls through to
        // them.
        if (result.hanTypeIndex() == HanTypeCode::FlatBlock || result.hanTypeIndex() == HanTypeCode::CrossBlock) {
            values = QStringLiteral("縦 ") + m(2 * A(3, 1)) + QStringLiteral("、横 ") + m(2 * A(3, 2));
            break;
        }
        [[fallthrough]];
    case InputFault::OverhangInvalid:
        values = QStringLiteral("張出し長 上 ") + m(A(3, 1)) + QStringLiteral("、下 ") + m(A(4, 1))
            + QStringLiteral("、左 ") + m(A(3, 2)) + QStringLiteral("、右 ") + m(A(4, 2));
        break;
    case InputFault::SubgradeInvalid:
        values = QStringLiteral("地盤反力係数 ") + vb::Format(result.subgradeReaction(), QStringLiteral("0.000"));
        break;
    case InputFault::ElasticityInvalid:
        values = QStringLiteral("梁の弾力係数 ") + vb::Format(result.beamElasticity(), QStringLiteral("0.000"));
        break;
    case InputFault::BearingInvalid:
        values = QStringLiteral("地盤の許容支持力 ") + vb::Format(result.qa(), QStringLiteral("0.0"));
        break;
    default:
        break;
    }
    // No choice and an empty check list set the result values and items to 0, so figures copied
    // from the input record cannot pass for results. Td is kept, and code 1 marks the calculation
    // as impossible.
    writeResults(result, nullptr, CheckList(), td, 1);
    report.Calculated = false;
    report.Passed = false;
    // The summary has two lines: the reason with the given values in brackets, then the place
    // where they are entered.
    report.Summary = faultText(fault);
    if (!values.isEmpty())
        report.Summary += QStringLiteral("（") + values + QStringLiteral("）");
    report.Summary += QLatin1Char('\n') + faultPlace(fault);
    return true;
}

void HanCalc::calculateSectioned(int16_t code, const HanDesignRecord& record, HanInputSet& set, const DesignBasis& b,
                                 double td, HanReportInfo& report, HanDesignRecord& result)
{
    // Kept in a local variable because the choice below still refers to its candidate further
    // down, where the bars across a flat block are counted.
    const std::vector<Candidate> candidates = calculationCandidates(code, record, set);
    auto A = [&](int r, int c) { return static_cast<double>(record.geometry(r, c)); };
    SectionChoice c;
    if (code == HanTypeCode::FlatBlock) {
        c = designFlatBlock(2 * A(3, 1), 2 * A(3, 2), td, b, candidates, data());
    } else if (code == HanTypeCode::CrossBlock) {
        c = designCrossBlock(2 * A(3, 1), 2 * A(3, 2), td, b, candidates, data());
    } else {
        FrameGeometry g;
        // The span counts are stored as real numbers, so they are rounded and not cut off: 2.9999
        // must give 3.
        g.tateSpans = static_cast<int>(std::lround(A(1, 1)));
        g.yokoSpans = static_cast<int>(std::lround(A(1, 2)));
        g.vp = A(2, 1);
        g.a = A(2, 2);
        g.upper = A(3, 1);
        g.left = A(3, 2);
        g.lower = A(4, 1);
        g.right = A(4, 2);
        c = code == HanTypeCode::ContinuousPlate ? designContinuousPlate(g, td, b, candidates, data()) : designFrame(g, td, b, candidates, data());
    }
    if (reportFault(c.fault, td, report, result))
        return;
    lastChecks_ = c.checks;
    report.AddChecks(c.checks);
    report.Passed = c.found;
    // Written for a failed design as well, with code 0, so the window can show the figures and the
    // check that was not met.
    writeResults(result, &c, c.checks, td, c.found ? -1 : 0);
    if (!c.found) {
        // There may be no failed check although nothing was found, for example with no candidates
        // to try, hence the test before the name is used.
        const CheckItem* failed = c.checks.firstFailure();
        report.Summary = QStringLiteral("許容規格なし");
        if (failed)
            report.Summary += QStringLiteral("（") + checkName(failed->kind) + QStringLiteral("）");
        return;
    }
    report.Summary = QStringLiteral("%1 × %2 mm  %3-%4")
                         .arg(vb::Format(c.width, QStringLiteral("0")), vb::Format(c.height, QStringLiteral("0")),
                              vb::Format(c.bars, QStringLiteral("0")), c.bar->name);
    // The chosen section is written back into the caller's input set, narrowing its bar and
    // stirrup ranges to the choice. A later calculation with the same set, such as the one for
    // printing, then starts from this section.
    const SectionRefs refs = refsOf(*set.GenbaFrame()->DanmenCommon(), c);
    set.DanmenCommon()->CopyFrom(*refs.DanmenCommonRef);
    set.TekkinRange()->CopyFrom(*refs.TekkinRangeRef);
    set.StirrupRange()->CopyFrom(*refs.StirrupRangeRef);
    // Same count as in FitFlatBlock, from the spacing held in the candidate: 2.4 m at 200 mm gives
    // 12 + 1 = 13 bars.
    const int across = (code == HanTypeCode::FlatBlock) ? static_cast<int>(std::floor(2 * A(3, 1) * 1000 / c.candidate->bars)) + 1 : c.bars;
    writeRebarTable(result, c.width, c.height, c.bars, across, c.bar, c.stirrup, c.pitch);
    // Rows 1 and 2 are read back by calculationCandidates as centre cover and effective depth, so
    // their order must agree with that method.
    result.setSectionValues(1, 1, static_cast<float>(c.cover));
    result.setSectionValues(1, 2, static_cast<float>(c.cover));
    result.setSectionValues(2, 1, static_cast<float>(c.depth));
    result.setSectionValues(2, 2, static_cast<float>(c.depth));
}

std::vector<Candidate> HanCalc::calculationCandidates(int16_t code, const HanDesignRecord& record,
                                                      const HanInputSet& set) const
{
    // The section of the range when one was handed over, else the candidates of the set.
    std::vector<Candidate> candidates = candidatesOf(*set.GenbaFrame()->DanmenList());
    const double givenWidth = record.rebarTable(1, 1);
    const double givenHeight = record.rebarTable(2, 1);
    // A record without a height carries no fitted section, so the whole list of the set is tried.
    // The negated test covers NaN too.
    if (!(givenHeight > 0))
        return candidates;
    if (code == HanTypeCode::FlatBlock || code == HanTypeCode::ContinuousPlate) { // plates: the candidates of the given thickness
        std::vector<Candidate> same;
        // Half a millimetre absorbs rounding of the stored value: 299.8 still matches a candidate
        // of 300, while 290 does not.
        for (const Candidate& c : candidates)
            if (std::fabs(c.height - givenHeight) < 0.5)
                same.push_back(c);
        // If no candidate has the given thickness, the full list is used, so the calculation may
        // then choose another thickness.
        return same.empty() ? candidates : same;
    }
    Candidate c;
    // Frames and cross blocks get one candidate built from the record and the set. The design can
    // then confirm or reject this section, but not move on to another size.
    c.position = 1;
    c.width = givenWidth;
    c.height = givenHeight;
    c.bars = static_cast<int>(std::lround(record.rebarTable(3, 1)));
    // With the maximum equal to the count, there is no room to add bars.
    c.barsMax = c.bars;
    c.centreCover = record.sectionValues(1, 1);
    c.depth = record.sectionValues(2, 1);
    const TekkinRange& tr = *set.TekkinRange();
    c.rebarMin = tr.RebarValue1();
    // A maximum below the minimum would make an empty range, so the minimum then serves as both.
    c.rebarMax = tr.RebarValue2() >= tr.RebarValue1() ? tr.RebarValue2() : tr.RebarValue1();
    const StirrupRange& st = *set.StirrupRange();
    c.stirrups = st.StirrupValue1() == -1;
    c.stirrupBar = st.StirrupValue2();
    // Stirrups without a stated number of legs count as having two.
    c.legs = st.StirrupValue3() > 0 ? st.StirrupValue3() : 2;
    c.pitchMin = st.StirrupValue4();
    c.pitchMax = st.StirrupValue5();
    return {c};
}

void HanCalc::calculateRcPlate(const HanDesignRecord& record, const DesignBasis& b, double td, HanReportInfo& report,
                               HanDesignRecord& result)
{
    // The side handed over (mm, text at +740), else the smallest side from 1.0 to 3.0 m.
    const double given = record.rcPlateSide().toDouble() / 1000;
    // The text is in mm: "1500" gives a side of 1.5 m. Empty or unreadable text converts to 0 and
    // so leads to the search below.
    RcPlateChoice rc;
    double side = 0;
    if (given > 0) {
        side = given;
        rc = designRcPlate(side, td, b, data());
    } else {
        // Counting in whole tenths gives the sides 1.0, 1.1 and so on up to 3.0 without the error
        // that adding 0.1 repeatedly would build up.
        for (int k = 10; k <= 30; ++k) {
            side = k / 10.0;
            rc = designRcPlate(side, td, b, data());
            // A fault ends the search, as it has to be reported and not hidden by trying on. If no
            // side suits, rc keeps the trial at 3.0 m, and its figures are the ones reported.
            if (rc.found || rc.fault != InputFault::None)
                break;
        }
    }
    if (reportFault(rc.fault, td, report, result))
        return;
    lastChecks_ = rc.checks;
    report.AddChecks(rc.checks);
    report.Passed = rc.found;
    // Carries the plate's figures in the form writeResults expects; fields not set here keep their
    // defaults.
    SectionChoice summary;
    summary.pressure = rc.pressure;
    summary.moment = rc.moment;
    summary.shear = rc.shear;
    summary.width = rc.width;
    summary.height = rc.standard ? rc.standard->thickness * 1000 : 0;
    writeResults(result, &summary, rc.checks, td, rc.found ? -1 : 0);
    if (!rc.found) {
        report.Summary = QStringLiteral("許容規格なし");
        return;
    }
    report.Summary = QStringLiteral("RC受圧板 %1×%1×%2")
                         .arg(vb::Format(side, QStringLiteral("0.00")),
                              vb::Format(rc.standard->thickness, QStringLiteral("0.00")));
    // Stored in mm, the unit it is read in, so calculating the result again checks this side and
    // does not search.
    result.setRcPlateSide(vb::CStr(side * 1000));
    result.setRcPlateThickness(vb::CStr(rc.standard->thickness * 1000));
    result.setBasePlateSide(vb::CStr(rc.basePlate->side));
    result.setBasePlateThickness(vb::CStr(rc.basePlate->thickness));
    result.setRcPlateBars(vb::CStr(rc.bars));
}

void HanCalc::calculateProduct(const HanDesignRecord& record, const HanAuxRecord& aux, const DesignBasis& b, double td,
                               HanReportInfo& report, HanDesignRecord& result)
{
    // Bought products: the smallest that carries the force, wherever it lies.
    ProductRequest r;
    r.typeCode = record.hanTypeIndex();
    r.shape = productShapeCode(record, aux, r.typeCode);
    // Unlike FitPlate, this request sets no room, spacing or largest size, so the force decides
    // and not the layout.
    r.haichiType = 1;
    r.td = td;
    r.noneHaichi = true;
    const ProductChoice p = chooseProduct(r, b, data());
    // A fault is bad input; a product that is merely not found has no fault and is reported
    // further down with code 0.
    if (reportFault(p.fault, td, report, result))
        return;
    CheckList checks;
    if (p.found)
        addProductBearing(checks, p.pressure, b, r);
    lastChecks_ = checks;
    report.AddChecks(checks);
    report.Passed = p.found;
    SectionChoice summary;
    // The pressure is the one figure known for a bought product. Moment, shear and the rest keep
    // their defaults.
    summary.pressure = p.pressure;
    writeResults(result, &summary, checks, td, p.found ? -1 : 0);
    report.Summary = p.found ? p.product->name : QStringLiteral("許容規格なし");
}

void HanCalc::CalcDodome(const HanDesignRecord& record, HanAuxRecord& /*aux*/, int16_t& modified,
                         HanDesignRecord& result, const HanReportInfo* heading)
{
    result = record;
    current_ = record;
    WaleRequest r;
    // The wale has its own force, spacing and inclination in the record, apart from the values of
    // the reaction structure.
    r.td = toKN(record.waleTd());
    r.spacing = record.waleSpacing();
    r.inclination = record.waleInclination();
    // The load per metre of wale: the anchor's horizontal force taken over from the anchor
    // calculation (+1212) over the spacing, else Td·cos α over the spacing (in designWale).
    const double th = toKN(record.waleTdHorizontal());
    // 300 kN at a spacing of 2.0 m give 150 kN per metre. A load of 0 tells designWale to work it
    // out from Td; the test of the spacing also avoids dividing by 0.
    r.load = th > 0 && r.spacing > 0 ? th / r.spacing : 0.0;
    r.spans = kWaleSpans;
    r.overhang = 0;
    r.members = kWaleMembers;
    const auto [bending, shear] = waleAllowables(data());
    // A value in the record takes precedence over the steel table, separately for bending and
    // shear.
    r.allowBending = record.waleAllowBending() > 0 ? record.waleAllowBending() : bending;
    r.allowShear = record.waleAllowShear() > 0 ? record.waleAllowShear() : shear;
    const WaleChoice w = designWale(r, data());
    // Tells "cannot be calculated" from "no section suits". In the second case a section is still
    // present, and its stresses are shown as the reason.
    const bool computable = r.spacing > 0 && w.load > 0 && w.section != nullptr;
    result.setWaleMoment(static_cast<float>(w.moment));
    result.setWaleShear(static_cast<float>(w.shear));
    result.setWaleSigma(static_cast<float>(w.sigma));
    result.setWaleTau(static_cast<float>(w.tau));
    result.setWaleLoadUsed(static_cast<float>(w.load));
    // Position 0 means that no section was chosen, even though the figures above may belong to a
    // section that was tried.
    result.setWaleSection(static_cast<int16_t>(w.found ? w.position : 0));
    result.setWaleResult(static_cast<int16_t>(!computable ? 1 : (w.found ? -1 : 0)));
    lastChecks_.clear();
    if (computable) {
        lastChecks_.add(CheckKind::SteelBending, w.sigma, r.allowBending);
        lastChecks_.add(CheckKind::SteelShear, w.tau, r.allowShear);
    }
    modified = -1;
    waleReport_.ClearResults();
    waleReport_.Wale = true;
    waleReport_.TypeName = QStringLiteral("鋼製腹起こし");
    // The heading comes from the anchor calculation and is optional; without it the report simply
    // has no such entries.
    if (heading) {
        waleReport_.AncInfo = heading->AncInfo;
        waleReport_.TendonSpec = heading->TendonSpec;
        waleReport_.Angle = heading->Angle;
        waleReport_.DrillDiameter = heading->DrillDiameter;
        waleReport_.SlopeGradient = heading->SlopeGradient;
    }
    // Shows Td itself, even when the load was derived from the horizontal force taken over.
    waleReport_.AncValue = vb::Format(r.td, QStringLiteral("0.00"));
    if (computable) {
        waleReport_.MomentValue = vb::Format(w.moment, QStringLiteral("0.00"));
        waleReport_.ShearValue = vb::Format(w.shear, QStringLiteral("0.00"));
    }
    waleReport_.Calculated = computable;
    waleReport_.Passed = computable && w.found;
    waleReport_.AddChecks(lastChecks_);
    if (!computable)
        waleReport_.Summary = QStringLiteral("計算できません（アンカー間隔または荷重が未設定です）") + QLatin1Char('\n')
                              + QStringLiteral("アンカー間隔（水平間隔）と荷重（設計アンカー力）は［土留めアンカー工］の"
                                               "「土留めアンカー工 設計条件」で入力し、その計算で選んだ設計から引き渡されます。");
    else if (w.found)
        waleReport_.Summary = w.section->name;
    else
        waleReport_.Summary = QStringLiteral("許容規格なし");
    hanScreens().WaleResult(*this, result, waleReport_);
}

QString HanCalc::ReportName(const HanDesignRecord& result, const HanReportInfo& report) const
{
    // Picks the name for the report by type: none for the RC plate, the product's name for bought
    // products, which calculateProduct left in the summary, and the main bar's name for the rest.
    const int16_t code = result.hanTypeIndex();
    if (code == HanTypeCode::RcPlate)
        return QString();
    if (code > HanTypeCode::RcPlate)
        return report.Passed ? report.Summary : QString();
    const double diameter = result.rebarTable(4, 1);
    // The record stores the bar's diameter and not its name, so the name is searched for. The
    // allowance of 0.05 covers the rounding of the stored float, and a diameter of 0 matches
    // nothing.
    for (const RebarSize& r : data().rebars())
        if (diameter > 0 && std::fabs(r.diameter - diameter) < 0.05)
            return r.name;
    return QString();
}

bool HanCalc::ShowReport(const HanDesignRecord& result, const QString& name, const HanReportInfo& report) const
{
    return ScreenHost<HanScreens>::report([&](HanScreens& screens) { return screens.Report(result, name, report); });
}

void HanCalc::PrintReport(HanDesignRecord& record, HanAuxRecord& aux, QString& name, HanInputSet& set,
                          HanReportInfo& report)
{
    // The report's content is the calculation of the range; the report layer prints it.
    HanDesignRecord result;
    // Calculates afresh without opening the result window. This still makes the record current,
    // and a successful section design also updates the input set, just as in Calculate.
    calculateBody(record, aux, set, report, result);
    report.PageNumbers = pageNo_ == -1;
    ShowReport(result, name, report);
}

// ---------------------------------------------------------------------------------------------
// Lists and values of the conditions window

GenbaFrameListPtr HanCalc::GetFrameList()
{
    const HanData& tables = data();
    auto list = std::make_shared<GenbaFrameList>();
    // One frame is added per sectioned type, even if the tables hold nothing for it, so a position
    // in the list corresponds to the type code.
    for (int16_t code = HanTypeCode::FrameCastInPlace; code <= HanTypeCode::ContinuousPlate; ++code) {
        auto frame = std::make_shared<GenbaFrame>();
        frame->DanmenList()->setSectionListSetting(0);
        for (const StandardSection& s : tables.standardSections()) {
            // The tables are keyed by the engine's type number, so the code has to be translated
            // before it is compared.
            if (s.type != hanEngineType(code))
                continue;
            auto d = std::make_shared<Danmen>();
            d->setExamined(s.use);
            d->setSectionValue1(s.width);
            d->setSectionValue2(s.height);
            d->setSectionValue3(s.bars);
            d->setSectionReal1(s.centreCover);
            d->setSectionReal2(s.depth);
            d->TekkinRange()->setRebarValue1(s.rebar[0]);
            d->TekkinRange()->setRebarValue2(s.rebar[1]);
            d->TekkinRange()->setRebarValue3(s.rebar[2]);
            StirrupRange& t = *d->StirrupRange();
            t.setStirrupValue1(s.stirrup[0]);
            t.setStirrupValue2(s.stirrup[1]);
            t.setStirrupValue3(s.stirrup[2]);
            t.setStirrupValue4(s.stirrup[3]);
            t.setStirrupValue5(s.stirrup[4]);
            frame->DanmenList()->Add(std::move(d));
        }
        // There is no break here: with several rows for one type, the last one stays.
        for (const StandardCommon& c : tables.standardCommons()) {
            if (c.type != hanEngineType(code))
                continue;
            frame->DanmenCommon()->setCommonValue1(c.value[0]);
            frame->DanmenCommon()->setCommonValue2(c.value[1]);
            frame->DanmenCommon()->setCommonValue3(c.value[2]);
        }
        list->Add(std::move(frame));
    }
    return list;
}

QString HanCalc::GetSectionTableText() const
{
    // Tab-separated column headings. The part after the first four columns is shared, with %1 left
    // for the one heading that differs between beams and plates.
    const QString ranges = QStringLiteral("\t芯かぶり(mm)\t有効高(mm)\t鉄筋径(最小)\t鉄筋径(最大)\t%1\tスターラップ\tスターラップ径\t組数\t間隔(最小)(mm)\t間隔(最大)(mm)");
    switch (current_.hanTypeIndex()) {
    case HanTypeCode::FrameCastInPlace:
    case HanTypeCode::FrameSprayed:
    case HanTypeCode::CrossBlock:
        return QStringLiteral("使用\t梁高(mm)\t梁幅(mm)\t主鉄筋本数(片側)") + ranges.arg(QStringLiteral("本数(最大)"));
    case HanTypeCode::FlatBlock:
    case HanTypeCode::ContinuousPlate:
        // A plate has no width and no largest bar count, so dashes keep those columns in place.
        // The fourth column is the bar spacing in mm, which is why the plate designs read the
        // candidate's bar number as a spacing.
        return QStringLiteral("使用\t厚さ(mm)\t－\t鉄筋間隔(mm)") + ranges.arg(QStringLiteral("－"));
    default:
        return QString();
    }
}

int16_t HanCalc::GetStandardSection(int16_t typeIndex, int16_t allTypes, int16_t /*reserved*/, int16_t editable,
                                    int32_t left, int32_t top, int32_t height, int32_t width)
{
    // The rectangle takes height before width, following the parameters. Swapping them would
    // compile without a warning, as both are plain integers.
    return hanScreens().StandardSection(*this, typeIndex, allTypes != 0, editable != 0,
                                        OwnerRect{left, top, height, width});
}

int16_t HanCalc::GetBoxOutD1(float& d1, int16_t flag)
{
    return hanScreens().BoxOutD1(*this, data().boxOutReferences(), d1, flag);
}

QString HanCalc::GetTypeName(int16_t typeCode, const QString& material) const
{
    // A material given by the caller wins over the type's own, while one made of blanks counts as
    // none. The text is returned without surrounding spaces.
    if (!material.trimmed().isEmpty())
        return material.trimmed();
    return typeCode == HanTypeCode::FrameSprayed ? QStringLiteral("モルタル") : QStringLiteral("コンクリート");
}

int16_t HanCalc::ProductList(int16_t typeCode, int16_t flag)
{
    return hanScreens().ProductList(*this, typeCode, flag);
}

bool HanCalc::RestoreProducts()
{
    // One failure makes the answer false but does not stop the loop, so the remaining files are
    // still restored.
    bool ok = true;
    if (!dataFolder_.isEmpty()) {
        for (const QString& name : productFileNames()) {
            QString source;
            // The order of the candidates is their priority: once a source is found, later ones
            // are ignored.
            for (const QString& candidate : defaultFileCandidates(dataFolder_, name))
                if (source.isEmpty() && QFile::exists(candidate))
                    source = candidate;
            if (source.isEmpty()) {
                ok = false;
                continue;
            }
            if (!savefile::copyOver(source, dataFilePath(dataFolder_, name)))
                ok = false;
        }
    }
    // The tables may not have been loaded yet, and data_ must point to an object before the call
    // below. With no folder set nothing is copied, but the reload still runs.
    ensureData();
    // The products are replaced inside the shared object, so other calculators on this folder see
    // them at once. ReloadData makes a new object instead.
    data_->reloadProducts(dataFolder_);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Screens

int16_t HanCalc::SettingsDialog(HanDesignRecord& record, HanAuxRecord& aux, HanInputSet& set, int32_t left,
                                int32_t top, int32_t height, int32_t width)
{
    // Cleared first, so while the window is open the state does not show the previous run; the
    // window's own answer in next is stored after it closes.
    state_ = 0;
    int16_t next = 0;
    const int16_t answer = hanScreens().SettingsDialog(*this, record, aux, set, OwnerRect{left, top, height, width}, next);
    state_ = next;
    // Taken over whatever the answer, so the current record follows the caller's record even when
    // the window was cancelled.
    current_ = record;
    return answer;
}

int16_t HanCalc::AllowableStressDialog(int16_t index)
{
    return hanScreens().AllowableStressDialog(*this, index);
}

int16_t HanCalc::SafetyFactorDialog(HanInputSet& set) { return hanScreens().SafetyFactorDialog(*this, set); }

int16_t HanCalc::RebarDialog() { return hanScreens().RebarDialog(*this); }

int16_t HanCalc::SteelDialog(int16_t index) { return hanScreens().SteelDialog(*this, index); }

int16_t HanCalc::GraspDialog() { return hanScreens().GraspDialog(*this); }

} // namespace Pavek16
