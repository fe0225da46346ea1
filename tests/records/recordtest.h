#pragma once
// Checks of the records against their field tables.
//
// A record's field list (records/<record>.fields) is included a second time here, with
// macros that make one probe per field: a getter and a setter that call the record's own
// accessors by an element's position (slot) in the field table. The checks then hold the
// accessors, the field table and the stored bytes against each other, and the field table
// against the offsets written down in the test.
#include "records/recordfields.h"
#include "platform/recordimage.h"
#include "platform/vbfile.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace recordtest {

// One value of any kind.
struct Value {
    double number = 0;
    QString text;
    vb::Variant variant;
};

inline Value wrap(const QString& t)
{
    Value v;
    v.text = t;
    return v;
}
inline Value wrap(const vb::Variant& x)
{
    Value v;
    v.variant = x;
    return v;
}
template <class T>
    requires std::is_arithmetic_v<T>
Value wrap(T n)
{
    Value v;
    v.number = static_cast<double>(n);
    return v;
}

template <class K> auto unwrap(const Value& v)
{
    if constexpr (K::kind == rec::FieldKind::Text)
        return v.text;
    else if constexpr (K::kind == rec::FieldKind::Variant)
        return v.variant;
    else
        return static_cast<std::remove_cvref_t<typename K::Value>>(v.number);
}

// The index value of slot `slot` under an index rule.
constexpr int32_t indexOf(rec::IndexRule rule, int32_t slot) { return rule == rec::IndexRule::From1 ? slot + 1 : slot; }

// The accessors of one field, by slot (i, j) of the field table.
struct Probe {
    const char* name;
    Value (*get)(const rec::RecordImage&, int32_t, int32_t);
    void (*set)(rec::RecordImage&, int32_t, int32_t, const Value&);
};

// Where a field must lie: offset of its first value, then count and stride of its first and
// second index (1 and 0 for a single value).
struct Expected {
    const char* name;
    int32_t offset;
    int32_t count = 1;
    int32_t stride = 0;
    int32_t count2 = 1;
    int32_t stride2 = 0;
};

// A record whose stored bytes all differ (byte k holds 7k + 3) and whose texts name their
// slot: every field reads something of its own.
void fillPattern(rec::RecordImage& r);

// The field table lies inside the record's stored bytes and fields do not overlap unless
// declared as one storage.
void checkInsideAndApart(const rec::RecordLayout& layout, const rec::FieldTable& table);
// The field table is exactly `expected`: the same fields, in any order, at the same places.
void checkOffsets(const rec::FieldTable& table, const std::vector<Expected>& expected);
// Each probe reads the value at its field's place in `sample` and writes there and nowhere
// else.
void checkAccessors(const rec::RecordImage& sample, const rec::FieldTable& table, const std::vector<Probe>& probes);

// All three checks, the accessors on `sample` or, without one, on a pattern record.
template <class R>
void checkRecordFields(const std::vector<Probe>& probes, const std::vector<Expected>& expected, const R* sample = nullptr)
{
    R pattern;
    fillPattern(pattern);
    checkInsideAndApart(R::recordLayout(), R::fieldTable());
    checkOffsets(R::fieldTable(), expected);
    checkAccessors(sample ? *sample : pattern, R::fieldTable(), probes);
}

} // namespace recordtest

// ---------------------------------------------------------------------------------------------
// Probe macros for a field list (define TF_RECORD as the record's class first).

#define TF_GET(body) [](const rec::RecordImage& r0, int32_t i, int32_t j) {                                  \
    (void)i;                                                                                                \
    (void)j;                                                                                                \
    const auto& r = static_cast<const TF_RECORD&>(r0);                                                      \
    return recordtest::wrap(body);                                                                          \
}
#define TF_SET(K, call) [](rec::RecordImage& r0, int32_t i, int32_t j, const recordtest::Value& v) {         \
    (void)i;                                                                                                \
    (void)j;                                                                                                \
    auto& r = static_cast<TF_RECORD&>(r0);                                                                  \
    const auto x = recordtest::unwrap<rec::field::K>(v);                                                    \
    call;                                                                                                   \
}
#define TF_I(rule) recordtest::indexOf(rule, i)
#define TF_J(rule) recordtest::indexOf(rule, j)
