#include "engines/anchor/anccalc.h"

#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace Ostrel16 {
namespace {

// Ta ≥ Td is decided within this margin (kN), so that a design force typed in as a single
// (626.4 is 626.400024…) still finds the tendon whose Ta is 626.4.
constexpr double kForceTolerance = 1e-4;

const QString& effectText(uint8_t effect)
{
    static const QString both = QStringLiteral("引き止め効果　+　締め付け効果");
    static const QString pull = QStringLiteral("引き止め効果");
    static const QString tightening = QStringLiteral("締め付け効果");
    if (effect & 1)
        return (effect & 2) ? both : pull;
    return tightening;
}

const QString& captionPrefix(uint8_t designKind)
{
    static const QString slope = QStringLiteral("グラウンドアンカー工");
    static const QString retaining = QStringLiteral("土留めアンカー工");
    return designKind == AncDesignRecord::kEarthRetainingAnchors ? retaining : slope;
}

bool isSet(float v)
{
    return std::isfinite(v) && v != vb::kUnsetSingle;
}

// A computed double as a single field: values beyond the single range are held at its largest
// magnitude (a bond length of an almost frictionless ground stays "very long").
float toSingle(double v)
{
    constexpr double kMax = 3.4028234663852886e38;
    if (std::isnan(v))
        return 0.0f;
    return static_cast<float>(std::clamp(v, -kMax, kMax));
}

bool positive(double v)
{
    return std::isfinite(v) && v > 0.0;
}

// Separators of the folder texts the program hands over ("\" or "/") → "/", with a closing
// one.
QString folderText(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// Library-wide calculation options.
int16_t g_rsiHoleType = 1;
int16_t g_rsiPourCount = 1;

} // namespace

// ---------------------------------------------------------------------------------------------

void CalcOption::SetRsiHoleType(int16_t value) { g_rsiHoleType = value; }
void CalcOption::SetRsiPourCount(int16_t value) { g_rsiPourCount = value; }
int16_t CalcOption::RsiHoleType() { return g_rsiHoleType; }
int16_t CalcOption::RsiPourCount() { return g_rsiPourCount; }

// ---------------------------------------------------------------------------------------------

AncCalc::AncCalc() = default;
AncCalc::~AncCalc() = default;

void AncCalc::SetAppPath(const QString& path)
{
    appPath_ = folderText(path);
    if (!appPath_.isEmpty())
        limits_.load(appPath_ + QStringLiteral("AncLimits.ini"));
}

void AncCalc::SetDataFolder(const QString& path) { dataFolder_ = folderText(path); }
void AncCalc::SetDBFolder(const QString& path) { dbFolder_ = folderText(path); }

void AncCalc::LoadMasterDB(int16_t& ok)
{
    QString folder = dbFolder_;
    if (QDir::isRelativePath(folder))
        folder = dataFolder_ + folder;
    QString error;
    auto master = loadTendonMaster(folder, &error);
    if (!master) {
        lastError_ = error;
        ok = vb::False;
        return;
    }
    master_ = std::move(master);
    lastError_.clear();
    ok = vb::True;
}

void AncCalc::SetMaster(std::shared_ptr<const TendonMaster> master) { master_ = std::move(master); }

void AncCalc::GetLimits(AncLimits& limits) const { limits = limits_; }
void AncCalc::SetLimits(const AncLimits& limits) { limits_ = limits; }

bool AncCalc::SaveLimits() const
{
    if (appPath_.isEmpty())
        return false;
    return limits_.save(appPath_ + QStringLiteral("AncLimits.ini"));
}

void AncCalc::EndCaseRun()
{
    // Nothing of a search stays open between its cases; the last case's results are kept
    // for the reports, which read ResultCount afterwards.
}

// ---------------------------------------------------------------------------------------------
// The case

int16_t AncCalc::designCase(const AncDesignRecord& in, CaseValues& c) const
{
    using namespace KekkaStatus;
    const int16_t unit = unitSystem_;
    const bool gravitational = AncDesignRecord::unitIndex(unit) == 0;

    c.rows = in.rows();
    c.spacing = in.horizontalSpacing();
    c.alpha = in.inclination();
    const double vertical = in.verticalSpacing();
    c.vertical = vb::isUnset(vertical) ? vb::kUnsetSingle : toSingle(vertical);
    c.theta = isSet(in.slipGradient()) ? double(in.slipGradient()) : vb::kUnsetDouble;
    c.designKind = in.designKind();
    c.rank = in.anchorRank();
    c.restraint = in.restraintSetting();
    c.effect = uint8_t((in.pullEffect() == 1 ? 1 : 0) | (in.tighteningEffect() == 1 ? 2 : 0));
    c.td = 0;
    c.f = 0;

    // Allowable tendon force coefficients of the rank.
    const standard::TendonCoefficients* k = standard::tendonCoefficients(c.rank);
    if (!k)
        return NotComputable;
    c.cu = k->cu;
    c.cy = k->cy;

    // Ground–grout bond: τ with Fs, or the allowable friction τa without one.
    const double stressFactor = gravitational ? standard::kStressToSI : 1.0;
    if (in.designStandard() == AncDesignRecord::kStandardBuilding) {
        const float tauA = in.allowableFriction(unit);
        if (!isSet(tauA) || tauA <= 0.0f)
            return NotComputable;
        c.friction = tauA * stressFactor;
        c.fs = 1.0;
    } else {
        const float tau = in.skinFriction(unit);
        const float fs = in.safetyFactor();
        if (!isSet(tau) || tau <= 0.0f || !isSet(fs) || fs <= 0.0f)
            return NotComputable;
        c.friction = tau * stressFactor;
        c.fs = fs;
    }

    // Drilling diameter: the tendon's registered one, or the fixed value.
    c.drillFixed = 0;
    if (in.drillOption() == 1) {
        if (in.fixedDrillDiameter() <= 0)
            return NotComputable;
        c.drillFixed = in.fixedDrillDiameter();
    }

    // Design anchor force per anchor.
    if (in.tdGiven() != 0) {
        c.td = in.td();
    } else {
        const float pr = in.requiredForce(unit);
        if (!isSet(pr) || pr <= 0.0f || !isSet(c.spacing) || c.spacing <= 0.0f || !isSet(c.alpha))
            return NotComputable;
        const double prSI = pr * (gravitational ? standard::kForcePerMetreToSI : 1.0);
        if (c.designKind == AncDesignRecord::kEarthRetainingAnchors) {
            if (std::cos(c.alpha * 3.14159265358979323846 / 180.0) <= 1e-9)
                return NotComputable;
            c.td = standard::retainingAnchorForce(prSI, c.spacing, c.alpha);
        } else {
            if (c.rows <= 0 || vb::isUnset(c.theta))
                return NotComputable;
            const bool pull = c.effect & 1;
            const bool tightening = c.effect & 2;
            double tanPhi = 0.0;
            if (tightening) {
                const float t = in.tanPhi();
                if (!isSet(t))
                    return NotComputable;
                tanPhi = t;
            }
            double pfs = 1.0;
            if (in.formulaKind() == 0) {
                const float p = in.plannedSafetyFactor();
                if (!isSet(p) || p <= 0.0f)
                    return NotComputable;
                pfs = p;
            }
            c.f = standard::effectFactor(c.alpha, c.theta, pull, tightening, tanPhi, pfs);
            if (!(c.f > 1e-9))
                return NotComputable;
            c.td = standard::slopeAnchorForce(prSI, c.f, c.spacing, c.rows);
        }
    }
    if (!positive(c.td) || c.td > double(limits_.tdCalcLimit()))
        return NotComputable;
    if (in.tdLimitFlag() != 0 && c.td > double(in.tdLimit()))
        return TdOutOfRange;
    return Ok;
}

void AncCalc::designEntry(const AncDesignRecord& in, int index, EntryOutcome& out) const
{
    out = EntryOutcome{};
    out.group = in.tendonGroup(index);
    out.method = in.tendonMethod(index);
    out.type = in.tendonType(index);
    out.maintenance[0] = in.tendonMaintenance(index, 0);
    out.maintenance[1] = in.tendonMaintenance(index, 1);
    out.status = KekkaStatus::NoTendon;
    if (out.method == 0 || !master_)
        return;
    out.series = master_->series(out.group, out.method, out.type);
    if (!out.series)
        return;

    // The smallest tendon of the series whose allowable force carries Td.
    const double td = case_.td;
    double bestTa = 0.0;
    for (const TendonRow& t : out.series->tendons) {
        const double ta = std::min(case_.cu * t.tus, case_.cy * t.tys);
        if (ta >= td - kForceTolerance && (!out.tendon || ta < bestTa)) {
            out.tendon = &t;
            bestTa = ta;
        }
    }
    if (!out.tendon)
        return;
    out.ta = bestTa;

    // Allowable bond stress of the tendon: the specification's own value (0 = the bond of the
    // tendon is not checked), or the standard's value of its tendon kind when none is set.
    const float given = in.tendonValue(index, AncDesignRecord::unitIndex(unitSystem_));
    if (isSet(given) && given >= 0.0f)
        out.tauBond = given * (AncDesignRecord::unitIndex(unitSystem_) == 0 ? standard::kStressToSI : 1.0);
    else
        out.tauBond = standard::allowableBondStress(out.series->bondClass, case_.rank);

    out.drill = case_.drillFixed > 0 ? case_.drillFixed : double(out.tendon->drillDiameter);
    if (out.drill <= 0.0 || (out.tauBond > 0.0 && out.tendon->perimeter <= 0.0)) {
        out.tendon = nullptr; // the tendon cannot be designed without them
        return;
    }

    out.la = standard::groundBondLength(td, case_.fs, out.drill, case_.friction);
    out.lsa = out.tauBond > 0.0 ? standard::tendonBondLength(td, out.tendon->perimeter, out.tauBond) : 0.0;
    out.bondLength = standard::decidedBondLength(out.la, out.lsa, limits_.bondLengthUnit(), limits_.bondLengthMin());
    if (out.series->anchorClass == 6)
        out.overLimit = out.la > double(limits_.class6LaMax());
    else
        out.overLimit = out.bondLength > double(limits_.bondLengthMax());
    out.status = out.overLimit ? KekkaStatus::LaOutOfRange : KekkaStatus::Ok;
}

void AncCalc::CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks)
{
    (void)checkArg2;
    (void)checkArg1;
    (void)checks;
    resultCount_ = 0;

    const int16_t caseStatus = designCase(input, case_);
    if (caseStatus != KekkaStatus::Ok) {
        if (errorCode_ == 0)
            errorCode_ = caseStatus;
        return;
    }

    const int n = std::clamp<int>(input.tendonCount(), 0, AncDesignRecord::kTendonEntries);
    int fitted = 0;
    int over = 0;
    for (int i = 0; i < n; ++i) {
        designEntry(input, i, outcomes_[i]);
        if (outcomes_[i].tendon) {
            ++fitted;
            if (outcomes_[i].overLimit)
                ++over;
        }
    }
    resultCount_ = static_cast<int16_t>(n);

    // A finding that holds for every specification is the status of the case.
    if (n > 0 && errorCode_ == 0) {
        if (fitted == 0)
            errorCode_ = KekkaStatus::NoTendon;
        else if (fitted == n && over == n)
            errorCode_ = KekkaStatus::LaOutOfRange;
    }
}

