#pragma once
// The design records of the program.
//
// Engine records (AncDesignRecord, HanDesignRecord, HanAuxRecord, GaisanSettings) and the
// save-environment record are byte images (rec::RecordImage) in the layout that the engines
// see: every field lies at its byte offset, and the engines and most callers name fields by
// that offset. The named accessors below cover the fields whose meaning the program uses;
// each comment gives the offset and the caption. Everything else is engine data, reachable
// through the generic accessors by offset and kept, copied and saved unchanged.
//
// The layout-condition records and the display record of the section view are the program's
// own: plain structures with named fields in declaration order, written to a project file by
// the same rule (fields in order, no padding, texts with a 16-bit byte count). The comments
// on their fields give the field's byte position in the stored record, by which the readers
// of older files name them.
#include "platform/recordimage.h"
#include "platform/vbfile.h"

#include <QString>

#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Anchor design record: slope anchors (AncInput) and earth-retaining anchors (DodomeAncInput).
// 3224 bytes in memory; file image 2626 bytes and 69 texts.
class AncDesignRecord : public rec::RecordImage {
public:
    AncDesignRecord();
    static const rec::RecordLayout& recordLayout();

    // Byte 12, kind of design.
    static constexpr uint8_t kSlopeAnchors = 0;
    static constexpr uint8_t kEarthRetainingAnchors = 1;
    // Byte 13, design standard.
    static constexpr uint8_t kStandardGeotechnical = 0; // "地盤工学会基準"
    static constexpr uint8_t kStandardBuilding = 1;     // "建築基準"
    // Byte 1190, anchor rank.
    static constexpr uint8_t kRankB = 0;           // "ランクB"
    static constexpr uint8_t kRankANormal = 1;     // "ランクA（常時）"
    static constexpr uint8_t kRankAEarthquake = 2; // "ランクA（地震時）"

    // Registered tendon specifications: 33 entries of 32 bytes from 132.
    static constexpr int32_t kTendonBase = 132;
    static constexpr int32_t kTendonStride = 32;
    static constexpr int32_t kTendonEntries = 33;
    // Engine data per tendon specification: 33 entries of 60 bytes from 1232.
    static constexpr int32_t kTendonEngineBase = 1232;
    static constexpr int32_t kTendonEngineStride = 60;

    // Index of the per-unit-system pairs: 0 gravitational units, any other unit system SI.
    static int32_t unitIndex(int16_t unitSystem) { return unitSystem == 0 ? 0 : 1; }

    // +0 text: site name ("地区名").
    const QString& siteName() const { return text(0); }
    void setSiteName(const QString& v) { setText(0, v); }
    // +4 text: survey-line name ("測線名").
    const QString& surveyLineName() const { return text(4); }
    void setSurveyLineName(const QString& v) { setText(4, v); }
    // +8 text: remarks ("備考").
    const QString& remarks() const { return text(8); }
    void setRemarks(const QString& v) { setText(8, v); }

    // +12 byte: kind of design, kSlopeAnchors or kEarthRetainingAnchors.
    uint8_t designKind() const { return u8(12); }
    void setDesignKind(uint8_t v) { setU8(12, v); }
    // +13 byte: design standard, kStandardGeotechnical or kStandardBuilding.
    uint8_t designStandard() const { return u8(13); }
    void setDesignStandard(uint8_t v) { setU8(13, v); }

    // +16 single: required restraining force Pr per metre ("必要抑止力"), gravitational units.
    float prGravity() const { return sng(16); }
    void setPrGravity(float v) { setSng(16, v); }
    // +20 single: the same in SI units (kN/m).
    float prSI() const { return sng(20); }
    void setPrSI(float v) { setSng(20, v); }
    // +16 / +20: Pr of the given unit system.
    float requiredForce(int16_t unitSystem) const { return sng(16 + 4 * unitIndex(unitSystem)); }
    void setRequiredForce(int16_t unitSystem, float v) { setSng(16 + 4 * unitIndex(unitSystem), v); }

    // +24 single: slip-surface gradient θ ("すべり面勾配", degrees; unset -1E+38).
    float slipGradient() const { return sng(24); }
    void setSlipGradient(float v) { setSng(24, v); }
    // +28 single: horizontal spacing a ("水平間隔", m).
    float horizontalSpacing() const { return sng(28); }
    void setHorizontalSpacing(float v) { setSng(28, v); }
    // +32 16-bit: number of rows m ("施工段数").
    int16_t rows() const { return i16(32); }
    void setRows(int16_t v) { setI16(32, v); }

    // +36 single: anchor inclination α ("アンカー傾角", degrees), start of its range.
    float inclination() const { return sng(36); }
    void setInclination(float v) { setSng(36, v); }
    // +40 single: end of the inclination range (degrees).
    float inclinationEnd() const { return sng(40); }
    void setInclinationEnd(float v) { setSng(40, v); }
    // +44 single: pitch of the inclination range (degrees).
    float inclinationPitch() const { return sng(44); }
    void setInclinationPitch(float v) { setSng(44, v); }

