#pragma once
// Case results of the automatic design: the result record of one pattern and tendon
// specification (KekkaRecord, 180 bytes), its cost companion (KekkaCostRecord, 60 bytes) and
// the status codes of a result (KekkaStatus).
//
// Both records are byte images (rec::RecordImage) in the layout that the anchor engine
// returns and the search completes; every field is reachable by its offset and by the
// named accessors below. The comment of each accessor gives its offset and who writes it.
#include "platform/recordimage.h"

#include <QString>

#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Status of a result (16-bit, KekkaRecord +164).
namespace KekkaStatus {
enum : int16_t {
    Ok = 0,              // designed and placed
    TdOutOfRange = 1,    // "Td範囲外": design anchor force above its limit (engine, whole case)
    NotComputable = 2,   // "計算不能": no calculation possible (engine, whole case)
    NotPlaceable2 = 3,   // "配置不可2": a slope range cannot take its rows (layout)
    NotPlaceable1 = 4,   // "配置不可1": an anchor line misses the slip surface or anchorage ground
    NoTendon = 5,        // "ﾃﾝﾄﾞﾝなし": no tendon of the tendon specification fits
    LaOutOfRange = 6,    // "La範囲外": bond length over its limit
    AngleOut = 7,        // "角度OUT ": attachment angle over its limit (layout)
    NoOverhang = 8,      // "張出不可": the reaction body cannot overhang
    NoAllowableSpec = 9, // "許容規格なし": no admissible reaction-body specification
    NoPlaceableSpec = 10 // "配置規格なし": no placeable reaction-body specification
};
constexpr int16_t kLast = NoPlaceableSpec;

// The text of a status, byte for byte as the result lists show it; empty for 0 and for
// codes outside 1 to 10.
QString text(int16_t code);
// Codes 1 to 6 replace the tendon name of the result (+24) by their text.
inline bool replacesTendonName(int16_t code) { return code >= TdOutOfRange && code <= LaOutOfRange; }
} // namespace KekkaStatus

// ---------------------------------------------------------------------------------------------
// Result record of one pattern and tendon specification. 180 bytes in memory; file image
// 146 bytes and 8 texts.
//
// Bytes that the table of fields leaves to the engine carry the engine's working values
// (strand count, tendon diameter, allowable tendon force, the texts of the report and the
// values of the bond design); they are named below as well.
class KekkaRecord : public rec::RecordImage {
public:
    KekkaRecord();
    static const rec::RecordLayout& recordLayout();
    static constexpr int32_t kSize = 180;

