/*
 * Keeps the working values of the anchor settings screen and carries them between the design
 * record and the user. load() copies the record into plain fields, validate() names the first
 * value that is not acceptable, and store() writes the fields back. store() checks nothing itself,
 * so validate() has to come first. The unit system kept by load() selects the unit-dependent
 * entries for both directions. The list of tendon specifications is edited in memory, with names
 * looked up through a catalog that reads the master databases, and reaches the record only through
 * store().
 */
#include "engines/anchor/ui/ancsettingsform.h"

#include "engines/anchor/anccalc.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "masterdb/basdb.h"

#include <cmath>

namespace Ostrel16::screens {

namespace {

// The fields' start value -1e38f is a finite float, so isfinite() alone would accept it; the
// second test catches the unset marker. Zero and negative numbers count as set here, and
// positive() is the stricter test.
bool isSet(float v) { return std::isfinite(v) && !vb::isUnset(v); }
bool positive(float v) { return isSet(v) && v > 0.0f; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Catalog of the master databases

std::vector<ITendonCatalog::Item> MasterTendonCatalog::kinds()
{
    // A query that gives no result leaves the list empty, so the caller cannot tell a failed
    // lookup from a master without entries.
    std::vector<Item> out;
    basDB::TendonDB db;
    if (const auto rows = db.Kinds())
        for (const basDB::KindRow& k : *rows)
            out.push_back({k.code, k.name});
    return out;
}

std::vector<ITendonCatalog::Item> MasterTendonCatalog::methods(int16_t kind)
{
    std::vector<Item> out;
    basDB::TendonDB db;
    if (const auto rows = db.Methods(kind))
        for (const basDB::MethodRow& m : *rows)
            out.push_back({m.code, m.name});
    return out;
}

std::vector<ITendonCatalog::Item> MasterTendonCatalog::standards(int16_t kind, int16_t method)
{
    std::vector<Item> out;
    basDB::TendonDB db;
    // The code handed out is the position in standardNames, not a number read from the master. It
    // stops at 6 even when count is larger, the same limit describe() applies, so each code
    // offered here passes its range test.
    if (const auto info = db.Method(kind, method); info && info->found)
        for (int16_t s = 0; s < info->count && s < 7; ++s)
            out.push_back({s, info->standardNames[static_cast<size_t>(s)]});
    return out;
}

QString MasterTendonCatalog::describe(int16_t kind, int16_t method, int16_t standard)
{
    basDB::TendonDB db;
    const auto info = db.Method(kind, method);
    // These tests must precede the indexing of standardNames below, because the standard can come
    // straight from a stored record.
    if (!info || !info->found || standard < 0 || standard >= info->count || standard >= 7)
        return QString();
    QString methodName;
    // The name comes from the method list of the kind; a method missing there counts as unknown
    // and gives an empty text.
    if (const auto rows = db.Methods(kind))
        for (const basDB::MethodRow& m : *rows)
            if (m.code == method)
                methodName = m.name;
    if (methodName.isEmpty())
        return QString();
    // The full-width space is more than layout: addTendon() splits the text at the first one to
    // fill the two stored texts.
    return methodName + QStringLiteral("　") + info->standardNames[static_cast<size_t>(standard)];
}

// ---------------------------------------------------------------------------------------------
// Form

QString AncSettingsForm::stressUnit() const
{
    return AncDesignRecord::unitIndex(unitSystem) == 0 ? QStringLiteral("(kgf/cm2)") : QStringLiteral("(N/mm²)");
}

QString AncSettingsForm::forceUnit() const
{
    return AncDesignRecord::unitIndex(unitSystem) == 0 ? QStringLiteral("(tf/m)") : QStringLiteral("(kN/m)");
}

void AncSettingsForm::load(const AncDesignRecord& r, int16_t unit, int16_t anchorage)
{
    // Kept for store(), which files the values under this unit system. Nothing here converts them,
    // so changing it between load() and store() would put the numbers under the wrong unit.
    unitSystem = unit;
    designKind = r.designKind();
    designStandard = r.designStandard();
    formulaKind = r.formulaKind();
    plannedSafetyFactor = r.plannedSafetyFactor();
    pullEffect = r.pullEffect();
    tighteningEffect = r.tighteningEffect();
    tanPhi = r.tanPhi();
    frictionKind = r.frictionKind();
    anchorRank = r.anchorRank();
    tau = r.skinFriction(unit);
    tauA = r.allowableFriction(unit);
    safetyFactor = r.safetyFactor();
    drillOption = r.drillOption();
    fixedDrill = r.fixedDrillDiameter();
    anchorageMethod = anchorage;
    reaction = r.pr(unit);
    spacing = r.horizontalSpacing();
    rows = r.rows();
    alpha = r.inclination();
    tdGiven = r.tdSiteiFlag();
    td = r.tdSitei();
    // Not given (or unreadable): the defaults.
    const float lf = r.retainingFreeLength();
    // An out-of-range length is replaced by the default, not clamped: 45.0 stays, while 45.1, 0
    // and NaN (which fails both comparisons) all become 4.0.
    freeLength = lf > 0.0f && lf <= kMaxRetainingFreeLength ? lf : kDefaultRetainingFreeLength;
    const int16_t soil = r.retainingSoil();
    drilledSoil = soil >= kFirstDrilledSoil && soil <= kLastDrilledSoil ? soil : kDefaultRetainingSoil;

    tendons.clear();
    // The stored count is not relied on: -1 gives an empty list, and a count above kMaxTendons
    // reads only the entries that exist.
    const int n = std::clamp<int>(r.tendonCount(), 0, kMaxTendons);
    for (int i = 0; i < n; ++i) {
        TendonSpec t;
        t.group = r.tendonGroup(i);
        t.method = r.tendonMethod(i);
        t.type = r.tendonType(i);
        t.value[0] = r.tendonValue(i, 0);
        t.value[1] = r.tendonValue(i, 1);
        t.text[0] = r.tendonText(i, 0);
        t.text[1] = r.tendonText(i, 1);
        t.cost = r.tendonCostValue(i);
        t.maintenance[0] = r.tendonMaintenance(i, 0);
        t.maintenance[1] = r.tendonMaintenance(i, 1);
        // The engine's entry travels inside the TendonSpec, so moving or removing a specification
        // cannot separate the two.
        t.engine = r.tendonEngineData(i);
        t.display = catalog_ ? catalog_->describe(t.group, t.method, t.type) : QString();
        // A specification the catalog cannot name stays in the list under its stored texts or,
        // without a first text, its codes: group 1, method 2, type 0 shows as "(1-2-0)".
        if (t.display.isEmpty())
            t.display = t.text[0].isEmpty() ? QStringLiteral("(%1-%2-%3)").arg(t.group).arg(t.method).arg(t.type)
                                            : t.text[0] + QStringLiteral("　") + t.text[1];
        tendons.push_back(std::move(t));
    }
}

// The index is the soil code minus kFirstDrilledSoil: code 3 is at index 1, 砂質土. The order and the
// nine entries must stay in step with that code range.
const std::vector<QString>& drilledSoilNames()
{
    // The section's soil names of codes 2 to 10.
    static const std::vector<QString> names{QStringLiteral("粘性土"), QStringLiteral("砂質土"),
                                            QStringLiteral("崩積土"), QStringLiteral("礫質土"),
                                            QStringLiteral("砂礫"),   QStringLiteral("玉石"),
                                            QStringLiteral("軟岩"),   QStringLiteral("中硬岩"),
                                            QStringLiteral("硬岩")};
    return names;
}

// The design kind and the anchorage method are not written here; a caller that wants the edited
// anchorage method takes it from the form.
void AncSettingsForm::store(AncDesignRecord& r) const
{
    r.setDesignStandard(designStandard);
    r.setFormulaKind(formulaKind);
    r.setPlannedSafetyFactor(plannedSafetyFactor);
    r.setPullEffect(pullEffect);
    r.setTighteningEffect(tighteningEffect);
    r.setTanPhi(tanPhi);
    r.setFrictionKind(frictionKind);
    r.setAnchorRank(anchorRank);
    r.setSkinFriction(unitSystem, tau);
    r.setAllowableFriction(unitSystem, tauA);
    // Fs has no unit: both entries hold the same factor, the first one being the one read.
    r.setEntrySafetyFactor(0, safetyFactor);
    r.setEntrySafetyFactor(1, safetyFactor);
    r.setDrillOption(drillOption);
    // Unless option 1 is chosen, the record keeps its own diameter and the form's value is
    // dropped.
    r.setFixedDrillDiameter(drillOption == 1 ? fixedDrill : r.fixedDrillDiameter());
    // load() fills these fields for slope anchors too, with defaults for free length and soil.
    // Without this condition those defaults would end up in a slope-anchor record.
    if (retaining()) {
        r.setPr(unitSystem, reaction);
        r.setHorizontalSpacing(spacing);
        r.setRows(rows);
        r.setInclination(alpha);
        r.setTdSiteiFlag(tdGiven);
        // Clearing the flag also discards the given force: it is stored as 0.
        r.setTdSitei(tdGiven != 0 ? td : 0.0f);
        r.setRetainingFreeLength(freeLength);
        r.setRetainingSoil(drilledSoil);
    }

    const int n = static_cast<int>(tendons.size());
    // Runs over all entries, not just the used ones. When a list shrinks from 5 to 3, entries 3
    // and 4 are reset and leave no old data behind the new count.
    for (int i = 0; i < kMaxTendons; ++i) {
        if (i < n) {
            const TendonSpec& t = tendons[static_cast<size_t>(i)];
            r.setTendonGroup(i, t.group);
            r.setTendonMethod(i, t.method);
            r.setTendonType(i, t.type);
            r.setTendonValue(i, 0, t.value[0]);
            r.setTendonValue(i, 1, t.value[1]);
            r.setTendonText(i, 0, t.text[0]);
            r.setTendonText(i, 1, t.text[1]);
            r.setTendonCostValue(i, t.cost);
            r.setTendonMaintenance(i, 0, t.maintenance[0]);
            r.setTendonMaintenance(i, 1, t.maintenance[1]);
            r.setTendonEngineData(i, t.engine);
        } else {
            // An entry beyond the list is back to the state of a new record.
            r.setTendonGroup(i, 0);
            r.setTendonMethod(i, 0);
            r.setTendonType(i, 0);
            r.setTendonValue(i, 0, vb::kUnsetSingle);
            r.setTendonValue(i, 1, vb::kUnsetSingle);
            r.setTendonText(i, 0, QString());
            r.setTendonText(i, 1, QString());
            r.setTendonCostValue(i, 0);
            r.setTendonMaintenance(i, 0, -1);
            r.setTendonMaintenance(i, 1, -1);
            r.setTendonEngineData(i, AncDesignRecord::newTendonEngineData());
        }
    }
    r.setTendonCount(static_cast<int16_t>(n));
}

QString AncSettingsForm::validate() const
{
    if (retaining()) {
        // Only one of the two forces is required: a given design anchor force makes the support
        // reaction optional, and the other way round.
        if (tdGiven != 0) {
            if (!positive(td))
                return msg::NotEntered(QStringLiteral("指定する設計アンカー力"), msg::StatementOnly);
        } else if (!positive(reaction)) {
            return msg::NotEntered(QStringLiteral("支点反力"));
        }
        if (!positive(spacing))
            return msg::NotEntered(QStringLiteral("水平間隔"), msg::StatementOnly);
        if (rows <= 0)
            return msg::NotEntered(QStringLiteral("施工段数"), msg::StatementOnly);
        // Tested with isSet() because an inclination of 0 or below is accepted.
        if (!isSet(alpha))
            return msg::NotEntered(QStringLiteral("アンカー傾角"), msg::StatementOnly);
        // The negated form also rejects NaN, which would slip through a test for "too small or too
        // large".
        if (!(freeLength > 0.0f && freeLength <= kMaxRetainingFreeLength))
            return QStringLiteral("自由長は 0.1 m から 45.0 m の間で入力して下さい。");
        if (drilledSoil < kFirstDrilledSoil || drilledSoil > kLastDrilledSoil)
            return msg::NotEntered(QStringLiteral("削孔地盤"), msg::StatementOnly);
    } else {
        if (pullEffect != 1 && tighteningEffect != 1)
            return QStringLiteral("引き止め効果または締め付け効果を選択して下さい。");
        // The planned safety factor matters for formula kind 0 only, and tan φ only with the
        // tightening effect; otherwise they may stay unset.
        if (formulaKind == 0 && !positive(plannedSafetyFactor))
            return msg::NotEntered(QStringLiteral("計画安全率"));
        if (tighteningEffect == 1 && !isSet(tanPhi))
            return msg::NotEntered(QStringLiteral("tanφ"));
    }
    // The design standard decides the friction value of the anchor body.
    const bool usesTau = designStandard != AncDesignRecord::kStandardBuilding;
    // Exactly one of the two is true. The building standard needs τa and leaves τ and Fs
    // unchecked; any other standard needs τ and Fs and leaves τa unchecked.
    const bool usesTauA = !usesTau;
    if (usesTau && !positive(tau))
        return msg::NotEntered(QStringLiteral("アンカー体の周面摩擦抵抗"));
    if (usesTau && !positive(safetyFactor))
        return msg::NotEntered(QStringLiteral("設計安全率"));
    if (usesTauA && !positive(tauA))
        return msg::NotEntered(QStringLiteral("定着地盤の許容摩擦応力度"));
    if (drillOption == 1 && fixedDrill <= 0)
        return msg::NotEntered(QStringLiteral("削孔径"));
    return {};
}

// `why` is written only on failure. Without a catalog the name is always empty, so every addition
// is refused.
bool AncSettingsForm::addTendon(int16_t kind, int16_t method, int16_t standard, QString& why)
{
    if (static_cast<int>(tendons.size()) >= kMaxTendons) {
        why = QStringLiteral("テンドン規格は%1件まで登録できます。").arg(kMaxTendons);
        return false;
    }
    for (const TendonSpec& t : tendons)
        if (t.group == kind && t.method == method && t.type == standard) {
            why = QStringLiteral("このテンドン規格は登録済みです。");
            return false;
        }
    const QString display = catalog_ ? catalog_->describe(kind, method, standard) : QString();
    if (method <= 0 || display.isEmpty()) {
        why = QStringLiteral("テンドン規格を選択して下さい。");
        return false;
    }
    TendonSpec t;
    t.group = kind;
    t.method = method;
    t.type = standard;
    t.display = display;
    const int sep = display.indexOf(QStringLiteral("　"));
    t.text[0] = sep < 0 ? display : display.left(sep);
    t.text[1] = sep < 0 ? QString() : display.mid(sep + 1);
    t.engine = AncDesignRecord::newTendonEngineData();
    tendons.push_back(std::move(t));
    return true;
}

bool AncSettingsForm::removeTendon(int index)
{
    if (index < 0 || index >= static_cast<int>(tendons.size()))
        return false;
    tendons.erase(tendons.begin() + index);
    return true;
}

// `to` is the final position after the move. With A B C D, index 0 and delta 2, erasing leaves B C
// D and inserting at 2 gives B C A D. A move to the last place inserts at end(), which is valid.
bool AncSettingsForm::moveTendon(int index, int delta)
{
    const int to = index + delta;
    const int n = static_cast<int>(tendons.size());
    if (index < 0 || index >= n || to < 0 || to >= n)
        return false;
    TendonSpec t = std::move(tendons[static_cast<size_t>(index)]);
    tendons.erase(tendons.begin() + index);
    tendons.insert(tendons.begin() + to, std::move(t));
    return true;
}

} // namespace Ostrel16::screens