    // +48 16-bit: drilling-diameter option, 0 "各アンカー鋼材の登録値", 1 "固定値".
    int16_t drillOption() const { return i16(48); }
    void setDrillOption(int16_t v) { setI16(48, v); }
    // +50 16-bit: the fixed drilling diameter (mm).
    int16_t fixedDrillDiameter() const { return i16(50); }
    void setFixedDrillDiameter(int16_t v) { setI16(50, v); }
    // +52 16-bit: -1 when the design anchor force is given ("設計アンカー力を指定").
    int16_t tdGiven() const { return i16(52); }
    void setTdGiven(int16_t v) { setI16(52, v); }
    // +56 single: design anchor force Td (kN per anchor; 0 when not given).
    float td() const { return sng(56); }
    void setTd(float v) { setSng(56, v); }
    // +60 16-bit: -1 when the design anchor force is limited ("設計アンカー力を制限する").
    int16_t tdLimitFlag() const { return i16(60); }
    void setTdLimitFlag(int16_t v) { setI16(60, v); }
    // +64 single: that limit ("Td　≦", kN per anchor).
    float tdLimit() const { return sng(64); }
    void setTdLimit(float v) { setSng(64, v); }
    // +68 16-bit: -1 when the vertical spacing is given ("縦間隔を指定").
    int16_t verticalGiven() const { return i16(68); }
    void setVerticalGiven(int16_t v) { setI16(68, v); }
    // +72 double: vertical spacing b ("縦間隔", m; 0 when not given).
    double verticalSpacing() const { return dbl(72); }
    void setVerticalSpacing(double v) { setDbl(72, v); }

    // +80: two entries of 8 bytes, each a byte flag (+0) and a single (+4). The flag of entry
    // 0 of the earth-retaining record decides whether a taken-over value is copied.
    uint8_t entryFlag(int32_t index) const { return u8(entryOffset(80, 8, 2, index)); }
    void setEntryFlag(int32_t index, uint8_t v) { setU8(entryOffset(80, 8, 2, index), v); }
    float entryValue(int32_t index) const { return sng(entryOffset(80, 8, 2, index) + 4); }
    void setEntryValue(int32_t index, float v) { setSng(entryOffset(80, 8, 2, index) + 4, v); }
    // +96 single: the value that the earth-retaining cost steps take when the flag of entry 0
    // is 0.
    float stepValue() const { return sng(96); }
    void setStepValue(float v) { setSng(96, v); }

    // +100 single: planned safety factor PFs ("計画安全率") of the slope, used by the anchor
    // formula when the formula kind (+116) is 0.
    float plannedSafetyFactor() const { return sng(100); }
    void setPlannedSafetyFactor(float v) { setSng(100, v); }
    // +116 byte: formula kind, 0 the design uses a planned safety factor ("計画安全率"), 1 not.
    uint8_t formulaKind() const { return u8(116); }
    void setFormulaKind(uint8_t v) { setU8(116, v); }
    // +124 byte: pull-restraint effect ("引き止め効果") counted when 1.
    uint8_t pullEffect() const { return u8(124); }
    void setPullEffect(uint8_t v) { setU8(124, v); }
    // +125 byte: tightening effect ("締め付け効果") counted when 1.
    uint8_t tighteningEffect() const { return u8(125); }
    void setTighteningEffect(uint8_t v) { setU8(125, v); }
    // +126 byte: kind of the friction value.
    uint8_t frictionKind() const { return u8(126); }
    void setFrictionKind(uint8_t v) { setU8(126, v); }
    // +128 single: tan φ used by the tightening effect.
    float tanPhi() const { return sng(128); }
    void setTanPhi(float v) { setSng(128, v); }

    // Registered tendon specification `index` (0 to 32), entry at 132 + 32 · index:
    // +0 16-bit group code (`AncGroup`).
    int16_t tendonGroup(int32_t index) const { return i16(tendon(index)); }
    void setTendonGroup(int32_t index, int16_t v) { setI16(tendon(index), v); }
    // +2 16-bit method code (`AncMethod`).
    int16_t tendonMethod(int32_t index) const { return i16(tendon(index) + 2); }
    void setTendonMethod(int32_t index, int16_t v) { setI16(tendon(index) + 2, v); }
    // +4 16-bit type code (`AncType`).
    int16_t tendonType(int32_t index) const { return i16(tendon(index) + 4); }
    void setTendonType(int32_t index, int16_t v) { setI16(tendon(index) + 4, v); }
    // +8, +12 singles (k = 0, 1).
    float tendonValue(int32_t index, int32_t k) const { return sng(tendon(index) + 8 + 4 * pair(k)); }
    void setTendonValue(int32_t index, int32_t k, float v) { setSng(tendon(index) + 8 + 4 * pair(k), v); }
    // +16, +20 texts (k = 0, 1).
    const QString& tendonText(int32_t index, int32_t k) const { return text(tendon(index) + 16 + 4 * pair(k)); }
    void setTendonText(int32_t index, int32_t k, const QString& v) { setText(tendon(index) + 16 + 4 * pair(k), v); }
    // +24 16-bit: the first of the three cost values.
    int16_t tendonCostValue(int32_t index) const { return i16(tendon(index) + 24); }
    void setTendonCostValue(int32_t index, int16_t v) { setI16(tendon(index) + 24, v); }
    // +26, +28 16-bit (k = 0, 1): the maintenance values of the tendon specification (-1 = not
    // entered): k 0 the inspection interval in years, k 1 the share of anchors given a
    // lift-off test at each inspection, %. The engine hands them on to the maintenance cost
    // in the per-tendon records of its designs.
    int16_t tendonMaintenance(int32_t index, int32_t k) const { return i16(tendon(index) + 26 + 2 * pair(k)); }
    void setTendonMaintenance(int32_t index, int32_t k, int16_t v) { setI16(tendon(index) + 26 + 2 * pair(k), v); }