    // +0 i16: number of rows m (engine).
    int16_t rows() const { return i16(0); }
    void setRows(int16_t v) { setI16(0, v); }
    // +4 f32: horizontal spacing a, m (engine).
    float horizontalSpacing() const { return sng(4); }
    void setHorizontalSpacing(float v) { setSng(4, v); }
    // +8 f32: vertical spacing of the rows, m (search).
    float verticalSpacing() const { return sng(8); }
    void setVerticalSpacing(float v) { setSng(8, v); }
    // +12 f32: inclination α, degrees (engine).
    float inclination() const { return sng(12); }
    void setInclination(float v) { setSng(12, v); }
    // +16 f32: design anchor force Td, kN per anchor (engine).
    float td() const { return sng(16); }
    void setTd(float v) { setSng(16, v); }
    // +20 text: anchor kind ("ｱﾝｶｰ種別", engine).
    const QString& anchorKind() const { return text(20); }
    void setAnchorKind(const QString& v) { setText(20, v); }
    // +24 text: tendon specification name; for statuses 1 to 6 the status text (engine,
    // search).
    const QString& tendonName() const { return text(24); }
    void setTendonName(const QString& v) { setText(24, v); }
    // +28 f32: calculated tendon–grout bond length lsa, m (engine; the search sets 0 when the
    // bond-length checks fail).
    float lsa() const { return sng(28); }
    void setLsa(float v) { setSng(28, v); }
    // +32 f32: calculated ground–grout bond length la, m (engine).
    float la() const { return sng(32); }
    void setLa(float v) { setSng(32, v); }
    // +36 f32: decided bond length La, m; 0 = no tendon fits (engine).
    float bondLength() const { return sng(36); }
    void setBondLength(float v) { setSng(36, v); }
    // +40 i16: over-limit flag of the bond length, non-zero = over; decides the check of
    // anchor class 7 (engine).
    int16_t overLimitFlag() const { return i16(40); }
    void setOverLimitFlag(int16_t v) { setI16(40, v); }
    // +42 i16: number of strands of the tendon, 1 for a bar (engine data).
    int16_t strandCount() const { return i16(42); }
    void setStrandCount(int16_t v) { setI16(42, v); }
    // +44 f32: nominal diameter of one strand or bar ds, mm (engine data).
    float tendonDiameter() const { return sng(44); }
    void setTendonDiameter(float v) { setSng(44, v); }
    // +48 f32: allowable tendon force Ta of the chosen tendon, kN (engine data).
    float allowableForce() const { return sng(48); }
    void setAllowableForce(float v) { setSng(48, v); }
    // +52 f64: tendon perimeter U, mm (engine).
    double perimeter() const { return dbl(52); }
    void setPerimeter(double v) { setDbl(52, v); }
    // +60 f64: drilling diameter dA, mm (engine).
    double drillDiameter() const { return dbl(60); }
    void setDrillDiameter(double v) { setDbl(60, v); }
    // +68 text: anchor product name (engine).
    const QString& productName() const { return text(68); }
    void setProductName(const QString& v) { setText(68, v); }
    // +72 text: text put before the product name in the caption of the drawn case (engine).
    const QString& captionPrefix() const { return text(72); }
    void setCaptionPrefix(const QString& v) { setText(72, v); }
    // +76 text: anchor method (engine).
    const QString& anchorMethod() const { return text(76); }
    void setAnchorMethod(const QString& v) { setText(76, v); }
    // +80 f64: tendon yield load Tys, kN (engine).
    double tys() const { return dbl(80); }
    void setTys(double v) { setDbl(80, v); }
    // +88 f64: tendon tensile load Tus, kN (engine).
    double tus() const { return dbl(88); }
    void setTus(double v) { setDbl(88, v); }
    // +96 f64: bond stress τb between tendon and grout, N/mm² (engine; 0 = not checked).
    double bondStress() const { return dbl(96); }
    void setBondStress(double v) { setDbl(96, v); }
    // +104 f64: coefficient applied to Tys (engine).
    double tysCoefficient() const { return dbl(104); }
    void setTysCoefficient(double v) { setDbl(104, v); }
    // +112 f64: coefficient applied to Tus (engine).
    double tusCoefficient() const { return dbl(112); }
    void setTusCoefficient(double v) { setDbl(112, v); }
    // +120 i16: anchor class; 6 and 7 change the bond-length check (engine).
    int16_t anchorClass() const { return i16(120); }
    void setAnchorClass(int16_t v) { setI16(120, v); }
    // +122 i16: position of the chosen tendon in its series (TD_NUM), -1 none (engine data).
    int16_t tendonNumber() const { return i16(122); }
    void setTendonNumber(int16_t v) { setI16(122, v); }
    // +124 text: anchor rank text (engine text).
    const QString& rankText() const { return text(124); }
    void setRankText(const QString& v) { setText(124, v); }
    // +128 text: tendon type text (engine text).
    const QString& tendonType() const { return text(128); }
    void setTendonType(const QString& v) { setText(128, v); }
    // +132 f32: skin friction τ (or allowable friction τa) used, N/mm² (engine data).
    float frictionUsed() const { return sng(132); }
    void setFrictionUsed(float v) { setSng(132, v); }
    // +136 text: anchor effect text (engine text).
    const QString& effectText() const { return text(136); }
    void setEffectText(const QString& v) { setText(136, v); }
    // +140 f64: effect factor f of the case; 0 when Td was given or for earth-retaining
    // anchors (engine data).
    double effectFactor() const { return dbl(140); }
    void setEffectFactor(double v) { setDbl(140, v); }
    // +148 f64: design safety factor Fs applied to la; 1 under the building standard
    // (engine data).
    double safetyFactorUsed() const { return dbl(148); }
    void setSafetyFactorUsed(double v) { setDbl(148, v); }
    // +156 f64: scaffold area of the pattern, m² (search).
    double scaffoldArea() const { return dbl(156); }
    void setScaffoldArea(double v) { setDbl(156, v); }
    // +164 i16: KekkaStatus (search; the engine leaves its own finding of the
    // specification there: 0, 5 or 6).
    int16_t status() const { return i16(164); }
    void setStatus(int16_t v) { setI16(164, v); }
    // +166 i16: index of the tendon specification in the design record, 0 to 32 (engine data).
    int16_t entryIndex() const { return i16(166); }
    void setEntryIndex(int16_t v) { setI16(166, v); }
    // +168 f64: representative slip-surface angle θ of the case, degrees.
    double slipAngle() const { return dbl(168); }
    void setSlipAngle(double v) { setDbl(168, v); }
    // +176 i16: validity flag of the anchor data, -1 when a tendon was chosen (engine).
    int16_t validFlag() const { return i16(176); }
    void setValidFlag(int16_t v) { setI16(176, v); }
};

