#pragma once
// The fit records exchanged with the reaction-body engine, one per kind of fit.
//
// Each is a byte image of its fixed layout (rec::RecordImage): numbers at their offsets,
// texts in their 4-byte slots. The three section references of the frame, block and
// continuous-plate records occupy 4-byte slots in the layout; the objects themselves are
// held beside the image (like the texts) and their slots stay zero. A copy of a record is a
// copy of every field and of the references (the section objects are shared, not copied).
//
// Array fields take a 0-based index; an index outside the array raises error 9.
#include "records/sectionobjects.h"
#include "platform/recordimage.h"

#include <QString>

#include <cstdint>

namespace Pavek16 {

// The three section objects returned by a fit.
struct SectionRefs {
    DanmenCommonPtr DanmenCommonRef;
    TekkinRangePtr TekkinRangeRef;
    StirrupRangePtr StirrupRangeRef;
};

// ---------------------------------------------------------------------------------------------
// Frames (types 1, 2). 84 bytes.
class FitFrameRecord : public rec::RecordImage {
public:
    FitFrameRecord();
    static const rec::RecordLayout& recordLayout();
    // Every field 0, texts empty, references released.
    void Clear();

    int16_t BeamWidth() const { return i16(0); }           // out, mm
    void setBeamWidth(int16_t v) { setI16(0, v); }
    int16_t BeamHeight() const { return i16(2); }          // out, mm
    void setBeamHeight(int16_t v) { setI16(2, v); }
    float Pitches(int i) const { return sng(at(4, 4, 2, i)); } // in: vertical spacing, horizontal spacing (m)
    void setPitches(int i, float v) { setSng(at(4, 4, 2, i), v); }
    int16_t Spans(int i) const { return i16(at(12, 2, 2, i)); } // in: anchors − 1, span count
    void setSpans(int i, int16_t v) { setI16(at(12, 2, 2, i), v); }
    float OverhangA(int i) const { return sng(at(16, 4, 2, i)); } // in: upper, left (m)
    void setOverhangA(int i, float v) { setSng(at(16, 4, 2, i), v); }
    float OverhangB(int i) const { return sng(at(24, 4, 2, i)); } // in: lower, right (m)
    void setOverhangB(int i, float v) { setSng(at(24, 4, 2, i), v); }
    float Td() const { return sng(32); }                   // in, kN per anchor
    void setTd(float v) { setSng(32, v); }
    float BoxOutD1() const { return sng(36); }             // in, mm
    void setBoxOutD1(float v) { setSng(36, v); }
    int16_t HanOption() const { return i16(40); }          // in
    void setHanOption(int16_t v) { setI16(40, v); }
    int16_t Found() const { return i16(42); }              // out, -1 = a section passes
    void setFound(int16_t v) { setI16(42, v); }
    const QString& Spec1Name() const { return text(44); }  // out: main-bar size
    void setSpec1Name(const QString& v) { setText(44, v); }
    int16_t Spec1No() const { return i16(48); }            // out: main bars per face
    void setSpec1No(int16_t v) { setI16(48, v); }
    const QString& Spec2Name() const { return text(52); }  // out: stirrup size ("" without stirrups)
    void setSpec2Name(const QString& v) { setText(52, v); }
    int16_t Spec2No() const { return i16(56); }            // out: stirrup pitch, mm (0 without)
    void setSpec2No(int16_t v) { setI16(56, v); }
    SectionRefs Refs;                                       // out: slots at 60, 64, 68
    int16_t SectionCode() const { return i16(72); }        // out: position of the section in the list
    void setSectionCode(int16_t v) { setI16(72, v); }
    float SectionValues(int i) const { return sng(at(76, 4, 2, i)); } // out: cover to the bar centres, effective depth (mm)
    void setSectionValues(int i, float v) { setSng(at(76, 4, 2, i), v); }

private:
    int32_t at(int32_t base, int32_t stride, int32_t count, int i) const { return entryOffset(base, stride, count, i); }
};

// ---------------------------------------------------------------------------------------------
// Flat blocks (type 3). 80 bytes.
class FitHeibanRecord : public rec::RecordImage {
public:
    FitHeibanRecord();
    static const rec::RecordLayout& recordLayout();
    void Clear();