    // +1188 16-bit: number of registered tendon specifications (0 to 33).
    int16_t tendonCount() const { return i16(1188); }
    void setTendonCount(int16_t v) { setI16(1188, v); }
    // +1190 byte: anchor rank, kRankB, kRankANormal or kRankAEarthquake.
    uint8_t anchorRank() const { return u8(1190); }
    void setAnchorRank(uint8_t v) { setU8(1190, v); }

    // +1192: friction table, one entry of four singles per unit system (16 bytes each).
    // Entry offset 0: skin friction τ of the anchor body ("アンカー体の周面摩擦抵抗").
    float skinFriction(int16_t unitSystem) const { return sng(1192 + 16 * unitIndex(unitSystem)); }
    void setSkinFriction(int16_t unitSystem, float v) { setSng(1192 + 16 * unitIndex(unitSystem), v); }
    // Entry offset 4: allowable friction stress τa of the anchorage ground, used by the
    // building standard in place of τ and Fs.
    float allowableFriction(int16_t unitSystem) const { return sng(1196 + 16 * unitIndex(unitSystem)); }
    void setAllowableFriction(int16_t unitSystem, float v) { setSng(1196 + 16 * unitIndex(unitSystem), v); }
    // +1200 single (entry 0, entry offset 8): design safety factor Fs ("設計安全率"), the one
    // the design uses whatever the unit system.
    float safetyFactor() const { return sng(1200); }
    void setSafetyFactor(float v) { setSng(1200, v); }
    // Entry offset 8 of either entry: the safety factor as each entry holds it (a new record
    // writes both).
    float entrySafetyFactor(int16_t unitSystem) const { return sng(1200 + 16 * unitIndex(unitSystem)); }
    void setEntrySafetyFactor(int16_t unitSystem, float v) { setSng(1200 + 16 * unitIndex(unitSystem), v); }

    // +1224 byte: restraint setting of the anchor body, taken into the quantity conditions
    // (`SEEEKousoku`).
    uint8_t restraintSetting() const { return u8(1224); }
    void setRestraintSetting(uint8_t v) { setU8(1224, v); }

    // Offset of the engine's 60-byte entry of tendon specification `index` (0 to 32).
    int32_t tendonEngineEntry(int32_t index) const
    {
        return entryOffset(kTendonEngineBase, kTendonEngineStride, kTendonEntries, index);
    }
    // Engine entry +0 single: friction increase rate R of the tendon specification (1.0 in a new
    // record).
    float frictionIncreaseRate(int32_t index) const { return sng(tendonEngineEntry(index)); }
    void setFrictionIncreaseRate(int32_t index, float v) { setSng(tendonEngineEntry(index), v); }

    // +3220 16-bit: drilling-diameter option of the layout conditions (`SakukoukeiType`).
    int16_t conditionDrillOption() const { return i16(3220); }
    void setConditionDrillOption(int16_t v) { setI16(3220, v); }
    // +3222 16-bit: drilling diameter of the layout conditions (`SakukoukeiValue`, mm).
    int16_t conditionDrillDiameter() const { return i16(3222); }
    void setConditionDrillDiameter(int16_t v) { setI16(3222, v); }

private:
    int32_t tendon(int32_t index) const { return entryOffset(kTendonBase, kTendonStride, kTendonEntries, index); }
    int32_t pair(int32_t k) const { return entryOffset(0, 1, 2, k); }
};

// ---------------------------------------------------------------------------------------------
// Reaction-body design record (HanInput). 1308 bytes in memory; file image 974 bytes, 10 texts
// and 16 variants.
class HanDesignRecord : public rec::RecordImage {
public:
    HanDesignRecord();
    static const rec::RecordLayout& recordLayout();

    // Type codes at +24. The reaction-body engine numbers the same types from 1.
    static constexpr int16_t kFrameCastInPlace = 0; // "現場打コンクリートのり枠工"
    static constexpr int16_t kFrameSprayed = 1;     // "吹付のり枠工"
    static constexpr int16_t kFlatBlock = 2;        // "平板ブロック工"
    static constexpr int16_t kCrossBlock = 3;       // "十字ブロック工"
    static constexpr int16_t kContinuousPlate = 4;  // "連続板工"
    static constexpr int16_t kFirstProduct = 5;     // secondary products and pressure plates from here

    // +0, +4, +8 texts: site name ("地区名"), survey-line name ("測線名"), remarks ("備考").
    const QString& siteName() const { return text(0); }
    void setSiteName(const QString& v) { setText(0, v); }
    const QString& surveyLineName() const { return text(4); }
    void setSurveyLineName(const QString& v) { setText(4, v); }
    const QString& remarks() const { return text(8); }
    void setRemarks(const QString& v) { setText(8, v); }

    // +24 16-bit: reaction-body type code (kFrameCastInPlace …).
    int16_t bodyType() const { return i16(24); }
    void setBodyType(int16_t v) { setI16(24, v); }
    // The engine's type number of the same type (`HanType`): the code + 1.
    int32_t engineTypeNumber() const { return bodyType() + 1; }
    // +28 text: material of the reaction body.
    const QString& material() const { return text(28); }
    void setMaterial(const QString& v) { setText(28, v); }
    // +32 16-bit: design-method flag (0 with type 0 or 1 selects the limit-state check).
    int16_t designMethod() const { return i16(32); }
    void setDesignMethod(int16_t v) { setI16(32, v); }
    // +36 text: display name of the chosen reaction body or product (`HanName`).
    const QString& productName() const { return text(36); }
    void setProductName(const QString& v) { setText(36, v); }

