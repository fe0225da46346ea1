#pragma once
// The design records of the program.
//
// Engine records (AncDesignRecord, HanDesignRecord, HanAuxRecord, GaisanSettings) and the
// save-environment record are byte images (rec::RecordImage) in the layout that the engines
// see: every field lies at its byte offset. Each record declares its named fields once, in
// its field list (records/<record>.fields, see records/recordfields.h), from which its
// accessors come. Bytes that no field names are engine data, kept, copied and saved unchanged.
//
// The layout-condition records and the display record of the section view are the program's
// own: plain structures with named fields in declaration order, written to a project file by
// the same rule (fields in order, no padding, texts with a 16-bit byte count). The comments
// on their fields give the field's byte position in the stored record, by which the readers
// of older files name them.
#include "records/hantype.h"
#include "records/recordfields.h"
#include "platform/recordimage.h"
#include "platform/vbfile.h"

#include <QString>

#include <array>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Anchor design record: slope anchors (AncInput) and earth-retaining anchors (DodomeAncInput).
// 3224 bytes in memory; file image 2626 bytes and 69 texts. Fields: records/ancdesignrecord.fields.
class AncDesignRecord : public rec::RecordImage {
public:
    AncDesignRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();

    // Kind of design.
    static constexpr uint8_t kSlopeAnchors = 0;
    static constexpr uint8_t kEarthRetainingAnchors = 1;
    // Design standard.
    static constexpr uint8_t kStandardGeotechnical = 0; // "地盤工学会基準"
    static constexpr uint8_t kStandardBuilding = 1;     // "建築基準"
    // Anchor rank.
    static constexpr uint8_t kRankB = 0;           // "ランクB"
    static constexpr uint8_t kRankANormal = 1;     // "ランクA（常時）"
    static constexpr uint8_t kRankAEarthquake = 2; // "ランクA（地震時）"

#include "records/fields_accessors.h"
#include "records/ancdesignrecord.fields"
#include "records/fields_end.h"

    // Slot of a unit pair: 0 gravitational units, any other unit system SI.
    static int32_t unitIndex(int16_t unitSystem) { return rec::slotOf(rec::IndexRule::ZeroElseOne, unitSystem); }
    // Number of registered tendon specifications the record holds.
    static constexpr int32_t kTendonEntries = kTendon.count;

    // The design safety factor Fs that the design uses, whatever the unit system.
    float safetyFactor() const { return entrySafetyFactor(0); }
    void setSafetyFactor(float v) { setEntrySafetyFactor(0, v); }

    // The engine data of tendon specification `index` (its three stored runs), as a whole:
    // moved with its specification when the list is rearranged.
    using TendonEngineData = std::array<QByteArray, 3>;
    TendonEngineData tendonEngineData(int32_t index) const;
    void setTendonEngineData(int32_t index, const TendonEngineData& data);
    // The engine data of a new specification: friction increase rate 1.0, everything else 0.
    static TendonEngineData newTendonEngineData();
};

// ---------------------------------------------------------------------------------------------
// Reaction-body design record (HanInput). 1308 bytes in memory; file image 974 bytes, 10 texts
// and 16 variants. Fields: records/handesignrecord.fields; type codes: records/hantype.h.
class HanDesignRecord : public rec::RecordImage {
public:
    HanDesignRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();

#include "records/fields_accessors.h"
#include "records/handesignrecord.fields"
#include "records/fields_end.h"

    // The engine's type number of the record's type (`HanType`).
    int32_t engineTypeNumber() const { return hanEngineType(hanTypeIndex()); }
};

// ---------------------------------------------------------------------------------------------
// Second reaction-body record (HanAuxInput). 74 bytes, 76 with its trailing padding; file image
// 72 bytes. Fields: records/hanauxrecord.fields.
class HanAuxRecord : public rec::RecordImage {
public:
    HanAuxRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();

    // The four groups of six values.
    static constexpr int32_t kSlopeAnchorGroup = 1;         // values of the slope-anchor interchange file
    static constexpr int32_t kSlopeAnchorCopyGroup = 2;     // copy of group 1
    static constexpr int32_t kEarthRetainingGroup = 3;      // values of the earth-retaining interchange file
    static constexpr int32_t kEarthRetainingCopyGroup = 4;  // copy of group 3

#include "records/fields_accessors.h"
#include "records/hanauxrecord.fields"
#include "records/fields_end.h"

    // Copies the six values of group `from` over group `to`.
    void copyGroup(int32_t from, int32_t to);
};

// ---------------------------------------------------------------------------------------------
// Approximate-cost settings (CostSettings). 118 bytes, 120 with its trailing padding; file
// image 97 bytes and 3 texts. Fields: records/gaisansettings.fields.
class GaisanSettings : public rec::RecordImage {
public:
    GaisanSettings();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();

#include "records/fields_accessors.h"
#include "records/gaisansettings.fields"
#include "records/fields_end.h"
};

// ---------------------------------------------------------------------------------------------
// Save-environment record (SaveEnvInfo): five texts. Fields: records/saveenvrecord.fields.
class SaveEnvRecord : public rec::RecordImage {
public:
    SaveEnvRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();

#include "records/fields_accessors.h"
#include "records/saveenvrecord.fields"
#include "records/fields_end.h"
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