    int16_t SectionSize1() const { return i16(0); }        // in 0, out: thickness h (mm)
    void setSectionSize1(int16_t v) { setI16(0, v); }
    int16_t TendonValue() const { return i16(2); }         // in: bearing-plate side u (mm)
    void setTendonValue(int16_t v) { setI16(2, v); }
    float OverhangA(int i) const { return sng(at(4, 4, 2, i)); } // in: V/2, H/2 (m)
    void setOverhangA(int i, float v) { setSng(at(4, 4, 2, i), v); }
    float OverhangB(int i) const { return sng(at(12, 4, 2, i)); } // in: V/2, H/2 (m)
    void setOverhangB(int i, float v) { setSng(at(12, 4, 2, i), v); }
    float Td() const { return sng(20); }
    void setTd(float v) { setSng(20, v); }
    int16_t KasouhariType() const { return i16(24); }
    void setKasouhariType(int16_t v) { setI16(24, v); }
    int16_t KasouhariLimit() const { return i16(26); }
    void setKasouhariLimit(int16_t v) { setI16(26, v); }
    float BoxOutD1() const { return sng(28); }
    void setBoxOutD1(float v) { setSng(28, v); }
    int16_t HanOption() const { return i16(32); }
    void setHanOption(int16_t v) { setI16(32, v); }
    int16_t Found() const { return i16(34); }
    void setFound(int16_t v) { setI16(34, v); }
    float SectionSize2() const { return sng(36); }         // out: virtual beam width b (mm)
    void setSectionSize2(float v) { setSng(36, v); }
    const QString& Spec1Name() const { return text(40); }
    void setSpec1Name(const QString& v) { setText(40, v); }
    int16_t Spec1No() const { return i16(44); }
    void setSpec1No(int16_t v) { setI16(44, v); }
    const QString& Spec2Name() const { return text(48); }
    void setSpec2Name(const QString& v) { setText(48, v); }
    int16_t Spec2No() const { return i16(52); }
    void setSpec2No(int16_t v) { setI16(52, v); }
    SectionRefs Refs;                                       // slots at 56, 60, 64
    int16_t SectionCode() const { return i16(68); }
    void setSectionCode(int16_t v) { setI16(68, v); }
    float SectionValues(int i) const { return sng(at(72, 4, 2, i)); }
    void setSectionValues(int i, float v) { setSng(at(72, 4, 2, i), v); }

private:
    int32_t at(int32_t base, int32_t stride, int32_t count, int i) const { return entryOffset(base, stride, count, i); }
};

// ---------------------------------------------------------------------------------------------
// Cross blocks (type 4). 72 bytes.
class FitJyujiRecord : public rec::RecordImage {
public:
    FitJyujiRecord();
    static const rec::RecordLayout& recordLayout();
    void Clear();

    int16_t SectionSize1() const { return i16(0); }        // in 0, out: beam width (mm)
    void setSectionSize1(int16_t v) { setI16(0, v); }
    int16_t SectionSize2() const { return i16(2); }        // out: beam height (mm)
    void setSectionSize2(int16_t v) { setI16(2, v); }
    float OverhangA(int i) const { return sng(at(4, 4, 2, i)); }
    void setOverhangA(int i, float v) { setSng(at(4, 4, 2, i), v); }
    float OverhangB(int i) const { return sng(at(12, 4, 2, i)); }
    void setOverhangB(int i, float v) { setSng(at(12, 4, 2, i), v); }
    float Td() const { return sng(20); }
    void setTd(float v) { setSng(20, v); }
    float BoxOutD1() const { return sng(24); }
    void setBoxOutD1(float v) { setSng(24, v); }
    int16_t HanOption() const { return i16(28); }
    void setHanOption(int16_t v) { setI16(28, v); }
    int16_t Found() const { return i16(30); }
    void setFound(int16_t v) { setI16(30, v); }
    const QString& Spec1Name() const { return text(32); }
    void setSpec1Name(const QString& v) { setText(32, v); }
    int16_t Spec1No() const { return i16(36); }
    void setSpec1No(int16_t v) { setI16(36, v); }
    const QString& Spec2Name() const { return text(40); }
    void setSpec2Name(const QString& v) { setText(40, v); }
    int16_t Spec2No() const { return i16(44); }
    void setSpec2No(int16_t v) { setI16(44, v); }
    SectionRefs Refs;                                       // slots at 48, 52, 56
    int16_t SectionCode() const { return i16(60); }
    void setSectionCode(int16_t v) { setI16(60, v); }
    float SectionValues(int i) const { return sng(at(64, 4, 2, i)); }
    void setSectionValues(int i, float v) { setSng(at(64, 4, 2, i), v); }

private:
    int32_t at(int32_t base, int32_t stride, int32_t count, int i) const { return entryOffset(base, stride, count, i); }
};

// ---------------------------------------------------------------------------------------------
// Continuous plates (type 5). 92 bytes.
class FitRenzokuRecord : public rec::RecordImage {
public:
    FitRenzokuRecord();
    static const rec::RecordLayout& recordLayout();
    void Clear();