    // +56, +60 singles (k = 0, 1): the limit pair handed over by the anchor settings.
    float anchorLimit(int32_t k) const { return sng(56 + 4 * pair(k)); }
    void setAnchorLimit(int32_t k, float v) { setSng(56 + 4 * pair(k), v); }
    // +64 16-bit: 1 = the beam values below are required.
    int16_t beamValuesFlag() const { return i16(64); }
    void setBeamValuesFlag(int16_t v) { setI16(64, v); }

    // +96 single: modulus of subgrade reaction ("地盤反力係数").
    float subgradeReaction() const { return sng(96); }
    void setSubgradeReaction(float v) { setSng(96, v); }
    // +100 single: elastic coefficient of the beam ("梁の弾力係数").
    float beamElasticity() const { return sng(100); }
    void setBeamElasticity(float v) { setSng(100, v); }
    // +104 16-bit: option of the beam values.
    int16_t beamOption() const { return i16(104); }
    void setBeamOption(int16_t v) { setI16(104, v); }
    // +108 single: allowable bearing capacity of the ground (qa, `Qa`).
    float allowableBearing() const { return sng(108); }
    void setAllowableBearing(float v) { setSng(108, v); }
    // +112 16-bit: -1 = the allowable bearing capacity is required (`QaFlag`).
    int16_t bearingRequired() const { return i16(112); }
    void setBearingRequired(int16_t v) { setI16(112, v); }

    // +136 … +156 singles: six allowable-stress values (k = 0 to 5), in this order:
    float allowableStress(int32_t k) const { return sng(136 + 4 * six(k)); }
    void setAllowableStress(int32_t k, float v) { setSng(136 + 4 * six(k), v); }
    // +136 design standard strength.
    float designStrength() const { return sng(136); }
    void setDesignStrength(float v) { setSng(136, v); }
    // +140 allowable compressive stress.
    float allowableCompression() const { return sng(140); }
    void setAllowableCompression(float v) { setSng(140, v); }
    // +144 allowable shear stress.
    float allowableShear() const { return sng(144); }
    void setAllowableShear(float v) { setSng(144, v); }
    // +148 allowable punching shear stress.
    float allowablePunchingShear() const { return sng(148); }
    void setAllowablePunchingShear(float v) { setSng(148, v); }
    // +152 allowable bond stress.
    float allowableBond() const { return sng(152); }
    void setAllowableBond(float v) { setSng(152, v); }
    // +156 allowable tensile stress.
    float allowableTension() const { return sng(156); }
    void setAllowableTension(float v) { setSng(156, v); }

    // +204 single: value 6 of the anchor calculation's take-over.
    float anchorResult204() const { return sng(204); }
    void setAnchorResult204(float v) { setSng(204, v); }
    // +220 singles (k = 0 to 9): table that receives taken-over values.
    float resultTable(int32_t k) const { return sng(entryOffset(220, 4, 10, k)); }
    void setResultTable(int32_t k, float v) { setSng(entryOffset(220, 4, 10, k), v); }
    // +264 … +308 singles: table of 6 rows and 2 columns (row 1-6, column 1-2), stored column
    // by column; the main window clamps rows 1 to 4 at 0 (`RebarTable`).
    float rebarTable(int32_t row, int32_t column) const { return sng(cell(row, column)); }
    void setRebarTable(int32_t row, int32_t column, float v) { setSng(cell(row, column), v); }
    // +312 singles (k = 0 to 4): table that receives taken-over values (`GroupValues`).
    float groupValue(int32_t k) const { return sng(entryOffset(312, 4, 5, k)); }
    void setGroupValue(int32_t k, float v) { setSng(entryOffset(312, 4, 5, k), v); }
    // +332 16-bit: `GroupFlag`, 0 before each fit.
    int16_t groupFlag() const { return i16(332); }
    void setGroupFlag(int16_t v) { setI16(332, v); }
    // +334 16-bit: rebar-length method of the fit (`TekkinLength`).
    int16_t rebarLengthMethod() const { return i16(334); }
    void setRebarLengthMethod(int16_t v) { setI16(334, v); }
    // +354 16-bit: the anchor engine's calculation count.
    int16_t calcCount() const { return i16(354); }
    void setCalcCount(int16_t v) { setI16(354, v); }
    // +356, +360, +364, +368, +400 singles: values of the anchor calculation's take-over.
    float anchorResult356() const { return sng(356); }
    void setAnchorResult356(float v) { setSng(356, v); }
    float anchorResult360() const { return sng(360); }
    void setAnchorResult360(float v) { setSng(360, v); }
    float anchorResult364() const { return sng(364); }
    void setAnchorResult364(float v) { setSng(364, v); }
    float anchorResult368() const { return sng(368); }
    void setAnchorResult368(float v) { setSng(368, v); }
    float anchorResult400() const { return sng(400); }
    void setAnchorResult400(float v) { setSng(400, v); }
    // +406 16-bit: `LargeDrill`.
    int16_t largeDrill() const { return i16(406); }
    void setLargeDrill(int16_t v) { setI16(406, v); }
    // +416 single: ultimate bearing capacity of the ground (type 5).
    float ultimateBearing() const { return sng(416); }
    void setUltimateBearing(float v) { setSng(416, v); }