void AncCalc::GetResults(std::vector<KekkaRecord>& results) const
{
    if (results.size() < static_cast<size_t>(resultCount_))
        vb::raise(vb::ErrSubscript, QStringLiteral("AncCalc.GetResults"));
    const CaseValues& c = case_;
    for (int i = 0; i < resultCount_; ++i) {
        const EntryOutcome& o = outcomes_[i];
        KekkaRecord& r = results[static_cast<size_t>(i)];
        r.clear();
        r.setRows(c.rows);
        r.setHorizontalSpacing(c.spacing);
        r.setVerticalSpacing(c.vertical);
        r.setInclination(c.alpha);
        r.setTd(toSingle(c.td));
        r.setCaptionPrefix(captionPrefix(c.designKind));
        r.setRankText(QString::fromUtf8(standard::rankText(c.rank)));
        r.setEffectText(c.designKind == AncDesignRecord::kEarthRetainingAnchors ? QString() : effectText(c.effect));
        r.setEffectFactor(c.f);
        r.setSafetyFactorUsed(c.fs);
        r.setFrictionUsed(toSingle(c.friction));
        r.setTysCoefficient(c.cy);
        r.setTusCoefficient(c.cu);
        r.setSlipAngle(c.theta);
        r.setEntryIndex(static_cast<int16_t>(i));
        r.setStatus(o.status);
        r.setTendonNumber(-1);
        if (o.series) {
            r.setAnchorKind(o.series->methodName);
            r.setAnchorMethod(o.series->methodName);
            r.setProductName(o.series->standardName.isEmpty()
                                 ? o.series->methodName
                                 : o.series->methodName + QStringLiteral("　") + o.series->standardName);
            r.setTendonType(o.series->kindName);
            r.setAnchorClass(o.series->anchorClass);
        }
        if (!o.tendon)
            continue;
        const TendonRow& t = *o.tendon;
        r.setTendonName(t.name);
        r.setTendonNumber(t.number);
        r.setStrandCount(t.strands);
        r.setTendonDiameter(toSingle(t.diameter));
        r.setAllowableForce(toSingle(o.ta));
        r.setPerimeter(t.perimeter);
        r.setDrillDiameter(o.drill);
        r.setTys(t.tys);
        r.setTus(t.tus);
        r.setBondStress(o.tauBond);
        r.setLsa(toSingle(o.lsa));
        r.setLa(toSingle(o.la));
        r.setBondLength(toSingle(o.bondLength));
        r.setOverLimitFlag(o.overLimit ? vb::True : vb::False);
        r.setValidFlag(vb::True);
    }
}