    int16_t SectionSize1() const { return i16(0); }        // in 0, out: thickness (mm)
    void setSectionSize1(int16_t v) { setI16(0, v); }
    int16_t TendonValue() const { return i16(2); }         // in: bearing-plate side u (mm)
    void setTendonValue(int16_t v) { setI16(2, v); }
    float Pitches(int i) const { return sng(at(4, 4, 2, i)); }
    void setPitches(int i, float v) { setSng(at(4, 4, 2, i), v); }
    int16_t Spans(int i) const { return i16(at(12, 2, 2, i)); }
    void setSpans(int i, int16_t v) { setI16(at(12, 2, 2, i), v); }
    float OverhangA(int i) const { return sng(at(16, 4, 2, i)); }
    void setOverhangA(int i, float v) { setSng(at(16, 4, 2, i), v); }
    float OverhangB(int i) const { return sng(at(24, 4, 2, i)); }
    void setOverhangB(int i, float v) { setSng(at(24, 4, 2, i), v); }
    float Td() const { return sng(32); }
    void setTd(float v) { setSng(32, v); }
    int16_t KasouhariType() const { return i16(36); }
    void setKasouhariType(int16_t v) { setI16(36, v); }
    int16_t KasouhariLimit() const { return i16(38); }
    void setKasouhariLimit(int16_t v) { setI16(38, v); }
    float BoxOutD1() const { return sng(40); }
    void setBoxOutD1(float v) { setSng(40, v); }
    int16_t HanOption() const { return i16(44); }
    void setHanOption(int16_t v) { setI16(44, v); }
    int16_t Found() const { return i16(46); }
    void setFound(int16_t v) { setI16(46, v); }
    float SectionSize2() const { return sng(48); }         // out: virtual width of the strips (mm)
    void setSectionSize2(float v) { setSng(48, v); }
    const QString& Spec1Name() const { return text(52); }
    void setSpec1Name(const QString& v) { setText(52, v); }
    int16_t Spec1No() const { return i16(56); }
    void setSpec1No(int16_t v) { setI16(56, v); }
    const QString& Spec2Name() const { return text(60); }
    void setSpec2Name(const QString& v) { setText(60, v); }
    int16_t Spec2No() const { return i16(64); }
    void setSpec2No(int16_t v) { setI16(64, v); }
    SectionRefs Refs;                                       // slots at 68, 72, 76
    int16_t SectionCode() const { return i16(80); }
    void setSectionCode(int16_t v) { setI16(80, v); }
    float SectionValues(int i) const { return sng(at(84, 4, 2, i)); }
    void setSectionValues(int i, float v) { setSng(at(84, 4, 2, i), v); }

private:
    int32_t at(int32_t base, int32_t stride, int32_t count, int i) const { return entryOffset(base, stride, count, i); }
};

// ---------------------------------------------------------------------------------------------
// RC pressure plates (type 6). 76 bytes.
class FitRcPlateRecord : public rec::RecordImage {
public:
    FitRcPlateRecord();
    static const rec::RecordLayout& recordLayout();
    void Clear() { clear(); }

    float RoomLength() const { return sng(0); }            // in: twice the smallest room (m)
    void setRoomLength(float v) { setSng(0, v); }
    float MaxSides(int i) const { return sng(at(4, 4, 2, i)); } // in: largest side s, twice
    void setMaxSides(int i, float v) { setSng(at(4, 4, 2, i), v); }
    int16_t HaichiType() const { return i16(12); }
    void setHaichiType(int16_t v) { setI16(12, v); }
    int16_t Flags(int i) const { return i16(at(14, 2, 2, i)); }
    void setFlags(int i, int16_t v) { setI16(at(14, 2, 2, i), v); }
    float TrialSides(int i) const { return sng(at(20, 4, 2, i)); } // in: the side tried, twice (m)
    void setTrialSides(int i, float v) { setSng(at(20, 4, 2, i), v); }
    float Td() const { return sng(28); }
    void setTd(float v) { setSng(28, v); }
    int16_t Found() const { return i16(32); }              // out: -1 found, 0 not at this side
    void setFound(int16_t v) { setI16(32, v); }
    int16_t ProductCode() const { return i16(34); }        // out: code of the thickness standard
    void setProductCode(int16_t v) { setI16(34, v); }
    const QString& ProductName2() const { return text(36); }
    void setProductName2(const QString& v) { setText(36, v); }
    float PlateLength() const { return sng(40); }          // out: side (m)
    void setPlateLength(float v) { setSng(40, v); }
    float PlateSize() const { return sng(44); }            // out: thickness (m)
    void setPlateSize(float v) { setSng(44, v); }
    const QString& Spec1Name() const { return text(48); }  // out: bar size
    void setSpec1Name(const QString& v) { setText(48, v); }
    int16_t Spec1No() const { return i16(52); }            // out: bars in each direction
    void setSpec1No(int16_t v) { setI16(52, v); }
    const QString& Spec2Name() const { return text(56); }
    void setSpec2Name(const QString& v) { setText(56, v); }
    int16_t Spec2No() const { return i16(60); }
    void setSpec2No(int16_t v) { setI16(60, v); }
    float PlateLengths(int i) const { return sng(at(64, 4, 2, i)); } // out: base plate side, thickness (m)
    void setPlateLengths(int i, float v) { setSng(at(64, 4, 2, i), v); }
    float GroundPressure() const { return sng(72); }       // out: bearing pressure under the plate (kN/m²)
    void setGroundPressure(float v) { setSng(72, v); }

private:
    int32_t at(int32_t base, int32_t stride, int32_t count, int i) const { return entryOffset(base, stride, count, i); }
};

// ---------------------------------------------------------------------------------------------
// Bought products (type 7 and above). 108 bytes.
class FitNijiRecord : public rec::RecordImage {
public:
    FitNijiRecord();
    static const rec::RecordLayout& recordLayout();
    void Clear() { clear(); }