    // +428: 16 variants of the engine, numbered 1 to 16, 16 bytes apart.
    const vb::Variant& engineVariant(int32_t k) const { return variant(entryOffset(428, 16, 16, k - 1)); }
    void setEngineVariant(int32_t k, const vb::Variant& v) { setVariant(entryOffset(428, 16, 16, k - 1), v); }
    // +740 … +756: five texts of the engine (k = 0 to 4).
    const QString& engineText(int32_t k) const { return text(entryOffset(740, 4, 5, k)); }
    void setEngineText(int32_t k, const QString& v) { setText(entryOffset(740, 4, 5, k), v); }

    // +760, +768, +780, +1204, +1212, +1216, +1220 singles: taken-over values of the anchor
    // calculation (interchange file).
    float anchorResult760() const { return sng(760); }
    void setAnchorResult760(float v) { setSng(760, v); }
    float anchorResult768() const { return sng(768); }
    void setAnchorResult768(float v) { setSng(768, v); }
    float anchorResult780() const { return sng(780); }
    void setAnchorResult780(float v) { setSng(780, v); }
    float anchorResult1204() const { return sng(1204); }
    void setAnchorResult1204(float v) { setSng(1204, v); }
    float anchorResult1212() const { return sng(1212); }
    void setAnchorResult1212(float v) { setSng(1212, v); }
    float anchorResult1216() const { return sng(1216); }
    void setAnchorResult1216(float v) { setSng(1216, v); }
    float anchorResult1220() const { return sng(1220); }
    void setAnchorResult1220(float v) { setSng(1220, v); }

    // +1260, +1262, +1264 16-bit (k = 0 to 2): codes read by the cost preparation.
    int16_t costCode(int32_t k) const { return i16(entryOffset(1260, 2, 3, k)); }
    void setCostCode(int32_t k, int16_t v) { setI16(entryOffset(1260, 2, 3, k), v); }
    // +1304 16-bit: reaction-body option flag (saved a second time in the project file).
    int16_t reactionBodyOption() const { return i16(1304); }
    void setReactionBodyOption(int16_t v) { setI16(1304, v); }
    // +1306 16-bit: copy of `HanInputOption` (`HanOption`), the record's last field.
    int16_t inputOption() const { return i16(1306); }
    void setInputOption(int16_t v) { setI16(1306, v); }

private:
    int32_t pair(int32_t k) const { return entryOffset(0, 1, 2, k); }
    int32_t six(int32_t k) const { return entryOffset(0, 1, 6, k); }
    int32_t cell(int32_t row, int32_t column) const
    {
        return entryOffset(264, 4, 6, row - 1) + 24 * entryOffset(0, 1, 2, column - 1);
    }
};

// ---------------------------------------------------------------------------------------------
// Second reaction-body record (HanAuxInput). 74 bytes, 76 with its trailing padding; file image
// 72 bytes.
class HanAuxRecord : public rec::RecordImage {
public:
    HanAuxRecord();
    static const rec::RecordLayout& recordLayout();

    // Four groups of six 16-bit values at 22, 34, 46 and 58.
    static constexpr int32_t kSlopeAnchorGroup = 1;         // values of the slope-anchor interchange file
    static constexpr int32_t kSlopeAnchorCopyGroup = 2;     // copy of group 1
    static constexpr int32_t kEarthRetainingGroup = 3;      // values of the earth-retaining interchange file
    static constexpr int32_t kEarthRetainingCopyGroup = 4;  // copy of group 3

    // Value `k` (1 to 6) of group `g` (1 to 4): 16-bit at 22 + 12 · (g − 1) + 2 · (k − 1).
    int16_t groupValue(int32_t g, int32_t k) const { return i16(groupCell(g, k)); }
    void setGroupValue(int32_t g, int32_t k, int16_t v) { setI16(groupCell(g, k), v); }
    // Copies the six values of group `from` over group `to`.
    void copyGroup(int32_t from, int32_t to);

    // +70, +72 16-bit: shape codes of record codes 22 and 23, each tested for 1 by the cost
    // preparation.
    int16_t shapeCode22() const { return i16(70); }
    void setShapeCode22(int16_t v) { setI16(70, v); }
    int16_t shapeCode23() const { return i16(72); }
    void setShapeCode23(int16_t v) { setI16(72, v); }

private:
    int32_t groupCell(int32_t g, int32_t k) const
    {
        return entryOffset(22, 12, 4, g - 1) + entryOffset(0, 2, 6, k - 1);
    }
};

// ---------------------------------------------------------------------------------------------
// Approximate-cost settings (CostSettings). 118 bytes, 120 with its trailing padding; file
// image 97 bytes and 3 texts.
class GaisanSettings : public rec::RecordImage {
public:
    GaisanSettings();
    static const rec::RecordLayout& recordLayout();

