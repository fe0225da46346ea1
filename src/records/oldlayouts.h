#pragma once
// The stored layouts of the engine records of older project files, and the conversion steps
// that carry them, one layout after the other, to the current records.
//
// Each older layout is a rec::RecordLayout (its fields at their memory offsets, as the engines
// of that version saw them), so an old record is read from a file exactly as a current one is
// (rec::RecordImage::read: a short file raises 62, an unknown variant code 13, and the record is
// then left as it was). Each conversion step is data: a table of copies, each row a source
// offset, a target offset, a length in bytes and a scale. A row carries every field that lies in
// its source range to the same relative place of the target (numbers byte for byte, texts and
// variants as values); a row with a scale carries one Single multiplied by it. A step starts from
// a fresh record of the next layout (numbers 0, texts and variants empty), applies its rows,
// writes its fixed values and returns the record; the source is never changed.
#include "platform/recordimage.h"
#include "records/designrecords.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace oldrec {

// ---- copy tables ----------------------------------------------------------------------------

struct Copy {
    int32_t source; // first byte in the old layout
    int32_t target; // first byte in the new layout
    int32_t length; // bytes of the range (a scaled row: 4, one Single)
    float scale = 0; // 0: carried as it is; otherwise the Single is multiplied by it
};

// Rows of a table of records (the tendon rows and the records that follow them): `length`
// bytes of each entry carried from entry i of the old table to entry i of the new one.
enum class Entries : uint8_t {
    All,        // all 33 entries
    UpToCount,  // entries 0 to N, N the old record's row count, never beyond the last entry
};

struct EntryCopy {
    int32_t source;
    int32_t sourceStride;
    int32_t target;
    int32_t targetStride;
    int32_t length;
    Entries entries;
};

// Every table of an anchor record holds 33 entries.
constexpr int32_t kAncEntries = 33;

// Applies the rows of `copies` from `from` to `to`.
void applyCopies(const rec::RecordImage& from, rec::RecordImage& to, const std::vector<Copy>& copies);
// Applies entry copies; `rowCount` is N of Entries::UpToCount.
void applyEntryCopies(const rec::RecordImage& from, rec::RecordImage& to, const std::vector<EntryCopy>& copies,
                      int32_t rowCount);

// The thousandfold of an old Single: 0 stays 0; the unset value (-1E+38), a value that is not
// a number and one whose thousandfold leaves the Single range become the unset value.
float thousandfold(float v);

// ---- anchor design record -------------------------------------------------------------------

const rec::RecordLayout& ancLayout752();
const rec::RecordLayout& ancLayout756();
const rec::RecordLayout& ancLayout2472();
const rec::RecordLayout& ancLayout2480();
const rec::RecordLayout& ancLayout2492();
const rec::RecordLayout& ancLayout2756();
const rec::RecordLayout& ancLayout2772();
const rec::RecordLayout& ancLayout2948();
const rec::RecordLayout& ancLayout3212();

// Offset of the row count (`AncRowCount`) in a layout of the anchor record.
int32_t ancRowCountOffset(const rec::RecordLayout& layout);

// The steps, each from the layout in its name to the next (see the source for the tables).
rec::RecordImage AncRecFromV1(const rec::RecordImage& r);    // 752 -> 756
rec::RecordImage AncRecFromV3(const rec::RecordImage& r);    // 756 -> 2472
rec::RecordImage AncRecFromV6(const rec::RecordImage& r);    // 2472 -> 2480
rec::RecordImage AncRecFromV603(const rec::RecordImage& r);  // 2480 -> 2492
rec::RecordImage AncRecFromV8(const rec::RecordImage& r);    // 2492 -> 2756
rec::RecordImage AncRecFromV10(const rec::RecordImage& r);   // 2756 -> 2772
rec::RecordImage AncRecFromV11(const rec::RecordImage& r);   // 2772 -> 2948
AncDesignRecord AncRecFromV12(const rec::RecordImage& r);    // 2948 -> current
AncDesignRecord AncRecFromV13(const rec::RecordImage& r);    // 3212 -> current

// The copy tables of the steps, for the tests and for a reader who holds them against the
// layouts.
const std::vector<Copy>& ancCopies(const char* step);
const std::vector<EntryCopy>& ancEntryCopies(const char* step);

// ---- reaction-body design record ------------------------------------------------------------

const rec::RecordLayout& hanLayout1056();
const rec::RecordLayout& hanLayout1072();
const rec::RecordLayout& hanLayout1160();
const rec::RecordLayout& hanLayout1200();
const rec::RecordLayout& hanLayout1216();
const rec::RecordLayout& hanLayout1280();
const rec::RecordLayout& hanLayout8002();
const rec::RecordLayout& hanLayout8041();

rec::RecordImage UpgradeRecordStep1(const rec::RecordImage& r); // 1056 -> 1072
rec::RecordImage UpgradeRecordStep2(const rec::RecordImage& r); // 1072 -> 1160
rec::RecordImage HanRecFromV3(const rec::RecordImage& r);       // 1160 -> 1200
HanDesignRecord HanRecFromV4(const rec::RecordImage& r);        // 1200 -> current
HanDesignRecord HanRecFromV5(const rec::RecordImage& r);        // 1216 -> current
HanDesignRecord HanRecFromV7(const rec::RecordImage& r);        // 1280 -> current
HanDesignRecord HanRecFromV8002(const rec::RecordImage& r);     // 8002 -> current
HanDesignRecord HanRecFromV8041(const rec::RecordImage& r);     // 8041 -> current

const std::vector<Copy>& hanCopies(const char* step);

// The repairs of a converted reaction-body record of the versions before 7.002 and up to it
// (the fields those layouts lack or allowed outside today's ranges).
void repairHanUpTo603(HanDesignRecord& r, bool upTo500);
void repairHanUpTo7002(HanDesignRecord& r);

// ---- cost settings --------------------------------------------------------------------------

// Byte A, Byte B, String C, String D (1.00 to B3.002), and with Byte E (3.02 to 11.021).
const rec::RecordLayout& costLayoutV1();
const rec::RecordLayout& costLayoutV302();
// The leading fields of GaisanSettings: offsets 0 to 68 (12.001), 0 to 80 (13.001, 13.002),
// 0 to 108 (13.010, 13.030).
const rec::RecordLayout& costLayoutV12001();
const rec::RecordLayout& costLayoutV13001();
const rec::RecordLayout& costLayoutV13010();

// The cost settings of 1.00 to 11.021 (costLayoutV1 or costLayoutV302) over `defaults`: Bytes A
// and B to the first two Bytes, the first stored text to the unit-price file name, the second
// to the productivity file name, and Byte E (when the layout stores it) to the third Byte.
GaisanSettings costRecFromV1(const rec::RecordImage& old, GaisanSettings defaults);
// The cost settings of 12.001 to 13.030: the leading fields the old layout stores carried to
// the same offsets of `defaults`.
GaisanSettings costRecLeading(const rec::RecordImage& old, GaisanSettings defaults);

// ---- older second reaction-body record -------------------------------------------------------

// 14.021 (48 bytes), 14.001 (46), 12.001 to 13.030 (18), 11.021 (8).
const rec::RecordLayout& hanAuxLayout14021();
const rec::RecordLayout& hanAuxLayout14001();
const rec::RecordLayout& hanAuxLayout12001();
const rec::RecordLayout& hanAuxLayout11021();
// Carries an older second reaction-body record into `aux` (fields it lacks keep their value).
void copyOldHanAux(const rec::RecordImage& old, HanAuxRecord& aux);

} // namespace oldrec
