#include "recordtest.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace recordtest {

namespace {

// The memory offset of each value of a field.
std::vector<int32_t> offsetsOf(const rec::FieldInfo& f)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < f.count; ++i)
        for (int32_t j = 0; j < f.count2; ++j)
            out.push_back(f.offset + i * f.stride + j * f.stride2);
    return out;
}

bool lies(const rec::RecordLayout& layout, rec::FieldKind kind, int32_t offset)
{
    switch (kind) {
    case rec::FieldKind::Text: return layout.textSlot(offset) >= 0;
    case rec::FieldKind::Variant: return layout.variantSlot(offset) >= 0;
    default: return layout.isStored(offset, rec::widthOf(kind));
    }
}

double decode(const QByteArray& mem, rec::FieldKind kind, int32_t offset)
{
    auto take = [&](auto v) {
        std::memcpy(&v, mem.constData() + offset, sizeof v);
        return static_cast<double>(v);
    };
    switch (kind) {
    case rec::FieldKind::Byte: return take(uint8_t{});
    case rec::FieldKind::Integer: return take(int16_t{});
    case rec::FieldKind::Long: return take(int32_t{});
    case rec::FieldKind::Single: return take(float{});
    default: return take(double{});
    }
}

// A value of the kind that no pattern record holds.
Value fresh(rec::FieldKind kind)
{
    switch (kind) {
    case rec::FieldKind::Byte: return wrap(uint8_t{201});
    case rec::FieldKind::Integer: return wrap(int16_t{-1234});
    case rec::FieldKind::Long: return wrap(int32_t{987654});
    case rec::FieldKind::Single: return wrap(3.5f);
    case rec::FieldKind::Double: return wrap(-7.25);
    case rec::FieldKind::Text: return wrap(QStringLiteral("新しい値"));
    case rec::FieldKind::Variant: return wrap(vb::Variant::fromDouble(2.5));
    }
    return {};
}

bool sameTextsAndVariantsExcept(const rec::RecordImage& a, const rec::RecordImage& b, int32_t offset)
{
    for (int32_t o : a.layout().textOffsets())
        if (o != offset && a.text(o) != b.text(o))
            return false;
    for (int32_t o : a.layout().variantOffsets())
        if (o != offset && !(a.variant(o) == b.variant(o)))
            return false;
    return true;
}

} // namespace

void fillPattern(rec::RecordImage& r)
{
    for (const auto& item : r.layout().items()) {
        if (item.kind == rec::Member::Kind::Run) {
            QByteArray b(item.length, '\0');
            for (int32_t k = 0; k < item.length; ++k)
                b[k] = static_cast<char>(7 * (item.offset + k) + 3);
            r.setRaw(item.offset, b);
        } else if (item.kind == rec::Member::Kind::Text) {
            r.setText(item.offset, QStringLiteral("t%1").arg(item.offset));
        } else {
            r.setVariant(item.offset, vb::Variant::fromDouble(item.offset));
        }
    }
}

void checkInsideAndApart(const rec::RecordLayout& layout, const rec::FieldTable& table)
{
    std::map<int32_t, std::string> owner; // byte → field
    std::set<std::pair<std::string, std::string>> same;
    for (const auto& [a, b] : table.sameStorage) {
        same.insert({a, b});
        same.insert({b, a});
    }
    for (const rec::FieldInfo& f : table.fields) {
        SCOPED_TRACE(f.name);
        const int32_t width = rec::widthOf(f.kind);
        std::set<int32_t> own;
        for (int32_t o : offsetsOf(f)) {
            EXPECT_TRUE(lies(layout, f.kind, o)) << "value at " << o << " is not stored";
            for (int32_t b = o; b < o + width; ++b) {
                EXPECT_TRUE(own.insert(b).second) << "values of one field overlap at " << b;
                auto it = owner.find(b);
                if (it != owner.end() && it->second != f.name) {
                    EXPECT_TRUE(same.count({it->second, f.name})) << "overlaps " << it->second << " at " << b;
                }
                owner.emplace(b, f.name);
            }
        }
    }
}

void checkOffsets(const rec::FieldTable& table, const std::vector<Expected>& expected)
{
    std::map<std::string, const rec::FieldInfo*> byName;
    for (const rec::FieldInfo& f : table.fields)
        EXPECT_TRUE(byName.emplace(f.name, &f).second) << "two fields named " << f.name;
    EXPECT_EQ(table.fields.size(), expected.size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        auto it = byName.find(e.name);
        ASSERT_NE(it, byName.end()) << "no field " << e.name;
        const rec::FieldInfo& f = *it->second;
        EXPECT_EQ(f.offset, e.offset);
        EXPECT_EQ(f.count, e.count);
        EXPECT_EQ(f.stride, e.count > 1 ? e.stride : f.stride);
        EXPECT_EQ(f.count2, e.count2);
        EXPECT_EQ(f.stride2, e.count2 > 1 ? e.stride2 : f.stride2);
    }
}

void checkAccessors(const rec::RecordImage& sample, const rec::FieldTable& table, const std::vector<Probe>& probes)
{
    ASSERT_EQ(probes.size(), table.fields.size());
    for (size_t n = 0; n < probes.size(); ++n) {
        const rec::FieldInfo& f = table.fields[n];
        const Probe& p = probes[n];
        ASSERT_STREQ(p.name, f.name);
        for (int32_t i = 0; i < f.count; ++i) {
            for (int32_t j = 0; j < f.count2; ++j) {
                SCOPED_TRACE(testing::Message() << f.name << " (" << i << ", " << j << ")");
                const int32_t o = f.offset + i * f.stride + j * f.stride2;
                const Value got = p.get(sample, i, j);
                rec::RecordImage changed = sample;
                const Value v = fresh(f.kind);
                p.set(changed, i, j, v);
                if (f.kind == rec::FieldKind::Text) {
                    EXPECT_EQ(got.text, sample.text(o));
                    EXPECT_EQ(changed.text(o), v.text);
                } else if (f.kind == rec::FieldKind::Variant) {
                    EXPECT_EQ(got.variant, sample.variant(o));
                    EXPECT_EQ(changed.variant(o), v.variant);
                } else {
                    EXPECT_EQ(got.number, decode(sample.bytes(), f.kind, o));
                    EXPECT_EQ(decode(changed.bytes(), f.kind, o), v.number);
                    EXPECT_EQ(p.get(changed, i, j).number, v.number);
                }
                // Nothing else moved.
                QByteArray rest = changed.bytes(), restBefore = sample.bytes();
                if (f.kind != rec::FieldKind::Text && f.kind != rec::FieldKind::Variant) {
                    rest.remove(o, rec::widthOf(f.kind));
                    restBefore.remove(o, rec::widthOf(f.kind));
                }
                EXPECT_EQ(rest, restBefore);
                EXPECT_TRUE(sameTextsAndVariantsExcept(changed, sample, o));
            }
        }
    }
}

} // namespace recordtest