void AncCalc::GetAncRecords(std::vector<AncTendonResult>& records) const
{
    if (records.size() < static_cast<size_t>(resultCount_) + 1)
        vb::raise(vb::ErrSubscript, QStringLiteral("AncCalc.GetAncRecords"));
    const CaseValues& c = case_;
    for (int i = 0; i < resultCount_; ++i) {
        const EntryOutcome& o = outcomes_[i];
        AncTendonResult& r = records[static_cast<size_t>(i) + 1];
        r.clear();
        r.setStandardPosition(static_cast<int16_t>(o.type + 1));
        r.setRows(c.rows);
        r.setSpacing(c.spacing);
        r.setSteelCode(o.group);
        r.setMethodCode(o.method);
        r.setStandardCode(o.type);
        r.setTd(0, toSingle(c.td));
        r.setTd(1, toSingle(c.td));
        r.setTdChoice(0);
        r.setRestraintSetting(c.restraint);
        r.setInspectionInterval(o.maintenance[0]);
        r.setLiftOffShare(o.maintenance[1]);
        if (!o.tendon)
            continue;
        const TendonRow& t = *o.tendon;
        r.setNamePosition(static_cast<int16_t>(t.number + 1));
        r.setBondLength(toSingle(o.bondLength));
        r.setDrillDiameter(static_cast<int16_t>(std::lround(o.drill)));
        r.setSurplusLength(t.extraLength);
        r.setPlateSide(t.plateSide);
        r.setPlateThickness(t.plateThickness);
    }
}

