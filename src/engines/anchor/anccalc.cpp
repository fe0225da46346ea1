/*
 * Designs one anchor case: it derives the design force Td, picks a tendon for each specification
 * of the record and decides the bond length. CalculateCase runs designCase and then designEntry
 * per specification, leaving the outcome in case_, outcomes_ and resultCount_, from which
 * GetResults and GetAncRecords fill the callers' records. Folders and the tendon master have to be
 * set before a case can find tendons. Stresses and forces are turned into SI units on the way in,
 * so the later steps work in kN and N/mm². The rest connects the engine with its run, its screens
 * and the cost requests, and reloads what a screen has changed.
 */
#include "engines/anchor/anccalc.h"

#include "platform/appfolder.h"

#include "engines/anchor/calcrunner.h"
#include "platform/angles.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/screenhost.h"
#include "platform/vbraise.h"
#include "platform/vbnum.h"
#include "masterdb/basdb.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace Ostrel16 {
namespace {

// Ta ≥ Td is decided within this margin (kN), so that a design force typed in as a single
// (626.4 is 626.400024…) still finds the tendon whose Ta is 626.4.
constexpr double kForceTolerance = 1e-4;

// Bit 0 is the pull effect and bit 1 the tightening effect, as designCase packs them: 3 gives the
// combined text, 1 the pull text, and a value without bit 0 the tightening text.
const QString& effectText(uint8_t effect)
{
    static const QString both = QStringLiteral("引き止め効果　+　締め付け効果");
    static const QString pull = QStringLiteral("引き止め効果");
    static const QString tightening = QStringLiteral("締め付け効果");
    if (effect & 1)
        return (effect & 2) ? both : pull;
    return tightening;
}

// The rank's name as the results hold it, made once.
QString rankName(uint8_t rank)
{
    static const std::array<QString, standard::kRankCount> names = [] {
        std::array<QString, standard::kRankCount> n;
        for (int i = 0; i < standard::kRankCount; ++i)
            n[static_cast<size_t>(i)] = QString::fromUtf8(standard::rankText(static_cast<uint8_t>(i)));
        return n;
    }();
    // The array covers only the known ranks; another number goes to rankText directly, so it
    // cannot index past the end.
    return rank < standard::kRankCount ? names[rank] : QString::fromUtf8(standard::rankText(rank));
}

const QString& captionPrefix(uint8_t designKind)
{
    static const QString slope = QStringLiteral("グラウンドアンカー工");
    static const QString retaining = QStringLiteral("土留めアンカー工");
    return designKind == AncDesignRecord::kEarthRetainingAnchors ? retaining : slope;
}

bool isSet(float v)
{
    // NaN and infinity count as not entered too, so a caller that passes this test can calculate
    // with the value.
    return std::isfinite(v) && v != vb::kUnsetSingle;
}

// A computed double as a single field: values beyond the single range are held at its largest
// magnitude (a bond length of an almost frictionless ground stays "very long").
float toSingle(double v)
{
    constexpr double kMax = 3.4028234663852886e38;
    if (std::isnan(v))
        return 0.0f;
    // The clamp comes before the cast because a double outside the single range has no defined
    // conversion: 1e40 becomes about 3.4028e38. NaN has been turned into 0 above, as clamp would
    // let it through.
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
    // "C:\work" becomes "C:/work/", so file names can be appended directly. An empty path stays
    // empty, which SetAppPath and SaveLimits rely on to recognise that no folder is set.
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// Methods of steel kind 1 that the building standard does not design (core-less and
// re-injected anchors and the wedge-restrained anchor of the master).
bool outsideBuildingStandard(int16_t group, int16_t method)
{
    // The method numbers count only together with group 1; the same number in another group is a
    // different method and passes.
    return group == 1 && (method == 15 || method == 16 || method == 17 || method == 19);
}

const QString kGoToSettings = QStringLiteral("[アンカー設定]より入力して下さい。");

// "<item>が入力されていません。": the first sentence of every message about a missing input.
QString missingText(const QString& item) { return msg::NotEntered(item, msg::StatementOnly); }

// Steel kind 1 methods whose per-tendon record carries values of their own build-up.
constexpr int16_t kExtensionKitMethod = 7;    // extension kits between the bearing bodies
constexpr int16_t kCoreLessMethod = 15;       // core removal closed over 1.0 m (1.0, 1.5 or 2.0)
constexpr int16_t kCoreLessRestraintMethod = 16; // core removal closed over 1.5 m (1.5 or 2.0)
constexpr int16_t kWedgeRestraintMethod = 19; // restraint fitting as long as the wedge tip

// The values of the per-tendon record that come from the tendon and its method: the tendon's
// number and strands, the coupler lengths of PC bars (kind 2, method 1: standards 0 and 1 take set 1,
// standards 2 and 3 set 2 for the long anchor body and set 1 for the standard one), the master
// values of the quantity preparation, and the method's own values (docs/engineering.md).
void fillTendonFields(AncTendonResult& r, const TendonSeries& s, const TendonRow& t, uint8_t restraint)
{
    r.setTendonNumber(t.number);
    r.setStrandCount(t.strands);
    if (s.group == 2 && s.method == 1 && s.type >= 0 && s.type <= 3) {
        // The index is zero-based, so 1 means set 2. Standard 3 with a non-zero restraint reads
        // man[1], with restraint 0 man[0]; standards 0 and 1 read man[0] whatever the restraint
        // is.
        const int set = (s.type >= 2 && restraint != 0) ? 1 : 0;
        r.setCouplerMan(t.man[set]);
        r.setCouplerFix(t.fix[set]);
        r.setCouplerRng(t.rng[set]);
    }
    r.setBearingBodies(t.bearingBodies);
    r.setReinjectionHoses(t.reinjectionHoses);
    // The master value is divided by 1000 to turn millimetres into metres: 150 gives 0.15.
    r.setWedgeTipLength(t.wedgeTipLength / 1000.0f);
    if (s.group != 1)
        return;
    switch (s.method) {
    case kExtensionKitMethod:
        // Kits sit between neighbouring bearing bodies, so there is one fewer than bodies: 4
        // bodies need 3 kits. The clamp keeps 0 bodies at 0 kits instead of wrapping -1 to 255 in
        // the unsigned byte.
        r.setExtensionKits(static_cast<uint8_t>(std::clamp<long>(std::lround(t.bearingBodies) - 1, 0, 255)));
        break;
    case kCoreLessMethod:
        r.setCoreClosureLength(1.0f);
        break;
    case kCoreLessRestraintMethod:
        r.setCoreClosureLength(1.5f);
        break;
    case kWedgeRestraintMethod:
        r.setWedgeRestraintLength(t.wedgeTipLength / 1000.0f);
        break;
    default:
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

void CalcOption::SetRsiHoleType(int16_t value)
{
    // The value goes both into this object's copy and into the engine. The engine's options are
    // read, changed in one field and written back, so its other options keep what they hold even
    // where this copy differs.
    values_.rsiHoleType = value;
    CalcOptionValues kept = engine_->CalcOptions();
    kept.rsiHoleType = value;
    engine_->SetCalcOptions(kept);
}

void CalcOption::SetRsiPourCount(int16_t value)
{
    // Works as SetRsiHoleType does: one field is replaced in the engine's current options, and
    // this object's copy is not written over them as a whole.
    values_.rsiPourCount = value;
    CalcOptionValues kept = engine_->CalcOptions();
    kept.rsiPourCount = value;
    engine_->SetCalcOptions(kept);
}

// ---------------------------------------------------------------------------------------------

AncCalc::AncCalc() : runDesigner_(std::make_shared<AncCalcRunDesigner>(*this)), ownRun_(std::make_unique<SingleRun>()) {}

AncCalc::~AncCalc()
{
    // The run must not design with an engine that is gone.
    SingleRun& run = Run();
    // The run can be one that is used in common, and another engine may have put its own designer
    // there. Only the designer of this engine is taken out.
    if (run.designer() == runDesigner_.get())
        run.setDesigner(nullptr);
}

void AncCalc::SetAppPath(const QString& path)
{
    // An empty path returns early and leaves the limits and allowable values as they are.
    // LoadAllowable must follow the assignment because it builds its file name from appPath_.
    appPath_ = folderText(path);
    if (appPath_.isEmpty())
        return;
    limits_.load(appPath_ + QStringLiteral("AncLimits.ini"));
    // Remembers the limits as they were read. SaveLimits hands this copy to save() as the state to
    // compare with.
    storedLimits_ = limits_;
    LoadAllowable();
}

void AncCalc::LoadAllowable()
{
    // Without a program folder the design standard's values apply, so the engine can calculate
    // before any folder is set.
    if (appPath_.isEmpty())
        allowable_.reset();
    else
        allowable_.load(appPath_ + AllowableValues::kFileName);
}

void AncCalc::SetDataFolder(const QString& path) { dataFolder_ = folderText(path); }
void AncCalc::SetDBFolder(const QString& path) { dbFolder_ = folderText(path); }

QString AncCalc::MasterFolder() const
{
    // A relative master folder is placed below the data folder: "D:/data/" and "master/" give
    // "D:/data/master/". The path is put together at each call, so the two folder setters may be
    // called in either order.
    return QDir::isRelativePath(dbFolder_) ? dataFolder_ + dbFolder_ : dbFolder_;
}

void AncCalc::LoadMasterDB(int16_t& ok)
{
    const QString folder = MasterFolder();
    QString error;
    auto master = loadTendonMaster(folder, &error);
    // The new master takes over only after a successful load. On failure the one in use stays, the
    // reason goes to lastError_ and ok reports vb::False.
    if (!master) {
        lastError_ = error;
        ok = vb::False;
        return;
    }
    master_ = std::move(master);
    lastError_.clear();
    ok = vb::True;
}

// Takes the place of LoadMasterDB for a caller that already holds a master. With a null master the
// lookups find no series and each specification ends as NoTendon.
void AncCalc::SetMaster(std::shared_ptr<const TendonMaster> master) { master_ = std::move(master); }

void AncCalc::GetLimits(AncLimits& limits) const { limits = limits_; }
// Changes the limits in memory only; the next case uses them, but the file keeps its values until
// SaveLimits.
void AncCalc::SetLimits(const AncLimits& limits) { limits_ = limits; }

bool AncCalc::SaveLimits()
{
    if (appPath_.isEmpty())
        return false;
    // The lock is held until the function returns, so the write and the update of storedLimits_
    // both happen under it.
    const appfolder::FolderLock hold(appfolder::kSettingsLockName, appPath_);
    if (!limits_.save(appPath_ + QStringLiteral("AncLimits.ini"), &storedLimits_))
        return false;
    // Moved on only after a successful write. After a failed one the old copy stays, so the next
    // attempt still compares with what was last read or written.
    storedLimits_ = limits_;
    return true;
}

void AncCalc::EndCaseRun()
{
    // Nothing of a search stays open between its cases; the last case's results are kept
    // for the reports, which read ResultCount afterwards.
}

// ---------------------------------------------------------------------------------------------
// The case

int16_t AncCalc::designCase(const AncDesignRecord& in, CaseValues& c, QString& reason) const
{
    using namespace KekkaStatus;
    // Every input is checked in turn and the first problem ends the case with its status and a
    // text in reason. The fields of c are filled on the way, so after a failure they are only
    // partly those of this case.
    const int16_t unit = unitSystem_;
    const bool gravitational = AncDesignRecord::unitIndex(unit) == 0;
    reason.clear();
    auto notComputable = [&reason](const QString& why) {
        reason = why;
        return NotComputable;
    };

    c.rows = in.rows();
    c.spacing = in.horizontalSpacing();
    c.alpha = in.inclination();
    const double vertical = in.verticalSpacing();
    // The unset mark of a double is translated to that of a single, so a test for the single's
    // mark recognises it. The slip gradient below goes the other way.
    c.vertical = vb::isUnset(vertical) ? vb::kUnsetSingle : toSingle(vertical);
    c.theta = isSet(in.slipGradient()) ? double(in.slipGradient()) : vb::kUnsetDouble;
    c.designKind = in.designKind();
    c.rank = in.anchorRank();
    c.restraint = in.restraintSetting();
    // Only the value 1 switches an effect on. Pull alone gives 1, tightening alone 2, both 3.
    c.effect = uint8_t((in.pullEffect() == 1 ? 1 : 0) | (in.tighteningEffect() == 1 ? 2 : 0));
    // Cleared because c is reused from case to case. f stays 0 when Td is given directly or the
    // anchors are earth-retaining, since neither path computes an effect factor.
    c.td = 0;
    c.f = 0;

    // Allowable tendon force coefficients of the rank (the allowable values in use).
    const standard::TendonCoefficients* k = allowable_.tendonCoefficients(c.rank);
    if (!k)
        return notComputable(QStringLiteral("アンカーランクが正しくありません。"));
    c.cu = k->cu;
    c.cy = k->cy;

    // Ground–grout bond: τ with Fs, or the allowable friction τa without one.
    const double stressFactor = gravitational ? standard::kStressToSI : 1.0;
    // The allowable friction already stands for the reduced value, so Fs is set to 1.0. This lets
    // designEntry use the same bond length call for both kinds of standard.
    if (in.designStandard() == AncDesignRecord::kStandardBuilding) {
        const float tauA = in.allowableFriction(unit);
        if (!isSet(tauA) || tauA <= 0.0f)
            return notComputable(missingText(QStringLiteral("定着地盤の許容摩擦応力度")));
        c.friction = tauA * stressFactor;
        c.fs = 1.0;
    } else {
        const float tau = in.skinFriction(unit);
        const float fs = in.safetyFactor();
        if (!isSet(tau) || tau <= 0.0f)
            return notComputable(missingText(QStringLiteral("アンカー体の周面摩擦抵抗")));
        if (!isSet(fs) || fs <= 0.0f)
            return notComputable(missingText(QStringLiteral("設計安全率")));
        // Converted here once; everything after this point takes c.friction as N/mm², whichever
        // unit system the record was entered in.
        c.friction = tau * stressFactor;
        c.fs = fs;
    }

    // Drilling diameter: the tendon's registered one, or the fixed value.
    c.drillFixed = 0;
    // drillFixed above 0 overrides the diameter of each tendon in designEntry; 0 leaves the
    // tendon's own in force.
    if (in.drillOption() == 1) {
        if (in.fixedDrillDiameter() <= 0)
            return notComputable(missingText(QStringLiteral("削孔径")));
        c.drillFixed = in.fixedDrillDiameter();
    }

    // A force given by the user skips designForce, so the reaction, spacing, rows and effects need
    // not be entered then. It still has to pass the checks that follow.
    if (in.tdSiteiFlag() != 0)
        c.td = in.tdSitei();
    else if (const int16_t status = designForce(in, c, reason); status != Ok)
        return status;
    const double calcLimit = limits_.tdCalcLimit();
    // Also refuses NaN and infinity, which would slip through the comparison with the upper limit
    // or make the lengths meaningless.
    if (!positive(c.td))
        return notComputable(QStringLiteral("設計アンカー力が正しくありません。"));
    if (c.td > calcLimit)
        return notComputable(QStringLiteral("設計アンカー力が計算できる上限（%1kN）を超えています。")
                                 .arg(vb::Format(calcLimit, QStringLiteral("0.0"))));
    // A limit that is switched on must be a value: an unset or unreadable one is an input error,
    // never a limit that lets every force pass.
    if (in.tdLimitFlag() != 0) {
        const float limit = in.tdLimit();
        if (!isSet(limit) || limit <= 0.0f)
            return notComputable(missingText(QStringLiteral("設計アンカー力の制限値")));
        // A force equal to the limit is accepted: with a limit of 600, Td 600 passes and 600.5
        // gives TdOutOfRange. This status is kept apart from NotComputable because the force
        // itself was computed.
        if (c.td > double(limit)) {
            reason = QStringLiteral("設計アンカー力が制限値を超えています。");
            return TdOutOfRange;
        }
    }
    return Ok;
}

int16_t AncCalc::designForce(const AncDesignRecord& in, CaseValues& c, QString& reason) const
{
    using namespace KekkaStatus;
    // Sets c.td, and for slope anchors c.f, from the force per metre, the spacing and the
    // inclination. designCase must have filled spacing, alpha, theta, rows, designKind and effect
    // before the call.
    const int16_t unit = unitSystem_;
    auto notComputable = [&reason](const QString& why) {
        reason = why;
        return NotComputable;
    };
    const bool retaining = c.designKind == AncDesignRecord::kEarthRetainingAnchors;
    const float pr = in.pr(unit);
    if (!isSet(pr) || pr <= 0.0f)
        return notComputable(missingText(retaining ? QStringLiteral("支点反力") : QStringLiteral("必要抑止力")));
    if (!isSet(c.spacing) || c.spacing <= 0.0f)
        return notComputable(missingText(QStringLiteral("水平間隔")));
    if (!isSet(c.alpha))
        return notComputable(missingText(QStringLiteral("アンカー傾角")));
    // In the gravitational system the force per metre is converted here, so Td comes out in kN in
    // both systems.
    const double prSI = pr * (AncDesignRecord::unitIndex(unit) == 0 ? standard::kForcePerMetreToSI : 1.0);
    if (retaining) {
        // The cosine is tested with a small threshold because at 90° it comes out as about 6e-17
        // rather than 0. An inclination of 60° gives 0.5 and passes.
        if (std::cos(c.alpha * angles::kPi / 180.0) <= 1e-9)
            return notComputable(QStringLiteral("アンカー傾角が90°では設計アンカー力が計算できません。"));
        c.td = standard::retainingAnchorForce(prSI, c.spacing, c.alpha);
        return Ok;
    }
    // Rows and slip gradient are asked for only now, because the earth-retaining branch has
    // returned without needing them.
    if (c.rows <= 0)
        return notComputable(missingText(QStringLiteral("施工段数")));
    if (vb::isUnset(c.theta))
        return notComputable(missingText(QStringLiteral("すべり面勾配")));
    const bool pull = c.effect & 1;
    const bool tightening = c.effect & 2;
    double tanPhi = 0.0;
    // tanφ is required only if tightening counts; otherwise 0 is handed on. An entered 0 is
    // accepted, only an unset value is an error.
    if (tightening) {
        const float t = in.tanPhi();
        if (!isSet(t))
            return notComputable(missingText(QStringLiteral("tanφ")));
        tanPhi = t;
    }
    double pfs = 1.0;
    // Formula kind 0 is the one that takes the planned safety factor. For the others pfs stays 1.0
    // and a missing factor is no error.
    if (in.formulaKind() == 0) {
        const float p = in.plannedSafetyFactor();
        if (!isSet(p) || p <= 0.0f)
            return notComputable(missingText(QStringLiteral("計画安全率")));
        pfs = p;
    }
    c.f = standard::effectFactor(c.alpha, c.theta, pull, tightening, tanPhi, pfs);
    // Written as a negated comparison so that NaN is refused along with zero and negative factors,
    // before slopeAnchorForce is given the factor.
    if (!(c.f > 1e-9))
        return notComputable(QStringLiteral("アンカーの効果（引き止め効果・締め付け効果）が0以下のため、"
                                            "設計アンカー力が計算できません。"));
    c.td = standard::slopeAnchorForce(prSI, c.f, c.spacing, c.rows);
    return Ok;
}

void AncCalc::designEntry(const AncDesignRecord& in, int index, EntryOutcome& out) const
{
    // Starts from an empty outcome, so nothing of the previous case remains. The codes are copied
    // before the first check because GetAncRecords reports them even for a specification without a
    // tendon.
    out = EntryOutcome{};
    out.group = in.tendonGroup(index);
    out.method = in.tendonMethod(index);
    out.type = in.tendonType(index);
    out.maintenance[0] = in.tendonMaintenance(index, 0);
    out.maintenance[1] = in.tendonMaintenance(index, 1);
    // Holds for each early return below; only a completed design replaces it at the end.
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
        // The weaker of the two criteria governs. With cu 0.60, cy 0.80, Tus 783 and Tys 666 the
        // products are 469.8 and 532.8, so Ta is 469.8 kN.
        const double ta = std::min(case_.cu * t.tus, case_.cy * t.tys);
        // The rows need no particular order: for Td 450 and allowable forces 400, 500 and 470, 500
        // is taken first and then replaced by 470. With equal forces the earlier row stays. The
        // tolerance lets Td 626.400024 accept a tendon of 626.4.
        if (ta >= td - kForceTolerance && (!out.tendon || ta < bestTa)) {
            out.tendon = &t;
            bestTa = ta;
        }
    }
    if (!out.tendon)
        return;
    out.ta = bestTa;

    // Allowable bond stress of the tendon: the tendon specification's own value (0 = the bond of the
    // tendon is not checked), or the allowable value of its tendon kind when none is set.
    const float given = in.tendonValue(index, AncDesignRecord::unitIndex(unitSystem_));
    // An entered 0 is a choice and must not fall back to the table; it makes the tendon bond
    // length 0 below. Unset and negative values take the table's stress for the bond class and
    // rank, which is already in N/mm².
    if (isSet(given) && given >= 0.0f)
        out.tauBond = given * (AncDesignRecord::unitIndex(unitSystem_) == 0 ? standard::kStressToSI : 1.0);
    else
        out.tauBond = allowable_.bondStress(out.series->bondClass, case_.rank);

    out.drill = case_.drillFixed > 0 ? case_.drillFixed : double(out.tendon->drillDiameter);
    // Both lengths depend on these dimensions: the hole diameter for the ground bond, the
    // perimeter for the tendon bond. The perimeter matters only when that bond is checked.
    if (out.drill <= 0.0 || (out.tauBond > 0.0 && out.tendon->perimeter <= 0.0)) {
        out.tendon = nullptr; // the tendon cannot be designed without them
        return;
    }

    // la is the length the ground needs around the hole and lsa the length the tendon needs in the
    // grout. decidedBondLength settles on one from both, using the unit and minimum of the limits.
    out.la = standard::groundBondLength(td, case_.fs, out.drill, case_.friction);
    out.lsa = out.tauBond > 0.0 ? standard::tendonBondLength(td, out.tendon->perimeter, out.tauBond) : 0.0;
    out.bondLength = standard::decidedBondLength(out.la, out.lsa, limits_.bondLengthUnit(), limits_.bondLengthMin());
    // Class 6 is judged by the computed ground length against a maximum of its own, the other
    // classes by the decided length. A decided length equal to the maximum is still within it.
    if (out.series->anchorClass == 6)
        out.overLimit = out.la > double(limits_.class6LaMax());
    else
        out.overLimit = out.bondLength > double(limits_.bondLengthMax());
    // A specification over the limit keeps its tendon and lengths, so the results can show by how
    // much it exceeds.
    out.status = out.overLimit ? KekkaStatus::LaOutOfRange : KekkaStatus::Ok;
}

void AncCalc::CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks)
{
    (void)checkArg2;
    (void)checkArg1;
    (void)checks;
    // Set to 0 before anything can fail, so a case that cannot be computed offers no results and
    // the getters do not show the previous ones.
    resultCount_ = 0;

    const int16_t caseStatus = designCase(input, case_, caseReason_);
    if (caseStatus != KekkaStatus::Ok) {
        // The first code stays: a status already present is not overwritten, and nothing in this
        // function clears it.
        if (errorCode_ == 0)
            errorCode_ = caseStatus;
        return;
    }

    // Limits the count of the record to the number of entries it can hold, as i indexes the record
    // and outcomes_ alike.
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
        // With three specifications, no tendon for any gives NoTendon, and three tendons all too
        // long give LaOutOfRange. If two are too long and one fits or has no tendon, the case
        // keeps code 0 and only the single results carry the finding.
        if (fitted == 0)
            errorCode_ = KekkaStatus::NoTendon;
        else if (fitted == n && over == n)
            errorCode_ = KekkaStatus::LaOutOfRange;
    }
}

const QString& AncCalc::productName(const TendonSeries& series) const
{
    // The address alone does not identify a series, because a newly loaded master may place
    // another one there; the two names are compared as well. This spares joining the texts for
    // every result of a search.
    for (const ProductName& p : productNames_)
        if (p.series == &series && p.methodName == series.methodName && p.standardName == series.standardName)
            return p.name;
    // A master has a few dozen series; past this many the names are made afresh.
    constexpr size_t kKeptNames = 256;
    // Emptying the list ends the references handed out before, so a caller should use the returned
    // name at once, as GetResults does by passing it straight to the record.
    if (productNames_.size() >= kKeptNames)
        productNames_.clear();
    productNames_.push_back({&series, series.methodName, series.standardName,
                             series.standardName.isEmpty()
                                 ? series.methodName
                                 : series.methodName + QStringLiteral("　") + series.standardName});
    return productNames_.back().name;
}

void AncCalc::GetResults(std::vector<KekkaRecord>& results) const
{
    // The caller provides the space; the vector is not enlarged here. Result i goes to element i,
    // unlike GetAncRecords, which starts at 1.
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
        r.setRankText(rankName(c.rank));
        // Earth-retaining anchors are designed without the effects, so their text is left empty
        // even if the record has effects switched on.
        r.setEffectText(c.designKind == AncDesignRecord::kEarthRetainingAnchors ? QString() : effectText(c.effect));
        r.setEffectFactor(c.f);
        r.setSafetyFactorUsed(c.fs);
        r.setFrictionUsed(toSingle(c.friction));
        r.setTysCoefficient(c.cy);
        r.setTusCoefficient(c.cu);
        r.setSlipAngle(c.theta);
        r.setEntryIndex(static_cast<int16_t>(i));
        r.setStatus(o.status);
        // Marks a result without a tendon. 0 would not do, as tendon numbers count from 0.
        r.setTendonNumber(-1);
        if (o.series) {
            r.setAnchorKind(o.series->methodName);
            r.setAnchorMethod(o.series->methodName);
            r.setProductName(productName(*o.series));
            r.setTendonType(o.series->kindName);
            r.setAnchorClass(o.series->anchorClass);
        }
        // What follows describes the chosen tendon. Without one these fields stay cleared and the
        // valid flag is not set, while the case values, status and series names above are still
        // there.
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
    // The records count from 1, and element 0 is neither cleared nor filled. Three results
    // therefore need a vector of four.
    if (records.size() < static_cast<size_t>(resultCount_) + 1)
        vb::raise(vb::ErrSubscript, QStringLiteral("AncCalc.GetAncRecords"));
    const CaseValues& c = case_;
    for (int i = 0; i < resultCount_; ++i) {
        const EntryOutcome& o = outcomes_[i];
        AncTendonResult& r = records[static_cast<size_t>(i) + 1];
        r.clear();
        // Codes count from 0 and positions from 1: standard code 2 is position 3. The name
        // position of the tendon below follows the same rule.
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
        // Without a tendon the record keeps its codes, spacing and force but no name position or
        // lengths, so it still shows which specification failed.
        if (!o.tendon)
            continue;
        const TendonRow& t = *o.tendon;
        r.setNamePosition(static_cast<int16_t>(t.number + 1));
        r.setBondLength(toSingle(o.bondLength));
        // The record holds whole numbers, so the diameter is rounded and not cut: 134.6 becomes
        // 135.
        r.setDrillDiameter(static_cast<int16_t>(std::lround(o.drill)));
        r.setSurplusLength(t.extraLength);
        r.setPlateSide(t.plateSide);
        r.setPlateThickness(t.plateThickness);
        fillTendonFields(r, *o.series, t, c.restraint);
    }
}

// ---------------------------------------------------------------------------------------------

bool AncCalc::GetTendonInfo(int16_t group, int16_t method, int16_t type, QString& plateKind, QString& methodName,
                            QString& standardName, int16_t& flag) const
{
    const TendonSeries* s = (method != 0 && master_) ? master_->series(group, method, type) : nullptr;
    if (!s) {
        // Only the flag is written when the series is unknown; the three texts keep what the
        // caller had in them.
        flag = vb::False;
        return false;
    }
    plateKind = s->plateKind;
    methodName = s->methodName;
    standardName = s->standardName;
    flag = vb::True;
    return true;
}

QString AncCalc::GetTendonName(int16_t group, int16_t method, int16_t type, int16_t number) const
{
    const TendonSeries* s = (method != 0 && master_) ? master_->series(group, method, type) : nullptr;
    if (!s)
        return {};
    // Searches by the tendon's number, not by its place in the list, so gaps or another order in
    // the master do no harm. An unknown number gives an empty text.
    for (const TendonRow& t : s->tendons)
        if (t.number == number)
            return t.name;
    return {};
}

int16_t AncCalc::GetTendonDrillDiameter(int16_t group, int16_t method, int16_t type, int16_t number) const
{
    const TendonSeries* s = (method != 0 && master_) ? master_->series(group, method, type) : nullptr;
    // 0 is the answer for an unknown series as well as an unknown tendon number, so callers can
    // treat it as no diameter available.
    if (!s)
        return 0;
    for (const TendonRow& t : s->tendons)
        if (t.number == number)
            return t.drillDiameter;
    return 0;
}

void AncCalc::ResetRecord(AncDesignRecord& r)
{
    // Has to come first, as it wipes everything set below. The fields for which 0 is a valid
    // entry, such as inclination, slip gradient and tanφ, then need the unset mark so that the
    // checks can tell an entered 0 from a missing one.
    r.clear(); // every byte 0, every text empty
    r.setDesignKind(AncDesignRecord::kSlopeAnchors);
    r.setDesignStandard(AncDesignRecord::kStandardGeotechnical);
    r.setPr(0, 0.0f); // 0 = not entered
    r.setPr(1, 0.0f);
    r.setSlipGradient(vb::kUnsetSingle);
    r.setHorizontalSpacing(0.0f); // 0 = not entered
    r.setRows(0);
    r.setInclination(vb::kUnsetSingle);
    r.setInclinationEnd(vb::kUnsetSingle);
    r.setInclinationPitch(vb::kUnsetSingle);
    r.setDrillOption(0);
    r.setFixedDrillDiameter(0);
    r.setTdSiteiFlag(vb::False);
    r.setTdSitei(0.0f);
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
    // All entries are prepared although the count is 0, so a specification added later starts with
    // unset bond stresses and not with 0, which would switch the bond check off.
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
    // The whole record is copied first, so fields without units are carried over and a mode other
    // than 0 gives a plain copy.
    result = record;
    if (mode != 0)
        return;
    const double force = factor;         // tf → kN
    // With a factor of 9.80665, 10 tf become 98.0665 kN and 10 kgf/cm² become 0.980665 N/mm².
    const double stress = factor / 100.0; // kgf/cm² → N/mm²
    // An unset value is passed on as it is. Multiplied, it would no longer equal the unset mark
    // and would pass for an entered number.
    auto convert = [](float v, double by) { return isSet(v) ? toSingle(v * by) : v; };
    // Reads the gravitational slot 0 and writes the SI slot 1. Slot 0 is not changed, so a
    // repeated conversion does not multiply twice.
    result.setPr(1, convert(record.pr(0), force));
    result.setSkinFriction(1, convert(record.skinFriction(0), stress));
    result.setAllowableFriction(1, convert(record.allowableFriction(0), stress));
    for (int i = 0; i < AncDesignRecord::kTendonEntries; ++i)
        result.setTendonValue(i, 1, convert(record.tendonValue(i, 0), stress));
}

// ---------------------------------------------------------------------------------------------
// Start-up

QString AncCalc::GetDBVersion(const QString& path) const { return basDB::GetDBVersion(path); }

void AncCalc::Init(int16_t& ready)
{
    // Attaches this engine's designer whether or not a master is loaded. ready only reports the
    // master, so LoadMasterDB or SetMaster has to come before Init for it to be vb::True.
    attachRun();
    ready = master_ ? vb::True : vb::False;
}

void AncCalc::SetFontFlags(int16_t mtExtra, int16_t times, int16_t third)
{
    fontFlags_[0] = mtExtra;
    fontFlags_[1] = times;
    fontFlags_[2] = third;
}

// Selects which unit slot of the records is read, and whether it is converted, from the next
// calculation on. Results already held are not recalculated.
void AncCalc::SetUnitFlag(int16_t unitSystem) { unitSystem_ = unitSystem; }

bool AncCalc::IsRecordValid(const AncDesignRecord& record) const
{
    // Only the building standard excludes methods. One excluded specification makes the whole
    // record invalid, and entries beyond the tendon count are ignored.
    if (record.designStandard() != AncDesignRecord::kStandardBuilding)
        return true;
    const int n = std::clamp<int>(record.tendonCount(), 0, AncDesignRecord::kTendonEntries);
    for (int i = 0; i < n; ++i)
        if (outsideBuildingStandard(record.tendonGroup(i), record.tendonMethod(i)))
            return false;
    return true;
}

QString AncCalc::GetReportValue(int16_t& index) const
{
    // The tendon type of result `index` (0 to ResultCount - 1); empty outside them and for a
    // specification the master does not know.
    if (index < 0 || index >= resultCount_ || !outcomes_[static_cast<size_t>(index)].series)
        return QString();
    return outcomes_[static_cast<size_t>(index)].series->kindName;
}

// ---------------------------------------------------------------------------------------------
// The design steps

QString AncCalc::PreCheckMessage(const AncDesignRecord& r) const
{
    auto missing = [](const QString& item) { return missingText(item) + QLatin1Char('\r') + kGoToSettings; };
    // The checks run in a fixed order and the first failure gives the message, so the user sees
    // one problem at a time. An empty text means that all passed.
    const int n = std::clamp<int>(r.tendonCount(), 0, AncDesignRecord::kTendonEntries);
    int known = 0;
    // Counts only specifications the master can resolve, so entries whose series has gone from the
    // master are treated as not registered. One known entry is enough to go on.
    for (int i = 0; i < n; ++i)
        if (r.tendonMethod(i) != 0 && master_ && master_->series(r.tendonGroup(i), r.tendonMethod(i), r.tendonType(i)))
            ++known;
    if (known == 0)
        return QStringLiteral("テンドン規格が登録されていません。") + QLatin1Char('\r')
            + QStringLiteral("[アンカー設定]よりテンドン規格の登録を行って下さい。");
    if (!allowable_.tendonCoefficients(r.anchorRank()))
        return QStringLiteral("アンカーランクが正しくありません。") + QLatin1Char('\r') + kGoToSettings;
    if (r.designStandard() == AncDesignRecord::kStandardBuilding) {
        // positive() covers the unset mark too, because that is a large negative number.
        if (!positive(r.allowableFriction(unitSystem_)))
            return missing(QStringLiteral("定着地盤の許容摩擦応力度"));
    } else {
        if (!positive(r.skinFriction(unitSystem_)))
            return missing(QStringLiteral("アンカー体の周面摩擦抵抗"));
        if (!positive(r.safetyFactor()))
            return missing(QStringLiteral("設計安全率"));
    }
    if (r.designKind() != AncDesignRecord::kEarthRetainingAnchors) {
        // One of the two effects is enough. The comparison is with 1, as in designCase, so a
        // record that passes here has a non-zero effect there.
        if (r.pullEffect() != 1 && r.tighteningEffect() != 1)
            return QStringLiteral("引き止め効果または締め付け効果を選択して下さい。") + QLatin1Char('\r') + kGoToSettings;
        if (r.formulaKind() == 0 && !positive(r.plannedSafetyFactor()))
            return missing(QStringLiteral("計画安全率"));
        // Tested with isSet and not positive(), since a tanφ of 0 is a valid entry in designForce
        // too.
        if (r.tighteningEffect() == 1 && !isSet(r.tanPhi()))
            return missing(QStringLiteral("tanφ"));
    }
    if (r.drillOption() == 1 && r.fixedDrillDiameter() <= 0)
        return missing(QStringLiteral("削孔径"));
    return QString();
}

void AncCalc::PreCheck(const AncDesignRecord& record, int16_t& result)
{
    const QString message = PreCheckMessage(record);
    // Result 0 lets the caller go on; 1 means the user has been shown the reason. PreCheckMessage
    // gives the same answer without opening a message box.
    if (message.isEmpty()) {
        result = 0;
        return;
    }
    result = 1;
    msg::MsgBox(message, msg::vbOKOnly + msg::vbInformation);
}

void AncCalc::CheckAuto(AncDesignRecord& record, int16_t& result)
{
    (void)record;
    // The screen of the automatic design is always built again from the current data (the
    // program keeps the search's results and shows them on it).
    result = 0;
}

void AncCalc::GetCalcCount(int16_t& count) const
{
    const SingleRun& run = Run();
    // A run without results counts as 0, whatever its own counter holds.
    count = run.hasResults() ? run.count() : int16_t(0);
}

void AncCalc::GetTendonCostRow(int16_t group, int16_t method, int16_t type, QString& text1, QString& text2,
                               int16_t costValue, QString& text3, int16_t& value, int16_t& flag) const
{
    (void)costValue;
    if (!master_) {
        // Without a master only the flag is written. A missing series is a different case: the
        // flag stays vb::True and the row shows a placeholder text with value -1, so the list
        // keeps its line.
        flag = vb::False;
        return;
    }
    flag = vb::True;
    const TendonSeries* s = method != 0 ? master_->series(group, method, type) : nullptr;
    if (!s) {
        text1 = QStringLiteral("(未登録 %1-%2-%3)").arg(group).arg(method).arg(type);
        text2.clear();
        text3.clear();
        value = -1;
        return;
    }
    text1 = s->methodName;
    text2 = s->standardName;
    text3 = s->plateKind;
    value = s->anchorClass;
}

// ---------------------------------------------------------------------------------------------
// The single calculation

SingleRun& AncCalc::Run() { return run_ ? *run_ : *ownRun_; }
// A run handed to the engine goes before its own one. The own run is made in the constructor, so
// callers get a usable reference even when none has been handed over.
const SingleRun& AncCalc::Run() const { return run_ ? *run_ : *ownRun_; }

void AncCalc::ResetForNewDesign()
{
    // Calculation options and run start afresh; the limits, allowable values and master belong to
    // the installation and remain loaded.
    calcOptions_ = {};
    Run().Reset();
}

void AncCalc::attachRun()
{
    SingleRun& run = Run();
    // A run in progress keeps its designer, since changing it would let one calculation continue
    // with another engine's data. Nothing is done if this engine is already attached.
    if (run.designer() != runDesigner_.get() && !run.running())
        run.setDesigner(runDesigner_);
}

// This and the accessors below keep no copy in the engine. They read and write the run, so engines
// working with the same run see the same values.
int16_t AncCalc::State() const { return Run().State(); }
void AncCalc::setState(int16_t value) { Run().setState(value); }
int16_t AncCalc::RunIndexA() const { return Run().RunIndexA(); }
void AncCalc::setRunIndexA(int16_t value) { Run().setRunIndexA(value); }
int16_t AncCalc::RunIndexB() const { return Run().RunIndexB(); }
void AncCalc::setRunIndexB(int16_t value) { Run().setRunIndexB(value); }
uint8_t AncCalc::DodomeResultReady() const { return Run().DodomeResultReady(); }
int16_t AncCalc::MaintenanceFlag() const { return Run().MaintenanceFlag(); }
void AncCalc::setMaintenanceFlag(int16_t value) { Run().setMaintenanceFlag(value); }

void AncCalc::Calculate(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks,
                        Pavek16::HanReportInfo* report, AncTendonResult& work)
{
    (void)report;
    // Must precede the calculation: a run used in common may still hold another engine's designer
    // and would then calculate with that engine's master and limits.
    attachRun();
    Run().Calculate(input, checkArg2, checkArg1, &checks, work);
}

// ---------------------------------------------------------------------------------------------
// The engine's screens

int16_t AncCalc::SettingsDialog(const AncDesignRecord& record, int16_t& checkArg2, int16_t& checkArg1,
                                CheckSet& checks, AncTendonResult& work, int32_t left, int32_t top, int32_t height,
                                int32_t width, int16_t& anchorageMethod, int16_t& anchorScreenValueA,
                                int16_t& anchorScreenValueB, int16_t& modified, AncDesignRecord& out)
{
    // Cleared before the screen opens, so a cancelled dialog leaves 0 and not the state of an
    // earlier one.
    settingsState_ = 0;
    attachRun();
    uint8_t next = 0;
    const int16_t answer = engineScreens().ancSettings(*this, Run(), record, checkArg2, checkArg1, checks, work,
                                                {left, top, height, width}, anchorageMethod, anchorScreenValueA,
                                                anchorScreenValueB, modified, out, next);
    if (answer == vb::True) {
        settingsState_ = next;
        // The automatic design searches with the slope-anchor record: a change of the
        // earth-retaining anchors' record is no change of its conditions.
        if (!(out == record) && record.designKind() != AncDesignRecord::kEarthRetainingAnchors)
            autoChanged_ = vb::True;
    }
    return answer;
}

int16_t AncCalc::TendonStandardDialog(int16_t index)
{
    QString reply;
    // The reply text is requested only while a DDE server is set. It is then stored even if the
    // screen was cancelled, replacing the previous reply.
    const int16_t answer = engineScreens().tendonStandards(index, ddeServer_ != 0 ? &reply : nullptr);
    if (ddeServer_ != 0)
        ddeReply_ = reply;
    if (answer == vb::True) {
        int16_t ok = 0;
        // The master in memory does not follow the files, so it is read again after a change. If
        // that fails, the former master stays in use and lastError_ holds the reason.
        LoadMasterDB(ok);
        autoChanged_ = vb::True;
    }
    return answer;
}

int16_t AncCalc::DrillDiameterDialog(int16_t index)
{
    const int16_t answer = engineScreens().drillDiameters(index);
    if (answer == vb::True) {
        // Drill diameters are part of the tendon rows that designEntry reads, so a change here
        // needs the same reload as a change of the tendon standards.
        int16_t ok = 0;
        LoadMasterDB(ok);
        autoChanged_ = vb::True;
    }
    return answer;
}

int16_t AncCalc::AllowableDialog(int16_t index)
{
    const int16_t answer = engineScreens().allowable(index);
    if (answer == vb::True) {
        // A case takes its values from allowable_ and not from the file, so what the screen saved
        // has no effect until this reload.
        LoadAllowable();
        autoChanged_ = vb::True;
    }
    return answer;
}

int16_t AncCalc::LimitDialog(int16_t index)
{
    // The screen receives the engine itself, so unlike the other table screens no reload follows
    // here; only the automatic design is marked as changed.
    const int16_t answer = engineScreens().limits(*this, index);
    if (answer == vb::True)
        autoChanged_ = vb::True;
    return answer;
}

int16_t AncCalc::SearchTableDialog()
{
    const int16_t answer = engineScreens().searchTable();
    if (answer == vb::True)
        autoChanged_ = vb::True;
    return answer;
}

void AncCalc::PrintAnchorReport(const AncDesignRecord& record, int16_t spec, const std::vector<double>& lengths,
                                int16_t output)
{
    ScreenHost<EngineScreens>::report(
        [&](EngineScreens& screens) { return screens.anchorReport(*this, record, spec, lengths, output); });
}

// ---------------------------------------------------------------------------------------------
// Cost requests

const TendonSeries* AncCalc::requestSeries(const CostRequestRecord& request, const TendonRow** tendon) const
{
    *tendon = nullptr;
    if (!master_)
        return nullptr;
    // Surrounding blanks are removed from the request's texts only; the names of the master are
    // compared as they stand.
    const QString name = request.Text1.trimmed();
    const QString kind = request.Text2.trimmed();
    const QString standardName = request.Text3.trimmed();
    const TendonSeries* found = nullptr;
    master_->visit([&](const TendonSeries& s) {
        // The visit goes on through the remaining series after a match, so found is tested first
        // and the first match wins. A series whose kind and standard agree but which lacks the
        // tendon name is passed over, so series and tendon are either both set or both null.
        if (found || s.kindName != kind || s.standardName != standardName)
            return;
        for (const TendonRow& t : s.tendons) {
            if (t.name == name) {
                found = &s;
                *tendon = &t;
                return;
            }
        }
    });
    return found;
}

void AncCalc::CheckCostRequest(CostRequestRecord& request, int16_t& flagA, int16_t& value, int16_t& flagB)
{
    const TendonRow* tendon = nullptr;
    const TendonSeries* s = requestSeries(request, &tendon);
    // The flags report problems: 0 means fine and vb::True means the tendon was not found, or for
    // flagB that the request cannot be priced.
    flagA = s ? int16_t(0) : vb::True;
    value = tendon ? tendon->number : int16_t(-1);
    if (tendon) {
        // Only a missing entry is filled from the master; a diameter or surplus length the caller
        // gave stays. The request is changed in place, so the completed values go on to
        // MakeCostTendonRecord.
        if (request.Int1 <= 0)
            request.Int1 = tendon->drillDiameter;
        if (!(request.Double6 > 0.0))
            request.Double6 = tendon->extraLength;
    }
    if (request.Int2 <= 0)
        request.Int2 = 1;
    // Evaluated after the gaps are filled, so a diameter taken from the tendon counts. Double2 may
    // be 0, while Double3, Double4 and Double5 must be above 0; NaN and infinity are refused.
    const bool priceable = request.Int1 > 0 && std::isfinite(request.Double3) && request.Double3 > 0.0
        && std::isfinite(request.Double2) && request.Double2 >= 0.0 && std::isfinite(request.Double4)
        && request.Double4 > 0.0 && std::isfinite(request.Double5) && request.Double5 > 0.0;
    flagB = priceable ? int16_t(0) : vb::True;
}

void AncCalc::MakeCostTendonRecord(int16_t flagA, int16_t value, int16_t flagB, const CostRequestRecord& request,
                                   AncTendonResult& r)
{
    (void)value;
    // Clearing comes before the checks, so a request that failed in CheckCostRequest yields an
    // empty record and not the previous one.
    r.clear();
    const TendonRow* tendon = nullptr;
    // The tendon is looked up again from the texts, so the number passed in is not used. The flags
    // have to be those that CheckCostRequest returned for the same request.
    const TendonSeries* s = flagA == 0 ? requestSeries(request, &tendon) : nullptr;
    if (!s || !tendon || flagB != 0)
        return;
    r.setStandardPosition(static_cast<int16_t>(s->type + 1));
    r.setNamePosition(static_cast<int16_t>(tendon->number + 1));
    r.setRows(std::max<int16_t>(request.Int2, 1));
    r.setSpacing(toSingle(request.Double4));
    r.setSteelCode(s->group);
    r.setMethodCode(s->method);
    r.setStandardCode(s->type);
    r.setBondLength(toSingle(request.Double3));
    r.setTd(0, toSingle(request.Double5));
    r.setTd(1, toSingle(request.Double5));
    r.setTdChoice(1);
    r.setDrillDiameter(request.Int1 > 0 ? request.Int1 : tendon->drillDiameter);
    r.setRestraintSetting(static_cast<uint8_t>(request.Int3 == 1 ? 1 : 0));
    r.setSurplusLength(toSingle(request.Double6 > 0.0 ? request.Double6 : double(tendon->extraLength)));
    r.setPlateSide(tendon->plateSide);
    r.setPlateThickness(tendon->plateThickness);
    // Needs the restraint setting written just above, because it selects the coupler set of PC
    // bars.
    fillTendonFields(r, *s, *tendon, r.restraintSetting());
    // -1 is the value ResetRecord gives the maintenance entries; a cost request brings none of its
    // own.
    r.setInspectionInterval(-1);
    r.setLiftOffShare(-1);
}

} // namespace Ostrel16
