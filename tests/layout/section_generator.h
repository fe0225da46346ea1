#pragma once
// A deterministic generator of valid but varied sections for the search: a ground line of 3
// to 40 points rising over one or more faces and berms, a slip surface (straight pieces, one
// arc, or an arc with a straight tail), an anchorage ground below it, 0 to 5 strata lines
// (crossing each other or not), 1 to 4 slope ranges in any slot order with every start and
// restriction rule, exclusions and row limits, a reaction-body type (frames, blocks, plates,
// bought products), and search ranges of spacing, rows and inclination small enough for a
// quick search. A few draws make the odd sections an engineer does meet: very short ranges,
// a range eaten by its exclusions, a slip surface that stops short of the anchors, an
// anchorage ground below the whole drawing.
//
// A section is described by a plain SectionSpec, so a test can also write one by hand; apply()
// puts it into a design, mirrored about x = 0 when asked (every line then runs from right to
// left; the ranges keep their point numbers).
#include "layout_support.h"

#include "conditions/patterncount.h"
#include "data/thickness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace sectiongen {

// The number of sections a test over generated sections searches: TELVOR_SEARCH_SECTIONS,
// 160 when it is not set.
inline int sectionCount()
{
    const char* v = std::getenv("TELVOR_SEARCH_SECTIONS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 160;
}

// splitmix64: the same numbers on every compiler and library.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next()
    {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi).
    double real(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Uniform whole number in [lo, hi].
    int whole(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool chance(double p) { return real(0, 1) < p; }
    // A value rounded to `step` (the way an engineer types it).
    double typed(double lo, double hi, double step) { return std::round(real(lo, hi) / step) * step; }

private:
    uint64_t s_;
};

struct Line {
    layouttest::Points pts;
    std::vector<int16_t> shapes; // shape code per point (slip surface and anchorage ground)
};

struct RangeSpec {
    int slot = 0;
    NorimenRange r;
};

// Everything the search reads of a section and its conditions.
struct SectionSpec {
    std::string name;
    Line ground, slip, anchorage;
    std::vector<Line> strata;
    std::vector<int16_t> soils; // soil code per stratum
    std::vector<RangeSpec> ranges;
    double yBottom = 0, yTop = 0; // drawing range (x from the lines)
    int16_t hanTypeIndex = 0;      // reaction-body type − 1
    int16_t tendons = 1;           // registered tendon specifications (1 to 3)
    std::vector<int16_t> plateMm;  // added plate thickness per tendon entry (mm); empty: off
    float pr = 250;                // required restraining force, kN/m
    float tanPhiDeg = 15;
    int16_t vPitchMode = 1;
    double vPitch = 3.0;           // fixed pitch or factor
    int16_t thetaMode = 2;
    double thetaValue = 25;
    double roundMode = 0, roundUnit = 0.5;
    double allowanceOption = 1, allowance = 1.0;
    int16_t yotyouType = 0;
    int16_t angleLimitOn = 0;
    double angleLimit = 90;
    AutoRange a{2.0, 2.0, 0.5}, rows{4, 4, 1}, alpha{25, 25, 5};
};

inline double yOn(const layouttest::Points& p, double x)
{
    if (x <= p.front().first)
        return p.front().second;
    for (size_t i = 1; i < p.size(); ++i)
        if (x <= p[i].first) {
            if (p[i].first == p[i - 1].first) // a vertical step
                return p[i].second;
            const double t = (x - p[i - 1].first) / (p[i].first - p[i - 1].first);
            return p[i - 1].second + t * (p[i].second - p[i - 1].second);
        }
    return p.back().second;
}

inline double round3(double v) { return std::round(v * 1000) / 1000; }

// Ground rising towards +x: a flat toe, faces of 1 to 6 points with berms between, a flat top.
// Returns the 0-based point numbers where each face starts and ends.
inline std::vector<std::pair<int, int>> makeGround(Rng& g, Line& ground, bool tiny)
{
    std::vector<std::pair<int, int>> faces;
    auto& p = ground.pts;
    double x = 0, y = 100;
    p.emplace_back(x, y);
    if (tiny) { // three points: toe, crest, top
        x += g.typed(4, 20, 0.1);
        y += g.typed(3, 15, 0.1);
        p.emplace_back(x, y);
        faces.emplace_back(0, 1);
        p.emplace_back(x + g.typed(3, 15, 0.1), y);
        return faces;
    }
    x += g.typed(2, 10, 0.1);
    p.emplace_back(x, y);
    const int nFaces = g.whole(1, 5);
    for (int f = 0; f < nFaces && p.size() < 36; ++f) {
        const int start = static_cast<int>(p.size()) - 1;
        const int segs = g.whole(1, 6);
        for (int s = 0; s < segs && p.size() < 38; ++s) {
            const double dx = g.typed(0.8, 12, 0.1);
            if (g.chance(0.04)) { // a vertical step (a wall)
                y += g.typed(1, 5, 0.1);
                p.emplace_back(x, y);
                continue;
            }
            x += dx;
            y += round3(dx * g.real(0.35, 2.2));
            p.emplace_back(x, y);
        }
        faces.emplace_back(start, static_cast<int>(p.size()) - 1);
        if (f + 1 < nFaces && p.size() < 38) { // berm
            x += g.typed(0.8, 4, 0.1);
            y += g.chance(0.2) ? g.typed(0.1, 0.5, 0.1) : 0;
            p.emplace_back(x, y);
        }
    }
    x += g.typed(3, 20, 0.1);
    p.emplace_back(x, y);
    return faces;
}

// The slip surface from the toe region to behind the crest, `depth` below the chord at mid
// length: straight pieces (shape 0), one arc (shape 1), or an arc with a straight tail.
inline void makeSlip(Rng& g, const Line& ground, Line& slip, double x0, double x1, double depth)
{
    const double y0 = yOn(ground.pts, x0), y1 = yOn(ground.pts, x1);
    const int kind = g.whole(0, 2);
    if (kind == 0) {
        const int n = g.whole(2, 7);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / (n - 1);
            const double x = x0 + t * (x1 - x0);
            slip.pts.emplace_back(round3(x), round3(y0 + t * (y1 - y0) - depth * std::sin(t * 3.14159265358979)));
            slip.shapes.push_back(0);
        }
        return;
    }
    // Circle through (x0, y0) and (x1, y1) with sagitta `depth` below the chord.
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double half = std::hypot(x1 - x0, y1 - y0) / 2;
    const double R = (half * half + depth * depth) / (2 * depth);
    const double nx = -(y1 - y0) / (2 * half), ny = (x1 - x0) / (2 * half); // left normal (upwards)
    const double ox = cx + nx * (R - depth), oy = cy + ny * (R - depth);
    double a0 = std::atan2(y0 - oy, x0 - ox), a1 = std::atan2(y1 - oy, x1 - ox);
    if (a1 < a0)
        a1 += 2 * 3.14159265358979;
    const double tailFrom = kind == 2 ? g.real(0.55, 0.85) : 1.0;
    const int n = g.whole(4, 14);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        if (t > tailFrom + 1e-9)
            break;
        const double a = a0 + t * (a1 - a0);
        slip.pts.emplace_back(round3(ox + R * std::cos(a)), round3(oy + R * std::sin(a)));
        slip.shapes.push_back(1);
    }
    if (slip.pts.size() < 3)
        std::fill(slip.shapes.begin(), slip.shapes.end(), int16_t{0});
    if (kind == 2) { // straight tail up to the ground behind the crest
        slip.pts.emplace_back(round3(x1 + g.real(0, 6)), round3(y1 + g.real(0, 1)));
        slip.shapes.push_back(0);
    }
}

