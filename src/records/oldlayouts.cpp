#include "records/oldlayouts.h"

#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oldrec {

using rec::Member;
using rec::RecordImage;
using rec::RecordLayout;

namespace {

// Carries the byte at `s` of `from` to `t` of `to` when both layouts store a number there, and
// a text or variant whose slot starts at `s` to the slot at `t`.
void carry(const RecordImage& from, RecordImage& to, int32_t s, int32_t t)
{
    const RecordLayout& a = from.layout();
    const RecordLayout& b = to.layout();
    if (a.isStored(s, 1)) {
        if (b.isStored(t, 1))
            to.setU8(t, from.u8(s));
        return;
    }
    if (a.textSlot(s) >= 0 && b.textSlot(t) >= 0 && (s % 4) == 0)
        to.setText(t, from.text(s));
    else if (a.variantSlot(s) >= 0 && b.variantSlot(t) >= 0 && (s % 4) == 0)
        to.setVariant(t, from.variant(s));
}

void carryRange(const RecordImage& from, RecordImage& to, int32_t source, int32_t target, int32_t length)
{
    for (int32_t k = 0; k < length; ++k)
        carry(from, to, source + k, target + k);
}

} // namespace

float thousandfold(float v)
{
    if (v == 0)
        return 0;
    const double x = static_cast<double>(v) * 1000.0;
    if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<float>::max())
        return vb::kUnsetSingle;
    return static_cast<float>(x);
}

void applyCopies(const RecordImage& from, RecordImage& to, const std::vector<Copy>& copies)
{
    for (const Copy& c : copies) {
        if (c.scale == 0)
            carryRange(from, to, c.source, c.target, c.length);
        else if (c.scale == 1000.0f)
            to.setSng(c.target, thousandfold(from.sng(c.source)));
        else
            to.setSng(c.target, static_cast<float>(static_cast<double>(from.sng(c.source)) * c.scale));
    }
}

void applyEntryCopies(const RecordImage& from, RecordImage& to, const std::vector<EntryCopy>& copies,
                      int32_t rowCount)
{
    for (const EntryCopy& c : copies) {
        // N + 1 entries (0 to N) for the records that follow the rows; never past the last.
        const int32_t last = c.entries == Entries::All ? kAncEntries - 1 : std::min(rowCount, kAncEntries - 1);
        for (int32_t i = 0; i <= last; ++i)
            carryRange(from, to, c.source + i * c.sourceStride, c.target + i * c.targetStride, c.length);
    }
}

// ---- cost settings --------------------------------------------------------------------------

namespace {

// The members of GaisanSettings that lie before `end`, runs cut at `end`.
std::vector<Member> gaisanLeading(int32_t end)
{
    std::vector<Member> members;
    for (const RecordLayout::Item& item : GaisanSettings::recordLayout().items()) {
        if (item.offset >= end)
            break;
        if (item.kind == Member::Kind::Text)
            members.push_back(rec::textAt(item.offset));
        else
            members.push_back(rec::runAt(item.offset, std::min(item.length, end - item.offset)));
    }
    return members;
}

} // namespace

const RecordLayout& costLayoutV1()
{
    static const RecordLayout l(QStringLiteral("GaisanSettingsV1"), 12,
                                {rec::runAt(0, 1), rec::runAt(1, 1), rec::textAt(4), rec::textAt(8)});
    return l;
}

const RecordLayout& costLayoutV302()
{
    static const RecordLayout l(QStringLiteral("GaisanSettingsV302"), 16,
                                {rec::runAt(0, 1), rec::runAt(1, 1), rec::textAt(4), rec::textAt(8), rec::runAt(12, 1)});
    return l;
}

const RecordLayout& costLayoutV12001()
{
    static const RecordLayout l(QStringLiteral("GaisanSettingsV12001"), 72, gaisanLeading(70));
    return l;
}

const RecordLayout& costLayoutV13001()
{
    static const RecordLayout l(QStringLiteral("GaisanSettingsV13001"), 84, gaisanLeading(84));
    return l;
}

const RecordLayout& costLayoutV13010()
{
    static const RecordLayout l(QStringLiteral("GaisanSettingsV13010"), 116, gaisanLeading(116));
    return l;
}

GaisanSettings costRecFromV1(const RecordImage& old, GaisanSettings s)
{
    s.setOldAssociationMethod(old.u8(0));
    s.setDrillingKind(old.u8(1));
    s.setProductivityFile(old.text(8));
    s.setUnitPriceFile(old.text(4));
    if (old.layout().isStored(12, 1))
        s.setAssemblyKind(old.u8(12));
    return s;
}

GaisanSettings costRecLeading(const RecordImage& old, GaisanSettings s)
{
    applyCopies(old, s, {{0, 0, old.layout().usedSize()}});
    return s;
}

// ---- older second reaction-body record ------------------------------------------------------

// Single 0, Single 4, Integer 8, Double 12, Integer 20, 12 Integers 22-44, Integers 46, 48.
const RecordLayout& hanAuxLayout14021()
{
    static const RecordLayout l(QStringLiteral("HanAuxRecord14021"), 52,
                                {rec::runAt(0, 10), rec::runAt(12, 38)});
    return l;
}

const RecordLayout& hanAuxLayout14001()
{
    static const RecordLayout l(QStringLiteral("HanAuxRecord14001"), 48,
                                {rec::runAt(0, 10), rec::runAt(12, 36)});
    return l;
}

// Single, Single, Integer, Double.
const RecordLayout& hanAuxLayout12001()
{
    static const RecordLayout l(QStringLiteral("HanAuxRecord12001"), 20, {rec::runAt(0, 10), rec::runAt(12, 8)});
    return l;
}

const RecordLayout& hanAuxLayout11021()
{
    static const RecordLayout l(QStringLiteral("HanAuxRecord11021"), 8, {rec::runAt(0, 8)});
    return l;
}

void copyOldHanAux(const RecordImage& old, HanAuxRecord& aux)
{
    // The leading fields at their own offsets; the last Integers of 14.001 and 14.021 to 70, 72.
    static const std::vector<Copy> kCopies = {{0, 0, 46}, {46, 70, 2}, {48, 72, 2}};
    applyCopies(old, aux, kCopies);
}

} // namespace oldrec
