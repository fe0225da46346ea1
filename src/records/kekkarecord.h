#pragma once
// Case results of the automatic design: the result record of one pattern and tendon
// specification (KekkaRecord, 180 bytes), its cost companion (KekkaCostRecord, 60 bytes) and
// the status codes of a result (KekkaStatus).
//
// Both records are byte images (rec::RecordImage) in the layout that the anchor engine
// returns and the search completes. Their fields, with who writes each: records/kekkarecord.fields
// and records/kekkacostrecord.fields.
#include "records/recordfields.h"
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
// Codes 1 to 6 replace the tendon name of the result (+24) by their text: the anchor of the
// pattern is not designed, and the result list shows it without lengths and price.
inline bool replacesTendonName(int16_t code) { return code >= TdOutOfRange && code <= LaOutOfRange; }
// What a code 1 to 6 means, in one sentence as the explanation of the status texts gives it;
// empty for any other code.
QString explanation(int16_t code);
// What a "計算不能" of the search's own means: its anchors drill ground of no recognised layer
// (the pattern is not priced; the search names the ground and the patterns when it ends).
QString UnseenGroundExplanation();
// The reason such a pattern shows where its price would be, in the result list, its workbook
// and the cost list ("認識外"), apart from the engine's own "計算不能".
QString UnseenGroundText();
// True for the search's own "計算不能": status 2, as files hold it, with the tendon the engine
// designed kept as its name; or, as earlier versions wrote it, named "計算不能" while the engine
// did design it (a design anchor force within (0, 9999.9] kN and a bond length). The engine's
// own "計算不能" has no such design.
bool stoppedForUnseenGround(int16_t status, const QString& tendonName, double td, double bondLength);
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
    static const rec::FieldTable& fieldTable();
    static constexpr int32_t kSize = 180;

#include "records/fields_accessors.h"
#include "records/kekkarecord.fields"
#include "records/fields_end.h"
};

// What the status of result `r` means, in one sentence (KekkaStatus::explanation); a "計算不能"
// whose anchor the engine did design (a design anchor force within its range and a bond length)
// was stopped by the search because its anchors drill ground of no recognised layer, and says so.
QString StatusExplanation(const KekkaRecord& r);
// True when the engine designed result `r` and its status leaves it a tendon of its own: a design
// anchor force and a bond length, status neither 1 to 6 nor the search's own "計算不能".
bool DesignedResult(const KekkaRecord& r);
// KekkaStatus::stoppedForUnseenGround of result `r`.
bool StoppedForUnseenGround(const KekkaRecord& r);
// The tendon a report of result `r` names: its name, followed by "（認識外）" for the search's own
// "計算不能" (whose tendon the engine designed, not priced).
QString ReportedTendonName(const KekkaRecord& r);

// ---------------------------------------------------------------------------------------------
// Cost and construction-days record kept parallel to each KekkaRecord. 60 bytes; file image
// 60 bytes.
class KekkaCostRecord : public rec::RecordImage {
public:
    KekkaCostRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();
    static constexpr int32_t kSize = 60;

#include "records/fields_accessors.h"
#include "records/kekkacostrecord.fields"
#include "records/fields_end.h"
};