// A line `depth(x)` below the ground over the whole width, of `n` points.
template <class Depth>
Line below(const Line& ground, double xa, double xb, int n, Depth depth)
{
    Line l;
    for (int i = 0; i < n; ++i) {
        const double x = xa + (xb - xa) * i / (n - 1);
        l.pts.emplace_back(round3(x), round3(yOn(ground.pts, x) - depth(x)));
        l.shapes.push_back(0);
    }
    return l;
}

inline NorimenRange makeRange(Rng& g, int top, int bottom, double length)
{
    NorimenRange r;
    r.TopIndex = static_cast<int16_t>(top + 1);
    r.BottomIndex = static_cast<int16_t>(bottom + 1);
    r.LineType = static_cast<int16_t>(g.whole(0, 1));
    r.HaitiType = static_cast<int16_t>(g.whole(0, 4));
    r.HaitiValue[1] = r.HaitiValue[2] = g.typed(0, 3, 0.1);
    r.HaitiValue[3] = r.HaitiValue[4] = g.typed(0, 1.5, 0.1);
    r.SeigenType = static_cast<int16_t>(g.whole(0, 2));
    r.SeigenKeisuu = g.typed(0.2, 1.5, 0.1);
    r.SeigenLength = g.typed(0, 3, 0.1);
    r.MaxAnc = g.chance(0.75) ? int16_t{-32768} : static_cast<int16_t>(g.whole(0, 6));
    if (g.chance(0.4)) {
        r.JyogaiFlag = 1;
        r.JyogaiTop = g.typed(0, std::max(0.1, length / 3), 0.1);
        r.JyogaiBottom = g.typed(0, std::max(0.1, length / 3), 0.1);
        if (g.chance(0.15)) // a range eaten by its exclusions
            r.JyogaiBottom = round3(length - r.JyogaiTop + g.typed(0, 1, 0.1));
    }
    return r;
}

