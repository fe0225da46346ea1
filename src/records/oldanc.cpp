// The nine older layouts of the anchor design record and the steps between them.
#include "records/oldlayouts.h"

#include "platform/vbraise.h"

#include <cstring>
#include <map>
#include <string>

namespace oldrec {

using rec::Member;
using rec::RecordImage;
using rec::RecordLayout;

namespace {

// Builds the member list of a layout field by field, in stored order; each field its own run.
class Fields {
public:
    Fields& bytes(int32_t o, int32_t n = 1) { return put(o, 1, n, 1); }
    Fields& ints(int32_t o, int32_t n = 1) { return put(o, 2, n, 2); }
    Fields& singles(int32_t o, int32_t n = 1) { return put(o, 4, n, 4); }
    Fields& dbl(int32_t o) { return put(o, 8, 1, 8); }
    Fields& texts(int32_t o, int32_t n = 1)
    {
        for (int32_t k = 0; k < n; ++k)
            m.push_back(rec::textAt(o + 4 * k));
        return *this;
    }
    // `count` entries `stride` apart, each built by `entry` at its base offset.
    template <class F> Fields& entries(int32_t o, int32_t count, int32_t stride, F entry)
    {
        for (int32_t k = 0; k < count; ++k)
            entry(*this, o + k * stride);
        return *this;
    }
    std::vector<Member> m;

private:
    Fields& put(int32_t o, int32_t width, int32_t n, int32_t step)
    {
        for (int32_t k = 0; k < n; ++k)
            m.push_back(rec::runAt(o + k * step, width));
        return *this;
    }
};

// Entries of the older layouts.
void row16(Fields& f, int32_t b) { f.ints(b, 3).singles(b + 8, 2); }
void row24(Fields& f, int32_t b) { f.ints(b, 3).singles(b + 8, 2).texts(b + 16, 2); }
void row32(Fields& f, int32_t b) { f.ints(b, 3).singles(b + 8, 2).texts(b + 16, 2).ints(b + 24, 3); }
void flag8(Fields& f, int32_t b) { f.bytes(b).singles(b + 4); }
void friction16(Fields& f, int32_t b) { f.singles(b, 4); }
void rec44(Fields& f, int32_t b) { f.singles(b).ints(b + 4, 2).singles(b + 8, 2).ints(b + 16).singles(b + 20, 6); }
void rec52(Fields& f, int32_t b) { f.singles(b).ints(b + 4, 2).singles(b + 8, 2).ints(b + 16).singles(b + 20, 8); }
void rec60(Fields& f, int32_t b)
{
    rec52(f, b);
    f.bytes(b + 52).singles(b + 56);
}

// Byte 0 … Single 96: the head of the layouts up to 5.00 and of 6.00 to 7.002.
void head96(Fields& f)
{
    f.bytes(0).texts(4, 3).bytes(16, 2).singles(20, 4).ints(36).singles(40, 3);
    f.entries(52, 2, 8, flag8).singles(68, 4).bytes(84).singles(88).bytes(92, 3).singles(96);
}

// The layouts of 8.001 to 10.000 from the tendon rows on, starting at `o` (108 in 2492 and
// 2756); `records` is 44 or 52.
void from108(Fields& f, int32_t o, int32_t records)
{
    f.entries(o, 33, 24, row24).ints(o + 792).bytes(o + 794).entries(o + 796, 2, 16, friction16);
    f.bytes(o + 828, 2).singles(o + 832);
    if (records == 44)
        f.entries(o + 836, 33, 44, rec44);
    else
        f.entries(o + 836, 33, 52, rec52);
}

// The head of 8.001 to 10.000 from Integer 56 on, shifted by `s` (0, or 16 in 2772).
void head2492From56(Fields& f, int32_t s)
{
    f.entries(56 + s, 2, 8, flag8).singles(72 + s, 4).ints(88 + s, 2).bytes(92 + s).singles(96 + s);
    f.bytes(100 + s, 3).singles(104 + s);
}

// The tail of 2756, starting at `o` (2660, or 2676 in 2772).
void tail2756(Fields& f, int32_t o)
{
    f.ints(o).singles(o + 4, 3).bytes(o + 16).singles(o + 20, 4).ints(o + 36, 3).singles(o + 44, 3);
    f.ints(o + 56, 3).singles(o + 64).bytes(o + 68, 2).singles(o + 72).bytes(o + 76).singles(o + 80, 4);
}

// Head of the layouts 2948 and 3212 up to Single 1216.
void head2948(Fields& f)
{
    f.texts(0, 3).bytes(12, 2).singles(16, 4).ints(32).singles(36, 3).ints(48, 3).singles(56).ints(60).singles(64);
    f.entries(68, 2, 8, flag8).singles(84, 4).ints(100, 2).bytes(104).singles(108).bytes(112, 3).singles(116);
    f.entries(120, 33, 32, row32).ints(1176).bytes(1178).entries(1180, 2, 16, friction16).bytes(1212, 2).singles(1216);
}

const RecordLayout& layout(const char* name, int32_t size, void (*build)(Fields&))
{
    // One layout per name, built on first use.
    static std::map<std::string, std::unique_ptr<RecordLayout>> cache;
    auto& slot = cache[name];
    if (!slot) {
        Fields f;
        build(f);
        slot = std::make_unique<RecordLayout>(QString::fromLatin1(name), size, std::move(f.m));
    }
    return *slot;
}

} // namespace

const RecordLayout& ancLayout752()
{
    static const RecordLayout& l = layout("AncLayout752", 752, [](Fields& f) {
        head96(f);
        f.entries(100, 33, 16, row16).ints(628).bytes(630).entries(632, 2, 16, friction16).bytes(664);
        f.singles(668, 2).bytes(676).singles(680, 4).ints(696, 3).singles(704, 3).ints(716).singles(720);
        f.bytes(724, 2).singles(728).bytes(732).singles(736, 4);
    });
    return l;
}

const RecordLayout& ancLayout756()
{
    static const RecordLayout& l = layout("AncLayout756", 756, [](Fields& f) {
        head96(f);
        f.entries(100, 33, 16, row16).ints(628).bytes(630).entries(632, 2, 16, friction16).bytes(664, 2);
        f.singles(668, 3).bytes(680).singles(684, 4).ints(700, 3).singles(708, 3).ints(720).singles(724);
        f.bytes(728, 2).singles(732).bytes(736).singles(740, 4);
    });
    return l;
}

const RecordLayout& ancLayout2472()
{
    static const RecordLayout& l = layout("AncLayout2472", 2472, [](Fields& f) {
        head96(f);
        f.entries(100, 33, 24, row24).ints(892).bytes(894).entries(896, 2, 16, friction16).bytes(928, 2).singles(932);
        f.entries(936, 33, 44, rec44).singles(2388, 2).bytes(2396).singles(2400, 4).ints(2416, 3).singles(2424, 3);
        f.ints(2436).singles(2440).bytes(2444, 2).singles(2448).bytes(2452).singles(2456, 4);
    });
    return l;
}

const RecordLayout& ancLayout2480()
{
    static const RecordLayout& l = layout("AncLayout2480", 2480, [](Fields& f) {
        head96(f);
        f.entries(100, 33, 24, row24).ints(892).bytes(894).entries(896, 2, 16, friction16).bytes(928, 2).singles(932);
        f.entries(936, 33, 44, rec44).ints(2388).singles(2392, 3).bytes(2404).singles(2408, 4).ints(2424, 3);
        f.singles(2432, 3).ints(2444).singles(2448).bytes(2452, 2).singles(2456).bytes(2460).singles(2464, 4);
    });
    return l;
}

const RecordLayout& ancLayout2492()
{
    static const RecordLayout& l = layout("AncLayout2492", 2492, [](Fields& f) {
        f.bytes(0).texts(4, 3).bytes(16, 2).singles(20, 4).ints(36).singles(40, 3).ints(52, 2);
        head2492From56(f, 0);
        from108(f, 108, 44);
        f.ints(2396).singles(2400, 3).bytes(2412).singles(2416, 4).ints(2432, 3).singles(2440, 3).ints(2452, 3);
        f.singles(2460).bytes(2464, 2).singles(2468).bytes(2472).singles(2476, 4);
    });
    return l;
}

const RecordLayout& ancLayout2756()
{
    static const RecordLayout& l = layout("AncLayout2756", 2756, [](Fields& f) {
        f.bytes(0).texts(4, 3).bytes(16, 2).singles(20, 4).ints(36).singles(40, 3).ints(52, 2);
        head2492From56(f, 0);
        from108(f, 108, 52);
        tail2756(f, 2660);
    });
    return l;
}

const RecordLayout& ancLayout2772()
{
    static const RecordLayout& l = layout("AncLayout2772", 2772, [](Fields& f) {
        f.bytes(0).texts(4, 3).bytes(16, 2).singles(20, 4).ints(36).singles(40, 3).ints(52, 2);
        f.ints(56).singles(60).ints(64).singles(68);
        head2492From56(f, 16);
        from108(f, 124, 52);
        tail2756(f, 2676);
    });
    return l;
}

const RecordLayout& ancLayout2948()
{
    static const RecordLayout& l = layout("AncLayout2948", 2948, [](Fields& f) {
        head2948(f);
        f.entries(1220, 33, 52, rec52).ints(2936).singles(2940).ints(2944, 2);
    });
    return l;
}

const RecordLayout& ancLayout3212()
{
    static const RecordLayout& l = layout("AncLayout3212", 3212, [](Fields& f) {
        head2948(f);
        f.entries(1220, 33, 60, rec60).ints(3200).singles(3204).ints(3208, 2);
    });
    return l;
}

int32_t ancRowCountOffset(const RecordLayout& l)
{
    switch (l.memorySize()) {
    case 752:
    case 756: return 628;
    case 2472:
    case 2480: return 892;
    case 2492:
    case 2756: return 900;
    case 2772: return 916;
    case 2948:
    case 3212: return 1176;
    default: return 1188; // the current record
    }
}

// ---- the steps ------------------------------------------------------------------------------

namespace {

struct Step {
    std::vector<Copy> copies;
    std::vector<EntryCopy> entries;
};

// The copy tables, step by step: (source, target, length) of the plain ranges, then the
// entry tables (source, stride, target, stride, bytes of each entry, which entries).
const std::map<std::string, Step>& steps()
{
    using E = Entries;
    static const std::map<std::string, Step> kSteps = {
        {"AncRecFromV1", {{{0, 0, 665}, {668, 672, 84}}, {}}},
        {"AncRecFromV3",
         {{{0, 0, 100}, {628, 892, 2}, {630, 894, 1}, {632, 896, 32}, {664, 928, 2}, {668, 932, 4}, {672, 2388, 84}},
          {{100, 16, 100, 24, 16, E::All}}}},
        {"AncRecFromV6", {{{0, 0, 100}, {892, 892, 44}, {2388, 2396, 84}}, {{100, 24, 100, 24, 16, E::All}}}},
        {"AncRecFromV603",
         {{{0, 0, 52}, {52, 56, 32}, {84, 92, 852}, {2388, 2396, 56}, {2444, 2456, 36}},
          {{936, 44, 944, 44, 44, E::UpToCount}}}},
        {"AncRecFromV8", {{{0, 0, 944}, {2396, 2660, 96}}, {{944, 44, 944, 52, 44, E::UpToCount}}}},
        {"AncRecFromV10",
         {{{0, 0, 56}, {56, 72, 888}, {2660, 2676, 96}}, {{944, 52, 960, 52, 52, E::UpToCount}}}},
        {"AncRecFromV11",
         {{{4, 0, 12}, {16, 12, 108}, {916, 1176, 2}, {918, 1178, 42}, {2676, 2936, 2}, {2680, 2940, 4},
           {2732, 2944, 4}},
          {{124, 24, 120, 32, 24, E::All}, {960, 52, 1220, 52, 52, E::UpToCount}}}},
        {"AncRecFromV12",
         {{{0, 0, 68}, {68, 80, 1152}, {2936, 3212, 12}}, {{1220, 52, 1232, 60, 52, E::UpToCount}}}},
        {"AncRecFromV13",
         {{{0, 0, 68}, {68, 80, 1152}, {3200, 3212, 12}}, {{1220, 60, 1232, 60, 52, E::UpToCount}}}},
    };
    return kSteps;
}

const Step& step(const char* name)
{
    const auto it = steps().find(name);
    if (it == steps().end())
        vb::raise(vb::ErrSubscript, QString::fromLatin1(name));
    return it->second;
}

int16_t rowCount(const RecordImage& r) { return r.i16(ancRowCountOffset(r.layout())); }

// Applies the tables of `name` to a fresh record of `target`.
template <class R> R run(const char* name, const RecordImage& from, R to)
{
    const Step& s = step(name);
    applyCopies(from, to, s.copies);
    applyEntryCopies(from, to, s.entries, rowCount(from));
    return to;
}

// The rows 0 to N - 1 of `from` (rows `rowStride` apart from 100) whose group is 1 and method
// 7 give the first Single of their 44-byte record (from 936) the old Single at `source`.
void group1Method7(const RecordImage& from, RecordImage& to, int32_t rowStride, int32_t source)
{
    const int32_t n = std::min<int32_t>(rowCount(from), kAncEntries);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t row = 100 + i * rowStride;
        if (from.i16(row) == 1 && from.i16(row + 2) == 7)
            to.setSng(936 + 44 * i, from.sng(source));
    }
}

} // namespace

