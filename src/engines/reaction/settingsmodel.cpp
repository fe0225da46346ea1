#include "engines/reaction/settingsmodel.h"

#include "platform/messages.h"
#include "records/designrecords.h"

#include <algorithm>
#include <cmath>

namespace Pavek16 {

namespace {

const QString kConcrete = QStringLiteral("コンクリート");
const QString kMortar = QStringLiteral("モルタル");

std::vector<ShapeChoice> crossSemiSquare()
{
    return {{0, QStringLiteral("(クロス)")}, {1, QStringLiteral("(セミスクエア)")}, {2, QStringLiteral("(スクエア)")}};
}

HanTypeChoice designed(int16_t code, const char* name, QStringList materials)
{
    HanTypeChoice t;
    t.code = code;
    t.name = QString::fromUtf8(name);
    t.materials = std::move(materials);
    return t;
}

HanTypeChoice product(int16_t code, const char* name, std::vector<ShapeChoice> shapes = {})
{
    HanTypeChoice t;
    t.code = code;
    t.name = QString::fromUtf8(name);
    t.product = true;
    t.shapes = std::move(shapes);
    return t;
}

std::vector<HanTypeChoice> makeChoices()
{
    const ShapeChoice cross{0, QStringLiteral("(クロス)")};
    const ShapeChoice semi{1, QStringLiteral("(セミスクエア)")};
    std::vector<HanTypeChoice> v;
    v.push_back(designed(HanTypeCode::FrameCastInPlace, "現場打コンクリートのり枠工", {kConcrete}));
    v.push_back(designed(HanTypeCode::FrameSprayed, "吹付のり枠工", {kMortar, kConcrete}));
    v.push_back(designed(HanTypeCode::FlatBlock, "平板ブロック工", {kConcrete}));
    v.push_back(designed(HanTypeCode::CrossBlock, "十字ブロック工", {kConcrete}));
    v.push_back(designed(HanTypeCode::ContinuousPlate, "連続板工", {kConcrete}));
    v.push_back(designed(HanTypeCode::RcPlate, "RC受圧板", {kConcrete}));
    // Bought pressure plates; the records keep the shape code of each (productShapeCode).
    v.push_back(product(6, "PC受圧板", crossSemiSquare()));
    v.push_back(product(7, "樹脂受圧板", crossSemiSquare()));
    v.push_back(product(8, "鋼製フレーム",
                        {{0, QStringLiteral("(N型)")}, {1, QStringLiteral("(WEB型)")}}));
    v.push_back(product(11, "FRP受圧板", {{1, QStringLiteral("(スクエア)")}}));
    v.push_back(product(12, "金属フレーム", {cross, semi}));
    v.push_back(product(15, "軽量受圧板", {{0, QStringLiteral("(標準)")}}));
    v.push_back(product(16, "組立受圧板",
                        {{1, QStringLiteral("(クロス[組立型])")}, {2, QStringLiteral("(セミスクエア)")}}));
    v.push_back(product(17, "台座付受圧板"));
    v.push_back(product(18, "RC台座受圧板", {cross, semi}));
    v.push_back(product(19, "円形受圧板"));
    v.push_back(product(20, "複合受圧板"));
    v.push_back(product(21, "鋼製受圧板"));
    v.push_back(product(22, "薄型受圧板"));
    v.push_back(product(23, "薄型十字受圧板", {cross, semi}));
    return v;
}

QString notChosen(const QString& item)
{
    return item + QStringLiteral("が選択されていません。選択して下さい。");
}

QString notPositive(const QString& item)
{
    return item + QStringLiteral("は0より大きい値を入力して下さい。");
}

QString negative(const QString& item)
{
    return item + QStringLiteral("は0以上の値を入力して下さい。");
}

// A value that must be above 0: missing or not positive gives an issue.
std::optional<SettingsIssue> needPositive(const std::optional<double>& v, SettingsField f, const QString& item)
{
    if (!v)
        return SettingsIssue{f, msg::NotEntered(item)};
    if (!(*v > 0))
        return SettingsIssue{f, notPositive(item)};
    return std::nullopt;
}

std::optional<SettingsIssue> needNonNegative(const std::optional<double>& v, SettingsField f, const QString& item)
{
    if (!v)
        return SettingsIssue{f, msg::NotEntered(item)};
    if (*v < 0)
        return SettingsIssue{f, negative(item)};
    return std::nullopt;
}

std::optional<double> fromInt(int16_t v)
{
    if (v == kUnsetInt)
        return std::nullopt;
    return v;
}

int16_t toInt(const std::optional<int>& v)
{
    if (!v)
        return kUnsetInt;
    return static_cast<int16_t>(std::clamp(*v, -32767, 32767));
}

void writeShape(const HanTypeChoice& t, int16_t code, HanDesignRecord& han, HanAuxRecord& aux)
{
    if (code < 0 || t.shapes.empty())
        return;
    setProductShapeCode(han, aux, t.code, code);
}

int16_t readShape(const HanTypeChoice& t, const HanDesignRecord& han, const HanAuxRecord& aux)
{
    const int16_t code = t.shapes.empty() ? int16_t(-1) : productShapeCode(han, aux, t.code);
    for (const ShapeChoice& s : t.shapes) {
        if (s.code == code)
            return code;
    }
    return -1;
}

} // namespace

const std::vector<HanTypeChoice>& hanTypeChoices()
{
    static const std::vector<HanTypeChoice> choices = makeChoices();
    return choices;
}

const HanTypeChoice* findHanType(int16_t code)
{
    for (const HanTypeChoice& t : hanTypeChoices()) {
        if (t.code == code)
            return &t;
    }
    return nullptr;
}

bool isFrameType(int16_t code)
{
    return code == HanTypeCode::FrameCastInPlace || code == HanTypeCode::FrameSprayed;
}

bool isBeamType(int16_t code)
{
    return isFrameType(code) || code == HanTypeCode::ContinuousPlate;
}

QString materialName(const QString& material)
{
    return material.isEmpty() ? kConcrete : material;
}

QString displayName(const HanTypeChoice& type, int16_t shapeCode)
{
    for (const ShapeChoice& s : type.shapes) {
        if (s.code == shapeCode)
            return type.name + s.suffix;
    }
    return type.name;
}

std::optional<double> fromSingle(float v, bool positive)
{
    if (v == kUnsetSingle || std::isnan(v))
        return std::nullopt;
    if (positive && !(v > 0))
        return std::nullopt;
    return static_cast<double>(v);
}

float toSingle(const std::optional<double>& v)
{
    return v ? static_cast<float>(*v) : kUnsetSingle;
}

// ---------------------------------------------------------------------------------------------
// Safety factors

namespace {
struct GammaCell {
    int factor; // GammaKeisuu property 1 to 6
    int index;
    const char* caption;
};
const GammaCell kGammaCells[GammaForm::kCells] = {
    {1, 1, "材料係数 γc（コンクリート）終局限界"},
    {1, 2, "材料係数 γc（コンクリート）使用限界"},
    {2, 1, "材料係数 γs（鋼材）終局限界"},
    {2, 2, "材料係数 γs（鋼材）使用限界"},
    {3, 1, "部材係数 γb（曲げ）"},
    {3, 2, "部材係数 γb（せん断・コンクリート）"},
    {6, 3, "部材係数 γb（斜め圧縮破壊）"},
    {6, 4, "部材係数 γb（せん断補強筋）"},
    {4, 1, "構造解析係数 γa 終局限界"},
    {4, 2, "構造解析係数 γa 使用限界"},
    {6, 1, "作用係数 γf 終局限界"},
    {6, 2, "作用係数 γf 使用限界"},
    {5, 1, "構造物係数 γi 終局限界"},
    {5, 2, "構造物係数 γi 使用限界"},
    {6, 5, "永続作用の割合 κ"},
};

float gammaValue(const GammaKeisuu& g, int factor, int index)
{
    switch (factor) {
    case 1: return g.Gamma1(index);
    case 2: return g.Gamma2(index);
    case 3: return g.Gamma3(index);
    case 4: return g.Gamma4(index);
    case 5: return g.Gamma5(index);
    default: return g.Gamma6(index);
    }
}

void setGammaValue(GammaKeisuu& g, int factor, int index, float v)
{
    switch (factor) {
    case 1: g.setGamma1(index, v); break;
    case 2: g.setGamma2(index, v); break;
    case 3: g.setGamma3(index, v); break;
    case 4: g.setGamma4(index, v); break;
    case 5: g.setGamma5(index, v); break;
    default: g.setGamma6(index, v); break;
    }
}
} // namespace

QString GammaForm::caption(int cell)
{
    if (cell < 0 || cell >= kCells)
        return {};
    return QString::fromUtf8(kGammaCells[cell].caption);
}

std::pair<int, int> GammaForm::factorOf(int cell)
{
    if (cell < 0 || cell >= kCells)
        return {0, 0};
    return {kGammaCells[cell].factor, kGammaCells[cell].index};
}

GammaForm loadGamma(const GammaKeisuu& g)
{
    GammaForm f;
    for (int c = 0; c < GammaForm::kCells; ++c)
        f.value[static_cast<size_t>(c)] = fromSingle(gammaValue(g, kGammaCells[c].factor, kGammaCells[c].index));
    return f;
}

void storeGamma(const GammaForm& f, GammaKeisuu& g)
{
    for (int c = 0; c < GammaForm::kCells; ++c)
        setGammaValue(g, kGammaCells[c].factor, kGammaCells[c].index, toSingle(f.value[static_cast<size_t>(c)]));
}

const std::vector<int>& requiredGammaCells()
{
    static const std::vector<int> cells = {2, 3, 0, 10, 11, 6, 7, 14, 8, 9, 4, 5, 12, 13};
    return cells;
}

std::optional<SettingsIssue> validateGamma(const GammaForm& form)
{
    auto item = [](int cell) { return QStringLiteral("安全係数（") + GammaForm::caption(cell) + QStringLiteral("）"); };
    for (int cell : requiredGammaCells()) {
        if (auto issue = needPositive(form.value[static_cast<size_t>(cell)], SettingsField::Gamma, item(cell))) {
            issue->gammaCell = cell;
            return issue;
        }
    }
    // The one factor that may stay empty must still be above 0 when it is given.
    const auto& optional = form.value[1];
    if (optional && !(*optional > 0)) {
        SettingsIssue issue{SettingsField::Gamma, notPositive(item(1))};
        issue.gammaCell = 1;
        return issue;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Performance coefficients

const std::vector<CrackWidthChoice>& crackWidthChoices()
{
    static const std::vector<CrackWidthChoice> choices = {
        {0, QStringLiteral("一般の環境")},
        {1, QStringLiteral("腐食性環境")},
        {2, QStringLiteral("特に厳しい腐食性環境")},
        {kCrackWidthGiven, QStringLiteral("係数値を入力する")},
    };
    return choices;
}

SeinouForm loadSeinou(const SeinouKeisuu& s)
{
    SeinouForm f;
    f.designStrength = fromSingle(s.DesignStrength());
    f.youngModulus = fromSingle(s.YoungModulus());
    f.text1 = s.SeinouText1();
    f.rebarYieldStrength = fromSingle(s.RebarYieldStrength());
    f.rebarYoungModulus = fromSingle(s.RebarYoungModulus());
    f.text2 = s.SeinouText2();
    f.stirrupYieldStrength = fromSingle(s.StirrupYieldStrength());
    f.surfaceShapeFactor = fromSingle(s.SurfaceShapeFactor());
    f.qualityFactor = fromSingle(s.QualityFactor());
    f.shrinkageValue = fromSingle(s.ShrinkageValue());
    f.crackWidthFactorType = -1;
    for (const CrackWidthChoice& c : crackWidthChoices()) {
        if (c.code == s.CrackWidthFactorType())
            f.crackWidthFactorType = c.code;
    }
    f.crackWidthFactorValue = fromSingle(s.CrackWidthFactorValue());
    f.shearRebarStressLimit = fromSingle(s.ShearRebarStressLimit());
    return f;
}

void storeSeinou(const SeinouForm& f, SeinouKeisuu& s)
{
    s.setDesignStrength(toSingle(f.designStrength));
    s.setYoungModulus(toSingle(f.youngModulus));
    s.setSeinouText1(f.text1);
    s.setRebarYieldStrength(toSingle(f.rebarYieldStrength));
    s.setRebarYoungModulus(toSingle(f.rebarYoungModulus));
    s.setSeinouText2(f.text2);
    s.setStirrupYieldStrength(toSingle(f.stirrupYieldStrength));
    s.setSurfaceShapeFactor(toSingle(f.surfaceShapeFactor));
    s.setQualityFactor(toSingle(f.qualityFactor));
    s.setShrinkageValue(toSingle(f.shrinkageValue));
    s.setCrackWidthFactorType(f.crackWidthFactorType < 0 ? kUnsetInt : f.crackWidthFactorType);
    s.setCrackWidthFactorValue(toSingle(f.crackWidthFactorValue));
    s.setShearRebarStressLimit(toSingle(f.shearRebarStressLimit));
}

// ---------------------------------------------------------------------------------------------
// Backfill

int16_t backfillClassThickness(int16_t classCode)
{
    if (classCode == 0)
        return 5;
    if (classCode >= 1 && classCode <= 7)
        return static_cast<int16_t>(classCode * 10);
    return 0;
}

UragomeForm loadUragome(const Uragome& u)
{
    UragomeForm f;
    f.use = u.UseBackfill() != 0;
    f.thicknessDirect = u.BackfillThicknessDirect() != 0;
    const int16_t cls = u.BackfillThicknessClass();
    f.thicknessClass = (cls >= 0 && cls <= 7) ? cls : -1;
    if (auto t = fromInt(u.BackfillThickness()))
        f.thicknessCm = static_cast<int>(*t);
    f.headOffsetOn = u.BackfillValue6() != 0;
    f.headOffsetGiven = u.BackfillValue7() != 0;
    if (auto m = fromInt(u.BackfillValue8()))
        f.headOffsetMm = static_cast<int>(*m);
    return f;
}

void storeUragome(const UragomeForm& f, Uragome& u)
{
    u.setUseBackfill(f.use ? -1 : 0);
    u.setBackfillThicknessDirect(f.thicknessDirect ? -1 : 0);
    u.setBackfillThicknessClass(f.thicknessClass < 0 ? kUnsetInt : f.thicknessClass);
    u.setBackfillThickness(toInt(f.thicknessCm));
    u.setBackfillValue6(f.headOffsetOn ? -1 : 0);
    u.setBackfillValue7(f.headOffsetGiven ? -1 : 0);
    u.setBackfillValue8(toInt(f.headOffsetMm));
}

// ---------------------------------------------------------------------------------------------
// The whole screen

bool SettingsForm::usesShape() const
{
    const HanTypeChoice* t = findHanType(typeCode);
    return t && !t->shapes.empty();
}

bool SettingsForm::usesMaterial() const
{
    const HanTypeChoice* t = findHanType(typeCode);
    return t && !t->materials.isEmpty();
}

bool SettingsForm::usesAllowableStress() const
{
    return typeCode >= HanTypeCode::FrameCastInPlace && typeCode <= HanTypeCode::RcPlate && !limitState();
}

bool SettingsForm::usesPunching() const
{
    return typeCode == HanTypeCode::FlatBlock || typeCode == HanTypeCode::ContinuousPlate;
}

QString allowableCaption(int k)
{
    static const char* const captions[6] = {
        "設計基準強度", "許容圧縮応力度", "許容せん断応力度", "許容押抜きせん断応力度", "許容付着応力度", "許容引張応力度",
    };
    if (k < 0 || k > 5)
        return {};
    return QString::fromUtf8(captions[k]);
}

void chooseType(SettingsForm& f, int16_t code)
{
    f.typeCode = code;
    const HanTypeChoice* t = findHanType(code);
    if (!t)
        return;
    bool known = false;
    for (const ShapeChoice& s : t->shapes)
        known = known || s.code == f.shapeCode;
    if (!known)
        f.shapeCode = t->shapes.empty() ? int16_t(-1) : t->shapes.front().code;
    if (t->materials.isEmpty())
        f.material.clear();
    else if (!t->materials.contains(f.material))
        f.material = t->materials.front();
}

SettingsForm loadSettings(const HanDesignRecord& han, const HanAuxRecord& aux, const SeinouKeisuu& seinou,
                          const Uragome& uragome)
{
    SettingsForm f;
    f.typeCode = han.hanTypeIndex();
    if (const HanTypeChoice* t = findHanType(f.typeCode))
        f.shapeCode = readShape(*t, han, aux);
    f.material = han.material();
    f.designMethod = han.designMethod() == 0 ? 0 : 1;
    f.subgrade = fromSingle(han.subgradeReaction(), true);
    f.beamElasticity = fromSingle(han.beamElasticity(), true);
    f.halfPitchOverhang = han.halfPitchOverhang() != 0;
    f.stirrupsIgnored = han.stirrupNote() != 0;
    f.bearingRequired = han.qaFlag() == -1;
    f.allowableBearing = fromSingle(han.qa(), true);
    f.ultimateBearing = fromSingle(han.ultimateBearing(), true);
    for (int k = 0; k < 6; ++k)
        f.allowable[static_cast<size_t>(k)] = fromSingle(han.allowableStress(k), true);
    f.seinou = loadSeinou(seinou);
    f.gamma = loadGamma(*seinou.GammaKeisuu());
    f.uragome = loadUragome(uragome);
    return f;
}

void storeSettings(const SettingsForm& f, HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou,
                   Uragome& uragome)
{
    const HanTypeChoice* t = findHanType(f.typeCode);
    if (!t)
        return; // nothing chosen: the screen does not confirm without a type
    han.setHanTypeIndex(f.typeCode);
    han.setHanName(displayName(*t, f.shapeCode));
    writeShape(*t, f.shapeCode, han, aux);
    han.setMaterial(t->materials.isEmpty() ? QString() : f.material);
    if (isFrameType(f.typeCode)) {
        han.setDesignMethod(f.designMethod == 0 ? 0 : 1);
        han.setStirrupNote(f.stirrupsIgnored ? -1 : 0);
    }
    if (isBeamType(f.typeCode)) {
        han.setSubgradeReaction(toSingle(f.subgrade));
        han.setBeamElasticity(toSingle(f.beamElasticity));
        han.setHalfPitchOverhang(f.halfPitchOverhang ? 1 : 0);
    } else if (f.typeCode == HanTypeCode::FlatBlock || f.typeCode == HanTypeCode::CrossBlock) {
        han.setHalfPitchOverhang(0);
    }
    han.setQaFlag(f.bearingRequired ? -1 : 0);
    han.setQa(toSingle(f.allowableBearing));
    if (f.usesUltimateBearing())
        han.setUltimateBearing(toSingle(f.ultimateBearing));
    if (f.usesAllowableStress()) {
        for (int k = 0; k < 6; ++k)
            han.setAllowableStress(k, toSingle(f.allowable[static_cast<size_t>(k)]));
    }
    if (f.limitState()) {
        storeSeinou(f.seinou, seinou);
        storeGamma(f.gamma, *seinou.GammaKeisuu());
    }
    if (f.usesBackfill())
        storeUragome(f.uragome, uragome);
    else
        uragome.setUseBackfill(0);
}

std::optional<SettingsIssue> validateSettings(const SettingsForm& f)
{
    const HanTypeChoice* t = findHanType(f.typeCode);
    if (!t)
        return SettingsIssue{SettingsField::Type, notChosen(QStringLiteral("反力体の種類"))};
    if (f.usesShape()) {
        bool known = false;
        for (const ShapeChoice& s : t->shapes)
            known = known || s.code == f.shapeCode;
        if (!known)
            return SettingsIssue{SettingsField::Shape, notChosen(QStringLiteral("反力体の形状"))};
    }
    if (f.usesMaterial() && !t->materials.contains(f.material))
        return SettingsIssue{SettingsField::Material, notChosen(QStringLiteral("反力体の材料"))};

    if (f.usesBeamValues()) {
        if (auto i = needPositive(f.subgrade, SettingsField::Subgrade, QStringLiteral("地盤反力係数")))
            return i;
        if (auto i = needPositive(f.beamElasticity, SettingsField::BeamElasticity, QStringLiteral("梁の弾力係数")))
            return i;
    }
    if (f.bearingRequired) {
        if (auto i = needPositive(f.allowableBearing, SettingsField::AllowableBearing, QStringLiteral("地盤の許容支持力")))
            return i;
    }
    if (f.usesUltimateBearing()) {
        if (auto i = needPositive(f.ultimateBearing, SettingsField::UltimateBearing, QStringLiteral("地盤の限界支持力")))
            return i;
    }
    if (f.usesAllowableStress()) {
        for (int k = 0; k < 6; ++k) {
            const auto& v = f.allowable[static_cast<size_t>(k)];
            const auto field = static_cast<SettingsField>(static_cast<int>(SettingsField::Allowable0) + k);
            if (k == 3 && !f.usesPunching()) {
                if (v && !(*v > 0))
                    return SettingsIssue{field, notPositive(allowableCaption(k))};
                continue;
            }
            if (auto i = needPositive(v, field, allowableCaption(k)))
                return i;
        }
    }
    if (f.limitState()) {
        if (auto i = validateGamma(f.gamma))
            return i;
        const QString n = materialName(f.material);
        const SeinouForm& s = f.seinou;
        if (auto i = needPositive(s.designStrength, SettingsField::DesignStrength,
                                  n + QStringLiteral("の設計基準強度（圧縮強度の特性値）")))
            return i;
        if (auto i = needPositive(s.youngModulus, SettingsField::YoungModulus, n + QStringLiteral("のヤング係数")))
            return i;
        if (auto i = needPositive(s.rebarYieldStrength, SettingsField::RebarYieldStrength,
                                  QStringLiteral("主鉄筋の引張降伏強度の特性値")))
            return i;
        if (auto i = needPositive(s.rebarYoungModulus, SettingsField::RebarYoungModulus, QStringLiteral("主鉄筋のヤング係数")))
            return i;
        if (auto i = needPositive(s.stirrupYieldStrength, SettingsField::StirrupYieldStrength,
                                  QStringLiteral("スターラップの引張降伏強度の特性値")))
            return i;
        if (auto i = needPositive(s.surfaceShapeFactor, SettingsField::SurfaceShapeFactor,
                                  QStringLiteral("鋼材の表面形状がひび割れに及ぼす影響を表す係数")))
            return i;
        if (auto i = needPositive(s.qualityFactor, SettingsField::QualityFactor,
                                  n + QStringLiteral("の品質がひび割れ幅に及ぼす影響を表す係数")))
            return i;
        if (auto i = needNonNegative(s.shrinkageValue, SettingsField::ShrinkageValue,
                                     n + QStringLiteral("の収縮等によるひび割れ幅の増加を考慮するための数値")))
            return i;
        if (s.crackWidthFactorType < 0)
            return SettingsIssue{SettingsField::CrackWidthFactorType, notChosen(QStringLiteral("許容ひび割れ幅の係数タイプ"))};
        if (s.crackWidthFactorType == kCrackWidthGiven) {
            if (auto i = needPositive(s.crackWidthFactorValue, SettingsField::CrackWidthFactorValue,
                                      QStringLiteral("許容ひび割れ幅の係数値")))
                return i;
        }
        if (auto i = needPositive(s.shearRebarStressLimit, SettingsField::ShearRebarStressLimit,
                                  QStringLiteral("せん断補強筋の応力度の制限値")))
            return i;
    }
    if (f.usesBackfill() && f.uragome.use) {
        const UragomeForm& u = f.uragome;
        if (u.thicknessDirect) {
            if (!u.thicknessCm)
                return SettingsIssue{SettingsField::BackfillThickness, msg::NotEntered(QStringLiteral("裏込め工の厚さ"))};
            if (*u.thicknessCm <= 0)
                return SettingsIssue{SettingsField::BackfillThickness, notPositive(QStringLiteral("裏込め工の厚さ"))};
        } else if (u.thicknessClass < 0) {
            return SettingsIssue{SettingsField::BackfillThicknessClass, notChosen(QStringLiteral("裏込め工の厚さ"))};
        }
        if (u.headOffsetOn && u.headOffsetGiven) {
            if (!u.headOffsetMm)
                return SettingsIssue{SettingsField::BackfillHeadOffset, msg::NotEntered(QStringLiteral("アンカー頭部の嵩上げ高さ"))};
            if (*u.headOffsetMm <= 0)
                return SettingsIssue{SettingsField::BackfillHeadOffset, notPositive(QStringLiteral("アンカー頭部の嵩上げ高さ"))};
        }
    }
    return std::nullopt;
}

} // namespace Pavek16