inline double lineLength(const layouttest::Points& p, int from, int to)
{
    double s = 0;
    for (int i = std::min(from, to); i < std::max(from, to); ++i)
        s += std::hypot(p[i + 1].first - p[i].first, p[i + 1].second - p[i].second);
    return s;
}

// The section of `seed`. Seeds are independent: the same seed always gives the same section.
inline SectionSpec generate(uint64_t seed)
{
    Rng g(seed);
    SectionSpec s;
    s.name = "seed " + std::to_string(seed);
    const bool tiny = g.chance(0.08);
    const auto faces = makeGround(g, s.ground, tiny);
    const auto& gp = s.ground.pts;
    const double xMin = gp.front().first, xMax = gp.back().first;
    const double crest = gp[static_cast<size_t>(faces.back().second)].first;
    const double toe = gp[static_cast<size_t>(faces.front().first)].first;

    // Slip surface: from just before the toe to behind the crest, or stopping short of the
    // lower faces so that their anchors miss it.
    const bool short_ = g.chance(0.1);
    const double sx0 = short_ ? toe + (crest - toe) * g.real(0.5, 0.9) : toe - g.real(0, 3);
    const double sx1 = std::min(xMax - 0.5, crest + g.real(1, 12));
    const double depth = g.real(2, std::max(3.0, (sx1 - sx0) / 4));
    makeSlip(g, s.ground, s.slip, sx0, sx1, depth);

    // Anchorage ground: below the slip surface by 2 to 12 m, or below the whole drawing.
    const bool deep = g.chance(0.07);
    const double extra = g.real(2, 12), tilt = g.real(-0.15, 0.15);
    const double midX = (sx0 + sx1) / 2;
    s.anchorage = below(s.ground, xMin - 2, xMax + 2, g.whole(2, 8), [&](double x) {
        const double t = std::clamp((x - sx0) / std::max(1.0, sx1 - sx0), 0.0, 1.0);
        return depth * std::sin(t * 3.14159265358979) + extra + tilt * (x - midX) + (deep ? 200 : 0);
    });
    if (s.anchorage.pts.size() >= 3 && g.chance(0.2))
        std::fill(s.anchorage.shapes.begin(), s.anchorage.shapes.end(), int16_t{1});

    // Strata: parallel below the ground, or crossing each other.
    const int nStrata = g.whole(0, 5);
    const bool crossing = g.chance(0.4);
    for (int k = 0; k < nStrata; ++k) {
        const double d0 = g.real(0.5, 25), d1 = crossing ? g.real(0.5, 25) : d0 + g.real(-2, 2);
        s.strata.push_back(below(s.ground, xMin - 1, xMax + 1, g.whole(2, 6), [&](double x) {
            const double t = (x - xMin) / (xMax - xMin);
            return std::max(0.2, d0 + t * (d1 - d0));
        }));
        s.soils.push_back(static_cast<int16_t>(g.whole(1, 10)));
    }
    double yLow = 1e9, yHigh = -1e9;
    for (const Line* l : {&s.ground, &s.slip}) {
        for (const auto& p : l->pts) {
            yLow = std::min(yLow, p.second);
            yHigh = std::max(yHigh, p.second);
        }
    }
    if (!deep)
        for (const auto& p : s.anchorage.pts)
            yLow = std::min(yLow, p.second);
    // Lines stored from right to left (the same ground).
    auto reverse = [](Line& l) {
        std::reverse(l.pts.begin(), l.pts.end());
        std::reverse(l.shapes.begin(), l.shapes.end());
    };
    if (g.chance(0.2))
        reverse(s.slip);
    if (g.chance(0.2))
        reverse(s.anchorage);
    for (Line& l : s.strata)
        if (g.chance(0.2))
            reverse(l);
    s.yBottom = std::floor(yLow - g.real(3, 15));
    s.yTop = std::ceil(yHigh + 10);

    // Slope ranges: 1 to 4, on faces (or across a berm), in any slot order.
    const int nRanges = g.whole(1, 4);
    std::array<int, 10> slotOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 9; i > 0; --i)
        std::swap(slotOrder[static_cast<size_t>(i)], slotOrder[static_cast<size_t>(g.whole(0, i))]);
    const bool spreadSlots = g.chance(0.3);
    for (int k = 0; k < nRanges; ++k) {
        const auto& f = faces[static_cast<size_t>(g.whole(0, static_cast<int>(faces.size()) - 1))];
        int bottom = f.first, top = f.second;
        if (top - bottom > 1 && g.chance(0.3)) { // a part of the face
            bottom = g.whole(f.first, f.second - 1);
            top = g.whole(bottom + 1, f.second);
        }
        if (g.chance(0.1) && top + 2 < static_cast<int>(gp.size())) // across the berm above
            top += 2;
        if (g.chance(0.1)) { // a very short range: one segment
            bottom = g.whole(0, static_cast<int>(gp.size()) - 2);
            top = bottom + 1;
        }
        RangeSpec rs;
        rs.slot = spreadSlots ? slotOrder[static_cast<size_t>(k)] : k;
        rs.r = makeRange(g, top, bottom, lineLength(gp, bottom, top));
        if (g.chance(0.1))
            std::swap(rs.r.TopIndex, rs.r.BottomIndex);
        if (g.chance(0.03)) // ends that name no ground point, or one point twice (a damaged file)
            rs.r.TopIndex = g.chance(0.5) ? static_cast<int16_t>(gp.size() + g.whole(1, 5)) : rs.r.BottomIndex;
        s.ranges.push_back(rs);
    }

    // Reaction bodies and conditions.
    static constexpr int16_t kTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 15};
    s.hanTypeIndex = kTypes[g.whole(0, static_cast<int>(std::size(kTypes)) - 1)];
    s.tendons = static_cast<int16_t>(g.whole(1, 3));
    if (g.chance(0.25))
        for (int j = 0; j < s.tendons; ++j)
            s.plateMm.push_back(g.chance(0.2) ? int16_t{-32768} : static_cast<int16_t>(g.whole(0, 80)));
    s.pr = static_cast<float>(g.typed(50, 600, 10));
    s.tanPhiDeg = static_cast<float>(g.typed(5, 35, 1));
    s.vPitchMode = static_cast<int16_t>(g.whole(0, 1));
    s.vPitch = s.vPitchMode == 1 ? g.typed(0.5, 6, 0.1) : g.typed(0.5, 2, 0.1);
    s.thetaMode = static_cast<int16_t>(g.whole(0, 2));
    s.thetaValue = g.typed(5, 45, 0.5);
    s.roundMode = g.whole(0, 2);
    static constexpr double kUnits[] = {0.1, 0.2, 0.25, 0.3, 0.5, 1.5};
    s.roundUnit = kUnits[g.whole(0, 5)];
    s.allowanceOption = g.whole(0, 2);
    s.allowance = g.typed(0.1, 2.5, 0.1);
    s.yotyouType = static_cast<int16_t>(g.whole(0, 1));
    s.angleLimitOn = g.chance(0.3) ? int16_t{-1} : int16_t{0};
    s.angleLimit = g.typed(20, 80, 0.5);

    // Search ranges: pitches exact and not exact in binary, single values; a few cases only.
    static constexpr double kAPitch[] = {0.1, 0.25, 0.3, 0.5};
    s.a.Pitch = kAPitch[g.whole(0, 3)];
    s.a.Start = g.chance(0.1) ? g.typed(0.5, 6.0, 0.1) : g.typed(1.0, 4.0, 0.1);
    s.a.End = g.chance(0.5) ? s.a.Start : round3(s.a.Start + g.typed(0, 0.7, 0.1));
    s.rows.Pitch = g.whole(1, 3);
    s.rows.Start = g.whole(1, 10);
    s.rows.End = s.rows.Start + g.whole(0, 4);
    if (g.chance(0.06)) { // many rows at a small pitch, up to the 101 row slots and beyond
        s.rows.Start = g.whole(40, 101);
        s.rows.End = s.rows.Start + g.whole(0, 10);
        s.vPitchMode = 1;
        s.vPitch = g.typed(0.5, 1.0, 0.1);
    }
    static constexpr double kAlphaPitch[] = {0.3, 1, 2.5, 5, 7};
    s.alpha.Pitch = kAlphaPitch[g.whole(0, 4)];
    s.alpha.Start = g.chance(0.1) ? g.typed(0, 75, 0.5) : g.typed(5, 45, 0.5);
    s.alpha.End = round3(s.alpha.Start + g.typed(0, 12, 0.5));
    // Keep the search small: at most 12 cases.
    while (cond::GetCaseCount(s.a, s.rows, s.alpha, 1) > 12) {
        if (s.alpha.End - s.alpha.Start >= 1)
            s.alpha.End = s.alpha.Start + std::floor((s.alpha.End - s.alpha.Start) / 2);
        else if (s.alpha.End > s.alpha.Start)
            s.alpha.End = s.alpha.Start;
        else if (s.rows.End > s.rows.Start)
            s.rows.End = s.rows.Start;
        else
            s.a.End = s.a.Start;
    }
    return s;
}

