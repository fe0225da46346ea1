#pragma once
// One table of fields per byte-image record.
//
// Every record of this folder that is a byte image (rec::RecordImage) declares its named
// fields once, in a list file beside its header (`<record>.fields`), one line a field:
//
//     FIELD(Kind, getter, Name, offset)                       one value
//     ARRAY(Kind, getter, Name, offset, stride, count, Index) `count` values `stride` apart
//     TABLE(Kind, getter, Name, offset, rows, rowStride, columns, columnStride, Index)
//     ENTRIES(Name, offset, stride, count, Index)             an array of entries …
//     ENTRY_FIELD(Kind, getter, Name, Entries, offset)        … one value of each entry
//     ENTRY_ARRAY(Kind, getter, Name, Entries, offset, stride, count, Index)
//     SAME_STORAGE(NameA, NameB)                              two fields that read the same bytes
//
// Kind is Byte, Integer (16-bit), Long (32-bit), Single, Double, Text or Variant; Index is
// From0 or From1 (the first index value) or ZeroElseOne (index 0 slot 0, any other index
// slot 1: the pairs chosen by a unit system, 0 gravitational units, any other SI). From the list the record's header makes, for each field, the getter,
// the setter `setName`, and the constant `kName`: the offset of a single field or of an
// entry field within its entry, the array (rec::Array) or table (rec::Table) otherwise. The
// same list gives the record's field table (fieldTable()), by which the tests check that
// every field lies inside the record's stored bytes, no two overlap unless declared as the
// same storage, and each keeps its offset.
//
// An index outside an array raises error 9, as every access outside the record's stored
// bytes does. Code outside this folder names fields only by these accessors.
#include "platform/recordimage.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace rec {

enum class FieldKind : uint8_t { Byte, Integer, Long, Single, Double, Text, Variant };

// Bytes of one value in memory.
int32_t widthOf(FieldKind kind);

// How an index names a slot of an array.
enum class IndexRule : uint8_t { From0, From1, ZeroElseOne };

constexpr int32_t slotOf(IndexRule rule, int32_t index)
{
    switch (rule) {
    case IndexRule::From1: return index - 1;
    case IndexRule::ZeroElseOne: return index == 0 ? 0 : 1;
    default: return index;
    }
}

// `count` values (or entries) `stride` bytes apart from `offset`.
struct Array {
    int32_t offset;
    int32_t stride;
    int32_t count;
    IndexRule rule;
    // Offset of the value of `index`; error 9 outside the array.
    int32_t at(const RecordImage& r, int32_t index) const
    {
        return r.entryOffset(offset, stride, count, slotOf(rule, index));
    }
};

// A table of rows × columns (both indexed by the same rule).
struct Table {
    int32_t offset;
    int32_t rows;
    int32_t rowStride;
    int32_t columns;
    int32_t columnStride;
    IndexRule rule;
    int32_t at(const RecordImage& r, int32_t row, int32_t column) const
    {
        return r.entryOffset(offset, rowStride, rows, slotOf(rule, row))
            + r.entryOffset(0, columnStride, columns, slotOf(rule, column));
    }
};

// One declared field as the tests see it: the value of index (i, j) lies at
// offset + i · stride + j · stride2 for i < count, j < count2 (slots from 0).
struct FieldInfo {
    const char* name;
    FieldKind kind;
    int32_t offset;
    int32_t count;
    int32_t stride;
    int32_t count2;
    int32_t stride2;
};

struct FieldTable {
    std::vector<FieldInfo> fields;
    // Pairs of fields declared as one storage read two ways.
    std::vector<std::pair<const char*, const char*>> sameStorage;
};

// Typed access by kind.
namespace field {
struct Byte {
    static constexpr FieldKind kind = FieldKind::Byte;
    using Value = uint8_t;
    using Arg = uint8_t;
    static Value get(const RecordImage& r, int32_t o) { return r.u8(o); }
    static void set(RecordImage& r, int32_t o, Arg v) { r.setU8(o, v); }
};
struct Integer {
    static constexpr FieldKind kind = FieldKind::Integer;
    using Value = int16_t;
    using Arg = int16_t;
    static Value get(const RecordImage& r, int32_t o) { return r.i16(o); }
    static void set(RecordImage& r, int32_t o, Arg v) { r.setI16(o, v); }
};
struct Long {
    static constexpr FieldKind kind = FieldKind::Long;
    using Value = int32_t;
    using Arg = int32_t;
    static Value get(const RecordImage& r, int32_t o) { return r.i32(o); }
    static void set(RecordImage& r, int32_t o, Arg v) { r.setI32(o, v); }
};
struct Single {
    static constexpr FieldKind kind = FieldKind::Single;
    using Value = float;
    using Arg = float;
    static Value get(const RecordImage& r, int32_t o) { return r.sng(o); }
    static void set(RecordImage& r, int32_t o, Arg v) { r.setSng(o, v); }
};
struct Double {
    static constexpr FieldKind kind = FieldKind::Double;
    using Value = double;
    using Arg = double;
    static Value get(const RecordImage& r, int32_t o) { return r.dbl(o); }
    static void set(RecordImage& r, int32_t o, Arg v) { r.setDbl(o, v); }
};
struct Text {
    static constexpr FieldKind kind = FieldKind::Text;
    using Value = const QString&;
    using Arg = const QString&;
    static Value get(const RecordImage& r, int32_t o) { return r.text(o); }
    static void set(RecordImage& r, int32_t o, Arg v) { r.setText(o, v); }
};
struct Variant {
    static constexpr FieldKind kind = FieldKind::Variant;
    using Value = const vb::Variant&;
    using Arg = const vb::Variant&;
    static Value get(const RecordImage& r, int32_t o) { return r.variant(o); }
    static void set(RecordImage& r, int32_t o, Arg v) { r.setVariant(o, v); }
};
} // namespace field

} // namespace rec

