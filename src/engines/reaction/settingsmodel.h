#pragma once
// The values of the reaction-body settings screen, apart from the screen.
//
// The screen edits the reaction-body design record (`HanDesignRecord`), its companion
// (`HanAuxRecord`), the performance coefficients (`SeinouKeisuu` with its `GammaKeisuu`) and
// the backfill settings (`Uragome`). `SettingsForm` holds what the screen shows; `loadSettings`
// fills it from the objects, `storeSettings` writes it back, touching only the fields that the
// screen stands for, and `validateSettings` gives the first missing or wrong value with its
// message, in the order in which the screen lists them.
//
// Record fields written here (HanDesignRecord): the type code (hanTypeIndex), material, design
// method (1 allowable stress, 0 limit state; frames only), the display name of the reaction
// body (hanName), the shape code of the chosen product (productShapeCode),
// halfPitchOverhang (1/0; frames and continuous plates, 0 for blocks), stirrupNote (-1 when
// frames are checked without stirrups; frames only), the modulus of subgrade reaction, the
// elastic coefficient of the beam, the allowable bearing capacity qa and its flag (-1 when qa
// is taken into account), the six allowable-stress values and the ultimate bearing capacity
// (RC pressure plates). The values stay in the record's units (SI records: k in 10⁴ kN/m³,
// E in 10⁴ N/mm², qa and qu in kN/m², stresses in N/mm²; gravitational records: kgf/cm³,
// 10⁵ kgf/cm², tf/m², kgf/cm²).
// An empty box is stored as the unset single -1E+38.
#include "records/hantype.h"
#include "records/sectionobjects.h"
#include "records/uragome.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class HanDesignRecord;
class HanAuxRecord;

namespace Pavek16 {

struct ShapeChoice {
    int16_t code;
    QString suffix; // "(セミスクエア)" …, appended to the name
};

// One reaction-body type that the settings offer.
struct HanTypeChoice {
    int16_t code = 0; // the record's type code; the engine's type number is code + 1
    QString name;
    bool product = false; // a bought product (a pressure plate of a catalogue)
    std::vector<ShapeChoice> shapes;
    QStringList materials; // empty: no material to choose
};

// Every type the settings offer, designed types first, then the products by type code.
// Discontinued products are not offered.
const std::vector<HanTypeChoice>& hanTypeChoices();
// The choice of a type code; nullptr when the settings do not offer it.
const HanTypeChoice* findHanType(int16_t code);
// Frames: the only types with a choice of design method.
bool isFrameType(int16_t code);
// Frames and continuous plates: beams on the ground.
bool isBeamType(int16_t code);
// The name of the material as messages give it: the material text, "コンクリート" when empty.
QString materialName(const QString& material);
// The display name of a type with a shape: name + suffix.
QString displayName(const HanTypeChoice& type, int16_t shapeCode);

// Fields of the settings, numbered in screen order; a failed check names one.
enum class SettingsField {
    Type, Shape, Material, DesignMethod,
    Subgrade, BeamElasticity, HalfPitch, StirrupsIgnored,
    BearingFlag, AllowableBearing, UltimateBearing,
    Allowable0, Allowable1, Allowable2, Allowable3, Allowable4, Allowable5,
    Gamma, // with SettingsIssue::gammaCell
    DesignStrength, YoungModulus, RebarYieldStrength, RebarYoungModulus, StirrupYieldStrength,
    SurfaceShapeFactor, QualityFactor, ShrinkageValue, CrackWidthFactorType,
    CrackWidthFactorValue, ShearRebarStressLimit,
    BackfillThicknessClass, BackfillThickness, BackfillHeadOffset,
};

// The fifteen safety factors, one labelled value each, in screen order (the engine's
// meaning of each GammaKeisuu value):
//    0 Gamma1(1) γc ultimate       1 Gamma1(2) γc serviceability
//    2 Gamma2(1) γs ultimate       3 Gamma2(2) γs serviceability
//    4 Gamma3(1) γb bending        5 Gamma3(2) γb shear carried by the concrete
//    6 Gamma6(3) γb web crushing   7 Gamma6(4) γb shear reinforcement
//    8 Gamma4(1) γa ultimate       9 Gamma4(2) γa serviceability
//   10 Gamma6(1) γf ultimate      11 Gamma6(2) γf serviceability
//   12 Gamma5(1) γi ultimate      13 Gamma5(2) γi serviceability
//   14 Gamma6(5) permanent share κ of the anchor force
struct GammaForm {
    static constexpr int kCells = 15;
    std::array<std::optional<double>, kCells> value{};
    static QString caption(int cell);
    // The GammaKeisuu property (1 to 6) and index of a cell.
    static std::pair<int, int> factorOf(int cell);
};

GammaForm loadGamma(const GammaKeisuu& g);
void storeGamma(const GammaForm& form, GammaKeisuu& g);
// The cells that must be entered, in the order they are checked: Gamma2(1), Gamma2(2),
// Gamma1(1), Gamma6(1) to Gamma6(5), Gamma4(1), Gamma4(2), Gamma3(1), Gamma3(2), Gamma5(1),
// Gamma5(2). Gamma1(2) may stay empty.
const std::vector<int>& requiredGammaCells();

struct SeinouForm {
    std::optional<double> designStrength;
    std::optional<double> youngModulus;
    QString text1; // grade of the material
    std::optional<double> rebarYieldStrength;
    std::optional<double> rebarYoungModulus;
    QString text2; // grade of the main rebars
    std::optional<double> stirrupYieldStrength;
    std::optional<double> surfaceShapeFactor;
    std::optional<double> qualityFactor;
    std::optional<double> shrinkageValue;
    int16_t crackWidthFactorType = -1; // -1 none chosen; 0 to 3
    std::optional<double> crackWidthFactorValue;
    std::optional<double> shearRebarStressLimit;
};

// Types of the allowable-crack-width coefficient (CrackWidthFactorType): 0 normal (0.005c),
// 1 corrosive (0.004c), 2 severely corrosive (0.0035c), 3 the given value.
struct CrackWidthChoice {
    int16_t code;
    QString caption;
};
const std::vector<CrackWidthChoice>& crackWidthChoices();
constexpr int16_t kCrackWidthGiven = 3;

SeinouForm loadSeinou(const SeinouKeisuu& s);
void storeSeinou(const SeinouForm& form, SeinouKeisuu& s);

struct UragomeForm {
    bool use = false;
    bool thicknessDirect = false;
    int16_t thicknessClass = -1; // 0 to 7 (5, 10, 20 … 70 cm); -1 none chosen
    std::optional<int> thicknessCm;
    bool headOffsetOn = false;
    bool headOffsetGiven = false;
    std::optional<int> headOffsetMm;
};
// Thickness in cm of a class code 0 to 7; 0 for any other code.
int16_t backfillClassThickness(int16_t classCode);
UragomeForm loadUragome(const Uragome& u);
void storeUragome(const UragomeForm& form, Uragome& u);

struct SettingsForm {
    int16_t typeCode = -1; // the record's type code; -1 none
    int16_t shapeCode = -1; // -1 none chosen
    QString material;
    int16_t designMethod = 1; // 1 allowable stress, 0 limit state (frames)
    std::optional<double> subgrade;       // kN/m³
    std::optional<double> beamElasticity; // kN/m²
    bool halfPitchOverhang = false;
    bool stirrupsIgnored = false; // frames: checked without stirrups
    bool bearingRequired = false;
    std::optional<double> allowableBearing; // kN/m²
    std::optional<double> ultimateBearing;  // kN/m²
    std::array<std::optional<double>, 6> allowable{}; // N/mm²
    SeinouForm seinou;
    GammaForm gamma;
    UragomeForm uragome;