const std::vector<Copy>& ancCopies(const char* name) { return step(name).copies; }
const std::vector<EntryCopy>& ancEntryCopies(const char* name) { return step(name).entries; }

RecordImage AncRecFromV1(const RecordImage& r) { return run("AncRecFromV1", r, RecordImage(ancLayout756())); }

RecordImage AncRecFromV3(const RecordImage& r)
{
    RecordImage out = run("AncRecFromV3", r, RecordImage(ancLayout2472()));
    group1Method7(r, out, 16, 668);
    return out;
}

RecordImage AncRecFromV6(const RecordImage& r)
{
    RecordImage out = run("AncRecFromV6", r, RecordImage(ancLayout2480()));
    group1Method7(r, out, 24, 932);
    return out;
}

RecordImage AncRecFromV603(const RecordImage& r) { return run("AncRecFromV603", r, RecordImage(ancLayout2492())); }
RecordImage AncRecFromV8(const RecordImage& r) { return run("AncRecFromV8", r, RecordImage(ancLayout2756())); }
RecordImage AncRecFromV10(const RecordImage& r) { return run("AncRecFromV10", r, RecordImage(ancLayout2772())); }

RecordImage AncRecFromV11(const RecordImage& r)
{
    RecordImage out = run("AncRecFromV11", r, RecordImage(ancLayout2948()));
    // The three new Integers of every row, in use or not.
    for (int32_t i = 0; i < kAncEntries; ++i)
        for (int32_t k = 0; k < 3; ++k)
            out.setI16(120 + 32 * i + 24 + 2 * k, -1);
    return out;
}

AncDesignRecord AncRecFromV12(const RecordImage& r) { return run("AncRecFromV12", r, AncDesignRecord()); }

AncDesignRecord AncRecFromV13(const RecordImage& r) { return run("AncRecFromV13", r, AncDesignRecord()); }

} // namespace oldrec