    // +0 byte: 1 = the old association method of the cost tables.
    uint8_t oldAssociationMethod() const { return u8(0); }
    void setOldAssociationMethod(uint8_t v) { setU8(0, v); }
    // +1 byte: drilling kind option (`SakukouKind`).
    uint8_t drillingKind() const { return u8(1); }
    void setDrillingKind(uint8_t v) { setU8(1, v); }
    // +2 byte: assembly kind option (`KumitateKind`).
    uint8_t assemblyKind() const { return u8(2); }
    void setAssemblyKind(uint8_t v) { setU8(2, v); }
    // +4 text: productivity file name ("歩掛ファイル", in the folder "AncEsty").
    const QString& productivityFile() const { return text(4); }
    void setProductivityFile(const QString& v) { setText(4, v); }
    // +8 text: unit-price file name ("単価ファイル", same folder).
    const QString& unitPriceFile() const { return text(8); }
    void setUnitPriceFile(const QString& v) { setText(8, v); }
    // +12 16-bit: anchorage method (`TeityakuMethod`), handed to the anchor settings screen.
    int16_t anchorageMethod() const { return i16(12); }
    void setAnchorageMethod(int16_t v) { setI16(12, v); }
    // +14 16-bit: -1 = the maintenance cost is estimated ("維持管理費", `IjiKanriFlag`).
    int16_t maintenanceOn() const { return i16(14); }
    void setMaintenanceOn(int16_t v) { setI16(14, v); }
    // +16, +18 16-bit: the two option codes that switch the earth-retaining run flag.
    int16_t runOptionA() const { return i16(16); }
    void setRunOptionA(int16_t v) { setI16(16, v); }
    int16_t runOptionB() const { return i16(18); }
    void setRunOptionB(int16_t v) { setI16(18, v); }
    // +28 16-bit: maintenance setting (-1 = not entered).
    int16_t maintenanceSetting() const { return i16(28); }
    void setMaintenanceSetting(int16_t v) { setI16(28, v); }
    // +48, +50 16-bit: values handed to the anchor settings screen with +12.
    int16_t anchorScreenValueA() const { return i16(48); }
    void setAnchorScreenValueA(int16_t v) { setI16(48, v); }
    int16_t anchorScreenValueB() const { return i16(50); }
    void setAnchorScreenValueB(int16_t v) { setI16(50, v); }
    // +52 16-bit.
    int16_t option52() const { return i16(52); }
    void setOption52(int16_t v) { setI16(52, v); }
    // +56 text: engine data.
    const QString& engineText() const { return text(56); }
    void setEngineText(const QString& v) { setText(56, v); }
    // +60 32-bit value.
    int32_t longValue60() const { return i32(60); }
    void setLongValue60(int32_t v) { setI32(60, v); }
    // +70 16-bit: -1 = construction days are worked out ("施工日数", `SekouNissuFlag`).
    int16_t constructionDaysOn() const { return i16(70); }
    void setConstructionDaysOn(int16_t v) { setI16(70, v); }
    // +84 16-bit: -1 = relocation of the boring machine is estimated (`IsetuOn`).
    int16_t relocationOn() const { return i16(84); }
    void setRelocationOn(int16_t v) { setI16(84, v); }
    // +88 double: relocation length (m, unset -1E+308).
    double relocationLength() const { return dbl(88); }
    void setRelocationLength(double v) { setDbl(88, v); }
    // +96 16-bit: -1 = scaffolding is estimated (`AshibaUse`).
    int16_t scaffoldOn() const { return i16(96); }
    void setScaffoldOn(int16_t v) { setI16(96, v); }
    // +100 double: scaffold width ("足場の幅", `AshibaHaba`, m; -1E+308 when not entered).
    double scaffoldWidth() const { return dbl(100); }
    void setScaffoldWidth(double v) { setDbl(100, v); }
    // +108 double: height of the scaffold relative to the anchor ("足場工のアンカーとの比高",
    // `AshibaHidaka`, m; -1E+308 when not entered).
    double scaffoldHeight() const { return dbl(108); }
    void setScaffoldHeight(double v) { setDbl(108, v); }
    // +116 16-bit: -1 = the angle-adjusting pedestal ("角度調整台座") is used ("使用する"), 0 not;
    // the quantity conditions take `IsDaiza` 0 ("使用する") from -1 and 1 otherwise.
    int16_t pedestalOn() const { return i16(116); }
    void setPedestalOn(int16_t v) { setI16(116, v); }
};

// ---------------------------------------------------------------------------------------------
// Save-environment record (SaveEnvInfo): five texts at 0, 4, 8, 12 and 16.
class SaveEnvRecord : public rec::RecordImage {
public:
    SaveEnvRecord();
    static const rec::RecordLayout& recordLayout();

    // Text `k` (0 to 4).
    const QString& envText(int32_t k) const { return text(entryOffset(0, 4, 5, k)); }
    void setEnvText(int32_t k, const QString& v) { setText(entryOffset(0, 4, 5, k), v); }
    // +0 "システム本体：Version …から保存".
    const QString& versionText() const { return text(0); }
    void setVersionText(const QString& v) { setText(0, v); }
    // +4 "OS : …".
    const QString& osText() const { return text(4); }
    void setOsText(const QString& v) { setText(4, v); }
    // +8 "メモリ使用率：…".
    const QString& memoryLoadText() const { return text(8); }
    void setMemoryLoadText(const QString& v) { setText(8, v); }
    // +12 "メモリ容量：…".
    const QString& totalMemoryText() const { return text(12); }
    void setTotalMemoryText(const QString& v) { setText(12, v); }
    // +16 "メモリ空き容量：…".
    const QString& freeMemoryText() const { return text(16); }
    void setFreeMemoryText(const QString& v) { setText(16, v); }
};

