#include "design/msubanchor.h"

#include "design/bas_gaisan.h"
#include "design/singlelengths.h"
#include "engines/anchor/anccalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbfile.h"
#include "platform/vbnum.h"
#include "ranges/norimenrecords.h"

#include <algorithm>
#include <memory>
#include <vector>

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
    FillConditions(d, work, count, *d.SuuryouJyouken);
}

void FillConditions(const Design& d, const AncTendonResult& work, int16_t count, CDataSuuryouJyouken& q)
{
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

namespace {

// The record of the last single-design run whose tendon is `tendon`; 0 none.
int lastRunRecordOf(const Design& d, const std::array<int16_t, 4>& tendon)
{
    const int filled = std::min<int>(d.AncHanRecordCount, static_cast<int>(d.AncHanRecords.size()) - 1);
    for (int p = 1; p <= filled; ++p) {
        const AncTendonResult& t = d.AncHanRecords[static_cast<size_t>(p)];
        if (std::array<int16_t, 4>{t.steelCode(), t.methodCode(), t.standardCode(), t.tendonNumber()} == tendon)
            return p;
    }
    return 0;
}

} // namespace

bool QuantitiesHoldAnotherTendon(const CDataSuuryouJyouken& q, const AncTendonResult& t)
{
    if (q.KouzaiIndex() < 0)
        return false; // no design handed over
    return q.KouzaiIndex() != t.steelCode() || q.KouhouIndex() != t.methodCode() || q.KikakuIndex() != t.standardCode()
        || q.YobinaIndex() != static_cast<int16_t>(t.namePosition() - 1);
}

namespace {

// An anchor type's anchor length to 0.1 m, the key that matches the engineer's types with the
// design's: "" when it has none.
QString lengthKey(const CDataAncTyouItem& item)
{
    const double length = item.AnchorTyou();
    return vb::isUnset(length) ? QString() : vb::Format(length, QStringLiteral("0.0"));
}

QString typeName(const CDataAncTyouItem& item)
{
    const QString name = item.AncName().trimmed();
    return name.isEmpty() ? item.GetAncName() : name;
}

bool hasTyped(const CDataAncTyouItem& item)
{
    return !vb::isUnset(item.AncHonsuu()) || !item.Bikou().isEmpty();
}

// A type of the engineer's with what of it could not be carried: 「12.0m タイプ（本数 5、備考 AA）」.
QString typedDescription(const CDataAncTyouItem& item)
{
    QStringList parts;
    if (!vb::isUnset(item.AncHonsuu()))
        parts << QStringLiteral("本数 ") + QString::number(item.AncHonsuu());
    if (!item.Bikou().isEmpty())
        parts << QStringLiteral("備考 ") + item.Bikou();
    return typeName(item) + QStringLiteral("（") + parts.join(QStringLiteral("、")) + QStringLiteral("）");
}

} // namespace

TypedTypes KeepTypedQuantities(const CDataSuuryouJyouken& typed, CDataSuuryouJyouken& q, bool samePattern)
{
    q.setPlateHaba(typed.PlateHaba());
    q.setPlateAtusa(typed.PlateAtusa());
    q.setLossRitu(typed.LossRitu());
    q.setIsetu(typed.Isetu());
    q.setAshiba(typed.Ashiba());
    q.setIsBousyoku(typed.IsBousyoku());
    q.setPrintSoukatu(typed.PrintSoukatu());
    q.setIsIsetu(typed.IsIsetu());
    q.setIsAshiba(typed.IsAshiba());
    q.setSyousaiInfo(typed.SyousaiInfo());
    q.setInputType(typed.InputType());
    q.setInputAddString(typed.InputAddString());
    q.setIchiranHeaderType(typed.IchiranHeaderType());
    TypedTypes result;
    const CDataAncTyouList& before = *typed.AnctyouList();
    CDataAncTyouList& now = *q.AnctyouList();
    if (samePattern && before.count() == now.count()) {
        for (int i = 1; i <= now.count(); ++i) {
            now.item(i)->setAncHonsuu(before.item(i)->AncHonsuu());
            now.item(i)->setBikou(before.item(i)->Bikou());
        }
        return result;
    }
    // Another number of types, or another pattern: each of the design's types takes the first type
    // of the engineer's of the same anchor length that no other type took.
    std::vector<bool> taken(static_cast<size_t>(before.count()), false);
    bool anyTyped = false;
    for (int j = 1; j <= before.count(); ++j)
        anyTyped = anyTyped || hasTyped(*before.item(j));
    // Nothing typed for the types: nothing to carry, nothing to tell.
    result.byLength = anyTyped;
    result.otherPattern = anyTyped && !samePattern;
    for (int i = 1; i <= now.count(); ++i) {
        CDataAncTyouItem& type = *now.item(i);
        const QString key = lengthKey(type);
        int match = 0;
        for (int j = 1; j <= before.count() && match == 0; ++j)
            if (!taken[static_cast<size_t>(j - 1)] && !key.isEmpty() && lengthKey(*before.item(j)) == key)
                match = j;
        if (match == 0) {
            if (anyTyped)
                result.withoutCount << typeName(type);
            continue;
        }
        taken[static_cast<size_t>(match - 1)] = true;
        if (hasTyped(*before.item(match)))
            ++result.carried;
        type.setAncHonsuu(before.item(match)->AncHonsuu());
        type.setBikou(before.item(match)->Bikou());
    }
    for (int j = 1; j <= before.count(); ++j)
        if (!taken[static_cast<size_t>(j - 1)] && hasTyped(*before.item(j)))
            result.notCarried << typedDescription(*before.item(j));
    return result;
}

namespace {

// What changed from case `from` to case `to`, in the words of the screens: 「水平間隔 3.00 m → 2.50 m」,
// each of the spacing, the rows and the inclination that differ.
QString caseChange(const QuantityCase& from, const QuantityCase& to)
{
    QStringList parts;
    const auto figure = [](double v, const char* pattern) { return vb::Format(v, QString::fromLatin1(pattern)); };
    const QString spacingFrom = figure(from.Spacing, "0.00");
    const QString spacingTo = figure(to.Spacing, "0.00");
    if (spacingFrom != spacingTo)
        parts << QStringLiteral("水平間隔 ") + spacingFrom + QStringLiteral(" m → ") + spacingTo + QStringLiteral(" m");
    if (from.Rows != to.Rows)
        parts << QStringLiteral("段数 ") + QString::number(from.Rows) + QStringLiteral(" → ") + QString::number(to.Rows);
    const auto angles = [&figure](const QuantityCase& c) {
        const QString start = figure(c.Inclination, "0.0");
        const QString end = figure(c.InclinationEnd, "0.0");
        return (start == end ? start : start + QStringLiteral("～") + end) + QStringLiteral("°");
    };
    if (angles(from) != angles(to))
        parts << QStringLiteral("傾角 ") + angles(from) + QStringLiteral(" → ") + angles(to);
    return parts.join(QStringLiteral("、"));
}

} // namespace

TypedTypes MakeConfirmedQuantities(Design& d, const AncTendonResult& work, int16_t count,
                                   const CDataSuuryouJyouken* typed, bool noWindowFollows)
{
    // The engineer's conditions stay whole while the new ones are made (they may be the design's).
    std::shared_ptr<const CDataSuuryouJyouken> kept;
    if (typed) {
        auto copy = std::make_shared<CDataSuuryouJyouken>();
        copy->Copy(*typed);
        kept = copy;
    }
    const QuantityCase before = d.QuantitiesCase;
    const QuantityCase now = QuantityCase::Of(d.AncInput);
    d.SuuryouJyouken = std::make_shared<CDataSuuryouJyouken>();
    SetSuuryouJyouken(d, work, count);
    CDataSuuryouJyouken& q = *d.SuuryouJyouken;
    q.setIsAshiba(d.CostSettings.scaffoldOn());
    q.setIsIsetu(d.CostSettings.relocationOn());
    TypedTypes types;
    if (kept) {
        types = KeepTypedQuantities(*kept, q, before.heldBy(d.AncInput));
        if (types.otherPattern) {
            types.patternUnknown = !before.recorded();
            if (before.recorded())
                types.patternChange = caseChange(before, now);
        }
    }
    d.QuantitiesCase = now;
    d.QuantitiesDesign = WindowDesignValuesOf(q);
    if (noWindowFollows)
        q.KeepAsTheWindowReadsThem();
    return types;
}

QuantityDesignValues DesignValuesOf(const CDataSuuryouJyouken& q)
{
    QuantityDesignValues v;
    v.Recorded = true;
    v.Tendon = {q.KouzaiIndex(), q.KouhouIndex(), q.KikakuIndex(), q.YobinaIndex()};
    v.Td = q.Td();
    v.Yotyou = q.yotyou();
    v.La = q.La();
    v.Fai = q.fai();
    v.Restraint = q.SEEEKousoku();
    v.Extension = q.SSLExtention();
    v.Closure = q.SSLHeisoutyou();
    v.Fitting = q.KusabiKousokugutyou();
    v.Reaction = q.HanryokuType();
    v.Injection = q.RSITyuunyuuType();
    const CDataAncTyouList& types = *q.AnctyouList();
    for (int i = 1; i <= types.count(); ++i) {
        const CDataAncTyouItem& item = *types.item(i);
        QuantityDesignValues::Type t;
        t.Head = item.HanPlateAtusa();
        for (int k = 1; k <= SakukouLengths::kCount && k <= static_cast<int>(t.Drilled.size()); ++k)
            t.Drilled[static_cast<size_t>(k - 1)] = item.SakukouList()->item(k);
        v.Types.push_back(t);
    }
    return v;
}

QuantityDesignValues WindowDesignValuesOf(const CDataSuuryouJyouken& q)
{
    CDataSuuryouJyouken shown;
    shown.Copy(q);
    shown.KeepAsTheWindowReadsThem();
    return DesignValuesOf(shown);
}

namespace {

QString shownFigure(double v, const char* pattern) { return vb::Format(v, QString::fromLatin1(pattern)); }

// The values of `from` and `to` that differ, each as 「設計荷重 346.4 kN → 380.0 kN」 (`withValues`) or
// by its name alone, in the window's order: the tendon, the design load, the surplus length, the
// anchor body length, the drilling diameter, the products' values, the reaction body, the
// injection type, the anchor types.
QStringList valuesThatDiffer(const QuantityDesignValues& from, const QuantityDesignValues& to, bool withValues)
{
    QStringList l;
    const auto add = [&](const QString& name, const QString& a, const QString& b, const QString& unit) {
        if (a == b)
            return;
        l << (withValues ? name + QLatin1Char(' ') + a + unit + QStringLiteral(" → ") + b + unit : name);
    };
    if (from.Tendon != to.Tendon)
        l << QStringLiteral("テンドン");
    add(QStringLiteral("設計荷重"), shownFigure(from.Td, "0.0"), shownFigure(to.Td, "0.0"), QStringLiteral(" kN"));
    add(QStringLiteral("緊張余長"), shownFigure(from.Yotyou, "0.000"), shownFigure(to.Yotyou, "0.000"), QStringLiteral(" m"));
    add(QStringLiteral("アンカー体長"), shownFigure(from.La, "0.0"), shownFigure(to.La, "0.0"), QStringLiteral(" m"));
    add(QStringLiteral("削孔径"), shownFigure(from.Fai, "0"), shownFigure(to.Fai, "0"), QStringLiteral(" mm"));
    if (from.Restraint != to.Restraint)
        l << QStringLiteral("アンカー体の拘束");
    add(QStringLiteral("エキステンションキット"), QString::number(from.Extension), QString::number(to.Extension),
        QStringLiteral(" 本"));
    add(QStringLiteral("芯抜き閉塞長"), shownFigure(from.Closure, "0.0"), shownFigure(to.Closure, "0.0"), QStringLiteral(" m"));
    add(QStringLiteral("アンカー体拘束具長"), shownFigure(from.Fitting, "0.0"), shownFigure(to.Fitting, "0.0"), QStringLiteral(" m"));
    if (from.Reaction != to.Reaction)
        l << QStringLiteral("反力体");
    if (from.Injection != to.Injection)
        l << QStringLiteral("注入パイプ");
    if (from.Types.size() != to.Types.size())
        add(QStringLiteral("アンカータイプ"), QString::number(from.Types.size()), QString::number(to.Types.size()),
            QStringLiteral(" 種類"));
    else if (from.Types != to.Types)
        l << QStringLiteral("アンカータイプの長さ");
    return l;
}

} // namespace

QStringList DesignValueChanges(const QuantityDesignValues& from, const QuantityDesignValues& to)
{
    return valuesThatDiffer(from, to, true);
}

QStringList TypedDesignValuesOf(const Design& d)
{
    if (!d.QuantitiesDesign.recorded() || !d.SuuryouJyouken || d.SuuryouJyouken->KouzaiIndex() < 0)
        return {};
    const QuantityDesignValues now = WindowDesignValuesOf(*d.SuuryouJyouken);
    QStringList typed = valuesThatDiffer(d.QuantitiesDesign, now, false);
    // Types deleted, added or merged in the window are told by the counts they had (KeepTypedQuantities),
    // not asked about: only lengths typed over the design's, type for type.
    typed.removeAll(QStringLiteral("アンカータイプ"));
    return typed;
}

QString ReplaceTypedDesignValuesQuestion(const QStringList& typed, const QString& tendonName)
{
    const QChar cr(13);
    return QStringLiteral("数量計算の条件には、設計の値に代えて入力した") + typed.join(QStringLiteral("・"))
        + QStringLiteral("があります。") + cr + QStringLiteral("確定した設計（") + tendonName
        + QStringLiteral("）の値で条件を作り直すと、これらは設計の値になります。作り直しますか？") + cr + cr
        + QStringLiteral("［いいえ］数量計算の条件は前の設計のもの（入力した値を含む）のままです。");
}

std::shared_ptr<const CDataSuuryouJyouken> TypedQuantitiesOf(const Design& d)
{
    if (!d.SuuryouJyouken || d.SuuryouJyouken->KouzaiIndex() < 0 || RetainingQuantities(d))
        return nullptr;
    return d.SuuryouJyouken.shared();
}

bool QuantitiesMadeFromValues(const Design& d)
{
    return d.QuantitiesDesign.recorded() && d.SuuryouJyouken && d.SuuryouJyouken->KouzaiIndex() >= 0
        && !RetainingQuantities(d);
}

bool RetainingQuantities(const Design& d)
{
    return d.QuantitiesCase.earthRetaining() && d.SuuryouJyouken && d.SuuryouJyouken->KouzaiIndex() >= 0;
}

bool QuantitiesOfAnotherDesign(const Design& d, const AncTendonResult& t)
{
    if (!d.SuuryouJyouken || d.SuuryouJyouken->KouzaiIndex() < 0)
        return false; // no design handed over
    if (RetainingQuantities(d))
        return true;
    if (d.QuantitiesCase.recorded() && !d.QuantitiesCase.heldBy(d.AncInput))
        return true;
    return QuantitiesHoldAnotherTendon(*d.SuuryouJyouken, t);
}

bool MayReplaceRetainingQuantities(const Design& d, const QString& tendonName, bool toQuantities)
{
    const QStringList typed = d.SuuryouJyouken ? TypedConditionsOf(*d.SuuryouJyouken) : QStringList();
    if (typed.isEmpty())
        return true;
    return msg::MsgBox(ReplaceRetainingConditionsQuestion(typed, tendonName, toQuantities),
                       msg::vbYesNo + msg::vbQuestion + msg::vbDefaultButton2)
        == msg::vbYes;
}

QString ReplaceRetainingConditionsQuestion(const QStringList& typed, const QString& tendonName, bool toQuantities)
{
    const QChar cr(13);
    return QStringLiteral("数量計算の条件は土留めアンカー工のもので、入力した") + typed.join(QStringLiteral("・"))
        + QStringLiteral("があります。") + cr + QStringLiteral("選んだテンドン（") + tendonName
        + QStringLiteral("）の設計の条件で置き換えると、これらは消えます。置き換えますか？") + cr + cr
        + (toQuantities ? QStringLiteral("［いいえ］数量計算の条件はそのままで、数量計算へは進みません。")
                        : QStringLiteral("［いいえ］数量計算の条件は土留めアンカー工のままです。"));
}

ConfirmedTendon ConfirmSingleDesignTendon(Design& d, const std::array<int16_t, 4>& tendon, bool retakeQuantities)
{
    ConfirmedTendon c;
    const int p = lastRunRecordOf(d, tendon);
    if (p == 0)
        return c;
    c.tendonName = d.AncEngine ? d.AncEngine->GetTendonName(tendon[0], tendon[1], tendon[2], tendon[3]) : QString();
    // The next 計算 of this case offers it.
    d.SingleConfirmed = {QuantityCase::Of(d.AncInput), tendon};
    if (d.Adopted.heldBy(d.AncInput) && d.Adopted.Tendon != tendon) {
        d.Adopted.Tendon = tendon;
        c.adoptionChanged = true;
    }
    const AncTendonResult t = d.AncHanRecords[static_cast<size_t>(p)];
    if (!retakeQuantities)
        return c;
    // Conditions of the earth-retaining run, of another tendon, or of another case than the one
    // confirmed (conditions whose case is not known are taken as the confirmed case's while their
    // tendon is its); else conditions of this tendon and case whose design values are recorded may
    // be of other values of it (another Td, anchor length or reaction body).
    const bool anotherDesign = QuantitiesOfAnotherDesign(d, t);
    if (!anotherDesign && !QuantitiesMadeFromValues(d))
        return c;
    // The design's rows laid out on the section, as its price and 数量計算へ take them; a design
    // that could not be laid out leaves the conditions as they are.
    if (!singlelengths::Of(d, p).Valid)
        return c;
    QStringList changes;
    if (!anotherDesign) {
        // The conditions the design confirmed gives, compared with those the conditions were made
        // from; the same values change nothing (the cost rows are put back as they were).
        const Ostrel16::GaisanInput rows = d.GaisanInput;
        const Ostrel16::GaisanMode mode = d.GaisanMode;
        bas_Gaisan::SetLastRunRows(d, p, false);
        CDataSuuryouJyouken fresh;
        FillConditions(d, t, d.GaisanMode.anchorRowCount(), fresh);
        const QuantityDesignValues values = WindowDesignValuesOf(fresh);
        d.GaisanInput = rows;
        d.GaisanMode = mode;
        if (values == d.QuantitiesDesign)
            return c;
        changes = DesignValueChanges(d.QuantitiesDesign, values);
    }
    const bool retaining = RetainingQuantities(d);
    if (retaining && !MayReplaceRetainingQuantities(d, c.tendonName, false))
        return c;
    // What the engineer typed over the design's values goes only when the engineer says so.
    if (!retaining) {
        const QStringList typedValues = TypedDesignValuesOf(d);
        if (!typedValues.isEmpty()
            && msg::MsgBox(ReplaceTypedDesignValuesQuestion(typedValues, c.tendonName),
                           msg::vbYesNo + msg::vbQuestion + msg::vbDefaultButton2)
                != msg::vbYes)
            return c;
    }
    bas_Gaisan::SetLastRunRows(d, p, false);
    const std::shared_ptr<const CDataSuuryouJyouken> typed = TypedQuantitiesOf(d);
    c.types = MakeConfirmedQuantities(d, t, d.GaisanMode.anchorRowCount(), typed.get(), true);
    c.types.retainingReplaced = retaining;
    c.types.designChanges = changes;
    c.quantitiesRetaken = true;
    return c;
}

std::optional<std::array<int16_t, 4>> QuantityTendonOfLastRun(const Design& d)
{
    if (!d.SuuryouJyouken)
        return std::nullopt;
    const int filled = std::min<int>(d.AncHanRecordCount, static_cast<int>(d.AncHanRecords.size()) - 1);
    for (int p = 1; p <= filled; ++p) {
        const AncTendonResult& t = d.AncHanRecords[static_cast<size_t>(p)];
        if (!QuantitiesHoldAnotherTendon(*d.SuuryouJyouken, t) && d.SuuryouJyouken->KouzaiIndex() >= 0)
            return std::array<int16_t, 4>{t.steelCode(), t.methodCode(), t.standardCode(), t.tendonNumber()};
    }
    return std::nullopt;
}

QString QuantitiesRetakenMessage(const QString& tendonName, const TypedTypes& types)
{
    const QChar cr(13);
    QString text = QStringLiteral("数量計算の条件を、選んだテンドン（") + tendonName
        + QStringLiteral("）の設計で作り直しました。") + cr;
    if (types.retainingReplaced)
        return text + QStringLiteral("それまでの条件は土留めアンカー工のもので、何も引き継いでいません（移設・足場は概算工事費の設定のとおりです）。");
    // The same tendon and case, confirmed with other values.
    if (!types.designChanges.isEmpty())
        text += QStringLiteral("設計の値の変更：") + types.designChanges.join(QStringLiteral("、")) + cr;
    if (!types.byLength && types.allKept())
        return text
            + QStringLiteral("プレート、ロス率、移設・足場、防食、出力の設定と、アンカータイプの本数・備考は入力したままです。");
    text += QStringLiteral("プレート、ロス率、移設・足場、防食、出力の設定は入力したままです。") + cr;
    QString why = QStringLiteral("アンカータイプの数が変わったため");
    if (types.otherPattern)
        why = types.patternUnknown ? QStringLiteral("入力した条件の配置パターンが記録されていないため")
                                   : QStringLiteral("配置パターンが変わったため");
    // Said to have moved only when some count or remark did.
    text += types.carried > 0 ? why + QStringLiteral("、本数・備考はアンカー長の同じタイプに移しました。")
                              : why + QStringLiteral("、本数・備考はアンカー長の同じタイプがなく、どのタイプにも移せませんでした。");
    if (types.otherPattern && !types.patternChange.isEmpty())
        text += cr + QStringLiteral("配置パターンの変更：") + types.patternChange
            + QStringLiteral("（入力した本数は変更前の配置パターンのものです）");
    if (!types.notCarried.isEmpty())
        text += cr + QStringLiteral("同じ長さのタイプがなく、移せなかったもの：") + types.notCarried.join(QStringLiteral("、"));
    if (!types.withoutCount.isEmpty())
        text += cr + QStringLiteral("入力した条件になく、本数・備考が空のタイプ：") + types.withoutCount.join(QStringLiteral("、"));
    if (types.told())
        text += cr + QStringLiteral("数量計算の条件で確かめてください。");
    return text;
}

QStringList TypedConditionsOf(const CDataSuuryouJyouken& q)
{
    // The loss ratio new conditions start from.
    static const float newLossRatio = CDataSuuryouJyouken().LossRitu();
    QStringList typed;
    if (!vb::isUnset(q.PlateHaba()) || !vb::isUnset(q.PlateAtusa()))
        typed << QStringLiteral("プレート");
    if (q.LossRitu() != newLossRatio)
        typed << QStringLiteral("ロス率");
    if (!vb::isUnset(q.Isetu()))
        typed << QStringLiteral("移設");
    if (!vb::isUnset(q.Ashiba()))
        typed << QStringLiteral("足場");
    bool counts = false;
    bool remarks = false;
    const CDataAncTyouList& types = *q.AnctyouList();
    for (int i = 1; i <= types.count(); ++i) {
        counts = counts || !vb::isUnset(types.item(i)->AncHonsuu());
        remarks = remarks || !types.item(i)->Bikou().isEmpty();
    }
    if (counts)
        typed << QStringLiteral("本数");
    if (remarks)
        typed << QStringLiteral("備考");
    return typed;
}

QString ReplaceTypedConditionsQuestion(const QStringList& typed)
{
    const QChar cr(13);
    return QStringLiteral("数量計算の条件には、入力した") + typed.join(QStringLiteral("・"))
        + QStringLiteral("があります。") + cr
        + QStringLiteral("土留めアンカー工の条件で置き換えると、これらは消えます。置き換えますか？") + cr + cr
        + QStringLiteral("［いいえ］数量計算の条件はそのままで、土留めアンカー工の数量計算へは進みません。");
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