// Puts the section into a design with our engines; `mirror` −1 reflects it about x = 0.
inline void apply(Design& d, const SectionSpec& s, double mirror = 1)
{
    layouttest::attachEngines(d);
    ResetNewDesign(d);
    d.UnitSystem = 1;
    AncDesignRecord& a = d.AncInput;
    a = anchortest::exampleRecord();
    a.setPr(1, s.pr);
    a.setTanPhi(static_cast<float>(std::tan(s.tanPhiDeg * 3.14159265358979 / 180.0)));
    // φ15.2 strands, φ12.7 strands, deformed bars.
    static constexpr int16_t kSeries[3][3] = {{1, 10, 1}, {1, 10, 0}, {3, 1, 0}};
    a.setTendonCount(s.tendons);
    for (int j = 0; j < s.tendons; ++j) {
        a.setTendonGroup(j, kSeries[j][0]);
        a.setTendonMethod(j, kSeries[j][1]);
        a.setTendonType(j, kSeries[j][2]);
    }
    if (!s.plateMm.empty()) {
        d.ThicknessOther = -1;
        d.ThicknessList = std::make_shared<CDataThicknessList>();
        for (int16_t mm : s.plateMm)
            d.ThicknessList->AddNew()->setThickness(mm);
    }
    d.HanInput.setHanTypeIndex(s.hanTypeIndex);
    d.HanEngine->PutRecord(d.HanInput);

    auto put = [&](int line, const Line& l, std::array<int16_t, ZahyouTable::kPoints>* shapes) {
        layouttest::setLine(d, line, l.pts, mirror);
        if (shapes)
            for (size_t i = 0; i < l.shapes.size(); ++i)
                (*shapes)[i] = l.shapes[i];
    };
    put(0, s.ground, nullptr);
    put(1, s.slip, &d.SuberiKeijyou);
    put(2, s.anchorage, &d.TeityakuKeijyou);
    for (size_t k = 0; k < s.strata.size(); ++k) {
        put(3 + static_cast<int>(k), s.strata[k], nullptr);
        d.TisouTishitu[k] = s.soils[k];
    }
    double x0 = 1e9, x1 = -1e9;
    for (const Line* l : {&s.ground, &s.slip, &s.anchorage})
        for (const auto& p : l->pts) {
            x0 = std::min(x0, p.first);
            x1 = std::max(x1, p.first);
        }
    d.DrawRange.Xstart = mirror > 0 ? std::floor(x0 - 5) : -std::ceil(x1 + 5);
    d.DrawRange.Xend = mirror > 0 ? std::ceil(x1 + 5) : -std::floor(x0 - 5);
    d.DrawRange.Ystart = s.yBottom;
    d.DrawRange.Yend = s.yTop;
    for (const RangeSpec& r : s.ranges)
        d.NorimenRanges[static_cast<size_t>(r.slot)] = r.r;

    d.VPitchMode = s.vPitchMode;
    (s.vPitchMode == 1 ? d.VPitchFixed : d.VPitchFactor) = s.vPitch;
    d.ThetaMode = s.thetaMode;
    d.ThetaValue = s.thetaValue;
    d.FreeLenRoundMode = s.roundMode;
    d.FreeLenRoundUnit = s.roundUnit;
    d.AnchorageAllowanceOption = s.allowanceOption;
    d.AnchorageAllowance = s.allowance;
    d.YotyouType = s.yotyouType;
    d.AttachAngleLimitOn = s.angleLimitOn;
    d.AttachAngleLimit = s.angleLimit;
    d.AutoRangeA = s.a;
    d.AutoRangeRows = s.rows;
    d.AutoRangeAlpha = s.alpha;
}

} // namespace sectiongen