// ---------------------------------------------------------------------------------------------
// Plain records of the program. Every field starts at zero (empty text): the state before the
// design is reset. The shell's resets put the defaults in.

// Write and read of a plain record by the record rule.
template <class T> struct PlainRecord {
    static const rec::RecordLayout& recordLayout() { return rec::layoutOf<T>(); }
    rec::RecordImage toImage() const { return rec::toImage(static_cast<const T&>(*this)); }
    void write(vb::BinaryFile& file) const { rec::writeRecord(static_cast<const T&>(*this), file); }
    void write(int16_t fileNumber) const { write(vb::File(fileNumber)); }
    // Changes nothing when the file ends early (62).
    void read(vb::BinaryFile& file) { rec::readRecord(static_cast<T&>(*this), file); }
    void read(int16_t fileNumber) { read(vb::File(fileNumber)); }
    friend bool operator==(const PlainRecord&, const PlainRecord&) = default;
};

// One length or clearance of a reaction body: `FixedValue` when `Mode` is 0, else `Factor`
// times the spacing in the same direction. Stored as Integer, Double, Double (18 bytes).
struct LengthRule {
    static constexpr const char* kRecordName = "LengthRule";
    int16_t Mode = 0;      // +0  0 "固定値", 1 factor × spacing
    double FixedValue = 0; // +2  m
    double Factor = 0;     // +10
    template <class S, class V> static void visit(S& s, V&& v)
    {
        v(s.Mode);
        v(s.FixedValue);
        v(s.Factor);
    }
    friend bool operator==(const LengthRule&, const LengthRule&) = default;
};

// Slope-protection item of the approximate cost. 16 bytes; image 8 bytes and 1 text.
struct SlopeProtection : PlainRecord<SlopeProtection> {
    static constexpr const char* kRecordName = "SlopeProtection";
    int16_t Use = 0;         // 0/1 "のり面保護工考慮"
    QString Name;            // name
    int16_t Tanka = 0;       // after the text +0: unit price, thousand yen per m2
    float DailyOutput = 0;   // after the text +2: m2 per day; unset -1E+38
    template <class S, class V> static void visit(S& s, V&& v)
    {
        v(s.Use);
        v(s.Name);
        v(s.Tanka);
        v(s.DailyOutput);
    }
    friend bool operator==(const SlopeProtection&, const SlopeProtection&) = default;
};

// Cast-in-place and sprayed frames. 152 bytes; image 134 bytes.
struct FrameConditions : PlainRecord<FrameConditions> {
    static constexpr const char* kRecordName = "FrameConditions";
    int16_t Reserved1 = 0;      // +0
    double Reserved2 = 0;       // +2
    double SpanCount = 0;       // +10  "横梁におけるアンカーのスパン数"
    int16_t HaridashiCut = 0;   // +18  0/1: cut overhangs that leave the slope range
    double MinHaridashi = 0;    // +20  m
    int16_t Reserved3 = 0;      // +28
    double Reserved4 = 0;       // +30
    LengthRule HaridashiTop;    // +38
    LengthRule HaridashiBottom; // +56
    LengthRule HaridashiLeft;   // +74
    LengthRule HaridashiRight;  // +92
    int16_t KobariUse = 0;      // +110 0/1 "小梁を設ける"
    double KobariInterval = 0;  // +112 m
    int16_t KobariShape = 0;    // +120 0 "主梁と同断面", 1 width = height = KobariSize
    double KobariSize = 0;      // +122 mm
    float BoxOutD1 = 0;         // +130 mm
    template <class S, class V> static void visit(S& s, V&& v)
    {
        v(s.Reserved1);
        v(s.Reserved2);
        v(s.SpanCount);
        v(s.HaridashiCut);
        v(s.MinHaridashi);
        v(s.Reserved3);
        v(s.Reserved4);
        v(s.HaridashiTop);
        v(s.HaridashiBottom);
        v(s.HaridashiLeft);
        v(s.HaridashiRight);
        v(s.KobariUse);
        v(s.KobariInterval);
        v(s.KobariShape);
        v(s.KobariSize);
        v(s.BoxOutD1);
    }
    friend bool operator==(const FrameConditions&, const FrameConditions&) = default;
};

// Flat blocks. 90 bytes, 92 with padding; image 84 bytes.
struct PlateConditions : PlainRecord<PlateConditions> {
    static constexpr const char* kRecordName = "PlateConditions";
    int16_t KasouhariType = 0;  // +0  virtual beam width formula 0 to 7
    int16_t KasouhariLimit = 0; // +2
    int16_t HaichiType = 0;     // +4  0 "長さを指定する", 1 "空き間隔を指定する", 2 smallest by the bearing capacity
    LengthRule SizeTate;        // +6
    LengthRule SizeYoko;        // +24
    LengthRule AkiTate;         // +42
    LengthRule AkiYoko;         // +60
    float BoxOutD1 = 0;         // +78 mm
    int16_t Reserved = 0;       // +82
    template <class S, class V> static void visit(S& s, V&& v)
    {
        v(s.KasouhariType);
        v(s.KasouhariLimit);
        v(s.HaichiType);
        v(s.SizeTate);
        v(s.SizeYoko);
        v(s.AkiTate);
        v(s.AkiYoko);
        v(s.BoxOutD1);
        v(s.Reserved);
    }
    friend bool operator==(const PlateConditions&, const PlateConditions&) = default;
};