// ---------------------------------------------------------------------------------------------
// The accessors of a field list (used inside the record's class by records/fields_accessors.h).

#define RF_ACC_FIELD(K, G, N, O)                                                                            \
    static constexpr int32_t k##N = O;                                                                      \
    rec::field::K::Value G() const { return rec::field::K::get(*this, O); }                                 \
    void set##N(rec::field::K::Arg v) { rec::field::K::set(*this, O, v); }

#define RF_ACC_ARRAY(K, G, N, O, S, C, I)                                                                   \
    static constexpr rec::Array k##N{O, S, C, rec::IndexRule::I};                                           \
    rec::field::K::Value G(int32_t i) const { return rec::field::K::get(*this, k##N.at(*this, i)); }        \
    void set##N(int32_t i, rec::field::K::Arg v) { rec::field::K::set(*this, k##N.at(*this, i), v); }

#define RF_ACC_TABLE(K, G, N, O, R, RS, C, CS, I)                                                           \
    static constexpr rec::Table k##N{O, R, RS, C, CS, rec::IndexRule::I};                                   \
    rec::field::K::Value G(int32_t row, int32_t column) const                                               \
    {                                                                                                       \
        return rec::field::K::get(*this, k##N.at(*this, row, column));                                      \
    }                                                                                                       \
    void set##N(int32_t row, int32_t column, rec::field::K::Arg v)                                          \
    {                                                                                                       \
        rec::field::K::set(*this, k##N.at(*this, row, column), v);                                          \
    }

#define RF_ACC_ENTRIES(N, O, S, C, I) static constexpr rec::Array k##N{O, S, C, rec::IndexRule::I};

#define RF_ACC_ENTRY_FIELD(K, G, N, E, O)                                                                   \
    static constexpr int32_t k##N = O;                                                                      \
    rec::field::K::Value G(int32_t i) const { return rec::field::K::get(*this, k##E.at(*this, i) + O); }    \
    void set##N(int32_t i, rec::field::K::Arg v) { rec::field::K::set(*this, k##E.at(*this, i) + O, v); }

#define RF_ACC_ENTRY_ARRAY(K, G, N, E, O, S, C, I)                                                          \
    static constexpr rec::Array k##N{O, S, C, rec::IndexRule::I};                                           \
    rec::field::K::Value G(int32_t i, int32_t j) const                                                      \
    {                                                                                                       \
        return rec::field::K::get(*this, k##E.at(*this, i) + k##N.at(*this, j));                            \
    }                                                                                                       \
    void set##N(int32_t i, int32_t j, rec::field::K::Arg v)                                                 \
    {                                                                                                       \
        rec::field::K::set(*this, k##E.at(*this, i) + k##N.at(*this, j), v);                                \
    }

// ---------------------------------------------------------------------------------------------
// The field table of a field list (used in the record's source by records/fields_table.h, with
// RF_RECORD naming the record class).

#define RF_INFO_FIELD(K, G, N, O) rec::FieldInfo{#N, rec::field::K::kind, O, 1, 0, 1, 0},
#define RF_INFO_ARRAY(K, G, N, O, S, C, I) rec::FieldInfo{#N, rec::field::K::kind, O, C, S, 1, 0},
#define RF_INFO_TABLE(K, G, N, O, R, RS, C, CS, I) rec::FieldInfo{#N, rec::field::K::kind, O, R, RS, C, CS},
#define RF_INFO_ENTRY_FIELD(K, G, N, E, O)                                                                  \
    rec::FieldInfo{#N, rec::field::K::kind, RF_RECORD::k##E.offset + (O), RF_RECORD::k##E.count,            \
                   RF_RECORD::k##E.stride, 1, 0},
#define RF_INFO_ENTRY_ARRAY(K, G, N, E, O, S, C, I)                                                         \
    rec::FieldInfo{#N, rec::field::K::kind, RF_RECORD::k##E.offset + (O), RF_RECORD::k##E.count,            \
                   RF_RECORD::k##E.stride, C, S},
#define RF_INFO_SAME(A, B) std::pair<const char*, const char*>{#A, #B},
#define RF_NOTHING(...)
