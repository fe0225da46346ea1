#pragma once
// Records of the anchor engine that cross to the program by reference: the limits record
// (AncLimits, 88 bytes) and the per-tendon result record of a run (AncTendonResult, 128
// bytes). Both are byte images (rec::RecordImage) in the engine's layout.
#include "platform/recordimage.h"

#include <QString>

#include <cstdint>

namespace Ostrel16 {

// ---------------------------------------------------------------------------------------------
// Limits of the anchor design: 22 singles, 88 bytes. The defaults are those of a new engine
// (reset()); the program folder keeps the values the user set (load(), save()).
class AncLimits : public rec::RecordImage {
public:
    // A record with the defaults.
    AncLimits();
    static const rec::RecordLayout& recordLayout();
    static constexpr int32_t kSize = 88;

    // Every field to its default (a field marked reserved is 0).
    void reset();

    // +0, +4 f32: lowest and highest inclination α of the automatic design, degrees
    // (defaults 5.0 and 60.0).
    float searchAlphaMin() const { return sng(0); }
    void setSearchAlphaMin(float v) { setSng(0, v); }
    float searchAlphaMax() const { return sng(4); }
    void setSearchAlphaMax(float v) { setSng(4, v); }
    // +8, +12 f32: the same for the single design of slope anchors (5.0 and 60.0); the pair
    // that the reaction-body settings take over.
    float singleAlphaMin() const { return sng(8); }
    void setSingleAlphaMin(float v) { setSng(8, v); }
    float singleAlphaMax() const { return sng(12); }
    void setSingleAlphaMax(float v) { setSng(12, v); }
    // +16, +20 f32: the same for earth-retaining anchors (5.0 and 45.0).
    float retainingAlphaMin() const { return sng(16); }
    void setRetainingAlphaMin(float v) { setSng(16, v); }
    float retainingAlphaMax() const { return sng(20); }
    void setRetainingAlphaMax(float v) { setSng(20, v); }
    // +24 f32: largest design anchor force that the calculation accepts, kN (9999.9); above
    // it the case cannot be calculated.
    float tdCalcLimit() const { return sng(24); }
    void setTdCalcLimit(float v) { setSng(24, v); }
    // +28 f32: reserved.
    // +32 f32: upper limit of the decided bond length La, m (10.0).
    float bondLengthMax() const { return sng(32); }
    void setBondLengthMax(float v) { setSng(32, v); }
    // +36 f32: minimum bond length, m (3.0): a shorter La is raised to it.
    float bondLengthMin() const { return sng(36); }
    void setBondLengthMin(float v) { setSng(36, v); }
    // +40 f32: rounding unit of La, m (0.5): La is rounded up to a whole number of units.
    float bondLengthUnit() const { return sng(40); }
    void setBondLengthUnit(float v) { setSng(40, v); }
    // +44 f32: reserved.
    // +48 f32: minimum free length, m (4.0).
    float freeLengthMin() const { return sng(48); }
    void setFreeLengthMin(float v) { setSng(48, v); }
    // +52 f32: maximum free length, m (45.0): the section drawing marks longer ones.
    float freeLengthMax() const { return sng(52); }
    void setFreeLengthMax(float v) { setSng(52, v); }
    // +56 to +68 f32: reserved.
    // +72 f32: limit of the calculated bond length la for anchor class 6, m (10.0).
    float class6LaMax() const { return sng(72); }
    void setClass6LaMax(float v) { setSng(72, v); }
    // +76 to +84 f32: reserved.

    // The limits kept in an initialisation file: section [AncLimits], one key per field
    // above. Keys that are missing or not numbers keep the value the record has. load()
    // returns false when the file does not exist.
    bool load(const QString& path);
    // Writes every field; false (and the file untouched) when it cannot be written.
    bool save(const QString& path) const;
};

} // namespace Ostrel16

// The program names the record without the library prefix.
using AncLimits = Ostrel16::AncLimits;

// ---------------------------------------------------------------------------------------------
// Per-tendon result record of an engine run, one per registered tendon specification
// (128 bytes). The fields that the cost preparation and the quantity conditions read are
// named; the others stay 0.
class AncTendonResult : public rec::RecordImage {
public:
    AncTendonResult();
    static const rec::RecordLayout& recordLayout();
    static constexpr int32_t kSize = 128;