// ---------------------------------------------------------------------------------------------
// Cost and construction-days record kept parallel to each KekkaRecord. 60 bytes; file image
// 60 bytes.
class KekkaCostRecord : public rec::RecordImage {
public:
    KekkaCostRecord();
    static const rec::RecordLayout& recordLayout();
    static constexpr int32_t kSize = 60;

    // +0 f64: free length of one section lf, the sum of the rounded free lengths of the
    // rows, m (search).
    double freeLength() const { return dbl(0); }
    void setFreeLength(double v) { setDbl(0, v); }
    // +8 f64: bond length of one section La × m; 0 when the bond-length checks fail (search).
    double bondLength() const { return dbl(8); }
    void setBondLength(double v) { setDbl(8, v); }
    // +16 f64: anchor length of one section L = lf + La × m (search).
    double sectionLength() const { return dbl(16); }
    void setSectionLength(double v) { setDbl(16, v); }
    // +24 f64: anchor length per 10 m of slope, 10 / a × L (search).
    double lengthPer10m() const { return dbl(24); }
    void setLengthPer10m(double v) { setDbl(24, v); }
    // +32 i32: anchor cost, yen (cost recomputation).
    int32_t anchorCost() const { return i32(32); }
    void setAnchorCost(int32_t v) { setI32(32, v); }
    // +36 f32: reaction-body quantity, m² or pieces (cost recomputation).
    float bodyQuantity() const { return sng(36); }
    void setBodyQuantity(float v) { setSng(36, v); }
    // +40 i32: reaction-body cost, yen (cost recomputation).
    int32_t bodyCost() const { return i32(40); }
    void setBodyCost(int32_t v) { setI32(40, v); }
    // +44 i32: maintenance cost, yen (cost recomputation).
    int32_t maintenanceCost() const { return i32(44); }
    void setMaintenanceCost(int32_t v) { setI32(44, v); }
    // +48 f32: anchor construction days (cost recomputation).
    float anchorDays() const { return sng(48); }
    void setAnchorDays(float v) { setSng(48, v); }
    // +52 f32: reaction-body construction days (cost recomputation).
    float bodyDays() const { return sng(52); }
    void setBodyDays(float v) { setSng(52, v); }
    // +56 f32: total construction days (cost recomputation).
    float totalDays() const { return sng(56); }
    void setTotalDays(float v) { setSng(56, v); }
};