    bool limitState() const { return isFrameType(typeCode) && designMethod == 0; }
    // What the current type asks for.
    bool usesShape() const;
    bool usesMaterial() const;
    bool usesBeamValues() const { return isBeamType(typeCode); }
    bool usesUltimateBearing() const { return typeCode == HanTypeCode::RcPlate; }
    bool usesAllowableStress() const;
    bool usesPunching() const;
    bool usesBackfill() const { return typeCode >= HanTypeCode::RcPlate; }
};

// Changes the type; the shape and the material become the type's first when the current ones
// do not belong to it.
void chooseType(SettingsForm& form, int16_t code);

// Captions of the six allowable-stress values, in record order.
QString allowableCaption(int k);

SettingsForm loadSettings(const HanDesignRecord& han, const HanAuxRecord& aux, const SeinouKeisuu& seinou,
                          const Uragome& uragome);
void storeSettings(const SettingsForm& form, HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou,
                   Uragome& uragome);

struct SettingsIssue {
    SettingsField field;
    QString message;
    int gammaCell = -1; // SettingsField::Gamma: the cell of GammaForm
};
// The first value that the current choices need and that is missing or out of range.
std::optional<SettingsIssue> validateSettings(const SettingsForm& form);
// The same checks for the safety factors alone.
std::optional<SettingsIssue> validateGamma(const GammaForm& form);

// Next step chosen on the settings screen (HanCalc.State).
namespace NextStep {
constexpr int16_t None = 0;
constexpr int16_t Calculate = 1;  // reaction-body calculation
constexpr int16_t AutoDesign = 2; // automatic design
} // namespace NextStep

// Numbers of a single to and from the boxes: the unset single and, where `positive`, any
// value not above 0 become empty.
std::optional<double> fromSingle(float v, bool positive = false);
float toSingle(const std::optional<double>& v);

} // namespace Pavek16