    float RoomLength() const { return sng(0); }
    void setRoomLength(float v) { setSng(0, v); }
    float Spaces(int i) const { return sng(at(4, 4, 2, i)); }   // in: vertical, horizontal space (m)
    void setSpaces(int i, float v) { setSng(at(4, 4, 2, i), v); }
    float MaxSides(int i) const { return sng(at(12, 4, 2, i)); } // in: largest vertical side, hlen (m)
    void setMaxSides(int i, float v) { setSng(at(12, 4, 2, i), v); }
    int16_t HaichiType() const { return i16(20); }
    void setHaichiType(int16_t v) { setI16(20, v); }
    int16_t Flags(int i) const { return i16(at(22, 2, 2, i)); }
    void setFlags(int i, int16_t v) { setI16(at(22, 2, 2, i), v); }
    float TrialSides(int i) const { return sng(at(28, 4, 2, i)); }
    void setTrialSides(int i, float v) { setSng(at(28, 4, 2, i), v); }
    float Td() const { return sng(36); }
    void setTd(float v) { setSng(36, v); }
    int16_t Found() const { return i16(40); }
    void setFound(int16_t v) { setI16(40, v); }
    int16_t ProductCode() const { return i16(42); }        // out: catalogue code
    void setProductCode(int16_t v) { setI16(42, v); }
    const QString& ProductName() const { return text(44); }
    void setProductName(const QString& v) { setText(44, v); }
    float ProductSizes(int i) const { return sng(at(48, 4, 2, i)); } // out: catalogue sides V, H (m)
    void setProductSizes(int i, float v) { setSng(at(48, 4, 2, i), v); }
    float PlateLengths(int i) const { return sng(at(56, 4, 2, i)); } // out: extent along and across the slope (m)
    void setPlateLengths(int i, float v) { setSng(at(56, 4, 2, i), v); }
    float ProductValue1() const { return sng(64); }        // out: allowable anchor force (kN)
    void setProductValue1(float v) { setSng(64, v); }
    float ProductValue2() const { return sng(68); }        // out: bearing pressure (kN/m²)
    void setProductValue2(float v) { setSng(68, v); }
    float PlateSize() const { return sng(72); }            // out: thickness (m)
    void setPlateSize(float v) { setSng(72, v); }
    float ProductValue3() const { return sng(76); }        // out: mass (kg)
    void setProductValue3(float v) { setSng(76, v); }
    int16_t ProductFlag() const { return i16(80); }        // out: -1 turned by 45°
    void setProductFlag(int16_t v) { setI16(80, v); }
    float ProductValue4() const { return sng(84); }        // out: bearing area (m²)
    void setProductValue4(float v) { setSng(84, v); }
    int16_t MinSizeUse() const { return i16(88); }
    void setMinSizeUse(int16_t v) { setI16(88, v); }
    double MinSize() const { return dbl(92); }             // cm
    void setMinSize(double v) { setDbl(92, v); }
    int16_t NoneHaichi() const { return i16(100); }
    void setNoneHaichi(int16_t v) { setI16(100, v); }
    int16_t SemiSquare45() const { return i16(102); }
    void setSemiSquare45(int16_t v) { setI16(102, v); }
    int16_t MinByAnchorForce() const { return i16(104); }
    void setMinByAnchorForce(int16_t v) { setI16(104, v); }
    int16_t ResultCode() const { return i16(106); }        // out: 1, 2 or 3 when no product passes
    void setResultCode(int16_t v) { setI16(106, v); }

private:
    int32_t at(int32_t base, int32_t stride, int32_t count, int i) const { return entryOffset(base, stride, count, i); }
};

} // namespace Pavek16