// ---------------------------------------------------------------------------------------------

bool AncCalc::GetTendonInfo(int16_t group, int16_t method, int16_t type, QString& plateKind, QString& methodName,
                            QString& standardName, int16_t& flag) const
{
    const TendonSeries* s = (method != 0 && master_) ? master_->series(group, method, type) : nullptr;
    if (!s) {
        flag = vb::False;
        return false;
    }
    plateKind = s->plateKind;
    methodName = s->methodName;
    standardName = s->standardName;
    flag = vb::True;
    return true;
}

void AncCalc::ResetRecord(AncDesignRecord& r)
{
    r.clear(); // every byte 0, every text empty
    r.setDesignKind(AncDesignRecord::kSlopeAnchors);
    r.setDesignStandard(AncDesignRecord::kStandardGeotechnical);
    r.setPrGravity(0.0f); // 0 = not entered
    r.setPrSI(0.0f);
    r.setSlipGradient(vb::kUnsetSingle);
    r.setHorizontalSpacing(0.0f); // 0 = not entered
    r.setRows(0);
    r.setInclination(vb::kUnsetSingle);
    r.setInclinationEnd(vb::kUnsetSingle);
    r.setInclinationPitch(vb::kUnsetSingle);
    r.setDrillOption(0);
    r.setFixedDrillDiameter(0);
    r.setTdGiven(vb::False);
    r.setTd(0.0f);
    r.setTdLimitFlag(vb::False);
    r.setTdLimit(0.0f);
    r.setVerticalGiven(vb::False);
    r.setVerticalSpacing(0.0);
    r.setPlannedSafetyFactor(1.2f);
    r.setFormulaKind(1);
    r.setPullEffect(1);
    r.setTighteningEffect(0);
    r.setFrictionKind(0);
    r.setTanPhi(vb::kUnsetSingle);
    for (int i = 0; i < AncDesignRecord::kTendonEntries; ++i) {
        r.setTendonValue(i, 0, vb::kUnsetSingle); // τb: the standard's value of the tendon kind
        r.setTendonValue(i, 1, vb::kUnsetSingle);
        r.setTendonMaintenance(i, 0, -1);
        r.setTendonMaintenance(i, 1, -1);
        r.setFrictionIncreaseRate(i, 1.0f);
    }
    r.setTendonCount(0);
    r.setAnchorRank(AncDesignRecord::kRankANormal);
    for (int16_t u = 0; u < 2; ++u) {
        r.setSkinFriction(u, vb::kUnsetSingle);
        r.setAllowableFriction(u, vb::kUnsetSingle);
        r.setEntrySafetyFactor(u, 2.5f);
    }
}

void AncCalc::ConvertUnits(const AncDesignRecord& record, float factor, int16_t mode, AncDesignRecord& result)
{
    result = record;
    if (mode != 0)
        return;
    const double force = factor;         // tf → kN
    const double stress = factor / 100.0; // kgf/cm² → N/mm²
    auto convert = [](float v, double by) { return isSet(v) ? toSingle(v * by) : v; };
    result.setPrSI(convert(record.prGravity(), force));
    result.setSkinFriction(1, convert(record.skinFriction(0), stress));
    result.setAllowableFriction(1, convert(record.allowableFriction(0), stress));
    for (int i = 0; i < AncDesignRecord::kTendonEntries; ++i)
        result.setTendonValue(i, 1, convert(record.tendonValue(i, 0), stress));
}

} // namespace Ostrel16