// Cross blocks. 104 bytes; image 96 bytes.
struct CrossConditions : PlainRecord<CrossConditions> {
    static constexpr const char* kRecordName = "CrossConditions";
    int16_t HaichiType = 0;    // +0  0 lengths, 1 clearances, 2 a fixed beam
    LengthRule SizeTate;       // +2
    LengthRule SizeYoko;       // +20
    LengthRule AkiTate;        // +38
    LengthRule AkiYoko;        // +56
    int16_t HariKoteiType = 0; // +74 0 "梁幅固定", 1 "梁長固定"
    double HariHaba = 0;       // +76 mm
    double HariNagasa = 0;     // +84 m
    float BoxOutD1 = 0;        // +92 mm
    template <class S, class V> static void visit(S& s, V&& v)
    {
        v(s.HaichiType);
        v(s.SizeTate);
        v(s.SizeYoko);
        v(s.AkiTate);
        v(s.AkiYoko);
        v(s.HariKoteiType);
        v(s.HariHaba);
        v(s.HariNagasa);
        v(s.BoxOutD1);
    }
    friend bool operator==(const CrossConditions&, const CrossConditions&) = default;
};

// Continuous plates. 112 bytes; image 102 bytes.
struct ContinuousConditions : PlainRecord<ContinuousConditions> {
    static constexpr const char* kRecordName = "ContinuousConditions";
    int16_t KasouhariType = 0;  // +0
    int16_t KasouhariLimit = 0; // +2
    int16_t YokoSpanCount = 0;  // +4  anchor spans per horizontal beam
    int16_t HaridashiCut = 0;   // +6  0/1
    double MinHaridashi = 0;    // +8  m
    int16_t Reserved1 = 0;      // +16
    double Reserved2 = 0;       // +18
    LengthRule HaridashiTop;    // +26
    LengthRule HaridashiBottom; // +44
    LengthRule HaridashiLeft;   // +62
    LengthRule HaridashiRight;  // +80
    float BoxOutD1 = 0;         // +98 mm
    template <class S, class V> static void visit(S& s, V&& v)
    {
        v(s.KasouhariType);
        v(s.KasouhariLimit);
        v(s.YokoSpanCount);
        v(s.HaridashiCut);
        v(s.MinHaridashi);
        v(s.Reserved1);
        v(s.Reserved2);
        v(s.HaridashiTop);
        v(s.HaridashiBottom);
        v(s.HaridashiLeft);
        v(s.HaridashiRight);
        v(s.BoxOutD1);
    }
    friend bool operator==(const ContinuousConditions&, const ContinuousConditions&) = default;
};

// Pressure plates and bought products. 58 bytes, 60 with padding; image 54 bytes.
struct NijiConditions : PlainRecord<NijiConditions> {
    static constexpr const char* kRecordName = "NijiConditions";
    int16_t HaichiType = 0;       // +0  0 largest, 1 smallest, 2 largest with the given clearances
    LengthRule AkiTate;           // +2
    LengthRule AkiYoko;           // +20
    int16_t MinSizeUse = 0;       // +38 -1 "(cm) 以下は除外する"
    double MinSize = 0;           // +40 cm; unset -1E+308
    int16_t NoneHaichi = 0;       // +48 -1 "反力体の配置判定を無視する"
    int16_t SemiSquare45 = 0;     // +50 -1 "反力体を 45°傾ける （セミスクエアのみ）"
    int16_t MinByAnchorForce = 0; // +52 -1 smallest by the allowable anchor force
    template <class S, class V> static void visit(S& s, V&& v)
    {
        v(s.HaichiType);
        v(s.AkiTate);
        v(s.AkiYoko);
        v(s.MinSizeUse);
        v(s.MinSize);
        v(s.NoneHaichi);
        v(s.SemiSquare45);
        v(s.MinByAnchorForce);
    }
    friend bool operator==(const NijiConditions&, const NijiConditions&) = default;
};

// Display record of the section view (DrawRange): 68 bytes, written as one block of 68 bytes.
struct ViewSettingsRecord : PlainRecord<ViewSettingsRecord> {
    static constexpr const char* kRecordName = "ViewSettingsRecord";
    double Xstart = 0;         // +0  m
    double Xend = 0;           // +8
    double Ystart = 0;         // +16
    double Yend = 0;           // +24
    int16_t AxisFlag = 0;      // +32 1 = axes shown ("座標軸")
    int16_t GridFlag = 0;      // +34 1 = grid shown ("グリッド")
    double GridIntervalX = 0;  // +36 m
    double GridIntervalY = 0;  // +44
    double ScaleIntervalX = 0; // +52 interval of the axis numbers, m
    double ScaleIntervalY = 0; // +60
    template <class S, class V> static void visit(S& s, V&& v)
    {
        v(s.Xstart);
        v(s.Xend);
        v(s.Ystart);
        v(s.Yend);
        v(s.AxisFlag);
        v(s.GridFlag);
        v(s.GridIntervalX);
        v(s.GridIntervalY);
        v(s.ScaleIntervalX);
        v(s.ScaleIntervalY);
    }
    friend bool operator==(const ViewSettingsRecord&, const ViewSettingsRecord&) = default;
};