    // +0 i16: standard position, the standard code + 1.
    int16_t standardPosition() const { return i16(0); }
    void setStandardPosition(int16_t v) { setI16(0, v); }
    // +2 i16: nominal-name position, the tendon's number in its standard + 1; 0 when no
    // tendon was chosen.
    int16_t namePosition() const { return i16(2); }
    void setNamePosition(int16_t v) { setI16(2, v); }
    // +4 i16: number of anchor rows m.
    int16_t rows() const { return i16(4); }
    void setRows(int16_t v) { setI16(4, v); }
    // +8 f32: horizontal spacing a, m.
    float spacing() const { return sng(8); }
    void setSpacing(float v) { setSng(8, v); }
    // +12, +14, +16 i16: steel code, method code and standard code of the tendon master.
    int16_t steelCode() const { return i16(12); }
    void setSteelCode(int16_t v) { setI16(12, v); }
    int16_t methodCode() const { return i16(14); }
    void setMethodCode(int16_t v) { setI16(14, v); }
    int16_t standardCode() const { return i16(16); }
    void setStandardCode(int16_t v) { setI16(16, v); }
    // +18 i16: the tendon's number in its standard (TD_NUM, from 0), which the reaction-body
    // records take over beside the three codes.
    int16_t tendonNumber() const { return i16(18); }
    void setTendonNumber(int16_t v) { setI16(18, v); }
    // +24 f32: bond length La, m.
    float bondLength() const { return sng(24); }
    void setBondLength(float v) { setSng(24, v); }
    // +32, +36 f32: design anchor force Td, kN; +45 chooses the one that counts.
    float td(int32_t k) const { return sng(32 + 4 * (k == 0 ? 0 : 1)); }
    void setTd(int32_t k, float v) { setSng(32 + 4 * (k == 0 ? 0 : 1), v); }
    // +42 i16: drilling diameter, mm.
    int16_t drillDiameter() const { return i16(42); }
    void setDrillDiameter(int16_t v) { setI16(42, v); }
    // +44 byte: restraint setting of the anchor body (0 standard, 1 long).
    uint8_t restraintSetting() const { return u8(44); }
    void setRestraintSetting(uint8_t v) { setU8(44, v); }
    // +45 byte: which Td counts, 0 the one at +32, 1 the one at +36.
    uint8_t tdChoice() const { return u8(45); }
    void setTdChoice(uint8_t v) { setU8(45, v); }
    // +48 f32: tensioning surplus length (the tendon's extra length), mm.
    float surplusLength() const { return sng(48); }
    void setSurplusLength(float v) { setSng(48, v); }
    // +52, +76, +56 f32: the lengths MAN, FIX and RNG of the couplers of PC-bar tendons, mm
    // (tendon master); the cost rows take them / 1000.
    float couplerMan() const { return sng(52); }
    void setCouplerMan(float v) { setSng(52, v); }
    float couplerFix() const { return sng(76); }
    void setCouplerFix(float v) { setSng(76, v); }
    float couplerRng() const { return sng(56); }
    void setCouplerRng(float v) { setSng(56, v); }
    // +60 i16: bearing-plate side length, mm.
    int16_t plateSide() const { return i16(60); }
    void setPlateSide(int16_t v) { setI16(60, v); }
    // +64 f32: bearing-plate thickness, mm.
    float plateThickness() const { return sng(64); }
    void setPlateThickness(float v) { setSng(64, v); }
    // +88 byte: number of extension kits (extension-kit anchors).
    uint8_t extensionKits() const { return u8(88); }
    void setExtensionKits(uint8_t v) { setU8(88, v); }
    // +92 f32: closure length of the core removal, m (core-less anchors).
    float coreClosureLength() const { return sng(92); }
    void setCoreClosureLength(float v) { setSng(92, v); }
    // +96 f32: bearing bodies of the tendon (tendon master TD_SSL_Shiatutai, as stored).
    float bearingBodies() const { return sng(96); }
    void setBearingBodies(float v) { setSng(96, v); }
    // +108 f32: re-injection hoses of the tendon (tendon master TD_RSI_Mansyon, as stored).
    float reinjectionHoses() const { return sng(108); }
    void setReinjectionHoses(float v) { setSng(108, v); }
    // +114, +116 i16: the maintenance values of the tendon specification (design record, tendon
    // entry +26 and +28; -1 = not entered): the inspection interval in years and the share
    // of anchors given a lift-off test at each inspection (%). The cost run hands them to the
    // maintenance cost (run parameters +20 and +22).
    int16_t inspectionInterval() const { return i16(114); }
    void setInspectionInterval(int16_t v) { setI16(114, v); }
    int16_t liftOffShare() const { return i16(116); }
    void setLiftOffShare(int16_t v) { setI16(116, v); }
    // +120 f32: wedge tip length, m (tendon master TD_Kusabi_SentanLen / 1000).
    float wedgeTipLength() const { return sng(120); }
    void setWedgeTipLength(float v) { setSng(120, v); }
    // +124 f32: length of the anchor-body wedge restraint fitting, m (wedge-restrained anchors).
    float wedgeRestraintLength() const { return sng(124); }
    void setWedgeRestraintLength(float v) { setSng(124, v); }
};
